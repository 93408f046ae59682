// The resource compiler: a resource script in, one binary resource table out.
//
// The script language (keywords without regard to case, symbols as written):
//   #include "resource.h"            headers of #define'd ids shared with C++, or other scripts
//   #define IDD_PAGE 7101            ids: numbers (decimal, 0x hex), symbols, + - | and ( )
//   STRINGTABLE BEGIN  id, "text"  ... END       strings ("\n \t \r \\ \" \xHH"; UTF-8 text)
//   id DIALOGEX x, y, cx, cy [, helpid]
//     STYLE WS_CHILD | WS_CAPTION | NOT WS_VISIBLE   EXSTYLE ...   CAPTION "text"
//     FONT points, "face" [, weight [, italic [, charset]]]
//   BEGIN
//     LTEXT/CTEXT/RTEXT/PUSHBUTTON/DEFPUSHBUTTON/GROUPBOX/CHECKBOX/AUTOCHECKBOX/
//       RADIOBUTTON/AUTORADIOBUTTON  text, id, x, y, cx, cy [, style [, exstyle [, helpid]]]
//     EDITTEXT/COMBOBOX  id, x, y, cx, cy [, style [, exstyle [, helpid]]]
//     ICON  text, id, x, y [, cx, cy [, style [, exstyle [, helpid]]]]
//     CONTROL  text, id, "class", style, x, y, cx, cy [, exstyle [, helpid]]
//   END
//   id BITMAP "file.bmp"   id ICON "file.ico"   id HTML "file.html"   id RCDATA "file"
//   id PCLDATA "file"      a type of its own by name (or by number: id 300 "file")
// An id is a number from 1 to 65535 or a symbol; a quoted "NAME" names a resource by name. A
// control's text is a string or a number (a resource ordinal). Styles are | combinations of
// Windows style names and numbers; a control's styles add to its kind's defaults and WS_CHILD |
// WS_VISIBLE, and NOT takes a style away. FONT adds DS_SETFONT and CAPTION adds WS_CAPTION.
// Files are looked for beside the file that names them, then in the include folders.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rc/diagnostic.h"
#include "rc/encode.h"
#include "rc/lexer.h"

namespace rc {

struct CompileResult {
    std::optional<Diagnostic> error;  // the first problem; then there is no table
    Bytes table;
    std::vector<std::string> inputs;  // every file read: the script, its includes and data files
};

CompileResult compile_script(const std::string& script, const SourceOptions& options);

}  // namespace rc

// The shell's "open" and the HTML help viewer. What they open is recorded by the machine
// (machine/shell.h), which may also hand a page to a real browser or run a program.
//
// Nothing is ever run through a command interpreter: a program gets its parameters as separate
// arguments (split at blanks, double quotes grouping). A path that is empty, relative or missing
// opens nothing.
#pragma once

#include "win/types.h"
#include "win/user32/window_messages.h"  // the SW_ show commands

// ShellExecuteA's failures (its answer is above 32 when it opened the file).
inline constexpr INT_PTR SE_ERR_FNF = 2;
inline constexpr INT_PTR SE_ERR_PNF = 3;
inline constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
inline constexpr INT_PTR SE_ERR_NOASSOC = 31;

// Opens `file`, an absolute Windows path on the machine or a Linux absolute path, with the verb
// "open" (null means "open"; other verbs: SE_ERR_NOASSOC). A name without an extension that does
// not exist is also tried with ".exe". What it opens depends on the extension: ".htm" and
// ".html" in the browser, ".chm" in the help viewer, ".exe" runs as a program with `parameters`;
// any other file, or a folder, gives SE_ERR_NOASSOC. A missing or relative file gives SE_ERR_FNF.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT show);

inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
inline constexpr UINT HH_HELP_CONTEXT = 0x000F;

// Opens a help file at the topic of context number `data` (HH_HELP_CONTEXT only). Answers a
// non-null handle standing for the viewer (not a window of the window system), or null when the
// command is another one or the file is empty, relative or missing.
HWND HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);

// Reading the [system] section.
#include "machine/system.h"

#include <cstdlib>

#include "machine/description_values.h"
#include "machine/machine.h"

namespace machine {
namespace {

// "A.B" (major and minor version).
bool parse_version(const std::string& text, WindowsVersion& v) {
    // The first dot divides the text: "5.1" gives "5" and "1".
    const auto dot = text.find('.');
    if (dot == std::string::npos) return false;
    const auto major = parse_whole_number(text.substr(0, dot));
    const auto minor = parse_whole_number(text.substr(dot + 1));
    // Both numbers are checked before `v` is touched, so a refused text leaves it as it was.
    if (!major || !minor || *major > 255 || *minor > 255) return false;
    v.major = static_cast<DWORD>(*major);
    v.minor = static_cast<DWORD>(*minor);
    return true;
}

// "W x H" in pixels.
bool parse_screen(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    // Blanks around the x are allowed: "1024 x 768" splits into "1024 " and " 768", which lose
    // their blanks here.
    auto trim = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        while (!s.empty() && s.front() == ' ') s.erase(0, 1);
        return s;
    };
    const auto w = parse_whole_number(trim(text.substr(0, x)));
    const auto h = parse_whole_number(trim(text.substr(x + 1)));
    // Each side must be 1 to 16384, which also keeps the casts to int in range. The outputs are
    // written only after this check.
    if (!w || !h || *w == 0 || *h == 0 || *w > 16384 || *h > 16384) return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

}  // namespace

// code_page() dereferences this pointer without a test, so it must never be null; the constructor
// relies on 1252 being found.
System::System(Machine& machine) : code_page_(find_code_page(1252)) {
    const IniFile& ini = machine.description();
    const IniSection* section = ini.section("system");
    if (section == nullptr) return;
    // Starts from the default version, so a key that is absent keeps its default. Family, version
    // and build fill separate fields and may come in any order.
    WindowsVersion v;
    for (const IniEntry& e : section->entries) {
        const std::string& value = e.value;
        if (equal_no_case(e.key, "family")) {
            if (equal_no_case(value, "nt")) v.nt = true;
            else if (equal_no_case(value, "9x")) v.nt = false;
            else ini.fail(e, "expected nt or 9x, not '" + value + "'");
        } else if (equal_no_case(e.key, "version")) {
            if (!parse_version(value, v)) ini.fail(e, "expected major.minor, not '" + value + "'");
        } else if (equal_no_case(e.key, "build")) {
            const auto build = parse_whole_number(value);
            // The code counts on fail() not returning, since the value is dereferenced right
            // after; the other checks in this loop do the same.
            if (!build || *build > 0x7FFF) ini.fail(e, "expected a build number up to 32767");
            v.build = static_cast<DWORD>(*build);
        } else if (equal_no_case(e.key, "code_page")) {
            const auto number = parse_whole_number(value);
            if (!number || !set_code_page(static_cast<unsigned>(*number)))
                ini.fail(e, "no code page '" + value + "' (1252 or 932)");
        } else if (equal_no_case(e.key, "language") || equal_no_case(e.key, "ui_language")) {
            const auto id = parse_whole_number(value);
            // Language ids are 16 bits wide, and 0 is not accepted as one.
            if (!id || *id == 0 || *id > 0xFFFF) ini.fail(e, "expected a language id such as 0x0409");
            (equal_no_case(e.key, "language") ? user_language_ : ui_language_) =
                static_cast<LANGID>(*id);
        } else if (equal_no_case(e.key, "screen")) {
            int w = 0;
            int h = 0;
            if (!parse_screen(value, w, h)) ini.fail(e, "expected width x height, such as 1024x768");
            screen_width_ = w;
            screen_height_ = h;
        } else if (equal_no_case(e.key, "wow64")) {
            const auto on = parse_yes_no(value);
            if (!on) ini.fail(e, "expected yes or no");
            wow64_ = *on;
        } else {
            ini.fail(e, "unknown key of [system]");
        }
    }
    // Stored once, after all keys have been read.
    version_ = v;
}

PT_MACHINE_PART(System);

bool System::set_code_page(unsigned number) {
    const CodePage* page = find_code_page(number);
    // An unknown number leaves the current page in place, which keeps code_page_ from becoming
    // null.
    if (page == nullptr) return false;
    code_page_ = page;
    return true;
}

WindowsVersion System::version() const {
    // The version has several fields, so it is copied under the lock; otherwise a reader could get
    // the major number of one version and the minor of another.
    std::lock_guard guard(lock_);
    return version_;
}

void System::set_version(const WindowsVersion& version) {
    std::lock_guard guard(lock_);
    version_ = version;
}

void System::set_languages(LANGID user, LANGID ui) {
    user_language_ = user;
    ui_language_ = ui;
}

std::string System::temp_root() const {
    std::lock_guard guard(lock_);
    // A folder set in code wins over the environment, which is read anew on each call and not
    // cached.
    if (!temp_root_.empty()) return temp_root_;
    const char* tmpdir = std::getenv("TMPDIR");
    // Only an absolute TMPDIR counts; when it is unset, empty or relative, /tmp is used.
    return tmpdir != nullptr && *tmpdir == '/' ? tmpdir : "/tmp";
}

void System::set_temp_root(const std::string& folder) {
    std::lock_guard guard(lock_);
    // An empty folder brings back the choice by environment.
    temp_root_ = folder;
}

}  // namespace machine

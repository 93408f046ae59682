// The machine's system settings from the [system] section of machine.ini: the Windows family and
// version, the system code page, the user's languages, the screen size, whether the plug-in runs
// as a 32-bit process on 64-bit Windows (two registry views), and where the temporary folder lies.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "machine/code_page.h"
#include "win/types.h"

namespace machine {

class Machine;

struct WindowsVersion {
    bool nt = true;  // false: the older family (Windows 95, 98, Me)
    DWORD major = 5;
    DWORD minor = 1;
    DWORD build = 2600;
};

class System {
public:
    // The defaults (Windows NT 5.1, code page 1252, English (United States), 1024 x 768, one
    // registry view), then what the machine's [system] section says.
    explicit System(Machine& machine);

    const CodePage& code_page() const { return *code_page_.load(); }
    // False for a code page the platform does not have.
    bool set_code_page(unsigned number);

    WindowsVersion version() const;
    void set_version(const WindowsVersion& version);

    LANGID user_language() const { return user_language_; }
    LANGID ui_language() const { return ui_language_; }
    void set_languages(LANGID user, LANGID ui);

    int screen_width() const { return screen_width_; }
    int screen_height() const { return screen_height_; }

    bool wow64() const { return wow64_; }
    void set_wow64(bool on) { wow64_ = on; }

    // The folder in which the per-user temporary folder is made ($TMPDIR, else /tmp).
    std::string temp_root() const;
    void set_temp_root(const std::string& folder);

private:
    std::atomic<const CodePage*> code_page_;
    std::atomic<LANGID> user_language_{0x0409};
    std::atomic<LANGID> ui_language_{0x0409};
    std::atomic<int> screen_width_{1024};
    std::atomic<int> screen_height_{768};
    std::atomic<bool> wow64_{false};
    mutable std::mutex lock_;
    WindowsVersion version_;
    std::string temp_root_;
};

}  // namespace machine

// The print dialog over the machine's printers and the person at the screen.
#include "win/comdlg32/print_dialog.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/printers.h"
#include "machine/user.h"
#include "win/gdi32/print_document.h"
#include "win/kernel32/global_memory.h"
#include "win/served_call.h"
#include "win/winspool/printer_settings.h"

namespace {

// Settles which printer a program prints on and hands it back as new DEVMODEA and DEVNAMES blocks.
// PrintDlgA checks the request, picks the printer to offer, lets ask_person put the question
// unless PD_RETURNDEFAULT is set, and then replaces the caller's blocks. Failures and cancelling
// go through dialog_failed, which stores a code per thread for CommDlgExtendedError to read; FALSE
// with a code of zero means that the person cancelled.
thread_local DWORD last_dialog_error = 0;

constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

machine::Printers& printers() { return machine::current().part<machine::Printers>(); }

BOOL dialog_failed(win::ServedCall& call, DWORD error) {
    last_dialog_error = error;
    call.fail(error);
    return FALSE;
}

// The block is movable, so its reader has to lock it. Whoever receives the handle owns it;
// PrintDlgA passes it on to its caller.
HGLOBAL global_copy(const void* bytes, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GHND, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

// DEVNAMES and its texts: the driver, the printer and its port.
HGLOBAL devnames_block(const machine::PrinterDescription& printer, bool is_default) {
    const std::string driver = "winspool";
    std::vector<char> texts;
    const auto add = [&](const std::string& s) {
        // Offsets count from the start of the block, so the header's 8 bytes are included.
        // "winspool" lies at 8 and takes 9 bytes with its terminator, which puts the printer name
        // at 17.
        const auto offset = static_cast<WORD>(sizeof(DEVNAMES) + texts.size());
        texts.insert(texts.end(), s.begin(), s.end());
        texts.push_back('\0');
        return offset;
    };
    DEVNAMES names{};
    names.wDriverOffset = add(driver);
    names.wDeviceOffset = add(printer.name);
    names.wOutputOffset = add(printer.port);
    names.wDefault = is_default ? DN_DEFAULTPRN : 0;
    std::vector<char> block(sizeof names);
    std::memcpy(block.data(), &names, sizeof names);
    block.insert(block.end(), texts.begin(), texts.end());
    return global_copy(block.data(), block.size());
}

// The printer a DEVNAMES block names, read within the block; "" when it names none.
std::string named_printer(HGLOBAL devnames) {
    const SIZE_T size = GlobalSize(devnames);
    const auto* bytes = static_cast<const char*>(GlobalLock(devnames));
    std::string name;
    // The block comes from the caller, so its real size limits the reading: the name must start
    // inside it, and strnlen stops at its end if no terminator follows.
    if (bytes != nullptr && size > sizeof(DEVNAMES)) {
        DEVNAMES names;
        std::memcpy(&names, bytes, sizeof names);
        if (names.wDeviceOffset < size)
            name.assign(bytes + names.wDeviceOffset,
                        strnlen(bytes + names.wDeviceOffset, size - names.wDeviceOffset));
    }
    GlobalUnlock(devnames);
    return name;
}

// The settings a DEVMODEA block holds for that printer, if it holds a whole record of them.
std::optional<DEVMODEA> given_settings(HGLOBAL devmode, const std::string& printer) {
    // The size is checked first, as the copy below reads a whole DEVMODEA from the block.
    if (devmode == nullptr || GlobalSize(devmode) < sizeof(DEVMODEA)) return std::nullopt;
    DEVMODEA dm;
    std::memcpy(&dm, GlobalLock(devmode), sizeof dm);
    GlobalUnlock(devmode);
    // The name field has a fixed length and may be full without a terminator.
    const std::string device(reinterpret_cast<const char*>(dm.dmDeviceName),
                             strnlen(reinterpret_cast<const char*>(dm.dmDeviceName),
                                     sizeof dm.dmDeviceName));
    // Settings made for another printer are refused, and the caller then falls back to the
    // defaults of the chosen one.
    if (dm.dmSize != sizeof(DEVMODEA) || !machine::equal_no_case(device, printer))
        return std::nullopt;
    return dm;
}

// The printer name is filled in for a chosen outcome, and error is nonzero for a failed one.
struct Choice {
    enum class Outcome { chosen, cancelled, failed } outcome = Outcome::failed;
    std::string printer;
    DWORD error = 0;
};

// Asks the person which printer to print on, `offered` standing chosen when the dialog opens.
Choice ask_person(const std::string& offered) {
    machine::UserQuestion question;
    question.kind = machine::UserQuestion::Kind::common_dialog;
    question.caption = "Print";
    question.text = "print";
    question.contents = "Printer: " + offered + "\n";
    for (const auto& p : printers().printers()) question.contents += "  " + p.name + "\n";
    using Action = machine::UserStep::Action;
    // Of the numbered answers just OK and Cancel fit, so the switch below can treat an answer
    // other than OK as Cancel.
    const auto fits = [](const machine::UserStep& step) {
        return step.action == Action::choose || step.action == Action::enter ||
               step.action == Action::escape || step.action == Action::close ||
               (step.action == Action::answer &&
                (step.value == kIdOk || step.value == kIdCancel));
    };
    auto& user = machine::current().part<machine::User>();
    std::string why;
    const auto step = user.next_step(question, fits, why);
    if (!step) {
        user.fail(question, why);
        return {Choice::Outcome::failed, "", CDERR_DIALOGFAILURE};
    }
    switch (step->action) {
        case Action::choose:
            if (auto printer = printers().printer(step->text))
                return {Choice::Outcome::chosen, printer->name, 0};
            user.fail(question, "there is no printer \"" + step->text + "\" to choose");
            return {Choice::Outcome::failed, "", PDERR_PRINTERNOTFOUND};
        case Action::enter:
            return {Choice::Outcome::chosen, offered, 0};
        case Action::answer:
            if (step->value == kIdOk) return {Choice::Outcome::chosen, offered, 0};
            return {Choice::Outcome::cancelled, "", 0};
        // Escape and close are the steps left here, and both cancel.
        default:
            return {Choice::Outcome::cancelled, "", 0};
    }
}

}  // namespace

BOOL PrintDlgA(LPPRINTDLGA dialog) {
    win::ServedCall call("PrintDlgA", {});
    // Cleared at the start, so an earlier failure does not show after a call that succeeds.
    last_dialog_error = 0;
    if (dialog == nullptr || dialog->lStructSize != sizeof(PRINTDLGA))
        return dialog_failed(call, CDERR_STRUCTSIZE);
    const bool no_one_asked = (dialog->Flags & PD_RETURNDEFAULT) != 0;
    // In this mode both handles are pure results, so a caller that passes blocks in is refused and
    // keeps them unchanged.
    if (no_one_asked && (dialog->hDevMode != nullptr || dialog->hDevNames != nullptr))
        return dialog_failed(call, CDERR_INITIALIZATION);
    // Needed even when hDevNames names another printer: it is offered if that name is unknown, and
    // it decides the DN_DEFAULTPRN mark at the end.
    const auto fallback = printers().default_printer();
    if (!fallback) return dialog_failed(call, PDERR_NODEFAULTPRN);
    if (auto error = call.fault()) return dialog_failed(call, *error);

    std::string offered = fallback->name;
    if (dialog->hDevNames != nullptr) {
        const std::string named = named_printer(dialog->hDevNames);
        if (auto printer = printers().printer(named)) offered = printer->name;
    }
    Choice choice{Choice::Outcome::chosen, offered, 0};
    if (!no_one_asked) choice = ask_person(offered);
    if (choice.outcome == Choice::Outcome::failed) return dialog_failed(call, choice.error);
    if (choice.outcome == Choice::Outcome::cancelled) {
        call.set_detail("cancelled");
        return dialog_failed(call, 0);
    }
    const auto printer = printers().printer(choice.printer);
    call.set_detail("chose " + printer->name);

    DEVMODEA settings = win::default_settings(*printer);
    // Compared with the printer finally chosen, so the caller's settings are dropped when the
    // person picks a different one.
    if (auto given = given_settings(dialog->hDevMode, printer->name)) settings = *given;
    if ((dialog->Flags & PD_USEDEVMODECOPIESANDCOLLATE) != 0) {
        dialog->nCopies = 1;  // the copies stay in the settings, for the printer to make
    } else {
        // The program makes the copies itself here. With dmCopies at 3 it gets nCopies 3 and
        // settings reset to 1; leaving 3 in both would print 9.
        dialog->nCopies = static_cast<WORD>(settings.dmCopies > 0 ? settings.dmCopies : 1);
        settings.dmCopies = 1;
    }
    // Freed only now, after the old printer name and settings were copied out; on the earlier
    // failures and on cancelling, the caller's blocks stay as they were.
    if (dialog->hDevMode != nullptr) GlobalFree(dialog->hDevMode);
    if (dialog->hDevNames != nullptr) GlobalFree(dialog->hDevNames);
    dialog->hDevMode = global_copy(&settings, sizeof settings);
    dialog->hDevNames = devnames_block(*printer, printer->name == fallback->name);
    dialog->hDC = nullptr;
    if ((dialog->Flags & (PD_RETURNDC | PD_RETURNIC)) != 0) {
        dialog->hDC = CreateDCA(nullptr, printer->name.c_str(), nullptr, &settings);
        // The new blocks are already in place at this point, so the caller has them to free even
        // though the call fails.
        if (dialog->hDC == nullptr) return dialog_failed(call, PDERR_CREATEICFAILURE);
    }
    return call.succeed();
}

// Reading does not clear the code; it stays until this thread calls PrintDlgA again.
DWORD CommDlgExtendedError() { return last_dialog_error; }

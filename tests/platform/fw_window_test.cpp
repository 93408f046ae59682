// The framework's windows: objects of handles and their lifetime, attaching a property page to
// the window a sheet made, data exchange with every kind of control, control objects, window
// contexts and modeless dialogs.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "fw/controls.h"
#include "fw/dialog.h"
#include "fw/window_dc.h"
#include "platform/test_windows.h"
#include "win/comctl32/property_sheet.h"

namespace {

// Exercises the framework's window classes against dialog templates compiled from this script. The
// Framework fixture compiles it into a module and points the application DLL's resource handle
// there, so that dialogs 6101 and 7101 are found by number. The tests then follow window objects
// from attachment, through messages, painting and data exchange, to the destruction of the window.
// Control ids in the script must agree with those in the message map, the exchange calls and the
// scripted user's actions.
constexpr char kScript[] = R"(
6101 DIALOGEX 0, 0, 200, 140
STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
CAPTION "Paper Handling"
FONT 8, "MS Shell Dlg"
BEGIN
    EDITTEXT        3704, 10, 10, 40, 12
    COMBOBOX        1021, 10, 30, 80, 60, CBS_DROPDOWNLIST | WS_TABSTOP
    AUTORADIOBUTTON "Tray &1", 6201, 10, 50, 50, 10, WS_GROUP
    AUTORADIOBUTTON "Tray &2", 6202, 10, 62, 50, 10
    AUTOCHECKBOX    "Lock", 9033, 10, 76, 50, 10, WS_GROUP
    CONTROL         "", 3703, "msctls_progress32", 0, 10, 90, 100, 10
    CONTROL         "", 1003, "SysListView32", LVS_REPORT, 100, 10, 90, 60
    DEFPUSHBUTTON   "&OK", 1, 40, 120, 50, 14
    PUSHBUTTON      "&Cancel", 2, 100, 120, 50, 14
END

7101 DIALOGEX 0, 0, 324, 270
STYLE WS_CHILD | WS_CAPTION | DS_SETFONT
CAPTION "Services"
FONT 8, "MS Shell Dlg"
BEGIN
    PUSHBUTTON      "", 3317, 26, 20, 12, 12
    PUSHBUTTON      "", 3318, 26, 44, 12, 12
END
)";

// The framework's dialogs take their templates from the application's resource module: the
// test fixture's application serves, with the test's templates as its resources.
class Framework : public testing::Test {
  protected:
    // The order matters: the templates are compiled, then the DLL is loaded, and only then can its
    // exported setter be looked up and given the module. A failed assertion returns at once and
    // leaves the later members null, which TearDown tests for.
    void SetUp() override {
        module_ = pt_test::compile_resources(machine_, kScript);
        ASSERT_NE(module_, nullptr);
        application_ = LoadLibraryA("fw_app_fixture.dll");
        ASSERT_NE(application_, nullptr);
        set_resources_ = reinterpret_cast<void (*)(HINSTANCE)>(
            GetProcAddress(application_, "fixture_set_resource_handle"));
        ASSERT_NE(set_resources_, nullptr);
        set_resources_(module_);
    }
    void TearDown() override {
        // Points the DLL back at its own resources while it is still loaded, since the setter's
        // code lives in it.
        if (set_resources_) set_resources_(application_);
        if (application_) FreeLibrary(application_);
    }
    pt_test::TestMachine machine_;
    HMODULE module_ = nullptr;
    HMODULE application_ = nullptr;
    void (*set_resources_)(HINSTANCE) = nullptr;
};

TEST_F(Framework, TemporaryObjectsGoWithTheirWindow) {
    pt_test::RecordingParent parent;
    const HWND button = parent.add(WC_BUTTONA, 7, BS_PUSHBUTTON, "&Print");
    CWnd* first = CWnd::FromHandle(button);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CWnd::FromHandle(button), first);
    EXPECT_EQ(CWnd::FromHandlePermanent(button), nullptr);
    EXPECT_EQ(CWnd::FromHandle(parent.window())->GetDlgItem(7), first);
    EXPECT_EQ(first->GetDlgCtrlID(), 7);
    DestroyWindow(button);
    EXPECT_EQ(CWnd::FromHandle(button), nullptr);  // the handle is no window any more
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

class CountingWnd : public CWnd {
  public:
    int destroyed = 0;
    void PostNcDestroy() override { ++destroyed; }
};

TEST_F(Framework, AWindowHasOneObjectAndLosesItWhenDestroyed) {
    pt_test::RecordingParent parent;
    const HWND button = parent.add(WC_BUTTONA, 7, BS_AUTOCHECKBOX, "Lock");
    CountingWnd object;
    CWnd other;
    ASSERT_TRUE(object.SubclassWindow(button));
    // A window cannot have two attached objects, and an object cannot hold two windows. Both
    // Attach calls must fail without disturbing the first pairing, which the FromHandle check
    // confirms.
    EXPECT_FALSE(other.Attach(button));
    EXPECT_FALSE(object.Attach(parent.window()));  // it holds a window already
    EXPECT_EQ(CWnd::FromHandle(button), &object);
    // Through the object, the control still does what its class does.
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_CHECKED);
    DestroyWindow(button);
    EXPECT_EQ(object.m_hWnd, nullptr);
    EXPECT_EQ(object.destroyed, 1);
}

// A property page as the host's sheet shows it: attached in its dialog procedure.
class ServicesPage : public CPropertyPage {
  public:
    std::vector<UINT> pressed;
    std::vector<WPARAM> done;
    bool initialised = false;
    BOOL OnInitDialog() override {
        initialised = true;
        return TRUE;
    }
    void OnFeatureButton(UINT id) { pressed.push_back(id); }
    LRESULT OnPageDone(WPARAM wparam, LPARAM) {
        done.push_back(wparam);
        return 0;
    }
    // Bridges a plain dialog procedure to the page object. At WM_INITDIALOG lparam points to the
    // PROPSHEETPAGEA, whose own lParam carries the page. Once SubclassWindow has taken the window,
    // later messages reach the page's message map, so this procedure answers FALSE to everything
    // else.
    static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM, LPARAM lparam) {
        if (message != WM_INITDIALOG) return FALSE;
        auto* page =
            reinterpret_cast<ServicesPage*>(reinterpret_cast<PROPSHEETPAGEA*>(lparam)->lParam);
        if (page == nullptr || !page->SubclassWindow(window)) return FALSE;
        return page->OnInitDialog();
    }
    DECLARE_MESSAGE_MAP();
};

BEGIN_MESSAGE_MAP(ServicesPage, CPropertyPage)
ON_MESSAGE(WM_APP + 1, OnPageDone)
ON_COMMAND_RANGE(3317, 3325, OnFeatureButton)
END_MESSAGE_MAP()

TEST_F(Framework, APropertyPageAttachesToTheSheetsWindowAgainAndAgain) {
    ServicesPage page;
    PROPSHEETPAGEA description{};
    description.dwSize = sizeof description;
    description.hInstance = module_;
    description.pszTemplate = MAKEINTRESOURCEA(7101);
    description.pfnDlgProc = ServicesPage::PageProc;
    // The page travels to PageProc through this pointer, so it must outlive the sheet. It is
    // declared before the sheet and therefore destroyed after it.
    description.lParam = reinterpret_cast<LPARAM>(&page);
    win::PropertySheet sheet(nullptr, "Workbay");
    sheet.add_page(CreatePropertySheetPageA(&description));
    // The second round shows that closing detached the object, so that the same page can subclass
    // a new window. Each vector gains one entry per round, which gives the pairs checked at the
    // end.
    for (int opening = 0; opening < 2; ++opening) {
        const HWND window = sheet.open_page(0);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(page.m_hWnd, window);
        EXPECT_TRUE(page.initialised);
        SendMessageA(GetDlgItem(window, 3318), BM_CLICK, 0, 0);
        // A worker's post reaches the page's map through the queue.
        std::thread([window] { PostMessageA(window, WM_APP + 1, 1, 0); }).join();
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        sheet.close_page(0);
        EXPECT_EQ(page.m_hWnd, nullptr);
    }
    EXPECT_EQ(page.pressed, (std::vector<UINT>{3318, 3318}));
    EXPECT_EQ(page.done, (std::vector<WPARAM>{1, 1}));
}

class PaperDialog : public CDialog {
  public:
    PaperDialog() : CDialog(6101) {}
    CString code = "7241";
    int language = 1;
    int tray = 1;
    int lock = BST_CHECKED;
    CButton lock_box;
    CComboBox languages;
    CProgressCtrl progress;
    CListCtrl list;
    std::function<void(PaperDialog&)> while_running;
    // Runs in both directions: m_bSaveAndValidate is false when members go to the controls and
    // true when they are read back. The DDX_Control lines come first because languages must be
    // attached before it can be filled, and filled before DDX_CBIndex can select an index in it.
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Control(exchange, 9033, lock_box);
        DDX_Control(exchange, 1021, languages);
        DDX_Control(exchange, 3703, progress);
        DDX_Control(exchange, 1003, list);
        // Fills the list only on the way to the controls and only while it is empty, so that a
        // repeated exchange does not add the names again.
        if (!exchange->m_bSaveAndValidate && languages.GetCount() == 0)
            for (const char* name : {"English", "Deutsch", "Dansk"}) languages.AddString(name);
        DDX_Text(exchange, 3704, code);
        DDX_CBIndex(exchange, 1021, language);
        DDX_Radio(exchange, 6201, tray);
        DDX_Check(exchange, 9033, lock);
    }
    BOOL OnCommand(WPARAM wparam, LPARAM lparam) override {
        // A wparam of 1 is a click on button 1, with a notification code of zero. The hook runs
        // before CDialog::OnCommand because that call reads the controls and ends the dialog.
        if (wparam == 1 && while_running) while_running(*this);
        return CDialog::OnCommand(wparam, lparam);
    }
};

TEST_F(Framework, DataExchangeFillsTheControlsAndOkReadsThemBack) {
    // Each step moves a value away from its default: code from 7241 to 10, language from 1 to 2,
    // tray from 1 to 0 and lock to unchecked. An exchange that read nothing back would therefore
    // show.
    pt_test::scripted_user("type 3704 10; pick 1021 2; press 6201; untick 9033; press 1");
    PaperDialog dialog;
    std::string shown_before_ok;
    dialog.while_running = [&](PaperDialog& d) {
        // Still the values the dialog was given: only OK reads the controls.
        shown_before_ok = std::string(d.code.GetString()) + " " + std::to_string(d.tray);
        EXPECT_EQ(d.languages.GetCurSel(), 2);
        CString entry;
        d.languages.GetLBText(2, entry);
        EXPECT_STREQ(entry.GetString(), "Dansk");
        EXPECT_EQ(d.lock_box.GetCheck(), BST_UNCHECKED);
        // SetPos and StepIt return the position before the change: 0 for a new bar, then the 40
        // just set.
        EXPECT_EQ(d.progress.SetPos(40), 0);
        EXPECT_EQ(d.progress.StepIt(), 40);
        EXPECT_EQ(d.list.InsertColumn(0, "Cartridge", LVCFMT_LEFT, 60), 0);
        EXPECT_EQ(d.list.InsertItem(0, "Black"), 0);
        EXPECT_TRUE(d.list.SetItemText(0, 1, "56"));
        EXPECT_STREQ(d.list.GetItemText(0, 1).GetString(), "56");
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown_before_ok, "7241 1");
    EXPECT_STREQ(dialog.code.GetString(), "10");
    EXPECT_EQ(dialog.language, 2);
    EXPECT_EQ(dialog.tray, 0);
    EXPECT_EQ(dialog.lock, BST_UNCHECKED);
    // The control objects let go of their windows with the dialog.
    EXPECT_EQ(dialog.lock_box.m_hWnd, nullptr);
}

TEST_F(Framework, NoCheckedRadioReadsMinusOneAndCancelReadsNothing) {
    // DDX_Radio gives the zero-based place of the checked button in its group: 6201 is 0, 6202 is
    // 1 and none is -1. The cancel run presses 6202 as well, yet must keep -1 because Cancel skips
    // the exchange.
    const struct {
        const char* script;
        INT_PTR result;
        int tray;
    } runs[] = {{"press 1", IDOK, -1},
                {"press 6202; press 2", IDCANCEL, -1},
                {"press 6202; press 1", IDOK, 1}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.script);
        pt_test::scripted_user(run.script);
        PaperDialog dialog;
        dialog.tray = -1;
        EXPECT_EQ(dialog.DoModal(), run.result);
        EXPECT_EQ(dialog.tray, run.tray);
    }
}

class PaintedWnd : public CWnd {
  public:
    COLORREF seen = 0;
    void OnPaint() {
        // CPaintDC calls BeginPaint when made and EndPaint when it goes. Without that the update
        // region would remain and WM_PAINT would keep coming.
        CPaintDC dc(this);
        dc.FillSolidRect(&dc.m_ps.rcPaint, RGB(0, 128, 0));
        seen = dc.GetPixel(1, 1);
    }
    DECLARE_MESSAGE_MAP();
};

BEGIN_MESSAGE_MAP(PaintedWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(Framework, PaintContextsDrawOnTheWindow) {
    pt_test::RecordingParent parent;
    PaintedWnd painted;
    ASSERT_TRUE(painted.SubclassWindow(parent.add(WC_STATICA, 5, SS_LEFT)));
    // UpdateWindow sends WM_PAINT straight to the window procedure, so the colour has been read by
    // the time it returns and no message loop is needed.
    UpdateWindow(painted.m_hWnd);
    EXPECT_EQ(painted.seen, RGB(0, 128, 0));
    {
        CClientDC client(&painted);
        EXPECT_EQ(client.GetPixel(3, 3), RGB(0, 128, 0));
    }
    CWindowDC whole(CWnd::FromHandle(parent.window()));
    EXPECT_NE(whole.GetSafeHdc(), nullptr);
}

TEST_F(Framework, TheSafeOwnerIsTheTopLevelWindowAndCanBeDisabled) {
    pt_test::RecordingParent parent;
    const HWND child = parent.add(WC_BUTTONA, 5, BS_PUSHBUTTON);
    // Starts as a value other than null, so the check below proves that GetSafeOwner itself wrote
    // the null.
    HWND top = reinterpret_cast<HWND>(1);
    EXPECT_EQ(CWnd::GetSafeOwner(CWnd::FromHandle(child), &top)->m_hWnd, parent.window());
    EXPECT_EQ(top, nullptr);  // the owner is the top-level window itself
    EXPECT_TRUE(IsWindowEnabled(parent.window()));
    EXPECT_EQ(CWnd::GetSafeOwner(nullptr, &top), nullptr);  // no main window
}

TEST_F(Framework, ModelessDialogsGoWithDestroyWindow) {
    class Progress : public CDialog {
      public:
        bool gone = false;
        void PostNcDestroy() override { gone = true; }
    } dialog;
    ASSERT_TRUE(dialog.Create(6101));
    ASSERT_NE(dialog.m_hWnd, nullptr);
    // The handle is copied first because destroying the window clears the object's m_hWnd, and
    // IsWindow still needs the old value.
    const HWND window = dialog.m_hWnd;
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_TRUE(dialog.gone);
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace

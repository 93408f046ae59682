/*
 * Shows the printer's default tray and tray lock as two groups of buttons and writes the person's
 * choice back on OK. OnInitDialog fills the buttons from the printer, and OnTrayLockClicked keeps
 * the groups consistent, so that a tray being locked hands the default to the other one.
 * WriteChoices reads the buttons again and sends the settings in a fixed order. Opening and
 * writing each use their own device object, so nothing read at opening is kept except in the
 * buttons.
 */
#include "tools/paper_handling_dlg.h"

#include "devaccess/device.h"
#include "res/info_resource.h"
#include "tools/info_dialog_helpers.h"
#include "tools/pen_set.h"
#include "tools/service_steps.h"

namespace {

// The lock and the default tray share the numbers 1 and 2. In WriteChoices a default tray of 0
// means that neither button is checked.
constexpr int kNoLock = 0;
constexpr int kTray1 = 1;
constexpr int kTray2 = 2;

void Check(CButton& chosen, std::initializer_list<CButton*> others) {
    chosen.SetCheck(BST_CHECKED);
    for (CButton* other : others) other->SetCheck(BST_UNCHECKED);
}

bool Checked(const CButton& button) { return button.GetCheck() == BST_CHECKED; }

}  // namespace

BEGIN_MESSAGE_MAP(CPaperHandlingDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_LOCK_TRAY1, IDC_LOCK_NONE, OnTrayLockClicked)
END_MESSAGE_MAP()

CPaperHandlingDlg::CPaperHandlingDlg(AWorkbayHost* host, const char* section, CWnd* parent)
    : CDialog(IDD_PAPER_HANDLING, parent), host_(host), section_(section) {}

CPaperHandlingDlg::~CPaperHandlingDlg() = default;

void CPaperHandlingDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_DEFAULT_TRAY1, defaultTray1_);
    DDX_Control(exchange, IDC_DEFAULT_TRAY2, defaultTray2_);
    DDX_Control(exchange, IDC_LOCK_TRAY1, lockTray1_);
    DDX_Control(exchange, IDC_LOCK_TRAY2, lockTray2_);
    DDX_Control(exchange, IDC_LOCK_NONE, noLock_);
}

BOOL CPaperHandlingDlg::OnInitDialog() {
    // The base call comes first because the data exchange it runs binds the button members used
    // below.
    CDialog::OnInitDialog();
    const ServiceDevice held(host_, section_);
    ADevice* device = held.get();
    // Without a device object the dialog stays open with its buttons as the template made them.
    if (device == nullptr) return TRUE;
    if (!TwoWayLinkAnswers(device)) {
        EndForNoTwoWayLink(*this, host_);
        return FALSE;
    }
    int tray = 0;
    // A failed read leaves the buttons alone, while a successful read of a number other than 1 or
    // 2 hides both.
    if (device->GetDefaultTray(tray)) {
        if (tray == kTray1) {
            Check(defaultTray1_, {&defaultTray2_});
        } else if (tray == kTray2) {
            Check(defaultTray2_, {&defaultTray1_});
        } else {
            defaultTray1_.ShowWindow(SW_HIDE);
            defaultTray2_.ShowWindow(SW_HIDE);
        }
    }
    int lock = 0;
    if (device->GetTrayLock(lock)) {
        if (lock == kNoLock) {
            Check(noLock_, {&lockTray1_, &lockTray2_});
            defaultTray1_.EnableWindow(TRUE);
            defaultTray2_.EnableWindow(TRUE);
        } else if (lock == kTray1) {
            Check(lockTray1_, {&lockTray2_, &noLock_});
            // A locked tray cannot be chosen as default, so its default button is disabled. The
            // checked default is left as the printer reported it.
            defaultTray1_.EnableWindow(FALSE);
        } else if (lock == kTray2) {
            Check(lockTray2_, {&lockTray1_, &noLock_});
            defaultTray2_.EnableWindow(FALSE);
        } else {
            lockTray1_.ShowWindow(SW_HIDE);
            lockTray2_.ShowWindow(SW_HIDE);
            noLock_.ShowWindow(SW_HIDE);
        }
    }
    return TRUE;
}

void CPaperHandlingDlg::OnTrayLockClicked(UINT id) {
    if (id == IDC_LOCK_TRAY1) {
        defaultTray1_.EnableWindow(FALSE);
        defaultTray2_.EnableWindow(TRUE);
        Check(defaultTray2_, {&defaultTray1_});
    } else if (id == IDC_LOCK_TRAY2) {
        defaultTray1_.EnableWindow(TRUE);
        defaultTray2_.EnableWindow(FALSE);
        Check(defaultTray1_, {&defaultTray2_});
    } else {
        // Removing the lock makes both defaults available again and leaves the current one
        // checked.
        defaultTray1_.EnableWindow(TRUE);
        defaultTray2_.EnableWindow(TRUE);
    }
}

void CPaperHandlingDlg::WriteChoices() {
    const ServiceDevice held(host_, section_);
    ADevice* device = held.get();
    if (device != nullptr && PassesTwoWayCheck(host_, device)) {
        // This default counts only when no tray is locked; a lock sets the default itself.
        const int defaultTray = Checked(defaultTray1_) ? kTray1 : Checked(defaultTray2_) ? kTray2 : 0;
        const bool lockChosen = Checked(lockTray1_) || Checked(lockTray2_) || Checked(noLock_);
        // The writes' results are not looked at: a printer that refuses keeps its settings.
        if (lockChosen) {
            // A lock that cannot be read is cleared too, so that no earlier lock stays beside
            // the new choice.
            int current = kNoLock;
            if (!device->GetTrayLock(current) || current != kNoLock) device->SetTrayLock(kNoLock);
        }
        if (Checked(lockTray1_)) {
            // The default moves to the other tray before the lock is set. Going from a lock on
            // tray 2 to one on tray 1 therefore sends lock 0, default 2, lock 1.
            device->SetDefaultTray(kTray2);
            device->SetTrayLock(kTray1);
        } else if (Checked(lockTray2_)) {
            device->SetDefaultTray(kTray1);
            device->SetTrayLock(kTray2);
        } else if (defaultTray != 0) {
            device->SetDefaultTray(defaultTray);
        }
    }
}

void CPaperHandlingDlg::OnOK() {
    // The dialog ends with OK even when nothing could be written.
    WriteChoices();
    CDialog::OnOK();
}

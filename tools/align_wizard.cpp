// The cartridge alignment wizard. Its own jobs reach the printer on every route: management
// requests and alignment records through the spooler, or, for a printer that speaks VRY and
// would throw those away, the VRY operations that stand for them.
#include "devaccess/device.h"
#include "devaccess/kvo_client.h"
#include "devaccess/kvo_object_ids.h"
#include "plugin/workbay_host.h"
#include "res/align_resource.h"
#include "tools/align_dialogs.h"
#include "tools/pen_set.h"
#include "tools/service_jobs.h"
#include "tools/service_route.h"
#include "tools/service_steps.h"
#include "tools/ves.h"

namespace {

constexpr const char* kSection = "AlignService";
constexpr int kNameSize = 260;
constexpr UINT kNoCartridgesCaption = 1027;

// The row page's layout for a pen-set code.
int RowModeOfPenSet(int code) {
    switch (code) {
    case 3:
    case 4:
    case 5:
    case 14: return CAlignWCDlg::kThreeRows;
    case 6: return CAlignWCDlg::kEightRows;
    default: return CAlignWCDlg::kEightRowsAlternate;
    }
}

class AlignWizard {
public:
    explicit AlignWizard(AWorkbayHost* host) : host_(host), device_(host, kSection) {}

    void Run() {
        if (device_.get() == nullptr) {
            ShowNoTwoWayLink(host_);
            return;
        }
        ReadSettings();
        while (RunPass()) {
        }
    }

private:
    int Setting(const char* key, int fallback) const {
        return host_->ReadInt(kSection, key, fallback, host_->GetConfigFile());
    }

    void ReadSettings() {
        icon_ = static_cast<UINT>(Setting("AlignIcon", IDB_ALIGN_INTRO));
        char name[kNameSize] = "";
        host_->ReadDisplayString(kSection, "ServiceName", name, sizeof name, host_->GetConfigFile());
        title_ = name[0] != '\0' ? CString(name) : LoadText(IDS_ALIGN_TITLE);
    }

    // The intro, the pen check and the alignment page; false when the wizard ends.
    bool StartPass() {
        if (RunStep({IDB_ALIGN_INTRO, title_, kAlignText, kCancelText, {1053, 1054, 1055, 0}}) == IDCANCEL)
            return false;
        device_.Renew();
        int count = 0;
        penSetCode_ = 0;
        ReadPenSetCode(device_.get(), penSetCode_, count);
        if (device_.get() == nullptr) {
            ShowNoTwoWayLink(host_);
            return false;
        }
        if (!CartridgesReported(host_, penSetCode_, LoadText(kNoCartridgesCaption))) return false;
        return RequestWentThrough(host_, RequestPage(PAGE_ALIGNMENT));
    }

    // One pass; true when another one follows.
    bool RunPass() {
        if (back_) {
            back_ = false;
        } else if (!StartPass()) {
            return false;
        }
        // Back leads to the pattern page, which only a printer without a pen list is shown.
        const bool backShown = penSetCode_ == 0;
        if (backShown) {
            CAlignWCDlg patterns(IDD_ALIGN_PATTERNS, CAlignWCDlg::kPatternChoice, IDB_ALIGN_PATTERN_PAGE);
            if (patterns.DoModal() != IDOK) return false;
            pattern_ = patterns.GetPatternNumber();
        }
        int mode = RowModeOfPenSet(penSetCode_);
        if (pattern_ >= 1 && pattern_ <= 3) {
            mode = CAlignWCDlg::kThreeRows + pattern_ - 1;
        } else {
            pattern_ = mode - CAlignWCDlg::kThreeRows + 1;
        }

        CAlignWCDlg rows(IDD_ALIGN_ROWS, mode, IDB_ALIGN_ROW_PAGE);
        const bool validationAlways = Setting("ValidationPageValue", 1) != 0;
        rows.SetValidationOffered(!validationAlways && Setting("ValidationPage", 0) != 0);
        rows.SetBackEnabled(backShown);
        const INT_PTR ending = rows.DoModal();
        if (ending == CAlignWCDlg::kBack) {
            back_ = true;
            return true;
        }
        if (ending != IDOK) return false;
        if (!RequestWentThrough(host_, SendRows(rows.GetRowValues(), rows.GetRowCount()))) return false;
        if (!validationAlways && !rows.IsValidationChecked()) return false;
        if (!RequestWentThrough(host_, RequestPage(PAGE_ALIGNMENT_VALIDATION))) return false;
        return RunStep({icon_, title_, kAlignText, kDoneText, {9009, 0, 0, 0}}) == IDC_SERV_ACTION;
    }

    bool RequestPage(int page) {
        return SendOffRouteRequest(host_, device_.get(), KvoObjectIds::OID_SERVICE_REQUEST, page, KvoTypeEnum);
    }

    bool SendRows(const int* values, int count) {
        if (PrinterSpeaksVry(host_))
            return SendVryAlignmentValues(host_, device_.get(), values, count, pattern_) == VryAnswer::sent;
        return SendAlignSettingsJobs(values, count, pattern_, host_->GetPrinterName());
    }

    AWorkbayHost* host_;
    ServiceDevice device_;
    UINT icon_ = IDB_ALIGN_INTRO;
    CString title_;
    bool back_ = false;
    int penSetCode_ = 0;
    int pattern_ = 0;  // kept from pass to pass
};

}  // namespace

void CVes2::RunAlignWizard() { AlignWizard(host).Run(); }

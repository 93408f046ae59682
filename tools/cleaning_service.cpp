#include "tools/cleaning_service.h"

#include <algorithm>

#include "devaccess/device.h"
#include "devaccess/kvo_client.h"
#include "devaccess/kvo_object_ids.h"
#include "fw/wait_cursor.h"
#include "plugin/workbay_host.h"
#include "res/tools_resource.h"
#include "tools/serv_dlg.h"
#include "tools/service_route.h"
#include "tools/service_steps.h"
#include "tools/ves.h"
#include "win/kernel32/time.h"

namespace {

constexpr const char* kSettingsSection = "CleanService";
constexpr int kPathSize = 260;
constexpr int kDefaultPrintData = IDP_CLEANING_RESULT_PAGE;
constexpr int kDefaultPause = 30000;
constexpr int kLongestPause = 300000;

constexpr UINT kDefaultTitle = 3668;
constexpr UINT kCleanText = 7507;
constexpr UINT kIntermediateText = 3656;
constexpr UINT kCleanAgainText = 3660;
constexpr UINT kAdvancedText = 5526;
constexpr UINT kPrimeText = 5528;
constexpr UINT kInkNote = 5527;

// A clean stage: the level code of the device operation and the value of the clean-level job.
struct Stage {
    int levelCode;
    int jobValue;
};
constexpr Stage kFirstStage{3, 300};
constexpr Stage kIntermediateStage{1, 100};
constexpr Stage kAdvancedStage{2, 200};

// The settings of [CleanService], read once at the start.
struct Settings {
    bool once = false;
    CString title;
    bool twice = false;
    char dataModule[kPathSize] = "";
    int dataId = kDefaultPrintData;
    DWORD pause = kDefaultPause;
    UINT resultPicture = IDB_CLEAN_RESULT;
    bool printerPrintsPage = false;
};

class Cleaning {
public:
    Cleaning(CVes& service, AWorkbayHost* host, const char* section, CleaningKind kind)
        : service_(service), host_(host), section_(section), kind_(kind), device_(host, kSettingsSection) {}

    bool Run() {
        if (device_.get() == nullptr) return false;
        vry_ = device_.get()->IsVRYLanguage();
        ReadSettings();
        if (settings_.once) {
            RunOnce();
        } else {
            while (RunPass()) {
            }
        }
        return lastRequest_;
    }

private:
    bool printheads() const { return kind_ == CleaningKind::printheads; }
    UINT note() const { return printheads() ? kInkNote : 0; }

    void ReadSettings() {
        const char* config = host_->GetConfigFile();
        settings_.once = host_->ReadInt(kSettingsSection, "CleanOnce", 0, config) != 0;
        char name[kPathSize] = "";
        host_->ReadDisplayString(kSettingsSection, "ServiceName", name, sizeof name, config);
        settings_.title = name[0] != '\0' ? CString(name) : LoadText(kDefaultTitle);
        if (settings_.once) return;
        settings_.twice = host_->ReadInt(kSettingsSection, "CleanTwice", 0, config) != 0;
        int id = 0;
        if (printheads() && host_->ReadResourceRef(kSettingsSection, "CleanPCL", config, settings_.dataModule,
                                                   kPathSize, &id) != 0) {
            settings_.dataId = id;
        } else {
            settings_.dataModule[0] = '\0';
            settings_.dataId = host_->ReadInt(kSettingsSection, "CleanPCL", kDefaultPrintData, config);
        }
        // A negative pause would be an endless wait, a long one freezes the host.
        settings_.pause = static_cast<DWORD>(
            std::clamp(host_->ReadInt(kSettingsSection, "CleanPause", kDefaultPause, config), 0, kLongestPause));
        settings_.resultPicture =
            static_cast<UINT>(host_->ReadInt(kSettingsSection, "CleanBitmap", IDB_CLEAN_RESULT, config));
        settings_.printerPrintsPage = host_->ReadInt(kSettingsSection, "InternalEmbeddedPage", 0, config) == 1;
    }

    int Step(UINT picture, UINT cancel, UINT action, const UINT (&lines)[4]) {
        return RunStep({picture, settings_.title, action, cancel, {lines[0], lines[1], lines[2], lines[3]}});
    }

    // The printhead checks: the two-way link, then the printheads and pens.
    bool PrintheadsReady() {
        if (!PassesTwoWayCheck(host_, device_.get())) return false;
        if (service_.CheckPrintheadsAndPens(device_.get())) return true;
        ShowNoPrintCartridges(LoadText(kDefaultTitle));
        return false;
    }

    // The cartridge check: the printer reports a pen list with a known pen, except over the
    // WIDCOMM Bluetooth stack.
    bool CartridgesReady() {
        int code = 0;
        int count = 0;
        service_.GetPenSetCode(device_.get(), code, count);
        return CartridgesReported(host_, code, LoadText(kDefaultTitle));
    }

    // The stage's level request; one that failed is told (7594) and ends the cleaning.
    bool Request(const Stage& stage) {
        if (ReachedThroughLibrary(host_, section_)) {
            lastRequest_ = device_.get() != nullptr && device_.get()->Clean(stage.levelCode);
        } else {
            lastRequest_ = SendOffRouteRequest(host_, device_.get(), KvoObjectIds::OID_CLEAN_LEVEL,
                                               stage.jobValue, KvoTypeEnum);
        }
        return RequestWentThrough(host_, lastRequest_);
    }

    // A stage: its request, the pause and the result page. False, after the message 7594, when
    // the request failed or the page could not be sent: the dialog that says a page is printing
    // never follows a stage that did not happen.
    bool RunStage(const Stage& stage) {
        if (!Request(stage)) return false;
        {
            CWaitCursor wait;
            Sleep(settings_.pause);
        }
        return settings_.printerPrintsPage ||
               RequestWentThrough(host_, service_.PrintDataResource(settings_.dataModule,
                                                                    settings_.dataId, vry_));
    }

    void RunOnce() {
        if (Step(IDB_CLEAN_START, kCancelText, kCleanText, {3653, 0, 3655, 0}) != IDC_SERV_ACTION) return;
        if (printheads() && !PrintheadsReady()) return;
        Request(kFirstStage);
    }

    // One pass of up to four dialogs; true when the last one asks for a new pass.
    bool RunPass() {
        const UINT (&first)[4] = printheads() ? kPrintheadFirst : kCartridgeFirst;
        const int start = Step(IDB_CLEAN_START, kCancelText, kCleanText, first);
        if (start == IDCANCEL) return false;
        device_.Renew();
        if (!(printheads() ? PrintheadsReady() : CartridgesReady())) return false;
        if (start != IDC_SERV_ACTION) return false;

        if (!RunStage(kFirstStage)) return false;
        if (Step(settings_.resultPicture, kDoneText, kIntermediateText, {3657, 3658, 3659, note()}) !=
            IDC_SERV_ACTION)
            return false;

        if (printheads() && !PrintheadsReady()) return false;
        if (!RunStage(kIntermediateStage)) return false;
        const UINT thirdAction = settings_.twice ? kCleanAgainText : printheads() ? kAdvancedText : kPrimeText;
        const UINT thirdLine = settings_.twice ? 3663u : printheads() ? 3743u : 3665u;
        const int third = Step(settings_.resultPicture, kDoneText, thirdAction, {3657, 3658, thirdLine, note()});
        if (third != IDC_SERV_ACTION || settings_.twice) return third == IDC_SERV_ACTION;

        if (printheads() && !PrintheadsReady()) return false;
        if (!RunStage(kAdvancedStage)) return false;
        return Step(settings_.resultPicture, kDoneText, kCleanAgainText,
                    {3671, 3658, printheads() ? 3662u : 3663u, note()}) == IDC_SERV_ACTION;
    }

    static constexpr UINT kPrintheadFirst[4] = {3652, 3654, 0, kInkNote};
    static constexpr UINT kCartridgeFirst[4] = {3653, 3655, 0, 0};

    CVes& service_;
    AWorkbayHost* host_;
    CString section_;
    CleaningKind kind_;
    ServiceDevice device_;
    bool vry_ = false;
    Settings settings_;
    bool lastRequest_ = false;
};

}  // namespace

bool RunCleaning(CVes& service, AWorkbayHost* host, const char* section, CleaningKind kind) {
    return Cleaning(service, host, section, kind).Run();
}

/*
 * Finds out whether the printer still wants a survey answer, takes one from a stored file or from
 * the person, and writes it to the printer as a dotted string of digits. RunUsageSurvey runs the
 * gate first, and the gate must come before DoModal because it opens the client that the survey
 * later writes through. The selected box and its answer string change together, and the string is
 * sent only after the thanks dialog ends with OK. The opt-out dialog writes its own choice and
 * closes the survey by sending it a command.
 */
#include "tools/usage_survey.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "devaccess/device.h"
#include "devaccess/kvo_client.h"
#include "plugin/host_device.h"
#include "res/resource.h"
#include "res/survey_resource.h"
#include "tools/info_dialog_helpers.h"
#include "tools/stored_answers.h"

namespace {

using KvoUiObjectIds::OID_SURVEY_ANSWER;

constexpr int kNoBox = 999;
constexpr WORD kAnswerPrefix = 65000;
constexpr DWORD kAnswerReadSize = 1024;
constexpr int kReachNotServed = 1;

constexpr const char* kAskNextTime = "1.0.0.0.0.0.0";
constexpr const char* kNeverAskAgain = "1.1.0.0.0.0.0";

// The boxes in list order: the five places of use, then the five office sizes.
constexpr int kCheckboxIds[] = {
    IDC_USE_PERSONAL,     IDC_USE_PART_TIME_HOME_OFFICE, IDC_USE_FULL_TIME_HOME_OFFICE,
    IDC_USE_TELECOMMUTER, IDC_USE_WORK_FROM_OFFICE,      IDC_OFFICE_BELOW_10,
    IDC_OFFICE_10_TO_49,  IDC_OFFICE_50_TO_99,           IDC_OFFICE_100_TO_499,
    IDC_OFFICE_ABOVE_500};
// Half of this count is the border between the two groups, so box_answer holds only while both
// groups have the same length.
constexpr int kCheckboxCount = static_cast<int>(std::size(kCheckboxIds));

// The answer of the box at `index`: box n of the first group answers "1.0.1.n.0.0.0", box n of
// the second "1.0.2.0.n.0.0".
CString box_answer(int index) {
    // Index 2 gives "1.0.1.3.0.0.0"; index 6 lies in the second group, and 6 - 5 + 1 = 2 gives
    // "1.0.2.0.2.0.0".
    CString answer;
    if (index < kCheckboxCount / 2)
        answer.Format("1.0.1.%d.0.0.0", index + 1);
    else
        answer.Format("1.0.2.0.%d.0.0", index - kCheckboxCount / 2 + 1);
    return answer;
}

bool is_checkbox(int id) {
    return std::find(std::begin(kCheckboxIds), std::end(kCheckboxIds), id) !=
           std::end(kCheckboxIds);
}

// The small dialogs carry the survey's own title.
INT_PTR run_small_dialog(CKAVServDlg& dialog) {
    dialog.title.LoadString(IDS_SURVEY_TITLE);
    return dialog.DoModal();
}

// Tells a missing device (nullopt) from one that gives no serial number (empty string).
// ReadStoredAnswers turns both away, the empty one through IsUsagePathName, which wants at least
// one character.
std::optional<std::string> serial_number(AWorkbayHost* host, const char* section) {
    ADevice* device = CreateHostDevice(host, section);
    if (device == nullptr) return std::nullopt;
    std::string serial;
    if (!device->GetSerialNumber(serial)) serial.clear();
    DestroyHostDevice(device);
    return serial;
}

}  // namespace

CUSTQuestionaireDlg::CUSTQuestionaireDlg(UINT templateId, AWorkbayHost* host_, const char* section_,
                                         CWnd* parent)
    : CKAVServDlg(templateId, host_, section_, parent), selectedId_(kNoBox) {}

CUSTQuestionaireDlg::~CUSTQuestionaireDlg() = default;

bool CUSTQuestionaireDlg::NeedsSurvey() {
    // Kept open because SendAnswer needs it later. A failed open or read leaves an empty answer,
    // which ends the gate without a survey.
    client_.reset(OpenKvoDevice(host, section));
    std::string printerAnswer;
    if (client_ == nullptr ||
        client_->GetString(OID_SURVEY_ANSWER, &printerAnswer, nullptr, kAnswerReadSize) != KVO_S_OK)
        printerAnswer.clear();
    // "1.0.0.0.0.0.0" (ask the next time) and an answer that starts with "0." go on; an empty
    // answer, "1.1.0.0.0.0.0" (never again) and the answered forms "1.0.1.n..." and
    // "1.0.2.0.n..." do not.
    const std::size_t firstZero = printerAnswer.find('0');
    // With one-digit parts the digits stand at even indexes: the first '0' of "1.0.0.0.0.0.0" is
    // at 2, that of "1.1.0.0.0.0.0" at 4, and an empty answer gives npos.
    if (firstZero != 0 && firstZero != 2) return false;
    // Starting at 2 passes over the leading '1': "1.0.1.3.0.0.0" finds '1' at 4, "1.0.2.0.2.0.0"
    // finds '2' at 4. A start beyond the end of a short answer gives npos.
    if (printerAnswer.find('1', 2) == 4 || printerAnswer.find('2', 2) == 4) return false;
    if (ReadStoredAnswers()) {
        SendAnswer();
        return false;
    }
    return true;
}

bool CUSTQuestionaireDlg::ReadStoredAnswers() {
    const std::string printer = host->GetPrinterName();
    if (!IsUsagePathName(printer)) return false;
    const std::optional<std::string> serial = serial_number(host, section);
    if (!serial || !IsUsagePathName(*serial)) return false;
    CString file;
    if (!FindUsageDataFile(CString(kUsageDataFolder) + printer.c_str(), *serial, file))
        return false;
    const std::optional<std::string> stored = ReadUsageDataAnswers(file);
    if (!stored) return false;
    // Appended, not assigned: the gate runs while answer_ is still empty. Called after a box was
    // ticked, this would join two answers into one string.
    answer_ += stored->c_str();
    return true;
}

void CUSTQuestionaireDlg::SendAnswer() {
    if (client_ != nullptr) client_->SetString(OID_SURVEY_ANSWER, answer_, kAnswerPrefix);
}

// While a box is selected the others are disabled, so a click with the selected id means that box
// was unticked. Selection and answer are cleared together; otherwise the loop finds the ticked box
// and disables the rest in one pass.
void CUSTQuestionaireDlg::OnCheckboxClicked(int controlId) {
    if (controlId == selectedId_) {
        for (const Checkbox& box : checkboxes_) box.window->EnableWindow(TRUE);
        selectedId_ = kNoBox;
        answer_.Empty();
        return;
    }
    for (int index = 0; index < static_cast<int>(checkboxes_.size()); ++index) {
        const Checkbox& box = checkboxes_[index];
        if (box.window->SendMessage(BM_GETCHECK) == BST_CHECKED) {
            selectedId_ = box.controlId;
            answer_ = box_answer(index);
        } else {
            box.window->EnableWindow(FALSE);
        }
    }
}

BOOL CUSTQuestionaireDlg::OnCommand(WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    if (id == IDC_SURVEY_SUBMIT) {
        Submit();
    } else if (id == IDCANCEL) {
        // Cancelling does not end the survey by itself: it ends only if the opt-out dialog sends
        // IDC_OPTOUT_CANCEL back, which the next branch handles.
        CQuestOptout optout(IDD_QUEST_OPTOUT, host, section, this);
        run_small_dialog(optout);
    } else if (id == IDC_OPTOUT_CANCEL) {
        EndDialog(IDC_OPTOUT_CANCEL);
    } else if (is_checkbox(id)) {
        OnCheckboxClicked(id);
    }
    return TRUE;
}

void CUSTQuestionaireDlg::Submit() {
    if (selectedId_ == kNoBox) {
        CQuestNoAnswer noAnswer(IDD_QUEST_NO_ANSWER, host, section, this);
        run_small_dialog(noAnswer);
        return;
    }
    // A result other than OK returns to the survey with the selection intact and nothing written.
    // CQuestSubmit ends itself with OK when it has no link, so that case still reaches SendAnswer.
    CQuestSubmit thanks(IDD_QUEST_SUBMIT, host, section, this);
    if (run_small_dialog(thanks) != IDOK) return;
    SendAnswer();
    EndDialog(IDC_SURVEY_SUBMIT);
}

BOOL CUSTQuestionaireDlg::OnInitDialog() {
    if (host->QueryReach(section, host->GetConfigFile()) == kReachNotServed) {
        EndWithPrinterMessage(*this, host, IDS_NOT_USB_OR_WIRELESS);
        return TRUE;
    }
    CKAVServDlg::OnInitDialog();
    // Filled in the order of kCheckboxIds, since OnCheckboxClicked passes the position in this
    // list to box_answer.
    checkboxes_.clear();
    for (int id : kCheckboxIds) checkboxes_.push_back({GetDlgItem(id), id});
    return TRUE;
}

CQuestSubmit::CQuestSubmit(UINT templateId, AWorkbayHost* host_, const char* section_, CWnd* parent)
    : CKAVServDlg(templateId, host_, section_, parent) {}

CQuestSubmit::~CQuestSubmit() = default;

BOOL CQuestSubmit::OnInitDialog() {
    client_.reset(OpenKvoDevice(host, section));
    if (client_ != nullptr) return CKAVServDlg::OnInitDialog();
    // The survey still writes the answer through its own client and closes.
    EndForNoTwoWayLink(*this, host);
    return TRUE;
}

BOOL CQuestSubmit::OnCommand(WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    if (id == IDOK || id == IDCANCEL) EndDialog(id);
    return TRUE;
}

CQuestNoAnswer::CQuestNoAnswer(UINT templateId, AWorkbayHost* host_, const char* section_,
                               CWnd* parent)
    : CKAVServDlg(templateId, host_, section_, parent) {}

CQuestNoAnswer::~CQuestNoAnswer() = default;

BOOL CQuestNoAnswer::OnInitDialog() { return CKAVServDlg::OnInitDialog(); }

BOOL CQuestNoAnswer::OnCommand(WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == IDOK) EndDialog(IDOK);
    return TRUE;
}

CQuestOptout::CQuestOptout(UINT templateId, AWorkbayHost* host_, const char* section_, CWnd* parent)
    : CKAVServDlg(templateId, host_, section_, parent) {}

CQuestOptout::~CQuestOptout() = default;

BOOL CQuestOptout::OnInitDialog() {
    CKAVServDlg::OnInitDialog();
    client_.reset(OpenKvoDevice(host, section));
    // Preselects asking again, so Apply with the buttons untouched writes kAskNextTime, which lets
    // the gate go on at the next run.
    CheckRadioButton(IDC_OPTOUT_ASK_NEXT_TIME, IDC_OPTOUT_NEVER, IDC_OPTOUT_ASK_NEXT_TIME);
    return TRUE;
}

BOOL CQuestOptout::OnCommand(WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    if (id == IDOK) {
        EndDialog(IDOK);
    } else if (id == IDC_OPTOUT_CANCEL) {
        CloseSurvey();
        EndDialog(IDC_OPTOUT_CANCEL);
    } else if (id == IDC_OPTOUT_APPLY) {
        const bool askNextTime =
            GetCheckedRadioButton(IDC_OPTOUT_ASK_NEXT_TIME, IDC_OPTOUT_NEVER) ==
            IDC_OPTOUT_ASK_NEXT_TIME;
        // Without a client the choice is not stored, yet both dialogs still close.
        if (client_ != nullptr)
            client_->SetString(OID_SURVEY_ANSWER, askNextTime ? kAskNextTime : kNeverAskAgain,
                               kAnswerPrefix);
        CloseSurvey();
        EndDialog(IDC_OPTOUT_APPLY);
    }
    return TRUE;
}

// SendMessage returns only after the survey's OnCommand has called EndDialog, so the survey is
// already ending when this dialog closes and control goes back to it. The id is the one this
// dialog's own Cancel button uses.
void CQuestOptout::CloseSurvey() {
    if (m_pParentWnd != nullptr) m_pParentWnd->SendMessage(WM_COMMAND, IDC_OPTOUT_CANCEL, 0);
}

void RunUsageSurvey(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    CUSTQuestionaireDlg survey(IDD_UST_QUESTIONAIRE, host, feature.key, page);
    if (!survey.NeedsSurvey()) return;
    survey.title.LoadString(feature.nameStringId);
    survey.DoModal();
}

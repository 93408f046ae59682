// The usage survey that may follow a usage page: its gate, which reads the printer's survey
// answer and copies the answers stored on the computer into it, the survey of ten exclusive
// check boxes, and its three small dialogs (thanks, no answer chosen, ask later or never).
#pragma once

#include <memory>
#include <vector>

#include "fw/string.h"
#include "plugin/constant_tables.h"
#include "plugin/kav_serv_dlg.h"

class CKvoDevice;

class CUSTQuestionaireDlg : public CKAVServDlg {
public:
    // A check box of the survey with its control id.
    struct Checkbox {
        CWnd* window;
        int controlId;
    };

    CUSTQuestionaireDlg(UINT templateId, AWorkbayHost* host, const char* section, CWnd* parent);
    ~CUSTQuestionaireDlg() override;

    // Whether the survey is to be shown now. Opens the dialog's client for the rest of its life
    // and, when the printer asks for answers that the computer has stored, sends those instead.
    bool NeedsSurvey();
    // Appends the answer of the stored answers file for this printer; false when there is none
    // (or it breaks the rules of such a file), and the answer stays as it was.
    bool ReadStoredAnswers();
    // Writes the answer into the printer through the dialog's client, when it has one.
    void SendAnswer();
    // Exactly one box may be ticked: ticking one disables the others, unticking it enables all.
    void OnCheckboxClicked(int controlId);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

private:
    void Submit();

    int selectedId_;
    std::vector<Checkbox> checkboxes_;
    std::unique_ptr<CKvoDevice> client_;
    CString answer_;
};

// Thanks the person for the answer; ends with 1 (OK) or 2 (Escape). Without two-way
// communication with the printer it says so and ends with 1 at once.
class CQuestSubmit : public CKAVServDlg {
public:
    CQuestSubmit(UINT templateId, AWorkbayHost* host, const char* section, CWnd* parent);
    ~CQuestSubmit() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

private:
    std::unique_ptr<CKvoDevice> client_;
};

// Says that no answer was chosen; only OK ends it.
class CQuestNoAnswer : public CKAVServDlg {
public:
    CQuestNoAnswer(UINT templateId, AWorkbayHost* host, const char* section, CWnd* parent);
    ~CQuestNoAnswer() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
};

// Ask me the next time, or never again: Apply writes the choice into the printer and closes the
// survey too, Cancel closes both without writing, Back returns to the survey.
class CQuestOptout : public CKAVServDlg {
public:
    CQuestOptout(UINT templateId, AWorkbayHost* host, const char* section, CWnd* parent);
    ~CQuestOptout() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

private:
    void CloseSurvey();

    std::unique_ptr<CKvoDevice> client_;
};

// The survey after a usage page of `feature` that opened: shown with the feature's name as its
// title when its gate asks for it.
void RunUsageSurvey(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);

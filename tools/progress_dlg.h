// A modeless dialog with a progress bar, its percentage and a Cancel button, for a long
// operation that moves the bar and asks now and then whether the person cancelled. Its parent is
// disabled while it exists.
#pragma once

#include "fw/controls.h"
#include "fw/dialog.h"

class CProgressDlg : public CDialog {
public:
    // The caption is string `captionId`; 0 keeps "Service In Progress" (3702).
    explicit CProgressDlg(UINT captionId = 0);
    ~CProgressDlg() override;

    using CDialog::Create;
    // Disables the parent's top-level window (the main window without a parent) and makes the
    // dialog; false, with the parent given back, when it cannot be made.
    BOOL Create(CWnd* parent = nullptr);

    void SetRange(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    void SetStep(int step);
    int GetStep() const { return step_; }
    // Each handles the waiting messages first, moves the bar, shows the new percentage and
    // answers the position before.
    int SetPos(int position);
    int OffsetPos(int difference);
    int StepIt();
    // Handles the waiting messages, then answers whether Cancel or Escape was pressed.
    bool IsCancelled();

    // Gives the parent back, then destroys the window.
    BOOL DestroyWindow() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    // Enter does nothing; Cancel and Escape only mark the dialog cancelled, it stays.
    void OnOK() override;
    void OnCancel() override;

private:
    void PumpMessages();
    void ShowPercent(int position);
    void ReEnableParent();

    CProgressCtrl progress_;
    UINT captionId_;
    int lower_ = 0;
    int upper_ = 100;
    int step_ = 1;
    bool cancelled_ = false;
    // The window this dialog disabled and gives back; null when it disabled none.
    CWnd* disabledParent_ = nullptr;
};

// The support-code dialog: shows up to fourteen values with their check number and takes five
// codes that the person types, showing their check number as well; OK waits for all five.
#pragma once

#include "fw/dialog.h"

class CEggDialog : public CDialog {
public:
    static constexpr int kValueCount = 14;
    static constexpr int kCodeCount = 5;

    explicit CEggDialog(CWnd* parent = nullptr);
    ~CEggDialog() override;

    // Set before the modal run.
    CString caption;
    CString values[kValueCount];
    // Read after the run ended with OK.
    CString codes[kCodeCount];
    // The check numbers shown ("%d" of the check), empty until computed.
    CString valuesCheck;
    CString codesCheck;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;

private:
    void OnCodeChanged(UINT id);

    DECLARE_MESSAGE_MAP();
};

// The dialogs of the cartridge alignment wizard and of the colour calibration: the rows they
// offer (CAlignSetDlg), the wizard's pattern and row pages (CAlignWCDlg) and the colour patch
// dialog (CAlignWZDlg), each a step dialog with controls of its own.
#pragma once

#include "res/align_resource.h"
#include "tools/serv_dlg.h"

// What the wizard's pages and the patch dialog share: up to eight rows, each with its label
// format ("A%d": the row's letter and an entry number), its number of entries and whether a
// mode marks it as shown.
class CAlignSetDlg : public CServDlg {
public:
    static constexpr int kRows = 8;

    CAlignSetDlg(UINT templateId, UINT bitmapId);
    ~CAlignSetDlg() override;

protected:
    // The row's label format filled with `entry`.
    CString RowLabel(int row, int entry) const;
    // Shows or hides control `id`; a control the template lacks is left alone.
    void ShowItem(int id, bool shown) const;

    CString rowFormats[kRows];
    int rowCounts[kRows] = {};
    bool rowShown[kRows] = {};
};

// The pages of the alignment wizard. The pattern page (mode 164, template 9005) asks which of the
// three patterns the printer printed; the row pages (modes 161 to 163, template 9004) ask, row
// by row, for the box whose thin lines are least visible. Mode 160 is the pattern page on which
// the first pattern's radio closes the page at once.
class CAlignWCDlg : public CAlignSetDlg {
public:
    enum Mode {
        kFirstPatternCloses = 160,
        kThreeRows = 161,
        kEightRows = 162,
        kEightRowsAlternate = 163,
        kPatternChoice = 164,
    };
    static constexpr int kBack = IDC_ALIGN_BACK;

    CAlignWCDlg(UINT templateId, int mode, UINT bitmapId);
    ~CAlignWCDlg() override;

    // Before the page is shown: whether the validation check box shows, whether Back does.
    void SetValidationOffered(bool offered) { validationOffered = offered; }
    void SetBackEnabled(bool shown) { backShown = shown; }

    bool IsValidationChecked() const { return validationChecked; }
    // The 1-based entry chosen in each shown row, rows A to H in order; stored once every shown
    // row has a choice.
    const int* GetRowValues() const { return chosenRows; }
    int GetRowCount() const { return chosenRowCount; }
    // The pattern chosen on the pattern page (1 to 3), 0 before a choice.
    int GetPatternNumber() const { return chosenPattern; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

private:
    void InitRows();
    void InitPatterns();
    void ChoosePattern(int number);
    void OnPatternRadio(UINT id);
    void OnPatternPicture(UINT id);
    void OnRowSelChange(UINT id);

    int mode;
    bool validationOffered = false;
    bool validationChecked = false;
    bool backShown = true;
    int firstComboId;
    int firstRadioId;
    int chosenPattern = 0;
    int chosenRows[kRows] = {};
    int chosenRowCount = 0;
    CString backText;

    DECLARE_MESSAGE_MAP();
};

// The colour patch dialog (template 3682): in mode 157 two spins, rows F and G, choose the
// patches that best match the page's background, and their positions give the two calibration
// values of the tables below. Rows A to E and their groups stay hidden unless a mode shows them.
class CAlignWZDlg : public CAlignSetDlg {
public:
    static constexpr int kColorPatches = 157;

    // The second argument is not used.
    CAlignWZDlg(int mode, int unused);
    ~CAlignWZDlg() override;

    // The two table values of the positions chosen (71 to 167), read after the dialog closed
    // with the action button.
    int GetFirstValue() const { return firstValue; }
    int GetSecondValue() const { return secondValue; }

    // The spin's position, held to the row's range.
    int ReadSpinValue(int spinId) const;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

private:
    void HideEmptyGroups();
    // The row's label and spin; its edit only carries the spin's position and never shows.
    void ShowRow(int row, bool shown) const;
    void OnSpinEditChange(UINT editId);

    CString groupLabels[3];
    int rowF = 0;  // positions - 1
    int rowG = 0;
    int firstValue = 0;
    int secondValue = 0;

    DECLARE_MESSAGE_MAP();
};

// The calibration values of the patches at positions `f` and `g` (1 to 21): the first and the
// second table's cell.
int ColorTableFirst(int f, int g);
int ColorTableSecond(int f, int g);

/*
 * Checks whether the printer answers and is fit to print, and folds its pens into a single code.
 * ReadPenSetCode starts from a neutral code and passes it through NextPenSetCode once per pen,
 * where the transition table decides each step. The other checks ask the device directly and keep
 * no state between calls.
 */
#include "tools/pen_set.h"

#include <string>
#include <vector>

#include "devaccess/device.h"
#include "plugin/workbay_host.h"

namespace {

// Marks a table entry whose mask leaves the code as it is; no code is negative, so it cannot be
// mistaken for one.
constexpr int kSame = -1;

// The pens' colour masks that change a code, in the order of a row's columns below.
enum MaskColumn { kMask8, kMask7, kMask11Or392, kMask64, kMask3080, kOtherMask, kColumns };

// The entries of next must follow the order of MaskColumn, since ColumnOf's result indexes them.
struct Transition {
    int code;
    int next[kColumns];
};

// Masks 8, 7 and 11 lead from 1 over 3 and 6 to 8, and these three reach 8 in any order. A mask
// without an entry for the current code is ignored: 8 followed by 3080 stays at 3. Codes without a
// row, such as 8, 16, 22 and 23, are final.
constexpr Transition kTransitions[] = {
    {0, {3, 4, 5, 18, 14, 1}},
    {1, {3, 4, 5, 18, 14, 1}},
    {3, {kSame, 6, 13, 20, kSame, kSame}},
    {4, {6, kSame, 7, 19, 15, kSame}},
    {5, {13, 7, kSame, kSame, 17, kSame}},
    {6, {kSame, kSame, 8, 22, kSame, kSame}},
    {7, {8, kSame, kSame, kSame, 16, kSame}},
    {13, {kSame, 8, kSame, kSame, kSame, kSame}},
    {14, {kSame, 15, 17, 21, kSame, kSame}},
    {15, {kSame, kSame, 16, 23, kSame, kSame}},
    {17, {kSame, 16, kSame, kSame, kSame, kSame}},
    {18, {20, 19, kSame, kSame, 21, kSame}},
    {19, {22, kSame, kSame, kSame, 23, kSame}},
    {20, {kSame, 22, kSame, kSame, kSame, kSame}},
    {21, {kSame, 23, kSame, kSame, kSame, kSame}},
};

MaskColumn ColumnOf(int colorMask) {
    switch (colorMask) {
    case 8: return kMask8;
    case 7: return kMask7;
    case 11:
    case 392: return kMask11Or392;
    case 64: return kMask64;
    case 3080: return kMask3080;
    default: return kOtherMask;
    }
}

bool PenStatusFails(int status) { return status == 3 || status == 4 || status == 7 || status == 8; }
bool PrintheadStateFits(int state) { return state == 0 || state == 1; }

}  // namespace

int NextPenSetCode(int code, int colorMask) {
    for (const Transition& row : kTransitions) {
        if (row.code != code) continue;
        const int next = row.next[ColumnOf(colorMask)];
        return next == kSame ? code : next;
    }
    return code;
}

bool ReadPenSetCode(ADevice* device, int& code, int& count) {
    if (device == nullptr) return false;
    std::vector<CPenSupply> pens;
    if (!device->GetPenSupplies(&pens, 3)) {
        code = 0;
        count = 0;
        return true;
    }
    count = static_cast<int>(pens.size());
    // Starting at 1 keeps 0 free for "no list", so an empty list gives code 1 with count 0.
    code = 1;
    for (const CPenSupply& pen : pens) code = NextPenSetCode(code, pen.colorMask);
    return true;
}

bool TwoWayLinkAnswers(ADevice* device) {
    std::string firmware;
    // Only the success of the read matters; the version text is dropped.
    return device != nullptr && device->GetFirmwareVersion(firmware);
}

bool PrintheadsAndPensFit(AWorkbayHost* host, ADevice* device) {
    if (host == nullptr || device == nullptr) return false;
    const int printheads =
        host->ReadInt("PRINTHEADHEALTH", "NumOfPrintheads", 0, host->GetConfigFile());
    // With no configured count the printheads are not asked for at all, and only the pens decide.
    if (printheads > 0) {
        std::vector<CPrintHead> heads;
        device->GetPrintheads(&heads);
        // A printhead the printer does not report is missing, which is as bad as a failed one.
        if (heads.size() < static_cast<std::size_t>(printheads)) return false;
        for (int i = 0; i < printheads; ++i) {
            if (!PrintheadStateFits(heads[static_cast<std::size_t>(i)].state)) return false;
        }
    }
    std::vector<CPenSupply> pens;
    if (!device->GetPenSupplies(&pens, 3)) return true;
    for (const CPenSupply& pen : pens) {
        if (PenStatusFails(pen.status)) return false;
    }
    return true;
}

// The printer's state and its defaults.
#include "printer_state.h"

namespace sim {

// push_back stores a copy, so one head variable serves for both printheads: changing its type and
// id afterwards leaves the first one untouched.
PrinterState default_printer_state() {
    PrinterState state;
    Pen head;
    head.kind = PenKind::printhead;
    head.level = 0;
    head.pen_type = 1;
    head.printhead_id = "0123456789ABCDEF";
    state.pens.push_back(head);
    head.pen_type = 2;
    head.printhead_id = "0123456708ABCDEF";
    state.pens.push_back(head);
    for (int type : {1, 4, 5, 6}) {
        Pen supply;
        supply.pen_type = type;
        supply.level = 80;
        supply.expiration = "20261231";
        state.pens.push_back(supply);
    }
    return state;
}

// Combined pens carry the bits of their parts: type 2 gives 7, which is 1, 2 and 4 of types 4, 5
// and 6. Unlisted types give 0, just as types 0 and 63 do.
int pen_type_color_mask(int pen_type) {
    static constexpr std::pair<int, int> masks[] = {
        {0, 0},      {1, 8},     {2, 7},       {3, 0x188},  {4, 1},      {5, 2},
        {6, 4},      {7, 0x80},  {8, 0x100},   {9, 4},      {10, 0xC08}, {11, 0x40},
        {12, 0x18F}, {13, 0x180}, {14, 6},     {15, 9},     {16, 0x1800}, {17, 0x800},
        {18, 0x400}, {19, 0x1000}, {33, 0x40000}, {39, 0x2000}, {63, 0},
    };
    for (const auto& [type, mask] : masks)
        if (type == pen_type) return mask;
    return 0;
}

}  // namespace sim

// What the person at the screen does to controls that a click alone cannot express, and what
// they read off them (for the platform layer's units). Each answers "" when it was done, else
// why it could not be.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace win::ui {

// Opens a combo box's list, chooses entry `index` and closes it again.
std::string combo_pick(HWND combo, int index);
std::vector<std::string> combo_entries(HWND combo);

// Clicks an up-down control's arrows until it stands at `position`.
std::string up_down_spin(HWND control, int position);
// The range and position of an up-down control.
void up_down_state(HWND control, int& lower, int& upper, int& position);

}  // namespace win::ui

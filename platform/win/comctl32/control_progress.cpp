// The progress bar class: a position within a range, set, moved by a difference or stepped;
// every move answers the position before it.
#include <algorithm>

#include "win/comctl32/common_controls.h"
#include "win/user32/control_paint.h"
#include "win/user32/window_system.h"

namespace win::ui {

namespace {

// Holds a progress bar's range, position and step, and serves the PBM messages on them. Setting,
// shifting and stepping the position all end in move_to, which clamps to the range and repaints. A
// range change pulls the position inside the new bounds.
struct ProgressData final : ClassData {
    int low = 0;
    int high = 100;
    int position = 0;
    int step = 10;
};

// The position arrives as a long long so that adding a difference or a step to an int cannot
// overflow before it is clamped.
LRESULT move_to(HWND bar, ProgressData& data, long long position) {
    const int previous = data.position;
    data.position = static_cast<int>(std::clamp<long long>(position, data.low, data.high));
    // A move that ends where it began causes no repaint.
    if (data.position != previous) InvalidateRect(bar, nullptr, TRUE);
    return previous;
}

LRESULT set_range(HWND bar, ProgressData& data, int low, int high) {
    // Taken before the fields are overwritten. Each bound is cut to 16 bits, so a larger old range
    // is answered only by its low words.
    const LRESULT previous = MAKELRESULT(data.low, data.high);
    data.low = low;
    data.high = high;
    // A position of 80 becomes 50 when the range shrinks to 0..50.
    data.position = std::clamp(data.position, low, std::max(low, high));
    InvalidateRect(bar, nullptr, TRUE);
    return previous;
}

// A step past one end of the range starts again from the other end with what is left over.
LRESULT step_it(HWND bar, ProgressData& data) {
    const long long span = static_cast<long long>(data.high) - data.low;
    long long next = static_cast<long long>(data.position) + data.step;
    // In 0..100, a step of 10 from 95 reaches 105 and wraps to 5, while landing exactly on 100
    // stays there. An empty range skips this, which avoids dividing by zero.
    if (span > 0 && next > data.high) next = data.low + (next - data.high) % span;
    // The same going down: a step of -10 from 5 reaches -5 and wraps to 95.
    if (span > 0 && next < data.low) next = data.high - (data.low - next) % span;
    return move_to(bar, data, next);
}

}  // namespace

LRESULT CALLBACK progress_procedure(HWND bar, UINT message, WPARAM wparam, LPARAM lparam) {
    auto data = class_data_of<ProgressData>(bar);
    if (!data) return DefWindowProcA(bar, message, wparam, lparam);
    switch (message) {
        case PBM_SETRANGE:
            return set_range(bar, *data, LOWORD(lparam), HIWORD(lparam));
        case PBM_SETRANGE32:
            return set_range(bar, *data, static_cast<int>(wparam), static_cast<int>(lparam));
        case PBM_GETRANGE:
            if (lparam) *reinterpret_cast<PBRANGE*>(lparam) = PBRANGE{data->low, data->high};
            return wparam ? data->low : data->high;
        case PBM_SETPOS:
            // The cast to int brings back the sign of a negative position, which is then clamped
            // to the low bound.
            return move_to(bar, *data, static_cast<int>(wparam));
        case PBM_DELTAPOS:
            return move_to(bar, *data,
                           static_cast<long long>(data->position) + static_cast<int>(wparam));
        case PBM_SETSTEP: {
            const int previous = data->step;
            // The step is stored unclamped and may be negative, which makes PBM_STEPIT run
            // backwards.
            data->step = static_cast<int>(wparam);
            return previous;
        }
        case PBM_STEPIT:
            return step_it(bar, *data);
        case PBM_GETPOS:
            return data->position;
        case WM_PAINT:
        case WM_PRINTCLIENT:
            paint_control(bar, message, wparam, [&](HDC dc, const RECT& client) {
                paint_progress(bar, dc, client, data->low, data->high, data->position);
            });
            return 0;
        default:
            return DefWindowProcA(bar, message, wparam, lparam);
    }
}

}  // namespace win::ui

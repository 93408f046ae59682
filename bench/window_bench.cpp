// A dialog of twenty controls: made from its template, laid out as the feature page lays out
// its rows, and painted whole.
#include <benchmark/benchmark.h>

#include <span>

#include "win/dialog_manager.h"
#include "win/gdi.h"
#include "win/resource.h"

namespace {

// The dialog of twenty controls (twenty_controls.rc), from the program's own resources.
class Template {
  public:
    Template() : bytes_(win::ui::find_dialog_template(nullptr, MAKEINTRESOURCEA(1))) {}
    std::span<const BYTE> bytes() const { return bytes_; }

  private:
    std::span<const BYTE> bytes_;
};

INT_PTR CALLBACK quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

void BM_CreateDialog(benchmark::State& state) {
    const Template dialog;
    for (auto _ : state) {
        const HWND window = win::ui::create_dialog(nullptr, dialog.bytes(), nullptr, quiet, 0);
        benchmark::DoNotOptimize(window);
        DestroyWindow(window);
    }
}
BENCHMARK(BM_CreateDialog)->Unit(benchmark::kMicrosecond);

// Every row read in client coordinates and moved down, then the box fitted around them.
void BM_LayoutDialog(benchmark::State& state) {
    const Template dialog;
    const HWND window = win::ui::create_dialog(nullptr, dialog.bytes(), nullptr, quiet, 0);
    int offset = 1;
    for (auto _ : state) {
        for (int id = 3308; id <= 3325; ++id) {
            const HWND control = GetDlgItem(window, id);
            RECT place;
            GetWindowRect(control, &place);
            POINT corner{place.left, place.top};
            ScreenToClient(window, &corner);
            MoveWindow(control, corner.x, corner.y + offset, place.right - place.left,
                       place.bottom - place.top, TRUE);
        }
        RECT first, last;
        GetWindowRect(GetDlgItem(window, 3317), &first);
        GetWindowRect(GetDlgItem(window, 3325), &last);
        MapWindowPoints(nullptr, window, reinterpret_cast<LPPOINT>(&first), 2);
        MapWindowPoints(nullptr, window, reinterpret_cast<LPPOINT>(&last), 2);
        MoveWindow(GetDlgItem(window, 1010), 19, first.top - 20, 435,
                   last.bottom + 10 - (first.top - 20), TRUE);
        offset = -offset;
    }
    DestroyWindow(window);
}
BENCHMARK(BM_LayoutDialog)->Unit(benchmark::kMicrosecond);

// The whole dialog, frame and children, into a bitmap as a screenshot takes it.
void BM_PaintDialog(benchmark::State& state) {
    const Template dialog;
    const HWND window = win::ui::create_dialog(nullptr, dialog.bytes(), nullptr, quiet, 0);
    RECT place;
    GetWindowRect(window, &place);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP picture =
        CreateBitmap(place.right - place.left, place.bottom - place.top, 1, 32, nullptr);
    const HGDIOBJ kept = SelectObject(dc, picture);
    for (auto _ : state)
        SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(dc),
                     PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    SelectObject(dc, kept);
    DeleteObject(picture);
    DeleteDC(dc);
    DestroyWindow(window);
}
BENCHMARK(BM_PaintDialog)->Unit(benchmark::kMicrosecond);

}  // namespace

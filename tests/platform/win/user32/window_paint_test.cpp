// Windows drawing themselves: a test dialog's picture as PNG and BMP, WM_PRINT's flags,
// owner-drawn controls and their clipping, control colours, and the paint cycle from the queue.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi_canvas.h"
#include "platform/png_reader.h"
#include "platform/test_windows.h"
#include "win/user32/window_picture.h"

namespace {

// Draws one dialog in three ways and samples pixels of the result: saved as a picture file,
// printed into a canvas with WM_PRINT, and painted through the message queue. The dialog's
// procedure supplies the brush for statics and the owner's drawing, and records each draw request
// in the Painter that the global pointer names. Pictures and the canvas use window coordinates,
// the queue test client coordinates; the client area starts at (3, 21), after the frame of 3 and
// the caption of 18.
constexpr char kScript[] = R"(
200 DIALOGEX 0, 0, 160, 100
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
CAPTION "Cartridge Information"
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT           "Replacement cartridge:", 8481, 4, 4, 100, 8
    CONTROL         "", 1012, "Static", SS_OWNERDRAW, 4, 20, 20, 16
    CONTROL         "", 3703, "msctls_progress32", PBS_SMOOTH, 4, 50, 100, 10
    AUTOCHECKBOX    "Tick", 9033, 4, 70, 60, 10
    DEFPUSHBUTTON   "&OK", 1, 100, 80, 50, 14
END
)";

constexpr COLORREF kFace = RGB(212, 208, 200);
constexpr COLORREF kNavy = RGB(10, 36, 106);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Keeps copies of the draw requests, since the structure behind lparam belongs to the message. The
// brushes live here because the one returned for WM_CTLCOLORSTATIC is used after the procedure has
// returned.
struct Painter {
    std::vector<DRAWITEMSTRUCT> drawn;
    HBRUSH white = CreateSolidBrush(kWhite);
    HBRUSH red = CreateSolidBrush(kRed);
    ~Painter() {
        DeleteObject(white);
        DeleteObject(red);
    }
};
// The procedure uses this without a null check, so it must be set before the dialog can draw.
Painter* painter = nullptr;

INT_PTR CALLBACK painting_procedure(HWND dialog, UINT message, WPARAM, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            // A progress bar's range is 0 to 100 by default, so 50 fills half of it.
            SendDlgItemMessageA(dialog, 3703, PBM_SETPOS, 50, 0);
            return TRUE;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
            painter->drawn.push_back(*item);
            // Far more than the control: only its own place may show it.
            const RECT beyond{-20, -20, item->rcItem.right + 50, item->rcItem.bottom + 50};
            FillRect(item->hDC, &beyond, painter->red);
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
            // A dialog procedure returns the brush for this message directly as its result, not as
            // TRUE with a separate message result.
            return reinterpret_cast<INT_PTR>(painter->white);
        default:
            return FALSE;
    }
}

class Painting : public testing::Test {
  protected:
    void SetUp() override {
        painter = &painter_;
        module_ = pt_test::compile_resources(machine_, kScript);
        dialog_ =
            CreateDialogParamA(module_, MAKEINTRESOURCEA(200), nullptr, painting_procedure, 0);
        ASSERT_NE(dialog_, nullptr);
    }
    void TearDown() override { painter = nullptr; }
    pt_test::TestMachine machine_;
    Painter painter_;
    HMODULE module_ = nullptr;
    HWND dialog_ = nullptr;
};

// A file that cannot be opened gives an empty vector, so callers have to check the size before
// they index.
std::vector<BYTE> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Painting, TheDialogsPictureIsWrittenAsPng) {
    // The extension chooses the format; the BMP test writes it in capitals, so case must not
    // matter.
    ASSERT_TRUE(win::save_window_picture(dialog_, machine_.path("dialog.png")));
    const auto picture = png_test::read_png(read_bytes(machine_.path("dialog.png")));
    // 240 x 163 client pixels in a dialog frame (3) with a caption (18).
    ASSERT_EQ(picture.width, 246);
    ASSERT_EQ(picture.height, 187);
    EXPECT_EQ(picture.at(0, 0), kWhite);  // the raised frame
    EXPECT_EQ(picture.at(245, 186), RGB(64, 64, 64));
    EXPECT_EQ(picture.at(30, 5), kNavy);     // the active caption
    EXPECT_EQ(picture.at(240, 150), kFace);  // the dialog's own background
    EXPECT_EQ(picture.at(149, 38), kWhite);  // the static on its parent's brush
    EXPECT_EQ(picture.at(20, 60), kRed);     // drawn by the owner
    // The control covers x from 9 to 39 in the picture. The owner's fill reaches 50 pixels
    // further, so without clipping this point would be red.
    EXPECT_EQ(picture.at(45, 60), kFace);    // ... and only within the control
    EXPECT_EQ(picture.at(20, 110), kNavy);   // the progress bar, half filled
    EXPECT_EQ(picture.at(150, 110), kFace);
    EXPECT_EQ(picture.at(153, 160), RGB(0, 0, 0));  // the default button's frame
    ASSERT_FALSE(painter_.drawn.empty());
    const DRAWITEMSTRUCT& item = painter_.drawn.back();
    EXPECT_EQ(item.CtlType, ODT_STATIC);
    EXPECT_EQ(item.CtlID, 1012u);
    EXPECT_EQ(item.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(item.hwndItem, GetDlgItem(dialog_, 1012));
    // The rectangle is in the control's own coordinates and starts at 0; 20 x 16 units are 30 x 26
    // pixels.
    EXPECT_EQ(item.rcItem.left, 0);
    EXPECT_EQ(item.rcItem.right, 30);
    EXPECT_EQ(item.rcItem.bottom, 26);
}

TEST_F(Painting, TheDialogsPictureIsWrittenAsBmp) {
    ASSERT_TRUE(win::save_window_picture(dialog_, machine_.path("dialog.BMP")));
    const auto bytes = read_bytes(machine_.path("dialog.BMP"));
    // A BMP's file header and info header take 14 + 40 = 54 bytes, so a file with pixels is
    // longer, and the reads below stay inside it.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    std::int32_t width = 0, height = 0;
    std::memcpy(&width, &bytes[18], 4);
    std::memcpy(&height, &bytes[22], 4);
    EXPECT_EQ(width, 246);
    // A negative height is valid in a BMP and means that the rows run from top to bottom.
    EXPECT_EQ(std::abs(height), 187);
    EXPECT_FALSE(win::save_window_picture(nullptr, machine_.path("none.png")));
}

// A colour of 0 stands for a place that must stay untouched, so black cannot be an expected colour
// in this table.
struct PrintCase {
    const char* name;
    LPARAM flags;
    COLORREF frame;   // at (1, 1)
    COLORREF client;  // a free place of the client area
    COLORREF owned;   // inside the owner-drawn control
};

class PrintFlags : public Painting, public testing::WithParamInterface<PrintCase> {};

TEST_P(PrintFlags, EachFlagDrawsItsPart) {
    const auto& c = GetParam();
    // Differs from every colour the cases expect, so a place nobody drew on cannot pass for a
    // drawn one.
    constexpr COLORREF kUntouched = RGB(255, 0, 255);
    gdi_test::Canvas canvas(246, 187);
    canvas.fill(kUntouched);
    SendMessageA(dialog_, WM_PRINT, reinterpret_cast<WPARAM>(canvas.dc()), c.flags);
    EXPECT_EQ(canvas.at(1, 1), c.frame == 0 ? kUntouched : c.frame);
    EXPECT_EQ(canvas.at(240, 150), c.client == 0 ? kUntouched : c.client);
    EXPECT_EQ(canvas.at(20, 60), c.owned == 0 ? kUntouched : c.owned);
}

// The owner-drawn place shows the dialog's background until PRF_CHILDREN is given, because the
// control is a child window. PRF_CLIENT without PRF_ERASEBKGND leaves all three sampled places
// alone.
INSTANTIATE_TEST_SUITE_P(
    Flags, PrintFlags,
    testing::Values(PrintCase{"frame_only", PRF_NONCLIENT, kFace, 0, 0},
                    PrintCase{"client_without_erasing", PRF_CLIENT, 0, 0, 0},
                    PrintCase{"erased_client", PRF_CLIENT | PRF_ERASEBKGND, 0, kFace, kFace},
                    PrintCase{"with_children", PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN, 0, kFace,
                              kRed},
                    PrintCase{"everything", 0x1E, kFace, kFace, kRed}),
    [](const testing::TestParamInfo<PrintCase>& param_info) {
        // Becomes part of the test's name, so each name must be unique and made of letters, digits
        // and underscores.
        return std::string(param_info.param.name);
    });

TEST_F(Painting, TheQueuePaintsShownWindowsOnTheirPicture) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    // Reads what the dispatched paints left behind. The points are those of the PNG test less the
    // client origin: (20, 110) becomes (17, 89).
    const HDC dc = GetDC(dialog_);
    // Client coordinates: the progress bar's filled half and the owner's drawing.
    EXPECT_EQ(GetPixel(dc, 17, 89), kNavy);
    EXPECT_EQ(GetPixel(dc, 17, 39), kRed);
    EXPECT_EQ(GetPixel(dc, 42, 39), kFace);
    ReleaseDC(dialog_, dc);
    EXPECT_FALSE(painter_.drawn.empty());
    // Nothing needs painting any more.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace

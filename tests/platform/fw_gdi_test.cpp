// The framework's GDI wrappers: ownership of handles and selections through a context object.
#include <gtest/gtest.h>

#include "fw/gdi.h"

namespace {

TEST(FrameworkGdi, WrappersOwnTheirHandlesAndSelectionsHandBackThePrevious) {
    // Raw handle values kept outside the block, so the test can ask what became of the objects
    // once their wrappers are gone.
    HGDIOBJ bitmap_handle = nullptr;
    HGDIOBJ pen_handle = nullptr;
    {
        // Declared first and so destroyed last, after the bitmap and the pen. Both are selected
        // out before the block ends, because GDI does not delete an object properly while a
        // context still has it selected.
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(4, 3, 1, 32, nullptr));
        bitmap_handle = bitmap.m_hObject;
        CBitmap* previous = dc.SelectObject(&bitmap);
        ASSERT_NE(previous, nullptr);
        EXPECT_NE(previous->m_hObject, bitmap_handle);

        CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
        pen_handle = pen.m_hObject;
        CPen* stock = dc.SelectObject(&pen);
        ASSERT_NE(stock, nullptr);
        EXPECT_EQ(stock->m_hObject, GetStockObject(BLACK_PEN));
        dc.MoveTo(0, 1);
        // A line leaves out its end point, so drawing to x = 4 covers pixels 0 to 3, the full
        // width of the bitmap.
        dc.LineTo(4, 1);
        EXPECT_EQ(dc.GetPixel(3, 1), RGB(255, 0, 0));
        dc.SelectObject(stock);

        RECT r{0, 0, 2, 2};
        dc.FillSolidRect(&r, RGB(0, 0, 255));
        EXPECT_EQ(dc.GetPixel(1, 1), RGB(0, 0, 255));
        // The solid fill must leave the context's background colour at the default white, not at
        // the blue it painted with.
        EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
        BITMAP info{};
        EXPECT_EQ(bitmap.GetBitmap(&info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, 4);
        CBitmap* back = dc.SelectObject(previous);  // a wrapper that does not own our bitmap
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_hObject, bitmap_handle);
    }
    // The pen and bitmap went with their wrappers; the stock pen stays.
    EXPECT_EQ(GetObjectType(pen_handle), 0u);
    EXPECT_EQ(GetObjectType(bitmap_handle), 0u);
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
}

TEST(FrameworkGdi, AttachedHandlesAreLetGoNotDeleted) {
    HDC raw = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    {
        CDC dc;
        EXPECT_TRUE(dc.Attach(raw));
        // Refused because the wrapper already holds a context.
        EXPECT_FALSE(dc.Attach(raw));
        CBrush wrapper;
        wrapper.Attach(brush);
        // The brush is detached before the block ends, while the context stays attached; both must
        // survive, so the test deletes them itself.
        EXPECT_EQ(wrapper.Detach(), brush);
    }
    EXPECT_EQ(GetObjectType(raw), OBJ_MEMDC);
    EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
    DeleteDC(raw);
    DeleteObject(brush);
    EXPECT_EQ(handle_of(static_cast<CGdiObject*>(nullptr)), nullptr);
}

}  // namespace

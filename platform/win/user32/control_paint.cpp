// How the predefined controls draw themselves, in Windows' classic look.
#include "win/user32/control_paint.h"

#include <algorithm>
#include <cstdint>

#include "win/comctl32/common_controls.h"
#include "win/comctl32/list_view_paint.h"
#include "win/gdi32/gdi_dc.h"
#include "win/user32/controls.h"
#include "win/user32/icon.h"
#include "win/user32/paint_tools.h"
#include "win/user32/window_system.h"

namespace win::ui {

namespace {

// Right and bottom lie one past the last pixel, so the plain difference is the number of pixels.
int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

enum class Direction { up, down, left, right };

// A small solid triangle pointing one way, centred in `rect`.
void draw_arrow(HDC dc, const RECT& rect, Direction direction, COLORREF color) {
    const int cx = rect.left + width(rect) / 2;
    const int cy = rect.top + height(rect) / 2;
    // Each step fills one row, or one column for left and right. Up and left start at the tip and
    // grow through 1, 3, 5 and 7 pixels; down and right start at the 7 pixel base and shrink to
    // the tip.
    for (int i = 0; i < 4; ++i) {
        switch (direction) {
            case Direction::up:
                fill(dc, RECT{cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i}, color);
                break;
            case Direction::down:
                fill(dc, RECT{cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i}, color);
                break;
            case Direction::left:
                fill(dc, RECT{cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1}, color);
                break;
            case Direction::right:
                fill(dc, RECT{cx - 1 + i, cy - 3 + i, cx + i, cy + 4 - i}, color);
                break;
        }
    }
}

// The logical span of `rect` that lands on the context's drawable area, so that a dotted line
// walks only the dots that can show, however large its control was made.
RECT visible_part(HDC dc, const RECT& rect) {
    const auto context = gdi::find_dc(dc);
    // An empty span makes both loops of draw_focus end at once, so an unknown context gets no
    // dots.
    if (!context) return RECT{0, 0, 0, 0};
    // Mapping two points gives the origin and the direction of each axis. A horizontal step of -1
    // is a mirrored context, which is handled below; any other scale returns the rectangle uncut.
    const POINT d0 = context->to_device(0, 0);
    const POINT d1 = context->to_device(1, 1);
    const std::int64_t sx = std::int64_t{d1.x} - d0.x;
    const std::int64_t sy = std::int64_t{d1.y} - d0.y;
    if ((sx != 1 && sx != -1) || sy != 1) return rect;  // a context whose units are not pixels
    const RECT area = context->drawable_rect();
    // Undoes the mapping for the first and the last drawable column, hence the right edge less 1.
    // In a mirrored context these two swap, which min and max put right, and the + 1 restores the
    // open right edge. With origin 99, step -1 and an area from 0 to 100, they come out as 99 and
    // 0, so the span is 0 to 100.
    const std::int64_t ax = (std::int64_t{area.left} - d0.x) * sx;
    const std::int64_t bx = (std::int64_t{area.right} - 1 - d0.x) * sx;
    // The differences are taken in 64 bits because two 32-bit coordinates can lie further apart
    // than a LONG holds; they are clamped before they are narrowed.
    const auto held = [](std::int64_t v) { return static_cast<LONG>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
    return RECT{std::max(rect.left, held(std::min(ax, bx))), std::max(rect.top, held(std::int64_t{area.top} - d0.y)),
                std::min(rect.right, held(std::max(ax, bx) + 1)),
                std::min(rect.bottom, held(std::int64_t{area.bottom} - d0.y))};
}

// The first dot of a line of every other pixel from `start` that lies at `from` or after it.
LONG first_dot(LONG start, LONG from) {
    if (from <= start) return start;
    const std::int64_t offset = std::int64_t{from} - start;
    // Adding the lowest bit rounds the offset up to an even number, so the dots stay in step with
    // `start`: from 3 with the visible part at 8, the offset 5 becomes 6 and the first dot is at
    // 9.
    return static_cast<LONG>(start + offset + (offset & 1));
}

// A dotted rectangle one pixel wide: where the focus is.
void draw_focus(HDC dc, const RECT& rect) {
    // The visible part only bounds the loops. The dots are still counted from the rectangle's own
    // corner, so the pattern does not shift when part of the control is cut off.
    const RECT shown = visible_part(dc, rect);
    for (LONG x = first_dot(rect.left, shown.left); x < shown.right; x += 2) {
        fill(dc, RECT{x, rect.top, x + 1, rect.top + 1}, RGB(0, 0, 0));
        fill(dc, RECT{x, rect.bottom - 1, x + 1, rect.bottom}, RGB(0, 0, 0));
    }
    for (LONG y = first_dot(rect.top, shown.top); y < shown.bottom; y += 2) {
        fill(dc, RECT{rect.left, y, rect.left + 1, y + 1}, RGB(0, 0, 0));
        fill(dc, RECT{rect.right - 1, y, rect.right, y + 1}, RGB(0, 0, 0));
    }
}

// A null handle or one that GetObjectA does not know gives a size of 0 by 0.
SIZE bitmap_size(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

SIZE icon_size(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return SIZE{0, 0};
    SIZE size = bitmap_size(info.hbmColor ? info.hbmColor : info.hbmMask);
    // For example, a mask of 32 by 64 belongs to an icon of 32 by 32. With a colour bitmap the
    // size comes from that one and needs no halving.
    if (!info.hbmColor) size.cy /= 2;  // a monochrome icon's mask holds both halves
    // GetIconInfo creates new bitmaps that belong to the caller. Without these deletions every
    // measured icon would leak them, and icons are measured at each paint.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return size;
}

void draw_bitmap(HDC dc, HBITMAP bitmap, POINT at) {
    const SIZE size = bitmap_size(bitmap);
    const HDC source = CreateCompatibleDC(dc);
    // SelectObject returns null when the bitmap cannot be selected, and then nothing is drawn.
    // Otherwise the former bitmap goes back before the context is deleted, so that the caller's
    // bitmap is no longer held by it.
    const HGDIOBJ kept = SelectObject(source, bitmap);
    if (kept) {
        BitBlt(dc, at.x, at.y, size.cx, size.cy, source, 0, 0, SRCCOPY);
        SelectObject(source, kept);
    }
    DeleteDC(source);
}

// An icon or bitmap, at the corner or centred in `rect`.
void draw_image(HDC dc, HANDLE image, WPARAM type, const RECT& rect, bool centred) {
    if (!image) return;
    const SIZE size = type == IMAGE_ICON ? icon_size(static_cast<HICON>(image))
                                         : bitmap_size(static_cast<HBITMAP>(image));
    // An image larger than the rectangle gets a negative offset and so extends past it on both
    // sides.
    const POINT at = centred ? POINT{rect.left + (width(rect) - size.cx) / 2,
                                     rect.top + (height(rect) - size.cy) / 2}
                             : POINT{rect.left, rect.top};
    // A width and height of 0 without DI_DEFAULTSIZE make DrawIconEx use the icon's own size,
    // which matches the size used for centring.
    if (type == IMAGE_ICON)
        DrawIconEx(dc, at.x, at.y, static_cast<HICON>(image), 0, 0, 0, nullptr, DI_NORMAL);
    else
        draw_bitmap(dc, static_cast<HBITMAP>(image), at);
}

// Relies on control_colors having run for this context: the parent may have set the text colour
// there while answering. The grey of a disabled control takes precedence over that choice.
COLORREF text_color(HWND control, HDC dc) {
    return IsWindowEnabled(control) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
}

// Any non-zero check state draws the mark; BST_INDETERMINATE differs only in its grey ink.
void paint_check_mark(HDC dc, const RECT& box, bool radio, WPARAM check) {
    const COLORREF ink = check == BST_INDETERMINATE ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0);
    if (radio) {
        // A round box of 12 pixels with a dot of 4 when it is checked.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                // Coordinates are doubled because the centre of 12 pixels lies between pixels 5
                // and 6, which become -1 and 1. The squared distance is thus in half pixels: up to
                // 81, or 9 squared, is the white inside, up to 121, or 11 squared, is the rim, and
                // beyond that the background stays untouched.
                const int dx = 2 * x - 11, dy = 2 * y - 11;
                const int d = dx * dx + dy * dy;
                COLORREF color = d <= 81    ? RGB(255, 255, 255)
                                 : d <= 121 ? GetSysColor(COLOR_BTNSHADOW)
                                            : CLR_NONE;
                // 16 is 4 squared, a radius of 2 pixels, which gives the dot of 4 pixels without
                // its corners.
                if (check && d <= 16) color = ink;
                if (color != CLR_NONE)
                    fill(dc, RECT{box.left + x, box.top + y, box.left + x + 1, box.top + y + 1},
                         color);
            }
        return;
    }
    fill(dc, box, RGB(255, 255, 255));
    draw_edge(dc, box, Edge::sunken);
    if (!check) return;
    // A tick of three pixels' thickness: down to the lowest point, then up to the right.
    const int left = box.left + 3, bottom = box.top + 8;
    for (int i = 0; i < 7; ++i) {
        // With the box at the top edge 0, y runs through 6, 7, 7, 6, 5, 4, 3 over the seven
        // columns, and each column fills the rows from y - 2 to y.
        const int y = i < 2 ? bottom - 2 + i : bottom - (i - 1);
        fill(dc, RECT{left + i, y - 2, left + i + 1, y + 1}, ink);
    }
}

void paint_group_box(HWND box, HDC dc, const RECT& client) {
    const HBRUSH brush = control_colors(box, dc, WM_CTLCOLORSTATIC);
    const std::string caption = window_text(box);
    const SIZE size = text_size(box, dc, caption);
    // The frame starts half a caption's height down, so that its top line runs through the middle
    // of the caption. The inside is not filled here.
    draw_edge(dc, RECT{client.left, client.top + size.cy / 2, client.right, client.bottom},
              Edge::etched);
    if (caption.empty()) return;
    // Wipes the frame behind the caption, so it must follow draw_edge. The strip is 4 pixels wider
    // than the text, which starts 2 pixels in and so has a gap of 2 on either side.
    const RECT behind{client.left + 8, client.top, client.left + 12 + size.cx,
                      client.top + size.cy};
    FillRect(dc, &behind, brush);
    draw_window_text(box, dc, caption,
                     RECT{behind.left + 2, behind.top, behind.right, behind.bottom},
                     DT_LEFT | DT_TOP | DT_SINGLELINE, text_color(box, dc));
}

void paint_check_box(HWND button, HDC dc, const RECT& client, const ButtonLook& look, bool radio) {
    const HBRUSH brush = control_colors(button, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &client, brush);
    // Centres the box of 13 pixels in the height: in a control 17 pixels high it starts 2 pixels
    // down.
    const int top = client.top + (height(client) - 13) / 2;
    paint_check_mark(dc, RECT{client.left, top, client.left + (radio ? 12 : 13), top + 13}, radio,
                     look.check);
    const UINT format =
        (style_of(button) & BS_MULTILINE) ? DT_WORDBREAK | DT_VCENTER : DT_SINGLELINE | DT_VCENTER;
    // The text starts 17 pixels in, which leaves 4 pixels after a box of 13.
    const RECT text{client.left + 17, client.top, client.right, client.bottom};
    draw_window_text(button, dc, window_text(button), text, DT_LEFT | format,
                     text_color(button, dc));
    // The focus goes around the text area, not the box, and is drawn last so that its dots lie
    // over the background and the text.
    if (look.focused) draw_focus(dc, RECT{text.left - 1, text.top, text.right, text.bottom});
}

void paint_push_button(HWND button, HDC dc, const RECT& client, const ButtonLook& look) {
    // The parent is asked, but its brush is not used: the face has the system's button colour
    // whatever the answer.
    control_colors(button, dc, WM_CTLCOLORBTN);
    fill(dc, client, GetSysColor(COLOR_BTNFACE));
    RECT face = client;
    // The button types are numbers within the mask, not separate flags, so the masked value is
    // compared as a whole.
    if ((style_of(button) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        draw_edge(dc, face, Edge::thin_raised);
        fill(dc, RECT{face.left, face.top, face.right, face.top + 1}, RGB(0, 0, 0));
        fill(dc, RECT{face.left, face.bottom - 1, face.right, face.bottom}, RGB(0, 0, 0));
        fill(dc, RECT{face.left, face.top, face.left + 1, face.bottom}, RGB(0, 0, 0));
        fill(dc, RECT{face.right - 1, face.top, face.right, face.bottom}, RGB(0, 0, 0));
        // All that follows is placed within the smaller face; otherwise the button's edge would
        // cover the black frame just drawn.
        face = inside(face, 1);
    }
    if (look.pushed) {
        draw_edge(dc, face, Edge::thin_sunken);
    } else {
        draw_edge(dc, face, Edge::raised);
    }
    const RECT inner = inside(face, 2);
    // An image takes the place of the caption, which is then not drawn at all. It also keeps its
    // position while the button is pushed; only text moves.
    if (look.image) {
        draw_image(dc, look.image, look.image_type, inner, true);
    } else {
        // Moving the text one pixel right and down makes the button look pressed in.
        const RECT text =
            look.pushed ? RECT{inner.left + 1, inner.top + 1, inner.right + 1, inner.bottom + 1}
                        : inner;
        draw_window_text(
            button, dc, window_text(button), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
            IsWindowEnabled(button) ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
    }
    // Comes after the image or text, which would otherwise cover the dots.
    if (look.focused) draw_focus(dc, inside(inner, 1));
}

}  // namespace

void paint_control(HWND window, UINT message, WPARAM wparam,
                   const std::function<void(HDC dc, const RECT& client)>& paint) {
    RECT client;
    GetClientRect(window, &client);
    // The caller supplies the context here, so BeginPaint must not be used: it would mark the
    // window as painted although the drawing went elsewhere. Without a context nothing is drawn.
    if (message == WM_PRINTCLIENT) {
        if (wparam) paint(reinterpret_cast<HDC>(wparam), client);
        return;
    }
    // BeginPaint also clears the update region; without it the system would keep sending WM_PAINT.
    // EndPaint closes the cycle even when there was no context to draw with.
    PAINTSTRUCT cycle;
    const HDC dc = BeginPaint(window, &cycle);
    if (dc) paint(dc, client);
    EndPaint(window, &cycle);
}

// Besides returning a brush, the parent's handler may set the text colour and background mode of
// `dc`. Painters therefore call this before they read GetTextColor or draw text. The brush is not
// the painter's to delete.
HBRUSH control_colors(HWND control, HDC dc, UINT message) {
    const HWND parent = GetParent(control);
    auto brush = reinterpret_cast<HBRUSH>(parent ? SendMessageA(parent, message,
                                                                reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(control))
                                                 : 0);
    // A parent that chooses nothing leaves the system's colours.
    if (!brush)
        brush = reinterpret_cast<HBRUSH>(DefWindowProcA(
            control, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    return brush;
}

void draw_owner_item(HWND control, HDC dc, const RECT& client, UINT kind, UINT state) {
    const UINT id = static_cast<UINT>(GetDlgCtrlID(control));
    // A button or static has no items, so the item number and item data are 0. The structure can
    // live on the stack because SendMessageA returns only after the parent has finished drawing.
    DRAWITEMSTRUCT item{kind, id, 0, ODA_DRAWENTIRE, state, control, dc, client, 0};
    SendMessageA(GetParent(control), WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&item));
}

void paint_button(HWND button, HDC dc, const RECT& client, const ButtonLook& look) {
    // Types without a case of their own are drawn as push buttons, BS_DEFPUSHBUTTON among them.
    switch (style_of(button) & BS_TYPEMASK) {
        case BS_OWNERDRAW:
            // The parent gets the look as state flags that can combine: a pushed button with the
            // focus arrives as ODS_SELECTED and ODS_FOCUS together.
            draw_owner_item(button, dc, client, ODT_BUTTON,
                            (look.pushed ? ODS_SELECTED : 0) | (look.focused ? ODS_FOCUS : 0) |
                                (IsWindowEnabled(button) ? 0 : ODS_DISABLED));
            return;
        case BS_GROUPBOX:
            paint_group_box(button, dc, client);
            return;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            paint_check_box(button, dc, client, look, false);
            return;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            paint_check_box(button, dc, client, look, true);
            return;
        default:
            paint_push_button(button, dc, client, look);
            return;
    }
}

void paint_static(HWND control, HDC dc, const RECT& client, HANDLE image, WPARAM image_type) {
    const DWORD style = style_of(control);
    const DWORD kind = style & SS_TYPEMASK;
    // Tested before control_colors, so an owner-drawn static sends its parent WM_DRAWITEM but no
    // WM_CTLCOLORSTATIC.
    if (kind == SS_OWNERDRAW) {
        draw_owner_item(control, dc, client, ODT_STATIC,
                        IsWindowEnabled(control) ? 0 : ODS_DISABLED);
        return;
    }
    // The parent is asked even for the filled rectangles below, which then use system colours
    // instead of its brush.
    const HBRUSH brush = control_colors(control, dc, WM_CTLCOLORSTATIC);
    switch (kind) {
        case SS_BLACKRECT:
            fill(dc, client, GetSysColor(COLOR_WINDOWFRAME));
            return;
        case SS_GRAYRECT:
            fill(dc, client, GetSysColor(COLOR_BTNSHADOW));
            return;
        case SS_WHITERECT:
            fill(dc, client, GetSysColor(COLOR_WINDOW));
            return;
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME: {
            const int color = kind == SS_BLACKFRAME  ? COLOR_WINDOWFRAME
                              : kind == SS_GRAYFRAME ? COLOR_BTNSHADOW
                                                     : COLOR_WINDOW;
            FillRect(dc, &client, brush);
            draw_edge(dc, client, Edge::thin_raised);
            fill(dc, RECT{client.left, client.top, client.right, client.top + 1},
                 GetSysColor(color));
            return;
        }
        case SS_ETCHEDHORZ:
            // The line takes the top two rows however high the control is; the rest of the client
            // area is left as it was.
            draw_edge(dc, RECT{client.left, client.top, client.right, client.top + 2},
                      Edge::thin_sunken);
            return;
        case SS_ETCHEDVERT:
            draw_edge(dc, RECT{client.left, client.top, client.left + 2, client.bottom},
                      Edge::thin_sunken);
            return;
        case SS_ETCHEDFRAME:
            draw_edge(dc, client, Edge::etched);
            return;
        default:
            break;
    }
    // Only the image and text kinds get this far, and both need a background in the parent's
    // brush.
    FillRect(dc, &client, brush);
    if (kind == SS_ICON || kind == SS_BITMAP) {
        draw_image(dc, image, image_type, client, (style & SS_CENTERIMAGE) != 0);
        return;
    }
    // SS_SIMPLE is kept to one line, SS_LEFTNOWORDWRAP breaks only where the text itself does, and
    // the other text kinds wrap at words.
    UINT format = kind == SS_CENTER ? DT_CENTER : kind == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    if (kind == SS_SIMPLE)
        format |= DT_SINGLELINE;
    else if (kind != SS_LEFTNOWORDWRAP)
        format |= DT_WORDBREAK;
    // DT_VCENTER works only together with DT_SINGLELINE, so centring vertically has to give up the
    // word breaks chosen above.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_VCENTER | DT_SINGLELINE;
    // Without this flag an ampersand is not shown but underlines the character after it.
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
    draw_window_text(control, dc, window_text(control), client, format, text_color(control, dc));
}

// Serves both the combo box, with `drop_button` true, and the edit, with it false. The ES_ style
// bits may be read only in the second case, because the same bits have other meanings among the
// CBS_ styles: ES_READONLY has the value of CBS_DISABLENOSCROLL.
void paint_text_field(HWND control, HDC dc, const RECT& client, const std::string& text,
                      bool drop_button) {
    const DWORD style = style_of(control);
    const bool enabled = IsWindowEnabled(control);
    const bool read_only = !drop_button && (style & ES_READONLY);
    // A disabled or read-only edit asks with WM_CTLCOLORSTATIC, as in Windows, so a parent that
    // colours only WM_CTLCOLOREDIT does not affect it.
    HBRUSH brush =
        control_colors(control, dc, enabled && !read_only ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    RECT field = client;
    if (drop_button) {
        // A combo box draws its own sunken edge and the button that drops its list.
        draw_edge(dc, field, Edge::sunken);
        field = inside(field, 2);
        // In a client 100 pixels wide, the edge leaves 2 to 98, the button takes 82 to 98, and the
        // text field ends at 82.
        const RECT button{field.right - 16, field.top, field.right, field.bottom};
        fill(dc, button, GetSysColor(COLOR_BTNFACE));
        draw_edge(dc, button, Edge::raised);
        draw_arrow(dc, button, Direction::down,
                   GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        field.right = button.left;
        if (!enabled) brush = GetSysColorBrush(COLOR_BTNFACE);
    }
    FillRect(dc, &field, brush);
    COLORREF color = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    RECT text_place{field.left + 2, field.top, field.right - 2, field.bottom};
    // Only CBS_DROPDOWNLIST is highlighted as a whole, as it has no text to edit. The colour set
    // here replaces the parent's choice.
    if (drop_button && GetFocus() == control && (style & 0x3) == CBS_DROPDOWNLIST) {
        // The chosen entry of a focused drop-down list shows selected.
        fill(dc, inside(field, 1), GetSysColor(COLOR_HIGHLIGHT));
        draw_focus(dc, inside(field, 1));
        color = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    UINT format = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    if (!drop_button)
        format |= (style & ES_CENTER) ? DT_CENTER : (style & ES_RIGHT) ? DT_RIGHT : DT_LEFT;
    // The password is masked only in what is drawn, with one asterisk for each byte; the stored
    // text stays as it is.
    const std::string shown =
        !drop_button && (style & ES_PASSWORD) ? std::string(text.size(), '*') : text;
    draw_window_text(control, dc, shown, text_place, format, color);
}

void paint_up_down(HWND control, HDC dc, const RECT& client, bool horizontal) {
    const COLORREF ink = GetSysColor(IsWindowEnabled(control) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    RECT first = client, second = client;
    // With an odd size the second half gets the extra pixel: 17 is split into 8 and 9.
    if (horizontal)
        first.right = second.left = client.left + width(client) / 2;
    else
        first.bottom = second.top = client.top + height(client) / 2;
    for (const RECT& half : {first, second}) {
        fill(dc, half, GetSysColor(COLOR_BTNFACE));
        draw_edge(dc, half, Edge::raised);
    }
    draw_arrow(dc, first, horizontal ? Direction::left : Direction::up, ink);
    draw_arrow(dc, second, horizontal ? Direction::right : Direction::down, ink);
}

void paint_progress(HWND control, HDC dc, const RECT& client, int low, int high, int position) {
    fill(dc, client, GetSysColor(COLOR_BTNFACE));
    draw_edge(dc, client, Edge::thin_sunken);
    const RECT bar = inside(client, 2);
    // An empty or reversed range shows an empty bar; going on would divide by zero or by a
    // negative number.
    if (high <= low || width(bar) <= 0) return;
    // The product is formed in 64 bits, as width times position can exceed an int. For a bar of
    // 200 pixels, a range of 0 to 50 and position 20, 80 pixels are done. A position outside the
    // range counts as the nearest end.
    const long long done =
        static_cast<long long>(width(bar)) * (std::clamp(position, low, high) - low) / (high - low);
    const COLORREF color = GetSysColor(COLOR_HIGHLIGHT);
    if (style_of(control) & PBS_SMOOTH) {
        fill(dc, RECT{bar.left, bar.top, bar.left + static_cast<int>(done), bar.bottom}, color);
        return;
    }
    // Blocks as wide as two thirds of the bar's height, two pixels apart.
    const int block = std::max(2, height(bar) * 2 / 3);
    // A bar 12 pixels high gets blocks of 8, one every 10 pixels. The last one is cut where the
    // progress ends: with 75 pixels done it runs from 70 to 75.
    for (int x = bar.left; x < bar.left + done; x += block + 2)
        fill(dc,
             RECT{x, bar.top, std::min<int>(x + block, bar.left + static_cast<int>(done)),
                  bar.bottom},
             color);
}

void paint_list_view(HWND list, HDC dc, const RECT& client, const ListViewContents& contents) {
    // CLR_NONE means that no background was chosen, so the system's window colour takes its place.
    const COLORREF background =
        contents.background == CLR_NONE ? GetSysColor(COLOR_WINDOW) : contents.background;
    fill(dc, client, background);
    const bool header = !(style_of(list) & LVS_NOCOLUMNHEADER);
    // Without a header its height is 0, which moves the rows up to the top, since every row
    // position is built on this value.
    const int header_height = header ? 17 : 0;
    int image_width = 0, image_height = 0;
    if (contents.small_images)
        ImageList_GetIconSize(contents.small_images, &image_width, &image_height);
    // Images of 16 pixels give rows of 17. The extra pixel keeps the bottom line of the row free
    // for the grid.
    const int row_height = std::max(15, image_height + 1);
    const COLORREF ink = GetSysColor(IsWindowEnabled(list) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    const bool grid = (contents.extended_style & LVS_EX_GRIDLINES) != 0;
    int x = client.left;
    // Draws column by column: `x` is the left edge of the current column and grows by each width.
    // A row's top depends only on its number, so its cells line up across the columns.
    for (std::size_t column = 0; column < contents.columns.size(); ++column) {
        const auto& c = contents.columns[column];
        const RECT cell{x, client.top, x + c.width, client.top + header_height};
        const UINT align = c.format == LVCFMT_RIGHT    ? DT_RIGHT
                           : c.format == LVCFMT_CENTER ? DT_CENTER
                                                       : DT_LEFT;
        if (header) {
            fill(dc, cell, GetSysColor(COLOR_BTNFACE));
            draw_edge(dc, cell, Edge::thin_raised);
            draw_window_text(list, dc, c.text,
                             RECT{cell.left + 4, cell.top, cell.right - 4, cell.bottom},
                             align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX,
                             GetSysColor(COLOR_BTNTEXT));
        }
        for (std::size_t row = 0; row < contents.items.size(); ++row) {
            const auto& item = contents.items[row];
            // With a header and rows of 17 pixels, row 2 starts 17 + 34 = 51 pixels below the top.
            const int top = client.top + header_height + static_cast<int>(row) * row_height;
            RECT text{x + 4, top, x + c.width - 4, top + row_height};
            // Images belong to the first column only, and a negative image number means that the
            // item has none.
            if (column == 0 && contents.small_images && item.image >= 0) {
                ImageList_Draw(contents.small_images, item.image, dc, x + 2,
                               top + (row_height - image_height) / 2, ILD_NORMAL);
                // The image starts 2 pixels into the cell, so this leaves 4 pixels between it and
                // the text. Items without an image keep the narrower margin.
                text.left = x + image_width + 6;
            }
            draw_window_text(list, dc, item.text(column), text,
                             align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX,
                             ink);
            if (grid)
                fill(dc, RECT{x, top + row_height - 1, x + c.width, top + row_height},
                     GetSysColor(COLOR_BTNFACE));
        }
        // The vertical line is drawn once for each column, from below the header to the last row,
        // so an empty list shows none.
        if (grid) {
            const int bottom =
                client.top + header_height + static_cast<int>(contents.items.size()) * row_height;
            fill(dc, RECT{x + c.width - 1, client.top + header_height, x + c.width, bottom},
                 GetSysColor(COLOR_BTNFACE));
        }
        x += c.width;
    }
}

}  // namespace win::ui

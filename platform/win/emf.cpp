// Enhanced metafiles: validation of the bytes, the header, and playback of the records that
// printed pages are made of (lines, rectangles, text, pictures, objects and colours).
#include "win/emf.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "win/error.h"
#include "win/gdi_dc.h"
#include "win/gdi_image.h"
#include "win/gdi_raster.h"
#include "win/text.h"

namespace {

using namespace win::gdi;

// The smallest header a metafile may have: the fields up to szlMillimeters.
constexpr std::size_t min_header_size = offsetof(ENHMETAHEADER, cbPixelFormat);
// A record starts with its type (4 bytes at offset 0) and its total size (4 bytes at offset 4).
// The size counts these 8 bytes too, so a smaller one is malformed.
constexpr std::size_t record_header = 8;

// Pairs the raw records with a separate copy of their header. The header copy is fixed in size and
// zero-filled past the size the metafile declares, so its fields can be read without asking how
// long the original header was.
class Metafile final : public Object {
public:
    DWORD type() const override { return OBJ_ENHMETAFILE; }
    std::vector<BYTE> bytes;
    ENHMETAHEADER header{};
};

// One record, every read bounded by its size.
class Record {
public:
    Record(const BYTE* data, std::size_t size) : data_(data), size_(size) {}
    DWORD type() const { return value<DWORD>(0); }
    std::size_t size() const { return size_; }

    // Copies with memcpy because the bytes need not be aligned for T. On failure the output is
    // left untouched, so callers keep their previous or default value.
    template <class T>
    bool read(std::size_t offset, T& out) const {
        // The offset is compared first so that the subtraction cannot wrap; adding offset and size
        // instead could overflow and let a bad offset through.
        if (offset > size_ || sizeof(T) > size_ - offset) return false;
        std::memcpy(&out, data_ + offset, sizeof(T));
        return true;
    }
    // Gives a zero value when the field lies outside the record. Use read where a missing field
    // has to be told apart from a zero one.
    template <class T>
    T value(std::size_t offset) const {
        T v{};
        read(offset, v);
        return v;
    }
    // A block within the record, or null when it does not lie within it.
    const BYTE* span(std::size_t offset, std::size_t length) const {
        if (offset > size_ || length > size_ - offset) return nullptr;
        return data_ + offset;
    }

private:
    const BYTE* data_;
    std::size_t size_;
};

// Walks the records of validated bytes; false when a record does not lie within them.
template <class F>
bool for_each_record(const std::vector<BYTE>& bytes, std::size_t end, F&& visit) {
    std::size_t pos = 0;
    while (pos < end) {
        // Fewer than 8 bytes left cannot hold a type and a size, so the size at pos + 4 must not
        // be read yet.
        if (end - pos < record_header) return false;
        DWORD size = 0;
        std::memcpy(&size, bytes.data() + pos + 4, 4);
        // The lower bound also guarantees progress: a size of 0 would keep the loop at the same
        // position for ever. Sizes are multiples of 4, so with 20 bytes left, 12 is accepted while
        // 10 and 24 are refused.
        if (size < record_header || size % 4 != 0 || size > end - pos) return false;
        const Record record(bytes.data() + pos, size);
        // A visitor that returns false ends the walk early, which counts as success; false from
        // this function means malformed bytes.
        if (!visit(record)) return true;
        pos += size;
    }
    return true;
}

// The mapping from logical to page units as the records set it. It is kept here and not given to
// the target context, because points are fully mapped before they reach the drawing calls.
struct PageState {
    int map_mode = MM_TEXT;
    POINTL window_org{0, 0};
    SIZEL window_ext{1, 1};
    POINTL viewport_org{0, 0};
    SIZEL viewport_ext{1, 1};
};

// Plays records into a context: the metafile's logical units go through its own page mapping
// to the reference device's pixels, and from there onto the target rectangle.
class Player {
public:
    // Finds the picture's frame in reference device pixels and the scale from there to the target.
    // The frame is in hundredths of a millimetre, hence the factor 100 on the device size. With a
    // device of 2100 pixels over 210 mm and a frame 21000 wide, the width is 21000 * 2100 / 21000
    // = 2100 pixels; a target 1050 wide then gives a scale of 0.5.
    Player(HDC dc, const ENHMETAHEADER& header, const RECT& target)
        : dc_(dc), objects_(header.nHandles, nullptr) {
        // Extents and products of 32-bit values are taken in doubles, so none can overflow.
        const double mm_x = header.szlMillimeters.cx > 0 ? header.szlMillimeters.cx * 100.0 : 0;
        const double mm_y = header.szlMillimeters.cy > 0 ? header.szlMillimeters.cy * 100.0 : 0;
        double left = header.rclBounds.left, top = header.rclBounds.top;
        double width = extent(header.rclBounds.left, header.rclBounds.right);
        double height = extent(header.rclBounds.top, header.rclBounds.bottom);
        const double frame_width = extent(header.rclFrame.left, header.rclFrame.right);
        const double frame_height = extent(header.rclFrame.top, header.rclFrame.bottom);
        // Without a usable frame or device size the bounds, already in device pixels, stay in
        // force as the source rectangle.
        if (mm_x > 0 && mm_y > 0 && frame_width > 0 && frame_height > 0) {
            const double device_x = header.szlDevice.cx;
            const double device_y = header.szlDevice.cy;
            left = header.rclFrame.left * device_x / mm_x;
            top = header.rclFrame.top * device_y / mm_y;
            width = frame_width * device_x / mm_x;
            height = frame_height * device_y / mm_y;
        }
        frame_left_ = left;
        frame_top_ = top;
        // An empty source keeps scale 1, which avoids a division by zero. A target whose right is
        // less than its left gives a negative scale and so mirrors the picture.
        scale_x_ = width > 0 ? extent(target.left, target.right) / width : 1.0;
        scale_y_ = height > 0 ? extent(target.top, target.bottom) / height : 1.0;
        target_left_ = target.left;
        target_top_ = target.top;
    }

    // Deletes what the records created and did not delete themselves. The context must have been
    // restored before this runs, since an object still selected into it cannot be deleted.
    ~Player() {
        for (HGDIOBJ object : objects_)
            if (object) DeleteObject(object);
    }
    // A copy would hold the same handles and delete them a second time.
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // False when the record could not be played.
    bool play(const Record& r);

private:
    // Logical to page units. MM_TEXT uses the origins alone; other modes also scale by the
    // extents. With window origin 100 and extent 1000, viewport origin 10 and extent 500, x = 300
    // becomes (300 - 100) * 500 / 1000 + 10 = 110.
    double page_x(double x) const {
        if (page_.map_mode == MM_TEXT) return x - page_.window_org.x + page_.viewport_org.x;
        return (x - page_.window_org.x) * page_.viewport_ext.cx / nonzero(page_.window_ext.cx) + page_.viewport_org.x;
    }
    double page_y(double y) const {
        if (page_.map_mode == MM_TEXT) return y - page_.window_org.y + page_.viewport_org.y;
        return (y - page_.window_org.y) * page_.viewport_ext.cy / nonzero(page_.window_ext.cy) + page_.viewport_org.y;
    }
    // Stands in 1 for a zero window extent, so a record that sets one cannot cause a division by
    // zero. Returning a double also keeps the divisions from being integer ones.
    static double nonzero(LONG v) { return v ? v : 1; }
    static double extent(LONG from, LONG to) { return static_cast<double>(to) - from; }
    // The scale for lengths drops the sign, because an axis flipped by a negative extent must not
    // make pen widths or font heights change sign.
    double page_scale_x() const {
        return page_.map_mode == MM_TEXT ? 1.0 : std::fabs(page_.viewport_ext.cx / nonzero(page_.window_ext.cx));
    }
    double page_scale_y() const {
        return page_.map_mode == MM_TEXT ? 1.0 : std::fabs(page_.viewport_ext.cy / nonzero(page_.window_ext.cy));
    }
    // The full path of a point: logical to page, then relative to the frame, scaled and moved to
    // the target. A page x of 110 with frame left 0, scale 0.5 and target left 50 lands on 50 +
    // 110 * 0.5 = 105.
    POINT map(double x, double y) const {
        return POINT{to_coord(target_left_ + (page_x(x) - frame_left_) * scale_x_),
                     to_coord(target_top_ + (page_y(y) - frame_top_) * scale_y_)};
    }
    // Lengths are scaled but not shifted, since origins matter to positions and not to distances.
    int length_x(double v) const { return to_coord(v * page_scale_x() * scale_x_); }
    int length_y(double v) const { return to_coord(v * page_scale_y() * scale_y_); }
    // A mapped value, rounded and held within the range drawing works in.
    static LONG to_coord(double v) {
        constexpr double limit = 1 << 30;
        // Written as a negated comparison because comparisons with NaN are false; NaN thus ends
        // here and does not reach lround, whose result for it is unspecified.
        if (!(v > -limit)) return clamp_coord(-(std::int64_t{1} << 30));  // also NaN
        if (v > limit) return clamp_coord(std::int64_t{1} << 30);
        return static_cast<LONG>(std::lround(v));
    }

    // Takes over the object whatever happens: it is either kept in the table or deleted here, so
    // callers need not clean up. A null object, from a failed creation, reports failure.
    bool store(DWORD index, HGDIOBJ object) {
        if (!object) return false;
        if (index == 0 || index >= objects_.size()) {  // 0 is the metafile itself
            DeleteObject(object);
            return false;
        }
        // A record may reuse an index without deleting it first; the old object is released so
        // that it does not leak.
        if (objects_[index]) release(objects_[index]);
        objects_[index] = object;
        return true;
    }
    // Deletes one of the metafile's objects; one still selected gives way to the stock object of
    // its kind first, since a selected object cannot be deleted.
    void release(HGDIOBJ object);
    bool select(DWORD index);
    bool remove(DWORD index);
    bool lines(const Record& r, bool to, bool small_points);
    bool text(const Record& r, bool wide);
    bool picture(const Record& r);
    bool font(const Record& r);

    HDC dc_;
    std::vector<HGDIOBJ> objects_;
    PageState page_;
    // Mirrors the levels the records save on the context, because the page mapping is not part of
    // what SaveDC keeps.
    std::vector<PageState> saved_pages_;
    double frame_left_ = 0, frame_top_ = 0, scale_x_ = 1, scale_y_ = 1;
    double target_left_ = 0, target_top_ = 0;
};

bool Player::select(DWORD index) {
    constexpr DWORD stock_flag = 0x80000000;
    // The high bit marks a stock object and the remaining bits are its number: 0x80000007 selects
    // stock object 7, BLACK_PEN. Without the bit the value is an index into the table, where slot
    // 0 stays null and so fails.
    HGDIOBJ object = (index & stock_flag) ? GetStockObject(static_cast<int>(index & ~stock_flag))
                     : index < objects_.size() ? objects_[index] : nullptr;
    return object && SelectObject(dc_, object) != nullptr;
}

bool Player::remove(DWORD index) {
    if (index == 0 || index >= objects_.size() || !objects_[index]) return false;
    release(objects_[index]);
    // Clearing the slot keeps the destructor from deleting the handle again and frees the index
    // for a later record.
    objects_[index] = nullptr;
    return true;
}

void Player::release(HGDIOBJ object) {
    const DWORD kind = GetObjectType(object);
    if (GetCurrentObject(dc_, kind) == object) {
        // The table receives just pens, brushes and fonts, so a kind that is neither pen nor brush
        // is a font.
        const int stock = kind == OBJ_PEN ? BLACK_PEN : kind == OBJ_BRUSH ? WHITE_BRUSH : SYSTEM_FONT;
        SelectObject(dc_, GetStockObject(stock));
    }
    DeleteObject(object);
}

bool Player::lines(const Record& r, bool to, bool small_points) {
    // Bounds (16 bytes), a count, then the points.
    DWORD count = 0;
    if (!r.read(24, count)) return false;
    const std::size_t point_size = small_points ? 4 : 8;
    // Reading the count at 24 proved that the record has at least 28 bytes, so the subtraction
    // cannot wrap. Dividing avoids overflow in count * point_size: a 44-byte record has room for
    // 16 / 4 = 4 small points or 16 / 8 = 2 large ones. The check also bounds the reserve below.
    if (count > (r.size() - 28) / point_size) return false;
    std::vector<POINT> points;
    points.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        const std::size_t at = 28 + i * point_size;
        if (small_points) {
            points.push_back(map(r.value<SHORT>(at), r.value<SHORT>(at + 2)));
        } else {
            points.push_back(map(r.value<LONG>(at), r.value<LONG>(at + 4)));
        }
    }
    // PolylineTo starts from the context's current position, so even one point draws a line.
    // Polyline needs two points, and a shorter one counts as played with nothing drawn.
    if (to) return PolylineTo(dc_, points.data(), count) != FALSE;
    return count < 2 || Polyline(dc_, points.data(), static_cast<int>(count)) != FALSE;
}

bool Player::text(const Record& r, bool wide) {
    // Bounds, graphics mode and scales (28 bytes), then the text description at 36.
    LONG x = 0, y = 0;
    DWORD chars = 0, string_offset = 0, options = 0, dx_offset = 0;
    RECTL box{};
    if (!r.read(36, x) || !r.read(40, y) || !r.read(44, chars) || !r.read(48, string_offset) ||
        !r.read(52, options) || !r.read(56, box) || !r.read(72, dx_offset))
        return false;
    std::string s;
    if (wide) {
        // The string offset counts from the start of the record. Widening the count before
        // doubling it keeps the product from wrapping in 32 bits.
        const BYTE* p = r.span(string_offset, std::size_t{chars} * 2);
        if (!p) return false;
        std::u16string w(chars, u'\0');
        std::memcpy(w.data(), p, std::size_t{chars} * 2);
        // The first call measures and the second converts. An empty or unconvertible string leaves
        // s empty.
        const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(chars), nullptr, 0, nullptr, nullptr);
        s.resize(static_cast<std::size_t>(n > 0 ? n : 0));
        if (n > 0) WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(chars), s.data(), n, nullptr, nullptr);
    } else {
        const BYTE* p = r.span(string_offset, chars);
        if (!p) return false;
        s.assign(reinterpret_cast<const char*>(p), chars);
    }
    std::vector<INT> advances;
    // The advances are one for each character in the record, while the drawing call expects one
    // for each byte of s. If the code page turned some character into several bytes, the counts
    // differ and the text falls back to the font's own spacing.
    if (dx_offset && s.size() == chars) {
        const BYTE* p = r.span(dx_offset, std::size_t{chars} * 4);
        if (p) {
            advances.resize(chars);
            for (DWORD i = 0; i < chars; ++i) {
                INT v = 0;
                std::memcpy(&v, p + 4 * i, 4);
                advances[i] = length_x(v);
            }
        }
    }
    const POINT at = map(x, y);
    const POINT top_left = map(box.left, box.top);
    const POINT bottom_right = map(box.right, box.bottom);
    const RECT rect{top_left.x, top_left.y, bottom_right.x, bottom_right.y};
    // Other option bits are dropped. The rectangle matters just for filling and clipping, so it is
    // passed only when one of these flags is set.
    const UINT used = options & (ETO_OPAQUE | ETO_CLIPPED);
    return ExtTextOutA(dc_, at.x, at.y, used, used ? &rect : nullptr, s.data(),
                       static_cast<UINT>(s.size()), advances.empty() ? nullptr : advances.data()) != FALSE;
}

bool Player::picture(const Record& r) {
    LONG x = 0, y = 0, sx = 0, sy = 0, sw = 0, sh = 0, w = 0, h = 0;
    DWORD bmi_offset = 0, bmi_size = 0, bits_offset = 0, bits_size = 0, usage = 0, rop = 0;
    if (!r.read(24, x) || !r.read(28, y) || !r.read(32, sx) || !r.read(36, sy) || !r.read(40, sw) ||
        !r.read(44, sh) || !r.read(48, bmi_offset) || !r.read(52, bmi_size) || !r.read(56, bits_offset) ||
        !r.read(60, bits_size) || !r.read(64, usage) || !r.read(68, rop) || !r.read(72, w) || !r.read(76, h))
        return false;
    auto dc = find_dc(dc_);
    if (!dc) return false;
    const POINT from = map(x, y);
    // Both corners are mapped, not one corner and a length, so pictures that touch in logical
    // units round to the same edge and leave no gap. The sums are taken in doubles, where they
    // cannot overflow.
    const POINT to = map(static_cast<double>(x) + w, static_cast<double>(y) + h);
    const BlitRect dest{from.x, from.y, std::int64_t{to.x} - from.x, std::int64_t{to.y} - from.y};
    // An operation that ignores the source, such as a plain fill, needs no bitmap, so it is done
    // before the bitmap fields are checked.
    if (!rop_uses_source(rop)) return blit(*dc, dest, nullptr, BlitRect{}, rop);
    const BYTE* info = r.span(bmi_offset, bmi_size);
    const BYTE* bits = r.span(bits_offset, bits_size);
    if (!info || !bits || usage != DIB_RGB_COLORS || bmi_size < sizeof(BITMAPINFOHEADER)) return false;
    std::vector<BYTE> header(info, info + bmi_size);  // aligned copy
    const auto* bmi = reinterpret_cast<const BITMAPINFO*>(header.data());
    auto surface = decode_dib(bmi, header.size(), bits, bits_size);
    if (!surface) return false;
    // A positive height means a bottom-up bitmap, whose source y counts from the bottom row, while
    // the blit takes a top row. For height 100, sy 10 and sh 30 the top is 100 - 10 - 30 = 60.
    // Top-down bitmaps use sy as it is.
    const std::int64_t top = bmi->bmiHeader.biHeight > 0 ? std::int64_t{surface->height()} - sy - sh : sy;
    const BlitSource source{nullptr, surface.get()};
    return blit(*dc, dest, &source, BlitRect{sx, top, sw, sh}, rop);
}

bool Player::font(const Record& r) {
    // The object index, then a wide LOGFONT: five LONGs, eight BYTEs, 32 WCHARs of face name.
    DWORD index = 0;
    LONG longs[5] = {};
    BYTE bytes[8] = {};
    if (!r.read(8, index) || !r.read(12, longs) || !r.read(32, bytes)) return false;
    const BYTE* face = r.span(40, 64);
    if (!face) return false;
    LOGFONTA f{};
    f.lfHeight = length_y(longs[0]);
    // Height 0 asks for a default size, so a small height that rounds to 0 is held at one unit.
    // The sign is kept because negative means character height and positive means cell height: -3
    // at scale 0.1 becomes -1.
    if (longs[0] && f.lfHeight == 0) f.lfHeight = longs[0] < 0 ? -1 : 1;
    f.lfWidth = length_x(longs[1]);
    f.lfEscapement = longs[2];
    f.lfOrientation = longs[3];
    f.lfWeight = longs[4];
    // The eight single-byte fields from lfItalic to lfPitchAndFamily are adjacent and in the same
    // order in both forms of LOGFONT, so one copy fills them.
    std::memcpy(&f.lfItalic, bytes, sizeof bytes);
    // Stops one short of the array, whose last element stays the zero terminator. Characters
    // outside ASCII become a question mark.
    for (int i = 0; i < LF_FACESIZE - 1; ++i) {
        const unsigned c = face[2 * i] | (face[2 * i + 1] << 8);
        if (!c) break;
        f.lfFaceName[i] = c < 0x80 ? static_cast<char>(c) : '?';
    }
    return store(index, CreateFontIndirectA(&f));
}

bool Player::play(const Record& r) {
    switch (r.type()) {
    case EMR_HEADER:
    case EMR_EOF: return true;
    case EMR_SETMAPMODE: {
        DWORD mode = 0;
        if (!r.read(8, mode)) return false;
        page_.map_mode = static_cast<int>(mode);
        return true;
    }
    // A failed read leaves the previous extent or origin in force.
    case EMR_SETWINDOWEXTEX: return r.read(8, page_.window_ext);
    case EMR_SETWINDOWORGEX: return r.read(8, page_.window_org);
    case EMR_SETVIEWPORTEXTEX: return r.read(8, page_.viewport_ext);
    case EMR_SETVIEWPORTORGEX: return r.read(8, page_.viewport_org);
    case EMR_SETBKMODE: {
        DWORD mode = 0;
        return r.read(8, mode) && SetBkMode(dc_, static_cast<int>(mode)) != 0;
    }
    case EMR_SETTEXTALIGN: {
        DWORD align = 0;
        return r.read(8, align) && SetTextAlign(dc_, align) != GDI_ERROR;
    }
    case EMR_SETTEXTCOLOR: {
        COLORREF c = 0;
        return r.read(8, c) && SetTextColor(dc_, c) != CLR_INVALID;
    }
    case EMR_SETBKCOLOR: {
        COLORREF c = 0;
        return r.read(8, c) && SetBkColor(dc_, c) != CLR_INVALID;
    }
    case EMR_SAVEDC:
        // Pushed together with SaveDC so that one relative level means the same state in both
        // stacks.
        saved_pages_.push_back(page_);
        return SaveDC(dc_) != 0;
    case EMR_RESTOREDC: {
        LONG relative = 0;
        // Just relative levels are accepted: -1 is the latest save. The negation below is done in
        // 64 bits because the smallest LONG has no positive counterpart.
        if (!r.read(8, relative) || relative >= 0) return false;
        const auto back = static_cast<std::size_t>(-static_cast<std::int64_t>(relative));
        // Keeps the records from popping levels that they did not save, such as the one
        // PlayEnhMetaFile saved for its caller. With three saved pages and -2, page 1 is restored
        // and one page remains.
        if (back > saved_pages_.size()) return false;
        page_ = saved_pages_[saved_pages_.size() - back];
        saved_pages_.resize(saved_pages_.size() - back);
        return RestoreDC(dc_, relative) != FALSE;
    }
    case EMR_MOVETOEX:
    case EMR_LINETO: {
        POINTL p{};
        if (!r.read(8, p)) return false;
        const POINT at = map(p.x, p.y);
        return r.type() == EMR_MOVETOEX ? MoveToEx(dc_, at.x, at.y, nullptr) != FALSE
                                        : LineTo(dc_, at.x, at.y) != FALSE;
    }
    case EMR_SETPIXELV: {
        POINTL p{};
        COLORREF c = 0;
        if (!r.read(8, p) || !r.read(16, c)) return false;
        const POINT at = map(p.x, p.y);
        // The result is ignored, because SetPixel also reports failure for a point outside the
        // clipping region, which is no playback error.
        SetPixel(dc_, at.x, at.y, c);
        return true;
    }
    case EMR_RECTANGLE: {
        RECTL box{};
        if (!r.read(8, box)) return false;
        const POINT a = map(box.left, box.top);
        const POINT b = map(box.right, box.bottom);
        return Rectangle(dc_, a.x, a.y, b.x, b.y) != FALSE;
    }
    case EMR_POLYLINE: return lines(r, false, false);
    case EMR_POLYLINE16: return lines(r, false, true);
    case EMR_POLYLINETO: return lines(r, true, false);
    case EMR_POLYLINETO16: return lines(r, true, true);
    case EMR_CREATEPEN: {
        DWORD index = 0, style = 0;
        LONG width = 0;
        COLORREF color = 0;
        if (!r.read(8, index) || !r.read(12, style) || !r.read(16, width) || !r.read(24, color)) return false;
        // The mask keeps the line style and drops the bits for caps, joins and pen type. The width
        // is held to at least 1 so that a thin pen scaled down still has a width.
        return store(index, CreatePen(static_cast<int>(style & 0x0F), std::max(1, length_x(width)), color));
    }
    case EMR_EXTCREATEPEN: {
        DWORD index = 0, style = 0, width = 0, color = 0;
        // The pen description starts at 28, after the offsets and sizes of an optional bitmap.
        // Style, width and colour are taken from it, and the result is a plain pen.
        if (!r.read(8, index) || !r.read(28, style) || !r.read(32, width) || !r.read(40, color)) return false;
        return store(index, CreatePen(static_cast<int>(style & 0x0F), std::max(1, length_x(width)), color));
    }
    case EMR_CREATEBRUSHINDIRECT: {
        DWORD index = 0, style = 0;
        COLORREF color = 0;
        if (!r.read(8, index) || !r.read(12, style) || !r.read(16, color)) return false;
        // A hollow brush of the metafile's own, so that deleting it leaves the stock one be.
        HBRUSH brush = style == BS_NULL ? add_object_as<HBRUSH>(std::make_shared<Brush>(BS_NULL, 0))
                                        : CreateSolidBrush(color);
        return store(index, brush);
    }
    case EMR_EXTCREATEFONTINDIRECTW: return font(r);
    case EMR_SELECTOBJECT: {
        DWORD index = 0;
        return r.read(8, index) && select(index);
    }
    case EMR_DELETEOBJECT: {
        DWORD index = 0;
        return r.read(8, index) && remove(index);
    }
    case EMR_EXTTEXTOUTA: return text(r, false);
    case EMR_EXTTEXTOUTW: return text(r, true);
    case EMR_STRETCHDIBITS: return picture(r);
    default: return true;  // a record that changes nothing on our devices
    }
}

// Sets the last error when the handle is not a metafile. The shared pointer keeps the metafile
// alive while the caller uses it.
std::shared_ptr<Metafile> metafile_of(HENHMETAFILE handle) {
    auto m = find_as<Metafile>(handle);
    if (!m) SetLastError(ERROR_INVALID_HANDLE);
    return m;
}

}  // namespace

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
    auto fail = [] {
        SetLastError(ERROR_INVALID_DATA);
        return static_cast<HENHMETAFILE>(nullptr);
    };
    // The header's fields up to the minimum size must be present before they can be checked below.
    if (!data || size < min_header_size) return fail();
    auto m = std::make_shared<Metafile>();
    // The source may be shorter than the full structure, since a header can end before its later
    // fields; the rest stays zero.
    std::memcpy(&m->header, data, std::min<std::size_t>(size, sizeof(ENHMETAHEADER)));
    const ENHMETAHEADER& h = m->header;
    if (h.iType != EMR_HEADER || h.dSignature != ENHMETA_SIGNATURE || h.nSize < min_header_size ||
        h.nSize > size || h.nBytes < h.nSize || h.nBytes > size)
        return fail();
    // Fields past the header's own size are not the header's.
    if (h.nSize < sizeof(ENHMETAHEADER))
        std::memset(reinterpret_cast<BYTE*>(&m->header) + h.nSize, 0, sizeof(ENHMETAHEADER) - h.nSize);
    // Bytes beyond the size the header declares are not kept: of 5000 bytes passed with nBytes
    // 4800, 4800 are stored.
    m->bytes.assign(data, data + h.nBytes);
    // The record sizes are checked once here, so that playback can walk the bytes without handling
    // a malformed chain.
    if (!for_each_record(m->bytes, m->bytes.size(), [](const Record&) { return true; })) return fail();
    return add_object_as<HENHMETAFILE>(std::move(m));
}

UINT GetEnhMetaFileHeader(HENHMETAFILE handle, UINT size, ENHMETAHEADER* header) {
    auto m = metafile_of(handle);
    if (!m) return 0;
    const UINT whole = static_cast<UINT>(std::min<std::size_t>(m->header.nSize, sizeof(ENHMETAHEADER)));
    // A null buffer asks for the size. A short buffer gets a truncated header and the number of
    // bytes copied, unlike GetEnhMetaFileBits, which refuses it.
    if (!header) return whole;
    const UINT copied = std::min(size, whole);
    std::memcpy(header, &m->header, copied);
    return copied;
}

UINT GetEnhMetaFileBits(HENHMETAFILE handle, UINT size, BYTE* data) {
    auto m = metafile_of(handle);
    if (!m) return 0;
    const UINT whole = static_cast<UINT>(m->bytes.size());
    if (!data) return whole;
    if (size < whole) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(data, m->bytes.data(), whole);
    return whole;
}

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE handle, const RECT* rect) {
    auto m = metafile_of(handle);
    if (!m || !rect || !find_dc(dc)) {
        // Replaces the invalid-handle code that metafile_of may just have set, so a bad handle
        // reports the same error as a bad context or rectangle.
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Restoring this level at the end also discards levels that the records saved and never
    // restored.
    const int saved = SaveDC(dc);
    bool all_played = true;
    {
        Player player(dc, m->header, *rect);
        for_each_record(m->bytes, m->bytes.size(), [&](const Record& r) {
            // A record that fails does not stop the playback: the rest is still drawn, and the
            // caller learns of it from the FALSE result.
            if (!player.play(r)) all_played = false;
            return r.type() != EMR_EOF;
        });
        // The context gets its own objects back before the metafile's are deleted.
        RestoreDC(dc, saved);
    }
    return all_played ? TRUE : FALSE;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE handle) {
    // Checks the kind first, so that the handle of a pen or another object is not removed through
    // this call.
    if (!metafile_of(handle)) return FALSE;
    return remove_object(handle) ? TRUE : FALSE;
}

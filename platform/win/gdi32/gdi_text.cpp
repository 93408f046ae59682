// Text output, measuring and formatted drawing: every character of the system code page drawn
// through its UTF-16 form with the context's font.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "win/error.h"
#include "win/gdi32/gdi_dc.h"
#include "win/gdi32/gdi_font.h"
#include "win/gdi32/gdi_raster.h"
#include "machine/machine.h"
#include "machine/system.h"

using namespace win::gdi;

namespace {

std::shared_ptr<DeviceContext> context_or_fail(HDC dc) {
    auto context = find_dc(dc);
    if (!context) SetLastError(ERROR_INVALID_HANDLE);
    return context;
}

std::size_t text_length(LPCSTR text, int length) {
    if (!text) return 0;
    return length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
}

// Characters without ink or width of their own (controls other than the tab).
bool zero_width(unsigned char c) { return c < 32; }

const machine::CodePage& system_code_page() { return machine::current().part<machine::System>().code_page(); }

// A run of characters to draw, with the characters to underline (the prefixed ones), in the
// system code page (looked up once per run).
struct Run {
    std::string chars;
    std::vector<bool> underlined;
    const machine::CodePage* page = &system_code_page();
};

// Bytes of the character at `pos` (two for a lead byte followed by its trail byte).
std::size_t char_bytes(const Run& run, std::size_t pos) {
    return pos + 1 < run.chars.size() && run.page->is_lead_byte(static_cast<unsigned char>(run.chars[pos])) ? 2 : 1;
}

// Control characters other than the tab have neither ink nor width.
bool is_blank(const Run& run, std::size_t pos, std::size_t bytes) {
    return bytes == 1 && zero_width(static_cast<unsigned char>(run.chars[pos]));
}

// The UTF-16 form of the character at `pos`; bytes that stand for no character become the
// replacement character, which the faces draw as their box.
char16_t character_at(const Run& run, std::size_t pos, std::size_t bytes) {
    const auto lead = static_cast<unsigned char>(run.chars[pos]);
    const auto unit = bytes > 1 ? run.page->decode(lead, static_cast<unsigned char>(run.chars[pos + 1]))
                                : run.page->decode(lead);
    return unit.value_or(u'\xFFFD');
}

std::int64_t run_width(const Run& run, const Face& font) {
    std::int64_t w = 0;
    for (std::size_t i = 0; i < run.chars.size(); i += char_bytes(run, i)) {
        const std::size_t n = char_bytes(run, i);
        if (!is_blank(run, i, n)) w += font.glyph(character_at(run, i, n)).advance;
    }
    return w;
}

// Where a run's ink may land: the surface, the area the context may draw and the run's clip,
// with the text colour as the surface stores it.
struct InkArea {
    Surface& surface;
    RECT area;
    std::uint32_t ink;

    InkArea(DeviceContext& dc, const RECT* clip)
        : surface(*dc.surface()), area(dc.drawable_rect()), ink(surface.value_of(dc.state.text_color)) {
        if (clip) area = intersect(area, *clip);
    }

    // Sets the dots of `mask` (columns of a row, one byte each) whose row starts at (x, y).
    void dots(std::int64_t x, std::int64_t y, const std::uint8_t* mask, int columns) const {
        if (y < area.top || y >= area.bottom) return;
        const std::int64_t first = std::max<std::int64_t>(0, area.left - x);
        const std::int64_t last = std::min<std::int64_t>(columns, area.right - x);
        std::uint32_t* row = surface.row(static_cast<int>(y));
        for (std::int64_t c = first; c < last; ++c)
            if (mask[c]) row[x + c] = ink;
    }

    // A line of `length` dots from (x, y).
    void line(std::int64_t x, std::int64_t y, std::int64_t length) const {
        if (y < area.top || y >= area.bottom) return;
        const std::int64_t first = std::max<std::int64_t>(x, area.left);
        const std::int64_t last = std::min<std::int64_t>(x + length, area.right);
        std::uint32_t* row = surface.row(static_cast<int>(y));
        for (std::int64_t c = first; c < last; ++c) row[c] = ink;
    }
};

// Draws one glyph whose pen starts at surface point (x, y), the top of its line's cell.
void draw_glyph(const InkArea& to, std::int64_t x, std::int64_t y, const Glyph& glyph, std::int64_t advance,
                bool underline, const FontMetrics& m) {
    const std::int64_t left = x + glyph.left;
    const std::int64_t top = y + m.ascent - glyph.top;
    for (int r = 0; r < glyph.rows; ++r)
        to.dots(left, top + r, glyph.ink.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(glyph.width),
                glyph.width);
    if (underline || m.underline) to.line(x, y + m.ascent + 1, advance);
}

std::int64_t advances_width(const INT* advances, std::size_t count) {
    std::int64_t w = 0;
    for (std::size_t i = 0; i < count; ++i) w += advances[i];
    return w;
}

// Draws a run whose logical cell box starts at (x, y); `advances` (logical) place each character
// when given. The background is filled when `opaque`.
void draw_run(DeviceContext& dc, std::int64_t x, std::int64_t y, const Run& run, const Face& font,
              const INT* advances, bool opaque, const RECT* clip) {
    const FontMetrics& m = font.metrics();
    const std::int64_t width = advances ? advances_width(advances, run.chars.size()) : run_width(run, font);
    const RECT logical{clamp_coord(x), clamp_coord(y), clamp_coord(x + width), clamp_coord(y + m.height)};
    const RECT box = dc.to_device_rect(logical);
    if (opaque) fill_device_rect(dc, box, dc.state.bk_color, clip);
    if (!dc.surface()) return;
    const InkArea to(dc, clip);
    std::int64_t offset = 0;
    for (std::size_t i = 0; i < run.chars.size(); i += char_bytes(run, i)) {
        const std::size_t n = char_bytes(run, i);
        const bool blank = is_blank(run, i, n);
        if (blank && !advances) continue;
        const Glyph& glyph = font.glyph(blank ? u' ' : character_at(run, i, n));
        std::int64_t advance = glyph.advance;
        if (advances) advance = advances_width(advances + i, n);
        if (!blank) {
            const bool u = i < run.underlined.size() && run.underlined[i];
            // A mirrored context mirrors the run's box, not the reading order within it: the
            // characters still run left to right on the surface, so the text stays readable.
            draw_glyph(to, box.left + offset, box.top, glyph, advance, u, m);
        }
        offset += advance;
    }
}

const Face& dc_face(const DeviceContext& dc) { return face_for(dc.font().description); }

}  // namespace

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                 const INT* advances) {
    auto context = context_or_fail(dc);
    if (!context || (!text && length)) return FALSE;
    const Face& font = dc_face(*context);
    const FontMetrics& m = font.metrics();
    Run run{std::string(text ? text : "", length), {}};
    const UINT align = context->state.text_align;
    if (align & TA_UPDATECP) {
        x = context->state.position.x;
        y = context->state.position.y;
    }
    const std::int64_t width = advances ? advances_width(advances, length) : run_width(run, font);
    std::int64_t left = x;
    if ((align & TA_CENTER) == TA_CENTER) left = x - width / 2;
    else if (align & TA_RIGHT) left = x - width;
    std::int64_t top = y;
    if ((align & TA_BASELINE) == TA_BASELINE) top = y - m.ascent;
    else if (align & TA_BOTTOM) top = y - m.height;

    RECT device_clip{};
    const RECT* clip = nullptr;
    if (rect) {
        if (options & ETO_OPAQUE) fill_logical_rect(*context, *rect, context->state.bk_color);
        if (options & ETO_CLIPPED) {
            device_clip = context->to_device_rect(*rect);
            clip = &device_clip;
        }
    }
    draw_run(*context, left, top, run, font, advances, context->state.bk_mode == OPAQUE && !(rect && (options & ETO_OPAQUE)),
             clip);
    if (align & TA_UPDATECP) context->state.position.x = clamp_coord(x + width);
    return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
    if (length < 0) return FALSE;
    return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
    auto context = context_or_fail(dc);
    if (!context || !size || length < 0 || (!text && length)) return FALSE;
    const Face& font = dc_face(*context);
    size->cx = clamp_coord(run_width(Run{std::string(text ? text : "", static_cast<std::size_t>(length)), {}}, font));
    const FontMetrics& m = font.metrics();
    size->cy = m.height;
    return TRUE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm) {
    auto context = context_or_fail(dc);
    if (!context || !tm) return FALSE;
    const LOGFONTA& f = context->font().description;
    const FontMetrics& m = face_for(f).metrics();
    *tm = TEXTMETRICA{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internal_leading;
    tm->tmAveCharWidth = m.average_width;
    tm->tmMaxCharWidth = m.max_width;
    tm->tmWeight = m.weight;
    tm->tmDigitizedAspectX = context->caps.logpixels_x;
    tm->tmDigitizedAspectY = context->caps.logpixels_y;
    tm->tmFirstChar = 32;
    tm->tmLastChar = 255;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmItalic = f.lfItalic;
    tm->tmUnderlined = f.lfUnderline;
    tm->tmStruckOut = f.lfStrikeOut;
    tm->tmCharSet = f.lfCharSet;
    return TRUE;
}

namespace {

// Splits DrawText's input into lines: prefix characters resolved, tabs expanded, broken at line
// ends (unless single-line) and between words where a line would pass `wrap_width` (> 0).
std::vector<Run> layout_lines(const std::string& text, UINT format, int wrap_width, const Face& font) {
    std::vector<Run> lines(1);
    const bool prefixes = !(format & DT_NOPREFIX);
    const bool show_prefix = !(format & DT_HIDEPREFIX);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool underline = false;
        if (prefixes && c == '&') {
            if (i + 1 >= text.size()) break;  // a lone marker at the end shows nothing
            c = text[++i];
            underline = c != '&' && show_prefix;
        }
        if (!(format & DT_SINGLELINE) && (c == '\n' || c == '\r')) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
            continue;
        }
        if (c == '\t' && (format & DT_EXPANDTABS)) {
            do {
                lines.back().chars.push_back(' ');
                lines.back().underlined.push_back(false);
            } while (lines.back().chars.size() % 8 != 0);
            continue;
        }
        lines.back().chars.push_back(c);
        lines.back().underlined.push_back(underline);
    }
    if (!(format & DT_WORDBREAK) || wrap_width <= 0) return lines;

    std::vector<Run> wrapped;
    for (const Run& line : lines) {
        Run current;
        std::size_t pos = 0;
        const std::string& s = line.chars;
        if (s.empty()) wrapped.push_back(line);
        while (pos < s.size()) {
            // The next word and the blanks before it; a line may also end after any double-byte
            // character, as text of that code page runs without blanks.
            std::size_t word_end = pos;
            while (word_end < s.size() && s[word_end] == ' ') ++word_end;
            while (word_end < s.size() && s[word_end] != ' ') {
                const std::size_t bytes = char_bytes(line, word_end);
                word_end += bytes;
                if (bytes > 1) break;
            }
            Run candidate = current;
            candidate.chars.append(s, pos, word_end - pos);
            candidate.underlined.insert(candidate.underlined.end(), line.underlined.begin() + static_cast<long>(pos),
                                        line.underlined.begin() + static_cast<long>(word_end));
            if (run_width(candidate, font) > wrap_width && !current.chars.empty()) {
                wrapped.push_back(current);
                current = Run{};
                while (pos < s.size() && s[pos] == ' ') ++pos;  // blanks at the break vanish
                continue;
            }
            current = std::move(candidate);
            pos = word_end;
        }
        if (!current.chars.empty()) wrapped.push_back(current);
    }
    if (wrapped.empty()) wrapped.emplace_back();
    return wrapped;
}

void cut_with_ellipsis(Run& run, int width, const Face& font) {
    if (run_width(run, font) <= width) return;
    const std::int64_t dots = 3 * font.glyph(u'.').advance;
    while (!run.chars.empty() && run_width(run, font) + dots > width) {
        run.chars.pop_back();
        run.underlined.pop_back();
    }
    run.chars += "...";
    run.underlined.resize(run.chars.size(), false);
}

}  // namespace

int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
    auto context = context_or_fail(dc);
    if (!context || !rect || (!text && length)) return 0;
    const Face& font = dc_face(*context);
    const FontMetrics& m = font.metrics();
    const std::string s(text ? text : "", text_length(text, length));
    const int rect_width = clamp_coord(std::int64_t{rect->right} - rect->left);
    std::vector<Run> lines = layout_lines(s, format, rect_width, font);
    if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE)) cut_with_ellipsis(lines.front(), rect_width, font);

    const int text_height = clamp_coord(static_cast<std::int64_t>(lines.size()) * m.height);
    std::int64_t widest = 0;
    for (const Run& line : lines) widest = std::max(widest, run_width(line, font));
    if (format & DT_CALCRECT) {
        rect->right = clamp_coord(std::int64_t{rect->left} + widest);
        rect->bottom = clamp_coord(std::int64_t{rect->top} + text_height);
        return text_height;
    }

    std::int64_t top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) top = rect->top + (std::int64_t{rect->bottom} - rect->top - text_height) / 2;
        else if (format & DT_BOTTOM) top = std::int64_t{rect->bottom} - text_height;
    }
    RECT device_clip{};
    const RECT* clip = nullptr;
    if (!(format & DT_NOCLIP)) {
        device_clip = context->to_device_rect(*rect);
        clip = &device_clip;
    }
    const bool opaque = context->state.bk_mode == OPAQUE;
    for (const Run& line : lines) {
        const std::int64_t w = run_width(line, font);
        std::int64_t left = rect->left;
        if (format & DT_CENTER) left = rect->left + (rect_width - w) / 2;
        else if (format & DT_RIGHT) left = std::int64_t{rect->right} - w;
        draw_run(*context, left, top, line, font, nullptr, opaque, clip);
        top += m.height;
    }
    return text_height;
}

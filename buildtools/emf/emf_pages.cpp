// ptemf: writes the plug-in's two metafile pages (print data "EMFDATA" 1043, which 1047 shares,
// and 1114) into the folder it is given. A build-time program: it writes the metafile format
// itself, record by record, and needs no drawing library.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The records the pages use, with their numbers in the metafile format.
enum Record : std::uint32_t {
    kHeader = 1,
    kEof = 14,
    kSetBkMode = 18,
    kSetTextColor = 24,
    kMoveTo = 27,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kRectangle = 43,
    kLineTo = 54,
    kCreateFont = 82,
    kTextOutW = 84,
};

constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kStockNullPen = 0x80000008;
constexpr std::uint32_t kTransparent = 1;

constexpr std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r | (g << 8) | (b << 16));
}

// A picture drawn in pixels of a reference device of 10 pixels per millimetre.
class Metafile {
public:
    Metafile(std::int32_t widthPx, std::int32_t heightPx) : width_(widthPx), height_(heightPx) {
        Put(kHeader);
        Put(0);  // size of the header record, filled in by Finish
        PutRect(0, 0, width_ - 1, height_ - 1);                  // bounds, in device pixels
        PutRect(0, 0, width_ * 10 - 1, height_ * 10 - 1);        // frame, in 0.01 mm
        Put(kSignature);
        Put(0x10000);  // version
        Put(0);        // bytes, filled in by Finish
        Put(0);        // records, filled in by Finish
        Put(kHandles); // handles (16 bits) and a reserved 16 bits
        Put(0);        // description: none
        Put(0);
        Put(0);        // palette entries
        Put(static_cast<std::uint32_t>(width_));   // reference device in pixels
        Put(static_cast<std::uint32_t>(height_));
        Put(static_cast<std::uint32_t>(width_ / 10));  // and in millimetres
        Put(static_cast<std::uint32_t>(height_ / 10));
        Put(0);  // pixel format: none
        Put(0);
        Put(0);  // no OpenGL
        Put(static_cast<std::uint32_t>(width_ * 100));  // reference device in micrometres
        Put(static_cast<std::uint32_t>(height_ * 100));
        SetWord(4, static_cast<std::uint32_t>(bytes_.size()));
        records_ = 1;
    }

    void Box(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
             std::uint32_t colour) {
        Begin(kCreateBrush);
        Put(kBrush);
        Put(0);  // solid
        Put(colour);
        Put(0);
        End();
        Select(kBrush);
        Select(kStockNullPen);
        Begin(kRectangle);
        PutRect(left, top, right, bottom);
        End();
        Delete(kBrush);
    }

    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int width,
              std::uint32_t colour) {
        Begin(kCreatePen);
        Put(kPen);
        Put(0);  // solid
        Put(static_cast<std::uint32_t>(width));
        Put(0);
        Put(colour);
        End();
        Select(kPen);
        Begin(kMoveTo);
        Put(static_cast<std::uint32_t>(x1));
        Put(static_cast<std::uint32_t>(y1));
        End();
        Begin(kLineTo);
        Put(static_cast<std::uint32_t>(x2));
        Put(static_cast<std::uint32_t>(y2));
        End();
        Select(kStockNullPen);
        Delete(kPen);
    }

    // Text in a font `height` pixels high, its top left at (x, y).
    void Text(std::int32_t x, std::int32_t y, int height, bool bold, const std::string& text) {
        Begin(kCreateFont);
        Put(kFont);
        Put(static_cast<std::uint32_t>(-height));
        Put(0);
        Put(0);
        Put(0);
        Put(bold ? 700 : 400);
        Put(0);  // italic, underline, strike-out, character set
        Put(0);  // precisions, quality, pitch and family
        PutWide("Arial", 32);
        End();
        Select(kFont);
        Begin(kSetBkMode);
        Put(kTransparent);
        End();
        Begin(kSetTextColor);
        Put(Rgb(0, 0, 0));
        End();

        Begin(kTextOutW);
        const auto length = static_cast<std::int32_t>(text.size());
        PutRect(x, y, x + length * height, y + height);  // bounds
        Put(1);           // compatible graphics mode
        PutFloat(1.0f);   // scales
        PutFloat(1.0f);
        Put(static_cast<std::uint32_t>(x));
        Put(static_cast<std::uint32_t>(y));
        Put(static_cast<std::uint32_t>(length));
        Put(76);  // the text follows the fixed part of the record
        Put(0);   // options
        PutRect(0, 0, 0, 0);
        Put(0);  // no spacing array
        PutWide(text, text.size());
        End();
        Delete(kFont);
    }

    std::vector<unsigned char> Finish() {
        Begin(kEof);
        Put(0);   // no palette
        Put(16);  // offset of the (absent) palette
        Put(20);  // the record's size again
        End();
        SetWord(48, static_cast<std::uint32_t>(bytes_.size()));
        SetWord(52, records_);
        return bytes_;
    }

private:
    static constexpr std::uint32_t kHandles = 4;
    static constexpr std::uint32_t kBrush = 1;
    static constexpr std::uint32_t kPen = 2;
    static constexpr std::uint32_t kFont = 3;

    void Put(std::uint32_t word) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<unsigned char>(word >> (8 * i)));
    }
    void PutFloat(float value) {
        std::uint32_t word = 0;
        static_assert(sizeof word == sizeof value);
        std::memcpy(&word, &value, sizeof word);
        Put(word);
    }
    void PutRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        for (std::int32_t v : {l, t, r, b}) Put(static_cast<std::uint32_t>(v));
    }
    // `count` UTF-16 units of an ASCII text, padded with NULs, then to a whole word.
    void PutWide(const std::string& text, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
            bytes_.push_back(c);
            bytes_.push_back(0);
        }
        while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    }
    void SetWord(std::size_t at, std::uint32_t word) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<unsigned char>(word >> (8 * i));
    }
    void Begin(std::uint32_t type) {
        start_ = bytes_.size();
        Put(type);
        Put(0);
    }
    void End() {
        SetWord(start_ + 4, static_cast<std::uint32_t>(bytes_.size() - start_));
        ++records_;
    }
    void Select(std::uint32_t object) {
        Begin(kSelectObject);
        Put(object);
        End();
    }
    void Delete(std::uint32_t object) {
        Begin(kDeleteObject);
        Put(object);
        End();
    }

    std::int32_t width_;
    std::int32_t height_;
    std::vector<unsigned char> bytes_;
    std::size_t start_ = 0;
    std::uint32_t records_ = 0;
};

struct Ink {
    const char* name;
    std::uint32_t colour;
};

constexpr Ink kInks[] = {
    {"Black", Rgb(0, 0, 0)},
    {"Cyan", Rgb(0, 160, 227)},
    {"Magenta", Rgb(228, 0, 124)},
    {"Yellow", Rgb(255, 230, 0)},
};

// The cleaning result page: a solid bar and a row of fine lines for each ink, so that streaks and
// gaps show where nozzles are still blocked.
std::vector<unsigned char> CleaningResultPage() {
    Metafile page(1900, 1200);
    page.Text(60, 40, 60, true, "Printhead cleaning results");
    page.Text(60, 120, 36, false, "Solid bars without streaks and unbroken lines mean clean nozzles.");
    std::int32_t top = 220;
    for (const Ink& ink : kInks) {
        page.Text(60, top + 40, 36, false, ink.name);
        page.Box(360, top, 1840, top + 120, ink.colour);
        for (std::int32_t x = 360; x <= 1840; x += 20) page.Line(x, top + 140, x, top + 220, 2, ink.colour);
        top += 240;
    }
    return page.Finish();
}

// The print-quality test page: colour patches from light to full strength for each ink, and
// a grey scale made of all three colours.
std::vector<unsigned char> PrintQualityPage() {
    Metafile page(1900, 1400);
    page.Text(60, 40, 60, true, "Print quality test page");
    page.Text(60, 120, 36, false, "Patches should step evenly from light to full strength.");
    std::int32_t top = 220;
    for (const Ink& ink : kInks) {
        page.Text(60, top + 50, 36, false, ink.name);
        for (int step = 1; step <= 8; ++step) {
            auto blend = [step](std::uint32_t colour, int shift) {
                const int full = static_cast<int>((colour >> shift) & 0xFF);
                return 255 - (255 - full) * step / 8;
            };
            const std::uint32_t colour =
                Rgb(blend(ink.colour, 0), blend(ink.colour, 8), blend(ink.colour, 16));
            const std::int32_t left = 360 + (step - 1) * 185;
            page.Box(left, top, left + 170, top + 160, colour);
        }
        top += 220;
    }
    page.Text(60, top + 50, 36, false, "Grey");
    for (int step = 1; step <= 8; ++step) {
        const int level = 255 - 255 * step / 8;
        const std::int32_t left = 360 + (step - 1) * 185;
        page.Box(left, top, left + 170, top + 160, Rgb(level, level, level));
    }
    return page.Finish();
}

bool Write(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ptemf FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!Write(folder + "/cleaning_result_page.emf", CleaningResultPage()) ||
        !Write(folder + "/print_quality_page.emf", PrintQualityPage())) {
        std::fprintf(stderr, "ptemf: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}

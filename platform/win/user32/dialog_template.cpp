// The decoder of extended dialog templates; every read is checked against the template's end.
#include "win/user32/dialog_template.h"

#include "win/user32/window_styles.h"

namespace win {
namespace {

// Decodes an extended dialog template in one forward pass. Reader holds the position and a flag
// that the first read past the end clears for good; later reads then give zeros or empty values.
// decode_dialog_template can therefore read a run of fields and test the flag once. Every read
// moves the position, so the calls must keep the layout's order.
class Reader {
public:
    explicit Reader(std::span<const BYTE> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }

    WORD word() {
        if (!need(2)) return 0;
        const WORD v = static_cast<WORD>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return v;
    }
    DWORD dword() {
        // The low half is read in a statement of its own, because the order in which the two sides
        // of | are evaluated is not fixed.
        const DWORD lo = word();
        return lo | (static_cast<DWORD>(word()) << 16);
    }
    short coordinate() { return static_cast<short>(word()); }
    BYTE byte() {
        if (!need(1)) return 0;
        return bytes_[at_++];
    }
    std::u16string string() {
        std::u16string s;
        for (WORD c = word(); ok_ && c != 0; c = word()) s.push_back(static_cast<char16_t>(c));
        return s;
    }
    NameOrOrdinal name_or_ordinal() {
        NameOrOrdinal field;
        const WORD first = word();
        if (first == 0xFFFF) {
            field.is_ordinal = true;
            field.ordinal = word();
        } else if (first != 0) {
            // The first character is already consumed by the test for 0 and 0xFFFF, so it is put
            // in front of the rest. For "OK", first is 'O' and string() reads 'K' and the
            // terminator.
            field.text.push_back(static_cast<char16_t>(first));
            field.text += string();
        }
        return field;
    }
    std::vector<BYTE> bytes(std::size_t count) {
        if (!need(count)) return {};
        std::vector<BYTE> out(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                              bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
        at_ += count;
        return out;
    }
    void align_to_dword() {
        // Rounds up to a multiple of 4 counted from the template's start, not from the memory
        // address: 30 becomes 32, and 32 stays.
        const std::size_t aligned = (at_ + 3) & ~std::size_t{3};
        if (aligned > bytes_.size()) ok_ = false;
        at_ = aligned;
    }

private:
    bool need(std::size_t count) {
        // The flag is tested first because a failed alignment can leave at_ beyond the end, where
        // the unsigned subtraction would wrap around.
        if (!ok_ || bytes_.size() - at_ < count) ok_ = false;
        return ok_;
    }

    std::span<const BYTE> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace

std::optional<DialogTemplate> decode_dialog_template(std::span<const BYTE> bytes) {
    Reader in(bytes);
    DialogTemplate dlg;
    const WORD version = in.word();
    const WORD signature = in.word();
    if (!in.ok() || version != 1 || signature != 0xFFFF) return std::nullopt;
    dlg.help_id = in.dword();
    dlg.ex_style = in.dword();
    dlg.style = in.dword();
    const WORD count = in.word();
    dlg.x = in.coordinate();
    dlg.y = in.coordinate();
    dlg.cx = in.coordinate();
    dlg.cy = in.coordinate();
    dlg.menu = in.name_or_ordinal();
    dlg.window_class = in.name_or_ordinal();
    dlg.title = in.string();
    // The font fields are present only with DS_SETFONT; reading them without it would eat into the
    // first item.
    if ((dlg.style & DS_SETFONT) != 0) {
        dlg.has_font = true;
        dlg.point_size = in.word();
        dlg.weight = in.word();
        dlg.italic = in.byte();
        dlg.charset = in.byte();
        dlg.typeface = in.string();
    }
    // Stops at the first item that runs past the end. That item is still added, but the check
    // after the loop discards the whole template.
    for (WORD i = 0; in.ok() && i < count; ++i) {
        in.align_to_dword();
        DialogItemTemplate item;
        item.help_id = in.dword();
        item.ex_style = in.dword();
        item.style = in.dword();
        item.x = in.coordinate();
        item.y = in.coordinate();
        item.cx = in.coordinate();
        item.cy = in.coordinate();
        item.id = in.dword();
        item.window_class = in.name_or_ordinal();
        item.title = in.name_or_ordinal();
        item.creation_data = in.bytes(in.word());
        dlg.items.push_back(std::move(item));
    }
    if (!in.ok()) return std::nullopt;
    return dlg;
}

}  // namespace win

/*
 * Writes maintenance commands as VRY packets of a kind, a code and data bytes. Simple commands go
 * through SendPacket or PrintPage as one packet; alignment commands first gather their packets in
 * a buffer. Both end in WriteCommand, which opens the port, writes the whole buffer once and
 * closes it, so the packets of a command reach the port together. Arguments are checked before
 * that, and a refused command sends nothing.
 */
#include "devaccess/device_lang_vry.h"

#include "devaccess/device_port.h"

namespace {

// Codes of the settings kind.
constexpr unsigned char kCodeAlignmentClose = 11;
constexpr unsigned char kCodeAlignmentSecond = 16;
constexpr unsigned char kCodeService1100 = 17;
constexpr unsigned char kCodeAlignment = 18;
constexpr unsigned char kCodePrintPage = 21;
constexpr unsigned char kCodeAlignmentData = 23;
constexpr unsigned char kCodeSettingB = 24;
constexpr unsigned char kCodeSettingA = 25;
// Codes of the service kind.
constexpr unsigned char kCodeLangService = 14;

// Pages of the print-page packet.
constexpr unsigned char kPageConfiguration = 0x0A;
constexpr unsigned char kPageService1152 = 0x50;
constexpr unsigned char kPageAlignment = 0x51;
constexpr unsigned char kPageValidation = 0x52;

constexpr unsigned char kFF = VRY_NO_DATA;

// These split an int into bytes: 300 is 0x012C, so High gives 1 and Low gives 44. Where only Low
// is sent, just the bottom 8 bits survive, and -1 goes out as 0xFF.
unsigned char Low(int value) { return static_cast<unsigned char>(value); }
unsigned char High(int value) { return static_cast<unsigned char>(value >> 8); }

void AppendAlignment(ByteVector& out, int a, int b, int value) {
    AppendVryPacket(out, VRY_KIND_SETTINGS, kCodeAlignment, Low(a), Low(b), Low(value), kFF);
}
void AppendSecondAlignment(ByteVector& out, int a, int value) {
    AppendVryPacket(out, VRY_KIND_SETTINGS, kCodeAlignmentSecond, Low(a), Low(value), kFF, kFF);
}
// This value has two bytes, high byte first, unlike the one-byte values of the other alignment
// packets.
void AppendClosingAlignment(ByteVector& out, int value) {
    AppendVryPacket(out, VRY_KIND_SETTINGS, kCodeAlignmentClose, 0x00, High(value), Low(value), kFF);
}

// Marker byte and number of values of each alignment-data selector (1 to 7).
struct AlignmentDataShape {
    unsigned char marker;
    int valueCount;
};
// Indexed by selector - 1, so the order matters. Selectors 2, 5 and 6 share marker 0x0F and differ
// in the number of values: 8, 9 and 4.
constexpr AlignmentDataShape kAlignmentDataShapes[] = {
    {0x70, 3}, {0x0F, 8}, {0x7E, 8}, {0x01, 2}, {0x0F, 9}, {0x0F, 4}, {0x0E, 2},
};

// An alignment command without a pattern reads the type and seven values.
constexpr int kAlignmentValueCount = 8;

}  // namespace

bool CDeviceLangVRY::WriteCommand(const ByteVector& packets) {
    // The null port is caught here for every command, so the code that builds packets needs no
    // check of its own.
    if (port_ == nullptr || !port_->Open()) return false;
    const bool written = port_->Write(packets.data(), static_cast<DWORD>(packets.size()));
    port_->Close();
    return written;
}

bool CDeviceLangVRY::SendPacket(unsigned char kind, unsigned char code, unsigned char d0,
                                unsigned char d1, unsigned char d2, unsigned char d3) {
    ByteVector packet;
    AppendVryPacket(packet, kind, code, d0, d1, d2, d3);
    return WriteCommand(packet);
}

bool CDeviceLangVRY::PrintPage(unsigned char page) {
    return SendPacket(VRY_KIND_SETTINGS, kCodePrintPage, 0x00, page, kFF, kFF);
}

bool CDeviceLangVRY::SetSettingA(int value) {
    // The value fills the last two data bytes, high byte first: 300 is sent as 0, 0, 1, 44.
    return SendPacket(VRY_KIND_SETTINGS, kCodeSettingA, 0x00, 0x00, High(value), Low(value));
}

bool CDeviceLangVRY::PrintAlignmentPage() { return PrintPage(kPageAlignment); }

// Not the same packet as PrintAlignmentPage, though the PCL writer sends one request for both.
bool CDeviceLangVRY::RequestService1100() {
    return SendPacket(VRY_KIND_SETTINGS, kCodeService1100, kFF, kFF, kFF, kFF);
}

bool CDeviceLangVRY::SendAlignmentValues(const int* values, int count, int pattern) {
    // A nonzero pattern is taken as the selector of a data packet, and values[0] is then plain
    // data, not a type.
    if (pattern != 0) return SendAlignmentData(values, count, pattern);
    if (values == nullptr || count < kAlignmentValueCount) return false;
    const int type = values[0];
    const int* x = values;  // x[1] .. x[7] follow the type
    ByteVector packets;
    switch (type) {
        case 3:
        case 4:
        // Types 3, 4 and 5 set one cell, (0,2), (1,2) or (2,2), each from x[3]: type 4 gives 4 - 3
        // = 1, hence cell (1,2).
        case 5: AppendAlignment(packets, type - 3, 2, x[3]); break;
        case 6:
            // Type 6 puts x[4] in cell (1,2) and the other three values in row 0.
            AppendAlignment(packets, 1, 2, x[4]);
            AppendAlignment(packets, 0, 2, x[3]);
            AppendAlignment(packets, 0, 0, x[1]);
            AppendAlignment(packets, 0, 1, x[2]);
            break;
        case 7:
            // Type 7 also puts x[4] in (1,2) but uses row 2 for the rest and adds two
            // second-alignment packets, which makes seven packets with the closing one.
            AppendAlignment(packets, 1, 2, x[4]);
            AppendAlignment(packets, 2, 2, x[3]);
            AppendAlignment(packets, 2, 0, x[1]);
            AppendAlignment(packets, 2, 1, x[2]);
            AppendSecondAlignment(packets, 0, x[6]);
            AppendSecondAlignment(packets, 1, x[7]);
            break;
        default: {
            // Any other type, 0 included, writes zero to all nine cells and ignores x[1] to x[4].
            static constexpr int kCells[][2] = {{0, 2}, {0, 0}, {0, 1}, {1, 0}, {1, 1},
                                                {1, 2}, {2, 2}, {2, 0}, {2, 1}};
            for (const auto& cell : kCells) AppendAlignment(packets, cell[0], cell[1], 0);
            break;
        }
    }
    // Every type ends with this packet, so x[5] is sent even when the cells are zeroed; the
    // zeroing command is ten packets long.
    AppendClosingAlignment(packets, x[5]);
    return WriteCommand(packets);
}

bool CDeviceLangVRY::SendAlignmentData(const int* values, int count, int selector) {
    if (selector < 1 || selector > 7) return false;
    // The range check above must come first, since selector - 1 indexes the table.
    const AlignmentDataShape& shape = kAlignmentDataShapes[selector - 1];
    if (values == nullptr || count < shape.valueCount) return false;
    // The count leads the values: selector 1 with 10, 20, 30 gives the extra bytes 3, 10, 20, 30
    // behind marker 0x70. Values past the selector's count are ignored.
    ByteVector extra{static_cast<unsigned char>(shape.valueCount)};
    for (int i = 0; i < shape.valueCount; ++i) extra.push_back(Low(values[i]));
    ByteVector packet;
    AppendVryPacket(packet, VRY_KIND_SETTINGS, kCodeAlignmentData, {0x00, 0x00, 0x00, shape.marker},
                    extra);
    return WriteCommand(packet);
}

bool CDeviceLangVRY::Clean(int levelCode) {
    // Level codes 1 to 3 clean with codes 2 to 4; any other code cleans lightly.
    const unsigned char code = levelCode == 2 ? 3 : levelCode == 3 ? 4 : 2;
    return SendPacket(VRY_KIND_SERVICE, code, kFF, kFF, kFF, kFF);
}

bool CDeviceLangVRY::PrintConfigurationPage() { return PrintPage(kPageConfiguration); }

bool CDeviceLangVRY::SetSettingB(int value) {
    // Only the low byte of the value is sent, unlike setting A with its two bytes.
    return SendPacket(VRY_KIND_SETTINGS, kCodeSettingB, Low(value), kFF, kFF, kFF);
}

bool CDeviceLangVRY::PrintValidationPage() { return PrintPage(kPageValidation); }

// Code 14 counts within the service kind, as the clean codes 2 to 4 do; the base class answers
// false for writers without this command.
bool CDeviceLangVRY::RequestLangService() {
    return SendPacket(VRY_KIND_SERVICE, kCodeLangService, kFF, kFF, kFF, kFF);
}

// Sends the same page packet as PrintAlignmentPage; the PCL writer has a service number of its own
// for it.
bool CDeviceLangVRY::RequestService4() { return PrintPage(kPageAlignment); }

bool CDeviceLangVRY::RequestService1152() { return PrintPage(kPageService1152); }

// The device-id requests of printer devices: IOCTL_PAR_QUERY_DEVICE_ID and the SCSI INQUIRY,
// with the printer's own text and with the broken answers the machine can give.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "machine/faults.h"
#include "platform/test_printer.h"
#include "win/error.h"
#include "win/kernel32/device_io.h"
#include "win/kernel32/file.h"

namespace {

using machine::DeviceIdAnswer;

class DeviceIdQuery : public testing::Test {
protected:
    testing_printer::TwoPrinters machine_;
    HANDLE device = INVALID_HANDLE_VALUE;

    // The members are built before this body runs, so machine_ is already the current machine when
    // its first USB interface is looked up. With no interface, at(0) throws and the test fails at
    // once.
    DeviceIdQuery() {
        const auto path =
            machine::current().part<machine::Printers>().usb_interfaces().at(0).device_path;
        // GENERIC_READ is enough for the requests below. Share mode 0 means that no test here
        // could open the same device a second time while this handle lives.
        device = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    // The body of the destructor runs before machine_ is destroyed, so the handle is closed while
    // its machine still exists.
    ~DeviceIdQuery() override { CloseHandle(device); }

    // The fault is set by the printer's name, though the requests reach that printer through a
    // device handle. The text is given only with Kind::Text; the other kinds leave it empty.
    void break_id(DeviceIdAnswer::Kind kind, const std::string& text = "") {
        machine::current().part<machine::Faults>().break_device_id("Office", {kind, text});
    }

    // The query into a room of `size` bytes preset to 'x': the room and the count returned.
    std::pair<std::string, DWORD> query(DWORD size = 64) {
        // The preset 'x' bytes tell what the call wrote from what it left alone, which a zeroed
        // room would hide behind false NULs.
        std::string room(size, 'x');
        DWORD returned = 0;
        EXPECT_TRUE(DeviceIoControl(device, IOCTL_PAR_QUERY_DEVICE_ID, nullptr, 0, room.data(),
                                    size, &returned, nullptr));
        return {room, returned};
    }
};

TEST_F(DeviceIdQuery, AnswersTheTextAndItsNul) {
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    machine_.office->id = "MFG:K;MDL:5400;";
    const auto [room, returned] = query();
    // The text has 15 characters, and the count includes the NUL after them: 15 + 1 = 16.
    EXPECT_EQ(returned, 16u);
    // The explicit length 16 keeps the NUL in the expected string; built from the literal alone it
    // would stop at 15 characters.
    EXPECT_EQ(room.substr(0, 16), std::string("MFG:K;MDL:5400;\0", 16));
}

TEST_F(DeviceIdQuery, LongTextFillsTheRoomWithoutNul) {
    machine_.office->id = std::string(100, 'A');
    const auto [room, returned] = query(64);
    // Of the 100 characters 64 fit, and the call still succeeds. A caller must therefore go by the
    // count and never look for a terminator.
    EXPECT_EQ(returned, 64u);
    EXPECT_EQ(room, std::string(64, 'A'));
}

TEST_F(DeviceIdQuery, BrokenAnswers) {
    machine_.office->id = "MFG:K;";
    break_id(DeviceIdAnswer::Kind::NoNul);
    // The room is larger than the 6 characters of the id, so a NUL would have had space and its
    // absence comes from the fault.
    auto [room, returned] = query(16);
    EXPECT_EQ(returned, 6u);
    EXPECT_EQ(room.substr(0, 6), "MFG:K;");
    EXPECT_EQ(room.find('\0'), std::string::npos);  // no NUL anywhere, junk after the count

    // Each broken answer is cleared before the next one is set, so only one is in force at a time.
    machine::current().part<machine::Faults>().clear();
    break_id(DeviceIdAnswer::Kind::Empty);
    std::tie(room, returned) = query();
    // An empty answer is a success with a count of 0, not a failed call; query itself checks the
    // TRUE.
    EXPECT_EQ(returned, 0u);

    machine::current().part<machine::Faults>().clear();
    // The fault's text replaces the printer's own id and is passed on unparsed, faulty fields
    // included: 15 characters and the NUL give 16.
    break_id(DeviceIdAnswer::Kind::Text, "MFG:K;MDL;;S:zz");
    std::tie(room, returned) = query();
    EXPECT_EQ(room.substr(0, returned), std::string("MFG:K;MDL;;S:zz\0", 16));
}

TEST_F(DeviceIdQuery, RequestsThatAreNotServed) {
    DWORD returned = 0;
    char room[8];
    EXPECT_FALSE(DeviceIoControl(device, 0x00220000, nullptr, 0, room, sizeof room, &returned,
                                 nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
    // This fault names the port, while break_id names the printer; both reach the device opened by
    // its path. The error given here is what GetLastError must report.
    machine::current().part<machine::Faults>().fail({"DeviceIoControl", "USB001", ERROR_BUSY});
    EXPECT_FALSE(DeviceIoControl(device, IOCTL_PAR_QUERY_DEVICE_ID, nullptr, 0, room, sizeof room,
                                 &returned, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_BUSY);
    // The fault is still set, yet a null handle answers ERROR_INVALID_HANDLE and not ERROR_BUSY.
    EXPECT_FALSE(DeviceIoControl(nullptr, IOCTL_PAR_QUERY_DEVICE_ID, nullptr, 0, room,
                                 sizeof room, &returned, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// The INQUIRY block as the IEEE 1394 port fills it.
SCSI_PASS_THROUGH_DIRECT inquiry(BYTE allocation, void* buffer, ULONG length) {
    // Zeroing first leaves the fields not set below at 0, among them ScsiStatus and the other
    // command bytes.
    SCSI_PASS_THROUGH_DIRECT block{};
    block.Length = sizeof block;
    block.TargetId = 1;
    block.CdbLength = 6;
    block.DataIn = SCSI_IOCTL_DATA_IN;
    block.DataTransferLength = length;
    block.TimeOutValue = 2;
    block.DataBuffer = buffer;
    block.Cdb[0] = SCSIOP_INQUIRY;
    // The allocation byte is independent of the buffer length: the tests pass 0 with 200 bytes and
    // 94 with 8 bytes.
    block.Cdb[4] = allocation;
    return block;
}

// These are the offsets of a 64-bit build. The pointer needs 8-byte alignment, which puts
// DataBuffer at 24; Cdb begins at 36 and its 16 bytes end at 52, which is padded to 56. A 32-bit
// layout would not match.
TEST(ScsiBlock, NativeLayoutOfTheFieldsThePortFills) {
    EXPECT_EQ(offsetof(SCSI_PASS_THROUGH_DIRECT, DataIn), 8u);
    EXPECT_EQ(offsetof(SCSI_PASS_THROUGH_DIRECT, DataTransferLength), 12u);
    EXPECT_EQ(offsetof(SCSI_PASS_THROUGH_DIRECT, DataBuffer), 24u);
    EXPECT_EQ(offsetof(SCSI_PASS_THROUGH_DIRECT, Cdb), 36u);
    EXPECT_EQ(sizeof(SCSI_PASS_THROUGH_DIRECT), 56u);
}

TEST_F(DeviceIdQuery, InquiryAnswersTheDeviceIdFromByte98) {
    machine_.office->id = "MFG:K;MDL:1394;";
    std::string data(200, 'x');
    auto block = inquiry(0, data.data(), 200);
    DWORD returned = 0;
    // The same block is input and output, so the status and the transferred length come back in
    // the fields that carried the request.
    ASSERT_TRUE(DeviceIoControl(device, IOCTL_SCSI_PASS_THROUGH_DIRECT, &block, sizeof block,
                                &block, sizeof block, &returned, nullptr));
    EXPECT_EQ(returned, sizeof block);
    EXPECT_EQ(block.ScsiStatus, 0);
    // DataTransferLength went in as 200 and comes back as the bytes that carry meaning: 98 before
    // the id, then 15 characters and a NUL, 114 in all.
    EXPECT_EQ(block.DataTransferLength, 98u + 16u);
    EXPECT_EQ(data[0], 0x02);  // a printer
    EXPECT_EQ(data.substr(98, 16), std::string("MFG:K;MDL:1394;\0", 16));
    EXPECT_EQ(data[120], '\0');  // the rest of the room is cleared

    // Allocation 94: the 8 bytes that begin the standard data, whatever the room.
    std::string eight(8, 'x');
    // The block is built anew because the last call overwrote its DataTransferLength with 114.
    block = inquiry(94, eight.data(), 8);
    ASSERT_TRUE(DeviceIoControl(device, IOCTL_SCSI_PASS_THROUGH_DIRECT, &block, sizeof block,
                                &block, sizeof block, &returned, nullptr));
    EXPECT_EQ(block.DataTransferLength, 8u);
    EXPECT_EQ(eight.substr(0, 4), std::string("\x02\x00\x05\x02", 4));

    // A room of 98 bytes holds no device id at all.
    block = inquiry(0, data.data(), 98);
    // The id would begin at offset 98, just past the stated length, so the call succeeds with the
    // 98 bytes before it. The buffer itself is still 200 bytes long; only the length given is
    // smaller.
    ASSERT_TRUE(DeviceIoControl(device, IOCTL_SCSI_PASS_THROUGH_DIRECT, &block, sizeof block,
                                &block, sizeof block, &returned, nullptr));
    EXPECT_EQ(block.DataTransferLength, 98u);
}

TEST_F(DeviceIdQuery, OtherScsiCommandsAndBadBlocks) {
    std::string data(16, 'x');
    auto block = inquiry(0, data.data(), 16);
    block.Cdb[0] = 0x00;  // TEST UNIT READY is not served
    DWORD returned = 0;
    // DeviceIoControl returns TRUE although the command is refused. The refusal shows in
    // ScsiStatus, with a transfer length of 0 and an untouched buffer, so a caller has to check
    // both levels.
    ASSERT_TRUE(DeviceIoControl(device, IOCTL_SCSI_PASS_THROUGH_DIRECT, &block, sizeof block,
                                &block, sizeof block, &returned, nullptr));
    EXPECT_NE(block.ScsiStatus, 0);
    EXPECT_EQ(block.DataTransferLength, 0u);
    EXPECT_EQ(data, std::string(16, 'x'));

    block = inquiry(0, data.data(), 16);
    // The input size passed to the call and the Length inside the block are checked separately:
    // here only the first is wrong, below only the second.
    EXPECT_FALSE(DeviceIoControl(device, IOCTL_SCSI_PASS_THROUGH_DIRECT, &block, sizeof block - 1,
                                 &block, sizeof block, &returned, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    block.Length = 44;  // a 32-bit caller's block
    EXPECT_FALSE(DeviceIoControl(device, IOCTL_SCSI_PASS_THROUGH_DIRECT, &block, sizeof block,
                                 &block, sizeof block, &returned, nullptr));
}

}  // namespace

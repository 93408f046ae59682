// Raw documents through the spooler: what reaches the printer, when the machine lets it go, and
// the queue commands (pause, resume, cancel).
#include <gtest/gtest.h>

#include "machine/call_log.h"
#include "machine/print_queues.h"
#include "platform/test_printer.h"
#include "win/error.h"
#include "win/winspool/spooler.h"

namespace {

using machine::Bytes;
using testing_printer::bytes_of;

// Each test opens a queue, sends raw documents and looks at both ends: queued() tells what the
// spooler still holds, and the jobs of machine_.office tell what the printer received. The
// settings of queues decide when a job passes from one to the other.
class SpoolerJobs : public testing::Test {
protected:
    testing_printer::TwoPrinters machine_;
    // Must stay below machine_, because it refers to a part of the machine that machine_ sets up
    // and members are set up in order of declaration.
    machine::PrintQueues& queues = machine::current().part<machine::PrintQueues>();

    // The rights are fixed when the handle is opened, so a test that needs to administer the queue
    // must ask for that here. A failed open is reported with its error and gives a null handle.
    HANDLE open(const char* name, DWORD access = PRINTER_ACCESS_USE) {
        PRINTER_DEFAULTSA defaults{nullptr, nullptr, access};
        HANDLE h = nullptr;
        EXPECT_TRUE(OpenPrinterA(name, &h, &defaults)) << GetLastError();
        return h;
    }

    // Answers the job's number, or 0 if the document was refused.
    static DWORD start(HANDLE h, const char* document) {
        DOC_INFO_1A info{const_cast<LPSTR>(document), nullptr, const_cast<LPSTR>("RAW")};
        return StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&info));
    }

    // True only if the whole text was taken, so a short write counts as a failure.
    static bool write(HANDLE h, const std::string& text) {
        DWORD written = 0;
        return WritePrinter(h, const_cast<char*>(text.data()), static_cast<DWORD>(text.size()),
                            &written) &&
               written == text.size();
    }

    // ASSERT macros return from the function they stand in, which is why this one returns void. A
    // failure ends only this function and not the test that called it.
    static void send(HANDLE h, const char* document, const std::string& text) {
        ASSERT_NE(start(h, document), 0u);
        ASSERT_TRUE(StartPagePrinter(h));
        ASSERT_TRUE(write(h, text));
        ASSERT_TRUE(EndPagePrinter(h));
        ASSERT_TRUE(EndDocPrinter(h));
    }

    // Asks for the size, then for the printer's level 2 record, and takes the job count from it.
    // The count is copied out before the block is freed.
    static DWORD queued(HANDLE h) {
        DWORD needed = 0;
        GetPrinterA(h, 2, nullptr, 0, &needed);
        std::vector<std::uint64_t> block(needed / 8 + 1);
        auto* buffer = reinterpret_cast<LPBYTE>(block.data());
        EXPECT_TRUE(GetPrinterA(h, 2, buffer, needed, &needed));
        return reinterpret_cast<PRINTER_INFO_2A*>(buffer)->cJobs;
    }
};

TEST_F(SpoolerJobs, RawJobArrivesByteForByte) {
    HANDLE h = open("office");  // queue names ignore case
    const std::string esc_uel = "\x1b%-12345X";
    ASSERT_NE(start(h, "Cleaning Page"), 0u);
    ASSERT_TRUE(StartPagePrinter(h));
    // The length is given because the text begins with a zero byte; without it the string would
    // end there and be empty.
    ASSERT_TRUE(write(h, std::string("\x00\x01", 2) + "PCL"));
    ASSERT_TRUE(write(h, esc_uel));
    ASSERT_TRUE(EndPagePrinter(h));
    ASSERT_TRUE(EndDocPrinter(h));
    ASSERT_TRUE(ClosePrinter(h));

    ASSERT_EQ(machine_.office->jobs.size(), 1u);
    const auto& job = machine_.office->jobs[0];
    EXPECT_EQ(job.document_name, "Cleaning Page");
    EXPECT_EQ(job.datatype, "RAW");
    // The printer sees one run of bytes: the border between the two writes is gone, and the
    // leading zero byte is still there.
    EXPECT_EQ(job.data, bytes_of(std::string("\x00\x01PCL", 5) + esc_uel));
    EXPECT_TRUE(machine_.lab->jobs.empty());

    // The record shows each write with its bytes.
    const auto writes = machine::current().part<machine::CallLog>().calls_to("WritePrinter");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].target, "Office");
    EXPECT_EQ(writes[1].data, bytes_of(esc_uel));
}

TEST_F(SpoolerJobs, HeldJobWaitsInTheQueueUntilReleased) {
    queues.hold("Office", true);
    HANDLE h = open("Office");
    send(h, "Test Page", "abc");
    // Ending the document is not enough while the queue is held: the job counts as queued and the
    // printer has nothing.
    EXPECT_EQ(queued(h), 1u);
    EXPECT_TRUE(machine_.office->jobs.empty());

    DWORD needed = 0;
    DWORD count = 0;
    // Asks for one job from index 0 at level 2. Without a buffer the call fails and gives only the
    // size.
    EXPECT_FALSE(EnumJobsA(h, 0, 1, 2, nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    std::vector<std::uint64_t> block(needed / 8 + 1);
    auto* buffer = reinterpret_cast<LPBYTE>(block.data());
    ASSERT_TRUE(EnumJobsA(h, 0, 1, 2, buffer, needed, &needed, &count));
    ASSERT_EQ(count, 1u);
    const auto& info = *reinterpret_cast<JOB_INFO_2A*>(buffer);
    EXPECT_STREQ(info.pDocument, "Test Page");
    EXPECT_STREQ(info.pDatatype, "RAW");
    EXPECT_STREQ(info.pPrinterName, "Office");
    EXPECT_EQ(info.Size, 3u);
    // Positions count from 1, while the index passed to EnumJobsA counts from 0.
    EXPECT_EQ(info.Position, 1u);
    ASSERT_NE(info.pDevMode, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(info.pDevMode->dmDeviceName), "Office");
    EXPECT_EQ(info.pDevMode->dmSize, sizeof(DEVMODEA));

    // The answer is the number of jobs let go.
    EXPECT_EQ(queues.release("Office"), 1u);
    EXPECT_EQ(queued(h), 0u);
    ASSERT_EQ(machine_.office->jobs.size(), 1u);
    EXPECT_EQ(machine_.office->jobs[0].data, bytes_of("abc"));
    ClosePrinter(h);
}

TEST_F(SpoolerJobs, DocumentBeingWrittenCountsAsQueued) {
    HANDLE h = open("Office");
    ASSERT_NE(start(h, "Doc"), 0u);
    // The job counts from StartDocPrinterA on, before a page or a byte has been written.
    EXPECT_EQ(queued(h), 1u);
    ASSERT_TRUE(EndDocPrinter(h));
    EXPECT_EQ(queued(h), 0u);
    ClosePrinter(h);
}

TEST_F(SpoolerJobs, ForeignJobKeepsTheQueueBusyUntilReleased) {
    // A job that is not ours sits in the queue, so a caller that waits for the queue to become
    // empty would wait on it even after its own document has gone.
    const auto id = queues.add_foreign_job("Office", "Another program's letter");
    ASSERT_NE(id, 0u);
    HANDLE h = open("Office");
    EXPECT_EQ(queued(h), 1u);
    send(h, "Mine", "x");
    EXPECT_EQ(queued(h), 1u);  // the printer took ours; the other stays
    EXPECT_EQ(queues.release("Office"), 1u);
    EXPECT_EQ(queued(h), 0u);
    ClosePrinter(h);
}

TEST_F(SpoolerJobs, PausedPrinterKeepsJobsUntilResumed) {
    HANDLE user = open("Office");
    // This handle was opened for use only, so the command is refused even though the queue itself
    // allows administration.
    EXPECT_FALSE(SetPrinterA(user, 0, nullptr, PRINTER_CONTROL_PAUSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    HANDLE admin = open("Office", PRINTER_ACCESS_ADMINISTER);
    // Level 0 with no data means that only the command counts. The pause belongs to the queue, so
    // it also holds what is sent through the other handle.
    ASSERT_TRUE(SetPrinterA(admin, 0, nullptr, PRINTER_CONTROL_PAUSE));
    send(user, "Doc", "abc");
    EXPECT_EQ(queued(user), 1u);
    EXPECT_TRUE(machine_.office->jobs.empty());
    // Resuming delivers the waiting job by itself; no release call is needed.
    ASSERT_TRUE(SetPrinterA(admin, 0, nullptr, PRINTER_CONTROL_RESUME));
    EXPECT_EQ(queued(user), 0u);
    EXPECT_EQ(machine_.office->jobs.size(), 1u);
    ClosePrinter(user);
    ClosePrinter(admin);
}

TEST_F(SpoolerJobs, CancelledJobNeverReachesThePrinter) {
    queues.hold("Office", true);
    HANDLE h = open("Office");
    send(h, "Doc", "abc");
    // at() throws if the queue is empty, so a job that slipped through ends the test here.
    const DWORD id = queues.jobs("Office").at(0).id;
    EXPECT_FALSE(SetJobA(h, id + 100, 0, nullptr, JOB_CONTROL_CANCEL));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // The job's own pause is separate from the hold on the queue, so release leaves it and answers
    // 0. Deleting works on a paused job.
    ASSERT_TRUE(SetJobA(h, id, 0, nullptr, JOB_CONTROL_PAUSE));
    EXPECT_EQ(queues.release("Office"), 0u);  // a paused job stays
    ASSERT_TRUE(SetJobA(h, id, 0, nullptr, JOB_CONTROL_DELETE));
    EXPECT_EQ(queued(h), 0u);
    EXPECT_TRUE(machine_.office->jobs.empty());
    ClosePrinter(h);
}

TEST_F(SpoolerJobs, AbsentPrinterKeepsItsJobsUntilItIsBack) {
    auto& printers = machine::current().part<machine::Printers>();
    // An absent printer doesn't disturb the sender: opening and the whole document succeed, and
    // the job stays in the queue.
    printers.set_absent("Office", true);
    HANDLE h = open("Office");
    send(h, "Doc", "abc");
    EXPECT_EQ(queued(h), 1u);
    printers.set_absent("Office", false);
    queues.deliver_waiting();
    EXPECT_EQ(queued(h), 0u);
    EXPECT_EQ(machine_.office->jobs.size(), 1u);
    ClosePrinter(h);
}

// The document is left without EndDocPrinter. Closing the handle ends it and what was written is
// printed, so closing is no way to cancel a job.
TEST_F(SpoolerJobs, ClosingWithADocumentOpenEndsIt) {
    HANDLE h = open("Office");
    ASSERT_NE(start(h, "Doc"), 0u);
    ASSERT_TRUE(write(h, "abc"));
    ASSERT_TRUE(ClosePrinter(h));
    ASSERT_EQ(machine_.office->jobs.size(), 1u);
    EXPECT_EQ(machine_.office->jobs[0].data, bytes_of("abc"));
}

// One kind of document that StartDocPrinterA turns down, with the error it must leave. A null
// output_file means the job goes to the printer.
struct DocumentCase {
    const char* what;
    DWORD level;
    const char* datatype;
    const char* output_file;
    DWORD error;
};

class SpoolerDocuments : public SpoolerJobs, public testing::WithParamInterface<DocumentCase> {};

TEST_P(SpoolerDocuments, RefusedWithTheError) {
    HANDLE h = open("Office");
    const auto& c = GetParam();
    // The record always has the level 1 layout, even when the case passes level 2; that case
    // expects the level itself to be refused.
    DOC_INFO_1A info{const_cast<LPSTR>("Doc"), const_cast<LPSTR>(c.output_file),
                     const_cast<LPSTR>(c.datatype)};
    EXPECT_EQ(StartDocPrinterA(h, c.level, reinterpret_cast<LPBYTE>(&info)), 0u);
    EXPECT_EQ(GetLastError(), c.error);
    ClosePrinter(h);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpoolerDocuments,
    testing::Values(DocumentCase{"level 2", 2, "RAW", nullptr, ERROR_INVALID_LEVEL},
                    DocumentCase{"EMF datatype", 1, "NT EMF 1.008", nullptr,
                                 ERROR_INVALID_DATATYPE},
                    DocumentCase{"to a file", 1, "RAW", "out.prn", ERROR_NOT_SUPPORTED}),
    [](const auto& case_info) {
        // Characters not allowed in a test name become underscores, so "to a file" gives
        // "to_a_file". The cast matters because isalnum is undefined for negative values.
        std::string name = case_info.param.what;
        for (auto& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Goes through the calls out of order on one handle: page, write and end before any document, then
// a second document and a page's end while the first document is open.
TEST_F(SpoolerJobs, PageAndWriteNeedAnOpenDocument) {
    HANDLE h = open("Office");
    EXPECT_FALSE(StartPagePrinter(h));
    EXPECT_EQ(GetLastError(), ERROR_SPL_NO_STARTDOC);
    EXPECT_FALSE(write(h, "x"));
    EXPECT_FALSE(EndDocPrinter(h));
    ASSERT_NE(start(h, "Doc"), 0u);
    EXPECT_EQ(start(h, "Second"), 0u);  // one document at a time per handle
    EXPECT_FALSE(EndPagePrinter(h));    // no page open
    ClosePrinter(h);
}

TEST_F(SpoolerJobs, UnknownQueueAndAdministrationRefused) {
    // Starts as a value that is not null, so the null found below shows that a failed open clears
    // the handle.
    HANDLE h = reinterpret_cast<HANDLE>(1);
    EXPECT_FALSE(OpenPrinterA("Nowhere", &h, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    EXPECT_EQ(h, nullptr);

    // A second queue on the port that Office uses, differing in that it may not be administered.
    machine::PrinterDescription shared;
    shared.name = "Shared";
    shared.port = "USB001";
    shared.driver = "Kestrel 5400 Series";
    shared.administer = false;
    machine::current().part<machine::Printers>().add_printer(shared);
    PRINTER_DEFAULTSA admin{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
    // The refusal comes when the handle is opened, not at the first command. Without defaults the
    // same queue opens.
    EXPECT_FALSE(OpenPrinterA("Shared", &h, &admin));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(OpenPrinterA("Shared", &h, nullptr));
    ClosePrinter(h);
}

TEST_F(SpoolerJobs, PrinterDataValues) {
    // The length of 11 keeps the terminating zero in the stored data: 10 characters and the null.
    queues.set_printer_data("Office", "CTR:00249", {1, bytes_of(std::string("CTR:249 7;\0", 11))});
    HANDLE h = open("Office");
    BYTE buffer[16] = {};
    DWORD needed = 0;
    DWORD type = 0;
    // Four bytes are too few for 11, so the call answers ERROR_MORE_DATA and gives the size. The
    // error is the return value here, not something to fetch with GetLastError.
    EXPECT_EQ(GetPrinterDataA(h, const_cast<LPSTR>("ctr:00249"), &type, buffer, 4, &needed),
              ERROR_MORE_DATA);
    EXPECT_EQ(needed, 11u);
    EXPECT_EQ(GetPrinterDataA(h, const_cast<LPSTR>("CTR:00249"), &type, buffer, sizeof buffer,
                              &needed),
              ERROR_SUCCESS);
    EXPECT_EQ(type, 1u);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "CTR:249 7;");
    // The name must match in full apart from case: "CTR:249" does not find "CTR:00249". The type
    // may be left out by passing null.
    EXPECT_EQ(GetPrinterDataA(h, const_cast<LPSTR>("CTR:249"), nullptr, buffer, sizeof buffer,
                              &needed),
              ERROR_FILE_NOT_FOUND);
    ClosePrinter(h);
}

}  // namespace

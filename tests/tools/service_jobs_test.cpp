// The command jobs: the bytes each job carries (the PCL writer's own), the documents and waits
// around them, and which results count as sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devaccess/device_machine.h"
#include "devaccess/device_port.h"
#include "devaccess/kvo_object_ids.h"
#include "devaccess/pcl_encoding.h"
#include "tools/service_jobs.h"

namespace {

using devtest::DeviceMachine;
using devtest::Dump;
using namespace KvoObjectIds;

// The Universal Exit Language sequence, ESC %-12345X, in the spaced upper-case hex that Dump is
// expected to give. It ends a request job and is the whole of the closing alignment job.
constexpr const char* kUel = "1B 25 2D 31 32 33 34 35 58";

// A recorded job with its data already turned into hex text, so that a failed comparison shows
// readable bytes. The defaulted comparison covers all three members, which lets whole job lists be
// compared in order.
struct Job {
    std::string name;
    std::string datatype;
    std::string bytes;
    bool operator==(const Job&) const = default;
};

std::vector<Job> JobsOf(devtest::RecordingPrinter& printer) {
    std::vector<Job> jobs;
    for (const auto& job : printer.jobs) jobs.push_back({job.document_name, job.datatype, Dump(job.data)});
    return jobs;
}

// GoogleTest finds this through the namespace of Job when it prints a mismatch; without it a
// failure would show raw object bytes.
std::ostream& operator<<(std::ostream& out, const Job& job) {
    return out << job.name << " " << job.datatype << " [" << job.bytes << "]";
}

// The value and type are passed on as they stand. The bytes leave out the closing UEL, which the
// test adds itself.
struct RequestCase {
    const char* what;
    KvoOid oid;
    int value;
    int type;
    std::string bytes;
};

void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.what; }

class RequestJob : public ::testing::TestWithParam<RequestCase> {};

// Comparing the complete lists of jobs and sleeps also rules out a second job or an extra wait,
// not just a wrong byte.
TEST_P(RequestJob, CarriesTheWritersRequestAfterTheWait) {
    DeviceMachine m;
    auto printer = m.AddPrinter("P", "USB001");
    const RequestCase& c = GetParam();
    ASSERT_TRUE(SendKvoIntRequestJob(c.oid, c.value, c.type, CreateDevicePort("P", 2), "P"));
    EXPECT_EQ(JobsOf(*printer), (std::vector<Job>{{"Test Page", "RAW", c.bytes + " " + kUel}}));
    EXPECT_EQ(DeviceMachine::Clock().sleeps(), std::vector<std::uint32_t>{500});
}

// The value stands in the last four bytes, high byte first: 1000 is 0x3E8 and ends as 00 00 03 E8,
// 300 ends as 00 00 01 2C, and 25700 is 0x6464 and ends as 00 00 64 64.
INSTANTIATE_TEST_SUITE_P(
    Values, RequestJob,
    ::testing::Values(
        RequestCase{"configuration page", OID_SERVICE_REQUEST, 1000, 1,
                    "1B 26 62 31 37 57 4B 56 4F 20 04 00 04 01 01 05 02 04 04 00 00 03 E8"},
        RequestCase{"first clean", OID_CLEAN_LEVEL, 300, 1,
                    "1B 26 62 31 39 57 4B 56 4F 20 04 00 06 01 04 01 05 01 01 04 04 00 00 01 2C"},
        RequestCase{"intermediate clean", OID_CLEAN_LEVEL, 100, 1,
                    "1B 26 62 31 39 57 4B 56 4F 20 04 00 06 01 04 01 05 01 01 04 04 00 00 00 64"},
        RequestCase{"colour value", OID_COLOR_CALIBRATION, 25700, 2,
                    "1B 26 62 31 39 57 4B 56 4F 20 04 00 06 01 04 01 05 01 09 08 04 00 00 64 64"}),
    [](const ::testing::TestParamInfo<RequestCase>& test) {
        // GoogleTest takes only letters, digits and underscores in these names. Just the spaces
        // are replaced here, so "first clean" becomes first_clean, and a description with other
        // punctuation would be rejected.
        std::string name = test.param.what;
        for (char& ch : name) ch = ch == ' ' ? '_' : ch;
        return name;
    });

TEST(RequestJob, SendsNothingWithoutIdentifierValuePortOrPrinter) {
    DeviceMachine m;
    auto printer = m.AddPrinter("P", "USB001");
    const BYTE value[4] = {1, 0, 0, 0};
    EXPECT_FALSE(SendKvoIntRequestJob(nullptr, 1, 1, CreateDevicePort("P", 2), "P"));
    EXPECT_FALSE(SendKvoRequestJob(OID_CLEAN_LEVEL, nullptr, 4, 1, CreateDevicePort("P", 2), "P"));
    EXPECT_FALSE(SendKvoRequestJob(OID_CLEAN_LEVEL, value, 4, 1, nullptr, "P"));
    // The port is for a printer that exists but the job names another, so the refusal has to come
    // from the job's own printer name.
    EXPECT_FALSE(SendKvoIntRequestJob(OID_CLEAN_LEVEL, 1, 1, CreateDevicePort("P", 2), "Absent"));
    // One byte over the longest field a request can hold, which pins the upper bound.
    const std::vector<BYTE> tooLong(KVO_REQUEST_MAX_FIELD + 1, 7);
    EXPECT_FALSE(SendKvoRequestJob(OID_CLEAN_LEVEL, tooLong.data(), static_cast<DWORD>(tooLong.size()),
                                   4, CreateDevicePort("P", 2), "P"));
    EXPECT_TRUE(printer->jobs.empty());
    // No sleep may be recorded either: a request that is turned down must not cost the caller the
    // half second.
    EXPECT_TRUE(DeviceMachine::Clock().sleeps().empty());
}

TEST(RequestJob, AFailedWriteIsReported) {
    DeviceMachine m;
    m.AddPrinter("P", "USB001");
    // The printer still opens, so the false result has to come from the write itself.
    DeviceMachine::Faults().fail({"WritePrinter", "P", 5, 0, 0});
    EXPECT_FALSE(SendKvoIntRequestJob(OID_CLEAN_LEVEL, 300, 1, CreateDevicePort("P", 2), "P"));
}

struct AlignCase {
    const char* what;
    std::vector<int> rows;
    unsigned opensBeforeFailure;  // OpenPrinterA calls that succeed before one fails; 99: none fails
    bool result;
    std::vector<std::string> jobs;  // document name and the row's value byte ("" for the UEL job)
    std::vector<std::uint32_t> sleeps;
};

void PrintTo(const AlignCase& c, std::ostream* out) { *out << c.what; }

class AlignJobs : public ::testing::TestWithParam<AlignCase> {};

// The wait belongs to a row's job: three rows sleep three times, and the closing job adds none.
TEST_P(AlignJobs, SendOneJobPerRowThenTheClosingJob) {
    DeviceMachine m;
    auto printer = m.AddPrinter("P", "USB001");
    const AlignCase& c = GetParam();
    // The fault lets the given number of opens through and then fails a single one. This counts
    // jobs only as long as a job opens the printer exactly once.
    if (c.opensBeforeFailure != 99)
        DeviceMachine::Faults().fail({"OpenPrinterA", "P", 1801, c.opensBeforeFailure, 1});
    EXPECT_EQ(SendAlignSettingsJobs(c.rows.data(), static_cast<int>(c.rows.size()), 2, "P"), c.result);
    std::vector<std::string> jobs;
    for (const auto& job : printer->jobs) {
        // Byte 6 is the row's number and byte 9 its value: the record 1B 2A 6F 35 57 1A 01 00 02
        // 05 00 reads as "row 1 = 5".
        jobs.push_back(job.document_name == "Align Settings"
                           ? "row " + std::to_string(job.data[6]) + " = " + std::to_string(job.data[9])
                           : job.document_name);
    }
    EXPECT_EQ(jobs, c.jobs);
    EXPECT_EQ(DeviceMachine::Clock().sleeps(), c.sleeps);
}

// 300 is 0x12C, so its low byte is 44. With one open let through, row 2 is lost, yet row 3 keeps
// its number and the closing job still goes. With two let through, the failing open is the closing
// job's.
INSTANTIATE_TEST_SUITE_P(
    Rows, AlignJobs,
    ::testing::Values(
        AlignCase{"no rows", {}, 99, true, {"Validation Page"}, {}},
        AlignCase{"one row of 300 goes out as its low byte", {300}, 99, true,
                  {"row 1 = 44", "Validation Page"}, {500}},
        AlignCase{"three rows", {3, 7, 11}, 99, true,
                  {"row 1 = 3", "row 2 = 7", "row 3 = 11", "Validation Page"}, {500, 500, 500}},
        AlignCase{"a row the printer did not take fails the whole", {3, 7, 11}, 1, false,
                  {"row 1 = 3", "row 3 = 11", "Validation Page"}, {500, 500}},
        AlignCase{"the closing job not sent fails", {3, 7}, 2, false, {"row 1 = 3", "row 2 = 7"},
                  {500, 500}}),
    [](const ::testing::TestParamInfo<AlignCase>& test) { return "case" + std::to_string(test.index); });

TEST(AlignJobs, RowsThatAreNotThereSendNothing) {
    DeviceMachine m;
    auto printer = m.AddPrinter("P", "USB001");
    // A count of two without an array stops even the closing job, unlike a count of zero, which
    // sends it and succeeds.
    EXPECT_FALSE(SendAlignSettingsJobs(nullptr, 2, 1, "P"));
    EXPECT_TRUE(printer->jobs.empty());
}

TEST(AlignJobs, RecordsAreTheWritersRecords) {
    DeviceMachine m;
    auto printer = m.AddPrinter("P", "USB001");
    const int rows[] = {5};
    // 258 is 0x0102, and just its low byte, 02, reaches the record.
    ASSERT_TRUE(SendAlignSettingsJobs(rows, 1, 258, "P"));
    EXPECT_EQ(JobsOf(*printer), (std::vector<Job>{{"Align Settings", "RAW", "1B 2A 6F 35 57 1A 01 00 02 05 00"},
                                                  {"Validation Page", "RAW", kUel}}));
}

}  // namespace

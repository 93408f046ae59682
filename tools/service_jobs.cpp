/*
 * Sends management requests and alignment rows to a printer, opened by name, as raw spooler jobs.
 * Each job opens the printer, sends its bytes and closes the handle again, so no handle is kept
 * from one job to the next. A request waits between opening the printer and sending; the alignment
 * rows wait after their jobs instead, and a closing job that carries just the UEL follows them.
 */
#include "tools/service_jobs.h"

#include <memory>

#include "devaccess/device_port.h"
#include "devaccess/pcl_encoding.h"
#include "devaccess/spooler_helpers.h"
#include "win/kernel32/time.h"
#include "win/winspool/spooler.h"

namespace {

constexpr DWORD kJobPause = 500;

// One raw job on the printer opened by name; false when it does not open.
bool SendNamedJob(const char* printerName, const void* bytes, std::size_t length,
                  const char* documentName, bool* opened) {
    // `opened` is reported apart from the result, so the caller can tell a printer that did not
    // open from a job that failed on an open one.
    HANDLE printer = nullptr;
    *opened = OpenPrinterA(printerName, &printer, nullptr) != FALSE;
    if (!*opened) return false;
    const bool sent = SendRawJob(printer, bytes, static_cast<DWORD>(length), documentName);
    ClosePrinter(printer);
    return sent;
}

}  // namespace

bool SendKvoRequestJob(KvoOid oid, const BYTE* value, DWORD valueLength, int valueType,
                       ADevicePort* port, const char* printerName) {
    // The job owns the port from the call on, whatever becomes of the request.
    const std::unique_ptr<ADevicePort, decltype(&DestroyDevicePort)> owned(port, DestroyDevicePort);
    if (oid == nullptr || value == nullptr || port == nullptr) return false;
    const ByteVector request = EncodeKvoRequest(oid, value, valueLength, valueType);
    if (request.empty()) return false;

    HANDLE printer = nullptr;
    if (!OpenPrinterA(printerName, &printer, nullptr)) return false;
    Sleep(kJobPause);
    const bool sent =
        SendRawJob(printer, request.data(), static_cast<DWORD>(request.size()), "Test Page");
    ClosePrinter(printer);
    return sent;
}

bool SendKvoIntRequestJob(KvoOid oid, int value, int valueType, ADevicePort* port,
                          const char* printerName) {
    const ByteVector bytes = IntValueBytes(value);
    // Ownership of `port` passes on with this call, so it must not be destroyed here as well.
    return SendKvoRequestJob(oid, bytes.data(), static_cast<DWORD>(bytes.size()), valueType, port,
                             printerName);
}

bool SendAlignSettingsJobs(const int* rowValues, int rowCount, int pattern,
                           const char* printerName) {
    // A null array passes when there are no rows; the loop is then skipped and the closing job
    // alone is sent.
    if (rowValues == nullptr && rowCount > 0) return false;
    bool allSent = true;
    unsigned char record[PCL_ALIGNMENT_RECORD_LENGTH];
    for (int i = 0; i < rowCount; ++i) {
        EncodeAlignmentRecord(record, i, pattern, rowValues[i]);
        bool opened = false;
        // The send stands left of `&&`, so a row that failed earlier does not keep the later rows
        // from being sent.
        allSent = SendNamedJob(printerName, record, sizeof record, "Align Settings", &opened) &&
                  allSent;
        // The wait depends on the printer having opened, not on success: a job that failed on an
        // open printer is followed by the pause too.
        if (opened) Sleep(kJobPause);
    }
    bool opened = false;
    return SendNamedJob(printerName, PCL_UEL, PCL_UEL_LENGTH, "Validation Page", &opened) &&
           allSent;
}

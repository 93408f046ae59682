// The command jobs the print-quality tools send themselves, as raw spooler jobs: a management
// request (when the management library does not serve the printer) and the rows chosen in the
// cartridge alignment wizard. Their bytes are those the PCL command writer sends.
#pragma once

#include "devaccess/kvo_object_ids.h"
#include "win/types.h"

class ADevicePort;

// Sends one management request for `oid` as the raw job "Test Page", 500 ms after the printer
// opened. `port` is handed over and always deleted; it is never written to. False when the
// identifier, the value or the port is missing, the request cannot be encoded, the printer does
// not open or the job fails.
bool SendKvoRequestJob(KvoOid oid, const BYTE* value, DWORD valueLength, int valueType,
                       ADevicePort* port, const char* printerName);
// The same with the four bytes of an integer.
bool SendKvoIntRequestJob(KvoOid oid, int value, int valueType, ADevicePort* port,
                          const char* printerName);

// One "Align Settings" job per row (row i + 1, the pattern and the row's value, low bytes), each
// followed by 500 ms, then the closing UEL as "Validation Page". True only when every row job
// and the closing job went through. A row whose printer does not open is skipped without a wait.
bool SendAlignSettingsJobs(const int* rowValues, int rowCount, int pattern,
                           const char* printerName);

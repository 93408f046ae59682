// The survey answers that the printer's usage software stored on the computer: where its
// "50.ini" lies for a printer, and the survey answer that the file's records give.
#pragma once

#include <optional>
#include <string>

#include "fw/string.h"

// The folder below which each printer's usage data lies, in a folder named for the printer.
inline constexpr const char* kUsageDataFolder =
    "C:\\Documents and Settings\\All Users\\Application Data\\Torvane\\Pictavo\\";

// Whether a printer name or serial number may become a folder name of the stored answers' path:
// 1 to 64 letters, digits, blanks, '-', '_' and '.', with no ".." in it and not "." alone, so
// that the path never leaves the usage data's folder.
bool IsUsagePathName(const std::string& name);

// The first "<subfolder>\Data\tvusage\<serial number>\50.ini" that exists below `folder`, for its
// subfolders in name order; false when there is none.
bool FindUsageDataFile(const CString& folder, const std::string& serialNumber, CString& path);

// The survey answer of a stored answers file: "1.0" followed by one part for each of its
// records 0, 1 and 2 (header line, value line, one more line), up to the first record above 2,
// which closes it with ".0.0". Nothing when the file cannot be read, is larger than 64 KiB, holds
// a value that is not a decimal number of 1 to 9 digits, or makes an answer longer than 64
// characters.
std::optional<std::string> ReadUsageDataAnswers(const char* path);

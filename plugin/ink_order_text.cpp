// The ink-order text and the search for the one an earlier run wrote.
#include "plugin/ink_order_text.h"

#include <iterator>

#include "win/profile.h"

namespace {

constexpr const char* kHeader =
    "\n\n[InkOrderParts]\nBlackPrintPart\nYellowPrintPart\nCyanPrintPart\nMagentaPrintPart\n\n\n";
// The sections of the cartridges by their position in the list; later positions get none.
constexpr const char* kCartridgeSections[] = {"BlackPrintPart", "YellowPrintPart",
                                              "MagentaPrintPart", "CyanPrintPart"};
constexpr std::size_t kSectionCount = std::size(kCartridgeSections);
constexpr const char* kAfterPartNumber = "\n\n\n";

// A cartridge's section up to its part number.
std::string cartridge_start(std::size_t position) {
    return std::string(position == 0 ? "\n" : "") + "[" + kCartridgeSections[position] +
           "]\nPartNumber= ";
}

// Where the first ink-order text at or after `from` lies in the file: its start and its end.
std::optional<std::pair<std::size_t, std::size_t>> find_written_text(const std::string& file,
                                                                      std::size_t from) {
    const std::string header = win::to_text_mode(kHeader);
    const std::string after = win::to_text_mode(kAfterPartNumber);
    const std::size_t start = file.find(header, from);
    if (start == std::string::npos) return std::nullopt;
    std::size_t end = start + header.size();
    for (std::size_t position = 0; position < kSectionCount; ++position) {
        const std::string section = win::to_text_mode(cartridge_start(position));
        if (file.compare(end, section.size(), section) != 0) break;
        const std::size_t lineEnd = file.find("\r\n", end + section.size());
        if (lineEnd == std::string::npos || file.compare(lineEnd, after.size(), after) != 0) break;
        end = lineEnd + after.size();
    }
    return std::make_pair(start, end);
}

}  // namespace

std::string InkOrderText(const std::vector<std::string>& partNumbers) {
    std::string text = kHeader;
    for (std::size_t position = 0; position < partNumbers.size() && position < kSectionCount;
         ++position)
        text += cartridge_start(position) + partNumbers[position] + kAfterPartNumber;
    return text;
}

std::optional<std::string> ReplaceInkOrderText(const std::string& file, const std::string& text) {
    auto found = find_written_text(file, 0);
    if (!found) return std::nullopt;
    std::string replaced = file.substr(0, found->first) + win::to_text_mode(text);
    std::size_t rest = found->second;
    while ((found = find_written_text(file, rest))) {
        replaced += file.substr(rest, found->first - rest);
        rest = found->second;
    }
    return replaced + file.substr(rest);
}

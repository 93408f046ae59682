// The ink-order text and the search for the one an earlier run wrote.
#include "plugin/ink_order_text.h"

#include <iterator>
#include <string_view>

#include "win/kernel32/profile.h"

namespace {

constexpr std::string_view kHeader =
    "\n\n[InkOrderParts]\nBlackPrintPart\nYellowPrintPart\nCyanPrintPart\nMagentaPrintPart\n\n\n";
// The header up to its list: the blank line and "[InkOrderParts]".
constexpr std::string_view kFirstLine = kHeader.substr(0, kHeader.find("]\n") + 2);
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

enum class Match { whole, cut, other };

// Whether the file holds `piece` at `at`; a file that ends within it holds it cut short.
Match match_at(const std::string& file, std::size_t at, const std::string& piece) {
    const std::string_view rest = std::string_view(file).substr(at);
    if (rest.starts_with(piece)) return Match::whole;
    return std::string_view(piece).starts_with(rest) ? Match::cut : Match::other;
}

// Where the ink-order text that starts at `start` ends: after its header and each whole section,
// or at the end of the file when a write was cut short within it; nothing when what starts
// there is no such text.
std::optional<std::size_t> written_text_end(const std::string& file, std::size_t start) {
    const std::string header = win::to_text_mode(kHeader);
    const std::string after = win::to_text_mode(kAfterPartNumber);
    switch (match_at(file, start, header)) {
        case Match::whole: break;
        case Match::cut: return file.size();
        case Match::other: return std::nullopt;
    }
    std::size_t end = start + header.size();
    for (std::size_t position = 0; position < kSectionCount && end < file.size(); ++position) {
        const std::string section = win::to_text_mode(cartridge_start(position));
        const Match started = match_at(file, end, section);
        if (started != Match::whole) return started == Match::cut ? file.size() : end;
        const std::size_t lineEnd = file.find("\r\n", end + section.size());
        if (lineEnd == std::string::npos) return file.size();  // cut within the part number
        const Match ended = match_at(file, lineEnd, after);
        if (ended != Match::whole) return ended == Match::cut ? file.size() : end;
        end = lineEnd + after.size();
    }
    return end;
}

// Where the first ink-order text at or after `from` lies in the file: its start and its end. Its
// first line ("[InkOrderParts]" after a blank line) must be there whole.
std::optional<std::pair<std::size_t, std::size_t>> find_written_text(const std::string& file,
                                                                      std::size_t from) {
    const std::string firstLine = win::to_text_mode(kFirstLine);
    for (std::size_t start = file.find(firstLine, from); start != std::string::npos;
         start = file.find(firstLine, start + 1)) {
        if (const auto end = written_text_end(file, start)) return std::make_pair(start, *end);
    }
    return std::nullopt;
}

}  // namespace

std::string InkOrderText(const std::vector<std::string>& partNumbers) {
    std::string text(kHeader);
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

#include "tools/stored_answers.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "plugin/file_bytes.h"
#include "win/kernel32/file_system.h"

namespace {

constexpr std::size_t kNameMaxLength = 64;
constexpr DWORD kFileMaxSize = 64 * 1024;
constexpr std::size_t kValueMaxDigits = 9;
constexpr std::size_t kAnswerMaxLength = 64;
constexpr std::string_view kDelimiters = "[]() ";

// The file's lines as a text-mode read gives them: each ends at a newline, which is not part of
// it, and a carriage return before the newline goes with it.
std::vector<std::string_view> text_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The parts between the delimiters; delimiters in a row make no empty parts.
std::vector<std::string_view> split_parts(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t at = line.find_first_not_of(kDelimiters);
    while (at != std::string_view::npos) {
        const std::size_t end = line.find_first_of(kDelimiters, at);
        parts.push_back(line.substr(at, end - at));
        at = line.find_first_not_of(kDelimiters, end);
    }
    return parts;
}

// An optional sign and the decimal digits at the start (none give 0); numbers beyond the
// record numbers stop growing, as only their side of 0..2 matters.
int record_number(std::string_view part) {
    std::size_t at = 0;
    const bool negative = !part.empty() && part[0] == '-';
    if (!part.empty() && (part[0] == '-' || part[0] == '+')) at = 1;
    int number = 0;
    for (; at < part.size() && std::isdigit(static_cast<unsigned char>(part[at])) && number < 1000;
         ++at)
        number = number * 10 + (part[at] - '0');
    return negative ? -number : number;
}

bool is_stored_value(std::string_view value) {
    if (value.empty() || value.size() > kValueMaxDigits) return false;
    for (char c : value)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::optional<std::string> answer_from_records(std::string_view text) {
    const std::vector<std::string_view> lines = text_lines(text);
    std::string answer = "1.0";
    std::size_t next = 0;
    while (next < lines.size() && lines[next].find('[') == std::string_view::npos) ++next;
    while (next < lines.size()) {
        std::string_view header = lines[next];
        header.remove_prefix(std::min(header.find_first_not_of(" \t\n"), header.size()));
        const std::vector<std::string_view> headerParts = split_parts(header);
        // A header of delimiters only names no record: the records end there.
        if (headerParts.empty()) break;
        const int record = record_number(headerParts[0]);
        if (record > 2) {
            answer += ".0.0";
            break;
        }
        if (next + 1 >= lines.size()) break;
        const std::vector<std::string_view> valueParts = split_parts(lines[next + 1]);
        const std::string_view value = valueParts.size() > 1 ? valueParts[1] : headerParts[0];
        answer += '.';
        if (record >= 0 && !is_stored_value(value)) return std::nullopt;
        if (record == 0) answer += value;
        if (record == 1) answer.append(value).append(".0");
        if (record == 2) answer.append("0.").append(value);
        next += 3;
    }
    // The answer only grows, so one look at its length at the end serves every record.
    if (answer.size() > kAnswerMaxLength) return std::nullopt;
    return answer;
}

}  // namespace

bool IsUsagePathName(const std::string& name) {
    if (name.empty() || name.size() > kNameMaxLength || name == "." ||
        name.find("..") != std::string::npos)
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '-' && c != '_' &&
            c != '.')
            return false;
    }
    return true;
}

bool FindUsageDataFile(const CString& folder, const std::string& serialNumber, CString& path) {
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(folder + "\\*.*", &entry);
    if (find == INVALID_HANDLE_VALUE) return false;
    bool found = false;
    do {
        const CString name = entry.cFileName;
        if (name == "." || name == ".." || (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            continue;
        const CString candidate =
            folder + "\\" + name + "\\Data\\tvusage\\" + serialNumber.c_str() + "\\50.ini";
        const DWORD attributes = GetFileAttributesA(candidate);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            path = candidate;
            found = true;
        }
    } while (!found && FindNextFileA(find, &entry));
    FindClose(find);
    return found;
}

std::optional<std::string> ReadUsageDataAnswers(const char* path) {
    const std::optional<std::string> text = ReadFileBytes(path, kFileMaxSize);
    if (!text) return std::nullopt;
    return answer_from_records(*text);
}

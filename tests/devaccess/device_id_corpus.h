// Device ids that printers really report, as Debian's printer databases record them
// (foomatic-db's <ieee1284> elements, gutenprint's deviceid= attributes): read by the corpus test
// and the lookup benchmark.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace pt_test {

struct Corpus {
    const char* package;
    const char* folder;
    std::regex pattern;  // the device id is its first group
};

inline const Corpus& CorpusAt(int index) {
    static const Corpus corpora[] = {
        {"foomatic-db", "/usr/share/foomatic/db/source/printer", std::regex("<ieee1284>([^<]*)</ieee1284>")},
        {"libgutenprint-common", "/usr/share/gutenprint", std::regex("deviceid=\"([^\"]*)\"")},
    };
    return corpora[index];
}
inline constexpr int kCorpusCount = 2;

inline std::string XmlUnescape(std::string text) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities) {
        for (std::size_t pos; (pos = text.find(entity)) != std::string::npos;) {
            text.replace(pos, std::strlen(entity), plain);
        }
    }
    return text;
}

// The device ids of one package's files; none when its folder is missing.
inline std::vector<std::string> Collect(const Corpus& corpus) {
    std::vector<std::string> ids;
    std::error_code missing;
    for (auto it = std::filesystem::recursive_directory_iterator(corpus.folder, missing);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const auto& entry = *it;
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        std::ifstream in(entry.path());
        std::stringstream content;
        content << in.rdbuf();
        const std::string text = content.str();
        for (std::sregex_iterator m(text.begin(), text.end(), corpus.pattern), end; m != end; ++m) {
            ids.push_back(XmlUnescape((*m)[1].str()));
        }
    }
    return ids;
}

}  // namespace pt_test

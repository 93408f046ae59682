// What the web-page tests share: the test program's application object, the messages shown, and
// the page's XML read back as a browser reads it.
#include "plugin/web/web_fixture.h"

#include "machine/user.h"

namespace {

// The application object of the test program, so that the framework has a resource handle.
CWinApp application("web_page_tests");

}  // namespace

namespace web_test {

std::vector<ShownMessage> shown_messages() {
    std::vector<ShownMessage> shown;
    for (const auto& box : machine::current().part<machine::User>().message_boxes())
        shown.push_back({box.text, box.caption});
    return shown;
}

std::string posted_xml(const std::string& page) {
    const std::string start = "name=\"XML_string\" value='";
    const auto from = page.find(start);
    if (from == std::string::npos) return "<no XML_string input>";
    const auto begin = from + start.size();
    const auto end = page.find('\'', begin);
    if (end == std::string::npos) return "<unterminated value>";
    std::string value = page.substr(begin, end - begin);
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '&') {
            out += value[i];
            continue;
        }
        const auto semicolon = value.find(';', i);
        const std::string name = value.substr(i + 1, semicolon - i - 1);
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "#39") out += '\'';
        else out += "<unknown reference " + name + ">";
        i = semicolon;
    }
    return out;
}

}  // namespace web_test

// What the web-page tests share: the test program's application object, the messages shown, and
// the page's XML read back as a browser reads it.
#include "plugin/web/web_fixture.h"

#include <mutex>

#include "plugin/ui_helpers.h"
#include "win/resource.h"

namespace {

// The application object of the test program, so that the framework has a resource handle.
CWinApp application("web_page_tests");

std::mutex messages_lock;
std::vector<web_test::ShownMessage> messages;

}  // namespace

// LOCAL STUB until the message box of the plug-in lands.
int ShowMessage(CWnd*, UINT textId, const char* caption, UINT) {
    char text[1000] = "";
    LoadStringA(AfxGetResourceHandle(), textId, text, sizeof text);
    std::lock_guard guard(messages_lock);
    messages.push_back({text, caption ? caption : ""});
    return 1;
}

namespace web_test {

std::vector<ShownMessage> shown_messages() {
    std::lock_guard guard(messages_lock);
    return messages;
}

void clear_shown_messages() {
    std::lock_guard guard(messages_lock);
    messages.clear();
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

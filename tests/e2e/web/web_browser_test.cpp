// The usage-data and web-support pages in a real headless Chromium: the shell hands each page
// that the builder opens to the browser driver (press_continue.mjs), which presses Continue; the
// form receiver on 127.0.0.1 must get the XML exactly as the page built it (its Access_Method and
// Language elements rewritten, nothing else changed), and nothing of the XML may run as script.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include <gtest/gtest.h>

#include "form_receiver.h"
#include "plugin/web/web_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSkipped = 77;

// An executable on PATH, or "".
std::string on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    std::size_t from = 0;
    while (from <= folders.size()) {
        std::size_t end = folders.find(':', from);
        if (end == std::string::npos) end = folders.size();
        const std::string candidate = folders.substr(from, end - from) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        from = end + 1;
    }
    return {};
}

// PT_CHROMIUM when it names a program, else chromium on PATH, else "".
std::string chromium() {
    const char* configured = std::getenv("PT_CHROMIUM");
    if (configured == nullptr || *configured == '\0') return on_path("chromium");
    return ::access(configured, X_OK) == 0 ? configured : "";
}

// What keeps the test from running, or "".
std::string missing_prerequisite() {
    if (chromium().empty()) return "Chromium (chromium on PATH, or PT_CHROMIUM)";
    if (on_path("node").empty()) return "Node.js (node on PATH)";
    if (!fs::exists(fs::path(PT_E2E_WEB_DIR) / "node_modules" / "playwright-core"))
        return std::string("playwright-core (npm ci in ") + PT_E2E_WEB_DIR + ")";
    return {};
}

// The browser driver's report: one JSON object of plain fields, read leniently.
std::string report_field(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const auto at = json.find(key);
    if (at == std::string::npos) return "<missing>";
    std::size_t from = at + key.size();
    if (json[from] != '"') {
        const auto end = json.find_first_of(",}", from);
        return json.substr(from, end - from);
    }
    std::string value;
    for (std::size_t i = from + 1; i < json.size() && json[i] != '"'; ++i) {
        if (json[i] != '\\') {
            value += json[i];
            continue;
        }
        const char escaped = json[++i];
        switch (escaped) {
            case 'n': value += '\n'; break;
            case 'r': value += '\r'; break;
            case 't': value += '\t'; break;
            case 'u': value += static_cast<char>(std::strtol(json.substr(i + 1, 4).c_str(), nullptr, 16)); i += 4; break;
            default: value += escaped;
        }
    }
    return value;
}

// The newlines a browser sends in form data: every line break as CR LF.
std::string with_crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// An XML that tries every way out of its attribute: both quotes, markup, character data,
// brackets, scripts and event handlers.
const std::string kHostileXml =
    "<?xml version='1.0' encoding=\"ISO-8859-1\"?>\n<UsageData>\n"
    "<Access_Method>component</Access_Method>\n<Language>en</Language>\n"
    "<Model>Kestrel \"Photo\" 5400 &amp; Co's</Model>\n"
    "<Note><![CDATA[[PARA1,7550] [fe80::1] '><script>window.xmlScriptRan=1;alert(1)</script>]]></Note>\n"
    "<Tail>\"><img src=x onerror=\"window.xmlScriptRan=2\"> [URL] [XML_DATA] [</Tail>\n"
    "</UsageData>\n";

std::string rewritten(std::string xml, const std::string& method, const std::string& language) {
    auto replace = [&xml](const std::string& from, const std::string& to) {
        const auto at = xml.find(from);
        if (at != std::string::npos) xml.replace(at, from.size(), to);
    };
    replace("<Access_Method>component</Access_Method>", "<Access_Method>" + method + "</Access_Method>");
    replace("<Language>en</Language>", "<Language>" + language + "</Language>");
    return xml;
}

class WebPagesInChromium : public web_test::WebPageTest {
protected:
    void SetUp() override {
        WebPageTest::SetUp();
        ASSERT_TRUE(receiver_.listening());
        shell().set_browser({"node", std::string(PT_E2E_WEB_DIR) + "/press_continue.mjs"});
    }

    struct Outcome {
        std::string posted;  // the XML_string field the receiver got
        std::string report;  // the browser driver's report
    };

    // Builds a page, lets the browser press Continue and collects what arrived.
    Outcome press_continue(bool usage, const std::string& xml) {
        receiver_.clear();
        component().set_xml(xml);
        host.set(usage ? "USAGETALLY" : "ASSISTLINE", "URL", receiver_.url(usage ? "/tally" : "/support"));
        EXPECT_TRUE(run(usage));
        EXPECT_EQ(shell().wait_for_started(), std::vector<int>{0}) << "the browser driver failed";
        Outcome outcome;
        const std::string page = usage ? "UsageTally.html" : "ASLN.html";
        outcome.report = read_temp(page + ".report.json");
        const auto posts = receiver_.posts();
        EXPECT_EQ(posts.size(), 1u);
        if (!posts.empty()) {
            EXPECT_EQ(posts[0].path, usage ? "/tally" : "/support");
            EXPECT_EQ(posts[0].content_type, "application/x-www-form-urlencoded");
            outcome.posted = web_e2e::form_value(posts[0].body, "XML_string").value_or("<no field>");
        }
        return outcome;
    }

    static void expect_inert(const std::string& report, const char* title) {
        EXPECT_EQ(report_field(report, "title"), title);
        EXPECT_EQ(report_field(report, "scripts"), "0");
        EXPECT_EQ(report_field(report, "images"), "0");
        EXPECT_EQ(report_field(report, "marker"), "null");
        EXPECT_EQ(report.find("\"dialogs\":[]"), report.find("\"dialogs\":"));
        EXPECT_NE(report.find("\"dialogs\":[]"), std::string::npos) << report;
        EXPECT_NE(report.find("\"errors\":[]"), std::string::npos) << report;
        EXPECT_NE(report.find("\"inputs\":[\"Disclaimer\",\"Continue\",\"Cancel\",\"XML_string\"]"),
                  std::string::npos)
            << report;
        EXPECT_NE(report_field(report, "text").find("The form was received."), std::string::npos);
    }

    web_e2e::FormReceiver receiver_;
};

TEST_F(WebPagesInChromium, UsagePagePostsTheXmlAsBuilt) {
    const Outcome outcome = press_continue(true, kHostileXml);
    EXPECT_EQ(outcome.posted, with_crlf(rewritten(kHostileXml, "usagetally_wbx", "en")));
    expect_inert(outcome.report, "UsageTally");
    EXPECT_EQ(report_field(outcome.report, "xml"), rewritten(kHostileXml, "usagetally_wbx", "en"));
}

TEST_F(WebPagesInChromium, SupportPageInHebrewPostsTheXmlAsBuilt) {
    set_language(0x040D);
    const Outcome outcome = press_continue(false, kHostileXml);
    EXPECT_EQ(outcome.posted, with_crlf(rewritten(kHostileXml, "torvane_assistline", "he")));
    expect_inert(outcome.report, "Torvane Assistline");
    EXPECT_EQ(report_field(outcome.report, "dir"), "rtl");
}

TEST_F(WebPagesInChromium, ThePrintersOwnUsageData) {
    const std::string xml = sim::usage_data_xml(web_test::kUsbQueue, usb_printer->state());
    const Outcome outcome = press_continue(true, xml);
    EXPECT_EQ(outcome.posted, with_crlf(rewritten(xml, "usagetally_wbx", "en")));
    expect_inert(outcome.report, "UsageTally");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string missing = missing_prerequisite();
    if (!missing.empty()) {
        const char* ci = std::getenv("CI");
        if (ci != nullptr && *ci != '\0') {
            std::cerr << "web pages in Chromium: " << missing << " is missing in CI\n";
            return 1;
        }
        std::cout << "web pages in Chromium: skipped, " << missing << " is missing\n";
        return kSkipped;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

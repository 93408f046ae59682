// The usage-data and web-support pages: what Run writes and opens, the placeholder expansion, the
// languages, right-to-left pages, the AutoSend paragraph, failures, and the XML kept intact.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "machine/faults.h"
#include "machine/user.h"
#include "win/error.h"
#include "plugin/web/web_fixture.h"
#include "win/com.h"

namespace web_test {
namespace {

// An XML that a printer's data may well hold: quotes of both kinds, markup characters, character
// data, brackets (an IPv6 literal, a placeholder's look-alike) and a script.
const std::string kAwkwardXml =
    "<?xml version='1.0'?>\n<UsageData>\n<Access_Method>component</Access_Method>\n"
    "<Language>en</Language>\n<Model>Kestrel \"Photo\" 5400 &amp; Co's</Model>\n"
    "<Note><![CDATA[[PARA1,7550] ' \" </P><script>document.title='owned'</script>]]></Note>\n"
    "<Address>[fe80::1]</Address>\n<Tail>[URL] [XML_DATA] [</Tail>\n</UsageData>\n";

// kAwkwardXml as the page must post it: only its two elements rewritten.
std::string rewritten(const std::string& xml, const char* method, const char* language) {
    // Works on a copy, so one constant can serve every language and method a test expects.
    std::string out = xml;
    // Changes the first occurrence and leaves the text alone when there is none, so XML without
    // the two elements comes back unchanged.
    auto replace = [&out](const std::string& from, const std::string& to) {
        const auto at = out.find(from);
        if (at != std::string::npos) out.replace(at, from.size(), to);
    };
    replace("<Access_Method>component</Access_Method>",
            std::string("<Access_Method>") + method + "</Access_Method>");
    replace("<Language>en</Language>", std::string("<Language>") + language + "</Language>");
    return out;
}

// Compares the page byte for byte with its golden file; both streams are binary, so line ends
// count too. A golden file that can't be opened reads as empty text and shows up as a mismatch.
void expect_golden(const std::string& name, const std::string& actual) {
    const std::string path = std::string(PT_WEB_GOLDEN_DIR) + "/" + name;
    // Being set is enough, even to an empty value. Such a run writes the file and returns before
    // the comparison, so it checks nothing against the golden files.
    if (std::getenv("PT_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str()) << "golden file " << path
                                      << " (PT_UPDATE_GOLDEN=1 writes it anew)";
}

class WebPages : public WebPageTest {};

TEST_F(WebPages, UsagePageIsWrittenAndOpened) {
    component().set_xml(kAwkwardXml);
    ASSERT_TRUE(run(true));
    const std::string page = read_temp("UsageTally.html");
    expect_golden("UsageTally.html", page);
    expect_golden("Disclaimer.html", read_temp("Disclaimer.html"));
    // Only the method, from component to usagetally_wbx, and the language may differ. The quotes,
    // the character data and the bracketed words that look like placeholders must come through the
    // page's escaping and expansion unchanged.
    EXPECT_EQ(posted_xml(page), rewritten(kAwkwardXml, "usagetally_wbx", "en"));

    const auto openings = shell().openings();
    // Two files are written, the page and the disclaimer, but only the page may be opened.
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_EQ(openings[0].verb, "open");
    EXPECT_EQ(openings[0].path, temp_folder + "UsageTally.html");
    EXPECT_EQ(openings[0].kind, machine::ShellOpening::Kind::page);
    EXPECT_EQ(openings[0].parameters, "");
    EXPECT_TRUE(shown_messages().empty());
}

TEST_F(WebPages, SupportPageIsWrittenAndOpened) {
    component().set_xml(kAwkwardXml);
    ASSERT_TRUE(run(false));
    const std::string page = read_temp("ASLN.html");
    expect_golden("ASLN.html", page);
    // The support page puts its own method name into the XML, torvane_assistline, where the usage
    // page puts usagetally_wbx.
    EXPECT_EQ(posted_xml(page), rewritten(kAwkwardXml, "torvane_assistline", "en"));
    EXPECT_TRUE(temp_exists("Disclaimer.html"));
    ASSERT_EQ(shell().openings().size(), 1u);
    EXPECT_EQ(shell().openings()[0].path, temp_folder + "ASLN.html");
}

TEST_F(WebPages, ThePrintersOwnDataGoesIntoThePage) {
    // No XML is set in this test, so the expected text is built from the printer's state. The
    // serial number must be changed before the run for both sides to hold it.
    usb_printer->update([](sim::PrinterState& s) { s.identity.serial_number = "CN12A3B4C5"; });
    ASSERT_TRUE(run(true));
    EXPECT_EQ(posted_xml(read_temp("UsageTally.html")),
              rewritten(sim::usage_data_xml(kUsbQueue, usb_printer->state()), "usagetally_wbx",
                        "en"));
}

TEST_F(WebPages, AnEarlierPageIsOverwritten) {
    // The first page is far longer than the second: 5000 characters of data against 8. If the file
    // were written over without being cut to its new length, the end of the first page would
    // remain behind the second, and the search for a run of x would find it.
    component().set_xml(std::string(5000, 'x'));
    ASSERT_TRUE(run(true));
    component().set_xml("<short/>");
    ASSERT_TRUE(run(true));
    const std::string page = read_temp("UsageTally.html");
    // XML that has neither the method nor the language element is posted as it is, with nothing
    // added.
    EXPECT_EQ(posted_xml(page), "<short/>");
    EXPECT_EQ(page.find("xxxxx"), std::string::npos);
}

TEST_F(WebPages, FormPostsToTheConfiguredOrTheDefaultAddress) {
    // A null configured value leaves the section without a URL, so the built-in address is
    // expected. The action is the text as it stands in the HTML, after escaping: in the last case
    // & becomes &amp; and each double quote becomes &quot;.
    struct Case {
        bool usage;
        const char* configured;
        const char* action;
    };
    const Case cases[] = {
        {true, nullptr, "https://usagetally.torvane.example/not_defined/tally.asp"},
        {true, "https://tally.example.net/in.asp", "https://tally.example.net/in.asp"},
        {false, nullptr, "https://www.torvane.example/post-embed/devhome"},
        {false, "https://support.example.net/", "https://support.example.net/"},
        // Brackets of an IPv6 literal are no placeholder; the address is escaped as text.
        {true, "https://[fe80::1]:8443/in.asp", "https://[fe80::1]:8443/in.asp"},
        {false, "https://s.example/?a=1&b=\"2\"", "https://s.example/?a=1&amp;b=&quot;2&quot;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // A new host for each case, so that a URL set for one case can't stand in for the default
        // in the next.
        FakeHost configured;
        // Each page reads the URL from its own section, USAGETALLY or ASSISTLINE.
        if (c.configured) configured.set(c.usage ? "USAGETALLY" : "ASSISTLINE", "URL", c.configured);
        ASSERT_TRUE(run_for(configured, c.usage));
        const std::string page = read_temp(c.usage ? "UsageTally.html" : "ASLN.html");
        // The closing quote is part of the search, so an address with anything added at its end
        // doesn't match.
        EXPECT_NE(page.find(std::string("action=\"") + c.action + "\""), std::string::npos);
    }
}

TEST_F(WebPages, AutoSendParagraphOnlyOnANetworkPort) {
    struct Case {
        bool network;
        const char* configured;  // the section's AutoSend value
        const char* paragraph;
    };
    const std::string text =
        "You can send this data to Torvane at any time by selecting UsageTally in the Workbay or "
        "the embedded Web server (EWS). The AutoSend feature enables your device usage "
        "information to be automatically sent periodically to Torvane. To enable this feature, "
        "select ";
    const std::string link = "Turn On AutoSend in the embedded Web Server";
    const Case cases[] = {
        {false, nullptr, "<P><A href=\"\" target=\"_blank\"></A></P>"},
        {true, nullptr, ""},
        {true, "https://[IPAddress]:8443/autosend", ""},
        {true, "https://printer.example.net/as", ""},
        {true, "https://[fe80::2]/as", ""},
    };
    const std::string expected[] = {
        "<P><A href=\"\" target=\"_blank\"></A></P>",
        "<P>" + text +
            "<A href=\"https://10.0.0.7/index.htm?cat=settings&amp;page=autoSend\" "
            "target=\"_blank\">" +
            link + "</A></P>",
        "<P>" + text + "<A href=\"https://10.0.0.7:8443/autosend\" target=\"_blank\">" + link +
            "</A></P>",
        "<P>" + text + "<A href=\"https://printer.example.net/as\" target=\"_blank\">" + link +
            "</A></P>",
        "<P>" + text + "<A href=\"https://[fe80::2]/as\" target=\"_blank\">" + link + "</A></P>",
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        FakeHost on_port;
        // Only this call puts the case on the network; without it the paragraph keeps its empty
        // text and link.
        if (cases[i].network) use_network_printer(on_port);
        if (cases[i].configured) on_port.set("USAGETALLY", "AutoSend", cases[i].configured);
        ASSERT_TRUE(run_for(on_port, true));
        EXPECT_NE(read_temp("UsageTally.html").find(expected[i]), std::string::npos);
    }
}

TEST_F(WebPages, AutoSendLinkTakesThePortsAddressOnlyWhenItIsANameOrAnAddress) {
    struct Case {
        const char* address;  // the network port's host address
        const char* href;
    };
    const Case cases[] = {
        {"printer.example.net", "https://printer.example.net/index.htm"},
        {"fe80::1", "https://fe80::1/index.htm"},
        {"10.0.0.8\"><script>alert(1)</script>", "https:///index.htm"},
        {"a b", "https:///index.htm"},
        {"", "https:///index.htm"},
    };
    auto& printers = machine::current().part<machine::Printers>();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].address);
        // Each case gets a port name of its own, IP_case0, IP_case1 and so on, so that the lookup
        // finds this case's address and not one added in an earlier round.
        const std::string port = "IP_case" + std::to_string(i);
        printers.add_port({port, "Standard TCP/IP Port", "Standard TCP/IP Port", cases[i].address});
        FakeHost on_port;
        use_network_printer(on_port);
        // Set after use_network_printer, so that the host names this case's port whatever port
        // that call gave it.
        on_port.port = port;
        ASSERT_TRUE(run_for(on_port, true));
        const std::string page = read_temp("UsageTally.html");
        EXPECT_NE(page.find(std::string("<A href=\"") + cases[i].href +
                            "?cat=settings&amp;page=autoSend\" target=\"_blank\">"),
                  std::string::npos);
        // Searches the whole page, so the element may not turn up unescaped outside the link
        // either.
        EXPECT_EQ(page.find("<script>"), std::string::npos);
    }
}

TEST_F(WebPages, AutoSendKeysOfTheSectionFillTheParagraphOffTheNetwork) {
    // The space at the end matters: the page puts none of its own between the text and the link,
    // as the expected paragraph shows.
    host.set("USAGETALLY", "AUTOSEND", "Configured text ");
    host.set("USAGETALLY", "AUTOSEND_STATEMENT", "https://ews.example.net/");
    host.set("USAGETALLY", "AUTOSEND_LINK", "AutoSend settings");
    ASSERT_TRUE(run(true));
    EXPECT_NE(read_temp("UsageTally.html")
                  .find("<P>Configured text <A href=\"https://ews.example.net/\" "
                        "target=\"_blank\">AutoSend settings</A></P>"),
              std::string::npos);
}

TEST_F(WebPages, RightToLeftLanguagesTurnBothPages) {
    struct Case {
        LANGID language;
        const char* code;
        const char* dir;
    };
    // 0x0401 and 0x0C01 differ only in the high byte and both give Arabic, so the direction
    // follows the language and not the country. Japanese is jp here, not the ISO code ja.
    const Case cases[] = {
        {0x040D, "he", "rtl"},
        {0x0401, "ar", "rtl"},
        {0x0C01, "ar", "rtl"},
        {0x0409, "en", "ltr"},
        {0x0411, "jp", "ltr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        set_language(c.language);
        component().set_xml(kAwkwardXml);
        ASSERT_TRUE(run(true));
        const std::string opening = std::string("<HTML dir=\"") + c.dir + "\">";
        const std::string page = read_temp("UsageTally.html");
        // Compares the very start of the page, so nothing may stand before the HTML element that
        // carries the direction.
        EXPECT_EQ(page.substr(0, opening.size()), opening);
        EXPECT_EQ(read_temp("Disclaimer.html").substr(0, opening.size()), opening);
        EXPECT_EQ(posted_xml(page), rewritten(kAwkwardXml, "usagetally_wbx", c.code));
    }
}

TEST(LanguageCodes, FromTheLowByteOfTheUsersLanguage) {
    struct Case {
        LANGID language;
        const char* code;
    };
    // Two worked cases from the end of the table: 0x0101 has the low byte 0x01 and gives ar,
    // although its ten low bits are 0x101; 0x0216 has the low byte 0x16 and gives pt, although its
    // ten low bits are 0x216.
    const Case cases[] = {
        {0x0401, "ar"}, {0x0804, "zh"}, {0x0405, "cs"}, {0x0406, "da"}, {0x0407, "de"},
        {0x0408, "el"}, {0x0809, "en"}, {0x0C0A, "es"}, {0x040B, "fi"}, {0x040C, "fr"},
        {0x040D, "he"}, {0x040E, "hu"}, {0x0410, "it"}, {0x0411, "jp"}, {0x0412, "ko"},
        {0x0413, "nl"}, {0x0414, "no"}, {0x0415, "pl"}, {0x0416, "pt"}, {0x0419, "ru"},
        {0x041D, "sv"}, {0x041F, "tr"},
        // Every other language is English.
        {0x0402, "en"}, {0x040F, "en"}, {0x0418, "en"}, {0x0420, "en"}, {0x0000, "en"},
        // The low byte decides, not the ten bits of the primary language.
        {0x0101, "ar"}, {0x0216, "pt"},
    };
    // This test doesn't use the fixture, so it must install a machine itself before it sets the
    // languages on it.
    machine::install(std::make_unique<machine::Machine>());
    FakeHost host;
    CWebPageBuilder builder(&host, "USAGETALLY", nullptr);
    for (const Case& c : cases) {
        // Only the first language varies. The second stays at 0x0409, so a builder that read that
        // one would answer en for every case.
        machine::current().part<machine::System>().set_languages(c.language, 0x0409);
        EXPECT_EQ(builder.GetUiLanguageCode().str(), c.code) << std::hex << c.language;
    }
}

TEST_F(WebPages, PlaceholderExpansion) {
    struct Case {
        const char* page;
        const char* expanded;
    };
    // A value in the section wins over the string with the number in the placeholder: [PARA2,7601]
    // gives Configured, while PARA1, which isn't set, falls back to string 7601, Continue.
    host.set("USAGETALLY", "PARA2", "Configured");
    // A value is expanded in its turn: [NESTED,7602] becomes a[CONTINUE_TEXT,7601]b and then
    // aContinueb.
    host.set("USAGETALLY", "NESTED", "a[CONTINUE_TEXT,7601]b");
    host.set("USAGETALLY", "SELF", "<[SELF]>");
    // Scanning goes on at the start of the inserted value, not behind it. In [OPEN]K,7602] the
    // first placeholder turns into a single bracket, which joins the text after it to make
    // [K,7602], and that gives Cancel.
    host.set("USAGETALLY", "OPEN", "[");
    host.set("USAGETALLY", ",5", "comma key");
    // The value of SELF contains its own placeholder, so each replacement adds one pair of angle
    // brackets around it. After 17 replacements the expansion stops and leaves the innermost
    // [SELF] as text. The cases keep a pointer into this string, so it must outlive them.
    const std::string deep = std::string(17, '<') + "[SELF]" + std::string(17, '>');
    // A placeholder runs from an opening bracket to the first closing one: in [a[b]c] the key is
    // a[b, which has no value, so c] remains. A bracket without its partner stays as text. The
    // number is read up to the first character that isn't a digit, so 7601x is 7601 and abc is 0;
    // a number without a string gives nothing. 4294974897 less 4294967296 is 7601.
    const Case cases[] = {
        {"[PARA1,7601]", "Continue"},
        {"[PARA2,7601]", "Configured"},
        {"[ PARA1 , 7601 ]", "Continue"},
        {"[para2]", "Configured"},
        {"[PARA1]", ""},
        {"[]", ""},
        {"[  ]", ""},
        {"[,5]", "comma key"},
        {"[,7601]", ""},
        {"[K,abc]", ""},
        {"[K,7601x]", "Continue"},
        {"[K,0]", ""},
        {"[K,9999]", ""},
        {"[K,4294974897]", "Continue"},  // wraps as the number reader does: 7601
        {"x[K,7601]y[K,7602]z", "xContinueyCancelz"},
        {"[XML_DATA] and [XML_DATA]", " and "},
        {"[NESTED,7602]", "aContinueb"},
        {"[OPEN]K,7602]", "Cancel"},
        {"abc[def", "abc[def"},
        {"x]y[z]", "x]y"},
        {"[a[b]c]", "c]"},
        {"[SELF]", deep.c_str()},
        {"", ""},
    };
    // The builder never runs here, so no XML has been fetched and [XML_DATA] expands to nothing.
    CWebPageBuilder builder(&host, "USAGETALLY", nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(builder.ExpandPlaceholders(c.page).str(), c.expanded) << c.page;
}

TEST_F(WebPages, RunawayExpansionIsBounded) {
    // Each level multiplies the text a hundredfold: 16 levels alone would never end.
    std::string wide;
    // The value is 600 characters long. Expanded once more in full it is 60,000, and after that
    // 6,000,000, so the size limit is reached long before the depth limit.
    for (int i = 0; i < 100; ++i) wide += "[WIDE]";
    host.set("USAGETALLY", "WIDE", wide);
    CWebPageBuilder builder(&host, "USAGETALLY", nullptr);
    const std::string page = builder.ExpandPlaceholders("<P>[WIDE]</P>").str();
    // The limit is 1,048,576 characters; the extra 1000 leave room for one last value of 600 that
    // passes it.
    EXPECT_LE(page.size(), (1u << 20) + 1000);
    // The lower bound shows that the expansion really ran and wasn't given up early.
    EXPECT_GT(page.size(), 1u << 19);
    // The rest stays as it is, the closing element of the page too.
    EXPECT_EQ(page.substr(page.size() - 10), "[WIDE]</P>");
}

TEST_F(WebPages, FetchFailuresShowTheTwoWayMessageExceptForTheRequest) {
    struct Case {
        sim::UsageDataFailure failure;
        bool message;
    };
    const Case cases[] = {
        {sim::UsageDataFailure::create, true},    {sim::UsageDataFailure::no_interface, true},
        {sim::UsageDataFailure::printer, true},   {sim::UsageDataFailure::request, false},
        {sim::UsageDataFailure::result, true},    {sim::UsageDataFailure::wrong_type, true},
        {sim::UsageDataFailure::lock, true},      {sim::UsageDataFailure::empty, true},
    };
    const std::string two_way =
        "The computer is unable to establish two-way communication with the device.";
    const std::string not_supported =
        "To use this feature, make sure the device is connected using USB or Wireless (802.11). "
        "This Feature is not supported in Bluetooth.";
    // The reach picks the wording: 2 gives the two-way message, 1 and 0 the one about unsupported
    // connections. Whether a message comes at all depends on the failure alone.
    for (int reach : {2, 1, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(reach) + " " + std::to_string(static_cast<int>(c.failure)));
            // Messages pile up over the rounds, so the count before the run marks where this
            // round's begin; the openings are cleared instead.
            const std::size_t before = shown_messages().size();
            shell().clear();
            host.set_reach("USAGETALLY", reach);
            component().set_failure(c.failure);
            EXPECT_FALSE(run(true));
            auto shown = shown_messages();
            shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(before));
            ASSERT_EQ(shown.size(), c.message ? 1u : 0u);
            if (c.message) {
                EXPECT_EQ(shown[0].text, reach == 2 ? two_way : not_supported);
                EXPECT_EQ(shown[0].caption, kUsbQueue);
            }
            EXPECT_TRUE(shell().openings().empty());
            // No run in this test succeeds, so the file can exist only if a page was written
            // without its data.
            EXPECT_FALSE(temp_exists("UsageTally.html"));
        }
    }
}

// The value of the XML_string attribute as the page's bytes hold it, up to the first quote.
std::string raw_xml_attribute(const std::string& page) {
    // Includes the opening single quote, so the value starts right behind it and ends at the next
    // one. Nothing is unescaped, since the test is about the bytes a browser would read. A page
    // without the attribute gives empty text, on which the markup checks find nothing; the
    // comparison of the posted XML must stand beside them.
    const std::string start = "name=\"XML_string\" value='";
    const auto from = page.find(start);
    if (from == std::string::npos) return {};
    const auto begin = from + start.size();
    return page.substr(begin, page.find('\'', begin) - begin);
}

TEST_F(WebPages, NoMarkupByteAfterALeadByteReachesThePageOnEitherCodePage) {
    // After each lead byte one of the five bytes that end an attribute or start markup; on the
    // double-byte code page none of them can be a trail byte, so each is a character.
    std::string xml = "<X>";
    // The four bytes are the ends of the two lead-byte ranges of code page 932, 0x81 to 0x9F and
    // 0xE0 to 0xFC. Its trail bytes start at 0x40, and the five markup characters all lie below
    // that. An escaper that skipped the byte after a lead byte would let them through. The braces
    // make a string of two characters; parentheses would take the first as a count.
    for (const char lead : {'\x81', '\x9F', '\xE0', '\xFC'})
        for (const char markup : {'\'', '"', '<', '>', '&'}) xml += std::string{lead, markup};
    xml += "</X>";
    // 1252 has single bytes only and 932 has double bytes; the result must be the same on both.
    for (const unsigned code_page : {1252u, 932u}) {
        SCOPED_TRACE(code_page);
        ASSERT_TRUE(machine::current().part<machine::System>().set_code_page(code_page));
        component().set_xml(xml);
        ASSERT_TRUE(run(true));
        const std::string page = read_temp("UsageTally.html");
        const std::string value = raw_xml_attribute(page);
        // The single quote isn't in this list because the value was cut at the first one and can't
        // hold any.
        for (const char markup : {'"', '<', '>'})
            EXPECT_EQ(value.find(markup), std::string::npos) << markup;
        // Every '&' starts one of the references; the value ends where the XML does.
        for (auto at = value.find('&'); at != std::string::npos; at = value.find('&', at + 1))
            EXPECT_TRUE(value.compare(at, 5, "&amp;") == 0 || value.compare(at, 4, "&lt;") == 0 ||
                        value.compare(at, 4, "&gt;") == 0 || value.compare(at, 6, "&quot;") == 0 ||
                        value.compare(at, 5, "&#39;") == 0)
                << value.substr(at, 6);
        EXPECT_EQ(posted_xml(page), xml);
    }
}

// Someone who, while a failure message is up, makes a host command start a page that works.
class PersonWhoPressesAgain final : public machine::Person {
public:
    explicit PersonWhoPressesAgain(FakeHost& host) : host_(host) {}
    std::optional<std::string> ask(const machine::UserQuestion&) override {
        if (!pressed_) {
            // Set before the inner run, so that a message from that run would simply be answered
            // and not start a third.
            pressed_ = true;
            // The inner run would otherwise meet the same failure as the outer one.
            sim::usage_data_service().set_failure(sim::UsageDataFailure::none);
            CWebPageBuilder builder(&host_, "USAGETALLY", nullptr);
            builder.usageMode = 1;
            // The outer Run is still waiting for the answer to its message on this same thread. If
            // the inner one had to wait for it to end, neither would ever return.
            again = builder.Run();
        }
        return "enter";
    }
    // Stays FALSE when no message is shown, so the test also notices a missing message.
    BOOL again = FALSE;

private:
    FakeHost& host_;
    bool pressed_ = false;
};

TEST_F(WebPages, AHostCommandFromTheFailureMessageRunsAnotherPage) {
    auto person = std::make_shared<PersonWhoPressesAgain>(host);
    machine::current().part<machine::User>().set_person(person);
    host.set_reach("USAGETALLY", 2);
    component().set_failure(sim::UsageDataFailure::result);
    // The failed run stays failed, even though the failure has been switched off by the time its
    // message is answered: it doesn't fetch again.
    EXPECT_FALSE(run(true));
    EXPECT_TRUE(person->again);
    ASSERT_EQ(shown_messages().size(), 1u);
    ASSERT_EQ(shell().openings().size(), 1u);
    EXPECT_EQ(shell().openings()[0].path, temp_folder + "UsageTally.html");
}

TEST_F(WebPages, NothingIsWrittenOrOpenedWithoutATemplateAModeOrAFolder) {
    struct Case {
        const char* what;
        std::function<void(WebPages&)> arrange;
        BOOL mode;
    };
    // Mode 1 is the usage page and 0 the support page; 2 and -1 are neither and must be refused.
    // All of these cases fail silently, without a message.
    const Case cases[] = {
        {"no resource module", [](WebPages&) { AfxSetResourceHandle(nullptr); }, 1},
        {"mode neither page", [](WebPages&) {}, 2},
        {"mode unset", [](WebPages&) {}, -1},
        {"no temporary folder",
         [](WebPages&) {
             machine::current().part<machine::System>().set_temp_root("/nonexistent/pt-web");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the case before arranged, such as the missing resource module, so that each
        // case fails for its own reason only.
        restore_environment();
        // Comes before the builder is made, so the constructor already meets the changed
        // environment.
        c.arrange(*this);
        CWebPageBuilder builder(&host, "USAGETALLY", nullptr);
        builder.usageMode = c.mode;
        EXPECT_FALSE(builder.Run());
        EXPECT_TRUE(shell().openings().empty());
        EXPECT_TRUE(shown_messages().empty());
        EXPECT_FALSE(temp_exists("UsageTally.html"));
    }
}

TEST_F(WebPages, APageThatCouldNotBeWrittenWholeIsNotOpened) {
    const std::function<void(machine::Faults&)> switches[] = {
        [](machine::Faults& f) { f.fail({"WriteFile", "", ERROR_WRITE_FAULT}); },
        [](machine::Faults& f) { f.limit_writes("", 100); },
        [](machine::Faults& f) { f.fill_disk("", 1000); },
    };
    for (std::size_t i = 0; i < std::size(switches); ++i) {
        SCOPED_TRACE(i);
        auto& faults = machine::current().part<machine::Faults>();
        switches[i](faults);
        EXPECT_FALSE(run(true));
        // Each round must meet its own fault alone, so the last one is removed before the next is
        // switched on.
        faults.clear();
        // Only the opening is checked; a partly written file may remain.
        EXPECT_TRUE(shell().openings().empty());
    }
}

TEST_F(WebPages, ARunOnAWorkerThreadLeavesItOutsideAnyApartment) {
    // A new thread starts without a COM apartment, so whatever the probes below find there comes
    // from the runs.
    std::thread([this] {
        EXPECT_TRUE(run(true));
        void* object = nullptr;
        // A probe for the apartment: IID_IUnknown isn't a registered class, so the call fails
        // either way, and the error tells which state the thread is in. Without an apartment it is
        // CO_E_NOTINITIALIZED, with one REGDB_E_CLASSNOTREG.
        EXPECT_EQ(CoCreateInstance(IID_IUnknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
                  CO_E_NOTINITIALIZED);
        // After a failed fetch the apartment lasts until the builder goes.
        component().set_failure(sim::UsageDataFailure::result);
        {
            // The inner block ends this builder's life between the two probes, so the second one
            // sees the thread after its destructor.
            CWebPageBuilder builder(&host, "USAGETALLY", nullptr);
            builder.usageMode = 1;
            EXPECT_FALSE(builder.Run());
            EXPECT_EQ(CoCreateInstance(IID_IUnknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                       &object),
                      REGDB_E_CLASSNOTREG);
        }
        EXPECT_EQ(CoCreateInstance(IID_IUnknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
                  CO_E_NOTINITIALIZED);
    }).join();
}

TEST_F(WebPages, OneRunAtATimeInTheProcess) {
    // Keeps the first run inside the component until release, which gives the second time to get
    // in if nothing stops it.
    component().hold();
    // Each result is written by one thread and read here only after both are joined.
    BOOL usage = FALSE;
    BOOL support = FALSE;
    std::thread first([&] { usage = run(true); });
    // The second thread may start only once the first run is known to be inside; this fixes the
    // order that the openings are checked for below.
    ASSERT_TRUE(component().wait_for_held(1));
    FakeHost other;
    // The second run has another host, printer, section and page, so it can be held back only by a
    // rule for the whole process.
    use_network_printer(other);
    std::thread second([&] {
        CWebPageBuilder builder(&other, "ASSISTLINE", nullptr);
        builder.usageMode = 0;
        support = builder.Run();
    });
    // The second run waits for the first to end before it asks the component anything.
    EXPECT_FALSE(component().wait_for_held(2, std::chrono::milliseconds(100)));
    component().release();
    first.join();
    second.join();
    EXPECT_TRUE(usage);
    EXPECT_TRUE(support);
    const auto names = machine::current().part<machine::CallLog>().calls_to("put_PrinterName");
    // Two calls of each kind mean that each run named its printer and fetched its data once;
    // waiting caused no repeated or dropped request.
    ASSERT_EQ(names.size(), 2u);
    const auto data = machine::current().part<machine::CallLog>().calls_to("GetData");
    ASSERT_EQ(data.size(), 2u);
    const auto opened = shell().openings();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].path, temp_folder + "UsageTally.html");
    EXPECT_EQ(opened[1].path, temp_folder + "ASLN.html");
}

}  // namespace
}  // namespace web_test

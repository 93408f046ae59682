// The management-protocol client against the stand-in kvolink12.dll and its fault switches:
// loading, sessions, the value rules for integers and texts, reconnection after a lost
// connection, and missing entries.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "devaccess/kvo_client.h"
#include "devaccess/kvo_object_ids.h"
#include "devaccess/kvo_printers.h"

namespace {

using kvo_test::KvoPrinters;
using kvo_test::OidOf;
using namespace KvoObjectIds;

// An object of the test's own, so that the printer's published objects do not get in the way.
constexpr KvoOid kProbe = "\x01\x01\x01\x24";

class KvoClient : public testing::Test {
protected:
    // Members are destroyed in reverse order, so the client goes first, while the simulated
    // printers still exist. Keep printers_ declared before client_.
    KvoPrinters printers_;
    CKvoDevice client_;

    // Copying through iterators keeps zero bytes inside the value. The object has to be defined on
    // the printer that the case will open, which is why the printer is an argument.
    void Define(BYTE type, const std::string& bytes, const std::shared_ptr<sim::SimulatedPrinter>& printer) {
        printer->define_object(OidOf(kProbe), type, sim::Bytes(bytes.begin(), bytes.end()), true);
    }
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on with
    // a client that is not open.
    void OpenOffice() {
        ASSERT_TRUE(client_.LoadLibrary(KVO_LIBRARY_NAME));
        ASSERT_EQ(client_.Open("USB001", false, false), KVO_S_OK);
    }
    void OpenLab() {
        ASSERT_TRUE(client_.LoadLibrary(KVO_LIBRARY_NAME));
        ASSERT_EQ(client_.Open("10.0.0.7", true, false), KVO_S_OK);
    }
};

TEST_F(KvoClient, IntegerValueRules) {
    // A value that no case expects on success, so a failed read can be seen to leave the caller's
    // variable alone.
    constexpr int kPreset = -5;
    struct Case {
        const char* what;
        bool network;
        BYTE type;
        std::string bytes;
        KvoStatus status;
        int value;
        int typeOut;  // -1: not written
    };
    // Four-byte values are read with the low byte first: 4C 04 00 00 is 0x044C, 1100. Octets from
    // a network printer are read with the high byte first: 01 02 is 258, and the type is then
    // reported as 8. Five octets are refused, and so are octets from a local printer. The explicit
    // lengths keep the zero bytes, where a plain literal would end at the first one.
    const Case cases[] = {
        {"enum", false, KvoTypeEnum, std::string("\x4C\x04\0\0", 4), KVO_S_OK, 1100, 1},
        {"signed", false, KvoTypeSignedInt, "\xFE\xFF\xFF\xFF", KVO_S_OK, -2, 2},
        {"bit field", true, KvoTypeBinary, std::string("\x03\0\0\0", 4), KVO_S_OK, 3, 8},
        {"network octets", true, KvoTypeString, "\x01\x02", KVO_S_OK, 258, 8},
        {"network five octets", true, KvoTypeString, "\x01\x02\x03\x04\x05", KVO_E_TYPE, kPreset,
         -1},
        {"local octets", false, KvoTypeString, "\x01\x02", KVO_E_TYPE, kPreset, -1},
        {"byte", false, KvoTypeByte, "\x07", KVO_E_TYPE, kPreset, -1},
        {"type 3", false, 3, std::string("\x01\0\0\0", 4), KVO_E_TYPE, kPreset, -1},
    };
    for (const Case& c : cases) {
        // Fresh printers and a fresh client per case, so neither a defined object nor an open
        // session carries over from the case before.
        KvoPrinters printers;
        CKvoDevice client;
        ASSERT_TRUE(client.LoadLibrary(KVO_LIBRARY_NAME));
        Define(c.type, c.bytes, c.network ? printers.lab : printers.office);
        ASSERT_EQ(client.Open(c.network ? "10.0.0.7" : "USB001", c.network, false), KVO_S_OK);
        int value = kPreset;
        // 0xEE is not a type used in the table, so finding it afterwards shows that the type was
        // not written.
        BYTE type = 0xEE;
        EXPECT_EQ(client.GetInt(kProbe, &value, &type), c.status) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
        EXPECT_EQ(type, c.typeOut < 0 ? 0xEE : c.typeOut) << c.what;
    }
}

TEST_F(KvoClient, TextValueRules) {
    struct Case {
        const char* what;
        BYTE type;
        std::string bytes;
        DWORD maxLength;
        KvoStatus status;
        std::string text;
        int prefix;  // -1: none
    };
    // The prefix is two bytes, high byte first: FD E8 is 253 * 256 + 232, 65000. "ab" would read
    // as 24930 but is kept as text, and no prefix is reported. The literal after \xE8 is split
    // because a hexadecimal escape would otherwise swallow the letters that follow.
    const Case cases[] = {
        {"prefix 65000", KvoTypeString, "\xFD\xE8" "abc", 1024, KVO_S_OK, "abc", 65000},
        {"prefix 4", KvoTypeString, std::string("\0\x04" "Desk", 6), 1024, KVO_S_OK, "Desk", 4},
        {"no prefix", KvoTypeString, "ab", 1024, KVO_S_OK, "ab", -1},
        {"one byte", KvoTypeString, "\x03", 1024, KVO_S_OK, "\x03", -1},
        // The library reports the whole length of a value longer than the room asked for.
        {"longer than the room", KvoTypeString, "abcdefgh", 4, KVO_S_OK, "abcd", -1},
        {"not a text", KvoTypeSignedInt, std::string("\x01\0\0\0", 4), 1024, KVO_E_TYPE, "old",
         -1},
    };
    for (const Case& c : cases) {
        KvoPrinters printers;
        CKvoDevice client;
        ASSERT_TRUE(client.LoadLibrary(KVO_LIBRARY_NAME));
        Define(c.type, c.bytes, printers.office);
        ASSERT_EQ(client.Open("USB001", false, false), KVO_S_OK);
        // Both outputs start with marker values: the text must stay "old" when the type is wrong,
        // and 0xBEEF must survive when there is no prefix.
        std::string text = "old";
        WORD prefix = 0xBEEF;
        EXPECT_EQ(client.GetString(kProbe, &text, &prefix, c.maxLength), c.status) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_EQ(prefix, c.prefix < 0 ? 0xBEEF : c.prefix) << c.what;
    }
}

TEST_F(KvoClient, WritesIntegersAndPrefixedTexts) {
    OpenOffice();
    EXPECT_EQ(client_.SetInt(OID_DEFAULT_TRAY, 2, KvoTypeEnum), KVO_S_OK);
    EXPECT_EQ(printers_.office->int_object(OidOf(OID_DEFAULT_TRAY)), 2);
    EXPECT_EQ(client_.SetString(OID_BT_NAME, "Desk", 0), KVO_S_OK);
    // A null text is allowed and writes the prefix alone, two bytes.
    EXPECT_EQ(client_.SetString(OID_BT_TEXT, nullptr, 65000), KVO_S_OK);
    const auto writes = KvoPrinters::CallsTo("KvoSetObject");
    // Stops here if a write is missing, because the lines below index the list.
    ASSERT_EQ(writes.size(), 3u);
    // An integer goes out as four bytes with the low byte first, the same order that reading
    // expects.
    EXPECT_EQ(writes[0].data, (sim::Bytes{2, 0, 0, 0}));
    EXPECT_EQ(writes[0].detail, "01 04 01 03 01 01 type 1");
    // Prefix 0 still goes out as two zero bytes.
    EXPECT_EQ(writes[1].data, (sim::Bytes{0, 0, 'D', 'e', 's', 'k'}));
    EXPECT_EQ(writes[1].detail, "01 01 15 01 type 4");
    EXPECT_EQ(writes[2].data, (sim::Bytes{0xFD, 0xE8}));
    // The printer's own refusal passes through unchanged.
    EXPECT_EQ(client_.SetInt(OID_MODEL_NAME, 1, KvoTypeEnum), KVO_E_READONLY);
    // A null value pointer is refused as an argument error even though the object does not exist
    // either; with a valid pointer the missing object is reported. The type pointer may be null.
    EXPECT_EQ(client_.GetInt(OID_SPARE_6, nullptr, nullptr), KVO_E_INVALIDARG);
    int value = 0;
    EXPECT_EQ(client_.GetInt(OID_SPARE_6, &value, nullptr), KVO_E_NOOBJECT);
    EXPECT_EQ(client_.GetInt(nullptr, &value, nullptr), KVO_E_INVALIDARG);
    EXPECT_EQ(client_.GetString(OID_MODEL_NAME, nullptr, nullptr, 16), KVO_E_INVALIDARG);
}

TEST_F(KvoClient, SessionIsKeptForTheSameTargetAndReopenedForAnother) {
    OpenOffice();
    // The target name is compared without regard to case, so the open session is kept and KvoOpen
    // is not called again.
    EXPECT_EQ(client_.Open("usb001", false, false), KVO_S_OK);
    EXPECT_EQ(KvoPrinters::CallsTo("KvoOpen").size(), 1u);
    // The same name with another network flag is another target.
    EXPECT_NE(client_.Open("USB001", true, false), KVO_S_OK);
    // The old session is closed before the new target is tried, so a failed open leaves the client
    // without a session.
    EXPECT_FALSE(client_.IsOpen());
    EXPECT_EQ(client_.Open("10.0.0.7", true, false), KVO_S_OK);
    const auto opens = KvoPrinters::CallsTo("KvoOpen");
    ASSERT_EQ(opens.size(), 3u);
    EXPECT_EQ(opens[0].target, "USB001");
    EXPECT_EQ(opens[2].target, "10.0.0.7");
    // Three opens but one close: the second open failed and left nothing to close, and the third
    // session is still in use.
    EXPECT_EQ(KvoPrinters::CallsTo("KvoClose").size(), 1u);
    EXPECT_EQ(KvoPrinters::Library().open_sessions(), 1u);
    std::string model;
    EXPECT_EQ(client_.GetString(OID_MODEL_NAME, &model, nullptr, 1024), KVO_S_OK);
    // The model read here comes from the network printer, which shows that requests follow the new
    // session.
    EXPECT_EQ(model, "Torvane Inkjet 5100");
}

TEST_F(KvoClient, AFailedOpenForgetsItsTargetAndTheOneBefore) {
    OpenOffice();
    EXPECT_NE(client_.Open("USB009", false, false), KVO_S_OK);
    EXPECT_FALSE(client_.IsOpen());
    // A later request reaches neither the printer that was open nor the one that was not found.
    int level = -1;
    EXPECT_NE(client_.GetInt(OID_SUPPLY_LEVEL[0], &level, nullptr), KVO_S_OK);
    EXPECT_EQ(level, -1);
    const auto opens = KvoPrinters::CallsTo("KvoOpen");
    ASSERT_GE(opens.size(), 2u);
    // Entries 0 and 1 are the successful open and the failed one. A later request may try to open
    // again, but with neither of those names.
    for (std::size_t i = 2; i < opens.size(); ++i) {
        EXPECT_NE(opens[i].target, "USB001") << i;
        EXPECT_NE(opens[i].target, "USB009") << i;
    }
    EXPECT_EQ(KvoPrinters::Library().open_sessions(), 0u);
}

TEST_F(KvoClient, LostConnectionClosesTheSessionAndTheNextRequestReopensIt) {
    OpenOffice();
    // The fault affects the first read alone; the same request succeeds further down.
    KvoPrinters::Faults().fail({"KvoGetObject", "", KVO_E_CONNECTION, 0, 1});
    int level = -1;
    // The error is returned to the caller and not retried within the same request. The session is
    // dropped, but the target is remembered.
    EXPECT_EQ(client_.GetInt(OID_SUPPLY_LEVEL[0], &level, nullptr), KVO_E_CONNECTION);
    EXPECT_FALSE(client_.IsOpen());
    EXPECT_EQ(level, -1);
    // This request finds no session and opens the remembered target itself, so the caller need not
    // call Open again.
    EXPECT_EQ(client_.GetInt(OID_SUPPLY_LEVEL[0], &level, nullptr), KVO_S_OK);
    EXPECT_TRUE(client_.IsOpen());
    EXPECT_EQ(level, 80);
    const auto opens = KvoPrinters::CallsTo("KvoOpen");
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[1].target, "USB001");
    EXPECT_EQ(KvoPrinters::Library().open_sessions(), 1u);
}

TEST_F(KvoClient, LibraryThatCannotServeLeavesNothingLoaded) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* file;
    };
    const Case cases[] = {
        {"no such file", [] {}, "nosuch.dll"},
        {"start entry refuses",
         [] { KvoPrinters::Faults().fail({"KVOInitRtlProcs", "", KVO_E_INIT}); }, KVO_LIBRARY_NAME},
    };
    for (const Case& c : cases) {
        KvoPrinters printers;
        // The fault must be in place before LoadLibrary, because loading is what runs
        // KVOInitRtlProcs.
        c.arrange();
        CKvoDevice client;
        EXPECT_FALSE(client.LoadLibrary(c.file)) << c.what;
        EXPECT_FALSE(client.IsLibraryLoaded()) << c.what;
        // Without a library the requests answer KVO_E_NOENTRY, the same status as for a single
        // missing entry, and not a connection error.
        EXPECT_EQ(client.Open("USB001", false, false), KVO_E_NOENTRY) << c.what;
        int value = 0;
        EXPECT_EQ(client.GetInt(OID_SUPPLY_LEVEL[0], &value, nullptr), KVO_E_NOENTRY) << c.what;
        std::string id;
        EXPECT_EQ(client.GetDeviceId(&id, 1024), KVO_E_NOENTRY) << c.what;
    }
}

TEST_F(KvoClient, MissingEntryAnswersNoEntry) {
    struct Case {
        const char* entry;
        std::function<KvoStatus(CKvoDevice&)> request;
    };
    // Open appears twice because it depends on both KvoOpen and KvoOpenChannel. The other requests
    // run without an Open before them and must still name the missing entry as the reason.
    const Case cases[] = {
        {"KvoOpen", [](CKvoDevice& c) { return c.Open("USB001", false, false); }},
        {"KvoOpenChannel", [](CKvoDevice& c) { return c.Open("USB001", false, false); }},
        {"KvoGetObject",
         [](CKvoDevice& c) {
             int value = 0;
             return c.GetInt(OID_SUPPLY_LEVEL[0], &value, nullptr);
         }},
        {"KvoSetObject", [](CKvoDevice& c) { return c.SetInt(OID_DEFAULT_TRAY, 1, KvoTypeEnum); }},
        {"KvoGetDeviceId",
         [](CKvoDevice& c) {
             std::string id;
             return c.GetDeviceId(&id, 1024);
         }},
    };
    for (const Case& c : cases) {
        KvoPrinters printers;
        KvoPrinters::Library().leave_out(c.entry);
        CKvoDevice client;
        // A missing entry does not make loading fail; it shows when a request needs it. The entry
        // has to be left out before this line, since the client looks at the library from here on.
        ASSERT_TRUE(client.LoadLibrary(KVO_LIBRARY_NAME)) << c.entry;
        EXPECT_EQ(c.request(client), KVO_E_NOENTRY) << c.entry;
    }
}

TEST_F(KvoClient, DeviceIdIsBoundedByTheRoomAskedFor) {
    OpenOffice();
    std::string id;
    ASSERT_EQ(client_.GetDeviceId(&id, 1024), KVO_S_OK);
    // Searching backwards from position 0 can match at the start alone, so this is a test for the
    // beginning of the text.
    EXPECT_EQ(id.rfind("MFG:Torvane;", 0), 0u) << id;
    std::string cut;
    ASSERT_EQ(client_.GetDeviceId(&cut, 8), KVO_S_OK);
    // The room counts characters of text: asking for 8 gives the first 8 and not 7 plus a NUL.
    EXPECT_EQ(cut, id.substr(0, 8));
    EXPECT_EQ(client_.GetDeviceId(nullptr, 8), KVO_E_INVALIDARG);
}

TEST_F(KvoClient, SameLibraryUnderAnotherCaseStaysLoaded) {
    ASSERT_TRUE(client_.LoadLibrary(KVO_LIBRARY_NAME));
    ASSERT_EQ(client_.Open("USB001", false, false), KVO_S_OK);
    // The upper-case name must be recognised as the library already in use. Loading it anew would
    // lose the open session and run the start entry a second time, which the next two checks rule
    // out.
    EXPECT_TRUE(client_.LoadLibrary("KVOLINK12.DLL"));
    EXPECT_TRUE(client_.IsOpen());
    EXPECT_EQ(KvoPrinters::CallsTo("KVOInitRtlProcs").size(), 1u);
    client_.Unload();
    EXPECT_FALSE(client_.IsLibraryLoaded());
    // Unload also ends the session that was still open, so the caller need not close it first.
    EXPECT_EQ(KvoPrinters::Library().open_sessions(), 0u);
}

}  // namespace

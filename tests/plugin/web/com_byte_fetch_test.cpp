// The usage-data component's client: the fetch's result codes, the buffer's reader, and the
// apartment it enters and leaves.
#include <gtest/gtest.h>

#include <thread>

#include "plugin/com_byte_fetch.h"
#include "plugin/web/web_fixture.h"
#include "win/ole32/com.h"

namespace web_test {
namespace {

// Drives CComByteFetch against a simulated component that can be told to fail at a chosen step or
// to answer with chosen bytes. A fetch goes through creation, printer name, request, result and
// buffer, and these stages have separate result codes. ReadFetchedXml finds the XML in the bytes,
// and the buffer tests call it directly, without a machine. The apartment tests run on threads of
// their own, so that COM entries made elsewhere do not count.
class ComByteFetchTest : public WebPageTest {};

TEST_F(ComByteFetchTest, ResultCodesFollowTheComponent) {
    struct Case {
        sim::UsageDataFailure failure;
        int code;
    };
    // Some failures share a code: a missing interface counts as failed creation, and a wrong type
    // or a second dimension as a wrong result, the same as a failed result call.
    const Case cases[] = {
        {sim::UsageDataFailure::none, FETCH_OK},
        {sim::UsageDataFailure::create, FETCH_CREATE_FAILED},
        {sim::UsageDataFailure::no_interface, FETCH_CREATE_FAILED},
        {sim::UsageDataFailure::printer, FETCH_PRINTER_FAILED},
        {sim::UsageDataFailure::request, FETCH_REQUEST_FAILED},
        {sim::UsageDataFailure::result, FETCH_WRONG_RESULT},
        {sim::UsageDataFailure::wrong_type, FETCH_WRONG_RESULT},
        {sim::UsageDataFailure::two_dimensional, FETCH_WRONG_RESULT},
        {sim::UsageDataFailure::lock, FETCH_LOCK_FAILED},
        {sim::UsageDataFailure::empty, FETCH_NO_DATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failure));
        component().set_failure(c.failure);
        CComByteFetch fetch(kUsbQueue);
        EXPECT_EQ(fetch.Fetch(USAGE_DATA_REQUEST, CLSID_UsageDataComponent, IID_UsageDataComponent),
                  c.code);
        // XML is there exactly when the fetch succeeded; no failure leaves a partial text.
        EXPECT_EQ(fetch.GetXml().IsEmpty(), c.code != FETCH_OK);
    }
}

TEST_F(ComByteFetchTest, PassesThePrinterTheRequestAndSilence) {
    CComByteFetch fetch(kUsbQueue);
    ASSERT_EQ(fetch.Fetch(USAGE_DATA_REQUEST, CLSID_UsageDataComponent, IID_UsageDataComponent),
              FETCH_OK);
    EXPECT_EQ(fetch.GetXml().str(), sim::usage_data_xml(kUsbQueue, usb_printer->state()));
    auto& log = machine::current().part<machine::CallLog>();
    ASSERT_EQ(log.calls_to("put_PrinterName").size(), 1u);
    EXPECT_EQ(log.calls_to("put_PrinterName")[0].target, kUsbQueue);
    EXPECT_EQ(log.calls_to("Request").at(0).detail, "request 21");
    EXPECT_EQ(log.calls_to("put_Silent").at(0).detail, "silent 1");

    CComByteFetch unknown("No Such Printer");
    EXPECT_EQ(unknown.Fetch(USAGE_DATA_REQUEST, CLSID_UsageDataComponent, IID_UsageDataComponent),
              FETCH_PRINTER_FAILED);
    CComByteFetch other(kUsbQueue);
    EXPECT_EQ(other.Fetch(20, CLSID_UsageDataComponent, IID_UsageDataComponent),
              FETCH_REQUEST_FAILED);
    CComByteFetch unregistered(kUsbQueue);
    // An interface id stands where the class id belongs; no class is registered under it, so
    // creation itself fails.
    EXPECT_EQ(unregistered.Fetch(USAGE_DATA_REQUEST, IID_UsageDataComponent, IID_UsageDataComponent),
              FETCH_CREATE_FAILED);
}

// Buffers as the component might answer them: the reader never goes past their end.
TEST(FetchedBuffer, XmlAtTheOffsetUpToItsZeroOrTheEnd) {
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        bool ok;
        std::string xml;
    };
    auto buffer = [](std::vector<BYTE> head, const std::string& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // Bytes 4 and 5 hold the offset of the XML from the buffer's start, low byte first: 0x10, 0 is
    // 16. An offset equal to the size is refused, whereas a zero byte at a valid offset is an
    // empty text and succeeds. Strings with a zero inside are given their length, or they would
    // end there.
    const Case cases[] = {
        {"offset 16", buffer({0, 0, 0, 0, 0x10, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, std::string("<x/>\0junk", 9)),
         true, "<x/>"},
        {"offset 6, right after the word", buffer({1, 2, 3, 4, 6, 0}, std::string("ab\0", 3)), true, "ab"},
        {"offset 0: the buffer's start", {'<', 'a', '>', 0, 0, 0}, true, "<a>"},
        {"no zero byte: up to the end", buffer({0, 0, 0, 0, 6, 0}, "<open"), true, "<open"},
        {"zero at the offset", buffer({0, 0, 0, 0, 6, 0, 0}, "x"), true, ""},
        {"offset at the end", {0, 0, 0, 0, 6, 0}, false, ""},
        {"offset past the end", {0, 0, 0, 0, 0xFF, 0xFF, 'x'}, false, ""},
        {"shorter than the offset word", {0, 0, 0, 0, 0}, false, ""},
        {"empty", {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reader must also clear the text when it refuses a buffer, as the failing cases
        // expect an empty one.
        CString xml = "stale";
        EXPECT_EQ(ReadFetchedXml(c.bytes.data(), static_cast<int>(c.bytes.size()), xml), c.ok);
        EXPECT_EQ(xml.str(), c.xml);
    }
    std::vector<BYTE> high(0x10A, 0);
    // 0x02, 0x01 reads as 0x0102, or 258; a reader using the low byte alone would look at 2 and
    // find an empty text.
    high[4] = 0x02;
    high[5] = 0x01;
    high[0x102] = 'h';
    CString xml;
    EXPECT_TRUE(ReadFetchedXml(high.data(), static_cast<int>(high.size()), xml));
    EXPECT_EQ(xml.str(), "h");
    EXPECT_FALSE(ReadFetchedXml(nullptr, 8, xml));
}

TEST_F(ComByteFetchTest, BuffersWithoutXmlWhereTheySayFailAsNoData) {
    const std::vector<std::vector<std::uint8_t>> broken = {
        {1, 2, 3, 4, 5},                      // no room for the offset word
        {0, 0, 0, 0, 0x40, 0, 'x', 'y', 0},   // the offset points past the end
    };
    for (const auto& bytes : broken) {
        component().set_buffer(bytes);
        CComByteFetch fetch(kUsbQueue);
        EXPECT_EQ(fetch.Fetch(USAGE_DATA_REQUEST, CLSID_UsageDataComponent, IID_UsageDataComponent),
                  FETCH_NO_DATA);
    }
}

// Whether the calling thread is in an apartment: CoCreateInstance of an unregistered class
// tells.
bool in_apartment() {
    // A thread outside an apartment gets CO_E_NOTINITIALIZED. Inside one, the call fails for
    // another reason, as IID_IUnknown names no class, and creates nothing to release.
    void* object = nullptr;
    return CoCreateInstance(IID_IUnknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object) !=
           CO_E_NOTINITIALIZED;
}

TEST_F(ComByteFetchTest, EntersTheApartmentForItsLifeOnly) {
    std::thread([] {
        {
            CComByteFetch fetch(kUsbQueue);
            EXPECT_TRUE(in_apartment());
            EXPECT_EQ(fetch.Fetch(USAGE_DATA_REQUEST, CLSID_UsageDataComponent,
                                  IID_UsageDataComponent),
                      FETCH_OK);
        }
        EXPECT_FALSE(in_apartment());
    }).join();
}

TEST_F(ComByteFetchTest, LeavesAnApartmentOfAnotherKindAlone) {
    std::thread([] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        {
            // The destructor must not undo an entry that the object did not make; a stray
            // CoUninitialize would end the thread's own apartment and turn the S_FALSE below into
            // S_OK.
            CComByteFetch fetch(kUsbQueue);
            EXPECT_EQ(fetch.Fetch(USAGE_DATA_REQUEST, CLSID_UsageDataComponent,
                                  IID_UsageDataComponent),
                      FETCH_OK);
        }
        // The thread's own entry is still counted: one more of its kind is a further entry.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
        // One call for each of the two entries above, S_OK and S_FALSE alike.
        CoUninitialize();
        CoUninitialize();
        EXPECT_FALSE(in_apartment());
    }).join();
}

TEST(UsageDataIds, AreTheComponents) {
    EXPECT_TRUE(IsEqualGUID(CLSID_UsageDataComponent, CLSID_TvUsageData));
    EXPECT_TRUE(IsEqualGUID(IID_UsageDataComponent, IID_ITvUsageData));
}

}  // namespace
}  // namespace web_test

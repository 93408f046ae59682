// The usage-data component: created by class id through the COM subset, answering the simulated
// printer's usage data in its buffer layout, failing as its switches say, holding its answer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "machine/call_log.h"
#include "machine/registry.h"
#include "machine_with_printers.h"
#include "tvusage.h"
#include "usage_data.h"
#include "win/com.h"
#include "win/oleauto.h"

namespace sim::test {
namespace {

using PutName = HRESULT (*)(IUnknown*, BSTR);
using PutLong = HRESULT (*)(IUnknown*, LONG);
using GetData = HRESULT (*)(IUnknown*, VARIANT*);

// Exercises the usage-data component as a COM client would: it is created by class id, called by
// method position, and its answer is read out of a VARIANT. The fixture registers the component's
// library, fetch() runs the calls and reports where they stopped, and bytes_of() copies the answer
// out. Failures, verbatim answers and holds are set on the object that service() returns. The
// tests that set a failure or a verbatim answer clear it before they end, so that it can't reach
// the next test.
class UsageDataTest : public MachineWithPrinters {
protected:
    void SetUp() override {
        MachineWithPrinters::SetUp();
        // COM finds an in-process server through its class id under this key, so the entry has to
        // exist before create() is called.
        machine::current().part<machine::Registry>().set_value(
            "HKLM\\SOFTWARE\\Classes\\CLSID\\" + win::guid_text(CLSID_TvUsageData) +
                "\\InprocServer32",
            "", machine::RegistryValue::text(TV_USAGE_LIBRARY_NAME));
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    void TearDown() override {
        // Undoes SetUp in reverse, closing COM while the machine is still installed.
        CoUninitialize();
        MachineWithPrinters::TearDown();
    }

    static UsageDataService& service() { return usage_data_service(); }

    static HRESULT create(IUnknown** object) {
        return CoCreateInstance(CLSID_TvUsageData, nullptr, CLSCTX_INPROC_SERVER, IID_ITvUsageData,
                                reinterpret_cast<void**>(object));
    }

    // The calls the page makes, in its order; the first failure's position, or 0 when all
    // succeeded, with the answer in `data`.
    static int fetch(const std::u16string& queue, LONG request, VARIANT& data) {
        IUnknown* object = nullptr;
        // Nothing has been allocated yet, so this early return has nothing to free.
        if (FAILED(create(&object))) return 1;
        BSTR name = SysAllocString(queue.c_str());
        int failed = 0;
        // ComMethodAt picks a method by its position alone, so the function type given must match
        // the method at that position; the compiler can't check it.
        if (FAILED(ComMethodAt<PutName>(object, TV_USAGE_PUT_PRINTER_NAME)(object, name)))
            failed = TV_USAGE_PUT_PRINTER_NAME;
        else if (FAILED(ComMethodAt<PutLong>(object, TV_USAGE_REQUEST)(object, request)))
            failed = TV_USAGE_REQUEST;
        else if (FAILED(ComMethodAt<PutLong>(object, TV_USAGE_PUT_SILENT)(object, 1)))
            failed = TV_USAGE_PUT_SILENT;
        else if (FAILED(ComMethodAt<GetData>(object, TV_USAGE_GET_DATA)(object, &data)))
            failed = TV_USAGE_GET_DATA;
        // A failing call ends the chain but still arrives here, so the name and the object are
        // released on every path after creation.
        SysFreeString(name);
        // The object goes before the caller reads `data`, so the answer has to outlive the
        // component that made it.
        IUnknown_Release(object);
        return failed;
    }

    static std::vector<BYTE> bytes_of(VARIANT& data) {
        std::vector<BYTE> bytes;
        if (data.vt != (VT_ARRAY | VT_UI1)) return bytes;
        void* raw = nullptr;
        if (FAILED(SafeArrayAccessData(data.parray, &raw))) return bytes;
        // The upper bound is inclusive, hence the + 1 below: 16 bytes have bound 15, and an empty
        // array has bound -1 and gives no bytes. The sum takes the lower bound to be 0.
        LONG high = -1;
        SafeArrayGetUBound(data.parray, 1, &high);
        bytes.assign(static_cast<BYTE*>(raw), static_cast<BYTE*>(raw) + high + 1);
        // Ends the lock taken by SafeArrayAccessData; VariantClear refuses an array that is still
        // locked.
        SafeArrayUnaccessData(data.parray);
        return bytes;
    }
};

TEST_F(UsageDataTest, AnswersThePrintersUsageDataInItsLayout) {
    usb_printer->update([](PrinterState& s) {
        // The quotes are there to be escaped: the XML must show them as &quot;.
        s.identity.model = "Kestrel 5400 \"Photo\"";
        s.counters[303] = "1234";
    });
    VARIANT data;
    VariantInit(&data);
    ASSERT_EQ(fetch(u"Kestrel 5400 Series", TV_USAGE_REQUEST_USAGE, data), 0);
    ASSERT_EQ(data.vt, VT_ARRAY | VT_UI1);
    EXPECT_EQ(SafeArrayGetDim(data.parray), 1u);
    const auto bytes = bytes_of(data);
    EXPECT_EQ(VariantClear(&data), S_OK);

    // Sixteen bytes come before the XML and one zero byte after it. This check stops the test on a
    // shorter answer, for which the range used to build `xml` would be invalid.
    ASSERT_GT(bytes.size(), 16u);
    // Together with the next byte this is 16, low byte first, the offset at which the XML is taken
    // out below.
    EXPECT_EQ(bytes[4], 16);
    EXPECT_EQ(bytes[5], 0);
    EXPECT_EQ(bytes.back(), 0);
    const std::string xml(bytes.begin() + 16, bytes.end() - 1);
    EXPECT_EQ(xml, usage_data_xml("Kestrel 5400 Series", usb_printer->state()));
    EXPECT_NE(xml.find("<Access_Method>component</Access_Method>"), std::string::npos);
    EXPECT_NE(xml.find("<Language>en</Language>"), std::string::npos);
    EXPECT_NE(xml.find("<Queue_Name><![CDATA[Kestrel 5400 Series]]></Queue_Name>"), std::string::npos);
    EXPECT_NE(xml.find("<Model>Kestrel 5400 &quot;Photo&quot;</Model>"), std::string::npos);
    EXPECT_NE(xml.find("<Counter id='303'>1234</Counter>"), std::string::npos);

    const auto calls = machine::current().part<machine::CallLog>().calls_to("Request");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target, "Kestrel 5400 Series");
    EXPECT_EQ(calls[0].detail, "request 21");
}

TEST_F(UsageDataTest, QueueNamesEndingCharacterDataAreSplit) {
    // "]]>" would end the character data early, so the name is cut after "]]" and continued in a
    // second section. A parser joins "odd]]" and ">name" back into the original name.
    const std::string xml = usage_data_xml("odd]]>name", PrinterState{});
    EXPECT_NE(xml.find("<Queue_Name><![CDATA[odd]]]]><![CDATA[>name]]></Queue_Name>"),
              std::string::npos);
}

TEST_F(UsageDataTest, FailsAsItsSwitchesSay) {
    struct Case {
        UsageDataFailure failure;
        int failed_at;     // 1: not created; else the position whose call fails; 0: none
        VARTYPE answered;  // what GetData answers when nothing failed
        UINT dims;
        LONG upper;  // the answer's upper bound (-1: empty)
    };
    // The first two cases look alike to fetch(), which sees only that CoCreateInstance failed.
    const Case cases[] = {
        {UsageDataFailure::create, 1, VT_EMPTY, 0, 0},
        {UsageDataFailure::no_interface, 1, VT_EMPTY, 0, 0},
        {UsageDataFailure::printer, TV_USAGE_PUT_PRINTER_NAME, VT_EMPTY, 0, 0},
        {UsageDataFailure::request, TV_USAGE_REQUEST, VT_EMPTY, 0, 0},
        {UsageDataFailure::result, TV_USAGE_GET_DATA, VT_EMPTY, 0, 0},
        {UsageDataFailure::wrong_type, 0, VT_BSTR, 0, 0},
        {UsageDataFailure::two_dimensional, 0, VT_ARRAY | VT_UI1, 2, 0},
        {UsageDataFailure::empty, 0, VT_ARRAY | VT_UI1, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failure));
        service().set_failure(c.failure);
        VARIANT data;
        // fetch() leaves the variant untouched when a call before GetData fails, so it must be
        // valid beforehand for the type check and for VariantClear.
        VariantInit(&data);
        EXPECT_EQ(fetch(u"Kestrel 5400 Series", TV_USAGE_REQUEST_USAGE, data), c.failed_at);
        EXPECT_EQ(data.vt, c.answered);
        if ((data.vt & VT_ARRAY) != 0) {
            EXPECT_EQ(SafeArrayGetDim(data.parray), c.dims);
            LONG upper = -2;
            EXPECT_EQ(SafeArrayGetUBound(data.parray, 1, &upper), S_OK);
            // The bound is compared for one dimension only; for the two-dimensional answer the
            // table's 0 is not a checked value.
            if (c.dims == 1) {
                EXPECT_EQ(upper, c.upper);
            }
        }
        EXPECT_EQ(VariantClear(&data), S_OK);
    }
    // The lock failure: the answer is fine, but its array does not lock once.
    service().set_failure(UsageDataFailure::lock);
    // Locks the array directly, because bytes_of() would turn the one failure into an empty
    // result. Only the second call takes a lock, so a single unlock is enough before VariantClear.
    VARIANT data;
    VariantInit(&data);
    EXPECT_EQ(fetch(u"Kestrel 5400 Series", TV_USAGE_REQUEST_USAGE, data), 0);
    void* raw = nullptr;
    EXPECT_EQ(SafeArrayAccessData(data.parray, &raw), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayAccessData(data.parray, &raw), S_OK);
    SafeArrayUnaccessData(data.parray);
    EXPECT_EQ(VariantClear(&data), S_OK);
    // The switch outlives this test's variants, so it is put back for the tests that follow.
    service().set_failure(UsageDataFailure::none);
}

TEST_F(UsageDataTest, UnknownQueueAndOtherRequestsFail) {
    VARIANT data;
    VariantInit(&data);
    // The queue is checked as soon as its name is set, before any request is made.
    EXPECT_EQ(fetch(u"No Such Printer", TV_USAGE_REQUEST_USAGE, data), TV_USAGE_PUT_PRINTER_NAME);
    // The usage request is number 21, as the call log in the first test shows; 20 is refused for a
    // queue that does exist.
    EXPECT_EQ(fetch(u"Kestrel 5400 Series", 20, data), TV_USAGE_REQUEST);
    EXPECT_EQ(data.vt, VT_EMPTY);
}

TEST_F(UsageDataTest, VerbatimAnswers) {
    service().set_xml("<UsageData a='1'><![CDATA[[x]]]></UsageData>");
    VARIANT data;
    VariantInit(&data);
    ASSERT_EQ(fetch(u"Kestrel 5400 Series", TV_USAGE_REQUEST_USAGE, data), 0);
    // A verbatim XML text still gets the usual header and closing zero, so it is compared with the
    // wrapped form.
    EXPECT_EQ(bytes_of(data), usage_data_buffer("<UsageData a='1'><![CDATA[[x]]]></UsageData>"));
    VariantClear(&data);

    const std::vector<std::uint8_t> broken{1, 2, 3, 4, 0xFF, 0x7F};
    // The XML text is still set here, so this also shows that a verbatim buffer takes precedence.
    // It is passed on unchanged, although its bytes 4 and 5, FF 7F, would give an offset of 32767
    // in a buffer of six bytes.
    service().set_buffer(broken);
    ASSERT_EQ(fetch(u"Kestrel 5400 Series", TV_USAGE_REQUEST_USAGE, data), 0);
    EXPECT_EQ(bytes_of(data), broken);
    VariantClear(&data);
    service().set_buffer(std::nullopt);
    service().set_xml(std::nullopt);
}

TEST_F(UsageDataTest, HoldsItsAnswerUntilReleased) {
    // Set before the thread starts; otherwise the worker could finish before the hold took effect.
    service().hold();
    // fetch() doesn't return -1, so this value means that the worker hasn't come back yet.
    int failed = -1;
    std::vector<BYTE> bytes;
    std::thread worker([&] {
        // COM is initialised for each thread, so SetUp's call doesn't cover the worker.
        CoInitialize(nullptr);
        VARIANT data;
        VariantInit(&data);
        failed = fetch(u"Kestrel 7700 Series", TV_USAGE_REQUEST_USAGE, data);
        bytes = bytes_of(data);
        VariantClear(&data);
        CoUninitialize();
    });
    // Waits until one request is being held, so that the check below runs while the worker is
    // inside fetch().
    ASSERT_TRUE(service().wait_for_held(1));
    EXPECT_EQ(failed, -1);
    service().release();
    // `failed` and `bytes` are written by the worker; the join makes them ready to read here.
    worker.join();
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(bytes.empty());
}

}  // namespace
}  // namespace sim::test

namespace sim::test {
namespace {

TEST(UsageDataComponent, IsRegisteredInTheExampleMachine) {
    // Here the registration comes from the example folder, not from a fixture. install() hands
    // back the machine it replaces, which is kept and put back at the end.
    auto previous = machine::install(
        machine::Machine::from_folder(std::string(PT_SOURCE_TREE) + "/examples/machine"));
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    IUnknown* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_TvUsageData, nullptr, CLSCTX_INPROC_SERVER, IID_ITvUsageData,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    // The object is released while COM is still initialised; the check covers a failed creation,
    // which leaves the pointer null.
    if (object != nullptr) IUnknown_Release(object);
    CoUninitialize();
    machine::install(std::move(previous));
}

}  // namespace
}  // namespace sim::test

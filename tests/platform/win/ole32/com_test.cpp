// The COM subset: apartments per thread, creating a component by class id, calls by position,
// COM strings, VARIANTs and safe arrays.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "machine/call_log.h"
#include "machine/faults.h"
#include "machine/machine.h"
#include "machine/registry.h"
#include "platform/fixtures/com_component.h"
#include "win/error.h"
#include "win/kernel32/module.h"
#include "win/ole32/com.h"
#include "win/ole32/oleauto.h"

namespace {

// Runs `body` on a thread of its own, so that it starts outside any apartment.
template <class Body>
void on_new_thread(Body body) {
    // Joined before returning, so the body's checks are done when the caller goes on and the
    // caller's own apartment stays as it was during the whole run.
    std::thread thread(body);
    thread.join();
}

// One call in a thread's sequence: enter a single-threaded or a multithreaded apartment, or leave.
struct ApartmentStep {
    enum Call { sta, mta, uninit } call;
    HRESULT expected;  // the answer of an initialisation; ignored for uninit
};

// A sequence of steps run on one thread, and the state it should leave behind.
struct ApartmentCase {
    const char* name;
    std::vector<ApartmentStep> steps;
    bool inside_at_end;  // whether the thread is still in an apartment
};

class Apartments : public testing::TestWithParam<ApartmentCase> {};

TEST_P(Apartments, CountEntriesPerThread) {
    // The test thread may already have entries of its own, so the steps run on a new one. GetParam
    // is static, so the lambda needs no capture.
    on_new_thread([] {
        for (const ApartmentStep& step : GetParam().steps) {
            if (step.call == ApartmentStep::uninit) {
                // CoUninitialize returns nothing, so its effect shows only in later steps and in
                // the create call at the end.
                CoUninitialize();
                continue;
            }
            const DWORD kind =
                step.call == ApartmentStep::sta ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED;
            EXPECT_EQ(CoInitializeEx(nullptr, kind), step.expected);
        }
        void* object = nullptr;
        // The count cannot be read directly, so a create call probes it. An interface id serves as
        // the class id because no class is registered under it.
        const HRESULT hr =
            CoCreateInstance(IID_IUnknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object);
        // A class nobody registered: inside an apartment that is the answer, outside it is not.
        EXPECT_EQ(hr, GetParam().inside_at_end ? REGDB_E_CLASSNOTREG : CO_E_NOTINITIALIZED);
    });
}

using S = ApartmentStep;
// In "second_entry_counts" the count goes 1, 2, 1, so the thread is still inside; one more leave
// in "both_matched" brings it to 0. In the last case the leave at 0 does not go below it, so the
// entry that follows answers S_OK and counts as the first.
INSTANTIATE_TEST_SUITE_P(
    Com, Apartments,
    testing::Values(
        ApartmentCase{"none", {}, false},
        ApartmentCase{"first_entry", {{S::sta, S_OK}}, true},
        ApartmentCase{"matched", {{S::sta, S_OK}, {S::uninit, 0}}, false},
        ApartmentCase{"second_entry_counts",
                      {{S::sta, S_OK}, {S::sta, S_FALSE}, {S::uninit, 0}}, true},
        ApartmentCase{"both_matched",
                      {{S::sta, S_OK}, {S::sta, S_FALSE}, {S::uninit, 0}, {S::uninit, 0}}, false},
        // Another kind is refused and counts nothing: one CoUninitialize leaves the apartment.
        ApartmentCase{"other_kind_refused",
                      {{S::mta, S_OK}, {S::sta, RPC_E_CHANGED_MODE}, {S::uninit, 0}}, false},
        ApartmentCase{"unmatched_uninit_is_harmless",
                      {{S::uninit, 0}, {S::sta, S_OK}}, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Apartments, AreKeptPerThread) {
    // S_OK also means that no earlier test left this thread in an apartment; a repeated entry
    // would answer S_FALSE.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Another thread starts outside: its first entry is S_OK, not S_FALSE.
    on_new_thread([] {
        EXPECT_EQ(CoInitialize(nullptr), S_OK);
        CoUninitialize();
    });
    CoUninitialize();
}

// The braces hold CLSID_TestComponent in the text form that the Guids test checks. The two have to
// stay equal, or the create calls look under another key and find no class.
const char* const kServerKey =
    "HKLM\\SOFTWARE\\Classes\\CLSID\\{5A1E7C3B-2D4F-4B6A-9C8E-0F1A2B3C4D5E}\\InprocServer32";

// Sets up a machine with the test component registered and the thread in an apartment. Tests
// compare the component's count of live objects before and after to see that references are given
// back.
class ComponentTest : public testing::Test {
protected:
    void SetUp() override {
        // The machine comes first, because the registration is written to whichever machine is
        // current.
        machine::install(std::make_unique<machine::Machine>());
        register_server("component.dll");
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    void TearDown() override { CoUninitialize(); }

    // The empty value name is the key's default value, where COM looks for the library's name. A
    // second call for the same key replaces the first.
    static void register_server(const std::string& library) {
        machine::current().part<machine::Registry>().set_value(
            kServerKey, "", machine::RegistryValue::text(library));
    }

    // Asks the component's library how many of its objects exist, or gives -1 if the function is
    // not found. The count belongs to the library, not to the machine, so tests compare it with an
    // earlier reading instead of with 0.
    static int live_objects() {
        auto live = reinterpret_cast<TestLiveObjects>(
            GetProcAddress(LoadLibraryA("component.dll"), "test_component_live_objects"));
        return live == nullptr ? -1 : live();
    }

    // Returns an object with one reference that the caller has to release. On failure the pointer
    // is still null, so callers check it before use.
    static IUnknown* create() {
        void* object = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_TestComponent, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_ITestComponent, &object),
                  S_OK);
        return static_cast<IUnknown*>(object);
    }
};

TEST_F(ComponentTest, CreatedByClassIdAndCalledByPosition) {
    const int before = live_objects();
    IUnknown* object = create();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(live_objects(), before + 1);

    int sum = 0;
    // Slots 0 to 2 of the method table are those of IUnknown, so the component's own methods start
    // at 3. A call by position has no implicit object, which is why it is passed again as the
    // first argument.
    EXPECT_EQ(ComMethodAt<TestAdd>(object, 3)(object, 40, 2, &sum), S_OK);
    EXPECT_EQ(sum, 42);

    // QueryInterface hands out the same object for its own interface and IUnknown, counted.
    void* again = nullptr;
    EXPECT_EQ(IUnknown_QueryInterface(object, IID_IUnknown, &again), S_OK);
    EXPECT_EQ(again, object);
    // A refused interface takes no reference and clears the pointer. The references are then the
    // one from the create call and the one from the successful query, so the two releases answer 1
    // and 0.
    EXPECT_EQ(IUnknown_QueryInterface(object, IID_IClassFactory, &again), E_NOINTERFACE);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(IUnknown_Release(object), 1u);
    // The object lives on after the first release and is gone after the second.
    EXPECT_EQ(live_objects(), before + 1);
    EXPECT_EQ(IUnknown_Release(object), 0u);
    EXPECT_EQ(live_objects(), before);

    // SetUp installed a new machine, so the log has just this test's create call; its target is
    // the class id in registry form.
    const auto calls = machine::current().part<machine::CallLog>().calls_to("CoCreateInstance");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target, "{5A1E7C3B-2D4F-4B6A-9C8E-0F1A2B3C4D5E}");
    EXPECT_TRUE(calls[0].ok);
}

TEST_F(ComponentTest, CreateFailures) {
    struct Case {
        const char* what;
        const char* server;  // null: the class is not registered
        DWORD context;
        IID iid;
        bool aggregate;
        HRESULT expected;
    };
    // Each row fails at a different stage: finding the class, finding a server of the allowed
    // kind, loading the library, getting its class object, asking for the interface, or
    // aggregating. The load error is a Win32 code wrapped as an HRESULT. The last row allows two
    // contexts, of which the in-process one is enough.
    const Case cases[] = {
        {"unregistered class", nullptr, CLSCTX_INPROC_SERVER, IID_ITestComponent, false,
         REGDB_E_CLASSNOTREG},
        {"local server only", "component.dll", CLSCTX_LOCAL_SERVER, IID_ITestComponent, false,
         REGDB_E_CLASSNOTREG},
        {"missing library", "nowhere.dll", CLSCTX_INPROC_SERVER, IID_ITestComponent, false,
         HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
        {"library without class objects", "fixture.dll", CLSCTX_INPROC_SERVER,
         IID_ITestComponent, false, CO_E_ERRORINDLL},
        {"interface it lacks", "component.dll", CLSCTX_INPROC_SERVER, IID_IClassFactory, false,
         E_NOINTERFACE},
        {"aggregation", "component.dll", CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
         IID_ITestComponent, true, CLASS_E_NOAGGREGATION},
    };
    const int before = live_objects();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& registry = machine::current().part<machine::Registry>();
        // Removes what SetUp or the row before registered, so a row without a server really has
        // none.
        registry.remove_key(kServerKey);
        if (c.server != nullptr) register_server(c.server);
        // An outer object without a method table: its address is enough to ask for aggregation,
        // and the refusal has to come without a call through it.
        IUnknown outer{nullptr};
        // A non-null start value, so that the check below shows each failure clearing the pointer.
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(CoCreateInstance(CLSID_TestComponent, c.aggregate ? &outer : nullptr, c.context,
                                   c.iid, &object),
                  c.expected);
        EXPECT_EQ(object, nullptr);
    }
    // No failed attempt may leave an object behind, wherever it stopped.
    EXPECT_EQ(live_objects(), before);
    EXPECT_EQ(CoCreateInstance(CLSID_TestComponent, nullptr, CLSCTX_INPROC_SERVER,
                               IID_ITestComponent, nullptr),
              E_POINTER);
}

TEST_F(ComponentTest, StringsAndByteArraysCrossTheInterface) {
    IUnknown* object = create();
    ASSERT_NE(object, nullptr);

    const OLECHAR text[] = {u'P', u'r', 0, u'n', u't'};  // a NUL inside is kept
    // The length is given because a version that measures the text would stop at the NUL after
    // "Pr".
    BSTR name = SysAllocStringLen(text, 5);
    BSTR copy = nullptr;
    EXPECT_EQ(ComMethodAt<TestEcho>(object, 4)(object, name, &copy), S_OK);
    ASSERT_EQ(SysStringLen(copy), 5u);
    EXPECT_EQ(std::u16string(copy, 5), std::u16string(text, 5));
    // A NUL follows the counted characters and is not part of the length.
    EXPECT_EQ(copy[5], 0);
    // The caller frees both: the string it passed in and the one it was given back.
    SysFreeString(name);
    SysFreeString(copy);

    VARIANT bytes;
    VariantInit(&bytes);
    // More than 256 bytes, so the pattern wraps around: the last byte is 299 % 256 = 43.
    EXPECT_EQ(ComMethodAt<TestBytes>(object, 5)(object, 300, &bytes), S_OK);
    ASSERT_EQ(bytes.vt, VT_ARRAY | VT_UI1);
    EXPECT_EQ(SafeArrayGetDim(bytes.parray), 1u);
    LONG low = -1;
    LONG high = -1;
    EXPECT_EQ(SafeArrayGetLBound(bytes.parray, 1, &low), S_OK);
    // Bounds are inclusive, so 300 elements from 0 end at 299.
    EXPECT_EQ(SafeArrayGetUBound(bytes.parray, 1, &high), S_OK);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 299);
    void* data = nullptr;
    // This locks the array until the matching unaccess call.
    ASSERT_EQ(SafeArrayAccessData(bytes.parray, &data), S_OK);
    EXPECT_EQ(static_cast<BYTE*>(data)[299], 299 % 256);
    // A locked array stays in its variant.
    EXPECT_EQ(VariantClear(&bytes), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(bytes.vt, VT_ARRAY | VT_UI1);
    EXPECT_EQ(SafeArrayUnaccessData(bytes.parray), S_OK);
    // With the lock gone, clearing succeeds and leaves the variant empty.
    EXPECT_EQ(VariantClear(&bytes), S_OK);
    EXPECT_EQ(bytes.vt, VT_EMPTY);
    IUnknown_Release(object);
}

TEST(SafeArrays, ShapesTypesAndBounds) {
    // Each bound is a count and then a lower limit: {3, 1} spans 1 to 3 and {4, -2} spans -2 to 1.
    SAFEARRAYBOUND two[] = {{3, 1}, {4, -2}};
    SAFEARRAY* array = SafeArrayCreate(VT_I4, 2, two);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(SafeArrayGetDim(array), 2u);
    EXPECT_EQ(SafeArrayGetElemsize(array), 4u);
    VARTYPE vt = VT_EMPTY;
    EXPECT_EQ(SafeArrayGetVartype(array, &vt), S_OK);
    EXPECT_EQ(vt, VT_I4);
    LONG bound = 0;
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &bound), S_OK);
    EXPECT_EQ(bound, 3);
    EXPECT_EQ(SafeArrayGetLBound(array, 2, &bound), S_OK);
    EXPECT_EQ(bound, -2);
    EXPECT_EQ(SafeArrayGetUBound(array, 2, &bound), S_OK);
    EXPECT_EQ(bound, 1);
    // Dimensions are numbered from 1, so for two of them both 3 and 0 are out of range.
    EXPECT_EQ(SafeArrayGetUBound(array, 3, &bound), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetUBound(array, 0, &bound), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);

    // An empty array has an upper bound below its lower one.
    SAFEARRAYBOUND none{0, 0};
    SAFEARRAY* empty = SafeArrayCreate(VT_UI1, 1, &none);
    ASSERT_NE(empty, nullptr);
    // The upper bound is lower + count - 1, here 0 + 0 - 1 = -1.
    EXPECT_EQ(SafeArrayGetUBound(empty, 1, &bound), S_OK);
    EXPECT_EQ(bound, -1);
    EXPECT_EQ(SafeArrayDestroy(empty), S_OK);

    // The same bound worked for bytes above, so here it is the element type that is refused, and
    // in the next call the dimension count of 0.
    EXPECT_EQ(SafeArrayCreate(VT_BSTR, 1, &none), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_UI1, 0, &none), nullptr);
    // The two counts multiply to 2^32 elements, or 2^34 bytes. In 32-bit arithmetic the product
    // would wrap to 0 and pass for an empty array.
    SAFEARRAYBOUND huge[] = {{0x10000, 0}, {0x10000, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_I4, 2, huge), nullptr);
}

TEST(SafeArrays, LocksAreCountedAndGuardDestruction) {
    machine::install(std::make_unique<machine::Machine>());
    SAFEARRAYBOUND bound{8, 0};
    SAFEARRAY* array = SafeArrayCreate(VT_UI1, 1, &bound);
    ASSERT_NE(array, nullptr);
    void* data = nullptr;
    // Unlocking an array that is not locked is an error and does not push the count below 0; the
    // locks that follow count 1 and 2.
    EXPECT_EQ(SafeArrayUnaccessData(array), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayAccessData(array, &data), S_OK);
    EXPECT_EQ(SafeArrayAccessData(array, &data), S_OK);
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
    // One of the two locks is still held, so the array may not be destroyed yet.
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);

    // The machine can make the lock fail, as a broken component's array would.
    machine::current().part<machine::Faults>().fail(
        {"SafeArrayAccessData", "", static_cast<std::uint32_t>(E_UNEXPECTED), 0, 1});
    EXPECT_EQ(SafeArrayAccessData(array, &data), E_UNEXPECTED);
    // A failed access holds no lock, so there is nothing to undo. The fault was set for one call,
    // and the next access succeeds.
    EXPECT_EQ(array->cLocks, 0u);
    EXPECT_EQ(SafeArrayAccessData(array, &data), S_OK);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(ComStrings, NullAndLengths) {
    // No text gives a null string, not an empty one; length and free both accept null.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
    // A length without a source gives a string of that length for the caller to fill.
    BSTR zeros = SysAllocStringLen(nullptr, 3);
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(SysStringLen(zeros), 3u);
    EXPECT_EQ(zeros[0], 0);
    SysFreeString(zeros);
    BSTR word = SysAllocString(u"Torvane");
    EXPECT_EQ(SysStringLen(word), 7u);
    SysFreeString(word);
}

TEST(Guids, RegistryForm) {
    // Braces and upper-case hex digits: the form used in kServerKey and in the call log.
    EXPECT_EQ(win::guid_text(CLSID_TestComponent), "{5A1E7C3B-2D4F-4B6A-9C8E-0F1A2B3C4D5E}");
}

}  // namespace

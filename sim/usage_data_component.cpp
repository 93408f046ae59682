// The usage-data component's objects: the interface the page's fetch calls by position, over the
// machine's usage-data service and the simulated printer of the queue it is given.
#include <string>
#include <vector>

#include "machine/call_log.h"
#include "machine/faults.h"
#include "machine/machine.h"
#include "machine/printer_endpoint.h"
#include "tvusage.h"
#include "usage_data.h"
#include "win/error.h"
#include "win/kernel32/text.h"
#include "win/ole32/com_object.h"

namespace sim {
namespace {

// Implements the component's object and the class object that creates it. A caller names the
// printer, makes the request and then fetches the data; Request and GetData check a flag set by
// the step before, so GetData without a successful Request fails. Calls enter through a table of
// static functions indexed by position, which turn the interface pointer back into the object. The
// bytes come from the usage-data service, whose failure switch is read at creation and again in
// these three steps.
void record(const char* call, const std::string& queue, std::string detail, HRESULT hr) {
    machine::CallRecord r;
    r.call = call;
    r.target = queue;
    r.detail = std::move(detail);
    r.ok = SUCCEEDED(hr);
    r.error = r.ok ? 0 : static_cast<std::uint32_t>(hr);
    machine::current().part<machine::CallLog>().add(std::move(r));
}

std::string narrow(BSTR text) {
    const int length = static_cast<int>(SysStringLen(text));
    if (length == 0) return {};
    // The first call only measures. The length is passed explicitly, so no terminator is counted
    // or written; a length of 0 would make the call fail, hence the early return.
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// A safe array of bytes of the given bounds, holding `bytes` from its start.
SAFEARRAY* byte_array(const std::vector<SAFEARRAYBOUND>& bounds, const std::vector<std::uint8_t>& bytes) {
    std::vector<SAFEARRAYBOUND> b = bounds;
    SAFEARRAY* array = SafeArrayCreate(VT_UI1, static_cast<UINT>(b.size()), b.data());
    if (array == nullptr) return nullptr;
    std::size_t room = 1;
    for (const SAFEARRAYBOUND& bound : bounds) room *= bound.cElements;
    auto* data = static_cast<std::uint8_t*>(array->pvData);
    // Stops at the smaller of the two sizes: bounds of 0 elements write nothing, and bounds of n
    // and 1 have room for all n bytes.
    for (std::size_t i = 0; i < bytes.size() && i < room; ++i) data[i] = bytes[i];
    return array;
}

class UsageDataObject final : public win::ComObject {
public:
    // An object that lacks its interface answers only IUnknown.
    explicit UsageDataObject(bool has_interface)
        : ComObject(kMethods, has_interface ? IID_ITvUsageData : IID_IUnknown) {}

private:
    static HRESULT put_printer_name(IUnknown* self, BSTR name) {
        auto& object = of<UsageDataObject>(self);
        object.queue_ = narrow(name);
        HRESULT hr = S_OK;
        if (usage_data_service().failure() == UsageDataFailure::printer) hr = E_FAIL;
        else if (!machine::find_printer_of_queue(object.queue_))
            hr = HRESULT_FROM_WIN32(ERROR_INVALID_PRINTER_NAME);
        object.printer_known_ = SUCCEEDED(hr);
        record("put_PrinterName", object.queue_, "", hr);
        return hr;
    }

    static HRESULT request(IUnknown* self, LONG what) {
        auto& object = of<UsageDataObject>(self);
        HRESULT hr = S_OK;
        // The switch comes first, then the missing printer, then the argument, so a wrong argument
        // is reported only once a printer was accepted.
        if (usage_data_service().failure() == UsageDataFailure::request) hr = E_FAIL;
        else if (!object.printer_known_) hr = E_UNEXPECTED;
        else if (what != TV_USAGE_REQUEST_USAGE) hr = E_INVALIDARG;
        object.requested_ = SUCCEEDED(hr);
        record("Request", object.queue_, "request " + std::to_string(what), hr);
        return hr;
    }

    static HRESULT put_silent(IUnknown* self, LONG silent) {
        auto& object = of<UsageDataObject>(self);
        record("put_Silent", object.queue_, "silent " + std::to_string(silent), S_OK);
        return S_OK;
    }

    static HRESULT get_data(IUnknown* self, VARIANT* data) {
        auto& object = of<UsageDataObject>(self);
        // May block in the hold, so the call is logged only after it has been let go.
        const HRESULT hr = object.answer(data);
        record("GetData", object.queue_, "", hr);
        return hr;
    }

    HRESULT answer(VARIANT* data) const {
        if (data == nullptr) return E_POINTER;
        if (!requested_) return E_UNEXPECTED;
        UsageDataService& service = usage_data_service();
        const auto bytes = service.answer(queue_);
        // Read after the wait in the service, so a failure switched on during the hold applies to
        // this call.
        const UsageDataFailure failure = service.failure();
        if (!bytes || failure == UsageDataFailure::result) return E_FAIL;
        if (failure == UsageDataFailure::wrong_type) {
            // Each byte of the whole buffer, header included, becomes one character; the explicit
            // length keeps zero bytes among them from ending the string.
            std::vector<OLECHAR> wide(bytes->begin(), bytes->end());
            data->vt = VT_BSTR;
            data->bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
            return S_OK;
        }
        std::vector<SAFEARRAYBOUND> bounds{{static_cast<ULONG>(bytes->size()), 0}};
        if (failure == UsageDataFailure::empty) bounds[0].cElements = 0;
        // A second dimension of 1 keeps the element count: n times 1 is still n.
        if (failure == UsageDataFailure::two_dimensional) bounds.push_back({1, 0});
        SAFEARRAY* array = byte_array(bounds, *bytes);
        if (array == nullptr) return E_OUTOFMEMORY;
        // The array is intact; the fault is meant for the caller's SafeArrayAccessData. byte_array
        // writes through pvData and does not make that call.
        if (failure == UsageDataFailure::lock)
            machine::current().part<machine::Faults>().fail(
                {"SafeArrayAccessData", "", static_cast<std::uint32_t>(E_UNEXPECTED), 0, 1});
        data->vt = VT_ARRAY | VT_UI1;
        data->parray = array;
        return S_OK;
    }

    static HRESULT not_implemented(IUnknown*) { return E_NOTIMPL; }

    static const COMMETHOD* methods() {
        static const auto table = [] {
            // Positions not assigned below keep a function that answers E_NOTIMPL, so a call to
            // one of them meets no empty slot.
            std::vector<COMMETHOD> t(TV_USAGE_METHOD_COUNT, win::com_method(&not_implemented));
            t[0] = win::com_method(&ComObject::query_interface);
            t[1] = win::com_method(&ComObject::add_ref);
            t[2] = win::com_method(&ComObject::release);
            t[TV_USAGE_PUT_PRINTER_NAME] = win::com_method(&put_printer_name);
            t[TV_USAGE_REQUEST] = win::com_method(&request);
            t[TV_USAGE_GET_DATA] = win::com_method(&get_data);
            t[TV_USAGE_PUT_SILENT] = win::com_method(&put_silent);
            return t;
        }();
        // The static vector is built once and not changed again, so this pointer stays valid for
        // the objects that share it.
        return table.data();
    }
    inline static const COMMETHOD* const kMethods = methods();

    std::string queue_;
    bool printer_known_ = false;
    bool requested_ = false;
};

}  // namespace

HRESULT usage_data_class_object(REFCLSID clsid, REFIID iid, void** out) {
    return win::serve_class_object(clsid, CLSID_TvUsageData, iid, out, []() -> win::ComObject* {
        // Only these two failures act at creation; with the others a complete object is made and
        // they act in its methods.
        switch (usage_data_service().failure()) {
            case UsageDataFailure::create: return nullptr;
            case UsageDataFailure::no_interface: return new UsageDataObject(false);
            default: return new UsageDataObject(true);
        }
    });
}

}  // namespace sim

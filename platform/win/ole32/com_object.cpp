// Reference-counted component objects and their class factory.
#include "win/ole32/com_object.h"

#include <new>
#include <utility>

namespace win {

// Implements COM objects as plain structs whose first field is the interface pointer's target and
// whose second leads back to the C++ object, so static methods can recover it from the pointer
// they are called with. A request goes through serve_class_object, which makes a factory, and the
// factory's create_instance calls the maker. Both steps query the new object for the wanted
// interface, then drop the creation reference, leaving the caller as sole owner or nobody.
ComObject::ComObject(const COMMETHOD* methods, const IID& iid) : face_{{methods}, this}, iid_(iid) {}

HRESULT ComObject::query_interface(IUnknown* self, REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    ComObject& object = of<ComObject>(self);
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, object.iid_)) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    add_ref(self);
    *out = self;
    return S_OK;
}

ULONG ComObject::add_ref(IUnknown* self) { return ++of<ComObject>(self).references_; }

ULONG ComObject::release(IUnknown* self) {
    ComObject& object = of<ComObject>(self);
    // The count is kept in a local because the object, counter included, is gone after the delete.
    const ULONG left = --object.references_;
    if (left == 0) delete &object;
    return left;
}

namespace {

class ClassFactory final : public ComObject {
public:
    explicit ClassFactory(ComObjectMaker make) : ComObject(kMethods, IID_IClassFactory), make_(std::move(make)) {}

private:
    static HRESULT create_instance(IUnknown* self, LPUNKNOWN outer, REFIID iid, void** out) {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        // The maker's object arrives with one reference, which this method owns until the release
        // below.
        ComObject* object = of<ClassFactory>(self).make_();
        if (object == nullptr) return E_OUTOFMEMORY;
        const HRESULT hr = query_interface(object->unknown(), iid, out);
        // On success the count goes 1, 2, 1 and the caller holds the rest; on E_NOINTERFACE it
        // goes 1, 0 and the object is deleted.
        release(object->unknown());
        return hr;
    }
    static HRESULT lock_server(IUnknown*, BOOL) { return S_OK; }

    inline static const COMMETHOD kMethods[] = {
        com_method(&ComObject::query_interface),
        com_method(&ComObject::add_ref),
        com_method(&ComObject::release),
        com_method(&create_instance),
        com_method(&lock_server),
    };
    ComObjectMaker make_;
};

}  // namespace

HRESULT serve_class_object(REFCLSID requested, REFCLSID served, REFIID iid, void** out,
                           ComObjectMaker make) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!IsEqualGUID(requested, served)) return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) ClassFactory(std::move(make));
    if (factory == nullptr) return E_OUTOFMEMORY;
    const HRESULT hr = ComObject::query_interface(factory->unknown(), iid, out);
    // Same balance as in create_instance: a refused interface deletes the factory here.
    ComObject::release(factory->unknown());
    return hr;
}

}  // namespace win

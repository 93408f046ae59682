// What an in-process component builds its objects on: a reference-counted object behind one
// interface pointer, and the class factory its DllGetClassObject hands out.
#pragma once

#include <atomic>
#include <functional>

#include "win/ole32/com.h"

namespace win {

// An object of a component with one interface besides IUnknown. Its function table is the
// component's own; positions 0 to 2 must be ComObject's query_interface, add_ref and release.
// It starts with one reference, and the last Release deletes it.
class ComObject {
public:
    ComObject(const COMMETHOD* methods, const IID& iid);
    virtual ~ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    // The interface pointer that this object hands out.
    IUnknown* unknown() { return &face_.unknown; }
    // The object behind an interface pointer that a ComObject of type T handed out.
    template <class T>
    static T& of(IUnknown* face) {
        return static_cast<T&>(*reinterpret_cast<Face*>(face)->owner);
    }

    static HRESULT query_interface(IUnknown* self, REFIID iid, void** out);
    static ULONG add_ref(IUnknown* self);
    static ULONG release(IUnknown* self);

private:
    struct Face {
        IUnknown unknown;
        ComObject* owner;
    };
    Face face_;
    const IID iid_;
    std::atomic<ULONG> references_{1};
};

// Makes a new object (one reference) or answers null.
using ComObjectMaker = std::function<ComObject*()>;

// A DllGetClassObject for a library that serves one class: for `served` and IID_IClassFactory
// (or IID_IUnknown) *out is a class factory whose CreateInstance makes an object with `make`,
// refuses aggregation and answers E_NOINTERFACE for an interface the object does not have.
// Another class: CLASS_E_CLASSNOTAVAILABLE.
HRESULT serve_class_object(REFCLSID requested, REFCLSID served, REFIID iid, void** out,
                           ComObjectMaker make);

// A function table entry.
template <class Method>
COMMETHOD com_method(Method* method) {
    return reinterpret_cast<COMMETHOD>(method);
}

}  // namespace win

// The framework's arrays: a typed array and the string, pointer and integer arrays over it.
// Every index is checked: one outside the array raises the invalid-argument exception.
#pragma once

#include <vector>

#include "fw/exception.h"
#include "fw/string.h"
#include "win/types.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() = default;
    virtual ~CArray() = default;
    // Arrays are not copied by accident; Copy and Append copy on purpose.
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(items_.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return items_.empty(); }
    // Grows (with default elements) or shrinks to `size`; a negative size raises the exception.
    void SetSize(INT_PTR size, INT_PTR grow_by = -1) {
        (void)grow_by;
        if (size < 0) AfxThrowInvalidArgException();
        items_.resize(static_cast<std::size_t>(size));
    }
    void RemoveAll() { items_.clear(); }
    void FreeExtra() { items_.shrink_to_fit(); }

    const TYPE& GetAt(INT_PTR index) const { return items_[checked(index)]; }
    TYPE& ElementAt(INT_PTR index) { return items_[checked(index)]; }
    void SetAt(INT_PTR index, ARG_TYPE value) { items_[checked(index)] = value; }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE* GetData() const { return items_.data(); }
    TYPE* GetData() { return items_.data(); }

    // Appends and answers the new element's index.
    INT_PTR Add(ARG_TYPE value) {
        items_.push_back(value);
        return GetUpperBound();
    }
    // Appends a copy of every element of `other`; answers the index of the first.
    INT_PTR Append(const CArray& other) {
        const INT_PTR first = GetSize();
        items_.insert(items_.end(), other.items_.begin(), other.items_.end());
        return first;
    }
    void Copy(const CArray& other) {
        if (this != &other) items_ = other.items_;
    }
    // Sets the element, growing the array when the index lies past its end.
    void SetAtGrow(INT_PTR index, ARG_TYPE value) {
        if (index < 0) AfxThrowInvalidArgException();
        if (index >= GetSize()) items_.resize(static_cast<std::size_t>(index) + 1);
        items_[static_cast<std::size_t>(index)] = value;
    }
    // Inserts `count` copies at index; an index past the end grows the array up to it first.
    void InsertAt(INT_PTR index, ARG_TYPE value, INT_PTR count = 1) {
        if (index < 0 || count < 0) AfxThrowInvalidArgException();
        if (index > GetSize()) items_.resize(static_cast<std::size_t>(index));
        items_.insert(items_.begin() + index, static_cast<std::size_t>(count), value);
    }
    // Removes `count` elements from index; a range outside the array raises the exception.
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        if (index < 0 || count < 0 || index + count > GetSize()) AfxThrowInvalidArgException();
        items_.erase(items_.begin() + index, items_.begin() + index + count);
    }

private:
    std::size_t checked(INT_PTR index) const {
        if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
        return static_cast<std::size_t>(index);
    }

    std::vector<TYPE> items_;
};

class CStringArray : public CArray<CString, const CString&> {};
class CPtrArray : public CArray<void*, void*> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};

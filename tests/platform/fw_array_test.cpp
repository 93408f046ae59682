// The framework's arrays: growing, copying and the checked index.
#include <gtest/gtest.h>

#include <functional>

#include "fw/array.h"

namespace {

// Runs `access` and tells whether it raised the framework's invalid-argument exception.
bool raises_invalid_argument(const std::function<void()>& access) {
    // Other exception types are not caught here, so a wrong type fails the calling test instead of
    // counting as a match.
    try {
        access();
    } catch (CInvalidArgException* e) {
        // The framework throws a pointer, so whoever catches it must release it with Delete.
        e->Delete();
        return true;
    }
    return false;
}

TEST(FrameworkArrays, AddGrowInsertRemove) {
    CStringArray names;
    EXPECT_EQ(names.Add("a"), 0);
    EXPECT_EQ(names.Add(CString("b")), 1);
    // Writing at index 3 of a two-element array grows it to four and leaves an empty string at
    // index 2.
    names.SetAtGrow(3, "d");
    ASSERT_EQ(names.GetSize(), 4);
    EXPECT_TRUE(names[2].IsEmpty());
    // Turns a, b, "", d into a, x, x, b, "", d, so "b" moves from 1 to 3; the removal below undoes
    // it.
    names.InsertAt(1, "x", 2);
    EXPECT_STREQ(names.GetAt(1), "x");
    EXPECT_STREQ(names.GetAt(3), "b");
    names.RemoveAt(1, 2);
    EXPECT_STREQ(names[1], "b");
    EXPECT_EQ(names.GetUpperBound(), 3);

    CStringArray copy;
    copy.Add("z");
    // Copy replaces the "z", hence size 4 and not 5. Append then returns the index of the first
    // element it added.
    copy.Copy(names);
    EXPECT_EQ(copy.GetSize(), 4);
    EXPECT_EQ(copy.Append(names), 4);
    EXPECT_EQ(copy.GetCount(), 8);
    copy.RemoveAll();
    EXPECT_TRUE(copy.IsEmpty());

    CUIntArray numbers;
    numbers.SetSize(3);
    numbers[2] = 7;
    EXPECT_EQ(numbers.GetAt(2), 7u);
    CPtrArray pointers;
    int value = 0;
    pointers.Add(&value);
    EXPECT_EQ(pointers[0], &value);
}

TEST(FrameworkArrays, EveryIndexOutsideRaisesTheInvalidArgumentException) {
    CStringArray a;
    a.Add("only");
    // The const reference makes ca[1] below use the const index operator.
    const CStringArray& ca = a;
    EXPECT_FALSE(raises_invalid_argument([&] { (void)a.GetAt(0); }));
    // RemoveAt(0, 2) starts at a valid index but runs past the single element. The calls share one
    // array, so each must fail before changing anything.
    const std::function<void()> outside[] = {
        [&] { (void)a.GetAt(1); },       [&] { (void)a.GetAt(-1); },     [&] { (void)ca[1]; },
        [&] { (void)a.ElementAt(5); },   [&] { a.SetAt(1, "x"); },       [&] { a.RemoveAt(0, 2); },
        [&] { a.RemoveAt(-1); },         [&] { a.SetAtGrow(-1, "x"); },  [&] { a.InsertAt(-1, "x"); },
        [&] { a.SetSize(-1); },
    };
    for (std::size_t i = 0; i < std::size(outside); ++i) EXPECT_TRUE(raises_invalid_argument(outside[i])) << i;
    EXPECT_EQ(a.GetSize(), 1);  // nothing changed
}

}  // namespace

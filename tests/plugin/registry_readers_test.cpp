// The page's registry reads: the usage-data service flag, a value of a key, and the imaging
// software's folder with a suffix; either registry view.
#include <gtest/gtest.h>

#include <optional>

#include "machine/machine.h"
#include "machine/registry.h"
#include "machine/system.h"
#include "plugin/registry_readers.h"

namespace {

// Fills a simulated registry and checks three readers against it: IsUsageServiceInstalled,
// GetSuitePath and ReadRegistryString. The keys handed to the readers leave out the HKLM root,
// which the simulated registry wants in front. GetSuitePath is given no key, so kSuite serves only
// to prepare the place it reads from. The two readers that fill a CString append to what it
// already holds, and the tests show this with a marker character at the start.
constexpr const char* kProduct = "SOFTWARE\\Torvane\\Workbay";
constexpr const char* kSuite = "HKLM\\SOFTWARE\\Torvane\\Pictavo";

class RegistryReaders : public testing::Test {
protected:
    // A new machine for each test, so no key is left over from the one before.
    void SetUp() override { machine::install(std::make_unique<machine::Machine>()); }
    static machine::Registry& registry() { return machine::current().part<machine::Registry>(); }
};

TEST_F(RegistryReaders, UsageServiceIsInstalledWhenItsFlagReadsAsOne) {
    struct Case {
        std::optional<machine::RegistryValue> value;  // nothing: the key without the value
        bool installed;
    };
    // The text is read as a number from its start: a leading blank and trailing letters do no
    // harm, so " 1" and "1abc" count as 1. The number has to be exactly one; 2 is not enough.
    const Case cases[] = {
        {machine::RegistryValue::text("1"), true},   {machine::RegistryValue::text(" 1"), true},
        {machine::RegistryValue::text("1abc"), true}, {machine::RegistryValue::text("0"), false},
        {machine::RegistryValue::text("2"), false},  {machine::RegistryValue::text(""), false},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        // Removes the value of the case before. Writing "Other" then brings the key back without
        // the flag, which is a different state from having no key at all.
        registry().remove_key(std::string("HKLM\\") + kProduct);
        registry().set_value(std::string("HKLM\\") + kProduct, c.value ? "USTInstall" : "Other",
                             c.value.value_or(machine::RegistryValue::text("1")));
        EXPECT_EQ(IsUsageServiceInstalled(kProduct), c.installed)
            << (c.value ? c.value->data.c_str() : "(no value)");
    }
    registry().remove_key(std::string("HKLM\\") + kProduct);
    EXPECT_FALSE(IsUsageServiceInstalled(kProduct));
}

TEST_F(RegistryReaders, KeyOfTheOtherViewIsReadToo) {
    // A 32-bit plug-in on 64-bit Windows: the key lies only in its own (32-bit) view.
    machine::current().part<machine::System>().set_wow64(true);
    // Stored in the 32-bit view alone, so a reader that looked only into the 64-bit view would
    // miss it.
    registry().set_value(std::string("HKLM\\") + kProduct, "USTInstall",
                         machine::RegistryValue::text("1"), machine::RegistryView::only32);
    EXPECT_TRUE(IsUsageServiceInstalled(kProduct));
}

TEST_F(RegistryReaders, SuitePathIsTheFolderAndTheSuffixOrTheSuffixOrNothing) {
    CString out = "x:";
    GetSuitePath("InstallFolder", out, "Pictavo\\bin");
    EXPECT_EQ(out, "x:");  // no key: untouched, no suffix either

    // Creates the key without its InstallFolder value: the folder then adds nothing, but the
    // suffix is still appended.
    registry().set_value(kSuite, "Version", machine::RegistryValue::text("4.0"));
    out.Empty();
    GetSuitePath("InstallFolder", out, "Pictavo\\bin");
    EXPECT_EQ(out, "Pictavo\\bin");

    registry().set_value(kSuite, "InstallFolder", machine::RegistryValue::text("C:\\Suite\\"));
    out = "[";
    GetSuitePath("InstallFolder", out, "Pictavo\\bin");
    // No separator is put in between; the backslash before the suffix is the one that ends the
    // stored folder.
    EXPECT_EQ(out, "[C:\\Suite\\Pictavo\\bin");
}

TEST_F(RegistryReaders, StringIsAppendedOnlyWhenItReads) {
    registry().set_value("HKLM\\Software\\Torvane\\Models", "Torvane Kestrel Series",
                         machine::RegistryValue::text("C:\\Models\\Kestrel"));
    CString out = ">";
    ReadRegistryString("Software\\Torvane\\Models", "Torvane Kestrel Series", out);
    EXPECT_EQ(out, ">C:\\Models\\Kestrel");
    ReadRegistryString("Software\\Torvane\\Models", "Torvane Other Series", out);
    // A missing value and a missing key are tried one after the other, and both must leave the
    // earlier text as it was.
    ReadRegistryString("Software\\Torvane\\Nothing", "Torvane Kestrel Series", out);
    EXPECT_EQ(out, ">C:\\Models\\Kestrel");
}

}  // namespace

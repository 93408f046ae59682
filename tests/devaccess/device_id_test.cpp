// The device id's key lookup and its getters.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devaccess/device_id.h"
#include "fake_port.h"
#include "machine/machine.h"
#include "machine/system.h"

namespace {

struct LookupCase {
    const char* text;
    const char* key;
    const char* value;
};

class DeviceIdLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(DeviceIdLookup, FindsTheFieldOnlyAtAKeyStart) {
    const LookupCase& c = GetParam();
    const CDeviceId id(c.text);
    EXPECT_EQ(id.GetValue(c.key, ':', ';'), c.value) << c.text << " / " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceIdLookup,
    ::testing::Values(LookupCase{"MFG:A;MDL:B;SN:C;", "MDL", "B"},
                      LookupCase{"MFG:A;MDL:B;SN:C;", "SN", "C"},
                      LookupCase{"MFG:A;MDL:B;SN:C", "SN", "C"},        // last field unterminated
                      LookupCase{"MFG:A;MDL:B;SN:C;", "MFG", "A"},
                      LookupCase{"MDL:X", "MDL", "X"},                  // a field at the very start
                      LookupCase{"MFG:A; MDL:B", "MDL", ""},            // a blank hides the key
                      LookupCase{"mdl:B", "MDL", ""},                   // keys are case-sensitive
                      LookupCase{"CLS:PRINTER;S:0A", "S", "0A"},
                      LookupCase{"MFG:A;CLS:PRINTER", "S", ""},         // S: inside CLS:PRINTER
                      LookupCase{"MFG:A;CLS:PRINTER;", "S", ""},
                      LookupCase{"SN:;", "SN", ""},                     // empty value
                      LookupCase{"MFG:A;SN:", "SN", ""},
                      LookupCase{"MDL:A;MDL:B;", "MDL", "A"},           // first occurrence
                      LookupCase{"X:1;MDL:first;MDL:second;", "MDL", "first"},
                      LookupCase{"MFG:A;MDL:B:C;", "MDL", "B:C"},       // a colon inside a value
                      LookupCase{"MFG:A;;MDL:B;", "MDL", "B"},
                      LookupCase{"MFG:A;MDLX:B;", "MDL", ""},           // a longer key
                      LookupCase{"MFG:A;XMDL:B;", "MDL", ""},           // a key with MDL as tail
                      LookupCase{"MFG:A", "", ""},
                      LookupCase{":A;B:C", "", "A"},
                      LookupCase{"", "MDL", ""}));

TEST(DeviceId, EveryGetterReadsItsOwnKey) {
    const CDeviceId id(
        "MFG:maker;MDL:model;CMD:PCL,DYN;CLS:PRINTER;DES:desc;SN:serial;S:0300;CTR:249 x;"
        "Z:0512;BT:addr");
    EXPECT_EQ(id.GetManufacturer(), "maker");
    EXPECT_EQ(id.GetModel(), "model");
    EXPECT_EQ(id.GetCommandSet(), "PCL,DYN");
    EXPECT_EQ(id.GetClass(), "PRINTER");
    EXPECT_EQ(id.GetDescription(), "desc");
    EXPECT_EQ(id.GetSerialNumber(), "serial");
    EXPECT_EQ(id.GetStatus(), "0300");
    EXPECT_EQ(id.GetCounter(), "249 x");
    EXPECT_EQ(id.GetFeatures(), "0512");
    EXPECT_EQ(id.GetBluetooth(), "addr");
}

TEST(DeviceId, OtherSeparatorsAndTerminators) {
    const CDeviceId id("a=1&b=2&c=3");
    EXPECT_EQ(id.GetValue("b", '=', '&'), "2");
    EXPECT_EQ(id.GetValue("a", '=', '&'), "1");
    EXPECT_EQ(id.GetValue("c", '=', '&'), "3");
    EXPECT_EQ(id.GetValue(nullptr, '=', '&'), "");
}

TEST(DeviceId, ASeparatorAfterALeadByteStillEndsTheField) {
    // In the double-byte code page 0x81 leads a character only with a trail byte after it, which
    // a separator never is; a real pair stays in the field.
    for (const unsigned code_page : {1252u, 932u}) {
        machine::install(std::make_unique<machine::Machine>());
        ASSERT_TRUE(machine::current().part<machine::System>().set_code_page(code_page));
        const CDeviceId id("MFG:\x81;MDL:A\x81;B;SN:\x81\x40" "C;");
        EXPECT_EQ(id.GetModel(), "A\x81") << code_page;
        EXPECT_EQ(id.GetSerialNumber(), "\x81\x40" "C") << code_page;
    }
    machine::install(std::make_unique<machine::Machine>());
}

TEST(DeviceId, ATerminatorThatCanTrailEndsAFieldOnlyAsACharacterOfItsOwn) {
    // '|' is a trail byte in the double-byte code page: after 0x81 it is half of a character, so
    // the first "b" there is inside the value of "a". Without a byte above 0x7F it ends fields in
    // both code pages.
    const struct {
        unsigned code_page;
        const char* text;
        const char* a;
        const char* b;
    } cases[] = {{1252, "a=\x81|b=1|b=2|", "\x81", "1"},
                 {932, "a=\x81|b=1|b=2|", "\x81|b=1", "2"},
                 {932, "a=x|b=1|b=2|", "x", "1"}};
    for (const auto& c : cases) {
        machine::install(std::make_unique<machine::Machine>());
        ASSERT_TRUE(machine::current().part<machine::System>().set_code_page(c.code_page));
        const CDeviceId id(c.text);
        EXPECT_EQ(id.GetValue("a", '=', '|'), c.a) << c.code_page << " " << c.text;
        EXPECT_EQ(id.GetValue("b", '=', '|'), c.b) << c.code_page << " " << c.text;
    }
    machine::install(std::make_unique<machine::Machine>());
}

TEST(DeviceId, CreateNeedsAText) {
    EXPECT_EQ(CreateDeviceId(nullptr), nullptr);
    EXPECT_EQ(CreateDeviceId(""), nullptr);
    std::unique_ptr<ADeviceId, decltype(&DestroyDeviceId)> id(CreateDeviceId("MDL:X;"), DestroyDeviceId);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->GetModel(), "X");
    DestroyDeviceId(nullptr);
}

TEST(DeviceId, ReadThroughThePortAsksFor1024BytesAndNeedsAText) {
    EXPECT_EQ(ReadDeviceId(nullptr), nullptr);
    devtest::FakePort port;
    EXPECT_EQ(ReadDeviceId(&port), nullptr);
    port.deviceId = "MDL:" + std::string(2000, 'x');
    std::unique_ptr<ADeviceId, decltype(&DestroyDeviceId)> id(ReadDeviceId(&port), DestroyDeviceId);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->GetModel().size(), 1020u);
}

}  // namespace

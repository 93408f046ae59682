// The device-id lookup and decoders over device ids that printers really report, as Debian's
// printer databases record them (foomatic-db's <ieee1284> elements, gutenprint's deviceid=
// attributes). The packages are installed by the CI script; elsewhere the test skips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "devaccess/bit_set.h"
#include "devaccess/device_id.h"
#include "devaccess/device_id_corpus.h"
#include "devaccess/device_status.h"
#include "devaccess/feature_info.h"
#include "machine/machine.h"
#include "machine/system.h"

namespace {

// What a field's value is by the plain reading of the format: the first ';'-separated field that
// starts with the key and a colon.
std::string FieldByFields(const std::string& text, const std::string& key) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string field = text.substr(start, end - start);
        if (field.rfind(key + ":", 0) == 0) return field.substr(key.size() + 1);
        start = end + 1;
    }
    return {};
}

using pt_test::Corpus;
using pt_test::CorpusAt;
namespace fs = std::filesystem;

class DeviceIdCorpus : public ::testing::TestWithParam<int> {};

TEST_P(DeviceIdCorpus, LookupAndDecodersHoldOnRealDeviceIds) {
    const Corpus& corpus = CorpusAt(GetParam());
    if (!fs::is_directory(corpus.folder)) {
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string(ci) == "true") {
            FAIL() << "package " << corpus.package << " is not installed (" << corpus.folder << ")";
        }
        GTEST_SKIP() << "package " << corpus.package << " is not installed; "
                     << "apt-get install --no-install-recommends " << corpus.package;
    }
    const std::vector<std::string> ids = pt_test::Collect(corpus);
    ASSERT_GT(ids.size(), 100u) << corpus.folder;
    // ';' and ':' never trail a double-byte character, so both code pages read the same fields.
    for (const unsigned codePage : {1252u, 932u}) {
        SCOPED_TRACE(codePage);
        machine::install(std::make_unique<machine::Machine>());
        ASSERT_TRUE(machine::current().part<machine::System>().set_code_page(codePage));
        std::size_t withModel = 0;
        for (const std::string& text : ids) {
            ADeviceId* id = CreateDeviceId(text.c_str());
            if (text.empty()) {
                EXPECT_EQ(id, nullptr);
                continue;
            }
            ASSERT_NE(id, nullptr) << text;
            EXPECT_EQ(id->GetManufacturer(), FieldByFields(text, "MFG")) << text;
            EXPECT_EQ(id->GetModel(), FieldByFields(text, "MDL")) << text;
            EXPECT_EQ(id->GetCommandSet(), FieldByFields(text, "CMD")) << text;
            if (!id->GetModel().empty()) ++withModel;

            // The decoders take whatever the fields hold without reading past them.
            DestroyDeviceStatus(ParseDeviceStatus(id->GetStatus().c_str()));
            DestroyFeatureInfo(ParseFeatureInfo(id->GetFeatures().c_str()));
            std::string entry;
            FindFeatureEntry(entry, id->GetFeatures().c_str(), 14);
            const CBitSet bits(entry.c_str(), static_cast<unsigned>(entry.size()), CBitSet::HEX);
            (void)bits.GetRange(0, 16);
            DestroyDeviceId(id);
        }
        EXPECT_GT(withModel, ids.size() / 2) << corpus.package;
    }
    machine::install(std::make_unique<machine::Machine>());
}

INSTANTIATE_TEST_SUITE_P(Packages, DeviceIdCorpus, ::testing::Values(0, 1),
                         [](const auto& test) {
                             return std::string(test.param == 0 ? "FoomaticDb" : "Gutenprint");
                         });

}  // namespace

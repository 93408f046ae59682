// The title and the picture every dialog of a cleaning carries: the configured service name, or
// the cleaning's own when none is configured; the start picture, then the configured result
// picture after each stage.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "plugin/constant_tables.h"
#include "service_fixture.h"
#include "step_picture.h"
#include "tools/ves.h"

namespace {

using tools_test::ServiceMachine;

const FeatureInfo kClean{5, "CLEAN", 6505, 0};

// Each row sets up the fake host before it builds the service, lets a scripted person answer and
// compares the captions that person saw. The four rows pair both classes with and without a
// configured name, so both are held to the same fallback title.
TEST(CleaningTitles, EveryDialogCarriesTheServiceNameOrTheCleaningsOwn) {
    struct Case {
        bool printheads;
        const char* serviceName;  // null: none configured
        const char* title;
    };
    const Case cases[] = {
        {true, "Clean the Printheads", "Clean the Printheads"},
        {true, nullptr, "Clean the Print Cartridge(s)."},
        {false, "Clean My Cartridges", "Clean My Cartridges"},
        {false, nullptr, "Clean the Print Cartridge(s)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ServiceMachine m;
        m.Route(2);
        m.host.set("PRINTHEADHEALTH", "NumOfPrintheads", "2");
        m.host.set("CleanService", "CleanPause", "0");
        // For a null name the key is left unset and not set to an empty text, so those rows cover
        // a missing setting.
        if (c.serviceName != nullptr) m.host.set("CleanService", "ServiceName", c.serviceName);
        // Through two stages: the first dialog, then the second after the first cleaning.
        auto& person = m.Answer({"press 8593", "press 2"});
        if (c.printheads) {
            CVes4 service(7102, &m.host, kClean, nullptr);
            service.CleanPrintheads();
        } else {
            CVes2 service(7102, &m.host, kClean, nullptr);
            service.CleanCartridges();
        }
        // An ASSERT, since the loop below would pass on an empty list; two answers must mean two
        // dialogs.
        ASSERT_EQ(person.captions.size(), 2u);
        for (const std::string& caption : person.captions) EXPECT_EQ(caption, c.title);
    }
}

TEST(CleaningPictures, TheStartPictureThenTheResultPictureAfterEachStage) {
    struct Case {
        bool printheads;
        std::vector<std::pair<std::string, std::string>> settings;  // [CleanService]
        std::vector<int> pictures;
    };
    // Three presses of 8593 and then 2 make four dialogs, so a full run gives the start picture
    // and three result pictures. A CleanBitmap of 0 counts as configured and gives picture 0, not
    // IDB_CLEAN_RESULT. With CleanOnce the run ends after the first dialog, so 5525 does not show.
    const Case cases[] = {
        {true, {}, {IDB_CLEAN_START, IDB_CLEAN_RESULT, IDB_CLEAN_RESULT, IDB_CLEAN_RESULT}},
        {false, {{"CleanBitmap", "5525"}}, {IDB_CLEAN_START, 5525, 5525, 5525}},
        {true, {{"CleanBitmap", "0"}}, {IDB_CLEAN_START, 0, 0, 0}},
        {true, {{"CleanOnce", "1"}, {"CleanBitmap", "5525"}}, {IDB_CLEAN_START}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.settings));
        ServiceMachine m;
        m.Route(2);
        m.host.set("PRINTHEADHEALTH", "NumOfPrintheads", "2");
        m.host.set("CleanService", "CleanPause", "0");
        for (const auto& [key, value] : c.settings) m.host.set("CleanService", key, value);
        auto& person = m.Answer({"press 8593", "press 8593", "press 8593", "press 2"});
        std::vector<int> pictures;
        // The picture is read while the dialog is still open; after the run there would be no
        // window to ask. The hook has to be in place before the service starts.
        person.whileShown = [&](std::size_t) { pictures.push_back(tools_test::ShownPicture(GetActiveWindow())); };
        if (c.printheads) {
            CVes4 service(7102, &m.host, kClean, nullptr);
            service.CleanPrintheads();
        } else {
            CVes2 service(7102, &m.host, kClean, nullptr);
            service.CleanCartridges();
        }
        // Comparing the whole list checks the number of dialogs as well as their order.
        EXPECT_EQ(pictures, c.pictures);
    }
}

}  // namespace

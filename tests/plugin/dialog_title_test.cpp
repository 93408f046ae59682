// The title rule: what a label's accelerator marker leaves of it.
#include <gtest/gtest.h>

#include "plugin/dialog_title.h"

namespace {

TEST(DialogTitle, LabelsLoseTheirAcceleratorMarker) {
    const struct {
        const char* label;
        const char* title;
    } cases[] = {
        {"Control &Panel Language", "Control Panel Language"},
        {"Paper &Handling", "Paper Handling"},
        {"Print a Self Test &Diagnostic Page", "Print a Self Test Diagnostic Page"},
        {"&&A", "A"},
        {"Word (&W)", "Word "},            // the blank before the marker stays
        {"Clean (&C) and (&D)", "Clean "},  // only the first marker counts
        {"(&X) Settings", ""},              // the step dialog then shows its default title
        {"Plain", "Plain"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DialogTitleFromLabel(c.label), c.title) << c.label;
}

}  // namespace

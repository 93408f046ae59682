// Metafiles written by an independent writer (libEMF, through the fixture writer run at build
// time) are read and played.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/gdi_canvas.h"
#include "win/gdi32/emf.h"

namespace {

using namespace gdi_test;

std::vector<BYTE> fixture(const char* name) {
    std::ifstream in(std::string(PT_EMF_FIXTURE_DIR) + "/" + name, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

struct Played {
    Canvas canvas{100, 100};
    ENHMETAHEADER header{};
    BOOL result = FALSE;
    explicit Played(const char* name) {
        const std::vector<BYTE> bytes = fixture(name);
        EXPECT_FALSE(bytes.empty()) << name;
        HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        EXPECT_NE(h, nullptr) << name;
        GetEnhMetaFileHeader(h, sizeof header, &header);
        canvas.fill(white);
        const RECT target{0, 0, 100, 100};
        result = PlayEnhMetaFile(canvas.dc(), h, &target);
        DeleteEnhMetaFile(h);
    }
};

TEST(LibEmfFixtures, HeaderIsTheWritersFrame) {
    Played shapes("shapes.emf");
    EXPECT_EQ(shapes.header.rclFrame.left, 0);
    EXPECT_EQ(shapes.header.rclFrame.right, 10000);
    EXPECT_EQ(shapes.header.rclFrame.bottom, 10000);
    EXPECT_GT(shapes.header.szlDevice.cx, 0);
    EXPECT_GT(shapes.header.nRecords, 2u);
}

TEST(LibEmfFixtures, ShapesLandWhereTheyWereDrawn) {
    Played shapes("shapes.emf");
    EXPECT_TRUE(shapes.result);
    const Canvas& c = shapes.canvas;
    EXPECT_EQ(c.at(25, 50), red);     // inside the rectangle on the left half
    EXPECT_EQ(c.at(0, 50), black);    // its frame
    EXPECT_EQ(c.at(75, 25), white);   // the right half is empty above the lines
    EXPECT_EQ(c.at(75, 75), blue);    // the line three quarters down
    EXPECT_EQ(c.at(75, 50), green);   // the polyline's first leg
    // Its second leg runs down at seven eighths across (87.5, rounded either way).
    EXPECT_TRUE(c.at(87, 56) == green || c.at(88, 56) == green);
}

TEST(LibEmfFixtures, TextIsDrawnInItsColour) {
    Played text("text.emf");
    EXPECT_TRUE(text.result);
    int ink = 0, left = 100, top = 100;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (text.canvas.at(x, y) == blue) {
                ++ink;
                left = std::min(left, x);
                top = std::min(top, y);
            }
    EXPECT_GT(ink, 30);
    EXPECT_GE(left, 10);  // the text starts a tenth in
    EXPECT_LE(left, 12);
    EXPECT_GE(top, 10);
    EXPECT_EQ(text.canvas.at(5, 5), white);
}

}  // namespace

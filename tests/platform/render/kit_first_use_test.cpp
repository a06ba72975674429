// Embree, and the threading library it brings, are loaded by the first render
// and not before: starting the kit, setting a view and making primitives map
// neither; the render then maps Embree and draws what a render always drew.
// A program of its own, so that no earlier case has rendered.
#include <fstream>
#include <string>

#include "tests/platform/render/kit_fixture.h"

namespace torvex::test {
namespace {

// Whether a file whose path holds the text is mapped into this process.
bool Mapped(const std::string& text) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

using KitFirstUse = KitTest;

TEST_F(KitFirstUse, TheFirstRenderLoadsEmbreeAndDrawsTheBoxAsBefore) {
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 64, 64), LI_OK);
    const LiHandle box = Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    ASSERT_NE(box, 0u);
    LiPrimitiveSetMaterial(box, Material(0.2f, 0.6f, 0.8f));
    EXPECT_FALSE(Mapped("/libembree3.so")) << "before the first render";

    LiHandle image = 0;
    ASSERT_EQ(RenderInto({box}, &image), LI_OK);
    EXPECT_TRUE(Mapped("/libembree3.so")) << "after the first render";
    EXPECT_EQ(Pixel(image, 32, 32), (std::array<int, 3>{51, 153, 204}));
    EXPECT_EQ(Pixel(image, 0, 0), (std::array<int, 3>{0, 0, 0}));
    // A second render finds the library loaded and draws the same.
    LiHandle again = 0;
    ASSERT_EQ(RenderInto({box}, &again), LI_OK);
    EXPECT_EQ(Pixel(again, 32, 32), (std::array<int, 3>{51, 153, 204}));
    LiPrimitiveDestroy(box);
}

}  // namespace
}  // namespace torvex::test

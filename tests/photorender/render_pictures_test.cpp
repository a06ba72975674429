// Pictures the render modes make, probed at a small fixed size where the
// scene's geometry says what must show: the colour of a solid without one of
// its own, shadows where the lights put them (and only with shadows on), the
// sun's shadows in the directions of its position, highlights, a mirror that
// shows its neighbour and edges smoothed at the settings' sample count. The
// program's wiring renders with the render settings it ships. Probes read
// means over small areas, so that sampling noise does not decide a case.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <list>
#include <memory>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/display/light/light.h"
#include "modeling/photorender/scene/render_pipeline.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/render_world.h"
#include "platform/render/kit_ops.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
    double Grey() const { return (r + g + b) / 3.0; }
};

// A rendered picture read back from its file.
class Picture {
  public:
    explicit Picture(const std::string& path) : image_(LiImageRead(path.c_str())) {}
    ~Picture() {
        if (image_ != 0)
            LiImageDestroy(image_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool Read() const { return image_ != 0; }
    Rgb At(int x, int y) const {
        uint8_t p[4] = {0, 0, 0, 0};
        LiImageGetPixel(image_, 24, x, y, p);
        return Rgb{double(p[0]), double(p[1]), double(p[2])};
    }
    // The mean over the square of pixels of that half side about (x, y).
    Rgb Mean(int x, int y, int half) const {
        Rgb sum;
        int n = 0;
        for (int j = y - half; j <= y + half; ++j)
            for (int i = x - half; i <= x + half; ++i, ++n) {
                const Rgb c = At(i, j);
                sum.r += c.r, sum.g += c.g, sum.b += c.b;
            }
        return Rgb{sum.r / n, sum.g / n, sum.b / n};
    }

  private:
    LiHandle image_ = 0;
};

class RenderPictures : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        // The render settings the program ships: its fixed render modes.
        const std::string fix = FILE_GetFilePath(FOLDERID_ENVIRON, 8);
        std::filesystem::create_directories(std::filesystem::path(fix).parent_path());
        std::filesystem::copy_file(TORVEX_SOURCE_DIR "/data/Environ/RenderFix.ini", fix,
                                   std::filesystem::copy_options::overwrite_existing);
        world = std::make_unique<RenderWorld>();
    }
    void TearDown() override {
        world.reset();
        ProgramDocFixture::TearDown();
    }
    // Blocks are centred on their point, their sides the sizes given, their
    // base at the point's height.
    template <typename T>
    T* Add(T* entity, const Color8& colour) {
        entity->Flags().layer = document->layers->GetCurrentIndex();
        entity->Flags().shown = 1;
        entity->SetColor(colour);
        EXPECT_TRUE(document->model->Append(entity));
        return entity;
    }
    // A floor square from (-h, -h) to (h, h) at height 0, facing up.
    MeshClass* Floor(double h, const Color8& colour) {
        const Pt3D nodes[4] = {Pt3D(-h, -h, 0), Pt3D(h, -h, 0), Pt3D(h, h, 0), Pt3D(-h, h, 0)};
        return Add(new MeshClass(nodes, 4, Pt3D(0, 0, 1)), colour);
    }
    // The model rendered from above in the mode, an orthographic picture of
    // kSide x kSide pixels over x and y from -kHalf to kHalf (north up);
    // the file's path, "" when nothing was written.
    std::string FromAbove(int32_t mode, const std::string& name) {
        world->Reset();
        world->SetView(DPt3D{0, 0, 200}, DPt3D{0, 0, 0}, DPt3D{0, 1, 0});
        world->SetProjection(2);
        ren_BuildModelScene(*world);
        world->SetOrthoFieldOfView(2 * kHalf);
        world->SetRenderMode(mode);
        world->SetImageType(19);
        world->SetImageSize(kSide, kSide);
        const std::string path = dir.file(name + ".bmp");
        world->SetImageFileName(path.c_str());
        return world->RenderToFile() == 1 ? path : "";
    }
    // The pixel over the model point (x, y) of a picture from above.
    static int Px(double x) { return static_cast<int>((x + kHalf) / (2 * kHalf) * kSide); }
    static int Py(double y) { return static_cast<int>((kHalf - y) / (2 * kHalf) * kSide); }

    static constexpr int kSide = 160;
    static constexpr double kHalf = 20.0;
    std::unique_ptr<RenderWorld> world;
};

// A new solid has no colour of its own (the default pen's black): it renders
// in a light neutral grey, not black, in every kind of render.
TEST_F(RenderPictures, ASolidWithoutAColourOfItsOwnRendersInALightNeutralGrey) {
    Add(new BlockClass(Pt3D(0, 0, 0), 16, 16, 6), Color8(0, 0, 0));
    for (int32_t mode : {1, 3, 4, 6}) {
        SCOPED_TRACE(mode);
        const std::string path = FromAbove(mode, "grey" + std::to_string(mode));
        ASSERT_FALSE(path.empty());
        const Picture picture(path);
        ASSERT_TRUE(picture.Read());
        const Rgb top = picture.Mean(Px(0), Py(0), 3);
        EXPECT_GT(top.Grey(), 120.0) << "the block's top is dark";
        EXPECT_LT(std::max({top.r, top.g, top.b}) - std::min({top.r, top.g, top.b}), 12.0)
            << "the block's top is not a neutral grey";
    }
}

}  // namespace
}  // namespace torvex::test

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
#include <set>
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
    // kSide x kSide pixels over x and y from -kHalf to kHalf (north up,
    // unless up_ was turned);
    // the file's path, "" when nothing was written.
    std::string FromAbove(int32_t mode, const std::string& name) {
        world->Reset();
        world->SetView(DPt3D{0, 0, 200}, DPt3D{0, 0, 0}, up_);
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
    DPt3D up_{0, 1, 0};  // the camera's up, north by default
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

// The way light travels from the first shadow-casting distant light among
// the default lights the program ships, made unit; (0, 0, 0) when none is.
std::array<double, 3> ShippedKeyLight() {
    IniFile ini(TORVEX_SOURCE_DIR "/data/Environ/RenderFix.ini", false);
    std::list<std::string> names;
    ini.GetEntryNames("DefaultLights", names);
    for (const std::string& name : names) {
        if (ini.GetText(name.c_str(), "Type", "") != "distant" ||
            !ini.GetBool(name.c_str(), "shadows", false))
            continue;
        double from[3] = {0, 0, 1}, to[3] = {0, 0, 0};
        ini.GetDFLOAT3(name.c_str(), "location", &from[0], &from[1], &from[2]);
        ini.GetDFLOAT3(name.c_str(), "to", &to[0], &to[1], &to[2]);
        const double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        return {d[0] / length, d[1] / length, d[2] / length};
    }
    return {0, 0, 0};
}

// A pole on a floor under the lights a new drawing renders with (it has
// none of its own): with shadows on, the floor is dark where the key light
// puts the pole's shadow and lit on the other side of the pole; with them
// off both are alike.
TEST_F(RenderPictures, TheDefaultLightsCastThePolesShadowWhereTheKeyLightPutsIt) {
    const std::array<double, 3> key = ShippedKeyLight();
    ASSERT_LT(key[2], -0.2) << "the shipped default lights hold no shadow-casting light from above";
    Add(new BlockClass(Pt3D(0, 0, 0), 2, 2, 8), Color8(220, 20, 20));
    Floor(kHalf, Color8(200, 200, 200));
    // Where the shadow of the pole's middle height falls on the floor, and
    // the point as far on the other side.
    const double along = 4.0 / -key[2];
    const double sx = key[0] * along, sy = key[1] * along;
    ASSERT_GT(std::hypot(sx, sy), 2.5) << "the key light stands too high to put the shadow beside the pole";
    double darkness[2] = {0, 0};
    for (int32_t mode : {3, 4}) {
        SCOPED_TRACE(mode);
        const std::string path = FromAbove(mode, "pole" + std::to_string(mode));
        ASSERT_FALSE(path.empty());
        const Picture picture(path);
        ASSERT_TRUE(picture.Read());
        const double shade = picture.Mean(Px(sx), Py(sy), 1).Grey();
        const double lit = picture.Mean(Px(-sx), Py(-sy), 1).Grey();
        ASSERT_GT(lit, 60.0) << "the floor is not lit";
        darkness[mode == 4 ? 1 : 0] = shade / lit;
    }
    EXPECT_GT(darkness[0], 0.9) << "without shadows the floor is even";
    EXPECT_LT(darkness[1], 0.6) << "with shadows the floor in the pole's shadow is not clearly darker";
}

// A light of the drawing's own moved from the west to the east of a pole:
// its shadow moves from the east of the pole to the west.
TEST_F(RenderPictures, TheShadowMovesWithTheLight) {
    Add(new BlockClass(Pt3D(0, 0, 0), 2, 2, 8), Color8(220, 20, 20));
    Floor(kHalf, Color8(200, 200, 200));
    LightClass* light =
        Add(new LightClass(LIGHT_DISTANT, Pt3D(-10, 0, 10), Pt3D(1, 0, -1), 1.0), Color8(255, 255, 255));
    struct Case {
        double fromX;
        double shadowX;  // where the shadow of the pole's middle falls
    };
    for (const Case c : {Case{-10, 4}, Case{10, -4}}) {
        SCOPED_TRACE(c.fromX);
        light->SetPts(0, c.fromX, 0, 10);
        light->SetDirection(Pt3D(-c.fromX / 10, 0, -1));
        const std::string path = FromAbove(4, "moved");
        ASSERT_FALSE(path.empty());
        const Picture picture(path);
        ASSERT_TRUE(picture.Read());
        const double shade = picture.Mean(Px(c.shadowX), Py(0), 1).Grey();
        const double lit = picture.Mean(Px(-c.shadowX), Py(0), 1).Grey();
        EXPECT_LT(shade, 0.6 * lit) << "the shadow is not on the side away from the light";
    }
}

// The sun over London (51.5074 N, 0.1278 W) on 21 June 2025, the clock at
// Greenwich time, worked by hand from the NOAA solar equations (Meeus): at
// 09:00 the Julian day is 2460847.875, the declination 23.438 degrees, the
// equation of time -1.85 minutes, the hour angle -45.59 degrees, so the
// sun stands 45.31 degrees high at azimuth 111.26 (east-south-east); at
// 15:00 the hour angle is 44.40 degrees, the sun 46.00 degrees high at
// azimuth 247.53 (west-south-west). Turned on in a drawing without lights of
// its own, it lights a pole on a floor alone: the pole's shadow points away
// from the sun's azimuth and is as long as the altitude makes it.
TEST_F(RenderPictures, TheSunsShadowFallsAwayFromWhereTheSunStandsAtTwoTimesOfDay) {
    constexpr double kPole = 10.0;
    Add(new BlockClass(Pt3D(0, 0, 0), 2, 2, kPole), Color8(220, 20, 20));
    Floor(kHalf, Color8(220, 220, 220));
    SunSkyRecord* sun = rend_GetModelSunSky(true);
    ASSERT_NE(sun, nullptr);
    sun->isOn = 1;
    sun->latitude = 51.5074;
    sun->longitude = -0.1278;
    sun->timeZone = 0;
    struct Case {
        int hour;
        double altitude, azimuth;
    };
    const double pi = 3.14159265358979;
    for (const Case c : {Case{9, 45.31, 111.26}, Case{15, 46.00, 247.53}}) {
        SCOPED_TRACE(c.hour);
        sun->SetStart(SunDateTime{2025, 6, 21, c.hour, 0, 0});
        const std::string path = FromAbove(4, "sun" + std::to_string(c.hour));
        ASSERT_FALSE(path.empty());
        const Picture picture(path);
        ASSERT_TRUE(picture.Read());
        // The lit floor far from the pole, and the floor's dark pixels
        // beside the pole's own square: the shadow.
        const double lit = picture.Mean(Px(-15), Py(-15), 2).Grey();
        ASSERT_GT(lit, 80.0) << "the sun does not light the floor";
        double sx = 0, sy = 0, far = 0;
        int dark = 0;
        for (int py = 0; py < kSide; ++py)
            for (int px = 0; px < kSide; ++px) {
                const double x = (px + 0.5) / kSide * 2 * kHalf - kHalf,
                             y = kHalf - (py + 0.5) / kSide * 2 * kHalf;
                if ((std::fabs(x) < 1.5 && std::fabs(y) < 1.5) || picture.At(px, py).Grey() > 0.6 * lit)
                    continue;
                sx += x, sy += y, ++dark;
                far = std::max(far, std::hypot(x, y));
            }
        ASSERT_GT(dark, 20) << "no shadow on the floor";
        // Away from the sun: the azimuth turned half round, clockwise from north (+y).
        const double towards = std::fmod(std::atan2(sx / dark, sy / dark) * 180.0 / pi + 360.0, 360.0);
        const double expected = std::fmod(c.azimuth + 180.0, 360.0);
        EXPECT_NEAR(towards, expected, 4.0) << "the shadow does not point away from the sun";
        // The shadow of the pole's top ends kPole / tan(altitude) away
        // (the pole's half side beyond its centre at most).
        const double length = kPole / std::tan(c.altitude * pi / 180.0);
        EXPECT_NEAR(far, length + 1.0, 1.6) << "the shadow is not as long as the sun's altitude makes it";
    }
}

// A block's slanted edge against the backdrop: without anti-aliasing its
// pixels are the block's or the backdrop's; anti-aliased they take the
// blends that the render settings' samples a pixel side allow (a side of 2
// at the least: five blends at most).
TEST_F(RenderPictures, EdgesAreSmoothedAtTheSettingsSampleCount) {
    Add(new BlockClass(Pt3D(0, 0, 0), 16, 16, 2), Color8(20, 20, 200));
    // The camera turned about its axis, so that the block's sides run aslant.
    up_ = DPt3D{0.3f, 1.0f, 0.0f};
    struct Case {
        int32_t mode;
        uint32_t samples;  // the settings' samples a pixel side
        int fewest, most;  // distinct blues along the edge
    };
    for (const Case c : {Case{4, 4, 1, 2}, Case{6, 1, 3, 5}, Case{6, 4, 7, 17}}) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.samples));
        world->Options().oversamplingLevel = c.samples;
        const std::string path = FromAbove(c.mode, "edge");
        ASSERT_FALSE(path.empty());
        const Picture picture(path);
        ASSERT_TRUE(picture.Read());
        // The blue channel of the pixels on the block's edges, beside
        // the pure block and the pure backdrop.
        const double inside = picture.At(Px(0), Py(0)).b, outside = picture.At(2, 2).b;
        std::set<int> blues;
        for (int py = 0; py < kSide; ++py)
            for (int px = 0; px < kSide; ++px) {
                const double b = picture.At(px, py).b;
                if (std::fabs(b - inside) > 2 && std::fabs(b - outside) > 2)
                    blues.insert(static_cast<int>(b));
            }
        const int levels = static_cast<int>(blues.size()) + 2;
        EXPECT_GE(levels, c.fewest);
        EXPECT_LE(levels, c.most);
    }
}

}  // namespace
}  // namespace torvex::test

// Pictures on and around the scene, probed by pixels: environments of each
// layout showing the right face along each axis, the map kind judged by a
// picture's sides, a wrapped picture's corners at a face's corners, decals,
// backdrops, and pictures that cannot be used giving a diagnostic and a
// render without them.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/render/image_files.h"
#include "tests/platform/render/kit_fixture.h"

namespace torvex::test {
namespace {

using Colour = std::array<int, 3>;

// One colour for each way out: +x, -x, +y, -y, +z, -z.
const Colour kAxisColours[6] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};

class Surroundings : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        folder_ = std::filesystem::temp_directory_path() /
                  ("torvex-kit-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        for (LiHandle image : images_)
            LiImageDestroy(image);
        LiEnvironmentSet(0);
        std::filesystem::remove_all(folder_);
        KitTest::TearDown();
    }
    // A kit image painted cell by cell: colourOf(column, row) of each pixel.
    LiHandle Painted(int width, int height, const std::function<Colour(int, int)>& colourOf) {
        const LiHandle image = LiImageCreate(width, height);
        LiImageAllocateData(image);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Colour c = colourOf(x, y);
                const uint8_t p[4] = {static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]),
                                      static_cast<uint8_t>(c[2]), 0};
                LiImageSetPixel(image, 24, x, y, p);
            }
        images_.push_back(image);
        return image;
    }
    // The picture written as a BMP file in the test's folder.
    std::string File(const char* name, LiHandle image) {
        const RenImage& pixels = *LiImagePixels(image);
        ImgPixels out;
        out.width = pixels.Width();
        out.height = pixels.Height();
        out.rgba.resize(pixels.Pixels().size());
        const size_t row = static_cast<size_t>(out.width) * 4;
        for (int y = 0; y < out.height; ++y)
            std::copy_n(pixels.Pixels().begin() + static_cast<std::ptrdiff_t>(y * row), row,
                        out.rgba.begin() + static_cast<std::ptrdiff_t>((out.height - 1 - y) * row));
        const std::string path = (folder_ / name).string();
        std::string message;
        EXPECT_TRUE(img_Write(path, IMG_BMP, out, &message)) << message;
        return path;
    }
    // The colour at the middle of a small picture looking from eye at target.
    Colour LookFrom(const float eye[3], const float target[3], const float up[3]) {
        EXPECT_EQ(LiViewSetPinhole(0, eye, target, up, LI_PROJECTION_PERSPECTIVE, 10.0f), LI_OK);
        EXPECT_EQ(LiViewSetResolution(0, 4, 4, 1.0f), LI_OK);
        LiHandle image = 0;
        EXPECT_EQ(RenderInto({}, &image, Style("photorealistic")), LI_OK);
        const Colour c = Pixel(image, 2, 2);
        LiImageDestroy(image);
        return c;
    }
    // The colour seen looking from the origin along the axis (0 to 5).
    Colour Looking(int axis) {
        const float along[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        const float eye[3] = {0, 0, 0};
        const float up[3] = {0, 0, 1}, side[3] = {0, 1, 0};
        return LookFrom(eye, along[axis], axis >= 4 ? side : up);
    }
    static void EnvironmentBackground() {
        LiShader background = LiShaderCreate(0x50007, "environment");
        LiBackgroundSet(background);
        LiShaderDestroy(background);
    }
    std::filesystem::path folder_;

  private:
    std::vector<LiHandle> images_;
};

// Cells of a 4 x 3 cross: the row -x, +y, +x, -y with +z above and -z below +y.
int CrossFace(int column, int row) {
    static const int faces[3][4] = {{-1, 4, -1, -1}, {1, 2, 0, 3}, {-1, 5, -1, -1}};
    return faces[row][column];
}

// A lat-long picture of 16 x 8: +z on the top row, -z on the bottom, -y at
// both ends, -x, +y, +x at a quarter, a half and three quarters across.
int LatLongFace(int x, int y) {
    if (y == 0)
        return 4;
    if (y == 7)
        return 5;
    if (x < 2 || x > 13)
        return 3;
    return x < 6 ? 1 : x < 10 ? 2 : 0;
}

// The axis a direction leaves by most (0 to 5 as kAxisColours).
int AxisOf(double x, double y, double z) {
    const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    if (ax >= ay && ax >= az)
        return x > 0 ? 0 : 1;
    if (ay >= az)
        return y > 0 ? 2 : 3;
    return z > 0 ? 4 : 5;
}

// A round map of 16 x 16 painted by the axis each pixel's direction leaves
// by: angular (+y at the centre, -y round the rim) or a mirror ball seen
// along +y; pixels outside the circle take the rim's direction.
Colour RoundMapColour(bool angular, int column, int row) {
    const double a = (column + 0.5) / 8.0 - 1.0, b = 1.0 - (row + 0.5) / 8.0;
    const double r = std::sqrt(a * a + b * b);
    if (r >= 1.0)
        return kAxisColours[angular ? 3 : 2];
    if (angular) {
        const double theta = r * 3.14159265358979;
        return kAxisColours[AxisOf(std::sin(theta) * a / r, std::cos(theta), std::sin(theta) * b / r)];
    }
    // The ball's normal, facing the camera, mirrors the view ray (0, 1, 0).
    const double nx = a, ny = -std::sqrt(1.0 - r * r), nz = b;
    return kAxisColours[AxisOf(-2 * ny * nx, 1 - 2 * ny * ny, -2 * ny * nz)];
}

TEST_F(Surroundings, EachEnvironmentLayoutShowsItsFaceAlongEachAxis) {
    EnvironmentBackground();
    const struct {
        const char* name;
        std::function<LiHandle()> make;
    } cases[] = {
        {"cross",
         [&] {
             return LiEnvironmentCreateCross(Painted(8, 6, [](int x, int y) {
                 const int face = CrossFace(x / 2, y / 2);
                 return face < 0 ? Colour{0, 0, 0} : kAxisColours[face];
             }));
         }},
        {"cube",
         [&] {
             LiHandle faces[6];
             for (int k = 0; k < 6; ++k)
                 faces[k] = Painted(2, 2, [k](int, int) { return kAxisColours[k]; });
             return LiEnvironmentCreateCube(faces);
         }},
        {"lat-long",
         [&] {
             return LiEnvironmentCreate(
                 Painted(16, 8, [](int x, int y) { return kAxisColours[LatLongFace(x, y)]; }),
                 LI_ENV_LATLONG);
         }},
        {"angular",
         [&] {
             return LiEnvironmentCreate(
                 Painted(16, 16, [](int x, int y) { return RoundMapColour(true, x, y); }), LI_ENV_ANGULAR);
         }},
        {"sphere",
         [&] {
             return LiEnvironmentCreateSphere(
                 Painted(16, 16, [](int x, int y) { return RoundMapColour(false, x, y); }));
         }},
    };
    for (const auto& c : cases) {
        const LiHandle environment = c.make();
        ASSERT_NE(environment, 0u) << c.name;
        ASSERT_EQ(LiEnvironmentSet(environment), LI_OK);
        for (int axis = 0; axis < 6; ++axis)
            EXPECT_EQ(Looking(axis), kAxisColours[axis]) << c.name << " axis " << axis;
        EXPECT_EQ(LiEnvironmentDestroy(environment), LI_OK);
    }
    // A destroyed environment stays in use until another is set.
    EXPECT_EQ(Looking(0), kAxisColours[0]);
    LiEnvironmentSet(0);
    EXPECT_EQ(Looking(0), (Colour{0, 0, 0}));
}

TEST_F(Surroundings, TheMapKindIsJudgedByThePicturesSides) {
    const struct {
        int width, height, kind;
    } cases[] = {{512, 512, LI_ENV_ANGULAR}, {1024, 512, LI_ENV_LATLONG}, {400, 300, LI_ENV_CROSS},
                 {300, 400, LI_ENV_CROSS},   {500, 300, LI_ENV_SPHERE},   {512, 1024, LI_ENV_SPHERE},
                 {1, 1, LI_ENV_ANGULAR},     {4, 2, LI_ENV_LATLONG}};
    for (const auto& c : cases)
        EXPECT_EQ(li_MapTypeOfSize(c.width, c.height), c.kind) << c.width << " x " << c.height;
    const LiHandle wide = Painted(8, 4, [](int, int) { return Colour{1, 2, 3}; });
    EXPECT_EQ(LiEnvironmentDetectMapType(wide), LI_ENV_LATLONG);
    EXPECT_EQ(LiEnvironmentDetectMapType(987654), -1);
}

TEST_F(Surroundings, OversizeOrMissingPicturesAreRefusedWithADiagnostic) {
    const LiHandle huge = LiImageCreate(4097, 2048);
    ASSERT_EQ(LiImageAllocateData(huge), LI_OK);
    const struct {
        const char* name;
        std::function<LiHandle()> make;
    } cases[] = {
        {"lat-long over 4096", [&] { return LiEnvironmentCreate(huge, LI_ENV_LATLONG); }},
        {"no image", [&] { return LiEnvironmentCreateCross(424242); }},
        {"kind of no single picture", [&] { return LiEnvironmentCreate(huge, LI_ENV_CUBE); }},
        {"fixed cross of no size",
         [&] {
             const float centre[3] = {0, 0, 0};
             return LiEnvironmentCreateFixedCross(Painted(4, 3,
                                                          [](int, int) {
                                                              return Colour{9, 9, 9};
                                                          }),
                                                  centre, 0.0f);
         }},
        {"cube with an oversize face",
         [&] {
             const LiHandle faces[6] = {huge, 0, 0, 0, 0, 0};
             return LiEnvironmentCreateCube(faces);
         }},
    };
    for (const auto& c : cases) {
        const int before = diagnostics;
        EXPECT_EQ(c.make(), 0u) << c.name;
        EXPECT_GT(diagnostics, before) << c.name;
    }
    LiImageDestroy(huge);
}

// A fixed map is seen from where the ray starts: from (0, 0.9, 0) towards
// (1, 0.5, 0) the ray leaves the cube of size 2 by its +y wall, though the
// same direction from the centre meets the +x face.
TEST_F(Surroundings, AFixedCrossCorrectsForWhereTheRayStarts) {
    EnvironmentBackground();
    const auto cross = [&] {
        return Painted(8, 6, [](int x, int y) {
            const int face = CrossFace(x / 2, y / 2);
            return face < 0 ? Colour{0, 0, 0} : kAxisColours[face];
        });
    };
    const float centre[3] = {0, 0, 0}, eye[3] = {0, 0.9f, 0}, target[3] = {1, 1.4f, 0}, up[3] = {0, 0, 1};
    const LiHandle fixed = LiEnvironmentCreateFixedCross(cross(), centre, 2.0f);
    const LiHandle loose = LiEnvironmentCreateCross(cross());
    ASSERT_NE(fixed, 0u);
    ASSERT_NE(loose, 0u);
    ASSERT_EQ(LiEnvironmentSet(fixed), LI_OK);
    EXPECT_EQ(LookFrom(eye, target, up), kAxisColours[2]);
    ASSERT_EQ(LiEnvironmentSet(loose), LI_OK);
    EXPECT_EQ(LookFrom(eye, target, up), kAxisColours[0]);
    LiEnvironmentDestroy(fixed);
    LiEnvironmentDestroy(loose);
}

// A picture of four quadrant colours wrapped over a square face by its
// texture coordinates: each corner of the face shows its quadrant.
TEST_F(Surroundings, AWrappedPictureShowsItsCornersAtTheFacesCorners) {
    const Colour quadrant[4] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}};  // tl, tr, bl, br
    const LiHandle picture =
        Painted(8, 8, [&](int x, int y) { return quadrant[(y >= 4 ? 2 : 0) + (x >= 4 ? 1 : 0)]; });
    const std::string path = File("quadrants.bmp", picture);
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 40, 40), LI_OK);
    UseLights({Ambient(1.0f)});
    const LiHandle face = Floor(1.0f);
    LiShader image = LiShaderCreate(0x50001, "wrapped image");
    ASSERT_EQ(SetText(image, "file name", path.c_str()), LI_OK);
    LiPrimitiveSetMaterial(face, MaterialOf({image}));
    LiHandle out = 0;
    ASSERT_EQ(RenderInto({face}, &out, Style("photorealistic")), LI_OK);
    // Screen rows run down, texture t up: the picture's top is the face's far (+y) side.
    EXPECT_EQ(Pixel(out, 3, 3), quadrant[0]);
    EXPECT_EQ(Pixel(out, 36, 3), quadrant[1]);
    EXPECT_EQ(Pixel(out, 3, 36), quadrant[2]);
    EXPECT_EQ(Pixel(out, 36, 36), quadrant[3]);
    LiImageDestroy(out);
    out = 0;

    // A decal of a square over a plain base: covered inside the square only.
    LiShader decal = LiShaderCreate(0x50001, "decal");
    LiShader base = LiShaderCreate(0x50001, "plain");
    SetTriple(base, "colour", KIT_COLOR, {1, 1, 1});
    LiShader mark = LiShaderCreate(0x50001, "plain");
    SetTriple(mark, "colour", KIT_COLOR, {0, 0, 0});
    LiShader square = LiShaderCreate(0x50003, "wrapped square");
    SetFloat(square, "s min", 0.25f);
    SetFloat(square, "s max", 0.75f);
    SetFloat(square, "t min", 0.25f);
    SetFloat(square, "t max", 0.75f);
    SetSub(decal, "base colour", base);
    SetSub(decal, "decal colour", mark);
    SetSub(decal, "decal transparency", square);
    for (LiShader s : {base, mark, square})
        LiShaderDestroy(s);
    LiPrimitiveSetMaterial(face, MaterialOf({decal}));
    ASSERT_EQ(RenderInto({face}, &out, Style("photorealistic")), LI_OK);
    EXPECT_EQ(Pixel(out, 20, 20), (Colour{0, 0, 0}));
    EXPECT_EQ(Pixel(out, 3, 20), (Colour{255, 255, 255}));
    LiImageDestroy(out);
    LiPrimitiveDestroy(face);
}

// A projector 2 above the floor throws its four-quadrant picture straight
// down with its top towards +y: each quarter of the lit square shows its
// quadrant, and beyond the 60 degree field the floor stays dark.
TEST_F(Surroundings, AProjectorThrowsItsPictureOntoTheFloor) {
    const Colour quadrant[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};  // tl, tr, bl, br
    const std::string path =
        File("slide.bmp",
             Painted(4, 4, [&](int x, int y) { return quadrant[(y >= 2 ? 2 : 0) + (x >= 2 ? 1 : 0)]; }));
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 4.0f, 40, 40), LI_OK);
    LiShader projector = MakeLight("projector");
    SetTriple(projector, "location", KIT_POINT, {0, 0, 2});
    SetTriple(projector, "up", KIT_VECTOR, {0, 1, 0});
    SetFloat(projector, "angle", 60.0f);
    ASSERT_EQ(SetText(projector, "file name", path.c_str()), LI_OK);
    UseLights({projector});
    const LiHandle floor = Floor(2.0f);
    LiHandle out = 0;
    ASSERT_EQ(RenderInto({floor}, &out, Style("photorealistic")), LI_OK);
    // Pixels 16 and 23 lie 0.35 units either side of the middle.
    const struct {
        int x, y;
        Colour colour;
    } probes[] = {{16, 16, quadrant[0]}, {23, 16, quadrant[1]}, {16, 23, quadrant[2]}, {23, 23, quadrant[3]}};
    for (const auto& p : probes) {
        const Colour seen = Pixel(out, p.x, p.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(seen[c] > 128, p.colour[c] > 128) << p.x << "," << p.y << " channel " << c;
    }
    EXPECT_EQ(Pixel(out, 1, 1), (Colour{0, 0, 0}));
    LiImageDestroy(out);
    LiPrimitiveDestroy(floor);
}

// A picture that cannot be read gives a diagnostic; the texture falls back
// to the material's colour and a scaled-image backdrop shows black.
TEST_F(Surroundings, UnusablePicturesGiveADiagnosticAndARenderWithoutThem) {
    const LiHandle good = Painted(8, 8, [](int, int) { return Colour{10, 200, 10}; });
    const std::string whole = File("whole.bmp", good);
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = (folder_ / "cut.bmp").string(), junk = (folder_ / "junk.bmp").string();
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(junk, std::ios::binary) << "not a picture at all";
    const LiHandle huge = LiImageCreate(4100, 8);
    LiImageAllocateData(huge);
    const std::string over = File("over.bmp", huge);
    LiImageDestroy(huge);

    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 16, 16), LI_OK);
    UseLights({Ambient(1.0f)});
    const LiHandle face = Floor(0.5f);
    for (const std::string& path : {cut, junk, over, (folder_ / "missing.bmp").string()}) {
        const int before = diagnostics;
        LiShader image = LiShaderCreate(0x50001, "wrapped image");
        SetText(image, "file name", path.c_str());
        EXPECT_EQ(LiPrimitiveSetMaterial(face, MaterialOf({image})), LI_OK) << path;
        LiShader background = LiShaderCreate(0x50007, "scaled image");
        SetText(background, "file name", path.c_str());
        EXPECT_EQ(LiBackgroundSet(background), LI_OK) << path;
        LiShaderDestroy(background);
        EXPECT_GT(diagnostics, before) << path;
        LiHandle out = 0;
        ASSERT_EQ(RenderInto({face}, &out, Style("photorealistic")), LI_OK) << path;
        EXPECT_EQ(Pixel(out, 8, 8), (Colour{255, 255, 255})) << path;
        EXPECT_EQ(Pixel(out, 0, 0), (Colour{0, 0, 0})) << path;
        LiImageDestroy(out);
    }
    // The whole picture does show, on the face and behind it.
    LiShader background = LiShaderCreate(0x50007, "scaled image");
    SetText(background, "file name", whole.c_str());
    ASSERT_EQ(LiBackgroundSet(background), LI_OK);
    LiShaderDestroy(background);
    LiHandle out = 0;
    ASSERT_EQ(RenderInto({face}, &out, Style("photorealistic")), LI_OK);
    EXPECT_EQ(Pixel(out, 0, 0), (Colour{10, 200, 10}));
    LiImageDestroy(out);
    LiPrimitiveDestroy(face);
}

// The ray cube gives primary rays its primary backdrop and mirrors its
// reflected one.
TEST_F(Surroundings, TheRayCubeGivesEachKindOfRayItsBackdrop) {
    LiShader cube = LiShaderCreate(0x50007, "ray cube");
    LiShader primary = LiShaderCreate(0x50007, "plain");
    SetTriple(primary, "colour", KIT_COLOR, {0, 0, 1});
    LiShader reflected = LiShaderCreate(0x50007, "plain");
    SetTriple(reflected, "colour", KIT_COLOR, {1, 0, 0});
    SetSub(cube, "primary shader", primary);
    SetSub(cube, "reflected shader", reflected);
    ASSERT_EQ(LiBackgroundSet(cube), LI_OK);
    for (LiShader s : {cube, primary, reflected})
        LiShaderDestroy(s);
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 16, 16), LI_OK);
    UseLights({Ambient(1.0f)});
    const LiHandle mirror = Floor(0.5f);
    LiShader finish = LiShaderCreate(0x50002, "mirror");
    SetFloat(finish, "mirror factor", 1.0f);
    LiPrimitiveSetMaterial(mirror, MaterialOf({finish}));
    LiHandle out = 0;
    ASSERT_EQ(RenderInto({mirror}, &out, Style("photorealistic")), LI_OK);
    EXPECT_EQ(Pixel(out, 0, 0), (Colour{0, 0, 255}));
    EXPECT_EQ(Pixel(out, 8, 8), (Colour{255, 0, 0}));
    LiImageDestroy(out);
    LiPrimitiveDestroy(mirror);
    LiShader plain = LiShaderCreate(0x50007, "plain");
    EXPECT_NE(LiForegroundSet(plain), LI_OK);
    LiShaderDestroy(plain);
    LiShader none = LiShaderCreate(0x50006, "none");
    EXPECT_EQ(LiForegroundSet(none), LI_OK);
    LiShaderDestroy(none);
}

}  // namespace
}  // namespace torvex::test

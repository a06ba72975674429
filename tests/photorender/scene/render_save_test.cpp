// What the renderer can write and its save of pictures: every picture type the
// Save Last Image dialog offers, written through the renderer's save from a
// 64 x 64 picture, reads back through the picture library with its pixels;
// the types nothing here writes are refused before any file is made; the
// capability answers follow the layer that writes each kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/dialogs/render/tofile/SaveLastImage.h"
#include "modeling/moviecapture/movie_writer.h"
#include "modeling/photorender/scene/render_save.h"
#include "platform/render/image_files.h"
#include "platform/render/kit_ops.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Quadrants, rows from the bottom: blue and white below, red and green above.
ImgPixels Quadrants() {
    ImgPixels p;
    p.width = p.height = 64;
    p.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* q = &p.rgba[(static_cast<std::size_t>(y) * 64 + x) * 4];
            const bool top = y >= 32, right = x >= 32;
            const uint8_t rgb[4][3] = {{0, 0, 255}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}};
            const uint8_t* c = rgb[(top ? 2 : 0) + (right ? 1 : 0)];
            q[0] = c[0], q[1] = c[1], q[2] = c[2], q[3] = 255;
        }
    return p;
}

// How a format keeps the picture: exactly, within a tolerance at each
// quadrant's middle (lossy codings), with each quadrant's strongest channel
// (tone-mapped floating point), as grey levels in the order of their
// brightness, as black and white (dithered), or exactly but at 128 pixels.
enum class Kept { exact, near, dominant, grey, mono, icon };

struct Offered {
    uint16_t type;
    Kept kept;
};

const Offered kOffered[] = {
    {19, Kept::exact}, {81, Kept::exact}, {82, Kept::dominant}, {83, Kept::icon},
    {90, Kept::near},  {68, Kept::near},  {22, Kept::near},     {75, Kept::mono},
    {76, Kept::grey},  {69, Kept::exact}, {70, Kept::exact},    {95, Kept::exact},
    {20, Kept::exact}, {21, Kept::exact}, {84, Kept::mono},     {72, Kept::exact},
};

const uint8_t* At(const ImgPixels& p, int x, int y) {
    return &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
}

class RenderSave : public ::testing::Test {
  protected:
    void SetUp() override { QtApp(); }
    TempDir dir_;
};

TEST_F(RenderSave, EveryOfferedPictureTypeReadsBackWithItsPixels) {
    PictClass picture;
    ASSERT_TRUE(picture.SetPixels(Quadrants()));
    const ImgPixels source = Quadrants();
    int offered = 0;
    for (uint16_t type : SAVELAST_FORMATS)
        offered += ren_CanWriteFileType(type) ? 1 : 0;
    EXPECT_EQ(offered, static_cast<int>(std::size(kOffered)));
    for (const Offered& o : kOffered) {
        SCOPED_TRACE(o.type);
        ASSERT_TRUE(ren_CanWriteFileType(o.type));
        const std::string path = dir_.file("last" + std::to_string(o.type));
        std::string message;
        ASSERT_TRUE(ren_SavePicture(picture, o.type, path, &message)) << message;
        ImgPixels back;
        ASSERT_TRUE(img_Read(path, ren_ImageFormatOfType(o.type), &back, &message)) << message;
        const int side = o.kept == Kept::icon ? 128 : 64;
        ASSERT_EQ(back.width, side);
        ASSERT_EQ(back.height, side);
        const int middles[4][2] = {{16, 16}, {48, 16}, {16, 48}, {48, 48}};
        for (const auto& m : middles) {
            const uint8_t* want = At(source, m[0], m[1]);
            const uint8_t* got = At(back, m[0] * side / 64, m[1] * side / 64);
            switch (o.kept) {
                case Kept::exact:
                case Kept::icon:
                    for (int c = 0; c < 3; ++c)
                        EXPECT_EQ(got[c], want[c]) << m[0] << "," << m[1] << " channel " << c;
                    break;
                case Kept::near:
                    for (int c = 0; c < 3; ++c)
                        EXPECT_NEAR(got[c], want[c], 40) << m[0] << "," << m[1] << " channel " << c;
                    break;
                case Kept::dominant:
                    for (int c = 0; c < 3; ++c)
                        EXPECT_EQ(got[c] >= 128, want[c] == 255) << m[0] << "," << m[1] << " channel " << c;
                    break;
                case Kept::grey:
                    EXPECT_EQ(got[0], got[1]);
                    EXPECT_EQ(got[1], got[2]);
                    break;
                case Kept::mono:
                    EXPECT_TRUE(got[0] == 0 || got[0] == 255);
                    break;
            }
        }
        if (o.kept == Kept::exact) {
            for (std::size_t i = 0; i < source.rgba.size(); ++i) {
                if (i % 4 != 3) {
                    ASSERT_EQ(back.rgba[i], source.rgba[i]) << "byte " << i;
                }
            }
        }
        if (o.kept == Kept::grey) {
            // White, then green, red, blue, as their brightness goes.
            EXPECT_GT(At(back, 48, 16)[0], At(back, 48, 48)[0]);
            EXPECT_GT(At(back, 48, 48)[0], At(back, 16, 48)[0]);
            EXPECT_GT(At(back, 16, 48)[0], At(back, 16, 16)[0]);
        }
        // The netpbm files are of the kind their names say, not colour PPMs.
        const std::string bytes = ReadFileBytes(path);
        if (o.type == 75) {
            EXPECT_TRUE(bytes.rfind("P4", 0) == 0 || bytes.rfind("P1", 0) == 0) << bytes.substr(0, 2);
        }
        if (o.type == 76) {
            EXPECT_TRUE(bytes.rfind("P5", 0) == 0 || bytes.rfind("P2", 0) == 0) << bytes.substr(0, 2);
        }
        if (o.type == 70) {
            EXPECT_TRUE(bytes.rfind("P6", 0) == 0 || bytes.rfind("P3", 0) == 0) << bytes.substr(0, 2);
        }
        if (o.kept == Kept::mono) {
            EXPECT_EQ(At(back, 48, 16)[0], 255);  // white stays white
            EXPECT_EQ(At(back, 16, 16)[0], 0);    // blue goes black
        }
    }
}

TEST_F(RenderSave, TypesNothingHereWritesAreRefusedBeforeAFileIsMade) {
    PictClass picture;
    ASSERT_TRUE(picture.SetPixels(Quadrants()));
    for (uint16_t type : {87, 88, 89, 91, 92, 93, 94, 96, 97, 71}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(ren_CanWriteFileType(type));
        const std::string path = dir_.file("no" + std::to_string(type));
        std::string message;
        EXPECT_FALSE(ren_SavePicture(picture, type, path, &message));
        EXPECT_FALSE(message.empty());
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // No pixels: refused too, with nothing left behind.
    PictClass empty;
    std::string message;
    EXPECT_FALSE(ren_SavePicture(empty, 19, dir_.file("empty.bmp"), &message));
    EXPECT_FALSE(std::filesystem::exists(dir_.file("empty.bmp")));
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_.path()))
        ++files;
    EXPECT_EQ(files, 0);
}

class NullMovieWriter : public MovieWriter {
  public:
    bool Start(int32_t, int32_t) override { return false; }
    int32_t FrameRate() const override { return 10; }
    void AddFrame(const QImage&, int32_t) override {}
    void Finish() override {}
};

TEST_F(RenderSave, TheRenderersOwnAndMovieTypesFollowTheirWriters) {
    // The panoramas have no writer here; the kit's LightWorks images are PNG
    // bytes; PostScript needs the kit's page writer.
    EXPECT_FALSE(ren_CanWriteFileType(28));
    EXPECT_FALSE(ren_CanWriteFileType(29));
    EXPECT_TRUE(ren_CanWriteFileType(23));
    EXPECT_EQ(ren_CanWriteFileType(12), li_PostScriptAvailable());
    EXPECT_FALSE(ren_CanWriteFileType(1));
    MovieWriter* saved = movie_Writer();
    movie_SetWriter(nullptr);
    for (uint16_t type : {39, 40, 41, 65})
        EXPECT_FALSE(ren_CanWriteFileType(type)) << type;
    NullMovieWriter writer;
    movie_SetWriter(&writer);
    for (uint16_t type : {39, 40, 41, 65})
        EXPECT_TRUE(ren_CanWriteFileType(type)) << type;
    movie_SetWriter(saved);
}

}  // namespace
}  // namespace torvex::test

// Skin pictures: base pictures from icon files and resources, the recolouring
// rules, sizes, the press effect, textures and the cache.
#include <gtest/gtest.h>

#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/skinpaths.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_skin.h"
#include "tests/support/log_capture.h"
#include "tests/win2d/win2d_fixture.h"

namespace torvex::test {
namespace {

constexpr int kKind = SKIN_KIND_BMP;

class SkinTest : public Win2dTest {
  protected:
    void SetUp() override {
        Win2dTest::SetUp();
        ClearSkinPicts();
    }
    void TearDown() override {
        ClearSkinPicts();
        Win2dTest::TearDown();
    }
    // Saves a base picture file of the icon kind "bmp" and checks it is found.
    static void SaveBase(int id, const QImage& image) {
        const std::string folder = FILE_GetProgramDataFolder() + "Environ/Skins/bmp/";
        FILE_CreateFolder(folder);
        const std::string path = folder + std::to_string(id) + ".bmp";
        ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(path), "BMP"));
        ASSERT_EQ(FILE_GetSkinFilePath(kKind, std::to_string(id) + ".bmp"), path);
    }
    static void SaveResource(int id, const QImage& image) {
        const std::string folder = FILE_GetProgramDataFolder() + "Bitmaps/";
        FILE_CreateFolder(folder);
        ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB888)
                        .save(QString::fromStdString(folder + std::to_string(id) + ".bmp"), "BMP"));
    }
    static QImage Filled(int w, int h, uint32_t pixel) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(pixel);
        return image;
    }
    static SkinPictDesc Desc(int id, int type = 1) {
        SkinPictDesc d;
        d.pictureId = id;
        d.variant = 7;
        d.skinType = type;
        d.sourceColor = 0x00FF0000u;  // blue background (0x00BBGGRR)
        d.keyRed = 200;
        d.keyGreen = 100;
        d.keyBlue = 50;
        d.vertSeparate = d.horzSeparate = 1;
        d.iconKind = kKind;
        return d;
    }
    static uint32_t At(int id, int variant, int x, int y) {
        return win2d_QImage(*FindSkinPict(id, variant)).pixel(x, y);
    }
};

TEST_F(SkinTest, PixelRulesTable) {
    struct Case {
        uint32_t in;  // the base pixel (0xAARRGGBB)
        uint8_t separators;
        uint32_t out;
    } cases[] = {
        {0xFFCD5F37u, 1, 0xFF0000FFu},  // key + (5, -5, 5): background
        {0xFFCE6432u, 1, 0xFFCE6432u},  // key + (6, 0, 0): kept
        {0xFF808080u, 1, 0xFF8040FFu},  // grey: scaled by (1.0, 0.5, 2.0)
        {0xFFFFFFFFu, 1, 0xFFFFFFFFu},  // white with separators wanted
        {0xFFFFFFFFu, 0, 0xFF0000FFu},  // white with a separator switch off
        {0xFF3F3FC0u, 0, 0xFF0000FFu},  // separator blue
        {0xFFC8C8FDu, 1, 0xFFC864FFu},  // light blue: scaled by the foreground too
        {0xFF1E1E1Eu, 1, 0xFF1E1E1Eu},  // grey at 30 is outside the band
    };
    int id = 100;
    for (const Case& c : cases) {
        SaveBase(id, Filled(4, 4, c.in));
        SkinPictDesc d = Desc(id);
        d.fgCoefficient[0] = 1.0;
        d.fgCoefficient[1] = 0.5;
        d.fgCoefficient[2] = 2.0;
        d.vertSeparate = c.separators;
        ASSERT_TRUE(MakeSkinPict(d)) << id;
        EXPECT_EQ(At(id, 7, 1, 1), c.out) << std::hex << c.in;
        ++id;
    }
}

TEST_F(SkinTest, LastRowMarksTakeTheBackground) {
    QImage base = Filled(3, 3, 0xFFFFFFFFu);
    SaveBase(120, base);
    ASSERT_TRUE(MakeSkinPict(Desc(120)));
    EXPECT_EQ(At(120, 7, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(At(120, 7, 1, 2), 0xFF0000FFu);
}

TEST_F(SkinTest, ScalingWrapsNegativeAndCapsHigh) {
    SaveBase(121, Filled(2, 2, 0xFFC86432u));  // the key colour
    SkinPictDesc d = Desc(121);
    d.sourceColor = 0x00102030u;  // r 0x30, g 0x20, b 0x10
    d.bgCoefficient[0] = -1.0;
    d.bgCoefficient[1] = 100.0;
    d.bgCoefficient[2] = 1.0;
    ASSERT_TRUE(MakeSkinPict(d));
    EXPECT_EQ(At(121, 7, 0, 0), 0xFFD0FF10u);  // -48 & 0xFF = 0xD0; 3200 caps at 255
}

TEST_F(SkinTest, SizesRepeatTheLastColumnAndRow) {
    QImage base = Filled(24, 4, 0xFF102030u);
    for (int y = 0; y < 4; ++y)
        base.setPixel(23, y, 0xFF405060u);
    SaveBase(130, base);
    SkinPictDesc d = Desc(130, 0);
    ASSERT_TRUE(MakeSkinPict(d));
    EXPECT_EQ(win2d_QImage(*FindSkinPict(130, 7)).size(), QSize(24, 4));
    d.width = 40;
    d.height = 6;
    d.variant = 8;
    ASSERT_TRUE(MakeSkinPict(d));
    EXPECT_EQ(win2d_QImage(*FindSkinPict(130, 8)).size(), QSize(40, 6));
    for (int x = 23; x < 40; ++x)
        EXPECT_EQ(At(130, 8, x, 1), 0xFF405060u) << x;
    EXPECT_EQ(At(130, 8, 22, 1), 0xFF102030u);
    d.width = 10;  // smaller: cropped
    d.variant = 9;
    ASSERT_TRUE(MakeSkinPict(d));
    EXPECT_EQ(At(130, 9, 9, 1), 0xFF102030u);
}

TEST_F(SkinTest, PressEffectMovesThePictureDown) {
    // Three rows: red, black, green. Pressed: red, black filled from the
    // background, and the bottom row showing row 1 (black).
    QImage base(2, 3, QImage::Format_RGB32);
    for (int x = 0; x < 2; ++x) {
        base.setPixel(x, 0, 0xFFFF0000u);
        base.setPixel(x, 1, 0xFF000000u);
        base.setPixel(x, 2, 0xFF00FF00u);
    }
    SaveBase(140, base);
    SkinPictDesc d = Desc(140);
    d.pressEffect = 1;
    ASSERT_TRUE(MakeSkinPict(d));
    EXPECT_EQ(At(140, 7, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(140, 7, 0, 1), 0xFF0000FFu);
    EXPECT_EQ(At(140, 7, 0, 2), 0xFF000000u);

    // Six rows: rows 2..4 show the row above; row 4's own pixels are dropped.
    QImage tall(2, 6, QImage::Format_RGB32);
    const uint32_t rows[6] = {0xFF110000u, 0xFF220000u, 0xFF330000u, 0xFF440000u, 0xFF550000u, 0xFF660000u};
    for (int y = 0; y < 6; ++y) {
        tall.setPixel(0, y, rows[y]);
        tall.setPixel(1, y, rows[y]);
    }
    SaveBase(141, tall);
    d = Desc(141);
    d.pressEffect = 1;
    ASSERT_TRUE(MakeSkinPict(d));
    const uint32_t want[6] = {rows[0], rows[1], rows[1], rows[2], rows[3], rows[5]};
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(At(141, 7, 0, y), want[y]) << y;
}

TEST_F(SkinTest, TexturesAndTheirFailures) {
    SaveBase(150, Filled(4, 4, 0xFFC86432u));  // all key colour
    QImage texture = Filled(2, 2, 0xFF00FF00u);
    texture.setPixel(1, 1, 0xFFFF00FFu);
    SaveResource(900, texture);
    SkinPictDesc d = Desc(150, 2);
    d.sourceResource = 0x10000 | 900;  // only the low 16 bits name the resource
    ASSERT_TRUE(MakeSkinPict(d));
    EXPECT_EQ(At(150, 7, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(At(150, 7, 3, 3), 0xFFFF00FFu);  // the texture's last pixel repeats

    LogCapture log;
    d.variant = 9;
    d.sourceResource = 901;  // no such texture: the creation fails, nothing is cached
    EXPECT_FALSE(MakeSkinPict(d));
    EXPECT_FALSE(HasSkinPict(150, 9));
    ASSERT_EQ(log.ErrorLines().size(), 1u);
    EXPECT_NE(log.ErrorLines()[0].find("skin"), std::string::npos);
    EXPECT_EQ(log.ErrorLines()[0].substr(log.ErrorLines()[0].size() - 3), "\tb\n");

    SaveBase(151, texture);  // a texture file of kind Other is looked up by name
    d.skinType = 3;
    d.sourceFile = "no-such-texture.bmp";
    EXPECT_FALSE(MakeSkinPict(d));
}

TEST_F(SkinTest, ResourceBasesAreStoredAsTheyAre) {
    SaveResource(160, Filled(5, 5, 0xFFC86432u));
    ASSERT_TRUE(MakeSkinPict(Desc(160)));
    EXPECT_EQ(At(160, 7, 2, 2), 0xFFC86432u);  // no recolouring without working pixels
    SkinPictDesc d = Desc(160, 4);
    d.variant = 3;
    ASSERT_TRUE(MakeSkinPict(d));
    EXPECT_TRUE(HasSkinPict(160, 3));
    EXPECT_FALSE(MakeSkinPict(Desc(161)));  // neither file nor resource
    d = Desc(160, 5);
    EXPECT_FALSE(MakeSkinPict(d));
    SaveBase(162, Filled(1, 4, 0xFF808080u));
    EXPECT_FALSE(MakeSkinPict(Desc(162)));  // smaller than 2 x 2
}

TEST_F(SkinTest, DrawingFromTheCache) {
    SaveBase(170, Filled(4, 4, 0xFF808080u));
    ASSERT_TRUE(MakeSkinPict(Desc(170, 0)));
    NewImage(8, 8);
    EXPECT_TRUE(DrawSkinPict(0, 0, 8, 8, -170, 7, 1));  // negative ids look up the positive one
    EXPECT_EQ(Pixel(2, 2), 0xFF808080u);
    EXPECT_EQ(Pixel(0, 0), kWhite);  // centred at natural size
    EXPECT_FALSE(DrawSkinPict(0, 0, 8, 8, 170, 99, 1));
    ClearSkinPicts();
    ClearSkinPicts();
    EXPECT_FALSE(HasSkinPict(170, 7));
}

}  // namespace
}  // namespace torvex::test

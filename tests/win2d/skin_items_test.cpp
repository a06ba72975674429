// Skinned item pictures made from the elements of a skin file: one small
// item under each kind of element against its expected picture, worked out
// pixel by pixel from the recolouring rules; the foreground multipliers by
// palette kind and the press effect; nothing built, and the plain bitmap
// drawn, while the element is not skinned.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/preferences/prefs_skins.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_skin_items.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"
#include "tests/win2d/win2d_fixture.h"

namespace torvex::test {
namespace {

constexpr int kItem = 4000;
constexpr int kTexture = 4001;  // "SkinRGB=161,15,0" names it: 161 + 15 * 256

struct Rgb {
    int r, g, b;
};
using Picture = std::vector<std::vector<Rgb>>;  // rows, top first

// The item: the skin's key colour, greys, white, the separator blue, light
// blue and a red that no rule touches.
const Rgb K{217, 217, 243}, G1{128, 128, 128}, G2{100, 100, 100}, W{255, 255, 255}, S{63, 63, 192},
    L{200, 200, 253}, R{200, 30, 30};
const Picture kBase = {{K, G1, W, R}, {K, G2, S, L}, {K, W, G1, R}};

void Save(const std::string& path, const Picture& picture) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QImage image(static_cast<int>(picture[0].size()), static_cast<int>(picture.size()),
                 QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Rgb& c = picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            image.setPixel(x, y, qRgb(c.r, c.g, c.b));
        }
    ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP")) << path;
}

class SkinItems : public Win2dTest {
  protected:
    void SetUp() override {
        Win2dTest::SetUp();
        roots.emplace(dir.path());
        SKIN_ClearPictureCache();
        Save(FILE_GetFolderPathEx(FOLDERID_DATAROOT, "Bitmaps/" + std::to_string(kItem) + ".bmp"), kBase);
        const Rgb t1{10, 200, 60}, t2{90, 20, 220};
        Save(FILE_GetFolderPathEx(FOLDERID_DATAROOT, "Bitmaps/" + std::to_string(kTexture) + ".bmp"),
             {{t1, t1, t2, t2}, {t1, t1, t2, t2}, {t1, t1, t2, t2}});
        const Rgb u1{240, 160, 0}, u2{0, 120, 240};
        Save(FILE_GetFolderPathEx(FOLDERID_SKINS, "Default/Other/Stone.bmp"),
             {{u1, u1, u1, u1}, {u2, u2, u2, u2}, {u2, u2, u2, u2}});
    }
    void TearDown() override {
        SKIN_ClearPictureCache();
        PREFS_Shutdown();
        IniFile_FlushAll();
        roots.reset();
        Win2dTest::TearDown();
    }
    static void PutSkin(const std::string& name, const std::string& text) {
        const std::string path = FILE_GetFolderPathEx(FOLDERID_SKINS, name + ".ini");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
        IniFile_FlushAll();
    }
    // A skin whose horizontal item is of the kind with the value line given.
    static std::string Skin(int kind, const std::string& value) {
        return "[Main options]\nTLB_ITEM_HORZ.Enable=TRUE\n[TLB_ITEM_HORZ]\nSkinType=" +
               std::to_string(kind) + "\n" + value +
               "\nBgCoefficientG=0.5\nFgCoefficientR=0.5\nFgCoefficientB=2\nVertSeparate=FALSE\n";
    }
    static Picture Cached(int variant) {
        Picture out;
        const Win2dImage* bitmap = FindSkinPict(kItem, variant);
        if (bitmap == nullptr)
            return out;
        const QImage image = win2d_QImage(*bitmap);
        for (int y = 0; y < image.height(); ++y) {
            out.emplace_back();
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                out.back().push_back({qRed(p), qGreen(p), qBlue(p)});
            }
        }
        return out;
    }
    static std::string Differences(const Picture& got, const Picture& want) {
        if (got.size() != want.size() || got.empty() || got[0].size() != want[0].size())
            return "sizes differ";
        std::string out;
        for (std::size_t y = 0; y < want.size(); ++y)
            for (std::size_t x = 0; x < want[y].size(); ++x) {
                const Rgb& a = got[y][x];
                const Rgb& b = want[y][x];
                if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2)
                    out += " (" + std::to_string(x) + "," + std::to_string(y) + ") " + std::to_string(a.r) +
                           "," + std::to_string(a.g) + "," + std::to_string(a.b);
            }
        return out;
    }

    TempDir dir;
    std::optional<FolderRoots> roots;
};

TEST_F(SkinItems, EachKindOfElementComposesTheItemAsItsPictureShows) {
    // Greys and light blue take the foreground multipliers (0.5, 1, 2); the
    // key colour, white and the separator blue become the background times
    // the background multipliers (1, 0.5, 1).
    const Rgb g1{64, 128, 255}, g2{50, 100, 200}, l{100, 200, 255};
    const Rgb c{40, 40, 160};                                      // the colour 40, 80, 160
    const Rgb t1{10, 100, 60}, t2{90, 10, 220};                    // the resource's columns
    const Rgb u1{240, 80, 0}, u2{0, 60, 240};                      // the file's rows
    const Rgb k{217, 108, 243}, w{255, 127, 255}, s{63, 31, 192};  // the item's own pixels
    struct Case {
        int kind;
        const char* value;
        Picture expected;
    } cases[] = {
        {0, "", {{k, g1, w, R}, {k, g2, s, l}, {k, w, g1, R}}},
        {1, "SkinRGB=40,80,160", {{c, g1, c, R}, {c, g2, c, l}, {c, c, g1, R}}},
        {2, "SkinRGB=161,15,0", {{t1, g1, t2, R}, {t1, g2, t2, l}, {t1, t1, g1, R}}},
        {3, "SkinBmpFileName=Stone.bmp", {{u1, g1, u1, R}, {u2, g2, u2, l}, {u2, u2, g1, R}}},
        {4, "", kBase},
        // A resource that does not exist, and a file name refused: a solid colour.
        {2, "SkinRGB=40,80,160", {{c, g1, c, R}, {c, g2, c, l}, {c, c, g1, R}}},
        {3, "SkinBmpFileName=../Stone.bmp\nSkinRGB=40,80,160", {{c, g1, c, R}, {c, g2, c, l}, {c, c, g1, R}}},
    };
    kelSkinPrefsGroup skins;
    for (const Case& test : cases) {
        PutSkin("Gold", Skin(test.kind, test.value));
        ASSERT_TRUE(skins.LoadSkinFile("Gold"));
        SKIN_ClearPictureCache();
        EXPECT_TRUE(SKIN_MakeItemPicture(skins, kItem, 0, SKIN_TLB_ITEM_HORZ, SKIN_ITEM_NORMAL, 0, 0, 3))
            << test.kind;
        EXPECT_TRUE(SKIN_HasPicture(kItem, 0));
        EXPECT_EQ(Differences(Cached(0), test.expected), "") << "kind " << test.kind << " " << test.value;
    }
}

TEST_F(SkinItems, TheForegroundFollowsThePaletteKindAndThePressEffectBothSwitches) {
    PutSkin("Kinds",
            "[Default]\nFgCoefficientR=0.5\nFgCoefficientG=0.5\nFgCoefficientB=0.5\n"
            "[TLB_ITEM_HORZ]\nFgCoefficientR_2D=2\nFgCoefficientG_2D=2\nFgCoefficientB_2D=2\n"
            "FgCoefficientR_3D=3\nFgCoefficientG_3D=-1\nFgCoefficientB_3D=3\n"
            "FgCoefficientR_Li=0\nFgCoefficientG_Li=0\nFgCoefficientB_Li=0\n"
            "[TLB_ITEM_HORZ_HI]\nFgCoefficientR_2D=2\nFgCoefficientG_2D=2\nFgCoefficientB_2D=2\n"
            "[Main options]\nTlbPressEffect=1\n");
    kelSkinPrefsGroup skins;
    ASSERT_TRUE(skins.LoadSkinFile("Kinds"));
    struct Case {
        int type, paletteKind;
        double red;
    } cases[] = {
        {SKIN_TLB_ITEM_HORZ, 0, 2.0},     // the 2D tools' own
        {SKIN_TLB_ITEM_HORZ, 1, 0.5},     // one 3D value not given: the plain ones
        {SKIN_TLB_ITEM_HORZ, 2, 0.0},     // zero counts as given
        {SKIN_TLB_ITEM_HORZ, 3, 0.5},     // another kind
        {SKIN_TLB_ITEM_VERT, 0, 0.5},     // "Default" gives none: -1 there
        {SKIN_TLB_ITEM_HORZ_HI, 0, 0.5},  // highlighted items: always the plain ones
    };
    for (const Case& c : cases) {
        const SkinPictDesc d = SKIN_ItemPictureDesc(skins, kItem, 0, c.type, 1, 0, 0, c.paletteKind);
        EXPECT_EQ(d.fgCoefficient[0], c.red) << c.type << " " << c.paletteKind;
    }
    // Highlighted items are pressed only with the skin's and the user's switch on.
    for (int16_t user : {0, 1})
        for (int type : {SKIN_TLB_ITEM_HORZ, SKIN_TLB_ITEM_VERT_HI, SKIN_TRACKBALL}) {
            skins.PressEffect = user;
            const SkinPictDesc d = SKIN_ItemPictureDesc(skins, kItem, 0, type, 1, 0, 0, 0);
            EXPECT_EQ(d.pressEffect, user == 1 && type == SKIN_TLB_ITEM_VERT_HI ? 1 : 0)
                << type << " " << user;
        }
    PutSkin("Kinds", "[Main options]\nTlbPressEffect=0\n");
    ASSERT_TRUE(skins.LoadSkinFile("Kinds"));
    EXPECT_EQ(SKIN_ItemPictureDesc(skins, kItem, 0, SKIN_TLB_ITEM_HORZ_HI, 1, 0, 0, 0).pressEffect, 0);
}

TEST_F(SkinItems, AnUnskinnedItemBuildsNothingAndDrawsItsPlainBitmap) {
    PutSkin("Gold", Skin(1, "SkinRGB=40,80,160"));
    ASSERT_EQ(PREFS_Init(), 1);
    ASSERT_NE(gPrefsMgr->skins, nullptr);
    SkinPrefsServices services;
    EXPECT_FALSE(services.IsElementSkinned(SKIN_TLB_ITEM_HORZ));
    EXPECT_FALSE(services.BuildSkinPicture(kItem, 0, SKIN_TLB_ITEM_HORZ));
    EXPECT_FALSE(SKIN_HasPicture(kItem, 0));
    EXPECT_FALSE(SKIN_MakeItemPicture(-kItem, 0, SKIN_TLB_ITEM_HORZ, 1, 0, 0, 0));
    EXPECT_FALSE(SKIN_MakeItemPicture(kItem, 0, NUM_OF_SKIN_TYPES, 1, 0, 0, 0));
    // The plain bitmap is what an unskinned item shows.
    NewImage(4, 3, kBlack);
    win2d_DrawBitmap(1, 0, 0, 4, 3, kItem, 0);
    Picture drawn;
    for (int y = 0; y < 3; ++y) {
        drawn.emplace_back();
        for (int x = 0; x < 4; ++x)
            drawn.back().push_back({qRed(Pixel(x, y)), qGreen(Pixel(x, y)), qBlue(Pixel(x, y))});
    }
    EXPECT_EQ(Differences(drawn, kBase), "");

    std::string gold = "Gold";
    gPrefsMgr->skins->SetSkinName(gold, false);
    EXPECT_TRUE(services.IsElementSkinned(SKIN_TLB_ITEM_HORZ));
    EXPECT_FALSE(services.IsElementSkinned(SKIN_TLB_ITEM_VERT));
    EXPECT_TRUE(services.BuildSkinPicture(kItem, 0, SKIN_TLB_ITEM_HORZ));
    EXPECT_TRUE(SKIN_HasPicture(kItem, 0));
    SKIN_ClearPictureCache();
    EXPECT_FALSE(SKIN_HasPicture(kItem, 0));
}

}  // namespace
}  // namespace torvex::test

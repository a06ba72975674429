// Render decals: the mode tables and their shader network, sizes, library
// files, the mask and logo pictures, placement and the texture space, the
// outline, the document record in both encodings with damaged records, undo
// and copies linked to their solid; picking, drawing and dragging the decal,
// and decals layered over a material.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/fio.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/files/doc_factory.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/xform_build.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/undo/hook/undo_types.h"
#include "platform/render/image_files.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"
#include "tests/undo/undo_fixture.h"

namespace torvex::test {
namespace {

// Owns one temporary file and the encoding it is written in, so a test can pass both on together.
// The destructor closes the handle, so a Stream is handed over by reference: two copies would
// close the same file.
struct Stream {
    explicit Stream(signed char m) : mode(m), file(std::tmpfile()) {}
    ~Stream() {
        if (file)
            std::fclose(file);
    }
    void Rewind() { std::rewind(file); }
    // Takes the length from the current position, so it belongs right after the last write; called
    // after Rewind it would return an empty string. Reading the bytes back leaves the position at
    // their end again.
    std::string Text() {
        std::fflush(file);
        std::string out(static_cast<std::size_t>(std::ftell(file)), '\0');
        Rewind();
        std::fread(out.data(), 1, out.size(), file);
        return out;
    }
    // Swaps in a fresh temporary file holding exactly these bytes and leaves it at the start,
    // ready for a reader. The old handle is closed, so a copy of `file` taken earlier must not be
    // used afterwards.
    void Replace(const std::string& bytes) {
        std::fclose(file);
        file = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        Rewind();
    }
    signed char mode;
    FILE* file;
};

// Scripted answers of the missing-texture question: each name asked is kept.
class RecordingCheck : public TextureCheckPort {
  public:
    // Keeps each question as name and folder, for example "gone.png@12", so one comparison covers
    // both arguments and the order of the questions. The answer is false for every name.
    bool CheckTextureFile(const char* name, int32_t folderId) override {
        asked.push_back(std::string(name) + "@" + std::to_string(folderId));
        return false;
    }
    std::vector<std::string> asked;
};

class Decal : public UndoFixture {
  protected:
    // The temporary roots go in before the folder cache is cleared and the texture folder is
    // looked up, so textures_ is resolved under dir_ and not from an earlier test's cached list.
    // Tests append bare file names straight to textures_.
    void SetUp() override {
        UndoFixture::SetUp();
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
        FILE_ClearFolderListCache();
        textures_ = FILE_GetFolderPathEx(DECAL_TEXTURE_FOLDER, "");
        std::filesystem::create_directories(textures_);
        decal_Register();
        // The port is a plain pointer to a member of this fixture, so TearDown has to take it out
        // again before the fixture goes away.
        rendmat_SetTextureCheckPort(&check_);
        // A model box of diagonal 50.
        globals->ModelBoxMin = Pt3D(0, 0, 0);
        // Sides of 30 and 40 give the 50. The placement test relies on it: with automatic wrap a
        // sphere of radius 100 is placed planar in this box, while one of radius 5 stays
        // spherical.
        globals->ModelBoxMax = Pt3D(30, 40, 0);
    }
    // Undoes SetUp from the outside in. The ini files are flushed while dir_ still exists, since
    // members are destroyed only after TearDown, and the folder cache is emptied together with the
    // roots it was filled from.
    void TearDown() override {
        rendmat_SetTextureCheckPort(nullptr);
        decal_Unregister();
        IniFile_FlushAll();
        FILE_ClearFolderListCache();
        roots_.reset();
        UndoFixture::TearDown();
    }
    // A placed decal: Tile 0.1/0.2 crop, Cylindrical wrap, Factor 0.5 mask, Color logo.
    static std::unique_ptr<kelRenderDecal> Example() {
        // Automatic wrap is switched off before PlaceAt; otherwise the zero curvatures passed
        // there would choose the planar wrap. The radius 5 puts the wrap centre five units behind
        // the point against the normal: (1, 2, 3) gives (1, 2, -2). The record and undo tests
        // repeat these numbers, so a change here must be made in RecordFields and BuildRecord too.
        auto decal = std::make_unique<kelRenderDecal>();
        decal->Flags().entityId = 42;
        decal->SetFace(7, 0.25, 0.75);
        decal->SetAutoWrap(false);
        decal->SetWidth(2.0);
        decal->SetHeight(3.0);
        decal->SetRotation(15.0);
        decal->SetCropTile(0.1, 0.2);
        decal->SetWrapMode(DECAL_WRAP_CYLINDRICAL);
        decal->SetMaskFactor(0.5);
        decal->SetLogoColor(Color8(10, 20, 30));
        decal->PlaceAt(Pt3D(1, 2, 3), Pt3D(0, 0, 1), 0.0, 0.0, 5.0);
        return decal;
    }
    // Reads one entity through the document reader, from the start of the stream, and hands it to
    // the caller. An empty list or an entity that is no decal gives null, and the foreign entity
    // is deleted here.
    std::unique_ptr<kelRenderDecal> ReadBack(Stream& s) {
        s.Rewind();
        EntListClass read;
        EXPECT_EQ(DOC_ReadEntity(s.file, s.mode, ENT_RENDER_DECAL, 0, read), ENT_READ_OK);
        EntData* head = read.HeadEntity();
        if (!head)
            return nullptr;
        // Taken out of the local list before a smart pointer owns it, so the entity does not have
        // two holders when the list goes out of scope.
        read.RemoveEntity(head);
        std::unique_ptr<kelRenderDecal> decal(decal_Of(head));
        if (!decal) {
            delete head;
            return nullptr;
        }
        return decal;
    }

    TempDir dir_;
    std::unique_ptr<FolderRoots> roots_;
    std::string textures_;
    RecordingCheck check_;
};

// Fetches a shader argument as a raw handle, so the tests compare identity: equal means the very
// same shader is wired in, not one with the same settings. The handle starts as null, which is
// what comes back if the argument is not filled.
LiShader ArgShader(const kelShader& parent, const char* name) {
    void* handle = nullptr;
    parent.GetArgHandle(name, &handle);
    return static_cast<LiShader>(handle);
}

// Follows the handles through three cases: choosing the current mode again keeps the shader,
// forcing it makes a new one, and a new one has to be wired into its parent again. Crop hangs on
// the outer decal, mask on the inner one, and both share one texture space.
TEST_F(Decal, ModeSettersKeepOrRemakeTheirShaderAndWireItIntoItsParent) {
    kelRenderDecal decal;
    EXPECT_EQ(decal.GetWrapMode(), DECAL_WRAP_PLANAR);
    EXPECT_EQ(ArgShader(decal.OuterDecal(), "decal texture space"), decal.TextureSpace().GetShPtr());
    EXPECT_EQ(ArgShader(decal.InnerDecal(), "decal texture space"), decal.TextureSpace().GetShPtr());
    EXPECT_EQ(ArgShader(decal.OuterDecal(), "decal colour"), decal.InnerDecal().GetShPtr());

    ASSERT_TRUE(decal.SetCropMode(DECAL_CROP_TILE, false));
    const LiShader first = decal.CropShader().GetShPtr();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(decal.CropShader().GetTypeName(), "wrapped square");
    EXPECT_TRUE(decal.SetCropMode(DECAL_CROP_TILE, false));
    EXPECT_EQ(decal.CropShader().GetShPtr(), first);
    // With true the same mode still makes a new shader. The outer decal must then point at the new
    // handle, or it would go on drawing with the replaced one.
    EXPECT_TRUE(decal.SetCropMode(DECAL_CROP_TILE, true));
    EXPECT_NE(decal.CropShader().GetShPtr(), first);
    EXPECT_EQ(ArgShader(decal.OuterDecal(), "decal transparency"), decal.CropShader().GetShPtr());

    // An unknown code is refused and the mode set before it stays in force.
    EXPECT_FALSE(decal.SetCropMode(9999, false));
    EXPECT_EQ(decal.GetCropMode(), DECAL_CROP_TILE);

    struct NameCase {
        const char* name;
        int code;
        int mode;
    };
    // The rows run on one decal and depend on their order: "Lace" is unknown, returns 0 and leaves
    // the 103 that "stencil" set just before. "stencil" and "FACTOR" show that the case of the
    // letters does not matter.
    for (const NameCase& c :
         {NameCase{"stencil", 103, 103}, NameCase{"Lace", 0, 103}, NameCase{"FACTOR", 104, 104}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decal.SetMaskModeByName(c.name), c.code);
        EXPECT_EQ(decal.GetMaskMode(), c.mode);
    }
    EXPECT_EQ(ArgShader(decal.InnerDecal(), "decal transparency"), decal.MaskShader().GetShPtr());
    EXPECT_STREQ(decal_LogoModeName(1003, nullptr, 0), "Color");
    EXPECT_EQ(decal_LogoModeName(1004, nullptr, 0), nullptr);
    EXPECT_EQ(decal_WrapModeCode("cylindrical"), 3);
    DecalModeRow row;
    // Rows are addressed by index; 4 still gives a row and 5 is past the end, which is reported by
    // false.
    EXPECT_TRUE(decal_WrapModeAt(4, &row));
    EXPECT_STREQ(row.prototype, "auto axis");
    EXPECT_FALSE(decal_WrapModeAt(5, &row));
    EXPECT_FALSE(decal.SetMaskShader(""));
}

TEST_F(Decal, SizesAtOrBelowTheSmallestAreStoredAsOne) {
    struct Case {
        double given, stored;
    };
    // The limit itself belongs to the replaced values: 0.0001 becomes 1.0 while 0.00011 is kept. A
    // negative size becomes 1.0 too and does not merely lose its sign, so -3.0 is not stored as
    // 3.0.
    for (const Case& c : {Case{0.0001, 1.0}, Case{0.00011, 0.00011}, Case{-3.0, 1.0}, Case{2.5, 2.5}}) {
        kelRenderDecal decal;
        decal.SetWidth(c.given);
        decal.SetHeight(c.given);
        EXPECT_DOUBLE_EQ(decal.GetWidth(), c.stored) << c.given;
        EXPECT_DOUBLE_EQ(decal.GetHeight(), c.stored) << c.given;
    }
}

TEST_F(Decal, LibraryFilesRoundTripAndTheShaderMaskWritesNoLogoMode) {
    const std::string factorFile = dir_.file("factor.tsd");
    {
        // The inner scope ends the writing decal, and the ini files are flushed before another
        // decal reads the spec, so the values checked below can only come through the file.
        kelRenderDecal decal;
        decal.SetMaskFactor(0.5);
        decal.SetLogoColor(Color8(200, 100, 50));
        decal.SetRotation(30.0);
        ASSERT_TRUE(decal.WriteSpec(factorFile.c_str(), "Labels", "Half"));
    }
    IniFile_FlushAll();
    kelRenderDecal back(factorFile.c_str());
    EXPECT_EQ(back.GetMaskMode(), DECAL_MASK_FACTOR);
    EXPECT_DOUBLE_EQ(back.GetMaskFactor(), 0.5);
    EXPECT_EQ(back.GetLogoMode(), DECAL_LOGO_COLOR);
    const Color8 logo = back.GetLogoColor();
    EXPECT_EQ(logo.red, 200);
    EXPECT_EQ(logo.blue, 50);
    EXPECT_EQ(back.GetCropMode(), DECAL_CROP_TILE);
    EXPECT_EQ(back.GetWrapMode(), DECAL_WRAP_PLANAR);
    EXPECT_TRUE(back.AutoWrap());
    EXPECT_TRUE(back.LockNormal());
    EXPECT_DOUBLE_EQ(back.GetRotation(), 0.0);  // not written
    // The width was not changed before writing, so this line shows just that a decal read from a
    // spec has the default size.
    EXPECT_DOUBLE_EQ(back.GetWidth(), kelRenderDecal::DefaultSize());

    const std::string shaderFile = dir_.file("shader.tsd");
    {
        kelRenderDecal decal;
        decal.SetMaskShader("plain");
        decal.SetLogoColor(Color8(1, 2, 3));
        ASSERT_TRUE(decal.WriteSpec(shaderFile.c_str(), "Labels", "Shaded"));
    }
    IniFile_FlushAll();
    IniFile ini(shaderFile, false);
    char text[64] = "";
    // The return value is the length of the text, 6 for "Shader", without the terminator.
    EXPECT_EQ(ini.GetString("Decal", "MaskMode", "", text, sizeof text), 6);
    EXPECT_STREQ(text, "Shader");
    // The flag tells an absent key from one with an empty value, which the returned text alone
    // could not do.
    bool missing = false;
    ini.GetString("Decal", "LogoMode", "", text, sizeof text, &missing);
    EXPECT_TRUE(missing);
    // The preview section carries a wrap of its own: it says Spherical although the decal was left
    // at its planar default.
    EXPECT_EQ(ini.GetText("DecalPreview", "WrapMode"), "Spherical");
    kelRenderDecal shaded(shaderFile.c_str());
    // With no LogoMode key in the file the reader still ends at the Color logo for a shader mask.
    EXPECT_EQ(shaded.GetLogoMode(), DECAL_LOGO_COLOR);
    EXPECT_FALSE(kelRenderDecal().ReadSpec(nullptr));
}

TEST_F(Decal, MaskAndLogoComeFromTheAlphaChannelUnderNewNames) {
    ImgPixels picture;
    picture.width = picture.height = 8;
    picture.rgba.assign(8 * 8 * 4, 0);
    // Four bytes per pixel: offset 1 is green at full strength, offset 3 the alpha at 128. Red and
    // blue stay 0, so a 128 found in the mask's red channel must come from the alpha and not from
    // the picture's colour.
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        picture.rgba[i + 1] = 255;
        picture.rgba[i + 3] = 128;
    }
    std::string message;
    for (const char* name : {"label.png", "a.b.png"})
        ASSERT_TRUE(img_Write(textures_ + name, IMG_PNG, picture, &message)) << message;
    // The pictures were written after SetUp looked at the folder, so the cached file list is
    // dropped to make them findable. The loop below does the same for the files each case creates.
    FILE_ClearFolderListCache();

    struct Case {
        const char* picture;
        const char* mask;
        const char* logo;
    };
    // The rows depend on their order. The second finds the first pair on disk and gets the suffix
    // _1 instead of overwriting it. The name "a.b.png" is cut at its first dot, giving "aMask.jpg"
    // and not "a.bMask.jpg".
    const std::vector<Case> cases = {
        {"label.png", "labelMask.jpg", "labelLogo.jpg"},
        {"label.png", "labelMask_1.jpg", "labelLogo_1.jpg"},  // the first pair is kept
        {"a.b.png", "aMask.jpg", "aLogo.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        kelRenderDecal decal;
        ASSERT_TRUE(decal.MakeMaskAndLogo(c.picture, 1.0));
        FILE_ClearFolderListCache();
        EXPECT_EQ(decal.GetMaskStencil(), c.mask);
        EXPECT_EQ(decal.GetLogoImage(), c.logo);
        ImgPixels mask;
        ASSERT_TRUE(img_Read(textures_ + c.mask, IMG_JPEG, &mask, &message)) << message;
        // The pixel at row 4, column 4 of the 8 x 8 picture, at byte (4 * 8 + 4) * 4 = 144. JPEG
        // is lossy, hence the tolerance of 3 in the comparisons.
        const uint8_t* middle = &mask.rgba[(4 * 8 + 4) * 4];
        EXPECT_NEAR(middle[0], 128, 3);
        EXPECT_NEAR(middle[1], 0, 3);
    }
    kelRenderDecal decal;
    // Two refusals: a name that leads out of the texture folder, and a plain name with no file
    // behind it.
    EXPECT_FALSE(decal.MakeMaskAndLogo("../label.png", 1.0));
    EXPECT_FALSE(decal.MakeMaskAndLogo("missing.png", 1.0));
}

TEST_F(Decal, TextureNamesAndTheDefaultName) {
    // Two bytes are no readable bitmap, but resolving a name needs just a file that exists.
    WriteFileBytes(textures_ + "wood.bmp", "BM");
    FILE_ClearFolderListCache();
    LogCapture log;
    // A name that already has a path comes back unchanged and unlogged, a bare name found in the
    // folder gets the folder in front, and a bare name not found comes back as given with a log
    // entry. The check for a silent log must therefore stand before "gone.bmp".
    EXPECT_EQ(kelRenderDecal::_FixTextureFileName("C:\\t\\wood.bmp"), "C:\\t\\wood.bmp");
    EXPECT_EQ(kelRenderDecal::_FixTextureFileName("wood.bmp"), textures_ + "wood.bmp");
    EXPECT_FALSE(log.Contains("_FixTextureFileName"));
    EXPECT_EQ(kelRenderDecal::_FixTextureFileName("gone.bmp"), "gone.bmp");
    EXPECT_TRUE(log.Contains("_FixTextureFileName"));
    EXPECT_EQ(kelRenderDecal::_FixTextureFileName(""), "");

    // Texts are numbered from one, so text number DECAL_STR_NAME sits at that index less one and
    // the vector needs exactly that many entries.
    std::vector<std::string> texts(DECAL_STR_NAME);
    texts[DECAL_STR_NAME - 1] = "Decal";
    WriteEnglishTexts(dir_.file("share"), NumberedLanguageFile(texts));
    ASSERT_NE(IString_Init(), 0);
    kelRenderDecal decal;
    decal.Flags().entityId = 42;
    // The name is built from the text, the mask mode and the entity id. A stencil mask puts its
    // picture name where the id would stand.
    EXPECT_STREQ(decal.DefaultName(nullptr, 0, 1), "Decal_42");
    decal.SetMaskFactor(0.3);
    EXPECT_STREQ(decal.DefaultName(nullptr, 0, 1), "DecalFactor_42");
    decal.SetMaskStencil("wood.bmp");
    // Eight bytes hold seven characters and the terminator, so "DecalStencil_wood.bmp" is cut to
    // "DecalSt". A null buffer gives the full name.
    char buffer[8];
    EXPECT_STREQ(decal.DefaultName(buffer, sizeof buffer, 1), "DecalSt");
    EXPECT_STREQ(decal.DefaultName(nullptr, 0, 1), "DecalStencil_wood.bmp");
}

TEST_F(Decal, PlacementChoosesTheWrapFromTheCurvatures) {
    struct Case {
        const char* what;
        bool autoWrap;
        double k1, k2, radius;
        int mode;
        double wrapRadius;
    };
    // Radii are one over the absolute curvature: 0.2 gives 5 and -0.5 gives 2. Of the unequal
    // radii 5 and 100 the larger is kept. With both curvatures zero and no radius given, the 2 x 3
    // decal takes 3, its height. With automatic wrap off the curvatures are ignored, so mode
    // NORMAL and radius 7 stay as set, and a radius as small as 0.00005 becomes 1.0.
    const std::vector<Case> cases = {
        {"plane 2 x 3", true, 0.0, 0.0, 0.0, DECAL_WRAP_PLANAR, 3.0},
        {"cylinder R 5", true, 0.2, 0.0, 0.0, DECAL_WRAP_CYLINDRICAL, 5.0},
        {"k2 only", true, 0.0, -0.5, 0.0, DECAL_WRAP_CYLINDRICAL, 2.0},
        {"radii 5 and 100", true, 0.2, 0.01, 0.0, DECAL_WRAP_CYLINDRICAL, 100.0},
        {"sphere R 5", true, 0.2, 0.2, 0.0, DECAL_WRAP_SPHERICAL, 5.0},
        {"sphere R 100 in diagonal 50", true, 0.01, 0.01, 0.0, DECAL_WRAP_PLANAR, 100.0},
        {"auto wrap off, radius 7", false, 0.2, 0.2, 7.0, DECAL_WRAP_NORMAL, 7.0},
        {"tiny radius", false, 0.0, 0.0, 0.00005, DECAL_WRAP_NORMAL, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kelRenderDecal decal;
        decal.SetWidth(2.0);
        decal.SetHeight(3.0);
        decal.SetAutoWrap(c.autoWrap);
        if (!c.autoWrap)
            decal.SetWrapMode(DECAL_WRAP_NORMAL);
        // The normal is passed with length 2 on purpose: the decal must store it at unit length,
        // or the wrap centre would land twice as far behind the point.
        ASSERT_TRUE(decal.PlaceAt(Pt3D(1, 1, 1), Pt3D(0, 0, 2), c.k1, c.k2, c.radius));
        EXPECT_EQ(decal.GetWrapMode(), c.mode);
        EXPECT_NEAR(decal.WrapRadius(), c.wrapRadius, 1e-9);
        EXPECT_EQ(decal.RefPts(1), Pt3D(1, 1, 1 - c.wrapRadius));
        EXPECT_EQ(decal.Normal(), Pt3D(0, 0, 1));
    }
    kelRenderDecal flat;
    // A zero normal has no direction to normalise, so the placement is refused and the decal is
    // left without points.
    EXPECT_FALSE(flat.PlaceAt(Pt3D(), Pt3D(), 0, 0, 1.0));
    EXPECT_FALSE(flat.HasPoints());
}

TEST_F(Decal, TheSphericalCropRowsAndTheDrawPointsFollowTheWrap) {
    kelRenderDecal decal;
    decal.SetAutoWrap(false);
    decal.SetWrapMode(DECAL_WRAP_SPHERICAL);
    decal.SetHeight(2.0);
    decal.PlaceAt(Pt3D(0, 0, 5), Pt3D(0, 0, 1), 0, 0, 5.0);
    // The circumference, 2 pi times 5, is about 31.42. A quarter of it, from the equator to a
    // pole, holds 31.42 / (4 * 2) = 3.93 rows of height 2, so t min is floor(-3.93) = -4 and t max
    // is -3: one row of the texture.
    const double c = 6.283185307179586 * 5.0;
    double tMin = 0, tMax = 0;
    decal.SetCropMode(DECAL_CROP_TILE);
    // Comes after the crop mode is chosen, because the t limits read below belong to the crop
    // shader that exists at this moment.
    decal.SetTextureSpace(decal.RefPts(0), decal.RefPts(1));
    ASSERT_TRUE(decal.CropShader().GetArgDouble("t min", &tMin));
    ASSERT_TRUE(decal.CropShader().GetArgDouble("t max", &tMax));
    EXPECT_NEAR(tMin, std::floor(-c / (4.0 * 2.0)), 1e-6);
    EXPECT_NEAR(tMax, tMin + 1.0, 1e-6);

    struct Case {
        int mode;
        int count;
    };
    // One point more than the largest outline needs.
    Pt3D points[DECAL_MAX_DRAW_POINTS + 1];
    // Points come in pairs, one pair per line, and every count includes six for the three axes.
    // Planar adds 4 sides, 8 + 6 = 14; cylindrical 12 segments, 24 + 6 = 30; spherical 20
    // segments, 40 + 6 = 46. NORMAL has no outline and leaves the 6.
    for (const Case& k : {Case{DECAL_WRAP_PLANAR, 14}, Case{DECAL_WRAP_CYLINDRICAL, 30},
                          Case{DECAL_WRAP_SPHERICAL, 46}, Case{DECAL_WRAP_NORMAL, 6}}) {
        decal.SetWrapMode(k.mode);
        EXPECT_EQ(decal.BuildDrawPoints(points, -1.0), k.count) << k.mode;
    }
    decal.SetWrapMode(DECAL_WRAP_PLANAR);
    decal.SetWidth(2.0);
    ASSERT_EQ(decal.BuildDrawPoints(points, -1.0), 14);
    // The rectangle closes and its sides have the decal's size.
    EXPECT_EQ(points[7], points[0]);
    EXPECT_NEAR(Pt3D_Distance(points[0], points[1]), 2.0, 1e-9);
    EXPECT_NEAR(Pt3D_Distance(points[2], points[3]), 2.0, 1e-9);
    // A decal that was not placed has no points to build from and yields no lines.
    EXPECT_EQ(kelRenderDecal().BuildDrawPoints(points, -1.0), 0);
}

// The decal record field by field, as the format lays it out.
struct RecordFields {
    // The defaults describe the decal that Example() makes, so an untouched RecordFields must give
    // the same bytes as writing that decal. The names are used just by the modes that store a
    // picture or text name.
    int16_t version = 2;
    int16_t crop = DECAL_CROP_TILE;
    int16_t wrap = DECAL_WRAP_CYLINDRICAL;
    int16_t mask = DECAL_MASK_FACTOR;
    int16_t logo = DECAL_LOGO_COLOR;
    std::string maskName, logoName;
};

// Lays the record down with the plain FIO calls and not with the decal's own writer, so a field
// that moves or changes its type in WriteData shows up as a difference in bytes.
std::string BuildRecord(signed char mode, const RecordFields& f) {
    Stream s(mode);
    FILE* out = s.file;
    const long start = FIO_BeginBlock(out, mode);
    FIO_WriteShort(out, mode, f.version);
    // Face id 7 and its u and v, the place on the face that Example() sets. Below, 15, 2 and 3 are
    // rotation, width and height.
    FIO_WriteLong(out, mode, 7);
    FIO_WriteDouble(out, mode, 0.25);
    FIO_WriteDouble(out, mode, 0.75);
    FIO_WriteChar(out, mode, 1);  // lock normal
    FIO_WriteChar(out, mode, 0);  // auto wrap
    FIO_WriteDouble(out, mode, 15.0);
    FIO_WriteDouble(out, mode, 2.0);
    FIO_WriteDouble(out, mode, 3.0);
    FIO_WriteShort(out, mode, f.crop);
    // The two blends exist in the record only for the Tile crop. Widened from float, 0.1f is about
    // 0.1000000015 and not 0.1, so the cast is needed for the bytes to match.
    if (f.crop == DECAL_CROP_TILE) {
        // The kit keeps the blends as floats.
        FIO_WriteDouble(out, mode, static_cast<double>(0.1f));
        FIO_WriteDouble(out, mode, static_cast<double>(0.2f));
    }
    FIO_WriteShort(out, mode, f.wrap);
    FIO_WriteShort(out, mode, f.mask);
    // What follows the mask code depends on it: a number for Factor, a name for Stencil and Text,
    // nothing for other masks. The factor 0.5 is exact as a float, so it needs no cast like the
    // blends.
    if (f.mask == DECAL_MASK_FACTOR)
        FIO_WriteDouble(out, mode, 0.5);
    else if (f.mask == DECAL_MASK_STENCIL || f.mask == DECAL_MASK_TEXT)
        FIO_WriteString(out, mode, f.maskName.c_str());
    FIO_WriteShort(out, mode, f.logo);
    // Both picture codes are followed by a name. The Color logo is stored as its code alone,
    // without colour values.
    if (f.logo == DECAL_LOGO_IMAGE || f.logo == DECAL_LOGO_LEGACY)
        FIO_WriteString(out, mode, f.logoName.c_str());
    FIO_EndBlock(out, mode, start);
    return s.Text();
}

TEST_F(Decal, TheRecordHasTheFieldsOfItsModesInBothEncodings) {
    std::unique_ptr<kelRenderDecal> decal = Example();
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        for (int generation : {8, 10}) {
            SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(generation));
            RecordFields fields;
            // Generation 8 is written as record version 1 and generation 10 as version 2; the
            // remaining fields are the same in both.
            fields.version = generation > 8 ? 2 : 1;
            Stream own(mode);
            ASSERT_EQ(decal->WriteData(own.file, mode, generation), ENT_READ_OK);
            EXPECT_EQ(own.Text(), BuildRecord(mode, fields));

            Stream s(mode);
            // WriteData gave the bare record; Write gives the whole entity, which the document
            // reader can take in again.
            ASSERT_EQ(decal->Write(s.file, s.mode, generation), ENT_READ_OK);
            std::unique_ptr<kelRenderDecal> back = ReadBack(s);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->FaceId(), 7);
            EXPECT_DOUBLE_EQ(back->FaceV(), 0.75);
            EXPECT_FALSE(back->AutoWrap());
            EXPECT_DOUBLE_EQ(back->GetRotation(), 15.0);
            EXPECT_DOUBLE_EQ(back->GetHeight(), 3.0);
            EXPECT_EQ(back->GetCropMode(), DECAL_CROP_TILE);
            double fuzz = 0;
            EXPECT_TRUE(back->CropShader().GetArgDouble("t fuzz", &fuzz));
            // The blend went through a float, so it returns as roughly 0.200000003 and is compared
            // with a tolerance, unlike the rotation and sizes, which return exactly.
            EXPECT_NEAR(fuzz, 0.2, 1e-6);
            EXPECT_EQ(back->GetWrapMode(), DECAL_WRAP_CYLINDRICAL);
            EXPECT_NEAR(back->GetMaskFactor(), 0.5, 1e-6);
            EXPECT_EQ(back->GetLogoMode(), DECAL_LOGO_COLOR);
            // The points are not among the fields of the record. A radius of 5 shows that Write
            // and the reader carry them beside it.
            EXPECT_NEAR(back->WrapRadius(), 5.0, 1e-9);
        }
    }
}

// Each damaged record is read into a decal that already has its points, followed by the bytes
// "TAIL". A record that is accepted must leave the file exactly at the tail, whatever it
// contained, or the next entity in a document would be read from the wrong place.
TEST_F(Decal, DamagedAndOldRecordsKeepTheDecalWhereItWasAndSaySo) {
    struct Case {
        const char* what;
        RecordFields fields;
        int result;
        const char* logged;
        int crop, mask, logo;
        std::vector<std::string> asked;
    };
    RecordFields unknownCrop;
    unknownCrop.crop = 9999;
    RecordFields later;
    later.version = 3;
    RecordFields pictures;
    pictures.mask = DECAL_MASK_STENCIL;
    pictures.maskName = "gone.png";
    pictures.logo = DECAL_LOGO_IMAGE;
    pictures.logoName = "logo.png";
    RecordFields legacy;
    legacy.mask = DECAL_MASK_TEXT;
    legacy.maskName = "TEXT";
    legacy.logo = DECAL_LOGO_LEGACY;
    legacy.logoName = "skipped.png";
    // A mode of 0 marks one the record did not set. The unknown crop code costs only the crop:
    // mask 104 and logo 1003 are still read after it. The later version is declined before any
    // mode is taken. The text mask reads as 0, the old logo code turns into 1002, and neither of
    // them asks for a texture.
    const std::vector<Case> cases = {
        {"unknown crop mode", unknownCrop, ENT_READ_OK, "unknown crop mode 9999", 0, 104, 1003, {}},
        {"later version", later, ENT_READ_DECLINED, "AAA", 0, 0, 0, {}},
        {"missing pictures", pictures, ENT_READ_OK, nullptr, 2002, 103, 1002, {"gone.png@12", "logo.png@12"}},
        {"text mask and old logo code", legacy, ENT_READ_OK, nullptr, 2002, 0, 1002, {}},
    };
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + "/" + std::to_string(mode));
            Stream s(mode);
            s.Replace(BuildRecord(mode, c.fields) + "TAIL");
            kelRenderDecal decal;
            // The point and the wrap centre of a radius 5 placement, given before reading because
            // ReadData is handed the record alone.
            const Pt3D points[2] = {Pt3D(1, 2, 3), Pt3D(1, 2, -2)};
            decal.AssignPts(points, 2);
            // The recorder belongs to the fixture and is shared by all cases, so the questions of
            // the case before are dropped here.
            check_.asked.clear();
            LogCapture log;
            EXPECT_EQ(decal.ReadData(s.file, mode), c.result);
            if (c.logged) {
                EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
            }
            EXPECT_EQ(decal.GetCropMode(), c.crop);
            EXPECT_EQ(decal.GetMaskMode(), c.mask);
            EXPECT_EQ(decal.GetLogoMode(), c.logo);
            EXPECT_EQ(check_.asked, c.asked);
            // Never moved to the origin.
            EXPECT_EQ(decal.RefPts(0), Pt3D(1, 2, 3));
            if (c.result == ENT_READ_OK) {
                char tail[5] = "";
                EXPECT_EQ(std::fread(tail, 1, 4, s.file), 4u);
                EXPECT_STREQ(tail, "TAIL");
            }
        }
    }
    // The picture names are kept although the pictures are missing.
    Stream s(FIO_MODE_TEXT_DOC);
    s.Replace(BuildRecord(FIO_MODE_TEXT_DOC, pictures));
    kelRenderDecal decal;
    ASSERT_EQ(decal.ReadData(s.file, FIO_MODE_TEXT_DOC), ENT_READ_OK);
    EXPECT_EQ(decal.GetMaskStencil(), "gone.png");
    EXPECT_EQ(decal.GetLogoImage(), "logo.png");
}

TEST_F(Decal, UndoOfThePlacementBringsBackEveryRecordedField) {
    kelRenderDecal* decal = Example().release();
    // Ownership passes to the model with Append, so the test does not delete the decal.
    model_.Append(decal);
    ASSERT_TRUE(history_.InitList("Move decal", 1));
    // Recording has to come before the changes, since it stores the state as it is now. UNDO_PTS
    // returns 1 for a stored record, while UNDO_XFORM stores nothing here and returns 0.
    EXPECT_EQ(decal->Undo(UNDO_PTS, 0), 1);
    EXPECT_EQ(decal->Undo(UNDO_XFORM, 0), 0);
    decal->SetFace(9, 0.5, 0.5);
    decal->SetWidth(8.0);
    decal->SetRotation(90.0);
    decal->SetWrapMode(DECAL_WRAP_PLANAR);
    decal->SetLockNormal(false);
    // Automatic wrap is off, so the planar wrap set above stays. The new points have a radius of
    // 2, which lets the check for 5 after the undo tell the old points from these.
    decal->PlaceAt(Pt3D(5, 5, 5), Pt3D(1, 0, 0), 0, 0, 2.0);
    history_.CloseList();

    history_.PerformUndo(0);
    EXPECT_EQ(decal->FaceId(), 7);
    EXPECT_DOUBLE_EQ(decal->FaceU(), 0.25);
    EXPECT_DOUBLE_EQ(decal->GetWidth(), 2.0);
    EXPECT_DOUBLE_EQ(decal->GetRotation(), 15.0);
    EXPECT_EQ(decal->GetWrapMode(), DECAL_WRAP_CYLINDRICAL);
    EXPECT_TRUE(decal->LockNormal());
    EXPECT_EQ(decal->RefPts(0), Pt3D(1, 2, 3));
    EXPECT_NEAR(decal->WrapRadius(), 5.0, 1e-9);

    LogCapture log;
    // A command outside the range is logged with the failed condition and answered with 0, and the
    // test goes on.
    EXPECT_EQ(decal->Undo(99, 0), 0);
    EXPECT_TRUE(log.Contains("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"));
}

TEST_F(Decal, AWholeCopyIsRestoredOnlyWhileTheDecalHasItsSolid) {
    auto* solid = new ScriptedEntity(ENT_SOLID);
    model_.Append(solid);
    kelRenderDecal* decal = Example().release();
    model_.Append(decal);
    kelRenderDecal* copy = new kelRenderDecal(*decal);
    copy->SetWidth(9.0);
    // The block holds a pointer to the copy, not the copy's bytes, which is why its size is that
    // of a pointer.
    const void* block = &copy;
    EXPECT_FALSE(kelRenderDecal::RestoreCopy(decal, block, sizeof copy));
    EXPECT_DOUBLE_EQ(decal->GetWidth(), 2.0);

    link_Add(solid, decal, LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
    // The restore takes over the copy's contents, such as the width 9, but the decal must keep its
    // own id. The copy still belongs to the test afterwards and is deleted below.
    const int32_t id = decal->GetId();
    EXPECT_TRUE(kelRenderDecal::RestoreCopy(decal, block, sizeof copy));
    EXPECT_DOUBLE_EQ(decal->GetWidth(), 9.0);
    EXPECT_EQ(decal->GetId(), id);
    // A target that is no decal is refused, even with a valid block.
    EXPECT_FALSE(kelRenderDecal::RestoreCopy(solid, block, sizeof copy));
    delete copy;

    // A clone is linked to the same solid, and the solid keeps both links.
    std::unique_ptr<EntData> clone(decal->Clone(Matrix3D()));
    EntData* parent = nullptr;
    ASSERT_TRUE(link_FindParent(clone->LinkHead(), LINK_RENDER_DECAL, 1, &parent));
    EXPECT_EQ(parent, solid);
    EntData* child = nullptr;
    EXPECT_TRUE(link_FindChild(solid->LinkHead(), LINK_RENDER_DECAL, 1, &child));
    // Children are counted from one in the order they were linked: the original decal is the
    // first, the clone the second.
    EXPECT_TRUE(link_FindChild(solid->LinkHead(), LINK_RENDER_DECAL, 2, &child));
    EXPECT_EQ(child, clone.get());
    // The clone is freed by its smart pointer at the end of the test, so its link is taken off
    // first; the solid would otherwise keep a link to a deleted entity.
    link_RemoveAll(clone.get(), 0, 0);
}

// A body whose faces answer from a table.
class TableSurface : public DecalSurfacePort {
  public:
    struct Face {
        Pt3D point, normal;
        double k1 = 0.0, k2 = 0.0;
    };
    // Remembers the face it answered for, since Curvatures is called without a face id and must
    // speak of the same one. An id missing from the table returns false and leaves the outputs
    // alone, which stands for a face that no longer exists.
    bool EvalFace(const EntData*, int32_t faceId, double, double, Pt3D* point, Pt3D* normal) override {
        auto found = faces.find(faceId);
        if (found == faces.end())
            return false;
        *point = found->second.point;
        *normal = found->second.normal;
        last = faceId;
        return true;
    }
    // Depends on an earlier EvalFace that succeeded. Without one, `last` is -1 and the map would
    // add an empty face of zero curvature under that key.
    bool Curvatures(const EntData*, const Pt3D&, double* k1, double* k2) override {
        *k1 = faces[last].k1;
        *k2 = faces[last].k2;
        return true;
    }
    // Keeps the ray as it was asked, so the drag test can check where the line of sight starts and
    // runs.
    bool RayMeetsEdge(const EntData*, const Pt3D& start, const Pt3D& direction, double) override {
        rayStart = start;
        rayDirection = direction;
        return rayOnEdge;
    }
    // Reports the face chosen in rayFace with the fixed place u 0.25, v 0.75, values that differ
    // from the 0.5 the drag test starts from.
    bool RayFirstFace(const EntData*, const Pt3D&, const Pt3D&, double, int32_t* faceId, double* u, double* v,
                      Pt3D* point) override {
        if (rayFace < 0)
            return false;
        *faceId = rayFace;
        *u = 0.25;
        *v = 0.75;
        *point = faces[rayFace].point;
        return true;
    }
    std::map<int32_t, Face> faces;
    int32_t last = -1;
    // What the ray of a drag meets: an edge, else the face (-1 none).
    bool rayOnEdge = false;
    int32_t rayFace = -1;
    Pt3D rayStart, rayDirection;
};

TEST_F(Decal, UpdateFollowsTheFaceIdAndKeepsItsPlaceWhenTheFaceIsGone) {
    TableSurface surface;
    // The port points to a local object, so it is reset to null at the end of the test, after the
    // links are gone.
    decal_SetSurfacePort(&surface);
    auto* solid = new ScriptedEntity(ENT_SOLID);
    model_.Append(solid);
    kelRenderDecal* decal = Example().release();
    model_.Append(decal);
    decal->SetAutoWrap(true);
    EXPECT_EQ(decal->Update(), 0);  // no solid yet
    link_Add(solid, decal, LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(decal->GetOwnerSolid(), solid);

    // The solid was edited (a blend): face 7 lies elsewhere now and is curved.
    surface.faces[7] = {Pt3D(4, 0, 0), Pt3D(1, 0, 0), 0.25, 0.0};
    // Automatic wrap is on, so the curvature 0.25 chooses the cylinder and a radius of 1 / 0.25 =
    // 4. The face id stays 7: the decal finds its place by the id, not by its old point.
    EXPECT_EQ(decal->Update(), 1);
    EXPECT_EQ(decal->RefPts(0), Pt3D(4, 0, 0));
    EXPECT_EQ(decal->Normal(), Pt3D(1, 0, 0));
    EXPECT_EQ(decal->GetWrapMode(), DECAL_WRAP_CYLINDRICAL);
    EXPECT_NEAR(decal->WrapRadius(), 4.0, 1e-9);

    // With the face gone the evaluation fails, Update returns 0 and the decal stays at (4, 0, 0),
    // where the last successful update put it.
    surface.faces.erase(7);
    LogCapture log;
    EXPECT_EQ(decal->Update(), 0);
    EXPECT_TRUE(log.Contains("keeps its place"));
    EXPECT_EQ(decal->RefPts(0), Pt3D(4, 0, 0));

    // A scaling transform scales the size and leaves the points.
    Matrix3D scale;
    // The type and the scalar are set besides the diagonal, so the matrix is marked as a scaling
    // by 2 in all three places. The size 2 x 3 becomes 4 x 6.
    scale.SetType(MATRIX3D_SCALE);
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = 2.0;
    scale.SetScalar(2.0);
    decal->Transform(2, scale);
    EXPECT_DOUBLE_EQ(decal->GetWidth(), 4.0);
    EXPECT_DOUBLE_EQ(decal->GetHeight(), 6.0);
    EXPECT_EQ(decal->RefPts(0), Pt3D(4, 0, 0));
    link_RemoveAll(decal, 0, 0);
    decal_SetSurfacePort(nullptr);
}

// The transform tools turn a solid: its decal, regenerated as a dependent
// while their matrix is in force, turns with it and records its whole state,
// so that undoing the transform turns it back. Outside a transform it stays.
TEST_F(Decal, UpdateUnderARotationTurnsTheDecalAndUndoTurnsItBack) {
    class Turning : public LinkServices {
      public:
        // Answers false without touching the matrix while no transform is in force; the test
        // switches `on` just around the one Update that is meant to turn the decal.
        bool RegenerationTransform(Matrix3D* matrix) const override {
            if (!on)
                return false;
            *matrix = turn;
            return true;
        }
        bool on = false;
        Matrix3D turn;
    };
    Turning turning;
    // Declared after `turning`, so the scope ends first and the services are never left pointing
    // at a destroyed object.
    LinkServicesScope links(&turning);
    TableSurface surface;
    decal_SetSurfacePort(&surface);
    auto* solid = new ScriptedEntity(ENT_SOLID);
    model_.Append(solid);
    kelRenderDecal* decal = Example().release();
    model_.Append(decal);
    link_Add(solid, decal, LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
    // The face lies where Example() already placed the decal, so an Update without a matrix has
    // nothing to move, and any change of the rotation comes from the transform.
    surface.faces[7] = {Pt3D(1, 2, 3), Pt3D(0, 0, 1), 0.0, 0.0};

    EXPECT_EQ(decal->Update(), 1);
    EXPECT_DOUBLE_EQ(decal->GetRotation(), 15.0) << "no transform in force";

    // A quarter turn about z, as the Rotate tool applies it.
    Matrix3D_RotationAboutAxis(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 90.0, &turning.turn);
    turning.on = true;
    // The list is open while Update runs, because it is Update itself that records the decal's
    // state; nothing in the test calls Undo.
    ASSERT_TRUE(history_.InitList("Rotate", 1));
    EXPECT_EQ(decal->Update(), 1);
    history_.CloseList();
    turning.on = false;
    // The turn may be counted either way, so 105 and -75 both pass; what counts is a quarter turn
    // from 15.
    EXPECT_NEAR(std::fabs(decal->GetRotation() - 15.0), 90.0, 1e-6);
    history_.PerformUndo(0);
    EXPECT_DOUBLE_EQ(decal->GetRotation(), 15.0);
    link_RemoveAll(decal, 0, 0);
    decal_SetSurfacePort(nullptr);
}

// A Boolean's result takes the decals of its input solids over.
TEST_F(Decal, CopyingDecalsToAResultMovesTheirLink) {
    auto* input = new ScriptedEntity(ENT_SOLID);
    auto* result = new ScriptedEntity(ENT_SOLID);
    model_.Append(input);
    model_.Append(result);
    kelRenderDecal* decal = Example().release();
    model_.Append(decal);
    decal->Flags().shown = 1;
    link_Add(input, decal, LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
    // The decal is handed over and not duplicated: the same object now names the result as its
    // owner, and the input solid has no decal child left.
    ASSERT_TRUE(solid_CopyDecals(input, result));
    EXPECT_EQ(decal->GetOwnerSolid(), result);
    EntData* child = nullptr;
    EXPECT_FALSE(link_FindChild(input->LinkHead(), LINK_RENDER_DECAL, 1, &child));
    link_RemoveAll(decal, 0, 0);
}

// The view from above (view coordinates are the world's, the eye on +z),
// keeping what is drawn.
class TopView : public EntServices {
  public:
    // Each call becomes one entry in `lines` and one L in `order`, so the number of lines and
    // their position between the edge offsets can be checked apart.
    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont&) override {
        lines.emplace_back(points, points + count);
        order += "L";
    }
    int RenderMode() const override { return 3; }
    void gl_EdgeOffset(int phase, int renderMode) override {
        order += "<" + std::to_string(phase) + ":" + std::to_string(renderMode) + ">";
    }
    // The edge offsets and the lines in the order drawn.
    std::string order;
    // The direction is deliberately not of unit length: the drag test finds its ray starting
    // exactly this vector before the place, at height 1 + 100 = 101.
    bool CurrentViewDirection(Pt3D* direction) const override {
        if (!hasView)
            return false;
        *direction = Pt3D(0, 0, -100);
        return true;
    }
    std::vector<std::vector<Pt3D>> lines;
    bool hasView = true;
};

// A click picks by a small box around it; the def points the hit test saw
// and the hit stored are kept.
class ClickPick : public HitTestPort {
  public:
    bool PickWantsDefPoints(const PickRequest*) const override { return true; }
    bool PickRectangle(const PickRequest*, double r[4]) const override {
        std::copy(rect, rect + 4, r);
        return true;
    }
    // Notes how many definition points the decal shows at this moment and reports no hit, so a hit
    // in these tests can come only from the decal's own look at its outline.
    int Selection_HitTestEntity(EntData& e, PickRequest*, PickResult*, void*) override {
        seen = e.NumDefPts();
        return 0;
    }
    void Selection_StoreEntityHit(PickResult*, EntData& e, int kind, const Pt3D& point) override {
        hit = &e;
        hitKind = kind;
        hitPoint = point;
    }
    // Sets a box of 0.1 by 0.1 around the click and forgets the last hit, so a miss leaves a null
    // and not the result of an earlier click.
    void At(double x, double y) {
        const double r[4] = {x - 0.05, y - 0.05, x + 0.05, y + 0.05};
        std::copy(r, r + 4, rect);
        hit = nullptr;
    }
    double rect[4] = {0, 0, 0, 0};
    int32_t seen = -1;
    EntData* hit = nullptr;
    int hitKind = 0;
    Pt3D hitPoint;
};

TEST_F(Decal, PickDrawAndExtentsSeeTheWrapCentreOnlyWhileItCanBeEdited) {
    TopView view;
    EntServicesScope services(&view);
    ClickPick picks;
    HitTestPortScope port(&picks);
    kelRenderDecal decal;
    decal.SetWidth(2.0);
    decal.SetHeight(3.0);
    // No curvature and no radius: the wrap radius becomes the height, 3, and the centre lies at z
    // = -3, the lowest value expected below.
    ASSERT_TRUE(decal.PlaceAt(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0.0, 0.0, 0.0));
    struct Case {
        const char* what;
        bool shown, locked;
        int32_t seen;
        std::size_t lines;  // the outline's four, the three axes, the normal line
        double lowest;
    };
    // The centre counts only in the third row, where the points are shown and the normal is free.
    // There the hit test sees two points, the normal line is drawn as an eighth line, and the
    // extents reach down to -3.
    const std::vector<Case> cases = {
        {"points hidden, normal locked", false, true, 1, 7, 0.0},
        {"points shown, normal locked", true, true, 1, 7, 0.0},
        {"points shown, normal free", true, false, 2, 8, -3.0},
        {"points hidden, normal free", false, false, 1, 7, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        decal.Flags().displayOptions = c.shown ? 1 : 0;
        decal.SetLockNormal(c.locked);
        // Far away from the decal, so the outline cannot be hit and the call serves only to record
        // the number of points seen.
        picks.At(50, 50);
        EXPECT_EQ(decal.Pick(nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(picks.seen, c.seen);
        view.lines.clear();
        view.order.clear();
        decal.Draw(1);
        EXPECT_EQ(view.lines.size(), c.lines);
        // The outline and the normal line are lifted off the shaded face.
        EXPECT_EQ(view.order, "<0:3>" + std::string(c.lines, 'L') + "<1:3>");
        for (const std::vector<Pt3D>& line : view.lines)
            EXPECT_EQ(line.size(), 2u);
        // The box starts inside out, so the first point that extends it sets both corners.
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        decal.GetExtents(EXT_WORLD, &lo, &hi);
        EXPECT_DOUBLE_EQ(lo.z, c.lowest);
        EXPECT_EQ(decal.NumDefPts(), 2) << "outside the base operations both points count";
    }

    // A click inside the outline picks the decal at its location, in every wrap.
    struct Click {
        const char* what;
        int wrap;
        double x, y;
        bool hit;
    };
    // The decal is 2 wide and 3 high around the origin, so the planar outline runs to 1 in x and
    // 1.5 in y: (-0.9, -1.4) is inside, (1.2, 0) and (0, 1.7) are not. In NORMAL wrap there are
    // just the axes, so even the middle misses.
    const std::vector<Click> clicks = {
        {"planar, inside", DECAL_WRAP_PLANAR, 0.5, 1.2, true},
        {"planar, near a corner", DECAL_WRAP_PLANAR, -0.9, -1.4, true},
        {"planar, beside", DECAL_WRAP_PLANAR, 1.2, 0.0, false},
        {"planar, above", DECAL_WRAP_PLANAR, 0.0, 1.7, false},
        {"cylindrical, middle", DECAL_WRAP_CYLINDRICAL, 0.0, 0.0, true},
        {"cylindrical, off the middle", DECAL_WRAP_CYLINDRICAL, 0.4, -0.4, true},
        {"cylindrical, outside", DECAL_WRAP_CYLINDRICAL, 2.0, 2.0, false},
        {"spherical, middle", DECAL_WRAP_SPHERICAL, 0.1, 0.1, true},
        {"spherical, outside", DECAL_WRAP_SPHERICAL, 0.0, 2.5, false},
        {"normal: no outline", DECAL_WRAP_NORMAL, 0.0, 0.0, false},
    };
    decal.Flags().displayOptions = 0;
    // Without this PlaceAt would turn every wrap back to planar, since it is given zero
    // curvatures.
    decal.SetAutoWrap(false);
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        decal.SetWrapMode(c.wrap);
        ASSERT_TRUE(decal.PlaceAt(Pt3D(0, 0, 5), Pt3D(0, 0, 1), 0.0, 0.0, 5.0));
        picks.At(c.x, c.y);
        EXPECT_EQ(decal.Pick(nullptr, nullptr, nullptr), c.hit ? 1 : 0);
        EXPECT_EQ(picks.hit, c.hit ? &decal : nullptr);
        if (c.hit) {
            EXPECT_EQ(picks.hitKind, 2);
            // The stored point is the decal's location and not the place clicked: a click at (0.5,
            // 1.2) still gives (0, 0, 5).
            EXPECT_EQ(picks.hitPoint, Pt3D(0, 0, 5));
        }
    }
}

TEST_F(Decal, ADragRetargetsTheDecalOntoTheFaceSeenThroughItsNewPlace) {
    TableSurface surface;
    decal_SetSurfacePort(&surface);
    TopView view;
    EntServicesScope services(&view);
    auto* solid = new ScriptedEntity(ENT_SOLID);
    model_.Append(solid);
    auto* decal = new kelRenderDecal();
    model_.Append(decal);
    link_Add(solid, decal, LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
    surface.faces[7] = {Pt3D(0, 0, 1), Pt3D(0, 0, 1)};
    surface.faces[9] = {Pt3D(4, 1, 1), Pt3D(0, 0, 1)};
    // Update moves the decal onto face 7 at (0, 0, 1), from where the drag by (4, 1, 0) leads to
    // (4, 1, 1), the point of face 9.
    decal->SetFace(7, 0.5, 0.5);
    ASSERT_EQ(decal->Update(), 1);

    Matrix3D drag;
    drag.Translate(4, 1, 0);
    // The type marks the matrix as a translation. Transform answers it by looking for a new face,
    // where a scaling would change the size.
    drag.SetType(MATRIX3D_TRANSLATION);
    struct Case {
        const char* what;
        bool view, onEdge;
        int32_t face;  // what the ray meets
        int32_t faceId;
        Pt3D at;
    };
    // The three drags that find no face come first and must leave the decal on face 7, so each one
    // starts from the same place. The one that succeeds moves the decal and therefore has to be
    // last.
    const std::vector<Case> cases = {
        {"past the solid", true, false, -1, 7, Pt3D(0, 0, 1)},
        {"over an edge", true, true, 9, 7, Pt3D(0, 0, 1)},
        {"without a view", false, false, 9, 7, Pt3D(0, 0, 1)},
        {"over a face", true, false, 9, 9, Pt3D(4, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.hasView = c.view;
        surface.rayOnEdge = c.onEdge;
        surface.rayFace = c.face;
        decal->Transform(1, drag);
        EXPECT_EQ(decal->FaceId(), c.faceId);
        EXPECT_EQ(decal->RefPts(0), c.at);
    }
    EXPECT_DOUBLE_EQ(decal->FaceU(), 0.25);
    EXPECT_DOUBLE_EQ(decal->FaceV(), 0.75);
    // The ray ran along the line of sight through the place dragged to.
    EXPECT_EQ(surface.rayDirection, Pt3D(0, 0, -100));
    // The place dragged to, (4, 1, 1), less the view direction (0, 0, -100) gives the start (4, 1,
    // 101), in front of the solid as the eye sees it.
    EXPECT_EQ(surface.rayStart, Pt3D(4, 1, 101));
    link_RemoveAll(decal, 0, 0);
    decal_SetSurfacePort(nullptr);
}

TEST_F(Decal, DecalsLayerOverAMaterialAndComeOffAgain) {
    kelRenderMaterial material("");
    ASSERT_TRUE(material.HasKitMaterial());
    const LiShader colour = material.GetColorShPtr();
    const LiShader reflectance = material.GetReflShPtr();
    // Asks the kit which shader the material shows for a class at this moment, so the tests see
    // the effect of ApplyDecal and not the material's own bookkeeping.
    auto bound = [&](int32_t kitClass) { return LiMaterialGetShader(material.KitMaterial(), kitClass); };
    constexpr int32_t kColour = 0x50001, kReflectance = 0x50002;

    // A decal without render properties of its own paints its colour only.
    kelRenderDecal plain;
    // The outer decal takes the place of the material's colour, and both decal shaders receive the
    // old colour as their base, so it shows wherever the decal does not cover. Reflectance stays
    // untouched and no layer is counted.
    EXPECT_EQ(material.ApplyDecal(&plain), 1);
    EXPECT_EQ(bound(kColour), plain.OuterDecal().GetShPtr());
    EXPECT_EQ(ArgShader(plain.OuterDecal(), "base colour"), colour);
    EXPECT_EQ(ArgShader(plain.InnerDecal(), "base colour"), colour);
    EXPECT_EQ(bound(kReflectance), reflectance);
    EXPECT_EQ(material.DecalLayerCount(), 0);
    // A null decal takes every decal off and puts the material's own shaders back.
    EXPECT_EQ(material.ApplyDecal(nullptr), 1);
    EXPECT_EQ(bound(kColour), colour);

    // With render properties each decal adds two layers, the second over the first.
    std::vector<std::unique_ptr<kelRenderDecal>> decals;
    std::vector<std::unique_ptr<kelRenderProps>> props;
    for (int i = 0; i < 2; ++i) {
        decals.push_back(std::make_unique<kelRenderDecal>());
        props.push_back(std::make_unique<kelRenderProps>(new kelRenderMaterial(""), -1));
        // The link is what gives the decal a material: DecalMaterial finds it through the render
        // properties linked to the decal.
        link_Add(decals.back().get(), props.back().get(), LINK_RENDER_PROPS, 0, LINK_STATE_NORMAL);
        ASSERT_EQ(decals.back()->DecalMaterial(), props.back()->GetMaterial());
    }
    ASSERT_EQ(material.ApplyDecal(decals[0].get()), 1);
    const LiShader first = bound(kReflectance);
    EXPECT_NE(first, reflectance);
    EXPECT_EQ(material.DecalLayerCount(), 2);
    kelShaderRefl layer;
    layer.SetShPtr(first, true);
    // The layer mixes two reflectances and needs both sides of each input: the material's values
    // as base, the decal's as decal. The crop shader serves as selector between them and the mask
    // as the transparency inside.
    EXPECT_EQ(ArgShader(layer, "base colour"), decals[0]->OuterDecal().GetShPtr());
    EXPECT_EQ(ArgShader(layer, "decal colour"), decals[0]->InnerDecal().GetShPtr());
    EXPECT_EQ(ArgShader(layer, "selector"), decals[0]->CropShader().GetShPtr());
    EXPECT_EQ(ArgShader(layer, "decal transparency"), decals[0]->MaskShader().GetShPtr());
    EXPECT_EQ(ArgShader(layer, "base transparency"), material.GetTransShPtr());
    EXPECT_EQ(ArgShader(layer, "decal displacement"), props[0]->GetMaterial()->GetDisplShPtr());
    kelShaderRefl base;
    ASSERT_TRUE(layer.GetArgShader("base reflectance", base));
    EXPECT_EQ(base.GetTypeName(), "mirror");
    EXPECT_NE(base.GetShPtr(), reflectance) << "the layer holds a copy of the material's reflectance";
    kelShaderRefl inside;
    // The second of the two layers sits inside the first: the outer layer's decal reflectance is a
    // layer itself, and its own decal reflectance is the one from the linked render properties.
    ASSERT_TRUE(layer.GetArgShader("decal reflectance", inside));
    EXPECT_EQ(ArgShader(inside, "decal reflectance"), props[0]->GetMaterial()->GetReflShPtr());

    ASSERT_EQ(material.ApplyDecal(decals[1].get()), 1);
    EXPECT_EQ(material.DecalLayerCount(), 4);
    kelShaderRefl second;
    second.SetShPtr(bound(kReflectance), true);
    // The second decal stacks on the first, with the first layer itself as its base, where the
    // first decal took a copy of the material's reflectance. The colours chain the same way, and
    // the count rises by two to 4.
    EXPECT_EQ(ArgShader(second, "base reflectance"), first);
    EXPECT_EQ(ArgShader(decals[1]->OuterDecal(), "base colour"), decals[0]->OuterDecal().GetShPtr());

    // The decals may go first: the kit keeps what the material still shows.
    for (auto& decal : decals)
        link_RemoveAll(decal.get(), 0, 0);
    // Deleted while the material still shows them, and only after their links are removed. Taking
    // the decals off afterwards must still find the original colour and reflectance, the same
    // handles noted at the start.
    decals.clear();
    props.clear();
    EXPECT_EQ(material.ApplyDecal(nullptr), 1);
    EXPECT_EQ(material.DecalLayerCount(), 0);
    EXPECT_EQ(bound(kColour), colour);
    EXPECT_EQ(bound(kReflectance), reflectance);
}

}  // namespace
}  // namespace torvex::test

// The picture's image: the format table of file names, the 2048-pixel limit
// of pictures read from files, pixels that keep their alpha, def points of
// the pixel rectangle, and the rectangle kept when a corner moves.
#include <gtest/gtest.h>

#include <string>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/undo/undolist.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

ImgPixels Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    ImgPixels p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = r;
        p.rgba[i + 1] = g;
        p.rgba[i + 2] = b;
        p.rgba[i + 3] = a;
    }
    return p;
}

TEST(PictureFormats, ExtensionsMapToTheLibrarysFormats) {
    struct Case {
        const char* name;
        int format;
    } cases[] = {
        {"a.bmp", IMG_BMP},
        {"a.ICO", IMG_ICO},
        {"x.JPEG", IMG_JPEG},
        {"x.jpe", IMG_JPEG},
        {"x.jif", IMG_JPEG},
        {"x.jpg", IMG_JPEG},
        {"a.jng", IMG_JNG},
        {"a.koa", IMG_KOALA},
        {"a.iff", IMG_LBM},
        {"a.lbm", IMG_LBM},
        {"a.mng", IMG_MNG},
        {"a.pbm", IMG_PBM},
        {"a.pcd", IMG_PCD},
        {"a.pcx", IMG_PCX},
        {"a.pgm", IMG_PGM},
        {"a.png", IMG_PNG},
        {"a.ppm", IMG_PPM},
        {"a.ras", IMG_RAS},
        {"a.tga", IMG_TARGA},
        {"a.targa", IMG_TARGA},
        {"A.TIF", IMG_TIFF},
        {"a.tiff", IMG_TIFF},
        {"a.wbmp", IMG_WBMP},
        {"a.psd", IMG_PSD},
        {"a.cut", IMG_CUT},
        {"a.xbm", IMG_XBM},
        {"a.xpm", IMG_XPM},
        {"a.dds", IMG_DDS},
        {"a.gif", IMG_GIF},
        {"a.hdr", IMG_HDR},
        {"a.g3", IMG_FAXG3},
        {"a.sgi", IMG_SGI},
        {"a.lwi", IMG_UNKNOWN},
        {"noextension", IMG_UNKNOWN},
        {"dir.png/file", IMG_UNKNOWN},
        {"trailing.", IMG_UNKNOWN},
        {"two.png.txt", IMG_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pict_FormatFromName(c.name), c.format) << c.name;
}

TEST(PictureFormats, NextPowerOfTwo) {
    const int cases[][2] = {{1, 1},     {2, 2},       {3, 4},  {200, 256}, {300, 512},
                            {512, 512}, {2049, 4096}, {0, -1}, {-5, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(pict_NextPow2(c[0]), c[1]) << c[0];
}

// Files larger than 2048 pixels a side are scaled so that the longer side is
// 2048; the picture's def points are the pixel rectangle.
TEST(PictureFiles, LargeImagesAreScaledTo2048) {
    TempDir dir;
    struct Case {
        int w, h, ew, eh;
    } cases[] = {
        {4000, 1000, 2048, 512}, {3000, 3000, 2048, 2048}, {1000, 3000, 682, 2048}, {300, 200, 300, 200}};
    for (const Case& c : cases) {
        const std::string path = dir.file("big" + std::to_string(c.w) + ".png");
        ASSERT_TRUE(img_Write(path, IMG_PNG, Solid(c.w, c.h, 10, 20, 30), nullptr));
        PictClass picture(path);
        ASSERT_FALSE(picture.ImageMissing()) << c.w;
        EXPECT_EQ(picture.Width(), c.ew) << c.w;
        EXPECT_EQ(picture.Height(), c.eh) << c.w;
        EXPECT_EQ(picture.PixelBuffer().size(), static_cast<std::size_t>(c.ew) * c.eh * 4);
        EXPECT_EQ(picture.BitsPerPixel(), 32);
        ASSERT_EQ(picture.NumDefPts(), 4);
        EXPECT_EQ(picture.RefPts(1), Pt3D(c.ew, c.eh, 0));
        EXPECT_EQ(picture.RefPts(2), Pt3D(0, c.eh, 0));
        EXPECT_EQ(picture.ImageFile().name, "big" + std::to_string(c.w) + ".png");
    }
}

TEST(PictureFiles, UnreadableFilesMarkThePictureMissing) {
    TempDir dir;
    WriteFileBytes(dir.file("broken.png"), "not a picture");
    for (const std::string& path : {dir.file("broken.png"), dir.file("absent.png"), dir.file("x.lwi")}) {
        PictClass picture(path);
        EXPECT_TRUE(picture.ImageMissing()) << path;
        EXPECT_TRUE(picture.PixelBuffer().empty());
    }
}

// The in-memory read gives the file's picture, fitted to 2048, and refuses
// whatever is no whole image: nothing, junk, a cut-off file.
TEST(PictureFiles, ImageBytesInMemoryAreReadOrRefused) {
    TempDir dir;
    const std::string path = dir.file("wide.png");
    ASSERT_TRUE(img_Write(path, IMG_PNG, Solid(4096, 1024, 10, 20, 30), nullptr));
    const std::string png = ReadFileBytes(path);
    const auto bytes = [](const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); };
    const std::unique_ptr<PictClass> picture = pict_ReadImageBuffer(bytes(png), png.size());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 2048);
    EXPECT_EQ(picture->Height(), 512);
    EXPECT_EQ(picture->PixelBuffer().size(), std::size_t{2048} * 512 * 4);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"junk", "not a picture at all"},
        {"the first half", png.substr(0, png.size() / 2)},
        {"the header only", png.substr(0, 33)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pict_ReadImageBuffer(bytes(c.bytes), c.bytes.size()), nullptr) << c.what;
    EXPECT_EQ(pict_ReadImageBuffer(nullptr, 10), nullptr);
}

// Saving writes the pixels by the name's format; a name without an image
// format is refused and writes nothing.
TEST(PictureFiles, SaveAndConvert) {
    TempDir dir;
    PictClass picture(200, 100, 50);
    ASSERT_EQ(picture.SaveImage(dir.file("c.png")), 1);
    PictClass back(dir.file("c.png"));
    EXPECT_EQ(back.PixelBuffer(), picture.PixelBuffer());
    std::string message;
    EXPECT_EQ(picture.SaveImage(dir.file("c.lwi"), &message), 0);
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("c.lwi")));
    ASSERT_EQ(pict_ConvertImageFile(dir.file("c.png"), dir.file("c.tif")), 1);
    EXPECT_EQ(PictClass(dir.file("c.tif")).PixelBuffer(), picture.PixelBuffer());
    EXPECT_EQ(pict_ConvertImageFile(dir.file("c.png"), dir.file("c.unknown")), 0);
}

// A render image's key colour is transparent in the picture's alpha; the
// render image made from a picture is upright (its row 0 is the top).
TEST(PictureRenderImages, KeyColourIsTransparent) {
    RenImage image(3, 2);
    image.SetPixel(0, 0, PICT_KEY_RED, PICT_KEY_GREEN, PICT_KEY_BLUE);
    image.SetPixel(2, 1, 9, 8, 7);
    PictClass picture(image);
    ASSERT_EQ(picture.Width(), 3);
    const std::vector<uint8_t>& px = picture.PixelBuffer();
    // Pixel buffer rows run from the bottom: the render image's row 1 first.
    EXPECT_EQ(px[2 * 4], 9);
    EXPECT_EQ(px[2 * 4 + 3], 255);
    EXPECT_EQ(px[(3 + 0) * 4 + 3], 0);
    EXPECT_EQ(picture.IsSubType(), PICT_SOURCE_RENDER);
    const RenImage& made = picture.MakeRenderImage();
    uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(made.GetPixel(2, 1, &r, &g, &b));
    EXPECT_EQ(r, 9);
    EXPECT_TRUE(PictClass(RenImage()).ImageMissing());
}

TEST(PictureBitmaps, PixelsGoThroughTheBitmapUnchanged) {
    PictClass source(1, 2, 3);
    PictClass copy(source.GetBitmap(), nullptr, PICT_SHOW_ICON);
    EXPECT_FALSE(copy.ImageMissing());
    EXPECT_EQ(copy.Width(), 256);
    EXPECT_EQ(copy.PixelBuffer(), source.PixelBuffer());
    EXPECT_EQ(copy.GetDisplayKind(), PICT_SHOW_ICON);
    EXPECT_TRUE(PictClass(Win2dImage(), nullptr, PICT_SHOW_IMAGE).ImageMissing());
}

// Moving a corner of a world-scaled picture keeps the rectangle: the
// neighbours follow along their own edges.
TEST(PictureCorners, MovingTheTopLeftCornerKeepsTheRectangle) {
    PictClass picture(1, 1, 1);
    // Top-left (0, 10), bottom-right (20, 0), bottom-left (0, 0), top-right (20, 10).
    const Pt3D corners[4] = {Pt3D(0, 10, 0), Pt3D(20, 0, 0), Pt3D(0, 0, 0), Pt3D(20, 10, 0)};
    picture.AssignPts(corners, 4);
    picture.SetPointMarks(1, std::array<int32_t, 1>{0}.data(), 1);
    Matrix3D move;
    move.SetIdentity();
    move.m[3][0] = 1;
    move.m[3][1] = 1;
    picture.Transform(1, move);
    EXPECT_EQ(picture.RefPts(0), Pt3D(1, 11, 0));
    EXPECT_EQ(picture.RefPts(1), Pt3D(20, 0, 0));
    EXPECT_EQ(picture.RefPts(2), Pt3D(1, 0, 0));
    EXPECT_EQ(picture.RefPts(3), Pt3D(20, 11, 0));

    // A whole transform moves every corner.
    picture.Transform(2, move);
    EXPECT_EQ(picture.RefPts(1), Pt3D(21, 1, 0));
}

// Undo's block of a picture keeps its size and its two display bytes and
// gives them back with its corners; an action outside 1..15 is reported.
TEST(PictureUndo, TheDisplayBytesAndCornersComeBack) {
    EntListClass model(EntListOwnership::Owning);
    EntListClass* previous = ModelList;
    ModelList = &model;
    UndoList history;
    undo_SetCurrent(&history);
    auto* picture = new PictClass(1, 2, 3);
    ASSERT_TRUE(model.Append(picture));
    const Pt3D before = picture->RefPts(1);

    ASSERT_EQ(history.InitList("picture", 1), 1);
    EXPECT_NE(picture->Undo(UNDO_MISC_DATA, 0), 0);
    picture->SetWorldScaled(0);
    picture->SetPictureDisplayKind(PICT_SHOW_ICON);
    picture->SetPts(1, 9, 9, 9);
    ASSERT_EQ(history.CloseList(), 1);
    history.PerformUndo(0);
    EXPECT_EQ(picture->WorldScaled(), 1);
    EXPECT_EQ(picture->GetDisplayKind(), PICT_SHOW_IMAGE);
    EXPECT_EQ(picture->RefPts(1), before);
    history.PerformRedo();
    EXPECT_EQ(picture->WorldScaled(), 0);
    EXPECT_EQ(picture->GetDisplayKind(), PICT_SHOW_ICON);

    ErrorCapture errors;
    ASSERT_EQ(history.InitList("bad", 1), 1);
    EXPECT_EQ(picture->Undo(40, 0), 0);
    EXPECT_EQ(history.CloseList(), 0);
    ASSERT_EQ(errors.ErrorLines().size(), 1u);
    EXPECT_NE(errors.ErrorLines()[0].find("UNDO_MIN_ACTION_TYPE"), std::string::npos);

    undo_SetCurrent(nullptr);
    history.Clear();
    ModelList = previous;
}

TEST(PictureCopies, CloneAndAssignCopyTheImage) {
    PictClass source(5, 6, 7);
    Matrix3D move;
    move.SetIdentity();
    move.m[3][2] = 3;
    std::unique_ptr<EntData> copy(source.Clone(move));
    ASSERT_NE(copy, nullptr);
    PictClass* picture = pict_Of(copy.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->PixelBuffer(), source.PixelBuffer());
    EXPECT_EQ(picture->RefPts(0), Pt3D(0, 0, 3));
    EXPECT_NE(picture->GetId(), source.GetId());
    PictClass other;
    EXPECT_EQ(other.Assign(&source), 1);
    EXPECT_EQ(other.Width(), 256);
    EXPECT_EQ(other.Assign(&other), 0);
    EXPECT_EQ(PictClass().Clone(move), nullptr);
}

}  // namespace
}  // namespace torvex::test

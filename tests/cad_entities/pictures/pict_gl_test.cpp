// The picture's texture under OpenGL: a 300 x 200 picture is padded into a
// 512 x 256 texture whose used fractions are u 0.5859375 and v 0.78125, it is
// uploaded once however often it is drawn, its quad shows the image upright
// on its def points, and the key colour (251, 252, 253) is transparent there
// while the stored pixels keep their alpha.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "modeling/cad_entities/pictures/pict.h"
#include "tests/display/fixed_view.h"
#include "tests/display/gl_fixture.h"

#include <memory>

namespace torvex::test {
namespace {

class PictureGL : public GLFixture {
  protected:
    PictureGL() : GLFixture(60, 40) {}
};

// Top half red, bottom half green, except a key-coloured block at the bottom
// left; rows of the buffer run from the bottom.
ImgPixels Quarters() {
    ImgPixels p;
    p.width = 300;
    p.height = 200;
    p.rgba.resize(300 * 200 * 4);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            uint8_t* q = &p.rgba[(static_cast<std::size_t>(y) * 300 + x) * 4];
            const bool top = y >= 100;
            const bool key = !top && x < 100;
            q[0] = key ? PICT_KEY_RED : top ? 255 : 0;
            q[1] = key ? PICT_KEY_GREEN : top ? 0 : 255;
            q[2] = key ? PICT_KEY_BLUE : 0;
            q[3] = 255;
        }
    return p;
}

TEST_F(PictureGL, TexturePaddedToPowersOfTwoAndDrawnUpright) {
    PictClass picture;
    ASSERT_TRUE(picture.SetPixels(Quarters()));
    // Def points over the view's whole rectangle (30 x 20 model units).
    const Pt3D corners[4] = {Pt3D(0, 20, 0), Pt3D(30, 0, 0), Pt3D(0, 0, 0), Pt3D(30, 20, 0)};
    picture.AssignPts(corners, 4);
    const std::vector<uint8_t> stored = picture.PixelBuffer();
    FixedView view = FixedView::Plan(0, 0, 30, 20, 60, 40);
    const uint64_t before = pict_TextureUploads();
    double u = 0, v = 0;
    QImage frame;
    for (int pass = 0; pass < 3; ++pass)
        frame = Frame(view, 1, [&] {
            ASSERT_TRUE(picture.BindTexture(&u, &v));
            picture.Draw(1);
        });
    ASSERT_FALSE(frame.isNull());
    EXPECT_DOUBLE_EQ(u, 0.5859375);
    EXPECT_DOUBLE_EQ(v, 0.78125);
    EXPECT_EQ(pict_TextureUploads() - before, 1u);
    ASSERT_NE(picture.TextureName(), 0u);
    GLint w = 0, h = 0;
    glBindTexture(GL_TEXTURE_2D, picture.TextureName());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 256);

    // Screen row 0 is the top of the view: red above, green below, the key
    // block shows the black background.
    EXPECT_EQ(Rgb(frame, 45, 8), 0xff0000u);
    EXPECT_EQ(Rgb(frame, 45, 32), 0x00ff00u);
    EXPECT_EQ(Rgb(frame, 8, 32), 0x000000u);
    EXPECT_EQ(Rgb(frame, 8, 8), 0xff0000u);
    EXPECT_EQ(picture.PixelBuffer(), stored);
    picture.DeleteTexture();
    EXPECT_EQ(picture.TextureName(), 0u);
}

// Drawing windows do not share their contexts: a picture drawn in a second
// window uploads a texture of that window's own, once, and shows its image
// there as in the first.
TEST_F(PictureGL, EachWindowsContextGetsItsOwnTexture) {
    PictClass picture;
    ASSERT_TRUE(picture.SetPixels(Quarters()));
    const Pt3D corners[4] = {Pt3D(0, 20, 0), Pt3D(30, 0, 0), Pt3D(0, 0, 0), Pt3D(30, 20, 0)};
    picture.AssignPts(corners, 4);
    FixedView view = FixedView::Plan(0, 0, 30, 20, 60, 40);
    const uint64_t before = pict_TextureUploads();
    Frame(view, 1, [&] { picture.Draw(1); });
    const uint32_t first = picture.TextureName();

    auto second = std::make_unique<QWidget>();
    second->resize(60, 40);
    ASSERT_TRUE(SYS_3DLibInit(second.get()));
    QImage frame;
    for (int pass = 0; pass < 2; ++pass) {
        DrawViewScope current(&view);
        ASSERT_NE(gl_Frame(1, &view, 1), 0);
        globals->InGLFrame = 1;
        picture.Draw(1);
        gl_Frame(2, &view, 1);
        globals->InGLFrame = 0;
        frame = gl_SurfaceOf(second.get())->Frame();
    }
    EXPECT_EQ(pict_TextureUploads() - before, 2u);
    EXPECT_NE(picture.TextureName(), 0u);
    EXPECT_EQ(Rgb(frame, 45, 8), 0xff0000u);
    EXPECT_EQ(Rgb(frame, 45, 32), 0x00ff00u);
    picture.DeleteTexture();
    gl_DeleteContext(second.get());
    second.reset();

    gl_SetCurrentWindow(window_.get());
    const QImage back = Frame(view, 1, [&] { picture.Draw(1); });
    EXPECT_EQ(Rgb(back, 45, 8), 0xff0000u);
    // The first window's texture was made stale by the delete: drawn again,
    // the picture uploads once more there.
    EXPECT_EQ(pict_TextureUploads() - before, 3u);
    EXPECT_NE(first, 0u);
}

TEST_F(PictureGL, NoPixelsNoTexture) {
    PictClass empty;
    double u = -1, v = -1;
    FixedView view = FixedView::Plan(0, 0, 30, 20, 60, 40);
    Frame(view, 1, [&] { EXPECT_FALSE(empty.BindTexture(&u, &v)); });
    EXPECT_EQ(empty.TextureName(), 0u);
}

}  // namespace
}  // namespace torvex::test

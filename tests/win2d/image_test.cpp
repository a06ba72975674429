// The layer's picture handle: null images, copies that share pixels until one
// of them changes, moves, and contexts that draw into a handle's pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <utility>

#include "modeling/appstate/pen.h"
#include "modeling/win2d/win2d_image.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"

namespace torvex::test {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;

QImage Filled(int w, int h, uint32_t pixel) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(pixel);
    return image;
}

TEST(Win2dImage, NullImagesHaveNoPixelsAndNoSize) {
    const Win2dImage none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.Width(), 0);
    EXPECT_EQ(none.Height(), 0);
    EXPECT_TRUE(win2d_QImage(none).isNull());
    EXPECT_TRUE(win2d_MakeImage(QImage()).IsNull());
    const Win2dImage made = win2d_MakeImage(Filled(5, 3, kWhite));
    EXPECT_FALSE(made.IsNull());
    EXPECT_EQ(made.Width(), 5);
    EXPECT_EQ(made.Height(), 3);
}

// A copy is a picture of its own: changing either leaves the other as it was.
TEST(Win2dImage, CopiesAreIndependent) {
    Win2dImage first = win2d_MakeImage(Filled(4, 4, kWhite));
    Win2dImage second = first;
    win2d_QImage(second).setPixel(1, 1, kRed);
    EXPECT_EQ(win2d_QImage(first).pixel(1, 1), kWhite);
    EXPECT_EQ(win2d_QImage(second).pixel(1, 1), kRed);
    Win2dImage third;
    third = second;
    win2d_QImage(second).fill(kWhite);
    EXPECT_EQ(win2d_QImage(third).pixel(1, 1), kRed);
    third = third;  // self-assignment keeps the picture
    EXPECT_EQ(win2d_QImage(third).pixel(1, 1), kRed);
    third = Win2dImage();
    EXPECT_TRUE(third.IsNull());
}

TEST(Win2dImage, MovedFromImagesAreNull) {
    Win2dImage source = win2d_MakeImage(Filled(2, 2, kRed));
    Win2dImage moved = std::move(source);
    EXPECT_EQ(moved.Width(), 2);
    EXPECT_TRUE(source.IsNull());  // NOLINT(bugprone-use-after-move): the state is specified
    Win2dImage assigned;
    assigned = std::move(moved);
    EXPECT_EQ(win2d_QImage(assigned).pixel(0, 0), kRed);
    EXPECT_TRUE(moved.IsNull());  // NOLINT(bugprone-use-after-move)
}

// A context made on a handle draws into the handle's pixels, found anew for
// every operation, so a picture replaced after the context was made is the one drawn.
TEST(Win2dImage, ContextsDrawIntoTheHandlesPixels) {
    win2d_ResetState();
    Win2dImage picture = win2d_MakeImage(Filled(8, 8, kWhite));
    const Win2dImage before = picture;
    Win2dDC dc(&picture);
    {
        win2d_PortGuard guard(&dc);
        win2d_SetColor(Color8(255, 0, 0));
        win2d_FillRect(2, 0, 0, 4, 4, 0);
    }
    EXPECT_EQ(win2d_QImage(picture).pixel(3, 3), kRed);
    EXPECT_EQ(win2d_QImage(picture).pixel(5, 5), kWhite);
    EXPECT_EQ(win2d_QImage(before).pixel(3, 3), kWhite);  // a copy taken before is untouched

    picture = win2d_MakeImage(Filled(16, 16, kWhite));
    {
        win2d_PortGuard guard(&dc);
        win2d_FillRect(2, 10, 10, 12, 12, 0);
    }
    EXPECT_EQ(dc.Width(), 16);
    EXPECT_EQ(win2d_QImage(picture).pixel(11, 11), kRed);

    Win2dImage empty;
    Win2dDC nothing(&empty);
    EXPECT_FALSE(nothing.CanDraw());
    Win2dDC none(static_cast<Win2dImage*>(nullptr));
    EXPECT_FALSE(none.CanDraw());
    EXPECT_EQ(none.Width(), 0);
    win2d_ResetState();
}

}  // namespace
}  // namespace torvex::test

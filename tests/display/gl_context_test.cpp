// Drawing windows' contexts made when they are first needed (under xvfb-run
// with Mesa): a prepared window has a surface and no context until its first
// frame, which makes one and draws; a context made ahead on a thread of its
// own is the one that frame takes, once; masks nobody drew into cost nothing.
#include <GL/gl.h>

#include <QOpenGLContext>
#include <QThread>

#include "modeling/display/gl/gl_internal.h"
#include "tests/display/fixed_view.h"
#include "tests/display/gl_fixture.h"

namespace torvex::test {
namespace {

class GLContextTest : public GLFixture {};

struct BackingPresenter : GLPresenter {
    QImage* image;
    explicit BackingPresenter(QImage* target) : image(target) {}
    QImage* Target() override { return image; }
    void Changed(const QRect&) override {}
};

// One frame of the window's own size with a blue background; whether it was drawn.
bool BlueFrame(QWidget& window, FakeGLServices& services) {
    FixedView view = FixedView::Plan(0, 0, window.width(), window.height(), window.width(), window.height());
    services.prefs.background = Color8(0, 0, 200);
    gl_SetCurrentWindow(&window);
    DrawViewScope current(&view);
    if (gl_Frame(1, &view, 1) == 0)
        return false;
    gl_Frame(2, &view, 1);
    return true;
}

TEST_F(GLContextTest, APreparedWindowMakesItsContextWithItsFirstFrame) {
    QWidget host;
    host.resize(40, 30);
    QImage backing(40, 30, QImage::Format_ARGB32);
    backing.fill(Qt::green);
    ASSERT_TRUE(gl_PrepareWindow(&host, std::make_unique<BackingPresenter>(&backing)));
    GLSurface* surface = gl_SurfaceOf(&host);
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->HasContext()) << "preparing a window makes no context";
    EXPECT_EQ(backing.pixel(0, 0), QColor(Qt::green).rgba());

    ASSERT_TRUE(BlueFrame(host, services_));
    EXPECT_TRUE(surface->HasContext());
    EXPECT_EQ(backing.pixel(0, 0), 0xff0000c8u);
    EXPECT_EQ(backing.pixel(39, 29), 0xff0000c8u);
    // A second preparation keeps the surface and its context.
    ASSERT_TRUE(gl_PrepareWindow(&host));
    EXPECT_EQ(gl_SurfaceOf(&host), surface);
    EXPECT_TRUE(surface->HasContext());
    gl_DeleteContext(&host);
    EXPECT_EQ(gl_SurfaceOf(&host), nullptr);
}

TEST_F(GLContextTest, AContextMadeAheadLivesInTheApplicationsThreadAndIsTakenOnce) {
    ASSERT_TRUE(gl_StartContextAhead());
    std::unique_ptr<QOpenGLContext> ahead = gl_detail::TakeContextAhead();
    ASSERT_NE(ahead, nullptr) << "Mesa under Xvfb makes contexts on any thread";
    EXPECT_TRUE(ahead->isValid());
    EXPECT_EQ(ahead->thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(ahead->format().profile(), QSurfaceFormat::CompatibilityProfile);
    EXPECT_GE(ahead->format().depthBufferSize(), 24);
    EXPECT_EQ(gl_detail::TakeContextAhead(), nullptr) << "the context is taken once";
    // Letting go of nothing is harmless.
    gl_DropContextAhead();
}

TEST_F(GLContextTest, TheFirstFrameTakesTheContextMadeAhead) {
    ASSERT_TRUE(gl_StartContextAhead());
    QWidget host;
    host.resize(24, 16);
    QImage backing(24, 16, QImage::Format_ARGB32);
    backing.fill(Qt::green);
    ASSERT_TRUE(gl_PrepareWindow(&host, std::make_unique<BackingPresenter>(&backing)));
    ASSERT_TRUE(BlueFrame(host, services_));
    EXPECT_TRUE(gl_SurfaceOf(&host)->HasContext());
    EXPECT_EQ(backing.pixel(23, 15), 0xff0000c8u);
    EXPECT_EQ(gl_detail::TakeContextAhead(), nullptr) << "the window took the context made ahead";
    gl_DeleteContext(&host);
}

TEST_F(GLContextTest, AContextMadeAheadThatNobodyTakesIsLetGo) {
    ASSERT_TRUE(gl_StartContextAhead());
    gl_DropContextAhead();
    EXPECT_EQ(gl_detail::TakeContextAhead(), nullptr);
    // The fixture's own window still draws with its own context.
    ASSERT_TRUE(BlueFrame(*window_, services_));
    EXPECT_EQ(Rgb(gl_SurfaceOf(window_.get())->Frame(), 5, 5), 0x0000c8u);
}

TEST_F(GLContextTest, MasksAreMadeWhenAskedForAndDroppedWithAResize) {
    GLSurface* surface = gl_SurfaceOf(window_.get());
    ASSERT_TRUE(BlueFrame(*window_, services_));
    // Nothing drew feedback or marks: the window shows the frame as it is.
    EXPECT_EQ(surface->Composite(), surface->Frame());
    QImage& overlay = surface->Overlay();
    EXPECT_EQ(overlay.size(), window_->size());
    EXPECT_EQ(overlay.pixel(3, 3), 0xff000000u) << "a new overlay is black";
    overlay.setPixel(3, 3, 0xffffffffu);
    EXPECT_EQ(Rgb(surface->Composite(), 3, 3), 0xffff37u) << "the overlay inverts the frame";
    EXPECT_EQ(surface->Marks().size(), window_->size());

    window_->resize(50, 20);
    EXPECT_EQ(surface->Overlay().size(), QSize(50, 20));
    EXPECT_EQ(surface->Overlay().pixel(3, 3), 0xff000000u) << "a resize leaves no old feedback";
    EXPECT_EQ(surface->Marks().size(), QSize(50, 20));
    surface->ClearMarks();
    EXPECT_EQ(surface->Marks().pixel(0, 0), 0xff000000u);
}

TEST_F(GLContextTest, AFrameGoesStraightIntoAPresenterImageOfItsSize) {
    // A window image of the frame's size takes the frame itself, with the marks
    // made while it drew, and the surface keeps no copy; an image of another size
    // is given the part that fits from the frame the surface keeps.
    for (const QSize& imageSize : {QSize(24, 16), QSize(30, 20)}) {
        SCOPED_TRACE(imageSize.width());
        QWidget host;
        host.resize(24, 16);
        QImage backing(imageSize, QImage::Format_ARGB32);
        backing.fill(Qt::green);
        ASSERT_TRUE(gl_PrepareWindow(&host, std::make_unique<BackingPresenter>(&backing)));
        GLSurface* surface = gl_SurfaceOf(&host);
        ASSERT_TRUE(BlueFrame(host, services_));
        // A mark made while the next frame draws shows over it.
        FixedView view = FixedView::Plan(0, 0, 24, 16, 24, 16);
        gl_SetCurrentWindow(&host);
        DrawViewScope current(&view);
        ASSERT_EQ(gl_Frame(1, &view, 1), 1);
        surface->Marks().setPixel(2, 3, 0xffffffffu);
        gl_Frame(2, &view, 1);
        const bool same = imageSize == host.size();
        EXPECT_EQ(surface->Frame().isNull(), same);
        EXPECT_EQ(backing.pixel(2, 3), 0xffffff37u) << "the mark inverts the frame";
        EXPECT_EQ(backing.pixel(0, 0), 0xff0000c8u);
        EXPECT_EQ(backing.pixel(23, 15), 0xff0000c8u);
        if (!same)
            EXPECT_EQ(backing.pixel(29, 19), QColor(Qt::green).rgba()) << "outside the frame";
        gl_DeleteContext(&host);
    }
}

TEST_F(GLContextTest, FramesReadBackTopRowFirst) {
    // A frame whose top half is red and bottom half blue, drawn as two
    // triangles pairs in window coordinates: the read back keeps that order,
    // rows of odd and even counts alike.
    for (int height : {16, 17}) {
        window_->resize(8, height);
        FixedView view = FixedView::Plan(0, 0, 8, height, 8, height);
        const QImage frame = Frame(view, 1, [&] {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glBegin(GL_QUADS);
            glColor3ub(255, 0, 0);
            glVertex2f(-1, 0);
            glVertex2f(1, 0);
            glVertex2f(1, 1);
            glVertex2f(-1, 1);
            glColor3ub(0, 0, 255);
            glVertex2f(-1, -1);
            glVertex2f(1, -1);
            glVertex2f(1, 0);
            glVertex2f(-1, 0);
            glEnd();
        });
        ASSERT_EQ(frame.height(), height);
        EXPECT_EQ(frame.pixel(4, 0), 0xffff0000u) << height;
        EXPECT_EQ(frame.pixel(4, height - 1), 0xff0000ffu) << height;
    }
}

}  // namespace
}  // namespace torvex::test

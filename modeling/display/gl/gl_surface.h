// GLSurface: the OpenGL surface of one drawing window.
//
// The surface is a child widget that covers the drawing window's client area
// and follows its size. It owns the window's OpenGL context (compatibility
// profile, RGBA8, depth 24, stencil 8, double-buffered) on an offscreen
// surface, and renders each frame into a frame buffer of the client's size.
// The frame end reads the picture back; the widget shows it with the window's
// overlay image composited over it.
//
// The overlay holds the feedback drawn in invert mode (rubber bands, XOR
// marks): it starts black, inverting draws flip its bits, and the composite is
// the frame XOR the overlay. Drawing the same feedback twice restores the
// window bit for bit, without rendering the frame again. The surface is
// transparent for the mouse, so the drawing window gets every input event.
#pragma once

#include <cstdint>
#include <memory>

#include <QImage>
#include <QWidget>

class QOpenGLContext;
class QOffscreenSurface;
class QOpenGLFramebufferObject;

// Where a window that shows its own backing image wants its frames: each
// frame is copied into the target image, and the changed part reported. The
// window's 2D port then draws its feedback straight onto the shown frame.
class GLPresenter {
  public:
    virtual ~GLPresenter() = default;
    // The image the window shows (null while it has none).
    virtual QImage* Target() = 0;
    // That part of the target changed.
    virtual void Changed(const QRect& rect) = 0;
};

class GLSurface : public QWidget {
  public:
    // A child of the drawing window, covering its client area; with a
    // presenter (owned from then on) the child stays hidden and every frame
    // goes to the presenter's image instead.
    explicit GLSurface(QWidget* window, std::unique_ptr<GLPresenter> presenter = nullptr);
    ~GLSurface() override;

    // Creates the context and its offscreen surface; false with the reason in
    // *error when the platform has no OpenGL or refuses the format.
    bool Create(QString* error);
    bool HasContext() const { return context_ != nullptr; }
    // Whether a Create failed: the platform's answer does not change, so the
    // context is not asked for again at every frame.
    bool CreateFailed() const { return createFailed_; }
    QOpenGLContext* Context() const { return context_.get(); }
    // A number no other context of the process has had, given at Create (0
    // before), so that objects made in the context can be told apart from
    // those of a later one.
    uint64_t ContextSerial() const { return serial_; }
    // Makes the context current on the offscreen surface and binds the frame
    // buffer (made or resized to the window's client size).
    bool MakeCurrent();
    void DoneCurrent();
    // The client size the frames render at.
    QSize ClientSize() const;

    // Reads the rendered frame back into Frame() and shows it: a repaint of
    // the surface, or a copy into the presenter's image. A 32-bit presenter
    // image of the frame's size has the frame read straight into it, and no
    // frame image is kept. Once the size is settled a frame allocates nothing.
    void FinishFrame();
    // Whether the window's client (or one of its ancestors) is minimised.
    bool WindowMinimized() const;
    // The last frame read back (RGB32, client size); null for a surface whose
    // frames were read straight into its presenter's image.
    const QImage& Frame() const { return frame_; }
    // The feedback image composited over the frame (RGB32, client size, black
    // where there is none). Whoever draws into it calls update() after. Made
    // when first asked for: a surface nobody draws feedback on keeps none.
    QImage& Overlay();
    // The marks of the picture (RGB32, client size, black where there are
    // none), composited like the overlay; emptied by ClearMarks. Made when
    // first asked for, like the overlay.
    QImage& Marks();
    void ClearMarks();
    // Counts the times the marks were emptied or dropped (a whole frame, a
    // resize): a mark drawn before the count changed is no longer there.
    uint64_t MarksGeneration() const { return marksGeneration_; }
    // Counts the frames shown: each replaces what a presenter's image showed,
    // the feedback drawn onto it included.
    uint64_t FramesFinished() const { return framesFinished_; }
    // What the window shows: the frame XOR the marks XOR the overlay.
    QImage Composite() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FollowWindowSize();
    // Reads the frame straight into the presenter's image when that is a 32-bit
    // image of the frame's size, with the marks and the overlay; false otherwise.
    bool ReadIntoTarget(const QSize& size);
    bool EnsureFrameBuffer(const QSize& size);

    QWidget* window_;
    std::unique_ptr<GLPresenter> presenter_;
    std::unique_ptr<QOffscreenSurface> offscreen_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOpenGLFramebufferObject> frameBuffer_;
    QImage frame_;
    QImage overlay_;  // null until asked for, or after a resize
    QImage marks_;    // likewise
    uint64_t marksGeneration_ = 0;
    uint64_t framesFinished_ = 0;
    bool createFailed_ = false;
    uint64_t serial_ = 0;
};

// The surface of a drawing window; null when it has none.
GLSurface* gl_SurfaceOf(QWidget* window);

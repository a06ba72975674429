// The drawing window's OpenGL surface: context, frame buffer, read-back and
// the composite of the frame with the overlay.
#include "modeling/display/gl/gl_surface.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include <QEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QSurfaceFormat>

#include "modeling/display/gl/gl_internal.h"

namespace {

std::unordered_map<QWidget*, GLSurface*>& Registry() {
    static std::unordered_map<QWidget*, GLSurface*> surfaces;
    return surfaces;
}

QImage BlackImage(const QSize& size) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(0xff000000u);
    return image;
}

// A row of an XOR mask image, or null when the image has no such row or is
// not 32-bit.
const uint32_t* MaskRow(const QImage& image, int y) {
    if (y >= image.height() || image.format() != QImage::Format_RGB32)
        return nullptr;
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y));
}

void XorInto(QImage* out, const QImage& mask) {
    if (mask.format() != QImage::Format_RGB32)
        return;
    const int w = std::min(out->width(), mask.width());
    const int h = std::min(out->height(), mask.height());
    for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(mask.constScanLine(y));
        auto* to = reinterpret_cast<uint32_t*>(out->scanLine(y));
        for (int x = 0; x < w; ++x)
            to[x] ^= from[x] & 0x00ffffffu;
    }
}

}  // namespace

GLSurface* gl_SurfaceOf(QWidget* window) {
    auto it = Registry().find(window);
    return it == Registry().end() ? nullptr : it->second;
}

GLSurface::GLSurface(QWidget* window, std::unique_ptr<GLPresenter> presenter)
    : QWidget(window), window_(window), presenter_(std::move(presenter)) {
    // The drawing window keeps every input event; the surface only shows pictures.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    window_->installEventFilter(this);
    Registry()[window_] = this;
    FollowWindowSize();
    setVisible(!presenter_);
}

GLSurface::~GLSurface() {
    Registry().erase(window_);
    if (context_ && offscreen_ && context_->makeCurrent(offscreen_.get())) {
        frameBuffer_.reset();
        context_->doneCurrent();
    }
    frameBuffer_.reset();
    context_.reset();
    offscreen_.reset();
}

bool GLSurface::Create(QString* error) {
    // The context made ahead at start-up, when there is one; otherwise one now.
    std::unique_ptr<QOpenGLContext> context = gl_detail::TakeContextAhead();
    if (!context) {
        context = std::make_unique<QOpenGLContext>();
        context->setFormat(gl_detail::WindowFormat());
        if (!context->create()) {
            *error = QStringLiteral("The platform gives no OpenGL context.");
            createFailed_ = true;
            return false;
        }
    }
    if (context->isOpenGLES()) {
        *error = QStringLiteral("The platform gives OpenGL ES only; fixed-function OpenGL is needed.");
        createFailed_ = true;
        return false;
    }
    auto offscreen = std::make_unique<QOffscreenSurface>();
    offscreen->setFormat(context->format());
    offscreen->create();
    if (!offscreen->isValid() || !context->makeCurrent(offscreen.get())) {
        *error = QStringLiteral("The OpenGL context cannot be made current.");
        createFailed_ = true;
        return false;
    }
    context_ = std::move(context);
    static uint64_t contexts = 0;
    serial_ = ++contexts;
    offscreen_ = std::move(offscreen);
    if (!EnsureFrameBuffer(ClientSize())) {
        *error = QStringLiteral("The frame buffer of the window cannot be made.");
        context_->doneCurrent();
        context_.reset();
        offscreen_.reset();
        createFailed_ = true;
        return false;
    }
    return true;
}

QSize GLSurface::ClientSize() const {
    return window_->size().expandedTo(QSize(1, 1));
}

bool GLSurface::MakeCurrent() {
    if (!context_ || !context_->makeCurrent(offscreen_.get()))
        return false;
    return EnsureFrameBuffer(ClientSize());
}

void GLSurface::DoneCurrent() {
    if (context_)
        context_->doneCurrent();
}

bool GLSurface::EnsureFrameBuffer(const QSize& size) {
    if (!frameBuffer_ || frameBuffer_->size() != size) {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setInternalTextureFormat(GL_RGBA8);
        frameBuffer_.reset();
        frameBuffer_ = std::make_unique<QOpenGLFramebufferObject>(size, format);
        if (!frameBuffer_->isValid()) {
            frameBuffer_.reset();
            return false;
        }
    }
    return frameBuffer_->bind();
}

bool GLSurface::ReadIntoTarget(const QSize& size) {
    QImage* target = presenter_ ? presenter_->Target() : nullptr;
    if (target == nullptr || target->size() != size || target->bytesPerLine() != size.width() * 4 ||
        (target->format() != QImage::Format_RGB32 && target->format() != QImage::Format_ARGB32 &&
         target->format() != QImage::Format_ARGB32_Premultiplied))
        return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.width(), size.height(), GL_BGRA, GL_UNSIGNED_BYTE, target->bits());
    // Rows swapped in place (OpenGL's run bottom to top), each made opaque and
    // given the marks and the overlay of the row it ends up in.
    const int w = size.width();
    auto masks = [&](int y, uint32_t* row) {
        for (const QImage* mask : {&overlay_, &marks_}) {
            if (const uint32_t* bits = MaskRow(*mask, y)) {
                const int n = std::min(w, mask->width());
                for (int x = 0; x < n; ++x)
                    row[x] ^= bits[x] & 0x00ffffffu;
            }
        }
    };
    for (int top = 0, bottom = size.height() - 1; top <= bottom; ++top, --bottom) {
        auto* up = reinterpret_cast<uint32_t*>(target->scanLine(top));
        auto* down = reinterpret_cast<uint32_t*>(target->scanLine(bottom));
        for (int x = 0; x < w; ++x) {
            const uint32_t upper = up[x];
            up[x] = down[x] | 0xff000000u;
            down[x] = upper | 0xff000000u;
        }
        masks(top, up);
        if (bottom != top)
            masks(bottom, down);
    }
    frame_ = QImage();
    presenter_->Changed(QRect(QPoint(0, 0), size));
    return true;
}

void GLSurface::FinishFrame() {
    if (!frameBuffer_)
        return;
    ++framesFinished_;
    const QSize size = frameBuffer_->size();
    // A window showing its own image of the frame's size gets the frame read
    // straight into it: no frame image is kept beside it.
    if (ReadIntoTarget(size))
        return;
    if (frame_.size() != size || frame_.format() != QImage::Format_RGB32)
        frame_ = QImage(size, QImage::Format_RGB32);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.width(), size.height(), GL_BGRA, GL_UNSIGNED_BYTE, frame_.bits());
    // OpenGL rows run bottom to top; the picture's rows top to bottom: the rows
    // are swapped in place, so the frame needs no second image. The alpha the
    // blending left behind is not part of what the window shows.
    const int rowWords = size.width();
    for (int top = 0, bottom = size.height() - 1; top <= bottom; ++top, --bottom) {
        auto* up = reinterpret_cast<uint32_t*>(frame_.scanLine(top));
        auto* down = reinterpret_cast<uint32_t*>(frame_.scanLine(bottom));
        for (int x = 0; x < rowWords; ++x) {
            const uint32_t upper = up[x];
            up[x] = down[x] | 0xff000000u;
            down[x] = upper | 0xff000000u;
        }
    }
    if (!presenter_) {
        update();
        return;
    }
    QImage* target = presenter_->Target();
    if (target == nullptr || target->isNull())
        return;
    const QRect area = QRect(QPoint(0, 0), frame_.size()).intersected(target->rect());
    const QImage::Format format = target->format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
        format == QImage::Format_ARGB32_Premultiplied) {
        // The frame XOR the marks XOR the overlay, straight into the window's image.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* from = reinterpret_cast<const uint32_t*>(frame_.constScanLine(y));
            const uint32_t* mask = MaskRow(overlay_, y);
            const uint32_t* marks = MaskRow(marks_, y);
            const int maskWords = mask != nullptr ? std::min(area.right() + 1, overlay_.width()) : 0;
            const int markWords = marks != nullptr ? std::min(area.right() + 1, marks_.width()) : 0;
            auto* to = reinterpret_cast<uint32_t*>(target->scanLine(y));
            for (int x = area.left(); x <= area.right(); ++x) {
                uint32_t pixel = from[x];
                if (x < maskWords)
                    pixel ^= mask[x] & 0x00ffffffu;
                if (x < markWords)
                    pixel ^= marks[x] & 0x00ffffffu;
                to[x] = pixel;
            }
        }
    } else {
        const QImage shown = Composite();
        QPainter painter(target);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(area.topLeft(), shown, area);
        painter.end();
    }
    presenter_->Changed(area);
}

bool GLSurface::WindowMinimized() const {
    for (const QWidget* w = window_; w != nullptr; w = w->parentWidget())
        if (w->isMinimized())
            return true;
    return false;
}

QImage GLSurface::Composite() const {
    QImage out = frame_.isNull() ? BlackImage(ClientSize()) : frame_.copy();
    XorInto(&out, marks_);
    XorInto(&out, overlay_);
    return out;
}

QImage& GLSurface::Overlay() {
    if (overlay_.size() != ClientSize())
        overlay_ = BlackImage(ClientSize());
    return overlay_;
}

QImage& GLSurface::Marks() {
    if (marks_.size() != ClientSize()) {
        if (!marks_.isNull())
            ++marksGeneration_;
        marks_ = BlackImage(ClientSize());
    }
    return marks_;
}

void GLSurface::ClearMarks() {
    // Marks that were never drawn need no clearing; marks of another size are dropped.
    if (marks_.isNull())
        return;
    ++marksGeneration_;
    if (marks_.size() != ClientSize())
        marks_ = QImage();
    else
        marks_.fill(0xff000000u);
}

void GLSurface::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawImage(0, 0, Composite());
}

bool GLSurface::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize)
        FollowWindowSize();
    return QWidget::eventFilter(watched, event);
}

void GLSurface::FollowWindowSize() {
    setGeometry(window_->rect());
    // A mask of another size is dropped: no mask is the same as a black one,
    // and Overlay and Marks make one of the new size when asked.
    if (!overlay_.isNull() && overlay_.size() != ClientSize())
        overlay_ = QImage();
    if (!marks_.isNull() && marks_.size() != ClientSize()) {
        marks_ = QImage();
        ++marksGeneration_;
    }
}

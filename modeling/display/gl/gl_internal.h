// The OpenGL layer's own state (one instance for the process), shared by the
// files of the layer. Not for use outside modeling/display/gl.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/pt3d.h"

class QOpenGLContext;
class QSurfaceFormat;

namespace gl_detail {

using LockArraysFn = void (*)(int first, int count);
using UnlockArraysFn = void (*)();

struct ClipPlaneEntry {
    double equation[4] = {0, 0, 0, 0};
    int32_t marker = -1;  // -1 unused, 0 in use
};

struct LayerState {
    QPointer<QWidget> currentWindow;
    LockArraysFn lockArrays = nullptr;
    UnlockArraysFn unlockArrays = nullptr;
    int16_t fastSwap = 0;
    bool subRectOn = false;
    int16_t subLeft = 0, subTop = 0, subRight = 0, subBottom = 0;
    double bgLeft = 0, bgRight = 0, bgBottom = 0, bgTop = 0;
    Pt3D viewDirection{0, 0, 1};
    double nearDistance = 0, farDistance = 0;
    Color8 color;
    uint8_t alpha = 128;
    uint8_t transparencyAlpha = 128;
    uint8_t selectAlpha = 128;
    uint8_t clipPlaneAlpha = 128;
    int16_t lineWidth = 1;
    std::array<ClipPlaneEntry, 6> clipPlanes;
    int lightCount = 0;
    int maxLights = -1;
    uint8_t cullByCaller = 0;
    // Whether the layer left the vertex array enabled: consecutive array
    // draws of a frame keep it on instead of switching it per draw, which
    // costs the driver a validation each time. Off at each frame's start
    // and end.
    bool vertexArrayOn = false;
};

LayerState& State();

// Both lock entry points exist.
inline bool CanLockArrays() {
    const LayerState& s = State();
    return s.lockArrays != nullptr && s.unlockArrays != nullptr;
}

// Switches the vertex array on (it stays on for the next array draw) or off.
void VertexArrayOn();
void VertexArrayOff();

// The format of every drawing window's context: compatibility profile, RGBA8,
// depth 24, stencil 8, double-buffered.
QSurfaceFormat WindowFormat();
// The context gl_StartContextAhead made (waiting for it while it is being
// made), created and living in the application's thread; null when none was
// started, it could not be made, or it was taken already.
std::unique_ptr<QOpenGLContext> TakeContextAhead();

}  // namespace gl_detail

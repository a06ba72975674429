// The rendering kit's view as its render and its line passes share it: small
// vector helpers, the camera a view makes (rays through picture points and
// points projected back onto the picture), the pixel rectangle a render
// covers and the line pass over a traced picture. Not for callers of the kit.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/render/kit_state.h"

namespace kit {

namespace vec {

inline V3 Sub(const V3& a, const V3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline V3 Add(const V3& a, const V3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline V3 Mul(const V3& a, float s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}
inline float Dot(const V3& a, const V3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline V3 Cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline V3 Unit(const V3& a) {
    const float length = std::sqrt(Dot(a, a));
    return length > 0.0f ? Mul(a, 1.0f / length) : V3{0.0f, 0.0f, 1.0f};
}

}  // namespace vec

using namespace vec;

struct Camera {
    V3 eye{}, forward{}, right{}, up{};
    bool perspective = false;
    float halfWidth = 1.0f, halfHeight = 1.0f;  // orthographic: model units; perspective: tangents
    int width = 0, height = 0;
    float tnear = 0.0f, tfar = std::numeric_limits<float>::infinity();

    // The ray through the picture point (x, y), pixel units from the top left.
    void Ray(float x, float y, V3* origin, V3* direction) const {
        const float px = x / static_cast<float>(width) * 2.0f - 1.0f;
        const float py = 1.0f - y / static_cast<float>(height) * 2.0f;
        if (perspective) {
            *origin = eye;
            *direction = Unit(Add(forward, Add(Mul(right, px * halfWidth), Mul(up, py * halfHeight))));
        } else {
            *origin = Add(eye, Add(Mul(right, px * halfWidth), Mul(up, py * halfHeight)));
            *direction = forward;
        }
    }
    // Screen position (pixel units, centres at integers) and depth along the
    // view of a point; false behind the eye.
    bool Project(const V3& p, float* x, float* y, float* depth) const {
        const V3 w = Sub(p, eye);
        *depth = Dot(w, forward);
        float nx = Dot(w, right), ny = Dot(w, up);
        if (perspective) {
            if (*depth <= 1e-6f)
                return false;
            nx /= *depth;
            ny /= *depth;
        }
        *x = (nx / halfWidth + 1.0f) * 0.5f * static_cast<float>(width) - 0.5f;
        *y = (1.0f - ny / halfHeight) * 0.5f * static_cast<float>(height) - 0.5f;
        return true;
    }
};

inline Camera MakeCamera(const View& view) {
    Camera cam;
    cam.eye = view.eye;
    cam.forward = Unit(Sub(view.target, view.eye));
    cam.right = Unit(Cross(cam.forward, view.up));
    cam.up = Cross(cam.right, cam.forward);
    cam.width = view.width;
    cam.height = view.height;
    cam.perspective = view.projection == LI_PROJECTION_PERSPECTIVE;
    const float aspect = static_cast<float>(view.height) / static_cast<float>(view.width);
    cam.halfWidth = cam.perspective ? std::tan(view.value * 3.14159265358979f / 360.0f) : view.value * 0.5f;
    cam.halfHeight = cam.halfWidth * aspect;
    if (!view.autoClip) {
        cam.tnear = view.nearClip;
        cam.tfar = view.farClip;
    }
    return cam;
}

struct PixelRect {
    int left, top, right, bottom;  // inclusive
};

inline PixelRect RectOf(const View& view) {
    return view.left < 0 ? PixelRect{0, 0, view.width - 1, view.height - 1}
                         : PixelRect{view.left, view.top, view.right, view.bottom};
}

inline uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Draws the polyline over the picture in the colour at w pixels across,
// hidden where the traced surface is nearer.
void DrawPolyline(const Camera& cam, const Primitive& line, const PixelRect& rect, std::vector<uint8_t>* rgba,
                  const std::vector<float>& depth, const V3& lineColour, int w);

}  // namespace kit

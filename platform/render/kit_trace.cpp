// The rendering kit's render: the current primitive list becomes an Embree
// scene (triangles and quads as Embree's own geometries, spheres, cones and
// disks as exact user geometries), primary rays are traced tile by tile on
// worker threads and shaded from the lights, and polylines are drawn over the
// traced picture at their pixel width, hidden where a surface is nearer.
//
// The calling thread hands out batches of tiles and, between batches, fires
// the progress callback and polls the interrupt callback, so that callers
// only ever see their callbacks on their own thread. One ray a pixel and no
// random numbers: two renders of one scene give the same bytes.
#include <embree3/rtcore.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/render/kit_state.h"

namespace {

using kit::Primitive;
using kit::PrimKind;
using V3 = std::array<float, 3>;

V3 Sub(const V3& a, const V3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
V3 Add(const V3& a, const V3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
V3 Mul(const V3& a, float s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}
float Dot(const V3& a, const V3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
V3 Cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 Unit(const V3& a) {
    const float length = std::sqrt(Dot(a, a));
    return length > 0.0f ? Mul(a, 1.0f / length) : V3{0.0f, 0.0f, 1.0f};
}

// What a geometry of the scene stands for: its primitive and, for meshes,
// the mesh face of each Embree primitive.
struct Geo {
    const Primitive* primitive = nullptr;
    bool quads = false;
    std::vector<int32_t> faces;       // the mesh face of each Embree primitive
    std::vector<int32_t> firstIndex;  // where that face's indices start
};

// The nearest t in (tnear, tfar) where the ray meets the shape, and its normal.
bool HitShape(const Primitive& p, const V3& o, const V3& d, float tnear, float tfar, float* tOut, V3* nOut) {
    float best = tfar;
    bool hit = false;
    const auto take = [&](float t, const V3& n) {
        if (t > tnear && t < best) {
            best = t;
            *nOut = n;
            hit = true;
        }
    };
    if (p.kind == PrimKind::sphere) {
        const V3 w = Sub(o, p.a);
        const float a = Dot(d, d), b = 2.0f * Dot(w, d), c = Dot(w, w) - p.radiusA * p.radiusA;
        const float disc = b * b - 4.0f * a * c;
        if (disc < 0.0f)
            return false;
        const float root = std::sqrt(disc);
        for (float t : {(-b - root) / (2.0f * a), (-b + root) / (2.0f * a)})
            take(t, Unit(Add(w, Mul(d, t))));
    } else if (p.kind == PrimKind::cone) {
        const V3 axis = Sub(p.b, p.a);
        const float length = std::sqrt(Dot(axis, axis));
        const V3 ax = Mul(axis, 1.0f / length);
        const float k = (p.radiusB - p.radiusA) / length;
        const V3 w = Sub(o, p.a);
        const float hd = Dot(d, ax), hw = Dot(w, ax);
        const V3 dp = Sub(d, Mul(ax, hd)), wp = Sub(w, Mul(ax, hw));
        const float rw = p.radiusA + k * hw;
        const float a = Dot(dp, dp) - k * k * hd * hd;
        const float b = 2.0f * (Dot(wp, dp) - k * rw * hd);
        const float c = Dot(wp, wp) - rw * rw;
        if (std::fabs(a) < 1e-12f)
            return false;
        const float disc = b * b - 4.0f * a * c;
        if (disc < 0.0f)
            return false;
        const float root = std::sqrt(disc);
        for (float t : {(-b - root) / (2.0f * a), (-b + root) / (2.0f * a)}) {
            const float h = hw + t * hd;
            if (h < 0.0f || h > length || p.radiusA + k * h < 0.0f)
                continue;
            const V3 radial = Unit(Add(wp, Mul(dp, t)));
            take(t, Unit(Sub(radial, Mul(ax, k))));
        }
    } else if (p.kind == PrimKind::disk) {
        const V3 n = Unit(p.normal);
        const float denominator = Dot(d, n);
        if (std::fabs(denominator) < 1e-12f)
            return false;
        const float t = Dot(Sub(p.a, o), n) / denominator;
        const V3 q = Sub(Add(o, Mul(d, t)), p.a);
        const float r2 = Dot(q, q);
        if (r2 >= p.radiusA * p.radiusA && r2 <= p.radiusB * p.radiusB)
            take(t, n);
    }
    *tOut = best;
    return hit;
}

void ShapeBounds(const RTCBoundsFunctionArguments* args) {
    const Primitive& p = *static_cast<const Geo*>(args->geometryUserPtr)->primitive;
    const float r = std::max(p.radiusA, p.radiusB);
    V3 lo = p.a, hi = p.a;
    if (p.kind == PrimKind::cone)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], p.b[c]);
            hi[c] = std::max(hi[c], p.b[c]);
        }
    RTCBounds* b = args->bounds_o;
    b->lower_x = lo[0] - r;
    b->lower_y = lo[1] - r;
    b->lower_z = lo[2] - r;
    b->upper_x = hi[0] + r;
    b->upper_y = hi[1] + r;
    b->upper_z = hi[2] + r;
}

void ShapeIntersect(const RTCIntersectFunctionNArguments* args) {
    if (args->N != 1 || args->valid[0] == 0)
        return;
    RTCRayHit* rh = reinterpret_cast<RTCRayHit*>(args->rayhit);
    const Geo& geo = *static_cast<const Geo*>(args->geometryUserPtr);
    float t = 0.0f;
    V3 n{};
    if (!HitShape(*geo.primitive, {rh->ray.org_x, rh->ray.org_y, rh->ray.org_z},
                  {rh->ray.dir_x, rh->ray.dir_y, rh->ray.dir_z}, rh->ray.tnear, rh->ray.tfar, &t, &n))
        return;
    rh->ray.tfar = t;
    rh->hit.Ng_x = n[0];
    rh->hit.Ng_y = n[1];
    rh->hit.Ng_z = n[2];
    rh->hit.u = rh->hit.v = 0.0f;
    rh->hit.primID = args->primID;
    rh->hit.geomID = args->geomID;
    rh->hit.instID[0] = args->context->instID[0];
}

void ShapeOccluded(const RTCOccludedFunctionNArguments* args) {
    if (args->N != 1 || args->valid[0] == 0)
        return;
    RTCRay* ray = reinterpret_cast<RTCRay*>(args->ray);
    const Geo& geo = *static_cast<const Geo*>(args->geometryUserPtr);
    float t = 0.0f;
    V3 n{};
    if (HitShape(*geo.primitive, {ray->org_x, ray->org_y, ray->org_z}, {ray->dir_x, ray->dir_y, ray->dir_z},
                 ray->tnear, ray->tfar, &t, &n))
        ray->tfar = -std::numeric_limits<float>::infinity();
}

RTCDevice Device() {
    static RTCDevice device = rtcNewDevice(nullptr);
    return device;
}

// The Embree scene of a primitive list, released with it.
class Scene {
  public:
    explicit Scene(const std::vector<std::shared_ptr<Primitive>>& primitives)
        : scene_(rtcNewScene(Device())) {
        geos_.reserve(primitives.size() * 2);
        for (const auto& p : primitives) {
            if (p->kind == PrimKind::polyline)
                continue;
            if (p->kind == PrimKind::mesh)
                AddMesh(*p);
            else
                AddShape(*p);
        }
        rtcCommitScene(scene_);
    }
    ~Scene() { rtcReleaseScene(scene_); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    RTCScene Handle() const { return scene_; }
    const Geo& Of(unsigned geomID) const { return geos_[geomID]; }

  private:
    void AddMesh(const Primitive& p) {
        const size_t vertices = p.positions.size() / 3;
        for (int size : {3, 4}) {
            const size_t count =
                static_cast<size_t>(std::count(p.faceSizes.begin(), p.faceSizes.end(), size));
            if (count == 0)
                continue;
            Geo geo;
            geo.primitive = &p;
            geo.quads = size == 4;
            geo.faces.reserve(count);
            geo.firstIndex.reserve(count);
            RTCGeometry g =
                rtcNewGeometry(Device(), size == 3 ? RTC_GEOMETRY_TYPE_TRIANGLE : RTC_GEOMETRY_TYPE_QUAD);
            float* v = static_cast<float*>(rtcSetNewGeometryBuffer(
                g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), vertices));
            std::copy(p.positions.begin(), p.positions.begin() + static_cast<std::ptrdiff_t>(vertices * 3),
                      v);
            unsigned* ix = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
                g, RTC_BUFFER_TYPE_INDEX, 0, size == 3 ? RTC_FORMAT_UINT3 : RTC_FORMAT_UINT4,
                size * sizeof(unsigned), count));
            size_t at = 0;
            for (size_t f = 0; f < p.faceSizes.size(); at += static_cast<size_t>(p.faceSizes[f]), ++f) {
                if (p.faceSizes[f] != size)
                    continue;
                geo.faces.push_back(static_cast<int32_t>(f));
                geo.firstIndex.push_back(static_cast<int32_t>(at));
                for (int k = 0; k < size; ++k)
                    *ix++ = static_cast<unsigned>(p.indices[at + k]);
            }
            Attach(g, std::move(geo));
        }
    }
    void AddShape(const Primitive& p) {
        RTCGeometry g = rtcNewGeometry(Device(), RTC_GEOMETRY_TYPE_USER);
        rtcSetGeometryUserPrimitiveCount(g, 1);
        rtcSetGeometryBoundsFunction(g, ShapeBounds, nullptr);
        rtcSetGeometryIntersectFunction(g, ShapeIntersect);
        rtcSetGeometryOccludedFunction(g, ShapeOccluded);
        Geo geo;
        geo.primitive = &p;
        Attach(g, std::move(geo));
    }
    // geos_ was reserved for two geometries a primitive, so the record's
    // address, Embree's user pointer, stays put.
    void Attach(RTCGeometry g, Geo geo) {
        geos_.push_back(std::move(geo));
        rtcSetGeometryUserData(g, &geos_.back());
        rtcCommitGeometry(g);
        rtcAttachGeometryByID(scene_, g, static_cast<unsigned>(geos_.size() - 1));
        rtcReleaseGeometry(g);
    }
    RTCScene scene_;
    std::vector<Geo> geos_;
};

struct Camera {
    V3 eye, forward, right, up;
    bool perspective = false;
    float halfWidth = 1.0f, halfHeight = 1.0f;  // orthographic: model units; perspective: tangents
    int width = 0, height = 0;
    float tnear = 0.0f, tfar = std::numeric_limits<float>::infinity();

    void Ray(int x, int y, V3* origin, V3* direction) const {
        const float px = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
        const float py = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f;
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

Camera MakeCamera(const kit::View& view) {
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

struct Frame {
    const Camera* camera = nullptr;
    const Scene* scene = nullptr;
    const kit::Style* style = nullptr;
    const std::vector<kit::Light>* lights = nullptr;
    bool shadows = false;
    V3 top{}, bottom{};
    std::vector<uint8_t>* rgba = nullptr;
    std::vector<float>* depth = nullptr;
};

V3 Normal(const Geo& geo, const RTCHit& hit, bool smooth) {
    const Primitive& p = *geo.primitive;
    V3 ng = Unit({hit.Ng_x, hit.Ng_y, hit.Ng_z});
    if (p.kind != PrimKind::mesh || !smooth || p.normals.empty())
        return ng;
    const int32_t* ix = p.indices.data() + geo.firstIndex[hit.primID];
    const auto n = [&](int k) {
        const float* v = p.normals.data() + static_cast<size_t>(ix[k]) * 3;
        return V3{v[0], v[1], v[2]};
    };
    const float u = hit.u, v = hit.v;
    V3 sum = geo.quads ? Add(Add(Mul(n(0), (1 - u) * (1 - v)), Mul(n(1), u * (1 - v))),
                             Add(Mul(n(2), u * v), Mul(n(3), (1 - u) * v)))
                       : Add(Add(Mul(n(0), 1 - u - v), Mul(n(1), u)), Mul(n(2), v));
    const V3 s = Unit(sum);
    // The interpolated normal keeps the side of the geometric one.
    return Dot(s, ng) < 0.0f ? Mul(s, -1.0f) : s;
}

bool Shadowed(const Frame& f, const V3& point, const V3& toLight) {
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRay ray{};
    ray.org_x = point[0];
    ray.org_y = point[1];
    ray.org_z = point[2];
    ray.dir_x = toLight[0];
    ray.dir_y = toLight[1];
    ray.dir_z = toLight[2];
    ray.tnear = 1e-3f;
    ray.tfar = std::numeric_limits<float>::infinity();
    ray.mask = 0xFFFFFFFFu;
    rtcOccluded1(f.scene->Handle(), &context, &ray);
    return ray.tfar < 0.0f;
}

V3 Shade(const Frame& f, const Geo& geo, const RTCRayHit& rh) {
    const Primitive& p = *geo.primitive;
    const V3 dir{rh.ray.dir_x, rh.ray.dir_y, rh.ray.dir_z};
    V3 n = Normal(geo, rh.hit, !f.style->faceted);
    if (Dot(n, dir) > 0.0f)
        n = Mul(n, -1.0f);
    const V3 point =
        Add(Add(V3{rh.ray.org_x, rh.ray.org_y, rh.ray.org_z}, Mul(dir, rh.ray.tfar)), Mul(n, 1e-4f));
    V3 light{0.0f, 0.0f, 0.0f};
    V3 highlight{0.0f, 0.0f, 0.0f};
    const auto direct = [&](const V3& colour, const V3& travel, bool castsShadow) {
        const V3 toLight = Mul(travel, -1.0f);
        const float lambert = Dot(n, toLight);
        if (lambert <= 0.0f)
            return;
        if (castsShadow && p.receiveShadow && Shadowed(f, point, toLight))
            return;
        light = Add(light, Mul(colour, lambert * (f.style->photorealistic ? p.finish.diffuse : 1.0f)));
        if (f.style->photorealistic && p.finish.specular > 0.0f) {
            const V3 reflected = Sub(Mul(n, 2.0f * lambert), toLight);
            const float r = std::max(p.finish.roughness, 0.05f);
            const float shininess = std::clamp(2.0f / (r * r) - 2.0f, 1.0f, 1000.0f);
            const float phong = std::pow(std::max(0.0f, -Dot(reflected, dir)), shininess);
            highlight = Add(highlight, Mul(colour, p.finish.specular * phong));
        }
    };
    if (f.lights->empty())
        direct({1.0f, 1.0f, 1.0f}, dir, false);
    for (const kit::Light& l : *f.lights) {
        if (l.ambient)
            light = Add(light, l.colour);
        else
            direct(l.colour, l.direction, f.shadows && l.shadows);
    }
    V3 out;
    for (int c = 0; c < 3; ++c)
        out[c] = p.finish.colour[c] * light[c] + highlight[c];
    return out;
}

// Whether the ray meets a one-sided primitive's back: a mesh face's front is
// the side its vertices run anticlockwise on, a shape's the outside.
bool BackFacing(const Geo& geo, const RTCRayHit& rh) {
    const Primitive& p = *geo.primitive;
    if (p.sides != LI_SIDED_ONE)
        return false;
    V3 front{rh.hit.Ng_x, rh.hit.Ng_y, rh.hit.Ng_z};
    if (p.kind == PrimKind::mesh) {
        const int32_t* ix = p.indices.data() + geo.firstIndex[rh.hit.primID];
        const auto v = [&](int k) {
            const float* q = p.positions.data() + static_cast<size_t>(ix[k]) * 3;
            return V3{q[0], q[1], q[2]};
        };
        front = Cross(Sub(v(1), v(0)), Sub(v(2), v(0)));
    }
    return Dot(front, {rh.ray.dir_x, rh.ray.dir_y, rh.ray.dir_z}) > 0.0f;
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void Trace(const Frame& f, int x0, int y0, int x1, int y1) {
    const Camera& cam = *f.camera;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    for (int y = y0; y < y1; ++y) {
        const float along =
            cam.height > 1 ? static_cast<float>(y) / static_cast<float>(cam.height - 1) : 0.0f;
        V3 background;
        for (int c = 0; c < 3; ++c)
            background[c] = f.top[c] + (f.bottom[c] - f.top[c]) * along;
        for (int x = x0; x < x1; ++x) {
            V3 o, d;
            cam.Ray(x, y, &o, &d);
            RTCRayHit rh{};
            rh.ray.org_x = o[0];
            rh.ray.org_y = o[1];
            rh.ray.org_z = o[2];
            rh.ray.dir_x = d[0];
            rh.ray.dir_y = d[1];
            rh.ray.dir_z = d[2];
            rh.ray.tnear = cam.tnear;
            rh.ray.tfar = cam.tfar;
            rh.ray.mask = 0xFFFFFFFFu;
            rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
            // A one-sided primitive seen from behind lets the ray through:
            // it goes on from just past the back face.
            for (int pass = 0;; ++pass) {
                rtcIntersect1(f.scene->Handle(), &context, &rh);
                if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID || !BackFacing(f.scene->Of(rh.hit.geomID), rh))
                    break;
                if (pass == 8) {
                    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
                    break;
                }
                rh.ray.tnear = rh.ray.tfar * (1.0f + 1e-5f) + 1e-6f;
                rh.ray.tfar = cam.tfar;
                rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            }
            const size_t at =
                static_cast<size_t>(y) * static_cast<size_t>(cam.width) + static_cast<size_t>(x);
            V3 colour = background;
            float depth = std::numeric_limits<float>::infinity();
            if (rh.hit.geomID != RTC_INVALID_GEOMETRY_ID) {
                colour = Shade(f, f.scene->Of(rh.hit.geomID), rh);
                depth = rh.ray.tfar * Dot(d, cam.forward);
            }
            uint8_t* px = f.rgba->data() + at * 4;
            px[0] = Byte(colour[0]);
            px[1] = Byte(colour[1]);
            px[2] = Byte(colour[2]);
            px[3] = 255;
            (*f.depth)[at] = depth;
        }
    }
}

struct Rect {
    int left, top, right, bottom;  // inclusive
};

// Draws the polyline over the picture: each segment is walked a pixel at a
// time along its longer screen axis, painting lineWidth pixels across it
// wherever the line is no farther than the traced surface.
void DrawPolyline(const Camera& cam, const Primitive& line, const Rect& rect, std::vector<uint8_t>* rgba,
                  const std::vector<float>& depth, const V3& lineColour, int w) {
    const uint8_t colour[3] = {Byte(lineColour[0]), Byte(lineColour[1]), Byte(lineColour[2])};
    const int below = (w - 1) / 2;
    const size_t points = line.positions.size() / 3;
    for (size_t k = 0; k + 1 < points; ++k) {
        const float* a = line.positions.data() + k * 3;
        const float* b = a + 3;
        float ax, ay, az, bx, by, bz;
        if (!cam.Project({a[0], a[1], a[2]}, &ax, &ay, &az) ||
            !cam.Project({b[0], b[1], b[2]}, &bx, &by, &bz))
            continue;
        const float dx = bx - ax, dy = by - ay;
        const bool alongX = std::fabs(dx) >= std::fabs(dy);
        const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)))));
        if (steps > 1 << 20)
            continue;  // a segment running out of any sensible picture
        for (int s = 0; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            const float x = ax + dx * t, y = ay + dy * t;
            // Depth along the view: linear on screen for parallel views, its
            // reciprocal linear for perspective ones.
            const float z = cam.perspective ? 1.0f / ((1.0f - t) / az + t / bz) : az + (bz - az) * t;
            const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
            for (int o = -below; o < w - below; ++o) {
                const int px = alongX ? cx : cx + o;
                const int py = alongX ? cy + o : cy;
                if (px < rect.left || px > rect.right || py < rect.top || py > rect.bottom)
                    continue;
                const size_t at =
                    static_cast<size_t>(py) * static_cast<size_t>(cam.width) + static_cast<size_t>(px);
                if (z > depth[at] + 1e-4f * std::fabs(depth[at]) + 1e-5f)
                    continue;
                uint8_t* p = rgba->data() + at * 4;
                p[0] = colour[0];
                p[1] = colour[1];
                p[2] = colour[2];
                p[3] = 255;
            }
        }
    }
}

int32_t Progress(int32_t kind, double percent) {
    if (kit::S().progress != nullptr)
        kit::S().progress(li_ProgressCode(LI_MODULE_RENDER, LI_PROCESS_TRACE, kind, true), &percent);
    return 0;
}

}  // namespace

namespace kit {

int32_t Render(const Style& style, bool preview, RenImage* out) {
    State& s = S();
    if (!s.started)
        return Fail(LI_ERR_STATE | LI_NO_RENDERER, "The rendering kit has not been started");
    if (s.rendering)
        return Fail(LI_ERR_STATE, "A render is already running");
    const View& view = s.view;
    if (!view.set || view.width < 1 || view.height < 1)
        return Fail(LI_ERR_STATE, "The view or its resolution has not been set");
    if (out->Width() != view.width || out->Height() != view.height) {
        if (!out->SetSize(view.width, view.height))
            return Fail(LI_ERR_RANGE, "Not enough memory for the picture");
    }
    std::vector<Light> lights;
    if (!CurrentLights(&lights))
        return LI_SEVERITY_ERROR | LI_ERR_VALUE;
    // The render holds a reference of every primitive it draws, so one
    // destroyed from a callback stays until the render ends.
    std::vector<LiHandle> held;
    std::vector<std::shared_ptr<Primitive>> primitives;
    if (const auto list = s.lists.find(s.currentList); list != s.lists.end())
        for (LiHandle h : list->second)
            if (const auto found = s.primitives.find(h); found != s.primitives.end()) {
                held.push_back(h);
                primitives.push_back(found->second);
            }
    for (LiHandle h : held)
        Retain(h);
    s.rendering = true;

    const Scene scene(primitives);
    const Camera camera = MakeCamera(view);
    const Rect rect = view.left < 0 ? Rect{0, 0, view.width - 1, view.height - 1}
                                    : Rect{view.left, view.top, view.right, view.bottom};
    std::vector<uint8_t>& rgba = out->Pixels();
    // The depth buffer is kept from render to render: fresh pages for every
    // frame cost more than filling old ones.
    std::vector<float>& depth = s.depthScratch;
    depth.assign(static_cast<size_t>(view.width) * static_cast<size_t>(view.height),
                 std::numeric_limits<float>::infinity());

    Frame frame;
    frame.camera = &camera;
    frame.scene = &scene;
    frame.style = &style;
    frame.lights = &lights;
    frame.shadows = !preview && style.photorealistic && style.shadows;
    frame.top = s.backgroundTop;
    frame.bottom = s.backgroundBottom;
    frame.rgba = &rgba;
    frame.depth = &depth;

    constexpr int kTile = 16;
    const int tilesX = (rect.right - rect.left) / kTile + 1;
    const int tilesY = (rect.bottom - rect.top) / kTile + 1;
    const int tiles = tilesX * tilesY;
    const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    // Batches of many tiles a worker: each batch ends in a wait for its
    // slowest tile, and the callbacks run between batches.
    const int batch = workers * 24;
    int32_t status = LI_OK;
    Progress(LI_PROGRESS_START, 0.0);
    // The workers live for the whole render and meet the calling thread at
    // a barrier before and after each batch.
    std::atomic<int> next{0};
    int last = 0;
    bool stop = false;
    std::barrier meet(workers);
    const auto work = [&] {
        for (int t = next++; t < last; t = next++) {
            const int x0 = rect.left + (t % tilesX) * kTile, y0 = rect.top + (t / tilesX) * kTile;
            Trace(frame, x0, y0, std::min(x0 + kTile, rect.right + 1), std::min(y0 + kTile, rect.bottom + 1));
        }
    };
    std::vector<std::thread> pool;
    for (int k = 1; k < workers; ++k)
        pool.emplace_back([&] {
            for (;;) {
                meet.arrive_and_wait();
                if (stop)
                    return;
                work();
                meet.arrive_and_wait();
            }
        });
    for (int first = 0; first < tiles; first += batch) {
        if (s.interrupt != nullptr && s.interrupt(0, nullptr) == LI_INTERRUPTED) {
            status = LI_INTERRUPTED;
            break;
        }
        next = first;
        last = std::min(tiles, first + batch);
        meet.arrive_and_wait();
        work();
        meet.arrive_and_wait();
        Progress(LI_PROGRESS_VALUE, 100.0 * last / tiles);
    }
    stop = true;
    meet.arrive_and_wait();
    for (std::thread& thread : pool)
        thread.join();
    if (status == LI_OK)
        for (const auto& p : primitives)
            if (p->kind == PrimKind::polyline)
                DrawPolyline(camera, *p, rect, &rgba, depth, p->finish.colour, p->lineWidth);
    if (status == LI_OK)
        Progress(LI_PROGRESS_END, 100.0);
    s.rendering = false;
    primitives.clear();
    for (LiHandle h : held)
        Release(h);
    return status;
}

int32_t DrawLines(const Style& style, RenImage* picture) {
    State& s = S();
    const View& view = s.view;
    if (!view.set || picture->Width() != view.width || picture->Height() != view.height)
        return Fail(LI_ERR_STATE, "There is no picture of the view to draw the lines over");
    const Camera camera = MakeCamera(view);
    const Rect rect = view.left < 0 ? Rect{0, 0, view.width - 1, view.height - 1}
                                    : Rect{view.left, view.top, view.right, view.bottom};
    const size_t pixels = static_cast<size_t>(view.width) * static_cast<size_t>(view.height);
    if (s.depthScratch.size() != pixels)
        s.depthScratch.assign(pixels, std::numeric_limits<float>::infinity());
    if (const auto list = s.lists.find(s.currentList); list != s.lists.end())
        for (LiHandle h : list->second)
            if (const auto found = s.primitives.find(h);
                found != s.primitives.end() && found->second->kind == PrimKind::polyline)
                DrawPolyline(camera, *found->second, rect, &picture->Pixels(), s.depthScratch,
                             style.lineColour,
                             s.lineThickness > 0 ? s.lineThickness : found->second->lineWidth);
    return LI_OK;
}

}  // namespace kit

// The rendering kit's render: the current primitive list becomes an Embree
// scene (triangles and quads as Embree's own geometries, spheres, cones and
// disks as exact user geometries), rays are traced tile by tile on worker
// threads and shaded from the lights, and polylines are drawn over the traced
// picture at their pixel width, hidden where a surface is nearer.
//
// The photorealistic styles trace a Whitted tree: shadow rays to every light
// sample (through transparent primitives when transparent shadows are on),
// mirror reflections and refractions by Snell's law while the ray's share of
// the pixel stays above the style's least contribution and its depth below
// the bounce limit. Anti-aliasing samples a grid in each pixel.
//
// The calling thread hands out batches of tiles and, between batches, fires
// the progress callback and polls the interrupt callback, so that callers
// only ever see their callbacks on their own thread. Samples are placed by a
// hash of the pixel, the pass and the sample: two renders of one scene give
// the same bytes.
#include <embree3/rtcore.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <thread>

#include "platform/firstuse/first_use.h"
#include "platform/render/kit_state.h"
#include "platform/render/kit_view.h"

namespace {

using namespace kit::vec;
using kit::Camera;
using kit::PixelRect;
using kit::Primitive;
using kit::PrimKind;
using kit::V3;

// What a geometry of the scene stands for: its primitive and, for meshes,
// the mesh face of each Embree primitive.
struct Geo {
    const Primitive* primitive = nullptr;
    uint32_t id = 0;  // the primitive's place in the list, from 1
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

// Embree's entry points, bound when the first render needs them: Embree is
// some forty megabytes of code that a session which never renders does not
// load. All null when the library could not be opened, and then `error` says
// why.
struct EmbreeEntries {
    decltype(&::rtcNewDevice) rtcNewDevice = nullptr;
    decltype(&::rtcNewScene) rtcNewScene = nullptr;
    decltype(&::rtcCommitScene) rtcCommitScene = nullptr;
    decltype(&::rtcReleaseScene) rtcReleaseScene = nullptr;
    decltype(&::rtcNewGeometry) rtcNewGeometry = nullptr;
    decltype(&::rtcSetNewGeometryBuffer) rtcSetNewGeometryBuffer = nullptr;
    decltype(&::rtcSetGeometryUserPrimitiveCount) rtcSetGeometryUserPrimitiveCount = nullptr;
    decltype(&::rtcSetGeometryBoundsFunction) rtcSetGeometryBoundsFunction = nullptr;
    decltype(&::rtcSetGeometryIntersectFunction) rtcSetGeometryIntersectFunction = nullptr;
    decltype(&::rtcSetGeometryOccludedFunction) rtcSetGeometryOccludedFunction = nullptr;
    decltype(&::rtcSetGeometryUserData) rtcSetGeometryUserData = nullptr;
    decltype(&::rtcCommitGeometry) rtcCommitGeometry = nullptr;
    decltype(&::rtcAttachGeometryByID) rtcAttachGeometryByID = nullptr;
    decltype(&::rtcReleaseGeometry) rtcReleaseGeometry = nullptr;
    decltype(&::rtcIntersect1) rtcIntersect1 = nullptr;
    decltype(&::rtcOccluded1) rtcOccluded1 = nullptr;
    bool loaded = false;
    std::string error;
};

#define TORVEX_EMBREE_SONAME_(major) "libembree" #major ".so." #major
#define TORVEX_EMBREE_SONAME(major) TORVEX_EMBREE_SONAME_(major)

EmbreeEntries OpenEmbree() {
    EmbreeEntries e;
    const firstuse::Library lib = firstuse::OpenSystem(TORVEX_EMBREE_SONAME(RTC_VERSION_MAJOR));
    if (!lib.Open()) {
        e.error = lib.error;
        return e;
    }
    e.loaded = firstuse::Bind(lib, "rtcNewDevice", &e.rtcNewDevice) &&
               firstuse::Bind(lib, "rtcNewScene", &e.rtcNewScene) &&
               firstuse::Bind(lib, "rtcCommitScene", &e.rtcCommitScene) &&
               firstuse::Bind(lib, "rtcReleaseScene", &e.rtcReleaseScene) &&
               firstuse::Bind(lib, "rtcNewGeometry", &e.rtcNewGeometry) &&
               firstuse::Bind(lib, "rtcSetNewGeometryBuffer", &e.rtcSetNewGeometryBuffer) &&
               firstuse::Bind(lib, "rtcSetGeometryUserPrimitiveCount", &e.rtcSetGeometryUserPrimitiveCount) &&
               firstuse::Bind(lib, "rtcSetGeometryBoundsFunction", &e.rtcSetGeometryBoundsFunction) &&
               firstuse::Bind(lib, "rtcSetGeometryIntersectFunction", &e.rtcSetGeometryIntersectFunction) &&
               firstuse::Bind(lib, "rtcSetGeometryOccludedFunction", &e.rtcSetGeometryOccludedFunction) &&
               firstuse::Bind(lib, "rtcSetGeometryUserData", &e.rtcSetGeometryUserData) &&
               firstuse::Bind(lib, "rtcCommitGeometry", &e.rtcCommitGeometry) &&
               firstuse::Bind(lib, "rtcAttachGeometryByID", &e.rtcAttachGeometryByID) &&
               firstuse::Bind(lib, "rtcReleaseGeometry", &e.rtcReleaseGeometry) &&
               firstuse::Bind(lib, "rtcIntersect1", &e.rtcIntersect1) &&
               firstuse::Bind(lib, "rtcOccluded1", &e.rtcOccluded1);
    if (!e.loaded) {
        e = EmbreeEntries();
        e.error = "Embree lacks an entry point the renderer uses";
    }
    return e;
}

// Opened once, on the first call.
const EmbreeEntries& Rtc() {
    static const EmbreeEntries entries = OpenEmbree();
    return entries;
}

RTCDevice Device() {
    static RTCDevice device = Rtc().rtcNewDevice(nullptr);
    return device;
}

// The Embree scene of a primitive list, released with it.
class Scene {
  public:
    explicit Scene(const std::vector<std::shared_ptr<Primitive>>& primitives)
        : scene_(Rtc().rtcNewScene(Device())) {
        geos_.reserve(primitives.size() * 2);
        for (const auto& p : primitives) {
            ++id_;
            if (p->kind == PrimKind::polyline)
                continue;
            if (p->kind == PrimKind::mesh)
                AddMesh(*p);
            else
                AddShape(*p);
        }
        Rtc().rtcCommitScene(scene_);
    }
    ~Scene() { Rtc().rtcReleaseScene(scene_); }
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
            geo.id = id_;
            geo.quads = size == 4;
            geo.faces.reserve(count);
            geo.firstIndex.reserve(count);
            RTCGeometry g = Rtc().rtcNewGeometry(
                Device(), size == 3 ? RTC_GEOMETRY_TYPE_TRIANGLE : RTC_GEOMETRY_TYPE_QUAD);
            float* v = static_cast<float*>(Rtc().rtcSetNewGeometryBuffer(
                g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), vertices));
            std::copy(p.positions.begin(), p.positions.begin() + static_cast<std::ptrdiff_t>(vertices * 3),
                      v);
            unsigned* ix = static_cast<unsigned*>(Rtc().rtcSetNewGeometryBuffer(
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
        RTCGeometry g = Rtc().rtcNewGeometry(Device(), RTC_GEOMETRY_TYPE_USER);
        Rtc().rtcSetGeometryUserPrimitiveCount(g, 1);
        Rtc().rtcSetGeometryBoundsFunction(g, ShapeBounds, nullptr);
        Rtc().rtcSetGeometryIntersectFunction(g, ShapeIntersect);
        Rtc().rtcSetGeometryOccludedFunction(g, ShapeOccluded);
        Geo geo;
        geo.primitive = &p;
        geo.id = id_;
        Attach(g, std::move(geo));
    }
    // geos_ was reserved for two geometries a primitive, so the record's
    // address, Embree's user pointer, stays put.
    void Attach(RTCGeometry g, Geo geo) {
        geos_.push_back(std::move(geo));
        Rtc().rtcSetGeometryUserData(g, &geos_.back());
        Rtc().rtcCommitGeometry(g);
        Rtc().rtcAttachGeometryByID(scene_, g, static_cast<unsigned>(geos_.size() - 1));
        Rtc().rtcReleaseGeometry(g);
    }
    RTCScene scene_;
    std::vector<Geo> geos_;
    uint32_t id_ = 0;
};

// The scene of the last render, kept while the next one draws the same
// primitives: their shapes never change once made, so a render of an
// unchanged list (a refinement pass, the anti-aliasing pass, a repeated
// render) builds no new scene. The cache holds the primitives it was built
// from, so none of them goes while the scene points at it.
struct SceneCache {
    std::vector<std::shared_ptr<Primitive>> primitives;
    std::unique_ptr<Scene> scene;
};

SceneCache& Cache() {
    static SceneCache cache;
    return cache;
}

const Scene& SceneOf(const std::vector<std::shared_ptr<Primitive>>& primitives) {
    SceneCache& cache = Cache();
    if (!cache.scene || cache.primitives != primitives) {
        cache.scene.reset();
        cache.scene = std::make_unique<Scene>(primitives);
        cache.primitives = primitives;
    }
    return *cache.scene;
}

// Shadow rays stop at the first surface only when every surface casts an
// opaque shadow; otherwise they walk their hits.
bool PlainShadows(const std::vector<std::shared_ptr<Primitive>>& primitives) {
    for (const auto& p : primitives) {
        const V3& t = p->finish.transmission;
        if (p->kind != PrimKind::polyline &&
            (!p->castShadow || p->backdrop || t[0] > 0.0f || t[1] > 0.0f || t[2] > 0.0f))
            return false;
    }
    return true;
}

// A small generator for sample placement, seeded by a hash of the pixel,
// the pass and the sample, so that renders repeat.
struct Rng {
    uint32_t state;
    explicit Rng(uint32_t seed) : state(seed * 747796405u + 2891336453u) { Next(); }
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }
};

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h | 1u;
}

// Ray kinds, as the ray-cube backdrop tells them apart.
enum RayKind { kPrimary = 0, kSecondary = 1, kRefracted = 2, kReflected = 3 };

struct Frame {
    const Camera* camera = nullptr;
    const Scene* scene = nullptr;
    const kit::Style* style = nullptr;
    const std::vector<kit::Light>* lights = nullptr;
    bool shadows = false;
    bool deep = false;  // reflections and refractions are followed
    bool transparentShadows = false;
    bool plainShadows = true;
    const kit::Backdrop* backdrop = nullptr;
    const kit::Environment* environment = nullptr;
    kit::Pass pass;
    int side = 1;
    std::vector<uint8_t>* rgba = nullptr;
    std::vector<float>* depth = nullptr;
    kit::Channels* channels = nullptr;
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

void Aim(RTCRayHit* rh, const V3& o, const V3& d, float tnear, float tfar) {
    *rh = RTCRayHit{};
    rh->ray.org_x = o[0];
    rh->ray.org_y = o[1];
    rh->ray.org_z = o[2];
    rh->ray.dir_x = d[0];
    rh->ray.dir_y = d[1];
    rh->ray.dir_z = d[2];
    rh->ray.tnear = tnear;
    rh->ray.tfar = tfar;
    rh->ray.mask = 0xFFFFFFFFu;
    rh->hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rh->hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
}

// The nearest surface the ray meets. A one-sided primitive seen from behind
// lets the ray through: it goes on from just past the back face.
bool Intersect(const Frame& f, const V3& o, const V3& d, float tnear, float tfar, RTCRayHit* rh) {
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    Aim(rh, o, d, tnear, tfar);
    for (int pass = 0;; ++pass) {
        Rtc().rtcIntersect1(f.scene->Handle(), &context, rh);
        if (rh->hit.geomID == RTC_INVALID_GEOMETRY_ID || !BackFacing(f.scene->Of(rh->hit.geomID), *rh))
            return rh->hit.geomID != RTC_INVALID_GEOMETRY_ID;
        if (pass == 8)
            return false;
        const float past = rh->ray.tfar * (1.0f + 1e-5f) + 1e-6f;
        Aim(rh, o, d, past, tfar);
    }
}

float Offset(const V3& p) {
    return 1e-4f * std::max({1.0f, std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])});
}

// What reaches the point from a light along toLight over distance (infinity
// for distant lights): 1 in the open, 0 behind an opaque caster, the product
// of the transmissions of transparent casters when transparent shadows are on.
V3 Transmitted(const Frame& f, const V3& point, const V3& toLight, float distance) {
    const float tfar =
        std::isfinite(distance) ? distance * (1.0f - 1e-4f) : std::numeric_limits<float>::infinity();
    if (f.plainShadows) {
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
        ray.tfar = tfar;
        ray.mask = 0xFFFFFFFFu;
        Rtc().rtcOccluded1(f.scene->Handle(), &context, &ray);
        return ray.tfar < 0.0f ? V3{0.0f, 0.0f, 0.0f} : V3{1.0f, 1.0f, 1.0f};
    }
    V3 through{1.0f, 1.0f, 1.0f};
    float from = 1e-3f;
    for (int hits = 0; hits < 64; ++hits) {
        RTCRayHit rh;
        if (!Intersect(f, point, toLight, from, tfar, &rh))
            return through;
        const Primitive& p = *f.scene->Of(rh.hit.geomID).primitive;
        if (p.castShadow && !p.backdrop) {
            if (!f.transparentShadows)
                return {0.0f, 0.0f, 0.0f};
            for (int c = 0; c < 3; ++c)
                through[c] *= p.finish.transmission[c];
            if (through[0] + through[1] + through[2] <= 1e-4f)
                return {0.0f, 0.0f, 0.0f};
        }
        from = rh.ray.tfar * (1.0f + 1e-5f) + 1e-5f;
    }
    return {0.0f, 0.0f, 0.0f};
}

// The texture coordinates of a surface point in a texture space.
std::array<float, 2> TexCoords(const Geo& geo, const RTCHit& hit, const V3& point, const V3& normal,
                               const kit::TexSpace& space) {
    using K = kit::TexSpace::Kind;
    const Primitive& p = *geo.primitive;
    const float pi = 3.14159265358979f;
    switch (space.kind) {
        case K::none:
        case K::uv: {
            float s = 0.0f, t = 0.0f;
            if (p.kind == PrimKind::mesh && !p.texture.empty()) {
                const int32_t* ix = p.indices.data() + geo.firstIndex[hit.primID];
                const auto tc = [&](int k) { return p.texture.data() + static_cast<size_t>(ix[k]) * 2; };
                const float u = hit.u, v = hit.v;
                for (int c = 0; c < 2; ++c)
                    (c == 0 ? s : t) = geo.quads ? tc(0)[c] * (1 - u) * (1 - v) + tc(1)[c] * u * (1 - v) +
                                                       tc(2)[c] * u * v + tc(3)[c] * (1 - u) * v
                                                 : tc(0)[c] * (1 - u - v) + tc(1)[c] * u + tc(2)[c] * v;
            } else if (p.kind == PrimKind::sphere) {
                const V3 w = Unit(Sub(point, p.a));
                s = std::atan2(w[1], w[0]) / (2 * pi) + 0.5f;
                t = std::acos(std::clamp(-w[2], -1.0f, 1.0f)) / pi;
            } else {
                s = point[0];
                t = point[1];
            }
            return {s / space.scaleS, t / space.scaleT};
        }
        case K::plane: {
            const V3 right = Unit(Cross(space.up, space.normal));
            const V3 up = Cross(space.normal, right);
            const V3 w = Sub(point, space.origin);
            return {Dot(w, right) / space.scaleS, Dot(w, up) / space.scaleT};
        }
        case K::cylindrical:
        case K::spherical: {
            const V3 axis = space.normal;
            const V3 w = Sub(point, space.origin);
            const V3 side = Unit(std::fabs(axis[0]) < 0.9f ? Cross(axis, {1, 0, 0}) : Cross(axis, {0, 1, 0}));
            const V3 other = Cross(axis, side);
            const float around = std::atan2(Dot(w, other), Dot(w, side)) / (2 * pi) + 0.5f;
            if (space.kind == K::cylindrical)
                return {around * space.scaleS, Dot(w, axis) / space.scaleT};
            const float up = std::asin(std::clamp(Dot(Unit(w), axis), -1.0f, 1.0f)) / pi + 0.5f;
            return {around * space.scaleS, up * space.scaleT};
        }
        default: {
            // Auto axis: the plane the normal points out of most.
            K kind = space.kind;
            if (kind == K::autoAxis) {
                const float ax = std::fabs(normal[0]), ay = std::fabs(normal[1]), az = std::fabs(normal[2]);
                kind = ax >= ay && ax >= az ? K::xPlane : ay >= az ? K::yPlane : K::zPlane;
            }
            const int a = kind == K::xPlane ? 1 : 0, b = kind == K::zPlane ? 1 : 2;
            return {point[a] / space.scaleS, point[b] / space.scaleT};
        }
    }
}

float Coverage(const kit::Mask& mask, const std::array<float, 2>& st) {
    switch (mask.kind) {
        case kit::Mask::Kind::plain:
            return mask.amount;
        case kit::Mask::Kind::square: {
            const auto edge = [](float v, float lo, float hi, float fuzz) {
                if (fuzz <= 0.0f)
                    return v >= lo && v <= hi ? 1.0f : 0.0f;
                return std::clamp(std::min(v - lo, hi - v) / fuzz + 0.5f, 0.0f, 1.0f);
            };
            return edge(st[0], mask.sMin, mask.sMax, mask.sFuzz) *
                   edge(st[1], mask.tMin, mask.tMax, mask.tFuzz);
        }
        default: {
            if (!mask.image)
                return 0.0f;
            const V3 c = kit::Sample(*mask.image, st[0], st[1], true);
            const float v = (c[0] + c[1] + c[2]) / 3.0f;
            return mask.invert ? 1.0f - v : v;
        }
    }
}

V3 ColourAt(const kit::ColourNode& node, const Geo& geo, const RTCHit& hit, const V3& point, const V3& normal,
            const kit::TexSpace& outer) {
    const kit::TexSpace& space = node.space.kind != kit::TexSpace::Kind::none ? node.space : outer;
    switch (node.kind) {
        case kit::ColourNode::Kind::plain:
            return node.colour;
        case kit::ColourNode::Kind::image: {
            if (!node.image)
                return node.colour;
            return Mul(kit::Sample(*node.image, TexCoords(geo, hit, point, normal, space)[0],
                                   TexCoords(geo, hit, point, normal, space)[1], true),
                       node.brightness);
        }
        default: {
            const V3 base = node.base ? ColourAt(*node.base, geo, hit, point, normal, outer) : V3{1, 1, 1};
            if (!node.decal)
                return base;
            const float cover = Coverage(node.mask, TexCoords(geo, hit, point, normal, space));
            if (cover <= 0.0f)
                return base;
            const V3 decal = ColourAt(*node.decal, geo, hit, point, normal, space);
            return Add(Mul(base, 1.0f - cover), Mul(decal, cover));
        }
    }
}

V3 BackdropColour(const Frame& f, const kit::Backdrop* b, const V3& o, const V3& d, int kind, float sx,
                  float sy) {
    using K = kit::Backdrop::Kind;
    if (b == nullptr)
        return {0.0f, 0.0f, 0.0f};
    const Camera& cam = *f.camera;
    if (kind != kPrimary) {
        // Secondary rays see the environment where there is one; otherwise
        // the backdrop as if the ray had left through the screen.
        if (b->kind != K::rayCube && f.environment != nullptr)
            return f.environment->Look(o, d);
        sx = 0.5f + 0.5f * Dot(d, cam.right);
        sy = 0.5f - 0.5f * Dot(d, cam.up);
    }
    switch (b->kind) {
        case K::plain:
            return b->top;
        case K::graduated:
            return Add(b->top, Mul(Sub(b->bottom, b->top), std::clamp(sy, 0.0f, 1.0f)));
        case K::image: {
            const float s = (sx - b->region[0]) / (b->region[1] - b->region[0]);
            const float t = ((1.0f - sy) - b->region[2]) / (b->region[3] - b->region[2]);
            if (!b->image || s < 0.0f || s > 1.0f || t < 0.0f || t > 1.0f)
                return {0.0f, 0.0f, 0.0f};
            return kit::Sample(*b->image, s, t, false);
        }
        case K::environment:
            return f.environment != nullptr ? f.environment->Look(o, d) : V3{0.0f, 0.0f, 0.0f};
        default: {
            const kit::Backdrop* sub = b->rays[kind].get();
            if (sub == nullptr || sub->kind == K::rayCube)
                return {0.0f, 0.0f, 0.0f};
            const bool asPrimary = sub->kind != K::environment;
            Frame plain = f;
            plain.environment = sub->kind == K::environment ? f.environment : nullptr;
            return BackdropColour(plain, sub, o, d, asPrimary ? kPrimary : kind, sx, sy);
        }
    }
}

// A uniform point in the unit ball.
V3 InBall(Rng& rng) {
    for (;;) {
        const V3 v{rng.Next() * 2 - 1, rng.Next() * 2 - 1, rng.Next() * 2 - 1};
        if (Dot(v, v) <= 1.0f)
            return v;
    }
}

// Where one sample of the light stands and what it gives: the way to it,
// its distance and its colour before the surface's own response.
bool LightSample(const kit::Light& l, const V3& point, Rng& rng, V3* toLight, float* distance, V3* colour) {
    using LK = kit::LightKind;
    *colour = l.colour;
    if (l.kind == LK::distant) {
        V3 to = Mul(l.direction, -1.0f);
        if (l.spread > 0.0f)
            to = Unit(Add(to, Mul(InBall(rng), std::tan(l.spread))));
        *toLight = to;
        *distance = std::numeric_limits<float>::infinity();
        return true;
    }
    V3 from = l.position;
    V3 emitterNormal{0.0f, 0.0f, -1.0f};
    if (l.kind == LK::line || l.kind == LK::area) {
        const float pick = rng.Next() * l.cumulative.back();
        const size_t k = static_cast<size_t>(std::min<std::ptrdiff_t>(
            std::upper_bound(l.cumulative.begin(), l.cumulative.end(), pick) - l.cumulative.begin(),
            static_cast<std::ptrdiff_t>(l.cumulative.size()) - 1));
        if (l.kind == LK::line) {
            from = Add(l.points[2 * k], Mul(Sub(l.points[2 * k + 1], l.points[2 * k]), rng.Next()));
        } else {
            float a = rng.Next(), b = rng.Next();
            if (a + b > 1.0f) {
                a = 1.0f - a;
                b = 1.0f - b;
            }
            const V3 &p0 = l.points[3 * k], &p1 = l.points[3 * k + 1], &p2 = l.points[3 * k + 2];
            from = Add(p0, Add(Mul(Sub(p1, p0), a), Mul(Sub(p2, p0), b)));
            emitterNormal = Unit(Cross(Sub(p1, p0), Sub(p2, p0)));
        }
    } else if (l.radius > 0.0f) {
        from = Add(from, Mul(InBall(rng), l.radius));
    }
    const V3 w = Sub(from, point);
    *distance = std::sqrt(Dot(w, w));
    if (!(*distance > 0.0f))
        return false;
    *toLight = Mul(w, 1.0f / *distance);
    float factor = li_FallOff(l.fallOff, *distance);
    const V3 out = Mul(*toLight, -1.0f);  // from the light to the point
    if (l.kind == LK::spot) {
        const float c = Dot(out, l.direction);
        if (c <= l.cosOuter)
            return false;
        if (c < l.cosInner)
            factor *= (c - l.cosOuter) / (l.cosInner - l.cosOuter);
        if (l.beam > 0.0f)
            factor *= std::pow(c, l.beam);
    } else if (l.kind == LK::projector) {
        const float along = Dot(out, l.direction);
        if (along <= 0.0f)
            return false;
        const float x = Dot(out, l.right) / along / l.tanHalfX, y = Dot(out, l.up) / along / l.tanHalfY;
        if (std::fabs(x) > 1.0f || std::fabs(y) > 1.0f)
            return false;
        if (l.picture)
            *colour = Mul(kit::Sample(*l.picture, 0.5f + 0.5f * x, 0.5f + 0.5f * y, false), 1.0f);
        for (int c = 0; c < 3; ++c)
            (*colour)[c] *= l.colour[c];
    } else if ((l.kind == LK::line || l.kind == LK::area) && l.emission) {
        const float vertical =
            std::acos(std::clamp(std::fabs(Dot(out, emitterNormal)), 0.0f, 1.0f)) * 180.0f / 3.14159265f;
        factor *= l.emission->At(0.0f, vertical);
    }
    *colour = Mul(*colour, factor);
    return factor > 0.0f;
}

// The shadow rays a light of many samples traces before it trusts their
// agreement (see Direct).
constexpr int kShadowProbes = 8;

// Direct light at a surface point: ambient, and each light's samples with
// their shadows; Lambert and, in the photorealistic styles, Phong.
V3 Direct(const Frame& f, const Primitive& p, const V3& point, const V3& n, const V3& dir, const V3& base,
          Rng& rng) {
    V3 light{0.0f, 0.0f, 0.0f};
    V3 highlight{0.0f, 0.0f, 0.0f};
    const bool photo = f.style->photorealistic;
    const auto respond = [&](const V3& colour, const V3& toLight, const V3& through, float weight) {
        const float lambert = Dot(n, toLight);
        if (lambert <= 0.0f)
            return;
        const V3 c{colour[0] * through[0] * weight, colour[1] * through[1] * weight,
                   colour[2] * through[2] * weight};
        light = Add(light, Mul(c, lambert * (photo ? p.finish.diffuse : 1.0f)));
        if (photo && p.finish.specular > 0.0f) {
            const V3 reflected = Sub(Mul(n, 2.0f * lambert), toLight);
            const float r = std::max(p.finish.roughness, 0.05f);
            const float shininess = std::clamp(2.0f / (r * r) - 2.0f, 1.0f, 1000.0f);
            const float phong = std::pow(std::max(0.0f, -Dot(reflected, dir)), shininess);
            for (int k = 0; k < 3; ++k)
                highlight[k] += c[k] * p.finish.specular * p.finish.specularColour[k] * phong;
        }
    };
    if (f.lights->empty())
        respond({1.0f, 1.0f, 1.0f}, Mul(dir, -1.0f), {1.0f, 1.0f, 1.0f}, 1.0f);
    for (const kit::Light& l : *f.lights) {
        if (l.ambient) {
            light = Add(light, l.colour);
            continue;
        }
        const bool shadowed = f.shadows && l.shadows && p.receiveShadow;
        const bool sampled = l.kind == kit::LightKind::line || l.kind == kit::LightKind::area ||
                             (shadowed && (l.radius > 0.0f || l.spread > 0.0f));
        const int samples = sampled ? std::max(1, l.samples) : 1;
        const float weight = 1.0f / static_cast<float>(samples);
        // A light of many samples traces the shadow rays of its first few
        // alone; when they all agree (the point sees the whole light, or
        // none of it) the other samples take that answer without rays of
        // their own, so that more samples cost rays only in the penumbrae.
        // The remaining samples still add their own direction and distance,
        // so a fully lit point is shaded from every sample.
        const bool culling = shadowed && samples >= 2 * kShadowProbes;
        int probed = 0, open = 0, closed = 0;
        for (int k = 0; k < samples; ++k) {
            V3 toLight, colour;
            float distance = 0.0f;
            if (!LightSample(l, point, rng, &toLight, &distance, &colour) || Dot(n, toLight) <= 0.0f)
                continue;
            V3 through{1.0f, 1.0f, 1.0f};
            if (culling && probed >= kShadowProbes && (open == probed || closed == probed)) {
                if (closed == probed)
                    continue;
            } else if (shadowed) {
                through = Transmitted(f, point, toLight, distance);
                ++probed;
                const float sum = through[0] + through[1] + through[2];
                open += sum >= 3.0f ? 1 : 0;
                closed += sum <= 0.0f ? 1 : 0;
            }
            if (through[0] + through[1] + through[2] > 0.0f)
                respond(colour, toLight, through, weight);
        }
    }
    V3 out;
    for (int c = 0; c < 3; ++c)
        out[c] = base[c] * light[c] + highlight[c];
    return out;
}

// What the first surface a pixel's ray meets leaves in the channels.
struct FirstHit {
    uint32_t id = 0;
    V3 normal{0.0f, 0.0f, 0.0f};
    float depth = std::numeric_limits<float>::infinity();
};

V3 Radiance(const Frame& f, const V3& o, const V3& d, float tnear, float tfar, int depth, float weight,
            bool inside, int kind, Rng& rng, float sx, float sy, FirstHit* first) {
    RTCRayHit rh;
    if (!Intersect(f, o, d, tnear, tfar, &rh))
        return BackdropColour(f, f.backdrop, o, d, kind, sx, sy);
    const Geo& geo = f.scene->Of(rh.hit.geomID);
    const Primitive& p = *geo.primitive;
    V3 n = Normal(geo, rh.hit, !f.style->faceted);
    if (Dot(n, d) > 0.0f)
        n = Mul(n, -1.0f);
    const V3 at = Add(o, Mul(d, rh.ray.tfar));
    if (first != nullptr) {
        first->id = geo.id;
        first->normal = n;
        first->depth = rh.ray.tfar * Dot(d, f.camera->forward);
    }
    const kit::TexSpace& space =
        p.textureSpace.kind != kit::TexSpace::Kind::none ? p.textureSpace : p.finish.space;
    const V3 base =
        p.finish.texture ? ColourAt(*p.finish.texture, geo, rh.hit, at, n, space) : p.finish.colour;
    const float lift = Offset(at);
    V3 out = Direct(f, p, Add(at, Mul(n, lift)), n, d, base, rng);
    if (!f.deep || depth >= f.style->maxBounces)
        return out;
    const float least = f.style->minContribution / 100.0f;
    const float cosi = -Dot(d, n);
    if (f.style->reflections && p.finish.mirror > 0.0f && weight * p.finish.mirror >= least) {
        const V3 r = Add(d, Mul(n, 2.0f * cosi));
        const V3 seen =
            Radiance(f, Add(at, Mul(n, lift)), r, 0.0f, std::numeric_limits<float>::infinity(), depth + 1,
                     weight * p.finish.mirror, inside, kReflected, rng, sx, sy, nullptr);
        for (int c = 0; c < 3; ++c)
            out[c] =
                out[c] * (1.0f - p.finish.mirror) + p.finish.mirror * p.finish.specularColour[c] * seen[c];
    }
    const V3& t = p.finish.transmission;
    const float share = (t[0] + t[1] + t[2]) / 3.0f;
    if (f.style->transparency && share > 0.0f && weight * share >= least) {
        // Snell's law; past the critical angle the ray is reflected whole.
        const float eta = inside ? p.finish.refractiveIndex : 1.0f / p.finish.refractiveIndex;
        const float k = 1.0f - eta * eta * (1.0f - cosi * cosi);
        V3 next;
        bool leaves = !inside;
        V3 from = Add(at, Mul(n, -lift));
        if (k < 0.0f) {
            next = Add(d, Mul(n, 2.0f * cosi));
            leaves = inside;
            from = Add(at, Mul(n, lift));
        } else {
            next = Unit(Add(Mul(d, eta), Mul(n, eta * cosi - std::sqrt(k))));
        }
        const V3 seen = Radiance(f, from, next, 0.0f, std::numeric_limits<float>::infinity(), depth + 1,
                                 weight * share, leaves, kRefracted, rng, sx, sy, nullptr);
        for (int c = 0; c < 3; ++c)
            out[c] = out[c] * (1.0f - t[c]) + t[c] * seen[c];
    }
    return out;
}

void Trace(const Frame& f, int x0, int y0, int x1, int y1) {
    const Camera& cam = *f.camera;
    const int side = f.side;
    const bool jitter = f.pass.seed != 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const size_t at =
                static_cast<size_t>(y) * static_cast<size_t>(cam.width) + static_cast<size_t>(x);
            if (f.pass.only != nullptr && (*f.pass.only)[at] == 0)
                continue;
            V3 sum{0.0f, 0.0f, 0.0f};
            FirstHit first;
            for (int j = 0; j < side; ++j)
                for (int i = 0; i < side; ++i) {
                    const int sample = j * side + i;
                    Rng rng(Hash(static_cast<uint32_t>(y) * 65521u + static_cast<uint32_t>(x), f.pass.seed,
                                 static_cast<uint32_t>(sample)));
                    const float ox = jitter ? rng.Next() : 0.5f, oy = jitter ? rng.Next() : 0.5f;
                    const float px = static_cast<float>(x) + (static_cast<float>(i) + ox) / side;
                    const float py = static_cast<float>(y) + (static_cast<float>(j) + oy) / side;
                    V3 o, d;
                    cam.Ray(px, py, &o, &d);
                    const float sy = cam.height > 1 ? (py - 0.5f) / static_cast<float>(cam.height - 1) : 0.0f;
                    const float sx = px / static_cast<float>(cam.width);
                    const bool centre = 2 * i + 1 == side && 2 * j + 1 == side;
                    FirstHit here;
                    sum = Add(sum, Radiance(f, o, d, cam.tnear, cam.tfar, 0, 1.0f, false, kPrimary, rng, sx,
                                            sy, &here));
                    if (sample == 0 || centre)
                        first = here;
                }
            const V3 colour = Mul(sum, 1.0f / static_cast<float>(side * side));
            if (f.pass.sums != nullptr) {
                for (int c = 0; c < 3; ++c)
                    (*f.pass.sums)[at * 3 + c] += colour[c];
                continue;
            }
            uint8_t* px = f.rgba->data() + at * 4;
            px[0] = kit::ToByte(colour[0]);
            px[1] = kit::ToByte(colour[1]);
            px[2] = kit::ToByte(colour[2]);
            px[3] = 255;
            if (f.pass.only == nullptr) {
                (*f.depth)[at] = first.depth;
                f.channels->ids[at] = first.id;
                for (int c = 0; c < 3; ++c)
                    f.channels->normals[at * 3 + c] = first.normal[c];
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

void ForgetScene() {
    SceneCache& cache = Cache();
    cache.scene.reset();
    cache.primitives.clear();
}

int32_t Render(const Style& style, bool preview, RenImage* out) {
    return RenderPass(style, preview, Pass(), out);
}

int32_t RenderPass(const Style& style, bool preview, const Pass& pass, RenImage* out) {
    State& s = S();
    if (!s.started)
        return Fail(LI_ERR_STATE | LI_NO_RENDERER, "The rendering kit has not been started");
    if (!Rtc().loaded)
        return Fail(LI_ERR_STATE | LI_NO_RENDERER, "The ray tracer could not be loaded: " + Rtc().error);
    if (s.rendering)
        return Fail(LI_ERR_STATE, "A render is already running");
    const View& view = s.view;
    if (!view.set || view.width < 1 || view.height < 1)
        return Fail(LI_ERR_STATE, "The view or its resolution has not been set");
    const size_t pixels = static_cast<size_t>(view.width) * static_cast<size_t>(view.height);
    if ((pass.only != nullptr && pass.only->size() != pixels) ||
        (pass.sums != nullptr && pass.sums->size() != pixels * 3))
        return Fail(LI_ERR_STATE, "The pass's buffers are not the view's size");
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
    // The backdrop and environment are held too: a callback may set others.
    const std::shared_ptr<const Backdrop> backdrop = s.backdrop;
    const std::shared_ptr<const Environment> environment = s.environment;

    const Scene& scene = SceneOf(primitives);
    const Camera camera = kit::MakeCamera(view);
    const PixelRect rect = kit::RectOf(view);
    std::vector<uint8_t>& rgba = out->Pixels();
    // The depth buffer and channels are kept from render to render: fresh
    // pages for every frame cost more than filling old ones. A pass over
    // some pixels only keeps those of the render it refines.
    std::vector<float>& depth = s.depthScratch;
    if (pass.only == nullptr && pass.sums == nullptr) {
        depth.assign(pixels, std::numeric_limits<float>::infinity());
        s.channels.width = view.width;
        s.channels.height = view.height;
        s.channels.ids.assign(pixels, 0);
        s.channels.normals.assign(pixels * 3, 0.0f);
    }

    Frame frame;
    frame.camera = &camera;
    frame.scene = &scene;
    frame.plainShadows = PlainShadows(primitives);
    frame.style = &style;
    frame.lights = &lights;
    frame.shadows = !preview && style.photorealistic && style.shadows;
    frame.deep = !preview && style.photorealistic;
    frame.transparentShadows = ControlInt(LI_CONTROL_TRANSPARENT_SHADOWS, 0) != 0;
    frame.backdrop = backdrop.get();
    frame.environment = environment.get();
    frame.pass = pass;
    frame.side = pass.side > 0                   ? std::min(pass.side, 16)
                 : (!preview && style.antiAlias) ? std::max(2, style.oversampling)
                                                 : 1;
    frame.rgba = &rgba;
    frame.depth = &depth;
    frame.channels = &s.channels;

    constexpr int kTile = 16;
    const int tilesX = (rect.right - rect.left) / kTile + 1;
    const int tilesY = (rect.bottom - rect.top) / kTile + 1;
    const int tiles = tilesX * tilesY;
    const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    // Batches of many tiles a worker: each batch ends in a wait for its
    // slowest tile, and the callbacks run between batches. Without a
    // callback to run the whole picture is one batch, which no worker
    // waits in.
    const bool calledBack = s.progress != nullptr || s.interrupt != nullptr;
    const int batch = calledBack ? workers * 24 : tiles;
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
    if (status == LI_OK && pass.sums == nullptr)
        for (const auto& p : primitives)
            if (p->kind == PrimKind::polyline)
                kit::DrawPolyline(camera, *p, rect, &rgba, depth, p->finish.colour, p->lineWidth);
    if (status == LI_OK)
        Progress(LI_PROGRESS_END, 100.0);
    if (status == LI_OK && pass.only == nullptr && pass.sums == nullptr) {
        s.lastStyle = style;
        s.lastPreview = preview;
    }
    s.rendering = false;
    primitives.clear();
    for (LiHandle h : held)
        Release(h);
    return status;
}

}  // namespace kit

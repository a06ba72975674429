// The rendering kit's surfaces and surroundings: shader arguments read for a
// render, pictures read once and cached by path and modification time,
// texture spaces, colour shaders (plain, wrapped image, decal), backdrops
// and environments (see kit_photoreal.h).
//
// A picture that cannot be used (unreadable, cut short, over 4096 pixels a
// side) gives a diagnostic and leaves its shader without it: the colour
// stands in for a texture, the plain colour for a background, and an
// environment is refused.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "platform/render/kit_state.h"

namespace kit {

namespace {

// Inclusive limit: PictureOf lets a side of exactly 4096 through and refuses 4097.
constexpr int32_t kMostSide = 4096;
constexpr float kPi = 3.14159265358979f;

// The shared reader behind the Arg functions. The type goes in with the request and must come back
// unchanged, so an argument held under another type counts as absent. A type of 0 in the result
// means "not there"; callers test that before they use the value. A null shader gives the same
// answer, so optional sub-shaders need no check of their own.
KitArgValue Get(LiShader shader, const char* name, int32_t type) {
    KitArgValue v;
    v.Clear();
    v.type = type;
    if (shader == nullptr || LiShaderGetArg(shader, name, &v) != LI_OK || v.type != type)
        v.type = 0;
    return v;
}

// Floor rather than truncation keeps the result at or above zero for negative input: -0.25 gives
// 0.75.
float Frac(float v) {
    return v - std::floor(v);
}

// A zero vector has no direction, and a NaN length also fails the test, so both become +z. Callers
// can therefore divide by the largest component of the result.
V3 Unit3(const V3& a) {
    const float l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return l > 0.0f ? V3{a[0] / l, a[1] / l, a[2] / l} : V3{0.0f, 0.0f, 1.0f};
}

}  // namespace

V3 ArgColour(LiShader shader, const char* name, V3 fallback) {
    const KitArgValue v = Get(shader, name, KIT_COLOR);
    return v.type == 0 ? fallback : V3{v.v.f3[0], v.v.f3[1], v.v.f3[2]};
}

// The three components stand or fall together: one infinite or NaN component gives the whole
// fallback, never a mix of the two.
V3 ArgPoint(LiShader shader, const char* name, int32_t type, V3 fallback) {
    const KitArgValue v = Get(shader, name, type);
    if (v.type == 0 || !std::isfinite(v.v.f3[0]) || !std::isfinite(v.v.f3[1]) || !std::isfinite(v.v.f3[2]))
        return fallback;
    return {v.v.f3[0], v.v.f3[1], v.v.f3[2]};
}

float ArgFloat(LiShader shader, const char* name, float fallback) {
    const KitArgValue v = Get(shader, name, KIT_SFLOAT);
    return v.type == 0 || !std::isfinite(v.v.f) ? fallback : v.v.f;
}

// Get needs an exact type match, so the integer-like types are tried in turn and the first one
// present wins.
int32_t ArgInt(LiShader shader, const char* name, int32_t fallback) {
    for (int32_t type : {KIT_INT32, KIT_UINT32, KIT_ENUM, KIT_BITFIELD}) {
        const KitArgValue v = Get(shader, name, type);
        if (v.type != 0)
            return v.v.i32;
    }
    return fallback;
}

bool ArgBool(LiShader shader, const char* name, bool fallback) {
    const KitArgValue v = Get(shader, name, KIT_BOOLEAN);
    return v.type == 0 ? fallback : v.v.i32 != 0;
}

// Returns a copy the caller owns. A missing argument and a null string both give an empty string,
// which ReadPicture takes as "no picture named" and passes over without a diagnostic.
std::string ArgText(LiShader shader, const char* name) {
    const KitArgValue v = Get(shader, name, KIT_STRING);
    return v.type == 0 || v.v.str == nullptr ? std::string() : std::string(v.v.str);
}

LiShader ArgShader(LiShader shader, const char* name) {
    return Get(shader, name, KIT_SHADER).v.shader;
}

// The handle travels as the bits of a pointer argument and is never dereferenced here; 0 means the
// argument is absent.
LiHandle ArgHandle(LiShader shader, const char* name) {
    const KitArgValue v = Get(shader, name, KIT_POINTER);
    return v.type == 0 ? 0 : static_cast<LiHandle>(reinterpret_cast<uintptr_t>(v.v.ptr));
}

// Never returns null. A null shader or a failed enquiry gives an empty name, which matches no
// known kind, so the callers drop to their default branch; in BackdropOf that branch is a refusal.
const char* PrototypeOf(LiShader shader) {
    const char* name = nullptr;
    if (shader == nullptr || LiShaderEnquire(shader, nullptr, &name, nullptr, nullptr) != LI_OK ||
        name == nullptr)
        return "";
    return name;
}

// ---- Pictures ----

Picture PictureOf(LiHandle image) {
    const RenImage* pixels = LiImagePixels(image);
    if (pixels == nullptr || pixels->Empty()) {
        Fail(LI_ERR_HANDLE, "No image of handle " + std::to_string(image) + " with pixels");
        return nullptr;
    }
    if (pixels->Width() > kMostSide || pixels->Height() > kMostSide) {
        Fail(LI_ERR_RANGE, "A picture of " + std::to_string(pixels->Width()) + " x " +
                               std::to_string(pixels->Height()) + " pixels is over 4096 a side");
        return nullptr;
    }
    return std::make_shared<const RenImage>(*pixels);
}

// Looks the name up as a path, returns the cached copy while the file looks unchanged, and
// otherwise reads it again through a temporary image handle. The result is shared: shader nodes
// that hold an older copy keep it after the cache entry is replaced.
Picture ReadPicture(const std::string& name) {
    struct Cached {
        struct timespec modified {};
        off_t size = 0;
        Picture picture;
    };
    // Only the main thread reads pictures: shaders are resolved before a
    // render hands its tiles out.
    static std::map<std::string, Cached> cache;
    if (name.empty())
        return nullptr;
    const std::string path = LiImageFind(name.c_str());
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0) {
        Fail(LI_ERR_FILE, "The picture cannot be found: " + name);
        return nullptr;
    }
    // Seconds, nanoseconds and size must all match. The size catches a file rewritten with a
    // different length within the resolution of its time stamp.
    if (const auto found = cache.find(path);
        found != cache.end() && found->second.modified.tv_sec == info.st_mtim.tv_sec &&
        found->second.modified.tv_nsec == info.st_mtim.tv_nsec && found->second.size == info.st_size)
        return found->second.picture;
    const LiHandle image = LiImageRead(path.c_str());
    Picture picture = image != 0 ? PictureOf(image) : nullptr;
    if (image != 0)
        LiImageDestroy(image);
    // Only usable pictures are remembered. A failed read drops any older entry, so the next call
    // tries the file again instead of serving pixels that are no longer on disk.
    if (picture)
        cache[path] = Cached{info.st_mtim, info.st_size, picture};
    else
        cache.erase(path);
    return picture;
}

// Bilinear lookup with t running upwards, so t = 1 is the top edge. Wrapping repeats the picture;
// without it, coordinates outside 0..1 take the nearest edge texel.
V3 Sample(const RenImage& picture, float s, float t, bool wrap) {
    const int w = picture.Width(), h = picture.Height();
    // Coordinates that are not finite must be stopped here, since they are turned into integer
    // indices below.
    if (w < 1 || h < 1 || !std::isfinite(s) || !std::isfinite(t))
        return {0.0f, 0.0f, 0.0f};
    if (wrap) {
        s = Frac(s);
        t = Frac(t);
    }
    // Texel centres at (i + 0.5) / w; rows from the picture's top.
    const float x = s * static_cast<float>(w) - 0.5f, y = (1.0f - t) * static_cast<float>(h) - 0.5f;
    // Floor gives the upper left of the four texels and the remainders are the blend weights. With
    // w = 4 and s = 0.5, x is 1.5, so texels 1 and 2 count half each.
    const float fx = std::floor(x), fy = std::floor(y);
    const float ax = x - fx, ay = y - fy;
    // Neighbours may fall one step outside the picture. At s = 0, i is -1: wrapping turns it into
    // w - 1, so the seam blends with the far edge, and clamping turns it into 0. The added w is
    // needed because % keeps the sign of a negative index.
    const auto at = [&](int i, int j) {
        i = wrap ? ((i % w) + w) % w : std::clamp(i, 0, w - 1);
        j = wrap ? ((j % h) + h) % h : std::clamp(j, 0, h - 1);
        // Pixels are four bytes each, row by row; the fourth byte is not used. The index is worked
        // out in size_t.
        const uint8_t* p =
            picture.Pixels().data() + (static_cast<size_t>(j) * static_cast<size_t>(w) + i) * 4;
        return V3{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    };
    const int i = static_cast<int>(fx), j = static_cast<int>(fy);
    const V3 a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
    V3 out;
    for (int k = 0; k < 3; ++k)
        out[k] = (a[k] * (1 - ax) + b[k] * ax) * (1 - ay) + (c[k] * (1 - ax) + d[k] * ax) * ay;
    return out;
}

// ---- Texture spaces and colours ----

TexSpace TexSpaceOf(LiShader shader) {
    TexSpace space;
    const std::string name = PrototypeOf(shader);
    using K = TexSpace::Kind;
    // Several scales end up as divisors in TexCoords, so zero, negative and vanishingly small
    // values are replaced by 1.
    const auto positive = [](float v) { return v > 1e-9f ? v : 1.0f; };
    if (name == "uv") {
        space.kind = K::uv;
        space.scaleS = positive(ArgFloat(shader, "u scale", 1.0f));
        space.scaleT = positive(ArgFloat(shader, "v scale", 1.0f));
    } else if (name == "arbitrary plane") {
        space.kind = K::plane;
        space.origin = ArgPoint(shader, "origin", KIT_POINT, space.origin);
        space.normal = Unit3(ArgPoint(shader, "normal vector", KIT_VECTOR, space.normal));
        space.up = ArgPoint(shader, "up", KIT_VECTOR, space.up);
        space.scaleS = positive(ArgFloat(shader, "scale", 1.0f));
        // The aspect ratio is relative to the scale: scale 2 with ratio 0.5 gives 2 along s and 1
        // along t.
        space.scaleT = space.scaleS * positive(ArgFloat(shader, "aspect ratio", 1.0f));
    } else if (name == "cylindrical" || name == "spherical") {
        const bool cylinder = name == "cylindrical";
        space.kind = cylinder ? K::cylindrical : K::spherical;
        space.origin = ArgPoint(shader, "centre point", KIT_POINT, space.origin);
        space.normal = Unit3(ArgPoint(shader, "axis direction", KIT_VECTOR, space.normal));
        // The tracer multiplies the turn around the axis by this value, so 2 repeats the picture
        // twice around, whereas a larger scale in a plane or uv space stretches it.
        space.scaleS = positive(ArgFloat(shader, cylinder ? "scale around axis" : "longitude scale", 1.0f));
        // This one works differently in the two kinds: a divisor of the distance along the axis
        // for a cylinder, a multiplier of the latitude for a sphere.
        space.scaleT = positive(ArgFloat(shader, cylinder ? "scale along axis" : "latitude scale", 1.0f));
    } else if (name == "auto axis" || name == "x plane" || name == "y plane" || name == "z plane") {
        space.kind = name == "auto axis" ? K::autoAxis
                     : name[0] == 'x'    ? K::xPlane
                     : name[0] == 'y'    ? K::yPlane
                                         : K::zPlane;
        space.scaleS = space.scaleT = positive(ArgFloat(shader, "scale", 1.0f));
    }
    return space;
}

namespace {

// Describes how much of a decal covers its base, for Coverage in the tracer to evaluate at each
// point. An unknown or null shader leaves the default mask.
Mask MaskOf(LiShader shader) {
    Mask mask;
    const std::string name = PrototypeOf(shader);
    if (name == "plain") {
        // A plain transparency is what shows through: the decal covers the rest.
        const V3 clear = ArgColour(shader, "colour", {0.0f, 0.0f, 0.0f});
        // The mean of the three channels is turned round: a transparency of 0.25 in each gives a
        // cover of 0.75. With no colour given, the fallback of black makes the decal fully opaque.
        mask.amount = 1.0f - std::clamp((clear[0] + clear[1] + clear[2]) / 3.0f, 0.0f, 1.0f);
    } else if (name == "wrapped square" || name == "wrapped mask") {
        mask.kind = name == "wrapped square" ? Mask::Kind::square : Mask::Kind::image;
        mask.sMin = ArgFloat(shader, "s min", 0.0f);
        mask.sMax = ArgFloat(shader, "s max", 1.0f);
        mask.tMin = ArgFloat(shader, "t min", 0.0f);
        mask.tMax = ArgFloat(shader, "t max", 1.0f);
        mask.sFuzz = ArgFloat(shader, "s fuzz", 0.0f);
        mask.tFuzz = ArgFloat(shader, "t fuzz", 0.0f);
        if (mask.kind == Mask::Kind::image) {
            mask.invert = ArgBool(shader, "invert", false);
            // If this picture cannot be used the mask stays without one, and Coverage then returns
            // 0, so only the base colour shows.
            mask.image = ReadPicture(ArgText(shader, "file name"));
        }
    }
    return mask;
}

}  // namespace

// Resolves a colour shader into a tree that needs no further shader calls while rays are traced.
// It never returns null: a null or unknown shader becomes a plain node, so a decal with no base or
// decal colour still gets valid children.
std::shared_ptr<const ColourNode> ColourOf(LiShader shader) {
    auto node = std::make_shared<ColourNode>();
    const std::string name = PrototypeOf(shader);
    if (name == "wrapped image") {
        node->kind = ColourNode::Kind::image;
        // A negative brightness would give negative light, so it is held at 0.
        node->brightness = std::max(0.0f, ArgFloat(shader, "brightness", 1.0f));
        node->space = TexSpaceOf(ArgShader(shader, "texture"));
        node->image = ReadPicture(ArgText(shader, "file name"));
    } else if (name == "decal") {
        // The colour and reflectance decals both layer a decal colour over a
        // base one; the reflectance's selector is its mask.
        node->kind = ColourNode::Kind::decal;
        // The two decal kinds share one prototype name, so they are told apart by the arguments
        // only the reflectance is expected to carry. This decides which argument supplies the
        // mask.
        const bool reflectance =
            ArgShader(shader, "selector") != nullptr || ArgShader(shader, "base reflectance") != nullptr;
        node->base = ColourOf(ArgShader(shader, "base colour"));
        node->decal = ColourOf(ArgShader(shader, "decal colour"));
        node->space = TexSpaceOf(ArgShader(shader, "decal texture space"));
        node->mask = MaskOf(ArgShader(shader, reflectance ? "selector" : "decal transparency"));
    } else {
        node->colour = ArgColour(shader, "colour", node->colour);
    }
    return node;
}

// Writes to out only on success, so a refusal leaves the caller's present backdrop as it was.
bool BackdropOf(LiShader shader, std::shared_ptr<const Backdrop>* out) {
    auto backdrop = std::make_shared<Backdrop>();
    const std::string name = PrototypeOf(shader);
    if (name == "plain") {
        backdrop->top = backdrop->bottom = ArgColour(shader, "colour", backdrop->top);
    } else if (name == "graduated") {
        backdrop->kind = Backdrop::Kind::graduated;
        backdrop->top = ArgColour(shader, "top colour", backdrop->top);
        backdrop->bottom = ArgColour(shader, "bottom colour", backdrop->bottom);
    } else if (name == "scaled image") {
        // Without its picture the backdrop is black, as a plain one would be.
        backdrop->kind = Backdrop::Kind::image;
        backdrop->image = ReadPicture(ArgText(shader, "file name"));
        const KitArgValue region = Get(shader, "region", KIT_BOUNDS);
        // Taken only when both ranges have positive extent, because the tracer divides by their
        // widths. Otherwise the default region stays.
        if (region.type != 0 && region.v.f6[1] > region.v.f6[0] && region.v.f6[3] > region.v.f6[2])
            for (int k = 0; k < 4; ++k)
                backdrop->region[k] = region.v.f6[k];
    } else if (name == "environment") {
        backdrop->kind = Backdrop::Kind::environment;
    } else if (name == "ray cube") {
        backdrop->kind = Backdrop::Kind::rayCube;
        const char* names[4] = {"primary shader", "secondary shader", "refracted shader", "reflected shader"};
        // The order must match the tracer's RayKind, which indexes rays directly: primary,
        // secondary, refracted, reflected. An absent shader leaves its entry null, which traces as
        // black.
        for (int k = 0; k < 4; ++k) {
            const LiShader sub = ArgShader(shader, names[k]);
            // A ray cube inside a ray cube is skipped, which also limits this recursion to one
            // level. Any other sub-shader that is refused makes the whole ray cube fail.
            if (sub != nullptr && std::strcmp(PrototypeOf(sub), "ray cube") != 0 &&
                !BackdropOf(sub, &backdrop->rays[k]))
                return false;
        }
    } else {
        Fail(LI_ERR_VALUE, "No background of kind \"" + name + "\"");
        return false;
    }
    *out = std::move(backdrop);
    return true;
}

// ---- Environments ----

namespace {

// A missing picture gives black, which is how a cube face left out by the caller appears. Edges
// are clamped, so a face never bleeds in its opposite side.
V3 Look(const Picture& p, float s, float t) {
    return p ? Sample(*p, s, t, false) : V3{0.0f, 0.0f, 0.0f};
}

// The cube face a direction leaves by and its (s, t) in -1..1 on that face,
// seen from inside with z up (see kit_photoreal.h).
int CubeFace(const V3& d, float* s, float* t) {
    const float ax = std::fabs(d[0]), ay = std::fabs(d[1]), az = std::fabs(d[2]);
    // The largest component picks the face and, as the divisor, brings the other two into -1..1.
    // Ties go to x, then y. Faces are numbered +x, -x, +y, -y, +z, -z.
    if (ax >= ay && ax >= az) {
        *s = (d[0] > 0 ? -d[1] : d[1]) / ax;
        *t = d[2] / ax;
        return d[0] > 0 ? 0 : 1;
    }
    if (ay >= az) {
        *s = (d[1] > 0 ? d[0] : -d[0]) / ay;
        *t = d[2] / ay;
        return d[1] > 0 ? 2 : 3;
    }
    *s = d[0] / az;
    *t = (d[2] > 0 ? -d[1] : d[1]) / az;
    return d[2] > 0 ? 4 : 5;
}

}  // namespace

// Maps a direction to picture coordinates with +y as straight ahead and +z as up. The origin of
// the ray matters only for a fixed environment; for the others the surroundings are infinitely far
// away.
V3 Environment::Look(const V3& from, const V3& direction) const {
    V3 d = Unit3(direction);
    if (fixed && size > 0.0f) {
        // Parallax: the direction from the centre to where the ray leaves the cube.
        const float half = size * 0.5f;
        // Finds the nearest wall ahead along each axis; axes the ray barely moves along are
        // skipped to avoid dividing by almost zero. With the centre at 0, size 10, a ray from (3,
        // 0, 0) along +y leaves at distance 5, so the lookup direction becomes (3, 5, 0) made
        // unit.
        float leave = std::numeric_limits<float>::infinity();
        for (int k = 0; k < 3; ++k)
            if (std::fabs(d[k]) > 1e-12f) {
                const float wall = centre[k] + (d[k] > 0 ? half : -half);
                leave = std::min(leave, (wall - from[k]) / d[k]);
            }
        // From outside the cube the distance may be negative; the direction is then used as it
        // came.
        if (std::isfinite(leave) && leave > 0.0f)
            d = Unit3({from[0] + d[0] * leave - centre[0], from[1] + d[1] * leave - centre[1],
                       from[2] + d[2] * leave - centre[2]});
    }
    float s = 0.0f, t = 0.0f;
    switch (type) {
        case LI_ENV_CUBE: {
            const int face = CubeFace(d, &s, &t);
            // Shifts -1..1 to the 0..1 that Sample takes. The kit:: prefix is needed because the
            // member function of the same name hides the free one here.
            return kit::Look(faces[face], (s + 1) * 0.5f, (t + 1) * 0.5f);
        }
        case LI_ENV_CROSS: {
            const int face = CubeFace(d, &s, &t);
            const Picture& p = faces[0];
            if (!p)
                return {0.0f, 0.0f, 0.0f};
            // Orientation alone chooses the layout; the exact 4:3 proportion is not checked.
            const bool wide = p->Width() > p->Height();
            // Each face's square (column, row from the top) in a 4 x 3 or 3 x 4 grid.
            static const int wideCells[6][2] = {{2, 1}, {0, 1}, {1, 1}, {3, 1}, {1, 0}, {1, 2}};
            static const int tallCells[6][2] = {{2, 1}, {0, 1}, {1, 1}, {1, 3}, {1, 0}, {1, 2}};
            const int* cell = wide ? wideCells[face] : tallCells[face];
            // In the tall layout the -y face hangs below the bottom face and so lies upside down;
            // negating both coordinates is a half turn.
            if (!wide && face == 3) {
                s = -s;
                t = -t;
            }
            const float columns = wide ? 4.0f : 3.0f, rows = wide ? 3.0f : 4.0f;
            // For the +x face of a wide cross, cell (2, 1) at its middle gives u = 2.5 / 4 = 0.625
            // and v = 1 - 1.5 / 3 = 0.5. Cell rows count from the top while t runs upwards, hence
            // the flips.
            const float u = (static_cast<float>(cell[0]) + (s + 1) * 0.5f) / columns;
            const float v = 1.0f - (static_cast<float>(cell[1]) + (1 - t) * 0.5f) / rows;
            return kit::Look(p, u, v);
        }
        case LI_ENV_SPHERE: {
            // The mirror ball's normal halfway between the view back to the camera and d.
            const V3 n = Unit3({d[0], d[1] - 1.0f, d[2]});
            return kit::Look(faces[0], (n[0] + 1) * 0.5f, (n[2] + 1) * 0.5f);
        }
        case LI_ENV_ANGULAR: {
            // The distance from the picture's centre grows evenly with the angle from +y: +x is 90
            // degrees away, so r = 0.5 and the lookup is at (0.75, 0.5). The clamp keeps rounding
            // from pushing acos outside its domain.
            const float r = std::acos(std::clamp(d[1], -1.0f, 1.0f)) / kPi;
            const float across = std::sqrt(d[0] * d[0] + d[2] * d[2]);
            const float cx = across > 1e-9f ? d[0] / across : 0.0f,
                        cz = across > 1e-9f ? d[2] / across : 0.0f;
            return kit::Look(faces[0], 0.5f + 0.5f * r * cx, 0.5f + 0.5f * r * cz);
        }
        default: {  // lat-long
            // +y falls in the middle of the picture and +x three quarters across, at s = 0.75; +z
            // is the top edge.
            const float longitude = std::atan2(d[0], d[1]);
            const float latitude = std::asin(std::clamp(d[2], -1.0f, 1.0f));
            return kit::Look(faces[0], 0.5f + longitude / (2 * kPi), 0.5f + latitude / kPi);
        }
    }
}

}  // namespace kit

using namespace kit;

namespace {

// The table holds one shared reference; LiEnvironmentSet takes another.
LiHandle AddEnvironment(std::shared_ptr<Environment> environment) {
    const LiHandle id = NewId();
    S().environments[id] = std::move(environment);
    return id;
}

// Builds the environments made from one picture. A null centre means surroundings at infinity, and
// size is then ignored. Arguments are checked before the pixels are copied, and the table changes
// only once everything has succeeded, so a return of 0 leaves nothing behind.
LiHandle Single(LiHandle image, int32_t type, const float* centre, float size) {
    if (centre != nullptr && (!std::isfinite(centre[0]) || !std::isfinite(centre[1]) ||
                              !std::isfinite(centre[2]) || !std::isfinite(size) || size <= 0.0f)) {
        Fail(LI_ERR_VALUE, "A fixed environment needs a finite centre and a size above 0");
        return 0;
    }
    Picture picture = PictureOf(image);
    if (!picture)
        return 0;
    auto environment = std::make_shared<Environment>();
    environment->type = type;
    environment->faces[0] = std::move(picture);
    if (centre != nullptr) {
        environment->fixed = true;
        environment->centre = {centre[0], centre[1], centre[2]};
        environment->size = size;
    }
    return AddEnvironment(std::move(environment));
}

LiHandle Cube(const LiHandle images[6], const float* centre, float size) {
    if (images == nullptr) {
        Fail(LI_ERR_NULL, "A cube environment needs its six pictures");
        return 0;
    }
    if (centre != nullptr && (!std::isfinite(centre[0]) || !std::isfinite(centre[1]) ||
                              !std::isfinite(centre[2]) || !std::isfinite(size) || size <= 0.0f)) {
        Fail(LI_ERR_VALUE, "A fixed environment needs a finite centre and a size above 0");
        return 0;
    }
    auto environment = std::make_shared<Environment>();
    environment->type = LI_ENV_CUBE;
    for (int k = 0; k < 6; ++k) {
        // A handle of 0 leaves that face black on purpose, while a handle that is given but
        // unusable refuses the whole cube.
        if (images[k] == 0)
            continue;
        environment->faces[k] = PictureOf(images[k]);
        if (!environment->faces[k])
            return 0;
    }
    if (centre != nullptr) {
        environment->fixed = true;
        environment->centre = {centre[0], centre[1], centre[2]};
        environment->size = size;
    }
    return AddEnvironment(std::move(environment));
}

}  // namespace

LiHandle LiEnvironmentCreateCube(const LiHandle images[6]) {
    return Cube(images, nullptr, 0.0f);
}

LiHandle LiEnvironmentCreateFixedCube(const LiHandle images[6], const float centre[3], float size) {
    // This check cannot be left to Cube, which reads a null centre as a request for a cube that is
    // not fixed.
    if (centre == nullptr) {
        Fail(LI_ERR_NULL, "A fixed environment needs its centre");
        return 0;
    }
    return Cube(images, centre, size);
}

LiHandle LiEnvironmentCreateCross(LiHandle image) {
    return Single(image, LI_ENV_CROSS, nullptr, 0.0f);
}

LiHandle LiEnvironmentCreateFixedCross(LiHandle image, const float centre[3], float size) {
    if (centre == nullptr) {
        Fail(LI_ERR_NULL, "A fixed environment needs its centre");
        return 0;
    }
    return Single(image, LI_ENV_CROSS, centre, size);
}

LiHandle LiEnvironmentCreateSphere(LiHandle image) {
    return Single(image, LI_ENV_SPHERE, nullptr, 0.0f);
}

LiHandle LiEnvironmentCreate(LiHandle image, int32_t mapType) {
    // The cube type is refused because it needs six pictures; Single itself does not check the
    // type it is given.
    if (mapType != LI_ENV_SPHERE && mapType != LI_ENV_CROSS && mapType != LI_ENV_LATLONG &&
        mapType != LI_ENV_ANGULAR) {
        Fail(LI_ERR_VALUE, "No single-picture environment of kind " + std::to_string(mapType));
        return 0;
    }
    return Single(image, mapType, nullptr, 0.0f);
}

// Guesses the layout from the proportions alone: 1024 x 1024 is angular, 2048 x 1024 lat-long,
// 1024 x 768 or 768 x 1024 a cross, and 1920 x 1080 falls through to sphere. A square mirror-ball
// picture is therefore reported as angular.
int32_t li_MapTypeOfSize(int32_t width, int32_t height) {
    // Widened so the products below cannot overflow; comparing products keeps the ratio tests
    // exact, with no rounding.
    const int64_t w = width, h = height;
    if (w == h)
        return LI_ENV_ANGULAR;
    if (w == 2 * h)
        return LI_ENV_LATLONG;
    if (3 * w == 4 * h || 4 * w == 3 * h)
        return LI_ENV_CROSS;
    return LI_ENV_SPHERE;
}

// Only reports a type and creates nothing. Failure is -1, not 0, and the limit on picture size is
// not applied until an environment is created.
int32_t LiEnvironmentDetectMapType(LiHandle image) {
    const RenImage* pixels = LiImagePixels(image);
    if (pixels == nullptr || pixels->Empty()) {
        Fail(LI_ERR_HANDLE, "No image of handle " + std::to_string(image) + " with pixels");
        return -1;
    }
    return li_MapTypeOfSize(pixels->Width(), pixels->Height());
}

// Removes the handle only. If the environment is the current one, the reference taken by
// LiEnvironmentSet keeps it in use until another is set.
int32_t LiEnvironmentDestroy(LiHandle environment) {
    if (S().environments.erase(environment) == 0)
        return Fail(LI_ERR_HANDLE, "No environment of handle " + std::to_string(environment));
    return LI_OK;
}

int32_t LiEnvironmentSet(LiHandle environment) {
    if (environment == 0) {
        S().environment = nullptr;
        return LI_OK;
    }
    // An unknown handle is reported and the current environment stays in place.
    const auto found = S().environments.find(environment);
    if (found == S().environments.end())
        return Fail(LI_ERR_HANDLE, "No environment of handle " + std::to_string(environment));
    // Shares ownership instead of storing the handle, so later renders do not depend on the table
    // entry. A render already running holds its own reference and is not affected.
    S().environment = found->second;
    return LI_OK;
}

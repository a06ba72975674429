// The rendering kit's tables, shared by the files that implement kit_ops.h:
// the system state, controls, callbacks, primitives, lists, the view, images,
// drivers and kit files. Not for callers of the kit.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/kit_ops.h"
#include "platform/render/kit_photoreal.h"
#include "platform/render/ren_image.h"

namespace kit {

enum class PrimKind { mesh, polyline, sphere, cone, disk };

using V3 = std::array<float, 3>;

// How a point of a surface finds its texture coordinates: the kinds of the
// texture-space shaders, their placement read when the shader is bound.
struct TexSpace {
    enum class Kind { none, uv, plane, cylindrical, spherical, autoAxis, xPlane, yPlane, zPlane };
    Kind kind = Kind::none;
    V3 origin{0.0f, 0.0f, 0.0f}, normal{0.0f, 0.0f, 1.0f}, up{0.0f, 1.0f, 0.0f};
    float scaleS = 1.0f, scaleT = 1.0f;  // model units (or turns) a repeat
};

// A picture a shader samples, shared by every primitive that uses it.
using Picture = std::shared_ptr<const RenImage>;

// What covers a decal: a plain amount, the inside of a square of texture
// space, or the brightness of a mask picture (1 covered, 0 not).
struct Mask {
    enum class Kind { plain, square, image } kind = Kind::plain;
    float amount = 1.0f;
    float sMin = 0.0f, sMax = 1.0f, tMin = 0.0f, tMax = 1.0f, sFuzz = 0.0f, tFuzz = 0.0f;
    Picture image;
    bool invert = false;
};

// A colour shader as the render samples it: one colour, a picture wrapped
// over texture space, or a decal over a base colour.
struct ColourNode {
    enum class Kind { plain, image, decal } kind = Kind::plain;
    V3 colour{1.0f, 1.0f, 1.0f};
    Picture image;  // null: the picture could not be read, the colour stands
    float brightness = 1.0f;
    TexSpace space;  // kind none: the primitive's
    std::shared_ptr<const ColourNode> base, decal;
    Mask mask;
};

// The colour and finish a primitive is shaded with, read from its material
// when the material is set.
struct Finish {
    std::array<float, 3> colour{1.0f, 1.0f, 1.0f};
    float diffuse = 1.0f;
    float specular = 0.0f;
    float roughness = 0.0f;
    float mirror = 0.0f;  // share of the reflected ray
    V3 specularColour{1.0f, 1.0f, 1.0f};
    V3 transmission{0.0f, 0.0f, 0.0f};  // what passes through, 0..1
    float refractiveIndex = 1.0f;
    std::shared_ptr<const ColourNode> texture;  // null: colour alone
    TexSpace space;                             // the material's texture space
};

struct Primitive {
    PrimKind kind = PrimKind::mesh;
    int32_t refs = 1;        // the caller's, each list's and a running render's
    bool destroyed = false;  // the caller gave its reference back
    // Mesh and polyline: positions (x, y, z), normals and texture coordinates
    // a vertex (normals and texture coordinates may be empty); faces of 3 or 4
    // vertices in faceSizes and indices.
    std::vector<float> positions, normals, texture;
    std::vector<int32_t> faceSizes, indices;
    // Analytic shapes: two centres, two radii, a normal (disk).
    std::array<float, 3> a{}, b{}, normal{};
    float radiusA = 0.0f, radiusB = 0.0f;
    Finish finish;
    TexSpace textureSpace;  // kind none: the material's
    int32_t sides = LI_SIDED_TWO;
    bool castShadow = true, receiveShadow = true, backdrop = false;
    int32_t lineWidth = 1;
    int32_t lightTag = 0;
};

struct View {
    bool set = false;
    std::array<float, 3> eye{}, target{}, up{};
    int32_t projection = LI_PROJECTION_PERSPECTIVE;
    float value = 45.0f;
    int32_t width = 0, height = 0;
    bool autoClip = true;
    float nearClip = 0.0f, farClip = 0.0f;
    int32_t left = -1, right = -1, top = -1, bottom = -1;
};

// An emission set: intensity factors over horizontal and vertical angles
// (degrees), a row of horizontal values for each vertical angle.
struct Emission {
    std::vector<float> horizontal, vertical, intensities;
    float At(float horizontalDegrees, float verticalDegrees) const;
};

enum class LightKind { ambient, distant, point, spot, projector, line, area };

struct Light {
    LightKind kind = LightKind::distant;
    bool ambient = false;
    std::array<float, 3> colour{1.0f, 1.0f, 1.0f};
    std::array<float, 3> direction{0.0f, 0.0f, -1.0f};  // the way the light travels
    bool shadows = false;
    V3 position{0.0f, 0.0f, 0.0f};
    int32_t fallOff = 1;
    float cosOuter = -1.0f, cosInner = -1.0f;  // spot: the cone's edge and its full-strength core
    float beam = 0.0f;                         // spot: the beam distribution exponent
    int32_t samples = 1;                       // points a shadow is sampled at
    float radius = 0.0f;                       // point and spot: the soft light's radius
    float spread = 0.0f;                       // distant: the soft light's angular radius (radians)
    // Projector: the picture over the field, its axes and half field tangents.
    Picture picture;
    V3 right{1.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
    float tanHalfX = 1.0f, tanHalfY = 1.0f;
    // Line and area emitters: segments (pairs of points) or triangles, with
    // the running length or area for picking a sample in proportion.
    std::vector<V3> points;
    std::vector<float> cumulative;
    std::shared_ptr<const Emission> emission;
};

struct Style {
    bool photorealistic = false;
    bool vector = false;  // lines only, over the last picture
    bool iir = false;     // progressive: each pass adds samples to the current refinement object
    std::array<float, 3> lineColour{0.0f, 0.0f, 0.0f};
    bool faceted = false;
    bool shadows = true;
    bool transparency = true, reflections = true;
    int32_t maxBounces = 6;
    float minContribution = 5.0f;  // percent of the pixel below which a ray is not followed
    bool antiAlias = false;
    int32_t oversampling = 1;
    // The edge overlay: which edges, and all of a mesh's edges or its features only.
    uint32_t visibleEdges = 13, ignoreEdges = 16;
    bool allEdges = false;
};

// A backdrop: what a ray that meets nothing sees.
struct Backdrop {
    enum class Kind { plain, graduated, image, environment, rayCube } kind = Kind::plain;
    V3 top{0.0f, 0.0f, 0.0f}, bottom{0.0f, 0.0f, 0.0f};
    Picture image;
    float region[4] = {0.0f, 1.0f, 0.0f, 1.0f};  // the picture's span of the screen: x from, to, y from, to
    // Ray cube: primary, secondary, refracted and reflected rays.
    std::shared_ptr<const Backdrop> rays[4];
};

// An environment: pictures around the scene looked up by direction.
struct Environment {
    int32_t type = 0;  // LI_ENV_*
    Picture faces[6];  // cube: +x, -x, +y, -y, +z, -z; other kinds: faces[0]
    bool fixed = false;
    V3 centre{0.0f, 0.0f, 0.0f};
    float size = 0.0f;
    // The colour seen along a direction from a point (the point matters for fixed maps only).
    V3 Look(const V3& from, const V3& direction) const;
};

// The channels of the last render kept for the passes after it: the
// primitive met at each pixel (0 none), its normal and its depth.
struct Channels {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> ids;
    std::vector<float> normals;  // three a pixel
};

struct ScreenBuffer {
    int32_t width = 0, height = 0;
    bool allocated = false;
    RenImage picture;
};

// A progressive picture: sums of every pass's samples a pixel.
struct Refinement {
    int32_t width = 0, height = 0;
    int32_t passes = 0;
    std::vector<float> sums;  // three a pixel
    Style style;
};

struct Image {
    int32_t width = 0, height = 0;
    RenImage pixels;  // empty until allocated
};

enum class DriverKind { image, window, bmp, tga, tif, jpg, lwi, ps, qtvr };

struct Driver {
    DriverKind kind = DriverKind::image;
    std::map<int32_t, KitArgValue> controls;
    RenImage last;  // the window driver's last picture, re-presented on refresh
};

struct StoredControl {
    KitArgValue value{};
    std::string text;
};

struct State {
    bool started = false;
    std::map<int32_t, StoredControl> controls;
    LiCallback diagnostic = nullptr, progress = nullptr, interrupt = nullptr;
    LiHandle nextId = 1;
    std::unordered_map<LiHandle, std::shared_ptr<Primitive>> primitives;
    std::unordered_map<LiHandle, std::vector<LiHandle>> lists;
    std::unordered_map<LiHandle, Image> images;
    std::unordered_map<LiHandle, FILE*> files;
    std::map<DriverKind, LiHandle> driverIds;
    std::unordered_map<LiHandle, Driver> drivers;
    LiHandle currentList = 0;
    LiHandle currentDriver = 0;
    LiShaderReference lights = nullptr;
    View view;
    bool rendering = false;
    int32_t lineThickness = 0;        // the line pass's width in pixels; 0: each polyline's own
    std::vector<float> depthScratch;  // the last render's depth along the view a pixel
    LiWindowPresent present = nullptr;
    LiPostScriptWriter postScript = nullptr;
    std::shared_ptr<const Backdrop> backdrop;  // null: black
    std::unordered_map<LiHandle, std::shared_ptr<const Environment>> environments;
    std::shared_ptr<const Environment> environment;
    std::unordered_map<LiHandle, std::shared_ptr<const Emission>> emissions;
    std::unordered_map<LiHandle, std::array<int32_t, 7>> timeDates;  // year .. second, zone
    std::unordered_map<LiHandle, std::array<double, 4>> skies;       // cloudiness, aod, alpha, pressure
    std::unordered_map<LiHandle, ScreenBuffer> screenBuffers;
    LiHandle currentScreenBuffer = 0;
    std::unordered_map<LiHandle, Refinement> refinements;
    LiHandle currentRefinement = 0;
    std::vector<std::string> postprocess;  // the post-process list's prototype names
    Channels channels;
    Style lastStyle;
    bool lastPreview = false;
};

State& S();

// Reports the error to the diagnostics callback and answers its status.
int32_t Fail(int32_t number, const std::string& text);
LiHandle NewId();
// The primitive of a live handle; null for 0, an unknown or a destroyed one.
Primitive* FindPrimitive(LiHandle handle);
// Gives back one reference; the primitive goes with its last.
void Release(LiHandle handle);
void Retain(LiHandle handle);
// The stored control's integer, float or text, or the fallback.
int32_t ControlInt(int32_t code, int32_t fallback);
std::string ControlText(int32_t code);

// The lights of the light list as a render sees them; false with a
// diagnostic for a light of a kind the kit does not know.
bool CurrentLights(std::vector<Light>* lights);
// The render style's settings; false for a handle that is no render style.
bool StyleOf(LiShader style, Style* out);

// Draws the current list's polylines, and the edges of its meshes as the
// style's edge bits ask, over the picture in the style's line colour, hidden
// behind the surfaces of the last render when the picture is that render's
// size.
int32_t DrawLines(const Style& style, RenImage* picture);

// Renders the current list with the view into the image (sized to the view);
// the status of the render.
int32_t Render(const Style& style, bool preview, RenImage* out);

// What a render pass does beyond one ray a pixel: a pass number that seeds
// its samples, pixels to do again (the others are left as they are), samples
// a pixel side, and sums to add the samples to instead of the picture.
struct Pass {
    uint32_t seed = 0;
    const std::vector<uint8_t>* only = nullptr;
    int32_t side = 0;  // 0: the style's
    std::vector<float>* sums = nullptr;
};
int32_t RenderPass(const Style& style, bool preview, const Pass& pass, RenImage* out);
// Lets go of the scene kept from the last render.
void ForgetScene();

// The picture file read and cached by path and modification time; null,
// with a diagnostic, for a file that cannot be read or is over 4096 pixels
// a side. Bare names are looked for in the image search paths.
Picture ReadPicture(const std::string& name);
// A kit image's pixels as a shared picture; null with a diagnostic for a
// bad handle, no pixels or more than 4096 pixels a side.
Picture PictureOf(LiHandle image);
// Bilinear, wrapping in s and t (0..1 over the picture, t up from its bottom).
V3 Sample(const RenImage& picture, float s, float t, bool wrap);

// The texture space, colour node and backdrop a shader stands for.
TexSpace TexSpaceOf(LiShader shader);
std::shared_ptr<const ColourNode> ColourOf(LiShader shader);
// False, with a diagnostic, for a shader that is no background this kit draws.
bool BackdropOf(LiShader shader, std::shared_ptr<const Backdrop>* out);

// The shader's argument of that type, or the fallback.
V3 ArgColour(LiShader shader, const char* name, V3 fallback);
V3 ArgPoint(LiShader shader, const char* name, int32_t type, V3 fallback);
float ArgFloat(LiShader shader, const char* name, float fallback);
int32_t ArgInt(LiShader shader, const char* name, int32_t fallback);
bool ArgBool(LiShader shader, const char* name, bool fallback);
std::string ArgText(LiShader shader, const char* name);
LiShader ArgShader(LiShader shader, const char* name);
LiHandle ArgHandle(LiShader shader, const char* name);
const char* PrototypeOf(LiShader shader);

// Hands the picture to the current driver (kit_images.cpp).
int32_t DeliverToDriver(RenImage picture);
// A render entry's work when a screen buffer or a refinement object takes
// the render instead of the driver; false when neither does.
bool RenderElsewhere(const Style& style, bool preview, int32_t* status);
// Runs the post-process list over the current screen buffer and hands the
// result to the driver.
int32_t RunPostprocess();

}  // namespace kit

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
#include "platform/render/ren_image.h"

namespace kit {

enum class PrimKind { mesh, polyline, sphere, cone, disk };

// The colour and finish a primitive is shaded with, read from its material
// when the material is set.
struct Finish {
    std::array<float, 3> colour{1.0f, 1.0f, 1.0f};
    float diffuse = 1.0f;
    float specular = 0.0f;
    float roughness = 0.0f;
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
    LiShader textureSpace = nullptr;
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

struct Light {
    bool ambient = false;
    std::array<float, 3> colour{1.0f, 1.0f, 1.0f};
    std::array<float, 3> direction{0.0f, 0.0f, -1.0f};  // the way the light travels
    bool shadows = false;
};

struct Style {
    bool photorealistic = false;
    bool vector = false;  // lines only, over the last picture
    std::array<float, 3> lineColour{0.0f, 0.0f, 0.0f};
    bool faceted = false;
    bool shadows = true;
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
    std::array<float, 3> backgroundTop{0.0f, 0.0f, 0.0f}, backgroundBottom{0.0f, 0.0f, 0.0f};
    View view;
    bool rendering = false;
    int32_t lineThickness = 0;        // the line pass's width in pixels; 0: each polyline's own
    std::vector<float> depthScratch;  // the last render's depth along the view a pixel
    LiWindowPresent present = nullptr;
    LiPostScriptWriter postScript = nullptr;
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

// Draws the current list's polylines over the picture in the style's line
// colour, hidden behind the surfaces of the last render when the picture is
// that render's size.
int32_t DrawLines(const Style& style, RenImage* picture);

// Renders the current list with the view into the image (sized to the view);
// the status of the render.
int32_t Render(const Style& style, bool preview, RenImage* out);

}  // namespace kit

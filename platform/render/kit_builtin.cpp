// The kit's built-in shader prototypes: what the program's materials, decals,
// texture spaces, backgrounds, foregrounds and lights are made from. Factors
// and colour components run from 0 to 1; scales are positive numbers with no
// upper bound.
#include <utility>

#include "platform/render/kit_registry.h"

namespace {

using namespace kitdecl;

constexpr int32_t kColor = 0x50001;
constexpr int32_t kReflectance = 0x50002;
constexpr int32_t kTransparency = 0x50003;
constexpr int32_t kDisplacement = 0x50004;
constexpr int32_t kTextureSpace = 0x50005;
constexpr int32_t kForeground = 0x50006;
constexpr int32_t kBackground = 0x50007;
constexpr int32_t kLight = 0x50008;

// Both bounds apply.
constexpr int32_t kClosed[2] = {1, 1};
// A lower bound only: scales and lengths.
constexpr int32_t kFromZero[2] = {1, 0};

class Builder {
  public:
    Builder(int32_t classCode, const char* name) : prototype_(std::make_unique<LiPrototype>()) {
        prototype_->classCode = classCode;
        prototype_->name = name;
    }
    Builder& Add(std::unique_ptr<LiArgument> arg) {
        prototype_->args.push_back(std::move(arg));
        return *this;
    }
    // A float factor from 0 to 1.
    Builder& Factor(const char* name, float value) {
        auto arg = Float(name, value);
        arg->set4 = FloatRange(0.0f, 1.0f, kClosed);
        return Add(std::move(arg));
    }
    // A float scale above 0, without an upper bound.
    Builder& Scale(const char* name, float value) {
        auto arg = Float(name, value);
        arg->set4 = FloatRange(0.0f, 1e6f, kFromZero);
        return Add(std::move(arg));
    }
    // A colour with components from 0 to 1.
    Builder& Colour(const char* name, float r, float g, float b) {
        auto arg = Color(name, r, g, b);
        arg->set4 = ComponentRanges(0.0f, 1.0f);
        return Add(std::move(arg));
    }
    Builder& Point(const char* name, float x, float y, float z) {
        return Add(Triple(name, KIT_POINT, x, y, z));
    }
    Builder& Vector(const char* name, float x, float y, float z) {
        return Add(Triple(name, KIT_VECTOR, x, y, z));
    }
    Builder& Sub(const char* name, int32_t shaderClass) { return Add(Shader(name, shaderClass)); }
    ~Builder() { kit_AddPrototype(std::move(prototype_)); }

  private:
    std::unique_ptr<LiPrototype> prototype_;
};

void Colours() {
    Builder(kColor, "plain").Colour("colour", 1.0f, 1.0f, 1.0f);
    Builder(kColor, "decal")
        .Sub("base colour", kColor)
        .Sub("decal colour", kColor)
        .Sub("decal transparency", kTransparency)
        .Sub("decal texture space", kTextureSpace);
    Builder(kColor, "wrapped image")
        .Add(Text("file name", ""))
        .Sub("texture", kTextureSpace)
        .Scale("brightness", 1.0f);
}

void Reflectances() {
    Builder(kReflectance, "mirror")
        .Factor("ambient factor", 1.0f)
        .Factor("diffuse factor", 1.0f)
        .Factor("specular factor", 1.0f)
        .Factor("mirror factor", 0.0f)
        .Factor("roughness", 0.0f)
        .Colour("specular colour", 1.0f, 1.0f, 1.0f);
    Builder(kReflectance, "decal")
        .Sub("selector", kTransparency)
        .Sub("decal texture space", kTextureSpace)
        .Sub("base transparency", kTransparency)
        .Sub("decal transparency", kTransparency)
        .Sub("base reflectance", kReflectance)
        .Sub("decal reflectance", kReflectance)
        .Sub("base displacement", kDisplacement)
        .Sub("decal displacement", kDisplacement)
        .Sub("base colour", kColor)
        .Sub("decal colour", kColor);
    Builder(kReflectance, "environment")
        .Add(Text("file name", ""))
        .Factor("ambient factor", 1.0f)
        .Factor("mirror factor", 0.5f);
}

void Transparencies() {
    // The colour is what passes through (0 opaque, 1 clear); light bends by
    // the refractive index where it enters and leaves.
    Builder(kTransparency, "plain").Colour("colour", 0.0f, 0.0f, 0.0f).Scale("refractive index", 1.0f);
    Builder(kTransparency, "wrapped square")
        .Factor("s min", 0.0f)
        .Factor("s max", 1.0f)
        .Factor("t min", 0.0f)
        .Factor("t max", 1.0f)
        .Factor("s fuzz", 0.0f)
        .Factor("t fuzz", 0.0f);
    Builder(kTransparency, "wrapped mask")
        .Add(Text("file name", ""))
        .Add(Bool("invert", false))
        .Factor("s min", 0.0f)
        .Factor("s max", 1.0f)
        .Factor("t min", 0.0f)
        .Factor("t max", 1.0f);
}

void Displacements() {
    auto detail = Int32("detail", 4);
    detail->set4 = IntRange(1, 8);
    Builder(kDisplacement, "rough").Scale("amplitude", 0.0f).Scale("scale", 1.0f).Add(std::move(detail));
}

void TextureSpaces() {
    Builder(kTextureSpace, "arbitrary plane")
        .Point("origin", 0.0f, 0.0f, 0.0f)
        .Vector("normal vector", 0.0f, 0.0f, 1.0f)
        .Vector("up", 0.0f, 1.0f, 0.0f)
        .Scale("scale", 1.0f)
        .Scale("aspect ratio", 1.0f);
    for (const char* name : {"cylindrical", "spherical"}) {
        const bool cylinder = name[0] == 'c';
        Builder(kTextureSpace, name)
            .Point("origin", 0.0f, 0.0f, 0.0f)
            .Point("centre point", 0.0f, 0.0f, 0.0f)
            .Vector("axis direction", 0.0f, 0.0f, 1.0f)
            .Scale(cylinder ? "scale along axis" : "longitude scale", 1.0f)
            .Scale(cylinder ? "scale around axis" : "latitude scale", 1.0f);
    }
    Builder(kTextureSpace, "auto axis").Scale("scale", 1.0f);
    Builder(kTextureSpace, "uv").Scale("u scale", 1.0f).Scale("v scale", 1.0f);
    for (const char* name : {"x plane", "y plane", "z plane"}) {
        Builder(kTextureSpace, name).Scale("scale", 1.0f);
    }
}

void Scenes() {
    Builder(kBackground, "graduated")
        .Colour("bottom colour", 0.87f, 0.87f, 0.87f)
        .Colour("top colour", 0.58f, 0.58f, 0.58f);
    Builder(kBackground, "plain").Colour("colour", 1.0f, 1.0f, 1.0f);
    auto region = Arg("region", KIT_BOUNDS);
    region->initial.v.f6[1] = region->initial.v.f6[3] = region->initial.v.f6[5] = 1.0f;
    Builder(kBackground, "scaled image").Add(Text("file name", "")).Add(std::move(region));
    // The environment seen along each ray, and the backdrop that picks one
    // background for each kind of ray.
    Builder(kBackground, "environment");
    Builder(kBackground, "ray cube")
        .Sub("primary shader", kBackground)
        .Sub("secondary shader", kBackground)
        .Sub("refracted shader", kBackground)
        .Sub("reflected shader", kBackground);
    Builder(kForeground, "none");
    // The feature-following anti-aliasing over the screen buffer: the seed
    // finds the pixels on edges, the propagator samples them again.
    Builder(KIT_CLASS_POSTPROCESS, "ffaa seed");
    Builder(KIT_CLASS_POSTPROCESS, "ffaa propagator");
}

// The ray-tracing arguments the photorealistic and refining styles share.
Builder& RayTracing(Builder&& b) {
    auto count = [](const char* name, uint32_t value) {
        auto arg = Arg(name, KIT_UINT32);
        arg->initial.v.u32 = value;
        return arg;
    };
    return b.Add(Bool("shadows", true))
        .Add(Bool("transparency", true))
        .Add(Bool("reflections", true))
        .Add(count("max ray bounces", 6))
        .Add(Float("min ray contribution", 5.0f))
        .Add(Bool("override global bounces", false))
        .Add(count("max reflections", 3))
        .Add(count("max refractions", 3))
        .Add(Bool("anti aliasing", false))
        .Add(Bool("anti alias edges", false))
        .Add(Bool("anti alias reflections", false))
        .Add(Bool("anti alias shadows", false))
        .Add(Enum("texture quality", 0, {0, 1, 2}))
        .Add(count("oversampling level", 1));
}

// What every light that casts shadows takes: whether it does, how and how
// softly (softness and quality are the shadow parameters; a preset sets them).
Builder& Shadowing(Builder& b, int32_t quality) {
    auto resolution = Int32("shadow resolution", 0);
    resolution->set4 = IntRange(0, 8192);
    auto samples = Int32("shadow quality", quality);
    samples->set4 = IntRange(0, 256);
    return b.Add(Bool("shadows", false))
        .Add(Enum("shadow type", 2, {1, 2}))
        .Add(std::move(resolution))
        .Scale("shadow softness", 0.0f)
        .Add(std::move(samples))
        .Scale("shadow tolerance", 0.0f)
        .Add(Bool("scattering", false));
}

// Intensity, colour and the fall-off code of a light that has a place.
Builder& Emitter(Builder& b) {
    return b.Scale("intensity", 1.0f)
        .Colour("colour", 1.0f, 1.0f, 1.0f)
        .Point("location", 0.0f, 0.0f, 1.0f)
        .Add(Enum("fall off", 1, {1, 2, 3, 4, 5}));
}

void PlacedLights() {
    {
        Builder b(kLight, "point");
        Shadowing(Emitter(b), 1);
    }
    {
        Builder b(kLight, "spot");
        Emitter(b)
            .Point("to", 0.0f, 0.0f, 0.0f)
            .Add(Float("cone angle", 45.0f))
            .Add(Float("cone delta angle", 5.0f))
            .Add(Float("beam distribution", 1.0f));
        Shadowing(b, 1);
    }
    {
        Builder b(kLight, "projector");
        Emitter(b)
            .Point("to", 0.0f, 0.0f, 0.0f)
            .Add(Text("file name", ""))
            .Vector("up", 0.0f, 1.0f, 0.0f)
            .Add(Float("angle", 45.0f));
        Shadowing(b, 1);
    }
    // The emitters of line and area lights: a goniometric light gives the
    // emission set ("data", an emission set handle) and the strength, the
    // area light the surface ("primitive", a mesh handle).
    {
        Builder b(kLight, "goniometric");
        Emitter(b).Add(Arg("data", KIT_POINTER)).Add(Bool("shadows", false));
    }
    Builder(kLight, "area")
        .Scale("intensity", 1.0f)
        .Colour("colour", 1.0f, 1.0f, 1.0f)
        .Add(Arg("primitive", KIT_POINTER))
        .Add(Bool("shadows", false));
    // Line and area lights: "shadow quality" is the number of points the
    // emitter is sampled at.
    {
        Builder b(kLight, "line goniometric");
        b.Sub("goniometric shader", kLight).Add(Arg("primitive", KIT_POINTER));
        Shadowing(b, 16);
    }
    {
        Builder b(kLight, "area goniometric");
        b.Sub("area shader", kLight).Sub("goniometric shader", kLight);
        Shadowing(b, 16);
    }
}

void Lights() {
    // Render styles: the simple shaded one (N.L, smooth unless faceted) and
    // the first photorealistic one (Lambert and Phong, hard shadows).
    Builder(KIT_CLASS_INTERFACE, "simple shaded")
        .Add(Bool("faceted", false))
        .Add(Bool("use smoothing", true))
        .Add(Enum("smoothing effect", 1, {0, 1}));
    RayTracing(Builder(KIT_CLASS_INTERFACE, "photorealistic"));
    // Progressive refinement: each regeneration of the current refinement
    // object adds samples to its picture.
    RayTracing(Builder(KIT_CLASS_INTERFACE, "IIR"));
    // The line pass over the last picture: the current list's polylines in
    // one colour (0..1, as every kit colour) at the driver's line thickness.
    auto visible = Arg("visible edges", KIT_BITFIELD);
    visible->initial.v.u32 = 13;
    auto ignore = Arg("ignore edges", KIT_BITFIELD);
    ignore->initial.v.u32 = 16;
    Builder(KIT_CLASS_INTERFACE, "vector")
        .Colour("line colour", 0.0f, 0.0f, 0.0f)
        .Add(Bool("show all edges", false))
        .Add(std::move(visible))
        .Add(std::move(ignore));
    Builder(kLight, "ambient").Scale("intensity", 1.0f).Colour("colour", 1.0f, 1.0f, 1.0f);
    auto resolution = Int32("shadow resolution", 0);
    resolution->set4 = IntRange(0, 8192);
    auto quality = Int32("shadow quality", 1);
    quality->set4 = IntRange(0, 16);
    Builder(kLight, "distant")
        .Scale("intensity", 1.0f)
        .Colour("colour", 1.0f, 1.0f, 1.0f)
        .Point("location", 0.0f, 0.0f, 1.0f)
        .Point("to", 0.0f, 0.0f, 0.0f)
        .Add(Bool("shadows", false))
        .Add(Enum("shadow type", 2, {1, 2}))
        .Add(std::move(resolution))
        .Scale("shadow softness", 0.0f)
        .Add(std::move(quality))
        .Scale("shadow tolerance", 0.0f);
    // The sun: a distant light placed by the sun model from a place and a
    // date and time; altitude and azimuth in degrees.
    auto sunQuality = Int32("shadow quality", 1);
    sunQuality->set4 = IntRange(0, 16);
    Builder(kLight, "sun")
        .Add(Float("longitude", 0.0f))
        .Add(Float("latitude", 0.0f))
        .Vector("north", 0.0f, 1.0f, 0.0f)
        .Vector("up", 0.0f, 0.0f, 1.0f)
        .Add(Enum("intensity units", 5, {0, 1, 2, 3, 4, 5, 6}))
        .Add(Float("altitude", 0.0f))
        .Add(Float("azimuth", 0.0f))
        .Scale("intensity", 1.0f)
        .Scale("colour temperature", 5800.0f)
        .Colour("colour", 1.0f, 1.0f, 1.0f)
        .Add(Bool("shadows", false))
        .Add(Enum("shadow type", 2, {1, 2}))
        .Add(Bool("scattering", false))
        .Add(std::move(sunQuality))
        .Scale("shadow softness", 0.0f);
}

}  // namespace

void kit_RegisterBuiltins() {
    Colours();
    Reflectances();
    Transparencies();
    Displacements();
    TextureSpaces();
    Scenes();
    Lights();
    PlacedLights();
}

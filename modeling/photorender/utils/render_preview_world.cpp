// The program's preview world (see render_preview_world.h).
#include "modeling/photorender/utils/render_preview_world.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "modeling/base/msglog.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/wireframe_record.h"
#include "platform/filesys/tempbeside.h"
#include "platform/render/kit_photoreal.h"

namespace {

// Gathers a preview scene in a render world of its own and has the kit draw it into a picture
// file. The setters and Add calls hand their data to world_, each primitive's material passing
// through ForKit on the way. Render then reads view, options, primitives and lights back from
// world_, makes them the kit's current state, draws into a temporary file and commits it over the
// target. The kit's controls are shared with other worlds, so KeptControls restores them when
// Render returns. Image name and type must be set before Render, which otherwise refuses.
void LogError(const std::string& text) {
    LOGGER_Error(text.c_str(), __FILE__, __LINE__);
}

// Clears the whole value before the type and number go in, so that no part of it is left
// uninitialised. The caller picks a type whose data is read from u32.
KitArgValue Whole(int32_t type, uint32_t value) {
    KitArgValue v;
    v.Clear();
    v.type = type;
    v.v.u32 = value;
    return v;
}

// Sets kit controls for one render and puts back the values they had, so
// that a preview leaves the main world's renders as they were. A control
// that had no value keeps the preview's.
class KeptControls {
  public:
    // Give each code once per object: the destructor restores in the order kept, so after a second
    // Set of the same code the last value put back would be the first preview value, not the one
    // from before.
    void Set(int32_t code, const KitArgValue& value) {
        KitArgValue before;
        before.Clear();
        // The old value is kept only when the kit could report one; otherwise there is nothing to
        // put back.
        if (LiControlGet(code, &before) == LI_OK)
            kept_.emplace_back(code, before);
        LiControlSet(code, &value);
    }
    ~KeptControls() {
        for (const auto& [code, value] : kept_)
            LiControlSet(code, &value);
    }

  private:
    std::vector<std::pair<int32_t, KitArgValue>> kept_;
};

// The file driver of an image type: the preview writes BMP pictures.
const char* DriverOfType(uint16_t type) {
    // Null for any other type makes Render refuse before it has changed a kit control.
    return type == 19 ? "lidrvbmp" : nullptr;
}

}  // namespace

RenderPreviewWorld::RenderPreviewWorld() : world_(RenderWorld::Kind::preview) {}

RenderPreviewWorld::~RenderPreviewWorld() = default;

bool RenderPreviewWorld::SetView(const DPt3D& eye, const DPt3D& target, const DPt3D& up) {
    return world_.SetView(eye, target, up);
}

bool RenderPreviewWorld::SetProjection(int16_t kind) {
    return world_.SetProjection(kind);
}

bool RenderPreviewWorld::SetOrthoFieldOfView(double size) {
    return world_.SetOrthoFieldOfView(size);
}

bool RenderPreviewWorld::SetPerspFieldOfView(double angle) {
    return world_.SetPerspFieldOfView(angle);
}

bool RenderPreviewWorld::AddBox(const Pt3D& corner, double sizeX, double sizeY, double sizeZ,
                                kelRenderMaterial* material, const RenderPrimitiveFlags& flags) {
    return world_.AddBox(corner, sizeX, sizeY, sizeZ, ForKit(material), flags);
}

kelRenderMaterial* RenderPreviewWorld::ForKit(kelRenderMaterial* material) {
    // insert().second is true only at the first sight of this pointer, so a material shared by a
    // box and a sphere is converted for the box and passed through unchanged for the sphere. The
    // set remembers addresses: a material must stay alive while primitives are still being added,
    // or a new one at the same address would go unconverted.
    if (material != nullptr && forKit_.insert(material).second)
        RenderWorld::GiveKitTransparency(*material);
    return material;
}

bool RenderPreviewWorld::AddSphere(const Pt3D& centre, double radius, kelRenderMaterial* material,
                                   const RenderPrimitiveFlags& flags) {
    return world_.AddSphere(centre, radius, ForKit(material), flags);
}

bool RenderPreviewWorld::AddCone(const Pt3D& first, double firstRadius, const Pt3D& second,
                                 double secondRadius, kelRenderMaterial* material,
                                 const RenderPrimitiveFlags& flags) {
    return world_.AddCone(first, firstRadius, second, secondRadius, ForKit(material), flags);
}

bool RenderPreviewWorld::AddCylinder(const Pt3D& first, const Pt3D& second, double radius,
                                     kelRenderMaterial* material, const RenderPrimitiveFlags& flags) {
    return world_.AddCylinder(first, second, radius, ForKit(material), flags);
}

bool RenderPreviewWorld::AddDistantLight(double intensity, const Pt3D& colour, const Pt3D& location,
                                         const Pt3D& to) {
    return world_.AddDistantLight(intensity, colour, location, to);
}

bool RenderPreviewWorld::AddAmbientLight(double intensity, const Pt3D& colour) {
    return world_.AddAmbientLight(intensity, colour);
}

int RenderPreviewWorld::LoadLights(IniFile& ini, const char* listSection, bool resetFirst) {
    return world_.LoadLights(ini, listSection, resetFirst);
}

bool RenderPreviewWorld::SetForeground(const kelShader& foreground) {
    return world_.SetForeground(foreground);
}

bool RenderPreviewWorld::SetBackground(const kelShader& background) {
    return world_.SetBackground(background);
}

EnvironmentMapRecord* RenderPreviewWorld::NewEnvironmentRecord() {
    // Each record has its own allocation, so the pointers handed out stay valid when the vector
    // grows. The world owns them; the caller must not delete them or use them after the world is
    // gone.
    records_.push_back(std::make_unique<EnvironmentMapRecord>());
    return records_.back().get();
}

bool RenderPreviewWorld::ReadEnvironmentIni(IniFile& ini, EnvironmentMapRecord* record) {
    return record && record->ReadIni(ini);
}

bool RenderPreviewWorld::SetEnvironment(const EnvironmentMapRecord* record, const kelShader* primary) {
    return world_.SetEnvironment(record, primary);
}

bool RenderPreviewWorld::SetImageFileName(const char* name) {
    return world_.SetImageFileName(name);
}

bool RenderPreviewWorld::SetImageType(uint16_t type) {
    return world_.SetImageType(type);
}

void RenderPreviewWorld::SetImageSize(uint32_t width, uint32_t height) {
    world_.SetImageSize(width, height);
}

void RenderPreviewWorld::SetRenderMode(int32_t mode) {
    world_.SetRenderMode(mode);
}

void RenderPreviewWorld::SetRenderSettings(uint32_t maxReflections, double sampleCutoff,
                                           bool transparentShadows, bool autoClip) {
    // Writes into the world's own options, which Render reads later. The near and far clip
    // distances are not touched here, yet Render uses them when autoClip is false. The reflection
    // count is narrowed to 16 bits: 65535 is the largest that survives, and 65536 would become 0.
    RenderWorld::RenderOptions& options = world_.Options();
    options.globalMaxReflections = static_cast<uint16_t>(maxReflections);
    options.sampleCutoff = sampleCutoff;
    options.transparentShadows = transparentShadows ? 1 : 0;
    options.autoClip = autoClip ? 1 : 0;
}

int16_t RenderPreviewWorld::Render() {
    const std::string target = world_.GetImageFileName();
    const char* driverName = DriverOfType(world_.GetImageType());
    const LiHandle driver = driverName ? LiDriverFindFromName(driverName) : 0;
    // This exit comes before any control, list or file is touched, so it needs no cleanup.
    if (target.empty() || !driver) {
        LogError("The preview has no picture file or no driver for image type " +
                 std::to_string(world_.GetImageType()));
        return 0;
    }
    const RenderWorld::RenderOptions& options = world_.Options();
    // Lives until the function returns, so the controls go back on each exit below, after the
    // render has finished.
    KeptControls controls;
    controls.Set(LI_CONTROL_REFLECTION_LIMIT, Whole(KIT_UINT32, options.globalMaxReflections));
    controls.Set(LI_CONTROL_TRANSPARENT_SHADOWS, Whole(KIT_BITFIELD, options.transparentShadows ? 1 : 0));
    KitArgValue cutoff;
    cutoff.Clear();
    cutoff.type = KIT_SFLOAT;
    cutoff.v.f = static_cast<float>(options.sampleCutoff);
    controls.Set(LI_CONTROL_SAMPLE_CUTOFF, cutoff);

    DPt3D eye, at, up;
    world_.GetView(&eye, &at, &up);
    const float e[3] = {eye.x, eye.y, eye.z}, t[3] = {at.x, at.y, at.z}, u[3] = {up.x, up.y, up.z};
    // One field argument serves both projections: the view's size when parallel, its angle in
    // perspective.
    const bool parallel = world_.GetProjection() == 2;
    const float field =
        static_cast<float>(parallel ? world_.GetOrthoFieldOfView() : world_.GetPerspFieldOfView());
    // The chain stops at the first call that fails. A false ok does not return at once: it only
    // holds back the render further down, so that one cleanup path releases whatever was created.
    bool ok = LiViewSetPinhole(0, e, t, u, parallel ? LI_PROJECTION_ORTHOGRAPHIC : LI_PROJECTION_PERSPECTIVE,
                               field) == LI_OK &&
              LiViewSetResolution(0, static_cast<int32_t>(world_.GetImageWidth()),
                                  static_cast<int32_t>(world_.GetImageHeight()), 1.0f) == LI_OK &&
              LiViewSetSubImage(0, -1, -1, -1, -1) == LI_OK &&
              (options.autoClip ? LiViewAutoClipping(0)
                                : LiViewSetClipping(0, static_cast<float>(options.clipNear),
                                                    static_cast<float>(options.clipFar))) == LI_OK;

    const std::vector<LiHandle>& primitives = world_.Primitives();
    const LiHandle list = LiPrimitiveListCreate(static_cast<uint32_t>(primitives.size()), primitives.data());
    LiShaderReference lights = nullptr;
    // The first reference that could be created becomes the head and later ones are appended to
    // it. A light without a reference is left out: if the second of three fails, the list holds
    // the first and the third.
    for (const auto& light : world_.Lights()) {
        LiShaderReference one = LiShaderReferenceCreate(light->GetShPtr());
        if (!lights)
            lights = one;
        else if (one)
            LiShaderReferenceAppend(lights, one);
    }
    // A new library has no picture folder yet.
    std::error_code error;
    // The error code keeps this from throwing and is not examined; without a folder the temporary
    // file cannot open, and the render is then reported as failed.
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);
    TempBeside part(target);
    const LiHandle file = part.IsOpen() ? LiFileOpen(part.Path().c_str(), LI_FILE_WRITE) : 0;
    LiShader style = LiInterfaceCreate(world_.RenderMode() == 5 ? "photorealistic" : "simple shaded");
    if (style && world_.RenderMode() == 5)
        ren_SetInterfaceOptions(options, style);
    KitArgValue fileValue;
    fileValue.Clear();
    fileValue.type = KIT_POINTER;
    fileValue.v.ptr = reinterpret_cast<void*>(static_cast<uintptr_t>(file));
    // The kit is given the lists and the driver only when the primitive list, file and style all
    // exist. An empty light list is no failure.
    ok = ok && list && file && style && LiPrimitiveListSet(list) == LI_OK &&
         LiLightListSet(lights) == LI_OK &&
         LiDriverSetControl(driver, LI_CONTROL_FILE, &fileValue) == LI_OK && LiDriverSet(driver) == LI_OK;

    // The model's wireframe overlay belongs to the model's renders, not to
    // a library item's picture; a model without the record gets none.
    WireframeRenderRecord* wireframe = nullptr;
    if (kelModelRenderProps* model = rend_GetModelRenderProps(false); model && model->HasForegroundRecord())
        wireframe = model->GetForegroundRecord();
    // The switch is saved before the render and put back whether or not it succeeded, since the
    // record belongs to the model.
    const int16_t wireframeOn = wireframe ? wireframe->on : 0;
    if (wireframe)
        wireframe->on = 0;
    ok = ok && LiRenderStyleExecute(style) == LI_OK;
    if (wireframe)
        wireframe->on = wireframeOn;

    // The kit's current lists are emptied before the references are destroyed, so that it does not
    // go on pointing at released ones.
    LiPrimitiveListSet(0);
    LiLightListSet(nullptr);
    if (lights)
        LiShaderReferenceDestroy(lights, 0);
    if (list)
        LiPrimitiveReferenceDestroy(list, 0);
    if (style)
        LiShaderDestroy(style);
    // LiFileClose stands first in the expression so that the file is closed even when ok is
    // already false. Closing has to come before Commit, and a failed close counts as a failed
    // render.
    if (file)
        ok = LiFileClose(file) == LI_OK && ok;
    // Commit is not reached when ok is false, so an incomplete picture never replaces the target.
    if (!ok || !part.Commit()) {
        LogError("The preview picture " + target + " was not rendered");
        return 0;
    }
    return 1;
}

std::unique_ptr<PreviewWorld> RenderPreviewPort::NewPreviewWorld() {
    return std::make_unique<RenderPreviewWorld>();
}

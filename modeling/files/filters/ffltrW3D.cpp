// The W3D filter: the model walk, the scene it builds and the hand-off to the
// scene writer.
#include "modeling/files/filters/ffltrW3D.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "modeling/acis/mesh/facets.h"
#include "modeling/appstate/pen.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/display/light/light.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/math/dpt3d.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Turns the drawing's entity list into a scene of meshes and lights and passes it to a replaceable
// scene writer. Export drives this: it walks ModelList, lets a local kelSGUtils gather facet
// meshes and lit lights, adds two default lights when the walk met no lit one, then calls
// WriteFile and, with the log flag on, DumpDebugInfo on the same scene. The dialog half feeds
// Export through quality_ and logFlag_, which LoadOptions reads, HandleEvent changes and
// SaveOptions keeps. The installed writer is shared by the whole program through a borrowed
// pointer, so it must outlive its use.
constexpr int16_t kTypeW3d = 47;
constexpr int32_t kTypeMesh = 3;
constexpr int32_t kTypeSolid = 4;
constexpr int32_t kTypeSurface = 15;
constexpr int32_t kTypeLight = 25;
constexpr uint8_t kLightDistant = 0;
constexpr uint8_t kLightPoint = 1;
constexpr uint8_t kLightSpot = 2;
constexpr uint8_t kLightAmbient = 4;
constexpr const char* kKeyLog = "CreateLogFile";
constexpr const char* kKeyQuality = "GeomQuality";
constexpr uint32_t kTextCannotWrite = 8451;
constexpr uint32_t kTextBuilding = 8812;
constexpr uint32_t kTextListing = 8813;
constexpr uint32_t kTextListed = 8814;
constexpr int16_t kStatusMessage = 4;

SgScenePort gDefaultScene;
SgScenePort* gScene = nullptr;

// A light the export takes: lit, and visible unless it is an ambient light.
bool IsLitLight(EntData* entity) {
    // The type test has to come first, because the cast below is unchecked and would misread
    // another kind of entity.
    if (entity->Type() != kTypeLight)
        return false;
    auto* light = static_cast<LightClass*>(entity);
    return light->Data().on != 0 && (entity->IsVisible() || light->Kind() == kLightAmbient);
}

std::string EntityName(EntData* entity) {
    char buffer[256] = {};
    // The returned pointer is used, not the buffer, and it is copied into a string before the
    // buffer goes out of scope. A null result becomes an empty name.
    const char* name = entity->GetName(buffer, sizeof(buffer));
    return name != nullptr ? std::string(name) : std::string();
}

// Writes one indented line, such as "  diffuse 1 0 0 0". The count must not exceed the array
// behind the pointer: 4 for a colour, 16 for a transform.
void ListVector(std::ofstream& out, const char* label, const float* values, std::size_t count) {
    out << "  " << label;
    for (std::size_t i = 0; i < count; ++i)
        out << ' ' << values[i];
    out << '\n';
}

}  // namespace

void W3D_ReportNoWriter() {
    const std::string text = DOC_Text(kTextCannotWrite, "W3D files cannot be written");
    // The message box is optional. Without one the text is dropped, and the refusal shows only in
    // the 0 that WriteFile returns.
    if (DOC_Services().messageBox)
        DOC_Services().messageBox(text, "W3D");
}

int16_t SgScenePort::WriteFile(const std::string& /*path*/, float /*quality*/, const SgScene& /*scene*/) {
    W3D_ReportNoWriter();
    return 0;
}

bool SgScenePort::DumpDebugInfo(const std::string& path, const SgScene& scene) {
    // The suffix is added to the full file name, so "part.w3d" gives "part.w3d.DebugInfo.txt".
    // Truncating replaces the listing of an earlier export to the same path.
    std::ofstream out(path + ".DebugInfo.txt", std::ios::trunc);
    if (!out)
        return false;
    out << "models " << scene.models.size() << '\n';
    for (const SgModel& model : scene.models) {
        out << "model " << model.node.name << " parent " << model.node.parent << " shader "
            << model.material.shaderName << " material " << model.material.materialName << '\n';
        ListVector(out, "diffuse", model.material.diffuse.data(), 4);
        // Positions are a flat run of x, y, z values, so 24 floats count as 8 vertices, while each
        // triangle is already one element.
        out << "  vertices " << model.positions.size() / 3 << " triangles " << model.triangles.size() << '\n';
    }
    out << "lights " << scene.lights.size() << '\n';
    for (const SgLight& light : scene.lights) {
        out << "light " << light.resourceName << " type " << static_cast<int>(light.type) << '\n';
        ListVector(out, "colour", light.colour.data(), 4);
        ListVector(out, "transform", light.node.transform.data(), 16);
    }
    return static_cast<bool>(out);
}

SgScenePort& sg_ScenePort() {
    return gScene != nullptr ? *gScene : gDefaultScene;
}
void sg_SetScenePort(SgScenePort* port) {
    gScene = port;
}

std::array<float, 16> W3D_AimedTransform(const Pt3D& position, const Pt3D& target) {
    Pt3D direction = target - position;
    const double length =
        std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // Scales the direction to unit length, so (0, 0, -10) becomes (0, 0, -1). When target and
    // position coincide the length is 0 and the division is skipped.
    if (length > 0)
        direction = Pt3D(direction.x / length, direction.y / length, direction.z / length);
    Matrix3D rotation;
    rotation.RotationBetween(Pt3D(0, 0, -1), direction);
    std::array<float, 16> out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[static_cast<std::size_t>(r * 4 + c)] = static_cast<float>(rotation.m[r][c]);
    // The translation goes in after the matrix copy, since the copy fills all 16 elements and
    // would overwrite it.
    out[12] = static_cast<float>(position.x);
    out[13] = static_cast<float>(position.y);
    out[14] = static_cast<float>(position.z);
    out[15] = 1;
    return out;
}

// Each known code switches on exactly one term: code 1 the constant one, 2 and 4 the linear one, 3
// and 5 the quadratic one. Another code gives three zeros, not a constant 1.
std::array<float, 3> W3D_Attenuation(int16_t falloff) {
    switch (falloff) {
        case 1:
            return {1, 0, 0};
        case 2:
        case 4:
            return {0, 1, 0};
        case 3:
        case 5:
            return {0, 0, 1};
        default:
            return {0, 0, 0};
    }
}

// Copies all it needs out of the mesh, so the scene does not depend on the mesh arrays after the
// call. Points and normals are appended in their own order without merging, which is why the facet
// indices can be stored unchanged: point index 5 names positions 15 to 17.
bool kelSGUtils::AddModel(const std::string& name, uint8_t red, uint8_t green, uint8_t blue,
                          const FacetMeshView& mesh) {
    if (mesh.facetCount <= 0 || mesh.facets == nullptr || mesh.points == nullptr || mesh.normals == nullptr)
        return false;
    SgModel model;
    model.node.name = name;
    model.material.shaderName = name + "Shader";
    model.material.materialName = name + "material";
    // Bytes become fractions, so 255 gives 1 and 51 gives 0.2. The fourth component is 0, and
    // ambient, diffuse and specular share the one colour.
    const std::array<float, 4> colour = {red / 255.0f, green / 255.0f, blue / 255.0f, 0};
    model.material.ambient = model.material.diffuse = model.material.specular = colour;
    model.material.reflectivity = 0;
    // Triangles first in record order, then the second half of every quad.
    for (int32_t i = 0; i < mesh.facetCount; ++i) {
        const FacetRec& f = mesh.facets[i];
        model.triangles.push_back({f.point0, f.point1, f.point2, f.normal0, f.normal1, f.normal2});
    }
    for (int32_t i = 0; i < mesh.facetCount; ++i) {
        const FacetRec& f = mesh.facets[i];
        // A negative point3 marks a facet that is only a triangle. A quad with points 4, 5, 6, 7
        // gave (4, 5, 6) in the first pass and gives (6, 7, 4) here; both halves run round the
        // same way, so they face the same side.
        if (f.point3 >= 0)
            model.triangles.push_back({f.point2, f.point3, f.point0, f.normal2, f.normal3, f.normal0});
    }
    for (int32_t i = 0; i < mesh.pointCount; ++i)
        model.positions.insert(model.positions.end(), {mesh.points[i].x, mesh.points[i].y, mesh.points[i].z});
    for (int32_t i = 0; i < mesh.normalCount; ++i)
        model.normals.insert(model.normals.end(), {mesh.normals[i].x, mesh.normals[i].y, mesh.normals[i].z});
    scene_.models.push_back(std::move(model));
    return true;
}

bool kelSGUtils::AddLight(const LightClass& light, const std::string& name) {
    SgLight out;
    const Pt3D position = light.RefPts(0);
    const Pt3D target = position + light.GetDirection();
    // Each kind fills only the part of the transform it needs: distant and spot lights are aimed,
    // a point light is only moved, and an ambient light keeps the identity. An unknown kind leaves
    // before anything is added to the scene.
    switch (light.Kind()) {
        case kLightDistant:
            out.type = SgLightType::Directional;
            out.node.transform = W3D_AimedTransform(position, target);
            break;
        case kLightPoint:
            out.type = SgLightType::Point;
            out.node.transform[12] = static_cast<float>(position.x);
            out.node.transform[13] = static_cast<float>(position.y);
            out.node.transform[14] = static_cast<float>(position.z);
            break;
        case kLightSpot:
            out.type = SgLightType::Spot;
            out.node.transform = W3D_AimedTransform(position, target);
            break;
        case kLightAmbient:
            out.type = SgLightType::Ambient;
            break;
        default:
            return false;
    }
    Color8 colour;
    light.GetColor(&colour);
    const auto intensity = static_cast<float>(light.Data().intensity);
    // SgLight has no field for intensity, so it is multiplied into the colour: white at 0.75
    // becomes 0.75 in each channel. Nothing is clamped, so an intensity above 1 can give
    // components above 1.
    out.colour = {colour.red / 255.0f * intensity, colour.green / 255.0f * intensity,
                  colour.blue / 255.0f * intensity, 0};
    // Halves the cone angle, so a 60 degree cone is stored as 30. This and the attenuation are set
    // for every supported kind, not just for spots.
    out.spotAngle = static_cast<float>(light.Data().coneAngle / 2);
    out.attenuation = W3D_Attenuation(light.Data().falloff);
    out.node.name = name;
    out.resourceName = name + "light";
    scene_.lights.push_back(std::move(out));
    return true;
}

void kelSGUtils::AddDefaultLights() {
    // These values stand when there is no current view: the eye is 10 units up the z axis and
    // looks at the origin, which gives the head light the direction (0, 0, -10).
    Pt3D eye(0, 0, 10);
    Pt3D reference(0, 0, 0);
    if (gCurView != nullptr) {
        double nearDistance = 0;
        double farDistance = 0;
        gCurView->GetEyeAndTarget(&eye, &reference, &nearDistance, &farDistance, 0);
    }
    LightClass head(kLightDistant, eye, reference - eye, 0.75);
    AddLight(head, EntityName(&head));
    LightClass ambient(kLightAmbient, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0.2);
    AddLight(ambient, EntityName(&ambient));
}

kelW3DFilterC::kelW3DFilterC(kelDialog* owner, int32_t placementFlag, kelCtlPage* optionsPage)
    : kelFileFilterC(owner, kTypeW3d, "*.W3D", "w3d", 0, 1, 0), placementFlag_(placementFlag) {
    // The options are read before the controls exist, so that the slider and its text start from
    // the stored quality.
    LoadOptions();
    if (owner == nullptr)
        return;
    // With the flag set, a control laid out at top 25 lands at 275. Top and bottom move together,
    // so heights do not change.
    const int16_t down = placementFlag != 0 ? 250 : 0;
    auto rect = [down](int16_t left, int16_t top, int16_t right, int16_t bottom) {
        return filter_UnitRect(left, static_cast<int16_t>(top + down), right,
                               static_cast<int16_t>(bottom + down));
    };
    auto place = [owner, optionsPage](auto* control) { return filter_Place(owner, optionsPage, control); };
    constexpr uint32_t kTabStop = 0x10000000;
    qualityLabel_ = place(new kelTextControl(owner, W3D_ID_QUALITY_LABEL, 0,
                                             DOC_Text(W3D_STR_QUALITY, "Geometry quality").c_str(),
                                             rect(160, 25, 275, 37)));
    qualitySlider_ = place(new kelSliderControl(owner, W3D_ID_QUALITY, kTabStop, rect(160, 40, 240, 58)));
    qualityValue_ = place(new kelTextControl(owner, W3D_ID_QUALITY_VALUE, 0, "0.9", rect(245, 42, 280, 56)));
    logBox_ = place(new kelCheckBtnControl(owner, W3D_ID_LOG, kTabStop,
                                           DOC_Text(W3D_STR_LOG, "Write a listing of the scene").c_str(),
                                           rect(160, 62, 280, 78)));
    if (qualitySlider_ != nullptr) {
        qualitySlider_->SetValueRange(0.0, 1.0, 100);
        // A line step of 0.01 is the smallest change that the two-decimal value text can show.
        qualitySlider_->SetLineSizeValue(0.01);
        qualitySlider_->SetPageSizeValue(0.05);
        qualitySlider_->SetValue(quality_);
    }
    ShowQuality();
    HideOptions();
}

void kelW3DFilterC::ShowQuality() {
    if (qualityValue_ == nullptr)
        return;
    char text[16];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(quality_));
    ownerDialog->SetItemText(W3D_ID_QUALITY_VALUE, text);
}

// The four controls count as all or nothing: if one could not be made, showing, hiding and event
// handling all stand back.
bool kelW3DFilterC::HasControls() const {
    return qualityLabel_ != nullptr && qualitySlider_ != nullptr && qualityValue_ != nullptr &&
           logBox_ != nullptr;
}

int16_t kelW3DFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (forImport != 0 || ownerDialog == nullptr || !HasControls())
        return 0;
    filter_ShowControls({qualityLabel_, qualitySlider_, qualityValue_, logBox_}, 1);
    // The box is set from logFlag_ on every showing, so a tick that was not confirmed with OK is
    // lost when the page comes up again.
    logBox_->SetCheck(logFlag_ ? 1 : 0);
    return 1;
}

int16_t kelW3DFilterC::HideOptions() {
    if (!HasControls())
        return 0;
    filter_ShowControls({qualityLabel_, qualitySlider_, qualityValue_, logBox_}, 0);
    return 1;
}

void kelW3DFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr || importDirection != 0 || !HasControls())
        return;
    // The log box is read only when OK is pushed, whereas a slider move changes quality_ at once,
    // before any OK.
    if (kel_ButtonPushed(event, controlId, FILTER_ID_OK)) {
        logFlag_ = logBox_->IsChecked();
    } else if (controlId == W3D_ID_QUALITY && event->group == KEL_GROUP_SLIDER &&
               event->code >= KEL_SLIDER_VALCHANGE && event->code <= KEL_SLIDER_PAGE_RIGHTDN) {
        const auto* slider = dynamic_cast<const kelEventSlider*>(event);
        // If the event is not a slider event object, the control itself is asked. The value starts
        // as quality_, so the quality stays put if the control supplies nothing.
        double value = slider != nullptr ? slider->value : quality_;
        if (slider == nullptr)
            qualitySlider_->GetValue(&value);
        SetQuality(static_cast<float>(value));
        ShowQuality();
        event->result = 1;
    }
}

int16_t kelW3DFilterC::Import(const FileSpec* /*spec*/) {
    return 0;
}

void kelW3DFilterC::SetQuality(float quality) {
    // Keeps quality_ within 0 to 1 for all callers. A NaN ends up as 0, because fmax returns the
    // operand that is a number.
    quality_ = std::fmin(1.0f, std::fmax(0.0f, quality));
}

int32_t kelW3DFilterC::EncoderQuality() const {
    // Maps 0 to 100, 0.9 to 910 and 1 to 1000. Rounding rather than cutting off keeps float error
    // from turning 910 into 909.
    return 100 + static_cast<int32_t>(std::lround(900 * quality_));
}

void kelW3DFilterC::SaveOptions() {
    if (ownerDialog == nullptr || OptionsFile().empty())
        return;
    IniFile ini(OptionsFile(), true);
    ini.WriteBool(SectionName().c_str(), kKeyLog, logFlag_);
    ini.WriteFloat(SectionName().c_str(), kKeyQuality, quality_);
}

void kelW3DFilterC::LoadOptions() {
    if (ownerDialog == nullptr || OptionsFile().empty())
        return;
    IniFile ini(OptionsFile(), true);
    logFlag_ = ini.GetBool(SectionName().c_str(), kKeyLog, false);
    // Passing the stored value through SetQuality clamps an out-of-range entry, so 5 is read as 1.
    // A missing entry gives 0.9.
    SetQuality(ini.GetFloat(SectionName().c_str(), kKeyQuality, 0.9f));
}

int16_t kelW3DFilterC::Export(const FileSpec& spec) {
    if (ModelList == nullptr)
        return 1;
    SgScenePort& writer = sg_ScenePort();
    // The writer is set up before the walk, so a refusal ends the export without building a scene.
    if (!writer.Initialize())
        return 0;
    status_Port().ui_ShowStatus(kStatusMessage, 0, DOC_Text(kTextBuilding, "Building the W3D scene").c_str());
    kelSGUtils builder;
    bool hasLight = false;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr)
            continue;
        const bool lit = IsLitLight(entity);
        // Noted before the selection test below. A lit light outside the selection is not
        // exported, yet it still keeps the default lights from being added.
        hasLight = hasLight || lit;
        if (scopeFlag != 0 && entity->Flags().IsSelected() == 0)
            continue;
        const int32_t type = entity->Type();
        if (entity->IsVisible() && (type == kTypeSolid || type == kTypeMesh || type == kTypeSurface)) {
            FacetMeshView mesh;
            // An entity that yields no facet mesh is left out and the walk goes on; it does not
            // make the export fail.
            if (Ent_GetFacetMesh(entity, &mesh)) {
                Color8 colour;
                entity->GetColor(&colour);
                builder.AddModel(EntityName(entity), colour.red, colour.green, colour.blue, mesh);
            }
        } else if (lit) {
            builder.AddLight(*static_cast<LightClass*>(entity), EntityName(entity));
        }
    }
    if (!hasLight)
        builder.AddDefaultLights();
    const std::string path = spec.FullPath();
    const int16_t written = writer.WriteFile(path, quality_, builder.Scene());
    if (logFlag_) {
        status_Port().ui_ShowStatus(kStatusMessage, 0,
                                    DOC_Text(kTextListing, "Writing the listing of the W3D scene").c_str());
        writer.DumpDebugInfo(path, builder.Scene());
        status_Port().ui_ShowStatus(kStatusMessage, 0,
                                    DOC_Text(kTextListed, "The listing of the W3D scene is written").c_str());
    }
    // The result depends on WriteFile alone; whether the listing could be written does not change
    // it.
    return written != 0 ? 1 : 0;
}

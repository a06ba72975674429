// The preview scene of a render library item (see render_item.h,
// RenderPreview): camera, object, floor, materials, backdrops, environment
// and lights read from the item's file, its "Preview" section first, with
// "RenderFix.ini" and fixed defaults for what the file leaves out.
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/preview_world.h"
#include "modeling/photorender/render_item.h"

namespace {

constexpr const char* kPreview = "Preview";
constexpr short kMaterialsFolder = 11;
constexpr short kRenderFixFile = 8;
constexpr uint32_t kPreviewSize = 64;
constexpr uint16_t kPreviewImageType = 19;

void LogError(const std::string& text) {
    LOGGER_Error(text.c_str(), __FILE__, __LINE__);
}

// The fallback settings, opened read-only: a preview never writes them.
std::unique_ptr<IniFile> OpenRenderFix() {
    return std::make_unique<IniFile>(FILE_GetFilePath(FOLDERID_ENVIRON, kRenderFixFile), false);
}

// Replaces *point by the entry's three numbers when they all read.
void ReadPoint(IniFile& ini, const char* key, Pt3D* point) {
    double x = point->x, y = point->y, z = point->z;
    if (ini.GetDFLOAT3(kPreview, key, &x, &y, &z))
        *point = Pt3D(x, y, z);
}

DPt3D Single(const Pt3D& p) {
    return DPt3D(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// The full path of a material file in the materials folder; "" (logged)
// when the folder does not hold it.
std::string FindMaterial(const std::string& name, const char* message) {
    kelFolder folder(kMaterialsFolder, "", "", 1, 31);
    std::string path;
    if (!folder.Find(name, path)) {
        LogError(message);
        path.clear();
    }
    return path;
}

// Reads each shader the material holds from its preview section.
void LoadMaterialSections(IniFile& ini, kelRenderMaterial& material, const char* prefix) {
    static const struct {
        ShaderClassId id;
        const char* suffix;
    } kSlots[] = {{kelShaderRefl::kClassId, "Reflectance"},
                  {kelShaderColor::kClassId, "Color"},
                  {kelShaderTrans::kClassId, "Transparency"},
                  {kelShaderDispl::kClassId, "Displacement"},
                  {kelShaderTxSpace::kClassId, "TextureSpace"}};
    for (const auto& slot : kSlots) {
        kelShader* shader = material.GetShaderOfClass(slot.id);
        if (!shader)
            continue;
        const std::string section = std::string(prefix) + slot.suffix;
        // The colour and reflectance wrappers read fields of their own beside
        // the shader's arguments.
        if (slot.id == kelShaderColor::kClassId)
            static_cast<kelShaderColor*>(shader)->LoadShaderArgsIni(ini, section.c_str());
        else if (slot.id == kelShaderRefl::kClassId)
            static_cast<kelShaderRefl*>(shader)->LoadShaderArgsIni(ini, section.c_str());
        else
            shader->LoadShaderArgsIni(ini, section.c_str());
    }
}

// Makes the shader from the section's "Type" and reads its arguments there.
template <class Shader>
bool ShaderFromSection(IniFile& ini, const char* section, Shader& shader) {
    char type[64] = "";
    ini.GetString(section, "Type", "", type, sizeof type);
    return type[0] && shader.Create(type) && shader.LoadShaderArgsIni(ini, section);
}

}  // namespace

int16_t kelRenderSpec::RenderPreview(kelRenderSpec* spec) {
    if (!spec)
        spec = this;
    std::unique_ptr<PreviewWorld> world = renderspec_PreviewPort().NewPreviewWorld();
    if (!world)
        return 0;
    IniFile ini(filePath_, true);

    Pt3D eye(10.0, 10.0, 7.0), target(0.0, 0.0, 0.15), up(0.0, 0.0, 10.0);
    ReadPoint(ini, "CameraEyePt", &eye);
    ReadPoint(ini, "CameraRefPt", &target);
    ReadPoint(ini, "CameraUpPt", &up);
    if (!world->SetView(Single(eye), Single(target), Single(up))) {
        LogError("PreviewWorld.SetViewCamera() failed");
        return 0;
    }

    kelRenderMaterial material(nullptr);
    kelRenderMaterial floorMaterial(nullptr);
    if (spec->_InitPrevMaterial(ini, material) == 1)
        LoadMaterialSections(ini, material, "Preview");
    if (spec->_InitFloorMaterial(ini, floorMaterial) == 1)
        LoadMaterialSections(ini, floorMaterial, "Floor");
    spec->_InitPrevGeometry(ini, *world, material, floorMaterial);

    kelShaderForeground foreground;
    if (spec->_InitPrevForeground(ini, foreground) == 1)
        world->SetForeground(foreground);
    kelShaderBackground background;
    if (spec->_InitPrevBackground(ini, background) == 1)
        world->SetBackground(background);
    if (previewEnvironment) {
        EnvironmentMapRecord* environment = world->NewEnvironmentRecord();
        if (environment && spec->_InitPrevEnvironment(ini, *world, environment) == 1)
            world->SetEnvironment(environment, &background);
    }

    char output[kPathLength + 1] = "";
    if (_MakeFileName("bmp", "tsi", nullptr, output, sizeof output))
        world->SetImageFileName(output);
    const bool raytrace =
        ini.GetBool(kPreview, "RenderFeatFollow", false) || ini.GetBool(kPreview, "RenderRaytrace", false);
    world->SetRenderMode(raytrace ? 5 : 1);
    world->SetImageType(kPreviewImageType);
    world->SetImageSize(kPreviewSize, kPreviewSize);
    world->SetRenderSettings(5, 0.2, true, true);

    const double fov = ini.GetDFLOAT(kPreview, "CameraFOV", 0.0);
    if (ini.GetBool(kPreview, "ProjectAsOrtho", true)) {
        world->SetProjection(2);
        world->SetOrthoFieldOfView(fov > 0.0 ? fov : 1.6);
    } else {
        world->SetProjection(1);
        world->SetPerspFieldOfView(fov > 0.0 ? fov : 6.25);
    }
    spec->_InitPrevLights(ini, *world);

    const int16_t result = world->Render();
    spec->_ExitPrevGeometry(*world, material, floorMaterial);
    return result;
}

int kelRenderSpec::_InitPrevMaterial(IniFile& ini, kelRenderMaterial& material) {
    const char* slash = std::strrchr(filePath_, '\\');
    if (!slash)
        slash = std::strrchr(filePath_, '/');
    const char* fallback = slash ? slash + 1 : "PlasticOpaqueRough.tsm";
    char name[kPathLength + 1] = "";
    ini.GetString(kPreview, "GeomTSMFile", fallback, name, sizeof name);
    if (!name[0])
        return 0;
    const std::string path =
        FindMaterial(name, "kelRenderSpec::_InitPrevMaterial, folder.GetFullName(TSMFile, fullname)");
    material.Init(path.c_str());
    return 1;
}

int kelRenderSpec::_InitFloorMaterial(IniFile& ini, kelRenderMaterial& material) {
    char name[kPathLength + 1] = "";
    ini.GetString(kPreview, "FloorTSMFile", "", name, sizeof name);
    if (!name[0])
        return 0;
    const std::string path =
        FindMaterial(name, "kelRenderSpec::_InitFloorMaterial , !folder.GetFullName(MatFileName, fullname) ");
    material.Init(path.c_str());
    return 1;
}

int kelRenderSpec::_InitPrevGeometry(IniFile& ini, PreviewWorld& world, kelRenderMaterial& material,
                                     kelRenderMaterial& floorMaterial) {
    RenderPrimitiveFlags flags;
    flags.castShadows = ini.GetBool(kPreview, "ShadowCast", true) ? 1 : 0;
    flags.receiveShadows = ini.GetBool(kPreview, "ShadowReceive", true) ? 1 : 0;
    flags.twoSided = ini.GetBool(kPreview, "DoubleSided", false) ? 1 : 0;
    flags.backdrop = ini.GetBool(kPreview, "BackDrop", false) ? 1 : 0;
    const bool showFloor = ini.GetBool(kPreview, "ShowFloor", false);
    char shape[8] = "";
    ini.GetString(kPreview, "Shape", "CUBE", shape, sizeof shape);
    const double x = ini.GetDFLOAT(kPreview, "XOffset", 0.0);
    const double y = ini.GetDFLOAT(kPreview, "YOffset", 0.0);
    const double z = ini.GetDFLOAT(kPreview, "ZOffset", 0.0);

    // The shape is told by its second letter: spHere, cOne, cYlinder, pLane,
    // fIle (no object); anything else is a box.
    const char letter =
        shape[0] && shape[1] ? static_cast<char>(std::toupper(static_cast<unsigned char>(shape[1]))) : '\0';
    switch (letter) {
        case 'I':
            break;
        case 'O': {
            const double r = ini.GetDFLOAT(kPreview, "Radius", 0.7);
            const double r2 = ini.GetDFLOAT(kPreview, "Radius2", 0.0);
            const double h = ini.GetDFLOAT(kPreview, "Height", 1.2);
            world.AddCone(Pt3D(r + x, r + y, z + 0.23), r, Pt3D(r + x, r + y, h + z + 0.23), r2, &material,
                          flags);
            break;
        }
        case 'P': {
            const double r = ini.GetDFLOAT(kPreview, "Radius", 0.7);
            world.AddSphere(Pt3D(r + x, r + y, r + z - 0.07), r, &material, flags);
            break;
        }
        case 'Y': {
            const double r = ini.GetDFLOAT(kPreview, "Radius", 0.7);
            const double h = ini.GetDFLOAT(kPreview, "Height", 1.0);
            world.AddCylinder(Pt3D(r + x, r + y, z + 0.23), Pt3D(r + x, r + y, h + z + 0.23), r, &material,
                              flags);
            break;
        }
        case 'L':
            // A flat item is seen from straight above.
            if (!world.SetView(DPt3D(0.5f, 0.5f, 4.0f), DPt3D(0.5f, 0.5f, 0.0f), DPt3D(0.0f, 0.0f, 1.0f)))
                LogError("PreviewWorld.SetViewCamera() failed");
            [[fallthrough]];
        default: {
            const double height = ini.GetDFLOAT(kPreview, "Height", 1.0);
            const double width = ini.GetDFLOAT(kPreview, "Width", 1.0);
            const double length = ini.GetDFLOAT(kPreview, "Length", 1.0);
            double cx = 0.0, cy = 0.0, cz = 0.0;
            ini.GetDFLOAT3(kPreview, "Corner", &cx, &cy, &cz);
            world.AddBox(Pt3D(cx + x, cy + y, cz + z), width, length, height, &material, flags);
            break;
        }
    }
    if (!showFloor)
        return 0;
    RenderPrimitiveFlags floorFlags;
    floorFlags.twoSided = 0;
    return world.AddBox(Pt3D(-3.0, -3.0, -0.3), 6.0, 6.0, 0.1, &floorMaterial, floorFlags) ? 1 : 0;
}

int kelRenderSpec::_InitPrevForeground(IniFile& ini, kelShaderForeground& foreground) {
    if (ShaderFromSection(ini, "PreviewForeground", foreground))
        return 1;
    return ShaderFromSection(*OpenRenderFix(), "PreviewForeground", foreground) ? 1 : 0;
}

int kelRenderSpec::_InitPrevBackground(IniFile& ini, kelShaderBackground& background) {
    if (ShaderFromSection(ini, "PreviewBackground", background) ||
        ShaderFromSection(*OpenRenderFix(), "PreviewBackground", background))
        return 1;
    return background.Create("graduated") && background.SetArgColor("bottom colour", Color8(222, 222, 222)) &&
                   background.SetArgColor("top colour", Color8(148, 148, 148))
               ? 1
               : 0;
}

int kelRenderSpec::_InitPrevEnvironment(IniFile& ini, PreviewWorld& world,
                                        EnvironmentMapRecord* environment) {
    if (world.ReadEnvironmentIni(ini, environment))
        return 1;
    return world.ReadEnvironmentIni(*OpenRenderFix(), environment) ? 1 : 0;
}

int kelRenderSpec::_InitPrevLights(IniFile& ini, PreviewWorld& world) {
    if (const int count = world.LoadLights(ini, "PreviewLights", true))
        return count;
    if (world.LoadLights(*OpenRenderFix(), "PreviewLights", true))
        return 0;
    const Pt3D white(1.0, 1.0, 1.0), origin(0.0, 0.0, 0.0);
    world.AddDistantLight(0.4, white, Pt3D(9.0, 0.5, 9.0), origin);
    world.AddDistantLight(0.4, white, Pt3D(0.5, 9.0, 9.0), origin);
    world.AddDistantLight(0.6, white, Pt3D(5.0, 5.0, 1.0), origin);
    world.AddAmbientLight(0.3, white);
    return 0;
}

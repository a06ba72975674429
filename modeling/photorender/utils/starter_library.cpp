#include "modeling/photorender/utils/starter_library.h"

#include <filesystem>
#include <system_error>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/utils/scene_specs.h"

namespace {

// What a material is made of: its colour, how it reflects (the kit's
// "mirror" reflectance) and what passes through it.
struct Finish {
    Pt3D colour;
    float diffuse, specular, roughness, mirror;
    Pt3D clear;  // 0 opaque, 1 clear
    float index;
};

struct StarterMaterial {
    StarterItem item;
    Finish finish;
};

const Pt3D kOpaque(0, 0, 0);

const std::vector<StarterMaterial>& Materials() {
    static const std::vector<StarterMaterial> materials = {
        {{"Metal", "Polished Steel", "MetalPolishedSteel.tsm"},
         {Pt3D(0.62, 0.63, 0.66), 0.5f, 1.0f, 0.08f, 0.35f, kOpaque, 1.0f}},
        {{"Metal", "Brushed Aluminium", "MetalBrushedAluminium.tsm"},
         {Pt3D(0.74, 0.75, 0.77), 0.8f, 0.6f, 0.35f, 0.05f, kOpaque, 1.0f}},
        {{"Metal", "Chrome", "MetalChrome.tsm"},
         {Pt3D(0.8, 0.8, 0.82), 0.15f, 1.0f, 0.03f, 0.85f, kOpaque, 1.0f}},
        {{"Metal", "Brass", "MetalBrass.tsm"},
         {Pt3D(0.78, 0.6, 0.26), 0.6f, 1.0f, 0.12f, 0.25f, kOpaque, 1.0f}},
        {{"Metal", "Painted Red", "MetalPaintedRed.tsm"},
         {Pt3D(0.7, 0.08, 0.06), 0.9f, 0.7f, 0.1f, 0.08f, kOpaque, 1.0f}},
        {{"Metal", "Painted Blue", "MetalPaintedBlue.tsm"},
         {Pt3D(0.08, 0.2, 0.6), 0.9f, 0.7f, 0.1f, 0.08f, kOpaque, 1.0f}},
        {{"Plastic", "Glossy White", "PlasticGlossyWhite.tsm"},
         {Pt3D(0.9, 0.9, 0.88), 0.9f, 0.8f, 0.07f, 0.04f, kOpaque, 1.0f}},
        {{"Plastic", "Glossy Yellow", "PlasticGlossyYellow.tsm"},
         {Pt3D(0.92, 0.75, 0.1), 0.9f, 0.8f, 0.07f, 0.04f, kOpaque, 1.0f}},
        {{"Plastic", "Matt Grey", "PlasticMattGrey.tsm"},
         {Pt3D(0.55, 0.56, 0.57), 1.0f, 0.15f, 0.6f, 0.0f, kOpaque, 1.0f}},
        {{"Plastic", "Matt Black", "PlasticMattBlack.tsm"},
         {Pt3D(0.07, 0.07, 0.08), 1.0f, 0.2f, 0.55f, 0.0f, kOpaque, 1.0f}},
        {{"Rubber", "Black", "RubberBlack.tsm"},
         {Pt3D(0.05, 0.05, 0.05), 1.0f, 0.05f, 0.9f, 0.0f, kOpaque, 1.0f}},
        {{"Glass", "Clear", "GlassClear.tsm"},
         {Pt3D(0.95, 0.97, 0.97), 0.1f, 1.0f, 0.02f, 0.1f, Pt3D(0.9, 0.92, 0.92), 1.5f}},
        {{"Glass", "Green Tint", "GlassGreenTint.tsm"},
         {Pt3D(0.6, 0.85, 0.65), 0.1f, 1.0f, 0.02f, 0.1f, Pt3D(0.55, 0.8, 0.6), 1.5f}},
        {{"Wood", "Oak", "WoodOak.tsm"}, {Pt3D(0.62, 0.45, 0.26), 1.0f, 0.25f, 0.4f, 0.0f, kOpaque, 1.0f}},
        {{"Wood", "Walnut", "WoodWalnut.tsm"},
         {Pt3D(0.36, 0.23, 0.13), 1.0f, 0.3f, 0.35f, 0.0f, kOpaque, 1.0f}},
        {{"Stone", "Granite", "StoneGranite.tsm"},
         {Pt3D(0.45, 0.43, 0.42), 1.0f, 0.3f, 0.3f, 0.02f, kOpaque, 1.0f}},
        {{"Stone", "Marble", "StoneMarble.tsm"},
         {Pt3D(0.88, 0.87, 0.84), 1.0f, 0.6f, 0.12f, 0.06f, kOpaque, 1.0f}},
    };
    return materials;
}

// A background of the kit's "plain" or "graduated" kind.
struct StarterBackground {
    StarterItem item;
    const char* type;
    Pt3D bottom, top;  // the plain one's colour is bottom
};

const std::vector<StarterBackground>& Backgrounds() {
    static const std::vector<StarterBackground> backgrounds = {
        {{"Plain", "White", "PlainWhite.tsb"}, "plain", Pt3D(1, 1, 1), Pt3D(1, 1, 1)},
        {{"Plain", "Black", "PlainBlack.tsb"}, "plain", Pt3D(0, 0, 0), Pt3D(0, 0, 0)},
        {{"Gradient", "Grey", "GradientGrey.tsb"},
         "graduated",
         Pt3D(0.87, 0.87, 0.87),
         Pt3D(0.45, 0.45, 0.47)},
        {{"Sky", "Clear Day", "SkyClearDay.tsb"}, "graduated", Pt3D(0.86, 0.9, 0.96), Pt3D(0.25, 0.48, 0.85)},
        {{"Sky", "Dusk", "SkyDusk.tsb"}, "graduated", Pt3D(0.95, 0.6, 0.35), Pt3D(0.18, 0.2, 0.42)},
    };
    return backgrounds;
}

// The item's folder made and its old file taken away.
void Fresh(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::filesystem::remove(path, ignored);
}

int WriteMaterial(const StarterMaterial& m, bool preview) {
    const std::string path = FILE_GetFolderPathEx(RENDMAT_FOLDER, "") + m.item.file;
    // Shaders chosen here, not read: the file is written anew.
    Fresh(path);
    kelRenderMaterial material("");
    material.SetSysDefined(1);
    auto* colour = new kelShaderColor("plain");
    colour->SetArgColorRGB("colour", m.finish.colour);
    auto* reflect = new kelShaderRefl("mirror");
    reflect->SetArgFloat("ambient factor", 1.0f);
    reflect->SetArgFloat("diffuse factor", m.finish.diffuse);
    reflect->SetArgFloat("specular factor", m.finish.specular);
    reflect->SetArgFloat("mirror factor", m.finish.mirror);
    reflect->SetArgFloat("roughness", m.finish.roughness);
    reflect->SetArgColorRGB("specular colour", Pt3D(1, 1, 1));
    if (!material.SetShaderColor(colour))
        delete colour;
    // The material's own colour, whatever the colour of the entity it goes on.
    material.SetUseEntityColor(0);
    if (!material.SetShaderRefl(reflect))
        delete reflect;
    // An opaque material keeps the transparency every material starts with;
    // only glass has one of its own.
    if (m.finish.clear != kOpaque) {
        auto* clear = new kelShaderTrans("plain");
        // A material's transparency colour is its opacity: white is opaque.
        const Pt3D& c = m.finish.clear;
        clear->SetArgColorRGB("colour", Pt3D(1.0 - c.x, 1.0 - c.y, 1.0 - c.z));
        clear->SetArgFloat("refractive index", m.finish.index);
        if (!material.SetShaderTrans(clear))
            delete clear;
    }
    // Every starter material shows on a sphere, whatever its category's
    // preview would be (a flat swatch suits a picture, not a plain colour).
    material.PreviewSettings().SetShape("Sphere");
    if (!material.WriteSpecFile(path.c_str(), m.item.category, m.item.name)) {
        LOGGER_Error(("The starter material was not written: " + path).c_str(), __FILE__, __LINE__);
        return 0;
    }
    {
        // Lit from above and aside, so that the highlight, the mirror and
        // the shading show in the preview.
        IniFile ini(path, true);
        ini.DeleteSection("PreviewLights");
        ini.WriteString("PreviewLights", "Prev01", "Preview Light 1");
        ini.WriteString("PreviewLights", "Prev02", "Preview Light 2");
        ini.DeleteSection("Prev01");
        ini.WriteString("Prev01", "Type", "ambient");
        ini.WriteString("Prev01", "intensity", "0.35");
        ini.WriteString("Prev01", "colour", "1.0,1.0,1.0");
        ini.DeleteSection("Prev02");
        ini.WriteString("Prev02", "Type", "distant");
        ini.WriteString("Prev02", "intensity", "1.0");
        ini.WriteString("Prev02", "colour", "1.0,1.0,1.0");
        ini.WriteString("Prev02", "location", "9.0,4.5,9.0");
        ini.WriteString("Prev02", "to", "0.0,0.0,0.0");
        ini.WriteString("Prev02", "shadows", "TRUE");
    }
    IniFile_FlushAll();
    if (preview) {
        kelMaterialSpec written(path.c_str());
        if (!written.RenderPreview(nullptr))
            LOGGER_Error(("No preview of the starter material: " + path).c_str(), __FILE__, __LINE__);
    }
    return 1;
}

int WriteBackground(const StarterBackground& b, bool preview) {
    const std::string path = FILE_GetFolderPathEx(SCENESPEC_BACKGROUND_FOLDER, "") + b.item.file;
    Fresh(path);
    kelBackgroundSpec item(nullptr);
    item.SetSysDefined(1);
    if (!item.WriteSpecFile(path.c_str(), b.item.category, b.item.name)) {
        LOGGER_Error(("The starter background was not written: " + path).c_str(), __FILE__, __LINE__);
        return 0;
    }
    kelShaderBackground shader(b.type);
    if (std::string(b.type) == "plain") {
        shader.SetArgColorRGB("colour", b.bottom);
    } else {
        shader.SetArgColorRGB("bottom colour", b.bottom);
        shader.SetArgColorRGB("top colour", b.top);
    }
    {
        IniFile ini(path, true);
        shader.SaveShaderArgsIni(ini, "Background");
    }
    IniFile_FlushAll();
    if (preview) {
        kelBackgroundSpec written(path.c_str());
        if (!written.RenderPreview(nullptr))
            LOGGER_Error(("No preview of the starter background: " + path).c_str(), __FILE__, __LINE__);
    }
    return 1;
}

}  // namespace

const std::vector<StarterItem>& renlib_StarterMaterials() {
    static const std::vector<StarterItem> items = [] {
        std::vector<StarterItem> list;
        for (const StarterMaterial& m : Materials())
            list.push_back(m.item);
        return list;
    }();
    return items;
}

const std::vector<StarterItem>& renlib_StarterBackgrounds() {
    static const std::vector<StarterItem> items = [] {
        std::vector<StarterItem> list;
        for (const StarterBackground& b : Backgrounds())
            list.push_back(b.item);
        return list;
    }();
    return items;
}

int renlib_WriteStarterLibrary(bool previews) {
    int written = 0;
    for (const StarterMaterial& m : Materials())
        written += WriteMaterial(m, previews);
    for (const StarterBackground& b : Backgrounds())
        written += WriteBackground(b, previews);
    return written;
}

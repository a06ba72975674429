#include "modeling/photorender/utils/starter_library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/utils/scene_specs.h"
#include "modeling/photorender/world/envmap_record.h"
#include "platform/render/image_files.h"

namespace {

// What a material is made of: its colour, how it reflects (the kit's
// "mirror" reflectance) and what passes through it.
struct Finish {
    Pt3D colour;
    float diffuse, specular, roughness, mirror;
    Pt3D clear;  // 0 opaque, 1 clear
    float index;
    const char* picture = nullptr;  // a starter picture as its colour, or none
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
        {{"Wood", "Oak", "WoodOak.tsm"},
         {Pt3D(0.62, 0.45, 0.26), 1.0f, 0.25f, 0.4f, 0.0f, kOpaque, 1.0f, "StarterOak.png"}},
        {{"Wood", "Walnut", "WoodWalnut.tsm"},
         {Pt3D(0.36, 0.23, 0.13), 1.0f, 0.3f, 0.35f, 0.0f, kOpaque, 1.0f, "StarterWalnut.png"}},
        {{"Stone", "Granite", "StoneGranite.tsm"},
         {Pt3D(0.45, 0.43, 0.42), 1.0f, 0.3f, 0.3f, 0.02f, kOpaque, 1.0f, "StarterGranite.png"}},
        {{"Stone", "Marble", "StoneMarble.tsm"},
         {Pt3D(0.88, 0.87, 0.84), 1.0f, 0.6f, 0.12f, 0.06f, kOpaque, 1.0f, "StarterMarble.png"}},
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

// ---- Pictures ------------------------------------------------------------------------------------
// The starter pictures are made here, from integer noise and plain arithmetic
// (no library randomness and no trigonometry), so that every run writes the
// same bytes.

struct Rgb {
    double r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A value in [0, 1) for a lattice point and a seed.
double Hash(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffffu) / double(0x1000000);
}

// Value noise that tiles every `period` lattice cells, smoothly interpolated.
double Noise(double x, double y, int period, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) {
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Noise of four octaves in [0, 1), tiling over the picture (u, v in [0, 1)).
double Fractal(double u, double v, int cells, uint32_t seed) {
    double sum = 0, weight = 0, amplitude = 1;
    for (int octave = 0; octave < 4; ++octave) {
        const int period = cells << octave;
        sum += amplitude * Noise(u * period, v * period, period, seed + octave);
        weight += amplitude;
        amplitude *= 0.5;
    }
    return sum / weight;
}

ImgPixels Picture(int width, int height, const std::function<Rgb(double, double)>& shade) {
    ImgPixels p;
    p.width = width;
    p.height = height;
    p.rgba.resize(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows go from the bottom: v is 0 at the picture's top.
            const Rgb c = shade((x + 0.5) / width, 1.0 - (y + 0.5) / height);
            uint8_t* px = &p.rgba[(std::size_t(y) * width + x) * 4];
            px[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0, 1.0) * 255));
            px[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0, 1.0) * 255));
            px[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0, 1.0) * 255));
            px[3] = 255;
        }
    }
    return p;
}

// Wood: growth rings about a log's axis below the picture, wavered by noise,
// with fine grain along the board.
ImgPixels Wood(const Rgb& early, const Rgb& late, uint32_t seed) {
    return Picture(128, 128, [=](double u, double v) {
        const double dx = u - 0.5, dy = v + 0.9;
        const double warp = 0.35 * Fractal(u, v, 2, seed);
        double ring = std::sqrt(dx * dx * 0.15 + dy * dy) * 9.0 + warp * 3.0;
        ring -= std::floor(ring);
        const double band = ring < 0.7 ? ring / 0.7 : (1.0 - ring) / 0.3;
        const double grain = Fractal(u * 0.25, v, 8, seed + 11);
        return Mix(late, early, band * 0.8 + grain * 0.2);
    });
}

// Granite: speckles of dark, grey and pink grains.
ImgPixels Granite() {
    return Picture(128, 128, [](double u, double v) {
        const double base = Fractal(u, v, 16, 101);
        const double speck = Hash(int(u * 128), int(v * 128), 7);
        Rgb c = Mix({0.33, 0.32, 0.32}, {0.62, 0.6, 0.58}, base);
        if (speck < 0.18)
            c = Mix(c, {0.1, 0.1, 0.11}, 0.8);
        else if (speck > 0.9)
            c = Mix(c, {0.72, 0.55, 0.52}, 0.7);
        return c;
    });
}

// Marble: a pale stone crossed by grey veins along a turbulent diagonal.
ImgPixels Marble() {
    return Picture(128, 128, [](double u, double v) {
        double s = (u + v) * 3.0 + Fractal(u, v, 4, 202) * 2.5;
        s -= std::floor(s);
        const double vein = std::pow(std::abs(2 * s - 1), 6.0);
        return Mix({0.92, 0.91, 0.88}, {0.45, 0.46, 0.5}, vein * 0.9);
    });
}

// A sky in latitude and longitude: the zenith colour grading to the horizon's,
// a few soft clouds above it, and the ground below.
ImgPixels Sky(const Rgb& zenith, const Rgb& horizon, const Rgb& ground, uint32_t seed) {
    return Picture(256, 128, [=](double u, double v) {
        if (v > 0.5)
            return Mix(horizon, ground, (v - 0.5) * 8.0);
        const double height = (0.5 - v) * 2.0;  // 0 at the horizon, 1 at the zenith
        Rgb c = Mix(horizon, zenith, std::sqrt(height));
        const double cloud = Fractal(u, v * 2.0, 4, seed) - 0.55;
        if (cloud > 0 && height > 0.08)
            c = Mix(c, {1, 1, 1}, cloud * 2.5 * (1.0 - height));
        return c;
    });
}

// A label: a white card with a red border and two dark lines of lettering.
ImgPixels Label() {
    return Picture(128, 64, [](double u, double v) {
        const double x = u * 128, y = v * 64;
        if (x < 4 || x > 124 || y < 4 || y > 60)
            return Rgb{0.75, 0.1, 0.1};
        const bool letter = (y > 16 && y < 26 && x > 14 && x < 114) || (y > 36 && y < 44 && x > 14 && x < 82);
        if (letter && (int(x) / 6) % 2 == 0)
            return Rgb{0.12, 0.12, 0.15};
        return Rgb{0.97, 0.97, 0.95};
    });
}

struct StarterPicture {
    const char* file;
    std::function<ImgPixels()> make;
};

const std::vector<StarterPicture>& Pictures() {
    static const std::vector<StarterPicture> pictures = {
        {"StarterOak.png",
         [] {
             return Wood({0.78, 0.6, 0.38}, {0.52, 0.34, 0.17}, 31);
         }},
        {"StarterWalnut.png",
         [] {
             return Wood({0.47, 0.31, 0.18}, {0.24, 0.14, 0.07}, 47);
         }},
        {"StarterGranite.png", Granite},
        {"StarterMarble.png", Marble},
        {"StarterSkyDay.png",
         [] {
             return Sky({0.2, 0.42, 0.82}, {0.82, 0.88, 0.95}, {0.42, 0.4, 0.36}, 5);
         }},
        {"StarterSkyDusk.png",
         [] {
             return Sky({0.14, 0.15, 0.36}, {0.96, 0.6, 0.34}, {0.2, 0.17, 0.16}, 9);
         }},
        {"StarterLabel.png", Label},
    };
    return pictures;
}

int WritePicture(const StarterPicture& p) {
    // The user's own textures folder, not the installation's that the
    // folder's path gives while the user has none.
    const std::string folder = renlib_StarterPictureFolder();
    std::string message;
    if (!img_Write(folder + p.file, IMG_PNG, p.make(), &message)) {
        LOGGER_Error(("The starter picture was not written: " + folder + p.file + ": " + message).c_str(),
                     __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

// ---- Environment maps and decals -----------------------------------------------------------------

struct StarterEnvMap {
    StarterItem item;
    const char* picture;
};

const std::vector<StarterEnvMap>& EnvMaps() {
    static const std::vector<StarterEnvMap> maps = {
        {{"Sky", "Clear Day", "EnvSkyClearDay.tse"}, "StarterSkyDay.png"},
        {{"Sky", "Dusk", "EnvSkyDusk.tse"}, "StarterSkyDusk.png"},
    };
    return maps;
}

struct StarterDecal {
    StarterItem item;
    const char* picture;
};

const std::vector<StarterDecal>& Decals() {
    static const std::vector<StarterDecal> decals = {
        {{"Labels", "Red Border", "LabelRedBorder.tsd"}, "StarterLabel.png"},
    };
    return decals;
}

// The item's folder made and its old file taken away.
void Fresh(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::filesystem::remove(path, ignored);
}

// Lit from above and aside, so that the highlight, the mirror and the
// shading show in the preview.
void WritePreviewLights(IniFile& ini) {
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

int WriteMaterial(const StarterMaterial& m, bool preview) {
    const std::string path = FILE_GetFolderPathEx(RENDMAT_FOLDER, "") + m.item.file;
    // Shaders chosen here, not read: the file is written anew.
    Fresh(path);
    kelRenderMaterial material("");
    material.SetSysDefined(1);
    auto* colour = new kelShaderColor(m.finish.picture ? "wrapped image" : "plain");
    if (m.finish.picture) {
        colour->SetArgString("file name", m.finish.picture);
        colour->SetArgFloat("brightness", 1.0f);
    } else {
        colour->SetArgColorRGB("colour", m.finish.colour);
    }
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
    if (m.finish.picture) {
        // The picture is laid on along the axis nearest each face's normal,
        // a picture's width to 0.5 drawing units.
        auto* space = new kelShaderTxSpace("auto axis");
        space->SetArgFloat("scale", 2.0f);
        if (!material.SetShaderTxSpace(space))
            delete space;
    }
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
        IniFile ini(path, true);
        WritePreviewLights(ini);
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

int WriteEnvMap(const StarterEnvMap& e, bool preview) {
    const std::string path = FILE_GetFolderPathEx(SCENESPEC_ENVMAP_FOLDER, "") + e.item.file;
    Fresh(path);
    kelEnvMapSpec item(nullptr);
    item.SetSysDefined(1);
    if (!item.WriteSpecFile(path.c_str(), e.item.category, e.item.name)) {
        LOGGER_Error(("The starter environment map was not written: " + path).c_str(), __FILE__, __LINE__);
        return 0;
    }
    EnvironmentMapRecord map;
    map.use = 1;
    map.mapType = 6;  // one picture in latitude and longitude
    map.SetImageName(0, e.picture);
    {
        IniFile ini(path, true);
        map.WriteIni(ini);
        // Previewed as the sky mirrored in a chrome ball over the map itself.
        ini.WriteString("Preview", "Shape", "Sphere");
        ini.WriteString("Preview", "GeomTSMFile", "MetalChrome.tsm");
        ini.WriteBool("Preview", "RenderRaytrace", true);
        WritePreviewLights(ini);
    }
    IniFile_FlushAll();
    if (preview) {
        kelEnvMapSpec written(path.c_str());
        if (!written.RenderPreview(nullptr))
            LOGGER_Error(("No preview of the starter environment map: " + path).c_str(), __FILE__, __LINE__);
    }
    return 1;
}

int WriteDecal(const StarterDecal& d, bool preview) {
    const std::string path = FILE_GetFolderPathEx(SCENESPEC_DECAL_FOLDER, "") + d.item.file;
    Fresh(path);
    kelRenderDecal decal;
    // The whole picture, opaque: the mask factor is what shows through
    // of the surface beneath, none.
    if (!decal.SetMaskFactor(0.0) || !decal.SetLogoImage(d.picture) ||
        !decal.WriteSpec(path.c_str(), d.item.category, d.item.name)) {
        LOGGER_Error(("The starter decal was not written: " + path).c_str(), __FILE__, __LINE__);
        return 0;
    }
    {
        // The decal writer writes a user's decal; this one is the program's.
        IniFile ini(path, true);
        ini.WriteBool("Info", "SysDefined", true);
        // Shown on a starter material: the writer's own names one that does
        // not ship.
        ini.WriteString("Preview", "GeomTSMFile", "PlasticGlossyWhite.tsm");
    }
    IniFile_FlushAll();
    if (preview) {
        kelDecalSpec written(path.c_str());
        if (!written.RenderPreview(nullptr))
            LOGGER_Error(("No preview of the starter decal: " + path).c_str(), __FILE__, __LINE__);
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

const std::vector<StarterItem>& renlib_StarterEnvMaps() {
    static const std::vector<StarterItem> items = [] {
        std::vector<StarterItem> list;
        for (const StarterEnvMap& e : EnvMaps())
            list.push_back(e.item);
        return list;
    }();
    return items;
}

const std::vector<StarterItem>& renlib_StarterDecals() {
    static const std::vector<StarterItem> items = [] {
        std::vector<StarterItem> list;
        for (const StarterDecal& d : Decals())
            list.push_back(d.item);
        return list;
    }();
    return items;
}

std::string renlib_StarterPictureFolder() {
    return FILE_ResolveFile(RENDMAT_TEXTURE_FOLDER, "", true, false);
}

std::vector<std::string> renlib_StarterPictures() {
    std::vector<std::string> files;
    for (const StarterPicture& p : Pictures())
        files.push_back(p.file);
    return files;
}

int renlib_WriteStarterLibrary(bool previews) {
    int written = 0;
    // The pictures first: the materials, maps and decals show them.
    for (const StarterPicture& p : Pictures())
        if (!WritePicture(p))
            return 0;
    for (const StarterMaterial& m : Materials())
        written += WriteMaterial(m, previews);
    for (const StarterBackground& b : Backgrounds())
        written += WriteBackground(b, previews);
    for (const StarterEnvMap& e : EnvMaps())
        written += WriteEnvMap(e, previews);
    for (const StarterDecal& d : Decals())
        written += WriteDecal(d, previews);
    return written;
}

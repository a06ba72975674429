// RenderWorld: the scene handed to the rendering kit.
//
// A world holds the camera, the output settings, the ray-tracing options, the
// kit primitives built from the model, the light shaders and the render
// timer. The program keeps one main world (REN2_pRenderWorld) from start-up to
// exit; previews and hand-offs make temporary worlds beside it. The kit runs
// while any world lives: the first world starts it, the last one stops it
// (render_system.h), and only the last one saves the settings.
//
// Settings live in "Render.ini" (section "PhotoRealRenderSettings", beside the
// display's own section, which a save leaves as it was), named presets in
// "RenderPresets.ini" and the fixed render modes in "RenderFix.ini". Numbers
// in those files are read and written in the C locale.
//
// Builders never leave a half-made primitive: a refused input (a facet index
// past the positions, a cone whose centres coincide) adds nothing, changes
// nothing and says why in the log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"
#include "modeling/photorender/preview_world.h"
#include "platform/render/kit_ops.h"

class IniFile;
class kelProgressDlgC;
class kelRenderMaterial;
class PictClass;
class RenderImage;
class kelShader;
class kelShaderLight;
class EntData;
class EnvironmentMapRecord;
class FaceListClass;

// One facet as the scene builders give it: corner position indices (the
// fourth -1 for a triangle), normal indices of corners 1 to 3 (used when
// normals are indexed apart from positions) and three fields not used here.
struct RenderFacet {
    int32_t corner[4] = {0, 0, 0, -1};
    int32_t normal[3] = {0, 0, 0};
    int32_t unused[3] = {0, 0, 0};
};
static_assert(sizeof(RenderFacet) == 40, "a facet record is ten 32-bit integers");

class RenderWorld {
  public:
    // The ray-tracing options of a render. Every world's construction reads
    // them from a preset section, a key the section leaves out taking the
    // presets' key table default; the values here only stand before that.
    struct RenderOptions {
        int16_t allowShadows = 0;
        uint16_t globalMaxReflections = 16;
        double sampleCutoff = 0.1;
        int16_t transparentShadows = 0;
        int16_t autoClip = 1;
        double clipNear = 1.0;
        double clipFar = 100.0;
        int16_t useAmbientLight = 1;
        int16_t transparency = 1;
        int16_t reflections = 1;
        int16_t antiAliasing = 0;
        uint32_t maxRayBounces = 6;
        double rayContribution = 5.0;
        int16_t antiAliasEdges = 0;
        uint32_t textureQuality = 0;
        int16_t antiAliasReflections = 0;
        int16_t antiAliasShadows = 0;
        int16_t overrideGlobalBounces = 0;
        uint32_t maxReflections = 3;
        uint32_t maxRefractions = 3;
        uint32_t oversamplingLevel = 1;
    };

    // What makes a world: a preview world neither loads nor saves settings of
    // its own beyond the defaults' file reads and never saves when it is the
    // last; the main world saves on its way out.
    enum class Kind { main, preview };

    explicit RenderWorld(Kind kind = Kind::preview);
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    // ---- Scene ----

    // Empties primitives and lights and deletes the temporary materials; true
    // when both resets succeeded. The lights are reset even when the
    // primitives' reset failed, so no light of an old scene survives.
    bool Reset();
    bool ResetWorldPrimitives();
    bool ResetWorldLights();

    bool SetView(const DPt3D& eye, const DPt3D& target, const DPt3D& up);
    void GetView(DPt3D* eye, DPt3D* target, DPt3D* up) const;
    // 1 perspective, 2 orthographic; anything else refused.
    bool SetProjection(int16_t kind);
    int16_t GetProjection() const { return projection_; }
    // Values above 0 only.
    bool SetOrthoFieldOfView(double value);
    bool SetPerspFieldOfView(double value);
    double GetOrthoFieldOfView() const { return orthoFieldOfView_; }
    double GetPerspFieldOfView() const { return perspFieldOfView_; }

    // The builders: true when the primitive was made and added.
    bool AddTriFacetMesh(const RenderFacet* facets, int32_t facetCount, const float* positions,
                         int32_t positionCount, const float* normals, int32_t normalCount,
                         kelRenderMaterial* material, const RenderPrimitiveFlags& flags);
    // Triangles of vertexCount positions with one normal each (three indices
    // a triangle, each below vertexCount: the caller has checked them).
    bool AddTriangleMesh(const std::vector<int32_t>& triangles, const float* positions, const float* normals,
                         int32_t vertexCount, kelRenderMaterial* material, const RenderPrimitiveFlags& flags);
    // The kit mesh AddTriFacetMesh adds, made but not added (0: refused);
    // the caller owns it.
    static LiHandle MakeTriFacetMesh(const RenderFacet* facets, int32_t facetCount, const float* positions,
                                     int32_t positionCount, const float* normals, int32_t normalCount);
    bool AddTriFacet(const float positions[9], const float normals[9], kelRenderMaterial* material,
                     const RenderPrimitiveFlags& flags);
    bool AddSphere(const Pt3D& centre, double radius, kelRenderMaterial* material,
                   const RenderPrimitiveFlags& flags);
    // The side of a cone closed by a disk at each end of non-zero radius.
    bool AddCone(const Pt3D& first, double firstRadius, const Pt3D& second, double secondRadius,
                 kelRenderMaterial* material, const RenderPrimitiveFlags& flags);
    bool AddCylinder(const Pt3D& first, const Pt3D& second, double radius, kelRenderMaterial* material,
                     const RenderPrimitiveFlags& flags);
    // A negative size runs the box from the corner the other way.
    bool AddBox(const Pt3D& corner, double sizeX, double sizeY, double sizeZ, kelRenderMaterial* material,
                const RenderPrimitiveFlags& flags);
    // Adds a primitive the world then holds; with the 3D flag it is also one
    // of the 3D primitives. The material's kit material is set on it.
    bool AddPrimitive(LiHandle primitive, kelRenderMaterial* material, bool is3D);

    // Takes a primitive out of both lists (nothing when it is in neither);
    // the world no longer destroys it, so it must be one an entity keeps.
    void RemovePrimitive(LiHandle primitive);

    // Shadow cast, shadow receive, sidedness and backdrop on a primitive.
    void ApplyFlags(LiHandle primitive, const RenderPrimitiveFlags& flags) const;

    const std::vector<LiHandle>& Primitives() const { return primitives_; }
    const std::vector<LiHandle>& Primitives3D() const { return primitives3D_; }
    // The kit list references the core render makes from the lists; the next
    // reset destroys them.
    void SetPrimitiveListReference(LiHandle list) { primitiveListRef_ = list; }
    void SetPrimitive3DListReference(LiHandle list) { primitive3DListRef_ = list; }
    void SetLightListReference(LiShaderReference list) { lightListRef_ = list; }

    // ---- Lights ----

    bool AddAmbientLight(double intensity, const Pt3D& colour, kelShaderLight** out = nullptr);
    bool AddDistantLight(double intensity, const Pt3D& colour, const Pt3D& location, const Pt3D& to,
                         kelShaderLight** out = nullptr);
    bool AddSpotLight(double intensity, const Pt3D& colour, const Pt3D& location, const Pt3D& to,
                      double coneAngle, kelShaderLight** out = nullptr);
    bool AddPointLight(double intensity, const Pt3D& colour, const Pt3D& location,
                       kelShaderLight** out = nullptr);
    bool AddProjectorLight(double intensity, const Pt3D& colour, const Pt3D& location, const Pt3D& to,
                           const char* fileName, const Pt3D& up, double angle,
                           kelShaderLight** out = nullptr);
    // A line light along the polyline of pointCount float triples, and an
    // area light over face 0 of the face list: each emits evenly from its
    // shape. The shape the light emits from is the world's until its lights'
    // next reset. With a material, the visible primitive (the caller's
    // handle, made as a copy of the shape when 0 and then kept by the
    // caller) shows the emitter in the scene (a line light's at lineWidth
    // pixels); without one, a visible primitive given is taken out of the
    // scene. False, nothing added, for a shape of no length or area.
    bool AddLineLight(double intensity, const Pt3D& colour, const float* points, int32_t pointCount,
                      kelRenderMaterial* material, LiHandle* visible, int32_t lineWidth,
                      kelShaderLight** out = nullptr);
    bool AddAreaLight(double intensity, const Pt3D& colour, const FaceListClass* faces,
                      kelRenderMaterial* material, LiHandle* visible, kelShaderLight** out = nullptr);
    // Takes the light (null refused).
    bool AddLight(std::unique_ptr<kelShaderLight> light);
    // The lights of the list section's entries; the number added.
    int LoadLights(IniFile& ini, const char* listSection, bool resetFirst);
    bool LoadLight(IniFile& ini, const char* section);
    const std::vector<std::unique_ptr<kelShaderLight>>& Lights() const { return lights_; }

    // The kit background of the wrapper's shader; true when the kit takes it.
    bool SetBackground(const kelShader& background);
    // The kit foreground likewise (the kit knows only "none").
    bool SetForeground(const kelShader& foreground);
    // The environment map around the scene: the kit environment of the
    // record, seen in mirrors and through refractions, while rays straight
    // from the eye see the primary background (null: a graduated one). A
    // null record clears the kit's environment and leaves the background as
    // it is. True when the kit takes it.
    bool SetEnvironment(const EnvironmentMapRecord* record, const kelShader* primary);
    // The kit environment the world made (0: none).
    LiHandle Environment() const { return environment_; }

    // ---- Scene from the model, render and output (modeling/photorender/scene) ----

    // Adds the entity's primitives (a group its members') with its material
    // (none: the entity's own or the default); false when nothing of it could
    // be added. The progress dialog, when given, names the entity.
    bool AddObject(EntData* entity, kelProgressDlgC* progress = nullptr,
                   kelRenderMaterial* material = nullptr);
    // The primitives of one entity that is not a group.
    bool AddEntityPrimitives(EntData* entity, kelRenderMaterial* material);
    // Adds a primitive made for this render (destroyed by the next reset) or,
    // with cached set, one an entity keeps between renders (left to it).
    bool _AddPrimitive(LiHandle primitive, kelRenderMaterial* material, bool is3D, bool cached = false);
    // A light entity as kit lights, its intensity times the scale (0 or less:
    // 1); false when it gives no light.
    bool AddLightEntity(EntData* light, double scale);
    // The kit light list of the world's lights and the model's sun.
    LiShaderReference BuildLightList(bool shadows);
    // The light of the list that is the ambient light (-1: none).
    int32_t AmbientLightIndex() const { return ambientLightIndex_; }
    // A primitive the world made that an entity keeps from now on: the next
    // reset leaves it to the entity.
    void KeepPrimitiveForEntity(LiHandle primitive) { cachedPrimitives_.push_back(primitive); }
    // A material the world keeps until its next reset, its transparency in
    // the kit's meaning (see GiveKitTransparency).
    kelRenderMaterial* KeepMaterial(std::unique_ptr<kelRenderMaterial> material);
    // A material's plain transparency colour says how opaque it is (white is
    // opaque, as the material's transparency setting writes it); the kit's
    // says what passes through. Turns the material's into the kit's.
    static void GiveKitTransparency(kelRenderMaterial& material);

    // The render of the world as it is set up into the current driver (to
    // window) or into the image; 1 on success.
    int16_t Render(LiHandle* image, int32_t height, int32_t width, int16_t rebuildLights, int16_t toWindow);
    // The output drivers: the current drawing window, an image, the output
    // file, the current movie frame; 1 on success.
    int16_t RenderToWin();
    int16_t RenderToImage(RenderImage& image);
    int16_t RenderToFile();
    int16_t RenderMovieFrame();
    // Draws the last window render again; 1 when something was shown.
    int16_t RefreshLastRender();
    static const char* DriverNameForImageType(uint16_t type, char* buffer, size_t size);

    // Crop insets {left, right, top, bottom} in pixels from the image's
    // edges; null clears the crop.
    void SetCropInsets(const int32_t* insets);
    bool CropOn() const { return cropOn_ != 0; }
    const int32_t* CropInsets() const { return cropInsets_; }
    // The picture of the last window render (null: none); the world owns it.
    PictClass* LastPicture() const { return lastPicture_.get(); }
    void SetLastPicture(std::shared_ptr<PictClass> picture) { lastPicture_ = std::move(picture); }
    // The interface shader of the last render (null: none).
    LiShader LastInterface() const { return interface_; }
    // The interactive refinement object for a key (mode, scene, camera and
    // size): true when a new one was made.
    bool EnsureIIRObject(uint64_t key);
    void DestroyIIRObject();
    bool HasIIRObject() const { return iirObject_ != 0; }

    // ---- Settings ----

    void LoadSettings();
    void SaveSettings() const;
    // Makes name the current preset and reads its section; its "use_envmap"
    // switches the environment map of the current model's render settings.
    bool LoadPreset(const std::string& name);
    const std::string& PresetName() const { return presetName_; }
    // The name the render settings window confirmed, without reading its section.
    void SetPresetName(const std::string& name) { presetName_ = name; }

    RenderOptions& Options() { return *options_; }
    const RenderOptions& Options() const { return *options_; }

    bool SetClipDistances(double nearDistance, double farDistance);
    // Up to 255 characters; a null name refused.
    bool SetImageFileName(const char* name);
    const std::string& GetImageFileName() const { return imageFileName_; }
    // The output types of the output drivers only.
    bool SetImageType(uint16_t type);
    uint16_t GetImageType() const { return imageType_; }
    void SetImageSize(uint32_t width, uint32_t height);
    uint32_t GetImageWidth() const { return imageWidth_; }
    uint32_t GetImageHeight() const { return imageHeight_; }
    int16_t FeatureFollow() const { return featureFollow_; }
    int16_t UseMaterials() const { return useMaterials_; }
    void SetFeatureFollow(int16_t on) { featureFollow_ = on ? 1 : 0; }
    void SetUseMaterials(int16_t on) { useMaterials_ = on ? 1 : 0; }
    int32_t RenderMode() const { return renderMode_; }
    void SetRenderMode(int32_t mode) { renderMode_ = mode; }

    static void SetAmbientLightIntensity(double value);
    static double GetAmbientLightIntensity();
    static double GetDefaultAmbientLightIntensity();
    static void SetAmbientLightColour(const uint8_t rgb[3]);
    static void GetAmbientLightColour(uint8_t rgb[3]);

    // The kit's image metadata texts.
    static void SetImageCredit(const char* text);
    static void SetImageCopyright(const char* text);
    static std::string GetImageCredit();
    static std::string GetImageCopyright();

    // ---- Timer (1/60 s ticks) ----

    void StartTimer();
    void StopTimer();
    double GetElapsedTime(int* hours, int* minutes, int* seconds) const;
    double GetRemainingTime(double percentDone, int* hours, int* minutes, int* seconds) const;
    double RestartTimer(int* hours, int* minutes, int* seconds);

    // ---- Life ----

    // The number of live worlds.
    static int WorldCount();
    // The default material, held by the world that started the kit.
    kelRenderMaterial* DefaultMaterial() const { return defaultMaterial_.get(); }

  private:
    bool AddSimpleLight(const char* kitName, double intensity, const Pt3D& colour,
                        const std::function<bool(kelShaderLight&)>& arguments, kelShaderLight** out);
    bool AddDisk(const Pt3D& centre, const float normal[3], double radius, kelRenderMaterial* material,
                 const RenderPrimitiveFlags& flags);

    Kind kind_;
    std::unique_ptr<kelRenderMaterial> defaultMaterial_;
    std::vector<std::unique_ptr<kelRenderMaterial>> temporaryMaterials_;
    std::string presetName_;
    std::vector<LiHandle> primitives_;
    std::vector<LiHandle> primitives3D_;
    LiHandle primitiveListRef_ = 0;
    LiHandle primitive3DListRef_ = 0;
    int16_t useMaterials_ = 1;
    std::vector<std::unique_ptr<kelShaderLight>> lights_;
    LiShaderReference lightListRef_ = nullptr;
    DPt3D eye_{10.0f, 10.0f, 10.0f};
    DPt3D target_{0.0f, 0.0f, 0.0f};
    DPt3D up_{0.0f, 0.0f, 1.0f};
    int32_t renderMode_ = 1;
    int16_t projection_ = 1;
    double orthoFieldOfView_ = 12.0;
    double perspFieldOfView_ = 65.0;
    int16_t featureFollow_ = 0;
    std::string imageFileName_;
    uint16_t imageType_ = 19;
    uint32_t imageWidth_ = 64;
    uint32_t imageHeight_ = 64;
    int64_t startTick_ = 0;
    int64_t endTick_ = 0;
    std::unique_ptr<RenderOptions> options_;
    // Scene state of the render pipeline.
    std::vector<LiHandle> cachedPrimitives_;
    // Entities made for one render (a text's outline curves).
    std::vector<std::unique_ptr<EntData>> temporaryEntities_;
    int32_t ambientLightIndex_ = -1;
    // The shapes and emission sets of the line and area lights.
    std::vector<LiHandle> lightShapes_;
    std::vector<LiHandle> emissionSets_;
    LiHandle environment_ = 0;
    std::unique_ptr<kelShader> environmentBackground_;
    std::unique_ptr<kelShader> rayCube_;
    int16_t cropOn_ = 0;
    int32_t cropInsets_[4] = {0, 0, 0, 0};
    std::shared_ptr<PictClass> lastPicture_;
    LiShader interface_ = nullptr;
    LiHandle iirObject_ = 0;
    uint64_t iirKey_ = 0;
};

// The main world, made at start-up and destroyed at exit; null outside.
extern RenderWorld* REN2_pRenderWorld;

// Fills options from the fixed render mode's "RenderFix.ini" section (modes 1
// to 10): a mode key the section leaves out takes its default, except the
// samples a pixel side, which keep the caller's value (the render
// settings'); the other fields keep theirs. False for another mode.
bool ren_LoadRenderModeOptions(RenderWorld::RenderOptions* options, int32_t mode);
// Sets the options on a kit interface shader.
void ren_SetInterfaceOptions(RenderWorld::RenderOptions options, LiShader shader);
// Smoothing on, with effect 1 for mode 11 and 0 for mode 12.
void ren_SetSmoothing(LiShader shader, int32_t mode);
// The render class of an entity: 1 curves and other flat kinds, 2 surfaces,
// meshes, solids and groups, 0 what is never rendered.
int16_t ren_EntityRenderClass(const EntData* entity);
bool ren_EntityClassAllowed(const EntData* entity, bool curves, bool surfaces);
// Whether the scene takes an entity: with the layer filter only one on a
// layer whose name holds the render layers' mark (text 3740); never a member
// of a drawing view; else one of an allowed class that is visible.
bool ren_IsEntityRenderable(const EntData* entity, bool curves, bool surfaces, bool layerFilter);
// The file a light's or texture's name stands for: a name with a folder part
// ('\\' or '/') as it is, a bare name in the textures folder, "" when it is
// not there (logged).
std::string _FixFileName(const char* name);

// The clock of the render timer, in 1/60 s ticks (tests set their own; null
// restores the steady clock).
void ren_SetTickSource(int64_t (*ticks)());
int64_t ren_Ticks();

// kelW3DFilterC: the export-only W3D filter, and kelSGUtils, which turns the
// model into a scene of models, materials and lights for the scene writer.
//
// Every visible mesh, solid and surface becomes a model with a material in the
// entity's colour; every lit light (an ambient one even when hidden) becomes a
// scene light; a head light and an ambient light are added when the model
// holds no lit light. The scene is handed to the scene writer (SgScenePort),
// which encodes the file and, when asked, a dump of the scene beside it
// (also when the file could not be written: the dump shows what would have
// gone into it).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/files/filters/filefilter.h"
#include "modeling/math/pt3d.h"

class EntData;
class kelCheckBtnControl;
class kelCtlPage;
class kelSliderControl;
class kelTextControl;
class LightClass;
struct FacetMeshView;

// A node of the scene: its name, its parent ("<NULL>": none) and its
// transform, row by row with the translation in elements 12 to 14.
struct SgNode {
    std::string name;
    std::string parent = "<NULL>";
    std::array<float, 16> transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct SgMaterial {
    std::string shaderName;    // the entity name and "Shader"
    std::string materialName;  // the entity name and "material"
    std::array<float, 4> ambient = {0, 0, 0, 0};
    std::array<float, 4> diffuse = {0, 0, 0, 0};
    std::array<float, 4> specular = {0, 0, 0, 0};
    float reflectivity = 0;
};

// One triangle: three position indices, then three normal indices.
using SgTriangle = std::array<int32_t, 6>;

struct SgModel {
    SgNode node;
    SgMaterial material;
    std::vector<float> positions;  // x, y, z per vertex, inches
    std::vector<float> normals;
    std::vector<SgTriangle> triangles;
};

enum class SgLightType { Directional, Point, Spot, Ambient };

struct SgLight {
    SgNode node;
    std::string resourceName;  // the light name and "light"
    SgLightType type = SgLightType::Point;
    std::array<float, 4> colour = {0, 0, 0, 0};
    float spotAngle = 0;
    std::array<float, 3> attenuation = {0, 0, 0};  // constant, linear, quadratic
};

struct SgScene {
    std::vector<SgModel> models;
    std::vector<SgLight> lights;
};

// The scene writer. The default refuses the file (this build has no W3D
// encoder) and lists the scene's models and lights as its dump.
class SgScenePort {
  public:
    virtual ~SgScenePort() = default;
    virtual bool Initialize() { return true; }
    // 1 when the file was written.
    virtual int16_t WriteFile(const std::string& path, float quality, const SgScene& scene);
    // Writes "<path>.DebugInfo.txt" describing the scene; false when it cannot.
    virtual bool DumpDebugInfo(const std::string& path, const SgScene& scene);
};

// Tells the user that W3D files cannot be written on this platform.
void W3D_ReportNoWriter();

// The installed writer (the default when none is installed); the caller keeps
// ownership and null restores the default.
SgScenePort& sg_ScenePort();
void sg_SetScenePort(SgScenePort* port);

// The rotation turning (0, 0, -1) toward the target, translated to position.
std::array<float, 16> W3D_AimedTransform(const Pt3D& position, const Pt3D& target);
// Constant, linear and quadratic attenuation by the light's fall-off code.
std::array<float, 3> W3D_Attenuation(int16_t falloff);

class kelSGUtils {
  public:
    // Adds a model from the facets; false (nothing added) without facets.
    bool AddModel(const std::string& name, uint8_t red, uint8_t green, uint8_t blue,
                  const FacetMeshView& mesh);
    // Adds a light of a supported kind; false for the other kinds.
    bool AddLight(const LightClass& light, const std::string& name);
    // The head light at the view's eye and the ambient light.
    void AddDefaultLights();
    const SgScene& Scene() const { return scene_; }

  private:
    SgScene scene_;
};

inline constexpr int32_t W3D_ID_QUALITY_LABEL = 4700;
inline constexpr int32_t W3D_ID_QUALITY = 4701;
inline constexpr int32_t W3D_ID_QUALITY_VALUE = 4702;
inline constexpr int32_t W3D_ID_LOG = 4703;
inline constexpr uint32_t W3D_STR_QUALITY = 8808;
inline constexpr uint32_t W3D_STR_LOG = 8809;

class kelW3DFilterC : public kelFileFilterC {
  public:
    // With an owner dialog the quality label, slider and value and the log
    // box are made at once (250 dialog units lower with the placement flag)
    // and hidden until the options are shown.
    kelW3DFilterC(kelDialog* owner, int32_t placementFlag, kelCtlPage* optionsPage);

    int16_t Import(const FileSpec* spec) override;
    // On the export page: shows the controls with the log box set from the
    // log flag; 1 when shown.
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    // OK takes the log box; the slider's moves become the quality, shown
    // with two decimals.
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // 0 when the scene cannot be set up or the file cannot be written.
    int16_t Export(const FileSpec& spec) override;
    void SaveOptions() override;
    void LoadOptions() override;

    bool LogFlag() const { return logFlag_; }
    void SetLogFlag(bool on) { logFlag_ = on; }
    float Quality() const { return quality_; }
    void SetQuality(float quality);
    // The slider's position (100 + 900 q, as the encoder takes it).
    int32_t EncoderQuality() const;

  private:
    bool HasControls() const;
    // The quality with two decimals in the value text.
    void ShowQuality();

    kelTextControl* qualityLabel_ = nullptr;
    kelSliderControl* qualitySlider_ = nullptr;
    kelTextControl* qualityValue_ = nullptr;
    kelCheckBtnControl* logBox_ = nullptr;
    bool logFlag_ = false;
    float quality_ = 1.0f;
    int32_t placementFlag_;
};

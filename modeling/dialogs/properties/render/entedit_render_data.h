// The render data the Edit Object window reads and writes: the
// render-properties record of an entity (the record whose material covers
// the whole entity), the four quick numbers and the texture picture of its
// material with their labels, the record's four render flags and the
// material's use-entity-colour switch.
//
// A record is an entity of its own (render properties, type 34), linked to
// the entity it dresses as a child under LINK_RENDER_PROPS; the pages
// record it for undo with EntData::Undo before they write. The stand-in
// finds no record for any entity, so the pages over it take nothing until
// the photorender subsystem installs the real data (a row of the program's
// stand-in table until then).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/appstate/pen.h"

class EntData;

// The quick parameters of a material: the numbers 1 to 4 (reflection,
// transparency, bump amplitude, texture scale) and the texture picture.
inline constexpr int REND_QUICK_NUMBERS = 4;
inline constexpr int REND_QUICK_TEXTURE = 5;
// The values of a render decal (entity type 36) the property page shows.
// Lengths in inches, the rotation in degrees; the file names without their
// folder. The wrap radius is the distance of the decal's def points 0 and 1
// (1.0 without def points).
struct RendDecal {
    int16_t autoWrap = 0;
    int16_t lockNormal = 0;
    int16_t wrapMode = 1;     // 1 Shader .. 5 Normal
    int16_t maskMode = 101;   // 101 Shader, 102 Text, 103 Stencil, 104 Factor
    int16_t logoMode = 1001;  // 1001 Shader, 1002 Image, 1003 Color
    double rotation = 0.0;
    double width = 1.0;
    double height = 1.0;
    double wrapRadius = 1.0;
    double maskFactor = 1.0;
    std::string stencilFile;  // mask mode 103
    std::string maskText;     // mask mode 102
    std::string logoImage;    // logo mode 1002
    Color8 logoColor;         // logo mode 1003
};

// The decal's mode tables: the name of a code (null when the table has
// none) and the code of a name, ignoring case (0 when unknown). The mask
// table offers no name for the text mode (102).
const char* decal_WrapModeName(int code);
int decal_WrapModeFromName(const char* name);
const char* decal_MaskModeName(int code);
int decal_MaskModeFromName(const char* name);
const char* decal_LogoModeName(int code);
int decal_LogoModeFromName(const char* name);
// The codes of each table in table order, ending with 0.
extern const int kDecalWrapModes[];
extern const int kDecalMaskModes[];
extern const int kDecalLogoModes[];

// The render flags of a record.
enum RendRecordFlag {
    REND_CASTS_SHADOWS,
    REND_RECEIVES_SHADOWS,
    REND_DOUBLE_SIDED,
    REND_BACKDROP,
    REND_FLAGS
};

class EntEditRenderData {
  public:
    virtual ~EntEditRenderData() = default;

    // The record whose material covers the whole entity; null when none.
    virtual EntData* FindEntityRecord(EntData* /*entity*/) { return nullptr; }
    virtual bool HasMaterial(EntData* /*record*/) { return false; }
    // The material's own label of a quick parameter (1 to 5); empty when it
    // gives none.
    virtual std::string QuickLabel(EntData* /*record*/, int /*which*/) { return {}; }
    // A quick number (1 to 4): false when the material lacks it.
    virtual bool QuickNumber(EntData* /*record*/, int /*which*/, double* /*value*/) { return false; }
    virtual void SetQuickNumber(EntData* /*record*/, int /*which*/, double /*value*/) {}
    // The texture picture (a name without folder): false when the material has none.
    virtual bool TextureFile(EntData* /*record*/, std::string* /*name*/) { return false; }
    virtual void SetTextureFile(EntData* /*record*/, const std::string& /*name*/) {}
    virtual int16_t RecordFlag(EntData* /*record*/, RendRecordFlag /*which*/) { return 0; }
    virtual void SetRecordFlag(EntData* /*record*/, RendRecordFlag /*which*/, int16_t /*value*/) {}
    virtual bool UseEntityColor(EntData* /*record*/) { return false; }
    virtual void SetUseEntityColor(EntData* /*record*/, bool /*on*/) {}

    // Whether the record's material covers only some faces of its entity
    // (a face material), and the persistent ids of those faces.
    virtual bool IsFaceMaterial(EntData* /*record*/) { return false; }
    virtual std::vector<int32_t> FaceIds(EntData* /*record*/) { return {}; }
    virtual void SetFaceIds(EntData* /*record*/, const std::vector<int32_t>& /*ids*/) {}

    // A render decal's values: false when the entity is none.
    virtual bool ReadDecal(EntData* /*decal*/, RendDecal* /*out*/) { return false; }
    // Writes the values back (through the decal's setters).
    virtual void WriteDecal(EntData* /*decal*/, const RendDecal& /*values*/) {}
};

// The installed render data, else the stand-in.
EntEditRenderData& entedit_RenderData();
// Installs the render data (null: the stand-in again).
void entedit_SetRenderData(EntEditRenderData* data);
// Whether the program installed render data (else the stand-in answers).
bool entedit_RenderDataInstalled();

// LightClass: a light source of the model (entity type 25).
//
// Lights are placed, selected, transformed, saved, read and undone like any
// other entity. The kind is the entity subtype. Distant, point, spot and
// ambient lights hold exactly two def points, the position and the target; a
// line light's def points are the polyline of its source curve and an area
// light's are the vertices of its emitter mesh followed by the tips of their
// normals, both rebuilt from the source by Update (light_source.cpp).
//
// The parameter record LightData is a plain value, copied whole by SetData,
// undo and clone. The render primitive in it is a handle of the photorender
// engine for the light's current geometry: never saved, never copied (a copy
// carries 0) and destroyed whenever the record is replaced, the geometry is
// rebuilt or the light goes.
//
// An area light also owns its emitter mesh and up to three lists of outline
// curves copied from a solid or surface source; the outline entities are never
// in the model list and are drawn only as part of the light.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/links/linktypes.h"

// Kinds (the entity subtype). Code 3 has no name and is read as Spot.
inline constexpr uint8_t LIGHT_DISTANT = 0;
inline constexpr uint8_t LIGHT_POINT = 1;
inline constexpr uint8_t LIGHT_SPOT = 2;
inline constexpr uint8_t LIGHT_AMBIENT = 4;
inline constexpr uint8_t LIGHT_LINE = 5;
inline constexpr uint8_t LIGHT_AREA = 6;

// The link from a line light's source curve (the parent) to the light; the
// area light's source uses the lights' own kind LINK_LIGHT (127).
inline constexpr uint8_t LINK_LIGHT_CURVE = 126;
inline constexpr uint8_t LINK_LIGHT_SURFACE = LINK_LIGHT;

// Length of the projector image field, terminating zero included.
inline constexpr int LIGHT_IMAGE_SIZE = 256;

// Record versions the writer chooses by save generation, and the newest read.
inline constexpr int16_t LIGHT_RECORD_NEWEST = 6;

struct LightData {
    int16_t on = 1;
    int16_t emitterVisible = 1;
    std::intptr_t renderPrimitive = 0;
    double intensity = 0.75;
    int16_t falloff = 1;  // 1 None .. 5 Unclamped Quadratic
    int16_t shadows = 1;
    int16_t scattering = 0;
    int16_t shadowSoftness = 1;  // 1 Hard .. 4 Blurry
    int32_t shadowResolution = 0;
    double shadowSoftnessValue = 1.0;
    int32_t shadowQuality = 4;
    double coneAngle = 45.0;      // degrees, full opening
    double coneDeltaAngle = 5.0;  // degrees, soft rim inside the cone
    double beamDistribution = 1.0;
    char imageFile[LIGHT_IMAGE_SIZE] = {};
    Pt3D areaNormal;
};

// A list of outline curves owned by an area light; null when absent.
using LightOutlineList = std::vector<std::unique_ptr<EntData>>;

class LightClass : public EntData {
  public:
    // Defaults, no def points.
    LightClass();
    // Defaults, then the points (100, 100, 100) and (0, 0, -1); the kind; point 0
    // = position; SetDirection(direction); the intensity.
    LightClass(uint8_t kind, const Pt3D& position, const Pt3D& direction, double intensity);
    // Defaults, the kind and intensity, no def points (line and area lights).
    LightClass(uint8_t kind, double intensity);
    ~LightClass() override;

    void InitDefaults();

    // ---- record ----
    LightData& Data() { return data_; }
    const LightData& Data() const { return data_; }
    // Destroys the own render primitive and copies the other's record (handle 0).
    const LightData& SetData(const LightClass& other);
    // The record with the render-primitive handle 0.
    void GetData(LightData* out) const;
    // As SetData, from a saved record.
    void RestoreData(const LightData& saved);

    // ---- geometry ----
    uint8_t Kind() const { return IsSubType(); }
    // Unit vector from point 0 to point 1 (0 vector without two points).
    Pt3D& GetDirection(Pt3D* out) const;
    Pt3D GetDirection() const {
        Pt3D d;
        return GetDirection(&d);
    }
    // Keeps the distance from point 0 to point 1 (1 when below 0.0001) and puts
    // point 1 along the direction; a direction shorter than 0.0001 is (0, 0, -1).
    void SetDirection(const Pt3D& direction);
    double PolylineLength() const;

    // ---- fields with checks ----
    // 1 when the code is in the fall-off table (stored), 0 otherwise (unchanged).
    int16_t SetFalloff(int16_t code);
    int16_t SetFalloffByName(const char* name);
    // At most 255 characters; null empties it.
    void SetImageFile(const char* path);
    // Copies into the buffer and answers it; without a buffer or length the field.
    const char* GetImageFile(char* buffer, int length) const;

    // ---- area light geometry ----
    FaceListClass* Mesh() const { return mesh_.get(); }
    void SetMesh(std::unique_ptr<FaceListClass> mesh) { mesh_ = std::move(mesh); }
    LightOutlineList* Edges() const { return edges_.get(); }
    LightOutlineList* IsoCurves() const { return isoCurves_.get(); }
    LightOutlineList* Silhouettes() const { return silhouettes_.get(); }
    void FreeOutlines();
    // Destroys the render primitive (through the photorender engine) and sets 0.
    void DestroyRenderPrimitive();

    // ---- EntData operations ----
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    void ComputeExtents(int flags) override;
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;
    void Transform(int kind, Matrix3D matrix) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    int Update() override;
    void Draw(int mode) override;
    void Reverse() override;

  private:
    friend class LightRecordReader;
    void TransformAreaGeometry(const Matrix3D& matrix);
    void UpdateLine();
    void UpdateArea();
    // The def points of an area light: the vertices of face 0 of its mesh,
    // then the tip of each vertex's normal.
    void PointsFromMesh();

    LightData data_;
    std::unique_ptr<FaceListClass> mesh_;
    std::unique_ptr<LightOutlineList> isoCurves_;
    std::unique_ptr<LightOutlineList> edges_;
    std::unique_ptr<LightOutlineList> silhouettes_;
};

// ---- name tables ----
// Value to name: null for a value not in the table; with a buffer and length
// the name is copied there and the buffer answered, else the table's own text.
const char* light_KindName(int value, char* buffer, int length);
const char* light_FalloffName(int value, char* buffer, int length);
const char* light_SoftnessName(int value, char* buffer, int length);
// Name to value, ignoring case over the whole text. Kinds: -1 when unknown,
// the flag always 1; fall-off and softness: 0 when unknown, the flag 1 when found.
int light_KindFromName(const char* name, int16_t* found = nullptr);
int light_FalloffFromName(const char* name, int16_t* found = nullptr);
int light_SoftnessFromName(const char* name, int16_t* found = nullptr);
// The kind of a version-1 kind code.
uint8_t light_KindFromOldCode(int code);
bool light_IsFalloff(int code);
bool light_IsSoftness(int code);

// ---- undo helpers ----
// Give a saved record or a saved mesh back to a light: 0 for a missing entity or
// block, or an entity that is not a light (or a block of the wrong form).
int light_UndoRestoreData(EntData* entity, const LightData* data);
int light_UndoRestoreMesh(EntData* entity, const void* block, int32_t size);
// The mesh as one block of bytes (no pointers), and the mesh rebuilt from one;
// null for a block of the wrong form.
std::vector<unsigned char> light_MeshSnapshot(const FaceListClass& mesh);
std::unique_ptr<FaceListClass> light_MeshFromSnapshot(const void* block, int32_t size);

// ---- document kind ----
void light_RegisterDocumentKind();
void light_UnregisterDocumentKind();

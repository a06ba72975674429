// SolidClass: the one entity class behind every solid of a model.
//
// What a solid is (a sphere, a block, an extrusion, a blend, a history holder)
// is told only by the subtype byte of its header; the subclasses below only set
// a subtype and defaults in their constructors, so a solid read from a document
// is a plain SolidClass that behaves exactly like the one that was saved.
//
// A solid keeps its defining points (the entity base), a fixed block of
// parameters (`data`), links to its inputs, and a kernel body that Update
// rebuilds from all of these. The undo snapshot of a solid is a copy of `data`.
//
// The fields that feature references read and write (the referenced faces, the
// suppress state, the fingerprints and the face ids searched when the solid is a
// parent) live once, in `data.Feature`; the accessors RefFace1(), RefFace2(),
// SuppressState(), FeatureRefs() and FaceIds() name them as the solid does.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/features/feature_arrays.h"
#include "modeling/acis/features/holes.h"
#include "modeling/acis/session/holder.h"
#include "modeling/acis/session/operations.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/features/feature_solid.h"
#include "modeling/xform/instances/instance_entity.h"

// The per-edge (or per-face) record of blend, chamfer, shell, taper and
// face-operation solids, keyed by EdgeId and addressed by value codes.
struct BlendEdgeRec {
    double Value1 = 0.0;  // codes 1, 3
    double Value2 = 0.0;  // codes 2, 4
    double Value3 = 0.0;  // code 13
    double Value4 = 0.0;  // code 14
    double Value5 = 0.0;  // code 15
    int32_t EdgeId = -1;  // code 9
    int32_t Ref1 = -1;    // code 5
    int32_t Ref2 = -1;    // code 6
    int32_t Ref3 = -1;    // codes 7, 12
    int32_t Ref4 = -1;    // code 8
    int16_t Kind = 0;     // codes 10, 11
    int16_t Option = 0;   // code 16

    // Sets the field of a code: integers for the integer fields, the double for
    // the double fields. Kind and Option travel as one byte in documents, so a
    // value outside 0..255 is refused with a log line (false). Unknown codes set
    // nothing (false).
    bool SetValue(int code, int32_t integer, double value);
    // Reads the field of a code into the matching output; false for an unknown code.
    bool GetValue(int code, int32_t* integer, double* value) const;

    // The record in the solid's document record (v = the solid record version):
    // Value1..3, EdgeId, Ref1..4, Kind and Option as bytes, and from version 9
    // Value4 and Value5.
    void Write(FILE* stream, signed char mode, int version) const;
    void Read(FILE* stream, signed char mode, int version);
};

// The optional render weights handed to the rendering pass.
struct RenderMixRec {
    bool on[3] = {false, false, false};
    double weight[3] = {100.0, 100.0, 100.0};

    // short 1, the on flags of the third, first and second weight, then the weights in that order.
    void Write(FILE* stream, signed char mode) const;
    bool Read(FILE* stream, signed char mode);
};

// The solid's state block.
struct SolidData {
    RenderMixRec RenderMix;
    KernelObject Body;         // the kernel body (the kernel field the body link reaches)
    FeatureSolidData Feature;  // RefFace1, RefFace2, suppress state, refs, face ids
    int16_t S1 = 0, S2 = 0, S3 = 0, S4 = 0;
    Pt3D XAxis{1, 0, 0}, YAxis{0, 1, 0};
    double D1 = 0, D2 = 0, D3 = 0, D4 = 0, D5 = 0, D6 = 0, D7 = 0;
    double D8 = 0, D9 = 0, D10 = 0;
    int32_t I1 = -1, I2 = -1;
    Pt3D P1, P2, P3, P4;
    int16_t S5 = 0, S6 = 0;
    int32_t L1 = 0, L2 = 0;
    uint8_t FlipNormals = 0;
    uint8_t Silhouette = 2;  // 100 and more: marked for fine faceting
    uint8_t FacetState = 1;  // 1: stale
    uint8_t Resolution = 2;
    int16_t IsoU = 0, IsoV = 0;
    std::vector<int32_t> EdgeIds;
    std::vector<int32_t> CreatedEdgeIds;
    std::vector<int32_t> CreatedFaceIds;
    std::optional<std::vector<BlendEdgeRec>> BlendEdges;  // absent until first used
    std::map<int32_t, Color8> FaceColors;
    uint8_t BuildState = 0;  // 0 display not prepared, 1 prepared, 2 an update runs or failed without a body
    uint8_t SilhouetteView = 0;   // the kind of view the silhouettes were made for (255: none)
    int32_t SilhouetteTicks = 0;  // ticks (1/60 s) the last silhouette pass took
    uint8_t ShowFinalBody = 0;    // while selected, show the body of the end of the feature chain
    uint8_t BodySwapped = 0;      // 1 while that body is swapped in (the own one waits aside)
    std::optional<std::string> PartKey, PartText;
    int16_t MaterialIndex = -1;
    double Density = 0.0;
};

// Builder stage results.
inline constexpr int16_t SOLID_STAGE_NOT_MINE = -1;
inline constexpr int16_t SOLID_STAGE_FAILED = 0;

// Suppress states.
inline constexpr uint8_t SOLID_ACTIVE = 0;
inline constexpr uint8_t SOLID_SUPPRESSED = 1;
inline constexpr uint8_t SOLID_FAILED = 3;

// The subtypes this library names.
namespace solidsub {
inline constexpr uint8_t sweep = 3;
inline constexpr uint8_t plain = 16;
inline constexpr uint8_t assembly = 45;
inline constexpr uint8_t historyHolder = 53;
inline constexpr uint8_t sphere = 100, sphereAxis = 101, sphereBox = 102;
inline constexpr uint8_t slab = 110;
inline constexpr uint8_t block = 120, blockAxis = 121, blockBox = 122;
inline constexpr uint8_t pyramid = 130, pyramidAxis = 131, pyramidBox = 132;
inline constexpr uint8_t prism = 135, prismAxis = 136, prismBox = 137;
inline constexpr uint8_t cylinder = 140, cylinderAxis = 141, cylinderBox = 142;
inline constexpr uint8_t torus = 150, torusAxis = 151, torusBox = 152;
inline constexpr uint8_t cone = 160, coneAxis = 161, coneBox = 162;
inline constexpr uint8_t ellipsoid = 163, ellipsoidAxis = 164, ellipsoidBox = 165;
inline constexpr uint8_t splitPiece = 204, split = 205;
inline constexpr uint8_t holePlain = 212, holeStep = 213, holeCone = 214;
inline constexpr uint8_t instance = 220, instanceVariant = 248;
inline constexpr uint8_t alwaysSaved = 229;
inline constexpr uint8_t shell = 230, taper = 231, moveFace = 234, offsetFace = 239;
inline constexpr uint8_t sketch = 237;
}  // namespace solidsub

class SolidCapSource;
class SolidClass : public EntData,
                   public KernelBodyHolder,
                   public FeatureSolid,
                   public KernelFeatureSolid,
                   public KernelBlendFeature,
                   public HoleBossFeature,
                   public KernelFeatureArray,
                   public KernelFeatureInstance,
                   public InstanceCarrier {
  public:
    SolidClass();
    ~SolidClass() override;

    SolidData data;

    // ---- the solid's names for its feature fields ----
    int32_t& RefFace1() { return data.Feature.faceId; }
    int32_t& RefFace2() { return data.Feature.secondFaceId; }
    uint8_t& SuppressState() { return data.Feature.featureState; }
    uint8_t SuppressState() const { return data.Feature.featureState; }
    std::vector<int32_t>& FaceIds() { return data.Feature.faceIds; }
    const std::vector<int32_t>& FaceIds() const { return data.Feature.faceIds; }
    std::optional<std::vector<FeatureRefRecord>>& FeatureRefs() { return data.Feature.refs; }

    // ---- EntData ----
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    bool ModelValuesInRange() const override;
    int Update() override;
    void* GetFaceList() override { return faces_.get(); }
    // The code (0..5, anything else 2), then stale facets and display curves made anew.
    void SetDisplayMode(int mode) override;
    // The display curves (TessellateCurves with the kind as mode).
    void Tessellate(int kind, double a, double b) override;
    void ComputeExtents(int flags) override;
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;
    void SetColor(const Color8& color) override;
    void Draw(int mode) override;
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    // Mode 1 stretches the marked defining points, 2 moves the whole solid, 3 as
    // 2 without marking the dependents. Facets and curves move with the body
    // when the matrix allows it; otherwise the solid is rebuilt.
    void Transform(int kind, Matrix3D matrix) override;
    int Assign(const EntData* from) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int16_t Undo(int action, int32_t value) override;
    const char* DefaultName(char* buffer, int size, int withId) override;
    // The name of the history's root (its holder), or the solid's own without one.
    const char* SetNameWrapper(const char* text) override;
    const char* GetNameWrapper(char* buffer, int size) override;
    // Flattens the solid's history: it becomes a solid without a history (16)
    // and the hidden solids of its history are deleted (undoably).
    int RelinkDrawingViews(int recordUndo, int resetChildren) override;

    // ---- KernelBodyHolder ----
    KernelObject& KernelField() override;
    // Empties the facets and the display arrays made from them; the facets are stale (1).
    void ClearFacets() override;
    FaceListClass* FacetList(bool create) override;
    void DropFacetDisplayData() override { facetDisplay.drawCache.reset(); }
    void FacetingFailed() override { data.FacetState = 1; }
    bool FacetsStale() const override;
    void RefreshFacets() override { UpdateFacets(); }
    void SetFacetStaleCode(uint8_t code) override { data.FacetState = code; }
    void ForgetViewKind() override { data.SilhouetteView = 255; }
    const KernelObject* SetAsideObject() const override {
        return data.BodySwapped != 0 ? &savedBody_ : nullptr;
    }
    int32_t EdgeRecordCount() const override { return static_cast<int32_t>(edgeCurves_.size()); }
    void SetEdgeRecordIds(int32_t record, tvk::Id edge, tvk::Id face1, tvk::Id face2) override;
    bool FacetsReversed() const override { return data.FlipNormals != 0; }
    bool ForcesFineFacets() const override { return UsesFineFacets(); }
    uint8_t SilhouetteSetting() const override { return data.Silhouette; }
    bool BodyNeedsSaving() const override;
    void StoreSubEntityIds(const std::vector<tvk::Id>& faces, const std::vector<tvk::Id>& edges) override;

    // ---- FeatureSolid ----
    FeatureSolidData& FeatureData() override { return data.Feature; }
    bool HasMixedFaceValues() const override;
    bool ShellFaceValue(int32_t faceId, double* value, int16_t* flag) const override;

    // ---- KernelFeatureSolid: the parameters the kernel builders read and write ----
    FeatureFields FeatureFieldRefs() override {
        return {data.Feature.faceId,
                data.Feature.secondFaceId,
                data.S1,
                data.S2,
                data.S3,
                data.S4,
                data.XAxis,
                data.YAxis,
                data.D1,
                data.D2,
                data.D3,
                data.D4,
                data.D5,
                data.D6,
                data.D7};
    }

    // ---- KernelBlendFeature: the per-edge records as the blend builders read them ----
    std::vector<BlendRecord> BlendRecords() const override;

    // ---- HoleBossFeature: the hole and boss fields, from the state block by one table ----
    HoleBossFields HoleBossData() override;
    // Refreshes the feature's references from its parent's current geometry (the
    // placement face of a hole or boss) unless it is exempt or not active.
    void UpdateFeatureRefs() override;
    // ---- KernelFeatureArray, KernelFeatureInstance: feature arrays and their instances ----
    // The array's vectors are P1 to P4, its face L1 (S5 in older records); an instance is
    // suppressed by its suppress state, placed where its body is, and keeps the edges its
    // copy added as its edge records.
    Pt3D ArrayVector(int n) const override;
    int32_t ArrayPlaceFaceId() const override { return data.L1; }
    int16_t ArrayPlaceFaceId16() const override { return data.S5; }
    bool InstanceSuppressed() const override { return SuppressState() == SOLID_SUPPRESSED; }
    bool InstancePlacement(Matrix3D* out) const override;
    void SetInstanceEdgeIds(const std::vector<int32_t>& ids) override;

    // ---- InstanceCarrier: what linked instances (subtype 220) ask of a solid ----
    // The root solid (Solid_GetRootSolid), the attributes (Ent_CopyAttributes)
    // and the render properties (Solid_PassRenderProps) of the solid.
    EntData* RootSolid(bool create) override;
    void CopyAttributesTo(EntData& to) const override;
    void PassRenderProps(EntData& result, int mask) override;

    // ---- class services ----
    bool IsPrimitive() const override;
    static bool IsPrimitiveSubtype(uint8_t subType);
    void ClearDisplayData();
    int16_t GetSilhouetteMode() const {
        return data.Silhouette >= 100 ? data.Silhouette - 100 : data.Silhouette;
    }
    void SetSilhouetteMode(int16_t mode);
    bool UsesFineFacets() const { return data.Silhouette >= 100; }
    void SetFineFacets(bool on);
    void SetFrameAxes(const Pt3D* xAxis, const Pt3D* yAxis);
    bool GetFaceColor(int32_t faceId, Color8* out) const;
    void SetDensity(double value) {
        if (value >= 0.0)
            data.Density = value;
    }
    double GetDensity() const { return data.Density; }
    void SetMaterialIndex(int16_t index) { data.MaterialIndex = index; }
    int16_t GetMaterialIndex() const { return data.MaterialIndex; }
    uint8_t DisplayResolution() const { return data.Resolution; }
    // The ids of the body's faces and edges into FaceIds and EdgeIds; with
    // firstBuild, the stored lists are given to the new body by position first.
    bool RefreshSubEntityIds(bool firstBuild);

    // ---- per-edge records ----
    BlendEdgeRec* FindEdgeRecord(int32_t edgeId);
    const BlendEdgeRec* FindEdgeRecord(int32_t edgeId) const;
    // Sets a code of the edge's record, making the record (and the list) first.
    // False when the value is refused (see BlendEdgeRec::SetValue).
    bool SetEdgeValue(int code, int32_t edgeId, int32_t integer, double value);

    // The body the solid holds (null without one).
    const tvk::BodyPtr& Body() const { return data.Body.body; }

    // ---- facets and display curves ----
    // Facets the body again when they are stale or missing, with the faceting
    // parameters of the display resolution (states 2 and 3 adjust them); true
    // when facets are available afterwards.
    bool UpdateFacets();
    // Makes sure the solid has a body and display curves before it is drawn,
    // measured or picked; false when it has no body and cannot be built.
    bool PrepareDisplay();
    // Gives a solid without a body the one its record describes, as its first
    // drawing would (a primitive saved compact, say), without its display
    // curves; what was made from the solid is not marked out of date. True when
    // the solid has a body afterwards. Exports and conversions that write
    // bodies call it, so that nothing depends on the solid having been drawn.
    bool BuildRecordedBody();
    // Builds the display curves: edges (unless mode 1000 finds them made),
    // isolines, and silhouettes for the current view. Answers the kind of the
    // current view, 0 when edge or silhouette curves could not be made.
    int16_t TessellateCurves(int mode);
    void ClearEdgeCurves();
    void ClearSilhouetteCurves();
    void ClearIsoCurves();
    // The display curves owned by the solid.
    const std::vector<std::unique_ptr<CurveClass>>& EdgeCurves() const { return edgeCurves_; }
    const std::vector<std::unique_ptr<CurveClass>>& SilhouetteCurves() const { return silhouetteCurves_; }
    const std::vector<std::unique_ptr<CurveClass>>& IsoCurves() const { return isoCurves_; }
    // Whether the last window pick hit edge curve i.
    bool EdgeCurveHit(size_t i) const { return i < edgeHits_.size() && edgeHits_[i] != 0; }
    // The drawing pieces of Draw.
    void DrawNormals(int mode);
    void DrawFacetEdges();
    void RefreshSilhouettes();
    void DrawFinalShape();
    // A cutting plane's section cap: the shaded faces alone (no curves, no
    // marks), which the plane counts in the stencil buffer, in a shaded mode
    // whatever the view's mode; and the fill, which in the hidden-line modes
    // draws nothing and otherwise takes the solid's own pen for the mode (10
    // while selected) before the source draws its quad.
    void DrawCapFaces();
    void DrawCapFill(int mode, SolidCapSource& source);

    // ---- transforms and copies ----
    // Moves the facets (and, with curves, the display curves) by the matrix in
    // place of a rebuild; false for a scaling that is not uniform.
    bool TransformDisplayData(const Matrix3D& matrix, bool withCurves);
    // Gives the target current facets and copies of the display curves moved by the matrix.
    void CopyDisplayData(SolidClass* target, const Matrix3D& matrix) const;

    // ---- the body shown while the end of the feature chain is swapped in ----
    // The solid's own body while another is swapped in for display; the own body otherwise.
    const KernelObject& OwnBody() const { return data.BodySwapped != 0 ? savedBody_ : data.Body; }
    KernelObject& SavedBody() { return savedBody_; }

  private:
    friend struct SolidDisplayAccess;
    friend bool Solid_Duplicate(const EntData* source, EntData** out);
    std::unique_ptr<FaceListClass> faces_;
    std::vector<std::unique_ptr<CurveClass>> edgeCurves_;
    std::vector<std::unique_ptr<CurveClass>> silhouetteCurves_;
    std::vector<std::unique_ptr<CurveClass>> isoCurves_;
    std::vector<uint8_t> edgeHits_;
    KernelObject savedBody_;
};

// A new solid for a document record of the subtype (-1: unknown, left 0).
std::unique_ptr<EntData> Solid_MakeForDocument(int subType);

// The solid of an entity, or null.
SolidClass* solid_Of(EntData* entity);
const SolidClass* solid_Of(const EntData* entity);

// The tick clock (1/60 s) that times silhouette passes; tests inject their own.
// Null restores the window layer's clock. Answers the clock it replaces.
using SolidTickClock = int64_t (*)();
SolidTickClock solid_SetTickClock(SolidTickClock clock);
int64_t solid_Ticks();

// The name of an instance solid (220, 248) is the instance code's; it installs
// the source. Without one an instance has an empty default name.
using SolidNameSource = std::string (*)(const SolidClass& solid);
SolidNameSource solid_SetInstanceNameSource(SolidNameSource source);

// What the solid takes from the display preferences when it is made: the
// isoline counts, the silhouette setting, the display resolution and the
// transparent-by-default byte for its subtype. Without a source the defaults
// 0, 0, 2, 2 and 0 hold.
struct SolidDisplayPrefs {
    int16_t isoU = 0, isoV = 0;
    uint8_t silhouette = 2, resolution = 2;
    uint8_t transparent = 0;
};
using SolidDisplayPrefsSource = SolidDisplayPrefs (*)(uint8_t subType);
SolidDisplayPrefsSource Solid_SetDisplayPrefsSource(SolidDisplayPrefsSource source);

// The filing preference "CompactFile" as the record consults it (the kernel
// interface's services answer it).
bool Solid_CompactFile();

// ASurfClass: the kernel surface entity (type 15), a sheet body of the
// modelling kernel kept as an entity of the model.
//
// The surface keeps its kind (the subtype), the construction numbers its kind
// gives meaning to, the sheet body, its display settings and its file record,
// and rebuilds from its links through the kind's slot of the regeneration table
// (asurf_regen.h). Two slots are filled here:
//   - 36, a planar region bounded by a closed chain of curves (its LINK_PROFILE
//     parents), built again through the curve utilities' region code;
//   - 57, a copy of one face of a solid or surface (its LINK_COPY parent), the
//     face named by its persistent id.
// A kind whose slot is still empty fails its update; a kind without a slot keeps
// the body it has. A rebuilt body of a reversed surface is reversed again; a body
// that was not rebuilt keeps its side. The facets (a face list per kernel face)
// are made on demand and moved or turned over with the body by rigid moves,
// uniform scalings and reversal; mirrors and uneven scalings rebuild. The
// wireframe (edge curves, isolines and silhouettes of the current view) is made
// on the first draw or extents request after a rebuild (asurf_display.cpp); the
// drawing is asurf_draw.cpp, the picks asurf_pick.cpp, the control net of a free
// surface (its face's B-spline poles as its def points) asurf_controlnet.cpp.
//
// Construction numbers used by the kinds above: ShortParam1 the construction
// kind (10: the region covers the chain directly), Param1 the source face's
// id of a face copy (-1 once that face has gone and the first face stands in),
// IntParam1 the reference face of a region that follows a face, Param2 and
// Param3 its surface parameters, Param4..Param6 the region's plane normal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/blends/face_blends.h"
#include "modeling/acis/session/operations.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/selection/hittest/wire_curves.h"
#include "modeling/xform/instances/instance_entity.h"
#include "platform/kernel/geometry/geom_surface.h"

// The kinds the profile tools make.
inline constexpr uint8_t ASURF_PLANAR_REGION = 36;
inline constexpr uint8_t ASURF_FACE_COPY = 57;
// A face of a parent deformed (LINK_SOLID_DEFORM parent 1 the base, further ones the inputs).
inline constexpr uint8_t ASURF_DEFORM = 58;
// The failure state of a surface whose last rebuild (or stored body) failed.
inline constexpr uint8_t ASURF_FAILED = 3;
// The kind of a free surface (a copy, or a surface edited by its control points).
inline constexpr uint8_t ASURF_FREE = 225;
// The wireframe states: none yet, made, being made by a rebuild.
inline constexpr uint8_t ASURF_WIRE_NONE = 0;
inline constexpr uint8_t ASURF_WIRE_MADE = 1;
inline constexpr uint8_t ASURF_WIRE_BUILDING = 2;
// The display-aid flags of the header: control points, curvature combs, facet normals.
inline constexpr uint8_t ASURF_SHOW_CONTROL = 1;
inline constexpr uint8_t ASURF_SHOW_COMBS = 2;
inline constexpr uint8_t ASURF_SHOW_NORMALS = 4;
// A free-form face is planar while its normals stay within this cosine of the centre normal.
inline constexpr double ASURF_PLANAR_COSINE = 0.999;

// The surface's own fields, in the order of its record: a plain block, so that
// the undo snapshot copies it as bytes.
struct ASurfFields {
    int32_t IntParam1 = 0;
    int32_t IntParam2 = -1;
    int16_t ShortParam1 = 0;
    int16_t ShortParam2 = 0;
    int16_t IsoU = 0;
    int16_t IsoV = 0;
    Pt3D FirstAxis{1, 0, 0};
    Pt3D SecondAxis{0, 1, 0};
    double Param[7] = {0, 0, 0, 0, 0, 0, 1.0e-6};
    uint8_t Reversed = 0;
    uint8_t Silhouette = 2;  // plus 100 while the surface is locked (faceted finely)
    uint8_t FacetState = 1;
    uint8_t FailureState = 0;
    uint8_t unused[4] = {0, 0, 0, 0};
};

// A surface is also a carrier of linked instances (instance_entity.h): its
// instances are copies of kind 22 that keep the code they were made with.
class ASurfClass : public EntData,
                   public KernelBodyHolder,
                   public ProfileSurface,
                   public KernelSurface,
                   public KernelFilletSurface,
                   public InstanceCarrier {
  public:
    // An empty surface: type 15, subtype 0 (its creator sets the kind), no body.
    ASurfClass();
    ~ASurfClass() override;

    ASurfFields fields;
    KernelObject body;
    // The facets the views shade, per kernel face; none until faceted.
    std::unique_ptr<FaceListClass> faces;

    // ---- EntData ----
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    // Regenerates the parents, then the kind through its slot: 1 when built (or
    // nothing to build), 0 when it failed (the old body kept, failure state 3 and
    // one log line). The regeneration phase of a running loop is left alone.
    int Update() override;
    // Moves the surface. Kind 1 moves its marked def points by the matrix's
    // offset and rebuilds; kinds 2 and 3 move the def points, the frame and the
    // body. A rigid move or uniform scaling keeps the facets (they move with the
    // body) and marks the dependents; a mirror or an uneven scaling rebuilds and
    // re-facets. Kind 3 does not mark the dependents after a rebuild.
    void Transform(int kind, Matrix3D matrix) override;
    // Turns the surface over: the reversed flag toggles and the body is reversed.
    void Reverse() override;
    // The kind's name (string table), "_<id>" appended with withId.
    const char* DefaultName(char* buffer, int size, int withId) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Assign(const EntData* from) override;

    // ---- wireframe, extents, drawing and picking ----
    // Rebuilds the wireframe (TessellateWire with the kind).
    void Tessellate(int kind, double a, double b) override;
    // Makes the wireframe: unless mode is 1000 with edge curves present, the edge
    // curves and isolines again; with silhouette setting 1 or 2 the silhouettes
    // of the current view (in setting 2 not again once a pass took more than 120
    // ticks), with setting 0 none. Answers the current view's kind, 0 when
    // regeneration is off.
    int16_t TessellateWire(int mode);
    // 1 when the wireframe is there (or regeneration is off), 0 while it is being
    // built or when the surface has no body even after an update.
    int16_t EnsureWireframe();
    void ComputeExtents(int flags) override;
    // Extends the box by the def points, the facets and the wire curves; with
    // no wire curves the box becomes the body's.
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;
    void Draw(int mode) override;
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    void SetColor(const Color8& color) override;
    // The wire in the surface's colour: edges, silhouettes, isolines; with
    // takeSelection the curves take the surface's selected state.
    void DrawWireframe(int mode, bool takeSelection);
    // The curves of the edges marked on the surface (point marks of kind 5) take
    // the selection, every other wire curve loses it.
    void DrawMarkedEdges();
    // Silhouettes of a wireframe view made again when the view kind changed
    // (setting 2) or when the surface has no edge or silhouette curves.
    void RefreshSilhouettes();
    void DrawFacetEdges();
    void DrawFacetNormals();
    // A comb along every edge curve and isoline: at most 4000 and at least 2
    // samples per curve (the curvature-comb sample count), teeth along the
    // surface's curvature vectors times the comb scale.
    void DrawCurvatureCombs();
    void DrawCurveComb(CurveClass& curve, int samples);
    // Free surfaces: the control net read first when missing (UpdateControlNet),
    // each segment between neighbouring control points of a row or a column dotted.
    void DrawControlNet();
    // The wire curves under the pick box: edge curves (kind 5, the edge id),
    // with the request's isolines (kind 2, the isoline's id) and silhouettes
    // (kind 7, the index). Nonzero on a hit.
    int PickWire(PickRequest* request, PickResult* hit, void* box);
    // The faces of which every edge curve lies in the window (kind 6, at most
    // 100), each also marked on the surface. Nonzero when a face was taken.
    int PickFacesInWindow(PickRequest* request, PickResult* hit, void* box);
    // Drops the wire curves; the wireframe is made again when next needed.
    void ClearWireframe();

    const WireCurves& EdgeCurves() const { return edgeCurves_; }
    const WireCurves& IsoCurves() const { return isoCurves_; }
    const WireCurves& SilhouetteCurves() const { return silhouetteCurves_; }
    uint8_t WireState() const { return wireState_; }
    // The ticks the last silhouette pass took, and the view kind it was made for.
    int32_t SilhouetteTicks() const { return silhouetteTicks_; }
    void SetSilhouetteTicks(int32_t ticks) { silhouetteTicks_ = ticks; }
    uint8_t SilhouetteView() const { return silhouetteView_; }
    // The control-point counts of a free surface's control net (0 without one).
    int32_t ControlCountU() const { return controlU_; }
    int32_t ControlCountV() const { return controlV_; }
    void SetControlNet(int32_t countU, int32_t countV);

    // ---- the control net of a free surface (kind 225) ----
    // The B-spline data of the face, kept while the surface is edited by its
    // control points; none for other kinds and until first asked.
    const tvk::geom::SurfaceSplineRecord* SplineData() const { return spline_.get(); }
    // For a free surface without spline data: reads its face's data and makes
    // the control points its def points (countU x countV, u-major). 1 when
    // done; 0 for another kind, data already kept, or a face without data.
    int16_t UpdateControlNet();
    // The rebuild of a free surface: when it keeps spline data or shows a display
    // aid, the spline data is read again from its face and the def points made
    // the control points again. 1 when read, else 1 when the surface has a body,
    // 0 without one.
    int16_t RegenControlNet();
    // For a free surface with spline data: the def points become the control
    // points and the face is made again from them (the old ids kept). 1 when
    // the face was made again; 0 for other surfaces or a net the kernel refuses
    // (the body then stays as it was).
    int16_t ApplyControlPoints();

    // ---- state ----
    // The construction kind (ShortParam1) and the source face of a face copy (Param1).
    int16_t ConstructionKind() const { return fields.ShortParam1; }
    void SetConstructionKind(int16_t kind) { fields.ShortParam1 = kind; }
    double SourceFace() const { return fields.Param[0]; }
    void SetSourceFace(double faceId) { fields.Param[0] = faceId; }
    // The silhouette setting without the locked offset, and the locked state.
    int16_t GetState() const;
    void SetState(int16_t code);
    bool IsLocked() const { return fields.Silhouette >= 100; }
    void SetLocked(bool on);
    // Whether the record embeds the body when saved at this generation.
    bool NeedsBodyInFile(int generation) const;

    // The point of the surface's faces nearest to `point`, and the surface point
    // and normal of the face there. 1 on success; 0 without a body or face point.
    int16_t ClosestPointAndNormal(const Pt3D& point, Pt3D* onSurface, Pt3D* normal);

    // ---- facets ----
    // Facets the body into the face list unless the facets are current (facet
    // state 0 with at least one face): true only when a faceting ran now and
    // succeeded. Facet state 2 facets with the second tolerance -1, state 3
    // finely with the last tolerance 1. A failed faceting drops the facets and
    // leaves state 1.
    bool UpdateFacets();
    // How many facetings have run on this surface.
    int32_t FacetRuns() const { return facetRuns_; }

    // ---- KernelBodyHolder ----
    KernelObject& KernelField() override { return body; }
    // Drops the facets and the render primitive; the facets are then stale.
    void ClearFacets() override;
    FaceListClass* FacetList(bool create) override;
    bool FacetsStale() const override { return fields.FacetState != 0 || !faces || faces->GetCount() == 0; }
    void RefreshFacets() override { UpdateFacets(); }
    void FacetingFailed() override { ClearFacets(); }
    void SetFacetStaleCode(uint8_t code) override { fields.FacetState = code; }
    bool ForcesFineFacets() const override { return IsLocked(); }
    bool BodyNeedsSaving() const override { return NeedsBodyInFile(10); }

    // ---- ProfileSurface ----
    EntData& Entity() override { return *this; }
    int16_t ProfileKind() const override { return fields.ShortParam1; }
    int32_t ReferenceFaceId() const override { return fields.IntParam1; }
    void ReferenceFaceParams(double* u, double* v) const override;
    Pt3D PlaneNormal() const override;
    void SetPlaneNormal(const Pt3D& normal) override;
    // The first face is a plane, or a free-form face whose normals at 10 x 10
    // sample points stay within ASURF_PLANAR_COSINE of the centre normal.
    bool IsPlanar() override;

    // ---- KernelSurface ----
    bool SurfaceFlipped() const override { return fields.Reversed != 0; }
    // The kinds here keep one face: the profile is always the first.
    int32_t SurfaceFaceSelector() const override { return 0; }
    // A deform surface (58): ShortParam1 the kind, ShortParam2 the fixed-boundary flag,
    // Param1 the gain, Param6 the refinement.
    bool SurfaceDeformFields(KernelSurfaceDeformFields* out) const override {
        if (IsSubType() != ASURF_DEFORM)
            return false;
        out->kind = fields.ShortParam1;
        out->fixed = fields.ShortParam2;
        out->gain = fields.Param[0];
        out->refinement = fields.Param[5];
        return true;
    }

    // ---- KernelFilletSurface: a fillet surface's fields ----
    // Option1 keeps the trimmed inputs joined to the fillet, Param1 is the radius,
    // Param3 and Param4 the faces of solid inputs 1 and 2.
    int16_t FilletTrimInputs() const override { return fields.ShortParam1; }
    double FilletRadius() const override { return fields.Param[0]; }
    double FilletFaceId(int input) const override { return fields.Param[input == 2 ? 3 : 2]; }

    // The face-copy regeneration (kind 57): the first LINK_COPY parent, else the
    // first LINK_PROFILE parent, gives the face named by Param1, or its first face
    // (Param1 then -1) once that face has gone. Without a parent the surface
    // becomes kind 29 (nothing to rebuild). 1 when a sheet was made, else 0.
    int RegenFaceCopy();

  private:
    int32_t facetRuns_ = 0;
    WireCurves edgeCurves_, isoCurves_, silhouetteCurves_;
    std::vector<uint8_t> edgeHits_;
    uint8_t wireState_ = ASURF_WIRE_NONE;
    int32_t silhouetteTicks_ = 0;
    uint8_t silhouetteView_ = 0;
    int32_t controlU_ = 0, controlV_ = 0;
    std::unique_ptr<tvk::geom::SurfaceSplineRecord> spline_;
    // Reads the face's data; on success it becomes the spline data and the def points.
    bool ReadControlNet();
};

// The samples a curvature comb takes along each curve for the asked count (the
// application's setting): truncated, within 2 .. 4000; 2 for a NaN.
int asurf_CombSamples(double asked);

// The clock the silhouette pass is timed on (1/60 s ticks; win_GetTicks when
// none is set); answers the previous one.
using ASurfTickClock = int64_t (*)();
ASurfTickClock asurf_SetTickClock(ASurfTickClock clock);
int64_t asurf_Ticks();

// The kind a face copy without a source becomes.
inline constexpr uint8_t ASURF_FACE_COPY_ORPHAN = 29;
// The string id of a kind's default name; 0 for a kind named by number (and for
// the instance kind 22, which is named by its instance).
uint32_t asurf_KindTextId(uint8_t kind);
inline constexpr uint32_t ASURF_TEXT_OTHER_KIND = 3609;
inline constexpr uint8_t ASURF_INSTANCE = 22;
// Where the instance kind's name comes from (the instance machinery installs it).
using ASurfNameSource = std::string (*)(const ASurfClass& surface);
ASurfNameSource asurf_SetInstanceNameSource(ASurfNameSource source);
// Drops the rendering kit's primitive of the surface; does nothing until the
// renderer installs its hook.
using ASurfPrimitiveHook = void (*)(ASurfClass& surface);
ASurfPrimitiveHook asurf_SetDestroyPrimitiveHook(ASurfPrimitiveHook hook);
void ren_DestroyPrimitive(ASurfClass& surface);

// The surface of an entity; null for anything else.
ASurfClass* asurf_Of(EntData* entity);
const ASurfClass* asurf_Of(const EntData* entity);

// The document kind, the kernel interface's surface maker and the curve
// utilities' surfaces (a new region surface, an entity seen as one).
void asurf_RegisterDocumentKind();
void asurf_UnregisterDocumentKind();
EntData* asurf_NewEntity();
ProfileSurface* asurf_NewProfileSurface();
ProfileSurface* asurf_AsProfileSurface(EntData* entity);

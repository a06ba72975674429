// DCMClass: the constraint entity (type code 39). One geometric or dimensional
// relation between one, two or three geometries of a sketch: two lines
// parallel, a point on a curve, a line horizontal, a curve at an offset from
// another, a driving dimension, a projected solid edge.
//
// Its geometries are its LINK_CONSTRAINTS parents in link order (a driving
// dimension follows them as a further parent). A geometry that is a solid
// stands for the solid's edge named by the constraint's edge id for that
// side; the constraint keeps a captured EdgeRef of that edge, so that it is
// found again after the solid was rebuilt. The definition points are the
// anchor of the constraint's symbol: one point for most kinds, one on each
// geometry for an offset, none for the kinds without a symbol.
//
// The constraint solver turns each live constraint into solver nodes; this
// class owns only the entity: its record, its anchor, its name, undo,
// copying and moving, and its symbol (dcm_symbol.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "modeling/cad_entities/entity/edgeref.h"
#include "modeling/cad_entities/entity/entdata.h"

// The constraint kinds.
namespace dcmkind {
inline constexpr int16_t midpoint = 11;
inline constexpr int16_t tangent = 18;
inline constexpr int16_t fixed = 19;
inline constexpr int16_t coincident = 20;
inline constexpr int16_t parallel = 21;
inline constexpr int16_t perpendicular = 22;
inline constexpr int16_t offset = 23;
inline constexpr int16_t linearDimension = 24;
inline constexpr int16_t angularDimension = 25;
inline constexpr int16_t radiusDimension = 26;
inline constexpr int16_t concentric = 27;
inline constexpr int16_t horizontal = 28;
inline constexpr int16_t vertical = 29;
inline constexpr int16_t symmetric = 30;
inline constexpr int16_t equalLength = 31;
inline constexpr int16_t colinear = 32;
inline constexpr int16_t equalRadius = 33;
inline constexpr int16_t normal = 34;
inline constexpr int16_t ellipseXRadius = 38;
inline constexpr int16_t ellipseYRadius = 39;
inline constexpr int16_t horizontalPoints = 42;
inline constexpr int16_t verticalPoints = 43;
inline constexpr int16_t projectedEdge = 44;
// What dcm_CollectConstraints takes for "every kind".
inline constexpr int16_t any = 100;
}  // namespace dcmkind

// The 23 kinds, in code order.
inline constexpr std::array<int16_t, 23> DCM_KINDS = {11, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                                      29, 30, 31, 32, 33, 34, 38, 39, 42, 43, 44};
// Whether a code is one of DCM_KINDS.
bool dcm_IsKnownKind(int16_t kind);
// Whether a kind is created hidden and has no symbol (the driving dimensions
// and the projected edge).
bool dcm_KindIsHidden(int16_t kind);
// The language-table id of a kind's default name (0 for kinds without one).
int32_t dcm_KindNameTextId(int16_t kind);

// Point selectors shared by constraints and dimensions.
inline constexpr int32_t DCM_SEL_START = -1;
inline constexpr int32_t DCM_SEL_MIDDLE = -2;
inline constexpr int32_t DCM_SEL_END = -3;
inline constexpr int32_t DCM_SEL_CENTRE = -4;
inline constexpr int32_t DCM_SEL_FREE = -10;

// The record version DCMClass writes.
inline constexpr int16_t DCM_RECORD_VERSION = 1;

class DCMClass : public EntData {
  public:
    // Type code 39, kind 0, every field cleared, shown flag 1: the document
    // reader's form before the record is read.
    DCMClass();
    explicit DCMClass(int16_t kind);
    ~DCMClass() override;

    // ---- fields ----
    int16_t Kind() const { return kind_; }
    void SetKind(int16_t kind) { kind_ = kind; }
    // Kind 19: which part is fixed (-1 the whole geometry, n >= 0 definition
    // point n); kind 23: the offset distance; else as the creator sets it.
    double Value = 0.0;
    // The curve parameters at which the constraint meets geometry 1 and 2.
    double HelpParam1 = 0.0;
    double HelpParam2 = 0.0;
    // Kinds 28, 29: the work plane's axis at creation; kind 23: the vector
    // from the anchor on geometry 1 to that on geometry 2, or both circles'
    // radii as x and y.
    Pt3D RefPoint;
    int16_t Shown = 1;
    int32_t Reserved = 0;
    // The solid edge that geometry 1 or 2 stands for when it is a solid (0: none).
    std::array<int32_t, 2> EdgeIds{};
    // Which point of geometry 1 or 2 a coincidence binds (DCM_SEL_* or a
    // definition point index).
    std::array<int32_t, 2> PointSelectors{};
    // The captured edges of EdgeIds, owned; null when none.
    std::array<std::unique_ptr<EdgeRef>, 2> EdgeRefs;
    // The subtype byte at the symbol's last tessellation.
    int16_t SymbolSubType = 0;
    // The symbol size (0.005 of the view's width) it was built at; not saved.
    double SymbolSize = 0.0;

    // Geometry n (1, 2 or 3): the n-th LINK_CONSTRAINTS parent, or null.
    EntData* Geometry(int n) const;

    // ---- EntData operations ----
    // One block: version 1, the "DCM" record with the fields, then each edge
    // reference that is present. At generation 0 no edge reference is written
    // and both presence words are 0. 101 written, 0 when the stream failed.
    int WriteData(FILE* stream, signed char mode, int generation) override;
    // 101 when read; a record whose fields or edge references run past its
    // block, or whose kind is unknown, is refused (100: kept as it was by the
    // document); what a later version adds inside the block is stepped over.
    int ReadData(FILE* stream, signed char mode) override;
    // Actions 1 (points), 2 (header), 3 (removal or creation), 5 (one flag)
    // and 6 (the fields: value, help parameters, reference vector, edge ids
    // and point selectors) are recorded; the other valid actions record
    // nothing; an action outside
    // the valid range is logged and records nothing.
    int16_t Undo(int action, int32_t value) override;
    // Mode 1 moves the marked definition points by the translation; modes 2
    // and 3 every definition point (without marks or points: mode 2). Then
    // Update and, unless mode 3, the dependents are marked.
    void Transform(int kind, Matrix3D matrix) override;
    // A copy with its own edge references, moved by the matrix; null when it
    // cannot be made.
    EntData* Clone(const Matrix3D& matrix) const override;
    // Re-finds solid edges, places the anchor, captures the edges again and
    // marks the dependents. 1 on success; 0 when a coincidence has no
    // resolvable geometry.
    int Update() override;
    // Kind 44: the source edge projected onto the sketch plane again, the new
    // curves replacing the projected curves (the old ones kept deleted for
    // undo, and everything recorded into an open command) and joining the
    // sketch. 1 done, 0 not possible (the old curves stay), -1 while the
    // sketch awaits regeneration (nothing touched).
    int UpdateProjection();
    // The kind's name, or "<type name> <subtype>" for a kind without one;
    // with withId "%s_%ld" of that and the entity id.
    const char* DefaultName(char* buffer, int size, int withId) override;
    // The symbol is sized on the screen, not in the model: it takes no part
    // in the model's box (a zoom to fit never frames symbols).
    bool HasExtents() const override { return false; }
    // A hit on the symbol's strokes (when the request asks for drawn points)
    // or on the anchor: 1, hit kind 3.
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    // The symbol, built again first when its screen box left the 8 to 25
    // pixel band, the screen boxes are stale, it has none or the subtype
    // changed; an offset adds an arrowhead at each end.
    void Draw(int mode) override;
    // The symbol of the kind around the first definition point, in the
    // display points (strokes or one polyline); none without definition
    // points or for the kinds that have no symbol.
    void Tessellate(int kind, double a, double b) override;
    // An offset: the box of its two points; any other kind: the box of a
    // circle of 0.02 of the view's width about the anchor; nothing without
    // definition points.
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;

    // ---- placing and edges ----
    // The parameter at which the symbol sits on geometry 1: the constraints of
    // the counted kinds on that geometry spread at p / (n + 1); 0.5 without
    // geometry 1 or attached constraints.
    double AnchorParameter() const;
    // The same spread along another of its geometries (an equal sign's second one).
    double AnchorParameterOn(EntData* geometry) const;
    // For geometry 1 and 2 that are solids with an edge id: the edge found
    // again from its reference.
    void RefindEdges();
    // For geometry 1 and 2 that are solids with an edge id: the reference
    // captured again from the solid's edge.
    void RecaptureEdges();

  private:
    // Places the anchor by kind; false when the kind needs geometry it cannot resolve.
    bool PlaceAnchor();

    int16_t kind_ = 0;
};

// The constraint entity of an entity, or null.
DCMClass* dcm_Of(EntData* entity);

// Captures the solid's edge `edgeId` into *record (made when null): its ends,
// end tangents, curve type, length and face ids, stored only when the kernel
// reports both. Answers the edge id (0 and nothing touched for an id below 1
// or no solid).
int32_t edgeref_Capture(EntData* solid, int32_t edgeId, std::unique_ptr<EdgeRef>* record);
// The solid's edge that matches the record; when none matches, the record's
// edge id if that edge still has the record's two faces, else `edgeId`.
int32_t edgeref_Refind(int32_t edgeId, EntData* solid, const EdgeRef* record);

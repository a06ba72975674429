// The kernel object an entity keeps, and the small interface through which the
// body link reaches it.
//
// Every solid, kernel surface and kernel-held curve owns one kernel object: a whole
// body (a solid, a sheet, a wire) or, for a curve, one edge of a body. Bodies are
// immutable and shared (tvk::BodyPtr), so "changing" an entity's body means storing
// a new one; the old one goes away with its last holder. A kernel object can also
// name one face, edge or vertex of a body, as the id lookups and the error report
// hand them out.
//
// The classes that carry a body (solids, surfaces, curves) implement
// KernelBodyHolder beside EntData; it lives with the entity model so that every
// entity class, the curves below the kernel interface included, can implement it.
// Nothing outside the body link (modeling/acis/session/link.h) reads or writes the
// field: it alone knows which classes keep which object, and it keeps the
// persistent ids and facets consistent when the object changes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "modeling/cad_entities/entity/facet_display.h"
#include "platform/kernel/bodies/body.h"

class FaceListClass;

struct KernelObject {
    tvk::BodyPtr body;                         // null: no object
    tvk::TopoKind kind = tvk::TopoKind::none;  // body, or the kind of sub-entity named
    int index = -1;                            // the sub-entity's position in the body's list

    static KernelObject OfBody(tvk::BodyPtr b) {
        return b ? KernelObject{std::move(b), tvk::TopoKind::body, -1} : KernelObject{};
    }
    static KernelObject OfFace(tvk::BodyPtr b, int face) { return {std::move(b), tvk::TopoKind::face, face}; }
    static KernelObject OfEdge(tvk::BodyPtr b, int edge) { return {std::move(b), tvk::TopoKind::edge, edge}; }
    static KernelObject OfVertex(tvk::BodyPtr b, int vertex) {
        return {std::move(b), tvk::TopoKind::vertex, vertex};
    }

    explicit operator bool() const { return body != nullptr; }
    // A whole body (not one of its faces, edges or vertices).
    bool IsBody() const { return body != nullptr && kind == tvk::TopoKind::body; }
    // The edge position the object stands for: the edge it names, or a whole
    // body's first edge; -1 when it names no edge of its body.
    int EdgePosition() const {
        if (body == nullptr)
            return -1;
        if (kind == tvk::TopoKind::edge)
            return index >= 0 && index < body->edgeCount() ? index : -1;
        return kind == tvk::TopoKind::body && body->edgeCount() > 0 ? 0 : -1;
    }
    bool operator==(const KernelObject& o) const {
        return body == o.body && kind == o.kind && index == o.index;
    }
};

// Implemented by the entity classes that keep a kernel object.
class KernelBodyHolder {
  public:
    virtual ~KernelBodyHolder() = default;

    // The field that holds the entity's kernel object.
    virtual KernelObject& KernelField() = 0;
    // A generic entity's kind byte: the type code (4, 15, 16 or 17) whose object its
    // field holds. Every other class answers 0: its own type code decides.
    virtual int32_t KernelKind() const { return 0; }
    // Solids and surfaces: drops the display facets and render data made from the body.
    virtual void ClearFacets() {}
    // Solids and surfaces: the number of edge records the entity keeps, and the ids
    // stored into record i (the edge's own id and those of its first and second face).
    virtual int32_t EdgeRecordCount() const { return 0; }
    virtual void SetEdgeRecordIds(int32_t /*record*/, tvk::Id /*edge*/, tvk::Id /*face1*/,
                                  tvk::Id /*face2*/) {}

    // ---- facets and wireframe (solids and surfaces) ----
    // The entity's face list, made first when `create` is set and it has none;
    // null for a class that keeps no facets (faceting it stores nothing).
    virtual FaceListClass* FacetList(bool /*create*/) { return nullptr; }
    // Drops the display data made from the facets (merged arrays, render
    // primitives) before new facets are stored.
    virtual void DropFacetDisplayData() {}
    // A solid whose facets must face the other way: its normals are negated as
    // they are stored, and the orientation fix then turns its facets over.
    virtual bool FacetsReversed() const { return false; }
    // Fine faceting forced whatever the caller asks: a solid flagged for fine
    // facets, a surface in the locked state.
    virtual bool ForcesFineFacets() const { return false; }
    // A faceting of the body failed (a solid shows no facets until its next
    // successful run).
    virtual void FacetingFailed() {}
    // True while the facets do not match the body; RefreshFacets facets the
    // body again with the entity's own parameters.
    virtual bool FacetsStale() const { return false; }
    virtual void RefreshFacets() {}
    // Solids and surfaces: sets the facets-stale code (0 up to date, 1 facet
    // again, 2 and 3 facet again with adjusted parameters). The facet-mesh
    // access sets 1 before a refresh it asks for and 0 after it, whatever came
    // of it.
    virtual void SetFacetStaleCode(uint8_t /*code*/) {}
    // The face list after stale facets were made again (null when the class
    // keeps none): what the drawing and export passes read.
    FaceListClass* CurrentFacetList() {
        if (FacetsStale())
            RefreshFacets();
        return FacetList(false);
    }
    // The wire options: the silhouette setting byte (100 and more stand for the
    // value less 100) and the isoline counts of a surface (a solid has none).
    virtual uint8_t SilhouetteSetting() const { return 0; }
    virtual void IsolineCounts(int16_t* u, int16_t* v) const { *u = *v = 0; }
    // The display polyline buffer: the number of polylines, then for each its
    // point count and its points as three floats; null when the entity has none.
    virtual std::vector<float>* DisplayPolylines() { return nullptr; }
    // Solids and surfaces: forget the kind of view their view-dependent display
    // data (silhouettes) was made for, so that their next drawing makes it again.
    virtual void ForgetViewKind() {}

    // A solid that shows another body for display (the body placed where its
    // history puts it): its own body, which measures and copies use; null
    // while the field holds the own body.
    virtual const KernelObject* SetAsideObject() const { return nullptr; }

    // ---- kernel data in documents ----
    // Solids: whether the body goes into a document at all. A solid whose body is
    // rebuilt from its feature definition when the document opens answers false
    // (the Filing preference "CompactFile"); its record's body marker says so.
    virtual bool BodyNeedsSaving() const { return true; }
    // A kernel curve that refers to an edge of another entity's body: that entity
    // keeps and saves the body, the curve neither.
    virtual bool BorrowsKernelObject() const { return false; }
    // Solids: keeps the ids of the body's faces and of its edges in the solid's
    // two id lists.
    virtual void StoreSubEntityIds(const std::vector<tvk::Id>& /*faces*/,
                                   const std::vector<tvk::Id>& /*edges*/) {}

    // Set by the record reader of a document of an older generation when the
    // record's body marker says the body is in the document's kernel section; the
    // section's reader gives the body and clears the mark. A flag of its own: the
    // kernel field never holds anything but a kernel object.
    bool expectsDocumentBody = false;
    // An entity that builds its body again from its own definition (a kernel
    // curve through points, a helix, a NURBS curve): a body the document's kernel
    // section does not give it costs it nothing.
    virtual bool RebuildsOwnBody() const { return false; }

    // What the display keeps made from the facets (shaded arrays, analysis
    // colours); filled and checked by the display alone.
    FacetDisplay facetDisplay;
};

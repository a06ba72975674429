// Drawing and picking meshes: shaded facets through the display's shading, the
// wires of every facet over them, the def points, the selection mark, point
// marks and the corner normals (see mesh.h).
#include <algorithm>
#include <vector>

#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/mesh/mesh_services.h"

namespace {

// Length of the normal arrows, as a share of the current view's width.
constexpr double kNormalArrowShare = 0.06;

Pt3D At(const std::vector<DPt3D>& vertices, int32_t i) {
    const DPt3D& v = vertices[static_cast<std::size_t>(i)];
    return Pt3D(v.x, v.y, v.z);
}

}  // namespace

void MeshClass::Draw(int mode) {
    EntServices& s = ent_Services();
    MeshServices& m = mesh_Services();
    if (mode == 1 && Flags().selected != 0)
        mode = 10;
    if (facets_.empty() || normals_.empty() || vertices_.empty())
        return;
    SetupPen(this, mode, nullptr);
    const int renderMode = s.RenderMode();
    const bool transparent = Transparent() != 0 && m.TransparencyOn();
    // The box mode shows the extents box alone.
    const bool shaded = Flags().displayMode != 0;
    // Opaque facets first, so the wires are offset onto them; transparent ones
    // after the wires, blended, so the wires show through. A transparent mesh
    // is drawn in the transparent sweep, where blending is on: its wires are
    // drawn opaque, writing depth, and blending comes back for the facets.
    if (shaded && !transparent)
        m.draw_ShadedFacets(*this, renderMode);
    m.gl_EdgeOffset(0, renderMode);
    if (transparent)
        m.gl_SetTransparency(false);
    DrawFacets(mode);
    if (transparent)
        m.gl_SetTransparency(true);
    m.gl_EdgeOffset(1, renderMode);
    if (shaded && transparent)
        m.draw_ShadedFacets(*this, renderMode);
    if ((Flags().displayOptions & 1) != 0)
        DrawDefPoints(2, mode);
    if (!s.WindowHighlightsByColor() && (mode == 10 || mode == -10 || Flags().selected != 0))
        selection_Port().HighlightEntity(*this, mode);
    if (!PointMarks().empty())
        DrawPointMarks(this, mode);
    if ((Flags().displayOptions & MESH_SHOW_NORMALS) != 0)
        DrawNormals(mode);
}

void MeshClass::DrawFacets(int mode) {
    EntServices& s = ent_Services();
    const bool selected = Flags().selected != 0;
    const int renderMode = s.RenderMode();
    // In the shaded modes an unselected mesh shows as its shaded facets alone.
    if (!selected && (renderMode == 2 || renderMode == 3 || renderMode == 5))
        return;
    if (!selected)
        s.win2d_SetColor(mesh_Services().EntityColor(Pen().GetColor()));
    if (!mesh_FacetsFit(facets_, vertices_.size(), normals_.size()))
        return;
    if (mode == 100) {
        if (facets_.empty())
            return;
        const MeshFacet& f = facets_.back();
        const Pt3D outline[4] = {At(vertices_, f.point0), At(vertices_, f.point1), At(vertices_, f.point2),
                                 At(vertices_, f.point0)};
        s.draw_PolyLine3D(outline, 4, Pen());
        return;
    }
    if (Flags().displayMode == 0) {
        if (Extents() == nullptr)
            ComputeExtents(17);
        if (Extents() != nullptr)
            mesh_Services().draw_Box3D(Extents()->worldMin, Extents()->worldMax);
        return;
    }
    const double arrow = kNormalArrowShare * s.ViewWidth();
    for (const MeshFacet& f : facets_) {
        const int corners = mesh_CornerCount(f);
        const int32_t points[4] = {f.point0, f.point1, f.point2, f.point3};
        if (mode == 3) {
            const int32_t normals[4] = {f.normal0, f.normal1, f.normal2, f.normal3};
            for (int c = 0; c < corners; ++c)
                s.draw_Vector3D(At(vertices_, points[c]), At(normals_, normals[c]), arrow);
            continue;
        }
        Pt3D outline[5];
        for (int c = 0; c < corners; ++c)
            outline[c] = At(vertices_, points[c]);
        outline[corners] = outline[0];
        s.draw_PolyLine3D(outline, corners + 1, Pen());
    }
}

void MeshClass::DrawNormals(int /*mode*/) {
    EntServices& s = ent_Services();
    if (!mesh_FacetsFit(facets_, vertices_.size(), normals_.size()))
        return;
    s.gl_SetLineWidth(1);
    const double arrow = kNormalArrowShare * s.ViewWidth();
    for (const MeshFacet& f : facets_) {
        const int32_t points[4] = {f.point0, f.point1, f.point2, f.point3};
        const int32_t normals[4] = {f.normal0, f.normal1, f.normal2, f.normal3};
        for (int c = 0; c < mesh_CornerCount(f); ++c)
            s.draw_Vector3D(At(vertices_, points[c]), At(normals_, normals[c]), arrow);
    }
}

int MeshClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    HitTestPort& s = hittest_Port();
    // The vertices stand in for the display points of the vertex test.
    std::vector<Pt3D> corners;
    corners.reserve(vertices_.size());
    for (const DPt3D& v : vertices_)
        corners.push_back(Pt3D(v.x, v.y, v.z));
    int result = s.Selection_HitTestDisplayPoints(*this, corners.data(), static_cast<int>(corners.size()),
                                                  request, hit, hitData);
    if (result == 0)
        result = s.Selection_HitTestFacets(*this, request, hit, hitData);
    if (result == 0 && NumDPoints() > 0) {
        std::vector<Pt3D> shown;
        for (int32_t i = 0; i < NumDPoints(); ++i)
            shown.push_back(Pt3D(DPoints()[i].x, DPoints()[i].y, DPoints()[i].z));
        result = s.Selection_HitTestCurve(*this, shown.data(), NumDPoints(), 1, request, hit, hitData);
    }
    if (result == 0 && !vertices_.empty()) {
        // The segment from the first to the last vertex, as the display points
        // for the length of the test.
        std::vector<DPt3D> kept(DPoints(), DPoints() + NumDPoints());
        const int16_t kind = DisplayKind();
        const Pt3D ends[2] = {At(vertices_, 0), At(vertices_, VertexCount() - 1)};
        AssignDPoints(ends, 1, 2);
        result = s.Selection_HitTestPolyline(*this, request, hit, hitData);
        std::vector<Pt3D> back;
        for (const DPt3D& p : kept)
            back.push_back(Pt3D(p.x, p.y, p.z));
        if (back.empty())
            ClearDPoints();
        else
            AssignDPoints(back.data(), kind, static_cast<int32_t>(back.size()));
        SetDisplayKind(kind);
    }
    return result;
}

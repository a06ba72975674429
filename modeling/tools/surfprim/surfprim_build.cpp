// The surface primitive builders (see surfprim.h): the sphere from a half
// circle revolved a full turn, and the cylinder, block and pyramid from the
// curves of a temporary primitive solid.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/editbar/editbar.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/surfprim/surfprim_internal.h"
#include "modeling/xform/instances/instances.h"

using namespace surfprim_detail;

namespace {

// The three points of a curve at the start, the middle and the end.
struct Span {
    Pt3D start, mid, end;
};

std::optional<Span> SpanOf(CurveClass& curve) {
    Span s;
    if (curve.Evaluate(1, 0.0, &s.start, nullptr) == 0 || curve.Evaluate(1, 0.5, &s.mid, nullptr) == 0 ||
        curve.Evaluate(1, 1.0, &s.end, nullptr) == 0)
        return std::nullopt;
    return s;
}

// The frame of a primitive's height axis: heights are measured from the base
// along the unit axis; a point lies in a plane of the axis within `tol`.
struct Axis {
    Pt3D base, unit;
    double length = 0;
    double tol = 1e-7;

    Axis(const Pt3D& b, const Pt3D& top) : base(b) {
        unit = top - b;
        length = unit.Length();
        if (length > 0)
            unit = unit * (1.0 / length);
        tol = 1e-6 * std::max(1.0, length);
    }
    double Height(const Pt3D& p) const { return (p - base) * unit; }
    bool At(const Pt3D& p, double h) const { return std::fabs(Height(p) - h) < tol; }
    // Whether the whole curve lies in the plane of height h.
    bool Lies(const Span& s, double h) const { return At(s.start, h) && At(s.mid, h) && At(s.end, h); }
    // A point brought along the axis into the base plane.
    Pt3D Foot(const Pt3D& p) const { return p - unit * Height(p); }
};

// One edge curve of the temporary solid with its points.
struct Edge {
    CurveClass* curve = nullptr;
    Span span;
    bool reversed = false;
    Pt3D Start() const { return reversed ? span.end : span.start; }
    Pt3D End() const { return reversed ? span.start : span.end; }
};

std::vector<Edge> EdgesOf(const SolidClass& solid) {
    std::vector<Edge> edges;
    for (const auto& curve : solid.EdgeCurves())
        if (curve != nullptr)
            if (std::optional<Span> s = SpanOf(*curve))
                edges.push_back({curve.get(), *s, false});
    return edges;
}

// The edges of a closed loop put in chain order, each turned to run from the
// end of the one before; false when they do not close into one chain.
bool Chain(std::vector<Edge>* loop, double tol) {
    if (loop->empty())
        return false;
    for (size_t i = 1; i < loop->size(); ++i) {
        const Pt3D at = (*loop)[i - 1].End();
        bool found = false;
        for (size_t j = i; j < loop->size() && !found; ++j) {
            Edge& e = (*loop)[j];
            if (Pt3D_Distance(e.span.start, at) < tol)
                e.reversed = false;
            else if (Pt3D_Distance(e.span.end, at) < tol)
                e.reversed = true;
            else
                continue;
            std::swap((*loop)[i], e);
            found = true;
        }
        if (!found)
            return false;
    }
    return Pt3D_Distance(loop->back().End(), loop->front().Start()) < tol;
}

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// One build: its undo command and what it added, in order. A build not
// kept is taken back whole when the pass ends.
class Pass {
  public:
    explicit Pass(uint32_t undoName) : command_(undoName) { DeleteReplaced(); }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    bool Failed() const { return failed_; }
    const std::vector<EntData*>& Made() const { return made_; }

    // Appends an entity that is up to date and records it as created. A
    // refused one is unlinked and freed, and the pass fails.
    bool Add(EntData* entity) {
        if (entity == nullptr || failed_ || !command_.Append(entity)) {
            Discard(entity);
            return false;
        }
        made_.push_back(entity);
        return true;
    }

    // A copy of the curve under the identity transform, turned round when asked.
    CurveClass* Copy(const Edge& edge) {
        if (failed_)
            return nullptr;
        auto* copy = dynamic_cast<CurveClass*>(edge.curve->Clone(Matrix3D()));
        if (copy == nullptr) {
            failed_ = true;
            return nullptr;
        }
        copy->Flags().shown = 1;
        copy->Flags().hiddenState = 0;
        copy->Flags().SetSelected(0);
        if (edge.reversed)
            copy->Reverse();
        return Add(copy) ? copy : nullptr;
    }

    // A surface of the kind over the parents (linked in order with the link
    // type), built and appended; a surface the kernel cannot build fails the pass.
    ASurfClass* Surface(uint8_t kind, uint8_t linkType, const std::vector<EntData*>& parents,
                        bool skinFields = false) {
        if (failed_ || std::find(parents.begin(), parents.end(), nullptr) != parents.end()) {
            failed_ = true;
            return nullptr;
        }
        auto* surface = new (std::nothrow) ASurfClass();
        if (surface == nullptr) {
            failed_ = true;
            return nullptr;
        }
        surface->SetSubType(kind);
        surface->Flags().shown = 1;
        if (skinFields) {
            // Arc-length parameters, no twist, aligned sections, not simplified, open.
            surface->fields.Param[0] = 1.0;
            surface->fields.Param[1] = 1.0;
            surface->fields.Param[2] = 1.0;
            surface->fields.Param[3] = 0.0;
            surface->fields.ShortParam2 = 0;
        }
        for (EntData* parent : parents)
            link_Add(parent, surface, linkType, 0, LINK_STATE_NORMAL);
        if (!Built(*surface)) {
            Discard(surface);
            return nullptr;
        }
        return Add(surface) ? surface : nullptr;
    }

    // The surface's instance under the identity transform, which takes the
    // surface's place (the surface hidden and deselected through the command).
    EntData* Instance(ASurfClass* surface) {
        if (failed_ || surface == nullptr)
            return nullptr;
        EntData* made = surface;
        if (inst_MakeTransformed(surface, &made, Matrix3D(), true, true, 0) != 0 && made != surface)
            made_.push_back(made);
        return made;
    }

    // The group with its label and name, not yet in the model.
    GroupClass* NewGroup(const char* label, uint32_t name) {
        if (failed_)
            return nullptr;
        int32_t status = 0;
        EntData* made = nullptr;
        entapi_CreateGroup(&status, label, &made);
        auto* group = dynamic_cast<GroupClass*>(made);
        if (status != 0 || group == nullptr) {
            LOGGER_Error("surface primitive: no group could be made", __FILE__, __LINE__);
            delete made;
            failed_ = true;
            return nullptr;
        }
        group->SetText(label);
        group->SetName(Text(name).c_str());
        group->Flags().shown = 1;
        return group;
    }
    void Join(GroupClass* group, EntData* member) {
        int32_t status = 0;
        if (group == nullptr || member == nullptr || entapi_AddToGroup(&status, member, group) != 0)
            failed_ = true;
    }
    // The group's box from its members, then the group recorded and appended.
    bool AddGroup(GroupClass* group) {
        if (group == nullptr)
            return false;
        if (failed_) {
            Discard(group);
            return false;
        }
        Pt3D min, max;
        group->GetExtents(0, &min, &max);
        return Add(group);
    }

    // Closes the command when every step succeeded; else takes it back.
    bool Keep() {
        if (failed_) {
            command_.Abort();
            return false;
        }
        return command_.Keep();
    }

  private:
    static bool Built(ASurfClass& surface) {
        return surface.Update() != 0 && surface.body && surface.fields.FailureState != ASURF_FAILED;
    }
    void Discard(EntData* entity) {
        failed_ = true;
        if (entity == nullptr)
            return;
        link_RemoveAll(entity, 0, 0);
        delete entity;
    }

    DrawCommand command_;
    std::vector<EntData*> made_;
    bool failed_ = false;
};

// Shows the primitive on the bar: the base, the axis, then its own fields.
void ShowBuilt(Tool tool, const Pt3D& base, const Pt3D& top, const std::vector<double>& own) {
    const ToolDef& d = Def(tool);
    std::array<double, 8> values{};
    const Pt3D axis = top - base;
    const double v[6] = {base.x, base.y, base.z, axis.x, axis.y, axis.z};
    std::copy(v, v + 6, values.begin());
    for (size_t i = 0; i < own.size() && 6 + i < values.size(); ++i)
        values[6 + i] = own[i];
    ShowValues(tool, values.data(), d.builtKinds.data());
}

// The end of a kept build: drawn, remembered and attached to the bar.
EntData* Finish(Pass& pass, EntData* attached) {
    if (!pass.Keep())
        return nullptr;
    for (EntData* e : pass.Made())
        if (e->Flags().hiddenState == 0)
            e->DrawAs(1);
    if (attached != nullptr)
        attached->DrawAs(1);
    EditBar_AttachSelected(attached);
    RememberBuild(attached, pass.Made());
    return attached;
}

// The temporary solid made and its edge curves listed; null (and the solid
// freed) when it has no body.
template <typename Make>
std::unique_ptr<SolidClass> TemporarySolid(Make make) {
    std::unique_ptr<SolidClass> solid(make());
    if (solid == nullptr)
        return nullptr;
    solid->Tessellate(0, 0, 0);
    if (!solid->Body())
        return nullptr;
    return solid;
}

}  // namespace

EntData* surfprim_MakeSphere(const Pt3D& centre, const Pt3D& point) {
    const Pt3D axis = point - centre;
    const double r = axis.Length();
    // Coincident points are refused before any command opens.
    if (!(r >= SURFPRIM_TINY))
        return nullptr;
    Pt3D u, v;
    if (!Pt3D_MakeFrameAxes(axis * (1.0 / r), &u, &v))
        return nullptr;
    const Pt3D a = centre + u * r, b = centre - u * r;
    Pass pass(SURFPRIM_TEXT_SPHERE_UNDO);
    // The half circle from a through the point to b: def points (a, point, b).
    auto* arc = new (std::nothrow) CircleClass(CIRCLE_ARC_THREE_POINTS_2, point, centre, a, b, axis);
    if (arc == nullptr)
        return nullptr;
    arc->Flags().shown = 1;
    if (arc->Update() == 0) {
        delete arc;
        return nullptr;
    }
    if (!pass.Add(arc)) {
        pass.Keep();
        return nullptr;
    }
    auto* surface = new (std::nothrow) ASurfClass();
    if (surface == nullptr) {
        pass.Add(nullptr);
        pass.Keep();
        return nullptr;
    }
    const Pt3D ends[2] = {a, b};
    surface->SetSubType(SURFPRIM_REVOLVED);
    surface->Flags().shown = 1;
    surface->AssignPts(ends, 2);
    surface->fields.Param[0] = 360.0;
    link_Add(arc, surface, LINK_SOR_SURF, 0, LINK_STATE_NORMAL);
    if (surface->Update() == 0 || !surface->body || surface->fields.FailureState == ASURF_FAILED) {
        link_RemoveAll(surface, 0, 0);
        delete surface;
        pass.Add(nullptr);
        pass.Keep();
        return nullptr;
    }
    if (!pass.Add(surface)) {
        pass.Keep();
        return nullptr;
    }
    surface->SetName(Text(SURFPRIM_TEXT_SPHERE_NAME).c_str());
    ShowBuilt(Tool::kSphere, centre, point, {});
    return Finish(pass, surface);
}

EntData* surfprim_MakeCylinder(const Pt3D& base, const Pt3D& top, double radius) {
    const Axis axis(base, top);
    std::unique_ptr<SolidClass> solid =
        TemporarySolid([&] { return new (std::nothrow) CylinderClass(base, top, radius, radius); });
    if (solid == nullptr)
        return nullptr;
    // The two end circles: closed curves lying in the base and the top plane.
    std::optional<Edge> bottom, cap;
    for (const Edge& e : EdgesOf(*solid)) {
        const bool closed = Pt3D_Distance(e.span.start, e.span.end) < axis.tol;
        if (closed && axis.Lies(e.span, 0) && !bottom)
            bottom = e;
        else if (closed && axis.Lies(e.span, axis.length) && !cap)
            cap = e;
    }
    if (!bottom || !cap)
        return nullptr;
    Pass pass(SURFPRIM_TEXT_CYLINDER_UNDO);
    CurveClass* c1 = pass.Copy(*bottom);
    CurveClass* c2 = pass.Copy(*cap);
    ASurfClass* cover1 = pass.Surface(SURFPRIM_COVER, LINK_COONS_SURF, {c1});
    ASurfClass* cover2 = pass.Surface(SURFPRIM_COVER, LINK_COONS_SURF, {c2});
    ASurfClass* skin = pass.Surface(SURFPRIM_SKIN, LINK_SURFACE_SKIN, {c1, c2}, true);
    GroupClass* group = pass.NewGroup(SURFPRIM_CYLINDER_LABEL, SURFPRIM_TEXT_CYLINDER_NAME);
    for (ASurfClass* s : {cover1, cover2, skin})
        pass.Join(group, pass.Instance(s));
    if (!pass.AddGroup(group)) {
        pass.Keep();
        return nullptr;
    }
    ShowBuilt(Tool::kCylinder, base, top, {2 * radius});
    return Finish(pass, group);
}

EntData* surfprim_MakeBlock(const Pt3D& base, const Pt3D& top, double width, double depth) {
    const Axis axis(base, top);
    std::unique_ptr<SolidClass> solid =
        TemporarySolid([&] { return new (std::nothrow) BlockClass(base, top, width, depth); });
    if (solid == nullptr)
        return nullptr;
    std::vector<Edge> edges = EdgesOf(*solid);
    if (edges.size() != 12)
        return nullptr;
    // The two end loops; the four lateral edges are not used.
    std::vector<Edge> low, high;
    for (const Edge& e : edges) {
        if (axis.Lies(e.span, 0))
            low.push_back(e);
        else if (axis.Lies(e.span, axis.length))
            high.push_back(e);
    }
    if (low.size() != 4 || high.size() != 4 || !Chain(&low, axis.tol))
        return nullptr;
    // C5 .. C8: the top edges over C1, C4, C3, C2, each running as the edge
    // under it, so that every side is skinned between two parallel edges.
    std::array<Edge, 4> over;
    for (size_t i = 0; i < 4; ++i) {
        const Pt3D mid = low[i].span.mid;
        auto it = std::find_if(high.begin(), high.end(), [&](const Edge& e) {
            return Pt3D_Distance(axis.Foot(e.span.mid), axis.Foot(mid)) < axis.tol;
        });
        if (it == high.end())
            return nullptr;
        Edge e = *it;
        const Pt3D along = low[i].End() - low[i].Start();
        e.reversed = (e.span.end - e.span.start) * along < 0;
        over[i] = e;
    }
    Pass pass(SURFPRIM_TEXT_BLOCK_UNDO);
    std::array<CurveClass*, 9> c{};
    for (size_t i = 0; i < 4; ++i)
        c[i + 1] = pass.Copy(low[i]);
    c[5] = pass.Copy(over[0]);
    c[6] = pass.Copy(over[3]);
    c[7] = pass.Copy(over[2]);
    c[8] = pass.Copy(over[1]);
    GroupClass* group = pass.NewGroup(SURFPRIM_BLOCK_LABEL, SURFPRIM_TEXT_BLOCK_NAME);
    pass.Join(group, pass.Instance(pass.Surface(SURFPRIM_COVER, LINK_COONS_SURF, {c[1], c[2], c[3], c[4]})));
    if (ASurfClass* second = pass.Surface(SURFPRIM_COVER, LINK_COONS_SURF, {c[5], c[6], c[7], c[8]})) {
        // The top cover faces away from the bottom one.
        second->Reverse();
        pass.Join(group, pass.Instance(second));
    }
    constexpr int kPairs[4][2] = {{5, 1}, {8, 2}, {7, 3}, {6, 4}};
    for (const auto& p : kPairs)
        pass.Join(group,
                  pass.Instance(pass.Surface(SURFPRIM_SKIN, LINK_SURFACE_SKIN, {c[p[0]], c[p[1]]}, true)));
    if (!pass.AddGroup(group)) {
        pass.Keep();
        return nullptr;
    }
    SurfPrimSizes& sizes = surfprim_Sizes();
    sizes.BlockWidth = width;
    sizes.BlockDepth = depth;
    sizes.Height = axis.length;
    ShowBuilt(Tool::kBlock, base, top, {width, depth});
    return Finish(pass, group);
}

EntData* surfprim_MakePyramid(const Pt3D& base, const Pt3D& top) {
    const Axis axis(base, top);
    const SurfPrimSizes& sizes = surfprim_Sizes();
    const int16_t sides = std::clamp(sizes.PyramidSides, SURFPRIM_MIN_SIDES, SURFPRIM_MAX_SIDES);
    const double radius = sizes.Radius;
    std::unique_ptr<SolidClass> solid =
        TemporarySolid([&] { return new (std::nothrow) PyramidClass(base, top, radius, sides); });
    if (solid == nullptr)
        return nullptr;
    // The base polygon, and the lateral edges from its corners to the apex.
    std::vector<Edge> polygon, lateral;
    for (const Edge& e : EdgesOf(*solid)) {
        if (axis.Lies(e.span, 0)) {
            polygon.push_back(e);
        } else if (axis.At(e.span.start, 0) != axis.At(e.span.end, 0)) {
            Edge up = e;
            up.reversed = !axis.At(e.span.start, 0);
            lateral.push_back(up);
        }
    }
    if (static_cast<int>(polygon.size()) != sides || lateral.size() != polygon.size() ||
        !Chain(&polygon, axis.tol))
        return nullptr;
    // L: the polygon in chain order, then the lateral edge at the start of
    // each polygon edge in turn, so that neighbours bound one side.
    std::vector<Edge> list = polygon;
    for (const Edge& p : polygon) {
        auto it = std::find_if(lateral.begin(), lateral.end(),
                               [&](const Edge& e) { return Pt3D_Distance(e.Start(), p.Start()) < axis.tol; });
        if (it == lateral.end())
            return nullptr;
        list.push_back(*it);
    }
    Pass pass(SURFPRIM_TEXT_PYRAMID_UNDO);
    std::vector<EntData*> copies;
    for (const Edge& e : list)
        copies.push_back(pass.Copy(e));
    GroupClass* group = pass.NewGroup(SURFPRIM_PYRAMID_LABEL, SURFPRIM_TEXT_PYRAMID_NAME);
    const auto n = static_cast<size_t>(sides);
    pass.Join(group,
              pass.Instance(pass.Surface(SURFPRIM_COVER, LINK_COONS_SURF,
                                         std::vector<EntData*>(copies.begin(), copies.begin() + sides))));
    for (size_t i = n; i < copies.size(); ++i) {
        EntData* next = i + 1 < copies.size() ? copies[i + 1] : copies[n];
        pass.Join(group,
                  pass.Instance(pass.Surface(SURFPRIM_SKIN, LINK_SURFACE_SKIN, {next, copies[i]}, true)));
    }
    if (!pass.AddGroup(group)) {
        pass.Keep();
        return nullptr;
    }
    ShowBuilt(Tool::kPyramid, base, top, {2 * radius, static_cast<double>(sides)});
    return Finish(pass, group);
}

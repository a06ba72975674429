// Numbered balloons for a bill of materials (see bom.h): one balloon per
// collected entity, its tip on the entity's nearest curve point to the upper
// corner of its extents, its text the entity's item number.
#include <strings.h>
#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/drafting/bom/bom.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

// Places one numbered balloon per entity of a gathered bill of materials, within one undo command.
// bom_PlaceBalloons has bom_Gather collect and number the records, then asks bom_BalloonAnchor for
// each tip and bom_ItemNumberText for each text. The anchor breaks an entity down into curves
// according to its category and keeps the foot point nearest to the upper corner of its extents.
constexpr int32_t kCategoryCurve = 1;

// An entity that is no curve clears found and gives p back unchanged, so callers that mix kinds
// must look at found first.
Pt3D ClosestOn(EntData* e, const Pt3D& p, bool* found) {
    auto* curve = dynamic_cast<CurveClass*>(e);
    Pt3D foot = p;
    *found = curve != nullptr && e->Category() == kCategoryCurve;
    if (*found) {
        double t = 0.0;
        curve->ClosestPoint(0, p, &foot, nullptr, &t);
    }
    return foot;
}

template <class Range>
Pt3D Nearest(const Range& curves, const Pt3D& e) {
    Pt3D best(0, 0, 0);
    double bestDistance = 1000000.0;
    bool any = false;
    for (const auto& c : curves) {
        EntData* curve = &*c;
        any = true;
        bool found = false;
        const Pt3D q = ClosestOn(curve, e, &found);
        if (!found)
            continue;
        const double d =
            std::sqrt((q.x - e.x) * (q.x - e.x) + (q.y - e.y) * (q.y - e.y) + (q.z - e.z) * (q.z - e.z));
        // The strict comparison keeps the first of several curves that are equally near.
        if (d < bestDistance)
            best = q, bestDistance = d;
    }
    // With no curves at all the reference point itself is the answer, so an empty group is tipped
    // at the corner of its extents.
    return any ? best : e;
}

}  // namespace

Pt3D bom_BalloonAnchor(EntData* entity) {
    Pt3D lo(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT);
    Pt3D hi(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    entity->GetExtents(2, &lo, &hi);
    // The corner with the largest x, y and z. It need not lie on the entity, hence the search for
    // the nearest curve point.
    const Pt3D& e = hi;
    switch (entity->Category()) {
        case kCategoryCurve: {
            bool found = false;
            return ClosestOn(entity, e, &found);
        }
        case 4: {
            auto* solid = dynamic_cast<SolidClass*>(entity);
            if (solid == nullptr)
                return Pt3D(0, 0, 0);
            // The edge curves are made on demand; a solid that already has some is not tessellated
            // again.
            if (solid->EdgeCurves().empty())
                solid->TessellateCurves(0);
            std::vector<CurveClass*> curves;
            for (const auto& c : solid->EdgeCurves())
                curves.push_back(c.get());
            return Nearest(std::vector<EntData*>(curves.begin(), curves.end()), e);
        }
        case 7: {
            // The exploded curves are new objects owned here. The point is taken by value before
            // they are deleted.
            std::vector<EntData*> made;
            if (auto* poly = dynamic_cast<PolyClass*>(entity))
                PolyClass::ExplodeToCurves(poly, &made);
            const Pt3D p = Nearest(made, e);
            for (EntData* m : made)
                delete m;
            return p;
        }
        case 15: {
            auto* surface = dynamic_cast<ASurfClass*>(entity);
            if (surface == nullptr)
                return Pt3D(0, 0, 0);
            std::vector<EntData*> curves;
            for (const auto& c : surface->EdgeCurves())
                curves.push_back(c.get());
            return Nearest(curves, e);
        }
        case 22: {
            kelList list;
            std::vector<EntData*> members;
            if (group_CollectMembers(entity, &list, 1, nullptr))
                for (int32_t i = 0; i < list.GetCount(); ++i)
                    members.push_back(static_cast<EntData*>(list.GetAt(i)));
            return Nearest(members, e);
        }
        default:
            return Pt3D(0, 0, 0);
    }
}

std::string bom_ItemNumberText(EntData* entity, const std::string& title) {
    // Takes the first live attribute of the title that has an index field; one without such a
    // field lets the search go on to the next link. A stored 3.0 gives "3", and no match gives an
    // empty text.
    for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
        if (r->type != LINK_ATT_BOM || r->role != LINK_ROLE_PARENT)
            continue;
        AttributeClass* a = attr_Of(r->other);
        if (a == nullptr || a->Flags().DeleteState() != ENT_LIVE ||
            strcasecmp(a->Title().c_str(), title.c_str()) != 0)
            continue;
        for (int i = 0; i < a->FieldCount(); ++i)
            if (a->Field(i).kind == ATTR_INDEX)
                return std::to_string(static_cast<int16_t>(std::trunc(a->Field(i).value)));
    }
    return {};
}

int bom_PlaceBalloons(const AttributeClass& templ) {
    std::vector<EntData*> entities;
    std::vector<AttributeClass*> records;
    // Numbering is asked for because the balloon texts are read back from the index fields it
    // fills.
    bom_Gather(templ.Title(), 1, true, &entities, &records);
    UndoList* history = undo_GetCurrent();
    // Tested before the undo command is opened, so an empty gathering adds nothing to the history.
    if (entities.empty() || ModelList == nullptr)
        return 0;
    if (history != nullptr)
        history->InitList(IString_Text(BOM_UNDO_BALLOONS).c_str(), 1);
    const Pt3D x = ActivePlane != nullptr ? ActivePlane->GetXAxis() : Pt3D(1, 0, 0);
    const Pt3D y = ActivePlane != nullptr ? ActivePlane->GetYAxis() : Pt3D(0, 1, 0);
    // The leader runs one unit along the diagonal of the active plane. With the default axes u is
    // about (0.707, 0.707, 0), so a tip at (2, 3, 0) puts the second point at (2.707, 3.707, 0).
    Pt3D u(x.x + y.x, x.y + y.y, x.z + y.z);
    u.Normalize();
    int placed = 0;
    for (EntData* e : entities) {
        const Pt3D a = bom_BalloonAnchor(e);
        auto* balloon = new BalloonDim(DefaultDimStyle, DIM_KIND_BALLOON_FIRST);
        const Pt3D pts[2] = {a, Pt3D(a.x + u.x, a.y + u.y, a.z + u.z)};
        balloon->SetPlane(x, y);
        balloon->AssignPts(pts, 2);
        balloon->Style.ArrowLeader = 0;
        // Curves get a dimension link to their balloon; balloons on other kinds of entity stand
        // without one.
        if (e->Category() == kCategoryCurve)
            link_Add(e, balloon, LINK_DIMENSION, 0, 1);
        balloon->SetPiece(0, bom_ItemNumberText(e, templ.Title()).c_str());
        balloon->Update();
        if (!ModelList->Append(balloon)) {
            delete balloon;
            continue;
        }
        // Recorded after the append succeeded, so undo deals with balloons that are really in the
        // model.
        balloon->Undo(UNDO_REMOVE, 0);
        ++placed;
    }
    if (history != nullptr)
        history->CloseList();
    return placed;
}

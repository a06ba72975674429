// Generator points and their regenerations (see point_generators.h).
#include "modeling/cad_entities/points/point_generators.h"

#include <algorithm>
#include <string>
#include <vector>

#include "modeling/acis/session/operations.h"
#include "modeling/acis/surfaces/face_services.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

PointGeneratorServices* g_services = nullptr;

std::vector<EntData*> Children(EntData* generator, uint8_t linkType) {
    std::vector<EntData*> out;
    EntData* child = nullptr;
    for (int k = 1; link_FindChild(generator->LinkHead(), linkType, k, &child); ++k)
        out.push_back(child);
    return out;
}

// A child erased where it was, moved, brought back to life when an earlier
// regeneration had deleted it, updated (its dependents are told) and drawn.
void MoveChild(EntData* child, const Pt3D& position) {
    if (child->IsVisible())
        child->DrawAs(0);
    child->Flags().SetDeleteState(ENT_LIVE);
    child->SetPts(0, position.x, position.y, position.z);
    child->Update();
    if (child->IsVisible())
        child->DrawAs(1);
}

void DeleteChild(EntData* child) {
    if (child->IsVisible())
        child->DrawAs(0);
    child->Flags().SetDeleteState(ENT_DELETED);
}

// The positions at equal arc lengths along the curve: n of them, the first at
// its start; the lengths accumulate the step.
int AlongCurve(EntData* curve, int n, Pt3D* out) {
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (c == nullptr)
        return 0;
    const double step = n > 1 ? c->Length(0.0, 1.0) / (n - 1) : 0.0;
    double length = 0.0;
    for (int i = 0; i < n; ++i, length += step) {
        double t = 0.0;
        c->ParamAtLength(length, &out[i], nullptr, &t);
    }
    return n;
}

// The parameter of index i of a count: spread over 0..1, the middle for a count of 1.
double Spread(int i, int count) {
    return count > 1 ? static_cast<double>(i) / (count - 1) : 0.5;
}

}  // namespace

// ---- services ----

PointGeneratorServices& pointgen_Services() {
    static PointGeneratorServices defaults;
    return g_services != nullptr ? *g_services : defaults;
}

void pointgen_SetServices(PointGeneratorServices* services) {
    g_services = services;
}

// ---- children ----

void point_SyncChildren(PointClass* generator, const Pt3D* positions, int count, uint8_t linkType,
                        int16_t drawFlag) {
    if (generator == nullptr)
        return;
    // The generator is being regenerated: the children's own updates below
    // must not regenerate it again through their parents.
    generator->Flags().SetNeedsRegen(0);
    const std::vector<EntData*> children = Children(generator, linkType);
    const int m = static_cast<int>(children.size());
    if (count <= 0) {
        for (EntData* child : children) {
            DeleteChild(child);
            link_DeleteLinked(child, 0, 1);
            link_RemoveAll(child, 0, 0);
        }
        return;
    }
    const int moved = std::min(count, m);
    for (int i = 0; i < moved; ++i)
        MoveChild(children[static_cast<size_t>(i)], positions[i]);
    for (int i = m; i < count; ++i) {
        auto* child = new PointClass(positions[i]);
        if (ModelList == nullptr || !ModelList->Append(child)) {
            delete child;
            return;
        }
        if (drawFlag != 0 && child->IsVisible())
            child->DrawAs(1);
        link_Add(generator, child, linkType, 0, LINK_STATE_NORMAL);
    }
    for (int i = count; i < m; ++i)
        DeleteChild(children[static_cast<size_t>(i)]);
}

// ---- regenerations ----

int16_t point_RegenPlaneCurveIsect(PointClass* generator) {
    EntData* curve = nullptr;
    EntData* plane = nullptr;
    if (!link_FindParent(generator->LinkHead(), LINK_PLNCURVE_ISECT, 1, &curve) ||
        !link_FindParent(generator->LinkHead(), LINK_PLNCURVE_ISECT, 2, &plane))
        return 1;
    if (curve == nullptr || plane == nullptr || curve->Category() != 1 || plane->Flags().subType != 10 ||
        !plane->HasPoints())
        return 1;
    // The plane is a kernel profile surface or a plane surface (the Cut tool's).
    Pt3D point = plane->RefPts(0), normal;
    if (const ProfileSurface* surface = curveutil_Services().AsProfileSurface(plane)) {
        normal = surface->PlaneNormal();
    } else {
        const KernelPlaneSurface* flat = GEI_PlaneSurfaceOf(plane);
        if (flat == nullptr || !flat->SurfacePlane(&point, &normal))
            return 1;
    }
    // Every crossing is kept: the slice stores one point less than its room, so a
    // full answer is asked again with twice the room.
    std::vector<Pt3D> points;
    int16_t count = 0;
    for (int room = POINT_GENERATOR_CAPACITY;; room = std::min(room * 2, 32767)) {
        points.assign(static_cast<size_t>(room), Pt3D());
        count = static_cast<int16_t>(-room);
        curve_SliceByPlane(curve, point, normal, points.data(), &count);
        if (count < room - 1 || room == 32767)
            break;
    }
    point_SyncChildren(generator, points.data(), std::max<int16_t>(count, 0), LINK_PLNCURVE_ISECT, 1);
    return 1;
}

int16_t point_RegenAlongCurve(PointClass* generator) {
    EntData* curve = nullptr;
    if (!link_FindParent(generator->LinkHead(), LINK_PT_ALONG_CURVE, 1, &curve) || curve == nullptr)
        return 0;
    const int n = generator->Flags().auxIndex;
    std::vector<Pt3D> positions(static_cast<size_t>(std::max(n, 1)));
    const int made = AlongCurve(curve, n, positions.data());
    if (made != n)
        return 0;
    point_SyncChildren(generator, positions.data(), n, LINK_PT_ALONG_CURVE, 1);
    return 1;
}

int16_t point_RegenOnSurface(PointClass* generator) {
    EntData* surface = nullptr;
    if (!link_FindParent(generator->LinkHead(), LINK_PT_ALONG_CURVE, 1, &surface) || surface == nullptr)
        return 0;
    const int rows = generator->Flags().auxIndex;
    const int columns = std::clamp<int>(generator->SurfaceColumns(), 0, POINT_MAX_COUNT);
    // The grid over the parameter box of the surface's face: rows of constant
    // u, columns of constant v. A row the surface cannot give adds nothing.
    std::vector<Pt3D> grid;
    grid.reserve(static_cast<size_t>(rows * columns));
    for (int i = 0; i < rows; ++i) {
        std::vector<Pt3D> row;
        for (int j = 0; j < columns; ++j) {
            Pt3D p;
            if (GEI_EvalFaceAt(surface, Spread(i, rows), Spread(j, columns), &p, nullptr, true) == 0)
                break;
            row.push_back(p);
        }
        if (static_cast<int>(row.size()) == columns)
            grid.insert(grid.end(), row.begin(), row.end());
    }
    point_SyncChildren(generator, grid.data(), static_cast<int>(grid.size()), LINK_PT_ALONG_CURVE, 0);
    // Children off the trimmed face are hidden, the others shown again.
    for (EntData* child : Children(generator, LINK_PT_ALONG_CURVE)) {
        if (child->Flags().deleteState != ENT_LIVE || !child->HasPoints())
            continue;
        child->Flags().hiddenState = acis_PointBodyRelation(surface, child->RefPts(0)) == 2 ? 1 : 0;
    }
    return 1;
}

// ---- placements ----

int16_t point_MakeAlongCurves(kelList* curves, int16_t count, const char* undoName) {
    if (curves == nullptr || curves->GetCount() == 0 || count < 1 || ModelList == nullptr)
        return 0;
    count = std::min<int16_t>(count, POINT_MAX_COUNT);
    PointGeneratorServices& s = pointgen_Services();
    selection_Port().BeginEndUpdate(1);
    int16_t result = 1;
    {
        UndoCommandScope command(undoName != nullptr ? undoName
                                                     : IString_Text(POINT_TEXT_ALONG_CURVES).c_str());
        bool first = true;
        std::vector<Pt3D> positions(static_cast<size_t>(count));
        for (int32_t k = 0; k < curves->GetCount(); ++k) {
            auto* curve = static_cast<EntData*>(curves->GetAt(k));
            if (curve == nullptr)
                continue;
            auto* generator = new PointClass();
            generator->Flags().auxIndex = static_cast<uint8_t>(count);
            generator->SetSubType(POINT_ALONG_CURVE_GENERATOR);
            generator->Flags().hiddenState = 1;
            if (!ModelList->Append(generator)) {
                delete generator;
                result = 0;
                break;
            }
            generator->Undo(UNDO_REMOVE, 0);
            link_Add(curve, generator, LINK_PT_ALONG_CURVE, 0, LINK_STATE_NORMAL);
            AlongCurve(curve, count, positions.data());
            for (int i = 0; i < count; ++i) {
                auto* child = new PointClass(positions[static_cast<size_t>(i)]);
                if (!ModelList->Append(child)) {
                    delete child;
                    continue;
                }
                link_Add(generator, child, LINK_PT_ALONG_CURVE, 0, LINK_STATE_NORMAL);
                child->Undo(UNDO_REMOVE, 0);
                if (first)
                    s.AttachToEditBar(child);
                else
                    selection_Port().Select(child, false, 1, false);
                first = false;
                child->DrawAs(1);
            }
        }
    }
    selection_Port().BeginEndUpdate(2);
    return result;
}

PointClass* point_MakeOnSurface(EntData* surface, int16_t rows, int16_t columns) {
    if (surface == nullptr || ModelList == nullptr || rows >= POINT_MAX_COUNT || columns >= POINT_MAX_COUNT ||
        rows < 0 || columns < 0)
        return nullptr;
    auto* generator = new PointClass();
    generator->Flags().auxIndex = static_cast<uint8_t>(rows);
    generator->SetSurfaceColumns(columns);
    generator->SetSubType(POINT_ON_SURFACE_GENERATOR);
    generator->Flags().hiddenState = 1;
    if (!ModelList->Append(generator)) {
        delete generator;
        return nullptr;
    }
    generator->Undo(UNDO_REMOVE, 0);
    link_Add(surface, generator, LINK_PT_ALONG_CURVE, 0, LINK_STATE_NORMAL);
    generator->Update();
    for (EntData* child : Children(generator, LINK_PT_ALONG_CURVE))
        child->Undo(UNDO_REMOVE, 0);
    return generator;
}

void point_RegisterGenerators() {
    point_SetRegenerator(POINT_PLANE_CURVE_GENERATOR, point_RegenPlaneCurveIsect);
    point_SetRegenerator(POINT_ALONG_CURVE_GENERATOR, point_RegenAlongCurve);
    point_SetRegenerator(POINT_ON_SURFACE_GENERATOR, point_RegenOnSurface);
}

void point_UnregisterGenerators() {
    point_SetRegenerator(POINT_PLANE_CURVE_GENERATOR, nullptr);
    point_SetRegenerator(POINT_ALONG_CURVE_GENERATOR, nullptr);
    point_SetRegenerator(POINT_ON_SURFACE_GENERATOR, nullptr);
}

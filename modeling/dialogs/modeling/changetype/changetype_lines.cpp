// Curves, polygons and texts to line segments and polylines (see
// changetype_commands.h).
#include <memory>
#include <vector>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/modeling/changetype/changetype_commands.h"
#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// Turns the display points of an entity, or the def points of a line, into new LineClass entities.
// ChangeType_EntityToLines picks the route: mode 2 builds a single polyline, other modes cut the
// entity into two-point segments according to its type. Segments for the model go through
// AddSegment and ChangeType_AdoptResult, while ChangeType_ExplodeToLineList fills a list given by
// the caller and leaves model and undo alone. The sources are not removed here; a return of 0
// means that nothing was made.
Pt3D Widened(const DPt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

// Update comes first because adopting the segment also draws it. The raw pointer then belongs to
// the model list.
void AddSegment(const EntData* source, const Pt3D& a, const Pt3D& b) {
    auto* segment = new LineClass(&a, &b);
    segment->Update();
    ChangeType_AdoptResult(source, segment);
}

}  // namespace

int16_t ChangeType_EntityToLines(EntData* entity, int16_t mode) {
    if (entity == nullptr)
        return 0;
    if (mode == 2) {
        std::unique_ptr<LineClass> polyline = ChangeType_CurveToPolyline(entity);
        if (polyline == nullptr)
            return 0;
        // The polyline stays on the source's layer whatever the option says.
        EntData::CopyAttributes(entity, polyline.get());
        // Set after the attributes are copied, so that the source's flags cannot override it.
        polyline->Flags().selected = 1;
        polyline->Update();
        polyline->Draw(1);
        LineClass* made = polyline.release();
        if (ModelList != nullptr)
            ModelList->Append(made);
        made->Undo(UNDO_REMOVE, 0);
        return 1;
    }
    switch (entity->Type()) {
        case 1:
        case ENT_POLY:
        case ENT_CIRCLE:
        case ENT_CONIC:
        case ENT_SPLINE:
        case ENT_ELLIPSE:
        case ENT_ACURVE:
        case ENT_BSPL:
            return ChangeType_DisplayToSegments(entity);
        case ENT_LINE:
            return ChangeType_LineToSegments(entity);
        case ENT_TEXT:
            // A null list sends the outline's lines to the model list.
            return ChangeType_TextOutline(entity, 1, nullptr);
        default:
            return 0;
    }
}

// Five def points give the segments 0-1, 1-2, 2-3 and 3-4 on an ordinary line, but only 0-1 and
// 2-3 on a disjoint one. A disjoint line of just two points still gives its one segment.
int16_t ChangeType_LineToSegments(EntData* line) {
    const int32_t count = line->NumDefPts();
    const bool disjoint = line->IsSubType(LINE_SEGMENTS) != 0;
    if (!disjoint && count <= 2)
        return 0;
    // A disjoint line's odd last point has no partner and is dropped.
    const int32_t step = disjoint ? 2 : 1;
    int32_t made = 0;
    for (int32_t i = 0; i + 1 < count; i += step) {
        AddSegment(line, line->RefPts(i), line->RefPts(i + 1));
        ++made;
    }
    return made > 0 ? 1 : 0;
}

// n display points give n - 1 segments, only as close to the curve as the display is; unlike in
// ChangeType_CurveToPolyline, no point is moved onto the curve.
int16_t ChangeType_DisplayToSegments(EntData* entity) {
    const int32_t count = entity->NumDPoints();
    const DPt3D* points = entity->DPoints();
    // Nothing drawn gives nothing: the entity is not counted as converted.
    if (points == nullptr || count < 2)
        return 0;
    for (int32_t i = 0; i + 1 < count; ++i)
        AddSegment(entity, Widened(points[i]), Widened(points[i + 1]));
    return 1;
}

std::unique_ptr<LineClass> ChangeType_CurveToPolyline(EntData* entity) {
    const int32_t count = entity->NumDPoints();
    const DPt3D* shown = entity->DPoints();
    std::vector<Pt3D> points;
    points.reserve(static_cast<std::size_t>(count > 0 ? count : entity->NumDefPts()));
    // Stays null for anything that is not a curve, a polygon for example, whose display points are
    // then taken as they are.
    auto* curve = entity->Category() == 1 ? dynamic_cast<CurveClass*>(entity) : nullptr;
    if (shown != nullptr && count > 0 && curve != nullptr) {
        for (int32_t i = 0; i < count; ++i) {
            Pt3D at = Widened(shown[i]);
            // The ends are evaluated at parameters 0 and 1 instead of being projected, since on a
            // closed curve the nearest point does not tell start from end. A single display point
            // counts as the start.
            if (i == 0) {
                curve->Evaluate(1, 0.0, &at, nullptr);
            } else if (i == count - 1) {
                curve->Evaluate(1, 1.0, &at, nullptr);
            } else {
                // Starts at the display point, so that point is kept if ClosestPoint writes
                // nothing. The parameter t is not used afterwards.
                Pt3D foot = at;
                double t = 0.0;
                curve->ClosestPoint(0, at, &foot, nullptr, &t);
                at = foot;
            }
            points.push_back(at);
        }
    } else if (shown != nullptr && count > 0) {
        for (int32_t i = 0; i < count; ++i)
            points.push_back(Widened(shown[i]));
    } else if (entity->Type() == ENT_LINE) {
        for (int32_t i = 0; i < entity->NumDefPts(); ++i)
            points.push_back(entity->RefPts(i));
    }
    if (points.empty())
        return nullptr;
    auto line = std::make_unique<LineClass>(points.data(), static_cast<int>(points.size()));
    line->Update();
    return line;
}

int16_t ChangeType_ExplodeToLineList(EntData* entity, EntListClass* list) {
    if (entity == nullptr || list == nullptr)
        return 0;
    const int32_t count = entity->NumDPoints();
    const DPt3D* points = entity->DPoints();
    if (points == nullptr || count < 2)
        return 0;
    for (int32_t i = 0; i + 1 < count; ++i) {
        const Pt3D a = Widened(points[i]), b = Widened(points[i + 1]);
        auto* segment = new LineClass(&a, &b);
        segment->Update();
        EntData::CopyAttributes(entity, segment);
        // Takes the source's layer directly, so the current layer option has no effect on this
        // list.
        segment->Flags().layer = entity->GetLayer();
        segment->Flags().selected = 0;
        list->Append(segment);
    }
    return 1;
}

// Splitting solids (see split.h).
#include "modeling/acis/booleans/split.h"

#include <cmath>

#include "modeling/acis/booleans/healing.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/pieces.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/booleans/splits.h"

namespace {

// Appends every lump of the body; false (reported with the entity) when it cannot be
// separated.
bool AppendLumps(const tvk::BodyPtr& body, EntData* entity, GEI_PieceList* pieces) {
    // The lumps are appended after the whole separation has succeeded, so a failure adds nothing
    // to the list.
    tvk::PiecesResult lumps = tvk::separatePieces(*body);
    if (!lumps.ok()) {
        GEI_ReportError(lumps.outcome, entity, nullptr);
        return false;
    }
    for (const tvk::BodyPtr& lump : lumps.pieces)
        pieces->push_back(lump);
    return true;
}

// A stop by the user is an expected end and not an error, so it is kept from the report.
void Report(const tvk::Outcome& outcome, EntData* entity) {
    if (!GEI_WasStopped(outcome))
        GEI_ReportError(outcome, entity, nullptr);
}

}  // namespace

int16_t GEI_SplitByPlane(EntData* entity, const Pt3D& point, const Pt3D& normal, GEI_PieceList* pieces,
                         int16_t behindOnly, int16_t cutRequired) {
    if (pieces == nullptr)
        return 0;
    tvk::BodyPtr copy;
    if (!GEI_CopyBody(entity, &copy))
        return 0;
    // The pieces start without ids: the entities that receive them number them.
    GEI_ClearIds(&copy);
    GEI_BeginKernelOperation();
    tvk::PlaneSplit split = tvk::splitByPlane(*copy, Pt3D_ToPosition(point), Pt3D_ToPosition(normal));
    // Failure is tested before the miss, so a kernel error cannot pass for a plane that does not
    // touch the solid.
    if (!split.ok()) {
        // Like the cut that failed, reported without the entity.
        Report(split.outcome, nullptr);
        return 0;
    }
    if (split.missed) {
        if (cutRequired != 0)
            return 0;
        pieces->push_back(copy);
        return 1;
    }
    // The list does not mark where the front pieces begin. A U-shaped solid cut across its arms
    // gives the base behind and two arm ends in front: three pieces, or one with behindOnly when
    // the normal points towards the arm ends.
    for (const tvk::BodyPtr& piece : split.behind)
        pieces->push_back(piece);
    if (behindOnly == 0) {
        for (const tvk::BodyPtr& piece : split.front)
            pieces->push_back(piece);
    }
    return 1;
}

int16_t GEI_CutAwayHalfSpace(tvk::BodyPtr* body, const Pt3D& point, const Pt3D& normal, int side) {
    if (body == nullptr || !*body)
        return 0;
    tvk::HalfSpaceCut cut =
        tvk::cutHalfSpace(**body, Pt3D_ToPosition(point), Pt3D_ToPosition(normal), side == 2);
    if (!cut.result.outcome.ok()) {
        Report(cut.result.outcome, nullptr);
        return -1;
    }
    // All three cases leave *body as it was. The assignment below is the one place where it
    // changes, after every test has passed.
    if (cut.missed || cut.emptied || !cut.result.body)
        return 0;
    *body = cut.result.body;
    return 1;
}

int16_t GEI_PlaneCutsBody(const tvk::Body& body, const Pt3D& point, const Pt3D& normal) {
    // A failed section answers 1 so that the caller goes on to try the cut. Otherwise the number
    // of section edges decides: 4 for a plane across a box gives 1, and 0 gives 0.
    int edges = -1;
    if (!tvk::planeSectionEdges(body, Pt3D_ToPosition(point), Pt3D_ToPosition(normal), &edges).ok())
        return 1;
    return edges > 0 ? 1 : 0;
}

Pt3D GEI_FaceBoxMidPoint(const tvk::Body& body, int face) {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    tvk::Point3 p, n;
    // The range must be read first, as evalFace takes its middle: u from 0 to 2 and v from 0 to 10
    // give (1, 5). The point lies on the surface but may fall outside the face's trimmed area, for
    // example in a hole.
    if (!tvk::faceParamRange(body, face, u0, u1, v0, v1).ok() ||
        !tvk::evalFace(body, face, (u0 + u1) / 2.0, (v0 + v1) / 2.0, p, n).ok())
        return Pt3D();
    return Pt3D(p.x, p.y, p.z);
}

int16_t GEI_IsBehindPlane(const tvk::Body& body, const Pt3D& point, const Pt3D& normal) {
    Pt3D mean;
    const int faces = body.faceCount();
    // Each face counts once whatever its size, so the mean is not the centre of mass.
    for (int f = 0; f < faces; ++f)
        mean += GEI_FaceBoxMidPoint(body, f);
    if (faces > 0)
        mean *= 1.0 / faces;
    // Only the sign of the dot product matters, so the normal need not have unit length. For a box
    // from x = 0 to 10 and a plane at x = 12 facing +x, the mean is at 5 and the product is
    // negative: behind.
    return (mean - point) * normal <= 0.0 ? 1 : 0;
}

double GEI_BodyMeasure(const tvk::Body& body) {
    double area = 0.0;
    if (!tvk::area(body, area).ok())
        area = 0.0;
    // Length and area are added as plain numbers, so the sum serves for comparison and is not a
    // physical quantity: a cube of side 1 gives 12 + 6 = 18, one of side 2 gives 24 + 24 = 48.
    return tvk::totalEdgeLength(body) + area;
}

int16_t GEI_CutBySheet(tvk::BodyPtr* body, EntData* surface, int side) {
    if (body == nullptr || !*body)
        return 0;
    tvk::BodyPtr sheet;
    if (surface == nullptr || !GEI_CopyBody(surface, &sheet))
        return 0;
    // The kernel call below removes what lies behind the sheet. Turning the sheet over makes its
    // front the back, so one call serves both sides; the turned sheet comes from a copy, and the
    // surface entity keeps its direction.
    if (side == 2) {
        tvk::OpResult turned = tvk::reverseBody(*sheet);
        if (!turned.ok()) {
            Report(turned.outcome, nullptr);
            return 0;
        }
        sheet = turned.body;
    }
    tvk::OpResult cut = tvk::subtractBehindSheets(**body, {sheet.get()});
    if (!cut.ok()) {
        Report(cut.outcome, nullptr);
        return 0;
    }
    *body = cut.body;
    return 1;
}

int16_t GEI_SplitBySurface(EntData* solid, EntData* surface, GEI_PieceList* pieces) {
    if (pieces == nullptr)
        return 0;
    tvk::BodyPtr front, back;
    if (!GEI_CopyBody(solid, &front))
        return 0;
    // Both handles can start from the same body because GEI_CutBySheet puts a new body into its
    // handle and does not alter the old one.
    back = front;
    GEI_BeginKernelOperation();
    if (!GEI_CutBySheet(&front, surface, 1) || !GEI_CutBySheet(&back, surface, 2))
        return 0;
    // Gathered in a local list first: if the lumps behind the surface cannot be separated, those
    // in front must not already be in the caller's list.
    GEI_PieceList found;
    if (!AppendLumps(front, solid, &found) || !AppendLumps(back, solid, &found))
        return 0;
    pieces->insert(pieces->end(), found.begin(), found.end());
    return 1;
}

int16_t GEI_KeepCell(const GEI_CellPiece& cell, int16_t cellFilter) {
    if (cellFilter == 0)
        return 1;
    // Two solids that partly overlap have three kinds of region: first only, shared and second
    // only. With the filter set, the first two are kept.
    return cell.inFirst ? 1 : 0;
}

int16_t GEI_SplitIntoCells(EntData* first, EntData* second, int16_t cellFilter, GEI_PieceList* pieces,
                           tvk::Outcome* outcome) {
    tvk::BodyPtr a, b;
    if (pieces == nullptr || first == nullptr || second == nullptr || !GEI_CopyBody(first, &a) ||
        !GEI_CopyBody(second, &b))
        return 0;
    tvk::CellsResult cells = tvk::splitIntoCells(*a, *b);
    // The failure is handed back and not reported, because GEI_SplitBySolid still has the three
    // Booleans to try. When an input is missing or cannot be copied, *outcome is left untouched.
    if (outcome != nullptr)
        *outcome = cells.outcome;
    if (!cells.ok())
        return 0;
    for (const tvk::Cell& c : cells.cells) {
        if (GEI_KeepCell({c.body, c.inFirst, c.inSecond}, cellFilter))
            pieces->push_back(c.body);
    }
    return 1;
}

int16_t GEI_AddValidLumps(const tvk::BodyPtr& body, GEI_PieceList* pieces) {
    if (!body || pieces == nullptr)
        return 1;
    tvk::PiecesResult lumps = tvk::separatePieces(*body);
    if (!lumps.ok())
        return 1;
    for (const tvk::BodyPtr& lump : lumps.pieces) {
        // A lump without faces has nothing to check or heal and is passed over.
        if (lump->faceCount() == 0)
            continue;
        if (GEI_IsEntityValid(KernelObject::OfBody(lump)) == 1) {
            pieces->push_back(lump);
            continue;
        }
        tvk::BodyPtr healed;
        // A lump that healing cannot close and make valid is left out without failing the call.
        if (GEI_HealSolidBody(lump, &healed) == 1 && healed)
            pieces->push_back(healed);
    }
    return 1;
}

int16_t GEI_SplitBySolid(EntData* first, EntData* second, int16_t cellFilter, GEI_PieceList* pieces) {
    if (pieces == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    tvk::Outcome cellular;
    if (GEI_SplitIntoCells(first, second, cellFilter, pieces, &cellular) == 1)
        return 1;
    // Without this test a stop during the cellular route would look like a failure, and three more
    // Booleans would start.
    if (GEI_KernelStopped() || GEI_WasStopped(cellular))
        return 0;
    tvk::BodyPtr a, b;
    if (!GEI_CopyBody(first, &a) || !GEI_CopyBody(second, &b))
        return 0;
    tvk::OpResult firstOnly = tvk::subtract(*a, *b);
    tvk::OpResult common, secondOnly;
    if (firstOnly.ok())
        common = tvk::intersect(*a, *b);
    if (common.ok())
        secondOnly = tvk::subtract(*b, *a);
    // The results are looked at in the order they were made, so the first failure is the one
    // reported. Nothing is appended until all three have succeeded.
    for (const tvk::OpResult* r : {&firstOnly, &common, &secondOnly}) {
        if (!r->ok()) {
            Report(r->outcome, nullptr);
            return 0;
        }
    }
    GEI_AddValidLumps(firstOnly.body, pieces);
    GEI_AddValidLumps(common.body, pieces);
    GEI_AddValidLumps(secondOnly.body, pieces);
    return static_cast<int16_t>(pieces->size());
}

int16_t GEI_SeparateLumps(EntData* entity, GEI_PieceList* pieces) {
    tvk::BodyPtr copy;
    if (pieces == nullptr || !GEI_CopyBody(entity, &copy))
        return 0;
    tvk::PiecesResult lumps = tvk::separatePieces(*copy);
    if (!lumps.ok())
        return 0;
    // The answer 1 with an empty list tells the caller that the body is already a single lump and
    // can stay as it is.
    if (lumps.pieces.size() <= 1)
        return 1;
    for (const tvk::BodyPtr& lump : lumps.pieces) {
        double volume = -1.0;
        // A lump without volume, such as a loose sheet, is left out: two solid lumps and one sheet
        // append two pieces.
        if (GEI_BodyVolume(KernelObject::OfBody(lump), &volume) == 1 && volume != 0.0)
            pieces->push_back(lump);
    }
    return 1;
}

int16_t GEI_BuildShellCore(EntData* feature) {
    EntData* first = nullptr;
    EntData* second = nullptr;
    if (feature == nullptr || !link_FindParent(feature->LinkHead(), LINK_SOLID_SHELL_CORE, 1, &first) ||
        !link_FindParent(feature->LinkHead(), LINK_SOLID_SHELL_CORE, 2, &second) || first == nullptr ||
        second == nullptr)
        return 0;
    GEI_PieceList pieces;
    if (GEI_SplitBySolid(first, second, 1, &pieces) == 0 || pieces.empty())
        return 0;
    double va = -1.0, vb = -1.0;
    GEI_BodyVolume(GEI_GetBody(first), &va);
    GEI_BodyVolume(GEI_GetBody(second), &vb);
    // The fallback when no piece has the expected volume.
    tvk::BodyPtr kept = pieces.back();
    for (const tvk::BodyPtr& piece : pieces) {
        double v = -1.0;
        // A block of 10 by 10 by 10 with walls of 1 has va = 1000 and a shell of vb = 488, so the
        // core should have 512. The margin is 0.01 * 1000 = 10, so the first piece strictly
        // between 502 and 522 is taken.
        if (GEI_BodyVolume(KernelObject::OfBody(piece), &v) == 1 && std::abs(va - vb - v) < 0.01 * va) {
            kept = piece;
            break;
        }
    }
    return GEI_HandOver(feature, kept);
}

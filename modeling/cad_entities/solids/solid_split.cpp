// Splits (205) and the shell core (246): the builders that divide a solid and keep
// pieces of it (see solid_builders.h).
//
// A split holder keeps one piece solid (204) per body the split hands back, linked as
// its LINK_SOLID_SPLIT children, so that features built on a piece survive a rebuild:
// a new body goes to the piece that held the same body before (same first face, face
// count and first edge), then to a piece left free; only when none is left is a new
// piece made. A piece the split no longer yields is hidden (state 3) and its dependents
// are deleted; it is reused when the split yields a piece again.
#include <cmath>
#include <vector>

#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_builders.h"
#include "modeling/cad_entities/solids/solid_inputs.h"
#include "modeling/cad_entities/solids/solid_split.h"
#include "platform/kernel/geometry/fingerprint.h"

namespace {

constexpr uint8_t kPlaneSurfaceSubtype = 10;
constexpr uint8_t kHiddenEmpty = 3;
constexpr double kEndTolerance = 1e-6;

bool SameEnd(const tvk::Point3& a, const tvk::Point3& b) {
    return std::abs(a.x - b.x) <= kEndTolerance && std::abs(a.y - b.y) <= kEndTolerance &&
           std::abs(a.z - b.z) <= kEndTolerance;
}

// What two bodies are compared by: the kind of the first face, the face count and the
// ends of the first edge.
struct BodyMark {
    bool ok = false;
    int firstFace = 0;
    int faces = 0;
    tvk::EdgeEnds firstEdge;
};

BodyMark MarkOf(const tvk::BodyPtr& body) {
    BodyMark m;
    if (!body)
        return m;
    tvk::FaceFrame frame;
    m.faces = body->faceCount();
    m.firstFace = m.faces > 0 && tvk::faceFrame(*body, 0, frame) ? static_cast<int>(frame.kind) : 0;
    m.ok = body->edgeCount() > 0 && tvk::edgeEnds(*body, 0, m.firstEdge);
    return m;
}

bool SameMark(const BodyMark& a, const BodyMark& b) {
    return a.ok && b.ok && a.firstFace == b.firstFace && a.faces == b.faces &&
           SameEnd(a.firstEdge.start, b.firstEdge.start) && SameEnd(a.firstEdge.end, b.firstEdge.end);
}

// The plane's point and normal as the surface gives them, else from its first three points.
bool PlaneOf(const EntData& plane, Pt3D* point, Pt3D* normal) {
    if (const KernelPlaneSurface* surface = GEI_PlaneSurfaceOf(&plane))
        if (surface->SurfacePlane(point, normal) && normal->Normalize())
            return true;
    if (plane.NumDefPts() < 3)
        return false;
    *point = plane.RefPts(0);
    Pt3D n = (plane.RefPts(1) - plane.RefPts(0)) ^ (plane.RefPts(2) - plane.RefPts(0));
    if (!n.Normalize())
        return false;
    *normal = n;
    return true;
}

double VolumeOf(const tvk::BodyPtr& body) {
    double v = 0.0;
    return GEI_BodyVolume(KernelObject::OfBody(body), &v) == 1 ? v : 0.0;
}

}  // namespace

// ---- the piece steps ---------------------------------------------------------------------------

SplitPieces Split_CollectPieces(EntData* holder) {
    SplitPieces pieces;
    for (LinkRecord* r = holder->LinkHead(); r != nullptr; r = r->next)
        if (r->role == LINK_ROLE_PARENT && r->type == LINK_SOLID_SPLIT)
            if (SolidClass* piece = solid_Of(r->other))
                pieces.solids.push_back(piece);
    pieces.refreshed.assign(pieces.solids.size(), 0);
    return pieces;
}

void Split_ClearRefreshMarks(SplitPieces* pieces) {
    pieces->refreshed.assign(pieces->solids.size(), 0);
}

int Split_MatchPiece(const SplitPieces& pieces, const tvk::BodyPtr& body) {
    const BodyMark wanted = MarkOf(body);
    for (size_t i = 0; i < pieces.solids.size(); ++i)
        if (pieces.refreshed[i] == 0 && SameMark(MarkOf(pieces.solids[i]->Body()), wanted))
            return static_cast<int>(i);
    return -1;
}

int Split_FindFreePiece(const SplitPieces& pieces) {
    for (size_t i = 0; i < pieces.refreshed.size(); ++i)
        if (pieces.refreshed[i] == 0)
            return static_cast<int>(i);
    return -1;
}

void Split_FinishPiece(SolidClass& piece) {
    piece.Flags().SetNeedsRegen(0);
    link_Propagate(0, &piece);
    piece.ClearDisplayData();
    piece.RefreshSubEntityIds(true);
    piece.FreeExtents();
    piece.data.BuildState = 0;
    if (piece.SuppressState() == SOLID_FAILED)
        piece.SuppressState() = SOLID_ACTIVE;
    piece.UpdateFeatureRefs();
}

void Split_MarkPiecesEmpty(SplitPieces* pieces) {
    for (size_t i = 0; i < pieces->solids.size(); ++i)
        if (pieces->refreshed[i] == 0)
            pieces->solids[i]->Flags().hiddenState = kHiddenEmpty;
}

void Split_DropEmptyPieces(SplitPieces* pieces) {
    for (size_t i = 0; i < pieces->solids.size(); ++i)
        if (pieces->refreshed[i] == 0)
            link_DeleteLinked(pieces->solids[i], 0, 0);
}

// ---- the split --------------------------------------------------------------------------------

int16_t Solid_BuildSplit(SolidClass& solid) {
    EntData* input = Solid_Parent(&solid, LINK_SOLID_SPLIT, 1);
    EntData* splitter = Solid_Parent(&solid, LINK_SOLID_SPLIT, 2);
    if (input == nullptr || splitter == nullptr)
        return 0;

    SolidPieceList bodies;
    if (splitter->Type() == ENT_SURF && splitter->IsSubType() == kPlaneSurfaceSubtype) {
        Pt3D point, normal;
        if (!PlaneOf(*splitter, &point, &normal))
            return 0;
        if (SOLID_OP(ACIS_SplitByPlane, &solid, input, point, normal, &bodies) == 0)
            return 0;
    } else if (splitter->Type() == ENT_ASURF) {
        if (SOLID_OP(ACIS_SplitBySheet, &solid, input, splitter, &bodies) == 0)
            return 0;
    } else if (splitter->Type() == ENT_SOLID) {
        if (SOLID_OP(ACIS_SplitBySolid, &solid, input, splitter, solid.data.S1, &bodies) == 0)
            return 0;
    }

    SplitPieces pieces = Split_CollectPieces(&solid);
    Split_ClearRefreshMarks(&pieces);

    // Bodies that reappear go back to the pieces that held them.
    std::vector<tvk::BodyPtr> left;
    for (const tvk::BodyPtr& body : bodies) {
        const int i = Split_MatchPiece(pieces, body);
        if (i < 0) {
            left.push_back(body);
            continue;
        }
        SolidClass& piece = *pieces.solids[static_cast<size_t>(i)];
        GEI_ReplaceBody(&piece, KernelObject::OfBody(body), false);
        if (piece.Flags().hiddenState == kHiddenEmpty)
            piece.Flags().hiddenState = 0;
        pieces.refreshed[static_cast<size_t>(i)] = 1;
        Split_FinishPiece(piece);
    }
    // The others go to free pieces first, then to new ones.
    for (const tvk::BodyPtr& body : left) {
        const int i = Split_FindFreePiece(pieces);
        SolidClass* piece = nullptr;
        if (i >= 0) {
            piece = pieces.solids[static_cast<size_t>(i)];
            pieces.refreshed[static_cast<size_t>(i)] = 1;
            if (piece->Flags().hiddenState == kHiddenEmpty)
                piece->Flags().hiddenState = 0;
            GEI_ReplaceBody(piece, KernelObject::OfBody(body), false);
        } else {
            auto* made = new SolidClass();
            made->SetSubType(solidsub::splitPiece);
            GEI_ReplaceBody(made, KernelObject::OfBody(body), false);
            EntData::CopyAttributes(input, made);
            if (globals != nullptr)
                made->SetColor(globals->GetPenColor());
            if (ModelList == nullptr || !ModelList->Append(made)) {
                delete made;
                return 0;
            }
            link_Add(&solid, made, LINK_SOLID_SPLIT, 0, LINK_STATE_NORMAL);
            piece = made;
        }
        Split_FinishPiece(*piece);
    }
    Split_MarkPiecesEmpty(&pieces);
    Split_DropEmptyPieces(&pieces);
    return 1;
}

// ---- the shell core ---------------------------------------------------------------------------

int16_t Solid_BuildShellCore(SolidClass& solid) {
    EntData* outer = Solid_Parent(&solid, LINK_SOLID_SHELL_CORE, 1);
    EntData* inner = Solid_Parent(&solid, LINK_SOLID_SHELL_CORE, 2);
    if (outer == nullptr || inner == nullptr)
        return 0;
    SolidPieceList pieces;
    if (SOLID_OP(ACIS_SplitBySolid, &solid, outer, inner, 1, &pieces) == 0)
        return 0;
    double va = 0.0, vb = 0.0;
    if (GEI_BodyVolume(GEI_GetBody(outer), &va) != 1 || GEI_BodyVolume(GEI_GetBody(inner), &vb) != 1)
        return 0;
    // The core is the piece whose volume is what the shell removed; without one the
    // split did not find it, and the solid keeps the body it has.
    for (const tvk::BodyPtr& piece : pieces)
        if (std::abs(va - vb - VolumeOf(piece)) < SOLID_SHELL_CORE_SHARE * va)
            return GEI_ReplaceBody(&solid, KernelObject::OfBody(piece), false) != 0 ? 1 : 0;
    return 0;
}

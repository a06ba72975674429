// The trim and projection holders' rebuilds and the plain surfaces made from
// kernel bodies (see surf_holders.h).
#include "modeling/cad_entities/surfaces/geometry/surf_holders.h"

#include <cmath>
#include <limits>
#include <new>

#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/imprint.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/undo/hook/undo.h"
#include "platform/kernel/bodies/query.h"

namespace {

constexpr uint8_t kLinkNormal = 1;
// Samples of the source curve searched for the point nearest a result's start.
constexpr int kOrientSamples = 200;

std::vector<EntData*> Parents(EntData& holder, uint8_t type) {
    std::vector<EntData*> out;
    EntData* e = nullptr;
    for (int n = 1; link_FindParent(holder.LinkHead(), type, n, &e) && e != nullptr; ++n)
        out.push_back(e);
    return out;
}

std::vector<EntData*> Children(EntData& holder, uint8_t type) {
    std::vector<EntData*> out;
    EntData* e = nullptr;
    for (int n = 1; link_FindChild(holder.LinkHead(), type, n, &e) && e != nullptr; ++n)
        out.push_back(e);
    return out;
}

bool Live(const EntData* e) {
    return e != nullptr && e->Flags().DeleteState() == ENT_LIVE;
}

// A kernel-surface input that was hidden by its tool is shown again once its
// holder has no results left.
void ShowHiddenSurface(EntData* input) {
    if (input == nullptr || input->Type() != ENT_ASURF || input->Flags().hiddenState == 0)
        return;
    input->Undo(UNDO_FLAG, UNDO_FLAG_SHOW);
    input->Flags().hiddenState = 0;
}

// The new curves take the places of the holder's old results in order: each
// joins the model list (recorded as created) with the attributes of the result
// it replaces; the old results are unlinked and marked deleted, recorded so
// that undo brings them back with their links.
void ReplaceResults(EntData& holder, const std::vector<EntData*>& fresh, uint8_t type) {
    const std::vector<EntData*> old = Children(holder, type);
    if (!old.empty())
        undo_SaveLinks(&holder);
    for (EntData* e : old) {
        e->DrawAs(0);
        e->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
        link_RemoveAll(e, 1, 0);
        e->Flags().SetDeleteState(ENT_DELETED);
        e->Flags().SetSelected(0);
    }
    for (size_t i = 0; i < fresh.size(); ++i) {
        EntData* curve = fresh[i];
        if (i < old.size())
            EntData::CopyAttributes(old[i], curve);
        if (ModelList == nullptr || !ModelList->Append(curve)) {
            link_RemoveAll(curve, 0, 0);
            delete curve;
            continue;
        }
        curve->Undo(UNDO_REMOVE, 0);
        link_Add(&holder, curve, type, 0, kLinkNormal);
    }
}

bool PointAt(EntData* e, double t, Pt3D* p) {
    auto* curve = dynamic_cast<CurveClass*>(e);
    return curve != nullptr && curve->Evaluate(1, t, p, nullptr) != 0;
}

// The source parameter of the sample nearest to the point, -1 without one.
double NearestSample(EntData* source, const Pt3D& p) {
    double best = std::numeric_limits<double>::max(), at = -1.0;
    for (int i = 0; i <= kOrientSamples; ++i) {
        const double t = static_cast<double>(i) / kOrientSamples;
        Pt3D q;
        if (!PointAt(source, t, &q))
            return -1.0;
        const double d = Pt3D_Distance(p, q);
        if (d < best) {
            best = d;
            at = t;
        }
    }
    return at;
}

}  // namespace

void SURF_OrientLike(EntData* source, EntData* curve) {
    Pt3D a, b, sa, sb;
    if (!PointAt(curve, 0.0, &a) || !PointAt(curve, 0.02, &b))
        return;
    const double t = NearestSample(source, a);
    if (t < 0.0)
        return;
    // The source's own direction at that point, against the result's start.
    const double t0 = t > 0.99 ? t - 0.01 : t, t1 = t > 0.99 ? t : t + 0.01;
    if (!PointAt(source, t0, &sa) || !PointAt(source, t1, &sb))
        return;
    const Pt3D run = b - a, along = sb - sa;
    if (run * along < 0.0)
        curve->Reverse();
}

void SURF_CopyDisplayAttributes(const ASurfClass* from, ASurfClass* to) {
    if (from == nullptr || to == nullptr)
        return;
    to->Flags().displayMode = from->Flags().displayMode;
    to->Flags().pen = from->Flags().pen;
    to->Flags().layer = from->Flags().layer;
    to->fields.Silhouette = from->fields.Silhouette;
    to->fields.Reversed = from->fields.Reversed;
    to->fields.IsoU = from->fields.IsoU;
    to->fields.IsoV = from->fields.IsoV;
}

int16_t SURF_SurfacesFromBodies(const ASurfClass* source, const std::vector<tvk::BodyPtr>& bodies,
                                std::vector<ASurfClass*>* out) {
    if (out == nullptr)
        return 0;
    std::vector<ASurfClass*> made;
    auto fail = [&made] {
        for (ASurfClass* s : made)
            delete s;
        return int16_t{0};
    };
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i])
            return fail();
        auto* surface = new (std::nothrow) ASurfClass();
        if (surface == nullptr)
            return fail();
        made.push_back(surface);
        surface->fields.IntParam2 = static_cast<int32_t>(i);
        // The split gave the sheet its own fresh ids: it is taken as it is.
        GEI_SetBody(surface, KernelObject::OfBody(bodies[i]));
        surface->SetSubType(ASURF_FREE);
        surface->Flags().shown = 1;
        SURF_CopyDisplayAttributes(source, surface);
        if (surface->Update() == 0)
            return fail();
    }
    out->insert(out->end(), made.begin(), made.end());
    return 1;
}

int16_t SURF_BuildProjection(ASurfClass& holder) {
    const std::vector<EntData*> inputs = Parents(holder, LINK_ISECT_CRVSURFPROJ);
    if (inputs.size() < 2 || !Live(inputs[0]) || !Live(inputs[1]))
        return 0;
    EntData* curve = inputs[0];
    EntData* target = inputs[1];
    Pt3D p0, p1;
    holder.GetPts(&p0, 0);
    holder.GetPts(&p1, 1);
    const int method = static_cast<int>(std::lround(holder.fields.Param[0]));
    std::vector<EntData*> fresh;
    // The face method keeps only what lies on the picked face: without one
    // there is nothing to keep.
    const bool noFace = method == GEI_IMPRINT_TO_FACE && holder.fields.IntParam2 == 0;
    if (curve->Category() == 1 && !noFace)
        GEI_ProjectCurveOnEntity(curve, target, p1 - p0, holder.fields.IntParam2, method, &fresh);
    ReplaceResults(holder, fresh, LINK_ISECT_CRVSURFPROJ);
    if (fresh.empty())
        ShowHiddenSurface(target);
    holder.Flags().SetNeedsRegen(0);
    for (EntData* result : fresh)
        if (Live(result))
            SURF_OrientLike(curve, result);
    return 1;
}

int SURF_NearestSheet(const std::vector<tvk::BodyPtr>& sheets, const Pt3D& at) {
    int best = -1;
    double nearest = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < sheets.size(); ++i) {
        tvk::ClosestPoint found;
        if (!sheets[i] || !tvk::closestPointOnFaces(*sheets[i], {at.x, at.y, at.z}, -1, found))
            continue;
        if (found.distance < nearest) {
            nearest = found.distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int16_t SURF_BuildTrimPieces(ASurfClass& holder) {
    const std::vector<EntData*> inputs = Parents(holder, LINK_TRIM_SURF);
    if (inputs.size() < 2 || !Live(inputs[0]))
        return 0;
    auto* surface = dynamic_cast<ASurfClass*>(inputs[0]);
    if (surface == nullptr)
        return 0;
    const std::vector<EntData*> tools(inputs.begin() + 1, inputs.end());
    std::vector<tvk::BodyPtr> sheets;
    if (GEI_SplitByTools(surface, tools, &sheets) == 0)
        return 0;
    // A trim that keeps the picked side keeps the one sheet nearest the
    // picked point: the piece takes it, whatever its place in the split.
    if (holder.NumDefPts() >= 1) {
        Pt3D at;
        holder.GetPts(&at, 0);
        const int kept = SURF_NearestSheet(sheets, at);
        if (kept < 0)
            return 0;
        sheets = {sheets[static_cast<size_t>(kept)]};
        for (EntData* e : Children(holder, LINK_TRIM_SURF))
            if (auto* piece = dynamic_cast<ASurfClass*>(e); piece != nullptr && Live(piece))
                piece->fields.IntParam2 = 0;
    }
    // The pieces read their parent (this holder) as built while they take their
    // new sheets.
    holder.Flags().SetNeedsRegen(0);
    std::vector<bool> held(sheets.size(), false);
    for (EntData* e : Children(holder, LINK_TRIM_SURF)) {
        auto* piece = dynamic_cast<ASurfClass*>(e);
        if (piece == nullptr || !Live(piece))
            continue;
        const int32_t index = piece->fields.IntParam2;
        if (index >= 0 && static_cast<size_t>(index) < sheets.size()) {
            held[static_cast<size_t>(index)] = true;
            // The piece's face and edge ids carry over, so that what refers to them
            // finds them again after the split.
            GEI_ReplaceBody(piece, KernelObject::OfBody(sheets[static_cast<size_t>(index)]), false);
            // A piece that had failed (its body lost with a damaged file) is whole
            // again, and is drawn as such.
            piece->fields.FailureState = 0;
            piece->ClearFacets();
            piece->ClearWireframe();
            piece->FreeExtents();
            piece->Flags().SetNeedsRegen(0);
            if (piece->Flags().hiddenState != 0) {
                piece->Undo(UNDO_FLAG, UNDO_FLAG_SHOW);
                piece->Flags().hiddenState = 0;
            }
        } else if (piece->Flags().hiddenState == 0) {
            // Its face has gone: the piece is put away, not deleted, so that the
            // sheet coming back (an undone move) shows it again.
            piece->DrawAs(0);
            piece->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
            piece->Flags().hiddenState = 1;
            piece->Flags().SetSelected(0);
        }
    }
    // Sheets no piece holds become new pieces, linked after the others.
    std::vector<tvk::BodyPtr> extra;
    std::vector<size_t> at;
    for (size_t i = 0; i < sheets.size(); ++i)
        if (!held[i]) {
            extra.push_back(sheets[i]);
            at.push_back(i);
        }
    std::vector<ASurfClass*> made;
    if (!extra.empty() && ModelList != nullptr && SURF_SurfacesFromBodies(surface, extra, &made) != 0) {
        for (size_t k = 0; k < made.size(); ++k) {
            ASurfClass* piece = made[k];
            piece->fields.IntParam2 = static_cast<int32_t>(at[k]);
            if (!ModelList->Append(piece)) {
                delete piece;
                continue;
            }
            piece->Undo(UNDO_REMOVE, 0);
            link_Add(&holder, piece, LINK_TRIM_SURF, 0, kLinkNormal);
        }
    }
    return 1;
}

int16_t SURF_BuildImprint(ASurfClass& surface) {
    const std::vector<EntData*> inputs = Parents(surface, LINK_BODY_IMPRINT);
    if (inputs.size() < 2 || !Live(inputs[0]))
        return 0;
    kelList curves;
    for (size_t i = 1; i < inputs.size(); ++i)
        curves.Add(inputs[i]);
    Pt3D p0, p1;
    if (surface.NumDefPts() >= 2) {
        surface.GetPts(&p0, 0);
        surface.GetPts(&p1, 1);
    }
    const int method = static_cast<int>(std::lround(surface.fields.Param[0]));
    return GEI_ImprintEntities(inputs[0], &surface, p1 - p0, method, surface.fields.IntParam2, &curves);
}

// The feature chains of the feature command tests (see feature_chain_model.h).
#include "tests/dialogs/modeling/featurecmds/feature_chain_model.h"

#include "modeling/acis/session/operations.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/tools/blends/blend_feature.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/fingerprint.h"

namespace torvex::test {

namespace {

tvk::Id FaceWithNormal(const tvk::Body& body, const Pt3D& n) {
    for (int f = 0; f < body.faceCount(); ++f) {
        Pt3D normal;
        if (GEI_PlanarFaceNormal(body, f, &normal) &&
            std::abs(normal.x - n.x) + std::abs(normal.y - n.y) + std::abs(normal.z - n.z) < 1e-9)
            return body.faceId(f);
    }
    return tvk::kNoId;
}

}  // namespace

bool chain_Make(bool blend, bool shell, bool blendOnRim, FeatureChain* out) {
    *out = FeatureChain();
    out->block = chain_Put(new BlockClass(Pt3D(0, 0, -2), 10, 10, 2), "Block");
    if (out->block->Update() != 1)
        return false;
    out->hole = new HoleClass(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
    out->hole->SetDiameter(1.0, false);
    link_Add(out->block, out->hole, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
    for (const Pt3D& p : {Pt3D(-3, -3, 0), Pt3D(0, 2, 0), Pt3D(3, -1, 0)}) {
        auto* placement = new PointClass(p);
        link_Add(placement, out->hole, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
        ModelList->Append(placement);
        out->points.push_back(placement);
    }
    if (out->hole->Update() != 1)
        return false;
    chain_Put(out->hole, "Hole");
    out->block->Flags().hiddenState = 1;
    SolidClass* last = out->hole;
    if (blend) {
        out->blend = new BlendSolidClass();
        out->blend->SetSubType(235);
        const tvk::Body& body = *out->hole->Body();
        const tvk::Body& plate = *out->block->Body();
        auto plateHas = [&](tvk::Id id) {
            for (int e = 0; e < plate.edgeCount(); ++e)
                if (plate.edgeId(e) == id)
                    return true;
            return false;
        };
        // One top edge along x of the plate, or the top rim of a hole.
        for (int e = 0; e < body.edgeCount(); ++e) {
            tvk::EdgeEnds ends;
            if (!tvk::edgeEnds(body, e, ends) || ends.start.z < -1e-9 || ends.end.z < -1e-9)
                continue;
            if (blendOnRim ? plateHas(body.edgeId(e))
                           : std::fabs(ends.start.y - ends.end.y) > 1e-9 || !plateHas(body.edgeId(e)))
                continue;
            int32_t f1 = -1, f2 = -1;
            soltool_EdgeFaces(out->hole, body.edgeId(e), &f1, &f2);
            out->blend->SetEdgeBlend(body.edgeId(e), f1, f2, blendOnRim ? 0.2 : 0.5, 1);
            break;
        }
        out->blend->data.D1 = blendOnRim ? 0.2 : 0.5;
        link_Add(out->hole, out->blend, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
        if (out->blend->Update() != 1)
            return false;
        chain_Put(out->blend, "Blend");
        out->hole->Flags().hiddenState = 1;
        last = out->blend;
    }
    if (shell) {
        out->shell = new ShellSolidClass();
        out->shell->SetSubType(solidsub::shell);
        const tvk::Id bottom = FaceWithNormal(*last->Body(), Pt3D(0, 0, -1));
        if (bottom == tvk::kNoId)
            return false;
        out->shell->SetFaceThickness(bottom, 0, 0);
        out->shell->data.D1 = 0.2;
        link_Add(last, out->shell, LINK_SOLID_SHELL, 0, LINK_STATE_HISTORY);
        if (out->shell->Update() != 1)
            return false;
        chain_Put(out->shell, "Shell");
        last->Flags().hiddenState = 1;
    }
    return true;
}

std::vector<std::string> ChainNames(EntData* solid) {
    std::vector<std::string> names;
    EntData* top = Solid_FindTopSolid(solid);
    for (EntData* s = top; s != nullptr && names.size() < 1000;) {
        names.emplace_back(s->HasName() ? s->Name() : "?");
        EntData* next = nullptr;
        if (!link_FindHistoryChild(s, 1, &next, true))
            break;
        s = next;
    }
    return names;
}

double ResultVolume(EntData* solid) {
    auto* owner = dynamic_cast<SolidClass*>(Solid_FindFeatureOwner(solid, false, false));
    double v = -1;
    if (owner != nullptr && owner->Body())
        tvk::volume(*owner->Body(), v);
    return v;
}

}  // namespace torvex::test

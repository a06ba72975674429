// What the Surface palette's tools share: edge picks turned into hidden edge
// curves, the section collector with its checks, the commit and discard
// steps, the end of a pass and the last-made surfaces (see surftools.h).
#include <algorithm>
#include <cmath>
#include <string>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/editbar/editbar.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/tools/sweeps/sweep_tools.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// Ends closer than this close a curve; planes this near are one plane.
constexpr double kClosedGap = 0.00001;
constexpr double kParallelDot = 0.99999;
constexpr int16_t kCurveCategory = 1;
constexpr int16_t kSurfaceCategory = 15;

std::vector<ASurfClass*> g_lastMade;

CurveClass* CurveOf(EntData* entity) {
    return entity != nullptr && entity->Category() == kCurveCategory ? dynamic_cast<CurveClass*>(entity)
                                                                     : nullptr;
}

bool Ends(CurveClass& curve, Pt3D* start, Pt3D* end) {
    return curve.Evaluate(1, 0.0, start, nullptr) != 0 && curve.Evaluate(1, 1.0, end, nullptr) != 0;
}

void Refuse(const std::string& text) {
    app_MessageBox(1, text, app_Text(SURFTOOL_TEXT_TITLE));
}

// Two neighbouring sections in one plane of which one is closed cannot be skinned.
bool CoplanarNeighbours(const std::vector<EntData*>& list) {
    bool havePrev = false, prevClosed = false;
    Pt3D prevNormal, prevPoint;
    for (EntData* entity : list) {
        CurveClass* curve = CurveOf(entity);
        if (curve == nullptr)
            continue;
        Pt3D normal, point, s, e;
        const bool planar = curve_GetPlane(entity, &normal, &point) != 0;
        if (!Ends(*curve, &s, &e))
            continue;
        const bool closed = Pt3D_Distance(s, e) < kClosedGap;
        if (havePrev && planar && (prevClosed || closed) && std::fabs(prevNormal * normal) > kParallelDot &&
            std::fabs((e - prevPoint) * prevNormal) < kClosedGap)
            return true;
        havePrev = planar;
        prevClosed = closed;
        prevNormal = normal;
        prevPoint = point;
    }
    return false;
}

}  // namespace

EntData* surftool_InputOf(const PickResult& pick, std::vector<EntData*>* made) {
    EntData* entity = pick.entity;
    if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE)
        return nullptr;
    if (entity->Category() != kSurfaceCategory)
        return entity;
    ACurveClass* curve = ACurve_FromEdge(entity, pick.FirstId());
    if (curve != nullptr && made != nullptr)
        made->push_back(curve);
    return curve;
}

void surftool_DiscardEdgeCurves(std::vector<EntData*>* made) {
    if (made == nullptr)
        return;
    // Edge curves, and an origin marker, that never joined the model.
    for (EntData* e : *made) {
        link_RemoveAll(e, 0, 0);
        delete e;
    }
    made->clear();
}

int16_t surftool_CollectSections(std::vector<EntData*>* list, int16_t mode, std::vector<EntData*>* made) {
    if (gSelect == nullptr || list == nullptr)
        return 0;
    const auto& picks = gSelect->SelList();
    const bool light = mode == SURFTOOL_LIGHT_CHECK;
    if (!light && picks.size() < 2)
        return 0;
    if (static_cast<int32_t>(picks.size()) > SURFTOOL_MAX_SECTIONS) {
        Refuse(app_Text(SURFTOOL_TEXT_TOO_MANY));
        return 0;
    }
    for (const PickResult& pick : picks)
        if (EntData* input = surftool_InputOf(pick, made))
            list->push_back(input);
    if (!light && CoplanarNeighbours(*list)) {
        Refuse(app_Text(SURFTOOL_TEXT_COPLANAR));
        return 0;
    }
    for (EntData* entity : *list) {
        if (entity->Category() != kCurveCategory)
            continue;
        std::string message;
        const int16_t problem = GEI_CheckEdge(entity, &message);
        if (problem == 2 || problem == 3) {
            Refuse(message);
            return 0;
        }
    }
    return 1;
}

void surftool_Discard(ASurfClass* surface, std::vector<EntData*>* made) {
    if (surface != nullptr) {
        link_RemoveAll(surface, 0, 0);
        selection_Port().ForgetEntity(*surface);
        delete surface;
    }
    surftool_DiscardEdgeCurves(made);
}

bool surftool_Commit(ASurfClass* surface, SurfInputs* made, uint32_t undoName) {
    if (surface == nullptr) {
        surftool_DiscardEdgeCurves(made);
        return false;
    }
    const uint32_t reports = GEI_ReportCount();
    if (surface->Update() == 0 || !surface->body || surface->fields.FailureState == ASURF_FAILED) {
        surftool_Discard(surface, made);
        // A failure the kernel did not explain is still told: the user sees why
        // nothing came of the pick. A caller that switched the reports off
        // says why itself.
        if (GEI_ReportCount() == reports && GEI_GetErrorReporting() != 0)
            Refuse(app_Text(SURFTOOL_TEXT_NOT_BUILT));
        return false;
    }
    DrawCommand command(undoName);
    if (!command.Append(surface)) {
        command.Abort();
        surftool_Discard(surface, made);
        return false;
    }
    // The edge curves join the model with the surface: one Undo takes all away.
    if (made != nullptr) {
        for (EntData* curve : *made)
            if (!command.Append(curve)) {
                link_RemoveAll(curve, 0, 0);
                delete curve;
            }
        made->clear();
    }
    command.Keep();
    surface->DrawAs(1);
    return true;
}

void surftool_EndPass(ASurfClass* made) {
    selection_Port().DeselectAll(true);
    if (made != nullptr)
        EditBar_SetEntity(made);
}

std::vector<ASurfClass*>& surftool_LastMade() {
    return g_lastMade;
}

bool surftool_ChangeLastMade(uint32_t undoName, SurfChange change, double value) {
    std::vector<ASurfClass*> live;
    for (ASurfClass* s : g_lastMade)
        if (s != nullptr && s->Flags().DeleteState() == ENT_LIVE)
            live.push_back(s);
    if (live.empty() || change == nullptr)
        return false;
    DrawCommand command(undoName);
    for (ASurfClass* s : live) {
        s->DrawAs(4);
        s->Undo(UNDO_MISC_DATA, 0);
        change(*s, value);
        if (s->Update() == 0) {
            // Only this command goes: every surface gets its old value and body back.
            command.Abort();
            for (ASurfClass* t : live) {
                t->Update();
                t->DrawAs(1);
            }
            return false;
        }
        s->DrawAs(1);
    }
    return command.Keep();
}

// The Project tool of the "SurfUtls:" palette: curves put onto a solid or a
// kernel surface along the direction of two points.
//
// Without Imprint each curve gets a hidden projection holder (surf_holders.h)
// linked from the curve and the target, whose children are the projected
// curves, so that they follow later changes. With Imprint one feature takes
// the target's place: a solid imprint (kind 46) or an imprinted surface (kind
// 60), the target hidden and kept as its first parent.
//
// A projection that lands nowhere, and an imprint that fails, leave nothing
// behind: the command opened for it is taken back, the feature made for it is
// unlinked and destroyed, and the model and the undo history are as before.
#include <new>
#include <string>
#include <vector>

#include "modeling/acis/surfaces/imprint.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_holders.h"
#include "modeling/input/input_track.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/solids/feature_step.h"
#include "modeling/tools/surfaces/surftool_internal.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/windows/winevents.h"

namespace {

constexpr uint8_t kLinkNormal = 1;
constexpr uint8_t kSolidImprint = 46;
constexpr uint8_t kMethodList = 64;
constexpr uint32_t kMethodText = 1044;

PickRequest CurvePick() {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, 1, SELFILTER_ONLY);
    request.minimumCount = 1;
    request.shiftHint = 1;
    request.startFromSelection = 0;
    return request;
}

PickRequest TargetPick(int method) {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    if (method == GEI_IMPRINT_TO_FACE) {
        request.subElements = PICK_SUB_FACES;
        request.maximumCount = 1;
    }
    request.minimumCount = 1;
    request.shiftHint = 0;
    request.startFromSelection = 0;
    return request;
}

void ShowBar() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    const std::string method = IString_Text(kMethodText);
    const std::string imprint = IString_Text(SURFTOOL_TEXT_PROJECT_IMPRINT);
    bar->SetField(ENTRYBAR_CHOICE, 0, 1, LastProjectImprintSelect, kMethodList, "", method.c_str());
    bar->SetField(ENTRYBAR_CHECK, 1, 1, gImprintOpt != 0 ? 1.0 : 0.0, 0, imprint.c_str(), imprint.c_str());
    bar->ClearFocus();
    bar->Draw();
}

void ReadBar() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Draw();
    double imprint = 0.0, method = LastProjectImprintSelect;
    bar->GetField(1, &imprint, nullptr);
    bar->GetField(0, &method, nullptr);
    gImprintOpt = imprint != 0.0 ? 1 : 0;
    if (method >= 1.0 && method <= 3.0)
        LastProjectImprintSelect = static_cast<uint8_t>(method);
}

bool Live(const EntData* e) {
    return e != nullptr && e->Flags().DeleteState() == ENT_LIVE;
}

void Pass() {
    ReadBar();
    PickRequest curves = CurvePick();
    if (!surftool_detail::Pick(curves, SURFTOOL_TEXT_PROJECT_CURVES))
        return;
    std::vector<EntData*> list;
    for (const PickResult& pick : gSelect->SelList())
        if (Live(pick.entity) && pick.entity->Category() == 1)
            list.push_back(pick.entity);
    const int method = LastProjectImprintSelect;
    // The curves stay out of the target pick.
    std::vector<uint8_t> locks;
    for (EntData* c : list) {
        locks.push_back(c->Flags().pickLock);
        c->Flags().pickLock = 1;
    }
    PickRequest target = TargetPick(method);
    const bool picked = surftool_detail::Pick(target, SURFTOOL_TEXT_PROJECT_TARGET);
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->Flags().pickLock = locks[i];
    if (!picked || list.empty())
        return;
    const PickResult& hit = gSelect->SelList().front();
    EntData* onto = hit.entity;
    const int32_t face = hit.kind == PICK_KIND_FACE ? hit.FirstId() : 0;
    drawtool_Status(1, SURFTOOL_TEXT_PROJECT_POINTS);
    std::vector<Pt3D> points;
    int32_t count = 2;
    int16_t button = 0;
    input_PickPoints(&count, points, 1, &button, 0, nullptr);
    drawtool_Status(1, 0);
    if (gLeaveTool != 0 || gQuit != 0 || count < 2 || points.size() < 2)
        return;
    const Pt3D ends[2] = {points[0], points[1]};
    const bool made = gImprintOpt != 0
                          ? surftool_ImprintCurves(onto, method, list, face, ends[0], ends[1])
                          : surftool_ProjectCurves(onto, method, list, face, ends[0], ends[1]) > 0;
    if (!made)
        win_Beep();
}

}  // namespace

ASurfClass* surftool_NewProjectHolder() {
    auto* holder = new (std::nothrow) ASurfClass();
    if (holder == nullptr)
        return nullptr;
    holder->SetSubType(SURF_HOLDER_PROJECTION);
    holder->Flags().hiddenState = 1;
    return holder;
}

int32_t surftool_ProjectCurves(EntData* target, int method, const std::vector<EntData*>& curves,
                               int32_t faceId, const Pt3D& first, const Pt3D& second) {
    if (!Live(target) || curves.empty())
        return 0;
    // The holders' updates mark their fresh results as changed; when nothing was
    // out of date before, nothing is afterwards either.
    const bool markedBefore = entlist_CountNeedsRegen(nullptr);
    DrawCommand command(SURFTOOL_TEXT_PROJECT_UNDO);
    int32_t results = 0;
    std::vector<ASurfClass*> holders;
    for (EntData* curve : curves) {
        if (!Live(curve) || curve->Category() != 1)
            continue;
        ASurfClass* holder = surftool_NewProjectHolder();
        if (holder == nullptr)
            break;
        if (!command.Append(holder)) {
            delete holder;
            break;
        }
        const Pt3D ends[2] = {first, second};
        holder->AssignPts(ends, 2);
        holder->fields.IntParam2 = faceId;
        holder->fields.Param[0] = method;
        link_Add(curve, holder, LINK_ISECT_CRVSURFPROJ, 0, kLinkNormal);
        link_Add(target, holder, LINK_ISECT_CRVSURFPROJ, 0, kLinkNormal);
        // The holder's rebuild makes the curves and records them in this command.
        holder->Update();
        holders.push_back(holder);
    }
    for (ASurfClass* holder : holders) {
        EntData* e = nullptr;
        for (int n = 1; link_FindChild(holder->LinkHead(), LINK_ISECT_CRVSURFPROJ, n, &e) && e != nullptr;
             ++n) {
            e->DrawAs(1);
            ++results;
        }
    }
    // Nothing landed: the holders go with the command, nothing is recorded.
    if (results == 0) {
        command.Abort();
        return 0;
    }
    command.Keep();
    if (!markedBefore)
        link_ClearAllMarks();
    return results;
}

bool surftool_ImprintCurves(EntData* target, int method, const std::vector<EntData*>& curves, int32_t faceId,
                            const Pt3D& first, const Pt3D& second) {
    if (!Live(target) || curves.empty())
        return false;
    const Pt3D ends[2] = {first, second};
    if (target->Type() == ENT_SOLID) {
        auto* feature = new (std::nothrow) SolidClass();
        if (feature == nullptr)
            return false;
        feature->SetSubType(kSolidImprint);
        feature->data.D1 = method;
        feature->data.I1 = faceId;
        feature->AssignPts(ends, 2);
        SolFeatureRequest request;
        request.feature = feature;
        request.parent = target;
        request.parentLinkType = LINK_BODY_IMPRINT;
        for (EntData* c : curves)
            request.inputs.push_back({c, LINK_BODY_IMPRINT, SOLTOOL_LINK_INPUT});
        request.undoText = SURFTOOL_TEXT_PROJECT_UNDO;
        request.updateFirst = true;
        return soltool_MakeFeature(request) != nullptr;
    }
    auto* source = dynamic_cast<ASurfClass*>(target);
    if (source == nullptr)
        return true;  // nothing to imprint into
    auto* feature = new (std::nothrow) ASurfClass();
    if (feature == nullptr)
        return false;
    feature->SetSubType(SURF_IMPRINTED);
    feature->Flags().shown = 1;
    feature->fields.Param[0] = method;
    feature->fields.IntParam2 = faceId;
    feature->AssignPts(ends, 2);
    EntData::CopyAttributes(source, feature);
    link_Add(target, feature, LINK_BODY_IMPRINT, 0, kLinkNormal);
    for (EntData* c : curves)
        link_Add(c, feature, LINK_BODY_IMPRINT, 0, kLinkNormal);
    // The discard step: a feature that does not build is taken apart again and
    // never reaches the model list.
    if (feature->Update() == 0 || !feature->body || feature->fields.FailureState == ASURF_FAILED) {
        link_RemoveAll(feature, 0, 0);
        selection_Port().ForgetEntity(*feature);
        delete feature;
        target->DrawAs(1);
        return false;
    }
    DrawCommand command(SURFTOOL_TEXT_PROJECT_UNDO);
    target->DrawAs(0);
    target->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
    target->Flags().hiddenState = 1;
    if (!command.Append(feature)) {
        command.Abort();
        link_RemoveAll(feature, 0, 0);
        delete feature;
        target->DrawAs(1);
        return false;
    }
    feature->DrawAs(1);
    return command.Keep();
}

void surftool_Project() {
    ShowBar();
    do {
        Pass();
        selection_Port().DeselectAll(true);
        input_CheckCancel();
    } while (gLeaveTool == 0);
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
}

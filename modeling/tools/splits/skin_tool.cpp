// The Skinned Solid tool (see skin_tool.h).
#include "modeling/tools/splits/skin_tool.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/curve_chains.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/editbar/editbar.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/splits/split_steps.h"
#include "modeling/undo/undolist.h"

namespace {

// Runs a loop that turns picked sections, and guides with the second method, into a skinned solid.
// Each pass of soltool_SkinStep collects the picks, has soltool_PrepareSections chain open curves
// into groups, and gives the result to MakeSkin, which builds the body first and opens an undo
// command only when that worked. The options in g_options are shared: the Control hooks change
// them through the dialog while a pick waits, and MakeSkin reads them when it builds. New groups
// belong to the pass until the model takes them, so each failure path has to dispose of them.
class CancelSkinDialog : public SkinOptionsDialog {
  public:
    bool Run(int16_t, SkinOptions*) override { return false; }
};
CancelSkinDialog g_cancelDialog;
SkinOptionsDialog* g_dialog = nullptr;
SkinOptions g_options;
// Set while the dialog is open, so that a Control release inside it does not open it again.
bool g_dialogOpen = false;

PickRequest SectionRequest() {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    // The guide pick starts from this request too and lowers the minimum to 1.
    request.minimumCount = SKIN_MIN_SECTIONS;
    request.addSketches = 1;
    SelectFilter::Set(request, ENT_POLY, SELFILTER_ONLY);
    SelectFilter::Set(request, 1, SELFILTER_SET);  // every curve type
    SelectFilter::Set(request, ENT_GROUP, SELFILTER_SET);
    return request;
}

void SetHook(AppState::KeyHook hook) {
    if (globals != nullptr)
        globals->SetControlKeyHook(hook);
}

AppState::KeyHook HookOf(uint8_t method) {
    return method == SKIN_METHOD_GUIDES ? soltool_GuidedSkinOptionsHook : soltool_SkinOptionsHook;
}

// The draft angles go to the dialog as they are, so that OK keeps them.
int16_t RunDialog(int16_t guideMode, AppState::KeyHook self) {
    // The hook is down while the dialog runs and is put back below on every path, including when
    // the dialog was not opened.
    SetHook(nullptr);
    if (drawtool_ControlStamp() == -1 && !g_dialogOpen) {
        // The dialog edits a copy, so cancelling leaves g_options as it was.
        SkinOptions shown = g_options;
        g_dialogOpen = true;
        const bool confirmed = soltool_SkinOptionsDialog().Run(guideMode, &shown);
        g_dialogOpen = false;
        if (confirmed) {
            // Guide mode has no closed choice, so the value set under the first method is carried
            // over rather than taken from the dialog.
            if (guideMode != 0)
                shown.closed = g_options.closed;
            g_options = shown;
        }
    }
    SetHook(self);
    return 1;
}

bool IsCurve(const EntData* entity) {
    return entity != nullptr && entity->Category() == 1;
}

// A skin that cannot be kept: its links go and it is destroyed, with the
// groups made for it, which never reached the model.
void DiscardSkin(SolidClass* solid, std::vector<EntData*>* groups) {
    // A null solid is accepted, for a pass that made groups but never got as far as a solid. The
    // solid goes before the groups because its section links may point to them.
    if (solid != nullptr) {
        link_RemoveAll(solid, 0, 0);
        selection_Port().ForgetEntity(*solid);
        delete solid;
    }
    for (EntData* group : *groups) {
        link_RemoveAll(group, 0, 0);
        delete group;
    }
    groups->clear();
}

// Builds the skin and, once it has a body, adds the groups and the solid as one command.
SolidClass* MakeSkin(uint8_t method, const std::vector<EntData*>& prepared, std::vector<EntData*>* groups,
                     const std::vector<EntData*>& guides) {
    auto* solid = new SolidClass();
    solid->SetSubType(SKIN_SUBTYPE);
    // The count is that of the prepared sections, not of the picks: four open curves chained into
    // two groups count as 2.
    soltool_WriteSkinOptions(solid, g_options, method, prepared.size());
    // The links are added in section order, and they must all exist before Update, which builds
    // the body from them.
    for (EntData* section : prepared)
        link_Add(section, solid, LINK_SOLID_SECTION, 0, LINK_STATE_NORMAL);
    for (EntData* guide : guides) {
        link_Add(guide, solid, LINK_SOLID_GUIDECURVE, 0, LINK_STATE_NORMAL);
        solid->data.S1 = 1;
    }
    // The links are taken away before the solid is destroyed, so that no
    // section keeps a link to a solid that is gone.
    if (solid->Update() == 0 || !solid->Body() || solid->Body()->faceCount() == 0) {
        DiscardSkin(solid, groups);
        return nullptr;
    }
    // The command is opened only after the body exists, so a failed build leaves nothing to undo.
    DrawCommand command(SKIN_TEXT_UNDO);
    for (size_t i = 0; i < groups->size(); ++i) {
        EntData* group = (*groups)[i];
        if (ModelList == nullptr || !ModelList->Append(group)) {
            command.Abort();
            // Groups before index i were already appended and go back with the aborted command.
            // They leave the list so that DiscardSkin deletes only group i and those after it. If
            // the third of four fails, i is 2 and the last two are deleted here.
            groups->erase(groups->begin(), groups->begin() + static_cast<std::ptrdiff_t>(i));
            DiscardSkin(solid, groups);
            return nullptr;
        }
        // Recorded through the entity model, whatever the group class records itself.
        link_RecordUndo(group, UNDO_REMOVE, 0);
        // The sections become members, drawn and picked through the group;
        // their headers are recorded first, so that an undo gives them back.
        if (GroupClass* g = group_Of(group)) {
            for (EntData* member : g->Members()) {
                member->Undo(UNDO_FLAGS, 0);
                g->MarkMember(member);
            }
            g->Update();
        }
    }
    if (!command.Append(solid)) {
        command.Abort();
        groups->clear();  // taken back with the command
        link_RemoveAll(solid, 0, 0);
        delete solid;
        return nullptr;
    }
    // The model holds the groups now; emptying the list keeps the caller from treating them as its
    // own.
    groups->clear();
    command.Keep();
    solid->DrawAs(1);
    return solid;
}

}  // namespace

SkinOptionsDialog& soltool_SkinOptionsDialog() {
    return g_dialog != nullptr ? *g_dialog : g_cancelDialog;
}

void soltool_SetSkinOptionsDialog(SkinOptionsDialog* dialog) {
    g_dialog = dialog;
}

bool soltool_SkinOptionsDialogInstalled() {
    return g_dialog != nullptr;
}

SkinOptions& soltool_SkinOptions() {
    return g_options;
}

void soltool_ResetSkinOptions() {
    g_options = SkinOptions();
}

void soltool_WriteSkinOptions(EntData* feature, const SkinOptions& options, uint8_t method,
                              size_t sectionCount) {
    // A feature that is not a solid is left untouched.
    SolidClass* solid = solid_Of(feature);
    if (solid == nullptr)
        return;
    solid->data.D1 = options.arcLength;
    solid->RefFace1() = options.arcLength;
    solid->data.D2 = options.noTwist;
    solid->data.D3 = options.align;
    solid->data.D4 = options.simplify;
    // A closed skin needs the first method, the closed option and three sections. With closed set
    // to 1, three sections store 2 while two sections store 0.
    solid->data.S2 =
        method == SKIN_METHOD_SECTIONS && options.closed != 0 && sectionCount >= 3 ? SKIN_OPTION_CLOSED : 0;
    if (options.takeOffAngles != 0) {
        // The angles are stored with 360 added: 0 degrees becomes 360.0 and 15 becomes 375.0.
        // Without take-off angles both fields keep what they had.
        solid->data.D5 = options.startAngle + 360.0;
        solid->data.D6 = options.endAngle + 360.0;
    }
    solid->data.D7 = options.optionsSwitch;
}

bool soltool_IsClosedCurve(CurveClass& curve) {
    Pt3D start, end;
    // A curve that cannot be evaluated at either end counts as open. The comparison is strict, so
    // ends exactly the tolerance apart are open as well.
    if (curve.Evaluate(1, 0.0, &start, nullptr) == 0 || curve.Evaluate(1, 1.0, &end, nullptr) == 0)
        return false;
    return Pt3D_Distance(start, end) < SKIN_CLOSED_TOLERANCE;
}

int16_t soltool_IsUsableSection(EntData* entity) {
    // Anything that is not a curve passes, including null; only curves are tested for closed ends.
    if (!IsCurve(entity))
        return 1;
    auto* curve = dynamic_cast<CurveClass*>(entity);
    return curve == nullptr || soltool_IsClosedCurve(*curve) ? 1 : 0;
}

int16_t soltool_CollectSections(std::vector<EntData*>* sections) {
    const std::vector<EntData*> picked = splittool::Picked();
    // Both limits are checked before anything is appended, so the caller's list is unchanged when
    // the answer is 0. Exactly 2 and exactly 50 picks are accepted.
    if (static_cast<int32_t>(picked.size()) < SKIN_MIN_SECTIONS)
        return 0;
    if (static_cast<int32_t>(picked.size()) > SKIN_MAX_SECTIONS) {
        app_MessageBox(1, app_Text(SKIN_TEXT_TOO_MANY), app_Text(SKIN_TEXT_TITLE));
        return 0;
    }
    sections->insert(sections->end(), picked.begin(), picked.end());
    return 1;
}

int16_t soltool_PickGuideCurves(uint8_t method, std::vector<EntData*>* guides) {
    if (method != SKIN_METHOD_GUIDES)
        return 1;
    // The sections have to be copied before the selection is cleared, since the guide pick uses
    // the same selection.
    const std::vector<EntData*> sections = splittool::Picked();
    splittool::ClearSelection();
    PickRequest request = SectionRequest();
    request.minimumCount = 1;
    if (!splittool::Pick(request, SKIN_TEXT_PICK_GUIDES))
        return 0;
    bool any = false;
    for (EntData* guide : splittool::Picked()) {
        // A section is no guide of its own skin.
        if (std::find(sections.begin(), sections.end(), guide) != sections.end())
            continue;
        guides->push_back(guide);
        any = true;
    }
    // When every pick was one of the sections, no guide remains and the pass ends without a skin.
    return any ? 1 : 0;
}

void soltool_PrepareSections(const std::vector<EntData*>& sections, std::vector<EntData*>* prepared,
                             std::vector<EntData*>* groups) {
    // Marks curves that already went into a group, so that each is used once. Take closed A, open
    // B, closed C and open D, where D chains on from B: B takes D into its group, C follows as it
    // is, and D is skipped. The result is A, the group, C, so a group stands at the place of its
    // first curve.
    std::vector<bool> taken(sections.size(), false);
    for (size_t i = 0; i < sections.size(); ++i) {
        if (taken[i])
            continue;
        EntData* section = sections[i];
        if (soltool_IsUsableSection(section) != 0) {
            prepared->push_back(section);
            continue;
        }
        // The open curves from here on that chain on from this one.
        kelList candidates, chain;
        // Remembers the positions of the candidates, so that the chained ones can be marked as
        // taken afterwards.
        std::vector<size_t> at;
        for (size_t j = i; j < sections.size(); ++j) {
            if (!taken[j] && IsCurve(sections[j]) && soltool_IsUsableSection(sections[j]) == 0) {
                candidates.Add(sections[j]);
                at.push_back(j);
            }
        }
        kelList ordered;
        if (candidates.GetCount() > 0)
            curve_SortChain(&candidates, &ordered, CURVE_CHAIN_TOLERANCE, 1);
        // The chain is the run that holds this curve.
        bool holdsFirst = false;
        for (int32_t k = 0; k < ordered.GetCount(); ++k)
            holdsFirst = holdsFirst || ordered.GetAt(k) == section;
        // When the sorted run does not include this curve, it gets a group of its own, and the
        // other candidates stay free for a later turn.
        if (!holdsFirst) {
            ordered.RemoveAll();
            ordered.Add(section);
        }
        kelList none;
        EntData* group = group_CreateFromList(&none);
        if (group == nullptr) {
            LOGGER_Error("group_CreateFromList", __FILE__, __LINE__);
            // Without a group the curve is left out of the result, and the loop goes on with the
            // next section.
            taken[i] = true;
            continue;
        }
        for (int32_t k = 0; k < ordered.GetCount(); ++k) {
            auto* curve = static_cast<EntData*>(ordered.GetAt(k));
            link_Add(curve, group, LINK_GROUP, 0, LINK_STATE_NORMAL);
            for (size_t j : at)
                if (sections[j] == curve)
                    taken[j] = true;
        }
        groups->push_back(group);
        prepared->push_back(group);
    }
}

int16_t soltool_SkinOptionsHook(int16_t flag) {
    if (flag != 0)
        return 1;
    return RunDialog(0, soltool_SkinOptionsHook);
}

int16_t soltool_GuidedSkinOptionsHook(int16_t flag) {
    if (flag != 0)
        return 1;
    return RunDialog(1, soltool_GuidedSkinOptionsHook);
}

void soltool_SkinStep(uint8_t method) {
    while (gLeaveTool == 0) {
        PickRequest request = SectionRequest();
        // Installed anew on each pass, and it stays in place during the guide pick too.
        SetHook(HookOf(method));
        drawtool_Status(1, SKIN_TEXT_PICK_SECTIONS);
        SolidClass* made = nullptr;
        std::vector<EntData*> sections, guides;
        // The steps run in this order and stop at the first that fails; the selection is then
        // cleared and the loop asks for sections again.
        if (splittool::Pick(request, 0) && soltool_CollectSections(&sections) != 0 &&
            soltool_PickGuideCurves(method, &guides) != 0) {
            std::vector<EntData*> prepared, groups;
            soltool_PrepareSections(sections, &prepared, &groups);
            // Chaining can leave too few sections: two open curves that join end to end become one
            // group, so there is 1 section and no skin, and the group is destroyed.
            if (prepared.size() >= static_cast<size_t>(SKIN_MIN_SECTIONS))
                made = MakeSkin(method, prepared, &groups, guides);
            else
                DiscardSkin(nullptr, &groups);
        }
        splittool::ClearSelection();
        if (made != nullptr)
            EditBar_SetEntity(made);
    }
    // Only this method's own hook is taken down; one that something else has installed meanwhile
    // stays.
    if (globals != nullptr && globals->GetControlKeyHook() == HookOf(method))
        SetHook(nullptr);
}

void soltool_RunSkinnedSolid() {
    // The remembered value serves as both the method and the bar's clicked field, so anything
    // above 1 falls back to the sections method.
    if (gLastSkinSelect > SKIN_METHOD_GUIDES)
        gLastSkinSelect = SKIN_METHOD_SECTIONS;
    DataEntryBar* bar = gDataEntryBar;
    if (bar != nullptr) {
        bar->Reset();
        const std::string sectionsTip = IString_Text(SKIN_TEXT_SECTIONS_TIP);
        const std::string guidesTip = IString_Text(SKIN_TEXT_GUIDES_TIP);
        bar->SetField(ENTRYBAR_PICTURE, 0, 1, SKIN_PICTURE_SECTIONS, 0, "", sectionsTip.c_str());
        bar->SetField(ENTRYBAR_PICTURE, 1, 1, SKIN_PICTURE_GUIDES, 0, "", guidesTip.c_str());
        bar->clickedField = gLastSkinSelect;
        bar->ClearFocus();
        bar->Draw();
    }
    do {
        // Returns only once gLeaveTool is set, so another round, with the method the bar then
        // shows, needs the flag back at zero after input_CheckCancel.
        soltool_SkinStep(gLastSkinSelect);
        if (bar != nullptr) {
            // A field that is no method is refused, and the bar goes back to showing the method in
            // use.
            if (bar->clickedField > SKIN_METHOD_GUIDES) {
                bar->clickedField = gLastSkinSelect;
                bar->Draw();
            }
            gLastSkinSelect = bar->clickedField;
        }
        input_CheckCancel();
    } while (gLeaveTool == 0);
    if (bar != nullptr)
        bar->Close();
}

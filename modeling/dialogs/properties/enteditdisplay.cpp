// The Display page (see enteditdisplay.h).
#include "modeling/dialogs/properties/enteditdisplay.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unordered_set>

#include "modeling/acis/draw/wireframe.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/display/redraw/analysis_overlay.h"
#include "modeling/display/render_modes/envmap.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Shows and changes how the selected solids, surfaces, meshes and groups are displayed:
// transparency, isolines, silhouette and three analyses. Accept merges the objects' values, Manage
// puts them into the controls, HandleEvent marks what the user touched, and Apply writes the
// marked values to the objects that are still alive. Manage has to follow gathering, because it
// turns differing values into -1 and clears the marks that Apply relies on. A group is edited
// through its members at any depth, which take everything but the analyses. The Edit buttons go
// through a replaceable dialogs object, whose default only shows a status message.
constexpr int32_t kDisplayPageId = 24;
constexpr uint32_t kTitle = 3499;
constexpr uint32_t kTextTransparent = 4726;
constexpr uint32_t kTextIsolines = 7412, kTextIsolinesV = 7413, kTextSilhouette = 7414;
constexpr uint32_t kTextModes[3] = {7415, 7416, 7417};
constexpr uint32_t kTextAnalyses[DISPLAY_ANALYSES] = {7418, 7419, 7420};
constexpr uint32_t kTextNotYet = 7422;
constexpr uint32_t kBoxFlags = 0x10000001;
constexpr uint32_t kListFlags = 0x10000004;
constexpr uint32_t kSliderFlags = 0x10000000;
constexpr uint32_t kLabelRight = 0x4;
constexpr int16_t kPercentWidth = 16;
constexpr int16_t kStatusWarning = 4;
constexpr int kTextSize = 64;

// The rows of the analyses, in DisplayAnalysis order: the box, label,
// slider and button ids, and their tops.
struct AnalysisRow {
    int32_t box, label, slider, button;
    int16_t top;
};
// The index is the DisplayAnalysis value and also selects the entry in kTextAnalyses, kMenuItems
// and the arrays of AnalysisOf, so they must be reordered together. The place on the page comes
// from top alone: index 2 sits at 75, above index 0 at 125 and index 1 at 175.
constexpr AnalysisRow kAnalysisRows[DISPLAY_ANALYSES] = {
    {DISPLAYPAGE_CURVATURE_ON, DISPLAYPAGE_CURVATURE_PERCENT, DISPLAYPAGE_CURVATURE_SLIDER,
     DISPLAYPAGE_CURVATURE_EDIT, 125},
    {DISPLAYPAGE_DRAFT_ON, DISPLAYPAGE_CURVATURE_PERCENT + 1, DISPLAYPAGE_CURVATURE_SLIDER + 1,
     DISPLAYPAGE_DRAFT_EDIT, 175},
    {DISPLAYPAGE_ENVMAP_ON, DISPLAYPAGE_ENVMAP_PERCENT, DISPLAYPAGE_ENVMAP_SLIDER, DISPLAYPAGE_ENVMAP_EDIT,
     75},
};
// The analysis menu's item that switches each plot on.
constexpr int16_t kMenuItems[DISPLAY_ANALYSES] = {ANALYSIS_ITEM_CURVATURE, ANALYSIS_ITEM_DRAFT_ANGLE, 0};

// Tells which objects have isolines, a silhouette mode and analyses. A mesh has none of these here
// and answers false, as does null.
bool IsShaded(const EntData* e) {
    return e != nullptr && (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF);
}

// Returns direct members only; ForEachMember does the descent. They are copied into a vector, so a
// visitor that changes a member does so after the walk over the links has ended.
std::vector<EntData*> Members(EntData* group) {
    std::vector<EntData*> members;
    link_ForEachParent(
        group, LINK_GROUP,
        [](EntData* other, void* out) {
            static_cast<std::vector<EntData*>*>(out)->push_back(other);
            return 1;
        },
        &members);
    return members;
}

// Every member of the group at any depth that is not itself a group, once
// each (a group met again is not walked again).
void ForEachMember(EntData* group, const std::function<void(EntData*)>& visit) {
    // Starting with the group itself in the set keeps groups that contain each other from being
    // walked forever.
    std::unordered_set<EntData*> walked{group};
    std::vector<EntData*> pending{group};
    while (!pending.empty()) {
        EntData* g = pending.back();
        pending.pop_back();
        for (EntData* m : Members(g)) {
            if (m->Type() == ENT_GROUP) {
                // insert reports whether the group is new, so a group reached by two paths is
                // queued once.
                if (walked.insert(m).second)
                    pending.push_back(m);
            } else {
                visit(m);
            }
        }
    }
}

// Axis 0 is U and any other axis is V. An object that is neither solid nor surface answers 0, so
// callers test the type first where 0 would mislead.
int16_t IsolinesOf(EntData* e, int axis) {
    if (auto* s = dynamic_cast<SolidClass*>(e))
        return axis == 0 ? s->data.IsoU : s->data.IsoV;
    if (auto* a = dynamic_cast<ASurfClass*>(e))
        return axis == 0 ? a->fields.IsoU : a->fields.IsoV;
    return 0;
}

// Writes the field that IsolinesOf reads and does nothing for other types. It records no undo and
// rebuilds nothing; WriteShaded does both around it.
void SetIsolines(EntData* e, int axis, int16_t count) {
    if (auto* s = dynamic_cast<SolidClass*>(e))
        (axis == 0 ? s->data.IsoU : s->data.IsoV) = count;
    else if (auto* a = dynamic_cast<ASurfClass*>(e))
        (axis == 0 ? a->fields.IsoU : a->fields.IsoV) = count;
}

// Solids and surfaces keep this setting under different names: for a surface it is the value of
// GetState.
int16_t SilhouetteOf(EntData* e) {
    if (auto* s = dynamic_cast<SolidClass*>(e))
        return s->GetSilhouetteMode();
    if (auto* a = dynamic_cast<ASurfClass*>(e))
        return a->GetState();
    return 0;
}

void SetSilhouette(EntData* e, int16_t mode) {
    if (auto* s = dynamic_cast<SolidClass*>(e))
        s->SetSilhouetteMode(mode);
    else if (auto* a = dynamic_cast<ASurfClass*>(e))
        a->SetState(mode);
}

// The analysis displays of a solid or surface: what its drawing shows, and
// for a solid also the switches its record keeps.
struct AnalysisOf {
    bool on[DISPLAY_ANALYSES] = {};
    double percent[DISPLAY_ANALYSES] = {};
};

// The pointer leads into the entity itself and must not be kept longer than the entity. It is null
// for an object that is no kernel body holder.
FacetAnalysis* FacetAnalysisOf(EntData* e) {
    auto* holder = dynamic_cast<KernelBodyHolder*>(e);
    return holder != nullptr ? &holder->facetDisplay.analysis : nullptr;
}

// A solid is read from its own record, any other holder from its facet display. An object with
// neither comes back with the analyses off and at 0 percent.
AnalysisOf ReadAnalysis(EntData* e) {
    AnalysisOf a;
    if (auto* s = dynamic_cast<SolidClass*>(e)) {
        for (int i = 0; i < DISPLAY_ANALYSES; ++i) {
            a.on[i] = s->data.RenderMix.on[i];
            a.percent[i] = s->data.RenderMix.weight[i];
        }
    } else if (FacetAnalysis* f = FacetAnalysisOf(e)) {
        a.on[0] = f->showCurvature;
        a.on[1] = f->showDraft;
        a.on[2] = f->showZebra;
        a.percent[0] = f->curvaturePercent;
        a.percent[1] = f->draftPercent;
        a.percent[2] = f->zebraPercent;
    }
    return a;
}

// The second test is deliberately no else: a solid that is also a holder gets the values in its
// record and in its facet display, and the two stay equal.
void WriteAnalysis(EntData* e, const AnalysisOf& a) {
    if (auto* s = dynamic_cast<SolidClass*>(e)) {
        for (int i = 0; i < DISPLAY_ANALYSES; ++i) {
            s->data.RenderMix.on[i] = a.on[i];
            s->data.RenderMix.weight[i] = a.percent[i];
        }
    }
    if (FacetAnalysis* f = FacetAnalysisOf(e)) {
        f->showCurvature = a.on[0];
        f->showDraft = a.on[1];
        f->showZebra = a.on[2];
        f->curvaturePercent = a.percent[0];
        f->draftPercent = a.percent[1];
        f->zebraPercent = a.percent[2];
    }
}

// Differing values give the third state and -1, which is neither of the values a click produces.
// The touched mark is cleared, so showing a value does not count as changing it.
void ShowMergedBox(kelCheckBtnControl* box, kelDisplayEditPage::Merged* m) {
    if (m->varies != 0) {
        box->SetIndeterminate();
        m->value = -1;
    } else {
        box->SetCheck(m->value != 0 ? 1 : 0);
    }
    m->touched = 0;
}

// Rounds to whole percents, which matters beyond the display: Apply reads the percentage back from
// this label. A slider at 33.4 shows "33" and 33 is stored.
std::string PercentText(double value) {
    if (value < 0.0)
        return "Off";
    char text[kTextSize];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// Without render options the view is redrawn with pass mode 0.
void RedrawCurrentView() {
    render_Services().RedrawCurrentView(gRenderOptions != nullptr ? gRenderOptions->passMode : 0);
}

EntEditDisplayDialogs g_standIn;
// Not owned: whoever installs a dialogs object keeps it alive until another one or null is
// installed.
EntEditDisplayDialogs* g_dialogs = nullptr;

void SayNotThereYet() {
    status_Port().ui_ShowStatus(kStatusWarning, 0, IString_Text(kTextNotYet).c_str());
}

}  // namespace

// ---- the settings dialogs ----

bool EntEditDisplayDialogs::EditEnvMap(EnvMapSettings*) {
    // Answering false tells the caller to drop its copy of the settings.
    SayNotThereYet();
    return false;
}

void EntEditDisplayDialogs::EditCurvatureSettings(const std::vector<EntData*>&) {
    SayNotThereYet();
}

void EntEditDisplayDialogs::EditDraftAngleSettings(const std::vector<EntData*>&) {
    SayNotThereYet();
}

void EntEditDisplayDialogs::RefreshPlotRange(DisplayAnalysis, const std::vector<EntData*>&) {}

// Never null, so callers use the result without a test. They fetch it anew for each use, and a
// dialogs object installed later takes effect at once.
EntEditDisplayDialogs& entedit_DisplayDialogs() {
    return g_dialogs != nullptr ? *g_dialogs : g_standIn;
}

void entedit_SetDisplayDialogs(EntEditDisplayDialogs* dialogs) {
    g_dialogs = dialogs;
}

bool entedit_DisplayDialogsInstalled() {
    return g_dialogs != nullptr;
}

// A group counts as soon as one member at any depth is a mesh, solid or surface. An empty group,
// or one holding only other kinds, does not.
bool DisplayPage_IsDisplayable(EntData* entity) {
    if (entity == nullptr)
        return false;
    if (entity->Type() == ENT_MESH || IsShaded(entity))
        return true;
    if (entity->Type() != ENT_GROUP)
        return false;
    bool found = false;
    // The walk cannot be stopped early, so found is kept once it is true.
    ForEachMember(entity, [&found](EntData* m) { found = found || m->Type() == ENT_MESH || IsShaded(m); });
    return found;
}

// ---- the page ----

void kelDisplayEditPage::Merged::Add(int16_t v) {
    // The first value is kept and later ones can only raise varies. Counts 5, 5 and 8 leave value
    // 5 with varies 1, and a further 5 does not lower it again.
    if (have == 0) {
        value = v;
        have = 1;
    } else if (v != value) {
        varies = 1;
    }
}

kelDisplayEditPage::kelDisplayEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kDisplayPageId, IString_Text(kTitle).c_str(),
                        general != 0 ? ENTEDIT_GENERAL_PAGE : 0) {
    auto add = [this](kelControl* c) {
        AddControl(c, false);
        return c;
    };
    auto label = [&](int32_t id, const std::string& text, const kelRect& r) {
        add(new kelTextControl(dialog, id, kLabelRight, text.c_str(), r));
    };
    transparentBox_ = static_cast<kelCheckBtnControl*>(
        add(new kelCheckBtnControl(dialog, DISPLAYPAGE_TRANSPARENT, kBoxFlags,
                                   IString_Text(kTextTransparent).c_str(), kelRect(32, 4, 195, 17))));
    // The three labels take ids 900, 902 and 904 because Activate hides the isoline and silhouette
    // controls as one range of ids starting at 900.
    label(900, IString_Text(kTextIsolines), kelRect(1, 29, 62, 42));
    add(new kelEditControl(dialog, DISPLAYPAGE_ISO_U, 0, "", kelRect(68, 26, 121, 49)));
    label(902, IString_Text(kTextIsolinesV), kelRect(125, 29, 137, 42));
    add(new kelEditControl(dialog, DISPLAYPAGE_ISO_V, 0, "", kelRect(142, 26, 194, 49)));
    label(904, IString_Text(kTextSilhouette), kelRect(2, 54, 62, 67));
    silhouetteList_ = static_cast<kelDropDownControl*>(
        add(new kelDropDownControl(dialog, DISPLAYPAGE_SILHOUETTE, kListFlags, kelRect(67, 50, 195, 235))));
    // The mode is stored as the item's data, so Manage and Apply exchange mode numbers with the
    // list and do not depend on item positions.
    for (int16_t mode = 0; mode < 3; ++mode)
        silhouetteList_->AddItem(IString_Text(kTextModes[mode]).c_str(), mode);
    // Environment map first: it heads the analysis rows.
    for (int i : {2, 0, 1}) {
        const AnalysisRow& row = kAnalysisRows[i];
        std::string text = IString_Text(kTextAnalyses[i]);
        if (i == 2)
            text += "...";
        analysisBox_[i] = static_cast<kelCheckBtnControl*>(add(new kelCheckBtnControl(
            dialog, row.box, kBoxFlags, text.c_str(), kelRect(2, row.top, 150, row.top + 15))));
        add(new kelTextControl(dialog, row.label, 0, PercentText(50).c_str(),
                               kelRect(2, row.top + 20, 30, row.top + 40)));
        slider_[i] = static_cast<kelSliderControl*>(add(new kelSliderControl(
            dialog, row.slider, kSliderFlags, kelRect(35, row.top + 20, 150, row.top + 40))));
        slider_[i]->SetValueRange(0.0, 100.0, 100);
        slider_[i]->SetLineSizeValue(1.0);
        slider_[i]->SetPageSizeValue(20.0);
        slider_[i]->SetValue(100.0);
        add(new kelPushBtnControl(dialog, row.button, 0, "Edit...",
                                  kelRect(160, row.top + 20, 210, row.top + 40)));
        analysis_[i].percent = 100.0;
    }
}

kelDisplayEditPage::~kelDisplayEditPage() = default;

// Besides the values this drops the touched and moved marks, so an edit made for one selection
// cannot reach the next.
void kelDisplayEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    iso_[0] = iso_[1] = silhouette_ = transparent_ = Merged{};
    for (Analysis& a : analysis_)
        a = Analysis{};
    solids = surfaces = meshes = 0;
}

// Expects a mesh, solid or surface, which both calls in Accept ensure. A mesh contributes its
// transparency and nothing else.
void kelDisplayEditPage::Gather(EntData* e, bool member) {
    transparent_.Add(e->Transparent() != 0 ? 1 : 0);
    if (e->Type() == ENT_MESH) {
        ++meshes;
        return;
    }
    // Anything that is not a solid is counted as a surface here, since meshes have already left.
    ++(e->Type() == ENT_SOLID ? solids : surfaces);
    iso_[0].Add(IsolinesOf(e, 0));
    iso_[1].Add(IsolinesOf(e, 1));
    silhouette_.Add(SilhouetteOf(e));
    if (member)
        return;
    const AnalysisOf a = ReadAnalysis(e);
    for (int i = 0; i < DISPLAY_ANALYSES; ++i) {
        analysis_[i].on.Add(a.on[i] ? 1 : 0);
        // The slider shows the percentage of the first object. Differing percentages are not
        // marked, and they stay as they are unless the slider is moved.
        if (analysis_[i].havePercent == 0) {
            analysis_[i].percent = a.percent[i];
            analysis_[i].havePercent = 1;
        }
    }
}

// An object that cannot be displayed is skipped: the answer is true if the page already holds
// something and false if it is still empty.
bool kelDisplayEditPage::Accept(EntData* object) {
    if (!DisplayPage_IsDisplayable(object))
        return !Objects().empty();
    if (object->Type() == ENT_GROUP) {
        // Members show their own values but take no analysis values.
        transparent_.Add(object->Transparent() != 0 ? 1 : 0);
        // The group's own transparency and that of its members go into the same merged value, so
        // an opaque group with a transparent member shows the third state.
        ForEachMember(object, [this](EntData* m) {
            if (m->Type() == ENT_MESH || IsShaded(m))
                Gather(m, true);
        });
        // A group has no analysis values to show, so its presence puts the analysis boxes into the
        // third state, whatever the other objects say.
        for (Analysis& a : analysis_)
            a.on.varies = 1;
    } else {
        Gather(object, false);
    }
    Take(object);
    return true;
}

void kelDisplayEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (Objects().empty())
        return;
    kelDialog* dialog = OwnerDialog();
    for (int axis = 0; axis < 2; ++axis) {
        const int32_t id = axis == 0 ? DISPLAYPAGE_ISO_U : DISPLAYPAGE_ISO_V;
        // The field stays blank when counts differ or there are none. The -1 can equal no count
        // that ReadIsolines lets through: with counts 4 and 8, typing 4 is taken as a change and
        // WriteShaded alters only the object with 8.
        if (iso_[axis].varies != 0 || iso_[axis].have == 0) {
            dialog->SetItemText(id, "");
            iso_[axis].value = -1;
        } else {
            dialog->SetItemShort(id, iso_[axis].value);
        }
    }
    for (int i = 0; i < DISPLAY_ANALYSES; ++i) {
        Analysis& a = analysis_[i];
        dialog->SetItemText(kAnalysisRows[i].label, PercentText(a.percent).c_str());
        slider_[i]->SetValue(a.percent);
        // Cleared after the slider is set, so an event raised by setting it would not be taken for
        // a move by the user.
        a.moved = 0;
        ShowMergedBox(analysisBox_[i], &a.on);
    }
    if (silhouette_.varies != 0 || silhouette_.have == 0) {
        silhouetteList_->SetCurSel(-1);
        silhouette_.value = -1;
    } else {
        silhouetteList_->SelectByData(silhouette_.value, nullptr);
    }
    ShowMergedBox(transparentBox_, &transparent_);
}

// With solids or surfaces present nothing is hidden. Otherwise only the transparency box can
// remain, and only if a mesh is held.
void kelDisplayEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
    if (!active || HasShaded())
        return;
    kelDialog* dialog = OwnerDialog();
    for (int32_t id = 900; id <= DISPLAYPAGE_SILHOUETTE; ++id)
        dialog->ShowItem(id, false);
    dialog->ShowItem(DISPLAYPAGE_TRANSPARENT, meshes > 0);
    // The controls are hidden by id range, so an id added between these two must belong to the
    // analysis rows.
    for (int32_t id = DISPLAYPAGE_CURVATURE_ON; id <= DISPLAYPAGE_DRAFT_EDIT; ++id)
        dialog->ShowItem(id, false);
}

// Only notes what the user did; the objects stay unchanged until Apply. The Edit buttons are the
// exception and open their dialog directly. Handled events set result to 1, others leave it alone.
void kelDisplayEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (event->code == KEL_CHECK_CLICKED) {
        kelCheckBtnControl* box = nullptr;
        Merged* m = nullptr;
        if (controlId == DISPLAYPAGE_TRANSPARENT) {
            box = transparentBox_;
            m = &transparent_;
        }
        for (int i = 0; i < DISPLAY_ANALYSES; ++i) {
            if (controlId == kAnalysisRows[i].box) {
                box = analysisBox_[i];
                m = &analysis_[i].on;
            }
        }
        if (box == nullptr)
            return;
        // A click that leaves the third state is read as clear, so value becomes 0 or 1 and never
        // -1.
        if (box->IsIndeterminate())
            box->Uncheck();
        m->value = box->IsChecked() ? 1 : 0;
        m->touched = 1;
        event->result = 1;
        return;
    }
    // Relies on the slider event codes being consecutive between these two.
    if (event->code >= KEL_SLIDER_VALCHANGE && event->code <= KEL_SLIDER_VAL_MIN) {
        for (int i = 0; i < DISPLAY_ANALYSES; ++i) {
            if (controlId != kAnalysisRows[i].slider)
                continue;
            double value = 0.0;
            // The event's own value is preferred; the slider is asked only when the event is of
            // another type.
            if (auto* moved = dynamic_cast<kelEventSlider*>(event))
                value = moved->value;
            else
                slider_[i]->GetValue(&value);
            // The label also holds the new value until Apply reads it; only the moved mark is
            // stored in the page.
            OwnerDialog()->SetItemText(kAnalysisRows[i].label, PercentText(value).c_str());
            analysis_[i].moved = 1;
            event->result = 1;
            return;
        }
        return;
    }
    if (event->code != KEL_BTN_PRESSED)
        return;
    if (controlId == DISPLAYPAGE_ENVMAP_EDIT)
        EditEnvMap();
    else if (controlId == DISPLAYPAGE_CURVATURE_EDIT)
        EditPlot(DisplayAnalysis::kCurvature);
    else if (controlId == DISPLAYPAGE_DRAFT_EDIT)
        EditPlot(DisplayAnalysis::kDraftAngle);
    else
        return;
    event->result = 1;
}

// The other two Edit buttons are disabled while the dialog runs and enabled again at the end, also
// when there is no current window.
void kelDisplayEditPage::EditEnvMap() {
    kelDialog* dialog = OwnerDialog();
    dialog->DisableItem(DISPLAYPAGE_CURVATURE_EDIT);
    dialog->DisableItem(DISPLAYPAGE_DRAFT_EDIT);
    EnvMapSettings* window = render_Services().CurrentWindowEnvMap();
    if (window == nullptr) {
        LOGGER_Error("Cannot get current window", "enteditdisplay", __LINE__);
    } else {
        EnvMapSettings copy;
        // The dialog works on a copy, so declining it leaves the window's settings as they were.
        envmap_Copy(&copy, *window);
        if (entedit_DisplayDialogs().EditEnvMap(&copy)) {
            // An accepted change goes to the window and, when render options exist, to them as
            // well, which keeps the two in step.
            envmap_Assign(window, copy);
            if (gRenderOptions != nullptr)
                envmap_Assign(&gRenderOptions->envMap, copy);
        }
        RedrawCurrentView();
    }
    dialog->EnableItem(DISPLAYPAGE_CURVATURE_EDIT, true);
    dialog->EnableItem(DISPLAYPAGE_DRAFT_EDIT, true);
}

// Serves both plots; only the dialog that is called and the button to disable besides the
// environment map's differ. The view is redrawn afterwards whatever the user did, since these
// dialogs report no result.
void kelDisplayEditPage::EditPlot(DisplayAnalysis plot) {
    kelDialog* dialog = OwnerDialog();
    const bool curvature = plot == DisplayAnalysis::kCurvature;
    const int32_t other = curvature ? DISPLAYPAGE_DRAFT_EDIT : DISPLAYPAGE_CURVATURE_EDIT;
    dialog->DisableItem(DISPLAYPAGE_ENVMAP_EDIT);
    dialog->DisableItem(other);
    const std::vector<EntData*> objects = LiveObjects();
    if (curvature)
        entedit_DisplayDialogs().EditCurvatureSettings(objects);
    else
        entedit_DisplayDialogs().EditDraftAngleSettings(objects);
    RedrawCurrentView();
    dialog->EnableItem(DISPLAYPAGE_ENVMAP_EDIT, true);
    dialog->EnableItem(other, true);
}

// Answers true only for a count that is in range and differs from the one shown; out is written in
// that case alone. A blank field answers false without a message.
bool kelDisplayEditPage::ReadIsolines(int32_t id, Merged* m, int16_t* out) {
    char text[kTextSize] = {};
    OwnerDialog()->GetItemText(id, text, kTextSize);
    char* end = nullptr;
    // A number too large for long comes back as the largest long, so the range check below refuses
    // it before it is narrowed to 16 bits.
    const long typed = std::strtol(text, &end, 10);
    if (end == text)
        return false;
    // Checked before it is compared with what the field showed: a blank field
    // (counts that differ) holds no count a typed one could match.
    if (typed < 0 || typed > GEI_MAX_ISOLINES) {
        char message[256];
        std::snprintf(message, sizeof message, IString_Text(DISPLAYPAGE_TEXT_ISOLINES).c_str(),
                      GEI_MAX_ISOLINES);
        msgbox_Show(1, message, IString_Text(kTitle).c_str());
        return false;
    }
    // The count the field already showed is no edit. Without this test an untouched field would be
    // written to the objects.
    if (typed == m->value)
        return false;
    *out = static_cast<int16_t>(typed);
    return true;
}

// Reports whether the object changed, which the callers use to decide on a new tessellation. An
// unclicked box or an equal value records no undo.
bool kelDisplayEditPage::WriteTransparent(EntData* e) {
    if (transparent_.touched == 0 || e->Transparent() == transparent_.value)
        return false;
    e->Undo(UNDO_FLAG, UNDO_FLAG_TRANSPARENT);
    e->SetTransparent(static_cast<uint8_t>(transparent_.value));
    redraw_ = true;
    return true;
}

// Writes the edits to one solid or surface and skips values it already has. For group members
// toMembers is true, the analyses are left out and analysisOn may be null; otherwise it must point
// to DISPLAY_ANALYSES entries.
void kelDisplayEditPage::WriteShaded(EntData* e, const int16_t (&iso)[2], bool isoTyped[2],
                                     int16_t silhouette, bool silhouetteChosen, bool toMembers,
                                     bool* analysisOn) {
    bool changed = false;
    bool recorded = false;
    // Called before each write, but records only the first time, so several changes to one object
    // share one undo record that holds the old state.
    auto record = [&] {
        if (!recorded)
            e->Undo(UNDO_MISC_DATA, 0);
        recorded = changed = true;
    };
    for (int axis = 0; axis < 2; ++axis) {
        if (isoTyped[axis] && IsolinesOf(e, axis) != iso[axis]) {
            record();
            SetIsolines(e, axis, iso[axis]);
        }
    }
    if (silhouetteChosen && SilhouetteOf(e) != silhouette) {
        record();
        SetSilhouette(e, silhouette);
    }
    if (!toMembers) {
        // WriteAnalysis stores all three analyses at once, so the current ones are read first and
        // the untouched ones go back unchanged.
        AnalysisOf a = ReadAnalysis(e);
        bool analysed = false;
        for (int i = 0; i < DISPLAY_ANALYSES; ++i) {
            const Analysis& p = analysis_[i];
            if (p.on.touched != 0 && a.on[i] != (p.on.value != 0)) {
                a.on[i] = p.on.value != 0;
                analysed = true;
                // Noted only when the switch goes from off to on, for Apply to refresh the plot
                // once after all objects.
                if (a.on[i])
                    analysisOn[i] = true;
            }
            if (p.moved != 0 && a.percent[i] != p.percent) {
                a.percent[i] = p.percent;
                analysed = true;
            }
        }
        if (analysed) {
            record();
            WriteAnalysis(e, a);
        }
    }
    // The call stands left of || on purpose: the other way round an earlier change would skip it
    // and the transparency would not be written.
    changed = WriteTransparent(e) || changed;
    if (changed) {
        // Rebuilt once per object, after all its values are in place.
        e->Tessellate(1, 0, 0);
        redraw_ = true;
    }
}

void kelDisplayEditPage::WriteMembers(EntData* group, const int16_t (&iso)[2], bool isoTyped[2],
                                      int16_t silhouette, bool silhouetteChosen) {
    // Isolines and silhouette apply to solids and surfaces, while a mesh takes the transparency
    // only and is rebuilt only if that changed.
    ForEachMember(group, [&](EntData* m) {
        if (IsShaded(m))
            WriteShaded(m, iso, isoTyped, silhouette, silhouetteChosen, true, nullptr);
        else if (m->Type() == ENT_MESH && WriteTransparent(m))
            m->Tessellate(1, 0, 0);
    });
    // The group's own flag is written too, because Accept merged it with those of the members.
    WriteTransparent(group);
}

// Reads the controls once, writes the results object by object, then does the window-wide work
// once. The isoline and silhouette controls and the sliders are read only with solids or surfaces
// present; transparency needs no reading, since HandleEvent stored it.
void kelDisplayEditPage::Apply() {
    int16_t iso[2] = {0, 0};
    bool isoTyped[2] = {false, false};
    int16_t silhouette = 0;
    bool silhouetteChosen = false;
    if (HasShaded()) {
        isoTyped[0] = ReadIsolines(DISPLAYPAGE_ISO_U, &iso_[0], &iso[0]);
        isoTyped[1] = ReadIsolines(DISPLAYPAGE_ISO_V, &iso_[1], &iso[1]);
        intptr_t data = 0;
        // After differing modes the stored value is -1, so any chosen mode counts as a change.
        // Without a selection nothing is written.
        silhouetteChosen = silhouetteList_->GetSelData(&data, nullptr) && data != silhouette_.value;
        silhouette = static_cast<int16_t>(data);
        // The percentage each moved slider shows.
        for (int i = 0; i < DISPLAY_ANALYSES; ++i) {
            if (analysis_[i].moved == 0)
                continue;
            double value = 0.0;
            // A label that holds no number, such as "Off", cancels the move and the objects keep
            // their percentages.
            if (OwnerDialog()->GetItemDouble(kAnalysisRows[i].label, &value) != 0 && value >= 0.0)
                analysis_[i].percent = value;
            else
                analysis_[i].moved = 0;
        }
    }
    bool analysisOn[DISPLAY_ANALYSES] = {};
    // Cleared before the objects are written; the write methods set it on the first real change,
    // so an Apply that alters nothing does not redraw.
    redraw_ = false;
    std::vector<EntData*> objects = LiveObjects();
    for (EntData* e : objects) {
        // The group test comes first because a group is handled through its members; what is
        // neither group, solid nor surface can only take the transparency.
        if (e->Type() == ENT_GROUP)
            WriteMembers(e, iso, isoTyped, silhouette, silhouetteChosen);
        else if (IsShaded(e))
            WriteShaded(e, iso, isoTyped, silhouette, silhouetteChosen, false, analysisOn);
        else if (WriteTransparent(e))
            e->Tessellate(1, 0, 0);
    }
    // The plots' ranges over what the page holds, and the displays turned
    // on in the window, once for the whole Apply.
    std::vector<EntData*> shaded;
    // Groups are not opened here, in keeping with their members taking no analysis values.
    for (EntData* e : objects)
        if (IsShaded(e))
            shaded.push_back(e);
    for (int i = 0; i < DISPLAY_ANALYSES; ++i) {
        if (!analysisOn[i])
            continue;
        // The environment map needs no range, and its menu item opens its
        // settings: its layer shows from the objects' own switches.
        if (i == static_cast<int>(DisplayAnalysis::kEnvMap))
            continue;
        // The range is refreshed before the plot's menu item is invoked, after the objects have
        // their new switches.
        entedit_DisplayDialogs().RefreshPlotRange(static_cast<DisplayAnalysis>(i), shaded);
        render_AnalysisMenu(kMenuItems[i]);
    }
    // The window shows the new display settings at once.
    if (redraw_)
        RedrawCurrentView();
    // The written count becomes the one to compare with, so a second Apply with the field
    // untouched does not count it as typed.
    if (isoTyped[0])
        iso_[0].value = iso[0];
    if (isoTyped[1])
        iso_[1].value = iso[1];
}

kelEntEditCtlPage* entedit_MakeDisplayPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelDisplayEditPage(dialog, general);
}

// The Net, Ruled, Skin, NSided and branched skin tools (see surftools.h).
#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "modeling/acis/session/report.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/chain_loops.h"
#include "modeling/cad_entities/curveutils/curve_chains.h"
#include "modeling/cad_entities/curveutils/curve_contact.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/editbar/editbar.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/profiles/profile_frame.h"
#include "modeling/tools/splits/skin_tool.h"
#include "modeling/tools/surfaces/surftool_internal.h"
#include "modeling/tools/surfaces/surftools.h"

namespace {

// The skin options of the surface tools, kept while the program runs.
SkinOptions g_skin;
int16_t g_skinNormals = 0;
// Set while the options dialog is up, so that a second call of the key handler cannot open another
// one on top of it.
bool g_dialogOpen = false;
// A skin with guides: the kernel's last skin switch.
constexpr double kGuidedSwitch = 10.0;
constexpr int16_t kBranches = 2;
// Ends closer than this count as joined. Sorting the boundary and ChainCloses use the same value,
// so both agree on what meets.
constexpr double kChainGap = 0.0001;
// Overlap: inner samples of one curve within this of the other.
constexpr int kOverlapSamples = 8;
constexpr double kOnCurve = 1e-5;
// Texts: the skin bar's pictures and tooltips.
constexpr int16_t kSkinPlainPicture = 5039;
constexpr int16_t kSkinGuidedPicture = 5040;
constexpr uint32_t kSkinPlainTip = 1516;
constexpr uint32_t kSkinGuidedTip = 1517;
constexpr uint32_t kGuidePrompt = 6355;

void SetHook(AppState::KeyHook hook) {
    if (globals != nullptr)
        globals->SetControlKeyHook(hook);
}

// Runs the options dialog on a copy of g_skin, so a cancelled dialog changes nothing. The key hook
// is taken off for the duration and self is put back afterwards, whether or not the dialog opened.
int16_t RunSkinDialog(int16_t guided, AppState::KeyHook self) {
    SetHook(nullptr);
    if (drawtool_ControlStamp() == -1 && !g_dialogOpen) {
        SkinOptions shown = g_skin;
        g_dialogOpen = true;
        const bool confirmed = soltool_SkinOptionsDialog().Run(guided, &shown);
        g_dialogOpen = false;
        if (confirmed) {
            // A guided run cannot change the closed setting: if g_skin.closed is 1 and the dialog
            // hands back 0, 1 is kept for the plain skin.
            if (guided != 0)
                shown.closed = g_skin.closed;
            g_skin = shown;
        }
    }
    SetHook(self);
    return 1;
}

// Every pick's input in pick order, edge picks as edge curves.
void Inputs(std::vector<EntData*>* list, std::vector<EntData*>* made) {
    if (gSelect == nullptr)
        return;
    for (const PickResult& pick : gSelect->SelList())
        if (EntData* input = surftool_InputOf(pick, made))
            list->push_back(input);
}

CurveClass* CurveOf(EntData* e) {
    return e != nullptr && e->Category() == 1 ? dynamic_cast<CurveClass*>(e) : nullptr;
}

// Gives the points at parameters 0.0 and 1.0. On false the outputs may be half filled, so callers
// give up without using them.
bool Ends(EntData* e, Pt3D* s, Pt3D* t) {
    auto* c = dynamic_cast<CurveClass*>(e);
    return c != nullptr && c->Evaluate(1, 0.0, s, nullptr) != 0 && c->Evaluate(1, 1.0, t, nullptr) != 0;
}

// Whether the ordered curves run end to end and back to the first.
bool ChainCloses(const std::vector<EntData*>& chain) {
    if (chain.empty())
        return false;
    Pt3D firstStart, firstEnd;
    if (!Ends(chain.front(), &firstStart, &firstEnd))
        return false;
    // A lone curve closes the chain if its own two ends meet, as those of a full circle do.
    if (chain.size() == 1)
        return Pt3D_Distance(firstStart, firstEnd) < kChainGap;
    // Walk the chain from whichever end of the first curve the second meets.
    Pt3D s1, e1;
    if (!Ends(chain[1], &s1, &e1))
        return false;
    // The first curve may have been drawn either way round. Take (0,0) to (1,0), followed by (0,1)
    // to (0,0): the end (1,0) meets neither end of the second curve, so forward is false, the walk
    // starts at tip (0,0) and has to come back to origin (1,0).
    const bool forward = std::min(Pt3D_Distance(firstEnd, s1), Pt3D_Distance(firstEnd, e1)) < kChainGap;
    const Pt3D origin = forward ? firstStart : firstEnd;
    Pt3D tip = forward ? firstEnd : firstStart;
    for (size_t i = 1; i < chain.size(); ++i) {
        Pt3D s, e;
        if (!Ends(chain[i], &s, &e))
            return false;
        // Each curve may also run either way: the end that meets the tip is used up and the other
        // becomes the new tip. In the example above the second curve meets the tip with its end,
        // so the tip moves to (0,1). A curve that meets it with neither end breaks the chain.
        if (Pt3D_Distance(tip, s) < kChainGap)
            tip = e;
        else if (Pt3D_Distance(tip, e) < kChainGap)
            tip = s;
        else
            return false;
    }
    return Pt3D_Distance(tip, origin) < kChainGap;
}

}  // namespace

namespace surftool_detail {

PickRequest CurveRequest(int16_t minimum, bool points, bool polygons, bool groups) {
    // Works on a copy of the selection mask, so the changes below leave the user's own filter as
    // it was.
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    // Has to come first: it narrows the request to category 1, and the calls after it add to that
    // or take from it.
    SelectFilter::Set(request, 1, SELFILTER_ONLY);
    if (!points)
        SelectFilter::Set(request, ENT_POINT, SELFILTER_CLEAR);
    if (polygons)
        SelectFilter::Set(request, ENT_POLY, SELFILTER_SET);
    if (groups)
        SelectFilter::Set(request, ENT_GROUP, SELFILTER_SET);
    // Surfaces are let through for the sake of their edges; surftool_InputOf later turns such an
    // edge pick into a curve.
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    request.subElements = PICK_SUB_EDGES;
    request.minimumCount = minimum;
    request.startFromSelection = 0;
    return request;
}

bool Pick(PickRequest& request, uint32_t prompt) {
    drawtool_Status(1, prompt);
    // True promises that gSelect is set and its list is not empty, and callers use front() and
    // back() on the strength of that. gLeaveTool is read again after the pick because the user may
    // leave the tool during it.
    return gSelect != nullptr && pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 &&
           !gSelect->SelList().empty();
}

// Returns null when memory runs out instead of throwing. The caller owns the surface until it is
// committed.
ASurfClass* NewSurface(uint8_t kind) {
    auto* surface = new (std::nothrow) ASurfClass();
    if (surface != nullptr) {
        surface->SetSubType(kind);
        surface->Flags().shown = 1;
    }
    return surface;
}

void LinkAll(const std::vector<EntData*>& list, ASurfClass* surface, uint8_t linkType) {
    // Links are added in list order, which matters to surfaces that tell their inputs apart by
    // position.
    for (EntData* e : list)
        link_Add(e, surface, linkType, 0, LINK_STATE_NORMAL);
}

}  // namespace surftool_detail

using namespace surftool_detail;

// ---- Net ----

void surftool_Net() {
    PickRequest request = CurveRequest(1, true, false, false);
    while (gLeaveTool == 0) {
        std::vector<EntData*> first, second, made;
        ASurfClass* committed = nullptr;
        bool picked = false;
        if (Pick(request, SURFTOOL_TEXT_PICK)) {
            Inputs(&first, &made);
            // Without this the second list could still hold the first set, and the check for a
            // shared curve would refuse the pass.
            selection_Port().DeselectAll(true);
            if (Pick(request, SURFTOOL_TEXT_PICK_NEXT)) {
                Inputs(&second, &made);
                picked = true;
                // A curve cannot run in both directions of the net. The first one found in both
                // sets is reported and ends the check.
                for (EntData* e : first)
                    if (std::find(second.begin(), second.end(), e) != second.end()) {
                        app_MessageBox(1, app_Text(SURFTOOL_TEXT_SAME_CURVE), app_Text(SURFTOOL_TEXT_TITLE));
                        picked = false;
                        break;
                    }
            }
        }
        if (picked) {
            ASurfClass* surface = NewSurface(SURF_NET);
            if (surface == nullptr) {
                surftool_DiscardEdgeCurves(&made);
                // Running out of memory ends the whole tool, not just this pass, so the edge
                // curves are discarded here first.
                return;
            }
            // Both sets go in under one link type, first set first. The two counts below mark the
            // border: with 3 and 4 curves there are seven links, and the first three form the
            // first set.
            LinkAll(first, surface, LINK_SURFACE_NET);
            LinkAll(second, surface, LINK_SURFACE_NET);
            surface->fields.ShortParam1 = static_cast<int16_t>(first.size());
            surface->fields.ShortParam2 = static_cast<int16_t>(second.size());
            if (surftool_Commit(surface, &made, 6196))
                committed = surface;
        } else {
            surftool_DiscardEdgeCurves(&made);
        }
        surftool_EndPass(committed);
    }
}

// ---- Ruled ----

void surftool_Ruled() {
    SetHook(nullptr);
    PickRequest request = CurveRequest(2, true, true, true);
    while (gLeaveTool == 0) {
        std::vector<EntData*> sections, made;
        ASurfClass* committed = nullptr;
        if (Pick(request, SURFTOOL_TEXT_PICK) && surftool_CollectSections(&sections, 0, &made) != 0) {
            ASurfClass* surface = NewSurface(SURF_RULED);
            if (surface != nullptr) {
                for (int i = 0; i < 4; ++i)
                    surface->fields.Param[i] = 1.0;
                surface->fields.ShortParam2 = 0;
                LinkAll(sections, surface, LINK_RULED_SURF);
                if (surftool_Commit(surface, &made, 4707))
                    committed = surface;
            }
        }
        // Runs after a successful commit too, so by then made may hold just the curves that no
        // surface uses.
        surftool_DiscardEdgeCurves(&made);
        surftool_EndPass(committed);
    }
    SetHook(nullptr);
}

// ---- Branched ----

void surftool_Branched() {
    SetHook(nullptr);
    PickRequest request = CurveRequest(1, true, true, true);
    while (gLeaveTool == 0) {
        std::vector<EntData*> sets[3], made;
        bool ok = true;
        // Three picks in a row: the first set, then the set of each of the two branches. The loop
        // stops at the first pick that fails, and nothing is built from a partial set.
        for (int i = 0; i < 3 && ok; ++i) {
            selection_Port().DeselectAll(true);
            ok = Pick(request, i == 0 ? SURFTOOL_TEXT_PICK : SURFTOOL_TEXT_PICK_NEXT) &&
                 surftool_CollectSections(&sets[i], SURFTOOL_LIGHT_CHECK, &made) != 0;
        }
        ASurfClass* committed = nullptr;
        if (ok) {
            if (ASurfClass* surface = NewSurface(SURF_BRANCHED)) {
                // The counts let one flat run of links be split again. Sets of 2, 3 and 4 sections
                // give ShortParam1 = 2, Param[0] = 3 and Param[1] = 4 over nine links; ShortParam2
                // holds the number of branches, not a set size.
                surface->fields.ShortParam1 = static_cast<int16_t>(sets[0].size());
                surface->fields.ShortParam2 = kBranches;
                surface->fields.Param[0] = static_cast<double>(sets[1].size());
                surface->fields.Param[1] = static_cast<double>(sets[2].size());
                // The links must follow the order of the counts above, or sections would fall into
                // the wrong set.
                for (const auto& set : sets)
                    LinkAll(set, surface, LINK_BRANCHED_SURF);
                if (surftool_Commit(surface, &made, 6226))
                    committed = surface;
            }
        }
        surftool_DiscardEdgeCurves(&made);
        surftool_EndPass(committed);
    }
    SetHook(nullptr);
}

// ---- Skin ----

void surftool_WriteSkinFields(ASurfClass& surface, uint8_t option, size_t sections, bool guided) {
    ASurfFields& f = surface.fields;
    f.Param[0] = g_skin.arcLength;
    f.Param[1] = g_skin.noTwist;
    f.Param[2] = g_skin.align;
    f.Param[3] = g_skin.simplify;
    // Closing needs more than two sections: with the option on, 2 sections still store 0 and 3
    // store SURF_SKIN_CLOSED.
    f.ShortParam2 = g_skin.closed != 0 && sections > 2 ? SURF_SKIN_CLOSED : 0;
    // The angles are stored raised by 360, so 30 is written as 390 and 0 as 360. With the switch
    // off both slots are left untouched.
    if (g_skin.takeOffAngles != 0) {
        f.Param[4] = g_skin.startAngle + 360.0;
        f.Param[5] = g_skin.endAngle + 360.0;
    }
    f.IntParam1 = g_skinNormals;
    // The switch follows the option of the tool, while ShortParam1 below follows whether guide
    // curves were really given. In surftool_SkinLoop the two go together, since option 1 without
    // guides builds nothing.
    if (option == 1)
        f.Param[6] = kGuidedSwitch;
    if (guided)
        f.ShortParam1 = 1;
}

int16_t surftool_CheckSkinDraft(EntData* first, EntData* last) {
    // Refused just when both outer sections are lines and take-off angles are on; one line with
    // another kind of curve passes. Returns 0 after telling the user, and a null section counts as
    // no objection.
    if (g_skin.takeOffAngles != 0 && first != nullptr && last != nullptr && first->Type() == ENT_LINE &&
        last->Type() == ENT_LINE) {
        app_MessageBox(1, app_Text(SURFTOOL_TEXT_DRAFT_LINES), app_Text(SURFTOOL_TEXT_TITLE));
        return 0;
    }
    return 1;
}

int16_t surftool_SkinControlKey(int16_t event) {
    if (event != 0)
        return 1;
    // Passes itself along so that RunSkinDialog can put the same handler back after the dialog.
    return RunSkinDialog(0, surftool_SkinControlKey);
}

int16_t surftool_SkinGuidedControlKey(int16_t event) {
    if (event != 0)
        return 1;
    return RunSkinDialog(1, surftool_SkinGuidedControlKey);
}

SkinOptions& surftool_SkinOptions() {
    // Hands out the stored options themselves, so a change through the reference acts on the next
    // skin made.
    return g_skin;
}

void surftool_SkinLoop(uint8_t option) {
    const AppState::KeyHook hook = option == 1 ? surftool_SkinGuidedControlKey : surftool_SkinControlKey;
    while (gLeaveTool == 0) {
        // Built anew in each pass because the guide pick below lowers minimumCount to 1 in this
        // same request.
        PickRequest request = CurveRequest(2, true, true, true);
        SetHook(hook);
        std::vector<EntData*> sections, guides, made;
        ASurfClass* committed = nullptr;
        bool ok =
            Pick(request, SURFTOOL_TEXT_PICK) && surftool_CollectSections(&sections, option, &made) != 0;
        if (ok && option == 1) {
            // The sections are already in their own list. Clearing the selection keeps them out of
            // the guides, which Inputs reads from whatever is selected.
            selection_Port().DeselectAll(true);
            request.minimumCount = 1;
            ok = Pick(request, kGuidePrompt);
            if (ok) {
                // Guides are used as picked; an edge pick gives its edge curve.
                Inputs(&guides, &made);
                ok = !guides.empty();
            }
        }
        // Relies on surftool_CollectSections returning non-zero just when it gave at least one
        // section, as front() and back() need one.
        if (ok)
            ok = surftool_CheckSkinDraft(sections.front(), sections.back()) != 0;
        if (ok) {
            if (ASurfClass* surface = NewSurface(SURF_SKINNED)) {
                surftool_WriteSkinFields(*surface, option, sections.size(), !guides.empty());
                // Sections and guides get different link types, so their numbers need not be
                // stored to tell them apart.
                LinkAll(sections, surface, LINK_SURFACE_SKIN);
                LinkAll(guides, surface, LINK_SURFACE_GUIDECURVE);
                if (surftool_Commit(surface, &made, 3828))
                    committed = surface;
            }
        }
        surftool_DiscardEdgeCurves(&made);
        surftool_EndPass(committed);
    }
    // Cleared only if it is still this loop's handler, so that one installed by someone else in
    // the meantime stays.
    if (globals != nullptr && globals->GetControlKeyHook() == hook)
        SetHook(nullptr);
}

// The two-button option bar of the Skin and Revolution tools.
void surftool_OptionBar(uint8_t* remembered, int16_t pictures[2], const uint32_t tips[2],
                        void (*loop)(uint8_t)) {
    // The bar has two buttons, so a remembered value above 1 falls back to the first.
    if (*remembered > 1)
        *remembered = 0;
    DataEntryBar* bar = gDataEntryBar;
    if (bar != nullptr) {
        bar->Reset();
        const std::string tip0 = IString_Text(tips[0]), tip1 = IString_Text(tips[1]);
        bar->SetField(ENTRYBAR_PICTURE, 0, 1, pictures[0], 0, "", tip0.c_str());
        bar->SetField(ENTRYBAR_PICTURE, 1, 1, pictures[1], 0, "", tip1.c_str());
        bar->clickedField = *remembered;
        bar->ClearFocus();
        bar->Draw();
    }
    // The loops passed in run until gLeaveTool is set. A second round, perhaps with the other
    // button, therefore needs the flag to be down again at the test below, after
    // input_CheckCancel.
    do {
        loop(*remembered);
        if (bar != nullptr) {
            // A click on a field other than the two buttons is no choice of mode: the old button
            // is put back and the bar redrawn.
            if (bar->clickedField > 1) {
                bar->clickedField = *remembered;
                bar->Draw();
            }
            *remembered = bar->clickedField;
        }
        input_CheckCancel();
    } while (gLeaveTool == 0);
    if (bar != nullptr)
        bar->Close();
}

void surftool_Skin() {
    int16_t pictures[2] = {kSkinPlainPicture, kSkinGuidedPicture};
    const uint32_t tips[2] = {kSkinPlainTip, kSkinGuidedTip};
    surftool_OptionBar(&LastSkinSelect, pictures, tips, surftool_SkinLoop);
}

// ---- NSided ----

bool surftool_CurveLiesAlong(EntData* a, EntData* b) {
    // The test is one-sided: it asks whether a stretch of a lies on b, not the reverse.
    CurveClass* ca = CurveOf(a);
    CurveClass* cb = CurveOf(b);
    // Curves that do not touch share nothing.
    if (ca == nullptr || cb == nullptr || a == b || curve_Touches(a, b) == 0)
        return false;
    // Two neighbouring inner samples of a on b: a stretch of a is shared.
    // Boundary curves that merely meet share their ends, not a stretch.
    bool previousOn = false;
    // Samples at 1/8 to 7/8, so the ends are left out. If b covers a from 0.3 to 0.6, the samples
    // at 0.375 and 0.5 both hit and the answer is true; from 0.45 to 0.55 just 0.5 hits and the
    // answer is false.
    for (int i = 1; i < kOverlapSamples; ++i) {
        Pt3D p, foot;
        if (ca->Evaluate(1, static_cast<double>(i) / kOverlapSamples, &p, nullptr) == 0)
            return false;
        const bool on = cb->ClosestPoint(0, p, &foot, nullptr, nullptr) && Pt3D_Distance(p, foot) < kOnCurve;
        if (on && previousOn)
            return true;
        previousOn = on;
    }
    return false;
}

int16_t surftool_FindOverlap(const std::vector<EntData*>& list, bool show) {
    // Tries each pair both ways because the test samples just its first curve. For a line from 0
    // to 10 and one from 4 to 4.9, the samples of the long line at 3.75 and 5 both miss, while
    // those of the short one all hit. The same entity listed twice is not reported, since a == b
    // answers false.
    for (EntData* a : list)
        for (EntData* b : list)
            if (surftool_CurveLiesAlong(a, b)) {
                if (show)
                    curve_Highlight(b);
                return 1;
            }
    return 0;
}

int16_t surftool_CollectBoundary(std::vector<EntData*>* list, std::vector<EntData*>* made) {
    if (gSelect == nullptr || list == nullptr)
        return 0;
    std::vector<EntData*> entries;
    bool allCurves = true;
    for (const PickResult& pick : gSelect->SelList()) {
        EntData* e = pick.entity;
        if (e == nullptr)
            continue;
        if (GroupClass* g = group_Of(e)) {
            // A group stands for its live curves; members of other categories are passed over, so
            // a group may add nothing.
            for (EntData* m : g->LiveMembers())
                if (m->Category() == 1)
                    entries.push_back(m);
            continue;
        }
        if (e->Category() == 1 || e->Category() == ENT_POLY) {
            // One picked polygon is enough to turn this false, and the list is then neither sorted
            // nor checked as a chain of curves.
            allCurves = allCurves && e->Category() == 1;
            entries.push_back(e);
        } else if (EntData* curve = surftool_InputOf(pick, made)) {
            entries.push_back(curve);
        }
    }
    if (entries.empty())
        return 0;
    // Tested before closure, so that doubled curves are reported as such and not as an open
    // boundary.
    if (surftool_FindOverlap(entries, true) != 0) {
        app_MessageBox(1, app_Text(SURFTOOL_TEXT_OVERLAP), app_Text(SURFTOOL_TEXT_OVERLAP_TITLE));
        return 0;
    }
    kelList in;
    for (EntData* e : entries)
        in.Add(e);
    if (!chain_IsClosed(&in, nullptr)) {
        // Asks whether to show the open ends and marks them on yes.
        profile_ReportOpenChain(&in);
        return 0;
    }
    if (!allCurves) {
        // A polygon bounds the cover by itself and is taken as picked.
        *list = entries;
        return 1;
    }
    kelList out;
    // Puts the curves end to end. The result is used only if it holds each entry and closes: for
    // two separate circles a sorted run of 1 against 2 entries keeps the picked order.
    curve_SortChain(&in, &out, kChainGap, 1);
    std::vector<EntData*> chain;
    for (int32_t i = 0; i < out.GetCount(); ++i)
        chain.push_back(static_cast<EntData*>(out.GetAt(i)));
    // Separate loops: the run sorted holds only the first; the curves are then
    // taken in the order they were picked.
    *list = chain.size() == entries.size() && ChainCloses(chain) ? chain : entries;
    return 1;
}

void surftool_NSided() {
    PickRequest request = CurveRequest(1, false, true, true);
    while (gLeaveTool == 0) {
        std::vector<EntData*> boundary, made;
        ASurfClass* committed = nullptr;
        if (Pick(request, SURFTOOL_TEXT_PICK) && surftool_CollectBoundary(&boundary, &made) != 0) {
            ASurfClass* surface = NewSurface(SURF_COVER);
            if (surface == nullptr) {
                surftool_DiscardEdgeCurves(&made);
                return;
            }
            LinkAll(boundary, surface, LINK_COONS_SURF);
            // A boundary that cannot be covered is told once, in the tool's words.
            const int16_t reporting = GEI_GetErrorReporting();
            GEI_SetErrorReporting(0);
            const bool built = surftool_Commit(surface, &made, 6198);
            // Puts back the saved value instead of simply turning reporting on, so a caller that
            // had it off keeps it off. This comes before the message, on success and failure
            // alike.
            GEI_SetErrorReporting(reporting);
            if (built)
                committed = surface;
            else
                app_MessageBox(1, app_Text(SURFTOOL_TEXT_NO_COVER), app_Text(SURFTOOL_TEXT_NO_COVER_TITLE));
        }
        surftool_DiscardEdgeCurves(&made);
        surftool_EndPass(committed);
    }
    EditBar_ReleaseEntity(false);
}

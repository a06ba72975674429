// The "SurfLocal:" palette's tools: Match, Rebuild, Untrim, Elevate and Add Knot
// Surface. Each picks one kernel surface and replaces it by a new plain surface
// (kind 225) made from it, in one undo step: the new surface joins the model with
// the old one's colour, layer and material, and the old one is marked deleted, so
// that Undo brings it back. Match instead hides the surface it changes and links
// the matched surface to both inputs.
//
// Nothing is changed before the new surface exists: the body of the user's
// surface is never converted in place, a refused or failed step leaves the model
// and the undo history as they were.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/face_query.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/acis/surfaces/surface_local.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_render.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/nurbs_entries.h"
#include "modeling/cad_entities/surfaces/geometry/surface_match_entry.h"
#include "modeling/cad_entities/surfaces/geometry/surface_rebuild.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/math/matrix3d.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/surfaces/surftool_internal.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

// Makes an altered copy of a picked surface and puts it in the place of the original. The pick
// loops run until gLeaveTool is set and hand each pick to a step function, which has the kernel
// build the new surface and passes it to surftool_ReplaceSurface for the model, the look and the
// undo records. Match does its own recording, because its inputs stay linked instead of being
// deleted. Add Knot and Match run inside ChoiceTool, where the choice in the entry bar decides
// which loop runs. gKnotCount keeps the last accepted count from one run to the next.
int16_t gKnotCount = SURFTOOL_KNOT_COUNT_START;

namespace {

constexpr uint32_t kRebuildPrompt = 4010;
constexpr uint32_t kRebuildUndo = 4011;
constexpr uint32_t kUntrimPrompt = 2509;
constexpr uint32_t kUntrimUndo = 2512;
constexpr uint32_t kElevatePrompt = 2511;
constexpr uint32_t kElevateUndo = 2510;
constexpr uint32_t kTrimmedText = 3388;
constexpr uint32_t kTrimmedTitle = 3389;
constexpr uint32_t kDegreeText = 2187;
constexpr uint32_t kDegreeTitle = 2186;
constexpr uint32_t kKnotPickPrompt = 2513;
constexpr uint32_t kKnotPointPrompt = 2514;
constexpr uint32_t kKnotUndo = 3387;
constexpr uint32_t kKnotBarText = 4956;
constexpr uint32_t kKnotCountLabel = 4808;
constexpr uint32_t kMatchChangedPrompt = 1500;
constexpr uint32_t kMatchTargetPrompt = 2093;
constexpr uint32_t kMatchTrimmedText = 3385;
constexpr uint32_t kMatchTrimmedTitle = 3386;
constexpr uint32_t kMatchUndo = 2515;
constexpr uint32_t kMatchLabel = 364;
constexpr uint32_t kMatchBarText = 3390;
constexpr uint8_t kKnotList = 61;
constexpr uint8_t kMatchList = 39;
constexpr uint8_t kCountFieldKind = 2;
// A parameter this close to an end of its knot vector lies on the boundary.
constexpr double kBoundaryGap = 1e-6;

// The pick of one kernel surface, with edge (2) or face (4) sub-elements.
PickRequest SurfaceRequest(uint32_t subElements) {
    // The current selection mask is the starting point; the filter then admits kernel surfaces
    // only, and the equal minimum and maximum make it a pick of exactly one.
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_ONLY);
    request.subElements = subElements;
    request.minimumCount = 1;
    request.maximumCount = 1;
    request.shiftHint = 0;
    request.startFromSelection = 0;
    return request;
}

// Gives null for a missing pick, another entity type or a surface that is no longer live. The step
// functions accept null and do nothing, so callers may pass the result straight on.
ASurfClass* PickedSurface(size_t index = 0) {
    if (gSelect == nullptr || gSelect->SelList().size() <= index)
        return nullptr;
    EntData* e = gSelect->SelList()[index].entity;
    if (e == nullptr || e->Type() != ENT_ASURF || e->Flags().DeleteState() != ENT_LIVE)
        return nullptr;
    return dynamic_cast<ASurfClass*>(e);
}

bool IsTrimmed(ASurfClass* surface) {
    // The call needs somewhere to put the loop count, but only its return value decides.
    int32_t loops = 0;
    return GEI_IsSurfaceTrimmed(surface, &loops) != 0;
}

void Refuse(uint32_t text, uint32_t title) {
    app_MessageBox(1, IString_Text(text), IString_Text(title));
}

void DeselectAll() {
    selection_Port().DeselectAll(true);
}

}  // namespace

// Takes ownership of made on every path: it is deleted on failure and belongs to ModelList on
// success, so a caller must not use or delete it afterwards.
bool surftool_ReplaceSurface(ASurfClass* old, ASurfClass* made, uint32_t undoName) {
    if (old == nullptr || made == nullptr || ModelList == nullptr) {
        delete made;
        return false;
    }
    made->SetSubType(ASURF_FREE);
    made->Flags().shown = 1;
    // The body is built before the history or the model is touched, so a surface that cannot be
    // built costs nothing but its own deletion.
    if (made->Update() == 0 || !GEI_GetBody(made)) {
        delete made;
        return false;
    }
    UndoList* history = undo_GetCurrent();
    // Rebuild keeps one command open over all its picks; the others open their own.
    const bool own = history != nullptr && !history->IsOpen();
    if (own && history->InitList(IString_Text(undoName).c_str(), 1) == 0) {
        delete made;
        return false;
    }
    if (history == nullptr || !ModelList->Append(made)) {
        // A list opened by the caller is left alone here, since it may already hold earlier
        // replacements.
        if (own)
            history->AbortOpen();
        delete made;
        return false;
    }
    old->DrawAs(0);
    Ent_CopyAttributes(old, made);
    solid_RenderServices().rend_CopyRenderProps(*old, *made, 1);
    // Both records go into the same list, so the new surface and the old one are undone together.
    made->Undo(UNDO_REMOVE, 0);
    old->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
    if (own)
        history->CloseList();
    made->DrawAs(1);
    return true;
}

// ---- Rebuild, Untrim, Elevate ----

bool surftool_RebuildSurface(ASurfClass* surface) {
    EntData* made = nullptr;
    SURF_Rebuild(surface, &made);
    auto* replacement = dynamic_cast<ASurfClass*>(made);
    // The cast gives null both when nothing was made and when the result is another kind of
    // entity. Deleting made covers both cases, as deleting null does nothing.
    if (replacement == nullptr) {
        delete made;
        return false;
    }
    return surftool_ReplaceSurface(surface, replacement, kRebuildUndo);
}

bool surftool_UntrimSurface(ASurfClass* surface) {
    if (surface == nullptr)
        return false;
    // The record is read from a converted copy: the user's body stays as it is.
    TrimData record;
    // The record is cleared before the kernel call fills it, so no field is left uninitialised.
    TrimData::Clear(&record);
    if (GEI_GetFaceSplineData(surface, &record) == 0)
        return false;
    auto made = std::make_unique<ASurfClass>();
    const bool built = GEI_MakeSplineFace(&record, made.get()) != 0;
    // The record is freed whether or not the face was built; the new surface no longer needs it.
    TrimData::Free(&record);
    // release runs only when built is true, and then the replacement owns the surface. Otherwise
    // the unique_ptr deletes it on return.
    return built && surftool_ReplaceSurface(surface, made.release(), kUntrimUndo);
}

// Returns 1 when the surface was replaced, -1 when the kernel refused the degree and the user was
// told, and 0 for a silent failure.
int16_t surftool_ElevateSurface(ASurfClass* surface) {
    if (surface == nullptr)
        return 0;
    ASurfClass* made = nullptr;
    const int16_t result = Srf_ElevateDegree(surface, &made);
    if (result == -1) {
        delete made;
        Refuse(kDegreeText, kDegreeTitle);
        return -1;
    }
    if (result != 1 || made == nullptr) {
        delete made;
        return 0;
    }
    return surftool_ReplaceSurface(surface, made, kElevateUndo) ? 1 : 0;
}

namespace {

// One pass loop of the three replacement tools.
template <typename Step>
void ReplacementTool(uint32_t prompt, Step step) {
    // One request serves all passes. The step must read the selection itself, because it is
    // cleared right after the step returns.
    PickRequest request = SurfaceRequest(PICK_SUB_EDGES | PICK_SUB_FACES);
    while (gLeaveTool == 0) {
        if (surftool_detail::Pick(request, prompt))
            step();
        DeselectAll();
    }
    EditBar_Setup(nullptr, true);
}

}  // namespace

void surftool_Rebuild() {
    ReplacementTool(kRebuildPrompt, [] {
        UndoList* history = undo_GetCurrent();
        // Opening the list here makes surftool_ReplaceSurface add to it. If the opening fails,
        // each replacement tries to open a list of its own.
        const bool open = history != nullptr && history->InitList(IString_Text(kRebuildUndo).c_str(), 1) != 0;
        if (gSelect != nullptr) {
            // The surfaces are gathered before the first replacement, so the loop over the
            // selection never runs while entities are being appended and flagged.
            std::vector<ASurfClass*> picked;
            for (size_t i = 0; i < gSelect->SelList().size(); ++i)
                if (ASurfClass* s = PickedSurface(i))
                    picked.push_back(s);
            for (ASurfClass* s : picked)
                surftool_RebuildSurface(s);
        }
        // A command that recorded nothing is dropped: the history stays as it was.
        if (open)
            history->CloseList();
    });
}

void surftool_Untrim() {
    ReplacementTool(kUntrimPrompt, [] { surftool_UntrimSurface(PickedSurface()); });
}

void surftool_Elevate() {
    ReplacementTool(kElevatePrompt, [] {
        ASurfClass* surface = PickedSurface();
        if (surface == nullptr)
            return;
        // Trimmed surfaces are refused with a message before any degree is raised.
        if (IsTrimmed(surface)) {
            Refuse(kTrimmedText, kTrimmedTitle);
            return;
        }
        surftool_ElevateSurface(surface);
    });
}

// ---- Add Knot ----

int16_t surftool_KnotCountEdited(const std::string& text) {
    // Returns 1 when the count was taken and 0 when the old one is kept. The finite test matters
    // because %lf also reads "nan" and "inf": a NaN would pass the limit test below and could not
    // be converted to an integer.
    double value = 0.0;
    if (std::sscanf(text.c_str(), "%lf", &value) != 1 || !std::isfinite(value))
        return 0;
    // Counts above the limit would multiply the net past any use (and overflow
    // the 16-bit count): refused, the count kept.
    if (value > SURFTOOL_MAX_KNOT_COUNT) {
        drawtool_Status(4, SURFTOOL_TEXT_KNOT_LIMIT);
        return 0;
    }
    // The fraction is cut off and negatives become zero: "7.9" gives 7 and "-3" gives 0, which
    // surftool_AddKnotsTo takes as its default.
    gKnotCount = static_cast<int16_t>(value < 0.0 ? 0 : value);
    return 1;
}

bool surftool_AddKnotsTo(ASurfClass* surface, int16_t count) {
    if (surface == nullptr || IsTrimmed(surface) || count > SURFTOOL_MAX_KNOT_COUNT)
        return false;
    Matrix3D identity;
    // The knots go into a clone made with the identity matrix, so it lies exactly on the original.
    // An early return deletes the clone and leaves the user's surface as it was.
    auto copy = std::unique_ptr<EntData>(surface->Clone(identity));
    auto* made = dynamic_cast<ASurfClass*>(copy.get());
    if (made == nullptr)
        return false;
    // Two spans put one knot line through the middle of each direction.
    const int16_t spans = count <= 0 ? 2 : count;
    // A count of 0 gives 2 spans and a count of 5 gives 5. A count of 1 asks for no new knot
    // lines, so the split is skipped.
    if (spans >= 2 && GEI_SplitDomainAt(made, spans, 0.0, 0.0) == 0)
        return false;
    // made points to the same object as copy, so the unique_ptr must let go before the replacement
    // takes it over.
    copy.release();
    return surftool_ReplaceSurface(surface, made, kKnotUndo);
}

bool surftool_InsertKnotAt(ASurfClass* surface, const Pt3D& point) {
    if (surface == nullptr)
        return false;
    Pt3D foot;
    double u = 0.0, v = 0.0;
    int32_t face = -1;
    // The picked point need not lie on the surface; the parameters of its closest point decide
    // where the knots go.
    if (GEI_ClosestPoint(surface, point, &foot, &u, &v, &face) == 0)
        return false;
    TrimData record;
    TrimData::Clear(&record);
    if (GEI_GetFaceSplineData(surface, &record) == 0)
        return false;
    // With knots from 0 to 1, the point (0.4, 0.7) gets a knot line in both directions, (0.4, 0)
    // only the one at u = 0.4, and (0, 1) none.
    const bool awayU = std::fabs(u - record.knotsU[0]) >= kBoundaryGap &&
                       std::fabs(u - record.knotsU[record.knotCountU - 1]) >= kBoundaryGap;
    const bool awayV = std::fabs(v - record.knotsV[0]) >= kBoundaryGap &&
                       std::fabs(v - record.knotsV[record.knotCountV - 1]) >= kBoundaryGap;
    // Being away from both ends is not enough: on a range from 0 to 1, a parameter of 1.5 is far
    // from each end yet outside, and no knot can go there.
    const bool insideU = u > record.knotsU[0] && u < record.knotsU[record.knotCountU - 1];
    const bool insideV = v > record.knotsV[0] && v < record.knotsV[record.knotCountV - 1];
    // The four flags are worked out before this call because they read the knot arrays that it
    // frees.
    TrimData::Free(&record);
    ASurfClass* made = nullptr;
    if (awayU && awayV && insideU && insideV) {
        Matrix3D identity;
        auto copy = std::unique_ptr<EntData>(surface->Clone(identity));
        made = dynamic_cast<ASurfClass*>(copy.get());
        // A span count of 0 selects the split at the given u and v, where surftool_AddKnotsTo
        // passes a count and zero parameters.
        if (made == nullptr || GEI_SplitDomainAt(made, 0, u, v) == 0)
            return false;
        copy.release();
    } else if (awayU && insideU) {
        // Srf_AddKnot returns a new surface of its own, so no clone is needed here. Its second
        // argument is the direction: 0 for u and 1 for v.
        if (Srf_AddKnot(surface, 0, u, &made) != 1 || made == nullptr) {
            delete made;
            return false;
        }
    } else if (awayV && insideV) {
        if (Srf_AddKnot(surface, 1, v, &made) != 1 || made == nullptr) {
            delete made;
            return false;
        }
    } else {
        return false;  // a corner: no knot line can pass through it
    }
    return surftool_ReplaceSurface(surface, made, kKnotUndo);
}

void surftool_AddKnotsUniform() {
    const std::vector<std::string> labels = {IString_Text(kKnotCountLabel)};
    const double values[1] = {static_cast<double>(gKnotCount)};
    const uint8_t kinds[1] = {kCountFieldKind};
    EditBar_SetValues(1, labels, values, kinds);
    // The callback writes gKnotCount and the loop below reads it afresh at each pick, so a count
    // typed between two picks applies to the next one.
    EditBar_Setup([](const EditBarTexts& texts, const uint8_t*, int16_t,
                     int16_t) { return surftool_KnotCountEdited(texts[0]); },
                  false);
    PickRequest request = SurfaceRequest(PICK_SUB_FACES);
    while (gLeaveTool == 0) {
        if (surftool_detail::Pick(request, kKnotPickPrompt)) {
            ASurfClass* surface = PickedSurface();
            // A trimmed surface is passed over without a message, and the tool goes on to the next
            // pick.
            if (surface != nullptr && !IsTrimmed(surface))
                surftool_AddKnotsTo(surface, gKnotCount);
        }
        DeselectAll();
    }
    EditBar_Setup(nullptr, false);
}

void surftool_AddKnotAtPoint() {
    PickRequest request = SurfaceRequest(PICK_SUB_FACES);
    while (gLeaveTool == 0) {
        if (surftool_detail::Pick(request, kKnotPickPrompt)) {
            ASurfClass* surface = PickedSurface();
            if (surface != nullptr && !IsTrimmed(surface)) {
                // A second input step asks for the point after the surface has been picked. The
                // surface pointer is kept across it, and the selection is cleared only afterwards.
                InputEvent input(1, 1);
                drawtool_Status(1, kKnotPointPrompt);
                input.input_TrackPoints(INPUT_TRACK_MIN);
                // The wait may end with the tool being left or with no point given, so both are
                // checked before the first point is read.
                if (gLeaveTool == 0 && input.NumPts >= 1)
                    surftool_InsertKnotAt(surface, input.RefPts(0));
            }
        }
        DeselectAll();
    }
    EditBar_Setup(nullptr, false);
}

namespace {

// The option bar of Add Knot and Match: a choice field whose change ends the
// running option (leave flag 2); the tool ends when the flag is set otherwise.
template <typename Run>
void ChoiceTool(double* option, uint8_t list, uint32_t label, uint32_t text, Run run) {
    // The tools also run without an entry bar; the option then keeps its starting value
    // throughout.
    DataEntryBar* bar = gDataEntryBar;
    if (bar != nullptr) {
        bar->Reset();
        const std::string l = label != 0 ? IString_Text(label) : std::string();
        const std::string t = IString_Text(text);
        bar->SetField(ENTRYBAR_CHOICE, 0, 1, *option, list, l.c_str(), t.c_str());
        bar->ClearFocus();
        bar->Draw();
    }
    do {
        if (bar != nullptr)
            bar->Draw();
        // Runs at least once with the stored option, and comes back when that option's own loop
        // sees the leave flag.
        run(*option);
        // The field is read before the leave flag is looked at, so the caller gets the last choice
        // even when the tool ends.
        if (bar != nullptr)
            bar->GetField(0, option, nullptr);
        // The option loops return only with gLeaveTool set, so a newly chosen option starts only
        // if the flag is back at zero after this call.
        input_CheckCancel();
    } while (gLeaveTool == 0);
    if (bar != nullptr)
        bar->Close();
}

}  // namespace

void surftool_AddKnot() {
    // The bar works on a double while gKnotOption holds an integer, hence the local copy that is
    // written back at the end.
    double option = gKnotOption;
    ChoiceTool(&option, kKnotList, 0, kKnotBarText, [](double o) {
        if (o == 1.0)
            surftool_AddKnotsUniform();
        else if (o == 2.0)
            surftool_AddKnotAtPoint();
        else
            input_WaitForClick();
    });
    // Only the two real choices are remembered; with another value the earlier choice stays for
    // the next run.
    if (option == 1.0 || option == 2.0)
        gKnotOption = static_cast<int16_t>(option);
}

// ---- Match ----

bool surftool_MatchSurfaces(ASurfClass* target, ASurfClass* changed, int32_t edgeId, int16_t mode) {
    // A surface cannot be matched to itself. The null tests let surftool_MatchPick pass on its
    // second pick unchecked.
    if (target == nullptr || changed == nullptr || target == changed)
        return false;
    ASurfClass* made = nullptr;
    // The matched surface is computed before the undo list is opened, so a refused match leaves no
    // entry behind.
    if (Srf_MatchSurface(target, changed, edgeId, mode, &made) != 1 || made == nullptr) {
        delete made;
        return false;
    }
    UndoList* history = undo_GetCurrent();
    if (history == nullptr || ModelList == nullptr ||
        history->InitList(IString_Text(kMatchUndo).c_str(), 0) == 0) {
        delete made;
        return false;
    }
    made->SetSubType(SURF_MATCHED);
    // Edge and mode are kept in the entity itself, beside the links to its inputs. A double holds
    // any 32-bit id exactly.
    made->fields.Param[0] = static_cast<double>(edgeId);
    made->fields.ShortParam1 = mode;
    made->Flags().shown = 1;
    if (!ModelList->Append(made)) {
        // The list is aborted first and the surface deleted second, so the list is closed before
        // the entity goes away.
        history->AbortOpen();
        delete made;
        return false;
    }
    // Both links have the same type and arguments, so only the order sets the two inputs apart
    // here: target first, then the changed surface.
    link_Add(target, made, LINK_SURFACE_MATCH, 0, LINK_STATE_NORMAL);
    link_Add(changed, made, LINK_SURFACE_MATCH, 0, LINK_STATE_NORMAL);
    changed->DrawAs(0);
    Ent_CopyAttributes(changed, made);
    // The changed surface is hidden and not deleted, since the matched surface stays linked to it.
    changed->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
    made->Undo(UNDO_REMOVE, 0);
    solid_RenderServices().rend_CopyRenderProps(*changed, *made, 1);
    history->CloseList();
    made->DrawAs(1);
    return true;
}

// Each pass takes two picks: first the surface to change, by the edge to be matched, then the
// target. If the second pick fails, nothing is changed and the loop starts again.
void surftool_MatchPick(int16_t mode) {
    PickRequest request = SurfaceRequest(PICK_SUB_EDGES);
    while (gLeaveTool == 0) {
        if (surftool_detail::Pick(request, kMatchChangedPrompt)) {
            ASurfClass* changed = PickedSurface();
            // The edge id is read now because the selection is cleared before the second pick.
            // Only ids above zero are accepted, so the -1 used without a selection ends the pass.
            const int32_t edgeId = gSelect != nullptr ? gSelect->SelList()[0].FirstId() : -1;
            if (changed != nullptr && IsTrimmed(changed)) {
                Refuse(kMatchTrimmedText, kMatchTrimmedTitle);
            } else if (changed != nullptr && edgeId > 0) {
                DeselectAll();
                // The same request is used again, so the target is also picked by an edge, but
                // that edge is not passed on. The target is the first argument although it is
                // picked last.
                if (surftool_detail::Pick(request, kMatchTargetPrompt))
                    surftool_MatchSurfaces(PickedSurface(), changed, edgeId, mode);
            }
        }
        DeselectAll();
    }
}

void surftool_Match() {
    // The address of SurfaceMethod is passed, so the choice made in the bar is still there on the
    // next run. Choice 1 runs mode 0 and choice 2 runs mode 1.
    ChoiceTool(&SurfaceMethod, kMatchList, kMatchLabel, kMatchBarText, [](double method) {
        if (method == 1.0)
            surftool_MatchPick(0);
        else if (method == 2.0)
            surftool_MatchPick(1);
        else
            input_WaitForClick();
    });
}

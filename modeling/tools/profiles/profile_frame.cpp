// The profile-solid tools' switch and profile steps (see profile_frame.h).
#include "modeling/tools/profiles/profile_frame.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "modeling/acis/session/fingerprints.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/chain_loops.h"
#include "modeling/cad_entities/curveutils/chain_regions.h"
#include "modeling/cad_entities/curveutils/curve_contact.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_build_services.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/input/input_cursor.h"
#include "modeling/selection/pick/pick_host.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int32_t kCurveCategory = 1;
constexpr int kHighestCode = 64;

std::array<ProfileToolEntry, kHighestCode> g_tools{};
SolidClass* g_editing = nullptr;
bool g_markersShown = false;

bool IsSketch(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID && e->IsSubType() == PROFILE_SKETCH_SUBTYPE;
}

bool IsText(const EntData* e) {
    return e != nullptr && e->Type() == ENT_TEXT;
}

bool IsLive(const EntData* e) {
    return e != nullptr && e->Flags().DeleteState() == ENT_LIVE;
}

void ClearSelection() {
    if (gSelect != nullptr)
        gSelect->DeselectAll(true);
}

// The selection's live records in order, each entity once, with the first id of its pick.
struct Picked {
    EntData* entity;
    int32_t firstId;
};
std::vector<Picked> SelectedInOrder() {
    std::vector<Picked> out;
    if (gSelect == nullptr)
        return out;
    for (const PickResult& record : gSelect->SelList()) {
        EntData* e = record.entity;
        if (e == nullptr)
            continue;
        bool seen = false;
        for (const Picked& p : out)
            seen = seen || p.entity == e;
        if (!seen)
            out.push_back({e, record.FirstId()});
    }
    return out;
}

std::string Join(std::initializer_list<uint32_t> ids) {
    std::string text;
    for (uint32_t id : ids) {
        if (!text.empty())
            text += "\n";
        text += IString_Text(id);
    }
    return text;
}

// The sketch every picked curve belongs to; null when a pick is no curve of
// a live sketch or the curves belong to different sketches.
EntData* SketchOfCurves(const std::vector<Picked>& picked) {
    EntData* sketch = nullptr;
    for (const Picked& p : picked) {
        if (!IsLive(p.entity))
            continue;
        if (p.entity->Category() != kCurveCategory)
            return nullptr;
        EntData* s = pick_Host().SketchOf(*p.entity);
        if (s == nullptr || !IsLive(s) || !IsSketch(s) || (sketch != nullptr && s != sketch))
            return nullptr;
        sketch = s;
    }
    return sketch;
}

}  // namespace

void profiletool_SetTool(int16_t code, ProfileToolEntry entry) {
    if (code >= 0 && code < kHighestCode)
        g_tools[static_cast<size_t>(code)] = entry;
}

void profiletool_Dispatch(int16_t code) {
    g_editing = nullptr;
    // The remembered lengths were made metric once, as the Solids palettes
    // were built (soltool_SetMetricFeatureDefaults).
    ProfileToolEntry entry = code >= 0 && code < kHighestCode ? g_tools[static_cast<size_t>(code)] : nullptr;
    if (entry != nullptr) {
        entry();
        return;
    }
    input_WaitForClick();
}

SolidClass* proftool_EditingSolid() {
    // A solid deleted since it was put into the bar is no longer edited.
    if (g_editing != nullptr && g_editing->Flags().DeleteState() != ENT_LIVE)
        g_editing = nullptr;
    return g_editing;
}

void proftool_SetEditingSolid(SolidClass* solid) {
    g_editing = solid;
}

int16_t profile_SelectionUsable() {
    bool usable = false;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || !entity->IsVisible() || entity->Flags().IsSelected() == 0 || !IsLive(entity))
            continue;
        const int32_t category = entity->Category();
        // Points bound nothing: open-end markers left selected are no profile.
        usable = (entity->Type() != ENT_POINT && category == kCurveCategory) || category == ENT_POLY ||
                 category == ENT_GROUP || IsText(entity);
    }
    return usable ? 1 : 0;
}

int16_t profile_Pick(PickRequest* request, EntData** profile, int32_t* faceId, int16_t textAllowed,
                     int16_t askNonPlanar) {
    if (profile != nullptr)
        *profile = nullptr;
    if (faceId != nullptr)
        *faceId = 0;
    if (gSelect == nullptr || request == nullptr)
        return 0;
    *request = gSelect->SelectionMask;
    request->shiftHint = 1;
    SelectFilter::Set(*request, ENT_POLY, SELFILTER_ONLY);
    SelectFilter::Set(*request, 1, SELFILTER_SET);
    SelectFilter::Set(*request, ENT_SOLID, SELFILTER_SET);
    SelectFilter::Set(*request, ENT_ASURF, SELFILTER_SET);
    SelectFilter::Set(*request, ENT_GROUP, SELFILTER_SET);
    if (textAllowed != 0)
        SelectFilter::Set(*request, ENT_TEXT, SELFILTER_SET);
    request->subElements = PICK_SUB_FACES;
    request->startFromSelection = profile_SelectionUsable() != 0 ? 1 : 0;
    request->addSketches = 1;
    if (!pick_PickEntities(*gSelect, *request, false) || gLeaveTool != 0)
        return 0;
    EntData* made = nullptr;
    int32_t face = 0;
    const int16_t found = profile_FromSelection(&made, &face, request->startFromSelection, askNonPlanar);
    if (profile != nullptr)
        *profile = made;
    if (faceId != nullptr)
        *faceId = face;
    return found != 0 ? 1 : 0;
}

int16_t profile_FromSelection(EntData** profile, int32_t* faceId, int16_t preselected, int16_t askNonPlanar) {
    *faceId = 0;
    *profile = nullptr;
    const std::vector<Picked> picked = SelectedInOrder();
    // A curve of a sketch stands for its sketch: to the profile tools a
    // sketch is one profile, taken at one click when its curves close.
    if (EntData* sketch = SketchOfCurves(picked)) {
        kelList curves;
        solid_BuildServices().SketchProfileCurves(*sketch, &curves);
        if (curves.GetCount() > 0 && chain_IsClosed(&curves, nullptr)) {
            *profile = sketch;
            return 1;
        }
    }
    // A single open curve the user had selected before: the tool asks again, quietly.
    if (preselected != 0 && picked.size() == 1 && picked[0].entity->Category() == kCurveCategory &&
        IsLive(picked[0].entity)) {
        auto* curve = dynamic_cast<CurveClass*>(picked[0].entity);
        if (curve != nullptr && !curve->IsClosed()) {
            ClearSelection();
            return 0;
        }
    }
    for (const Picked& p : picked) {
        EntData* e = p.entity;
        if (!IsLive(e))
            continue;
        if (IsText(e)) {
            // Only a TrueType text has closed outlines a builder can cover.
            if (profile_CheckTrueTypeText(e) == 0) {
                ClearSelection();
                return 0;
            }
            *profile = e;
            return 1;
        }
        if (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF) {
            *faceId = p.firstId > 0 ? p.firstId : 0;
            if (IsSketch(e)) {
                kelList curves;
                solid_BuildServices().SketchProfileCurves(*e, &curves);
                if (curves.GetCount() == 0 || chain_IsClosed(&curves, nullptr)) {
                    *profile = e;
                    return 1;
                }
                profile_ReportOpenChain(&curves);
                return 0;
            }
            return profile_FaceSheet(e, *faceId, profile);
        }
    }
    kelList curves;
    for (const Picked& p : picked)
        if (IsLive(p.entity) && (p.entity->Category() == kCurveCategory || p.entity->Category() == ENT_POLY))
            curves.Add(p.entity);
    if (curves.GetCount() == 0) {
        profile_ReportIntersections(&curves);
        return 0;
    }
    if (!chain_IsClosed(&curves, nullptr)) {
        if (preselected == 0)
            profile_ReportOpenChain(&curves);
        else
            ClearSelection();
        return 0;
    }
    if (profile_CheckCoplanar(&curves, 0) == 0) {
        if (askNonPlanar == 0) {
            ClearSelection();
            return 0;
        }
        const std::string text =
            IString_Text(PROFILE_TEXT_NOT_PLANAR) + "\n" + IString_Text(PROFILE_TEXT_BUILD_ANYWAY);
        if (!app_MessageBox(2, text, IString_Text(PROFILE_TEXT_NOT_PLANAR_TITLE))) {
            ClearSelection();
            return 0;
        }
    }
    auto* region = new ASurfClass();
    region->SetSubType(ASURF_PLANAR_REGION);
    region->SetConstructionKind(PROFILE_REGION_KIND);
    int status = 0;
    if (!curve_ChainJoin(&curves, region, &status, false) || !GEI_GetBody(region)) {
        if (preselected != 0)
            ClearSelection();
        delete region;
        profile_ReportIntersections(&curves);
        return 0;
    }
    region->Flags().hiddenState = 1;
    if (ModelList == nullptr || !ModelList->Append(region)) {
        delete region;
        return 0;
    }
    *profile = region;
    *faceId = 0;
    return 1;
}

int16_t profile_FaceSheet(EntData* solid, int32_t faceId, EntData** profile) {
    if (faceId == 0 || solid == nullptr || profile == nullptr)
        return 0;
    *profile = nullptr;
    auto* copy = new ASurfClass();
    copy->SetSubType(ASURF_FACE_COPY);
    copy->Flags().hiddenState = 1;
    copy->SetSourceFace(faceId);
    if (GEI_SheetFromFace(solid, faceId, copy) == 0 || ModelList == nullptr || !ModelList->Append(copy)) {
        // Nothing of a copy that cannot be made stays in the model.
        delete copy;
        return 0;
    }
    link_Add(solid, copy, LINK_COPY, 0, 1);
    *profile = copy;
    return 1;
}

int16_t profile_CheckTrueTypeText(EntData* text) {
    const TextClass* t = text_Of(text);
    if (t != nullptr && t->IsTrueTypeFont())
        return 1;
    app_MessageBox(1, IString_Text(PROFILE_TEXT_NOT_TRUETYPE), IString_Text(PROFILE_TEXT_NOT_TRUETYPE_TITLE));
    return 0;
}

int16_t profile_ReportOpenChain(kelList* curves) {
    if (!app_MessageBox(2, IString_Text(PROFILE_TEXT_OPEN_QUESTION), IString_Text(PROFILE_TEXT_OPEN_TITLE)))
        return 1;
    app_MessageBox(
        1, Join({PROFILE_TEXT_OPEN_MESSAGE_1, PROFILE_TEXT_OPEN_MESSAGE_2, PROFILE_TEXT_OPEN_MESSAGE_3}),
        IString_Text(PROFILE_TEXT_OPEN_TITLE));
    ClearSelection();
    kelList markers;
    chain_IsClosed(curves, &markers);
    if (markers.GetCount() == 0)
        return 0;
    ClearSelection();
    DrawCommand command(PROFILE_TEXT_MARKERS_UNDO);
    for (int32_t i = 0; i < markers.GetCount(); ++i) {
        auto* marker = static_cast<EntData*>(markers.GetAt(i));
        marker->Flags().shown = 1;
        if (!command.Append(marker)) {
            delete marker;
            continue;
        }
        marker->SetColor(Color8(255, 0, 0));
        if (gSelect != nullptr)
            gSelect->Select(marker, false, 1, true);
        marker->DrawAs(1);
    }
    command.Keep();
    g_markersShown = true;
    return 0;
}

int16_t profile_ReportIntersections(kelList* curves) {
    if (curves != nullptr && curves->GetCount() > 1 && curve_ListHasCrossing(curves, 1) != 0)
        app_MessageBox(1, IString_Text(PROFILE_TEXT_CROSSING), IString_Text(PROFILE_TEXT_CROSSING_TITLE));
    return 0;
}

int16_t profile_CheckCoplanar(kelList* curves, int16_t show) {
    const int16_t planar = curve_ListIsPlanar(curves, 1);
    if (planar == 0 && show != 0)
        app_MessageBox(1, IString_Text(PROFILE_TEXT_NOT_PLANAR), IString_Text(PROFILE_TEXT_NOT_PLANAR_TITLE));
    return planar != 0 ? 1 : 0;
}

bool profile_CheckClosed(kelList* curves) {
    if (chain_IsClosed(curves, nullptr))
        return true;
    profile_ReportOpenChain(curves);
    return false;
}

void profile_LinkSelection(EntData* profile, kelList* out) {
    if (IsSketch(profile))
        return;
    const bool region = profile != nullptr && !IsText(profile) &&
                        !(profile->Type() == ENT_ASURF && profile->IsSubType() == ASURF_FACE_COPY);
    for (const Picked& p : SelectedInOrder()) {
        if (region && p.entity != profile)
            link_Add(p.entity, profile, LINK_PROFILE, 0, 1);
        if (out != nullptr)
            out->Add(p.entity);
    }
}

void profile_Release(EntData* profile) {
    if (profile == nullptr || IsSketch(profile) || IsText(profile))
        return;
    link_RemoveAll(profile, 0, 0);
    profile->Flags().SetDeleteState(ENT_DELETED);
    // A region or face copy no solid came of is in no undo record: it goes at
    // once, so no stray hidden surface is left in the model.
    if (profile_MadeByTool(profile) && ModelList != nullptr) {
        ModelList->RemoveEntity(profile);
        delete profile;
    }
}

void profile_SetPickLock(kelList* entities, uint8_t value) {
    if (entities == nullptr)
        return;
    for (int32_t i = 0; i < entities->GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(entities->GetAt(i)))
            e->Flags().pickLock = value;
}

bool profile_TakeMarkersShown() {
    const bool shown = g_markersShown;
    g_markersShown = false;
    return shown;
}

bool profile_MadeByTool(const EntData* profile) {
    return profile != nullptr && profile->Type() == ENT_ASURF &&
           (profile->IsSubType() == ASURF_PLANAR_REGION || profile->IsSubType() == ASURF_FACE_COPY);
}

void profile_RecordMade(EntData* profile) {
    if (profile_MadeByTool(profile))
        profile->Undo(UNDO_REMOVE, 0);
}

bool profile_PlaneNormal(EntData* profile, int32_t faceId, Pt3D* normal) {
    const KernelObject body = GEI_GetBody(profile);
    if (!body.IsBody() || body.body->faceCount() < 1 || normal == nullptr)
        return false;
    const int32_t face = faceId > 0 ? faceId : static_cast<int32_t>(body.body->faceId(0));
    Pt3D point, axis;
    double n1 = 0, n2 = 0;
    int32_t count = 0;
    if (GEI_GetFaceCenterAndAxis(profile, face, &point, &axis, &n1, &n2, &count) != 1 || !axis.Normalize())
        return false;
    *normal = axis;
    return true;
}

// The face tools' shared steps (see face_steps.h) and their remembered values.
#include "modeling/tools/faces/face_steps.h"

#include <algorithm>
#include <cstdio>

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/input/input_event.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/faces/facetools.h"
#include "modeling/tools/solids/feature_step.h"

namespace facetool {
namespace {

// The rubber band from the first point to the cursor.
int16_t RubberLine(InputEvent* record, Pt3D point, int16_t phase) {
    if (record == nullptr || record->NumPts <= 0 || record->Pts == nullptr)
        return 1;
    auto* line = dynamic_cast<LineClass*>(record->FeedbackEnt);
    if (line == nullptr) {
        line = new LineClass();
        record->FeedbackEnt = line;
    } else if (phase != INPUT_PHASE_REDRAW) {
        line->DrawAs(-2);
    }
    const Pt3D ends[2] = {record->Pts[0], point};
    line->AssignPts(ends, 2);
    line->DrawAs(2);
    return 1;
}

}  // namespace

PickRequest SolidRequest(uint32_t sub, int16_t most, bool finish) {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    request.subElements = sub;
    request.minimumCount = 1;
    request.maximumCount = most;
    request.keepAndCollect = 1;
    request.shiftHint = finish ? 1 : 0;
    return request;
}

bool Pick(PickRequest& request, uint32_t prompt) {
    drawtool_Status(1, prompt);
    return gSelect != nullptr && pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 &&
           gSelect->Count() > 0;
}

void ClearSelection() {
    selection_Port().DeselectAll(true);
}

EntData* PickedSolid() {
    if (gSelect == nullptr || gSelect->Count() == 0)
        return nullptr;
    EntData* entity = gSelect->Record(0).entity;
    if (entity == nullptr || entity->Type() != ENT_SOLID || entity->Flags().DeleteState() != ENT_LIVE)
        return nullptr;
    return entity;
}

std::vector<int32_t> PickedIds(const EntData* entity) {
    std::vector<int32_t> ids;
    if (gSelect == nullptr || entity == nullptr)
        return ids;
    // Every item split into one per id; only the ids of the one solid count,
    // since the same id on another body names another face.
    for (const PickResult& record : gSelect->SelList()) {
        if (record.entity != entity)
            continue;
        for (int32_t id : record.ids)
            if (id > 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
    }
    return ids;
}

int32_t FirstPickedId() {
    if (gSelect == nullptr || gSelect->Count() == 0)
        return 0;
    const int32_t id = gSelect->Record(0).FirstId();
    return id > 0 ? id : 0;
}

Pt3D FirstPickedPoint() {
    if (gSelect == nullptr || gSelect->Count() == 0)
        return {};
    return gSelect->Record(0).Point(0);
}

bool OnePoint(Pt3D* point) {
    InputEvent record(1, 1);
    record.input_TrackPoints(INPUT_TRACK_MIN);
    if (gLeaveTool != 0 || record.NumPts < 1)
        return false;
    *point = record.RefPts(0);
    return true;
}

bool TwoPoints(Pt3D* from, Pt3D* to) {
    InputEvent record(2, 2);
    record.Feedback = RubberLine;
    record.input_TrackPoints(INPUT_TRACK_MIN);
    if (record.FeedbackEnt != nullptr) {
        record.FeedbackEnt->DrawAs(-2);
        delete record.FeedbackEnt;
        record.FeedbackEnt = nullptr;
    }
    if (gLeaveTool != 0 || record.NumPts < 2)
        return false;
    *from = record.RefPts(0);
    *to = record.RefPts(1);
    return true;
}

void SetupBar(const std::vector<std::string>& labels, const std::vector<uint8_t>& kinds,
              const std::vector<double>& values, EditBarCallback handler) {
    EditBar_SetValues(static_cast<int>(labels.size()), labels, values.data(), kinds.data());
    EditBar_Setup(std::move(handler), true);
}

void RemoveBar() {
    EditBar_Setup(nullptr, true);
}

bool ReadNumber(const std::string& text, double* value) {
    double read = 0.0;
    if (std::sscanf(text.c_str(), "%lf", &read) != 1)
        return false;
    *value = read;
    return true;
}

void ShowPopup(uint32_t label, uint8_t list, int16_t value) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    const std::string text = IString_Text(label);
    bar->SetField(ENTRYBAR_CHOICE, 0, 1, value, list, text.c_str(), text.c_str());
    bar->ClearFocus();
    bar->Draw();
}

void ShowPictures(int16_t firstPicture, const std::vector<std::string>& labels, int16_t chosen) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    for (size_t i = 0; i < labels.size(); ++i) {
        bar->SetField(ENTRYBAR_PICTURE, static_cast<uint8_t>(i), 1, firstPicture + static_cast<double>(i), 0,
                      "", labels[i].c_str());
    }
    bar->clickedField = static_cast<uint8_t>(chosen);
    bar->ClearFocus();
    bar->Draw();
}

int16_t BarChoice(int16_t fallback) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return fallback;
    double value = fallback;
    bar->GetField(0, &value, nullptr);
    return value >= 1.0 ? static_cast<int16_t>(value) : fallback;
}

int16_t BarPicture(int16_t fallback) {
    DataEntryBar* bar = gDataEntryBar;
    return bar != nullptr ? bar->clickedField : fallback;
}

void CloseEntryBar() {
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
}

SolidClass* Make(SolidClass* feature, EntData* parent, uint8_t linkType, uint32_t undoText, bool attach,
                 const std::vector<std::pair<EntData*, uint8_t>>& inputs, bool updateFirst) {
    SolFeatureRequest request;
    request.feature = feature;
    request.parent = parent;
    request.parentLinkType = linkType;
    for (const auto& [entity, state] : inputs)
        request.inputs.push_back({entity, linkType, state});
    request.undoText = undoText;
    request.attachToBar = attach;
    request.updateFirst = updateFirst;
    return soltool_MakeFeature(request);
}

SolidClass* AttachedOf(uint8_t subType) {
    SolidClass* feature = soltool_AttachedFeature();
    return feature != nullptr && feature->IsSubType() == subType ? feature : nullptr;
}

bool Change(uint8_t subType, int16_t live, uint32_t undoText, const SolFeatureWrite& write) {
    return AttachedOf(subType) != nullptr && soltool_ChangeFeature(live, undoText, write);
}

Pt3D PlaneNormal() {
    Pt3D n = ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
    if (!n.Normalize())
        n = Pt3D(0, 0, 1);
    return n;
}

Pt3D PlaneOrigin() {
    return ActivePlane != nullptr ? ActivePlane->GetOrigin() : Pt3D(0, 0, 0);
}

}  // namespace facetool

FaceToolValues& soltool_FaceToolValues() {
    static FaceToolValues values;
    return values;
}

void soltool_ResetFaceTools() {
    FaceToolValues& v = soltool_FaceToolValues();
    v = FaceToolValues();
    const int16_t unit = UNIT_GetDocumentUnit();
    if (unit == DRAWTOOL_UNIT_MM)
        v.offsetDistance = UNIT_FromDisplay(3.0, DRAWTOOL_UNIT_MM);
    else if (unit == DRAWTOOL_UNIT_CM)
        v.offsetDistance = UNIT_FromDisplay(0.3, DRAWTOOL_UNIT_CM);
}

// The drawing tools' shared frame (see draw_frame.h).
#include "modeling/tools/draw/draw_frame.h"

#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/appstate.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/ports/status_port.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

std::string drawtool_Text(uint32_t id) {
    const char* text = IString_GetString(id);
    std::string out = text != nullptr ? text : "";
    IString_ReleaseString(id);
    return out;
}

void drawtool_Status(int16_t kind, uint32_t id) {
    const std::string text = id != 0 ? drawtool_Text(id) : std::string();
    status_Port().ui_ShowStatus(kind, 0, text.c_str());
}

bool drawtool_SamePoint(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < DRAWTOOL_SAME_POINT && std::fabs(a.y - b.y) < DRAWTOOL_SAME_POINT &&
           std::fabs(a.z - b.z) < DRAWTOOL_SAME_POINT;
}

double drawtool_MetricStart(double inches) {
    const int16_t unit = UNIT_GetDocumentUnit();
    if (unit == DRAWTOOL_UNIT_MM)
        return UNIT_FromDisplay(10.0 * 1.0, DRAWTOOL_UNIT_MM);
    if (unit == DRAWTOOL_UNIT_CM)
        return UNIT_FromDisplay(10.0 * 0.1, DRAWTOOL_UNIT_CM);
    return inches;
}

int32_t drawtool_ControlStamp() {
    return app_State() != nullptr ? app_State()->KeyState(KEY_CONTROL_STATE) : 0;
}

void drawtool_SetControlHook(AppState::KeyHook hook) {
    if (globals != nullptr)
        globals->SetControlKeyHook(hook);
}

DrawCommand::DrawCommand(uint32_t nameId) : history_(undo_GetCurrent()) {
    if (history_ == nullptr)
        return;
    const std::string name = drawtool_Text(nameId);
    open_ = history_->InitList(name.c_str(), 1) != 0;
}

DrawCommand::~DrawCommand() {
    Abort();
}

bool DrawCommand::Add(EntData* entity) {
    if (entity == nullptr || ModelList == nullptr || !ModelList->Append(entity))
        return false;
    entity->Update();
    if (open_)
        entity->Undo(UNDO_REMOVE, 0);
    return true;
}

bool DrawCommand::Append(EntData* entity) {
    if (entity == nullptr || ModelList == nullptr || !ModelList->Append(entity))
        return false;
    if (open_)
        entity->Undo(UNDO_REMOVE, 0);
    return true;
}

bool DrawCommand::AddFirst(EntData* entity) {
    if (entity == nullptr || ModelList == nullptr)
        return false;
    EntListElement* head = EntListClass::GetHead(ModelList);
    const bool added = head != nullptr && head->GetEntity() != nullptr
                           ? ModelList->InsertBefore(head->GetEntity(), entity)
                           : ModelList->Append(entity);
    if (!added)
        return false;
    entity->Update();
    if (open_)
        entity->Undo(UNDO_REMOVE, 0);
    return true;
}

bool DrawCommand::RecordPoints(EntData* entity) {
    return entity != nullptr && open_ && entity->Undo(UNDO_MISC_DATA, 0) != 0;
}

void DrawCommand::RecordNewLayer(int16_t layer) {
    if (open_ && layer >= 0)
        undo_SaveLayerRemove(layer);
}

bool DrawCommand::Keep() {
    if (!open_)
        return history_ == nullptr;
    open_ = false;
    return history_->CloseList() != 0;
}

void DrawCommand::Abort() {
    if (!open_)
        return;
    open_ = false;
    if (history_->IsOpen())
        history_->AbortOpen();
}

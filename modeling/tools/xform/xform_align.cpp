// Align and distribute, and the Align tool (see xform_align.h).
#include "modeling/tools/xform/xform_align.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/xform/xform_step.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/xform_apply.h"

namespace {

// Status kinds: a prompt, a transient prompt, the prompt again; the level of
// the nothing-selected message.
constexpr int16_t kPrompt = 1;
constexpr int16_t kTransient = 4;
constexpr int16_t kPromptAgain = 5;
constexpr int16_t kMessageLevel = 2;
// The leave value a click on the bar's choice leaves.
constexpr uint8_t kBarChoice = 2;

void ShowStatus(int16_t kind, int16_t level, const std::string& text) {
    status_Port().ui_ShowStatus(kind, level, text.c_str());
}

void SayNothingSelected() {
    ShowStatus(kPrompt, kMessageLevel, IString_Text(XFORM_TEXT_ALIGN_NOTHING));
}

// The targets of the commands: every shown entity that is selected or
// carries point marks, in model-list order.
void CollectEntities(kelList* list) {
    list->RemoveAll();
    if (gSelect != nullptr)
        gSelect->CollectSelected(false, list);
}

bool IsDistribute(int16_t item) {
    return item == XFORM_DISTRIBUTE_Y || item == XFORM_DISTRIBUTE_X;
}

// The pick of the selection when nothing is selected; false when the user left.
void PickWhenNothingSelected() {
    if (gSelect == nullptr || gSelect->CountSelected(false) != 0)
        return;
    PickRequest request = gSelect->SelectionMask;
    pick_PickEntities(*gSelect, request, true);
}

// Whether the last command waited for the user's point (the Align tool waits
// for a click itself after a pass that returned without any input).
bool g_waitedForPoint = false;

// One point from the user; false when the user left during the input.
bool WaitForPoint(Pt3D* point) {
    g_waitedForPoint = true;
    xform_AlignPointPrompt();
    InputEvent record(1, 1);
    record.input_TrackPoints(INPUT_TRACK_MIN);
    if (gLeaveTool != 0 || record.NumPts < 1) {
        ShowStatus(kPromptAgain, 0, "");
        return false;
    }
    if (point != nullptr)
        *point = record.Pts[0];
    return true;
}

Pt3D ToWorld(const XFormAlignFrame& frame, const Pt3D& local) {
    return frame.origin + frame.x * local.x + frame.y * local.y + frame.normal * local.z;
}

Pt3D ToFrame(const XFormAlignFrame& frame, const Pt3D& world) {
    const Pt3D d = world - frame.origin;
    return {d * frame.x, d * frame.y, d * frame.normal};
}

Matrix3D TranslationBy(const Pt3D& move) {
    Matrix3D matrix;
    matrix.Translate(move.x, move.y, move.z);
    matrix.SetType(MATRIX3D_TRANSLATION);
    matrix.SetOriginPoint(move);
    return matrix;
}

// The box centre in world coordinates, from the box in the frame's.
bool PlaneCentre(EntData* entity, const XFormAlignFrame& frame, Pt3D* centre) {
    Pt3D min;
    Pt3D max;
    if (!xform_EntityPlaneBox(entity, frame, &min, &max))
        return false;
    *centre = ToWorld(frame, (min + max) * 0.5);
    return true;
}

Pt3D AxisOf(int16_t item, const XFormAlignFrame& frame) {
    return item == XFORM_DISTRIBUTE_Y ? frame.y : frame.x;
}

void Extend(const Pt3D& p, Pt3D* min, Pt3D* max) {
    min->x = std::min(min->x, p.x);
    min->y = std::min(min->y, p.y);
    min->z = std::min(min->z, p.z);
    max->x = std::max(max->x, p.x);
    max->y = std::max(max->y, p.y);
    max->z = std::max(max->z, p.z);
}

// The extremes of a circle or arc along the frame's three axes: its ends and,
// where the sweep reaches them, the points where the circle turns back along
// each axis.
void CircleBox(const CircleClass& arc, const XFormAlignFrame& frame, Pt3D* min, Pt3D* max) {
    const Pt3D c = arc.GetCenter();
    const double r = arc.GetRadius();
    const Pt3D u = arc.GetXAxis();
    const Pt3D v = arc.GetNormal() ^ u;
    const double start = arc.GetStartAngle() * M_PI / 180.0;
    const double sweep = arc.IsFull() ? 2.0 * M_PI : arc.GetSweepAngle() * M_PI / 180.0;
    auto at = [&](double t) { return c + u * (r * std::cos(t)) + v * (r * std::sin(t)); };
    // Whether angle t lies on the sweep from the start.
    auto onArc = [&](double t) {
        double d = std::fmod(t - start, 2.0 * M_PI);
        if (d < 0)
            d += 2.0 * M_PI;
        return d <= sweep;
    };
    Extend(ToFrame(frame, at(start)), min, max);
    Extend(ToFrame(frame, at(start + sweep)), min, max);
    for (const Pt3D& axis : {frame.x, frame.y, frame.normal}) {
        const double turn = std::atan2(axis * v, axis * u);
        for (const double t : {turn, turn + M_PI})
            if (onArc(t))
                Extend(ToFrame(frame, at(t)), min, max);
    }
}

}  // namespace

XFormAlignFrame xform_AlignFrame() {
    XFormAlignFrame frame;
    if (const CPClass* plane = ActivePlane) {
        frame.origin = plane->GetOrigin();
        plane->GetXAxis().Normalized(&frame.x);
        plane->GetYAxis().Normalized(&frame.y);
        plane->GetNormal().Normalized(&frame.normal);
    }
    return frame;
}

bool xform_EntityBox(EntData* entity, Pt3D* min, Pt3D* max) {
    if (entity == nullptr || min == nullptr || max == nullptr)
        return false;
    const Pt3D empty(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT);
    if (entity->Type() == ENT_TEXT) {
        *min = empty;
        *max = empty * -1.0;
        entity->GetExtents(-2, min, max);
    } else {
        if (!EntData::EnsureExtents(entity))
            return false;
        *min = entity->Extents()->worldMin;
        *max = entity->Extents()->worldMax;
    }
    return !ExtentsCache::IsEmpty(*min) && min->x <= max->x;
}

bool xform_EntityPlaneBox(EntData* entity, const XFormAlignFrame& frame, Pt3D* min, Pt3D* max) {
    if (entity == nullptr || min == nullptr || max == nullptr)
        return false;
    *min = Pt3D(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT);
    *max = *min * -1.0;
    if (const auto* arc = dynamic_cast<const CircleClass*>(entity)) {
        CircleBox(*arc, frame, min, max);
        return true;
    }
    // Another curve is measured on a copy carried into the frame, so its
    // extremes along the plane's axes are those of its geometry, not of its
    // world box.
    if (entity->Type() != ENT_TEXT && curve_Cast(entity) != nullptr) {
        Matrix3D toFrame;
        toFrame.Translate(-frame.origin.x, -frame.origin.y, -frame.origin.z);
        toFrame = Matrix3D_Multiply(toFrame, Matrix3D(frame.x, frame.y, frame.normal));
        std::unique_ptr<EntData> carried(entity->Clone(toFrame));
        if (carried) {
            carried->GetExtents(0, min, max);
            if (!ExtentsCache::IsEmpty(*min) && min->x <= max->x)
                return true;
            *min = Pt3D(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT);
            *max = *min * -1.0;
        }
    }
    Pt3D wmin;
    Pt3D wmax;
    if (!xform_EntityBox(entity, &wmin, &wmax))
        return false;
    for (int corner = 0; corner < 8; ++corner) {
        const Pt3D p((corner & 1) != 0 ? wmax.x : wmin.x, (corner & 2) != 0 ? wmax.y : wmin.y,
                     (corner & 4) != 0 ? wmax.z : wmin.z);
        Extend(ToFrame(frame, p), min, max);
    }
    return true;
}

Matrix3D xform_AlignMatrix(int16_t item, const XFormAlignFrame& frame, const Pt3D& min, const Pt3D& max,
                           const Pt3D& point) {
    const Pt3D p = ToFrame(frame, point);
    const Pt3D centre = (min + max) * 0.5;
    Pt3D move(0, 0, 0);
    switch (item) {
        case XFORM_ALIGN_LEFT:
            move = frame.x * (p.x - min.x);
            break;
        case XFORM_ALIGN_RIGHT:
            move = frame.x * (p.x - max.x);
            break;
        case XFORM_ALIGN_TOP:
            move = frame.y * (p.y - max.y);
            break;
        case XFORM_ALIGN_BOTTOM:
            move = frame.y * (p.y - min.y);
            break;
        case XFORM_ALIGN_CENTRE_X:
            move = frame.x * (p.x - centre.x);
            break;
        case XFORM_ALIGN_CENTRE_Y:
            move = frame.y * (p.y - centre.y);
            break;
        case XFORM_ALIGN_GRID: {
            const Pt3D corner = ToWorld(frame, min);
            Pt3D snapped = corner;
            if (ActivePlane != nullptr && ActivePlane->SnapToGrid(&snapped))
                move = snapped - corner;
            break;
        }
        default:
            return Matrix3D();
    }
    return TranslationBy(move);
}

double xform_DistributeStep(const kelList& entities, int16_t item, const XFormAlignFrame& frame) {
    const int32_t n = entities.GetCount();
    if (n < 2)
        return 0.0;
    Pt3D first;
    Pt3D last;
    if (!PlaneCentre(static_cast<EntData*>(entities.GetAt(0)), frame, &first) ||
        !PlaneCentre(static_cast<EntData*>(entities.GetAt(n - 1)), frame, &last))
        return 0.0;
    const Pt3D axis = AxisOf(item, frame);
    return std::fabs((last - first) * axis) / static_cast<double>(n - 1);
}

Matrix3D xform_DistributeMatrix(EntData* entity, EntData* previous, int16_t item, double step,
                                const XFormAlignFrame& frame) {
    Pt3D ce;
    Pt3D cp;
    if (!PlaneCentre(entity, frame, &ce) || !PlaneCentre(previous, frame, &cp))
        return Matrix3D();
    // F: the foot of the previous centre on the line through this one along
    // the axis; the entity moves along that line to the step from F.
    const Pt3D axis = AxisOf(item, frame);
    const Pt3D toward = axis * ((cp - ce) * axis);
    const double d = toward.Length();
    Pt3D move = toward;
    Pt3D_WithLength(&move, toward, d - step);
    return TranslationBy(move);
}

void xform_AlignPrompt(int16_t item) {
    // The prompts of items 1 to 9.
    constexpr uint32_t kPrompts[XFORM_ALIGN_ITEMS] = {
        XFORM_TEXT_ALIGN_FIRST_PROMPT,     XFORM_TEXT_ALIGN_FIRST_PROMPT + 1,
        XFORM_TEXT_ALIGN_FIRST_PROMPT + 2, XFORM_TEXT_ALIGN_FIRST_PROMPT + 3,
        XFORM_TEXT_ALIGN_FIRST_PROMPT + 4, XFORM_TEXT_ALIGN_FIRST_PROMPT + 5,
        XFORM_TEXT_ALIGN_FIRST_PROMPT + 6, XFORM_TEXT_ALIGN_FIRST_PROMPT + 7,
        XFORM_TEXT_DISTRIBUTE_X_PROMPT};
    if (item >= 1 && item <= XFORM_ALIGN_ITEMS)
        ShowStatus(kPrompt, 0, IString_Text(kPrompts[item - 1]));
}

void xform_AlignPointPrompt() {
    ShowStatus(kTransient, 0, IString_Text(XFORM_TEXT_ALIGN_POINT));
}

bool xform_AlignSelection(int16_t item, const Pt3D& point) {
    if (item < XFORM_ALIGN_LEFT || item > XFORM_ALIGN_GRID)
        return false;
    kelList entities;
    CollectEntities(&entities);
    if (entities.GetCount() == 0) {
        SayNothingSelected();
        return false;
    }
    const XFormAlignFrame frame = xform_AlignFrame();
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(IString_Text(XFORM_TEXT_ALIGN_UNDO).c_str(), 1);
    for (int32_t i = 0; i < entities.GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(entities.GetAt(i));
        entity->Undo(UNDO_PTS, 0);
        Pt3D min;
        Pt3D max;
        if (!xform_EntityPlaneBox(entity, frame, &min, &max))
            continue;
        const Matrix3D matrix = xform_AlignMatrix(item, frame, min, max, point);
        xform_ApplyToEntity(entity, matrix, 0, 0, nullptr, nullptr);
    }
    if (history != nullptr)
        history->CloseList();
    ShowStatus(kPromptAgain, 0, "");
    return true;
}

bool xform_DistributeSelection(int16_t item) {
    if (!IsDistribute(item))
        return false;
    kelList entities;
    CollectEntities(&entities);
    if (entities.GetCount() <= 2) {
        SayNothingSelected();
        return false;
    }
    const XFormAlignFrame frame = xform_AlignFrame();
    const double step = xform_DistributeStep(entities, item, frame);
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(IString_Text(XFORM_TEXT_ALIGN_UNDO).c_str(), 1);
    // The first and the last stay; each other one goes to the step from the
    // one before it, as that one stands after its own move.
    auto* previous = static_cast<EntData*>(entities.GetAt(0));
    for (int32_t i = 1; i + 1 < entities.GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(entities.GetAt(i));
        entity->DrawAs(0);
        entity->Undo(UNDO_PTS, 0);
        const Matrix3D matrix = xform_DistributeMatrix(entity, previous, item, step, frame);
        EntData* replacement = nullptr;
        xform_ApplyToEntity(entity, matrix, 0, 0, &replacement, nullptr);
        EntData* now = replacement != nullptr ? replacement : entity;
        now->DrawAs(1);
        previous = now;
    }
    if (history != nullptr)
        history->CloseList();
    ShowStatus(kPromptAgain, 0, "");
    return true;
}

int16_t xform_Distribute(int16_t item) {
    kelList entities;
    CollectEntities(&entities);
    if (entities.GetCount() <= 2 || gLeaveTool != 0) {
        SayNothingSelected();
        PickWhenNothingSelected();
        return 0;
    }
    // The point only confirms the command; where it lies does not matter.
    if (!WaitForPoint(nullptr))
        return 0;
    return xform_DistributeSelection(item) ? 1 : 0;
}

int16_t xform_AlignCommand(int16_t item) {
    g_waitedForPoint = false;
    if (item < 1 || item > XFORM_ALIGN_ITEMS)
        return 0;
    xform_AlignPrompt(item);
    PickWhenNothingSelected();
    if (IsDistribute(item) && gLeaveTool == 0)
        return xform_Distribute(item);
    const bool selected = gSelect != nullptr && gSelect->CountSelected(false) != 0;
    if (!selected || gLeaveTool != 0) {
        SayNothingSelected();
        return 0;
    }
    Pt3D point;
    if (!WaitForPoint(&point))
        return 0;
    xform_AlignSelection(item, point);
    return 0;
}

int16_t xform_AlignMethod() {
    const double method = std::trunc(AlignMethod);
    return std::isfinite(method) ? static_cast<int16_t>(method) : 0;
}

void xform_AlignTool() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar != nullptr) {
        bar->Reset();
        const std::string label = IString_Text(XFORM_TEXT_ALIGN_LABEL);
        const std::string help = IString_Text(XFORM_TEXT_ALIGN_HELP);
        bar->SetField(ENTRYBAR_CHOICE, XFORM_BAR_ALIGN_METHOD, 1, std::trunc(AlignMethod),
                      XFORM_LIST_ALIGN_METHOD, label.c_str(), help.c_str());
        bar->ClearFocus();
        bar->Draw();
    }
    while (gLeaveTool == 0) {
        if (bar != nullptr) {
            double value = AlignMethod;
            bar->GetField(XFORM_BAR_ALIGN_METHOD, &value, nullptr);
            AlignMethod = value;
        }
        if (gLeaveTool == 0) {
            xform_AlignCommand(xform_AlignMethod());
            // A pass that asked nothing of the user (too few entities, a
            // method out of range) waits for a click before the next one.
            if (!g_waitedForPoint && gLeaveTool == 0)
                input_WaitForClick();
        }
        // A method chosen on the bar starts the command again with it.
        if (gLeaveTool == kBarChoice)
            gLeaveTool = 0;
    }
    if (bar != nullptr)
        bar->Close();
}

void xform_AlignMenuCommand(int16_t /*menu*/, int16_t item) {
    if (item >= 1 && item <= XFORM_ALIGN_ITEMS)
        xform_AlignCommand(item);
}

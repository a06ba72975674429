// The line edit bar (see line_bar.h).
#include "modeling/tools/draw/line_bar.h"

#include <cmath>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/window/window_table.h"
#include "modeling/input/input_event.h"
#include "modeling/math/angles.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/line_state.h"
#include "modeling/windows/winevents.h"

namespace {

constexpr uint8_t kKinds[LINE_BAR_FIELDS] = {EDITBAR_POINT_X,  EDITBAR_POINT_X + 1,  EDITBAR_POINT_X + 2,
                                             EDITBAR_VECTOR_X, EDITBAR_VECTOR_X + 1, EDITBAR_VECTOR_X + 2,
                                             EDITBAR_LENGTH,   EDITBAR_ANGLE};

// The field labels. The rubber band fills the bar on every move, so they are
// looked up when a tool sets the bar up (the language may have changed since
// the last tool) and kept for its moves.
std::vector<std::string>& LabelCache() {
    static std::vector<std::string> labels;
    return labels;
}

void LookUpLabels() {
    static const uint32_t ids[LINE_BAR_FIELDS] = {LINE_TEXT_X,      LINE_TEXT_Y,    LINE_TEXT_Z,
                                                  LINE_TEXT_DX,     LINE_TEXT_DY,   LINE_TEXT_DZ,
                                                  LINE_TEXT_LENGTH, LINE_TEXT_ANGLE};
    std::vector<std::string>& labels = LabelCache();
    labels.clear();
    for (uint32_t id : ids)
        labels.push_back(IString_Text(id));
}

const std::vector<std::string>& Labels() {
    if (LabelCache().empty())
        LookUpLabels();
    return LabelCache();
}

void Store(const Pt3D& s, const Pt3D& e) {
    auto& bar = line_State().bar;
    const Pt3D d = e - s;
    bar[LINE_BAR_X] = s.x;
    bar[LINE_BAR_Y] = s.y;
    bar[LINE_BAR_Z] = s.z;
    bar[LINE_BAR_DX] = d.x;
    bar[LINE_BAR_DY] = d.y;
    bar[LINE_BAR_DZ] = d.z;
    bar[LINE_BAR_LENGTH] = d.Length();
    bar[LINE_BAR_ANGLE] = line_PlaneAngle(d);
}

void ActivateDrawingWindow() {
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

// Where the typed values put a line's ends, by the field edited last.
void NewEnds(LineClass* line, int16_t field, Pt3D* s, Pt3D* e) {
    const auto& bar = line_State().bar;
    *s = Pt3D(bar[LINE_BAR_X], bar[LINE_BAR_Y], bar[LINE_BAR_Z]);
    *e = *s + Pt3D(bar[LINE_BAR_DX], bar[LINE_BAR_DY], bar[LINE_BAR_DZ]);
    const bool has = line != nullptr && line->NumDefPts() >= 2;
    const bool midpoint = has && line->IsSubType(LINE_MIDPOINT) != 0;
    const Pt3D p0 = has ? line->RefPts(0) : *s;
    const Pt3D p1 = has ? line->RefPts(1) : *e;
    const Pt3D mid = midpoint && line->AllocatedPts() >= 3 ? line->RefPts(2) : (p0 + p1) * 0.5;
    const double length = bar[LINE_BAR_LENGTH];
    switch (field) {
        case 0:
        case 1:
        case 2:
            // A start coordinate: the end stays.
            if (has)
                *e = p1;
            break;
        case 6:
            // The length: a line keeps its start and direction, a midpoint line
            // its midpoint and direction.
            if (!has)
                break;
            if (midpoint) {
                Pt3D dir = Pt3D_Unit(p1 - mid);
                if (dir.Length() == 0.0)
                    dir = Pt3D_Unit(p1 - p0);
                *s = mid - dir * (length / 2.0);
                *e = mid + dir * (length / 2.0);
            } else {
                *s = p0;
                *e = p0 + Pt3D_Unit(p1 - p0) * length;
            }
            break;
        case 7:
            if (midpoint) {
                // Turned about the midpoint, the length kept.
                Pt3D end = p1;
                GEOM_PolarPoint(mid, &end, Pt3D_Distance(p0, p1) / 2.0, bar[LINE_BAR_ANGLE]);
                *e = end;
                *s = mid * 2.0 - end;
            } else {
                Pt3D end = *e;
                GEOM_PolarPoint(*s, &end, length, bar[LINE_BAR_ANGLE]);
                *e = end;
            }
            break;
        default:
            break;
    }
}

// The running chain continues from the changed line's end.
void FollowChain(EntData* line) {
    InputEvent* chain = line_State().activeChain;
    if (chain == nullptr || line == nullptr || chain->NumPts < 2 || chain->Pts == nullptr)
        return;
    EntData* pending = chain->FeedbackEnt;
    if (pending == nullptr || pending == line || !pending->HasPoints())
        return;
    chain->Pts[chain->NumPts - 2] = line->RefPts(0);
    chain->Pts[chain->NumPts - 1] = line->RefPts(1);
    if (gSCData != nullptr) {
        gSCData->Reset(1);
        gSCData->SetTrackedPoints(chain->Pts, chain->NumPts);
    }
    pending->DrawAs(4);
    pending->SetPts(0, line->RefPts(1).x, line->RefPts(1).y, line->RefPts(1).z);
    pending->Update();
    pending->DrawAs(2);
}

}  // namespace

double line_PlaneAngle(const Pt3D& direction) {
    const Pt3D x = ActivePlane != nullptr ? ActivePlane->GetXAxis() : Pt3D(1, 0, 0);
    const Pt3D n = ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
    if (direction.Length() < DRAWTOOL_ZERO_VECTOR)
        return 0.0;
    // The signed angle about the normal from X to the direction, as
    // GEOM_AngleAbout measures it, without building rotations: the rubber
    // band asks on every move.
    const double degrees = std::atan2((x ^ direction) * n, x * direction) * 180.0 / M_PI;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

void line_ShowBar(const uint8_t* kinds) {
    EditBar_SetValues(LINE_BAR_FIELDS, Labels(), line_State().bar.data(), kinds != nullptr ? kinds : kKinds);
}

void line_SetupBar() {
    LookUpLabels();
    line_ShowBar(nullptr);
    EditBar_SetActiveField(0);
    EditBar_Setup(line_BarApply, true);
}

void line_FillBar(EntData* line) {
    if (line == nullptr || line->NumDefPts() < 2)
        return;
    Store(line->RefPts(0), line->RefPts(1));
    line_ShowBar(nullptr);
}

int16_t line_BarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live) {
    auto& bar = line_State().bar;
    for (int i = 0; i < LINE_BAR_FIELDS; ++i) {
        bar[i] = 0.0;
        txt::ScanDouble(texts[i].c_str(), &bar[i]);
    }
    if (bar[LINE_BAR_DX] == 0.0 && bar[LINE_BAR_DY] == 0.0 && bar[LINE_BAR_DZ] == 0.0 &&
        bar[LINE_BAR_LENGTH] == 0.0)
        return 0;
    if (live != 0)
        return 0;
    EntData* attached = EditBar_GetEntity(true);
    ActivateDrawingWindow();
    EntData* current = line_CurrentLine();
    EntData* replaced = nullptr;
    if (attached != nullptr && current != nullptr && current->Type() == ENT_LINE) {
        replaced = attached;
        attached = current;
    }
    auto* line =
        attached != nullptr && attached->Type() == ENT_LINE ? dynamic_cast<LineClass*>(attached) : nullptr;
    Pt3D s, e;
    NewEnds(line, field, &s, &e);
    // A line needs two distinct ends, whichever way it is made.
    if (drawtool_SamePoint(s, e)) {
        win_Beep();
        return 0;
    }
    if (replaced != nullptr)
        replaced->DrawAs(4);
    const bool midpoint = line != nullptr && line->IsSubType(LINE_MIDPOINT) != 0;
    const Pt3D ends[3] = {s, e, (s + e) * 0.5};
    if (line != nullptr) {
        EditBar_ReleaseEntity(false);
        line->DrawAs(4);
        DrawCommand command(LINE_TEXT_UNDO_EDIT);
        command.RecordPoints(line);
        line->AssignPts(ends, midpoint ? 3 : 2);
        line->Update();
        command.Keep();
    } else {
        auto* made = new LineClass();
        made->AssignPts(ends, 2);
        DrawCommand command(LINE_TEXT_UNDO_TYPED);
        if (!command.Add(made)) {
            delete made;
            return 0;
        }
        command.Keep();
        line = made;
    }
    line->DrawAs(1);
    Store(s, e);
    line_ShowBar(kinds);
    FollowChain(line);
    return 1;
}

void line_AttachToBar(EntData* line) {
    if (line == nullptr || line->Type() != ENT_LINE || line->NumDefPts() < 2)
        return;
    line_SetCurrentLine(nullptr);
    LookUpLabels();
    line_FillBar(line);
    EditBar_Setup(line_BarApply, true);
    EditBar_SetActiveField(6);
    // The selection holds the line already: selecting it again would drop the
    // pick record of the command that picked it.
    EditBar_AttachSelected(line);
}

// What the polygon tools share (see polytool.h): their state, the commit,
// smart lines, the Control copy mode, previews and typed numbers.
#include <clocale>
#include <cstdlib>

#include <locale.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/polygon/polytool.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Turns finished polygons into undoable model changes, either as one polygon entity or as separate
// edge lines, and keeps the state the tools share. A preview is created, taken back from the input
// record by its tool, then committed or dropped. The commit sets the current polygon, which typed
// changes and Control copies then use. In smart-line mode that polygon stays outside the model as
// an owned template, and the remembered lines stand for it until a rebuild replaces them.
constexpr uint32_t kSeparateLines = 2323;
constexpr uint32_t kOnePolygon = 2324;
constexpr uint8_t kSmartPopup = 22;

// The outline's edges as new lines with the polygon's pen.
std::vector<LineClass*> EdgeLines(PolyClass* polygon) {
    std::vector<LineClass*> lines;
    std::vector<Pt3D> outline;
    if (!PolyClass::BuildVertices(polygon, &outline))
        return lines;
    // Only neighbouring vertices are joined, so a closing edge appears only if the outline repeats
    // its first point at the end. Five vertices with one coincident pair give three lines. Writing
    // i + 1 < size also keeps an empty outline from wrapping the unsigned index.
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        if (drawtool_SamePoint(outline[i], outline[i + 1]))
            continue;
        auto* line = new LineClass(&outline[i], &outline[i + 1]);
        line->Pen() = polygon->Pen();
        lines.push_back(line);
    }
    return lines;
}

// Adds the lines to the open command; the ones it refuses are deleted.
void AddLines(DrawCommand& command, const std::vector<LineClass*>& lines, bool select) {
    PolyToolState& state = polytool_State();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Ownership passes to the command only when Add succeeds; a refused line is still ours and
        // never enters the remembered list.
        if (!command.Add(lines[i])) {
            delete lines[i];
            continue;
        }
        lines[i]->DrawAs(1);
        if (select)
            selection_Port().Select(lines[i], false, 1, i + 1 == lines.size());
        state.lines.push_back(lines[i]);
    }
}

}  // namespace

PolyToolState& polytool_State() {
    static PolyToolState state;
    return state;
}

void polytool_ResetState() {
    // Assigning a fresh state destroys the old template and clears the current pointer in the same
    // step, so current cannot outlive a template it pointed to.
    polytool_State() = PolyToolState();
}

bool polytool_SketchActive() {
    return link_Services().SketchIsActive();
}

bool polytool_SmartLines() {
    return gPolySmartType == POLYTOOL_SMART_LINES;
}

void polytool_ReadSmartField(uint8_t field) {
    if (polytool_SketchActive()) {
        gPolySmartType = POLYTOOL_SMART_LINES;
        return;
    }
    // Without the bar's field the remembered choice stays.
    if (gDataEntryBar == nullptr || field >= ENTRYBAR_FIELDS || gDataEntryBar->fieldInUse[field] == 0)
        return;
    // Truncated to an integer, only 2 selects the single polygon: 2.7 does too, while 1 or 3 gives
    // separate lines. The preset 1.0 stands if the field delivers nothing.
    double value = 1.0;
    gDataEntryBar->GetField(field, &value, nullptr);
    gPolySmartType =
        static_cast<int16_t>(value) == POLYTOOL_ONE_POLYGON ? POLYTOOL_ONE_POLYGON : POLYTOOL_SMART_LINES;
}

void polytool_SmartBar(uint8_t field, uint32_t help) {
    if (polytool_SketchActive()) {
        gPolySmartType = POLYTOOL_SMART_LINES;
        return;
    }
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    const std::string text = IString_Text(help);
    bar->SetField(ENTRYBAR_CHOICE, field, 0, gPolySmartType, kSmartPopup, "", text.c_str());
}

void polytool_DeselectLines() {
    if (!polytool_SmartLines())
        return;
    for (EntData* line : polytool_State().lines)
        if (line != nullptr && line->Flags().IsSelected() != 0)
            selection_Port().SetEntitySelected(*line, false);
}

// On 0 the caller still owns the polygon and must delete or reuse it. On 1 it belongs to the model
// or, in smart-line mode, to the shared state.
int16_t polytool_Commit(PolyClass* polygon) {
    if (polygon == nullptr || polygon->NumDefPts() == 0)
        return 0;
    PolyToolState& state = polytool_State();
    DrawCommand command(POLYTOOL_TEXT_UNDO);
    selection_Port().DeselectAll(true);
    if (polytool_SmartLines()) {
        // The edges are read from the polygon's vertices, so it is brought up to date first.
        polygon->Update();
        const std::vector<LineClass*> lines = EdgeLines(polygon);
        if (lines.empty())
            return 0;
        for (EntData* line : state.lines)
            if (line != nullptr && line->Flags().IsSelected() != 0)
                selection_Port().SetEntitySelected(*line, false);
        state.lines.clear();
        // The edit bar lets go of its entity before the reset below destroys the previous
        // template.
        EditBar_ReleaseEntity(false);
        AddLines(command, lines, true);
        command.Keep();
        // Resetting the pointer to the polygon it already owns would delete that polygon, so
        // recommitting the template skips this.
        if (state.smartTemplate.get() != polygon) {
            state.smartTemplate.reset(polygon);
        }
        state.current = polygon;
        return 1;
    }
    if (!command.Add(polygon))
        return 0;
    polygon->DrawAs(1);
    EditBar_ReleaseEntity(false);
    // Attached to the edit bar, the polygon is the only selected entity.
    EditBar_SetEntity(polygon);
    command.Keep();
    state.current = polygon;
    return 1;
}

void polytool_RebuildLines(PolyClass* polygon) {
    if (!polytool_SmartLines() || polygon == nullptr)
        return;
    PolyToolState& state = polytool_State();
    DrawCommand command(POLYTOOL_TEXT_UNDO);
    for (EntData* line : state.lines) {
        // Lines already deleted, for example by the user, are left out so that this command does
        // not record their deletion again.
        if (line == nullptr || line->Flags().DeleteState() != ENT_LIVE)
            continue;
        line->DrawAs(0);
        // The undo record is taken before the flags change, so it holds the live state. The line
        // is only marked deleted, not freed, because Undo has to bring it back.
        line->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
        line->Flags().SetDeleteState(ENT_DELETED);
        line->Flags().SetSelected(0);
    }
    state.lines.clear();
    AddLines(command, EdgeLines(polygon), false);
    command.Keep();
    selection_Port().DeselectAll(true);
}

PolyClass* polytool_NewPreview(uint8_t subType) {
    auto* polygon = new PolyClass();
    polygon->SetColorRGB(0, 0, 0);
    polygon->SetSubType(subType);
    Pt3D frame[3];
    // The snap plane wins over the work plane; with neither, the polygon keeps the axes it was
    // constructed with. The caller owns the result.
    if (gSCData != nullptr && gSCData->GetSnapPlaneFrame(frame) != 0) {
        polygon->SetAxes(frame);
    } else if (ActivePlane != nullptr) {
        const Pt3D axes[2] = {ActivePlane->GetXAxis(), ActivePlane->GetYAxis()};
        polygon->SetAxes(axes);
    }
    return polygon;
}

PolyClass* polytool_TakePreview(InputEvent& record) {
    PolyClass* polygon = poly_Of(record.FeedbackEnt);
    // Feedback that is not a polygon is deleted here. Clearing the record's pointer afterwards
    // leaves the caller as sole owner of a returned polygon.
    if (polygon == nullptr)
        delete record.FeedbackEnt;
    record.FeedbackEnt = nullptr;
    return polygon;
}

void polytool_DropPreview(PolyClass* preview) {
    if (preview == nullptr)
        return;
    // A preview without points has no outline to erase, so it is just deleted.
    if (preview->HasPoints())
        preview->DrawAs(4);
    delete preview;
}

PolyClass* polytool_Target() {
    // The polygon in the edit bar takes precedence over the last committed one.
    if (PolyClass* attached = poly_Of(EditBar_GetEntity(true)))
        return attached;
    PolyClass* current = polytool_State().current;
    // A current polygon that is no longer live, such as one whose creation was undone, is no
    // target. The template is exempt because it lives outside the model.
    if (current != nullptr && current->Flags().DeleteState() != ENT_LIVE &&
        current != polytool_State().smartTemplate.get())
        return nullptr;
    return current;
}

bool polytool_ReadNumber(const std::string& text, double* value) {
    // Typed numbers use the C locale whatever the user's locale.
    static locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    const char* start = text.c_str();
    while (*start == ' ')
        ++start;
    if (*start == '\0')
        return false;
    char* end = nullptr;
    const double v = strtod_l(start, &end, c);
    // No characters consumed means no number at all. Only spaces may follow a number: " 2.5 "
    // gives 2.5, while "2,5" stops at the comma and is refused. On failure the caller's value
    // stays untouched.
    if (end == start)
        return false;
    while (*end == ' ')
        ++end;
    if (*end != '\0')
        return false;
    *value = v;
    return true;
}

void polytool_TellNone() {
    message_Port().MessageBox(1, IString_Text(POLYTOOL_TEXT_NONE), IString_Text(POLYTOOL_TEXT_NONE_CAPTION));
}

namespace {

// A copy of the current polygon with its first def point on the point, as
// one command.
void PlaceCopy(const Pt3D& at) {
    PolyClass* source = polytool_State().current;
    if (source == nullptr || !source->HasPoints())
        return;
    // The clone shifts by the difference of the two points: with the first def point at (1,1,0)
    // and a click at (4,3,0), everything moves by (3,2,0).
    PolyClass* copy = poly_Of(drawtool_CloneMoved(*source, source->RefPts(0), at));
    if (copy == nullptr)
        return;
    // A successful commit makes the copy current, so the next click clones this copy. In
    // smart-line mode it also destroys the old template, which is the source here, so source must
    // not be used after this call.
    if (polytool_Commit(copy) == 0)
        delete copy;
    else if (polytool_SmartLines())
        EditBar_SetValues(0, {}, nullptr, nullptr);
}

}  // namespace

// The last Control state lives in the shared state so that it survives between calls. The function
// hands itself to the shared hook along with PlaceCopy, which runs for the clicks, and reports
// whether there is a polygon to copy.
int16_t polytool_OnControlKey(int16_t) {
    PolyToolState& state = polytool_State();
    return drawtool_ControlCopyHook(&state.lastControl, polytool_OnControlKey, state.current != nullptr,
                                    POLYTOOL_TEXT_COPY_MODE, PlaceCopy);
}

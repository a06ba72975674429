// The "Corner:" palette, its tools and the trim palette's Corner Trim (see
// corner.h). Each corner is one undo command; a typed value makes the last
// corner again while the command that made it is still on top of the history.
#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/ports/beep_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/corner/corner.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/draw_palette.h"
#include "modeling/tools/draw/sketch_port.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int16_t kCursorArrow = 38;
// Value kinds for EditBar_SetValues, one for each value shown; the distance and angle tool passes
// one of each.
constexpr uint8_t kKindLength = 11;
constexpr uint8_t kKindAngle = 4;

constexpr DrawPaletteItem kItems[CORNER_ITEM_COUNT] = {
    {1300, 634, 635, "Fillet 2"},
    {1301, 636, 637, "Fillet 3"},
    {1302, 638, 639, "Chamfer"},
    {1303, 640, 641, "Chamfer Ang"},
};

// The prompts and cursor of a two-curve tool (its undo names, 616 / 611,
// 621 / 617 and 626 / 622, are given where its commands are made).
struct ToolTexts {
    // Text ids of the prompts: `first` ones show before the first curve is picked, `second` ones
    // after it; Trim or Keep follows the Control key.
    uint32_t firstTrim, firstKeep, secondTrim, secondKeep;
    int16_t cursor;
    int16_t pickKind;
};
constexpr ToolTexts kFillet2 = {615, 613, 614, 2081, 92, CORNER_PICK_FILLET};
constexpr ToolTexts kChamfer = {620, 2083, 619, 2082, 95, CORNER_PICK_CHAMFER};
constexpr ToolTexts kChamferAngle = {625, 2085, 624, 2084, 95, CORNER_PICK_CHAMFER};
// First and second ids are equal here, so the prompt changes with the Control key but not with the
// progress of the pick.
constexpr ToolTexts kFillet3 = {628, 627, 628, 627, 100, CORNER_PICK_FILLET3};
constexpr uint32_t kLabelRadius = 612;
constexpr uint32_t kLabelDistance = 618;
constexpr uint32_t kLabelAngle = 623;

// Shared through corner_State() with the pick functions, which read the trim mode and write the
// picked curves, the prompt and, after a drag, the last picks.
CornerState g_state;

PopUpClass* Palette(int16_t id = CORNER_PALETTE_ID) {
    PopUpClass* palette = nullptr;
    // Null when no palette has this id, which the callers have to allow for.
    return popup_FindById(id, &palette) ? palette : nullptr;
}

// Remembers the corner just made: its entity goes to the edit bar with the
// command that made it; a corner without one detaches the bar.
void Remember(EntData* made, EntData* first, EntData* second, const Pt3D& guide, const Pt3D picks[2]) {
    CornerState& s = g_state;
    s.lastCurves[0] = first;
    s.lastCurves[1] = second;
    s.lastGuide = guide;
    s.lastPicks[0] = picks[0];
    s.lastPicks[1] = picks[1];
    // The top of the history is read after the command has ended, so its sequence number is the
    // one of the command that made this corner.
    UndoList* history = undo_GetCurrent();
    const UndoCmd* top = history != nullptr ? history->TopUndoCmd() : nullptr;
    s.attached = made;
    // The number pairs the entity with its command. Any later command on top has another number,
    // which is how UndoAttached knows that the corner is no longer the last thing done.
    s.attachedSequence = made != nullptr && top != nullptr ? top->Sequence() : 0;
    if (made != nullptr)
        EditBar_SetEntity(made);
    else
        EditBar_ReleaseEntity(false);
}

// Takes back the command of the attached corner when it is still the top
// one; false (nothing changed) otherwise.
bool UndoAttached() {
    CornerState& s = g_state;
    UndoList* history = undo_GetCurrent();
    const UndoCmd* top = history != nullptr ? history->TopUndoCmd() : nullptr;
    // All of these must hold: there is an attached corner, its command is still on top, the edit
    // bar still shows that entity, and both source curves are known. Without the sequence test a
    // typed value could undo some unrelated later command.
    if (s.attached == nullptr || top == nullptr || top->Sequence() != s.attachedSequence ||
        EditBar_GetEntity(true) != s.attached || s.lastCurves[0] == nullptr || s.lastCurves[1] == nullptr)
        return false;
    history->PerformUndo(0);
    // Cleared after the undo, so a second call finds nothing attached and cannot take back one
    // more command. The last curves, guide and picks stay, as the corner is made again from them.
    s.attached = nullptr;
    s.attachedSequence = 0;
    EditBar_ReleaseEntity(false);
    return true;
}

void ShowRadius() {
    const double value = g_state.filletRadius;
    EditBar_SetValues(1, {IString_Text(kLabelRadius)}, &value, &kKindLength);
}

void ShowDistance() {
    const double value = g_state.chamferDistance;
    EditBar_SetValues(1, {IString_Text(kLabelDistance)}, &value, &kKindLength);
}

void ShowDistanceAngle() {
    const double values[2] = {g_state.chamferDistance, g_state.chamferAngle};
    static const uint8_t kKinds[2] = {kKindLength, kKindAngle};
    EditBar_SetValues(2, {IString_Text(kLabelDistance), IString_Text(kLabelAngle)}, values, kKinds);
}

// The Control handler of a two-curve tool: held, the curves are kept.
int16_t ControlKey(const ToolTexts& texts) {
    CornerState& s = g_state;
    const int32_t stamp = drawtool_ControlStamp();
    // Set from the first click on, and reset to null when corner_PickTwoCurves starts over.
    const bool started = s.picked[0] != nullptr;
    if (!drawtool_IsPressStamp(stamp)) {
        s.trimMode = CORNER_TRIM;
        // Letting Control go returns to trimming at once, even between the two clicks; the mode in
        // force after the second click is the one the corner gets.
        drawtool_Status(1, started ? texts.secondTrim : texts.firstTrim);
    } else if (stamp != s.lastControl) {
        s.trimMode = CORNER_KEEP;
        s.lastControl = stamp;
        drawtool_Status(4, started ? texts.secondKeep : texts.firstKeep);
    }
    return 0;
}

// The passes of a two-curve tool until it is left; `make` makes one corner.
template <typename Make>
void TwoCurveTool(const ToolTexts& texts, int16_t startControl, AppState::KeyHook hook, Make make) {
    CornerState& s = g_state;
    // Every tool starts out trimming and with nothing attached, so a value typed before its first
    // corner sets the size for later corners and changes no corner made by another tool.
    s.trimMode = CORNER_TRIM;
    s.attached = nullptr;
    s.attachedSequence = 0;
    // The caller's start value replaces the stamp left by the previous tool, which would otherwise
    // make ControlKey take a press with that stamp as handled.
    s.lastControl = startControl;
    drawtool_SetControlHook(hook);
    // Held outside the loop because corner_PickTwoCurves gets pointers into these strings; they
    // must outlive each call.
    const std::string secondTrim = IString_Text(texts.secondTrim);
    const std::string secondKeep = IString_Text(texts.secondKeep);
    while (gLeaveTool == 0) {
        win_SetCursorShape(texts.cursor);
        // The trim mode carries over from one pass to the next, so with Control still held the
        // next corner starts with the keep prompt.
        const uint32_t prompt = s.trimMode == CORNER_TRIM ? texts.firstTrim : texts.firstKeep;
        drawtool_Status(1, prompt);
        // Kept as text because corner_OnShiftKey shows it again when Shift is let go.
        s.prompt = IString_Text(prompt);
        // Offers the last corner to the edit bar again, unless it has been deleted since, for
        // example by an undo.
        if (s.attached != nullptr && s.attached->Flags().DeleteState() == ENT_LIVE)
            EditBar_SetEntity(s.attached);
        EntData* curves[2] = {nullptr, nullptr};
        Pt3D guide, picks[2];
        // A refused or cancelled pick only starts another pass; the loop itself ends through
        // gLeaveTool.
        if (corner_PickTwoCurves(texts.pickKind, curves, &guide, picks, secondTrim.c_str(),
                                 secondKeep.c_str(), Palette()) == 0)
            continue;
        make(curves, guide, picks);
    }
    // The hook and the edit bar handler belong to this tool and are taken off before it returns,
    // so that later keys and typed values do not reach it.
    drawtool_SetControlHook(nullptr);
    EditBar_Setup(nullptr, true);
    win_SetCursorShape(kCursorArrow);
}

// Reads a typed value: false, with a beep, for text that is no number or a
// value `valid` refuses.
template <typename Valid>
bool ReadTyped(const std::string& text, double* value, Valid valid) {
    double v = 0.0;
    // The number is parsed first, so `valid` sees only finite values. On failure *value keeps what
    // it had.
    if (!corner_ReadNumber(text, &v) || !valid(v)) {
        beep_Port().win_Beep();
        return false;
    }
    *value = v;
    return true;
}

}  // namespace

CornerState& corner_State() {
    return g_state;
}

void corner_ResetState() {
    // The chamfer angle survives a reset; everything else, including the attached corner and the
    // last curves, returns to the defaults of CornerState.
    const double angle = g_state.chamferAngle;
    g_state = CornerState();
    g_state.chamferAngle = angle;
}

bool corner_ReadNumber(const std::string& text, double* value) {
    // Created once and kept. With the "C" locale the decimal separator is a point whatever locale
    // the process uses, so "2.5" is read the same everywhere.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (cLocale == static_cast<locale_t>(nullptr))
        return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = strtod_l(begin, &end, cLocale);
    // Refuses text that does not start with a number, and also infinities and NaN: "1e999"
    // overflows to infinity and ends here.
    if (end == begin || !std::isfinite(v))
        return false;
    // Blanks after the number are allowed, other text is not: "2.5 " gives 2.5, while "2.5x" is
    // refused and leaves *value alone.
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return false;
    *value = v;
    return true;
}

// Makes one fillet, or a sharp corner for the trim tool, as one undo command. Success is decided
// by `changed`, not by the arc, since a corner can be made without a new entity; *made is then
// null although the result is true.
bool corner_FilletCommand(uint32_t nameId, EntData* first, EntData* second, double radius, const Pt3D& guide,
                          const Pt3D* picks, int16_t mode, EntData** made) {
    if (made != nullptr)
        *made = nullptr;
    bool changed = false;
    EntData* arc = nullptr;
    {
        DrawCommand command(nameId);
        // Both curves are recorded before corner_MakeFillet, which may change them.
        command.RecordPoints(first);
        command.RecordPoints(second);
        arc = corner_MakeFillet(first, second, radius, guide, picks, mode, &changed);
        if (arc != nullptr) {
            if (!command.Append(arc)) {
                // An arc that was not accepted still belongs to this function, so it is deleted
                // here; once Append succeeds it must not be.
                delete arc;
                return false;
            }
            auxview_AddToActiveView(arc);
            sketch_OnCornerCurve(first, second, arc, mode);
        }
        if (!changed)
            return false;
        if (!command.Keep())
            return false;
    }
    Remember(arc, first, second, guide, picks);
    // The radius that really made the corner, which can differ from filletRadius once a new value
    // is typed. corner_OnFillet2Typed falls back on it.
    g_state.attachedSize = radius;
    if (made != nullptr)
        *made = arc;
    return true;
}

// No radius is passed in: the three curves determine the circle. Remember is not called either, so
// a typed value does not make this fillet again.
bool corner_Fillet3Command(EntData* const curves[3], const Pt3D picks[3], int16_t mode, EntData** made) {
    if (made != nullptr)
        *made = nullptr;
    Pt3D tangents[3];
    // The arc is built while the curves are still whole; the trimming below then cuts them at the
    // tangent points found here.
    EntData* arc = corner_MakeFillet3(curves, picks, tangents);
    if (arc == nullptr)
        return false;
    {
        DrawCommand command(629);
        if (mode == CORNER_TRIM && corner_TrimToFillet3(tangents, curves) == 0) {
            delete arc;
            return false;
        }
        // Done in both modes, so the constraints of the three curves go even when the curves
        // themselves are kept.
        for (int i = 0; i < 3; ++i)
            sketch_ConstraintPort().DeleteConstraints(curves[i]);
        if (!command.Append(arc)) {
            delete arc;
            return false;
        }
        auxview_AddToActiveView(arc);
        if (!command.Keep())
            return false;
    }
    if (made != nullptr)
        *made = arc;
    return true;
}

// Makes one chamfer line as one undo command; the plain chamfer passes an angle of 0. The picks
// are not used to build the line, only remembered for making it again.
bool corner_ChamferCommand(uint32_t nameId, EntData* first, EntData* second, double distance, double angle,
                           const Pt3D& guide, const Pt3D* picks, int16_t mode, EntData** made) {
    if (made != nullptr)
        *made = nullptr;
    EntData* line = nullptr;
    {
        DrawCommand command(nameId);
        command.RecordPoints(first);
        command.RecordPoints(second);
        line = corner_MakeChamfer(first, second, distance, angle, guide, mode);
        if (line == nullptr) {
            // A chamfer needs its line, so null is a plain failure and is reported in the status
            // line.
            drawtool_Status(4, CORNER_TEXT_NO_CHAMFER);
            return false;
        }
        if (!command.Append(line)) {
            delete line;
            return false;
        }
        auxview_AddToActiveView(line);
        sketch_ConstraintPort().DeleteConstraints(first);
        sketch_ConstraintPort().DeleteConstraints(second);
        if (!command.Keep())
            return false;
    }
    Remember(line, first, second, guide, picks);
    if (made != nullptr)
        *made = line;
    return true;
}

// Starts from 0.5 and 0.25 and replaces both for two document units: unit 4 gives 10.0 converted
// from that unit, unit 5 gives 1.0. The angle is not touched.
void corner_InitDefaults() {
    g_state.filletRadius = 0.5;
    g_state.chamferDistance = 0.25;
    const int16_t unit = UNIT_GetDocumentUnit();
    if (unit == 4)
        g_state.filletRadius = g_state.chamferDistance = UNIT_FromDisplay(10.0, 4);
    else if (unit == 5)
        g_state.filletRadius = g_state.chamferDistance = UNIT_FromDisplay(1.0, 5);
}

bool corner_BuildPalette() {
    PopUpClass* palette = drawtool_NewToolsFlyout(CORNER_PALETTE_ID);
    palette->SetName(IString_Text(CORNER_TEXT_PALETTE_NAME));
    palette->SetKey("Corner:");
    drawtool_AddPaletteItems(palette, kItems, CORNER_ITEM_COUNT);
    const bool open = drawtool_OpenPalette(palette);
    // Runs whether or not the palette opened, so the sizes are set in either case.
    corner_InitDefaults();
    return open;
}

void corner_RegisterPalette() {
    palette_SetBuilder(PALETTE_STEP_CORNER_FLYOUT, PaletteBuilder{[] { corner_BuildPalette(); }, {}});
}

void corner_UnregisterPalette() {
    // Puts an empty builder in the same step instead of leaving the old one registered.
    palette_SetBuilder(PALETTE_STEP_CORNER_FLYOUT, PaletteBuilder{});
}

// Runs the selected tool over and over. A tool returns once gLeaveTool is set, so another turn
// needs it cleared by the time ContinueToolLoop returns.
void corner_Run() {
    selection_Port().DeselectAll(true);
    if (globals != nullptr)
        globals->InPaletteLoop = 1;
    while (gLeaveTool == 0) {
        PopUpClass* palette = Palette();
        switch (palette != nullptr ? palette->GetSelection() : -1) {
            case CORNER_ITEM_FILLET2:
                corner_Fillet2();
                break;
            case CORNER_ITEM_FILLET3:
                corner_Fillet3();
                break;
            case CORNER_ITEM_CHAMFER:
                corner_Chamfer();
                break;
            case CORNER_ITEM_CHAMFER_ANGLE:
                corner_ChamferAngle();
                break;
            default:
                // Without a palette or a known selection it waits for a click, which keeps the
                // loop from spinning.
                input_WaitForClick();
                break;
        }
        // Looked up again because the palette may be gone after the tool has run; the break still
        // passes the reset of InPaletteLoop.
        palette = Palette();
        if (palette == nullptr)
            break;
        palette->ContinueToolLoop();
    }
    if (globals != nullptr)
        globals->InPaletteLoop = 0;
}

void corner_Fillet2() {
    // The value is shown before the handler is set up, and again after each corner, as making one
    // changes what the edit bar is attached to.
    ShowRadius();
    EditBar_Setup(corner_OnFillet2Typed, true);
    TwoCurveTool(kFillet2, -3, corner_OnFillet2ControlKey,
                 [](EntData* const curves[2], const Pt3D& guide, const Pt3D picks[2]) {
                     corner_FilletCommand(616, curves[0], curves[1], g_state.filletRadius, guide, picks,
                                          g_state.trimMode, nullptr);
                     ShowRadius();
                 });
}

void corner_Fillet3() {
    CornerState& s = g_state;
    s.trimMode = CORNER_TRIM;
    s.lastControl = -2;
    drawtool_SetControlHook(corner_OnFillet3ControlKey);
    while (gLeaveTool == 0) {
        win_SetCursorShape(kFillet3.cursor);
        drawtool_Status(1, s.trimMode == CORNER_TRIM ? kFillet3.firstTrim : kFillet3.firstKeep);
        EntData* curves[3] = {nullptr, nullptr, nullptr};
        Pt3D picks[3];
        // Three curves or nothing: a failed pick starts again from the first curve.
        if (corner_PickThreeCurves(kFillet3.pickKind, curves, picks) == 0)
            continue;
        selection_Port().DeselectAll(true);
        corner_Fillet3Command(curves, picks, s.trimMode, nullptr);
    }
    drawtool_SetControlHook(nullptr);
    win_SetCursorShape(kCursorArrow);
}

void corner_Chamfer() {
    ShowDistance();
    EditBar_Setup(corner_OnChamferTyped, true);
    TwoCurveTool(kChamfer, -4, corner_OnChamferControlKey,
                 [](EntData* const curves[2], const Pt3D& guide, const Pt3D picks[2]) {
                     corner_ChamferCommand(621, curves[0], curves[1], g_state.chamferDistance, 0.0, guide,
                                           picks, g_state.trimMode, nullptr);
                     ShowDistance();
                 });
}

void corner_ChamferAngle() {
    ShowDistanceAngle();
    EditBar_Setup(corner_OnChamferAngleTyped, true);
    TwoCurveTool(kChamferAngle, -5, corner_OnChamferAngleControlKey,
                 [](EntData* const curves[2], const Pt3D& guide, const Pt3D picks[2]) {
                     corner_ChamferCommand(626, curves[0], curves[1], g_state.chamferDistance,
                                           g_state.chamferAngle, guide, picks, g_state.trimMode, nullptr);
                     ShowDistanceAngle();
                 });
}

void corner_TrimTool(int16_t paletteId) {
    // Used for both the trim and the keep prompt, since this tool installs no Control hook and
    // passes CORNER_SHARP whatever the trim mode is.
    const std::string second = IString_Text(630);
    while (gLeaveTool == 0) {
        win_SetCursorShape(98);
        drawtool_Status(1, 631);
        g_state.prompt = IString_Text(631);
        EntData* curves[2] = {nullptr, nullptr};
        Pt3D guide, picks[2];
        if (corner_PickTwoCurves(CORNER_PICK_TRIM, curves, &guide, picks, second.c_str(), second.c_str(),
                                 Palette(paletteId)) == 0)
            continue;
        corner_FilletCommand(632, curves[0], curves[1], 0.0, guide, picks, CORNER_SHARP, nullptr);
    }
    win_SetCursorShape(kCursorArrow);
}

int16_t corner_OnFillet2Typed(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    double radius = 0.0;
    // Zero is a valid radius, unlike the chamfer distance, which must be greater than 0.
    if (!ReadTyped(texts[0], &radius, [](double v) { return v >= 0.0; })) {
        EditBar_KeepEntity();
        if (live == 0)
            ShowRadius();
        return 0;
    }
    g_state.filletRadius = radius;
    // While the user is still typing the value is only stored; remaking the corner at every
    // keystroke would fill the history with commands.
    if (live != 0)
        return 0;
    // A copy, because UndoAttached and the Remember inside a successful command write to g_state
    // while the old curves, guide, picks and size are still needed.
    const CornerState s = g_state;
    // With nothing to undo the command is not tried, and the radius just applies to the next
    // fillet. If a fillet of 2 is attached and 50 is refused, the undo has already removed it, so
    // the branch makes it again with 2 and shows 2.
    if (UndoAttached() && !corner_FilletCommand(611, s.lastCurves[0], s.lastCurves[1], radius, s.lastGuide,
                                                s.lastPicks, s.trimMode, nullptr)) {
        // The corner refused the radius (its message said why): the last fillet
        // comes back as it was, still attached, so the next good radius makes
        // it again.
        beep_Port().win_Beep();
        g_state.filletRadius = s.attachedSize;
        corner_FilletCommand(611, s.lastCurves[0], s.lastCurves[1], s.attachedSize, s.lastGuide, s.lastPicks,
                             s.trimMode, nullptr);
        EditBar_KeepEntity();
    }
    ShowRadius();
    return 0;
}

int16_t corner_OnChamferTyped(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    double distance = 0.0;
    if (!ReadTyped(texts[0], &distance, [](double v) { return v > 0.0; }))
        return 0;
    g_state.chamferDistance = distance;
    // The new distance already applies to the next chamfer; the last one is made again only when
    // the entry is finished.
    if (live != 0)
        return 0;
    const CornerState s = g_state;
    if (UndoAttached())
        corner_ChamferCommand(617, s.lastCurves[0], s.lastCurves[1], distance, 0.0, s.lastGuide, s.lastPicks,
                              s.trimMode, nullptr);
    ShowDistance();
    return 0;
}

int16_t corner_OnChamferAngleTyped(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    double distance = 0.0, angle = 0.0;
    // Both texts must be good before either value is stored, so a bad angle does not leave a new
    // distance behind. The angle must lie strictly between 0 and 180: 45 passes, 180 does not.
    if (!ReadTyped(texts[0], &distance, [](double v) { return v > 0.0; }) ||
        !ReadTyped(texts[1], &angle, [](double v) { return v > 0.0 && v < 180.0; }))
        return 0;
    g_state.chamferDistance = distance;
    g_state.chamferAngle = angle;
    if (live != 0)
        return 0;
    const CornerState s = g_state;
    // Distance and angle go into one command, so a single undo takes back both changes.
    if (UndoAttached())
        corner_ChamferCommand(622, s.lastCurves[0], s.lastCurves[1], distance, angle, s.lastGuide,
                              s.lastPicks, s.trimMode, nullptr);
    ShowDistanceAngle();
    return 0;
}

int16_t corner_OnFillet2ControlKey(int16_t) {
    return ControlKey(kFillet2);
}

int16_t corner_OnFillet3ControlKey(int16_t) {
    return ControlKey(kFillet3);
}

int16_t corner_OnChamferControlKey(int16_t) {
    return ControlKey(kChamfer);
}

int16_t corner_OnChamferAngleControlKey(int16_t) {
    return ControlKey(kChamferAngle);
}

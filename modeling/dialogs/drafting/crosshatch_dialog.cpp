// The Cross Hatch window (see crosshatch_dialog.h).
#include "modeling/dialogs/drafting/crosshatch_dialog.h"

#include <strings.h>

#include <cmath>
#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/drafting/hatching/hatch_commands.h"
#include "modeling/drafting/hatching/hatch_library.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/ownerdraw.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "platform/win/winpaint.h"

namespace {

// Browses a shared library tree through three lists, each showing the current index that its tree
// level remembers. A choice cascades downwards, from standard to group to pattern, and ends by
// copying the pattern into working_, which the preview draws and Apply uses together with the two
// number fields. The selection drives it the other way: UpdateFromSelection sets working_ from the
// selected hatches or gCurHatchPattern, and ShowPattern moves the lists to match. g_fieldWrites
// counts the window's own field updates so that they don't trigger preview redraws. A single
// window, held in g_window, serves until CrossHatch_Delete.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kModeless = 0x8000000;
constexpr uint32_t kAngleFormat = 6;
constexpr int16_t kScaleWidth = 16;
constexpr double kPixelsPerUnit = 10.0;
// Values closer than this count as equal, so rounding in the unit conversion does not make equal
// hatches look mixed.
constexpr double kSameValue = 1e-8;
constexpr double kMaxRotation = 180.0;

std::unique_ptr<kelCrossHatchDlgC> g_window;
// Writes of the window's own fields in progress: the preview waits for the
// outermost one to end.
int g_fieldWrites = 0;

// A scope guard, so the count drops again on every way out. Counting lets guards nest, and copying
// is deleted because a copy's destructor would lower the count a second time.
class FieldWrite {
  public:
    FieldWrite() { ++g_fieldWrites; }
    ~FieldWrite() { --g_fieldWrites; }
    FieldWrite(const FieldWrite&) = delete;
    FieldWrite& operator=(const FieldWrite&) = delete;
};

// 45 and 45.000000001 count as the same, 45 and 45.001 as different.
bool Differ(double a, double b) {
    return std::fabs(a - b) >= kSameValue;
}

bool SameName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The pattern with its scale shown in the document's unit.
HatchDef InDisplayUnit(const HatchDef& pattern) {
    // The conversion is done on a copy, so the source keeps its inches. In a millimetre document a
    // stored scale of 1 is shown as 25.4.
    HatchDef shown = pattern;
    shown.scale = UNIT_ToDisplay(pattern.scale, UNIT_DOCUMENT);
    return shown;
}

// Limits the value before narrowing, so a far-off point stays at the edge of the 16-bit range
// instead of wrapping: 40000 gives 32767. Halves round away from zero, and a NaN gives 32767
// because fmin returns its other operand.
int16_t Clamp16(double v) {
    return static_cast<int16_t>(std::lround(std::fmax(-32768.0, std::fmin(32767.0, v))));
}

}  // namespace

// Needs no window: it builds a closed outline the size of the rectangle, lets the pattern generate
// its lines over it and maps the points back to pixels. An unnamed pattern or an invalid rectangle
// gives an empty result.
std::vector<kelPoint> CrossHatch_PreviewSegments(const HatchDef& pattern, const kelRect& rect) {
    std::vector<kelPoint> segments;
    if (pattern.name.empty() || !rect.IsValid())
        return segments;
    // The rectangle's corners in the preview's own plane frame.
    const double width = (rect.right - rect.left) / kPixelsPerUnit;
    // A rectangle of 100 by 50 pixels becomes 10 by 5 units. With left 20 and bottom 80, the plane
    // point (2, 1) comes out at pixel (40, 70).
    const double height = (rect.bottom - rect.top) / kPixelsPerUnit;
    const Pt3D corners[4] = {{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}};
    // Owns the four lines; boundary only borrows them, so edges must live until GenerateLines is
    // done.
    std::vector<std::unique_ptr<LineClass>> edges;
    std::vector<EntData*> boundary;
    for (int i = 0; i < 4; ++i) {
        // The modulo joins the last corner to the first and so closes the outline.
        edges.push_back(std::make_unique<LineClass>(&corners[i], &corners[(i + 1) % 4]));
        boundary.push_back(edges.back().get());
    }
    HatchDef atUnitScale = pattern;
    // Changed on a copy, so the caller's scale survives. It also means that typing another scale
    // leaves the preview's lines as they are.
    atUnitScale.scale = 1.0;
    std::vector<Pt3D> points;
    atUnitScale.GenerateLines(boundary, &points);
    // Clearing the lowest bit rounds an odd count down, 7 to 6, to match the loop, which takes
    // whole pairs only.
    segments.reserve(points.size() & ~std::size_t{1});
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
        for (const Pt3D& p : {points[i], points[i + 1]})
            segments.push_back(kelPoint{Clamp16(rect.left + p.x * kPixelsPerUnit),
                                        Clamp16(rect.bottom - p.y * kPixelsPerUnit)});
    return segments;
}

// ---- the window ----

kelCrossHatchDlgC::kelCrossHatchDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(XHATCH_STR_TITLE).c_str(), dlg_UnitBox(402, 244), flags, helpValue,
                "Cross Hatch"),
      preview_(dlg_UnitRect(291, 63, 387, 166)) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    AddControl(new kelTextControl(this, 101, 0, IString_Text(2190).c_str(), dlg_UnitRect(8, 10, 70, 22)));
    AddControl(new kelDropDownControl(this, XHATCH_STANDARDS, 0, dlg_UnitRect(74, 6, 394, 160)));
    AddControl(new kelGroupControl(this, 104, 0, IString_Text(2191).c_str(), dlg_UnitRect(8, 28, 140, 200)));
    AddControl(new kelListControl(this, XHATCH_GROUPS, 0, dlg_UnitRect(14, 42, 134, 194), 0));
    AddControl(
        new kelGroupControl(this, 106, 0, IString_Text(2189).c_str(), dlg_UnitRect(146, 28, 394, 200)));
    AddControl(new kelListControl(this, XHATCH_PATTERNS, 0, dlg_UnitRect(152, 42, 285, 194), 0));
    AddControl(new kelGroupControl(this, 109, 0, IString_Text(2192).c_str(), dlg_UnitRect(8, 202, 394, 240)));
    AddControl(
        new kelTextControl(this, 110, 0x4, IString_Text(2193).c_str(), dlg_UnitRect(14, 218, 70, 230)));
    AddControl(new kelEditControl(this, XHATCH_ROTATION, 0, "", dlg_UnitRect(74, 214, 144, 234)));
    AddControl(
        new kelTextControl(this, 112, 0x4, IString_Text(2194).c_str(), dlg_UnitRect(150, 218, 196, 230)));
    AddControl(new kelEditControl(this, XHATCH_SCALE, 0, "", dlg_UnitRect(200, 214, 270, 234)));
    AddControl(new kelPushBtnControl(this, XHATCH_APPLY, 0x1, IString_Text(XHATCH_STR_APPLY).c_str(),
                                     dlg_UnitRect(310, 212, 388, 234)));
}

kelCrossHatchDlgC::~kelCrossHatchDlgC() {
    SavePosition();
}

// Shows one library level in a list control and selects the item the level remembers. A null level
// just empties the list.
void kelCrossHatchDlgC::FillList(int32_t id, ItemList* level) {
    auto* list = dynamic_cast<kelBaseListControl*>(FindControl(id));
    if (list == nullptr)
        return;
    list->ResetContent();
    if (level == nullptr)
        return;
    for (int32_t i = 0; i < level->Count(); ++i)
        list->AddString(level->Item(i).displayName.c_str());
    // An index that can't be selected is reset in the level as well as in the list, so the two
    // agree: with 5 items, a remembered 7 becomes 0. An empty level also ends at index 0, so an
    // index must be checked against Count() before Item() is called.
    if (!list->SetCurSel(level->currentIndex) || level->currentIndex >= level->Count()) {
        level->currentIndex = 0;
        list->SetCurSel(0);
    }
}

void kelCrossHatchDlgC::EnableControls() {
    const bool usable = gHatchLibrary.Count() > 0;
    for (int32_t id : {XHATCH_STANDARDS, XHATCH_GROUPS, XHATCH_PATTERNS, XHATCH_ROTATION, XHATCH_SCALE})
        EnableItem(id, usable);
    EnableItem(XHATCH_APPLY, usable);
}

void kelCrossHatchDlgC::Initialise() {
    // The change handlers return early while these are null, so nothing works on a level from an
    // earlier showing.
    groupLevel_ = nullptr;
    patternLevel_ = nullptr;
    {
        FieldWrite writing;
        for (int32_t id : {XHATCH_STANDARDS, XHATCH_GROUPS, XHATCH_PATTERNS})
            FillList(id, nullptr);
        SetItemText(XHATCH_ROTATION, "");
        SetItemText(XHATCH_SCALE, "");
    }
    // Loads only when the library is empty. The result is ignored because the count tested next
    // tells whether there is anything to show.
    if (gHatchLibrary.Count() == 0)
        (void)HatchLib_Load(nullptr, nullptr, false);
    if (gHatchLibrary.Count() > 0) {
        FillList(XHATCH_STANDARDS, &gHatchLibrary);
        // Forced, because FillList has just selected the index that is already current; an
        // unforced call would return at once and leave the other lists empty.
        OnStandardChanged(true);
    }
    EnableControls();
    // Comes last so that the pattern of the selection replaces the library choice the cascade has
    // just made.
    UpdateFromSelection(gSelect);
}

void kelCrossHatchDlgC::OnStandardChanged(bool forced) {
    auto* list = dynamic_cast<kelBaseListControl*>(FindControl(XHATCH_STANDARDS));
    int32_t index = -1;
    if (list == nullptr || !list->GetCurSel(&index, nullptr, 0) || index < 0 ||
        index >= gHatchLibrary.Count())
        return;
    if (index == gHatchLibrary.currentIndex && !forced)
        return;
    HatchLibItem& item = gHatchLibrary.Item(index);
    if (item.children == nullptr) {
        FillList(XHATCH_GROUPS, nullptr);
        FillList(XHATCH_PATTERNS, nullptr);
        return;
    }
    // Must be set before OnGroupChanged, which reads its items from this level.
    groupLevel_ = item.children.get();
    gHatchLibrary.currentIndex = index;
    FillList(XHATCH_GROUPS, groupLevel_);
    // Forced for the same reason as in Initialise. Each level keeps its own index, so going back
    // to a standard brings back the group and pattern last chosen there.
    OnGroupChanged(true);
}

// The same step one level down: it needs groupLevel_, sets patternLevel_ and passes control on to
// OnPatternChanged.
void kelCrossHatchDlgC::OnGroupChanged(bool forced) {
    if (groupLevel_ == nullptr)
        return;
    auto* list = dynamic_cast<kelBaseListControl*>(FindControl(XHATCH_GROUPS));
    int32_t index = -1;
    if (list == nullptr || !list->GetCurSel(&index, nullptr, 0) || index < 0 || index >= groupLevel_->Count())
        return;
    if (index == groupLevel_->currentIndex && !forced)
        return;
    HatchLibItem& item = groupLevel_->Item(index);
    if (item.children == nullptr) {
        FillList(XHATCH_PATTERNS, nullptr);
        return;
    }
    patternLevel_ = item.children.get();
    groupLevel_->currentIndex = index;
    FillList(XHATCH_PATTERNS, patternLevel_);
    OnPatternChanged(true);
}

void kelCrossHatchDlgC::OnPatternChanged(bool forced) {
    if (patternLevel_ == nullptr)
        return;
    auto* list = dynamic_cast<kelBaseListControl*>(FindControl(XHATCH_PATTERNS));
    int32_t index = -1;
    if (list == nullptr || !list->GetCurSel(&index, nullptr, 0) || index < 0 ||
        index >= patternLevel_->Count())
        return;
    const HatchLibItem& item = patternLevel_->Item(index);
    // Choosing the current pattern again keeps the scale and rotation the user has typed, and an
    // item without a pattern changes nothing.
    if ((index == patternLevel_->currentIndex && !forced) || item.pattern == nullptr)
        return;
    // The whole definition is copied, so values typed for the previous pattern are dropped and
    // later typing does not reach the library's entry.
    working_ = *item.pattern;
    SetFields(working_.scale, working_.rotation);
    RedrawPreview();
    patternLevel_->currentIndex = index;
}

// The exact comparisons work because callers pass the two marker constants themselves, not
// computed values. Neither can be mistaken for an accepted entry: 0 lies below XHATCH_MIN_SCALE
// and 999 beyond kMaxRotation.
void kelCrossHatchDlgC::SetFields(double scale, double rotation) {
    FieldWrite writing;
    if (scale == XHATCH_MIXED_SCALE)
        SetItemText(XHATCH_SCALE, "");
    else
        SetItemDouble(XHATCH_SCALE, scale, 0, kScaleWidth);
    if (rotation == XHATCH_MIXED_ROTATION)
        SetItemText(XHATCH_ROTATION, "");
    else
        SetItemAngle(XHATCH_ROTATION, rotation, kAngleFormat);
}

// Only marks the area for repainting; the drawing is done by DrawPreview at a later paint event.
void kelCrossHatchDlgC::RedrawPreview() {
    if (g_fieldWrites > 0 || GetHwnd() == nullptr)
        return;
    // InvalidateRect leaves out the right and bottom edges of its rectangle, hence the extra
    // pixel: to repaint column 100, right must be 101. No background erase is asked for, since
    // DrawPreview fills the area itself.
    const RECT area{preview_.left, preview_.top, preview_.right + 1, preview_.bottom + 1};
    InvalidateRect(GetHwnd(), &area, false);
}

// Climbs from the found pattern through its owner and parent levels, against the direction of the
// cascade, and sets the lists without calling the change handlers, which would copy the library's
// pattern over working_. With an empty or unknown name the lists stay put and only the two fields
// change.
void kelCrossHatchDlgC::ShowPattern(const char* name, double scale, double rotation) {
    const HatchLibItem* found = nullptr;
    if (name != nullptr && *name != '\0' && HatchLib_FindPattern(&gHatchLibrary, name, &found) &&
        found->owner != nullptr) {
        FieldWrite writing;
        ItemList* level = found->owner;
        int32_t index = 0;
        // The index goes into the level first, because FillList selects whatever the level
        // remembers.
        if (level->FindByName(found->name, &index))
            level->currentIndex = index;
        FillList(XHATCH_PATTERNS, level);
        patternLevel_ = level;
        if (ItemList* groups = level->parent; groups != nullptr) {
            groups->currentIndex = level->indexInParent;
            FillList(XHATCH_GROUPS, groups);
            groupLevel_ = groups;
            if (ItemList* root = groups->parent;
                root != nullptr && groups->indexInParent >= 0 && groups->indexInParent < root->Count()) {
                auto* standards = dynamic_cast<kelBaseListControl*>(FindControl(XHATCH_STANDARDS));
                // The standards list already holds the whole top level, so its selection is moved
                // by display name instead of refilling it.
                if (standards != nullptr)
                    standards->SelectString(root->Item(groups->indexInParent).displayName.c_str());
                root->currentIndex = groups->indexInParent;
            }
        }
    }
    SetFields(scale, rotation);
}

// Takes the first visible hatch as the reference and compares the others with it. For scales 1, 1
// and 2 the scale field is left empty while working_ keeps 1.
void kelCrossHatchDlgC::UpdateFromSelection(Selection* selection) {
    if (selection == nullptr)
        return;
    if (gHatchLibrary.Count() == 0) {
        SetTitle(IString_Text(XHATCH_STR_TITLE_NO_LIBRARY).c_str());
        return;
    }
    if (!IsOpen() || IsFinished())
        return;
    bool sawHatch = false;
    bool boundary = false;
    bool mixedName = false;
    bool mixedScale = false;
    bool mixedRotation = false;
    for (const PickResult& record : selection->SelList()) {
        EntData* entity = record.entity;
        if (entity == nullptr || !entity->IsVisible())
            continue;
        if (entity->Type() == ENT_HATCH) {
            // Converted before comparing, so that working_ and the fields hold the same unit.
            const HatchDef shown = InDisplayUnit(static_cast<HatchClass*>(entity)->Definition());
            if (!sawHatch) {
                working_ = shown;
                sawHatch = true;
                continue;
            }
            mixedName = mixedName || !SameName(shown.name, working_.name);
            mixedScale = mixedScale || Differ(shown.scale, working_.scale);
            mixedRotation = mixedRotation || Differ(shown.rotation, working_.rotation);
        } else if (hatch_IsHatchable(entity)) {
            // A hatchable boundary brings no pattern, but it makes Apply work on the selection
            // instead of setting the current pattern.
            boundary = true;
        }
    }
    nothingSelected_ = !sawHatch && !boundary;
    // Boundaries alone get the current pattern as their starting point, as an empty selection
    // does. When the hatches' names differ, the name is cleared: the preview then stays blank and
    // Apply refuses until a pattern is chosen.
    if (nothingSelected_ || !sawHatch)
        working_ = InDisplayUnit(gCurHatchPattern);
    else if (mixedName)
        working_.name.clear();
    ShowPattern(working_.name.empty() ? nullptr : working_.name.c_str(),
                mixedScale ? XHATCH_MIXED_SCALE : working_.scale,
                mixedRotation ? XHATCH_MIXED_ROTATION : working_.rotation);
    RedrawPreview();
    EnableItem(XHATCH_APPLY, gHatchLibrary.Count() > 0);
    SetTitle(IString_Text(nothingSelected_ ? XHATCH_STR_TITLE : XHATCH_STR_TITLE_SELECTION).c_str());
    SetItemText(XHATCH_APPLY,
                IString_Text(nothingSelected_ ? XHATCH_STR_SET_CURRENT : XHATCH_STR_APPLY).c_str());
}

void kelCrossHatchDlgC::DrawPreview() {
    win2d_BeginControlDraw(GetHwnd());
    win2d_SetColor(prefs_Port().GetBackgroundColor());
    // Filled before the segments are tested, so an unnamed pattern wipes the lines drawn earlier.
    win2d_FillRect(2, preview_.left, preview_.top, preview_.right, preview_.bottom, 0);
    const std::vector<kelPoint> segments = CrossHatch_PreviewSegments(working_, preview_);
    if (segments.empty())
        return;
    if (globals != nullptr)
        win2d_SetColor(globals->DefaultPen.GetColor());
    // The previous width is kept and put back after the lines, so later drawing on this port is
    // not affected.
    const int16_t width = win2d_SetPenWidth(1);
    for (std::size_t i = 0; i + 1 < segments.size(); i += 2)
        win2d_DrawLine(segments[i].x, segments[i].y, segments[i + 1].x, segments[i + 1].y);
    win2d_SetPenWidth(width);
}

void kelCrossHatchDlgC::Refuse(int32_t id, uint32_t text) {
    message_Port().MessageBox(1, IString_Text(text), IString_Text(HATCH_STR_CAPTION));
    kelControl* field = FindControl(id);
    if (field == nullptr)
        return;
    // Focus and selection come after the message box, so the user can type straight over the bad
    // entry.
    field->SetFocus(1);
    if (auto* edit = dynamic_cast<kelEditControl*>(field))
        edit->SelectAll();
}

// Stops at the first bad field, so the user gets one message at a time, scale before rotation.
bool kelCrossHatchDlgC::ReadFields(double* scale, double* rotation) {
    // The finite test is needed as well as the limit below, because a NaN compares false with
    // everything and would pass it.
    if (GetItemDouble(XHATCH_SCALE, scale) == 0 || !std::isfinite(*scale)) {
        Refuse(XHATCH_SCALE, XHATCH_STR_SCALE_NOT_NUMBER);
        return false;
    }
    if (*scale < XHATCH_MIN_SCALE) {
        Refuse(XHATCH_SCALE, XHATCH_STR_SCALE_TOO_SMALL);
        return false;
    }
    if (GetItemAngle(XHATCH_ROTATION, rotation) == 0 || !std::isfinite(*rotation)) {
        Refuse(XHATCH_ROTATION, XHATCH_STR_ROTATION_NOT_NUMBER);
        return false;
    }
    // Both ends are allowed: 180 and -180 pass, 180.5 does not.
    if (std::fabs(*rotation) > kMaxRotation) {
        Refuse(XHATCH_ROTATION, XHATCH_STR_ROTATION_RANGE);
        return false;
    }
    return true;
}

// Works in three stages: it refuses an unnamed pattern, reads the fields, then either sets the
// current pattern or hatches the selection. The values come from the fields and not from working_,
// which may still hold the last good value when a field does not read.
void kelCrossHatchDlgC::Apply(Selection* selection) {
    if (working_.name.empty()) {
        message_Port().MessageBox(1, IString_Text(XHATCH_STR_NO_PATTERN),
                                  IString_Text(XHATCH_STR_NO_PATTERN_CAPTION));
        return;
    }
    double scale = 0.0;
    double rotation = 0.0;
    if (!ReadFields(&scale, &rotation))
        return;
    if (selection == nullptr)
        return;
    // This is the state found by the last UpdateFromSelection; the selection is not examined again
    // here.
    if (nothingSelected_) {
        selection->BeginEndUpdate(SEL_UPDATE_BEGIN);
        gCurHatchPattern = working_;
        // Back to inches, the reverse of InDisplayUnit: 25.4 typed in a millimetre document is
        // stored as 1.
        gCurHatchPattern.scale = UNIT_FromDisplay(scale, UNIT_DOCUMENT);
        gCurHatchPattern.rotation = rotation;
        selection->BeginEndUpdate(SEL_UPDATE_END);
        return;
    }
    // A copy: the run's selection update refreshes this window, which
    // replaces the working pattern.
    const HatchDef pattern = working_;
    (void)Hatch_CreateFromSelection(selection, scale, rotation, pattern, false);
}

void kelCrossHatchDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG &&
        (event->code == KEL_DLG_INIT || event->code == KEL_DLG_PAINT)) {
        if (event->code == KEL_DLG_INIT) {
            // The base class handles the init event first; only then are the lists and fields
            // filled.
            kelDialog::HandleEvent(controlId, event);
            Initialise();
        } else {
            DrawPreview();
        }
        event->result = 1;
    } else if (event->code == KEL_LIST_SELCHANGE && controlId == XHATCH_STANDARDS) {
        OnStandardChanged(false);
    } else if (event->code == KEL_LIST_SELCHANGE && controlId == XHATCH_GROUPS) {
        OnGroupChanged(false);
    } else if (event->code == KEL_LIST_SELCHANGE && controlId == XHATCH_PATTERNS) {
        OnPatternChanged(false);
    } else if (event->code == KEL_LIST_DBLCLK && controlId == XHATCH_PATTERNS) {
        // A double-click on a pattern does the same as the Apply button.
        Apply(gSelect);
    } else if (event->code == KEL_EDIT_TEXTCHANGE &&
               (controlId == XHATCH_ROTATION || controlId == XHATCH_SCALE)) {
        // Typing that does not read is ignored: the last good value stays.
        double value = 0.0;
        // Each change is judged by itself: while 200 is typed, 2 and 20 are taken and 200 is not,
        // so the preview stays at 20. No message appears here; Apply reports what is still wrong.
        if (controlId == XHATCH_ROTATION && GetItemAngle(controlId, &value) != 0 && std::isfinite(value) &&
            std::fabs(value) <= kMaxRotation) {
            working_.rotation = value;
            RedrawPreview();
        } else if (controlId == XHATCH_SCALE && GetItemDouble(controlId, &value) != 0 &&
                   std::isfinite(value) && value >= XHATCH_MIN_SCALE) {
            working_.scale = value;
            RedrawPreview();
        }
        event->result = 1;
    } else if (kel_ButtonPushed(event, controlId, XHATCH_APPLY)) {
        Apply(gSelect);
        event->result = 1;
    } else {
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    // Reached after the events handled above, but not after those passed to the base class, which
    // return earlier.
    EnableItem(XHATCH_APPLY, gHatchLibrary.Count() > 0);
}

// ---- the single window ----

kelCrossHatchDlgC* CrossHatch_Window() {
    return g_window.get();
}

// Safe to call repeatedly: an existing window is reused, and one that is already open is left
// alone.
void CrossHatch_Show() {
    if (g_window == nullptr) {
        g_window = std::make_unique<kelCrossHatchDlgC>(0, kModeless);
        // If no native window was made, the object is dropped, so the next call tries again from
        // the start.
        if (g_window->GetHwnd() == nullptr) {
            g_window.reset();
            return;
        }
    }
    if (!g_window->IsOpen())
        g_window->DoModal();
}

void CrossHatch_Refresh() {
    if (g_window != nullptr)
        g_window->UpdateFromSelection(gSelect);
}

// Runs the destructor, after which pointers obtained from CrossHatch_Window no longer hold; a
// later CrossHatch_Show makes a new window.
void CrossHatch_Delete() {
    g_window.reset();
}

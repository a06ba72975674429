// The legend windows of the plots (see falsecolor_dialog.h).
#include "modeling/dialogs/modeling/falsecolor/falsecolor_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/facet_display.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/render_modes/analysis_display.h"
#include "modeling/display/window/window_document.h"
#include "modeling/input/input_wait.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winops.h"
#include "platform/win/wingeometry.h"

namespace {

// Lays out the legend window, turns its events into calls on a false-colour engine and paints what
// the engine holds. A subclass constructor lets the base lay out the bar, builds an engine with
// that many rows and hands it to SetEngine; until then the handlers find no engine and do little.
// Typed ends, bar clicks, resets and quantity changes go to the engine, which recolours the
// entities, after which the value column is refreshed and the window repainted through DrawScale.
// The subclass destructors write the range in force back to the window's settings.
// falsecolor_RunPlot drives the whole from switching the plot on to marking the document changed.
constexpr uint32_t kOwnObjects = 2701;
constexpr uint32_t kReset = 5885;
constexpr uint32_t kResetAll = 5886;
constexpr uint32_t kMiddle = 3561;
constexpr uint32_t kNotANumber = 10143;
constexpr uint32_t kOutOfOrder = 10144;
constexpr uint32_t kNothingToPlot = 10145;
constexpr uint32_t kCurvatureTitle = 3562;
constexpr uint32_t kQuantities = 3563;
// Indexed by the quantity number that falsecolor_CurvatureValue switches on: product, mean, first
// and second curvature.
constexpr uint32_t kCurvatureQuantityTexts[4] = {3564, 3565, 3566, 3567};
constexpr uint32_t kDraftTitle = 10142;
constexpr int16_t kBarCursor = 122;
constexpr uint32_t kShowOnSide = 0x20000082;

// The whole text as a number.
bool ReadNumber(const char* text, double* value) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // With no number at the start, as in an empty field, strtod consumes nothing and leaves end at
    // text. On each failure *value stays untouched, which the curvature dialog relies on when it
    // presets NAN.
    if (end == text)
        return false;
    // Trailing blanks are allowed: "12 " is read as 12, while "12 x" stops at the x and is
    // refused.
    while (*end == ' ')
        ++end;
    // strtod also accepts "inf" and "nan" and turns an overflowing number into infinity; none of
    // these can be the end of a range.
    if (*end != '\0' || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// Shrinks a rectangle without turning it inside out. Left stops at the old right edge and right
// stops at the new left: 0 to 10 with dx = 6 gives left 6 and right 6, a width of zero. The sums
// are done in int and narrowed only after clamping.
kelRect Inset(const kelRect& r, int16_t dx, int16_t dy) {
    kelRect out = r;
    out.left = static_cast<int16_t>(std::min<int>(r.left + dx, r.right));
    out.right = static_cast<int16_t>(std::max<int>(r.right - dx, out.left));
    out.top = static_cast<int16_t>(std::min<int>(r.top + dy, r.bottom));
    out.bottom = static_cast<int16_t>(std::max<int>(r.bottom - dy, out.top));
    return out;
}

// Lets the layout arithmetic stay in int, with the narrowing to int16_t in one place.
kelRect Units(int left, int top, int right, int bottom) {
    return dlg_UnitRect(static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                        static_cast<int16_t>(bottom));
}

// The part of the dialog given to the legend (dialog units): a valid plot
// area inset by 2 and 4, else the whole dialog inset by 6.
kelRect LegendArea(const kelRect& dialogUnits, const kelRect& plotAreaUnits) {
    // The curvature plot area 6, 130, 194, 400 becomes 8, 134, 192, 396. The draft box 0, 0, 150,
    // 275 has no valid plot area and becomes 6, 6, 144, 269.
    return plotAreaUnits.right >= plotAreaUnits.left && plotAreaUnits.bottom >= plotAreaUnits.top
               ? Inset(plotAreaUnits, 2, 4)
               : Inset(dialogUnits, 6, 6);
}

// The check box and the two buttons take the area's top this far down.
constexpr int kControlsHeight = 91;

// The legend's top and bottom (dialog units) in its area.
std::pair<int, int> LegendSpan(const kelRect& area) {
    // The controls above end 88 units below the area's top, so 91 leaves a gap of 3. The legend is
    // at least 60 units high even if the area is too short. For the curvature dialog this gives
    // 225 to 396, for the draft dialog 97 to 269.
    const int top = area.top + kControlsHeight;
    return {top, std::max<int>(area.bottom, top + 60)};
}

// The rows of the colour bar in pixels, as the legend lays it out.
int BarRowsOf(const kelRect& area) {
    // Has to use the same LegendSpan and unit conversion as the constructor does for bar_, so that
    // the count equals BarRows(). Only the height matters here, hence the width of one unit. Both
    // edge rows belong to the bar, which is why 1 is added.
    const auto [top, bottom] = LegendSpan(area);
    const kelRect bar = Units(area.left, top, area.left + 1, bottom);
    return bar.bottom - bar.top + 1;
}

// The two legends' rectangles (dialog units).
const kelRect kCurvatureBox(0, 0, 200, 400);
// Starts at 130, where the group with the quantity radios ends.
const kelRect kCurvaturePlotArea(6, 130, 194, 400);
const kelRect kDraftBox(0, 0, 150, 275);
// Right lies left of left, which LegendArea takes as no plot area.
const kelRect kDraftPlotArea(0, 0, -1, -1);

// Keeps the order and drops null entries and entities without an analysis record, so callers may
// use falsecolor_Analysis on the result without a null test.
std::vector<EntData*> Plottable(const std::vector<EntData*>& entities) {
    std::vector<EntData*> out;
    for (EntData* e : entities)
        if (falsecolor_Analysis(e) != nullptr)
            out.push_back(e);
    return out;
}

}  // namespace

kelFalseColorDlgC::kelFalseColorDlgC(int32_t dialogId, const char* title, const kelRect& dialogUnits,
                                     const kelRect& plotAreaUnits, const char* name, int32_t helpValue,
                                     uint32_t flags)
    : kelUpdateTimerDlgC(dialogId, title, dlg_UnitBox(dialogUnits.right, dialogUnits.bottom), 1, name,
                         helpValue, flags) {
    // Kept as a member because the controls and the legend below are all placed from it. Only the
    // right and bottom edges of dialogUnits set the window size, so the box is expected to start
    // at 0, 0.
    area_ = LegendArea(dialogUnits, plotAreaUnits);
    int top = area_.top;
    AddControl(new kelCheckBtnControl(this, FALSECOLOR_OWN, 0x10000000, IString_Text(kOwnObjects).c_str(),
                                      Units(area_.left - 2, top, area_.right, top + 16)));
    top += 20;
    AddControl(new kelPushBtnControl(this, FALSECOLOR_RESET, 0x10000000, IString_Text(kReset).c_str(),
                                     Units(area_.left, top, area_.right, top + 32)));
    top += 36;
    AddControl(new kelPushBtnControl(this, FALSECOLOR_RESET_ALL, 0x10000000, IString_Text(kResetAll).c_str(),
                                     Units(area_.left, top, area_.right, top + 32)));
    // The legend: histogram, bar and value column from left to right.
    const int width = area_.right - area_.left;
    // Worked for the curvature dialog: width 184 gives 55 for the values, min(126 / 3, 20) = 20
    // for the bar and 106 for the histogram. The draft dialog, 138 wide, gets 55, 20 and 60. The
    // value column and the bar are capped, so extra width goes to the histogram.
    const int valueWidth = std::min(width * 3 / 4, 55);
    const int barWidth = std::min((width - 3 - valueWidth) / 3, 20);
    const int histWidth = width - 3 - valueWidth - barWidth;
    int bottom = 0;
    std::tie(top, bottom) = LegendSpan(area_);
    histogram_ = Units(area_.left, top, area_.left + histWidth, bottom);
    bar_ = Units(area_.left + histWidth + 2, top, area_.left + histWidth + 2 + barWidth, bottom);
    // The gaps add up to 5 while only 3 were set aside, so the value column comes out 2 units
    // narrower than valueWidth: from 139 to 192 in the curvature dialog.
    const int valueLeft = area_.left + histWidth + 2 + barWidth + 3;
    AddControl(new kelEditControl(this, FALSECOLOR_MAX, 0x30000000, "",
                                  Units(valueLeft, top, area_.right, top + 20)));
    // Places the 20 unit high text around half the legend's height, level with the tick DrawScale
    // puts on the bar.
    const int middle = top + (bottom - top) / 2 - 6;
    AddControl(new kelTextControl(this, FALSECOLOR_MIDDLE, 0, IString_Text(kMiddle).c_str(),
                                  Units(valueLeft, middle, area_.right, middle + 20)));
    AddControl(new kelEditControl(this, FALSECOLOR_MIN, 0x10000000, "",
                                  Units(valueLeft, bottom - 20, area_.right, bottom)));
}

// Runs after the subclass destructor and before the dialog base goes, so both the engine and the
// check box can still be read. The box's state goes into the window's settings, from which the
// next engine takes it.
kelFalseColorDlgC::~kelFalseColorDlgC() {
    SavePosition();
    if (engine_ != nullptr)
        if (AnalysisDisplay* settings = engine_->Settings())
            if (auto* own = dynamic_cast<kelCheckBtnControl*>(FindControl(FALSECOLOR_OWN)))
                settings->checkFlag = own->IsChecked();
}

// Takes ownership and reads the engine at once, so it must not be null. The check box is brought
// in line with the engine's own setting.
void kelFalseColorDlgC::SetEngine(std::unique_ptr<FalseColorEngine> engine) {
    engine_ = std::move(engine);
    if (auto* own = dynamic_cast<kelCheckBtnControl*>(FindControl(FALSECOLOR_OWN)))
        own->SetCheck(engine_->OwnObjectsOnly() ? 1 : 0);
}

// Sets the box from the window's record once more before showing; without settings it keeps the
// state SetEngine gave it.
int16_t kelFalseColorDlgC::DoModal() {
    if (engine_ != nullptr && engine_->Settings() != nullptr)
        if (auto* own = dynamic_cast<kelCheckBtnControl*>(FindControl(FALSECOLOR_OWN)))
            own->SetCheck(engine_->Settings()->checkFlag ? 1 : 0);
    return kelDialog::DoModal();
}

void kelFalseColorDlgC::ShowValue(int32_t id, double value) {
    SetItemDouble(id, value, 0, 16);
}

// Uses the engine without a null test, so callers make sure there is one. Writing the edits can
// raise their change event, which TypedEnd recognises through IsSettingText.
void kelFalseColorDlgC::ShowRange() {
    ShowValue(FALSECOLOR_MAX, engine_->UserMax());
    ShowValue(FALSECOLOR_MIDDLE, (engine_->UserMax() + engine_->UserMin()) / 2.0);
    ShowValue(FALSECOLOR_MIN, engine_->UserMin());
}

// The fields are rewritten only when the engine took a new range. On the other ticks the text
// stays alone, so a half-typed number is not overwritten.
void kelFalseColorDlgC::Update(bool redraw) {
    if (engine_ == nullptr)
        return;
    if (engine_->Update(redraw)) {
        ShowRange();
        win_Redraw(GetHwnd(), true);
    }
}

// Serves both range edits and two kinds of change: text the program set itself, and text the user
// typed. Only the second kind goes through the engine's checks and can be refused.
void kelFalseColorDlgC::TypedEnd(int32_t controlId, kelEvent* event) {
    event->result = 1;
    kelControl* field = FindControl(controlId);
    if (field == nullptr || engine_ == nullptr)
        return;
    char text[64] = {};
    GetItemText(controlId, text, static_cast<int16_t>(sizeof text));
    double value = 0.0;
    const bool number = ReadNumber(text, &value);
    if (field->IsSettingText()) {
        // The program shows the range: the edited range follows it.
        if (number)
            controlId == FALSECOLOR_MAX ? engine_->FollowMaximum(value) : engine_->FollowMinimum(value);
        return;
    }
    // Keeps a timer update from replacing the range while the typed value is being applied. No
    // path returns between here and the matching Enable, so the timer cannot stay off.
    Timer().Disable();
    // The engine is asked only when the text was a number; otherwise value is still its initial 0.
    const bool taken =
        number && (controlId == FALSECOLOR_MAX ? engine_->TypeMaximum(value) : engine_->TypeMinimum(value));
    if (taken) {
        // Only the middle value is rewritten: rewriting the edit itself would disturb the user's
        // typing, and the other end has not changed.
        ShowValue(FALSECOLOR_MIDDLE, (engine_->UserMax() + engine_->UserMin()) / 2.0);
        // Removes the message an earlier refusal may have left on the field.
        field->SetHelpText("", 0);
        win_Redraw(GetHwnd(), true);
    } else if (!std::string(text).empty()) {
        // The field keeps what was typed; the range in force stays.
        const std::string message = IString_Text(number ? kOutOfOrder : kNotANumber);
        // A number refused by the engine lies beyond the other end, such as a maximum of 2 with a
        // minimum of 5. An emptied field never gets here, so clearing it to type a new number
        // gives no message.
        field->SetHelpText(message.c_str(), 0);
        status_Port().ui_ShowStatus(1, 2, message.c_str());
    }
    Timer().Enable(true);
}

// Rows count from 0 at the top of the bar to BarRows() - 1 at the bottom, both edges included. The
// mouse events give screen positions while bar_ is in client pixels, hence the conversion.
int kelFalseColorDlgC::RowAt(int16_t screenX, int16_t screenY) {
    POINT p{screenX, screenY};
    if (!ScreenToClient(GetHwnd(), &p))
        return -1;
    if (p.x < bar_.left || p.x > bar_.right || p.y < bar_.top || p.y > bar_.bottom)
        return -1;
    return static_cast<int>(p.y - bar_.top);
}

// Paints the bar from the palette, then the tick, the marker of the highlighted band and the
// histogram. It reads the engine without changing it, so it can run on each paint event.
void kelFalseColorDlgC::DrawScale() {
    if (engine_ == nullptr)
        return;
    const int h = engine_->Rows();
    const std::vector<Color8>& palette = engine_->Palette();
    for (int i = 0; i < h; ++i) {
        // Bands count upwards from the minimum and rows downwards from the top, so row i shows
        // band h - 1 - i. With 100 rows, row 0 shows band 99, the maximum.
        win2d_SetColor(palette[static_cast<size_t>(h - 1 - i)]);
        const auto y = static_cast<int16_t>(bar_.top + i);
        win2d_DrawLine(bar_.left, y, bar_.right, y);
    }
    // A quarter of the bar's width, used as the length of the middle tick and as the marker's
    // distance from the right edge.
    const int16_t c = static_cast<int16_t>((bar_.right - bar_.left) / 4);
    win2d_SetPaletteColor(0);
    const auto mid = static_cast<int16_t>(bar_.top + h / 2);
    win2d_DrawLine(bar_.right, mid, static_cast<int16_t>(bar_.right - c), mid);
    const double peak = engine_->HistogramPeak();
    // The peak counts only the bands between the two end ones, so it is 0 when every vertex fell
    // into an end band. Leaving here avoids dividing by it; the marker is then not drawn either.
    if (!(peak > 0))
        return;
    const int last = h - 1;
    const int band = engine_->HighlightedBand();
    if (band >= 0) {
        // One below the band's row, so the tip of the marker at y - 1 lies on the band itself. The
        // three lines form a triangle whose upright side runs from y - 4 to y + 2, three rows to
        // either side of the tip.
        const auto y = static_cast<int16_t>(bar_.top + last + 1 - band);
        const auto x = static_cast<int16_t>(bar_.right - c);
        win2d_DrawLine(bar_.left, static_cast<int16_t>(y - 1), x, static_cast<int16_t>(y - 4));
        win2d_DrawLine(x, static_cast<int16_t>(y + 2), x, static_cast<int16_t>(y - 3));
        win2d_DrawLine(bar_.left, static_cast<int16_t>(y - 1), x, static_cast<int16_t>(y + 2));
    }
    const std::vector<uint32_t>& counts = engine_->Histogram();
    const int width = histogram_.right - histogram_.left;
    for (int i = 0; i < h; ++i) {
        const uint32_t m = counts[static_cast<size_t>(last - i)];
        if (m == 0)
            continue;
        // Lengths are relative to the peak. An end band may hold more than that: with a width of
        // 100, a peak of 50 and a count of 200 the length is 400.
        int length = static_cast<int>(width * static_cast<double>(m) / peak);
        // The colour is chosen before the length is cut to the width, because afterwards an
        // overlong line could not be told from a full one. The highlighted band's colour takes
        // precedence.
        win2d_SetPaletteColor(last - i == band ? 8 : length > width ? 2 : 0);
        length = std::min(length, width);
        const auto y = static_cast<int16_t>(bar_.top + i);
        // The lines grow leftwards from the edge next to the colour bar, so each one touches its
        // own band's row.
        win2d_DrawLine(static_cast<int16_t>(histogram_.right - length), y, histogram_.right, y);
    }
}

// Dispatches on the control id, where 1 stands for the window itself. The subclasses are created
// with id 100 and translate it to 1 before calling this.
void kelFalseColorDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    switch (controlId) {
        case 1:
            if (event->group == KEL_GROUP_DIALOG) {
                if (event->code == KEL_DLG_INIT) {
                    // The first update computes the range, colours the entities and fills the
                    // value column.
                    Update(true);
                    event->result = 1;
                } else if (event->code == KEL_DLG_CLOSE_REQUEST) {
                    // Closing the window also leaves the tool that opened it.
                    EndDialog(0);
                    event->result = 1;
                    redraw_Services().LeaveCurrentTool();
                } else if (event->code == KEL_DLG_PAINT) {
                    DrawScale();
                    event->result = 1;
                }
            } else if (event->group == KEL_GROUP_RAW && engine_ != nullptr) {
                if (event->code == KEL_RAW_MOUSEMOVE && (event->flags & KEL_FLAG_SETCURSOR) != 0) {
                    const bool onBar = RowAt(event->x, event->y) >= 0;
                    win_ApplyCursor(onBar ? kBarCursor : 0);
                    event->result = onBar ? 1 : 0;
                } else if (event->code == KEL_RAW_MOUSEBTN && (event->flags & KEL_FLAG_NONCLIENT) == 0) {
                    // The secondary button is tested first and wins when both flags are set. Off
                    // the bar RowAt gives -1, which NarrowAt refuses, so nothing is redrawn.
                    if ((event->flags & KEL_FLAG_SECONDARY_DOWN) != 0) {
                        if (engine_->NarrowAt(RowAt(event->x, event->y))) {
                            ShowRange();
                            win_Redraw(GetHwnd(), true);
                        }
                        event->result = 1;
                    } else if ((event->flags & KEL_FLAG_PRIMARY_DOWN) != 0) {
                        // A click off the bar passes -1 and so clears the highlight.
                        engine_->HighlightRow(RowAt(event->x, event->y));
                        win_Redraw(GetHwnd(), true);
                        event->result = 1;
                    }
                }
            }
            // The timer base gets each window event as well, including those already handled
            // above.
            kelUpdateTimerDlgC::HandleEvent(1, event);
            return;
        case FALSECOLOR_MAX:
        case FALSECOLOR_MIN:
            if (event->code == KEL_EDIT_TEXTCHANGE)
                TypedEnd(controlId, event);
            return;
        case FALSECOLOR_OWN:
            if (event->code == KEL_CHECK_CLICKED) {
                auto* own = dynamic_cast<kelCheckBtnControl*>(FindControl(FALSECOLOR_OWN));
                // The engine knows only two states, so a third state counts as off.
                if (own != nullptr && own->IsIndeterminate())
                    own->Uncheck();
                // This only changes the choice; the engine picks its entities by it at the next
                // update.
                if (own != nullptr && engine_ != nullptr)
                    engine_->SetOwnObjectsOnly(own->IsChecked());
                event->result = 1;
            }
            return;
        case FALSECOLOR_RESET:
        case FALSECOLOR_RESET_ALL:
            if (event->code == KEL_BTN_PRESSED && engine_ != nullptr) {
                // Reset computes and colours the new range itself, so the fields are refreshed
                // afterwards.
                engine_->Reset(controlId == FALSECOLOR_RESET_ALL);
                ShowRange();
                win_Redraw(GetHwnd(), true);
                event->result = 1;
            }
            return;
        case 98:
            return;
        case 99:
            if (event->code == KEL_BTN_PRESSED) {
                EndDialog(0);
                event->result = 1;
            } else if (event->code == KEL_RAW_MOUSEBTN &&
                       (event->flags & (KEL_FLAG_PRIMARY_DOWN | KEL_FLAG_SECONDARY_DOWN)) != 0) {
                event->result = 1;
            }
            return;
        default:
            kelUpdateTimerDlgC::HandleEvent(1, event);
            return;
    }
}

// ---- the curvature plot ----

kelCrvPlotSettingsDlgC::kelCrvPlotSettingsDlgC(std::vector<EntData*> entities, int32_t helpValue,
                                               uint32_t flags)
    : kelFalseColorDlgC(100, IString_Text(kCurvatureTitle).c_str(), kCurvatureBox, kCurvaturePlotArea,
                        "Curvature Plot Settings", helpValue, flags) {
    // Null when there is no current window. The plot then shows quantity 0, and neither the
    // quantity nor a range is remembered.
    AnalysisDisplay* settings = falsecolor_WindowSettings();
    const int quantity = settings != nullptr ? settings->curvatureKind : 0;
    // BarRows() is valid here because the base constructor has already laid out the bar. The
    // engine needs one palette colour per row.
    SetEngine(std::make_unique<CurvaturePlotEngine>(BarRows(), std::move(entities), settings, quantity));
    AddControl(
        new kelGroupControl(this, 101, 0x20000000, IString_Text(kQuantities).c_str(), Units(6, 2, 194, 130)));
    // Radio ids run from 102 to 105. The last one ends at 50 + 26 * 3 = 128, inside the group that
    // ends at 130.
    for (int q = 0; q < 4; ++q)
        AddControl(new kelRadioBtnControl(this, CRVPLOT_FIRST_RADIO + q, 0,
                                          IString_Text(kCurvatureQuantityTexts[q]).c_str(),
                                          Units(12, 25 + 26 * q, 188, 50 + 26 * q)));
    if (settings != nullptr)
        if (auto* radio = dynamic_cast<kelRadioBtnControl*>(FindControl(CRVPLOT_FIRST_RADIO + quantity)))
            radio->SetCheck(true);
    // The window is kept on screen only after the position has been loaded, since that is what
    // moves it.
    LoadPosition(kShowOnSide);
    win_KeepWindowOnScreen(this);
}

// Stores the quantity and the range in force, so that falsecolor_ComputeColors and the next legend
// start from them. It has to happen here, while the base still owns the engine.
kelCrvPlotSettingsDlgC::~kelCrvPlotSettingsDlgC() {
    SavePosition();
    if (AnalysisDisplay* settings = Engine().Settings()) {
        analysis_SetKind(settings, Plot().Quantity());
        analysis_SetRange(settings, Plot().Quantity(), Engine().UserMin(), Engine().UserMax());
    }
}

void kelCrvPlotSettingsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId()) {
        if (event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT)
            event->result = 1;
        kelFalseColorDlgC::HandleEvent(1, event);
        return;
    }
    if (controlId >= CRVPLOT_FIRST_RADIO && controlId < CRVPLOT_FIRST_RADIO + 4 &&
        event->code == KEL_RADIO_CLICKED) {
        // NAN stands for no readable number: ReadNumber leaves it alone on failure, and
        // SwitchQuantity then uses the stored end. The fields still belong to the old quantity, so
        // they are read before ShowRange overwrites them.
        double typedMin = NAN, typedMax = NAN;
        char text[64] = {};
        GetItemText(FALSECOLOR_MIN, text, static_cast<int16_t>(sizeof text));
        ReadNumber(text, &typedMin);
        GetItemText(FALSECOLOR_MAX, text, static_cast<int16_t>(sizeof text));
        ReadNumber(text, &typedMax);
        // The radio id gives the quantity: 104 - 102 = 2 selects the first curvature.
        Plot().SwitchQuantity(controlId - CRVPLOT_FIRST_RADIO, typedMin, typedMax);
        ShowRange();
        win_Redraw(GetHwnd(), true);
        event->result = 1;
        return;
    }
    kelFalseColorDlgC::HandleEvent(controlId, event);
}

// ---- the draft-angle plot ----

kelDraftAnglePlotSettingsDlgC::kelDraftAnglePlotSettingsDlgC(std::vector<EntData*> entities,
                                                             int32_t helpValue, uint32_t flags)
    : kelFalseColorDlgC(100, IString_Text(kDraftTitle).c_str(), kDraftBox, kDraftPlotArea, "Draft Angle",
                        helpValue, flags) {
    // Without an active work plane the pull direction is Z. The normal is read once, so changing
    // the plane while the legend is open does not change the plot.
    Pt3D n(0, 0, 1);
    if (ActivePlane != nullptr)
        n = ActivePlane->GetNormal();
    const double pull[3] = {n.x, n.y, n.z};
    SetEngine(std::make_unique<DraftAnglePlotEngine>(BarRows(), std::move(entities),
                                                     falsecolor_WindowSettings(), pull));
    LoadPosition(kShowOnSide);
    win_KeepWindowOnScreen(this);
}

kelDraftAnglePlotSettingsDlgC::~kelDraftAnglePlotSettingsDlgC() {
    SavePosition();
    if (AnalysisDisplay* settings = Engine().Settings())
        analysis_SetRange(settings, FALSECOLOR_DRAFT_INDEX, Engine().UserMin(), Engine().UserMax());
}

// Translates the window's own id to the 1 the base class expects and passes the other ids through.
void kelDraftAnglePlotSettingsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    kelFalseColorDlgC::HandleEvent(controlId == GetId() ? 1 : controlId, event);
}

// Gives the row count without creating a window, so colours computed for a drawing use the same
// number of bands as the legend.
int falsecolor_LegendRows(bool draftAngle) {
    return draftAngle ? BarRowsOf(LegendArea(kDraftBox, kDraftPlotArea))
                      : BarRowsOf(LegendArea(kCurvatureBox, kCurvaturePlotArea));
}

// ---- the analysis commands ----

void falsecolor_RunPlot(const std::vector<EntData*>& entities, bool draftAngle) {
    // Also protects the loop below, which uses each entity's analysis record without a null test.
    const std::vector<EntData*> plotted = Plottable(entities);
    if (plotted.empty()) {
        status_Port().ui_ShowStatus(1, 2, IString_Text(kNothingToPlot).c_str());
        return;
    }
    for (EntData* e : plotted) {
        FacetAnalysis* a = falsecolor_Analysis(e);
        (draftAngle ? a->showDraft : a->showCurvature) = true;
        // A solid draws its plots by the switches of its own record, which
        // its document keeps (the first curvature, the second draft angle).
        if (auto* solid = dynamic_cast<SolidClass*>(e))
            solid->data.RenderMix.on[draftAngle ? 1 : 0] = true;
    }
    std::unique_ptr<kelFalseColorDlgC> dialog;
    if (draftAngle)
        dialog = std::make_unique<kelDraftAnglePlotSettingsDlgC>(plotted, 0, 0x8000000);
    else
        dialog = std::make_unique<kelCrvPlotSettingsDlgC>(plotted, 0, 0x8000000);
    dialog->DoModal();
    // Keeps the command running while the legend is open, and ends when the tool is left or the
    // dialog finishes. The dialog is destroyed only when this function returns.
    while (gLeaveTool == 0 && !dialog->IsFinished())
        input_GetEvent(nullptr, nullptr, nullptr, nullptr, INPUT_WAIT_PASS, nullptr);
    // The window's plot switches and the ranges the legend leaves in it are
    // part of the document: it is marked changed before the legend goes.
    win_SetDocumentChanged(1);
}

// The feature-control page of the Feature Control dialog (see gdt_feature_page.h).
#include "modeling/dialogs/drafting/gdt_feature_page.h"

#include <string>

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/drafting/datumref_dialog.h"
#include "modeling/dialogs/drafting/gdt_dropdowns.h"
#include "modeling/dialogs/drafting/unitbasis_dialog.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winops.h"

namespace {

// Runs the page on which a frame style is picked and up to two tolerance rows are filled in.
// Manage copies the record into the controls, Activate shows the rows the style uses, and Validate
// reads those rows back. Style, projected zone, unit basis and datums go into the record as soon
// as they are edited, because layout, enabling and the button pictures read them from there. The
// other fields wait in their controls until Validate.
constexpr int16_t kDocumentUnit = -1;
constexpr uint32_t kTitle = 3695;
constexpr uint32_t kStyleGroupText = 3696;
constexpr uint32_t kNoFrameText = 3691;
constexpr uint32_t kFirstOfGroup = 0x20000000;
constexpr uint32_t kUnitBasisFlags = 0x4000001;
constexpr uint32_t kDatumFlags = 0xC000001;
constexpr int16_t kListDrop = 300;

// This array and the next run in parallel: the radio at index i stands for the code at index i, so
// GDTFRAME_NONE pairs with -1 and GDTFRAME_COMPOSITE with 3. The constructor fills styles_ in the
// same order, and Manage relies on it.
constexpr int32_t kStyleRadios[4] = {GDTFRAME_NONE, GDTFRAME_ONE, GDTFRAME_TWO, GDTFRAME_COMPOSITE};
constexpr int16_t kStyleCodes[4] = {-1, 1, 2, 3};

// A radio and its picture give the same code, so either way of picking ends in the same SetStyle
// call. Notify passes only the ids listed here, so the 0 does not reach the record.
int16_t StyleOfControl(int32_t id) {
    switch (id) {
        case GDTFRAME_NONE:
            return -1;
        case GDTFRAME_ONE:
        case GDTFRAME_ONE_PICTURE:
            return 1;
        case GDTFRAME_TWO:
        case GDTFRAME_TWO_PICTURE:
            return 2;
        case GDTFRAME_COMPOSITE:
        case GDTFRAME_COMPOSITE_PICTURE:
            return 3;
        default:
            return 0;
    }
}

constexpr uint8_t kBoldForced = 129;
constexpr int16_t kSummarySize = 12;
constexpr int16_t kLetterSize = 13;
constexpr int16_t kGlyphSize = 14;

// The text's baseline that centres its ascent on y.
int16_t CentredBaseline(int y) {
    // The metrics are those of the font in use, so win2d_SetFont has to run first. With y 50 and
    // an ascent of 12 the baseline is 56, and the ascent spans 44 to 56.
    int16_t ascent = 0;
    win2d_GetFontMetrics(&ascent, nullptr);
    return static_cast<int16_t>(y + ascent / 2);
}

void Line(int x1, int y1, int x2, int y2) {
    win2d_MoveTo(static_cast<int16_t>(x1), static_cast<int16_t>(y1));
    win2d_LineTo(static_cast<int16_t>(x2), static_cast<int16_t>(y2));
}

// Text centred on a point, horizontally by its width and vertically by the ascent.
void CentredText(int x, int y, const char* text) {
    const int16_t width = win2d_TextWidth(text, nullptr);
    win2d_DrawText(static_cast<int16_t>(x - width / 2), CentredBaseline(y), text);
}

// The frame style's picture: a frame that continues past a zigzag break on the right.
void DrawFramePicture(int32_t id, kelRect r) {
    r.right = static_cast<int16_t>(r.right - 1);
    r.bottom = static_cast<int16_t>(r.bottom - 3);
    r.top = static_cast<int16_t>(r.top + 2);
    int h = r.Height();
    // A single row takes the middle half: of a height of 40, 10 comes off the top and 10 off the
    // bottom. h is measured again because the cell and break sizes follow from it.
    if (id == GDTFRAME_ONE_PICTURE) {
        r.top = static_cast<int16_t>(r.top + h / 4);
        r.bottom = static_cast<int16_t>(r.bottom - h / 4);
        h = r.Height();
    }
    // With h 20 the symbol cell is 15 wide and the rows divide at 10. breakX stays 3 short of the
    // right edge to leave room for the zigzag, which swings 2 to either side.
    const int cell = h * 3 / 4, half = h / 2, breakX = r.right - 3;
    Line(breakX, r.top, r.left, r.top);
    Line(r.left, r.top, r.left, r.bottom);
    Line(r.left, r.bottom, breakX, r.bottom);
    // The upper part of the break: with h 20 it swings left at 4, right at 6 and is back on the
    // line at 8. The three lines after it mirror this from the bottom, which leaves the middle
    // fifth open.
    Line(breakX, r.top, breakX - 2, r.top + h * 2 / 10);
    Line(breakX - 2, r.top + h * 2 / 10, breakX + 2, r.top + h * 3 / 10);
    Line(breakX + 2, r.top + h * 3 / 10, breakX, r.top + h * 4 / 10);
    Line(breakX, r.bottom, breakX - 2, r.bottom - h * 2 / 10);
    Line(breakX - 2, r.bottom - h * 2 / 10, breakX + 2, r.bottom - h * 3 / 10);
    Line(breakX + 2, r.bottom - h * 3 / 10, breakX, r.bottom - h * 4 / 10);
    Line(r.left + cell, r.top, r.left + cell, r.bottom);
    win2d_SetFont(gdt_GetFontIndex(), kGlyphSize, kBoldForced);
    const char* glyph = gdt_SymbolText(GDT_SYM_DIAMETER);
    glyph = glyph != nullptr ? glyph : "";
    const int glyphX = r.left + cell / 2;
    if (id == GDTFRAME_TWO_PICTURE) {
        Line(r.left, r.top + half, breakX, r.top + half);
        CentredText(glyphX, r.top + half / 2, glyph);
        CentredText(glyphX, r.top + half + half / 2, glyph);
    } else {
        // Composite divides only the part right of the symbol cell, so one symbol serves both
        // rows. The two-row picture runs its line through the cell and draws a symbol in each
        // half.
        if (id == GDTFRAME_COMPOSITE_PICTURE)
            Line(r.left + cell, r.top + half, breakX, r.top + half);
        CentredText(glyphX, r.top + half, glyph);
    }
}

}  // namespace

kelFrameBtnControl::kelFrameBtnControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                                       int32_t radioId)
    : kelDrawnBtnControl(dialog, id, flags, rect), radioId_(radioId) {}

kelFrameBtnControl::~kelFrameBtnControl() = default;

// Only push-button events pass, which the cast to kelEventPushBtn below depends on. A press sets
// all four radios by hand, because the click landed on the picture and not on a radio.
void kelFrameBtnControl::HandleEvent(kelDialog* dialog, kelEvent* event) {
    if (event == nullptr || event->group != KEL_GROUP_PUSHBTN)
        return;
    if (event->code == KEL_BTN_PRESSED && dialog != nullptr) {
        // Not handled: the page goes on to set the style.
        for (int32_t id : kStyleRadios)
            if (auto* radio = dynamic_cast<kelRadioBtnControl*>(dialog->FindControl(id)))
                radio->SetCheck(id == radioId_);
    } else if (event->code == KEL_BTN_DRAW) {
        DrawFramePicture(GetId(), static_cast<kelEventPushBtn*>(event)->itemRect);
        event->result = 1;
    } else if (event->code == KEL_BTN_MEASURE) {
        event->result = 1;
    }
}

kelGDTFeatureControlCtlPage::kelGDTFeatureControlCtlPage(kelDialog* dialog, uint32_t flags)
    : kelGDTCtlPage(dialog, GDTDLG_FRAME_PAGE, IString_Text(kTitle).c_str(), flags) {
    // An invalid charBox_ means that the characteristic list's home position has not been measured
    // yet; LayoutRows does that on its first run.
    charBox_.SetEmpty();
    AddControl(new kelGroupControl(dialog, -1, 0, IString_Text(kStyleGroupText).c_str(),
                                   dlg_UnitRect(4, 4, 338, 40)),
               false);
    styles_[0] = new kelRadioBtnControl(dialog, GDTFRAME_NONE, kFirstOfGroup,
                                        IString_Text(kNoFrameText).c_str(), dlg_UnitRect(10, 18, 70, 30));
    AddControl(styles_[0], false);
    const int32_t pictures[3] = {GDTFRAME_ONE_PICTURE, GDTFRAME_TWO_PICTURE, GDTFRAME_COMPOSITE_PICTURE};
    for (int i = 0; i < 3; ++i) {
        const auto left = static_cast<int16_t>(80 + i * 84);
        styles_[i + 1] =
            new kelRadioBtnControl(dialog, kStyleRadios[i + 1], 0, "", dlg_UnitRect(left, 18, left + 12, 30));
        AddControl(styles_[i + 1], false);
        AddControl(new kelFrameBtnControl(dialog, pictures[i], 0, dlg_UnitRect(left + 14, 12, left + 74, 36),
                                          kStyleRadios[i + 1]),
                   false);
    }
    // The rows start at 56 and 90. A control's id is its base constant plus the row number, and
    // Notify gets the row back by subtracting the base.
    for (int row = 0; row < 2; ++row) {
        const auto top = static_cast<int16_t>(56 + row * 34);
        const auto bottom = static_cast<int16_t>(top + 16);
        const auto odd = static_cast<int32_t>(row);
        charac_[row] =
            new DDGeomCharac(dialog, GDTFRAME_CHARAC + odd, 0, dlg_UnitRect(4, top, 34, top + 120));
        shape_[row] = new DDTolShape(dialog, GDTFRAME_SHAPE + odd, 0, dlg_UnitRect(38, top, 66, top + 60));
        tolerance_[row] =
            new kelEditControl(dialog, GDTFRAME_TOLERANCE + odd, 0, "", dlg_UnitRect(70, top, 120, bottom));
        matCond_[row] =
            new DDTolModMatCond(dialog, GDTFRAME_MATCOND + odd, 0, dlg_UnitRect(152, top, 180, top + 80));
        other_[row] =
            new DDTolModOther(dialog, GDTFRAME_OTHER + odd, 0, dlg_UnitRect(184, top, 212, top + 80));
        projZone_[row] =
            new DDProjTolZone(dialog, GDTFRAME_PROJZONE + odd, 0, dlg_UnitRect(216, top, 244, top + 60));
        height_[row] =
            new kelEditControl(dialog, GDTFRAME_HEIGHT + odd, 0, "", dlg_UnitRect(248, top, 290, bottom));
        AddControl(charac_[row], false);
        AddControl(shape_[row], false);
        AddControl(tolerance_[row], false);
        AddControl(
            new kelDrawnBtnControl(dialog, GDTFRAME_UNIT_BASIS + odd, 0, dlg_UnitRect(122, top, 148, bottom)),
            false);
        AddControl(matCond_[row], false);
        AddControl(other_[row], false);
        AddControl(projZone_[row], false);
        AddControl(height_[row], false);
        AddControl(
            new kelDrawnBtnControl(dialog, GDTFRAME_DATUMS + odd, 0, dlg_UnitRect(294, top, 338, bottom)),
            false);
    }
}

kelGDTFeatureControlCtlPage::~kelGDTFeatureControlCtlPage() = default;

// Both rows are loaded whatever the style, so a row that a later style change brings in already
// shows its stored values.
void kelGDTFeatureControlCtlPage::Manage() {
    if (record_ == nullptr)
        return;
    for (int i = 0; i < 4; ++i)
        styles_[i]->SetCheck(record_->FrameKind == kStyleCodes[i]);
    for (int row = 0; row < 2; ++row) {
        const GdtFrameRow& r = record_->Rows[static_cast<size_t>(row)];
        charac_[row]->SetValue(r.GeomCharac);
        shape_[row]->SetValue(r.TolShape);
        matCond_[row]->SetValue(r.TolModMatCond);
        other_[row]->SetValue(r.TolModOther);
        projZone_[row]->SetValue(r.ProjTolZone);
        // Lengths are converted for display here and back in Validate. Both calls must name the
        // same unit, or a pass through the dialog would change the number.
        tolerance_[row]->SetDouble(UNIT_ToDisplay(r.Tolerance, kDocumentUnit), 0, 16);
        height_[row]->SetDouble(UNIT_ToDisplay(r.ProjHeight, kDocumentUnit), 0, 16);
    }
}

void kelGDTFeatureControlCtlPage::Activate(bool active, bool setFocus) {
    kelGDTCtlPage::Activate(active, setFocus);
    if (active && record_ != nullptr) {
        LayoutRows();
        EnableZoneHeights();
    }
}

// Shows the controls that FrameKind calls for: code 1 the first row, 2 and 3 both rows, any other
// code neither. In composite style the rows share the first characteristic list, moved down to sit
// between them, and the second list is hidden.
void kelGDTFeatureControlCtlPage::LayoutRows() {
    kelDialog* d = GetDialog();
    if (record_ == nullptr || d == nullptr)
        return;
    // The home rectangle is measured once, before this method first moves the list, and later
    // placements start from it. Measuring again would pick up a shifted position and let the list
    // creep downwards. The added kListDrop leaves room for the opened list.
    if (!charBox_.IsValid()) {
        d->GetItemRect(GDTFRAME_CHARAC, &charBox_);
        kelRect second;
        d->GetItemRect(GDTFRAME_CHARAC + 1, &second);
        // Tops at 100 and 160 give 30, which puts the shared list midway between the rows.
        halfRow_ = static_cast<int16_t>((second.top - charBox_.top) / 2);
        charBox_.bottom = static_cast<int16_t>(charBox_.bottom + kListDrop);
    }
    const int16_t style = record_->FrameKind;
    const bool row1 = style == 1 || style == 2 || style == 3;
    const bool row2 = style == 2 || style == 3;
    kelRect box = charBox_;
    if (style == 3)
        box.Offset(0, halfRow_);
    d->SetItemRect(GDTFRAME_CHARAC, box);
    d->ShowItem(GDTFRAME_CHARAC, row1);
    d->ShowItem(GDTFRAME_CHARAC + 1, row2 && style != 3);
    // The ids in this range come in pairs, so a step of 2 visits the first row's controls and id +
    // 1 is the partner in the second. An id added to the range has to keep that pairing.
    for (int32_t id = GDTFRAME_SHAPE; id <= GDTFRAME_DATUMS; id += 2) {
        d->ShowItem(id, row1);
        d->ShowItem(id + 1, row2);
    }
}

// The height field is open only while the row's projected zone is 1. The test reads the record and
// not the list, so Notify stores a new choice before calling this.
void kelGDTFeatureControlCtlPage::EnableZoneHeights() {
    if (record_ == nullptr || GetDialog() == nullptr)
        return;
    for (int row = 0; row < 2; ++row)
        GetDialog()->EnableItem(GDTFRAME_HEIGHT + row,
                                record_->Rows[static_cast<size_t>(row)].ProjTolZone == 1);
}

// The record has to change first, since LayoutRows takes the style from it.
void kelGDTFeatureControlCtlPage::SetStyle(int16_t style) {
    record_->FrameKind = style;
    LayoutRows();
}

// The press has no effect unless the row's tolerance reads as a number, because the dialog is
// given that number, in display units. It also gets a pointer to the row's UnitBasis in the
// record, so nothing is copied back here.
void kelGDTFeatureControlCtlPage::EditUnitBasis(int row, const kelEvent& event) {
    double tolerance = 0;
    if (tolerance_[row]->GetDouble(&tolerance) == 0)
        return;
    kelUnitBasisDlgC dialog(GetDialog(), tolerance, &record_->Rows[static_cast<size_t>(row)].UnitBasis, 0,
                            kUnitBasisFlags);
    dialog.Move(kelPoint{event.x, event.y}, 0);
    dialog.DoModal();
}

void kelGDTFeatureControlCtlPage::EditDatums(int row, const kelEvent& event) {
    kelDatumRefDlgC dialog(GetDialog(), record_->Rows[static_cast<size_t>(row)].Datums.data(), 0,
                           kDatumFlags);
    dialog.Move(kelPoint{event.x, event.y}, 0);
    // The button's picture is drawn from the datums, so a nonzero result calls for a redraw.
    if (dialog.DoModal() != 0)
        if (kelControl* button = GetDialog()->FindControl(GDTFRAME_DATUMS + row))
            win_Redraw(button->GetHwnd(), false);
}

void kelGDTFeatureControlCtlPage::DrawUnitBasis(int row, const kelRect& r) const {
    const int16_t kind = record_->Rows[static_cast<size_t>(row)].UnitBasis.BasisKind;
    const std::string text = kind == -1  ? "****"
                             : kind == 1 ? IString_Text(3697)
                             : kind == 2 ? IString_Text(3698)
                                         : "";
    win2d_SetFont(font_DefaultIndex(), kSummarySize, kBoldForced);
    win2d_DrawText(r.left, CentredBaseline((r.top + r.bottom) / 2), text.c_str());
}

void kelGDTFeatureControlCtlPage::DrawDatums(int row, const kelRect& rect) const {
    kelRect r = rect;
    r.top = static_cast<int16_t>(r.top + 2);
    r.bottom = static_cast<int16_t>(r.bottom - 2);
    win2d_FrameRect(r.left, r.top, static_cast<int16_t>(r.right - 1), r.bottom);
    // A width of 90 gives cells of 30, with dividers at 30 and 60 and letters centred 15, 45 and
    // 75 from the left.
    const int cell = r.Width() / 3;
    Line(r.left + cell, r.top, r.left + cell, r.bottom);
    Line(r.left + 2 * cell, r.top, r.left + 2 * cell, r.bottom);
    win2d_SetFont(font_DefaultIndex(), kLetterSize, kBoldForced);
    const auto& datums = record_->Rows[static_cast<size_t>(row)].Datums;
    // Drawing stops at the first slot whose RefKind is -1, so a datum after an empty slot is not
    // shown: kinds 1, -1, 1 give just the first letter.
    for (int i = 0; i < 3 && datums[static_cast<size_t>(i)].RefKind != -1; ++i) {
        const char letter[2] = {datums[static_cast<size_t>(i)].Datum[0], '\0'};
        CentredText(r.left + cell * i + cell / 2, (r.top + r.bottom) / 2, letter);
    }
}

// Sorts events by control id: style radios and pictures, then the projected zone lists, then the
// row buttons. The row's other lists and edit fields need no handling here, because Validate reads
// them later.
void kelGDTFeatureControlCtlPage::Notify(int32_t controlId, kelEvent* event) {
    if (event == nullptr || record_ == nullptr)
        return;
    if (controlId >= GDTFRAME_NONE && controlId <= GDTFRAME_COMPOSITE_PICTURE) {
        const bool picture = controlId == GDTFRAME_ONE_PICTURE || controlId == GDTFRAME_TWO_PICTURE ||
                             controlId == GDTFRAME_COMPOSITE_PICTURE;
        if ((picture && event->code == KEL_BTN_PRESSED) || (!picture && event->code == KEL_RADIO_CLICKED)) {
            SetStyle(StyleOfControl(controlId));
            event->result = 1;
        }
        return;
    }
    if (controlId == GDTFRAME_PROJZONE || controlId == GDTFRAME_PROJZONE + 1) {
        if (event->code == KEL_LIST_SELCHANGE) {
            const int row = controlId - GDTFRAME_PROJZONE;
            int32_t entry = 0;
            projZone_[row]->GetCurSel(&entry, nullptr, 0);
            record_->Rows[static_cast<size_t>(row)].ProjTolZone = entry == 1 ? 1 : -1;
            EnableZoneHeights();
            event->result = 1;
        }
        return;
    }
    const bool unitBasis = controlId == GDTFRAME_UNIT_BASIS || controlId == GDTFRAME_UNIT_BASIS + 1;
    const bool datums = controlId == GDTFRAME_DATUMS || controlId == GDTFRAME_DATUMS + 1;
    if (!unitBasis && !datums)
        return;
    event->result = 1;
    const bool button =
        event->group == KEL_GROUP_PUSHBTN &&
        (event->code == KEL_BTN_DRAW || event->code == KEL_BTN_PRESSED || event->code == KEL_BTN_MEASURE);
    if (!button) {
        // Over a row button the pointer shows that a click opens its dialog.
        if ((event->flags & KEL_FLAG_SETCURSOR) != 0) {
            win_ApplyCursor(0);
            win_ApplyCursor(GDTFRAME_BUTTON_CURSOR);
        }
        return;
    }
    if (event->code == KEL_BTN_DRAW) {
        const kelRect& r = static_cast<kelEventPushBtn*>(event)->itemRect;
        if (unitBasis)
            DrawUnitBasis(controlId - GDTFRAME_UNIT_BASIS, r);
        else
            DrawDatums(controlId - GDTFRAME_DATUMS, r);
        return;
    }
    if (event->code != KEL_BTN_PRESSED)
        return;
    if (unitBasis)
        EditUnitBasis(controlId - GDTFRAME_UNIT_BASIS, *event);
    else
        EditDatums(controlId - GDTFRAME_DATUMS, *event);
}

// Stops at the first number that cannot be read and reports that field's id if failingId is given.
// Values are stored as they are read, so fields ahead of the failing one have already changed in
// the record.
bool kelGDTFeatureControlCtlPage::Validate(int32_t* failingId) {
    if (record_ == nullptr)
        return true;
    const int16_t style = record_->FrameKind;
    // Rows the style does not use are neither checked nor written: style 1 leaves the second row's
    // stored values alone, and with no frame both rows keep theirs.
    const int rows = style == 1 ? 1 : (style == 2 || style == 3) ? 2 : 0;
    for (int row = 0; row < rows; ++row) {
        GdtFrameRow& r = record_->Rows[static_cast<size_t>(row)];
        r.GeomCharac = static_cast<int16_t>(charac_[row]->GetValue());
        r.TolShape = static_cast<int16_t>(shape_[row]->GetValue());
        double value = 0;
        if (tolerance_[row]->GetDouble(&value) == 0) {
            if (failingId != nullptr)
                *failingId = GDTFRAME_TOLERANCE + row;
            return false;
        }
        r.Tolerance = UNIT_FromDisplay(value, kDocumentUnit);
        r.TolModMatCond = static_cast<int16_t>(matCond_[row]->GetValue());
        r.TolModOther = static_cast<int16_t>(other_[row]->GetValue());
        r.ProjTolZone = static_cast<int16_t>(projZone_[row]->GetValue());
        // Without a projected zone the height field is disabled, so its text is not checked and
        // the stored ProjHeight stays.
        if (r.ProjTolZone == 1) {
            if (height_[row]->GetDouble(&value) == 0) {
                if (failingId != nullptr)
                    *failingId = GDTFRAME_HEIGHT + row;
                return false;
            }
            r.ProjHeight = UNIT_FromDisplay(value, kDocumentUnit);
        }
    }
    return true;
}

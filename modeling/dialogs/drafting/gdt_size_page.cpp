// The size-callout page of the Feature Control dialog (see gdt_size_page.h).
#include "modeling/dialogs/drafting/gdt_size_page.h"

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/drafting/gdt_dropdowns.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"

namespace {

// Runs the page that edits a size callout: how its tolerance is written, the numbers that go with
// it, and the count, symbol and qualifiers around them. TolType in the record steers the page:
// LayoutTolerances shows and places the number fields for it, and Validate reads the fields that
// gdt_SizeFieldsNeeded names for it. Notify writes mode, count and the omit flag to the record at
// once, while the remaining fields are read in Validate.
constexpr int16_t kDocumentUnit = -1;
constexpr uint32_t kTitle = 3702;
constexpr uint32_t kOmitText = 3749;
constexpr uint32_t kModesText = 3703;
constexpr uint32_t kReferenceText = 3704;
constexpr uint32_t kFirstOfGroup = 0x20000000;
constexpr uint32_t kSetCursorBit = 0x80000000u;

// Parallel to kModeCodes: the radio at index i sets the code at index i, so
// GDTSIZE_MODE_DEVIATIONS at 1 stands for 13. The constructor's sample texts and columns follow
// the same order.
constexpr int32_t kModeIds[5] = {GDTSIZE_MODE_SIZE, GDTSIZE_MODE_DEVIATIONS, GDTSIZE_MODE_SYMMETRIC,
                                 GDTSIZE_MODE_LIMITS_STACKED, GDTSIZE_MODE_LIMITS_LINE};
constexpr int16_t kModeCodes[5] = {1, 13, 2, 5, 6};

kelRect Moved(kelRect r, int dx, int dy) {
    r.Offset(static_cast<int16_t>(dx), static_cast<int16_t>(dy));
    return r;
}

// A rectangle with another's columns at a third's height.
kelRect ColumnsAt(const kelRect& columns, const kelRect& row) {
    // The height comes from the columns rectangle too; the row gives only its top.
    return kelRect(columns.left, row.top, columns.right,
                   static_cast<int16_t>(row.top + columns.Height() - 1));
}

}  // namespace

// Returns a bit mask in which bit i stands for values_[i]: 1 the nominal size, 2 the first
// tolerance, 4 the second. Modes 5 and 6 give 6, so two limits are read and no nominal; mode 13
// falls to the default and needs all three.
int gdt_SizeFieldsNeeded(int16_t toleranceMode) {
    switch (toleranceMode) {
        case 1:
            return 1;
        case 2:
            return 1 | 2;
        case 5:
        case 6:
            return 2 | 4;
        default:
            return 1 | 2 | 4;
    }
}

kelGDTSizeCalloutCtlPage::kelGDTSizeCalloutCtlPage(kelDialog* dialog, uint32_t flags)
    : kelGDTCtlPage(dialog, GDTDLG_SIZE_PAGE, IString_Text(kTitle).c_str(), flags) {
    // Empty rectangles mark the home positions as not yet measured; LayoutTolerances tests the
    // first of them.
    for (kelRect& r : home_)
        r.SetEmpty();
    omit_ = new kelCheckBtnControl(dialog, GDTSIZE_OMIT, 0, IString_Text(kOmitText).c_str(),
                                   dlg_UnitRect(200, 4, 338, 16));
    AddControl(omit_, false);
    AddControl(
        new kelGroupControl(dialog, -1, 0, IString_Text(kModesText).c_str(), dlg_UnitRect(4, 18, 338, 58)),
        false);
    // Two looks have stacked numbers that a radio's single label does not hold, so separate text
    // controls add them: the deviations after the second sample, and both limits for the fourth,
    // whose label is empty. Those texts have ids of their own so that Notify can recognise clicks
    // on them.
    const char* samples[5] = {"32.00", "32.00", "32.00 +/- 0.02", "", "31.08 - 32.01"};
    const int16_t lefts[5] = {10, 64, 124, 210, 262};
    const int16_t rights[5] = {60, 96, 206, 222, 336};
    for (int i = 0; i < 5; ++i) {
        modes_[i] = new kelRadioBtnControl(dialog, kModeIds[i], i == 0 ? kFirstOfGroup : 0, samples[i],
                                           dlg_UnitRect(lefts[i], 32, rights[i], 44));
        AddControl(modes_[i], false);
    }
    AddControl(new kelTextControl(dialog, GDTSIZE_SAMPLE_PLUS, 0, "+0.01", dlg_UnitRect(97, 27, 122, 37)),
               false);
    AddControl(new kelTextControl(dialog, GDTSIZE_SAMPLE_MINUS, 0, "-0.02", dlg_UnitRect(97, 39, 122, 49)),
               false);
    AddControl(new kelTextControl(dialog, GDTSIZE_SAMPLE_UPPER, 0, "32.01", dlg_UnitRect(223, 27, 252, 37)),
               false);
    AddControl(new kelTextControl(dialog, GDTSIZE_SAMPLE_LOWER, 0, "31.08", dlg_UnitRect(223, 39, 252, 49)),
               false);
    count_ = new kelEditControl(dialog, GDTSIZE_COUNT, 0, "", dlg_UnitRect(4, 80, 28, 94));
    AddControl(count_, false);
    AddControl(new kelTextControl(dialog, GDTSIZE_COUNT_MARK, 0, "X", dlg_UnitRect(30, 82, 38, 94)), false);
    feature_ = new DDFeature(dialog, GDTSIZE_FEATURE, 0, dlg_UnitRect(40, 80, 72, 180));
    AddControl(feature_, false);
    values_[0] = new kelEditControl(dialog, GDTSIZE_NOMINAL, 0, "", dlg_UnitRect(76, 80, 136, 94));
    values_[1] = new kelEditControl(dialog, GDTSIZE_TOL1, 0, "", dlg_UnitRect(140, 70, 200, 84));
    values_[2] = new kelEditControl(dialog, GDTSIZE_TOL2, 0, "", dlg_UnitRect(140, 90, 200, 104));
    for (kelEditControl* field : values_)
        AddControl(field, false);
    qualifier_ = new DDMinMaxAvg(dialog, GDTSIZE_QUALIFIER, 0, dlg_UnitRect(204, 80, 254, 160));
    AddControl(qualifier_, false);
    tolType_ = new DDTolType(dialog, GDTSIZE_TOL_TYPE, 0, dlg_UnitRect(258, 80, 288, 160));
    AddControl(tolType_, false);
    reference_ = new kelCheckBtnControl(dialog, GDTSIZE_REFERENCE, 0, IString_Text(kReferenceText).c_str(),
                                        dlg_UnitRect(292, 82, 338, 94));
    AddControl(reference_, false);
}

kelGDTSizeCalloutCtlPage::~kelGDTSizeCalloutCtlPage() = default;

void kelGDTSizeCalloutCtlPage::Manage() {
    if (record_ == nullptr)
        return;
    const GdtFrameRecord& r = *record_;
    omit_->SetCheck(r.NoSizeCallout != 0 ? 1 : 0);
    for (int i = 0; i < 5; ++i)
        modes_[i]->SetCheck(r.TolType == kModeCodes[i]);
    // A count of 0 or 1 is shown as an empty field, in line with the X mark, which is enabled only
    // from 2 upwards.
    if (r.FeatureCount < 2)
        count_->SetText("");
    else
        count_->SetShort(r.FeatureCount);
    feature_->SetValue(r.Feature);
    const double values[3] = {r.SizeValue, r.UpperTol, r.LowerTol};
    for (int i = 0; i < 3; ++i)
        values_[i]->SetDouble(UNIT_ToDisplay(values[i], kDocumentUnit), 0, 16);
    qualifier_->SetValue(r.MinMaxAvg);
    tolType_->SetValue(r.SizeModifier);
    reference_->SetCheck(r.Reference != 0 ? 1 : 0);
}

void kelGDTSizeCalloutCtlPage::Activate(bool active, bool setFocus) {
    kelGDTCtlPage::Activate(active, setFocus);
    if (active && record_ != nullptr)
        Refresh();
}

void kelGDTSizeCalloutCtlPage::Refresh() {
    UpdateCountMark();
    LayoutTolerances();
}

void kelGDTSizeCalloutCtlPage::UpdateCountMark() {
    if (record_ != nullptr && GetDialog() != nullptr)
        GetDialog()->EnableItem(GDTSIZE_COUNT_MARK, record_->FeatureCount > 1);
}

// Places the number fields the mode uses and hides and disables the others. Positions are worked
// out from the home rectangles and not from the current ones, so switching modes back and forth
// does not make the fields drift.
void kelGDTSizeCalloutCtlPage::LayoutTolerances() {
    kelDialog* d = GetDialog();
    if (record_ == nullptr || d == nullptr)
        return;
    const int32_t ids[3] = {GDTSIZE_NOMINAL, GDTSIZE_TOL1, GDTSIZE_TOL2};
    // All three are measured together, before any field has been moved.
    if (!home_[0].IsValid())
        for (int i = 0; i < 3; ++i)
            d->GetItemRect(ids[i], &home_[i]);
    const kelRect& nominal = home_[0];
    kelRect place[3];
    bool placed[3] = {false, false, false};
    switch (record_->TolType) {
        case 1:
            // A lone nominal moves right by half its width: in the constructor's units, 76 to 136
            // becomes about 106 to 166. Mode 5 moves its two stacked limits left by half a width
            // in the same way, from 140 to about 110.
            place[0] = Moved(nominal, nominal.Width() / 2, 0);
            placed[0] = true;
            break;
        case 2:
            place[0] = nominal;
            place[1] = ColumnsAt(home_[1], nominal);
            placed[0] = placed[1] = true;
            break;
        case 5:
            place[1] = Moved(home_[1], -home_[1].Width() / 2, 0);
            place[2] = Moved(home_[2], -home_[2].Width() / 2, 0);
            placed[1] = placed[2] = true;
            break;
        case 6:
            // Limits on one line: the first takes the nominal's place, and the second keeps its
            // own columns but moves up to the nominal's top.
            place[1] = nominal;
            place[2] = ColumnsAt(home_[2], nominal);
            placed[1] = placed[2] = true;
            break;
        case 13:
            for (int i = 0; i < 3; ++i) {
                place[i] = home_[i];
                placed[i] = true;
            }
            break;
        default:
            break;
    }
    for (int i = 0; i < 3; ++i) {
        if (placed[i])
            d->SetItemRect(ids[i], place[i]);
        d->ShowItem(ids[i], placed[i]);
        d->EnableItem(ids[i], placed[i]);
    }
}

// Used for clicks on a sample text, where no radio was hit, so the check marks and the focus are
// moved here. TolType is stored before LayoutTolerances, which reads it.
void kelGDTSizeCalloutCtlPage::PickMode(int32_t radioId, int16_t mode, bool focus) {
    for (kelRadioBtnControl* radio : modes_)
        radio->SetCheck(radio->GetId() == radioId);
    if (focus)
        if (kelControl* radio = GetDialog()->FindControl(radioId))
            radio->SetFocus(1);
    record_->TolType = mode;
    LayoutTolerances();
}

void kelGDTSizeCalloutCtlPage::Notify(int32_t controlId, kelEvent* event) {
    if (event == nullptr || record_ == nullptr || controlId < GDTSIZE_OMIT || controlId > GDTSIZE_COUNT)
        return;
    if (controlId == GDTSIZE_OMIT && event->code == KEL_CHECK_CLICKED) {
        record_->NoSizeCallout = omit_->IsChecked() ? 1 : 0;
        Refresh();
        event->result = 1;
        return;
    }
    if (event->code == KEL_RADIO_CLICKED) {
        for (int i = 0; i < 5; ++i)
            if (controlId == kModeIds[i]) {
                record_->TolType = kModeCodes[i];
                LayoutTolerances();
                event->result = 1;
            }
        return;
    }
    // A click on a sample text picks the look it belongs to.
    const bool click =
        event->code == KEL_RAW_MOUSEBTN && (event->flags & 1) != 0 && (event->flags & kSetCursorBit) == 0;
    if (click && (controlId == GDTSIZE_SAMPLE_PLUS || controlId == GDTSIZE_SAMPLE_MINUS)) {
        PickMode(GDTSIZE_MODE_DEVIATIONS, 13, true);
        event->result = 1;
    } else if (click && (controlId == GDTSIZE_SAMPLE_UPPER || controlId == GDTSIZE_SAMPLE_LOWER)) {
        PickMode(GDTSIZE_MODE_LIMITS_STACKED, 5, true);
        event->result = 1;
    } else if (controlId == GDTSIZE_COUNT && event->code == KEL_EDIT_TEXTCHANGE &&
               count_->IsSettingText() == 0) {
        // Reached only when the user edits the text, as IsSettingText keeps out changes made by
        // Manage. Text that does not read as a number counts as 0: typing 3 stores 3 and enables
        // the mark, and clearing the field stores 0 and disables it. Validate does not read the
        // count, so this is where it enters the record.
        int16_t count = 0;
        if (count_->GetShort(&count) == 0)
            count = 0;
        record_->FeatureCount = count;
        UpdateCountMark();
        event->result = 1;
    }
}

// The needed numbers are all read into a local array before the record is touched, so a failure
// leaves the record as it was and reports the first unreadable field.
bool kelGDTSizeCalloutCtlPage::Validate(int32_t* failingId) {
    if (record_ == nullptr)
        return true;
    const int needed = gdt_SizeFieldsNeeded(record_->TolType);
    const int32_t ids[3] = {GDTSIZE_NOMINAL, GDTSIZE_TOL1, GDTSIZE_TOL2};
    double read[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if ((needed & (1 << i)) == 0)
            continue;
        if (values_[i]->GetDouble(&read[i]) == 0) {
            if (failingId != nullptr)
                *failingId = ids[i];
            return false;
        }
    }
    GdtFrameRecord& r = *record_;
    // A mode without a nominal stores a size of 0, while a tolerance the mode does not need keeps
    // its stored value. Mode 5, with mask 6, zeroes SizeValue and writes both limits; mode 1
    // writes SizeValue and leaves UpperTol and LowerTol alone.
    r.SizeValue = (needed & 1) != 0 ? UNIT_FromDisplay(read[0], kDocumentUnit) : 0.0;
    if ((needed & 2) != 0)
        r.UpperTol = UNIT_FromDisplay(read[1], kDocumentUnit);
    if ((needed & 4) != 0)
        r.LowerTol = UNIT_FromDisplay(read[2], kDocumentUnit);
    r.Feature = static_cast<int16_t>(feature_->GetValue());
    r.MinMaxAvg = static_cast<int16_t>(qualifier_->GetValue());
    r.SizeModifier = static_cast<int16_t>(tolType_->GetValue());
    r.Reference = reference_->IsChecked() ? 1 : 0;
    return true;
}

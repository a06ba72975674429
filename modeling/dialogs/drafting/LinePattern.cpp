// The "Line Pattern" dialog (see LinePattern.h).
#include "modeling/dialogs/drafting/LinePattern.h"

#include <algorithm>
#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/ok_cancel.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Lets the user pick a dash pattern and its scale in a modal dialog. The constructor builds the
// controls, KEL_DLG_INIT fills them, and later events keep pattern_ and scale_ current, so
// prompt_LinePattern only has to copy them out after OK. The scale field and the slider both feed
// scale_: typing moves the slider, and moving the slider rewrites the field. writingField_ and
// shownText_ keep such a rewrite from being read back as a typed scale.
constexpr int32_t kDialogId = 100;
// Texts.
constexpr uint32_t kTitle = 2727;
constexpr uint32_t kListGroup = 2234;
constexpr uint32_t kPatternScaleGroup = 10764;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint16_t kLastPosition = 99;
constexpr std::size_t kNameChars = 31;
constexpr std::size_t kPreviewChars = 18;

std::string Cut(std::string text, std::size_t chars) {
    if (text.size() > chars)
        text.resize(chars);
    return text;
}

bool SliderMoved(const kelEvent* event) {
    if (event->group != KEL_GROUP_SLIDER)
        return false;
    // Dragging, single steps and page steps count alike, so the scale follows the slider while it
    // is still being dragged.
    switch (event->code) {
        case KEL_SLIDER_VALCHANGE:
        case KEL_SLIDER_VALDRAG:
        case KEL_SLIDER_STEP_LEFTUP:
        case KEL_SLIDER_STEP_RIGHTDN:
        case KEL_SLIDER_PAGE_LEFTUP:
        case KEL_SLIDER_PAGE_RIGHTDN:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string linepattern_Row(const std::string& name, int width, const std::string& preview) {
    std::string row = name;
    // Comparing as int keeps a negative width from becoming a huge unsigned count. "Dot" in width
    // 6 gets three blanks here and the separating one below; a name longer than width is not cut,
    // its preview just starts further right.
    if (static_cast<int>(row.size()) < width)
        row.append(static_cast<std::size_t>(width) - row.size(), ' ');
    return row + " " + preview;
}

double linepattern_TakeScale(double typed) {
    // Written as a negated >= so that NaN, which fails every comparison, also gives the minimum:
    // 0.05 and NaN both give 0.1, while 25 comes back as 25.
    if (!(typed >= LINEPATTERN_MIN_SCALE))
        return LINEPATTERN_MIN_SCALE;
    return typed;
}

kelLinePatternDlgC::kelLinePatternDlgC(int16_t pattern, double scale, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(278, 239), flags, helpValue,
                "Line Pattern"),
      pattern_(pattern),
      scale_(scale) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    AddControl(
        new kelGroupControl(this, -1, 0, IString_Text(kListGroup).c_str(), dlg_UnitRect(5, 1, 191, 181)));
    AddControl(new kelListControl(this, LINEPATTERN_LIST, kTabStop, dlg_UnitRect(10, 17, 184, 175), 0));
    AddControl(new kelEditControl(this, LINEPATTERN_SCALE, kTabStop, "", dlg_UnitRect(14, 201, 59, 223)));
    auto* slider = new kelSliderControl(this, LINEPATTERN_SLIDER, kTabStop, dlg_UnitRect(65, 201, 187, 223));
    if (AddControl(slider)) {
        slider->SetValueRange(LINEPATTERN_MIN_SCALE, LINEPATTERN_MAX_SCALE, kLastPosition);
        // The range spans 9.9, so 99 gaps between positions come to 0.1 each. The line step 10 /
        // 100 = 0.1 is thus one position, and the page step 10 / 20 = 0.5 is five.
        slider->SetLineSizeValue(LINEPATTERN_MAX_SCALE / 100.0);
        slider->SetPageSizeValue(LINEPATTERN_MAX_SCALE / 20.0);
    }
    AddControl(new kelGroupControl(this, -1, 0, IString_Text(kPatternScaleGroup).c_str(),
                                   dlg_UnitRect(5, 184, 191, 233)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), dlg_UnitRect(197, 17, 272, 40)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(197, 48, 272, 71)));
}

kelLinePatternDlgC::~kelLinePatternDlgC() {
    SavePosition();
}

void kelLinePatternDlgC::FillList() {
    auto* list = dynamic_cast<kelListControl*>(FindControl(LINEPATTERN_LIST));
    if (list == nullptr)
        return;
    list->ResetContent();
    std::size_t longest = 0;
    std::string name;
    // The widest name has to be known before the first row can be padded, hence two passes over
    // the table. Names are measured after the cut, so the column is never wider than 31
    // characters.
    for (int p = 0; pattern_GetName(p, &name, nullptr); ++p)
        longest = std::max(longest, Cut(name, kNameChars).size());
    std::string preview;
    for (int p = 0; pattern_GetName(p, &name, &preview); ++p)
        list->AddString(
            linepattern_Row(Cut(name, kNameChars), static_cast<int>(longest), Cut(preview, kPreviewChars))
                .c_str());
    // Rows are added in table order from 0 without gaps, so a pattern's index is also its row; the
    // selection handler relies on the same match.
    list->SetTopIndex(pattern_);
    list->SetCurSel(pattern_);
}

void kelLinePatternDlgC::ShowScale(double scale) {
    // Writing the field can raise KEL_EDIT_TEXTCHANGE before SetItemDouble returns. Without the
    // flag the handler would take the rounded text as typed and overwrite scale_.
    writingField_ = true;
    SetItemDouble(LINEPATTERN_SCALE, scale, 0, 16);
    writingField_ = false;
    char text[64] = {};
    // Read back from the control instead of being formatted here, so that the later comparison is
    // with exactly what the field shows.
    GetItemText(LINEPATTERN_SCALE, text, sizeof text);
    shownText_ = text;
}

void kelLinePatternDlgC::MoveSlider(double scale) {
    // Only the slider is held at the maximum: a scale of 25 puts it at 10 while scale_ stays 25.
    if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(LINEPATTERN_SLIDER)))
        slider->SetValue(std::min(scale, LINEPATTERN_MAX_SCALE));
}

void kelLinePatternDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        FillList();
        ShowScale(scale_);
        MoveSlider(scale_);
        event->result = 1;
        return;
    }
    if (controlId == LINEPATTERN_LIST && event->group == KEL_GROUP_LIST &&
        event->code == KEL_LIST_SELCHANGE) {
        int32_t row = -1;
        auto* list = dynamic_cast<kelListControl*>(FindControl(LINEPATTERN_LIST));
        // With no row selected pattern_ keeps its last value, so it never becomes -1.
        if (list != nullptr && list->GetCurSel(&row, nullptr, 0) && row >= 0)
            pattern_ = static_cast<int16_t>(row);
        return;
    }
    if (controlId == LINEPATTERN_SCALE && event->group == KEL_GROUP_EDIT &&
        event->code == KEL_EDIT_TEXTCHANGE) {
        event->result = 1;
        char text[64] = {};
        GetItemText(LINEPATTERN_SCALE, text, sizeof text);
        // The dialog's own writing, and the text it shows unedited, keep the
        // scale exactly as it is (the field may show it rounded).
        if (writingField_ || shownText_ == text)
            return;
        double typed = 0.0;
        // Text that does not read as a number leaves scale_ at its last value, and the slider is
        // set from that.
        if (GetItemDouble(LINEPATTERN_SCALE, &typed) == 1)
            scale_ = linepattern_TakeScale(typed);
        MoveSlider(scale_);
        return;
    }
    if (controlId == LINEPATTERN_SLIDER && SliderMoved(event)) {
        event->result = 1;
        // The event's own value is preferred, then the control's; if neither can be had, value is
        // still the present scale and nothing changes.
        double value = scale_;
        if (const auto* moved = dynamic_cast<const kelEventSlider*>(event))
            value = moved->value;
        else if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(LINEPATTERN_SLIDER)))
            slider->GetValue(&value);
        scale_ = value;
        ShowScale(scale_);
        return;
    }
    // OK is accepted without a check, because the handlers above have already brought pattern_ and
    // scale_ up to date.
    if (dlg_HandleOkCancel(*this, controlId, event, [] { return true; }))
        return;
    kelDialog::HandleEvent(controlId, event);
}

bool prompt_LinePattern(int16_t* pattern, double* scale, const char* title) {
    kelLinePatternDlgC dialog(pattern != nullptr ? *pattern : 0, scale != nullptr ? *scale : 1.0, 0,
                              DLG_MODAL);
    if (title != nullptr)
        dialog.SetText(title);
    // The dialog object outlives its window, so its members can still be read after DoModal
    // returns.
    if (dialog.DoModal() != 1)
        return false;
    if (pattern != nullptr)
        *pattern = dialog.Pattern();
    if (scale != nullptr)
        *scale = dialog.Scale();
    return true;
}

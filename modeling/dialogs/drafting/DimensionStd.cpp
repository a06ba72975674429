// The "Standards Settings" dialog (see DimensionStd.h).
#include "modeling/dialogs/drafting/DimensionStd.h"

#include <cmath>
#include <cstring>

#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/dialogs/InputString.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/tools/dimensions/dim_menu.h"
#include "modeling/ui/controls/bitmapctl.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Lets the user view and edit the shared list that dim_Standards() returns, and keeps no copy of
// the values apart from what the controls show. The init event fills the drop-down and picks the
// standard that matches the given style; each later selection loads the fields from the list
// entry. The buttons go through a small table in HandleEvent to methods that build a complete
// entry, hand it to the list and then reload the fields from there. A standard is identified by
// its code, which is the item data of the drop-down, and turned into a list index only just before
// use.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 2822;
constexpr uint32_t kListLabel = 2823;
constexpr uint32_t kDeleteText = 2832;
constexpr uint32_t kSaveAsText = 2833;
constexpr uint32_t kRedefineText = 2834;
constexpr uint32_t kScaleText = 4064;
constexpr uint32_t kLeadingText = 2830;
constexpr uint32_t kTrailingText = 2831;
constexpr uint32_t kDimZerosRow = 4481;
constexpr uint32_t kTolZerosRow = 4482;
constexpr uint32_t kTolSizeRow = 4483;
constexpr uint32_t kLeaderRow = 5904;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kClose = 2221;
constexpr uint32_t kDeleteCaption = 2958;
constexpr uint32_t kSureText = 2959;
constexpr uint32_t kNamePrompt = 2962;
constexpr uint32_t kNoNameText = 2963;
constexpr uint32_t kNoNameCaption = 2964;
constexpr uint32_t kSystemText = 2965;
constexpr uint32_t kSystemCaption = 2966;
constexpr uint32_t kReplaceText = 2967;
constexpr uint32_t kReplaceCaption = 2968;
constexpr uint32_t kRedefineCaption = 2969;
constexpr uint32_t kRefusedName = 11100;
constexpr int16_t kInformation = 1;
constexpr int16_t kQuestion = 4;
constexpr int16_t kYes = 93;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kGroupStart = 0x20000000;
// Room for the longest name and its terminating zero; the name prompt is given the same size as
// the buffer in SaveAs.
constexpr int16_t kNameBuffer = static_cast<int16_t>(DIM_STD_NAME_LENGTH + 1);
// A tolerance text fraction closer to zero than this counts as not set and becomes 1.0.
constexpr double kZero = 1e-8;

// The six lengths: their field, label and place (left or right column, row).
struct Length {
    int32_t field;
    uint32_t lengthLabel;
    // ShowStd and ReadFields both walk the table through this member pointer, so a field is always
    // read back into the member it was shown from.
    double DimStyleRecord::*value;
    int16_t left;
    // Top of the label in dialog units; the field starts 13 lower and is 18 high. A row at 146 has
    // its field from 159 to 177, and the next row can start at 178.
    int16_t top;
};
constexpr Length kLengths[] = {
    {DIMSTD_TEXT_OFFSET, 2824, &DimStyleRecord::TextOffset, 8, 146},
    {DIMSTD_NEXT_OFFSET, 2826, &DimStyleRecord::NextOffset, 8, 178},
    {DIMSTD_FIRST_OFFSET, 2827, &DimStyleRecord::FirstOffset, 8, 210},
    {DIMSTD_ARROW_LEADER, 2828, &DimStyleRecord::ArrowLeader, 8, 242},
    {DIMSTD_EXTENSION_OVER, 2825, &DimStyleRecord::ExtensionOver, 250, 146},
    {DIMSTD_EXTENSION_GAP, 2829, &DimStyleRecord::ExtensionGap, 250, 178},
};

struct ZeroBox {
    int32_t id;
    int16_t DimStyleRecord::*value;
};
// The order matters: the constructor takes the boxes in pairs, leading before trailing, first for
// the dimension row and then for the tolerance row.
constexpr ZeroBox kZeroBoxes[] = {
    {DIMSTD_DIM_LEADING, &DimStyleRecord::DimLeadingZeros},
    {DIMSTD_DIM_TRAILING, &DimStyleRecord::DimTrailingZeros},
    {DIMSTD_TOL_LEADING, &DimStyleRecord::TolLeadingZeros},
    {DIMSTD_TOL_TRAILING, &DimStyleRecord::TolTrailingZeros},
};

// Takes a width and a height where dlg_UnitRect wants the far edges: Box(8, 24, 220, 150) covers
// 8, 24 to 228, 174.
kelRect Box(int16_t left, int16_t top, int16_t width, int16_t height) {
    return dlg_UnitRect(left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + height));
}

// Null when the control is missing or is of another class, so callers test the result; Check and
// Radio below work the same way.
kelFloatControl* Number(kelDialog& d, int32_t id) {
    return dynamic_cast<kelFloatControl*>(d.FindControl(id));
}

void ShowNumber(kelDialog& d, int32_t id, double value) {
    if (kelFloatControl* field = Number(d, id)) {
        field->SetValue(value);
        field->Redisplay();
    }
}

kelCheckBtnControl* Check(kelDialog& d, int32_t id) {
    return dynamic_cast<kelCheckBtnControl*>(d.FindControl(id));
}

kelRadioBtnControl* Radio(kelDialog& d, int32_t id) {
    return dynamic_cast<kelRadioBtnControl*>(d.FindControl(id));
}

bool Checked(kelDialog& d, int32_t id) {
    kelCheckBtnControl* box = Check(d, id);
    return box != nullptr && box->IsChecked();
}

// The name prompt: a name that cannot be a standard keeps it open with a
// message, so the user can mend what they typed.
class StandardNameDlg : public kelInputStrDlgC {
  public:
    // The buffer must hold at least kNameBuffer bytes, since that size is passed on whatever the
    // caller really has.
    StandardNameDlg(kelDialog* parent, const char* prompt, char* buffer)
        : kelInputStrDlgC(parent, prompt, buffer, kNameBuffer, 0, DLG_MODAL) {}
    // Looks at OK before the base class does, because the base handling is what would accept the
    // text and end the prompt.
    void HandleEvent(int32_t controlId, kelEvent* event) override {
        if (event != nullptr && kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
            char typed[256] = {};
            GetItemText(INPUTSTR_FIELD, typed, static_cast<int16_t>(sizeof typed));
            std::string name;
            // An empty field is passed on to the base class, and SaveAs answers it with its own
            // message. A field of blanks only is not empty here: "  " fails DimStd_CleanName and
            // is refused on the spot.
            if (typed[0] != '\0' && !DimStd_CleanName(typed, &name)) {
                MessageBox(kInformation, IString_Text(kRefusedName).c_str(),
                           IString_Text(kNoNameCaption).c_str());
                if (auto* field = dynamic_cast<kelEditControl*>(FindControl(INPUTSTR_FIELD))) {
                    field->SetFocus(1);
                    field->SelectAll();
                }
                // Marking the event as handled and returning without the base call is what keeps
                // the prompt open.
                event->result = 1;
                return;
            }
        }
        kelInputStrDlgC::HandleEvent(controlId, event);
    }
};

}  // namespace

// Writes the name only on success, so on false the caller's string is as it was.
bool DimStd_CleanName(const char* typed, std::string* name) {
    if (typed == nullptr)
        return false;
    std::string text = typed;
    // Only spaces and tabs at the two ends go; blanks inside the name stay, so " My  Std " gives
    // "My  Std".
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.erase(text.begin());
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    // Tested after the trimming, so "  ;abc" is refused just like ";abc".
    if (text.empty() || text.front() == ';')
        return false;
    for (const char c : text) {
        // Where char is signed, a byte above 0x7F would be negative and would be taken for a
        // control character; the cast lets accented letters through.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '[' || c == ']' || c == '=')
            return false;
    }
    *name = text;
    return true;
}

// Only the pointer to the style is kept, so the record must outlive the dialog. It may be null;
// then nothing is preselected and SaveAs has no style to fall back on.
kelDimensionStdDlgC::kelDimensionStdDlgC(const DimStyleRecord* style, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(339, 330), flags, helpValue,
                "Standards Settings"),
      style_(style) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    AddControl(new kelTextControl(this, -1, 0, IString_Text(kListLabel).c_str(), Box(8, 8, 120, 14)));
    AddControl(new kelDropDownControl(this, DIMSTD_LIST, KEL_OBJ_ITEM_DATA | kTabStop, Box(8, 24, 220, 150)));
    AddControl(new kelPushBtnControl(this, DIMSTD_DELETE, kTabStop, IString_Text(kDeleteText).c_str(),
                                     Box(240, 22, 90, 22)));
    AddControl(new kelGroupControl(this, -1, 0, "", Box(4, 52, 331, 2)));
    AddControl(new kelCheckBtnControl(this, DIMSTD_SCALE_WITH_TEXT, kTabStop,
                                      IString_Text(kScaleText).c_str(), Box(8, 60, 300, 16)));
    AddControl(new kelBitmapControl(this, Box(90, 80, 150, 60), DIMSTD_BITMAP_DISTANCES));
    for (const Length& l : kLengths) {
        AddControl(
            new kelTextControl(this, -1, 0, IString_Text(l.lengthLabel).c_str(), Box(l.left, l.top, 80, 12)));
        AddControl(new kelFloatControl(this, l.field, kTabStop, 0.0,
                                       Box(l.left, static_cast<int16_t>(l.top + 13), 80, 18)));
    }
    AddControl(new kelGroupControl(this, -1, 0, "", Box(4, 274, 331, 2)));
    const uint32_t rowTexts[2] = {kDimZerosRow, kTolZerosRow};
    // The zero rows, the tolerance size and the leader choice stand on the
    // right of the lower half, under the two right-hand lengths.
    for (int row = 0; row < 2; ++row) {
        const auto top = static_cast<int16_t>(212 + 16 * row);
        AddControl(
            new kelTextControl(this, -1, 0, IString_Text(rowTexts[row]).c_str(), Box(100, top, 80, 14)));
        // Row 0 takes entries 0 and 1 of kZeroBoxes, row 1 takes entries 2 and 3.
        AddControl(new kelCheckBtnControl(this, kZeroBoxes[2 * row].id, kTabStop,
                                          IString_Text(kLeadingText).c_str(), Box(184, top, 70, 14)));
        AddControl(new kelCheckBtnControl(this, kZeroBoxes[2 * row + 1].id, kTabStop,
                                          IString_Text(kTrailingText).c_str(), Box(258, top, 76, 14)));
    }
    AddControl(new kelTextControl(this, -1, 0, IString_Text(kTolSizeRow).c_str(), Box(100, 246, 80, 14)));
    auto* percent = new kelFloatControl(this, DIMSTD_TOL_PERCENT, kTabStop, 0.0, Box(184, 244, 60, 18));
    percent->SetFormat(1, 16);
    AddControl(percent);
    AddControl(new kelTextControl(this, -1, 0, "%", Box(248, 246, 12, 14)));
    AddControl(new kelTextControl(this, -1, 0, IString_Text(kLeaderRow).c_str(), Box(8, 282, 80, 14)));
    // The group flag stands on the first radio button and next on the Cancel button, so the two
    // leader buttons form one group.
    AddControl(
        new kelRadioBtnControl(this, DIMSTD_NO_LEADER, kTabStop | kGroupStart, "", Box(92, 282, 14, 14)));
    AddControl(new kelBitmapControl(this, Box(108, 280, 46, 25), DIMSTD_BITMAP_NO_LEADER));
    AddControl(new kelRadioBtnControl(this, DIMSTD_LEADER, 0, "", Box(166, 282, 14, 14)));
    AddControl(new kelBitmapControl(this, Box(182, 280, 46, 25), DIMSTD_BITMAP_LEADER));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, kTabStop | kGroupStart,
                                     IString_Text(kCancel).c_str(), Box(8, 308, 90, 20)));
    AddControl(new kelPushBtnControl(this, DIMSTD_SAVE_AS, kTabStop, IString_Text(kSaveAsText).c_str(),
                                     Box(124, 308, 90, 20)));
    AddControl(new kelPushBtnControl(this, DIMSTD_REDEFINE, kTabStop | 0x1,
                                     IString_Text(kRedefineText).c_str(), Box(240, 308, 90, 20)));
}

kelDimensionStdDlgC::~kelDimensionStdDlgC() {
    SavePosition();
}

// Rebuilds the drop-down from the list and selects the entry with the given code; -1 selects
// nothing. The fields are not touched, so callers follow it with ShowSelectedStd.
void kelDimensionStdDlgC::FillStdList(int32_t select) {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(DIMSTD_LIST));
    DimStdDefs* standards = dim_Standards();
    if (list == nullptr)
        return;
    // Emptied before the list is tested, so without a list of standards the drop-down shows no
    // stale names.
    list->ResetContent();
    if (standards == nullptr)
        return;
    // There is no count: the loop ends at the first index for which GetAt gives null.
    for (int i = 0; const DimStdEntry* e = standards->GetAt(i); ++i)
        list->AddItem(e->Record.GetName(nullptr, 0), e->Record.GetStandardCode());
    int32_t index = -1;
    if (select != -1)
        list->SelectByData(select, &index);
}

// True also means that dim_Standards() is not null, which ShowSelectedStd, Delete and Redefine
// rely on when they use it untested. The outputs are written only on success, and listIndex may be
// null.
bool kelDimensionStdDlgC::SelectedCode(uint16_t* code, int32_t* listIndex) {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(DIMSTD_LIST));
    intptr_t data = 0;
    int32_t index = -1;
    if (list == nullptr || dim_Standards() == nullptr || !list->GetSelData(&data, &index))
        return false;
    *code = static_cast<uint16_t>(data);
    if (listIndex != nullptr)
        *listIndex = index;
    return true;
}

// Does nothing when no item is selected or its code is no longer in the list; the fields then keep
// what they showed.
void kelDimensionStdDlgC::ShowSelectedStd() {
    uint16_t code = 0;
    int index = -1;
    if (SelectedCode(&code, nullptr) && dim_Standards()->FindByCode(code, &index) != nullptr)
        ShowStd(index);
}

// Expects a list of standards to exist; its caller has made sure of that through SelectedCode.
void kelDimensionStdDlgC::ShowStd(int index) {
    DimStdEntry* entry = dim_Standards()->GetAt(index);
    if (entry == nullptr)
        return;
    DimStyleRecord& s = entry->Record;
    for (const Length& l : kLengths)
        ShowNumber(*this, l.field, UNIT_ToDisplay(s.*l.value, UNIT_DOCUMENT));
    if (kelCheckBtnControl* box = Check(*this, DIMSTD_SCALE_WITH_TEXT))
        box->SetCheck((s.DimFlags & DIMFLAG_SCALE_WITH_TEXT) != 0 ? 1 : 0);
    for (const ZeroBox& z : kZeroBoxes)
        if (kelCheckBtnControl* box = Check(*this, z.id))
            box->SetCheck(s.*z.value != 0 ? 1 : 0);
    // This changes the entry in the list, not a copy, so a size that was not set reads as 1.0 from
    // here on and the field shows 100.
    if (std::fabs(s.TolTextSizePct) < kZero)
        s.TolTextSizePct = 1.0;
    ShowNumber(*this, DIMSTD_TOL_PERCENT, s.TolTextSizePct * 100.0);
    // Both radio buttons are set explicitly, so exactly one of them is on after each load.
    if (kelRadioBtnControl* r = Radio(*this, DIMSTD_LEADER))
        r->SetCheck(s.LeaderPresent != 0);
    if (kelRadioBtnControl* r = Radio(*this, DIMSTD_NO_LEADER))
        r->SetCheck(s.LeaderPresent == 0);
    // A system standard cannot be deleted or redefined, but Save As stays available so that it can
    // serve as a starting point.
    EnableItem(DIMSTD_DELETE, entry->Editable != 0);
    EnableItem(DIMSTD_REDEFINE, entry->Editable != 0);
}

// The record must already hold the values to start from, because untouched number fields are
// skipped. A length of 0.125 inch shown as 3.18 mm would otherwise come back as about 0.1252.
void kelDimensionStdDlgC::ReadFields(DimStyleRecord* style) {
    for (const Length& l : kLengths) {
        double value = 0.0;
        if (kelFloatControl* field = Number(*this, l.field);
            field != nullptr && field->GetChangedValue(&value))
            style->*l.value = UNIT_FromDisplay(value, UNIT_DOCUMENT);
    }
    double percent = 0.0;
    if (kelFloatControl* field = Number(*this, DIMSTD_TOL_PERCENT);
        field != nullptr && field->GetChangedValue(&percent))
        style->TolTextSizePct = percent / 100.0;
    // Tests the copied value as well as a typed one. A typed -50 gives -0.5 and becomes 1.0, while
    // 150 gives 1.5 and stays. The isfinite test is needed because NaN fails both comparisons and
    // infinity is neither small nor negative.
    if (std::fabs(style->TolTextSizePct) < kZero || style->TolTextSizePct < 0.0 ||
        !std::isfinite(style->TolTextSizePct))
        style->TolTextSizePct = 1.0;
    // Only this one bit is set or cleared; the other flags of the copied record stay.
    if (Checked(*this, DIMSTD_SCALE_WITH_TEXT))
        style->DimFlags = static_cast<uint16_t>(style->DimFlags | DIMFLAG_SCALE_WITH_TEXT);
    else
        style->DimFlags = static_cast<uint16_t>(style->DimFlags & ~DIMFLAG_SCALE_WITH_TEXT);
    // Unlike the numbers, the boxes are written every time, and a box that cannot be found counts
    // as off.
    for (const ZeroBox& z : kZeroBoxes)
        style->*z.value = Checked(*this, z.id) ? 1 : 0;
    kelRadioBtnControl* leader = Radio(*this, DIMSTD_LEADER);
    style->LeaderPresent = leader != nullptr && leader->IsChecked() ? 1 : 0;
}

// Any answer but Yes counts as a refusal. A text of 0 asks the general "sure" question.
bool kelDimensionStdDlgC::AskYesNo(uint32_t caption, uint32_t text) {
    return MessageBox(kQuestion, IString_Text(text != 0 ? text : kSureText).c_str(),
                      IString_Text(caption).c_str()) == kYes;
}

// Called after each change to the list, since leaving the dialog no longer takes anything back.
// Only the label changes; the button keeps its id and still runs Finish.
void kelDimensionStdDlgC::Changed() {
    SetItemText(KEL_ID_CANCEL, IString_Text(kClose).c_str());
}

// Asks only once something is selected, and stops without a message if the list refuses the
// removal.
void kelDimensionStdDlgC::Delete() {
    uint16_t code = 0;
    int32_t listIndex = -1;
    if (!SelectedCode(&code, &listIndex) || !AskYesNo(kDeleteCaption, kSureText))
        return;
    if (!dim_Standards()->RemoveByCode(code))
        return;
    FillStdList(-1);
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(DIMSTD_LIST));
    // The refill has dropped the selection, so the position noted before the removal is used. With
    // five items, deleting index 1 selects the new index 1, and deleting index 4 selects 3, the
    // last one left.
    if (list != nullptr && list->GetCount() > 0)
        list->SetCurSel(listIndex < list->GetCount() ? listIndex : list->GetCount() - 1);
    ShowSelectedStd();
    Changed();
    dimtool_UpdateDimMenu();
}

// Builds the new entry in a local copy and touches the list only after the name and any question
// are settled, so each early return leaves the standards as they were.
void kelDimensionStdDlgC::SaveAs() {
    DimStdDefs* standards = dim_Standards();
    if (standards == nullptr)
        return;
    DimStdEntry entry;
    entry.Clear();
    uint16_t code = 0;
    int found = -1;
    // The starting values come from the selected standard, else from the style record, else from
    // the cleared entry; ReadFields later puts the user's changes on top.
    const DimStdEntry* selected =
        SelectedCode(&code, nullptr) ? standards->FindByCode(code, &found) : nullptr;
    if (selected != nullptr)
        entry = *selected;
    else if (style_ != nullptr)
        entry.Record = *style_;
    // The font, precision, tolerance mode, placement and arrows of a new
    // standard are those of the default style.
    DimStyleRecord& s = entry.Record;
    // Both the new and the replaced standard are made from this entry, so replacing an existing
    // one gives it these default values too.
    s.FontIndex = DefaultDimStyle.FontIndex;
    s.FontStyle = DefaultDimStyle.FontStyle;
    s.FontHeight = DefaultDimStyle.FontHeight;
    s.Precision = DefaultDimStyle.Precision;
    s.ToleranceMode = DefaultDimStyle.ToleranceMode;
    s.TextPlacement = DefaultDimStyle.TextPlacement;
    s.ArrowType = DefaultDimStyle.ArrowType;
    s.ArrowHeight = DefaultDimStyle.ArrowHeight;
    s.ArrowLength = DefaultDimStyle.ArrowLength;

    char typed[kNameBuffer] = {};
    // The prompt opens with the name of the standard copied from, ready to be edited.
    s.GetName(typed, sizeof typed);
    const std::string prompt = IString_Text(kNamePrompt);
    {
        StandardNameDlg ask(this, prompt.c_str(), typed);
        if (ask.DoModal() != 1)
            return;
    }
    std::string name;
    // Cleaned a second time because the prompt only checks the text: the buffer still has its
    // outer blanks, and it may be empty.
    if (!DimStd_CleanName(typed, &name)) {
        MessageBox(kInformation, IString_Text(kNoNameText).c_str(), IString_Text(kNoNameCaption).c_str());
        return;
    }
    int index = -1;
    const DimStdEntry* same = standards->FindByName(name.c_str(), &index);
    // Three cases follow: an unknown name is added, the name of a system standard is refused, and
    // the name of a user standard is replaced after a question.
    if (same == nullptr) {
        ReadFields(&s);
        s.SetName(name.c_str());
        entry.Editable = 1;
        if (!standards->AddNew(entry))
            return;
        // Looks the stored entry up again: the refill needs the code the list holds for it, and
        // taking it back out needs its index.
        const DimStdEntry* added = standards->FindByName(name.c_str(), &index);
        if (added == nullptr)
            return;
        if (!standards->Save(*added)) {
            // The file cannot hold it: the list keeps only what the file has.
            standards->RemoveAt(index);
            return;
        }
        FillStdList(added->Record.GetStandardCode());
    } else if (same->Editable == 0) {
        MessageBox(kInformation, IString_Text(kSystemText).c_str(), IString_Text(kSystemCaption).c_str());
        return;
    } else {
        if (!AskYesNo(kReplaceCaption, kReplaceText))
            return;
        ReadFields(&s);
        s.SetName(same->Record.GetName(nullptr, 0));
        // The entry may still carry the code of the standard it was copied from. With code 5
        // selected and the name of code 7 typed, the list would otherwise end up with two entries
        // of code 5 and none of code 7.
        s.SetStandardCode(same->Record.GetStandardCode());
        entry.Editable = same->Editable;
        // Taken before the replacement, because same points at the entry that is about to be
        // overwritten.
        const uint16_t kept = same->Record.GetStandardCode();
        if (!standards->ReplaceAt(index, entry))
            return;
        FillStdList(kept);
    }
    ShowSelectedStd();
    Changed();
    dimtool_UpdateDimMenu();
}

void kelDimensionStdDlgC::Finish() {
    EndDialog(0);
}

// Works on a copy of the stored entry, so the font, arrows and other values without a field here
// stay as they are, unlike in SaveAs.
void kelDimensionStdDlgC::Redefine() {
    uint16_t code = 0;
    if (!SelectedCode(&code, nullptr) || !AskYesNo(kRedefineCaption, kSureText))
        return;
    int index = -1;
    const DimStdEntry* found = dim_Standards()->FindByCode(code, &index);
    // Checked here as well, so the rule does not depend on the button being disabled.
    if (found == nullptr || found->Editable == 0)
        return;
    DimStdEntry entry = *found;
    ReadFields(&entry.Record);
    if (!dim_Standards()->ReplaceAt(index, entry))
        return;
    // The name and the code are unchanged, so the drop-down needs no refill; the fields are
    // reloaded to show what was stored, such as 100 for a percentage of zero.
    ShowSelectedStd();
    Changed();
}

void kelDimensionStdDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        // Code 0 stands for no match and becomes -1 for FillStdList. Nothing is then selected, and
        // the fields stay as the constructor made them.
        const uint16_t match =
            style_ != nullptr && dim_Standards() != nullptr ? dim_FindMatchingStandard(*style_) : 0;
        FillStdList(match != 0 ? match : -1);
        ShowSelectedStd();
        event->result = 1;
        return;
    }
    if (controlId == DIMSTD_LIST && event->code == KEL_LIST_SELCHANGE) {
        ShowSelectedStd();
        event->result = 1;
        return;
    }
    struct Button {
        int32_t id;
        void (kelDimensionStdDlgC::*run)();
    };
    // A further button needs only a row here and a method without arguments.
    static constexpr Button kButtons[] = {
        {DIMSTD_DELETE, &kelDimensionStdDlgC::Delete},
        {DIMSTD_SAVE_AS, &kelDimensionStdDlgC::SaveAs},
        {DIMSTD_REDEFINE, &kelDimensionStdDlgC::Redefine},
        {KEL_ID_CANCEL, &kelDimensionStdDlgC::Finish},
    };
    for (const Button& b : kButtons) {
        if (kel_ButtonPushed(event, controlId, b.id)) {
            (this->*b.run)();
            event->result = 1;
            return;
        }
    }
    kelDialog::HandleEvent(controlId, event);
}

// Returns when the dialog has closed, so the style needs to live only for the length of the call.
// The result is dropped because it is 0 in every case.
void DimensionStd_Run(const DimStyleRecord* style) {
    kelDimensionStdDlgC dialog(style, 0, DLG_MODAL);
    dialog.DoModal();
}

// The Copying page (see prefs_copyingpage.h).
#include "modeling/dialogs/preferences/prefs_copyingpage.h"

#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/preferences/prefs_copying.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Edits the drag copy mode of two object types and the limits for confirming a move. One set of
// radio buttons serves both types: _ObjTypeNdx tells whose mode they show, while the other type's
// mode waits in its member. A click on a radio does not update a member, so evtDD_ObjType,
// evtDD_MovePercent and Save read the radios through RadioMode before the choice can be lost.
// Revert and Factory fill the working values and end in _SynchControls, which shows them; the
// group changes only in Save.
constexpr const char* kSource = "prefscopying";
constexpr const char* kDialogSection = "Preferences";
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kGroup = 0x20000000;
constexpr uint32_t kEtched = 0x2;
// The number of fixed percentages at the start of percentValues_. The place after them, index 6,
// holds one further value, so the array needs at least seven places.
constexpr int32_t kOffered = 6;

}  // namespace

kelCopyingPrefsPage::kelCopyingPrefsPage(kelCopyingPrefsGroup& group, kelDialog* dialog,
                                         kelListPgMgrControl* list)
    : kelPrefsCtlPage(group, dialog, 0), copying_(group), dialog_(dialog) {
    if (dialog_ == nullptr || !Join(list))
        return;
    // The frames go first: a control made later lies above them and takes the clicks.
    Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(4, 0, 232, 95)));
    Place(new kelTextControl(dialog_, -1, 0, ("Ctrl" + IString_Text(5293, "-drag copies")).c_str(),
                             UnitRect(8, 2, 228, 15)));
    Place(new kelTextControl(dialog_, 1204, 0, IString_Text(2605, "Object type:").c_str(),
                             UnitRect(14, 19, 102, 32)));
    objType_ = new kelDropDownControl(dialog_, COPYPAGE_OBJTYPE, kTabStop, UnitRect(102, 19, 228, 95));
    if (!Place(objType_))
        objType_ = nullptr;
    const std::string solids = IString_Text(2176, "Solids"), surfaces = IString_Text(1579, "Surfaces");
    if (objType_ != nullptr) {
        objType_->AddString(solids.c_str());
        objType_->AddString(surfaces.c_str());
        // The type shown last is remembered by its displayed text. A missing entry, or a text that
        // differs from the present one for surfaces, selects index 0, the solids.
        const std::string last = IniFile(dialog_->GetIniFileName(nullptr, 0), false)
                                     .GetText(kDialogSection, COPYPAGE_LAST_OBJTYPE, "");
        _ObjTypeNdx = !last.empty() && last == surfaces ? 1 : 0;
        objType_->SetCurSel(_ObjTypeNdx);
    }
    mode0_ =
        new kelRadioBtnControl(dialog_, COPYPAGE_MODE0, kTabStop | kGroup,
                               IString_Text(5294, "Independent copy").c_str(), UnitRect(12, 45, 224, 59));
    if (!Place(mode0_))
        mode0_ = nullptr;
    mode2_ = new kelRadioBtnControl(dialog_, COPYPAGE_MODE2, 0, IString_Text(5295, "Linked instance").c_str(),
                                    UnitRect(12, 66, 224, 80));
    if (!Place(mode2_))
        mode2_ = nullptr;
    Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(4, 108, 232, 198)));
    Place(new kelTextControl(dialog_, -1, 0, IString_Text(5388, "Move confirmation").c_str(),
                             UnitRect(8, 110, 228, 123)));
    confirm_ =
        new kelCheckBtnControl(dialog_, COPYPAGE_CONFIRM, 0, IString_Text(5385, "Confirm long moves").c_str(),
                               UnitRect(12, 129, 224, 143));
    if (!Place(confirm_))
        confirm_ = nullptr;
    percent_ = new kelDropDownControl(dialog_, COPYPAGE_PERCENT, kTabStop, UnitRect(12, 146, 74, 296));
    if (!Place(percent_))
        percent_ = nullptr;
    // Entries are added in array order, so a position in the list is also the index into
    // percentValues_. PercentIndex and evtDD_MovePercent depend on this.
    if (percent_ != nullptr)
        for (int32_t i = 0; i < kOffered; ++i)
            percent_->AddString((std::to_string(percentValues_[i]) + "%").c_str());
    if (percent_ != nullptr)
        percent_->SetCurSel(0);
    Place(new kelTextControl(dialog_, 1204, 0, IString_Text(5386, "of the moved objects' size").c_str(),
                             UnitRect(74, 149, 222, 173)));
    Place(new kelTextControl(dialog_, 1204, 0, IString_Text(5387, "and longer than:").c_str(),
                             UnitRect(12, 174, 197, 188)));
    // Only the success is kept, not a pointer, because the field is read and written through the
    // dialog by its id.
    hasMinLength_ =
        Place(new kelEditControl(dialog_, COPYPAGE_MINLENGTH, 0, "", UnitRect(197, 170, 227, 194)));
    // Mode 1 lies outside the page: it is never seen, only kept.
    mode1_ = new kelRadioBtnControl(dialog_, COPYPAGE_MODE1, 0, IString_Text(5296, "Copy").c_str(),
                                    UnitRect(10012, 10171, 10224, 10185));
    if (!Place(mode1_))
        mode1_ = nullptr;
    // Has to come last: _SynchControls leaves the radios alone unless all three and the type list
    // exist, and mode1_ is made just above.
    Revert();
}

void kelCopyingPrefsPage::Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
    if (auto* copying = dynamic_cast<kelCopyingPrefsGroup*>(&group))
        new kelCopyingPrefsPage(*copying, dialog, list);
}

void kelCopyingPrefsPage::Activate(bool active, bool setFocus) {
    kelPrefsCtlPage::Activate(active, setFocus);
}

// Gives 0 when neither of the other two radios is checked, which also covers missing radios.
// Testing the unseen mode 1 lets a stored 1 come through opening and saving the page until the
// user picks another mode.
int32_t kelCopyingPrefsPage::RadioMode() const {
    if (mode1_ != nullptr && mode1_->IsChecked())
        return 1;
    if (mode2_ != nullptr && mode2_->IsChecked())
        return 2;
    return 0;
}

// Returns the list position of a percentage and adds an entry when the value is not offered, so a
// call can change the list. The first such value goes to index 6 and raises percentCount_ to 7; a
// different one later replaces it, so there is at most one extra entry. The result is -1 when
// there is no list or the entry cannot be added.
int32_t kelCopyingPrefsPage::PercentIndex(uint32_t value) {
    for (int32_t i = 0; i < kOffered; ++i)
        if (percentValues_[i] == value)
            return i;
    if (percent_ == nullptr)
        return -1;
    // A value of its own shows as its own entry, the last of the list.
    if (percentCount_ > kOffered) {
        if (percentValues_[kOffered] == value)
            return kOffered;
        percent_->DeleteString(kOffered);
        // Lowered at once, so that the count still matches the list if adding the new entry fails
        // below.
        percentCount_ = kOffered;
    }
    if (!percent_->AddString((std::to_string(value) + "%").c_str()))
        return -1;
    percentValues_[kOffered] = value;
    percentCount_ = kOffered + 1;
    return kOffered;
}

void kelCopyingPrefsPage::_SynchControls() {
    if (mode0_ != nullptr && mode1_ != nullptr && mode2_ != nullptr && objType_ != nullptr) {
        // All three are cleared first, so a mode outside 0 to 2 leaves none checked, and RadioMode
        // then reads 0.
        mode0_->Uncheck();
        mode1_->Uncheck();
        mode2_->Uncheck();
        int32_t mode = -1;
        bool known = true;
        if (_ObjTypeNdx == 0) {
            mode = SolidDragCopyMode;
        } else if (_ObjTypeNdx == 1) {
            mode = SurfaceDragCopyMode;
        } else {
            LOGGER_Error("kelCopyingPrefsPage::_SynchControls: undefined _ObjTypeNdx", kSource, __LINE__);
            known = false;
        }
        if (known) {
            if (mode == 0)
                mode0_->SetCheck(true);
            else if (mode == 1)
                mode1_->SetCheck(true);
            else if (mode == 2)
                mode2_->SetCheck(true);
            else
                LOGGER_Error("kelCopyingPrefsPage::_SynchControls: undefined CopyMode", kSource, __LINE__);
        }
    }
    if (percent_ != nullptr && confirm_ != nullptr && hasMinLength_) {
        // PercentIndex may add the entry that is selected next, so it must run first. The position
        // is kept so that evtDD_MovePercent can tell a real change from choosing the same entry
        // again.
        _PercentNdx = PercentIndex(MovePercent);
        percent_->SetCurSel(_PercentNdx);
        confirm_->SetCheck(ConfirmMove != 0 ? 1 : 0);
        dialog_->SetItemDouble(COPYPAGE_MINLENGTH, MinLength, 0, 16);
    }
}

void kelCopyingPrefsPage::evtDD_ObjType() {
    if (mode0_ == nullptr || mode1_ == nullptr || mode2_ == nullptr || objType_ == nullptr)
        return;
    int32_t index = -1;
    // Choosing the type already shown ends here; the radios keep what the user has set.
    if (!objType_->GetCurSel(&index, nullptr, 0) || index == _ObjTypeNdx)
        return;
    // The radios still belong to the old type, so their mode is stored before _ObjTypeNdx changes.
    // With solids shown and mode 2 checked, a switch to surfaces puts 2 into SolidDragCopyMode and
    // then shows SurfaceDragCopyMode.
    if (_ObjTypeNdx == 0)
        SolidDragCopyMode = RadioMode();
    else if (_ObjTypeNdx == 1)
        SurfaceDragCopyMode = RadioMode();
    else
        LOGGER_Error("kelCopyingPrefsPage::evtDD_ObjType: undefined _ObjTypeNdx", kSource, __LINE__);
    _ObjTypeNdx = index;
    _SynchControls();
}

void kelCopyingPrefsPage::evtDD_MovePercent() {
    if (percent_ == nullptr)
        return;
    int32_t index = -1;
    if (!percent_->GetCurSel(&index, nullptr, 0) || index == _PercentNdx)
        return;
    // The test is against percentCount_, not kOffered, so that the extra entry at index 6 can be
    // chosen while it exists.
    if (index >= 0 && index < percentCount_)
        MovePercent = percentValues_[index];
    else
        LOGGER_Error("kelCopyingPrefsPage::evtDD_MovePercent: undefined _PercentNdx", kSource, __LINE__);
    _PercentNdx = index;
    // The radios' choice goes into the working mode first, so that showing
    // the percent again does not take back a mode the user just chose.
    if (mode0_ != nullptr && mode1_ != nullptr && mode2_ != nullptr) {
        if (_ObjTypeNdx == 0)
            SolidDragCopyMode = RadioMode();
        else if (_ObjTypeNdx == 1)
            SurfaceDragCopyMode = RadioMode();
    }
    _SynchControls();
}

void kelCopyingPrefsPage::Notify(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (event->group == KEL_GROUP_DIALOG) {
        // The page draws nothing of its own; while active it only sets the result.
        if (event->code == KEL_DLG_PAINT && IsActive())
            event->result = 1;
        return;
    }
    if (controlId == COPYPAGE_OBJTYPE && event->code == KEL_LIST_SELCHANGE) {
        evtDD_ObjType();
    } else if (controlId == COPYPAGE_PERCENT && event->code == KEL_LIST_SELCHANGE) {
        evtDD_MovePercent();
    } else if (controlId == COPYPAGE_CONFIRM && confirm_ != nullptr) {
        // Taken over at once because Save reads the member, not the box.
        ConfirmMove = confirm_->IsChecked() ? 1 : 0;
        event->result = 1;
    } else if (controlId == COPYPAGE_MINLENGTH && event->code == KEL_EDIT_TEXTCHANGE) {
        // The default is set first and replaced only when the field reads as a number: "2.5" gives
        // 2.5, an empty field 1.0. The text itself stays as typed.
        MinLength = 1.0;
        double typed = 0.0;
        if (dialog_->GetItemDouble(COPYPAGE_MINLENGTH, &typed) == 1)
            MinLength = typed;
        event->result = 1;
    }
}

void kelCopyingPrefsPage::Save() {
    // Nothing is handed to the group, the move settings included, unless the three radios and the
    // type list exist. The base class's Save runs either way.
    if (mode0_ != nullptr && mode1_ != nullptr && mode2_ != nullptr && objType_ != nullptr) {
        // The shown type's mode comes from the radios, which may be newer than its member; the
        // other type's comes from the member. With surfaces shown, the radios give the surface
        // mode and SolidDragCopyMode the solid one.
        if (_ObjTypeNdx == 0) {
            copying_.SolidDragCopyMode = RadioMode();
            copying_.SurfaceDragCopyMode = SurfaceDragCopyMode;
        } else if (_ObjTypeNdx == 1) {
            copying_.SurfaceDragCopyMode = RadioMode();
            copying_.SolidDragCopyMode = SolidDragCopyMode;
        } else {
            LOGGER_Error("kelCopyingPrefsPage::SaveSettings: undefined _ObjTypeNdx", kSource, __LINE__);
        }
        copying_.ConfirmMove = ConfirmMove;
        copying_.MovePercent = MovePercent;
        copying_.MinLength = MinLength;
        char shown[64] = {};
        // Stores the text that the constructor compares when the page is next made. An empty text
        // is not written, so the earlier entry stays.
        if (objType_->GetSelText(shown, sizeof shown) && shown[0] != '\0')
            IniFile(dialog_->GetIniFileName(nullptr, 0), true)
                .WriteString(kDialogSection, COPYPAGE_LAST_OBJTYPE, shown);
    }
    kelPrefsCtlPage::Save();
}

// Reads both modes and the move settings again from the group. The object type shown does not
// change, so the radios show the reloaded mode of that type.
void kelCopyingPrefsPage::Revert() {
    SolidDragCopyMode = copying_.SolidDragCopyMode;
    SurfaceDragCopyMode = copying_.SurfaceDragCopyMode;
    ConfirmMove = copying_.ConfirmMove;
    MovePercent = copying_.MovePercent;
    MinLength = copying_.MinLength;
    _SynchControls();
}

// Changes the working values only. Both modes become 0, so the radios look the same for either
// type, and the 100 percent gets an entry of its own if it is not among the offered ones.
void kelCopyingPrefsPage::Factory() {
    SolidDragCopyMode = 0;
    SurfaceDragCopyMode = 0;
    ConfirmMove = 0;
    MovePercent = 100;
    MinLength = 1.0;
    _SynchControls();
}

// Check boxes (see checkbox.h).
#include "modeling/ui/controls/checkbox.h"

#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/nativectl.h"

// ---- kelCheckBtnControl ----

kelCheckBtnControl::kelCheckBtnControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text,
                                       const kelRect& rect, int16_t* bound)
    : kelControl(dialog, KEL_KIND_CHECKBOX, id, flags), bound_(bound) {
    if (dialog)
        SetHwnd(win_CreateCheckBox(dialog->GetHwnd(), id, rect, text, flags));
}

kelCheckBtnControl::~kelCheckBtnControl() = default;

int16_t kelCheckBtnControl::State() const {
    return GetHwnd() ? win_CheckBoxGet(GetHwnd()) : 0;
}

void kelCheckBtnControl::ShowState(int16_t value) {
    win_CheckBoxSet(GetHwnd(), value == -1 ? 2 : value == 0 ? 0 : 1);
}

void kelCheckBtnControl::SetCheck(int16_t value) {
    ShowState(value);
    if (bound_)
        *bound_ = value;
}

void kelCheckBtnControl::Bind(int16_t* variable) {
    bound_ = variable;
    if (bound_)
        SetCheck(*bound_);
}

void kelCheckBtnControl::Refresh() {
    if (bound_)
        ShowState(*bound_);
}

void kelCheckBtnControl::HandleEvent(kelDialog*, kelEvent* event) {
    if (!bound_ || !event)
        return;
    if (event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        ShowState(*bound_);
    } else if (event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED) {
        *bound_ = IsChecked() ? 1 : 0;
        event->result = 1;
    }
}

// ---- kelBoolChkBtnControl ----

kelBoolChkBtnControl::kelBoolChkBtnControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text,
                                           const kelRect& rect)
    : kelCheckBtnControl(dialog, id, flags, text, rect, nullptr) {
    Bind(&current_);
}

kelBoolChkBtnControl::~kelBoolChkBtnControl() = default;

bool kelBoolChkBtnControl::AddValue(int16_t value) {
    if (count_ == 0) {
        first_ = current_ = value;
        mixed_ = 0;
    } else if (!mixed_ && value != current_) {
        mixed_ = 1;
        first_ = current_ = -1;
    }
    ++count_;
    return mixed_ != 0;
}

bool kelBoolChkBtnControl::GetChangedValue(int16_t* value) const {
    bool changed = !mixed_ && current_ != first_;
    if (value)
        *value = changed ? current_ : first_;
    return changed;
}

void kelBoolChkBtnControl::Redisplay() {
    ShowState(mixed_ ? -1 : current_);
}

void kelBoolChkBtnControl::SetVisible(int16_t shown) {
    Show(shown && count_ > 0 ? 1 : 0);
}

void kelBoolChkBtnControl::ResetValue() {
    count_ = 0;
    mixed_ = 0;
    first_ = 0;
    current_ = 0;
}

void kelBoolChkBtnControl::HandleEvent(kelDialog*, kelEvent* event) {
    if (!event)
        return;
    if (event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        Redisplay();
    } else if (event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED) {
        if (IsIndeterminate())
            ShowState(0);
        current_ = IsChecked() ? 1 : 0;
        mixed_ = 0;
        event->result = 1;
    }
}

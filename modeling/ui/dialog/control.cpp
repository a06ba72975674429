// The control base (see control.h).
#include "modeling/ui/dialog/control.h"

#include "modeling/base/txt.h"
#include "modeling/ui/dialog/dialog.h"

kelControl::kelControl(kelDialog* dialog, int16_t kind, int32_t id, uint32_t flags)
    : kelUserObj(dialog, kind, id, flags, nullptr) {}

kelControl::kelControl(kelControl* owner, int16_t kind, int32_t id, uint32_t flags)
    : kelUserObj(owner, kind, id, flags | KEL_OBJ_IN_CONTROL, nullptr) {}

kelControl::~kelControl() = default;

kelDialog* kelControl::GetDialog() const {
    kelUserObj* parent = GetParent();
    if (!parent)
        return nullptr;
    if (parent->GetKind() == KEL_KIND_DIALOG)
        return static_cast<kelDialog*>(parent);
    // The flag set by the owner constructor is what makes the cast to kelControl valid. For a
    // field inside a list inside a dialog, the list is asked in turn and finds the dialog as its
    // parent.
    if (TestFlags(KEL_OBJ_IN_CONTROL))
        return static_cast<kelControl*>(parent)->GetDialog();
    return nullptr;
}

// Leaving the event's result untouched lets SendEvent go on to the dialog's own handler.
void kelControl::HandleEvent(kelDialog*, kelEvent*) {}

void kelControl::SetHelpText(const char* text, int32_t value) {
    // The old text goes first, so a pointer from GetHelpText must not be passed back in.
    helpText_.clear();
    hasHelp_ = false;
    helpValue_ = 0;
    if (!text || !*text)
        return;
    helpText_ = text;
    hasHelp_ = true;
    helpValue_ = value;
}

const char* kelControl::GetHelpTextAt(int16_t, int16_t) {
    return nullptr;
}

void kelControl::Redisplay() {}

void kelControl::SetVisible(int16_t shown) {
    Show(shown);
}

void kelControl::ResetValue() {}

int32_t kelControl::SetHelpValue(int32_t value) {
    int32_t previous = helpValue_;
    helpValue_ = value;
    return previous;
}

const char* kelControl::CopyHelpTextAt(int16_t x, int16_t y, char* buffer, std::size_t size) {
    const char* text = GetHelpTextAt(x, y);
    if (!text)
        text = GetHelpText();
    // SendEvent passes no buffer and so gets the control's own pointer, possibly null; with a
    // buffer, an absent text becomes an empty string.
    if (!buffer)
        return text;
    STR_CopyN(buffer, text ? text : "", size);
    return buffer;
}

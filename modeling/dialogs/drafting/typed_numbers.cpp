// Number fields whose text is no number (see typed_numbers.h).
#include "modeling/dialogs/drafting/typed_numbers.h"

#include "modeling/base/istring.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

constexpr uint32_t kNoNumber = 11101;
constexpr int16_t kHint = 4;
constexpr int16_t kClear = 5;

// Whether the hint is on the status line (only then is it cleared, so a
// tool's prompt there is left alone).
bool g_hintShown = false;

}  // namespace

bool drafting_FieldReadable(kelDialog& dialog, int32_t id, bool angle, bool emptyReadable) {
    char text[8] = {};
    if (dialog.GetItemText(id, text, static_cast<int16_t>(sizeof text)) <= 0 || text[0] == '\0')
        return emptyReadable;
    double value = 0.0;
    return angle ? dialog.GetItemAngle(id, &value) == 1 : dialog.GetItemDouble(id, &value) == 1;
}

void drafting_GateOnNumbers(kelDialog& dialog, int32_t button, bool readable) {
    dialog.EnableItem(button, readable);
    if (readable && g_hintShown)
        status_Port().ui_ShowStatus(kClear, 0, "");
    else if (!readable)
        status_Port().ui_ShowStatus(kHint, 0, IString_Text(kNoNumber).c_str());
    g_hintShown = !readable;
}

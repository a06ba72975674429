// Alerts (see alerts.h).
#include "modeling/ui/native/alerts.h"

#include <string>

#include "modeling/base/istring.h"
#include "modeling/windows/winclasses.h"
#include "platform/win/winconst.h"

namespace {

// Each alert gathers its text and caption, passes them with a button set and an icon to one shared
// helper, and turns the pressed button into its own answer code. The calls block until the user
// answers, and no state is kept between them. The answer codes differ from function to function,
// so a caller has to go by the one it calls.
constexpr uint32_t kCaptionProgram = 3986;  // the product's name
constexpr uint32_t kTextSaveChanges = 3988;
constexpr uint32_t kCaptionQuestion = 3481;
constexpr uint32_t kTextOkCancel = 3482;
constexpr uint32_t kTextDeleteLayer1 = 5301;
constexpr uint32_t kTextDeleteLayer2 = 5302;
constexpr uint32_t kTextOpenError = 5883;
constexpr uint32_t kCaptionError = 810;

// The name is cut to this many characters, and then the whole text.
constexpr size_t kSaveTextLimit = 200;

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// Adds the modality flags, so callers choose only buttons and icon. The result is the pressed
// button's id, or 0 if the box could not be shown, which matches none of the ids tested below.
int Box(const std::string& text, const std::string& caption, UINT type) {
    return MessageBox(nullptr, text.c_str(), caption.c_str(), type | MB_TASKMODAL | MB_TOPMOST);
}

}  // namespace

void alert_NoMemory() {
    Box("Insufficient memory to complete operation.\nTry closing other apps or adding more memory.",
        Text(kCaptionProgram), MB_OK | MB_ICONEXCLAMATION);
}

bool alert_ConfirmDeleteLayer() {
    // Anything but OK, a box that failed to show included, counts as a refusal, so the layer is
    // deleted only on a clear yes.
    return Box(Text(kTextDeleteLayer1) + "\n" + Text(kTextDeleteLayer2), Text(kCaptionProgram),
               MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

int16_t alert_SaveChanges(uint8_t* answer, const char* name) {
    std::string n = name ? name : "";
    std::string text = Text(kTextSaveChanges) + " " + n.substr(0, kSaveTextLimit);
    // The question mark follows the name directly, as English writes it.
    text = text.substr(0, kSaveTextLimit) + "?";
    switch (Box(text, Text(kCaptionProgram), MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            if (answer)
                *answer = 1;
            break;
        case IDNO:
            if (answer)
                *answer = 2;
            break;
        case IDCANCEL:
            if (answer)
                *answer = 4;
            break;
        // *answer keeps its old value here while the function still returns 1, so the caller
        // should set it beforehand.
        default:
            break;
    }
    return 1;
}

int16_t alert_YesNoCancel(const char* text) {
    switch (Box(text ? text : "", Text(kCaptionQuestion), MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDCANCEL:
            return 4;
        case IDYES:
            return 1;
        // Takes in No and also the 0 of a box that could not be shown.
        default:
            return 2;
    }
}

bool alert_OkCancel() {
    return Box(Text(kTextOkCancel), "", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// Only kind 2 asks a question; the others have a single OK button, so their false says nothing
// about the user's choice. Null texts become empty ones.
bool alert_Show(int16_t kind, const char* text, const char* caption) {
    std::string t = text ? text : "";
    std::string c = caption ? caption : "";
    switch (kind) {
        case 1:
        case 3:
            Box(t, c, MB_OK | MB_ICONEXCLAMATION);
            return false;
        case 2:
            return Box(t, c, MB_YESNO | MB_ICONQUESTION) == IDYES;
        case 4:
            Box(t, c, MB_OK | MB_ICONINFORMATION);
            return false;
        default:
            // The caller's caption is dropped here, but its text is still shown.
            Box(t, "Unknown Alert Option", MB_OK | MB_ICONEXCLAMATION);
            return false;
    }
}

bool alert_OpenError(const char* caption) {
    // Only a null caption is replaced; an empty string is used as it is.
    Box(Text(kTextOpenError), caption ? caption : Text(kCaptionError), MB_OK | MB_ICONHAND);
    return true;
}

bool alert_Error(const char* text) {
    Box(text ? text : "", Text(kCaptionError), MB_OK | MB_ICONHAND);
    return true;
}

bool alert_AskValue(double*) {
    return false;
}

// The shell's message boxes and questions (see shell_prompts.h).
#include "modeling/shell/shell_prompts.h"

#include <QApplication>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/shell/app_state.h"
#include "modeling/windows/winclasses.h"

namespace {

constexpr const char* kSource = "KEL-MAIN";
// Task-modal and above every window, as the program's alerts are.
constexpr UINT kTaskModal = 0x2000;
constexpr UINT kTopmost = 0x40000;
AppMessageBoxHandler gMessageBox = nullptr;

// Nothing is shown while the program asks for quiet, or where there is no
// user interface to show it in (a program without a widget application).
bool Quiet(const std::string& text, const std::string& title) {
    const bool noInterface = qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr;
    if (!noInterface && (globals == nullptr || globals->Quiet == 0))
        return false;
    LOGGER_Info(("Not shown (quiet): " + title + ": " + text).c_str(), kSource, __LINE__);
    return true;
}

}  // namespace

std::string app_Text(uint32_t id) {
    return IString_Text(id);
}

void app_SetMessageBoxHandler(AppMessageBoxHandler handler) {
    gMessageBox = handler;
}

bool app_MessageBox(int kind, const std::string& text, const std::string& title) {
    if (Quiet(text, title))
        return false;
    if (gMessageBox)
        return gMessageBox(kind, text, title);
    if (kind == 2)
        return MessageBox(nullptr, text.c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
    MessageBox(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return true;
}

void app_StartupAlert(const std::string& text, const std::string& caption) {
    LOGGER_Error((caption + " " + text).c_str(), kSource, __LINE__);
    if (!Quiet(text, caption))
        MessageBox(nullptr, text.c_str(), caption.c_str(),
                   MB_OK | MB_ICONEXCLAMATION | kTaskModal | kTopmost);
}

std::string app_SaveChangesText(const std::string& name) {
    std::string text = app_Text(3988) + " " + name;
    if (text.size() > 200)
        text.resize(200);
    // The question mark follows the name directly, as English writes it.
    return text + "?";
}

DocSaveAnswer app_AskSaveChanges(const FileSpec& document) {
    const std::string text = app_SaveChangesText(document.GetName());
    // A quiet instance (a conversion) keeps nothing of its own: it never saves.
    if (Quiet(text, APP_PRODUCT_NAME))
        return DocSaveAnswer::No;
    switch (MessageBox(nullptr, text.c_str(), APP_PRODUCT_NAME,
                       MB_YESNOCANCEL | MB_ICONQUESTION | kTaskModal | kTopmost)) {
        case IDYES:
            return DocSaveAnswer::Yes;
        case IDNO:
            return DocSaveAnswer::No;
        default:
            return DocSaveAnswer::Cancel;
    }
}

bool app_Confirm(const std::string& text) {
    // The box is titled with the program's name: an empty title would show the
    // name of the executable.
    if (Quiet(text, APP_PRODUCT_NAME))
        return false;
    return MessageBox(nullptr, text.c_str(), APP_PRODUCT_NAME,
                      MB_OKCANCEL | MB_ICONQUESTION | kTaskModal | kTopmost) == IDOK;
}

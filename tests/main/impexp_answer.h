// Answers the Import and Export dialog that File > Import or File > Export
// opens next, from inside its modal run: the first formats row of the
// dialog's direction that takes the extension is chosen and OK pressed (the
// row then asks for its file, which the picker helper answers); Cancel when
// no row takes it. `more` may set the dialog's other controls before OK.
#pragma once

#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "modeling/dialogs/display/mesh_params.h"
#include "modeling/dialogs/iofiles/importexport.h"
#include "modeling/ui/controls/baselist.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"

namespace torvex::test {

// The texts of the program's boxes shown since the last clear.
inline std::vector<std::string>& ShownBoxes() {
    static std::vector<std::string> texts;
    return texts;
}

// Each box recorded and answered with its second button, as a box that
// cannot be shown answers.
inline int16_t RecordBoxAnswerNo(const char* text, const char*, uint16_t) {
    ShownBoxes().emplace_back(text != nullptr ? text : "");
    return 0;
}

// The window classes a dialog's window and controls are made of and the frame
// window that owns the program's dialogs, made once for the run; the boxes
// the program shows meanwhile are recorded and answered No.
inline void PrepareDialogWindows() {
    msgbox_SetAnswerHook(RecordBoxAnswerNo);
    static const bool done = [] {
        qwin_Init();
        win_RegisterWindowClasses();
        win_RegisterDialogClasses();
        win_InstallDialogProcedures();
        // The program's dialogs are owned by its frame window.
        if (win_FrameWindow() == nullptr)
            win_CreateFrame();
        return true;
    }();
    (void)done;
}

// The extension of a path without its point; empty without one.
inline std::string ExtensionOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? ""
                                                                                   : path.substr(dot + 1);
}

// The open dialog of the class, or null.
template <class Dialog>
Dialog* OpenDialogOf() {
    for (int32_t i = 0; i < gDialogList.GetCount(); ++i)
        if (auto* dialog = dynamic_cast<Dialog*>(gDialogList.GetAt(i)); dialog && dialog->IsOpen())
            return dialog;
    return nullptr;
}

inline kelImportExportDlgC* OpenImportExportDialog() {
    return OpenDialogOf<kelImportExportDlgC>();
}

// Hands the next open dialog of the class to `answer` from inside its modal
// run. Given up after ten seconds: a dialog that never opened leaves no timer.
template <class Dialog>
void AnswerNextDialog(std::function<void(Dialog*)> answer) {
    auto* timer = new QTimer();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, ticks = 0]() mutable {
        Dialog* dialog = OpenDialogOf<Dialog>();
        if (dialog == nullptr && ++ticks <= 1000)
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog != nullptr)
            answer(dialog);
    });
    timer->start();
}

// Selects the formats row of the list text in the open dialog; false when
// the list does not show it.
inline bool ChooseFormatRow(kelImportExportDlgC* dialog, const char* text) {
    auto* list = dynamic_cast<kelBaseListControl*>(dialog->FindControl(IMPEXP_FORMATS_LIST));
    if (list == nullptr || !list->SelectString(text))
        return false;
    kelEvent changed(KEL_LIST_SELCHANGE, 0);
    dialog->HandleEvent(IMPEXP_FORMATS_LIST, &changed);
    return dialog->CurrentFilter() != nullptr;
}

inline void PressDialogButton(kelDialog* dialog, int32_t id) {
    kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    dialog->HandleEvent(id, &pushed);
}

inline void AnswerImportExport(const std::string& extension,
                               std::function<void(kelImportExportDlgC*)> more = {}) {
    PrepareDialogWindows();
    AnswerNextDialog<kelImportExportDlgC>([extension, more](kelImportExportDlgC* dialog) {
        const char* chosen = nullptr;
        for (const auto& row : dialog->FormatRows())
            if (const char* name = row->GetName(dialog->IsImport() ? 1 : 0);
                name != nullptr && row->TakesExtension(extension)) {
                chosen = name;
                break;
            }
        if (chosen == nullptr || !ChooseFormatRow(dialog, chosen)) {
            PressDialogButton(dialog, IMPEXP_CANCEL);
            return;
        }
        if (more)
            more(dialog);
        PressDialogButton(dialog, IMPEXP_OK);
    });
}

// Answers the Mesh Parameters dialog that an export opens next with OK;
// `act` may preview or change its fields first.
inline void AnswerMeshParameters(std::function<void(kelMeshParamsDlgC*)> act = {}) {
    AnswerNextDialog<kelMeshParamsDlgC>([act](kelMeshParamsDlgC* dialog) {
        if (act)
            act(dialog);
        PressDialogButton(dialog, KEL_ID_OK);
    });
}

}  // namespace torvex::test

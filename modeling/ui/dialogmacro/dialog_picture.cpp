// The dialog picture: the dialog's window grabbed and written as a bitmap file
// into the backup folder.
#include "modeling/ui/dialogmacro/dialog_picture.h"

#include "modeling/base/filemgr.h"
#include "modeling/base/msglog.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialogmacro/dialog_macro.h"
#include "modeling/win2d/win2d_snapshot.h"
#include "modeling/windows/winevents.h"
#include "platform/win/winconst.h"
#include "platform/win/winmessages.h"

namespace {

constexpr const char* kSource = "ui\\DialogPicture";
constexpr const char* kSuffix = ".bmp";
// Pending messages handled before the grab, at most: a timer that keeps
// posting must not hold the save forever.
constexpr int kMaxPendingPasses = 64;

void HandlePendingMessages() {
    MSG message;
    for (int pass = 0; pass < kMaxPendingPasses && PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE); ++pass)
        win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
}

}  // namespace

std::string kelDialog_PicturePath(kelDialog* dialog) {
    if (dialog == nullptr)
        return std::string();
    const std::string name = dialog->GetName(nullptr, 0);
    if (!dlgmacro_UsableName(name, std::string(kSuffix).size())) {
        LOGGER_Warning(("Dialog name unusable as a picture file name: " + name).c_str(), kSource, __LINE__);
        return std::string();
    }
    return FILE_GetBackupFilePath(name + kSuffix);
}

bool kelDialog_SavePicture(kelDialog* dialog, int16_t force, int16_t close) {
    const std::string path = kelDialog_PicturePath(dialog);
    bool written = false;
    if (!path.empty() && (force != 0 || !FILE_Exists(path))) {
        dialog->DoModal();
        HandlePendingMessages();
        written = win_SaveWindowBitmap(path, dialog->GetHwnd()) != 0;
        if (!written)
            LOGGER_Warning(("Dialog picture not written: " + path).c_str(), kSource, __LINE__);
    }
    if (close != 0 && dialog != nullptr)
        dialog->EndDialog(0);
    return written;
}

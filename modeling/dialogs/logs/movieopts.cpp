// The movie capture options (see movieopts.h).
#include "modeling/dialogs/logs/movieopts.h"

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/moviecapture/movie_capture.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 4423;
constexpr uint32_t kGroupText = 5091;
constexpr uint32_t kDrawingText = 5092;
constexpr uint32_t kFrameText = 5093;
constexpr uint32_t kDesktopText = 5094;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr const char* kModeKey = "CaptureMode";

struct Choice {
    int32_t id;
    int32_t mode;
};
constexpr Choice kChoices[] = {
    {MOVIEOPTS_DRAWING, MOVIE_AREA_DRAWING},
    {MOVIEOPTS_FRAME, MOVIE_AREA_FRAME},
    {MOVIEOPTS_DESKTOP, MOVIE_AREA_DESKTOP},
};

kelRadioBtnControl* Radio(kelDialog* dialog, int32_t id) {
    return dynamic_cast<kelRadioBtnControl*>(dialog->FindControl(id));
}

}  // namespace

kelQTMovOptsDlgC::kelQTMovOptsDlgC(int32_t mode, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), kelRect(209, 90, 436, 190), flags, helpValue,
                "QTMovieOpts"),
      mode_(mode) {
    LoadPosition(DLG_PLACE_ON_FRAME, nullptr);
    AddControl(new kelGroupControl(this, MOVIEOPTS_GROUP, 0, IString_Text(kGroupText).c_str(),
                                   kelRect(8, 4, 130, 90)));
    AddControl(new kelRadioBtnControl(this, MOVIEOPTS_DRAWING, KEL_OBJ_TABSTOP | KEL_OBJ_GROUP,
                                      IString_Text(kDrawingText).c_str(), kelRect(18, 22, 110, 38)));
    AddControl(new kelRadioBtnControl(this, MOVIEOPTS_FRAME, 0, IString_Text(kFrameText).c_str(),
                                      kelRect(18, 45, 110, 61)));
    AddControl(new kelRadioBtnControl(this, MOVIEOPTS_DESKTOP, 0, IString_Text(kDesktopText).c_str(),
                                      kelRect(18, 68, 110, 84)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), kelRect(143, 11, 217, 34)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     kelRect(143, 40, 217, 63)));
}

kelQTMovOptsDlgC::~kelQTMovOptsDlgC() {
    SavePosition();
}

void kelQTMovOptsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        if (mode_ == MOVIEOPTS_MODE_STORED) {
            IniFile ini(GetIniFileName(nullptr, 0), false);
            const uint32_t stored = ini.GetUINT32(GetName(nullptr, 0), kModeKey, MOVIEOPTS_MODE_DEFAULT);
            // A stored value beyond the modes is no choice: no button checked.
            mode_ = stored <= 1000 ? static_cast<int32_t>(stored) : 0;
        }
        if (mode_ == MOVIEOPTS_MODE_DEFAULT)
            mode_ = MOVIE_AREA_FRAME;
        for (const Choice& c : kChoices) {
            if (kelRadioBtnControl* radio = Radio(this, c.id))
                radio->SetCheck(mode_ == c.mode);
        }
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        int32_t chosen = MOVIE_AREA_FRAME;
        for (const Choice& c : kChoices) {
            kelRadioBtnControl* radio = Radio(this, c.id);
            if (radio != nullptr && radio->IsChecked()) {
                chosen = c.mode;
                break;
            }
        }
        mode_ = chosen;
        // The choice is the next opening's starting point.
        IniFile ini(GetIniFileName(nullptr, 0), true);
        ini.WriteUINT32(GetName(nullptr, 0), kModeKey, static_cast<uint32_t>(mode_));
        EndDialog(1);
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

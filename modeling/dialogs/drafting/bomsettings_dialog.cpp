// The "BOM Settings" dialog (see bomsettings_dialog.h).
#include "modeling/dialogs/drafting/bomsettings_dialog.h"

#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Lays out a form over three values its creator owns and writes them back on OK. BomSettings_Run
// gives the dialog local copies, so the caller's variables change together after the answer 1 and
// not at all otherwise. The height also lives in a file-level variable that outlasts each dialog,
// while flag and corner are seeded by the caller at every run. The constructor adds the controls
// before setting their states, because the states are set by looking the controls up by id.
constexpr int32_t kDialogId = 100;
constexpr double kDefaultHeight = 0.2;
constexpr uint32_t kTitle = 5051;
constexpr uint32_t kHeightLabel = 5052;
constexpr uint32_t kCornerGroup = 5053;
constexpr uint32_t kUpperLeft = 5054;
constexpr uint32_t kUpperRight = 5055;
constexpr uint32_t kLowerLeft = 5056;
constexpr uint32_t kLowerRight = 5057;
constexpr uint32_t kTopDown = 5059;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kGroupStart = 0x20000000;
constexpr int16_t kFieldWidth = 16;

// Written after an accepted run and by BomSettings_ResetHeight, so a cancelled dialog leaves it
// alone.
double g_height = kDefaultHeight;

// The corner buttons in the order OK tests them, the last checked one winning.
struct CornerButton {
    int32_t id;
    int16_t corner;
};
// The corner number stands beside the id because the two orders differ: lower right is corner 3
// with id 106, lower left is corner 4 with id 105.
constexpr CornerButton kCorners[] = {
    {BOMOPTS_UPPER_LEFT, 1},
    {BOMOPTS_UPPER_RIGHT, 2},
    {BOMOPTS_LOWER_RIGHT, 3},
    {BOMOPTS_LOWER_LEFT, 4},
};

// Null when the id has no control or a control of another kind, so callers test the result.
kelRadioBtnControl* Radio(kelDialog& d, int32_t id) {
    return dynamic_cast<kelRadioBtnControl*>(d.FindControl(id));
}

}  // namespace

// The pointers are kept, so the variables must outlive the dialog. The flag and the corner are
// read here already, the height first at the init event.
kelBOMOptsDlgC::kelBOMOptsDlgC(double* textHeight, int16_t* topDown, int16_t* corner, int32_t helpValue,
                               uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(218, 200), flags, helpValue,
                "BOM Settings"),
      textHeight_(textHeight),
      topDown_(topDown),
      corner_(corner) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    AddControl(new kelTextControl(this, BOMOPTS_HEIGHT_LABEL, 0, IString_Text(kHeightLabel).c_str(),
                                  dlg_UnitRect(10, 12, 100, 30)));
    AddControl(new kelEditControl(this, BOMOPTS_HEIGHT, kTabStop | kGroupStart, "0.0",
                                  dlg_UnitRect(104, 8, 208, 30)));
    AddControl(
        new kelGroupControl(this, -1, 0, IString_Text(kCornerGroup).c_str(), dlg_UnitRect(8, 40, 210, 118)));
    AddControl(new kelRadioBtnControl(this, BOMOPTS_UPPER_LEFT, kTabStop | kGroupStart,
                                      IString_Text(kUpperLeft).c_str(), dlg_UnitRect(16, 58, 106, 78)));
    AddControl(new kelRadioBtnControl(this, BOMOPTS_UPPER_RIGHT, 0, IString_Text(kUpperRight).c_str(),
                                      dlg_UnitRect(112, 58, 204, 78)));
    AddControl(new kelRadioBtnControl(this, BOMOPTS_LOWER_LEFT, 0, IString_Text(kLowerLeft).c_str(),
                                      dlg_UnitRect(16, 88, 106, 108)));
    AddControl(new kelRadioBtnControl(this, BOMOPTS_LOWER_RIGHT, 0, IString_Text(kLowerRight).c_str(),
                                      dlg_UnitRect(112, 88, 204, 108)));
    AddControl(new kelCheckBtnControl(this, BOMOPTS_TOP_DOWN, kTabStop | kGroupStart,
                                      IString_Text(kTopDown).c_str(), dlg_UnitRect(10, 128, 208, 148)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, kTabStop | kGroupStart | 0x1, IString_Text(kOk).c_str(),
                                     dlg_UnitRect(20, 164, 100, 188)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, kTabStop, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(118, 164, 198, 188)));
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(BOMOPTS_TOP_DOWN)))
        box->SetCheck(*topDown_ != 0 ? 1 : 0);
    // Corner 3 checks only the lower right button. Corner 0 or 5 checks none, and OK then leaves
    // the corner as it was unless the user picks one.
    for (const CornerButton& b : kCorners)
        if (kelRadioBtnControl* r = Radio(*this, b.id))
            r->SetCheck(b.corner == *corner_);
}

kelBOMOptsDlgC::~kelBOMOptsDlgC() {
    SavePosition();
}

void kelBOMOptsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(BOMOPTS_TOP_DOWN)))
            box->SetCheck(*topDown_ != 0 ? 1 : 0);
        // Replaces the constructor's placeholder "0.0" with the real height.
        SetItemDouble(BOMOPTS_HEIGHT, *textHeight_, TXT_GetDisplayPrefs().DisplayDecimalDigits, kFieldWidth);
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        // The flag is normalised: a caller's 5 shows a checked box and comes back as 1.
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(BOMOPTS_TOP_DOWN)))
            *topDown_ = box->IsChecked() ? 1 : 0;
        for (const CornerButton& b : kCorners)
            if (kelRadioBtnControl* r = Radio(*this, b.id); r != nullptr && r->IsChecked())
                *corner_ = b.corner;
        // Empty or no number: the height stays as it was.
        double typed = 0.0;
        if (GetItemDouble(BOMOPTS_HEIGHT, &typed) != 0)
            *textHeight_ = typed;
        // The values must be written before this, as the answer 1 tells BomSettings_Run to take
        // them.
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

// A null pointer gives 0 before a dialog is made. With 0.2 remembered, typing 0.35 and OK stores
// 0.35 in both g_height and *textHeight, and the next run starts at 0.35; after Cancel both stay
// as they were.
int16_t BomSettings_Run(double* textHeight, int16_t* topDown, int16_t* corner) {
    if (textHeight == nullptr || topDown == nullptr || corner == nullptr)
        return 0;
    double height = g_height;
    int16_t down = *topDown;
    int16_t at = *corner;
    int16_t answer = 0;
    {
        // The inner block destroys the dialog, which points at the locals above, before the answer
        // is used. Its destructor saves the position whichever button closed it.
        kelBOMOptsDlgC dialog(&height, &down, &at, 0, DLG_MODAL);
        answer = dialog.DoModal();
    }
    // Any answer other than 1 counts as Cancel.
    if (answer != 1)
        return 0;
    *topDown = down;
    *corner = at;
    g_height = height;
    *textHeight = height;
    return 1;
}

double BomSettings_Height() {
    return g_height;
}

void BomSettings_ResetHeight() {
    g_height = kDefaultHeight;
}

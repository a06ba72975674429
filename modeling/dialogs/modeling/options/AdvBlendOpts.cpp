// The "Advanced Blend Options" dialog (see AdvBlendOpts.h).
#include "modeling/dialogs/modeling/options/AdvBlendOpts.h"

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Shows two or three check boxes and passes their states through public members. The constructor
// builds the controls, the dialog's init event copies the members into the boxes, and OK copies
// the boxes back before the dialog ends with 1. Cancel ends it with 0 and leaves the members
// alone. Values meant to be shown must therefore be in the members before the init event arrives.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kBlendTitle = 2150, kChamferTitle = 3107;
constexpr uint32_t kFrameText = 2146, kChainText = 2148, kRemoteText = 3040, kExtraEdgeText = 2182;
constexpr uint32_t kOk = 128, kCancel = 129;
constexpr uint32_t kDefaultButton = 1;

int16_t Checked(const kelCheckBtnControl* box) {
    return box != nullptr && box->IsChecked() ? 1 : 0;
}

}  // namespace

// The title is chosen from the parameter because the member mode is not yet set while the base
// class is being constructed. Both forms have the same size, so the Chamfer form leaves the third
// row of the frame blank.
kelAdvBlendOptsDlgC::kelAdvBlendOptsDlgC(int16_t mode_, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(mode_ == 0 ? kBlendTitle : kChamferTitle).c_str(),
                dlg_UnitBox(258, 105), flags, helpValue, "Advanced Blend Options"),
      mode(mode_) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    const auto text = [](uint32_t id) { return IString_Text(id); };
    AddControl(new kelGroupControl(this, 101, 0, text(kFrameText).c_str(), dlg_UnitRect(4, 4, 254, 70)));
    chainBox_ = new kelCheckBtnControl(this, ADVBLEND_CHAIN, 0, text(kChainText).c_str(),
                                       dlg_UnitRect(12, 18, 248, 32));
    AddControl(chainBox_);
    remoteBox_ = new kelCheckBtnControl(this, ADVBLEND_REMOTE, 0, text(kRemoteText).c_str(),
                                        dlg_UnitRect(12, 33, 248, 47));
    AddControl(remoteBox_);
    // In the Chamfer form the pointer stays null, so later uses test it and extraEdge keeps the
    // value handed in.
    if (mode == 0) {
        extraEdgeBox_ = new kelCheckBtnControl(this, ADVBLEND_EXTRA_EDGE, 0, text(kExtraEdgeText).c_str(),
                                               dlg_UnitRect(12, 48, 248, 62));
        AddControl(extraEdgeBox_);
    }
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, kDefaultButton, text(kOk).c_str(),
                                     dlg_UnitRect(44, 76, 124, 100)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, text(kCancel).c_str(),
                                     dlg_UnitRect(134, 76, 214, 100)));
}

kelAdvBlendOptsDlgC::~kelAdvBlendOptsDlgC() {
    SavePosition();
}

void kelAdvBlendOptsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    bool handled = true;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        chainBox_->SetCheck(tangentChain);
        remoteBox_->SetCheck(remoteInts);
        if (extraEdgeBox_ != nullptr)
            extraEdgeBox_->SetCheck(extraEdge);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        tangentChain = Checked(chainBox_);
        remoteInts = Checked(remoteBox_);
        if (extraEdgeBox_ != nullptr)
            extraEdge = Checked(extraEdgeBox_);
        EndDialog(1);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
    } else {
        handled = false;
    }
    // A handled event, the init event included, is answered here and does not reach the base
    // class.
    if (handled) {
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

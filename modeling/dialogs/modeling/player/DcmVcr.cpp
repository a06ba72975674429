// The dimension player (see DcmVcr.h).
#include "modeling/dialogs/modeling/player/DcmVcr.h"

#include <cmath>
#include <cstdio>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Plays a sketch dimension from a start to an end value by rewriting its value text and solving
// the sketch at each step. Button presses go through Command, a state machine with the states
// stop, play and pause. Start records the original text, has the model captured and locks it; each
// firing of the one-shot timer calls Tick, which moves one step on and arms the timer again. Stop
// puts the text and the captured model back and unlocks it, so playing leaves no lasting change.
// The dialog's settings are kept in the ini file between uses.
constexpr int32_t kDialogId = 100;
constexpr const char* kSection = "DcmVcr";
constexpr uint32_t kTitle = 11850, kGroup = 11851;
constexpr uint32_t kPlayText = 11862, kPauseText = 11864, kStopText = 11866;
constexpr uint32_t kLoopText = 11870, kReboundText = 11872;
constexpr int32_t kGroupId = 101;
constexpr uint32_t kRightAligned = 0x4;
// The longest value text a piece takes; a longer one would be refused.
constexpr std::size_t kValueTextMax = DIM_PIECE_TEXT_MAX;

// The label of each field takes the id just below the field's own, so that id must stay free.
struct FieldRow {
    int32_t id;
    uint32_t label, help;
};
constexpr FieldRow kFields[4] = {{DCMVCR_START, 11852, 11853},
                                 {DCMVCR_END, 11854, 11855},
                                 {DCMVCR_STEPS, 11856, 11857},
                                 {DCMVCR_DELAY, 11858, 11859}};

// The rows must stand in the order of their ids, because UpdateButtons addresses the buttons as
// DCMVCR_REWIND plus an index.
struct ButtonRow {
    int32_t id;
    const char* text;  // null: the text of the string id
    uint32_t textId, help;
    int16_t left;  // dialog units; pause shares play's place
};
constexpr ButtonRow kButtons[7] = {
    {DCMVCR_REWIND, "<<", 0, 11860, 168},          {DCMVCR_BACK, "<", 0, 11861, 198},
    {DCMVCR_PLAY, nullptr, kPlayText, 11863, 228}, {DCMVCR_PAUSE, nullptr, kPauseText, 11865, 228},
    {DCMVCR_STOP, nullptr, kStopText, 11867, 276}, {DCMVCR_FORWARD, ">", 0, 11868, 324},
    {DCMVCR_TO_END, ">>", 0, 11869, 354}};
// Runs parallel to kButtons, so a row added or moved there needs the same change here.
constexpr int16_t kButtonWidth[7] = {26, 26, 44, 44, 44, 26, 26};

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// The value as the dimension's text: six decimals, or (a magnitude whose six
// decimals would not fit the piece) the shortest exact form.
std::string FormatValue(double value) {
    char buffer[512];
    // 12.5 gives 12.500000. The result is the full length of the text, and the buffer is large
    // enough for any finite double in this form, at most 317 characters. The second form has 17
    // significant digits, enough to read back the same double.
    int n = std::snprintf(buffer, sizeof buffer, "%lf", value);
    if (n < 0 || static_cast<std::size_t>(n) > kValueTextMax)
        n = std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return n < 0 ? std::string() : std::string(buffer);
}

}  // namespace

// ---- the timer ----

kelTimerDcmVcr::kelTimerDcmVcr(kelDcmVcrDlgC* player) : kelTimer(nullptr, 0), player_(player) {
    // The next firing is armed only after the current step has been solved and drawn, so a slow
    // solve stretches the playback and does not pile up ticks.
    SetOneShot(true);
}

int32_t kelTimerDcmVcr::Notify(int32_t mode) {
    if (mode != kFired)
        return 0;
    // One-shot: the base does not arm it again; the player does when it goes on.
    const int32_t result = kelTimer::Notify(kFired);
    // Runs after the base has dealt with this firing, because Tick may arm the timer again.
    if (player_ != nullptr)
        player_->Tick();
    return result;
}

// ---- construction ----

kelDcmVcrDlgC::kelDcmVcrDlgC(EntData* dimension, int32_t helpValue, uint32_t flags, DcmVcrModel* model)
    : kelDialog(kDialogId, Text(kTitle).c_str(), dlg_UnitBox(384, 86), flags, helpValue, kSection),
      model_(model != nullptr ? model : &dcmvcr_SketchModel()),
      dimension_(dimension) {
    LoadPosition(0);
    ReadSettings();
    AddControl(new kelGroupControl(this, kGroupId, 0, Text(kGroup).c_str(), dlg_UnitRect(4, 2, 380, 36)));
    for (int i = 0; i < 4; ++i) {
        const FieldRow& f = kFields[i];
        // Four label and field pairs, 93 units apart: the second starts at 101, with its label up
        // to 135 and its field from 138 to 189.
        const int16_t left = static_cast<int16_t>(8 + 93 * i);
        AddControl(new kelTextControl(this, f.id - 1, kRightAligned, Text(f.label).c_str(),
                                      dlg_UnitRect(left, 16, left + 34, 28)));
        auto* field = new kelEditControl(this, f.id, 0, "", dlg_UnitRect(left + 37, 14, left + 88, 30));
        field->SetHelpText(Text(f.help).c_str(), 0);
        AddControl(field);
    }
    for (int i = 0; i < 7; ++i) {
        const ButtonRow& b = kButtons[i];
        const std::string label = b.text != nullptr ? std::string(b.text) : Text(b.textId);
        auto* button = new kelPushBtnControl(this, b.id, 0, label.c_str(),
                                             dlg_UnitRect(b.left, 44, b.left + kButtonWidth[i], 60));
        button->SetHelpText(Text(b.help).c_str(), 0);
        AddControl(button);
    }
    auto* loop =
        new kelCheckBtnControl(this, DCMVCR_LOOP, 0, Text(kLoopText).c_str(), dlg_UnitRect(8, 42, 80, 54));
    loop->SetHelpText(Text(11871).c_str(), 0);
    AddControl(loop);
    auto* rebound = new kelCheckBtnControl(this, DCMVCR_REBOUND, 0, Text(kReboundText).c_str(),
                                           dlg_UnitRect(8, 58, 80, 70));
    rebound->SetHelpText(Text(11873).c_str(), 0);
    AddControl(rebound);
    // The timer comes after the controls and before the first command, since that command ends in
    // UpdateButtons, which sets the controls according to whether a timer exists.
    timer_ = std::make_unique<kelTimerDcmVcr>(this);
    Command(DCMVCR_STOP);
}

kelDcmVcrDlgC::~kelDcmVcrDlgC() {
    // A player destroyed while it plays puts the model back first.
    if (state_ == DCMVCR_PLAY || state_ == DCMVCR_PAUSE)
        Stop();
    SavePosition();
    // The timer holds a plain pointer to this player, so it is destroyed while the player is still
    // whole.
    timer_.reset();
    WriteSettings();
}

std::string kelDcmVcrDlgC::SettingsFile() {
    char path[1024] = {};
    GetIniFileName(path, sizeof path);
    return path;
}

// Values out of range are kept as stored: play stays disabled for them
// (CanPlay), as it does for the same values typed.
void kelDcmVcrDlgC::ReadSettings() {
    IniFile ini(SettingsFile(), false);
    // A stored number that is not finite is replaced by the member's present value, which is also
    // the default handed to the read.
    const auto finite = [](double v, double fallback) { return std::isfinite(v) ? v : fallback; };
    StartVal = finite(ini.GetDFLOAT(kSection, "StartVal", StartVal), StartVal);
    EndVal = finite(ini.GetDFLOAT(kSection, "EndVal", EndVal), EndVal);
    Steps = ini.GetUShort(kSection, "Steps", Steps);
    Delay = finite(ini.GetDFLOAT(kSection, "Delay", Delay), Delay);
    Loop = ini.GetBool(kSection, "Loop", Loop);
    Rebound = ini.GetBool(kSection, "Rebound", Rebound);
}

void kelDcmVcrDlgC::WriteSettings() {
    IniFile ini(SettingsFile(), true);
    ini.WriteDFLOAT(kSection, "StartVal", StartVal);
    ini.WriteDFLOAT(kSection, "EndVal", EndVal);
    ini.WriteUShort(kSection, "Steps", Steps);
    ini.WriteDFLOAT(kSection, "Delay", Delay);
    ini.WriteBool(kSection, "Loop", Loop);
    ini.WriteBool(kSection, "Rebound", Rebound);
}

// ---- events ----

void kelDcmVcrDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // Whatever a case does, the event goes on to the base class afterwards, handled or not.
    switch (controlId) {
        case kDialogId:
            OnDialogEvent(event);
            break;
        case DCMVCR_START:
        case DCMVCR_END:
        case DCMVCR_STEPS:
        case DCMVCR_DELAY:
            if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE)
                OnFieldChanged(controlId);
            break;
        case DCMVCR_LOOP:
        case DCMVCR_REBOUND:
            if (event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED) {
                auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(controlId));
                (controlId == DCMVCR_LOOP ? Loop : Rebound) = box != nullptr && box->IsChecked();
                event->result = 1;
            }
            break;
        default:
            // Relies on the transport ids being consecutive from DCMVCR_REWIND to DCMVCR_TO_END.
            if (controlId >= DCMVCR_REWIND && controlId <= DCMVCR_TO_END &&
                event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED) {
                Command(controlId);
                event->result = 1;
            }
            break;
    }
    kelDialog::HandleEvent(controlId, event);
}

void kelDcmVcrDlgC::OnDialogEvent(kelEvent* event) {
    if (event->group != KEL_GROUP_DIALOG)
        return;
    if (event->code == KEL_DLG_INIT) {
        if (timer_ != nullptr) {
            // The fields must be filled before SetDimension is called below, because CanPlay reads
            // their texts. With usable settings and a dimension the playback then starts as soon
            // as the dialog opens.
            SetItemDouble(DCMVCR_START, StartVal, 0, 16);
            SetItemDouble(DCMVCR_END, EndVal, 0, 16);
            SetItemDouble(DCMVCR_DELAY, Delay, 0, 16);
            SetItemUShort(DCMVCR_STEPS, Steps);
            if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(DCMVCR_LOOP)))
                box->SetCheck(Loop ? 1 : 0);
            if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(DCMVCR_REBOUND)))
                box->SetCheck(Rebound ? 1 : 0);
            ShowItem(DCMVCR_PLAY, true);
            ShowItem(DCMVCR_PAUSE, false);
            SetDimension(dimension_, true);
        } else {
            SetItemText(kGroupId, "ERROR: _pVcrTimer == NIL");
            for (int32_t id = kGroupId; id <= DCMVCR_REBOUND; ++id)
                DisableItem(id);
            EnableTransport(false);
        }
    } else if (event->code == KEL_DLG_CLOSED) {
        // Closing puts the model back first and then lets go of the dimension, so nothing is left
        // for the destructor to restore.
        Command(DCMVCR_STOP);
        SetDimension(nullptr, false);
    }
}

// Typing is taken only while stopped (the fields are disabled otherwise); a
// text that is no number keeps the setting and leaves play disabled.
void kelDcmVcrDlgC::OnFieldChanged(int32_t id) {
    kelControl* field = FindControl(id);
    // Text set by the program raises no edit of the settings, only typing does.
    if (field == nullptr || field->IsSettingText() != 0)
        return;
    bool read = false;
    if (id == DCMVCR_STEPS) {
        uint16_t steps = 0;
        read = field->GetUShort(&steps) == 1;
        if (read)
            Steps = steps;
    } else {
        double value = 0.0;
        read = field->GetDouble(&value) == 1 && std::isfinite(value);
        if (read)
            (id == DCMVCR_START ? StartVal : id == DCMVCR_END ? EndVal : Delay) = value;
    }
    EnableTransport(read && CanPlay());
}

// Checks the fields as well as the members, because a member keeps its last good number when the
// typed text does not read. The negated comparison also refuses a delay that is not a number, and
// at least two steps keep the division in Start away from zero.
bool kelDcmVcrDlgC::CanPlay() {
    if (timer_ == nullptr || dimension_ == nullptr || Steps < 2 || !(Delay >= 0.0))
        return false;
    for (int32_t id : {DCMVCR_START, DCMVCR_END, DCMVCR_DELAY}) {
        kelControl* field = FindControl(id);
        double value = 0.0;
        if (field == nullptr || field->GetDouble(&value) != 1 || !std::isfinite(value))
            return false;
    }
    kelControl* steps = FindControl(DCMVCR_STEPS);
    uint16_t count = 0;
    return steps != nullptr && steps->GetUShort(&count, 1) == 1;
}

// ---- the state machine ----

EntData* kelDcmVcrDlgC::SetDimension(EntData* dimension, bool autoplay) {
    EntData* before = dimension_;
    // The stop must come before the pointers change, since it restores through the old dimension,
    // sketch and piece. Start looks the last two up again for the new dimension.
    Command(DCMVCR_STOP);
    piece_ = nullptr;
    sketch_ = nullptr;
    dimension_ = dimension;
    if (autoplay && dimension_ != nullptr && CanPlay())
        Command(DCMVCR_PLAY);
    else
        UpdateButtons();  // play follows the dimension just attached
    return before;
}

// Returns the state after the command. A command that has no meaning in the present state changes
// nothing, but the buttons are still brought up to date.
int32_t kelDcmVcrDlgC::Command(int32_t command) {
    switch (state_) {
        case DCMVCR_STOP:
            if (command == DCMVCR_PLAY)
                Start();
            break;
        case DCMVCR_PLAY:
            if (command == DCMVCR_PAUSE) {
                // Pausing only halts the timer. The model stays locked and captured, and step,
                // value and direction are kept for going on.
                if (timer_ != nullptr)
                    timer_->Disable();
                state_ = DCMVCR_PAUSE;
            } else if (command == DCMVCR_STOP) {
                Stop();
            }
            break;
        case DCMVCR_PAUSE:
            switch (command) {
                case DCMVCR_REWIND:
                    if (step_ > 0) {
                        step_ = 0;
                        value_ = StartVal;
                        ApplyValue();
                    }
                    break;
                case DCMVCR_BACK:
                    if (step_ > 0) {
                        --step_;
                        // On the way back increment_ has its sign turned, and turning it again
                        // here gives the forward step. From 10 to 20 in 5 steps, step 3 is 16 in
                        // either direction, and this command leads to step 2 and 14.
                        value_ -= direction_ > 0 ? increment_ : -increment_;
                        ApplyValue();
                    }
                    break;
                case DCMVCR_PLAY:
                    Rearm();
                    state_ = DCMVCR_PLAY;
                    break;
                case DCMVCR_STOP:
                    Stop();
                    break;
                case DCMVCR_FORWARD:
                    if (step_ < Steps) {
                        ++step_;
                        value_ += direction_ > 0 ? increment_ : -increment_;
                        ApplyValue();
                    }
                    break;
                case DCMVCR_TO_END:
                    if (step_ < Steps) {
                        step_ = Steps;
                        // Takes the end value itself instead of adding up the steps that were
                        // jumped over.
                        value_ = EndVal;
                        ApplyValue();
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            // After construction every command is a stop.
            Stop();
            break;
    }
    UpdateButtons();
    return state_;
}

void kelDcmVcrDlgC::Start() {
    // Both lookups come before anything is changed, so a refusal leaves the player stopped with
    // nothing to undo.
    DimenClass* d = dim_Of(dimension_);
    TextClass* piece = d != nullptr ? model_->ValuePiece(d) : nullptr;
    if (piece == nullptr) {
        msgbox_Show(1, Text(DCMVCR_STR_NO_PIECE).c_str(), Text(DCMVCR_STR_CAPTION).c_str());
        return;
    }
    EntData* sketch = model_->OwnerSketch(d);
    if (sketch == nullptr) {
        msgbox_Show(1, Text(DCMVCR_STR_NO_SKETCH).c_str(), Text(DCMVCR_STR_CAPTION).c_str());
        return;
    }
    piece_ = piece;
    sketch_ = sketch;
    // The text and the model must be recorded before ApplyValue below writes the first value, or
    // Stop would put back a played value.
    savedText_ = piece->Text();
    model_->Capture(dimension_, sketch_);
    model_->LockModel(true);
    locked_ = true;
    step_ = 0;
    value_ = StartVal;
    // From 10 to 20 in 5 steps this is 2, and the values shown are 10, 12, 14, 16, 18 and 20: one
    // more than there are steps. An end below the start gives a negative increment.
    increment_ = (EndVal - StartVal) / Steps;
    direction_ = 1;
    ApplyValue();
    state_ = DCMVCR_PLAY;
    if (timer_ != nullptr)
        timer_->SetPeriodTenths(static_cast<uint32_t>(Delay * 10.0));
    Rearm();
}

void kelDcmVcrDlgC::Rearm() {
    if (timer_ != nullptr)
        timer_->Enable(true);
}

void kelDcmVcrDlgC::ApplyValue() {
    if (piece_ == nullptr)
        return;
    // The text is the input of the solve, so it is written and updated first, and the redraw comes
    // last to show the solved sketch.
    piece_->SetText(FormatValue(value_));
    piece_->Update();
    model_->SolveSketch(dimension_, sketch_);
    model_->Redraw();
}

// Asked at every tick, because the dimension or its sketch may have been deleted, or its value
// piece replaced, since the last one. The live checks stand first so that the dimension is looked
// into only after them.
bool kelDcmVcrDlgC::StillAttached() {
    if (model_->IsLive(dimension_) && model_->IsLive(sketch_) && dim_Of(dimension_) != nullptr &&
        model_->ValuePiece(dimension_) == piece_)
        return true;
    // What was recorded may be gone with it: the snapshot is dropped, not played.
    if (timer_ != nullptr)
        timer_->Disable();
    model_->Discard();
    if (locked_)
        model_->LockModel(false);
    locked_ = false;
    // With these pointers empty a later Stop has nothing to write to. All state is settled before
    // the message is shown.
    piece_ = nullptr;
    sketch_ = nullptr;
    dimension_ = nullptr;
    state_ = DCMVCR_STOP;
    UpdateButtons();
    msgbox_Show(1, Text(DCMVCR_STR_GONE).c_str(), Text(DCMVCR_STR_CAPTION).c_str());
    return false;
}

void kelDcmVcrDlgC::Tick() {
    if (state_ != DCMVCR_PLAY || !StillAttached())
        return;
    step_ = static_cast<uint16_t>(step_ + direction_);
    // The increment carries the direction in its sign, so one addition serves both ways.
    value_ += increment_;
    if (direction_ < 0) {
        if (step_ != 0) {
            ApplyValue();
            Rearm();
        } else if (Loop) {
            // Step 0 of the way back is set to the exact start value, which drops the rounding the
            // additions gathered, and the playback turns forward again.
            value_ = StartVal;
            increment_ = -increment_;
            direction_ = 1;
            ApplyValue();
            Rearm();
        } else {
            // The start value is not shown here, since stopping puts the original text back at
            // once.
            Command(DCMVCR_STOP);
        }
        return;
    }
    if (step_ < Steps) {
        ApplyValue();
        Rearm();
    } else if (step_ == Steps) {
        // Repeated addition of a rounded increment may miss the end slightly, so the exact value
        // is set.
        value_ = EndVal;
        ApplyValue();
        // Rebound goes before Loop: with both on, the playback turns here, and Loop decides at
        // step 0 whether it goes on.
        if (Rebound) {
            increment_ = -increment_;
            direction_ = -1;
        } else if (Loop) {
            // One increment before the start, so that the addition in the next tick lands on the
            // start value: with 10 and 2 this is 8, then 10.
            value_ = StartVal - increment_;
            step_ = DCMVCR_WRAP;
        }
        // Armed even with Loop and Rebound both off. The end value then stays in view for one more
        // period, until the next tick finds the step past Steps and stops.
        Rearm();
    } else {
        Command(DCMVCR_STOP);
    }
}

void kelDcmVcrDlgC::Stop() {
    // The timer is halted first, so no tick follows the restore.
    if (timer_ != nullptr)
        timer_->Disable();
    // Does nothing to the model when no playback has attached a piece and a sketch. The text goes
    // back before the snapshot, and no new solve is made.
    if (dimension_ != nullptr && sketch_ != nullptr && piece_ != nullptr) {
        piece_->SetText(savedText_);
        piece_->Update();
        model_->Restore();
        model_->Redraw();
    }
    // The flag pairs each unlock with a lock made by Start.
    if (locked_)
        model_->LockModel(false);
    locked_ = false;
    state_ = DCMVCR_STOP;
}

void kelDcmVcrDlgC::UpdateButtons() {
    // The settings are open only while stopped, because increment_ is worked out once in Start and
    // would no longer fit a changed range or step count.
    const bool stopped = state_ == DCMVCR_STOP;
    for (int32_t id : {DCMVCR_START, DCMVCR_END, DCMVCR_STEPS, DCMVCR_DELAY, DCMVCR_LOOP, DCMVCR_REBOUND})
        EnableItem(id, stopped && timer_ != nullptr);
    ShowItem(DCMVCR_PLAY, state_ != DCMVCR_PLAY);
    ShowItem(DCMVCR_PAUSE, state_ == DCMVCR_PLAY);
    bool on[7] = {};  // 112 .. 118
    if (state_ == DCMVCR_PLAY) {
        on[3] = on[4] = true;
    } else if (state_ == DCMVCR_PAUSE) {
        // While paused, the buttons follow the place in the range: at step 0 there is no way back,
        // and at the last step none forward.
        on[0] = step_ != 0;
        on[1] = step_ > 0;
        on[2] = on[4] = true;
        on[5] = step_ < Steps;
        on[6] = step_ != Steps;
    } else {
        on[2] = on[3] = CanPlay();
    }
    for (int i = 0; i < 7; ++i)
        EnableItem(DCMVCR_REWIND + i, on[i]);
}

void kelDcmVcrDlgC::EnableTransport(bool on) {
    // Stop is not in the list and keeps its state. Of these buttons only Play has an effect in
    // Command while the player is stopped.
    for (int32_t id : {DCMVCR_REWIND, DCMVCR_BACK, DCMVCR_PLAY, DCMVCR_PAUSE, DCMVCR_FORWARD, DCMVCR_TO_END})
        EnableItem(id, on);
}

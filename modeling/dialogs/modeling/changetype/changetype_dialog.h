// The Change Type dialog (kelConvertDlgC) and its command (ChangeType_Run).
//
// The dialog takes the visible selected entities of the kind of the first
// convertible one, states what it took, offers that kind's targets as radio
// buttons (the last choice restored by its label from the dialogs' settings
// file) and on OK runs the target's conversion command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/dialogs/modeling/changetype/changetype_commands.h"
#include "modeling/ui/dialog/dialog.h"

class EntData;

// Control ids.
inline constexpr int32_t CHANGETYPE_SUMMARY = 101;
inline constexpr int32_t CHANGETYPE_FIRST_TARGET = 102;
inline constexpr int32_t CHANGETYPE_LAST_TARGET = 106;
inline constexpr int32_t CHANGETYPE_DELETE_SOURCES = 107;
inline constexpr int32_t CHANGETYPE_CURRENT_LAYER = 108;
// The settings key of the last choice.
inline constexpr const char* CHANGETYPE_KEY_CHOICE = "CurSelection";

class kelConvertDlgC : public kelDialog {
  public:
    kelConvertDlgC(int32_t helpValue, uint32_t flags);
    ~kelConvertDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    const std::vector<EntData*>& Taken() const { return taken_; }
    int32_t SourceKind() const { return kind_; }
    // The summary shown in the group box.
    const std::string& Summary() const { return summary_; }
    // What OK ran (ran false when it did not run).
    const ChangeTypeOutcome& Outcome() const { return outcome_; }

  private:
    void OnInit(kelEvent* event);
    void OnOK(kelEvent* event);
    void OnCancel(kelEvent* event);

    std::vector<EntData*> taken_;
    int32_t kind_ = CHANGETYPE_KIND_NONE;
    std::string summary_;
    ChangeTypeOutcome outcome_;
};

// The command: status message when nothing is selected, else the dialog;
// a selection without convertible entities ends with a status message.
void ChangeType_Run();

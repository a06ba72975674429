// The validation log ("Message Log", kelValidateObjLogDlgC): a resizable modal
// window over the selection's curves, solids and kernel surfaces. Each entity
// is checked by the kernel and gets a group of lines (a spacer, a separator,
// its name with a failure mark, a separator, then the findings); the user
// steps from group to group, has the entity of a line selected in the
// drawing, saves the lines as a text file and heals the failing bodies.
//
// The kernel's check report goes into a file of a private temporary folder,
// one folder per window, so two programs never share or overwrite a report.
// A repair validates the entities of the first run again (not the selection,
// which the window itself narrows to one entity), and counts an entity as
// repaired only when its body passes the check after the heal.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "modeling/ui/dialog/dialog.h"

class EntData;
class QTemporaryDir;
class kelListControl;

inline constexpr int32_t VALIDATE_DIALOG_ID = 101;
inline constexpr int32_t VALIDATE_LIST = 103;
inline constexpr int32_t VALIDATE_SAVE = 104;
inline constexpr int32_t VALIDATE_REPAIR = 105;
inline constexpr int32_t VALIDATE_NEXT = 106;
inline constexpr int32_t VALIDATE_DONE = 107;

// One line of the log: its text, the id of its entity and the entity's
// status when the line was made (0: failed its check, or no kernel body).
struct ValidateMsg {
    std::string text;
    int32_t entityId = 0;
    int16_t status = 0;
};

// The visible entity of the model list with the id's absolute value; null
// for 0, for no such entity and for a hidden or deleted one.
EntData* dlglog_FindEntityById(int32_t id);

class kelValidateObjLogDlgC : public kelDialog {
  public:
    explicit kelValidateObjLogDlgC(uint32_t flags);
    ~kelValidateObjLogDlgC() override;
    kelValidateObjLogDlgC(const kelValidateObjLogDlgC&) = delete;
    kelValidateObjLogDlgC& operator=(const kelValidateObjLogDlgC&) = delete;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // Appends a line (nothing for a null text or entity, each reported) and
    // scrolls the list by one line once the lines no longer fit.
    void AddMsg(const char* text, const EntData* entity, int16_t status);
    // The message at the index; null (reported) outside the messages.
    const ValidateMsg* GetMsg(int32_t index) const;
    int32_t MsgCount() const { return static_cast<int32_t>(_Msgs.size()); }
    void Clear();

    // Checks every entity of the selection (the first run) or of the first
    // run's ids (a repair's run) until the user stops the kernel.
    void ValidateSelection();
    void ValidateEntity(EntData* entity);
    // Heals the failing entity of the selected message, and with the user's
    // yes every other failing body of the log, then validates again.
    void RepairSelected();

    // Asks for a file and writes the messages; WriteMessages writes them to
    // the path, skipping empty texts: false when it cannot be written.
    void SaveMessages();
    bool WriteMessages(const std::string& path) const;
    // Moves to the name line of the next entity's group, wrapping round.
    void NextEntity();
    // Selects the selected message's entity in the drawing; updates Repair and Next.
    void OnSelChange();
    // Selects a line as a click in the list does.
    void SelectLine(int32_t index);
    void Layout(int32_t height, int32_t width);
    void ApplyLayout();
    void UpdateButtons();

    int32_t SelectedIndex() const { return selected_; }
    int32_t ValidatedCount() const { return validated_; }
    // What the last repair did: entities healed and whether it asked.
    int32_t LastRepaired() const { return lastRepaired_; }
    const kelRect& ControlRect(int32_t i) const { return rects_[static_cast<std::size_t>(i)]; }
    // The path of the kernel's report file (empty when no folder could be made).
    std::string ReportPath() const;

  private:
    bool ShowLine(int32_t index);
    void RunOver(const std::vector<EntData*>& entities);

    std::deque<ValidateMsg> _Msgs;
    int32_t selected_ = -1;
    int32_t lastSelectedId_ = -1;
    int32_t validated_ = 0;
    int32_t lastRepaired_ = 0;
    // The entities of the first run, by id, in their order.
    std::vector<int32_t> runIds_;
    bool firstRunDone_ = false;
    kelRect rects_[5];
    kelListControl* list_ = nullptr;
    std::unique_ptr<QTemporaryDir> folder_;
};

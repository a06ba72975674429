// What the feature commands share: the undo step a command owns, the record
// of every solid a rebuild may change, entity names for messages, and the
// texts of the language files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntData;
class kelList;
class UndoList;

// One command's undo step. Open() opens it on the current history (false,
// nothing opened, without one); Fail() takes back what the command changed
// and drops the step; the step is closed at the end of the scope otherwise.
//
// The states a command records (featcmd_RecordState) come back exactly: the
// header, the definition points, the entity's own data and a solid's body
// as they were, and no
// rebuild afterwards, since a rebuilt body has new face and edge ids that the
// later features of the chain would have to find again. Redo leaves the
// regeneration marks of those entities as the command left them.
class FeatureCmdStep {
  public:
    FeatureCmdStep() = default;
    ~FeatureCmdStep();
    FeatureCmdStep(const FeatureCmdStep&) = delete;
    FeatureCmdStep& operator=(const FeatureCmdStep&) = delete;
    bool Open(uint32_t nameId);
    void Fail();
    void Close();
    bool IsOpen() const { return history_ != nullptr; }
    // Records the states of the entities not yet recorded in this step.
    void Record(const std::vector<EntData*>& entities);

  private:
    UndoList* history_ = nullptr;
    std::vector<EntData*> recorded_;
};

// Records into the open step the state of the entity, or of every entity of
// the list; nothing without an open step.
void featcmd_RecordState(EntData* entity);
void featcmd_RecordStates(kelList* list);
// The entity and the features after it in its chain, in chain order.
void featcmd_ChainFrom(EntData* entity, kelList* out);
// The entity's name as the tree shows it.
std::string featcmd_Name(EntData* entity);
// A text of the language files.
std::string featcmd_Text(uint32_t id);
// Shows a message box of kind 1.
void featcmd_Message(const std::string& text, uint32_t titleId);
// The history holder of the entity's chain, without making one; null when none.
EntData* featcmd_Holder(EntData* entity);

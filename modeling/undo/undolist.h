// The undo history of one document: UndoList with its undo and redo stacks,
// the UndoCmd records (one user command each) and the UndoAction records (one
// recorded change each), and the Edit menu's Undo and Redo.
//
// A user command is bracketed: InitList opens a command, the entities record
// what they are about to change through the recording calls (undo.h forwards
// them to the current history), CloseList keeps the command or drops it when it
// recorded nothing. A recording call outside a bracket records nothing and is
// logged. A command is undone last action first and redone first action first;
// each action keeps what it needs to serve the other direction, so undo then
// redo gives back the model the command left. A command whose actions cannot
// all be redone is not kept for redo.
//
// A command that recorded nothing, or that its tool abandons (AbortOpen,
// undo_Undo with the discard flag while the command is open), leaves the
// history exactly as it was: no redo entry lost, the counter as before.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/dpt3d.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"
#include "modeling/undo/hook/undo.h"

class EntData;
class UndoCmd;
class UndoList;
struct LinkRecord;

// At most this many characters of a command's name are kept.
inline constexpr std::size_t UNDO_NAME_MAX = 49;

// A layer as it was just before an undo deleted it, so that redo can make it again.
struct UndoLayerSnapshot {
    int16_t id = -1;
    int16_t parent = -1;
    uint32_t flags = 0;
    std::string name;
    bool hasName = false;
    Color8 color;
    LineFont pen;
    int16_t penFlag = 0;
    uint8_t inherited = 0;
    bool wasCurrent = false;
    // Entities the deletion changed: their layer and delete state before it.
    struct Entity {
        EntData* entity = nullptr;
        int16_t layer = 0;
        uint8_t deleteState = 0;
    };
    std::vector<Entity> entities;
};

// One entity's state in a grouped flag action: the flag code and the value the
// state had before the command changed it.
struct UndoFlagEntry {
    EntData* entity = nullptr;
    int32_t code = 0;
    int32_t value = 0;
};

// A change to a record outside the model's entities (an equation of the
// drawing's list) that a command made: the owner's object takes it back and
// makes it again (UNDO_RECORD_CHANGE). It holds what it needs for both ways;
// the action owns it.
class UndoRecordChange {
  public:
    virtual ~UndoRecordChange() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
};

// One recorded change. Which fields a type uses is said at each type's step
// (undoaction.cpp). An action never owns the entities it names.
class UndoAction {
  public:
    UndoAction(int32_t actionType, UndoCmd* owner) : type(actionType), command(owner) {}
    ~UndoAction();
    UndoAction(const UndoAction&) = delete;
    UndoAction& operator=(const UndoAction&) = delete;

    // Plays the action back. Undo answers false when the action could not keep
    // what its redo needs (the command is then not kept for redo).
    bool Undo();
    void Redo();

    int32_t type = 0;
    // Removal flags of UNDO_REMOVE, flag code of UNDO_FLAG; UNDO_FLAG_REVERSE
    // on an UNDO_FLAGS action that holds the entity's reversal too.
    int32_t code = 0;
    UndoCmd* command = nullptr;
    // The action's place in its command (actions are only ever appended).
    int32_t position = -1;
    int32_t value = 0;  // a saved byte, layer, subtype, view kind or visibility
    // UNDO_FLAG of a command that groups its flag records: the states of many
    // entities in one compact list (entity, code and value above are unused).
    bool grouped = false;
    std::vector<UndoFlagEntry> flagGroup;
    bool hasPoints = false;
    std::vector<Pt3D> points;
    bool hasVertices = false;
    std::vector<DPt3D> vertices;
    std::unique_ptr<FlagData> flagRecord;
    EntData* entity = nullptr;
    EntData* entity2 = nullptr;
    LinkRecord* copyLinks = nullptr;    // owned
    LinkRecord* secondLinks = nullptr;  // owned
    bool linksSaved = false;            // copyLinks holds the list (which may be empty)
    // UNDO_MISC_DATA: raw bytes, or for a solid (size -1) a data record object.
    bool hasMisc = false;
    std::vector<unsigned char> miscBlock;
    void* solidRecord = nullptr;  // owned through the services
    int32_t miscSize = 0;
    UndoMiscCallbacks callbacks;
    int16_t layerId = 0;
    int16_t redoLayerId = 0;                   // UNDO_LAYER_WORK: the current layer undo replaced
    std::unique_ptr<EntData> curveCopy;        // UNDO_ACURVE_COPY
    std::vector<EntData*> listOrder;           // UNDO_LIST_ORDER: the model list's other order
    std::unique_ptr<UndoLayerSnapshot> layer;  // UNDO_LAYER_REMOVE, filled by undo
    // UNDO_UNGROUP: the member's state that undo replaced.
    int8_t redoOwnerSubType = 0;
    uint8_t redoHiddenState = 0;
    // UNDO_RECORD_CHANGE: the change and how to play it.
    std::unique_ptr<UndoRecordChange> recordChange;

  private:
    bool UndoPoints();
    void ExchangeFlags();
    void PlayReversal();
    bool UndoRemove();
    void RedoRemove(EntData* target);
    void ApplyTransform();
    void PlayFlag(bool undo);
    bool ExchangeMiscData();
    void ExchangeLinks();
    void UndoUngroup();
    void RedoUngroup();
    void ExchangeReplace();
    void ExchangeView();
    void UndoLayerVisible();
    void UndoLayerWork(bool undo);
    bool UndoLayerRemove();
    void RedoLayerRemove();
    bool ExchangeCurveCopy();
    void ExchangeListOrder();
    void ReleaseMisc();
};

// One user command.
class UndoCmd {
  public:
    UndoCmd(UndoList* list, const char* name, uint32_t sequence, int16_t redoFlag);
    ~UndoCmd();
    UndoCmd(const UndoCmd&) = delete;
    UndoCmd& operator=(const UndoCmd&) = delete;

    UndoList* List() const { return list_; }
    const std::string& Name() const { return name_; }
    uint32_t Sequence() const { return sequence_; }
    int16_t RedoFlag() const { return redoFlag_; }
    // Marks the command as one that cannot be redone.
    void ClearRedoFlag() { redoFlag_ = 0; }
    // From now on the command's consecutive flag records share one action, a
    // compact entry per entity instead of an action each: for operations that
    // change a state of very many entities. Playback is the same, entry by
    // entry in recording order (undo last first).
    void GroupFlagRecords() { groupsFlags_ = true; }
    bool GroupsFlagRecords() const { return groupsFlags_; }
    Matrix3D& Transform() { return transform_; }

    // Appends an action; null when memory runs out.
    UndoAction* AddAction(int32_t type);
    int32_t ActionCount() const { return static_cast<int32_t>(actions_.size()); }
    UndoAction* Action(int32_t index) const;
    UndoAction* FirstAction() const { return actions_.empty() ? nullptr : actions_.front().get(); }
    UndoAction* LastAction() const { return actions_.empty() ? nullptr : actions_.back().get(); }

    UndoAction* HasLinksAction(const EntData* entity) const;
    UndoAction* HasXformAction(const EntData* entity) const;
    UndoAction* HasActionOfType(int32_t type) const;
    // The first action of the type that names the entity (grouped flag
    // actions name no single entity and are not found).
    UndoAction* FindAction(int32_t type, const EntData* entity) const;

    // The undo pass (last action first) and the redo pass (first action first).
    // UndoAll answers false when some action cannot serve redo.
    bool UndoAll();
    void RedoAll();
    // Replaces the transform by its inverse (the identity when it has none).
    void InvertTransform();
    // Solves the active sketch unless an action hides, shows or relayers (flag codes 3-8, 11-13).
    void SolveSketchIfNeeded() const;
    bool Invariant() const;

  private:
    UndoList* list_;
    std::string name_;
    uint32_t sequence_;
    int16_t redoFlag_;
    bool groupsFlags_ = false;
    Matrix3D transform_;
    std::vector<std::unique_ptr<UndoAction>> actions_;
};

class UndoList : public UndoRecorder {
  public:
    UndoList();
    ~UndoList() override;
    UndoList(const UndoList&) = delete;
    UndoList& operator=(const UndoList&) = delete;

    // ---- the bracket ----
    // Opens a command. A command still open is closed first (and logged). 1 when opened.
    int16_t InitList(const char* name, int16_t redoFlag);
    // Closes the open command: 1 when it was kept, 0 when it recorded nothing
    // and was dropped (the history then is exactly as before InitList). Without
    // an open command nothing changes and the result is 1.
    int16_t CloseList();
    // Takes back the open command's changes and drops it; the history is then
    // exactly as before InitList. 1 when there was an open command.
    int16_t AbortOpen();
    bool IsOpen() const override { return open_ != nullptr; }
    UndoCmd* OpenCmd() const { return open_; }

    // ---- commands ----
    // Undoes the top command (flags bit 0: discard it instead of keeping it for redo).
    void PerformUndo(int flags);
    void PerformRedo();
    void ClearUndo();
    void ClearRedo();
    int16_t Clear();
    void ClearHistory() override { Clear(); }
    void DropTop();
    int16_t CountUndo() const { return static_cast<int16_t>(undo_.size()); }
    int16_t CountRedo() const { return static_cast<int16_t>(redo_.size()); }
    int16_t IsUndoEmpty() const { return undo_.empty() ? 1 : 0; }
    int16_t IsRedoEmpty() const { return redo_.empty() ? 1 : 0; }
    UndoCmd* TopUndoCmd() const { return undo_.empty() ? nullptr : undo_.back().get(); }
    UndoCmd* TopRedoCmd() const { return redo_.empty() ? nullptr : redo_.back().get(); }
    // The undo command at an index, oldest first; null outside 0..CountUndo() - 1.
    const UndoCmd* UndoCmdAt(int16_t index) const {
        return index >= 0 && index < CountUndo() ? undo_[static_cast<std::size_t>(index)].get() : nullptr;
    }
    uint32_t Counter() const { return counter_; }
    bool IsUndoRunning() const override { return running_; }
    bool HoldsCommands() const override { return open_ != nullptr || !undo_.empty() || !redo_.empty(); }

    // ---- menu texts ----
    void SetMenuText(int16_t empty);
    void SetRedoMenuText(int16_t empty);
    // The texts SetMenuText and SetRedoMenuText set.
    std::string MenuText(bool empty) const;
    std::string RedoMenuText(bool empty) const;

    // Full consistency check: the counter, the open command, every command of
    // both stacks and its actions. The operations check only what they touched
    // (CheckTop), so a long history costs nothing per command.
    int16_t Invariant() const;

    // ---- recording calls (the open command; 0 and logged outside a bracket) ----
    int16_t SavePoints(EntData* entity) override;
    int16_t SaveHeader(EntData* entity) override;
    int16_t SaveReversal(EntData* entity) override;
    int16_t SaveRemove(EntData* entity, int32_t removalFlags) override;
    int16_t SaveXform(EntData* surface) override;
    int16_t SaveXformMatrix(const Matrix3D& transform) override;
    int16_t SaveFlag(EntData* entity, int32_t code) override;
    int16_t SaveMiscData(EntData* entity, const void* block, int32_t size,
                         const UndoMiscCallbacks& callbacks) override;
    int16_t SaveLinks(EntData* entity) override;
    int16_t SaveUngroup(EntData* group, EntData* member) override;
    int16_t SaveReplace(EntData* oldEntity, EntData* newEntity) override;
    int16_t SaveView() override;
    int16_t SaveLayerVisible(int16_t layer) override;
    int16_t SaveLayerWork(int16_t layer) override;
    int16_t SaveLayerRemove(int16_t layer) override;
    int16_t SaveLayerState() override;
    int16_t SaveACurveCopy(EntData* curve) override;
    int16_t SaveListOrder(std::vector<EntData*>&& order) override;
    // Records a change to a record outside the model, which the caller then
    // makes (UNDO_RECORD_CHANGE); 0 (the change dropped) outside a bracket.
    int16_t SaveRecordChange(std::unique_ptr<UndoRecordChange> change);

  private:
    friend class UndoAction;
    // The open command for a recording call; logs a call outside a bracket.
    UndoCmd* Recording(const char* call);
    UndoAction* Append(const char* call, int32_t type);
    // Every entity of an UNDO_LINKS action marked for regeneration with its dependents.
    void RefreshLinks(UndoCmd* cmd);
    // Puts a command that has just been played on the top of the other stack;
    // a command with a transform carries the inverse from then on.
    void PushPlayed(std::unique_ptr<UndoCmd> cmd, std::vector<std::unique_ptr<UndoCmd>>* stack,
                    const char* trace);
    // The steps after an undo or redo pass.
    void AfterPass(bool repaint);
    // The refreshes after CloseList.
    void AfterClose();
    void Trace(const char* text) const;
    // The end-of-operation check: the counter, the open command and the top commands.
    void CheckTop() const;

    std::vector<std::unique_ptr<UndoCmd>> undo_;  // newest last
    std::vector<std::unique_ptr<UndoCmd>> redo_;  // newest last
    UndoCmd* open_ = nullptr;                     // the command of the open bracket (the top of undo_)
    uint32_t counterBefore_ = 0;                  // the counter before the open command took its number
    uint32_t counter_ = 0;
    bool running_ = false;
    bool repaint_ = false;
};

// ---- the current history ----
// The history of the current drawing window; null while there is none.
UndoList* undo_GetCurrent();
// Makes a history current and installs it as the recorder of undo.h (null: none).
void undo_SetCurrent(UndoList* list);

// The Edit menu's Undo: undoes the current history's top command (discard: do
// not keep it for redo), then refreshes the windows. With the discard flag and
// an open command, the open command is taken back instead: a tool abandoning
// its own work never undoes the user's previous command.
void undo_Undo(int discard);
// The Edit menu's Redo (the argument is ignored).
void undo_Redo(int unused);

// One command of the current history for the life of a scope: opened with the
// name, closed at the end (dropped when it recorded nothing). Nothing happens
// while there is no current history.
class UndoCommandScope {
  public:
    explicit UndoCommandScope(const char* name);
    ~UndoCommandScope();
    UndoCommandScope(const UndoCommandScope&) = delete;
    UndoCommandScope& operator=(const UndoCommandScope&) = delete;
    // The scope's command groups its flag records (UndoCmd::GroupFlagRecords).
    void GroupFlagRecords();

  private:
    UndoList* history_;
};

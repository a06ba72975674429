// The feature commands' shared steps (see FeatureCmdSteps.h).
#include "modeling/dialogs/modeling/featurecmds/FeatureCmdSteps.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "modeling/acis/session/link.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/features/feature_chain.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// Wraps one feature command in a single undo list: Open starts it, Record saves the entities'
// state before the command changes them, and then Close keeps the list or Fail aborts it. The open
// step is published through g_open, so the free recording functions reach it without being handed
// it and do nothing while no step is open. Solids get an extra record for their body, and a last
// record carries the regeneration marks for redo.
FeatureCmdStep* g_open = nullptr;

// A solid's body through undo and redo: its data snapshot keeps whatever body
// it finds, so the body the solid had is put back beside it.
class BodyKeeper : public UndoRecordChange {
  public:
    // The body is read at construction, so this record has to be made before the command replaces
    // it.
    explicit BodyKeeper(EntData* entity) : entity_(entity), before_(GEI_GetBody(entity)) {}
    void Undo() override {
        // The command's result is picked up only when undo runs, just before it is replaced; Redo
        // depends on this and is meaningful only after an Undo.
        after_ = GEI_GetBody(entity_);
        Put(before_);
    }
    void Redo() override { Put(after_); }

  private:
    void Put(const KernelObject& body) {
        GEI_SetBody(entity_, body);
        if (SolidClass* solid = solid_Of(entity_)) {
            solid->ClearDisplayData();
            solid->ClearFacets();
            solid->data.BuildState = 0;
        }
    }
    EntData* entity_;
    KernelObject before_;
    KernelObject after_;
};

// The regeneration marks the command left, given back at the end of a redo
// (the data snapshots mark what they restore).
class MarksKeeper : public UndoRecordChange {
  public:
    // Close builds this as the last record, so the marks read here are the command's final ones.
    explicit MarksKeeper(const std::vector<EntData*>& entities) {
        for (EntData* e : entities)
            marks_.emplace_back(e, e->Flags().needsRegen);
    }
    void Undo() override {}
    void Redo() override {
        for (auto& [e, mark] : marks_)
            e->Flags().SetNeedsRegen(mark);
    }

  private:
    std::vector<std::pair<EntData*, uint8_t>> marks_;
};

}  // namespace

// Leaving scope without Fail keeps the command; after Fail or Close history_ is null and nothing
// happens.
FeatureCmdStep::~FeatureCmdStep() {
    Close();
}

bool FeatureCmdStep::Open(uint32_t nameId) {
    UndoList* history = undo_GetCurrent();
    if (history_ != nullptr || history == nullptr || history->InitList(featcmd_Text(nameId).c_str(), 1) == 0)
        return false;
    history_ = history;
    g_open = this;
    return true;
}

void FeatureCmdStep::Fail() {
    if (history_ == nullptr)
        return;
    history_->AbortOpen();
    history_->SetMenuText(0);
    history_ = nullptr;
    recorded_.clear();
    // A step opened later may have taken over g_open, so it is cleared only while it still points
    // here.
    if (g_open == this)
        g_open = nullptr;
}

void FeatureCmdStep::Close() {
    if (history_ == nullptr)
        return;
    // The marks are worth keeping only when the command holds actions, and they must be saved
    // before CloseList ends it.
    if (!recorded_.empty() && history_->OpenCmd() != nullptr && history_->OpenCmd()->ActionCount() > 0)
        history_->SaveRecordChange(std::make_unique<MarksKeeper>(recorded_));
    history_->CloseList();
    history_ = nullptr;
    recorded_.clear();
    if (g_open == this)
        g_open = nullptr;
}

void FeatureCmdStep::Record(const std::vector<EntData*>& entities) {
    if (history_ == nullptr || history_->OpenCmd() == nullptr)
        return;
    // An entity's first recorded state is the one undo needs, so later requests are dropped: with
    // A already recorded, the input A, B, null, B leaves just B.
    std::vector<EntData*> fresh;
    for (EntData* e : entities)
        if (e != nullptr && std::find(recorded_.begin(), recorded_.end(), e) == recorded_.end() &&
            std::find(fresh.begin(), fresh.end(), e) == fresh.end())
            fresh.push_back(e);
    // The headers first: undo plays them last, after the data snapshots have
    // marked what they restored, so the marks come back as they were.
    for (EntData* e : fresh)
        if (e->Undo(UNDO_FLAGS, 0) == 0)
            undo_RecordEntity(e, UNDO_FLAGS, 0);
    // The body record goes last for each solid, so undo, running backwards, puts the body back
    // before the data snapshots are restored around it.
    for (EntData* e : fresh) {
        e->Undo(UNDO_PTS, 0);
        e->Undo(UNDO_MISC_DATA, 0);
        if (solid_Of(e) != nullptr)
            history_->SaveRecordChange(std::make_unique<BodyKeeper>(e));
    }
    recorded_.insert(recorded_.end(), fresh.begin(), fresh.end());
}

void featcmd_RecordState(EntData* entity) {
    if (g_open != nullptr)
        g_open->Record({entity});
}

void featcmd_RecordStates(kelList* list) {
    if (g_open == nullptr || list == nullptr)
        return;
    std::vector<EntData*> entities;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        entities.push_back(static_cast<EntData*>(list->GetAt(i)));
    g_open->Record(entities);
}

void featcmd_ChainFrom(EntData* entity, kelList* out) {
    if (entity == nullptr || out == nullptr)
        return;
    out->Add(entity);
    feat_CollectChain(entity, out);
}

std::string featcmd_Name(EntData* entity) {
    if (entity == nullptr)
        return std::string();
    char buffer[256] = {0};
    // The name may lie in the local buffer, so it is returned as a string copy; a null name
    // becomes an empty string.
    const char* name = entity->GetName(buffer, static_cast<int>(sizeof buffer));
    return name != nullptr ? name : "";
}

std::string featcmd_Text(uint32_t id) {
    return IString_Text(id);
}

void featcmd_Message(const std::string& text, uint32_t titleId) {
    msgbox_Show(1, text.c_str(), featcmd_Text(titleId).c_str());
}

EntData* featcmd_Holder(EntData* entity) {
    return entity != nullptr ? link_Services().Solid_GetRootSolid(entity, false, nullptr) : nullptr;
}

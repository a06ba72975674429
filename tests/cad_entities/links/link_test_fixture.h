// Test doubles for the link graph: a scripted entity whose update, clone and
// undo operation are observable and can be made to fail, link services that
// record what the link code asks of the program, and a small model (owning
// model list, application state, installed services) to run them in.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/solid_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/undo/hook/undo_types.h"

namespace torvex::test {

// What happened to scripted entities, in order, shared by all of them.
struct ScriptLog {
    std::vector<int32_t> updates;                    // entity ids, in update order
    std::vector<std::pair<int32_t, int>> undoCalls;  // (entity id, action * 100 + value)
    int live = 0;                                    // scripted entities alive
};

// An entity whose Update regenerates its parents first (as the entity classes
// do), logs itself and can be told to fail; its undo operation logs the call
// and applies the flag codes the way the history's recording would.
class ScriptedEntity : public EntData {
  public:
    ScriptedEntity(ScriptLog* log, int32_t type, uint8_t subType) : log_(log) {
        SetType(type);
        SetSubType(subType);
        Flags().shown = 1;
        ++log_->live;
    }
    ~ScriptedEntity() override { --log_->live; }

    // Whether new entities apply undo requests themselves (true) or leave them
    // to the history's usual mapping by recording nothing (false).
    static inline bool applyUndoByDefault = true;

    bool failUpdate = false;
    bool failClone = false;
    bool applyUndo = applyUndoByDefault;

    int Update() override {
        if (!link_RegenerateParents(this))
            return 0;
        log_->updates.push_back(GetId());
        if (failUpdate)
            return 0;
        return EntData::Update();
    }
    EntData* Clone(const Matrix3D&) const override {
        if (failClone)
            return nullptr;
        auto* copy = new ScriptedEntity(log_, Type(), IsSubType());
        FlagData::Duplicate(&copy->Flags(), &Flags());
        return copy;
    }
    int16_t Undo(int action, int32_t value) override {
        log_->undoCalls.emplace_back(GetId(), action * 100 + value);
        if (!applyUndo || action != UNDO_FLAG)
            return 0;
        if (value == UNDO_FLAG_DELETE)
            Flags().SetDeleteState(ENT_DELETED);
        else if (value == UNDO_FLAG_HIDE)
            Flags().hiddenState = 1;
        else if (value == UNDO_FLAG_SHOW)
            Flags().hiddenState = 0;
        return 1;
    }

  private:
    ScriptLog* log_;
};

// Link services that record the program-facing calls and answer from fields.
// The link code's prompts, message boxes, beeps, progress and history holders
// go through the ports, which these services answer too while they live; a
// prompt's text is its id, so the ids shown are recorded.
class RecordingLinkServices : public LinkServices,
                              public StatusPort,
                              public BeepPort,
                              public SolidPort,
                              public MessagePort,
                              public DesignExplorerPort {
  public:
    explicit RecordingLinkServices(ScriptLog* log) : log_(log) {
        status_SetPort(this);
        beep_SetPort(this);
        solid_SetPort(this);
        message_SetPort(this);
        designexplorer_SetPort(this);
    }
    ~RecordingLinkServices() override {
        designexplorer_SetPort(nullptr);
        status_SetPort(nullptr);
        beep_SetPort(nullptr);
        solid_SetPort(nullptr);
        message_SetPort(nullptr);
    }
    RecordingLinkServices(const RecordingLinkServices&) = delete;
    RecordingLinkServices& operator=(const RecordingLinkServices&) = delete;
    std::string GetText(int id) override { return std::to_string(id); }

    std::vector<bool> regenerateItem;  // every EnableRegenerate call
    int editBarLayouts = 0;
    std::vector<int> statusTexts;
    int beeps = 0;
    std::vector<EntData*> savedLinks;
    bool sketch = false;
    bool sketchResult = true;
    int sketchSolves = 0;
    std::set<const EntData*> withBody;
    std::set<const EntData*> chainFails;
    std::vector<EntData*> chainRebuilds;
    bool answerYes = false;
    int asked = 0;
    int undoCleared = 0;
    bool canMakeHolder = true;
    std::set<const EntData*> keepsUnmatched;
    std::vector<std::pair<EntData*, EntData*>> counterparts;  // old -> new for curve_FindCounterpart

    void EnableRegenerate(bool on) override { regenerateItem.push_back(on); }
    void EditBarLayout() override { ++editBarLayouts; }
    void ui_ShowStatus(int16_t, int16_t, const char* text) override {
        statusTexts.push_back(std::atoi(text));
    }
    std::vector<std::pair<int, int>> messages;
    // Kind 1 records the ids of the text and the title; a question (kind 2)
    // is counted and answered from answerYes.
    int MessageBox(int kind, const std::string& text, const std::string& title) override {
        if (kind == 2) {
            ++asked;
            return answerYes ? 1 : 0;
        }
        messages.emplace_back(std::atoi(text.c_str()), std::atoi(title.c_str()));
        return 1;
    }
    void win_Beep() override { ++beeps; }
    void ClearUndo() override { ++undoCleared; }
    void SaveLinks(EntData& e) override {
        savedLinks.push_back(&e);
        LinkServices::SaveLinks(e);  // into the current history, when one is installed
    }
    int sketchQueries = 0;  // one per child that propagation considers
    int progressEnds = 0;
    int explorerRefreshes = 0;
    void ui_EndProgress() override { ++progressEnds; }
    void RefreshTree(int flag) override { explorerRefreshes += flag == 1 ? 1 : 100; }
    bool SketchIsActive() override {
        ++sketchQueries;
        return sketch;
    }
    bool SketchSolveActive() override {
        ++sketchSolves;
        return sketchResult;
    }
    bool HasKernelBody(const EntData& e) override { return withBody.count(&e) != 0; }
    bool feat_RegenerateChain(EntData& solid) override {
        chainRebuilds.push_back(&solid);
        if (chainFails.count(&solid) != 0)
            return false;
        solid.Flags().SetNeedsRegen(0);
        return true;
    }
    EntData* Solid_MakeHistoryHolder() override {
        if (!canMakeHolder)
            return nullptr;
        auto* holder = new ScriptedEntity(log_, ENT_SOLID, SOLID_HISTORY_HOLDER);
        holder->Flags().hiddenState = 1;
        return holder;
    }
    bool AuxViewKeepsUnmatched(const EntData& view) override { return keepsUnmatched.count(&view) != 0; }
    EntData* curve_FindCounterpart(EntData& old, kelList&) override {
        for (auto& [o, n] : counterparts) {
            if (o == &old)
                return n;
        }
        return nullptr;
    }

  private:
    ScriptLog* log_;
};

// A model: the application state, an owning model list made current, and the
// recording services installed, all for one test.
class LinkWorld : public ::testing::Test {
  protected:
    LinkWorld() : services(&log), scope(&services) {
        previousModel_ = ModelList;
        ModelList = &model;
        link_SetRegenPhase(0);
    }
    ~LinkWorld() override {
        model.Clear(1);
        ModelList = previousModel_;
        link_SetRegenPhase(0);
    }

    // A new scripted entity appended to the model list.
    ScriptedEntity* Make(int32_t type = ENT_LINE, uint8_t subType = 0) {
        auto* e = new ScriptedEntity(&log, type, subType);
        model.Append(e);
        return e;
    }
    ScriptedEntity* MakeSolid(uint8_t subType = SOLID_PLAIN) { return Make(ENT_SOLID, subType); }

    static bool Marked(const EntData* e) { return e->Flags().needsRegen != 0; }

    // The (type, role, state, id, other) of every record of a list, in order.
    struct Rec {
        uint8_t type, role, state;
        int16_t id;
        EntData* other;
        bool operator==(const Rec& o) const {
            return type == o.type && role == o.role && state == o.state && id == o.id && other == o.other;
        }
        friend void PrintTo(const Rec& r, std::ostream* os) {
            *os << "{type " << int(r.type) << ", role " << int(r.role) << ", state " << int(r.state)
                << ", id " << r.id << ", other " << (r.other != nullptr ? r.other->GetId() : 0) << "}";
        }
    };
    static std::vector<Rec> Records(const EntData* e) {
        std::vector<Rec> out;
        for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
            out.push_back({r->type, r->role, r->state, r->id, r->other});
        return out;
    }
    // Every pair of the model is whole: each record has exactly one counterpart
    // with the opposite role, the same kind, state and id.
    void ExpectPairsWhole() {
        for (EntListElement* el = model.GetHead(); el != nullptr; el = el->Next()) {
            EntData* e = el->GetEntity();
            for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next) {
                ASSERT_NE(r->other, nullptr);
                int matches = 0;
                for (const LinkRecord* c = r->other->LinkHead(); c != nullptr; c = c->next) {
                    if (c->other == e && c->role == 3 - r->role && c->type == r->type &&
                        c->state == r->state && c->id == r->id)
                        ++matches;
                }
                EXPECT_EQ(matches, 1) << "record of entity " << e->GetId() << " type " << int(r->type);
            }
        }
    }

    ScriptLog log;
    AppSettingsScope app;
    EntListClass model{EntListOwnership::Owning};
    RecordingLinkServices services;
    LinkServicesScope scope;

  private:
    EntListClass* previousModel_ = nullptr;
};

}  // namespace torvex::test

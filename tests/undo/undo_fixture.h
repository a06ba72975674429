// Test doubles and a small model for the undo history: an entity class that
// records through the usual mapping and can copy itself, undo services that
// keep menu texts, view kinds, mesh vertices and surface switches in plain
// fields, and a fixture that installs a model list, a layer table, the
// application state and a current history. Snapshot() describes everything the
// history may change, so a test compares whole models before and after.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undo_services.h"
#include "modeling/undo/undolist.h"

namespace torvex::test {

// An entity whose class records through undo_RecordEntity, copies itself and
// reverses its points; `radius` stands for a class's own data.
class ScriptedEntity : public EntData {
  public:
    // An empty list skips AssignPts altogether, so an entity built without points has no point
    // storage requested here.
    explicit ScriptedEntity(int32_t type = ENT_LINE, std::vector<Pt3D> points = {}) {
        SetType(type);
        if (!points.empty())
            AssignPts(points.data(), static_cast<int32_t>(points.size()));
    }
    int16_t Undo(int action, int32_t value) override { return undo_RecordEntity(this, action, value); }
    // The copy is allocated with new and returned as a plain pointer, so whoever receives it must
    // take ownership. Header flags, points and radius are carried over here. The matrix acts on
    // the copy's points after they are assigned, which leaves the source as it was, and it does
    // not scale radius.
    EntData* Clone(const Matrix3D& matrix) const override {
        auto* copy = new ScriptedEntity(Type());
        FlagData::Duplicate(&copy->Flags(), &Flags());
        copy->AssignPts(AccessPts(0), AllocatedPts());
        Pt3D_TransformArray(copy->AllocatedPts(), copy->AccessPts(0), matrix);
        copy->radius = radius;
        return copy;
    }
    // The cast is unchecked, so `from` must really be a ScriptedEntity. Points and radius are
    // taken over; this method does not touch the header flags or the links.
    int Assign(const EntData* from) override {
        AssignPts(from->AccessPts(0), from->AllocatedPts());
        radius = static_cast<const ScriptedEntity*>(from)->radius;
        return 1;
    }
    // The points are reversed in a local vector first, so AssignPts does not read from the storage
    // it is replacing. The default points (0,0,0), (1,0,0) become (1,0,0), (0,0,0).
    void Reverse() override {
        std::vector<Pt3D> p(AccessPts(0), AccessPts(0) + AllocatedPts());
        std::reverse(p.begin(), p.end());
        AssignPts(p.data(), static_cast<int32_t>(p.size()));
    }
    double radius = 1.0;
};

// Services that answer from plain fields and keep what the history set.
class FakeUndoServices : public UndoServices, public RefreshPort {
  public:
    // GetString looks ids up here and answers an empty string for an id without an entry.
    std::map<uint32_t, std::string> strings{
        {UNDO_STR_CANT_UNDO, "Can't Undo"},
        {UNDO_STR_UNDO_WORD, "Undo"},
        {UNDO_STR_CANT_REDO, "Can't Redo"},
        {UNDO_STR_REDO_WORD, "Redo"},
    };
    std::string undoText, redoText;
    // The three counters are only ever incremented in this class. googletest builds a new fixture
    // for each test, so they start at zero there.
    int documentChanged = 0;
    int sketchSolves = 0;
    int redraws = 0;
    // While this is null, CurrentView reports that there is no view and leaves its output
    // arguments unwritten.
    EntData* view = nullptr;
    int32_t viewKind = 1;
    // The key is the entity's address. A test must put an entry in before the history can read or
    // write vertices of that mesh, because GetMeshVertices and SetMeshVertices both return false
    // without one.
    std::map<const EntData*, std::vector<DPt3D>> meshVertices;
    std::map<const EntData*, int32_t> surfaceSwitch;

    std::string GetString(uint32_t id) const override {
        auto it = strings.find(id);
        return it == strings.end() ? std::string() : it->second;
    }
    // Texts for menus other than the edit menu are dropped. Within it, an item that is not
    // UNDO_MENU_ITEM_UNDO counts as the redo row. The conditional yields a reference to one of the
    // two strings, so the assignment changes the field itself.
    void SetMenuItemText(int16_t menu, int16_t item, const std::string& text) override {
        if (menu != UNDO_EDIT_MENU)
            return;
        (item == UNDO_MENU_ITEM_UNDO ? undoText : redoText) = text;
    }
    void MarkDocumentChanged() override { ++documentChanged; }
    void SolveSketch() override { ++sketchSolves; }
    void RedrawCurrentView() override { ++redraws; }
    bool CurrentView(EntData** v, int32_t* kind) const override {
        if (view == nullptr)
            return false;
        *v = view;
        *kind = viewKind;
        return true;
    }
    // The kind is stored even when no view is set, and Snapshot prints it in both cases.
    void ApplyViewKind(int32_t kind) override { viewKind = kind; }
    bool GetMeshVertices(const EntData& mesh, std::vector<DPt3D>* out) const override {
        auto it = meshVertices.find(&mesh);
        if (it == meshVertices.end())
            return false;
        *out = it->second;
        return true;
    }
    bool SetMeshVertices(EntData& mesh, const std::vector<DPt3D>& vertices) override {
        auto it = meshVertices.find(&mesh);
        if (it == meshVertices.end())
            return false;
        it->second = vertices;
        return true;
    }
    bool GetSurfaceBoolean(const EntData& surface, int32_t* value) const override {
        auto it = surfaceSwitch.find(&surface);
        if (it == surfaceSwitch.end())
            return false;
        *value = it->second;
        return true;
    }
    // Unlike SetMeshVertices, this creates the entry if the surface had none, which adds a switch
    // line to the snapshot of a live entity.
    void SetSurfaceBoolean(EntData& surface, int32_t value) override { surfaceSwitch[&surface] = value; }
};

class UndoFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Ok());
        // The globals are saved before they are replaced, so TearDown can put back what was
        // installed earlier.
        savedModel_ = ModelList;
        savedTable_ = CurrentLayerTable;
        ModelList = &model_;
        table_ = std::make_unique<LayerClass>(1, 0);
        CurrentLayerTable = table_.get();
        // One object is both the undo services and the refresh port, so calls through either end
        // up in the same fields.
        undo_SetServices(&services_);
        refresh_SetPort(&services_);
        undo_SetCurrent(&history_);
    }
    void TearDown() override {
        undo_SetCurrent(nullptr);
        undo_SetServices(nullptr);
        refresh_SetPort(nullptr);
        // The history is emptied while the model's entities still exist, and the model is cleared
        // afterwards. The other order would leave records that refer to entities already removed.
        history_.Clear();
        CurrentLayerTable = savedTable_;
        model_.Clear(1);
        ModelList = savedModel_;
    }

    // The list is created as owning, so the returned pointer is borrowed and must not be deleted
    // by the test.
    ScriptedEntity* Add(int32_t type = ENT_LINE, std::vector<Pt3D> points = {{0, 0, 0}, {1, 0, 0}}) {
        auto* e = new ScriptedEntity(type, std::move(points));
        e->Flags().shown = 1;
        model_.Append(e);
        return e;
    }

    // Everything the history may change, as text: each live entity's points, header
    // states, group-draw byte, class data, links and mesh vertices; the layer
    // table; the view kind and the surface switches.
    std::string Snapshot() const {
        std::string s;
        char buf[256];
        for (EntListElement* el = model_.GetHead(); el != nullptr; el = el->Next()) {
            // The cast is unchecked: a test that uses Snapshot may put nothing but ScriptedEntity
            // objects into the model.
            auto* e = static_cast<ScriptedEntity*>(el->GetEntity());
            const FlagData& f = e->Flags();
            // As a result, a model whose newly added entity is marked deleted by undo reads like
            // the model before it was added, although its element is still in the list.
            if (f.deleteState != ENT_LIVE)
                continue;  // kept only so that undo can bring it back
            const Color8& c = f.pen.GetColor();
            // With %.9g the text holds nine significant digits, so 1.0000000001 prints as 1 and a
            // drift that small does not fail a comparison.
            std::snprintf(buf, sizeof buf,
                          "#%d t%d st%d del%d hid%d shown%d sel%d opt%d lay%d own%d mode%d rgb%d,%d,%d gd%d "
                          "tr%d r%.9g\n",
                          f.entityId, f.typeCode, f.subType, f.deleteState, f.hiddenState, f.shown,
                          f.selected, f.displayOptions, f.layer, f.ownerSubType, f.displayMode, c.red,
                          c.green, c.blue, e->GroupDraw(), e->Transparent(), e->radius);
            s += buf;
            for (int32_t i = 0; i < e->AllocatedPts(); ++i) {
                const Pt3D& p = e->AccessPts(0)[i];
                std::snprintf(buf, sizeof buf, "  p %.9g %.9g %.9g\n", p.x, p.y, p.z);
                s += buf;
            }
            // Links are written in list order, so a changed order counts as a difference. A link
            // without a partner shows -1.
            for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next) {
                std::snprintf(buf, sizeof buf, "  link t%d r%d s%d id%d other%d\n", r->type, r->role,
                              r->state, r->id, r->other != nullptr ? r->other->GetId() : -1);
                s += buf;
            }
            auto mesh = services_.meshVertices.find(e);
            if (mesh != services_.meshVertices.end()) {
                for (const DPt3D& v : mesh->second) {
                    // Seven digits make mesh vertices coarser than points: 0.12345678 prints as
                    // 0.1234568.
                    std::snprintf(buf, sizeof buf, "  v %.7g %.7g %.7g\n", v.x, v.y, v.z);
                    s += buf;
                }
            }
            // No entry and an entry of 0 give different texts: nothing in the first case, "switch
            // 0" in the second.
            auto sw = services_.surfaceSwitch.find(e);
            if (sw != services_.surfaceSwitch.end())
                s += "  switch " + std::to_string(sw->second) + "\n";
        }
        // Empty slots are skipped, but the id is printed, so a layer that turns up in another slot
        // still changes the text.
        for (int16_t id = 0; id < table_->SlotCount(); ++id) {
            const LayerItem* item = table_->GetItem(id);
            if (item == nullptr)
                continue;
            std::snprintf(buf, sizeof buf, "layer %d parent %d flags %08x name %s\n", id,
                          table_->GetParent(id), item->flags, item->HasName() ? item->Name() : "-");
            s += buf;
        }
        s += "current " + std::to_string(table_->GetCurrentIndex()) + " view " +
             std::to_string(services_.viewKind) + "\n";
        return s;
    }

    // Members are destroyed in reverse order: the history goes before the services, the layer
    // table and the model, and the application state goes last.
    AppSettingsScope app_;
    EntListClass model_{EntListOwnership::Owning};
    std::unique_ptr<LayerClass> table_;
    FakeUndoServices services_;
    UndoList history_;
    EntListClass* savedModel_ = nullptr;
    LayerClass* savedTable_ = nullptr;
};

}  // namespace torvex::test

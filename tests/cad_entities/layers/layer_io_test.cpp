// The layer table in documents: nested trees written and read back in both
// encodings and for the record versions of older generations, entities
// following their layers, merges under the base-name group, the fixed table of
// generations 5 and older (prepared without touching any entity), lost layers,
// and damaged tables that fail with a message.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/layers/layer_io.h"
#include "tests/cad_entities/entity/entity_fakes.h"
#include "tests/support/temp_dir.h"

using torvex::test::ReadFileBytes;
using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

namespace {

using Plain = torvex::test::ShownEntity;

class LayerIoTest : public ::testing::Test {
  protected:
    LayerIoTest() {
        saved_ = ModelList;
        savedTable_ = CurrentLayerTable;
        ModelList = &model;
    }
    ~LayerIoTest() override {
        model.Clear(1);
        ModelList = saved_;
        CurrentLayerTable = savedTable_;
    }

    Plain* Add(int16_t layer, int32_t type = ENT_LINE) {
        auto* e = new Plain(type);
        e->Flags().layer = layer;
        model.Append(e);
        return e;
    }

    std::string WriteTable(const LayerClass& table, signed char mode, int generation) {
        const std::string path = dir.file("layers.dat");
        FILE* s = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        EXPECT_TRUE(layer_WriteTable(table, s, mode, generation));
        EXPECT_TRUE(FIO_Close(s, mode));
        return path;
    }

    int16_t ReadTable(LayerClass& table, const std::string& path, signed char mode, LayerReadOptions options,
                      LayerReadReport* report) {
        FILE* s = FIO_Open(mode, FIO_OP_READ, path.c_str());
        EXPECT_NE(s, nullptr);
        const int16_t ok = layer_ReadTable(table, s, mode, options, report);
        FIO_Close(s, mode);
        return ok;
    }

    // The source tree: the default layers, Parts > Bolts > M6 and Parts > Nuts,
    // and a system layer; Bolts hidden, Nuts locked, Parts coloured, M6 with
    // its own pen and current.
    struct Ids {
        int16_t parts, bolts, m6, nuts, sys;
    };
    static Ids BuildSource(LayerClass& t) {
        Ids ids{};
        ids.parts = t.AddLayer("Parts", 0, 0);
        ids.bolts = t.AddLayer("Bolts", ids.parts, 0);
        LineFont pen;
        pen.SetWeight(3.5f);
        pen.SetColor(Color8(10, 20, 30));
        ids.m6 = t.AddItem(LAYER_KIND_LAYER, "M6", ids.bolts, 0, 1, &pen, 2);
        ids.nuts = t.AddLayer("Nuts", ids.parts, 0);
        ids.sys = t.AddSystemLayer("Sys", 0, 0);
        t.SetFlags(ids.bolts, 0, LAYER_VISIBLE);
        t.SetFlags(ids.nuts, 1, LAYER_LOCKED);
        t.SetColor(ids.parts, Color8(200, 100, 50));
        t.SetCurrent(ids.m6);
        return ids;
    }

    AppSettingsScope app;
    EntListClass model{EntListOwnership::Owning};
    TempDir dir;

  private:
    EntListClass* saved_;
    LayerClass* savedTable_;
};

constexpr uint32_t kSwitches =
    LAYER_VISIBLE | LAYER_LOCKED | LAYER_SELECTABLE | LAYER_USE_COLOR | LAYER_KIND_MASK;

// Every item comes back under the same path with the same switches, colour
// and (from generation 9) pen; entities follow their layers; the current and
// dimension layers are restored; saving the read table gives the same bytes.
TEST_F(LayerIoTest, NestedTreeRoundTrip) {
    for (signed char mode : {FIO_MODE_BINARY, FIO_MODE_TEXT}) {
        for (int generation : {10, 8}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " generation " << generation);
            model.Clear(1);
            LayerClass source(1, 0);
            const Ids ids = BuildSource(source);
            const std::vector<int16_t> onLayers{1, 3, ids.bolts, ids.m6, ids.nuts, ids.sys};
            for (int16_t l : onLayers)
                Add(l);
            const std::string path = WriteTable(source, mode, generation);
            const std::string firstBytes = ReadFileBytes(path);

            LayerClass read(1, 0);
            LayerReadReport report;
            ASSERT_EQ(ReadTable(read, path, mode, {}, &report), 1) << report.error;
            EXPECT_EQ(read.Count(LAYER_ALL_KINDS, 1, -1), source.Count(LAYER_ALL_KINDS, 1, -1))
                << "the default layers are reused, not duplicated";
            for (int16_t id : source.CollectIds(LAYER_ALL_KINDS, 1, -1)) {
                const std::string layerPath = source.GetPath(id);
                const int16_t other = read.FindItem(source.GetName(id).c_str(), LAYER_ALL_KINDS, 1, -1);
                ASSERT_NE(other, -1) << layerPath;
                EXPECT_EQ(read.GetPath(other), layerPath);
                const LayerItem* a = source.GetItem(id);
                const LayerItem* b = read.GetItem(other);
                EXPECT_EQ(a->flags & kSwitches, b->flags & kSwitches) << layerPath;
                EXPECT_EQ(a->color, b->color) << layerPath;
                if (generation >= 9) {
                    EXPECT_TRUE(a->pen == b->pen) << layerPath;
                    EXPECT_EQ(a->penFlag, b->penFlag) << layerPath;
                    EXPECT_EQ(a->inherited, b->inherited) << layerPath;
                } else {
                    EXPECT_TRUE(b->pen == LineFont()) << layerPath;
                }
            }
            std::size_t i = 0;
            for (EntListElement* e = model.GetHead(); e != nullptr; e = e->Next(), ++i)
                EXPECT_EQ(read.GetPath(e->GetEntity()->GetLayer()), source.GetPath(onLayers[i]));
            EXPECT_EQ(read.GetPath(read.GetCurrentIndex()), "Parts\\Bolts\\M6");
            if (generation >= 9) {
                EXPECT_EQ(read.GetName(read.GetDimensionLayer()), "Dimension");
                EXPECT_EQ(ReadFileBytes(WriteTable(read, mode, generation)), firstBytes);
            }
        }
    }
}

// A merge puts the file's layers under a new layer named after the base name
// (followed by 0 when that name is taken); entities on the file's root go there.
TEST_F(LayerIoTest, MergeLandsUnderTheBaseNameGroup) {
    LayerClass source(1, 0);
    const Ids ids = BuildSource(source);
    Add(ids.m6);
    Add(0);
    const std::string path = WriteTable(source, FIO_MODE_BINARY, 10);

    LayerClass open(1, 0);
    open.AddLayer("part", 0, 0);
    const int16_t before = open.GetCurrentIndex();
    LayerReadOptions options;
    options.merge = true;
    options.mergeBaseName = "part";
    LayerReadReport report;
    ASSERT_EQ(ReadTable(open, path, FIO_MODE_BINARY, options, &report), 1) << report.error;
    EXPECT_EQ(open.GetName(report.targetParent), "part0");
    EXPECT_EQ(open.GetParent(report.targetParent), 0);
    EXPECT_EQ(open.GetPath(model.HeadEntity()->GetLayer()), "part0\\Parts\\Bolts\\M6");
    EXPECT_EQ(model.TailEntity()->GetLayer(), report.targetParent);
    EXPECT_EQ(open.GetCurrentIndex(), before) << "a merge keeps the open document's current layer";
    EXPECT_NE(open.FindItem("Construction", LAYER_ALL_KINDS, 0, report.targetParent), -1);
}

// The template merge (layers not kept): every entity goes to the current
// layer and the merged layers go again.
TEST_F(LayerIoTest, MergeWithoutKeepingLayers) {
    LayerClass source(1, 0);
    const Ids ids = BuildSource(source);
    Add(ids.m6);
    Add(ids.nuts);
    const std::string path = WriteTable(source, FIO_MODE_TEXT, 10);
    LayerClass open(1, 0);
    const int16_t items = static_cast<int16_t>(open.Count(LAYER_ALL_KINDS, 1, -1));
    LayerReadOptions options;
    options.merge = true;
    options.mergeBaseName = "title";
    options.keepLayers = false;
    LayerReadReport report;
    ASSERT_EQ(ReadTable(open, path, FIO_MODE_TEXT, options, &report), 1) << report.error;
    for (EntListElement* e = model.GetHead(); e != nullptr; e = e->Next())
        EXPECT_EQ(e->GetEntity()->GetLayer(), open.GetCurrentIndex());
    EXPECT_EQ(open.Count(LAYER_ALL_KINDS, 1, -1), items);
    EXPECT_EQ(open.FindByName("title", 1, -1), -1);
}

// Generation 5: the first 253 layers get slots 0..252, later ones share slot
// 253; preparing and writing changes no entity; reading maps the slots back
// by name and sends the shared slot's entities to a lost layer.
TEST_F(LayerIoTest, OldTableOfGenerationFive) {
    LayerClass source(0, 0);
    std::vector<int16_t> layers;
    for (int i = 0; i < 300; ++i)
        layers.push_back(source.AddLayer(("L" + std::to_string(i)).c_str(), 0, 0));
    const int16_t sub = source.AddLayer("Sub", layers[10], 0);  // the 12th layer of the walk
    source.SetCurrent(layers[20]);
    source.SetFlags(layers[5], 1, LAYER_LOCKED);
    Plain* onTen = Add(layers[10]);
    Plain* onSub = Add(sub);
    Plain* late = Add(layers[280]);

    const LayerOldTable old = layer_PrepareOldTable(source);
    EXPECT_EQ(old.FileLayerOf(layers[0]), 0);
    EXPECT_EQ(old.FileLayerOf(sub), 11);
    EXPECT_EQ(old.FileLayerOf(layers[10]), 10);
    EXPECT_EQ(old.FileLayerOf(layers[251]), 252);
    EXPECT_EQ(old.FileLayerOf(layers[252]), LAYER_OLD_USABLE_SLOTS);
    EXPECT_EQ(old.FileLayerOf(layers[280]), LAYER_OLD_USABLE_SLOTS);
    EXPECT_EQ(old.currentSlot, 21);
    EXPECT_EQ(old.names[11], "L10\\Sub");
    EXPECT_EQ(onTen->GetLayer(), layers[10]) << "preparing must not move entities";
    EXPECT_EQ(late->GetLayer(), layers[280]);

    for (signed char mode : {FIO_MODE_BINARY, FIO_MODE_TEXT}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(mode));
        const std::string path = dir.file("old.dat");
        FILE* s = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        ASSERT_TRUE(layer_WriteOldTable(old, s, mode));
        ASSERT_TRUE(FIO_Close(s, mode));
        // The entities as the document carries them: slot numbers.
        onTen->Flags().layer = old.FileLayerOf(layers[10]);
        onSub->Flags().layer = old.FileLayerOf(sub);
        late->Flags().layer = old.FileLayerOf(layers[280]);

        LayerClass read(1, 0);
        LayerReadOptions options;
        options.masterVersion = 1;
        LayerReadReport report;
        ASSERT_EQ(ReadTable(read, path, mode, options, &report), 1) << report.error;
        EXPECT_EQ(report.itemsRead, LAYER_OLD_USABLE_SLOTS);
        EXPECT_EQ(read.GetName(onTen->GetLayer()), "L10");
        EXPECT_EQ(read.GetName(onSub->GetLayer()), "L10\\Sub");
        EXPECT_EQ(read.GetName(read.GetCurrentIndex()), "L20");
        EXPECT_EQ(read.IsLocked(read.FindByName("L5", 1, -1)), 1);
        EXPECT_EQ(read.GetPath(late->GetLayer()), "Lost\\Lost_Layer_253");
        EXPECT_EQ(report.lostEntities, 1);
    }
}

// Two layers of one name and kind, and a layer without a name: each read
// layer keeps an item of its own with its own switches, the entities stay on
// the layer they were on, the current layer is the one saved, and the layer
// without a name still has none (the fixed table of old generations names
// each slot by its path). The default layers of the new table stand for the
// file's layers of their names, once each.
TEST_F(LayerIoTest, LayersOfOneNameAndLayersWithoutANameKeepTheirOwnItems) {
    const struct {
        const char* name;
        signed char mode;
        int generation;
    } cases[] = {
        {"binary table", FIO_MODE_BINARY, 10},
        {"text table", FIO_MODE_TEXT, 10},
        {"old fixed table", FIO_MODE_BINARY, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.Clear(1);
        LayerClass source(1, 0);
        const int16_t hidden = source.AddLayer("Twin", 0, 0);
        // A rename may give a layer the name of another; a name may be removed.
        const int16_t locked = source.AddLayer("Second", 0, 0);
        source.Rename(locked, "Twin");
        const int16_t dimension = source.FindByName("Dimension", 0, 0);
        ASSERT_GT(dimension, 0);
        const int16_t unnamed = source.AddLayer("Unnamed", dimension, 0);
        source.Rename(unnamed, nullptr);
        ASSERT_GT(locked, hidden);
        ASSERT_GT(unnamed, locked);
        source.SetFlags(hidden, 0, LAYER_VISIBLE);
        source.SetFlags(locked, 1, LAYER_LOCKED);
        source.SetCurrent(locked);
        std::string path;
        if (c.generation > 5) {
            Add(hidden);
            Add(locked);
            Add(unnamed);
            path = WriteTable(source, c.mode, c.generation);
        } else {
            const LayerOldTable old = layer_PrepareOldTable(source);
            Add(old.FileLayerOf(hidden));
            Add(old.FileLayerOf(locked));
            Add(old.FileLayerOf(unnamed));
            path = dir.file("old.dat");
            FILE* s = FIO_Open(c.mode, FIO_OP_WRITE, path.c_str());
            ASSERT_TRUE(layer_WriteOldTable(old, s, c.mode));
            ASSERT_TRUE(FIO_Close(s, c.mode));
        }

        LayerClass read(1, 0);
        LayerReadOptions options;
        options.masterVersion = c.generation > 5 ? 5 : 1;
        LayerReadReport report;
        ASSERT_EQ(ReadTable(read, path, c.mode, options, &report), 1) << report.error;
        std::vector<int16_t> on;
        for (EntListElement* e = model.GetHead(); e != nullptr; e = e->Next())
            on.push_back(e->GetEntity()->GetLayer());
        ASSERT_EQ(on.size(), 3u);
        EXPECT_NE(on[0], on[1]) << "each layer of the name is a layer of its own";
        EXPECT_EQ(read.GetName(on[0]), "Twin");
        EXPECT_EQ(read.GetName(on[1]), "Twin");
        EXPECT_EQ(read.IsVisible(on[0]), 0);
        EXPECT_EQ(read.IsLocked(on[0]), 0);
        EXPECT_EQ(read.IsLocked(on[1]), 1);
        EXPECT_EQ(read.GetCurrentIndex(), on[1]);
        ASSERT_NE(read.GetItem(on[2]), nullptr);
        if (c.generation > 5) {
            EXPECT_FALSE(read.GetItem(on[2])->HasName());
            EXPECT_EQ(read.GetParent(on[2]), read.FindByName("Dimension", 0, 0));
        } else {
            // The fixed table names every slot by its layer's path.
            EXPECT_EQ(read.GetName(on[2]), source.GetPath(unnamed));
        }
        EXPECT_EQ(read.Count(LAYER_ALL_KINDS, 1, -1), source.Count(LAYER_ALL_KINDS, 1, -1))
            << "the default layers are reused, not duplicated";
    }
}

// Entities on a layer the file's table does not hold: live ones go to the
// lost-layer group, hidden ones to the current layer.
TEST_F(LayerIoTest, UnknownLayerIdsGoToTheLostLayer) {
    LayerClass source(1, 0);
    const std::string path = WriteTable(source, FIO_MODE_TEXT, 10);
    Plain* live = Add(99);
    Plain* hidden = Add(98);
    hidden->Flags().hiddenState = 1;
    LayerClass read(1, 0);
    LayerReadReport report;
    ASSERT_EQ(ReadTable(read, path, FIO_MODE_TEXT, {}, &report), 1) << report.error;
    EXPECT_EQ(read.GetPath(live->GetLayer()), "Lost\\Lost_Layer_99");
    EXPECT_EQ(hidden->GetLayer(), read.GetCurrentIndex());
}

// Hidden entities on the symbol members' layer (a definition and its members
// outside editing) stay on it whether the read keeps layers or not; a shown
// entity on that id goes to the lost-layer group like any unknown layer.
TEST_F(LayerIoTest, SymbolMembersStayOnTheirLayer) {
    LayerClass source(1, 0);
    const std::string path = WriteTable(source, FIO_MODE_TEXT, 10);
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "layers kept" : "layers not kept");
        model.Clear(1);
        Plain* member = Add(LAYER_SYMBOL_MEMBERS);
        member->Flags().hiddenState = 1;
        Plain* shown = Add(LAYER_SYMBOL_MEMBERS);
        LayerClass read(1, 0);
        LayerReadOptions options;
        options.keepLayers = keep;
        LayerReadReport report;
        ASSERT_EQ(ReadTable(read, path, FIO_MODE_TEXT, options, &report), 1) << report.error;
        EXPECT_EQ(member->GetLayer(), LAYER_SYMBOL_MEMBERS);
        if (keep)
            EXPECT_EQ(read.GetPath(shown->GetLayer()), "Lost\\Lost_Layer_30000");
        else
            EXPECT_EQ(shown->GetLayer(), read.GetCurrentIndex());
    }
}

// A tree nested thousands of levels deep reads without exhausting the stack.
TEST_F(LayerIoTest, DeepNestingReads) {
    LayerClass source(1, 0);
    int16_t parent = 0;
    for (int i = 0; i < 3000; ++i)
        parent = source.AddLayer(("N" + std::to_string(i)).c_str(), parent, 0);
    source.AddLayer("After", 0, 0);
    Add(parent);
    const std::string path = WriteTable(source, FIO_MODE_BINARY, 10);
    LayerClass read(1, 0);
    LayerReadReport report;
    ASSERT_EQ(ReadTable(read, path, FIO_MODE_BINARY, {}, &report), 1) << report.error;
    EXPECT_EQ(report.itemsRead, source.Count(LAYER_ALL_KINDS, 1, -1));
    EXPECT_EQ(read.GetName(model.HeadEntity()->GetLayer()), "N2999");
    EXPECT_EQ(read.GetParent(read.FindByName("After", 0, 0)), 0);
}

// Item records of versions 2 and 3, which no save writes any more: the pen
// from version 2, the pen flag from version 3; kelBitField of another version
// gives a plain visible layer.
TEST_F(LayerIoTest, HandWrittenItemVersionsTwoAndThree) {
    LineFont pen;
    pen.SetWeight(2.0f);
    for (int16_t version : {int16_t(2), int16_t(3)}) {
        SCOPED_TRACE(version);
        const std::string path = dir.file("v.dat");
        FILE* s = FIO_Open(FIO_MODE_TEXT, FIO_OP_WRITE, path.c_str());
        FIO_WriteChar(s, FIO_MODE_TEXT, 255);
        FIO_WriteRecordStart(s, FIO_MODE_TEXT, "LayerClass");
        FIO_WriteShort(s, FIO_MODE_TEXT, 1);
        FIO_WriteLong(s, FIO_MODE_TEXT, 7);  // current
        auto item = [&](const char* name, int32_t id, bool next, int16_t bitsVersion) {
            FIO_WriteRecordStart(s, FIO_MODE_TEXT, "LayerItem");
            FIO_WriteShort(s, FIO_MODE_TEXT, version);
            FIO_WriteString(s, FIO_MODE_TEXT, name);
            FIO_WriteLong(s, FIO_MODE_TEXT, id);
            for (uint32_t word : {1u, 0u, next ? 1u : 0u, 0u})
                FIO_WriteHex(s, FIO_MODE_TEXT, word);
            Color8(1, 2, 3).Write(s, FIO_MODE_TEXT);
            FIO_WriteRecordStart(s, FIO_MODE_TEXT, "kelBitField");
            FIO_WriteShort(s, FIO_MODE_TEXT, bitsVersion);
            if (bitsVersion == 1)
                FIO_WriteLong(s, FIO_MODE_TEXT, static_cast<int32_t>(LAYER_KIND_LAYER | LAYER_LOCKED));
            FIO_WriteRecordEnd(s, FIO_MODE_TEXT);
            FIO_WriteString(s, FIO_MODE_TEXT, "");
            pen.Write(s, FIO_MODE_TEXT, 8);
            if (version >= 3)
                FIO_WriteBool(s, FIO_MODE_TEXT, true);
            FIO_WriteRecordEnd(s, FIO_MODE_TEXT);
        };
        item("Old", 7, true, 1);
        item("Odd", 8, false, 3);
        FIO_WriteRecordEnd(s, FIO_MODE_TEXT);
        ASSERT_TRUE(FIO_Close(s, FIO_MODE_TEXT));
        Plain* e = Add(7);

        LayerClass read(1, 0);
        LayerReadReport report;
        ASSERT_EQ(ReadTable(read, path, FIO_MODE_TEXT, {}, &report), 1) << report.error;
        const int16_t old = read.FindByName("Old", 0, 0);
        ASSERT_NE(old, -1);
        EXPECT_EQ(e->GetLayer(), old);
        EXPECT_EQ(read.GetCurrentIndex(), old);
        EXPECT_EQ(read.IsLocked(old), 1);
        EXPECT_TRUE(read.GetItem(old)->pen == pen);
        EXPECT_EQ(read.GetItem(old)->penFlag, version >= 3 ? 1 : 0);
        EXPECT_EQ(read.GetItem(old)->color, Color8(1, 2, 3));
        const int16_t odd = read.FindByName("Odd", 0, 0);
        ASSERT_NE(odd, -1);
        EXPECT_EQ(read.IsLocked(odd), 0);
        EXPECT_EQ(read.IsVisible(odd), 1);
        model.Clear(1);
    }
}

// The four tree words of an item record are 0 or 1, never addresses.
TEST_F(LayerIoTest, TreeWordsAreSentinels) {
    LayerClass source(1, 0);
    BuildSource(source);
    const std::string bytes = ReadFileBytes(WriteTable(source, FIO_MODE_BINARY, 10));
    std::size_t at = 0;
    int items = 0;
    for (const char* name : {"Construction", "Parts", "Bolts", "M6"}) {
        at = bytes.find(std::string(name) + '\0', at);
        ASSERT_NE(at, std::string::npos) << name;
        const std::size_t words = at + std::strlen(name) + 1 + 4;  // the zero byte, the Long id
        for (int w = 0; w < 4; ++w) {
            const std::string word = bytes.substr(words + 4 * w, 4);
            EXPECT_TRUE(word == std::string("\0\0\0\0", 4) || word == std::string("\0\0\0\1", 4)) << name;
        }
        ++items;
    }
    EXPECT_EQ(items, 4);
}

// A table without items is stored so that a reader finds none.
TEST_F(LayerIoTest, EmptyTreeRoundTrip) {
    LayerClass empty(0, 0);
    Add(0);
    const std::string path = WriteTable(empty, FIO_MODE_BINARY, 10);
    LayerClass read(1, 0);
    LayerReadReport report;
    ASSERT_EQ(ReadTable(read, path, FIO_MODE_BINARY, {}, &report), 1) << report.error;
    EXPECT_EQ(report.itemsRead, 0);
    EXPECT_EQ(model.HeadEntity()->GetLayer(), 0);
}

// Damaged tables fail with a message and no crash.
TEST_F(LayerIoTest, DamagedTablesFail) {
    LayerClass source(1, 0);
    BuildSource(source);
    const std::string good = ReadFileBytes(WriteTable(source, FIO_MODE_BINARY, 10));
    std::string version0 = good;
    version0[11] = 0;
    version0[12] = 0;  // the first item's record version
    const std::string oldGood = [&] {
        const std::string p = dir.file("old.dat");
        FILE* s = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, p.c_str());
        layer_WriteOldTable(layer_PrepareOldTable(source), s, FIO_MODE_BINARY);
        FIO_Close(s, FIO_MODE_BINARY);
        return ReadFileBytes(p);
    }();
    // The name length of slot 0 sits after 8 + 256 * 8 bytes of header and arrays.
    const std::size_t name0 = 8 + 256 * 8;
    std::string hugeName = oldGood;
    hugeName[name0] = 0x7F;
    std::string negativeName = oldGood;
    negativeName[name0] = char(0xFF);
    struct Case {
        const char* what;
        std::string bytes;
        int masterVersion;
    };
    const std::vector<Case> cases{
        {"truncated", good.substr(0, good.size() - 20), 5},
        {"item version 0", version0, 5},
        {"empty", std::string(), 5},
        {"old table truncated", oldGood.substr(0, 900), 1},
        {"old name longer than the file", hugeName, 1},
        {"negative old name length", negativeName, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("bad.dat");
        WriteFileBytes(path, c.bytes);
        LayerClass read(1, 0);
        LayerReadOptions options;
        options.masterVersion = c.masterVersion;
        LayerReadReport report;
        EXPECT_EQ(ReadTable(read, path, FIO_MODE_BINARY, options, &report), 0);
        EXPECT_FALSE(report.error.empty());
    }
}

}  // namespace

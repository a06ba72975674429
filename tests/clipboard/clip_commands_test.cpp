// Delete, Cut, Copy and Paste and the Edit menu's states on a model of real
// lines and small fakes, with a real undo history and the system clipboard
// of Qt's offscreen platform:
//   - Delete and Undo and Redo; a declined question records nothing; a failed
//     regeneration takes back the delete alone, never the user's previous
//     command; protected features are hidden; decals, attached dimensions and
//     constraints go along and come back with one Undo; thousands of
//     entities are deleted as one command with one redraw.
//   - The clean-up of reading and writing keeps what the history still names
//     and purges it once the history is cleared (AddressSanitizer sees any
//     entity used after it was freed).
//   - Cut and Paste in place on the current layer, Paste centred on the last
//     click or on a picked point, a cancelled pick records nothing; an empty
//     selection's Copy and Cut.
//   - The payload on the system clipboard holds the binary document of the
//     copies; another process's copy is pasted;
//     a damaged one shows the reader's message and changes nothing; an entity
//     of a payload that is not pasted leaves no link record behind.
//   - The menu states from the selection, Paste after a copy, Regenerate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/curve_doc.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/clipboard/clip_copy.h"
#include "modeling/clipboard/clip_payload.h"
#include "modeling/clipboard/clip_services.h"
#include "modeling/clipboard/del_delete.h"
#include "modeling/clipboard/edit_menu.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_model.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_clipdata.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// An entity of any type and subtype whose changes go to the history.
class FakeEntity : public EntData {
  public:
    FakeEntity(int32_t type, uint8_t subType) {
        SetType(type);
        SetSubType(subType);
        Flags().shown = 1;
    }
    int16_t Undo(int action, int32_t value) override { return undo_RecordEntity(this, action, value); }
};

// The selection as the entities' selected bytes (what the drawing and the
// commands test), with Select setting them.
class BytePort : public SelectionPort {
  public:
    void Select(EntData* entity, bool deselectFirst, int value, bool bracket) override {
        if (deselectFirst)
            DeselectAll(bracket);
        if (entity != nullptr)
            entity->Flags().selected = static_cast<uint8_t>(value);
    }
};

class FakeServices : public ClipServices {
  public:
    bool RegenerateDirty(int) override {
        ++regenerations;
        return regenerates;
    }
    bool MessageBox(int16_t kind, const std::string& text, const std::string& caption) override {
        asked.push_back({kind, text + "|" + caption});
        return answer;
    }
    std::string Text(uint32_t id) override { return "T" + std::to_string(id); }
    bool AutoRegen() override { return autoRegen; }
    void DeleteAttached(EntData& entity, uint8_t state, bool recordUndo) override {
        for (auto& [carrier, attached] : attachments)
            if (carrier == &entity) {
                if (!recordUndo || attached->Undo(UNDO_FLAG, UNDO_FLAG_DELETE) == 0)
                    attached->Flags().SetDeleteState(state);
                unrecorded += recordUndo ? 0 : 1;
            }
    }
    bool PickPoint(Pt3D* point) override {
        if (!picked)
            return false;
        *point = *picked;
        return true;
    }
    bool ScreenToPlane(int16_t x, int16_t y, Pt3D* point) override {
        *point = Pt3D(x * 2.0, y * 3.0, 0);
        return true;
    }
    void LeaveTool() override { ++leaves; }
    void MenuEnable(int16_t menu, int16_t item, bool on) override { enabled[{menu, item}] = on; }
    void RedrawActive() override { ++redraws; }
    // A picture's paste waits for its first corner: counted, never waited for.
    bool HasBitmap() override { return hasBitmap; }
    EntData* PasteBitmap() override {
        ++bitmapPastes;
        return nullptr;
    }

    bool hasBitmap = false;
    int bitmapPastes = 0;
    bool regenerates = true;
    int regenerations = 0;
    bool autoRegen = false;
    bool answer = true;
    std::vector<std::pair<int16_t, std::string>> asked;
    std::vector<std::pair<EntData*, EntData*>> attachments;
    int unrecorded = 0;
    std::optional<Pt3D> picked;
    int leaves = 0;
    int redraws = 0;
    std::map<std::pair<int16_t, int16_t>, bool> enabled;
};

class ClipCommands : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        QtApp();
        curve_RegisterDocumentKinds();
    }
    void SetUp() override {
        savedGlobals_ = globals;
        state_ = std::make_unique<AppSettings>();
        globals = state_.get();
        ModelList = &model_;
        ViewList = &views_;
        CurrentLayerTable = &layers_;
        undo_SetCurrent(&history_);
        clip_SetServices(&fake_);
        selection_SetPort(&port_);
        win_SetClipboardData("text/plain", {});
    }
    void TearDown() override {
        clip_SetServices(nullptr);
        selection_SetPort(nullptr);
        undo_SetCurrent(nullptr);
        history_.Clear();
        model_.Clear(1);
        ModelList = nullptr;
        ViewList = nullptr;
        CurrentLayerTable = nullptr;
        state_.reset();
        globals = savedGlobals_;
    }

    LineClass* Line(const Pt3D& a, const Pt3D& b, bool selected = true) {
        auto* line = new LineClass(&a, &b);
        EXPECT_TRUE(model_.Append(line));
        line->Flags().selected = selected ? 1 : 0;
        return line;
    }
    template <typename T>
    T* Add(T* entity, bool selected) {
        EXPECT_TRUE(model_.Append(entity));
        entity->Flags().selected = selected ? 1 : 0;
        return entity;
    }
    // A command of the user's own before the one under test.
    void EarlierCommand(EntData* entity) {
        history_.InitList("earlier", 1);
        entity->Undo(UNDO_FLAG, UNDO_FLAG_DEFPTS_ON);
        history_.CloseList();
    }
    std::string TopName() const {
        return history_.TopUndoCmd() != nullptr ? history_.TopUndoCmd()->Name() : std::string();
    }
    std::vector<EntData*> Live() const {
        std::vector<EntData*> out;
        for (EntListElement* e = model_.GetHead(); e != nullptr; e = e->Next())
            if (e->GetEntity()->Flags().deleteState == ENT_LIVE)
                out.push_back(e->GetEntity());
        return out;
    }
    static Pt3D Mid(const EntData* e) {
        const Pt3D a = e->RefPts(0), b = e->RefPts(1);
        return Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    }
    EntListClass& Clip() { return *globals->ClipboardList; }

    AppSettings* savedGlobals_ = nullptr;
    std::unique_ptr<AppSettings> state_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass views_{EntListOwnership::Owning};
    LayerClass layers_{1, 0};
    UndoList history_;
    FakeServices fake_;
    BytePort port_;
};

TEST_F(ClipCommands, DeleteIsOneCommandThatUndoBringsBackAndRedoRemoves) {
    std::vector<LineClass*> lines;
    for (int i = 0; i < 3; ++i)
        lines.push_back(Line({0, i * 1.0, 0}, {5, i * 1.0, 2}));
    LineClass* other = Line({9, 9, 0}, {10, 9, 0}, false);
    del_DeleteSelection(0);
    EXPECT_EQ(Live(), std::vector<EntData*>{other});
    EXPECT_EQ(history_.CountUndo(), 1);
    EXPECT_EQ(TopName(), "T901");
    for (LineClass* l : lines)
        EXPECT_EQ(l->Flags().selected, 0);
    undo_Undo(0);
    ASSERT_EQ(Live().size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]->RefPts(0), Pt3D(0, i * 1.0, 0));
        EXPECT_EQ(lines[i]->RefPts(1), Pt3D(5, i * 1.0, 2));
    }
    undo_Redo(0);
    EXPECT_EQ(Live(), std::vector<EntData*>{other});
    // Nothing selected: nothing happens, nothing is recorded.
    del_DeleteSelection(0);
    EXPECT_EQ(history_.CountUndo(), 1);
}

// The question and the regeneration after a deletion, with the user's earlier
// command on the history: only the delete's own command is ever taken back.
TEST_F(ClipCommands, DependantsDecideTheQuestionAndOnlyTheDeleteIsEverTakenBack) {
    struct Case {
        const char* name;
        int32_t dependantType;  // 0: no dependant
        uint8_t dependantSubType;
        bool answer;
        bool regenerates;
        bool asked;
        bool deleted;
        int16_t undoCount;
    };
    const Case cases[] = {
        {"no dependant", 0, 0, true, true, false, true, 2},
        {"a history holder asks nothing", ENT_SOLID, 53, true, true, false, true, 2},
        {"a live dependant, OK", ENT_LINE, 0, true, true, true, true, 2},
        {"a live dependant, Cancel", ENT_LINE, 0, false, true, true, false, 1},
        {"a failed regeneration", 0, 0, true, false, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineClass* line = Line({0, 0, 0}, {1, 0, 0});
        if (c.dependantType != 0) {
            auto* dependant = Add(new FakeEntity(c.dependantType, c.dependantSubType), false);
            link_Add(line, dependant, 1, 0, LINK_STATE_REFERENCE);
        }
        EarlierCommand(line);
        fake_.asked.clear();
        fake_.answer = c.answer;
        fake_.autoRegen = true;
        fake_.regenerates = c.regenerates;
        del_DeleteSelection(0);
        EXPECT_EQ(!fake_.asked.empty(), c.asked);
        if (c.asked)
            EXPECT_EQ(fake_.asked[0], (std::pair<int16_t, std::string>{2, "T904|T905"}));
        EXPECT_EQ(line->Flags().deleteState, c.deleted ? ENT_DELETED : ENT_LIVE);
        EXPECT_EQ(history_.CountUndo(), c.undoCount);
        EXPECT_EQ(history_.UndoCmdAt(0)->Name(), "earlier") << "the user's command stays";
        EXPECT_EQ(line->Flags().displayOptions & 1, 1) << "and its change with it";
        TearDown();
        SetUp();
    }
}

TEST_F(ClipCommands, ProtectedFeaturesHideAndWhatHangsOnTheSelectionComesBackWithOneUndo) {
    auto* feature = Add(new FakeEntity(ENT_SOLID, 204), true);
    auto* surface = Add(new FakeEntity(ENT_ASURF, 0), true);
    auto* decal = Add(new FakeEntity(ENT_RENDER_DECAL, 0), false);
    link_Add(surface, decal, LINK_RENDER_DECAL, 0, LINK_STATE_ATTACHED);
    LineClass* line = Line({0, 0, 0}, {1, 0, 0});
    auto* dimension = Add(new FakeEntity(ENT_DIMENSION, 0), false);
    auto* constraint = Add(new FakeEntity(ENT_DCM, 0), false);
    fake_.attachments = {{line, dimension}, {line, constraint}};
    del_DeleteSelection(0);
    EXPECT_EQ(feature->Flags().deleteState, ENT_LIVE);
    EXPECT_EQ(feature->Flags().hiddenState, 1);
    for (EntData* gone : std::vector<EntData*>{surface, decal, line, dimension, constraint})
        EXPECT_EQ(gone->Flags().deleteState, ENT_DELETED) << gone->Type();
    EXPECT_EQ(fake_.unrecorded, 0) << "every attached change is recorded";
    EXPECT_EQ(history_.CountUndo(), 1);
    undo_Undo(0);
    EXPECT_EQ(Live().size(), 6u);
    EXPECT_EQ(feature->Flags().hiddenState, 0);
}

// A deletion of a few entities erases each; one of thousands redraws the view
// once. Either way it is one command that Undo takes back whole and Redo
// repeats, with a hidden feature and a surface's decal among the lines.
TEST_F(ClipCommands, DeletionsOfAFewOrOfThousandsUndoAndRedoWhole) {
    struct Case {
        const char* name;
        size_t lines;
        int redraws;
    };
    const Case cases[] = {
        {"a few, erased each", 3, 0},
        {"thousands, one redraw", DEL_ERASE_EACH_MAX + 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EntData*> gone;
        for (size_t i = 0; i < c.lines; ++i) {
            gone.push_back(Line({0, i * 1.0, 0}, {3, i * 1.0, 1}));
            if (i == c.lines / 2) {
                // Among the lines, a surface whose decal goes along (its link
                // records fall between the lines' records).
                gone.push_back(Add(new FakeEntity(ENT_ASURF, 0), true));
                auto* decal = Add(new FakeEntity(ENT_RENDER_DECAL, 0), false);
                link_Add(gone.back(), decal, LINK_RENDER_DECAL, 0, LINK_STATE_ATTACHED);
                gone.push_back(decal);
            }
        }
        auto* feature = Add(new FakeEntity(ENT_SOLID, 204), true);
        LineClass* kept = Line({9, 9, 0}, {10, 9, 0}, false);
        fake_.redraws = 0;
        del_DeleteSelection(0);
        EXPECT_EQ(fake_.redraws, c.redraws);
        EXPECT_EQ(history_.CountUndo(), 1);
        EXPECT_EQ(Live(), (std::vector<EntData*>{feature, kept}));
        EXPECT_EQ(feature->Flags().hiddenState, 1);
        undo_Undo(0);
        EXPECT_EQ(Live().size(), gone.size() + 2);
        EXPECT_EQ(feature->Flags().hiddenState, 0);
        EXPECT_EQ(gone.front()->RefPts(1), Pt3D(3, 0, 1));
        undo_Redo(0);
        EXPECT_EQ(Live(), (std::vector<EntData*>{feature, kept}));
        EXPECT_EQ(feature->Flags().hiddenState, 1);
        for (EntData* e : gone)
            EXPECT_EQ(e->Flags().deleteState, ENT_DELETED);
        TearDown();
        SetUp();
    }
}

TEST_F(ClipCommands, TheCleanUpKeepsWhatTheHistoryNamesUntilTheHistoryIsCleared) {
    LineClass* line = Line({0, 0, 0}, {1, 0, 0});
    Line({0, 1, 0}, {1, 1, 0}, false);
    del_DeleteSelection(0);
    entlist_CleanUp(1, nullptr);
    ASSERT_EQ(model_.Count(), 2);
    undo_Undo(0);
    EXPECT_EQ(line->Flags().deleteState, ENT_LIVE) << "the entity is back, not freed";
    line->Flags().selected = 1;
    del_DeleteSelection(0);
    history_.Clear();
    entlist_CleanUp(1, nullptr);
    EXPECT_EQ(model_.Count(), 1) << "purged once nothing can bring it back";
}

TEST_F(ClipCommands, CutThenPasteLandsExactlyOverTheOriginalsOnTheCurrentLayerSelected) {
    const int16_t l2 = layers_.AddLayer("L2", -1, 0);
    const int16_t l3 = layers_.AddLayer("L3", -1, 0);
    LineClass* a = Line({0, 0, 0}, {4, 0, 0});
    LineClass* b = Line({1, 2, 3}, {5, 6, 7});
    a->SetLayer(l2, nullptr);
    b->SetLayer(l2, nullptr);
    a->Pen().SetColor(Color8(10, 20, 30));
    layers_.SetCurrent(l3);
    del_DeleteSelection(1);
    EXPECT_EQ(Clip().Count(), 2);
    EXPECT_TRUE(fake_.enabled[std::make_pair(int16_t{130}, int16_t{7})]);
    EXPECT_EQ(Clip().HeadEntity()->FileId(), a->GetId()) << "a copy names its source";
    clip_Paste(CLIP_PASTE);
    const std::vector<EntData*> live = Live();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0]->RefPts(0), a->RefPts(0));
    EXPECT_EQ(live[1]->RefPts(1), b->RefPts(1));
    EXPECT_EQ(live[0]->Pen().GetColor(), Color8(10, 20, 30));
    for (EntData* e : live) {
        EXPECT_EQ(e->GetLayer(), l3);
        EXPECT_EQ(e->Flags().selected, 1);
    }
    EXPECT_EQ(history_.CountUndo(), 2);
    EXPECT_EQ(TopName(), "T902");
    undo_Undo(0);
    EXPECT_TRUE(Live().empty()) << "one Undo takes the whole paste back";
}

// A paste of a few copies draws each; one of thousands redraws the view once.
// Either way the copies are selected and one Undo takes them all back.
TEST_F(ClipCommands, PastesOfAFewOrOfThousandsAreOneCommand) {
    for (const size_t count : {size_t{3}, DEL_ERASE_EACH_MAX + 1}) {
        SCOPED_TRACE(count);
        for (size_t i = 0; i < count; ++i)
            Line({0, i * 1.0, 0}, {2, i * 1.0, 0});
        clip_Copy(CLIP_COPY);
        fake_.redraws = 0;
        clip_Paste(CLIP_PASTE);
        EXPECT_EQ(fake_.redraws, count > DEL_ERASE_EACH_MAX ? 1 : 0);
        const std::vector<EntData*> live = Live();
        ASSERT_EQ(live.size(), 2 * count);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(live[i]->Flags().selected, 0) << "the originals leave the selection";
            EXPECT_EQ(live[count + i]->Flags().selected, 1);
        }
        EXPECT_EQ(live.back()->RefPts(0), Pt3D(0, (count - 1) * 1.0, 0));
        EXPECT_EQ(history_.CountUndo(), 1);
        undo_Undo(0);
        EXPECT_EQ(Live().size(), count);
        TearDown();
        SetUp();
    }
}

TEST_F(ClipCommands, APasteInsideAnOpenCommandIsRecordedInIt) {
    Line({0, 0, 0}, {2, 0, 0});
    clip_Copy(CLIP_COPY);
    ASSERT_TRUE(history_.InitList("outer", 1));
    clip_Paste(CLIP_PASTE);
    ASSERT_TRUE(history_.IsOpen()) << "the paste closed the command it was given";
    history_.CloseList();
    ASSERT_EQ(history_.CountUndo(), 1);
    EXPECT_EQ(history_.TopUndoCmd()->Name(), "outer");
    EXPECT_EQ(Live().size(), 2u);
    undo_Undo(0);
    EXPECT_EQ(Live().size(), 1u) << "one Undo takes the copy with the command";
}

TEST_F(ClipCommands, PasteCentresOnTheLastClickOrOnAPickedPointAndACancelledPickRecordsNothing) {
    Line({0, 0, 0}, {4, 2, 0});  // centre (2, 1, 0)
    clip_Copy(CLIP_COPY);
    EXPECT_EQ(globals->PasteOffsetPending, 1);
    EXPECT_EQ(globals->PasteScreenX, -1);
    globals->PasteScreenX = 10;
    globals->PasteScreenY = 20;  // the fake view: (20, 60, 0)
    clip_Paste(CLIP_PASTE);
    ASSERT_EQ(Live().size(), 2u);
    EXPECT_EQ(Mid(Live()[1]), Pt3D(20, 60, 0));

    fake_.picked = Pt3D(-5, 7, 1);
    clip_Paste(CLIP_PASTE_AT_POINT);
    ASSERT_EQ(Live().size(), 3u);
    EXPECT_EQ(Mid(Live()[2]), Pt3D(-5, 7, 1));

    fake_.picked.reset();
    const int16_t before = history_.CountUndo();
    clip_Paste(CLIP_PASTE_AT_POINT);
    EXPECT_EQ(Live().size(), 3u);
    EXPECT_EQ(history_.CountUndo(), before) << "Esc at the point: no command";
}

TEST_F(ClipCommands, AnEmptySelectionsCopyEmptiesTheClipboardAndItsCutLeavesIt) {
    LineClass* line = Line({0, 0, 0}, {1, 0, 0});
    clip_Copy(CLIP_COPY);
    ASSERT_EQ(Clip().Count(), 1);
    line->Flags().selected = 0;
    del_DeleteSelection(1);
    EXPECT_EQ(Clip().Count(), 1) << "Cut with nothing selected leaves the clipboard";
    globals->PasteScreenX = 33;
    clip_Copy(CLIP_COPY);
    EXPECT_EQ(Clip().Count(), 0);
    EXPECT_EQ(globals->PasteScreenX, 33) << "the paste position stays";
}

// Builds the payload another process would publish for a line.
std::vector<unsigned char> ForeignPayload(const Pt3D& a, const Pt3D& b, uint32_t serial) {
    EntListClass list(EntListOwnership::Owning);
    list.Append(new LineClass(&a, &b));
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(clip_EncodePayload(list, CurrentLayerTable, {0xFFFFFFF0u, serial}, &bytes));
    return bytes;
}

std::time_t FixedClock() {
    return 1700000000;
}

// What a peer reads after the payload's header is, byte for byte, the binary
// native document the writer makes of the same entities in a file.
TEST_F(ClipCommands, ThePayloadHoldsTheBinaryDocumentOfTheEntities) {
    FIO_SetHeaderClock(&FixedClock);
    EntListClass list(EntListOwnership::Owning);
    for (int i = 0; i < 300; ++i) {
        const Pt3D a(i, 1, 2), b(i + 0.5, -3, 4);
        list.Append(new LineClass(&a, &b));
    }
    std::vector<unsigned char> payload;
    ASSERT_TRUE(clip_EncodePayload(list, CurrentLayerTable, {0x01020304u, 0x0A0B0C0Du}, &payload));
    TempDir dir;
    const std::string path = dir.file("lines.tx");
    FILE* stream = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(stream, nullptr);
    {
        DocGlobalsScope scope(&list, CurrentLayerTable);
        EntListClass noViews(EntListOwnership::Owning);
        EntListClass* views = ViewList;
        ViewList = &noViews;
        EXPECT_EQ(DOC_WriteDocument(FileSpec(), false, stream, FIO_MODE_BINARY_DOC), 1);
        ViewList = views;
    }
    ASSERT_TRUE(FIO_Close(stream, FIO_MODE_BINARY_DOC));
    FIO_SetHeaderClock(nullptr);
    const std::string document = ReadFileBytes(path);
    ASSERT_GT(document.size(), 300u * 16);
    const std::vector<unsigned char> header = {'T', 'V', 'X', 'C', 'L', 'I', 'P', '1',
                                               1,   2,   3,   4,   10,  11,  12,  13};
    ASSERT_EQ(payload.size(), header.size() + document.size());
    EXPECT_TRUE(std::equal(header.begin(), header.end(), payload.begin()));
    EXPECT_TRUE(std::equal(document.begin(), document.end(), payload.begin() + 16,
                           [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; }));
}

TEST_F(ClipCommands, AnotherProcesssCopyIsPastedAndEachOfItsCopiesOnce) {
    Line({0, 0, 0}, {1, 0, 0});
    clip_Copy(CLIP_COPY);
    ASSERT_TRUE(win_SetClipboardData(CLIP_MIME_TYPE, ForeignPayload({7, 8, 9}, {10, 8, 9}, 1)));
    clip_Paste(CLIP_PASTE);
    ASSERT_EQ(Live().size(), 2u);
    EXPECT_EQ(Live()[1]->RefPts(0), Pt3D(7, 8, 9));
    EXPECT_EQ(Clip().Count(), 1);
    EXPECT_EQ(Clip().HeadEntity()->LinkHead(), nullptr);

    // The other process copies again: the next paste gets the new copy.
    ASSERT_TRUE(win_SetClipboardData(CLIP_MIME_TYPE, ForeignPayload({-1, -2, -3}, {0, 0, 0}, 2)));
    clip_Paste(CLIP_PASTE);
    ASSERT_EQ(Live().size(), 3u);
    EXPECT_EQ(Live()[2]->RefPts(0), Pt3D(-1, -2, -3));
}

TEST_F(ClipCommands, ADamagedPayloadShowsTheReadersMessageAndChangesNothing) {
    const std::vector<unsigned char> good = ForeignPayload({7, 8, 9}, {10, 8, 9}, 1);
    ASSERT_GT(good.size(), 64u);
    struct Damage {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> flipped = good;
    for (size_t i = good.size() / 2; i < good.size(); ++i)
        flipped[i] ^= 0x5A;
    std::vector<unsigned char> badMagic = good;
    badMagic[0] = 'X';
    std::vector<unsigned char> noDocument(good.begin(), good.begin() + 16);
    const Damage damages[] = {
        {"cut short", std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2)},
        {"bytes flipped", flipped},
        {"not our header", badMagic},
        {"no document", noDocument},
    };
    LineClass* line = Line({0, 0, 0}, {1, 0, 0});
    clip_Copy(CLIP_COPY);
    line->Flags().selected = 0;
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        EntListClass scratch(EntListOwnership::Owning);
        std::string error;
        EXPECT_FALSE(clip_DecodePayload(d.bytes, &scratch, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(scratch.GetHead(), nullptr);

        if (std::string(d.name) == "not our header")
            continue;  // not a copy of ours at all: the clipboard list is pasted
        ASSERT_TRUE(win_SetClipboardData(CLIP_MIME_TYPE, d.bytes));
        fake_.asked.clear();
        const int16_t before = history_.CountUndo();
        clip_Paste(CLIP_PASTE);
        ASSERT_EQ(fake_.asked.size(), 1u);
        EXPECT_NE(fake_.asked[0].second.find(error), std::string::npos) << fake_.asked[0].second;
        EXPECT_EQ(Live().size(), 1u);
        EXPECT_EQ(history_.CountUndo(), before);
        EXPECT_EQ(Clip().Count(), 1) << "the clipboard list stays";
    }
}

// A line that goes into a document as a deleted entity (a split piece kept
// for undo, as a damaged or foreign payload may hold one).
class WrittenAsDeleted : public LineClass {
  public:
    WrittenAsDeleted(const Pt3D& a, const Pt3D& b) : LineClass(&a, &b) {}
    int Write(FILE* stream, signed char mode, int generation) override {
        Flags().SetDeleteState(ENT_DELETED);
        const int written = LineClass::Write(stream, mode, generation);
        Flags().SetDeleteState(ENT_LIVE);
        return written;
    }
};

// A payload's entity that is not pasted (here a deleted one) goes with the
// link records on both ends: the live entity it was linked to keeps none that
// names it (AddressSanitizer sees any record read after its entity was freed).
TEST_F(ClipCommands, AnEntityLeftOutOfThePasteTakesItsLinksOnBothEndsAlong) {
    struct Case {
        const char* name;
        bool droppedIsParent;
    };
    for (const Case& c : {Case{"the dropped entity is the parent", true}, Case{"it is the child", false}}) {
        SCOPED_TRACE(c.name);
        EntListClass list(EntListOwnership::Owning);
        const Pt3D a(1, 2, 3), b(4, 5, 6);
        auto* kept = new LineClass(&a, &b);
        auto* dropped = new WrittenAsDeleted({7, 8, 9}, {10, 11, 12});
        list.Append(kept);
        list.Append(dropped);
        if (c.droppedIsParent) {
            link_Add(dropped, kept, LINK_SOLID_SPLIT, 0, LINK_STATE_NORMAL);
        } else {
            link_Add(kept, dropped, LINK_SOLID_SPLIT, 0, LINK_STATE_NORMAL);
        }
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(clip_EncodePayload(list, CurrentLayerTable, {0xFFFFFFF0u, c.droppedIsParent ? 11u : 12u},
                                       &bytes));
        link_FreeList(&kept->LinkHead());
        link_FreeList(&dropped->LinkHead());

        ASSERT_TRUE(win_SetClipboardData(CLIP_MIME_TYPE, bytes));
        const size_t before = Live().size();
        clip_Paste(CLIP_PASTE);
        ASSERT_EQ(Live().size(), before + 1);
        EXPECT_EQ(Live().back()->RefPts(0), a);
        ASSERT_EQ(Clip().Count(), 1);
        EXPECT_EQ(Clip().HeadEntity()->LinkHead(), nullptr);
    }
}

// A payload whose entities are all left out (deleted ones) pastes nothing: the
// paste looks for a picture on the clipboard before it places one, and without
// one says that nothing could be pasted; with one, the picture is pasted.
TEST_F(ClipCommands, APayloadWhollyLeftOutPastesNothingAndSaysSo) {
    EntListClass list(EntListOwnership::Owning);
    list.Append(new WrittenAsDeleted({7, 8, 9}, {10, 11, 12}));
    list.Append(new WrittenAsDeleted({1, 8, 9}, {10, 1, 12}));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(clip_EncodePayload(list, CurrentLayerTable, {0xFFFFFFF0u, 21u}, &bytes));
    for (bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "a picture beside it" : "no picture");
        fake_.hasBitmap = picture;
        fake_.bitmapPastes = 0;
        fake_.asked.clear();
        ASSERT_TRUE(win_SetClipboardData(CLIP_MIME_TYPE, bytes));
        const size_t before = Live().size();
        const int16_t undos = history_.CountUndo();
        clip_Paste(CLIP_PASTE);
        EXPECT_EQ(Live().size(), before);
        EXPECT_EQ(history_.CountUndo(), undos);
        EXPECT_EQ(fake_.bitmapPastes, picture ? 1 : 0);
        if (picture) {
            EXPECT_TRUE(fake_.asked.empty());
        } else {
            ASSERT_EQ(fake_.asked.size(), 1u);
            EXPECT_EQ(fake_.asked[0].second, "T6700|T902");
        }
    }
}

TEST_F(ClipCommands, TheMenusFollowTheSelection) {
    struct Case {
        const char* name;
        int selected;       // lines selected
        bool blockingFlag;  // the first selected line has bit 0x8000000
        bool selectionItems;
        bool penItems;
    };
    const Case cases[] = {
        {"nothing selected", 0, false, false, true},
        {"one selected", 1, false, true, true},
        {"one blocking among two", 2, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 2; ++i) {
            LineClass* l = Line({0, i * 1.0, 0}, {1, i * 1.0, 0}, i < c.selected);
            if (i == 0 && c.blockingFlag)
                l->Flags().SetBits(0x8000000u);
        }
        fake_.enabled.clear();
        menu_UpdateEditStates(1);
        for (int16_t item : {13, 14, 15, 16, 17, 23})
            EXPECT_EQ(fake_.enabled.at({130, item}), c.selectionItems) << item;
        for (auto [menu, item] :
             std::vector<std::pair<int16_t, int16_t>>{{131, 7}, {131, 8}, {141, 1}, {137, 6}})
            EXPECT_EQ(fake_.enabled.at({menu, item}), c.selectionItems) << menu << " " << item;
        for (int16_t item : {1, 2, 3, 4})
            EXPECT_EQ(fake_.enabled.at({134, item}), c.penItems) << item;
        EXPECT_EQ(fake_.enabled.count({130, 7}), 0u) << "Paste is not switched from the selection";
        model_.Clear(1);
    }
    // Mode 0 (start-up): the selection's items off; Paste once there is a copy.
    menu_UpdateEditStates(0);
    EXPECT_FALSE(fake_.enabled.at({130, 13}));
    EXPECT_EQ(fake_.enabled.count({130, 7}), 0u);
    Line({0, 0, 0}, {1, 0, 0});
    clip_Copy(CLIP_COPY);
    fake_.enabled.clear();
    menu_UpdateEditStates(0);
    EXPECT_TRUE(fake_.enabled.at({130, 7}));
}

TEST_F(ClipCommands, RegenerateTellsAFailureAndStillRepairsCoordinatesUndoably) {
    LineClass* line = Line({0, 0, 0}, {1, 0, 0}, false);
    line->SetPts(1, std::numeric_limits<double>::quiet_NaN(), 0, 0);
    fake_.regenerates = false;
    history_.InitList("regenerate", 1);
    edit_RegenerateCommand();
    history_.CloseList();
    ASSERT_EQ(fake_.asked.size(), 1u);
    EXPECT_EQ(fake_.asked[0], (std::pair<int16_t, std::string>{1, "T868|T869"}));
    EXPECT_EQ(line->RefPts(1).x, 0.0);
    undo_Undo(0);
    EXPECT_TRUE(std::isnan(line->RefPts(1).x)) << "the repair is undoable";
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

// A dimension placed in a drawing view carries the view as its LINK_AUXVIEW_DIMENSION
// dependant: deleting the dimension selects the view on the way and one Undo brings the
// dimension back, linked to its view as before.
TEST_F(ClipCommands, DeletingADrawingViewsDimensionIsTakenBackByOneUndo) {
    auto* view = Add(new FakeEntity(ENT_AUXVIEW, 6), false);
    auto* dimension = Add(new FakeEntity(ENT_DIMENSION, 0), true);
    dimension->Flags().ownerViewId = view->GetId();
    link_Add(dimension, view, LINK_AUXVIEW_DIMENSION, 0, LINK_STATE_NORMAL);
    del_DeleteSelection(0);
    EXPECT_NE(dimension->Flags().deleteState, ENT_LIVE);
    EXPECT_EQ(history_.CountUndo(), 1);
    undo_Undo(0);
    EXPECT_EQ(dimension->Flags().deleteState, ENT_LIVE);
    EXPECT_EQ(view->Flags().deleteState, ENT_LIVE);
    EntData* linked = nullptr;
    ASSERT_TRUE(link_FindChild(dimension->LinkHead(), LINK_AUXVIEW_DIMENSION, 1, &linked));
    EXPECT_EQ(linked, view);
}

}  // namespace
}  // namespace torvex::test

// The bill-of-materials window in the running program (under xvfb-run):
//   - a session: Window > Bill of Materials, template "Standard", a part
//     number typed, Assign on two blocks, Place Table with its point picked by
//     a recorded click and BOM Settings closed with OK; saved and read back
//     with two attributes, the table and its links; one Undo takes the table
//     and its record, a second the assignments;
//   - assigning: twice to a part updates its attribute; three parts get one
//     attribute each; a solid's attribute hangs off its root solid;
//   - the refresh: an attributed part selected switches the template and
//     shows the quantity over all its parts; a 4-field template hides rows 5 to 10;
//   - refusals that say why and leave the model and the history: a table in
//     the selection, nothing selected, Place Table with no part, an export
//     that cannot be written;
//   - the export written through the file picker and read back line by line.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/attributes/attribute.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/drafting/attbom_dialog.h"
#include "modeling/drafting/bom/bom.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/ports/message_port.h"
#include "modeling/undo/undolist.h"
#include "pickerapp/picker_protocol.h"
#include "platform/kernel/features/primitives.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

constexpr int16_t kWindowMenu = 138;
constexpr int16_t kBomItem = 22;

class Messages : public MessagePort {
  public:
    int MessageBox(int, const std::string& text, const std::string&) override {
        shown.push_back(text);
        return 1;
    }
    std::vector<std::string> shown;
};

std::vector<EntData*> Live(int32_t type) {
    std::vector<EntData*> out;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next())
        if (EntData* e = el->GetEntity(); e->Type() == type && e->Flags().DeleteState() == ENT_LIVE)
            out.push_back(e);
    return out;
}

std::vector<AttributeClass*> AttributesOf(EntData* part) {
    std::vector<AttributeClass*> out;
    EntData* child = nullptr;
    for (int n = 1; link_FindChild(part->LinkHead(), LINK_ATT_BOM, n, &child); ++n)
        if (child->Flags().DeleteState() == ENT_LIVE)
            out.push_back(attr_Of(child));
    return out;
}

class AttBomSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        before_ = message_PortInstalled() ? &message_Port() : nullptr;
        message_SetPort(&messages_);
        const std::string runtime = dir_.file("run");
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        win_SetFilePickerPath(TORVEX_FILPICK_PATH);
        const std::string folder = _QueryAppFolderPath(26);
        std::filesystem::create_directories(folder);
        Write(folder + "metric.bom", "Metric\nPart No,string\nQty,qty\n");
        Write(folder + "standard.bom", "Standard\nPart No,string\nCount,integer\nQty,qty\nVolume,volume\n");
        Write(folder + "wide.bom",
              "Wide\nA,string\nB,string\nC,float\nD,qty\nE,string\nF,string\nG,string\nH,string\nI,string\n");
    }
    void TearDown() override {
        AttBom_Destroy();
        win_SetFilePickerPath("");
        unsetenv(kPickerAnswerVariable);
        message_SetPort(before_);
        DrawingSessionTest::TearDown();
    }
    static void Write(const std::string& path, const std::string& text) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    SolidClass* Block(double x) {
        auto* s = new SolidClass();
        s->SetSubType(solidsub::plain);
        tvk::Frame centre;
        centre.origin = {x + 0.5, 0.5, 0.5};
        EXPECT_EQ(GEI_ReplaceBody(s, KernelObject::OfBody(tvk::makeBlock(centre, 1, 1, 1).body), true), 1);
        s->RefreshSubEntityIds(false);
        s->Flags().shown = 1;
        EXPECT_TRUE(ModelList->Append(s));
        return s;
    }
    static void SelectOnly(const std::vector<EntData*>& entities) {
        selection_Port().DeselectAll(true);
        for (EntData* e : entities)
            selection_Port().Select(e, false, 1, true);
    }
    static void Push(int32_t id) {
        kelEventPushBtn pushed(KEL_BTN_PRESSED);
        kelDialog::SendEvent(AttBom_Window(), id, &pushed);
    }
    // The window opened from the Window menu, on the template.
    kelAttBomDlgC* Open(const std::string& title) {
        EXPECT_TRUE(Run(Session().Menu(kWindowMenu, kBomItem).Wait(100)));
        kelAttBomDlgC* w = AttBom_Window();
        EXPECT_TRUE(w != nullptr && w->IsOpen()) << "Window > Bill of Materials opened nothing";
        if (w == nullptr)
            return nullptr;
        EXPECT_TRUE(w->SelectTemplateNamed(title));
        w->ShowFields(nullptr);
        return w;
    }
    // The BOM Settings dialog, when one is open, closed with OK.
    static bool PressSettingsOk() {
        for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i) {
            kelDialog* d = gDialogList.GetAt(i);
            char name[64] = {};
            if (d != nullptr && d->IsOpen() && std::string(d->GetName(name, sizeof name)) == "BOM Settings") {
                kelEventPushBtn pushed(KEL_BTN_PRESSED);
                kelDialog::SendEvent(d, KEL_ID_OK, &pushed);
                return true;
            }
        }
        return false;
    }
    // Runs the step with the session's records played to it; BOM Settings,
    // once it opens, is closed with OK as its next record is read.
    void WithRecords(const DrawingSession& session, const std::function<void()>& step) {
        settingsSeen_ = false;
        script_.observe = [this] { settingsSeen_ = PressSettingsOk() || settingsSeen_; };
        script_.Start(session.Journal().Events());
        step();
        script_.Stop();
        script_.observe = nullptr;
    }
    // The model and history as a refusal must leave them.
    struct State {
        int32_t entities;
        int16_t undo;
        bool operator==(const State&) const = default;
    };
    static State Now() { return State{ModelList->Count(), undo_GetCurrent()->CountUndo()}; }

    Messages messages_;
    MessagePort* before_ = nullptr;
    bool settingsSeen_ = false;
};

TEST_F(AttBomSession, AssignedPlacedSavedAndUndoneInTwoSteps) {
    SolidClass* a = Block(0);
    SolidClass* b = Block(2);
    kelAttBomDlgC* w = Open("Standard");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->SelectedTemplate()->Title(), "Standard");
    UndoList* history = undo_GetCurrent();
    const int16_t undoBefore = history->CountUndo();

    SelectOnly({a, b});
    w->SetRowValue(0, "P-100");
    w->SetRowValue(1, "7.9");
    w->SetRowValue(3, "99");
    Push(ATTBOM_ASSIGN);
    ASSERT_EQ(history->CountUndo(), undoBefore + 1) << "one undo step for the assignment";
    for (EntData* part : {static_cast<EntData*>(a), static_cast<EntData*>(b)}) {
        bool made = false;
        EntData* root = link_Services().Solid_GetRootSolid(part, false, &made);
        ASSERT_NE(root, nullptr);
        const std::vector<AttributeClass*> attrs = AttributesOf(root);
        ASSERT_EQ(attrs.size(), 1u) << "the attribute hangs off the root solid, once";
        EXPECT_EQ(attrs[0]->Field(0).text, "P-100");
        EXPECT_EQ(attrs[0]->Field(1).value, 7.0) << "a user integer is stored whole";
        EXPECT_NEAR(attrs[0]->Field(3).value, 1.0, 1e-9) << "a derived kind was stored from its row";
    }

    // Place Table: the point by a recorded click, BOM Settings closed with OK.
    WithRecords(Session().Click(Pt3D(20, 10, 0)).Move(Pt3D(21, 10, 0)).Move(Pt3D(22, 10, 0)),
                [] { Push(ATTBOM_PLACE_TABLE); });
    EXPECT_TRUE(settingsSeen_) << "the table was placed without asking its settings";
    ASSERT_EQ(history->CountUndo(), undoBefore + 2);
    EXPECT_EQ(history->UndoCmdAt(history->CountUndo() - 1)->Name(), "BOM");
    std::vector<AttributeClass*> tables;
    for (EntData* e : Live(ENT_ATTRIBUTE))
        if (attr_Of(e)->IsSubType(ATTR_SUBTYPE_TABLE) != 0)
            tables.push_back(attr_Of(e));
    ASSERT_EQ(tables.size(), 1u);
    AttributeClass* table = tables[0];
    const double textHeight = table->Field(table->FieldCount() - 3).value;
    EXPECT_DOUBLE_EQ(textHeight, 0.2) << "the remembered height the window's showing reset";
    EXPECT_FALSE(Live(ENT_LINE).empty());
    EXPECT_FALSE(Live(ENT_TEXT).empty());

    ASSERT_TRUE(Run(Session().SaveAs().Wait(200)));
    std::map<int32_t, int> counts;
    int tableLinks = 0;
    for (const EntityRow& r : Saved()) {
        ++counts[r.type];
        for (const std::string& link : r.links)
            tableLinks += link.rfind(std::to_string(LINK_ATT_BOM_TABLE) + " ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(counts[ENT_ATTRIBUTE], 3) << "two attributes and the table record";
    EXPECT_EQ(counts[ENT_LINE], static_cast<int>(Live(ENT_LINE).size()));
    EXPECT_GT(tableLinks, 0);

    ASSERT_TRUE(Run(Session().Undo().Wait(200)));
    EXPECT_TRUE(Live(ENT_LINE).empty());
    EXPECT_TRUE(Live(ENT_TEXT).empty());
    EXPECT_NE(table->Flags().DeleteState(), ENT_LIVE) << "the table record outlived the undo";
    EXPECT_EQ(Live(ENT_ATTRIBUTE).size(), 2u);
    ASSERT_TRUE(Run(Session().Undo().Wait(200)));
    EXPECT_TRUE(Live(ENT_ATTRIBUTE).empty()) << "the assignment left attributes behind";
    EXPECT_EQ(history->CountUndo(), undoBefore);
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(AttBomSession, AssigningUpdatesOrClonesAndTheRefreshShowsThePartsAttribute) {
    std::vector<EntData*> blocks = {Block(0), Block(2), Block(4)};
    kelAttBomDlgC* w = Open("Metric");
    ASSERT_NE(w, nullptr);
    const auto root = [](EntData* e) {
        bool made = false;
        return link_Services().Solid_GetRootSolid(e, false, &made);
    };

    SelectOnly(blocks);
    w->SetRowValue(0, "M-1");
    ASSERT_TRUE(AttBom_AssignToSelection());
    std::vector<AttributeClass*> first;
    for (EntData* e : blocks) {
        ASSERT_NE(root(e), e) << "a solid's attribute goes on its root solid";
        const std::vector<AttributeClass*> attrs = AttributesOf(root(e));
        ASSERT_EQ(attrs.size(), 1u);
        first.push_back(attrs[0]);
        int parents = 0;
        for (LinkRecord* r = attrs[0]->LinkHead(); r != nullptr; r = r->next)
            parents += r->type == LINK_ATT_BOM ? 1 : 0;
        EXPECT_EQ(parents, 1) << "each attribute linked once";
    }
    EXPECT_NE(first[0], first[1]);

    // Again on one part, the title's case aside: its attribute is updated.
    SelectOnly({blocks[1]});
    w->SetRowValue(0, "M-2");
    w->SelectedTemplate()->SetTitle("METRIC");
    ASSERT_TRUE(AttBom_AssignToSelection());
    const std::vector<AttributeClass*> again = AttributesOf(root(blocks[1]));
    ASSERT_EQ(again.size(), 1u) << "a second attribute was added";
    EXPECT_EQ(again[0], first[1]);
    EXPECT_EQ(again[0]->Field(0).text, "M-2");

    // The 9-field template shows nine rows; the 4-field one hides rows 5 to 10.
    ASSERT_TRUE(w->SelectTemplateNamed("Wide"));
    w->ShowFields(nullptr);
    EXPECT_TRUE(w->RowShown(8));
    EXPECT_FALSE(w->RowShown(9));
    // Selecting an attributed part switches to its template and shows the
    // quantity over the parts that share its values.
    SelectOnly({blocks[0]});
    ASSERT_NE(w->SelectedTemplate(), nullptr);
    EXPECT_STRCASEEQ(w->SelectedTemplate()->Title().c_str(), "Metric");
    EXPECT_EQ(w->RowValue(0), "M-1");
    EXPECT_DOUBLE_EQ(std::stod(w->RowValue(1)), 2.0);
    EXPECT_FALSE(w->RowEditable(1)) << "a quantity is not typed";
    EXPECT_TRUE(w->RowEditable(0));
    EXPECT_EQ(w->RowKindEntry(1), 7);

    ASSERT_TRUE(w->SelectTemplateNamed("Standard"));
    w->ShowFields(nullptr);
    for (int row = 0; row < ATTBOM_ROWS; ++row)
        EXPECT_EQ(w->RowShown(row), row < 4) << row;
    EXPECT_EQ(w->RowKindEntry(1), 1) << "an integer row";
    EXPECT_EQ(w->RowKindEntry(3), 5) << "a volume row";

    // Hidden, the window ignores the selection.
    AttBom_Show(-1);
    SelectOnly({blocks[0]});
    EXPECT_EQ(w->SelectedTemplate()->Title(), "Standard");
}

TEST_F(AttBomSession, RefusalsSayWhyAndLeaveModelAndHistory) {
    SolidClass* block = Block(0);
    kelAttBomDlgC* w = Open("Metric");
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* name;
        std::function<bool()> run;
        uint32_t message;
    };
    const Case first[] = {
        {"assign with nothing selected",
         [] {
             selection_Port().DeselectAll(true);
             return AttBom_AssignToSelection();
         },
         ATTBOM_STR_NOTHING_SELECTED},
        {"a table with no attributed part", [] { return AttBom_PlaceTableAt(Pt3D(20, 10, 0)); },
         ATTBOM_STR_NO_PARTS},
        {"an export with no attributed part", [] { return AttBom_ExportFile(); }, ATTBOM_STR_NO_PARTS},
    };
    for (const Case& c : first) {
        SCOPED_TRACE(c.name);
        messages_.shown.clear();
        const State before = Now();
        EXPECT_FALSE(c.run());
        EXPECT_EQ(Now(), before);
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0], IString_Text(c.message));
    }

    SelectOnly({block});
    ASSERT_TRUE(AttBom_AssignToSelection());
    bool placed = false;
    WithRecords(Session().Move(Pt3D(21, 10, 0)).Move(Pt3D(22, 10, 0)),
                [&] { placed = AttBom_PlaceTableAt(Pt3D(20, 10, 0)); });
    ASSERT_TRUE(placed);
    EntData* line = Live(ENT_LINE).front();
    const std::string locked = dir_.file("locked");
    Write(locked, "not a folder");
    const Case second[] = {
        {"a table's line in the selection",
         [&] {
             SelectOnly({block, line});
             return AttBom_AssignToSelection();
         },
         ATTBOM_STR_TABLE_SELECTED},
        {"an export that cannot be written",
         [&] {
             setenv(kPickerAnswerVariable, (locked + "/parts.txt").c_str(), 1);
             return AttBom_ExportFile();
         },
         BOM_STR_CANNOT_WRITE},
    };
    for (const Case& c : second) {
        SCOPED_TRACE(c.name);
        messages_.shown.clear();
        const State before = Now();
        EXPECT_FALSE(c.run());
        EXPECT_EQ(Now(), before);
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0], IString_Text(c.message));
    }

    // The export through the file picker, read back line by line.
    const std::string path = dir_.file("parts.txt");
    setenv(kPickerAnswerVariable, path.c_str(), 1);
    ASSERT_TRUE(AttBom_ExportFile());
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string text;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
        text.push_back(static_cast<char>(c));
    std::fclose(f);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u) << text;
    EXPECT_EQ(lines[0], "Part No\tQty\t");
    EXPECT_EQ(lines[1], "\t1.000000\t");
}

}  // namespace
}  // namespace torvex::test

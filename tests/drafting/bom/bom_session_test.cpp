// A bill of materials in the running program (under xvfb-run), the table's
// point picked by a click played through the real getter:
//   - three equal attributed blocks give a one-row table whose grid and
//     texts stand about the picked point as its lower-right corner;
//   - one block's attribute changed rebuilds the table where it stood, and
//     Edit > Undo brings the old table back in one step;
//   - the export writes one row of quantity "3.000000" with an empty cell
//     and its tab for the field of no kind;
//   - the balloons stand on the blocks' edges;
//   - Save As writes all of it and the document reads back with the same
//     table, blocks, records and balloons;
//   - a table taken back by Edit > Undo stays gone when a part changes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/attributes/attribute.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/drafting/bom/bom.h"
#include "modeling/main/program_drafting.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/features/primitives.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class ScriptedBom : public BomServices {
  public:
    ScriptedBom() { bom_SetServices(this); }
    ~ScriptedBom() override { bom_SetServices(nullptr); }
    BomTableSettings settings;
    std::string exportPath;
    bool AskTableSettings(BomTableSettings* s) override {
        *s = settings;
        return true;
    }
    bool AskExportPath(std::string* path) override {
        *path = exportPath;
        return !exportPath.empty();
    }
};

std::vector<EntData*> Live(uint8_t type) {
    std::vector<EntData*> out;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next())
        if (EntData* e = el->GetEntity(); e->Type() == type && e->Flags().DeleteState() == ENT_LIVE)
            out.push_back(e);
    return out;
}

std::map<int32_t, int> CountByType(const std::vector<EntityRow>& rows) {
    std::map<int32_t, int> counts;
    for (const EntityRow& r : rows)
        ++counts[r.type];
    return counts;
}

class BomSession : public DrawingSessionTest {
  protected:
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
    AttributeClass* Attach(EntData* e, const AttributeClass& templ, const std::string& name) {
        auto* a = static_cast<AttributeClass*>(templ.Clone(Matrix3D()));
        a->Field(0).text = name;
        EXPECT_TRUE(ModelList->Append(a));
        link_Add(e, a, LINK_ATT_BOM, 0, 1);
        return a;
    }
    // The table's point picked by the session's click.
    AttributeClass* PlaceTable(const DrawingSession& session, const AttributeClass& templ) {
        script_.Start(session.Journal().Events());
        AttributeClass* record = program_drafting::PlaceBomTable(templ);
        script_.Stop();
        return record;
    }
};

TEST_F(BomSession, TableRebuiltInPlaceUndoneExportedBallooned) {
    ScriptedBom dialogs;
    dialogs.settings.textHeight = 0.2;
    dialogs.settings.corner = 3;  // the picked point is the table's lower-right corner
    AttributeClass templ;
    templ.SetTitle("Parts");
    ASSERT_TRUE(templ.AddField("Name", ATTR_STRING));
    ASSERT_TRUE(templ.AddField("Note", ATTR_NONE));
    ASSERT_TRUE(templ.AddField("Qty", ATTR_QTY));
    std::vector<SolidClass*> blocks;
    std::vector<AttributeClass*> attributes;
    for (int i = 0; i < 3; ++i) {
        blocks.push_back(Block(2.0 * i));
        attributes.push_back(Attach(blocks.back(), templ, "Block"));
    }
    UndoList* history = undo_GetCurrent();
    ASSERT_NE(history, nullptr);
    const int16_t undoBefore = history->CountUndo();

    AttributeClass* record = PlaceTable(Session().Click(Pt3D(20, 10, 0)), templ);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(history->CountUndo(), undoBefore + 1);
    EXPECT_EQ(history->UndoCmdAt(history->CountUndo() - 1)->Name(), IString_Text(ATTR_STR_TABLE));
    // The picked point as the table record keeps it (its first trailing slots).
    const Pt3D P(record->Field(3).value, record->Field(4).value, record->Field(5).value);
    EXPECT_NEAR(P.x, 20, 0.2);
    EXPECT_NEAR(P.y, 10, 0.2);

    // Widths at height 0.2, the longest text rounded up past the next five
    // characters: "Block" -> 10 -> 1.4, "Note" and "Qty" -> 5 -> 0.7; rows 0.4 high.
    const double w[3] = {1.4, 0.7, 0.7};
    const double W = w[0] + w[1] + w[2], h = 0.4;
    std::vector<EntData*> lines = Live(ENT_LINE);
    ASSERT_EQ(lines.size(), 4u + 3u);  // nCols + 1 verticals, nRows + 2 horizontals
    // The verticals from the left, each from the bottom border to the top.
    double x = P.x - W;
    for (int k = 0; k <= 3; ++k) {
        EXPECT_NEAR(lines[k]->RefPts(0).x, x, 1e-9) << k;
        EXPECT_NEAR(lines[k]->RefPts(0).y, P.y, 1e-9) << k;
        EXPECT_NEAR(lines[k]->RefPts(1).y, P.y + 2 * h, 1e-9) << k;
        if (k < 3)
            x += w[k];
    }
    for (int k = 4; k < 7; ++k) {  // the horizontals span the width
        EXPECT_NEAR(lines[k]->RefPts(0).x, P.x - W, 1e-9) << k;
        EXPECT_NEAR(lines[k]->RefPts(1).x, P.x, 1e-9) << k;
    }
    std::vector<EntData*> texts = Live(ENT_TEXT);
    std::vector<std::string> strings;
    for (EntData* t : texts)
        strings.push_back(static_cast<TextClass*>(t)->Text());
    EXPECT_EQ(strings, (std::vector<std::string>{"Name", "Note", "Qty", "Block", "3"}));
    ASSERT_EQ(texts.size(), 5u);
    // Header texts in the upper row, cells in the row under it, each inset
    // by 0.1333 of the row and of the column to its left (the first of its own).
    EXPECT_NEAR(texts[0]->RefPts(0).x, P.x - W + 0.1333 * w[0], 1e-9);
    EXPECT_NEAR(texts[0]->RefPts(0).y, P.y + h + 0.1333 * h, 1e-9);
    EXPECT_NEAR(texts[4]->RefPts(0).x, P.x - w[2] + 0.1333 * w[1], 1e-9);
    EXPECT_NEAR(texts[4]->RefPts(0).y, P.y + 0.1333 * h, 1e-9);
    std::vector<EntData*> oldMembers = lines;
    oldMembers.insert(oldMembers.end(), texts.begin(), texts.end());

    // One block's name changes: the table is rebuilt where it stood, two rows now.
    history->InitList("Edit", 1);
    attributes[1]->Undo(UNDO_MISC_DATA, 0);
    attributes[1]->Field(0).text = "Other";
    link_Propagate(1, attributes[1]);
    record->Update();
    history->CloseList();
    lines = Live(ENT_LINE);
    ASSERT_EQ(lines.size(), 4u + 4u);
    EXPECT_NEAR(lines[3]->RefPts(0).x, P.x, 1e-9);  // the right border stays on the point
    EXPECT_NEAR(lines[0]->RefPts(0).y, P.y, 1e-9);  // and the bottom border
    EXPECT_NEAR(lines[0]->RefPts(1).y, P.y + 3 * h, 1e-9);
    for (EntData* e : oldMembers)
        EXPECT_EQ(e->Flags().DeleteState(), ENT_DELETED);

    // Edit > Undo by the menu brings back the old table and the old name.
    ASSERT_TRUE(Run(Session().Undo().Wait(200)));
    EXPECT_EQ(attributes[1]->Field(0).text, "Block");
    EXPECT_EQ(Live(ENT_LINE).size(), 7u);
    EXPECT_EQ(Live(ENT_TEXT).size(), 5u);
    for (EntData* e : oldMembers)
        EXPECT_EQ(e->Flags().DeleteState(), ENT_LIVE);

    // The export: one row, the field of no kind an empty cell with its tab.
    dialogs.exportPath = dir_.file("parts.txt");
    ASSERT_TRUE(bom_ExportFile(templ));
    EXPECT_EQ(ReadFileBytes(dialogs.exportPath), "Name\tNote\tQty\t\nBlock\t\t3.000000\t\n");

    // A balloon on each block, at the edge point nearest the block's upper corner.
    EXPECT_EQ(bom_PlaceBalloons(templ), 3);
    std::vector<EntData*> balloons = Live(ENT_DIMENSION);
    ASSERT_EQ(balloons.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Pt3D tip = balloons[i]->RefPts(0);
        EXPECT_NEAR(tip.x, 2.0 * i + 1, 1e-6) << i;
        EXPECT_NEAR(tip.y, 1, 1e-6) << i;
        EXPECT_NEAR(tip.z, 1, 1e-6) << i;
    }

    // Saved and read back: the blocks, their records and the table record,
    // the table's members and the balloons.
    ASSERT_TRUE(Run(Session().SaveAs().Wait(200)));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_FALSE(rows.empty());
    std::map<int32_t, int> counts = CountByType(rows);
    EXPECT_EQ(counts[ENT_SOLID], 3);
    EXPECT_EQ(counts[ENT_ATTRIBUTE], 4);
    EXPECT_EQ(counts[ENT_LINE], 7);
    EXPECT_EQ(counts[ENT_TEXT], 5);
    EXPECT_EQ(counts[ENT_DIMENSION], 3);
    std::vector<Pt3D> savedCorners;
    for (const EntityRow& r : rows)
        if (r.type == ENT_LINE && !r.points.empty())
            savedCorners.push_back(r.points[0]);
    ASSERT_EQ(savedCorners.size(), 7u);
    EXPECT_NEAR(savedCorners[3].x, P.x, 1e-9);
    std::vector<std::string> readTexts;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities)
            if (e->Type() == ENT_TEXT)
                readTexts.push_back(static_cast<TextClass*>(e)->Text());
    }));
    EXPECT_EQ(readTexts, strings);
}

// A table placed by a click and taken back by Edit > Undo stays gone: a block's
// attribute changed and the changes regenerated bring no line, text or table
// record back, and Save As writes none of them.
TEST_F(BomSession, AnUndoneTableStaysGoneWhenAPartChanges) {
    ScriptedBom dialogs;
    dialogs.settings.textHeight = 0.2;
    AttributeClass templ;
    templ.SetTitle("Parts");
    ASSERT_TRUE(templ.AddField("Name", ATTR_STRING));
    ASSERT_TRUE(templ.AddField("Qty", ATTR_QTY));
    SolidClass* block = Block(0);
    AttributeClass* attribute = Attach(block, templ, "Block");
    AttributeClass* record = PlaceTable(Session().Click(Pt3D(20, 10, 0)), templ);
    ASSERT_NE(record, nullptr);
    ASSERT_FALSE(Live(ENT_LINE).empty());
    ASSERT_TRUE(Run(Session().Undo().Wait(200)));
    EXPECT_TRUE(Live(ENT_LINE).empty());
    EXPECT_TRUE(Live(ENT_TEXT).empty());
    EXPECT_NE(record->Flags().DeleteState(), ENT_LIVE);

    UndoList* history = undo_GetCurrent();
    ASSERT_NE(history, nullptr);
    history->InitList("Edit", 1);
    attribute->Undo(UNDO_MISC_DATA, 0);
    attribute->Field(0).text = "Other";
    link_Propagate(1, attribute);
    link_Propagate(1, block);
    history->CloseList();
    link_RegenerateDirty(0);
    EXPECT_TRUE(Live(ENT_LINE).empty());
    EXPECT_TRUE(Live(ENT_TEXT).empty());
    EXPECT_NE(record->Flags().DeleteState(), ENT_LIVE);

    ASSERT_TRUE(Run(Session().SaveAs().Wait(200)));
    std::map<int32_t, int> counts = CountByType(Saved());
    EXPECT_EQ(counts[ENT_SOLID], 1);
    EXPECT_EQ(counts[ENT_ATTRIBUTE], 1) << "the table record was saved";
    EXPECT_EQ(counts[ENT_LINE], 0);
    EXPECT_EQ(counts[ENT_TEXT], 0);
}

}  // namespace
}  // namespace torvex::test

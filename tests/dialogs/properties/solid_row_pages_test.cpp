// The Edit Object pages with a row per face or edge (shell, edge blends,
// drafts) and the hole page, in the program's wiring (Qt offscreen) over
// features the kernel builds on a 4 x 3 x 2 block, driven as the user
// drives them: rows picked in the list, values typed, Apply pushed. What a
// user relies on:
//   - each row's line and the group caption say which face or edge it is
//     and what it holds; the picked face or edge is marked on the body and
//     the mark goes when the page is left or reloaded;
//   - a value typed for a row survives picking another row, and Apply
//     writes every changed row (and only then records the feature);
//   - words, a draft of 90 degrees and rows whose record left the feature
//     are refused while the other rows are written; a value the kernel
//     cannot build is reported and the model and history stay as they were;
//   - the hole page's choices depend on each other and its kind switch
//     offers defaults measured from the stored hole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/curves/edge_eval.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/session/operations.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/dialogs/properties/solid/solid_blend_page.h"
#include "modeling/dialogs/properties/solid/solid_blend_value_pages.h"
#include "modeling/dialogs/properties/solid/solid_draft_page.h"
#include "modeling/dialogs/properties/solid/solid_hole_page.h"
#include "modeling/dialogs/properties/solid/solid_shell_page.h"
#include "modeling/tools/blends/blend_feature.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/geometry/fingerprint.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/properties/solid_page_harness.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int32_t kShellPage = 33, kBlendPage = 34, kHolePage = 36, kDraftPage = 38;

int16_t Undos() {
    return undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountUndo() : -1;
}

void ExpectRelative(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::fabs(expected)) << what;
}

// The face of the body whose outward normal is n.
int32_t FaceTowards(const SolidClass* solid, const Pt3D& n) {
    const tvk::Body& b = *solid->Body();
    for (int f = 0; f < b.faceCount(); ++f) {
        Pt3D normal;
        if (GEI_PlanarFaceNormal(b, f, &normal) && (normal - n).Length() < 1e-9)
            return b.faceId(f);
    }
    return -1;
}

// The top edges running along x (length 4) of the block centred on the origin.
std::vector<int32_t> TopEdgesAlongX(const SolidClass* block) {
    std::vector<int32_t> out;
    const tvk::Body& b = *block->Body();
    for (int e = 0; e < b.edgeCount(); ++e) {
        tvk::EdgeEnds ends;
        if (tvk::edgeEnds(b, e, ends) && ends.start.z > 0.99 && ends.end.z > 0.99 &&
            std::fabs(ends.start.y - ends.end.y) < 1e-9)
            out.push_back(b.edgeId(e));
    }
    std::sort(out.begin(), out.end());
    return out;
}

class SolidRowPages : public SolidPageHarness {
  public:
    void FailRegeneration() { FailNextRegeneration(); }
    // A block of 4 x 3 x 2 centred on the origin, hidden behind the feature made on it.
    SolidClass* Block() { return AddBlock(4, 3, 2); }

    // The feature linked to its source and built, then in the model.
    template <class Feature>
    Feature* AddFeature(SolidClass* source, Feature* feature, uint8_t link) {
        link_Add(source, feature, link, 0, LINK_STATE_HISTORY);
        EXPECT_EQ(feature->Update(), 1) << int(feature->IsSubType());
        source->Flags().hiddenState = 1;
        return Add(feature);
    }
    // An edge round (235) or an equal-distance chamfer (211) of the edges.
    BlendSolidClass* AddBlend(SolidClass* block, uint8_t subType, const std::vector<double>& values) {
        auto* blend = new BlendSolidClass();
        blend->SetSubType(subType);
        const std::vector<int32_t> edges = TopEdgesAlongX(block);
        for (std::size_t i = 0; i < values.size() && i < edges.size(); ++i) {
            int32_t f1 = -1, f2 = -1;
            soltool_EdgeFaces(block, edges[i], &f1, &f2);
            blend->SetEdgeBlend(edges[i], f1, f2, values[i], subType == 235 ? 1 : 0);
        }
        blend->data.D1 = values.front();
        return AddFeature(block, blend, LINK_SOLID_FILLET);
    }
    // A shell opened at the top, its right wall 0.2 thick, the others the default 0.1.
    ShellSolidClass* AddShell(SolidClass* block) {
        auto* shell = new ShellSolidClass();
        shell->SetSubType(230);
        shell->data.D1 = 0.1;
        shell->SetFaceThickness(FaceTowards(block, {0, 0, 1}), 0.0, 0);
        shell->SetFaceThickness(FaceTowards(block, {1, 0, 0}), 0.2, 0);
        return AddFeature(block, shell, LINK_SOLID_SHELL);
    }
    // A draft of the right face by 3 degrees and the front face by 0, pulled along z.
    TaperSolidClass* AddDraft(SolidClass* block) {
        auto* draft = new TaperSolidClass();
        draft->SetSubType(231);
        draft->SetFaceRecord(FaceTowards(block, {1, 0, 0}), 0, 3.0);
        draft->SetFaceRecord(FaceTowards(block, {0, -1, 0}), 0, 0.0);
        const Pt3D base(0, 0, -1);
        draft->AssignPts(&base, 1);
        draft->data.XAxis = {0, 0, 1};
        return AddFeature(block, draft, LINK_SOLID_TAPER);
    }

    static kelListControl* List(int32_t id) { return dynamic_cast<kelListControl*>(Control(id)); }
    static std::vector<std::string> Lines(int32_t id) {
        std::vector<std::string> out;
        kelListControl* list = List(id);
        int32_t count = 0;
        if (list == nullptr || !list->GetCount(&count))
            return out;
        for (int32_t i = 0; i < count; ++i) {
            char text[256] = {};
            list->GetText(i, text, sizeof text);
            out.emplace_back(text);
        }
        return out;
    }
    // The user picks the lines of a list (a selection change each).
    static void PickLines(int32_t id, const std::vector<int32_t>& lines) {
        kelListControl* list = List(id);
        ASSERT_NE(list, nullptr);
        if (list->IsMultiple()) {
            int32_t count = 0;
            list->GetCount(&count);
            for (int32_t i = 0; i < count; ++i)
                list->SetSel(i, std::find(lines.begin(), lines.end(), i) != lines.end());
        } else {
            list->SetCurSel(lines.empty() ? -1 : lines.front());
        }
        kelEventList changed(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(Window(), id, &changed);
    }
    static void Press(int32_t id) {
        kelEvent pressed(KEL_BTN_PRESSED, 5);
        kelDialog::SendEvent(Window(), id, &pressed);
    }
    static void Choose(int32_t id, int32_t data) {
        auto* list = dynamic_cast<kelDropDownControl*>(Control(id));
        ASSERT_NE(list, nullptr);
        list->SelectByData(data, nullptr);
        kelEventList changed(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(Window(), id, &changed);
    }
    static int32_t Chosen(int32_t id) {
        intptr_t data = -1;
        auto* list = dynamic_cast<kelDropDownControl*>(Control(id));
        if (list == nullptr || !list->GetSelData(&data, nullptr))
            return -1;
        return static_cast<int32_t>(data);
    }
    // The number a field shows (NaN for an empty field).
    static double Number(int32_t id) {
        const std::string text = Shown(id);
        return text.empty() ? std::nan("") : std::stod(text);
    }
    static bool Enabled(int32_t id) {
        kelControl* c = Control(id);
        return c != nullptr && IsWindowEnabled(c->GetHwnd());
    }
    template <class Kind>
    static Kind* PageOf(int32_t id) {
        return dynamic_cast<Kind*>(Page(id));
    }
};

// ---- shell ----------------------------------------------------------------------------------

TEST(ShellRows, OwnThicknessesComeFirstThenByFaceId) {
    // Faces 7 (own 0.1), 3 (default) and 12 (own 0.2): 7, 12, 3.
    std::vector<ShellFaceRow> rows(3);
    rows[0].faceId = 7;
    rows[1].faceId = 3;
    rows[1].usesDefault = 1;
    rows[2].faceId = 12;
    std::sort(rows.begin(), rows.end(), ShellRow_Compare);
    EXPECT_EQ(rows[0].faceId, 7);
    EXPECT_EQ(rows[1].faceId, 12);
    EXPECT_EQ(rows[2].faceId, 3);
}

TEST_F(SolidRowPages, TheShellListsItsFacesWithCaptionsMarksAndTheSelectCycle) {
    SolidClass* block = Block();
    ShellSolidClass* shell = AddShell(block);
    const int32_t top = FaceTowards(block, {0, 0, 1}), right = FaceTowards(block, {1, 0, 0});
    SelectSolids({shell});
    auto* page = PageOf<kelSolShellEditPage>(kShellPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ShownPages(), std::vector<int32_t>{kShellPage});
    ASSERT_EQ(page->Rows().size(), 6u);
    // The two faces with records first (by id), then the four with the default.
    const std::vector<ShellFaceRow>& rows = page->Rows();
    EXPECT_EQ(rows[0].faceId, std::min(top, right));
    EXPECT_EQ(rows[1].faceId, std::max(top, right));
    for (std::size_t i = 2; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].usesDefault, 1);
        if (i > 2) {
            EXPECT_LT(rows[i - 1].faceId, rows[i].faceId);
        }
    }
    const std::vector<std::string> lines = Lines(SHELLPAGE_LIST);
    char expected[64];
    std::snprintf(expected, sizeof expected, "Face_%04ld  0.2000", static_cast<long>(right));
    const int rightLine = rows[0].faceId == right ? 0 : 1;
    EXPECT_EQ(lines[rightLine], expected);
    std::snprintf(expected, sizeof expected, "Face_%04ld  %s", static_cast<long>(top),
                  IString_Text(SHELLPAGE_TEXT_OPEN).c_str());
    EXPECT_EQ(lines[1 - rightLine], expected) << "a thickness of 0 shows the open text";
    EXPECT_EQ(Shown(SHELLPAGE_GROUP), IString_Text(SHELLPAGE_TEXT_NO_FACE));
    EXPECT_FALSE(Enabled(SHELLPAGE_THICKNESS));

    // Captions: one row, several rows, none; the marks follow.
    PickLines(SHELLPAGE_LIST, {1});
    EXPECT_EQ(Shown(SHELLPAGE_GROUP), "Face 2 / 6");
    EXPECT_TRUE(Enabled(SHELLPAGE_THICKNESS));
    ASSERT_EQ(page->Marks().Parts().size(), 1u);
    EXPECT_EQ(page->Marks().Parts()[0].id, rows[1].faceId);
    PickLines(SHELLPAGE_LIST, {2, 3});
    EXPECT_EQ(Shown(SHELLPAGE_GROUP), "2 of 6 Selected");
    EXPECT_DOUBLE_EQ(Number(SHELLPAGE_THICKNESS), 0.1) << "both use the default";
    EXPECT_EQ(page->Marks().Parts().size(), 2u);
    PickLines(SHELLPAGE_LIST, {});
    EXPECT_EQ(Shown(SHELLPAGE_GROUP), IString_Text(SHELLPAGE_TEXT_NO_FACE));
    EXPECT_EQ(Shown(SHELLPAGE_THICKNESS), "");
    EXPECT_TRUE(page->Marks().Empty());

    // Three clicks: the walled faces, every face, the open faces; the caption
    // names the next click's selection.
    struct Click {
        uint32_t captionBefore;
        std::size_t selected;
    } clicks[] = {
        {SHELLPAGE_TEXT_SELECT_WALLED, 5}, {SHELLPAGE_TEXT_SELECT_ALL, 6}, {SHELLPAGE_TEXT_SELECT_OPEN, 1}};
    for (const Click& c : clicks) {
        EXPECT_EQ(Shown(SHELLPAGE_SELECT), IString_Text(c.captionBefore));
        Press(SHELLPAGE_SELECT);
        const auto n = static_cast<std::size_t>(std::count_if(
            page->Rows().begin(), page->Rows().end(), [](const ShellFaceRow& r) { return r.selected != 0; }));
        EXPECT_EQ(n, c.selected);
        EXPECT_EQ(page->Marks().Parts().size(), c.selected);
    }
    EXPECT_EQ(Shown(SHELLPAGE_SELECT), IString_Text(SHELLPAGE_TEXT_SELECT_WALLED));

    // A thickness typed for one row stays with it when the button selects others.
    PickLines(SHELLPAGE_LIST, {4});
    Type(SHELLPAGE_THICKNESS, "0.35");
    Press(SHELLPAGE_SELECT);  // the walled faces: every row but the open one
    EXPECT_DOUBLE_EQ(page->Rows()[4].current, 0.35);
    for (std::size_t i = 0; i < page->Rows().size(); ++i)
        if (i != 4 && page->Rows()[i].usesDefault != 0) {
            EXPECT_DOUBLE_EQ(page->Rows()[i].current, 0.1) << i;
        }

    // Another selection resets the page: no marks stay on the body.
    SelectSolids({block});
    EXPECT_TRUE(page->Marks().Empty());
}

TEST_F(SolidRowPages, TheShellWritesEveryEditedRowAndRefusesWords) {
    SolidClass* block = Block();
    ShellSolidClass* shell = AddShell(block);
    SelectSolids({shell});
    auto* page = PageOf<kelSolShellEditPage>(kShellPage);
    ASSERT_NE(page, nullptr);
    const int32_t a = page->Rows()[2].faceId, b = page->Rows()[3].faceId;
    const int16_t before = Undos();

    // Words: a beep, nothing written, no undo step.
    PickLines(SHELLPAGE_LIST, {2});
    beeps_.beeps = 0;
    Type(SHELLPAGE_THICKNESS, "thick");
    Apply();
    EXPECT_GE(beeps_.beeps, 1);
    EXPECT_EQ(Undos(), before);
    EXPECT_EQ(shell->FindEdgeRecord(a), nullptr);

    // A row edited, another picked and edited, Apply: both written in one step.
    PickLines(SHELLPAGE_LIST, {2});
    Type(SHELLPAGE_THICKNESS, "0.15");
    PickLines(SHELLPAGE_LIST, {3});
    Type(SHELLPAGE_THICKNESS, "0.25");
    Apply();
    EXPECT_EQ(Undos(), before + 1);
    double thickness = 0.0;
    int16_t kind = -1;
    ASSERT_EQ(shell->GetFaceThickness(a, &thickness, &kind), 1);
    EXPECT_DOUBLE_EQ(thickness, 0.15);
    ASSERT_EQ(shell->GetFaceThickness(b, &thickness, &kind), 1);
    EXPECT_DOUBLE_EQ(thickness, 0.25);
    EXPECT_DOUBLE_EQ(shell->data.D1, 0.1) << "walls still differ: the default stays";
    EXPECT_EQ(GEI_IsBodyValid(shell), 1);
}

// ---- blends ---------------------------------------------------------------------------------

// Each kind's record access, field labels, angle fields and feature value.
TEST_F(SolidRowPages, EachBlendKindHasItsFieldsLabelsAndRecords) {
    struct Case {
        int32_t kind;
        int values;
        int angles;  // bit i: field i is an angle
        BlendRecordAccess access;
        const char* firstLine;
    } cases[] = {
        {0xd00001, 1, 0, BlendRecordAccess::kOne, "Radius:"},
        {0x500002, 2, 0, BlendRecordAccess::kTwo, "Radius Y:"},
        {0x400800, 1, 0, BlendRecordAccess::kOne, "Width:"},
        {0x400200, 2, 0, BlendRecordAccess::kPoint, "Radius:"},
        {0xf00001, 1, 0, BlendRecordAccess::kOne, "L"},
        {0xf00002, 2, 0, BlendRecordAccess::kTwo, "X Radius:"},
        {0x600800, 2, 0, BlendRecordAccess::kPoint, "Width:"},
        {0x601000, 1, 0, BlendRecordAccess::kOne, "Width:"},
        {0xf00004, 2, 2, BlendRecordAccess::kTwo, "X Radius:"},
        {0xe00400, 4, 10, BlendRecordAccess::kFour, "X Radius:"},
        {0xe00100, 2, 0, BlendRecordAccess::kTwo, "X Radius:"},
        {0xe00200, 4, 0, BlendRecordAccess::kFour, "X Radius:"},
    };
    for (const Case& c : cases) {
        const BlendKindLayout* layout = BlendPage_Layout(c.kind);
        ASSERT_NE(layout, nullptr) << std::hex << c.kind;
        int values = 0, angles = 0;
        for (int i = 0; i < 4; ++i) {
            values += layout->forms[i] != BlendValueForm::kNone ? 1 : 0;
            angles |= layout->forms[i] == BlendValueForm::kAngle ? 1 << i : 0;
            EXPECT_EQ(layout->fieldLabels[i].Empty(), layout->forms[i] == BlendValueForm::kNone)
                << std::hex << c.kind;
        }
        EXPECT_EQ(values, c.values) << std::hex << c.kind;
        EXPECT_EQ(angles, c.angles) << std::hex << c.kind;
        EXPECT_EQ(layout->access, c.access) << std::hex << c.kind;
        EXPECT_EQ(layout->lineLabels[0].Text(), c.firstLine) << std::hex << c.kind;
    }
    EXPECT_EQ(BlendPage_Layout(0x100), nullptr) << "the two-value kind has its own page";
}

// The rows read and write the codes of their kind, and a position record
// that names another edge is not written.
TEST_F(SolidRowPages, BlendRowsLoadStoreAndFormatTheirRecords) {
    BlendSolidClass chamfer;  // 211 mode 0: 0xf00001
    chamfer.SetSubType(211);
    chamfer.SetEdgeBlend(15, 3, 4, 0.5, 0);
    BlendEdgeRow row;
    ASSERT_TRUE(BlendRow_Load(chamfer, 0, &row));
    EXPECT_EQ(row.edgeId, 15);
    EXPECT_DOUBLE_EQ(row.loaded[0], 0.5);
    EXPECT_EQ(BlendRow_FormatLine(chamfer, row).substr(0, 13), "Edge_15  L=0.");
    row.edited[0] = 0.75;
    bool written = false;
    ASSERT_TRUE(BlendRow_Store(chamfer, 0, row, &written));
    EXPECT_TRUE(written);
    int32_t ref3 = 0, ref4 = 0;
    double v = 0;
    int16_t kind = -1;
    ASSERT_TRUE(chamfer.GetEdgeBlend(15, &ref3, &ref4, &v, &kind));
    EXPECT_DOUBLE_EQ(v, 0.75);
    EXPECT_EQ(ref3, 3) << "the face references pass through";
    EXPECT_EQ(ref4, 4);

    BlendSolidClass varying;  // 211 mode 22: 0x600800, keyed by position
    varying.SetSubType(211);
    varying.data.S2 = 22;
    varying.SetEdgeDistances(1, 40, 0.5, 0.25);
    varying.SetEdgeDistances(2, 41, 0.5, 0.75);
    ASSERT_TRUE(BlendRow_Load(varying, 1, &row));
    EXPECT_EQ(row.edgeId, 41);
    EXPECT_DOUBLE_EQ(row.loaded[1], 0.75);
    row.edited[1] = 0.5;
    varying.SetEdgeDistances(2, 42, 0.5, 0.75);  // the record now names another edge
    written = false;
    EXPECT_FALSE(BlendRow_Store(varying, 1, row, &written));
    EXPECT_FALSE(written);
    double position = 0;
    varying.GetEdgeDistances(2, nullptr, nullptr, &position);
    EXPECT_DOUBLE_EQ(position, 0.75);

    BlendSolidClass angled;  // 175 mode 0: 0xf00004, the second value an angle
    angled.SetSubType(175);
    angled.SetEdgeBlend2(9, 1, 2, 0.25, 45.0, 0);
    ASSERT_TRUE(BlendRow_Load(angled, 0, &row));
    EXPECT_DOUBLE_EQ(row.loaded[1], 45.0) << "angles are not converted";
    const std::string line = BlendRow_FormatLine(angled, row);
    EXPECT_NE(line.find("Angle:=45"), std::string::npos) << line;
}

TEST_F(SolidRowPages, TheBlendPageShowsItsRowsAndWritesTheTypedRadius) {
    SolidClass* block = Block();
    BlendSolidClass* blend = AddBlend(block, 235, {0.25, 0.25});
    ASSERT_EQ(Solid_GetBlendKind(*blend, nullptr, nullptr), 0xd00001);
    SelectSolids({blend});
    auto* page = PageOf<kelSolBlendMultiEdgeEditPage>(kBlendPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ShownPages(), std::vector<int32_t>{kBlendPage});
    ASSERT_EQ(page->Rows().size(), 2u);
    EXPECT_EQ(Shown(BLENDPAGE_GROUP), IString_Text(BLENDPAGE_TEXT_BLEND_EDGE) + " 1 / 2");
    EXPECT_TRUE(page->FieldShown(0));
    EXPECT_FALSE(page->FieldShown(1));
    ASSERT_EQ(page->Marks().Parts().size(), 1u) << "the current row's edge is marked";
    EXPECT_EQ(page->Marks().Parts()[0].id, page->Rows()[0].edgeId);

    PickLines(BLENDPAGE_LIST, {1});
    EXPECT_EQ(Shown(BLENDPAGE_GROUP), IString_Text(BLENDPAGE_TEXT_BLEND_EDGE) + " 2 / 2");
    EXPECT_EQ(page->Marks().Parts()[0].id, page->Rows()[1].edgeId);
    const int16_t before = Undos();
    // Words: a beep, nothing written.
    beeps_.beeps = 0;
    Type(BLENDPAGE_FIELDS[0], "round");
    Apply();
    EXPECT_GE(beeps_.beeps, 1);
    EXPECT_EQ(Undos(), before);
    PickLines(BLENDPAGE_LIST, {1});
    Type(BLENDPAGE_FIELDS[0], "0.4");
    Apply();
    EXPECT_EQ(Undos(), before + 1);
    const double lost = 4.0 * (1 - kPi / 4) * (0.25 * 0.25 + 0.4 * 0.4);
    ExpectRelative(Volume(blend), 24.0 - lost, "block less both rounds");
    EXPECT_EQ(GEI_IsBodyValid(blend), 1);
    const int32_t second = TopEdgesAlongX(block)[1];
    double r = 0;
    ASSERT_TRUE(blend->GetEdgeBlend(second, nullptr, nullptr, &r, nullptr));
    EXPECT_DOUBLE_EQ(r, 0.4);
}

TEST_F(SolidRowPages, OnlyTheFeatureValueChangedRecordsOneStep) {
    SolidClass* block = Block();
    BlendSolidClass* blend = AddBlend(block, 211, {0.25, 0.25});  // 0xf00001: with a feature value
    SelectSolids({blend});
    ASSERT_NE(PageOf<kelSolBlendMultiEdgeEditPage>(kBlendPage), nullptr);
    const std::vector<BlendEdgeRec> records = *blend->data.BlendEdges;
    const int16_t before = Undos();
    Type(BLENDPAGE_FEATURE, "0.3");
    Apply();
    EXPECT_EQ(Undos(), before + 1);
    EXPECT_DOUBLE_EQ(blend->data.D6, 0.3);
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_DOUBLE_EQ((*blend->data.BlendEdges)[i].Value1, records[i].Value1) << "no edge record written";
}

TEST_F(SolidRowPages, ARowWhoseRecordLeftIsToldAndTheOtherRowIsWritten) {
    SolidClass* block = Block();
    BlendSolidClass* blend = AddBlend(block, 235, {0.25, 0.25});
    SelectSolids({blend});
    ASSERT_NE(PageOf<kelSolBlendMultiEdgeEditPage>(kBlendPage), nullptr);
    Type(BLENDPAGE_FIELDS[0], "0.3");
    PickLines(BLENDPAGE_LIST, {1});
    Type(BLENDPAGE_FIELDS[0], "0.35");
    // The first edge's record goes while the window is open.
    const int32_t gone = blend->data.BlendEdges->front().EdgeId;
    blend->data.BlendEdges->erase(blend->data.BlendEdges->begin());
    ShownBoxes().clear();
    Apply();
    EXPECT_EQ(BoxesSaid(SOLIDPAGE_TEXT_ROW_GONE, SOLIDPAGE_TEXT_ROWS_TITLE), 1);
    EXPECT_EQ(blend->FindEdgeRecord(gone), nullptr) << "the row is not written back";
    ASSERT_EQ(blend->data.BlendEdges->size(), 1u);
    EXPECT_DOUBLE_EQ(blend->data.BlendEdges->front().Value1, 0.35);
}

// A round whose radius varies between points of its edge (236, mode 3):
// the position rows mark the stored point and, while it differs, the
// edited one; after Apply only the new point.
TEST_F(SolidRowPages, APositionRowMovedShowsBothPointsUntilApplied) {
    SolidClass* block = Block();
    const int32_t edge = TopEdgesAlongX(block)[0];
    auto* round = new BlendSolidClass();
    round->SetSubType(236);
    round->SetEdgeDistances(1, edge, 0.2, 0.25);
    round->SetEdgeDistances(2, edge, 0.3, 1.0);
    round->data.D1 = 0.2;
    round->data.S1 = 3;
    round->RefFace1() = edge;
    link_Add(block, round, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    ASSERT_EQ(round->Update(), 1) << "the varying round was built";
    block->Flags().hiddenState = 1;
    Add(round);
    ASSERT_EQ(Solid_GetBlendKind(*round, nullptr, nullptr), 0x400200);
    SelectSolids({round});
    auto* page = PageOf<kelSolBlendMultiEdgeEditPage>(kBlendPage);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Rows().size(), 2u);
    EXPECT_TRUE(page->FieldShown(1)) << "the position field";
    // Without a feature value the group box and the list reach 25 further down
    // than on a round that has one; the list starts at the same place.
    kelRect group, list;
    ASSERT_TRUE(Control(BLENDPAGE_GROUP)->GetRect(&group, 1) && Control(BLENDPAGE_LIST)->GetRect(&list, 1));
    EXPECT_FALSE(IsWindowVisible(Control(BLENDPAGE_FEATURE)->GetHwnd()));
    EXPECT_EQ(page->Marks().Diamonds().size(), 1u);
    Type(BLENDPAGE_FIELDS[1], "0.75");
    PickLines(BLENDPAGE_LIST, {1});
    PickLines(BLENDPAGE_LIST, {0});
    ASSERT_EQ(page->Marks().Diamonds().size(), 2u) << "the stored and the edited point";
    Pt3D at;
    ASSERT_EQ(GEI_PointOnEdgeAt(block, edge, 0.75, &at), 1);
    EXPECT_LT((page->Marks().Diamonds()[1] - at).Length(), 1e-9);
    Apply();
    double position = 0.0;
    ASSERT_TRUE(round->GetEdgeDistances(1, nullptr, nullptr, &position));
    EXPECT_DOUBLE_EQ(position, 0.75);
    EXPECT_EQ(page->Rows().size(), 2u);
    ASSERT_EQ(page->Marks().Diamonds().size(), 1u) << "after Apply the point is where it was moved";
    EXPECT_LT((page->Marks().Diamonds()[0] - at).Length(), 1e-9);

    BlendSolidClass* constant = AddBlend(Block(), 211, {0.25, 0.25});  // 0xf00001: a feature value
    SelectSolids({constant});
    kelRect group2, list2;
    ASSERT_TRUE(Control(BLENDPAGE_GROUP)->GetRect(&group2, 1) && Control(BLENDPAGE_LIST)->GetRect(&list2, 1));
    EXPECT_TRUE(IsWindowVisible(Control(BLENDPAGE_FEATURE)->GetHwnd()));
    EXPECT_EQ(group.bottom - group2.bottom, 25);
    EXPECT_EQ(list.bottom - list2.bottom, 25);
    EXPECT_EQ(list.top, list2.top) << "no third or fourth field in either";
    EXPECT_EQ(group.top, group2.top);
}

// A value the kernel cannot build with (a negative radius or distance, walls
// that meet): the window says so once, and the feature, its body and the
// history are as they were.
TEST_F(SolidRowPages, AValueTheBuilderRefusesIsTakenBack) {
    struct Case {
        const char* name;
        std::function<SolidClass*(SolidRowPages&, SolidClass*)> make;
        std::function<void(SolidRowPages&)> edit;
    } cases[] = {
        {"fillet",
         [](SolidRowPages& t, SolidClass* b) {
             return t.AddBlend(b, 235, {0.25, 0.25});
         },
         [](SolidRowPages&) { Type(BLENDPAGE_FIELDS[0], "-0.25"); }},
        {"chamfer",
         [](SolidRowPages& t, SolidClass* b) {
             return t.AddBlend(b, 211, {0.25, 0.25});
         },
         [](SolidRowPages&) { Type(BLENDPAGE_FIELDS[0], "-0.25"); }},
        {"shell", [](SolidRowPages& t, SolidClass* b) { return t.AddShell(b); },
         [](SolidRowPages&) {
             // Walls that meet inside the block.
             PickLines(SHELLPAGE_LIST, {1, 2, 3, 4, 5});
             Type(SHELLPAGE_THICKNESS, "1.6");
         }},
        // The draft builder takes every angle below 90 degrees: the same
        // Apply over a regeneration that fails elsewhere.
        {"draft", [](SolidRowPages& t, SolidClass* b) { return t.AddDraft(b); },
         [](SolidRowPages& t) {
             Type(DRAFTPAGE_ANGLE, "5");
             t.FailRegeneration();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* feature = c.make(*this, Block());
        ASSERT_NE(feature, nullptr);
        const double volume = Volume(feature);
        const std::vector<BlendEdgeRec> records = *feature->data.BlendEdges;
        SelectSolids({feature});
        const int16_t before = Undos();
        ShownBoxes().clear();
        c.edit(*this);
        Apply();
        EXPECT_EQ(BoxesSaid(1627, 1628), 1);
        EXPECT_EQ(Undos(), before);
        ExpectRelative(Volume(feature), volume, "the body as it was");
        ASSERT_EQ(feature->data.BlendEdges->size(), records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_DOUBLE_EQ((*feature->data.BlendEdges)[i].Value1, records[i].Value1);
            EXPECT_DOUBLE_EQ((*feature->data.BlendEdges)[i].Value2, records[i].Value2);
        }
        EXPECT_EQ(GEI_IsBodyValid(feature), 1);
    }
}

TEST_F(SolidRowPages, TheTwoValuePageCopiesTheFirstValueIntoEveryRecordAndKeepsTheSecond) {
    // Two edge blends running from one radius to another (235, mode 4), the
    // first records at 0.25 and 0.25 with end radii 0.3 and 0.4.
    auto make = [&](double end) {
        SolidClass* block = Block();
        auto* blend = new BlendSolidClass();
        blend->SetSubType(235);
        blend->data.S1 = 4;
        for (int32_t e : TopEdgesAlongX(block)) {
            int32_t f1 = -1, f2 = -1;
            soltool_EdgeFaces(block, e, &f1, &f2);
            blend->SetEdgeBlend2(e, f1, f2, 0.25, end, 1);
        }
        blend->data.D1 = 0.25;
        blend->data.D2 = end;
        return AddFeature(block, blend, LINK_SOLID_FILLET);
    };
    BlendSolidClass* a = make(0.3);
    BlendSolidClass* b = make(0.4);
    ASSERT_TRUE(kelSolBlend2ValueEditPage::IsTwoValueBlend(a));
    EXPECT_FALSE(kelSolBlendMultiEdgeEditPage::IsMultiEdgeBlend(a));
    SelectSolids({a, b});
    EXPECT_EQ(ShownPages(), std::vector<int32_t>{57});
    EXPECT_DOUBLE_EQ(Number(BLEND2PAGE_FIRST), 0.25);
    EXPECT_EQ(Shown(BLEND2PAGE_SECOND), "") << "the end radii differ";
    Type(BLEND2PAGE_FIRST, "0.2");
    Apply();
    for (auto [blend, end] : {std::pair{a, 0.3}, std::pair{b, 0.4}}) {
        EXPECT_DOUBLE_EQ(blend->data.D1, 0.2);
        EXPECT_DOUBLE_EQ(blend->data.D2, end);
        for (const BlendEdgeRec& r : *blend->data.BlendEdges) {
            EXPECT_DOUBLE_EQ(r.Value1, 0.2);
            EXPECT_DOUBLE_EQ(r.Value2, end) << "the second value is kept";
        }
    }
    // A one-value kind selected with them hides the page.
    BlendSolidClass corner;
    corner.SetSubType(222);
    EXPECT_TRUE(kelSolBlend1ValueEditPage::IsOneValueBlend(&corner));
    EXPECT_FALSE(kelSolBlend2ValueEditPage::IsTwoValueBlend(&corner));
}

// ---- draft ----------------------------------------------------------------------------------

TEST_F(SolidRowPages, TheDraftListsItsFacesAndWritesOnlyChangedAngles) {
    SolidClass* block = Block();
    TaperSolidClass* draft = AddDraft(block);
    const int32_t right = FaceTowards(block, {1, 0, 0}), front = FaceTowards(block, {0, -1, 0});
    SelectSolids({draft});
    auto* page = PageOf<kelSolDraftEditPage>(kDraftPage);
    ASSERT_NE(page, nullptr);
    const std::vector<std::string> lines = Lines(DRAFTPAGE_LIST);
    ASSERT_EQ(lines.size(), 2u);
    char expected[64];
    std::snprintf(expected, sizeof expected, "Face_%04ld  3\xb0", static_cast<long>(right));
    EXPECT_EQ(lines[0], expected) << "degrees without minutes or seconds";
    std::snprintf(expected, sizeof expected, "Face_%04ld  ", static_cast<long>(front));
    EXPECT_EQ(lines[1], expected) << "a zero angle shows nothing";
    EXPECT_EQ(Shown(DRAFTPAGE_GROUP), "Face 1 / 2");
    ASSERT_EQ(page->Marks().Parts().size(), 1u);
    EXPECT_EQ(page->Marks().Parts()[0].id, right);

    // Apply with nothing changed: no undo step, nothing marked for rebuilding.
    const int16_t before = Undos();
    Apply();
    EXPECT_EQ(Undos(), before);

    // 90 degrees is refused with a message; the other face's typed angle is written.
    ShownBoxes().clear();
    Type(DRAFTPAGE_ANGLE, "90");
    PickLines(DRAFTPAGE_LIST, {1});
    EXPECT_EQ(Shown(DRAFTPAGE_GROUP), "Face 2 / 2");
    EXPECT_EQ(page->Marks().Parts()[0].id, front);
    Type(DRAFTPAGE_ANGLE, "2");
    Apply();
    EXPECT_EQ(BoxesSaid(DRAFTPAGE_TEXT_STEEP, 1030), 1);
    EXPECT_EQ(Undos(), before + 1);
    int32_t second = 0;
    double angle = 0;
    ASSERT_TRUE(draft->GetFaceRecord(right, &second, &angle));
    EXPECT_DOUBLE_EQ(angle, 3.0);
    ASSERT_TRUE(draft->GetFaceRecord(front, &second, &angle));
    EXPECT_DOUBLE_EQ(angle, 2.0);
    EXPECT_EQ(GEI_IsBodyValid(draft), 1);
}

// ---- hole -----------------------------------------------------------------------------------

class SolidHolePage : public SolidRowPages {
  protected:
    // A blind hole of diameter 1 and depth 1 in the block's top, of the kind.
    HoleClass* AddHole(uint8_t kind, int16_t location = 0, int16_t firstEnd = 0) {
        SolidClass* block = Block();
        auto* hole = new HoleClass(kind, firstEnd, 0);
        hole->SetDiameter(1.0, false);
        hole->SetLength1(1.0, false);
        hole->SetOptionC(location);
        hole->SetSecondDiameter(1.6, false);
        if (kind == 213)
            hole->SetSecondDepth(0.3, false);
        else if (kind == 214)
            hole->SetSecondAngle(30.0, false);
        auto* at = new PointClass(Pt3D(0, 0, 1));
        EXPECT_TRUE(ModelList->Append(at));
        link_Add(at, hole, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
        return AddFeature(block, hole, LINK_SOLID_HOLE);
    }
};

TEST_F(SolidHolePage, APlainHoleMadeCounterboredTakesTheDefaultsAndTheirVolume) {
    HoleClass* hole = AddHole(212);
    ExpectRelative(Volume(hole), 24.0 - kPi * 0.25 * 1.0, "plain blind hole");
    SelectSolids({hole});
    ASSERT_NE(PageOf<kelSolHoleEditPage>(kHolePage), nullptr);
    EXPECT_FALSE(Enabled(HOLEPAGE_DIAMETER2));
    EXPECT_EQ(Shown(HOLEPAGE_DIAMETER2), "");
    Choose(HOLEPAGE_KIND, 213);
    EXPECT_TRUE(Enabled(HOLEPAGE_DIAMETER2));
    EXPECT_DOUBLE_EQ(Number(HOLEPAGE_DIAMETER2), 1.1);
    EXPECT_DOUBLE_EQ(Number(HOLEPAGE_SECOND), 0.2);
    Apply();
    EXPECT_EQ(hole->GetHoleKind(), 213);
    EXPECT_DOUBLE_EQ(hole->GetSecondDiameter(false), 1.1);
    EXPECT_DOUBLE_EQ(hole->GetSecondDepth(false), 0.2);
    // The hole, then the bore's ring 0.2 deep.
    const double volume = 24.0 - kPi * 0.25 * 1.0 - kPi * (0.55 * 0.55 - 0.25) * 0.2;
    ExpectRelative(Volume(hole), volume, "counterbored hole");
    EXPECT_EQ(GEI_IsBodyValid(hole), 1);
}

TEST_F(SolidHolePage, TheKindSwitchShowsStoredValuesAgainAndPlainWritesNoSecondGroup) {
    HoleClass* hole = AddHole(213);
    SelectSolids({hole});
    ASSERT_NE(PageOf<kelSolHoleEditPage>(kHolePage), nullptr);
    EXPECT_DOUBLE_EQ(Number(HOLEPAGE_SECOND), 0.3);
    Choose(HOLEPAGE_KIND, 214);
    EXPECT_DOUBLE_EQ(Number(HOLEPAGE_DIAMETER2), 1.6) << "the second diameter stays";
    EXPECT_NE(Shown(HOLEPAGE_SECOND).find("45"), std::string::npos) << Shown(HOLEPAGE_SECOND);
    Choose(HOLEPAGE_KIND, 213);
    EXPECT_DOUBLE_EQ(Number(HOLEPAGE_SECOND), 0.3) << "the stored bore depth again";
    // A visit to the other kind leaves nothing a plain hole would write.
    Choose(HOLEPAGE_KIND, 214);
    Choose(HOLEPAGE_KIND, 212);
    EXPECT_FALSE(Enabled(HOLEPAGE_SECOND));
    Apply();
    EXPECT_EQ(hole->GetHoleKind(), 212);
    EXPECT_DOUBLE_EQ(hole->GetSecondDiameter(false), 1.6);
    EXPECT_DOUBLE_EQ(hole->GetSecondDepth(false), 0.3);
}

TEST_F(SolidHolePage, TheLocationDecidesTheFirstEndChoices) {
    struct Case {
        const char* name;
        int16_t location, firstEnd;
        int32_t shownFirst;  // selected in the first end list
        int32_t switchTo;    // then the location chosen
        int32_t firstAfter;  // the first end list's choice after it
    } cases[] = {
        {"placed at points, up to face", 1, 3, 2, 0, 3},
        {"on the solid, up to face", 0, 3, 3, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoleClass* hole = AddHole(212, c.location, c.firstEnd);
        SelectSolids({hole});
        ASSERT_NE(PageOf<kelSolHoleEditPage>(kHolePage), nullptr);
        EXPECT_EQ(Chosen(HOLEPAGE_END1), c.shownFirst);
        auto* list = dynamic_cast<kelDropDownControl*>(Control(HOLEPAGE_END1));
        EXPECT_EQ(list->GetCount(), c.location == 1 ? 3 : 4);
        Choose(HOLEPAGE_LOCATION, c.switchTo);
        EXPECT_EQ(Chosen(HOLEPAGE_END1), c.firstAfter);
        EXPECT_EQ(Enabled(HOLEPAGE_OFFSET), c.switchTo == 1);
    }
}
}  // namespace
}  // namespace torvex::test

// The Object Counts dialog over a document's model: the category rows of
// each type code, which entities each mode takes (deleted and program-hidden
// ones never, palette-hidden ones only in the all and hidden modes), the
// facet and display-point memory of solids, one walk of the model per mode
// however often it is chosen, the remembered mode, and the memory figures'
// text up to sizes that overflow 32 bits.
#include <gtest/gtest.h>

#include <string>

#include "modeling/acis/mesh/facets.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/analysis/object_counts.h"
#include "modeling/ui/controls/dropdown.h"
#include "tests/dialogs/analysis/massprop_fixture.h"

namespace torvex::test {
namespace {

// Rows are numbered as objcount_Category numbers them. The same number indexes
// ObjectCountRow::categories and locates the count's control at OBJCOUNT_FIRST_LABEL + 2 * row +
// 1, so the lines' count is at offset 19 and the solids' at offset 31.
constexpr int32_t kLinesRow = 9;
constexpr int32_t kSolidsRow = 15;

// An entity that is nothing but its type code.
class TypedEntity : public EntData {
  public:
    // The layer is left as EntData sets it. A test that checks modes other than the first puts the
    // entity on the current layer itself.
    explicit TypedEntity(int32_t type) {
        SetType(type);
        Flags().shown = 1;
    }
    int32_t Category() const override { return 0; }
};

class ObjectCounts : public DocDialogFixture {
  protected:
    // The flags are set before Append, so the line enters the model already visible and on the
    // current layer. The returned pointer lets a test change the flags in place, which has to
    // happen before the dialog walks the model.
    LineClass* Line(double y) {
        const Pt3D a(0, y, 0), b(5, y, 0);
        auto* line = new LineClass(&a, &b);
        line->Flags().shown = 1;
        line->Flags().layer = document->layers->GetCurrentIndex();
        EXPECT_TRUE(document->model->Append(line));
        return line;
    }
    // The selection is set first and the change event sent by hand afterwards, so the dialog finds
    // the new mode in the list when it handles the event.
    static void Choose(kelObjectCountDlgC& d, int32_t mode) {
        dynamic_cast<kelDropDownControl*>(d.FindControl(OBJCOUNT_MODES))->SetCurSel(mode);
        kelEventList changed(KEL_LIST_SELCHANGE);
        kelDialog::SendEvent(&d, OBJCOUNT_MODES, &changed);
    }
    // The buffer starts zeroed, so a control that yields no text reads as an empty string.
    static std::string Shown(kelObjectCountDlgC& d, int32_t id) {
        char text[64] = {};
        d.GetItemText(id, text, sizeof text);
        return text;
    }
    static void Push(kelObjectCountDlgC& d) {
        kelEventPushBtn pushed(KEL_BTN_PRESSED);
        kelDialog::SendEvent(&d, KEL_ID_OK, &pushed);
    }
    static std::string Section() { return "Object Counts"; }
};

TEST(ObjectCountRows, EveryTypeCodeFallsIntoItsRowOrNone) {
    struct Case {
        int32_t type;
        int32_t row;
    };
    // Old and new codes of one kind share a row: two for dimensions, three for splines, two for
    // surfaces. A code without a row gives -1, and so must plain numbers such as 0, 38 and -5,
    // because a row is used as an array index.
    const Case cases[] = {
        {ENT_CIRCLE, 0},
        {ENT_AUXVIEW, 1},
        {ENT_CONIC, 2},
        {ENT_HATCH, 3},
        {ENT_RENDER_DECAL, 4},
        {ENT_DIMENSION, 5},
        {ENT_OLD_DIMENSION, 5},
        {ENT_ELLIPSE, 6},
        {ENT_GROUP, 7},
        {ENT_LIGHT, 8},
        {ENT_LINE, 9},
        {ENT_MESH, 10},
        {ENT_PICT, 11},
        {ENT_POINT, 12},
        {ENT_POLY, 13},
        {ENT_SPLINE, 14},
        {ENT_ACURVE, 14},
        {ENT_BSPL, 14},
        {ENT_SOLID, 15},
        {ENT_SURF, 16},
        {ENT_ASURF, 16},
        {ENT_SYMBOL, 17},
        {ENT_TEXT, 18},
        {ENT_MATERIAL, -1},
        {ENT_GENERIC, -1},
        {ENT_VIEW, -1},
        {ENT_CP, -1},
        {ENT_RENDER_PROPS, -1},
        {0, -1},
        {1, -1},
        {38, -1},
        {-5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(objcount_Category(c.type), c.row) << c.type;
}

TEST(ObjectCountRows, MemoryFiguresKeepTheirUnitsBeyondThirtyTwoBits) {
    struct Case {
        int64_t bytes;
        int64_t items;
        const char* shown;
    };
    // The unit changes at 1024, 2097152 and 2147483648 bytes, and the cases sit on both sides of
    // each step. 2097151 / 1024 is 2047.999, which rounds to 2048.0 K, while one byte more gives
    // 2.0 M. The number is padded to five characters, and the bracketed item count appears only
    // when it is above zero.
    const Case cases[] = {
        {0, 0, "  0.0 Bytes"},
        {512, -1, "512.0 Bytes"},
        {1023, 0, "1023.0 Bytes"},
        {1024, 0, "  1.0 K"},
        {1536, 12, "  1.5 K(12)"},
        {2097151, 0, "2048.0 K"},
        {2097152, 0, "  2.0 M"},
        {3145728, 7, "  3.0 M(7)"},
        {2147483647LL, 0, "2048.0 M"},
        {2147483648LL, 0, "  2.0 G"},
        {5 * 2147483648LL, 100000, " 10.0 G(100000)"},
        {-20, 0, "-20.0 Bytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(objcount_BytesText(c.bytes, c.items), c.shown) << c.bytes;
}

TEST_F(ObjectCounts, ModesTakeTheirEntitiesAndDeletedOrProgramHiddenNone) {
    Line(0);
    Line(1)->Flags().selected = 1;
    Line(2)->Flags().shown = 0;                    // hidden through the Show palette
    Line(3)->Flags().hiddenState = 1;              // kept out of view by the program
    Line(4)->Flags().SetDeleteState(ENT_DELETED);  // deleted, kept for undo
    LineClass* elsewhere = Line(5);
    // The line itself stays flagged as shown. Only its layer is switched off, which separates this
    // case from the line hidden by its own flag.
    elsewhere->Flags().layer = document->layers->AddLayer("Other", 0, 0);
    document->layers->SetVisible(elsewhere->Flags().layer, 0);
    AddBlock({0, 0, 0}, 1, 2, 3);
    // The six codes land in three rows: two in row 5, three in row 14 and one in row 16. The
    // current layer is set on each because some modes may depend on the layer.
    for (int32_t type : {ENT_DIMENSION, ENT_OLD_DIMENSION, ENT_SPLINE, ENT_ACURVE, ENT_BSPL, ENT_SURF}) {
        auto* e = new TypedEntity(type);
        e->Flags().layer = document->layers->GetCurrentIndex();
        ASSERT_TRUE(document->model->Append(e));
    }

    kelObjectCountDlgC dialog(0, DLG_MODAL);
    ASSERT_NE(dialog.GetHwnd(), nullptr);
    struct Case {
        int32_t mode;
        int64_t lines;
        int64_t solids;
        int64_t dimensions;
    };
    // Each entry is mode, lines, solids, dimensions. Mode 0 takes four of the six lines: the plain
    // one, the selected one, the palette-hidden one and the one on the switched-off layer. Modes 3
    // and 4 find one line each and nothing else.
    const Case cases[] = {{0, 4, 1, 2}, {1, 2, 1, 2}, {2, 2, 1, 2}, {3, 1, 0, 0}, {4, 1, 0, 0}};
    for (const Case& c : cases) {
        Choose(dialog, c.mode);
        ASSERT_EQ(dialog.CurrentMode(), c.mode);
        const ObjectCountRow& row = dialog.Row(c.mode);
        EXPECT_EQ(row.categories[kLinesRow], c.lines) << c.mode;
        EXPECT_EQ(row.categories[kSolidsRow], c.solids) << c.mode;
        EXPECT_EQ(row.categories[5], c.dimensions) << c.mode;
        EXPECT_EQ(Shown(dialog, OBJCOUNT_FIRST_LABEL + 2 * kLinesRow + 1), std::to_string(c.lines));
        // A count of zero greys its control, so the solids' figure must be disabled in modes 3 and
        // 4 and enabled in the others.
        EXPECT_EQ(IsWindowEnabled(dialog.FindControl(OBJCOUNT_FIRST_LABEL + 2 * kSolidsRow + 1)->GetHwnd()),
                  c.solids != 0)
            << c.mode;
    }
    // Mode 4 is the current one here, yet the figures of mode 0 can still be read, since each mode
    // keeps its own row.
    const ObjectCountRow& all = dialog.Row(0);
    EXPECT_EQ(all.categories[14], 3) << "splines, kernel curves and B-splines";
    EXPECT_EQ(all.categories[16], 1) << "the plain surface";
    // Free memory depends on the machine, so only its sign can be checked.
    EXPECT_GT(all.freeMemory, 0);
}

TEST_F(ObjectCounts, SolidsCostTheirFacetsAndWireCurvesAndPlainSurfacesNothing) {
    SolidClass* block = AddBlock({0, 0, 0}, 1, 2, 3);
    // The block is given its facets before the dialog opens. Without them both sides of the facet
    // comparison could be zero and prove nothing, which is why the count is asserted to be
    // positive.
    Ent_GetFacetMesh(block, nullptr, 1);
    int32_t vertices = 0, facets = 0;
    Ent_CountFacets(block, &vertices, &facets);
    ASSERT_GT(facets, 0);
    int64_t wireBytes = 0, wirePoints = 0;
    // The three calls add to the same totals, so wirePoints ends as the sum over edge, iso and
    // silhouette curves.
    objcount_AddCurvePoints(block->EdgeCurves(), &wireBytes, &wirePoints);
    objcount_AddCurvePoints(block->IsoCurves(), &wireBytes, &wirePoints);
    objcount_AddCurvePoints(block->SilhouetteCurves(), &wireBytes, &wirePoints);
    const LineClass* line = Line(7);
    // This surface has no body behind it. Were it charged for facets or points, the exact sums
    // below would no longer match.
    auto* plain = new TypedEntity(ENT_SURF);
    ASSERT_TRUE(document->model->Append(plain));

    kelObjectCountDlgC dialog(0, DLG_MODAL);
    const ObjectCountRow& row = dialog.Row(0);
    // The counts are widened to 64 bits before they are multiplied. With 8 vertices and 12 facets,
    // for example, the figure would be 8 * 24 + 12 * 40 = 672 bytes.
    EXPECT_EQ(row.facetBytes, int64_t{vertices} * 24 + int64_t{facets} * 40);
    EXPECT_EQ(row.facets, facets);
    EXPECT_EQ(row.points, wirePoints + line->NumDPoints());
    EXPECT_EQ(row.pointBytes, row.points * 12);
    EXPECT_EQ(Shown(dialog, OBJCOUNT_FACET_MEMORY), objcount_BytesText(row.facetBytes, row.facets));
}

TEST_F(ObjectCounts, EachModeWalksTheModelOnceAndTheChoiceIsRemembered) {
    Line(0);
    {
        kelObjectCountDlgC dialog(0, DLG_MODAL);
        EXPECT_EQ(dialog.CurrentMode(), 0) << "no stored mode opens on the first";
        EXPECT_EQ(dialog.Walks(), 1);
        Choose(dialog, 1);
        Choose(dialog, 2);
        // Kept for comparison after mode 1 is chosen a second time, when the stored row must come
        // back unchanged.
        const int64_t firstFree = dialog.Row(1).freeMemory;
        Line(9);  // the model is not watched while the dialog is open
        Choose(dialog, 1);
        Choose(dialog, 0);
        Choose(dialog, 2);
        // Opening walks for mode 0, and the first choices of modes 1 and 2 add a walk each. The
        // three later choices add none, so the line appended in between stays uncounted.
        EXPECT_EQ(dialog.Walks(), 3) << "modes 0, 1 and 2, each once";
        EXPECT_EQ(dialog.Row(1).freeMemory, firstFree);
        EXPECT_EQ(dialog.Row(1).categories[kLinesRow], 1);
        Choose(dialog, 3);
        Push(dialog);
        EXPECT_EQ(dialog.GetResult(), 1);
    }
    {
        // The unnamed dialog serves only to give the path of the settings file.
        IniFile ini(kelObjectCountDlgC(0, DLG_MODAL).GetIniFileName(nullptr, 0), false);
        // The mode is stored as its name and not as its number, which is why a text in another
        // language cannot be matched further down.
        EXPECT_EQ(ini.GetText(Section().c_str(), "CntMode", ""), kelObjectCountDlgC::ModeName(3));
    }
    kelObjectCountDlgC reopened(0, DLG_MODAL);
    EXPECT_EQ(reopened.CurrentMode(), 3);
    // The dialog opens straight on the stored mode. Walking for mode 0 first would make this 2.
    EXPECT_EQ(reopened.Walks(), 1);

    // A text that names no mode (another language's) opens on the first.
    {
        // The block ends the writer's life before the next dialog reads the setting.
        IniFile ini(reopened.GetIniFileName(nullptr, 0), true);
        ini.WriteString(Section().c_str(), "CntMode", "Alle Objekte");
    }
    kelObjectCountDlgC foreign(0, DLG_MODAL);
    EXPECT_EQ(foreign.CurrentMode(), 0);
}

TEST_F(ObjectCounts, AnEmptyModelShowsZeroesGreyedAndNoItemCounts) {
    kelObjectCountDlgC dialog(0, DLG_MODAL);
    for (int32_t k = 0; k < OBJCOUNT_ROWS; ++k) {
        EXPECT_EQ(Shown(dialog, OBJCOUNT_FIRST_LABEL + 2 * k + 1), "0") << k;
        EXPECT_FALSE(IsWindowEnabled(dialog.FindControl(OBJCOUNT_FIRST_LABEL + 2 * k + 1)->GetHwnd())) << k;
    }
    EXPECT_EQ(Shown(dialog, OBJCOUNT_FACET_MEMORY), "  0.0 Bytes");
    EXPECT_EQ(Shown(dialog, OBJCOUNT_POINT_MEMORY), "  0.0 Bytes");
    // An item count of -1 leaves out the brackets, as free memory has no items to count.
    EXPECT_EQ(Shown(dialog, OBJCOUNT_FREE_MEMORY), objcount_BytesText(dialog.Row(0).freeMemory, -1));
    // Valid modes run from 0 to 4, matching the five entries of the list. The first number past
    // them gives an empty name.
    EXPECT_EQ(kelObjectCountDlgC::ModeName(5), "");
    EXPECT_EQ(dynamic_cast<kelDropDownControl*>(dialog.FindControl(OBJCOUNT_MODES))->GetCount(), 5);
}

}  // namespace
}  // namespace torvex::test

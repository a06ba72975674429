// The Mesh Parameters dialog over solids of a document: the starting values
// each display resolution implies (lengths shown in the document's unit and
// answered in inches), fields that do not read disabling OK and Preview,
// values outside their ranges refused with a message, Preview's counts
// growing as the normal tolerance shrinks, and Cancel (or a plain close)
// after Preview giving the entities back the facets of their own resolution.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "modeling/acis/mesh/facets.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/display/mesh_params.h"
#include "modeling/ui/controls/checkbox.h"
#include "tests/dialogs/analysis/massprop_fixture.h"

namespace torvex::test {
namespace {

// Drives the dialog without a user by handing it events through kelDialog::SendEvent and reading
// back its fields, its answers and the facets left on the entities. Start has to come first,
// because the typing, checking and pushing helpers act on a dialog that has had its init event.
// Two things outlive a dialog: the display preferences provider, which SetUnit replaces for the
// whole program, and the facets stored on the solids, which Preview changes. The tests therefore
// count facets before and after, and the fixture puts the provider back.
class MeshParams : public DocDialogFixture {
  protected:
    void SetUp() override {
        DocDialogFixture::SetUp();
        // Taken before a test can call SetUnit, so TearDown gives back the provider that was there
        // at the start.
        prefs_ = TXT_GetDisplayPrefsProvider();
    }
    void TearDown() override {
        TXT_SetDisplayPrefsProvider(prefs_);
        DocDialogFixture::TearDown();
    }
    static void SetUnit(int16_t unit) {
        TXT_DisplayPrefs prefs = TXT_GetDisplayPrefs();
        prefs.UnitType = unit;
        // The lambda holds its own copy of the preferences, so it stays valid after this function
        // returns. Only the unit differs from what the previous provider answered.
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    }
    SolidClass* Sphere(double radius) {
        SolidClass* s = AddSolid(tvk::makeSphere({0, 0, 0}, radius));
        // Facets the new solid at once, so that Facets has a mesh to count before any dialog
        // opens.
        Ent_GetFacetMesh(s, nullptr, 1);
        return s;
    }
    static int32_t Facets(EntData* e) {
        int32_t points = 0, facets = 0;
        Ent_CountFacets(e, &points, &facets);
        return facets;
    }
    static void Start(kelDialog& d) {
        kelEventDlg start(KEL_DLG_INIT);
        kelDialog::SendEvent(&d, d.GetId(), &start);
    }
    static void Push(kelDialog& d, int32_t id) {
        kelEventPushBtn pushed(KEL_BTN_PRESSED);
        kelDialog::SendEvent(&d, id, &pushed);
    }
    // Text typed into a field (the dialog's own text is not typing).
    static void Type(kelDialog& d, int32_t id, const char* text) {
        // The text goes in before the event, so a handler that reads the field on the event finds
        // the new text.
        d.SetItemText(id, text);
        kelEventEdit changed(KEL_EDIT_TEXTCHANGE);
        kelDialog::SendEvent(&d, id, &changed);
    }
    static void Fine(kelDialog& d, bool on) {
        // Sets the wanted state outright instead of toggling it, so the call does not depend on
        // how the box stood. The event then tells the dialog.
        dynamic_cast<kelCheckBtnControl*>(d.FindControl(MESHPARAMS_FINE))->SetCheck(on ? 1 : 0);
        kelEventCheckBtn clicked(KEL_CHECK_CLICKED);
        kelDialog::SendEvent(&d, MESHPARAMS_FINE, &clicked);
    }
    static bool Enabled(kelDialog& d, int32_t id) { return IsWindowEnabled(d.FindControl(id)->GetHwnd()); }
    static std::string Shown(kelDialog& d, int32_t id) {
        char text[64] = {};
        d.GetItemText(id, text, sizeof text);
        return text;
    }

    TXT_DisplayPrefsProvider prefs_;
};

TEST_F(MeshParams, StartingValuesFollowTheResolutionAndLengthsShowInTheDocumentUnit) {
    struct Case {
        uint8_t code;
        bool fine;
        double grid, normal, edgeDivisor;  // divisor 0: no edge length
    };
    // Only codes 4 and 5 start with a grid aspect ratio, and only they gain an edge length from
    // fine facets. Code 3 with fine facets on must start exactly as it does without them.
    const Case cases[] = {
        {1, false, 0, 20, 0}, {2, false, 0, 16, 0}, {3, false, 0, 12, 0}, {4, false, 6, 5, 0},
        {5, false, 7, 7, 0},  {4, true, 6, 5, 45},  {5, true, 7, 7, 10},  {3, true, 0, 12, 0},
    };
    for (int16_t unit : {UNIT_INCH, UNIT_MM}) {
        SetUnit(unit);
        for (const Case& c : cases) {
            SolidClass* block = AddBlock({0, 0, 0}, 1, 2, 2);  // diagonal 3
            block->Flags().displayMode = c.code;
            block->SetFineFacets(c.fine);
            kelMeshParamsDlgC d(block, 0, DLG_MODAL);
            Start(d);
            // For example, code 5 with fine facets gives 3.0 / 10 = 0.3 inch, which the field
            // shows as 7.62 when the unit is millimetres.
            const double edge = c.edgeDivisor > 0 ? 3.0 / c.edgeDivisor : 0.0;
            // No expected length is negative, so a read that leaves this value alone fails the
            // check below, even where 0 is expected.
            double shownEdge = -1;
            d.GetItemDouble(MESHPARAMS_EDGE, &shownEdge);
            EXPECT_NEAR(shownEdge, UNIT_ToDisplay(edge, unit), 1e-3) << int{c.code} << " " << unit;
            EXPECT_EQ(Shown(d, MESHPARAMS_POLYGONS), "???");
            Push(d, KEL_ID_OK);
            ASSERT_EQ(d.GetResult(), 1) << int{c.code};
            EXPECT_DOUBLE_EQ(d.GetParam1(), c.grid) << int{c.code};
            EXPECT_DOUBLE_EQ(d.GetParam2(), 0.0);
            EXPECT_NEAR(d.GetParam3(), c.normal, 1e-9) << int{c.code};
            // Compared with the length in inches for both units, so an answer left in millimetres
            // would fail.
            EXPECT_NEAR(d.GetParam4(), edge, 1e-4) << int{c.code} << " " << unit;
            EXPECT_EQ(d.GetFlag(), 0);
        }
    }
}

TEST_F(MeshParams, UnreadableFieldsDisableOkAndPreviewAndBadRangesAreRefused) {
    SolidClass* block = AddBlock({0, 0, 0}, 1, 2, 2);
    // A resolution without fine facets, so the dialog opens with the refinement off and the grid
    // field unread.
    block->Flags().displayMode = 3;
    {
        kelMeshParamsDlgC d(block, 0, DLG_MODAL);
        Start(d);
        Type(d, MESHPARAMS_NORMAL, "12");
        EXPECT_TRUE(Enabled(d, KEL_ID_OK));
        EXPECT_TRUE(Enabled(d, MESHPARAMS_PREVIEW));
        Type(d, MESHPARAMS_NORMAL, "abc");
        EXPECT_FALSE(Enabled(d, KEL_ID_OK));
        EXPECT_FALSE(Enabled(d, MESHPARAMS_PREVIEW));
        // The grid aspect ratio is read only with the fine refinement on.
        Type(d, MESHPARAMS_NORMAL, "12");
        // Unreadable text in a field that is not read must leave OK enabled.
        Type(d, MESHPARAMS_GRID, "wide");
        EXPECT_TRUE(Enabled(d, KEL_ID_OK));
        Fine(d, true);  // shows the grid aspect ratio again
        EXPECT_TRUE(Enabled(d, KEL_ID_OK));
        // Typed again because switching the refinement on replaced the earlier text with a number.
        Type(d, MESHPARAMS_GRID, "wide");
        EXPECT_FALSE(Enabled(d, KEL_ID_OK));
        Fine(d, false);
        EXPECT_TRUE(Enabled(d, KEL_ID_OK));
    }
    struct Case {
        int32_t field;
        const char* typed;
    };
    // Each of these reads as a number, so the buttons stay enabled and the refusal has to come
    // from the range check. The normal tolerance must be above 0 and at most 90, and the two
    // lengths must not be negative.
    const Case refused[] = {{MESHPARAMS_NORMAL, "0"},
                            {MESHPARAMS_NORMAL, "-1"},
                            {MESHPARAMS_NORMAL, "91"},
                            {MESHPARAMS_SURFACE, "-0.1"},
                            {MESHPARAMS_EDGE, "-2"}};
    for (const Case& c : refused) {
        // Each button gets a fresh dialog, so a refusal by OK cannot affect what Preview is seen
        // to do.
        for (int32_t button : {KEL_ID_OK, MESHPARAMS_PREVIEW}) {
            boxes().clear();
            const int32_t before = Facets(block);
            kelMeshParamsDlgC d(block, 0, DLG_MODAL);
            Start(d);
            Type(d, c.field, c.typed);
            Push(d, button);
            EXPECT_FALSE(d.IsFinished()) << c.typed;
            EXPECT_EQ(boxes().size(), 1u) << c.typed;
            EXPECT_EQ(Shown(d, MESHPARAMS_POLYGONS), "???") << c.typed;
            EXPECT_EQ(Facets(block), before) << c.typed;
        }
    }
    // 90 degrees and zero lengths are taken.
    boxes().clear();
    kelMeshParamsDlgC d(block, 0, DLG_MODAL);
    Start(d);
    // The upper limit itself is allowed. Zero is refused for the normal tolerance but accepted for
    // the edge length.
    Type(d, MESHPARAMS_NORMAL, "90");
    Type(d, MESHPARAMS_EDGE, "0");
    Push(d, KEL_ID_OK);
    EXPECT_EQ(d.GetResult(), 1);
    EXPECT_TRUE(boxes().empty());
    EXPECT_NEAR(d.GetParam3(), 90.0, 1e-9);
}

TEST_F(MeshParams, PreviewCountsGrowAsTheNormalToleranceShrinksAndCancelRestores) {
    SolidClass* sphere = Sphere(2.0);
    sphere->Flags().displayMode = 1;
    // Sphere asked for facets before the display mode was set, so they are asked for again and the
    // baseline belongs to mode 1.
    Ent_GetFacetMesh(sphere, nullptr, 1);
    const int32_t own = Facets(sphere);
    ASSERT_GT(own, 0);
    {
        kelMeshParamsDlgC d(sphere, 0, DLG_MODAL);
        Start(d);
        // Starting from 0 makes the first preview show at least one polygon; each later one must
        // beat the one before.
        int64_t last = 0;
        for (const char* tolerance : {"20", "10", "5", "2.5"}) {
            Type(d, MESHPARAMS_NORMAL, tolerance);
            Push(d, MESHPARAMS_PREVIEW);
            // Without a finished preview the field still holds question marks, on which std::stoll
            // throws and fails the test.
            const int64_t polygons = std::stoll(Shown(d, MESHPARAMS_POLYGONS));
            EXPECT_GT(std::stoll(Shown(d, MESHPARAMS_NODES)), 0) << tolerance;
            EXPECT_GT(polygons, last) << tolerance;
            EXPECT_FALSE(Enabled(d, MESHPARAMS_PREVIEW)) << "nothing changed since the preview";
            EXPECT_TRUE(Enabled(d, KEL_ID_OK));
            last = polygons;
        }
        EXPECT_EQ(Facets(sphere), last) << "the preview shows on the entity";
        Push(d, KEL_ID_CANCEL);
        EXPECT_EQ(d.GetResult(), 0);
        EXPECT_EQ(Facets(sphere), own);
    }
    {
        // A close of the window after a preview is a cancel too.
        kelMeshParamsDlgC d(sphere, 0, DLG_MODAL);
        // No button ends this dialog. It is destroyed at the end of the block, and the count is
        // checked only after that.
        Start(d);
        Type(d, MESHPARAMS_NORMAL, "3");
        Push(d, MESHPARAMS_PREVIEW);
        // Proves the preview really changed the facets; otherwise the check after the block would
        // pass with nothing restored.
        ASSERT_NE(Facets(sphere), own);
    }
    EXPECT_EQ(Facets(sphere), own);
}

TEST_F(MeshParams, FixedPreviewFacetsEveryVisibleSolidAndCountsTheirSum) {
    SolidClass* a = Sphere(1.0);
    SolidClass* b = Sphere(3.0);
    SolidClass* hidden = Sphere(2.0);
    // Hidden only after it was faceted, so it has a count of its own that the preview must leave
    // alone.
    hidden->Flags().shown = 0;
    const int32_t hiddenBefore = Facets(hidden);
    kelMeshParamsDlgC d(a, 0, DLG_MODAL);
    // The dialog is opened on one sphere only; with this set before Start, its preview covers the
    // other visible one as well.
    d.SetFixed();
    Start(d);
    Type(d, MESHPARAMS_NORMAL, "8");
    Push(d, MESHPARAMS_PREVIEW);
    EXPECT_EQ(std::stoll(Shown(d, MESHPARAMS_POLYGONS)), int64_t{Facets(a)} + Facets(b));
    EXPECT_EQ(Facets(hidden), hiddenBefore);
    Push(d, KEL_ID_OK);
    EXPECT_EQ(d.GetResult(), 1);
    EXPECT_NEAR(d.GetParam3(), 8.0, 1e-9);
}

}  // namespace
}  // namespace torvex::test

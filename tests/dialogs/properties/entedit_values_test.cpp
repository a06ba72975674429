// The value helpers of the Edit Object pages on real edit fields: one value
// shown for several objects (blank and the varying sentinel when they
// differ by 1e-8 or more, lengths in the display unit), the test whether the
// user changed a field as the field shows it (expressions, blanks, text that
// does not read, angles in degrees, minutes and seconds), the control keys
// of the window's dump and the page table itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ui/controls/edit.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

// Stands in for the beep port and counts the calls, so a test can tell a silent refusal from one
// the user hears.
class CountingBeeps : public BeepPort {
  public:
    void win_Beep() override { ++beeps; }
    int beeps = 0;
};

// Gives each test a live display format and a beep counter around the controls of the base
// fixture. Both hooks refer to members of the fixture, so they may stay installed only while it
// exists.
class EntEditValues : public ControlsFixture {
  protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // Four decimals decide what counts as shown in these tests: 1.23456 appears in a field as
        // 1.2346.
        prefs_.DisplayDecimalDigits = 4;
        // The provider captures the fixture and returns prefs_ as it is at the moment of the call,
        // so a test can change the unit or angle style later without installing the provider
        // again.
        TXT_SetDisplayPrefsProvider([this] { return prefs_; });
        beep_SetPort(&beeps_);
    }
    void TearDown() override {
        // The port and the provider point into this object, so both are taken out before the base
        // is torn down and the members are destroyed.
        beep_SetPort(nullptr);
        TXT_SetDisplayPrefsProvider(nullptr);
        ControlsFixture::TearDown();
    }
    // The id also shifts the field down, so id 1 lies between 11 and 31. Loops ask for the same id
    // on each pass, which is why the tests hold the returned pointer and don't look a field up by
    // its id.
    kelEditControl* Field(int32_t id) {
        return Add<kelEditControl>(id, 0u, "", kelRect(10, 10 + id, 120, 30 + id));
    }
    // A number as the document's format shows it in a field.
    std::string Shown(double value) {
        // Expected texts go through a scratch field of their own id, 90, so they follow the format
        // in prefs_ and no test has to spell out decimals. The value is taken as it stands: a
        // millimetre text needs 25.4 passed in, not 1.
        kelEditControl* field = Field(90);
        field->SetDouble(value, 0, 16);
        return TextOf(field);
    }
    static std::string TextOf(kelUserObj* field) {
        // The zeroed buffer makes the result an empty string if the control writes nothing into
        // it.
        char text[64] = {};
        field->GetText(text, sizeof text);
        return text;
    }

    TXT_DisplayPrefs prefs_;
    CountingBeeps beeps_;
};

TEST_F(EntEditValues, MixedValuesVaryFromOneHundredMillionthAndShowInTheDisplayUnit) {
    struct Case {
        const char* what;
        double second;
        bool varies;
    };
    // The first object has X 1.0, so the second values differ by 0, 1e-9 and 1e-5. Only the last
    // reaches the limit of 1e-8.
    const Case cases[] = {
        {"equal", 1.0, false},
        {"below the tolerance", 1.000000001, false},
        {"above it", 1.00001, true},
    };
    for (const Case& c : cases) {
        // Adding accumulates count and flags, so each case needs a newly initialised value.
        MixedValue mv;
        MixedValue_Init(&mv, 1);
        // Only X and Y get fields. Z is left without one to show that a varying coordinate with no
        // field is still flagged and doesn't make the show fail.
        mv.xControl = Field(1);
        mv.yControl = Field(2);
        MixedValue_Add(&mv, Pt3D(1.0, 2.0, 3.0));
        MixedValue_Add(&mv, Pt3D(c.second, 2.0, 7.0));
        EXPECT_EQ(mv.count, 2) << c.what;
        EXPECT_EQ(mv.xFlag != 0, c.varies) << c.what;
        EXPECT_NE(mv.zFlag, 0) << "Z differs by 4 whatever X does";
        EXPECT_TRUE(MixedValue_Show(&mv)) << c.what;
        if (c.varies) {
            EXPECT_EQ(TextOf(mv.xControl), "") << c.what;
            // Checked after the show, when the field is blank and the stored X has been replaced
            // by the sentinel. That sentinel is what a page later passes as the previous value.
            EXPECT_EQ(mv.value.x, ENTEDIT_VARIES) << c.what;
        } else {
            EXPECT_EQ(TextOf(mv.xControl), Shown(1.0)) << c.what;
        }
        // Each coordinate is judged alone: Y is 2.0 in both objects and stays readable even when X
        // goes blank.
        EXPECT_EQ(TextOf(mv.yControl), Shown(2.0)) << c.what;
    }

    // Lengths: one inch shows as 25.4 in a millimetre document and reads back in inches.
    prefs_.UnitType = UNIT_MM;
    MixedValue mm;
    // The 0 here marks a length, which is converted to the display unit; the cases above pass 1.
    MixedValue_Init(&mm, 0);
    mm.xControl = Field(3);
    MixedValue_Add(&mm, Pt3D(1.0, 0.0, 0.0));
    ASSERT_TRUE(MixedValue_Show(&mm));
    EXPECT_EQ(TextOf(mm.xControl), Shown(25.4));
    // The expression is worked out in the display unit first: 2*25.4 is 50.8 mm, and divided by
    // 25.4 that gives the 2.0 inches expected below.
    mm.xControl->SetText("2*25.4");
    Pt3D out;
    // Starting at -1, which is neither answer, shows that the read really sets both flags. The
    // flag for Z may be left out with a null.
    int16_t xSame = -1, ySame = -1;
    EXPECT_TRUE(MixedValue_Read(&mm, &out, &xSame, &ySame, nullptr));
    EXPECT_EQ(xSame, 0);
    EXPECT_EQ(ySame, 1) << "a coordinate without a field is unchanged";
    EXPECT_NEAR(out.x, 2.0, 1e-12);
}

TEST_F(EntEditValues, ShowControlsWithNoValuesHidesTheFieldsAndTheirLabels) {
    MixedValue mv;
    MixedValue_Init(&mv, 0);
    mv.xControl = Field(1);
    mv.yControl = Field(2);
    // The label is an ordinary control found by its id, 40, which is handed to the call below; the
    // zeros stand for coordinates that have no label here.
    auto* label = Add<kelEditControl>(40, 0u, "X:", kelRect(130, 10, 160, 30));
    EXPECT_FALSE(MixedValue_ShowControls(&mv, false, 40, 0, 0)) << "inactive: nothing happens";
    EXPECT_TRUE(label->IsVisible());
    // Active but with nothing added yet: the count of zero is what hides the fields and the label.
    // These steps build on each other, so the value must stay empty until this call has been
    // checked.
    EXPECT_FALSE(MixedValue_ShowControls(&mv, true, 40, 0, 0));
    EXPECT_FALSE(mv.xControl->IsVisible());
    EXPECT_FALSE(mv.yControl->IsVisible());
    EXPECT_FALSE(label->IsVisible());
    // One added object is enough to bring the same controls back.
    MixedValue_Add(&mv, Pt3D(1, 2, 3));
    EXPECT_TRUE(MixedValue_ShowControls(&mv, true, 40, 0, 0));
    EXPECT_TRUE(mv.xControl->IsVisible());
    EXPECT_TRUE(label->IsVisible());
}

TEST_F(EntEditValues, AFieldCountsAsChangedOnlyWhenItDiffersAsTheFieldShowsIt) {
    struct Case {
        const char* typed;  // null: the previous value as the field shows it
        double previous;
        bool changed;
        double value;
        int beeps;
    };
    // In the first row the field reads back 1.2346, which is about 4e-5 away from 1.23456 and far
    // over the tolerance. It still counts as unchanged because the previous value is compared as
    // the field shows it; otherwise merely opening a page and applying it would round the object.
    const Case cases[] = {
        {nullptr, 1.23456, false, 1.2346, 0},  // left as shown: 1.2346 both ways
        {"2*3", 1.0, true, 6.0, 0},            // an expression
        {"", 1.0, false, 0.0, 0},              // empty: unchanged, no beep
        {"2*", 1.0, false, 0.0, 1},            // does not read: unchanged, one beep
        {"abc", 1.0, false, 0.0, 1},
        {"0", ENTEDIT_VARIES, true, 0.0, 0},  // a blank varying field typed 0
        {"1.000000001", 1.0, false, 1.0, 0},  // below the tolerance
    };
    for (const Case& c : cases) {
        kelEditControl* field = Field(5);
        if (c.typed == nullptr)
            field->SetDouble(c.previous, 0, 16);
        else
            field->SetText(c.typed);
        // The counter belongs to the fixture and runs on through the cases, so it is cleared
        // before each call.
        beeps_.beeps = 0;
        double value = 0.0;
        const std::string what = c.typed != nullptr ? c.typed : "(as shown)";
        EXPECT_EQ(EditPage_DoubleChanged(field, c.previous, &value), c.changed) << what;
        EXPECT_EQ(beeps_.beeps, c.beeps) << what;
        // The value column is compared only for changed rows and the row left as shown; in the
        // other rows it is a filler.
        if (c.changed || c.typed == nullptr)
            EXPECT_NEAR(value, c.value, 1e-12) << what;
        // Both rows that beep have 1.0 as their previous value, which is why the restored text can
        // be fixed here. A new beeping row with another previous value needs this line changed
        // too.
        if (c.beeps > 0)
            EXPECT_EQ(TextOf(field), Shown(1.0)) << "text that does not read gives the field its value back";
    }
    // A page may ask about a coordinate that has no field, and a control that is not an edit field
    // gets the same answer: not changed.
    EXPECT_FALSE(EditPage_DoubleChanged(nullptr, 1.0, nullptr));
    auto* notEdit = Add<LogControl>(77);
    EXPECT_FALSE(EditPage_DoubleChanged(notEdit, 1.0, nullptr));
    // The field shows the typed expression's value in the document's format.
    kelEditControl* field = Field(6);
    field->SetText("2*3");
    // The call also rewrites the field, and the result pointer may be null even when the value has
    // changed.
    EditPage_DoubleChanged(field, 1.0, nullptr);
    EXPECT_EQ(TextOf(field), Shown(6.0));
}

TEST_F(EntEditValues, AnglesReadAsDecimalDegreesOrDegreesMinutesAndSeconds) {
    struct Case {
        const char* typed;
        double previous;
        bool changed;
        double value;
    };
    // Angles are displayed as decimals here, yet the typed degree, minute and second forms must
    // still be read.
    prefs_.DisplayDecimalAngles = 1;
    // 45d30' is 45 + 30/60 = 45.5, and 10d0'36" is 10 + 36/3600 = 10.01. The step from 30 to
    // 30.00001 is 1e-5 degrees, under the limit.
    const Case cases[] = {
        {"30", 30.0, false, 30.0},  {"30.00001", 30.0, false, 30.00001},  // below 3.6e-5 degrees
        {"45.5", 30.0, true, 45.5}, {"45d30'", 30.0, true, 45.5},        {"10d0'36\"", 10.0, true, 10.01},
    };
    for (const Case& c : cases) {
        kelEditControl* field = Field(7);
        field->SetText(c.typed);
        double value = 0.0;
        EXPECT_EQ(EditPage_AngleChanged(field, c.previous, &value), c.changed) << c.typed;
        if (c.changed)
            EXPECT_NEAR(value, c.value, 1e-9) << c.typed;
    }
}

// A page of a row, with one control.
class KeyedPage : public kelEntEditCtlPage {
  public:
    // Passes id and title straight through with no general flag, so a key can be tested for pairs
    // the page table doesn't hold.
    KeyedPage(kelDialog* dialog, int32_t id, const char* title) : kelEntEditCtlPage(dialog, id, title, 0) {}
};

TEST_F(EntEditValues, DumpKeysNameThePageKindOrItsTitleAndId) {
    struct Case {
        int32_t pageId;
        const char* title;
        uint32_t n;
        const char* key;
    };
    // A key is the kind name, or the title followed directly by the id when there is none, then "
    // c" and the control's number. Id 12 therefore ignores its title, while 93 gives Object93.
    const Case cases[] = {
        {12, "Object", 1, "LINE c1"},
        {10, "Entity", 3, "ENTDATA c3"},
        {93, "Object", 1, "Object93 c1"},  // no kind name: the title and the id
        {97, "Object", 2, "SolidSphericalDuplicate c2"},
        {83, "Object", 1, "Object83 c1"},  // shared by the surface face and the solid bend pages
        {84, "Object", 4, "Object84 c4"},
    };
    for (const Case& c : cases) {
        KeyedPage page(dialog_.get(), c.pageId, c.title);
        // The old text in the buffer would show up in the comparison if the call failed to
        // overwrite it.
        char buffer[64] = "left over";
        EXPECT_EQ(EntEdit_PageControlKey(page, c.n, buffer, sizeof buffer), c.key);
        EXPECT_STREQ(buffer, c.key);
    }
    KeyedPage page(dialog_.get(), 12, "Object");
    // Five bytes hold four characters and the terminator, so "LINE c1" is cut to "LINE".
    char small[5] = {};
    EntEdit_PageControlKey(page, 1, small, sizeof small);
    EXPECT_STREQ(small, "LINE") << "the key is cut to the buffer";
}

// The page table as the window builds it: order, class, id, title and
// general flag of every row, and the kind names, against this copy.
TEST(EntEditPageTable, TheRowsAndKindNamesAreTheGoldenCopy) {
    // Each line reads order, class, page id, title id, general flag. Page ids are not unique: 83
    // belongs to rows 23 and 59, 84 to rows 24 and 60, and 97 to rows 41 and 42. Only the order
    // identifies a row.
    const char* golden[] = {
        "1 kelPointEditPage 11 3989 0",
        "2 kelLineEditPage 12 3989 0",
        "3 kelCircleEditPage 13 3989 0",
        "4 kelArcEditPage 14 3989 0",
        "5 kelEllipseEditPage 15 3989 0",
        "6 kelSplineEditPage 16 3989 0",
        "7 kelBezSplineEditPage 79 3989 0",
        "8 kelVectorSplEditPage 56 3989 0",
        "9 kelConicEditPage 48 3989 0",
        "10 kelPolygonEditPage 17 3989 0",
        "11 kelHelixEditPage 59 3989 0",
        "12 kelMeshArbEditPage 18 3989 0",
        "13 kelMeshCCrvEditPage 19 3989 0",
        "14 kelSurfPlnEditPage 20 3989 0",
        "15 kelSurfRevEditPage 21 3989 0",
        "16 kelSurfSweepEditPage 22 3989 0",
        "17 kelSurfPipeEditPage 23 3989 0",
        "18 kelSurfDraftEditPage 53 3989 0",
        "19 kelSurfPolyCEditPage 54 3989 0",
        "20 kelSurfTangentEditPage 62 3989 0",
        "21 kelSurfBlendEditPage 66 3989 0",
        "22 kelSurfOffsetEditPage 78 3989 0",
        "23 kelSurfFaceEditPage 83 3989 0",
        "24 kelSurfSkinEditPage 84 3989 0",
        "25 kelSurfDeformEditPage 87 3989 0",
        "26 kelSurfMatchEditPage 88 3989 0",
        "27 kelSurfTanCoverEditPage 89 3989 0",
        "28 kelSurfCapPage 90 3989 0",
        "29 kelSolSphereEditPage 25 3989 0",
        "30 kelSolBlockEditPage 27 3989 0",
        "31 kelSolSlabEditPage 26 3989 0",
        "32 kelSolCylinderEditPage 28 3989 0",
        "33 kelSolConeEditPage 29 3989 0",
        "34 kelSolTorusEditPage 30 3989 0",
        "35 kelSolPyramidEditPage 31 3989 0",
        "36 kelSolPrismEditPage 32 3989 0",
        "37 kelSolShellEditPage 33 3989 0",
        "38 kelSolBlendMultiEdgeEditPage 34 3989 0",
        "39 kelSolBlend2ValueEditPage 57 3989 0",
        "40 kelSolBlend1ValueEditPage 58 3989 0",
        "41 kelSolLinearArrayEditPage 97 3989 0",
        "42 kelSolDuplicateEditPage 97 3989 0",
        "43 kelSolHoleEditPage 36 3989 0",
        "44 kelSolBossEditPage 37 3989 0",
        "45 kelSolDraftEditPage 38 3989 0",
        "46 kelSolPartingEditPage 39 3989 0",
        "47 kelSolCutoutEditPage 40 3989 0",
        "48 kelSolAddonEditPage 41 3989 0",
        "49 kelSolFaceMoveEditPage 67 3989 0",
        "50 kelSolThickenEditPage 68 3989 0",
        "51 kelSolDeformEditPage 70 3989 0",
        "52 kelSolLoftEditPage 80 3989 0",
        "53 kelSolEllipsoidEditPage 81 3989 0",
        "54 kelSolOffsetFacePage 82 3989 0",
        "55 kelSolLatheEditPage 42 3989 0",
        "56 kelSolExtrudeEditPage 43 3989 0",
        "57 kelSolSweepEditPage 44 3989 0",
        "58 kelSolPipeEditPage 45 3989 0",
        "59 kelSolBendEditPage 83 3989 0",
        "60 kelSolStitchEditPage 84 3989 0",
        "61 kelSolSketchEditPage 91 3989 0",
        "62 kelSolRibEditPage 92 3989 0",
        "63 kelSolTwistEditPage 98 3989 0",
        "64 kelSolStretchEditPage 99 3989 0",
        "65 kelSolSkinEditPage 100 3989 0",
        "66 kelTextEditPage 46 3989 0",
        "67 kelDimEditPage 47 3989 0",
        "68 kelDimBalloonEditPage 72 3989 0",
        "69 kelDimCenterEditPage 73 3989 0",
        "70 kelDimSectionEditPage 76 3989 0",
        "71 kelDimGDTEditPage 86 3989 0",
        "72 kelLightEditPage 55 3989 0",
        "73 kelImageEditPage 64 3989 0",
        "74 kelSymbolEditPage 65 3989 0",
        "75 kelAssemblyEditPage 74 3989 0",
        "76 kelHatchEditPage 75 3989 0",
        "77 kelInstScaleEditPage 50 3989 0",
        "78 kelInstTransEditPage 49 3989 0",
        "79 kelInstMirrorEditPage 51 3989 0",
        "80 kelInstRotateEditPage 52 3989 0",
        "81 kelAuxViewEditPage 77 3989 0",
        "82 kelDcmOffsetEditPage 93 3989 0",
        "83 kelDecalEditPage 71 3989 0",
        "84 kelDisplayEditPage 24 3499 1",
        "85 kelEntDataEditPage 10 3990 1",
        "86 kelMaterialEditPage 69 2763 1",
        "87 kelMaterialFaceEditPage 101 5832 1",
    };
    // Must stop the test on a mismatch, because the loop below indexes the copy by row number.
    ASSERT_EQ(std::size(golden), static_cast<size_t>(ENTEDIT_PAGE_ROWS));
    for (int order = 1; order <= ENTEDIT_PAGE_ROWS; ++order) {
        const EntEditPageRow* row = EntEdit_PageRow(order);
        ASSERT_NE(row, nullptr);
        // Joining the row into one string lets a failure print the whole row beside the expected
        // one.
        const std::string line = std::to_string(row->order) + " " + row->className + " " +
                                 std::to_string(row->pageId) + " " + std::to_string(row->title) + " " +
                                 (row->general ? "1" : "0");
        EXPECT_EQ(line, golden[order - 1]);
    }
    // Rows count from 1 to 87, so 0 and 88 are the nearest numbers outside and must give null.
    EXPECT_EQ(EntEdit_PageRow(0), nullptr);
    EXPECT_EQ(EntEdit_PageRow(88), nullptr);
    EXPECT_EQ(EntEdit_PageRow(ENTEDIT_ENTDATA_ROW)->pageId, 10);
    // Every id from 83 to 93 and from 98 to 101 has no kind name; the others of the table have one.
    for (int order = 1; order <= ENTEDIT_PAGE_ROWS; ++order) {
        const int32_t id = EntEdit_PageRow(order)->pageId;
        // Id 97 falls between the two ranges and does have a name, which both of its rows share.
        const bool unnamed = (id >= 83 && id <= 93) || (id >= 98 && id <= 101);
        EXPECT_EQ(EntEdit_PageKindName(id) == nullptr, unnamed) << id;
    }
    EXPECT_STREQ(EntEdit_PageKindName(97), "SolidSphericalDuplicate");
    EXPECT_STREQ(EntEdit_PageKindName(24), "DISPLAY");
    // Registration keeps to the same row limits and reports a row outside them by returning false.
    EXPECT_FALSE(entedit_RegisterPage(0, nullptr));
    EXPECT_FALSE(entedit_RegisterPage(88, nullptr));
}

}  // namespace
}  // namespace torvex::test

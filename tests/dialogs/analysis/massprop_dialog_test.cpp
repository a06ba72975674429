// The Mass Properties dialog driven by its own events as its window sends
// them: the rows and the principal block, the points and axis lines OK
// creates in one undo command, typed and picked densities, the unit setting
// written at once, refused densities, and Cancel or a plain close leaving
// the solids as they were.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/iniutils.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/analysis/addmaterial.h"
#include "modeling/dialogs/analysis/massprop_report.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winprocs.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/analysis/massprop_fixture.h"

namespace torvex::test {
namespace {

// Drives the Mass Properties dialog without a user: the helpers set a control's state and then
// send the event its window would send, and the tests read back rows, fields, model entities and
// the undo list. A test makes solids, constructs the dialog on them and calls Start where it needs
// the controls filled, before Pick, Type, Check or Push. With several solids row 0 is the total
// and the solids follow from row 1; with one solid row 0 is that solid. Lasting effects are read
// from the model, or through a second dialog built on the same solids.
class MassPropDialog : public DocDialogFixture {
  protected:
    void SetUp() override {
        DocDialogFixture::SetUp();
        std::filesystem::create_directories(std::filesystem::path(User()).parent_path());
        // One category with one material, Steel, stored under id 1 with a density of 0.284. Tests
        // below pick it as entry 1 of the material list, so another material here could shift that
        // entry.
        WriteFileBytes(User(), "[_Categories]\nMetals=0\n[Metals]\nSteel=1\n[Metals.Steel]\nDensity=0.284\n");
    }
    // Each block measures 1 by 2 by 4, a volume of 8, and the centres lie 3 apart along x, so
    // blocks of width 1 never overlap. The names count from 0: the block in row 1 of a
    // several-solid dialog is B0.
    std::vector<EntData*> Blocks(int n) {
        std::vector<EntData*> solids;
        for (int i = 0; i < n; ++i)
            solids.push_back(AddBlock({3.0 * i, 0, 0}, 1, 2, 4, ("B" + std::to_string(i)).c_str()));
        return solids;
    }
    // Constructing the dialog already gives rows that can be read; the tests that look only at
    // rows skip this event. The list contents, the hidden fields and the chosen material are
    // checked after it.
    static void Start(kelMassProp3DDlgC& d) {
        kelEventDlg start(KEL_DLG_INIT);
        kelDialog::SendEvent(&d, d.GetId(), &start);
    }
    static kelDropDownControl* List(kelMassProp3DDlgC& d, int32_t id) {
        return dynamic_cast<kelDropDownControl*>(d.FindControl(id));
    }
    // The selection is set before the event goes out, so that the handler finds the new entry when
    // it asks the list. The index counts from 0.
    static void Pick(kelMassProp3DDlgC& d, int32_t id, int32_t index) {
        List(d, id)->SetCurSel(index);
        kelEventList changed(KEL_LIST_SELCHANGE);
        kelDialog::SendEvent(&d, id, &changed);
    }
    // Text typed into the density field (the dialog's own text is not typing).
    static void Type(kelMassProp3DDlgC& d, const char* text) {
        d.SetItemText(MASSPROP_DENSITY, text);
        kelEventEdit changed(KEL_EDIT_TEXTCHANGE);
        kelDialog::SendEvent(&d, MASSPROP_DENSITY, &changed);
    }
    // Only turns a box on. The id has to belong to a check button, since the result of the cast is
    // used directly.
    static void Check(kelMassProp3DDlgC& d, int32_t id) {
        dynamic_cast<kelCheckBtnControl*>(d.FindControl(id))->SetCheck(1);
        kelEventCheckBtn clicked(KEL_CHECK_CLICKED);
        kelDialog::SendEvent(&d, id, &clicked);
    }
    static void Push(kelMassProp3DDlgC& d, int32_t id) {
        kelEventPushBtn pushed(KEL_BTN_PRESSED);
        kelDialog::SendEvent(&d, id, &pushed);
    }
    static bool Hidden(kelMassProp3DDlgC& d, int32_t id) {
        // isHidden reports whether the widget itself was hidden. isVisible would also be false for
        // a field whose parent window is not on screen, and could not tell the two cases apart.
        return qwin_Widget(d.FindControl(id)->GetHwnd())->isHidden();
    }
    static std::string Field(kelMassProp3DDlgC& d, int32_t id) {
        char text[128] = {};
        d.GetItemText(id, text, sizeof text);
        return text;
    }
};

TEST_F(MassPropDialog, OneSolidShowsItsPrincipalBlockTheTotalHidesIt) {
    const struct {
        int solids;
        bool listEnabled;
        bool principalHidden;
    } cases[] = {{1, false, false}, {3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solids);
        kelMassProp3DDlgC d(Blocks(c.solids), 0, 0);
        Start(d);
        // One solid gives a single entry, and the list is disabled because there is nothing to
        // choose. Three solids give four entries, the total and one for each solid.
        EXPECT_EQ(List(d, MASSPROP_SOLIDS)->GetCount(), c.solids == 1 ? 1 : 4);
        EXPECT_EQ(qwin_Widget(d.FindControl(MASSPROP_SOLIDS)->GetHwnd())->isEnabled(), c.listEnabled);
        for (int32_t id = MASSPROP_PRINCIPAL_FIRST; id <= MASSPROP_PRINCIPAL_LAST; ++id)
            EXPECT_EQ(Hidden(d, id), c.principalHidden) << id;
        EXPECT_EQ(d.CurrentRow(), d.Row(0));
        // The volume of the row shown: 8 cubic inches a block.
        d.SetUnit(UNIT_INCH);
        // The fields are filled again after the unit is set, so the number read below is in cubic
        // inches: 8 for one block, 24 for three.
        d.ShowValues(true);
        EXPECT_NEAR(std::stod(Field(d, MASSPROP_VOLUME)), 8.0 * c.solids, 1e-6);
        // Every value lands in its own field, the captions keep their texts.
        EXPECT_EQ(Field(d, 112).rfind("Moments (", 0), 0u) << Field(d, 112);
        EXPECT_EQ(Field(d, 120).rfind("Principal moments (", 0), 0u) << Field(d, 120);
        if (c.solids == 1) {
            for (int axis = 0; axis < 3; ++axis) {
                const Pt3D v = d.Row(0)->GetPrincipalAxis(axis);
                const double shown[3] = {v.x, v.y, v.z};
                // Field ids advance by 4 for each axis, three values and then a gap of one: 125 to
                // 127, 129 to 131 and 133 to 135. A value written one id off would land on a
                // caption or in a neighbour's field.
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(std::stod(Field(d, 125 + 4 * axis + k)), shown[k], 1e-3) << axis << k;
            }
            EXPECT_NE(Field(d, 121), "99.9999");
        }
        if (c.solids > 1) {
            // List entries and rows share their numbering, so entry 2 is row 2, the second solid.
            // Leaving the total for a single solid must bring the principal block back.
            Pick(d, MASSPROP_SOLIDS, 2);
            EXPECT_EQ(d.CurrentRow(), d.Row(2));
            EXPECT_FALSE(Hidden(d, MASSPROP_PRINCIPAL_LAST));
        }
    }
}

// A solid symmetric about the coordinate planes shows its centre at the origin,
// products of inertia of 0 and principal axes along the coordinate axes: no
// rounding left over from the integration reaches the fields.
TEST_F(MassPropDialog, ASymmetricSolidShowsZerosWhereItsSymmetryPutsThem) {
    const struct {
        const char* name;
        tvk::OpResult made;
    } cases[] = {
        {"cylinder", tvk::makeCylinderCone({0, 0, -2}, {0, 0, 2}, 1.5, 1.5, 1.5, {1, 0, 0})},
        {"torus", tvk::makeTorus(tvk::Frame{}, 3.0, 1.0)},
        {"sphere", tvk::makeSphere({0, 0, 0}, 2.0)},
        {"block", tvk::makeBlock(tvk::Frame{}, 1.0, 2.0, 4.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Solids of earlier rounds stay in the model, but the dialog measures just the ones it is
        // handed, so they cannot shift this centroid.
        kelMassProp3DDlgC d({AddSolid(c.made, c.name)}, 0, 0);
        Start(d);
        d.SetUnit(UNIT_INCH);
        d.ShowValues(true);
        // Rows of three fields after their captions: the centroid, the moments, the
        // products, the principal moments, then the three axes.
        auto field = [&](int row, int k) { return Field(d, MASSPROP_CENTROID_X + 4 * row + k); };
        for (int k = 0; k < 3; ++k) {
            // The comparison is exact on purpose: a tolerance would let through the small
            // remainders this test looks for. A text such as -0.0 still passes, as negative zero
            // equals zero.
            EXPECT_EQ(std::stod(field(0, k)), 0.0) << "centroid " << field(0, k);
            EXPECT_EQ(std::stod(field(2, k)), 0.0) << "product " << field(2, k);
        }
        for (int axis = 0; axis < 3; ++axis) {
            for (int k = 0; k < 3; ++k) {
                // An axis may point either way, hence the absolute value. Which coordinate axis it
                // follows is left open, because a sphere has three equal moments and a cylinder
                // two, so their order is not determined.
                const double shown = std::fabs(std::stod(field(4 + axis, k)));
                EXPECT_TRUE(shown == 0.0 || shown == 1.0) << "axis " << axis << ": " << field(4 + axis, k);
            }
        }
    }
}

// The menu measures every solid before it opens the dialog; the rows take
// those records, so no body is integrated twice. A record list of another
// length is not used.
TEST_F(MassPropDialog, RowsTakeTheRecordsTheMenuComputed) {
    const auto solids = Blocks(2);
    std::vector<MassPropRecord> records(2, MassPropRecord{});
    // Neither number is the 8 that measuring a block would give, so finding 123 and 7 in the rows
    // proves that the records were used. The total is their sum, 130.
    records[0].volume = 123.0;
    records[1].volume = 7.0;
    {
        kelMassProp3DDlgC d(solids, records, 0, 0);
        EXPECT_DOUBLE_EQ(d.Row(1)->GetVolume(0), 123.0);
        EXPECT_DOUBLE_EQ(d.Row(2)->GetVolume(0), 7.0);
        EXPECT_DOUBLE_EQ(d.Row(0)->GetVolume(0), 130.0);  // the total
    }
    // One record is left for two solids. The whole list is then ignored, and row 1 shows the
    // measured 8 although a record with 123 is still there for it.
    records.pop_back();
    kelMassProp3DDlgC d(solids, records, 0, 0);
    EXPECT_NEAR(d.Row(1)->GetVolume(0), 8.0, 1e-6);
}

TEST_F(MassPropDialog, OkMakesTheCentroidsAndAxesInOneUndoCommand) {
    kelMassProp3DDlgC d(Blocks(3), 0, 0);
    Start(d);
    Check(d, MASSPROP_MAKE_POINTS);
    Check(d, MASSPROP_MAKE_AXES);
    Push(d, KEL_ID_OK);
    const auto points = Live<PointClass>();
    const auto lines = Live<LineClass>();
    // Four points are the centroids of the total and of the three solids. Nine lines are three
    // axes for each solid; the total gets none.
    ASSERT_EQ(points.size(), 4u);
    ASSERT_EQ(lines.size(), 9u);
    // Live keeps the order of the model's list, so the point appended first is the one that must
    // differ from the rest.
    EXPECT_EQ(points[0]->Pen().GetArrowStartStyle(), 12);
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_NE(points[i]->Pen().GetArrowStartStyle(), 12) << i;
    const Color8 colours[3] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    for (size_t i = 0; i < lines.size(); ++i) {
        Color8 c;
        lines[i]->GetColor(&c);
        EXPECT_EQ(c.red, colours[i % 3].red) << i;
        EXPECT_EQ(c.green, colours[i % 3].green) << i;
        EXPECT_EQ(c.blue, colours[i % 3].blue) << i;
        Pt3D a;
        Pt3D b;
        lines[i]->Evaluate(0, 0.0, &a, nullptr);
        lines[i]->Evaluate(0, 1.0, &b, nullptr);
        EXPECT_NEAR(Pt3D_Distance(a, b), 1.0, 1e-9) << i;
    }
    EXPECT_EQ(history.CountUndo(), 1);
    history.PerformUndo(0);
    // Live skips entities whose delete state is not live, so the check holds whether undo unlinks
    // them or only marks them.
    EXPECT_TRUE(Live<PointClass>().empty());
    EXPECT_TRUE(Live<LineClass>().empty());
}

TEST_F(MassPropDialog, TypedDensityIsStoredInPoundsPerCubicInch) {
    kelMassProp3DDlgC d(Blocks(1), 0, 0);
    Start(d);
    // The list counts from 0 and the unit constants from 1, hence the subtraction. The assertion
    // after it stops the test if the two numberings drift apart.
    Pick(d, MASSPROP_UNITS, UNIT_CM - 1);
    ASSERT_EQ(d.GetUnit(), UNIT_CM);
    Check(d, MASSPROP_GRAMS_OUNCES);
    ASSERT_TRUE(d.GetGramsOunces());
    Type(d, "7.85");
    // 7.85 g/cm3 divided by about 27.68 gives 0.283599 lb/in3. The stored density does not follow
    // the unit shown.
    EXPECT_NEAR(d.Row(0)->GetDensity(0), 0.283599, 1e-6);
    // A typed density belongs to no material, so the id becomes -1 and the material list goes back
    // to entry 0.
    EXPECT_EQ(d.Row(0)->GetMaterialId(), -1);
    int32_t entry = -1;
    EXPECT_TRUE(List(d, MASSPROP_MATERIALS)->GetCurSel(&entry, nullptr, 0));
    EXPECT_EQ(entry, 0);
    // Both choices are in the settings before OK.
    IniFile ini(d.GetIniFileName(nullptr, 0), false);
    EXPECT_EQ(ini.GetText("Mass Properties", "CurUnits"), UNIT_GetName(UNIT_CM, 1));
    EXPECT_TRUE(ini.GetBool("Mass Properties", "UseGramsOunces", false));
}

TEST_F(MassPropDialog, DensitiesThatAreNotAboveZeroAreRefused) {
    kelMassProp3DDlgC d(Blocks(1), 0, 0);
    Start(d);
    Type(d, "0.1");
    // The accepted density is read back instead of being compared with 0.1, because the text is
    // converted from whichever unit is current. Each refused text must leave this value alone and
    // show the message in the mass field.
    const double typed = d.Row(0)->GetDensity(0);
    ASSERT_GT(typed, 0.0);
    for (const char* text : {"abc", "-2", "0", ""}) {
        SCOPED_TRACE(text);
        Type(d, text);
        EXPECT_DOUBLE_EQ(d.Row(0)->GetDensity(0), typed);
        EXPECT_EQ(Field(d, MASSPROP_MASS), "Type a density above 0");
    }
}

TEST_F(MassPropDialog, AMaterialOnTheTotalGoesToEverySolidOneUndoRestoresThem) {
    auto solids = Blocks(2);
    {
        kelMassProp3DDlgC d(solids, 0, 0);
        Start(d);
        Push(d, KEL_ID_OK);
        EXPECT_EQ(history.CountUndo(), 0);  // nothing changed, nothing made
    }
    {
        kelMassProp3DDlgC d(solids, 0, 0);
        Start(d);
        // Row 0, the total, is current after Start, so the material goes to both solids, and OK
        // records them as one undo step.
        Pick(d, MASSPROP_MATERIALS, 1);
        Push(d, KEL_ID_OK);
    }
    EXPECT_EQ(history.CountUndo(), 1);
    {
        kelMassProp3DDlgC d(solids, 0, 0);
        for (int i = 1; i <= 2; ++i)
            EXPECT_DOUBLE_EQ(d.Row(i)->GetDensity(0), 0.284) << i;
        Start(d);
        ASSERT_NE(d.CurrentMaterial(), nullptr);  // reopened, the material is chosen again
        EXPECT_STREQ(d.CurrentMaterial()->GetName(false), "Steel");
    }
    history.PerformUndo(0);
    kelMassProp3DDlgC d(solids, 0, 0);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_DOUBLE_EQ(d.Row(i)->GetDensity(0), 0.0) << i;
        EXPECT_EQ(d.Row(i)->GetMaterialId(), -1) << i;
    }
}

TEST_F(MassPropDialog, CancelOrAPlainCloseLeavesTheSolidsAsTheyWere) {
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        auto solids = Blocks(3);
        for (EntData* s : solids) {
            s->Pen().SetWeight(2.0f);
            s->Pen().SetPenStyleIndex(4);
            s->Flags().SetSelected(1);
        }
        {
            kelMassProp3DDlgC d(solids, 0, 0);
            Start(d);
            // Entry 1 is solids[0], as entry 0 is the total. Its pen is drawn at weight 6 while it
            // is chosen, so the dialog changes real entities that it has to put back.
            Pick(d, MASSPROP_SOLIDS, 1);
            EXPECT_FLOAT_EQ(solids[0]->Pen().GetWeight(), 6.0f);
            EXPECT_FLOAT_EQ(solids[1]->Pen().GetWeight(), 2.0f);
            Type(d, "0.5");
            Pick(d, MASSPROP_MATERIALS, 1);
            // Without the Cancel event the dialog simply goes out of scope, and its destruction
            // alone must restore weight, style, selection and density.
            if (cancel)
                Push(d, KEL_ID_CANCEL);
        }
        for (EntData* s : solids) {
            EXPECT_FLOAT_EQ(s->Pen().GetWeight(), 2.0f);
            EXPECT_EQ(s->Pen().GetPenStyle(), 4);
            EXPECT_EQ(s->Flags().IsSelected(), 1);
            // A row built straight from the solid reads what is stored on it, independent of the
            // dialog that has just gone.
            MassPropNode row(s);
            EXPECT_DOUBLE_EQ(row.GetDensity(0), 0.0);
        }
        EXPECT_EQ(history.CountUndo(), 0);
    }
}

TEST_F(MassPropDialog, AddMaterialAllowsOkOnlyWithANameAndADensityAboveZero) {
    kelMaterialDB db;
    kelAddMaterialDlgC add(nullptr, 0, 0, db.FindByName("Steel"), "Density (lb/in3)");
    const auto okEnabled = [&add] { return qwin_Widget(add.FindControl(KEL_ID_OK)->GetHwnd())->isEnabled(); };
    const auto type = [&add](int32_t id, const char* text) {
        add.SetItemText(id, text);
        kelEventEdit changed(KEL_EDIT_TEXTCHANGE);
        kelDialog::SendEvent(&add, id, &changed);
    };
    EXPECT_EQ(add.GetCategory(), "Metals");
    EXPECT_FALSE(okEnabled());
    const struct {
        const char* name;
        const char* density;
        bool ok;
    } cases[] = {{"Brass", "0.3", true}, {"Brass", "abc", false}, {"Brass", "-1", false},
                 {"Brass", "0", false},  {"", "0.3", false},      {"Brass", "0.1*3", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.density);
        type(ADDMATERIAL_NAME, c.name);
        type(ADDMATERIAL_DENSITY, c.density);
        EXPECT_EQ(okEnabled(), c.ok);
    }
    EXPECT_NEAR(add.GetDensity(), 0.3, 1e-12);
    // A category the list does not have is kept as typed.
    type(ADDMATERIAL_CATEGORY, "Woods");
    EXPECT_EQ(add.GetCategory(), "Woods");
    int32_t index = 0;
    // A typed category that matches no entry leaves the list with no selection, so GetCurSel
    // reports false.
    EXPECT_FALSE(dynamic_cast<kelDropDownControl*>(add.FindControl(ADDMATERIAL_CATEGORIES))
                     ->GetCurSel(&index, nullptr, 0));
}

}  // namespace
}  // namespace torvex::test

// The numeric input sets in a real modal dialog of the toolkit: picks taken by
// clicks played through the real getter into the drawing window while the
// dialog's loop runs (lengths, plane-relative points, angles from two and
// three points, the move to the next set), the label's star, partners that
// focus their field and choose how a length is typed, and the fields a set
// accepts.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/dialogs/Verify3PtAngle.h"
#include "modeling/inputsets/inputsets.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/dialog_services.h"
#include "modeling/ui/native/dlgproc.h"
#include "tests/input/input_fixture.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"

namespace torvex::test {
namespace {

// The leave-current-tool flag of the dialogs is the program's.
class LeaveFlagServices : public DialogServices {
  public:
    int16_t LeaveToolFlag() override { return gLeaveTool; }
    void SetLeaveToolFlag(int16_t value) override { gLeaveTool = static_cast<uint8_t>(value); }
    void HideToolTip(bool) override {}
    void CollapseDrawingWindows() override {}
};

TXT_DisplayPrefs& Prefs() {
    static TXT_DisplayPrefs prefs;
    return prefs;
}

// Control ids: the label, then partner 11.. and field 21.. of each pair.
constexpr int32_t kLabel = 10;
constexpr int32_t kPartner = 11;
constexpr int32_t kField = 21;

class InputSetTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        win_InstallDialogProcedures();
        dlg_SetServices(&dialogServices_);
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
        WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR);
        ASSERT_EQ(IString_Init(), 1);
        Prefs() = TXT_DisplayPrefs();
        TXT_SetDisplayPrefsProvider([] { return Prefs(); });
        services_.trackHook = [this](int16_t h, int16_t v, int16_t) {
            services_.SetCursorPoint(Pt3D(h - 100, 200 - v, 0));
        };
    }
    void TearDown() override {
        dialog_.reset();
        ActivePlane = nullptr;
        TXT_SetDisplayPrefsProvider(nullptr);
        IString_Term();
        roots_.reset();
        dlg_SetServices(nullptr);
        InputTest::TearDown();
    }

    // A modal dialog beside the drawing window with the label and `pairs`
    // pairs of a push button and a numeric field (ids 11.., 21..).
    kelDialog& MakeDialog(int pairs, const char* label = "Distance") {
        dialog_ = std::make_unique<kelDialog>(1, "Sets", kelRect(500, 100, 800, 400), DLG_MODAL, 0, nullptr);
        dialog_->AddControl(new kelTextControl(dialog_.get(), kLabel, 0, label, kelRect(5, 5, 200, 20)));
        for (int i = 0; i < pairs; ++i) {
            const int16_t top = static_cast<int16_t>(30 + 30 * i);
            dialog_->AddControl(
                new kelPushBtnControl(dialog_.get(), kPartner + i, 0, "P", kelRect(5, top, 40, top + 22)));
            auto* field =
                new kelFloatControl(dialog_.get(), kField + i, 0, 0.0, kelRect(50, top, 200, top + 22));
            field->SetFormat(4, 16);
            dialog_->AddControl(field);
        }
        return *dialog_;
    }
    static kelInputPairIds Ids(int pair) { return {kPartner + pair, kField + pair}; }
    kelFloatControl* Field(int pair) const {
        return dynamic_cast<kelFloatControl*>(dialog_->FindControl(kField + pair));
    }
    double Shown(int pair) const { return Field(pair)->GetCurrentValue(); }
    // The pixel of a model point: the cursor state puts pixel (h, v) of the
    // drawing window at (h - 100, 200 - v, 0), exactly.
    static std::pair<int16_t, int16_t> Pixel(const Pt3D& p) {
        return {static_cast<int16_t>(p.x + 100), static_cast<int16_t>(200 - p.y)};
    }
    JournalBuilder& ClickAt(JournalBuilder& journal, const Pt3D& p) {
        const auto [h, v] = Pixel(p);
        return journal.Click(h, v);
    }
    // Runs the dialog on clicks at the points; the dialog's loop ends when
    // the clicks run out.
    void RunOn(const std::vector<Pt3D>& points) {
        JournalBuilder journal;
        // Apart by more than the double-click time: each click is a point.
        for (const Pt3D& p : points)
            ClickAt(journal, p).Wait(600);
        Play(journal);
        dialog_->DoModal();
        EXPECT_TRUE(script_.RanOut());
    }
    // A click of the mouse on a control, as the dialog's window hands it on.
    void ClickControl(int32_t id) {
        kelControl* control = dialog_->FindControl(id);
        ASSERT_NE(control, nullptr);
        kelEvent click(KEL_RAW_MOUSEBTN, KEL_GROUP_RAW, control);
        click.flags = KEL_FLAG_PRIMARY_DOWN;
        kelDialog::SendEvent(dialog_.get(), id, &click);
    }

    LeaveFlagServices dialogServices_;
    TempDir dir_;
    std::unique_ptr<FolderRoots> roots_;
    std::unique_ptr<kelDialog> dialog_;
};

TEST_F(InputSetTest, APickedLengthShowsItsTotalAndComponentsThenTheDialogMovesOnToItsNextSet) {
    kelDialog& d = MakeDialog(7);
    auto* length = new kelInputSetLength(&d, 7, kLabel, Ids(0), Ids(1), Ids(2), Ids(3));
    auto* point = new kelInputSetXYZ(&d, 8, 0, Ids(4), Ids(5), Ids(6));
    std::unique_ptr<kelInputSet> own[] = {std::unique_ptr<kelInputSet>(length),
                                          std::unique_ptr<kelInputSet>(point)};
    d.AddInputSet(length, true);
    d.AddInputSet(point, false);
    EXPECT_EQ(length->Tag(), 7);
    EXPECT_EQ(length->LabelText(), "Distance*");
    EXPECT_EQ(point->LabelText(), "Point") << "without a label control the kind names the set";
    services_.calls.clear();
    RunOn({Pt3D(0, 0, 0), Pt3D(3, 4, 0), Pt3D(7, 8, 0)});
    EXPECT_DOUBLE_EQ(length->Length(), 5.0);
    EXPECT_EQ((std::vector<double>{Shown(0), Shown(1), Shown(2), Shown(3)}),
              (std::vector<double>{5, 3, 4, 0}));
    EXPECT_EQ(Field(0)->GetGivenValue(), 0.0) << "a pick only shows the values";
    EXPECT_EQ((std::vector<double>{Shown(4), Shown(5), Shown(6)}), (std::vector<double>{7, 8, 0}))
        << "after the length the point set was active";
    double x = -1, z = -1;
    EXPECT_TRUE(point->GetXYZ(&x, nullptr, &z));
    EXPECT_EQ(x, 7.0);
    EXPECT_EQ(z, 0.0);
    EXPECT_TRUE(services_.Called("status 4 Pick in a drawing window: Distance*"));
    EXPECT_TRUE(services_.Called("status 4 Pick in a drawing window: Point"));
    EXPECT_TRUE(services_.Called("status 5 "));
    EXPECT_EQ(input_StoredCursor(), INPUT_CURSOR_DEFAULT);
}

TEST_F(InputSetTest, APlaneRelativePointShowsThePlanesCoordinatesInTheDocumentsUnit) {
    CPClass plane(CP_SUBTYPE_NAMED);
    // Turned a quarter about z, its origin at x = 10.
    plane.SetAxes(Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1), Pt3D(10, 0, 0));
    plane.UpdateDisplayAxes();
    ActivePlane = &plane;
    Prefs().UnitType = 4;  // millimetres
    kelDialog& d = MakeDialog(3);
    kelInputSetXYZ set(&d, 0, kLabel, Ids(0), Ids(1), Ids(2));
    set.advanceWhenDone = 0;
    d.AddInputSet(&set, true);
    set.SetPlaneRelative(true);
    RunOn({Pt3D(12, 5, 0)});
    EXPECT_NEAR(Shown(0), 127.0, 1e-9);
    EXPECT_NEAR(Shown(1), -50.8, 1e-9) << "the origin is taken off in inches, before the conversion";
    EXPECT_NEAR(Shown(2), 0.0, 1e-9);
    set.SetPlaneRelative(false);
    RunOn({Pt3D(12, 5, 0)});
    EXPECT_NEAR(Shown(0), 304.8, 1e-9);
    EXPECT_NEAR(Shown(1), 127.0, 1e-9);
    // Values written as values become the given ones; read back as they are.
    set.SetXYZ(Pt3D(1, 2, 3), true);
    EXPECT_EQ(Field(2)->GetGivenValue(), 3.0);
    double y = 0;
    EXPECT_TRUE(set.GetXYZ(nullptr, &y, nullptr));
    EXPECT_EQ(y, 2.0);
}

TEST_F(InputSetTest, AnglesFromTwoAndThreePointsAndFromCoincidingClicks) {
    kelDialog& d = MakeDialog(4);
    kelInputSetAngle angle(&d, 0, 0, Ids(0), Ids(1), nullptr);
    kelInputSetAngle3Pt three(&d, 0, 0, Ids(2), Ids(3));
    angle.advanceWhenDone = 0;
    d.AddInputSet(&angle, true);
    EXPECT_EQ(angle.LabelText(), "Angle");
    EXPECT_EQ(three.LabelText(), "Angle by 3 points");
    struct Case {
        std::vector<Pt3D> clicks;
        double angle;
        const char* what;
    };
    const Case cases[] = {
        {{Pt3D(10, 10, 0), Pt3D(10, 20, 0)}, 90.0, "straight up"},
        {{Pt3D(20, 20, 0), Pt3D(10, 10, 0)}, 225.0, "down to the left"},
        {{Pt3D(30, 30, 0), Pt3D(30, 30, 0)}, 45.0, "one point twice: from the origin to it"},
        {{Pt3D(0, 0, 0), Pt3D(0, 0, 0)}, 0.0, "the origin twice"},
    };
    for (const Case& c : cases) {
        RunOn(c.clicks);
        EXPECT_NEAR(angle.Angle(), c.angle, 1e-9) << c.what;
        EXPECT_NEAR(Shown(0), c.angle, 1e-9) << c.what;
    }
    EXPECT_EQ(Shown(1), 0.0) << "the complement field is not written by a two-point pick";

    d.SetActiveInputSet(&three);
    three.advanceWhenDone = 0;
    RunOn({Pt3D(10, 10, 0), Pt3D(20, 10, 0), Pt3D(10, 20, 0)});
    EXPECT_NEAR(Shown(2), 270.0, 1e-9) << "the turn from the second arm back to the first";
    EXPECT_NEAR(Shown(3), 90.0, 1e-9);
    RunOn({Pt3D(10, 10, 0), Pt3D(10, 10, 0), Pt3D(40, 20, 0)});
    EXPECT_NEAR(Shown(2), 270.0, 1e-9) << "an arm of no length changes nothing";
}

// The three-point angle window takes its points while it is open: each three
// clicks give the angle and its complement, which add up to 360; a pick with
// two points in one place leaves the fields as they were.
TEST_F(InputSetTest, TheThreePointAngleWindowShowsAnAngleAndItsComplement) {
    dialog_ = std::make_unique<kelVerify3PtAngleDlgC>(0, DLG_MODAL);
    const auto shown = [this](int32_t id) {
        return dynamic_cast<kelFloatControl*>(dialog_->FindControl(id))->GetCurrentValue();
    };
    struct Case {
        std::vector<Pt3D> clicks;
        double angle;
    };
    const Case cases[] = {
        {{Pt3D(10, 10, 0), Pt3D(20, 10, 0), Pt3D(10, 20, 0)}, 90.0},
        {{Pt3D(0, 0, 0), Pt3D(30, 0, 0), Pt3D(-30, 30, 0)}, 135.0},
        {{Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(40, 20, 0)}, 135.0},  // coinciding: unchanged
    };
    for (const Case& c : cases) {
        RunOn(c.clicks);
        const double angle = shown(VERIFYANGLE_ANGLE);
        const double outer = shown(VERIFYANGLE_OUTER);
        EXPECT_NEAR(angle + outer, 360.0, 1e-9);
        EXPECT_NEAR(std::min(angle, outer), c.angle, 1e-9);
    }
}

// A set of no kind: it picks nothing and only waits through the getter.
class KindlessSet : public kelInputSetBase {
  public:
    explicit KindlessSet(kelDialog* dialog) : kelInputSetBase(dialog, 0, 0, 1, 0, 5188) {}
};

TEST_F(InputSetTest, APickWithTooFewPointsChangesNothing) {
    kelDialog& d = MakeDialog(4);
    kelInputSetLength set(&d, 0, kLabel, Ids(0), Ids(1), Ids(2), Ids(3));
    d.AddInputSet(&set, true);
    RunOn({Pt3D(3, 4, 0)});
    EXPECT_EQ(Shown(0), 0.0);
    EXPECT_EQ(set.Length(), 0.0);
    // Without a kind the clicks go by and the wait ends with the tool.
    KindlessSet kindless(&d);
    d.SetActiveInputSet(&kindless);
    RunOn({Pt3D(3, 4, 0), Pt3D(0, 0, 0)});
    EXPECT_FALSE(kindless.Pick()) << "the tool was left";
    EXPECT_EQ(Shown(0), 0.0);
}

TEST_F(InputSetTest, TheLabelTakesAStarOnce) {
    const std::string full(63, 'n');
    struct Case {
        std::string text;
        std::string label;
    };
    const Case cases[] = {
        {"Offset", "Offset*"},
        {"Offset*", "Offset*"},
        {"", "*"},
        {full, std::string(62, 'n') + "*"},
    };
    for (const Case& c : cases) {
        kelDialog& d = MakeDialog(1, c.text.c_str());
        kelInputSetVector set(&d, 0, kLabel, Ids(0), {}, {});
        EXPECT_EQ(set.LabelText(), c.label) << c.text;
        EXPECT_EQ(set.LabelControl(), d.FindControl(kLabel));
        EXPECT_FALSE(set.SetLabelControl(99));
        EXPECT_EQ(set.LabelControl(), nullptr);
    }
}

TEST_F(InputSetTest, APartnerFocusesItsFieldAndChoosesHowALengthIsTyped) {
    kelDialog& d = MakeDialog(6);
    kelInputSetLength length(&d, 0, kLabel, Ids(0), Ids(1), Ids(2), Ids(3));
    kelInputSetAngle angle(&d, 0, 0, Ids(4), Ids(5), "Turn");
    d.AddInputSet(&length, false);
    d.AddInputSet(&angle, false);
    EXPECT_EQ(angle.LabelText(), "Turn");
    ClickControl(kPartner + 2);  // dy's button
    EXPECT_EQ(d.GetActiveInputSet(), &length);
    EXPECT_EQ(length.SetKind(), INPUTSET_LENGTH_COMPONENTS);
    EXPECT_TRUE(Field(2)->HasFocus());
    ClickControl(kPartner);
    EXPECT_EQ(length.SetKind(), INPUTSET_LENGTH_TOTAL);
    EXPECT_TRUE(Field(0)->HasFocus());
    // An angle set's complement belongs to it but does not take the focus on.
    EXPECT_TRUE(angle.OwnsControlId(kPartner + 5));
    EXPECT_FALSE(angle.FocusControlId(kPartner + 5));
    ClickControl(kPartner + 5);
    EXPECT_EQ(d.GetActiveInputSet(), &angle);
    EXPECT_TRUE(Field(4)->HasFocus()) << "activation focuses the angle field";
    EXPECT_TRUE(angle.FocusControl(d.FindControl(kPartner + 4)));
    EXPECT_FALSE(length.OwnsControl(d.FindControl(kLabel)));
}

TEST_F(InputSetTest, OnlyNumericFieldsAreAcceptedAndMissingOnesAreSkipped) {
    kelDialog& d = MakeDialog(1);
    d.AddControl(new kelEditControl(&d, 40, 0, "text", kelRect(5, 200, 100, 222)));
    // The length's own field is missing: activation focuses dx.
    kelInputSetLength length(&d, 0, 0, {kPartner, 0}, {0, kField}, {0, 40}, {0, kLabel});
    EXPECT_EQ(length.Pair(0).field, nullptr);
    EXPECT_EQ(length.Pair(1).field, Field(0));
    EXPECT_EQ(length.Pair(2).field, nullptr) << "a text field is no numeric field";
    EXPECT_EQ(length.Pair(3).field, nullptr);
    EXPECT_EQ(length.Pair(9).field, nullptr);
    length.Activate(true);
    EXPECT_TRUE(Field(0)->HasFocus());
    kelInputSetVector vector(&d, 0, 0, {0, 77}, {0, kField}, {});
    vector.SetVector(Pt3D(0.6, 0.8, 0), true);
    EXPECT_EQ(Field(0)->GetGivenValue(), 0.8);
    double x = 5, y = 5;
    EXPECT_TRUE(vector.GetVector(&x, &y, nullptr));
    EXPECT_EQ(x, 5.0) << "a missing field reads nothing";
    EXPECT_EQ(y, 0.8);
    EXPECT_FALSE(vector.GetVector(&x, nullptr, nullptr));
}

}  // namespace
}  // namespace torvex::test

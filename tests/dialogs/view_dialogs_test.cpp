// The view and analysis settings dialogs answered as a user answers them,
// over a document with a view list: View Properties (unique names, the three
// camera modes, the read-only standard views, the name refusals, new views),
// Perspective Distance (live apply, refused values, Cancel), View Rotation
// Options (the step angle, the model's centre), Spherical Duplicate (steps,
// remembered parameters, the counts OK needs) and the zebra settings (the
// count's ratio, clamped colours, an empty box, one apply after a drag).
#include <QElapsedTimer>
#include <QThread>
#include <QtTest/QTest>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/PerspectiveDist.h"
#include "modeling/dialogs/SpherDup.h"
#include "modeling/dialogs/ViewProps.h"
#include "modeling/dialogs/ViewRotation.h"
#include "modeling/dialogs/view_edit.h"
#include "modeling/dialogs/zebra/ZebraSettings.h"
#include "modeling/display/cpushade/zebra.h"
#include "modeling/display/view/view_list.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/dialog/timer.h"
#include "modeling/windows/winevents.h"
#include "platform/win/winclock.h"
#include "tests/dialogs/dialog_events.h"
#include "tests/dialogs/general_windows_fixture.h"
#include "tests/display/view_fixture.h"

namespace torvex::test {
namespace {

// Compares each coordinate by itself, so a failure names the axis that is off. The default
// tolerance absorbs the rounding of sines and cosines.
void ExpectNear(const Pt3D& a, const Pt3D& b, double tolerance = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Replaces the global model and view lists with its own and lets one fake host serve as both view
// host and status port, so the tests can count document marks and read status texts. The earlier
// lists are kept and put back at the end.
class ViewDialogs : public GeneralWindowsTest {
  protected:
    void SetUp() override {
        GeneralWindowsTest::SetUp();
        previousModel_ = ModelList;
        previousViews_ = ViewList;
        ModelList = &model_;
        ViewList = &views_;
        view_SetHost(&host_);
        status_SetPort(&host_);
        globals->CurDrawWindow = host_.window;
    }
    void TearDown() override {
        // The current views are let go before the lists are cleared. The lists own their entities,
        // so the other order would leave the view system pointing at deleted views.
        view_SetViews(nullptr, nullptr);
        views_.Clear(1);
        model_.Clear(1);
        ModelList = previousModel_;
        ViewList = previousViews_;
        view_SetHost(nullptr);
        status_SetPort(nullptr);
        GeneralWindowsTest::TearDown();
    }
    // A live view looking from eye at target, on a 400 x 400 window.
    ViewClass* AddView(uint8_t subType, const char* name, const Pt3D& eye = Pt3D(0, -10, 0),
                       const Pt3D& target = Pt3D(0, 0, 0), bool current = false) {
        // Handed over to views_ below, which owns it from then on. The returned pointer is good
        // until TearDown clears the list, and a test must not delete it.
        auto* v = new ViewClass();
        v->SetSubType(subType);
        v->SetViewName(name);
        v->SetScreenExtents(0, 0, 400, 400);
        v->SetEyeAndTarget(eye, target, Pt3D(0, 0, 1));
        v->Data().viewMin = Pt3D(0, 0, -1000);
        v->Data().viewMax = Pt3D(100, 100, 1000);
        // Fits the numbers above: 400 pixels over 100 model units make 4 pixels per unit.
        v->Data().xScale = v->Data().yScale = 4;
        EXPECT_TRUE(views_.Append(v));
        if (current)
            view_SetCurrent(v);
        return v;
    }
    static bool IsEnabled(kelDialog& d, int32_t id) {
        return IsWindowEnabled(d.FindControl(id)->GetHwnd()) != 0;
    }
    // The buffer starts as zeros, so a field that delivers nothing reads as an empty string.
    // Longer text is bounded by the size passed along.
    static std::string FieldText(kelDialog& d, int32_t id) {
        char text[300] = {};
        d.GetItemText(id, text, sizeof text);
        return text;
    }
    static double Field(kelDialog& d, int32_t id) {
        // NaN is unequal to every number, so a field that yields no value fails the comparison
        // instead of passing as 0.
        double v = NAN;
        d.GetItemDouble(id, &v);
        return v;
    }

    AppSettingsScope state_;
    FakeViewHost host_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass views_{EntListOwnership::Owning};
    EntListClass* previousModel_ = nullptr;
    EntListClass* previousViews_ = nullptr;
};

// ---- the camera arithmetic and unique names ----

TEST_F(ViewDialogs, UniqueNamesDropADigitSuffixIgnoreCaseAndStayWithinTheNameLength) {
    // These three names decide the results below. A dash with digits is cut from the source and
    // the lowest free number is added: "Side-1" becomes "Side" and then "Side-2", since "side-1"
    // is taken whatever its case, while "Detail-3" gets the free "Detail-1". The "-A" of "Side-A"
    // is no number and stays.
    AddView(VIEW_SUBTYPE_NAMED, "Front-1");
    AddView(VIEW_SUBTYPE_NAMED, "side-1");
    AddView(VIEW_SUBTYPE_NAMED, "Detail-3");
    struct Case {
        std::string source;
        std::string expected;
    };
    // There is no room for a suffix on 254 letters, so the base is cut to 252 and "-1" brings it
    // back to 254.
    const std::string longBase(254, 'a');
    for (const Case& c : std::vector<Case>{{"Front", "Front-2"},
                                           {"Side", "Side-2"},
                                           {"Side-1", "Side-2"},
                                           {"Detail-3", "Detail-1"},
                                           {"Side-A", "Side-A-1"},
                                           {"Top", "Top-1"},
                                           {longBase, std::string(252, 'a') + "-1"}}) {
        std::string name;
        ASSERT_TRUE(view_MakeUniqueName(c.source.c_str(), &name));
        EXPECT_EQ(name, c.expected) << c.source;
        EXPECT_LE(name.size(), VIEWEDIT_NAME_MAX);
    }
    // Filled beforehand to show that a refused call leaves the output string alone.
    std::string untouched = "kept";
    EXPECT_FALSE(view_MakeUniqueName(nullptr, &untouched));
    EXPECT_EQ(untouched, "kept");
}

// Azimuth is measured in the horizontal plane from the x axis, elevation upwards from that plane,
// both in degrees and about the target. All expected points follow from an eye 10 units away from
// its target.
TEST_F(ViewDialogs, AnglesPlaceTheEyeAboutTheTargetAndTurnsGoAboutAxesThroughIt) {
    const ViewCamera side{Pt3D(10, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
    ViewCamera top = viewedit_ByAngles(side, 0, 90);
    ExpectNear(top.eye, Pt3D(0, 0, 10));
    // Seen from straight above, z runs along the line of sight and cannot be the up direction, so
    // y takes its place.
    ExpectNear(top.up, Pt3D(0, 1, 0));
    ExpectNear(top.target, Pt3D(0, 0, 0));
    // Away from the origin the target stays and the distance is kept.
    const ViewCamera away{Pt3D(5, 5, 15), Pt3D(5, 5, 5), Pt3D(0, 1, 0)};
    ViewCamera front = viewedit_ByAngles(away, 270, 0);
    // Azimuth 270 points along -y: from the target (5, 5, 5), 10 units that way give (5, -5, 5).
    // The up vector passed in is replaced by z.
    ExpectNear(front.eye, Pt3D(5, -5, 5));
    ExpectNear(front.up, Pt3D(0, 0, 1));
    double az = 0, el = 0;
    // The way back must give 270 and not the equal angle -90.
    viewedit_ToAngles(front.eye - front.target, &az, &el);
    EXPECT_NEAR(az, 270, 1e-9);
    EXPECT_NEAR(el, 0, 1e-9);
    // Z 90 turns by -90 about the vertical through the target.
    const ViewCamera aim{Pt3D(11, 1, 3), Pt3D(1, 1, 3), Pt3D(0, 0, 1)};
    ViewCamera turned = viewedit_ByRotation(aim, Pt3D(0, 0, 90));
    // The eye lies at (10, 0, 0) from the target. Turned by -90 about z this becomes (0, -10, 0),
    // and adding the target (1, 1, 3) gives (1, -9, 3).
    ExpectNear(turned.eye, Pt3D(1, -9, 3));
    ExpectNear(turned.target, aim.target);
    ExpectNear(turned.up, Pt3D(0, 0, 1));
    // X first, then Z; the up vector turns as a direction and keeps its length.
    ViewCamera both = viewedit_ByRotation(aim, Pt3D(90, 0, 90));
    // This value tells the order apart. Up (0, 0, 1) goes to (0, 1, 0) by the X turn and then to
    // (1, 0, 0) by the Z turn; with Z first it would end at (0, 1, 0).
    ExpectNear(both.up, Pt3D(1, 0, 0));
    EXPECT_NEAR((both.eye - aim.target).Length(), 10.0, 1e-9);
}

// ---- View Properties ----

TEST_F(ViewDialogs, AStandardViewOpensReadOnlyAndKeepsItsCameraAndAZeroDistance) {
    // Collects the messages the dialogs put up; the last line of the test expects that there were
    // none.
    SaidMessages said;
    ViewClass* top = AddView(3, "Top", Pt3D(3, -46, 0), Pt3D(3, 4, 0), true);
    top->Data().perspectiveDistance = 0.0;
    // A copy, not a reference, so that the camera can be compared after each OK.
    const ViewData before = top->Data();
    {
        kelViewPropsDlgC dialog(top, 0, DLG_MODAL);
        Start(dialog);
        EXPECT_FALSE(IsEnabled(dialog, VIEWPROPS_NAME));
        EXPECT_FALSE(IsEnabled(dialog, VIEWPROPS_MODE));
        EXPECT_FALSE(IsEnabled(dialog, VIEWPROPS_EYE_X));
        EXPECT_TRUE(IsEnabled(dialog, VIEWPROPS_PERSPECTIVE));
        EXPECT_EQ(Field(dialog, VIEWPROPS_DISTANCE), 100.0) << "a distance of 0 reads as 100";
        Push(dialog, KEL_ID_CANCEL);
    }
    EXPECT_EQ(top->Data().perspectiveDistance, 0.0) << "opening and Cancel write nothing into the view";
    // In every mode OK on a standard view applies the perspective and nothing else.
    for (int mode : {0, 1, 2}) {
        // Each pass opens a new dialog on the same view, so the perspective left by one pass is
        // the start of the next: on, off, on.
        kelViewPropsDlgC dialog(top, 0, DLG_MODAL);
        Start(dialog);
        // The mode is asked for although its control is disabled, so the check that the camera
        // stays put does not rest on the disabled control alone.
        Choose(dialog, VIEWPROPS_MODE, mode);
        ClickBox(dialog, VIEWPROPS_PERSPECTIVE);
        Push(dialog, KEL_ID_OK);
        EXPECT_EQ(dialog.GetResult(), 1) << mode;
        EXPECT_EQ(top->Data().eye, before.eye) << mode;
        EXPECT_EQ(top->Data().reference, before.reference) << mode;
        EXPECT_STREQ(top->GetViewName(), "Top");
    }
    EXPECT_TRUE(top->IsPerspective()) << "three switches leave perspective on";
    EXPECT_GE(host_.changedMarks, 3) << "every successful apply marks the document";
    EXPECT_TRUE(said.texts.empty());
}

// A drawing view being worked in: counts its regenerations.
struct ActiveDrawingView : EntData {
    int Update() override {
        ++regenerations;
        return 1;
    }
    int regenerations = 0;
};

// Every accepted Apply marks the document and regenerates the active drawing
// view once; a refused one does neither.
TEST_F(ViewDialogs, RenamesRefuseOtherViewsNamesAndAcceptACaseOnlyChange) {
    SaidMessages said;
    AddView(VIEW_SUBTYPE_NAMED, "Other");
    ViewClass* mine = AddView(VIEW_SUBTYPE_NAMED, "Mine", Pt3D(0, -10, 0), Pt3D(0, 0, 0), true);
    ActiveDrawingView drawingView;
    // The global points at a local object, so it must be cleared before that object goes. The
    // guard below does this even when a failed ASSERT leaves the test early; being declared after
    // drawingView, it is destroyed before it.
    globals->ActiveDrawingView = &drawingView;
    struct Leave {
        ~Leave() { globals->ActiveDrawingView = nullptr; }
    } leave;
    kelViewPropsDlgC dialog(mine, 0, DLG_MODAL);
    Start(dialog);
    struct Case {
        const char* typed;
        bool accepted;
        const char* message;
    };
    const std::string noName = IString_Text(VIEWPROPS_STR_NO_NAME);
    const std::string used = IString_Text(VIEWPROPS_STR_NAME_USED);
    // The cases run in order on one open dialog. "oTHER" collides with the other view despite its
    // case, while "MINE" differs from the view's own name in case alone and is no collision.
    for (const Case& c : {Case{"", false, noName.c_str()}, Case{"oTHER", false, used.c_str()},
                          Case{"MINE", true, nullptr}, Case{"Fresh", true, nullptr}}) {
        said.texts.clear();
        // Both counters run on through the test, so each case is measured against the values just
        // before it.
        const int marks = host_.changedMarks;
        const int regenerations = drawingView.regenerations;
        if (c.typed[0] == '\0')
            Erase(dialog, VIEWPROPS_NAME);
        else
            Key(dialog, VIEWPROPS_NAME, c.typed);
        Push(dialog, VIEWPROPS_APPLY);
        if (c.accepted) {
            EXPECT_STREQ(mine->GetViewName(), c.typed);
            EXPECT_TRUE(said.texts.empty()) << c.typed;
            EXPECT_EQ(host_.changedMarks, marks + 1) << c.typed;
        } else {
            // An assertion and not an expectation, because the next line reads the first message.
            ASSERT_EQ(said.texts.size(), 1u) << c.typed;
            EXPECT_EQ(said.texts[0], c.message);
            EXPECT_EQ(host_.changedMarks, marks) << "a refused name records nothing";
        }
        EXPECT_EQ(drawingView.regenerations, regenerations + (c.accepted ? 1 : 0)) << c.typed;
    }
    EXPECT_EQ(std::string(mine->GetViewName()), "Fresh");
    EXPECT_EQ(dialog.GetResult(), 0) << "Apply keeps the dialog open";
}

// View Properties waits for picks of the eye in the drawing window while it
// is open, yet it is opened from the menus and typed into: shown modally it
// takes the activation, so that keys typed before a field is clicked go to
// its focused field and not to the drawing window.
TEST_F(ViewDialogs, ViewPropertiesTakesTheKeysAsItShowsWhileItsEyeWaitsForPicks) {
    ViewClass* mine = AddView(VIEW_SUBTYPE_NAMED, "Mine", Pt3D(10, 0, 0), Pt3D(0, 0, 0), true);
    kelViewPropsDlgC dialog(mine, 0, DLG_MODAL);
    // The start event is sent by hand and not through Start, so that the state between
    // initialising and showing can be examined: the fields already wait for picks, but the window
    // is not yet active.
    kelEventDlg start(KEL_DLG_INIT);
    kelDialog::SendEvent(&dialog, dialog.GetId(), &start);
    ASSERT_EQ(dialog.Mode(), VIEWPROPS_BY_POINTS);
    ASSERT_NE(dialog.GetActiveInputSet(), nullptr) << "the eye's fields wait for picks";
    EXPECT_NE(GetActiveWindow(), dialog.GetHwnd());
    dialog.Show(1);
    EXPECT_EQ(GetActiveWindow(), dialog.GetHwnd()) << "the shown dialog left the keys elsewhere";
    dialog.Show(0);
}

// One dialog goes through all three modes. The modes share the same fields with different
// meanings, so the text typed in a mode has to be kept while another mode uses the field.
TEST_F(ViewDialogs, ModesKeepWhatWasTypedAndATurnAppliesOnce) {
    ViewClass* mine = AddView(VIEW_SUBTYPE_NAMED, "Mine", Pt3D(10, 0, 0), Pt3D(0, 0, 0), true);
    kelViewPropsDlgC dialog(mine, 0, DLG_MODAL);
    Start(dialog);
    Choose(dialog, VIEWPROPS_MODE, 2);
    ASSERT_EQ(dialog.Mode(), VIEWPROPS_BY_ROTATION);
    // In rotation mode this field holds the turn about z, while EYE_X and TARGET_X become azimuth
    // and elevation in the angle mode used further down.
    Key(dialog, VIEWPROPS_EYE_X + 4, "90");
    Choose(dialog, VIEWPROPS_MODE, 0);
    EXPECT_NEAR(Field(dialog, VIEWPROPS_EYE_X), 10.0, 1e-9) << "points mode shows the eye";
    Choose(dialog, VIEWPROPS_MODE, 2);
    EXPECT_EQ(Field(dialog, VIEWPROPS_EYE_X + 4), 90.0) << "the typed turn comes back";
    Push(dialog, VIEWPROPS_APPLY);
    // The turn of 90 moves the eye from (10, 0, 0) by -90 about the vertical through the origin.
    ExpectNear(mine->Data().eye, Pt3D(0, -10, 0));
    // The turn goes back to 0 once it is applied. Otherwise the second Apply would turn again and
    // put the eye at (-10, 0, 0).
    EXPECT_EQ(Field(dialog, VIEWPROPS_EYE_X + 4), 0.0);
    Push(dialog, VIEWPROPS_APPLY);
    ExpectNear(mine->Data().eye, Pt3D(0, -10, 0));
    // Angles: the eye goes to the sphere about the target at the same distance.
    Choose(dialog, VIEWPROPS_MODE, 1);
    Key(dialog, VIEWPROPS_EYE_X, "0");
    Key(dialog, VIEWPROPS_TARGET_X, "90");
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(dialog.GetResult(), 1);
    // Azimuth 0 with elevation 90 is straight above the target, at the distance of 10 that the
    // turns have kept.
    ExpectNear(mine->Data().eye, Pt3D(0, 0, 10));
    ExpectNear(mine->Data().up, Pt3D(0, 1, 0));
}

// A dialog opened without a view proposes one named after the current view, so "Front" leads to
// "Front-1". The view comes into being at the first Apply, and the OK that follows has to find and
// change that same view.
TEST_F(ViewDialogs, BadNumbersDisableOkAndANewViewIsMadeOnceWithTheWindowsExtents) {
    ViewClass* window = AddView(2, "Front", Pt3D(0, -10, 0), Pt3D(0, 0, 0), true);
    // Unlike the extents AddView gives, so the checks below can tell that the new view took them
    // from the window's view.
    window->Data().viewMin = Pt3D(-7, -7, -1000);
    window->Data().viewMax = Pt3D(9, 9, 1000);
    kelViewPropsDlgC dialog(nullptr, 1, DLG_MODAL);
    Start(dialog);
    EXPECT_EQ(FieldText(dialog, VIEWPROPS_NAME), "Front-1");
    Choose(dialog, VIEWPROPS_MODE, 1);
    // In angle mode this field is the elevation, which ends at 90 degrees; 91 is a proper number
    // but out of range. "nan" must be refused too, even though number parsers accept it.
    for (const char* bad : {"abc", "nan", "91"}) {
        Key(dialog, VIEWPROPS_TARGET_X, bad);
        EXPECT_FALSE(IsEnabled(dialog, KEL_ID_OK)) << bad;
        EXPECT_FALSE(IsEnabled(dialog, VIEWPROPS_APPLY)) << bad;
    }
    ASSERT_FALSE(host_.statusTexts.empty()) << "the refusal is told";
    Key(dialog, VIEWPROPS_TARGET_X, "20");
    // A typed 0 is refused, whereas a 0 already stored in a view is shown as 100.
    Key(dialog, VIEWPROPS_DISTANCE, "0");
    EXPECT_FALSE(IsEnabled(dialog, KEL_ID_OK));
    Key(dialog, VIEWPROPS_DISTANCE, "50");
    EXPECT_TRUE(IsEnabled(dialog, KEL_ID_OK));
    Key(dialog, VIEWPROPS_EYE_X, "30");
    Push(dialog, VIEWPROPS_APPLY);
    ASSERT_EQ(views_.Count(), 2);
    // Apply also makes the new view the window's current one, which is how the test gets hold of
    // it.
    ViewClass* made = gWindowView;
    ASSERT_NE(made, window);
    EXPECT_STREQ(made->GetViewName(), "Front-1");
    EXPECT_EQ(made->SubType(), VIEW_SUBTYPE_NAMED);
    EXPECT_EQ(made->Data().viewMin.x, -7.0);
    EXPECT_EQ(made->Data().viewMax.y, 9.0);
    // The typed distance becomes the real distance between eye and target, and the angles are
    // checked apart from it.
    EXPECT_EQ(made->EyeDistance(), 50.0);
    double az = 0, el = 0;
    viewedit_ToAngles(made->Data().eye - made->Data().reference, &az, &el);
    EXPECT_NEAR(az, 30, 1e-9);
    EXPECT_NEAR(el, 20, 1e-9);
    Key(dialog, VIEWPROPS_NAME, "Renamed");
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(views_.Count(), 2) << "a second apply changes the same view";
    EXPECT_STREQ(made->GetViewName(), "Renamed");
}

// ---- Perspective Distance ----

TEST_F(ViewDialogs, PerspectiveRefusesTinyAndLetterDistancesAndCancelPutsTheDistanceBack) {
    ViewClass* view = AddView(VIEW_SUBTYPE_NAMED, "Mine", Pt3D(0, -10, 0), Pt3D(0, 0, 0), true);
    view->SetPerspective(1);
    // Noted before the dialog opens, as the value Cancel has to bring back.
    const double viewDistance = view->Data().perspectiveDistance;
    globals->PerspectiveDistance = 0.8;
    {
        kelPerspectiveDistDlgC dialog(0, DLG_MODAL);
        // Set before Start, like a value from the caller, and different from the global 0.8 so
        // that an early apply would show.
        dialog.distance = 0.123456789;
        Start(dialog);
        EXPECT_EQ(globals->PerspectiveDistance, 0.8) << "showing the distance applies nothing";
        struct Case {
            const char* typed;
            bool valid;
        };
        // The refusals cover a value that is too small, one that is no number and one that is too
        // large. The accepted values come last, so they also show that OK is enabled again after a
        // refusal.
        for (const Case& c : {Case{"0.0005", false}, Case{"abc", false}, Case{"1e9", false},
                              Case{"0.2", true}, Case{"3", true}}) {
            Key(dialog, PERSPDIST_FIELD, c.typed);
            EXPECT_EQ(IsEnabled(dialog, KEL_ID_OK), c.valid) << c.typed;
            EXPECT_EQ(dialog.IsInvalid(), !c.valid) << c.typed;
        }
        // Reached without OK: an accepted entry is applied as it is typed, and the last one was 3.
        // Cancel therefore has to undo both the global and the view.
        EXPECT_EQ(globals->PerspectiveDistance, 3.0);
        EXPECT_NE(view->Data().perspectiveDistance, viewDistance) << "the view follows at once";
        Push(dialog, KEL_ID_CANCEL);
    }
    EXPECT_EQ(globals->PerspectiveDistance, 0.8);
    EXPECT_EQ(view->Data().perspectiveDistance, viewDistance);
    kelPerspectiveDistDlgC dialog(0, DLG_MODAL);
    dialog.distance = 0.123456789;
    Start(dialog);
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(dialog.GetResult(), 1);
    // Compared exactly on purpose. The text in a field may hold fewer digits than the value, so a
    // dialog that read back an untouched field could lose some of them.
    EXPECT_EQ(globals->PerspectiveDistance, 0.123456789) << "an unedited distance is kept exactly";
    EXPECT_NEAR(view->EyeDistance(), perspdist_EyeDistance(*view, 0.123456789), 1e-12);
}

// ---- View Rotation Options ----

TEST_F(ViewDialogs, RotationOptionsTakeTheTypedStepAndTheModelCentreInTheDocumentUnit) {
    AddView(VIEW_SUBTYPE_NAMED, "Mine", Pt3D(0, -10, 0), Pt3D(0, 0, 0), true);
    {
        // The arguments are the axes mode, the centre mode, the centre, the step angle and the
        // style. The expected values after OK differ from these starting values, so each one shows
        // that an entry was taken.
        kelViewRotationDlgC dialog(2, 1, Pt3D(1, 2, 3), 5.0, 2, DLG_MODAL);
        Start(dialog);
        EXPECT_EQ(Field(dialog, VIEWROT_CENTRE_Y), 2.0);
        Key(dialog, VIEWROT_ANGLE, "400");
        EXPECT_FALSE(IsEnabled(dialog, KEL_ID_OK));
        Key(dialog, VIEWROT_ANGLE, "15");
        ClickBox(dialog, VIEWROT_WORLD_AXES);
        ClickBox(dialog, VIEWROT_MODEL_CENTRE);
        // The fixture's model list has no entities, so its centre is the origin, and the centre
        // passed in is replaced.
        EXPECT_EQ(Field(dialog, VIEWROT_CENTRE_X), 0.0) << "an empty model's centre";
        Key(dialog, VIEWROT_CENTRE_Z, "x");
        EXPECT_FALSE(IsEnabled(dialog, KEL_ID_OK));
        Key(dialog, VIEWROT_CENTRE_Z, "7");
        Push(dialog, KEL_ID_OK);
        EXPECT_EQ(dialog.GetResult(), 1);
        EXPECT_EQ(dialog.angle, 15.0);
        EXPECT_EQ(dialog.axesMode, 1);
        // Typing 7 into z after choosing the model's centre changes the point but not the mode.
        EXPECT_EQ(dialog.centreMode, 2);
        EXPECT_EQ(dialog.centre, Pt3D(0, 0, 7));
    }
    // Style 1 is the compact form. OK without any entry must give back the axes mode and the angle
    // just as they were passed.
    kelViewRotationDlgC compact(2, 1, Pt3D(1, 2, 3), 5.0, 1, DLG_MODAL);
    Start(compact);
    Push(compact, KEL_ID_OK);
    EXPECT_EQ(compact.axesMode, 2) << "the compact style leaves the axes as passed";
    EXPECT_EQ(compact.angle, 5.0);
}

// ---- Spherical Duplicate ----

TEST_F(ViewDialogs, SphericalStepsTreatEveryFullTurnAlike) {
    // With total set, the angle is divided among the copies. A full turn is divided by the count,
    // 360 / 4 = 90, because its end falls on its start; a part turn is divided by the gaps, 180 /
    // 3 = 60. An angle a hair over 360 still counts as a full turn. Counts of 1 and 0 return the
    // angle itself, so nothing is divided by zero.
    struct Case {
        double angle;
        bool total;
        uint32_t count;
        double step;
    };
    for (const Case& c : {Case{360, true, 4, 90}, Case{180, true, 4, 60}, Case{-360, true, 4, -90},
                          Case{360.0000001, true, 4, 90.000000025}, Case{45, false, 4, 45},
                          Case{200, true, 1, 200}, Case{200, true, 0, 200}})
        EXPECT_NEAR(spherdup_StepAngle(c.angle, c.total, c.count), c.step, 1e-9) << c.angle << " " << c.count;
    kelSpherDupDlgC dialog(0, DLG_MODAL, false);
    // Setting a step limits it to a full turn either way and switches off the reading as a total.
    // A NaN, which compares false with any limit, ends at -360.
    dialog.SetVerStepAngle(500);
    EXPECT_EQ(dialog.verAngle, 360.0);
    EXPECT_EQ(dialog.verAngleAsTotal, 0);
    dialog.SetHorStepAngle(NAN);
    EXPECT_EQ(dialog.horAngle, -360.0);
}

// The first dialog is destroyed at the end of its block, so the second can have its values from
// nothing but what OK stored.
TEST_F(ViewDialogs, SphericalDuplicateRemembersItsParametersAndOkNeedsCountsThatFit) {
    {
        kelSpherDupDlgC dialog(0, DLG_MODAL, false);
        EXPECT_EQ(dialog.verNumCopies, 10u);
        EXPECT_EQ(dialog.horNumCopies, 10u);
        EXPECT_EQ(dialog.verAngle, 360.0);
        EXPECT_EQ(dialog.verAngleAsTotal, 1);
        EXPECT_EQ(dialog.assocDups, 0);
        Start(dialog);
        struct Count {
            const char* vertical;
            const char* horizontal;
            bool ok;
        };
        // Both counts matter together: 1 x 1 adds nothing to the original, 0 leaves nothing, and
        // 1000 x 101 is 101000, more than is accepted. A sign and a fraction are dropped, so "-4"
        // and "2.7" are read as 4 and 2 and OK stays enabled.
        for (const Count& c : {Count{"1", "1", false}, Count{"2", "0", false}, Count{"2", "1", true},
                               Count{"1000", "101", false}, Count{"-4", "2.7", true}}) {
            Key(dialog, SPHERDUP_VER_COUNT, c.vertical);
            Key(dialog, SPHERDUP_HOR_COUNT, c.horizontal);
            EXPECT_EQ(IsEnabled(dialog, KEL_ID_OK), c.ok) << c.vertical << " x " << c.horizontal;
        }
        EXPECT_EQ(dialog.verNumCopies, 4u);
        EXPECT_EQ(dialog.horNumCopies, 2u);
        // Total 360 over 4 shows the step 90, and back; the full turn alike for -360.
        ClickBox(dialog, SPHERDUP_VER_STEP);
        // The switch converts the number shown: 360 over the 4 copies from the last case above is
        // 90. Switching back multiplies again, so no angle is lost.
        EXPECT_EQ(Field(dialog, SPHERDUP_VER_ANGLE), 90.0);
        ClickBox(dialog, SPHERDUP_VER_TOTAL);
        EXPECT_EQ(Field(dialog, SPHERDUP_VER_ANGLE), 360.0);
        Key(dialog, SPHERDUP_VER_ANGLE, "-360");
        ClickBox(dialog, SPHERDUP_VER_STEP);
        EXPECT_EQ(Field(dialog, SPHERDUP_VER_ANGLE), -90.0);
        Key(dialog, SPHERDUP_VER_ANGLE, "x");
        EXPECT_FALSE(IsEnabled(dialog, KEL_ID_OK));
        // Typed while the step choice is active, so 45 is the angle between copies and not a
        // total, which is also what the second dialog remembers.
        Key(dialog, SPHERDUP_VER_ANGLE, "45");
        Key(dialog, SPHERDUP_HOR_ANGLE, "400");
        Key(dialog, SPHERDUP_MER_X, "2");
        Push(dialog, KEL_ID_OK);
        ASSERT_EQ(dialog.GetResult(), 1);
        EXPECT_EQ(dialog.horAngle, 360.0) << "angles beyond a turn are limited";
        EXPECT_EQ(dialog.GetVerStepAngle(), 45.0);
        EXPECT_EQ(dialog.rotMer.x, 2.0);
    }
    kelSpherDupDlgC again(0, DLG_MODAL, true);
    EXPECT_EQ(again.verNumCopies, 4u);
    EXPECT_EQ(again.horNumCopies, 2u);
    EXPECT_EQ(again.verAngle, 45.0);
    EXPECT_EQ(again.verAngleAsTotal, 0);
    // The x typed above came through, and the other two coordinates kept their zeros.
    EXPECT_EQ(again.rotMer, Pt3D(2, 0, 0));
}

// ---- zebra settings ----

TEST_F(ViewDialogs, ZebraCountRatioColoursAndOneApplyAfterADrag) {
    // Update(false) applies pending entries to this record at once, so the first part of the test
    // does not depend on the timer.
    ZebraAnalysis record;
    record.origin = Pt3D(4, 5, 6);
    record.radius = 33;
    // The empty braces pass no analysed boxes, which leaves the dialog with the record's own
    // centre and radius.
    kelZebraSettingsDlgC dialog("Zebra", &record, {}, ZEBRA_MODE_REFLECTION, 0, 0x8000000);
    EXPECT_EQ(dialog.Centre(), Pt3D(4, 5, 6)) << "no analysed box keeps the record's centre";
    EXPECT_EQ(dialog.AxisRadius(2), 33.0);
    Start(dialog);
    dialog.Update(false);
    EXPECT_FALSE(dialog.Dirty());
    // A negative entry is taken as a percentage for the dark part and not as a count: 40 / 100
    // gives 0.4. The field then shows the stripe count again.
    Key(dialog, ZEBRA_COUNT, "-40");
    dialog.Update(false);
    EXPECT_EQ(record.darkFraction, 0.4);
    EXPECT_EQ(FieldText(dialog, ZEBRA_COUNT), std::to_string(record.stripeCount));
    Key(dialog, ZEBRA_COUNT, "99999");
    dialog.Update(false);
    EXPECT_EQ(record.stripeCount, ZEBRA_MAX_COUNT);
    Key(dialog, ZEBRA_RED, "300");
    EXPECT_EQ(dialog.FirstColour().red, 255) << "beyond 255 the colour stays at 255";
    dialog.Update(false);
    EXPECT_EQ(record.darkColour.red, 255);
    // A drag changes only the swatch; the value change at its end applies once.
    auto* slider = dynamic_cast<kelSliderControl*>(dialog.FindControl(ZEBRA_RED + 4));
    ASSERT_NE(slider, nullptr);
    slider->SetPos(10);
    kelEventSlider drag(KEL_SLIDER_VALDRAG);
    kelDialog::SendEvent(&dialog, ZEBRA_RED + 4, &drag);
    // The Update after the red entry cleared the flag, so a true here could come from nothing but
    // the drag.
    EXPECT_FALSE(dialog.Dirty());
    EXPECT_EQ(record.darkColour.green, 20) << "nothing applied while dragging";
    kelEventSlider change(KEL_SLIDER_VALCHANGE);
    kelDialog::SendEvent(&dialog, ZEBRA_RED + 4, &change);
    EXPECT_TRUE(dialog.Dirty());
    EXPECT_TRUE(dialog.Timer().IsEnabled()) << "the second starts after the release";
    // Applies without waiting for the second, so the timer need not run in this test.
    dialog.Update(false);
    EXPECT_EQ(record.darkColour.green, 10);
    EXPECT_EQ(record.origin, Pt3D(4, 5, 6));
    EXPECT_EQ(record.radius, 33.0);
}

// The settings are applied by the dialog's own timer, whose ticks come
// through the event getter as every other input does (so a journal replays
// them): a slider released at T applies once the getter serves T + 1 s, not
// before, and nothing more is applied while nothing changes.
TEST_F(ViewDialogs, ZebraSettingsApplyOneSecondAfterTheReleaseThroughTheGetter) {
    // Gives the clock back its normal running when the test ends, also when an ASSERT leaves
    // early; a clock left held would stop time for the tests after this one.
    struct Live {
        ~Live() { qwin_ClockLive(); }
    } live;
    // A timer due at every poll: it counts the polls the getter's ticks make.
    struct Polls : kelTimer {
        Polls() : kelTimer(nullptr, 0) {}
        int32_t Notify(int32_t mode) override {
            // Notify is called for other modes as well, so only real firings are counted; the base
            // class still handles every mode.
            if (mode == kFired)
                ++count;
            return kelTimer::Notify(mode);
        }
        int count = 0;
    } polls;
    polls.Enable(true);
    // The getter served, the clock held at ms, until its ticks have polled
    // the timers twice (a loaded machine may take a while).
    const auto serveAt = [&polls](int64_t ms) {
        qwin_ClockFollow(ms);
        // The count runs on between calls, so each call waits for two polls of its own after the
        // clock was set.
        const int start = polls.count;
        // Measures real time and not the held clock, which stands still here, so the limit of 10
        // seconds can end the wait. Running into it is no failure in itself; the checks that
        // follow decide.
        QElapsedTimer served;
        served.start();
        while (polls.count < start + 2 && served.elapsed() < 10000) {
            win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
            // A short sleep lets the ticks come due without keeping the processor busy.
            QThread::msleep(2);
        }
    };
    ZebraAnalysis record;
    record.darkColour.green = 20;
    kelZebraSettingsDlgC dialog("Zebra", &record, {}, ZEBRA_MODE_REFLECTION, 0, 0x8000000);
    // Set before Start, so that a timer begun while the dialog opens counts from 100000. At 101500
    // it would be well past its second.
    qwin_ClockFollow(100000);
    Start(dialog);
    serveAt(101500);
    ASSERT_FALSE(dialog.Dirty()) << "the opening settings were not applied by the timer";
    ASSERT_EQ(record.darkColour.green, 20);

    // The moment of release, T, is 200000. The two services below stand 900 and exactly 1000 ms
    // after it, on either side of the limit.
    qwin_ClockFollow(200000);
    auto* slider = dynamic_cast<kelSliderControl*>(dialog.FindControl(ZEBRA_RED + 4));
    ASSERT_NE(slider, nullptr);
    slider->SetPos(90);
    kelEventSlider change(KEL_SLIDER_VALCHANGE);
    kelDialog::SendEvent(&dialog, ZEBRA_RED + 4, &change);
    serveAt(200900);
    EXPECT_EQ(record.darkColour.green, 20) << "applied before the second was over";
    serveAt(201000);
    EXPECT_EQ(record.darkColour.green, 90) << "not applied a second after the release";
    // Changed behind the dialog's back: another apply would write the slider's 90 over it, so a 33
    // four seconds later shows that the timer had nothing more to do.
    record.darkColour.green = 33;
    serveAt(205000);
    EXPECT_EQ(record.darkColour.green, 33) << "applied again without a change";
}

}  // namespace
}  // namespace torvex::test

// The blend, offset, face, skinned, deformed, matched and tangent-cover
// surface pages of the Edit Object window in the program's wiring (Qt
// offscreen), driven as the user drives them. What a user relies on:
//   - a page shows only for a selection wholly of its kind, the face page
//     only for exactly one free surface, with its B-spline degrees, rational
//     marks and control point counts;
//   - only what the user changed is written: a blank field or an
//     indeterminate box keeps each surface's own, a radio choice touches
//     only the surfaces that had another mode, the skin's angles and its
//     closed code stay each surface's own unless typed or switched;
//   - the rebuilt blend and offset have the sizes typed (closed forms);
//   - a slider dragged shows its value in its field without jumping back;
//   - bad input (a blend of 0, a tangent cover of 1 or 100, a refinement the
//     deform cannot split, words, an end angle the skin cannot hold) is
//     refused with a message or a beep, and nothing is recorded.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/cad_entities/surfaces/geometry/surface_match_entry.h"
#include "modeling/dialogs/properties/surface/surface_deform_pages.h"
#include "modeling/dialogs/properties/surface/surface_skin_page.h"
#include "modeling/dialogs/properties/surface/surface_value_pages.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/geometry/geom_surface.h"
#include "tests/dialogs/properties/surface_page_harness.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;
// Page ids as ShownPages() reports them; each has to match the id the window gives that page, or
// the selection tests compare against the wrong tab.
constexpr int32_t kBlendPage = 66, kOffsetPage = 78, kFacePage = 83, kSkinPage = 84, kDeformPage = 87;
constexpr int32_t kMatchPage = 88, kTanCoverPage = 89;

// A 4 x 4 bicubic patch over 12 x 12, its middle poles raised; the weights
// 1, or changing along u only, or along both directions.
enum class Weights { kNone, kAlongU, kBoth };
// Poles stand 4 apart, so i and j from 0 to 3 span 0 to 12 each way; the four poles with both
// indices 1 or 2 are lifted to z = 2. The weights decide which directions of the face page are
// marked rational, so the weight pattern matters more here than the shape.
tvk::geom::SurfaceSplineRecord Patch(Weights weights) {
    tvk::geom::SurfaceSplineRecord r;
    r.degreeU = r.degreeV = 3;
    r.countU = r.countV = 4;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const bool middleU = i == 1 || i == 2, middleV = j == 1 || j == 2;
            r.poles.push_back({4.0 * i, 4.0 * j, middleU && middleV ? 2.0 : 0.0});
            // For kAlongU the weights over i are 1, 0.5, 0.5, 1 whatever j is, so nothing varies
            // along v. For kBoth only the four middle poles get 0.5, so a row and a column through
            // them both vary. For kNone both tests fail and each weight stays 1.
            const bool light =
                weights == Weights::kAlongU ? middleU : weights == Weights::kBoth && middleU && middleV;
            r.weights.push_back(light ? 0.5 : 1.0);
        }
    // Four poles of degree 3 need 4 + 3 + 1 = 8 knots. Four equal knots at each end clamp the
    // patch to its border poles and leave a single span; a change of count or degree in this
    // record needs a knot vector of the new length.
    r.knotsU = r.knotsV = {0, 0, 0, 0, 1, 1, 1, 1};
    return r;
}

// Clicks the Qt button behind a control, so the choice goes through the widget's own mouse
// handling and not through a setter. The ASSERT ends this helper alone: the calling test goes on
// after a missing button, with the failure recorded.
void ClickNativeRadio(int32_t id) {
    kelControl* control = WindowControl(id);
    auto* button =
        control != nullptr ? qobject_cast<QRadioButton*>(qwin_Widget(control->GetHwnd())) : nullptr;
    ASSERT_NE(button, nullptr) << id;
    // The click lands 6 pixels from the left at half height, on the round mark. A radio button
    // reacts only over its mark and label, so the middle of a wide widget could miss.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    DrainEvents();
}

// Builds the surfaces these pages edit and reads their sliders and radio buttons. The makers are
// public because the case tables call them through a SurfaceValuePages reference from lambdas in
// the test classes, where protected members of the base could not be reached that way.
class SurfaceValuePages : public SurfacePageHarness {
  protected:
    void SetUp() override {
        SurfacePageHarness::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the setup goes on.
        if (HasFatalFailure())
            return;
        // The kinds this suite only shows rebuild through the stand-in.
        StandInFor({ASURF_DEFORM, SURF_MATCHED, SURF_TANGENT_COVER, SURF_SKINNED});
    }

  public:
    // A square sheet of side 2h in the plane through the centre square to
    // the axis (0 x, 1 y, 2 z), ruled between two of its sides.
    ASurfClass* AddSquare(int axis, double h, double at = 0.0) {
        // Row axis of the table puts the fixed coordinate at its place and s and t in the other
        // two. With axis 1, at 0 and h 2, corner(-2, 2) gives (-2, 0, 2).
        auto corner = [&](double s, double t) {
            const double c[3][3] = {{at, s, t}, {s, at, t}, {s, t, at}};
            return Pt3D(c[axis][0], c[axis][1], c[axis][2]);
        };
        // Both sides run from -h to h in s, one at t = -h and one at t = h. Running the same way
        // keeps the ruled sheet flat and untwisted, with an area of (2h) squared; reversing one of
        // them would cross the rulings.
        LineClass* a = AddLine(corner(-h, -h), corner(h, -h));
        LineClass* b = AddLine(corner(-h, h), corner(h, h));
        return AddSurface(SURF_RULED, {a, b}, LINK_RULED_SURF, nullptr);
    }
    // The fillet of the size between the planes y = 0 and x = 0 (side 4
    // about the origin), in the quarter of positive x and y.
    ASurfClass* AddBlend(double size) {
        // Both squares reach from z = -2 to z = 2 and cross along the Z axis, which gives the
        // fillet its length of 4. The first parent is the plane y = 0, the second x = 0, and the
        // picks below follow that order.
        ASurfClass* first = AddSquare(1, 2);
        ASurfClass* second = AddSquare(0, 2);
        return AddSurface(SURF_FILLET, {first, second}, LINK_FILLET_SURF, [size](ASurfClass& s) {
            s.fields.Param[0] = size;
            // One pick on each parent, in the parents' order: (1.5, 0, 0.5) lies in y = 0 on the
            // positive x side, (0, 1.5, -0.5) in x = 0 on the positive y side. The planes cross,
            // so four corners could be filleted and the picks name one.
            const Pt3D picks[2] = {{1.5, 0, 0.5}, {0, 1.5, -0.5}};
            s.AssignPts(picks, 2);
        });
    }
    // The distance is stored in inches whatever the document shows, and its sign chooses the side
    // of the parent.
    ASurfClass* AddOffset(ASurfClass* parent, double distance) {
        return AddSurface(SURF_OFFSET, {parent}, LINK_SURFACE_OFFSET,
                          [distance](ASurfClass& s) { s.fields.Param[0] = distance; });
    }
    // Makes an empty-handed free surface first and then gives it a spline sheet built from the
    // record, so the face page has real degrees, weights and counts to read. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value; a failed sheet is reported
    // and the surface still returned.
    ASurfClass* AddFace(const tvk::geom::SurfaceSplineRecord& record) {
        ASurfClass* s = AddShown(ASURF_FREE);
        const tvk::OpResult sheet = tvk::geom::makeSplineSheet(record);
        EXPECT_TRUE(sheet.ok()) << sheet.outcome.message;
        EXPECT_EQ(GEI_ReplaceBody(s, KernelObject::OfBody(sheet.body), true), 1);
        return s;
    }
    // A skin with the fields given, with a guide curve when guided.
    ASurfClass* AddSkin(bool guided, const std::function<void(ASurfFields&)>& fields = nullptr) {
        // The caller's fields are filled in while the surface is being made; without a function
        // the skin keeps its defaults, which the tests read as each switch off and angles unset.
        ASurfClass* s = AddShown(SURF_SKINNED, [&](ASurfClass& skin) {
            if (fields)
                fields(skin.fields);
        });
        // The guide curve is a link from a line to the skin, not a field of the skin. It is what
        // separates the guided skins, whose closed switch is withheld, from the others.
        if (guided)
            link_Add(AddLine({0, 0, 0}, {0, 0, 1}), s, LINK_SURFACE_GUIDECURVE, 0, LINK_STATE_NORMAL);
        return s;
    }
    // Returns -1 when the control is missing or is no slider, a value none of the expected
    // positions 10, 50 and 100 can match.
    static double ShownSlider(int32_t id) {
        double v = -1.0;
        if (auto* slider = dynamic_cast<kelSliderControl*>(Control(id)))
            slider->GetValue(&v);
        return v;
    }
    // A missing control reads as not set, the same as an unchecked button.
    static bool RadioSet(int32_t id) {
        auto* button = dynamic_cast<kelRadioBtnControl*>(Control(id));
        return button != nullptr && button->IsChecked();
    }
    // Selects the entities and shows the page as the window does on its tab.
    static void ShowTab(int32_t pageId, const std::vector<EntData*>& entities) {
        ShowPage<kelEntEditCtlPage>(pageId, entities);
    }
};

// The face page differs from the rest: two free surfaces are wholly of its kind and still show no
// page. The face and blend pair is tried in both orders, so a check that looked only at the first
// entity would fail.
TEST_F(SurfaceValuePages, EachPageTakesOnlyASelectionWhollyOfItsKind) {
    ASurfClass* blend = AddShown(SURF_FILLET);
    ASurfClass* offset = AddShown(SURF_OFFSET);
    ASurfClass* face = AddFace(Patch(Weights::kNone));
    ASurfClass* otherFace = AddFace(Patch(Weights::kBoth));
    ASurfClass* skin = AddSkin(false);
    ASurfClass* deform = AddShown(ASURF_DEFORM);
    ASurfClass* match = AddShown(SURF_MATCHED);
    ASurfClass* cover = AddShown(SURF_TANGENT_COVER);
    const struct {
        std::vector<EntData*> selection;
        std::vector<int32_t> pages;
    } cases[] = {
        {{blend}, {kBlendPage}}, {{offset}, {kOffsetPage}},  {{face}, {kFacePage}}, {{face, otherFace}, {}},
        {{face, blend}, {}},     {{blend, face}, {}},        {{skin}, {kSkinPage}}, {{deform}, {kDeformPage}},
        {{match}, {kMatchPage}}, {{cover}, {kTanCoverPage}}, {{blend, offset}, {}}, {{skin, deform}, {}},
    };
    for (const auto& c : cases) {
        Select(c.selection);
        EXPECT_EQ(ShownPages(), c.pages) << "a selection of " << c.selection.size() << ", first of kind "
                                         << int(c.selection[0]->IsSubType());
    }
}

// A fillet of radius r between two square planes is a quarter cylinder, with area pi / 2 * r *
// length. Over the length of 4 a size of 0.5 gives pi, about 3.14, and a size of 1 gives 2 pi,
// about 6.28.
TEST_F(SurfaceValuePages, ABlendTakesATypedSizeAndIsRebuiltAsAQuarterCylinder) {
    ASurfClass* blend = AddBlend(0.5);
    const double length = 4.0;
    EXPECT_NEAR(AreaOf(blend), kPi / 2 * 0.5 * length, 1e-6 * kPi / 2 * 0.5 * length);
    Select({blend});
    EXPECT_NEAR(ShownNumber(SURFBLENDPAGE_SIZE), 0.5, 1e-12);
    Type(SURFBLENDPAGE_SIZE, "1");
    Apply();
    EXPECT_DOUBLE_EQ(blend->fields.Param[0], 1.0);
    EXPECT_NEAR(AreaOf(blend), kPi / 2 * 1.0 * length, 1e-6 * kPi / 2 * 1.0 * length);

    // Two blends of different sizes: blank, and an untouched Apply does nothing.
    ASurfClass* other = AddShown(SURF_FILLET, [](ASurfClass& s) { s.fields.Param[0] = 0.25; });
    // The stored sizes are now 1 and 0.25, so the field has no common value to show.
    Select({blend, other});
    EXPECT_EQ(Shown(SURFBLENDPAGE_SIZE), "");
    const int16_t before = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), before);
    // A blank field must not be taken for a typed 0, which this page refuses with a message; an
    // empty list of boxes shows that it was passed over.
    EXPECT_TRUE(ShownBoxes().empty());
    EXPECT_DOUBLE_EQ(other->fields.Param[0], 0.25);
}

TEST_F(SurfaceValuePages, AnOffsetTakesItsDistanceInTheDocumentsUnit) {
    // A square of half side 5 in z = 0, so 10 by 10. Offsetting a flat sheet moves it without
    // changing its size, hence the area of 100 expected below for any distance.
    ASurfClass* plane = AddSquare(2, 5);
    ASurfClass* offset = AddOffset(plane, 1);
    Select({offset});
    Type(SURFOFFSETPAGE_DISTANCE, "2");
    Apply();
    EXPECT_DOUBLE_EQ(offset->fields.Param[0], 2.0);
    // Both bodies are dereferenced by the distance query, so a failed rebuild has to end the test
    // here.
    ASSERT_TRUE(offset->body.body && plane->body.body);
    tvk::DistanceResult d;
    ASSERT_TRUE(tvk::distance(*plane->body.body, *offset->body.body, d).ok());
    EXPECT_NEAR(d.distance, 2.0, 1e-9);
    EXPECT_NEAR(AreaOf(offset), 100.0, 1e-9);

    // -0.5 typed in a millimetre document is -0.5 mm.
    prefs_.UnitType = UNIT_MM;
    // Selecting again refills the page in the new unit: the stored 2 inches show as 2 * 25.4 =
    // 50.8.
    Select({offset});
    EXPECT_NEAR(ShownNumber(SURFOFFSETPAGE_DISTANCE), 50.8, 1e-9);
    Type(SURFOFFSETPAGE_DISTANCE, "-0.5");
    Apply();
    EXPECT_DOUBLE_EQ(offset->fields.Param[0], -0.5 / 25.4);
    ASSERT_TRUE(tvk::distance(*plane->body.body, *offset->body.body, d).ok());
    // A distance between bodies has no sign, so this shows the size of the move, about 0.0197
    // inch; that the value stayed negative is seen in the stored parameter above.
    EXPECT_NEAR(d.distance, 0.5 / 25.4, 1e-9);
}

TEST_F(SurfaceValuePages, TheFacePageShowsTheSplineDataOfOneFreeSurface) {
    // The marks follow the weights, direction by direction: weights that change along u alone
    // leave the v mark blank, and equal weights leave both blank. Degree 3 and count 4 are the
    // same in each record, so only the marks tell the cases apart.
    const struct {
        const char* name;
        tvk::geom::SurfaceSplineRecord record;
        const char* ratU;
        const char* ratV;
    } cases[] = {
        {"non-rational", Patch(Weights::kNone), "", ""},
        {"rational in u", Patch(Weights::kAlongU), "Rational", ""},
        {"rational both ways", Patch(Weights::kBoth), "Rational", "Rational"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowTab(kFacePage, {AddFace(c.record)});
        ASSERT_EQ(ShownPages(), std::vector<int32_t>{kFacePage});
        EXPECT_EQ(Shown(FACEPAGE_DEGREE_U), "3");
        EXPECT_EQ(Shown(FACEPAGE_DEGREE_V), "3");
        EXPECT_EQ(Shown(FACEPAGE_RATIONAL_U), c.ratU);
        EXPECT_EQ(Shown(FACEPAGE_RATIONAL_V), c.ratV);
        EXPECT_EQ(Shown(FACEPAGE_COUNT_U), "4");
        EXPECT_EQ(Shown(FACEPAGE_COUNT_V), "4");
        const int16_t before = UndoCount();
        Apply();
        EXPECT_EQ(UndoCount(), before) << "the page edits nothing";
    }
}

TEST_F(SurfaceValuePages, DeformSlidersFollowTheirFieldsAndOnlyTypedValuesAreWritten) {
    // The two surfaces agree in stretch (10) and refinement (20) and differ in pressure and in the
    // switch. That gives one selection with shared fields, a blank field and an indeterminate box.
    ASurfClass* a = AddShown(ASURF_DEFORM, [](ASurfClass& s) {
        s.fields.Param[0] = 3;
        s.fields.Param[1] = 10;
        s.fields.Param[5] = 20;
        s.fields.ShortParam2 = 1;
    });
    ASurfClass* b = AddShown(ASURF_DEFORM, [](ASurfClass& s) {
        s.fields.Param[0] = 4;
        s.fields.Param[1] = 10;
        s.fields.Param[5] = 20;
        s.fields.ShortParam2 = 0;
    });
    ShowTab(kDeformPage, {a, b});
    EXPECT_EQ(Shown(SURFDEFORMPAGE_PRESSURE), "") << "3 and 4 differ";
    EXPECT_DOUBLE_EQ(ShownSlider(SURFDEFORMPAGE_STRETCH_SLIDER), 10.0) << "the slider at its field's number";
    EXPECT_TRUE(Box(SURFDEFORMPAGE_FIXED)->IsIndeterminate());

    // Dragged to the middle: 50 in the field, the slider stays there.
    auto* slider = dynamic_cast<kelSliderControl*>(Control(SURFDEFORMPAGE_STRETCH_SLIDER));
    ASSERT_NE(slider, nullptr);
    slider->SetValue(50.0);
    // Setting the slider from code only moves it; the page learns of a drag through this event, so
    // the test sends it with the same value the slider now has.
    kelEventSlider dragged(KEL_SLIDER_VALDRAG);
    dragged.value = 50.0;
    kelDialog::SendEvent(Window(), SURFDEFORMPAGE_STRETCH_SLIDER, &dragged);
    EXPECT_DOUBLE_EQ(ShownNumber(SURFDEFORMPAGE_STRETCH), 50.0);
    // Writing 50 into the field brings a text change, which normally moves the slider. Sending
    // that change by hand checks that the loop from slider to field and back ends at 50 instead of
    // shifting the slider under the user's hand.
    kelEventEdit echoed(KEL_EDIT_TEXTCHANGE);
    kelDialog::SendEvent(Window(), SURFDEFORMPAGE_STRETCH, &echoed);
    EXPECT_DOUBLE_EQ(ShownSlider(SURFDEFORMPAGE_STRETCH_SLIDER), 50.0) << "no jump back";
    // Typing moves the slider (clamped at its end); the value is written as typed.
    Type(SURFDEFORMPAGE_BEND, "150");
    // The slider ends at 100 while the field keeps 150. Apply stores 150 in Param[2], so the field
    // is the source of the value and the slider only mirrors it.
    EXPECT_DOUBLE_EQ(ShownSlider(SURFDEFORMPAGE_BEND_SLIDER), 100.0);
    Apply();
    for (ASurfClass* s : {a, b}) {
        EXPECT_DOUBLE_EQ(s->fields.Param[1], 50.0);
        EXPECT_DOUBLE_EQ(s->fields.Param[2], 150.0);
    }
    EXPECT_DOUBLE_EQ(a->fields.Param[0], 3.0) << "the blank pressure each one's own";
    EXPECT_DOUBLE_EQ(b->fields.Param[0], 4.0);
    EXPECT_EQ(a->fields.ShortParam2, 1) << "the indeterminate switch each one's own";
    EXPECT_EQ(b->fields.ShortParam2, 0);

    // The refinement truncated toward zero; only the pressure changed keeps the switches.
    const struct {
        // The two values tell truncation from its neighbours: rounding would make 12.7 into 13,
        // and taking the floor would make -3.9 into -4.
        const char* typed;
        double stored;
    } refinements[] = {{"12.7", 12}, {"-3.9", -3}};
    for (const auto& r : refinements) {
        // The page is shown again for each round because Apply changed the stored values it was
        // filled from. In the second round both pressures are 5 already, so the refinement is the
        // only new value.
        ShowTab(kDeformPage, {a, b});
        Type(SURFDEFORMPAGE_REFINEMENT, r.typed);
        Type(SURFDEFORMPAGE_PRESSURE, "5");
        Apply();
        for (ASurfClass* s : {a, b}) {
            EXPECT_EQ(s->fields.Param[5], r.stored) << r.typed;
            EXPECT_DOUBLE_EQ(s->fields.Param[0], 5.0);
        }
        EXPECT_EQ(a->fields.ShortParam2, 1);
        EXPECT_EQ(b->fields.ShortParam2, 0);
    }
    // A click leaves the indeterminate state: both held free.
    ShowTab(kDeformPage, {a, b});
    // From indeterminate one click goes to clear, so 0 is written into both: the first surface
    // changes from 1, the second had 0 already.
    ClickNativeBox(SURFDEFORMPAGE_FIXED);
    Apply();
    EXPECT_EQ(a->fields.ShortParam2, 0);
    EXPECT_EQ(b->fields.ShortParam2, 0);
}

TEST_F(SurfaceValuePages, AMatchModeIsWrittenOnlyIntoTheSurfacesThatHadAnother) {
    // ShortParam1 holds the mode: 0 is the tangent button, 1 the curvature button.
    ASurfClass* tangent = AddShown(SURF_MATCHED, [](ASurfClass& s) { s.fields.ShortParam1 = 0; });
    ASurfClass* curvature = AddShown(SURF_MATCHED, [](ASurfClass& s) { s.fields.ShortParam1 = 1; });
    ShowTab(kMatchPage, {tangent});
    EXPECT_TRUE(RadioSet(MATCHPAGE_TANGENT));
    EXPECT_FALSE(RadioSet(MATCHPAGE_CURVATURE));
    ShowTab(kMatchPage, {tangent, curvature});
    EXPECT_FALSE(RadioSet(MATCHPAGE_TANGENT)) << "the modes differ";
    EXPECT_FALSE(RadioSet(MATCHPAGE_CURVATURE));
    // With neither button set the page has no mode to write, and Apply must not fall back on one
    // of the two.
    const int16_t before = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), before) << "no choice, no change";

    ClickNativeRadio(MATCHPAGE_CURVATURE);
    Apply();
    EXPECT_EQ(tangent->fields.ShortParam1, 1);
    EXPECT_EQ(curvature->fields.ShortParam1, 1);
    // The count is asserted before the top step is read; without a new step the top one would be
    // an older step, and the searches in it would say nothing about this Apply.
    ASSERT_EQ(UndoCount(), before + 1);
    const UndoCmd* step = history_->TopUndoCmd();
    ASSERT_NE(step, nullptr);
    EXPECT_NE(step->FindAction(UNDO_MISC_DATA, tangent), nullptr);
    EXPECT_EQ(step->FindAction(UNDO_MISC_DATA, curvature), nullptr) << "it had the mode already";
}

// Skins as the page shows them, each case one Apply: the surfaces, the
// clicks and typing, what each surface must hold after.
struct SkinCase {
    const char* name;
    // Makes the case's skins on the running fixture, just before the page is shown for them.
    std::function<std::vector<ASurfClass*>(SurfaceValuePages&)> make;
    // Runs between showing the page and Apply, so what the page displays is checked here as well.
    // It gets no fixture, so it can use only helpers that need no object.
    std::function<void()> user;
    std::function<void(const std::vector<ASurfClass*>&)> check;
};

TEST_F(SurfaceValuePages, SkinSwitchesAndAnglesAreWrittenOnlyWhereTheUserChangedThem) {
    // Angles are stored with 360 added, and a stored 0 means the angles are off; an angle of 0 is
    // therefore held as 360 and stays distinct from unset. For example angled(-30, 40, 4, 5)
    // stores 330, 400 and the magnitudes (4, 5, 0). The inner lambda copies the numbers because it
    // outlives this call.
    const auto angled = [](double start, double end, double m1, double m2) {
        return [=](ASurfFields& f) {
            f.Param[4] = start + 360;
            f.Param[5] = end + 360;
            f.FirstAxis = Pt3D(m1, m2, 0);
        };
    };
    const SkinCase cases[] = {
        {"a guided and an unguided skin: the closed switch writes only the unguided",
         [](SurfaceValuePages& t) {
             return std::vector<ASurfClass*>{t.AddSkin(true), t.AddSkin(false)};
         },
         [] {
             // One unguided skin in the selection is enough to show the switch; the guided one
             // must then be skipped when it is written.
             EXPECT_TRUE(ControlShown(SURFSKINPAGE_CLOSED));
             ClickNativeBox(SURFSKINPAGE_CLOSED);
         },
         [](const std::vector<ASurfClass*>& s) {
             EXPECT_EQ(s[0]->fields.ShortParam2, 0) << "guided";
             EXPECT_EQ(s[1]->fields.ShortParam2, SURFSKINPAGE_CLOSED_CODE);
         }},
        {"guided skins only: the closed switch hidden and never read",
         [](SurfaceValuePages& t) {
             return std::vector<ASurfClass*>{t.AddSkin(true), t.AddSkin(true)};
         },
         [] {
             EXPECT_FALSE(ControlShown(SURFSKINPAGE_CLOSED));
             // The hidden box is checked from code on purpose: if Apply read it, the closed code
             // would land in ShortParam2. The simplify click gives Apply something real to write,
             // so the case does not pass merely because nothing happened.
             Box(SURFSKINPAGE_CLOSED)->SetCheck(1);
             ClickNativeBox(SURFSKINPAGE_SIMPLIFY);
         },
         [](const std::vector<ASurfClass*>& s) {
             for (ASurfClass* skin : s) {
                 EXPECT_EQ(skin->fields.ShortParam2, 0);
                 EXPECT_EQ(skin->fields.Param[3], 1.0);
             }
         }},
        {"a stored closure of 2 kept when only simplify changes",
         [](SurfaceValuePages& t) {
             // The box can only say closed or open, so a stored 2 shows as checked. Writing the
             // box back unasked could replace the 2, which is why the switch may be stored only
             // after a click.
             return std::vector<ASurfClass*>{t.AddSkin(false, [](ASurfFields& f) { f.ShortParam2 = 2; })};
         },
         [] {
             // This relies on the order of the table: the case before it left the switch hidden in
             // the same window.
             EXPECT_TRUE(ControlShown(SURFSKINPAGE_CLOSED)) << "shown again after guided skins hid it";
             EXPECT_TRUE(Box(SURFSKINPAGE_CLOSED)->IsChecked());
             ClickNativeBox(SURFSKINPAGE_SIMPLIFY);
         },
         [](const std::vector<ASurfClass*>& s) {
             EXPECT_EQ(s[0]->fields.ShortParam2, 2);
             EXPECT_EQ(s[0]->fields.Param[3], 1.0);
         }},
        {"different end angles kept when only align changes",
         [angled](SurfaceValuePages& t) {
             return std::vector<ASurfClass*>{t.AddSkin(false, angled(10, 20, 2, 3)),
                                             t.AddSkin(false, angled(-30, 40, 4, 5))};
         },
         [] {
             EXPECT_TRUE(Box(SURFSKINPAGE_ANGLES)->IsChecked());
             EXPECT_EQ(Shown(SURFSKINPAGE_START_ANGLE), "");
             EXPECT_EQ(Shown(SURFSKINPAGE_END_MAGNITUDE), "");
             ClickNativeBox(SURFSKINPAGE_ALIGN);
         },
         [](const std::vector<ASurfClass*>& s) {
             // Each skin keeps its own angles: 10 + 360 = 370 and -30 + 360 = 330 for the starts,
             // 40 + 360 = 400 for the second end. The blank fields must not be read as 0, which
             // would store 360.
             EXPECT_EQ(s[0]->fields.Param[4], 370.0);
             EXPECT_EQ(s[1]->fields.Param[4], 330.0);
             EXPECT_EQ(s[1]->fields.Param[5], 400.0);
             EXPECT_EQ(s[1]->fields.FirstAxis.y, 5.0);
             EXPECT_EQ(s[1]->fields.Param[2], 1.0);
         }},
        {"a typed start angle joins each skin's own end angle and magnitudes",
         [angled](SurfaceValuePages& t) {
             return std::vector<ASurfClass*>{t.AddSkin(false, angled(10, 20, 2, 3)),
                                             t.AddSkin(false, angled(-30, 40, 4, 5))};
         },
         [] { Type(SURFSKINPAGE_START_ANGLE, "15"); },
         [](const std::vector<ASurfClass*>& s) {
             // The typed 15 becomes 15 + 360 = 375 in both skins, while the blank end angle and
             // magnitudes are taken from each skin in turn.
             EXPECT_EQ(s[0]->fields.Param[4], 375.0);
             EXPECT_EQ(s[1]->fields.Param[4], 375.0);
             EXPECT_EQ(s[0]->fields.Param[5], 380.0);
             EXPECT_EQ(s[1]->fields.Param[5], 400.0);
             EXPECT_EQ(s[1]->fields.FirstAxis.x, 4.0);
         }},
        {"angles off: an Apply of another switch leaves them off and unwritten",
         [](SurfaceValuePages& t) {
             // Magnitudes of 7 and 8 are stored although the angles are off, so a page that wrote
             // its defaults on each Apply would be noticed by the lost 7.
             return std::vector<ASurfClass*>{
                 t.AddSkin(false, [](ASurfFields& f) { f.FirstAxis = Pt3D(7, 8, 0); })};
         },
         [] {
             EXPECT_TRUE(Box(SURFSKINPAGE_ANGLES)->IsUnchecked());
             EXPECT_FALSE(ControlEnabled(SURFSKINPAGE_START_ANGLE));
             ClickNativeBox(SURFSKINPAGE_SIMPLIFY);
         },
         [](const std::vector<ASurfClass*>& s) {
             EXPECT_EQ(s[0]->fields.Param[4], 0.0);
             EXPECT_EQ(s[0]->fields.FirstAxis.x, 7.0);
         }},
        {"angles switched on: the shown angles 0 and magnitudes 1 are written",
         [](SurfaceValuePages& t) { return std::vector<ASurfClass*>{t.AddSkin(false)}; },
         [] {
             ClickNativeBox(SURFSKINPAGE_ANGLES);
             EXPECT_TRUE(ControlEnabled(SURFSKINPAGE_START_ANGLE));
             Type(SURFSKINPAGE_END_ANGLE, "-45");
         },
         [](const std::vector<ASurfClass*>& s) {
             // Switching the angles on stores the whole set, typed or not: start 0 as 360, end -45
             // as 315, and both magnitudes as 1.
             EXPECT_EQ(s[0]->fields.Param[4], 360.0);
             EXPECT_EQ(s[0]->fields.Param[5], 315.0);
             EXPECT_EQ(s[0]->fields.FirstAxis.x, 1.0);
             EXPECT_EQ(s[0]->fields.FirstAxis.y, 1.0);
         }},
        {"arc length and no twist only where the skin's first option is 0",
         [](SurfaceValuePages& t) {
             // The second skin has its first option at 1, and the switch must leave its Param[0]
             // at 0 although both skins are selected together.
             return std::vector<ASurfClass*>{t.AddSkin(false),
                                             t.AddSkin(false, [](ASurfFields& f) { f.ShortParam1 = 1; })};
         },
         [] { ClickNativeBox(SURFSKINPAGE_ARC_LENGTH); },
         [](const std::vector<ASurfClass*>& s) {
             EXPECT_EQ(s[0]->fields.Param[0], 1.0);
             EXPECT_EQ(s[1]->fields.Param[0], 0.0);
         }},
    };
    for (const SkinCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ASurfClass*> skins = c.make(*this);
        // A vector of surface pointers does not convert to one of entity pointers, so the list is
        // copied element by element. Skins of earlier cases are not in the selection.
        ShowTab(kSkinPage, std::vector<EntData*>(skins.begin(), skins.end()));
        ASSERT_EQ(ShownPages(), std::vector<int32_t>{kSkinPage});
        c.user();
        Apply();
        c.check(skins);
    }
}

// A skin written nothing is neither recorded nor rebuilt.
TEST_F(SurfaceValuePages, ASkinThatNothingChangesIsNotRecorded) {
    ASurfClass* simplified = AddSkin(false, [](ASurfFields& f) { f.Param[3] = 1; });
    ASurfClass* plain = AddSkin(false);
    ShowTab(kSkinPage, {simplified, plain});
    EXPECT_TRUE(Box(SURFSKINPAGE_SIMPLIFY)->IsIndeterminate());
    // The box starts indeterminate, 1 against 0: the first click clears it and the second checks
    // it. The user has thus touched the box, yet for the first skin the result equals what it
    // already holds.
    ClickNativeBox(SURFSKINPAGE_SIMPLIFY);
    ClickNativeBox(SURFSKINPAGE_SIMPLIFY);
    ASSERT_TRUE(Box(SURFSKINPAGE_SIMPLIFY)->IsChecked());
    Apply();
    const UndoCmd* step = history_->TopUndoCmd();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->FindAction(UNDO_MISC_DATA, simplified), nullptr);
    EXPECT_NE(step->FindAction(UNDO_MISC_DATA, plain), nullptr);
    EXPECT_EQ(plain->fields.Param[3], 1.0);
}

// A skin through three lines in the plane z = 0 with the skin builder itself:
// closed on its page, it is rebuilt running back to its first line (a larger
// sheet), valid; one Undo gives the open skin back.
class SurfaceSkinRebuild : public SurfacePageHarness {};

TEST_F(SurfaceSkinRebuild, TheClosedSwitchRebuildsTheSkinClosedAndUndoOpensIt) {
    // The lines go from y = 2 through y = 0 to y = -2, each running towards positive x, and the
    // middle one is only 2 long against 6. Closing the skin adds the way back from the last line
    // to the first.
    const std::vector<EntData*> lines = {AddLine({-3, 2, 0}, {3, 2, 0}), AddLine({-1, 0, 0}, {1, 0, 0}),
                                         AddLine({-3, -2, 0}, {3, -2, 0})};
    ASurfClass* skin = AddSurface(SURF_SKINNED, lines, LINK_SURFACE_SKIN, nullptr);
    const double open = AreaOf(skin);
    ASSERT_GT(open, 0.0);
    Select({skin});
    ASSERT_TRUE(Box(SURFSKINPAGE_CLOSED)->IsUnchecked());
    ClickNativeBox(SURFSKINPAGE_CLOSED);
    Apply();
    EXPECT_EQ(skin->fields.ShortParam2, SURFSKINPAGE_CLOSED_CODE);
    // The factor of 1.2 asks for a clear gain in area, so rounding or a rebuild of the same open
    // sheet cannot pass.
    EXPECT_GT(AreaOf(skin), open * 1.2) << "closed back to the first line";
    EXPECT_EQ(GEI_IsEntityValid(skin->body), 1);
    EXPECT_TRUE(ShownBoxes().empty());
    // The one step has to bring back both the closed code and the body; the area check would catch
    // a field restored over a sheet that stayed closed.
    undo_Undo(0);
    EXPECT_EQ(skin->fields.ShortParam2, 0);
    EXPECT_NEAR(AreaOf(skin), open, 1e-9 * open);
}

// One bad input: the surface, the field and its text, the message expected
// (0: a beep), what must hold after Apply.
struct BadInput {
    const char* name;
    std::function<ASurfClass*(SurfaceValuePages&)> make;
    int32_t field;
    const char* typed;
    // The title is compared only for messages looked up by id; the refinement cases leave it 0
    // because their box is checked by the limit in its text.
    uint32_t message, title;
    std::function<void(ASurfClass*)> check;
};

TEST_F(SurfaceValuePages, BadInputIsRefusedAndNothingIsRecorded) {
    // Starts from 10, inside the accepted range, so that a refused value can be told from the one
    // kept.
    const auto tanCover = [](SurfaceValuePages& t) {
        return t.AddShown(SURF_TANGENT_COVER, [](ASurfClass& s) { s.fields.Param[5] = 10; });
    };
    const auto deform = [](SurfaceValuePages& t) {
        return t.AddShown(ASURF_DEFORM, [](ASurfClass& s) {
            s.fields.Param[0] = 3;
            s.fields.Param[5] = 20;
        });
    };
    // Compared exactly, since a refused Apply must not write the number at all, not even a rounded
    // copy of it.
    const auto keepsCover = [](ASurfClass* s) { EXPECT_EQ(s->fields.Param[5], 10.0); };
    const auto keepsDeform = [](ASurfClass* s) {
        EXPECT_EQ(s->fields.Param[0], 3.0);
        EXPECT_EQ(s->fields.Param[5], 20.0);
    };
    const BadInput cases[] = {
        {"a blend size of 0", [](SurfaceValuePages& t) { return t.AddBlend(0.5); }, SURFBLENDPAGE_SIZE, "0",
         SURFPAGE_TEXT_SMALL_BLEND, SOLIDPAGE_TEXT_SIZES,
         [](ASurfClass* s) {
             EXPECT_EQ(s->fields.Param[0], 0.5);
             // The area of the 0.5 fillet is pi / 2 * 0.5 * 4 = pi, so this shows that the old
             // body is still there along with the old size.
             EXPECT_NEAR(AreaOf(s), kPi, 1e-6 * kPi) << "its body kept";
         }},
        {"a tangent cover of 100", tanCover, TANCOVERPAGE_VALUE, "100", SURFPAGE_TEXT_TANGENT_COVER_RANGE,
         SOLIDPAGE_TEXT_SIZES, keepsCover},
        {"a tangent cover of 1", tanCover, TANCOVERPAGE_VALUE, "1", SURFPAGE_TEXT_TANGENT_COVER_RANGE,
         SOLIDPAGE_TEXT_SIZES, keepsCover},
        {"a refinement of 40000", deform, SURFDEFORMPAGE_REFINEMENT, "40000", SURFPAGE_TEXT_REFINEMENT, 0,
         keepsDeform},
        {"a refinement of 450, too fine to split", deform, SURFDEFORMPAGE_REFINEMENT, "450",
         SURFPAGE_TEXT_REFINEMENT, 0, keepsDeform},
        {"a pressure typed as words", deform, SURFDEFORMPAGE_PRESSURE, "high", 0, 0, keepsDeform},
        {"an end angle of -180", [](SurfaceValuePages& t) { return t.AddSkin(false); },
         SURFSKINPAGE_START_ANGLE, "-180", SURFPAGE_TEXT_SKIN_ANGLE, SOLIDPAGE_TEXT_SIZES,
         [](ASurfClass* s) { EXPECT_EQ(s->fields.Param[4], 0.0); }},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        ASurfClass* surface = c.make(*this);
        Select({surface});
        // The angle fields are disabled until the angles are switched on, so the click has to come
        // before the typing. After the refusal Param[4] must still be 0: the switch is dropped
        // together with the angle.
        if (c.field == SURFSKINPAGE_START_ANGLE)
            ClickNativeBox(SURFSKINPAGE_ANGLES);
        // The counts are taken after the surface is made and selected, so that only the typing and
        // Apply are measured. Boxes and beeps pile up across the cases and are cleared for the
        // same reason.
        const int16_t before = UndoCount();
        const int rebuilt = StandInRebuilds();
        ShownBoxes().clear();
        beeps_.beeps = 0;
        Type(c.field, c.typed);
        Apply();
        if (c.message == SURFPAGE_TEXT_REFINEMENT) {
            // The refinement message carries the largest accepted value, 449, so its text is
            // searched; 450 is thus the first value refused. The size is asserted first because
            // the box is then read by index.
            ASSERT_EQ(ShownBoxes().size(), 1u);
            EXPECT_NE(ShownBoxes()[0].text.find("449"), std::string::npos) << ShownBoxes()[0].text;
        } else if (c.message != 0) {
            EXPECT_EQ(BoxesSaid(c.message, c.title), 1);
            EXPECT_EQ(ShownBoxes().size(), 1u);
        } else {
            EXPECT_TRUE(ShownBoxes().empty());
            // Words produce a single beep and no box, the one case here without a message.
            EXPECT_EQ(beeps_.beeps, 1);
        }
        EXPECT_EQ(UndoCount(), before) << "nothing recorded";
        EXPECT_EQ(StandInRebuilds(), rebuilt) << "nothing rebuilt";
        c.check(surface);
    }

    // A value strictly within (1, 100) is written.
    ASurfClass* cover = tanCover(*this);
    // Shows that the range check lets values through, and that the page still works after the
    // refusals above; 99.5 lies close under the excluded 100.
    Select({cover});
    Type(TANCOVERPAGE_VALUE, "99.5");
    Apply();
    EXPECT_EQ(cover->fields.Param[5], 99.5);
}

}  // namespace
}  // namespace torvex::test

// The duplicate, deform, rib and skinned-solid pages of the Edit Object
// window in the program's wiring (Qt offscreen), on features the kernel
// builds, driven as the user drives them. What a user relies on:
//   - the duplicate button opens each selected duplicate's own dialog in
//     turn, filled with its values; a cancelled one stays, a confirmed one
//     without a change leaves neither Undo nor Redo, a changed count
//     rebuilds the pattern, a failed rebuild takes back that duplicate only,
//     counts the duplicate cannot hold are refused, and a dialog that is not
//     there yet changes nothing;
//   - a deform slider follows its field and drives it, negative
//     resistances are not written, the refinement is whole and bounded;
//   - a rib keeps the values not typed, and a kind change moves its angle
//     instead of reading it as a wall;
//   - skin boxes show their third state only for values that differ, guided
//     skins get no closed, arc-length, no-twist or draft values, and draft
//     values are written only where the user changed them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/dialogs/properties/solid/solid_deform_page.h"
#include "modeling/dialogs/properties/solid/solid_duplicate_page.h"
#include "modeling/dialogs/properties/solid/solid_rib_page.h"
#include "modeling/dialogs/properties/solid/solid_skin_page.h"
#include "modeling/ports/message_port.h"
#include "modeling/tools/duplicate/PolarDup.h"
#include "modeling/tools/duplicate/dup_dialogs.h"
#include "modeling/tools/duplicate/dup_polar.h"
#include "modeling/tools/xform/xform_face_patterns.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/xform_state.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/dialogs/properties/entedit_user.h"
#include "tests/dialogs/properties/solid_page_harness.h"

namespace torvex::test {
namespace {

// A plate 12 x 12 x 1 with a boss 2 x 2 x 1 at (-3, 0): the seed of the
// polar patterns, whose copies about the origin never touch.
constexpr double kPlate = 144.0, kBoss = 4.0;

class SolidFeaturePages : public SolidPageHarness {
  protected:
    void SetUp() override {
        SolidPageHarness::SetUp();
        if (HasFatalFailure())
            return;
        xform_ResetState();
    }
    void TearDown() override {
        DuplicatePage_SetPolarRun(nullptr);
        xform_SetDuplicateDialogs(nullptr);
        xform_ResetState();
        SolidPageHarness::TearDown();
    }

    template <class Page>
    static Page* PageOf() {
        for (kelEntEditCtlPage* page : Window()->Pages())
            if (auto* p = dynamic_cast<Page*>(page); p != nullptr && p->HasObjects())
                return p;
        return nullptr;
    }
    static void Push(int32_t id) {
        kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
        kelDialog::SendEvent(Window(), id, &pushed);
    }
    // The user clicks the button with the mouse: the native button takes its
    // next state, then the click reaches the page.
    static void Click(int32_t id) {
        kelControl* c = Control(id);
        ASSERT_NE(c, nullptr) << id;
        QWidget* w = qwin_Widget(c->GetHwnd());
        ASSERT_NE(w, nullptr) << id;
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2));
        DrainEvents();
    }
    static int16_t BoxState(int32_t id) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(Control(id));
        return box == nullptr ? -9 : box->IsIndeterminate() ? 2 : box->IsChecked() ? 1 : 0;
    }
    static bool Enabled(int32_t id) { return IsWindowEnabled(Control(id)->GetHwnd()); }
    static bool Visible(int32_t id) { return IsWindowVisible(Control(id)->GetHwnd()); }
    static double Number(int32_t id) { return std::strtod(Shown(id).c_str(), nullptr); }

    // ---- the features ----
    // The plate with its boss, the boss's faces chosen for a pattern.
    void ChooseBossFaces() {
        tvk::Frame plateFrame;
        plateFrame.origin = {0, 0, 0.5};
        tvk::Frame bossFrame;
        bossFrame.origin = {-3, 0, 1.5};
        const tvk::OpResult plate = tvk::makeBlock(plateFrame, 12, 12, 1);
        const tvk::OpResult boss = tvk::makeBlock(bossFrame, 2, 2, 1);
        const tvk::OpResult united = tvk::unite(*plate.body, *boss.body);
        ASSERT_TRUE(united.ok());
        auto* seed = new SolidClass();
        seed->SetSubType(solidsub::plain);
        ASSERT_EQ(GEI_ReplaceBody(seed, KernelObject::OfBody(united.body), true), 1);
        Add(seed);
        std::vector<int32_t> faces;
        const tvk::Body& b = *seed->Body();
        for (int f = 0; f < b.faceCount(); ++f) {
            tvk::ClosestPoint c;
            tvk::closestPointOnFaces(b, {-3, 0, 1.5}, f, c);
            if (c.distance < 1.0 + 1e-9)
                faces.push_back(b.faceId(f));
        }
        ASSERT_EQ(faces.size(), 5u);
        gXForm.facesActive = true;
        gXForm.faceOwner = seed;
        gXForm.faceIds = faces;
        gXForm.firstFaceId = faces.front();
    }
    // A polar pattern of the boss over a whole turn about the origin.
    SolidClass* PolarDuplicate(uint32_t copies) {
        ChooseBossFaces();
        PolarDupValues v;
        v.numCopies = copies;
        v.angle = 360;
        v.angleAsTotal = true;
        EXPECT_EQ(xform_PolarDuplicateValues(v), 1);
        xform_ResetState();
        return LastSolid(XFORM_PATTERN_POLAR);
    }
    SolidClass* CylindricalDuplicate(uint32_t copies) {
        ChooseBossFaces();
        CylindricalDupValues v;
        v.numCopies = copies;
        v.angle = 360;
        EXPECT_EQ(xform_CylindricalDuplicateValues(v), 1);
        xform_ResetState();
        return LastSolid(XFORM_PATTERN_CYLINDRICAL);
    }
    static SolidClass* LastSolid(uint8_t subtype) {
        SolidClass* last = nullptr;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            auto* s = dynamic_cast<SolidClass*>(e->GetEntity());
            if (s != nullptr && s->IsSubType() == subtype && s->Flags().DeleteState() == ENT_LIVE)
                last = s;
        }
        return last;
    }
    static int32_t FaceThrough(const SolidClass* solid, const tvk::Point3& p) {
        const tvk::Body& b = *solid->Body();
        for (int f = 0; f < b.faceCount(); ++f) {
            tvk::ClosestPoint c;
            if (tvk::closestPointOnFaces(b, p, f, c).ok() && c.distance < 1e-7)
                return b.faceId(f);
        }
        return -1;
    }
    // A 10 x 10 x 10 block whose top is pressed by the deform.
    SolidClass* Deform(int16_t refinement, double stretch = 100, double bend = 100) {
        SolidClass* block = AddBlock(10, 10, 10);
        const tvk::Box3 box = tvk::boundingBox(*block->Body());
        auto* deform = new SolidClass();
        deform->SetSubType(244);
        link_Add(block, deform, LINK_SOLID_DEFORM, 0, LINK_STATE_NORMAL);
        deform->RefFace1() =
            FaceThrough(block, {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, box.max.z});
        deform->data.S3 = refinement;
        deform->data.D1 = 5;
        deform->data.D2 = stretch;
        deform->data.D3 = bend;
        deform->Update();
        return Add(deform);
    }
    // A one-sided rib of the thickness, grown down from a 6 long line 2
    // above a 10 x 10 x 1 plate.
    SolidClass* Rib(double thickness, int16_t kind, double second, double third, const Pt3D& direction) {
        SolidClass* plate = AddBlock(10, 10, 1);
        const tvk::Box3 box = tvk::boundingBox(*plate->Body());
        const double y = (box.min.y + box.max.y) / 2, z = box.max.z + 2;
        LineClass* line = AddLine(Pt3D(box.min.x + 2, y, z), Pt3D(box.min.x + 8, y, z));
        auto* rib = new SolidClass();
        rib->SetSubType(227);
        link_Add(plate, rib, LINK_SOLID_RIB, 0, LINK_STATE_NORMAL);
        link_Add(line, rib, LINK_SOLID_RIB, 0, LINK_STATE_NORMAL);
        rib->data.S1 = kind;
        rib->data.XAxis = direction;
        rib->data.D1 = thickness;
        rib->data.D2 = second;
        rib->data.D3 = third;
        rib->Update();
        return Add(rib);
    }
    // A skin through two circles, along a guide line when guided.
    SolidClass* Skin(bool guided, double align = 1, double startAngle = 0, double endAngle = 0) {
        const double x = next_++ * 10.0;
        CircleClass* bottom = AddCircle(Pt3D(x, 0, 0), 1);
        CircleClass* top = AddCircle(Pt3D(x, 0, 4), 1);
        auto* skin = new SolidClass();
        skin->SetSubType(224);
        link_Add(bottom, skin, LINK_SOLID_SECTION, 0, LINK_STATE_NORMAL);
        link_Add(top, skin, LINK_SOLID_SECTION, 0, LINK_STATE_NORMAL);
        if (guided) {
            LineClass* guide = AddLine(Pt3D(x + 1, 0, 0), Pt3D(x + 1, 0, 4));
            link_Add(guide, skin, LINK_SOLID_GUIDECURVE, 0, LINK_STATE_NORMAL);
            skin->data.S1 = 1;
        }
        skin->data.D1 = 1;
        skin->data.D2 = 1;
        skin->data.D3 = align;
        skin->data.D5 = startAngle;
        skin->data.D6 = endAngle;
        skin->data.YAxis = Pt3D(0.5, 0.5, 0);
        skin->Update();
        return Add(skin);
    }

    int next_ = 0;
};

// ---- the duplicate page ----

// The user of the polar dialog: each opening recorded with the count it
// showed, then answered by the script (empty text: cancel).
struct PolarUser {
    std::vector<uint32_t> shownCounts;
    std::vector<std::string> answers;  // the count typed, or "" to cancel
    int16_t operator()(kelPolarDupDlgC& d) {
        shownCounts.push_back(d.numCopies);
        const std::string answer =
            shownCounts.size() <= answers.size() ? answers[shownCounts.size() - 1] : "";
        ShowWindow(d.GetHwnd(), SW_SHOW);
        kelEventDlg start(KEL_DLG_INIT);
        kelDialog::SendEvent(&d, d.GetId(), &start);
        if (!answer.empty()) {
            d.FindControl(POLDUP_COPIES)->SetText(answer.c_str());
            kelEventEdit changed(KEL_EDIT_TEXTCHANGE);
            kelDialog::SendEvent(&d, POLDUP_COPIES, &changed);
        }
        kelEventPushBtn pushed(KEL_BTN_PRESSED);
        kelDialog::SendEvent(&d, answer.empty() ? KEL_ID_CANCEL : KEL_ID_OK, &pushed);
        return d.GetResult();
    }
};

TEST_F(SolidFeaturePages, TheDuplicateButtonOpensEachDuplicatesDialogInTurn) {
    SolidClass* a = PolarDuplicate(4);
    SolidClass* b = PolarDuplicate(5);
    SolidClass* c = PolarDuplicate(3);
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
    SelectSolids({a, b, c});
    ASSERT_NE(PageOf<kelSolDuplicateEditPage>(), nullptr);
    const int16_t before = UndoCount();

    // The second cancelled: the first and third rebuilt with their new counts.
    PolarUser user;
    user.answers = {"6", "", "4"};
    DuplicatePage_SetPolarRun(std::ref(user));
    Push(DUPPAGE_EDIT);
    EXPECT_EQ(user.shownCounts, (std::vector<uint32_t>{4, 5, 3})) << "in list order, each its own values";
    EXPECT_EQ(a->data.S1, 6);
    EXPECT_EQ(b->data.S1, 5) << "cancelled";
    EXPECT_EQ(c->data.S1, 4);
    EXPECT_EQ(UndoCount(), before + 2) << "one command per confirmed duplicate";
    for (const auto& [solid, copies] : {std::pair{a, 6}, std::pair{c, 4}}) {
        ASSERT_TRUE(solid->Body());
        EXPECT_TRUE(tvk::isValid(*solid->Body()));
        EXPECT_NEAR(Volume(solid), kPlate + copies * kBoss, 1e-6);
    }

    // Confirmed without a change: no command, and nothing to redo.
    SelectSolids({b});
    PolarUser same;
    same.answers = {"5"};
    DuplicatePage_SetPolarRun(std::ref(same));
    const int16_t settled = UndoCount();
    Push(DUPPAGE_EDIT);
    EXPECT_EQ(same.shownCounts.size(), 1u);
    EXPECT_EQ(UndoCount(), settled);
    EXPECT_EQ(history_->CountRedo(), 0);

    // One Undo takes back the third duplicate only.
    history_->PerformUndo(0);
    EXPECT_EQ(c->data.S1, 3);
    EXPECT_EQ(a->data.S1, 6);
    EXPECT_NEAR(Volume(c), kPlate + 3 * kBoss, 1e-6);
}

TEST_F(SolidFeaturePages, RefusedCountsAndFailedRebuildsLeaveTheirDuplicate) {
    SolidClass* a = PolarDuplicate(4);
    SolidClass* b = PolarDuplicate(4);
    SelectSolids({a, b});
    const struct {
        const char* name;
        std::vector<std::string> answers;
        bool failRebuild;
        int refusals;  // boxes of the count refusal
        int failures;  // boxes of the failed rebuild
        int16_t firstAfter, secondAfter;
        int commands;
    } cases[] = {
        {"count 0", {"0", "6"}, false, 1, 0, 4, 6, 1},
        {"count 40000", {"40000", "5"}, false, 1, 0, 4, 5, 1},
        {"the second's rebuild fails", {"6", "7"}, true, 0, 1, 6, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownBoxes().clear();
        SelectSolids({a, b});
        const int16_t before = UndoCount();
        const int16_t secondBefore = b->data.S1;
        PolarUser user;
        user.answers = c.answers;
        // The second dialog's answer comes with a rebuild that fails.
        DuplicatePage_SetPolarRun([&](kelPolarDupDlgC& d) {
            if (c.failRebuild && user.shownCounts.size() == 1)
                FailNextRegeneration();
            return user(d);
        });
        Push(DUPPAGE_EDIT);
        EXPECT_EQ(BoxesSaid(DUPPAGE_TEXT_COUNT_REFUSED, 1628), c.refusals);
        EXPECT_EQ(BoxesSaid(1627, 1628), c.failures);
        EXPECT_EQ(a->data.S1, c.firstAfter);
        EXPECT_EQ(b->data.S1, c.failRebuild ? secondBefore : c.secondAfter);
        EXPECT_EQ(UndoCount(), before + c.commands);
        EXPECT_NEAR(Volume(a), kPlate + c.firstAfter * kBoss, 1e-6);
        EXPECT_NEAR(Volume(b), kPlate + b->data.S1 * kBoss, 1e-6);
        if (failing_ != nullptr)
            failing_->Flags().SetNeedsRegen(0);
    }
}

// The cylindrical dialog comes with the modeling dialogs: until then the
// button tells the user and changes nothing; a scripted dialog shows that a
// cylindrical duplicate in a mixed selection gets its own kind's dialog.
class ScriptedCylindrical : public DuplicateDialogs {
  public:
    bool RunCylindrical(CylindricalDupValues* values, bool, bool) override {
        shown.push_back(values->numCopies);
        values->numCopies = 5;
        return true;
    }
    std::vector<uint32_t> shown;
};

TEST_F(SolidFeaturePages, EachDuplicateOpensItsOwnKindsDialog) {
    SolidClass* polar = PolarDuplicate(4);
    SolidClass* cylindrical = CylindricalDuplicate(4);
    ASSERT_NE(cylindrical, nullptr);

    // The default answers Cancel (and says so): nothing changed.
    SelectSolids({cylindrical});
    const int16_t before = UndoCount();
    Push(DUPPAGE_EDIT);
    EXPECT_EQ(cylindrical->data.S1, 4);
    EXPECT_EQ(UndoCount(), before);

    SelectSolids({polar, cylindrical});
    ASSERT_NE(PageOf<kelSolDuplicateEditPage>(), nullptr) << "a mix of duplicate kinds shows the page";
    PolarUser user;
    user.answers = {"6"};
    DuplicatePage_SetPolarRun(std::ref(user));
    ScriptedCylindrical dialogs;
    xform_SetDuplicateDialogs(&dialogs);
    Push(DUPPAGE_EDIT);
    EXPECT_EQ(user.shownCounts, (std::vector<uint32_t>{4})) << "the polar dialog for the polar one only";
    EXPECT_EQ(dialogs.shown, (std::vector<uint32_t>{4}));
    EXPECT_EQ(polar->data.S1, 6);
    EXPECT_EQ(cylindrical->data.S1, 5);
    EXPECT_EQ(UndoCount(), before + 2);

    // The page's Apply writes nothing.
    Apply();
    EXPECT_EQ(UndoCount(), before + 2);
}

// ---- the deform page ----

TEST_F(SolidFeaturePages, DeformSlidersFollowTheirFieldsAndBadValuesAreNotWritten) {
    SolidClass* a = Deform(20);
    SolidClass* b = Deform(30);
    ASSERT_TRUE(a->Body() && b->Body());
    SelectSolids({a, b});
    ASSERT_NE(PageOf<kelSolDeformEditPage>(), nullptr);
    auto* refinement = dynamic_cast<kelSliderControl*>(Control(DEFORMPAGE_REFINEMENT_SLIDER));
    auto* stretch = dynamic_cast<kelSliderControl*>(Control(DEFORMPAGE_STRETCH_SLIDER));
    ASSERT_TRUE(refinement != nullptr && stretch != nullptr);
    EXPECT_EQ(Shown(DEFORMPAGE_REFINEMENT), "") << "20 and 30 differ";
    double v = -1;
    refinement->GetValue(&v);
    EXPECT_EQ(v, 0.0);

    // Dragged to 40: the field shows 40 and the slider stays there.
    refinement->SetValue(40.0);
    kelEventSlider dragged(KEL_SLIDER_VALDRAG);
    dragged.value = 40.0;
    kelDialog::SendEvent(Window(), DEFORMPAGE_REFINEMENT_SLIDER, &dragged);
    EXPECT_DOUBLE_EQ(Number(DEFORMPAGE_REFINEMENT), 40.0);
    kelEventEdit echoed(KEL_EDIT_TEXTCHANGE);
    kelDialog::SendEvent(Window(), DEFORMPAGE_REFINEMENT, &echoed);
    refinement->GetValue(&v);
    EXPECT_DOUBLE_EQ(v, 40.0) << "no jump back";
    // 150 typed: the slider at its end, 150 stored.
    Type(DEFORMPAGE_STRETCH, "150");
    stretch->GetValue(&v);
    EXPECT_DOUBLE_EQ(v, 100.0);
    Apply();
    for (SolidClass* s : {a, b}) {
        EXPECT_EQ(s->data.S3, 40);
        EXPECT_DOUBLE_EQ(s->data.D2, 150.0);
    }

    // Values that are not written; the others of the same Apply are.
    const struct {
        const char* name;
        const char* bend;
        const char* refinement;
        double bendAfter;
        int16_t refinementAfter;
        int refusals;
    } cases[] = {
        {"bend -5", "-5", "", 100, 40, 0},
        {"refinement 12.9", "", "12.9", 100, 12, 0},
        {"refinement -0.5 is 0", "", "-0.5", 100, 0, 0},
        {"refinement -1, bend 50", "50", "-1", 50, 0, 1},
        {"refinement 10000", "", "10000", 50, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectSolids({a, b});
        ShownBoxes().clear();
        const int16_t before = UndoCount();
        if (*c.bend != 0)
            Type(DEFORMPAGE_BEND, c.bend);
        if (*c.refinement != 0)
            Type(DEFORMPAGE_REFINEMENT, c.refinement);
        Apply();
        EXPECT_EQ(BoxesSaid(DEFORMPAGE_TEXT_REFINEMENT_REFUSED, 1628), 0) << "formatted, not the raw text";
        EXPECT_EQ(static_cast<int>(ShownBoxes().size()), c.refusals);
        for (SolidClass* s : {a, b}) {
            EXPECT_DOUBLE_EQ(s->data.D3, c.bendAfter);
            EXPECT_EQ(s->data.S3, c.refinementAfter);
        }
        const bool wrote = std::string(c.name) != "bend -5" && std::string(c.name) != "refinement 10000";
        EXPECT_EQ(UndoCount(), before + (wrote ? 1 : 0)) << "nothing written, nothing recorded";
    }
    EXPECT_EQ(Deform_MaxRefinement(), 449);
}

TEST_F(SolidFeaturePages, DeformChoicesMapToTheFlagAndModeAndTheFaceIsReshaped) {
    const struct {
        int32_t radio;
        int16_t fixed, mode;
    } table[] = {{3211, 0, 0}, {3212, 1, 0}, {3213, 0, 1}, {3214, 0, 2}, {3215, 0, 3}, {3216, 0, 4}};
    for (const auto& t : table) {
        EXPECT_EQ(Deform_ChoiceFromSolid(t.fixed, t.mode), t.radio);
        int16_t fixed = -1, mode = -1;
        Deform_ChoiceToSolid(t.radio, &fixed, &mode);
        EXPECT_EQ(fixed, t.fixed);
        EXPECT_EQ(mode, t.mode);
    }
    EXPECT_EQ(Deform_ChoiceFromSolid(1, 3), 3212) << "the fixed boundary wins";
    int16_t fixed = -1, mode = -1;
    Deform_ChoiceToSolid(42, &fixed, &mode);
    EXPECT_EQ(fixed + mode, 0);

    SolidClass* a = Deform(10);
    SolidClass* b = Deform(10);
    a->data.S2 = 1;
    SelectSolids({a, b});
    auto* fixedRadio = dynamic_cast<kelRadioBtnControl*>(Control(DEFORMPAGE_FIXED_CHOICE));
    auto* freeRadio = dynamic_cast<kelRadioBtnControl*>(Control(DEFORMPAGE_FIRST_CHOICE));
    EXPECT_FALSE(fixedRadio->IsChecked() || freeRadio->IsChecked()) << "the choices differ";
    const int16_t before = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), before) << "no choice made, nothing written";

    // The pressure changed: a rebuilt face that differs from the block's.
    SelectSolids({b});
    EXPECT_TRUE(freeRadio->IsChecked());
    const double pressed = Volume(b);
    Type(DEFORMPAGE_PRESSURE, "-5");
    Click(DEFORMPAGE_FIXED_CHOICE);
    Apply();
    EXPECT_EQ(b->data.S2, 1);
    EXPECT_DOUBLE_EQ(b->data.D1, -5.0);
    ASSERT_TRUE(b->Body());
    EXPECT_TRUE(tvk::isValid(*b->Body()));
    EXPECT_GT(pressed, 1000.0 + 1e-3) << "pushed out";
    EXPECT_LT(Volume(b), 1000.0 - 1e-3) << "pushed in";
}

// ---- the rib page ----

TEST_F(SolidFeaturePages, RibsKeepWhatIsNotTypedAndAKindChangeMovesTheAngle) {
    SolidClass* a = Rib(0.25, 1, 0, 0, {0, 0, -1});
    ASSERT_TRUE(a->Body());
    EXPECT_NEAR(Volume(a) - 100.0, 0.25 * 2 * 6, 1e-9 * 103) << "thickness x height x length";
    // A typed thickness rebuilds the wall to its closed form.
    SelectSolids({a});
    Type(RIBPAGE_THICKNESS, "0.4");
    Apply();
    EXPECT_NEAR(Volume(a) - 100.0, 0.4 * 2 * 6, 1e-9 * 105);
    SolidClass* b = Rib(0.5, 1, 0, 0, {0, 0.001, -1});
    SelectSolids({a, b});
    ASSERT_NE(PageOf<kelSolRibEditPage>(), nullptr);
    EXPECT_EQ(Shown(RIBPAGE_THICKNESS), "");
    EXPECT_FALSE(Enabled(RIBPAGE_SECOND_THICKNESS));
    Type(RIBPAGE_DIR_X, "0.001");
    Apply();
    EXPECT_DOUBLE_EQ(a->data.XAxis.x, 0.001);
    EXPECT_DOUBLE_EQ(b->data.XAxis.x, 0.001);
    EXPECT_DOUBLE_EQ(a->data.XAxis.y, 0.0) << "its own Y";
    EXPECT_DOUBLE_EQ(b->data.XAxis.y, 0.001) << "its own Y";
    EXPECT_DOUBLE_EQ(a->data.D1, 0.4);
    EXPECT_DOUBLE_EQ(b->data.D1, 0.5);

    // A thickness of 0 is refused; the angle typed with it is written.
    SelectSolids({a});
    ShownBoxes().clear();
    Type(RIBPAGE_THICKNESS, "0");
    Type(RIBPAGE_ANGLE, "5");
    Apply();
    EXPECT_EQ(BoxesSaid(SOLIDPAGE_TEXT_TOO_SMALL, SOLIDPAGE_TEXT_SIZES), 1);
    EXPECT_DOUBLE_EQ(a->data.D1, 0.4);
    EXPECT_DOUBLE_EQ(a->data.D2, 5.0);

    // Kind 1 to 2 with nothing typed: the angle moves to its slot and the
    // second wall is as thick as the first.
    SelectSolids({a});
    auto* kind = dynamic_cast<kelDropDownControl*>(Control(RIBPAGE_KIND));
    ASSERT_NE(kind, nullptr);
    kind->SetCurSel(1);
    kelEventList picked(KEL_LIST_SELCHANGE);
    kelDialog::SendEvent(Window(), RIBPAGE_KIND, &picked);
    EXPECT_TRUE(Enabled(RIBPAGE_SECOND_THICKNESS));
    Apply();
    EXPECT_EQ(a->data.S1, 2);
    EXPECT_DOUBLE_EQ(a->data.D2, 0.4) << "not a 5 inch wall";
    EXPECT_DOUBLE_EQ(a->data.D3, 5.0);
    // And back to kind 3: the angle returns to the second value.
    SelectSolids({a});
    EXPECT_TRUE(Enabled(RIBPAGE_SECOND_THICKNESS)) << "follows the gathered kind";
    kind->SetCurSel(2);
    kelEventList pickedAgain(KEL_LIST_SELCHANGE);
    kelDialog::SendEvent(Window(), RIBPAGE_KIND, &pickedAgain);
    EXPECT_FALSE(Enabled(RIBPAGE_SECOND_THICKNESS));
    Apply();
    EXPECT_EQ(a->data.S1, 3);
    EXPECT_DOUBLE_EQ(a->data.D2, 5.0);

    // Nothing typed: nothing recorded.
    SelectSolids({a, b});
    const int16_t settled = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), settled);
}

// ---- the skinned-solid page ----

TEST_F(SolidFeaturePages, GuidedSkinsGetNoClosedArcLengthTwistOrDraftValues) {
    SolidClass* a = Skin(true);
    SolidClass* b = Skin(true, 0);
    ASSERT_TRUE(a->Body() && b->Body());
    SelectSolids({a, b});
    auto* page = PageOf<kelSolSkinEditPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->AllGuided());
    EXPECT_FALSE(Visible(SKINPAGE_CLOSED));
    EXPECT_EQ(BoxState(SKINPAGE_ALIGN), 2) << "the aligns differ";
    // A click on the third state clears it, the next one checks it.
    Click(SKINPAGE_ALIGN);
    EXPECT_EQ(BoxState(SKINPAGE_ALIGN), 0);
    Click(SKINPAGE_ALIGN);
    EXPECT_EQ(BoxState(SKINPAGE_ALIGN), 1);
    Click(SKINPAGE_ALIGN);
    EXPECT_EQ(BoxState(SKINPAGE_ALIGN), 0) << "checked goes to clear, never to the third state";
    Click(SKINPAGE_ALIGN);
    Click(SKINPAGE_ARC_LENGTH);
    Click(SKINPAGE_NO_TWIST);
    Apply();
    for (SolidClass* s : {a, b}) {
        EXPECT_EQ(s->data.D3, 1.0) << "align written";
        EXPECT_EQ(s->data.D1, 1.0) << "no arc length";
        EXPECT_EQ(s->data.D2, 1.0) << "no twist";
        EXPECT_EQ(s->data.D5, 0.0);
        EXPECT_EQ(s->data.S2, 0);
    }
}

TEST_F(SolidFeaturePages, SkinDraftValuesAreWrittenOnlyWhereTheUserChangedThem) {
    SolidClass* a = Skin(false, 1, 390, 380);
    SolidClass* b = Skin(false, 1, 400, 370);
    SelectSolids({a, b});
    ASSERT_NE(PageOf<kelSolSkinEditPage>(), nullptr);
    EXPECT_EQ(BoxState(SKINPAGE_DRAFT), 1);
    EXPECT_EQ(Shown(SKINPAGE_START_ANGLE), "") << "30 and 40 differ";
    EXPECT_TRUE(Visible(SKINPAGE_CLOSED));

    // Only simplify changed: nothing else is written.
    Click(SKINPAGE_SIMPLIFY);
    Apply();
    EXPECT_EQ(a->data.D4, 1.0);
    EXPECT_EQ(b->data.D4, 1.0);
    EXPECT_EQ(a->data.D5, 390.0);
    EXPECT_EQ(b->data.D5, 400.0);
    EXPECT_EQ(b->data.D6, 370.0);

    // 30 typed with the box on: 390 in both, their end angles kept.
    SelectSolids({a, b});
    Type(SKINPAGE_START_ANGLE, "30");
    Apply();
    EXPECT_EQ(b->data.D5, 390.0);
    EXPECT_EQ(b->data.D6, 370.0);
    EXPECT_EQ(a->data.D6, 380.0);

    // The box turned off: the angles go, the magnitudes stay.
    SelectSolids({a});
    Click(SKINPAGE_DRAFT);
    EXPECT_FALSE(Enabled(SKINPAGE_START_ANGLE));
    Apply();
    EXPECT_EQ(a->data.D5, 0.0);
    EXPECT_EQ(a->data.D6, 0.0);
    EXPECT_EQ(a->data.YAxis.x, 0.5);

    // Closed skin checked: the arc-length and no-twist boxes close.
    SelectSolids({a});
    EXPECT_TRUE(Enabled(SKINPAGE_ARC_LENGTH));
    Click(SKINPAGE_CLOSED);
    EXPECT_FALSE(Enabled(SKINPAGE_ARC_LENGTH));
    EXPECT_FALSE(Enabled(SKINPAGE_NO_TWIST));

    // Nothing changed: nothing recorded.
    SelectSolids({a, b});
    const int16_t settled = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), settled);
}

}  // namespace
}  // namespace torvex::test

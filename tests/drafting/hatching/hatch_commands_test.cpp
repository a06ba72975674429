// Hatches made from the selection: what is taken, the three checks and
// their reports, one undo step, and refusals that leave everything as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/drafting/hatching/hatch_commands.h"
#include "modeling/drafting/hatching/hatch_library.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/undolist.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Runs the hatch commands against a model, selection and undo history that the fixture sets up as
// the program's current ones for each test. The fixture's helpers append entities and, but for
// Rectangle, select them; a command then runs, and the live hatches, the selection, the recorded
// messages and the undo history are checked. Message boxes and open-profile reports go to plain
// function hooks, so their records are function statics shared by all tests, and SetUp has to
// clear them.
std::vector<std::string>& Boxes() {
    static std::vector<std::string> boxes;
    return boxes;
}

// Answers 1 for every box. A null text is recorded as an empty string, so the box still counts.
int16_t RecordBox(const char* text, const char* /*title*/, uint16_t /*code*/) {
    Boxes().push_back(text != nullptr ? text : "");
    return 1;
}

int& OpenReports() {
    static int count = 0;
    return count;
}

// The curves are ignored: the tests check that the report was made, not which curves it names.
void CountOpen(kelList* /*curves*/) {
    ++OpenReports();
}

class HatchSelection : public ::testing::Test {
  protected:
    void SetUp() override {
        // The share folder gets its texts and the pattern library before IString_Init and before
        // any command runs; the refusal test compares messages with IString_Text.
        WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DIR "/data");
        std::filesystem::create_directories(dir_.file("share") + "/Environ");
        std::filesystem::copy_file(TORVEX_SOURCE_DIR "/data/Environ/XHatch.ini",
                                   dir_.file("share") + "/Environ/XHatch.ini");
        // A failed assertion here ends SetUp and gtest skips the test body, but TearDown still
        // runs.
        ASSERT_EQ(IString_Init(), 1);
        ModelList = &model_;
        undo_SetCurrent(&history_);
        selection_Create();
        Boxes().clear();
        OpenReports() = 0;
        msgbox_SetAnswerHook(RecordBox);
        hatch_SetOpenReport(CountOpen);
        // The current pattern is a global that outlives a test. The section test relies on its
        // name being empty at the start.
        gCurHatchPattern = HatchDef();
        pattern_.name = "Test";
        HLayer family;
        family.LayerHeight = 0.25;
        pattern_.layers.push_back(family);
    }

  public:
    // The selection is deleted and the history detached before model_ is reset, so neither is left
    // holding entities of an emptied model. The preferences provider is cleared because one test
    // installs millimetres, which would otherwise change the scales of the tests after it.
    void TearDown() override {
        TXT_SetDisplayPrefsProvider({});
        hatch_SetOpenReport(nullptr);
        msgbox_SetAnswerHook(nullptr);
        selection_Delete();
        undo_SetCurrent(nullptr);
        model_.Reset();
        ModelList = nullptr;
        gCurHatchPattern = HatchDef();
        IString_Term();
    }
    // The helpers are public because the refusal test's builders call them through a
    // HatchSelection reference, which protected access from the derived test class would not
    // allow. The entity passes to the owning model_, so the returned pointer is good only until
    // the model is reset.
    template <class T>
    T* Add(T* entity) {
        entity->Flags().shown = 1;
        model_.Append(entity);
        gSelect->Select(entity, false, 1, false);
        return entity;
    }
    LineClass* Line(Pt3D a, Pt3D b) { return Add(new LineClass(&a, &b)); }
    // Four separate lines that meet only by having equal end points, so a square counts as four
    // boundary entities.
    void Square(double x, double y, double size) {
        Line({x, y, 0}, {x + size, y, 0});
        Line({x + size, y, 0}, {x + size, y + size, 0});
        Line({x + size, y + size, 0}, {x, y + size, 0});
        Line({x, y + size, 0}, {x, y, 0});
    }
    // A rectangle polygon from corner to corner, in the model, not selected.
    PolyClass* Rectangle(Pt3D a, Pt3D b) {
        auto* polygon = new PolyClass();
        polygon->SetSubType(POLY_RECT_CORNERS);
        polygon->SetPtsArray({a, b});
        polygon->Flags().shown = 1;
        polygon->Update();
        model_.Append(polygon);
        return polygon;
    }
    // A live group of the members, selected.
    GroupClass* Group(const std::vector<EntData*>& members) {
        auto* group = new GroupClass();
        group->SetSubType(GROUP_SUBTYPE_LIVE);
        for (EntData* m : members)
            group->AddMember(m);
        // Only the group is appended and selected here; callers put the members into the model
        // themselves.
        Add(group);
        group->Update();
        return group;
    }
    HatchClass* Hatch(double scale) {
        HatchDef old;
        old.name = "Old";
        old.scale = scale;
        old.layers.push_back(HLayer());
        return Add(new HatchClass(&old));
    }
    // Hatches whose delete state is not ENT_LIVE are left out, so an undone creation counts as
    // gone even if its entity is still in the list.
    std::vector<HatchClass*> Hatches() {
        std::vector<HatchClass*> out;
        for (EntListElement* e = model_.GetHead(); e != nullptr; e = e->Next())
            if (e->GetEntity()->Type() == ENT_HATCH && e->GetEntity()->Flags().DeleteState() == ENT_LIVE)
                out.push_back(static_cast<HatchClass*>(e->GetEntity()));
        return out;
    }
    // The angle is fixed at 30, the value the first test expects from GetRotation. With keep
    // false, selected hatches are repatterned.
    bool Run(double scale = 1.0, bool keep = false) {
        return Hatch_CreateFromSelection(gSelect, scale, 30.0, pattern_, keep);
    }

    // dir_ must stay ahead of roots_, which is initialised from its path; members are built in
    // this order and destroyed in reverse.
    TempDir dir_;
    FolderRoots roots_{dir_.path().string()};
    EntListClass model_{EntListOwnership::Owning};
    UndoList history_;
    HatchDef pattern_;
};

TEST_F(HatchSelection, ASquareGetsOneHatchThatIsSelectedAloneAndGoesWithOneUndo) {
    Square(0, 0, 1);
    ASSERT_TRUE(Run());
    const std::vector<HatchClass*> made = Hatches();
    ASSERT_EQ(made.size(), 1u);
    HatchClass* h = made[0];
    EXPECT_EQ(h->IsSubType(), HATCH_CURVES);
    EXPECT_EQ(h->Definition().name, "Test");
    EXPECT_DOUBLE_EQ(h->GetRotation(), 30.0);
    EXPECT_EQ(link_CountOfType(h, LINK_ROLE_CHILD, LINK_HATCH), 4);
    EXPECT_GT(h->NumDPoints(), 0);
    ASSERT_EQ(gSelect->Count(), 1);
    EXPECT_EQ(gSelect->SelList()[0].entity, h);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(history_.CountUndo(), 1);
    EXPECT_FALSE(history_.IsOpen());
    history_.PerformUndo(0);
    EXPECT_TRUE(Hatches().empty());
}

// Two hatches and a circle are selected: the hatches take the new pattern in place and the circle
// gets a hatch of its own, so 2 becomes 3. One undo must both remove the new hatch and restore the
// old name and scale, which is why a and b are read again through the same pointers.
TEST_F(HatchSelection, SelectedHatchesAreRepatternedWithTheNewOneInOneStep) {
    HatchClass* a = Hatch(1.0);
    HatchClass* b = Hatch(3.0);
    Add(new CircleClass(Pt3D(10, 0, 0), 1.0));
    ASSERT_TRUE(Run(2.0));
    EXPECT_EQ(a->Definition().name, "Test");
    EXPECT_EQ(b->Definition().name, "Test");
    EXPECT_DOUBLE_EQ(b->GetScale(true), 2.0);
    EXPECT_EQ(Hatches().size(), 3u);
    EXPECT_EQ(history_.CountUndo(), 1);
    history_.PerformUndo(0);
    EXPECT_EQ(Hatches().size(), 2u);
    EXPECT_EQ(a->Definition().name, "Old");
    EXPECT_DOUBLE_EQ(b->GetScale(true), 3.0);
}

TEST_F(HatchSelection, AScaleTypedInMillimetresIsStoredInInches) {
    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs p;
        p.UnitType = UNIT_MM;
        return p;
    });
    Square(0, 0, 1);
    ASSERT_TRUE(Run(2.0));
    ASSERT_EQ(Hatches().size(), 1u);
    // 2 mm divided by 25.4 is about 0.0787 inches.
    EXPECT_NEAR(Hatches()[0]->GetScale(true), 2.0 / 25.4, 1e-12);
}

// Each refusal says why and leaves the model, the selection and the
// history as they were.
TEST_F(HatchSelection, RefusedSelectionsSayWhyAndChangeNothing) {
    struct Case {
        const char* what;
        // A function and not a ready entity, since each case has to be built after the loop has
        // emptied the model.
        std::function<void(HatchSelection&)> build;
        uint32_t text;  // 0: the open-profile report
        bool keep = false;
    };
    const Case cases[] = {
        {"an open triangle",
         [](HatchSelection& t) {
             t.Line({0, 0, 0}, {1, 0, 0});
             t.Line({1, 0, 0}, {0, 1, 0});
             // The last line stops at y = 0.5, half a unit short of the first line's start.
             t.Line({0, 1, 0}, {0, 0.5, 0});
         },
         0},
        {"two squares crossing",
         [](HatchSelection& t) {
             t.Square(0, 0, 2);
             t.Square(1, 1, 2);
         },
         HATCH_STR_INTERSECTING},
        {"two circles in different planes",
         [](HatchSelection& t) {
             t.Add(new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1)));
             t.Add(new CircleClass(Pt3D(0, 0, 5), 1.0, Pt3D(1, 0, 0)));
         },
         HATCH_STR_NOT_COPLANAR},
        {"only hatches while hatches are kept", [](HatchSelection& t) { t.Hatch(1.0); },
         HATCH_STR_NOTHING_SUITABLE, true},
        {"one spline out of any plane",
         [](HatchSelection& t) {
             // The first three points span a plane with normal (-1, 1, 1) through the origin; the
             // fourth gives 0 + 1 + 1 = 2 there and not 0, so no plane holds all four.
             const Pt3D points[4] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {0, 1, 1}};
             t.Add(new SplineClass(points, 4));
         },
         HATCH_STR_NOT_PLANAR},
        {"a group holding only a polygon",
         [](HatchSelection& t) {
             t.Group({t.Rectangle({0, 0, 0}, {2, 1, 0})});
         },
         HATCH_STR_NOTHING_SUITABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Deselected first, while the entities of the previous case still exist.
        gSelect->DeselectAll(false);
        model_.Reset();
        Boxes().clear();
        OpenReports() = 0;
        c.build(*this);
        // Counted after the build, because the case that keeps hatches starts with one in the
        // model.
        const std::size_t hatches = Hatches().size();
        const int32_t selected = gSelect->Count();
        EXPECT_FALSE(Run(1.0, c.keep));
        EXPECT_EQ(Hatches().size(), hatches);
        EXPECT_EQ(gSelect->Count(), selected);
        // The history is not cleared between cases, so a step left by an earlier case would show
        // here too.
        EXPECT_EQ(history_.CountUndo(), 0);
        EXPECT_FALSE(history_.IsOpen());
        if (c.text == 0) {
            EXPECT_EQ(OpenReports(), 1);
            EXPECT_TRUE(Boxes().empty());
        } else {
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0], IString_Text(c.text));
            EXPECT_FALSE(Boxes()[0].empty());
        }
    }
}

// A polygon bounds a hatch when selected itself, never as a group's member:
// the group's curves are taken and the hatch is linked to them alone.
TEST_F(HatchSelection, APolygonIsTakenBySelectionNotThroughAGroup) {
    Add(Rectangle({0, 0, 0}, {2, 1, 0}));
    ASSERT_TRUE(Run()) << "a polygon alone is a planar boundary";
    ASSERT_EQ(Hatches().size(), 1u);
    EXPECT_EQ(link_CountOfType(Hatches()[0], LINK_ROLE_CHILD, LINK_HATCH), 1);

    gSelect->DeselectAll(false);
    model_.Reset();
    // The circle at x = 10 lies clear of the 2 by 1 rectangle, so the outlines do not cross and
    // the single boundary found below comes from leaving the polygon out.
    auto* circle = new CircleClass(Pt3D(10, 0, 0), 1.0);
    model_.Append(circle);
    Group({Rectangle({0, 0, 0}, {2, 1, 0}), circle});
    ASSERT_TRUE(Run());
    ASSERT_EQ(Hatches().size(), 1u);
    std::vector<EntData*> bounds;
    ASSERT_TRUE(Hatches()[0]->CollectBoundaries(&bounds));
    ASSERT_EQ(bounds.size(), 1u);
    EXPECT_EQ(bounds[0], circle);
}

// An empty curve list returns null and leaves the current pattern's name empty. With three lines
// the hatch gets one link for each, and unlike the selection command this call records no undo
// step.
TEST_F(HatchSelection, SectionHatchesOfNothingAreNotMadeAndTheLibraryIsNotRead) {
    EXPECT_EQ(Hatch_CreateForCurves({}, HATCH_SECTION, 1.0), nullptr);
    EXPECT_TRUE(gCurHatchPattern.name.empty());
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    LineClass* b = Line({1, 0, 0}, {0, 1, 0});
    LineClass* c = Line({0, 1, 0}, {0, 0, 0});
    HatchClass* h = Hatch_CreateForCurves({a, b, c}, HATCH_SECTION, 1.0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->IsSubType(), HATCH_SECTION);
    EXPECT_EQ(h->Definition().name, HATCH_CURRENT_PATTERN);
    EXPECT_EQ(link_CountOfType(h, LINK_ROLE_CHILD, LINK_HATCH), 3);
    EXPECT_EQ(history_.CountUndo(), 0);
}

// SetUp leaves the current pattern empty, so the name expected here has to be supplied in the
// course of the command. The scale is compared with the global as it stands afterwards.
TEST_F(HatchSelection, TheMenuCommandHatchesWithTheCurrentPattern) {
    Square(0, 0, 1);
    EXPECT_TRUE(Hatch_SelectionCanBound(gSelect));
    EXPECT_EQ(CrossHatch_Command(CROSSHATCH_HATCH_SELECTION, 0), 1);
    ASSERT_EQ(Hatches().size(), 1u);
    EXPECT_EQ(Hatches()[0]->Definition().name, HATCH_CURRENT_PATTERN);
    EXPECT_DOUBLE_EQ(Hatches()[0]->GetScale(true), gCurHatchPattern.scale);
}

}  // namespace
}  // namespace torvex::test

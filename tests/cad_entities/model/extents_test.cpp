// Model extents: every mode over a small model through a scaling view, the
// empty model, what never counts, the layer filter, the stale flag and the
// refresh, the model box queries, list extents and the far-point repair.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/cad_entities/model/extents.h"
#include "tests/cad_entities/model/model_fakes.h"

namespace torvex::test {
namespace {

// These tests fill a small model through the fixture, change the fake view or entity flags, and
// compare the box that comes back with numbers worked out by hand. An entity's world and view
// boxes are cached when it is added, so a view change after that shows only once a refresh has
// run. The tests share the view, the installed extents services and the model box kept in globals.
// Service objects are locals of a test, so teardown uninstalls them.
constexpr double kFar = 1e12;

struct Box {
    Pt3D min, max;
};

Box Extents(int16_t mode, int16_t filter = 0) {
    Box b;
    entlist_GetExtents(mode, &b.min.x, &b.min.y, &b.min.z, &b.max.x, &b.max.y, &b.max.z, filter);
    return b;
}

// The checks are EXPECTs, so a wrong box reports each coordinate that differs, and the text in
// what tells which case of a loop failed.
void ExpectBox(const Box& b, const Pt3D& min, const Pt3D& max, const std::string& what) {
    EXPECT_DOUBLE_EQ(b.min.x, min.x) << what;
    EXPECT_DOUBLE_EQ(b.min.y, min.y) << what;
    EXPECT_DOUBLE_EQ(b.min.z, min.z) << what;
    EXPECT_DOUBLE_EQ(b.max.x, max.x) << what;
    EXPECT_DOUBLE_EQ(b.max.y, max.y) << what;
    EXPECT_DOUBLE_EQ(b.max.z, max.z) << what;
}

// The empty box is inverted, its minimum above its maximum. Taking the smaller and larger
// coordinate against it therefore yields the other box unchanged, and a caller can recognise it by
// min.x > max.x.
const Pt3D kEmptyMin(kFar, kFar, kFar);
const Pt3D kEmptyMax(-kFar, -kFar, -kFar);

class FilterText : public ExtentsServices {
  public:
    std::string text;
    std::string ExcludedLayerText() const override { return text; }
};

class ExtentsTest : public ModelFixture {
  protected:
    void TearDown() override {
        // The base teardown knows nothing of this pointer. Left set, it would still refer to a
        // local of the finished test when the next test runs.
        extents_SetServices(nullptr);
        ModelFixture::TearDown();
    }
    // The two def points are the ends of the cube's diagonal. Add computes the extents through the
    // view as it stands at this moment, so a test sets the view first or refreshes later. Flags
    // set on the returned entity come after that computation.
    CountedEntity* Cube(double lo, double hi, int32_t type = ENT_LINE, uint8_t subType = 0) {
        return Add({Pt3D(lo, lo, lo), Pt3D(hi, hi, hi)}, type, subType);
    }
};

TEST_F(ExtentsTest, AnEmptyModelGivesTheEmptyBoxInEveryMode) {
    // The values -1 and 9 stand for modes outside the known range: they give the empty box too,
    // not an error or unset outputs.
    for (int16_t mode : {-1, 1, 2, 3, 4, 5, 6, 9})
        ExpectBox(Extents(mode), kEmptyMin, kEmptyMax, std::to_string(mode));
    Extents(EXTENTS_WORLD);
    EXPECT_EQ(globals->ModelBoxMin.x, -10);
    EXPECT_EQ(globals->ModelBoxMax.z, 10);
    EXPECT_EQ(globals->ModelBoxValid, 0) << "nothing shown: the valid byte stays as it was";

    // The centre starts at 5 to prove that it is written: the midpoint of the inverted box is
    // (1e12 - 1e12) / 2 = 0. The call returns 1 even though nothing was found.
    Pt3D centre(5, 5, 5), min, max;
    EXPECT_EQ(entlist_GetModelBox(MODELBOX_WORLD, &centre, &min, &max), 1);
    EXPECT_EQ(min.x, kFar);
    EXPECT_EQ(max.x, -kFar);
    EXPECT_EQ(centre.x, 0);
}

TEST_F(ExtentsTest, EachModeTakesItsEntitiesAndItsSpace) {
    // view = (2x + 1, 2y, 2z)
    view_.scale = 2;
    // Set before any entity is added, so the cached view boxes already carry it: x = 51 becomes 2
    // * 51 + 1 = 103, while y = 51 becomes 102.
    view_.shift = Pt3D(1, 0, 0);
    Cube(0, 1);                                         // A: plain
    Cube(10, 11)->Flags().SetSelected(1);               // S: selected
    Cube(60, 61, ENT_LINE, 3)->Flags().SetSelected(1);  // L: reference line, selected
    Cube(50, 51, ENT_SURF, 10);                         // U: clipping surface
    // The high corner differs on each axis, so swapped coordinates would show in the result.
    CountedEntity* m = Add({Pt3D(40, 40, 40), Pt3D(41, 42, 43)});
    m->AddPointMark(0, 1);  // M: def point 0 marked

    struct Case {
        int16_t mode;
        Pt3D min, max;
    } cases[] = {
        {EXTENTS_WORLD, {0, 0, 0}, {51, 51, 51}},
        {EXTENTS_WORLD_NO_CLIP, {0, 0, 0}, {41, 42, 43}},
        {EXTENTS_VIEW, {1, 0, 0}, {103, 102, 102}},
        {EXTENTS_SELECTED_WORLD, {10, 10, 10}, {41, 42, 43}},
        {EXTENTS_MARKED_VIEW, {21, 20, 20}, {81, 80, 80}},
        {EXTENTS_SELECTED_VIEW, {21, 20, 20}, {123, 122, 122}},
        {EXTENTS_ALL_WORLD, {0, 0, 0}, {51, 51, 51}},
    };
    // The high corner tells who was counted. World mode ends at 51, so U counts and L, up to 61,
    // does not. Selected world ends at (41, 42, 43): M's one mark brings in its whole box. Marked
    // view ends at x = 2 * 40 + 1 = 81, so there only M's marked point counts. Selected view ends
    // at 2 * 61 + 1 = 123, which lets L in.
    for (const Case& c : cases)
        ExpectBox(Extents(c.mode), c.min, c.max, "mode " + std::to_string(c.mode));

    // Mode 6 keeps the model box as mode 1 does.
    Extents(EXTENTS_WORLD_NO_CLIP);
    // 41 and not 51: the box is replaced, not merged with the wider one that mode 1 stored in the
    // loop above.
    EXPECT_EQ(globals->ModelBoxMax.x, 41);
    EXPECT_EQ(globals->ModelBoxValid, 1);
}

// A solid's marked places are looked for among the sub-elements of the
// mark's own kind: a face mark among its faces, an edge mark among its
// edges. A view that mirrors (here through the origin) carries a box's low
// corner to the high side, and a turned one puts other corners outside: the
// marked box is made of every corner of the world box carried into the view.
TEST_F(ExtentsTest, AMarkedFaceOrEdgeGivesItsOwnKindsBoxThroughMirroringAndTurnedViews) {
    // Gives a different fixed world box for faces and for edges and counts the calls, so a mark
    // looked up under the wrong kind fails both on the box and on the counts.
    class MarkedBoxes : public ExtentsServices {
      public:
        bool MarkedFacesBox(EntData&, Pt3D* min, Pt3D* max) override {
            ++faces;
            *min = Pt3D(1, 2, 3);
            *max = Pt3D(4, 6, 8);
            return true;
        }
        bool MarkedEdgesBox(EntData&, Pt3D* min, Pt3D* max) override {
            ++edges;
            *min = Pt3D(0, 0, 0);
            *max = Pt3D(2, 2, 0);
            return true;
        }
        int faces = 0, edges = 0;
    } boxes;
    extents_SetServices(&boxes);
    const double quarter = std::acos(0.0) / 2.0;  // 45 degrees
    const double r = std::sqrt(2.0);
    struct Case {
        const char* what;
        int16_t markKind;
        double scale, turn;
        Pt3D min, max;
        int faces, edges;
    };
    // In the turned case the edge box's corners (2, 0), (0, 2) and (2, 2) go to (r, r), (-r, r)
    // and (0, 2r), so x runs from -r to r. Carrying only the low and high corners over would give
    // x from 0 to 0.
    const Case cases[] = {
        {"a face, mirrored", 6, -1, 0, {-4, -6, -8}, {-1, -2, -3}, 1, 0},
        {"an edge, mirrored", 5, -1, 0, {-2, -2, 0}, {0, 0, 0}, 0, 1},
        {"an edge, turned", 5, 1, quarter, {-r, 0, 0}, {r, 2 * r, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        boxes.faces = boxes.edges = 0;
        view_.scale = c.scale;
        view_.turnZ = c.turn;
        CountedEntity* solid = Add({Pt3D(0, 0, 0), Pt3D(10, 10, 10)}, ENT_SOLID, 0);
        // The solid has just two def points, so 7 can't be one of them; the kind decides which
        // service is asked.
        solid->AddPointMark(7, c.markKind);
        const Box b = Extents(EXTENTS_MARKED_VIEW);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR((&b.min.x)[i], (&c.min.x)[i], 1e-12) << c.what;
            EXPECT_NEAR((&b.max.x)[i], (&c.max.x)[i], 1e-12) << c.what;
        }
        EXPECT_EQ(boxes.faces, c.faces) << c.what;
        EXPECT_EQ(boxes.edges, c.edges) << c.what;
        // The solid stays in the list until teardown. Without its marks and in the deleted state
        // it adds nothing to the next case's box or call counts.
        solid->SetPointMarks(0, nullptr, 0);
        solid->Flags().SetDeleteState(ENT_DELETED);
    }
}

TEST_F(ExtentsTest, ModelBoxIsExactlyTheShownEntities) {
    // This cube lies inside the start box of -10 to 10, so a merge with that box would show as -10
    // and 10.
    Cube(5, 6);
    CountedEntity* hidden = Cube(-50, 50);
    hidden->Flags().hiddenState = 1;
    ExpectBox(Extents(EXTENTS_WORLD), {5, 5, 5}, {6, 6, 6}, "world");
    EXPECT_EQ(globals->ModelBoxMin.x, 5) << "not merged with the +-10 start box";
    EXPECT_EQ(globals->ModelBoxMax.x, 6);
    EXPECT_EQ(globals->ModelBoxValid, 1);
    ExpectBox(Extents(EXTENTS_ALL_WORLD), {-50, -50, -50}, {50, 50, 50}, "shown or not");
}

TEST_F(ExtentsTest, HiddenDeletedForeignAndEmptyEntitiesNeverWidenTheBox) {
    Cube(0, 1);
    Cube(-90, -80)->Flags().hiddenState = 1;
    Cube(-90, -80)->Flags().SetDeleteState(ENT_DELETED);
    Cube(-90, -80)->Flags().shown = 0;
    Cube(-90, -80)->Flags().ownerViewId = 12;  // belongs to a drawing view
    const int16_t hiddenLayer = table_->AddLayer("Off", 0, 0);
    table_->SetVisible(hiddenLayer, 0);
    // The entity itself is shown here; only its layer is switched off.
    Cube(-90, -80)->Flags().layer = hiddenLayer;
    // An entity without def points still has an extents object, and the assert makes sure that the
    // case really is covered.
    CountedEntity* empty = Add({});
    ASSERT_NE(empty->Extents(), nullptr);
    globals->ModelBoxValid = 0;
    for (int16_t mode : {1, 2, 6})
        ExpectBox(Extents(mode), {0, 0, 0}, {1, 1, 1}, std::to_string(mode));
    EXPECT_EQ(globals->ModelBoxMin.x, 0) << "the empty cache does not spoil the model box";
}

TEST_F(ExtentsTest, LayerFilterLeavesOutVisibleLayersNamedWithTheMarkerText) {
    FilterText filter;
    extents_SetServices(&filter);
    Cube(0, 1);
    const int16_t ref = table_->AddLayer("Reference NoFit", 0, 0);
    Cube(-9, -8)->Flags().layer = ref;
    ExpectBox(Extents(EXTENTS_WORLD, 1), {-9, -9, -9}, {1, 1, 1}, "no marker text leaves nothing out");
    // The text is changed after the object was installed, so the next query has to ask the service
    // again. Part of the layer's name is enough for a match.
    filter.text = "NoFit";
    ExpectBox(Extents(EXTENTS_WORLD, 1), {0, 0, 0}, {1, 1, 1}, "filtered");
    ExpectBox(Extents(EXTENTS_WORLD, 0), {-9, -9, -9}, {1, 1, 1}, "filter off");
    std::vector<int16_t> excluded;
    entlist_CollectExcludedLayers(&excluded);
    EXPECT_EQ(excluded, (std::vector<int16_t>{ref}));
}

TEST_F(ExtentsTest, ANullOutputLeavesEveryOutputUntouched) {
    Cube(0, 1);
    // Five slots serve six outputs, because each call passes null for one of them: the last in the
    // first call, the fifth in the second, which also gets a null list.
    double v[5] = {7, 7, 7, 7, 7};
    entlist_GetExtents(1, &v[0], &v[1], &v[2], &v[3], &v[4], nullptr, 0);
    entlist_GetListExtents(nullptr, 1, &v[0], &v[1], &v[2], &v[3], nullptr, &v[4]);
    for (double x : v)
        EXPECT_EQ(x, 7);
}

TEST_F(ExtentsTest, QueriesRefreshStaleViewBoxesThroughTheWindowView) {
    Cube(1, 2);
    view_.scale = 3;  // the view changed but nobody said so
    ExpectBox(Extents(EXTENTS_VIEW), {1, 1, 1}, {2, 2, 2}, "cache as computed");

    entlist_SetExtentsStale(1);
    // If the refresh went through this current view, the cube would come out as 10 to 20; the
    // window view's scale of 3 gives 3 to 6.
    FakeView other;
    other.scale = 10;
    CurrentView = &other;  // e.g. a drawing view's view being drawn
    ExpectBox(Extents(EXTENTS_VIEW), {3, 3, 3}, {6, 6, 6}, "refreshed through the window view");
    EXPECT_EQ(globals->ExtentsStale, 0);
    EXPECT_EQ(CurrentView, &other) << "the current view is restored";

    // Without the flag nothing is recomputed; forcing recomputes.
    view_.scale = 4;
    ExpectBox(Extents(EXTENTS_VIEW), {3, 3, 3}, {6, 6, 6}, "not stale");
    entlist_RefreshExtents(1);
    ExpectBox(Extents(EXTENTS_VIEW), {4, 4, 4}, {8, 8, 8}, "forced");
    CurrentView = &view_;
}

TEST_F(ExtentsTest, RefreshSkipsHiddenButNotContainedEntities) {
    CountedEntity* hidden = Cube(1, 2);
    CountedEntity* member = Cube(1, 2);
    hidden->Flags().hiddenState = 1;
    // State 2 marks a contained entity: its view box is recomputed to 2 * 5 = 10, while the entity
    // in state 1 keeps the 2 cached when it was added.
    member->Flags().hiddenState = 2;
    view_.scale = 5;
    entlist_RefreshExtents(1);
    EXPECT_EQ(hidden->Extents()->viewMax.x, 2);
    EXPECT_EQ(member->Extents()->viewMax.x, 10);
}

TEST_F(ExtentsTest, ModelBoxKindsAndTheirCentre) {
    CountedEntity* a = Cube(0, 2);
    CountedEntity* b = Cube(10, 12);
    // Outside the fake view's window, which ends at 100, so the in-window kind must leave it out.
    CountedEntity* far = Cube(200, 202);
    Cube(-500, -400)->Flags().hiddenState = 2;  // only shown (state 0) entities count here
    struct Case {
        int16_t kind;
        Pt3D min, max;
    } cases[] = {
        {MODELBOX_WORLD, {0, 0, 0}, {202, 202, 202}},
        {MODELBOX_VIEW, {0, 0, 0}, {202, 202, 202}},
        {MODELBOX_IN_WINDOW, {0, 0, 0}, {12, 12, 12}},
        {MODELBOX_MARKED_VIEW, {10, 10, 10}, {12, 12, 12}},
    };
    b->Flags().SetSelected(1);
    for (const Case& c : cases) {
        // Cleared before each kind, so a mark found afterwards was set by this walk and not by the
        // one before.
        for (EntListElement* e = model_.GetHead(); e; e = e->Next())
            e->GetEntity()->Flags().redrawMark = 0;
        Pt3D centre, min, max;
        EXPECT_EQ(entlist_GetModelBox(c.kind, &centre, &min, &max), 1);
        ExpectBox({min, max}, c.min, c.max, "kind " + std::to_string(c.kind));
        EXPECT_DOUBLE_EQ(centre.x, (c.min.x + c.max.x) / 2);
        EXPECT_EQ(a->Flags().redrawMark, 1);
        // Holds also for the kinds whose box leaves the entity out, such as far in the in-window
        // case.
        EXPECT_EQ(far->Flags().redrawMark, 1) << "every entity walked is marked";
    }
    b->Flags().SetSelected(0);
    Pt3D centre(1, 1, 1), min, max;
    entlist_GetModelBox(MODELBOX_MARKED_VIEW, &centre, &min, &max);
    EXPECT_EQ(min.x, kFar);
    EXPECT_EQ(centre.x, 0);
}

TEST_F(ExtentsTest, ListExtentsTakeEveryEntityOfTheList) {
    CountedEntity* a = Cube(0, 1);
    CountedEntity* hidden = Cube(5, 6);
    hidden->Flags().hiddenState = 1;
    view_.scale = 2;
    // Run after the entity was hidden: the view box of a grows to 2, that of hidden stays at 5 to
    // 6. The view mode below therefore ends at 6, where a refreshed box would reach 12.
    entlist_RefreshExtents(1);
    kelPtrList<EntData> list;
    list.Add(a);
    list.Add(hidden);
    Box b;
    entlist_GetListExtents(&list, EXTENTS_WORLD, &b.min.x, &b.min.y, &b.min.z, &b.max.x, &b.max.y, &b.max.z);
    ExpectBox(b, {0, 0, 0}, {6, 6, 6}, "world");
    entlist_GetListExtents(&list, EXTENTS_VIEW, &b.min.x, &b.min.y, &b.min.z, &b.max.x, &b.max.y, &b.max.z);
    ExpectBox(b, {0, 0, 0}, {6, 6, 6}, "view boxes of hidden entities were not refreshed");
    entlist_GetListExtents(&list, 3, &b.min.x, &b.min.y, &b.min.z, &b.max.x, &b.max.y, &b.max.z);
    ExpectBox(b, kEmptyMin, kEmptyMax, "other modes");
}

// The contents of the active drawing view are refreshed through its own view;
// a drawing view that is not drawable is left alone.
class DrawingViewServices : public ExtentsServices {
  public:
    // Ids in the order asked, so the tests can check both that the view was requested and that it
    // happened just once per refresh.
    std::vector<int32_t> asked;
    FakeView own;
    ModelView* auxview_GetView(EntData& view) override {
        asked.push_back(view.GetId());
        return &own;
    }
};

TEST_F(ExtentsTest, RefreshVisitsTheActiveDrawingViewOnlyWhenItIsDrawable) {
    DrawingViewServices services;
    extents_SetServices(&services);
    CountedEntity* sheetView = Add({Pt3D(0, 0, 0), Pt3D(1, 1, 0)}, ENT_AUXVIEW);
    entlist_RefreshExtents(1);
    EXPECT_TRUE(services.asked.empty()) << "no active drawing view";

    globals->ActiveDrawingView = sheetView;
    entlist_RefreshExtents(1);
    EXPECT_EQ(services.asked, (std::vector<int32_t>{sheetView->GetId()}));

    services.asked.clear();
    // The view is still the active one; clearing its shown flag alone is enough to keep the
    // refresh from asking for its view.
    sheetView->Flags().shown = 0;
    entlist_RefreshExtents(1);
    EXPECT_TRUE(services.asked.empty());
    globals->ActiveDrawingView = nullptr;
}

TEST_F(ExtentsTest, ClampFarPointsRepairsRunawayAndNaNCoordinates) {
    // NaN compares false with any limit, so a plain test for "greater than the limit" would let it
    // through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CountedEntity* e = Add({Pt3D(1.0000001e12, kFar, nan), Pt3D(-2e12, -kFar, 3)});
    CountedEntity* fine = Cube(0, 1);
    // Counts coordinates, not points or entities: 1.0000001e12, NaN and -2e12 are set to 0, while
    // the two values exactly at the limit and the 3 stay.
    EXPECT_EQ(entlist_ClampFarPoints(), 3);
    const Pt3D p0 = e->RefPts(0), p1 = e->RefPts(1);
    EXPECT_EQ(p0.x, 0);
    EXPECT_EQ(p0.y, kFar) << "exactly the far limit stays";
    EXPECT_EQ(p0.z, 0);
    EXPECT_EQ(p1.x, 0);
    EXPECT_EQ(p1.y, -kFar);
    EXPECT_EQ(p1.z, 3);
    EXPECT_EQ(fine->RefPts(1).x, 1);
    // A second pass finds nothing left to repair, since the zeros written by the first lie within
    // the limit.
    EXPECT_EQ(entlist_ClampFarPoints(), 0);
}

}  // namespace
}  // namespace torvex::test

// The entity base: guarded def-point access, names and kind names, extents and
// picking, transforms, the base drawing through recording services, the pen
// set-up and invalidation, and the repair of far or NaN coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/enttypes.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/undo/hook/undo.h"
#include "tests/cad_entities/entity/entity_fakes.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using torvex::test::ErrorCapture;
using torvex::test::RecordingServices;
using torvex::test::TempDir;

namespace {

// Runs entity operations on small in-memory entities and compares what they leave in the entity,
// or in the recording services, with worked-out values. The fixture puts its services in force for
// the length of a test, so drawing, pen and invalidation calls end up in lists the test can read.
// Those lists keep growing until cleared, which is why loops empty them before each case and other
// tests index past earlier entries. Where a test needs different answers, it derives from the
// recording services and opens a second scope over the fixture's. Tests that set the global model
// list or the undo recorder point them at locals and reset them before those locals go away.
class EntDataTest : public ::testing::Test {
  protected:
    RecordingServices services;
    // Must stay declared after services: members are built in order and destroyed in reverse, so
    // the scope ends while the object it points to still exists.
    EntServicesScope scope{&services};

    // The vector is gone when this returns, so the tests count on AssignPts taking its own copy of
    // the points.
    static EntData* Line(EntData& e, std::initializer_list<Pt3D> pts) {
        e.SetType(ENT_LINE);
        std::vector<Pt3D> v(pts);
        e.AssignPts(v.data(), static_cast<int32_t>(v.size()));
        return &e;
    }
};

TEST_F(EntDataTest, RefPtsOutOfRangeReportsAndGivesACopy) {
    // For a call, decltype gives plain Pt3D only when the function returns by value; a reference
    // return would give Pt3D& and stop the build.
    static_assert(std::is_same_v<decltype(std::declval<EntData&>().RefPts(0)), Pt3D>,
                  "RefPts must not hand out a reference callers could write through");
    EntData e;
    Line(e, {Pt3D(1, 1, 1)});
    ErrorCapture errors;
    Pt3D p = e.RefPts(5);
    EXPECT_EQ(p, Pt3D(0, 0, 0));
    // Two reports are expected at least: the first names the failed condition and the last names
    // RefPts. Lines in between are left open, so the test does not fix the exact count.
    ASSERT_GE(errors.lines().size(), 2u);
    EXPECT_NE(errors.lines()[0].find(" index < NumDefPts "), std::string::npos);
    EXPECT_NE(errors.lines().back().find("RefPts: Index Out of Range"), std::string::npos);
    p.x = 42;  // writing the copy changes nothing shared
    EXPECT_EQ(e.RefPts(-1), Pt3D(0, 0, 0));
    EXPECT_EQ(e.RefPts(0), Pt3D(1, 1, 1));
}

TEST_F(EntDataTest, PointAccessors) {
    EntData e;
    EXPECT_EQ(e.AccessPts(0), nullptr);
    // ENT_PTS_START stands for the first point, and like index 0 it gives null while the entity
    // has no points.
    EXPECT_EQ(e.AccessPts(ENT_PTS_START), nullptr);
    Line(e, {Pt3D(1, 2, 3), Pt3D(4, 5, 6)});
    EXPECT_EQ(e.AccessPts(ENT_PTS_START), e.AccessPts(0));
    EXPECT_EQ(e.AccessPts(1)->z, 6);
    {
        ErrorCapture errors;
        EXPECT_EQ(e.AccessPts(2), nullptr);
        e.SetPts(2, 9, 9, 9);
        // Starts at 7,7,7 so that zeros afterwards prove GetPts writes its output even for a bad
        // index, rather than leaving the caller's old value.
        Pt3D out(7, 7, 7);
        e.GetPts(&out, -3);
        EXPECT_EQ(out, Pt3D(0, 0, 0));
        EXPECT_FALSE(errors.lines().empty());
    }
    e.SetPts(1, 7, 8, 9);
    EXPECT_EQ(e.RefPts(1), Pt3D(7, 8, 9));
    e.AssignPts(nullptr, 1);  // a smaller count keeps the points
    EXPECT_EQ(e.NumDefPts(), 1);
    EXPECT_EQ(e.RefPts(0), Pt3D(1, 2, 3));
    e.AssignPts(nullptr, 0);
    EXPECT_FALSE(e.HasPoints());
}

TEST_F(EntDataTest, NamesAndKindNames) {
    EntData e;
    e.SetType(ENT_CIRCLE);
    // A blank or empty string is refused as a name, and the null result tells the caller so.
    EXPECT_EQ(e.SetName(" "), nullptr);
    EXPECT_EQ(e.SetName(""), nullptr);
    EXPECT_STREQ(e.SetName("Bolt hole"), "Bolt hole");
    // Five bytes hold four characters and the terminator, so "Bolt hole" is cut to "Bolt". With a
    // null buffer the full name comes back instead.
    char buffer[5];
    EXPECT_STREQ(e.GetName(buffer, sizeof buffer), "Bolt");
    EXPECT_STREQ(e.GetName(nullptr, 0), "Bolt hole");
    e.SetName(nullptr);
    // Without a language table every kind text is empty: the name is "_" and the id.
    char name[32];
    const std::string expected = "_" + std::to_string(e.GetId());
    EXPECT_STREQ(e.GetName(name, sizeof name), expected.c_str());

    char small[8];
    // The buffer size comes before the id. Size 4 gives one character and size 3 gives none, so
    // the function keeps back more than the terminator's byte.
    EXPECT_STREQ(ent_GetTypeName(ENT_LINE, 0, small, 4, 123), "_");  // room for one character
    EXPECT_STREQ(ent_GetTypeName(ENT_LINE, 0, small, 3, 123), "");
    // An id of zero or below gives an empty text, without even the underscore, although the buffer
    // has room.
    EXPECT_STREQ(ent_GetTypeName(ENT_LINE, 0, small, 8, 0), "");
    EXPECT_STREQ(ent_GetTypeName(ENT_LINE, 0, small, 8, -4), "");
    EXPECT_STREQ(ent_GetTypeName(ENT_LINE, 0, nullptr, 0, 9), "_9");  // the static buffer
}

TEST_F(EntDataTest, KindNameTextIds) {
    // The text id depends on the subtype as well as the type: a circle gives 3639 for subtype 7
    // but 3638 for subtype 8. Ids are not unique to a row, as 3609 is expected twice.
    const struct {
        int32_t type;
        int sub;
        int32_t id;
    } cases[] = {{ENT_CIRCLE, 7, 3639},   {ENT_CIRCLE, 8, 3638},    {41, 0, 3609},
                 {ENT_SURF, 10, 3864},    {ENT_SURF, 73, 4962},     {ENT_POINT, 53, 5474},
                 {ENT_LINE, 3, 5699},     {ENT_BSPL, 4, 399},       {ENT_ACURVE, 20, 2171},
                 {ENT_MATERIAL, 0, 3609}, {ENT_DIMENSION, 1, 3625}, {1, 0, 3616}};
    for (const auto& c : cases)
        EXPECT_EQ(ent_TypeNameTextId(c.type, c.sub), c.id) << c.type << "/" << c.sub;
}

TEST_F(EntDataTest, DisplayModeAndSegments) {
    EntData e;
    e.SetType(ENT_CIRCLE);
    // Mode 9 is out of range and ends up as 2, so no later code sees the raw value.
    e.SetDisplayMode(9);
    EXPECT_EQ(e.Flags().displayMode, 2);
    e.SetDisplayMode(4);
    // The segment count follows the type too: with the display mode unchanged, the same entity
    // gives 100 as a circle and 0 as a text.
    EXPECT_EQ(e.DisplaySegments(), 100);
    e.SetType(ENT_TEXT);
    EXPECT_EQ(e.DisplaySegments(), 0);
    e.SetType(ENT_LINE);
    // A line falls into the shared category 1, while a solid is its own category and gives back
    // its type code.
    EXPECT_EQ(e.Category(), 1);
    e.SetType(ENT_SOLID);
    EXPECT_EQ(e.Category(), ENT_SOLID);
}

TEST_F(EntDataTest, ExtentsAndScreenBoxPicking) {
    EntData empty;
    // An entity without points still gets a cache, but both boxes are marked empty. Callers must
    // therefore test IsEmpty and not just the pointer.
    empty.ComputeExtents(17);
    ASSERT_NE(empty.Extents(), nullptr);
    EXPECT_TRUE(ExtentsCache::IsEmpty(empty.Extents()->worldMin));
    EXPECT_TRUE(ExtentsCache::IsEmpty(empty.Extents()->viewMin));

    EntData e;
    Line(e, {Pt3D(10, 20, 0), Pt3D(30, 40, 5)});
    // The aperture of 5 is halved in whole numbers to 2, and the fake maps one unit to one pixel.
    // The box spans x 10 to 30 and y 20 to 40, so x 8 and y 42 just hit, while x 7 and y 43 miss.
    EXPECT_TRUE(e.PickScreenBox(9, 20, 5)) << "the cache is made on demand";
    const ExtentsCache& c = *e.Extents();
    EXPECT_EQ(c.worldMax, Pt3D(30, 40, 5));
    EXPECT_EQ(c.left, 10);
    EXPECT_EQ(c.bottom, 40);
    EXPECT_TRUE(e.PickScreenBox(8, 42, 5));  // half aperture 2
    EXPECT_FALSE(e.PickScreenBox(7, 30, 5));
    EXPECT_FALSE(e.PickScreenBox(20, 43, 5));
}

TEST_F(EntDataTest, TransformByKind) {
    // The translation sits in row 3 of the matrix, here 1 in x and 2 in y. The rest is left as
    // constructed and has to be the identity for the expected points to hold.
    Matrix3D move;
    move.m[3][0] = 1;
    move.m[3][1] = 2;
    EntData e;
    Line(e, {Pt3D(0, 0, 0), Pt3D(10, 0, 0)});
    e.Transform(1, move);  // kind 1 without marks: every point
    EXPECT_EQ(e.RefPts(0), Pt3D(1, 2, 0));
    EXPECT_EQ(e.RefPts(1), Pt3D(11, 2, 0));
    e.AddPointMark(1, 1);
    e.AddPointMark(1, 1);  // no duplicate marks
    e.AddPointMark(9, 1);  // out of range: skipped when moving
    // Three calls leave two marks, index 1 once and index 9. Range is not checked on adding, only
    // when points are moved.
    EXPECT_EQ(e.PointMarks().size(), 2u);
    e.Transform(1, move);
    EXPECT_EQ(e.RefPts(0), Pt3D(1, 2, 0));
    // Once marks of kind 1 exist, only the marked points move: point 1 goes from (11, 2) to (12,
    // 4) while point 0 stays where the first move left it.
    EXPECT_EQ(e.RefPts(1), Pt3D(12, 4, 0));
    e.RemovePointMark(1, 1);
    e.RemovePointMark(9, 1);
    EXPECT_TRUE(e.PointMarks().empty());
}

TEST_F(EntDataTest, BaseDrawingByDisplayKind) {
    EntData e;
    e.SetType(ENT_POLY);
    const Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    // Sizes lists the point count of each recorded polyline. Four points of kind 2 become 0-1 and
    // 2-3. Kind 1 at a capacity of 4 becomes 0-1, 1-2 and 2-3, so the same path is drawn in three
    // pieces, and a count equal to the capacity already splits.
    const struct {
        int16_t kind;
        int32_t capacity;
        std::vector<std::size_t> sizes;
    } cases[] = {
        {1, 4000, {4}},                    // one polyline
        {2, 4000, {2, 2}},                 // independent segments
        {6, 4000, {2, 2}}, {3, 4000, {}},  // other kinds below the capacity: nothing
        {1, 4, {2, 2, 2}},                 // at the capacity: consecutive pairs
    };
    for (const auto& c : cases) {
        services.polylines.clear();
        services.pointBufferSize = c.capacity;
        e.AssignDPoints(pts, c.kind, 4);
        e.Draw(1);
        std::vector<std::size_t> sizes;
        for (const auto& p : services.polylines)
            sizes.push_back(p.points.size());
        EXPECT_EQ(sizes, c.sizes) << "kind " << c.kind << " capacity " << c.capacity;
    }
    // Without display points a line of subtype 2 draws its def points in pairs.
    EntData line;
    Line(line, {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0)});
    line.SetSubType(2);
    services.polylines.clear();
    line.Draw(1);
    ASSERT_EQ(services.polylines.size(), 2u);
    // The second segment starts at the third def point, which shows that the pairs do not share an
    // end point.
    EXPECT_EQ(services.polylines[1].points[0], Pt3D(2, 0, 0));
    // A selected entity is highlighted when the window does not show selection by colour.
    line.Flags().SetSelected(1);
    line.Draw(1);
    EXPECT_EQ(services.highlights, 1);
}

TEST_F(EntDataTest, DrawAsInvalidatesHeavyEntitiesUnlessDrawingStraight) {
    EntData solid;
    solid.SetType(ENT_SOLID);
    solid.AssignPts(nullptr, 1);
    // Cleared first so that the 1 found afterwards can only come from DrawAs.
    solid.Flags().redrawMark = 0;
    services.renderMode = 2;
    solid.DrawAs(1);
    EXPECT_EQ(solid.Flags().redrawMark, 1);
    EXPECT_EQ(services.wholeWindowInvalidations, 1);
    EXPECT_TRUE(services.polylines.empty());
    // Mode 20 bypasses the postponed redraw although the render mode is still 2, so the polyline
    // appears at once.
    solid.DrawAs(20);  // draw anyway
    EXPECT_EQ(services.polylines.size(), 1u);
}

TEST_F(EntDataTest, PenWidthAndColourByMode) {
    EntData e;
    e.SetType(ENT_LINE);
    services.extraWidth = 3;
    services.renderMode = 2;
    // A positive weight is cut to whole pixels: 2.7 gives 2, and 0.5 is lifted to 1. A negative
    // weight is a physical width: 0.4 units times 10 gives 4. Mode 10 gives 1 + 3 = 4, and mode 4
    // gives 1 + 4 + 3 = 8.
    const struct {
        float weight;
        int mode;
        int width;
    } cases[] = {
        {0.5f, 1, 1},                  // whole pixels, at least 1
        {2.7f, 1, 2},  {-0.4f, 1, 4},  // physical width through the drawing layer (fake: 10 px per unit)
        {1.0f, 10, 4},                 // highlight adds the window's extra width
        {1.0f, 4, 8},                  // erasing paints 4 pixels wider plus the extra width
    };
    for (const auto& c : cases) {
        e.Pen().SetWeight(c.weight);
        services.penWidths.clear();
        EntData::SetupPen(&e, c.mode, nullptr);
        ASSERT_EQ(services.penWidths.size(), 1u);
        EXPECT_EQ(services.penWidths[0], c.width) << c.weight << " mode " << c.mode;
    }
    // Relies on the erase case being the last row of the table, since only the latest colour is
    // looked at.
    EXPECT_EQ(services.colors.back(), Color8(255, 255, 255)) << "erase uses the background colour";
    services.monochrome = true;
    e.Pen().SetColor(Color8(255, 255, 255));
    EntData::SetupPen(&e, 1, nullptr);
    // In monochrome the white pen is set through a palette index, 0 here, instead of as a colour
    // value.
    EXPECT_EQ(services.paletteColors, std::vector<int>{0});
    // Naming the entity's own layer as the override makes the layer colour win over the pen's
    // white, both in SetupPen and in GetColor. Monochrome has to be off again, or the colour would
    // not reach the list of colour values.
    services.overrideLayer = e.GetLayer();
    services.monochrome = false;
    EntData::SetupPen(&e, 1, nullptr);
    EXPECT_EQ(services.colors.back(), services.layerColor);
    Color8 c;
    e.GetColor(&c);
    EXPECT_EQ(c, services.layerColor);
}

TEST_F(EntDataTest, InvalidateAreaAllowsForPenArrowsAndMarkers) {
    EntData e;
    Line(e, {Pt3D(100, 100, 0), Pt3D(200, 150, 0)});
    e.Pen().SetWeight(0.5f);  // contributes nothing
    EntData::InvalidateArea(&e);
    ASSERT_EQ(services.invalidated.size(), 1u);
    // With no pen contribution a base margin of 5 remains: 100 - 5 on the left and 150 + 5 at the
    // bottom.
    EXPECT_EQ(services.invalidated[0].left, 95);
    EXPECT_EQ(services.invalidated[0].bottom, 155);
    e.Pen().SetArrowLength(1.0f);
    e.Pen().SetArrowEndShow(true);
    e.Flags().displayOptions = 1;  // def points drawn: margin 10
    EntData::InvalidateArea(&e);
    // The arrow adds 20 pixels, and the margin for drawn def points takes the place of the base 5
    // rather than adding to it. Index 1 is right because the list still holds the first call's
    // area.
    EXPECT_EQ(services.invalidated[1].left, 100 - 20 - 10);  // 2 units = 20 fake pixels
    EXPECT_EQ(services.invalidated[1].top, 100 - 20 - 10);
}

// A pen weight beyond the widest device width (400 pixels) draws and
// invalidates as that width: the area stays a few hundred pixels around the
// entity instead of running past the range of the screen's integers.
TEST_F(EntDataTest, HugePenWeightsDrawAndInvalidateAsTheWidestPen) {
    EntData e;
    Line(e, {Pt3D(100, 100, 0), Pt3D(200, 150, 0)});
    // 400 shows that the limit itself is allowed. 2147483520 still fits a 32-bit integer, but
    // adding 200 and 5 would overflow it. The larger values cannot be converted to such an
    // integer, so the limit has to be applied while the weight is still a float.
    const float weights[] = {400.0f, 3e9f, 2147483520.0f, std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::infinity()};
    for (const float weight : weights) {
        SCOPED_TRACE(weight);
        e.Pen().SetWeight(weight);
        services.invalidated.clear();
        EntData::InvalidateArea(&e);
        ASSERT_EQ(services.invalidated.size(), 1u);
        EXPECT_EQ(services.invalidated[0].left, 0);  // 100 - 400 - 5, kept on the window
        EXPECT_EQ(services.invalidated[0].top, 0);
        EXPECT_EQ(services.invalidated[0].right, 200 + 400 + 5);
        EXPECT_EQ(services.invalidated[0].bottom, 150 + 400 + 5);
        services.penWidths.clear();
        EntData::SetupPen(&e, 1, nullptr);
        ASSERT_EQ(services.penWidths.size(), 1u);
        EXPECT_EQ(services.penWidths[0], 400);
    }
}

TEST_F(EntDataTest, DefPointMarkersAndPointMarks) {
    EntData e;
    Line(e, {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)});
    // Mode 2 marks each of the three def points. Mode 1 marks just the current one and draws
    // nothing here, as no model list is set, and the unknown mode 7 is ignored.
    e.DrawDefPoints(2, 1);
    EXPECT_EQ(services.diamonds, 3);
    e.DrawDefPoints(1, 1);  // the current point needs a model list
    EXPECT_EQ(services.diamonds, 3);
    e.DrawDefPoints(7, 1);
    EXPECT_EQ(services.diamonds, 3);

    const int32_t marks[2] = {0, 2};
    ASSERT_EQ(e.SetPointMarks(2, marks, 2), 1);
    EntData::DrawPointMarks(&e, 1);  // first kind is not 1: never drawn
    EXPECT_EQ(services.diamonds, 3);
    // This call has to replace the earlier marks, not add to them. If a mark of kind 2 stayed
    // first in the list, DrawPointMarks would still draw nothing, and the count would not rise
    // from 3 to 5.
    e.SetPointMarks(2, marks, 1);
    EntData::DrawPointMarks(&e, 1);
    EXPECT_EQ(services.diamonds, 5);
    EntData::DrawPointMarks(&e, 0);  // erase: a small square around each
    EXPECT_EQ(services.invalidated.size(), 2u);
}

TEST_F(EntDataTest, PickTriesDefPointsThenTheDisplayPolyline) {
    // Logs which hit test was asked and returns a settable answer, so both the order and the early
    // stop can be checked. The overrides ignore their arguments, which lets the test pass null
    // requests.
    struct PickServices : RecordingServices {
        bool wantDef = false, wantDisplay = false;
        int entityAnswer = 0;
        std::vector<std::string> calls;
        bool PickWantsDefPoints(const PickRequest*) const override { return wantDef; }
        bool PickWantsDisplayPoints(const PickRequest*) const override { return wantDisplay; }
        int Selection_HitTestEntity(EntData&, PickRequest*, PickResult*, void*) override {
            calls.push_back("entity");
            return entityAnswer;
        }
        int Selection_HitTestPolyline(EntData&, PickRequest*, PickResult*, void*) override {
            calls.push_back("polyline");
            return 7;
        }
    } pick;
    EntServicesScope pickScope(&pick);
    EntData e;
    Line(e, {Pt3D(0, 0, 0), Pt3D(1, 1, 1)});
    EXPECT_EQ(e.Pick(nullptr, nullptr, nullptr), 0);  // no display points: the entity test
    EXPECT_EQ(pick.calls, std::vector<std::string>{"entity"});
    const Pt3D d[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    e.AssignDPoints(d, 1, 2);
    pick.calls.clear();
    pick.wantDisplay = true;
    EXPECT_EQ(e.Pick(nullptr, nullptr, nullptr), 7);
    EXPECT_EQ(pick.calls, std::vector<std::string>{"polyline"});
    pick.calls.clear();
    pick.wantDef = true;
    pick.entityAnswer = 3;
    // Display points are still wanted here, but the non-zero answer 3 from the entity test ends
    // the pick before the polyline is tried.
    EXPECT_EQ(e.Pick(nullptr, nullptr, nullptr), 3);
    EXPECT_EQ(pick.calls, std::vector<std::string>{"entity"});
}

TEST_F(EntDataTest, ClipPlanesAreSavedAndRestored) {
    struct GLServices : RecordingServices {
        std::vector<bool> enabled = {true, false, true};
        int gl_GetMaxClipPlanes() const override { return 3; }
        bool gl_IsClipPlaneEnabled(int p) const override { return enabled[p]; }
        void gl_EnableClipPlane(int p) override { enabled[p] = true; }
        void gl_DisableClipPlane(int p) override { enabled[p] = false; }
    } gl;
    EntServicesScope glScope(&gl);
    EntData e;
    e.SaveClipPlanes(true);
    // Switching the planes off between the two calls gives the restore something to do: planes 0
    // and 2 must come back on, and plane 1 must stay off.
    gl.enabled = {false, false, false};
    e.SaveClipPlanes(false);
    EXPECT_EQ(gl.enabled, (std::vector<bool>{true, false, true}));
}

// Copies the points at the moment SavePoints is called, so a test can tell whether the recording
// happened before or after the entity was changed.
struct RecordingUndo : UndoRecorder {
    bool open = true;
    std::vector<Pt3D> saved;
    bool IsOpen() const override { return open; }
    int16_t SavePoints(EntData* e) override {
        saved.assign(e->AccessPts(0), e->AccessPts(0) + e->NumDefPts());
        return 1;
    }
};

TEST_F(EntDataTest, FarAndNaNCoordinatesAreRepairedAfterRecordingForUndo) {
    RecordingUndo undo;
    undo_SetRecorder(&undo);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EntData e;
    Line(e, {Pt3D(1e12, 1.0000001e12, 5), Pt3D(nan, -2e12, 3)});
    // The result counts coordinates, not points: 1.0000001e12, the NaN and -2e12 make three across
    // two points.
    EXPECT_EQ(ent_ClampFarPoints(&e), 3);
    EXPECT_EQ(e.RefPts(0), Pt3D(1e12, 0, 5)) << "exactly 1e12 stays";
    EXPECT_EQ(e.RefPts(1), Pt3D(0, 0, 3));
    ASSERT_EQ(undo.saved.size(), 2u);
    EXPECT_TRUE(std::isnan(undo.saved[1].x)) << "recorded before the change";
    ASSERT_NE(e.Extents(), nullptr) << "the entity was updated";
    EXPECT_EQ(e.Extents()->worldMax.x, 1e12);

    undo.saved.clear();
    EXPECT_EQ(ent_ClampFarPoints(&e), 0);
    EXPECT_TRUE(undo.saved.empty()) << "nothing to repair records nothing";
    // The recorder is a global pointer to a local object, so it is taken out before the test ends.
    // This also sets up the last case, which runs with no recorder.
    undo_SetRecorder(nullptr);
    Line(e, {Pt3D(nan, 0, 0)});
    EXPECT_EQ(ent_ClampFarPoints(&e), 1);  // without a history the repair still happens
}

TEST(EntUtilsTest, PenScaleFactor) {
    // The factor is b / a, so 2 and 3 give 1.5. Equal values return false, as there is nothing to
    // rescale, and a zero a is refused because it cannot be divided by. A zero b is accepted, with
    // 2 as the expected factor.
    const struct {
        double a, b;
        bool ok;
        double factor;
    } cases[] = {{2, 3, true, 1.5}, {2, 0, true, 2}, {0, 3, false, 0}, {2, 2, false, 1}};
    for (const auto& c : cases) {
        double f = 0;
        EXPECT_EQ(ent_PenScaleFactor(&f, c.a, c.b), c.ok) << c.a << "," << c.b;
        // For a zero a only the return value is checked, not what is left in the factor.
        if (c.a > 1e-6) {
            EXPECT_DOUBLE_EQ(f, c.factor);
        }
    }
    EntData e;
    e.Pen().SetPatScale(2.0f);
    EXPECT_EQ(e.ScaleLineWidth(2, 3), 0);
    // The pattern scale of 2 is multiplied by 3 / 2 and becomes 3.
    EXPECT_FLOAT_EQ(e.Pen().GetPatScale(), 3.0f);
    EXPECT_EQ(ent_GetLineWidthScale(&e, nullptr), 1.0);
}

TEST(EntUtilsTest, DisplayNameFallsBackToTheKindName) {
    EntData e;
    e.SetType(ENT_LINE);
    char buffer[32];
    const std::string expected = "_" + std::to_string(e.GetId());
    EXPECT_STREQ(ent_GetDisplayName(&e, buffer, sizeof buffer), expected.c_str());
    e.SetName("Axis");
    EXPECT_STREQ(ent_GetDisplayName(&e, buffer, sizeof buffer), "Axis");
    // A null entity is accepted and gives a fixed placeholder text.
    EXPECT_STREQ(ent_GetDisplayName(nullptr, buffer, sizeof buffer), "?????");
}

TEST_F(EntDataTest, DrawingViewPensFollowTheViewScale) {
    // The list owns the entities added below and frees them, so the raw pointers are valid only
    // while it lives. ModelList points at this local and has to be null again before the list is
    // destroyed.
    EntListClass model(EntListOwnership::Owning);
    ModelList = &model;
    auto add = [&](int32_t owner, bool unscaled) {
        auto* e = new EntData();
        e->SetType(ENT_LINE);
        e->Flags().ownerViewId = owner;
        if (unscaled)
            e->Flags().SetBits(FLAG_PEN_UNSCALED);
        model.Append(e);
        return e;
    };
    EntData* owned = add(31, false);
    EntData* other = add(32, false);
    EntData* flagged = add(31, true);
    // Equal old and new scales mean no change, so the call returns 0 and the pens keep their
    // scale.
    EXPECT_EQ(auxview_ScaleEntityPens(31, 2.0, 2.0), 0);
    auxview_ScaleEntityPens(31, 2.0, 4.0);
    // Going from 2 to 4 doubles the pattern scale from 1 to 2. Only the first entity changes: the
    // second belongs to view 32, and the third carries the flag that exempts its pen.
    EXPECT_FLOAT_EQ(owned->Pen().GetPatScale(), 2.0f);
    EXPECT_FLOAT_EQ(other->Pen().GetPatScale(), 1.0f);
    EXPECT_FLOAT_EQ(flagged->Pen().GetPatScale(), 1.0f);
    ModelList = nullptr;
}

TEST_F(EntDataTest, FontsInUseAreMarked) {
    // A font table whose flags start out set, so the test also proves that old marks are cleared.
    // Id 20 appears twice to show which entry is taken, and the 7 at index 0 would reveal a write
    // there.
    struct FontServices : RecordingServices {
        std::vector<int16_t> ids = {1, 10, 20, 30, 20};
        std::vector<int> used = {7, 1, 1, 1, 1};  // index 0 is never touched
        int FontTableCount() const override { return static_cast<int>(ids.size()); }
        int16_t FontTableId(int i) const override { return ids[i]; }
        void FontTableSetUsed(int i, bool u) override { used[i] = u ? 1 : 0; }
        int16_t DefaultTextFontId() const override { return 10; }
        int16_t DimensionFontId() const override { return 99; }
        bool ent_GetFontId(int32_t, int, const EntData* e, int16_t* id) const override {
            *id = static_cast<int16_t>(e->Flags().auxIndex);
            return true;
        }
    } fonts;
    EntServicesScope fontScope(&fonts);
    EXPECT_EQ(font_MarkUsedFonts(), 0);  // no model list: the defaults only
    // Only index 1 stays marked, for the default text font 10. The dimension font 99 is not in the
    // table and marks nothing.
    EXPECT_EQ(fonts.used, (std::vector<int>{7, 1, 0, 0, 0}));

    EntListClass model(EntListOwnership::Owning);
    ModelList = &model;
    auto addText = [&](uint8_t font, bool shown) {
        auto* t = new EntData();
        t->SetType(ENT_TEXT);
        t->Flags().auxIndex = font;
        t->Flags().shown = shown ? 1 : 0;
        model.Append(t);
    };
    addText(20, true);
    addText(30, false);  // not visible: its font is not in use
    addText(55, true);   // not in the table
    auto* line = new EntData();
    line->SetType(ENT_LINE);  // has no font
    model.Append(line);
    EXPECT_EQ(font_MarkUsedFonts(), 1);
    EXPECT_EQ(fonts.used, (std::vector<int>{7, 1, 1, 0, 0})) << "the first entry with the id only";
    ModelList = nullptr;
}

TEST(EntUtilsTest, DecalsAreNotCopiedOntoTheSolidItself) {
    EntData solid;
    solid.SetType(ENT_SOLID);
    EXPECT_FALSE(solid_CopyDecals(&solid, &solid));
    EXPECT_FALSE(solid_CopyDecals(&solid, nullptr));
    EntData other;
    other.SetType(ENT_SOLID);
    EXPECT_FALSE(solid_CopyDecals(&solid, &other)) << "no decals linked";
}

TEST(EntUtilsTest, PointInTriangle) {
    // A right triangle whose slanted side is x + y = 4, so (3, 3) lies beyond it. The test is
    // strict: (2, 0) on an edge counts as outside, and so does a point tested against a triangle
    // with two equal corners.
    const float a[2] = {0, 0}, b[2] = {4, 0}, c[2] = {0, 4};
    const float inside[2] = {1, 1}, onEdge[2] = {2, 0}, outside[2] = {3, 3};
    EXPECT_TRUE(geom_PointInTriangle2D(inside, a, b, c));
    EXPECT_TRUE(geom_PointInTriangle2D(inside, a, c, b)) << "either winding";
    EXPECT_FALSE(geom_PointInTriangle2D(onEdge, a, b, c));
    EXPECT_FALSE(geom_PointInTriangle2D(outside, a, b, c));
    EXPECT_FALSE(geom_PointInTriangle2D(inside, a, a, b)) << "degenerate";
}

TEST(EntUtilsTest, BitHelpers) {
    // 0x0F holds both bits of 0x05 and passes, while 0x0A shares none of them and fails.
    EXPECT_TRUE(bits_Test(0x0F, 0x05, 1));
    EXPECT_FALSE(bits_Test(0x0A, 0x05, 0));
    EXPECT_EQ(bits_SetBit(0, 15, true), 0x8000);
    EXPECT_EQ(bits_ClearBit(0xFFFF, 0), 0xFFFE);
    EXPECT_TRUE(bits_TestBit(0x0004, 2));
    EXPECT_EQ(bits_SetBit(7, 16, true), 7) << "bits beyond 15 are refused";
}

TEST(EntUtilsTest, DisplayBlendRecordRoundTrip) {
    TempDir dir;
    const std::string path = dir.file("blend.bin");
    // The percentages differ from one another and flagB is left at its default between two set
    // flags, so fields written or read in the wrong order would show up.
    DisplayBlendRecord r;
    r.flagA = 1;
    r.flagC = 1;
    r.percentA = 40;
    r.percentB = 60;
    r.percentC = 80;
    FILE* f = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, path.c_str());
    ASSERT_TRUE(r.Write(f, FIO_MODE_BINARY));
    // The file must be closed before it is reopened, so that buffered bytes have been written when
    // the read starts.
    FIO_Close(f, FIO_MODE_BINARY);
    f = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
    DisplayBlendRecord back;
    ASSERT_TRUE(back.Read(f, FIO_MODE_BINARY));
    FIO_Close(f, FIO_MODE_BINARY);
    EXPECT_EQ(back.flagA, 1);
    EXPECT_EQ(back.flagB, 0);
    EXPECT_EQ(back.flagC, 1);
    EXPECT_EQ(back.percentA, 40);
    EXPECT_EQ(back.percentB, 60);
    EXPECT_EQ(back.percentC, 80);
    EXPECT_TRUE(back.IsDrawable(false));
    // A percentA of 100 makes the record not drawable, even with the argument that was false in
    // the passing check now true.
    back.percentA = 100;
    EXPECT_FALSE(back.IsDrawable(true));
}

}  // namespace

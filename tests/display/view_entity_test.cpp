// The view entity: defaults, the perspective switch, the "View" record in both
// encodings and two save generations, refused and damaged records, cloning and
// the current-view globals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/fio.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "tests/display/fio_roundtrip.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::FioRoundTrip;
using torvex::test::TempDir;

TEST(ViewEntity, Defaults) {
    ViewClass v;
    const ViewData& d = v.Data();
    EXPECT_EQ(v.Type(), ENT_VIEW);
    EXPECT_EQ(v.IsSubType(), 0);
    EXPECT_EQ(v.Flags().hiddenState, 1);
    EXPECT_STREQ(v.GetViewName(), "");  // no language table
    EXPECT_EQ(d.matrix.m[0][0], 1);
    EXPECT_EQ(d.viewMin.z, -1000);
    EXPECT_EQ(d.viewMax.x, 1000);
    EXPECT_EQ(d.xScale, 1);
    EXPECT_FALSE(v.IsPerspective());
    EXPECT_EQ(v.GetPerspectiveDistance(), 100);
    // The first index picks one of six window values and the second one of the eight slots, so
    // [5][7] is the last value of the last slot. Reading 1000 there shows that the defaults reach
    // the end of the ring.
    EXPECT_EQ(d.ring[5][7], 1000);
    EXPECT_EQ(d.perspectiveAngle, 60);
}

// One field holds both the switch and the distance: the sign says whether perspective is on, the
// magnitude says how far. Switching flips or keeps the sign and leaves the magnitude, so 250
// switched off is stored as -250. Setting the distance does the reverse: -30 given to a view
// holding 40 stores 30, and given to one holding -40 stores -30. Zero has no sign to flip and
// stays 0.
TEST(ViewEntity, PerspectiveSwitchKeepsTheDistance) {
    struct Case {
        double stored;
        int op;  // 0 SetPerspective(0), 1 SetPerspective(1), 2 SetPerspectiveDistance(-30)
        // This is the raw stored field, sign included, not the value GetPerspectiveDistance
        // returns.
        double after;
    } cases[] = {
        {-250, 1, 250}, {250, 0, -250}, {250, 1, 250}, {-250, 0, -250}, {40, 2, 30}, {-40, 2, -30}, {0, 1, 0},
    };
    for (const Case& c : cases) {
        ViewClass v;
        v.Data().perspectiveDistance = c.stored;
        if (c.op == 2)
            v.SetPerspectiveDistance(-30);
        else
            v.SetPerspective(static_cast<int16_t>(c.op));
        EXPECT_EQ(v.Data().perspectiveDistance, c.after) << c.stored << " " << c.op;
    }
}

// A view with every field set to something other than its default.
void Fill(ViewClass& v) {
    ViewData& d = v.Data();
    v.SetSubType(20);
    v.SetViewName("Detail A");
    v.SetStandardView(7, 0);
    d.displayMode = 3;
    d.displayModeCopy = -4;
    d.viewMin = Pt3D(-10.5, -20.25, -300);
    d.viewMax = Pt3D(40.125, 30.5, 300);
    // The screen extents go in before the scales, so that 13.75 is what the view holds whatever
    // the setter does to them.
    v.SetScreenExtents(5, 6, 700, 500);
    d.xScale = d.yScale = 13.75;
    d.depth = 2.5;
    // Slots run from 0 to 7, so c * 10 + s + 0.5 gives each entry its own number: value 3 in slot
    // 4 is 34.5. After a round trip that row reads 30.5 in all eight slots, which a ring of equal
    // numbers could not show.
    for (int c = 0; c < 6; ++c)
        for (int s = 0; s < VIEW_RING_SIZE; ++s)
            d.ring[c][s] = c * 10 + s + 0.5;
    d.ringIndex = 5;
    d.requestedDepthLow = -7;
    d.requestedDepthHigh = 9;
    d.perspectiveAngle = 45;
    d.perspectiveDistance = 321.5;
    d.drawingViewFlag = 0;
}

// Compares with exact equality, so the text encodings have to bring back each double unchanged as
// well. The ring, its index and the drawing view flag are left out; the round trip test checks the
// first two itself because they do not come back as written.
void ExpectSameRecord(const ViewData& a, const ViewData& b) {
    EXPECT_STREQ(a.name.data(), b.name.data());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(a.matrix.m[r][c], b.matrix.m[r][c]);
            EXPECT_EQ(a.inverse.m[r][c], b.inverse.m[r][c]);
        }
    EXPECT_EQ(a.displayMode, b.displayMode);
    EXPECT_EQ(a.displayModeCopy, b.displayModeCopy);
    // The first element names std::pair and so fixes the element type of the list; the bare braces
    // after it convert to that type.
    for (auto [p, q] : {std::pair{a.eye, b.eye},
                        {a.reference, b.reference},
                        {a.up, b.up},
                        {a.normal, b.normal},
                        {a.viewMin, b.viewMin},
                        {a.viewMax, b.viewMax}}) {
        EXPECT_EQ(p.x, q.x);
        EXPECT_EQ(p.y, q.y);
        EXPECT_EQ(p.z, q.z);
    }
    EXPECT_EQ(a.sMinX, b.sMinX);
    EXPECT_EQ(a.sMaxX, b.sMaxX);
    EXPECT_EQ(a.sMinY, b.sMinY);
    EXPECT_EQ(a.sMaxY, b.sMaxY);
    EXPECT_EQ(a.xScale, b.xScale);
    EXPECT_EQ(a.yScale, b.yScale);
    EXPECT_EQ(a.depth, b.depth);
    EXPECT_EQ(a.requestedDepthLow, b.requestedDepthLow);
    EXPECT_EQ(a.requestedDepthHigh, b.requestedDepthHigh);
    EXPECT_EQ(a.perspectiveAngle, b.perspectiveAngle);
    EXPECT_EQ(a.perspectiveDistance, b.perspectiveDistance);
}

TEST(ViewEntity, RecordRoundTripsInBothEncodingsAndGenerations) {
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC, FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        // The generation is passed to Write alone. Read gets just the stream and the mode, so the
        // record has to tell it which layout follows.
        for (int generation : {10, 5}) {
            ViewClass source;
            Fill(source);
            ViewClass copy;
            FioRoundTrip(
                mode, [&](FILE* s) { EXPECT_EQ(source.Write(s, mode, generation), ENT_READ_OK); },
                [&](FILE* s) {
                    EXPECT_EQ(copy.Read(s, mode), ENT_READ_OK);
                    EXPECT_FALSE(FIO_Failed(s));
                });
            // The mode is a signed char and would print as a character, hence the int. The trace
            // covers the comparisons below it, not the checks inside the round trip.
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " generation " << generation);
            ExpectSameRecord(copy.Data(), source.Data());
            EXPECT_EQ(copy.IsSubType(), 20);
            // Reading takes over the stored id, whereas Clone gives the copy an id of its own.
            EXPECT_EQ(copy.GetId(), source.GetId());
            // The ring comes back as eight copies of slot 0, the index as 0.
            for (int c = 0; c < 6; ++c)
                for (int s = 0; s < VIEW_RING_SIZE; ++s)
                    EXPECT_EQ(copy.Data().ring[c][s], c * 10 + 0.5);
            EXPECT_EQ(copy.Data().ringIndex, 0);
        }
    }
}

// The accepted range is above 0 up to and including 180. A new view already holds 60, so it is the
// rows 180 and 1e-6 that prove the field is read at all.
TEST(ViewEntity, PerspectiveAngleOutsideItsRangeReadsAs60) {
    // NaN fails each ordered comparison, so a check that merely looked for values too small or too
    // large would let it through.
    const double nan = std::nan("");
    struct Case {
        double stored, read;
    } cases[] = {{180, 180}, {1e-6, 1e-6}, {180.0001, 60}, {0, 60}, {-5, 60}, {nan, 60}};
    for (const Case& c : cases) {
        ViewClass source;
        source.Data().perspectiveAngle = c.stored;
        ViewClass copy;
        FioRoundTrip(
            FIO_MODE_BINARY_DOC, [&](FILE* s) { source.Write(s, FIO_MODE_BINARY_DOC, 10); },
            [&](FILE* s) { EXPECT_EQ(copy.Read(s, FIO_MODE_BINARY_DOC), ENT_READ_OK); });
        EXPECT_EQ(copy.Data().perspectiveAngle, c.read) << c.stored;
    }
}

// A view whose record carries another version or a name too long for the field.
class OddView : public ViewClass {
  public:
    int16_t version = 1;
    int16_t nameLength = 300;
    int WriteData(FILE* s, signed char mode, int generation) override {
        // With version 1 and a length within the limit the ordinary writer runs, and nameLength
        // has no effect on the record.
        if (version == 1 && nameLength <= VIEW_NAME_SIZE)
            return ViewClass::WriteData(s, mode, generation);
        const long start = FIO_BeginBlock(s, mode);
        FIO_WriteShort(s, mode, version);
        FIO_WriteRecordStart(s, mode, "View");
        FIO_WriteShort(s, mode, nameLength);
        // nameLength counts the terminating zero: 300 means 299 letters and the zero, so the
        // length written matches the bytes that follow it.
        const std::string name(static_cast<std::size_t>(nameLength - 1), 'n');
        FIO_WriteBytes(s, mode, (name + '\0').data(), static_cast<std::size_t>(nameLength));
        // These values stand after the name as filler, so a reader that stops at the version or
        // the name length still has data to pass before the next record.
        for (int i = 0; i < 40; ++i)
            FIO_WriteDouble(s, mode, 1.0);
        FIO_WriteRecordEnd(s, mode);
        FIO_EndBlock(s, mode, start);
        return ENT_READ_OK;
    }
};

// Four records lie one after the other on a stream and are read in the same order. If a declined
// record left the stream anywhere but at its end, the reads after it would fail or give the wrong
// name.
TEST(ViewEntity, RefusedRecordsAreSteppedOverByTheirLength) {
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        OddView otherVersion;
        otherVersion.version = 2;
        OddView longName;
        longName.nameLength = 300;
        OddView longest;
        // This is the accepted side of the limit: the version stays 1, so the ordinary writer
        // stores the 255 letters set below.
        longest.nameLength = VIEW_NAME_SIZE;
        longest.SetViewName(std::string(255, 'k').c_str());
        ViewClass next;
        next.SetViewName("Next");
        FioRoundTrip(
            mode,
            [&](FILE* s) {
                otherVersion.Write(s, mode, 10);
                longName.Write(s, mode, 10);
                longest.Write(s, mode, 10);
                next.Write(s, mode, 10);
            },
            [&](FILE* s) {
                ViewClass a, b, c, d;
                EXPECT_EQ(a.Read(s, mode), ENT_READ_DECLINED);
                EXPECT_EQ(b.Read(s, mode), ENT_READ_DECLINED);
                EXPECT_EQ(c.Read(s, mode), ENT_READ_OK);
                EXPECT_EQ(std::strlen(c.GetViewName()), 255u);
                EXPECT_EQ(d.Read(s, mode), ENT_READ_OK);
                EXPECT_STREQ(d.GetViewName(), "Next");
                // Declining a record is not a stream error, so reading can go on after it.
                EXPECT_FALSE(FIO_Failed(s));
            });
    }
    // Stream mode 4 reads nothing.
    ViewClass v;
    // The stream merely fills the argument: the mode alone makes the call decline, so the test
    // does not wait for input.
    EXPECT_EQ(v.ReadData(stdin, FIO_MODE_PLAIN), ENT_READ_DECLINED);
}

// The source holds "Detail A" and a minimum x of -10.5, while the target must still show an empty
// name and 0. A reader therefore has to collect the whole record before it changes the view. A cut
// record answers ENT_READ_FAILED, unlike a refused one, which is declined.
TEST(ViewEntity, TruncatedRecordLeavesTheViewAsItWas) {
    TempDir dir;
    const std::string path = dir.file("cut.dat");
    ViewClass source;
    Fill(source);
    FILE* out = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, path.c_str());
    source.WriteData(out, FIO_MODE_BINARY, 10);
    // Closing flushes the buffered output; the bytes read back next would otherwise be incomplete.
    FIO_Close(out, FIO_MODE_BINARY);
    std::string bytes = torvex::test::ReadFileBytes(path);
    torvex::test::WriteFileBytes(path, bytes.substr(0, bytes.size() / 2));
    FILE* in = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
    ViewClass target;
    EXPECT_EQ(target.ReadData(in, FIO_MODE_BINARY), ENT_READ_FAILED);
    FIO_Close(in, FIO_MODE_BINARY);
    EXPECT_STREQ(target.GetViewName(), "");
    EXPECT_EQ(target.Data().viewMin.x, 0);
}

// The name and the eye carry over, while the id, the selection and the subtype do not: subtype 3
// becomes 20.
TEST(ViewEntity, CloneIsANamedCopyOutsideAnyList) {
    ViewClass top;
    top.SetSubType(3);
    top.SetStandardView(3, 0);
    top.SetViewName("Top");
    top.Flags().selected = 1;
    // Clone hands its result to the caller, so the unique_ptr deletes it.
    std::unique_ptr<EntData> clone(top.Clone(Matrix3D()));
    ASSERT_NE(clone, nullptr);
    auto* view = dynamic_cast<ViewClass*>(clone.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->IsSubType(), 20);
    EXPECT_NE(view->GetId(), top.GetId());
    EXPECT_EQ(view->Flags().selected, 0);
    EXPECT_STREQ(view->GetViewName(), "Top");
    EXPECT_EQ(view->Data().eye.z, top.Data().eye.z);
    EXPECT_EQ(view->OwningList(), nullptr);
}

// Answers a single question and ignores which entity is asked about; the rest keeps the behaviour
// of ViewHost.
class DrawingViewHost : public ViewHost {
  public:
    ViewClass* own = nullptr;
    ViewClass* DrawingViewOwnView(EntData*) const override { return own; }
};

TEST(ViewEntity, SetCurrentFollowsTheActiveDrawingView) {
    AppSettingsScope app;
    ViewClass window;
    ViewClass sheet;
    view_SetCurrent(&window);
    EXPECT_EQ(gWindowView, &window);
    EXPECT_EQ(gCurView, &window);
    EXPECT_EQ(CurrentView, static_cast<ModelView*>(&window));
    EXPECT_EQ(WindowView, static_cast<ModelView*>(&window));

    DrawingViewHost host;
    host.own = &sheet;
    // Declared after the host, so it is destroyed first and the host outlives its installation.
    ViewHostScope scope(&host);
    // A bare entity will do as the active drawing view, since the host above never looks at it.
    EntData drawingView;
    globals->ActiveDrawingView = &drawingView;
    view_SetCurrent(&window);
    // The window view stays the view passed in; just the current view moves to the drawing view's
    // own one.
    EXPECT_EQ(gWindowView, &window);
    EXPECT_EQ(gCurView, &sheet);
    EXPECT_EQ(CurrentView, static_cast<ModelView*>(&sheet));
    // The entity is a local, so the global lets go of it before the test ends.
    globals->ActiveDrawingView = nullptr;
    view_SetCurrent(nullptr);
    EXPECT_EQ(gCurView, nullptr);
    EXPECT_EQ(CurrentView, nullptr);
}

TEST(ViewEntity, LiveViews) {
    // The list owns what is appended, so the views made with new below need no delete.
    EntListClass list(EntListOwnership::Owning);
    auto* live = new ViewClass();
    auto* hidden = new ViewClass();
    hidden->Flags().shown = 0;
    auto* deleted = new ViewClass();
    deleted->Flags().deleteState = ENT_DELETED;
    for (ViewClass* v : {live, hidden, deleted})
        list.Append(v);
    // Elements follow the order of appending: live, hidden, deleted. A null element is accepted
    // too and gives null.
    EntListElement* e = list.GetHead();
    EXPECT_EQ(view_LiveViewAt(e), live);
    EXPECT_EQ(view_LiveViewAt(e->Next()), nullptr);
    EXPECT_EQ(view_LiveViewAt(e->Next()->Next()), nullptr);
    EXPECT_EQ(view_LiveViewAt(nullptr), nullptr);
}

}  // namespace

// Dialog placement rules on plain rectangles and on a settings file: the
// record's round trip and its reading rules, every placement code inside and
// outside the reference, collapse strips, fitting into the work area and
// snapping to its edges.
#include <gtest/gtest.h>

#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/ui/dialog/placement.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::TempDir;

TEST(DialogPlacement, RecordRoundTripsThroughTheSettingsFile) {
    TempDir dir;
    const std::string path = dir.file("txDialogs.ini");
    DlgPlacement out;
    out.allowCollapse = false;
    out.lrEdge = DLG_EDGE_RIGHT;
    out.tbEdge = DLG_EDGE_BOTTOM;
    out.hasPosition = true;
    out.position = kelPoint{-12, 340};
    out.hasSize = true;
    out.size = kelSize{420, 310};
    {
        IniFile ini(path, true);
        dlg_WritePlacement(ini, "Render Options", out);
    }
    std::string text = torvex::test::ReadFileBytes(path);
    EXPECT_NE(text.find("AllowCollapse=FALSE"), std::string::npos) << text;
    EXPECT_NE(text.find("LRCollapseMode=RIGHT"), std::string::npos) << text;
    EXPECT_NE(text.find("TBCollapseMode=BOTTOM"), std::string::npos) << text;
    EXPECT_NE(text.find("UpperLeftPos=-12,340"), std::string::npos) << text;
    EXPECT_NE(text.find("WidthHeight=420,310"), std::string::npos) << text;

    IniFile ini(path, false);
    DlgPlacement in;
    dlg_ReadPlacement(ini, "render options", &in);
    EXPECT_FALSE(in.allowCollapse);
    EXPECT_EQ(in.lrEdge, 'R');
    EXPECT_EQ(in.tbEdge, 'B');
    ASSERT_TRUE(in.hasPosition);
    EXPECT_EQ(in.position.x, -12);
    EXPECT_EQ(in.position.y, 340);
    ASSERT_TRUE(in.hasSize);
    EXPECT_EQ(in.size.width, 420);
    EXPECT_EQ(in.size.height, 310);
}

TEST(DialogPlacement, ReadingRules) {
    TempDir dir;
    const std::string path = dir.file("txDialogs.ini");
    torvex::test::WriteFileBytes(
        path,
        "[A]\r\nLRCollapseMode=TOP\r\nTBCollapseMode=bottom\r\nUpperLeftPos=10*2,5\r\n"
        "[B]\r\nLRCollapseMode=left\r\nTBCollapseMode=RIGHT\r\nUpperLeftPos=oops,5\r\n"
        "WidthHeight=300\r\n");
    IniFile ini(path, false);

    DlgPlacement a;
    a.allowCollapse = false;  // absent key: the current permission stays
    dlg_ReadPlacement(ini, "A", &a);
    EXPECT_FALSE(a.allowCollapse);
    EXPECT_EQ(a.lrEdge, DLG_EDGE_NONE);  // 'T' is not one of "LRN"
    EXPECT_EQ(a.tbEdge, 'B');
    ASSERT_TRUE(a.hasPosition);  // each number is evaluated
    EXPECT_EQ(a.position.x, 20);
    EXPECT_FALSE(a.hasSize);

    DlgPlacement b;
    dlg_ReadPlacement(ini, "B", &b);
    EXPECT_TRUE(b.allowCollapse);
    EXPECT_EQ(b.lrEdge, 'L');
    EXPECT_EQ(b.tbEdge, DLG_EDGE_NONE);
    EXPECT_FALSE(b.hasPosition);  // a number that does not evaluate: absent
    EXPECT_FALSE(b.hasSize);      // one number only

    DlgPlacement missing;
    missing.lrEdge = 'L';
    dlg_ReadPlacement(ini, "No such dialog", &missing);
    EXPECT_EQ(missing.lrEdge, DLG_EDGE_NONE);
    EXPECT_FALSE(missing.hasPosition);
}

TEST(DialogPlacement, CodesPlaceInsideAndOutsideTheReference) {
    // Reference 100..299 x 100..199 (200 x 100); dialog 40 x 20 at (0, 0).
    const kelRect ref(100, 100, 299, 199);
    const kelRect dlg(0, 0, 39, 19);
    struct Case {
        uint32_t flags;
        int x;
        int y;
    };
    const Case cases[] = {
        {0x00, 180, 140},
        {0x10, 100, 100},
        {0x20, 180, 100},
        {0x30, 260, 100},
        {0x40, 100, 180},
        {0x50, 180, 180},
        {0x60, 260, 180},
        {0x70, 100, 140},
        {0x80, 260, 140},
        // Outside: beside (0x2) and above or below (0x1).
        {0x12, 60, 100},
        {0x11, 100, 80},
        {0x13, 60, 80},
        {0x62, 300, 180},
        {0x61, 260, 200},
        {0x82, 300, 140},
        {0x01, 180, 140},        // centred ignores the outside bits
        {0x90, 0, 0},            // not a placement: the dialog stays
        {0x20000082, 300, 140},  // the reference bits do not matter here
    };
    for (const Case& c : cases) {
        kelPoint p = dlg_PlaceAgainst(c.flags, ref, dlg);
        EXPECT_EQ(p.x, c.x) << std::hex << c.flags;
        EXPECT_EQ(p.y, c.y) << std::hex << c.flags;
    }
    // Odd differences truncate: a 41-wide dialog on the 200-wide reference.
    EXPECT_EQ(dlg_PlaceAgainst(0, ref, kelRect(0, 0, 40, 19)).x, 100 + 159 / 2);
}

TEST(DialogPlacement, CollapseStrips) {
    const kelRect full(100, 50, 399, 249);
    struct Case {
        char lr;
        char tb;
        bool ok;
        kelRect strip;
    };
    const Case cases[] = {
        {'L', 'T', true, {100, 50, 129, 69}},  // 30 x 20 pixels
        {'R', 0, true, {370, 50, 399, 249}},    {0, 'B', true, {100, 230, 399, 249}},
        {'R', 'B', true, {370, 230, 399, 249}}, {0, 0, false, {}},
    };
    for (const Case& c : cases) {
        kelRect s;
        EXPECT_EQ(dlg_CollapseStrip(full, c.lr, c.tb, &s), c.ok) << c.lr << c.tb;
        if (c.ok) {
            EXPECT_EQ(s, c.strip) << c.lr << c.tb;
        }
    }
}

TEST(DialogPlacement, FitIntoTheWorkArea) {
    const kelRect work(0, 0, 1599, 1199);
    struct Case {
        kelRect window;
        int dx;
        int dy;
        bool resized;
        int w;
        int h;
    };
    const Case cases[] = {
        {{200, 100, 3199, 399}, -200, 0, true, 1600, 300},  // 3000 wide on 1600
        {{1300, 100, 1609, 399}, -11, 0, false, 310, 300},  // right edge 10 beyond: 11 left
        {{-20, 100, 279, 399}, 21, 0, false, 300, 300},     // left edge outside: 1 inside
        {{100, 1000, 399, 1209}, 0, -11, false, 300, 210}, {{100, -50, 399, 2000}, 0, 50, true, 300, 1200},
        {{100, 100, 399, 399}, 0, 0, false, 300, 300},
    };
    for (const Case& c : cases) {
        DlgScreenFit f = dlg_FitIntoWorkArea(work, c.window);
        EXPECT_EQ(f.dx, c.dx) << c.window.left << "," << c.window.top;
        EXPECT_EQ(f.dy, c.dy) << c.window.left << "," << c.window.top;
        EXPECT_EQ(f.resized, c.resized) << c.window.left << "," << c.window.top;
        EXPECT_EQ(f.size.width, c.w);
        EXPECT_EQ(f.size.height, c.h);
    }
    // A work area that does not start at 0 (a panel on the left and on top):
    // an oversized window goes to its edges, not to the screen's.
    DlgScreenFit f = dlg_FitIntoWorkArea(kelRect(64, 30, 1663, 1229), kelRect(0, 0, 2999, 99));
    EXPECT_EQ(f.dx, 64);
    EXPECT_EQ(f.size.width, 1600);
    EXPECT_EQ(dlg_FitIntoWorkArea(work, kelRect()).dx, 0);
}

TEST(DialogPlacement, MovedDialogsSnapToTheWorkAreaEdges) {
    const kelRect work(0, 0, 1599, 1199);
    struct Case {
        kelRect moving;
        bool snapped;
        int left;
        int top;
    };
    const Case cases[] = {
        {{7, 300, 206, 399}, true, 0, 300},  {{10, 300, 209, 399}, false, 10, 300},
        {{-9, 300, 190, 399}, true, 0, 300}, {{1395, 300, 1594, 399}, true, 1400, 300},
        {{500, 5, 699, 104}, true, 500, 0},  {{500, 1100, 699, 1208}, true, 500, 1091},
        {{0, 0, 199, 99}, false, 0, 0},
    };
    for (const Case& c : cases) {
        kelRect r = c.moving;
        EXPECT_EQ(dlg_SnapToWorkArea(work, &r), c.snapped) << c.moving.left << "," << c.moving.top;
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.Width(), c.moving.Width());
    }
    // The work area's own left edge, not x = 0, when a panel is on the left.
    kelRect r(70, 300, 269, 399);
    EXPECT_TRUE(dlg_SnapToWorkArea(kelRect(64, 0, 1663, 1199), &r));
    EXPECT_EQ(r.left, 64);
}

}  // namespace

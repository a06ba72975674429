// The legacy reader's NURBS surfaces and volumes over files the stream
// writes: a net with its trim curves owned by it, a loop marked to be left
// out, a volume's faces owned by it while its edge records and loose curves
// are not, and damaged records skipped with a log line while the file reads on.
#include <gtest/gtest.h>

#include "modeling/files/legacy/legacy_reader.h"
#include "tests/files/legacy/legacy_writer.h"

namespace torvex::test {
namespace {

// The unit square of the parameter box as four line records.
void Square(LegacyStream& s, double low, double high) {
    const Pt3D p[4] = {{low, low, 0}, {high, low, 0}, {high, high, 0}, {low, high, 0}};
    // The index wraps from 3 to 0, so the fourth line returns to the first corner and closes the
    // loop.
    for (int i = 0; i < 4; ++i)
        WriteLine(s, p[i], p[(i + 1) % 4]);
}

// A flat 10 by 10 surface with two loops of four lines each. The loops are in the surface's
// parameters from 0 to 1, not in model units, so the hole from 0.4 to 0.6 covers 4 to 6 on the
// surface.
LegacySurface Holed() {
    LegacySurface f = FlatSurface(Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(0, 10, 0));
    f.loops = {{0, 4, [](LegacyStream& s) { Square(s, 0, 1); }},
               {0, 4, [](LegacyStream& s) { Square(s, 0.4, 0.6); }}};
    return f;
}

TEST(LegacySurfaces, ASurfaceOwnsItsTrimCurvesAndAMarkedLoopGivesNone) {
    LegacySurface marked = Holed();
    // The flag drops the hole's four curves, leaving 4 trims out of 8. The outer loop and the
    // surface stay.
    marked.loops[1].flag = 1;
    for (const auto& [what, surface, trims] :
         {std::tuple{"two loops", Holed(), 8u}, std::tuple{"the hole marked", marked, 4u}}) {
        SCOPED_TRACE(what);
        const LegacyReadResult r = LegacyReadLevel(2, [&](LegacyStream& s) {
            WriteSurface(s, surface);
            WriteLine(s, Pt3D(5, 5, 0), Pt3D(6, 5, 0));
        });
        ASSERT_EQ(r.ok, 1);
        // The surface, its trims and the line that follows make trims + 2.
        ASSERT_EQ(r.in.entities.size(), trims + 2);
        const LegacyEntity& e = r.in.entities[0];
        EXPECT_EQ(e.shape, LegacyShape::Surface);
        EXPECT_EQ(e.countU * e.countV, 4);
        // Two points plus order 2 give four knots.
        EXPECT_EQ(e.knotsV.size(), 4u);
        EXPECT_EQ(e.controlPoints[3], Pt3D(10, 10, 0));
        // Trim curves come directly after their surface, and owner is the surface's index in the
        // entities, 0 here. The line after the record has -1, meaning no owner.
        for (size_t i = 1; i <= trims; ++i)
            EXPECT_EQ(r.in.entities[i].owner, 0);
        EXPECT_EQ(r.in.entities.back().owner, -1);
    }
}

TEST(LegacySurfaces, DamagedSurfacesAreSkippedAndTheFileReadsOn) {
    struct Case {
        const char* what;
        LegacySurface surface;
        const char* logged;
        // An error found before the net is complete drops the surface, so nothing is kept. A wrong
        // loop count is met after the net has been read, so the surface stays, without trims.
        size_t kept;  // descriptions before the line that follows
    };
    LegacySurface order0 = Holed(), order40 = Holed(), falling = Holed(), many = Holed(), loops = Holed();
    // Each order is broken by itself while the other keeps its 2, so the logged pair also shows
    // which direction was at fault.
    order0.orderU = 0;
    order40.orderV = 40;
    falling.knotsU = {0, 1, 0.5, 1};
    many.countU = 100000;
    loops.loopCount = 100000;
    const Case cases[] = {
        {"order 0", order0, "orders 0 and 2", 0},
        {"order 40", order40, "orders 2 and 40", 0},
        {"knots not rising", falling, "do not rise", 0},
        {"a count past its record", many, "pass the end", 0},
        {"a loop count past its record", loops, "trim loop count", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LegacyReadResult r = LegacyReadLevel(2, [&](LegacyStream& s) {
            WriteSurface(s, c.surface);
            WriteLine(s, Pt3D(5, 5, 0), Pt3D(6, 5, 0));
        });
        ASSERT_EQ(r.ok, 1);
        EXPECT_TRUE(LegacyLogged(r, c.logged));
        ASSERT_EQ(r.in.entities.size(), c.kept + 1);
        EXPECT_EQ(r.in.entities.back().shape, LegacyShape::Line);
    }
}

TEST(LegacySurfaces, AVolumeOwnsItsFacesNotItsEdgesOrLooseCurves) {
    const LegacyReadResult r = LegacyReadLevel(2, [](LegacyStream& s) {
        std::vector<std::pair<uint8_t, std::function<void(LegacyStream&)>>> faces;
        // The surface is captured by copy because the writers run later, inside WriteVolume, when
        // the loop variable is gone.
        for (const LegacySurface& f : CubeFaces(Pt3D(0, 0, 0), 10))
            faces.emplace_back(0, [f](LegacyStream& t) { WriteSurface(t, f); });
        // The number 1 in front marks an edge record, which gives no entity. The line after it has
        // 0 and arrives as a loose curve.
        faces.emplace_back(1, [](LegacyStream& t) { WriteLine(t, Pt3D(0, 0, 0), Pt3D(10, 0, 0)); });
        faces.emplace_back(0, [](LegacyStream& t) { WriteLine(t, Pt3D(0, 0, 5), Pt3D(1, 0, 5)); });
        WriteVolume(s, static_cast<int32_t>(faces.size()), faces);
        WriteLine(s, Pt3D(5, 5, 0), Pt3D(6, 5, 0));
    });
    ASSERT_EQ(r.ok, 1);
    // Eight members are written into the volume, and the edge record is the one that gives no
    // entity.
    ASSERT_EQ(r.in.entities.size(), 9u);  // the volume, six faces, the loose line, the line after
    EXPECT_EQ(r.in.entities[0].shape, LegacyShape::Volume);
    EXPECT_EQ(r.in.entities[0].name, "Volume");
    for (size_t i = 1; i <= 6; ++i) {
        EXPECT_EQ(r.in.entities[i].shape, LegacyShape::Surface);
        EXPECT_EQ(r.in.entities[i].owner, 0);
    }
    // The start at z = 5 identifies the loose line; the edge record would start at z = 0. Although
    // it was stored inside the volume it has no owner.
    EXPECT_EQ(r.in.entities[7].points[0], Pt3D(0, 0, 5));
    EXPECT_EQ(r.in.entities[7].owner, -1);
}

TEST(LegacySurfaces, AFaceCountPastItsRecordSkipsTheVolume) {
    const LegacyReadResult r = LegacyReadLevel(2, [](LegacyStream& s) {
        // One face is written and 100000 are claimed. The volume is dropped together with the face
        // that was really there, and the line after it is still read.
        WriteVolume(s, 100000, {{0, [](LegacyStream& t) { WriteSurface(t, Holed()); }}});
        WriteLine(s, Pt3D(5, 5, 0), Pt3D(6, 5, 0));
    });
    ASSERT_EQ(r.ok, 1);
    EXPECT_TRUE(LegacyLogged(r, "the faces of a volume pass the end"));
    ASSERT_EQ(r.in.entities.size(), 1u);
    EXPECT_EQ(r.in.entities[0].shape, LegacyShape::Line);
}

}  // namespace
}  // namespace torvex::test

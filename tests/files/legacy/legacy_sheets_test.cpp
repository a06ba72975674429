// The legacy reader's sheets over files the stream writes: every view of
// every sheet read (the last sheet too), each with its level, tag, rectangle,
// scale and pan from its camera block; view counts the reader refuses.
#include <gtest/gtest.h>

#include "modeling/files/legacy/legacy_reader.h"
#include "tests/files/legacy/legacy_writer.h"

namespace torvex::test {
namespace {

// The level's single line gives the tests an entity that must survive whatever happens to the
// sheets.
LegacyReadResult ReadSheets(const std::function<void(LegacyStream&)>& sheets) {
    return LegacyReadLevel(
        1, [](LegacyStream& s) { WriteLine(s, Pt3D(0, 0, 0), Pt3D(1, 0, 0)); }, sheets);
}

// The pointers refer into the import's entities, so the import must outlive the result and must
// not change meanwhile. The tests keep the read result in a named variable for this reason.
std::vector<const LegacyEntity*> Views(const LegacyImport& in) {
    std::vector<const LegacyEntity*> out;
    for (const LegacyEntity& e : in.entities)
        if (e.shape == LegacyShape::SheetView)
            out.push_back(&e);
    return out;
}

TEST(LegacySheets, EveryViewOfEverySheetIsReadWithItsCamera) {
    const LegacyReadResult r = ReadSheets([](LegacyStream& s) {
        // The number of sheets goes first and must match the WriteSheet calls after it.
        int32_t two = 2;
        LegacyStream_Fields(s, "i", {two});
        WriteSheet(s, {{"Front", {1, 2, 11, 12}, 2, 5, 0.5, {3, 4}}});
        WriteSheet(s, {{"", {0, 0, 4, 4}}, {"Last", {5, 5, 9, 9}, 1}});
    });
    ASSERT_EQ(r.ok, 1);
    const auto views = Views(r.in);
    ASSERT_EQ(views.size(), 3u) << "the last sheet's views are all read";
    EXPECT_EQ(views[0]->name, "Front");
    // The level fills the bits above the lower 16 and the view's own tag the lower ones: level 2
    // and tag 5 give 131077.
    EXPECT_EQ(views[0]->tag, (2 << 16) | 5);
    // The matrix slots serve as plain storage: the rectangle from 0 to 3, the scale in 4 and the
    // pan in 5 and 6.
    EXPECT_EQ(views[0]->matrix[0], 1.0);
    EXPECT_EQ(views[0]->matrix[3], 12.0);
    EXPECT_EQ(views[0]->matrix[4], 0.5) << "the scale of the third matrix";
    EXPECT_EQ(views[0]->matrix[5], 3.0);
    EXPECT_EQ(views[0]->matrix[6], 4.0);
    EXPECT_EQ(views[0]->points[0].z, 100.0);
    EXPECT_EQ(views[1]->name, "");
    EXPECT_EQ(views[2]->name, "Last");
    EXPECT_EQ(views[2]->tag, 1 << 16);
}

TEST(LegacySheets, ViewCountsTheSheetCannotHoldLeaveTheViewsOut) {
    struct Case {
        const char* what;
        int32_t count;
    };
    for (const Case& c : {Case{"100 000 views", 100000}, Case{"more views than bytes", 50000}}) {
        SCOPED_TRACE(c.what);
        const LegacyReadResult r = ReadSheets([&](LegacyStream& s) {
            int32_t one = 1;
            LegacyStream_Fields(s, "i", {one});
            // One view is written while the sheet claims c.count of them. The file is still
            // accepted, without that view.
            WriteSheet(s, {{"A"}}, c.count);
        });
        ASSERT_EQ(r.ok, 1) << r.log.back();
        EXPECT_TRUE(Views(r.in).empty());
        ASSERT_EQ(r.in.entities.size(), 1u) << "the level's line stays";
    }
}

}  // namespace
}  // namespace torvex::test

// Snapping in the running program, driven by a journal through the real
// event getter: with grid snapping switched off by the user's shortcut, the
// two-point tool draws two crossing lines, then three lines whose second
// clicks land 3 pixels from an end point, beside the crossing of the two
// lines and 3 pixels beside the horizontal alignment line through the end
// point the cursor passed over in that input; the document is saved and read
// back with the native reader.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/main/program_services.h"
#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"

namespace torvex::test {
namespace {

// The user's shortcut for switching grid snapping (the keyboard-only command
// "To Grid"), as the shortcut manager stores it.
constexpr const char* kShortcuts = "[Shortcuts]\r\nTo Grid=g\r\n";

struct Segment {
    Pt3D a, b;
};

// The lines of a saved document, in model order.
std::vector<Segment> ReadLines(const std::string& path) {
    program_InstallServices();
    std::vector<Segment> lines;
    {
        DocModel document;
        DOC_BindDocument(&document);
        FileSpec spec;
        spec.SetPath(path);
        if (DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1) {
            for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
                const EntData* entity = e->GetEntity();
                if (entity == nullptr || entity->Type() != ENT_LINE || entity->NumDefPts() < 2)
                    continue;
                Segment s;
                entity->GetPts(&s.a, 0);
                entity->GetPts(&s.b, 1);
                lines.push_back(s);
            }
        }
        DOC_BindDocument(nullptr);
    }
    program_RemoveServices();
    return lines;
}

// Twice the area of the triangle p, a, b in the plane: 0 when p lies on the line a b.
double Across(const Pt3D& p, const Segment& s) {
    return (s.b.x - s.a.x) * (p.y - s.a.y) - (s.b.y - s.a.y) * (p.x - s.a.x);
}

TEST(HarnessSnap, ClicksNearAnEndPointACrossingAndAnAlignmentLineSaveTheExactPoints) {
    HarnessRunner runner;
    JournalBuilder journal(HARNESS_DRAWING_WINDOW);
    journal.Key('g')
        .MenuCommand(HARNESS_MENU, HARNESS_MENU_TWO_POINTS)
        // Two lines crossing at pixel (160, 148), a third of the way along each.
        .Click(100, 100)
        .Click(300, 260)
        .Click(112, 196)
        .Click(272, 36)
        // 3 pixels right of the first line's end.
        .Click(400, 300)
        .Click(303, 260)
        // Beside the crossing.
        .Click(400, 150)
        .Click(162, 151)
        // The cursor passes over the end point (a recent point from then on in
        // this input), then clicks 3 pixels below the horizontal line through it.
        .Click(450, 400)
        .Move(302, 261)
        .Click(420, 263)
        .Escape()
        .MenuCommand(129, 6)
        .MenuCommand(129, 22);
    HarnessRun run;
    run.play = runner.Document("snaps.jrn");
    ASSERT_TRUE(journal.WriteTo(run.play));
    run.startTool = HARNESS_TOOL_TWO_POINTS;
    run.shortcuts = kShortcuts;
    const HarnessResult r = runner.Run(run);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_FALSE(r.savedPath.empty()) << r.Describe();

    const std::vector<Segment> lines = ReadLines(r.savedPath);
    ASSERT_EQ(lines.size(), 5u) << r.Describe();
    const Segment& first = lines[0];
    const Segment& second = lines[1];
    // The end point, exactly.
    EXPECT_EQ(lines[2].b.x, first.b.x);
    EXPECT_EQ(lines[2].b.y, first.b.y);
    EXPECT_EQ(lines[2].b.z, first.b.z);
    // The crossing: on both lines.
    const Pt3D crossing = lines[3].b;
    const double scale = std::hypot(first.b.x - first.a.x, first.b.y - first.a.y);
    EXPECT_NEAR(Across(crossing, first) / scale, 0.0, 1e-9);
    EXPECT_NEAR(Across(crossing, second) / scale, 0.0, 1e-9);
    EXPECT_GT(std::fabs(crossing.x - lines[3].a.x), 1.0);
    // The alignment: the y of the recent point, exactly.
    EXPECT_EQ(lines[4].b.y, first.b.y);
    EXPECT_NE(lines[4].b.x, first.b.x);
}

}  // namespace
}  // namespace torvex::test

// The hatch command and the Line Pattern command in the running program,
// chosen from the menu bar through the real getter (under xvfb-run), the
// document saved and read back:
//   - a square of lines selected: the Pen menu's Hatch item makes one hatch
//     of the current pattern, linked to the four lines, and the document
//     read back keeps its pattern, scale and rotation;
//   - a selected line given pattern 3 by Line Pattern (its prompt scripted)
//     keeps it, and the saved document carries the pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/drafting/hatching/hatch_library.h"
#include "modeling/drafting/patterns/pattern_command.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/penui/penui_menus.h"
#include "modeling/selection/selection.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class HatchSession : public DrawingSessionTest {
  protected:
    // The installation holds the shipped pattern library.
    void WriteTexts() override {
        DrawingSessionTest::WriteTexts();
        std::filesystem::create_directories(dir_.file("share") + "/Environ");
        std::filesystem::copy_file(TORVEX_SOURCE_DATA_DIR "/Environ/XHatch.ini",
                                   dir_.file("share") + "/Environ/XHatch.ini");
    }
    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        EXPECT_TRUE(ModelList->Append(line));
        gSelect->Select(line, false, 1, true);
        return line;
    }
    void Square(double x, double y, double size) {
        AddLine({x, y, 0}, {x + size, y, 0});
        AddLine({x + size, y, 0}, {x + size, y + size, 0});
        AddLine({x + size, y + size, 0}, {x, y + size, 0});
        AddLine({x, y + size, 0}, {x, y, 0});
    }
    static std::vector<HatchClass*> Hatches() {
        std::vector<HatchClass*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (auto* h = dynamic_cast<HatchClass*>(e->GetEntity());
                h != nullptr && h->Flags().deleteState == ENT_LIVE)
                out.push_back(h);
        return out;
    }
};

TEST_F(HatchSession, PenHatchGivesASquareOneHatchOfTheCurrentPatternKeptInTheSavedDocument) {
    Square(-30, -10, 20);
    DrawingSession s = Session();
    s.Wait(200)
        .Do([] {
            // The current pattern as the Cross Hatch window leaves it: scale 2, turned 30 degrees.
            HatchLib_EnsureCurrentPattern();
            gCurHatchPattern.scale = 2.0;
            gCurHatchPattern.rotation = 30.0;
        })
        .Menu(PENUI_MENU_ATTRIBUTES, 13)
        .Wait(200)
        .Do([&] {
            const std::vector<HatchClass*> hatches = Hatches();
            ASSERT_EQ(hatches.size(), 1u);
            EXPECT_EQ(hatches[0]->Definition().name, "ISOIron");
            EXPECT_GT(hatches[0]->LayerCount(), 0);
            std::vector<EntData*> boundaries;
            EXPECT_TRUE(hatches[0]->CollectBoundaries(&boundaries));
            EXPECT_EQ(boundaries.size(), 4u);
        })
        .SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    int hatches = 0;
    for (const EntityRow& row : rows) {
        if (row.type != ENT_HATCH)
            continue;
        ++hatches;
        EXPECT_EQ(row.links.size(), 4u);
    }
    EXPECT_EQ(hatches, 1);
    // Read back, the hatch keeps its pattern, scale and rotation.
    int read = 0;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            auto* h = dynamic_cast<HatchClass*>(e);
            if (h == nullptr)
                continue;
            ++read;
            EXPECT_EQ(h->Definition().name, "ISOIron");
            EXPECT_DOUBLE_EQ(h->GetScale(true), 2.0);
            EXPECT_DOUBLE_EQ(h->GetRotation(), 30.0);
            EXPECT_GT(h->LayerCount(), 0);
        }
    }));
    EXPECT_EQ(read, 1);
}

TEST_F(HatchSession, ALineGivenPatternThreeByLinePatternKeepsItInTheSavedDocument) {
    pattern_InitTableFrom(std::string(TORVEX_SOURCE_DATA_DIR) + "/Environ/voda.lin");
    ASSERT_GE(pattern_GetCount(), 4);
    LineClass* line = AddLine({-20, 0, 0}, {20, 0, 0});
    pattern_SetPrompt([](int16_t* index, double*, const char*) {
        *index = 3;
        return true;
    });
    DrawingSession s = Session();
    s.Wait(200)
        .Menu(PENUI_MENU_PATTERN, 13)
        .Wait(200)
        .Do([&] { EXPECT_EQ(line->Pen().GetPattern(), 3); })
        .SaveAs();
    ASSERT_TRUE(Run(s));
    std::string name;
    ASSERT_TRUE(pattern_GetName(3, &name, nullptr));
    const std::string saved = ReadFileBytes(savedPath_);
    EXPECT_NE(saved.find(name), std::string::npos) << "the saved document carries no pattern " << name;
    EXPECT_EQ(Saved().size(), 1u);
    pattern_SetPrompt(nullptr);
    pattern_FreeTable();
}

}  // namespace
}  // namespace torvex::test

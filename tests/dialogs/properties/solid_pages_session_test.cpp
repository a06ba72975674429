// The solid pages in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: a block and a
// cylinder made with their palette tools, both selected (neither page
// shows), then the cylinder alone; Window > Edit Object opens the window on
// it, a height of 5 typed into the cylinder page and applied, File > Save
// As; the document read back holds the cylinder of height 5 with its face
// ids, and the block as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/solid/solid_primitive_pages.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/solids/solid_palette.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

constexpr int32_t kBlockPage = 27, kCylinderPage = 28;

std::vector<SolidClass*> LiveSolids() {
    std::vector<SolidClass*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Type() == ENT_SOLID && entity->Flags().DeleteState() == ENT_LIVE)
            out.push_back(static_cast<SolidClass*>(entity));
    }
    return out;
}

std::vector<int32_t> SortedFaceIds(SolidClass* solid) {
    std::vector<int32_t> ids;
    Solid_CollectOwnFaceIds(solid, &ids);
    std::sort(ids.begin(), ids.end());
    return ids;
}

class EditObjectSolidsSession : public DrawingSessionTest {
  protected:
    void TearDown() override {
        EntEdit_Show(0);
        DrawingSessionTest::TearDown();
    }
    // Solids > Primitives, then the tool's button, made with its centre method.
    static DrawingSession& Tool(DrawingSession& s, int16_t item, uint8_t* method) {
        s.Do([method] { *method = 0; });
        return s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_PRIMITIVES)
            .Move({-40, -30, 0})
            .Palette(SOLPRIM_PALETTE_ID, item);
    }
};

TEST_F(EditObjectSolidsSession, ACylinderGetsATypedHeightThatTheSavedDocumentKeeps) {
    SolidClass* block = nullptr;
    SolidClass* cylinder = nullptr;
    std::vector<int32_t> faces;
    int32_t cylinderId = 0;
    double blockHeight = 0.0;
    std::vector<int32_t> bothShown = {-1}, cylinderShown;
    bool opened = false;
    DrawingSession s = Session();
    Tool(s, SOLPRIM_BLOCK, &LastBlockSelect).Click({0, 0, 0}).Wait(200).Escape();
    Tool(s.Wait(200), SOLPRIM_CYLINDER, &LastCylinderSelect).Click({10, 0, 0}).Wait(200).Escape();
    s.Wait(200)
        .Do([&] {
            for (SolidClass* solid : LiveSolids()) {
                if (solid->IsSubType() == solidsub::block)
                    block = solid;
                else if (solid->IsSubType() == solidsub::cylinder)
                    cylinder = solid;
            }
            if (block != nullptr && cylinder != nullptr)
                SelectOnly({block, cylinder});
        })
        .Menu(ENTEDIT_MENU, ENTEDIT_MENU_ITEM)
        .Wait(200)
        .Do([&] {
            opened = EntEdit_Dialog() != nullptr && EntEdit_Dialog()->IsOpen();
            bothShown = ShownKindPages();
            if (block != nullptr)
                blockHeight = block->data.D3;
            if (cylinder != nullptr) {
                cylinderId = cylinder->GetId();
                faces = SortedFaceIds(cylinder);
                SelectOnly({cylinder});
            }
            cylinderShown = ShownKindPages();
            FocusField(CYLPAGE_HEIGHT);
        })
        .Key('5')
        .Wait(100)
        .Do([] { PressApply(); })
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_NE(block, nullptr) << "the block tool made no block";
    ASSERT_NE(cylinder, nullptr) << "the cylinder tool made no cylinder";
    ASSERT_TRUE(opened) << "Window > Edit Object opened no window";
    EXPECT_TRUE(bothShown.empty()) << "a block with a cylinder shows neither page";
    EXPECT_EQ(cylinderShown, std::vector<int32_t>{kCylinderPage});
    EXPECT_NE(cylinderShown, std::vector<int32_t>{kBlockPage});
    ASSERT_FALSE(faces.empty());

    int found = 0;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            auto* solid = dynamic_cast<SolidClass*>(e);
            if (solid == nullptr)
                continue;
            if (solid->GetId() == cylinderId) {
                ++found;
                EXPECT_DOUBLE_EQ(solid->data.D4, 5.0) << "the typed height was saved";
                if (!solid->Body())
                    solid->Update();
                EXPECT_EQ(SortedFaceIds(solid), faces) << "the cylinder kept its face ids";
            } else if (solid->IsSubType() == solidsub::block) {
                EXPECT_DOUBLE_EQ(solid->data.D3, blockHeight) << "the block is as it was";
            }
        }
    }));
    EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace torvex::test

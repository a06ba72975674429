// The instance scale page in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: a block made with
// its palette tool and a uniform scale instance of it, the instance alone
// selected; Window > Edit Object opens the window on it, a factor of 3
// typed into the scale page and applied, File > Save As; the document read
// back holds the instance at 27 times the block's volume with its face ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_instance.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/xform/instances/instances.h"
#include "platform/kernel/bodies/query.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_steps.h"

namespace torvex::test {
namespace {

std::vector<int32_t> SortedFaceIds(const SolidClass* solid) {
    std::vector<int32_t> ids;
    if (solid->Body())
        ids.assign(solid->Body()->faceIds().begin(), solid->Body()->faceIds().end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

double Volume(const SolidClass* solid) {
    double v = -1.0;
    if (solid != nullptr && solid->Body())
        tvk::preciseVolume(*solid->Body(), v);
    return v;
}

class EditObjectInstanceSession : public DrawingSessionTest {
  protected:
    void TearDown() override {
        EntEdit_Show(0);
        DrawingSessionTest::TearDown();
    }
};

TEST_F(EditObjectInstanceSession, AScaleFactorTypedOnTheInstanceIsSavedWithIt) {
    SolidClass* block = nullptr;
    SolidClass* instance = nullptr;
    double blockVolume = 0.0;
    int32_t instanceId = 0;
    std::vector<int32_t> faces;
    bool shown = false;
    DrawingSession s = Session();
    BlockAtOrigin(s)
        .Do([&] {
            for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
                if (e->GetEntity()->Type() == ENT_SOLID && e->GetEntity()->IsSubType() == solidsub::block)
                    block = static_cast<SolidClass*>(e->GetEntity());
            if (block == nullptr)
                return;
            blockVolume = Volume(block);
            Matrix3D unit;
            unit.SetType(MATRIX3D_SCALE);
            EntData* made = nullptr;
            if (inst_Create(block, &made, unit, LINK_STATE_NORMAL, true) != 1)
                return;
            instance = dynamic_cast<SolidClass*>(made);
            instance->Flags().shown = 1;
            inst_Regenerate(instance);
            instanceId = instance->GetId();
            faces = SortedFaceIds(instance);
            SelectOnly({instance});
        })
        .Menu(ENTEDIT_MENU, ENTEDIT_MENU_ITEM)
        .Wait(200)
        .Do([&] {
            shown = EntEdit_Dialog() != nullptr && EntEdit_Dialog()->IsOpen();
            FocusField(INSTPAGE_SCALE_X);
        })
        .Key('3')
        .Wait(100)
        .Do([] { PressApply(); })
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_NE(block, nullptr) << "the block tool made no block";
    ASSERT_NE(instance, nullptr) << "no instance of the block";
    ASSERT_TRUE(shown) << "Window > Edit Object opened no window";
    ASSERT_GT(blockVolume, 0.0);
    ASSERT_FALSE(faces.empty());

    int found = 0;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            auto* solid = dynamic_cast<SolidClass*>(e);
            if (solid == nullptr || solid->GetId() != instanceId)
                continue;
            ++found;
            if (!solid->Body())
                solid->Update();
            EXPECT_NEAR(Volume(solid), 27.0 * blockVolume, 27.0 * blockVolume * 1e-9);
            EXPECT_EQ(SortedFaceIds(solid), faces) << "the instance kept its face ids";
        }
    }));
    EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace torvex::test

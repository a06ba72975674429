// The light page in the program as the start-up leaves it (under xvfb-run),
// driven by a journal through the real getter: two point lights placed with
// the Lights palette's Point tool, both selected, Window > Edit Object opens
// the window on them, the intensity typed and the falloff picked on the
// light page, Apply, File > Save As. The document read back holds both
// lights with the new intensity and falloff; one Undo gives both back.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/render/entedit_light.h"
#include "modeling/display/light/light.h"
#include "modeling/tools/light/lighttools.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/dialogs/properties/entedit_user.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

constexpr int32_t kLightPage = 55;
// The falloff as the light stores it. The list on the page counts entries from zero, so this value
// 3 is picked as entry 2.
constexpr int16_t kClampedQuadratic = 3;

class EditObjectLightsSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // tested here before the palette is looked at.
        if (HasFatalFailure())
            return;
        ASSERT_NE(lighttool_Palette(), nullptr);
    }
    void TearDown() override {
        EntEdit_Show(0);
        DrawingSessionTest::TearDown();
    }
    static std::vector<LightClass*> LiveLights() {
        std::vector<LightClass*> out;
        // Walks the whole model list and keeps lights whose delete state is live, so a light
        // marked deleted but still listed is not counted.
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (auto* light = dynamic_cast<LightClass*>(e->GetEntity());
                light != nullptr && light->Flags().DeleteState() == ENT_LIVE)
                out.push_back(light);
        return out;
    }
    // Null when the window does not exist or has no page with this id, so callers test the result
    // before using it.
    static kelEntEditCtlPage* LightPage() {
        if (EntEdit_Dialog() == nullptr)
            return nullptr;
        for (kelEntEditCtlPage* page : EntEdit_Dialog()->Pages())
            if (page->GetPageId() == kLightPage)
                return page;
        return nullptr;
    }
};

TEST_F(EditObjectLightsSession, IntensityAndFalloffOfTwoLightsAreSavedAndUndoneTogether) {
    // Keyed by id because the lights read back from the saved file are other objects than those in
    // the model; pointers could not match them.
    std::map<int32_t, LightData> before;
    bool opened = false;
    DrawingSession s = Session();
    s.Palette(LIGHT_PALETTE_ID, LIGHT_ITEM_POINT)
        .Click({0, 0, 0})
        .Wait(100)
        .Click({6, 0, 0})
        .Wait(100)
        .Escape();
    s.Wait(200)
        .Do([&] {
            // Taken before the window opens, so these are the values that the single Undo must
            // bring back.
            const std::vector<LightClass*> lights = LiveLights();
            for (LightClass* light : lights)
                before[light->GetId()] = light->Data();
            SelectOnly({lights.begin(), lights.end()});
        })
        .Menu(ENTEDIT_MENU, ENTEDIT_MENU_ITEM)
        .Wait(200)
        .Do([&] {
            opened = EntEdit_Dialog() != nullptr && EntEdit_Dialog()->IsOpen() && LightPage() != nullptr &&
                     LightPage()->HasObjects();
            // Without the page there is nothing to pick from; the step is skipped and the
            // assertion on opened reports it after the run.
            if (opened)
                PickEntry(LightPage(), LIGHTPAGE_FALLOFF, kClampedQuadratic - 1);
            // The key typed next goes to the field that has the focus, so this comes first.
            FocusField(LIGHTPAGE_INTENSITY);
        })
        .Key('2')
        .Wait(100)
        .Do([] { PressApply(); })
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "Window > Edit Object showed no light page";
    ASSERT_EQ(before.size(), 2u) << "two point lights placed with their tool";

    std::map<int32_t, LightData> saved;
    // The data is copied out during the visit, so the checks below need none of the visited
    // entities.
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities)
            if (auto* light = dynamic_cast<LightClass*>(e))
                saved[light->GetId()] = light->Data();
    }));
    ASSERT_EQ(saved.size(), 2u);
    for (const auto& [id, old] : before) {
        // Must stop the test here: indexing the map with an absent id would insert a default light
        // and compare that instead.
        ASSERT_EQ(saved.count(id), 1u) << "light " << id << " lost its id";
        EXPECT_DOUBLE_EQ(saved[id].intensity, 2.0) << "light " << id;
        EXPECT_EQ(saved[id].falloff, kClampedQuadratic) << "light " << id;
        // Had the lights started at 2, the intensity check above would pass without any edit.
        EXPECT_NE(old.intensity, 2.0);
    }

    DrawingSession t = Session();
    t.Undo().Wait(100);
    ASSERT_TRUE(Run(t));
    const std::vector<LightClass*> after = LiveLights();
    // Still two lights: the one Undo took back the edit, not a placement.
    ASSERT_EQ(after.size(), 2u);
    for (LightClass* light : after) {
        ASSERT_EQ(before.count(light->GetId()), 1u);
        EXPECT_DOUBLE_EQ(light->Data().intensity, before[light->GetId()].intensity)
            << "one Undo restores both";
        EXPECT_EQ(light->Data().falloff, before[light->GetId()].falloff);
    }
}

}  // namespace
}  // namespace torvex::test

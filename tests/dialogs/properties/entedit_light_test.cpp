// The light page of the Edit Object window in the program's wiring (Qt
// offscreen), on real lights of the model, driven as the user drives it:
// numbers typed, boxes clicked, entries picked, buttons pressed. What a user
// relies on:
//   - the page takes only a selection wholly of lights;
//   - the rows shown and enabled follow the kind and the on switch (a mixed
//     on switch counts as on); the ambient kind is never offered, line and
//     area lights show their own kind locked;
//   - a value that differs shows blank, no entry or the third state and is
//     written only when changed; spot numbers are limited when written;
//   - a spot light turned into a point light gets no spot numbers;
//   - a new projector picture reaches only the lights that had one, and
//     unchecking the projector clears it on all;
//   - "Flip Direction" reverses each light once, as one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/base/txt_prefs.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/render/entedit_light.h"
#include "modeling/display/light/light.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/filesdropdown.h"
#include "modeling/undo/undolist.h"
#include "tests/dialogs/properties/entedit_fixture.h"
#include "tests/dialogs/properties/entedit_user.h"

namespace torvex::test {
namespace {

constexpr int32_t kLightPage = 55;

class LightPage : public EntEditFixture {
  protected:
    void SetUp() override {
        EntEditFixture::SetUp();
        if (HasFatalFailure())
            return;
        ShowWithFourDecimals();
    }

    LightClass* AddLight(uint8_t kind, double x = 0.0, int16_t on = 1) {
        auto* light = new LightClass(kind, Pt3D(x, 0, 10), Pt3D(0, 0, -1), 0.5);
        light->Data().on = on;
        EXPECT_TRUE(ModelList->Append(light));
        return light;
    }
    static kelLightEditPage* Page() {
        for (kelEntEditCtlPage* page : Window()->Pages())
            if (page->GetPageId() == kLightPage)
                return dynamic_cast<kelLightEditPage*>(page);
        return nullptr;
    }
    // Selects the lights and shows the light page.
    static kelLightEditPage* Show(const std::vector<EntData*>& lights) {
        return ShowPage<kelLightEditPage>(kLightPage, lights);
    }
    static int32_t Items(int32_t id) {
        auto* list = dynamic_cast<kelDropDownControl*>(WindowControl(id));
        return list != nullptr ? list->GetCount() : -1;
    }
    static bool Indeterminate(int32_t id) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(WindowControl(id));
        return box != nullptr && box->IsIndeterminate();
    }
};

TEST_F(LightPage, TakesOnlyLights) {
    LightClass* a = AddLight(LIGHT_POINT);
    LightClass* b = AddLight(LIGHT_SPOT, 5);
    auto* notLight = new LightClass(LIGHT_POINT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 0.5);
    notLight->SetType(ENT_POINT);
    Select({a, b});
    EXPECT_TRUE(Page()->HasObjects());
    EXPECT_EQ(Page()->Objects().size(), 2u);
    EXPECT_FALSE(Page()->Accept(notLight)) << "one object of another kind declines the selection";
    EXPECT_FALSE(Page()->HasObjects());
    delete notLight;
}

// Kinds 0, 1, 2, 4, 5, 6, each on, off and mixed (two lights of the kind, one off).
TEST_F(LightPage, RowsFollowTheKindAndTheOnSwitch) {
    struct Case {
        uint8_t kind;
        bool flip, shape, spot, kindLocked;
        const char* shown;  // the kind the list shows
    };
    const Case cases[] = {
        {LIGHT_DISTANT, true, false, false, false, "Distant"},
        {LIGHT_POINT, false, false, false, false, "Point"},
        {LIGHT_SPOT, true, false, true, false, "Spot"},
        {LIGHT_AMBIENT, false, false, false, false, ""},
        {LIGHT_LINE, false, true, false, true, "Line"},
        {LIGHT_AREA, true, true, false, true, "Area"},
    };
    for (const Case& c : cases) {
        for (int state : {1, 0, -1}) {
            SCOPED_TRACE(std::to_string(c.kind) + " on " + std::to_string(state));
            std::vector<EntData*> lights{AddLight(c.kind, 0, state == 0 ? 0 : 1)};
            if (state == -1)
                lights.push_back(AddLight(c.kind, 5, 0));
            ASSERT_NE(Show(lights), nullptr);
            ASSERT_TRUE(Page()->HasObjects());
            const bool on = state != 0;
            EXPECT_EQ(Indeterminate(LIGHTPAGE_ON), state == -1);
            EXPECT_EQ(ControlShown(LIGHTPAGE_FLIP), c.flip);
            EXPECT_EQ(ControlShown(LIGHTPAGE_SHAPE), c.shape);
            EXPECT_EQ(ControlShown(LIGHTPAGE_CONE), c.spot);
            EXPECT_EQ(ControlShown(LIGHTPAGE_PROJECTOR_FILE), c.spot);
            EXPECT_EQ(ControlEnabled(LIGHTPAGE_INTENSITY), on);
            EXPECT_EQ(ControlEnabled(LIGHTPAGE_KIND), on && !c.kindLocked);
            EXPECT_EQ(ControlEnabled(LIGHTPAGE_FALLOFF), on && c.kind != LIGHT_DISTANT);
            EXPECT_EQ(SelectedEntry(LIGHTPAGE_KIND), c.shown);
            EXPECT_EQ(Items(LIGHTPAGE_KIND), c.kindLocked ? 4 : 3) << "Ambient is never offered";
            if (c.kind == LIGHT_DISTANT)
                EXPECT_EQ(SelectedEntry(LIGHTPAGE_FALLOFF), "None");
        }
    }
}

// Two kinds: no kind shown, flip and shape hidden, and the kind written
// only after a pick; a mixed on switch stays enabled and a click never
// leaves it in the third state.
TEST_F(LightPage, MixedKindsAreWrittenOnlyWhenPicked) {
    LightClass* distant = AddLight(LIGHT_DISTANT);
    LightClass* spot = AddLight(LIGHT_SPOT, 5, 0);
    kelLightEditPage* page = Show({distant, spot});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(SelectedEntry(LIGHTPAGE_KIND), "");
    EXPECT_FALSE(ControlShown(LIGHTPAGE_FLIP));
    EXPECT_FALSE(ControlShown(LIGHTPAGE_SHAPE));
    EXPECT_TRUE(ControlEnabled(LIGHTPAGE_FALLOFF));
    EXPECT_TRUE(ControlShown(LIGHTPAGE_CONE)) << "a spot light among them shows the spot rows";
    TypeInto(LIGHTPAGE_INTENSITY, "0.9");
    PressApply();
    EXPECT_EQ(distant->Kind(), LIGHT_DISTANT);
    EXPECT_EQ(spot->Kind(), LIGHT_SPOT);
    EXPECT_DOUBLE_EQ(distant->Data().intensity, 0.9);
    EXPECT_DOUBLE_EQ(spot->Data().intensity, 0.9);
    EXPECT_EQ(distant->Data().on, 1) << "the on switch untouched stays";
    EXPECT_EQ(spot->Data().on, 0);

    page = Show({distant, spot});
    PickEntry(page, LIGHTPAGE_KIND, 1);
    ClickBox(page, LIGHTPAGE_ON, 1);
    EXPECT_FALSE(Indeterminate(LIGHTPAGE_ON));
    EXPECT_FALSE(ControlShown(LIGHTPAGE_CONE)) << "Point shows no spot rows";
    PressApply();
    EXPECT_EQ(distant->Kind(), LIGHT_POINT);
    EXPECT_EQ(spot->Kind(), LIGHT_POINT);
    EXPECT_EQ(spot->Data().on, 1);
    undo_Undo(0);
    EXPECT_EQ(distant->Kind(), LIGHT_DISTANT) << "undo gives the kind back";
    EXPECT_EQ(spot->Kind(), LIGHT_SPOT);
}

// Typed spot numbers are limited; a spot turned into a point gets none.
TEST_F(LightPage, SpotNumbersAreLimitedAndOnlyForSpots) {
    struct Case {
        const char* cone;
        const char* delta;
        const char* beam;
        double wantCone, wantDelta, wantBeam;
    };
    const Case cases[] = {
        {"200", nullptr, nullptr, 179, 5, 1},
        {"0", nullptr, nullptr, 2, 5, 1},  // an untouched delta is not written
        {"60", "40", nullptr, 60, 30, 1},
        {nullptr, nullptr, "12", 45, 5, 10},
        {nullptr, "-3", "-1", 45, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cone != nullptr ? c.cone : (c.beam != nullptr ? c.beam : "delta"));
        LightClass* spot = AddLight(LIGHT_SPOT);
        ASSERT_NE(Show({spot}), nullptr);
        if (c.cone != nullptr)
            TypeInto(LIGHTPAGE_CONE, c.cone);
        if (c.delta != nullptr)
            TypeInto(LIGHTPAGE_DELTA, c.delta);
        if (c.beam != nullptr)
            TypeInto(LIGHTPAGE_BEAM, c.beam);
        const int16_t before = UndoCount();
        PressApply();
        EXPECT_NEAR(spot->Data().coneAngle, c.wantCone, 1e-9);
        EXPECT_NEAR(spot->Data().coneDeltaAngle, c.wantDelta, 1e-9);
        EXPECT_NEAR(spot->Data().beamDistribution, c.wantBeam, 1e-9);
        EXPECT_EQ(UndoCount(), before + 1);
    }
    const LightSpotNumbers limited = LightPage_Limit({0.0, 3.0, 5.0});
    EXPECT_EQ(limited.cone, 2.0);
    EXPECT_EQ(limited.delta, 1.0) << "the delta is limited by the limited cone";

    LightClass* spot = AddLight(LIGHT_SPOT);
    kelLightEditPage* page = Show({spot});
    TypeInto(LIGHTPAGE_CONE, "30");
    PickEntry(page, LIGHTPAGE_KIND, 1);
    PressApply();
    EXPECT_EQ(spot->Kind(), LIGHT_POINT);
    EXPECT_EQ(spot->Data().coneAngle, 45.0) << "a spot changed to Point writes no spot numbers";

    LightClass* point = AddLight(LIGHT_POINT);
    page = Show({point});
    EXPECT_FALSE(ControlShown(LIGHTPAGE_CONE));
    PickEntry(page, LIGHTPAGE_KIND, 2);
    EXPECT_TRUE(page->SpotPresent());
    EXPECT_TRUE(ControlShown(LIGHTPAGE_CONE));
    TypeInto(LIGHTPAGE_BEAM, "3");
    PressApply();
    EXPECT_EQ(point->Kind(), LIGHT_SPOT);
    EXPECT_EQ(point->Data().beamDistribution, 3.0);
    EXPECT_EQ(point->Data().coneAngle, 45.0) << "only the numbers typed are written";
}

// A softness without a name shows the first item and stays until one is
// picked; nothing changed records nothing.
// Words typed as the intensity beep and change nothing.
TEST_F(LightPage, WordsAsTheIntensityBeepAndChangeNothing) {
    LightClass* light = AddLight(LIGHT_POINT);
    const double intensity = light->Data().intensity;
    ASSERT_NE(Show({light}), nullptr);
    const int16_t before = UndoCount();
    beeps_.beeps = 0;
    TypeInto(LIGHTPAGE_INTENSITY, "bright");
    PressApply();
    EXPECT_EQ(beeps_.beeps, 1);
    EXPECT_EQ(light->Data().intensity, intensity);
    EXPECT_EQ(UndoCount(), before);
}

TEST_F(LightPage, UnnamedSoftnessIsWrittenOnlyWhenPicked) {
    LightClass* light = AddLight(LIGHT_POINT);
    light->Data().shadowSoftness = 9;
    kelLightEditPage* page = Show({light});
    EXPECT_EQ(SelectedEntry(LIGHTPAGE_SOFTNESS), light_SoftnessName(1, nullptr, 0));
    const int16_t before = UndoCount();
    PressApply();
    EXPECT_EQ(UndoCount(), before) << "nothing changed: nothing recorded";
    TypeInto(LIGHTPAGE_INTENSITY, "0.25");
    PressApply();
    EXPECT_EQ(light->Data().shadowSoftness, 9);
    page = Show({light});
    PickEntry(page, LIGHTPAGE_SOFTNESS, 2);
    PressApply();
    EXPECT_EQ(light->Data().shadowSoftness, 3);
}

// Spot lights of which one has a projector picture.
TEST_F(LightPage, ProjectorPictureReachesOnlyLightsThatHadOne) {
    LightClass* with = AddLight(LIGHT_SPOT);
    LightClass* without = AddLight(LIGHT_SPOT, 5);
    with->SetImageFile("Old.bmp");
    kelLightEditPage* page = Show({with, without});
    EXPECT_TRUE(Indeterminate(LIGHTPAGE_PROJECTOR));
    auto* pictures = dynamic_cast<kelFilesDropDownControl*>(WindowControl(LIGHTPAGE_PROJECTOR_FILE));
    ASSERT_NE(pictures, nullptr);
    pictures->AddString("New.bmp");
    PickEntry(page, LIGHTPAGE_PROJECTOR_FILE, pictures->GetCount() - 1);
    PressApply();
    EXPECT_STREQ(with->Data().imageFile, "New.bmp");
    EXPECT_STREQ(without->Data().imageFile, "");

    page = Show({with, without});
    ClickBox(page, LIGHTPAGE_PROJECTOR, 1);
    ClickBox(page, LIGHTPAGE_PROJECTOR, 0);
    EXPECT_FALSE(ControlEnabled(LIGHTPAGE_PROJECTOR_FILE));
    PressApply();
    EXPECT_STREQ(with->Data().imageFile, "") << "unchecking clears every projector";
    EXPECT_STREQ(without->Data().imageFile, "");
}

// Flip with two lights: each reversed once, in one undo step of its own;
// the window then shows the reversed lights.
TEST_F(LightPage, FlipReversesEachLightOnceInOneUndoStep) {
    LightClass* a = AddLight(LIGHT_SPOT);
    LightClass* b = AddLight(LIGHT_SPOT, 5);
    kelLightEditPage* page = Show({a, b});
    ASSERT_TRUE(ControlShown(LIGHTPAGE_FLIP));
    const int16_t before = UndoCount();
    kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    page->HandleEvent(LIGHTPAGE_FLIP, &pushed);
    EXPECT_EQ(pushed.result, 1);
    EXPECT_NEAR(a->GetDirection().z, 1.0, 1e-9);
    EXPECT_NEAR(b->GetDirection().z, 1.0, 1e-9);
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(Page()->Objects().size(), 2u) << "the window shows the reversed lights";
    undo_Undo(0);
    EXPECT_NEAR(a->GetDirection().z, -1.0, 1e-9);
    EXPECT_NEAR(b->GetDirection().z, -1.0, 1e-9);
}

}  // namespace
}  // namespace torvex::test

// The decal page of the Edit Object window in the program's wiring (Qt
// offscreen) over decals held in memory by the test, as the photorender
// subsystem will give them. What a user relies on:
//   - the page takes a selection only when it is wholly of decals;
//   - the wrap radius row follows the wrap mode, automatic wrap locks the mode;
//   - a value that differs and is left alone stays as it was on every decal;
//   - a text mask, which the list does not offer, keeps its text;
//   - a width, height or wrap radius of 0.0001 or less and a stencil mask
//     without a picture are refused with a message, and nothing of them is
//     written or recorded.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/units.h"
#include "modeling/dialogs/properties/render/entedit_decal.h"
#include "modeling/dialogs/properties/render/entedit_render_data.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/controls/filesdropdown.h"
#include "modeling/ui/controls/slider.h"
#include "tests/dialogs/properties/entedit_fixture.h"
#include "tests/dialogs/properties/entedit_user.h"

namespace torvex::test {
namespace {

constexpr int32_t kDecalPage = 71;

class FakeDecal : public EntData {
  public:
    FakeDecal() { SetType(ENT_RENDER_DECAL); }
    RendDecal values;
};

class MemoryDecals : public EntEditRenderData {
  public:
    bool ReadDecal(EntData* decal, RendDecal* out) override {
        auto* d = dynamic_cast<FakeDecal*>(decal);
        if (d == nullptr)
            return false;
        *out = d->values;
        return true;
    }
    void WriteDecal(EntData* decal, const RendDecal& values) override {
        dynamic_cast<FakeDecal*>(decal)->values = values;
        ++writes;
    }
    int writes = 0;
};

class DecalPage : public EntEditFixture {
  protected:
    void SetUp() override {
        EntEditFixture::SetUp();
        if (HasFatalFailure())
            return;
        entedit_SetRenderData(&data_);
        status_SetPort(&status_);
        ASSERT_EQ(EntEdit_Show(1), 1);
    }
    void TearDown() override {
        EntEdit_Show(0);
        status_SetPort(nullptr);
        entedit_SetRenderData(nullptr);
        EntEditFixture::TearDown();
    }

    FakeDecal* AddDecal() {
        auto* decal = new FakeDecal();
        decal->values.width = 2.0;
        decal->values.height = 1.5;
        EXPECT_TRUE(ModelList->Append(decal));
        return decal;
    }
    static kelDecalEditPage* Show(const std::vector<EntData*>& entities) {
        return ShowPage<kelDecalEditPage>(kDecalPage, entities);
    }
    static int32_t IndexOf(int32_t id, const char* name) {
        auto* list = dynamic_cast<kelDropDownControl*>(WindowControl(id));
        for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i) {
            char text[64] = {};
            if (list->GetItemText(i, text, sizeof text) && std::string(text) == name)
                return i;
        }
        return -1;
    }
    static void Pick(kelEntEditCtlPage* page, int32_t id, const char* name) {
        PickEntry(page, id, IndexOf(id, name));
    }

    MemoryDecals data_;
    StatusTexts status_;
};

TEST_F(DecalPage, TakesOnlyDecals) {
    FakeDecal* decal = AddDecal();
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    EXPECT_TRUE(Show({decal})->HasObjects());
    EXPECT_FALSE(Show({decal, line})->HasObjects());
    entedit_SetRenderData(nullptr);
    EXPECT_FALSE(Show({decal})->HasObjects()) << "the stand-in reads no decal";
}

// Differing wrap modes: no entry and the radius row; "Planar" hides the row
// and writes mode 2 to both.
TEST_F(DecalPage, WrapModesAndTheRadiusRow) {
    FakeDecal* a = AddDecal();
    FakeDecal* b = AddDecal();
    a->values.wrapMode = 3;
    b->values.wrapMode = 1;
    kelDecalEditPage* page = Show({a, b});
    EXPECT_EQ(SelectedEntry(DECALPAGE_WRAP), "");
    EXPECT_TRUE(page->RadiusShown());
    EXPECT_TRUE(ControlShown(DECALPAGE_RADIUS));
    Pick(page, DECALPAGE_WRAP, "Planar");
    EXPECT_FALSE(ControlShown(DECALPAGE_RADIUS));
    PressApply();
    EXPECT_EQ(a->values.wrapMode, 2);
    EXPECT_EQ(b->values.wrapMode, 2);
}

// Automatic wrap checked locks the mode and writes 1 and no mode; differing
// and untouched, a new mode reaches only the decals that wrap by their mode.
TEST_F(DecalPage, AutomaticWrap) {
    FakeDecal* a = AddDecal();
    a->values.wrapMode = 4;
    kelDecalEditPage* page = Show({a});
    ClickBox(page, DECALPAGE_AUTO_WRAP, 1);
    EXPECT_FALSE(ControlEnabled(DECALPAGE_WRAP));
    EXPECT_FALSE(ControlEnabled(DECALPAGE_RADIUS));
    Pick(page, DECALPAGE_WRAP, "Planar");
    PressApply();
    EXPECT_EQ(a->values.autoWrap, 1);
    EXPECT_EQ(a->values.wrapMode, 4);

    FakeDecal* b = AddDecal();
    b->values.autoWrap = 0;
    page = Show({a, b});
    Pick(page, DECALPAGE_WRAP, "Cylindrical");
    PressApply();
    EXPECT_EQ(a->values.wrapMode, 4) << "wraps automatically: the mode untouched";
    EXPECT_EQ(b->values.wrapMode, 3);
    EXPECT_EQ(a->values.autoWrap, 1);
}

// A long text mask and differing factors survive an Apply of the rotation
// alone; the slider moved writes its value to both.
TEST_F(DecalPage, UntouchedMaskValuesStay) {
    FakeDecal* text = AddDecal();
    text->values.maskMode = 102;
    text->values.maskText = std::string(200, 'm');
    kelDecalEditPage* page = Show({text});
    EXPECT_EQ(SelectedEntry(DECALPAGE_MASK), "") << "the text mask is not offered";
    EXPECT_TRUE(ControlShown(DECALPAGE_TEXT));
    TypeInto(DECALPAGE_ROTATION, "30");
    PressApply();
    EXPECT_NEAR(text->values.rotation, 30.0, 1e-9);
    EXPECT_EQ(text->values.maskText, std::string(200, 'm'));

    FakeDecal* a = AddDecal();
    FakeDecal* b = AddDecal();
    a->values.maskMode = b->values.maskMode = 104;
    a->values.maskFactor = 0.3;
    b->values.maskFactor = 0.7;
    page = Show({a, b});
    auto* slider = dynamic_cast<kelSliderControl*>(WindowControl(DECALPAGE_FACTOR));
    ASSERT_NE(slider, nullptr);
    double shown = 0.0;
    ASSERT_TRUE(slider->GetValue(&shown));
    EXPECT_DOUBLE_EQ(shown, 1.0);
    TypeInto(DECALPAGE_ROTATION, "15");
    PressApply();
    EXPECT_DOUBLE_EQ(a->values.maskFactor, 0.3);
    EXPECT_DOUBLE_EQ(b->values.maskFactor, 0.7);
    page = Show({a, b});
    slider->SetValue(0.5);
    kelEventSlider moved(KEL_SLIDER_VALDRAG);
    moved.value = 0.5;
    page->HandleEvent(DECALPAGE_FACTOR, &moved);
    PressApply();
    EXPECT_NEAR(a->values.maskFactor, 0.5, 0.011);
    EXPECT_NEAR(b->values.maskFactor, 0.5, 0.011);
}

// The logo colour is each decal's own entity colour.
TEST_F(DecalPage, LogoColourIsTheDecalsOwn) {
    FakeDecal* decal = AddDecal();
    decal->Pen().SetColor(Color8(10, 20, 30));
    kelDecalEditPage* page = Show({decal});
    Pick(page, DECALPAGE_LOGO, "Color");
    PressApply();
    EXPECT_EQ(decal->values.logoMode, 1003);
    Color8 own;
    decal->GetColor(&own);
    EXPECT_TRUE(decal->values.logoColor.Equal(own));
}

// Sizes and radii of 0.0001 or less, and a stencil without a picture, are
// refused with a message; nothing of them is written and no step recorded.
TEST_F(DecalPage, BadInputIsRefusedWithAMessage) {
    struct Case {
        int32_t field;
        const char* typed;
        uint32_t message;
    };
    const Case cases[] = {
        {DECALPAGE_WIDTH, "0.0001", DECALPAGE_TEXT_SIZE},
        {DECALPAGE_HEIGHT, "0", DECALPAGE_TEXT_SIZE},
        {DECALPAGE_HEIGHT, "-2", DECALPAGE_TEXT_SIZE},
        {DECALPAGE_RADIUS, "0.00005", DECALPAGE_TEXT_RADIUS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FakeDecal* decal = AddDecal();
        decal->values.wrapMode = 3;
        decal->values.wrapRadius = 2.0;
        const RendDecal before = decal->values;
        Show({decal});
        const int16_t undo = UndoCount();
        const int said = status_.Said(c.message);
        TypeInto(c.field, QString::number(UNIT_ToDisplay(std::stod(c.typed), -1), 'g', 12));
        PressApply();
        EXPECT_EQ(status_.Said(c.message), said + 1);
        EXPECT_EQ(decal->values.width, before.width);
        EXPECT_EQ(decal->values.height, before.height);
        EXPECT_EQ(decal->values.wrapRadius, before.wrapRadius);
        EXPECT_EQ(UndoCount(), undo) << "nothing written: the undo history as it was";
    }

    FakeDecal* decal = AddDecal();
    kelDecalEditPage* page = Show({decal});
    auto* stencils = dynamic_cast<kelFilesDropDownControl*>(WindowControl(DECALPAGE_STENCIL));
    ASSERT_NE(stencils, nullptr);
    stencils->SetCurSel(KEL_FILES_NO_FILE_ITEM);
    const int16_t undo = UndoCount();
    Pick(page, DECALPAGE_MASK, "Stencil");
    PressApply();
    EXPECT_EQ(status_.Said(DECALPAGE_TEXT_STENCIL), 1);
    EXPECT_EQ(decal->values.maskMode, 101) << "no picture: the mask mode stays";
    EXPECT_EQ(UndoCount(), undo);

    page = Show({decal});
    stencils->AddString("Logo.bmp");
    Pick(page, DECALPAGE_MASK, "Stencil");
    PickEntry(page, DECALPAGE_STENCIL, stencils->GetCount() - 1);
    PressApply();
    EXPECT_EQ(decal->values.maskMode, 103);
    EXPECT_EQ(decal->values.stencilFile, "Logo.bmp");
}

}  // namespace
}  // namespace torvex::test

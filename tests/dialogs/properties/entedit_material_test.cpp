// The material page of the Edit Object window in the program's wiring (Qt
// offscreen) over render data held in memory by the test, as the photorender
// subsystem will give it. What a user relies on:
//   - without render data (the stand-in) the page never shows;
//   - an entity without a material declines the whole selection;
//   - a number whose label differs among the materials is out of reach and
//     never written; a differing value shows blank and is written only when
//     typed or dragged; field and slider follow each other;
//   - the full material dialog is offered for one entity only, and a feature
//     solid's material is its root solid's.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/properties/render/entedit_material.h"
#include "modeling/dialogs/properties/render/entedit_render_data.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/slider.h"
#include "tests/dialogs/properties/entedit_fixture.h"
#include "tests/dialogs/properties/entedit_user.h"

namespace torvex::test {
namespace {

constexpr int32_t kMaterialPage = 69;

// A render-properties record with its material.
class FakeRecord : public EntData {
  public:
    FakeRecord() { SetType(ENT_RENDER_PROPS); }
    int16_t Undo(int, int32_t) override {
        ++undos;
        return 1;
    }
    bool has[REND_QUICK_NUMBERS] = {true, true, true, true};
    double numbers[REND_QUICK_NUMBERS] = {0.1, 0.2, 0.3, 4.0};
    std::string labels[REND_QUICK_TEXTURE + 1];
    std::string texture = "Wood.bmp";
    int16_t flags[REND_FLAGS] = {1, 1, 0, 0};
    bool useColor = false;
    int undos = 0;
    int writes = 0;
};

class MemoryRenderData : public EntEditRenderData {
  public:
    EntData* FindEntityRecord(EntData* entity) override {
        const auto it = records.find(entity);
        return it != records.end() ? it->second : nullptr;
    }
    bool HasMaterial(EntData* record) override { return Of(record) != nullptr; }
    std::string QuickLabel(EntData* record, int which) override { return Of(record)->labels[which]; }
    bool QuickNumber(EntData* record, int which, double* value) override {
        FakeRecord* r = Of(record);
        *value = r->numbers[which - 1];
        return r->has[which - 1];
    }
    void SetQuickNumber(EntData* record, int which, double value) override {
        Of(record)->numbers[which - 1] = value;
        ++Of(record)->writes;
    }
    bool TextureFile(EntData* record, std::string* name) override {
        *name = Of(record)->texture;
        return !name->empty();
    }
    void SetTextureFile(EntData* record, const std::string& name) override { Of(record)->texture = name; }
    int16_t RecordFlag(EntData* record, RendRecordFlag which) override { return Of(record)->flags[which]; }
    void SetRecordFlag(EntData* record, RendRecordFlag which, int16_t value) override {
        Of(record)->flags[which] = value;
    }
    bool UseEntityColor(EntData* record) override { return Of(record)->useColor; }
    void SetUseEntityColor(EntData* record, bool on) override { Of(record)->useColor = on; }

    static FakeRecord* Of(EntData* record) { return dynamic_cast<FakeRecord*>(record); }
    std::map<EntData*, FakeRecord*> records;
};

class MaterialDialogSpy : public EntMenuServices {
  public:
    void EditMaterial(EntData& entity) override { edited.push_back(&entity); }
    std::vector<EntData*> edited;
};

class MaterialPage : public EntEditFixture {
  protected:
    void SetUp() override {
        EntEditFixture::SetUp();
        if (HasFatalFailure())
            return;
        entedit_SetRenderData(&data_);
        previousMenus_ = &entmenu_Services();
        entmenu_SetServices(&spy_);
        ASSERT_EQ(EntEdit_Show(1), 1);
    }
    void TearDown() override {
        EntEdit_Show(0);
        entmenu_SetServices(previousMenus_);
        entedit_SetRenderData(nullptr);
        EntEditFixture::TearDown();
    }

    // A line with a material of its own.
    LineClass* AddDressed(double x, FakeRecord** record = nullptr) {
        LineClass* line = AddLine({x, 0, 0}, {x + 1, 0, 0});
        records_.push_back(std::make_unique<FakeRecord>());
        data_.records[line] = records_.back().get();
        if (record != nullptr)
            *record = records_.back().get();
        return line;
    }
    static kelMaterialEditPage* Show(const std::vector<EntData*>& entities) {
        return ShowPage<kelMaterialEditPage>(kMaterialPage, entities);
    }
    static double SliderValue(int number) {
        auto* slider = dynamic_cast<kelSliderControl*>(WindowControl(MatPage_Slider(number)));
        double value = -1.0;
        if (slider != nullptr)
            slider->GetValue(&value);
        return value;
    }
    static std::string FieldText(int number) {
        char text[64] = {};
        WindowControl(MatPage_Field(number))->GetText(text, sizeof text);
        return text;
    }

    MemoryRenderData data_;
    MaterialDialogSpy spy_;
    EntMenuServices* previousMenus_ = nullptr;
    std::vector<std::unique_ptr<FakeRecord>> records_;
};

TEST_F(MaterialPage, TakesOnlySelectionsWhollyWithMaterials) {
    LineClass* dressed = AddDressed(0);
    LineClass* bare = AddLine({5, 0, 0}, {6, 0, 0});
    EXPECT_TRUE(Show({dressed})->HasObjects());
    EXPECT_FALSE(Show({dressed, bare})->HasObjects())
        << "one entity without a material declines the selection";
    entedit_SetRenderData(nullptr);
    EXPECT_FALSE(Show({dressed})->HasObjects()) << "the stand-in finds no render data";
}

// Parameter 3 labelled differently: out of reach, never written; the
// reflection values differ: blank, slider at 0, written only when typed.
TEST_F(MaterialPage, DifferingLabelsAndValues) {
    FakeRecord* a = nullptr;
    FakeRecord* b = nullptr;
    LineClass* first = AddDressed(0, &a);
    LineClass* second = AddDressed(5, &b);
    a->labels[3] = "Bump";
    b->labels[3] = "Roughness";
    b->numbers[0] = 0.9;
    kelMaterialEditPage* page = Show({first, second});
    ASSERT_TRUE(page->HasObjects());
    EXPECT_FALSE(page->NumberAvailable(3));
    EXPECT_FALSE(ControlEnabled(MatPage_Field(3)));
    EXPECT_TRUE(ControlEnabled(MatPage_Field(2)));
    EXPECT_EQ(FieldText(1), "");
    EXPECT_EQ(SliderValue(1), 0.0);
    EXPECT_FALSE(ControlEnabled(MATPAGE_EDIT)) << "two entities: no full material dialog";

    TypeInto(MatPage_Field(3), "0.75");
    TypeInto(MatPage_Field(2), "0.5");
    PressApply();
    EXPECT_EQ(a->numbers[2], 0.3);
    EXPECT_EQ(b->numbers[2], 0.3) << "a parameter out of reach is never written";
    EXPECT_EQ(a->numbers[0], 0.1) << "a blank field untouched writes nothing";
    EXPECT_EQ(b->numbers[0], 0.9);
    EXPECT_DOUBLE_EQ(a->numbers[1], 0.5);
    EXPECT_DOUBLE_EQ(b->numbers[1], 0.5);
    EXPECT_EQ(a->undos, 1);
}

// Dragging a slider fills its field; typing moves the slider; a render flag
// clicked is written; Apply again writes nothing.
TEST_F(MaterialPage, SliderAndFieldEchoAndFlagsAreWrittenOnce) {
    FakeRecord* a = nullptr;
    LineClass* line = AddDressed(0, &a);
    kelMaterialEditPage* page = Show({line});
    EXPECT_DOUBLE_EQ(SliderValue(4), 4.0);
    kelEventSlider dragged(KEL_SLIDER_VALDRAG);
    dragged.value = 0.25;
    page->HandleEvent(MatPage_Slider(1), &dragged);
    DrainEvents();
    EXPECT_EQ(std::stod(FieldText(1)), 0.25);
    TypeInto(MatPage_Field(2), "0.6");
    kelEventEdit typed(KEL_EDIT_TEXTCHANGE);
    page->HandleEvent(MatPage_Field(2), &typed);
    EXPECT_NEAR(SliderValue(2), 0.6, 0.011);
    ClickBox(page, MATPAGE_FIRST_FLAG + REND_DOUBLE_SIDED, 1);
    PressApply();
    EXPECT_DOUBLE_EQ(a->numbers[0], 0.25);
    EXPECT_DOUBLE_EQ(a->numbers[1], 0.6);
    EXPECT_EQ(a->flags[REND_DOUBLE_SIDED], 1);
    EXPECT_EQ(a->flags[REND_CASTS_SHADOWS], 1);
    const int undos = a->undos;
    Show({line});
    PressApply();
    EXPECT_EQ(a->undos, undos) << "nothing changed: nothing written";
}

// A feature solid shows and changes the material of its root solid, and the
// full dialog opens on the root.
TEST_F(MaterialPage, FeatureSolidUsesItsRootsMaterial) {
    auto* root = new SolidClass();
    root->SetSubType(SOLID_HISTORY_HOLDER);
    auto* feature = new SolidClass();
    ASSERT_TRUE(ModelList->Append(root));
    ASSERT_TRUE(ModelList->Append(feature));
    link_Add(feature, root, LINK_SOLID_HISTORY, 0, LINK_STATE_NORMAL);
    records_.push_back(std::make_unique<FakeRecord>());
    FakeRecord* rootRecord = records_.back().get();
    data_.records[root] = rootRecord;
    ASSERT_EQ(link_Services().Solid_GetRootSolid(feature, false, nullptr), root);
    kelMaterialEditPage* page = Show({feature});
    ASSERT_TRUE(page->HasObjects());
    EXPECT_EQ(page->SingleObject(), root);
    EXPECT_TRUE(ControlEnabled(MATPAGE_EDIT));
    PushButton(MATPAGE_EDIT);
    kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    page->HandleEvent(MATPAGE_EDIT, &pushed);
    ASSERT_FALSE(spy_.edited.empty());
    EXPECT_EQ(spy_.edited.back(), root);
    TypeInto(MatPage_Field(4), "12");
    PressApply();
    EXPECT_DOUBLE_EQ(rootRecord->numbers[3], 12.0);
    link_RemoveAll(feature, 0, 0);
}

}  // namespace
}  // namespace torvex::test

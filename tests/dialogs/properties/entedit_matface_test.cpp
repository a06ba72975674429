// The face-material page of the Edit Object window in the program's wiring
// (Qt offscreen), on a real block whose faces carry ids from its body, with
// face materials held in memory by the test. What a user relies on:
//   - the page shows for exactly one face material and nothing else;
//   - every face of the solid is listed by its id with On or Off, the
//     covered ones selected; the frame counts the selection;
//   - assign and release change the set, Apply writes it; faces of another
//     face material move only after one question, Yes moving all, No none;
//   - a face material whose solid's faces cannot be gathered keeps its faces;
//   - the face marks go when the page is left, the selection changes or
//     the window closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/properties/render/entedit_matface.h"
#include "modeling/dialogs/properties/render/entedit_render_data.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "platform/kernel/bodies/body.h"
#include "tests/dialogs/properties/entedit_fixture.h"
#include "tests/dialogs/properties/entedit_user.h"

namespace torvex::test {
namespace {

constexpr int32_t kFacePage = 101;
constexpr uint32_t kTextFace = 2270;

class FaceRecord : public EntData {
  public:
    FaceRecord() { SetType(ENT_RENDER_PROPS); }
    int16_t Undo(int, int32_t) override {
        ++undos;
        return 1;
    }
    std::vector<int32_t> ids;
    bool faces = true;  // a face material, not one of the whole entity
    int undos = 0;
};

class MemoryFaceMaterials : public EntEditRenderData {
  public:
    bool IsFaceMaterial(EntData* record) override {
        auto* r = dynamic_cast<FaceRecord*>(record);
        return r != nullptr && r->faces;
    }
    std::vector<int32_t> FaceIds(EntData* record) override { return dynamic_cast<FaceRecord*>(record)->ids; }
    void SetFaceIds(EntData* record, const std::vector<int32_t>& ids) override {
        dynamic_cast<FaceRecord*>(record)->ids = ids;
    }
};

// The answer the question gets, and how often it was asked.
int16_t g_answer = 1;
int g_asked = 0;
int16_t Answer(const char*, const char*, uint16_t) {
    ++g_asked;
    return g_answer;
}

class FaceMaterialPage : public EntEditFixture {
  protected:
    void SetUp() override {
        EntEditFixture::SetUp();
        if (HasFatalFailure())
            return;
        entedit_SetRenderData(&data_);
        g_asked = 0;
        g_answer = 1;
        msgbox_SetAnswerHook(Answer);
        ASSERT_EQ(EntEdit_Show(1), 1);
    }
    void TearDown() override {
        EntEdit_Show(0);
        msgbox_SetAnswerHook(nullptr);
        entedit_SetRenderData(nullptr);
        EntEditFixture::TearDown();
    }

    // A block whose six faces carry the ids, in the body's face order.
    BlockClass* AddBlock(const std::vector<int32_t>& ids) {
        auto* block = new BlockClass(Pt3D(), 1, 1, 1);
        block->Flags().shown = 1;
        EXPECT_TRUE(ModelList->Append(block));
        const tvk::BodyPtr body = GEI_GetBody(block).body;
        EXPECT_NE(body, nullptr);
        if (body != nullptr && !ids.empty())
            GEI_SetBody(block, KernelObject::OfBody(body->withIds(ids, body->edgeIds())));
        return block;
    }
    FaceRecord* AddRecord(EntData* owner, std::vector<int32_t> ids) {
        auto* record = new FaceRecord();
        record->ids = std::move(ids);
        EXPECT_TRUE(ModelList->Append(record));
        if (owner != nullptr)
            link_Add(owner, record, LINK_RENDER_PROPS, 0, LINK_STATE_NORMAL);
        return record;
    }
    static kelMaterialFaceEditPage* Show(const std::vector<EntData*>& entities) {
        return ShowPage<kelMaterialFaceEditPage>(kFacePage, entities);
    }
    static kelListControl* List() { return dynamic_cast<kelListControl*>(WindowControl(MATFACEPAGE_FACES)); }
    static std::string Item(int32_t i) {
        char text[200] = {};
        List()->GetText(i, text, sizeof text);
        return text;
    }
    static bool Selected(int32_t i) {
        bool on = false;
        List()->GetSel(i, &on);
        return on;
    }
    // The user selects exactly the items.
    static void SelectItems(kelEntEditCtlPage* page, const std::vector<int32_t>& items) {
        int32_t count = 0;
        List()->GetCount(&count);
        for (int32_t i = 0; i < count; ++i)
            List()->SetSel(i, std::find(items.begin(), items.end(), i) != items.end());
        kelEvent changed(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
        page->HandleEvent(MATFACEPAGE_FACES, &changed);
    }
    static void Push(kelEntEditCtlPage* page, int32_t id) {
        kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
        page->HandleEvent(id, &pushed);
    }
    static std::string Title() {
        char text[200] = {};
        WindowControl(MATFACEPAGE_FRAME)->GetText(text, sizeof text);
        return text;
    }
    static std::string Expected(int32_t id, const char* state) {
        char text[200];
        std::snprintf(text, sizeof text, "%s_%04ld  %s", IString_Text(kTextFace).c_str(),
                      static_cast<long>(id), state);
        return text;
    }

    MemoryFaceMaterials data_;
};

TEST_F(FaceMaterialPage, ShowsForExactlyOneFaceMaterial) {
    BlockClass* block = AddBlock({});
    FaceRecord* a = AddRecord(block, {});
    FaceRecord* b = AddRecord(block, {});
    FaceRecord* whole = AddRecord(block, {});
    whole->faces = false;
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    EXPECT_TRUE(Show({a})->HasObjects());
    EXPECT_FALSE(Show({a, line})->HasObjects());
    EXPECT_FALSE(Show({a, b})->HasObjects());
    EXPECT_FALSE(Show({whole})->HasObjects());
    link_RemoveAll(block, 0, 0);
}

// Items by id (four digits at least, five whole), On for the covered face,
// which alone is selected; the frame counts the selection; assign and
// release; Apply writes the set.
TEST_F(FaceMaterialPage, ListsFacesAssignsAndReleases) {
    BlockClass* block = AddBlock({3, 12, 12345, 7, 8, 9});
    FaceRecord* record = AddRecord(block, {12});
    kelMaterialFaceEditPage* page = Show({record});
    ASSERT_TRUE(page->Gathered());
    ASSERT_EQ(page->Faces().size(), 6u);
    EXPECT_EQ(Item(0), Expected(3, "Off"));
    EXPECT_EQ(Item(1), Expected(12, "On"));
    EXPECT_NE(Item(1).find("_0012  "), std::string::npos);
    EXPECT_NE(Item(2).find("_12345  "), std::string::npos) << "five digits shown whole";
    EXPECT_FALSE(Selected(0));
    EXPECT_TRUE(Selected(1));
    EXPECT_EQ(Title(), IString_Text(kTextFace) + " 2 / 6");
    SelectItems(page, {0, 2});
    EXPECT_EQ(Title(), "2 of 6 Selected");
    ASSERT_EQ(block->PointMarks().size(), 2u) << "the selected faces are marked on the solid";
    Push(page, MATFACEPAGE_ASSIGN);
    EXPECT_EQ(Item(0), Expected(3, "On"));
    EXPECT_TRUE(Selected(0) && Selected(1) && Selected(2))
        << "the assigned faces are selected after the refill";
    SelectItems(page, {1});
    Push(page, MATFACEPAGE_RELEASE);
    EXPECT_EQ(Item(1), Expected(12, "Off"));
    SelectItems(page, {});
    EXPECT_EQ(Title(), IString_Text(6772));
    PressApply();
    EXPECT_EQ(record->ids, (std::vector<int32_t>{3, 12345}));
    EXPECT_EQ(record->undos, 1);
    link_RemoveAll(block, 0, 0);
}

// Faces of another face material: asked once; Yes moves both, No neither.
TEST_F(FaceMaterialPage, FacesOfAnotherMaterialMoveOnlyWhenTheUserAgrees) {
    for (int16_t answer : {0, 1}) {
        SCOPED_TRACE(answer);
        BlockClass* block = AddBlock({1, 2, 3, 4, 5, 6});
        FaceRecord* mine = AddRecord(block, {1});
        FaceRecord* other = AddRecord(block, {2, 3, 4});
        kelMaterialFaceEditPage* page = Show({mine});
        SelectItems(page, {1, 2});
        Push(page, MATFACEPAGE_ASSIGN);
        g_answer = answer;
        const int asked = g_asked;
        PressApply();
        EXPECT_EQ(g_asked, asked + 1) << "one question for both faces";
        if (answer == 1) {
            EXPECT_EQ(mine->ids, (std::vector<int32_t>{1, 2, 3}));
            EXPECT_EQ(other->ids, (std::vector<int32_t>{4}));
            EXPECT_EQ(other->undos, 1);
        } else {
            EXPECT_EQ(mine->ids, (std::vector<int32_t>{1}));
            EXPECT_EQ(other->ids, (std::vector<int32_t>{2, 3, 4}));
        }
        link_RemoveAll(block, 0, 0);
    }
}

// A face the solid no longer has is dropped at the next Apply; an owner
// that is no solid gives no faces, and then the material keeps its faces.
TEST_F(FaceMaterialPage, VanishedFacesAreDroppedOnlyWhenTheFacesAreKnown) {
    BlockClass* block = AddBlock({1, 2, 3, 4, 5, 6});
    FaceRecord* record = AddRecord(block, {2, 99});
    Show({record});
    PressApply();
    EXPECT_EQ(record->ids, (std::vector<int32_t>{2}));

    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    FaceRecord* loose = AddRecord(line, {5, 6});
    kelMaterialFaceEditPage* page = Show({loose});
    EXPECT_FALSE(page->Gathered());
    int32_t count = -1;
    List()->GetCount(&count);
    EXPECT_EQ(count, 0);
    PressApply();
    EXPECT_EQ(loose->ids, (std::vector<int32_t>{5, 6})) << "faces not gathered: the material keeps its faces";
    EXPECT_EQ(loose->undos, 0);
    link_RemoveAll(block, 0, 0);
    link_RemoveAll(line, 0, 0);
}

// The marks go when the page is left, the selection changes and the window closes.
TEST_F(FaceMaterialPage, FaceMarksAreTakenAway) {
    BlockClass* block = AddBlock({1, 2, 3, 4, 5, 6});
    FaceRecord* record = AddRecord(block, {1, 2});
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    kelMaterialFaceEditPage* page = Show({record});
    EXPECT_EQ(block->PointMarks().size(), 2u);
    page->Activate(false, false);
    EXPECT_TRUE(block->PointMarks().empty()) << "leaving the page";
    page->Activate(true, false);
    EXPECT_EQ(block->PointMarks().size(), 2u);
    Show({line});
    EXPECT_TRUE(block->PointMarks().empty()) << "another selection";
    Show({record});
    EXPECT_EQ(block->PointMarks().size(), 2u);
    EntEdit_Show(-1);
    DrainEvents();
    EXPECT_TRUE(block->PointMarks().empty()) << "the window closed";
    link_RemoveAll(block, 0, 0);
}

}  // namespace
}  // namespace torvex::test

// The context menus in the program as the start-up leaves it (under
// xvfb-run): secondary presses in the drawing window played by journal
// through the real getter, the popups' choices read from the journal.
//   - Empty space gives the background menu and leaves nothing selected; a
//     press inside a circle away from its outline logs "NEVER" and gives the
//     background menu; a line gives its own menu.
//   - With three lines selected a press on one asks with prompt 5709;
//     declining gives the list menu for all three. With one selected, a
//     press on it is the plain click pick. A dismissed menu runs nothing.
//   - End to end: presses give a line a colour, a display mode and a weight
//     and hide the others; the document saved and read back holds exactly
//     those changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_document.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_services.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/selection/pick/pick_host.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/undo/undolist.h"
#include "tests/entmenu/entmenu_fixture.h"
#include "tests/main/program_session_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// The program's own popups, each recorded as it opens.
class SpyMenus : public EntMenuServices {
  public:
    int32_t TrackPopup(PopupMenu& menu, int16_t x, int16_t y, int32_t* base) override {
        bases.push_back(menu.GetBase());
        tables.push_back(MenuTable(menu.GetMenu()));
        return EntMenuServices::TrackPopup(menu, x, y, base);
    }
    std::vector<int32_t> bases;
    std::vector<std::vector<std::string>> tables;
};

// The pick-object dialog declines, keeping the title it was shown with.
class DecliningChooser : public PickObjectChooser {
  public:
    int Choose(PickResult*, int count, const PickRequest&, bool askAlways,
               const std::string& title) override {
        asked.push_back(title);
        candidates = count;
        always = askAlways;
        return -1;
    }
    std::vector<std::string> asked;
    int candidates = 0;
    bool always = false;
};

class EntMenuSession : public ProgramSessionFixture {
  protected:
    void SetUp() override {
        ProgramSessionFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(gCurView, nullptr);
        gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        gCurView->SetViewWindow(-50, -50, -100, 50, 50, 100);
        DocServices doc = DOC_Services();
        doc.saveDialog = [this](const std::string&, short, FileSpec* chosen) {
            chosen->SetPath(dir_.file("menus.tx"));
            saved_ = chosen->FullPath();
            return true;
        };
        DOC_SetServices(doc);
        entmenu_SetServices(&spy_);
    }
    void TearDown() override {
        entmenu_SetServices(nullptr);
        pick_SetChooser(nullptr);
        ProgramSessionFixture::TearDown();
    }

    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        EXPECT_TRUE(ModelList->Append(line));
        return line;
    }
    // Every entity drawn, so that each has its screen box for picking.
    static void Draw() { win_RedrawAllWindows(1); }
    static void Pixel(const Pt3D& p, int* h, int* v) {
        int16_t x = 0, y = 0;
        gCurView->PointToScreen(p, &x, &y);
        *h = x;
        *v = y;
    }
    // A secondary press at a model point, the popup's choice (0, 0: dismissed),
    // the release; a second apart, so that two presses never make a double click.
    JournalBuilder& RightClick(JournalBuilder& j, const Pt3D& at, int32_t base, int32_t item) {
        int h = 0, v = 0;
        Pixel(at, &h, &v);
        j.Move(h, v).Wait(50).Press(h, v, 3).MenuCommand(base, item).Release(h, v, 3).Wait(1000);
        return j;
    }
    int16_t UndoCount() const { return undo_GetCurrent()->CountUndo(); }

    SpyMenus spy_;
    std::string saved_;
    int32_t clock_ = 1000;
};

TEST_F(EntMenuSession, WhatLiesUnderTheCursorChoosesTheMenu) {
    LineClass* line = AddLine({-40, -40, 0}, {-10, -40, 0});
    auto* circle = new CircleClass(Pt3D(20, 20, 0), 15.0);
    ASSERT_TRUE(ModelList->Append(circle));
    Draw();
    gSelect->Select(line, true, 1, true);

    // Empty space: the background menu, nothing selected.
    JournalBuilder empty(window_);
    RightClick(empty.At(clock_ += 1000), {-30, 30, 0}, 0, 0);
    ASSERT_TRUE(Play(empty));
    ASSERT_EQ(spy_.bases, std::vector<int32_t>{ENTMENU_BASE_BACKGROUND});
    EXPECT_EQ(gSelect->Count(), 0);
    EXPECT_EQ(line->Flags().selected, 0);

    // Inside the circle, away from its outline.
    {
        LogCapture log;
        JournalBuilder inside(window_);
        RightClick(inside.At(clock_ += 1000), {20, 20, 0}, 0, 0);
        ASSERT_TRUE(Play(inside));
        EXPECT_TRUE(log.Contains("NEVER"));
    }
    ASSERT_EQ(spy_.bases.size(), 2u);
    EXPECT_EQ(spy_.bases[1], ENTMENU_BASE_BACKGROUND);

    // On the line: its own menu, the line selected alone.
    JournalBuilder onLine(window_);
    RightClick(onLine.At(clock_ += 1000), {-25, -40, 0}, 0, 0);
    ASSERT_TRUE(Play(onLine));
    ASSERT_EQ(spy_.bases.size(), 3u);
    EXPECT_EQ(spy_.bases[2], ENTMENU_BASE_ENTITY);
    // Its rows include the Layer submenu over the Layer Manager's page.
    ASSERT_EQ(spy_.tables[2].size(), 14u);
    EXPECT_NE(spy_.tables[2][8].find("> 38 " + app_Text(2112)), std::string::npos) << "the Layer submenu";
    EXPECT_NE(spy_.tables[2][13].find(app_Text(618)), std::string::npos) << "the line's length";
    EXPECT_EQ(gSelect->Count(), 1);
    EXPECT_EQ(gSelect->Record(0).entity, line);
}

TEST_F(EntMenuSession, APressOnTheSelectionAsksAndDecliningServesTheWholeSelection) {
    std::vector<LineClass*> lines;
    for (int i = 0; i < 3; ++i)
        lines.push_back(AddLine({-40, -30.0 + 10 * i, 0}, {-10, -30.0 + 10 * i, 0}));
    Draw();
    DecliningChooser chooser;
    pick_SetChooser(&chooser);
    for (LineClass* l : lines)
        gSelect->Select(l, false, 1, true);
    const int16_t before = UndoCount();

    JournalBuilder three(window_);
    RightClick(three.At(clock_ += 1000), {-25, -20, 0}, 0, 0);
    ASSERT_TRUE(Play(three));
    ASSERT_EQ(chooser.asked, std::vector<std::string>{app_Text(5709)});
    EXPECT_TRUE(chooser.always);
    EXPECT_EQ(chooser.candidates, 1) << "only the selected line under the cursor is a candidate";
    ASSERT_EQ(spy_.bases, std::vector<int32_t>{ENTMENU_BASE_ENTITY});
    EXPECT_EQ(spy_.tables[0].back(), "12 34:7 3 Line " + app_Text(2334)) << "the list menu for all three";
    EXPECT_EQ(gSelect->Count(), 3);
    EXPECT_EQ(UndoCount(), before) << "a dismissed menu runs nothing";

    // One line selected, a press on it: the plain click pick, nobody asked.
    gSelect->DeselectAll(true);
    gSelect->Select(lines[0], true, 1, true);
    JournalBuilder one(window_);
    RightClick(one.At(clock_ += 1000), {-25, -30, 0}, 0, 0);
    ASSERT_TRUE(Play(one));
    EXPECT_EQ(chooser.asked.size(), 1u);
    ASSERT_EQ(spy_.bases.size(), 2u);
    EXPECT_EQ(spy_.tables[1].size(), 14u) << "the menu of the one line";
    EXPECT_EQ(UndoCount(), before);
}

TEST_F(EntMenuSession, AColourADisplayModeAWeightAndHideOthersReachTheSavedDocument) {
    LineClass* kept = AddLine({-40, -40, 0}, {-10, -40, 0});
    const LineFont pen0 = AddLine({-40, 0, 0}, {-10, 0, 0})->Pen();
    const uint8_t mode0 = kept->Flags().displayMode;
    AddLine({10, 10, 0}, {40, 10, 0});
    Draw();
    const Pt3D on(-25, -40, 0);
    JournalBuilder j(window_);
    j.At(clock_ += 1000);
    RightClick(j, on, ENTMENU_BASE_COLOR, 3);
    RightClick(j, on, ENTMENU_BASE_DISPLAY, 1);
    RightClick(j, on, ENTMENU_BASE_WEIGHT, 11);
    RightClick(j, on, ENTMENU_BASE_ENTITY, ENTMENU_ITEM_HIDE_OTHERS);
    j.Wait(300).MenuCommand(MENUID_FILE, 6).Empty();
    ASSERT_TRUE(Play(j));
    ASSERT_EQ(spy_.bases.size(), 4u);
    for (int32_t base : spy_.bases)
        EXPECT_EQ(base, ENTMENU_BASE_ENTITY);
    EXPECT_EQ(UndoCount(), 4);
    ASSERT_FALSE(saved_.empty());

    const int32_t keptId = kept->GetId();
    EntListClass* model = ModelList;
    EntListClass* views = ViewList;
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec saved;
    saved.SetPath(saved_);
    ASSERT_EQ(DOC_ImportNative(saved, FILETYPE_NATIVE, DOC_READ_OPEN), 1);
    int found = 0, hidden = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        const EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Type() != ENT_LINE)
            continue;
        ++found;
        const LineFont& pen = entity->Pen();
        if (entity->GetId() == keptId) {
            EXPECT_EQ(pen.GetColor(), Color8(255, 0, 0));
            EXPECT_EQ(entity->Flags().displayMode, 4);
            EXPECT_FLOAT_EQ(pen.GetWeight(), 2.0f);
            EXPECT_EQ(entity->Flags().shown, 1);
        } else {
            EXPECT_EQ(entity->Flags().shown, 0);
            hidden += 1;
            EXPECT_EQ(pen.GetColor(), pen0.GetColor()) << "the others keep their pen";
            EXPECT_EQ(entity->Flags().displayMode, mode0);
            EXPECT_FLOAT_EQ(pen.GetWeight(), pen0.GetWeight());
        }
        EXPECT_EQ(entity->Flags().selected, 0);
    }
    DOC_BindDocument(nullptr);
    ModelList = model;
    ViewList = views;
    EXPECT_EQ(found, 3);
    EXPECT_EQ(hidden, 2);
}

}  // namespace
}  // namespace torvex::test

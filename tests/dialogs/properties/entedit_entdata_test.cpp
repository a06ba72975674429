// The entity data page in the Edit Object window, in the program's wiring:
// the item maps of the display-mode and arrowhead drop-downs, the width
// list, values merged over objects of mixed kinds, and Apply writing only
// the rows the user changed (nothing at all, not even an undo step, when
// nothing changed).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "modeling/acis/queries/measure.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/enttypes.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_entdata.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/ports/beep_port.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"
#include "tests/dialogs/properties/entedit_fixture.h"
#include "tests/support/color_dialog_user.h"

namespace torvex::test {
namespace {

// The two maps are inverses over the five items, but not outside them: mode 0 shows as item 0, and
// item 0 reads back as mode 4. A mode without an item of its own would therefore change if the
// page wrote back what it shows.
TEST(EntDataItems, DisplayAndArrowItemsMapBothWays) {
    const int modeOfItem[5] = {4, 5, 3, 2, 1};
    for (int item = 0; item < 5; ++item) {
        EXPECT_EQ(entdata_DisplayMode(item), modeOfItem[item]) << item;
        EXPECT_EQ(entdata_DisplayItem(modeOfItem[item]), item) << item;
    }
    // Modes outside 1 to 5 fall back to the first item, so the list has something to show for
    // them.
    for (int mode : {0, 6, 200})
        EXPECT_EQ(entdata_DisplayItem(mode), 0) << mode;
    // An item past the end answers mode 2, which is not the mode of item 0, so the two fallbacks
    // do not mirror one another.
    EXPECT_EQ(entdata_DisplayMode(7), 2);
    // Style 4 stands first, which shifts its neighbours: items 1 to 3 equal their style, while
    // items 4 to 7 are one less than theirs, so item 4 is style 5 and item 7 is style 8.
    const int styleOfItem[8] = {4, 1, 2, 3, 5, 6, 7, 8};
    for (int item = 0; item < 8; ++item) {
        EXPECT_EQ(entdata_ArrowStyle(item), styleOfItem[item]) << item;
        EXPECT_EQ(entdata_ArrowItem(true, styleOfItem[item]), item) << item;
        // A hidden end shows as no arrowhead whatever its style.
        EXPECT_EQ(entdata_ArrowItem(false, styleOfItem[item]), 0) << item;
    }
    // A style past the table falls back to item 0 even though the end is shown.
    EXPECT_EQ(entdata_ArrowItem(true, 9), 0);
}

// Drives the page as a user would: Show selects and opens, Choose and Apply send the events a
// click would raise, and the tests then read the entities and the undo count. The page is
// registered before a window opens, and the window is closed before the colour table goes.
class EntDataPage : public EntEditFixture {
  protected:
    void SetUp() override {
        EntEditFixture::SetUp();
        // A fatal assertion in the base set-up returns from that function alone, so without this
        // check the set-up would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        entedit_RegisterPage(ENTEDIT_ENTDATA_ROW, entedit_MakeEntityDataPage);
        colortable_Create();
    }
    void TearDown() override {
        // Tear-down runs in the reverse order of set-up: the window closes while the colour table
        // and the fixture's model still exist.
        EntEdit_Show(0);
        colortable_Delete();
        EntEditFixture::TearDown();
    }
    // Opens the window over the entities and answers the page.
    kelEntDataEditPage* Show(const std::vector<EntData*>& entities) {
        // The selection is made before the window opens, and the refresh then has the page take it
        // up. Tests call this again with the window still open to move the page to other objects.
        // The answer is null when there is no window or its page is of another class, so callers
        // check it before use.
        Select(entities);
        EntEdit_Show(1);
        EntEdit_Refresh(0);
        kelEntEditDlgC* window = EntEdit_Dialog();
        return window != nullptr ? dynamic_cast<kelEntDataEditPage*>(window->EntityDataPage()) : nullptr;
    }
    // The cast answers null when the id belongs to another kind of control. Selection, Choose and
    // Item use the result directly, so the id passed to them must be that of a drop-down on the
    // page.
    static kelDropDownControl* List(kelEntDataEditPage* page, int32_t id) {
        return dynamic_cast<kelDropDownControl*>(page->FindControl(id));
    }
    static int32_t Selection(kelEntDataEditPage* page, int32_t id) {
        // With no current item the answer is -1, which is how the tests recognise a row whose
        // values differ between the objects.
        int32_t index = -1;
        return List(page, id)->GetCurSel(&index, nullptr, 0) ? index : -1;
    }
    // The user picks an item of a drop-down.
    static void Choose(kelEntDataEditPage* page, int32_t id, int32_t item) {
        // The item is set before the event is sent, because the event carries no item and the page
        // has to find the new one in the list. A failure here leaves this helper but not the test
        // that called it.
        ASSERT_TRUE(List(page, id)->SetCurSel(item));
        kelEvent changed(KEL_LIST_SELCHANGE, KEL_GROUP_RAW);
        page->HandleEvent(id, &changed);
    }
    static std::string Item(kelEntDataEditPage* page, int32_t id, int32_t item) {
        // The zeroed buffer makes the answer an empty string if no text is written for the item.
        char text[96] = {};
        List(page, id)->GetItemText(item, text, sizeof text);
        return text;
    }
    // The press goes to the window and not to the page, so Apply takes the same route as the real
    // button. The window must be open.
    static void Apply() {
        kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
        kelDialog::SendEvent(EntEdit_Dialog(), ENTEDIT_APPLY, &pushed);
    }
    // The name field is reached through the window, unlike the drop-downs, which are found on the
    // page.
    static std::string NameField() {
        char text[96] = {};
        EntEdit_Dialog()->GetItemText(ENTDATA_NAME, text, sizeof text);
        return text;
    }
};

// The sign of a width tells its kind: negative is a world width in inches, positive a width in
// device units. So -0.01 reads 0.01\" in inches and 0.01 x 25.4 = 0.254mm in millimetres, while
// 3.0 reads as 3 followed by its unit.
TEST(EntDataItems, AWorldWidthShowsInInchesOrMillimetresAndADeviceWidthInUnits) {
    TXT_DisplayPrefs prefs;
    prefs.UnitType = UNIT_INCH;
    // The provider holds a reference to the local prefs, so the later change of UnitType takes
    // effect without registering again. It must be cleared before prefs goes out of scope.
    TXT_SetDisplayPrefsProvider([&prefs] { return prefs; });
    using Item = kelEntDataEditPage::WidthItem;
    EXPECT_EQ(kelEntDataEditPage::WidthText(Item{3, -0.01f}), "0.01\"");
    prefs.UnitType = UNIT_MM;
    EXPECT_EQ(kelEntDataEditPage::WidthText(Item{3, -0.01f}), "0.254mm");
    // Finding the text at position 0 is a test of how it starts, and leaves the wording of the
    // unit open.
    EXPECT_EQ(kelEntDataEditPage::WidthText(Item{3, 3.0f}).rfind("3 ", 0), 0u);
    TXT_SetDisplayPrefsProvider(nullptr);
}

TEST_F(EntDataPage, TheProgramRegistersThePageInItsRow) {
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    kelEntDataEditPage* page = Show({line});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Objects().size(), 1u);
    // The status line names the line the page took.
    char name[64] = {};
    // The expected name is asked of the line itself, since a default name carries the id and so
    // cannot be written out here.
    line->DefaultName(name, sizeof name, 0);
    EXPECT_NE(EntEdit_Dialog()->StatusText().find(name), std::string::npos) << EntEdit_Dialog()->StatusText();
}

TEST_F(EntDataPage, TheWidthListHoldsTheNamedWidthsTheDeviceWidthsAndTheLinesOwn) {
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    LineClass* b = AddLine({0, 1, 0}, {1, 1, 0});
    LineClass* c = AddLine({0, 2, 0}, {1, 2, 0});
    // The three lines cover the three cases: -0.02 is a world width that must be listed, 3.0
    // repeats a device width already there and must not add a second, and 0.5 is neither a world
    // width nor a whole device unit and must stay out.
    a->Pen().SetWeight(-0.02f);
    b->Pen().SetWeight(3.0f);
    c->Pen().SetWeight(0.5f);
    kelEntDataEditPage* page = Show({a, b, c});
    ASSERT_NE(page, nullptr);
    std::vector<float> widths;
    for (const auto& item : page->Widths())
        widths.push_back(item.width);
    int devices = 0, threes = 0, world002 = 0;
    // World widths are negative, so going from thin to wide means going down: -0.01 comes before
    // -0.02. Starting from 0 lets any first world width pass.
    float lastWorld = 0.0f;
    bool worldFirst = true, seenDevice = false;
    for (float w : widths) {
        // Catches the gap between the two kinds, zero included; the 0.5 of the third line would
        // fail here.
        EXPECT_FALSE(w > -1e-6f && w < 1.0f) << "a width of " << w << " is listed";
        if (w >= 1.0f) {
            seenDevice = true;
            ++devices;
            threes += static_cast<int>(w) == 3 ? 1 : 0;
        } else {
            // Once a device width has been seen, a later world width turns this false for good.
            worldFirst = worldFirst && !seenDevice;
            // From the thinnest world width to the widest.
            EXPECT_LT(w, lastWorld + 1e-7f);
            lastWorld = w;
            // Compared within a tolerance because -0.02 has no exact float. The count must be one
            // whether the width was in the list already or came from the line.
            world002 += std::fabs(w + 0.02f) < 1e-6f ? 1 : 0;
        }
    }
    EXPECT_TRUE(worldFirst);
    EXPECT_EQ(devices, 4);
    EXPECT_EQ(threes, 1);
    EXPECT_EQ(world002, 1);
    // The widths differ: nothing is selected.
    EXPECT_EQ(Selection(page, ENTDATA_WIDTH), -1);
    // The index comes from Widths() but is used on the list, so the two must run in step; other
    // tests choose the last width in the same way.
    EXPECT_EQ(Item(page, ENTDATA_WIDTH, static_cast<int32_t>(widths.size()) - 1).rfind("4 ", 0), 0u);
}

TEST_F(EntDataPage, MixedKindsShowTheSharedRowsAndANewWidthReachesTheLineOnly) {
    EntData* point = AddOfType(ENT_POINT);
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    EntData* solid = AddOfType(ENT_SOLID);
    // The weights the point and the solid start with are read and not assumed, so the check holds
    // whatever their defaults are.
    const float pointWeight = point->Pen().GetWeight();
    const float solidWeight = solid->Pen().GetWeight();
    kelEntDataEditPage* page = Show({point, line, solid});
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Objects().size(), 3u);
    // A device width of 4, the last item.
    const int32_t last = static_cast<int32_t>(page->Widths().size()) - 1;
    Choose(page, ENTDATA_WIDTH, last);
    // Counted right before Apply, so steps recorded while building the objects do not enter the
    // difference.
    const int16_t before = UndoCount();
    Apply();
    // One step for three selected objects, though the width reaches just one of them.
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_FLOAT_EQ(line->Pen().GetWeight(), 4.0f);
    EXPECT_FLOAT_EQ(point->Pen().GetWeight(), pointWeight);
    EXPECT_FLOAT_EQ(solid->Pen().GetWeight(), solidWeight);
}

TEST_F(EntDataPage, NamesMergeIgnoringCaseAndARetypedCaseWritesNothing) {
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    LineClass* b = AddLine({0, 1, 0}, {1, 1, 0});
    a->SetName("Rail");
    b->SetName("RAIL");
    kelEntDataEditPage* page = Show({a, b});
    ASSERT_NE(page, nullptr);
    // Names that differ only in case count as the same, and the field shows the spelling of the
    // first object.
    EXPECT_EQ(NameField(), "Rail");
    // The typed text matches the merged name when case is ignored, so the row counts as unchanged.
    // Were it written, b would lose its own spelling and an undo step would appear.
    EntEdit_Dialog()->SetItemText(ENTDATA_NAME, "rail");
    const int16_t before = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), before);
    char name[64] = {};
    EXPECT_STREQ(b->GetName(name, sizeof name), "RAIL");

    // A new name reaches both lines, and one undo gives each its own back.
    Show({a, b});
    EntEdit_Dialog()->SetItemText(ENTDATA_NAME, "Beam");
    Apply();
    EXPECT_STREQ(a->GetName(name, sizeof name), "Beam");
    EXPECT_STREQ(b->GetName(name, sizeof name), "Beam");
    // The two old spellings differ, so an undo that put one shared name back on both lines would
    // fail one of the next two checks.
    undo_Undo(0);
    EXPECT_STREQ(a->GetName(name, sizeof name), "Rail");
    EXPECT_STREQ(b->GetName(name, sizeof name), "RAIL");

    // Unnamed lines: their default names carry their ids, so they differ.
    LineClass* c = AddLine({0, 2, 0}, {1, 2, 0});
    LineClass* d = AddLine({0, 3, 0}, {1, 3, 0});
    Show({c, d});
    EXPECT_EQ(NameField(), "");
}

TEST_F(EntDataPage, ApplyWithNothingChangedRecordsNothingEvenForDisplayModeZero) {
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    // Mode 0 has no item and shows as item 0, which stands for mode 4. If Apply wrote rows the
    // user left alone, this line would go from 0 to 4.
    line->Flags().displayMode = 0;
    line->Flags().pickLock = 1;
    LineClass* other = AddLine({0, 1, 0}, {1, 1, 0});
    kelEntDataEditPage* page = Show({line, other});
    ASSERT_NE(page, nullptr);
    // The locked states differ: the box is mixed and, left so, writes nothing.
    EXPECT_TRUE(dynamic_cast<kelCheckBtnControl*>(page->FindControl(ENTDATA_LOCKED))->IsIndeterminate());
    const int16_t before = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), before);
    EXPECT_EQ(line->Flags().displayMode, 0);
    EXPECT_EQ(line->Flags().pickLock, 1);
    EXPECT_EQ(other->Flags().pickLock, 0);
}

TEST_F(EntDataPage, DefPointsShownAndLockedReachEveryObjectAndUndoTakesThemBack) {
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    CircleClass* b = AddCircle({0, 0, 0}, 2.0);
    kelEntDataEditPage* page = Show({a, b});
    ASSERT_NE(page, nullptr);
    // Item 0 is hidden and item 1 is shown, matching the value of the lowest bit of displayOptions
    // checked below.
    EXPECT_EQ(Selection(page, ENTDATA_DEFPOINTS), 0);
    Choose(page, ENTDATA_DEFPOINTS, 1);
    auto* box = dynamic_cast<kelCheckBtnControl*>(page->FindControl(ENTDATA_LOCKED));
    // No click event follows, unlike for the view pen box, so the page has to read this box when
    // Apply runs.
    box->SetCheck(1);
    Apply();
    for (EntData* e : std::vector<EntData*>{a, b}) {
        // The mask picks out the one bit this row sets; the rest of displayOptions is not under
        // test.
        EXPECT_EQ(e->Flags().displayOptions & 0x01, 1);
        EXPECT_EQ(e->Flags().pickLock, 1);
    }
    undo_Undo(0);
    for (EntData* e : std::vector<EntData*>{a, b})
        EXPECT_EQ(e->Flags().displayOptions & 0x01, 0);
}

TEST_F(EntDataPage, ANewColourReachesEveryObjectInOneUndoStep) {
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    CircleClass* b = AddCircle({0, 0, 0}, 2.0);
    a->Pen().SetColor(Color8(0, 0, 0));
    b->Pen().SetColor(Color8(0, 0, 255));
    kelEntDataEditPage* page = Show({a, b});
    ASSERT_NE(page, nullptr);
    // The colours differ: nothing selected; a listed colour chosen.
    EXPECT_EQ(Selection(page, ENTDATA_COLOR), -1);
    // The item is looked up by its colour, so this test does not depend on the order of the list.
    // The start value of -1 tells that red was not found.
    int32_t red = -1;
    for (std::size_t i = 0; i < page->Colors().size(); ++i)
        if (page->Colors()[i].color.Equal(Color8(255, 0, 0)))
            red = static_cast<int32_t>(i);
    ASSERT_GE(red, 0) << "red is not listed";
    Choose(page, ENTDATA_COLOR, red);
    const int16_t before = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_TRUE(a->Pen().GetColor().Equal(Color8(255, 0, 0)));
    EXPECT_TRUE(b->Pen().GetColor().Equal(Color8(255, 0, 0)));
    // The lines started black and blue, so the undo has to keep a colour per object and not one
    // for the whole step.
    undo_Undo(0);
    EXPECT_TRUE(a->Pen().GetColor().Equal(Color8(0, 0, 0)));
    EXPECT_TRUE(b->Pen().GetColor().Equal(Color8(0, 0, 255)));
}

TEST_F(EntDataPage, TheChooserCancelledRestoresTheItemAndAListedColourChosenSelectsIt) {
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    line->Pen().SetColor(Color8(0, 0, 0));
    kelEntDataEditPage* page = Show({line});
    ASSERT_NE(page, nullptr);
    const int32_t shown = Selection(page, ENTDATA_COLOR);
    // The last item holds no colour but opens the chooser.
    const int32_t other = List(page, ENTDATA_COLOR)->GetCount() - 1;
    const std::size_t listed = page->Colors().size();
    // The answer to the chooser is set up first, because the dialog opens and closes inside the
    // Choose below.
    UseColorDialog([](QColorDialog* d) { d->reject(); });
    Choose(page, ENTDATA_COLOR, other);
    // With the earlier item selected again the colour row counts as unchanged, which is why the
    // Apply that follows records no step.
    EXPECT_EQ(Selection(page, ENTDATA_COLOR), shown);
    const int16_t before = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), before);
    EXPECT_TRUE(line->Pen().GetColor().Equal(Color8(0, 0, 0)));

    // A custom colour equal to a listed one selects that item, adding none.
    page = Show({line});
    UseColorDialog([](QColorDialog* d) {
        d->setCurrentColor(QColor(255, 0, 0));
        d->accept();
    });
    Choose(page, ENTDATA_COLOR, List(page, ENTDATA_COLOR)->GetCount() - 1);
    EXPECT_EQ(page->Colors().size(), listed);
    // Item 2 is red, so the chooser's colour has landed on the listed item. The unchanged size of
    // Colors() shows that no second red was added.
    EXPECT_EQ(Item(page, ENTDATA_COLOR, Selection(page, ENTDATA_COLOR)), Item(page, ENTDATA_COLOR, 2));
    Apply();
    EXPECT_TRUE(line->Pen().GetColor().Equal(Color8(255, 0, 0)));
}

TEST_F(EntDataPage, AGroupsNewColourIsTakenBackFromEveryMemberByOneUndo) {
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    CircleClass* b = AddCircle({0, 0, 0}, 1.0);
    // The members start with different colours, so giving both the same colour back, or restoring
    // the group alone, would fail below.
    a->Pen().SetColor(Color8(0, 0, 0));
    b->Pen().SetColor(Color8(0, 0, 255));
    auto* group = new GroupClass();
    ASSERT_TRUE(ModelList->Append(group));
    group->AddMember(a);
    group->AddMember(b);
    kelEntDataEditPage* page = Show({group});
    ASSERT_NE(page, nullptr);
    // The page counts the group as one object; its members are reached through it and are not
    // listed beside it.
    ASSERT_EQ(page->Objects().size(), 1u);
    Choose(page, ENTDATA_COLOR, 2);  // red, after black and white
    Apply();
    undo_Undo(0);
    EXPECT_TRUE(a->Pen().GetColor().Equal(Color8(0, 0, 0)));
    EXPECT_TRUE(b->Pen().GetColor().Equal(Color8(0, 0, 255)));
}

// The active drawing view at scale 2.
class ScaleTwo : public EntServices {
  public:
    // Answers 2 whatever the entity, so the expected pattern scale is a plain doubling and no real
    // view has to exist.
    double auxview_GetScale(const EntData*) const override { return 2.0; }
};

TEST_F(EntDataPage, TheViewPenSetAndClearedGivesThePatternScaleBackExactly) {
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    // Gives the line an owning view. No view with this id is made, since the scale comes from the
    // replaced services.
    line->Flags().ownerViewId = 7;
    line->Pen().SetPatScale(0.3f);
    ScaleTwo scale;
    EntServices* program = &ent_Services();
    // Each call opens the page afresh, flips the box and applies, so the first call sets the flag
    // and the second clears it. A failed assertion inside leaves the lambda and not the test.
    auto toggleAndApply = [&] {
        kelEntDataEditPage* page = Show({line});
        ASSERT_NE(page, nullptr);
        auto* box = dynamic_cast<kelCheckBtnControl*>(page->FindControl(ENTDATA_VIEWPEN));
        box->SetCheck(box->IsChecked() ? 0 : 1);
        kelEvent clicked(KEL_CHECK_CLICKED, KEL_GROUP_CHECKBTN);
        page->HandleEvent(ENTDATA_VIEWPEN, &clicked);
        // The services are swapped around Apply alone, so opening the page and the click run with
        // the program's own. They must be put back before the local object goes out of scope.
        ent_SetServices(&scale);
        Apply();
        ent_SetServices(program);
    };
    toggleAndApply();
    EXPECT_TRUE(line->Flags().TestBits(FLAG_PEN_UNSCALED, 1));
    // 0.3 x 2 = 0.6: setting the flag multiplies the pattern scale by the view's scale.
    EXPECT_FLOAT_EQ(line->Pen().GetPatScale(), 0.6f);
    toggleAndApply();
    EXPECT_FALSE(line->Flags().TestBits(FLAG_PEN_UNSCALED, 1));
    // Compared exactly, where the check above allows rounding. Doubling and halving a float loses
    // nothing, so 0.3 must come back bit for bit.
    EXPECT_EQ(line->Pen().GetPatScale(), 0.3f);
}

TEST_F(EntDataPage, ALayerDeletedWhileTheWindowIsOpenIsRefusedAndTheOtherRowsApply) {
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    const int16_t layer = CurrentLayerTable->AddLayer("Doomed", 0, 0);
    ASSERT_GE(layer, 0);
    kelEntDataEditPage* page = Show({line});
    ASSERT_NE(page, nullptr);
    int32_t at = -1;
    // Selected by the layer's number and not by item position, so Choose does not fit and the
    // event is sent by hand.
    ASSERT_TRUE(List(page, ENTDATA_LAYER)->SelectByData(layer, &at));
    kelEvent changed(KEL_LIST_SELCHANGE, KEL_GROUP_RAW);
    page->HandleEvent(ENTDATA_LAYER, &changed);
    // A second changed row shows that the refusal of one row does not hold back the others; item 1
    // stands for mode 5.
    Choose(page, ENTDATA_DISPLAY, 1);
    // The layer goes after it was chosen, so the page still holds a number the table no longer has
    // when Apply runs.
    ASSERT_NE(CurrentLayerTable->DeleteLayer(layer, 0, 0), 0);
    const int16_t before = line->GetLayer();
    Apply();
    EXPECT_EQ(line->GetLayer(), before);
    EXPECT_EQ(line->Flags().displayMode, 5);
    // The user is told of the refusal once.
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(EntDataPage, TheLayerTreeIndentsEachDepthAndARefreshKeepsTheChosenLayer) {
    const int16_t top = CurrentLayerTable->AddLayer("Frame", 0, 0);
    // The second argument is the parent, which builds Frame > Bolts > Nuts. An item is indented by
    // three spaces for each level below the top: three for Bolts and six for Nuts.
    const int16_t child = CurrentLayerTable->AddLayer("Bolts", top, 0);
    const int16_t grandchild = CurrentLayerTable->AddLayer("Nuts", child, 0);
    ASSERT_GE(grandchild, 0);
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    line->SetLayer(child, line);
    kelEntDataEditPage* page = Show({line});
    ASSERT_NE(page, nullptr);
    int32_t at = -1;
    ASSERT_TRUE(List(page, ENTDATA_LAYER)->FindItemByData(child, &at, -1));
    EXPECT_EQ(Item(page, ENTDATA_LAYER, at), "   Bolts");
    ASSERT_TRUE(List(page, ENTDATA_LAYER)->FindItemByData(grandchild, &at, -1));
    EXPECT_EQ(Item(page, ENTDATA_LAYER, at), "      Nuts");
    EXPECT_EQ(Item(page, ENTDATA_LAYER, Selection(page, ENTDATA_LAYER)), "   Bolts");
    // Renaming keeps the layer's number. The refresh rebuilds the text and must find the selection
    // again by that number, as the old text is gone.
    CurrentLayerTable->Rename(child, "Screws");
    page->RefreshValues();
    EXPECT_EQ(Item(page, ENTDATA_LAYER, Selection(page, ENTDATA_LAYER)), "   Screws");
}

TEST_F(EntDataPage, OneNameForSeveralDimensionsIsRefusedAndTheOtherRowsApply) {
    EntData* first = AddOfType(ENT_DIMENSION);
    EntData* second = AddOfType(ENT_DIMENSION);
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    first->SetName("D1");
    second->SetName("D2");
    kelEntDataEditPage* page = Show({first, second, line});
    ASSERT_NE(page, nullptr);
    // The name would reach two dimensions, so the whole name row is refused, for the line as well,
    // while the display row still goes through as one step.
    EntEdit_Dialog()->SetItemText(ENTDATA_NAME, "Width");
    Choose(page, ENTDATA_DISPLAY, 1);
    const int16_t before = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), before + 1);
    char name[64] = {};
    EXPECT_STREQ(first->GetName(name, sizeof name), "D1");
    EXPECT_STREQ(second->GetName(name, sizeof name), "D2");
    EXPECT_EQ(first->Flags().displayMode, 5);
    EXPECT_EQ(second->Flags().displayMode, 5);
    EXPECT_EQ(line->Flags().displayMode, 5);
    EXPECT_NE(std::string(line->GetName(name, sizeof name)), "Width");
    EXPECT_EQ(Boxes().size(), 1u);
}

// Adds what the plane and naming tests need: building objects into the model, and reading an
// object's name, points and volume so that states before and after can be compared.
class EntDataSurfaces : public EntDataPage {
  protected:
    SurfClass* AddPlane() {
        SurfClass* plane = plane_New(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0);
        // A non-fatal check, because a fatal assertion cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(ModelList->Append(plane));
        return plane;
    }
    EntData* Keep(EntData* e) {
        EXPECT_TRUE(ModelList->Append(e));
        return e;
    }
    static std::string NameOf(const EntData* e) {
        // An object without a name may answer null; taking that as an empty string lets unnamed
        // objects be compared like named ones.
        const char* name = e->Name();
        return name != nullptr ? name : "";
    }
    static std::vector<Pt3D> PointsOf(EntData* e) {
        // A negative count is taken as none, since turned into a size it would ask for an enormous
        // vector.
        std::vector<Pt3D> points(static_cast<std::size_t>(std::max(e->NumDefPts(), 0)));
        for (std::size_t i = 0; i < points.size(); ++i)
            e->GetPts(&points[i], static_cast<int32_t>(i));
        return points;
    }
    // The volume of a solid's body; 0 for any other object.
    static double VolumeOf(EntData* e) {
        // Answering 0 for objects without a body lets one comparison serve all the kinds in the
        // naming test.
        auto* solid = dynamic_cast<SolidClass*>(e);
        double volume = 0;
        if (solid != nullptr)
            EXPECT_EQ(GEI_BodyVolume(solid->data.Body, &volume), 1);
        return volume;
    }
    static void Click(kelEntDataEditPage* page, int32_t id) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(page->FindControl(id));
        // The box is flipped before the event goes out, so the page finds the new state when it
        // handles the click.
        box->SetCheck(box->IsChecked() ? 0 : 1);
        kelEvent clicked(KEL_CHECK_CLICKED, KEL_GROUP_CHECKBTN);
        page->HandleEvent(id, &clicked);
    }
};

TEST_F(EntDataSurfaces, TheRowsShowOnlyForPlanesAlone) {
    SurfClass* a = AddPlane();
    SurfClass* b = AddPlane();
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    // One line among the planes is enough to hide the surface rows; the second Show, without it,
    // brings them back.
    kelEntDataEditPage* page = Show({a, b, line});
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->SurfaceRows());
    page = Show({a, b});
    EXPECT_TRUE(page->SurfaceRows());
}

TEST_F(EntDataSurfaces, TheSwitchMovesTheStyleAndEnablesTheSecondColour) {
    SurfClass* plane = AddPlane();
    // Both fields start from known values, so the switch begins off and the first click is sure to
    // turn it on.
    plane->fields.sizeStyle = 0;
    plane->fields.clipping = 0;
    kelEntDataEditPage* page = Show({plane});
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->SurfaceRows());
    EXPECT_EQ(Selection(page, ENTDATA_SURF_STYLE), 0);
    Click(page, ENTDATA_SURF_SWITCH);
    EXPECT_EQ(Selection(page, ENTDATA_SURF_STYLE), 1);
    // Asks the native window, so it checks what the user could really click and not a flag kept by
    // the page.
    EXPECT_TRUE(IsWindowEnabled(page->FindControl(ENTDATA_SURF_COLOR)->GetHwnd()) != 0);
    Click(page, ENTDATA_SURF_SWITCH);
    EXPECT_EQ(Selection(page, ENTDATA_SURF_STYLE), 0);
    EXPECT_FALSE(IsWindowEnabled(page->FindControl(ENTDATA_SURF_COLOR)->GetHwnd()) != 0);
    // Three clicks leave the switch on, and the two before it show that going on and off again
    // returns the style to 0.
    Click(page, ENTDATA_SURF_SWITCH);
    Apply();
    EXPECT_EQ(plane->fields.clipping, 1);
    EXPECT_EQ(plane->fields.sizeStyle, 1);
    // Undo gives the plane its fields back.
    undo_Undo(0);
    EXPECT_EQ(plane->fields.clipping, 0);
    EXPECT_EQ(plane->fields.sizeStyle, 0);
}

TEST_F(EntDataSurfaces, ModeTwoCopiesThePenColourAndDifferingSecondColoursStay) {
    SurfClass* a = AddPlane();
    SurfClass* b = AddPlane();
    // The planes differ in both mode and colour, so the second colour row shows no selection and
    // counts as unchanged when the pen colour is applied.
    a->fields.capMode = 0;
    a->fields.capColor = Color8(0, 255, 0);
    b->fields.capMode = 5;
    b->fields.capColor = Color8(0, 0, 255);
    kelEntDataEditPage* page = Show({a, b});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Selection(page, ENTDATA_SURF_COLOR), -1);
    // A new pen colour leaves second colours that differ as they were.
    Choose(page, ENTDATA_COLOR, 2);
    Apply();
    EXPECT_EQ(a->fields.capMode, 0);
    EXPECT_EQ(b->fields.capMode, 5);
    EXPECT_TRUE(b->fields.capColor.Equal(Color8(0, 0, 255)));

    // Mode 2 copies the pen colour.
    page = Show({a});
    // Item 2 of this list gives mode 2, where the second colour follows the pen. The result is
    // compared with the plane's own pen, whatever the first half left it at.
    Choose(page, ENTDATA_SURF_COLOR, 2);
    Apply();
    EXPECT_EQ(a->fields.capMode, 2);
    EXPECT_TRUE(a->fields.capColor.Equal(a->Pen().GetColor()));
}

// A name typed on the page and applied, for each kind of object the page
// takes: the object takes it, one Undo gives back the old name and nothing
// else of the object changes (a solid keeps its body and sizes: the name is
// no snapshot of it), and Redo gives the new name again.
TEST_F(EntDataSurfaces, ANameOfAnyKindIsUndoneAndRedoneByTheNameAlone) {
    const Pt3D o(0, 0, 0);
    const Pt3D square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Holds a maker for each kind and not an object, so all 16 rounds, eight kinds by two old
    // names, start from a fresh entity.
    const struct {
        const char* name;
        std::function<EntData*()> make;
    } kinds[] = {
        {"line",
         [&] {
             return AddLine(o, {1, 0, 0});
         }},
        {"circle", [&] { return AddCircle(o, 2); }},
        {"point", [&] { return Keep(new PointClass(Pt3D(1, 2, 3))); }},
        {"mesh", [&] { return Keep(new MeshClass(square, 4)); }},
        {"plane", [&] { return AddPlane(); }},
        {"sphere", [&] { return Keep(new SphereClass(o, 2)); }},
        {"block", [&] { return Keep(new BlockClass(o, 1, 2, 3)); }},
        {"cylinder", [&] { return Keep(new CylinderClass(o, 1, 1, 4)); }},
    };
    for (const auto& kind : kinds) {
        // The empty name checks that undo returns an object to having no name, and does not leave
        // it with a default or the new one.
        for (const char* before : {"", "Old"}) {
            SCOPED_TRACE(testing::Message() << kind.name << " named \"" << before << "\"");
            EntData* e = kind.make();
            ASSERT_NE(e, nullptr);
            e->SetName(before);
            // Points and volume are taken before the rename, and serve as the reference after both
            // the undo and the redo.
            const std::vector<Pt3D> points = PointsOf(e);
            const double volume = VolumeOf(e);
            ASSERT_NE(Show({e}), nullptr);
            EntEdit_Dialog()->SetItemText(ENTDATA_NAME, "Renamed");
            const int16_t undos = UndoCount();
            Apply();
            EXPECT_EQ(UndoCount(), undos + 1);
            EXPECT_EQ(NameOf(e), "Renamed");
            // The window is closed first, so undo and redo have to work from the recorded step
            // without the page.
            EntEdit_Show(0);
            undo_Undo(0);
            EXPECT_EQ(NameOf(e), before);
            EXPECT_EQ(PointsOf(e), points);
            EXPECT_DOUBLE_EQ(VolumeOf(e), volume);
            undo_Redo(0);
            EXPECT_EQ(NameOf(e), "Renamed");
            EXPECT_EQ(PointsOf(e), points);
            EXPECT_DOUBLE_EQ(VolumeOf(e), volume);
        }
    }
}

}  // namespace
}  // namespace torvex::test

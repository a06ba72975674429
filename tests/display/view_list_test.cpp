// The view list: the standard views of a new document, finding and applying
// views, the named-view menus and the check marks of the View menu.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/display/view/view_list.h"
#include "tests/display/view_fixture.h"

namespace {

using torvex::test::ViewFixture;

class ViewList_ : public ViewFixture {};

TEST_F(ViewList_, NewDocumentGetsEightStandardViewsOnceReAimedByName) {
    view_RedefineStandardViews(0);
    ASSERT_EQ(views_.Count(), 8);
    const char* names[9] = {"", "Right", "Front", "Top", "Left", "Back", "Bottom", "Isometric", "Trimetric"};
    ViewClass* bySubtype[9] = {};
    for (uint8_t s = 1; s <= 8; ++s) {
        bySubtype[s] = view_FindViewBySubtype(s);
        ASSERT_NE(bySubtype[s], nullptr) << int(s);
        EXPECT_STREQ(bySubtype[s]->GetViewName(), names[s]);
        EXPECT_EQ(bySubtype[s]->Data().sMaxX, 400);
    }
    EXPECT_NEAR(view_FindViewBySubtype(2)->Data().eye.y, -500, 1e-9);
    // Creating them changed neither current view.
    EXPECT_EQ(gWindowView, nullptr);
    EXPECT_EQ(gCurView, nullptr);

    view_RedefineStandardViews(1);
    EXPECT_EQ(views_.Count(), 8);
    for (uint8_t s = 1; s <= 8; ++s)
        EXPECT_EQ(view_FindViewBySubtype(s), bySubtype[s]);
    // The aerospace front view looks from -x.
    EXPECT_NEAR(bySubtype[2]->Data().eye.x, -500, 1e-9);
    EXPECT_NEAR(bySubtype[2]->Data().eye.y, 0, 1e-9);
}

TEST_F(ViewList_, FindingPassesOverViewsThatAreNotLive) {
    ViewClass* deleted = AddView(3, "Top");
    deleted->Flags().deleteState = ENT_DELETED;
    ViewClass* hidden = AddView(3, "Top");
    hidden->Flags().shown = 0;
    ViewClass* live = AddView(3, "Top");
    live->Data().perspectiveDistance = 0;
    EXPECT_EQ(view_FindViewByName("TOP"), live);
    EXPECT_EQ(live->Data().perspectiveDistance, -100);  // a stored 0 becomes "off, 100"
    EXPECT_EQ(view_FindViewBySubtype(3), live);
    EXPECT_EQ(view_FindViewByName("Front"), nullptr);
    EXPECT_EQ(view_FindViewByName(nullptr), nullptr);
}

TEST_F(ViewList_, NamedViewMenus) {
    AddView(3, "Top");
    view_BuildViewMenu();
    EXPECT_EQ(host_.menus[140].size(), 1u);
    EXPECT_FALSE(host_.Enabled(132, 18));
    EXPECT_FALSE(host_.Enabled(132, 19));

    AddView(20, "North");
    AddView(20, "Gone")->Flags().deleteState = ENT_DELETED;
    AddView(20, "South");
    AddView(20, "East");
    view_BuildViewMenu();
    for (int16_t menu : {140, 148, 165}) {
        const auto& items = host_.menus[menu];
        ASSERT_EQ(items.size(), 4u);
        EXPECT_EQ(host_.MenuTexts(menu), (std::vector<std::string>{"first", "North", "South", "East"}));
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(items[static_cast<std::size_t>(n)].command, menu * 256 + n);
    }
    EXPECT_TRUE(host_.Enabled(132, 18));
    EXPECT_TRUE(host_.Enabled(132, 19));
    EXPECT_STREQ(view_NamedViewAt(2)->GetViewName(), "South");
}

TEST_F(ViewList_, ApplyingAView) {
    ViewClass* top = AddView(3, "Top");
    ViewClass* front = AddView(2, "Front");
    EXPECT_EQ(view_ApplyView(VIEW_APPLY_SUBTYPE, 3, ""), 3);
    EXPECT_EQ(gWindowView, top);
    EXPECT_EQ(host_.stores, 1);
    EXPECT_TRUE(host_.Checked(132, 5));  // item k + 2 of standard view k
    EXPECT_FALSE(host_.Checked(132, 4));

    // Kind 3 changes the current views but neither the record nor the marks.
    EXPECT_EQ(view_ApplyView(VIEW_APPLY_QUIET, 2, ""), 2);
    EXPECT_EQ(gWindowView, front);
    EXPECT_EQ(host_.stores, 1);
    EXPECT_TRUE(host_.Checked(132, 5));

    EXPECT_EQ(view_ApplyView(VIEW_APPLY_NAME, 0, "top"), 3);
    EXPECT_EQ(gCurView, top);
    EXPECT_EQ(view_ApplyView(VIEW_APPLY_NAME, 0, "nowhere"), 0);
    EXPECT_EQ(view_ApplyView(7, 3, ""), 0);
    host_.window = -1;  // no current window: nothing changes
    EXPECT_EQ(view_ApplyView(VIEW_APPLY_SUBTYPE, 2, ""), 0);
    EXPECT_EQ(gWindowView, top);
}

TEST_F(ViewList_, CreatingANamedView) {
    host_.width = 300;
    host_.height = 150;
    host_.startScale = 2.0;
    ViewClass* v = view_CreateViewFromEye(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0), 20, "Mine");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(gWindowView, v);
    EXPECT_EQ(v->IsSubType(), 20);
    EXPECT_EQ(v->Data().sMaxX, 300);
    // Scale 2: one unit is 144 pixels; the window is centred on the world origin.
    EXPECT_DOUBLE_EQ(v->Data().xScale, 144);
    EXPECT_DOUBLE_EQ(v->Data().viewMin.x + v->Data().viewMax.x, 0);
    EXPECT_EQ(host_.changedMarks, 1);
    EXPECT_EQ(host_.menus[140].size(), 2u);
    EXPECT_EQ(host_.stores, 1);

    ViewList = nullptr;  // no document: nothing is made
    EXPECT_EQ(view_CreateStandardView(3, 0, "Top"), nullptr);
    ViewList = &views_;
}

TEST_F(ViewList_, CheckMarksFollowTheWindowView) {
    AddView(20, "North", true);
    view_UpdateViewMenu();
    EXPECT_TRUE(host_.Checked(132, 18));
    for (int16_t item = 3; item <= 10; ++item)
        EXPECT_FALSE(host_.Checked(132, item));
    EXPECT_EQ(host_.horizontalBar, 100);  // the window lies right of and above the empty model
    EXPECT_EQ(host_.verticalBar, 0);
}

}  // namespace

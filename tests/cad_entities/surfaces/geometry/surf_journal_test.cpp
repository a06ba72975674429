// A skin through three circles in the running program (under xvfb-run), driven
// by journal through the real getter: one circle moved by the Translate tool and
// Edit > Regenerate drag the skin with it, Edit > Undo puts both back, and Save
// As writes the skin with its three section links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_menu.h"
#include "modeling/tools/xform/xform_palette.h"
#include "platform/kernel/bodies/query.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class SkinJournal : public DrawingSessionTest {};

tvk::Box3 BoxOf(const ASurfClass& s) {
    return s.body.body ? tvk::boundingBox(*s.body.body) : tvk::Box3{};
}

TEST_F(SkinJournal, ASkinFollowsAMovedSectionAndUndoPutsItBack) {
    std::vector<CircleClass*> circles;
    ASurfClass* skin = nullptr;
    DrawingSession s = Session();
    s.Wait(200)
        .Do([&] {
            for (int k = 0; k < 3; ++k) {
                auto* circle = new CircleClass(Pt3D(30, 20, 10.0 * k), 4.0, Pt3D(0, 0, 1));
                circle->Flags().shown = 1;
                circle->Update();
                ASSERT_TRUE(ModelList->Append(circle));
                circles.push_back(circle);
            }
            skin = new ASurfClass();
            skin->SetSubType(SURF_SKINNED);
            skin->Flags().shown = 1;
            for (CircleClass* c : circles)
                link_Add(c, skin, LINK_SURFACE_SKIN, 0, 1);
            ASSERT_EQ(skin->Update(), 1);
            ASSERT_TRUE(ModelList->Append(skin));
            gSelect->Select(circles[2], true, 1, true);
        })
        .Menu(MENU_VIEW, 1)
        .Wait(200)
        .Palette(XFORM_PALETTE_ID, XFORM_ITEM_TRANSLATE)
        .Move({30, 24, 0})
        .Wait(200)
        .Click({30, 24, 0})
        .Wait(200)
        .Move({30, 14, 0})
        .Wait(200)
        .Click({30, 14, 0})
        .Wait(300)
        .Escape()
        .Wait(200)
        .Menu(MENU_EDIT, 21)  // Edit > Regenerate
        .Wait(300);
    tvk::Box3 moved;
    Pt3D centre;
    s.Do([&] {
         ASSERT_NE(skin, nullptr);
         moved = BoxOf(*skin);
         centre = circles[2]->RefPts(0);
     })
        .Undo()
        .Wait(300)
        .SaveAs()
        .Wait(300);
    ASSERT_TRUE(Run(s));
    ASSERT_NE(skin, nullptr);
    EXPECT_NEAR(centre.y, 10.0, 1e-9) << "the circle moved";
    // Moved: the top section went 10 down in y, and the skin with it.
    EXPECT_NEAR(moved.min.y, 6.0, 1e-3);
    EXPECT_GE(moved.max.y, 24.0 - 1e-3) << "the lower circles stay";
    // Undone: the three circles one above the other again.
    const tvk::Box3 back = BoxOf(*skin);
    EXPECT_NEAR(back.min.y, 16.0, 1e-3);
    EXPECT_NEAR(back.max.y, 24.0, 1e-3);
    EXPECT_NEAR(back.max.z, 20.0, 1e-3);
    EXPECT_EQ(skin->fields.FailureState, 0);

    const std::vector<EntityRow> rows = Saved();
    int skins = 0;
    for (const EntityRow& r : rows)
        if (r.type == 15 && r.subType == SURF_SKINNED) {
            ++skins;
            int sections = 0;
            for (const std::string& l : r.links)
                sections += l.rfind(std::to_string(LINK_SURFACE_SKIN) + " ", 0) == 0 ? 1 : 0;
            EXPECT_EQ(sections, 3);
        }
    EXPECT_EQ(skins, 1);
}

}  // namespace
}  // namespace torvex::test

// The surface pages in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: a line revolved
// with the Surfaces palette's revolution tool about two clicked points, the
// surface selected, Window > Edit Object opens the window on its page, an
// angle of 90 typed and applied, File > Save As; the document read back
// holds the revolution with that angle; the rebuild on Apply kept its face id.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/surface/surface_primary_pages.h"
#include "modeling/dialogs/properties/surface/surface_skin_page.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/surfaces/surftools.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/dialogs/properties/entedit_user.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

constexpr int32_t kRevolvedPage = 21, kSkinPage = 84;

std::vector<ASurfClass*> LiveSurfaces(uint8_t kind) {
    std::vector<ASurfClass*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Type() == ENT_ASURF && entity->IsSubType() == kind &&
            entity->Flags().DeleteState() == ENT_LIVE)
            out.push_back(static_cast<ASurfClass*>(entity));
    }
    return out;
}

std::vector<int32_t> SortedFaceIds(const ASurfClass* s) {
    std::vector<int32_t> ids;
    if (s->body.body)
        ids.assign(s->body.body->faceIds().begin(), s->body.body->faceIds().end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

class EditObjectSurfacesSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        LastREVSelect = 0;
        gRevolveAngle = 360.0;
    }
    void TearDown() override {
        EntEdit_Show(0);
        DrawingSessionTest::TearDown();
    }
};

TEST_F(EditObjectSurfacesSession, ARevolutionGetsATypedAngleThatTheSavedDocumentKeeps) {
    ASurfClass* revolved = nullptr;
    int32_t id = 0;
    std::vector<int32_t> faces, shown, applied;
    bool opened = false;
    DrawingSession s = Session();
    s.Do([] {
        InScene([] {
            const Pt3D a(2, 0, 0), b(2, 5, 0);
            Add(new LineClass(&a, &b));
        });
    });
    s.Palette(SURFTOOL_GROUP_ID, SURFGROUP_SURFACE)
        .Move({-40, -30, 0})
        .Palette(SURFTOOL_SURF_ID, SURF_ITEM_REVOLUTION)
        .Move({-40, -30, 0})
        .Wait(500)
        .Click({2, 2, 0})
        .Wait(500)
        .Click({0, 0, 0})
        .Wait(500)
        .Click({0, 5, 0})
        .Wait(300)
        .Escape()
        .Wait(200)
        .Do([&] {
            const std::vector<ASurfClass*> made = LiveSurfaces(SURF_REVOLVED);
            if (made.size() == 1) {
                revolved = made[0];
                id = revolved->GetId();
                faces = SortedFaceIds(revolved);
                SelectOnly({revolved});
            }
        })
        .Menu(ENTEDIT_MENU, ENTEDIT_MENU_ITEM)
        .Wait(200)
        .Do([&] {
            opened = EntEdit_Dialog() != nullptr && EntEdit_Dialog()->IsOpen();
            shown = ShownKindPages();
            FocusField(REVPAGE_ANGLE);
        })
        .Key('9')
        .Key('0')
        .Wait(100)
        .Do([&] {
            PressApply();
            applied = revolved != nullptr ? SortedFaceIds(revolved) : std::vector<int32_t>{};
        })
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_NE(revolved, nullptr) << "the revolution tool made no surface";
    ASSERT_TRUE(opened) << "Window > Edit Object opened no window";
    EXPECT_EQ(shown, std::vector<int32_t>{kRevolvedPage});
    ASSERT_FALSE(faces.empty());
    EXPECT_EQ(applied, faces) << "the rebuild kept the face id";

    int found = 0;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            auto* surface = asurf_Of(e);
            if (surface == nullptr || surface->GetId() != id)
                continue;
            ++found;
            EXPECT_DOUBLE_EQ(surface->fields.Param[0], 90.0) << "the typed angle was saved";
            // A compact document keeps a surface with parents without its body: it is
            // rebuilt from its line when read, with as many faces as were saved.
            if (!surface->body.body)
                surface->Update();
            EXPECT_EQ(SortedFaceIds(surface).size(), faces.size());
        }
    }));
    EXPECT_EQ(found, 1);
}

// Three lines skinned with the Surfaces palette's skin tool (picked with
// Shift held), the skin selected, Window > Edit Object opens its page, the
// Closed box clicked, Apply, File > Save As: the document read back holds the
// skin closed, and its rebuilt face passes the kernel's check.
TEST_F(EditObjectSurfacesSession, ASkinClosedOnItsPageIsSavedClosedAndValid) {
    ASurfClass* skin = nullptr;
    int32_t id = 0;
    std::vector<int32_t> shown;
    int16_t applied = -1;
    DrawingSession s = Session();
    s.Do([] {
        InScene([] {
            const Pt3D ends[3][2] = {
                {{-3, 2, 0}, {3, 2, 0}}, {{-1, 0, 0}, {1, 0, 0}}, {{-3, -2, 0}, {3, -2, 0}}};
            for (const auto& e : ends)
                Add(new LineClass(&e[0], &e[1]));
        });
    });
    s.Palette(SURFTOOL_GROUP_ID, SURFGROUP_SURFACE)
        .Move({-40, -30, 0})
        .Palette(SURFTOOL_SURF_ID, SURF_ITEM_SKIN)
        .Move({-40, -30, 0})
        .Wait(500)
        .ShiftDown();
    for (const Pt3D& at : {Pt3D(0.5, 2, 0), Pt3D(0.5, 0, 0), Pt3D(0.5, -2, 0)})
        s.Wait(500).Click(at);
    s.ShiftUp()
        .Wait(500)
        .Click({-30, -20, 0})
        .Wait(300)
        .Escape()
        .Wait(200)
        .Do([&] {
            const std::vector<ASurfClass*> made = LiveSurfaces(SURF_SKINNED);
            if (made.size() == 1) {
                skin = made[0];
                id = skin->GetId();
                SelectOnly({skin});
            }
        })
        .Menu(ENTEDIT_MENU, ENTEDIT_MENU_ITEM)
        .Wait(200)
        .Do([&] {
            shown = ShownKindPages();
            ClickNativeBox(SURFSKINPAGE_CLOSED);
            PressApply();
            applied = skin != nullptr ? skin->fields.ShortParam2 : -1;
        })
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_NE(skin, nullptr) << "the skin tool made no surface";
    EXPECT_EQ(shown, std::vector<int32_t>{kSkinPage});
    EXPECT_EQ(applied, SURFSKINPAGE_CLOSED_CODE);

    int found = 0;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            auto* surface = asurf_Of(e);
            if (surface == nullptr || surface->GetId() != id)
                continue;
            ++found;
            EXPECT_EQ(surface->fields.ShortParam2, SURFSKINPAGE_CLOSED_CODE) << "the switch was saved";
            if (!surface->body.body)
                surface->Update();
            EXPECT_EQ(GEI_IsEntityValid(surface->body), 1) << "the closed skin's face is valid";
        }
    }));
    EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace torvex::test

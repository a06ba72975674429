// The blend page in the program as the start-up leaves it (under
// xvfb-run, OpenGL drawing), driven by a journal through the real getter.
//
// A typed radius that the document keeps: a block, its two top edges along
// x rounded by 0.25 with the blend tool, Window > Edit Object, a radius of
// 1 typed for the second row and applied, File > Save As; the document read back holds
// the radius in the second edge's record and a valid body of the block's
// volume less both rounds.
//
// The marks: a block rounded along its two top edges
// running along x, Window > Edit Object opened on the round, the second row
// picked. Through a redraw of the view, an expose of the window and another
// redraw, exactly the picked row's edge shows in the selection colour at its
// midpoint (the other edge's midpoint shows none, and the selected round is
// not drawn in the selection colour while its edge is marked); closing the
// window takes the mark away.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/solid/solid_blend_page.h"
#include "modeling/display/window/window_table.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_menu.h"
#include "modeling/tools/blends/blend_feature.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/blends/blendtools.h"
#include "modeling/ui/controls/listctl.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/fingerprint.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

const Color8 kBlockColour(0, 160, 0);

const QImage* WindowPicture() {
    return qwin_WindowImage(win_TableWindow(globals->CurDrawWindow));
}

// Pixels near the point's place in the view that show the colour.
int PixelsOfColourNear(const QImage* image, const Pt3D& at, const Color8& colour, int reach) {
    if (image == nullptr)
        return -1;
    int x = 0, y = 0;
    DrawingSession::Pixel(at, &x, &y);
    int n = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            if (!image->valid(x + dx, y + dy))
                continue;
            const QRgb p = image->pixel(x + dx, y + dy);
            n += std::abs(qRed(p) - colour.red) < 40 && std::abs(qGreen(p) - colour.green) < 40 &&
                         std::abs(qBlue(p) - colour.blue) < 40
                     ? 1
                     : 0;
        }
    return n;
}

struct TopEdge {
    int32_t id;
    Pt3D middle;
};

// The top edges along x, by id.
std::vector<TopEdge> TopEdgesAlongX(const SolidClass* block) {
    std::vector<TopEdge> out;
    const tvk::Body& b = *block->Body();
    for (int e = 0; e < b.edgeCount(); ++e) {
        tvk::EdgeEnds ends;
        if (tvk::edgeEnds(b, e, ends) && ends.start.z > 1.99 && ends.end.z > 1.99 &&
            std::fabs(ends.start.y - ends.end.y) < 1e-9)
            out.push_back({b.edgeId(e), Pt3D((ends.start.x + ends.end.x) / 2, ends.start.y, ends.start.z)});
    }
    std::sort(out.begin(), out.end(), [](const TopEdge& l, const TopEdge& r) { return l.id < r.id; });
    return out;
}

class BlendMarksSession : public DrawingSessionTest {
  protected:
    void TearDown() override {
        EntEdit_Show(0);
        DrawingSessionTest::TearDown();
    }
};

TEST_F(BlendMarksSession, ThePickedRowsEdgeStaysMarkedThroughRedrawsUntilTheWindowCloses) {
    SolidClass* block = nullptr;
    BlendSolidClass* round = nullptr;
    std::vector<TopEdge> edges;
    int marked[3] = {-1, -1, -1}, other[3] = {-1, -1, -1}, afterClose[2] = {-1, -1};
    const Color8 select = prefs_Port().SelectColor();
    auto probe = [&](int step) {
        const QImage* picture = WindowPicture();
        marked[step] = PixelsOfColourNear(picture, edges[1].middle, select, 2);
        other[step] = PixelsOfColourNear(picture, edges[0].middle, select, 2);
    };
    DrawingSession s = Session();
    s.Wait(100)
        .Do([&] {
            session_LookFrom({0.4, -1.0, 0.8}, {0, 0, 1});
            InScene([&] {
                block = Block({0, 0, 0}, 8, 6, 2);
                block->Pen().SetColor(kBlockColour);
                edges = TopEdgesAlongX(block);
                if (edges.size() != 2)
                    return;
                round = new BlendSolidClass();
                round->SetSubType(235);
                for (const TopEdge& e : edges) {
                    int32_t f1 = -1, f2 = -1;
                    soltool_EdgeFaces(block, e.id, &f1, &f2);
                    round->SetEdgeBlend(e.id, f1, f2, 0.5, 1);
                }
                round->data.D1 = 0.5;
                link_Add(block, round, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
                block->Flags().hiddenState = 1;
                round->Pen().SetColor(kBlockColour);
                Add(round);
            });
            if (round != nullptr)
                SelectOnly({round});
        })
        .Menu(ENTEDIT_MENU, ENTEDIT_MENU_ITEM)
        .Wait(300)
        .Do([&] {
            // The user picks the second row; the round stays selected.
            auto* list = dynamic_cast<kelListControl*>(EntEdit_Dialog()->FindControl(BLENDPAGE_LIST));
            if (list == nullptr)
                return;
            list->SetCurSel(1);
            kelEventList changed(KEL_LIST_SELCHANGE, list);
            kelDialog::SendEvent(EntEdit_Dialog(), BLENDPAGE_LIST, &changed);
        })
        .Menu(MENU_VIEW, 1)  // View > Redraw
        .Wait(300)
        .Do([&] { probe(0); })
        .Do([] { InvalidateRect(win_TableWindow(globals->CurDrawWindow), nullptr, true); })
        .Wait(300)
        .Do([&] { probe(1); })
        .Menu(MENU_VIEW, 1)
        .Wait(300)
        .Do([&] {
            probe(2);
            EntEdit_Show(-1);  // the window's close
        })
        .Menu(MENU_VIEW, 1)
        .Wait(300)
        .Do([&] {
            const QImage* picture = WindowPicture();
            afterClose[0] = PixelsOfColourNear(picture, edges[1].middle, select, 2);
            afterClose[1] = PixelsOfColourNear(picture, edges[0].middle, select, 2);
        });
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(edges.size(), 2u);
    ASSERT_NE(round, nullptr);
    ASSERT_TRUE(round->Body()) << "the round was built";
    for (int step = 0; step < 3; ++step) {
        EXPECT_GT(marked[step], 0) << "the picked edge in the selection colour, step " << step;
        EXPECT_EQ(other[step], 0) << "the other edge unmarked, step " << step;
    }
    EXPECT_EQ(afterClose[0], 0) << "closing the window takes the mark away";
    EXPECT_EQ(afterClose[1], 0);
}

TEST_F(BlendMarksSession, ASecondRowsTypedRadiusIsSavedWithTheRoundedBody) {
    SolidClass* block = nullptr;
    std::vector<TopEdge> edges;
    int16_t made = 0;
    bool shown = false;
    std::string typed;
    DrawingSession s = Session();
    s.Wait(100)
        .Do([&] {
            InScene([&] { block = Block({0, 0, 0}, 8, 6, 2); });
            edges = TopEdgesAlongX(block);
            // The blend tool on the two edges picked, at a radius of 0.25.
            gSelect->BeginEndUpdate(SEL_UPDATE_BEGIN);
            gSelect->DeselectAll(false);
            for (const TopEdge& e : edges) {
                PickResult edge;
                edge.entity = block;
                edge.kind = PICK_KIND_EDGE;
                edge.AddId(e.id);
                gSelect->AddRecord(edge, 1, false);
            }
            gSelect->BeginEndUpdate(SEL_UPDATE_END);
            gBlendRadius = 0.25;
            made = soltool_MakeEdgeBlend(0);
        })
        .Escape()
        .Wait(200)
        .Do([] {
            for (SolidClass* round : LiveSolids(235))
                SelectOnly({round});
        })
        .Menu(ENTEDIT_MENU, ENTEDIT_MENU_ITEM)
        .Wait(300)
        .Do([&] {
            kelEntEditDlgC* window = EntEdit_Dialog();
            kelSolBlendMultiEdgeEditPage* page = nullptr;
            if (window != nullptr)
                for (kelEntEditCtlPage* p : window->Pages())
                    if (auto* b = dynamic_cast<kelSolBlendMultiEdgeEditPage*>(p);
                        b != nullptr && b->HasObjects())
                        page = b;
            auto* list =
                page != nullptr ? dynamic_cast<kelListControl*>(page->FindControl(BLENDPAGE_LIST)) : nullptr;
            shown = list != nullptr;
            if (!shown)
                return;
            list->SetCurSel(1);
            kelEventList changed(KEL_LIST_SELCHANGE, list);
            kelDialog::SendEvent(window, BLENDPAGE_LIST, &changed);
            FocusField(BLENDPAGE_FIELDS[0]);
        })
        .Key('1')
        .Wait(100)
        .Do([&] {
            char text[64] = {};
            if (kelControl* field = EntEdit_Dialog()->FindControl(BLENDPAGE_FIELDS[0]))
                field->GetText(text, sizeof text);
            typed = text;
            PressApply();
        })
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(made, 1) << "the blend tool made no round";
    ASSERT_EQ(edges.size(), 2u);
    ASSERT_TRUE(shown) << "Window > Edit Object showed no blend page";
    EXPECT_EQ(typed, "1") << "the key went into the radius field";

    int found = 0;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            auto* round = dynamic_cast<SolidClass*>(e);
            if (round == nullptr || round->IsSubType() != 235)
                continue;
            ++found;
            ASSERT_TRUE(round->data.BlendEdges);
            ASSERT_EQ(round->data.BlendEdges->size(), 2u);
            const BlendEdgeRec& second = (*round->data.BlendEdges)[1];
            EXPECT_EQ(second.EdgeId, edges[1].id);
            EXPECT_DOUBLE_EQ(second.Value1, 1.0) << "the typed radius was saved";
            EXPECT_DOUBLE_EQ((*round->data.BlendEdges)[0].Value1, 0.25);
            if (!round->Body())
                round->Update();
            ASSERT_TRUE(round->Body());
            EXPECT_TRUE(tvk::isValid(*round->Body()));
            double volume = 0.0;
            ASSERT_TRUE(tvk::preciseVolume(*round->Body(), volume).ok());
            const double expected = 8.0 * 6.0 * 2.0 - (1 - std::numbers::pi / 4) * (0.25 * 0.25 + 1.0) * 8.0;
            EXPECT_NEAR(volume, expected, 1e-9 * expected);
        }
    }));
    EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace torvex::test

// A journal through the real getter (under xvfb-run): a material item with
// its apply-to-faces flag applied with no picks, as the render library's
// drop starts it, so that the user picks the faces: the top face of a block
// clicked, File > Save As, and the saved document holds one
// render-properties entity under the block whose material has that face
// alone, the pick the watched port saw. A material of the Render Library
// dropped where the pointer stands over a drilled block goes onto the
// block's root solid in one undo step, which one Undo takes away. A decal
// of the library dragged over a block shows its preview on the face under the
// pointer, the block highlighted, and off every face on the work plane at the
// pointer; dropped there or given up with Esc it leaves nothing; the drop on
// the face is one decal in one undo step.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/dialogs/render/library/RenderLibraryDlg.h"
#include "modeling/display/view/view.h"
#include "modeling/photorender/apply/render_apply.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/winops.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winconst.h"
#include "platform/win/winpaint.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"
#include "tests/support/harness/solid_steps.h"

namespace torvex::test {
namespace {

// A tool id no palette uses: the drop's apply runs as the current tool.
constexpr int16_t kApplyTool = 990;

class WatchedPick : public RenderApplyPort {
  public:
    bool PickEntities(Selection& list, PickRequest& request) override {
        const bool done = RenderApplyPort::PickEntities(list, request);
        for (int32_t i = 0; i < list.Count(); ++i)
            seen += std::to_string(list.Record(i).entity ? list.Record(i).entity->Type() : -1) + ":" +
                    std::to_string(list.Record(i).FirstId()) + " ";
        seen += done ? "| " : "x ";
        return done;
    }
    std::string seen;
};

class ApplySession : public DrawingSessionTest {
  protected:
    void TearDown() override {
        tool_SetEntry(kApplyTool, TOOL_ANY_SUBTOOL, nullptr);
        DrawingSessionTest::TearDown();
    }
};

TEST_F(ApplySession, TheClickedFaceOfABlockTakesTheMaterialAndIsSaved) {
    FILE_ClearFolderListCache();
    const std::string folder = FILE_GetFolderPathEx(RENDMAT_FOLDER, "");
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder + "chrome.tsm", "[Material]\nCategory=Metal\nName=Chrome\n");
    kelMaterialSpec item((folder + "chrome.tsm").c_str());
    item.applyToFaces = 1;
    int applied = 0;
    WatchedPick watch;
    renderapply_SetPort(&watch);
    tool_SetEntry(kApplyTool, TOOL_ANY_SUBTOOL, [&](int16_t) {
        ++applied;
        gSelect->DeselectAll(true);
        ApplyToPicked(item, gSelect);
        globals->CurrentTool = 100;
    });
    SolidClass* block = nullptr;
    DrawingSession s = Session();
    s.Wait(100)
        .Do([&] {
            session_LookFrom({1.0, -1.0, 1.0}, {0, 0, 1});
            InScene([&] { block = Block({0, 0, 0}, 20, 20, 10); });
            globals->CurrentTool = kApplyTool;
            globals->CurrentSubTool = 0;
            app_LeaveTool();
        })
        .Move({30, 30, 0})
        .Wait(100)
        .Move({30, 29, 0})
        .Wait(500)
        .Click({0, 0, 10})  // the top face
        .Wait(500)
        .SaveAs();
    ASSERT_TRUE(Run(s));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(applied, 1);
    std::vector<int32_t> faces;
    bool linked = false;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            kelRenderProps* props = rendprops_Of(e);
            if (!props || !props->GetMaterial())
                continue;
            faces = props->GetMaterial()->Faces();
            EntData* owner = nullptr;
            linked = link_FindParent(props->LinkHead(), LINK_RENDER_PROPS, 1, &owner) && owner != nullptr &&
                     owner->Type() == ENT_SOLID;
        }
    }));
    renderapply_SetPort(nullptr);
    ASSERT_EQ(faces.size(), 1u) << watch.seen;
    EXPECT_GE(faces[0], 1);
    EXPECT_EQ(watch.seen, "4:" + std::to_string(faces[0]) + " | ") << "one pick of a solid's face";
    EXPECT_TRUE(linked);
}

// The name of the whole-entity material the entity itself carries, "" when none.
std::string OwnMaterial(EntData* entity) {
    kelRenderProps* props = nullptr;
    kelRenderMaterial* material = nullptr;
    return entity && RENU_GetEntityMaterial(entity, &props, &material) && material ? material->GetName() : "";
}

TEST_F(ApplySession, ALibraryMaterialDroppedOnAFeatureSolidGoesOnItsRootInOneUndoStep) {
    FILE_ClearFolderListCache();
    const std::string folder = FILE_GetFolderPathEx(RENDMAT_FOLDER, "");
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder + "oak.tsm", "[Material]\nCategory=Wood\nName=Oak\n");
    EntData* dropped = nullptr;
    EntData* root = nullptr;
    int changed = -1;
    int16_t stepsBefore = 0, stepsAfter = 0;
    std::string onRoot, onFeature, afterUndo = "?";
    DrawingSession s = Session();
    PlainHoleAtOrigin(BlockAtOrigin(s))
        .Escape()
        .Wait(200)
        .Move({0.05, 0.05, 0})  // the block's corner, beside the hole
        .Wait(300)
        .Do([&] {
            ASSERT_EQ(renderlib_Show(0, false), 1);
            kelRenderLibraryDlgC* w = renderlib_Window();
            ASSERT_NE(w, nullptr);
            kelRenderSpec* oak = w->Materials().FindSpec("Wood", "Oak");
            ASSERT_NE(oak, nullptr);
            RenderLibDrop drop;
            ASSERT_TRUE(renderlib_Port().DropTarget(0, 0, false, &drop)) << "the pointer is over no drawing";
            dropped = drop.entity;
            root = dropped && dropped->Type() == ENT_SOLID ? Solid_GetRootSolid(dropped, false) : nullptr;
            stepsBefore = undo_GetCurrent()->CountUndo();
            changed = w->DropSpec(*oak, drop);
            stepsAfter = undo_GetCurrent()->CountUndo();
            onRoot = OwnMaterial(root);
            onFeature = OwnMaterial(dropped);
            renderlib_Close(false);
        })
        .Undo()
        .Do([&] { afterUndo = OwnMaterial(root); })
        .Escape();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(LiveSolids(solidsub::holePlain).size(), 1u) << "the Undo took the material, not the hole";
    ASSERT_NE(dropped, nullptr) << "the drop found nothing under the pointer";
    EXPECT_EQ(dropped->IsSubType(), solidsub::holePlain) << "the drop's entity is the drilled block";
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root, dropped);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(onRoot, "Oak") << "the root solid carries the material";
    EXPECT_EQ(stepsAfter, stepsBefore + 1) << "one undo step";
    EXPECT_EQ(afterUndo, "") << "one Undo removes the material";
}

// The live decals of the model.
int LiveDecals() {
    int count = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        count += e->GetEntity() && e->GetEntity()->Type() == ENT_RENDER_DECAL &&
                         e->GetEntity()->Flags().DeleteState() == 0
                     ? 1
                     : 0;
    return count;
}

// The Render Library window's drag as its mouse events reach it while it
// holds the mouse: a press on the item's cell, moves with the button down
// (the first starts the drag and moves it), the release, Esc.
class LibraryDrag {
  public:
    LibraryDrag(kelRenderLibraryDlgC& window, const kelRenderSpec& item) : w_(window) {
        const auto& visible = w_.VisibleItems();
        for (std::size_t i = 0; i < visible.size(); ++i)
            if (w_.Decals().GetAt(visible[i].index) == &item)
                cell_ = static_cast<int>(i);
    }
    bool Found() const { return cell_ >= 0 && cell_ < w_.Rows() * w_.Columns(); }
    void Press() {
        Send(KEL_RAW_MOUSEBTN, KEL_FLAG_PRIMARY_DOWN, 30, 30);
        Send(KEL_RAW_MOUSEMOVE, KEL_FLAG_PRIMARY_DOWN, 36, 36);
    }
    void Move() { Send(KEL_RAW_MOUSEMOVE, KEL_FLAG_PRIMARY_DOWN, 36, 36); }
    void Release() { Send(KEL_RAW_MOUSEBTN, KEL_FLAG_PRIMARY_UP, 36, 36); }
    void Escape() {
        kelEvent key(KEL_RAW_KEYDOWN, KEL_GROUP_RAW);
        key.key = VK_ESCAPE;
        kelDialog::SendEvent(&w_, w_.GetId(), &key);
    }

  private:
    // An event at a point of the cell (its offset from the cell's corner).
    void Send(int16_t code, uint32_t flags, int16_t dx, int16_t dy) {
        const int row = w_.Layout() == RENDERLIB_HORIZONTAL ? cell_ % w_.Rows() : cell_ / w_.Columns();
        const int column = w_.Layout() == RENDERLIB_HORIZONTAL ? cell_ / w_.Rows() : cell_ % w_.Columns();
        WinPoint p{static_cast<int16_t>(w_.GridRect().left + column * RENDERLIB_CELL + dx),
                   static_cast<int16_t>(w_.GridRect().top + row * RENDERLIB_CELL + dy)};
        win_MapPoint(&p, w_.GetHwnd(), nullptr);
        kelEvent event(code, KEL_GROUP_RAW);
        event.x = p.x;
        event.y = p.y;
        event.flags = flags;
        kelDialog::SendEvent(&w_, w_.GetId(), &event);
    }
    kelRenderLibraryDlgC& w_;
    int cell_ = -1;
};

QImage DrawingPicture() {
    const QImage* image = qwin_WindowImage(win_TableWindow(globals->CurDrawWindow));
    return image != nullptr ? image->copy() : QImage();
}

// How many pixels of the drawing window differ from a picture taken before.
int ChangedPixels(const QImage& before) {
    const QImage now = DrawingPicture();
    if (now.isNull() || now.size() != before.size())
        return -1;
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            changed += now.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
    return changed;
}

// A decal of the Render Library dragged over a block: over its top face the
// preview decal shows there (the window's pixels change, the model holds no
// new entity) and the block shows highlighted; off every face the preview
// lies on the work plane at the pointer with face -1 and the block is shown
// as before; released there nothing is recorded and the window shows the
// block as it was; Esc gives the drag up leaving nothing, and a last drag
// dropped on the face records one decal on the block in one undo step, which
// one Undo takes away.
TEST_F(ApplySession, ADraggedDecalShowsItsPreviewOnTheFaceAndItsDropIsOneDecalInOneUndoStep) {
    FILE_ClearFolderListCache();
    const std::string folder = FILE_GetFolderPathEx(SCENESPEC_DECAL_FOLDER, "");
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder + "TestLabel.tsd",
                   "[Info]\nCategory=Test\nName=Label\n[Decal]\nWidth=8\nHeight=8\nLockNormal=TRUE\n");
    kelRenderLibraryDlgC* w = nullptr;
    kelRenderSpec* label = nullptr;
    std::unique_ptr<LibraryDrag> drag;
    SolidClass* block = nullptr;
    QImage before;
    struct Seen {
        bool preview = false;
        int32_t face = -1;
        Pt3D point, normal;
        bool highlighted = false;  // the block under the pointer shown picked
        int pixelsOff = -1;        // the preview's point on the screen from the pointer
        double offPlane = -1;      // the preview's point from the work plane
        Pt3D planeNormal;
        bool dragging = false;
        int changed = 0;
        int decals = 0;
        int16_t steps = 0;
    };
    Seen overFace, offFace, droppedOff, escaped, dropped;
    int16_t stepsBefore = 0;
    int decalsAfterUndo = -1;
    const auto look = [&](Seen* seen) {
        seen->preview = w->PreviewDecal() != nullptr;
        seen->face = w->PreviewDecal() != nullptr ? w->PreviewDecal()->FaceId() : -1;
        if (w->PreviewDecal() != nullptr) {
            seen->point = w->PreviewDecal()->RefPts(0);
            seen->normal = w->PreviewDecal()->Normal();
        }
        seen->highlighted = block != nullptr && block->Flags().selected != 0;
        // Where the preview's point is seen against the pointer's pixel, and
        // how far it lies off the work plane.
        int16_t x = 0, y = 0, buttons = 0, window = -1;
        if (w->PreviewDecal() != nullptr && gCurView != nullptr && ActivePlane != nullptr &&
            win_GetMousePos(&x, &y, &buttons, &window) != 0 && window >= 0) {
            win_ScreenToClient(window, &x, &y);
            int16_t h = 0, v = 0;
            gCurView->WorldToScreen(seen->point.x, seen->point.y, seen->point.z, &h, &v);
            seen->pixelsOff = std::max(std::abs(h - x), std::abs(v - y));
            seen->offPlane = std::fabs((seen->point - ActivePlane->GetOrigin()) * ActivePlane->GetNormal());
            seen->planeNormal = ActivePlane->GetNormal();
        }
        seen->dragging = w->Dragging();
        seen->changed = ChangedPixels(before);
        seen->decals = LiveDecals();
        seen->steps = undo_GetCurrent()->CountUndo();
    };
    QImage beside;
    int offFaceLater = -1;
    DrawingSession s = Session();
    s.Wait(100)
        .Do([&] {
            session_LookFrom({1.0, -1.0, 1.0}, {0, 0, 1});
            InScene([&] { block = Block({0, 0, 0}, 20, 20, 10); });
        })
        .Move({30, 30, 0})  // beside the block
        .Wait(300)
        .Do([&] {
            beside = DrawingPicture();
            ASSERT_EQ(renderlib_Show(0, false), 1);
            w = renderlib_Window();
            ASSERT_NE(w, nullptr);
            label = w->Decals().FindSpec("Test", "Label");
            ASSERT_NE(label, nullptr);
            auto* libraries = dynamic_cast<kelDropDownControl*>(w->FindControl(RENDERLIB_LIBRARIES));
            ASSERT_NE(libraries, nullptr);
            ASSERT_TRUE(libraries->SelectString("Decals"));
            w->LibraryChanged(false);
            drag = std::make_unique<LibraryDrag>(*w, *label);
            ASSERT_TRUE(drag->Found()) << "the decal has no cell in the grid";
        })
        .Move({0, 0, 10})  // the top face
        .Wait(300)
        .Do([&] {
            ASSERT_TRUE(drag);
            stepsBefore = undo_GetCurrent()->CountUndo();
            // The drawing as it was before the press: the drag's first move
            // already shows the preview.
            before = DrawingPicture();
            drag->Press();
            drag->Move();
            look(&overFace);
        })
        .Move({30, 30, 0})
        .Wait(300)
        .Do([&] {
            ASSERT_TRUE(drag);
            drag->Move();
            look(&offFace);
            drag->Release();
            look(&droppedOff);
        })
        .Wait(300)
        .Do([&] { offFaceLater = ChangedPixels(beside); })
        .Move({0, 0, 10})
        .Wait(300)
        .Do([&] {
            ASSERT_TRUE(drag);
            drag->Press();
        })
        .Wait(300)
        .Do([&] {
            ASSERT_TRUE(drag);
            drag->Move();
            drag->Escape();
            look(&escaped);
            EXPECT_FALSE(w->Dragging()) << "Esc left the drag going";
        })
        .Wait(300)
        .Do([&] {
            ASSERT_TRUE(drag);
            drag->Press();
            drag->Move();
            drag->Release();
            look(&dropped);
            renderlib_Close(false);
        })
        .Wait(300)
        .Undo()
        .Do([&] { decalsAfterUndo = LiveDecals(); })
        .Escape();
    ASSERT_TRUE(Run(s));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(overFace.preview) << "no preview decal over the face";
    EXPECT_GE(overFace.face, 0) << "the preview decal lies on no face";
    EXPECT_TRUE(overFace.highlighted) << "the block under the pointer is not highlighted";
    EXPECT_GT(overFace.changed, 20) << "the drawing window shows no preview";
    EXPECT_EQ(overFace.decals, 0) << "the preview decal went into the model";
    EXPECT_EQ(overFace.steps, stepsBefore) << "the preview recorded an undo step";
    EXPECT_TRUE(offFace.preview) << "no preview decal off every face";
    EXPECT_EQ(offFace.face, -1) << "off every face the preview lies on a face";
    EXPECT_GE(offFace.pixelsOff, 0);
    EXPECT_LE(offFace.pixelsOff, 1) << "the preview is not at the pointer";
    EXPECT_NEAR(offFace.offPlane, 0, 1e-6) << "the preview is not on the work plane";
    EXPECT_LT(Pt3D_Distance(offFace.normal, offFace.planeNormal), 1e-9) << "not the work plane's normal";
    EXPECT_GT(offFace.changed, 20) << "the drawing window shows no preview off every face";
    EXPECT_FALSE(offFace.highlighted) << "the block stays highlighted after the pointer left it";
    EXPECT_FALSE(droppedOff.preview) << "a drop off every face left the preview decal";
    EXPECT_FALSE(droppedOff.dragging);
    EXPECT_EQ(droppedOff.decals, 0) << "a drop off every face made a decal";
    EXPECT_EQ(droppedOff.steps, stepsBefore) << "a drop off every face recorded an undo step";
    EXPECT_EQ(offFaceLater, 0) << "the preview's outline stays in the window after a drop off every face";
    EXPECT_FALSE(escaped.preview) << "Esc left the preview decal";
    EXPECT_FALSE(escaped.highlighted) << "Esc left the block highlighted";
    EXPECT_EQ(escaped.decals, 0);
    EXPECT_EQ(escaped.steps, stepsBefore) << "Esc recorded an undo step";
    EXPECT_FALSE(dropped.preview);
    EXPECT_FALSE(dropped.highlighted) << "the drop left the block highlighted";
    EXPECT_EQ(dropped.decals, 1) << "the drop made no decal, or more than one";
    EXPECT_EQ(dropped.steps, stepsBefore + 1) << "one undo step";
    EXPECT_EQ(decalsAfterUndo, 0) << "one Undo removes the decal";
}

}  // namespace
}  // namespace torvex::test

// The clipboard commands in the program as the start-up leaves it (under
// xvfb-run), played by journal through the real getter:
//   - the Delete key on three selected lines; Edit > Undo brings them back as
//     they were, Edit > Redo removes them; Save As writes the one line left;
//   - Edit > Cut and Edit > Paste put the copies over the originals, selected,
//     as one Paste command on the history;
//   - Edit > Copy, a click in the window, Edit > Paste: the copies centred on
//     the click's point on the work plane; Shift with Paste asks for the point
//     and centres on it; Esc there records nothing;
//   - Paste is enabled on the real menu bar once there is a copy;
//   - Edit > Copy Bitmap and a rectangle dragged in the window put that part
//     of the window's picture on the system clipboard as an image.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_services.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winpaint.h"
#include "tests/main/program_session_fixture.h"

namespace torvex::test {
namespace {

class ClipSession : public ProgramSessionFixture {
  protected:
    void SetUp() override {
        ProgramSessionFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The program installs the clipboard list's port before it makes the
        // state object; the fixture's state was made first.
        if (!globals->ClipboardList)
            globals->ClipboardList = std::unique_ptr<EntListClass, ClipboardListDeleter>(
                app_ClipboardListPort().make(), ClipboardListDeleter{app_ClipboardListPort()});
        ASSERT_NE(gCurView, nullptr);
        gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        gCurView->SetViewWindow(-50, -50, -100, 50, 50, 100);
        DocServices doc = DOC_Services();
        doc.saveDialog = [this](const std::string&, short, FileSpec* chosen) {
            chosen->SetPath(dir_.file("clip.tx"));
            saved_ = chosen->FullPath();
            return true;
        };
        DOC_SetServices(doc);
    }

    LineClass* AddLine(const Pt3D& a, const Pt3D& b, bool select) {
        auto* line = new LineClass(&a, &b);
        EXPECT_TRUE(ModelList->Append(line));
        if (select)
            gSelect->Select(line, false, 1, true);
        return line;
    }
    static void Pixel(const Pt3D& p, int* h, int* v) {
        int16_t x = 0, y = 0;
        gCurView->PointToScreen(p, &x, &y);
        *h = x;
        *v = y;
    }
    std::vector<EntData*> LiveLines() const {
        std::vector<EntData*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity();
                entity != nullptr && entity->Type() == ENT_LINE && entity->Flags().deleteState == ENT_LIVE)
                out.push_back(entity);
        return out;
    }
    static Pt3D Mid(const EntData* e) {
        const Pt3D a = e->RefPts(0), b = e->RefPts(1);
        return Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    }
    bool Menu(int menu, int item) {
        JournalBuilder j(window_);
        j.At(clock_ += 1000).MenuCommand(menu, item).Wait(100).Empty();
        return Play(j);
    }
    static std::string TopName() {
        const UndoCmd* top = undo_GetCurrent()->TopUndoCmd();
        return top != nullptr ? top->Name() : std::string();
    }
    static bool PasteEnabled() {
        kelMenuItem* item = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(MENUID_EDIT, 7));
        return item != nullptr && item->IsEnabled();
    }

    std::string saved_;
    int32_t clock_ = 1000;
};

TEST_F(ClipSession, TheDeleteKeyUndoAndRedoAndTheSavedDocument) {
    std::vector<LineClass*> lines;
    for (int i = 0; i < 3; ++i)
        lines.push_back(AddLine({-40, -30.0 + 10 * i, 0}, {-10, -30.0 + 10 * i, 0}, true));
    LineClass* kept = AddLine({10, 10, 0}, {40, 10, 0}, false);
    JournalBuilder del(window_);
    del.At(clock_ += 1000).VirtualKey(VK_DELETE).Wait(100).Empty();
    ASSERT_TRUE(Play(del));
    EXPECT_EQ(LiveLines(), std::vector<EntData*>{kept});
    EXPECT_EQ(TopName(), app_Text(901));

    ASSERT_TRUE(Menu(MENUID_EDIT, 1));
    ASSERT_EQ(LiveLines().size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i]->RefPts(1), Pt3D(-10, -30.0 + 10 * i, 0)) << "back as it was";
    ASSERT_TRUE(Menu(MENUID_EDIT, 2));
    EXPECT_EQ(LiveLines(), std::vector<EntData*>{kept});

    ASSERT_TRUE(Menu(MENUID_FILE, 6));
    ASSERT_FALSE(saved_.empty());
    EntListClass* model = ModelList;
    EntListClass* views = ViewList;
    {
        DocModel document;
        DOC_BindDocument(&document);
        FileSpec spec;
        spec.SetPath(saved_);
        ASSERT_EQ(DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN), 1);
        const std::vector<EntData*> read = LiveLines();
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0]->RefPts(0), Pt3D(10, 10, 0));
        DOC_BindDocument(nullptr);
    }
    ModelList = model;
    ViewList = views;
    // The deleted lines survive the save for Undo.
    ASSERT_TRUE(Menu(MENUID_EDIT, 1));
    EXPECT_EQ(LiveLines().size(), 4u);
}

TEST_F(ClipSession, CutAndPasteThroughTheEditMenu) {
    AddLine({-40, -30, 0}, {-10, -30, 0}, true);
    AddLine({-40, -20, 0}, {-10, -20, 0}, true);
    EXPECT_FALSE(PasteEnabled());
    ASSERT_TRUE(Menu(MENUID_EDIT, 4));
    EXPECT_TRUE(LiveLines().empty());
    EXPECT_TRUE(PasteEnabled());
    ASSERT_TRUE(Menu(MENUID_EDIT, 7));
    const std::vector<EntData*> pasted = LiveLines();
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(pasted[0]->RefPts(0), Pt3D(-40, -30, 0)) << "exactly over the original";
    EXPECT_EQ(pasted[1]->RefPts(1), Pt3D(-10, -20, 0));
    for (EntData* e : pasted) {
        EXPECT_EQ(e->Flags().selected, 1);
        EXPECT_EQ(e->GetLayer(), CurrentLayerTable->GetCurrentIndex());
    }
    EXPECT_EQ(gSelect->Count(), 2);
    EXPECT_EQ(TopName(), app_Text(902));
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 2);
}

TEST_F(ClipSession, PasteAfterAClickAndAtAPickedPoint) {
    AddLine({-40, -30, 0}, {-20, -30, 0}, true);
    ASSERT_TRUE(Menu(MENUID_EDIT, 5));
    const Pt3D click(20, 25, 0);
    int h = 0, v = 0;
    Pixel(click, &h, &v);
    JournalBuilder j(window_);
    j.At(clock_ += 1000)
        .Move(h, v)
        .Wait(50)
        .Click(h, v)
        .Wait(600)
        .MenuCommand(MENUID_EDIT, 7)
        .Wait(100)
        .Empty();
    ASSERT_TRUE(Play(j));
    ASSERT_EQ(LiveLines().size(), 2u);
    Pt3D world;
    gCurView->ScreenToWorld(static_cast<int16_t>(h), static_cast<int16_t>(v), &world.x, &world.y, &world.z);
    const Pt3D expected = ActivePlane->WorldToPlane(world);
    const Pt3D centre = Mid(LiveLines()[1]);
    EXPECT_NEAR(centre.x, expected.x, 1e-6);
    EXPECT_NEAR(centre.y, expected.y, 1e-6);
    EXPECT_NEAR(centre.z, expected.z, 1e-6);

    // Shift with Paste asks for the point; Esc there records nothing.
    const int16_t before = undo_GetCurrent()->CountUndo();
    JournalBuilder esc(window_);
    esc.At(clock_ += 1000).KeyDown(VK_SHIFT).MenuCommand(MENUID_EDIT, 7).KeyUp(VK_SHIFT).Wait(100).Escape();
    esc.Wait(100).Empty();
    ASSERT_TRUE(Play(esc));
    EXPECT_EQ(LiveLines().size(), 2u);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), before);
}

TEST_F(ClipSession, CopyBitmapPutsTheDraggedPartOfTheWindowOnTheClipboard) {
    // Lines across the part to copy, so that the picture has something in it.
    for (int i = 0; i < 4; ++i)
        AddLine({-45, -40.0 + 12 * i, 0}, {30, -10.0 + 12 * i, 0}, false);
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    clipboard->clear();
    // View > Redraw shows the lines.
    ASSERT_TRUE(Menu(MENUID_VIEW, 1));
    // A rectangle across the lines' middle.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Pixel({-25, 10, 0}, &x0, &y0);
    Pixel({15, -30, 0}, &x1, &y1);
    const int left = std::min(x0, x1), top = std::min(y0, y1), right = std::max(x0, x1),
              bottom = std::max(y0, y1);
    ASSERT_GT(right - left, 20);
    ASSERT_GT(bottom - top, 20);
    JournalBuilder j(window_);
    // The pointer moved to the first corner, then the rectangle dragged.
    j.At(clock_ += 1000).MenuCommand(MENUID_EDIT, 6).Wait(100).Move(left + 40, top + 30).Wait(100);
    j.Drag(left, top, right, bottom, 400, 6).Wait(200).Empty();
    ASSERT_TRUE(Play(j));
    const QImage copied = clipboard->image();
    ASSERT_FALSE(copied.isNull()) << "no image on the clipboard";
    QImage* shown = qwin_WindowImage(win_TableWindow(globals->CurDrawWindow));
    ASSERT_NE(shown, nullptr);
    const QImage part =
        shown->copy(left, top, right - left, bottom - top).convertToFormat(QImage::Format_RGB32);
    const QImage got = copied.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(got.size(), part.size());
    int differing = 0, inked = 0;
    const QRgb background = part.pixel(0, 0);
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            differing += got.pixel(x, y) != part.pixel(x, y) ? 1 : 0;
            inked += part.pixel(x, y) != background ? 1 : 0;
        }
    EXPECT_EQ(differing, 0) << "the image is not that part of the window";
    EXPECT_GT(inked, 50) << "the copied part shows none of the lines";
    EXPECT_TRUE(PasteEnabled());
}

}  // namespace
}  // namespace torvex::test

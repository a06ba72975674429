// Drawing views under the program's wiring: a model-to-sheet front view of a block,
// the block moved by the transform command (one undo command, its dependents
// regenerated), saved and opened again in both encodings: the view's curves lie on the
// moved block and carry the block's edge ids, before the save and after the open, and
// what was opened saves again into the same file.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_display.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/math/matrix3d.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/printing/print_setup.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/xform_apply.h"
#include "tests/files/doc_roundtrip.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class ProgramDrawingViews : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        undo_SetCurrent(&history_);
    }
    void TearDown() override {
        undo_SetCurrent(nullptr);
        history_.Clear();
        ProgramDocFixture::TearDown();
    }
    bool Open(const std::string& path, short type) {
        DOC_BindDocument(nullptr);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        messages.clear();
        return DOC_ImportNative(SpecOf(path), type, DOC_READ_OPEN) == 1;
    }
    template <class T>
    T* Add(T* e) {
        e->Flags().layer = document->layers->GetCurrentIndex();
        e->Flags().shown = 1;
        EXPECT_TRUE(document->model->Append(e));
        return e;
    }
    template <class T>
    T* Find() {
        for (EntData* e : Entities(document->model.get()))
            if (auto* found = dynamic_cast<T*>(e))
                return found;
        return nullptr;
    }

    // The view's generated curves that carry an edge id: every one within the block's
    // box (x from xMin, 10 wide; 4 high) and carrying one of the block's edge ids.
    // Answers the ids carried.
    // Without a body (a block opened from its parameters, not rebuilt yet) only the box.
    static std::set<int32_t> CheckCurves(AuxViewClass& view, const SolidClass* block, double xMin) {
        std::set<int32_t> carried;
        kelList children;
        view.CollectChildren(LINK_AUXVIEW_CHILD, &children);
        std::set<tvk::Id> ids;
        if (block != nullptr && block->Body() != nullptr)
            ids.insert(block->Body()->edgeIds().begin(), block->Body()->edgeIds().end());
        int curves = 0;
        for (int32_t i = 0; i < children.GetCount(); ++i) {
            auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(children.GetAt(i)));
            if (curve == nullptr || curve->EdgeId() == 0)
                continue;
            ++curves;
            carried.insert(curve->EdgeId());
            if (!ids.empty())
                EXPECT_EQ(ids.count(static_cast<tvk::Id>(curve->EdgeId())), 1u)
                    << "edge id " << curve->EdgeId();
            const Pt3D* p = curve->AccessPts(ENT_PTS_START);
            for (int32_t k = 0; k < curve->NumDefPts(); ++k) {
                EXPECT_GE(p[k].x, xMin - 1e-6);
                EXPECT_LE(p[k].x, xMin + 10 + 1e-6);
                EXPECT_GE(p[k].z, -1e-6);
                EXPECT_LE(p[k].z, 4 + 1e-6);
            }
        }
        EXPECT_GE(curves, 4) << "the front view shows the block's four front edges at least";
        return carried;
    }

    // A model-to-sheet front view of the block, regenerated.
    AuxViewClass* FrontView(BlockClass* block) {
        auto* view = Add(new AuxViewClass());
        view->SetSubType(AUXVIEW_MODEL);
        auto camera = std::make_unique<ViewClass>();
        camera->SetEyeAndTarget(Pt3D(0, -100, 2), Pt3D(0, 0, 2), Pt3D(0, 0, 1));
        camera->SetViewName("Front");
        view->SetCamera(std::move(camera));
        view->SetPtsArray({Pt3D(40, 15, 0), Pt3D(80, -15, 0)});
        AuxViewSettings& s = view->Settings();
        s.frameMinX = -20, s.frameMaxX = 20, s.frameMinY = -15, s.frameMaxY = 15;
        s.shadeMode = 7;
        s.hiddenLineMode = 0;
        s.edgePens = {255, 255, 0, 0, 0};
        link_Add(block, view, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
        EXPECT_TRUE(view->Regenerate(true));
        return view;
    }
    // A block centred on the origin: x from -5 to 5.
    BlockClass* CentredBlock() {
        auto* block = Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 4));
        EXPECT_EQ(block->Update(), 1);
        EXPECT_NE(block->Body(), nullptr);
        return block;
    }
    // Moves the entity 5 along x as the transform command moves it, in one undo command.
    bool MoveAlongX(EntData* entity) {
        kelList moved;
        moved.Add(entity);
        Matrix3D shift;
        shift.Translate(5, 0, 0);
        if (history_.InitList("Translate", 1) != 1)
            return false;
        const bool done = xform_Apply(&moved, shift, 0, 0, nullptr) == 1;
        history_.CloseList();
        return done;
    }

    UndoList history_;
};

// The General preferences' "AutoRegen" (on unless a settings file turns it
// off): a block moved by the transform command brings its view along at
// once; with it off the view waits, marked, for the explicit Regenerate.
TEST_F(ProgramDrawingViews, AMovedBlocksViewFollowsAtOnceWhileAutoRegenIsOn) {
    ASSERT_NE(gPrefsMgr, nullptr);
    ASSERT_NE(gPrefsMgr->general, nullptr);
    ASSERT_NE(gPrefsMgr->general->current.autoRegen, 0) << "on by default";
    BlockClass* block = CentredBlock();
    FrontView(block);
    ASSERT_TRUE(MoveAlongX(block));
    AuxViewClass* following = Find<AuxViewClass>();
    ASSERT_NE(following, nullptr);
    EXPECT_EQ(following->Flags().needsRegen, 0);
    CheckCurves(*following, Find<SolidClass>(), 0);
}

TEST_F(ProgramDrawingViews, WithAutoRegenOffAMovedBlocksViewWaitsForRegenerate) {
    ASSERT_NE(gPrefsMgr, nullptr);
    ASSERT_NE(gPrefsMgr->general, nullptr);
    gPrefsMgr->general->current.autoRegen = 0;
    BlockClass* block = CentredBlock();
    FrontView(block);
    ASSERT_TRUE(MoveAlongX(block));
    AuxViewClass* following = Find<AuxViewClass>();
    ASSERT_NE(following, nullptr);
    EXPECT_NE(following->Flags().needsRegen, 0) << "left to Regenerate";
    CheckCurves(*following, nullptr, -5);
    ASSERT_TRUE(link_RegenerateDirty(0));
    CheckCurves(*following, Find<SolidClass>(), 0);
}

TEST_F(ProgramDrawingViews, AMovedBlocksViewSavedAndOpenedShowsTheMovedBlockWithItsEdgeIds) {
    BlockClass* block = CentredBlock();
    AuxViewClass* view = FrontView(block);
    ASSERT_NE(view, nullptr);
    const BlockClass* shown = block;
    const std::set<int32_t> before = CheckCurves(*view, shown, -5);

    // Moved 5 along x as the transform command moves it; the view follows.
    ASSERT_TRUE(MoveAlongX(block));
    ASSERT_TRUE(link_RegenerateDirty(0));
    auto* solid = Find<SolidClass>();
    ASSERT_NE(solid, nullptr);
    AuxViewClass* following = Find<AuxViewClass>();
    ASSERT_NE(following, nullptr);
    const std::set<int32_t> after = CheckCurves(*following, solid, 0);
    EXPECT_EQ(after, before) << "the moved block's edges keep their ids";

    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        const std::string path = dir.file(std::string("view.") + EncodingName(encoding));
        ASSERT_EQ(DOC_SaveNative(SpecOf(path), encoding, DOC_SAVE_AS), 1);
        ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
        for (const std::string& m : messages)
            ADD_FAILURE() << m;
        SolidClass* opened = Find<SolidClass>();
        AuxViewClass* openedView = Find<AuxViewClass>();
        ASSERT_NE(opened, nullptr);
        ASSERT_NE(openedView, nullptr);
        // Opened as saved: nothing to regenerate, the same curves on the moved block.
        EXPECT_EQ(openedView->Flags().needsRegen, 0);
        EXPECT_EQ(CheckCurves(*openedView, opened, 0), before);
        // Saved again as it was opened: the same file.
        const std::string again = dir.file(std::string("again.") + EncodingName(encoding));
        ASSERT_EQ(DOC_SaveNative(SpecOf(again), encoding, DOC_SAVE_AS), 1);
        EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(path)) << "a save of what was opened differs";
    }
}

TEST_F(ProgramDrawingViews, AnOpenedViewRegeneratedWithoutEditsSavesTheSameFile) {
    auto* block = Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 4));
    ASSERT_EQ(block->Update(), 1);
    AuxViewClass* view = FrontView(block);
    kelList curves;
    view->CollectChildren(LINK_AUXVIEW_CHILD, &curves);
    ASSERT_GT(curves.GetCount(), 0);
    // Something that hangs on a view curve, as a dimension does.
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    auto* dependant = Add(new LineClass(&a, &b));
    link_Add(static_cast<EntData*>(curves.GetAt(0)), dependant, LINK_AUXVIEW_DIMENSION, 0, LINK_STATE_NORMAL);

    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        const std::string path = dir.file(std::string("first.") + EncodingName(encoding));
        ASSERT_EQ(DOC_SaveNative(SpecOf(path), encoding, DOC_SAVE_AS), 1);
        ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
        AuxViewClass* opened = Find<AuxViewClass>();
        ASSERT_NE(opened, nullptr);
        // Regenerated as Regen Views does it: the block is built from its saved
        // parameters on the way, which marks everything that depends on it.
        ASSERT_EQ(opened->Update(), 1);
        for (EntData* e : Entities(document->model.get()))
            EXPECT_EQ(e->Flags().needsRegen, 0) << "entity " << e->GetId() << " of type " << e->Type();
        const std::string again = dir.file(std::string("again.") + EncodingName(encoding));
        ASSERT_EQ(DOC_SaveNative(SpecOf(again), encoding, DOC_SAVE_AS), 1);
        EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(path)) << "a save of what was opened differs";
        // A later pass of the main loop has nothing left to rebuild.
        ASSERT_TRUE(link_RegenerateDirty(0));
        ASSERT_EQ(DOC_SaveNative(SpecOf(again), encoding, DOC_SAVE_AS), 1);
        EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(path));
    }
}

// A printed view's picture is made at the page's resolution when a printer is known,
// at 150 pixels per inch without one.
TEST_F(ProgramDrawingViews, ThePrintedPictureTakesThePagesResolution) {
    const bool known = gPrinterKnown;
    const std::optional<PrintDevMode> mode = gPrintSetup.devMode;
    struct Case {
        const char* name;
        bool known;
        int16_t resolution;
        int16_t expected;
    };
    const Case cases[] = {
        {"no printer", false, 600, 150},
        {"a printer at 600", true, 600, 600},
        {"a printer naming none", true, 0, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPrinterKnown = c.known;
        gPrintSetup.devMode = PrintDevMode{};
        gPrintSetup.devMode->resolution = c.resolution;
        EXPECT_EQ(auxview_DrawPort().PrintResolution(), c.expected);
    }
    gPrinterKnown = known;
    gPrintSetup.devMode = mode;
}

}  // namespace
}  // namespace torvex::test

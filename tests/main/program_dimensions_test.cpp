// The dimensions under the program's wiring: the list of standards stands
// from the palettes' start-up step to their release at shut-down, and is
// built only once however often the step runs; documents read type 33 as
// dimensions; the redraw asks whether a dimension is lettered in the stroke
// font and the importers where its text stands; the eye dropper copies a
// dimension's style as one recorded change, and the undo history lays out a
// dimension whose points it gave back; the snap caches offer a center
// mark's centre and arm ends, and a view's line that stands for no circle
// leaves a mark where it was.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/cmark.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_factory.h"
#include "modeling/main/program_dimensions.h"
#include "modeling/main/program_services.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/snap/snap_cache.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undo_services.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

TEST(ProgramDimensions, StandardsLiveFromStartUpToShutDownAndItemEightRunsTheTools) {
    const TempDir dir;
    const FolderRoots roots(dir.path().string());
    program_InstallDimensions();
    EXPECT_EQ(dim_Standards(), nullptr);
    palette_RunBuilder(PALETTE_STEP_DIMEN_FLYOUT);
    DimStdDefs* list = dim_Standards();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 9);
    EXPECT_STREQ(list->FindByCode(DIM_STD_ISO, nullptr)->Record.Name, "ISO");
    palette_RunBuilder(PALETTE_STEP_DIMEN_FLYOUT);
    EXPECT_EQ(dim_Standards(), list);
    // The palette's release leaves the standards: documents still name them.
    palette_RunRelease(PALETTE_STEP_DIMEN_FLYOUT);
    EXPECT_EQ(dim_Standards(), list);
    // The Tools palette's Dimension button runs the dimension tools.
    EXPECT_TRUE(static_cast<bool>(tool_FindEntry(TOOL_MAIN, 8)));

    program_RemoveDimensions();
    EXPECT_FALSE(static_cast<bool>(tool_FindEntry(TOOL_MAIN, 8)));
    EXPECT_EQ(dim_Standards(), nullptr);
    palette_RunBuilder(PALETTE_STEP_DIMEN_FLYOUT);  // no builder left
    EXPECT_EQ(dim_Standards(), nullptr);
}

TEST(ProgramDimensions, DocumentsRedrawAndImportersReachTheDimensions) {
    const AppSettingsScope state;
    ASSERT_TRUE(state.Ok());
    EXPECT_FALSE(DOC_KindReadsType(DIM_ENTITY_TYPE));
    program_InstallServices();
    EXPECT_TRUE(DOC_KindReadsType(DIM_ENTITY_TYPE));

    HVPDim dimension(DefaultDimStyle, 'M');
    Pt3D at;
    EXPECT_FALSE(redraw_Services().DimensionUsesModelFont(dimension));
    EXPECT_FALSE(entapi_Makers().DimensionAnchor(dimension, &at));
    dimension.SetPiece(DIM_PIECE_SUFFIX, " TYP")->SetPts(0, 4, 5, 0);
    EXPECT_TRUE(entapi_Makers().DimensionAnchor(dimension, &at));
    EXPECT_EQ(at, Pt3D(4, 5, 0));
    dimension.SetPiece(DIM_PIECE_VALUE, "12")->SetPts(0, 1, 2, 0);
    EXPECT_TRUE(entapi_Makers().DimensionAnchor(dimension, &at));
    EXPECT_EQ(at, Pt3D(1, 2, 0));
    EXPECT_TRUE(redraw_Services().DimensionUsesModelFont(dimension));
    dimension.SetFontIndex(0);
    EXPECT_FALSE(redraw_Services().DimensionUsesModelFont(dimension));
    // A center mark has no text: it is drawn with the model.
    EXPECT_TRUE(redraw_Services().DimensionUsesModelFont(CenterMark(DefaultDimStyle)));
    TextClass text(Pt3D(1, 1, 0));
    EXPECT_FALSE(redraw_Services().DimensionUsesModelFont(text));
    EXPECT_FALSE(entapi_Makers().DimensionAnchor(text, &at));

    program_RemoveServices();
    EXPECT_FALSE(DOC_KindReadsType(DIM_ENTITY_TYPE));
}

// A dimension in a drawing view reads its text through that view's camera: the
// program answers the camera's matrix for a drawing view and nothing for any
// other entity, and no longer once the wiring is removed.
// The points of one kind in an entity's snap cache.
std::vector<Pt3D> SnapPointsOf(const EntData& entity, SnapKind kind) {
    std::vector<Pt3D> out;
    const SnapCacheBlock* cache = snap_CacheOf(entity);
    if (cache == nullptr)
        return out;
    const auto& e = cache->entries;
    for (size_t i = 0; i < e.size();) {
        const auto n = static_cast<size_t>(e[i].x);
        if (static_cast<SnapKind>(e[i].y) == kind)
            out.insert(out.end(), e.begin() + static_cast<long>(i) + 1,
                       e.begin() + static_cast<long>(i + 1 + n));
        i += n + 1;
    }
    return out;
}

// A center mark on a circle, through the program's snap cache: its centre
// (display point 0) as a centre snap, the four arm ends (points 9 to 12) as
// end snaps; a linear dimension keeps its key points.
TEST(ProgramDimensions, TheSnapCacheOffersACenterMarksCentreAndArmEnds) {
    const AppSettingsScope state;
    ASSERT_TRUE(state.Ok());
    program_InstallServices();
    CircleClass circle(Pt3D(1, 2, 0), 2.0, Pt3D(0, 0, 1));
    CenterMark mark(DefaultDimStyle);
    cmark_SetSize(mark, 0.5, 1);
    const Pt3D origin(0, 0, 0);
    mark.AssignPts(&origin, 1);
    link_Add(&circle, &mark, LINK_DIMENSION, 0, 0);
    ASSERT_EQ(mark.Update(), 1);
    const std::vector<Pt3D> centres = SnapPointsOf(mark, SNAP_CENTER);
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_NEAR((centres[0] - Pt3D(1, 2, 0)).Length(), 0, 1e-9);
    const std::vector<Pt3D> ends = SnapPointsOf(mark, SNAP_ENDPOINT);
    ASSERT_EQ(ends.size(), 4u);
    ASSERT_EQ(mark.NumDPoints(), CMARK_POINT_COUNT);
    for (int i = 0; i < 4; ++i) {
        const DPt3D& d = mark.DPoints()[9 + i];
        EXPECT_NEAR((ends[i] - Pt3D(d.x, d.y, d.z)).Length(), 0, 1e-6) << i;
        EXPECT_NEAR((ends[i] - Pt3D(1, 2, 0)).Length(), 2.5, 1e-9) << i;
    }
    EXPECT_TRUE(SnapPointsOf(mark, SNAP_KEY_POINT).empty());

    // A line of no drawing view's edge: the mark stays where it was.
    const Pt3D a(10, 0, 0), b(11, 0, 0);
    LineClass line(&a, &b);
    line.SetSubType(2);
    link_RemoveAll(&mark, 0, 0);
    link_Add(&line, &mark, LINK_DIMENSION, 0, 0);
    ASSERT_EQ(mark.Update(), 1);
    EXPECT_EQ(mark.RefPts(0), Pt3D(1, 2, 0));
    link_RemoveAll(&mark, 0, 0);
    program_RemoveServices();
}

TEST(ProgramDimensions, DrawingViewsGiveDimensionsTheirCamera) {
    const AppSettingsScope state;
    ASSERT_TRUE(state.Ok());
    program_InstallServices();
    AuxViewClass view;
    auto camera = std::make_unique<ViewClass>();
    camera->Data().matrix.Translate(1, 2, 3);
    view.SetCamera(std::move(camera));
    Matrix3D seen;
    ASSERT_TRUE(dim_ViewPort().ViewMatrix(view, &seen));
    Pt3D moved;
    Matrix3D_TransformPoint(&moved, Pt3D(0, 0, 0), seen);
    EXPECT_EQ(moved, Pt3D(1, 2, 3));
    TextClass text(Pt3D(1, 1, 0));
    EXPECT_FALSE(dim_ViewPort().ViewMatrix(text, &seen));
    program_RemoveServices();
    EXPECT_FALSE(dim_ViewPort().ViewMatrix(view, &seen));
}

// Records which entities the change was recorded for, and frees what it was given.
class MiscRecorder : public UndoRecorder {
  public:
    bool IsOpen() const override { return true; }
    int16_t SavePoints(EntData*) override { return 1; }
    int16_t SaveMiscData(EntData* entity, const void* block, int32_t size,
                         const UndoMiscCallbacks& c) override {
        recorded.push_back(entity);
        if (c.release != nullptr) {
            std::vector<unsigned char> copy(static_cast<const unsigned char*>(block),
                                            static_cast<const unsigned char*>(block) + size);
            c.release(copy.data());
        }
        return 1;
    }
    std::vector<EntData*> recorded;
};

TEST(ProgramDimensions, TheEyeDropperCopiesAStyleAndUndoLaysOutWhatItGaveBack) {
    const AppSettingsScope state;
    ASSERT_TRUE(state.Ok());
    program_InstallServices();
    HVPDim source(DefaultDimStyle, 'M'), destination(DefaultDimStyle, 'O');
    source.Style.ArrowType = 5;
    source.Style.FontHeight = 0.4;
    source.Style.FirstOffset = 3;
    destination.Style.PlaneX = Pt3D(0, 1, 0);
    destination.Style.PlaneY = Pt3D(-1, 0, 0);
    destination.Style.FirstOffset = 1;
    const Pt3D pts[3] = {{0, 0, 0}, {0, 2, 0}, {-1, 1, 0}};
    destination.AssignPts(pts, 3);
    MiscRecorder history;
    undo_SetRecorder(&history);
    EXPECT_TRUE(selcmd_Services().CopyDimStyle(source, destination));
    undo_SetRecorder(nullptr);
    ASSERT_EQ(history.recorded.size(), 1u);
    EXPECT_EQ(history.recorded[0], &destination);
    EXPECT_EQ(destination.Style.ArrowType, 5);
    EXPECT_DOUBLE_EQ(destination.Style.FontHeight, 0.4);
    // Its place stays its own.
    EXPECT_EQ(destination.Style.PlaneX, Pt3D(0, 1, 0));
    EXPECT_DOUBLE_EQ(destination.Style.FirstOffset, 1);
    TextClass text(Pt3D(1, 1, 0));
    EXPECT_FALSE(selcmd_Services().CopyDimStyle(text, destination));
    EXPECT_FALSE(selcmd_Services().CopyDimStyle(source, text));

    // Points given back by the history: the layout follows them.
    destination.SetPts(1, 0, 5, 0);
    undo_Services().SurfaceAfterChange(destination);
    EXPECT_NEAR((destination.LayoutPts[7] - destination.LayoutPts[4]).Length(), 5, 1e-9);
    program_RemoveServices();
}

}  // namespace
}  // namespace torvex::test

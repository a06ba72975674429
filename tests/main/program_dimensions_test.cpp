// The dimensions under the program's wiring: the list of standards stands
// from the palettes' start-up step to their release at shut-down, and is
// built only once however often the step runs; documents read type 33 as
// dimensions; the redraw asks whether a dimension is lettered in the stroke
// font and the importers where its text stands.
#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/files/doc_factory.h"
#include "modeling/main/program_dimensions.h"
#include "modeling/main/program_services.h"
#include "modeling/palettes/palette_services.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

TEST(ProgramDimensions, StandardsLiveFromStartUpToShutDown) {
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
    palette_RunRelease(PALETTE_STEP_DIMEN_FLYOUT);
    EXPECT_EQ(dim_Standards(), nullptr);

    palette_RunBuilder(PALETTE_STEP_DIMEN_FLYOUT);
    program_RemoveDimensions();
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
    TextClass text(Pt3D(1, 1, 0));
    EXPECT_FALSE(redraw_Services().DimensionUsesModelFont(text));
    EXPECT_FALSE(entapi_Makers().DimensionAnchor(text, &at));

    program_RemoveServices();
    EXPECT_FALSE(DOC_KindReadsType(DIM_ENTITY_TYPE));
}

}  // namespace
}  // namespace torvex::test

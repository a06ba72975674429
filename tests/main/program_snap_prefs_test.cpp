// The Drafting Assistant and Space Mouse groups in the program (Qt
// offscreen, the real wiring): made at start-up from the account's
// txPrefs.ini, the group's values are the one snap state's, which exists
// before and after the manager is made again; a state made later starts with
// what the file holds; the 3D-mouse input takes the group's settings, and
// turning it on with no device daemon fails quietly; the hit radius the group
// hands on is the aperture snapping uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/preferences/prefs_draftasst.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/preferences/prefs_spacemouse.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/winfiles/spacemouse.h"
#include "tests/main/program_windows_fixture.h"
#include "tests/snap/snap_track_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class ProgramSnapPrefs : public ProgramWindowsFixture {
  protected:
    void WriteTexts() override {
        ProgramWindowsFixture::WriteTexts();
        const std::string path = FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_PREFS);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path,
                       "[Drafting Assistant]\nHitRadius=7\nAlignAngle00=30\n"
                       "[Space Mouse]\nInvertZoom=TRUE\nOrbitalSensitivity=0.7\n");
    }
};

TEST_F(ProgramSnapPrefs, TheGroupsValuesAreTheSnapStatesAndThe3DMouses) {
    ASSERT_NE(gPrefsMgr, nullptr);
    ASSERT_NE(gPrefsMgr->draftAsst, nullptr);
    ASSERT_NE(gSCData, nullptr);
    EXPECT_EQ(gSCData->hitRadius, 7);
    EXPECT_EQ(gSCData->alignAngleCount, 1);
    EXPECT_EQ(gSCData->alignAngles[0], 30.0);

    // The manager made again keeps the one state and loads into it.
    SCData* state = gSCData;
    gSCData->hitRadius = 9;
    shell_Services().PrefsCreateManager();
    EXPECT_EQ(gSCData, state);
    EXPECT_EQ(gSCData->hitRadius, 7);

    DraftAsstValues values = gPrefsMgr->draftAsst->Current();
    values.hitRadius = 5;
    gPrefsMgr->draftAsst->SetCurrent(values);
    EXPECT_EQ(gSCData->hitRadius, 5);
    // A state made later starts with what the file holds.
    snap_DeleteState();
    ASSERT_NE(snap_CreateState(), nullptr);
    EXPECT_EQ(gSCData->hitRadius, 7);

    SpaceMouseManager* mouse = spacemouse_Manager();
    ASSERT_NE(mouse, nullptr);
    EXPECT_FALSE(mouse->IsEnabled());
    ASSERT_NE(gPrefsMgr->spaceMouse, nullptr);
    EXPECT_EQ(gPrefsMgr->spaceMouse->current.InvertZoom, 1);
    EXPECT_EQ(gPrefsMgr->spaceMouse->current.OrbitalSensitivity, 0.7);
    // No daemon here: the device stays closed and nothing is shown.
    gPrefsMgr->spaceMouse->current.SpaceMouse = 1;
    gPrefsMgr->spaceMouse->Save();
    EXPECT_TRUE(mouse->IsEnabled());
    EXPECT_FALSE(mouse->IsOpen());
    gPrefsMgr->spaceMouse->current.SpaceMouse = 0;
    gPrefsMgr->spaceMouse->Save();
    EXPECT_FALSE(mouse->IsEnabled());
}

// The hit radius handed to the state by the group is the aperture the
// drafting assistant snaps with: an end point 10 pixels off the cursor (both
// ways) snaps at 12 and not at 5.
class ProgramSnapRadius : public SnapTrackFixture {};

TEST_F(ProgramSnapRadius, TheGroupsHitRadiusIsTheApertureOfSnapping) {
    ASSERT_NE(gPrefsMgr, nullptr);
    ASSERT_NE(gPrefsMgr->draftAsst, nullptr);
    Line(Pt3D(10, -10, 0), Pt3D(210, -10, 0));
    const std::pair<uint8_t, SnapKind> cases[] = {{12, SNAP_ENDPOINT}, {5, SNAP_NONE}, {12, SNAP_ENDPOINT}};
    for (const auto& [radius, kind] : cases) {
        SCOPED_TRACE(radius);
        DraftAsstValues values = gPrefsMgr->draftAsst->Current();
        values.hitRadius = radius;
        gPrefsMgr->draftAsst->SetCurrent(values);
        gPrefsMgr->draftAsst->Save();
        gPrefsMgr->draftAsst->RefreshAllSnapData();
        TrackAt(0, 0);
        EXPECT_EQ(s_->GetSnapKind(), kind);
    }
}

}  // namespace
}  // namespace torvex::test

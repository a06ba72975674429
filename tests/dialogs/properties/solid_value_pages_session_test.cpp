// The extrusion page in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: a 2 x 3
// rectangle extruded 5 with the extrude tool of the Profiles palette, the
// extrusion selected, Window > Edit Object opened on it, 7 typed into its
// length field and applied, File > Save As. The document read back holds
// the extrusion of length 7 with the volume 42 and the face ids it had.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/solid/solid_profile_pages.h"
#include "modeling/editbar/editbar.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/solids/solid_palette.h"
#include "platform/kernel/bodies/query.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

// Queues the user's actions as steps on one DrawingSession and lets Run play them in order. The
// steps share the test's local variables: an early one stores the extrusion, its id, volume and
// face ids, and a later one notes whether the window and page appeared. Checks on these wait until
// Run has returned. The saved document is then visited, and the same two helpers measure the solid
// found there, so before and after are compared alike.
std::vector<int32_t> SortedFaceIds(SolidClass* solid) {
    std::vector<int32_t> ids;
    Solid_CollectOwnFaceIds(solid, &ids);
    // Sorted so that two lists compare equal whatever order the faces were collected in.
    std::sort(ids.begin(), ids.end());
    return ids;
}

double VolumeOf(const SolidClass* solid) {
    // Stays -1 for a null solid or one without a body, which fails the comparisons with 30 and 42.
    double v = -1;
    if (solid != nullptr && solid->Body())
        tvk::preciseVolume(*solid->Body(), v);
    return v;
}

class EditObjectExtrusionSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so without this
        // test the set-up would carry on.
        if (HasFatalFailure())
            return;
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(soltool_GroupPalette(SOLIDS_ITEM_PROFILES), nullptr);
        // The tool settings live outside the fixture; setting them here keeps values left by an
        // earlier test out of this one.
        proftool_ResetValues();
        LastExtrudeSelect = 1;
        gProtrudeType = 1;
    }
    void TearDown() override {
        EntEdit_Show(0);
        DrawingSessionTest::TearDown();
        ui_DestroyDataEntryBar();
    }
};

TEST_F(EditObjectExtrusionSession, ALengthTypedOnTheExtrusionPageIsSavedWithTheNewVolumeAndTheFaceIds) {
    // The steps capture these by reference, so they must outlive Run.
    LineClass* rectangle = nullptr;
    SolidClass* extrusion = nullptr;
    std::vector<int32_t> faces;
    int32_t extrusionId = 0;
    double madeVolume = 0;
    bool opened = false, pageShown = false;
    DrawingSession s = Session();
    s.Do([&] {
        proftool_Values().length = 5;
        proftool_Values().vector = Pt3D(0, 0, 5);
        InScene([&] {
            auto* line = new LineClass();
            // The fifth point repeats the first to close the outline, whose area is 2 x 3 = 6.
            const Pt3D corners[] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}, {0, 0, 0}};
            line->AssignPts(corners, 5);
            rectangle = Add(line);
        });
        SelectOnly({rectangle});
    });
    // Method 1 extrudes the selected profile along its normal by the length.
    s.Palette(SOLPROF_PALETTE_ID, SOLPROF_EXTRUDE).Move({-40, -30, 0}).Wait(200).Escape().Wait(200);
    s.Do([&] {
         const std::vector<SolidClass*> made = LiveSolids(PROFTOOL_EXTRUDE_SUBTYPE);
         extrusion = made.empty() ? nullptr : made.back();
         // Leaves this step only; the ASSERT_NE after Run reports the missing extrusion.
         if (extrusion == nullptr)
             return;
         madeVolume = VolumeOf(extrusion);
         // Id and face ids are kept as values because the document read back is searched by id,
         // not by this pointer.
         extrusionId = extrusion->GetId();
         faces = SortedFaceIds(extrusion);
         SelectOnly({extrusion});
     })
        .Menu(ENTEDIT_MENU, ENTEDIT_MENU_ITEM)
        .Wait(200)
        .Do([&] {
            opened = EntEdit_Dialog() != nullptr && EntEdit_Dialog()->IsOpen();
            for (kelEntEditCtlPage* page : EntEdit_Dialog()->Pages())
                pageShown = pageShown || (dynamic_cast<kelSolExtrudeEditPage*>(page) && page->HasObjects());
            // The key that follows goes to the focused field, so the focus must be set first.
            FocusField(EXTRUDEPAGE_LENGTH);
        })
        .Key('7')
        .Wait(100)
        .Do([] { PressApply(); })
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_NE(extrusion, nullptr) << "the extrude tool made no extrusion";
    // 6 x 5 = 30, with a relative tolerance of 1e-9.
    EXPECT_NEAR(madeVolume, 30, 1e-9 * 30);
    ASSERT_TRUE(opened) << "Window > Edit Object opened no window";
    EXPECT_TRUE(pageShown) << "the extrusion page is not shown for the extrusion";
    // Two empty lists would compare equal and make the face id check below meaningless.
    ASSERT_FALSE(faces.empty());

    int found = 0;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            auto* solid = dynamic_cast<SolidClass*>(e);
            if (solid == nullptr || solid->GetId() != extrusionId)
                continue;
            ++found;
            EXPECT_DOUBLE_EQ(solid->data.D1, 7.0) << "the typed length was saved";
            // Without a body there is neither volume nor face ids to read, so it is built first.
            if (!solid->Body())
                solid->Update();
            // 6 x 7 = 42.
            EXPECT_NEAR(VolumeOf(solid), 42, 1e-9 * 42);
            EXPECT_EQ(SortedFaceIds(solid), faces) << "the extrusion kept its face ids";
        }
    }));
    // The checks in the loop run only on a match, so a document lacking the extrusion would pass
    // without this count; a duplicate id fails it too.
    EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace torvex::test

// The duplicate page in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: a polar pattern
// of a boss on a plate made by the polar duplicate's run of its dialog
// values, picked by a click on the plate's edge, Window > Edit Object opened
// on it, the page's button pushed, the count typed into the real polar
// dialog (its field's text and change event, as the journal cannot type
// into a dialog's own loop) and OK, File > Save As; the document read back
// holds the new count, the pattern has the new copies' volume, and one Undo
// brings the old count back.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/solid/solid_duplicate_page.h"
#include "modeling/selection/selection.h"
#include "modeling/tools/duplicate/PolarDup.h"
#include "modeling/tools/duplicate/dup_polar.h"
#include "modeling/tools/xform/xform_face_patterns.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/xform/xform_state.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

// The plate 12 x 12 x 1 and the boss 2 x 2 x 1 repeated about the origin.
constexpr double kPlate = 144.0, kBoss = 4.0;

SolidClass* LastPattern() {
    SolidClass* last = nullptr;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        auto* s = dynamic_cast<SolidClass*>(e->GetEntity());
        if (s != nullptr && s->IsSubType() == XFORM_PATTERN_POLAR && s->Flags().DeleteState() == ENT_LIVE)
            last = s;
    }
    return last;
}

// The plate with its boss in the model, the boss's faces chosen, and the
// polar pattern of four made from them.
void MakePattern() {
    tvk::Frame plateFrame;
    plateFrame.origin = {0, 0, 0.5};
    tvk::Frame bossFrame;
    bossFrame.origin = {-3, 0, 1.5};
    const tvk::OpResult united =
        tvk::unite(*tvk::makeBlock(plateFrame, 12, 12, 1).body, *tvk::makeBlock(bossFrame, 2, 2, 1).body);
    if (!united.ok())
        return;
    auto* seed = new SolidClass();
    seed->SetSubType(solidsub::plain);
    GEI_ReplaceBody(seed, KernelObject::OfBody(united.body), true);
    seed->Flags().shown = 1;
    ModelList->Append(seed);
    std::vector<int32_t> faces;
    const tvk::Body& b = *seed->Body();
    for (int f = 0; f < b.faceCount(); ++f) {
        tvk::ClosestPoint c;
        tvk::closestPointOnFaces(b, {-3, 0, 1.5}, f, c);
        if (c.distance < 1.0 + 1e-9)
            faces.push_back(b.faceId(f));
    }
    gXForm.facesActive = true;
    gXForm.faceOwner = seed;
    gXForm.faceIds = faces;
    gXForm.firstFaceId = faces.empty() ? 0 : faces.front();
    PolarDupValues v;
    v.numCopies = 4;
    xform_PolarDuplicateValues(v);
    xform_ResetState();
}

using EditDuplicateSession = DrawingSessionTest;

TEST_F(EditDuplicateSession, ThePolarDialogsNewCountIsSavedAndUndoneAtOnce) {
    SolidClass* pattern = nullptr;
    int32_t patternId = 0;
    bool opened = false, picked = false;
    int16_t afterEdit = 0, afterUndo = 0;
    double editedVolume = 0;
    int16_t result = -1;
    uint32_t confirmed = 0;
    // The user of the real polar dialog: the count typed into its field and OK.
    DuplicatePage_SetPolarRun([&](kelPolarDupDlgC& d) {
        ShowWindow(d.GetHwnd(), SW_SHOW);
        kelEventDlg start(KEL_DLG_INIT);
        kelDialog::SendEvent(&d, d.GetId(), &start);
        d.FindControl(POLDUP_COPIES)->SetText("6");
        kelEventEdit typed(KEL_EDIT_TEXTCHANGE);
        kelDialog::SendEvent(&d, POLDUP_COPIES, &typed);
        kelEventPushBtn ok(KEL_BTN_PRESSED);
        kelDialog::SendEvent(&d, KEL_ID_OK, &ok);
        result = d.GetResult();
        confirmed = d.numCopies;
        return result;
    });
    DrawingSession s = Session();
    s.Do([&] {
         MakePattern();
         pattern = LastPattern();
         if (pattern != nullptr)
             patternId = pattern->GetId();
     })
        .Click({6, 0, 0})
        .Wait(300)
        .Do([&] { picked = gSelect->Count() == 1 && gSelect->Record(0).entity == pattern; })
        .Menu(ENTEDIT_MENU, ENTEDIT_MENU_ITEM)
        .Wait(200)
        .Do([&] {
            opened = EntEdit_Dialog() != nullptr && EntEdit_Dialog()->IsOpen();
            kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
            if (opened)
                kelDialog::SendEvent(EntEdit_Dialog(), DUPPAGE_EDIT, &pushed);
        })
        .Wait(200)
        .Do([&] {
            if (pattern != nullptr) {
                afterEdit = pattern->data.S1;
                if (pattern->Body())
                    tvk::volume(*pattern->Body(), editedVolume);
            }
        })
        .SaveAs()
        .Wait(200)
        .Undo()
        .Wait(200)
        .Do([&] { afterUndo = pattern != nullptr ? pattern->data.S1 : 0; });
    ASSERT_TRUE(Run(s));
    DuplicatePage_SetPolarRun(nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(confirmed, 6u);
    ASSERT_NE(pattern, nullptr) << "the polar duplicate made no pattern";
    EXPECT_TRUE(picked) << "a click on the plate's edge picks the pattern";
    ASSERT_TRUE(opened) << "Window > Edit Object opened no window";
    EXPECT_EQ(afterEdit, 6) << "the count typed into the polar dialog";
    EXPECT_NEAR(editedVolume, kPlate + 6 * kBoss, 1e-6);
    EXPECT_EQ(afterUndo, 4) << "one Undo brings the old count back";

    int found = 0;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            auto* solid = dynamic_cast<SolidClass*>(e);
            if (solid == nullptr || solid->GetId() != patternId)
                continue;
            ++found;
            EXPECT_EQ(solid->data.S1, 6) << "the new count was saved";
        }
    }));
    EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace torvex::test

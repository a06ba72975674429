// Change Type on a solid in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: a block with a
// through hole selected, Edit > Change Type... chosen, Surfaces and OK in the
// dialog, File > Save As. The document read back holds the block's seven
// faces as free surfaces, the painted face's surface in its colour and the
// others in the block's; Edit > Undo then brings the block back under its id
// and a second Save As writes it alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/dialogs/modeling/changetype/changetype.h"
#include "modeling/dialogs/modeling/changetype/changetype_dialog.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

constexpr int16_t kEditMenu = 130;
constexpr int16_t kChangeTypeItem = 16;
// The face of the block painted in a colour of its own.
constexpr int kPaintedFace = 3;
const Color8 kGreen(0, 160, 0);
const Color8 kRed(255, 0, 0);

kelConvertDlgC* OpenDialog() {
    for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i)
        if (auto* d = dynamic_cast<kelConvertDlgC*>(gDialogList.GetAt(i)); d != nullptr && d->IsOpen())
            return d;
    return nullptr;
}

// Checks the dialog's button of the surfaces target alone; false when the
// taken kind offers none.
bool ChooseSurfaces(kelConvertDlgC& d) {
    int32_t button = 0;
    for (const ChangeTypeTarget* target : changetype_KindTargets(d.SourceKind()))
        if (target->command == ChangeTypeCommand::ToSurfaces)
            button = target->button;
    if (button == 0)
        return false;
    for (int32_t id = CHANGETYPE_FIRST_TARGET; id <= CHANGETYPE_LAST_TARGET; ++id)
        if (auto* radio = dynamic_cast<kelRadioBtnControl*>(d.FindControl(id)))
            radio->SetCheck(id == button);
    return true;
}

// A saved or live surface as the test compares it.
struct SurfaceRow {
    int subType = 0;
    int32_t face = -1;
    Color8 colour;
};

struct Contents {
    std::vector<SurfaceRow> surfaces;
    std::vector<int32_t> solids;  // their ids
};

Contents Of(const std::vector<EntData*>& entities) {
    Contents c;
    for (EntData* e : entities) {
        if (e->Flags().DeleteState() != ENT_LIVE)
            continue;
        if (ASurfClass* s = asurf_Of(e)) {
            SurfaceRow row;
            row.subType = s->IsSubType();
            row.face = s->fields.IntParam2;
            s->GetColor(&row.colour);
            c.surfaces.push_back(row);
        } else if (solid_Of(e) != nullptr) {
            c.solids.push_back(e->GetId());
        }
    }
    return c;
}

Contents Read(const std::string& path) {
    Contents c;
    EXPECT_TRUE(session_VisitDocument(path, [&](const std::vector<EntData*>& entities) { c = Of(entities); }))
        << path;
    return c;
}

class ChangeTypeSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        const tvk::OpResult block = tvk::makeBlock(tvk::Frame{}, 6, 6, 2);
        ASSERT_TRUE(block.ok());
        const tvk::OpResult drill = tvk::makeCylinderCone({0, 0, -5}, {0, 0, 5}, 1, 1, 1, {1, 0, 0});
        ASSERT_TRUE(drill.ok());
        const tvk::OpResult holed =
            tvk::booleanOp(tvk::BooleanKind::subtract, *block.body, {drill.body.get()});
        ASSERT_TRUE(holed.ok()) << holed.outcome.message;
        auto* solid = new SolidClass();
        solid->SetSubType(solidsub::plain);
        solid->Flags().shown = 1;
        ASSERT_EQ(GEI_ReplaceBody(solid, KernelObject::OfBody(holed.body), true), 1);
        solid->SetColor(kGreen);
        solid->data.FaceColors[GEI_GetBody(solid).body->faceId(kPaintedFace)] = kRed;
        solid->Update();
        ASSERT_TRUE(ModelList->Append(solid));
        ASSERT_EQ(holed.body->faceCount(), 7);
        solid_ = solid;
    }

    SolidClass* solid_ = nullptr;
};

TEST_F(ChangeTypeSession, HoledBlockIsSavedAsItsSevenFacesInTheirColoursAndUndoBringsItBack) {
    const int32_t blockId = solid_->GetId();
    bool opened = false, chosen = false;
    std::string converted;
    Contents afterUndo;
    DrawingSession s = Session();
    s.Do([&] { SelectOnly({solid_}); })
        .Menu(kEditMenu, kChangeTypeItem)
        .Wait(200)
        .Do([&] {
            kelConvertDlgC* d = OpenDialog();
            opened = d != nullptr;
            if (d == nullptr)
                return;
            chosen = ChooseSurfaces(*d);
            kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
            kelDialog::SendEvent(d, KEL_ID_OK, &pushed);
        })
        // The record the dialog's loop ends on.
        .Move({0, 0, 0})
        .Wait(200)
        .SaveAs()
        .Wait(200)
        .Do([&] { converted = savedPath_; })
        .Undo()
        .Wait(200)
        .Do([&] { afterUndo = Of(ModelList->Order()); })
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "Edit > Change Type... opened no dialog";
    ASSERT_TRUE(chosen) << "the dialog offers a solid no surfaces";
    ASSERT_FALSE(converted.empty()) << "File > Save As wrote no document";

    const Contents saved = Read(converted);
    EXPECT_TRUE(saved.solids.empty()) << "the block was not replaced by its surfaces";
    ASSERT_EQ(saved.surfaces.size(), 7u);
    std::vector<int32_t> faces;
    for (const SurfaceRow& row : saved.surfaces) {
        EXPECT_EQ(row.subType, ASURF_FREE);
        EXPECT_EQ(row.colour, row.face == kPaintedFace ? kRed : kGreen) << "face " << row.face;
        faces.push_back(row.face);
    }
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(faces, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6})) << "not one surface per face";

    EXPECT_TRUE(afterUndo.surfaces.empty()) << "Undo left surfaces in the model";
    EXPECT_EQ(afterUndo.solids, std::vector<int32_t>{blockId}) << "Undo did not bring the block back";
    ASSERT_NE(savedPath_, converted) << "the second Save As wrote no document";
    const Contents reverted = Read(savedPath_);
    EXPECT_TRUE(reverted.surfaces.empty());
    EXPECT_EQ(reverted.solids.size(), 1u);
}

}  // namespace
}  // namespace torvex::test

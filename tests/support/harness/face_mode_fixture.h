// The fixture of the faces-mode suites under the program's wiring: the
// program's document fixture with the message boxes the tools show kept in
// `boxes` instead of waiting for an answer, an undo history of its own, the
// selection set emptied and the transform state reset before and after each
// case; solids put in the model, the live solids of a subtype, and a plate
// with a boss united into one solid.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/xform_state.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/body_volume.h"

namespace torvex::test {

// The message boxes shown, answered at once; their texts in order.
class Boxes : public MessagePort {
  public:
    int MessageBox(int, const std::string& text, const std::string&) override {
        shown.push_back(text);
        return 0;
    }
    std::vector<std::string> shown;
};

class FaceModeFixture : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        message_SetPort(&boxes);
        undo_SetCurrent(&history);
        if (gSelect == nullptr)
            selection_Create();
        ASSERT_NE(gSelect, nullptr);
        gSelect->DeselectAll(false);
        xform_ResetState();
    }
    void TearDown() override {
        gSelect->DeselectAll(false);
        xform_ResetState();
        undo_SetCurrent(nullptr);
        history.Clear();
        message_SetPort(nullptr);
        ProgramDocFixture::TearDown();
    }

    // The solid, which has its body, appended to the model on the current layer.
    template <class S>
    S* Model(S* solid) {
        EXPECT_TRUE(solid->Body());
        solid->Flags().layer = document->layers->GetCurrentIndex();
        EXPECT_TRUE(document->model->Append(solid));
        return solid;
    }
    // The live solids of the subtype, in model order.
    std::vector<SolidClass*> Live(uint8_t subtype) const {
        std::vector<SolidClass*> out;
        for (EntListElement* e = EntListClass::GetHead(document->model.get()); e != nullptr; e = e->Next()) {
            SolidClass* s = solid_Of(e->GetEntity());
            if (s != nullptr && s->IsSubType() == subtype && s->Flags().DeleteState() == ENT_LIVE)
                out.push_back(s);
        }
        return out;
    }
    // A plate plateX x plateY x 1 (z from 0 to 1) centred on the Z axis with a
    // boss 2 x 2 x 1 on it centred at (bossX, 0), united into one plain solid
    // of the model; the boss's top and four sides (the faces with a point
    // within 1 of its centre) in bossFaces. Null when the kernel would not
    // make it.
    SolidClass* PlateWithBoss(double plateX, double plateY, double bossX, std::vector<int32_t>* bossFaces) {
        tvk::Frame plateFrame;
        plateFrame.origin = {0, 0, 0.5};
        tvk::Frame bossFrame;
        bossFrame.origin = {bossX, 0, 1.5};
        const tvk::OpResult plate = tvk::makeBlock(plateFrame, plateX, plateY, 1);
        const tvk::OpResult boss = tvk::makeBlock(bossFrame, 2, 2, 1);
        EXPECT_TRUE(plate.ok() && boss.ok());
        if (!plate.ok() || !boss.ok())
            return nullptr;
        const tvk::OpResult united = tvk::unite(*plate.body, *boss.body);
        EXPECT_TRUE(united.ok());
        if (!united.ok())
            return nullptr;
        auto* solid = new SolidClass();
        solid->SetSubType(solidsub::plain);
        const auto replaced = GEI_ReplaceBody(solid, KernelObject::OfBody(united.body), true);
        EXPECT_EQ(replaced, 1);
        if (replaced != 1) {
            delete solid;
            return nullptr;
        }
        Model(solid);
        const tvk::Body& b = *solid->Body();
        for (int f = 0; f < b.faceCount(); ++f) {
            tvk::ClosestPoint c;
            tvk::closestPointOnFaces(b, {bossX, 0, 1.5}, f, c);
            if (c.distance < 1.0 + 1e-9)
                bossFaces->push_back(b.faceId(f));
        }
        return solid;
    }

    Boxes boxes;
    UndoList history;
};

}  // namespace torvex::test

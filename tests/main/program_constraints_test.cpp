// Constraint entities and sketches in documents under the program's wiring:
// a sketch of a closed rectangle with its constraints saved in both encodings
// and opened again as constraint entities on the same lines; a damaged
// constraint record kept as a generic entity while the document opens; a
// thin extrusion of the sketch built from the sketch's profile (through the
// solid builders' sketch profile), saved and reopened with the same face ids;
// and the dimensions', context menus' and picks' sketch of an entity.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_build_services.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/selection/pick/pick_host.h"
#include "platform/kernel/sweeps/sweeps.h"
#include "tests/files/doc_roundtrip.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

// A constraint whose record says it holds more than its block does.
class DamagedConstraint : public DCMClass {
  public:
    DamagedConstraint() : DCMClass(dcmkind::parallel) {}
    int WriteData(FILE* stream, signed char mode, int) override {
        const long start = FIO_BeginBlock(stream, mode);
        FIO_WriteShort(stream, mode, 1);
        FIO_WriteRecordStart(stream, mode, "DCM");
        FIO_WriteShort(stream, mode, dcmkind::parallel);
        FIO_WriteRecordEnd(stream, mode);
        FIO_EndBlock(stream, mode, start);
        return ENT_READ_OK;
    }
};

class ProgramConstraints : public ProgramDocFixture {
  protected:
    void Fresh() {
        DOC_BindDocument(nullptr);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
    }
    bool Open(const std::string& path, short type) {
        DOC_BindDocument(nullptr);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        messages.clear();
        return DOC_ImportNative(SpecOf(path), type, DOC_READ_OPEN) == 1;
    }
    short Save(const std::string& path, short type) {
        return DOC_SaveNative(SpecOf(path), type, DOC_SAVE_AS);
    }

    template <class T>
    T* Add(T* e) {
        e->Flags().layer = document->layers->GetCurrentIndex();
        EXPECT_TRUE(document->model->Append(e));
        return e;
    }

    // A hidden sketch on the world plane with a closed 4 x 3 rectangle.
    SolidClass* AddRectangleSketch(std::vector<LineClass*>* sides) {
        auto* sketch = Add(new SolidClass());
        sketch->SetSubType(solidsub::sketch);
        sketch->Flags().hiddenState = 1;
        sketch_SetFrame(sketch, Pt3D(), Pt3D(0, 0, 1), Pt3D(1, 0, 0));
        const Pt3D c[4] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
        for (int i = 0; i < 4; ++i) {
            auto* line = Add(new LineClass(&c[i], &c[(i + 1) % 4]));
            line->Update();
            link_Add(line, sketch, LINK_SKETCH, 0, LINK_STATE_NORMAL);
            sides->push_back(line);
        }
        // The sketch's own body comes with the sketch subsystem: until then it
        // is never rebuilt, and what stands on it takes its profile curves.
        sketch->Flags().SetNeedsRegen(0);
        return sketch;
    }

    // The sketch's own body (a wire of its curves) stands in for the one the
    // sketch subsystem builds, so that the sketch need not be rebuilt first.
    static bool GiveSketchABody(SolidClass* sketch) {
        std::vector<tvk::BodyPtr> wires;
        for (EntData* member : Parents(sketch)) {
            tvk::BodyPtr wire;
            if (GEI_MakeCurveWire(member, &wire) != 1)
                return false;
            wires.push_back(wire);
        }
        const tvk::OpResult joined = tvk::joinPathWire(wires);
        if (!joined.ok())
            return false;
        GEI_SetBody(sketch, KernelObject::OfBody(joined.body));
        return true;
    }
    static std::vector<EntData*> Parents(SolidClass* sketch) {
        std::vector<EntData*> out;
        for (int n = 1;; ++n) {
            EntData* p = nullptr;
            if (!link_FindParent(sketch->LinkHead(), LINK_SKETCH, n, &p))
                return out;
            out.push_back(p);
        }
    }

    std::vector<DCMClass*> Constraints() {
        std::vector<DCMClass*> out;
        for (EntData* e : Entities(document->model.get()))
            if (DCMClass* c = dcm_Of(e))
                out.push_back(c);
        return out;
    }

    SolidClass* Find(uint8_t subType) {
        for (EntData* e : Entities(document->model.get()))
            if (e->Type() == ENT_SOLID && e->IsSubType() == subType)
                return static_cast<SolidClass*>(e);
        return nullptr;
    }
};

TEST_F(ProgramConstraints, ConstraintsOfASketchComeBackOnTheirLinesInBothEncodings) {
    std::vector<LineClass*> sides;
    AddRectangleSketch(&sides);
    auto* parallel = Add(new DCMClass(dcmkind::parallel));
    link_Add(sides[0], parallel, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
    link_Add(sides[2], parallel, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
    auto* corner = Add(new DCMClass(dcmkind::coincident));
    corner->PointSelectors = {DCM_SEL_END, DCM_SEL_START};
    link_Add(sides[0], corner, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
    link_Add(sides[1], corner, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        const std::string path = dir.file(std::string("sketch.") + EncodingName(encoding));
        ASSERT_EQ(Save(path, encoding), 1);
        ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
        const std::vector<DCMClass*> read = Constraints();
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0]->Kind(), dcmkind::parallel);
        EXPECT_EQ(read[1]->PointSelectors[0], DCM_SEL_END);
        ASSERT_NE(read[0]->Geometry(2), nullptr);
        EXPECT_EQ(read[0]->Geometry(2)->Type(), ENT_LINE);
        // The sketch owns its lines and their constraints again.
        SolidClass* sketch = Find(solidsub::sketch);
        ASSERT_NE(sketch, nullptr);
        EXPECT_EQ(sketch_FindOwnerSolid(read[1]), sketch);
        kelList profile;
        EXPECT_TRUE(solid_BuildServices().SketchProfileCurves(*sketch, &profile));
        EXPECT_EQ(profile.GetCount(), 4);
    }
}

TEST_F(ProgramConstraints, ADamagedConstraintRecordIsKeptAsAGenericEntityAndTheDocumentOpens) {
    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        Fresh();
        std::vector<LineClass*> sides;
        AddRectangleSketch(&sides);
        Add(new DamagedConstraint());
        const std::string path = dir.file(std::string("damaged.") + EncodingName(encoding));
        ASSERT_EQ(Save(path, encoding), 1);
        ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
        int generic = 0, lines = 0;
        for (EntData* e : Entities(document->model.get())) {
            generic += e->GenericStandsFor() == ENT_DCM;
            lines += e->Type() == ENT_LINE;
        }
        EXPECT_EQ(generic, 1);
        EXPECT_EQ(lines, 4);
        EXPECT_TRUE(Constraints().empty());
    }
}

// Subtype 241: a wall swept from a chain of curves and thickened.
constexpr uint8_t kThinExtrusion = 241;

TEST_F(ProgramConstraints, AThinExtrusionOfASketchRebuildsFromItsProfileAndReopensWithItsFaceIds) {
    std::vector<LineClass*> sides;
    SolidClass* sketch = AddRectangleSketch(&sides);
    ASSERT_TRUE(GiveSketchABody(sketch));
    auto* wall = new SolidClass();
    wall->SetSubType(kThinExtrusion);
    wall->data.D1 = 2.0;   // height
    wall->data.D2 = 0.25;  // thickness
    wall->data.D5 = 0;
    wall->data.D6 = 0;
    wall->data.D7 = 1;
    link_Add(sketch, wall, LINK_SOLID_THIN, 0, LINK_STATE_HISTORY);
    Add(wall);
    const int built = wall->Update();
    for (const std::string& m : messages)
        ADD_FAILURE() << m;
    ASSERT_EQ(built, 1);
    ASSERT_NE(wall->Body(), nullptr);
    const std::vector<tvk::Id> faces = wall->Body()->faceIds();
    EXPECT_GE(faces.size(), 10u) << "four walls with their ends";
    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        const std::string path = dir.file(std::string("wall.") + EncodingName(encoding));
        ASSERT_EQ(Save(path, encoding), 1);
        ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
        SolidClass* opened = Find(kThinExtrusion);
        ASSERT_NE(opened, nullptr);
        SolidClass* openedSketch = Find(solidsub::sketch);
        ASSERT_NE(openedSketch, nullptr);
        openedSketch->Flags().SetNeedsRegen(0);
        if (openedSketch->Body() == nullptr) {
            ASSERT_TRUE(GiveSketchABody(openedSketch));
        }
        GEI_DropBody(opened);
        ASSERT_EQ(opened->Update(), 1);
        ASSERT_NE(opened->Body(), nullptr);
        EXPECT_EQ(opened->Body()->faceIds(), faces);
    }
}

TEST_F(ProgramConstraints, TheSketchOfAnEntityIsAnsweredToTheDimensionsMenusAndPicks) {
    std::vector<LineClass*> sides;
    SolidClass* sketch = AddRectangleSketch(&sides);
    EXPECT_EQ(sketch_FindOwnerSolid(sides[2]), sketch);
    EXPECT_EQ(pick_Host().SketchOf(*sides[1]), sketch);
    LineClass* loose = Add(new LineClass(&sides[0]->AccessPts(0)[0], &sides[0]->AccessPts(0)[1]));
    EXPECT_EQ(sketch_FindOwnerSolid(loose), nullptr);
    EXPECT_EQ(pick_Host().SketchOf(*loose), nullptr);
    auto* dimension = Add(new DimenClass());
    link_Add(sides[0], dimension, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
    EXPECT_EQ(entmenu_Services().SketchOwning(*dimension), sketch);
}

}  // namespace
}  // namespace torvex::test

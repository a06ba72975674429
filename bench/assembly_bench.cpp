// What assemblies cost: the rebuild of a Mate whose moving part is a large
// body, and the Control-key direct move of the Mate tool in a model of many
// placed parts.
//
//   MateRebuild        an assembly Mate of a 5,004-face body (834 boxes) turned
//                      over onto a block's top face, rebuilt by SolidClass::Update
//                      (both parents up to date), against OpenCASCADE's
//                      BRepBuilderAPI_Copy plus BRepBuilderAPI_Transform of the
//                      same body by the same placement. Target: ratio at most 1.2.
//   DirectMove         one Mate direct move (assemblytool_MoveMate: a transform
//                      instance of the picked block made, placed on the fixed
//                      block's face) in a model of 200 blocks, each already placed
//                      by an earlier move. Target: ours_ms under 30 a step.
// Before timing, the rebuild checks that both sides give the same box.
#include <benchmark/benchmark.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/assembly/assembly.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "modeling/tools/assembly/assemblytools.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"

namespace {

class BodyLinks : public LinkServices {
  public:
    bool HasKernelBody(const EntData& entity) override { return static_cast<bool>(GEI_GetBody(&entity)); }
};

struct Session {
    Session() : state(std::make_unique<AppSettingsScope>()), model(EntListOwnership::Borrowing) {
        link_SetServices(&links);
        ModelList = &model;
        solid_SetAssemblyBuilder(Solid_BuildAssembly);
    }
    std::unique_ptr<AppSettingsScope> state;
    BodyLinks links;
    EntListClass model;
};

Session& TheSession() {
    static Session session;
    return session;
}

// A compound of boxes with at least `faces` faces.
TopoDS_Shape Boxes(int faces) {
    BRep_Builder b;
    TopoDS_Compound c;
    b.MakeCompound(c);
    for (int i = 0, made = 0; made < faces; ++i, made += 6)
        b.Add(c, BRepPrimAPI_MakeBox(gp_Pnt(3.0 * (i % 30), 3.0 * (i / 30), 0), 1, 1, 1).Shape());
    return c;
}

struct MateScene {
    SolidClass moving;
    std::unique_ptr<BlockClass> fixed;
    AssemblyClass mate;
    TopoDS_Shape shape;
};

MateScene& TheMate() {
    static std::unique_ptr<MateScene> scene;
    if (scene)
        return *scene;
    TheSession();
    scene = std::make_unique<MateScene>();
    scene->shape = Boxes(5000);
    scene->moving.SetSubType(solidsub::plain);
    GEI_ReplaceBody(&scene->moving, KernelObject::OfBody(tvk::makeBody(scene->shape)), true);
    scene->fixed = std::make_unique<BlockClass>(Pt3D(0, 0, -10), 200.0, 200.0, 2.0);
    // The first box's top face (z = 1) onto the block's top (z = -8): turned over.
    Pt3D closest;
    double u = 0, v = 0, u2 = 0, v2 = 0;
    int32_t face = -1, fixedFace = -1;
    Solid_ClosestPoint(&scene->moving, Pt3D(0.5, 0.5, 1), &closest, &u, &v, &face);
    Solid_ClosestPoint(scene->fixed.get(), Pt3D(0, 0, -8), &closest, &u2, &v2, &fixedFace);
    AssemblyClass::SetKind(scene->mate, ASSEMBLY_MATE);
    AssemblyClass::SetFirstRef(scene->mate, face, u, v);
    AssemblyClass::SetSecondRef(scene->mate, fixedFace, u2, v2);
    link_Add(&scene->moving, &scene->mate, LINK_ASSEMBLY, 0, LINK_STATE_HISTORY);
    link_Add(scene->fixed.get(), &scene->mate, LINK_ASSEMBLY, 0, LINK_STATE_NORMAL);
    return *scene;
}

// The placement the Mate gives, from its body's first face against the source's.
gp_Trsf PlacementOf(MateScene& s) {
    Pt3D p0, n0, p1, n1;
    int32_t id = 0;
    double u = 0, v = 0;
    AssemblyClass::GetFirstRef(s.mate, &id, &u, &v);
    GEI_EvalFaceByIdAt(&s.moving, id, u, v, &p0, &n0);
    Matrix3D move;
    GEI_EvalFaceByIdAt(s.fixed.get(), s.mate.data.Feature.secondFaceId, s.mate.data.D4, s.mate.data.D5, &p1,
                       &n1);
    Assembly_PlaneMove(p0, n0, p1, n1, Solid_GetCentroid(&s.moving), 0.0, true, &move);
    gp_Trsf t;
    t.SetValues(move.m[0][0], move.m[1][0], move.m[2][0], move.m[3][0], move.m[0][1], move.m[1][1],
                move.m[2][1], move.m[3][1], move.m[0][2], move.m[1][2], move.m[2][2], move.m[3][2]);
    return t;
}

Bnd_Box BoxOf(const TopoDS_Shape& shape) {
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, false, false);
    return box;
}

bool SameBox(const Bnd_Box& a, const Bnd_Box& b) {
    double a0, a1, a2, a3, a4, a5, b0, b1, b2, b3, b4, b5;
    a.Get(a0, a1, a2, a3, a4, a5);
    b.Get(b0, b1, b2, b3, b4, b5);
    return std::abs(a0 - b0) < 1e-6 && std::abs(a1 - b1) < 1e-6 && std::abs(a2 - b2) < 1e-6 &&
           std::abs(a3 - b3) < 1e-6 && std::abs(a4 - b4) < 1e-6 && std::abs(a5 - b5) < 1e-6;
}

void MateRebuild(benchmark::State& state) {
    MateScene& s = TheMate();
    const gp_Trsf placement = PlacementOf(s);
    TopoDS_Shape copied;
    auto reference = [&] {
        return bench::TimeOf([&] {
            BRepBuilderAPI_Copy copy(s.shape, true, false);
            BRepBuilderAPI_Transform moved(copy.Shape(), placement, true);
            copied = moved.Shape();
        });
    };
    auto ours = [&] { return bench::TimeOf([&] { s.mate.Update(); }); };
    ours();
    reference();
    if (!bench::Agree(state, s.mate.Body() && SameBox(BoxOf(tvk::shapeOf(*s.mate.Body())), BoxOf(copied)),
                      "the placed body's box"))
        return;
    const bench::Totals t = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    state.counters["faces"] = s.moving.Body()->faceCount();
    state.counters["target_ratio"] = 1.2;
}
BENCHMARK(MateRebuild)->Unit(benchmark::kMillisecond);

void DirectMove(benchmark::State& state) {
    TheSession();
    constexpr int kParts = 200;
    std::vector<std::unique_ptr<BlockClass>> parts;
    BlockClass fixed(Pt3D(0, 0, -10), 400.0, 400.0, 2.0);
    Pt3D closest;
    AsmFacePick target;
    target.solid = &fixed;
    Solid_ClosestPoint(&fixed, Pt3D(0, 0, -8), &closest, &target.u, &target.v, &target.face);
    auto moveOne = [&](BlockClass* part, int i) {
        AsmFacePick a;
        a.solid = part;
        Solid_ClosestPoint(part, Pt3D(3.0 * (i % 20), 3.0 * (i / 20), 2), &closest, &a.u, &a.v, &a.face);
        assemblytool_MoveMate(a, target, 0.0);
    };
    for (int i = 0; i < kParts; ++i) {
        parts.push_back(std::make_unique<BlockClass>(Pt3D(3.0 * (i % 20), 3.0 * (i / 20), 0), 1.0, 1.0, 2.0));
        ModelList->Append(parts.back().get());
        moveOne(parts.back().get(), i);
    }
    int placed = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (e->GetEntity() != nullptr && e->GetEntity()->Type() == ENT_SOLID &&
            e->GetEntity()->IsSubType() == 220)
            ++placed;
    if (!bench::Agree(state, placed == kParts, "the placed parts: " + std::to_string(placed)))
        return;
    int i = 0;
    double total = 0;
    for (auto _ : state) {
        total += bench::TimeOf([&] { moveOne(parts[static_cast<size_t>(i % kParts)].get(), i % kParts); });
        ++i;
    }
    state.counters["ours_ms"] = 1000.0 * total / static_cast<double>(state.iterations());
    state.counters["parts"] = kParts;
    state.counters["target_ms"] = 30;
}
BENCHMARK(DirectMove)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();

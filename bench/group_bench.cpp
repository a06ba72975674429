// Groups: what a group costs over the same entities without one.
//
//   CollectNested  group_CollectMembers of 10,000 lines in groups nested five
//                  deep (1, 10, 100 and 1,000 groups, ten lines in each of the
//                  last) with recursion, against a plain walk of the same
//                  LINK_GROUP links into a list (target: ratio <= 2)
//   MoveGroup      a move of a group of 10,000 lines by xform_Apply as one
//                  undo command, as the Translate tool applies it, against the
//                  same move of the 10,000 lines ungrouped (target: ratio
//                  <= 1.5: the group's box is made once a command, not once a
//                  member); each side's command taken back, untimed
//   RedrawGroup    (under xvfb-run) the model drawn in a top view through
//                  OpenGL by the model pass's entity walk, the 10,000 lines in
//                  one group against the same lines ungrouped (target: ratio
//                  <= 1.2)
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QWidget>

#include <memory>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/model/drawpass.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/xform_apply.h"
#include "tests/display/fixed_view.h"

namespace {

constexpr int kLines = 10000;
constexpr int kFanOut = 10;
constexpr int kSize = 512;

Matrix3D Translation(double x, double y, double z) {
    Matrix3D m;
    m.Translate(x, y, z);
    m.SetOriginPoint(Pt3D(x, y, z));
    m.SetType(MATRIX3D_TRANSLATION);
    return m;
}

// 10,000 short lines over a square of 100 by 100 in an owning model list,
// with a history and a selection; grouped (flat or nested) or not.
struct Model {
    std::unique_ptr<AppSettingsScope> state = std::make_unique<AppSettingsScope>();
    EntListClass list{EntListOwnership::Owning};
    std::vector<EntData*> lines;
    GroupClass* top = nullptr;
    UndoList history;
    Model(bool grouped, int depth) {
        ModelList = &list;
        undo_SetCurrent(&history);
        if (gSelect == nullptr)
            selection_Create();
        for (int i = 0; i < kLines; ++i) {
            const double x = i % 100, y = i / 100;
            const Pt3D a(x, y, 0), b(x + 0.5, y + 0.5, 0);
            auto* line = new LineClass(&a, &b);
            list.Append(line);
            line->ComputeExtents(17);
            lines.push_back(line);
        }
        if (grouped)
            top = Nest(lines, depth);
    }
    ~Model() {
        undo_SetCurrent(nullptr);
        history.Clear();
        ModelList = &list;
        list.Clear(1);
        ModelList = nullptr;
    }
    GroupClass* NewGroup(const std::vector<EntData*>& members) {
        auto* g = new GroupClass();
        g->SetSubType(GROUP_SUBTYPE_LIVE);
        for (EntData* m : members)
            g->AddMember(m);
        list.Append(g);
        g->Update();
        return g;
    }
    // Groups of ten up to the top: depth 1 is one group of every member.
    GroupClass* Nest(std::vector<EntData*> members, int depth) {
        for (int level = 1; level < depth; ++level) {
            std::vector<EntData*> groups;
            for (size_t i = 0; i < members.size(); i += kFanOut)
                groups.push_back(NewGroup(std::vector<EntData*>(
                    members.begin() + static_cast<std::ptrdiff_t>(i),
                    members.begin() + static_cast<std::ptrdiff_t>(std::min(members.size(), i + kFanOut)))));
            members = std::move(groups);
        }
        return NewGroup(members);
    }
};

// The plain walk: every LINK_GROUP parent of a group, groups replaced by
// their own members.
void Walk(const EntData* group, kelList* out) {
    for (const LinkRecord* r = group->LinkHead(); r != nullptr; r = r->next) {
        if (r->type != LINK_GROUP || r->role != LINK_ROLE_CHILD || r->other == nullptr)
            continue;
        if (r->other->Type() == ENT_GROUP)
            Walk(r->other, out);
        else
            out->Add(r->other);
    }
}

void CollectNested(benchmark::State& state) {
    Model model(true, 5);
    int32_t ours = 0, reference = 0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            kelList list;
            const double s = bench::TimeOf([&] { group_CollectMembers(model.top, &list, 1, nullptr); });
            ours = list.GetCount();
            return s;
        },
        [&] {
            kelList list;
            const double s = bench::TimeOf([&] { Walk(model.top, &list); });
            reference = list.GetCount();
            return s;
        });
    if (!bench::Agree(state, ours == kLines && reference == kLines, "the walks found other members"))
        return;
    bench::ReportRatio(state, t.ours, t.reference);
}

void MoveGroup(benchmark::State& state) {
    const Matrix3D there = Translation(1, 0, 0);
    Model grouped(true, 1);
    Model plain(false, 0);
    kelList groupTargets, lineTargets;
    groupTargets.Add(grouped.top);
    for (EntData* e : plain.lines)
        lineTargets.Add(e);
    bool ok = true;
    // Each side's model and history current while it moves; its command
    // taken back, untimed.
    auto move = [&](Model& m, kelList& targets) {
        ModelList = &m.list;
        undo_SetCurrent(&m.history);
        const double s = bench::TimeOf([&] {
            m.history.InitList("Move", 1);
            ok = xform_Apply(&targets, there, 0, 0, nullptr) == 1 && ok;
            m.history.CloseList();
        });
        m.history.PerformUndo(UNDO_DISCARD);
        return s;
    };
    const bench::Totals t = bench::Interleaved(
        state, [&] { return move(grouped, groupTargets); }, [&] { return move(plain, lineTargets); });
    ok = ok && grouped.lines.front()->RefPts(0).x == 0.0 && plain.lines.front()->RefPts(0).x == 0.0;
    if (!bench::Agree(state, ok, "a move or its undo failed"))
        return;
    bench::ReportRatio(state, t.ours, t.reference);
}

// Entity drawing routed to the drawing primitives, as the program's services do.
class DrawingServices : public EntServices {
  public:
    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont& pen) override {
        ::draw_PolyLine3D(count, points, &pen, 2);
    }
    bool OpenGLDraws() const override { return true; }
    bool HasDrawWindow() const override { return true; }
    int RenderMode() const override { return 2; }
};

struct Window {
    std::unique_ptr<QWidget> widget;
    torvex::test::FixedView view = torvex::test::FixedView::Plan(-2, -2, 102, 102, kSize, kSize);
    std::unique_ptr<DrawViewScope> current;
    bool ok = false;
};

Window& TheWindow() {
    static Window w;
    if (w.widget)
        return w;
    w.widget = std::make_unique<QWidget>();
    w.widget->resize(kSize, kSize);
    gl_Startup();
    w.ok = SYS_3DLibInit(w.widget.get());
    w.current = std::make_unique<DrawViewScope>(&w.view);
    return w;
}

// One redraw of the model list in an OpenGL frame, finished.
double Redraw(Window& w) {
    return bench::TimeOf([&] {
        gl_Frame(1, &w.view, 1);
        globals->InGLFrame = 1;
        entlist_DrawModel(DRAWMODEL_NORMAL);
        glFinish();
        gl_Frame(2, &w.view, 1);
        globals->InGLFrame = 0;
    });
}

void RedrawGroup(benchmark::State& state) {
    Window& w = TheWindow();
    if (!w.ok) {
        state.SkipWithError("no OpenGL context: run under xvfb-run");
        return;
    }
    DrawingServices services;
    EntServicesScope scope(&services);
    Model grouped(true, 1);
    EntListClass* groupedList = &grouped.list;
    Model plain(false, 0);
    EntListClass* plainList = &plain.list;
    globals->CurDrawWindow = 0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            ModelList = groupedList;
            return Redraw(w);
        },
        [&] {
            ModelList = plainList;
            return Redraw(w);
        });
    globals->CurDrawWindow = -1;
    bench::ReportRatio(state, t.ours, t.reference);
}

}  // namespace

BENCHMARK(CollectNested)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveGroup)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(RedrawGroup)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Window& w = TheWindow();
    if (w.widget)
        gl_DeleteContext(w.widget.get());
    w.current.reset();
    w.widget.reset();
    return 0;
}

// The spy table of kernel constructions (see surf_kernel_spy.h).
#include "tests/cad_entities/surfaces/geometry/surf_kernel_spy.h"

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"

namespace torvex::test {
namespace {

KernelSpy* g_spy = nullptr;

// Keeps list order and stores the pointers without taking ownership. A null list adds nothing, so
// it leaves the same record as an empty one.
void AddList(SpyCall& call, kelList* list) {
    for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i)
        call.entities.push_back(static_cast<EntData*>(list->GetAt(i)));
}

// Needs a live spy, as g_spy is dereferenced unchecked. The answer is read on each call, so a test
// can change it between builds.
int16_t Record(SpyCall call) {
    g_spy->calls.push_back(std::move(call));
    return g_spy->answer;
}

SurfBuildKernel SpyTable() {
    SurfBuildKernel k;
    k.ruled = [](kelList* l, ASurfClass&) -> int16_t {
        SpyCall c("ruled");
        AddList(c, l);
        return Record(c);
    };
    k.revolve = [](EntData* p, ASurfClass&) -> int16_t { return Record(SpyCall("revolve", {p})); };
    k.skin = [](kelList* s, kelList* g, ASurfClass&) -> int16_t {
        SpyCall c("skin");
        AddList(c, s);
        // The null entry separates sections from guides: two sections and one guide give {s0, s1,
        // null, g0}.
        c.entities.push_back(nullptr);
        for (int32_t i = 0; g != nullptr && i < g->GetCount(); ++i)
            c.entities.push_back(static_cast<EntData*>(g->GetAt(i)));
        // Tells a missing guide list (-1) from an empty one (0), which look alike in entities.
        c.numbers.push_back(g != nullptr ? g->GetCount() : -1);
        return Record(c);
    };
    k.ringNet = [](kelList* r, ASurfClass&) -> int16_t {
        SpyCall c("ring");
        AddList(c, r);
        return Record(c);
    };
    k.cover = [](kelList* l, ASurfClass&) -> int16_t {
        SpyCall c("cover");
        AddList(c, l);
        return Record(c);
    };
    k.tube = [](EntData* p, ASurfClass&) -> int16_t { return Record(SpyCall("tube", {p})); };
    k.sweep = [](EntData* p, EntData* q, ASurfClass&, const Pt3D* o, EntData*) -> int16_t {
        SpyCall c("sweep", {p, q});
        // Only the presence of an origin is kept, not its coordinates.
        c.hadOrigin = o != nullptr;
        return Record(c);
    };
    k.blendCurves = [](kelList* l, ASurfClass&) -> int16_t {
        SpyCall c("blendCurves");
        AddList(c, l);
        return Record(c);
    };
    k.blendEdges = [](EntData* a, EntData* b, ASurfClass&) -> int16_t {
        return Record(SpyCall("blendEdges", {a, b}));
    };
    k.draft = [](EntData* a, EntData* b, int32_t edge, double length, double angle, double option,
                 ASurfClass&) -> int16_t {
        // The numbers are stored as edge, length, angle, option, which is not the order of every
        // test's interest but is the index order to read them by.
        return Record(SpyCall("draft", {a, b}, {double(edge), length, angle, option}));
    };
    k.extrude = [](kelList* l, ASurfClass&) -> int16_t {
        SpyCall c("extrude");
        AddList(c, l);
        return Record(c);
    };
    k.fillet = [](EntData* a, EntData* b, ASurfClass&) -> int16_t {
        return Record(SpyCall("fillet", {a, b}));
    };
    k.lawCover = [](ASurfClass&, kelList* l) -> int16_t {
        SpyCall c("lawCover");
        AddList(c, l);
        return Record(c);
    };
    k.branched = [](kelList* l, ASurfClass&) -> int16_t {
        SpyCall c("branched");
        AddList(c, l);
        return Record(c);
    };
    k.bendAboutAxis = [](EntData* a, ASurfClass&) -> int16_t { return Record(SpyCall("bendAxis", {a})); };
    k.bendToCurve = [](EntData* a, EntData* b, ASurfClass&) -> int16_t {
        return Record(SpyCall("bendCurve", {a, b}));
    };
    k.offset = [](EntData* a, ASurfClass&) -> int16_t { return Record(SpyCall("offset", {a})); };
    k.net = [](kelList* a, kelList* b, ASurfClass&, int16_t report) -> int16_t {
        SpyCall c("net");
        AddList(c, a);
        // Same null separator as in skin, here between the two curve lists.
        c.entities.push_back(nullptr);
        for (int32_t i = 0; b != nullptr && i < b->GetCount(); ++i)
            c.entities.push_back(static_cast<EntData*>(b->GetAt(i)));
        c.numbers.push_back(report);
        return Record(c);
    };
    k.deform = [](EntData* base, ASurfClass&, kelList* loads) -> int16_t {
        SpyCall c("deform", {base});
        // Entry 0 is the base and entry 1 the separator, so loads start at index 2.
        c.entities.push_back(nullptr);
        for (int32_t i = 0; loads != nullptr && i < loads->GetCount(); ++i)
            c.entities.push_back(static_cast<EntData*>(loads->GetAt(i)));
        return Record(c);
    };
    return k;
}

}  // namespace

KernelSpy::KernelSpy() {
    // Set before the table goes in, so no entry can run without a spy to record to.
    g_spy = this;
    before_ = surfgeom_SetKernel(SpyTable());
    surfgeom_InstallBuilders();
}

KernelSpy::~KernelSpy() {
    // Undoes the constructor in reverse, clearing g_spy last, once the previous table is back.
    surfgeom_RemoveBuilders();
    surfgeom_SetKernel(before_);
    g_spy = nullptr;
}

// Valid only during a spy's lifetime; otherwise it would dereference null.
KernelSpy& KernelSpy::Current() {
    return *g_spy;
}

}  // namespace torvex::test

// The DXF import's conversions over 100,000 drawing entities (lines, arcs
// and light-weight polylines of three vertices with a bulge, a third each),
// every one converted by the converter its class finds and appended to a
// list, against a plain loop that makes the same program entities with the
// same pens from the same numbers, in the same run.
//
// What it shows:
//   ConvertEntities  the converter set's lookup and conversions
//   PlainLoop        the makers called directly
//   ConvertOverPlain both timed in each iteration; the counter "ratio" is the
//                    conversions' time over the plain loop's, which should
//                    stay below 2
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "modeling/acis/curves/curves.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/dxfimport/dwgin_converters.h"
#include "modeling/main/program_services.h"
#include "platform/dwg/dxf_database.h"

namespace {

// With i % 3 choosing the kind, 100,000 records are 33,334 lines, 33,333 arcs and 33,333
// polylines. Plain appends three entities for a polyline (arc, line, group), so its list ends with
// 166,666 entries.
constexpr int kEntities = 100000;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// A numeric group with empty text; the layer group is spelled out in Drawing because its value is
// a string.
dwg::Group G(int code, double number) {
    return dwg::Group{code, {}, number};
}

// The order of the groups is part of the contract with Plain, which reads them by index: 0 to 2
// are layer, color and weight, and the geometry starts at 3. A group added or moved here shifts
// the numbers Plain picks up.
std::vector<dwg::Record> Drawing() {
    std::vector<dwg::Record> records;
    records.reserve(kEntities);
    for (int i = 0; i < kEntities; ++i) {
        // Rows of 1,000: i = 2500 gives x = 500, y = 2. The integer division must come before the
        // cast, or y would get a fraction.
        const double x = i % 1000, y = static_cast<double>(i / 1000);
        dwg::Record r;
        r.groups = {dwg::Group{8, "0", 0}, G(62, 1 + i % 7), G(370, 25)};
        switch (i % 3) {
            case 0:
                r.type = "LINE";
                for (const dwg::Group& g :
                     {G(10, x), G(20, y), G(30, 0), G(11, x + 1), G(21, y + 0.5), G(31, 0)})
                    r.groups.push_back(g);
                break;
            case 1:
                r.type = "ARC";
                for (const dwg::Group& g : {G(10, x), G(20, y), G(30, 0), G(40, 0.4), G(50, 10), G(51, 200)})
                    r.groups.push_back(g);
                break;
            default:
                r.type = "LWPOLYLINE";
                // The bulge (42) follows the first vertex, so it bends the segment from the first
                // to the second; the second vertex has none and its segment is straight. With no
                // closing flag, that makes one arc and one line.
                for (const dwg::Group& g : {G(90, 3), G(10, x), G(20, y), G(42, 0.5), G(10, x + 1), G(20, y),
                                            G(10, x + 1), G(20, y + 1)})
                    r.groups.push_back(g);
                break;
        }
        records.push_back(std::move(r));
    }
    return records;
}

// Each record's class must have a converter, since the lookup's result is used unchecked. A null
// from convert adds nothing to the list.
void Convert(const ConverterSet& set, const std::vector<dwg::Record>& records, EntListClass& made) {
    for (const dwg::Record& r : records)
        if (EntData* e = set.Find(DWGIN_ClassOf(r)).converter->convert(r, made))
            made.Append(e);
}

// The 25 repeats the weight Drawing puts in group 370, in hundredths of a millimetre; 2540 of
// those make an inch, so the size is about 0.00984. Change both places together.
void Pen(EntData* e, const dwg::Record& r) {
    int32_t status = 0;
    entapi_SetColor(&status, e, DWGIN_EntityColor(r));
    e->Pen().SetWeight(static_cast<float>(-25.0 / 2540));
    e->Pen().SetPattern(0);
    entapi_SetPatScaleD(&status, e, 1.0);
}

// The same entities made straight from the numbers.
void Plain(const std::vector<dwg::Record>& records, EntListClass& made) {
    const double normal[3] = {0, 0, 1};
    for (const dwg::Record& r : records) {
        // Index 3 is the first group after the three shared ones: the start of a line or the
        // centre of an arc.
        const Pt3D a(r.groups[3].number, r.groups[4].number, 0);
        if (r.type == "LINE") {
            const Pt3D b(r.groups[6].number, r.groups[7].number, 0);
            EntData* line = new LineClass(&a, &b);
            line->Update();
            Pen(line, r);
            made.Append(line);
        } else if (r.type == "ARC") {
            EntData* arc = nullptr;
            // Radius and angles are the literals Drawing writes in groups 40, 50 and 51, turned
            // from degrees into radians.
            GEI_MakeArcCurve(&arc, &a, normal, 0.4, 10 * kRadiansPerDegree, 200 * kRadiansPerDegree);
            Pen(arc, r);
            made.Append(arc);
        } else {
            // The vertex count (90) sits at index 3, so the first vertex is at 4 and 5. The other
            // two are derived from it by the same offsets Drawing uses.
            const Pt3D p(r.groups[4].number, r.groups[5].number, 0), q(p.x + 1, p.y, 0),
                s(p.x + 1, p.y + 1, 0);
            // Half of (1/bulge - bulge) is 0.75 for a bulge of 0.5. For p = (0, 0) and q = (1, 0)
            // the centre is then (0.5, 0.375) and the radius 0.625. The x term needs no correction
            // because p and q share the same y.
            const double b = (1.0 / 0.5 - 0.5) / 2.0;
            const Pt3D centre((p.x + q.x) / 2.0, (p.y + q.y + b * (q.x - p.x)) / 2.0, 0);
            const Pt3D up(0, 0, 1);
            int32_t status = 0;
            EntData* arc = nullptr;
            entapi_CreateArc(&status, 9, &centre, &p, &q, &up, 0.0, &arc);
            EntData* line = new LineClass(&q, &s);
            line->Update();
            EntData* group = nullptr;
            entapi_CreateGroup(&status, "", &group);
            // Both members get their pen and join the group before the group is updated and
            // appended, so the group comes after its members in the list.
            for (EntData* member : {arc, line}) {
                Pen(member, r);
                entapi_AddToGroup(&status, member, group);
                made.Append(member);
            }
            Pen(group, r);
            group->Update();
            made.Append(group);
        }
    }
}

// The entities are deleted here, one by one; Clear(0) then only empties the list, as its entries
// point to freed entities by now.
void Free(EntListClass& made) {
    for (EntData* e : made.Order())
        delete e;
    made.Clear(0);
}

// The program's settings and wiring (the entity makers among it) for the
// life of one benchmark.
class Wired {
  public:
    Wired() { program_InstallServices(); }
    ~Wired() { program_RemoveServices(); }
    // A copy would remove the services a second time when destroyed.
    Wired(const Wired&) = delete;
    Wired& operator=(const Wired&) = delete;

  private:
    // As a member, the settings scope is built before the constructor's body and destroyed after
    // the destructor's, so the settings exist for as long as the services are installed.
    AppSettingsScope app_;
};

// Records and converter set are built once, outside the loop, and freeing is paused out, so the
// time covers finding, converting and appending.
void ConvertEntities(benchmark::State& state) {
    Wired wired;
    const std::vector<dwg::Record> records = Drawing();
    ConverterSet set;
    for (auto _ : state) {
        EntListClass made;
        Convert(set, records, made);
        state.PauseTiming();
        Free(made);
        state.ResumeTiming();
    }
}
BENCHMARK(ConvertEntities)->Unit(benchmark::kMillisecond)->Iterations(3);

void PlainLoop(benchmark::State& state) {
    Wired wired;
    const std::vector<dwg::Record> records = Drawing();
    for (auto _ : state) {
        EntListClass made;
        Plain(records, made);
        state.PauseTiming();
        Free(made);
        state.ResumeTiming();
    }
}
BENCHMARK(PlainLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// The ratio comes from the function's own clock readings. Both calls to Free fall after t2, so
// they count in the iteration time the library reports but not in the ratio.
void ConvertOverPlain(benchmark::State& state) {
    Wired wired;
    const std::vector<dwg::Record> records = Drawing();
    ConverterSet set;
    using Clock = std::chrono::steady_clock;
    double convert = 0, plain = 0;
    for (auto _ : state) {
        EntListClass a, b;
        const auto t0 = Clock::now();
        Convert(set, records, a);
        const auto t1 = Clock::now();
        Plain(records, b);
        const auto t2 = Clock::now();
        convert += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
        Free(a);
        Free(b);
    }
    // Sums over the iterations are divided, not single ratios averaged: 0.30 s against 0.20 s in
    // total gives 1.5. Zero stands in when no plain time was measured.
    state.counters["ratio"] = plain > 0 ? convert / plain : 0;
}
BENCHMARK(ConvertOverPlain)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

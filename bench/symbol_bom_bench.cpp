// Symbols and bills of materials.
//
//   BomGather   a bill of materials over 2,000 attributed lines carrying 100
//               distinct records (a name, the perimeter, a qty and an index
//               field): collected from the model list, the values computed,
//               the records grouped with their quantities and numbered, as
//               the table, the export and the balloons gather them (target:
//               under 50 ms), against the same grouping and numbering by
//               comparing every record with every other (the pairwise rule
//               the grouping must agree with).
//   BomGrowth   ours alone from 500 to 8,000 parts, 100 distinct (target:
//               near linear).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/cad_entities/attributes/attribute.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/drafting/bom/bom.h"

namespace {

constexpr int kDistinct = 100;

// A model of attributed lines, part i carrying record i mod 100 (its length
// is part of the record through the perimeter field).
class PartsModel {
  public:
    explicit PartsModel(int parts) {
        saved_ = ModelList;
        ModelList = &model_;
        templ_.SetTitle("Parts");
        templ_.AddField("Name", ATTR_STRING);
        templ_.AddField("Length", ATTR_PERIMETER);
        templ_.AddField("Qty", ATTR_QTY);
        templ_.AddField("Item", ATTR_INDEX);
        for (int i = 0; i < parts; ++i) {
            const int kind = i % kDistinct;
            const Pt3D a(i, 0, 0);
            const Pt3D b(i, 1.0 + kind, 0);
            auto* line = new LineClass(&a, &b);
            line->Flags().shown = 1;
            model_.Append(line);
            auto* attribute = static_cast<AttributeClass*>(templ_.Clone(Matrix3D()));
            attribute->Field(0).text = "part " + std::to_string(kind);
            model_.Append(attribute);
            link_Add(line, attribute, LINK_ATT_BOM, 0, 1);
        }
    }
    ~PartsModel() {
        model_.Clear(1);
        ModelList = saved_;
    }
    const AttributeClass& Template() const { return templ_; }

  private:
    EntListClass model_;
    EntListClass* saved_ = nullptr;
    AttributeClass templ_;
};

// The reference: the pairwise rule, every record compared with every other.
void PairwiseGroupAndNumber(const std::vector<AttributeClass*>& records) {
    for (AttributeClass* r : records)
        r->Flags().pickMark = 0;
    for (AttributeClass* r : records) {
        int count = 1;
        for (AttributeClass* o : records)
            if (o != r && r->Equals(*o))
                ++count;
        for (int i = 0; i < r->FieldCount(); ++i)
            if (r->Field(i).kind == ATTR_QTY)
                r->Field(i).value = count;
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        for (std::size_t j = i + 1; j < records.size(); ++j)
            if (records[j]->Flags().pickMark == 0 && records[i]->Flags().pickMark == 0 &&
                records[i]->Equals(*records[j]))
                records[j]->Flags().pickMark = 1;
    int counter = 1;
    for (std::size_t k = 0; k < records.size(); ++k) {
        AttributeClass* r = records[k];
        if (r->Flags().pickMark == 0) {
            for (int i = 0; i < r->FieldCount(); ++i)
                if (r->Field(i).kind == ATTR_INDEX)
                    r->Field(i).value = counter;
            ++counter;
            continue;
        }
        for (std::size_t f = 0; f < records.size(); ++f)
            if (records[f] != r && records[f]->Flags().pickMark == 0 && r->Equals(*records[f])) {
                for (int i = 0; i < r->FieldCount(); ++i)
                    if (r->Field(i).kind == ATTR_INDEX)
                        r->Field(i).value = records[f]->Field(3).value;
                break;
            }
    }
}

std::vector<AttributeClass*> Ours(const PartsModel& m) {
    std::vector<EntData*> entities;
    std::vector<AttributeClass*> records;
    bom_Gather(m.Template().Title(), 0, true, &entities, &records);
    return records;
}

std::vector<AttributeClass*> Reference(const PartsModel& m) {
    std::vector<EntData*> entities;
    std::vector<AttributeClass*> records;
    bom_CollectEntities(m.Template().Title(), &entities, 0);
    for (EntData* e : entities)
        bom_ComputeValues(e);
    bom_CollectRecords(entities, m.Template().Title(), &records);
    PairwiseGroupAndNumber(records);
    return records;
}

// The distinct rows as the table shows them: item and quantity of each.
std::vector<std::pair<double, double>> Rows(const std::vector<AttributeClass*>& records) {
    std::vector<std::pair<double, double>> rows;
    for (AttributeClass* r : records)
        rows.emplace_back(r->Field(3).value, r->Flags().pickMark == 0 ? r->Field(2).value : -1.0);
    return rows;
}

void BomGather(benchmark::State& state) {
    const PartsModel model(2000);
    const auto ours = Rows(Ours(model));
    const auto reference = Rows(Reference(model));
    if (!bench::Agree(state, ours == reference && bom_DistinctRecords(Ours(model)).size() == kDistinct,
                      "the rows differ"))
        return;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(Ours(model)); }); },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(Reference(model)); }); });
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, totals.ours / n, totals.reference / n);
}

void BomGrowth(benchmark::State& state) {
    const PartsModel model(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Ours(model));
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BomGather)->Unit(benchmark::kMillisecond);
BENCHMARK(BomGrowth)->RangeMultiplier(2)->Range(500, 8000)->Unit(benchmark::kMillisecond)->Complexity();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

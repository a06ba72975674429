// Kernel data of documents: saving and opening solids through their records'
// kernel blocks, against OpenCASCADE's binary shape writer and reader on the same
// shapes raw; and the decision of which solids a save writes over a long chain.
//
// The solids: 1,000 solids, each the same 100 x 100 x 10 plate drilled by 94
// holes (100 faces), with persistent ids on every face and edge.
//
// What it shows:
//   SaveVsRaw    GEI_SaveEntityBodies for every solid into one file (block made
//                with file information, ids, attributes and checksum, written
//                through the document stream), against BinTools::Write of each
//                solid's shape into one file; "ratio" is ours over raw (target
//                1.2 or less)
//   OpenVsRaw    GEI_RestoreEntityBodies for every solid from that file (the
//                block read and checked, the shape read and indexed, ids made
//                unique and the counter raised), against BinTools::Read of each
//                shape; "ratio" as above
//   SaveOverBlockWriter, OpenOverBlockReader  the same saves and opens against
//                the kernel layer's block writer and reader alone on the same
//                bodies in memory: what the document's side adds (collection,
//                colours, the stream, ids made unique and the counter raised)
//   NeedsBodySaveChain/n  the save's decision for a chain of n solids linked
//                one after the other, all deleted but the last: one walk for the
//                whole save (GEI_BeginBodySave) and a look-up per solid (target:
//                under 10 ms for 5,000)
//   NeedsBodySavePerSolid/n  the same answers by a search from every solid, as
//                without the one walk (grows with the square of the chain)
// In the four pairs ours and the reference run in turn (which goes first
// alternates). What both sides hold after a save and give after an open is the
// 1,000 plates: before timing, every body is read back from each side's file or
// blocks and must have the plate's faces, else the benchmark is skipped. The two
// decisions must answer "write" for every solid of the chain.
#include <benchmark/benchmark.h>

#include <BinTools.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/temp_path.h"
#include "modeling/acis/documents/record_data.h"
#include "modeling/acis/session/holder.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/io/io.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSolids = 1000;

class BenchSolid : public EntData, public KernelBodyHolder {
  public:
    BenchSolid() {
        SetType(ENT_SOLID);
        SetSubType(16);
    }
    KernelObject& KernelField() override { return object; }
    KernelObject object;
};

// A plate drilled by 94 holes: 6 + 94 faces.
tvk::BodyPtr DrilledPlate() {
    static tvk::BodyPtr plate = [] {
        const tvk::BodyPtr block = tvk::makeBlock(tvk::Frame{{50.0, 50.0, 5.0}}, 100.0, 100.0, 10.0).body;
        std::vector<tvk::BodyPtr> holes;
        std::vector<const tvk::Body*> tools;
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10 && holes.size() < 94; ++j) {
                const double x = 10.0 * (i + 0.5), y = 10.0 * (j + 0.5);
                holes.push_back(
                    tvk::makeCylinderCone({x, y, -1.0}, {x, y, 11.0}, 2.5, 2.5, 2.5, {1, 0, 0}).body);
                tools.push_back(holes.back().get());
            }
        }
        return tvk::booleanOp(tvk::BooleanKind::subtract, *block, tools).body;
    }();
    return plate;
}

std::string TempPath(const char* name) {
    return bench::TempPath("acis_document_bench", std::string("_") + name);
}

struct Model {
    std::vector<std::unique_ptr<BenchSolid>> solids;
    Model() {
        tvk::startSession();
        for (int i = 0; i < kSolids; ++i) {
            solids.push_back(std::make_unique<BenchSolid>());
            GEI_ReplaceBody(solids.back().get(), KernelObject::OfBody(DrilledPlate()), false);
        }
    }
};

Model& TheModel() {
    static Model model;
    return model;
}

double SaveOurs(const std::string& path) {
    const auto start = Clock::now();
    FILE* file = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, path.c_str());
    for (auto& solid : TheModel().solids) {
        if (GEI_SaveEntityBodies(solid.get(), file, FIO_MODE_BINARY) != 1)
            std::abort();
    }
    if (!FIO_Close(file, FIO_MODE_BINARY))
        std::abort();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double SaveRaw(const std::string& path) {
    const auto start = Clock::now();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (auto& solid : TheModel().solids)
        BinTools::Write(tvk::shapeOf(*solid->object.body), out, Standard_False, Standard_False,
                        BinTools_FormatVersion_VERSION_3);
    out.close();
    if (!out)
        std::abort();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double OpenOurs(const std::string& path) {
    std::vector<std::unique_ptr<BenchSolid>> read(kSolids);
    const auto start = Clock::now();
    FILE* file = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
    for (auto& solid : read) {
        solid = std::make_unique<BenchSolid>();
        if (GEI_RestoreEntityBodies(solid.get(), file, FIO_MODE_BINARY) != 1)
            std::abort();
    }
    FIO_Close(file, FIO_MODE_BINARY);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(read);
    return seconds;
}

double OpenRaw(const std::string& path) {
    std::vector<TopoDS_Shape> read(kSolids);
    const auto start = Clock::now();
    std::ifstream in(path, std::ios::binary);
    for (TopoDS_Shape& shape : read) {
        BinTools::Read(shape, in);
        if (shape.IsNull())
            std::abort();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(read);
    return seconds;
}

// What both sides hold after a save and give after an open: the 1,000 plates.
// The faces of every body read back from ours' file (through the entity's
// kernel blocks), from the raw file (BinTools) and from the blocks in memory.
std::vector<int> FacesOurs(const std::string& path) {
    std::vector<int> faces;
    FILE* file = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
    for (int i = 0; file != nullptr && i < kSolids; ++i) {
        BenchSolid solid;
        if (GEI_RestoreEntityBodies(&solid, file, FIO_MODE_BINARY) != 1 || !solid.object.body)
            break;
        faces.push_back(solid.object.body->faceCount());
    }
    if (file != nullptr)
        FIO_Close(file, FIO_MODE_BINARY);
    return faces;
}

std::vector<int> FacesRaw(const std::string& path) {
    std::vector<int> faces;
    std::ifstream in(path, std::ios::binary);
    for (int i = 0; i < kSolids; ++i) {
        TopoDS_Shape shape;
        BinTools::Read(shape, in);
        if (shape.IsNull())
            break;
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(shape, TopAbs_FACE, map);
        faces.push_back(map.Extent());
    }
    return faces;
}

std::vector<int> FacesOfBlocks(const std::vector<std::vector<uint8_t>>& blocks) {
    std::vector<int> faces;
    for (const std::vector<uint8_t>& block : blocks) {
        std::vector<tvk::BodyPtr> bodies;
        size_t consumed = 0;
        if (!tvk::readBlock(block.data(), block.size(), bodies, consumed).ok() || bodies.empty())
            break;
        faces.push_back(bodies.front()->faceCount());
    }
    return faces;
}

// Checks, before timing, that both sides hold every plate whole.
bool BothHoldThePlates(benchmark::State& state, const std::vector<int>& ours,
                       const std::vector<int>& reference) {
    const std::vector<int> plates(kSolids, DrilledPlate()->faceCount());
    return bench::Agree(state, ours == plates && reference == plates,
                        "read back, ours gives " + std::to_string(ours.size()) + " bodies, the reference " +
                            std::to_string(reference.size()) + ", not all " + std::to_string(kSolids) +
                            " plates of " + std::to_string(plates.front()) + " faces");
}

void SaveVsRaw(benchmark::State& state) {
    const std::string ours = TempPath("ours"), raw = TempPath("raw");
    TheModel();
    SaveOurs(ours);
    SaveRaw(raw);
    if (!BothHoldThePlates(state, FacesOurs(ours), FacesRaw(raw)))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return SaveOurs(ours); }, [&] { return SaveRaw(raw); });
    const double oursTotal = t.ours, rawTotal = t.reference;
    state.counters["ours_ms"] = 1000 * oursTotal / static_cast<double>(state.iterations());
    state.counters["raw_ms"] = 1000 * rawTotal / static_cast<double>(state.iterations());
    state.counters["ratio"] = oursTotal / rawTotal;
    std::remove(ours.c_str());
    std::remove(raw.c_str());
}
BENCHMARK(SaveVsRaw)->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenVsRaw(benchmark::State& state) {
    const std::string ours = TempPath("ours"), raw = TempPath("raw");
    SaveOurs(ours);
    SaveRaw(raw);
    if (!BothHoldThePlates(state, FacesOurs(ours), FacesRaw(raw)))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return OpenOurs(ours); }, [&] { return OpenRaw(raw); });
    const double oursTotal = t.ours, rawTotal = t.reference;
    state.counters["ours_ms"] = 1000 * oursTotal / static_cast<double>(state.iterations());
    state.counters["raw_ms"] = 1000 * rawTotal / static_cast<double>(state.iterations());
    state.counters["ratio"] = oursTotal / rawTotal;
    std::remove(ours.c_str());
    std::remove(raw.c_str());
}
BENCHMARK(OpenVsRaw)->Unit(benchmark::kMillisecond)->Iterations(5);

// The blocks of the model's bodies, made once.
const std::vector<std::vector<uint8_t>>& Blocks() {
    static const std::vector<std::vector<uint8_t>> blocks = [] {
        std::vector<std::vector<uint8_t>> out(kSolids);
        for (int i = 0; i < kSolids; ++i) {
            const tvk::Body* body = TheModel().solids[static_cast<size_t>(i)]->object.body.get();
            if (!tvk::writeBlock({body}, out[static_cast<size_t>(i)]).ok())
                std::abort();
        }
        return out;
    }();
    return blocks;
}

double WriteBlocks() {
    const auto start = Clock::now();
    for (auto& solid : TheModel().solids) {
        std::vector<uint8_t> block;
        if (!tvk::writeBlock({solid->object.body.get()}, block).ok())
            std::abort();
        benchmark::DoNotOptimize(block);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double ReadBlocks() {
    std::vector<tvk::BodyPtr> read;
    read.reserve(kSolids);
    const auto start = Clock::now();
    for (const std::vector<uint8_t>& block : Blocks()) {
        std::vector<tvk::BodyPtr> bodies;
        size_t consumed = 0;
        if (!tvk::readBlock(block.data(), block.size(), bodies, consumed).ok())
            std::abort();
        read.push_back(bodies.front());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(read);
    return seconds;
}

void SaveOverBlockWriter(benchmark::State& state) {
    const std::string ours = TempPath("ours");
    SaveOurs(ours);
    if (!BothHoldThePlates(state, FacesOurs(ours), FacesOfBlocks(Blocks())))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return SaveOurs(ours); }, [&] { return WriteBlocks(); });
    const double oursTotal = t.ours, blockTotal = t.reference;
    state.counters["ratio"] = oursTotal / blockTotal;
    std::remove(ours.c_str());
}
BENCHMARK(SaveOverBlockWriter)->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenOverBlockReader(benchmark::State& state) {
    const std::string ours = TempPath("ours");
    SaveOurs(ours);
    if (!BothHoldThePlates(state, FacesOurs(ours), FacesOfBlocks(Blocks())))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return OpenOurs(ours); }, [&] { return ReadBlocks(); });
    const double oursTotal = t.ours, blockTotal = t.reference;
    state.counters["ratio"] = oursTotal / blockTotal;
    std::remove(ours.c_str());
}
BENCHMARK(OpenOverBlockReader)->Unit(benchmark::kMillisecond)->Iterations(5);

// A chain of n solids, each linked to the next, all deleted (kept for undo) but
// the last, which is live and shown: every solid of the chain writes its body.
struct Chain {
    EntListClass list{EntListOwnership::Owning};
    std::vector<EntData*> solids;
    explicit Chain(int n) {
        for (int i = 0; i < n; ++i) {
            auto* solid = new BenchSolid();
            if (i + 1 < n)
                solid->Flags().SetDeleteState(ENT_DELETED);
            list.Append(solid);
            if (!solids.empty())
                link_Add(solids.back(), solid, 1, 0, 1);
            solids.push_back(solid);
        }
    }
    ~Chain() {
        for (EntData* e : solids)
            link_FreeList(&e->LinkHead());
        EntListClass::DeleteAll(&list);
    }
};

void NeedsBodySaveChain(benchmark::State& state) {
    Chain chain(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GEI_BeginBodySave(&chain.list);
        int writes = 0;
        for (EntData* solid : chain.solids)
            writes += GEI_NeedsBodySave(solid) ? 1 : 0;
        GEI_EndBodySave();
        if (writes != static_cast<int>(chain.solids.size()))
            std::abort();
    }
}
BENCHMARK(NeedsBodySaveChain)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void NeedsBodySavePerSolid(benchmark::State& state) {
    Chain chain(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int writes = 0;
        for (EntData* solid : chain.solids)
            writes += GEI_NeedsBodySave(solid) ? 1 : 0;
        if (writes != static_cast<int>(chain.solids.size()))
            std::abort();
    }
}
BENCHMARK(NeedsBodySavePerSolid)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

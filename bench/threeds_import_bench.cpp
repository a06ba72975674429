// The 3D Studio reader against a plain loop, in one loop on the same input:
//
//   Import   ThreeDS_ReadBuffer of a file of 500,000 triangles in 50 objects of
//            one material each (planar grids, so the triangles rejoin into
//            quadrilaterals) against a loop that fills one MeshClass per
//            material with AddTriOrQuad from the same point and face arrays.
//            Target: ratio at most 2.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/threeds/threeds_reader.h"
#include "tests/files/threeds_bytes.h"

namespace {

constexpr int kObjects = 50;
constexpr int kColumns = 100;
constexpr int kRows = 50;  // 2 x 100 x 50 = 10,000 triangles an object

struct Input {
    std::vector<std::array<float, 3>> points;  // one object's grid
    std::vector<std::array<int, 3>> faces;
    std::string file;
};

const Input& BigFile() {
    static const Input input = [] {
        using namespace torvex::test::tds;
        Input in;
        for (int r = 0; r <= kRows; ++r)
            for (int c = 0; c <= kColumns; ++c)
                in.points.push_back({static_cast<float>(c), static_cast<float>(r), 0.0f});
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const int a = r * (kColumns + 1) + c, b = a + 1, d = a + kColumns + 1, e = d + 1;
                in.faces.push_back({a, b, e});
                in.faces.push_back({a, e, d});
            }
        }
        std::vector<int> all(in.faces.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<int>(i);
        std::string data;
        std::string objects;
        for (int k = 0; k < kObjects; ++k) {
            const std::string name = "M" + std::to_string(k);
            data += Material(name, 5 * k, 255 - 5 * k, 0);
            objects += MeshObject("o" + std::to_string(k),
                                  PointArray(in.points) + Faces(in.faces, MaterialGroup(name, all)));
        }
        in.file = File(data + objects);
        return in;
    }();
    return input;
}

void Import(benchmark::State& state) {
    const Input& in = BigFile();
    const auto* bytes = reinterpret_cast<const unsigned char*>(in.file.data());
    auto ours = [&] {
        std::vector<std::unique_ptr<MeshClass>> meshes;
        std::string why;
        const double seconds = bench::TimeOf([&] {
            benchmark::DoNotOptimize(ThreeDS_ReadBuffer(bytes, in.file.size(), {true, true}, &meshes, &why));
        });
        return seconds;
    };
    auto reference = [&] {
        std::vector<std::unique_ptr<MeshClass>> meshes;
        return bench::TimeOf([&] {
            for (int k = 0; k < kObjects; ++k) {
                auto mesh = std::make_unique<MeshClass>();
                for (const auto& f : in.faces) {
                    const auto& a = in.points[static_cast<std::size_t>(f[0])];
                    const auto& b = in.points[static_cast<std::size_t>(f[2])];
                    const auto& c = in.points[static_cast<std::size_t>(f[1])];
                    const Pt3D p0(a[0], -a[2], a[1]), p1(b[0], -b[2], b[1]), p2(c[0], -c[2], c[1]);
                    mesh->AddTriOrQuad(p2, p1, p0, p2);
                }
                mesh->Update();
                meshes.push_back(std::move(mesh));
            }
        });
    };
    std::vector<std::unique_ptr<MeshClass>> meshes;
    std::string why;
    const bool read =
        ThreeDS_ReadBuffer(bytes, in.file.size(), {true, true}, &meshes, &why) == ThreeDSStatus::ok;
    int64_t facets = 0;
    for (const auto& m : meshes)
        facets += m->FacetCount();
    // Rejoined quadrilaterals are stored as two triangles, as the loop's are.
    const bool agree =
        read && meshes.size() == kObjects && facets + kObjects == 2 * kColumns * kRows * kObjects;
    if (!bench::Agree(state, agree, "the mesh and facet counts"))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, totals.ours, totals.reference);
}

BENCHMARK(Import)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// The VRML export over models made from hostile bytes: meshes of any point,
// normal and facet counts whose facets index anywhere, names of any length,
// lights of any kind and place, shown or hidden, selected or not, written in
// either version of either scope into a temporary file. As a libFuzzer target
// (configure with clang, -DTORVEX_FUZZ=ON and
// TORVEX_SANITIZE=address,undefined,fuzzer-no-link) every model is written whole or,
// for an empty selection, refused with the target left as it was: one shape
// per mesh whose facets fit, the others counted in one message, every shown
// light of the three kinds in a 1.0 file. As a test, the same checks run over
// the kept corpus and over cut copies of each of its inputs.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/display/light/light.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/vrml/vrml_filter.h"
#include "modeling/files/vrml/vrml_writer.h"
#include "tests/acis/array_mesh.h"

namespace {

using torvex::test::ArrayMesh;

// The bytes read in turn; zeros once they run out.
class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(U8() | (U8() << 8)); }
    // A finite coordinate: the program's entities hold no other.
    float Coordinate() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(U8()) << (8 * i);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? value : 0.0f;
    }
    // An index near the arrays' sizes, often -1 or past them.
    int32_t Index() { return static_cast<int8_t>(U8()); }
    std::string Text(size_t length) {
        length = std::min(length, size_ - at_);
        std::string text(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return text;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

constexpr int kMostEntities = 64;

size_t Count(const std::string& text, const char* what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the model made from the bytes should give.
struct Expected {
    int32_t eligible = 0;
    int32_t shapes = 0;
    int32_t leftOut = 0;
    int32_t lights = 0;
};

// Builds the model of the bytes into the bound document and exports it;
// traps when the file or the answer is not what the model gives.
void ExportOne(const uint8_t* data, size_t size) {
    std::vector<std::string> messages;
    DocServices quiet;
    quiet.errorBox = [&](const std::string& text) { messages.push_back(text); };
    quiet.messageBox = [&](const std::string& text, const std::string&) { messages.push_back(text); };
    const DocServices previous = DOC_SetServices(quiet);
    const FacetMeshSource previousSource = Ent_SetFacetMeshSource(ENT_MESH, torvex::test::ArrayMeshSource);
    auto document = std::make_unique<DocModel>();
    DOC_BindDocument(document.get());

    Bytes in(data, size);
    const uint8_t options = in.U8();
    const bool version1 = (options & 1) != 0 && (options & 4) == 0;
    const int16_t scope = (options & 2) != 0 ? VRML_SCOPE_SELECTION : VRML_SCOPE_ALL;
    Expected want;
    for (int n = 0; n < kMostEntities && in.More(); ++n) {
        const uint8_t head = in.U8();
        const bool shown = (head & 2) == 0, selected = (head & 4) != 0;
        EntData* entity = nullptr;
        if ((head & 1) == 0) {
            auto* mesh = new ArrayMesh();
            mesh->points.resize(in.U8());
            mesh->normals.resize(in.U8() % 16);
            mesh->facets.resize(in.U8());
            mesh->SetName(in.Text(in.U16()).c_str());
            for (DPt3D& p : mesh->points)
                p = DPt3D(in.Coordinate(), in.Coordinate(), in.Coordinate());
            for (DPt3D& v : mesh->normals)
                v = DPt3D(in.Coordinate(), in.Coordinate(), in.Coordinate());
            for (FacetRec& f : mesh->facets) {
                f.point0 = in.Index(), f.point1 = in.Index(), f.point2 = in.Index(), f.point3 = in.Index();
                f.normal0 = in.Index(), f.normal1 = in.Index(), f.normal2 = in.Index(),
                f.normal3 = in.Index();
            }
            if (shown && (scope == VRML_SCOPE_ALL || selected) && !mesh->facets.empty()) {
                const bool fit = facet_IndicesFit(mesh->facets.data(), mesh->facets.size(),
                                                  mesh->points.size(), mesh->normals.size());
                (fit ? want.shapes : want.leftOut) += 1;
            }
            entity = mesh;
        } else {
            const uint8_t kind = in.U8() % 4;
            const Pt3D at(in.Coordinate(), in.Coordinate(), in.Coordinate());
            const Pt3D towards(in.Coordinate(), in.Coordinate(), in.Coordinate());
            entity = new LightClass(kind, at, towards, in.U8() / 255.0);
            want.lights += shown && kind <= 2 ? 1 : 0;
        }
        entity->Pen().SetColor(Color8(in.U8(), in.U8(), in.U8()));
        entity->Flags().layer = document->layers->GetCurrentIndex();
        entity->Flags().shown = shown ? 1 : 0;
        entity->Flags().SetSelected(selected ? 1 : 0);
        want.eligible += shown && (scope == VRML_SCOPE_ALL || selected) ? 1 : 0;
        document->model->Append(entity);
    }

    const std::string path =
        (std::filesystem::temp_directory_path() / ("torvex_vrml_fuzz_" + std::to_string(getpid()) + ".wrl"))
            .string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "kept";
    FileSpec spec;
    spec.SetPath(path);
    kelVRMLFilterC filter(nullptr, 0, nullptr, (options & 4) != 0 ? "I-DEAS" : "*.WRL");
    filter.ExportFormat = (options & 1) != 0 ? 1 : 0;
    const int16_t written = VRML_Export(spec, scope, filter);
    const std::string file = ReadAll(path);
    std::filesystem::remove(path);

    DOC_BindDocument(nullptr);
    document.reset();
    Ent_SetFacetMeshSource(ENT_MESH, previousSource);
    DOC_SetServices(previous);

    if (scope == VRML_SCOPE_SELECTION && want.eligible == 0) {
        // Refused before anything was made: one message, the target as it was.
        if (written != 0 || file != "kept" || messages.size() != 1)
            __builtin_trap();
        return;
    }
    if (written != 1 || messages.size() != (want.leftOut > 0 ? 1u : 0u))
        __builtin_trap();
    const char* header = version1 ? "#VRML V1.0 ascii\n" : "#VRML V2.0 utf8\n";
    if (file.rfind(header, 0) != 0 || file.size() < 2 || file.compare(file.size() - 2, 2, "}\n") != 0)
        __builtin_trap();
    if (Count(file, "IndexedFaceSet") != static_cast<size_t>(want.shapes) ||
        Count(file, "normalIndex") != static_cast<size_t>(want.shapes))
        __builtin_trap();
    const size_t lights =
        Count(file, "DirectionalLight\n") + Count(file, "PointLight\n") + Count(file, "SpotLight\n");
    if (lights != (version1 ? static_cast<size_t>(want.lights) : 0u))
        __builtin_trap();
    if (Count(file, "nan") + Count(file, "inf") != 0)
        __builtin_trap();
}

}  // namespace

#ifdef TORVEX_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ExportOne(data, size);
    return 0;
}
#else
#include <gtest/gtest.h>

namespace torvex::test {
namespace {

TEST(VrmlExportFuzzCorpus, EveryKeptModelAndEachOfItsCutsIsWrittenOrRefusedWhole) {
    const std::filesystem::path corpus =
        std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/vrml_fuzz";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = ReadAll(entry.path().string());
        for (size_t cut = 0; cut <= bytes.size(); cut += 1 + bytes.size() / 64)
            ExportOne(reinterpret_cast<const uint8_t*>(bytes.data()), cut);
        ExportOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    EXPECT_GE(inputs, 3);
}

}  // namespace
}  // namespace torvex::test
#endif

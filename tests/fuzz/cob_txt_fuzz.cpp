// The COB reader and the text-file import over hostile bytes. As a libFuzzer
// target (configure with clang, -DTORVEX_FUZZ=ON and
// TORVEX_SANITIZE=address,undefined,fuzzer-no-link; TORVEX_FUZZ_TEXT picks the text
// import) any bytes give meshes of whole facets or texts of bounded length, and
// refused bytes give nothing. As a test, the same checks run over damaged
// copies of small valid files: every byte changed in turn and every cut.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/cob/cob_reader.h"
#include "modeling/files/text/txt_file.h"

namespace {

class CheckingMeshes : public CobMeshSink {
  public:
    MeshClass* AddMesh(std::unique_ptr<MeshClass> mesh) override {
        if (mesh == nullptr || std::strlen(mesh->Name() != nullptr ? mesh->Name() : "") > COB_NAME_CHARS)
            __builtin_trap();
        facets += mesh->FacetCount();
        kept = std::move(mesh);
        ++meshes;
        return kept.get();
    }
    std::unique_ptr<MeshClass> kept;
    int32_t meshes = 0;
    int64_t facets = 0;
};

class CheckingTexts : public TxtTextSink {
  public:
    bool AddText(const Pt3D&, const std::string& text, double height) override {
        if (text.empty() || text.size() > TXT_TEXT_CHARS || !(height > 0))
            __builtin_trap();
        ++texts;
        return true;
    }
    int32_t texts = 0;
};

void CheckCob(const uint8_t* data, size_t size) {
    CheckingMeshes sink;
    const CobReadResult r = COB_ReadBuffer(data, size, sink);
    if (r.meshes != sink.meshes || r.facets != sink.facets)
        __builtin_trap();
    if (r.status == CobReadStatus::notCob && sink.meshes != 0)
        __builtin_trap();
}

void CheckText(const uint8_t* data, size_t size) {
    TXT_TextHeight = TXT_DEFAULT_HEIGHT;
    CheckingTexts sink;
    const TxtReadResult r = TXT_ImportBuffer(data, size, sink);
    if (r.texts != sink.texts || (r.status != TxtReadStatus::ok && sink.texts != 0))
        __builtin_trap();
}

}  // namespace

#ifdef TORVEX_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#ifdef TORVEX_FUZZ_TEXT
    CheckText(data, size);
#else
    CheckCob(data, size);
#endif
    return 0;
}
#else
#include <gtest/gtest.h>

namespace torvex::test {
namespace {

std::string Le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A COB file of one triangle object and a material with an environment map.
std::string SmallCob() {
    const std::string zero16(2, '\0');
    std::string h = "Caligari V00.01BLH";
    h.resize(32, ' ');
    std::string poly = zero16 + std::string("\x01\x00", 2) + "A" + std::string(24 * 4, '\0');
    poly += Le32(3) + std::string(36, '\0') + Le32(0) + Le32(1);
    poly += std::string(1, '\0') + std::string("\x03\x00", 2) + zero16 + Le32(0) + Le32(0) + Le32(1) +
            Le32(0) + Le32(2) + Le32(0);
    const std::string mat = std::string(5, '\0') + std::string(32, '\0') + "e:" + std::string(1, '\0') +
                            std::string("\x01\x00", 2) + "x";
    auto chunk = [](const char* type, const std::string& d) {
        return std::string(type) + std::string(12, '\0') + Le32(static_cast<uint32_t>(d.size())) + d;
    };
    return h + chunk("PolH", poly) + chunk("Mat1", mat) + chunk("END ", "");
}

template <class Check>
void Damage(const std::string& valid, Check check) {
    for (std::size_t cut = 0; cut <= valid.size(); ++cut)
        check(reinterpret_cast<const uint8_t*>(valid.data()), cut);
    for (std::size_t i = 0; i < valid.size(); ++i)
        for (uint8_t v : {0x00, 0x7F, 0xFF}) {
            std::string bad = valid;
            bad[i] = static_cast<char>(v);
            check(reinterpret_cast<const uint8_t*>(bad.data()), bad.size());
        }
}

TEST(CobTextDamage, DamagedCopiesAreReadWithinTheirBytesOrRefused) {
    const std::string cob = SmallCob();
    CheckingMeshes whole;
    ASSERT_EQ(COB_ReadBuffer(reinterpret_cast<const uint8_t*>(cob.data()), cob.size(), whole).status,
              CobReadStatus::ok);
    ASSERT_EQ(whole.facets, 1) << "the undamaged file holds one triangle";
    Damage(cob, CheckCob);
    Damage("ColumnSpacing,1,2\nTextHeight,0.5\na,,b, ,c\r\nd\r", CheckText);
    TXT_TextHeight = TXT_DEFAULT_HEIGHT;
}

}  // namespace
}  // namespace torvex::test
#endif

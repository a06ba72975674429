// The document reader against arbitrary bytes. The first byte of an input
// chooses the encoding (odd: text, even: binary), the rest is the file. Every
// input must be read or refused without a crash, a leak or a read outside its
// bounds, and a refused input leaves the open document as it was.
//
// Built normally, this is a test that replays the small corpus kept in
// tests/fixtures/doc_fuzz; built with TORVEX_FUZZ (clang, libFuzzer) it is the
// fuzz target that grew that corpus.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "modeling/base/filetypes.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_services.h"
#include "tests/files/test_line.h"

#ifndef TORVEX_FUZZ
#include <gtest/gtest.h>
#endif

namespace {

using torvex::test::TestLine;

// What a read did: whether the document was read, and for a refused read whether
// the open document kept the one line it held before.
struct ReadResult {
    bool read = false;
    bool keptOpenDocument = false;
};

// Reads one input into a document that already holds one line.
ReadResult ReadOne(const uint8_t* data, size_t size) {
    static const bool once = [] {
        DOC_RegisterEntityKind(ENT_LINE, {[](int) { return std::make_unique<TestLine>(); }, {}});
        DocServices quiet;
        quiet.errorBox = [](const std::string&) {};
        quiet.messageBox = [](const std::string&, const std::string&) {};
        DOC_SetServices(quiet);
        return true;
    }();
    (void)once;
    if (size == 0)
        return {};
    const std::string path =
        (std::filesystem::temp_directory_path() / ("torvex_doc_fuzz_" + std::to_string(getpid()))).string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    DocModel document;
    auto* before = new TestLine();
    document.model->Append(before);
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    const short type = (data[0] & 1) != 0 ? FILETYPE_NATIVE_TEXT : FILETYPE_NATIVE;
    ReadResult result;
    result.read = DOC_ImportNative(spec, type, DOC_READ_OPEN) == 1;
    const EntListElement* head = EntListClass::GetHead(document.model.get());
    result.keptOpenDocument = head != nullptr && head->GetEntity() == before && head->Next() == nullptr;
    DOC_BindDocument(nullptr);
    std::filesystem::remove(path);
    return result;
}

}  // namespace

#ifdef TORVEX_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ReadResult result = ReadOne(data, size);
    if (size > 0 && !result.read && !result.keptOpenDocument)
        __builtin_trap();  // a refused input changed the open document
    return 0;
}
#else
// Seeds (whole documents of several generations) must read; every other input,
// found by fuzzing, is refused and leaves the open document as it was.
TEST(DocFuzzCorpus, EveryInputIsReadOrRefusedSafely) {
    const std::filesystem::path corpus = std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/doc_fuzz";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int seeds = 0;
    int refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const ReadResult result = ReadOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        if (entry.path().filename().string().rfind("seed_", 0) == 0) {
            EXPECT_TRUE(result.read) << entry.path();
            ++seeds;
        } else if (!result.read) {
            EXPECT_TRUE(result.keptOpenDocument) << entry.path();
            ++refused;
        }
    }
    EXPECT_GE(seeds, 3);
    EXPECT_GE(refused, 3);
    RecordProperty("inputs", seeds + refused);
}
#endif

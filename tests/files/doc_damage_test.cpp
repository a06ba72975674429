// Damaged documents: truncated files, impossible counts and lengths, unknown
// entity types. Each read fails with a message and leaves the open document
// exactly as it was.
#include <cstring>

#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "tests/files/doc_test_support.h"
#include "tests/support/heap_peak.h"

namespace torvex::test {
namespace {

// Damages saved documents and checks that the import turns them down. Most tests get their file
// from SaveAndReset, which also records the one line left in the model and the current layer table
// in sentinel and layers. They then cut or overwrite the saved bytes, write them out and pass the
// path to ExpectRefused, which compares the open document with those two fields. Both fields must
// therefore be set before that call, and the model must stay unchanged in between.
class DocDamageTest : public DocFixture {
  protected:
    // Saves the current model, then replaces it by one sentinel entity.
    std::string SaveAndReset(const std::string& name, short type = FILETYPE_NATIVE) {
        const std::string path = dir.file(name);
        EXPECT_EQ(DOC_SaveNative(SpecOf(path), type, DOC_SAVE_AS), 1);
        document->model->Clear(1);
        sentinel = AddLine(42);
        layers = CurrentLayerTable;
        return path;
    }
    // Opens the file as the reader would and takes the position where the open leaves it, so
    // offsets counted from here do not depend on the length of what the open consumes.
    long HeaderEnd(const std::string& path) {
        FILE* f = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_READ, path.c_str());
        const long end = std::ftell(f);
        FIO_Close(f, FIO_MODE_BINARY_DOC);
        return end;
    }
    // The read fails, says so, and the open document is untouched.
    void ExpectRefused(const std::string& path, short type, const std::string& what) {
        // Emptied first, so that the message found below can only come from this read.
        messages.clear();
        EXPECT_EQ(DOC_ImportNative(SpecOf(path), type, DOC_READ_OPEN), 0) << what;
        EXPECT_FALSE(messages.empty()) << what;
        // Compares pointers, not contents: a model rebuilt with an equal line would still fail.
        EXPECT_EQ(Entities(ModelList), std::vector<EntData*>{sentinel}) << what;
        EXPECT_EQ(CurrentLayerTable, layers) << what;
    }
    // Overwrites in place and never lengthens the string, so at plus the number of values must
    // stay within it.
    static void Patch(std::string& bytes, long at, std::initializer_list<unsigned char> values) {
        for (unsigned char v : values)
            bytes[static_cast<std::size_t>(at++)] = static_cast<char>(v);
    }

    TestLine* sentinel = nullptr;
    LayerClass* layers = nullptr;
};

TEST_F(DocDamageTest, EveryTruncationIsRefused) {
    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        TestLine* a = AddLine(1);
        TestLine* b = AddLine(2);
        // The link gives the file link data to be cut through as well as entity records.
        AddLink(a, b, 5, 1, 1, {7, 7});
        const std::string path = SaveAndReset(type == FILETYPE_NATIVE ? "t.tx" : "t.asc", type);
        const std::string bytes = ReadFileBytes(path);
        const std::string cut = dir.file(type == FILETYPE_NATIVE ? "cut.tx" : "cut.asc");
        // A text file cut only by its last line end still holds every value.
        const std::size_t whole = bytes.size() - (type == FILETYPE_NATIVE ? 0 : 2);
        // Binary files are cut at each length from 0 to one byte short of whole, text files at
        // every third length.
        for (std::size_t size = 0; size < whole; size += (type == FILETYPE_NATIVE ? 1 : 3)) {
            WriteFileBytes(cut, bytes.substr(0, size));
            ExpectRefused(cut, type, "cut at " + std::to_string(size));
            // Stops at the first bad length, since later ones would mostly repeat the same
            // failure.
            if (HasFailure())
                return;
        }
        // Removes the sentinel, so the next encoding saves just its own two lines.
        document->model->Clear(1);
    }
}

TEST_F(DocDamageTest, ImpossibleValuesAreRefused) {
    AddLine(1);
    const std::string path = SaveAndReset("v.tx");
    const std::string good = ReadFileBytes(path);
    // From this offset the cases reach the version at +2, the point count at +4 and the misc size
    // at +8. The last two are four bytes, high byte first: 7F FF FF FF claims 2147483647 points,
    // FF FF FF F0 is -16, and 40 00 00 00 is 1073741824.
    const long record = HeaderEnd(path) + 21;  // after the opening sections
    const std::string bad = dir.file("bad.tx");
    const struct {
        const char* what;
        long offset;
        std::initializer_list<unsigned char> bytes;
    } cases[] = {
        {"type 42", record, {42, 0}},
        {"type 255", record, {0, 255}},
        {"huge point count", record + 4, {0x7F, 0xFF, 0xFF, 0xFF}},
        {"negative point count", record + 4, {0xFF, 0xFF, 0xFF, 0xF0}},
        {"huge misc size", record + 8, {0x40, 0, 0, 0}},
        {"header version 9", record + 2, {0, 9}},
    };
    for (const auto& c : cases) {
        // Starts again from the good bytes, so each case has one wrong field.
        std::string bytes = good;
        Patch(bytes, c.offset, c.bytes);
        WriteFileBytes(bad, bytes);
        // Refused before a count or size is allocated: a small file's heap at most.
        const HeapPeak heap;
        ExpectRefused(bad, FILETYPE_NATIVE, c.what);
        EXPECT_LT(heap.Bytes(), std::size_t{1} << 20) << c.what;
    }
}

TEST_F(DocDamageTest, BadViewCountsAreRefused) {
    const std::string path = SaveAndReset("views.tx");  // no entities: the end marker comes first
    const std::string good = ReadFileBytes(path);
    const long count = HeaderEnd(path) + 23;
    // Checks that the end marker lies just before the count. If the layout moved, the patch would
    // hit another field and a refusal would prove nothing about view counts.
    ASSERT_EQ(static_cast<unsigned char>(good[static_cast<std::size_t>(count - 2)]), 0xFF);
    // 0x2711 is 10001; 0xFFFF is -1 as a signed short.
    for (auto value : {std::pair<unsigned char, unsigned char>{0x27, 0x11}, {0xFF, 0xFF}}) {
        std::string bytes = good;
        Patch(bytes, count, {value.first, value.second});
        WriteFileBytes(dir.file("badviews.tx"), bytes);
        ExpectRefused(dir.file("badviews.tx"), FILETYPE_NATIVE, "view count");
    }
}

TEST_F(DocDamageTest, GenericLengthsAreChecked) {
    auto* generic = new GenericClass();
    generic->SetStandsFor(ENT_SPLINE, {0xA1, 0xB2, 0xC3, 0xD4});
    generic->Flags().layer = 1;
    document->model->Append(generic);
    const std::string path = SaveAndReset("g.tx");
    const std::string good = ReadFileBytes(path);
    // The length 8 covers its own four bytes and the four data bytes. The explicit size keeps the
    // string from ending at its first zero.
    const std::string marker("\0\0\0\x08\xA1\xB2\xC3\xD4", 8);
    const std::size_t at = good.find(marker);
    ASSERT_NE(at, std::string::npos);
    // In turn: 2, shorter than the length field itself; 2147483632, far past the end of the file;
    // and -2.
    for (auto length : {std::initializer_list<unsigned char>{0, 0, 0, 2},
                        {0x7F, 0xFF, 0xFF, 0xF0},
                        {0xFF, 0xFF, 0xFF, 0xFE}}) {
        std::string bytes = good;
        Patch(bytes, static_cast<long>(at), length);
        WriteFileBytes(dir.file("badgeneric.tx"), bytes);
        ExpectRefused(dir.file("badgeneric.tx"), FILETYPE_NATIVE, "generic length");
    }
}

TEST_F(DocDamageTest, NotADocumentIsRefused) {
    // Nothing is saved here, so the fields ExpectRefused compares are set by hand.
    sentinel = AddLine(1);
    layers = CurrentLayerTable;
    WriteFileBytes(dir.file("text.tx"), "hello, this is not a drawing\n");
    ExpectRefused(dir.file("text.tx"), FILETYPE_NATIVE, "no tag");
    WriteFileBytes(dir.file("empty.asc"), "");
    ExpectRefused(dir.file("empty.asc"), FILETYPE_NATIVE_TEXT, "empty text");
    messages.clear();
    EXPECT_EQ(DOC_ImportNative(Spec("missing.tx"), FILETYPE_NATIVE, DOC_READ_OPEN), 0);
    EXPECT_FALSE(messages.empty());
}

// A failed merge removes nothing of the open document and none of its layers.
TEST_F(DocDamageTest, FailedMergeLeavesModelAndLayers) {
    AddLine(1);
    const std::string path = SaveAndReset("m.tx");
    std::string bytes = ReadFileBytes(path);
    // Losing the last three bytes lets the merge get through most of the file before it fails.
    bytes.resize(bytes.size() - 3);
    WriteFileBytes(path, bytes);
    const int32_t layerCount = CurrentLayerTable->Count(LAYER_ALL_KINDS, 1, -1);
    const int32_t nextId = ent_GetNextEntityId();
    messages.clear();
    EXPECT_EQ(DOC_ImportNative(SpecOf(path), FILETYPE_NATIVE, DOC_READ_MERGE), 0);
    EXPECT_EQ(Entities(ModelList), std::vector<EntData*>{sentinel});
    EXPECT_EQ(CurrentLayerTable->Count(LAYER_ALL_KINDS, 1, -1), layerCount);
    // The failed read may use up ids, but the counter must not fall back, or an id already given
    // out could be issued twice.
    EXPECT_GE(ent_GetNextEntityId(), nextId);
}

}  // namespace
}  // namespace torvex::test

// The round-trip property (doc_roundtrip.h) with the document layer's own
// kinds, the ones the fuzz corpus was made with: every corpus input that opens
// saves in each encoding and opens again to the same model, and so does a
// document whose lines are kept as generic records because no line kind is
// known when it is opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "tests/files/doc_roundtrip.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

class DocRoundTrip : public DocFixture {
  protected:
    bool Open(const std::string& path, short type) {
        DOC_BindDocument(nullptr);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        messages.clear();
        return DOC_ImportNative(SpecOf(path), type, DOC_READ_OPEN) == 1;
    }

    RoundTripHooks Hooks() {
        RoundTripHooks h;
        h.open = [this](const std::string& path, short type) { return Open(path, type); };
        h.save = [this](const std::string& path, short type) {
            messages.clear();
            return DOC_SaveNative(SpecOf(path), type, DOC_SAVE_AS);
        };
        h.model = [this] { return DescribeEntities(document->model.get()); };
        h.keepsTextRecords = [this] { return KeepsTextRecords(document->model.get()); };
        h.lastMessage = [this] { return messages.empty() ? std::string() : messages.back(); };
        h.file = [this](const std::string& name) { return dir.file(name); };
        return h;
    }
};

// The corpus's first byte chooses the encoding (odd: text), the rest is the file.
TEST_F(DocRoundTrip, TheFuzzCorpusOpensOrIsRefusedAndRoundTrips) {
    const std::filesystem::path corpus = std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/doc_fuzz";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string bytes = SlurpFile(entry.path().string());
        if (bytes.empty())
            continue;
        const std::string path = dir.file("input");
        SpillFile(path, bytes.substr(1));
        const short type = (bytes[0] & 1) != 0 ? FILETYPE_NATIVE_TEXT : FILETYPE_NATIVE;
        if (RoundTrips(Hooks(), path, type, entry.path().filename().string()))
            ++read;
    }
    EXPECT_GE(read, 6);  // the seeds at least
}

// Lines opened while no line kind is known are generic records; the document
// still saves in both encodings and opens again, and what it saves is stable.
TEST_F(DocRoundTrip, LinesKeptAsGenericRecordsSaveAndOpenAgain) {
    AddLine(1.5, 0.25)->SetName("kept");
    AddLine(-2.0);
    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        RegisterTestKinds();
        const std::string path = dir.file(std::string("lines.") + EncodingName(encoding));
        ASSERT_EQ(DOC_SaveNative(SpecOf(path), encoding, DOC_SAVE_AS), 1);
        DOC_ResetEntityKinds();
        ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
        ASSERT_EQ(Entities(document->model.get()).size(), 2u);
        EXPECT_NE(dynamic_cast<GenericClass*>(Entities(document->model.get())[0]), nullptr);
        EXPECT_TRUE(RoundTrips(Hooks(), path, encoding, path));
        // Saved as bytes, the lines read as lines again once the kind is known.
        if (encoding == FILETYPE_NATIVE) {
            ASSERT_TRUE(Open(path, encoding));
            const std::string again = dir.file("again.binary");
            ASSERT_EQ(DOC_SaveNative(SpecOf(again), encoding, DOC_SAVE_AS), 1);
            RegisterTestKinds();
            ASSERT_TRUE(Open(again, encoding)) << (messages.empty() ? "" : messages[0]);
            const auto read = Entities(document->model.get());
            ASSERT_EQ(read.size(), 2u);
            auto* line = dynamic_cast<TestLine*>(read[0]);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->weight, 0.25);
            EXPECT_STREQ(line->Name(), "kept");
        }
        document->model->Clear(1);
        AddLine(1.5, 0.25)->SetName("kept");
        AddLine(-2.0);
    }
}

}  // namespace
}  // namespace torvex::test

// The import and export entries answer the real result, open and close
// offer to save a changed document, and merges are one undo command.
#include "modeling/files/doc_exchange.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filetypes.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

class CountingLine : public TestLine {
  public:
    static inline int undoNew = 0;
    int16_t Undo(int action, int32_t) override {
        undoNew += action == 3 ? 1 : 0;
        return 1;
    }
};

using DocExchangeTest = DocFixture;

TEST_F(DocExchangeTest, ExportWithoutAWriterFails) {
    AddLine(1);
    EXPECT_EQ(DOC_Save(Spec("x.stl"), 5, DOC_SAVE), 0);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(FILE_Exists(dir.file("x.stl")));
    int calls = 0;
    DOC_RegisterExporter(5, [&](const FileSpec&, short kind) {
        ++calls;
        return static_cast<short>(kind == DOC_SAVE_SELECTION ? 0 : 1);
    });
    EXPECT_EQ(DOC_Save(Spec("x.stl"), 5, DOC_SAVE), 1);
    EXPECT_EQ(DOC_Save(Spec("x.stl"), 5, DOC_SAVE_SELECTION), 0);
    EXPECT_EQ(calls, 2);
    DOC_RegisterExporter(5, {});
}

TEST_F(DocExchangeTest, ImportAnswersTheRealResult) {
    AddLine(1);
    ASSERT_EQ(DOC_Save(Spec("t.asc"), FILETYPE_NATIVE_TEXT, DOC_SAVE_AS), 1);
    document->model->Clear(1);
    EXPECT_EQ(FILE_Import(Spec("t.asc"), FILETYPE_NATIVE_TEXT, DOC_READ_OPEN), 1);
    EXPECT_EQ(Entities(ModelList).size(), 1u);
    WriteFileBytes(dir.file("bad.asc"), "garbage\r\n");
    document->model->Clear(1);
    EXPECT_EQ(FILE_Import(Spec("bad.asc"), FILETYPE_NATIVE_TEXT, DOC_READ_OPEN), 0);
    EXPECT_EQ(FILE_Import(Spec("missing.tx"), FILETYPE_NATIVE, DOC_READ_OPEN), 0);
    messages.clear();
    EXPECT_EQ(FILE_Import(Spec("t.asc"), 77, DOC_READ_OPEN), 0);
    EXPECT_EQ(messages.size(), 1u);
    DOC_RegisterImporter(77, [](const FileSpec&, int) { return short{1}; });
    EXPECT_EQ(FILE_Import(Spec("t.asc"), 77, DOC_READ_OPEN), 1);
    DOC_RegisterImporter(77, {});
}

TEST_F(DocExchangeTest, ImportIntoANonEmptyModelAsksForANewWindow) {
    AddLine(1);
    ASSERT_EQ(DOC_Save(Spec("w.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    int windows = 0;
    DocServices s;
    s.newWindowForImport = [&] {
        ++windows;
        return false;
    };
    const DocServices before = DOC_SetServices(s);
    EXPECT_EQ(FILE_Import(Spec("w.tx"), FILETYPE_NATIVE, DOC_READ_OPEN), 0);
    EXPECT_EQ(windows, 1);
    DOC_SetServices(before);
}

TEST_F(DocExchangeTest, MergeIsOneUndoCommandRecordingEachNewEntity) {
    DOC_RegisterEntityKind(ENT_LINE, {[](int) { return std::make_unique<CountingLine>(); }, {}});
    AddLine(1);
    AddLine(2);
    ASSERT_EQ(DOC_Save(Spec("m.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    std::vector<std::string> undo;
    DocServices s;
    s.beginUndoCommand = [&](const std::string& name) { undo.push_back("begin " + name); };
    s.endUndoCommand = [&] { undo.push_back("end"); };
    const DocServices before = DOC_SetServices(s);
    CountingLine::undoNew = 0;
    EXPECT_EQ(FILE_Import(Spec("m.tx"), FILETYPE_NATIVE, DOC_READ_MERGE), 1);
    DOC_SetServices(before);
    EXPECT_EQ(undo, (std::vector<std::string>{"begin Merge m.tx", "end"}));
    EXPECT_EQ(CountingLine::undoNew, 2);
    EXPECT_EQ(Entities(ModelList).size(), 4u);
}

TEST_F(DocExchangeTest, RawExportReportsAFileItCannotWrite) {
    EXPECT_EQ(RAW_Export(Spec("no/such/folder/t.raw"), DOC_SAVE), 0);
    EXPECT_EQ(messages.size(), 1u);
    DOC_SetTriangleWriter([](FILE* f, bool, long* bodies, long* triangles) {
        *bodies = 1;
        *triangles = 2;
        return std::fputs("0 0 0 1 0 0 0 1 0\n", f) >= 0;
    });
    EXPECT_EQ(DOC_Save(Spec("t.raw"), 31, DOC_SAVE), 1);
    EXPECT_EQ(ReadFileBytes(dir.file("t.raw")), "0 0 0 1 0 0 0 1 0\n");
    DOC_SetTriangleWriter({});
}

TEST_F(DocExchangeTest, OpenOffersToSaveAChangedDocument) {
    AddLine(1);
    ASSERT_EQ(DOC_Save(Spec("o.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    TestLine* mine = AddLine(2);
    int asked = 0;
    DocServices s;
    s.documentChanged = [] { return true; };
    s.askSaveChanges = [&](const FileSpec&) {
        ++asked;
        return DocSaveAnswer::Cancel;
    };
    const DocServices before = DOC_SetServices(s);
    DOC_OpenCommand(Spec("o.tx"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Entities(ModelList).back(), mine);
    EXPECT_EQ(DOC_CloseDocument(), 0);
    EXPECT_EQ(Entities(ModelList).size(), 2u);
    DOC_SetServices(before);
    DOC_OpenCommand(Spec("o.tx"));
    EXPECT_EQ(Entities(ModelList).size(), 1u);
    EXPECT_EQ(DOC_CloseDocument(), 1);
    EXPECT_TRUE(Entities(ModelList).empty());
}

// The Open question says what it replaces: the chosen file's name and the
// drawing now in the window; Cancel leaves the drawing as it was.
TEST_F(DocExchangeTest, OpenAsksNamingTheFileAndTheDrawingItReplaces) {
    AddLine(1);
    ASSERT_EQ(DOC_Save(Spec("other.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    document->spec.SetPath(dir.file("Bracket.tx"));
    TestLine* mine = AddLine(2);
    std::vector<std::string> asked;
    DocServices s;
    s.confirm = [&](const std::string& text) {
        asked.push_back(text);
        return false;
    };
    const DocServices before = DOC_SetServices(s);
    DOC_OpenCommand(Spec("other.tx"));
    DOC_SetServices(before);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0],
              "Open other.tx in place of Bracket.tx? The drawing in this window closes; this cannot "
              "be undone.");
    EXPECT_EQ(Entities(ModelList).back(), mine);
}

// Revert reads the document's file again in place of its model, without
// asking again, and the undo history that named the replaced entities goes.
TEST_F(DocExchangeTest, ReopenReadsTheFileAgainAndClearsTheHistory) {
    AddLine(1);
    ASSERT_EQ(DOC_Save(Spec("r.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    AddLine(2);
    AddLine(3);
    int cleared = 0, asked = 0;
    DocServices s;
    s.documentChanged = [] { return true; };
    s.confirm = [&](const std::string&) {
        ++asked;
        return false;
    };
    s.clearUndoHistory = [&] { ++cleared; };
    const DocServices before = DOC_SetServices(s);
    EXPECT_EQ(DOC_Reopen(), 1);
    EXPECT_EQ(Entities(ModelList).size(), 1u);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(asked, 0) << "the user confirmed Revert before";
    // A document without a file has nothing to go back to.
    document->spec = FileSpec();
    EXPECT_EQ(DOC_Reopen(), 0);
    EXPECT_EQ(Entities(ModelList).size(), 1u);
    DOC_SetServices(before);
}

// A model read in place of another (a confirmed Open, Revert) is announced
// before the read, so that nothing goes on showing the old model's entities;
// a cancelled Open or save question announces nothing.
TEST_F(DocExchangeTest, AModelReadInPlaceIsAnnouncedOnlyWhenTheOpenGoesAhead) {
    AddLine(1);
    ASSERT_EQ(DOC_Save(Spec("m.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    AddLine(2);
    struct Case {
        bool confirmed;
        DocSaveAnswer save;
        int announced;
    };
    for (const Case& c : {Case{false, DocSaveAnswer::No, 0}, Case{true, DocSaveAnswer::Cancel, 0},
                          Case{true, DocSaveAnswer::No, 1}}) {
        int announced = 0;
        size_t entitiesThen = 0;
        DocServices s;
        s.documentChanged = [] { return true; };
        s.confirm = [&](const std::string&) { return c.confirmed; };
        s.askSaveChanges = [&](const FileSpec&) { return c.save; };
        s.modelReplaced = [&] {
            ++announced;
            entitiesThen = Entities(ModelList).size();
        };
        const DocServices before = DOC_SetServices(s);
        DOC_OpenCommand(Spec("m.tx"));
        DOC_SetServices(before);
        EXPECT_EQ(announced, c.announced) << "confirmed " << c.confirmed;
        if (announced > 0)
            EXPECT_EQ(entitiesThen, 2u) << "announced after the old model was gone";
    }
    EXPECT_EQ(Entities(ModelList).size(), 1u);
    int announced = 0;
    DocServices s;
    s.modelReplaced = [&] { ++announced; };
    const DocServices before = DOC_SetServices(s);
    EXPECT_EQ(DOC_Reopen(), 1);
    DOC_SetServices(before);
    EXPECT_EQ(announced, 1);
}

// A line whose reader declines a version it does not know (as every kind's
// reader does) and, standing for a record it cannot take, the weight 2.
class DecliningLine : public TestLine {
  public:
    int ReadData(FILE* s, signed char mode) override {
        if (FIO_ReadBlockLength(s, mode) == 0)
            return ENT_READ_FAILED;
        if (FIO_ReadShort(s, mode) != 1)
            return FIO_Failed(s) ? ENT_READ_FAILED : ENT_READ_DECLINED;
        weight = FIO_ReadDouble(s, mode);
        if (FIO_Failed(s))
            return ENT_READ_FAILED;
        return weight == 2.0 ? ENT_READ_DECLINED : ENT_READ_OK;
    }
};

// A record that its kind's reader declines is kept as it was, the user is told
// once how many were kept, and a save writes it back as it was.
TEST_F(DocExchangeTest, DeclinedRecordsAreKeptAndTheUserIsToldOnOpen) {
    AddLine(1);
    AddLine(2, 2.0);
    AddLine(3, 2.0);
    ASSERT_EQ(DOC_Save(Spec("d.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    // A document every record of which reads opens without a word.
    messages.clear();
    ASSERT_EQ(DOC_Reopen(), 1);
    EXPECT_TRUE(messages.empty()) << messages.front();

    DOC_RegisterEntityKind(ENT_LINE, {[](int) { return std::make_unique<DecliningLine>(); }, {}});
    messages.clear();
    ASSERT_EQ(DOC_Reopen(), 1);
    std::vector<EntData*> read = Entities(ModelList);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0]->Type(), ENT_LINE);
    EXPECT_EQ(read[1]->Type(), ENT_GENERIC);
    EXPECT_EQ(read[2]->Type(), ENT_GENERIC);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("could not be read: 2."), std::string::npos) << messages[0];

    // Saved again and opened again: the kept records come back byte for byte,
    // and the user is told again.
    const std::vector<unsigned char> kept = static_cast<GenericClass*>(read[1])->Bytes();
    ASSERT_FALSE(kept.empty());
    ASSERT_EQ(DOC_Save(Spec("d.tx"), FILETYPE_NATIVE, DOC_SAVE), 1);
    messages.clear();
    ASSERT_EQ(DOC_Reopen(), 1);
    read = Entities(ModelList);
    ASSERT_EQ(read.size(), 3u);
    ASSERT_EQ(read[2]->Type(), ENT_GENERIC);
    EXPECT_EQ(static_cast<GenericClass*>(read[2])->Bytes(), kept);
    EXPECT_EQ(messages.size(), 1u);
}

// With no document open, Open reads the file into the window the services
// make for it.
TEST_F(DocExchangeTest, OpenWithNoDocumentAsksForAWindowFirst) {
    AddLine(1);
    ASSERT_EQ(DOC_Save(Spec("n.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    DocModel* kept = document.get();
    DOC_BindDocument(nullptr);
    int windows = 0;
    DocServices s;
    s.newWindowForImport = [&] {
        ++windows;
        kept->model->Clear(1);
        DOC_BindDocument(kept);
        return true;
    };
    const DocServices before = DOC_SetServices(s);
    DOC_OpenCommand(Spec("n.tx"));
    DOC_SetServices(before);
    EXPECT_EQ(windows, 1);
    ASSERT_EQ(DOC_CurrentDocument(), kept);
    EXPECT_EQ(Entities(ModelList).size(), 1u);
    EXPECT_EQ(kept->spec.name, "n.tx");
}

}  // namespace
}  // namespace torvex::test

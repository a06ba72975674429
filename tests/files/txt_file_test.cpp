// Text files: the grid the import lays out (positions, directives, blank and
// surplus fields), the import into a drawing as one undo step or as part of a
// merge, refused files, and the export of texts and names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/cad_entities/text/text.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/text/txt_file.h"
#include "modeling/undo/undolist.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

// Tests text files in two stages. TxtGrid feeds byte strings through Lay into a RecordingSink, so
// positions, heights and cut fields are checked with no document present. TxtDocument then binds a
// model, an undo history and document services, and runs real files through import and export.
// Both fixtures reset the global TXT_TextHeight before a test, because a TextHeight line in one
// import changes the default for the next.
struct Made {
    double x, y;
    std::string text;
    double height;
};

class RecordingSink : public TxtTextSink {
  public:
    bool AddText(const Pt3D& p, const std::string& text, double height) override {
        made.push_back({p.x, p.y, text, height});
        return true;
    }
    std::vector<Made> made;
};

// Returns whatever reached the sink even when the import was refused, so a caller can check that a
// refusal handed out nothing. The result is optional; pass a pointer to see the status and the
// count of cut lines.
std::vector<Made> Lay(const std::string& bytes, TxtReadResult* result = nullptr) {
    RecordingSink sink;
    const TxtReadResult r =
        TXT_ImportBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), sink);
    if (result != nullptr)
        *result = r;
    return sink.made;
}

class TxtGrid : public ::testing::Test {
  protected:
    void SetUp() override { TXT_TextHeight = TXT_DEFAULT_HEIGHT; }
    void TearDown() override { TXT_TextHeight = TXT_DEFAULT_HEIGHT; }
};

// Default spacing is 0.75 x height x the longest field: one character at 0.25 gives 0.1875, and
// the columns stand at 1, 2 and 3 times that. Rows are 1.1 x height apart, 0.275, counted upward
// from the last row at 0, so a final line end lifts the rest by one. The last number of
// ColumnSpacing repeats: 2,3 gives 2, 5, 8. The word TextHeight counts as a field of ten
// characters and is measured at the height before it, which puts a and b at 1.875.
TEST_F(TxtGrid, FieldsLandInTheirColumnsAndRows) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Made> want;
    } cases[] = {
        {"three fields, no line end",
         "a,b,c",
         {{0.1875, 0, "a", 0.25}, {0.375, 0, "b", 0.25}, {0.5625, 0, "c", 0.25}}},
        {"the final empty read is a row",
         "a,b,c\n",
         {{0.1875, 0.275, "a", 0.25}, {0.375, 0.275, "b", 0.25}, {0.5625, 0.275, "c", 0.25}}},
        {"two commas are one separator", "a,,b", {{0.1875, 0, "a", 0.25}, {0.375, 0, "b", 0.25}}},
        {"a blank field shifts the columns", "a, ,b", {{0.1875, 0, "a", 0.25}, {0.5625, 0, "b", 0.25}}},
        {"CR, LF and CR LF end lines",
         "a\rb\r\nc",
         {{0.1875, 0.55, "a", 0.25}, {0.1875, 0.275, "b", 0.25}, {0.1875, 0, "c", 0.25}}},
        {"column spacing 2 and 3",
         "ColumnSpacing,2,3\na,b,c",
         {{2, 0, "a", 0.25}, {5, 0, "b", 0.25}, {8, 0, "c", 0.25}}},
        {"no positive spacing: the whole line at 10 x height",
         "ColumnSpacing,0,x\na,b",
         {{2.5, 0, "a,b", 0.25}}},
        {"text height 0.5 for the rows after it",
         "TextHeight,0.5\na\nb",
         {{1.875, 0.55, "a", 0.5}, {1.875, 0, "b", 0.5}}},
        {"a whole line is cut to a text's length",
         "ColumnSpacing\n" + std::string(300, 'w'),
         {{2.5, 0, std::string(255, 'w'), 0.25}}},
        {"a height directive without a value is a data line",
         "TextHeight",
         {{0.1875 * 10, 0, "TextHeight", 0.25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The TextHeight case leaves 0.5 behind; without this reset the whole line after it would
        // land at 5 instead of 2.5.
        TXT_TextHeight = TXT_DEFAULT_HEIGHT;
        const std::vector<Made> got = Lay(c.bytes);
        // Must stop the test on a mismatch, since the loop below indexes both lists by the length
        // of one.
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.want[i].x, 1e-9) << i;
            EXPECT_NEAR(got[i].y, c.want[i].y, 1e-9) << i;
            EXPECT_EQ(got[i].text, c.want[i].text) << i;
            EXPECT_NEAR(got[i].height, c.want[i].height, 1e-7) << i;
        }
    }
}

TEST_F(TxtGrid, TheHeightCarriesOverToTheNextImportsSpacing) {
    // The first import exists for its side effect, leaving the height at 0.5.
    Lay("TextHeight,0.5\nab");
    const std::vector<Made> next = Lay("a");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_NEAR(next[0].x, 0.375, 1e-9) << "0.75 x 0.5 x one character";
    EXPECT_NEAR(next[0].height, 0.5, 1e-9);
}

TEST_F(TxtGrid, SurplusFieldsAreDroppedAndLongFieldsCut) {
    std::string line;
    // Fields are numbered by their last digit. Twenty of the 128 are kept on each line, so two
    // lines give 40 texts; number 19 reads 9, and linesCut counts lines, not dropped fields.
    for (int i = 0; i < 128; ++i)
        line += (i ? "," : "") + std::to_string(i % 10);
    TxtReadResult result;
    std::vector<Made> got = Lay(line + "\n" + line, &result);
    EXPECT_EQ(result.status, TxtReadStatus::ok);
    EXPECT_EQ(got.size(), 40u);
    EXPECT_EQ(got[19].text, "9");
    EXPECT_EQ(got[20].text, "0") << "the next line starts again";
    EXPECT_EQ(result.linesCut, 2);
    got = Lay(std::string(100, 'w'));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text.size(), TXT_FIELD_CHARS);
}

TEST_F(TxtGrid, RefusedBytesHandOutNothing) {
    // Strings with a zero byte are given their length, as a plain literal would end at the zero.
    // The last case starts with a good line, a,b, which must not be handed out either: the refusal
    // covers the whole buffer.
    struct Case {
        const char* name;
        std::string bytes;
        TxtReadStatus status;
    } cases[] = {
        {"empty", "", TxtReadStatus::notText},
        {"zero byte", std::string("a,b\0c", 5), TxtReadStatus::notText},
        {"zero byte late", std::string(400, 'a') + std::string(1, '\0'), TxtReadStatus::notText},
        {"line of 1 MB", "a,b\n" + std::string(1 << 20, 'x'), TxtReadStatus::lineTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TxtReadResult result;
        EXPECT_TRUE(Lay(c.bytes, &result).empty());
        EXPECT_EQ(result.status, c.status);
    }
}

// The import and export over a bound document and an undo history.
class TxtDocument : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        TXT_TextHeight = TXT_DEFAULT_HEIGHT;
        undo_SetCurrent(&history);
        // Works on a copy of the current services and replaces three of them, so the others stay
        // as the base fixture left them.
        DocServices s = DOC_Services();
        s.beginUndoCommand = [this](const std::string& name) { history.InitList(name.c_str(), 1); };
        s.endUndoCommand = [this] { history.CloseList(); };
        s.newWindowForImport = [] { return true; };
        DOC_SetServices(s);
        // FILE_Import finds its reader by file type, so without this registration it could not
        // reach TXT_Import.
        DOC_RegisterImporter(TXT_FILE_TYPE,
                             [](const FileSpec& spec, int kind) -> short { return TXT_Import(spec, kind); });
    }
    void TearDown() override {
        DOC_RegisterImporter(TXT_FILE_TYPE, {});
        // The history is a member of this fixture, so the global pointer to it has to be cleared
        // before the object is destroyed.
        undo_SetCurrent(nullptr);
        DocFixture::TearDown();
    }
    // Deleted entities are passed over by their state, so a text that stays in the list marked as
    // deleted does not count after an undo.
    std::vector<TextClass*> Texts() {
        std::vector<TextClass*> out;
        for (EntData* e : Entities(ModelList))
            if (auto* t = dynamic_cast<TextClass*>(e); t != nullptr && t->Flags().deleteState == ENT_LIVE)
                out.push_back(t);
        return out;
    }
    UndoList history;
};

TEST_F(TxtDocument, AnImportAndAMergeAreEachOneUndoStep) {
    WriteFileBytes(dir.file("grid.txt"), "a,b\nc\n");
    for (int kind : {0, DOC_READ_MERGE}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(FILE_Import(Spec("grid.txt"), TXT_FILE_TYPE, kind), 1);
        const std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[2]->Text(), "c");
        EXPECT_NEAR(texts[0]->Height(), 0.25, 1e-6);
        Pt3D at;
        texts[0]->GetPts(&at, 0);
        // The final line end adds an empty third row, so a stands two rows up: 2 x 0.275 = 0.55.
        EXPECT_NEAR(at.y, 0.55, 1e-9);
        ASSERT_EQ(history.CountUndo(), 1);
        history.PerformUndo(0);
        EXPECT_TRUE(Texts().empty()) << "one undo removes every text";
        // Clears what the undo left, so the merge pass starts from an empty history and can again
        // expect exactly one step.
        history.ClearHistory();
    }
}

TEST_F(TxtDocument, ARefusedFileLeavesTheDrawingAndUndo) {
    // One line is in the drawing beforehand, so a size of 1 proves both that nothing was added and
    // that nothing was lost.
    AddLine(1);
    WriteFileBytes(dir.file("binary.txt"), std::string("ab\0", 3));
    WriteFileBytes(dir.file("long.txt"), std::string(5000, 'x'));
    for (const char* name : {"binary.txt", "long.txt", "missing.txt"}) {
        SCOPED_TRACE(name);
        messages.clear();
        EXPECT_EQ(TXT_Import(Spec(name), 0), 0);
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(Entities(ModelList).size(), 1u);
        EXPECT_EQ(history.CountUndo(), 0);
        // A command opened and never closed would swallow later edits, so a refusal must leave
        // none open.
        EXPECT_FALSE(history.IsOpen());
    }
}

TEST_F(TxtDocument, LinesOfTooManyFieldsAreCutAndToldOnce) {
    std::string line;
    for (int i = 0; i < 128; ++i)
        line += (i ? "," : "") + std::string(1, static_cast<char>('a' + i % 26));
    WriteFileBytes(dir.file("wide.txt"), line + "\n" + line);
    EXPECT_EQ(TXT_Import(Spec("wide.txt"), 0), 1);
    EXPECT_EQ(Texts().size(), 40u);
    // Two lines are cut but one message is shown, for the file and not for the line.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(TxtDocument, ExportWritesTextsNamesAndKeepsTheTargetWhenItCannot) {
    auto* plain = new TextClass(Pt3D(0, 0, 0), "plain words");
    auto* named = new TextClass(Pt3D(0, 0, 0), "hidden words");
    named->SetName("Label");
    ModelList->Append(plain);
    ModelList->Append(named);
    TestLine* line = AddLine(1);
    line->SetName("Edge");
    // A name takes the place of the text, so hidden words is written as Label, and an entity that
    // is not a text is written once it has a name. With 3 below, only the selected entity appears.
    EXPECT_EQ(TXT_ExportText(0), "plain words\nLabel\nEdge\n");
    named->Flags().selected = 1;
    EXPECT_EQ(TXT_ExportText(3), "Label\n");
    ASSERT_EQ(TXT_Export(Spec("out.txt"), 0), 1);
    EXPECT_EQ(ReadFileBytes(dir.file("out.txt")), "plain words\nLabel\nEdge\n");
    messages.clear();
    EXPECT_EQ(TXT_Export(Spec("no/such/folder/out.txt"), 0), 0);
    EXPECT_EQ(messages.size(), 1u);
}

}  // namespace
}  // namespace torvex::test

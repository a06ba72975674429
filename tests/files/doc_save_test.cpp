// Saving: the previous file is protected until the new one is complete, the
// backup name never replaces a file, autosave names rotate, Save Selection
// writes the selection with its parents, a binary save refused for a record
// kept as text says so, entities the reader would refuse are left out and
// named while the rest is saved, and the small helpers.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/lasterror.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "tests/files/doc_test_support.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

class DocSaveTest : public DocFixture {
  protected:
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.insert(entry.path().filename().string());
        return names;
    }
    // Makes every save fail after the entities were written.
    void BreakWriting() {
        DocSectionHandler broken;
        broken.write = [](DocWriteContext&) { return false; };
        DOC_SetSectionHandler(DOC_SECTION_EQUATIONS, broken);
    }
};

TEST_F(DocSaveTest, FailedSaveKeepsThePreviousFileAndLeavesNothingBehind) {
    AddLine(1);
    WriteFileBytes(dir.file("d.tx"), "previous document");
    BreakWriting();
    EXPECT_EQ(DOC_SaveNative(Spec("d.tx"), FILETYPE_NATIVE, DOC_SAVE), 0);
    EXPECT_EQ(ReadFileBytes(dir.file("d.tx")), "previous document");
    EXPECT_EQ(Files(), std::set<std::string>{"d.tx"});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(document->spec.untitled);

    // A new file that fails leaves no file at all.
    messages.clear();
    EXPECT_EQ(DOC_SaveNative(Spec("new.tx"), FILETYPE_NATIVE_TEXT, DOC_SAVE), 0);
    EXPECT_EQ(Files(), std::set<std::string>{"d.tx"});
    EXPECT_EQ(messages.size(), 1u);
}

// A save killed between any two of its steps leaves the document's name holding a
// whole document, the old one before the rename and the new one after it; the
// next save removes what the killed one left.
TEST_F(DocSaveTest, ASaveKilledBetweenAnyTwoStepsLeavesAWholeDocument) {
    const DocSaveStep steps[] = {DocSaveStep::TemporaryMade, DocSaveStep::Written, DocSaveStep::BackupMade,
                                 DocSaveStep::Renamed, DocSaveStep::BackupRemoved};
    for (const DocSaveStep killAt : steps) {
        SCOPED_TRACE(static_cast<int>(killAt));
        const std::string name = "k" + std::to_string(static_cast<int>(killAt)) + ".tx";
        document->model->Clear(1);
        AddLine(1);
        ASSERT_EQ(DOC_SaveNative(Spec(name), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
        AddLine(2);
        AddLine(3);

        static DocSaveStep gKillAt;
        gKillAt = killAt;
        const pid_t child = fork();
        if (child == 0) {
            DOC_SetSaveStepHook([](DocSaveStep step) {
                if (step == gKillAt)
                    kill(getpid(), SIGKILL);
            });
            DOC_SaveNative(Spec(name), FILETYPE_NATIVE, DOC_SAVE);
            _exit(0);  // the step never came
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // The name opens, as the old document or the new one.
        const bool renamed = killAt == DocSaveStep::Renamed || killAt == DocSaveStep::BackupRemoved;
        document->model->Clear(1);
        ASSERT_EQ(DOC_ImportNative(Spec(name), FILETYPE_NATIVE, DOC_READ_OPEN), 1);
        EXPECT_EQ(Entities(ModelList).size(), renamed ? 3u : 1u);

        // The next save of the document leaves no temporary behind.
        ASSERT_EQ(DOC_SaveNative(Spec(name), FILETYPE_NATIVE, DOC_SAVE), 1);
        for (const std::string& file : Files())
            EXPECT_EQ(file.find(".tmp"), std::string::npos) << file;
    }
}

TEST_F(DocSaveTest, SaveReplacesThePreviousFileWithoutTouchingOthers) {
    AddLine(1);
    WriteFileBytes(dir.file("d.tx"), "previous document");
    WriteFileBytes(dir.file("d.txA"), "somebody's file");
    ASSERT_EQ(DOC_SaveNative(Spec("d.tx"), FILETYPE_NATIVE, DOC_SAVE), 1);
    EXPECT_EQ(ReadFileBytes(dir.file("d.txA")), "somebody's file");
    EXPECT_EQ(Files(), (std::set<std::string>{"d.tx", "d.txA"}));
    EXPECT_EQ(ReadFileBytes(dir.file("d.tx")).substr(0, 8), "Modeling");
    EXPECT_EQ(document->spec.FullPath(), dir.file("d.tx"));
    EXPECT_FALSE(document->spec.untitled);
}

// The saved document keeps the permissions of the file it replaced.
TEST_F(DocSaveTest, SaveKeepsThePreviousFilesPermissions) {
    AddLine(1);
    WriteFileBytes(dir.file("p.tx"), "previous");
    std::filesystem::permissions(dir.file("p.tx"), std::filesystem::perms(0640));
    ASSERT_EQ(DOC_SaveNative(Spec("p.tx"), FILETYPE_NATIVE, DOC_SAVE), 1);
    EXPECT_EQ(std::filesystem::status(dir.file("p.tx")).permissions(), std::filesystem::perms(0640));
}

TEST_F(DocSaveTest, RenameOfThePreviousFileNeverReplaces) {
    WriteFileBytes(dir.file("d.tx"), "doc");
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        WriteFileBytes(dir.file(std::string("d.tx") + letter), std::string(1, letter));
    std::string renamed;
    EXPECT_FALSE(DOC_RenameOldFile(Spec("d.tx"), &renamed));
    EXPECT_EQ(ReadFileBytes(dir.file("d.tx")), "doc");
    EXPECT_EQ(ReadFileBytes(dir.file("d.txQ")), "Q");
    // Every backup name taken: the save fails and the previous file stays.
    AddLine(1);
    EXPECT_EQ(DOC_SaveNative(Spec("d.tx"), FILETYPE_NATIVE, DOC_SAVE), 0);
    EXPECT_EQ(ReadFileBytes(dir.file("d.tx")), "doc");
    EXPECT_EQ(Files().size(), 27u);

    std::filesystem::remove(dir.file("d.txC"));
    EXPECT_TRUE(DOC_RenameOldFile(Spec("d.tx"), &renamed));
    EXPECT_EQ(renamed, dir.file("d.txC"));
    EXPECT_EQ(ReadFileBytes(renamed), "doc");
}

TEST_F(DocSaveTest, AutosaveNamesRotate) {
    DOC_ResetAutosaveDigit();
    DocServices s;
    s.maxTmpFiles = [] { return 5; };
    const DocServices before = DOC_SetServices(s);
    FileSpec documentSpec;
    documentSpec.SetPath("/somewhere/bracket.v2.tx");
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i)
        names.push_back(DOC_MakeAutosaveSpec(documentSpec).name);
    EXPECT_EQ(names, (std::vector<std::string>{"bracket.bk0.tx", "bracket.bk1.tx", "bracket.bk2.tx",
                                               "bracket.bk3.tx", "bracket.bk4.tx", "bracket.bk0.tx"}));
    const FileSpec spec = DOC_MakeAutosaveSpec(documentSpec);
    EXPECT_EQ(spec.FullPath(), FILE_GetBackupFilePath("bracket.bk1.tx"));
    EXPECT_FALSE(spec.untitled);
    documentSpec.SetPath("/x/abcdefghijklmnopqrstuvwxyz0123.tx");
    EXPECT_EQ(DOC_MakeAutosaveSpec(documentSpec).name, "abcdefghijklmnopqrstuvwxy.bk2.tx");
    DOC_SetServices(before);
}

TEST_F(DocSaveTest, AutosaveWritesACopyAndKeepsTheDocumentsFile) {
    DOC_ResetAutosaveDigit();
    AddLine(1);
    document->spec.SetPath(dir.file("mine.tx"));
    document->spec.untitled = 0;
    ASSERT_EQ(DOC_SaveCommand(FILETYPE_NATIVE, DOC_SAVE_AUTOSAVE), 1);
    EXPECT_TRUE(FILE_Exists(FILE_GetBackupFilePath("mine.bk0.tx")));
    EXPECT_EQ(document->spec.FullPath(), dir.file("mine.tx"));
    EXPECT_FALSE(FILE_Exists(dir.file("mine.tx")));
}

TEST_F(DocSaveTest, BackupNamesCycleThroughMaxTmpFilesAndNoCountGivesMoreThanItsDigits) {
    struct Case {
        int maxTmpFiles;
        std::vector<std::string> digits;
    };
    const Case cases[] = {
        {3, {"0", "1", "2", "0", "1"}},
        {0, {"0", "0", "0"}},
        {1, {"0", "0"}},
        {25, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}},
    };
    FileSpec part;
    part.SetPath("/somewhere/Part.tx");
    for (const Case& c : cases) {
        DOC_ResetAutosaveDigit();
        DocServices s;
        const int count = c.maxTmpFiles;
        s.maxTmpFiles = [count] { return count; };
        const DocServices before = DOC_SetServices(s);
        for (const std::string& digit : c.digits)
            EXPECT_EQ(DOC_MakeAutosaveSpec(part).name, "Part.bk" + digit + ".tx") << c.maxTmpFiles;
        DOC_SetServices(before);
    }
    // An untitled document backs up under the name its window shows.
    DOC_ResetAutosaveDigit();
    FileSpec untitled;
    const std::string shown = FileSpec_DefaultDocumentName();
    EXPECT_EQ(DOC_MakeAutosaveSpec(untitled).name, shown.substr(0, shown.find('.')) + ".bk0.tx");
}

TEST_F(DocSaveTest, ABackupIsReadOnlyAndOneThatCannotBeWrittenIsLoggedOnceAndChangesNothing) {
    namespace fs = std::filesystem;
    DOC_ResetAutosaveDigit();
    AddLine(1);
    document->spec.SetPath(dir.file("mine.tx"));
    document->spec.untitled = 0;
    DocServices s = DOC_Services();
    s.maxTmpFiles = [] { return 1; };
    const DocServices before = DOC_SetServices(s);
    const std::string backup = FILE_GetBackupFilePath("mine.bk0.tx");
    ASSERT_EQ(DOC_SaveCommand(FILETYPE_NATIVE, DOC_SAVE_AUTOSAVE), 1);
    EXPECT_EQ(fs::status(backup).permissions() & fs::perms::owner_write, fs::perms::none);
    AddLine(2);
    ASSERT_EQ(DOC_SaveCommand(FILETYPE_NATIVE, DOC_SAVE_AUTOSAVE), 1)
        << "the next backup of the name replaces it";
    EXPECT_EQ(fs::status(backup).permissions() & fs::perms::owner_write, fs::perms::none);

    // The backup folder cannot take a file: a plain file stands in its place.
    const fs::path folder = fs::path(backup).parent_path();
    fs::remove_all(folder);
    WriteFileBytes(folder.string(), "not a folder");
    messages.clear();
    ErrorCapture errors;
    EXPECT_EQ(DOC_SaveCommand(FILETYPE_NATIVE, DOC_SAVE_AUTOSAVE), 0);
    EXPECT_EQ(errors.lines().size(), 1u);
    EXPECT_TRUE(messages.empty()) << "no box interrupts the user's work";
    EXPECT_EQ(document->spec.FullPath(), dir.file("mine.tx"));
    EXPECT_FALSE(document->spec.untitled);
    EXPECT_EQ(document->model->Count(), 2);
    fs::remove(folder);
    DOC_SetServices(before);
}

TEST_F(DocSaveTest, SaveSelectionWritesTheSelectionWithItsParents) {
    TestLine* a = AddLine(1);
    TestLine* b = AddLine(2);
    AddLine(3);
    AddLink(a, b, 5, 1, 1);
    b->Flags().SetSelected(1);
    document->spec.SetPath(dir.file("whole.tx"));
    document->spec.untitled = 0;
    DocServices s;
    s.saveDialog = [this](const std::string&, short, FileSpec* chosen) {
        chosen->SetPath(dir.file("part.tx"));
        return true;
    };
    const DocServices before = DOC_SetServices(s);
    ASSERT_EQ(DOC_SaveCommand(FILETYPE_NATIVE, DOC_SAVE_SELECTION), 1);
    DOC_SetServices(before);
    EXPECT_EQ(document->spec.FullPath(), dir.file("whole.tx"));
    EXPECT_FALSE(a->Flags().IsSelected());
    EXPECT_TRUE(b->Flags().IsSelected());

    FileSpec part;
    part.SetPath(dir.file("part.tx"));
    ASSERT_EQ(DOC_ImportNative(part, FILETYPE_NATIVE, DOC_READ_OPEN), 1);
    const auto read = Entities(ModelList);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->LinkHead()->other, read[1]);
}

// Marking the selection with its parents follows a chain of parents far
// deeper than the stack would take in calls, and puts the selection back.
TEST_F(DocSaveTest, TheSaveSelectionMarkFollowsAVeryLongChainOfParents) {
    constexpr int kChain = 300000;
    std::vector<TestLine*> chain;
    chain.reserve(kChain);
    for (int i = 0; i < kChain; ++i) {
        chain.push_back(AddLine(i));
        if (i > 0)
            AddLink(chain[static_cast<size_t>(i - 1)], chain.back(), 5, 1, 1);
    }
    TestLine* other = AddLine(-1);
    chain.back()->Flags().SetSelected(1);
    DOC_MarkSaveSelection(DOC_SAVE_SELECTION, 1);
    EXPECT_TRUE(chain.front()->Flags().IsSelected());
    EXPECT_FALSE(other->Flags().IsSelected());
    DOC_MarkSaveSelection(DOC_SAVE_SELECTION, 0);
    EXPECT_FALSE(chain.front()->Flags().IsSelected());
    EXPECT_TRUE(chain.back()->Flags().IsSelected());
}

// A text document holding a record this program keeps as text (a kind it
// does not build) cannot be saved in binary: the save is refused with that
// reason and the advice to save as text, never as a full disk, and the text
// save still works.
TEST_F(DocSaveTest, ARecordKeptAsTextRefusesABinarySaveAndSaysWhy) {
    AddLine(1);
    const std::string text = dir.file("d.asc");
    ASSERT_EQ(DOC_SaveNative(Spec("d.asc"), FILETYPE_NATIVE_TEXT, DOC_SAVE_AS), 1);
    DOC_ResetEntityKinds();  // the line's kind is now unknown: its record is kept as text
    ASSERT_EQ(DOC_ImportNative(SpecOf(text), FILETYPE_NATIVE_TEXT, DOC_READ_OPEN), 1);
    ASSERT_EQ(Entities(ModelList).size(), 1u);
    ASSERT_TRUE(static_cast<GenericClass*>(Entities(ModelList)[0])->KeepsText());

    messages.clear();
    EXPECT_EQ(DOC_SaveNative(Spec("d.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("kept as text, which cannot be written in binary"), std::string::npos)
        << messages[0];
    EXPECT_NE(messages[0].find("Save it as a text document"), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find("disk is full"), std::string::npos) << messages[0];
    EXPECT_EQ(Files(), std::set<std::string>{"d.asc"});
    EXPECT_EQ(SYS_GetLastError(), 0);

    messages.clear();
    EXPECT_EQ(DOC_SaveNative(Spec("again.asc"), FILETYPE_NATIVE_TEXT, DOC_SAVE_AS), 1);
    EXPECT_TRUE(messages.empty());
}

// An entity holding a number beyond the model's range (one the reader would
// refuse, and with it the whole document) is left out of the save: the rest of
// the drawing is saved in either encoding and opens, the entity stays in the
// open drawing, and the user is told which it is and what to do. An autosave
// only logs it.
TEST_F(DocSaveTest, AnEntityNoDocumentCanKeepIsLeftOutNamedAndTheRestSaves) {
    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        SCOPED_TRACE(type);
        document->model->Clear(1);
        AddLine(1);
        TestLine* far = AddLine(2);
        far->SetPts(1, 3e15, 0, 0);
        AddLine(3);
        ASSERT_FALSE(far->ModelValuesInRange());
        messages.clear();
        const std::string name = type == FILETYPE_NATIVE ? "d.tx" : "d.asc";
        ASSERT_EQ(DOC_SaveNative(Spec(name), type, DOC_SAVE_AS), 1) << (messages.empty() ? "" : messages[0]);
        ASSERT_EQ(messages.size(), 1u);
        char shown[256] = {};
        EXPECT_NE(messages[0].find(far->GetName(shown, sizeof shown)), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("is saved without"), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("correct or delete"), std::string::npos) << messages[0];
        EXPECT_EQ(Entities(ModelList).size(), 3u) << "the entity stays in the open drawing";

        messages.clear();
        ASSERT_EQ(DOC_ImportNative(Spec(name), type, DOC_READ_OPEN), 1)
            << (messages.empty() ? "" : messages[0]);
        EXPECT_TRUE(messages.empty()) << messages.front();
        const std::vector<EntData*> read = Entities(ModelList);
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0]->RefPts(0).x, 1.0);
        EXPECT_EQ(read[1]->RefPts(0).x, 3.0);
    }
    // An autosave logs what it left out and shows nothing.
    TestLine* far = AddLine(4);
    far->SetPts(0, 0, -1e300, 0);
    messages.clear();
    ErrorCapture log;
    ASSERT_EQ(DOC_SaveNative(DOC_MakeAutosaveSpec(Spec("d.tx")), FILETYPE_NATIVE, DOC_SAVE_AUTOSAVE), 1);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(log.Contains("is saved without")) << log.Text();
}

// A line whose record cannot be written (as a record of a kind that fails
// on its own data does).
class UnwritableLine : public TestLine {
  public:
    int WriteData(FILE*, signed char, int) override { return 0; }
};

// A save that fails on an entity's record names that entity, in either
// encoding, so the user knows what to correct or delete; without it the
// rest of the drawing saves.
TEST_F(DocSaveTest, ASaveThatCannotWriteAnEntityNamesIt) {
    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        SCOPED_TRACE(type);
        document->model->Clear(1);
        AddLine(1);
        auto* bad = new UnwritableLine();
        const Pt3D pts[2] = {{2, 0, 0}, {2, 1, 2}};
        bad->AssignPts(pts, 2);
        bad->Flags().layer = document->layers->GetCurrentIndex();
        document->model->Append(bad);
        AddLine(3);
        messages.clear();
        const std::string name = type == FILETYPE_NATIVE ? "n.tx" : "n.asc";
        EXPECT_EQ(DOC_SaveNative(Spec(name), type, DOC_SAVE_AS), 0);
        ASSERT_EQ(messages.size(), 1u);
        char shown[256] = {};
        const std::string named = bad->GetName(shown, sizeof shown);
        ASSERT_FALSE(named.empty());
        EXPECT_NE(messages[0].find("The record of " + named + " could not be written"), std::string::npos)
            << messages[0];

        bad->Flags().SetDeleteState(2);  // deleted, as the user would
        messages.clear();
        ASSERT_EQ(DOC_SaveNative(Spec(name), type, DOC_SAVE_AS), 1) << (messages.empty() ? "" : messages[0]);
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}

TEST(DocSaveHelpers, AppendExtension) {
    const struct {
        const char* name;
        const char* expected;
    } table[] = {{"part", "parttx"}, {"part.tx", "part.tx"}, {"tx.part", "tx.parttx"}, {"a.t", "a.ttx"}};
    for (const auto& row : table) {
        std::string name = row.name;
        STR_AppendExtension(name, "tx");
        EXPECT_EQ(name, row.expected) << row.name;
    }
}

TEST(DocSaveHelpers, FileErrorTextsResetTheCode) {
    for (int code : {-34, -43, -45, -41, -39, -100, DOC_ERR_TEXT_RECORD_IN_BINARY, -7}) {
        SYS_SetLastError(code);
        EXPECT_FALSE(DOC_ReportFileError(false).empty()) << code;
        EXPECT_EQ(SYS_GetLastError(), 0);
    }
    EXPECT_TRUE(DOC_ReportFileError(false).empty());
}

}  // namespace
}  // namespace torvex::test

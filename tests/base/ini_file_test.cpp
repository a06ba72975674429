// IniFile handles: one shared document per file, write-back on the last
// release, safe and reported saves, damaged files left alone, flushing, and
// the text, section and merge operations.
#include "modeling/base/iniutils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "modeling/base/lasterror.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::LogCapture;
using torvex::test::ReadFileBytes;
using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

class IniFileTest : public ::testing::Test {
  protected:
    TempDir m_dir;
    std::string m_path = m_dir.file("Prefs.ini");
};

TEST_F(IniFileTest, TwoSpellingsOfOnePathShareOneDocument) {
    std::filesystem::create_directory(m_dir.file("sub"));
    const std::string other = m_dir.path().string() + "/sub/../Prefs.ini";
    {
        IniFile first(m_path, true);
        IniFile second(other.c_str(), true);
        first.WriteString("General", "Width", "640");
        char value[16];
        EXPECT_EQ(second.GetString("general", "width", "", value, sizeof value), 3);
        EXPECT_STREQ(value, "640");
        EXPECT_STREQ(first.GetFileName(), m_path.c_str());
        EXPECT_STREQ(second.GetFileName(), m_path.c_str());
        // Nothing is written while a handle remains.
        EXPECT_FALSE(std::filesystem::exists(m_path));
    }
    EXPECT_EQ(ReadFileBytes(m_path), "\r\n[General]\r\nWidth=640\r\n");
}

// Names that differ only in case are two files: two documents, each saved into
// its own file, whether the files exist before or not.
TEST_F(IniFileTest, NamesDifferingOnlyInCaseAreTwoFiles) {
    const std::string upper = m_dir.file("PREFS.INI");
    for (const bool existing : {false, true}) {
        if (existing) {
            WriteFileBytes(m_path, "[S]\nk=lower\n");
            WriteFileBytes(upper, "[S]\nk=upper\n");
        }
        {
            IniFile lower(m_path, true);
            IniFile capitals(upper, true);
            lower.WriteString("S", "w", "1");
            capitals.WriteString("S", "w", "2");
            EXPECT_EQ(lower.GetText("S", "w"), "1") << existing;
        }
        EXPECT_NE(ReadFileBytes(m_path).find("w=1"), std::string::npos) << existing;
        EXPECT_NE(ReadFileBytes(upper).find("w=2"), std::string::npos) << existing;
    }
    // A link to a file names that file: its handles share the document.
    const std::string link = m_dir.file("link.ini");
    std::filesystem::create_symlink(m_path, link);
    IniFile viaLink(link, true);
    IniFile direct(m_path, false);
    viaLink.WriteString("S", "shared", "yes");
    EXPECT_EQ(direct.GetText("S", "shared"), "yes");
}

TEST_F(IniFileTest, AFileNamedInAnotherCaseIsUsed) {
    const std::string onDisk = m_dir.file("PREFS.INI");
    WriteFileBytes(onDisk, "[S]\nk=1\n");
    {
        IniFile ini(m_path, true);
        EXPECT_EQ(ini.GetText("S", "k"), "1");
        EXPECT_STREQ(ini.GetFileName(), m_path.c_str());
        ini.WriteString("S", "k", "2");
    }
    // Saved into the same file, not into a second one named as asked.
    EXPECT_FALSE(std::filesystem::exists(m_path));
    EXPECT_EQ(ReadFileBytes(onDisk), "\r\n[S]\r\nk=2\r\n");
}

TEST_F(IniFileTest, AnOpenDocumentIsNotReadAgain) {
    WriteFileBytes(m_path, "[S]\nk=disk1\n");
    {
        IniFile holder(m_path, false);
        WriteFileBytes(m_path, "[S]\nk=disk2\n");
        IniFile later(m_path, false);
        EXPECT_EQ(later.GetText("S", "k"), "disk1");
    }
    IniFile fresh(m_path, false);
    EXPECT_EQ(fresh.GetText("S", "k"), "disk2");
}

TEST_F(IniFileTest, OnlyWritableHandlesMarkTheDocument) {
    WriteFileBytes(m_path, "[S]\nk=old\n");
    {
        IniFile readOnly(m_path, false);
        readOnly.WriteString("S", "k", "new");
        IniFile other(m_path, false);
        EXPECT_EQ(other.GetText("S", "k"), "new");
    }
    EXPECT_EQ(ReadFileBytes(m_path), "[S]\nk=old\n");
    {
        IniFile readOnly(m_path, false);
        IniFile writable(m_path, true);
        readOnly.WriteString("S", "k", "new");
        writable.DeleteSection("Absent");  // a change that removes nothing still marks
    }
    EXPECT_EQ(ReadFileBytes(m_path), "\r\n[S]\r\nk=new\r\n");
}

TEST_F(IniFileTest, StringsAndBooleans) {
    IniFile ini(m_path, true);
    ini.WriteString("S", "long", "ABCDEFGHIJ");
    ini.WriteString("S", "empty", nullptr);
    char buffer[8];
    bool isDefault = false;
    EXPECT_EQ(ini.GetString("S", "long", "", buffer, sizeof buffer, &isDefault), 7);
    EXPECT_STREQ(buffer, "ABCDEFG");
    EXPECT_EQ(ini.GetString("S", "empty", "dflt", buffer, sizeof buffer, &isDefault), 0);
    EXPECT_FALSE(isDefault);
    EXPECT_EQ(ini.GetString("S", "missing", "dflt", buffer, sizeof buffer, &isDefault), 4);
    EXPECT_TRUE(isDefault);
    EXPECT_STREQ(buffer, "dflt");
    // Null arguments are reported and answered without touching anything.
    EXPECT_EQ(ini.GetString(nullptr, "long", "", buffer, sizeof buffer), 0);

    const struct {
        const char* value;
        bool result;
        bool isDefault;
    } bools[] = {{"true", true, false}, {"True", true, false}, {"FALSE", false, false},
                 {"1", true, true},     {"yes", true, true},   {"", true, true}};
    for (const auto& b : bools) {
        ini.WriteString("B", "flag", b.value);
        EXPECT_EQ(ini.GetBool("B", "flag", true, &isDefault), b.result) << b.value;
        EXPECT_EQ(isDefault, b.isDefault) << b.value;
    }
    ini.WriteBool("B", "flag", false);
    EXPECT_EQ(ini.GetText("B", "flag"), "FALSE");
}

TEST_F(IniFileTest, SectionsEntriesAndSorting) {
    WriteFileBytes(m_path, "top=1\n[b]\nx=1\n;c\ny=2\n[A]\n[c]\n");
    {
        IniFile ini(m_path, true);
        EXPECT_TRUE(ini.HasSection("B"));
        EXPECT_FALSE(ini.HasSection("d"));
        std::list<std::string> names;
        ini.GetEntryNames("B", names);
        EXPECT_EQ(names, (std::list<std::string>{"x", "y"}));
        ini.GetEntryNames("missing", names);
        EXPECT_TRUE(names.empty());
        ini.DeleteEntry("b", "X");
        ini.SortSections(false);
        ini.GetSectionNames(names);
        EXPECT_EQ(names, (std::list<std::string>{"c", "b", "A"}));
    }
    EXPECT_EQ(ReadFileBytes(m_path), "top=1\r\n\r\n[c]\r\n\r\n[b]\r\n;c\r\ny=2\r\n\r\n[A]\r\n");
    {
        IniFile ini(m_path, true);
        ini.Clear();  // the entries before the first header stay
    }
    EXPECT_EQ(ReadFileBytes(m_path), "top=1\r\n");
}

TEST_F(IniFileTest, WritingWhatTheFileHoldsDoesNotRewriteIt) {
    // The settings written at every start and exit are mostly what the file
    // holds already: the file is then left as it is (not rewritten and synced).
    WriteFileBytes(m_path, "[S]\nk=old\nb=TRUE\n");
    {
        IniFile ini(m_path, true);
        ini.WriteString("S", "k", "old");
        ini.WriteBool("S", "b", true);
    }
    EXPECT_EQ(ReadFileBytes(m_path), "[S]\nk=old\nb=TRUE\n");
    // A new value is written, and with it the rest in the file's usual form.
    {
        IniFile ini(m_path, true);
        ini.WriteString("S", "k", "old");
        ini.WriteString("S", "k2", "new");
    }
    EXPECT_EQ(ReadFileBytes(m_path), "\r\n[S]\r\nk=old\r\nb=TRUE\r\nk2=new\r\n");
    // After an edit through a read-only handle, the same value written through a
    // writable one is saved: the file does not hold it yet.
    {
        IniFile readOnly(m_path, false);
        readOnly.WriteString("S", "k", "edited");
        IniFile writable(m_path, true);
        writable.WriteString("S", "k", "edited");
    }
    EXPECT_NE(ReadFileBytes(m_path).find("k=edited"), std::string::npos);
}

TEST_F(IniFileTest, SortingAloneDoesNotRewriteTheFile) {
    WriteFileBytes(m_path, "[b]\n[a]\n");
    {
        IniFile ini(m_path, true);
        ini.SortSections(true);
    }
    EXPECT_EQ(ReadFileBytes(m_path), "[b]\n[a]\n");
}

TEST_F(IniFileTest, MergeAddsOnlyWhatIsMissing) {
    const std::string source = m_dir.file("source.ini");
    WriteFileBytes(source, "[S]\na=1\nB=2\n[T]\nb=new\nc=3\n");
    WriteFileBytes(m_path, "[T]\nB=x\n");
    {
        IniFile from(source, false);
        IniFile into(m_path, true);
        into.MergeSections(from);
    }
    EXPECT_EQ(ReadFileBytes(m_path), "\r\n[T]\r\nB=x\r\nc=3\r\n\r\n[S]\r\nimportded=true\r\na=1\r\nB=2\r\n");
}

TEST_F(IniFileTest, ADamagedFileIsReadUpToItsFault) {
    const std::string damaged = "[General]\nName=kept\nbroken line\n[Later]\nAlso=kept\n";
    WriteFileBytes(m_path, damaged);
    {
        IniFile ini(m_path, true);
        EXPECT_FALSE(ini.IsIntact());
        // What came before the fault is there to read.
        EXPECT_EQ(ini.GetText("General", "Name"), "kept");
        EXPECT_EQ(ini.GetText("Later", "Also"), "");
    }
    EXPECT_EQ(ReadFileBytes(m_path), damaged);
    // Untouched, a damaged document is let go: the next handle reads the file anew.
    WriteFileBytes(m_path, "[General]\nName=repaired\n");
    IniFile again(m_path, false);
    EXPECT_TRUE(again.IsIntact());
    EXPECT_EQ(again.GetText("General", "Name"), "repaired");
}

// A damaged file is never written over. Changes made to its document stay in
// memory, outliving the last handle, and every flush answers failure and names
// the file (at exit too). Run in a child process: the document stays held until
// the process ends.
TEST_F(IniFileTest, ADamagedFileIsNeverWrittenOverAndItsChangesAreReported) {
    const std::string path = m_path;
    const std::string damaged = "[General]\nName=kept\nbroken line\n";
    WriteFileBytes(path, damaged);
    EXPECT_EXIT(
        {
            const LogCapture log;
            std::string failures;
            {
                IniFile ini(path, true);
                ini.WriteString("General", "Name", "changed");
                if (IniFile_FlushAll())
                    failures += "a flush with the handle held answered success; ";
            }
            if (IniFile_FlushAll() || IniFile_FlushAll())
                failures += "a flush after the release answered success; ";
            if (log.Text().find("Prefs.ini") == std::string::npos)
                failures += "the log does not name the file: " + log.Text();
            IniFile again(path, false);
            if (again.GetText("General", "Name") != "changed" || again.IsIntact())
                failures += "the changes were dropped; ";
            if (ReadFileBytes(path) != damaged)
                failures += "the file was written; ";
            std::fputs(failures.c_str(), stderr);
            std::exit(failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
    EXPECT_EQ(ReadFileBytes(path), damaged);
}

TEST_F(IniFileTest, AFailedSaveKeepsTheChangesAndIsRetried) {
    // The folder of the file is an ordinary file for now: every save fails.
    const std::string folder = m_dir.file("conf");
    const std::string path = folder + "/prefs.ini";
    WriteFileBytes(folder, "");
    SYS_SetLastError(SYS_ERR_NONE);
    {
        IniFile ini(path, true);
        ini.WriteINT32("S", "k", 7);
    }
    EXPECT_EQ(SYS_GetLastError(), SYS_ERR_WRITE);
    {
        // The unsaved document is still the one a new handle sees.
        IniFile ini(path, false);
        EXPECT_EQ(ini.GetINT32("S", "k", 0), 7);
    }
    EXPECT_FALSE(IniFile_FlushAll());
    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
    EXPECT_TRUE(IniFile_FlushAll());
    EXPECT_EQ(ReadFileBytes(path), "\r\n[S]\r\nk=7\r\n");
    // Saved documents are let go: a new handle reads the file again.
    WriteFileBytes(path, "[S]\nk=8\n");
    IniFile ini(path, false);
    EXPECT_EQ(ini.GetINT32("S", "k", 0), 8);
}

TEST_F(IniFileTest, FlushAllSavesDocumentsStillHeld) {
    IniFile held(m_path, true);
    held.WriteString("S", "k", "v");
    EXPECT_TRUE(IniFile_FlushAll());
    EXPECT_EQ(ReadFileBytes(m_path), "\r\n[S]\r\nk=v\r\n");
    // Saved once; the release has nothing left to write.
    std::filesystem::remove(m_path);
}

TEST_F(IniFileTest, DocumentsStillHeldAtExitAreWritten) {
    const std::string path = m_path;
    EXPECT_EXIT(
        {
            // Never released: only the exit-time flush can save it.
            auto* held = new IniFile(path, true);
            held->WriteString("S", "k", "saved at exit");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFileBytes(m_path), "\r\n[S]\r\nk=saved at exit\r\n");
}

TEST_F(IniFileTest, EmptyPathsShareOneDocumentThatCannotBeSaved) {
    IniFile a("", true);
    IniFile b(std::string(), true);
    a.WriteString("S", "k", "v");
    EXPECT_EQ(b.GetText("S", "k"), "v");
    EXPECT_STREQ(a.GetFileName(), "");
}

}  // namespace

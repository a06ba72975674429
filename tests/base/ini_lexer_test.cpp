// The INI syntax: every kind of line the lexer reads or refuses, CR LF files,
// fault positions in the log, and the writer's output order and safety.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/base/ini_document.h"
#include "modeling/base/ini_reader.h"
#include "modeling/base/ini_writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::LogCapture;
using torvex::test::ReadFileBytes;
using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

struct Entry {
    std::string section;
    std::string key;
    std::string value;
};

// The document flattened: every entry with its section; comments have an empty key.
std::vector<Entry> Flatten(const IniDocument& doc) {
    std::vector<Entry> out;
    for (const auto& e : doc.Entries()) {
        out.push_back({"", e.key, e.value});
    }
    for (const auto& s : doc.Sections()) {
        for (const auto& e : s->Entries()) {
            out.push_back({s->Name(), e.key, e.value});
        }
    }
    return out;
}

std::string Dump(const IniDocument& doc) {
    std::string text;
    for (const auto& s : doc.Sections()) {
        text += "[" + s->Name() + "]";
    }
    for (const Entry& e : Flatten(doc)) {
        text += "{" + e.section + "|" + e.key + "|" + e.value + "}";
    }
    return text;
}

class IniReadTest : public ::testing::Test {
  protected:
    // Reads text as a file; answers the fault text, empty when none.
    std::string Read(const std::string& text) {
        WriteFileBytes(m_path, text);
        m_doc = std::make_unique<IniDocument>();
        try {
            IniReader reader(m_path);
            EXPECT_TRUE(reader.Read(*m_doc));
        } catch (const Ini::ini_error& e) {
            return e.what();
        }
        return "";
    }

    TempDir m_dir;
    std::string m_path = m_dir.file("txPrefs.ini");
    std::unique_ptr<IniDocument> m_doc;
};

struct LexCase {
    const char* text;
    const char* fault;  // empty: read without fault
    const char* dump;   // the document read (before the fault)
};

TEST_F(IniReadTest, LinesOfEveryKind) {
    const LexCase cases[] = {
        // White space around the key goes, around the value stays.
        {"[S]\n  key  =  value  \n", "", "[S]{S|key|  value  }"},
        {"[S]\nkey=\n", "", "[S]{S|key|}"},
        {"[S]\nkey\n", "'=' expected!", "[S]"},
        // The first '=' separates; ';', '=', '[' and ']' inside a value are text.
        {"a=b=c\n", "", "{|a|b=c}"},
        {"a=b;c\n", "", "{|a|b;c}"},
        {"a=[x]\n", "", "{|a|[x]}"},
        // Keys may hold blanks but no brackets or ';'.
        {"my key = 1\n", "", "{|my key| 1}"},
        {"a[b=1\n", "'=' expected!", ""},
        {"a;b=1\n", "'=' expected!", ""},
        // Headers.
        {"[  Sec One  ]\n", "", "[Sec One]"},
        {"[]\n", "Section name is empty!", ""},
        {"[   ]\n", "Section name is empty!", ""},
        {"[S\n", "']' expected!", ""},
        {"[S] \n", "Invalid token!", ""},
        {"[S];c\n", "Invalid token!", ""},
        {"[S]x\n", "Invalid token!", ""},
        {"[a=b]\n", "']' expected!", ""},
        // Lines that may not begin so.
        {"=x\n", "Invalid token!", ""},
        {"]x\n", "Invalid token!", ""},
        // Comments keep their text unchanged; leading blanks before ';' go.
        {"  ;comment\n", "", "{||comment}"},
        {"; spaced ; text = x\n", "", "{|| spaced ; text = x}"},
        // Blank lines are skipped; a last line needs no line feed.
        {"\n   \n\t\na=1", "", "{|a|1}"},
        // Sections of one name (any case) are one; a key met again replaces in place.
        {"[A]\nKey=1\nOther=x\n[a]\nKEY=2\n", "", "[A]{A|Key|2}{A|Other|x}"},
        // Entries before the first header belong to the document.
        {"top=1\n[S]\nk=v\n", "", "[S]{|top|1}{S|k|v}"},
        // A byte order mark before the first line is skipped.
        {"\xEF\xBB\xBF[S]\nk=v\n", "", "[S]{S|k|v}"},
        // What was read before a fault stays.
        {"[S]\nk=v\nbroken\nlater=1\n", "'=' expected!", "[S]{S|k|v}"},
    };
    for (const LexCase& c : cases) {
        EXPECT_EQ(Read(c.text), c.fault) << c.text;
        EXPECT_EQ(Dump(*m_doc), c.dump) << c.text;
    }
}

TEST_F(IniReadTest, CarriageReturnsBelongToTheLineEnd) {
    EXPECT_EQ(Read("top=1\r\n[S]\r\nk=v \r\n;note\r\n\r\n[T]\r\nlast=x\r\n"), "");
    EXPECT_EQ(Dump(*m_doc), "[S][T]{|top|1}{S|k|v }{S||note}{T|last|x}");
    // A header line ending in CR LF is not "something after the ']'".
    EXPECT_EQ(Read("[S]\r\n"), "");
    // A carriage return inside a line stays part of the value.
    EXPECT_EQ(Read("k=a\rb\r\n"), "");
    EXPECT_EQ(Dump(*m_doc), "{|k|a\rb}");
}

TEST_F(IniReadTest, FaultPositionsInTheLog) {
    struct PositionCase {
        const char* text;
        const char* logged;
    };
    const PositionCase cases[] = {
        // A missing '=' found at the end of the file names the last line, after its text.
        {"abc", "(Line 0 Col 3): '=' expected!"},
        // Found after moving on, it names the start of the next line.
        {"abc\nx=1\n", "(Line 1 Col 0): '=' expected!"},
        {"[S]\n[T] \n", "(Line 1 Col 4): Invalid token!"},
        {"a=1\n\n  =x\n", "(Line 2 Col 3): Invalid token!"},
    };
    for (const PositionCase& c : cases) {
        const LogCapture log;
        Read(c.text);
        EXPECT_EQ(log.Text(), std::string("Error:IniReader:txPrefs.ini\\ReadLine\\:\t") + c.logged + "\n")
            << c.text;
    }
}

TEST_F(IniReadTest, MissingFileLeavesTheDocumentAndLogsNothing) {
    IniDocument doc;
    doc.GetSection("Kept").SetValue("k", "v");
    const LogCapture log;
    IniReader reader(m_dir.file("absent.ini"));
    EXPECT_TRUE(reader.Read(doc));
    EXPECT_EQ(Dump(doc), "[Kept]{Kept|k|v}");
    EXPECT_EQ(log.Text(), "");
}

TEST_F(IniReadTest, OverlongLinesAndTokensAreReadWhole) {
    const std::string key(100000, 'k');
    const std::string value(300000, 'v');
    EXPECT_EQ(Read("[" + std::string(70000, 's') + "]\n" + key + "=" + value + "\n"), "");
    ASSERT_EQ(m_doc->Sections().size(), 1u);
    std::string read;
    ASSERT_TRUE(m_doc->Sections()[0]->FindValue(key, read));
    EXPECT_EQ(read, value);
}

TEST(IniDocument, SectionAndEntryOperations) {
    IniDocument doc;
    Section& s = doc.GetSection("General");
    s.SetValue("b", "1");
    s.AddComment("note");
    s.SetValue("A", "2");
    s.SetValue("B", "3");  // replaces b in place, keeping its spelling
    std::list<std::string> keys;
    s.GetKeys(keys);
    EXPECT_EQ(keys, (std::list<std::string>{"b", "A"}));
    std::string v = "untouched";
    EXPECT_FALSE(s.FindValue("note", v));  // comments never match a key
    EXPECT_FALSE(s.FindValue("", v));
    EXPECT_EQ(v, "untouched");
    EXPECT_TRUE(s.FindValue("a", v));
    EXPECT_EQ(v, "2");
    s.RemoveValue("missing");
    s.RemoveValue("B");
    s.GetKeys(keys);
    EXPECT_EQ(keys, (std::list<std::string>{"A"}));
    EXPECT_EQ(&doc.GetSection("GENERAL"), &s);
    EXPECT_EQ(doc.FindSection("nothing"), nullptr);
}

TEST(IniDocument, SortSections) {
    IniDocument doc;
    for (const char* name : {"b", "A", "c"}) {
        doc.GetSection(name);
    }
    std::list<std::string> names;
    doc.SortSections(true);
    doc.GetSectionNames(names);
    EXPECT_EQ(names, (std::list<std::string>{"A", "b", "c"}));
    doc.SortSections(false);
    doc.GetSectionNames(names);
    EXPECT_EQ(names, (std::list<std::string>{"c", "b", "A"}));
}

TEST(IniWriter, OrderCommentsAndLineEnds) {
    TempDir dir;
    const std::string path = dir.file("out.ini");
    WriteFileBytes(path, "  top = 1 \n;lead\n\n[ Empty ]\n[Main]\n  ;  indented comment\nz=26\na= 1 \n");
    IniDocument doc;
    IniReader(path).Read(doc);
    IniWriter writer(path);
    doc.Write(writer);
    EXPECT_EQ(ReadFileBytes(path),
              "top= 1 \r\n;lead\r\n\r\n[Empty]\r\n\r\n[Main]\r\n;  indented comment\r\nz=26\r\na= 1 \r\n");

    // Without entries before the first header the file begins with an empty line.
    IniDocument sectionsOnly;
    sectionsOnly.GetSection("S").SetValue("k", "v");
    IniWriter second(path);
    sectionsOnly.Write(second);
    EXPECT_EQ(ReadFileBytes(path), "\r\n[S]\r\nk=v\r\n");
}

TEST(IniWriter, FailedSaveLeavesTheFileAndNoTemporary) {
    TempDir dir;
    const std::string blocker = dir.file("notafolder");
    WriteFileBytes(blocker, "x");
    IniDocument doc;
    doc.GetSection("S").SetValue("k", "v");
    const LogCapture log;
    IniWriter writer(blocker + "/prefs.ini");
    EXPECT_THROW(doc.Write(writer), Ini::ini_error);
    EXPECT_NE(log.Text().find("Error:IniWriter:prefs.ini\\IniWriter\\:\tCan't open file '" + blocker +
                              "/prefs.ini'. System error: Not a directory"),
              std::string::npos)
        << log.Text();
    EXPECT_EQ(ReadFileBytes(blocker), "x");
}

TEST(IniWriter, ReplacesTheFileWholeKeepingItsPermissions) {
    TempDir dir;
    const std::string path = dir.file("prefs.ini");
    WriteFileBytes(path, "[Old]\r\nk=1\r\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    IniDocument doc;
    doc.GetSection("New").SetValue("k", "2");
    IniWriter writer(path);
    doc.Write(writer);
    EXPECT_EQ(ReadFileBytes(path), "\r\n[New]\r\nk=2\r\n");
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace

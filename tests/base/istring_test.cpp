// The string table: lookups and their counts, token expansion, the choice of
// language with its fallbacks, the listing of languages, and language files that
// are damaged in every field the reader trusts (all refused, never loaded as an
// empty table and never read out of bounds).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/base/filemgr.h"
#include "modeling/base/istring.h"
#include "tests/base/language_file.h"
#include "tests/support/folder_roots.h"
#include "tests/support/heap_peak.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using torvex::test::BigEndian;
using torvex::test::FolderRoots;
using torvex::test::LanguageFile;
using Record = torvex::test::LanguageRecord;
using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

// Points the program and user folders at a fresh temporary folder.
class IStringTest : public ::testing::Test {
  protected:
    // Creates the three folders that language files are searched in. Creating the user's win
    // folder also creates its parent, where Strings.ini of the user goes.
    void SetUp() override {
        fs::create_directories(ProgramWin());
        fs::create_directories(UserWin());
        fs::create_directories(AllUsersWin());
    }
    // The string table is global, so it must be dropped here or the next test would start with
    // this one's texts. Several tests have already called IString_Term or never built a table, so
    // the call must also work without one.
    void TearDown() override { IString_Term(); }

    // The folder names end in a slash, so that callers can append a file name directly.
    std::string ProgramStrings() const { return dir_.file("share") + "/Strings/"; }
    std::string ProgramWin() const { return ProgramStrings() + "win/"; }
    // The user's copy of the strings folder is a settings folder.
    std::string UserStrings() const { return dir_.file("config") + "/torvex/Strings/"; }
    std::string UserWin() const { return UserStrings() + "win/"; }
    // The user's settings file, which wins over the Strings.ini that WriteSettings puts in the
    // program folder.
    std::string UserStringsIni() const { return UserStrings() + "Strings.ini"; }
    std::string AllUsersWin() const { return dir_.file("allusers") + "/Strings/win/"; }

    // Writes both files each time, so a call that leaves out sysIds empties what an earlier call
    // put there.
    void WriteSettings(const std::string& strings, const std::string& sysIds = "") {
        WriteFileBytes(ProgramStrings() + "Strings.ini", strings);
        WriteFileBytes(ProgramStrings() + "StrSysIds.ini", sysIds);
    }
    // Puts a language file in the program folder, replacing an earlier one for the same language.
    // The name must keep the form that ParseLanguageFileName accepts.
    void Install(const std::string& language, const std::string& bytes) {
        WriteFileBytes(ProgramWin() + "Strings_" + language + ".lng", bytes);
    }

    // roots_ is built from the path of dir_, so dir_ must be declared first. Destruction runs the
    // other way round, which ends the redirection before the folder goes.
    TempDir dir_;
    FolderRoots roots_{dir_.path().string()};
};

// Ids start at 1 and follow the position, while Entry counts from 0: id 2 is Entry(1).
const std::vector<Record> kYesNo = {{1, "Yes"}, {2, "No"}, {3, "Cancel"}};

// A file of many short texts takes a small multiple of its size: an entry is a
// few numbers, its text lies in one shared store.
TEST_F(IStringTest, MemoryIsASmallMultipleOfTheFile) {
    std::vector<std::string> texts(250000);
    // Only every third text is filled, so most entries are empty and the cost of an entry itself
    // weighs more than that of its text.
    for (std::size_t i = 0; i < texts.size(); i += 3)
        texts[i] = "t" + std::to_string(i);
    const std::string bytes = torvex::test::NumberedLanguageFile(texts);
    Install("English USA", bytes);
    std::size_t peak = 0;
    {
        // Starts after texts and bytes are built and ends before the checks, so the peak belongs
        // to IString_Init.
        const torvex::test::HeapPeak heap;
        ASSERT_EQ(IString_Init(), 1);
        peak = heap.Bytes();
    }
    // The file is about 2.5 MB: 250000 records with 8 bytes of id and length each, plus some 0.5
    // MB of text. Four times that leaves about 40 bytes an entry, which includes any buffer held
    // while loading.
    EXPECT_LT(peak, 4 * bytes.size()) << bytes.size();
    // texts[3] belongs to id 4, as ids start at 1.
    EXPECT_STREQ(IString_GetString(4), "t3");
    EXPECT_STREQ(IString_GetString(5), "");
    EXPECT_EQ(IString_GetTable()->Count(), texts.size());
}

TEST_F(IStringTest, LookupsCountUsesAndMisses) {
    Install("English USA", LanguageFile(kYesNo));
    ASSERT_EQ(IString_Init(), 1);
    IStringTable* table = IString_GetTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(IString_GetCurrentLanguage(), "English USA");

    IString holder;
    holder.id = 2;
    // A lookup opens a use that somebody has to release. The holder keeps the id next to the text
    // because the release finds its entry by id.
    holder.text = IString_GetString(2);
    EXPECT_STREQ(holder.text, "No");
    EXPECT_EQ(table->Entry(1)->openUses, 1);
    EXPECT_EQ(table->Entry(1)->totalUses, 1);
    IString_Release(&holder);
    EXPECT_EQ(table->Entry(1)->openUses, 0);
    // A release lowers openUses only; totalUses keeps counting over the life of the table.
    EXPECT_EQ(table->Entry(1)->totalUses, 1);

    // One id past the end and one below the start. Both read as empty text, never null, and both
    // count as misses, id 0 included.
    EXPECT_STREQ(IString_GetString(4), "");
    EXPECT_STREQ(IString_GetString(0), "");
    EXPECT_EQ(table->MissCount(), 2u);
    IString_ReleaseString(99);  // nothing to release, nothing breaks
}

// A copied text leaves no lookup open; a missing text reads as the fallback.
TEST_F(IStringTest, TextCopiesReleaseTheirLookup) {
    // Must run before IString_Init: without a table the fallback is all there is.
    EXPECT_EQ(IString_Text(1, "Yes"), "Yes") << "no table";
    Install("English USA", LanguageFile(kYesNo));
    ASSERT_EQ(IString_Init(), 1);
    IStringTable* table = IString_GetTable();
    EXPECT_EQ(IString_Text(2), "No");
    EXPECT_EQ(IString_Text(2, "fallback"), "No");
    EXPECT_EQ(table->Entry(1)->openUses, 0);
    // Both copies count in totalUses, while openUses is back at 0 since each copy released its own
    // lookup.
    EXPECT_EQ(table->Entry(1)->totalUses, 2);
    EXPECT_EQ(IString_Text(9), "");
    EXPECT_EQ(IString_Text(9, "Other"), "Other");
    // A null fallback reads as an empty string.
    EXPECT_EQ(IString_Text(9, nullptr), "");
}

// Counts the lines of the log text that contain part.
int CountLines(const std::string& text, const std::string& part) {
    int n = 0;
    // The search goes on behind each match, so part must not be empty or at would stand still. The
    // callers end part with a newline, which keeps id 1 from matching id 12 and counts a line
    // once.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// A row that only names its id ("[2]", a master row still to be written) is no
// text: the caller's fallback wins over it. Every id without a text is logged
// once per table, id 0 ("no text" on purpose) never.
TEST_F(IStringTest, IdsWithoutTextFallBackAndAreLoggedOnce) {
    // Only the row's own number in brackets means no text: [2] under id 2 is a placeholder,
    // whereas [5] under id 4 and [5] x under id 5 are real texts.
    Install("English USA", LanguageFile({{1, "Yes"}, {2, "[2]"}, {3, ""}, {4, "[5]"}, {5, "[5] x"}}));
    ASSERT_EQ(IString_Init(), 1);
    // Outlives the restart of the table below, so the last count adds up both runs.
    torvex::test::LogCapture log;
    struct Case {
        uint32_t id;
        const char* text;          // IString_GetString
        const char* withFallback;  // IString_Text(id, "Fallback")
        int logged;                // lines naming the id after the lookups
    };
    const Case cases[] = {
        {1, "Yes", "Yes", 0},     {2, "", "Fallback", 1}, {3, "", "Fallback", 1}, {4, "[5]", "[5]", 0},
        {5, "[5] x", "[5] x", 0}, {9, "", "Fallback", 1}, {0, "", "Fallback", 0},
    };
    // Two passes with two lookups each ask for every id four times, yet the log must hold no more
    // than one line for it.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            EXPECT_STREQ(IString_GetString(c.id), c.text) << c.id;
            // Balances the plain lookup above it; IString_Text releases its own.
            IString_ReleaseString(c.id);
            EXPECT_EQ(IString_Text(c.id, "Fallback"), c.withFallback) << c.id;
        }
    }
    for (const Case& c : cases)
        EXPECT_EQ(CountLines(log.Text(), "no text for string id " + std::to_string(c.id) + "\n"), c.logged)
            << c.id << "\n"
            << log.Text();
    EXPECT_FALSE(IString_GetTable()->Entry(1)->hasText);
    // Lookups of a row without text are opened and released like others, otherwise the releases
    // would have left a negative count.
    EXPECT_EQ(IString_GetTable()->Entry(1)->openUses, 0);

    // The next run logs again.
    IString_Term();
    ASSERT_EQ(IString_Init(), 1);
    IString_Text(2, "Fallback");
    // Two lines in all: one from the first table and one from the new table, which starts with
    // nothing marked as logged.
    EXPECT_EQ(CountLines(log.Text(), "no text for string id 2\n"), 2);
}

TEST_F(IStringTest, EntryWhoseIdDiffersFromItsPosition) {
    // The second row claims id 7. A lookup goes to the position first and then compares the id, so
    // id 2 finds a row that says 7, and id 7 lies past the end of three rows. Both are misses.
    Install("English USA", LanguageFile({{1, "Yes"}, {7, "No"}, {3, "Cancel"}}));
    ASSERT_EQ(IString_Init(), 1);
    IStringTable* table = IString_GetTable();
    EXPECT_STREQ(IString_GetString(2), "");
    EXPECT_STREQ(IString_GetString(7), "");
    EXPECT_EQ(table->MissCount(), 2u);
    IString_ReleaseString(2);
    // A release goes by position alone and has no lower bound, so releasing id 2 after a miss
    // takes the count to -1.
    EXPECT_EQ(table->Entry(1)->openUses, -1);
}

TEST_F(IStringTest, NoTableReadsEmpty) {
    EXPECT_EQ(IString_GetTable(), nullptr);
    EXPECT_STREQ(IString_GetString(1), "");
    // The holder is left as constructed; releasing it must do nothing when there is no table.
    IString holder;
    IString_Release(&holder);
}

TEST_F(IStringTest, TokensExpandAtLoad) {
    std::vector<Record> records;
    // Sixty rows, because $$OPTION_EQ$$ stands for the text of id 50 and a row behind it is needed
    // too. records[n] holds id n + 1.
    for (int32_t id = 1; id <= 60; ++id)
        records.push_back({id, "t" + std::to_string(id)});
    records[11].text = "Cancel";
    records[49].text = "Value=";
    records[4].text = "A$$BR$$B$$BR$$C";
    records[5].text = "x $$OPTION_EQ$$ y $$OPTION_EQ$$";
    records[54].text = "$$OPTION_EQ$$5";
    records[6].text = "";  // an entry without text
    Install("English USA", LanguageFile(records));
    ASSERT_EQ(IString_Init(), 1);
    // Each kind of token is replaced once per text. Of the two $$BR$$ only the first becomes a
    // carriage return; the second stays as written.
    EXPECT_EQ(std::string(IString_GetString(5)), "A\rB$$BR$$C");
    EXPECT_EQ(std::string(IString_GetString(6)), "x Value= y $$OPTION_EQ$$");
    EXPECT_EQ(std::string(IString_GetString(55)), "Value=5");
    EXPECT_STREQ(IString_GetString(7), "");
    EXPECT_FALSE(IString_GetTable()->Entry(6)->hasText);
    IString_Term();

    // With the debug marker every text shows its id; a text after id 50 copies id 50's
    // prefixed text, one before it the raw text.
    WriteFileBytes(dir_.file("share") + "/debugstrings.txt", "");
    ASSERT_EQ(IString_Init(), 1);
    EXPECT_EQ(std::string(IString_GetString(12)), "{12}Cancel");
    // Id 50 already carries its prefix when id 55 is expanded, so {55} is followed by {50}Value=
    // and then the 5. Id 6 comes before id 50 and gets Value= without a prefix.
    EXPECT_EQ(std::string(IString_GetString(55)), "{55}{50}Value=5");
    EXPECT_EQ(std::string(IString_GetString(6)), "{6}x Value= y $$OPTION_EQ$$");
}

TEST_F(IStringTest, LanguageChoiceAndFallbacks) {
    Install("English USA", LanguageFile({{1, "Yes"}}));
    Install("German", LanguageFile({{1, "Ja"}}));
    Install("French", LanguageFile({{1, "Oui"}}));
    struct {
        // Contents of the program's Strings.ini; sysIds holds those of StrSysIds.ini, which maps a
        // system language such as de to a language name and can name a default.
        const char* strings;
        const char* sysIds;
        const char* lang;  // the LANG environment
        const char* language;
        const char* text;
    } cases[] = {
        {"", "", "C", "English USA", "Yes"},
        {"[IString]\nLanguage_new=French\n", "", "C", "French", "Oui"},
        {"[IString]\nLanguage_new=Klingon\n", "", "C", "English USA", "Yes"},
        {"[IString]\nLanguage_new=Auto\n", "[Windows]\nde=German\n", "de_DE.UTF-8", "German", "Ja"},
        {"[IString]\nLanguage_new=Auto\n", "[Windows]\nfr=French\n", "de_DE.UTF-8", "English USA", "Yes"},
        {"[IString]\nLanguage_new=auto\n", "", "C", "English USA", "Yes"},  // "Auto" matches case
        {"", "[Common]\nDefaultLanguage=German\n", "C", "German", "Ja"},
        // Names pasted into paths are refused.
        {"[IString]\nLanguage_new=../../share/Strings/win/German\n", "", "C", "English USA", "Yes"},
        {"", "[Common]\nDefaultLanguage=../German\n", "C", "English USA", "Yes"},
        {"[IString]\nLanguage_new=Auto\n", "[Windows]\nde=win/../German\n", "de_DE", "English USA", "Yes"},
    };
    for (const auto& c : cases) {
        // The user's settings win over the program's, so a file left there would decide the case
        // instead of the row. Removing a file that doesn't exist is no error.
        fs::remove(UserStringsIni());
        WriteSettings(c.strings, c.sysIds);
        setenv("LANG", c.lang, 1);
        // LC_ALL and LC_MESSAGES rank above LANG, so a value inherited from the shell would
        // override the one set for the case.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        ASSERT_EQ(IString_Init(), 1) << c.strings;
        EXPECT_EQ(IString_GetCurrentLanguage(), c.language) << c.strings << c.sysIds;
        EXPECT_STREQ(IString_GetString(1), c.text) << c.strings << c.sysIds;
        IString_Term();
    }
    // The environment belongs to the whole process, so the last LANG must not reach later tests.
    unsetenv("LANG");
}

TEST_F(IStringTest, NoLanguageFileAtAll) {
    EXPECT_EQ(IString_Init(), 0);
    // A failed load still leaves a table, but an empty one. That differs from the state before
    // IString_Init, when the pointer is null.
    ASSERT_NE(IString_GetTable(), nullptr);
    EXPECT_EQ(IString_GetTable()->Count(), 0u);
    EXPECT_STREQ(IString_GetString(1), "");
}

TEST_F(IStringTest, DamagedFilesAreRefused) {
    const std::string good = LanguageFile(kYesNo);
    std::string countTooBig = good;
    // The damage goes in by offset: the count is at byte 4 and the first record at byte 8, with
    // its id, its length at byte 12 and then its text. Numbers are 4 bytes, big-endian.
    countTooBig.replace(4, 4, BigEndian(0x7FFFFFFF));
    std::string negativeCount = good;
    negativeCount.replace(4, 4, BigEndian(-1));
    std::string lengthBeyondEnd = good;
    // The whole file has 43 bytes, so a length of 1000 runs far past its end.
    lengthBeyondEnd.replace(12, 4, BigEndian(1000));
    std::string negativeLength = good;
    negativeLength.replace(12, 4, BigEndian(-5));
    std::string hugeLength = good;
    // The text starts at byte 16, and 16 + 0x7FFFFFF0 is 0x80000000, one more than a signed 32-bit
    // number holds. A bounds check that adds position and length in that type would overflow.
    hugeLength.replace(12, 4, BigEndian(0x7FFFFFF0));
    struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header cut", good.substr(0, 6)},
        {"record cut", good.substr(0, good.size() - 2)},
        {"record header cut", good.substr(0, 8 + 4 + 4 + 3 + 4)},
        {"other version", LanguageFile(kYesNo, 2)},
        {"count too big", countTooBig},
        {"negative count", negativeCount},
        {"length beyond end", lengthBeyondEnd},
        {"negative length", negativeLength},
        {"huge length", hugeLength},
        {"bytes after the last record", good + "junk"},
    };
    for (const auto& c : cases) {
        Install("English USA", c.bytes);
        // No other language file is installed, so a refused file can't be covered up by a
        // fallback.
        EXPECT_EQ(IString_Init(), 0) << c.what;
        ASSERT_NE(IString_GetTable(), nullptr);
        EXPECT_FALSE(IString_GetTable()->Loaded()) << c.what;
        // Several rows contain whole records ahead of the damage, and none of these may stay in
        // the table.
        EXPECT_EQ(IString_GetTable()->Count(), 0u) << c.what;
        EXPECT_STREQ(IString_GetString(1), "") << c.what;
        IString_Term();
    }
}

TEST_F(IStringTest, DamagedUserFileFallsBackToTheProgramsFile) {
    Install("English USA", LanguageFile(kYesNo));
    // Twenty bytes hold the header, the whole first record and one byte of the second. Id 3 is
    // checked next because only the program's file can supply it.
    WriteFileBytes(UserWin() + "Strings_English USA.lng", LanguageFile(kYesNo).substr(0, 20));
    ASSERT_EQ(IString_Init(), 1);
    EXPECT_STREQ(IString_GetString(3), "Cancel");
    IString_Term();
    // A good user file wins over the program's.
    WriteFileBytes(UserWin() + "Strings_English USA.lng", LanguageFile({{1, "Yep"}}));
    ASSERT_EQ(IString_Init(), 1);
    EXPECT_STREQ(IString_GetString(1), "Yep");
}

// Every copy of the strings folder is searched, the user's first and the
// installation's last; the user's settings are never replaced by the installation's.
TEST_F(IStringTest, CopiesOfTheStringsFolderInSearchOrder) {
    // Each copy's text names its folder, so one lookup tells which file was loaded.
    Install("English USA", LanguageFile({{1, "installed"}}));
    WriteFileBytes(AllUsersWin() + "Strings_English USA.lng", LanguageFile({{1, "all users"}}));
    WriteFileBytes(AllUsersWin() + "Strings_Swedish.lng", LanguageFile({{1, "Ja"}}));
    ASSERT_EQ(IString_Init(), 1);
    EXPECT_STREQ(IString_GetString(1), "all users");
    IString_Term();
    WriteFileBytes(UserWin() + "Strings_English USA.lng", LanguageFile({{1, "user"}}));
    ASSERT_EQ(IString_Init(), 1);
    EXPECT_STREQ(IString_GetString(1), "user");
    IString_Term();

    std::vector<std::string> list;
    IStringTable::ListLanguages(&list, false);
    // English USA lies in three folders and is listed once; Swedish is found although only the all
    // users folder has it.
    EXPECT_EQ(list, (std::vector<std::string>{"English USA", "Swedish"}));

    // The user's own choice stands against the installation's settings.
    WriteSettings("[IString]\nLanguage_new=English USA\n");
    WriteFileBytes(UserStringsIni(), "[IString]\nLanguage_new=Swedish\n");
    ASSERT_EQ(IString_Init(), 1);
    EXPECT_EQ(IString_GetCurrentLanguage(), "Swedish");
    EXPECT_STREQ(IString_GetString(1), "Ja");
    // Loading with the user's settings must leave the installation's file as it was.
    EXPECT_EQ(torvex::test::ReadFileBytes(ProgramStrings() + "Strings.ini"),
              "[IString]\nLanguage_new=English USA\n");
}

TEST_F(IStringTest, LanguageFileNames) {
    std::string language = "unchanged";
    EXPECT_EQ(IStringTable::MakeLanguageFileName("French"), "Strings_French.lng");
    // The first letter of the prefix may be small, but STRINGS_ in capitals is refused below.
    EXPECT_TRUE(IStringTable::ParseLanguageFileName("strings_Swedish.lng", &language));
    EXPECT_EQ(language, "Swedish");
    // The language ends at the first dot, so anything between it and the extension is dropped.
    EXPECT_TRUE(IStringTable::ParseLanguageFileName("Strings_English UK.old.lng", &language));
    EXPECT_EQ(language, "English UK");
    language = "unchanged";
    EXPECT_FALSE(IStringTable::ParseLanguageFileName("Master_Strings_French.lng", &language));
    EXPECT_FALSE(IStringTable::ParseLanguageFileName("STRINGS_French.lng", &language));
    // A refused name leaves the output as it was, which is why it was set back to a known value.
    EXPECT_EQ(language, "unchanged");
    // A language name becomes part of a path, so both kinds of separator, double dots, control
    // characters and the empty name are refused.
    for (const char* bad : {"", "..", "a/b", "a\\b", "x..y", "tab\there"}) {
        EXPECT_FALSE(IStringTable::IsSafeLanguageName(bad)) << bad;
    }
    EXPECT_TRUE(IStringTable::IsSafeLanguageName("English USA"));
}

TEST_F(IStringTest, ListingLanguages) {
    std::vector<std::string> list;
    IStringTable::ListLanguages(&list, false);
    // With no language file in the folders, the listing falls back to a built-in set of names.
    // Passing true adds two more at its end.
    EXPECT_EQ(list.size(), 8u);
    list.clear();
    IStringTable::ListLanguages(&list, true);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "English USA");
    EXPECT_EQ(list.back(), "UK");

    WriteFileBytes(ProgramWin() + "strings_Swedish.lng", "");
    WriteFileBytes(ProgramWin() + "Strings_English UK.v2.lng", "");
    WriteFileBytes(ProgramWin() + "Master_Strings_French.lng", "");
    WriteFileBytes(UserWin() + "Strings_Swedish.lng", "");  // the same language twice
    list.clear();
    IStringTable::ListLanguages(&list, true);
    // Found files replace the built-in set. Their contents don't matter, as these are empty; the
    // master file is left out and Swedish appears once. English USA has no file here and comes
    // last.
    EXPECT_EQ(list, (std::vector<std::string>{"English UK", "Swedish", "English USA"}));
}

// Random damage to a good file: it loads whole or not at all, never crashes.
TEST_F(IStringTest, RandomDamageIsRefusedOrHarmless) {
    // The long last text takes most of the bytes, so many random changes hit only text and the
    // file still loads. That exercises both outcomes.
    const std::string good = LanguageFile({{1, "Yes"}, {2, "No"}, {3, "Cancel"}, {4, std::string(300, 'z')}});
    // A fixed seed gives the same damage on every run, so a failure can be repeated.
    std::mt19937 gen(11);
    for (int i = 0; i < 300; ++i) {
        std::string bytes = good;
        std::uniform_int_distribution<size_t> at(0, bytes.size() - 1);
        for (int flips = 1 + i % 4; flips > 0; --flips)
            bytes[at(gen)] = static_cast<char>(gen());
        // Every third file is also cut, to a length from 0 up to one byte less than the full size.
        if (i % 3 == 0)
            bytes.resize(at(gen));
        Install("English USA", bytes);
        if (IString_Init() == 1) {
            // Covers id 0, the four records and two ids past the end; a text that can't be found
            // must still be a valid pointer.
            for (uint32_t id = 0; id <= 6; ++id)
                ASSERT_NE(IString_GetString(id), nullptr);
        } else {
            EXPECT_EQ(IString_GetTable()->Count(), 0u);
        }
        IString_Term();
    }
}

}  // namespace

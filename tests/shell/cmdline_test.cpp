// The command line: the tokenizer that finds the files of a start, the whole-
// argument switches, the conversion's arguments and the version-age test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modeling/shell/app_main.h"
#include "modeling/shell/cmdline.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

// Folder and name are joined without a separator, so a match also shows that the stored folder
// ends in a slash. The loop goes by count, not by the size of the record array, so unused records
// stay out.
std::vector<std::string> Paths(const CmdlineFileList& list) {
    std::vector<std::string> out;
    for (int16_t i = 0; i < list.count; ++i)
        out.push_back(std::string(list.records[static_cast<size_t>(i)].folder) +
                      list.records[static_cast<size_t>(i)].name);
    return out;
}

// Each test gets files with and without blanks in their paths, and a folder "sub" for the cases
// where a path exists but is no file.
class CmdlineFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = dir.path().string();
        std::filesystem::create_directories(dir_ + "/my folder");
        std::filesystem::create_directories(dir_ + "/sub");
        for (const char* name : {"/my folder/part one.tx", "/a.tx", "/b.tx"})
            WriteFileBytes(dir_ + name, "x");
    }
    TempDir dir;
    std::string dir_;
};

TEST_F(CmdlineFiles, TokenizerCases) {
    const std::string spaced = dir_ + "/my folder/part one.tx";
    const std::string a = dir_ + "/a.tx";
    const std::string b = dir_ + "/b.tx";
    struct Case {
        const char* what;
        std::string line;
        // Where collection stops, the files found before are kept and those after are lost: "a.tx
        // missing.tx b.tx" gives a.tx alone, although b.tx exists.
        std::vector<std::string> files;
    };
    // An unquoted path with blanks can be found only by reading on across the blanks: ".../my" and
    // ".../my folder/part" name no file, ".../my folder/part one.tx" does. Quotes settle where a
    // name ends, so a quoted name is returned even when no such file exists.
    const Case cases[] = {
        {"empty line", "", {}},
        {"blanks only", "    ", {}},
        {"quoted path with blanks, then a name", "\"" + spaced + "\" " + a, {spaced, a}},
        {"unquoted path with blanks, then a name", spaced + " " + a, {spaced, a}},
        {"unquoted path with blanks at the end", spaced, {}},
        {"unquoted path with blanks and a trailing blank", spaced + " ", {spaced}},
        {"extra blanks between names", "   " + a + "    " + b + "  ", {a, b}},
        {"quote without its end stops", a + " \"" + b, {a}},
        {"missing file stops, earlier kept", a + " " + dir_ + "/missing.tx " + b, {a}},
        {"a folder stops", a + " " + dir_ + "/sub " + b, {a}},
        {"quoted name is taken without a test", "\"" + dir_ + "/nothere.tx\"", {dir_ + "/nothere.tx"}},
        {"a prefix holding a quote stops", a + " " + dir_ + "/a\"b " + b, {a}},
        {"path normalised", dir_ + "/sub/../a.tx", {a}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Paths(cmdline_CollectFiles(c.line)), c.files) << c.what;
}

// Where collection stops at a text that names no file, that text is kept, so
// the program can tell the user the file was not found.
TEST_F(CmdlineFiles, TheTextThatNamesNoFileIsKept) {
    const std::string a = dir_ + "/a.tx";
    struct Case {
        const char* what;
        std::string line;
        // The kept text comes without the blanks around it, so it can go into a message as it is.
        std::string unread;
    };
    // An empty text means the whole line was used, trailing blanks included. A folder counts as a
    // text that names no file, although the path exists.
    const Case cases[] = {
        {"read to its end", a, ""},
        {"blanks after the last file", a + "   ", ""},
        {"a missing file alone", dir_ + "/missing.tx", dir_ + "/missing.tx"},
        {"a missing file after one that exists", a + "  " + dir_ + "/missing.tx  ", dir_ + "/missing.tx"},
        {"a folder", dir_ + "/sub", dir_ + "/sub"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cmdline_CollectFiles(c.line).unread, c.unread) << c.what;
}

// The HIDE switch may stand anywhere: it never ends the collection of files.
TEST_F(CmdlineFiles, TheHideSwitchIsNoFileArgument) {
    const std::string a = dir_ + "/a.tx";
    AppCommandLine commandLine;
    // The switch stands on both sides of the file. Left in the line, the leading HIDE would name
    // no file and end the collection before a.tx was reached.
    commandLine.args = {"HIDE", a, "-hide"};
    EXPECT_EQ(cmdline_FileArguments(commandLine), std::vector<std::string>{a});
    // The steps are chained here: switches are dropped, the rest is joined into one line, and that
    // line is split into files again.
    const CmdlineFileList list =
        cmdline_CollectFiles(cmdline_JoinArguments(cmdline_FileArguments(commandLine)));
    EXPECT_EQ(Paths(list), std::vector<std::string>{a});
    EXPECT_EQ(list.unread, "");
    // The path must stand in a paragraph of its own, with an empty line before and after it.
    EXPECT_EQ(app_MissingFileText("/x/y.tx").find("\n\n/x/y.tx\n\n") != std::string::npos, true);
}

TEST_F(CmdlineFiles, AtMostTwentyFilesAndRelativeNames) {
    std::string line;
    // All 21 files are created, so it is the limit and not a missing file that ends the list: f0
    // to f19 are kept and f20 is left out.
    for (int i = 0; i < 21; ++i) {
        const std::string name = dir_ + "/f" + std::to_string(i) + ".tx";
        WriteFileBytes(name, "x");
        line += name + " ";
    }
    const CmdlineFileList list = cmdline_CollectFiles(line);
    // This has to be an ASSERT, because back() on an empty list in the next check would be
    // undefined.
    ASSERT_EQ(list.count, 20);
    EXPECT_EQ(Paths(list).back(), dir_ + "/f19.tx");

    // A relative name is resolved against the current folder.
    const std::filesystem::path before = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back right after the call and
    // before the temporary folder is removed.
    std::filesystem::current_path(dir_);
    const CmdlineFileList relative = cmdline_CollectFiles("a.tx");
    std::filesystem::current_path(before);
    EXPECT_EQ(Paths(relative), std::vector<std::string>{dir_ + "/a.tx"});
}

TEST(CmdlineText, JoinQuotesArgumentsWithBlanks) {
    // Only the argument with a blank gets quotes, which lets the tokenizer read it back as one
    // name.
    EXPECT_EQ(cmdline_JoinArguments({"/a b/c.tx", "d.tx"}), "\"/a b/c.tx\" d.tx");
    EXPECT_EQ(cmdline_JoinArguments({}), "");
}

TEST(CmdlineSwitches, WholeArgumentsIgnoringCase) {
    struct Case {
        std::vector<std::string> args;
        bool hide, igs, unittest;
    };
    // The hide and conversion switches ignore case but must fill a whole argument, so a path such
    // as "/home/u/Hideout/part.tx" does not trigger them. The unit test switch is stricter: exact
    // case, no trailing blank, and no other argument beside it.
    const Case cases[] = {
        {{"HIDE"}, true, false, false},
        {{"-hide"}, true, false, false},
        {{"/home/u/Hideout/part.tx"}, false, false, false},
        {{"hidden"}, false, false, false},
        {{"-savetoigesas", "a", "b"}, false, true, false},
        {{"/tmp/SAVETOIGESAS.tx"}, false, false, false},
        {{"-unittest"}, false, false, true},
        {{"-unittest", "x"}, false, false, false},
        {{"x", "-unittest"}, false, false, false},
        {{"-UNITTEST"}, false, false, false},
        {{"-unittest "}, false, false, false},
        {{}, false, false, false},
    };
    for (const Case& c : cases) {
        AppCommandLine line{"/usr/bin/torvex", c.args};
        // The last case has no arguments, and args[0] on an empty vector would be undefined.
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(cmdline_HasHide(line), c.hide) << what;
        EXPECT_EQ(cmdline_HasSaveToIges(line), c.igs) << what;
        EXPECT_EQ(cmdline_IsUnitTest(line), c.unittest) << what;
    }
}

TEST(CmdlineConversion, EitherOrderCaseKeptEndSwitchUnseen) {
    // The two lines differ in the order and case of the switches, yet must give the same request.
    // The operands keep their case, which matters where file names are case-sensitive.
    const AppCommandLine first{
        "torvex", {"-SetIgesExportPrefs", "/o/opts.ini", "-savetoigesas", "/Src/Mixed.TX", "/Out/T.igs"}};
    const AppCommandLine second{
        "torvex", {"-SAVETOIGESAS", "/Src/Mixed.TX", "/Out/T.igs", "-SETIGESEXPORTPREFS", "/o/opts.ini"}};
    for (const AppCommandLine& line : {first, second}) {
        const IgesConversionRequest r = cmdline_ParseIgesConversion(line);
        EXPECT_EQ(r.source, "/Src/Mixed.TX");
        EXPECT_EQ(r.target, "/Out/T.igs");
        EXPECT_EQ(r.optionFiles, std::vector<std::string>{"/o/opts.ini"});
    }
    // Switches without their operands at the end are not seen.
    const IgesConversionRequest end = cmdline_ParseIgesConversion({"torvex", {"-SAVETOIGESAS", "/a.tx"}});
    // The conversion switch needs a source and a target. With "/a.tx" alone after it, the source
    // stays empty and is not filled with half a request.
    EXPECT_TRUE(end.source.empty());
    EXPECT_TRUE(cmdline_ParseIgesConversion({"torvex", {"-SETIGESEXPORTPREFS"}}).optionFiles.empty());
    // A relative source is made absolute against the current folder.
    char cwd[4096];
    // If getcwd failed, the buffer would hold no usable text for the comparison below, so the test
    // ends here.
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    EXPECT_EQ(cmdline_ParseIgesConversion({"torvex", {"-SAVETOIGESAS", "rel.tx", "out.igs"}}).source,
              std::string(cwd) + "/rel.tx");
}

TEST(VersionAge, CountsMonthsFromTheBuild) {
    struct Case {
        int year, month, buildYear, buildMonth;
        bool old;
    };
    // The limit lies at 24 months: May 2026 to May 2028 is 24 and passes, June 2028 is 25 and is
    // too old. Across a year's end, December 2026 to January 2029 is 3 * 12 - 11 = 25. A clock set
    // before the build gives a negative age, which is not old.
    const Case cases[] = {
        {2026, 5, 2026, 5, false},   {2028, 5, 2026, 5, false}, {2028, 6, 2026, 5, true},
        {2028, 12, 2026, 12, false}, {2029, 1, 2026, 12, true}, {2010, 9, 2026, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app_VersionTooOld(c.year, c.month, c.buildYear, c.buildMonth), c.old)
            << c.year << "-" << c.month << " built " << c.buildYear << "-" << c.buildMonth;
    // Both start at 0, which neither check accepts, so values left untouched would fail.
    int year = 0, month = 0;
    app_BuildMonth(&year, &month);
    EXPECT_GE(year, 2024);
    EXPECT_TRUE(month >= 1 && month <= 12);
}

}  // namespace

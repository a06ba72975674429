// Every string id the program's code can show has its English text: the
// listing of scripts/list_string_ids.py finds the ids that reach a lookup of
// the string table and checks the English master file for each. The listing
// itself is checked on small source trees: each way an id reaches a lookup is
// found, a text still to be written is reported, and a lookup whose id the
// listing cannot follow fails the check instead of passing unseen.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Runs the string id listing as a child Python process and checks its exit code and printed lines.
// Listing() builds the shell command and gathers the result for the tests. Two tests run it on the
// project's own source tree; the parameterized ones write a small tree and a master file from
// MasterRows() into a temporary directory and point the script there. The paths below are joined
// from this constant while the program starts, so it has to stay defined above them.
const std::string kSourceDir = TORVEX_SOURCE_DIR;
const std::string kScript = kSourceDir + "/scripts/list_string_ids.py";
const std::string kMaster = kSourceDir + "/data/Strings/win/Master_Strings_English USA.txt";

// The status stays -1 when the pipe cannot be opened or the child does not exit normally. The
// tests expect 0 or 1, so neither failure can pass for a result of the script.
struct ListingRun {
    int status = -1;
    std::string output;
};

// Runs the listing with the arguments (each quoted for the shell).
ListingRun Listing(const std::vector<std::string>& args) {
    // Single quotes keep a path with a space, such as the master file's, in one argument. An
    // argument must not hold a single quote itself, since that would end the quoting early.
    std::string command = "python3 '" + kScript + "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    // Error output joins the normal output, so a Python traceback appears in the failure message
    // and also breaks the tests that expect empty output or an exact number of lines.
    command += " 2>&1";
    ListingRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t n = 0;
    // Reads until the child closes its end. Closing the pipe earlier could cut the output short or
    // stop the script while it still writes. The count is passed on because fread adds no
    // terminating zero.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not the exit code itself, so the code has to be taken out with
    // the macros before it can be compared with 0 or 1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A master file whose rows 1..count are "[n]" except the texts given.
std::string MasterRows(int count, const std::vector<std::pair<int, std::string>>& texts) {
    std::vector<std::string> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back("[" + std::to_string(i) + "]");
    // Ids count from 1 and the vector from 0: id 40 replaces rows[39]. Each id must lie in
    // 1..count, as the index is not checked. If an id is given twice, the later text stays.
    for (const auto& [id, text] : texts)
        rows[static_cast<std::size_t>(id - 1)] = text;
    std::string out;
    for (const std::string& r : rows)
        out += r + "\n";
    return out;
}

TEST(ProgramTexts, EveryIdTheCodeCanShowHasItsEnglishText) {
    const ListingRun run = Listing({"--check", kMaster});
    EXPECT_EQ(run.status, 0) << run.output;
    // Status 0 alone would let a warning through; the empty output shows that nothing was reported
    // or written to the error stream.
    EXPECT_EQ(run.output, "");
}

// The ids the findings named are in the listing: the damaged-file error, the
// view-tools palette's title and a tooltip, and an option list's item.
TEST(ProgramTexts, ListingHoldsTheIdsOfKnownLookups) {
    const ListingRun run = Listing({});
    ASSERT_EQ(run.status, 0) << run.output;
    // The added newline gives the first id a line break before it like the others. Searching for
    // "\n589\n" then matches a whole line only, not the digits inside 5589 or 5890.
    const std::string ids = "\n" + run.output;
    for (const char* id : {"5112", "4463", "589", "4473", "2272"})
        EXPECT_NE(ids.find("\n" + std::string(id) + "\n"), std::string::npos) << id;
}

// Each case: source files of a tree and the lines --check reports for a master
// whose row 40 alone has a text.
struct TreeCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // characters googletest accepts, which rules out spaces and hyphens.
    const char* name;
    // Path below the temporary root, then the file's whole text.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> reported;  // the start of each report line, in order
};

class ListingOfTree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(ListingOfTree, ReportsWhatHasNoText) {
    const TreeCase& c = GetParam();
    TempDir dir;
    for (const auto& [path, text] : c.files) {
        // The case paths are several directories deep, so the parents are made before the file is
        // written.
        std::filesystem::create_directories(std::filesystem::path(dir.file(path)).parent_path());
        WriteFileBytes(dir.file(path), text);
    }
    // Sixty rows cover the ids the cases use, 40 to 46. A reported id therefore has a row, but one
    // that holds only its placeholder: row 41 reads "[41]" and counts as having no text.
    WriteFileBytes(dir.file("master.txt"), MasterRows(60, {{40, "Known"}}));
    const ListingRun run = Listing({"--root", dir.path().string(), "--check", dir.file("master.txt")});
    std::vector<std::string> lines;
    // Splits the output at newlines. "a\nb\n" gives two lines with no empty one after them, and a
    // last line without a newline is still kept, since substr stops at the end of the string.
    for (std::size_t at = 0; at < run.output.size();) {
        const std::size_t end = run.output.find('\n', at);
        lines.push_back(run.output.substr(at, end - at));
        at = end == std::string::npos ? run.output.size() : end + 1;
    }
    // Has to be an ASSERT: the loop below indexes both vectors with the same i and would run past
    // the end of the shorter one.
    ASSERT_EQ(lines.size(), c.reported.size()) << run.output;
    // rfind with position 0 can match only at the start of the line, so a case may leave out
    // whatever the script prints after the expected text.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind(c.reported[i], 0), 0u) << lines[i];
    // A Python crash also exits with 1; it is the comparison of the lines above that tells it from
    // a real report.
    EXPECT_EQ(run.status, c.reported.empty() ? 0 : 1) << run.output;
}

// The lookup's declaration, written into each tree as modeling/base/istring.h, from which the
// script has to trace ids outwards.
const char kLookup[] = "const char* IString_GetString(uint32_t id);\n";

// Each tree uses id 40, which has a text, beside ids without one, except the opaque case, whose id
// has no value to find. In the wrapper case both branches count: 40 passes and 40 + 2 is reported
// as 42. In the table case only the field that reaches the lookup counts, so 43 is reported but
// the pictures 190 and 191 are not. The opaque case expects the file, the line and the call in the
// report. The lambda at the end turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Trees, ListingOfTree,
    ::testing::Values(TreeCase{"DirectLookupsOfNumbersAndConstants",
                               {{"modeling/base/istring.h", kLookup},
                                {"modeling/a/a.cpp",
                                 "#include \"modeling/base/istring.h\"\n"
                                 "namespace { constexpr uint32_t kTitle = 41; }\n"
                                 "void F() { IString_GetString(40); IString_GetString(kTitle); }\n"}},
                               {"no text for string id 41"}},
                      TreeCase{"AWrapperDeclaredInAHeaderUsedElsewhere",
                               {{"modeling/base/istring.h", kLookup},
                                {"modeling/a/text.h", "std::string app_Text(uint32_t id);\n"},
                                {"modeling/a/text.cpp",
                                 "#include \"modeling/a/text.h\"\n#include \"modeling/base/istring.h\"\n"
                                 "std::string app_Text(uint32_t id) { return IString_GetString(id); }\n"},
                                {"modeling/b/user.cpp",
                                 "#include \"modeling/a/text.h\"\n"
                                 "inline constexpr int B_TEXT_FIRST = 40;\n"
                                 "void G(bool c) { app_Text(c ? B_TEXT_FIRST : B_TEXT_FIRST + 2); }\n"}},
                               {"no text for string id 42"}},
                      TreeCase{"RecordFieldsOfATableAndARangeFor",
                               {{"modeling/base/istring.h", kLookup},
                                {"modeling/a/table.cpp",
                                 "#include \"modeling/base/istring.h\"\n"
                                 "namespace {\n"
                                 "struct Button { int16_t picture; uint32_t tip; const char* name; };\n"
                                 "constexpr Button kButtons[2] = {{190, 40, \"A\"}, {191, 43, \"B\"}};\n"
                                 "const uint32_t kMenu[] = {40, 44};\n"
                                 "std::string Text(uint32_t id) { return IString_GetString(id); }\n"
                                 "}\n"
                                 "void H() {\n"
                                 "    for (const Button& b : kButtons) Text(b.tip);\n"
                                 "    for (uint32_t id : kMenu) Text(id);\n"
                                 "}\n"}},
                               {"no text for string id 43", "no text for string id 44"}},
                      TreeCase{"TheFieldsOfOneRecordWrittenAsAConstant",
                               {{"modeling/base/istring.h", kLookup},
                                {"modeling/a/problem.cpp",
                                 "#include \"modeling/base/istring.h\"\n"
                                 "namespace {\n"
                                 "struct Problem { uint32_t text; const char* fallback; };\n"
                                 "constexpr Problem kFlat{46, \"flat\"};\n"
                                 "constexpr Problem kOpen{40, \"open\"};\n"
                                 "}\n"
                                 "void P(bool flat) {\n"
                                 "    Problem problem;\n"
                                 "    problem = flat ? kFlat : kOpen;\n"
                                 "    IString_GetString(problem.text);\n"
                                 "}\n"}},
                               {"no text for string id 46"}},
                      TreeCase{"AnIdTheListingCannotFollowFailsTheCheck",
                               {{"modeling/base/istring.h", kLookup},
                                {"modeling/a/opaque.cpp",
                                 "#include \"modeling/base/istring.h\"\n"
                                 "int32_t IdFromSomewhere();\n"
                                 "void K(int32_t (*f)()) { IString_GetString(f()); }\n"}},
                               {"id not known: modeling/a/opaque.cpp:3 IString_GetString(f())"}},
                      TreeCase{"ALookupThroughAnOverrideOfAnInterface",
                               {{"modeling/base/istring.h", kLookup},
                                {"modeling/a/services.h",
                                 "struct Services { virtual void ShowMessage(int textId, int titleId) {} };\n"
                                 "Services& a_Services();\n"},
                                {"modeling/main/program.cpp",
                                 "#include \"modeling/a/services.h\"\n#include \"modeling/base/istring.h\"\n"
                                 "namespace {\n"
                                 "struct Real : Services {\n"
                                 "    void ShowMessage(int textId, int titleId) override {\n"
                                 "        IString_GetString(textId); IString_GetString(titleId); }\n"
                                 "};\n"
                                 "}\n"},
                                {"modeling/a/user.cpp",
                                 "#include \"modeling/a/services.h\"\n"
                                 "void M() { a_Services().ShowMessage(45, 40); }\n"}},
                               {"no text for string id 45"}}),
    [](const ::testing::TestParamInfo<TreeCase>& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace torvex::test

// Registration of the document types with the desktop under a temporary
// XDG_DATA_HOME and XDG_CONFIG_HOME: the desktop entry and the MIME package
// as golden texts, the quoting of a program path with a blank and a quote,
// the command handed to the process runner, mimeapps.list keeping other
// programs' entries, nothing written without types, and a failed write that
// leaves the files that were there as they were and runs nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/windesktop.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

namespace fs = std::filesystem;

// Checks the text builders against literal texts, then the registration that writes those texts to
// disk. The registration cases take the builders' output as the expected file contents, so they
// rely on the DesktopTexts cases to pin the format. Each registration case works in its own
// temporary folder, and the process runner given to most calls only records the command line. An
// empty result string means success; a failure returns a message.
const std::vector<win_DocumentType> kOne = {{"tx", "Torvex.v8"}};
// The order counts: the MimeType line of the desktop entry must list the types in the same
// sequence.
const std::vector<win_DocumentType> kFive = {{"tx", "Torvex.v8"},
                                             {"os", "Ostrel.v8"},
                                             {"pm", "Pemrix.v8"},
                                             {"ts", "TriskSolids"},
                                             {"tk6", "Halvard.Document"}};

// Points the two XDG variables into a temporary folder and supplies a runner that records commands
// instead of starting them. The expected paths are built from the same folder, so a registration
// that ignored the variables would fail the file checks.
class DesktopRegistration : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only the variables are set; neither folder is created. The case without types relies on
        // that when it checks that the data folder does not exist.
        env.emplace(std::vector<FolderRoots::Setting>{{"XDG_DATA_HOME", dir.file("data")},
                                                      {"XDG_CONFIG_HOME", dir.file("config")}});
    }
    void TearDown() override { env.reset(); }
    // The returned function holds a pointer to the fixture and must not outlive it. It reads
    // runnerCode when it is called, so a case can change the code at any time before registering.
    // Program and arguments are joined with blanks, so an argument containing a blank looks like
    // two in the recorded line.
    win_ProcessRunner Runner() {
        return [this](const std::string& program, const std::vector<std::string>& args) {
            std::string line = program;
            for (const std::string& arg : args)
                line += " " + arg;
            commands.push_back(line);
            return runnerCode;
        };
    }
    std::string Entry() const { return dir.file("data/applications/torvex.desktop"); }
    std::string Package() const { return dir.file("data/mime/packages/torvex.xml"); }
    std::string Apps() const { return dir.file("config/mimeapps.list"); }

    TempDir dir;
    // Optional because its settings need the paths from dir; it is built in SetUp and dropped in
    // TearDown while dir still exists.
    std::optional<FolderRoots> env;
    std::vector<std::string> commands;
    int runnerCode = 0;
};

TEST(DesktopTexts, TheEntryAndThePackageForOneAndForFiveTypes) {
    EXPECT_EQ(win_DesktopEntryText("/opt/torvex/bin/torvex", kOne),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Torvex\n"
              "Exec=\"/opt/torvex/bin/torvex\" %f\n"
              "Terminal=false\n"
              "NoDisplay=true\n"
              "MimeType=application/x-torvex-tx;\n");
    // The program is torvex.bin here but the comment reads "torvex Drawing": the description takes
    // the file name without its folder and extension.
    EXPECT_EQ(win_MimePackageText("/opt/torvex/bin/torvex.bin", kOne),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <!-- Torvex.v8 -->\n"
              "  <mime-type type=\"application/x-torvex-tx\">\n"
              "    <comment>torvex Drawing</comment>\n"
              "    <glob pattern=\"*.tx\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");
    const std::string five = win_MimePackageText("/opt/torvex/bin/torvex", kFive);
    // Looks only for the class name and the pattern of each type; the full layout is already fixed
    // by the single-type text above.
    for (const win_DocumentType& type : kFive) {
        EXPECT_NE(five.find("<!-- " + type.className + " -->"), std::string::npos) << type.className;
        EXPECT_NE(five.find("<glob pattern=\"*." + type.extension + "\"/>"), std::string::npos);
    }
    EXPECT_NE(win_DesktopEntryText("/p", kFive)
                  .find("MimeType=application/x-torvex-tx;application/x-torvex-os;application/x-torvex-pm;"
                        "application/x-torvex-ts;application/x-torvex-tk6;\n"),
              std::string::npos);
}

// Traced for the quote: it first becomes backslash quote, then backslash backslash quote in the
// file. The C++ literal doubles each backslash once more and escapes the quote, hence the five
// backslashes in a row below.
TEST(DesktopTexts, AProgramPathWithABlankAQuoteAndADollarIsQuotedForExec) {
    // Inside the quotes '"' and '$' take a backslash; the string rule then
    // doubles each backslash.
    EXPECT_NE(win_DesktopEntryText("/opt/my \"cad\" $x/torvex", kOne)
                  .find("Exec=\"/opt/my \\\\\"cad\\\\\" \\\\$x/torvex\" %f\n"),
              std::string::npos);
    // The name comes from the last part of the path, so the ampersand in the folder does not
    // appear, while the angle brackets are escaped for XML.
    EXPECT_NE(win_MimePackageText("/opt/a&b/t<x>", kOne).find("<comment>t&lt;x&gt; Drawing</comment>"),
              std::string::npos);
}

TEST(DesktopTexts, MimeAppsKeepsOtherProgramsAndReplacesOnlyThisProgramsTypes) {
    const std::string existing =
        "[Added Associations]\n"
        "text/plain=editor.desktop;\n"
        "[Default Applications]\n"
        "image/png=viewer.desktop;\n"
        "application/x-torvex-tx=old.desktop;\n";
    // The old line for this type is dropped and the new one goes directly under the section
    // header, ahead of the image entry. The section before it is passed through unchanged.
    EXPECT_EQ(win_MimeAppsText(existing, kOne),
              "[Added Associations]\n"
              "text/plain=editor.desktop;\n"
              "[Default Applications]\n"
              "application/x-torvex-tx=torvex.desktop;\n"
              "image/png=viewer.desktop;\n");
    // With no existing text the section header has to be created as well.
    EXPECT_EQ(win_MimeAppsText("", kOne),
              "[Default Applications]\napplication/x-torvex-tx=torvex.desktop;\n");
}

TEST_F(DesktopRegistration, WritesTheFilesAndUpdatesTheMimeDatabase) {
    EXPECT_EQ(win_RegisterDocumentTypes("/opt/torvex/bin/torvex", kOne, Runner()), "");
    EXPECT_EQ(ReadFileBytes(Entry()), win_DesktopEntryText("/opt/torvex/bin/torvex", kOne));
    EXPECT_EQ(ReadFileBytes(Package()), win_MimePackageText("/opt/torvex/bin/torvex", kOne));
    // No mimeapps.list existed, so the expected text is built from an empty one.
    EXPECT_EQ(ReadFileBytes(Apps()), win_MimeAppsText("", kOne));
    ASSERT_EQ(commands.size(), 1u);
    // The tool gets the mime folder, the parent of the packages folder the file was written to.
    EXPECT_EQ(commands[0], "update-mime-database " + dir.file("data") + "/mime");
    for (const auto& entry : fs::directory_iterator(dir.file("data/applications")))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(DesktopRegistration, NoTypesWriteNothingAndAMissingToolIsReported) {
    // An empty list counts as success, not as an error: the result is empty, no folder appears and
    // the runner is not called.
    EXPECT_EQ(win_RegisterDocumentTypes("/opt/torvex/bin/torvex", {}, Runner()), "");
    EXPECT_FALSE(fs::exists(dir.file("data")));
    EXPECT_TRUE(commands.empty());
    // Makes the recording runner report failure from here on; the message returned must then name
    // the tool.
    runnerCode = -1;
    EXPECT_NE(
        win_RegisterDocumentTypes("/opt/torvex/bin/torvex", kOne, Runner()).find("update-mime-database"),
        std::string::npos);
}

TEST_F(DesktopRegistration, AFailedWriteLeavesTheFormerFilesAndRunsNothing) {
    // The comma operator creates the folder first and then yields the path, so the folder exists
    // by the time the file is written.
    WriteFileBytes((fs::create_directories(dir.file("data/applications")), Entry()), "former entry");
    fs::create_directories(dir.file("config"));
    WriteFileBytes(Apps(), "[Default Applications]\nimage/png=viewer.desktop;\n");
    // The package's name is taken by a folder: its write is refused.
    fs::create_directories(Package());
    // Only the package cannot be written, yet the entry and mimeapps.list must keep their former
    // contents too: the three files change together or not at all.
    const std::string failure = win_RegisterDocumentTypes("/opt/torvex/bin/torvex", kFive, Runner());
    EXPECT_NE(failure.find("cannot be written"), std::string::npos) << failure;
    EXPECT_EQ(ReadFileBytes(Entry()), "former entry");
    EXPECT_EQ(ReadFileBytes(Apps()), "[Default Applications]\nimage/png=viewer.desktop;\n");
    // The folder blocking the name must still be there; a failed registration may not clear it
    // away to make room.
    EXPECT_TRUE(fs::is_directory(Package()));
    // No temporary is left beside any of the three.
    for (const std::string& folder :
         {dir.file("data/applications"), dir.file("data/mime/packages"), dir.file("config")})
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    // The database is not rebuilt after a failed write, since no new package was put in place.
    EXPECT_TRUE(commands.empty());
}

TEST_F(DesktopRegistration, TheRealMimeDatabaseToolBuildsItsCache) {
    if (!fs::exists("/usr/bin/update-mime-database"))
        GTEST_SKIP() << "shared-mime-info is not installed";
    // No runner is passed, so the default one starts the real tool; the cache checked below is the
    // tool's own output, which shows that it accepted the package.
    EXPECT_EQ(win_RegisterDocumentTypes("/opt/torvex/bin/torvex", kOne), "");
    EXPECT_TRUE(fs::exists(dir.file("data/mime/mime.cache")));
}

}  // namespace
}  // namespace torvex::test

// The open and save requests with the real helper answering by script: what
// the dialog is set up with, what the FileSpec receives, what "FilePaths.ini"
// remembers and when the alert shows.
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/filedialogs/filedlg_server.h"
#include "modeling/filedialogs/winfutls.h"
#include "pickerapp/picker_protocol.h"
#include "tests/filedialogs/filedlg_fixture.h"
#include "tests/support/folder_roots.h"
#include "tests/support/qt_app.h"

namespace {

using torvex::test::FilpickPath;
using torvex::test::FolderRoots;
using torvex::test::PrivateRuntime;
using torvex::test::QtApp;
using torvex::test::ScopedEnv;

// The helper's report: each key's values in order.
using Report = std::map<std::string, std::vector<std::string>>;

// Splits each line at its first '=', so a value may contain more of them. A key that comes again
// adds to its list, which keeps the dialog's filters in order. A file that can't be opened gives
// an empty map, and at() then throws in the test.
Report ReadReport(const std::string& path) {
    Report report;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return report;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype eq = line.indexOf('=');
        report[line.left(eq).toStdString()].push_back(line.mid(eq + 1).toStdString());
    }
    return report;
}

// One call of the message box service, kept so that tests can count the alerts and look at their
// texts.
struct Alert {
    short kind;
    std::string first;
    std::string second;
};

// Runs the requests against the real helper, which takes its answer from one environment variable
// and writes its report to the file named by another. Both are set in this process before a
// request starts the helper.
class FileRequests : public ::testing::Test {
  protected:
    void SetUp() override {
        QtApp();
        win_SetFilePickerPath(FilpickPath());
        FileDialogServices services;
        // Records the alert and returns at once, so no box waits for a click. The lambda holds
        // this fixture's address, so TearDown has to put the old services back before the fixture
        // goes.
        services.messageBox = [this](short kind, const std::string& first,
                                     const std::string& second) -> short {
            alerts_.push_back({kind, first, second});
            return 1;
        };
        previous_ = FILEDLG_SetServices(services);
        // Ends in a slash because the tests compare it directly with FileSpec folders and
        // remembered paths, which end in one too.
        work_ = runtime_.dir().file("work") + "/";
        QDir().mkpath(QString::fromStdString(work_));
        env_.Set(kPickerReportVariable, report_);
    }
    void TearDown() override {
        FILEDLG_SetServices(previous_);
        win_SetFilePickerPath("");
    }

    // An empty path makes the helper answer as if the user had cancelled.
    void Answer(const std::string& path) { env_.Set(kPickerAnswerVariable, path); }
    // Creates an empty file, since an open request refuses a path where no file exists.
    std::string Touch(const std::string& name) {
        const std::string path = work_ + name;
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::WriteOnly);
        return path;
    }
    // Opens the ini file anew on each call, so it sees what the last request wrote. A missing key
    // and an empty value both come back as "".
    std::string Remembered(const char* section, const char* key) {
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_FILEPATHS), false);
        return ini.GetText(section, key, "");
    }
    bool FilePathsWritten() {
        return QFile::exists(QString::fromStdString(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_FILEPATHS)));
    }

    // The order of these members matters: roots_ and report_ are built from runtime_, so it must
    // be declared before them. It is also destroyed after them, which keeps the folder there while
    // they are in use.
    PrivateRuntime runtime_;
    FolderRoots roots_{runtime_.dir().file("roots")};
    ScopedEnv env_;
    const std::string report_ = runtime_.dir().file("report.txt");
    std::string work_;
    std::vector<Alert> alerts_;
    FileDialogServices previous_;
};

TEST_F(FileRequests, OpenFillsTheFileSpecAndRemembersTheFolder) {
    Answer(Touch("plate.tx"));
    FileSpec spec;
    // Preset so that the check below shows a successful open clearing it.
    spec.extra = "old";
    ASSERT_EQ(win_OpenFileRequest(&spec, 1), 1);
    EXPECT_EQ(spec.name, "plate.tx");
    EXPECT_EQ(spec.folder, work_);
    EXPECT_EQ(spec.extra, "");
    EXPECT_EQ(spec.volume, 1);
    EXPECT_EQ(Remembered("tx", "ReadPath"), work_);
    EXPECT_EQ(Remembered("tx", "ReadFilterNdx"), "1");

    const Report first = ReadReport(report_);
    EXPECT_EQ(first.at("accept"), std::vector<std::string>{"open"});
    EXPECT_EQ(first.at("fileMode"), std::vector<std::string>{"existing"});
    // Nothing is remembered for the type yet, so the dialog starts in the home folder.
    EXPECT_EQ(first.at("folder"), std::vector<std::string>{QDir::homePath().toStdString()});
    // The helper puts each entry's patterns in brackets after its description, which is why
    // "Torvex Files (*.tx)" shows them twice. Semicolons turn into spaces and "*.*" into "*".
    EXPECT_EQ(first.at("filter"),
              (std::vector<std::string>{"Torvex Files (*.tx) (*.tx)",
                                        "Quilmark 3D Modeling Files (*.tx,*.pm,*.os,*.ul,*.ts) "
                                        "(*.tx *.pm *.os *.ul *.ts)",
                                        "Halvard (*.tk6) (*.tk6)", "All Files (*.*) (*)"}));

    // The next open of the type starts where the last one ended.
    ASSERT_EQ(win_OpenFileRequest(&spec, 1), 1);
    // The report gives the folder without its final slash, so that is cut from work_ before
    // comparing.
    EXPECT_EQ(ReadReport(report_).at("folder"), std::vector<std::string>{work_.substr(0, work_.size() - 1)});
}

TEST_F(FileRequests, FolderPickerIsTheHelpersFolderDialogAndTakesScriptedAnswers) {
    const std::string models = work_ + "models";
    QDir().mkpath(QString::fromStdString(models));
    // With or without a final slash, the chosen folder comes back with exactly one; a cancel gives
    // an empty text, not "/".
    for (const auto& [answer, expected] :
         {std::pair{models, models + "/"}, std::pair{models + "/", models + "/"},
          std::pair{std::string(), std::string()}}) {
        Answer(answer);
        EXPECT_EQ(win_BrowseForFolder(nullptr), expected) << "answer " << answer;
        const Report report = ReadReport(report_);
        EXPECT_EQ(report.at("accept"), std::vector<std::string>{"open"});
        EXPECT_EQ(report.at("fileMode"), std::vector<std::string>{"folder"});
    }
    EXPECT_FALSE(FilePathsWritten()) << "a folder choice remembers no file type's folder";
}

TEST_F(FileRequests, CancelRemembersNothing) {
    Answer("");
    FileSpec open;
    open.name = "before.tx";
    EXPECT_EQ(win_OpenFileRequest(&open, 1), 0);
    // A cancelled open still empties the name, while the cancelled save below leaves name and
    // folder as they were.
    EXPECT_EQ(open.name, "");
    FileSpec save;
    save.name = "before.tx";
    save.folder = "/keep/";
    EXPECT_EQ(win_SaveFileRequest(1, &save), 0);
    EXPECT_EQ(save.FullPath(), "/keep/before.tx");
    EXPECT_FALSE(FilePathsWritten());
    EXPECT_TRUE(alerts_.empty());
}

TEST_F(FileRequests, SaveOffersTheNameUpToItsFirstPoint) {
    Answer(work_ + "part.tx");
    FileSpec spec;
    // Two points show where the cut falls: "part.old.tx" is offered as "part", not "part.old".
    spec.name = "part.old.tx";
    ASSERT_EQ(win_SaveFileRequest(1, &spec), 1);
    EXPECT_EQ(spec.FullPath(), work_ + "part.tx");
    EXPECT_EQ(Remembered("tx", "WritePath"), work_);
    // Reading and writing keep separate folders, so a save must not move the place where the next
    // open starts.
    EXPECT_EQ(Remembered("tx", "ReadPath"), "");

    const Report report = ReadReport(report_);
    EXPECT_EQ(report.at("accept"), std::vector<std::string>{"save"});
    // The dialog proposes "part"; the file it would save adds the default suffix.
    EXPECT_EQ(report.at("name"), std::vector<std::string>{"part.tx"});
    EXPECT_EQ(report.at("suffix"), std::vector<std::string>{".tx"});
    EXPECT_EQ(report.at("confirmOverwrite"), std::vector<std::string>{"1"});
    EXPECT_EQ(report.at("filter"),
              (std::vector<std::string>{"Torvex Files (*.tx) (*.tx)", "All Files (*.*) (*)"}));
}

TEST_F(FileRequests, OpeningAMissingFileOrAFolderAlertsAndRemembersNothing) {
    // The second answer is the work folder without its slash: the path exists but is no file, and
    // must fail like the missing one.
    for (const std::string& answer : {work_ + "missing.tx", work_.substr(0, work_.size() - 1)}) {
        SCOPED_TRACE(answer);
        // The fixture lives through both rounds, so the list is emptied for the count of one to
        // hold in the second.
        alerts_.clear();
        Answer(answer);
        FileSpec spec;
        EXPECT_EQ(win_OpenFileRequest(&spec, 1), 0);
        // An ASSERT, because the next lines read alerts_[0].
        ASSERT_EQ(alerts_.size(), 1u);
        EXPECT_EQ(alerts_[0].kind, 1);
        EXPECT_FALSE(alerts_[0].first.empty());
        EXPECT_FALSE(FilePathsWritten());
    }
}

TEST_F(FileRequests, PictureAndMovieSavesShareOneFolder) {
    Answer(work_ + "shot.tif");
    FileSpec spec;
    spec.name = "shot";
    ASSERT_EQ(win_SaveFileRequest(21, &spec), 1);
    // One save of type 21 writes the folder under all seven sections, so a later save of another
    // kind in the group starts there.
    for (const char* section : {"tif", "bmp", "tga", "jpeg", "lwi", "eps", "mov"}) {
        EXPECT_EQ(Remembered(section, "WritePath"), work_) << section;
    }
    // png is outside the group, and the read folder of tif stays unset.
    EXPECT_EQ(Remembered("png", "WritePath"), "");
    EXPECT_EQ(Remembered("tif", "ReadPath"), "");
}

// How the helper sets its dialog up from the request's mode and filter.
TEST_F(FileRequests, HelperDialogFollowsModeAndFilter) {
    struct Case {
        char mode;
        const char* filter;
        const char* accept;
        const char* suffix;
        std::vector<std::string> filters;
    };
    // On a save the suffix comes from the filter's pattern: "*.dxf;" gives ".dxf", while "*.*"
    // names no extension and gives none. An open reports an empty suffix even for "*.txt".
    const Case cases[] = {
        {'S', "Torvex Files (*.tx)|*.tx|", "save", ".tx", {"Torvex Files (*.tx) (*.tx)"}},
        {'S', "Any|*.*|", "save", "", {"Any (*)"}},
        {'S', "DXF Files (*.dxf)|*.dxf;|", "save", ".dxf", {"DXF Files (*.dxf) (*.dxf)"}},
        {'X', "T|*.tx|", "save", ".tx", {"T (*.tx)"}},
        {'O', "Notes: plain (*.txt)|*.txt|", "open", "", {"Notes: plain (*.txt) (*.txt)"}},
    };
    Answer("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Removes the last round's report, so that it can't pass for this one if the helper writes
        // none.
        QFile::remove(QString::fromStdString(report_));
        // Goes to xGetPath directly, since the request functions take a type code and leave no way
        // to choose the mode 'X' or a filter of one's own.
        FileDlgRequest request;
        request.mode = c.mode;
        std::strcpy(request.folder, work_.c_str());
        std::strcpy(request.filter, c.filter);
        std::strcpy(request.name, "part");
        std::strcpy(request.program, FilpickPath());
        // A cancel gives 1, the length of the empty answer with its NUL.
        ASSERT_EQ(xGetPath(&request, nullptr), 1);
        const Report report = ReadReport(report_);
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report.at("accept"), std::vector<std::string>{c.accept});
        EXPECT_EQ(report.at("suffix"), std::vector<std::string>{c.suffix});
        EXPECT_EQ(report.at("filter"), c.filters);
    }
}

}  // namespace

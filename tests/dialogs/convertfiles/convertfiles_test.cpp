// The "Convert" dialog: which rows each list shows and how a text is found
// again, the stored choices, and conversions of folders and single files over
// scripted answers with filters that read and write plain text files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/dialogs/convertfiles/convertfiles.h"
#include "modeling/files/filters/FFltrBMP.h"
#include "modeling/ui/controls/baselist.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/tabs/tabs.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so the tests compare line ends byte for byte. A file that cannot be opened
// gives an empty string, which ReadFilter::Import relies on to refuse a vanished file.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so the file is closed and its text written out when the statement
// ends, before a conversion can read it. The folder must exist already.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Reads a file whose text does not start with "bad"; remembers what it read.
class ReadFilter : public kelFileFilterC {
  public:
    // "*.FKI" is the row text that ChooseTestFilters looks for; "stl" is the default extension,
    // which lets the folder tests feed this filter .stl files.
    explicit ReadFilter(kelDialog* owner) : kelFileFilterC(owner, 90, "*.FKI", "stl", 1, 0, 0) {}
    int16_t Import(const FileSpec* spec) override {
        const std::string text = ReadAll(spec->FullPath());
        // The search starts and ends at position 0, so only a leading "bad" refuses the file. A
        // missing file arrives here as empty text and is refused the same way.
        if (text.empty() || text.rfind("bad", 0) == 0)
            return 0;
        // Stored only on success: a refused file leaves the text of the import before it in place.
        read = text;
        return 1;
    }
    // Stands for the open drawing between import and export. It is static because the two filters
    // are separate objects that share nothing else; it also outlives the dialog, so SetUp has to
    // clear it for each test.
    static std::string read;
};
std::string ReadFilter::read;

// Writes two lines of what was read; "quiet" claims success and writes nothing.
class WriteFilter : public kelFileFilterC {
  public:
    // The extension "out" names the results: a.stl is expected back as a.out.
    explicit WriteFilter(kelDialog* owner) : kelFileFilterC(owner, 91, "*.FKO", "out", 0, 1, 1) {}
    int16_t Export(const FileSpec& spec) override {
        // Success without a file lets NothingWrittenIsNoConversion check that the dialog looks for
        // the output instead of believing the filter's return value.
        if (ReadFilter::read.rfind("quiet", 0) == 0)
            return 1;
        std::ofstream out(spec.FullPath(), std::ios::binary);
        // Writes bare "\n" in binary whatever line end is chosen. The "\r\n" or "\r" the tests
        // find must therefore come from the conversion, after this export.
        out << ReadFilter::read << "\nend\n";
        // A path that cannot be opened leaves the stream failed, so the export answers 0.
        return out.good() ? 1 : 0;
    }
};

// What the services answer and what they record. The service lambdas reach it through the
// fixture's script_ member, so assigning a new Script between cases resets answers and counters
// without installing the services again.
struct Script {
    std::vector<std::string> folders;  // answered in order; "" cancels
    std::vector<std::string> messages;
    int folderQuestions = 0;
    int saveQuestions = 0;
    int closes = 0;
    std::string openAnswer;  // empty: cancelled
    std::string saveFolder;  // where a save request answers
    std::vector<std::string> pictures;
};

// Replaces the dialog's questions, messages, drawing close and picture conversion by lambdas over
// script_, so that a conversion runs without a user. A test fills script_, calls Open, chooses the
// formats and then calls ConvertFiles or sends the OK event.
class ConvertDialog : public ControlsFixture {
  protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        ConvertServices services;
        // Each question takes the next answer, the source first and then the destination. A list
        // that has run out answers "" like a cancel, and the question is counted either way.
        services.chooseFolder = [this](kelDialog*) {
            ++script_.folderQuestions;
            if (script_.folders.empty())
                return std::string();
            std::string answer = script_.folders.front();
            script_.folders.erase(script_.folders.begin());
            return answer;
        };
        // A cancel leaves the spec untouched and returns false.
        services.chooseOpenFile = [this](int16_t, FileSpec* spec) {
            if (script_.openAnswer.empty())
                return false;
            spec->SetPath(script_.openAnswer);
            return true;
        };
        // Only the folder is replaced. The file name stays as the dialog proposed it, so the tests
        // can check that x.stl is offered as x.out.
        services.chooseSaveFile = [this](int16_t, FileSpec* spec) {
            ++script_.saveQuestions;
            if (script_.saveFolder.empty())
                return false;
            spec->folder = script_.saveFolder;
            return true;
        };
        // Title and text are joined so that one comparison checks both: "Convert: " heads a count
        // of converted files, "Torvex: " a failure.
        services.message = [this](const std::string& text, const std::string& title) {
            script_.messages.push_back(title + ": " + text);
        };
        services.closeDrawing = [this] { ++script_.closes; };
        // Writes no file and reports success. The source is recorded by its bare name and the
        // target by its full path, as in "one.bmp>" followed by the target path.
        services.convertPicture = [this](const std::string& source, const std::string& target) {
            script_.pictures.push_back(fs::path(source).filename().string() + ">" + target);
            return true;
        };
        // The services are shared by the whole program and these lambdas hold this fixture, so the
        // former ones are kept for TearDown to put back.
        previous_ = convert_SetServices(services);
        ReadFilter::read.clear();
    }
    // The dialog goes first, while its services and the controls' surroundings still exist; the
    // base fixture is taken down last.
    void TearDown() override {
        dialog.reset();
        convert_SetServices(previous_);
        ControlsFixture::TearDown();
    }
    // A dialog opened (its lists filled and the stored choices read), with
    // the test filters at the ends of the by-pattern lists when asked.
    void Open(bool withTestFilters) {
        // On a second Open in one test the new dialog is constructed before the assignment
        // destroys the old one, so both exist for a moment.
        dialog = std::make_unique<kelConvertFilesDlgC>(0, DLG_NO_OWNER | DLG_VISIBLE);
        // The filters are added before DoModal because the lists are filled at the opening; false
        // puts a filter on the input side, true on the output side.
        if (withTestFilters) {
            ASSERT_TRUE(dialog->AddFilterByDirection(new ReadFilter(dialog.get()), false));
            ASSERT_TRUE(dialog->AddFilterByDirection(new WriteFilter(dialog.get()), true));
        }
        // The tests go on to drive the controls after this call, so it must return with the dialog
        // still open.
        dialog->DoModal();
        Drain();
    }
    // Null when the control is missing or is no list. The callers use the result unchecked, so
    // they must pass one of the list ids.
    kelBaseListControl* List(int32_t id) {
        return dynamic_cast<kelBaseListControl*>(dialog->FindControl(id));
    }
    // Selects first and then activates the list, the same two steps the running-program tests
    // take. The assertion leaves only this helper: after a text that is not found, the calling
    // test goes on.
    void Choose(int32_t listId, const char* text) {
        ASSERT_TRUE(List(listId)->SelectString(text)) << text;
        dialog->ActivateList(listId);
    }
    void ChooseTestFilters() {
        Choose(CONVERT_LIST_INPUT, "*.FKI");
        Choose(CONVERT_LIST_OUTPUT, "*.FKO");
    }
    // Reads the rows by selecting each in turn until an index is refused. This changes the list's
    // selection, so a test must make its choices after calling it.
    std::vector<std::string> Items(int32_t id) {
        std::vector<std::string> items;
        kelBaseListControl* list = List(id);
        for (int32_t i = 0; list->SetCurSel(i); ++i) {
            char text[64] = {};
            list->GetSelText(text, sizeof text);
            items.emplace_back(text);
        }
        return items;
    }
    // The returned path ends in a slash, so tests append file names directly and saveFolder can
    // serve as a spec's folder.
    std::string Folder(const char* name) {
        const std::string path = dir_.file(name);
        fs::create_directories(path);
        return path + "/";
    }
    // With the box ticked ConvertFiles asks chooseFolder for its source; otherwise it asks
    // chooseOpenFile.
    void SetFolderMode() {
        dynamic_cast<kelCheckBtnControl*>(dialog->FindControl(CONVERT_FOLDER))->SetCheck(1);
    }
    std::string Ini() { return dialog->GetIniFileName(nullptr, 0); }

    std::unique_ptr<kelConvertFilesDlgC> dialog;
    Script script_;
    ConvertServices previous_;
};

TEST_F(ConvertDialog, EachListShowsTheRowsOfItsDirection) {
    Open(false);
    // The picture row's text is taken from the input list itself, at index 11, and then expected
    // again as the sixteenth output row.
    const std::string raster = Items(CONVERT_LIST_INPUT)[11];
    const std::vector<std::string> inputs = {
        "*.TX",  "*.TS",         "*.TRK, *.TK6",    "*.DWG",       "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP",
        "*.SAT", "*.X_T, *.X_B", "*.FAC",           "*.COB",       raster,  "*.3DM",         "*.STL",
        "*.AI",  "*.3DS",        "*.EXP, *.DLV...", "*.CCAD, *.*", "*.SPL", "*.TXT",         "*.DAT"};
    const std::vector<std::string> outputs = {
        "*.TX",  "*.TS",         "*.TRK, *.TK6", "*.DWG", "*.DXF",           "*.IGS, *.IGES", "*.STP, *.STEP",
        "*.SAT", "*.X_T, *.X_B", "*.EPS",        "*.CGM", "*.PDF",           "*.FAC",         "*.WRL",
        "*.RAW", raster,         "*.STL",        "*.AI",  "*.EXP, *.DLV...", "*.QM",          "*.TXT",
        "*.W3D"};
    EXPECT_EQ(Items(CONVERT_LIST_INPUT), inputs);
    EXPECT_EQ(Items(CONVERT_LIST_OUTPUT), outputs);
    const std::vector<std::string> programsIn = Items(CONVERT_LIST_INPUT_PROGRAM);
    const std::vector<std::string> programsOut = Items(CONVERT_LIST_OUTPUT_PROGRAM);
    EXPECT_EQ(programsIn.size(), 29u);
    EXPECT_EQ(programsOut.size(), 29u);
    EXPECT_EQ(programsOut.front(), "2D");
    EXPECT_EQ(programsOut.back(), "Trisk Solids");
    for (const char* absent : {"Adobe Acrobat", "I-DEAS", "Think3"})
        EXPECT_EQ(std::count(programsIn.begin(), programsIn.end(), absent), 0) << absent;
    EXPECT_EQ(std::count(programsIn.begin(), programsIn.end(), raster), 0) << "no picture import by program";
    for (const char* absent : {"3D Studio", "Claris CAD", "Rhinoceros 3d", "Truespace"})
        EXPECT_EQ(std::count(programsOut.begin(), programsOut.end(), absent), 0) << absent;

    // The same text finds the raster import on the input side and the
    // picture export on the output side.
    EXPECT_NE(dynamic_cast<kelBMPFilterC*>(dialog->FindFilter(raster.c_str(), CONVERT_LIST_INPUT)), nullptr);
    EXPECT_EQ(dialog->FindFilter(raster.c_str(), CONVERT_LIST_OUTPUT)->GetType(), 62);
    EXPECT_EQ(dialog->FindFilter("*.stl", CONVERT_LIST_INPUT), nullptr) << "texts compare exactly";
    EXPECT_EQ(dialog->FindFilter(nullptr, CONVERT_LIST_INPUT), nullptr);
    EXPECT_EQ(dialog->FindFilter("*.STL", 7), nullptr) << "unknown list";
    // No result is checked: filling an unknown list just has to return.
    dialog->FillList(7);
    EXPECT_EQ(dialog->FindFilter("*.WRL", CONVERT_LIST_INPUT), nullptr) << "export only";
}

TEST_F(ConvertDialog, TheStlOutputShowsItsOptionsAndTheLineEndFollowsTheTextFormat) {
    Open(false);
    Choose(CONVERT_LIST_OUTPUT, "*.STL");
    ASSERT_NE(dialog->CurrentOutput(), nullptr);
    EXPECT_EQ(dialog->CurrentOutput()->GetType(), 5);
    EXPECT_TRUE(IsWindowVisible(dialog->FindControl(CONVERT_LINE_END)->GetHwnd())) << "ASCII STL is text";
    Choose(CONVERT_LIST_OUTPUT, "*.TX");
    EXPECT_FALSE(IsWindowVisible(dialog->FindControl(CONVERT_LINE_END)->GetHwnd()));
    char end[4] = {};
    EXPECT_STREQ(dialog->GetLineEnd(end, sizeof end), "\r\n") << "item 1 at every opening";
    // A size of 2 leaves room for one character and the terminator, so "\r\n" comes back as "\r";
    // the 4 bytes above hold it whole.
    EXPECT_STREQ(dialog->GetLineEnd(end, 2), "\r") << "cut to the buffer";
}

TEST_F(ConvertDialog, ThePictureW3dAndPdfOutputsShowOnlyTheirOwnOptionControls) {
    Open(false);
    const std::string raster = Items(CONVERT_LIST_INPUT)[11];
    // Both lists hold a picture and a PDF filter, each with its own controls.
    auto shown = [this](int32_t id) {
        // Several controls can carry the same id, so all are walked and one visible match is
        // enough. FindControl would give a single one, perhaps the hidden twin.
        for (kelControl* c = dialog->NextControl(nullptr); c != nullptr; c = dialog->NextControl(c))
            if (c->GetId() == id && IsWindowVisible(c->GetHwnd()))
                return true;
        return false;
    };
    // The picture's format list and background box, the W3D quality slider
    // and listing box, the PDF's attach box and page-setup button.
    const int32_t controls[] = {6703, 6705, 4701, 4703, 103, 102};
    struct Case {
        std::string output;
        std::vector<int32_t> own;
    } cases[] = {{raster, {6703, 6705}}, {"*.W3D", {4701, 4703}}, {"*.PDF", {103, 102}}, {"*.TX", {}}};
    // All cases run in one dialog, so each also checks that the controls of the output before it
    // are hidden again. "*.TX" owns none and expects all six hidden.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        Choose(CONVERT_LIST_OUTPUT, c.output.c_str());
        for (int32_t id : controls)
            EXPECT_EQ(shown(id), std::count(c.own.begin(), c.own.end(), id) == 1) << id;
    }
}

TEST_F(ConvertDialog, OkStoresTheChoicesAndCancelNothing) {
    Open(false);
    Choose(CONVERT_LIST_INPUT, "*.DXF");
    Choose(CONVERT_LIST_OUTPUT_PROGRAM, "3dMAX");
    dialog->InputTabs()->SelectPageByTitle("By program");
    kelEvent cancel(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    // The test owns the dialog, so it remains usable after Cancel and can be sent OK next.
    dialog->HandleEvent(99, &cancel);
    EXPECT_FALSE(fs::exists(Ini())) << "Cancel writes nothing";

    kelEvent ok(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    // OK also starts the conversion. The script has no openAnswer, so the source request is
    // cancelled, yet the choices must be stored.
    dialog->HandleEvent(98, &ok);
    EXPECT_TRUE(script_.messages.empty()) << "the cancelled source ends quietly";
    {
        // The inner block closes this ini object before the dialog is opened again on the same
        // file.
        IniFile ini(Ini(), false);
        EXPECT_EQ(ini.GetText("Convert", "FilterInput"), "*.DXF");
        // Never chosen in this test: lists left alone are stored too, with the row they opened on.
        EXPECT_EQ(ini.GetText("Convert", "FilterInputSoft"), "2D");
        EXPECT_EQ(ini.GetText("Convert", "FilterOutput"), "*.TX");
        EXPECT_EQ(ini.GetText("Convert", "FilterOutputSoft"), "3dMAX");
        EXPECT_EQ(ini.GetText("Convert", "CurInputTab"), "By program");
        // Choosing "3dMAX" in the program list did not turn the page; the stored tab follows the
        // tab control, not the list last used.
        EXPECT_EQ(ini.GetText("Convert", "CurOutputTab"), "By pattern");
    }
    Open(false);
    char text[64] = {};
    ASSERT_TRUE(List(CONVERT_LIST_INPUT)->GetSelText(text, sizeof text));
    EXPECT_STREQ(text, "*.DXF");
    ASSERT_TRUE(List(CONVERT_LIST_OUTPUT_PROGRAM)->GetSelText(text, sizeof text));
    EXPECT_STREQ(text, "3dMAX");
    EXPECT_EQ(dialog->InputTabs()->GetCurSel(), 0) << "the tabs open on their first page";
    EXPECT_EQ(dialog->CurrentInput()->GetName(1), std::string("2D")) << "the stored tab's list is current";
}

TEST_F(ConvertDialog, AFolderConvertsTheNamesWhoseExtensionTheInputTakesInAnyCase) {
    // The input filter takes its default extension "stl" and the "fki" its
    // pattern lists, in any case; what follows a name's first dot decides.
    const std::string source = Folder("source");
    // Of these, a.stl, b.STL and e.Fki are converted. For c.old.stl the extension counts as
    // "old.stl", which the filter does not take, and "txt" is not its own either.
    for (const char* name : {"a.stl", "b.STL", "c.old.stl", "e.Fki", "f.txt"})
        WriteFile(source + name, std::string("solid ") + name);
    fs::create_directories(source + "d.stl");  // a folder is no file
    // None of these three levels exists yet, so the conversion has to create them all.
    const std::string target = dir_.file("target") + "/new/deep/";
    script_.folders = {source, target};
    Open(true);
    ChooseTestFilters();
    SetFolderMode();
    ASSERT_TRUE(dialog->ConvertFiles());
    EXPECT_EQ(dialog->ConvertedCount(), 3);
    EXPECT_EQ(ReadAll(target + "a.out"), "solid a.stl\r\nend\r\n") << "written with the chosen line end";
    EXPECT_EQ(ReadAll(target + "b.out"), "solid b.STL\r\nend\r\n");
    EXPECT_EQ(ReadAll(target + "e.out"), "solid e.Fki\r\nend\r\n");
    // Counts every entry of the target, so a stray output for c.old.stl, d.stl or f.txt would show
    // here.
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 3);
    EXPECT_EQ(script_.closes, 3);
    EXPECT_EQ(script_.messages, std::vector<std::string>{"Convert: 3 files converted"});
}

TEST_F(ConvertDialog, FailedFilesAreNamedAndOnlyWrittenFilesCount) {
    const std::string source = Folder("ten");
    // The remainder is 1 for 1, 4 and 7, so three files are refused and seven converted; the loop
    // below rebuilds the same numbers as 3 * i + 1.
    for (int i = 0; i < 10; ++i)
        WriteFile(source + "f" + std::to_string(i) + ".stl",
                  i % 3 == 1 ? "bad" : "good " + std::to_string(i));
    const std::string target = Folder("out");
    script_.folders = {source, target};
    Open(true);
    ChooseTestFilters();
    SetFolderMode();
    ASSERT_TRUE(dialog->ConvertFiles());
    EXPECT_EQ(script_.folderQuestions, 2) << "one source and one destination question";
    ASSERT_EQ(script_.messages.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(script_.messages[static_cast<std::size_t>(i)],
                  "Torvex: This file could not be converted:\nf" + std::to_string(3 * i + 1) + ".stl");
    EXPECT_EQ(script_.messages.back(), "Convert: 7 files converted");
    EXPECT_EQ(script_.closes, 7) << "a failed import opens no drawing";
}

TEST_F(ConvertDialog, NothingWrittenIsNoConversion) {
    // The cases fail at different stages: the first in the import, the second when the output is
    // looked for, the third because x.out cannot be created below a plain file.
    struct Case {
        const char* name;
        const char* content;  // null: the file vanishes before it is read
        bool unwritableTarget;
    } cases[] = {
        {"vanished", nullptr, false},
        {"claimed success, nothing written", "quiet", false},
        {"destination that cannot be written", "good", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script_ = Script();
        const std::string source = Folder((std::string("src ") + c.name).c_str());
        std::string target = Folder((std::string("dst ") + c.name).c_str());
        const std::string file = source + "x.stl";
        if (c.content != nullptr)
            WriteFile(file, c.content);
        if (c.unwritableTarget) {
            // A file where the folder should be: no permission bit lets that
            // be written, not even for root.
            WriteFile(target + "blocked", "");
            target += "blocked/";
        }
        script_.openAnswer = file;
        script_.saveFolder = target;
        Open(true);
        ChooseTestFilters();
        // True says that the run reached its closing count, even a count of 0; a cancelled choice
        // gives false, as LineEndsAndCancelledChoices shows.
        ASSERT_TRUE(dialog->ConvertFiles());
        EXPECT_EQ(dialog->ConvertedCount(), 0);
        EXPECT_FALSE(fs::exists(target + "x.out")) << "no empty output left";
        ASSERT_EQ(script_.messages.size(), 2u);
        EXPECT_EQ(script_.messages[0], "Torvex: This file could not be converted:\nx.stl");
        EXPECT_EQ(script_.messages[1], "Torvex: 0 files converted") << "nothing converted: the error title";
    }
}

TEST_F(ConvertDialog, LineEndsAndCancelledChoices) {
    const std::string source = Folder("one");
    WriteFile(source + "p.stl", "good");
    // The item is the row of the line-end list. WriteFilter's "good\nend\n" has each "\n" replaced
    // by "\r" for row 0 and "\r\n" for row 1, and stays as it is for row 2.
    struct Case {
        int32_t item;
        const char* expected;
    } cases[] = {{0, "good\rend\r"}, {1, "good\r\nend\r\n"}, {2, "good\nend\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        script_ = Script();
        // Each case has its own folder, so a p.out left by an earlier one cannot pass for its
        // result.
        const std::string target = Folder(("lines" + std::to_string(c.item)).c_str());
        script_.openAnswer = source + "p.stl";
        script_.saveFolder = target;
        Open(true);
        ChooseTestFilters();
        // Set after Open, since every opening puts the list back to row 1.
        dynamic_cast<kelDropDownControl*>(dialog->FindControl(CONVERT_LINE_END))->SetCurSel(c.item);
        ASSERT_TRUE(dialog->ConvertFiles());
        EXPECT_EQ(ReadAll(target + "p.out"), c.expected);
        EXPECT_EQ(script_.messages, std::vector<std::string>{"Convert: 1 file converted"});
    }

    // A cancelled destination closes the drawing just opened and writes nothing.
    script_ = Script();
    script_.folders = {source, ""};
    Open(true);
    ChooseTestFilters();
    SetFolderMode();
    EXPECT_FALSE(dialog->ConvertFiles());
    // The one close shows the order: the source is chosen and imported before the destination is
    // asked for.
    EXPECT_EQ(script_.closes, 1);
    EXPECT_TRUE(script_.messages.empty());
    // A cancelled source does not import.
    script_ = Script();
    // The same dialog is still in folder mode, and the fresh script has no folder to give, so the
    // first question already cancels.
    EXPECT_FALSE(dialog->ConvertFiles());
    EXPECT_EQ(script_.closes, 0);
    EXPECT_TRUE(ReadFilter::read == "good");
}

TEST_F(ConvertDialog, PictureToPictureAsksOncePerFile) {
    const std::string source = Folder("pictures");
    for (const char* name : {"one.bmp", "two.bmp"})
        WriteFile(source + name, "BM");
    // Only the source is scripted. A question for a destination folder would get "" and cancel the
    // run; the destinations come from saveFolder, one save request per picture.
    script_.folders = {source};
    script_.saveFolder = Folder("converted");
    Open(false);
    const std::string raster = Items(CONVERT_LIST_INPUT)[11];
    Choose(CONVERT_LIST_INPUT, raster.c_str());
    Choose(CONVERT_LIST_OUTPUT, raster.c_str());
    SetFolderMode();
    ASSERT_TRUE(dialog->ConvertFiles());
    EXPECT_EQ(script_.saveQuestions, 2);
    ASSERT_EQ(script_.pictures.size(), 2u);
    EXPECT_EQ(script_.pictures[0], "one.bmp>" + script_.saveFolder + "one.bmp");
    EXPECT_EQ(script_.closes, 0) << "no drawing is opened";
    // The scripted convertPicture writes nothing, so for pictures the count rests on its answer
    // and not on a file found at the target.
    EXPECT_EQ(dialog->ConvertedCount(), 2);
}

}  // namespace
}  // namespace torvex::test

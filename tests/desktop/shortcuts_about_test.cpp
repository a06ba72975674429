// File > Short Cut Manager and Help > About as a user reaches them. The
// manager opens from the File menu; the View category and its Zoom In
// command are chosen by clicking into the lists and typing their names, "F9"
// is typed into the key field, Return takes Assign (the default button) and
// OK is clicked. A real F9 press in the drawing then zooms the drawing in
// (the screen changes as the View menu's Zoom In changes it), and
// "Shortcuts.ini" holds the key. Help > About shows the about window: its
// picture's sky is blue, and OK closes it. The manager's Print of the keyed
// commands gives a page of their lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/screen_reading.h"

namespace torvex::desktop {
namespace {

// The File menu's rows without separators: New, Open, Close, Save, Save As,
// Revert, Import, Export, Batch Convert, the parts catalogue, Preferences,
// then Short Cut Manager. Help is the last title; About its last row.
constexpr size_t kFileMenu = 0, kShortcutRow = 11;
constexpr size_t kHelpMenu = 12;
// The manager's size and its controls' centres in dialog units.
constexpr double kUnitsWide = 420, kUnitsHigh = 282;
constexpr double kCategoriesX = 78, kCategoriesY = 122;
constexpr double kCommandsX = 248, kCommandsY = 108;
constexpr double kKeyX = 222, kKeyY = 179;
constexpr double kOkX = 381, kOkY = 16;
constexpr double kCancelX = 381, kCancelY = 36;
constexpr double kPrintX = 381, kPrintY = 244;
constexpr double kKeysOnlyX = 354, kKeysOnlyY = 265;

class ShortcutsAbout : public DesktopTest {
  protected:
    // A row of a menu clicked, and the dialog it opens waited for.
    bool OpenFromMenu(size_t title, size_t row, bool last, WindowInfo* dialog) {
        const WindowInfo menu = OpenMenu(title);
        if (menu.id == XCB_WINDOW_NONE)
            return false;
        const std::vector<MenuRow> rows = RowsOf(menu);
        const size_t index = last && !rows.empty() ? rows.size() - 1 : row;
        if (rows.size() <= index || !rows[index].enabled) {
            CloseMenus();
            return false;
        }
        const std::set<xcb_window_t> before = WindowIds();
        desktop_->Click(rows[index].rect.x + 40, rows[index].rect.CentreY());
        return WaitForDialog(before, dialog);
    }
    void ClickUnits(const WindowInfo& dialog, double x, double y) {
        desktop_->Click(dialog.rect.x + static_cast<int>(dialog.rect.w * x / kUnitsWide),
                        dialog.rect.y + static_cast<int>(dialog.rect.h * y / kUnitsHigh));
        desktop_->Settle(300);
    }
    std::string ShortcutsFile() {
        for (const auto& f : std::filesystem::recursive_directory_iterator(home_.path()))
            if (f.path().filename() == "Shortcuts.ini")
                return test::ReadFileBytes(f.path().string());
        return "";
    }
};

TEST_F(ShortcutsAbout, AKeyGivenInTheManagerRunsItsCommandAndAboutShowsThePicture) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo manager;
    ASSERT_TRUE(OpenFromMenu(kFileMenu, kShortcutRow, false, &manager))
        << "File > Short Cut Manager opened nothing";
    desktop_->Settle(800);
    ClickUnits(manager, kCategoriesX, kCategoriesY);
    desktop_->Type("View");
    desktop_->Settle(300);
    ClickUnits(manager, kCommandsX, kCommandsY);
    desktop_->Type("Zoom In");
    desktop_->Settle(300);
    ClickUnits(manager, kKeyX, kKeyY);
    desktop_->Key("ctrl+a");
    desktop_->Type("F9");
    desktop_->Key("Return");
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(manager.rect), "shortcuts-assigned.png");
    ClickUnits(manager, kOkX, kOkY);
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(manager.name, false, nullptr); }, 5000))
        << "OK did not end the manager";
    EXPECT_NE(ShortcutsFile().find("Zoom In=F9"), std::string::npos) << ShortcutsFile();

    // F9 in the drawing zooms it in.
    const WindowInfo frame = Frame();
    desktop_->Click(frame.rect.CentreX(), frame.rect.CentreY() + 100);
    const QImage before = Still();
    desktop_->Move(frame.rect.CentreX(), frame.rect.CentreY() + 100);
    desktop_->Key("F9");
    const QImage after = Still();
    KeepPicture(after, "shortcuts-f9.png");
    EXPECT_GT(DifferingPixels(before, after, frame.rect), 500) << "F9 did not change the drawing";

    WindowInfo about;
    ASSERT_TRUE(OpenFromMenu(kHelpMenu, 0, true, &about)) << "Help > About opened nothing";
    desktop_->Settle(800);
    const QImage picture = desktop_->Capture(about.rect);
    KeepPicture(picture, "about-window.png");
    // The sky at the top of the picture, below the credit strip.
    const QRgb sky = picture.pixel(picture.width() / 2, 45);
    EXPECT_GT(qBlue(sky), qRed(sky) + 40) << std::hex << sky;
    desktop_->Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(about.name, false, nullptr); }, 5000))
        << "OK did not close the about window";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// The manager's Print with its keys-only box ticked prints on the printer
// the last print chose: File > Print (Ctrl+P) once with the dialog's file
// printer, then Short Cut Manager, the box and Print. The page of the PDF,
// rendered by pdftoppm, shows the header and one line for each of the
// default set's 15 keyed commands, and nothing below them.
TEST_F(ShortcutsAbout, PrintingTheKeysOnlyListGivesAPageOfTheKeyedCommands) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::string pdf = home_.path().string() + "/print.pdf";
    std::filesystem::remove(pdf);
    std::set<xcb_window_t> ids = WindowIds();
    desktop_->Key("ctrl+p");
    WindowInfo printDialog;
    ASSERT_TRUE(WaitForDialog(ids, &printDialog)) << "Ctrl+P opened no print dialog";
    desktop_->Settle(1500);
    desktop_->Key("Return");
    const auto written = [&] {
        std::error_code error;
        return std::filesystem::file_size(pdf, error) > 500 && !error &&
               !desktop_->FindWindow(printDialog.name, false, nullptr);
    };
    ASSERT_TRUE(WaitUntil(written, 20000)) << "the first print wrote no PDF file";
    desktop_->Settle(1000);
    std::filesystem::remove(pdf);

    WindowInfo manager;
    ASSERT_TRUE(OpenFromMenu(kFileMenu, kShortcutRow, false, &manager))
        << "File > Short Cut Manager opened nothing";
    desktop_->Settle(800);
    ClickUnits(manager, kKeysOnlyX, kKeysOnlyY);
    ClickUnits(manager, kPrintX, kPrintY);
    ASSERT_TRUE(WaitUntil(written, 20000)) << "Print wrote no PDF file";
    desktop_->Settle(1000);
    ClickUnits(manager, kCancelX, kCancelY);
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(manager.name, false, nullptr); }, 5000))
        << "Cancel did not end the manager";

    const std::string stem = Scratch() + "/keys";
    const std::string command = "pdftoppm -r 200 -png -singlefile '" + pdf + "' '" + stem + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "pdftoppm could not render " << pdf;
    QImage page(QString::fromStdString(stem + ".png"));
    ASSERT_FALSE(page.isNull()) << "no picture of the page";
    page = page.convertToFormat(QImage::Format_RGB32);
    KeepPicture(page, "shortcuts-printed-keys.png");
    const int lines = TextBands(page, Rect{0, 0, page.width(), page.height()});
    EXPECT_EQ(lines, 16) << "the page should show the header and the 15 keyed commands";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// The first run: the all-users folder's "installinit.ini" says FirstTime, so
// the program asks for the language before its start-up goes on. OK keeps the
// row shown (the stored language), the start-up goes on, the file says
// the first run is over, and the next start asks nothing.
TEST_F(ShortcutsAbout, TheFirstRunAsksForTheLanguageOnce) {
    const std::string all = program_->Folder() + "/all";
    std::filesystem::create_directories(all);
    test::WriteFileBytes(all + "/installinit.ini", "[IString]\nFirstTime=TRUE\n");
    ASSERT_TRUE(program_->Launch());
    WindowInfo chooser;
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Select language", false, &chooser); }, 30000))
        << "no language chooser showed; the program's output:\n"
        << program_->Output();
    desktop_->Settle(800);
    desktop_->FindWindow("Select language", false, &chooser);
    const QImage asked = desktop_->Capture(chooser.rect);
    KeepPicture(asked, "first-run-language.png");
    // The list's current row and the OK button show their texts.
    int ink = 0;
    for (int y = 0; y < asked.height(); ++y)
        for (int x = 0; x < asked.width(); ++x)
            ink += qGray(asked.pixel(x, y)) < 90 ? 1 : 0;
    EXPECT_GT(ink, 30) << "the chooser shows no text";
    desktop_->Click(chooser.rect.x + chooser.rect.w / 2, chooser.rect.y + chooser.rect.h * 3 / 4);
    ASSERT_TRUE(program_->WaitStarted()) << "the frame did not come after OK; the program's output:\n"
                                         << program_->Output();
    EXPECT_FALSE(desktop_->FindWindow("Select language", false, nullptr)) << "the chooser stayed open";
    const std::string install = test::ReadFileBytes(all + "/installinit.ini");
    EXPECT_NE(install.find("FirstTime="), std::string::npos) << install;
    EXPECT_EQ(install.find("FirstTime=TRUE"), std::string::npos) << install;

    program_->Kill();
    ASSERT_TRUE(program_->Start()) << "the second start failed";
    EXPECT_FALSE(desktop_->FindWindow("Select language", false, nullptr)) << "the second start asked again";
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop

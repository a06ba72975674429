// The parts catalogue as a user reaches it: a stand-in catalogue plug-in
// configured in the account's settings, Window > the catalogue row showing its
// palette, each palette button handing its command code to the plug-in, the
// plug-in's insertion of a part file placing a block that File > Save As keeps
// with its key and protocol, and Edit > Undo taking the block away again.
// Without any plug-in, File > Insert Catalogue Part... reads a part file the
// user picks in the open box into a block.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

namespace fs = std::filesystem;

// The dark blue letters of the palette's button pictures, left to right:
// each run of columns holding them, with the rows they take.
std::vector<Rect> Glyphs(const QImage& palette) {
    const auto ink = [&](int x, int y) {
        const QRgb p = palette.pixel(x, y);
        return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) > 90;
    };
    std::vector<Rect> glyphs;
    int gap = 99;
    for (int x = 0; x < palette.width(); ++x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < palette.height(); ++y)
            if (ink(x, y)) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        if (top < 0) {
            ++gap;
            continue;
        }
        if (gap > 4 || glyphs.empty())
            glyphs.push_back({x, top, 1, bottom - top + 1});
        Rect& g = glyphs.back();
        g.w = x - g.x + 1;
        const int low = std::max(g.y + g.h, bottom + 1);
        g.y = std::min(g.y, top);
        g.h = low - g.y;
        gap = 0;
    }
    return glyphs;
}

// The Window menu's catalogue row (its tenth), the palette's window title and
// its twelve buttons' command codes (the last opens the options).
constexpr size_t kCatalogueRow = 9;
constexpr const char* kPaletteTitle = "VozAduda";
constexpr size_t kButtons = 12;
constexpr int kCodes[kButtons] = {0, 5, 4, 1, 2, 3, 3, 6, 7, 8, 10, -1};
constexpr size_t kEditMenu = 1, kUndoRow = 0;
// The File menu's Insert Catalogue Part... row (its tenth).
constexpr size_t kFileMenu = 0, kInsertPartRow = 9;

class Catalogue : public DesktopTest {
  protected:
    // The plug-in in "<shared>/CAdis", and the account's dialog settings
    // naming the shared folder.
    void Configure() {
        shared_ = Scratch() + "/shared";
        const fs::path folder = fs::path(shared_) / "CAdis";
        fs::create_directories(folder);
        fs::copy_file(TORVEX_FAKE_INTERJET_INSERTING, folder / "InterJet.so");
        chmod((folder / "InterJet.so").c_str(), 0755);
        const std::string text = "[Catalogue]\nCommonFilesDir=" + shared_ + "/\n";
        for (const char* root : {"/config/torvex/Environ", "/data/torvex/Environ"}) {
            const std::string environ = home_.path().string() + root;
            fs::create_directories(environ);
            std::ofstream(environ + "/txDialogs.ini") << text;
        }
    }
    // What the plug-in was called with so far.
    std::string Calls() const {
        std::ifstream in(shared_ + "/CAdis/calls.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The near-black pixels of the drawing once the view is fitted.
    int FittedInk() {
        desktop_->Key("ctrl+f");
        desktop_->Settle(2000);
        return DrawingInkPixels(Still());
    }

    // File > Save As to the scratch file, the document read back, and its
    // solids that pass the test; false (with the reason) when either failed.
    bool SavedSolids(const std::string& name, bool (*keep)(const SavedEntity&), std::vector<SavedEntity>* out,
                     std::string* why) {
        const std::string path = Scratch() + "/" + name;
        if (!SaveAs(path)) {
            *why = "File > Save As kept nothing";
            return false;
        }
        std::vector<SavedEntity> saved;
        if (!ReadSavedDocument(path, Scratch() + "/reader", &saved, why))
            return false;
        for (const SavedEntity& e : saved)
            if (e.type == kSavedSolid && keep(e))
                out->push_back(e);
        *why += Describe(saved);
        return true;
    }

    std::string shared_;
};

TEST_F(Catalogue, ThePaletteSendsEachCodeAndItsPartIsSavedAndUndone) {
    ASSERT_NO_FATAL_FAILURE(Configure());
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_NE(Calls().find("LoginCad("), std::string::npos) << "the program did not log in: " << Calls();

    WindowInfo palette;
    std::vector<Rect> cells;
    QImage picture;
    ASSERT_NO_FATAL_FAILURE(
        ShowPaletteFromWindowMenu(kCatalogueRow, kPaletteTitle, 0, &palette, &cells, &picture));
    KeepPicture(picture, "catalogue-palette.png");
    const std::vector<Rect> buttons = Glyphs(picture);
    ASSERT_EQ(buttons.size(), kButtons) << "the catalogue palette shows " << buttons.size() << " pictures";
    // The drawing's ink with the palette over it, before anything is placed.
    const int emptyInk = FittedInk();

    // Every button, the insertion first: each hands its code over.
    std::string expected;
    for (size_t i = 0; i < kButtons; ++i) {
        const std::string before = Calls();
        desktop_->Raise(palette.id);
        desktop_->Click(palette.rect.x + buttons[i].CentreX(), palette.rect.y + buttons[i].CentreY());
        desktop_->Settle(1500);
        const std::string call = kCodes[i] >= 0 ? "CallUTFunction(" + std::to_string(kCodes[i]) + ");"
                                                : std::string("ShowOptionsDialog;");
        EXPECT_EQ(Calls().substr(std::min(before.size(), Calls().size())).rfind(call, 0), 0u)
            << "button " << i << " sent: " << Calls().substr(before.size());
        if (i == 0) {
            EXPECT_NE(Calls().find("InsertPart=1;"), std::string::npos) << Calls();
        }
    }
    const QImage placed = Still();
    KeepPicture(placed, "catalogue-placed.png");
    const int placedInk = FittedInk();
    EXPECT_GT(placedInk, emptyInk + 200) << "the catalogue's block does not show";

    std::vector<SavedEntity> parts;
    std::string why;
    ASSERT_TRUE(SavedSolids(
        "part.tx", [](const SavedEntity& e) { return !e.partKey.empty(); }, &parts, &why))
        << why;
    ASSERT_EQ(parts.size(), 1u) << why;
    EXPECT_EQ(parts[0].partKey, "FAKE-KEY");
    EXPECT_EQ(parts[0].partProtocol, "FAKE-PROTOCOL");
    EXPECT_NEAR(parts[0].volume, 100.0 * 80.0 * 60.0 / std::pow(25.4, 3), 1e-6);

    const WindowInfo edit = OpenMenu(kEditMenu);
    const std::vector<MenuRow> rows = RowsOf(edit);
    ASSERT_GT(rows.size(), kUndoRow);
    desktop_->Click(rows[kUndoRow].rect.x + 40, rows[kUndoRow].rect.CentreY());
    desktop_->Settle(2000);
    const int undoneInk = FittedInk();
    KeepPicture(Still(), "catalogue-undone.png");
    EXPECT_LT(undoneInk, emptyInk + 100) << "Edit > Undo left the block";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(Catalogue, InsertCatalogPartFromTheFileMenuReadsThePartFileChosen) {
    const std::string part = Scratch() + "/Bracket.c3d";
    std::ofstream(part) << "box,1,100,80,60\n";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const int emptyInk = FittedInk();

    const std::set<xcb_window_t> ids = WindowIds();
    const WindowInfo file = OpenMenu(kFileMenu);
    const std::vector<MenuRow> rows = RowsOf(file);
    ASSERT_GT(rows.size(), kInsertPartRow);
    KeepPicture(desktop_->Capture(file.rect), "insert-part-menu.png");
    desktop_->Click(rows[kInsertPartRow].rect.x + 40, rows[kInsertPartRow].rect.CentreY());
    WindowInfo open;
    ASSERT_TRUE(WaitForDialog(ids, &open)) << "Insert Catalogue Part... asked for no file";
    desktop_->Settle(1500);
    desktop_->Type(part);
    desktop_->Key("Return");
    desktop_->Settle(2500);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    const int placedInk = FittedInk();
    KeepPicture(Still(), "insert-part-placed.png");
    EXPECT_GT(placedInk, emptyInk + 200) << "the part's block does not show";

    std::vector<SavedEntity> solids;
    std::string why;
    ASSERT_TRUE(SavedSolids(
        "bracket.tx", [](const SavedEntity& e) { return e.HasBody(); }, &solids, &why))
        << why;
    ASSERT_EQ(solids.size(), 1u) << why;
    EXPECT_NEAR(solids[0].volume, 100.0 * 80.0 * 60.0 / std::pow(25.4, 3), 1e-6);
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop

// The colour and fill-pattern palettes as a user sees them: opened in real
// windows (Qt offscreen), pressed through the palettes' click entry, their
// backing images probed; the colour dialog and the name prompt answered by
// script.
#include <QApplication>
#include <QColorDialog>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <map>

#include "modeling/attrpalettes/attrpalettes.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_wait.h"
#include "modeling/penui/penui_current.h"
#include "modeling/penui/penui_menus.h"
#include "modeling/penui/penui_services.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/templates/templates.h"
#include "modeling/undo/undolist.h"
#include "platform/win/wincontrols.h"
#include "tests/palettes/palette_fixture.h"
#include "tests/penui/test_entities.h"
#include "tests/support/color_dialog_user.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/script_journal.h"

namespace torvex::test {
namespace {

// Keeps fill patterns in a map keyed by entity address, so a test can set a polygon's pattern
// directly and read back what a press on the palette wrote. An entry holds no ownership and means
// nothing once the entity is deleted.
class PolygonFills : public PenUiServices {
  public:
    std::map<const EntData*, uint8_t> patterns;
    // Any type but ENT_POLY gets false with both outputs left as they were. A polygon without an
    // entry reports pattern 0, and the lookup uses find because operator[] would insert an entry
    // and cannot be used in a const method. Both pointers must be valid, since they are written
    // without a check.
    bool PolygonFill(const EntData& polygon, Color8* color, uint8_t* pattern) const override {
        if (polygon.Type() != ENT_POLY)
            return false;
        auto it = patterns.find(&polygon);
        *color = Color8();
        *pattern = it != patterns.end() ? it->second : 0;
        return true;
    }
    // Writes straight to the map and records no undo itself, so the undo command the pattern test
    // looks for has to come from the palette code.
    void SetPolygonFillPattern(EntData& polygon, uint8_t pattern) override { patterns[&polygon] = pattern; }
};

// The answer hook is a plain function and can capture no fixture, so the recorded boxes live in a
// static shared by all the tests. SetUp clears it, and a test clears it again before counting a
// new group of boxes.
std::vector<std::string>& Boxes() {
    static std::vector<std::string> boxes;
    return boxes;
}
// Stores one string per box as text, slash, title, for example "Choose a cell / Rename Color". A
// null text or title becomes an empty string, and every box is answered with 1.
int16_t RecordBox(const char* text, const char* title, uint16_t) {
    Boxes().push_back(std::string(text ? text : "") + " / " + (title ? title : ""));
    return 1;
}

// Once a dialog of the id is open, acts on it.
void WhenDialogOpen(int32_t id, std::function<void(kelDialog*)> act) {
    // Call this before the code that opens the dialog: that call may not return until the dialog
    // closes, and the timer then fires from the dialog's own event loop. The timer has no parent
    // and deletes itself after its first match, so one call serves one dialog.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, id, act] {
        for (int32_t i = 0; i < gDialogList.GetCount(); ++i) {
            kelDialog* d = gDialogList.GetAt(i);
            if (d != nullptr && d->GetId() == id && d->IsOpen()) {
                // Stopped before act runs, because act may close the dialog or process events and
                // a second tick would act twice. deleteLater is needed as this code runs inside
                // the timer's own signal.
                poll->stop();
                poll->deleteLater();
                act(d);
                // Leaves the loop at once, since act may have changed the dialog list being
                // walked.
                return;
            }
        }
    });
    poll->start(2);
}

class AttrPalettes : public PaletteTest {
  protected:
    // The order matters: the language file is written before IString_Init and the colour file
    // before colortable_Create, as each is there to be read at that point. The strings, colour
    // table, model and services are all in place before the palettes are built, and the palettes
    // are looked up only after that.
    void SetUp() override {
        PaletteTest::SetUp();
        // The name prompt is a toolkit dialog.
        ASSERT_TRUE(win_RegisterDialogClasses());
        win_InstallDialogProcedures();
        IString_Term();
        // Must be larger than the highest id below, 5341. Ids count from 1, so the text of id 546
        // goes to index 545; ids not listed stay empty.
        std::vector<std::string> texts(6000);
        for (const auto& [id, text] :
             std::vector<std::pair<int, const char*>>{{546, "Black"},
                                                      {547, "White"},
                                                      {548, "Red"},
                                                      {549, "Green"},
                                                      {550, "Blue"},
                                                      {551, "Cyan"},
                                                      {552, "Gray"},
                                                      {553, "Magenta"},
                                                      {554, "Yellow"},
                                                      {893, "Pen Color"},
                                                      {894, "Fill Pattern"},
                                                      {896, "Fill Color"},
                                                      {943, "Protected color"},
                                                      {944, "Edit Color"},
                                                      {945, "Cannot rename"},
                                                      {946, "Rename Color"},
                                                      {947, "Color name:"},
                                                      {3539, "Pen Color (default)"},
                                                      {3540, "Pen Color (selection)"},
                                                      {3541, "Fill Color (default)"},
                                                      {3981, "Patterns (default)"},
                                                      {3982, "Patterns (selection)"},
                                                      {4997, "Name used"},
                                                      {4998, "Color defined"},
                                                      {5341, "Choose a cell"}})
            texts[static_cast<std::size_t>(id - 1)] = text;
        WriteFileBytes(dir_.file("share") + "/Strings/win/Strings_English USA.lng",
                       NumberedLanguageFile(texts));
        ASSERT_EQ(IString_Init(), 1);
        std::filesystem::create_directories(dir_.file("config") + "/torvex");
        // The user's named colours from entry 9 on: "Shade 9" .. "Shade 99".
        const std::string rgb = FILE_GetFilePath(FOLDERID_ENVIRON, 3);
        // The folder has to exist before the file can be written into it.
        std::filesystem::create_directories(std::filesystem::path(rgb).parent_path());
        std::string lines = "! named colours\n";
        // Entry 9 gives the line "109 050 109 Shade 9" and entry 99 gives "199 050 199 Shade 99".
        // Red and blue are always three digits here, and no two of these entries share a colour,
        // so the duplicate check is not met by accident.
        for (int i = 9; i < 100; ++i)
            lines += std::to_string(100 + i) + " 050 " + std::to_string(100 + i) + " Shade " +
                     std::to_string(i) + "\n";
        WriteFileBytes(rgb, lines);
        colortable_Create();
        // The list owns its entities, so pointers returned by Add stay usable until the entity is
        // removed or TearDown resets the model.
        model_ = std::make_unique<EntListClass>(EntListOwnership::Owning);
        ModelList = model_.get();
        undo_SetCurrent(&history_);
        penui_SetServices(&fills_);
        Boxes().clear();
        msgbox_SetAnswerHook(RecordBox);
        penui_BuildFillPatternPalette();
        penui_BuildColorPalettes();
        ASSERT_TRUE(popup_FindById(PENUI_PALETTE_PEN_COLOR, &pen_));
        ASSERT_TRUE(popup_FindById(PENUI_PALETTE_FILL_PATTERN, &patterns_));
    }
    // The globals that point at fixture members are cleared before those members go away, and
    // ModelList before the model is destroyed. The colour table is deleted last, so it outlives
    // everything the base class takes down.
    void TearDown() override {
        msgbox_SetAnswerHook(nullptr);
        penui_SetServices(nullptr);
        undo_SetCurrent(nullptr);
        ModelList = nullptr;
        model_.reset();
        PaletteTest::TearDown();
        colortable_Delete();
    }
    EntData* Add(int32_t type, bool selected) { return AddTestEntity(model_.get(), type, selected); }
    // A press in the middle of a cell, through the palettes' click entry.
    static void PressCell(PopUpClass* p, int16_t cell) {
        // GetItemPos gives the cell's top left corner in window coordinates. Half a button is
        // added to land in the middle: with 19 pixel buttons the press falls 9 pixels in from each
        // edge.
        int16_t x = 0;
        int16_t y = 0;
        p->GetItemPos(cell, &x, &y);
        popup_HandleClickInWindow(p->GetWindowId(), static_cast<int16_t>(x + p->GetButtonWidth() / 2),
                                  static_cast<int16_t>(y + p->GetButtonHeight() / 2));
    }
    // Presses 12 pixels above the bottom edge, inside the strip under the cells. The x chooses the
    // action: 10 falls on the swatch and edits the colour, 60 falls beyond it and asks for a
    // rename.
    static void PressStrip(PopUpClass* p, int16_t x) {
        popup_HandleClickInWindow(p->GetWindowId(), x, static_cast<int16_t>(p->GetHeight() - 12));
    }
    // The offsets count from the cell's top left corner, so 0, 0 probes the frame and a few pixels
    // in probes the fill.
    static QColor CellPixel(PopUpClass* p, int16_t cell, int dx, int dy) {
        int16_t x = 0;
        int16_t y = 0;
        p->GetItemPos(cell, &x, &y);
        return Pixel(p, x + dx, y + dy);
    }
    std::string Prefs() {
        // Settings may still be held in memory, so they are flushed before the file is read.
        IniFile_FlushAll();
        return ReadFileBytes(app_Services().PreferencesPath());
    }

    std::unique_ptr<EntListClass> model_;
    UndoList history_;
    PolygonFills fills_;
    PopUpClass* pen_ = nullptr;
    PopUpClass* patterns_ = nullptr;
};

TEST_F(AttrPalettes, APickedCellFollowsTheDefaultAndTheSelectionPaths) {
    popup_ManageWindows(PENUI_PALETTE_PEN_COLOR, -1, -1, POPUP_OP_SHOW);
    Drain();
    EXPECT_EQ(pen_->GetSelection(), 0) << "black, the default pen colour";
    EXPECT_EQ(pen_->GetTitle(), "Pen Color (default)");
    EXPECT_EQ(CellPixel(pen_, 2, 4, 4), QColor(255, 0, 0));
    EXPECT_EQ(CellPixel(pen_, 0, 0, 0), QColor(0, 0, 0)) << "the selected cell's frame";
    // Nothing selected: the red cell becomes the default and is written.
    PressCell(pen_, 2);
    EXPECT_EQ(globals->DefaultPen.GetColor(), Color8(255, 0, 0));
    EXPECT_NE(Prefs().find("PenColor=255,0,0"), std::string::npos);
    // Changing a default leaves no undo command; the counts below therefore start from zero.
    EXPECT_EQ(history_.CountUndo(), 0);
    EXPECT_EQ(pen_->GetSelection(), 2);
    EXPECT_EQ(Pixel(pen_, 10, pen_->GetHeight() - 12), QColor(255, 0, 0)) << "the strip's swatch";
    // Two lines selected: both change in one command, the default stays.
    EntData* a = Add(ENT_LINE, true);
    EntData* b = Add(ENT_LINE, true);
    PressCell(pen_, 7);
    EXPECT_EQ(a->Pen().GetColor(), Color8(255, 0, 255));
    EXPECT_EQ(b->Pen().GetColor(), Color8(255, 0, 255));
    EXPECT_EQ(globals->DefaultPen.GetColor(), Color8(255, 0, 0));
    // One command covers both lines, so a single undo restores them together.
    ASSERT_EQ(history_.CountUndo(), 1);
    EXPECT_EQ(history_.TopUndoCmd()->Name(), "Pen Color");
    EXPECT_EQ(pen_->GetTitle(), "Pen Color (selection)");
    // Closing the palette re-applies nothing.
    popup_ManageWindows(PENUI_PALETTE_PEN_COLOR, -1, -1, POPUP_OP_CLOSE);
    EXPECT_EQ(history_.CountUndo(), 1);
    history_.PerformUndo(0);
    EXPECT_EQ(a->Pen().GetColor(), Color8(0, 0, 0));
    // A cell chosen but not yet applied (a flyout's pick) is applied on close.
    a->Flags().SetSelected(1);
    popup_ManageWindows(PENUI_PALETTE_PEN_COLOR, -1, -1, POPUP_OP_SHOW);
    // SetSelection moves the choice without applying it, unlike a press. Cell 4 is green, which
    // does not follow the order of the string ids above, where Green comes fourth, at index 3.
    pen_->SetSelection(4);
    popup_ManageWindows(PENUI_PALETTE_PEN_COLOR, -1, -1, POPUP_OP_CLOSE);
    EXPECT_EQ(a->Pen().GetColor(), Color8(0, 255, 0));
}

// Presses the event wait does not take itself go to the palettes.
class PaletteInput : public InputServices {
  public:
    // Reports whether a palette claimed the press, turning the popup code's non-zero result into
    // true.
    bool PaletteHandleClick(int16_t window, int16_t h, int16_t v) override {
        return popup_HandleClickInWindow(window, h, v) != 0;
    }
    void ActivateWindow(int16_t window) override { win_ActivateWindow(window, 0); }
};

// Here the click travels the whole input path: the journal plays it, input_GetEvent takes it from
// there, and PaletteInput hands it to the popup code. PressCell would skip the first two steps.
TEST_F(AttrPalettes, APlayedClickOnTheFillPaletteSetsTheDefaultFillColour) {
    PaletteInput input;
    input_SetServices(&input);
    input_ResetWaitState();
    gWindowsReady = 1;
    PopUpClass* fill = nullptr;
    ASSERT_TRUE(popup_FindById(PENUI_PALETTE_FILL_COLOR, &fill));
    popup_ManageWindows(PENUI_PALETTE_FILL_COLOR, -1, -1, POPUP_OP_SHOW);
    Drain();
    int16_t x = 0;
    int16_t y = 0;
    // Cell 8 is yellow. The click goes 4 pixels into the cell, past its frame.
    fill->GetItemPos(8, &x, &y);
    JournalBuilder journal(fill->GetWindowId());
    journal.Click(x + 4, y + 4);
    ScriptJournal script;
    Journal::SetBackend(&script);
    script.Start(journal.Events());
    // The bound of 1000 rounds makes a journal that never runs out end in failed checks below
    // instead of a hang. gLeaveTool is cleared each round so that a value left by one wait does
    // not affect the next.
    for (int guard = 0; guard < 1000 && !script.RanOut(); ++guard) {
        gLeaveTool = 0;
        input_GetEvent(nullptr, nullptr, nullptr, nullptr, INPUT_WAIT_PASS, nullptr);
    }
    script.Stop();
    // The script and the input services are locals of this test, so the globals are made to forget
    // them before they go out of scope.
    Journal::SetBackend(nullptr);
    input_SetServices(nullptr);
    input_ResetWaitState();
    gWindowsReady = 0;
    EXPECT_EQ(globals->FillColor, Color8(255, 255, 0));
    EXPECT_NE(Prefs().find("FillColor=255,255,0"), std::string::npos);
    EXPECT_EQ(fill->GetSelection(), 8);
    EXPECT_EQ(fill->GetTitle(), "Fill Color (default)");
    EXPECT_EQ(CellPixel(fill, 8, 0, 0), QColor(0, 0, 0)) << "the chosen cell's frame";
}

TEST_F(AttrPalettes, AColourOutsideTheTableShowsNoCellAndItsHexText) {
    // Set before the palette is shown, so the palette has to look the colour up on opening. No
    // entry matches, which gives selection -1.
    globals->SetPenColor(Color8(1, 2, 250));
    popup_ManageWindows(PENUI_PALETTE_PEN_COLOR, -1, -1, POPUP_OP_SHOW);
    Drain();
    EXPECT_EQ(pen_->GetSelection(), -1);
    EXPECT_EQ(Pixel(pen_, 10, pen_->GetHeight() - 12), QColor(1, 2, 250));
    // Each part becomes two hex digits, padded with a zero: 1 is 01, 2 is 02 and 250 is FA. A
    // colour found in the table gives its name instead.
    EXPECT_EQ(penui_ColorInfoText(Color8(1, 2, 250)), "#0102FA");
    EXPECT_EQ(penui_ColorInfoText(Color8(255, 0, 0)), "Red");
    // A press on the strip with no cell chosen: the rename is refused and the press claimed.
    PressStrip(pen_, 60);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Choose a cell / Rename Color");
    EXPECT_EQ(globals->DefaultPen.GetColor(), Color8(1, 2, 250));
}

TEST_F(AttrPalettes, ProtectedEqualAndDuplicateColoursAreRefused) {
    popup_ManageWindows(PENUI_PALETTE_PEN_COLOR, -1, -1, POPUP_OP_SHOW);
    Drain();
    // Entry 3: neither replaced nor renamed.
    pen_->SetSelection(3);
    // No colour dialog is scripted here, so the refusal has to come before one would open. Each of
    // the two calls adds one box.
    penui_EditPaletteColor(pen_);
    EXPECT_EQ(penui_RenamePaletteColor(pen_), 0);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0], "Protected color / Edit Color");
    EXPECT_EQ(Boxes()[1], "Cannot rename / Rename Color");
    // Entry 20 given the colour of entry 5: refused with entry 5's name.
    Boxes().clear();
    // Read before the edit so that the refusal can be shown to leave the entry alone; the colour
    // file gives entry 20 the value 120, 50, 120.
    const Color8 before = [] {
        Color8 c;
        int16_t valid = 0;
        gColorTable->GetRGB(&c, 20, &valid);
        return c;
    }();
    pen_->SetSelection(20);
    // The answer is set up before the call that opens the dialog, because that call waits for it.
    UseColorDialog([](QColorDialog* d) {
        d->setCurrentColor(QColor(0, 255, 255));
        d->accept();
    });
    penui_EditPaletteColor(pen_);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Color defined: Cyan(0,255,255) / Edit Color");
    Color8 now;
    int16_t valid = 0;
    EXPECT_EQ(gColorTable->GetRGB(&now, 20, &valid), before);
    // A new colour is stored, written and picked.
    UseColorDialog([](QColorDialog* d) {
        d->setCurrentColor(QColor(12, 34, 56));
        d->accept();
    });
    // The refusal left entry 20 chosen, so the same entry is edited again without a new
    // SetSelection. Nothing is selected in the model, so the new colour also becomes the default
    // pen.
    penui_EditPaletteColor(pen_);
    EXPECT_EQ(gColorTable->GetRGB(&now, 20, &valid), Color8(12, 34, 56));
    EXPECT_EQ(globals->DefaultPen.GetColor(), Color8(12, 34, 56));
    // The file pads each part to three digits, so 12, 34, 56 is searched for as 012 034 056.
    EXPECT_NE(ReadFileBytes(FILE_GetFilePath(FOLDERID_ENVIRON, 3)).find("012 034 056"), std::string::npos);
    // Entry 40 renamed to entry 41's name: refused; to a new name: stored.
    Boxes().clear();
    pen_->SetSelection(40);
    // Copied into a string and captured by value, as the callback runs later from the timer.
    const std::string taken = gColorTable->EntryName(41);
    WhenDialogOpen(43, [taken](kelDialog* d) {
        d->SetItemText(TEMPLATE_ID_TEXT, taken.c_str());
        QTest::mouseClick(qwin_Widget(d->FindControl(KEL_ID_OK)->GetHwnd()), Qt::LeftButton, Qt::NoModifier,
                          QPoint(4, 4));
    });
    EXPECT_EQ(penui_RenamePaletteColor(pen_), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    // rfind with position 0 tests for a prefix. The text after the bracket is left unchecked, and
    // the whole box is printed on failure.
    EXPECT_EQ(Boxes()[0].rfind("Name used: " + taken + "(", 0), 0u) << Boxes()[0];
    // A second watcher is needed because the first one removed itself after its match.
    WhenDialogOpen(43, [](kelDialog* d) {
        d->SetItemText(TEMPLATE_ID_TEXT, "Slate");
        QTest::mouseClick(qwin_Widget(d->FindControl(KEL_ID_OK)->GetHwnd()), Qt::LeftButton, Qt::NoModifier,
                          QPoint(4, 4));
    });
    EXPECT_EQ(penui_RenamePaletteColor(pen_), 1);
    EXPECT_STREQ(gColorTable->EntryName(40), "Slate");
}

TEST_F(AttrPalettes, ThePressOnTheSwatchOrWithTheModifierEditsTheChosenColour) {
    popup_ManageWindows(PENUI_PALETTE_PEN_COLOR, -1, -1, POPUP_OP_SHOW);
    Drain();
    PressCell(pen_, 30);
    EXPECT_EQ(pen_->GetSelection(), 30);
    UseColorDialog([](QColorDialog* d) {
        d->setCurrentColor(QColor(5, 6, 7));
        d->accept();
    });
    PressStrip(pen_, 10);
    Color8 c;
    int16_t valid = 0;
    EXPECT_EQ(gColorTable->GetRGB(&c, 30, &valid), Color8(5, 6, 7));
    EXPECT_STREQ(gColorTable->EntryName(30), "Shade 30") << "the entry keeps its name";
    EXPECT_EQ(globals->DefaultPen.GetColor(), Color8(5, 6, 7));
    EXPECT_EQ(Pixel(pen_, 10, pen_->GetHeight() - 12), QColor(5, 6, 7));
    // With a line selected the new colour is one command, not picked twice.
    EntData* line = Add(ENT_LINE, true);
    PressCell(pen_, 31);
    // The press on cell 31 is the first command. The edit below may add just one more, so a total
    // of 3 would mean the colour was applied twice.
    ASSERT_EQ(history_.CountUndo(), 1);
    UseColorDialog([](QColorDialog* d) {
        d->setCurrentColor(QColor(8, 9, 10));
        d->accept();
    });
    PressStrip(pen_, 10);
    EXPECT_EQ(line->Pen().GetColor(), Color8(8, 9, 10));
    EXPECT_EQ(history_.CountUndo(), 2);
    // A press with the option modifier (the window's event hook) edits too; a
    // cancelled dialog changes nothing.
    UseColorDialog([](QColorDialog* d) {
        d->setCurrentColor(QColor(9, 9, 9));
        d->reject();
    });
    // The event hook is called directly and answers 1 when it has taken the press. The dialog is
    // rejected, so entry 31 must still hold 8, 9, 10.
    EXPECT_EQ(popup_WindowEventHook(pen_->GetWindowId()), 1);
    EXPECT_EQ(gColorTable->GetRGB(&c, 31, &valid), Color8(8, 9, 10));
    EXPECT_EQ(pen_->GetSelectionValue(), 0);
}

TEST_F(AttrPalettes, TheOptionCommandCyclesTheGrid) {
    popup_ManageWindows(PENUI_PALETTE_PEN_COLOR, -1, -1, POPUP_OP_SHOW);
    Drain();
    struct Step {
        int cells;
        int size;
    };
    // Steps in the order the option command gives them, starting with its first use after opening.
    // Buttons shrink as cells are added, and the backing image must follow the window's new width.
    for (const Step s : {Step{16, 19}, Step{64, 14}, Step{144, 12}, Step{256, 9}}) {
        pen_->NotifyOption();
        Drain();
        EXPECT_EQ(pen_->GetNumItems(), s.cells);
        EXPECT_EQ(pen_->GetButtonWidth(), s.size);
        EXPECT_EQ(Image(pen_)->width(), pen_->GetWidth());
        // Checks the last cell, such as index 15 of 16, because a wrong count or cell size shows
        // there first. The expected colour comes from the table, and offset 3, 3 lies inside the
        // frame even with 9 pixel buttons.
        const int last = s.cells - 1;
        Color8 c;
        int16_t valid = 0;
        gColorTable->GetRGB(&c, last, &valid);
        EXPECT_EQ(CellPixel(pen_, static_cast<int16_t>(last), 3, 3), QColor(c.red, c.green, c.blue))
            << s.cells;
    }
}

TEST_F(AttrPalettes, ThePatternPaletteFollowsTheSelection) {
    EntData* polygon = Add(ENT_POLY, true);
    // Put into the map before the palette opens, so the palette must read it through PolygonFill
    // to show cell 4 as chosen.
    fills_.patterns[polygon] = 4;
    popup_ManageWindows(PENUI_PALETTE_FILL_PATTERN, -1, -1, POPUP_OP_SHOW);
    Drain();
    EXPECT_EQ(patterns_->GetTitle(), "Patterns (selection)");
    EXPECT_EQ(patterns_->GetSelection(), 4);
    EXPECT_EQ(CellPixel(patterns_, 4, 0, 0), QColor(255, 0, 0)) << "the selected cell's red frame";
    // No swatch in the first and last cells; some ink in the others.
    auto ink = [&](int16_t cell) {
        // Counts pixels darker than half lightness, leaving out a margin of 2 pixels on each side
        // so that a cell's frame is not taken for pattern.
        int dark = 0;
        for (int y = 2; y < patterns_->GetButtonHeight() - 2; ++y)
            for (int x = 2; x < patterns_->GetButtonWidth() - 2; ++x)
                dark += CellPixel(patterns_, cell, x, y).lightness() < 128 ? 1 : 0;
        return dark;
    };
    EXPECT_EQ(ink(0), 0);
    EXPECT_EQ(ink(39), 0);
    EXPECT_GT(ink(1), 0);
    // A pick applies to the polygon as one command; with nothing selected it becomes the default.
    PressCell(patterns_, 8);
    EXPECT_EQ(fills_.patterns[polygon], 8);
    EXPECT_EQ(history_.TopUndoCmd()->Name(), "Fill Pattern");
    // With the polygon no longer selected, the next press has no target and must go to the
    // default, leaving the polygon's own entry out of it.
    polygon->Flags().SetSelected(0);
    PressCell(patterns_, 11);
    // PolygonFills does not override DefaultFillPattern, so this reads the value kept by the base
    // class.
    EXPECT_EQ(fills_.DefaultFillPattern(), 11);
    EXPECT_NE(Prefs().find("FillPattern=11"), std::string::npos);
    EXPECT_EQ(patterns_->GetTitle(), "Patterns (default)");
}

}  // namespace
}  // namespace torvex::test

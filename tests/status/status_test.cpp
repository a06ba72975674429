// The status window in the program (Qt offscreen, the real frame, the status
// window, the edit-bar window and a drawing window): the status kinds and the
// remembered prompt, the busy cursor and the progress dialog on an injected
// tick clock, the bar's signal to the running tool, the bar's fields (picture
// rows, check-box groups, typed numbers and their range, choice lists, focus,
// typed keys, tooltips), the coordinate readout, and the whole window compared
// with a reference drawn straight into an image.
#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>
#include <QtTest/QTest>

#include <filesystem>
#include <functional>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/links/link_io.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_table.h"
#include "modeling/files/doc_services.h"
#include "modeling/input/input_services.h"
#include "modeling/keys/key_services.h"
#include "modeling/palettes/popup_tip.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/coord_readout.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/msgbox/progress.h"
#include "modeling/ui/templates/templates.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintablewin.h"
#include "platform/win/winclock.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"
#include "tests/main/program_windows_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/script_journal.h"

namespace torvex::test {
namespace {

constexpr int32_t kPicture = 501;
constexpr int kMenuColor = 4;
constexpr int kTextCode = 3;

// Where two pictures differ: the count and the first few pixels, for a failing comparison.
std::string Differences(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return "sizes differ";
    std::string out;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && ++n <= 8) {
                char t[64];
                std::snprintf(t, sizeof t, " (%d,%d %06x/%06x)", x, y, a.pixel(x, y) & 0xFFFFFF,
                              b.pixel(x, y) & 0xFFFFFF);
                out += t;
            }
    return std::to_string(n) + " pixels differ:" + out;
}

Color8 Menu() {
    const uint32_t ref = win2d_SysColorRef(kMenuColor);
    return Color8(ref & 0xFF, ref >> 8 & 0xFF, ref >> 16 & 0xFF);
}

class StatusWindow : public ProgramWindowsFixture {
  protected:
    void WriteTexts() override {
        WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR);
        std::filesystem::copy(std::string(TORVEX_SOURCE_DATA_DIR) + "/Bitmaps",
                              dir_.file("share") + "/Bitmaps");
    }
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        ShellServices& shell = shell_Services();
        shell.StatusBarCreateUpper();
        ASSERT_NE(gStatusWindow, -1);
        shell.StatusBarCreateLower();
        ASSERT_NE(gEditBarWindow, -1);
        drawing_ = shell.CreateDrawingWindow(1);
        ASSERT_GE(drawing_, 0);
        shell.DataEntryBarCreate();
        bar_ = gDataEntryBar;
        ASSERT_NE(bar_, nullptr);
        ui_ResetBusyState();
        ui_ResetCoordReadout();
        gLeaveTool = 0;
        // The progress dialog and the range alert are dialogs of the toolkit.
        ASSERT_TRUE(win_RegisterDialogClasses());
        // The drawing window takes keys once start-up is over.
        gWindowsReady = 1;
    }
    void TearDown() override {
        Journal::SetBackend(nullptr);
        qwin_ClockLive();
        TXT_SetDisplayPrefsProvider(nullptr);
        shell_Services().StatusWindowDelete();
        win_UnregisterDialogClasses();
        gWindowsReady = 0;
        gLeaveTool = 0;
        ProgramWindowsFixture::TearDown();
    }

    static QImage Image(int16_t window) { return qwin_WindowImage(win_TableWindow(window))->copy(); }
    QWidget* DrawingWidget() const { return qwin_Widget(win_TableWindow(drawing_)); }
    // A press in the middle of a field, as the event layer hands it over.
    int16_t Click(int index) {
        const EntryRect& r = bar_->fieldRect[static_cast<std::size_t>(index)];
        return bar_->HandleClick(gStatusWindow, static_cast<int16_t>((r.left + r.right) / 2),
                                 static_cast<int16_t>((r.top + r.bottom) / 2));
    }
    // Runs a step once the event loop turns.
    static void Later(int ms, std::function<void()> step) { QTimer::singleShot(ms, std::move(step)); }
    // Types into the drawing window, as the user does while an entry runs.
    void TypeLater(const char* text) {
        Later(5, [this, text] {
            QTest::keyClicks(DrawingWidget(), text);
            QTest::keyClick(DrawingWidget(), Qt::Key_Return);
        });
    }
    // The open dialog of the layout id.
    static kelDialog* Open(int32_t id) {
        for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i) {
            kelDialog* d = gDialogList.GetAt(i);
            if (d != nullptr && d->GetId() == id && d->IsOpen())
                return d;
        }
        return nullptr;
    }
    // Answers the range alert once it is open: its two limits, then OK.
    void AnswerAlertLater(std::string* minimum, std::string* maximum) {
        Later(10, [this, minimum, maximum] {
            kelDialog* d = Open(37);
            if (d == nullptr) {
                AnswerAlertLater(minimum, maximum);
                return;
            }
            char text[64] = {};
            d->GetItemText(TEMPLATE_ID_MINIMUM, text, sizeof text);
            *minimum = text;
            d->GetItemText(TEMPLATE_ID_MAXIMUM, text, sizeof text);
            *maximum = text;
            d->EndDialog(1);
        });
    }

    int16_t drawing_ = -1;
    DataEntryBar* bar_ = nullptr;
};

TEST_F(StatusWindow, TheStatusKindsAndTheRememberedPrompt) {
    bar_->Draw();
    const QImage empty = Image(gStatusWindow);
    ui_ShowStatus(1, 0, "Pick the first point");
    EXPECT_EQ(bar_->statusText, "Pick the first point");
    const QImage prompt = Image(gStatusWindow);
    EXPECT_NE(prompt, empty);
    ui_ShowStatus(4, 2, "Reading document...");
    EXPECT_EQ(bar_->statusText, "Pick the first point") << "kind 4 remembers nothing";
    EXPECT_NE(Image(gStatusWindow), prompt);
    ui_ShowStatus(5, 0, "ignored");
    EXPECT_EQ(Image(gStatusWindow), prompt) << "kind 5 puts the prompt back";
    ui_ShowStatus(1, 0, nullptr);
    EXPECT_EQ(bar_->statusText, "");
    EXPECT_EQ(Image(gStatusWindow), empty) << "kind 1 without a text clears the line";

    // The first occurrence of string 49 becomes string 50.
    const std::string pattern = IString_Text(STATUS_TEXT_PATTERN);
    const std::string name = IString_Text(STATUS_TEXT_REPLACEMENT);
    ui_ShowStatus(1, 0, (pattern + " and " + pattern).c_str());
    EXPECT_EQ(bar_->statusText, name + " and " + pattern);

    // Nothing is drawn without a current drawing window.
    globals->CurDrawWindow = -1;
    ui_ShowStatus(1, 0, "Not shown");
    globals->CurDrawWindow = drawing_;
    EXPECT_EQ(bar_->statusText, name + " and " + pattern);
}

TEST_F(StatusWindow, TheBusyCursorTurnsAtMostOnceInTwoTicks) {
    // Ticks are 1/60 s of the window layer's clock, which the test drives.
    int64_t ms = 100000;
    std::vector<int16_t> shown;
    auto spin = [&](int times) {
        for (int i = 0; i < times; ++i) {
            const int16_t before = win_LastCursorId();
            ui_SpinBusy(3, nullptr, 0, 0, 0);
            if (win_LastCursorId() != before || shown.empty())
                shown.push_back(win_LastCursorId());
        }
    };
    win_SetCursorTracking(true);
    qwin_ClockFollow(ms);
    spin(100);
    EXPECT_EQ(shown, std::vector<int16_t>{15}) << "a hundred calls within the tick turn it once";
    qwin_ClockFollow(ms += 34);  // two ticks later: not more than two
    spin(10);
    EXPECT_EQ(shown.size(), 1u);
    for (int frame = 0; frame < 4; ++frame) {
        qwin_ClockFollow(ms += 51);  // three ticks
        spin(10);
    }
    EXPECT_EQ(shown, (std::vector<int16_t>{15, 16, 17, 18, 15}));

    // The busy switch, and lower-level work that cleared the progress flag, stop it.
    for (auto off :
         std::vector<std::function<void(bool)>>{[](bool o) { ui_SetBusyEnabled(o ? 0 : 1); },
                                                [](bool o) { globals->BusyIndicator = o ? 0 : 1; }}) {
        off(true);
        const int16_t before = win_LastCursorId();
        qwin_ClockFollow(ms += 100);
        ui_SpinBusy(3, nullptr, 0, 0, 0);
        ui_SpinBusy(1, "Reading", 100, 1, 50);
        EXPECT_EQ(win_LastCursorId(), before);
        EXPECT_EQ(ui_ProgressDialog(), nullptr);
        off(false);
    }
    win_SetCursorTracking(false);
}

TEST_F(StatusWindow, ProgressNeedsFiveStepsAndEndsClosedButKept) {
    ui_SpinBusy(1, "Reading", 4, 1, 2);
    EXPECT_EQ(ui_ProgressDialog(), nullptr) << "a total of 4 shows no dialog";
    for (int32_t i = 0; i <= 100; ++i)
        ui_SpinBusy(1, "Reading records", 100, 7, i);
    kelProgressDlgC* dialog = ui_ProgressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_DOUBLE_EQ(dialog->GetBar1(), 1.0) << "the last position shows";
    char label[64] = {};
    dialog->GetItemText(PROGRESS_ID_LINE1, label, sizeof label);
    EXPECT_STREQ(label, "Reading records");
    ui_EndProgress(1);
    EXPECT_EQ(ui_ProgressDialog(), dialog);
    EXPECT_FALSE(dialog->IsOpen());
    ui_SpinBusy(1, nullptr, 10, 1, 5);
    EXPECT_TRUE(dialog->IsOpen()) << "opened again on the next use";
    EXPECT_DOUBLE_EQ(dialog->GetBar1(), 0.5);
    ui_EndProgress(1);
}

TEST_F(StatusWindow, CheckCancelClearsOnlyTheBarsSignal) {
    gLeaveTool = 2;
    EXPECT_EQ(input_CheckCancel(), 2);
    EXPECT_EQ(input_CheckCancel(), 0);
    gLeaveTool = 1;
    EXPECT_EQ(input_CheckCancel(), 1);
    EXPECT_EQ(input_CheckCancel(), 1);
    gLeaveTool = 0;
}

TEST_F(StatusWindow, PicturesOverlapAndChecksExcludeEachOtherInTheirGroup) {
    bar_->Reset();
    for (uint8_t i = 0; i < 3; ++i)
        bar_->SetField(ENTRYBAR_PICTURE, i, 1, kPicture, 0, "", "");
    bar_->SetField(ENTRYBAR_CHECK, 3, 0, 1.0, 1, "A", "");
    bar_->SetField(ENTRYBAR_CHECK, 4, 0, 1.0, 1, "B", "");
    bar_->SetField(ENTRYBAR_CHECK, 5, 0, 1.0, 2, "C", "");
    bar_->SetField(ENTRYBAR_NUMBER, 10, 0, 1.0, 0, "N", "");  // refused: ten fields at most
    EXPECT_EQ(bar_->fieldCount, 6);
    const auto& r = bar_->fieldRect;
    EXPECT_EQ(r[0].left, 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r[static_cast<std::size_t>(i)].right - r[static_cast<std::size_t>(i)].left, 35);
    EXPECT_EQ(r[1].left, r[0].right - 5);
    EXPECT_EQ(r[2].left, r[1].right - 5);
    EXPECT_EQ(r[3].left, r[2].right) << "a check box right of the pictures";
    EXPECT_EQ(r[3].right - r[3].left, 7 + 17);
    EXPECT_EQ(r[0].bottom - r[0].top, 39);

    // No separator between pictures: the row is the bar's face, the three
    // pictures and the one separator after them.
    bar_->SetField(ENTRYBAR_PICTURE, 3, 1, kPicture, 0, "", "");
    bar_->fieldInUse[4] = bar_->fieldInUse[5] = 0;
    bar_->Draw();
    QImage expected = Image(gStatusWindow).convertToFormat(QImage::Format_ARGB32);
    {
        Win2dImageDC dc(&expected);
        win2d_PortGuard port(&dc);
        const auto w = static_cast<int16_t>(expected.width());
        win2d_SetColor(Menu());
        win2d_FillRect(2, 0, 2, w, 39, 0);
        for (int i = 0; i < 4; ++i) {
            const EntryRect& f = r[static_cast<std::size_t>(i)];
            win2d_DrawBitmap(1, static_cast<int16_t>(f.left + 1), 4, static_cast<int16_t>(f.right - 3), 39,
                             kPicture, 0);
        }
        const auto x = static_cast<int16_t>(r[3].right + 1);
        win2d_SetColor(win2d_GetSystemColor(0, nullptr));
        win2d_DrawLine(x, 5, x, 35);
        win2d_SetColor(win2d_GetSystemColor(1, nullptr));
        win2d_DrawLine(static_cast<int16_t>(x + 1), 5, static_cast<int16_t>(x + 1), 35);
    }
    EXPECT_EQ(Image(gStatusWindow).convertToFormat(QImage::Format_ARGB32), expected)
        << Differences(Image(gStatusWindow).convertToFormat(QImage::Format_ARGB32), expected);
    bar_->SetField(ENTRYBAR_CHECK, 3, 0, 1.0, 1, "A", "");
    bar_->SetField(ENTRYBAR_CHECK, 4, 0, 1.0, 1, "B", "");
    bar_->SetField(ENTRYBAR_CHECK, 5, 0, 1.0, 2, "C", "");

    // Check boxes: a ticked one clicked is cleared; clicked again it is ticked
    // and the others of its group are cleared, those of other groups kept.
    EXPECT_EQ(Click(3), 1);
    EXPECT_EQ(bar_->fieldValue[3], 0.0);
    EXPECT_EQ(bar_->clickedField, 3);
    Click(3);
    EXPECT_EQ(bar_->fieldValue[3], 1.0);
    EXPECT_EQ(bar_->fieldValue[4], 0.0);
    EXPECT_EQ(bar_->fieldValue[5], 1.0);
    EXPECT_EQ(gLeaveTool, 0) << "none of them ends the tool";

    // A picture that ends the tool leaves 2 for it and shows pressed.
    EXPECT_EQ(Click(1), 1);
    EXPECT_EQ(bar_->clickedField, 1);
    EXPECT_EQ(input_CheckCancel(), 2);
    // Presses elsewhere are not the bar's.
    EXPECT_EQ(bar_->HandleClick(drawing_, 20, 20), 0);
    EXPECT_EQ(bar_->HandleClick(gStatusWindow, 20, static_cast<int16_t>(bar_->barRect.bottom + 1)), 0);
}

TEST_F(StatusWindow, NumbersAreReadWholeAndCheckedAgainstTheRange) {
    bar_->Reset();
    bar_->SetField(ENTRYBAR_NUMBER, 0, 1, 5.0, 0, "L", "Length");
    bar_->ClearFocus();
    bar_->Draw();

    std::string minimum, maximum;
    TypeLater("150000");
    AnswerAlertLater(&minimum, &maximum);
    EXPECT_EQ(Click(0), 1);
    EXPECT_EQ(bar_->fieldValue[0], 5.0) << "refused";
    EXPECT_EQ(std::stod(minimum), -100000.0);
    EXPECT_EQ(std::stod(maximum), 100000.0);
    EXPECT_EQ(input_CheckCancel(), 2) << "the field ends the tool's wait either way";

    TypeLater("100000");
    Click(0);
    EXPECT_EQ(bar_->fieldValue[0], 100000.0);
    EXPECT_EQ(input_CheckCancel(), 2);
    TypeLater("0.1234567");  // ten characters at most, read in double precision
    Click(0);
    EXPECT_EQ(bar_->fieldValue[0], 0.1234567);
    EXPECT_EQ(input_CheckCancel(), 2);
    TypeLater("abc");
    Click(0);
    EXPECT_EQ(bar_->fieldValue[0], 0.1234567) << "no number leaves the value";
    EXPECT_EQ(input_CheckCancel(), 0);

    struct Case {
        const char* text;
        bool read;
        double value;
    };
    const Case cases[] = {{"42\r\n", true, 42}, {" -7.5", true, -7.5}, {"1,5", false, 0},
                          {"", false, 0},       {"1e3", true, 1000},   {"+2", true, 2}};
    auto readAll = [&cases](const char* where) {
        for (const Case& c : cases) {
            double v = 0;
            EXPECT_EQ(entrybar_ReadNumber(c.text, &v), c.read) << c.text << where;
            if (c.read) {
                EXPECT_EQ(v, c.value) << c.text << where;
            }
        }
    };
    readAll("");
    // The user's locale does not change what a number is.
    CommaLocale comma;
    if (comma.Active())
        readAll(" under a comma-decimal locale");
}

TEST_F(StatusWindow, ADismissedChoiceKeepsItsValueButEndsTheWait) {
    bar_->Reset();
    bar_->SetField(ENTRYBAR_CHOICE, 0, 1, 2.0, 10, "", "Method");
    bar_->Draw();
    ScriptJournal script;
    Journal::SetBackend(&script);
    JournalEvent dismissed;
    dismissed.lParam = JOURNAL_MENU_COMMAND;
    dismissed.message = 0;
    JournalEvent chosen = dismissed;
    chosen.message = 10 * 256 + 4;
    script.Start(JournalBuilder().Record(dismissed).Empty().Empty().Events());
    EXPECT_EQ(Click(0), 1);
    EXPECT_EQ(bar_->fieldValue[0], 2.0);
    EXPECT_EQ(input_CheckCancel(), 2);
    script.Start(JournalBuilder().Record(chosen).Empty().Empty().Events());
    Click(0);
    EXPECT_EQ(bar_->fieldValue[0], 4.0);
    EXPECT_EQ(input_CheckCancel(), 2);
    EXPECT_FALSE(script.RanOut());
}

// A choice field is wide enough for the longest text of its list, so that
// "Variable Distance-Angle Chamfer" shows whole left of the drop-down arrow;
// a list of short texts keeps the field's 111 pixels, and the fields after a
// wide one move right with it.
TEST_F(StatusWindow, AChoiceFieldIsWideEnoughForItsLongestText) {
    constexpr uint8_t kChamferKinds = 54;
    constexpr uint8_t kShortList = 39;  // "Tangent" and "Curvature"
    const std::string longest = app_Text(3459);
    ASSERT_EQ(longest, "Variable Distance-Angle Chamfer");
    bar_->Reset();
    bar_->SetField(ENTRYBAR_CHOICE, 0, 1, 1.0, kShortList, "", "");
    bar_->SetField(ENTRYBAR_CHOICE, 1, 1, 3.0, kChamferKinds, "", "");
    bar_->SetField(ENTRYBAR_CHECK, 2, 0, 1.0, 1, "A", "");
    const auto& r = bar_->fieldRect;
    EXPECT_EQ(r[0].right - r[0].left, 111);
    ui_BarPort(gStatusWindow);
    const int textWidth = win2d_TextWidth(longest.c_str(), nullptr);
    // The text starts 9 pixels in; the arrow takes the bevel's last 24 pixels.
    EXPECT_GE(r[1].right - r[1].left, 9 + textWidth + 24) << "the text would run under the arrow";
    EXPECT_EQ(r[2].left, r[1].right);
}

TEST_F(StatusWindow, TabWalksTheTypedFieldsAndDigitsStartAnEntry) {
    bar_->Reset();
    bar_->SetField(ENTRYBAR_PICTURE, 0, 1, kPicture, 0, "", "");
    bar_->SetField(ENTRYBAR_CHECK, 1, 0, 0.0, 0, "C", "");
    bar_->SetField(ENTRYBAR_NUMBER, 2, 0, 1.0, 0, "D", "");
    bar_->SetField(ENTRYBAR_CHECK, 3, 0, 0.0, 0, "E", "");
    bar_->SetField(ENTRYBAR_CHECK, 4, 0, 0.0, 0, "F", "");
    bar_->SetField(ENTRYBAR_TEXT, 5, 0, 0.0, 0, "T", "");
    bar_->ClearFocus();
    std::vector<int> focus{bar_->focusField};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar_->NextFocus(), 1);
        focus.push_back(bar_->focusField);
    }
    EXPECT_EQ(focus, (std::vector<int>{255, 2, 5, 255}));

    EXPECT_EQ(bar_->TypeKey('7'), 0) << "no field has the focus";
    bar_->NextFocus();
    EXPECT_EQ(bar_->TypeKey('a'), 0);
    // '7' opens field 2's entry starting with "7"; the user adds "5" and Return.
    Later(5, [this] {
        QTest::keyClick(DrawingWidget(), '5');
        QTest::keyClick(DrawingWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(bar_->TypeKey('7'), 1);
    EXPECT_EQ(bar_->fieldValue[2], 75.0);
    EXPECT_EQ(globals->KeyState(KEY_ENTER_PRESSED), 0) << "the Return that ended the entry is taken";

    DataEntryBar none;
    EXPECT_EQ(none.NextFocus(), 0);
}

TEST_F(StatusWindow, TheTooltipFollowsMovesOfMoreThanTwoPixels) {
    tip_CreateTimer();
    bar_->Reset();
    bar_->SetField(ENTRYBAR_CHECK, 0, 0, 0.0, 0, "Copy", "Make a copy");
    bar_->SetField(ENTRYBAR_CHECK, 1, 0, 0.0, 0, "Keep", "");
    const EntryRect& f = bar_->fieldRect[0];
    auto move = [](int16_t x, int16_t y) {
        win_ClientToScreen(gStatusWindow, &x, &y);
        gDataEntryBar->OnMouseMove(x, y);
        int16_t cx = tip_State().lastX, cy = 0;
        win_ScreenToClient(gStatusWindow, &cx, &cy);
        return cx;
    };
    const auto y = static_cast<int16_t>((f.top + f.bottom) / 2);
    const auto x = static_cast<int16_t>(f.left + 4);
    EXPECT_EQ(move(x, y), x);
    EXPECT_EQ(tip_State().item, 0);
    EXPECT_EQ(move(static_cast<int16_t>(x + 2), y), x) << "2 pixels: not refreshed";
    EXPECT_EQ(move(static_cast<int16_t>(x + 3), y), x + 3) << "3 pixels: refreshed";
    tip_DeleteTimer();
}

TEST_F(StatusWindow, TheReadoutBoxesAndWhatTheyShow) {
    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs p;
        p.DisplayDecimalDigits = 4;
        return p;
    });
    ui_DrawCoordLabels();
    EXPECT_EQ(bar_->xBox.left - 20, 305);
    EXPECT_EQ(bar_->yBox.left - 20, 428);
    EXPECT_EQ(bar_->zBox.left - 20, 551);
    EXPECT_EQ(bar_->xBox.right - bar_->xBox.left, 100);

    // The same point twice draws once: boxes painted over stay painted.
    ui_ShowCursorCoords(1, 100, 100);
    QImage* image = qwin_WindowImage(win_TableWindow(gEditBarWindow));
    auto paintBoxes = [&] {
        for (int y = 27; y < 40; ++y)
            for (int x = bar_->xBox.left + 1; x < bar_->zBox.right; ++x)
                image->setPixel(x, y, qRgb(255, 0, 255));
    };
    paintBoxes();
    const QImage painted = image->copy();
    ui_ShowCursorCoords(1, 100, 100);
    EXPECT_EQ(*image, painted);
    ui_ShowCursorCoords(10, 100, 100);
    EXPECT_EQ(*image, painted) << "mode 10 at the same point draws nothing either";

    // Mode 10 elsewhere shows the snapped point, not the one under the pointer.
    gSCData->snap.point = Pt3D(1.5, -2.25, 0);
    ui_ShowCursorCoords(10, 140, 90);
    QImage expected = painted.convertToFormat(QImage::Format_ARGB32);
    {
        Win2dImageDC dc(&expected);
        dc.bkMode = BK_TRANSPARENT;
        dc.bkColor = win2d_SysColorRef(kMenuColor);
        win2d_PortGuard port(&dc);
        win2d_SetFont(0, 10, 0x80);
        const double values[3] = {1.5, -2.25, 0.0};
        const EntryRect* boxes[3] = {&bar_->xBox, &bar_->yBox, &bar_->zBox};
        for (int i = 0; i < 3; ++i)
            win2d_FillRect(1, static_cast<int16_t>(boxes[i]->left + 1), 28, boxes[i]->right, 40, 0);
        win2d_SetColor(win2d_GetSystemColor(kTextCode, nullptr));
        for (int i = 0; i < 3; ++i)
            win2d_DrawText(static_cast<int16_t>(boxes[i]->left + 1), 39, ui_CoordText(values[i]).c_str());
    }
    EXPECT_EQ(image->convertToFormat(QImage::Format_ARGB32), expected)
        << Differences(image->convertToFormat(QImage::Format_ARGB32), expected);
    EXPECT_EQ(ui_CoordText(0.0), "    0.0");
    EXPECT_EQ(ui_CoordText(1.5).substr(0, 7), " 1.5000");
}

// The lower layers reach the status window and the cursor state through the
// program's wiring.
TEST_F(StatusWindow, TheLowerLayersStandInsAnswerThroughTheStatusWindowAndTheCursorState) {
    // Prompts and messages.
    link_ShowStatus(LINK_TEXT_READING);
    EXPECT_EQ(bar_->statusText, IString_Text(LINK_TEXT_READING));
    status_Port().ui_ShowStatus(1, 0, "Plane prompt");
    EXPECT_EQ(bar_->statusText, "Plane prompt");
    const QImage prompt = Image(gStatusWindow);
    DOC_Services().status("Saving document...");
    EXPECT_NE(Image(gStatusWindow), prompt);
    DOC_Services().status("");
    EXPECT_EQ(Image(gStatusWindow), prompt) << "the end of a document message puts the prompt back";
    status_Port().ui_ShowStatus(1, 0, "Window prompt");
    status_Port().ui_ShowStatus(1, 0, "View prompt");
    EXPECT_EQ(bar_->statusText, "View prompt");
    status_Port().ui_ShowStatus(1, 0, "Input prompt");
    EXPECT_EQ(bar_->statusText, "Input prompt");

    // Progress of the link code.
    status_Port().ui_SpinBusy("Regenerating", 40, 20);
    ASSERT_NE(ui_ProgressDialog(), nullptr);
    EXPECT_DOUBLE_EQ(ui_ProgressDialog()->GetBar1(), 0.5);
    status_Port().ui_EndProgress();
    EXPECT_FALSE(ui_ProgressDialog()->IsOpen());

    // The cursor state behind the work plane, the keys and the input layer.
    SCData& s = *gSCData;
    s.snap.point = Pt3D(1, 2, 3);
    EXPECT_EQ(cp_Services().CursorPoint().z, 3.0);
    cp_Services().SetCursorOption(0, 0);
    EXPECT_EQ(s.optionActive, 0);
    EXPECT_EQ(input_Services().SnapOption(), 0);
    input_Services().SetSnapOption(1);
    EXPECT_EQ(s.optionActive, 1);
    key_Services().ToggleSnapFilter(5);
    EXPECT_EQ(s.GetSnapFilter(-5), 1);
    key_Services().ToggleCursorOption(1);
    EXPECT_EQ(s.optionEnabled, 0);
    key_Services().ToggleCursorOption(1);
    key_Services().SetWorkPlaneSnap(1);
    EXPECT_EQ(key_Services().WorkPlaneSnap(), 1);
    input_Services().SetSnapFilter(-18, false, false);
    EXPECT_FALSE(input_Services().SnapFilter(-18));
    input_Services().SaveSnapState();
    EXPECT_TRUE(input_Services().SnapFilter(-18));
    EXPECT_EQ(input_Services().PickAperture(), s.hitRadius);
    s.ToggleSnapFilter(5);
    key_Services().SetWorkPlaneSnap(0);

    // A menu command's reset forgets the tracked points.
    s.trackedCount = 3;
    shell_Services().SnapReset();
    EXPECT_EQ(s.trackedCount, 0);
}

// The status window with a picture button, a ticked check box and a number
// field, and a prompt, drawn as the geometry says: straight into an image.
TEST_F(StatusWindow, TheWindowEqualsAReferenceDrawnStraightIntoAnImage) {
    bar_->Reset();
    bar_->SetField(ENTRYBAR_PICTURE, 0, 1, kPicture, 0, "", "Objects");
    bar_->SetField(ENTRYBAR_CHECK, 1, 0, 1.0, 0, "Copy", "");
    bar_->SetField(ENTRYBAR_NUMBER, 2, 0, 42.0, 0, "L", "");
    bar_->ClearFocus();
    bar_->Draw();
    ui_ShowStatus(1, 0, "Pick the first point");
    const QImage shown = Image(gStatusWindow);
    ASSERT_EQ(shown.height(), STATUS_WINDOW_HEIGHT);
    const int16_t w = static_cast<int16_t>(shown.width());
    ASSERT_GT(w, 300);

    QImage reference(shown.size(), QImage::Format_ARGB32);
    reference.fill(Qt::white);
    {
        Win2dImageDC dc(&reference);
        dc.bkMode = BK_TRANSPARENT;
        win2d_PortGuard port(&dc);
        win2d_SetFont(0, 10, 0x80);
        win2d_SetPenStyle(1, 1, 1);
        auto color = [](int code) { win2d_SetColor(win2d_GetSystemColor(code, nullptr)); };
        // The bar: its face and etched border (the window is 41 pixels high, baseline 22).
        win2d_SetColor(Menu());
        win2d_FillRect(2, 0, 2, w, 39, 0);
        color(0);
        win2d_DrawLine(0, 0, w, 0);
        win2d_DrawLine(0, 40, w, 40);
        color(1);
        win2d_DrawLine(0, 1, w, 1);
        win2d_DrawLine(0, 39, w, 39);
        // The picture button from x 5, 35 wide, 39 high, its picture inside.
        win2d_DrawBitmap(1, 6, 4, 37, 39, kPicture, 0);
        // The check box from x 40 to 85: label, box and cross, then its separator.
        color(3);
        win2d_DrawText(65, 24, "Copy");
        win2d_FrameRect(50, 12, 62, 26);
        win2d_DrawLine(50, 12, 62, 26);
        win2d_DrawLine(50, 26, 62, 12);
        color(0);
        win2d_DrawLine(40, 5, 40, 35);
        color(1);
        win2d_DrawLine(41, 5, 41, 35);
        // The number field from x 85 to 143.
        color(3);
        win2d_DrawText(88, 22, "L");
        win2d_DrawText(95, 22, " 42.0");
        win2d_FrameRect(95, 10, 140, 24);
        color(0);
        win2d_DrawLine(85, 5, 85, 35);
        color(1);
        win2d_DrawLine(86, 5, 86, 35);
        // The last separator, 6 left of where the status line starts (x 150).
        color(0);
        win2d_DrawLine(144, 5, 144, 35);
        color(1);
        win2d_DrawLine(145, 5, 145, 35);
        // The prompt.
        win2d_SetColor(Menu());
        win2d_FillRect(2, 150, 2, w, 26, 0);
        color(3);
        win2d_DrawText(152, 24, "Pick the first point");
    }
    EXPECT_EQ(bar_->statusTextLeft, 150);
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), reference)
        << Differences(shown.convertToFormat(QImage::Format_ARGB32), reference);

    // The readout in the edit-bar window, right of x 300.
    ui_ShowCursorCoords(2, 0, 0);
    gSCData->snap.point = Pt3D(3, 4, 0);
    ui_ShowCursorCoords(10, 50, 60);
    const QImage strip = Image(gEditBarWindow);
    QImage readout = strip.convertToFormat(QImage::Format_ARGB32);
    {
        Win2dImageDC dc(&readout);
        dc.bkMode = BK_TRANSPARENT;
        dc.bkColor = win2d_SysColorRef(kMenuColor);
        win2d_PortGuard port(&dc);
        win2d_SetFont(0, 10, 0x80);
        win2d_FillRect(1, 300, 26, static_cast<int16_t>(readout.width()),
                       static_cast<int16_t>(readout.height()), 0);
        win2d_SetColor(win2d_GetSystemColor(kTextCode, nullptr));
        // Three decimals: boxes 90 wide from 325, 438 and 551.
        const char* labels[3] = {"X=", "Y=", "Z="};
        const double values[3] = {3, 4, 0};
        for (int i = 0; i < 3; ++i) {
            const int16_t x = static_cast<int16_t>(305 + 113 * i);
            win2d_DrawText(x, 39, labels[i]);
            win2d_DrawText(static_cast<int16_t>(x + 21), 39, ui_CoordText(values[i]).c_str());
        }
    }
    EXPECT_EQ(strip.convertToFormat(QImage::Format_ARGB32), readout)
        << Differences(strip.convertToFormat(QImage::Format_ARGB32), readout);
}

}  // namespace
}  // namespace torvex::test

// The journal file: what recording writes, how playback reads events and
// command lines, nesting, the names a journal may use, pauses, note windows,
// and the Record, Stop and Play commands with their questions and messages.
#include <chrono>
#include <filesystem>

#include "modeling/display/window/window_table.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "platform/win/winpaint.h"
#include "tests/journal/journal_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

using Clock = std::chrono::steady_clock;

// Each line is returned without its CR LF. Text left after the last CR LF fails the check below
// but not the caller, which still gets the lines found so far; empty input gives an empty list and
// passes.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The step of two skips both characters of the terminator, so after a well-formed file start
    // equals the size.
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "every line ends in CR LF";
    return lines;
}

// Makes the fake menu bar run the journal commands, and a command that writes
// what a dialog it opened would write.
class MenuServices : public FakeServices {
  public:
    // The base class is called first, so its own handling of the command comes before the
    // journal's. The Record and Stop ids go straight to the journal, so a test drives them through
    // the same WM_COMMAND path as a menu pick.
    MenuInvokeResult InvokeMenuCommand(uint16_t id) override {
        FakeServices::InvokeMenuCommand(id);
        if (id == 51723)
            journal_File().Record();
        if (id == 51724)
            journal_File().Stop();
        // Stands in for a command whose dialog produces input while the command is still running:
        // the key is written before this call returns. That makes the order of the two lines in
        // the file visible to the test.
        if (id == 33038) {
            JournalEvent inside{0, 0, WM_KEYDOWN, 900, 0, 0, 'D', 0};
            Journal::WriteEvent(inside);
        }
        return MenuInvokeResult::InvokedMain;
    }
};

// A line holds the event's first four members, then wParam, two blanks, the two coordinates and a
// trailing text. For the click, 0x00140010 is 20 * 65536 + 16 = 1310736, and the message number is
// 513.
TEST_F(JournalTest, WritesSkipRepeatsThatDifferOnlyInTimeAndReachTheFileAtOnce) {
    AddDrawingWindow(0);
    const std::string path = dir_.file("rec.wj");
    ASSERT_TRUE(journal_File().StartRecording(path));
    JournalEvent down{0, 0x00140010, WM_LBUTTONDOWN, 1000, 16, 20, 1, 0};
    Journal::WriteEvent(down);
    // The recording is still open here, so the bytes can be read back only if the write was
    // flushed.
    EXPECT_EQ(ReadFileBytes(path), "0 1310736 513 1000 1  16 20  \r\n") << "flushed before the next event";
    // With nothing but the time changed from 1000 to 1016, the next write is dropped.
    down.time = 1016;
    Journal::WriteEvent(down);
    JournalEvent typed{0, 1, WM_CHAR, 1100, 0, 0, 'a', 'a'};
    Journal::WriteEvent(typed);
    // The same click once more, but the typed key now lies between. The comparison is with the
    // last event written, not with earlier ones, so this one goes to the file with its time of
    // 1016.
    Journal::WriteEvent(down);
    // Four writes were asked for and one was skipped; the counter follows the lines in the file.
    EXPECT_EQ(journal_File().EventCounter(), 3);
    journal_File().Stop();
    EXPECT_EQ(Lines(ReadFileBytes(path)),
              (std::vector<std::string>{"0 1310736 513 1000 1  16 20  ",
                                        "0 1 258 1100 97  0 0 Keyboard hit, char=a",
                                        "0 1310736 513 1016 1  16 20  "}));
    EXPECT_TRUE(journal_.boxes.empty()) << "stopping a recording shows nothing";
}

// The command must be on file before it runs, because on playback the dialog has to be open before
// its key arrives. Written afterwards, the key 'D' would come first.
TEST_F(JournalTest, MenuCommandsAreWrittenBeforeWhatTheyRunAndRecordAndStopNever) {
    MenuServices menus;
    // The services are held by pointer to a local object, so the fixture's own are put back before
    // the test ends.
    win_SetServices(&menus);
    AddDrawingWindow(0);
    journal_.path = dir_.file("menus.wj");
    // SendMessage returns only after the command has been handled, so the recording state can be
    // checked on the next line.
    SendMessage(frame_, WM_COMMAND, 51723, 0);  // Record
    ASSERT_TRUE(journal_File().IsRecording(0));
    SendMessage(frame_, WM_COMMAND, 33038, 0);  // a command that opens a dialog
    SendMessage(frame_, WM_COMMAND, 51724, 0);  // Stop
    EXPECT_FALSE(journal_File().IsRecording(0));
    // The third field of the first line is the command id 33038. Neither 51723 nor 51724 appears,
    // although Stop was invoked while the recording was open.
    EXPECT_EQ(Lines(ReadFileBytes(journal_.path)),
              (std::vector<std::string>{"0 22226 33038 1 0  0 0  ", "0 0 256 900 68  0 0  "}));
    EXPECT_EQ(journal_.chosen, (std::vector<std::string>{"save"}));
    win_SetServices(&services_);
}

// ReadAll gives a key code for each event and -1 where a journal ends. The inner journal's -1
// therefore stands between 'C' and 'B', and the second -1 is the outer one's.
TEST_F(JournalTest, ANestedJournalReturnsToTheNextLineAndOnlyTheOutermostEndReports) {
    std::filesystem::create_directory(dir_.path() / "sub");
    Write("outer.wj", {Key('A'), "LOADJOURN : sub/inner.wj", Key('B')});
    Write("sub/inner.wj", {"comment lines are skipped", Key('C')});
    ASSERT_TRUE(journal_File().Play("outer.wj", Folder()));
    EXPECT_EQ(ReadAll(), (std::vector<int>{'A', 'C', -1, 'B', -1}));
    EXPECT_EQ(journal_.boxes, (std::vector<std::string>{"1 Journal Playback Complete! / Journal"}));
    // The count runs on across the nested journal: A, C and B, without the ends or the skipped
    // comment line.
    EXPECT_EQ(journal_File().EventCounter(), 3);
}

// Each journal loads the next before its own key. With j0 to j9 open, ten levels are in use, so
// the load of j10 is refused. That file exists, so the depth is the reason and not a missing file.
TEST_F(JournalTest, AnEleventhLevelIsRefusedWithALogLineAndReadingGoesOn) {
    for (int n = 0; n <= 10; ++n)
        Write("j" + std::to_string(n) + ".wj",
              {"LOADJOURN : j" + std::to_string(n + 1) + ".wj", Key('0' + n)});
    LogCapture log;
    ASSERT_TRUE(journal_File().Play("j0.wj", Folder()));
    // Since the load precedes the key, the deepest journal delivers first: '9', its end, '8', its
    // end, and so on down to '0'.
    std::vector<int> expected;
    for (int n = 9; n >= 0; --n)
        expected.insert(expected.end(), {'0' + n, -1});
    EXPECT_EQ(ReadAll(), expected);
    EXPECT_TRUE(log.Contains("LOADJOURN j10.wj refused")) << log.Text();
    // The one box is the completion message; a refusal goes to the log alone.
    EXPECT_EQ(journal_.boxes.size(), 1u);
}

// Eight lines each loading the journal itself would open 2 * 8^10 journals
// before the depth bound ends each chain, logging a refusal every time.
TEST_F(JournalTest, JournalsLoadingThemselvesOpenABoundedNumberAndLogOnce) {
    // No line here is an event, so the reading can yield nothing but ends.
    Write("a.wj", std::vector<std::string>(8, "LOADJOURN : a.wj"));
    LogCapture log;
    ASSERT_TRUE(journal_File().Play("a.wj", Folder()));
    const std::vector<int> ends = ReadAll(10 * JOURNAL_MAX_OPENED);
    EXPECT_FALSE(journal_File().IsPlaying()) << "the playback ended";
    EXPECT_EQ(ends, std::vector<int>(JOURNAL_MAX_OPENED + 1, -1)) << "the outermost and each journal opened";
    size_t refusals = 0;
    // Stepping one character past each match keeps find from returning the same one again.
    for (size_t at = 0; (at = log.Text().find("refused", at)) != std::string::npos; ++at)
        ++refusals;
    EXPECT_EQ(refusals, 2u) << "once for the depth, once for the count:\n" << log.Text();
    EXPECT_TRUE(log.Contains("levels deep"));
    EXPECT_TRUE(log.Contains("nested journals"));

    // The next playback counts afresh and logs again.
    LogCapture again;
    // The second capture is opened after the first playback, so what it holds comes from this one.
    // A limit or a logged-once mark carried over would leave it without the message or shorten the
    // list of ends.
    ASSERT_TRUE(journal_File().Play("a.wj", Folder()));
    EXPECT_EQ(ReadAll(10 * JOURNAL_MAX_OPENED).size(), static_cast<size_t>(JOURNAL_MAX_OPENED + 1));
    EXPECT_TRUE(again.Contains("nested journals"));
}

// A symbolic link in the journal's folder is followed only where it stays inside.
TEST_F(JournalTest, SymbolicLinksLeadingOutOfTheJournalsFolderAreRefused) {
    namespace fs = std::filesystem;
    // The journal's folder will be demo; secret.wj, model.tx and the folder outside lie beside it.
    // The targets exist, so a refusal comes from where they are and not from a failed open.
    fs::create_directories(dir_.path() / "demo" / "parts");
    fs::create_directories(dir_.path() / "outside");
    Write("secret.wj", {Key('S')});
    Write("outside/deep.wj", {Key('D')});
    Write("demo/parts/ok.wj", {Key('K')});
    WriteFileBytes(dir_.file("model.tx"), "not a model");
    fs::create_symlink(dir_.path() / "secret.wj", dir_.path() / "demo" / "link.wj");
    // A relative target is resolved from the folder that holds the link, so this one also leads to
    // secret.wj above demo.
    fs::create_symlink("../secret.wj", dir_.path() / "demo" / "relative.wj");
    // Here the link is a folder in the middle of the path. The name out/deep.wj contains no "..",
    // so looking at the text of the name alone would let it through.
    fs::create_symlink(dir_.path() / "outside", dir_.path() / "demo" / "out");
    fs::create_symlink(dir_.path() / "model.tx", dir_.path() / "demo" / "model.tx");
    // The counterpart that must keep working: a link whose target stays below demo. It gives the
    // 'K' in the expected keys.
    fs::create_symlink("parts/ok.wj", dir_.path() / "demo" / "inside.wj");
    Write("demo/main.wj", {"LOADJOURN : link.wj", "LOADJOURN : relative.wj", "LOADJOURN : out/deep.wj",
                           "LOADTS : model.tx", "LOADJOURN : inside.wj", Key('M')});
    LogCapture log;
    ASSERT_TRUE(journal_File().Play("main.wj", Folder() + "demo/"));
    // Refused lines leave no entry, not even an end, and reading goes on with the next line.
    EXPECT_EQ(ReadAll(), (std::vector<int>{'K', -1, 'M', -1}));
    for (const char* refused : {"LOADJOURN link.wj refused", "LOADJOURN relative.wj refused",
                                "LOADJOURN out/deep.wj refused", "LOADTS model.tx refused"})
        EXPECT_TRUE(log.Contains(refused)) << refused << "\n" << log.Text();
    EXPECT_FALSE(log.Contains("inside.wj refused"));
}

// Covers names that lead out by their text alone: an absolute path, a leading "..", and
// parts/../../escape.wj, which enters a real subfolder and then climbs two levels to land beside
// demo. A name in a subfolder is still accepted.
TEST_F(JournalTest, NestedJournalsAndModelsAreNamedInsideTheJournalsFolderOnly) {
    std::filesystem::create_directories(dir_.path() / "demo" / "parts");
    Write("escape.wj", {Key('X')});
    Write("demo/parts/ok.wj", {Key('K')});
    Write("demo/main.wj",
          {"LOADJOURN : " + dir_.file("escape.wj"), "LOADJOURN : ../escape.wj",
           "LOADJOURN : parts/../../escape.wj", "LOADTS : ../model.tx", "LOADJOURN : parts/ok.wj", Key('M')});
    LogCapture log;
    ASSERT_TRUE(journal_File().Play("main.wj", Folder() + "demo/"));
    EXPECT_EQ(ReadAll(), (std::vector<int>{'K', -1, 'M', -1}));
    // The log quotes the name as the journal wrote it, not the path it resolves to.
    EXPECT_TRUE(log.Contains("LOADJOURN " + dir_.file("escape.wj") + " refused"));
    EXPECT_TRUE(log.Contains("LOADJOURN ../escape.wj refused"));
    EXPECT_TRUE(log.Contains("LOADJOURN parts/../../escape.wj refused"));
    EXPECT_TRUE(log.Contains("LOADTS ../model.tx refused"));
}

TEST_F(JournalTest, LongLinesAndFieldsAreReadWholeAndDelaysFollowTheCommands) {
    // A reader that cut lines at a fixed size could take the tail of digits for a separate event
    // line; likewise the 3 after a hundred blanks would be lost.
    Write("long.wj", {"REPAINT" + std::string(600, ' ') + "9 9 9 9 9 9 9",  // no event hides in its tail
                      "DELAY :" + std::string(100, ' ') + "3", Key('1'), "NODELAY", Key('2'), "RESTOREDELAY",
                      Key('3'), "DELAY : x", Key('4'), Key('5') + "\r\n1 2 3 4 5 6"});
    ASSERT_TRUE(journal_File().Play("long.wj", Folder()));
    std::vector<int> delays;
    JournalEvent e;
    while (journal_File().ReadEvent(&e))
        delays.push_back(e.wParam * 100 + journal_File().EventDelay());
    EXPECT_EQ(delays,
              (std::vector<int>{'1' * 100 + 3, '2' * 100 + 0, '3' * 100 + 3, '4' * 100 + 3, '5' * 100 + 3}))
        << "an unreadable DELAY changes nothing; an unterminated last line is not read";
}

// The question has to come before anything is touched: after a No the model, the window title and
// the playing state must all be as before. A Yes deletes the model and puts the journal's name in
// the title.
TEST_F(JournalTest, PlayOnANonEmptyModelAsksAndANoLeavesEverythingAsItWas) {
    HWND w = AddDrawingWindow(0);
    globals->CurDrawWindow = 0;
    SetWindowText(w, "Drawing1");
    model_.Append(new Dot);
    model_.Append(new Dot);
    Write("demo.wj", {Key('A')});
    journal_.answer = 0;
    EXPECT_FALSE(journal_File().Play("demo.wj", Folder()));
    EXPECT_EQ(model_.Count(), 2);
    EXPECT_FALSE(journal_File().IsPlaying());
    char title[32] = {};
    GetWindowText(w, title, sizeof title);
    EXPECT_STREQ(title, "Drawing1");
    EXPECT_EQ(journal_.boxes, (std::vector<std::string>{"2 Ok to delete current drawing data? / Journal"}));

    journal_.answer = 1;
    EXPECT_TRUE(journal_File().Play("demo.wj", Folder()));
    EXPECT_EQ(model_.Count(), 0);
    EXPECT_TRUE(journal_File().IsPlaying());
    GetWindowText(w, title, sizeof title);
    EXPECT_STREQ(title, "demo.wj");
    EXPECT_TRUE(Calls().end() != std::find(Calls().begin(), Calls().end(), "activate 0 1"))
        << "the drawing reset";

    // An empty model asks nothing; CLEARFILE deletes without asking.
    journal_.boxes.clear();
    // Stopping the playback started above shows the completion message, which is the one box
    // expected at the end.
    journal_File().Stop();
    Write("clear.wj", {"CLEARFILE", Key('B')});
    ASSERT_TRUE(journal_File().Play("clear.wj", Folder()));
    // Added after Play, which therefore found an empty model and had nothing to ask. The deletion
    // is left to CLEARFILE, which runs inside the next ReadEvent, before that call returns 'B'.
    model_.Append(new Dot);
    JournalEvent e;
    EXPECT_TRUE(journal_File().ReadEvent(&e));
    EXPECT_EQ(model_.Count(), 0);
    EXPECT_EQ(journal_.boxes, (std::vector<std::string>{"1 Journal Playback Complete! / Journal"}))
        << "only the Stop of the first playback";
}

TEST_F(JournalTest, TheCommandsSwitchTheJournalMenuRowsAndStopReportsAPlaybackOnce) {
    std::filesystem::create_directory(dir_.path() / "sub");
    Write("outer.wj", {"LOADJOURN : sub/inner.wj", Key('A')});
    // Two keys, so that after reading 'B' the inner journal is still open and Stop has two levels
    // to close.
    Write("sub/inner.wj", {Key('B'), Key('C')});
    journal_.path = dir_.file("outer.wj");
    journal_File().SetEventDelay(0);
    // Unlike Play, the command takes no name; the file comes from the path the fixture's file
    // dialog hands back.
    journal_File().PlayCommand();
    EXPECT_EQ(journal_File().EventDelay(), 1) << "Play starts at the normal pace";
    JournalEvent e;
    ASSERT_TRUE(journal_File().ReadEvent(&e));
    EXPECT_EQ(journal_File().Level(), 1);
    // Drops the menu calls made by Play, so the comparison below sees just those of Stop.
    Calls().clear();
    journal_File().Stop();
    EXPECT_FALSE(journal_File().IsPlaying());
    EXPECT_EQ(journal_File().Level(), 0);
    EXPECT_EQ(journal_.boxes.size(), 1u);
    // Row 12 is enabled while a journal runs, rows 11 and 13 while none does; starting the
    // recording below gives the exact opposite. The order of the calls is compared too.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"enable 202 11 1", "enable 202 12 0", "enable 202 13 1"}));

    Calls().clear();
    journal_.path = dir_.file("new.wj");
    journal_File().Record();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"enable 202 11 0", "enable 202 12 1", "enable 202 13 0"}));
    EXPECT_TRUE(journal_File().IsRecording(0));
    journal_File().Stop();
    EXPECT_EQ(journal_.boxes.size(), 1u) << "no message for a recording";

    // An empty path is how the fixture's file dialog reports a cancel.
    journal_.path.clear();
    journal_File().Record();
    EXPECT_FALSE(journal_File().IsRecording(0)) << "a cancelled dialog records nothing";
    // The parent folder does not exist, so creating the file fails after a name was chosen.
    journal_.path = dir_.file("missing-folder/x.wj");
    journal_File().Record();
    EXPECT_FALSE(journal_File().IsRecording(0)) << "a file that cannot be made clears the flag";
}

// The key is merely posted, so it is ReadEvent itself that has to find it in the queue. It does so
// before handing out 'A', and the playback closes with both keys unread.
TEST_F(JournalTest, EscapeEndsThePlaybackAtOnce) {
    HWND w = AddDrawingWindow(0);
    Write("demo.wj", {Key('A'), Key('B')});
    ASSERT_TRUE(journal_File().Play("demo.wj", Folder()));
    PostMessage(w, WM_KEYDOWN, VK_ESCAPE, 1);
    JournalEvent e;
    EXPECT_FALSE(journal_File().ReadEvent(&e));
    EXPECT_FALSE(journal_File().IsPlaying());
    EXPECT_EQ(globals->EscapePressed(), 1);
    EXPECT_EQ(journal_.boxes.size(), 1u);
}

TEST_F(JournalTest, PausesSleepWithoutDispatchingAnything) {
    HWND w = AddDrawingWindow(0);
    // Empties the queue of what creating the window left there; otherwise the length of 1 checked
    // below would not stand for the click alone.
    Drain();
    // Neither of the first two lines is an event, so a single ReadEvent works through both pauses
    // before it returns 'A', and the measured time covers their sum.
    Write("pause.wj", {"TOOLTIP : 10 10 : 15 : tip", "NOTE : 5 5 : 10 : note", Key('A')});
    ASSERT_TRUE(journal_File().Play("pause.wj", Folder()));
    PostMessage(w, WM_LBUTTONDOWN, 0, 0);
    Calls().clear();
    const Clock::time_point start = Clock::now();
    JournalEvent e;
    ASSERT_TRUE(journal_File().ReadEvent(&e));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(250));
    // Had a pause pumped messages, the posted click would have been taken out and handed to the
    // drawing window in the middle of the playback.
    EXPECT_EQ(qwin_QueueLength(), 1u) << "the click waits";
    EXPECT_TRUE(Calls().empty());
}

TEST_F(JournalTest, NoteWindowsShowTheirLinesAndCloseAfterTheirDuration) {
    font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Arial", true}}; });
    // The table is cleared and loaded again so that it is built from the one-family source set
    // above and not from fonts loaded earlier.
    font_Table().Clear();
    font_LoadFonts();
    Write("notes.wj",
          {"FONTTYPE : Arial Bold", "FONTSIZE : 12", "WINDOWNOTE : 100 100 300 160 : 120 : First line/Second",
           Key('A'), Key('B'), "WINDOWNOTE : 100 100 300 160 : -20 : brief", Key('C')});
    // Sets the program's clock by hand, so the note's age is exact and does not depend on how fast
    // the test runs.
    qwin_ClockFollow(10000);
    ASSERT_TRUE(journal_File().Play("notes.wj", Folder()));
    Win2dDC* port = win2d_GetCurrentDC();
    JournalEvent e;
    ASSERT_TRUE(journal_File().ReadEvent(&e));
    EXPECT_EQ(win2d_GetCurrentDC(), port) << "the note leaves the drawing port as it was";
    // The style word is split off the name: "Arial Bold" selects the table entry of Arial.
    EXPECT_EQ(journal_File().NoteFont(), font_IndexByName("Arial"));
    const int16_t note = journal_File().NoteWindow();
    ASSERT_NE(note, 0);
    QImage image = *qwin_WindowImage(win_TableWindow(note));
    // The mask removes the alpha byte, leaving red, green and blue.
    EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0xFFFF00u) << "yellow";
    // Yellow has a qGray of about 215, far above 100, so the background is not counted and the sum
    // is that of the text's pixels.
    auto darkInRows = [&](int top, int bottom) {
        int dark = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        return dark;
    };
    EXPECT_GT(darkInRows(8, 18), 10) << "line 1 above its baseline at 18";
    EXPECT_GT(darkInRows(26, 36), 10) << "line 2 above its baseline at 36";
    EXPECT_EQ(darkInRows(40, 59), 0);

    // A second has 60 ticks: 2000 ms are 120 ticks, equal to the duration, and the note stays. At
    // 2100 ms it is 126 ticks old, and the next line read closes it.
    qwin_ClockFollow(10000 + 2000);  // 120 ticks: not more than the duration
    ASSERT_TRUE(journal_File().ReadEvent(&e));
    EXPECT_TRUE(win_IsValidWindow(note));
    qwin_ClockFollow(10000 + 2100);
    const Clock::time_point start = Clock::now();
    // This one call does three things in turn: it closes the first note, shows the second for its
    // whole duration of 20 and closes it, then returns 'C'.
    ASSERT_TRUE(journal_File().ReadEvent(&e));
    EXPECT_FALSE(win_IsValidWindow(note)) << "closed at the first line read after its duration";
    EXPECT_EQ(journal_File().NoteWindow(), 0) << "a negative duration closes at once";
    // This test adds no drawing window, so a count of zero means the records of both notes are
    // gone.
    EXPECT_EQ(gWindows.count, 0) << "no record left in the table";
    // Measured with the steady clock, since the program's clock is being held: the second note
    // took real time to show.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(200));
    // The clock and the family source are global and would otherwise carry over into later tests.
    qwin_ClockLive();
    font_SetFamilySource(nullptr);
}

// A NOTE is drawn into the drawing window itself, with no window of its own, so the test looks for
// the text in that window's image.
TEST_F(JournalTest, ANoteAtXMinusOneIsCentredInTheCurrentDrawingWindow) {
    font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Arial", true}}; });
    font_Table().Clear();
    font_LoadFonts();
    HWND w = AddDrawingWindow(0, 0, 0, 240, 120);
    globals->CurDrawWindow = 0;
    RECT client{};
    // The centre is taken from the client width, which need not be the 240 asked for.
    GetClientRect(w, &client);
    win2d_PortGuard port(win2d_WindowDC(w));
    win2d_SetPaletteColor(0);
    Write("note.wj", {"NOTE : -1 40 : 1 : Centred note", Key('A')});
    ASSERT_TRUE(journal_File().Play("note.wj", Folder()));
    JournalEvent e;
    ASSERT_TRUE(journal_File().ReadEvent(&e));
    QImage image = *qwin_WindowImage(w);
    // The box starts inside out. If no dark pixel is found, right stays -1 and the check after the
    // loop fails instead of comparing meaningless bounds.
    int left = image.width(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left);
    // Blank space at the sides of the first and last letters shifts the ink slightly from the true
    // centre, hence the 3 pixels.
    EXPECT_NEAR((left + right) / 2.0, client.right / 2.0, 3.0);
    // No letter of "Centred note" reaches below the baseline, so the lowest dark row lies close to
    // 40; the two bounds leave room for rounding and smoothing.
    EXPECT_LE(bottom, 43) << "the baseline at 40";
    EXPECT_GE(bottom, 38);
    font_SetFamilySource(nullptr);
}

}  // namespace
}  // namespace torvex::test

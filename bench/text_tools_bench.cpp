// The text entry typed into a drawing window of the program (Qt offscreen,
// 640 x 480) and the text menus' check marks.
//
// What it shows:
//   EntryVsNullPlayback  a journal of 2,000 keystrokes (ten letters, then ten
//                   Backspaces, and so on, so that the text stays short; the
//                   last ten letters stay), a pointer move after every tenth and a wheel zoom
//                   after every 250th, which the echo follows) ended by
//                   Escape, replayed into text_EditAtPoint (the echo, the
//                   caret, the following of the zoom) against the same
//                   records played through the central getter by a loop that
//                   draws nothing; in turn in one loop. Before timing the
//                   entry must end on Escape with the text the keys make.
//                   The echo and the caret stand on the window's overlay:
//                   a key changes the text and tells the window which part
//                   to show again; the glyphs are drawn when the window is
//                   shown, which this loop does not wait for. "echoes"
//                   counts the changes of the echo.
//                   "ratio" = entry / null playback (target: at most 2).
//   CheckMarksWith10000Selected  the text menus' check marks and enabled items
//                   refreshed from the selection (text_UpdateMenusFromSelection)
//                   with 10,000 texts selected; "refresh_ms" per refresh
//                   (target: under 5 ms).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/view/view.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/text/text_entry.h"
#include "modeling/tools/text/text_menus.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winevents.h"
#include "platform/win/winmessages.h"
#include "tests/support/harness/journal_builder.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kKeys = 2000;

std::unique_ptr<bench::ProgramWindow> gProgram;

// The records of a journal handed out in turn; when they run out the tool is
// left, as a user leaves it.
class ListJournal : public JournalBackend {
  public:
    void Start(const std::vector<JournalEvent>* events) {
        events_ = events;
        next_ = 0;
        playing_ = true;
        Journal::SessionBegan();
    }
    void Stop() { playing_ = false; }
    bool IsPlaying() override { return playing_; }
    bool IsRecording(int32_t) override { return false; }
    bool ReadEvent(JournalEvent* event) override {
        if (events_ != nullptr && next_ < events_->size()) {
            *event = (*events_)[next_++];
            return true;
        }
        gLeaveTool = 1;
        return false;
    }
    void WriteEvent(const JournalEvent&) override {}
    size_t Read() const { return next_; }

  private:
    const std::vector<JournalEvent>* events_ = nullptr;
    size_t next_ = 0;
    bool playing_ = false;
};

ListJournal gJournal;

void MakeWindow() {
    gProgram = std::make_unique<bench::ProgramWindow>("text_tools", kWidth, kHeight, [] {
        ShellServices& s = shell_Services();
        s.MenuBarBuild();
        s.MenuBarAttach();
        s.StatusBarCreateUpper();
        s.StatusBarCreateLower();
        selection_Port().Create();
    });
    gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    gCurView->SetViewWindow(-40, -30, -200, 40, 30, 200);
    shell_Services().ActivateWindow(globals->CurDrawWindow, 6);
    gWindowsReady = 1;
    gStartingUp = 0;
    Journal::SetBackend(&gJournal);
}

// The keystrokes, the moves and the zooms, then Escape; and the text they make.
std::vector<JournalEvent> EntryJournal(std::string* made) {
    torvex::test::JournalBuilder journal(gProgram->window);
    journal.At(1000);
    made->clear();
    for (int i = 0; i < kKeys + 10; ++i) {
        if (i % 20 >= 10) {
            journal.Key('\b');
            made->pop_back();
        } else {
            const char c = static_cast<char>('a' + i % 26);
            journal.Key(c);
            made->push_back(c);
        }
        if (i % 10 == 9)
            journal.Move(300 + i % 40, 200);
        if (i % 250 == 249) {
            JournalEvent wheel;
            wheel.window = gProgram->window;
            wheel.message = static_cast<int32_t>(WM_MOUSEWHEEL);
            wheel.wParam = static_cast<int32_t>(static_cast<uint32_t>(i % 500 == 249 ? 120 : -120) << 16);
            wheel.x = 300;
            wheel.y = 200;
            wheel.lParam = static_cast<int32_t>(MAKELPARAM(300, 200));
            journal.Record(wheel);
        }
    }
    journal.Escape();
    return journal.Events();
}

uint8_t RunEntry(const std::vector<JournalEvent>& events, std::string* typed) {
    gLeaveTool = 0;
    win_ResetEventState();
    gJournal.Start(&events);
    const uint8_t key = text_EditAtPoint(100, 240, TEXT_ENTRY_ERASE, typed, 1);
    gJournal.Stop();
    gLeaveTool = 0;
    return key;
}

void RunNullPlayback(const std::vector<JournalEvent>& events) {
    gLeaveTool = 0;
    win_ResetEventState();
    gJournal.Start(&events);
    while (gLeaveTool == 0 && gJournal.Read() < events.size()) {
        int16_t x = 0, y = 0, buttons = 0, window = -1;
        uint8_t key = 0;
        win_GetNextEvent(&x, &y, &key, &buttons, &window, WIN_WAIT);
    }
    gJournal.Stop();
    gLeaveTool = 0;
}

void BM_EntryVsNullPlayback(benchmark::State& state) {
    std::string made;
    const std::vector<JournalEvent> events = EntryJournal(&made);
    std::string typed;
    const uint8_t key = RunEntry(events, &typed);
    if (!bench::Agree(state, key == TEXT_KEY_ESCAPE && typed == made,
                      "the entry ended with key " + std::to_string(key) + " and \"" + typed + "\""))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                std::string out;
                RunEntry(events, &out);
            });
        },
        [&] { return bench::TimeOf([&] { RunNullPlayback(events); }); });
    bench::ReportRatio(state, t.ours / static_cast<double>(state.iterations()),
                       t.reference / static_cast<double>(state.iterations()));
    state.counters["echoes"] = text_LastEntryCounts().echoes;
    state.counters["records"] = static_cast<double>(events.size());
}
BENCHMARK(BM_EntryVsNullPlayback)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

void BM_CheckMarksWith10000Selected(benchmark::State& state) {
    std::vector<TextClass*> texts;
    for (int i = 0; i < 10000; ++i) {
        auto* text = new TextClass(Pt3D(i % 100, i / 100, 0));
        text->SetText("selected");
        text->Flags().shown = 1;
        ModelList->Append(text);
        selection_Port().SetEntitySelected(*text, true);
        texts.push_back(text);
    }
    text_UpdateMenusFromSelection(1);
    kelMenuItem* upper =
        gMainMenuBar != nullptr ? gMainMenuBar->GetMenu()->FindItem(kel_CommandId(TEXT_MENU, 6)) : nullptr;
    const bool enabled = upper != nullptr && upper->IsEnabled();
    double seconds = 0.0;
    if (bench::Agree(state, enabled, "the selection items are not enabled with texts selected")) {
        for (auto _ : state)
            seconds += bench::TimeOf([] { text_UpdateMenusFromSelection(1); });
        state.counters["refresh_ms"] = 1000.0 * seconds / static_cast<double>(state.iterations());
    }
    for (TextClass* text : texts)
        selection_Port().SetEntitySelected(*text, false);
    ModelList->Clear(1);
}
BENCHMARK(BM_CheckMarksWith10000Selected)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, MakeWindow, [] {
        Journal::SetBackend(nullptr);
        gProgram->Close();
    });
}

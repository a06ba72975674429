// Journals: playing and recording a journal file of 100,000 events.
//
// What it shows:
//   PlayNoDelay   a journal of "NODELAY" and 100,000 event lines (mouse moves,
//                 key presses and releases to a drawing window) played through
//                 the central getter and the drawing-window procedure, offscreen
//                 (target: 100,000 events per second or more)
//   ParseOnly     the same file read and its lines parsed without the getter,
//                 to show what the journal itself costs per event
//   Record        100,000 distinct events written, each line flushed at once
//                 (target: 50,000 events per second or more)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/drawing_window.h"
#include "bench/qt_main.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/journal/journal_file.h"
#include "modeling/journal/journal_lines.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"

namespace {

constexpr int kEvents = 100000;

std::string Folder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/torvex-journal-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp") + "/";
    }();
    return folder;
}

// The event of step i: mouse moves, with a key press and its release every tenth.
JournalEvent EventOf(int i) {
    JournalEvent e;
    e.window = 0;
    e.time = 1000 + i;
    if (i % 10 == 8 || i % 10 == 9) {
        e.message = i % 10 == 8 ? WM_KEYDOWN : WM_KEYUP;
        e.wParam = 'A';
        e.lParam = 1;
    } else {
        e.message = WM_MOUSEMOVE;
        e.x = 10 + i % 300;
        e.y = 10 + (i / 300) % 200;
        e.lParam = (e.y << 16) | e.x;
    }
    return e;
}

const std::string& PlayFile() {
    static std::string name = [] {
        std::string bytes = "NODELAY\r\n";
        for (int i = 0; i < kEvents; ++i)
            bytes += journal_FormatEvent(EventOf(i));
        std::FILE* f = std::fopen((Folder() + "play.wj").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return std::string("play.wj");
    }();
    return name;
}

// A drawing window with a record in the program's frame; made once.
struct World {
    World() { Journal::SetBackend(&journal_File()); }
    bench::DrawingWindow window{400, 300};
};

World& TheWorld() {
    static World world;
    return world;
}

// Plays the file through the getter until the journal ends; the events read.
int64_t PlayThroughGetter() {
    FileJournal& j = journal_File();
    j.SetEventDelay(0);
    j.Play(PlayFile(), Folder());
    int16_t x, y, buttons, window;
    uint8_t key;
    while (j.IsPlaying())
        win_GetNextEvent(&x, &y, &key, &buttons, &window, WIN_IDLE);
    return j.EventCounter();
}

void PlayNoDelay(benchmark::State& state) {
    TheWorld();
    PlayFile();
    int64_t events = 0;
    for (auto _ : state)
        events += PlayThroughGetter();
    if (events != int64_t(state.iterations()) * kEvents)
        state.SkipWithError("not every event was played");
    state.SetItemsProcessed(events);
}
BENCHMARK(PlayNoDelay)->Unit(benchmark::kMillisecond);

void ParseOnly(benchmark::State& state) {
    const std::string path = Folder() + PlayFile();
    int64_t events = 0;
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        char line[256];
        while (std::fgets(line, sizeof line, f))
            events += journal_ParseEvent(line).has_value();
        std::fclose(f);
    }
    state.SetItemsProcessed(events);
}
BENCHMARK(ParseOnly)->Unit(benchmark::kMillisecond);

void Record(benchmark::State& state) {
    FileJournal& j = journal_File();
    for (auto _ : state) {
        j.StartRecording(Folder() + "record.wj");
        for (int i = 0; i < kEvents; ++i)
            j.WriteEvent(EventOf(i));
        j.Stop();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kEvents);
}
BENCHMARK(Record)->Unit(benchmark::kMillisecond);

// Message boxes of the journal's end are answered at once.
int AnswerAtOnce(HWND, const char*, const char*, UINT) {
    return IDOK;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv, [] { win_SetMessageBoxHandler(AnswerAtOnce); },
        [] {
            journal_File().Reset();
            std::remove((Folder() + "play.wj").c_str());
            std::remove((Folder() + "record.wj").c_str());
            std::remove(Folder().c_str());
        });
}

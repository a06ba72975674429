// What the benchmarks that play journals into the program's input share: the
// journal file behind the journal calls with its completion message answered
// without a box, a writer of journals of mouse events, and the start of a
// playback with no delay.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "modeling/journal/journal_file.h"
#include "modeling/journal/journal_lines.h"
#include "modeling/journal/journal_services.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winevents.h"
#include "platform/win/winconst.h"
#include "platform/win/winmessages.h"

namespace bench {

// Installed while it lives: the journal file as the journal's backend, and the
// playback's services and message port, which answer every message box.
class QuietJournal : public JournalServices, public MessagePort {
  public:
    QuietJournal() {
        journal_SetServices(this);
        message_SetPort(this);
        Journal::SetBackend(&journal_File());
    }
    ~QuietJournal() {
        Journal::SetBackend(nullptr);
        journal_SetServices(nullptr);
        message_SetPort(nullptr);
    }
    QuietJournal(const QuietJournal&) = delete;
    QuietJournal& operator=(const QuietJournal&) = delete;
    int MessageBox(int, const std::string&, const std::string&) override { return 1; }
};

// Writes a journal file of mouse events in window 0, their times a millisecond
// apart from 1000.
class JournalWriter {
  public:
    explicit JournalWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}
    ~JournalWriter() { std::fclose(file_); }
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    void Mouse(uint32_t message, int32_t x, int32_t y, int32_t wParam) {
        event_.message = static_cast<int32_t>(message);
        event_.x = x;
        event_.y = y;
        event_.lParam = static_cast<int32_t>(MAKELPARAM(x, y));
        event_.wParam = wParam;
        event_.time = time_++;
        const std::string line = journal_FormatEvent(event_);
        std::fwrite(line.data(), 1, line.size(), file_);
    }

  private:
    std::FILE* file_;
    JournalEvent event_;
    int32_t time_ = 1000;
};

// Starts the journal's playback with no delay, from a fresh event state: every
// run plays the same times, and the last run's press must not pair with this
// one's into a double click. False when it does not play.
inline bool StartPlayback(const std::string& journal) {
    gLeaveTool = 0;
    win_ResetEventState();
    journal_File().SetEventDelay(0);
    if (!journal_File().Play(journal, ""))
        return false;
    journal_File().SetEventDelay(0);
    return true;
}

}  // namespace bench

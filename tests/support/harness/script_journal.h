// A journal of records given by a test, played through the real getter in
// place of live input. When the script runs out it raises gLeaveTool instead
// of letting the getter wait for live input, so a loop that asks for more
// than the script holds ends, and the test sees RanOut().
#pragma once

#include <vector>

#include "modeling/shell/app_state.h"
#include "modeling/windows/journal.h"

namespace torvex::test {

class ScriptJournal : public JournalBackend {
  public:
    void Start(std::vector<JournalEvent> events) {
        events_ = std::move(events);
        next_ = 0;
        playing_ = true;
        ranOut_ = false;
        Journal::SessionBegan();
    }
    void Stop() { playing_ = false; }
    bool RanOut() const { return ranOut_; }
    // Records not read yet.
    size_t Left() const { return events_.size() - next_; }

    bool IsPlaying() override { return playing_; }
    bool IsRecording(int32_t) override { return false; }
    bool ReadEvent(JournalEvent* event) override {
        if (next_ < events_.size()) {
            *event = events_[next_++];
            return true;
        }
        ranOut_ = true;
        gLeaveTool = 1;
        return false;
    }
    void WriteEvent(const JournalEvent&) override {}

  private:
    std::vector<JournalEvent> events_;
    size_t next_ = 0;
    bool playing_ = false;
    bool ranOut_ = false;
};

}  // namespace torvex::test

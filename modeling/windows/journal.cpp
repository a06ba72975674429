// The journal calls and the in-memory recorder (see journal.h).
#include "modeling/windows/journal.h"

namespace {
JournalBackend* gBackend = nullptr;
uint64_t gSessions = 0;
}  // namespace

int32_t journal_ControlWindow(int16_t index, int32_t controlId) {
    if (index < 0 || index >= JOURNAL_CONTROL_UNIT)
        return 0;
    const int32_t slot =
        controlId >= 0 && controlId <= JOURNAL_CONTROL_MAX_ID ? controlId : JOURNAL_CONTROL_BY_POINT;
    return JOURNAL_CONTROL_BASE + JOURNAL_CONTROL_UNIT * slot + index;
}

bool journal_SplitControlWindow(int32_t window, int16_t* index, int32_t* slot) {
    if (window < JOURNAL_CONTROL_BASE)
        return false;
    const int32_t field = window - JOURNAL_CONTROL_BASE;
    if (field / JOURNAL_CONTROL_UNIT > JOURNAL_CONTROL_BY_POINT)
        return false;
    if (index)
        *index = static_cast<int16_t>(field % JOURNAL_CONTROL_UNIT);
    if (slot)
        *slot = field / JOURNAL_CONTROL_UNIT;
    return true;
}

MemoryJournal& journal_MemoryRecorder() {
    static MemoryJournal recorder;
    return recorder;
}

JournalBackend& Journal::Backend() {
    return gBackend ? *gBackend : journal_MemoryRecorder();
}

void Journal::SetBackend(JournalBackend* backend) {
    gBackend = backend;
}

bool Journal::IsPlaying() {
    return Backend().IsPlaying();
}

bool Journal::IsRecording(int32_t captureArg) {
    return Backend().IsRecording(captureArg);
}

bool Journal::ReadEvent(JournalEvent* event) {
    return event && Backend().IsPlaying() && Backend().ReadEvent(event);
}

void Journal::WriteEvent(const JournalEvent& event) {
    if (Backend().IsRecording(0))
        Backend().WriteEvent(event);
}

void Journal::SessionBegan() {
    ++gSessions;
}

uint64_t Journal::SessionCount() {
    return gSessions;
}

void MemoryJournal::StartRecording() {
    events_.clear();
    next_ = 0;
    playing_ = false;
    recording_ = true;
    Journal::SessionBegan();
}

void MemoryJournal::StartPlayback() {
    next_ = 0;
    recording_ = false;
    playing_ = true;
    Journal::SessionBegan();
}

void MemoryJournal::StartPlayback(std::vector<JournalEvent> events) {
    events_ = std::move(events);
    StartPlayback();
}

void MemoryJournal::Stop() {
    playing_ = false;
    recording_ = false;
}

bool MemoryJournal::ReadEvent(JournalEvent* event) {
    if (!playing_ || next_ >= events_.size()) {
        playing_ = false;
        return false;
    }
    *event = events_[next_++];
    return true;
}

void MemoryJournal::WriteEvent(const JournalEvent& event) {
    if (recording_)
        events_.push_back(event);
}

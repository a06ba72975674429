// The journal calls and the in-memory recorder (see journal.h).
#include "modeling/windows/journal.h"

namespace {
JournalBackend* gBackend = nullptr;
uint64_t gSessions = 0;
}  // namespace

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

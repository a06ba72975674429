// Journals: the record of one input event, and the four calls through which
// the event layer records and plays them.
//
// While a journal is recorded, the central event getter writes every message it
// dispatches as a JournalEvent; while one is played, it reads events from the
// journal instead of taking input, so every loop of the program (tools, modal
// dialogs, popups, drags) runs as it ran while recording.
//
// The calls go to an installable backend. The default backend is the
// in-memory recorder below, which the tests use; the journal file with its
// playback commands installs itself in its place. A backend calls
// Journal::SessionBegan when a recording or a playback starts, so that dialog
// windows are numbered afresh (see winmsgrec.h).
#pragma once

#include <cstdint>
#include <vector>

// Special lParam codes of a record.
inline constexpr int32_t JOURNAL_REPAINT = 22221;       // repaint the window
inline constexpr int32_t JOURNAL_MENU_COMMAND = 22226;  // message holds the command id
inline constexpr int32_t JOURNAL_MOUSE_HELD = 22227;    // pointer position while a button is held

// Input for a control inside a table window (an edit bar's box, its labels and
// buttons, an in-place text field) names that window and the control's id:
// the window field is JOURNAL_CONTROL_BASE + JOURNAL_CONTROL_UNIT * slot +
// the table index, the slot being the control's id (0 to
// JOURNAL_CONTROL_MAX_ID) or, for a control whose id lies outside that range,
// JOURNAL_CONTROL_BY_POINT (the control is found under the record's point).
// Such values lie far above every table index, so journals written before
// control input was recorded read as they did, and the fields below the base
// stay free (a harness may give windows names of its own there).
inline constexpr int32_t JOURNAL_CONTROL_BASE = 100000;
inline constexpr int32_t JOURNAL_CONTROL_UNIT = 1000;
inline constexpr int32_t JOURNAL_CONTROL_MAX_ID = 65535;
inline constexpr int32_t JOURNAL_CONTROL_BY_POINT = JOURNAL_CONTROL_MAX_ID + 1;

// The window field of input for the control with the id inside the table
// window at the index (0 for an index outside 0..999).
int32_t journal_ControlWindow(int16_t index, int32_t controlId);
// Splits such a window field into the table index and the slot (the control's
// id, or JOURNAL_CONTROL_BY_POINT); false for any other field.
bool journal_SplitControlWindow(int32_t window, int16_t* index, int32_t* slot);

// One input event. A new record has every field 0; time 0 marks a record that
// is no event (playback skips it).
struct JournalEvent {
    // window-table index, minus a dialog's journal number, or a control of a
    // table window (journal_ControlWindow)
    int32_t window = 0;
    int32_t lParam = 0;
    int32_t message = 0;
    int32_t time = 0;
    int32_t x = 0;  // client coordinates of the event's window (of the dialog or table window of a control)
    int32_t y = 0;
    int32_t wParam = 0;
    uint8_t key = 0;  // the character of a WM_CHAR, else 0

    bool operator==(const JournalEvent&) const = default;
};

class JournalBackend {
  public:
    virtual ~JournalBackend() = default;
    virtual bool IsPlaying() = 0;
    // captureArg is passed on to a running screen capture.
    virtual bool IsRecording(int32_t captureArg) = 0;
    // The next event of the playing journal; false when it ended.
    virtual bool ReadEvent(JournalEvent* event) = 0;
    virtual void WriteEvent(const JournalEvent& event) = 0;
};

class Journal {
  public:
    static bool IsPlaying();
    static bool IsRecording(int32_t captureArg = 0);
    static bool ReadEvent(JournalEvent* event);
    static void WriteEvent(const JournalEvent& event);

    // The backend behind the calls; null restores the in-memory recorder. The
    // caller keeps ownership.
    static void SetBackend(JournalBackend* backend);
    static JournalBackend& Backend();
    // A recording or a playback started: dialog journal numbers start again.
    static void SessionBegan();
    // How many sessions began (the dialog numbering compares it).
    static uint64_t SessionCount();
};

// The in-memory recorder: records events into a list and plays a list back.
class MemoryJournal : public JournalBackend {
  public:
    // Clears the list and records from now on.
    void StartRecording();
    // Plays the given events (by default what was recorded) from the start.
    void StartPlayback();
    void StartPlayback(std::vector<JournalEvent> events);
    // Ends recording and playback.
    void Stop();
    const std::vector<JournalEvent>& Events() const { return events_; }

    bool IsPlaying() override { return playing_; }
    bool IsRecording(int32_t) override { return recording_; }
    bool ReadEvent(JournalEvent* event) override;
    void WriteEvent(const JournalEvent& event) override;

  private:
    std::vector<JournalEvent> events_;
    size_t next_ = 0;
    bool playing_ = false;
    bool recording_ = false;
};

// The recorder that is the default backend.
MemoryJournal& journal_MemoryRecorder();

// The journal file: the program's journal backend, which records the events
// of the central event getter into a text file and plays such a file back in
// place of the user's input, executing the command lines that demonstration
// journals carry (notes, tooltips, pauses, nested journals, loading a model).
//
// One instance serves the whole program (journal_File); the program installs
// it behind the Journal:: calls of the event layer. The menu commands Record,
// Stop and Play (menu 202 items 11, 12 and 13) and the demo player's start of
// a playback come here.
//
// Nesting: LOADJOURN opens a journal one level deeper; reading returns to the
// next line of the outer journal at its end. Ten levels at most (the
// outermost and nine nested), and JOURNAL_MAX_OPENED nested journals in all
// during one playback, so that journals loading each other end soon; a
// LOADJOURN beyond either bound is refused, with one log line for each kind
// of refusal in a playback. Nested journals and models are named relative to
// the folder of the outermost journal and never leave it, through a symbolic
// link neither.
//
// Pauses (the event delay, NOTE, TOOLTIP, a negative WINDOWNOTE duration)
// sleep and dispatch no message: windows repaint, input waits.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "modeling/journal/journal_lines.h"
#include "modeling/windows/journal.h"
#include "platform/win/wintypes.h"

inline constexpr int JOURNAL_MAX_LEVELS = 10;
// Nested journals one playback opens at most, counted over all levels.
inline constexpr int JOURNAL_MAX_OPENED = 100;
// Menu 202 items of the journal commands.
inline constexpr int16_t JOURNAL_MENU = 202;
inline constexpr int16_t JOURNAL_ITEM_RECORD = 11;
inline constexpr int16_t JOURNAL_ITEM_STOP = 12;
inline constexpr int16_t JOURNAL_ITEM_PLAY = 13;
inline constexpr char JOURNAL_COMPLETE_TEXT[] = "Journal Playback Complete!";
inline constexpr char JOURNAL_DELETE_QUESTION[] = "Ok to delete current drawing data?";
inline constexpr char JOURNAL_TITLE[] = "Journal";

class FileJournal : public JournalBackend {
  public:
    FileJournal() = default;
    ~FileJournal() override;
    FileJournal(const FileJournal&) = delete;
    FileJournal& operator=(const FileJournal&) = delete;

    // ---- the event layer's calls ----
    bool IsPlaying() override { return playing_; }
    bool IsRecording(int32_t) override { return recording_; }
    // The next event record of the playing journal, executing the command
    // lines on the way. False when the journal ended (the next call goes on
    // in the outer journal, if any) or Escape interrupted the playback.
    bool ReadEvent(JournalEvent* event) override;
    // Appends the record unless it equals the last one given in every field
    // but the time; each line is flushed at once.
    void WriteEvent(const JournalEvent& event) override;

    // ---- the menu commands ----
    // Record: asks for a file to create, resets the drawing and records into it.
    void Record();
    // Stop: ends a recording or a playback (the completion message once for a playback).
    void Stop();
    // Play: asks for a journal and plays it (Play below).
    void PlayCommand();

    // Plays folder + name (the name alone when the folder is empty). On a
    // non-empty model asks first whether the drawing may be deleted; a No
    // leaves everything as it was. The event delay is the caller's. True when
    // the playback started.
    bool Play(const std::string& name, const std::string& folder);
    // Records into a new file at the path (what Record does after its dialog).
    // True when the file was created.
    bool StartRecording(const std::string& path);

    // The "NODELAY" and "RESTOREDELAY" lines, written into the journal being
    // recorded (nothing when not recording).
    void WriteNoDelay() { WriteCommandLine("NODELAY"); }
    void WriteRestoreDelay() { WriteCommandLine("RESTOREDELAY"); }

    // Pause before each event handed out in playback, in units of 10 ms.
    int16_t EventDelay() const { return eventDelay_; }
    void SetEventDelay(int16_t delay) { eventDelay_ = delay; }
    // Event records read or written since the last Record, Play or Stop; a
    // movie capture numbers its frames with it too.
    int32_t EventCounter() const { return eventCounter_; }
    void SetEventCounter(int32_t count) { eventCounter_ = count; }
    int Level() const { return level_; }
    const std::string& Folder() const { return folder_; }
    int16_t NoteFont() const { return noteFont_; }
    int16_t NoteTextSize() const { return noteSize_; }
    // The id of the note window shown, 0 when none.
    int16_t NoteWindow() const { return note_; }

    // Closes every file and returns to the start state (tests, shut-down).
    void Reset();

  private:
    // One line of the current level's journal, without its line end; false at
    // its end (a last line without line end counts as the end) or on a read error.
    bool ReadLine(std::string* line);
    void Execute(const std::string& line);
    void ClearFile();
    void WindowNote(const std::vector<std::string>& fields);
    void FontType(const std::vector<std::string>& fields);
    // NOTE and TOOLTIP.
    void ShowNote(JournalCommand kind, const std::vector<std::string>& fields);
    void LoadJourn(const std::vector<std::string>& fields);
    void LoadModel(const std::vector<std::string>& fields);

    // Closes the journal of the current level: one level up, or at level 0
    // the end of playback with its completion message.
    void CloseCurrent();
    void CloseAll();
    void CloseNote();
    void ExpireNote();
    void ResetDrawing();
    void PumpPending();
    void WriteCommandLine(const char* text);
    void EnableCommands(bool idle);
    // The resolved path of a name from a journal line inside the journal
    // folder; empty when the name is absolute, climbs out of the folder, or
    // resolves (through symbolic links) to a place outside it.
    std::string Confined(const std::string& name) const;
    // Logs a LOADJOURN refusal unless one of its kind was logged in this playback.
    void RefuseJournal(bool* logged, const std::string& text);

    bool playing_ = false;
    bool recording_ = false;
    int level_ = 0;
    // Nested journals opened in this playback, and whether a refusal for depth
    // or for that count has been logged in it.
    int opened_ = 0;
    bool depthRefusalLogged_ = false;
    bool countRefusalLogged_ = false;
    std::array<std::FILE*, JOURNAL_MAX_LEVELS> files_{};
    std::string folder_;
    JournalEvent lastWritten_;
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
    int16_t eventDelay_ = 1;
    int16_t savedDelay_ = 0;
    int16_t note_ = 0;
    int64_t noteStart_ = 0;
    int32_t noteDuration_ = 0;
    int16_t noteFont_ = 0;
    int16_t noteSize_ = 10;
    int32_t eventCounter_ = 0;
    // Raised by each start and stop, so that a pump can tell whether the
    // state changed under it.
    uint64_t generation_ = 0;
    std::string line_;
};

// The program's journal.
FileJournal& journal_File();

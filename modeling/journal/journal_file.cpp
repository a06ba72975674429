// The journal file: recording, playback, the playback commands and the menu
// commands (see journal_file.h).
#include "modeling/journal/journal_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/log.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/window_system.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_open.h"
#include "modeling/journal/journal_note.h"
#include "modeling/journal/journal_services.h"
#include "modeling/ports/message_port.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"

namespace {

// View code and view command of DEFAULTSTART: standard view 3, then view
// command 27.
constexpr int16_t kDefaultStartViewCode = 5;
constexpr int16_t kDefaultStartViewCommand = 27;
// LOADTS reads the model in place of the current one.
constexpr int kOpenReadKind = 101;

// Two events count as the same when everything but their time agrees: a pointer resting at one
// spot at times 100 and 105 gives equal events.
bool SameButTime(const JournalEvent& a, const JournalEvent& b) {
    JournalEvent x = a;
    x.time = b.time;
    return x == b;
}

// Deletes every entity of the model list and clears the undo and redo
// history. The history goes first: its commands may still refer to the
// entities being deleted.
void ClearModel() {
    if (UndoList* history = undo_GetCurrent())
        history->Clear();
    EntListClass::DeleteAll(ModelList);
}

// A missing list counts as empty, so Play then neither asks its question nor clears anything.
bool ModelIsEmpty() {
    return ModelList == nullptr || ModelList->HeadEntity() == nullptr;
}

HWND CurrentDrawingWindow() {
    return globals ? win_TableWindow(globals->CurDrawWindow) : nullptr;
}

void ActivateCurrentDrawingWindow() {
    if (WindowRecord* record = win_GetWindowRecord(CurrentDrawingWindow()))
        record->Activate(1);
}

// Returns the first run of non-blank characters: "  Arial 12" gives "Arial", and a text of blanks
// gives an empty string.
std::string FirstWord(const std::string& text) {
    size_t start = 0;
    // The cast matters: isspace is undefined for a negative char, which a byte above 127 can be.
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    size_t end = start;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    return text.substr(start, end - start);
}

// A journal line's file name with the blanks around it removed.
std::string Trimmed(const std::string& text) {
    // Only blanks and tabs at the ends go; " my part " becomes "my part", so names with inner
    // blanks survive.
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

// Clamps instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536.
int16_t ToShort(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

// The one journal shared by all callers, constructed on the first call.
FileJournal& journal_File() {
    static FileJournal journal;
    return journal;
}

FileJournal::~FileJournal() {
    for (std::FILE*& f : files_)
        if (f) {
            std::fclose(f);
            f = nullptr;
        }
}

// Returns every setting to its starting value without a message or a menu change. The duration and
// start of a note may stay as they are, since they are read only while note_ is set.
void FileJournal::Reset() {
    CloseNote();
    for (std::FILE*& f : files_)
        if (f) {
            std::fclose(f);
            f = nullptr;
        }
    playing_ = recording_ = false;
    level_ = 0;
    opened_ = 0;
    depthRefusalLogged_ = countRefusalLogged_ = false;
    folder_.clear();
    lastWritten_ = JournalEvent{};
    lastX_ = lastY_ = 0;
    eventDelay_ = 1;
    savedDelay_ = 0;
    noteFont_ = 0;
    noteSize_ = 10;
    eventCounter_ = 0;
    // Tells a ReadEvent or PumpPending still on the stack that its session is gone.
    ++generation_;
}

// ---- reading ----

bool FileJournal::ReadEvent(JournalEvent* event) {
    // Delivers the next event of the journal being played, running the command lines met on the
    // way. False does not by itself mean that playback is over: at the end of a nested journal
    // playing_ stays true, and the next call goes on in the journal that loaded it.
    if (!playing_ || event == nullptr)
        return false;
    if (win_CheckEscape()) {
        // Escape ends the whole playback; only an interrupted outermost
        // journal reports its end.
        const bool outermost = level_ == 0;
        // CloseAll sets level_ back to 0, so the test for the outermost journal has to be made
        // before this.
        CloseNote();
        CloseAll();
        playing_ = false;
        ++generation_;
        if (outermost && !recording_)
            message_Port().MessageBox(1, JOURNAL_COMPLETE_TEXT, JOURNAL_TITLE);
        win_Beep();
        return false;
    }
    // playing_ alone is not enough to notice a change: if a command pumps events and another Play
    // starts, playing_ is true again but belongs to a different session. The counter differs in
    // that case.
    const uint64_t generation = generation_;
    while (ReadLine(&line_)) {
        if (std::optional<JournalEvent> e = journal_ParseEvent(line_)) {
            // The delay comes before the event is handed over, and before the position and counter
            // change.
            journal_Pause(eventDelay_);
            // Kept for a NOTE or TOOLTIP without a position of its own, which appears where the
            // last event took place.
            lastX_ = e->x;
            lastY_ = e->y;
            ++eventCounter_;
            *event = *e;
            return true;
        }
        Execute(line_);
        // A command may have ended the playback (a Stop met while pumping).
        if (!playing_ || generation != generation_)
            return false;
    }
    // Reached only when ReadLine has no further line, so the journal at the current level is
    // finished.
    CloseCurrent();
    win_Beep();
    return false;
}

bool FileJournal::ReadLine(std::string* line) {
    // Timed notes have no timer of their own; they are checked here, once for each line read.
    ExpireNote();
    std::FILE* file = files_[level_];
    if (file == nullptr)
        return false;
    line->clear();
    int c;
    // The unlocked read skips the stream's lock for each character, so the file must not be used
    // by another thread at the same time.
    while ((c = getc_unlocked(file)) != EOF) {
        if (c == '\n') {
            // Recorded lines end in "\r\n" and the file is opened in binary mode, so the "\r"
            // arrives here and would otherwise become part of the last field.
            if (!line->empty() && line->back() == '\r')
                line->pop_back();
            return true;
        }
        line->push_back(static_cast<char>(c));
    }
    // The end of the file, or a read error: either ends this journal. A last
    // line without its line end is not executed.
    if (std::ferror(file))
        Log::Warning("Journal: read error; the journal ends here");
    return false;
}

// Runs one command line. Lines that are no command are skipped, and a command with the wrong
// number of fields does nothing beyond what its handler does before checking them. The command
// word counts as a field, so a command with one argument has n == 2.
void FileJournal::Execute(const std::string& line) {
    const JournalCommand command = journal_CommandOf(line);
    if (command == JournalCommand::None)
        return;
    const std::vector<std::string> fields = journal_Fields(line);
    const size_t n = fields.size();
    switch (command) {
        case JournalCommand::None:
            break;
        case JournalCommand::ClearFile:
            if (n == 1) {
                ClearModel();
                ResetDrawing();
            }
            break;
        case JournalCommand::WindowNote:
            WindowNote(fields);
            break;
        case JournalCommand::FontType:
            FontType(fields);
            break;
        case JournalCommand::FontSize:
            if (n == 2) {
                std::vector<int32_t> size = journal_Numbers(fields[1]);
                // A field without a number leaves the previous size in force.
                if (!size.empty())
                    noteSize_ = ToShort(size[0]);
            }
            break;
        case JournalCommand::Note:
        case JournalCommand::ToolTip:
            ShowNote(command, fields);
            break;
        case JournalCommand::NoDelay:
            // One slot holds the delay: with a delay of 5, NODELAY saves 5 and sets 0, and
            // RESTOREDELAY brings back 5.
            savedDelay_ = eventDelay_;
            eventDelay_ = 0;
            break;
        case JournalCommand::RestoreDelay:
            eventDelay_ = savedDelay_;
            break;
        case JournalCommand::LoadJourn:
            LoadJourn(fields);
            break;
        case JournalCommand::LoadTs:
            LoadModel(fields);
            break;
        case JournalCommand::Delay:
            if (n == 2) {
                std::vector<int32_t> delay = journal_Numbers(fields[1]);
                if (!delay.empty())
                    eventDelay_ = ToShort(delay[0]);
            }
            break;
        case JournalCommand::DefaultStart:
            view_SelectViewByCode(kDefaultStartViewCode);
            if (gCurView)
                gCurView->DoCommand(kDefaultStartViewCommand);
            break;
        case JournalCommand::Repaint:
            ActivateCurrentDrawingWindow();
            view_RedrawCurrentView();
            break;
    }
}

void FileJournal::WindowNote(const std::vector<std::string>& fields) {
    // A new note replaces the one shown: a note window nothing refers to any
    // more could never be closed.
    CloseNote();
    // The fields are the command, the rectangle, the duration and the text.
    if (fields.size() != 4)
        return;
    std::vector<int32_t> rect = journal_Numbers(fields[1]);
    std::vector<int32_t> duration = journal_Numbers(fields[2]);
    if (rect.size() < 4 || duration.empty())
        return;
    noteDuration_ = duration[0];
    note_ = journal_OpenNoteWindow(RECT{rect[0], rect[1], rect[2], rect[3]}, fields[3], noteFont_, noteSize_);
    if (!note_)
        return;
    noteStart_ = win_GetTicks();
    // The sign of the duration chooses the behaviour. With -30 playback waits 30 here and the note
    // closes at once; with 30 playback goes on and ExpireNote closes the note later.
    if (noteDuration_ < 0) {
        journal_Pause(-noteDuration_);
        CloseNote();
    }
}

void FileJournal::FontType(const std::vector<std::string>& fields) {
    if (fields.size() != 2)
        return;
    // An unknown or blank name selects font 0 rather than keeping the earlier font; a line with
    // the wrong number of fields changes nothing.
    noteFont_ = 0;
    const std::string name = FirstWord(fields[1]);
    const int16_t index = name.empty() ? 0 : font_IndexByName(name.c_str());
    if (index != 0)
        noteFont_ = index;
}

void FileJournal::ShowNote(JournalCommand kind, const std::vector<std::string>& fields) {
    int32_t x = 10, y = 10, duration = 60;
    std::string text;
    // The short form has only the text: it uses the last event's position and a duration of 60.
    if (fields.size() == 2) {
        text = fields[1];
        x = lastX_;
        y = lastY_;
    } else if (fields.size() == 4) {
        std::vector<int32_t> point = journal_Numbers(fields[1]);
        std::vector<int32_t> time = journal_Numbers(fields[2]);
        if (point.empty() || time.empty())
            return;
        // A point with a single number sets x only, and y stays 10.
        x = point[0];
        if (point.size() > 1)
            y = point[1];
        duration = time[0];
        text = fields[3];
    } else {
        return;
    }
    // Both kinds hold up playback for the duration, but only the tip is taken away afterwards;
    // nothing here removes a drawn note.
    if (kind == JournalCommand::Note) {
        journal_DrawNote(x, y, text, noteSize_);
        journal_Pause(duration);
    } else {
        journal_ShowTip(x, y, text);
        journal_Pause(duration);
        journal_HideTip();
    }
}

// Turns a name from a journal line into the path to open, or an empty string when it is refused.
// Absolute names and any ".." component are refused by their text alone, so "a/../b" fails
// although it would stay inside, while "a..b" passes this step.
std::string FileJournal::Confined(const std::string& name) const {
    if (name.empty() || name.front() == '/')
        return std::string();
    size_t start = 0;
    for (;;) {
        size_t end = name.find('/', start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return std::string();
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // The name may pass a symbolic link in the folder that leads out of it: the
    // resolved path must lie inside the resolved folder, and it is the resolved
    // path that is opened.
    namespace fs = std::filesystem;
    // With an error code the filesystem calls report failure here instead of throwing, and a
    // failure refuses the name.
    std::error_code error;
    // The weak form also resolves a path whose last parts do not exist, so a missing file is left
    // for the later open to find. An empty folder stands for the current directory.
    fs::path root = fs::weakly_canonical(folder_.empty() ? fs::path(".") : fs::path(folder_), error);
    if (error)
        return std::string();
    // A folder ending in "/" has an empty last component. Left in, it would be compared with the
    // file's first component below and every name would be refused.
    if (!root.has_filename())
        root = root.parent_path();
    // The two are joined without a separator, here as in Play, so a folder that is not empty must
    // end in "/".
    const fs::path real = fs::weakly_canonical(fs::path(folder_ + name), error);
    if (error)
        return std::string();
    // Comparing whole components keeps "/j/set" from accepting "/j/settle/x", which a comparison
    // of leading characters would let through.
    auto inRoot = root.begin();
    for (auto part = real.begin(); inRoot != root.end(); ++inRoot, ++part)
        if (part == real.end() || *part != *inRoot)
            return std::string();
    return real.string();
}

// Logs the first refusal of a kind and sets its flag. Play clears both flags, so a journal that
// keeps repeating a refused command cannot fill the log.
void FileJournal::RefuseJournal(bool* logged, const std::string& text) {
    if (*logged)
        return;
    *logged = true;
    Log::Warning(text + " (further refusals of this playback are not logged)");
}

void FileJournal::LoadJourn(const std::vector<std::string>& fields) {
    // Events already waiting are handled before the nested journal starts. A Stop among them
    // leaves playing_ false, and the load is dropped.
    PumpPending();
    if (fields.size() != 2 || !playing_)
        return;
    const std::string name = Trimmed(fields[1]);
    // level_ indexes files_ from 0, so the deepest level allowed is JOURNAL_MAX_LEVELS - 1.
    if (level_ + 1 >= JOURNAL_MAX_LEVELS) {
        RefuseJournal(&depthRefusalLogged_, "Journal: LOADJOURN " + name +
                                                " refused: journals nest at most " +
                                                std::to_string(JOURNAL_MAX_LEVELS) + " levels deep");
        return;
    }
    // Journals that load each other would otherwise open a number of journals
    // that grows with the power of the depth.
    if (opened_ >= JOURNAL_MAX_OPENED) {
        RefuseJournal(&countRefusalLogged_, "Journal: LOADJOURN " + name +
                                                " refused: one playback opens at most " +
                                                std::to_string(JOURNAL_MAX_OPENED) + " nested journals");
        return;
    }
    // folder_ stays that of the outermost journal, so names in nested journals are relative to it
    // too.
    const std::string path = Confined(name);
    if (path.empty()) {
        Log::Warning("Journal: LOADJOURN " + name +
                     " refused: the name must lie inside the journal's folder");
        return;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return;
    // The level rises only after the open succeeded; a file that cannot be opened is passed over
    // and the current journal continues. The loading journal keeps its file open and its position,
    // ready for when CloseCurrent steps back down.
    ++opened_;
    ++level_;
    files_[level_] = file;
}

void FileJournal::LoadModel(const std::vector<std::string>& fields) {
    if (fields.size() != 2)
        return;
    const std::string name = Trimmed(fields[1]);
    const std::string path = Confined(name);
    if (path.empty()) {
        Log::Warning("Journal: LOADTS " + name + " refused: the name must lie inside the journal's folder");
        return;
    }
    FileSpec spec;
    spec.SetPath(path);
    const size_t dot = name.find_last_of('.');
    // The extension of the name as written in the journal decides between text and binary;
    // anything but the text type, including no extension, is read as native binary.
    const bool text =
        dot != std::string::npos && FILETYPE_IdByExt(name.c_str() + dot + 1) == FILETYPE_NATIVE_TEXT;
    DOC_ImportNative(spec, text ? FILETYPE_NATIVE_TEXT : FILETYPE_NATIVE, kOpenReadKind);
    view_RedrawCurrentView();
}

// ---- closing ----

void FileJournal::CloseCurrent() {
    // Ends the journal at the current level. A nested one hands back to its loader with playback
    // still on; the outermost one ends the playback and reports it.
    CloseNote();
    // A reference, so that clearing it clears the entry in files_ and the file cannot be closed
    // twice.
    if (std::FILE*& file = files_[level_]) {
        std::fclose(file);
        file = nullptr;
    }
    if (level_ > 0) {
        --level_;
        return;
    }
    const bool wasPlaying = playing_;
    playing_ = false;
    ++generation_;
    if (!recording_ && wasPlaying)
        message_Port().MessageBox(1, JOURNAL_COMPLETE_TEXT, JOURNAL_TITLE);
}

void FileJournal::CloseAll() {
    // Closes the files of all levels but leaves playing_, recording_ and generation_ alone;
    // callers set those themselves.
    for (std::FILE*& f : files_)
        if (f) {
            std::fclose(f);
            f = nullptr;
        }
    level_ = 0;
}

void FileJournal::CloseNote() {
    // Called whether or not a note is open, so journal_CloseNoteWindow has to accept 0.
    journal_CloseNoteWindow(note_);
    note_ = 0;
}

void FileJournal::ExpireNote() {
    // The note stays through its full duration: started at tick 1000 with duration 60, it is still
    // kept at 1060 and closes from 1061 on.
    if (note_ && win_GetTicks() - noteStart_ > noteDuration_)
        CloseNote();
}

// ---- writing ----

void FileJournal::WriteEvent(const JournalEvent& event) {
    if (!recording_)
        return;
    // The comparison must come before lastWritten_ is replaced. Repeats that differ only in time
    // are not written.
    const bool same = SameButTime(event, lastWritten_);
    lastWritten_ = event;
    std::FILE* file = files_[level_];
    if (same || file == nullptr)
        return;
    const std::string line = journal_FormatEvent(event);
    // Flushing after each event makes a full disk show up at this event and keeps the earlier ones
    // in the file if the program ends abruptly.
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size() || std::fflush(file) != 0) {
        Log::Error(std::string("Journal: writing the journal failed (") + std::strerror(errno) +
                   "); recording stopped");
        std::fclose(file);
        files_[level_] = nullptr;
        recording_ = false;
        ++generation_;
        EnableCommands(true);
        return;
    }
    ++eventCounter_;
}

// Takes the text without a line end, which is added here; does nothing unless a recording is
// running.
void FileJournal::WriteCommandLine(const char* text) {
    std::FILE* file = recording_ ? files_[level_] : nullptr;
    if (file == nullptr)
        return;
    std::fputs(text, file);
    std::fputs("\r\n", file);
    std::fflush(file);
}

// ---- the commands ----

void FileJournal::ResetDrawing() {
    ActivateCurrentDrawingWindow();
    view_RedrawCurrentView();
    // The first event afterwards is then compared with an empty event, not with one from before
    // the reset.
    lastWritten_ = JournalEvent{};
}

void FileJournal::PumpPending() {
    const bool wasPlaying = playing_;
    const uint64_t generation = generation_;
    // With playing_ off, a ReadEvent called while the waiting events are handled returns false at
    // once instead of consuming journal lines.
    playing_ = false;
    win_FlushEvents();
    // A command met while pumping (a Stop, another Play) decides the state.
    if (generation == generation_)
        playing_ = wasPlaying;
}

// Idle offers Record and Play; otherwise only Stop is offered.
void FileJournal::EnableCommands(bool idle) {
    WinServices& s = win_Services();
    s.EnableMainMenuItem(JOURNAL_MENU, JOURNAL_ITEM_RECORD, idle);
    s.EnableMainMenuItem(JOURNAL_MENU, JOURNAL_ITEM_STOP, !idle);
    s.EnableMainMenuItem(JOURNAL_MENU, JOURNAL_ITEM_PLAY, idle);
}

void FileJournal::Record() {
    FileSpec spec;
    if (!journal_Services().ChooseFile(true, &spec))
        return;
    ResetDrawing();
    // Runs before recording_ is set, so that events left over from the file dialog are handled
    // first.
    PumpPending();
    StartRecording(spec.FullPath());
}

bool FileJournal::StartRecording(const std::string& path) {
    CloseNote();
    // Has to come before the open, since it closes whatever files_[0] holds and returns level_ to
    // 0, the level that WriteEvent writes to.
    CloseAll();
    recording_ = true;
    playing_ = false;
    eventCounter_ = 0;
    lastWritten_ = JournalEvent{};
    ++generation_;
    EnableCommands(false);
    // An existing file is emptied. Binary mode keeps the line ends exactly as written.
    files_[0] = std::fopen(path.c_str(), "wb");
    if (files_[0] == nullptr) {
        Log::Warning("Journal: cannot create " + path + ": " + std::strerror(errno));
        recording_ = false;
        return false;
    }
    Journal::SessionBegan();
    return true;
}

void FileJournal::Stop() {
    // Remembered because playing_ is cleared below, while the message should appear only for a
    // playback and after the state is settled.
    const bool wasPlaying = playing_;
    CloseNote();
    CloseAll();
    playing_ = false;
    recording_ = false;
    eventCounter_ = 0;
    ++generation_;
    EnableCommands(true);
    if (wasPlaying)
        message_Port().MessageBox(1, JOURNAL_COMPLETE_TEXT, JOURNAL_TITLE);
}

void FileJournal::PlayCommand() {
    // Each Play from the menu starts with a delay of 1, undoing a DELAY or NODELAY of an earlier
    // journal; Play itself leaves the delay alone.
    eventDelay_ = 1;
    FileSpec spec;
    if (journal_Services().ChooseFile(false, &spec))
        Play(spec.name, spec.folder);
}

bool FileJournal::Play(const std::string& name, const std::string& folder) {
    if (!ModelIsEmpty()) {
        // Declining ends the call before the title, the model or a running session is touched.
        if (!message_Port().MessageBox(2, JOURNAL_DELETE_QUESTION, JOURNAL_TITLE))
            return false;
        ClearModel();
    }
    if (globals)
        win_System().SetTitle(globals->CurDrawWindow, name);
    ResetDrawing();
    PumpPending();
    // Opened into a local first: if it fails, the files already in files_ stay open, and CloseAll
    // below cannot close the new one.
    std::FILE* file = std::fopen((folder + name).c_str(), "rb");
    if (file == nullptr)
        return false;
    CloseNote();
    CloseAll();
    // From here on Confined measures the names in LOADJOURN and LOADTS against this folder.
    folder_ = folder;
    files_[0] = file;
    opened_ = 0;
    depthRefusalLogged_ = countRefusalLogged_ = false;
    playing_ = true;
    recording_ = false;
    eventCounter_ = 0;
    // Makes a ReadEvent of the previous playback stop instead of reading on in the new file.
    ++generation_;
    Journal::SessionBegan();
    return true;
}

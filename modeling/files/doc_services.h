// What the native document code asks of the layers above it: message and
// question boxes, the status line, the beep, the window and menu updates after
// an open or a save, and the filing preferences and undo brackets it consults
// (whether a solid holds a kernel body is asked of the link services,
// linkservices.h). The application installs a full set at start-up; tests
// install scripted ones. Every member has a default that works without a user
// interface: messages go to the log, questions answer "yes"/"OK", updates do
// nothing.
//
// The numbered texts come from the string table; DOC_Text falls back to the
// English text given when the table has none, so messages are never empty.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EntData;
class FileSpec;
struct DocHeaderRecord;

// Answers of the save question when a document closes.
enum class DocSaveAnswer { Yes, No, Cancel };

// How many of the solids and surfaces a read could not give their kernel data
// were made again from their defining data or their parents, and how many are
// kept without a body.
struct DocRebuildCount {
    int rebuilt = 0;
    int kept = 0;
    int surfacesRebuilt = 0;
    int surfacesKept = 0;
};

struct DocServices {
    // The error box (one button) and a message box with a title.
    std::function<void(const std::string& text)> errorBox;
    std::function<void(const std::string& text, const std::string& title)> messageBox;
    // A yes/no question; true for yes.
    std::function<bool(const std::string& text, const std::string& title)> askYesNo;
    // An OK/Cancel confirmation; true for OK.
    std::function<bool(const std::string& text)> confirm;
    // The save question when a changed document closes.
    std::function<DocSaveAnswer(const FileSpec& document)> askSaveChanges;
    // The status line (empty text clears it) and the system beep.
    std::function<void(const std::string& text)> status;
    std::function<void()> beep;
    // The save dialog: the chosen file (false when cancelled). defaultName is
    // the name offered.
    std::function<bool(const std::string& defaultName, short fileType, FileSpec* chosen)> saveDialog;
    // After a successful read: apply the opening sections (background colour,
    // zoom, spin) to the current window, which then shows the document read.
    std::function<void(const DocHeaderRecord& header)> applyOpeningSections;
    // The document took a file as its own: window title, File menu item 7,
    // display option.
    std::function<void(const FileSpec& spec)> documentAdopted;
    // The file goes on the recent-file list of the filing preferences.
    std::function<void(const std::string& path)> addRecentFile;
    // An import into a non-empty model opens a new drawing window (and makes
    // it current, with an empty document); false when none could be made.
    std::function<bool()> newWindowForImport;
    // Refreshes after an import (window title, named views, explorer, ...).
    std::function<void()> refreshAfterImport;
    // After a document was read into the model: the entity that was last in
    // the model list before the read (null when the list was empty), so that
    // the entities read follow the program's settings. Default: nothing.
    std::function<void(EntData* lastBefore)> entitiesRead;
    // After an open or merge that read solids or kernel surfaces whose kernel data
    // could not be read (DocReadReport::solidsLostKernelData, never empty here):
    // they are made again from their defining data or their parents; the answer
    // says how many of each were and how many are kept without a body (the open
    // then says so in one message). Default: none is rebuilt, every one is kept.
    std::function<DocRebuildCount(const std::vector<EntData*>& solids)> rebuildLostSolids;
    // The filing preferences that the save and open commands consult.
    std::function<int()> maxTmpFiles;       // "MaxTmpFiles", default 5
    std::function<bool()> netFileSharing;   // "NetFileSharing", default off
    std::function<bool()> clearUndoOnSave;  // "ClearUndoOnSave", default off
    // The undo command bracket of a merge (name) and its close.
    std::function<void(const std::string& name)> beginUndoCommand;
    std::function<void()> endUndoCommand;
    // Clears the undo and redo history of the current document.
    std::function<void()> clearUndoHistory;
    // The current document's model is being replaced by a file (a confirmed
    // Open in its place, Revert): the running tool leaves and whatever shows
    // an entity of the old model (the edit bar's fields) lets go of it.
    std::function<void()> modelReplaced;
    // The application's document-changed flag.
    std::function<bool()> documentChanged;
    // Raises (+1) or lowers (-1) the autosave suspension count.
    std::function<void(int delta)> suspendAutosave;
    // A document's entities are about to be read: what remembers answers for
    // one document (the missing-texture question) starts afresh. Default: nothing.
    std::function<void()> readStarting;
};

// Installs the services (empty members keep their defaults) and returns the
// previous set.
DocServices DOC_SetServices(const DocServices& services);
// The installed services, every member callable.
const DocServices& DOC_Services();

// The text of a string id, or the fallback when the string table has none.
std::string DOC_Text(uint32_t id, const char* fallback);

// Opening native documents: the open command, reading a native file into the
// current document (open or merge), opening by path and from the layouts
// folder, and closing the document.
//
// Every read goes through DOC_ReadDocument, so a file that cannot be read in
// full leaves the open document exactly as it was; the header's version is
// always checked, whichever command opened the file.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/base/filespecs.h"
#include "modeling/files/doc_layout.h"

// 1 while the Import and Export dialog runs an import, 0 otherwise.
extern uint8_t ImportInProgress;

// Reads a native file (type 2 text, else binary) into the current document
// with the read kind (101/103 open, 102 merge). Unless a merge went into a
// non-empty model, the document adopts the file. The opening sections are
// applied. 1 on success, 0 on failure (message shown, document untouched).
short DOC_ImportNative(const FileSpec& spec, short fileType, int readKind, DocReadReport* report = nullptr);

// The text of string DOC_TEXT_OPEN_REPLACES: the question the Open command
// asks, with "%1" the chosen file's name and "%2" the current drawing's.
inline constexpr uint32_t DOC_TEXT_OPEN_REPLACES = 5971;
std::string DOC_OpenReplacesText(const FileSpec& spec);

// The Open command on a chosen file: asks to confirm, naming the file and the
// drawing it replaces, offers to save a changed document, then reads the file
// in place of the current one. With no document open it opens the file
// through FILE_Import, in a new drawing window.
void DOC_OpenCommand(const FileSpec& spec);

// File > Revert (the user has confirmed): reads the current document's file
// again in place of its model, dropping the changes and the undo history. 1
// when read; 0 for an untitled document or a failed read (the document is
// then untouched and the reader's message shown).
short DOC_Reopen();

// Opens folder + name (merge when set) through the import entry, when it exists.
void DOC_OpenPath(const std::string& folder, const std::string& name, bool merge);

// Merges a native file of the layouts folder into the current model; every new
// entity goes to the current layer. 1 on success.
short DOC_OpenFromFolder(const std::string& name);

// Reads a native file (type 2 text, else binary) into the current model with every new
// entity on the current layer, as a template is read: the windows, the view and the
// document's file stay as they are. 1 on success; 0 when it cannot be read (the reader's
// message shown, the model untouched).
short DOC_MergeOnCurrentLayer(const FileSpec& spec, short fileType);
// Closes the current document: offers to save it when changed (cancel, or a
// failed save, gives 0), then empties its model, layer table and file. 1 when closed.
short DOC_CloseDocument();

// Empties the current document (undo history, layers, selection, entities).
void DOC_ClearModel();

// Saving the native document: the save command with its questions, the save
// itself with the protection of the previous file, autosave names, the
// selection marks of Save Selection and the texts of file errors.
//
// A save never puts the user's file at risk: the new document is written
// completely into a temporary file beside the target and flushed; only then is
// the previous file renamed to its backup name (the full path followed by a
// letter A to Z, never replacing a file), the new one given the target's name
// and the backup removed. Any failure removes the temporary file and gives the
// previous file its own name back.
#pragma once

#include <cstddef>
#include <string>

#include "modeling/base/filespecs.h"

// Save kinds.
inline constexpr short DOC_SAVE = 1;
inline constexpr short DOC_SAVE_AS = 2;
inline constexpr short DOC_SAVE_SELECTION = 3;
inline constexpr short DOC_SAVE_AUTOSAVE = 10;

// The save command on the current document: 1 when saved; 0 when there is no
// document, the user cancelled or the save failed. Autosave and Save write the
// binary native type whatever fileType says.
short DOC_SaveCommand(short fileType, short kind);

// Writes the current model to the file as a native document of type 1 or 59
// (binary) or 2 (text); other types go to the export entry (doc_exchange.h).
// Save and Save As make the document adopt the file. 1 on success; on failure
// a message and 0, the previous file unchanged under its name.
short DOC_SaveNative(const FileSpec& spec, short fileType, short kind);

// Renames an existing file to its full path followed by the first of "A" to
// "Z" that names no file; the name taken goes to renamed. False when every
// name is taken or the rename fails; an existing file is never replaced.
bool DOC_RenameOldFile(const FileSpec& spec, std::string* renamed);

// The next autosave copy of the document in the user's backup folder:
// "<base>.bk<digit>.tx", the digit rotating from 0 through MaxTmpFiles - 1.
FileSpec DOC_MakeAutosaveSpec(const FileSpec& document);
// Sets the rotating digit back to 0 (tests, a new session).
void DOC_ResetAutosaveDigit();

// Phase 1 remembers the selection and selects what the save writes (Save
// Selection: the selected entities and all their link parents; other kinds:
// everything); phase 0 puts the remembered selection back.
void DOC_MarkSaveSelection(short kind, int phase);
// Forgets the remembered selection (the model is cleared).
void DOC_ForgetSaveSelection();

// The text of the last file error (empty when none), shown in the error box
// when show is set; the last-error code is reset.
std::string DOC_ReportFileError(bool show);

// Appends the extension (without a point) unless the name contains it and
// ends with its last character. True when appended.
bool STR_AppendExtension(std::string& name, const std::string& extension);

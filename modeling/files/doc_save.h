// Saving the native document: the save command with its questions, the save
// itself with the protection of the previous file, autosave names, the
// selection marks of Save Selection and the texts of file errors.
//
// A save never puts the user's file at risk: the new document is written
// completely into a temporary file beside the target and flushed; only then does
// the previous file get its backup name (the full path followed by a letter A to
// Z, never replacing a file) as a second name, a hard link (or a copy where the
// file system has none), while keeping its own; the new file then takes the
// target's name in one rename, and the backup goes. The target's name holds a
// whole document, old or new, at every moment, even when the program is killed
// between two steps. Any failure removes the temporary file and leaves the
// previous file as it was; a temporary left by a killed save is removed by the
// next save of the same target (TempBeside).
#pragma once

#include <cstddef>
#include <cstdio>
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
// Gives an existing file the first of those names as well, keeping its own: a
// hard link, or a copy where links cannot be made. The name taken goes to
// backup. False when every name is taken or neither works.
bool DOC_BackUpOldFile(const FileSpec& spec, std::string* backup);

// The steps of a native save, in order, for tests that stop a save between two
// of them: the temporary made, the document written into it, the backup made,
// the temporary renamed over the target, the backup removed.
enum class DocSaveStep { TemporaryMade, Written, BackupMade, Renamed, BackupRemoved };
// Called after each step of every native save; null (the default) calls nothing.
void DOC_SetSaveStepHook(void (*hook)(DocSaveStep step));

// What a binary document may hold before its tag (the model's kernel text,
// closed by the marker line that the tag reader steps over): written at the
// file's start by each native save; false only when a write failed. Null (the
// default) writes nothing.
using DocTagPreamble = bool (*)(FILE* file);
void DOC_SetTagPreamble(DocTagPreamble preamble);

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

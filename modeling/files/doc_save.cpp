// The save command, the protected native save, autosave names, selection
// marks and file-error texts.
#include "modeling/files/doc_save.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/fio.h"
#include "modeling/base/lasterror.h"
#include "modeling/base/msglog.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/doc_spillfile.h"
#include "platform/filesys/tempbeside.h"

namespace {

constexpr uint32_t kTextNotStored = 3788;
constexpr uint32_t kTextLeftOut = 3790;
constexpr uint32_t kTextNotWritten = 3791;

unsigned g_autosaveCounter = 0;
void (*g_saveStepHook)(DocSaveStep) = nullptr;

// Tries the backup names of `path` (the path followed by "A" to "Z") that name no
// file, in order, with `take`, until one works; that name goes to `taken`.
bool TakeBackupName(const std::string& path, const std::function<bool(const std::string&)>& take,
                    std::string* taken) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string candidate = path + letter;
        if (FILE_Exists(candidate))
            continue;
        if (take(candidate)) {
            if (taken != nullptr)
                *taken = candidate;
            return true;
        }
    }
    return false;
}

DocTagPreamble g_tagPreamble = nullptr;

void Step(DocSaveStep step) {
    if (g_saveStepHook != nullptr)
        g_saveStepHook(step);
}
std::vector<EntData*> g_rememberedSelection;

// Writes the whole document into path; true only when every byte reached the
// file (the stream's close flushes it and has the system write it to disk).
bool WriteComplete(const FileSpec& spec, const std::string& path, signed char mode, bool selectedOnly) {
    FILE* stream = DOC_OpenSpillFile(path);
    if (stream == nullptr) {
        SYS_SetLastError(SYS_ERR_WRITE);
        return false;
    }
    FIO_ForgetStream(stream);
    // A binary document may begin with a preamble before its tag.
    bool ok = mode != FIO_MODE_BINARY_DOC ||
              ((g_tagPreamble == nullptr || g_tagPreamble(stream)) && FIO_WriteTag(stream));
    ok = ok && FIO_WriteHeader(stream, mode);
    ok = ok && DOC_WriteDocument(spec, selectedOnly, stream, mode) == 1;
    ok = FIO_Close(stream, mode) && ok;
    if (!ok && SYS_GetLastError() == 0)
        SYS_SetLastError(SYS_ERR_WRITE);
    return ok;
}

// The names of entities for a message, as the program names them.
std::string NamesOf(const std::vector<EntData*>& entities) {
    std::string names;
    for (EntData* e : entities) {
        char name[256] = {0};
        const char* shown = e->GetName(name, static_cast<int>(sizeof name));
        names += (names.empty() ? "" : ", ") + std::string(shown != nullptr ? shown : "");
    }
    return names;
}

// The entity whose record could not be written, for the failure's message.
std::string NotWrittenText(EntData* entity) {
    if (entity == nullptr)
        return {};
    std::string text = DOC_Text(kTextNotWritten, "The record of %s could not be written.");
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, NamesOf({entity}));
    return text;
}

void ShowSaveFailure(const FileSpec& spec, short fileType, short kind, EntData* notWritten) {
    const DocServices& s = DOC_Services();
    const std::string title = DOC_Text(3760, "Save Document");
    if (fileType != FILETYPE_NATIVE_TEXT && !spec.name.empty() && spec.name[0] == '.') {
        s.messageBox(DOC_Text(3757, "A file name may not begin with a point."), title);
        s.beep();
        return;
    }
    // The user is told why: the file error, and the object whose record failed.
    std::string text = fileType == FILETYPE_NATIVE_TEXT ? std::string("Could Not Save ASCII File")
                       : kind == DOC_SAVE_AUTOSAVE ? DOC_Text(3759, "The autosave copy could not be written")
                                                   : DOC_Text(3758, "The document could not be saved");
    const std::string error = DOC_ReportFileError(false);
    if (!error.empty())
        text += " - " + error;
    if (const std::string entity = NotWrittenText(notWritten); !entity.empty())
        text += " " + entity;
    // A backup runs behind the user's work: its failure is logged, once,
    // and the next change tries again; no box interrupts the work.
    if (kind == DOC_SAVE_AUTOSAVE) {
        LOGGER_Error(text.c_str(), __FILE__, __LINE__);
        return;
    }
    s.messageBox(text, title);
    s.beep();
}

// The save is done, but some entities' kernel data could not be written (a body
// holding numbers a reader would refuse): they went into the document with their
// defining data only, and the user is told which. An autosave only logs it.
void ReportNotStored(const std::vector<EntData*>& entities, short kind) {
    const std::string names = NamesOf(entities);
    std::string text =
        DOC_Text(kTextNotStored,
                 "The document is saved, but the kernel data of these objects could not be stored:"
                 " %s. They are saved without their bodies, which are rebuilt from their defining "
                 "data when the document opens (an object that has none is kept without a body).");
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, names);
    LOGGER_Warning(text.c_str(), __FILE__, __LINE__);
    if (kind != DOC_SAVE_AUTOSAVE)
        DOC_Services().messageBox(text, DOC_Text(3760, "Save Document"));
}

// The save is done without some entities, which hold a value no document can
// keep (the reader would refuse the whole document for one of them): the user
// is told which and what to do; they stay in the open drawing. An autosave
// only logs it.
void ReportLeftOut(const std::vector<EntData*>& entities, short kind) {
    std::string text = DOC_Text(
        kTextLeftOut,
        "The document is saved without these objects, which hold a number beyond the model's range "
        "(at most 1e15 in size) that no document can keep: %s. They stay in the open drawing: correct "
        "or delete them, then save again to keep the document whole.");
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, NamesOf(entities));
    LOGGER_Warning(text.c_str(), __FILE__, __LINE__);
    if (kind != DOC_SAVE_AUTOSAVE)
        DOC_Services().messageBox(text, DOC_Text(3760, "Save Document"));
}

// Selects the link parents of the entity, theirs in turn, and so on. The walk
// keeps its own list of entities still to visit, so that a long chain of
// parents cannot exhaust the stack.
void SelectParents(EntData* entity) {
    std::vector<EntData*> pending{entity};
    while (!pending.empty()) {
        EntData* child = pending.back();
        pending.pop_back();
        for (LinkRecord* r = child->LinkHead(); r != nullptr; r = r->next) {
            EntData* parent = r->other;
            if (r->role != LINK_ROLE_CHILD || parent == nullptr || parent->Flags().IsSelected())
                continue;
            parent->Flags().SetSelected(1);
            pending.push_back(parent);
        }
    }
}

}  // namespace

bool STR_AppendExtension(std::string& name, const std::string& extension) {
    if (extension.empty())
        return false;
    if (name.find(extension) != std::string::npos && !name.empty() && name.back() == extension.back())
        return false;
    name += extension;
    return true;
}

void DOC_SetSaveStepHook(void (*hook)(DocSaveStep step)) {
    g_saveStepHook = hook;
}

void DOC_SetTagPreamble(DocTagPreamble preamble) {
    g_tagPreamble = preamble;
}

bool DOC_BackUpOldFile(const FileSpec& spec, std::string* backup) {
    const std::string path = spec.FullPath();
    return TakeBackupName(
        path,
        [&path](const std::string& name) {
            return link(path.c_str(), name.c_str()) == 0 ||
                   (errno != EEXIST && FILE_CopyFile(path, name, false));
        },
        backup);
}

bool DOC_RenameOldFile(const FileSpec& spec, std::string* renamed) {
    const std::string path = spec.FullPath();
    return TakeBackupName(
        path, [&path](const std::string& name) { return FILE_RenameFile(path, name); }, renamed);
}

std::string DOC_ReportFileError(bool show) {
    const int code = SYS_GetLastError();
    SYS_SetLastError(0);
    std::string text;
    switch (code) {
        case 0:
            return text;
        case -34:
            text = DOC_Text(793, "The disk is full or the file could not be written.");
            break;
        case -43:
            text = DOC_Text(794, "The file was not found.");
            break;
        case -45:
            text = DOC_Text(795, "The file is locked.");
            break;
        case -41:
            text = DOC_Text(796, "There is not enough memory to open the file.");
            break;
        case -39:
            text = DOC_Text(797, "The file ended unexpectedly.");
            break;
        case -100:
            text = DOC_Text(798, "There is not enough memory.");
            break;
        case DOC_ERR_TEXT_RECORD_IN_BINARY:
            text = DOC_Text(818,
                            "The document holds a record kept as text, which cannot be written in binary. "
                            "Save it as a text document.");
            break;
        default:
            text = DOC_Text(799, "A file error occurred.");
            break;
    }
    if (show)
        DOC_Services().errorBox(text);
    return text;
}

FileSpec DOC_MakeAutosaveSpec(const FileSpec& document) {
    const std::string extension = "tx";
    std::string base = document.GetName();
    const std::size_t limit = 27 - extension.size();
    if (base.size() > limit)
        base.resize(limit);
    base = base.substr(0, base.find('.'));
    // One counter for the whole program; 0 (or 1) backup names always give
    // the digit 0, and no count gives more than the ten digits.
    const int maxFiles = std::clamp(DOC_Services().maxTmpFiles(), 1, 10);
    const unsigned digit = g_autosaveCounter % static_cast<unsigned>(maxFiles);
    ++g_autosaveCounter;
    const std::string name = base + ".bk" + static_cast<char>('0' + digit) + "." + extension;
    FileSpec spec;
    spec.SetPath(FILE_GetBackupFilePath(name));
    spec.untitled = 0;
    return spec;
}

void DOC_ResetAutosaveDigit() {
    g_autosaveCounter = 0;
}

void DOC_MarkSaveSelection(short kind, int phase) {
    if (ModelList == nullptr)
        return;
    if (phase == 1) {
        g_rememberedSelection.clear();
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity(); entity != nullptr && entity->Flags().IsSelected())
                g_rememberedSelection.push_back(entity);
        if (kind == DOC_SAVE_SELECTION) {
            for (EntData* entity : g_rememberedSelection)
                SelectParents(entity);
        } else {
            for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
                if (EntData* entity = e->GetEntity())
                    entity->Flags().SetSelected(1);
        }
        return;
    }
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity())
            entity->Flags().SetSelected(0);
    for (EntData* entity : g_rememberedSelection)
        entity->Flags().SetSelected(1);
    g_rememberedSelection.clear();
}

void DOC_ForgetSaveSelection() {
    g_rememberedSelection.clear();
}

short DOC_SaveNative(const FileSpec& spec, short fileType, short kind) {
    const DocServices& services = DOC_Services();
    const std::string target = spec.FullPath();
    const signed char mode = fileType == FILETYPE_NATIVE_TEXT ? FIO_MODE_TEXT_DOC : FIO_MODE_BINARY_DOC;
    FIO_SetHeaderVersion(DOC_HeaderVersion(FILE_GetSaveVersion()));
    services.suspendAutosave(1);

    bool ok = !spec.name.empty() && spec.name[0] != '.';
    std::optional<TempBeside> temp;
    if (ok) {
        temp.emplace(target);
        if (!temp->IsOpen()) {
            SYS_SetLastError(SYS_ERR_WRITE);
            ok = false;
        } else {
            Step(DocSaveStep::TemporaryMade);
        }
    }
    DOC_BeginKernelDataNotes();
    ok = ok && WriteComplete(spec, temp->Path(), mode, kind == DOC_SAVE_SELECTION);
    const std::vector<EntData*> notStored = DOC_EndKernelDataNotes();
    const std::vector<EntData*> leftOut = DOC_TakeEntitiesLeftOut();
    EntData* const notWritten = DOC_TakeEntityNotWritten();
    if (ok)
        Step(DocSaveStep::Written);

    // The new document is complete. The previous file gets its backup name as a
    // second name, the new file takes the target's name in one rename, and the
    // backup goes: the name the user knows never stands empty.
    std::string backup;
    if (ok && FILE_Exists(target)) {
        if (DOC_BackUpOldFile(spec, &backup)) {
            Step(DocSaveStep::BackupMade);
        } else {
            LOGGER_Error("DOC_SaveNative: the previous file cannot be backed up", __FILE__, __LINE__);
            SYS_SetLastError(-45);
            ok = false;
        }
    }
    if (ok) {
        if (temp->Commit()) {
            Step(DocSaveStep::Renamed);
        } else {
            SYS_SetLastError(SYS_ERR_WRITE);
            ok = false;
        }
    }
    temp.reset();  // a temporary not renamed goes
    // On success the backup is the previous document; on failure the target
    // still is. Either way the second name goes.
    if (!backup.empty() && unlink(backup.c_str()) == 0)
        Step(DocSaveStep::BackupRemoved);
    services.suspendAutosave(-1);

    if (!ok) {
        ShowSaveFailure(spec, fileType, kind, notWritten);
        return 0;
    }
    if (kind == DOC_SAVE || kind == DOC_SAVE_AS) {
        if (DocModel* document = DOC_CurrentDocument()) {
            document->spec = spec;
            document->spec.untitled = 0;
            document->spec.stream = nullptr;
        }
        services.documentAdopted(spec);
        services.addRecentFile(target);
    }
    if (!notStored.empty())
        ReportNotStored(notStored, kind);
    if (!leftOut.empty())
        ReportLeftOut(leftOut, kind);
    return 1;
}

short DOC_SaveCommand(short fileType, short kind) {
    DocModel* document = DOC_CurrentDocument();
    if (document == nullptr || ModelList == nullptr)
        return 0;
    const DocServices& services = DOC_Services();
    FileSpec spec;
    bool dialogShown = false;
    if (kind == DOC_SAVE_AUTOSAVE || kind == DOC_SAVE)
        fileType = FILETYPE_NATIVE;
    if (kind == DOC_SAVE_AUTOSAVE) {
        spec = DOC_MakeAutosaveSpec(document->spec);
    } else {
        spec = document->spec;
    }
    short result = 0;
    bool proceed = true;
    if (kind != DOC_SAVE_AUTOSAVE &&
        (document->spec.untitled || kind == DOC_SAVE_AS || kind == DOC_SAVE_SELECTION)) {
        const std::string defaultName = document->spec.GetName();
        FileSpec chosen;
        proceed = services.saveDialog(defaultName, fileType, &chosen);
        if (proceed) {
            spec = chosen;
            dialogShown = true;
        }
    }
    if (proceed) {
        bool readOnly = false;
        const bool exists = FileSpec_Exists(spec, &readOnly);
        const bool ownFile = spec.FullPath() == document->spec.FullPath();
        if (kind == DOC_SAVE_AUTOSAVE) {
            if (exists)
                FileSpec_SetReadOnly(spec, false);
        } else if (exists && readOnly) {
            const std::string title = DOC_Text(803, "Save");
            if (!ownFile) {
                services.beep();
                proceed = !services.askYesNo(DOC_Text(802, "The file is read-only.") + "\n\n" +
                                                 DOC_Text(804, "Cancel the save?"),
                                             title) &&
                          services.askYesNo(DOC_Text(802, "The file is read-only.") + "\n\n" +
                                                DOC_Text(805, "Replace it all the same?"),
                                            title);
            }
            if (proceed && FileSpec_Exists(spec, &readOnly) && readOnly &&
                !FileSpec_SetReadOnly(spec, false)) {
                services.beep();
                services.messageBox(DOC_Text(810, "The file cannot be made writable.") + "\n\n" +
                                        DOC_Text(811, "The document was not saved."),
                                    DOC_Text(809, "Save") + "!!");
                proceed = false;
            }
        } else if (!exists && !document->spec.untitled && !dialogShown && kind == DOC_SAVE) {
            services.beep();
            proceed = services.askYesNo(DOC_Text(806, "The document's file no longer exists.") + "\n\n" +
                                            DOC_Text(807, "Save it all the same?"),
                                        DOC_Text(25, "Warning") + "!!");
        }
    }
    if (proceed) {
        if (services.clearUndoOnSave() && kind != DOC_SAVE_AUTOSAVE)
            services.clearUndoHistory();
        // Temporaries go before writing; entities kept for undo only once the
        // history that could bring them back is gone.
        entlist_CleanUp(1, nullptr);
        DOC_MarkSaveSelection(kind, 1);
        result = DOC_Save(spec, fileType, kind);
        DOC_MarkSaveSelection(kind, 0);
        if (result == 1 && services.netFileSharing() && kind != DOC_SAVE_AUTOSAVE &&
            spec.FullPath() == document->spec.FullPath())
            FileSpec_SetReadOnly(spec, true);
        // A backup is kept from being changed by mistake; the next backup of
        // the name makes it writable first.
        if (result == 1 && kind == DOC_SAVE_AUTOSAVE)
            FileSpec_SetReadOnly(spec, true);
    }
    DOC_ReportFileError(kind != DOC_SAVE_AUTOSAVE);
    return result;
}

// The import and export entries and the raw-triangle export.
#include "modeling/files/doc_exchange.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include "modeling/base/filemgr.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/doc_spillfile.h"
#include "platform/filesys/tempbeside.h"

namespace {

// Routes opening, merging and saving by file type. Native types go to the DOC_ functions for them,
// while other types are looked up in two tables that map a type code to a registered function.
// FILE_Import wraps the reader it picks in the autosave, undo and window handling, so a registered
// importer only has to read and answer 1 on success. DOC_Save does the same lookup for writers,
// with raw triangles handled here by RAW_Export through a replaceable triangle writer.
constexpr short kRawTriangles = 31;
constexpr short kPdf = 63;

std::map<short, DocImporter>& Importers() {
    // A function-local static is built on the first call, so an entry can be registered even
    // before this unit's own globals are initialised.
    static std::map<short, DocImporter> importers;
    return importers;
}

std::map<short, DocExporter>& Exporters() {
    static std::map<short, DocExporter> exporters;
    return exporters;
}

DocTriangleWriter& TriangleWriter() {
    static DocTriangleWriter writer;
    return writer;
}

bool IsNative(short code) {
    return code == FILETYPE_NATIVE || code == FILETYPE_NATIVE_TEXT || code == FILETYPE_SOLIDS;
}

std::string TypeName(short code) {
    const char* name = FILETYPE_NameById(code);
    // A code without a name is shown as its number, so the message still tells which type was
    // asked for.
    return name != nullptr ? std::string(name) : std::to_string(code);
}

// Puts the entry of a file type into its table (an empty one removes it); the
// entry it replaces.
template <typename Entry>
Entry Register(std::map<short, Entry>& table, short fileType, Entry entry) {
    // Indexing creates an empty entry for an unknown type, so the first registration returns an
    // empty function. The branch below then fills or erases that entry, so no empty one stays in
    // the table. Passing the returned value back in restores the former state.
    Entry previous = table[fileType];
    if (entry)
        table[fileType] = std::move(entry);
    else
        table.erase(fileType);
    return previous;
}

}  // namespace

DocImporter DOC_RegisterImporter(short fileType, DocImporter importer) {
    return Register(Importers(), fileType, std::move(importer));
}

bool DOC_HasImporter(short fileType) {
    // Presence is enough to go by, since Register never leaves an empty function in the table.
    return Importers().count(fileType) != 0;
}

bool DOC_ReadImportFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    // When the file cannot be opened, *bytes is left as it was; an empty file succeeds with no
    // bytes.
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

DocExporter DOC_RegisterExporter(short fileType, DocExporter exporter) {
    return Register(Exporters(), fileType, std::move(exporter));
}

short FILE_Import(const FileSpec& given, short fileType, int importKind) {
    const DocServices& services = DOC_Services();
    // Works on a copy, because openedReadOnly is set below and the caller's spec is const.
    FileSpec spec = given;
    const bool merge = importKind == DOC_READ_MERGE;
    if (fileType == FILETYPE_NATIVE || fileType == FILETYPE_SOLIDS) {
        bool readOnly = false;
        if (!FileSpec_Exists(spec, &readOnly)) {
            services.messageBox(DOC_Text(814, "The file was not found:") + " " + spec.FullPath() + "\n" +
                                    DOC_Text(815, "Check its name and folder."),
                                DOC_Text(803, "Open"));
            return 0;
        }
        spec.openedReadOnly = 0;
        // A merge does not ask, and leaves openedReadOnly at 0.
        if (readOnly && !merge) {
            if (!services.askYesNo(DOC_Text(813, "The file is read-only. Open it all the same?"),
                                   DOC_Text(812, "Open")))
                return 0;
            spec.openedReadOnly = 1;
        }
    }
    // From here on each way out must call suspendAutosave(-1) once; the returns above come before
    // the count is raised.
    services.suspendAutosave(1);
    DocModel* document = DOC_CurrentDocument();
    // Remembers the last entity before the read, so that a merge can tell the new ones from the
    // old. This relies on readers appending at the end of ModelList.
    EntData* lastBefore = ModelList != nullptr ? ModelList->TailEntity() : nullptr;
    if (merge) {
        services.beginUndoCommand(DOC_Text(770, "Merge") + " " + spec.name);
    } else if (document == nullptr || document->model->GetHead() != nullptr) {
        // A document that holds entities keeps them, and with no document open
        // the file needs a window to open in: either way a new one is made.
        if (!services.newWindowForImport()) {
            services.suspendAutosave(-1);
            return 0;
        }
        document = DOC_CurrentDocument();
        lastBefore = nullptr;
    }

    // Stays 0 when no reader runs, which callers see as a failed import.
    short result = 0;
    if (IsNative(fileType)) {
        result = DOC_ImportNative(spec, fileType, importKind);
        if (result == 1 && fileType != FILETYPE_NATIVE_TEXT)
            services.addRecentFile(spec.FullPath());
        if (result == 1 && services.netFileSharing() && !spec.openedReadOnly && !merge)
            FileSpec_SetReadOnly(spec, true);
    } else if (fileType == kPdf) {
        services.messageBox("Export to PDF second time", "Export to PDF");
    } else if (auto it = Importers().find(fileType); it != Importers().end()) {
        result = it->second(spec, importKind);
    } else {
        services.messageBox("No reader is available for this file type: " + TypeName(fileType),
                            DOC_Text(803, "Open"));
    }

    if (merge) {
        // Every merged entity is one "new entity" action of the merge command.
        if (ModelList != nullptr && result == 1) {
            // With A and B in the list and C and D read from the file, lastBefore is B and the
            // loop visits C and D. A null lastBefore means there was nothing before, so it starts
            // at the head.
            EntListElement* e =
                lastBefore != nullptr ? ModelList->NextAfter(lastBefore) : ModelList->GetHead();
            for (; e != nullptr; e = e->Next())
                if (EntData* entity = e->GetEntity())
                    entity->Undo(3, 0);
        }
        // Closes the command even when the read failed, to match the beginUndoCommand above.
        services.endUndoCommand();
    }
    services.refreshAfterImport();
    services.suspendAutosave(-1);
    return result;
}

short DOC_Save(const FileSpec& spec, short fileType, short saveKind) {
    // Native types and raw triangles are decided before the table, so an exporter registered under
    // one of those codes is not reached.
    if (IsNative(fileType))
        return DOC_SaveNative(spec, fileType, saveKind);
    if (fileType == kRawTriangles)
        return RAW_Export(spec, saveKind);
    if (auto it = Exporters().find(fileType); it != Exporters().end())
        return it->second(spec, saveKind);
    DOC_Services().messageBox("No writer is available for this file type: " + TypeName(fileType),
                              DOC_Text(3760, "Save Document"));
    return 0;
}

void DOC_SetTriangleWriter(DocTriangleWriter writer) {
    TriangleWriter() = std::move(writer);
}

short RAW_Export(const FileSpec& spec, short saveKind) {
    const DocServices& services = DOC_Services();
    const std::string target = spec.FullPath();
    // Written beside the target and renamed over it when complete.
    TempBeside temp(target);
    // fclose closes the descriptor it was given, so the stream gets a duplicate and temp keeps its
    // own.
    FILE* file = temp.IsOpen() ? fdopen(dup(temp.Fd()), "w") : nullptr;
    if (file == nullptr) {
        services.messageBox(DOC_Text(4127, "Raw triangles") + ": cannot write " + target,
                            DOC_Text(4127, "Raw triangles"));
        return 0;
    }
    long bodies = 0;
    long triangles = 0;
    bool ok = true;
    // Without a writer, ok stays true and both counts stay 0, so an empty file is committed.
    if (TriangleWriter())
        ok = TriangleWriter()(file, saveKind == DOC_SAVE_SELECTION, &bodies, &triangles);
    // Buffered data may first fail to reach the disk here or in fclose, for example when it is
    // full. ok stands last in both lines so that the flush and the close run even after the writer
    // has failed.
    ok = std::fflush(file) == 0 && !std::ferror(file) && ok;
    ok = std::fclose(file) == 0 && ok;
    // The rename is tried only when all earlier steps succeeded, so a failed export does not
    // replace an existing target.
    ok = ok && temp.Commit();
    if (!ok) {
        services.messageBox(DOC_Text(4127, "Raw triangles") + ": cannot write " + target,
                            DOC_Text(4127, "Raw triangles"));
        return 0;
    }
    char text[256];
    // The labels come from DOC_Text and may be of any length; snprintf cuts the text at 255
    // characters rather than overrunning the buffer.
    std::snprintf(text, sizeof text, "%s = %4ld\n%s = %4ld", DOC_Text(4128, "Bodies").c_str(), bodies,
                  DOC_Text(4129, "Triangles").c_str(), triangles);
    services.messageBox(text, DOC_Text(4127, "Raw triangles"));
    return 1;
}

// The open, merge, open-by-path, layouts-folder and close operations.
#include "modeling/files/doc_open.h"

#include <cstdint>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_sections.h"
#include "modeling/files/doc_services.h"

uint8_t ImportInProgress = 0;

namespace {

// The layouts folder.
constexpr short kLayoutsFolder = 1;

// Opens the stream of a native file and reads it; keepLayers clear sends the
// new entities to the current layer.
bool ReadNative(const FileSpec& spec, short fileType, int readKind, bool keepLayers, DocHeaderRecord* header,
                DocReadReport* report) {
    const DocServices& services = DOC_Services();
    const std::string path = spec.FullPath();
    if (!FILE_Exists(path)) {
        services.messageBox(DOC_Text(814, "The file was not found:") + " " + path, DOC_Text(803, "Open"));
        return false;
    }
    const signed char mode = fileType == FILETYPE_NATIVE_TEXT ? FIO_MODE_TEXT_DOC : FIO_MODE_BINARY_DOC;
    double version = 0.0;
    FILE* stream = FIO_Open(mode, FIO_OP_READ, path.c_str(), &version, true);
    if (stream == nullptr) {
        // No tag or no readable header: not a document this program can read.
        services.errorBox(DOC_Text(5112, "This file is not a document of this program."));
        return false;
    }
    FileSpec reading = spec;
    reading.stream = stream;
    DocReadOptions options;
    options.readKind = readKind == DOC_READ_MERGE ? DOC_READ_MERGE : DOC_READ_OPEN;
    options.keepLayers = keepLayers;
    options.report = report;
    // No redraw may draw a model that is half read.
    const uint8_t keptRedraw = globals != nullptr ? globals->RedrawEnabled : 1;
    if (globals != nullptr)
        globals->RedrawEnabled = 0;
    const DocModel* document = DOC_CurrentDocument();
    EntListElement* lastElement = document != nullptr && options.readKind == DOC_READ_MERGE
                                      ? EntListClass::GetTail(document->model.get())
                                      : nullptr;
    EntData* lastBefore = lastElement != nullptr ? lastElement->GetEntity() : nullptr;
    const bool read = DOC_ReadDocument(reading, mode, header, version, options);
    if (globals != nullptr)
        globals->RedrawEnabled = keptRedraw;
    if (read && services.entitiesRead)
        services.entitiesRead(lastBefore);
    return read;
}

constexpr uint32_t kTextOpenTitle = 3766;
constexpr uint32_t kTextLostRebuilt = 3786;
constexpr uint32_t kTextLostKept = 3787;
constexpr uint32_t kTextRecordsKept = 6125;
constexpr uint32_t kTextViewMembersLeftOut = 6720;
constexpr uint32_t kTextMadePlain = 6721;
constexpr uint32_t kTextSurfacesRebuilt = 9270;
constexpr uint32_t kTextSurfacesKept = 9271;

// A text of the string table with its "%d" replaced by the count (the text is
// data, so it is never used as a format).
std::string WithCount(uint32_t id, const char* fallback, int count) {
    std::string text = DOC_Text(id, fallback);
    if (const std::size_t at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(count));
    return text;
}

// What follows a read into the current document: the solids and surfaces whose
// kernel data could not be read are made again from their defining data or their
// parents (before the opening sections, so that a zoom to the extents takes them
// in), the opening sections are applied and the window shows the document, and
// then one message says how many solids and surfaces were rebuilt, how many are
// kept without a body, how many records of known kinds were declined and are
// kept unread, and what the repair of the links took out (drawing-view members
// without their view) or made plain.
void FinishRead(const DocHeaderRecord& header, const DocReadReport& report) {
    const DocServices& services = DOC_Services();
    DocRebuildCount count;
    if (!report.solidsLostKernelData.empty())
        count = services.rebuildLostSolids(report.solidsLostKernelData);
    services.applyOpeningSections(header);
    std::string text;
    if (count.rebuilt > 0)
        text = WithCount(kTextLostRebuilt,
                         "Solids whose kernel data in the document could not be read: %d. They were rebuilt "
                         "from their defining data.",
                         count.rebuilt);
    if (count.kept > 0)
        text += (text.empty() ? "" : "\n\n") +
                WithCount(kTextLostKept,
                          "Solids whose kernel data in the document could not be read and that could not be "
                          "rebuilt: %d. They are kept without a body and will be rebuilt when their inputs "
                          "change.",
                          count.kept);
    if (count.surfacesRebuilt > 0)
        text += (text.empty() ? "" : "\n\n") +
                WithCount(kTextSurfacesRebuilt,
                          "Surfaces whose kernel data in the document could not be read: %d. They were "
                          "rebuilt from their parents.",
                          count.surfacesRebuilt);
    if (count.surfacesKept > 0)
        text +=
            (text.empty() ? "" : "\n\n") +
            WithCount(kTextSurfacesKept,
                      "Surfaces whose kernel data in the document could not be read and that could not be "
                      "rebuilt: %d. They are kept without a body and will be rebuilt when their inputs "
                      "change.",
                      count.surfacesKept);
    if (report.declinedEntities > 0)
        text +=
            (text.empty() ? "" : "\n\n") +
            WithCount(kTextRecordsKept,
                      "Records of this document that could not be read: %d. They are kept and saved back as "
                      "they were, but what they hold is not shown and cannot be edited.",
                      report.declinedEntities);
    // What the repair of the links after the read took out or changed.
    if (report.viewMembersDropped > 0)
        text +=
            (text.empty() ? "" : "\n\n") +
            WithCount(kTextViewMembersLeftOut,
                      "Drawing-view entities of this document that are not linked to their view: %d. They "
                      "were left out; regenerating the view makes them again.",
                      report.viewMembersDropped);
    if (report.madePlain > 0)
        text +=
            (text.empty() ? "" : "\n\n") +
            WithCount(kTextMadePlain,
                      "Solids and surfaces of this document whose parent links are missing: %d. They were "
                      "kept as plain solids and surfaces.",
                      report.madePlain);
    if (!text.empty())
        services.messageBox(text, DOC_Text(kTextOpenTitle, "Open Document"));
}

// When the current document has changes, offers to save them; false when the
// user cancelled or the save failed.
bool OfferToSave() {
    const DocServices& services = DOC_Services();
    DocModel* document = DOC_CurrentDocument();
    if (document == nullptr || !services.documentChanged())
        return true;
    switch (services.askSaveChanges(document->spec)) {
        case DocSaveAnswer::Cancel:
            return false;
        case DocSaveAnswer::No:
            return true;
        case DocSaveAnswer::Yes:
            return DOC_SaveCommand(FILETYPE_NATIVE, DOC_SAVE) == 1;
    }
    return false;
}

}  // namespace

short DOC_ImportNative(const FileSpec& spec, short fileType, int readKind, DocReadReport* report) {
    DocModel* document = DOC_CurrentDocument();
    if (document == nullptr)
        return 0;
    const bool mergeIntoModel = readKind == DOC_READ_MERGE && document->model->GetHead() != nullptr;
    DocHeaderRecord header;
    DocReadReport local;
    DocReadReport& found = report != nullptr ? *report : local;
    if (!ReadNative(spec, fileType, readKind, true, &header, &found))
        return 0;
    if (!mergeIntoModel) {
        document->spec = spec;
        document->spec.stream = nullptr;
        document->spec.untitled = 0;
        DOC_Services().documentAdopted(document->spec);
    }
    FinishRead(header, found);
    return 1;
}

namespace {

// Reads the file in place of the current document's model; on success the
// document adopts the file, its undo history (which named the entities just
// replaced) is cleared and the opening sections are applied. Whatever the read
// gives, the running tool leaves and nothing goes on showing the old model's
// entities. 1 on success.
short OpenInPlace(const FileSpec& spec) {
    const DocServices& services = DOC_Services();
    services.modelReplaced();
    services.suspendAutosave(1);
    DocHeaderRecord header;
    DocReadReport report;
    const bool read = ReadNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN, true, &header, &report);
    if (read) {
        services.clearUndoHistory();
        DOC_ForgetSaveSelection();
        if (DocModel* document = DOC_CurrentDocument()) {
            document->spec = spec;
            document->spec.stream = nullptr;
            document->spec.untitled = 0;
            services.documentAdopted(document->spec);
        }
        FinishRead(header, report);
    }
    services.suspendAutosave(-1);
    return read ? 1 : 0;
}

}  // namespace

std::string DOC_OpenReplacesText(const FileSpec& spec) {
    const DocModel* document = DOC_CurrentDocument();
    std::string text =
        DOC_Text(DOC_TEXT_OPEN_REPLACES,
                 "Open %1 in place of %2? The drawing in this window closes; this cannot be undone.");
    // The texts name the file chosen and the drawing it takes the place of.
    auto put = [&text](const std::string& mark, const std::string& value) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos)
            text.replace(at, mark.size(), value);
    };
    const std::string current = document != nullptr ? document->spec.GetName() : std::string();
    put("%1", spec.GetName());
    put("%2", current);
    return text;
}

void DOC_OpenCommand(const FileSpec& spec) {
    // With no document open there is nothing to replace: the file opens in a
    // drawing window of its own, as a file named on the command line does.
    if (DOC_CurrentDocument() == nullptr) {
        FILE_Import(spec, FILETYPE_NATIVE, DOC_READ_OPEN_PATH);
        return;
    }
    const DocServices& services = DOC_Services();
    if (!services.confirm(DOC_OpenReplacesText(spec)))
        return;
    if (!OfferToSave())
        return;
    OpenInPlace(spec);
}

short DOC_Reopen() {
    const DocModel* document = DOC_CurrentDocument();
    if (document == nullptr || document->spec.untitled != 0 || document->spec.name.empty())
        return 0;
    const FileSpec spec = document->spec;
    return OpenInPlace(spec);
}

void DOC_OpenPath(const std::string& folder, const std::string& name, bool merge) {
    if (folder.empty() || name.empty())
        return;
    FileSpec spec;
    spec.SetFolderAndName(folder, name);
    if (!FILE_Exists(spec.FullPath()))
        return;
    // A file whose extension names a foreign format with a registered reader (a grid
    // file named on the command line, say) goes to that reader; any other is a document.
    short fileType = FILETYPE_NATIVE;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        const short byExtension = FILETYPE_IdByExt(name.substr(dot + 1).c_str());
        if (byExtension > 0 && byExtension != FILETYPE_NATIVE && DOC_HasImporter(byExtension))
            fileType = byExtension;
    }
    FILE_Import(spec, fileType, merge ? DOC_READ_MERGE : DOC_READ_OPEN_PATH);
}

short DOC_OpenFromFolder(const std::string& name) {
    const std::string path = FILE_ResolveFile(kLayoutsFolder, name, false, false);
    if (path.empty() || !FILE_Exists(path)) {
        LOGGER_Error("folder.GetFullName(name, fullname)", __FILE__, __LINE__);
        return 0;
    }
    FileSpec spec;
    spec.SetPath(path);
    DocHeaderRecord header;
    DocReadReport report;
    if (!ReadNative(spec, FILETYPE_NATIVE, DOC_READ_MERGE, false, &header, &report))
        return 0;
    FinishRead(header, report);
    return 1;
}

short DOC_MergeOnCurrentLayer(const FileSpec& spec, short fileType) {
    if (DOC_CurrentDocument() == nullptr)
        return 0;
    DocHeaderRecord header;
    DocReadReport report;
    if (!ReadNative(spec, fileType, DOC_READ_MERGE, false, &header, &report))
        return 0;
    if (!report.solidsLostKernelData.empty())
        DOC_Services().rebuildLostSolids(report.solidsLostKernelData);
    return 1;
}

void DOC_ClearModel() {
    DocModel* document = DOC_CurrentDocument();
    DOC_Services().clearUndoHistory();
    DOC_ForgetSaveSelection();
    if (document == nullptr)
        return;
    document->model->Clear(1);
    document->layers->Init(1, 0);
    DOC_ClearSections();
}

short DOC_CloseDocument() {
    if (!OfferToSave())
        return 0;
    DOC_ClearModel();
    if (DocModel* document = DOC_CurrentDocument())
        document->spec = FileSpec();
    return 1;
}

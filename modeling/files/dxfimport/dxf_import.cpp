#include "modeling/files/dxfimport/dxf_import.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/dxfimport/dbdumper.h"
#include "modeling/files/dxfimport/dxf_units.h"
#include "modeling/math/matrix3d.h"
#include "platform/dwg/dxf_database.h"

namespace {

std::function<void(const std::string&)>& LogOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

// The import log from start to end of one import, on every path out.
class ImportLog {
  public:
    explicit ImportLog(const std::string& path) : path_(path) { started_ = LOGGER_StartLog(path); }
    ~ImportLog() {
        if (started_)
            LOGGER_EndLog();
    }
    ImportLog(const ImportLog&) = delete;
    ImportLog& operator=(const ImportLog&) = delete;

    // Closes the log and, when anything was written, offers to open it.
    void Finish() {
        if (!started_)
            return;
        const bool written = LOGGER_IsEnabled();
        LOGGER_EndLog();
        started_ = false;
        if (!written || !LogOpener())
            return;
        const DocServices& services = DOC_Services();
        if (services.askYesNo &&
            services.askYesNo(DOC_Text(DXFR_STR_SHOW_LOG,
                                       "Notes on the import were written to the import log. "
                                       "Show the log?"),
                              DOC_Text(DXFR_STR_LOG_TITLE, "DXF Import")))
            LogOpener()(path_);
    }

    // Closes the log without offering it.
    void Close() {
        if (started_)
            LOGGER_EndLog();
        started_ = false;
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    bool started_ = false;
};

// The first lines of a closed log, as a message shows them.
std::string ReadLog(const std::string& path) {
    constexpr size_t kMostShown = 2000;
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n = 0;
        while (text.size() < kMostShown && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    if (text.size() > kMostShown)
        text =
            text.substr(0, text.rfind('\n', kMostShown) == std::string::npos ? kMostShown
                                                                             : text.rfind('\n', kMostShown)) +
            "\n...";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

void Refuse(const FileSpec& file, const std::string& reason) {
    LOGGER_Write(file.FullPath() + ": " + reason + "\n");
    DOC_Services().messageBox(DOC_Text(DXFR_STR_CANNOT_READ, "The drawing cannot be read.") + "\n" +
                                  file.FullPath() + "\n" + reason,
                              DOC_Text(DWG_STR_TITLE, "DXF and DWG"));
}

bool IsLive(const EntData* entity) {
    return entity->Flags().deleteState == 0 && entity->Flags().hiddenState == 0;
}

}  // namespace

namespace {

int g_logNumber = 0;

std::string LogPathOf(int number) {
    const std::string folder = FILE_GetTempFolder() + "import-" + std::to_string(getpid()) + "/";
    FILE_CreateFolders({FILE_GetTempFolder(), folder});
    return folder + "Import-" + std::to_string(number) + ".txt";
}

}  // namespace

std::string DXFR_NewLogPath() {
    if (g_logNumber > 0)
        std::remove(LogPathOf(g_logNumber).c_str());
    return LogPathOf(++g_logNumber);
}

std::string DXFR_LogPath() {
    return LogPathOf(std::max(g_logNumber, 1));
}

void DxfReader::SetLogOpener(std::function<void(const std::string& path)> opener) {
    LogOpener() = std::move(opener);
}

void DxfReader::TrackEmptyLayers(bool before, std::vector<int16_t>& empty) {
    if (CurrentLayerTable == nullptr)
        return;
    LayerClass& table = *CurrentLayerTable;
    // One pass over the model: the layers holding a live, shown entity, and
    // the layers above them.
    std::vector<bool> used(1, false);
    if (ModelList != nullptr) {
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
            const EntData* entity = e->GetEntity();
            if (entity == nullptr || !IsLive(entity))
                continue;
            for (int16_t id = entity->Flags().layer; id > 0; id = table.GetParent(id)) {
                if (static_cast<size_t>(id) >= used.size())
                    used.resize(static_cast<size_t>(id) + 1, false);
                if (used[static_cast<size_t>(id)])
                    break;
                used[static_cast<size_t>(id)] = true;
            }
        }
    }
    auto holdsNothing = [&](int16_t id) { return static_cast<size_t>(id) >= used.size() || !used[id]; };
    std::vector<int16_t> doomed;
    for (int16_t id = table.GetFirst(2, 1, 0); id != -1; id = table.GetNext(id, 2, 1, 0)) {
        if (!holdsNothing(id))
            continue;
        if (before)
            empty.push_back(id);
        else if (std::find(empty.begin(), empty.end(), id) == empty.end())
            doomed.push_back(id);
    }
    // The current layer is refused by the deletion and so stays. No live,
    // shown entity lies on a doomed layer or below it, so the deletion has
    // nothing to ask about and is not asked to look.
    for (int16_t id : doomed)
        table.DeleteLayer(id, 0, 0);
}

void DxfReader::ScaleEntity(EntData* entity, double factor) {
    // No transform at all for drawings already in inches.
    if (entity == nullptr || factor == 1.0)
        return;
    Matrix3D matrix;
    matrix.Scale(factor, factor, factor);
    matrix.SetType(4);
    entity->Transform(2, matrix);
}

bool DxfReader::Import(const FileSpec& file, int16_t unitsCode, bool createLayers, bool keepEmptyLayers,
                       bool displayAllLayers, bool isDwg) {
    ImportLog log(DXFR_NewLogPath());
    dwg::Database database;
    dwg::Diagnostics diagnostics;
    if (isDwg) {
        Refuse(file,
               DOC_Text(DWG_STR_CANNOT_READ_DWG, "DWG drawings cannot be read; save the drawing as DXF"));
        return false;
    }
    if (!dwg::ReadDxfFile(file.FullPath(), database, diagnostics)) {
        const bool dwgBytes = diagnostics.error.rfind("a DWG drawing", 0) == 0;
        Refuse(file, dwgBytes ? DOC_Text(DWG_STR_CANNOT_READ_DWG,
                                         "DWG drawings cannot be read; save the drawing as DXF")
                              : diagnostics.error);
        log.Finish();
        return false;
    }
    for (const std::string& note : diagnostics.notes)
        LOGGER_Write(note + "\n");

    double factor = 1.0;
    DXFR_UnitFactor(database, unitsCode, &factor);
    const bool trackEmpty = createLayers && !keepEmptyLayers;
    std::vector<int16_t> emptyBefore;
    if (trackEmpty)
        TrackEmptyLayers(true, emptyBefore);

    // The walk and the appending below add and measure thousands of
    // instances of a symbol: the link lists' ends are kept meanwhile. Nothing
    // but the walk changes the model until the run ends (the walk serves the
    // progress dialog's paint and input only).
    auto run = std::make_unique<LinkAppendRun>();
    DbDumper walker;
    walker.createLayers = createLayers;
    walker.showAllLayers = displayAllLayers;
    std::unique_ptr<EntListClass> made = walker.Dump(database, 0, isDwg);
    if (made == nullptr) {
        // Cancelled: the walker has taken back what it made; the user is not
        // asked about the log of an import they stopped.
        return false;
    }
    if (ModelList == nullptr) {
        for (EntData* entity : made->Order())
            delete entity;
        made->Clear(0);
        log.Finish();
        return false;
    }
    const std::vector<EntData*> entities = made->Order();
    made->Clear(0);
    // A drawing whose entities all stayed out brings nothing: the user is told
    // so and why. One of tables alone (layers, line types) brought those.
    bool heldEntities = !database.entities.empty();
    for (const dwg::Block& block : database.blocks)
        heldEntities = heldEntities || !block.entities.empty();
    if (entities.empty() && heldEntities) {
        run.reset();
        log.Close();
        std::string why = ReadLog(log.Path());
        if (why.empty())
            why = DOC_Text(DXFR_STR_NO_ENTITIES, "The drawing holds no entities the program can bring in.");
        DOC_Services().messageBox(DOC_Text(DXFR_STR_NOTHING_IMPORTED, "Nothing was imported from") + " " +
                                      file.FullPath() + "\n\n" + why,
                                  DOC_Text(DXFR_STR_LOG_TITLE, "DXF Import"));
        if (trackEmpty)
            TrackEmptyLayers(false, emptyBefore);
        return false;
    }
    for (EntData* entity : entities) {
        if (entity->Flags().typeCode == ENT_DIMENSION) {
            if (auto* dimension = dynamic_cast<DimenClass*>(entity))
                dimension->SetUnits(unitsCode);
        }
        if (entity->Flags().typeCode == ENT_GROUP)
            entity->Update();
        else
            ScaleEntity(entity, factor);
        ModelList->Append(entity);
    }
    run.reset();
    if (trackEmpty)
        TrackEmptyLayers(false, emptyBefore);
    log.Finish();
    return true;
}

bool DxfImportPort::Import(const FileSpec& spec, int16_t unitsCode, int16_t createLayers,
                           int16_t keepEmptyLayers, int16_t displayAllLayers, bool isDwg) {
    return DxfReader().Import(spec, unitsCode, createLayers != 0, keepEmptyLayers != 0, displayAllLayers != 0,
                              isDwg);
}

// The DXF import driver: reads one drawing into the drawing database, has the
// walker turn it into entities, scales them to inches and appends them to the
// model. Notes for the user go to the import log "Import.txt", which the user
// is offered to open when anything was written to it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modeling/files/dwg/dwg_port.h"

class EntData;
class FileSpec;

inline constexpr uint32_t DXFR_STR_CANNOT_READ = 8500;
inline constexpr uint32_t DXFR_STR_SHOW_LOG = 8501;
inline constexpr uint32_t DXFR_STR_LOG_TITLE = 8502;
// An import that brought nothing: the message's first line, and its reason
// when the log holds none.
inline constexpr uint32_t DXFR_STR_NOTHING_IMPORTED = 9171;
inline constexpr uint32_t DXFR_STR_NO_ENTITIES = 9172;

class DxfReader {
  public:
    // unitsCode as DXFR_UnitFactor takes it; the flags as the filter's options.
    bool Import(const FileSpec& file, int16_t unitsCode, bool createLayers, bool keepEmptyLayers,
                bool displayAllLayers, bool isDwg);

    // before: the ids of the layers holding no entity into `empty`; after: every
    // layer holding no entity that is not in `empty` is deleted.
    static void TrackEmptyLayers(bool before, std::vector<int16_t>& empty);
    // Scales the entity about the origin.
    static void ScaleEntity(EntData* entity, double factor);

    // Shows the import log: with the application its type belongs to, else in
    // the program's own message-log window; unset, the question is not asked.
    static void SetLogOpener(std::function<void(const std::string& path)> opener);
};

// The import log's path: "Import-<n>.txt" in a temporary folder of this
// process, so two running copies never share one log; DXFR_NewLogPath gives
// each import a log of its own (the one before is removed), so that a viewer
// still showing an earlier import's log never passes for this one's, and
// DXFR_LogPath answers the last one given.
std::string DXFR_NewLogPath();
std::string DXFR_LogPath();

// The drawing exchange's port with the DXF reader behind its import.
class DxfImportPort : public DwgExchangePort {
  public:
    bool Import(const FileSpec& spec, int16_t unitsCode, int16_t createLayers, int16_t keepEmptyLayers,
                int16_t displayAllLayers, bool isDwg) override;
};

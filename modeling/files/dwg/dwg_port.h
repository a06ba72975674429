// DwgExchangePort: what the DXF and DWG file filters ask of the drawing
// reader and writer. The installed port answers; until the drawing exchange
// installs its own, the default refuses every read and write with a message,
// so an import or export never claims a success it did not have.
#pragma once

#include <cstdint>

class FileSpec;

// Texts of the refusals.
inline constexpr uint32_t DWG_STR_DXF_UNAVAILABLE = 8150;
inline constexpr uint32_t DWG_STR_CANNOT_READ_DWG = 8151;
inline constexpr uint32_t DWG_STR_CANNOT_WRITE_DWG = 8152;
inline constexpr uint32_t DWG_STR_TITLE = 8153;

class DwgExchangePort {
  public:
    virtual ~DwgExchangePort() = default;
    // Whether DWG files (not only DXF) can be read and written.
    virtual bool ReadsDwg() const { return false; }
    virtual bool WritesDwg() const { return false; }
    // DxfReader::Import: appends the drawing's entities to the current model.
    // unitsCode: 1 inches, 2 feet, 4 millimetres, 5 centimetres, 6 metres, -1
    // the drawing's own units. True when the drawing was read.
    virtual bool Import(const FileSpec& spec, int16_t unitsCode, int16_t createLayers,
                        int16_t keepEmptyLayers, int16_t displayAllLayers, bool isDwg);
    // DxfWriter::StartExport: writes the entities of the scope (2 the model, 3
    // the selection) as DXF or DWG; versionIndex 0..5. 1 when written.
    virtual int16_t StartExport(const FileSpec& spec, int16_t scope, bool writeDxf, int16_t unitsCode,
                                int16_t versionIndex);
};

// Installs a port (null: the refusing default) and answers the previous one.
DwgExchangePort* dwg_SetPort(DwgExchangePort* port);
DwgExchangePort& dwg_Port();

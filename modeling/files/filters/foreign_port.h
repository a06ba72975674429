// ForeignFormatPort: the translators of foreign model formats the filters hand
// their files to (the IGES reader and writer, the 3D Studio reader, the STEP reader and writer, the reader
// and writer of the family's older model files). Until a translator installs its own port, the default
// refuses every read and write with a message, so no import or export reports a success it did not have.
#pragma once

#include <cstdint>

class FileSpec;
class kelFileFilterC;
class kelIGSFilterC;
class kelSTEPFilterC;
class kelTRKFilterC;

inline constexpr uint32_t FOREIGN_STR_IGES_UNAVAILABLE = 8155;
inline constexpr uint32_t FOREIGN_STR_3DS_UNAVAILABLE = 8156;
inline constexpr uint32_t FOREIGN_STR_TITLE = 8157;
inline constexpr uint32_t FOREIGN_STR_STEP_UNAVAILABLE = 8752;
inline constexpr uint32_t FOREIGN_STR_LEGACY_UNAVAILABLE = 8764;

class ForeignFormatPort {
  public:
    virtual ~ForeignFormatPort() = default;
    // IGES_Import: appends the file's entities to the current model; 1 when
    // read. The filter's import options apply (null: the defaults).
    virtual int16_t IGES_Import(const FileSpec& spec, kelIGSFilterC* filter);
    // IGES_Export: writes the visible entities (scope 3: the visible selected
    // ones) with the filter's export options (null: the stored options). 1 when
    // written.
    virtual int16_t IGES_Export(const FileSpec& spec, int16_t scope, kelIGSFilterC* filter);
    // tds_ReadFile: reads a 3D Studio file into the current document with the
    // filter's grouping options; 1 when read.
    virtual int16_t tds_ReadFile(const FileSpec* spec, kelFileFilterC* filter);
    // STEP_Import: appends the file's bodies to the current model, each
    // repaired first when the filter's AutoRepair is set; 1 when read.
    virtual int16_t STEP_Import(const FileSpec& spec, kelSTEPFilterC* filter);
    // STEP_Export: writes the selected entities (the filter marked its scope:
    // 2 the whole model, 3 the selection and what it links to); 1 when written.
    virtual int16_t STEP_Export(const FileSpec& spec, int16_t scope, kelSTEPFilterC* filter);
    // Legacy_Import: appends the file's entities to the current model with the
    // filter's five import options (layers, healing, feature recognition); 1
    // when read.
    virtual int16_t Legacy_Import(const FileSpec& spec, kelTRKFilterC* filter);
    // Legacy_Export: writes the marked entities (scope 2 the whole model, 3
    // the selection and what it links to); 1 when written.
    virtual int16_t Legacy_Export(const FileSpec& spec, int16_t scope, kelTRKFilterC* filter);
};

// Installs a port (null: the refusing default) and answers the previous one.
ForeignFormatPort* foreign_SetPort(ForeignFormatPort* port);
ForeignFormatPort& foreign_Port();

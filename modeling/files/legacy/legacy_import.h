// The legacy import: recognises a file of the family's older programs and
// brings its layers, named views and curves into the open drawing. A file that
// cannot be read whole is refused with one message naming it, before anything
// of the drawing changes.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/files/legacy/legacy_reader.h"

class FileSpec;

// True when the file's header is that of a legacy file the probe accepts.
// *status: 0 accepted, 1 not opened, 2 shorter than a header, 3 wrong magic,
// 4 format version above 7.
bool Legacy_ProbeFile(const std::string& path, int16_t* status = nullptr);
bool Legacy_Probe(const FileSpec& spec, int16_t* status = nullptr);

// Imports the file into the current model: 1 when it was read and its
// entities added, 0 (with one message naming the file) when it was refused.
int16_t Legacy_Import(const FileSpec& spec, const LegacyImportOptions& options);

// Makes the described layers and entities in the current model and commits
// them (the import's last step); the number of entities added.
int32_t Legacy_Finish(const LegacyImport& import, const LegacyImportOptions& options);

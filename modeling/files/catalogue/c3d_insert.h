// File > Insert Catalogue Part: a catalogue part file the user chooses, read
// into one solid of the current model as one undo step. The part file reader
// (c3d_reader.h) builds the solid; no catalogue plug-in is needed.
#pragma once

#include <cstdint>
#include <string>

class FileSpec;

// The name of the undo step.
inline constexpr uint32_t DOC_TEXT_INSERT_CATALOGUE_PART = 3654;

// The part's name: the file's name cut at the first ".c3d", then at the first
// ".C3d", ".c3D" and ".C3D", each in turn.
std::string doc_CatalogPartName(const std::string& fileName);

// Asks for a part file (the open request of file type 60) and inserts it
// (doc_InsertCatalogPartFile). 1 when a part was inserted, 0 otherwise.
int16_t doc_InsertCatalogPart();

// Reads the part file into one solid named after the file, on the current
// layer, recorded as new in one undo step, scaled from the file's millimetres
// to the model's inches, drawn and fitted into the current view. 1 when a part
// was inserted; 0 (with a message, the model as it was) when the file cannot
// be read or leaves no single solid.
int16_t doc_InsertCatalogPartFile(const FileSpec& spec);

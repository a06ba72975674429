// Shared by the layer-table reader's files: failure reporting and the reader
// of the old fixed table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "modeling/cad_entities/layers/layer_commands.h"
#include "modeling/cad_entities/layers/layer_io.h"

// Logs the message, keeps the first one in *error and gives false.
bool layer_Fail(std::string* error, const char* message);

// Reads the old table after its first Char: adds its named slots to the table
// under targetParent (on an open, an item of the same name anywhere in the
// tree is taken instead), fills the mapper (slot -> id) and gives the stored
// current slot.
bool layer_ReadOldTable(LayerClass& table, FILE* stream, signed char mode, bool merge, int16_t targetParent,
                        IdMapper& mapper, int16_t* storedCurrent, LayerReadReport* report);

// The six trailing tables of a legacy file and the operations the stream
// calls them with.
#pragma once

#include "modeling/files/legacy/legacy_stream.h"

inline constexpr int LEGACY_SECTION_READ = 11;
inline constexpr int LEGACY_SECTION_WRITE = 12;
inline constexpr int LEGACY_SECTION_PREPARE_READ = 13;
inline constexpr int LEGACY_SECTION_PREPARE_WRITE = 14;
inline constexpr int LEGACY_SECTION_RELEASE_READ = 15;
inline constexpr int LEGACY_SECTION_RELEASE_WRITE = 16;

// The class dictionary; more than 2048 entries fail the stream and leave no entry.
void LegacySection_Classes(LegacyStream& stream, int operation);
// The layer table, kept in stream.layers (the import maps it to layers).
void LegacySection_Layers(LegacyStream& stream, int operation);
// The symbol library: its entries need the group-block code "G"; without a
// handler for it a non-empty library is skipped with a log line. Each entry
// read fills stream.symbols from the end and goes to stream.makeSymbol.
void LegacySection_Symbols(LegacyStream& stream, int operation);
// The settings block (written only): the pen weights and the units.
void LegacySection_Settings(LegacyStream& stream, int operation);
void LegacySection_Lengths(LegacyStream& stream, int operation);
// The named views, kept in stream.views.
void LegacySection_Views(LegacyStream& stream, int operation);

// One section (code 1 to 6) with the operation.
void LegacySection_Run(LegacyStream& stream, int code, int operation);
// Every section in table order (6, 4, 3, 2, 5, 1).
void LegacySection_RunAll(LegacyStream& stream, int operation);
// Reads one named view ("i 3d 3d 3d" after its name), as section 6 and the
// document body of file version 8 hold them.
bool Legacy_ReadView(LegacyStream& stream, LegacyViewEntry* view);

// The records a drawing window keeps in the native document: the PDF options
// (the "PdfOpts" record), the analysis display and the page setup, written
// for the current window by the document save and read back by the open.
//
// Reading is in two steps, like every section of the document: the record is
// read whole into a scratch copy (also when no window is current, so the
// stream stays aligned), and only when the whole document has been read does
// the current window take it. A damaged record fails the read with a message
// and changes no window.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "modeling/display/window/page_setup.h"
#include "modeling/files/doc_sections.h"

class TableWindowRecord;

// The version of the "PdfOpts" record this program writes.
inline constexpr int16_t WIN_PDF_OPTIONS_VERSION = 2;

// ---- the PDF export filter's accessors ----
void win_ClearPdfPageMaps(TableWindowRecord* record);
void win_ClearPdfPages(TableWindowRecord* record);
void win_ResetPdfUnits(TableWindowRecord* record);
void win_SetPdfPageMaps(TableWindowRecord* record, const std::vector<IdSet>& maps);
void win_SetPdfPages(TableWindowRecord* record, const std::vector<PdfPageSetup>& pages);

// ---- the records of the current window ----
// The "PdfOpts" record: version 2, the page layer maps, the pages, the units.
// Without a current window the error "globals->CurDrawWindow < 0" is logged
// and an empty record written.
bool win_WritePdfOpts(FILE* stream, signed char mode);
// Reads a record into out; false for a damaged record or a version above 2.
bool win_ReadPdfOpts(FILE* stream, signed char mode, PdfOpts* out);
// The analysis display of the current window (nothing without one).
bool win_WriteAnalysisDisplay(FILE* stream, signed char mode);
// The page setup of the current window (a default one without a window).
bool win_WritePageSetup(FILE* stream, signed char mode, int16_t saveVersion);

// The section handlers the program installs for the PDF options, the window
// render settings (the analysis display) and the window settings (the page setup).
DocSectionHandler win_PdfOptionsSection();
DocSectionHandler win_AnalysisDisplaySection();
DocSectionHandler win_PageSetupSection();

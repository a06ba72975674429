// Wires the file filters into the program: the facet file and the point-record
// export registered with the document entries, and File > Import and
// File > Export reaching every filter through one file request.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modeling/files/filters/filefilter.h"

class FileSpec;

void program_InstallFilters();
void program_RemoveFilters();

// The filters File > Import and File > Export offer, by file pattern: the
// native filter, the plain filters, then the IGES, DWG and DXF filters.
std::vector<std::unique_ptr<kelFileFilterC>> filter_MakeAll();

// The filter of the list that reads (forImport) or writes files of the path's
// extension, compared ignoring case; null when none does.
kelFileFilterC* filter_ForPath(const std::vector<std::unique_ptr<kelFileFilterC>>& filters,
                               const std::string& path, bool forImport);

// File > Import (forImport) and File > Export: asks for a file among every
// filter of the direction, picks the filter by the file's extension, loads its
// options and runs its Import (into the current document as one undoable
// command, or a new window when none is open) or its Export of the whole
// model, with the line ends of a text format rewritten. A file no filter
// takes is named in a message and nothing changes. 1 when the filter succeeded.
short filter_RunImportExport(bool forImport);

// The IGES export of the CAM hand-off and the conversion mode: the whole
// model written with the stored IGES options of both directions, without a
// dialog. True when the file was written.
bool filter_IgesExportWithPrefs(const FileSpec& target);

// The two entries through which the File menu, the file filters, file drops
// and the command line reach every file format: FILE_Import reads a file into
// a new or the current drawing window, DOC_Save writes the model or the
// selection to a file. Both switch on the file-type code; the native codes are
// handled here, every other format registers its reader or writer when its
// module starts. Both answer the real result: a code without a reader or
// writer fails with a message instead of reporting success.
#pragma once

#include <functional>
#include <string>

#include "modeling/base/filespecs.h"

// A reader of a foreign format: the result of the read (1 success).
using DocImporter = std::function<short(const FileSpec& spec, int importKind)>;
// A writer: the result of the write (1 success); kind 3 writes the selection only.
using DocExporter = std::function<short(const FileSpec& spec, short saveKind)>;
// Registers (an empty function removes) and gives the previous one.
DocImporter DOC_RegisterImporter(short fileType, DocImporter importer);
DocExporter DOC_RegisterExporter(short fileType, DocExporter exporter);
// Whether a reader is registered for the file type.
bool DOC_HasImporter(short fileType);
// The whole content of a file a reader reads; false when it cannot be read.
bool DOC_ReadImportFile(const std::string& path, std::string* bytes);

// Reads a file of a type into the current model (kind 102, one undo command)
// or a new window (kinds 101 and 103 when the model is not empty or no
// document is open).
short FILE_Import(const FileSpec& spec, short fileType, int importKind);

// Writes the model (kind 3: the selection) to a file of a type.
short DOC_Save(const FileSpec& spec, short fileType, short saveKind);

// The raw-triangle export (code 31): the facets of the visible bodies as text.
// The facet writer is the kernel glue's; without one the file holds no
// triangles. Fails with a message when the file cannot be written.
using DocTriangleWriter = std::function<bool(FILE* file, bool selectedOnly, long* bodies, long* triangles)>;
void DOC_SetTriangleWriter(DocTriangleWriter writer);
short RAW_Export(const FileSpec& spec, short saveKind);

// The exchange formats behind the document entries (FILE_Import, DOC_Save).
#include "modeling/main/program_formats.h"

#include "modeling/files/cob/cob_reader.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/stl/stl_filter.h"
#include "modeling/files/stl/stl_reader.h"
#include "modeling/files/stl/stl_writer.h"
#include "modeling/files/text/txt_file.h"

void program_InstallFormats() {
    // STL: read in the unit of the last read; written as ASCII, as the
    // document's export by type writes it.
    DOC_RegisterImporter(STL_FILE_TYPE,
                         [](const FileSpec& spec, int) -> short { return STL_Import(spec, nullptr); });
    DOC_RegisterExporter(STL_FILE_TYPE, [](const FileSpec& spec, short kind) -> short {
        return STL_ExportAscii(spec, kind == DOC_SAVE_SELECTION ? STL_SCOPE_SELECTION : STL_SCOPE_ALL);
    });
    // trueSpace COB files, read only.
    DOC_RegisterImporter(COB_FILE_TYPE, [](const FileSpec& spec, int) -> short { return COB_Import(spec); });
    // Text files: a grid of texts in, one text or name per line out.
    DOC_RegisterImporter(TXT_FILE_TYPE,
                         [](const FileSpec& spec, int kind) -> short { return TXT_Import(spec, kind); });
    DOC_RegisterExporter(TXT_FILE_TYPE,
                         [](const FileSpec& spec, short kind) -> short { return TXT_Export(spec, kind); });
}

void program_RemoveFormats() {
    DOC_RegisterImporter(STL_FILE_TYPE, {});
    DOC_RegisterExporter(STL_FILE_TYPE, {});
    DOC_RegisterImporter(COB_FILE_TYPE, {});
    DOC_RegisterImporter(TXT_FILE_TYPE, {});
    DOC_RegisterExporter(TXT_FILE_TYPE, {});
}

// The vector page formats: the texts' and polygon fills' capture hooks reach
// the EPS primitives, and so do the shaded facets of the vector output; file
// type 12 is written by the EPS export, type 32 by the Illustrator export and
// type 36 by the CGM export of the model; type 32 is read by the Illustrator
// import with all its options on. The polylines and circles reach the
// EPS primitives through the drawing and entity services (program_drafting.cpp,
// program_views.cpp).
#include "modeling/main/program_vectorformats.h"

#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/text/text_draw.h"
#include "modeling/display/cpushade/vector_output.h"
#include "modeling/files/ai/ai_export.h"
#include "modeling/files/ai/ai_import.h"
#include "modeling/files/cgm/cgm_export.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/eps/eps_writer.h"

namespace {

constexpr short kEpsFileType = 12;
constexpr short kCgmFileType = 36;
constexpr short kAiFileType = 32;

}  // namespace

void program_InstallVector() {
    text_SetEpsWriter([](const TextEpsCall& call) {
        if (!EPS_Capturing())
            return;
        if (call.text.empty())
            EPS_SetFont(call.fontName, call.pixelSize, call.style);
        else
            EPS_Text(call.color != nullptr ? *call.color : Color8(), call.x, call.y, call.text);
    });
    poly_SetEpsFill([](const Pt3D* points, int count, const Color8& color, int pattern) {
        EPS_FillPolygon(color, pattern, count, points);
    });
    render_SetFacetWriter([](const Color8& colour, const double c[6]) {
        EPS_FillTriangleD(colour, c[0], c[1], c[2], c[3], c[4], c[5]);
    });
    DOC_RegisterExporter(kEpsFileType,
                         [](const FileSpec& spec, short) -> short { return EPS_ExportFile(spec); });
    DOC_RegisterExporter(kAiFileType, [](const FileSpec& spec, short kind) -> short {
        return AI_ExportFile(spec, kind == DOC_SAVE_SELECTION ? AI_SCOPE_SELECTION : 2);
    });
    DOC_RegisterImporter(kAiFileType,
                         [](const FileSpec& spec, int) -> short { return AI_ImportFile(&spec, nullptr); });
    DOC_RegisterExporter(kCgmFileType, [](const FileSpec& spec, short kind) -> short {
        return CGM_ExportFile(spec, kind == DOC_SAVE_SELECTION ? CGM_SCOPE_SELECTION : 2);
    });
}

void program_RemoveVector() {
    DOC_RegisterExporter(kCgmFileType, {});
    DOC_RegisterImporter(kAiFileType, {});
    DOC_RegisterExporter(kAiFileType, {});
    DOC_RegisterExporter(kEpsFileType, {});
    render_SetFacetWriter({});
    poly_SetEpsFill({});
    text_SetEpsWriter({});
}

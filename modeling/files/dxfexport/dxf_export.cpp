/*
 * Runs one DXF export from request to file. StartExport turns the version index and unit code into
 * settings for a DbFiller, which fills a drawing held in memory. dwg::WriteDxf then turns that
 * drawing into text, calling back into the filler for the entities. The disk is touched only after
 * the whole text exists. Refusals and handled failures pass through Fail, while a finished export
 * that left something out ends with a note built from the filler's report.
 */
#include "modeling/files/dxfexport/dxf_export.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "modeling/base/filespecs.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/dwg/dwg_port.h"
#include "modeling/files/dxfexport/dbfiller.h"
#include "platform/filesys/tempbeside.h"

namespace {

constexpr char kSource[] = "dxf_export.cpp";
constexpr char kComment[] = "File was created by Quilmark Trisk";

// The drawing's $INSUNITS for a unit code.
int InsUnitsOf(int16_t unitsCode) {
    // Must agree with DXFW_UnitFactor, which scales the coordinates: code 5 declares centimetres
    // here and multiplies by 2.54 there. A unit changed in one place only would give a drawing of
    // the wrong size.
    switch (unitsCode) {
        case 2:
        case 3:
            return 2;
        case 4:
        case 5:
        case 6:
            return unitsCode;
        default:
            return 1;
    }
}

// The plural name of a kind that is not written yet.
std::string KindText(int32_t type) {
    switch (type) {
        case ENT_SURF:
            return DOC_Text(9008, "surfaces");
        case ENT_SOLID:
            return DOC_Text(9009, "solids");
        case ENT_TEXT:
            return DOC_Text(9010, "texts");
        case ENT_POLY:
            return DOC_Text(9011, "polygons");
        case ENT_SPLINE:
            return DOC_Text(9012, "splines");
        case ENT_ASURF:
            return DOC_Text(9013, "kernel surfaces");
        case ENT_ACURVE:
            return DOC_Text(9014, "kernel curves");
        case ENT_BSPL:
            return DOC_Text(9015, "B-spline curves");
        case ENT_DIMENSION:
            return DOC_Text(9016, "dimensions");
        case ENT_SYMBOL:
            return DOC_Text(9017, "symbol instances");
        // A type without a name here is still reported, by its number, so its count does not
        // vanish from the note.
        default:
            return "entities of type " + std::to_string(type);
    }
}

// The closing note of an export that left something out; empty when nothing was.
std::string ReportText(const DxfExportReport& report, const std::string& path) {
    // The empty string is what tells StartExport to show no message.
    if (report.Empty())
        return {};
    std::string text = DOC_Text(DXFW_STR_WRITTEN, "The drawing was written to") + " " + path;
    if (!report.notWritten.empty()) {
        text += "\n\n" + DOC_Text(DXFW_STR_LEFT_OUT, "Left out, since they are not yet written as DXF:");
        for (const auto& [type, count] : report.notWritten)
            text += "\n  " + KindText(type) + ": " + std::to_string(count);
    }
    if (report.notNumbers > 0)
        text += "\n\n" +
                DOC_Text(DXFW_STR_NOT_NUMBERS,
                         "Entities left out because they hold coordinates that are not numbers:") +
                " " + std::to_string(report.notNumbers);
    // Appends to text by reference and skips zero counts, so callers need no test of their own.
    const auto note = [&text](int count, const std::string& line) {
        if (count > 0)
            text += "\n\n" + line + " " + std::to_string(count);
    };
    note(report.bodiesAsFaces, DOC_Text(DXFOUT_STR_BODIES_AS_FACES,
                                        "Bodies the SAT text cannot hold, written as polyface meshes:"));
    // The count only decides whether the section appears; the lines themselves come from
    // lostBodies.
    if (report.bodiesLost > 0) {
        text += "\n\n" + DOC_Text(DXFOUT_STR_BODIES_LEFT_OUT,
                                  "Bodies left out, since the drawing can hold neither their SAT text nor "
                                  "their facets (export them as STEP, or rebuild them and export again):");
        for (const std::string& body : report.lostBodies)
            text += "\n  " + body;
    }
    note(report.textsCut, DOC_Text(DXFOUT_STR_TEXTS_CUT, "Texts cut to the longest text a drawing holds:"));
    note(report.nestedSymbols,
         DOC_Text(DXFOUT_STR_NESTED, "Symbol instances inside their own definition, left out:"));
    note(report.emptyDimensions,
         DOC_Text(DXFOUT_STR_EMPTY_DIMENSIONS, "Dimensions with nothing to draw, left out:"));
    if (report.namesCut > 0)
        text += "\n\n" + DOC_Text(DXFW_STR_NAMES_CUT, "Layer names cut to 255 characters:") + " " +
                std::to_string(report.namesCut);
    return text;
}

void Tell(const std::string& text) {
    DOC_Services().messageBox(text, DOC_Text(DXFW_STR_TITLE, "DXF Export"));
}

}  // namespace

void DXFW_GetDwgVersion(int* versionCode, int versionIndex) {
    // Index 3 gives 23, which DXFW_FormatOf maps to AC1015. Index 5, a negative one or one past
    // the end all give 27.
    static const int kCodes[] = {16, 19, 21, 23, 25};
    *versionCode = versionIndex >= 0 && versionIndex < 5 ? kCodes[versionIndex] : 27;
}

dwg::DxfVersion DXFW_FormatOf(int versionCode) {
    switch (versionCode) {
        case 16:
            return dwg::DxfVersion::AC1009;
        case 19:
            return dwg::DxfVersion::AC1012;
        case 21:
            return dwg::DxfVersion::AC1014;
        case 23:
            return dwg::DxfVersion::AC1015;
        case 25:
            return dwg::DxfVersion::AC1018;
        default:
            return dwg::DxfVersion::AC1021;
    }
}

double DXFW_UnitFactor(int16_t unitsCode) {
    // Model lengths are inches, so 10 inches become 254 with code 4 and 0.254 with code 6.
    switch (unitsCode) {
        case 2:
        case 3:
            return 1.0 / 12.0;
        case 4:
            return 0.0254 * 1000;
        case 5:
            return 0.0254 * 100;
        case 6:
            return 0.0254;
        default:
            return 1.0;
    }
}

int16_t DxfWriter::StartExport(const FileSpec& file, int16_t scope, bool writeDxf, int16_t unitsCode,
                               int16_t versionIndex) {
    // A writer can be used again, so the text of an earlier failure must not outlive the new call.
    lastError.clear();
    if (!writeDxf) {
        Fail(DOC_Text(DWG_STR_CANNOT_WRITE_DWG, "DWG drawings cannot be written; export as DXF"));
        return 0;
    }
    const std::string path = file.FullPath();
    const std::string cannotWrite = DOC_Text(DXFW_STR_CANNOT_WRITE, "The DXF file could not be written:");
    if (file.name.empty()) {
        Fail(cannotWrite + "\n" + path);
        return 0;
    }
    int versionCode = 27;
    DXFW_GetDwgVersion(&versionCode, versionIndex);
    // Declared outside the try block because the drawing and the filler are gone when it ends.
    std::string bytes;
    DxfExportReport report;
    try {
        dwg::Drawing drawing;
        drawing.comment = kComment;
        drawing.insUnits = InsUnitsOf(unitsCode);
        DbFiller filler(drawing);
        // Scale and version must be set before the blocks are made: block base points and
        // dimension styles are computed from them.
        filler.exportScale = DXFW_UnitFactor(unitsCode);
        filler.dwgVersion = versionCode;
        filler.showProgress = showProgress;
        // The entities go straight into the text as the filler makes them.
        filler.exportTables(false);
        // Must precede WriteDxf. Inserts and dimensions refer to blocks and styles by name, and a
        // dimension first met after this call is written as loose pieces.
        filler.exportBlocks(scope);
        dwg::WriteDxf(drawing, DXFW_FormatOf(versionCode), bytes,
                      [&](dwg::RecordSink& sink) { filler.exportEntities(scope, sink); });
        // Taken only after WriteDxf, since writing the entities still adds to the counts, such as
        // those of nested symbols and empty dimensions.
        report = filler.report;
    } catch (const std::bad_alloc&) {
        LOGGER_Error("StartExport: out of memory", kSource, __LINE__);
        Fail(DOC_Text(DXFW_STR_CANNOT_MAKE, "The drawing could not be made for the DXF file.") + "\n" + path);
        return 0;
    } catch (...) {
        // Nothing was written; the caller learns of the fault.
        LOGGER_Error("StartExport throws unknown exception", kSource, __LINE__);
        // On this path Fail is not called, so lastError stays empty and the exception is the only
        // signal.
        throw;
    }
    if (!FILE_WriteReplacing(path, bytes)) {
        // Read before the logging call, which could change errno, and copied because strerror may
        // reuse its buffer.
        const std::string reason = std::strerror(errno);
        LOGGER_Error(("StartExport: " + path + ": " + reason).c_str(), kSource, __LINE__);
        Fail(cannotWrite + "\n" + path + "\n" + reason);
        return 0;
    }
    // Omissions do not make the export fail: the result is still 1.
    if (const std::string note = ReportText(report, path); !note.empty())
        Tell(note);
    return 1;
}

void DxfWriter::Fail(const std::string& text) {
    lastError = text;
    if (!quiet)
        Tell(text);
}

int16_t DxfExchangePort::StartExport(const FileSpec& spec, int16_t scope, bool writeDxf, int16_t unitsCode,
                                     int16_t versionIndex) {
    // Each call gets a fresh writer with its defaults, so progress and messages are shown. Its
    // lastError goes with it, leaving the caller just the return value.
    return DxfWriter().StartExport(spec, scope, writeDxf, unitsCode, versionIndex);
}

// The format lists' rows (see iofiles.h).
#include "modeling/dialogs/iofiles/iofiles.h"

#include "modeling/files/filters/FFltrBMP.h"
#include "modeling/files/filters/aifilter.h"
#include "modeling/files/filters/ffltrAutocad.h"
#include "modeling/files/filters/ffltrIGS.h"
#include "modeling/files/filters/ffltrPDF.h"
#include "modeling/files/filters/ffltrW3D.h"
#include "modeling/files/filters/ffltrpicture.h"
#include "modeling/files/filters/meshfilter.h"
#include "modeling/files/filters/nativefilter.h"
#include "modeling/files/filters/parafilter.h"
#include "modeling/files/filters/satfilter.h"
#include "modeling/files/filters/stepfilter.h"
#include "modeling/files/filters/tdsfilter.h"
#include "modeling/files/filters/trkfilter.h"
#include "modeling/files/filters/tsfilter.h"
#include "modeling/files/filters/unreadablefilter.h"
#include "modeling/files/stl/stl_filter.h"
#include "modeling/files/vrml/vrml_filter.h"

namespace {

// Which class a row is made of.
enum class Kind {
    // Make has no case of its own for these rows: they leave the switch and are told apart by type
    // code, becoming either the VRML filter or the base filter.
    Plain,
    Native,
    Dwg,
    Dxf,
    // Its constructor takes no text, so the row leaves text null. Dwg and Dxf rows do pass their
    // text on.
    Autocad,
    Iges,
    Stl,
    Ai,
    Tds,
    Raster,
    Picture,
    Rhino,
    Mesh,
    Pdf,
    W3d,
    Sat,
    Ts,
    Trk,
    Step,
    Para
};

// One line of a format list. For most kinds Make reads only kind and text, because the filter
// class is not given the rest. The type, extension and three flags reach a filter only through a
// Plain row that is not VRML, so editing them in a Sat or Step row, for instance, does not change
// the filter that is built.
struct Row {
    Kind kind;
    const char* text;  // null: the class names itself
    int16_t type;
    const char* extension;
    // Passed to the base filter in this order. The "*.EPS" row has 0, 1, 1: no import, export
    // allowed, text format.
    int16_t canImport, canExport, textFormat;
};

// The native extension is the native filter's own.
constexpr const char* kNative = "";

// By file pattern. The plain rows of type 14 are the VRML filter.
constexpr Row kByPattern[] = {
    {Kind::Native, "*.TX", 1, kNative, 1, 1, 0},
    {Kind::Ts, "*.TS", 59, "ts", 1, 1, 0},
    {Kind::Trk, "*.TRK, *.TK6", 57, "tk6", 1, 1, 0},
    {Kind::Dwg, "*.DWG", 18, "dwg", 1, 1, 0},
    {Kind::Dxf, "*.DXF", 3, "dxf", 1, 1, 1},
    {Kind::Iges, nullptr, 6, "igs", 1, 1, 1},
    {Kind::Step, "*.STP, *.STEP", 34, "stp", 1, 1, 1},
    {Kind::Sat, "*.SAT", 4, "sat", 1, 1, 1},
    {Kind::Para, "*.X_T, *.X_B", 42, "x_t", 1, 1, 0},
    {Kind::Plain, "*.EPS", 12, "eps", 0, 1, 1},
    {Kind::Plain, "*.CGM", 36, "cgm", 0, 1, 0},
    {Kind::Pdf, "*.PDF", 63, "pdf", 0, 1, 0},
    {Kind::Plain, "*.FAC", 7, "fac", 1, 1, 1},
    {Kind::Plain, "*.WRL", 14, "wrl", 0, 1, 1},
    {Kind::Plain, "*.RAW", 31, "raw", 0, 1, 1},
    {Kind::Plain, "*.COB", 45, "cob", 1, 0, 0},
    {Kind::Raster, nullptr, 73, "bmp", 1, 0, 0},
    {Kind::Picture, nullptr, 62, "bmp", 0, 1, 0},
    {Kind::Rhino, nullptr, 46, "3dm", 1, 0, 0},
    {Kind::Stl, "*.STL", 5, "stl", 1, 1, 1},
    {Kind::Ai, "*.AI", 32, "ai", 1, 1, 1},
    {Kind::Tds, "*.3DS", 33, "3ds", 1, 0, 0},
    {Kind::Plain, "*.EXP, *.DLV...", 38, "model", 1, 1, 0},
    {Kind::Plain, "*.CCAD, *.*", 98, "ccad", 1, 0, 0},
    {Kind::Mesh, nullptr, 17, "qm", 0, 1, 1},
    {Kind::Plain, "*.SPL", 15, "spl", 1, 0, 1},
    {Kind::Plain, "*.TXT", 43, "txt", 1, 1, 1},
    {Kind::Plain, "*.DAT", 44, "dat", 1, 0, 1},
    {Kind::W3d, "*.W3D", 47, "w3d", 0, 1, 0},
};

// By program or kind of data.
constexpr Row kByProgram[] = {
    {Kind::Dxf, "2D", 3, "dxf", 1, 1, 1},
    {Kind::Sat, "3D", 4, "sat", 1, 1, 1},
    {Kind::Stl, "3dMAX", 5, "stl", 1, 1, 1},
    {Kind::Tds, "3D Studio", 33, "3ds", 1, 0, 0},
    {Kind::Pdf, "Adobe Acrobat", 63, "pdf", 0, 1, 0},
    {Kind::Ai, "Adobe Illustrator 8", 32, "ai", 1, 1, 1},
    {Kind::Dxf, "ArchiCAD", 3, "dxf", 1, 1, 1},
    {Kind::Step, "Autodesk AliasStudio", 34, "stp", 1, 1, 1},
    {Kind::Autocad, nullptr, 64, "dwg", 1, 1, 0},
    {Kind::Step, "Autodesk Inventor", 34, "stp", 1, 1, 1},
    {Kind::Sat, "Autodesk ADT", 4, "sat", 1, 1, 1},
    {Kind::Sat, "Autodesk MDT", 4, "sat", 1, 1, 1},
    {Kind::Sat, "CADKEY", 4, "sat", 1, 1, 1},
    {Kind::Plain, "CATIA v4", 38, "model", 1, 1, 0},
    {Kind::Plain, "Claris CAD", 98, "ccad", 1, 0, 0},
    {Kind::Stl, "CATIA v5", 5, "stl", 1, 1, 1},
    {Kind::Native, "Torvex", 1, kNative, 1, 1, 0},
    {Kind::Sat, "CoCreate Designer", 4, "sat", 1, 1, 1},
    {Kind::Sat, "Cosmos", 4, "sat", 1, 1, 1},
    {Kind::Sat, "Form/Z", 4, "sat", 1, 1, 1},
    {Kind::Trk, "Halvard", 57, "tk6", 1, 1, 0},
    {Kind::Plain, "I-DEAS", 14, "wrl", 0, 1, 1},
    {Kind::Picture, nullptr, 62, "bmp", 0, 1, 0},
    {Kind::Sat, "Microstation", 4, "sat", 1, 1, 1},
    {Kind::Sat, "PTC Pro/DESKTOP", 4, "sat", 1, 1, 1},
    {Kind::Sat, "PTC Pro/Engineer", 4, "sat", 1, 1, 1},
    {Kind::Rhino, nullptr, 46, "3dm", 1, 0, 0},
    {Kind::Para, "Solid Edge", 42, "x_t", 1, 1, 0},
    {Kind::Para, "SolidWorks", 42, "x_t", 1, 1, 0},
    {Kind::Plain, "Think3", 14, "wrl", 0, 1, 1},
    {Kind::Plain, "Truespace", 45, "cob", 1, 0, 0},
    {Kind::Para, "Unigraphics", 42, "x_t", 1, 1, 0},
    {Kind::Ts, "Trisk Solids", 59, "ts", 1, 1, 0},
};

// The picture export shows the raster import's name, so that both sides
// offer pictures under one text.
std::string PictureText() {
    // This filter exists only to be asked its name, so it gets neither dialog nor page. It lives
    // on the stack and is never added to a list.
    kelBMPFilterC raster(nullptr, nullptr);
    const char* name = raster.GetName(1);
    // The result is a string of its own, built before raster is destroyed, so it does not depend
    // on the filter's lifetime. A null name becomes an empty text, since constructing a
    // std::string from null is not allowed.
    return name != nullptr ? name : "";
}

// Builds the filter for one table row and hands it back as a raw pointer from new; the caller has
// to pass it on at once, as AddRows does with AddFilter. The constructors differ in their argument
// order and in whether they take the 0, so a new case must follow its own class rather than a
// neighbouring line.
kelFileFilterC* Make(const Row& row, kelIOFilesDlgC* dialog, kelCtlPage* page, FilterList list) {
    switch (row.kind) {
        case Kind::Native:
            return new kelTorvexFilterC(dialog, 0, page, row.text);
        case Kind::Dwg:
            return new kelDWGFilterC(dialog, 0, page, row.text);
        case Kind::Dxf:
            return new kelDXFFilterC(dialog, 0, page, row.text);
        case Kind::Autocad:
            return new kelAutocadFilterC(dialog, 0, page);
        case Kind::Iges:
            return new kelIGSFilterC(dialog, 0, page);
        case Kind::Stl:
            return new kelSTLFilterC(dialog, 0, page, row.text);
        case Kind::Ai:
            return new kelAIFilterC(dialog, 0, page, row.text);
        case Kind::Tds:
            return new kel3DSFilterC(dialog, page, row.text);
        case Kind::Raster:
            return new kelBMPFilterC(dialog, page);
        case Kind::Mesh:
            return new kelMeshFilterC(dialog, 0, page);
        case Kind::Sat:
            return new kelSATFilterC(dialog, page, row.text);
        case Kind::Rhino:
            // The factory returns an owning pointer; release gives up that ownership so that this
            // row is handed over raw like the others. It is the one kind that needs to know which
            // list it is for, and it gets no page.
            return filter_Make3DMFilter(dialog, list).release();
        case Kind::Picture:
            // The temporary string lasts until the end of this statement, so the pointer stays
            // valid for the whole constructor call.
            return new kelPictureFilterC(dialog, 0, PictureText().c_str(), page);
        case Kind::Pdf:
            return new kelPDFFilterC(dialog, 0, row.text, page);
        case Kind::W3d:
            return new kelW3DFilterC(dialog, 0, page);
        case Kind::Ts:
            return new kelTSFilterC(dialog, 0, page, row.text);
        case Kind::Trk:
            return new kelTRKFilterC(dialog, 0, page, row.text);
        case Kind::Step:
            return new kelSTEPFilterC(dialog, 0, page, row.text);
        case Kind::Para:
            return new kelPARAFilterC(dialog, 0, page, row.text);
        case Kind::Plain:
            break;
    }
    // Reached by Plain rows alone. "*.WRL", "I-DEAS" and "Think3" all carry type 14 and so share
    // the VRML class, each under its own text.
    if (row.type == VRML_FILE_TYPE)
        return new kelVRMLFilterC(dialog, 0, page, row.text);
    // Here the row's own values define the filter: "*.CGM" gives type 36, extension "cgm", import
    // 0, export 1 and text format 0. No page is passed on.
    return new kelFileFilterC(dialog, row.type, row.text, row.extension, row.canImport, row.canExport,
                              row.textFormat);
}

// Taking the table by reference to an array keeps its length N, so rows can be added to either
// table without a count to update.
template <std::size_t N>
void AddRows(const Row (&rows)[N], kelIOFilesDlgC* dialog, kelFilterList* target, kelCtlPage* page,
             FilterList list, bool withPdf) {
    for (const Row& row : rows) {
        // A skipped row leaves no gap. Each table has one Pdf row, so without it the lists hold 28
        // and 32 filters instead of 29 and 33, and every later filter sits one place earlier than
        // its table row. Positions in a list are therefore not table indexes.
        if (row.kind == Kind::Pdf && !withPdf)
            continue;
        // Each row gets a new filter, even where rows repeat a kind: the Sat rows of the program
        // list are separate objects that differ in their text.
        dialog->AddFilter(Make(row, dialog, page, list), target);
    }
}

}  // namespace

// The null check comes before the first row is made, so a false result means that neither list was
// touched. The pages are not checked here and go to the filters as given.
bool iofiles_BuildFileTypes(kelIOFilesDlgC* dialog, kelFilterList* byPattern, kelCtlPage* patternPage,
                            kelFilterList* byProgram, kelCtlPage* programPage, bool withPdf) {
    if (dialog == nullptr || byPattern == nullptr || byProgram == nullptr)
        return false;
    AddRows(kByPattern, dialog, byPattern, patternPage, FilterList::ByPattern, withPdf);
    AddRows(kByProgram, dialog, byProgram, programPage, FilterList::ByProgram, withPdf);
    // Tells only that both tables were gone through; no outcome of a single row enters into it.
    return true;
}

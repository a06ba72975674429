// The file filters behind File > Import and File > Export.
#include "modeling/main/program_filters.h"

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/etk/drawpts.h"
#include "modeling/files/fac/facfile.h"
#include "modeling/files/filters/FFltrBMP.h"
#include "modeling/files/filters/aifilter.h"
#include "modeling/files/filters/ffltrAutocad.h"
#include "modeling/files/filters/ffltrIGS.h"
#include "modeling/files/filters/ffltrPDF.h"
#include "modeling/files/filters/ffltrW3D.h"
#include "modeling/files/filters/ffltrpicture.h"
#include "modeling/files/filters/filefilter.h"
#include "modeling/files/filters/foreign_port.h"
#include "modeling/files/filters/meshfilter.h"
#include "modeling/files/filters/nativefilter.h"
#include "modeling/files/filters/parafilter.h"
#include "modeling/files/filters/satfilter.h"
#include "modeling/files/filters/stepfilter.h"
#include "modeling/files/filters/tdsfilter.h"
#include "modeling/files/filters/trkfilter.h"
#include "modeling/files/filters/tsfilter.h"
#include "modeling/files/filters/unreadablefilter.h"
#include "modeling/files/qm/qmfile.h"
#include "modeling/files/stl/stl_filter.h"
#include "modeling/files/vrml/vrml_filter.h"

namespace {

// Builds the list of file filters and uses it for one import or export at a time. The same list
// first makes the rows of the file request and then, through the extension of the chosen path,
// yields the filter that does the work. That filter gets its stored options and its scope before
// it runs, and a successful text export has its line ends rewritten afterwards. The list owns the
// filters, so a filter found in it must not be used once the list is gone. A separate entry writes
// IGES with no file request.
constexpr uint32_t kTextNoFilter = 8020;
constexpr uint32_t kTextImport = 8021;
constexpr uint32_t kTextExport = 8022;
constexpr uint32_t kTextImported = 8023;
constexpr uint32_t kTextExported = 8024;
constexpr uint32_t kTextUntitled = 605;
// The line end a text format keeps unless the user chooses another.
constexpr const char* kDefaultLineEnd = "\r\n";

// One "description|patterns|" row per filter of the direction.
std::string RequestFilter(const std::vector<std::unique_ptr<kelFileFilterC>>& filters, bool forImport) {
    std::string rows;
    for (const auto& filter : filters) {
        // The raster filter offers each of its formats as a type of its own.
        if (forImport && dynamic_cast<const kelBMPFilterC*>(filter.get()) != nullptr) {
            for (int i = 0; i < BMP_FILTER_FORMATS; ++i)
                rows += bmp_FormatEntry(i) + "|*." + bmp_FormatExtension(i) + "|";
            // The rows just added stand in for the filter's general one, so it isn't listed a
            // second time below.
            continue;
        }
        // GetName takes 1 for reading and 0 for writing, and a filter whose name is null is left
        // out of that direction. A filter without a default extension gets no row either, yet
        // filter_ForPath doesn't test for that and can still choose it.
        if (const char* name = filter->GetName(forImport ? 1 : 0);
            name != nullptr && !filter->DefaultExtension().empty())
            rows += std::string(name) + "|" + filter_RequestPatterns(filter->TakenExtensions()) + "|";
    }
    return rows;
}

// The name an export offers: the document's own name, else the untitled text.
std::string OfferedName() {
    // A document that is untitled or has an empty name is treated like no document at all.
    const DocModel* document = DOC_CurrentDocument();
    if (document != nullptr && !document->spec.untitled && !document->spec.name.empty())
        return document->spec.name;
    return DOC_Text(kTextUntitled, "Untitled");
}

}  // namespace

void program_InstallFilters() {
    FAC_Register();
    drawpts_Register();
    qm_Register();
}

// Undoes the registrations in reverse order.
void program_RemoveFilters() {
    qm_Unregister();
    drawpts_Unregister();
    FAC_Unregister();
}

// Order matters: the request lists its rows in this order, and the general search in
// filter_ForPath returns the first filter that takes an extension, so an earlier filter wins over
// a later one for the same extension. The caller owns the result.
std::vector<std::unique_ptr<kelFileFilterC>> filter_MakeAll() {
    std::vector<std::unique_ptr<kelFileFilterC>> filters;
    filters.push_back(std::make_unique<kelTorvexFilterC>(nullptr, 0, nullptr, "*.TX"));
    for (auto& plain : filter_MakePlainFilters(nullptr, FilterList::ByPattern))
        filters.push_back(std::move(plain));
    filters.push_back(std::make_unique<kelIGSFilterC>(nullptr, 0, nullptr));
    filters.push_back(std::make_unique<kelSTEPFilterC>(nullptr, 0, nullptr, "*.STP, *.STEP"));
    filters.push_back(std::make_unique<kelSATFilterC>(nullptr, nullptr, "*.SAT"));
    filters.push_back(std::make_unique<kelTSFilterC>(nullptr, 0, nullptr, "*.TS"));
    filters.push_back(std::make_unique<kelTRKFilterC>(nullptr, 0, nullptr, "*.TRK, *.TK6"));
    filters.push_back(std::make_unique<kelPARAFilterC>(nullptr, 0, nullptr, "*.X_T, *.X_B"));
    for (auto& drawing : dxf_MakeFilters(nullptr, nullptr, FilterList::ByPattern))
        filters.push_back(std::move(drawing));
    filters.push_back(std::make_unique<kelSTLFilterC>(nullptr, 0, nullptr, "*.STL"));
    filters.push_back(std::make_unique<kelVRMLFilterC>(nullptr, 0, nullptr, "*.WRL"));
    filters.push_back(std::make_unique<kelMeshFilterC>(nullptr, 0, nullptr));
    filters.push_back(std::make_unique<kel3DSFilterC>(nullptr, nullptr, "*.3DS"));
    filters.push_back(std::make_unique<kelAIFilterC>(nullptr, 0, nullptr, "*.AI"));
    filters.push_back(std::make_unique<kelBMPFilterC>(nullptr, nullptr));
    filters.push_back(filter_Make3DMFilter(nullptr, FilterList::ByPattern));
    filters.push_back(std::make_unique<kelPictureFilterC>(nullptr, 0, nullptr));
    filters.push_back(std::make_unique<kelPDFFilterC>(nullptr, 0, "*.PDF"));
    filters.push_back(std::make_unique<kelW3DFilterC>(nullptr, 0, nullptr));
    return filters;
}

kelFileFilterC* filter_ForPath(const std::vector<std::unique_ptr<kelFileFilterC>>& filters,
                               const std::string& path, bool forImport) {
    // The dot must come after the last slash, or it belongs to a folder. For "/a.b/part" the slash
    // is at 4 and the dot at 2, so the result is null; for "/a.b/part.stp" the dot is at 9 and the
    // extension is "stp".
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return nullptr;
    const std::string extension = path.substr(dot + 1);
    // A picture of any raster format goes to the raster filter, in its format.
    if (forImport)
        for (const auto& filter : filters)
            if (auto* raster = dynamic_cast<kelBMPFilterC*>(filter.get());
                raster != nullptr && raster->ChooseFormatOfExtension(extension))
                return raster;
    // An import gets here only when the raster filter didn't take the extension; an export tries
    // the raster filter here, in list order with the others.
    for (const auto& filter : filters)
        if (filter->GetName(forImport ? 1 : 0) != nullptr && filter->TakesExtension(extension))
            return filter.get();
    return nullptr;
}

short filter_RunImportExport(bool forImport) {
    // The list must live to the end of the function, since the chosen filter is a plain pointer
    // into it.
    const auto filters = filter_MakeAll();
    FileSpec spec;
    if (!forImport)
        spec.name = OfferedName();
    if (win_RunFileRequest(forImport, &spec, RequestFilter(filters, forImport), FILETYPE_ALL) == 0)
        return 0;
    const DocServices& services = DOC_Services();
    // Taken once after the request, so the lookup, the line ends and the status text all use the
    // same path, even though Import receives the spec by pointer.
    const std::string path = spec.FullPath();
    kelFileFilterC* filter = filter_ForPath(filters, path, forImport);
    if (filter == nullptr) {
        services.messageBox(DOC_Text(kTextNoFilter, "No file filter takes this file:") + " " + path,
                            forImport ? DOC_Text(kTextImport, "Import") : DOC_Text(kTextExport, "Export"));
        return 0;
    }
    // Filters built without a dialog read the options the user stored.
    filter->LoadAllOptions();
    short result = 0;
    if (forImport) {
        // Into the open drawing as one undoable command; a new window without one.
        filter->scopeFlag = DOC_CurrentDocument() != nullptr ? 1 : 0;
        result = filter->Import(&spec);
    } else {
        filter->scopeFlag = 0;
        result = filter->Export(spec);
        // Line ends are rewritten only after a result of 1; a failed export skips the step.
        if (result == 1 && filter->IsTextFormat())
            filter->RewriteLineEnds(path, kDefaultLineEnd, 0);
    }
    if (result == 1)
        services.status(
            (forImport ? DOC_Text(kTextImported, "Imported:") : DOC_Text(kTextExported, "Exported:")) + " " +
            path);
    return result;
}

// The filter is a local lent to the port for the length of the call. A result other than 1 counts
// as failure.
bool filter_IgesExportWithPrefs(const FileSpec& target) {
    kelIGSFilterC filter(nullptr, 0, nullptr);
    filter.LoadAllOptions();
    return foreign_Port().IGES_Export(target, 2, &filter) == 1;
}

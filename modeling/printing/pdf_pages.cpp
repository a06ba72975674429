// PDF files written page by page through Qt's printer device.
#include "modeling/printing/pdf_pages.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_services.h"

#include "modeling/printing/print_job.h"
#include "modeling/printing/print_setup.h"
#include "modeling/printing/print_system.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winpaint.h"

namespace {

constexpr uint32_t kTextNotWritten = 8456;
constexpr int kLayerKindMask = 2;

// Every layer of the current table with its own visibility.
std::vector<std::pair<int16_t, bool>> LayerVisibility() {
    std::vector<std::pair<int16_t, bool>> layers;
    if (CurrentLayerTable == nullptr)
        return layers;
    for (int16_t id = CurrentLayerTable->GetFirst(kLayerKindMask, 1, -1); id != -1;
         id = CurrentLayerTable->GetNext(id, kLayerKindMask, 1, -1)) {
        int16_t own = 0;
        CurrentLayerTable->IsVisible(id, &own);
        layers.emplace_back(id, own != 0);
    }
    return layers;
}

// Redraws the window now so that its picture shows the layers as they are set.
void RedrawNow(int16_t window) {
    const RECT all{0, 0, 4096, 4096};
    InvalidateRect(win_TableWindow(window), &all, false);
    win_FlushEvents();
}

// The window's picture fitted to the open page, centred, its proportions kept.
bool PutWindowOnPage(PrintJob* job, int16_t window) {
    int16_t x = 0, y = 0, width = 0, height = 0;
    view_GetWindowSize(window, &x, &y, &width, &height);
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    if (width <= 0 || height <= 0 || !print_GetPrintableRect(job, &top, &bottom, &left, &right))
        return false;
    const double scale = std::min(static_cast<double>(right) / width, static_cast<double>(bottom) / height);
    const auto printedWidth = static_cast<int32_t>(width * scale);
    const auto printedHeight = static_cast<int32_t>(height * scale);
    return print_WindowImage(job, (right - printedWidth) / 2, (bottom - printedHeight) / 2, printedWidth,
                             printedHeight, window, 0, 0, width, height);
}

}  // namespace

bool print_WritePdfPages(const std::string& path, int pageCount,
                         const std::function<bool(PrintJob* job, int index)>& drawPage, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error != nullptr)
            *error = reason;
        return false;
    };
    if (pageCount <= 0)
        return fail("There are no pages to write.");
    PrintSetup setup;
    PrintDevNames names;
    names.output = path;
    setup.devNames = names;
    setup.devMode = PrintDevMode();
    auto* job = new PrintJob();
    job->device = print_OpenQtDevice(setup);
    if (!job->device) {
        print_EndDocument(job, false);
        return fail("The PDF device cannot be opened.");
    }
    job->documentId = job->device->StartDocument(path);
    if (job->documentId < 0) {
        const std::string reason = job->device->LastError();
        print_EndDocument(job, false);
        std::remove(path.c_str());
        return fail(reason.empty() ? "The file cannot be written." : reason);
    }
    for (int i = 0; i < pageCount; ++i) {
        if (!print_StartPage(job) || (drawPage && !drawPage(job, i)) || !print_EndPage(job, 0)) {
            print_EndDocument(job, false);
            // An abandoned document is no drawing: the partial file goes.
            std::remove(path.c_str());
            return fail("The page " + std::to_string(i + 1) + " cannot be written.");
        }
    }
    if (!print_EndDocument(job, true)) {
        std::remove(path.c_str());
        return fail("The file cannot be completed.");
    }
    return true;
}

int16_t PrintedPdfExport::ExportDrawing(const FileSpec& target, const kelPDFFilterC& filter) {
    const std::string path = target.FullPath();
    std::string reason;
    bool written = false;
    if (globals == nullptr || win_TableWindow(globals->CurDrawWindow) == nullptr) {
        reason = "There is no drawing window to write.";
    } else {
        const int16_t window = globals->CurDrawWindow;
        const std::vector<IdSet>& sets = filter.PageLayerSets();
        const int pages = std::max<int>(1, static_cast<int>(sets.size()));
        const auto saved = LayerVisibility();
        written = print_WritePdfPages(
            path, pages,
            [&](PrintJob* job, int index) {
                if (!sets.empty() && CurrentLayerTable != nullptr) {
                    for (const auto& [id, visible] : saved)
                        CurrentLayerTable->SetVisible(id,
                                                      sets[index].count(static_cast<uint16_t>(id)) ? 1 : 0);
                    RedrawNow(window);
                }
                return PutWindowOnPage(job, window);
            },
            &reason);
        if (!sets.empty() && CurrentLayerTable != nullptr) {
            for (const auto& [id, visible] : saved)
                CurrentLayerTable->SetVisible(id, visible ? 1 : 0);
            RedrawNow(window);
        }
    }
    if (written)
        return 1;
    const std::string text =
        DOC_Text(kTextNotWritten, "The PDF file could not be written:") + " " + path + " (" + reason + ")";
    LOGGER_Error(text.c_str(), __FILE__, __LINE__);
    if (DOC_Services().messageBox)
        DOC_Services().messageBox(text, "PDF");
    return 0;
}

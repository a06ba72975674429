// The File menu's print commands (see print_commands.h).
//
// Printing the sheet redraws the current view once per page with its mapping
// set to that page: the page's part of the sheet fills the printable area
// from its top-left corner at one scale both ways, so nothing is stretched.
// The view's own mapping is saved first and put back after the last page.
#include "modeling/printing/print_commands.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/entity/white_background.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/window/window_table.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/printing/print_job.h"
#include "modeling/printing/print_services.h"
#include "modeling/printing/print_setup.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winpaint.h"

namespace {

// A page reaching past the sheet by no more than this is not cut.
constexpr double kEdgeTolerance = 0.0001;
constexpr int kFirstBandCount = 30;
// The question whether to keep the background, and its caption.
constexpr uint32_t kTextKeepBackground = 861;
constexpr uint32_t kTextPrintCaption = 3481;

bool IsWhite(const Color8& c) {
    return c.red == 255 && c.green == 255 && c.blue == 255;
}

// Choices of the background question.
enum class Background { Keep, White, Cancel };

Background AskBackground(int16_t mode) {
    if (mode == 0)
        return Background::White;
    if (mode != -1)
        return Background::Keep;
    switch (MessageBox(nullptr, app_Text(kTextKeepBackground).c_str(), app_Text(kTextPrintCaption).c_str(),
                       MB_YESNOCANCEL | MB_TOPMOST | MB_TASKMODAL)) {
        case IDYES:
            return Background::Keep;
        case IDNO:
            return Background::White;
        default:
            return Background::Cancel;
    }
}

void InvalidateWhole(int16_t window) {
    const RECT all{0, 0, 4096, 4096};
    InvalidateRect(win_TableWindow(window), &all, false);
}

}  // namespace

int print_BandCount(int32_t printedWidth, int32_t printedHeight) {
    int bands = kFirstBandCount;
    while (!print_BandFits(printedWidth, printedHeight / bands))
        ++bands;
    return bands;
}

bool print_SheetPage(const PrintPageLayout& layout, int16_t page, int32_t width, int32_t height,
                     PrintSheetPage* out) {
    if (page < 1 || page > layout.columns * layout.rows || layout.columns < 1 || !(layout.scale > 0.0) ||
        width < 2 || height < 2)
        return false;
    const int row = (page - 1) / layout.columns;
    const int column = (page - 1) % layout.columns;
    const double stepX = layout.pageWidth / layout.scale;
    const double stepY = layout.pageHeight / layout.scale;
    if (!(stepX > 0.0) || !(stepY > 0.0))
        return false;
    const double farX = layout.originX + layout.sheetWidth / layout.scale;
    const double farY = layout.originY + layout.sheetHeight / layout.scale;
    PrintSheetPage p;
    p.number = page;
    p.x0 = layout.originX + column * stepX;
    p.y0 = layout.originY + row * stepY;
    p.x1 = p.x0 + stepX;
    p.y1 = p.y0 + stepY;
    // Only the part of the page that holds sheet is printed.
    if (p.x1 - farX > kEdgeTolerance)
        p.x1 = farX;
    if (p.y1 - farY > kEdgeTolerance)
        p.y1 = farY;
    const double pixels = std::min((width - 1) / stepX, (height - 1) / stepY);
    p.left = 0;
    p.top = 0;
    p.right = static_cast<int32_t>(std::lround((p.x1 - p.x0) * pixels));
    p.bottom = static_cast<int32_t>(std::lround((p.y1 - p.y0) * pixels));
    p.pixelsPerUnit = pixels;
    *out = p;
    return true;
}

bool print_FitSheetPage(const double box[4], int32_t width, int32_t height, PrintSheetPage* out) {
    const double w = box[2] - box[0], h = box[3] - box[1];
    if (!(w > 0.0) || !(h > 0.0) || width < 2 || height < 2 || out == nullptr)
        return false;
    PrintSheetPage p;
    p.number = 1;
    p.x0 = box[0], p.y0 = box[1], p.x1 = box[2], p.y1 = box[3];
    const double pixels = std::min((width - 1) / w, (height - 1) / h);
    const auto printedWidth = static_cast<int32_t>(std::lround(w * pixels));
    const auto printedHeight = static_cast<int32_t>(std::lround(h * pixels));
    p.left = (width - 1 - printedWidth) / 2;
    p.top = (height - 1 - printedHeight) / 2;
    p.right = p.left + printedWidth;
    p.bottom = p.top + printedHeight;
    p.pixelsPerUnit = pixels;
    *out = p;
    return true;
}

namespace {

// The drawing's sheet: the paper follows its orientation before the dialog offers it.
bool SheetToPrint(double box[4]) {
    if (!print_Services().SheetBox(box))
        return false;
    print_SetPaperOrientation(box[2] - box[0] > box[3] - box[1]);
    return true;
}

// Prints the sheet or the page layout's pages of the current view into the job after
// the print dialog was confirmed; the job ends completed or abandoned.
void PrintPages(PrintJob* job, const double* sheetBox) {
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    PrintPageLayout layout;
    ViewClass* view = gCurView;
    if (!print_GetPrintableRect(job, &top, &bottom, &left, &right) || view == nullptr ||
        (sheetBox == nullptr && !print_Services().PageLayout(&layout))) {
        print_EndDocument(job, false);
        return;
    }
    const ViewData saved = view->Data();
    const int mode = print_Services().CurrentRenderMode();
    bool failed = false;
    const int16_t pages = sheetBox != nullptr ? 1 : static_cast<int16_t>(layout.columns * layout.rows);
    for (int16_t number = 1; number <= pages && !failed; ++number) {
        PrintSheetPage page;
        if (sheetBox != nullptr) {
            if (!print_FitSheetPage(sheetBox, right - left + 1, bottom - top + 1, &page))
                continue;
        } else if (!print_IsPageInRange(job, number) ||
                   !print_SheetPage(layout, number, right - left + 1, bottom - top + 1, &page)) {
            continue;
        }
        ViewData& v = view->Data();
        v.viewMin.x = page.x0;
        v.viewMin.y = page.y0;
        v.viewMax.x = page.x1;
        v.viewMax.y = page.y1;
        v.sMinX = static_cast<int16_t>(left + page.left);
        v.sMinY = static_cast<int16_t>(top + page.top);
        v.sMaxX = static_cast<int16_t>(left + page.right);
        v.sMaxY = static_cast<int16_t>(top + page.bottom);
        v.xScale = page.pixelsPerUnit;
        v.yScale = page.pixelsPerUnit;
        if (!print_StartPage(job)) {
            failed = true;
            break;
        }
        globals->Printing = 1;
        print_Services().RedrawView(*view, mode);
        globals->Printing = 0;
        print_EndPage(job, 0);
    }
    view->Data() = saved;
    print_EndDocument(job, !failed);
}

}  // namespace

void file_PrintWindow() {
    double box[4] = {0, 0, 0, 0};
    const bool sheet = globals != nullptr && SheetToPrint(box);
    if (!print_PrintDialog(nullptr) || globals == nullptr)
        return;
    win_ActivateWindow(globals->CurDrawWindow, 0);
    PrintJob* job = print_CreateContext(nullptr);
    if (job == nullptr)
        return;
    PrintPages(job, sheet ? box : nullptr);
}

void file_PrintToFit(int16_t mode) {
    if (globals == nullptr)
        return;
    PrintServices& services = print_Services();
    // The dialog names the printer, and for a file printer the file to print into.
    double box[4] = {0, 0, 0, 0};
    const bool sheet = SheetToPrint(box);
    if (!print_PrintDialog(nullptr))
        return;
    if (sheet) {
        // A sheet is drawn to the page as it is, not as the window's picture of it.
        win_ActivateWindow(globals->CurDrawWindow, 0);
        if (PrintJob* job = print_CreateContext(nullptr))
            PrintPages(job, box);
        return;
    }
    const int16_t window = globals->CurDrawWindow;
    TableWindowRecord* record = nullptr;
    const bool hasWindow = win_GetCurrentWindow(&record);
    // A white page has both background colours white and no background
    // picture; all three are the user's again once the page is printed.
    std::optional<PrefsWhiteBackground> white;
    if (hasWindow && !IsWhite(prefs_Port().GetBackgroundColor())) {
        const Background choice = AskBackground(mode);
        if (choice == Background::Cancel)
            return;
        if (choice == Background::White) {
            white.emplace();
            win_EraseCurrentWindow();
        }
    }
    services.HidePopups();
    services.ShowDialogs(false);
    win_FlushEvents();
    if (mode == -2 && gCurView != nullptr)
        services.RedrawView(*gCurView, services.CurrentRenderMode());
    else if (hasWindow)
        InvalidateWhole(window);
    win_FlushEvents();

    if (PrintJob* job = print_CreateContext(nullptr)) {
        int32_t top = 0, bottom = 0, left = 0, right = 0;
        int16_t x = 0, y = 0, width = 0, height = 0;
        view_GetWindowSize(window, &x, &y, &width, &height);
        bool started = false;
        if (hasWindow && width > 0 && height > 0 &&
            print_GetPrintableRect(job, &top, &bottom, &left, &right)) {
            const int32_t pageWidth = right;
            const int32_t pageHeight = bottom;
            // A window larger than the page is printed at its own size and clipped.
            const int32_t factor = std::max<int32_t>(1, std::min(pageWidth / width, pageHeight / height));
            const int32_t printedWidth = width * factor;
            const int32_t printedHeight = height * factor;
            const int32_t x0 = (pageWidth - printedWidth) / 2;
            const int32_t y0 = (pageHeight - printedHeight) / 2;
            started = print_StartPage(job);
            if (started && print_CanStretch(job)) {
                print_WindowImage(job, x0, y0, printedWidth, printedHeight, window, 0, 0, width, height);
            } else if (started) {
                // Each band takes its share of the window's rows and of the
                // printed rows; together they cover both exactly.
                const int bands = print_BandCount(printedWidth, printedHeight);
                for (int i = 0; i < bands; ++i) {
                    const int32_t rowTop = height * i / bands;
                    const int32_t rowEnd = height * (i + 1) / bands;
                    const int32_t pageTop = printedHeight * i / bands;
                    const int32_t pageEnd = printedHeight * (i + 1) / bands;
                    if (rowEnd <= rowTop || pageEnd <= pageTop)
                        continue;
                    if (!print_WindowBand(job, x0, y0 + pageTop, printedWidth, pageEnd - pageTop, window, 0,
                                          rowTop, width, rowEnd - rowTop))
                        break;
                }
            }
            if (started)
                print_EndPage(job, 0);
        }
        print_EndDocument(job, started);
    }

    if (white) {
        white.reset();
        win_EraseCurrentWindow();
    }
    win_RedrawAllWindows(1);
    services.ShowPopups();
    services.ShowDialogs(true);
    if (hasWindow && win_GetCurrentWindow(&record))
        win_RedrawWindow(record);
}

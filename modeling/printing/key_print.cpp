// The printed shortcut list (see key_print.h).
//
// The measures are taken at screen resolution in "Courier New" 10 and scaled
// by the print scale; the drawing happens on the printer's pages, where the
// 2D layer scales fonts by the print scale itself.
#include "modeling/printing/key_print.h"

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_list.h"
#include "modeling/printing/print_job.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"

namespace {

// Prints the installed shortcut catalogue as a list in columns. KEY_PrintList counts the rows,
// measures the key column and the longest name on a scratch port, lets KEY_LayoutList turn the
// measures into columns, lines and pages, then draws row by row and opens pages on demand.
// Counting and drawing both select rows through Printed, which keeps the page total in the header
// in step with the rows drawn. While drawing, the view's extents and the global Printing flag are
// changed; both are dealt with again before the job ends.
ShortcutCatalogue* gCatalogue = nullptr;

constexpr int16_t kFontSize = 10;
constexpr uint8_t kPlain = 0;
constexpr uint8_t kBold = 1;
constexpr const char* kKeyColumnText = "....F15";
// Header texts: the list's title, "set", the two kinds of list, "Page".
constexpr uint32_t kTextTitle = 4172;
constexpr uint32_t kTextSet = 4173;
constexpr uint32_t kTextAllRows = 4174;
constexpr uint32_t kTextKeyedRows = 4175;
constexpr uint32_t kTextPage = 2994;

bool Printed(const ShortcutCatalogue& catalogue, int16_t row, bool allRows) {
    return allRows || !catalogue.KeyText(row).empty();
}

float PrintScale() {
    // Without globals the scale is 1, which leaves the screen measures unchanged.
    return globals != nullptr ? globals->PrintScale : 1.0f;
}

}  // namespace

ShortcutCatalogue* key_PrintCatalogue() {
    return gCatalogue;
}

void key_SetPrintCatalogue(ShortcutCatalogue* catalogue) {
    gCatalogue = catalogue;
}

void KEY_CountPrintRows(bool allRows, int16_t* count, int16_t* longestIndex, int16_t* longestLength) {
    int16_t n = 0;
    int16_t index = -1;
    // Starting at -1 lets even an empty name count as the longest so far.
    int16_t length = -1;
    if (gCatalogue != nullptr) {
        for (int16_t row = 0; row < gCatalogue->RowCount(); ++row) {
            if (!Printed(*gCatalogue, row, allRows))
                continue;
            ++n;
            const auto size = static_cast<int16_t>(gCatalogue->DisplayName(row).size());
            // The strict comparison keeps the first of equal lengths: names of 5, 9 and 9 bytes
            // give the second row.
            if (size > length) {
                length = size;
                index = row;
            }
        }
    }
    *count = n;
    *longestIndex = index;
    *longestLength = length;
}

void KEY_EraseBehindText(int16_t x, int16_t y, int16_t fontSize, const char* text) {
    // The width is taken in the port's current font, so the caller must set the text's font before
    // this call.
    const int16_t width = win2d_TextWidth(text, nullptr);
    // Size 10 at scale 4 gives 40, so a baseline at y = 100 gets a box from 59 to 99.
    const auto h = static_cast<int16_t>(static_cast<float>(fontSize) * PrintScale());
    win2d_FillRect(1, static_cast<int16_t>(x - 1), static_cast<int16_t>(y - h - 1),
                   static_cast<int16_t>(x + width + 1), static_cast<int16_t>(y - 1), 0);
}

KeyPrintLayout KEY_LayoutList(int32_t count, int32_t width, int32_t height, int32_t lineHeight,
                              int32_t keyWidth, int32_t nameWidth, float printScale) {
    KeyPrintLayout l;
    // The lower bound of 1 here and on the column width keeps the divisions below from dividing by
    // zero.
    l.lineHeight = std::max(1, static_cast<int32_t>(static_cast<float>(lineHeight) * printScale));
    l.columnWidth = std::max(1, static_cast<int32_t>(static_cast<float>(nameWidth + keyWidth) * printScale));
    l.columns = std::max(1, width / l.columnWidth);
    // Three lines are kept back because rows start at the third line, below the header. A height
    // of 3000 with lines of 60 gives 47 lines, with baselines from 180 to 2940.
    l.linesPerColumn = std::max(1, height / l.lineHeight - 3);
    const int32_t perPage = l.columns * l.linesPerColumn;
    // A list without rows is still one page (its header), never "page 1 of 0".
    l.pages = std::max(1, (count + perPage - 1) / perPage);
    // Spreads the columns over the full width: 2000 with columns of 600 gives 3 columns spaced 666
    // apart.
    l.columnSpacing = width / l.columns;
    return l;
}

bool KEY_PrintList(bool allRows) {
    ShortcutCatalogue* catalogue = gCatalogue;
    if (catalogue == nullptr)
        return false;
    PrintJob* job = print_CreateContext(nullptr);
    if (job == nullptr)
        return false;
    const int16_t font = font_IndexByName("Courier New");
    ViewClass* view = gCurView;
    // Copied before SetScreenExtents changes the view, so that the end of the job can put
    // everything back.
    const ViewData saved = view != nullptr ? view->Data() : ViewData();
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    // Failing here needs no restoring, since neither the view nor the Printing flag has been
    // touched yet.
    if (!print_GetPrintableRect(job, &top, &bottom, &left, &right)) {
        print_EndDocument(job, false);
        return false;
    }
    if (view != nullptr)
        view->SetScreenExtents(static_cast<int16_t>(left), static_cast<int16_t>(top),
                               static_cast<int16_t>(right), static_cast<int16_t>(bottom));

    int16_t count = 0, longestIndex = -1, longestLength = -1;
    KEY_CountPrintRows(allRows, &count, &longestIndex, &longestLength);
    const std::string longest = longestIndex >= 0 ? catalogue->DisplayName(longestIndex) : std::string();
    if (longestLength < 0)
        longestLength = 0;

    // Measured at screen resolution on a scratch port.
    int16_t keyWidth = 0, nameWidth = 0, lineHeight = 0;
    {
        QImage scratch(8, 8, QImage::Format_ARGB32);
        Win2dImageDC measure(&scratch);
        win2d_PortGuard guard(&measure);
        // These measures must stay unscaled, because KEY_LayoutList applies the print scale
        // itself; taken on a printer page, they would be scaled twice.
        win2d_SetFont(font, kFontSize, kPlain);
        keyWidth = win2d_TextWidth(kKeyColumnText, nullptr);
        nameWidth = win2d_TextWidth(longest.c_str(), &lineHeight);
    }
    const float scale = PrintScale();
    const KeyPrintLayout l =
        KEY_LayoutList(count, right - left, bottom - top, lineHeight, keyWidth, nameWidth, scale);
    // One leader serves all rows, so the keys start at the same x. With a longest name of 20
    // letters it has 26 dots, and a 5-letter name leaves about 21 of them showing.
    const std::string leader(static_cast<std::size_t>(longestLength) + 6, '.');
    if (globals != nullptr)
        globals->Printing = 1;

    const std::string title = app_Text(allRows ? kTextAllRows : kTextKeyedRows);
    bool status = true;
    bool pageOpen = false;
    int32_t page = 0;
    int32_t line = 0;
    // Starting past the last column makes the first printed row open the first page.
    int32_t column = l.columns;
    int32_t x = 0;
    int32_t y = 0;
    // Pages start just before the row that needs them, so a full last page is
    // never followed by an empty one.
    auto startPage = [&]() {
        line = 0;
        column = 0;
        // After a failed start pageOpen is false, so a page that never began is not ended.
        if (pageOpen)
            print_EndPage(job, 0);
        pageOpen = print_StartPage(job);
        if (!pageOpen)
            return false;
        ++page;
        char header[1024];
        // snprintf cuts a long set name or title to the buffer instead of writing past it.
        std::snprintf(header, sizeof header, "%s (%s, %s %s)   %s: %d  of  %d", app_Text(kTextTitle).c_str(),
                      catalogue->SetName().c_str(), app_Text(kTextSet).c_str(), title.c_str(),
                      app_Text(kTextPage).c_str(), page, l.pages);
        x = static_cast<int32_t>(scale * 10.0f);
        win2d_SetFont(font, kFontSize, kBold);
        win2d_DrawText(static_cast<int16_t>(x), static_cast<int16_t>(l.lineHeight), header);
        y = 3 * l.lineHeight;
        return true;
    };
    for (int16_t row = 0; row < catalogue->RowCount() && status; ++row) {
        if (!Printed(*catalogue, row, allRows))
            continue;
        // Checked before drawing, so a full page is replaced only when another row follows.
        if (column >= l.columns && !startPage()) {
            status = false;
            break;
        }
        const std::string name = catalogue->DisplayName(row);
        const std::string key = catalogue->KeyText(row);
        if (!key.empty()) {
            win2d_SetFont(font, kFontSize, kBold);
            // The dots go down first, over the whole leader width; the name's box is then erased
            // from them and the name drawn in the gap.
            win2d_DrawText(static_cast<int16_t>(x), static_cast<int16_t>(y), leader.c_str());
        }
        // Set before the erase, which measures the name in the current font.
        win2d_SetFont(font, kFontSize, kPlain);
        KEY_EraseBehindText(static_cast<int16_t>(x), static_cast<int16_t>(y), kFontSize, name.c_str());
        win2d_DrawText(static_cast<int16_t>(x), static_cast<int16_t>(y), name.c_str());
        if (!key.empty()) {
            win2d_SetFont(font, kFontSize, kBold);
            // Measured in bold, the style the dots were drawn in, so the key starts where they
            // end.
            const int16_t leaderWidth = win2d_TextWidth(leader.c_str(), nullptr);
            win2d_DrawText(static_cast<int16_t>(x + leaderWidth), static_cast<int16_t>(y), key.c_str());
        }
        y += l.lineHeight;
        // With 47 lines and 3 columns, row 48 begins the second column and row 142 opens page 2.
        if (++line == l.linesPerColumn) {
            ++column;
            line = 0;
            y = 3 * l.lineHeight;
            x += l.columnSpacing;
        }
    }
    // A list without printed rows is one page with its header.
    if (status && page == 0 && !startPage())
        status = false;
    // Reached after success and failure alike; pageOpen tells whether a page still has to be
    // ended.
    if (pageOpen)
        print_EndPage(job, 0);
    if (globals != nullptr)
        globals->Printing = 0;
    if (view != nullptr)
        view->Data() = saved;
    print_EndDocument(job, status);
    return status;
}

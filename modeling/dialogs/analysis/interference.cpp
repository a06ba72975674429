// The interference check results (see interference.h).
#include "modeling/dialogs/analysis/interference.h"

#include <algorithm>
#include <cstdio>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/istring.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/printing/print_job.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "platform/filesys/tempbeside.h"

namespace {

// Shows the caller's report lines in a modal list and, on request, writes the same lines to a file
// or prints them. interference_Report fills the list, lends the lines to the buttons through a
// file-wide pointer for as long as the dialog runs, and returns the state of the check box. Saving
// and printing read that pointer and not the list control. Printing also borrows shared state, the
// view's data and the global printing flag, and puts both back before it ends the document.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kNothingFound = 2982;
constexpr uint32_t kNothingTitle = 2983;
constexpr uint32_t kTitle = 2984;
constexpr uint32_t kOkText = 2985;
constexpr uint32_t kSaveText = 2969;
constexpr uint32_t kPrintText = 2818;
constexpr uint32_t kKeepText = 2986;
constexpr uint32_t kFirstSolid = 2987;
constexpr uint32_t kSecondSolid = 2988;
constexpr uint32_t kInterferenceName = 2989;
constexpr uint32_t kVolumeShown = 2764;
constexpr uint32_t kVolumeSaved = 2990;
constexpr uint32_t kCentroid = 2991;
constexpr uint32_t kReportTitle = 2992;
constexpr uint32_t kInterferenceSolid = 2993;
constexpr uint32_t kPage = 2994;
constexpr uint32_t kCannotWrite = 11040;
constexpr short kLogFileType = 30;
constexpr uint32_t kPlacement = 0x10000000;
constexpr int16_t kFontSize = 10;
// Counted in characters, and equal to the least width of the printed heading: 19 + 19 + 26 + 14 +
// 28 and four spaces make 110.
constexpr int kRuleLength = 110;

// The lines of the run in progress, for the save and print buttons.
const std::vector<std::string>* gInterferenceLines = nullptr;

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// The format must hold exactly five %s, in the order of the arguments below; it reaches snprintf
// as a variable, so a mismatch is easily overlooked. Text beyond 511 characters is cut off.
std::string Heading(const char* format) {
    char text[512];
    std::snprintf(text, sizeof text, format, Text(kFirstSolid).c_str(), Text(kSecondSolid).c_str(),
                  Text(kInterferenceSolid).c_str(), Text(kVolumeSaved).c_str(), Text(kCentroid).c_str());
    return text;
}

// Outside a running report this gives an empty list with static lifetime, so callers can hold the
// reference without a null test.
const std::vector<std::string>& Lines() {
    static const std::vector<std::string> none;
    return gInterferenceLines != nullptr ? *gInterferenceLines : none;
}

}  // namespace

int16_t interference_Report(const std::vector<std::string>* lines) {
    if (lines == nullptr || lines->empty()) {
        msgbox_Show(1, Text(kNothingFound).c_str(), Text(kNothingTitle).c_str());
        // The same answer as a cleared check box.
        return 0;
    }
    kelInterferenceDlgDlgC dialog(0, DLG_MODAL);
    // The constructor has already made the controls, so the list can be filled before the dialog
    // runs.
    if (auto* list = dynamic_cast<kelListControl*>(dialog.FindControl(INTERFERENCE_LIST)); list != nullptr)
        for (const std::string& line : *lines)
            list->AddString(line.c_str());
    // Only the pointer is kept: the caller's vector must stay alive and unchanged until DoModal
    // returns. It is cleared right after, so that no later call reads a vector that may be gone.
    interference_SetLines(lines);
    const int16_t result = dialog.DoModal();
    interference_SetLines(nullptr);
    return result;
}

void interference_SetLines(const std::vector<std::string>* lines) {
    gInterferenceLines = lines;
}

bool interference_WriteReport(const std::string& path, const std::vector<std::string>& lines) {
    TempBesideStream file(path);
    std::FILE* stream = file.Stream();
    if (stream == nullptr)
        return false;
    // Empty texts write nothing at all, not even a line end. That is why the blank line below the
    // title is passed as one space.
    const auto line = [stream](const std::string& text) {
        if (text.empty())
            return;
        std::fputs(text.c_str(), stream);
        std::fputc('\n', stream);
    };
    line(Text(kReportTitle));
    line(" ");
    line(Heading("%-12s  %-12s %-12s  %-9s  %-28s"));
    line(std::string(kRuleLength, '-'));
    for (const std::string& text : lines)
        line(text);
    return file.Commit();
}

// The test for a height of 0 or less keeps the division below valid. A printable height of 1000
// with lines of 20 gives (1000 - 100) / 20 = 45 lines; a height of 110 gives 0, which is raised to
// 1.
int32_t interference_LinesPerPage(int32_t printableHeight, int32_t lineHeight) {
    if (lineHeight <= 0)
        return 1;
    // The first report line sits at six line heights: the title at one, the
    // heading at three and the rule at five come first.
    return std::max(1, (printableHeight - 5 * lineHeight) / lineHeight);
}

int32_t interference_PageCount(int32_t lines, int32_t perPage) {
    perPage = std::max(1, perPage);
    // Rounds up: at 45 lines per page, 45 lines give 89 / 45 = 1 page and 46 lines give 90 / 45 =
    // 2.
    return std::max(1, (lines + perPage - 1) / perPage);
}

kelInterferenceDlgDlgC::kelInterferenceDlgDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, Text(kTitle).c_str(), kelRect(50, 50, 610, 220), flags, helpValue,
                "Interference Check Results") {
    LoadPosition(kPlacement);
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, Text(kOkText).c_str(), kelRect(487, 17, 557, 40)));
    AddControl(new kelPushBtnControl(this, INTERFERENCE_SAVE, 0, Text(kSaveText).c_str(),
                                     kelRect(487, 72, 557, 95)));
    AddControl(new kelPushBtnControl(this, INTERFERENCE_PRINT, 0, Text(kPrintText).c_str(),
                                     kelRect(487, 104, 557, 127)));
    AddControl(new kelCheckBtnControl(this, INTERFERENCE_KEEP, KEL_OBJ_TABSTOP, Text(kKeepText).c_str(),
                                      kelRect(62, 154, 478, 167)));
    AddControl(new kelListControl(this, INTERFERENCE_LIST, KEL_OBJ_TABSTOP, kelRect(3, 17, 478, 151), 0));
    // Inside the constructor this type hides the function Heading above.
    struct Heading {
        uint32_t text;
        kelRect rect;
    };
    const Heading headings[] = {{kFirstSolid, kelRect(8, 3, 73, 16)},
                                {kSecondSolid, kelRect(78, 3, 143, 16)},
                                {kInterferenceName, kelRect(148, 3, 228, 16)},
                                {kVolumeShown, kelRect(233, 3, 333, 16)},
                                {kCentroid, kelRect(338, 3, 358, 16)}};
    for (const Heading& h : headings)
        AddControl(new kelTextControl(this, -1, 0, Text(h.text).c_str(), h.rect));
}

kelInterferenceDlgDlgC::~kelInterferenceDlgDlgC() {
    SavePosition();
}

void kelInterferenceDlgDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // Only this button ends the dialog here, and it carries the check box as the answer; a box
    // that cannot be found counts as cleared. Save and Print leave the dialog open and ignore what
    // their methods return.
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        auto* keep = dynamic_cast<kelCheckBtnControl*>(FindControl(INTERFERENCE_KEEP));
        EndDialog(keep != nullptr && keep->IsChecked() ? 1 : 0);
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, INTERFERENCE_SAVE)) {
        SaveReport(event);
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, INTERFERENCE_PRINT)) {
        PrintReport(event);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

bool kelInterferenceDlgDlgC::SaveReport(kelEvent*) {
    FileSpec spec;
    spec.SetFromPath(nullptr);
    spec.name = Text(kInterferenceName) + ".log";
    // Any answer but 1 ends the request without a message; only a failed write is reported.
    if (win_SaveFileRequest(kLogFileType, &spec) != 1)
        return false;
    if (interference_WriteReport(spec.FullPath(), Lines()))
        return true;
    // Nothing is lost: the dialog stays open for another place.
    MessageBox(1, (Text(kCannotWrite) + "\n" + spec.FullPath()).c_str(), Text(kTitle).c_str());
    return false;
}

// Pages are opened on demand by startPage from the loop over the lines. Once the job exists, each
// way out has to end its document.
bool kelInterferenceDlgDlgC::PrintReport(kelEvent*) {
    PrintJob* job = print_CreateContext(nullptr);
    if (job == nullptr)
        return false;
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    if (!print_GetPrintableRect(job, &top, &bottom, &left, &right)) {
        print_EndDocument(job, false);
        return false;
    }
    const int16_t font = font_Find("Courier New");
    ViewClass* view = gWindowView;
    // A copy taken before the screen rectangle becomes the printable area; it is written back
    // after the last page.
    const ViewData saved = view != nullptr ? view->Data() : ViewData();
    view_SetScreenRect(static_cast<int16_t>(left), static_cast<int16_t>(right), static_cast<int16_t>(top),
                       static_cast<int16_t>(bottom));
    const float scale = globals != nullptr ? globals->PrintScale : 1.0f;
    const std::vector<std::string>& lines = Lines();
    const std::string heading = Heading("%-19s %-19s %-26s %-14s %-28s");
    const std::string rule(kRuleLength, '-');
    bool status = true;
    bool pageOpen = false;
    int32_t h = 0;
    int32_t perPage = 1;
    int32_t pages = 1;
    int32_t page = 0;
    int32_t onPage = 0;
    int32_t x = 0;
    int32_t y = 0;
    // Set after the last early return, so every return from here on passes the reset below.
    if (globals != nullptr)
        globals->Printing = 1;
    // Closes the page in progress, opens the next and leaves y at its first report line. When no
    // page opens, pageOpen stays false, so the code after the loop does not close one.
    const auto startPage = [&]() {
        if (pageOpen)
            print_EndPage(job, 0);
        pageOpen = print_StartPage(job);
        if (!pageOpen)
            return false;
        // Only the first page measures; later pages reuse the height and both counts.
        if (h == 0) {
            // Measured on the page: the drawing layer scales the font there already.
            win2d_SetFont(font, kFontSize, 0);
            int16_t height = 0;
            win2d_TextWidth("A", &height);
            // At least 1, because 0 marks the height as not yet measured.
            h = std::max(1, static_cast<int32_t>(height));
            perPage = interference_LinesPerPage(bottom - top, h);
            pages = interference_PageCount(static_cast<int32_t>(lines.size()), perPage);
        }
        ++page;
        onPage = 0;
        x = static_cast<int32_t>(scale * 10.0f);
        // With h at 20 the title is drawn at 20, the heading at 60, the rule at 70 and the first
        // report line at 100.
        y = h;
        win2d_SetFont(font, kFontSize, 1);
        char title[512];
        std::snprintf(title, sizeof title, "%s   %s: %d / %d", Text(kReportTitle).c_str(),
                      Text(kPage).c_str(), page, pages);
        win2d_DrawText(static_cast<int16_t>(x), static_cast<int16_t>(y), title);
        y += 2 * h;
        win2d_DrawText(static_cast<int16_t>(x), static_cast<int16_t>(y), heading.c_str());
        y += h;
        // The hyphens are only measured here; the rule itself is drawn as a line of their width.
        const int16_t w = win2d_TextWidth(rule.c_str(), nullptr);
        win2d_SetPenStyle(1, 3, 1);
        win2d_DrawLine(static_cast<int16_t>(x), static_cast<int16_t>(y - h / 2), static_cast<int16_t>(x + w),
                       static_cast<int16_t>(y - h / 2));
        win2d_SetPenStyle(1, 1, 1);
        y += h;
        // Back to the setting the height was measured with, for the report lines.
        win2d_SetFont(font, kFontSize, 0);
        return true;
    };
    for (const std::string& line : lines) {
        if ((page == 0 || onPage >= perPage) && !startPage()) {
            status = false;
            break;
        }
        win2d_DrawText(static_cast<int16_t>(x), static_cast<int16_t>(y), line.c_str());
        y += h;
        ++onPage;
    }
    // Closes the last page, also when it is only partly filled.
    if (pageOpen)
        print_EndPage(job, 0);
    if (globals != nullptr)
        globals->Printing = 0;
    if (view != nullptr)
        view->Data() = saved;
    print_EndDocument(job, status);
    // Without lines the loop opens no page and status stays true, so the page count makes the
    // answer false.
    return status && page > 0;
}

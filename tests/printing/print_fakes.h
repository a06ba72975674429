// Printers for the printing tests: a recording printer that keeps every page
// it is given as a picture and every call as a line, a PDF printer that writes
// through Qt's real printer into a file, scripted print dialogs, and print
// services that record each page's view mapping. Nothing reaches a real printer.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/display/view/view.h"
#include "modeling/printing/print_services.h"
#include "modeling/printing/print_setup.h"
#include "modeling/printing/print_system.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_system.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

// What a recording printer saw.
struct PrintLog {
    std::vector<std::string> calls;
    std::vector<QImage> pages;
    std::string document;
};

class RecordingDevice : public PrintDevice {
  public:
    RecordingDevice(PrintLog* log, QSize printable, int dpi, bool stretch, int pagesAllowed)
        : log_(log), printable_(printable), dpi_(dpi), stretch_(stretch), pagesAllowed_(pagesAllowed) {}
    int DpiX() const override { return dpi_; }
    int DpiY() const override { return dpi_; }
    QSize PrintableSize() const override { return printable_; }
    QRect PaperRect() const override {
        return QRect(-25, -30, printable_.width() + 50, printable_.height() + 60);
    }
    bool CanStretch() const override { return stretch_; }
    int StartDocument(const std::string& name) override {
        log_->calls.push_back("start document");
        log_->document = name;
        return 7;
    }
    bool StartPage() override {
        if (started_ == pagesAllowed_) {
            log_->calls.push_back("page refused");
            return false;
        }
        ++started_;
        log_->calls.push_back("start page");
        return true;
    }
    bool EndPage(const QImage& page) override {
        log_->calls.push_back("end page");
        log_->pages.push_back(page.copy());
        return true;
    }
    bool EndDocument() override {
        log_->calls.push_back("end document");
        return true;
    }
    bool AbortDocument() override {
        log_->calls.push_back("abort document");
        return true;
    }

  private:
    PrintLog* log_;
    QSize printable_;
    int dpi_;
    bool stretch_;
    int pagesAllowed_;
    int started_ = 0;
};

// A printer system with a default printer (unless told otherwise), dialogs
// answered by a script and recording devices.
class RecordingPrintSystem : public PrintSystem {
  public:
    bool DefaultPrinter(PrintSetup* setup) override {
        if (!hasPrinter)
            return false;
        setup->devNames = PrintDevNames{"", "Recorder", ""};
        setup->devMode = PrintDevMode();
        return true;
    }
    bool RunDialog(PrintSetup* setup, bool setupDialog, HWND) override {
        ++dialogs;
        lastWasSetup = setupDialog;
        offeredTo = setup->toPage;
        offeredMax = setup->maxPage;
        if (script)
            script(setup);
        return confirm;
    }
    std::unique_ptr<PrintDevice> OpenDevice(const PrintSetup& setup) override {
        if (!hasPrinter)
            return nullptr;
        // Landscape paper turns the printable area.
        const bool landscape = setup.devMode && setup.devMode->orientation == DMORIENT_LANDSCAPE;
        const QSize area = landscape ? printable.transposed() : printable;
        return std::make_unique<RecordingDevice>(&log, area, dpi, stretch, pagesAllowed);
    }

    PrintLog log;
    bool hasPrinter = true;
    bool confirm = true;
    bool stretch = true;
    int pagesAllowed = 1000;
    QSize printable{850, 1100};
    int dpi = 96;
    int dialogs = 0;
    bool lastWasSetup = false;
    uint16_t offeredTo = 0;
    uint16_t offeredMax = 0;
    std::function<void(PrintSetup*)> script;
};

// The default printer is a PDF file; devices are Qt's real ones.
class PdfPrintSystem : public RecordingPrintSystem {
  public:
    explicit PdfPrintSystem(std::string path) : path_(std::move(path)) {}
    bool DefaultPrinter(PrintSetup* setup) override {
        setup->devNames = PrintDevNames{"", "PDF", path_};
        PrintDevMode mode;
        mode.resolution = 150;
        setup->devMode = mode;
        return true;
    }
    std::unique_ptr<PrintDevice> OpenDevice(const PrintSetup& setup) override {
        return print_OpenQtDevice(setup);
    }

  private:
    std::string path_;
};

// Print services with a fixed page layout; each redraw records the view's
// mapping and fills the mapped device rectangle in black.
class RecordingPrintServices : public PrintServices, public PrefsPort {
  public:
    bool PageGrid(int16_t* across, int16_t* down) override {
        *across = layout.columns;
        *down = layout.rows;
        return true;
    }
    bool PageLayout(PrintPageLayout* out) override {
        *out = layout;
        return true;
    }
    void RefreshLayouts() override { ++refreshed; }
    void RedrawView(ViewClass& view, int mode) override {
        mappings.push_back(view.Data());
        modes.push_back(mode);
        const ViewData& v = view.Data();
        win2d_SetColor(Color8(0, 0, 0));
        win2d_FillRect(2, v.sMinX, v.sMinY, static_cast<int16_t>(v.sMaxX + 1),
                       static_cast<int16_t>(v.sMaxY + 1), 0);
    }
    bool SheetBox(double box[4]) override {
        if (!hasSheet)
            return false;
        std::copy(sheet, sheet + 4, box);
        return true;
    }
    void HidePopups() override { calls.push_back("hide popups"); }
    void ShowPopups() override { calls.push_back("show popups"); }
    void ShowDialogs(bool show) override { calls.push_back(show ? "show dialogs" : "hide dialogs"); }
    Color8 GetBackgroundColor() const override { return background; }
    void SetBackgroundColor(const Color8& color) override { SetBackgroundColors(color, color); }
    void GetBackgroundColors(Color8* top, Color8* bottom) const override {
        *top = background;
        *bottom = background2;
    }
    void SetBackgroundColors(const Color8& top, const Color8& bottom) override {
        background = top;
        background2 = bottom;
        calls.push_back("background " + std::to_string(top.red) + " " + std::to_string(bottom.blue));
    }
    bool BackgroundImageEnabled() const override { return imageOn; }
    void SetBackgroundImageEnabled(bool on) override {
        imageOn = on;
        calls.push_back(on ? "image on" : "image off");
    }

    PrintPageLayout layout;
    // The drawing sheet the drawing holds, when it holds one.
    bool hasSheet = false;
    double sheet[4] = {0, 0, 0, 0};
    int refreshed = 0;
    std::vector<ViewData> mappings;
    std::vector<int> modes;
    std::vector<std::string> calls;
    Color8 background{255, 255, 255};
    Color8 background2{255, 255, 255};
    bool imageOn = false;
};

// Records what would be opened instead of starting a viewer or a browser.
class OpenSpy : public ShellLauncher {
  public:
    bool Open(const std::string& verb, const std::string& target) override {
        opened.push_back(verb + " " + target);
        return true;
    }
    std::vector<std::string> opened;
};

// Pages of a PDF file: its "/Type /Page" objects (the page tree itself is "/Pages").
inline int PdfPageCount(const std::string& bytes) {
    int count = 0;
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0)
            ++count;
    return count;
}

}  // namespace torvex::test

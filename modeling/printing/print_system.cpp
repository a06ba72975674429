// Qt's printers and print dialogs behind the printing layer (see print_system.h).
#include "modeling/printing/print_system.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <cstring>
#include <memory>

#include "modeling/printing/print_setup.h"
#include "modeling/windows/winevents.h"
#include "platform/filesys/tempbeside.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

PrintSystem* gSystem = nullptr;

bool EndsWithPdf(const std::string& name) {
    return name.size() >= 4 &&
           QString::fromLocal8Bit(name.c_str()).endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

// The file a record prints into: its output name, or a device named like a PDF file.
std::string OutputFile(const PrintDevNames& names) {
    if (!names.output.empty())
        return names.output;
    return EndsWithPdf(names.device) ? names.device : std::string();
}

// Points a printer at the record's printer, paper orientation and resolution.
void Configure(QPrinter& printer, const PrintSetup& setup) {
    const PrintDevMode mode = setup.devMode.value_or(PrintDevMode());
    if (setup.devNames) {
        const std::string file = OutputFile(*setup.devNames);
        if (!file.empty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromLocal8Bit(file.c_str()));
        } else {
            printer.setPrinterName(QString::fromLocal8Bit(setup.devNames->device.c_str()));
        }
    }
    printer.setResolution(mode.resolution > 0 ? mode.resolution : PRINT_DEFAULT_DPI);
    printer.setPageOrientation(mode.orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
    printer.setCopyCount(mode.copies > 0 ? mode.copies : 1);
    printer.setFullPage(false);
}

// Writes what a confirmed dialog chose back into the record.
void TakeChoice(const QPrinter& printer, PrintSetup* setup, bool setupDialog) {
    PrintDevNames names;
    names.device = printer.printerName().toLocal8Bit().toStdString();
    if (printer.outputFormat() == QPrinter::PdfFormat)
        names.output = printer.outputFileName().toLocal8Bit().toStdString();
    setup->devNames = names;
    PrintDevMode mode = setup->devMode.value_or(PrintDevMode());
    mode.orientation =
        printer.pageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    mode.copies = static_cast<int16_t>(printer.copyCount());
    setup->devMode = mode;
    if (setupDialog)
        return;
    if (printer.printRange() == QPrinter::PageRange) {
        setup->flags |= PD_PAGENUMS;
        setup->fromPage = static_cast<uint16_t>(printer.fromPage());
        setup->toPage = static_cast<uint16_t>(printer.toPage());
    } else {
        setup->flags &= ~PD_PAGENUMS;
    }
}

class QtPrintDevice final : public PrintDevice {
  public:
    explicit QtPrintDevice(const PrintSetup& setup) : printer_(QPrinter::HighResolution) {
        Configure(printer_, setup);
        // Printed into a file: into a temporary beside it, which takes the
        // file's place only once the whole document is out (a cancelled or
        // failed print leaves the file as it was; a link is written through).
        if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty()) {
            const std::string target = printer_.outputFileName().toLocal8Bit().toStdString();
            file_ = std::make_unique<TempBeside>(target);
            if (file_->IsOpen())
                printer_.setOutputFileName(QString::fromLocal8Bit(file_->Path().c_str()));
            else
                fileError_ = "The file \"" + target + "\" cannot be written: " + std::strerror(errno) + ".";
        }
    }
    ~QtPrintDevice() override {
        if (painter_.isActive())
            painter_.end();
    }
    bool IsValid() const { return printer_.isValid(); }

    int DpiX() const override { return printer_.resolution(); }
    int DpiY() const override { return printer_.resolution(); }
    QSize PrintableSize() const override {
        return printer_.pageLayout().paintRectPixels(printer_.resolution()).size();
    }
    QRect PaperRect() const override {
        const int dpi = printer_.resolution();
        const QRect paint = printer_.pageLayout().paintRectPixels(dpi);
        const QRect full = printer_.pageLayout().fullRectPixels(dpi);
        return QRect(full.left() - paint.left(), full.top() - paint.top(), full.width(), full.height());
    }
    int StartDocument(const std::string& name) override {
        if (!fileError_.empty()) {
            error_ = fileError_;
            return -1;
        }
        printer_.setDocName(QString::fromLocal8Bit(name.c_str()));
        if (!painter_.begin(&printer_)) {
            error_ = "The printer \"" + printer_.printerName().toStdString() + "\" cannot start a document.";
            return -1;
        }
        firstPage_ = true;
        return 1;
    }
    std::string LastError() const override { return error_; }
    bool StartPage() override {
        if (!painter_.isActive())
            return false;
        // The first page comes with the document.
        if (firstPage_) {
            firstPage_ = false;
            return true;
        }
        return printer_.newPage();
    }
    bool EndPage(const QImage& page) override {
        if (!painter_.isActive())
            return false;
        painter_.drawImage(QPoint(0, 0), page.convertToFormat(QImage::Format_RGB32));
        return true;
    }
    bool EndDocument() override {
        const bool ended = painter_.isActive() && painter_.end();
        return ended && (file_ == nullptr || file_->Commit());
    }
    bool AbortDocument() override {
        const bool aborted = printer_.abort();
        if (painter_.isActive())
            painter_.end();
        file_.reset();
        return aborted;
    }

  private:
    QPrinter printer_;
    QPainter painter_;
    bool firstPage_ = true;
    std::string error_;
    std::unique_ptr<TempBeside> file_;  // the file printed into, when one is
    std::string fileError_;
};

}  // namespace

bool PrintSystem::DefaultPrinter(PrintSetup* setup) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    PrintDevNames names;
    names.device = info.printerName().toLocal8Bit().toStdString();
    setup->devNames = names;
    setup->devMode = PrintDevMode();
    return true;
}

bool PrintSystem::RunDialog(PrintSetup* setup, bool setupDialog, HWND owner) {
    QPrinter printer(QPrinter::HighResolution);
    Configure(printer, *setup);
    QWidget* parent = owner != nullptr ? qwin_OuterWidget(owner) : nullptr;
    QPointer<QDialog> dialog;
    if (setupDialog) {
        dialog = new QPageSetupDialog(&printer, parent);
    } else {
        auto* print = new QPrintDialog(&printer, parent);
        print->setOption(QAbstractPrintDialog::PrintSelection, false);
        print->setMinMax(setup->minPage, setup->maxPage);
        if (setup->minPage > 0 && setup->fromPage > 0)
            printer.setFromTo(setup->fromPage, setup->toPage);
        if (setup->flags & PD_PAGENUMS)
            printer.setPrintRange(QPrinter::PageRange);
        dialog = print;
    }
    // Modal on the program's own loop, as every dialog is, so that journals,
    // timers and the other windows go on being served.
    dialog->setWindowModality(Qt::ApplicationModal);
    bool done = false;
    QObject::connect(dialog, &QDialog::finished, [&done]() {
        done = true;
        PostMessage(nullptr, WM_NULL, 0, 0);
    });
    dialog->open();
    while (!done && dialog)
        win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_WAIT);
    const bool accepted = dialog && dialog->result() == QDialog::Accepted;
    if (dialog)
        dialog->deleteLater();
    qwin_FlushDeletes();
    if (accepted)
        TakeChoice(printer, setup, setupDialog);
    return accepted;
}

std::unique_ptr<PrintDevice> PrintSystem::OpenDevice(const PrintSetup& setup) {
    return print_OpenQtDevice(setup);
}

std::unique_ptr<PrintDevice> print_OpenQtDevice(const PrintSetup& setup) {
    auto device = std::make_unique<QtPrintDevice>(setup);
    if (!device->IsValid())
        return nullptr;
    return device;
}

PrintSystem& print_System() {
    static PrintSystem qt;
    return gSystem != nullptr ? *gSystem : qt;
}

void print_SetSystem(PrintSystem* system) {
    gSystem = system;
}

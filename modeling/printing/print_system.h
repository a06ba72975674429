// What the printing layer asks of the platform: the default printer, the
// print and printer-setup dialogs, and a device that takes finished pages.
//
// The printing layer keeps the program's printer choice in PrintSetup (its
// device mode and device names stand for the chosen printer); the system
// reads the default printer into it, lets the user change it in its dialogs
// and opens a device for it. A device answers its resolution and page
// rectangles and takes a document page by page: each page arrives as one
// picture at the device's resolution covering the printable area, drawn by
// the program's 2D drawing layer.
//
// The installed system is Qt's (QPrinterInfo, QPrintDialog, QPageSetupDialog,
// QPrinter with a QPainter); a device name or output file ending in ".pdf"
// prints into that PDF file. Tests install systems whose dialogs are scripted
// and whose devices record or write PDF files, never a real printer.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <memory>
#include <string>

#include "platform/win/wintypes.h"

struct PrintSetup;

// One opened printer.
class PrintDevice {
  public:
    virtual ~PrintDevice() = default;
    // Pixels per inch across and down.
    virtual int DpiX() const = 0;
    virtual int DpiY() const = 0;
    // The printable area in pixels.
    virtual QSize PrintableSize() const = 0;
    // The whole sheet in the coordinates of the printable area: its top-left
    // corner is minus the printable area's offset on the sheet.
    virtual QRect PaperRect() const = 0;
    // Whether the device takes pictures stretched to another size.
    virtual bool CanStretch() const { return true; }
    // Starts a document: an id of 0 or more, negative on failure (then
    // LastError says why).
    virtual int StartDocument(const std::string& name) = 0;
    virtual std::string LastError() const { return std::string(); }
    // Starts and ends a page; the page's picture comes with its end.
    virtual bool StartPage() = 0;
    virtual bool EndPage(const QImage& page) = 0;
    // Completes or abandons the document.
    virtual bool EndDocument() = 0;
    virtual bool AbortDocument() = 0;
};

class PrintSystem {
  public:
    virtual ~PrintSystem() = default;
    // Fills the record's device mode and device names with the default
    // printer's; false (record untouched) when there is none.
    virtual bool DefaultPrinter(PrintSetup* setup);
    // Runs the print dialog (setupDialog false) or the printer-setup dialog on
    // the record, modal to the owner; true when the user confirmed. A confirmed
    // dialog writes the chosen printer, orientation, page range and the
    // page-numbers flag back into the record.
    virtual bool RunDialog(PrintSetup* setup, bool setupDialog, HWND owner);
    // A device for the record's printer; null when none can be opened.
    virtual std::unique_ptr<PrintDevice> OpenDevice(const PrintSetup& setup);
};

// The installed system (Qt's when none is installed). The caller keeps
// ownership; null restores Qt's.
PrintSystem& print_System();
void print_SetSystem(PrintSystem* system);

// Qt's device for a printer or, for names ending in ".pdf", a PDF file: a
// QPrinter at the record's resolution with a QPainter that receives each page.
std::unique_ptr<PrintDevice> print_OpenQtDevice(const PrintSetup& setup);

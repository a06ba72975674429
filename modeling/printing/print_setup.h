// The program's printer: the one PrintSetup record that the print dialogs
// work on, the default printer read into it at start-up, the paper
// orientation, and the print and printer-setup dialogs.
//
// The record keeps the dialog's option bits and page numbers as the system's
// print dialog block has them. Its device mode (orientation, resolution,
// copies) and device names (driver, device, output) name the chosen printer;
// either is absent until a printer is known. A printer whose device or output
// name ends in ".pdf" prints into that file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/wintypes.h"

// Option bits of the dialog block.
inline constexpr uint32_t PD_PAGENUMS = 0x2;
inline constexpr uint32_t PD_NOSELECTION = 0x4;
inline constexpr uint32_t PD_PRINTSETUP = 0x40;
inline constexpr uint32_t PD_RETURNDEFAULT = 0x400;
inline constexpr uint32_t PD_USEDEVMODECOPIESANDCOLLATE = 0x40000;
inline constexpr uint32_t PD_NONETWORKBUTTON = 0x200000;
// The options after the default printer was read: 0x240004.
inline constexpr uint32_t PRINT_DEFAULT_FLAGS =
    PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | PD_NONETWORKBUTTON;
// The size field of the dialog block.
inline constexpr uint32_t PRINT_SETUP_SIZE = 66;
// Paper orientations of the device mode.
inline constexpr int16_t DMORIENT_PORTRAIT = 1;
inline constexpr int16_t DMORIENT_LANDSCAPE = 2;
// The resolution asked of a printer when its device mode names none.
inline constexpr int16_t PRINT_DEFAULT_DPI = 300;

struct PrintDevMode {
    int16_t orientation = DMORIENT_PORTRAIT;
    int16_t resolution = PRINT_DEFAULT_DPI;  // pixels per inch asked of the printer
    int16_t copies = 1;
};

struct PrintDevNames {
    std::string driver;
    std::string device;
    std::string output;  // a file to print into; empty for the printer itself
};

struct PrintSetup {
    uint32_t size = PRINT_SETUP_SIZE;
    HWND owner = nullptr;
    std::optional<PrintDevMode> devMode;
    std::optional<PrintDevNames> devNames;
    uint32_t flags = 0;
    uint16_t fromPage = 0;
    uint16_t toPage = 0;
    uint16_t minPage = 0;
    uint16_t maxPage = 0;
};

// The program's record and whether the default printer could be read.
extern PrintSetup gPrintSetup;
extern bool gPrinterKnown;

// On: reads the default printer into the record without showing anything
// and sets the defaults (flags 0x240004, pages 1, 5, 1, 999); without a
// printer the record is cleared to its size. Off: forgets the printer.
void print_InitDefaultPrinter(bool on);
// The same reading of the default printer, left until something needs the
// printer (a print, a preview, a dialog, the orientation): start-up then loads
// no print system. print_NeedDefaultPrinter reads it then, once; forgetting the
// printer drops a reading still to be made.
void print_DeferDefaultPrinter();
void print_NeedDefaultPrinter();
// Sets the device mode's orientation (2 landscape, 1 portrait) when a printer
// is known and the record has a device mode.
void print_SetLandscape(bool on);
// The paper the next print is offered on: landscape or portrait, printer known or not
// (a device mode is made when the record has none).
void print_SetPaperOrientation(bool landscape);
// The device mode's orientation is landscape; false without a printer.
bool print_IsLandscape();
// The print dialog and the printer-setup dialog (a null owner: the frame);
// true when the user confirmed.
bool print_PrintDialog(HWND owner);
bool print_SetupDialog(HWND owner);
// Both dialogs: see the file comment of print_setup.cpp.
bool print_RunDialog(bool setup, HWND owner);

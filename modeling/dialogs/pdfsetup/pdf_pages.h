// The values of a PDF page set-up and the checks a set-up must pass.
//
// A page is the document's PdfPageSetup record; its six lengths are, in
// order, width, height and the top, bottom, left and right margins, all in the
// set-up's unit (0 points, 1 inches, 2 millimetres). Its first flag says the
// size came from the page-size list, its second that the paper follows the
// drawing (width and height are then not the paper), and its number is the
// position of the page-size entry last applied.
//
// The named paper sizes come from "PageSizes.ini": one section per size, in
// file order, with "width" and "height" in millimetres.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/base/fio.h"

inline constexpr int32_t PDFOPT_POINTS = 0;
inline constexpr int32_t PDFOPT_INCHES = 1;
inline constexpr int32_t PDFOPT_MILLIMETRES = 2;

// Positions of the lengths in PdfPageSetup::values.
inline constexpr int PDFOPT_WIDTH = 0;
inline constexpr int PDFOPT_HEIGHT = 1;
inline constexpr int PDFOPT_TOP = 2;
inline constexpr int PDFOPT_BOTTOM = 3;
inline constexpr int PDFOPT_LEFT = 4;
inline constexpr int PDFOPT_RIGHT = 5;

// The page a new page gets: 195 x 195 in the current unit, no margins, the
// size following the drawing, size index 0.
PdfPageSetup PDFOPT_NewPage();

// The factor that turns a length in one unit into the other; 1 when either
// unit is unknown.
double PDFOPT_UnitFactor(int32_t from, int32_t to);
// Every length of every page taken from one unit to the other.
void PDFOPT_ConvertPages(std::vector<PdfPageSetup>* pages, int32_t from, int32_t to);

// True when every page whose size does not follow the drawing lies strictly
// between 3 and 14,400 points each way. The message lists every failing page;
// firstFaulty gets the first one's position (-1 when none) and widthFaulty
// whether its width failed.
bool PDFOPT_CheckPageSizes(const std::vector<PdfPageSetup>& pages, int32_t units, std::string* message,
                           int32_t* firstFaulty, bool* widthFaulty);

// True when every page leaves a printable width and height above 0. A page
// whose size follows the drawing is checked against the drawing's extent in
// the set-up's unit when there is one (drawingWidth and drawingHeight above
// 0); without one only its margins are checked, none may be negative. A
// negative margin fails on any page. heightFaulty tells whether the first
// failing page's printable height is the problem (false: its width).
bool PDFOPT_CheckMargins(const std::vector<PdfPageSetup>& pages, std::string* message, int32_t* firstFaulty,
                         bool* heightFaulty, double drawingWidth = 0.0, double drawingHeight = 0.0);

// One named paper size, in millimetres.
struct PdfPaperSize {
    std::string name;
    double width = 210.0;
    double height = 297.0;
};

// The page-size list from the file at path, in section order. A missing or
// unreadable file gives the single default size (210 x 297) so that the list
// is never empty; a width or height that is missing, not a number or not above
// 0 takes the default for that key.
std::vector<PdfPaperSize> PDFOPT_ReadPageSizes(const std::string& path);
// The shipped (or the user's) "PageSizes.ini".
std::string PDFOPT_PageSizesPath();

// Applies a paper size to a page: its sides converted from millimetres into
// the set-up's unit and the size index.
void PDFOPT_ApplyPaperSize(PdfPageSetup* page, const PdfPaperSize& size, int32_t index, int32_t units);

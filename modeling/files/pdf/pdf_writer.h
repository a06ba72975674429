// The PDF file writer: one PDF 1.4 file at a time, written as plain text
// objects whose numbers follow fixed formulas.
//
// With A embedded files, I images and P pages the objects are, in the order
// they are written: four per embedded file (name-tree leaf, the file's entry
// naming it, stream, its length), two per image (XObject, length), two per
// page content (stream, length), then with B = 4A + 2I + 2P the 161 fonts as
// descriptor B + 2f - 1 and font B + 2f, the Cyrillic encoding B + 323, the
// Western encoding B + 324, the Catalog B + 325, the Outlines B + 326, the
// Pages B + 327 and the p-th Page B + 327 + p. The calling order is: open,
// attachments, images, for each page begin / operators / end, finish.
//
// Numbers are written in the C form (a point before the decimals) whatever
// the process locale is; the locale is never changed. Every write is checked:
// after a failure the file is marked failed and PDF_Finish answers -1.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Resets the writer's state (the open file, if any, is closed first).
void PDF_Reset();
// Creates (empties) the file at path and writes the header; 1, or -1 when the
// file cannot be created.
int PDF_Open(const std::string& path);
// Embeds the file at source: 0; -1 when it cannot be read (nothing written);
// -2 when compressing or writing it failed (the file is then failed).
int PDF_AttachFile(const std::string& source, const std::string& key, const std::string& shownName,
                   const std::string& date, const std::string& size);
// Copies a JPEG file unchanged into an image object; the object number, or -1
// when the file cannot be read (nothing written).
int PDF_AddImage(const std::string& jpegPath, int32_t width, int32_t height);
void PDF_BeginContent(double width, double height);
void PDF_EndContent();
// Writes fonts, catalog, pages, cross references and trailer and closes the
// file: 0 when everything was written and the file closed, -1 otherwise.
int PDF_Finish();
// Whether a write to the open file has failed.
bool PDF_Failed();

void PDF_SelectFont(int32_t code, double size);
void PDF_SetEncoding(int32_t selector);
// The family name of a family index, "" above 99 (and below 0).
const char* PDF_FamilyName(int32_t index);
// The font resource ("F1".."F161") a font code selects.
std::string PDF_FontResource(int32_t code);
// Compresses input into output with zlib (FlateDecode form) in 16384-byte
// chunks: 0, zlib's error code when the stream cannot be set up, -1 on a read
// or write error.
int PDF_DeflateFile(std::FILE* input, std::FILE* output, int level);

// Content operators of the open page.
void PDF_MoveTo(double x, double y);
void PDF_LineTo(double x, double y);
void PDF_CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
void PDF_Rect(double x, double y, double width, double height);
void PDF_Stroke();
void PDF_FillStroke();
void PDF_Save();
void PDF_Restore();
void PDF_SetColor(double r, double g, double b);
void PDF_SetFillColor(double r, double g, double b);
void PDF_SetLineWidth(double width);
void PDF_SetDash(int32_t on, int32_t off);
void PDF_SetSolid();
void PDF_SetLineCap(int32_t cap);
void PDF_SetLineJoin(int32_t join);
void PDF_Translate(double dx, double dy);
void PDF_Rotate(double c, double s);
// The text must be escaped already (PDF_EscapeText).
void PDF_Text(const std::string& text, double x, double y);
void PDF_PlaceImage(int32_t image, int32_t width, int32_t height, int32_t x, int32_t y);

// The text with a backslash before every "(", ")" and "\", cut so that the
// result holds at most limit bytes.
std::string PDF_EscapeText(const std::string& text, std::size_t limit = 255);
// A real number in the C form with the given decimals ("%f" is 6).
std::string PDF_Number(double value, int decimals = 6);

// The text tokens of the typed field stream: one writer and one reader for each
// field kind, line reading and writing, hexadecimal runs and record marks.
// A value written inside a record is followed by a blank, outside by a line
// end. Inside a record values are scanned straight from the file (the blank
// after a value is consumed with it); at level 0 a value is the first word of
// one whole line, which is consumed with it. Line ends are written as CR LF; CR LF,
// LF, CR and LF CR are each read as one line end. Numbers use the C locale.
//
// Reals are written in the fixed widths of the format ("%18.8f" for floats,
// "%26.16lf" for doubles) whenever that text reads back to the same bits;
// otherwise in the shortest form that does (e.g. "1e+200", "1.234e-12"),
// right-aligned in the same width. Either form reads back exactly.
//
// Readers give 0 when nothing scans and then record the fault on the stream
// (FIO_Failed): FIO_ERR_TRUNCATED at end of file, FIO_ERR_MALFORMED otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Opens path as a text file: "r" when kind is 4, else "w+"; record level 0.
FILE* FIO_TextOpen(const char* path, int kind);
// Sets the record level to 0, forgets the stream and closes it: the C
// library's result, 0 for a null file.
int FIO_TextClose(FILE* file);

void FIO_TextWriteChar(FILE* file, unsigned char value);
void FIO_TextWriteShort(FILE* file, int16_t value);
void FIO_TextWriteInt(FILE* file, int32_t value);
void FIO_TextWriteHex(FILE* file, uint32_t value);
void FIO_TextWriteLong(FILE* file, int32_t value);
void FIO_TextWriteFloat(FILE* file, float value);
void FIO_TextWriteDouble(FILE* file, double value);

unsigned char FIO_TextReadChar(FILE* file);
int16_t FIO_TextReadShort(FILE* file);
int32_t FIO_TextReadInt(FILE* file);
uint32_t FIO_TextReadHex(FILE* file);
int32_t FIO_TextReadLong(FILE* file);
float FIO_TextReadFloat(FILE* file);
double FIO_TextReadDouble(FILE* file);

// Reads up to a line end (consumed, not stored). 1 when a line was read (a last
// line without a line end counts), 0 with an empty line at end of file or for a
// null file. Lines of any length are read whole.
int FIO_TextReadLine(FILE* file, std::string& line);
// The same into a buffer of n + 1 bytes: at most n characters are stored and the
// rest of a longer line is consumed and dropped.
int FIO_TextReadLine(FILE* file, char* buffer, std::size_t n);
// Writes the data up to its first zero byte (at most n bytes) and a line end.
// The C library's result (characters written, negative on failure), 0 when
// nothing was to be written.
int FIO_TextWriteLine(FILE* file, const char* data, std::size_t n);
// One line into a buffer of n + 1 bytes: its length, or -1 for a null file, a
// null buffer, n of 0 or end of file.
long FIO_TextReadBytes(FILE* file, char* buffer, std::size_t n);

// Hexadecimal runs: "%02X" a byte, 40 bytes a line, then the remaining pairs
// (possibly none) and a line end. The reader stores up to n bytes and gives the
// number stored; a pair that is not hexadecimal stops it with FIO_ERR_MALFORMED.
void FIO_TextWriteHexBytes(FILE* file, const void* data, std::size_t n);
std::size_t FIO_TextReadHexBytes(FILE* file, void* buffer, std::size_t n);

// Record marks. A start writes a line end, the indent, "# label" and the indent
// again, then raises the level; an end lowers the level and writes a line end,
// the indent and "#". A null label is written as "#".
void FIO_TextWriteRecordStart(FILE* file, const char* label);
void FIO_TextWriteRecordEnd(FILE* file);
// The readers skip the rest of the current line and the mark line (a start
// also the indent after it), checking that a start line begins with '#' and an
// end line is "#" (FIO_ERR_MALFORMED otherwise).
void FIO_TextReadRecordStart(FILE* file);
void FIO_TextReadRecordEnd(FILE* file);

// Writes a line end (CR LF) or a blank, as the record level asks after a value.
void FIO_TextWriteSeparator(FILE* file);
// Writes bytes verbatim; false (and a write fault on the stream) when the C
// library refuses them.
bool FIO_TextPut(FILE* file, const void* data, std::size_t n);

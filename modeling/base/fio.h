// The typed field stream: the one road by which the native document and its
// records reach a file. A stream is a C library FILE plus a small mode number
// that the caller passes to every call, so the same record code writes the text
// encoding (modes 1 and 10: decimal text, labelled records) and the big-endian
// binary encoding (modes 2 and 11: fixed widths, no record marks).
//
// Every stream carries a sticky error state (FIO_Failed). It is set by input
// that is truncated or does not scan and by any write that fails; once set it
// stays until the stream is closed or FIO_ClearError is called. Reads that fail
// still give 0 so that record code can run to its end, but callers check
// FIO_Failed before trusting what they read, and writers check it (or the
// result of FIO_Close / FIO_Flush) before trusting the file.
//
// Text numbers always use the C locale. Text-encoded line ends are written as
// CR LF and any of CR LF, LF, CR and LF CR is read as one line end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "modeling/base/fio_state.h"
#include "modeling/base/fio_text.h"
#include "modeling/base/nativetag.h"  // the tag of mode 2 and the save generation

// Operation codes of FIO_Open.
constexpr int FIO_OP_READ = 20;
constexpr int FIO_OP_WRITE = 21;

// Modes in use (the mode is a signed 8-bit number).
constexpr signed char FIO_MODE_TEXT_DOC = 1;    // text, header on request, blocks
constexpr signed char FIO_MODE_BINARY_DOC = 2;  // binary, native tag and header, blocks
constexpr signed char FIO_MODE_PLAIN = 4;       // binary file, no field encoding; raw data only
constexpr signed char FIO_MODE_TEXT = 10;       // text fields and records, no header
constexpr signed char FIO_MODE_BINARY = 11;     // binary fields, no header

// ---- Opening and closing --------------------------------------------------

// Opens path in the given mode for operation 20 (read) or 21 (write); null when
// the file cannot be opened, for an unknown mode or operation, or when the
// header of a mode-1/2 file cannot be read (the file is then closed again).
// When a header is read and versionOut is given, the header's version
// (e.g. 8.41) is stored there. Mode 2 always reads or writes the header; mode
// 1 only when withHeader is set; other modes never. Mode 2 opens through
// FIO_TagOpen, so the file starts with the native tag.
FILE* FIO_Open(signed char mode, int operation, const char* path, double* versionOut = nullptr,
               bool withHeader = false);

// Starts writing a stream opened elsewhere (a memory stream) as FIO_Open
// starts a file of mode 2 for writing: the native tag and the header. Null,
// the stream closed, for another mode or when the start cannot be written.
FILE* FIO_OpenWriteStream(FILE* file, signed char mode);

// Closes the file of any opening mode and forgets its stream state. True when
// the stream had no error and the C library closed it cleanly (a failed final
// flush sets the last-error code -34). Null file or unknown mode: true, nothing done.
bool FIO_Close(FILE* file, signed char mode);

// ---- Header of the native document ---------------------------------------

// The version value written (divided by 10) into the next header; 84.1 at start.
void FIO_SetHeaderVersion(double value);
// A copy of at most 24 characters of name for the next header; null empties it.
void FIO_SetHeaderUser(const char* name);
// Writes "%11ld" of value into the count slot of the header last written and
// returns to the current position. False when no header was written in this
// file or the write fails.
bool FIO_PatchHeaderCount(FILE* file, signed char mode, int32_t value);
// The count number and platform text of the last header read.
int32_t FIO_GetHeaderCount();
std::string FIO_GetHeaderPlatform();
// Writes or reads the header at the current position (operation 21 writes,
// anything else reads). Reading fails (false, sticky error) on a truncated
// header or a count slot that holds neither blanks nor a number.
bool FIO_WriteHeader(FILE* file, signed char mode);
bool FIO_ReadHeader(FILE* file, signed char mode, double* versionOut);
// Tests replace the clock that dates the header; null restores time().
void FIO_SetHeaderClock(std::time_t (*clock)());

// ---- Typed fields -----------------------------------------------------------
// Writes do nothing for a null file or a mode without field encoding; reads then
// give 0. Truncated or malformed input gives 0 and sets the sticky error.

void FIO_WriteBool(FILE* file, signed char mode, bool value);
bool FIO_ReadBool(FILE* file, signed char mode);
void FIO_WriteChar(FILE* file, signed char mode, unsigned char value);
unsigned char FIO_ReadChar(FILE* file, signed char mode);
void FIO_WriteShort(FILE* file, signed char mode, int16_t value);
int16_t FIO_ReadShort(FILE* file, signed char mode);
void FIO_WriteInt(FILE* file, signed char mode, int32_t value);
int32_t FIO_ReadInt(FILE* file, signed char mode);
void FIO_WriteLong(FILE* file, signed char mode, int32_t value);
int32_t FIO_ReadLong(FILE* file, signed char mode);
void FIO_WriteHex(FILE* file, signed char mode, uint32_t value);
uint32_t FIO_ReadHex(FILE* file, signed char mode);
// Steps over a run of at most count Hex fields of value 0 written as this
// stream writes them (binary: four zero bytes; text: eight zero digits and the
// separator), as far as the stream's buffer holds them, and gives how many.
// A record with many empty slots reads them at once; whatever is not stepped
// over is read by FIO_ReadHex as usual, so the result is the same either way.
int FIO_SkipZeroHexes(FILE* file, signed char mode, int count);
void FIO_WriteFloat(FILE* file, signed char mode, float value);
float FIO_ReadFloat(FILE* file, signed char mode);
void FIO_WriteDouble(FILE* file, signed char mode, double value);
double FIO_ReadDouble(FILE* file, signed char mode);

// Counted strings: a Short count, then the text (binary: and its zero byte;
// text: and a line end). At most FIO_MAX_STRING bytes; a longer text is refused
// (nothing written, sticky error). Text may hold any byte, line ends included.
constexpr std::size_t FIO_MAX_STRING = 32767;
void FIO_WriteString(FILE* file, signed char mode, const char* text);
void FIO_WriteStdString(FILE* file, signed char mode, const std::string& text);
// Reads into dest of size bytes, always terminated, cut to size - 1 characters
// (the whole text is still consumed from the file).
void FIO_ReadString(FILE* file, signed char mode, char* dest, std::size_t size);
std::string FIO_ReadStdString(FILE* file, signed char mode);

// Byte runs. Text: the bytes up to the first zero byte and a line end; read
// back as one line. A run holding CR, LF or the byte 0x1B is written as 0x1B
// and the run with each of those three spelt 0x1B 'r', 'n' or 'e', so that it
// stays one line. Binary: exactly length bytes. ReadBytes gives the number of
// characters or bytes stored, or -1 (null file or buffer, no field encoding,
// end of file); a short binary read sets the sticky error.
void FIO_WriteBytes(FILE* file, signed char mode, const void* data, std::size_t length);
long FIO_ReadBytes(FILE* file, signed char mode, void* buffer, std::size_t length);

// Raw data: text modes as hexadecimal pairs, 40 bytes a line; modes 2, 4 and 11
// as plain bytes. ReadRaw gives the number of bytes stored; fewer than length
// sets the sticky error.
void FIO_WriteRaw(FILE* file, signed char mode, const void* data, std::size_t length);
long FIO_ReadRaw(FILE* file, signed char mode, void* buffer, std::size_t length);

// ---- Records and blocks ---------------------------------------------------

// Record marks: written and skipped in modes 1 and 10 only.
void FIO_WriteRecordStart(FILE* file, signed char mode, const char* label);
void FIO_WriteRecordEnd(FILE* file, signed char mode);
void FIO_ReadRecordStart(FILE* file, signed char mode);
void FIO_ReadRecordEnd(FILE* file, signed char mode);

// Length-prefixed blocks (modes 1 and 2). BeginBlock writes the length slot and
// gives the block's start; EndBlock writes the length (slot included) back.
// ReadBlockLength reads the slot at the current position; 0 in other modes, and
// 0 with the sticky error for a missing, malformed or impossible length.
long FIO_BeginBlock(FILE* file, signed char mode);
void FIO_EndBlock(FILE* file, signed char mode, long start);
int32_t FIO_ReadBlockLength(FILE* file, signed char mode);
// Reads the slot at the current position and moves past the whole block. False
// (sticky error) when the length is malformed or runs past the end of the file.
bool FIO_SkipBlock(FILE* file, signed char mode);
// Steps over the whole block whose length slot is at blockStart, from wherever
// its reading stopped, and puts back the record nesting level it started at
// (a record of an unknown version is skipped this way). False when the mode
// has no blocks or the block cannot be skipped.
bool FIO_SkipBlockFrom(FILE* file, signed char mode, long blockStart, int level);
// The head of a versioned record block as its reader finds it: where the block
// starts, the record nesting level there, the block's length (0 in modes
// without blocks) and the Short version that opens the record.
struct FIO_BlockHead {
    long start = -1;
    int level = 0;
    int32_t length = 0;
    int16_t version = 0;
};
// Reads the head at the current position; false when the stream has failed.
// A version the reader does not know is stepped over with
// FIO_SkipBlockFrom(file, mode, head.start, head.level).
bool FIO_ReadBlockHead(FILE* file, signed char mode, FIO_BlockHead* head);
// Where the block's bytes end: its start plus its length, or the end of the
// file in modes without blocks; -1 when the file's size cannot be had.
long FIO_BlockEnd(FILE* file, const FIO_BlockHead& head);
// The version that opens a record's block, read after its length. In the text
// encoding a block may hold a record kept as bytes (hexadecimal pairs) by a
// document that could not read it: that gives 0 with no fault, a version no
// reader knows, so the record is declined and kept as it was. (In the binary
// encoding such bytes follow a mark that reads as version 0: doc_generic.h.)
int16_t FIO_ReadBlockVersion(FILE* file, signed char mode);

// ---- Other operations -------------------------------------------------------

// Seeks to an absolute offset: 0 on success, -1 for a null file, else the C
// library's non-zero result. Both spellings are in use.
int FIO_Seek(FILE* file, long offset);
int FIO_Seek(FILE* file, signed char mode, long offset);
// Flushes buffers and has the system write the data to disk: 0, or the non-zero
// result of the step that failed (which also sets the sticky error and -34).
int FIO_Flush(FILE* file);
// The size of the named file in bytes; 0 for a null or empty path; -1 when it
// cannot be opened.
long FIO_GetFileSize(const char* path);

// ---- Collections --------------------------------------------------------------

// A PDF page-setup record: its caller gives the meaning of the fields.
struct PdfPageSetup {
    double values[6] = {0, 0, 0, 0, 0, 0};
    bool flag1 = false;
    bool flag2 = true;
    int32_t number = 0;
};
using IdSet = std::set<uint16_t>;

void FIO_WritePdfPage(FILE* file, signed char mode, const PdfPageSetup& page);
// Reads a record version Short and, when it is 1, the fields; true when read.
// The record has no length to step over one of another version by, so any other
// version fails the stream (FIO_ERR_MALFORMED) and a page list stops there.
bool FIO_ReadPdfPage(FILE* file, signed char mode, PdfPageSetup& page);
void FIO_WritePdfPages(FILE* file, signed char mode, const std::vector<PdfPageSetup>& pages);
void FIO_ReadPdfPages(FILE* file, signed char mode, std::vector<PdfPageSetup>& pages);
void FIO_WriteIdSet(FILE* file, signed char mode, const IdSet& ids);
void FIO_ReadIdSet(FILE* file, signed char mode, IdSet& ids);
void FIO_WriteIdSetList(FILE* file, signed char mode, const std::vector<IdSet>& sets);
void FIO_ReadIdSetList(FILE* file, signed char mode, std::vector<IdSet>& sets);

// ---- Binary byte layer ------------------------------------------------------
// Also used directly by readers of other binary files. Multi-byte values are
// big-endian on every host. A read past the end gives 0 and sets the sticky error.

unsigned char FIO_BinReadByte(FILE* file);
void FIO_BinWriteByte(FILE* file, unsigned char value);
// Reads length bytes: the count read, or -1 when length is positive and nothing
// could be read. A short read sets the sticky error.
long FIO_BinRead(FILE* file, void* buffer, std::size_t length);
void FIO_BinWrite(FILE* file, const void* data, std::size_t length);

// The start of a binary native document and the native format generations.
//
// A binary native file begins with an 8-byte tag ("Modeling" for generations
// above 7, "VORTA-PX" for older ones) and seven type-size bytes (1 2 4 4 8 4 4);
// the stream header follows. Files of other programs of the family may carry the
// modelling kernel's own text form of the bodies in front of the tag, closed by a
// line holding "End-of-ACIS-ASCII-data", or a 128-byte foreign prefix; the reader
// steps over both. This program never writes the kernel text.
//
// The save generation (10 = current) tells every writer which release the file
// being written is for; the read version is the format version of the native
// document being read (its header value divided by 10).
#pragma once

#include <cstdio>

// The tag texts and the type-size bytes that follow the tag.
inline constexpr char FIO_TAG_CURRENT[] = "Modeling";
inline constexpr char FIO_TAG_OLD[] = "VORTA-PX";
inline constexpr int FIO_TAG_LENGTH = 8;
inline constexpr int FIO_TYPESIZE_LENGTH = 7;
// The marker line that closes a kernel text block.
inline constexpr char FIO_KERNEL_TEXT_END[] = "End-of-ACIS-ASCII-data";
// A reader that finds no tag at the start tries again from this offset.
inline constexpr long FIO_FOREIGN_PREFIX = 128;

// The seven type-size bytes of the last file whose tag was read; nothing checks them.
struct FioTypeSizes {
    unsigned char bytes[FIO_TYPESIZE_LENGTH] = {};
};
extern FioTypeSizes g_FioTypeSizes;

// Opens a binary native file. Write: opens "wb+" (emptied) and writes the tag and
// type-size bytes; null when the file cannot be opened or the write fails. Read:
// opens "rb" and finds the tag (FIO_FindTag); null when there is none. The file
// then stands just where the stream header begins. A null path gives null.
FILE* FIO_TagOpen(const char* path, bool write);

// Writes the tag of the current save generation and the type-size bytes at the
// current position. Answers false when a write failed.
bool FIO_WriteTag(FILE* file);

// Finds the tag at the current position, after a kernel text block, at offset 128,
// or after a kernel text block that starts at offset 128. A kernel text block
// whose closing marker is missing (a failed kernel write) is stepped over by
// looking for the tag followed by the type-size bytes. Gives 1 with the file just
// after the type-size bytes (read into sizes when not null), else 0.
int FIO_FindTag(FILE* file, FioTypeSizes* sizes);

// Gives 1 when the 8 bytes at the current position are a tag, having read the
// type-size bytes into sizes (when not null); else 0, back where it started.
int FIO_ReadTag(FILE* file, FioTypeSizes* sizes);

// Gives 1 when a kernel text block starts at the current position, the file then
// standing just after its marker line; else 0, back where it started.
int FIO_SkipAcisText(FILE* file);

// Closes a file opened by FIO_TagOpen; 0 for a null file, else the fclose result
// turned into 1 (closed cleanly) or 0 (the close failed).
int FIO_TagClose(FILE* file);

// The save generation: 10 at start; the native export filters set an older one
// for the length of an export.
inline constexpr short FILE_SAVE_GENERATION_CURRENT = 10;
void FILE_SetSaveVersion(short generation);
short FILE_GetSaveVersion();

// Sets the save generation for the length of an export for an older release and
// sets the current one back when it ends, also when the export leaves early.
class FileSaveVersionScope {
  public:
    explicit FileSaveVersionScope(short generation) { FILE_SetSaveVersion(generation); }
    ~FileSaveVersionScope() { FILE_SetSaveVersion(FILE_SAVE_GENERATION_CURRENT); }
    FileSaveVersionScope(const FileSaveVersionScope&) = delete;
    FileSaveVersionScope& operator=(const FileSaveVersionScope&) = delete;
};

// Maps the export-version options of the native and the solids-format export
// filters to save generations (native: 0->10 ... 5->5; solids: 0->4 ... 4->0).
// An option outside the range gives the current generation.
short FILE_SaveVersionForNativeOption(int option);
short FILE_SaveVersionForSolidsOption(int option);

// The format version of the native document being read; set by the document
// reader once the header passed its version check, kept until the next read.
double FILE_GetReadVersion();
void FILE_SetReadVersion(double version);

// Raw byte blocks through the typed field stream's plain binary mode (4): the
// picture writer and reader of the window layer keep bitmaps this way. Writing
// n <= 0 bytes writes nothing; a failed write is left to the stream's error
// state and the call still answers true. Reading answers true when n is 0 or
// all n bytes were read.
bool _WriteRawBlock(FILE* stream, long n, const void* bytes);
bool _ReadRawBlock(FILE* stream, long n, void* bytes);

// A hook that the document layer calls after a successful save; it does nothing.
class FileSpec;
bool DOC_AfterSave(const FileSpec& spec);

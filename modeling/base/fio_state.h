// The state that the typed field stream keeps for each open FILE: the sticky
// error, the text record nesting level and the size of the file underneath.
// Kept beside the FILE rather than in program-wide variables so that two text
// streams open at once (a document and a clipboard copy, say) cannot disturb
// each other's records or errors.
#pragma once

#include <cstdio>

// What went wrong first on a stream; later faults do not replace it.
enum FioError : int {
    FIO_OK = 0,
    FIO_ERR_TRUNCATED = 1,  // the input ended inside a value, record or block
    FIO_ERR_MALFORMED = 2,  // the input holds text that is not the expected value or mark
    FIO_ERR_WRITE = 3,      // the C library refused a write, flush, seek or close
    FIO_ERR_LIMIT = 4,      // a value does not fit the format (string over 32,767 bytes, ...)
};

// True once any fault was recorded on the stream. A null file never fails.
bool FIO_Failed(FILE* file);
// The first fault recorded on the stream, FIO_OK when none.
FioError FIO_GetError(FILE* file);
// Clears the sticky error (the record level stays).
void FIO_ClearError(FILE* file);
// Records a fault on the stream: the first one is kept and reported once
// through LOGGER_Error with the reason; a write fault (FIO_ERR_WRITE or
// FIO_ERR_LIMIT on writing) also sets the application's last-error code -34.
// For readers of binary formats built on the byte layer.
void FIO_MarkFailed(FILE* file, FioError error, const char* reason);

// The record nesting level of a text stream (0 outside records).
int FIO_GetRecordLevel(FILE* file);
void FIO_SetRecordLevel(FILE* file, int level);
// Forgets everything kept for the stream; called when it is opened or closed
// through the stream calls. A FILE opened elsewhere starts clean as long as the
// previous FILE at its address was closed through FIO_Close or FIO_TextClose.
void FIO_ForgetStream(FILE* file);

// Whether bytes more bytes from the file offset position can lie inside the
// file under the stream: false for a negative position or count, true when
// the size cannot be known (no descriptor, say). The size
// is asked of the system once and kept with the stream; a check that fails
// against the kept size asks again, so data the stream (or anyone) wrote since
// is counted and the answer is always that of the file as it is now.
bool FIO_FitsInFile(FILE* file, long position, long long bytes);

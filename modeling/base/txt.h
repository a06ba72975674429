// Text and number formatting on plain byte strings.
//
// The program shows numbers and angles, reads angles and fractions typed by the
// user, reads text files line by line and compares, copies, splits and edits
// strings through these functions. Text is single-byte Windows-1252; the degree
// sign is the byte 0xB0. Numbers are always written and read in the C locale,
// whatever the process locale is; the decimal comma is applied afterwards when
// the display preferences ask for it (see txt_prefs.h).
//
// Every function that writes into a caller's buffer takes the buffer's size and
// never writes past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// ---- Numbers ----

// The shared result buffer of TXT_FormatNumber and TXT_FormatAngleDMS when the caller passes none.
inline constexpr std::size_t TXT_SHARED_BUFFER_SIZE = 32;

// Formats a number for display. A null buffer or a size below 2 selects a shared
// 32-byte buffer that the next call overwrites.
// decimalsCode: 0 the display-decimals preference; -k: k decimals but at least the
// preference; k > 0: k decimals; 200 + k: as k, with the exponent form allowed.
// trim: drop trailing zeros of the fixed form down to one (2.0000 -> 2.0, 1.2500 -> 1.250).
// A value too long for the buffer is shown with fewer decimals, then in exponent
// form, and only when even that does not fit as '#' marks: never as another number.
// Answers the buffer, or null when the text is empty.
char* TXT_FormatNumber(double value, char* buffer, std::size_t size, bool trim, int decimalsCode);

// A typed number's text as the parsers read it: with the decimal comma of the
// display preferences on, every ',' is taken as the decimal point; otherwise
// the text as it stands (a null text is empty). Only what a user typed goes
// through here: INI values and files always hold the decimal point.
std::string TXT_TypedNumberText(const char* text);

// The value in fixed notation, right-aligned in width, with the given decimals;
// trailing zeros of the fraction removed down to one digit after the point; the
// decimal comma when the preferences ask for it. False when decimals exceed
// width, the buffer is null or the text (width included) does not fit in size - 1
// characters.
bool TXT_FormatFixed(double value, int width, int decimals, char* buffer, std::size_t size);

// The fractional part of a positive value as a fraction of 2^code (code 0..7),
// reduced, in the stacked-fraction markup "n^__ ^d". When the fraction rounds up
// to a whole unit, fraction holds the rounded whole value and numerator and
// denominator stay empty. Negative values and fractions that round to 0 give
// three empty texts. The whole part is the caller's.
void TXT_FormatFraction(double value, int code, std::string* numerator, std::string* denominator,
                        std::string* fraction);

// The fraction of a value for the fractional dimension standards: the
// denominator is 2^code (code 0..7), the numerator the fractional part times
// the denominator, rounded half away from zero and reduced; both as plain
// digits. whole holds the two joined by the stacking markup of
// TXT_FormatFraction. Code 0 (or outside 0..7) and a numerator of 0 or less
// (negative values among them) give three empty texts; a fraction that rounds
// up to a whole leaves numerator and denominator empty and whole holds the
// value rounded half away from zero. Each non-null buffer holds size bytes.
void TXT_SplitFraction(double value, int code, char* numerator, char* denominator, char* whole,
                       std::size_t size);

// Halves numerator and denominator while the numerator is even and above 1.
void TXT_ReduceFraction(int* numerator, int* denominator);

// ---- Angles (degrees, minutes, seconds) ----

inline constexpr int TXT_DMS_MINUTES = 1;
inline constexpr int TXT_DMS_SECONDS = 2;
inline constexpr int TXT_DMS_DROP_ZERO = 4;
inline constexpr int TXT_DMS_RADIANS = 0x8000;

// Splits the magnitude of an angle in degrees into whole degrees, minutes and
// seconds, rounded to the nearest second. Answers the degrees; each output may be null.
double TXT_SplitDMS(double angle, double* degrees, double* minutes, double* seconds);

// Formats an angle: flag 1 shows minutes, 2 minutes and seconds, 4 drops a zero
// seconds (then a zero minutes) part, 0x8000 the angle is in radians. The last
// part shown is rounded, and a rounded-up part carries into the next (59' 30"
// in the minutes form is the next degree, never 60'). Buffer rules as for
// TXT_FormatNumber. Answers the buffer, or null when the text is empty.
char* TXT_FormatAngleDMS(double angle, int flags, char* buffer, std::size_t size);

// Reads an angle typed as degrees, minutes and seconds ("10d 30m 15s", "10 30",
// "-10d30'", "30'"); text it cannot read that way goes to the expression
// evaluator. True when read. degrees, minutes and seconds may be null.
bool TXT_ParseDMS(const char* text, double* angle, double* degrees, double* minutes, double* seconds);

// The angles in the seconds form with zero parts dropped, joined by ';'. False
// (and nothing written) for a null destination; an empty text for no angles.
bool TXT_FormatAngleList(const double* angles, int count, std::string* destination);

// Splits the text at ';' and ',' (at ';' alone while the decimal comma is on,
// each token then read with its commas as decimal points) and reads each token
// with TXT_ParseDMS. Every token is counted and appended (0 when unreadable);
// true when each was read.
bool TXT_ParseAngleList(const char* text, std::vector<double>* angles, int* count);

// ---- Lines and tokens ----

// Reads one line ending in CR, LF or CR LF. At most size - 1 characters go into
// the buffer; the rest of a longer line is not lost but comes with the next call.
// False (buffer untouched) for a null file or buffer, a size below 2 or a file already at its end.
bool TXT_ReadLine(std::FILE* file, char* buffer, std::size_t size);
// The same into a string, whatever the line's length.
bool TXT_ReadLine(std::FILE* file, std::string* line);

// Splits text at any character of delimiters and at line feeds; empty tokens are skipped.
std::vector<std::string> TXT_SplitTokens(const char* text, const char* delimiters);

// The slot form: tokens go into consecutive 80-character slots, cut to 79
// characters; at most maxSlots are filled. count is the number of slots filled.
inline constexpr std::size_t TXT_TOKEN_SLOT = 80;
void TXT_SplitTokens(const char* text, char (*slots)[TXT_TOKEN_SLOT], int maxSlots, int16_t* count,
                     const char* delimiters);

// The 0-based position of the first occurrence of pattern; -1 when absent, the
// text is empty or either argument is null.
int TXT_FindPos(const char* text, const char* pattern);

// ---- Comparisons and copies ----

// n > 0: at most n character pairs compared, stopping after the first pair
// holding a terminating zero; n < 0: the whole strings. False for n = 0 or a null string.
bool STR_Equal(const char* a, const char* b, int n);
// As STR_Equal, comparing ASCII letters without regard to case.
bool STR_EqualNoCase(const char* a, const char* b, int n);

// destination = source with the first occurrence of pattern replaced. When the
// pattern is absent or empty, destination is a plain copy and the answer false.
// destination may be the very string source views: the result is built apart.
bool STR_ReplaceFirst(const std::string& source, std::string* destination, const std::string& pattern,
                      const std::string& replacement);

// Copies at most size - 1 characters, pads with zeros and terminates at size - 1.
// False for a null argument or a size of 0.
bool STR_CopyN(char* destination, const char* source, std::size_t size);

// Appends source behind the string within a buffer of size bytes. False for a
// null argument, a size of 0, or a string already holding size - 1 characters or more.
bool STR_AppendN(char* string, const char* source, std::size_t size);

inline constexpr int TXT_UPPER = 1;
inline constexpr int TXT_LOWER = 2;
inline constexpr int TXT_CAPITALIZE = 3;

// Changes the case of ASCII letters: 1 upper, 2 lower, 3 capitalised words (a
// letter at the start or after a blank upper case, every other lower case).
// Other codes give upper case. destination must hold strlen(source) + 1 bytes;
// a null destination changes source in place. Answers the text changed, null for a null source.
char* TXT_ChangeCase(char* source, char* destination, int operation);
void TXT_ChangeCaseInPlace(char* text, int operation);
std::string TXT_ChangeCase(const std::string& text, int operation);

// Removes leading blanks (spaces and tabs) by moving the rest to the front. Answers the text.
char* TXT_TrimLeft(char* text);

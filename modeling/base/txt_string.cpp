// Lines, tokens, comparisons, bounded copies and case changes on byte strings.
//
// Case rules touch ASCII letters only, whatever the process locale: texts are
// Windows-1252, and a user locale would fold their upper half differently.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "modeling/base/txt.h"

namespace {

// Handles null-terminated byte strings: reads lines, splits tokens, compares, copies within bounds
// and changes case. Both TXT_ReadLine overloads run on ReadLineWith and differ only in where a
// character goes; the TXT_SplitTokens that fills slots runs the one that returns a vector, and
// STR_AppendN ends in STR_CopyN. No state is kept between calls apart from the position in the
// caller's FILE, which is how an overlong line continues.
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A count of 0 or a null pointer answers false, even for two nulls. A negative n compares whole
// strings; a positive one compares at most n bytes, so "Foo" and "foobar" match at n = 3 when case
// is ignored.
bool Compare(const char* a, const char* b, int n, bool ignoreCase) {
    if (n == 0 || a == nullptr || b == nullptr) {
        return false;
    }
    if (n < 0) {
        if (std::strlen(a) != std::strlen(b)) {
            return false;
        }
        n = -1;
    }
    for (long i = 0; n < 0 || i < n; ++i) {
        const char ca = ignoreCase ? Upper(a[i]) : a[i];
        const char cb = ignoreCase ? Upper(b[i]) : b[i];
        if (ca != cb) {
            return false;
        }
        // The characters were found equal, so both strings end here; stopping keeps a large n from
        // reading past the terminators.
        if (a[i] == '\0' || b[i] == '\0') {
            break;
        }
    }
    return true;
}

// Reads one line end after c: a CR takes a following LF with it.
void TakeCarriageReturn(std::FILE* file) {
    const int next = std::getc(file);
    if (next != '\n' && next != EOF) {
        std::ungetc(next, file);
    }
}

// Reads one line ending in LF, CR LF, CR or the end of the file, the end not
// kept, handing each character to take. When take has no room for one (it
// answers false), that character is put back for the next call. False at the
// end of the file.
template <typename Take>
bool ReadLineWith(std::FILE* file, Take take) {
    // Only an end of file before the first character counts as no line. A last line without a line
    // end is still returned, and the next call answers false.
    int c = std::getc(file);
    if (c == EOF) {
        return false;
    }
    for (; c != EOF; c = std::getc(file)) {
        if (c == '\r') {
            TakeCarriageReturn(file);
            break;
        }
        if (c == '\n') {
            break;
        }
        if (!take(static_cast<char>(c))) {
            std::ungetc(c, file);
            break;
        }
    }
    return true;
}

}  // namespace

bool TXT_ReadLine(std::FILE* file, char* buffer, std::size_t size) {
    // A buffer of one byte could never take a character: the caller would loop forever.
    if (file == nullptr || buffer == nullptr || size < 2) {
        return false;
    }
    const std::size_t max = size - 1;
    std::size_t count = 0;
    // The rest of a line longer than the buffer comes with the next call.
    const bool read = ReadLineWith(file, [&](char c) {
        // Line ends are handled before this test, so with size 4 the line "abc" fills the buffer
        // and its LF is still consumed, leaving no empty line behind. "abcdef" comes as "abc",
        // then "def".
        if (count == max) {
            return false;
        }
        buffer[count++] = c;
        return true;
    });
    if (read) {
        buffer[count] = '\0';
    }
    return read;
}

bool TXT_ReadLine(std::FILE* file, std::string* line) {
    if (file == nullptr || line == nullptr) {
        return false;
    }
    std::string text;
    // The string always has room, so a line is never split. The caller's line is replaced only
    // when one was read.
    if (!ReadLineWith(file, [&](char c) {
            text.push_back(c);
            return true;
        })) {
        return false;
    }
    *line = std::move(text);
    return true;
}

std::vector<std::string> TXT_SplitTokens(const char* text, const char* delimiters) {
    std::vector<std::string> tokens;
    if (text == nullptr) {
        return tokens;
    }
    std::string separators = delimiters != nullptr ? delimiters : "";
    // A newline separates tokens whatever delimiters the caller gives.
    separators.push_back('\n');
    std::string current;
    for (const char* p = text;; ++p) {
        if (*p == '\0' || separators.find(*p) != std::string::npos) {
            // Runs of separators give no empty tokens: "a,,b" split at commas is "a" and "b". The
            // terminator also passes through here, so the last token is stored before the loop
            // ends.
            if (!current.empty()) {
                tokens.push_back(current);
                current.clear();
            }
            if (*p == '\0') {
                break;
            }
        } else {
            current.push_back(*p);
        }
    }
    return tokens;
}

void TXT_SplitTokens(const char* text, char (*slots)[TXT_TOKEN_SLOT], int maxSlots, int16_t* count,
                     const char* delimiters) {
    int filled = 0;
    if (slots != nullptr) {
        for (const std::string& token : TXT_SplitTokens(text, delimiters)) {
            // The INT16_MAX limit keeps the count within int16_t. Further tokens are dropped
            // without notice, and slots past the count are left untouched.
            if (filled >= maxSlots || filled >= INT16_MAX) {
                break;
            }
            STR_CopyN(slots[filled], token.c_str(), TXT_TOKEN_SLOT);
            ++filled;
        }
    }
    if (count != nullptr) {
        *count = static_cast<int16_t>(filled);
    }
}

// The answer is a byte offset from 0. An empty pattern is found at 0, except in an empty text,
// which always gives -1.
int TXT_FindPos(const char* text, const char* pattern) {
    if (text == nullptr || pattern == nullptr || text[0] == '\0') {
        return -1;
    }
    const char* found = std::strstr(text, pattern);
    return found == nullptr ? -1 : static_cast<int>(found - text);
}

bool STR_Equal(const char* a, const char* b, int n) {
    return Compare(a, b, n, false);
}

bool STR_EqualNoCase(const char* a, const char* b, int n) {
    return Compare(a, b, n, true);
}

bool STR_ReplaceFirst(const std::string& source, std::string* destination, const std::string& pattern,
                      const std::string& replacement) {
    if (destination == nullptr) {
        return false;
    }
    // find would report an empty pattern at 0; here it counts as not found, and the destination
    // still receives a copy of the source.
    const std::size_t at = pattern.empty() ? std::string::npos : source.find(pattern);
    if (at == std::string::npos) {
        *destination = source;
        return false;
    }
    // The result is built apart, so source and destination may be the same string.
    std::string result = source.substr(0, at);
    result += replacement;
    result.append(source, at + pattern.size(), std::string::npos);
    *destination = std::move(result);
    return true;
}

// Copies at most size - 1 bytes and fills the rest of the buffer with zeros, so size must not
// exceed the real capacity. A cut text still answers true.
bool STR_CopyN(char* destination, const char* source, std::size_t size) {
    if (destination == nullptr || source == nullptr || size == 0) {
        return false;
    }
    std::size_t i = 0;
    for (; i + 1 < size && source[i] != '\0'; ++i) {
        destination[i] = source[i];
    }
    for (; i < size; ++i) {
        destination[i] = '\0';
    }
    return true;
}

bool STR_AppendN(char* string, const char* source, std::size_t size) {
    if (string == nullptr || source == nullptr || size == 0) {
        return false;
    }
    // strnlen stops at size, so a buffer without a terminator counts as full and is refused below.
    // With size 8 and "abcde", 3 bytes remain: two characters and the zero.
    const std::size_t length = strnlen(string, size);
    if (length >= size - 1) {
        return false;
    }
    return STR_CopyN(string + length, source, size - length);
}

// A separate destination needs room for the whole source and its terminator, as no size is passed.
// Any operation other than TXT_LOWER and TXT_CAPITALIZE gives upper case.
char* TXT_ChangeCase(char* source, char* destination, int operation) {
    if (source == nullptr) {
        return nullptr;
    }
    char* out = destination != nullptr ? destination : source;
    bool wordStart = true;
    std::size_t i = 0;
    for (; source[i] != '\0'; ++i) {
        const char c = source[i];
        switch (operation) {
            case TXT_LOWER:
                out[i] = Lower(c);
                break;
            case TXT_CAPITALIZE:
                out[i] = wordStart ? Upper(c) : Lower(c);
                // Only a blank starts a new word: "new-york city" becomes "New-york City".
                wordStart = c == ' ';
                break;
            default:
                out[i] = Upper(c);
                break;
        }
    }
    out[i] = '\0';
    return out;
}

void TXT_ChangeCaseInPlace(char* text, int operation) {
    TXT_ChangeCase(text, nullptr, operation);
}

std::string TXT_ChangeCase(const std::string& text, int operation) {
    std::string result = text;
    // An embedded zero byte ends the conversion; what follows it stays unchanged.
    TXT_ChangeCase(result.data(), nullptr, operation);
    return result;
}

char* TXT_TrimLeft(char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    std::size_t skip = 0;
    while (text[skip] == ' ' || text[skip] == '\t') {
        ++skip;
    }
    if (skip > 0) {
        // The ranges overlap, hence memmove; the + 1 brings the terminator along.
        std::memmove(text, text + skip, std::strlen(text + skip) + 1);
    }
    return text;
}

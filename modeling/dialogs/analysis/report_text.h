// What the analysis reports share when they write their text files: numbers
// in the C locale whatever the user's locale, and one line with its LF.
#pragma once

#include <locale.h>

#include <cstdio>

// The C locale for this thread while a report is formatted.
class CNumbers {
  public:
    CNumbers();
    ~CNumbers();
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

  private:
    locale_t c_;
    locale_t previous_ = static_cast<locale_t>(0);
};

// A value as a report prints it with the decimals: one that rounds to zero
// is 0, never "-0.000".
double report_Shown(double value, int decimals);

// One formatted line and its LF (lines longer than 1023 bytes are cut).
[[gnu::format(printf, 2, 3)]] void report_Line(std::FILE* stream, const char* format, ...);

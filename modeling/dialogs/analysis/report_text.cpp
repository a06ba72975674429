// The analysis reports' text helpers (see report_text.h).
#include "modeling/dialogs/analysis/report_text.h"

#include <cmath>
#include <cstdarg>

// Report lines formatted while a CNumbers lives use the C locale on this thread; if newlocale
// fails, both ends leave the locale alone.
CNumbers::CNumbers() : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))) {
    if (c_ != static_cast<locale_t>(0))
        previous_ = uselocale(c_);
}

CNumbers::~CNumbers() {
    if (c_ == static_cast<locale_t>(0))
        return;
    // The old locale comes back first: freeing one still in use is undefined.
    uselocale(previous_);
    freelocale(c_);
}

void report_Line(std::FILE* stream, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::fputs(buffer, stream);
    std::fputc('\n', stream);
}

// With 3 decimals the limit is 0.0005: -0.0004 gives 0.0, -0.0006 stays.
double report_Shown(double value, int decimals) {
    return std::fabs(value) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : value;
}

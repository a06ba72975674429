/*
 * Switches the whole process to a locale that writes 1.5 as 1,5 and undoes that on destruction.
 * Locale and LOCPATH belong to the process, so overlapping objects must end in reverse order.
 */
#include "tests/support/comma_locale.h"

#include <stdlib.h>

#include <clocale>
#include <cstdlib>

namespace torvex::test {

CommaLocale::CommaLocale() {
    // A null name only asks; the answer is copied because a later setlocale may overwrite it.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    previousLocale_ = previous ? previous : "C";
    if (const char* locPath = std::getenv("LOCPATH")) {
        previousLocPath_ = locPath;
    }
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
        if (TrySet(name)) {
            return;
        }
    }
    // localedef warns on some systems; it is enough that the locale then loads.
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + dir_.file("de_DE.UTF-8") + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != -1) {
        setenv("LOCPATH", dir_.path().c_str(), 1);
        TrySet("de_DE.UTF-8");
    }
}

CommaLocale::~CommaLocale() {
    std::setlocale(LC_ALL, previousLocale_.c_str());
    if (previousLocPath_.has_value()) {
        setenv("LOCPATH", previousLocPath_->c_str(), 1);
    } else {
        unsetenv("LOCPATH");
    }
}

bool CommaLocale::TrySet(const char* name) {
    // The locale must be set before localeconv is read, which describes the one in force.
    active_ = std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',';
    return active_;
}

}  // namespace torvex::test

#include "modeling/base/path.h"

#include <strings.h>

namespace {

constexpr const char* kSeparators = "\\/";

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Finds the separator that ends the path's parent part, folding a trailing ".."
// together with the one component before it. Cuts `p` while folding. Answers
// npos when the remaining path has no separator.
std::string::size_type LastSeparatorFolding(std::string& p) {
    std::string::size_type sep = p.find_last_of(kSeparators);
    if (sep == std::string::npos || p.compare(sep + 1, std::string::npos, "..") != 0) {
        return sep;
    }
    p.resize(sep);
    sep = p.find_last_of(kSeparators);
    if (sep == std::string::npos) {
        return sep;
    }
    p.resize(sep);
    return p.find_last_of(kSeparators);
}

std::string LastComponent(const std::string& p, std::string::size_type sep) {
    return sep == std::string::npos ? p : p.substr(sep + 1);
}

}  // namespace

namespace Path {

std::string FileName(const std::string& path) {
    const auto sep = path.find_last_of(kSeparators);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

bool Equal(std::string a, std::string b) {
    while (!a.empty() && !b.empty()) {
        if (a.find_last_of(kSeparators) == std::string::npos ||
            b.find_last_of(kSeparators) == std::string::npos) {
            break;
        }
        const auto sepA = LastSeparatorFolding(a);
        const auto sepB = LastSeparatorFolding(b);
        if (!SameIgnoringCase(LastComponent(a, sepA), LastComponent(b, sepB))) {
            return false;
        }
        // A path left without a separator keeps its text for the final comparison.
        if (sepA != std::string::npos) {
            a.resize(sepA);
        }
        if (sepB != std::string::npos) {
            b.resize(sepB);
        }
    }
    return SameIgnoringCase(a, b);
}

}  // namespace Path

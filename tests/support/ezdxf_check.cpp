/*
 * Runs a Python script on a drawing through the shell and sorts its printed lines into a listing.
 * The interpreter is chosen on the first question and kept, so later reads cost one process each.
 */
#include "tests/support/ezdxf_check.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

namespace torvex::test {
namespace {

std::string Run(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *status = -1;
        return output;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    // The raw value is a wait status: exit code 3 becomes 3, and an end by signal becomes -1.
    const int raw = ::pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

// The system's python3 first: a user's own interpreter may lack the module.
const std::string& Interpreter() {
    // The static runs its search once; an empty result is kept too, and means that no candidate
    // could import the module.
    static const std::string found = [] {
        for (const char* candidate : {"/usr/bin/python3", "python3"}) {
            int status = -1;
            Run(std::string(candidate) + " -c 'import ezdxf' 2>/dev/null", &status);
            if (status == 0)
                return std::string(candidate);
        }
        return std::string();
    }();
    return found;
}

}  // namespace

bool EzdxfAvailable() {
    return !Interpreter().empty();
}

EzdxfListing EzdxfRead(const std::string& path) {
    EzdxfListing listing;
    if (!EzdxfAvailable())
        return listing;
    int status = -1;
    listing.output = Run(
        Interpreter() + " '" TORVEX_SOURCE_DIR "/tests/support/ezdxf_check.py' '" + path + "' 2>&1", &status);
    listing.ran = status == 0;
    std::istringstream lines(listing.output);
    std::string line;
    while (std::getline(lines, line)) {
        // A match at position 0 is a prefix test: "audit 2" gives 2. Lines starting with "error "
        // stay in output alone.
        if (line.rfind("version ", 0) == 0)
            listing.version = line.substr(8);
        else if (line.rfind("audit ", 0) == 0)
            listing.auditErrors = std::stoi(line.substr(6));
        else if (line.rfind("error ", 0) != 0)
            listing.entities.push_back(line);
    }
    return listing;
}

}  // namespace torvex::test

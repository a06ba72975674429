// What ezdxf, an outside DXF reader, makes of a drawing: the tests' check that
// the files the program writes open elsewhere. The python3 that has the
// ezdxf module is looked for once; without one the caller skips.
#pragma once

#include <string>
#include <vector>

namespace torvex::test {

struct EzdxfListing {
    bool ran = false;                   // ezdxf read the drawing
    std::string version;                // $ACADVER as ezdxf reads it
    int auditErrors = -1;               // errors of ezdxf's audit
    std::vector<std::string> entities;  // "TYPE layer numbers...", model space in order
    std::string output;                 // everything the check printed
};

// Whether a python3 with ezdxf exists.
bool EzdxfAvailable();
EzdxfListing EzdxfRead(const std::string& path);

}  // namespace torvex::test

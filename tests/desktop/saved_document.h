// Documents the program saved during a desktop test, read back: the suite's
// document reader (document_rows_main.cpp) runs in a process of its own on
// the file and its lines become one row per live entity of the model.
#pragma once

#include <string>
#include <vector>

namespace torvex::desktop {

struct SavedPoint {
    double x = 0, y = 0, z = 0;
};

struct SavedEntity {
    int type = 0;
    int subType = 0;
    std::vector<SavedPoint> points;
    // The kernel body's box, when the entity has a body.
    bool hasBox = false;
    SavedPoint low, high;
};

// The rows of a native document in model-list order; empty, with the reader's
// messages in *error, when it cannot be read. `scratch` is a folder of the
// test's own for the reader's settings and logs.
std::vector<SavedEntity> ReadSavedDocument(const std::string& path, const std::string& scratch,
                                           std::string* error);

}  // namespace torvex::desktop

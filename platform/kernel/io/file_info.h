// What every kernel write records about its writer: the product that wrote it, the
// length units of the model, and the save version the data is written for.
//
// The session keeps one current file information, as the writers of kernel data
// read it; a writer that needs other units or another version for one write sets
// them and restores the defaults afterwards. The model is kept in inches, so the
// units default to 25.4 millimetres per model unit.
#pragma once

#include <string>

#include "platform/kernel/bodies/core.h"

namespace tvk {

struct SaveVersion {
    int major = 0;
    int minor = 0;
    bool operator==(const SaveVersion&) const = default;
};

struct FileInfo {
    std::string productId;
    double units = 25.4;  // millimetres per model unit
    SaveVersion version;  // {0, 0}: the running format's own (currentFormatVersion)
};

// Which parts of the file information a call sets.
inline constexpr unsigned kFileInfoProduct = 1;
inline constexpr unsigned kFileInfoUnits = 2;

// The version of the kernel data format this build writes.
SaveVersion currentFormatVersion();

// The current file information.
const FileInfo& fileInfo();
// Sets the parts named by `mask` from `info`. Units must be a positive number
// (Code::invalidArgument otherwise, nothing changed).
Outcome setFileInfo(const FileInfo& info, unsigned mask);
// Sets the save version recorded from now on (the version of the program's older
// releases whose data a native export stands for). A negative number fails with
// Code::invalidArgument and changes nothing.
Outcome setSaveVersion(SaveVersion version);

}  // namespace tvk

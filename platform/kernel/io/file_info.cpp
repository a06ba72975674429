// The session's file information.
#include "platform/kernel/io/file_info.h"

#include <cmath>

#include "platform/kernel/io/io.h"

namespace tvk {
namespace {

// The one instance is built on the first call, and both setters and fileInfo() work on it, so a
// reference from fileInfo() shows later changes.
FileInfo& current() {
    static FileInfo info;
    return info;
}

}  // namespace

SaveVersion currentFormatVersion() {
    return {kBlockVersion, 0};
}

const FileInfo& fileInfo() {
    return current();
}

Outcome setFileInfo(const FileInfo& info, unsigned mask) {
    // This test precedes both assignments, so bad units also leave the product id as it was. Units
    // without their mask bit are not looked at.
    if ((mask & kFileInfoUnits) && !(std::isfinite(info.units) && info.units > 0.0))
        return Outcome::failure(Code::invalidArgument,
                                "file information: the units must be a positive number");
    if (mask & kFileInfoProduct)
        current().productId = info.productId;
    if (mask & kFileInfoUnits)
        current().units = info.units;
    return Outcome::success();
}

Outcome setSaveVersion(SaveVersion version) {
    if (version.major < 0 || version.minor < 0)
        return Outcome::failure(Code::invalidArgument, "save version: a version number is negative");
    // Zeros pass, so {0, 0} brings back the default.
    current().version = version;
    return Outcome::success();
}

}  // namespace tvk

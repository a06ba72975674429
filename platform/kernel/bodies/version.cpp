// The kernel's version numbers (see version.h).
#include "platform/kernel/bodies/version.h"

#include <Standard_Version.hxx>

namespace tvk {

KernelVersion kernelVersion() {
    return {OCC_VERSION_MAJOR, OCC_VERSION_MINOR, OCC_VERSION_MAINTENANCE};
}

}  // namespace tvk

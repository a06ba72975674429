// The version of the modelling kernel under tvk, for the program's about
// window and reports: the three numbers of the OpenCASCADE release the layer
// was built against.
#pragma once

namespace tvk {

struct KernelVersion {
    int major = 0;
    int minor = 0;
    int maintenance = 0;
};

KernelVersion kernelVersion();

}  // namespace tvk

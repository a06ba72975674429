// Bodies the kernel finds faulty, for the tests of the program's checks: made
// here, inside the kernel's tests, so that those tests see no OpenCASCADE header.
// OpenShellBody: five faces of a unit block, a shell left open, as a solid.
#pragma once

#include "platform/kernel/bodies/body.h"

namespace torvex::test {
tvk::BodyPtr OpenShellBody();
}

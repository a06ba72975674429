// Bodies the kernel finds faulty, for the tests of the program's checks: made
// here, inside the kernel's tests, so that those tests see no OpenCASCADE header.
// OpenShellBody: five faces of a block (a unit block about the origin unless
// told), a shell left open, as a solid.
// UnsewnBlockBody: the six faces of a unit block, each with edges of its own,
// in one shell of a solid: every edge is free, yet sewing closes it.
#pragma once

#include "platform/kernel/bodies/body.h"

namespace torvex::test {
tvk::BodyPtr OpenShellBody(double side = 1, const tvk::Point3& centre = {});
tvk::BodyPtr UnsewnBlockBody();
}  // namespace torvex::test

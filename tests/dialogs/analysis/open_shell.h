// A body the kernel finds faulty: five faces of a unit block, a shell left
// open, as a solid. Made apart from the tests that include the program's
// headers, whose names clash with the modelling library's.
#pragma once

#include "platform/kernel/bodies/body.h"

namespace torvex::test {
tvk::BodyPtr OpenShellBody();
}

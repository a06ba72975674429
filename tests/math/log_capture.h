// The log capture now lives with the other shared test helpers; this name stays
// for the suites that still include it from here.
#pragma once

#include "tests/support/log_capture.h"

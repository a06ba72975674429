// The one lock of OpenCASCADE's data-exchange translators, for the kernel's own
// io sources only.
//
// The translators keep their settings in process-wide statics (Interface_Static):
// every read and write holds this lock for its whole run and sets all the
// settings it depends on each time, so that no other caller's choice leaks in.
#pragma once

#include <mutex>

namespace tvk {

std::mutex& translatorLock();

}  // namespace tvk

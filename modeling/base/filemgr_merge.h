// The top-up of a user's copy of a settings file from the installation's copy.
#pragma once

#include <string>

// Merges the sections of the INI file at source into the one at target: every
// entry whose key the target's section lacks is added with its value; a section
// the target lacks is created and also gets the entry "importded" = "true"; the
// target's own entries keep their values. The target is written back (safely)
// when the last handle on it goes and something was added. Answers false, and
// changes nothing, when either file could not be read whole.
bool FILE_MergeIniSections(const std::string& target, const std::string& source);

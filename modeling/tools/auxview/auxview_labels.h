// Labels of derived drawing views (section, detail and auxiliary marks): the next free
// label after those in use.
#pragma once

#include <string>
#include <vector>

// The label after the ones in use: one past the highest single letter ("A" when none),
// and past "Z" the first unused of "AA", "AB", ..., "ZZ".
std::string auxview_NextLabelAfter(const std::vector<std::string>& inUse);
// The labels of the live section, detail and aligned-section marks of the model list.
std::vector<std::string> auxview_LabelsInUse();
// auxview_NextLabelAfter (auxview_LabelsInUse ()).
std::string auxview_NextLabel();

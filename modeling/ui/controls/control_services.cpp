// The controls' services and the value prompt (see control_services.h).
#include "modeling/ui/controls/control_services.h"

#include "modeling/base/istring.h"
#include "modeling/windows/winevents.h"

namespace {

ControlServices gDefaultServices;
// The pointer is borrowed, so installed services must stay alive until another set or null
// replaces them.
ControlServices* gServices = nullptr;

}  // namespace

bool ControlServices::PromptValue(const char*, double*) {
    return false;
}

int16_t ControlServices::PromptShort(const char*, int16_t*) {
    return 0;
}

bool ControlServices::MouseStillDown() {
    return win_PollMouseButton() != 0;
}

bool ControlServices::AddFileToFolder(int16_t, int16_t, std::string*) {
    return false;
}

ControlServices& ctl_Services() {
    return gServices ? *gServices : gDefaultServices;
}

void ctl_SetServices(ControlServices* services) {
    gServices = services;
}

std::string ctl_Text(uint32_t id) {
    return IString_Text(id);
}

int16_t input_PromptValue(const char* prompt, double, double, double* value) {
    ControlServices& services = ctl_Services();
    int16_t entered = 0;
    if (value)
        entered = services.PromptValue(prompt, value) ? 1 : 0;
    // This wait runs even when nothing was entered or value is null. It polls without pausing, so
    // an installed service whose MouseStillDown never turns false would keep the call from
    // returning.
    while (services.MouseStillDown()) {
    }
    return entered;
}

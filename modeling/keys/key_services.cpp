// The shortcuts' services and their defaults (key_services.h).
#include "modeling/keys/key_services.h"

namespace {

KeyServices gDefault;
KeyServices* gServices = nullptr;

}  // namespace

KeyServices& key_Services() {
    return gServices != nullptr ? *gServices : gDefault;
}

void key_SetServices(KeyServices* services) {
    gServices = services;
}

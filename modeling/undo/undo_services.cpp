// The installable services of the undo history (undo_services.h).
#include "modeling/undo/undo_services.h"

#include "modeling/base/istring.h"

namespace {
// Hands out the installed services or, without any, a static default, so callers always get a
// valid reference.
UndoServices g_default;
UndoServices* g_installed = nullptr;
}  // namespace

std::string UndoServices::GetString(uint32_t id) const {
    const char* text = IString_GetString(id);
    // The text is copied before its id is released; null becomes an empty string.
    std::string result = text != nullptr ? text : "";
    IString_ReleaseString(id);
    return result;
}

UndoServices& undo_Services() {
    return g_installed != nullptr ? *g_installed : g_default;
}

void undo_SetServices(UndoServices* services) {
    g_installed = services;
}

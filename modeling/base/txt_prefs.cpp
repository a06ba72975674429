// The installed display-preferences provider (see txt_prefs.h).
#include "modeling/base/txt_prefs.h"

#include <utility>

namespace {

// Keeps one process-wide provider function and calls it afresh for each settings query, so no
// answer is cached; the function-local static is built on first use, whatever the start-up order.
TXT_DisplayPrefsProvider& Provider() {
    static TXT_DisplayPrefsProvider provider;
    return provider;
}

}  // namespace

void TXT_SetDisplayPrefsProvider(TXT_DisplayPrefsProvider provider) {
    Provider() = std::move(provider);
}

TXT_DisplayPrefsProvider TXT_GetDisplayPrefsProvider() {
    return Provider();
}

TXT_DisplayPrefs TXT_GetDisplayPrefs() {
    const TXT_DisplayPrefsProvider& provider = Provider();
    return provider ? provider() : TXT_DisplayPrefs{};
}

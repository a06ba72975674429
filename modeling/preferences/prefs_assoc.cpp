// The File associations preferences (see prefs_assoc.h).
#include "modeling/preferences/prefs_assoc.h"

#include <utility>

#include "modeling/base/istring.h"

namespace {

PrefsRegisterTypesHook& Hook() {
    static PrefsRegisterTypesHook hook;
    return hook;
}

}  // namespace

void PREFS_SetRegisterTypesHook(PrefsRegisterTypesHook hook) {
    Hook() = std::move(hook);
}

kelFileAssocPrefsGroup::kelFileAssocPrefsGroup()
    : kelPrefsGroup(1, PREFS_ASSOC_GROUP_ID,
                    IString_Text(PREFS_ASSOC_TITLE_TEXT, "File Associations").c_str(), PREFS_VENDOR) {
    // The qualified name makes plain that this class's Load runs; virtual dispatch in a
    // constructor goes no further down.
    kelFileAssocPrefsGroup::Load();
}

void kelFileAssocPrefsGroup::Load() {
    PrefsKeyReader keys(*this, PREFS_ASSOC_SECTION);
    // A missing key counts as checked. Both copies take the value, so they agree until a flag is
    // edited.
    for (std::size_t i = 0; i < PREFS_ASSOC_TYPES; ++i)
        flags[i] = stored[i] = keys.Bool(PREFS_DOCUMENT_TYPES[i].key, true) ? 1 : 0;
}

void kelFileAssocPrefsGroup::Save() {
    // The keys go out as tx, pm, os, tk6, ts; one index picks the key, its flag and its stored
    // copy, so they stay matched.
    PrefsKeyWriter keys(*this, PREFS_ASSOC_SECTION);
    // The file's order of the keys.
    for (std::size_t i : {0u, 2u, 1u, 4u, 3u})
        keys.Bool(PREFS_DOCUMENT_TYPES[i].key, flags[i], &stored[i]);
}

std::vector<PrefsDocumentType> kelFileAssocPrefsGroup::CheckedTypes() const {
    std::vector<PrefsDocumentType> types;
    for (std::size_t i = 0; i < PREFS_ASSOC_TYPES; ++i)
        if (flags[i] != 0)
            types.push_back(PREFS_DOCUMENT_TYPES[i]);
    return types;
}

bool kelFileAssocPrefsGroup::RegisterFileTypes() {
    const std::vector<PrefsDocumentType> types = CheckedTypes();
    // Decided before the hook is looked at, so this succeeds even without one.
    if (types.empty())
        return true;
    // The hook is tested first because calling an empty std::function throws.
    return Hook() && Hook()(types);
}

// kelFileAssocPrefsGroup: the File associations preferences (section
// "Associations"): which of the program's five document types the desktop
// should open with this program. RegisterFileTypes hands the checked types
// to the program's registration hook (the desktop entry and MIME data the
// window layer writes); nothing is ever unregistered: an unchecked type is
// only left out of the next registration.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modeling/preferences/prefs_group.h"

inline constexpr uint16_t PREFS_ASSOC_GROUP_ID = 22;
inline constexpr uint32_t PREFS_ASSOC_TITLE_TEXT = 7360;
inline constexpr const char* PREFS_ASSOC_SECTION = "Associations";

// One document type: its key (also its extension without the point) and
// its class name.
struct PrefsDocumentType {
    const char* key;
    const char* className;
};
inline constexpr std::size_t PREFS_ASSOC_TYPES = 5;
// In the order of the group's flags.
inline constexpr std::array<PrefsDocumentType, PREFS_ASSOC_TYPES> PREFS_DOCUMENT_TYPES = {{
    {"tx", "Torvex.v8"},
    {"os", "Ostrel.v8"},
    {"pm", "Pemrix.v8"},
    {"ts", "TriskSolids"},
    {"tk6", "Halvard.Document"},
}};

// Registers the given types with the desktop; false when it could not (the
// hook has told the user why).
using PrefsRegisterTypesHook = std::function<bool(const std::vector<PrefsDocumentType>& types)>;
void PREFS_SetRegisterTypesHook(PrefsRegisterTypesHook hook);

class kelFileAssocPrefsGroup : public kelPrefsGroup {
  public:
    kelFileAssocPrefsGroup();

    void Load() override;
    void Save() override;
    // Registers the checked types; false without the hook or when it failed.
    // With no type checked nothing is registered (true).
    virtual bool RegisterFileTypes();

    // The checked types, in table order.
    std::vector<PrefsDocumentType> CheckedTypes() const;

    // Flags in the order of PREFS_DOCUMENT_TYPES, and their stored copies.
    std::array<int16_t, PREFS_ASSOC_TYPES> flags{1, 1, 1, 1, 1};
    std::array<int16_t, PREFS_ASSOC_TYPES> stored{1, 1, 1, 1, 1};
};

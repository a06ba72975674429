// The Add to Library prompts and the environment-map Add to Library command.
//
// kelAddEnvMapToLibDlgC ("AddMapToLib") asks for the name of a new
// environment-map library item; envmap_AddToLibrary writes the map as
// "<type literal> - <name>.tse" in the environment-map library folder
// (sections sorted, with the preview entries of an environment map) and adds
// the item to the render library window's environment-map library.
// kelAddMaterialToLibDlgC ("AddMatToLib") asks for the category and name of
// a new material library item, remembering the category in "txDialogs.ini".
//
// Both prompts refuse, with a message and staying open, a name or category
// that could not be part of a file in its folder (empty, too long, holding
// "/", "\", ".." or control characters), and an item of the same category
// and name (letter case ignored) that came with the program; they ask before
// an item of the user's is replaced.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/photorender/render_item.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/ui/dialog/dialog.h"

class EnvironmentMapRecord;

// Control ids.
inline constexpr int32_t ADDMAP_NAME = 102;
inline constexpr int32_t ADDMAT_CATEGORIES = 101;
inline constexpr int32_t ADDMAT_CATEGORY = 103;
inline constexpr int32_t ADDMAT_NAME = 105;

// Texts.
inline constexpr uint32_t ADDLIB_STR_MAP_TITLE = 12469;
inline constexpr uint32_t ADDLIB_STR_MAP_SYSTEM = 12471;
inline constexpr uint32_t ADDLIB_STR_MAP_REPLACE = 12472;
inline constexpr uint32_t ADDLIB_STR_CAPTION = 12473;
inline constexpr uint32_t ADDLIB_STR_BAD_NAME = 12474;
inline constexpr uint32_t ADDLIB_STR_MAT_TITLE = 12475;
inline constexpr uint32_t ADDLIB_STR_CATEGORY = 12476;
inline constexpr uint32_t ADDLIB_STR_MAT_SYSTEM = 12477;
inline constexpr uint32_t ADDLIB_STR_MAT_REPLACE = 12478;

// The library file's category of a map type ("Cube", "Fixed Cude", "Cross",
// "Fixed Cross", "Sphere", "Angular", "Panorama"); null outside 0 to 6.
const char* envmap_TypeLiteral(int16_t type);

class kelAddEnvMapToLibDlgC : public kelDialog {
  public:
    kelAddEnvMapToLibDlgC(const char* category, int32_t helpValue, uint32_t flags);
    ~kelAddEnvMapToLibDlgC() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;

    using kelDialog::GetName;
    const std::string& GetName() const { return name_; }
    // Set by OK: the library held no item of this category and name.
    bool IsNew() const { return isNew_ != 0; }

  private:
    void Ok();
    std::string name_;
    std::string category_;
    uint8_t isNew_ = 0;
};

class kelAddMaterialToLibDlgC : public kelDialog {
  public:
    kelAddMaterialToLibDlgC(int32_t value, int32_t helpValue, uint32_t flags);
    ~kelAddMaterialToLibDlgC() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;

    using kelDialog::GetName;
    const std::string& GetCategory() const { return category_; }
    const std::string& GetName() const { return name_; }
    void SetCategory(const std::string& text) { category_ = text.substr(0, kelRenderSpec::kCategoryLength); }
    void SetName(const std::string& text) { name_ = text.substr(0, kelRenderSpec::kNameLength); }
    // OK is enabled exactly when this holds: categories to choose from, and
    // neither text empty.
    bool IsComplete();

  private:
    void Open();
    void Ok();
    void SelectCategoryInList();
    std::string category_;
    std::string name_;
    int32_t value_;
};

// Asks for a name and writes the map as a library item (see the file
// comment); the record is only read. True when a file was written.
bool envmap_AddToLibrary(const EnvironmentMapRecord& record);

// The render utilities' add-material question answered by the material
// prompt; an added material joins the window's material library.
class RenderLibAddMaterialPrompt : public AddMaterialPrompt {
  public:
    bool Ask(std::string* category, std::string* name) override;
    void Added(kelMaterialSpec& spec, const std::string& path) override;
};

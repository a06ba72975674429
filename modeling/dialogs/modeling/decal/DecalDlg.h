// The Decal dialog (kelDecalDlgC): a new decal for a render library, its
// name and category, how its mask is made (a stencil picture, a plain
// opaqueness, or one picture from which mask and logo are both made) and its
// logo (plain black or a logo picture). The dialog writes nothing: OK is
// enabled once the choices are complete, and OK refuses a name or category
// that cannot be a file name, a name a system decal of the category holds,
// and asks before replacing a user decal of the same name (letter case
// ignored, in the library or as a file in the decals folder).
//
// DecalDlg_MakeDecal builds the confirmed decal and adds it to the library;
// DecalDlg_NewDecal runs the whole New decal command.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"

class kelDropDownControl;
class kelEditControl;
class kelFilesDropDownControl;
class kelRenderSpec;
class kelRenderSpecDB;
class kelSliderControl;

// Control ids.
inline constexpr int32_t DECALDLG_NAME = 102;
inline constexpr int32_t DECALDLG_CATEGORY = 104;
inline constexpr int32_t DECALDLG_CATEGORIES = 105;
inline constexpr int32_t DECALDLG_MASK_KIND = 107;
inline constexpr int32_t DECALDLG_STENCIL_LABEL = 108;
inline constexpr int32_t DECALDLG_STENCIL = 109;
inline constexpr int32_t DECALDLG_OPAQUENESS_LABEL = 111;
inline constexpr int32_t DECALDLG_OPAQUENESS = 112;
inline constexpr int32_t DECALDLG_LOGO_KIND = 114;
inline constexpr int32_t DECALDLG_FILE_LABEL = 115;
inline constexpr int32_t DECALDLG_LOGO = 116;
inline constexpr int32_t DECALDLG_PICTURE = 117;

// Mask kinds (items of drop-down 107) and logo kinds (items of 114).
inline constexpr int32_t DECALDLG_MASK_STENCIL = 0;
inline constexpr int32_t DECALDLG_MASK_FACTOR = 1;
inline constexpr int32_t DECALDLG_MASK_PICTURE = 2;
inline constexpr int32_t DECALDLG_LOGO_BLACK = 0;
inline constexpr int32_t DECALDLG_LOGO_IMAGE = 1;

// The longest name and category.
inline constexpr std::size_t DECALDLG_NAME_LENGTH = 62;
inline constexpr std::size_t DECALDLG_CATEGORY_LENGTH = 30;

// The folders: decal files, and the pictures they use.
inline constexpr int16_t DECALDLG_DECAL_FOLDER = 15;
inline constexpr int16_t DECALDLG_TEXTURE_FOLDER = 12;

// Texts of the refusals the dialog adds to its own.
inline constexpr uint32_t DECALDLG_STR_BAD_NAME = 12300;
inline constexpr uint32_t DECALDLG_STR_NOT_WRITTEN = 12301;

class kelDecalDlgC : public kelDialog {
  public:
    // library: the decal library the new decal is for (its categories are
    // offered, its names checked); null offers none and checks only files.
    kelDecalDlgC(int32_t helpValue, uint32_t flags, kelRenderSpecDB* library);
    ~kelDecalDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    const char* GetName() const { return name.c_str(); }
    const char* GetCategory() const { return category.c_str(); }

    std::string name;
    std::string category;
    int32_t maskKind = DECALDLG_MASK_STENCIL;
    int32_t logoKind = DECALDLG_LOGO_BLACK;
    double opaqueness = 1.0;
    std::string stencilFile;
    // The logo picture in mask kinds 0 and 1, the picture in mask kind 2.
    std::string secondFile;

  private:
    void ShowMaskRows();
    void ShowLogoRows();
    void UpdateOk();
    // True when the dialog may end with OK; a refusal or a No keeps it open.
    bool OnOk();
    void TakeFile(int32_t id, std::string* member);

    kelRenderSpecDB* library_ = nullptr;
    kelEditControl* nameField_ = nullptr;
    kelEditControl* categoryField_ = nullptr;
    kelDropDownControl* categories_ = nullptr;
    kelDropDownControl* maskKinds_ = nullptr;
    kelDropDownControl* logoKinds_ = nullptr;
    kelFilesDropDownControl* stencils_ = nullptr;
    kelFilesDropDownControl* logos_ = nullptr;
    kelFilesDropDownControl* pictures_ = nullptr;
    kelSliderControl* slider_ = nullptr;
};

// The decal of the confirmed dialog written as "<category><name>.tsd" in the
// user's decals folder (over the file there of that name in any letter case;
// the library's item of that category and name is replaced) and added to
// library. The item added; null,
// with a message, when the file could not be written. A picture mask makes
// its mask and logo pictures in the textures folder under new names.
kelRenderSpec* DecalDlg_MakeDecal(const kelDecalDlgC& dialog, kelRenderSpecDB* library);

// The New decal command: the dialog run modally for library, then
// DecalDlg_MakeDecal on OK. Null on Cancel.
kelRenderSpec* DecalDlg_NewDecal(kelRenderSpecDB* library);

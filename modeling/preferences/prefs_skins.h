// kelSkinPrefsGroup: the Skins preferences and the data of the skin in use.
//
// A skin gives the program's own drawn interface (palette buttons, the
// message line, the trackball panel, the show/hide control and tree items)
// pictures, colours and colour multipliers, one SkinElement per kind of
// drawn thing. A skin is one INI file in the skins folder ("Environ/Skins/")
// that is only ever read. The group keeps the choice of skin, of icon set
// ("Classic" or "Modern") and of the press effect in the section "Skins" of
// the preferences file, and, when the skin changes after start-up, has the
// cache of skinned pictures emptied and the palettes' pictures built again.
//
// The group lives in the foundation and knows no window or picture: the
// window table, the picture cache and the builder of item pictures are
// reached through hooks the program sets (PREFS_SetSkinHooks).
//
// Values read from a skin file are checked: a number that does not read
// keeps its default (the file is reported once), and a picture file name
// that is absolute or climbs out with ".." is refused, so a skin file never
// points the program at a file outside the skins folder.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "modeling/preferences/prefs_group.h"

class IniFile;

inline constexpr uint16_t PREFS_SKINS_GROUP_ID = 23;
inline constexpr uint32_t PREFS_SKINS_TITLE_TEXT = 7900;
inline constexpr const char* PREFS_SKINS_SECTION = "Skins";
// The name that stands for no skin at all.
inline constexpr const char* SKIN_NO_SKIN = "None";
inline constexpr const char* SKIN_ICONS_CLASSIC = "Classic";
inline constexpr const char* SKIN_ICONS_MODERN = "Modern";

// The drawn things a skin styles; the index is the element type, the name
// (SkinElementName) the section of the skin file.
enum SkinElementType : int {
    SKIN_TLB_ITEM_HORZ = 0,    // palette item, horizontal palette
    SKIN_TLB_ITEM_VERT,        // palette item, vertical palette
    SKIN_TLB_ITEM_MSGLINE,     // message-line item
    SKIN_TLB_ITEM_HORZ_HI,     // highlighted horizontal item
    SKIN_TLB_ITEM_VERT_HI,     // highlighted vertical item
    SKIN_TLB_ITEM_MSGLINE_HI,  // highlighted message-line item
    SKIN_TRACKBALL,            // trackball panel
    SKIN_SHOWHIDE,             // show/hide control
    SKIN_DE,                   // tree items
};
inline constexpr int NUM_OF_SKIN_TYPES = 9;
// The section name of an element type; "" for a type out of range.
const char* SkinElementName(int type);

// How an element's pictures are made ("SkinType").
inline constexpr int32_t SKIN_KIND_PLAIN = 0;      // composed without a background
inline constexpr int32_t SKIN_KIND_COLOUR = 1;     // over a solid colour
inline constexpr int32_t SKIN_KIND_RESOURCE = 2;   // over a bitmap of the program's resources
inline constexpr int32_t SKIN_KIND_FILE = 3;       // over a bitmap file of the skin
inline constexpr int32_t SKIN_KIND_UNCHANGED = 4;  // the item's own picture as it is

struct SkinRGB {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const SkinRGB&) const = default;
};
struct SkinResourceId {
    int32_t id = 0;
    bool operator==(const SkinResourceId&) const = default;
};
// A colour (kind 1), a bitmap resource (kind 2; a skin file gives its
// number as a "SkinRGB" colour, red in the low byte) or a file name as the
// skin file wrote it (kind 3). A value of another sort than its kind asks for
// is drawn over a solid colour; a number is never taken as a file name.
using SkinValue = std::variant<SkinRGB, SkinResourceId, std::string>;

// Multipliers of red, green and blue.
using SkinTriple = std::array<double, 3>;

struct SkinElement {
    int32_t kind = SKIN_KIND_PLAIN;
    SkinValue value = SkinResourceId{0};
    std::array<int32_t, 3> baseColor{217, 217, 243};
    bool vertSeparate = false;
    bool horzSeparate = false;
    SkinTriple background{1.0, 1.0, 1.0};
    SkinTriple foreground{1.0, 1.0, 1.0};
    // Per palette kind; a negative value means "not given".
    SkinTriple foreground3D{1.0, 1.0, 1.0};
    SkinTriple foreground2D{1.0, 1.0, 1.0};
    SkinTriple foregroundLi{1.0, 1.0, 1.0};
    bool operator==(const SkinElement&) const = default;
};

// The border colour of skinned palettes and the skin's own press effect,
// handed out together.
struct SkinToolbarOptions {
    int32_t borderRed = 120;
    int32_t borderGreen = 120;
    int32_t borderBlue = 120;
    int32_t pressEffect = 0;
};

// Reads one element section of a skin file into out, starting from defaults
// (see the file's format in prefs_skins.cpp). Values that do not read keep
// their defaults and are counted into *unreadable when given.
void ReadSkinElement(SkinElement* out, const SkinElement& defaults, IniFile& skinFile, const char* section,
                     int* unreadable = nullptr);
// Whether a picture file name from a skin file may be used: relative, and
// without a ".." part.
bool SKIN_IsSafeFileName(const std::string& name);

// One palette of the window table as the refresh sees it.
struct SkinPaletteView {
    std::vector<int32_t> itemIds;
    int16_t buttonWidth = 0;
    int16_t buttonHeight = 0;
    int paletteKind = 0;  // 0 2D, 1 3D, 2 Li tools: which foreground multipliers apply
};

// What the group reaches through the program; an empty hook does nothing
// (no window, no picture cached, nothing built).
struct SkinPrefsHooks {
    // The palette of window table entry slot (0..99): false for an empty
    // entry, a window that is no horizontal palette window or one without
    // a palette.
    std::function<bool(int slot, SkinPaletteView* out)> windowPalette;
    // SKIN_HasPicture (item id, variant).
    std::function<bool(int32_t id, int32_t variant)> hasPicture;
    // SKIN_MakeItemPicture (item id, variant, element, flag, width, height,
    // palette kind): whether a picture was built.
    std::function<bool(int32_t id, int32_t variant, int element, int flag, int width, int height, int kind)>
        makePicture;
    // SKIN_ClearPictureCache.
    std::function<void()> clearPictureCache;
    // Every window drawn again (after the page changed the skin).
    std::function<void()> redrawAll;
};
void PREFS_SetSkinHooks(SkinPrefsHooks hooks);
// The picture cache emptied and every window drawn again, through the hooks.
void PREFS_ClearSkinPictures();
void PREFS_RedrawSkinnedWindows();

// Builds the skinned pictures of every item of the horizontal palettes that
// the cache lacks: item ids above 0, each once, while the horizontal item
// element is enabled.
void RefreshSkinnedPalettes();

class kelSkinPrefsGroup : public kelPrefsGroup {
  public:
    // Lists the skins of the skins folder, selects no skin, then loads the
    // stored choice.
    kelSkinPrefsGroup();

    void Load() override;
    void Save() override;

    // Makes name the current skin. The same name again does nothing unless
    // the icon set changed since the skin was loaded. "None" clears the
    // element flags; another name loads its file, and a name without a
    // file becomes "None" (name is changed). A change made with notify, while
    // the program runs, empties the picture cache and rebuilds the palettes'
    // pictures, also when it goes from "None" to a skin or back.
    void SetSkinName(std::string& name, bool notify);
    // A new icon set with notify makes the next SetSkinName load the current
    // skin again; the skin name itself is kept.
    void SetIconsName(const std::string& name, bool notify);
    // The skin that is built in: its resource pictures and multipliers.
    void UseBuiltInSkin();
    // Reads the skin file of that name from the skins folder; false, and
    // nothing changed, when it has none.
    bool LoadSkinFile(const std::string& name);

    // 0..8: the element's flag; 9: 1 while a skin is in use; 0 otherwise.
    int16_t IsElementEnabled(int index) const;
    // The element of the type; the initial record, logged, for a type out of range.
    const SkinElement& GetElement(int type) const;
    const SkinToolbarOptions& GetToolbarOptions() const { return toolbar_; }

    const std::string& SkinName() const { return skinName_; }
    const std::string& IconsName() const { return iconsName_; }
    // "Classic" or "Default": the picture folder that backs the current skin.
    const std::string& IconStyle() const { return iconStyle_; }
    const std::vector<std::string>& SkinList() const { return skinList_; }

    int16_t PressEffect = 0;

  private:
    std::string iconStyle_;
    std::vector<std::string> skinList_;
    std::string skinName_;
    std::string iconsName_;
    std::array<SkinElement, NUM_OF_SKIN_TYPES> elements_{};
    std::array<int16_t, NUM_OF_SKIN_TYPES> flags_{};
    SkinToolbarOptions toolbar_;
    // The icon set changed: the next SetSkinName loads the skin again.
    bool reloadPending_ = false;
    // Load has run once: changes from then on are the user's and refresh.
    bool started_ = false;
    std::string savedSkinName_;
    std::string savedIconsName_;
    int16_t savedPressEffect_ = 0;
};

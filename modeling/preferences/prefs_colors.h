// kelColorPrefsGroup: the colours of the drawing windows (section "Colors"):
// the foreground colour other parts draw over the background with, and the
// window background, one plain colour, a vertical gradient from background
// (top) to background2 (bottom), or a picture file of the picture folder
// (folder 34) drawn behind the model.
//
// The picture is decoded by the program (the group lies below the picture
// entity) through the hooks below, once per change of the picture settings,
// never per frame. A save that changed the background or the gradient
// repaints the current drawing window through the same hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "modeling/preferences/prefs_group.h"

inline constexpr uint16_t PREFS_COLORS_GROUP_ID = 10;
inline constexpr uint32_t PREFS_COLORS_TITLE_TEXT = 3497;
inline constexpr const char* PREFS_COLORS_SECTION = "Colors";
// The folder of the background pictures ("PhotoRender/Textures/RT_BG/").
inline constexpr int16_t PREFS_PICTURE_FOLDER = 34;

// A decoded picture, owned by the group or by the colour page.
class PrefsPicture {
  public:
    virtual ~PrefsPicture() = default;
    // Stretches the picture over the rectangle of the current 2D port.
    virtual void DrawInRect(int16_t left, int16_t top, int16_t right, int16_t bottom) const = 0;
};

// What the group reaches through the program; an empty hook does nothing
// (no picture is decoded, no window repainted).
struct ColorPrefsHooks {
    // The picture of a full path, or null when the file is no readable image.
    std::function<std::unique_ptr<PrefsPicture>(const std::string& path)> decodePicture;
    // The current drawing window takes the background and repaints itself
    // wholly (nothing without a drawing window).
    std::function<void(const PrefsColor& background)> repaintDrawWindow;
    // A message for the status line.
    std::function<void(const std::string& text)> statusMessage;
};
void PREFS_SetColorHooks(ColorPrefsHooks hooks);

// Whether the name's extension (the text after the last '.'; a name without
// '.' is its own extension) is one the picture decoder reads, ignoring case.
bool PREFS_IsPictureFile(const std::string& name);
// The extensions a picture may have, each followed by ';' (the page's file
// list offers these, so every name offered can also be shown).
const char* PREFS_PictureExtensions();

// The picture of a name of the picture folder, or null when the name is no
// picture name or its file is missing or unreadable: then one log line and
// a status-line message say why. An empty name gives null silently.
std::unique_ptr<PrefsPicture> PREFS_LoadPicture(const std::string& name);

class kelColorPrefsGroup : public kelPrefsGroup {
  public:
    // The built-in colours of a key that neither file holds.
    static constexpr PrefsColor kForegroundBuiltIn{0, 0, 0};
    static constexpr PrefsColor kBackgroundBuiltIn{255, 255, 255};
    static constexpr PrefsColor kBackground2BuiltIn{0, 64, 128};

    // Loads the settings; no picture is decoded yet.
    kelColorPrefsGroup();
    ~kelColorPrefsGroup() override;

    void Load() override;
    // Writes what changed; a changed picture setting decodes the picture
    // again, a changed background or gradient repaints the drawing window.
    void Save() override;

    const PrefsColor* GetForegroundColor() const { return &foreground_; }
    void SetForegroundColor(const PrefsColor& color) { foreground_ = color; }
    const PrefsColor* GetBackgroundColor() const { return &background_; }
    void GetBackgroundColors(PrefsColor* top, PrefsColor* bottom) const;
    // One plain colour: background and background2 both take it.
    void SetBackgroundColor(const PrefsColor& color) { background_ = background2_ = color; }
    void SetBackgroundColors(const PrefsColor& top, const PrefsColor& bottom);
    int16_t IsGradientEnabled() const { return gradient_; }
    void SetGradientEnabled(int16_t on) { gradient_ = on; }
    int16_t IsBackgroundImageEnabled() const { return pictureOn_; }
    void SetBackgroundImageEnabled(int16_t on) { pictureOn_ = on; }
    std::string GetBackgroundImage() const { return pictureName_; }
    void SetBackgroundImage(const std::string& name) { pictureName_ = name; }

    // The decoded background picture, or null; the group keeps it.
    const PrefsPicture* GetBackgroundPicture() const { return picture_.get(); }
    // Decodes the picture of the current name (the caller frees a previous
    // one first): 1 when there is a picture, 0 when the name is empty, no
    // picture name, or its file is missing or unreadable (logged once and
    // said on the status line).
    int16_t LoadBackgroundPicture();
    void FreeBackgroundPicture() { picture_.reset(); }
    // How many pictures have been decoded (each decode is a file read).
    uint32_t PictureLoads() const { return loads_; }

  private:
    PrefsColor foreground_ = kForegroundBuiltIn;
    PrefsColor background_ = kBackgroundBuiltIn;
    PrefsColor background2_ = kBackground2BuiltIn;
    int16_t gradient_ = 1;
    int16_t pictureOn_ = 0;
    std::string pictureName_;
    PrefsColor savedForeground_;
    PrefsColor savedBackground_;
    PrefsColor savedBackground2_;
    int16_t savedGradient_ = 1;
    int16_t savedPictureOn_ = 0;
    std::string savedPictureName_;
    std::unique_ptr<PrefsPicture> picture_;
    uint32_t loads_ = 0;
};

// Whether a picture name names a file of the picture folder: at least five
// characters and the file present. A missing file is offered to the
// texture locator (the user may locate it, which copies it in); the default
// locator skips it. True when the file is there afterwards.
bool rend_EnsureTextureFile(const std::string& name, int16_t folderId);

// The locator of a missing texture file, installed by the photorendering
// data; its default skips the file.
class TextureLocatorPort {
  public:
    virtual ~TextureLocatorPort() = default;
    // True when the user put the file into the folder.
    virtual bool LocateMissingTexture(const std::string& /*name*/, int16_t /*folderId*/) { return false; }
};
void rend_SetTextureLocator(TextureLocatorPort* port);
bool rend_TextureLocatorInstalled();

// The colour preferences (see prefs_colors.h).
#include "modeling/preferences/prefs_colors.h"

#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "modeling/base/filemgr.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"

namespace {

constexpr const char* kSource = "prefs_colors.cpp";
constexpr const char* kForeground = "Foreground";
constexpr const char* kPictureOn = "Enable Background Image";
constexpr const char* kPictureName = "Background Image";
constexpr const char* kBackground = "Background";
constexpr const char* kBackground2 = "Background2";
constexpr const char* kGradient = "Enable_Gradient";

// What the picture decoder (FreeImage 3.18) reads of the picture formats, in
// one list: the page offers these, so a name the user can choose shows.
constexpr std::array<std::string_view, 28> kPictureExtensions = {
    "bmp",  "gif", "hdr", "ico", "jpg", "jpeg", "pbm", "pgm", "png", "ppm", "targa", "tga", "tif", "tiff",
    "wbmp", "xpm", "cut", "g3",  "iff", "lbm",  "jng", "koa", "mng", "pcd", "pcx",   "psd", "ras", "sgi",
};

// Folds only the ASCII letters A to Z, so the result does not depend on the locale. The length
// test comes first and keeps the index valid in both strings.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

ColorPrefsHooks& Hooks() {
    static ColorPrefsHooks hooks;
    return hooks;
}

TextureLocatorPort& DefaultLocator() {
    static TextureLocatorPort port;
    return port;
}

// Not owned: whoever installs a locator must keep it alive until another one, or null, is set.
// Null selects the default locator.
TextureLocatorPort* g_locator = nullptr;

// The error_code overload does not throw on a file system error; such an error, like a folder of
// that name, counts as no file.
bool InFolder(const std::string& name, int16_t folderId) {
    std::error_code error;
    return std::filesystem::is_regular_file(FILE_GetFolderPathEx(folderId, name), error);
}

// A picture name is a plain file name of its folder: no separators, no "..".
bool PlainName(const std::string& name) {
    return name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

}  // namespace

void PREFS_SetColorHooks(ColorPrefsHooks hooks) {
    Hooks() = std::move(hooks);
}

bool PREFS_IsPictureFile(const std::string& name) {
    // The last point counts, so "a.b.PNG" is judged by "PNG". A name ending in a point has an
    // empty extension, which matches nothing.
    const std::size_t dot = name.rfind('.');
    const std::string_view extension =
        dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1);
    for (std::string_view known : kPictureExtensions)
        if (EqualNoCase(extension, known))
            return true;
    return false;
}

const char* PREFS_PictureExtensions() {
    // Built once, on the first call, as "bmp;gif;" and so on. The string is static, so the
    // returned pointer stays valid for later callers.
    static const std::string list = [] {
        std::string text;
        for (std::string_view known : kPictureExtensions)
            text.append(known).push_back(';');
        return text;
    }();
    return list.c_str();
}

void rend_SetTextureLocator(TextureLocatorPort* port) {
    g_locator = port;
}

bool rend_TextureLocatorInstalled() {
    return g_locator != nullptr;
}

bool rend_EnsureTextureFile(const std::string& name, int16_t folderId) {
    // "a.bmp" has exactly the five characters needed. The name is checked before a path is built
    // from it, so one with a separator reaches neither the folder nor the locator.
    if (name.size() < 5 || !PlainName(name))
        return false;
    if (InFolder(name, folderId))
        return true;
    TextureLocatorPort& locator = g_locator != nullptr ? *g_locator : DefaultLocator();
    // The locator's yes is not enough: the folder is looked at again, so true means that the file
    // is really there.
    return locator.LocateMissingTexture(name, folderId) && InFolder(name, folderId);
}

kelColorPrefsGroup::kelColorPrefsGroup()
    : kelPrefsGroup(1, PREFS_COLORS_GROUP_ID, IString_Text(PREFS_COLORS_TITLE_TEXT, "Colors").c_str(),
                    PREFS_VENDOR) {
    kelColorPrefsGroup::Load();
}

kelColorPrefsGroup::~kelColorPrefsGroup() = default;

// Either pointer may be null when the caller wants only one of the colours.
void kelColorPrefsGroup::GetBackgroundColors(PrefsColor* top, PrefsColor* bottom) const {
    if (top != nullptr)
        *top = background_;
    if (bottom != nullptr)
        *bottom = background2_;
}

void kelColorPrefsGroup::SetBackgroundColors(const PrefsColor& top, const PrefsColor& bottom) {
    background_ = top;
    background2_ = bottom;
}

void kelColorPrefsGroup::Load() {
    PrefsKeyReader keys(*this, PREFS_COLORS_SECTION);
    // A colour neither file holds takes the built-in one (never black on black).
    savedForeground_ = keys.Color(kForeground, kForegroundBuiltIn);
    savedBackground_ = keys.Color(kBackground, kBackgroundBuiltIn);
    savedBackground2_ = keys.Color(kBackground2, kBackground2BuiltIn);
    // The current colours start equal to the saved ones; Save compares the two sets to find what
    // changed, so a Load followed directly by a Save sees no colour change.
    SetBackgroundColors(savedBackground_, savedBackground2_);
    gradient_ = savedGradient_ = keys.Bool(kGradient, true) ? 1 : 0;
    SetForegroundColor(savedForeground_);
    // The picture is the user's own: a factory entry names no file of his.
    pictureOn_ = savedPictureOn_ = keys.UserBool(kPictureOn, false) ? 1 : 0;
    pictureName_ = savedPictureName_ = keys.UserString(kPictureName, "");
}

void kelColorPrefsGroup::Save() {
    bool repaint = false;
    {
        PrefsKeyWriter keys(*this, PREFS_COLORS_SECTION);
        keys.Color(kForeground, foreground_, &savedForeground_);
        // The caller's request is remembered here because forceSave itself is raised for each pair
        // of keys below and then put back to this value.
        const bool force = forceSave != 0;
        // The switches are compared as on or off, so 1 and 2 count as equal. A change of name from
        // "a.png" to "b.png" is enough to write both keys, even with the switch untouched.
        if (force || (pictureOn_ != 0) != (savedPictureOn_ != 0) || pictureName_ != savedPictureName_) {
            // Both picture keys go together: the writer writes each while forced.
            forceSave = 1;
            keys.Bool(kPictureOn, pictureOn_, &savedPictureOn_);
            keys.String(kPictureName, pictureName_, &savedPictureName_);
            forceSave = force ? 1 : 0;
            // The old picture goes first, so that none is left over when the picture is switched
            // off or the new one cannot be loaded.
            FreeBackgroundPicture();
            if (pictureOn_ != 0)
                LoadBackgroundPicture();
        }
        // The two background colours are also written as a pair: changing only the bottom one
        // writes both and asks for a repaint.
        if (force || !(background_ == savedBackground_) || !(background2_ == savedBackground2_)) {
            forceSave = 1;
            keys.Color(kBackground, background_, &savedBackground_);
            keys.Color(kBackground2, background2_, &savedBackground2_);
            forceSave = force ? 1 : 0;
            repaint = true;
        }
        if (keys.Bool(kGradient, gradient_, &savedGradient_))
            repaint = true;
    }
    // A forced save holds for one call. The writer's block has ended by now, so the flag is no
    // longer needed by it.
    forceSave = 0;
    // One repaint, however many of the window's settings changed.
    if (repaint && Hooks().repaintDrawWindow)
        Hooks().repaintDrawWindow(background_);
}

// The tests run from cheap to costly: the name, its extension, the file's presence and only then
// the decoding. The first that fails ends the call, so at most one reason is reported.
std::unique_ptr<PrefsPicture> PREFS_LoadPicture(const std::string& name) {
    if (name.empty())
        return nullptr;
    // Reports the reason and returns a null picture, so that each failed test can end with a
    // single return. The logged line number is the same for every reason; the message text tells
    // them apart.
    const auto refuse = [&name](const std::string& why) {
        const std::string message = "The picture \"" + name + "\" " + why;
        LOGGER_Warning(message.c_str(), kSource, __LINE__);
        if (Hooks().statusMessage)
            Hooks().statusMessage(message);
        return std::unique_ptr<PrefsPicture>();
    };
    if (!PREFS_IsPictureFile(name))
        return refuse("is no picture file; the background is drawn without it.");
    if (!rend_EnsureTextureFile(name, PREFS_PICTURE_FOLDER))
        return refuse("is not in the pictures folder; the background is drawn without it.");
    // Without a decoder there is no picture and no message, unlike a decoder that returns null for
    // the file.
    if (!Hooks().decodePicture)
        return nullptr;
    std::unique_ptr<PrefsPicture> picture =
        Hooks().decodePicture(FILE_GetFolderPathEx(PREFS_PICTURE_FOLDER, name));
    if (picture == nullptr)
        return refuse("cannot be read; the background is drawn without it.");
    return picture;
}

int16_t kelColorPrefsGroup::LoadBackgroundPicture() {
    // An empty name returns before picture_ is touched, so a picture already held would stay; Save
    // frees it beforehand.
    if (pictureName_.empty())
        return 0;
    ++loads_;
    // The assignment releases any picture still held, and a failed load leaves null in its place.
    picture_ = PREFS_LoadPicture(pictureName_);
    return picture_ != nullptr ? 1 : 0;
}

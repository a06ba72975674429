// The Skins preferences and the skin files (see prefs_skins.h).
//
// A skin file holds a section "Main options" with the palette border colour
// ("TlbBorderColor"), the skin's press effect ("TlbPressEffect") and one
// "<element>.Enable" switch per element, a section "Default" whose values
// every element starts from, and one section per element type. Each element
// section may give "SkinBmpFileName" or "SkinRGB" (the value), "SkinType",
// "VertSeparate", "HorzSeparate", the background and foreground multipliers
// ("BgCoefficientR" ... "FgCoefficientB") and the foreground multipliers per
// palette kind ("FgCoefficientR_2D", "_3D", "_Li" and so on).
#include "modeling/preferences/prefs_skins.h"

#include <charconv>
#include <climits>
#include <set>
#include <string_view>
#include <utility>

#include "modeling/base/filemgr.h"
#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/preferences/prefs_manager.h"

namespace {

// Chooses the skin and the icon set, reads skin files into settings per element and has toolbar
// pictures made afresh when the skin changes. Load sets the icon name before the skin, since
// SetSkinName reaches LoadSkinFile, which picks the icon style from that name. A file is read in
// layers: initial values, then "Default", then the element's own section, through SkinFileReader,
// which counts values it cannot read. A skin that does not load ends as SKIN_NO_SKIN with its
// elements switched off. Drawing goes through hooks, and the constructor loads without touching
// the pictures.
constexpr const char* kSource = "prefs_skins.cpp";
constexpr const char* kMainOptions = "Main options";
constexpr const char* kDefaultSection = "Default";
// The longest name a key of the section keeps.
constexpr std::size_t kNameLength = 255;
// The entries of the window table.
constexpr int kWindowSlots = 100;

// Indexed by element type, so the order has to follow the type numbers. Each name is both the
// element's section and the front of its switch in "Main options", such as "TRACKBALL.Enable".
constexpr const char* kElementNames[NUM_OF_SKIN_TYPES] = {
    "TLB_ITEM_HORZ",    "TLB_ITEM_VERT",    "TLB_ITEM_MSGLINE",
    "TLB_ITEM_HORZ_HI", "TLB_ITEM_VERT_HI", "TLB_ITEM_MSGLINE_HI",
    "TRACKBALL",        "SHOWHIDE",         "DE"};

SkinPrefsHooks& Hooks() {
    static SkinPrefsHooks hooks;
    return hooks;
}

std::string Cut(std::string text) {
    if (text.size() > kNameLength)
        text.resize(kNameLength);
    return text;
}

// The result points into the caller's text, which must outlive it. A carriage return is dropped at
// the end only, where a CRLF line can leave one.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A plain decimal number, read the same way under every locale.
bool ParseNumber(std::string_view text, double* out) {
    text = Trimmed(text);
    // std::from_chars does not take a leading '+', so it is removed here; a lone "+" is then empty
    // and fails below.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared as well:
    // "1.5x" and "0,9" are refused whole. The caller's value is not written on failure.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    *out = value;
    return true;
}

// The reads of one skin file: a value that is missing keeps its default
// quietly, one that is present but does not read keeps it and is counted.
class SkinFileReader {
  public:
    // Keeps a reference to the file and a pointer to the caller's counter, so both must outlive
    // the reader; a null counter turns counting off.
    SkinFileReader(IniFile& file, int* unreadable) : file_(file), unreadable_(unreadable) {}

    // The text is filled in either case. A key with nothing but blanks counts as missing, so it
    // keeps the default and is not counted as unreadable.
    bool Present(const char* section, const char* key, std::string* text) {
        bool missing = true;
        *text = file_.GetText(section, key, "", &missing);
        return !missing && !Trimmed(*text).empty();
    }
    void Bad() {
        if (unreadable_ != nullptr)
            ++*unreadable_;
    }
    double Number(const char* section, const char* key, double fallback) {
        std::string text;
        double value = fallback;
        if (Present(section, key, &text) && !ParseNumber(text, &value)) {
            Bad();
            return fallback;
        }
        return value;
    }
    // A whole number from low to high.
    int32_t Whole(const char* section, const char* key, int32_t fallback, int32_t low, int32_t high) {
        std::string text;
        double value = 0.0;
        if (!Present(section, key, &text))
            return fallback;
        if (!ParseNumber(text, &value) || value != static_cast<double>(static_cast<int64_t>(value)) ||
            value < low || value > high) {
            // Nothing is clamped: 2.5, or 7 where high is 3, is counted and gives the fallback,
            // while "2.0" passes as 2.
            Bad();
            return fallback;
        }
        return static_cast<int32_t>(value);
    }
    bool Flag(const char* section, const char* key, bool fallback) {
        std::string text;
        if (!Present(section, key, &text))
            return fallback;
        // The text is known to be present, so when GetBool reports its default, the text is no
        // switch it understands.
        bool isDefault = true;
        const bool value = file_.GetBool(section, key, fallback, &isDefault);
        if (isDefault)
            Bad();
        return isDefault ? fallback : value;
    }
    // "r,g,b": three whole numbers are levels 0..255, otherwise each part is
    // a fraction of full intensity (cut to a level); parts are held to 0..255.
    bool Colour(const char* section, const char* key, SkinRGB* out) {
        std::string text;
        if (!Present(section, key, &text))
            return false;
        double parts[3] = {};
        bool whole = true;
        std::string_view rest = text;
        for (int i = 0; i < 3; ++i) {
            // The first two parts must end at a comma and the third takes all that is left. So
            // "1,2" fails for want of a second comma, and "1,2,3,4" fails because "3,4" is no
            // number. The caller's colour is not written on failure.
            const std::size_t comma = i < 2 ? rest.find(',') : std::string_view::npos;
            const std::string_view part = rest.substr(0, comma);
            if ((i < 2 && comma == std::string_view::npos) || !ParseNumber(part, &parts[i])) {
                Bad();
                return false;
            }
            whole = whole && part.find_first_of(".eE") == std::string_view::npos;
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        if (!Trimmed(rest).empty()) {
            Bad();
            return false;
        }
        uint8_t levels[3] = {};
        for (int i = 0; i < 3; ++i) {
            // "1,1,1" gives levels 1, 1, 1, but "1.0,0.5,0" gives 255, 127, 0, as 127.5 is cut. In
            // a fractional colour a part above 1.0 is still taken as a level: "200,0.5,0" gives
            // 200, 127, 0.
            double level = whole || parts[i] > 1.0 ? parts[i] : parts[i] * 255.0;
            // Held to the range before the cast, because converting a double that does not fit
            // uint8_t is undefined.
            level = level < 0.0 ? 0.0 : (level > 255.0 ? 255.0 : level);
            levels[i] = static_cast<uint8_t>(level);
        }
        *out = SkinRGB{levels[0], levels[1], levels[2]};
        return true;
    }

  private:
    IniFile& file_;
    int* unreadable_;
};

void ReadTriple(SkinFileReader& reader, const char* section, const char* const keys[3], double fallback,
                const SkinTriple& defaults, bool useFallback, SkinTriple* out) {
    for (int i = 0; i < 3; ++i)
        (*out)[static_cast<std::size_t>(i)] =
            reader.Number(section, keys[i], useFallback ? fallback : defaults[static_cast<std::size_t>(i)]);
}

// The palettes' pictures that the cache lacks, for the group's skin; an id
// that two palettes share, or whose picture could not be made, is asked once.
void RefreshPalettesOf(const kelSkinPrefsGroup& group) {
    const SkinPrefsHooks& hooks = Hooks();
    // The first two hooks are required. hasPicture is optional; without it, each positive id met
    // is made once per refresh.
    if (!hooks.windowPalette || !hooks.makePicture || group.IsElementEnabled(SKIN_TLB_ITEM_HORZ) == 0)
        return;
    std::set<int32_t> asked;
    for (int slot = 0; slot < kWindowSlots; ++slot) {
        SkinPaletteView palette;
        if (!hooks.windowPalette(slot, &palette))
            continue;
        for (const int32_t id : palette.itemIds) {
            // The id is marked before the cache is asked, so the first palette holding it decides
            // the size and palette kind of its picture.
            if (id <= 0 || !asked.insert(id).second || (hooks.hasPicture && hooks.hasPicture(id, 0)))
                continue;
            hooks.makePicture(id, 0, SKIN_TLB_ITEM_HORZ, 1, palette.buttonWidth + 1, palette.buttonHeight + 1,
                              palette.paletteKind);
        }
    }
}

// The skin file of a name, looked up in the skins folder as it is now: the
// folder's list is shared and may have been read before a skin was added.
bool FindSkinFile(const std::string& name, std::string* path) {
    kelFolder folder(FOLDERID_SKINS, "", "");
    folder.Refresh(1);
    return folder.Find(name, *path);
}

void ClearPictures() {
    if (Hooks().clearPictureCache)
        Hooks().clearPictureCache();
}

}  // namespace

const char* SkinElementName(int type) {
    return type >= 0 && type < NUM_OF_SKIN_TYPES ? kElementNames[type] : "";
}

// Compares whole path parts between slashes of either kind: "wood/../x.bmp" is refused, while
// "a..b.bmp" passes. An empty name, one that starts with a slash and one with a ':' are refused
// outright.
bool SKIN_IsSafeFileName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (std::string_view(name).substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

void ReadSkinElement(SkinElement* out, const SkinElement& defaults, IniFile& skinFile, const char* section,
                     int* unreadable) {
    static constexpr const char* kBg[3] = {"BgCoefficientR", "BgCoefficientG", "BgCoefficientB"};
    static constexpr const char* kFg[3] = {"FgCoefficientR", "FgCoefficientG", "FgCoefficientB"};
    static constexpr const char* kFg2D[3] = {"FgCoefficientR_2D", "FgCoefficientG_2D", "FgCoefficientB_2D"};
    static constexpr const char* kFg3D[3] = {"FgCoefficientR_3D", "FgCoefficientG_3D", "FgCoefficientB_3D"};
    static constexpr const char* kFgLi[3] = {"FgCoefficientR_Li", "FgCoefficientG_Li", "FgCoefficientB_Li"};
    if (out == nullptr || section == nullptr)
        return;
    SkinFileReader reader(skinFile, unreadable);
    // A copy: the file name, when the defaults hold one, is the out element's own.
    *out = defaults;
    std::string fileName;
    SkinRGB colour;
    if (reader.Present(section, "SkinBmpFileName", &fileName) && SKIN_IsSafeFileName(fileName)) {
        std::string name = std::string(Trimmed(fileName));
        for (char& c : name)
            if (c == '\\')
                c = '/';
        // A picture wins over a colour: "SkinRGB" is not looked at on this path.
        out->value = std::move(name);
    } else {
        if (!fileName.empty()) {
            // Only pictures inside the skins folder are read: this one falls
            // back to a solid colour.
            LOGGER_Error(("The skin picture \"" + fileName +
                          "\" lies outside the skins folder; a solid colour is drawn instead.")
                             .c_str(),
                         kSource, __LINE__);
            out->value = SkinRGB{static_cast<uint8_t>(defaults.baseColor[0]),
                                 static_cast<uint8_t>(defaults.baseColor[1]),
                                 static_cast<uint8_t>(defaults.baseColor[2])};
        }
        // This also replaces a solid colour set just above. With neither a picture key nor a
        // readable colour, the value copied from the defaults stays.
        if (reader.Colour(section, "SkinRGB", &colour))
            out->value = colour;
    }
    out->kind = reader.Whole(section, "SkinType", defaults.kind, SKIN_KIND_PLAIN, SKIN_KIND_UNCHANGED);
    out->vertSeparate = reader.Flag(section, "VertSeparate", defaults.vertSeparate);
    out->horzSeparate = reader.Flag(section, "HorzSeparate", defaults.horzSeparate);
    // With useFallback false the 1.0 goes unused, and a missing key takes the multiplier from
    // defaults.
    ReadTriple(reader, section, kBg, 1.0, defaults.background, false, &out->background);
    ReadTriple(reader, section, kFg, 1.0, defaults.foreground, false, &out->foreground);
    // In "Default" a multiplier per palette kind that is not given is marked
    // so (-1), and the plain foreground multipliers are used in its place.
    const bool isDefault = std::string_view(section) == kDefaultSection;
    // An element section without the key copies the value from "Default", the -1 mark included, so
    // the mark reaches the elements.
    ReadTriple(reader, section, kFg2D, -1.0, defaults.foreground2D, isDefault, &out->foreground2D);
    ReadTriple(reader, section, kFg3D, -1.0, defaults.foreground3D, isDefault, &out->foreground3D);
    ReadTriple(reader, section, kFgLi, -1.0, defaults.foregroundLi, isDefault, &out->foregroundLi);
}

void PREFS_SetSkinHooks(SkinPrefsHooks hooks) {
    Hooks() = std::move(hooks);
}

void PREFS_ClearSkinPictures() {
    ClearPictures();
}

void PREFS_RedrawSkinnedWindows() {
    if (Hooks().redrawAll)
        Hooks().redrawAll();
}

void RefreshSkinnedPalettes() {
    if (gPrefsMgr != nullptr && gPrefsMgr->skins != nullptr)
        RefreshPalettesOf(*gPrefsMgr->skins);
}

// ---- the group ---------------------------------------------------------------------

kelSkinPrefsGroup::kelSkinPrefsGroup()
    : kelPrefsGroup(1, PREFS_SKINS_GROUP_ID,
                    IString_Text(PREFS_SKINS_TITLE_TEXT, PREFS_SKINS_SECTION).c_str(), PREFS_VENDOR) {
    kelFolder skins(FOLDERID_SKINS, "", ".ini");
    skins.Refresh(1);
    skins.Sort(1);
    for (int i = 0; i < skins.GetCount(); ++i) {
        std::string name;
        if (skins.GetName(i, name) == 0)
            continue;
        name = name.substr(0, name.find('.'));
        if (!name.empty())
            skinList_.push_back(std::move(name));
    }
    // A named string is needed because SetSkinName writes the name it ended up with back into it.
    std::string none = SKIN_NO_SKIN;
    SetSkinName(none, false);
    kelSkinPrefsGroup::Load();
    started_ = true;
}

void kelSkinPrefsGroup::Load() {
    std::string skinName;
    {
        PrefsKeyReader keys(*this, PREFS_SKINS_SECTION);
        SetIconsName(Cut(keys.UserString("IconsName", SKIN_ICONS_CLASSIC)), true);
        const std::string fallback = Cut(keys.FactoryString("DefWinSkinName", SKIN_NO_SKIN));
        skinName = Cut(keys.UserString("SkinName", fallback));
        std::string path;
        // A skin whose file is gone gives way to the factory's choice; if that file is missing
        // too, SetSkinName ends at SKIN_NO_SKIN.
        if (skinName != SKIN_NO_SKIN && !FindSkinFile(skinName, &path))
            skinName = fallback;
        PressEffect = savedPressEffect_ = keys.Bool("PressEffect", false) ? 1 : 0;
    }
    const std::string before = skinName;
    // At start-up nothing is drawn yet: only a reload refreshes the pictures.
    SetSkinName(skinName, started_);
    if (skinName != before)
        LOGGER_Warning("sBefore == sAfter", kSource, __LINE__);
}

void kelSkinPrefsGroup::Save() {
    PrefsKeyWriter keys(*this, PREFS_SKINS_SECTION);
    // skinName_ is the skin in use, so after a fallback the writer gets that name and not the
    // missing one.
    keys.String("SkinName", skinName_, &savedSkinName_);
    keys.String("IconsName", iconsName_, &savedIconsName_);
    keys.Bool("PressEffect", PressEffect, &savedPressEffect_);
}

void kelSkinPrefsGroup::SetSkinName(std::string& name, bool notify) {
    // The same name is loaded again only while reloadPending_ is set. SetIconsName sets it because
    // LoadSkinFile derives iconStyle_ from the icon name.
    if (name == skinName_ && !reloadPending_)
        return;
    reloadPending_ = false;
    if (name == SKIN_NO_SKIN) {
        flags_.fill(0);
    } else if (!LoadSkinFile(name)) {
        name = SKIN_NO_SKIN;
        flags_.fill(0);
    }
    // Worked out before skinName_ is overwritten. It is false only when going from SKIN_NO_SKIN to
    // SKIN_NO_SKIN; the same skin loaded again for new icons counts as a change.
    const bool changed = name != skinName_ || name != SKIN_NO_SKIN;
    skinName_ = name;
    // Every change while the program runs, "None" to a skin and back
    // included, starts the pictures afresh.
    if (notify && changed) {
        // The cache is cleared first, because RefreshPalettesOf passes over ids that hasPicture
        // still finds.
        ClearPictures();
        RefreshPalettesOf(*this);
    }
}

void kelSkinPrefsGroup::SetIconsName(const std::string& name, bool notify) {
    // The first name set, while iconsName_ is empty, asks for no reload. A later change just sets
    // the mark; the skin file is read again at the next SetSkinName.
    if (notify && name != iconsName_ && !iconsName_.empty())
        reloadPending_ = true;
    iconsName_ = name;
}

// Fills the elements from constants, with no file. skinName_ is not changed, so
// IsElementEnabled(NUM_OF_SKIN_TYPES) goes on answering by the chosen name, and no picture is
// cleared or made here.
void kelSkinPrefsGroup::UseBuiltInSkin() {
    struct Row {
        int32_t resource;
        std::array<int32_t, 3> base;
        bool separate;
        SkinTriple background;
        SkinTriple foreground;
    };
    static constexpr SkinTriple kBlue{0.9, 0.5, 2.2};
    // One row per element in the order of kElementNames, from "TLB_ITEM_HORZ" to "SHOWHIDE". "DE"
    // has no row and gets just its switch and its kind.
    static constexpr Row kRows[8] = {
        {30001, {217, 217, 243}, false, {1.0, 1.0, 1.0}, kBlue},
        {30002, {217, 217, 243}, false, {1.0, 1.0, 1.0}, kBlue},
        {30001, {217, 217, 243}, true, {1.0, 1.0, 1.0}, kBlue},
        {30003, {153, 153, 255}, true, {0.0, 1.0, 1.0}, kBlue},
        {30003, {153, 153, 255}, true, {0.0, 1.0, 1.0}, kBlue},
        {30003, {153, 153, 255}, true, {0.0, 1.0, 1.0}, kBlue},
        {30004, {217, 217, 243}, false, {1.0, 1.0, 1.0}, {1.1, 1.05, 1.0}},
        {30005, {217, 217, 243}, false, {1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}},
    };
    toolbar_ = SkinToolbarOptions{117, 117, 143, 1};
    flags_.fill(1);
    for (std::size_t i = 0; i < 8; ++i) {
        SkinElement& e = elements_[i];
        e.kind = SKIN_KIND_UNCHANGED;
        e.value = SkinResourceId{kRows[i].resource};
        e.baseColor = kRows[i].base;
        e.vertSeparate = e.horzSeparate = kRows[i].separate;
        e.background = kRows[i].background;
        e.foreground = kRows[i].foreground;
    }
    elements_[SKIN_DE].kind = SKIN_KIND_PLAIN;
}

bool kelSkinPrefsGroup::LoadSkinFile(const std::string& name) {
    std::string path;
    // Fails before any member is touched. Once the file is found the answer is true, even when
    // values in it do not read.
    if (name.empty() || !FindSkinFile(name, &path))
        return false;
    IniFile file(path, false);
    int unreadable = 0;
    SkinFileReader reader(file, &unreadable);
    toolbar_ = SkinToolbarOptions{};
    // This grey stays the border when the key is missing or does not read, because Colour leaves
    // it alone then.
    SkinRGB border{120, 120, 120};
    reader.Colour(kMainOptions, "TlbBorderColor", &border);
    toolbar_.borderRed = border.red;
    toolbar_.borderGreen = border.green;
    toolbar_.borderBlue = border.blue;
    toolbar_.pressEffect = reader.Whole(kMainOptions, "TlbPressEffect", 0, INT32_MIN, INT32_MAX);
    // A missing switch leaves its element off, so a skin has to name the elements it wants drawn.
    for (int i = 0; i < NUM_OF_SKIN_TYPES; ++i)
        flags_[static_cast<std::size_t>(i)] =
            reader.Flag(kMainOptions, (std::string(kElementNames[i]) + ".Enable").c_str(), false) ? 1 : 0;
    const SkinElement initial;
    SkinElement defaults;
    ReadSkinElement(&defaults, initial, file, kDefaultSection, &unreadable);
    iconStyle_ = iconsName_ == SKIN_ICONS_CLASSIC ? "Classic" : "Default";
    // With "BgCoefficientR" at 0.8 in "Default", an element without that key gets 0.8, and one
    // that gives 1.2 gets 1.2.
    for (int i = 0; i < NUM_OF_SKIN_TYPES; ++i)
        ReadSkinElement(&elements_[static_cast<std::size_t>(i)], defaults, file, kElementNames[i],
                        &unreadable);
    for (SkinElement& e : elements_)
        e.baseColor = initial.baseColor;
    if (unreadable > 0)
        LOGGER_Warning(("The skin file \"" + path + "\" holds " + std::to_string(unreadable) +
                        " value(s) that do not read; they keep their defaults.")
                           .c_str(),
                       kSource, __LINE__);
    return true;
}

int16_t kelSkinPrefsGroup::IsElementEnabled(int index) const {
    if (index >= 0 && index < NUM_OF_SKIN_TYPES)
        return flags_[static_cast<std::size_t>(index)];
    // One past the last element asks whether a skin is chosen at all, whatever the single switches
    // say.
    if (index == NUM_OF_SKIN_TYPES)
        return skinName_ != SKIN_NO_SKIN ? 1 : 0;
    return 0;
}

const SkinElement& kelSkinPrefsGroup::GetElement(int type) const {
    if (type >= 0 && type < NUM_OF_SKIN_TYPES)
        return elements_[static_cast<std::size_t>(type)];
    LOGGER_Error("type < NUM_OF_SKIN_TYPES", kSource, __LINE__);
    // Static, so the returned reference stays valid after the call. A reference into elements_
    // sees its contents change when another skin is loaded.
    static const SkinElement initial;
    return initial;
}

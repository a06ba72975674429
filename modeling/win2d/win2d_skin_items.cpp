// Skinned item pictures (see win2d_skin_items.h).
#include "modeling/win2d/win2d_skin_items.h"

#include <string>
#include <variant>

#include "modeling/base/skinpaths.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/preferences/prefs_skins.h"
#include "modeling/win2d/win2d_bitmap.h"

namespace {

// The palette kinds that have foreground multipliers of their own.
constexpr int kPalette2D = 0;
constexpr int kPalette3D = 1;
constexpr int kPaletteLi = 2;

const kelSkinPrefsGroup* Skins() {
    return gPrefsMgr != nullptr ? gPrefsMgr->skins : nullptr;
}

uint32_t Word(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}

uint8_t Level(int32_t v) {
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The solid colour of an element: its colour value, else its base colour.
uint32_t SolidColour(const SkinElement& e) {
    if (const auto* c = std::get_if<SkinRGB>(&e.value))
        return Word(c->red, c->green, c->blue);
    return Word(Level(e.baseColor[0]), Level(e.baseColor[1]), Level(e.baseColor[2]));
}

// The foreground multipliers: the palette kind's own for the plain items
// (types 0 to 2) when the skin gives all three, else the plain ones.
const SkinTriple& Foreground(const SkinElement& e, int elementType, int paletteKind) {
    if (elementType > SKIN_TLB_ITEM_MSGLINE)
        return e.foreground;
    const SkinTriple* own = paletteKind == kPalette2D   ? &e.foreground2D
                            : paletteKind == kPalette3D ? &e.foreground3D
                            : paletteKind == kPaletteLi ? &e.foregroundLi
                                                        : nullptr;
    if (own == nullptr || (*own)[0] < 0.0 || (*own)[1] < 0.0 || (*own)[2] < 0.0)
        return e.foreground;
    return *own;
}

}  // namespace

SkinPictDesc SKIN_ItemPictureDesc(const kelSkinPrefsGroup& skins, int32_t itemId, int32_t variant,
                                  int elementType, int flag, int width, int height, int paletteKind) {
    const SkinElement& e = skins.GetElement(elementType);
    SkinPictDesc d;
    d.pictureId = itemId;
    d.variant = variant;
    d.keyRed = Level(e.baseColor[0]);
    d.keyGreen = Level(e.baseColor[1]);
    d.keyBlue = Level(e.baseColor[2]);
    d.vertSeparate = e.vertSeparate ? 1 : 0;
    d.horzSeparate = e.horzSeparate ? 1 : 0;
    const SkinTriple& fg = Foreground(e, elementType, paletteKind);
    for (int i = 0; i < 3; ++i) {
        d.bgCoefficient[i] = e.background[static_cast<std::size_t>(i)];
        d.fgCoefficient[i] = fg[static_cast<std::size_t>(i)];
    }
    d.iconKind = flag >= SKIN_KIND_NORMAL && flag <= SKIN_KIND_DE ? flag : SKIN_KIND_NORMAL;
    d.width = width;
    d.height = height;
    // Palette pictures are bitmap resources: they are composed as well.
    d.composeResources = 1;
    // Highlighted items look pressed only when both the skin and the user want it.
    d.pressEffect = elementType >= SKIN_TLB_ITEM_HORZ_HI && elementType <= SKIN_TLB_ITEM_MSGLINE_HI &&
                            skins.GetToolbarOptions().pressEffect != 0 && skins.PressEffect != 0
                        ? 1
                        : 0;
    // A value of another sort than the kind asks for is drawn over a solid
    // colour; a file name is used only when it stays inside the skins folder.
    d.skinType = e.kind;
    d.sourceColor = SolidColour(e);
    switch (e.kind) {
        case SKIN_KIND_RESOURCE: {
            // A skin file names a resource through its one number, "SkinRGB"
            // read as red + green * 256 + blue * 65536.
            int32_t id = 0;
            if (const auto* r = std::get_if<SkinResourceId>(&e.value))
                id = r->id;
            else if (const auto* c = std::get_if<SkinRGB>(&e.value))
                id = static_cast<int32_t>(Word(c->red, c->green, c->blue));
            if (id > 0 && id <= 0xFFFF && !win_LoadBitmapResource(id).IsNull())
                d.sourceResource = id;
            else
                d.skinType = SKIN_KIND_COLOUR;
            break;
        }
        case SKIN_KIND_FILE:
            if (const auto* name = std::get_if<std::string>(&e.value);
                name != nullptr && SKIN_IsSafeFileName(*name))
                d.sourceFile = *name;
            else
                d.skinType = SKIN_KIND_COLOUR;
            break;
        default:
            break;
    }
    return d;
}

bool SKIN_MakeItemPicture(const kelSkinPrefsGroup& skins, int32_t itemId, int32_t variant, int elementType,
                          int flag, int width, int height, int paletteKind) {
    if (itemId <= 0 || elementType < 0 || elementType >= NUM_OF_SKIN_TYPES)
        return false;
    return MakeSkinPict(
        SKIN_ItemPictureDesc(skins, itemId, variant, elementType, flag, width, height, paletteKind));
}

bool SKIN_MakeItemPicture(int32_t itemId, int32_t variant, int elementType, int flag, int width, int height,
                          int paletteKind) {
    const kelSkinPrefsGroup* skins = Skins();
    return skins != nullptr &&
           SKIN_MakeItemPicture(*skins, itemId, variant, elementType, flag, width, height, paletteKind);
}

void SKIN_ClearPictureCache() {
    ClearSkinPicts();
    FILE_ClearSkinCache();
}

bool SKIN_HasPicture(int32_t itemId, int32_t variant) {
    return HasSkinPict(itemId, variant);
}

bool SkinPrefsServices::IsElementSkinned(int element) const {
    const kelSkinPrefsGroup* skins = Skins();
    return skins != nullptr && element >= 0 && element < NUM_OF_SKIN_TYPES &&
           skins->IsElementEnabled(element) != 0;
}

bool SkinPrefsServices::BuildSkinPicture(int32_t bitmapId, int32_t variant, int element) {
    if (!IsElementSkinned(element))
        return false;
    // Tree items take their pictures from the skin's tree folder.
    const int flag = element == SKIN_DE ? SKIN_KIND_DE : SKIN_ITEM_NORMAL;
    return SKIN_MakeItemPicture(bitmapId, variant, element, flag, 0, 0, -1);
}

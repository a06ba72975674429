// Skinned item pictures: the picture of one palette item (or trackball
// panel, tree item ...) composed with the element of the current skin that
// styles it, kept in the skin picture cache (win2d_skin.h) under the item's
// id and a variant, and the skin services the drawing code asks through
// (win2d_skin_services.h) answered from the Skins preferences.
//
// The element decides the background the item's plain bitmap is composed
// over: none, a solid colour, a bitmap resource of the program or a picture
// file of the skin; or the plain bitmap is kept as it is. The multipliers of
// the element are applied channel by channel; the foreground ones are chosen
// by the palette's kind (2D, 3D or Li tools) where the skin gives them.
#pragma once

#include <cstdint>

#include "modeling/win2d/win2d_skin.h"
#include "modeling/win2d/win2d_skin_services.h"

class kelSkinPrefsGroup;

// Icon kinds by the flag of a build: 1 a normal button, 2 a pressed one, 3 a list.
inline constexpr int SKIN_ITEM_NORMAL = 1;
inline constexpr int SKIN_ITEM_PRESSED = 2;
inline constexpr int SKIN_ITEM_LIST = 3;

// What SKIN_MakeItemPicture makes of an element for one item: the cache key
// (id, variant), the size (0: the plain bitmap's) and the palette kind.
SkinPictDesc SKIN_ItemPictureDesc(const kelSkinPrefsGroup& skins, int32_t itemId, int32_t variant,
                                  int elementType, int flag, int width, int height, int paletteKind);
// Builds the skinned picture of the item from the element of the type into the
// cache; whether one was built. The first form reads the preferences' Skins
// group (false without one).
bool SKIN_MakeItemPicture(int32_t itemId, int32_t variant, int elementType, int flag, int width, int height,
                          int paletteKind);
bool SKIN_MakeItemPicture(const kelSkinPrefsGroup& skins, int32_t itemId, int32_t variant, int elementType,
                          int flag, int width, int height, int paletteKind);
// Empties the cache of skinned pictures and the skin cache folder.
void SKIN_ClearPictureCache();
// Whether the skinned picture of (item id, variant) is in the cache.
bool SKIN_HasPicture(int32_t itemId, int32_t variant);

// The skin services over the preferences' Skins group: an element is skinned
// while its ".Enable" switch is on, and its pictures are built with
// SKIN_MakeItemPicture (variant = element, as the drawing places key them).
class SkinPrefsServices : public SkinServices {
  public:
    bool IsElementSkinned(int element) const override;
    bool BuildSkinPicture(int32_t bitmapId, int32_t variant, int element) override;
};

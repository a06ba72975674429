// Which drawn elements of the user interface wear the current skin, and how
// the skinned version of a picture is made for one of them.
//
// The skin preferences decide per element (0 the toolbar items ... 6 the
// trackball panel, 7 the show/hide control, 8 the tree items) whether it is
// skinned, and the popup layer builds a skinned picture from the element's
// skin data into the skin picture cache. Both live in subsystems built above
// the drawing layer; the places that draw skinned pictures reach them through
// this installable interface. Its defaults skin nothing, so every element
// draws its plain bitmaps until the preferences install the real answers.
#pragma once

#include <cstdint>

// Skin elements the toolkit's drawing asks about.
inline constexpr int SKIN_ELEMENT_TRACKBALL = 6;
inline constexpr int SKIN_ELEMENT_TREE = 8;

class SkinServices {
  public:
    virtual ~SkinServices() = default;
    // kelSkinPrefsGroup::IsElementSkinned: the element's ".Enable" key.
    virtual bool IsElementSkinned(int /*element*/) const { return false; }
    // popup_BuildSkinPicture: builds the skinned version of a bitmap for the
    // element into the skin picture cache under (bitmap id, variant); false
    // when nothing was built.
    virtual bool BuildSkinPicture(int32_t /*bitmapId*/, int32_t /*variant*/, int /*element*/) {
        return false;
    }
};

// The installed services (defaults when none is installed). The caller keeps
// ownership; null restores the defaults.
SkinServices& skin_Services();
void skin_SetServices(SkinServices* services);

// The colour-choice list (see colorlist.h).
#include "modeling/dialogs/colorlist.h"

#include "modeling/base/istring.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/ui/controls/dropdown.h"

namespace {

// Keeps a list of distinct colours and mirrors it into a drop-down. colorlist_AddTableColor adds
// through colorlist_Add, which drops duplicates. colorlist_Fill writes one item per entry in list
// order, so an item's index is the entry's position and the chooser item's index equals the list's
// size.
constexpr uint32_t kChooseOther = 2355;

}  // namespace

bool colorlist_Find(const ColorList& list, const Color8& color, int32_t* position) {
    bool found = false;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].color.Equal(color)) {
            found = true;
            if (position != nullptr)
                *position = static_cast<int32_t>(i);
        }
    return found;
}

void colorlist_Add(ColorList& list, const Color8& color) {
    if (colorlist_Find(list, color, nullptr))
        return;
    ColorListEntry entry;
    entry.color = color;
    // Looked up once here; without a table the entry gets -1 and colorlist_Fill shows its
    // components instead.
    entry.tableIndex = gColorTable != nullptr ? gColorTable->FindRGB(color, -1, 0) : -1;
    list.push_back(entry);
}

void colorlist_AddTableColor(ColorList& list, int index) {
    if (gColorTable == nullptr)
        return;
    Color8 color;
    int16_t valid = 0;
    gColorTable->GetRGB(&color, index, &valid);
    const char* name = gColorTable->EntryName(index);
    // An index without a valid colour, or with an empty name, adds nothing.
    if (valid != 0 && name != nullptr && name[0] != '\0')
        colorlist_Add(list, color);
}

void colorlist_Fill(const ColorList& list, kelDropDownControl* dropDown, const Color8& color,
                    int32_t* position) {
    // colorlist_Find writes this only on a match, so -1 survives when the colour is missing.
    int32_t selected = -1;
    if (dropDown != nullptr) {
        dropDown->ResetContent();
        for (const ColorListEntry& entry : list) {
            const char* name = entry.tableIndex >= 0 && gColorTable != nullptr
                                   ? gColorTable->EntryName(entry.tableIndex)
                                   : nullptr;
            char components[COLORTABLE_NAME_SIZE] = {};
            // An entry whose table name is empty also falls back to its components.
            if (name == nullptr || name[0] == '\0')
                name = colour_FormatNameOf(entry.color, components, sizeof components, "", "");
            dropDown->AddString(name);
        }
        dropDown->AddString(IString_Text(kChooseOther).c_str());
        if (colorlist_Find(list, color, &selected))
            dropDown->SetCurSel(selected);
        else
            dropDown->SetCurSel(-1);
    }
    if (position != nullptr)
        *position = selected;
}

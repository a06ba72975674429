// Option menus of the data-entry bar (see entrybar_option.h).
#include "modeling/palettes/entrybar_option.h"

#include <cstring>
#include <initializer_list>
#include <map>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/display/window/window_table.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/windows/wintable.h"

namespace {

// Marks a place in a list, not a string id: entrybar_OptionMenu tests for it before asking for any
// text.
constexpr OptionListEntry kSeparator = 0;

// A run of consecutive string ids.
std::vector<OptionListEntry> Run(uint32_t first, uint32_t last) {
    // Both ends belong to the run, so Run(1840, 1848) gives nine entries. A first id above the
    // last gives an empty run.
    std::vector<OptionListEntry> out;
    for (uint32_t id = first; id <= last; ++id)
        out.push_back(id);
    return out;
}

std::vector<OptionListEntry> Join(std::initializer_list<std::vector<OptionListEntry>> parts) {
    // The parts keep their order. List 15 thus becomes the eleven ids 2276 to 2286, a separator at
    // position 12 and 2287 at position 13.
    std::vector<OptionListEntry> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

const std::map<int16_t, std::vector<OptionListEntry>>& Lists() {
    // Built on the first call and shared afterwards. An entry's place in its list is its choice
    // number, so inserting or reordering entries changes what an existing number means.
    static const std::map<int16_t, std::vector<OptionListEntry>> lists = {
        {10, Run(1840, 1848)},
        {11, Run(2240, 2244)},
        {12, Run(2250, 2254)},
        {13, Run(2256, 2262)},
        {14, Run(2263, 2268)},
        {15, Join({Run(2276, 2286), {kSeparator, 2287}})},
        {16, Run(2289, 2292)},
        {17, Run(2295, 2299)},
        {18, {2301, 2302}},
        {19, Run(2304, 2307)},
        {20, Join({{5899}, Run(2310, 2312)})},
        {21, {2320, 2321}},
        {22, {2323, 2324}},
        {23, Run(2326, 2331)},
        {24, Run(2270, 2274)},
        {25, Run(2314, 2318)},
        {26, Run(2289, 2293)},
        {27, Run(3442, 3444)},
        {28, Run(3446, 3450)},
        {29, {4611, 4612}},
        {39, {2245, 2246}},
        {53, Run(3452, 3455)},
        {54, Run(3457, 3461)},
        {55, {1541, 4384}},
        {56, Run(4931, 4935)},
        {57, {4945, 4946}},
        {60, Run(4937, 4939)},
        {61, {4948, 4949}},
        {63, Run(4941, 4943)},
        {64, {2310, 4933, 2321}},
        {65, Run(5333, 5335)},
        {66, {5597, 2487, 2270}},
        {67, {989, 990}},
        {68, Run(5508, 5512)},
        {69, Join({Run(5508, 5512), {5514}})},
        {70, Join({{5508, 5509}, Run(2296, 2298), {5514}})},
        {71, {5730, 2245, 2246}},
        {72, {5730, 2245}},
        {73, Join({{5900}, Run(2310, 2312)})},
        {74, {5897, 5898}},
        {75, {2318}},
        {76, {5899, 2310, 2312}},
    };
    return lists;
}

}  // namespace

std::vector<OptionListEntry> entrybar_OptionList(int16_t list) {
    const auto it = Lists().find(list);
    return it == Lists().end() ? std::vector<OptionListEntry>{} : it->second;
}

void entrybar_OptionMenu(int16_t list, int16_t x, int16_t y, int32_t* choice, char* text, std::size_t size) {
    // A list of 0 behaves like a negative one: no menu is shown.
    const bool show = list > 0;
    const auto id = static_cast<int16_t>(list < 0 ? -list : list);
    // The menu is filled even when it is not shown, because the text for a choice is read back
    // from its items.
    PopupMenu menu(id);
    int32_t number = 1;
    for (OptionListEntry entry : entrybar_OptionList(id)) {
        if (entry == kSeparator) {
            menu.AddSeparator();
        } else {
            menu.AddItem(number, IString_GetString(entry));
            IString_ReleaseString(entry);
        }
        // Counts separators too, which keeps the number equal to the position: in list 15 the item
        // after the separator gets 13, not 12.
        ++number;
    }
    if (choice == nullptr)
        return;
    if (show) {
        int32_t menuNumber = 0;
        // Without a valid status window the menu is tracked with no owner window. A negative
        // result is stored as 0, the value for a dismissed menu.
        int32_t chosen = win_IsValidWindow(gStatusWindow)
                             ? menu.TrackInWindow(gStatusWindow, x, y, 1, &menuNumber)
                             : menu.Track(nullptr, x, y, 1, &menuNumber);
        *choice = chosen < 0 ? 0 : chosen;
    }
    if (text == nullptr || size == 0)
        return;
    // Emptied first, so a choice outside the menu leaves an empty string and not the caller's old
    // text.
    text[0] = 0;
    // For a shown list this is the choice just stored; otherwise it is the number the caller
    // passed in.
    if (*choice < 1 || *choice > menu.GetItemCount())
        return;
    menu.GetItemText(*choice, text, size);
}

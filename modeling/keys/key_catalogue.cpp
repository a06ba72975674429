// The command catalogue (key_catalogue.h): palette rows, the menu table and the sort.
#include "modeling/keys/key_catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "modeling/keys/key_services.h"
#include "modeling/keys/keyset.h"
#include "modeling/shell/shell_prompts.h"

namespace {

// The menu table. Entries name the menu title, the command, the item title,
// the key name, the default key and the hint.
const KeyMenuEntry kMenuTable[KEY_MENU_TABLE_SIZE] = {
    {4176, 129, 1, 4177, nullptr, 0, 0},
    {4176, 129, 2, 4178, nullptr, 0, 0},
    {4176, 129, 4, 4179, nullptr, 0, 0},
    {4176, 129, 5, 4180, nullptr, 0, 0},
    {4176, 129, 6, 4181, nullptr, 0, 0},
    {4176, 129, 7, 4182, nullptr, 0, 0},
    {4176, 129, 9, 4183, nullptr, 0, 0},
    {4176, 129, 10, 4184, nullptr, 0, 0},
    {4176, 129, 14, 4185, nullptr, 0, 0},
    {4176, 129, 15, 4186, nullptr, 0, 0},
    {4176, 129, 17, 4238, nullptr, 0, 0},
    {4176, 129, 18, 4188, nullptr, 0, 0},
    {4176, 129, 19, 4189, nullptr, 0, 0},
    {4176, 129, 22, 4190, nullptr, 0, 0},
    {4191, 130, 1, 4192, "Undo", 0, 0},
    {4191, 130, 2, 4193, "Redo", 0, 0},
    {4191, 130, 4, 4194, "Cut", 0, 0},
    {4191, 130, 5, 4195, "Copy", 0, 0},
    {4191, 130, 6, 4196, "Copy Pict", 0, 0},
    {4191, 130, 7, 4197, "Paste", 0, 0},
    {4191, 130, 9, 4198, "Select All", 0, 0},
    {4191, 130, 10, 4200, "Select Chain", 0, 0},
    {4191, 130, 13, 4201, "Change Direction", 0, 0},
    {4191, 130, 14, 4202, "Change Resolution", 0, 0},
    {4191, 130, 15, 4203, "Change Layer", 0, 0},
    {4191, 130, 16, 4204, "Change Object Type", 0, 0},
    {4191, 130, 21, 4205, "Resolve Links", 0, 0},
    {4191, 130, 23, 4206, "Remove Links", 0, 0},
    {4191, 130, 19, 4235, "Show Points", 0, 0},
    {4191, 130, 11, 4208, "Selectable Pts", 0, 0},
    {4209, 131, 1, 4213, "Isolate Layer", 'i', 0},
    {4209, 131, 2, 4214, "Inc Layer", 0, 0},
    {4209, 131, 3, 4215, "Dec Layer", 0, 0},
    {4209, 131, 4, 4216, "Layer Mgr", 0, 0},
    {4209, 141, 1, 4217, "Group", 0, 0},
    {4209, 141, 2, 4218, "Ungroup", 0, 0},
    {4209, 141, 3, 4219, "Lock", 0, 0},
    {4209, 141, 4, 4220, "Unlock", 0, 0},
    {4209, 183, 1, 4221, "Move Forward", 0, 0},
    {4209, 183, 2, 4222, "Move To Front", 0, 0},
    {4209, 183, 3, 4223, "Move Backward", 0, 0},
    {4209, 183, 4, 4224, "Move To Back", 0, 0},
    {4209, 131, 10, 4236, "Construction", 0, 0},
    {4209, 131, 11, 4237, "Del Contructions", 0, 0},
    {4209, 131, 101, 4239, "Inc Display", '}', 0},
    {4209, 131, 100, 4240, "Dec Display", '{', 0},
    {4241, 132, 1, 4242, "Redraw Screen", 'r', 0},
    {4241, 132, 3, 4399, "Right View", 'a', 0},
    {4241, 132, 4, 4244, "Front View", 's', 0},
    {4241, 132, 5, 4245, "Top View", 'd', 0},
    {4241, 132, 6, 4400, "Left View", 0, 0},
    {4241, 132, 7, 4401, "Back View", 0, 0},
    {4241, 132, 8, 4402, "Bottom View", 0, 0},
    {4241, 132, 9, 4246, "Isometric View", 'f', 0},
    {4241, 132, 10, 4247, "Trimetric View", 'g', 0},
    {4241, 132, 17, 4248, "New", 0, 0},
    {4241, 132, 22, 4249, "Zoom In", ']', 0},
    {4241, 132, 23, 4250, "Zoom Out", '[', 0},
    {4241, 132, 24, 4251, "Zoom Previous", 0, 0},
    {4241, 132, 25, 4252, "Zoom All", 'e', 0},
    {4241, 132, 26, 4253, "Zoom Window", 'w', 0},
    {4241, 132, 27, 4254, "Zoom Home", 0, 0},
    {4241, 132, 28, 4255, "Zoom Ratio", 0, 0},
    {4241, 132, 29, 4403, "Zoom Scale", 0, 0},
    {4241, 132, 30, 4452, "Zoom Select", 0, 0},
    {4241, 132, 14, 4397, "Flip", 0, 0},
    {4241, 132, 15, 4398, "Rotate", 0, 0},
    {4241, 132, 12, 4256, "Work Plane", 0, 0},
    {4241, 132, 32, 4233, "Show Axis", 0, 0},
    {4241, 132, 34, 4341, "Now", 0, 0},
    {4241, 132, 35, 4342, "Options", 0, 0},
    {4241, 132, 60, 4344, "Ambient Settings", 0, 0},
    {4241, 132, 61, 4459, "Rotate Forward", 0, 0},
    {4241, 132, 62, 4460, "Rotate Backward", 0, 0},
    {4241, 132, 63, 4461, "Rotate Forward", 0, 0},
    {4241, 132, 64, 4462, "Rotate Backward", 0, 0},
    {4241, 132, 65, 5194, "Cursor Zoom Up", 0, 0},
    {4241, 132, 66, 5195, "Cursor Zoom Dn", 0, 0},
    {4241, 132, 13, 5312, "Normal To", 0, 0},
    {4257, 133, 1, 4677, "Set Global", 0, 0},
    {4257, 133, 2, 4258, "Set Front", 0, 0},
    {4257, 133, 3, 4259, "Set Side", 0, 0},
    {4257, 133, 4, 4260, "Set Top", 0, 0},
    {4257, 133, 5, 4261, "Set View", 0, 0},
    {4257, 133, 6, 4262, "Set 3 Pts", 0, 0},
    {4257, 133, 7, 4263, "Pick Objects", 0, 0},
    {4257, 133, 8, 4264, "Set Origin", 0, 0},
    {4257, 133, 9, 4265, "Offset", 0, 0},
    {4257, 133, 11, 4678, "New Work Plane", 0, 0},
    {4257, 133, 16, 4234, "Show Triad", 0, 0},
    {4257, 133, 17, 4210, "Show Grid", 0, 0},
    {4257, 133, 18, 4267, "Show Work Plane", 0, 0},
    {4268, 188, 10, 4269, "Color (More)", 0, 0},
    {4268, 189, 15, 4270, "Weight (More)", 0, 0},
    {4268, 190, 13, 4271, "Pattern (More)", 0, 0},
    {4268, 134, 6, 4272, "Arrow at Start", 0, 0},
    {4268, 134, 7, 4273, "Arrow at End", 0, 0},
    {4268, 134, 8, 4274, "Arrow Size", 0, 0},
    {4268, 192, 10, 4275, "Fill Color (More)", 0, 0},
    {4268, 147, 11, 4276, "Fill Pattern (More)", 0, 0},
    {4268, 134, 12, 4277, "Hatch Dialog", 0, 0},
    {4268, 134, 13, 4278, "Hatch Now", 0, 0},
    {4279, 156, 17, 4280, "Size (User)", 0, 0},
    {4279, 146, 1, 4281, "Style Plain", 0, 0},
    {4279, 146, 2, 4282, "Style Bold", 0, 0},
    {4279, 146, 3, 4283, "Style Italic", 0, 0},
    {4279, 146, 4, 4284, "Style Underline", 0, 0},
    {4279, 135, 5, 4285, "Lowercase", 0, 0},
    {4279, 135, 6, 4286, "Uppercase", 0, 0},
    {4279, 135, 7, 4287, "Title Caps", 0, 0},
    {4288, 136, 1, 4290, "Standards", 0, 0},
    {4288, 176, 1, 4291, "Linear None", 0, 0},
    {4288, 176, 2, 4292, "Linear .x", 0, 0},
    {4288, 176, 3, 4293, "Linear .xx", 0, 0},
    {4288, 176, 4, 4294, "Linear .xxx", 0, 0},
    {4288, 176, 5, 4295, "Linear .xxxx", 0, 0},
    {4288, 176, 6, 4296, "Linear .xxxxx", 0, 0},
    {4288, 177, 1, 4297, "LinTol None", 0, 0},
    {4288, 177, 2, 4298, "LinTol .x", 0, 0},
    {4288, 177, 3, 4299, "LinTol .xx", 0, 0},
    {4288, 177, 4, 4300, "LinTol .xxx", 0, 0},
    {4288, 177, 5, 4301, "LinTol .xxxx", 0, 0},
    {4288, 177, 6, 4302, "LinTol .xxxxx", 0, 0},
    {4288, 174, 1, 4303, "Text Horizontal", 0, 0},
    {4288, 174, 2, 4304, "Text Breakin", 0, 0},
    {4288, 174, 3, 4305, "Text Over", 0, 0},
    {4288, 174, 4, 4306, "Text Under", 0, 0},
    {4288, 179, 17, 4307, "Size (More)", 0, 0},
    {4288, 180, 1, 4308, "Style Plain", 0, 0},
    {4288, 180, 2, 4309, "Style Bold", 0, 0},
    {4288, 180, 3, 4310, "Style Italic", 0, 0},
    {4288, 180, 4, 4311, "Style Underline", 0, 0},
    {4288, 175, 10, 4312, "Color (More)", 0, 0},
    {4288, 185, 15, 4313, "Weight (More)", 0, 0},
    {4288, 186, 3, 4314, "Layer", 0, 0},
    {4288, 136, 17, 4315, "Arrow Size", 0, 0},
    {4288, 181, 1, 4316, "Witness Line Start", 0, 0},
    {4288, 181, 2, 4317, "Witness Line End", 0, 0},
    {4318, 137, 1, 4319, "Verify xyz", 0, 0},
    {4318, 137, 2, 4320, "Verify Angle", 0, 0},
    {4318, 137, 3, 4322, "Verify Distance", 0, 0},
    {4318, 137, 4, 4323, "Verify Min Dist", 0, 0},
    {4318, 137, 6, 4325, "Verify Length", 0, 0},
    {4318, 137, 7, 4326, "Verify Area", 0, 0},
    {4318, 137, 8, 4327, "Verify Volume", 0, 0},
    {4318, 137, 9, 4328, "Verify Properties", 0, 0},
    {4318, 137, 10, 4329, "Verify Interference", 0, 0},
    {4318, 137, 12, 4324, "Verify Direction", 0, 0},
    {4318, 137, 13, 1810, "Verify Curvature", 0, 0},
    {4318, 137, 14, 4646, "Verify Curvature Settings", 0, 0},
    {4318, 137, 16, 4330, "Verify Object Counts", 0, 0},
    {4318, 137, 17, 3212, "Verify Check Object", 0, 0},
    {4318, 204, 2, 4918, "Verify Surface Analysis, Curvature", 0, 0},
    {4318, 204, 4, 4919, "Verify Surface Analysis, Draft Angle", 0, 0},
    {4318, 204, 5, 4920, "Verify Surface Analysis, Normals", 0, 0},
    {4318, 204, 1, 4921, "Verify Surface Analysis, Zebra", 0, 0},
    {4331, 138, 1, 4332, "Tools", 0, 0},
    {4331, 138, 2, 2792, "Meshes", 0, 0},
    {4331, 138, 3, 4333, "Surfaces", 0, 0},
    {4331, 138, 4, 4334, "Solids", 0, 0},
    {4331, 138, 12, 4336, "Trackball", 0, 0},
    {4331, 138, 13, 4337, "Show/Hide", 0, 0},
    {4331, 138, 14, 4212, "Snaps", 0, 0},
    {4331, 138, 17, 4199, "Select Mask", 0, 0},
    {4331, 138, 15, 4345, "Library", 0, 0},
    {4331, 138, 6, 4343, "Show Light Palette", 0, 0},
    {4331, 138, 19, 4338, "Brimlow", 0, 0},
    {4331, 138, 7, 4339, "Symbols", 0, 0},
    {4331, 138, 8, 1823, "Sheet Tools", 0, 0},
    {4331, 138, 16, 4335, "Design Explorer", 0, 0},
    {4331, 138, 18, 4207, "Objects", 0, 0},
    {4331, 138, 9, 3156, "Assembly", 0, 0},
    {4331, 138, 24, 4407, "Hide All Windows", 0, 0},
    {4340, 139, 22, 4346, "Advanced Settings", 0, 0},
    {4340, 139, 4, 4347, "Preview Shadows Off", 0, 0},
    {4340, 139, 5, 4348, "Preview Shadows On", 0, 0},
    {4340, 139, 6, 4349, "Raytrace Shadows Off", 0, 0},
    {4340, 139, 7, 4660, "Raytrace Shadows On", 0, 0},
    {4340, 139, 8, 4661, "Raytrace Shadows Off, AA", 0, 0},
    {4340, 139, 9, 4350, "Raytrace Shadows On, AA", 0, 0},
    {4340, 139, 10, 4351, "To File", 0, 0},
    {4340, 139, 11, 4352, "Display Last Image", 0, 0},
    {4340, 139, 17, 4353, "Edit Foreground", 0, 0},
    {4340, 139, 18, 4354, "Edit Background", 0, 0},
    {4340, 166, 27, 4797, "Area Preview Shadows Off", 0, 0},
    {4340, 166, 28, 4798, "Area Preview Shadows On", 0, 0},
    {4340, 166, 29, 4799, "Area Raytrace Shadows Off", 0, 0},
    {4340, 166, 30, 4800, "Area Raytrace Shadows On", 0, 0},
    {4340, 166, 31, 4801, "Area Raytrace Shadows Off, AA", 0, 0},
    {4340, 166, 32, 4802, "Area Raytrace Shadows On, AA", 0, 0},
    {4777, 202, 1, 2100, "Walk through", 0, 0},
    {4777, 202, 2, 2101, "Fly By", 0, 0},
    {4777, 202, 3, 2102, "Paths", 0, 0},
    {4777, 202, 14, 5430, "Static", 0, 0},
    {4777, 202, 4, 2103, "Object VR", 0, 0},
    {4777, 202, 5, 2104, "Panoramic VR", 0, 0},
    {4777, 202, 7, 4423, "Record QuickTime", 0, 0},
    {4777, 202, 8, 4424, "Stop QuickTime", 0, 0},
    {4777, 202, 9, 4425, "Play QuickTime", 0, 0},
    {4355, 166, 2, 4356, "HorzConst", 'H', 0},
    {4355, 166, 3, 4357, "VertConst", 'V', 0},
    {4358, 166, 9, 2568, "Enable", 0, 0},
    {4358, 166, 4, 2575, "Edge On", 0, 0},
    {4358, 166, 5, 2576, "Face On", 0, 0},
    {4358, 166, 6, 2573, "XYZ Align", 0, 0},
    {4358, 166, 7, 4363, "Centers", 0, 0},
    {4358, 166, 8, 2571, "Intersect", 0, 0},
    {4358, 166, 15, 2569, "Endpoint", 0, 0},
    {4358, 166, 16, 2570, "Midpoint", 0, 0},
    {4358, 166, 17, 2574, "Curve On", 0, 0},
    {4358, 166, 18, 2572, "Tan/Perp", 0, 0},
    {4358, 166, 19, 2577, "Work Plane", 0, 0},
    {4358, 166, 24, 4444, "To Grid", 0, 0},
    {4370, 166, 10, 4371, "Show Page", 0, 4374},
    {4370, 166, 11, 4372, "Selected Objects", 0, 4375},
    {4370, 166, 12, 4373, "Single Page", 0, 4376},
    {4340, 166, 13, 4377, "Wireframe GouraudEdges", 0, 0},
    {4340, 166, 14, 4378, "Wireframe PhongEdge", 0, 0},
    {4340, 166, 25, 4762, "Wireframe Gouraud", 0, 0},
    {4340, 166, 26, 4763, "Wirefram Phong", 0, 0},
    {4209, 166, 20, 4379, "Speech Recognition", 0, 0},
};

// Display names compare by their upper-case copies, byte by byte.
bool NameBefore(const KeySetRow& a, const KeySetRow& b) {
    const std::size_t n = std::min(a.displayName.size(), b.displayName.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::toupper(static_cast<unsigned char>(a.displayName[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b.displayName[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.displayName.size() < b.displayName.size();
}

}  // namespace

const KeyMenuEntry* KEY_MenuTable() {
    return kMenuTable;
}

namespace {

// The rows of the current set by key name and by display name, for adding many
// rows in one pass: a lookup answers what KeySet::FindRow answers (the first row
// carrying the name) without walking the table for every row added. Entries of
// a row whose names were replaced since are passed over.
class RowLookup {
  public:
    explicit RowLookup(const KeySet& set) {
        for (int16_t i = 0; i < set.Count(); ++i)
            Note(i, *set.Row(i));
    }
    void Note(int16_t index, const KeySetRow& row) {
        if (!row.keyName.empty())
            byName_[row.keyName].push_back(index);
        if (!row.displayName.empty() && row.displayName != row.keyName)
            byName_[row.displayName].push_back(index);
    }
    bool Find(const KeySet& set, const std::string& name, int16_t* index) const {
        const auto it = byName_.find(name);
        if (it == byName_.end())
            return false;
        int16_t first = -1;
        for (const int16_t i : it->second) {
            const KeySetRow* row = set.Row(i);
            if (row != nullptr && (row->keyName == name || row->displayName == name) &&
                (first < 0 || i < first))
                first = i;
        }
        *index = first;
        return first >= 0;
    }

  private:
    std::unordered_map<std::string, std::vector<int16_t>> byName_;
};

void AddRow(KeySet* set, RowLookup* lookup, int16_t menu, int16_t item, int16_t option, int16_t toolPalette,
            uint8_t key, const std::string& displayName, const std::string& keyName,
            const std::string& hint) {
    if (set == nullptr || displayName.empty())
        return;
    int16_t index = 0;
    const bool found = lookup != nullptr ? lookup->Find(*set, displayName, &index)
                                         : set->FindRow(displayName.c_str(), &index);
    KeySetRow* row = found ? set->Row(index) : set->Append();
    if (row == nullptr)
        return;
    if (!found)
        index = static_cast<int16_t>(set->Count() - 1);
    row->key = key;
    row->menu = menu;
    row->item = item;
    row->option = option;
    row->toolPalette = toolPalette;
    row->displayName = displayName;
    row->keyName = keyName;
    row->hint = hint;
    if (lookup != nullptr)
        lookup->Note(index, *row);
}

void AddMenuRows(KeySet* set, RowLookup* lookup) {
    for (const KeyMenuEntry& e : kMenuTable) {
        const std::string displayName = app_Text(e.menuTitleId) + ":" + app_Text(e.itemTitleId);
        AddRow(set, lookup, e.menu, e.item, 0, 0, static_cast<uint8_t>(e.defaultKey), displayName,
               e.keyName != nullptr ? std::string(e.keyName) : displayName,
               e.hintId != 0 ? app_Text(e.hintId) : std::string());
    }
}

}  // namespace

void KEY_AddRow(int16_t menu, int16_t item, int16_t option, int16_t toolPalette, uint8_t key,
                const std::string& displayName, const std::string& keyName, const std::string& hint) {
    AddRow(KEY_CurrentSet(), nullptr, menu, item, option, toolPalette, key, displayName, keyName, hint);
}

void KEY_AddMenuRows() {
    KeySet* set = KEY_CurrentSet();
    if (set == nullptr)
        return;
    RowLookup lookup(*set);
    AddMenuRows(set, &lookup);
}

void KEY_SortRows() {
    KeySet* set = KEY_CurrentSet();
    if (set == nullptr)
        return;
    std::stable_sort(set->Rows().begin(), set->Rows().end(), NameBefore);
}

void KEY_BuildCatalogue(bool reset) {
    KeySet* set = KEY_CurrentSet();
    if (set == nullptr)
        return;
    if (reset)
        set->Clear();
    RowLookup lookup(*set);
    KeyServices& services = key_Services();
    for (const KeyPalette& palette : services.OpenPalettes()) {
        // A flyout's items are filed under the parent palette's item that carries it.
        const bool flyout = palette.parentId != -1;
        const int16_t menu = flyout ? palette.parentId : palette.menuId;
        const int16_t parentItem = flyout ? services.FindItemByFlyout(palette.parentId, palette.menuId) : 0;
        for (std::size_t i = 0; i < palette.items.size(); ++i) {
            const KeyPaletteItem& it = palette.items[i];
            const auto index = static_cast<int16_t>(i);
            AddRow(set, &lookup, menu, flyout ? parentItem : index, flyout ? index : -1, palette.toolPalette,
                   0, palette.title + it.displayName, palette.key + it.commandKey, it.tooltip);
        }
    }
    AddMenuRows(set, &lookup);
    KEY_SortRows();
}

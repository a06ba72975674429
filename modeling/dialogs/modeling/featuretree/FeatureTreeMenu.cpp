// The Feature Tree's context menu (see FeatureTreeMenu.h).
#include "modeling/dialogs/modeling/featuretree/FeatureTreeMenu.h"

#include <map>

#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"
#include "modeling/dialogs/modeling/featuretree/DEObjsTreeItem.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeIcons.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeTexts.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/selection/selection.h"
#include "modeling/sketch/sketch_mode.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/treectl/treectl.h"

namespace {

// Makes the context menu of a row and runs what is chosen from it. FeatureTree_MenuEntries lists
// the entries by the kind of entity, and FeatureTree_OfferedEntries drops those with nothing to
// run them. FeatureTree_OnContextClick shows the rest and passes the chosen number to
// FeatureTree_RunCommand, which serves some commands itself and finds the others in g_commands,
// filled through FeatureTree_SetCommand. The row and its entity can disappear while the menu is
// open, so both are looked up again before a command runs.
constexpr uint8_t kHoleLink = 124;
constexpr uint8_t kInstanceVariant = 248;
constexpr uint8_t kSingleInstance = 223;
constexpr uint8_t kSketch = 237;

// Holds no null function, because FeatureTree_SetCommand erases the entry instead;
// FeatureTree_RunCommand can call what it finds without a test.
std::map<int16_t, FeatureTreeCommandFn> g_commands;
// Set for the length of one FeatureTree_ShowProperties call, so that a nested call returns at
// once.
bool g_showingProperties = false;

void Add(std::vector<FeatureTreeMenuEntry>* menu, int16_t command, uint32_t label) {
    menu->push_back({command, label});
}

// The empty braces take the defaults of FeatureTreeMenuEntry: command 0, which is
// FT_CMD_SEPARATOR, and label 0.
void Separator(std::vector<FeatureTreeMenuEntry>* menu) {
    menu->push_back({});
}

// Null counts as not live, so the other end of a link record can be passed without a test.
bool Live(const EntData* e) {
    return e != nullptr && e->Flags().deleteState == ENT_LIVE;
}

// A record with the parent role in the entity's own list means that something depends on it.
// LINK_ALL accepts a record of any type.
bool HasDependent(const EntData* e, uint8_t type) {
    for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
        if (r->role == LINK_ROLE_PARENT && (type == LINK_ALL || r->type == type))
            return true;
    return false;
}

// Whether a hole placed by the point keeps another point when this one goes:
// its point records counted without the last record of its list.
bool HoleKeepsAnotherPoint(const EntData* point) {
    for (const LinkRecord* r = point->LinkHead(); r != nullptr; r = r->next) {
        // Only holes that depend on the point matter, and a record without another end has no list
        // to count. One hole that qualifies is enough for a true answer.
        if (r->role != LINK_ROLE_PARENT || r->type != kHoleLink || r->other == nullptr)
            continue;
        int count = 0;
        for (const LinkRecord* h = r->other->LinkHead(); h != nullptr && h->next != nullptr; h = h->next)
            if (h->type == kHoleLink)
                ++count;
        if (count > 0)
            return true;
    }
    return false;
}

// The label names the change the command would make, so it follows the present state: 4049 for a
// suppressed solid, otherwise 4050, also when the entity is not a SolidClass.
uint32_t SuppressLabel(const EntData* solid) {
    const auto* s = dynamic_cast<const SolidClass*>(solid);
    return s != nullptr && s->SuppressState() == SOLID_SUPPRESSED ? 4049 : 4050;
}

// Has to name the same commands as the cases of FeatureTree_RunCommand. One missing here would not
// be offered unless a function were installed for it, and a function installed under one of these
// numbers is not reached, since the switch takes its own case first.
bool IsBuiltIn(int16_t command) {
    switch (command) {
        case FT_CMD_RENAME:
        case FT_CMD_PROPERTIES:
        case FT_CMD_REFRESH:
        case FT_CMD_EDIT_SKETCH:
        case FT_CMD_ADD_TO_LIBRARY:
        case FT_CMD_EDIT_MATERIAL:
            return true;
        default:
            return false;
    }
}

// Whether the entity is still a live entity of the model (it may have gone
// while the menu was open); compared by address and id without reading it
// unless the address is in the model.
bool StillInModel(const EntData* entity, int32_t id) {
    if (ModelList == nullptr)
        return false;
    // The entity is read only after its address is found in the list. The id then tells it from a
    // new entity that was given the same address.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (e->GetEntity() == entity)
            return entity->GetId() == id && Live(entity);
    return false;
}

// Compares the row's address with the rows now listed for the entity; the row itself is not read,
// as it may have been deleted.
bool StillInTable(const EntData* entity, const kelDEObjsTreeItem* item) {
    const std::vector<kelDEObjsTreeItem*>* items = FeatureTree_ItemsOf(entity);
    if (items == nullptr)
        return false;
    for (const kelDEObjsTreeItem* candidate : *items)
        if (candidate == item)
            return true;
    return false;
}

// The cast gives null both when there is no parent and when the parent is not an entity tree's
// row, and the callers take null as the top level.
EntData* EntityAbove(const kelDEObjsTreeItem* item) {
    const auto* above = dynamic_cast<const kelDEObjsTreeItem*>(item->GetParent());
    return above != nullptr ? above->Entity() : nullptr;
}

int16_t AddToLibrary(EntData* entity) {
    auto* props = entity->Type() == ENT_RENDER_PROPS ? dynamic_cast<kelRenderProps*>(entity) : nullptr;
    if (props == nullptr) {
        LOGGER_Error("It is not material", __FILE__, __LINE__);
        return 0;
    }
    if (props->GetMaterial() == nullptr) {
        LOGGER_Error("Material is NULL", __FILE__, __LINE__);
        return 0;
    }
    // The edited mark also decides the picture in RenderPropsIcon, so it is cleared only when the
    // service reports success.
    if (entmenu_Services().AddMaterialToLibrary(*entity))
        props->SetEdited(0);
    return 0;
}

int16_t EditMaterial(kelDEObjsTreeItem* item, EntData* entity) {
    if (entity->Type() != ENT_RENDER_PROPS || dynamic_cast<kelRenderProps*>(entity) == nullptr) {
        LOGGER_Error("It is not material", __FILE__, __LINE__);
        return 0;
    }
    entmenu_Services().EditMaterial(*entity);
    // Asked for after the edit, because the edit can change the material or the edited mark that
    // the picture depends on. Both icons are set so that the row looks the same open and closed.
    const uint32_t icon = FeatureTree_IconFor(entity);
    item->SetIcon(icon);
    item->SetOpenIcon(icon);
    return 0;
}

}  // namespace

// Installing a command again replaces its function, and null removes it, after which its entry is
// no longer offered unless the command is built in.
void FeatureTree_SetCommand(int16_t command, FeatureTreeCommandFn function) {
    if (function == nullptr)
        g_commands.erase(command);
    else
        g_commands[command] = function;
}

bool FeatureTree_HasCommand(int16_t command) {
    return IsBuiltIn(command) || g_commands.count(command) != 0;
}

bool FeatureTree_SurfaceTakesCurves(const EntData* surface) {
    if (surface == nullptr || surface->Type() != ENT_ASURF)
        return false;
    switch (surface->IsSubType()) {
        case 11:
        case 14:
        case 28:
        case 36:
        case 250:
            return true;
        default:
            return false;
    }
}

bool FeatureTree_AddCurveEntries(EntData* entity, std::vector<FeatureTreeMenuEntry>* menu, EntData* above) {
    // At the top level there is no entity above whose sections could be changed, so only the
    // profile entry is added. The separator is already placed here, and false keeps the caller
    // from adding a second one.
    if (above == nullptr) {
        Add(menu, FT_CMD_REPLACE_PROFILE, 4006);
        Separator(menu);
        return false;
    }
    if (above->Type() == ENT_ASURF && (above->IsSubType() == 251 || above->IsSubType() == 13))
        Add(menu, FT_CMD_INSERT_SECTION, 4627);
    Add(menu, FT_CMD_REPLACE_PROFILE, 4006);
    // Counts the live entities tied to the one above in the same way as this one, itself included.
    // With three sections the count is 3 and removal is offered; with one it is 1 and is not, so
    // the last section cannot be removed from here.
    if (const LinkRecord* record = link_FindRecordTo(above, entity)) {
        int like = 0;
        for (const LinkRecord* r = above->LinkHead(); r != nullptr; r = r->next)
            if (r->role == record->role && r->type == record->type && Live(r->other))
                ++like;
        if (like > 1)
            Add(menu, FT_CMD_REMOVE_SECTION, 4628);
    }
    return true;
}

// Answers whether the entries for suppressing, moving or deleting were added; the hole and sketch
// entries do not affect the answer.
bool FeatureTree_AddSolidEntries(EntData* solid, std::vector<FeatureTreeMenuEntry>* menu) {
    if (solid->IsSubType() == kInstanceVariant) {
        Add(menu, FT_CMD_SUPPRESS, SuppressLabel(solid));
        return true;
    }
    EntData* top = Solid_FindTopSolid(solid);
    // The solid at the top of its chain gets no entries to suppress, move or delete it.
    bool first = top == solid;
    // A top solid of subtype 223 counts as the first feature only while a history record shows
    // that something follows it. Alone, it gets the same entries as a later feature.
    if (first && top != nullptr && top->IsSubType() == kSingleInstance) {
        bool follows = false;
        for (const LinkRecord* r = top->LinkHead(); r != nullptr && !follows; r = r->next)
            follows = r->role == LINK_ROLE_PARENT && r->state == LINK_STATE_HISTORY;
        if (!follows)
            first = false;
    }
    bool entries = false;
    if (!first) {
        Add(menu, FT_CMD_SUPPRESS, SuppressLabel(solid));
        Add(menu, FT_CMD_MOVE_FEATURE, 4051);
        Add(menu, FT_CMD_DELETE, 4055);
        entries = true;
    }
    const uint8_t sub = solid->IsSubType();
    // These depend on the subtype alone, so the first feature of a chain gets them too: subtype
    // 213 adds two hole entries, 216 adds none.
    if (sub >= 212 && sub <= 215) {
        Add(menu, FT_CMD_MOVE_HOLE, 4052);
        Add(menu, FT_CMD_ADD_HOLE_POINTS, 5795);
    } else if (sub == kSketch) {
        Add(menu, FT_CMD_EDIT_SKETCH, 4728);
    }
    return entries;
}

// Places its own separator after the curve entries, so the answer is false either way.
bool FeatureTree_AddSurfaceEntries(EntData* surface, std::vector<FeatureTreeMenuEntry>* menu) {
    if (FeatureTree_SurfaceTakesCurves(surface)) {
        Add(menu, FT_CMD_REPLACE_CURVES, 5892);
        Add(menu, FT_CMD_ADD_CURVES, 4627);
        Separator(menu);
    }
    return false;
}

std::vector<FeatureTreeMenuEntry> FeatureTree_MenuEntries(EntData* entity, EntData* above) {
    std::vector<FeatureTreeMenuEntry> menu;
    if (entity == nullptr)
        return menu;
    Add(&menu, FT_CMD_REFRESH, FEATURETREE_TEXT_REFRESH);
    Add(&menu, FT_CMD_RENAME, 4675);
    Add(&menu, FT_CMD_PROPERTIES, 1731);
    // The point entries follow directly after the common ones, without a separator. Removal needs
    // a hole that keeps another point, while replacement is offered for any point that places a
    // hole.
    if (entity->Type() == ENT_POINT && HasDependent(entity, kHoleLink)) {
        if (HoleKeepsAnotherPoint(entity))
            Add(&menu, FT_CMD_REMOVE_HOLE_POINT, 5796);
        Add(&menu, FT_CMD_REPLACE_HOLE_POINT, 5797);
    }
    bool separate = false;
    const int32_t category = entity->Category();
    if (category == 1 || category == ENT_POLY) {
        Separator(&menu);
        // A curve nothing depends on has no profile to replace, so it gets only the common
        // entries.
        if (HasDependent(entity, LINK_ALL))
            separate = FeatureTree_AddCurveEntries(entity, &menu, above);
    } else if (category == ENT_SOLID) {
        Separator(&menu);
        separate = FeatureTree_AddSolidEntries(entity, &menu);
    } else if (category == ENT_ASURF) {
        Separator(&menu);
        separate = FeatureTree_AddSurfaceEntries(entity, &menu);
    } else if (entity->Type() == ENT_RENDER_PROPS) {
        Separator(&menu);
        // The delete command is shared by several kinds and only its label differs: 4053 here,
        // 4054 for a drawing view and 4055 for a solid.
        Add(&menu, FT_CMD_DELETE, 4053);
        Add(&menu, FT_CMD_ADD_TO_LIBRARY, 4617);
        Add(&menu, FT_CMD_EDIT_MATERIAL, 4727);
        separate = true;
    } else if (entity->Type() == ENT_AUXVIEW) {
        Separator(&menu);
        Add(&menu, FT_CMD_DELETE, 4054);
        separate = true;
    }
    if (separate)
        Separator(&menu);
    Add(&menu, FT_CMD_REGENERATE, 4062);
    return menu;
}

std::vector<FeatureTreeMenuEntry> FeatureTree_OfferedEntries(EntData* entity, EntData* above) {
    std::vector<FeatureTreeMenuEntry> offered;
    for (const FeatureTreeMenuEntry& entry : FeatureTree_MenuEntries(entity, above)) {
        if (entry.command == FT_CMD_SEPARATOR) {
            // Dropping commands can leave separators at the start or side by side, so one is kept
            // only after a command. If only the built-in commands run, a material keeps Refresh,
            // Rename, Properties, a separator, Add to Library and Edit Material; the separator
            // before the dropped Regenerate is last and is popped below.
            if (!offered.empty() && offered.back().command != FT_CMD_SEPARATOR)
                offered.push_back(entry);
        } else if (FeatureTree_HasCommand(entry.command)) {
            offered.push_back(entry);
        }
    }
    if (!offered.empty() && offered.back().command == FT_CMD_SEPARATOR)
        offered.pop_back();
    return offered;
}

int16_t FeatureTree_ShowProperties(EntData* entity) {
    if (g_showingProperties || entity == nullptr)
        return 0;
    // Set before the selection changes, so a call coming back from either the selection or the
    // window answers 0.
    g_showingProperties = true;
    // The window reads the selection: it must hold the entity alone.
    if (gSelect != nullptr && !(gSelect->Count() == 1 && gSelect->Record(0).entity == entity)) {
        gSelect->DeselectAll(false);
        PickResult record;
        record.entity = entity;
        record.kind = 3;
        record.redraw = 0;
        gSelect->AddRecord(record, 1, true);
    }
    editobject_Port().Show(1);
    g_showingProperties = false;
    return 1;
}

int16_t FeatureTree_RunCommand(kelDEObjsTreeItem* item, int16_t command) {
    EntData* entity = item != nullptr ? item->Entity() : nullptr;
    // A null row and a row without an entity, such as a link group, run nothing.
    if (entity == nullptr)
        return 0;
    switch (command) {
        case FT_CMD_RENAME:
            if (kelTreeControl* tree = item->GetTreeControl())
                tree->BeginInPlaceEdit(false);
            return 0;
        case FT_CMD_PROPERTIES:
            return FeatureTree_ShowProperties(entity);
        case FT_CMD_REFRESH:
            // The rebuild deletes the row: nothing of it is touched afterwards.
            if (kelDEObjectsCtlPgC* page = FeatureTree_Page())
                page->Rebuild(FEATURETREE_REBUILD);
            return 0;
        case FT_CMD_EDIT_SKETCH:
            return sketch_EditEntity(entity);
        case FT_CMD_ADD_TO_LIBRARY:
            return AddToLibrary(entity);
        case FT_CMD_EDIT_MATERIAL:
            return EditMaterial(item, entity);
        default: {
            // A command that is neither built in nor installed answers 0.
            const auto found = g_commands.find(command);
            return found != g_commands.end() ? found->second(item, entity, EntityAbove(item)) : 0;
        }
    }
}

int16_t FeatureTree_OnContextClick(kelDEObjsTreeItem* item, int16_t x, int16_t y) {
    int16_t result = 0;
    kelTreeControl* tree = item != nullptr ? item->GetTreeControl() : nullptr;
    EntData* entity = item != nullptr ? item->Entity() : nullptr;
    if (tree != nullptr && entity != nullptr && tree->GetDialog() != nullptr) {
        // Kept from before the menu opens, because afterwards the entity may no longer be there to
        // ask.
        const int32_t id = entity->GetId();
        PopupMenu menu(FEATURETREE_MENU_BASE);
        for (const FeatureTreeMenuEntry& entry : FeatureTree_OfferedEntries(entity, EntityAbove(item))) {
            if (entry.command == FT_CMD_SEPARATOR)
                menu.AddSeparator();
            else
                menu.AddItem(entry.command, IString_Text(entry.label).c_str());
        }
        int32_t base = 0;
        const int32_t chosen = entmenu_Services().TrackPopup(menu, x, y, &base);
        // Zero or less means that nothing was chosen, which is why no command but the separator
        // has the number 0. The base must also be this menu's own for the number to be one of its
        // commands.
        if (chosen > 0 && base == FEATURETREE_MENU_BASE) {
            // The menu pumps events: the row or its entity may be gone by now.
            if (!StillInTable(entity, item) || !StillInModel(entity, id)) {
                // The tree no longer matches what was clicked, so it is rebuilt and the chosen
                // command is dropped.
                if (kelDEObjectsCtlPgC* page = FeatureTree_Page())
                    page->Rebuild(FEATURETREE_REBUILD);
            } else {
                result = FeatureTree_RunCommand(item, static_cast<int16_t>(chosen));
            }
        }
    }
    // Reached on every path, also when no menu was shown. The command may have deleted the row, so
    // the row is not used from here on.
    tool_ResetToSelect();
    return result;
}

// The menu of one entity: the list menu's commands and submenus for a list
// of one, the Edit Object and Change Type dialogs, making a symbol, the
// entity's property lines with renaming, the copy and instance commands of
// solids and kernel surfaces, entering the entity's sketch, the
// transparency, clipping and driving switches, and its render material.
//
// Item numbers come from one running counter (separators take one, submenus
// none); the numbers given to the items that depend on the entity are kept
// and the chosen number compared with them.
#include <cstring>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/entmenu/entmenu_internal.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/ports/changetype_port.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/templates/templates.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undo_services.h"

using namespace entmenu_detail;

namespace {

constexpr uint32_t kTextHide = 522;
constexpr uint32_t kTextHideOthers = 526;
constexpr uint32_t kTextEditObject = 1731;
constexpr uint32_t kTextChangeType = 4613;
constexpr uint32_t kTextMakeSymbol = 5770;
constexpr uint32_t kTextSymbolFailed = 5767;
constexpr uint32_t kTextSymbolTitle = 4131;
constexpr uint32_t kTextTextFirst = 3546;
constexpr uint32_t kTextTextSecond = 3547;
constexpr uint32_t kTextTextThird = 1922;
constexpr uint32_t kTextCopySolid = 5273;
constexpr uint32_t kTextCopySurface = 5274;
constexpr uint32_t kTextSelectSource = 4614;
constexpr uint32_t kTextDetach = 2945;
constexpr uint32_t kTextInstance = 4615;
constexpr uint32_t kTextCopyWithHistory = 4616;
constexpr uint32_t kTextSketch = 4728;
constexpr uint32_t kTextTransparent = 4726;
constexpr uint32_t kTextClipping = 4925;
constexpr uint32_t kTextDriving = 4926;
constexpr uint32_t kTextAddToLibrary = 4617;
constexpr uint32_t kTextEditMaterial = 4727;
constexpr uint32_t kTextRenamePrompt = 1617;
constexpr uint32_t kTextTransparencyUndo = 4725;
constexpr uint32_t kTextClippingUndo = 4928;
constexpr uint32_t kTextDrivingUndo = 4927;
constexpr uint8_t kClippingSurface = 10;
// Longest text in characters; the buffer in AskText has one more for the terminator.
constexpr size_t kNameMax = 255;

// The numbers the menu gave to the items that depend on the entity (0: not offered).
struct VariableItems {
    int32_t copy = 0;
    int32_t selectSource = 0;
    int32_t detach = 0;
    int32_t instance = 0;
    int32_t copyWithHistory = 0;
    int32_t sketch = 0;
    int32_t transparency = 0;
    int32_t clipping = 0;
    int32_t driving = 0;
    int32_t materialName = 0;
    int32_t addToLibrary = 0;
    int32_t editMaterial = 0;
    int32_t editText = 0;
};

// Adds rows to the popup and hands out their numbers. Each row and separator uses up one number,
// so adding, dropping or moving one shifts all that follow, including those that the ENTMENU_ITEM
// constants name.
class Builder {
  public:
    Builder(PopupMenu& popup) : popup_(popup), menu_(popup.GetMenu()) {}
    int32_t Item(uint32_t textId) { return Row(Text(textId)); }
    // An item showing a text of its own (a name).
    int32_t Row(const std::string& text) {
        AddItem(menu_, ENTMENU_BASE_ENTITY, counter_, text);
        return counter_++;
    }
    void Separator() {
        popup_.AddSeparator();
        ++counter_;
    }
    // An item whose command has nothing behind it yet: offered greyed.
    int32_t Unavailable(int32_t number) {
        // Greys the last row of the menu, whatever number is passed, so it must be called right
        // after the Item call it belongs to.
        if (kelMenuItem* row = menu_->ItemAt(menu_->GetEntryCount()))
            row->SetUnavailable();
        return number;
    }
    // Ticks the last row, so it too must directly follow its Item call.
    void Check(bool on) { CheckAt(menu_, menu_->GetEntryCount(), on); }
    kelMenu* Menu() const { return menu_; }
    // Given out by reference so that entmenu_AddPropertyLines can advance it and a row that is not
    // offered can still use up its number.
    int32_t& Counter() { return counter_; }

  private:
    PopupMenu& popup_;
    kelMenu* menu_;
    // Starts at 1, which leaves 0 free to mean "not offered" in VariableItems.
    int32_t counter_ = 1;
};

bool IsBody(const EntData& entity) {
    return entity.Type() == ENT_SOLID || entity.Type() == ENT_MESH || entity.Type() == ENT_ASURF;
}

// False means that the entity has no clipping switch or that it could not be read; the state
// itself comes back in `value`.
bool ClippingFlag(EntData& entity, int32_t* value) {
    if (entity.Type() != ENT_SURF || entity.IsSubType() != kClippingSurface)
        return false;
    return undo_Services().GetSurfaceBoolean(entity, value);
}

// The first id of the last pick's first hit (a face of a solid or surface).
int32_t LastPickFaceId() {
    // The count is tested first because without a hit the scratch entry does not describe this
    // pick. Face id 0 then stands for no particular face.
    return gSelect != nullptr && gSelect->hitCount > 0 ? gSelect->HitScratch[0].FirstId() : 0;
}

// Stores the number of each row it adds and finds the sketch that RunKindItem may open later. The
// face comes from the last pick, so this has to run before entmenu_RunForEntity rebuilds the
// selection.
void AddCopyAndSketchItems(Builder& b, EntData& entity, VariableItems* v, EntData** sketch) {
    EntMenuServices& s = entmenu_Services();
    if (entity.Type() == ENT_SOLID) {
        b.Separator();
        v->copy = b.Item(kTextCopySolid);
        // A solid with a source is an instance and can select that source or be detached. Any
        // other solid can be instanced or copied with its history. The two pairs are never offered
        // together.
        if (s.InstanceSource(entity) != nullptr) {
            v->selectSource = b.Item(kTextSelectSource);
            v->detach = b.Item(kTextDetach);
            if (!s.CanCopyWithHistory())
                b.Unavailable(v->detach);
        } else {
            v->instance = b.Item(kTextInstance);
            if (!s.CanMakeInstances())
                b.Unavailable(v->instance);
            v->copyWithHistory = b.Item(kTextCopyWithHistory);
            if (!s.CanCopyWithHistory())
                b.Unavailable(v->copyWithHistory);
        }
        *sketch = s.SketchFor(entity, LastPickFaceId());
    } else if (entity.Type() == ENT_ASURF) {
        b.Separator();
        v->copy = b.Item(kTextCopySurface);
        v->instance = b.Item(kTextInstance);
        if (!s.CanMakeInstances())
            b.Unavailable(v->instance);
        v->copyWithHistory = b.Item(kTextCopyWithHistory);
        if (!s.CanCopyWithHistory())
            b.Unavailable(v->copyWithHistory);
        *sketch = s.SketchFor(entity, LastPickFaceId());
    } else if (entity.Category() == 1 || entity.Category() == ENT_DIMENSION) {
        *sketch = s.SketchFor(entity, 0);
    }
    // For any other kind of entity the sketch stays null and the row is left out.
    if (*sketch != nullptr)
        v->sketch = b.Item(kTextSketch);
}

// Offers at most one switch: transparency for bodies and groups holding one, clipping for surfaces
// that have the flag, driving for dimensions owned by a sketch. Each Check directly follows its
// Item, since it ticks the last row.
void AddSwitchItems(Builder& b, EntData& entity, VariableItems* v) {
    EntMenuServices& s = entmenu_Services();
    int32_t clipping = 0;
    if (IsBody(entity) || entmenu_GroupHoldsBody(&entity)) {
        b.Separator();
        v->transparency = b.Item(kTextTransparent);
        b.Check(entity.Transparent() != 0);
    } else if (ClippingFlag(entity, &clipping)) {
        v->clipping = b.Item(kTextClipping);
        b.Check(clipping != 0);
    } else if (entity.Type() == ENT_DIMENSION && s.SketchOwning(entity) != nullptr) {
        v->driving = b.Item(kTextDriving);
        b.Check(s.IsDrivingDimension(entity));
    }
}

// The entity whose render properties carry its material: a solid's root solid.
EntData* MaterialHolder(EntData& entity) {
    // A solid without a root solid falls back to itself, so the result is never null.
    if (entity.Type() == ENT_SOLID) {
        bool created = false;
        if (EntData* root = link_Services().Solid_GetRootSolid(&entity, false, &created))
            return root;
    }
    return &entity;
}

void AddMaterialItems(Builder& b, EntData& entity, VariableItems* v) {
    std::string name;
    // Without a material the three numbers stay 0 and no separator is added.
    if (!entmenu_Services().FindMaterial(*MaterialHolder(entity), &name))
        return;
    b.Separator();
    v->materialName = b.Row(name);
    v->addToLibrary = b.Item(kTextAddToLibrary);
    v->editMaterial = b.Item(kTextEditMaterial);
}

// Asks for a text starting from `current`; false for Cancel.
bool AskText(const std::string& current, std::string* out) {
    // The zeroed buffer has 256 bytes and at most 255 are copied, so the text is always
    // terminated; a longer name is cut. As the copy is made before `out` is written, `current` and
    // `out` may be the same string, which RunMaterialItem makes use of. On Cancel `out` is left
    // alone.
    char buffer[kNameMax + 1] = {};
    std::strncpy(buffer, current.c_str(), kNameMax);
    if (prompt_String(Text(kTextRenamePrompt).c_str(), buffer, sizeof(buffer)) == 0)
        return false;
    *out = buffer;
    return true;
}

void Rename(EntData& entity) {
    // An entity without a name starts the prompt with an empty text; Cancel leaves name and tree
    // as they are.
    const char* current = entity.Name();
    std::string name;
    if (!AskText(current != nullptr ? current : "", &name))
        return;
    entity.SetName(name.c_str());
    designexplorer_Port().RefreshTree(1);
}

// The transparency byte changed inside its undo step, so that redo repeats it.
void ToggleTransparency(EntData& entity) {
    OpenCommand(kTextTransparencyUndo);
    // Recorded before the change, so the record is made while the old value still stands.
    Record(&entity, UNDO_FLAG, UNDO_FLAG_TRANSPARENT);
    entity.SetTransparent(entity.Transparent() != 0 ? 0 : 1);
    CloseCommand();
}

// The group's members (at any depth) that are bodies take the group's value.
int SetMemberTransparency(EntData* member, void* data) {
    if (member == nullptr)
        return 1;
    // A nested group is only walked through: its members take the value, but its own flag stays as
    // it was.
    if (member->Type() == ENT_GROUP) {
        link_ForEachParent(member, LINK_GROUP, &SetMemberTransparency, data);
    } else if (IsBody(*member)) {
        Record(member, UNDO_FLAG, UNDO_FLAG_TRANSPARENT);
        member->SetTransparent(*static_cast<uint8_t*>(data));
    }
    // Returning 1 in all cases keeps the walk going to the last member.
    return 1;
}

void ToggleGroupTransparency(EntData& group) {
    OpenCommand(kTextTransparencyUndo);
    Record(&group, UNDO_FLAG, UNDO_FLAG_TRANSPARENT);
    // The new value follows from the group's own flag, not from its members. If the group is
    // opaque and some members are already transparent, all bodies end up transparent. `value` is a
    // local that the callback reads through a pointer, which holds because the walk ends before
    // this method returns.
    uint8_t value = group.Transparent() != 0 ? 0 : 1;
    group.SetTransparent(value);
    link_ForEachParent(&group, LINK_GROUP, &SetMemberTransparency, &value);
    CloseCommand();
}

void ToggleClipping(EntData& surface) {
    int32_t value = 0;
    // Reads the state anew and gives up when there is none, so no empty undo command is opened.
    if (!ClippingFlag(surface, &value))
        return;
    OpenCommand(kTextClippingUndo);
    Record(&surface, UNDO_FLAG, UNDO_FLAG_SURFACE_BOOLEAN);
    undo_Services().SetSurfaceBoolean(surface, value != 0 ? 0 : 1);
    // Switching on adds a second record to the same undo step; switching off does not.
    if (value == 0)
        Record(&surface, UNDO_FLAG, UNDO_FLAG_DEFPTS_ON);
    CloseCommand();
}

void ToggleDriving(EntData& dimension) {
    EntMenuServices& s = entmenu_Services();
    // The services do the actual change, and it is made while the command is open so that it falls
    // within this one undo step.
    OpenCommand(kTextDrivingUndo);
    if (s.IsDrivingDimension(dimension))
        s.MakeDimensionReference(dimension);
    else
        s.MakeDimensionDriving(dimension);
    CloseCommand();
}

void RunKindItem(EntData& entity, int32_t item, const VariableItems& v, EntData* sketch) {
    // Rows that were not offered have number 0 in VariableItems, so without this test an item of 0
    // would match the first of them and run its command.
    if (item <= 0)
        return;
    // Tested ahead of the type, because solids, surfaces, curves and dimensions can all offer a
    // sketch.
    if (item == v.sketch && sketch != nullptr) {
        entmenu_Services().EditSketch(*sketch);
        return;
    }
    switch (entity.Type()) {
        case ENT_SOLID:
            if (item == v.selectSource)
                entmenu_SelectInstanceSource(&entity);
            else if (item == v.detach)
                entmenu_DetachInstance(&entity);
            else if (item == v.instance)
                entmenu_InstanceSolid(&entity);
            else if (item == v.copyWithHistory)
                entmenu_CopyWithHistory(&entity);
            else if (item == v.copy)
                entmenu_CopyEntity(&entity);
            else if (item == v.transparency)
                ToggleTransparency(entity);
            break;
        case ENT_ASURF:
            if (item == v.copyWithHistory)
                entmenu_CopyWithHistory(&entity);
            else if (item == v.copy)
                entmenu_CopyEntity(&entity);
            else if (item == v.instance)
                entmenu_InstanceSurface(&entity);
            else if (item == v.transparency)
                ToggleTransparency(entity);
            break;
        case ENT_MESH:
            if (item == v.transparency)
                ToggleTransparency(entity);
            break;
        case ENT_GROUP:
            // A group needs its own version, which passes the value on to its members.
            if (item == v.transparency)
                ToggleGroupTransparency(entity);
            break;
        case ENT_SURF:
            if (item == v.clipping)
                ToggleClipping(entity);
            break;
        case ENT_DIMENSION:
            if (item == v.driving)
                ToggleDriving(entity);
            break;
        default:
            break;
    }
}

void RunMaterialItem(EntData& entity, int32_t item, const VariableItems& v) {
    EntMenuServices& s = entmenu_Services();
    EntData& holder = *MaterialHolder(entity);
    if (item == v.materialName) {
        std::string name;
        // The lookup fills `name`, which then serves as both the starting text and the result of
        // the prompt. The material is renamed only if it was found and the prompt was not
        // cancelled.
        if (s.FindMaterial(holder, &name) && AskText(name, &name))
            s.RenameMaterial(holder, name);
    } else if (item == v.addToLibrary) {
        s.AddMaterialToLibrary(holder);
    } else if (item == v.editMaterial) {
        s.EditMaterial(entity);
    }
}

// Tries the fixed numbers first and returns after each. The rest are compared with the numbers
// kept while building. One counter gave out all of them, so a chosen number matches at most one
// command in the calls below.
void RunMainItem(EntData& entity, const EntRefList& one, int32_t item, const VariableItems& v,
                 EntData* sketch) {
    EntMenuServices& s = entmenu_Services();
    switch (item) {
        case ENTMENU_ITEM_HIDE:
            entmenu_HideList(one);
            return;
        case ENTMENU_ITEM_HIDE_OTHERS:
            entmenu_HideOthers(one);
            return;
        case ENTMENU_ITEM_EDIT_OBJECT:
            // The calls below take no entity, so the selection is what tells the dialog which one
            // is meant. The change of type and the symbol command do the same.
            entity.Flags().selected = 1;
            KeepServedSelected(one);
            editobject_Port().Show(1);
            editobject_Port().Refresh(0);
            return;
        case ENTMENU_ITEM_CHANGE_TYPE:
            entity.Flags().selected = 1;
            KeepServedSelected(one);
            changetype_Port().Run();
            return;
        case ENTMENU_ITEM_SYMBOL:
            entity.Flags().selected = 1;
            KeepServedSelected(one);
            // While a symbol is being edited nothing is made and no message appears; the message
            // is for a failed attempt only.
            if (!EditingSymbol() && !entmenu_MakeSymbol())
                msgbox_Show(1, Text(kTextSymbolFailed).c_str(), Text(kTextSymbolTitle).c_str());
            return;
        case ENTMENU_ITEM_NAME:
            Rename(entity);
            return;
        default:
            break;
    }
    // The test against 0 keeps a row that was not offered from matching.
    if (item == v.editText && v.editText != 0) {
        s.EditText(entity);
        return;
    }
    RunKindItem(entity, item, v, sketch);
    const RenderOptions* options = gRenderOptions;
    // A redraw is needed only if the render options make use of the switch just changed. With
    // transparency turned off there, for example, the new flag has no visible effect yet.
    if (options != nullptr && ((item == v.transparency && v.transparency != 0 && options->useTransparency) ||
                               (item == v.clipping && v.clipping != 0 && options->useClipPlanes)))
        RedrawView();
    RunMaterialItem(entity, item, v);
}

}  // namespace

// Builds the menu, selects the entity alone, tracks the popup and runs the choice. `described`
// only supplies the property lines; every command works on `entity`.
void entmenu_RunForEntity(EntData* entity, EntData* described, int32_t /*extra*/, int16_t x, int16_t y) {
    if (entity == nullptr)
        return;
    EntMenuServices& s = entmenu_Services();
    // The submenus and list commands shared with the menu of several entities take a list, so the
    // single entity is wrapped in one.
    const EntRefList one{entity};
    PopupMenu popup(ENTMENU_BASE_ENTITY);
    Builder b(popup);
    // The order of these calls fixes the numbers: hide 1, hide others 2, separator 3, edit object
    // 4, change type 5, symbol 6, separator 7. The submenus between them take none. The
    // ENTMENU_ITEM constants have to agree with this order.
    b.Item(kTextHide);
    b.Item(kTextHideOthers);
    b.Separator();
    entmenu_AddDisplayMenu(one, b.Menu());
    entmenu_AddPenMenu(one, b.Menu());
    entmenu_AddColorMenu(one, b.Menu());
    entmenu_AddWeightMenu(one, b.Menu());
    entmenu_AddPatternMenu(one, b.Menu());
    // Kept because entmenu_MoveToLayer needs the submenu itself to work out which layer was
    // chosen.
    kelMenu* layers = entmenu_AddLayerMenu(one, b.Menu());
    b.Item(kTextEditObject);
    if (!editobject_Port().Exists())
        b.Unavailable(ENTMENU_ITEM_EDIT_OBJECT);
    b.Item(kTextChangeType);
    if (!changetype_Port().Has())
        b.Unavailable(ENTMENU_ITEM_CHANGE_TYPE);
    // Without symbols the item is not offered; its number stays taken.
    if (s.HasSymbols())
        b.Item(kTextMakeSymbol);
    else
        ++b.Counter();
    b.Separator();
    // Advances the counter by reference, so the numbers of all later rows depend on how many lines
    // it adds. That is why those numbers are stored in `v` and not fixed.
    entmenu_AddPropertyLines(described != nullptr ? described : entity, &b.Counter(), b.Menu());
    VariableItems v;
    if (entity->Type() == ENT_TEXT) {
        b.Separator();
        v.editText = b.Item(kTextTextFirst);
        b.Item(kTextTextSecond);
        b.Item(kTextTextThird);
    }
    EntData* sketch = nullptr;
    AddCopyAndSketchItems(b, *entity, &v, &sketch);
    AddSwitchItems(b, *entity, &v);
    AddMaterialItems(b, *entity, &v);

    // The entity alone is selected while its menu is open (and after it).
    if (gSelect != nullptr) {
        // The begin and end calls bracket both changes, so the deselection and the new selection
        // form one update. They must stay paired.
        gSelect->BeginEndUpdate(SEL_UPDATE_BEGIN);
        DeselectEverything(false);
        gSelect->Select(entity, false, 1, false);
        gSelect->BeginEndUpdate(SEL_UPDATE_END);
    }
    int32_t base = 0;
    const int32_t item = Track(popup, x, y, &base);
    switch (base) {
        case ENTMENU_BASE_ENTITY:
            RunMainItem(*entity, one, item, v, sketch);
            break;
        case ENTMENU_BASE_DISPLAY:
            entmenu_SetDisplayMode(one, item);
            break;
        case ENTMENU_BASE_LAYER:
            entmenu_MoveToLayer(one, item, layers);
            break;
        case ENTMENU_BASE_COLOR:
            entmenu_ApplyColor(one, item);
            break;
        default:
            // Takes every base not named above, with the base passed along so that the callee can
            // tell the submenus apart.
            entmenu_RunPenBase(base, item);
            break;
    }
    // The Edit Object dialog is brought up to date after a choice, since the command may have
    // changed what it shows. A base of 0 means nothing was chosen.
    if (base != 0)
        editobject_Port().Refresh(0);
}

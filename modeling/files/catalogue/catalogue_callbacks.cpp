// The catalogue's functions on the model (see catalogue_callbacks.h).
#include "modeling/files/catalogue/catalogue_callbacks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/calculations/calculation.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/files/catalogue/c3d_reader.h"
#include "modeling/files/dxfpart/dxfin_reader.h"
#include "modeling/files/filters/ffltrAutocad.h"
#include "modeling/math/matrix3d.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"

// C linkage keeps each exported name unmangled and default visibility keeps it in the library's
// symbol table, so a caller can look the functions up by plain name. C linkage also means the
// parameter types are not checked across the boundary: changing a signature below breaks callers
// without a link error.
#define CADIS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr const char* kSource = "catalogue_callbacks.cpp";

// Index into the selection of the next record GetPart looks at. It lives between calls, so one
// walk over the selection spans many GetPart calls; it goes back to 0 when the walk ends or
// through cadis_ResetCursor.
int32_t g_cursor = 0;

// The catalogue's drawing layers by number: name, catalogue colour (the
// contrast colour where kContrast) and line pattern.
constexpr int kContrast = -1;
// A null pattern means that entities on the layer keep the pattern they were read with.
struct CatalogueLayer {
    const char* name;
    int color;
    const char* pattern;
};
constexpr int kLayerCount = 41;
// The position in the table is the catalogue's layer number, so the order is part of the format: a
// drawing layer called "5" becomes DIMENSION. A row put in the middle would shift every later
// number, as well as the indices in kPatterned, whose rows must all have a pattern.
constexpr CatalogueLayer kLayers[kLayerCount] = {
    {"OUTLINE", kContrast, nullptr},
    {"SCREW", 8, "HIDDEN"},
    {"HATCH", 3, nullptr},
    {"HELP", 8, nullptr},
    {"AXIS", 6, "BORDER"},
    {"DIMENSION", 2, nullptr},
    {"FAT", 1, nullptr},
    {"INVISIBLE", kContrast, "HIDDEN"},
    {"TEXT", 4, nullptr},
    {"STAMP", 4, nullptr},
    {"INFOPOINT", 4, nullptr},
    {"EXTREME", 6, "DASHDOT"},
    {"BOM", 4, nullptr},
    {"FATAXIS", 1, "DASHDOT"},
    {"INFIRM", 8, nullptr},
    {"HIDE_BLOCK", 8, nullptr},
    {"DIMHIDDEN", 2, "HIDDEN"},
    {"CONS", 3, "DASHDOT"},
    {"INOUTLINE", kContrast, nullptr},
    {"TEXT1", kContrast, nullptr},
    {"TEXT2", kContrast, nullptr},
    {"TEXT3", 3, nullptr},
    {"PATH", 2, nullptr},
    {"SPEED", 3, nullptr},
    {"ACCEL", 4, nullptr},
    {"PROF_FRM1", 1, nullptr},
    {"PROF_FRM2", kContrast, nullptr},
    {"PROF_FRM3", 8, nullptr},
    {"PROF_TTBL1", 1, nullptr},
    {"PROF_TTBL2", kContrast, nullptr},
    {"PROF_TTBL3", kContrast, nullptr},
    {"PROF_TTBL4", 3, nullptr},
    {"PROF_DIMA", 1, nullptr},
    {"PROF_DIMB", 2, nullptr},
    {"PROF_HIDEB", 8, nullptr},
    {"BOM_TEXT", kContrast, nullptr},
    {"BOM_LINE", 4, nullptr},
    {"BOM_HEADING", 4, nullptr},
    {"BOM_BORDER", 1, nullptr},
    {"REVISION", 8, nullptr},
    {"HYDRAULICS", kContrast, nullptr},
};
// The patterned layers, in the order their patterns are given.
constexpr int kPatterned[] = {1, 4, 7, 11, 13, 16, 17};

// Gives -1 when there is no layer table; callers take any negative id as "no such layer".
int16_t LayerNamed(const std::string& name) {
    return CurrentLayerTable != nullptr ? CurrentLayerTable->FindByName(name.c_str(), 1, -1) : -1;
}

// A text the caller may hand over: present and terminated within the limit.
bool Usable(const char* text) {
    // strnlen stops at the limit, so an unterminated text is never read beyond it. The terminator
    // has to fit too: a text of CADIS_TEXT_LIMIT - 1 characters passes, one of CADIS_TEXT_LIMIT
    // does not.
    return text != nullptr && ::strnlen(text, CADIS_TEXT_LIMIT) < static_cast<std::size_t>(CADIS_TEXT_LIMIT);
}

// An optional text: absent, or usable.
bool Optional(const char* text) {
    return text == nullptr || Usable(text);
}

// Returns 0, the exports' failure value, so that a call can log and fail in one statement;
// functions returning bool add "!= 0" to turn it into false. The logged line is the one in this
// function, so `call` and `why` are what tell messages apart.
int Refuse(const char* call, const char* why) {
    LOGGER_Error((std::string(call) + ": " + why).c_str(), kSource, __LINE__);
    return 0;
}

// Walks the model list from its head and returns the first live entity of the type whose key
// equals `key`, so with duplicate keys the one nearest the head wins. Deleted entities stay in the
// list for Undo and are passed over. An entity whose key was never set matches nothing, not even
// an empty `key`.
template <typename T>
T* FindLive(int32_t type, const char* key, const std::optional<std::string>& (*keyOf)(T*)) {
    if (key == nullptr || ModelList == nullptr)
        return nullptr;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE || entity->Type() != type)
            continue;
        T* typed = dynamic_cast<T*>(entity);
        if (typed == nullptr)
            continue;
        const std::optional<std::string>& k = keyOf(typed);
        if (k && *k == key)
            return typed;
    }
    return nullptr;
}

const std::optional<std::string>& SolidKey(SolidClass* s) {
    return s->data.PartKey;
}
// Groups keep the catalogue key in text slot 0 and the protocol in slot 1; StoreIdentity and
// IdentityOf rely on the same numbering.
const std::optional<std::string>& GroupKey(GroupClass* g) {
    return g->CatalogueText(0);
}
// A calculation has no separate key field: its name serves as the key and its expression as the
// protocol.
const std::optional<std::string>& CalculationKey(CalculationClass* c) {
    return c->Name();
}

// The protocol slot of whichever catalogue object the entity is; null for any other.
struct Identity {
    // Two kinds of absence are kept apart: a null pointer means the entity is no catalogue object,
    // while a pointer to an empty optional means it is one whose text was never set. Both pointers
    // refer into the entity and last no longer than it does.
    const std::optional<std::string>* key = nullptr;
    const std::optional<std::string>* protocol = nullptr;
};

Identity IdentityOf(EntData* entity) {
    if (auto* s = dynamic_cast<SolidClass*>(entity); s != nullptr && entity->Type() == ENT_SOLID)
        return {&s->data.PartKey, &s->data.PartText};
    if (auto* g = dynamic_cast<GroupClass*>(entity); g != nullptr)
        return {&g->CatalogueText(0), &g->CatalogueText(1)};
    if (auto* c = dynamic_cast<CalculationClass*>(entity); c != nullptr)
        return {&c->Name(), &c->Expression()};
    return {};
}

// Reads the part file into one solid: its id, or -1 (nothing of it left).
int32_t ReadPart(const char* path, const char* name, EntData** solid) {
    // The three calls must come in this order. The result of the read is not tested because
    // cadis_EndPart gives -1 after a failed read as well, and it must run in either case to take
    // out the solids the read made.
    cadis_BeginPart();
    cadis_ReadC3D(path);
    return cadis_EndPart(name, solid, false);
}

// Shared check made before anything is read or changed. The path is required, while key, protocol
// and name may be null but, if given, must be terminated within the limit.
bool ValidArguments(const char* call, const char* path, const char* key, const char* protocol,
                    const char* name) {
    if (ModelList == nullptr)
        return Refuse(call, "no document is open") != 0;
    if (!Usable(path))
        return Refuse(call, "no usable part file path") != 0;
    if (!Optional(key) || !Optional(protocol) || !Optional(name))
        return Refuse(call, "a text is unterminated") != 0;
    return true;
}

// The entities that follow the marker in the model list (all of it without one).
std::vector<EntData*> EntitiesAfter(EntData* marker) {
    // The result is a snapshot, so callers can change the model list or delete layers while they
    // go over it.
    std::vector<EntData*> after;
    bool past = marker == nullptr;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (past && entity != nullptr)
            after.push_back(entity);
        // Tested after the push, so the marker itself is left out. A marker that is no longer in
        // the list gives an empty result.
        if (entity == marker)
            past = true;
    }
    return after;
}

// The group's name from a name record of kind 3: its first, third and second texts.
std::optional<std::string> GroupName(const void* names, int nameKind) {
    // Only kind 3 is read as an array of at least three text pointers; a caller passing 3 must
    // supply that many. One unusable text drops the whole name rather than giving a partial one.
    if (names == nullptr || nameKind != 3)
        return std::nullopt;
    const auto* words = static_cast<const char* const*>(names);
    std::string joined;
    // The order is first, third, second: {"A", "B", "C"} gives "A C B". The test on `slot` puts a
    // space before the later texts even when the first is empty, so {"", "B", "C"} gives " C B".
    for (int slot : {0, 2, 1}) {
        const char* text = words[slot];
        if (!Usable(text))
            return std::nullopt;
        if (!joined.empty() || slot != 0)
            joined += ' ';
        joined += text;
    }
    return joined;
}

// The active work plane's axes, set to the world's while a drawing is read
// and given back on every way out.
class WorldPlaneScope {
  public:
    // Without an active plane the saved axes keep their defaults, the world's own, so LayIntoPlane
    // then has nothing to turn.
    WorldPlaneScope() {
        if (ActivePlane == nullptr)
            return;
        x_ = ActivePlane->XAxis();
        y_ = ActivePlane->YAxis();
        normal_ = ActivePlane->Normal();
        Set(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    }
    ~WorldPlaneScope() { Set(x_, y_, normal_); }
    // A copy would write the saved axes back a second time when it is destroyed, possibly while
    // the drawing is still being read. The scope is therefore built in place with emplace.
    WorldPlaneScope(const WorldPlaneScope&) = delete;
    WorldPlaneScope& operator=(const WorldPlaneScope&) = delete;

    // These give the saved axes of the work plane, not the active ones, which are the world's as
    // long as the scope lives.
    const Pt3D& XAxis() const { return x_; }
    const Pt3D& Normal() const { return normal_; }

  private:
    static void Set(const Pt3D& x, const Pt3D& y, const Pt3D& normal) {
        if (ActivePlane == nullptr)
            return;
        ActivePlane->XAxis() = x;
        ActivePlane->YAxis() = y;
        ActivePlane->Normal() = normal;
        ActivePlane->UpdateDisplayAxes();
    }

    Pt3D x_{1, 0, 0};
    Pt3D y_{0, 1, 0};
    Pt3D normal_{0, 0, 1};
};

// Turns the group from the world's XY plane into the work plane's
// orientation: its normal first, then its X axis.
void LayIntoPlane(GroupClass* group, const Pt3D& xAxis, const Pt3D& normal) {
    // The first turn takes Z onto the normal and carries the world's X axis to `v`; the second
    // takes `v` onto the plane's X axis. With normal (1,0,0) and X axis (0,1,0), the first turn
    // sends X to (0,0,-1), and the second, about (1,0,0), brings that to (0,1,0) while the normal
    // stays put. Turning X first would let the second turn move it again.
    Matrix3D m1;
    m1.RotationBetween(Pt3D(0, 0, 1), normal);
    group->Transform(2, m1);
    Pt3D v;
    Matrix3D_TransformPoint(&v, Pt3D(1, 0, 0), m1);
    Matrix3D m2;
    m2.RotationBetween(v, xAxis);
    group->Transform(2, m2);
}

// Reads the DXF file and gathers what it brought into a new group (not yet
// in the model list); null, with the model unchanged, when the file is
// refused. `plane` holds the work plane's axes while the drawing is read.
GroupClass* ReadGroup(const char* call, const char* path, int layerOption, uint32_t nameText, bool* read,
                      std::optional<WorldPlaneScope>* plane) {
    // The tail before the read marks where the drawing's entities will start. It is null for an
    // empty model, which EntitiesAfter takes to mean the whole list.
    EntData* marker = ModelList->TailEntity();
    {
        kelDXFFilterC filter;
        filter.CreateLayers = 1;
        filter.KeepEmptyLayers = 0;
        filter.DisplayAllLayers = 1;
        filter.Units = 0;
        filter.LayerOption = layerOption != 0 ? 2 : 0;
        // While the drawing is read, catalogue layers already in the model go by their numbers, as
        // the drawing's own layers do. The call must come before the read, and cadis_NameLayers
        // must follow it with the same renames, or the model would be left with numbered layers.
        const CadisLayerRenames renames = cadis_NumberLayers();
        // The scope is built in the caller's optional, so the world axes stay active after this
        // function returns and the caller can still ask for the saved ones. The work plane comes
        // back when the caller's optional is destroyed.
        plane->emplace();
        *read = DXFIN_ReadFile(FileSpec(path), 1, &filter) != 0;
        // The file is used up by the read: it is deleted whether or not the read succeeded.
        std::remove(path);
        // The layers take their names again whether or not the drawing was read.
        cadis_NameLayers(marker, renames);
    }
    if (!*read) {
        Refuse(call, "the DXF file could not be read");
        return nullptr;
    }
    int32_t status = 0;
    EntData* made = nullptr;
    entapi_CreateGroup(&status, IString_GetString(nameText), &made);
    auto* group = dynamic_cast<GroupClass*>(made);
    if (group == nullptr) {
        // Whatever was made is not a group and is in nobody's hands, so it is freed here; deleting
        // null does nothing. `*read` stays true, which lets the caller tell this case from a
        // refused file.
        delete made;
        Refuse(call, "the group could not be made; the entities read stay as they are");
        return nullptr;
    }
    group->SetMemberLayerFlag(1);
    const std::vector<EntData*> entities = EntitiesAfter(marker);
    // Polygons come first, filled in the background colour, so that what
    // follows them in the group is drawn over them.
    const Color8 background = prefs_Port().GetBackgroundColor();
    for (EntData* entity : entities)
        if (auto* polygon = dynamic_cast<PolyClass*>(entity);
            polygon != nullptr && entity->Type() == ENT_POLY) {
            polygon->Block().fillColor = background;
            entapi_AddToGroup(&status, entity, group);
        }
    // The second pass skips just what the first one took, so each entity is added to the group
    // once.
    for (EntData* entity : entities) {
        if (entity->Type() == ENT_POLY && dynamic_cast<PolyClass*>(entity) != nullptr)
            continue;
        // The catalogue's texts come in the default font, a quarter taller.
        if (auto* text = dynamic_cast<TextClass*>(entity); text != nullptr && entity->Type() == ENT_TEXT) {
            text->SetFontId(font_IdOfIndex(font_DefaultIndex()));
            // The product is computed in single precision and then widened: a height of 2.0
            // becomes 2.5, and finer heights are rounded to about seven digits.
            text->SetHeight(static_cast<double>(static_cast<float>(text->Height()) * 1.25f));
            text->Update();
        }
        entapi_AddToGroup(&status, entity, group);
    }
    group->Update();
    return group;
}

// A null key or protocol leaves its slot unset, and a group without a key cannot be found by
// cadis_FindGroup. The level loses its fraction toward zero: 10.9 is stored as 10, and 0.5 as 0,
// which cadis_OrderGroups treats as no level. The cast relies on the range check in
// Valid2dArguments.
void StoreIdentity(GroupClass* group, const char* key, const char* protocol, double level,
                   const std::optional<std::string>& name) {
    if (key != nullptr)
        group->SetCatalogueText(0, std::string(key));
    if (protocol != nullptr)
        group->SetCatalogueText(1, std::string(protocol));
    group->SetOrderNumber(static_cast<int32_t>(std::trunc(level)));
    if (name)
        group->SetName(name->c_str());
}

// Records the group and its members as new in the open undo command.
void RecordNew(GroupClass* group) {
    for (EntData* member : group->LiveMembers())
        member->Undo(UNDO_REMOVE, 0);
    group->Undo(UNDO_REMOVE, 0);
}

bool Valid2dArguments(const char* call, const char* path, const char* key, const char* protocol,
                      double level) {
    if (!ValidArguments(call, path, key, protocol, nullptr))
        return false;
    // A cast to int32_t of NaN, infinity or a number out of range is undefined, so these are
    // refused before StoreIdentity makes it. 2147483647.5 still passes, since it truncates to
    // 2147483647.
    if (!std::isfinite(level) || std::fabs(level) >= 2147483648.0)
        return Refuse(call, "the level is not a 32-bit number") != 0;
    return true;
}

}  // namespace

// Like the two lookups below, returns null for a null key or when no document is open, so callers
// can pass an optional key straight in.
SolidClass* cadis_FindPart(const char* key) {
    return FindLive<SolidClass>(ENT_SOLID, key, SolidKey);
}

GroupClass* cadis_FindGroup(const char* key) {
    return FindLive<GroupClass>(ENT_GROUP, key, GroupKey);
}

CalculationClass* cadis_FindCalculation(const char* key) {
    return FindLive<CalculationClass>(ENT_CALCULATION, key, CalculationKey);
}

const char* cadis_LayerName(int number) {
    return number >= 0 && number < kLayerCount ? kLayers[number].name : nullptr;
}

// Translates a catalogue colour, 0 to 8, into the model's colour index: 3 becomes 4, for example.
// Numbers outside the range, kContrast among them, give 1, so callers must resolve kContrast
// first.
int cadis_MapColor(int catalogueColor) {
    static const int kIndex[] = {0, 2, 8, 4, 5, 3, 7, 1, 6};
    return catalogueColor >= 0 && catalogueColor <= 8 ? kIndex[catalogueColor] : 1;
}

// Only pure black counts as black: a background of (0,0,0) gives catalogue colour 7, index 1, and
// every other one gives colour 0, index 0.
int cadis_ContrastColor() {
    const Color8 background = prefs_Port().GetBackgroundColor();
    const bool black = background.red == 0 && background.green == 0 && background.blue == 0;
    return cadis_MapColor(black ? 7 : 0);
}

CadisLayerRenames cadis_NumberLayers() {
    CadisLayerRenames renames;
    if (CurrentLayerTable == nullptr)
        return renames;
    // The ids present before the read are kept so that cadis_NameLayers can tell the layers the
    // read made from a user's own layer that happens to be called "5".
    renames.before = CurrentLayerTable->CollectIds(LAYER_ALL_KINDS, 1, -1);
    // Starts at 1, so layer 0, OUTLINE, keeps its name during the read.
    for (int n = 1; n < kLayerCount; ++n) {
        const int16_t id = LayerNamed(kLayers[n].name);
        // A number already taken as a layer name is left to its owner; renaming would give two
        // layers the same name. The pair is recorded only when the rename is done, so that just
        // those are renamed back.
        if (id < 0 || LayerNamed(std::to_string(n)) >= 0)
            continue;
        CurrentLayerTable->Rename(id, std::to_string(n).c_str());
        renames.numbered.emplace_back(id, n);
    }
    return renames;
}

void cadis_NameLayers(EntData* marker, const CadisLayerRenames& renames) {
    if (CurrentLayerTable == nullptr)
        return;
    // This has to come first: once the earlier layers have their names again, a layer still
    // bearing a number is either one the read made or one in `renames.before`, and the loop below
    // keeps only the former.
    for (const auto& [id, n] : renames.numbered)
        CurrentLayerTable->Rename(id, kLayers[n].name);
    const std::vector<EntData*> read = ModelList != nullptr ? EntitiesAfter(marker) : std::vector<EntData*>();
    const int contrast = cadis_ContrastColor();
    for (int n = 0; n < kLayerCount; ++n) {
        const int16_t id = LayerNamed(std::to_string(n));
        const bool made =
            id >= 0 && std::find(renames.before.begin(), renames.before.end(), id) == renames.before.end();
        if (!made)
            continue;
        // A catalogue layer an earlier part made takes this part's entities
        // too, and the layer the read made for them goes again.
        if (const int16_t named = LayerNamed(kLayers[n].name); named >= 0) {
            // Layer 0 can come this way: if OUTLINE exists from an earlier part and the read makes
            // a layer "0", the entities move to OUTLINE. The emptied layer is deleted only if
            // nothing else in the model is on it.
            for (EntData* entity : read)
                if (entity->Flags().layer == id)
                    entity->Flags().layer = named;
            if (CurrentLayerTable->CountEntities(id) == 0)
                CurrentLayerTable->DeleteLayer(id, 0, 0);
            continue;
        }
        // Only a layer the read made gets the catalogue colour, so a colour the user has since
        // given an existing catalogue layer is kept. kContrast is settled against the background
        // at this moment.
        CurrentLayerTable->Rename(id, kLayers[n].name);
        const int color = kLayers[n].color;
        CurrentLayerTable->SetColorIndex(id, color == kContrast ? contrast : cadis_MapColor(color));
    }
    // Patterns are set on the entities just read, not on the layers, so older entities on the same
    // layer are untouched. This runs after the renaming and merging because it finds the layers by
    // their catalogue names.
    for (int n : kPatterned) {
        const int16_t id = LayerNamed(kLayers[n].name);
        if (id < 0)
            continue;
        for (EntData* entity : read)
            if (entity->Flags().layer == id) {
                int32_t status = 0;
                entapi_SetPattern(&status, entity, kLayers[n].pattern);
            }
    }
}

void cadis_OrderGroups() {
    if (ModelList == nullptr)
        return;
    constexpr std::size_t kMostGroups = 512;
    std::vector<EntListElement*> levelled;
    // Elements are gathered first and moved afterwards, since moving them during the walk would
    // change the list being walked. Groups with order number 0 are not gathered, and the walk
    // stops at 512 levelled groups; the rest keep their places.
    for (EntListElement* e = ModelList->GetHead(); e != nullptr && levelled.size() < kMostGroups;
         e = e->Next())
        if (auto* g = dynamic_cast<GroupClass*>(e->GetEntity()); g != nullptr && g->OrderNumber() != 0)
            levelled.push_back(e);
    // Sorted from highest to lowest because each move below goes to the head, in front of the one
    // before. Levels 10, 30, 20 are sorted to 30, 20, 10, and after the moves the list starts 10,
    // 20, 30, followed by everything else.
    std::stable_sort(levelled.begin(), levelled.end(), [](EntListElement* a, EntListElement* b) {
        return static_cast<GroupClass*>(a->GetEntity())->OrderNumber() >
               static_cast<GroupClass*>(b->GetEntity())->OrderNumber();
    });
    for (EntListElement* e : levelled)
        ModelList->MoveToHead(e);
}

void cadis_ResetCursor() {
    g_cursor = 0;
}

// Reads the part file into a solid on the current layer and gives it the key and protocol by which
// later calls find it. The unnamed parameters are not used but belong to the signature callers
// rely on.
CADIS_EXPORT int InsertPart(const char* path, const char* key, const char* protocol, int, int,
                            const char* name, int, int) {
    if (!ValidArguments("InsertPart", path, key, protocol, name))
        return 0;
    EntData* made = nullptr;
    const int32_t id = ReadPart(path, name, &made);
    std::remove(path);
    auto* solid = dynamic_cast<SolidClass*>(made);
    if (id == -1 || solid == nullptr)
        return Refuse("InsertPart", "the part file gave no single solid");
    solid->Flags().layer = ent_Services().CurrentLayer();
    {
        UndoCommandScope command(IString_GetString(CADIS_TEXT_INSERT_PART));
        solid->Undo(UNDO_REMOVE, 0);
    }
    // Part files are in millimetres and the model in inches: an edge of 50.8 becomes 2.
    cadis_ScalePart(solid);
    if (key != nullptr)
        solid->data.PartKey = key;
    if (protocol != nullptr)
        solid->data.PartText = protocol;
    solid->DrawAs(1);
    return 1;
}

CADIS_EXPORT int ChangePart(const char* path, const char* key, const char* protocol, int, int,
                            const char* name, int, int) {
    if (!ValidArguments("ChangePart", path, key, protocol, name))
        return 0;
    // Looked up before the read, while the old solid is the only candidate; the new one gets the
    // key further down. A null key finds nothing and ends here, so `key` is not null from this
    // point on.
    SolidClass* old = cadis_FindPart(key);
    if (old == nullptr) {
        // Nothing is read for a key that names no part: the model stays as it was.
        std::remove(path);
        return Refuse("ChangePart", "no part has this key");
    }
    EntData* made = nullptr;
    const int32_t id = ReadPart(path, name, &made);
    auto* solid = dynamic_cast<SolidClass*>(made);
    if (id == -1 || solid == nullptr) {
        std::remove(path);
        return Refuse("ChangePart", "the part file gave no single solid");
    }
    cadis_ScalePart(solid);
    {
        UndoCommandScope command(IString_GetString(CADIS_TEXT_CHANGE_PART));
        // The replacement is saved for Undo before the links are moved from the old solid to the
        // new one.
        undo_SaveReplace(old, solid);
        link_ReplaceEntity(old, solid);
        // The new solid takes over the old one's face and edge ids so that what refers to them by
        // id still has something to match. Where the old solid has none, the new one keeps its
        // own.
        const std::vector<int32_t>& faces = old->FaceIds();
        if (!faces.empty())
            solid->FaceIds() = faces;
        if (!old->data.EdgeIds.empty())
            solid->data.EdgeIds = old->data.EdgeIds;
        // The old solid keeps its texts: the lookups pass over deleted
        // solids, and an Undo that brings it back finds it by its key again.
        if (old->Undo(UNDO_FLAG, UNDO_FLAG_DELETE) == 0)
            old->Flags().SetDeleteState(ENT_DELETED);
        solid->Flags().hiddenState = old->Flags().hiddenState;
        solid->Pen() = old->Pen();
        solid->Flags().layer = old->Flags().layer;
        link_Propagate(1, solid);
        solid->data.PartKey = key;
        if (protocol != nullptr)
            solid->data.PartText = protocol;
        solid->Undo(UNDO_REMOVE, 0);
    }
    // The selection may still hold the solid that has just been deleted, so it is cleared before
    // links are regenerated and the screen is brought up to date.
    if (gSelect != nullptr)
        gSelect->DeselectAll(true);
    link_RegenerateDirty(0);
    old->DrawAs(0);
    solid->DrawAs(1);
    return 1;
}

// Takes the key before the path, the reverse of InsertPart, and passes them on in InsertPart's
// order.
CADIS_EXPORT int InsertShaft(const char* key, const char* path, int, const char* protocol, int,
                             const char* name, int, int) {
    return InsertPart(path, key, protocol, 0, 0, name, 0, 0);
}

CADIS_EXPORT int ChangeShaft(int, int, int, int, int, int, int) {
    return 0;
}

CADIS_EXPORT int Insert2dPart(const char* path, const char* key, const char* protocol, int layerOption,
                              const void* names, int nameKind, int, int, int, int, double level) {
    if (!Valid2dArguments("Insert2dPart", path, key, protocol, level))
        return 0;
    bool read = false;
    std::optional<WorldPlaneScope> plane;
    GroupClass* group =
        ReadGroup("Insert2dPart", path, layerOption, CADIS_TEXT_GROUP_INSERTED, &read, &plane);
    // A null group after a successful read still counts as success, since the drawing's entities
    // stay in the model ungrouped. 0 is returned only when the file itself was refused.
    if (group == nullptr)
        return read ? 1 : 0;
    StoreIdentity(group, key, protocol, level, GroupName(names, nameKind));
    // Members were read in world coordinates, so the group is turned into the work plane before it
    // is appended and drawn. `plane` still holds the saved axes here, and the work plane itself is
    // restored on return.
    LayIntoPlane(group, plane->XAxis(), plane->Normal());
    ModelList->Append(group);
    {
        UndoCommandScope command(IString_GetString(CADIS_TEXT_INSERT_2D));
        RecordNew(group);
    }
    cadis_OrderGroups();
    group->DrawAs(1);
    return 1;
}

CADIS_EXPORT int Change2dPart(const char* path, const char* key, const char* protocol, int layerOption,
                              const void* names, int nameKind, int, int, int, int, double level) {
    if (!Valid2dArguments("Change2dPart", path, key, protocol, level))
        return 0;
    GroupClass* old = cadis_FindGroup(key);
    if (old == nullptr) {
        // Nothing is read for a key that names no group: the model stays as it was.
        std::remove(path);
        return Refuse("Change2dPart", "no group has this key");
    }
    bool read = false;
    std::optional<WorldPlaneScope> plane;
    // Unlike in Insert2dPart, any missing group is a failure here, because the old group has not
    // been replaced; it stays live and unchanged.
    GroupClass* group = ReadGroup("Change2dPart", path, layerOption, CADIS_TEXT_GROUP_CHANGED, &read, &plane);
    if (group == nullptr)
        return 0;
    // The old group's placement, which holds the work plane it was laid into,
    // carries the new group's corners and members.
    group->Transform(2, old->AccumulatedTransform());
    StoreIdentity(group, key, protocol, level, GroupName(names, nameKind));
    ModelList->Append(group);
    {
        UndoCommandScope command(IString_GetString(CADIS_TEXT_CHANGE_2D));
        if (old->Undo(UNDO_FLAG, UNDO_FLAG_DELETE) == 0)
            old->Flags().SetDeleteState(ENT_DELETED);
        RecordNew(group);
    }
    cadis_OrderGroups();
    if (gSelect != nullptr)
        gSelect->DeselectAll(true);
    link_RegenerateDirty(0);
    old->DrawAs(0);
    group->DrawAs(1);
    return 1;
}

// The flag is inverted: `x` of 0 asks for layer option 1, anything else for 0. Symbols and formats
// go in at level 10 and pass no name record, so the group keeps the name it was made with. The
// three wrappers below work alike.
CADIS_EXPORT int InsertSymbol(const char* path, const char* key, const char* protocol, int x) {
    return Insert2dPart(path, key, protocol, x == 0 ? 1 : 0, nullptr, 0, 0, 0, 0, 0, 10.0);
}
CADIS_EXPORT int ChangeSymbol(const char* path, const char* key, const char* protocol, int x) {
    return Change2dPart(path, key, protocol, x == 0 ? 1 : 0, nullptr, 0, 0, 0, 0, 0, 10.0);
}
CADIS_EXPORT int InsertFormat(const char* path, const char* key, const char* protocol, int x) {
    return Insert2dPart(path, key, protocol, x == 0 ? 1 : 0, nullptr, 0, 0, 0, 0, 0, 10.0);
}
CADIS_EXPORT int ChangeFormat(const char* path, const char* key, const char* protocol, int x) {
    return Change2dPart(path, key, protocol, x == 0 ? 1 : 0, nullptr, 0, 0, 0, 0, 0, 10.0);
}

// Each call hands out the key and protocol of one selected object; the caller repeats it until it
// returns 0. Then `*size` tells why: 0 means the selection is used up and has been cleared, a
// larger value than was passed in is the size both buffers need. `*size` applies to each buffer,
// not to their sum.
CADIS_EXPORT int GetPart(char* key, char* protocol, int* size) {
    if (key == nullptr || protocol == nullptr || size == nullptr || *size < 0)
        return Refuse("GetPart", "no buffers or a negative size");
    const int32_t count = gSelect != nullptr ? gSelect->Count() : 0;
    while (true) {
        if (g_cursor >= count) {
            if (gSelect != nullptr)
                gSelect->DeselectAll(true);
            *size = 0;
            g_cursor = 0;
            return 0;
        }
        EntData* entity = gSelect->Record(g_cursor).entity;
        Identity id = IdentityOf(entity);
        // A selected solid without a protocol of its own may be part of a larger one, so the key
        // and protocol are taken from its top solid instead. Without a top solid the record is
        // skipped like any other that has no protocol.
        if (id.protocol != nullptr && !*id.protocol && entity->Type() == ENT_SOLID) {
            EntData* top = link_Services().Solid_FindTopSolid(entity);
            id = top != nullptr ? IdentityOf(top) : Identity{};
        }
        if (id.protocol == nullptr || !*id.protocol) {
            ++g_cursor;
            continue;
        }
        const std::string k = *id.key ? **id.key : std::string();
        const std::string& p = **id.protocol;
        const std::size_t longer = std::max(k.size(), p.size());
        // The comparison leaves room for the terminator: a 2-character key and a 10-character
        // protocol need 11 bytes, so 10 is turned down and `*size` becomes 11. The cursor is not
        // advanced, so the next call offers the same object again.
        if (longer >= static_cast<std::size_t>(*size)) {
            *size = static_cast<int>(longer + 1);
            return 0;
        }
        std::memcpy(key, k.c_str(), k.size() + 1);
        std::memcpy(protocol, p.c_str(), p.size() + 1);
        ++g_cursor;
        return 1;
    }
}

// The key is tried on solids, then groups, then calculations, and the first match wins.
// GetProtocol searches in the same order, so both reach the same object when kinds share a key.
CADIS_EXPORT int ConnectProtocol(const char* key, const char* protocol) {
    if (!Usable(key) || !Usable(protocol))
        return Refuse("ConnectProtocol", "a text is missing or unterminated");
    if (SolidClass* s = cadis_FindPart(key)) {
        s->data.PartText = protocol;
        return 1;
    }
    if (GroupClass* g = cadis_FindGroup(key)) {
        g->SetCatalogueText(1, std::string(protocol));
        return 1;
    }
    if (CalculationClass* c = cadis_FindCalculation(key)) {
        c->SetExpression(std::string(protocol));
        return 1;
    }
    return Refuse("ConnectProtocol", "no object has this key");
}

CADIS_EXPORT int GetProtocol(const char* key, char* buffer, int* size) {
    if (!Usable(key) || buffer == nullptr || size == nullptr || *size < 0) {
        // Zero marks a real failure. When the buffer is merely too small the call also returns 0,
        // but with the needed size here, which is at least 1.
        if (size != nullptr)
            *size = 0;
        return Refuse("GetProtocol", "no key, no buffer or a negative size");
    }
    EntData* found = cadis_FindPart(key);
    if (found == nullptr)
        found = cadis_FindGroup(key);
    if (found == nullptr)
        found = cadis_FindCalculation(key);
    if (found == nullptr) {
        *size = 0;
        return Refuse("GetProtocol", "no object has this key");
    }
    // The slot cannot be null, since the three lookups return only kinds that IdentityOf knows.
    // The text in it may be unset; that is handed out as an empty string with result 1 and still
    // needs a buffer of one byte.
    const std::optional<std::string>& p = *IdentityOf(found).protocol;
    const std::size_t length = p ? p->size() : 0;
    if (length >= static_cast<std::size_t>(*size)) {
        *size = static_cast<int>(length + 1);
        return 0;
    }
    std::memcpy(buffer, p ? p->c_str() : "", length + 1);
    return 1;
}

// Reports success but hands out a null handle, so a caller has to cope with having no window.
CADIS_EXPORT int GetMainHwnd(void** window) {
    if (window != nullptr)
        *window = nullptr;
    return 1;
}

// All three texts are required here, unlike in the part calls, where key, protocol and name may be
// null.
CADIS_EXPORT int InsertCalculation(const char* key, const char* expression, const char* name) {
    if (!Usable(key) || !Usable(expression) || !Usable(name))
        return Refuse("InsertCalculation", "a text is missing or unterminated");
    return calculation_Insert(key, expression, name) != nullptr ? 1 : 0;
}

CADIS_EXPORT int ChangeCalculation(const char* key, const char* expression, const char* name) {
    if (!Usable(key) || !Usable(expression) || !Usable(name))
        return Refuse("ChangeCalculation", "a text is missing or unterminated");
    return calculation_Change(key, expression, name);
}

CADIS_EXPORT int InsertAssembly() {
    return 0;
}
CADIS_EXPORT int ChangeAssembly() {
    return 0;
}
CADIS_EXPORT int GetAssembly() {
    return 0;
}
CADIS_EXPORT int GetAllParts() {
    return 0;
}
CADIS_EXPORT int ExportModelFile() {
    return 0;
}
CADIS_EXPORT int RenamePart() {
    return 0;
}
CADIS_EXPORT int InsertFeature() {
    return 0;
}
CADIS_EXPORT int ChangeFeature() {
    return 0;
}
CADIS_EXPORT int InsertParamPart() {
    return 0;
}
CADIS_EXPORT int ChangeParamPart() {
    return 0;
}
CADIS_EXPORT int GetParameterList() {
    return 1;
}

// Gives the addresses of the exported functions as one static table, which stays valid for the
// life of the library. A new export has to be added by hand, but the count follows from the array.
// `count` may be null.
const void* const* cadis_Exports(int* count) {
    static const void* const exports[] = {
        reinterpret_cast<const void*>(&InsertPart),        reinterpret_cast<const void*>(&ChangePart),
        reinterpret_cast<const void*>(&InsertShaft),       reinterpret_cast<const void*>(&ChangeShaft),
        reinterpret_cast<const void*>(&GetPart),           reinterpret_cast<const void*>(&ConnectProtocol),
        reinterpret_cast<const void*>(&GetProtocol),       reinterpret_cast<const void*>(&GetMainHwnd),
        reinterpret_cast<const void*>(&InsertCalculation), reinterpret_cast<const void*>(&ChangeCalculation),
        reinterpret_cast<const void*>(&InsertAssembly),    reinterpret_cast<const void*>(&ChangeAssembly),
        reinterpret_cast<const void*>(&GetAssembly),       reinterpret_cast<const void*>(&GetAllParts),
        reinterpret_cast<const void*>(&ExportModelFile),   reinterpret_cast<const void*>(&RenamePart),
        reinterpret_cast<const void*>(&InsertFeature),     reinterpret_cast<const void*>(&ChangeFeature),
        reinterpret_cast<const void*>(&InsertParamPart),   reinterpret_cast<const void*>(&ChangeParamPart),
        reinterpret_cast<const void*>(&GetParameterList),  reinterpret_cast<const void*>(&Insert2dPart),
        reinterpret_cast<const void*>(&Change2dPart),      reinterpret_cast<const void*>(&InsertSymbol),
        reinterpret_cast<const void*>(&ChangeSymbol),      reinterpret_cast<const void*>(&InsertFormat),
        reinterpret_cast<const void*>(&ChangeFormat),
    };
    if (count != nullptr)
        *count = static_cast<int>(sizeof exports / sizeof exports[0]);
    return exports;
}

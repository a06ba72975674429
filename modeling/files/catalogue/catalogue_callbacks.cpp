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
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/catalogue/c3d_reader.h"
#include "modeling/files/dxfpart/dxfin_reader.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"

#define CADIS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr const char* kSource = "catalogue_callbacks.cpp";

int32_t g_cursor = 0;

constexpr int kLayerCount = 41;
constexpr const char* kLayerNames[kLayerCount] = {
    "OUTLINE",    "SCREW",      "HATCH",       "HELP",       "AXIS",      "DIMENSION",  "FAT",
    "INVISIBLE",  "TEXT",       "STAMP",       "INFOPOINT",  "EXTREME",   "BOM",        "FATAXIS",
    "INFIRM",     "HIDE_BLOCK", "DIMHIDDEN",   "CONS",       "INOUTLINE", "TEXT1",      "TEXT2",
    "TEXT3",      "PATH",       "SPEED",       "ACCEL",      "PROF_FRM1", "PROF_FRM2",  "PROF_FRM3",
    "PROF_TTBL1", "PROF_TTBL2", "PROF_TTBL3",  "PROF_TTBL4", "PROF_DIMA", "PROF_DIMB",  "PROF_HIDEB",
    "BOM_TEXT",   "BOM_LINE",   "BOM_HEADING", "BOM_BORDER", "REVISION",  "HYDRAULICS",
};

// Renames the layer named `from`, when there is one.
void RenameLayer(const std::string& from, const char* to) {
    if (CurrentLayerTable == nullptr)
        return;
    const int16_t id = CurrentLayerTable->FindByName(from.c_str(), 1, -1);
    if (id >= 0)
        CurrentLayerTable->Rename(id, to);
}

// A text the caller may hand over: present and terminated within the limit.
bool Usable(const char* text) {
    return text != nullptr && ::strnlen(text, CADIS_TEXT_LIMIT) < static_cast<std::size_t>(CADIS_TEXT_LIMIT);
}

// An optional text: absent, or usable.
bool Optional(const char* text) {
    return text == nullptr || Usable(text);
}

int Refuse(const char* call, const char* why) {
    LOGGER_Error((std::string(call) + ": " + why).c_str(), kSource, __LINE__);
    return 0;
}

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
const std::optional<std::string>& GroupKey(GroupClass* g) {
    return g->CatalogueText(0);
}
const std::optional<std::string>& CalculationKey(CalculationClass* c) {
    return c->Name();
}

// The protocol slot of whichever catalogue object the entity is; null for any other.
struct Identity {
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
    cadis_BeginPart();
    cadis_ReadC3D(path);
    return cadis_EndPart(name, solid, false);
}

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
    std::vector<EntData*> after;
    bool past = marker == nullptr;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (past && entity != nullptr)
            after.push_back(entity);
        if (entity == marker)
            past = true;
    }
    return after;
}

// The group's name from a name record of kind 3: its first, third and second texts.
std::optional<std::string> GroupName(const void* names, int nameKind) {
    if (names == nullptr || nameKind != 3)
        return std::nullopt;
    const auto* words = static_cast<const char* const*>(names);
    std::string joined;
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

// Reads the DXF file and gathers what it brought into a new group (not yet
// in the model list); null, with the model unchanged, when the file is refused.
GroupClass* ReadGroup(const char* call, const char* path, uint32_t nameText, bool* read) {
    EntData* marker = ModelList->TailEntity();
    cadis_NumberLayers();
    *read = DXFIN_ReadFile(FileSpec(path), 1, nullptr) != 0;
    std::remove(path);
    // The layers take their names again whether or not the drawing was read.
    cadis_NameLayers(marker);
    if (!*read) {
        Refuse(call, "the DXF file could not be read");
        return nullptr;
    }
    int32_t status = 0;
    EntData* made = nullptr;
    entapi_CreateGroup(&status, IString_GetString(nameText), &made);
    auto* group = dynamic_cast<GroupClass*>(made);
    if (group == nullptr) {
        delete made;
        Refuse(call, "the group could not be made; the entities read stay as they are");
        return nullptr;
    }
    group->SetMemberLayerFlag(1);
    for (EntData* entity : EntitiesAfter(marker)) {
        // The catalogue's texts come in the default font, a quarter taller.
        if (auto* text = dynamic_cast<TextClass*>(entity); text != nullptr && entity->Type() == ENT_TEXT) {
            text->SetFontId(font_IdOfIndex(font_DefaultIndex()));
            text->SetHeight(static_cast<double>(static_cast<float>(text->Height()) * 1.25f));
            text->Update();
        }
        entapi_AddToGroup(&status, entity, group);
    }
    group->Update();
    return group;
}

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
    if (!std::isfinite(level) || std::fabs(level) >= 2147483648.0)
        return Refuse(call, "the level is not a 32-bit number") != 0;
    return true;
}

}  // namespace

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
    return number >= 0 && number < kLayerCount ? kLayerNames[number] : nullptr;
}

void cadis_NumberLayers() {
    for (int n = 1; n < kLayerCount; ++n)
        RenameLayer(kLayerNames[n], std::to_string(n).c_str());
}

void cadis_NameLayers(EntData*) {
    for (int n = 0; n < kLayerCount; ++n)
        RenameLayer(std::to_string(n), kLayerNames[n]);
}

void cadis_OrderGroups() {
    if (ModelList == nullptr)
        return;
    constexpr std::size_t kMostGroups = 512;
    std::vector<EntListElement*> levelled;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr && levelled.size() < kMostGroups;
         e = e->Next())
        if (auto* g = dynamic_cast<GroupClass*>(e->GetEntity()); g != nullptr && g->OrderNumber() != 0)
            levelled.push_back(e);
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
        undo_SaveReplace(old, solid);
        link_ReplaceEntity(old, solid);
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
    if (gSelect != nullptr)
        gSelect->DeselectAll(true);
    link_RegenerateDirty(0);
    old->DrawAs(0);
    solid->DrawAs(1);
    return 1;
}

CADIS_EXPORT int InsertShaft(const char* key, const char* path, int, const char* protocol, int,
                             const char* name, int, int) {
    return InsertPart(path, key, protocol, 0, 0, name, 0, 0);
}

CADIS_EXPORT int ChangeShaft(int, int, int, int, int, int, int) {
    return 0;
}

CADIS_EXPORT int Insert2dPart(const char* path, const char* key, const char* protocol, int, const void* names,
                              int nameKind, int, int, int, int, double level) {
    if (!Valid2dArguments("Insert2dPart", path, key, protocol, level))
        return 0;
    bool read = false;
    GroupClass* group = ReadGroup("Insert2dPart", path, CADIS_TEXT_GROUP_INSERTED, &read);
    if (group == nullptr)
        return read ? 1 : 0;
    StoreIdentity(group, key, protocol, level, GroupName(names, nameKind));
    ModelList->Append(group);
    {
        UndoCommandScope command(IString_GetString(CADIS_TEXT_INSERT_2D));
        RecordNew(group);
    }
    cadis_OrderGroups();
    group->DrawAs(1);
    return 1;
}

CADIS_EXPORT int Change2dPart(const char* path, const char* key, const char* protocol, int, const void* names,
                              int nameKind, int, int, int, int, double level) {
    if (!Valid2dArguments("Change2dPart", path, key, protocol, level))
        return 0;
    GroupClass* old = cadis_FindGroup(key);
    if (old == nullptr) {
        // Nothing is read for a key that names no group: the model stays as it was.
        std::remove(path);
        return Refuse("Change2dPart", "no group has this key");
    }
    bool read = false;
    GroupClass* group = ReadGroup("Change2dPart", path, CADIS_TEXT_GROUP_CHANGED, &read);
    if (group == nullptr)
        return 0;
    // The old group's placement carries the new group's corners and members.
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
    const std::optional<std::string>& p = *IdentityOf(found).protocol;
    const std::size_t length = p ? p->size() : 0;
    if (length >= static_cast<std::size_t>(*size)) {
        *size = static_cast<int>(length + 1);
        return 0;
    }
    std::memcpy(buffer, p ? p->c_str() : "", length + 1);
    return 1;
}

CADIS_EXPORT int GetMainHwnd(void** window) {
    if (window != nullptr)
        *window = nullptr;
    return 1;
}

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

// The catalogue's functions on the model (see catalogue_callbacks.h).
#include "modeling/files/catalogue/catalogue_callbacks.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/calculations/calculation.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/files/catalogue/c3d_reader.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/undolist.h"

#define CADIS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr const char* kSource = "catalogue_callbacks.cpp";

int32_t g_cursor = 0;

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
        reinterpret_cast<const void*>(&GetParameterList),
    };
    if (count != nullptr)
        *count = static_cast<int>(sizeof exports / sizeof exports[0]);
    return exports;
}

// The importer functions of the entity header and of the layer table (see entapi.h).
#include <string>

#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entapi/entapi_internal.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/layers/layer.h"

using namespace entapi_detail;

namespace {

// Sets and reads the name, colour, pen, display flags and layer of single entities, and finds,
// creates and changes the layers of the table behind CurrentLayerTable. Nearly all of the work
// happens in lambdas handed to Run, which turns an exception into kFail and copies the result to
// the optional status pointer. Layer names are resolved to ids through LayerNamed, except in
// entapi_SetLayerByName, which has its own lookup. Pattern names and the layer for symbol
// definitions come from the object behind entapi_Makers, whose defaults answer "none", so those
// paths must cope with -1 and false.
constexpr uint8_t kShowDefPoints = 0x01;
// Subtype 1 marks a definition; instances are subtype 2 and take layers like other entities.
constexpr uint8_t kSymbolDefinition = 1;

// The id of the named layer of the current table, -1 for none. The root item
// (id 0) answers to its own name too: it is a layer of the table, though no
// entity is ever put on it.
int16_t LayerNamed(const char* name) {
    // A missing table gives the same answer as an unknown name, so a result of 0 or more also
    // proves that CurrentLayerTable is not null. WithLayer and CreateLayerWith build on that.
    if (name == nullptr || CurrentLayerTable == nullptr)
        return -1;
    const int16_t id = CurrentLayerTable->FindByName(name, 1, -1);
    if (id >= 0)
        return id;
    const LayerItem* root = CurrentLayerTable->GetItem(0);
    // The root is compared here by exact, case-sensitive text, and only after the table's own
    // lookup has found nothing. Callers must therefore test for id >= 0, not id > 0, if the root
    // is to count as found.
    return root != nullptr && root->Name() != nullptr && std::string(root->Name()) == name ? 0 : -1;
}

// One setting of the named layer.
template <typename Apply>
int32_t WithLayer(int32_t* status, const char* name, Apply apply) {
    // The lookup runs inside Run, so an exception from it or from apply becomes kFail. An unknown
    // name fails before apply is called, leaving the table untouched.
    return Run(status, [&] {
        const int16_t id = LayerNamed(name);
        if (id < 0)
            return kFail;
        // The dereference needs no check of its own: LayerNamed answers -1 when there is no table.
        apply(*CurrentLayerTable, id);
        return kOk;
    });
}

bool IsSymbolDefinition(const EntData& entity) {
    return entity.Type() == ENT_SYMBOL && entity.IsSubType() == kSymbolDefinition;
}

// A symbol definition's layer is the symbol-construction layer; false when
// there is none and the definition keeps its layer.
void PutOnConstructionLayer(EntData& entity) {
    // The default makers answer -1 here, so until a symbol subsystem installs its own the
    // definition stays on the layer it has.
    const int16_t layer = entapi_Makers().SymbolConstructionLayer();
    if (layer >= 0)
        entity.SetLayer(layer, nullptr);
}

// Shared by both layer creators, which differ only in how the colour is given. The callback is a
// plain function pointer, so the colour travels as an untyped pointer: colorArg must point to the
// type that the callback casts it to, and must stay alive until this call returns.
int32_t CreateLayerWith(int32_t* status, const char* name, int16_t visible, int16_t flag,
                        void (*color)(LayerClass&, int16_t, const void*), const void* colorArg) {
    return Run(status, [&] {
        if (name == nullptr || *name == '\0' || CurrentLayerTable == nullptr)
            return kFail;
        LayerClass& table = *CurrentLayerTable;
        // An existing layer counts as success but is left as it is: the visibility, flag and
        // colour passed in are not applied to it. The root's name ends here too, so no second
        // layer of that name is added.
        if (LayerNamed(name) >= 0)
            return kOk;
        const int16_t id = table.AddLayer(name, 0, 1);
        // A refused layer must stop here, because the calls below all use the id.
        if (id < 0)
            return kFail;
        // The name serves as the layer's description too.
        if (LayerItem* item = table.GetItem(id))
            item->text2 = name;
        table.SetVisible(id, visible != 0 ? 1 : 0);
        // The last argument is the mask naming the flag to change; any nonzero input is reduced to
        // 1 first.
        table.SetFlags(id, flag != 0 ? 1 : 0, ENTAPI_LAYER_FLAG);
        color(table, id, colorArg);
        return kOk;
    });
}

}  // namespace

// ---- the header ----

int32_t entapi_SetColor(int32_t* status, EntData* entity, Color8 color) {
    return Run(status, [&] {
        if (entity == nullptr)
            return kFail;
        entity->SetColor(color);
        return kOk;
    });
}

// The getters of this section share one pattern: a null out argument fails at once, while a null
// entity still writes a neutral value (here a default Color8) and then fails. The caller's
// variable is thus defined even when the status is ignored.
int32_t entapi_GetColor(int32_t* status, EntData* entity, Color8* color) {
    return Run(status, [&] {
        if (color == nullptr)
            return kFail;
        *color = entity != nullptr ? entity->Pen().GetColor() : Color8();
        return entity != nullptr ? kOk : kFail;
    });
}

int32_t entapi_SetName(int32_t* status, EntData* entity, const char* name) {
    return Run(status, [&] {
        if (entity == nullptr || name == nullptr)
            return kFail;
        entity->SetName(name);
        return kOk;
    });
}

int32_t entapi_GetName(int32_t* status, EntData* entity, char* buffer, int32_t length) {
    return Run(status, [&] {
        if (buffer == nullptr || length <= 0)
            return kFail;
        // Emptied before the entity is checked, so a failed call still leaves a readable empty
        // string.
        buffer[0] = '\0';
        if (entity == nullptr)
            return kFail;
        entity->GetName(buffer, length);
        // Guarantees termination whatever GetName wrote; with a length of 1 the result is the
        // empty string.
        buffer[length - 1] = '\0';
        return kOk;
    });
}

int32_t entapi_SetShowDefPoints(int32_t* status, EntData* entity, int16_t on) {
    return Run(status, [&] {
        if (entity == nullptr)
            return kFail;
        // A reference into the entity's flags, so the assignment below changes the entity itself.
        // Only bit 0 moves: 0x05 switched off gives 0x04, and 0x04 switched on gives 0x05 again.
        uint8_t& options = entity->Flags().displayOptions;
        options = on != 0 ? static_cast<uint8_t>(options | kShowDefPoints)
                          : static_cast<uint8_t>(options & ~kShowDefPoints);
        return kOk;
    });
}

int32_t entapi_GetShowDefPoints(int32_t* status, EntData* entity, int16_t* on) {
    return Run(status, [&] {
        if (on == nullptr)
            return kFail;
        *on = entity != nullptr && (entity->Flags().displayOptions & kShowDefPoints) != 0 ? 1 : 0;
        return entity != nullptr ? kOk : kFail;
    });
}

int32_t entapi_SetLegacyByte(int32_t* status, EntData* entity, uint8_t value) {
    return Run(status, [&] {
        if (entity == nullptr)
            return kFail;
        // Stored as given and not interpreted here; entapi_GetLegacyByte reads the same field
        // back.
        entity->Flags().spare = value;
        return kOk;
    });
}

int32_t entapi_GetLegacyByte(int32_t* status, EntData* entity, uint8_t* value) {
    return Run(status, [&] {
        if (value == nullptr)
            return kFail;
        *value = entity != nullptr ? entity->Flags().spare : 0;
        return entity != nullptr ? kOk : kFail;
    });
}

int32_t entapi_SetPattern(int32_t* status, EntData* entity, const char* name) {
    return Run(status, [&] {
        if (entity == nullptr || name == nullptr)
            return kFail;
        const int16_t index = entapi_Makers().PatternIndex(name);
        // The pen holds the index in one byte, so the range is checked before the cast: 257 would
        // otherwise wrap to pattern 1. An unknown or too large index sets pattern 0 and reports
        // kFail, so the entity changes even on failure.
        entity->Pen().SetPattern(index >= 0 && index <= 255 ? static_cast<uint8_t>(index) : 0);
        return index >= 0 && index <= 255 ? kOk : kFail;
    });
}

// There is no length argument: the buffer must have room for ENTAPI_PATTERN_NAME_SIZE bytes, and
// longer names are cut to fit. A flag of 0 yields an empty string and kFail.
int32_t entapi_GetPatternName(int32_t* status, EntData* entity, char* buffer, int16_t flag) {
    return Run(status, [&] {
        if (buffer == nullptr)
            return kFail;
        buffer[0] = '\0';
        if (entity == nullptr || flag == 0)
            return kFail;
        std::string name;
        if (!entapi_Makers().PatternName(entity->Pen().GetPattern(), &name) || name.empty())
            return kFail;
        CopyText(buffer, ENTAPI_PATTERN_NAME_SIZE, name.c_str());
        return kOk;
    });
}

int32_t entapi_SetWeight(int32_t* status, EntData* entity, float weight) {
    return Run(status, [&] {
        if (entity == nullptr)
            return kFail;
        entity->Pen().SetWeight(weight);
        return kOk;
    });
}

int32_t entapi_SetWeightD(int32_t* status, EntData* entity, double weight) {
    // The pen works in float, so a double such as 0.1 is rounded and may not compare equal when
    // read back.
    return entapi_SetWeight(status, entity, static_cast<float>(weight));
}

int32_t entapi_GetWeight(int32_t* status, EntData* entity, float* weight) {
    return Run(status, [&] {
        if (weight == nullptr)
            return kFail;
        *weight = entity != nullptr ? entity->Pen().GetWeight() : 0.0f;
        return entity != nullptr ? kOk : kFail;
    });
}

int32_t entapi_SetPatScale(int32_t* status, EntData* entity, float scale) {
    return Run(status, [&] {
        if (entity == nullptr)
            return kFail;
        entity->Pen().SetPatScale(scale);
        return kOk;
    });
}

int32_t entapi_SetPatScaleD(int32_t* status, EntData* entity, double scale) {
    return entapi_SetPatScale(status, entity, static_cast<float>(scale));
}

int32_t entapi_GetPatScale(int32_t* status, EntData* entity, float* scale) {
    return Run(status, [&] {
        if (scale == nullptr)
            return kFail;
        *scale = entity != nullptr ? entity->Pen().GetPatScale() : 0.0f;
        return entity != nullptr ? kOk : kFail;
    });
}

// ---- layers ----

int16_t entapi_FindLayer(const char* name) {
    // Without a status to report through, this function does not use Run and needs its own catch;
    // an exception looks like an unknown name.
    try {
        return LayerNamed(name);
    } catch (...) {
        return -1;
    }
}

int32_t entapi_SetLayerByName(int32_t* status, EntData* entity, const char* name, int16_t create) {
    return Run(status, [&] {
        if (entity == nullptr)
            return kFail;
        // Tested before the name, so a definition ignores both name and create and succeeds even
        // with a null name.
        if (IsSymbolDefinition(*entity)) {
            PutOnConstructionLayer(*entity);
            return kOk;
        }
        if (name == nullptr || CurrentLayerTable == nullptr)
            return kOk;
        // Asks the table directly instead of through LayerNamed, so the fallback to the root's own
        // name does not apply here.
        int16_t id = CurrentLayerTable->FindByName(name, 1, -1);
        if (id < 0 && create != 0 && *name != '\0') {
            id = CurrentLayerTable->AddLayer(name, 0, 1);
            if (LayerItem* item = CurrentLayerTable->GetItem(id))
                item->text2 = name;
        }
        // Id 0 is the root, which takes no entities, and a negative id means no layer was found or
        // added. In both cases the entity keeps its layer and the status is still kOk, so success
        // does not prove that the layer changed.
        if (id > 0)
            entity->SetLayer(id, nullptr);
        return kOk;
    });
}

int32_t entapi_SetLayerId(int32_t* status, EntData* entity, int16_t id) {
    return Run(status, [&] {
        if (entity == nullptr)
            return kFail;
        // A definition ignores the id it is given, just as it ignores a name in
        // entapi_SetLayerByName.
        if (IsSymbolDefinition(*entity))
            PutOnConstructionLayer(*entity);
        else
            entity->SetLayer(id, nullptr);
        return kOk;
    });
}

int32_t entapi_GetLayerName(int32_t* status, EntData* entity, char* buffer, int32_t length) {
    return Run(status, [&] {
        if (buffer == nullptr || length <= 0)
            return kFail;
        buffer[0] = '\0';
        if (entity == nullptr || CurrentLayerTable == nullptr ||
            !CurrentLayerTable->HasLayer(entity->GetLayer()))
            return kFail;
        // The text is copied within this one statement, so it is still valid even if GetName
        // returns a temporary string. Long names are cut: "WALLS" with a length of 4 becomes
        // "WAL".
        CopyText(buffer, length, CurrentLayerTable->GetName(entity->GetLayer()).c_str());
        return kOk;
    });
}

int32_t entapi_GetLayerId(int32_t* status, const char* name, int16_t* id) {
    return Run(status, [&] {
        const int16_t found = LayerNamed(name);
        // Written for an unknown name too, so the caller sees -1 there along with kFail. The
        // root's name gives 0 and kOk.
        if (id != nullptr)
            *id = found;
        return found >= 0 && id != nullptr ? kOk : kFail;
    });
}

int32_t entapi_GetLayerIdByName(int32_t* status, const char* name, int16_t* id) {
    return entapi_GetLayerId(status, name, id);
}

int32_t entapi_SetLayerVisible(int32_t* status, const char* name, int16_t visible) {
    return WithLayer(status, name,
                     [&](LayerClass& table, int16_t id) { table.SetVisible(id, visible != 0 ? 1 : 0); });
}

int32_t entapi_SetLayerFlag(int32_t* status, const char* name, int16_t on) {
    return WithLayer(status, name, [&](LayerClass& table, int16_t id) {
        table.SetFlags(id, on != 0 ? 1 : 0, ENTAPI_LAYER_FLAG);
    });
}

int32_t entapi_SetLayerValue(int32_t* status, const char* name, uint8_t value) {
    return WithLayer(status, name, [&](LayerClass& table, int16_t id) { table.SetColorIndex(id, value); });
}

int32_t entapi_SetCurrentLayer(int32_t* status, const char* name) {
    return WithLayer(status, name, [&](LayerClass& table, int16_t id) { table.SetCurrent(id); });
}

int32_t entapi_CreateLayer(int32_t* status, const char* name, int16_t visible, int16_t flag, uint8_t value) {
    return CreateLayerWith(
        status, name, visible, flag,
        [](LayerClass& table, int16_t id, const void* arg) {
            // The cast matches the uint8_t whose address is passed below. That parameter outlives
            // the call, since CreateLayerWith runs the callback before returning.
            table.SetColorIndex(id, *static_cast<const uint8_t*>(arg));
        },
        &value);
}

int32_t entapi_CreateLayerC(int32_t* status, const char* name, int16_t visible, int16_t flag, Color8 color) {
    return CreateLayerWith(
        status, name, visible, flag,
        [](LayerClass& table, int16_t id, const void* arg) {
            // Same arrangement with a Color8: changing the parameter's type means changing this
            // cast as well.
            table.SetColor(id, *static_cast<const Color8*>(arg));
        },
        &color);
}

int32_t entapi_SetLayerPen(int32_t* status, int16_t id, const LineFont* pen) {
    return Run(status, [&] {
        if (pen == nullptr || CurrentLayerTable == nullptr || !CurrentLayerTable->HasLayer(id))
            return kFail;
        CurrentLayerTable->SetPen(id, *pen);
        return kOk;
    });
}

int32_t entapi_GetLayerPen(int32_t* status, int16_t id, LineFont* pen) {
    return Run(status, [&] {
        if (pen == nullptr || CurrentLayerTable == nullptr)
            return kFail;
        // GetPen reports success as nonzero, which is turned round here into the status convention
        // where 0 is success. Unlike the entity getters, nothing is written to pen beforehand.
        return CurrentLayerTable->GetPen(id, pen) != 0 ? kOk : kFail;
    });
}

int32_t entapi_SetLayerPenByName(int32_t* status, const char* name, const LineFont* pen) {
    // The lookup runs as an argument, before the inner function enters Run, so it relies on
    // entapi_FindLayer catching its own exceptions. An unknown name is passed on as id -1.
    return entapi_SetLayerPen(status, entapi_FindLayer(name), pen);
}

int32_t entapi_GetLayerPenByName(int32_t* status, const char* name, LineFont* pen) {
    return entapi_GetLayerPen(status, entapi_FindLayer(name), pen);
}

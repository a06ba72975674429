// The rendering kit's calls (see kit_shaders.h).
//
// Shaders, materials and reference lists live in handle tables. A handle holds
// a slot index and the slot's generation, so a handle whose object is gone
// (its slot since reused or not) is refused instead of followed: a caller that
// kept a stale handle gets a status, not a crash.
#include "platform/render/kit_shaders.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/kit_registry.h"

namespace {

// Implements shaders as reference-counted records that callers reach through numeric handles.
// Creating or copying a shader gives the caller one reference; sub-shader arguments, material
// slots and reference lists take further ones, and the record goes when the last is given back.
// Calls resolve the handle first, then use the prototype to turn an argument name into a position
// in the shader's values. The state is one global kit of three tables plus the current tone list,
// along with a counter raised by the shader and material calls that edit. Replacing a held shader
// retains the new one before releasing the old.
template <typename Rec>
class HandleTable {
  public:
    uintptr_t Add(std::unique_ptr<Rec> rec) {
        uint32_t index = 0;
        if (!free_.empty()) {
            // The slot freed last is reused first, with the generation that Remove already
            // advanced.
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[index].rec = std::move(rec);
        ++live_;
        // The low half holds the index plus one, so no handle is null. The first object gets
        // 0x100000001; once it is removed, the next one in that slot gets 0x200000001. This needs
        // a 64-bit uintptr_t.
        return (static_cast<uintptr_t>(slots_[index].generation) << 32) | (index + 1u);
    }
    // The record pointer survives growth of the table, since slots own their records through
    // unique_ptr. It ends when the record is removed and destroyed.
    Rec* Find(uintptr_t handle) const {
        const uint32_t index = static_cast<uint32_t>(handle & 0xFFFFFFFFu);
        if (index == 0 || index > slots_.size()) {
            return nullptr;
        }
        const Slot& slot = slots_[index - 1];
        if (slot.generation != static_cast<uint32_t>(handle >> 32)) {
            return nullptr;
        }
        return slot.rec.get();
    }
    std::unique_ptr<Rec> Remove(uintptr_t handle) {
        if (Find(handle) == nullptr) {
            return nullptr;
        }
        const uint32_t index = static_cast<uint32_t>(handle & 0xFFFFFFFFu) - 1;
        Slot& slot = slots_[index];
        // Advancing the generation here, not on reuse, makes the old handle fail at once. The
        // caller receives the record and decides when it is destroyed.
        ++slot.generation;
        free_.push_back(index);
        --live_;
        return std::move(slot.rec);
    }
    int64_t Live() const { return live_; }

  private:
    struct Slot {
        uint32_t generation = 1;
        std::unique_ptr<Rec> rec;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    int64_t live_ = 0;
};

// For a STRING argument the record's pointer leads into text, so copying or moving this struct
// requires setting that pointer again.
struct ArgValue {
    KitArgValue record;
    std::string text;  // the STRING argument's own copy
};

// The values run parallel to the prototype's args. The count starts at 1 for whoever receives the
// new handle.
struct ShaderData {
    const LiPrototype* prototype = nullptr;
    std::vector<ArgValue> values;
    int32_t refs = 1;
};

// One slot per class code. A non-null entry owns one reference to its shader.
struct MaterialData {
    LiShader slots[KIT_CLASS_LAST - KIT_CLASS_BASE + 1] = {};
};

// Each entry owns one reference, so a shader listed twice is counted twice.
struct ReferenceData {
    std::vector<LiShader> shaders;
};

struct Kit {
    HandleTable<ShaderData> shaders;
    HandleTable<MaterialData> materials;
    HandleTable<ReferenceData> lists;
    // A plain handle without ownership: LiShaderReferenceDestroy resets it when that list goes,
    // and LiShaderReferenceAppend refuses to consume that list.
    LiShaderReference toneList = nullptr;
};

// At namespace scope, so that the calls on every argument pay no guard.
Kit gKit;
// Raised on entry to the editing calls, before their checks, so a refused call counts too. A
// changed number means an edit was attempted, not that a value differs.
uint64_t gEdits = 0;

Kit& TheKit() {
    return gKit;
}

// Handles are numbers dressed as pointers; they are never dereferenced.
uintptr_t Raw(const void* handle) {
    return reinterpret_cast<uintptr_t>(handle);
}

ShaderData* FindShader(LiShader shader) {
    return TheKit().shaders.Find(Raw(shader));
}

LiShader AddShader(std::unique_ptr<ShaderData> data) {
    return reinterpret_cast<LiShader>(TheKit().shaders.Add(std::move(data)));
}

void Retain(LiShader shader) {
    if (ShaderData* data = FindShader(shader)) {
        ++data->refs;
    }
}

// Gives back one reference; a shader whose last reference goes gives back
// those of its sub-shaders in turn (a work list, so that long chains of
// sub-shaders cannot exhaust the stack).
void Release(LiShader shader) {
    std::vector<LiShader> pending{shader};
    while (!pending.empty()) {
        const LiShader current = pending.back();
        pending.pop_back();
        ShaderData* data = FindShader(current);
        // The decrement happens in this test. A shader with two references drops to 1 and stays,
        // and its sub-shaders are left alone.
        if (data == nullptr || --data->refs > 0) {
            continue;
        }
        // Taking the record out first keeps its values readable in gone while its handle is
        // already refused. A sub-shader used by two arguments is queued twice, matching its two
        // references.
        std::unique_ptr<ShaderData> gone = TheKit().shaders.Remove(Raw(current));
        for (const ArgValue& value : gone->values) {
            if (value.record.type == KIT_SHADER && value.record.v.shader != nullptr) {
                pending.push_back(value.record.v.shader);
            }
        }
    }
}

std::unique_ptr<ShaderData> Fresh(const LiPrototype* prototype) {
    auto data = std::make_unique<ShaderData>();
    data->prototype = prototype;
    // Sized once and not resized later. A short string may keep its characters inside the string
    // object, so relocating the elements would leave the record pointers dangling.
    data->values.resize(prototype->args.size());
    for (std::size_t i = 0; i < prototype->args.size(); ++i) {
        const LiArgument& arg = *prototype->args[i];
        ArgValue& value = data->values[i];
        value.record = arg.initial;
        value.record.type = arg.type;
        if (arg.type == KIT_STRING) {
            value.text = arg.initialText;
            value.record.v.str = value.text.c_str();
        } else if (arg.type == KIT_SHADER) {
            // A new shader starts without sub-shaders, whatever the declaration's record holds.
            value.record.v.shader = nullptr;
        }
    }
    return data;
}

// Copies sub-shaders recursively, so the result shares none with the source; one used in two
// places becomes two copies. The recursion ends because LiShaderSetArg refuses cycles. The source
// reference stays valid while new records are added, as records do not move when the table grows.
LiShader CopyTree(const ShaderData& source) {
    auto copy = Fresh(source.prototype);
    for (std::size_t i = 0; i < source.values.size(); ++i) {
        const ArgValue& from = source.values[i];
        ArgValue& to = copy->values[i];
        // This brings over the source's string pointer or sub-shader handle as well, which the
        // branches below replace with the copy's own.
        to.record = from.record;
        if (from.record.type == KIT_STRING) {
            to.text = from.text;
            to.record.v.str = to.text.c_str();
        } else if (from.record.type == KIT_SHADER && from.record.v.shader != nullptr) {
            const ShaderData* child = FindShader(from.record.v.shader);
            // The new child's initial reference becomes the one this argument owns, so no Retain
            // is needed.
            to.record.v.shader = child != nullptr ? CopyTree(*child) : nullptr;
        }
    }
    return AddShader(std::move(copy));
}

// Whether target is root or one of root's sub-shaders at any depth.
bool Reaches(LiShader root, LiShader target) {
    // Starting with root itself means a shader also counts as reaching itself.
    std::vector<LiShader> pending{root};
    while (!pending.empty()) {
        const LiShader current = pending.back();
        pending.pop_back();
        if (current == target) {
            return true;
        }
        if (const ShaderData* data = FindShader(current)) {
            for (const ArgValue& value : data->values) {
                if (value.record.type == KIT_SHADER && value.record.v.shader != nullptr) {
                    pending.push_back(value.record.v.shader);
                }
            }
        }
    }
    return false;
}

// The stored value of a shader's argument and its declaration, or the status
// that refuses the call.
int32_t Locate(LiShader shader, const char* argName, const KitArgValue* value, ArgValue** slot,
               const LiArgument** argument) {
    // The two outputs are written only on success, so callers must check the status before using
    // them.
    if (argName == nullptr || value == nullptr) {
        return LI_ERR_NULL;
    }
    ShaderData* data = FindShader(shader);
    if (data == nullptr) {
        // A null shader and a handle that no longer resolves get different statuses.
        return shader == nullptr ? LI_ERR_NULL : LI_ERR_HANDLE;
    }
    const int32_t index = data->prototype->Find(argName);
    if (index < 0) {
        return LI_ERR_UNKNOWN_ARG;
    }
    *argument = data->prototype->args[index].get();
    *slot = &data->values[index];
    return LI_OK;
}

// Clears first, so nothing from the caller's previous use of the record remains beside the answer.
void Answer(KitArgValue* value, int32_t type) {
    value->Clear();
    value->type = type;
}

// The kit's answers of one record type each; all succeed.
int32_t AnswerEnum(KitArgValue* value, int32_t number) {
    Answer(value, KIT_ENUM);
    value->v.i32 = number;
    return LI_OK;
}

int32_t AnswerCount(KitArgValue* value, uint32_t count) {
    Answer(value, KIT_UINT32);
    value->v.u32 = count;
    return LI_OK;
}

// The address leads into storage the kit owns. The cast only fits the record's pointer member;
// callers must neither write through it nor free it.
int32_t AnswerAddress(KitArgValue* value, int32_t type, const void* address) {
    Answer(value, type);
    value->v.ptr = const_cast<void*>(address);
    return LI_OK;
}

const int32_t* FlagsOf(const LiConstraint& constraint) {
    return constraint.boundFlags.empty() ? nullptr : constraint.boundFlags.data();
}

}  // namespace

// ---- Shaders ----

uint64_t kit_ShaderEdits() {
    return gEdits;
}

LiShader LiShaderCreate(int32_t kitClass, const char* prototypeName) {
    ++gEdits;
    const LiPrototype* prototype = kit_FindPrototype(kitClass, prototypeName);
    if (prototype == nullptr) {
        return nullptr;
    }
    return AddShader(Fresh(prototype));
}

// The copy belongs to the caller with one reference, and the source's counts do not change.
LiShader LiShaderCopy(LiShader shader) {
    ++gEdits;
    const ShaderData* data = FindShader(shader);
    return data != nullptr ? CopyTree(*data) : nullptr;
}

int32_t LiShaderDestroy(LiShader shader) {
    ++gEdits;
    if (shader == nullptr) {
        return LI_ERR_NULL;
    }
    if (FindShader(shader) == nullptr) {
        return LI_ERR_HANDLE;
    }
    // Gives back one reference and does not force removal: a shader also bound to a material drops
    // from 2 to 1, and its handle goes on working.
    Release(shader);
    return LI_OK;
}

// Any output may be null when the caller does not want it. The strings and the name array belong
// to the registry, so they outlive the shader.
int32_t LiShaderEnquire(LiShader shader, int32_t* kitClass, const char** prototypeName, uint32_t* argCount,
                        const char* const** argNames) {
    const ShaderData* data = FindShader(shader);
    if (data == nullptr) {
        return shader == nullptr ? LI_ERR_NULL : LI_ERR_HANDLE;
    }
    const LiPrototype& prototype = *data->prototype;
    if (kitClass != nullptr) {
        *kitClass = prototype.classCode;
    }
    if (prototypeName != nullptr) {
        *prototypeName = prototype.name.c_str();
    }
    if (argCount != nullptr) {
        *argCount = static_cast<uint32_t>(prototype.argNames.size());
    }
    if (argNames != nullptr) {
        *argNames = prototype.argNames.empty() ? nullptr : prototype.argNames.data();
    }
    return LI_OK;
}

int32_t LiShaderGetPrototypes(int32_t kitClass, uint32_t* count, const char* const** names) {
    if (count == nullptr || names == nullptr) {
        return LI_ERR_NULL;
    }
    // Checked here because kit_PrototypeNames answers an unknown class and an empty one alike,
    // while this call must tell them apart.
    if ((kitClass < KIT_CLASS_FIRST || kitClass > KIT_CLASS_LAST) && kitClass != KIT_CLASS_INTERFACE &&
        kitClass != KIT_CLASS_POSTPROCESS) {
        return LI_ERR_UNKNOWN_CLASS;
    }
    *names = kit_PrototypeNames(kitClass, count);
    return LI_OK;
}

int32_t LiShaderSetArg(LiShader shader, const char* argName, const KitArgValue* value) {
    ++gEdits;
    ArgValue* slot = nullptr;
    const LiArgument* argument = nullptr;
    if (const int32_t status = Locate(shader, argName, value, &slot, &argument); status != LI_OK) {
        return status;
    }
    // The types must match exactly: an INT32 value is refused for an SFLOAT argument, not
    // converted. The argument's constraints are not consulted here.
    if (value->type != argument->type) {
        return LI_ERR_TYPE;
    }
    switch (argument->type) {
        case KIT_STRING:
            // Refusing null keeps the stored pointer on a real string, even if that string is
            // empty.
            if (value->v.str == nullptr) {
                return LI_ERR_VALUE;
            }
            // Assigning may move the characters to another buffer, so the record's pointer has to
            // be taken again afterwards.
            slot->text = value->v.str;
            slot->record.v.str = slot->text.c_str();
            return LI_OK;
        case KIT_SHADER: {
            const LiShader child = value->v.shader;
            if (child != nullptr) {
                const ShaderData* childData = FindShader(child);
                if (childData == nullptr) {
                    return LI_ERR_HANDLE;
                }
                if (argument->shaderClass != 0 && childData->prototype->classCode != argument->shaderClass) {
                    return LI_ERR_VALUE;
                }
                // A cycle would keep its members' counts above zero for good and make Reaches and
                // CopyTree run without end. If A already holds B, setting A into B is refused; so
                // is setting A into itself.
                if (Reaches(child, shader)) {
                    return LI_ERR_VALUE;
                }
                // Retained before the old child is released, as both may be the same shader. With
                // one reference left, releasing first would remove the shader just being set; this
                // order goes from 1 to 2 and back to 1.
                Retain(child);
            }
            const LiShader old = slot->record.v.shader;
            slot->record.v.shader = child;
            if (old != nullptr) {
                Release(old);
            }
            return LI_OK;
        }
        default:
            // The record is copied whole. Where it carries an address, only the address is kept,
            // and what it points to remains the caller's.
            slot->record = *value;
            slot->record.unused = 0;
            return LI_OK;
    }
}

// A returned string points into the shader's own copy and lasts until that argument is set again
// or the shader goes. A returned sub-shader handle comes without a reference for the caller.
int32_t LiShaderGetArg(LiShader shader, const char* argName, KitArgValue* value) {
    ArgValue* slot = nullptr;
    const LiArgument* argument = nullptr;
    if (const int32_t status = Locate(shader, argName, value, &slot, &argument); status != LI_OK) {
        return status;
    }
    *value = slot->record;
    return LI_OK;
}

int32_t LiShaderParameterEnquire(LiShader shader, const char* argName, int32_t code, KitArgValue* value) {
    if (argName == nullptr || value == nullptr) {
        return LI_ERR_NULL;
    }
    ShaderData* data = FindShader(shader);
    if (data == nullptr) {
        return shader == nullptr ? LI_ERR_NULL : LI_ERR_HANDLE;
    }
    const int32_t index = data->prototype->Find(argName);
    if (index < 0) {
        return LI_ERR_UNKNOWN_ARG;
    }
    const LiArgument& argument = *data->prototype->args[index];
    // Answered before the constraint is looked at, so the type is available for arguments without
    // a range too.
    if (code == LI_ENQ_TYPE) {
        return AnswerEnum(value, argument.type);
    }
    const LiConstraint* range = argument.set4.get();
    if (range == nullptr || range->kind != 1) {
        return LI_ERR_NO_ANSWER;
    }
    switch (code) {
        case LI_ENQ_RANGE_KIND:
            // A single range answers 1 and any other count 2, so IntRange gives 1 and
            // ComponentRanges, with its count of 3, gives 2.
            return AnswerEnum(value, range->count == 1 ? 1 : 2);
        case LI_ENQ_RANGE_TYPE:
            return AnswerEnum(value, range->valueType);
        case LI_ENQ_RANGE_COUNT:
            return AnswerCount(value, range->count);
        case LI_ENQ_RANGE_FLAGS:
            // Without bound flags this still succeeds, with a null address, so callers must test
            // the pointer as well as the status.
            return AnswerAddress(value, KIT_pBOOLEAN, FlagsOf(*range));
        case LI_ENQ_RANGE_VALUES:
            return AnswerAddress(value, KIT_POINTER, range->values.data());
        default:
            return LI_ERR_NO_ANSWER;
    }
}

// ---- Prototypes, arguments and constraints ----

const LiPrototype* LiShaderPrototypeFindFromName(int32_t kitClass, const char* prototypeName) {
    return kit_FindPrototype(kitClass, prototypeName);
}

const LiArgument* LiShaderArgFindFromName(const LiPrototype* prototype, const char* argName) {
    if (prototype == nullptr) {
        return nullptr;
    }
    // A null name needs no test here, because Find answers -1 for it.
    const int32_t index = prototype->Find(argName);
    return index < 0 ? nullptr : prototype->args[index].get();
}

int32_t LiParameterEnquire(const LiArgument* argument, int32_t code, KitArgValue* value) {
    if (argument == nullptr || value == nullptr) {
        return LI_ERR_NULL;
    }
    switch (code) {
        case 1:
            return AnswerEnum(value, argument->type);
        case 3:
        case 4: {
            // The answer is the constraint's own address, ready to be passed to
            // LiParamConstraintEnquire.
            const LiConstraint* constraint = code == 3 ? argument->set3.get() : argument->set4.get();
            return constraint != nullptr ? AnswerAddress(value, KIT_POINTER, constraint) : LI_ERR_NO_ANSWER;
        }
        default:
            return LI_ERR_NO_ANSWER;
    }
}

int32_t LiParamConstraintEnquire(const LiConstraint* constraint, int32_t code, KitArgValue* value) {
    if (constraint == nullptr || value == nullptr) {
        return LI_ERR_NULL;
    }
    switch (code) {
        case 0:
            return AnswerAddress(value, KIT_STRING, constraint->name.c_str());
        case 1:
            return AnswerEnum(value, constraint->kind);
        case 6:
            return AnswerCount(value, constraint->count);
        case 7:
            // Text lists are an array of string pointers; the other kinds are packed bytes. The
            // caller must ask for the kind (code 1) before reading this address.
            return constraint->kind == 3 ? AnswerAddress(value, KIT_POINTER, constraint->texts.data())
                                         : AnswerAddress(value, KIT_POINTER, constraint->values.data());
        case 8:
            return constraint->kind == 1 ? AnswerEnum(value, constraint->valueType) : LI_ERR_NO_ANSWER;
        case 9:
            return constraint->kind == 1 ? AnswerAddress(value, KIT_pBOOLEAN, FlagsOf(*constraint))
                                         : LI_ERR_NO_ANSWER;
        default:
            return LI_ERR_NO_ANSWER;
    }
}

// ---- Materials ----

LiMaterial LiMaterialCreate() {
    ++gEdits;
    // Starts with all slots null, so a new material holds no references.
    return reinterpret_cast<LiMaterial>(TheKit().materials.Add(std::make_unique<MaterialData>()));
}

int32_t LiMaterialDestroy(LiMaterial material) {
    ++gEdits;
    if (material == nullptr) {
        return LI_ERR_NULL;
    }
    // Removal comes first, so the handle is already dead while the slots are released. Shaders the
    // caller or another material still references survive.
    std::unique_ptr<MaterialData> gone = TheKit().materials.Remove(Raw(material));
    if (!gone) {
        return LI_ERR_HANDLE;
    }
    for (LiShader shader : gone->slots) {
        if (shader != nullptr) {
            Release(shader);
        }
    }
    return LI_OK;
}

int32_t LiMaterialSetShader(LiMaterial material, LiShader shader) {
    ++gEdits;
    MaterialData* data = TheKit().materials.Find(Raw(material));
    const ShaderData* shaderData = FindShader(shader);
    // A null shader is refused, so this call can replace a slot's shader but not empty the slot.
    if (data == nullptr || shaderData == nullptr) {
        return material == nullptr || shader == nullptr ? LI_ERR_NULL : LI_ERR_HANDLE;
    }
    if (shaderData->prototype->classCode == KIT_CLASS_INTERFACE ||
        shaderData->prototype->classCode == KIT_CLASS_POSTPROCESS) {
        return LI_ERR_VALUE;  // a render style or a post-process is no part of a material
    }
    // The shader's own class picks the slot, so a second shader of the same class replaces the
    // first while other classes stay bound.
    LiShader& slot = data->slots[shaderData->prototype->classCode - KIT_CLASS_BASE];
    // As with sub-shaders, retaining first lets the shader already in the slot be bound again
    // without being removed on the way.
    Retain(shader);
    const LiShader old = slot;
    slot = shader;
    if (old != nullptr) {
        Release(old);
    }
    return LI_OK;
}

// The handle comes without a new reference, so the caller must not destroy it on the strength of
// this call. Null stands for a bad material, a class out of range or an empty slot.
LiShader LiMaterialGetShader(LiMaterial material, int32_t kitClass) {
    const MaterialData* data = TheKit().materials.Find(Raw(material));
    if (data == nullptr || kitClass < KIT_CLASS_FIRST || kitClass > KIT_CLASS_LAST) {
        return nullptr;
    }
    const LiShader shader = data->slots[kitClass - KIT_CLASS_BASE];
    // A bound shader is referenced by the material, so it is always live here.
    return shader;
}

// ---- Lights ----

int32_t LiLightDestroyShadow(LiShader light) {
    const ShaderData* data = FindShader(light);
    if (data == nullptr) {
        return light == nullptr ? LI_ERR_NULL : LI_ERR_HANDLE;
    }
    // No shadow data outlives a render here; the call only checks its shader.
    return data->prototype->classCode == 0x50008 ? LI_OK : LI_ERR_VALUE;
}

// ---- The tone-operator list ----

LiShaderReference LiShaderReferenceCreate(LiShader shader) {
    if (FindShader(shader) == nullptr) {
        return nullptr;
    }
    auto list = std::make_unique<ReferenceData>();
    // The list takes its own reference, so the caller may destroy the shader and the list still
    // keeps it.
    Retain(shader);
    list->shaders.push_back(shader);
    return reinterpret_cast<LiShaderReference>(TheKit().lists.Add(std::move(list)));
}

int32_t LiShaderReferenceAppend(LiShaderReference list, LiShaderReference reference) {
    ReferenceData* target = TheKit().lists.Find(Raw(list));
    if (target == nullptr || list == reference) {
        return list == nullptr ? LI_ERR_NULL : LI_ERR_HANDLE;
    }
    // Appending consumes the second list, which would leave the tone list handle pointing at a
    // removed object.
    if (reference == TheKit().toneList) {
        return LI_ERR_VALUE;
    }
    // Done after the target is checked, so a bad target leaves this list intact. Removing it does
    // not disturb target, whose record stays where it is.
    std::unique_ptr<ReferenceData> moved = TheKit().lists.Remove(Raw(reference));
    if (!moved) {
        return reference == nullptr ? LI_ERR_NULL : LI_ERR_HANDLE;
    }
    // The references move along with the handles, so no count changes: a list of A joined by a
    // list of B becomes A, B, and the second list's handle is dead.
    target->shaders.insert(target->shaders.end(), moved->shaders.begin(), moved->shaders.end());
    return LI_OK;
}

int32_t LiShaderReferenceDestroy(LiShaderReference list, int32_t whole) {
    if (list == nullptr) {
        return LI_ERR_NULL;
    }
    if (whole == 0) {
        return LI_ERR_VALUE;
    }
    std::unique_ptr<ReferenceData> gone = TheKit().lists.Remove(Raw(list));
    if (!gone) {
        return LI_ERR_HANDLE;
    }
    // A destroyed tone list leaves none set, so LiToneListGet does not return a dead handle.
    if (TheKit().toneList == list) {
        TheKit().toneList = nullptr;
    }
    for (LiShader shader : gone->shaders) {
        Release(shader);
    }
    return LI_OK;
}

// The array is the list's own storage, good until the list is appended to, consumed or destroyed.
// Its shaders are lent without extra references.
int32_t LiShaderReferenceEnquire(LiShaderReference list, uint32_t* count, const LiShader** shaders) {
    if (count == nullptr || shaders == nullptr) {
        return LI_ERR_NULL;
    }
    const ReferenceData* data = TheKit().lists.Find(Raw(list));
    if (data == nullptr) {
        return list == nullptr ? LI_ERR_NULL : LI_ERR_HANDLE;
    }
    *count = static_cast<uint32_t>(data->shaders.size());
    *shaders = data->shaders.empty() ? nullptr : data->shaders.data();
    return LI_OK;
}

LiShaderReference LiToneListGet() {
    return TheKit().toneList;
}

int32_t LiToneListSet(LiShaderReference list) {
    // Null is accepted and unsets the tone list. The previous list is neither destroyed nor
    // released, so whoever made it still has to destroy it.
    if (list != nullptr && TheKit().lists.Find(Raw(list)) == nullptr) {
        return LI_ERR_HANDLE;
    }
    TheKit().toneList = list;
    return LI_OK;
}

// ---- Accounting ----

int64_t LiShaderLiveCount() {
    return TheKit().shaders.Live();
}

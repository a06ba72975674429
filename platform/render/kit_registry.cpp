// The shader registry (see kit_registry.h).
#include "platform/render/kit_registry.h"

#include <cstring>
#include <set>
#include <string_view>
#include <utility>

namespace {

// Keeps one process-wide store of prototypes, split by class code, and supplies the helpers that
// declare their arguments. Adding, finding and listing all pass through the same accessor, which
// brings in the built-ins before the first request is served. A prototype is checked completely
// before it is stored, and from then on callers hold bare pointers to it and to its name strings.
// The kitdecl helpers hand back owned objects, to be assembled into a prototype and then given to
// kit_AddPrototype.
struct ClassEntry {
    std::vector<std::unique_ptr<LiPrototype>> prototypes;
    std::vector<const char*> names;
};

struct Registry {
    ClassEntry classes[KIT_CLASS_LAST - KIT_CLASS_BASE + 1];
    ClassEntry interfaces;
    ClassEntry postprocesses;
    bool filled = false;
};

// Built on the first call, so registration code that runs early never meets an unconstructed
// store.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The registry with the built-ins in it. The flag is set before they are
// added, since adding them goes through this function too.
Registry& Filled() {
    Registry& registry = TheRegistry();
    if (!registry.filled) {
        registry.filled = true;
        kit_RegisterBuiltins();
    }
    return registry;
}

// Null means the code names no known class. The range test has to come before the subtraction,
// because its result indexes a fixed array.
ClassEntry* EntryOf(Registry& registry, int32_t classCode) {
    if (classCode == KIT_CLASS_INTERFACE) {
        return &registry.interfaces;
    }
    if (classCode == KIT_CLASS_POSTPROCESS) {
        return &registry.postprocesses;
    }
    if (classCode < KIT_CLASS_FIRST || classCode > KIT_CLASS_LAST) {
        return nullptr;
    }
    return &registry.classes[classCode - KIT_CLASS_BASE];
}

// Appends the values' bytes in the machine's own order, without padding: two floats add 8 bytes.
// Readers need the constraint's type and count to interpret the block.
template <typename T>
void PutValues(LiConstraint& constraint, std::initializer_list<T> values) {
    for (const T value : values) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        constraint.values.insert(constraint.values.end(), bytes, bytes + sizeof(T));
    }
}

}  // namespace

// Searches argNames, which kit_AddPrototype fills, so a prototype not yet added finds nothing. The
// position also indexes args, and the values of shaders made from the prototype.
int32_t LiPrototype::Find(const char* argName) const {
    if (argName == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < argNames.size(); ++i) {
        if (std::strcmp(argNames[i], argName) == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool kit_AddPrototype(std::unique_ptr<LiPrototype> prototype) {
    if (!prototype || prototype->name.empty()) {
        return false;
    }
    // Passing through Filled puts the built-ins in first, so a later subsystem cannot take a name
    // that a built-in of the same class holds.
    ClassEntry* entry = EntryOf(Filled(), prototype->classCode);
    if (entry == nullptr) {
        return false;
    }
    for (const auto& known : entry->prototypes) {
        if (known->name == prototype->name) {
            return false;
        }
    }
    // The views point into the arguments' own names, which stay in place during the check. The
    // insertion comes last in the condition, so it sees only names that passed the other tests.
    std::set<std::string_view> seen;
    for (const auto& arg : prototype->args) {
        if (!arg || arg->name.empty() || arg->name.find('.') != std::string::npos || arg->type < 1 ||
            arg->type > KIT_ARG_TYPE_LAST || !seen.insert(arg->name).second) {
            return false;
        }
    }
    // Rebuilt here whatever the caller put in it. The pointers lead into the argument names, so
    // those names must not change afterwards.
    prototype->argNames.clear();
    for (const auto& arg : prototype->args) {
        prototype->argNames.push_back(arg->name.c_str());
    }
    entry->prototypes.push_back(std::move(prototype));
    // The parameter is empty after the move, so the name is read from the stored prototype. Growth
    // of the vector moves only the owning pointers, which leaves earlier name pointers valid.
    entry->names.push_back(entry->prototypes.back()->name.c_str());
    return true;
}

const LiPrototype* kit_FindPrototype(int32_t classCode, const char* name) {
    ClassEntry* entry = EntryOf(Filled(), classCode);
    if (entry == nullptr || name == nullptr) {
        return nullptr;
    }
    for (const auto& prototype : entry->prototypes) {
        if (prototype->name == name) {
            return prototype.get();
        }
    }
    return nullptr;
}

// Writes the count on both paths, so count must not be null. An unknown class and an empty one get
// the same answer.
const char* const* kit_PrototypeNames(int32_t classCode, uint32_t* count) {
    ClassEntry* entry = EntryOf(Filled(), classCode);
    if (entry == nullptr || entry->names.empty()) {
        *count = 0;
        return nullptr;
    }
    *count = static_cast<uint32_t>(entry->names.size());
    return entry->names.data();
}

namespace kitdecl {

std::unique_ptr<LiArgument> Arg(const char* name, int32_t type) {
    auto arg = std::make_unique<LiArgument>();
    arg->name = name;
    arg->type = type;
    // Cleared before the type is set, so helpers need to write only the member their type uses.
    arg->initial.Clear();
    arg->initial.type = type;
    return arg;
}

namespace {

// An argument of the type whose default value fill writes.
template <typename Fill>
std::unique_ptr<LiArgument> WithValue(const char* name, int32_t type, Fill fill) {
    auto arg = Arg(name, type);
    fill(arg->initial);
    return arg;
}

}  // namespace

std::unique_ptr<LiArgument> Float(const char* name, float value) {
    return WithValue(name, KIT_SFLOAT, [value](KitArgValue& v) { v.v.f = value; });
}

std::unique_ptr<LiArgument> Double(const char* name, double value) {
    return WithValue(name, KIT_DFLOAT, [value](KitArgValue& v) { v.v.d = value; });
}

std::unique_ptr<LiArgument> Int32(const char* name, int32_t value) {
    return WithValue(name, KIT_INT32, [value](KitArgValue& v) { v.v.i32 = value; });
}

std::unique_ptr<LiArgument> Bool(const char* name, bool value) {
    // Stored as a 32-bit 1 or 0 in the integer member.
    return WithValue(name, KIT_BOOLEAN, [value](KitArgValue& v) { v.v.i32 = value ? 1 : 0; });
}

// The choices go in as 4-byte integers, so three of them give a count of 3 and 12 bytes. The
// default is not compared with the list.
std::unique_ptr<LiArgument> Enum(const char* name, int32_t value, std::vector<int32_t> choices) {
    auto arg = Arg(name, KIT_ENUM);
    arg->initial.v.i32 = value;
    auto list = std::make_unique<LiConstraint>();
    list->name = std::string(name) + " values";
    list->kind = 2;
    list->count = static_cast<uint32_t>(choices.size());
    for (const int32_t choice : choices) {
        PutValues<int32_t>(*list, {choice});
    }
    arg->set4 = std::move(list);
    return arg;
}

std::unique_ptr<LiArgument> Color(const char* name, float r, float g, float b) {
    return Triple(name, KIT_COLOR, r, g, b);
}

std::unique_ptr<LiArgument> Triple(const char* name, int32_t type, float x, float y, float z) {
    auto arg = Arg(name, type);
    arg->initial.v.f3[0] = x;
    arg->initial.v.f3[1] = y;
    arg->initial.v.f3[2] = z;
    return arg;
}

// The default stays in initialText, and the record's string pointer is set later, per shader, to
// that shader's own copy.
std::unique_ptr<LiArgument> Text(const char* name, const char* value) {
    auto arg = Arg(name, KIT_STRING);
    arg->initialText = value;
    return arg;
}

std::unique_ptr<LiArgument> Shader(const char* name, int32_t shaderClass) {
    auto arg = Arg(name, KIT_SHADER);
    arg->shaderClass = shaderClass;
    return arg;
}

std::unique_ptr<LiConstraint> FloatRange(float lower, float upper, const int32_t* flags) {
    auto range = std::make_unique<LiConstraint>();
    range->name = "range";
    range->kind = 1;
    range->valueType = KIT_SFLOAT;
    range->count = 1;
    PutValues<float>(*range, {lower, upper});
    if (flags != nullptr) {
        // Copies two flags, so the caller's array need not outlive the call.
        range->boundFlags = {flags[0], flags[1]};
    }
    return range;
}

std::unique_ptr<LiConstraint> ComponentRanges(float lower, float upper) {
    auto range = std::make_unique<LiConstraint>();
    range->name = "component ranges";
    range->kind = 1;
    range->valueType = KIT_SFLOAT;
    range->count = 3;
    // Lower and upper alternate per component: a range of 0 to 1 is stored as 0, 1, 0, 1, 0, 1,
    // which is 24 bytes.
    PutValues<float>(*range, {lower, upper, lower, upper, lower, upper});
    range->boundFlags = {1, 1, 1, 1, 1, 1};
    return range;
}

std::unique_ptr<LiConstraint> IntRange(int32_t lower, int32_t upper) {
    auto range = std::make_unique<LiConstraint>();
    range->name = "range";
    range->kind = 1;
    range->valueType = KIT_INT32;
    range->count = 1;
    PutValues<int32_t>(*range, {lower, upper});
    range->boundFlags = {1, 1};
    return range;
}

}  // namespace kitdecl

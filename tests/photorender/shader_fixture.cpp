// Shared helpers of the shader wrapper's tests (see shader_fixture.h).
#include "tests/photorender/shader_fixture.h"

#include <utility>

#include "platform/render/kit_registry.h"
#include "platform/render/kit_shaders.h"

namespace torvex::test {

namespace {

// Builds small kit prototypes in code, registers them, and gives tests a settings file in force
// and a raw look at a shader's arguments. RegisterTestPrototypes fills each LiPrototype through
// the helpers here and the kitdecl builders, then hands its ownership to kit_AddPrototype.
// Registration happens once and lasts for the process, while the settings of a RenderFixFile last
// as long as the object. Register before loading a text that names a test prototype.
std::unique_ptr<LiPrototype> Prototype(int32_t kitClass, const char* name) {
    auto p = std::make_unique<LiPrototype>();
    p->classCode = kitClass;
    p->name = name;
    return p;
}

// Stores each value as four raw bytes in the machine's own byte order, whatever the kind. The
// count is of values, not bytes: five values give a count of 5 and 20 bytes.
std::unique_ptr<LiConstraint> List(int32_t kind, std::initializer_list<int32_t> values) {
    auto list = std::make_unique<LiConstraint>();
    list->name = "list";
    list->kind = kind;
    list->count = static_cast<uint32_t>(values.size());
    for (const int32_t v : values) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
        list->values.insert(list->values.end(), bytes, bytes + sizeof(v));
    }
    return list;
}

}  // namespace

void RegisterTestPrototypes() {
    // The static's initialiser runs once, so each test may call this without adding the prototypes
    // twice.
    static const bool done = [] {
        using namespace kitdecl;
        auto types = Prototype(0x50009, "types");
        for (const auto& [name, type] : std::initializer_list<std::pair<const char*, int32_t>>{
                 {"i32", KIT_INT32},
                 {"u32", KIT_UINT32},
                 {"i16", KIT_INT16},
                 {"u16", KIT_UINT16},
                 {"f", KIT_SFLOAT},
                 {"d", KIT_DFLOAT},
                 {"c", KIT_COLOR},
                 {"b", KIT_BOOLEAN},
                 {"e", KIT_ENUM},
                 {"p", KIT_POINT},
                 {"v", KIT_VECTOR},
                 {"bounds", KIT_BOUNDS},
                 {"ptr", KIT_POINTER},
                 {"bits", KIT_BITFIELD},
             }) {
            types->args.push_back(Arg(name, type));
        }
        types->args.push_back(Text("s", "text"));
        kit_AddPrototype(std::move(types));

        // All three take the same two arguments, so a setting for one can be told from its effect
        // on another. The labels tests ask for 4 and 12 lie outside the values 1 to 3 declared for
        // "x".
        for (const auto& [cls, name] : std::initializer_list<std::pair<int32_t, const char*>>{
                 {0x50001, "xa"}, {0x50001, "xb"}, {0x50002, "xr"}}) {
            auto p = Prototype(cls, name);
            p->args.push_back(Enum("x", 1, {1, 2, 3}));
            p->args.push_back(Float("y", 0.0f));
            kit_AddPrototype(std::move(p));
        }

        auto ranges = Prototype(0x50001, "ranges");
        const int32_t lowerOnly[2] = {1, 0};
        auto flagged = Float("flagged", 0.5f);
        flagged->set4 = FloatRange(0.0f, 2.0f, lowerOnly);
        ranges->args.push_back(std::move(flagged));
        auto unflagged = Float("unflagged", 0.5f);
        unflagged->set4 = FloatRange(-1.0f, 1.0f);
        // The two sets hold different bounds, 1 and 5 either way, so a result shows which of them
        // was used.
        unflagged->set3 = FloatRange(-5.0f, 5.0f, lowerOnly);
        ranges->args.push_back(std::move(unflagged));
        auto count = Int32("count", 3);
        count->set4 = IntRange(1, 9);
        ranges->args.push_back(std::move(count));
        auto tint = Color("tint", 1.0f, 1.0f, 1.0f);
        tint->set4 = ComponentRanges(0.0f, 1.0f);
        // Two flags for each of the three components. They are written into the object
        // ComponentRanges has just made, so this must follow it.
        tint->set4->boundFlags = {1, 0, 1, 1, 0, 1};
        ranges->args.push_back(std::move(tint));
        // Has no constraint, as the counterpart of "tint"; "bare towards" does the same for
        // "towards".
        ranges->args.push_back(Color("bare", 1.0f, 1.0f, 1.0f));
        auto at = Triple("at", KIT_POINT, 0, 0, 0);
        at->set4 = ComponentRanges(-10.0f, 10.0f);
        ranges->args.push_back(std::move(at));
        auto towards = Triple("towards", KIT_VECTOR, 0, 0, 1);
        towards->set4 = ComponentRanges(-10.0f, 10.0f);
        ranges->args.push_back(std::move(towards));
        auto bare = Triple("bare towards", KIT_VECTOR, 0, 0, 1);
        ranges->args.push_back(std::move(bare));
        auto mode = Arg("mode", KIT_ENUM);
        // The values differ from their positions: 30 is the third entry, so mixing up index and
        // value shows.
        mode->set4 = List(2, {10, 20, 30, 40, 50});
        ranges->args.push_back(std::move(mode));
        auto wide = Arg("wide", KIT_UINT32);
        // 0x12345 needs more than 16 bits; cut to 16 it would read 0x2345. The larger value also
        // comes first, so the list is not in rising order.
        wide->set4 = List(5, {0x12345, 7});
        ranges->args.push_back(std::move(wide));
        kit_AddPrototype(std::move(ranges));
        return true;
    }();
    (void)done;
}

// The path is built from dir_, which the class declares first and which therefore exists by then.
// Do not nest two of these: the inner one's destructor clears the settings in force, the outer
// one's included.
RenderFixFile::RenderFixFile(const std::string& text) : path_(dir_.file("RenderFix.ini")) {
    WriteFileBytes(path_, text);
    renderfix_Use(RenderFixSettings::Load(path_));
}

// The record is cleared first, so that fields the kit does not write hold no leftover values. The
// kit's status is not passed on to the caller.
KitArgValue KitArg(LiShader shader, const char* name) {
    KitArgValue value;
    value.Clear();
    LiShaderGetArg(shader, name, &value);
    return value;
}

}  // namespace torvex::test

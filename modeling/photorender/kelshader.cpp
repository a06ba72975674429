// kelShader: lifetime, identity, the name tables and the enumeration of
// prototypes and arguments (see kelshader.h).
#include "modeling/photorender/kelshader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "modeling/base/ini_document.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/photorender/renderfix.h"
#include "platform/render/kit_shaders.h"

namespace {

// Indexed directly by class id, so the order is the id and slot 0 is null for "no shader".
// ClassIdFromName compares every slot from 1 up, so none of those may be null.
constexpr const char* kClassNames[SHADER_CLASS_LAST_NAMED + 1] = {
    nullptr,        "Color",      "Reflectance", "Transparency", "Displacement",
    "TextureSpace", "Foreground", "Background",  "Light",
};

// Indexed directly by the argument type code, so the order must follow the kit's codes: slot 1 is
// "INT32", slot 52 "SHADER". An initializer that is too short still compiles and leaves null names
// at the end.
constexpr const char* kTypeNames[KIT_ARG_TYPE_LAST + 1] = {
    nullptr,     "INT32",      "UINT32",   "SFLOAT",  "DFLOAT",  "ENUM",    "BOOLEAN",  "COLOR",
    "VECTOR",    "POINT",      "STRING",   "POINTER", "pINT32",  "pUINT32", "pSFLOAT",  "pDFLOAT",
    "pENUM",     "pBOOLEAN",   "pCOLOR",   "pVECTOR", "pPOINT",  "STATUS",  "FUNCTION", "INT32[]",
    "UINT32[]",  "SFLOAT[]",   "DFLOAT[]", "ENUM[]",  "DATA",    "pDATA",   "DATA[]",   "HPOINT",
    "POINTER[]", "INT16",      "UINT16",   "pINT16",  "pUINT16", "INT16[]", "UINT16[]", "BITFIELD",
    "pBITFIELD", "BITFIELD[]", "DPOINT",   "DVECTOR", "BOUNDS",  "UINT8",   "pUINT8",   "UINT8[]",
    "COMPLEX",   "COLOR4",     "pCOMPLEX", "pCOLOR4", "SHADER",
};

// Copies text into the buffer (cut to size - 1, terminated) and returns the buffer.
const char* CopyOut(const char* text, char* buffer, std::size_t size) {
    // memccpy stops after copying the terminator and returns null when none was among the first
    // size - 1 bytes; only then is one added. "Light" into 4 bytes gives "Lig"; into 6 bytes all
    // five letters are copied and the terminator is put at index 5. The size must be at least 1,
    // since 0 - 1 would wrap to a huge count; callers check this first.
    if (memccpy(buffer, text, '\0', size - 1) == nullptr) {
        buffer[size - 1] = '\0';
    }
    return buffer;
}

// A table name, copied into the buffer when one is given.
const char* TableName(const char* text, char* buffer, std::size_t size) {
    if (text == nullptr) {
        return nullptr;
    }
    // Without a usable buffer the caller gets the table's own constant text, which stays valid for
    // the whole run.
    return buffer != nullptr && size > 0 ? CopyOut(text, buffer, size) : text;
}

// The cursor after the current one that flags does not hide; count when none.
uint32_t Advance(int32_t& cursor, uint32_t count, const std::vector<char>* hidden) {
    uint32_t next = static_cast<uint32_t>(cursor) + 1;  // -1 becomes 0
    while (next < count && hidden != nullptr && (*hidden)[next] != 0) {
        ++next;
    }
    // At the end the cursor is left at count, not -1; the caller has to rewind it.
    cursor = static_cast<int32_t>(next);
    return next;
}

}  // namespace

// ---- Lifetime ----

kelShader::kelShader(ShaderClassId id, const char* prototype) {
    if (id != 0 && prototype != nullptr) {
        Create(id, prototype);
    }
}

kelShader::kelShader(IniFile& ini, const char* section) {
    char cls[64] = {};
    char type[64] = {};
    // The empty defaults make a missing entry fail the test below, so the wrapper then stays
    // without a shader. Since names resolve only to the named classes, ids 9 to 12 cannot be made
    // from a section.
    ini.GetString(section, "Class", "", cls, sizeof(cls));
    ini.GetString(section, "Type", "", type, sizeof(type));
    const ShaderClassId id = ClassIdFromName(cls);
    if (cls[0] != '\0' && type[0] != '\0' && id != 0) {
        Create(id, type);
    }
}

// The owned flag and the cursors take their member defaults, not the source's values, so a copy of
// a mere view still owns its new shader. If the kit fails to copy, the wrapper is left with the
// label alone.
kelShader::kelShader(const kelShader& other) : label_(other.label_) {
    if (other.shader_ != nullptr) {
        shader_ = LiShaderCopy(other.shader_);
        holdsRef_ = shader_ != nullptr;
    }
}

kelShader::~kelShader() {
    LetGo();
}

kelShader& kelShader::operator=(const kelShader& other) {
    if (this == &other) {
        return *this;
    }
    typeCursor_ = other.typeCursor_;
    argCursor_ = other.argCursor_;
    label_ = other.label_;
    // Copy first, so that a source that views this wrapper's own shader (or a
    // sub-shader of it) is copied before that shader may go.
    const LiShader copy = other.shader_ != nullptr ? LiShaderCopy(other.shader_) : nullptr;
    LetGo();
    shader_ = copy;
    holdsRef_ = copy != nullptr;
    return *this;
}

void kelShader::LetGo() {
    // Both flags are needed: holdsRef_ says there is a reference to give back, owned_ that this
    // wrapper is the one to do it. A failed destroy is only logged, and the handle is dropped
    // either way.
    if (shader_ != nullptr && owned_ && holdsRef_ && LiShaderDestroy(shader_) != LI_OK) {
        LOGGER_Warning("kelShader: LiShaderDestroy() failed", __FILE__, __LINE__);
    }
    shader_ = nullptr;
    holdsRef_ = false;
}

bool kelShader::Create(ShaderClassId id, const char* prototype) {
    // Checked before the old shader is touched, so a bad call leaves the wrapper as it was.
    if (id <= 0 || id > SHADER_CLASS_LAST || prototype == nullptr) {
        return false;
    }
    if (shader_ != nullptr && owned_ && holdsRef_ && LiShaderDestroy(shader_) != LI_OK) {
        LOGGER_Warning("Create.LiShaderDestroy() failed", __FILE__, __LINE__);
    }
    // Cleared before the kit is asked, so a refusal leaves an empty wrapper and not a handle that
    // was just given back.
    shader_ = nullptr;
    holdsRef_ = false;
    shader_ = LiShaderCreate(id | KIT_CLASS_BASE, prototype);
    if (shader_ == nullptr) {
        LOGGER_Error("Create.LiShaderCreate() failed", __FILE__, __LINE__);
        return false;
    }
    holdsRef_ = true;
    return true;
}

void kelShader::SetShPtr(LiShader handle, bool destroyOld) {
    // Setting the handle already held must change nothing: going on would destroy the very shader
    // to be viewed, or clear holdsRef_ and lose track of the wrapper's own reference.
    if (handle == shader_) {
        return;
    }
    if (destroyOld) {
        LetGo();
    }
    shader_ = handle;
    holdsRef_ = false;
}

void kelShader::SetLabel(const char* label) {
    label_.assign(label != nullptr ? label : "");
    if (label_.size() > 31) {
        label_.resize(31);
    }
}

const char* kelShader::GetLabel(char* buffer, std::size_t size) const {
    if (buffer == nullptr || size == 0) {
        return nullptr;
    }
    return CopyOut(label_.c_str(), buffer, size);
}

// ---- Identity ----

ShaderClassId kelShader::GetClassId(char* name, std::size_t size) const {
    if (shader_ == nullptr) {
        return 0;
    }
    int32_t kitClass = 0;
    const char* prototype = nullptr;
    if (LiShaderEnquire(shader_, &kitClass, &prototype, nullptr, nullptr) != LI_OK) {
        return 0;
    }
    // The name is written even when the class bits turn out to be 0, so the buffer may change
    // although the result is 0.
    if (name != nullptr && size > 0) {
        CopyOut(prototype != nullptr ? prototype : "", name, size);
    }
    // Strips the kit's class base: class 2 is 0x50002 in the kit and comes back as 2.
    return kitClass & 0xFFFF;
}

std::string kelShader::GetTypeName() const {
    int32_t kitClass = 0;
    const char* prototype = nullptr;
    if (shader_ == nullptr || LiShaderEnquire(shader_, &kitClass, &prototype, nullptr, nullptr) != LI_OK ||
        (kitClass & 0xFFFF) == 0 || prototype == nullptr) {
        return {};
    }
    return prototype;
}

const char* kelShader::GetTypeName(char* buffer, std::size_t size) const {
    // GetClassId does the copying, and its 0 covers both no shader and a failed enquiry.
    if (buffer == nullptr || size == 0 || GetClassId(buffer, size) == 0) {
        return nullptr;
    }
    return buffer;
}

std::string kelShader::GetClassName() const {
    // Ids 9 to 12 have no name, so a held shader of such a class gives an empty string, just as no
    // shader does.
    const char* name = ClassIdToName(GetClassId());
    return name != nullptr ? name : "";
}

const char* kelShader::ClassIdToName(ShaderClassId id, char* buffer, std::size_t size) {
    return id >= 1 && id <= SHADER_CLASS_LAST_NAMED ? TableName(kClassNames[id], buffer, size) : nullptr;
}

ShaderClassId kelShader::ClassIdFromName(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    for (ShaderClassId id = 1; id <= SHADER_CLASS_LAST_NAMED; ++id) {
        if (Ini::EqualNoCase(name, kClassNames[id])) {
            return id;
        }
    }
    return 0;
}

const char* kelShader::TypeIdToName(int32_t code, char* buffer, std::size_t size) {
    return code >= 1 && code <= KIT_ARG_TYPE_LAST ? TableName(kTypeNames[code], buffer, size) : nullptr;
}

// ---- Enumeration ----

bool kelShader::FirstType(ShaderClassId id, char* buffer, std::size_t size, int32_t* cursor) {
    if (cursor == nullptr) {
        return false;
    }
    *cursor = -1;
    return NextType(id, buffer, size, cursor);
}

bool kelShader::NextType(ShaderClassId id, char* buffer, std::size_t size, int32_t* cursor) {
    if (id == 0 || buffer == nullptr || size == 0 || cursor == nullptr) {
        return false;
    }
    uint32_t count = 0;
    const char* const* names = nullptr;
    const int32_t kitClass = id | KIT_CLASS_BASE;
    // The kit is asked again on each step, so the cursor is the only state of the walk. A failure
    // here leaves the cursor where it was, unlike the normal end, which rewinds it.
    if (LiShaderGetPrototypes(kitClass, &count, &names) != LI_OK) {
        const std::string text = "NextType.LiShaderGetPrototypes(" + std::to_string(kitClass) + ") failed";
        LOGGER_Error(text.c_str(), __FILE__, __LINE__);
        return false;
    }
    if (count == 0 || names == nullptr) {
        *cursor = -1;
        return false;
    }
    const RenderFixSettings& settings = renderfix_Settings();
    const char* className = ClassIdToName(id);
    // The cast makes -1 wrap to 0. With three prototypes of which the first is not offered, the
    // calls give index 1, then 2, then false with the cursor back at -1, so a further call starts
    // over.
    uint32_t next = static_cast<uint32_t>(*cursor) + 1;
    while (next < count && !settings.IsPrototypeOffered(className, names[next])) {
        ++next;
    }
    if (next >= count) {
        *cursor = -1;
        return false;
    }
    *cursor = static_cast<int32_t>(next);
    CopyOut(names[next], buffer, size);
    return true;
}

bool kelShader::FirstType(char* buffer, std::size_t size, int32_t* cursor) {
    // The cursor is chosen once, so the one rewound is the one that NextType then advances.
    int32_t* use = cursor != nullptr ? cursor : &typeCursor_;
    *use = -1;
    return NextType(buffer, size, use);
}

bool kelShader::NextType(char* buffer, std::size_t size, int32_t* cursor) {
    // Without a shader the class is 0, which the static overload turns down before it asks the
    // kit.
    return NextType(GetClassId(), buffer, size, cursor != nullptr ? cursor : &typeCursor_);
}

bool kelShader::FirstArg(char* buffer, std::size_t size, int32_t* cursor) {
    int32_t* use = cursor != nullptr ? cursor : &argCursor_;
    *use = -1;
    return NextArg(buffer, size, use);
}

bool kelShader::NextArg(char* buffer, std::size_t size, int32_t* cursor) {
    if (buffer == nullptr || size == 0 || shader_ == nullptr) {
        return false;
    }
    int32_t& position = cursor != nullptr ? *cursor : argCursor_;
    // The kit's argument list of one shader never changes (kit handles are
    // never reused), so a walk over it asks the kit and the settings once.
    if (shader_ != listedShader_ || renderfix_Generation() != listedGeneration_) {
        int32_t kitClass = 0;
        const char* prototype = nullptr;
        uint32_t count = 0;
        const char* const* names = nullptr;
        // Forgets the old list before the enquiry; after a failure the next call asks again and
        // does not walk stale names. Null can never match, because shader_ was checked above.
        listedShader_ = nullptr;
        if (LiShaderEnquire(shader_, &kitClass, &prototype, &count, &names) != LI_OK) {
            LOGGER_Error("NextArg.LiShaderEnquire() failed", __FILE__, __LINE__);
            return false;
        }
        const char* className = ClassIdToName(kitClass & 0xFFFF);
        // Keeps a pointer to the settings' flags, not a copy, which is why a new settings
        // generation forces this block to run again. With null flags, as for a class without a
        // name, no argument is hidden.
        listedHidden_ = className != nullptr && prototype != nullptr && names != nullptr
                            ? &renderfix_Settings().ExcludedFlags(className, prototype, names, count)
                            : nullptr;
        listedShader_ = shader_;
        listedNames_ = names;
        // No names counts as an empty list, so listedNames_ is never indexed while null.
        listedCount_ = names != nullptr ? count : 0;
        listedGeneration_ = renderfix_Generation();
    }
    const uint32_t count = listedCount_;
    if (count == 0) {
        position = -1;
        return false;
    }
    // Names and flags share one index, so hidden arguments are skipped but still counted: with
    // argument 1 of three hidden, the cursor goes from 0 to 2.
    const uint32_t next = Advance(position, count, listedHidden_);
    if (next >= count) {
        position = -1;
        return false;
    }
    CopyOut(listedNames_[next], buffer, size);
    return true;
}

// Render properties (see kelrenderprops.h).
#include "modeling/cad_entities/render/kelrenderprops.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "modeling/appstate/pen.h"
#include "modeling/base/fio.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_layout.h"
#include "modeling/math/pt3d.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// Holds render settings as document entities: one kind joins a material with a few flags, the
// other adds the whole model's background, foreground, environment and sky members. The model's
// record is the common part from WriteFields followed by a second section with its own version
// number, and ReadFields and ReadData follow the same order. Undo for both kinds goes through
// SaveCopy, which keeps a full copy behind a pointer. Environment map bytes pass through a
// replaceable port. rend_GetModelRenderProps finds or makes the model's entity and caches it, and
// the entity's destructor clears that cache.
constexpr const char* kSource = "photorender/kelrenderprops";
// The longest default name.
constexpr std::size_t kNameMax = 78;

void LogError(const std::string& text) {
    LOGGER_Error(text.c_str(), kSource, 0);
}

RenderRecordPort g_defaultPort;
RenderRecordPort* g_port = nullptr;

}  // namespace

// ---- The engine's records ------------------------------------------------------------

bool RenderRecordPort::WriteRecord(int /*kind*/, FILE* stream, signed char mode,
                                   const RenderEngineRecord& record) {
    // The count comes first so that ReadRecord knows how much to take; an empty record is just a
    // count of 0.
    FIO_WriteLong(stream, mode, static_cast<int32_t>(record.bytes.size()));
    if (!record.bytes.empty())
        FIO_WriteBytes(stream, mode, record.bytes.data(), record.bytes.size());
    return !FIO_Failed(stream);
}

bool RenderRecordPort::ReadRecord(int /*kind*/, FILE* stream, signed char mode, long end,
                                  RenderEngineRecord* record) {
    const int32_t n = FIO_ReadLong(stream, mode);
    const long here = std::ftell(stream);
    // The count is tested before any memory is taken for it. With end at 500 and the stream at
    // 480, a count of 20 passes and 21 is refused. A negative end means that the block's end is
    // unknown, and then the upper limit is not tested.
    if (FIO_Failed(stream) || n < 0 || (end >= 0 && here >= 0 && n > end - here))
        return false;
    record->bytes.assign(static_cast<std::size_t>(n), 0);
    // A short read counts as a failure, so a true result means that all n bytes arrived.
    if (n > 0 && FIO_ReadBytes(stream, mode, record->bytes.data(), record->bytes.size()) != n)
        return false;
    return !FIO_Failed(stream);
}

// Never null: without a port of its own the program gets the default one, which stores records as
// counted bytes.
RenderRecordPort& rendprops_RecordPort() {
    return g_port ? *g_port : g_defaultPort;
}

// The port is not owned, so it must outlive its use here. Null brings the default port back.
void rendprops_SetRecordPort(RenderRecordPort* port) {
    g_port = port;
}

// ---- kelRenderProps ------------------------------------------------------------------------

kelRenderProps* rendprops_Of(EntData* entity) {
    // Both kinds pass, so the result may be a kelModelRenderProps; test its type where the
    // difference matters.
    if (!entity || (entity->Type() != ENT_RENDER_PROPS && entity->Type() != ENT_MODEL_RENDER_PROPS))
        return nullptr;
    return dynamic_cast<kelRenderProps*>(entity);
}

// Takes ownership of the material, which may be null. The material must be in place before
// DoubleSidedFromMaterial looks at its file.
kelRenderProps::kelRenderProps(kelRenderMaterial* material, int32_t reserved)
    : reservedValue_(reserved), material_(material) {
    SetType(ENT_RENDER_PROPS);
    SetSubType(0);
    Flags().hiddenState = 1;
    DoubleSidedFromMaterial();
}

// Starts as an empty record of the plain kind and then takes the data. CopyFrom does not set the
// name, which is why CaptureCopy sets it separately.
kelRenderProps::kelRenderProps(const kelRenderProps& other) : kelRenderProps(nullptr, -1) {
    CopyFrom(other);
}

kelRenderProps::~kelRenderProps() = default;

// The flag is cleared first, so it ends as 0 without a material, with a path of fewer than two
// characters, or when the file has no such entry.
void kelRenderProps::DoubleSidedFromMaterial() {
    flags4_[RENDPROPS_DOUBLE_SIDED] = 0;
    if (material_ && std::strlen(material_->GetFilePath()) > 1) {
        IniFile ini(material_->GetFilePath(), false);
        flags4_[RENDPROPS_DOUBLE_SIDED] = ini.GetBool("Preview", "DoubleSided", false) ? 1 : 0;
    }
}

kelRenderProps& kelRenderProps::CopyFrom(const kelRenderProps& other) {
    if (this == &other)
        return *this;
    reservedFlag_ = other.reservedFlag_;
    for (int i = 0; i < 4; ++i)
        flags4_[i] = other.flags4_[i];
    legacyFlag_ = other.legacyFlag_;
    reservedValue_ = other.reservedValue_;
    // When both sides have a material it is assigned in place, so pointers from GetMaterial stay
    // valid. Otherwise this side drops its material or gets a new copy; the two records never
    // share one.
    if (material_ && other.material_)
        *material_ = *other.material_;
    else if (material_)
        material_.reset();
    else if (other.material_)
        material_.reset(new (std::nothrow) kelRenderMaterial(*other.material_));
    return *this;
}

void kelRenderProps::SetMaterial(kelRenderMaterial* material) {
    // Setting the material already owned must not reset the pointer, as that would delete the
    // object and then keep its address. The double-sided flag is read again even so.
    if (material_.get() != material)
        material_.reset(material);
    DoubleSidedFromMaterial();
}

// The record keeps ownership of what it returns, and the result is null when it has no material.
kelRenderMaterial* kelRenderProps::GetMaterial(kelRenderMaterial** out) const {
    if (out)
        *out = material_.get();
    return material_.get();
}

// Writes the part that both kinds have in common, without the block around it, so that the model's
// WriteData can add its own section inside the same block.
int kelRenderProps::WriteFields(FILE* stream, signed char mode, int generation) {
    // Generation 9 and later get version 6, generation 8 gets 4 and older ones get 2. The tests on
    // v below and in ReadFields decide which fields a version has.
    const int16_t v = generation >= 9 ? 6 : generation == 8 ? 4 : 2;
    FIO_WriteShort(stream, mode, v);
    FIO_WriteLong(stream, mode, reservedValue_);
    if (v > 2)
        FIO_WriteChar(stream, mode, reservedFlag_ ? 1 : 0);
    for (int16_t f : flags4_)
        FIO_WriteChar(stream, mode, f ? 1 : 0);
    // This word tells ReadFields whether a material follows.
    FIO_WriteHex(stream, mode, material_ ? 1 : 0);
    // 101 is the result for a record without a material; with one, the material's own result is
    // passed on. The model's WriteData adds its section only on 101.
    int result = 101;
    if (material_) {
        result = material_->Write(stream, mode, generation);
        // The name belongs to the material part and is written only with it, as a missing name
        // still needs its empty string for the reader.
        if (v >= 4)
            FIO_WriteString(stream, mode, Name() ? Name() : "");
    }
    return FIO_Failed(stream) ? 0 : result;
}

int kelRenderProps::WriteData(FILE* stream, signed char mode, int generation) {
    if (!stream)
        return 0;
    const long start = FIO_BeginBlock(stream, mode);
    const int result = WriteFields(stream, mode, generation);
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : result;
}

// Reads what WriteFields writes. Version 1 has the value and the material, 2 adds the four flags,
// 3 the reserved flag ahead of them, and 4 the name after the material. The end is that of the
// block, or -1 if unknown.
int kelRenderProps::ReadFields(FILE* stream, signed char mode, int16_t v, long end) {
    reservedValue_ = FIO_ReadLong(stream, mode);
    if (v > 2)
        reservedFlag_ = FIO_ReadChar(stream, mode) ? 1 : 0;
    if (v > 1)
        for (int16_t& f : flags4_)
            f = FIO_ReadChar(stream, mode) ? 1 : 0;
    if (FIO_ReadHex(stream, mode) != 0) {
        // A material that is already there is read into, so its address does not change.
        if (!material_)
            material_.reset(new (std::nothrow) kelRenderMaterial(nullptr));
        if (!material_) {
            LogError("No memory for the material of render properties");
            return ENT_READ_DECLINED;
        }
        // A material without shaders (102) is read all the same.
        const int read = material_->Read(stream, mode, end);
        if (read != 101 && read != 102) {
            LogError("Render properties " + std::to_string(GetId()) +
                     ": the material record cannot be read; the record is kept as it was");
            return ENT_READ_DECLINED;
        }
        if (v > 3) {
            char name[256] = "";
            FIO_ReadString(stream, mode, name, sizeof name);
            SetNameWrapper(name);
        }
    }
    // Only version 5 carries this byte. WriteFields never writes that version, but the byte must
    // be taken from such a record for the position to be right.
    if (v == 5)
        legacyFlag_ = FIO_ReadChar(stream, mode) ? 1 : 0;
    // Also catches a read that ran without a stream error but went beyond its own block into the
    // next record.
    if (FIO_Failed(stream) || (end >= 0 && std::ftell(stream) > end)) {
        LogError("Render properties " + std::to_string(GetId()) +
                 ": the record is damaged and kept as it was");
        return ENT_READ_DECLINED;
    }
    return ENT_READ_OK;
}

namespace {

// Reads the head of a render-properties record; DECLINED for a version this
// reader does not know or a damaged record (the stream's fault then cleared,
// so that the document reader keeps the record as its bytes).
int Decline(FILE* stream) {
    FIO_ClearError(stream);
    return ENT_READ_DECLINED;
}

}  // namespace

int kelRenderProps::ReadData(FILE* stream, signed char mode) {
    if (!stream || mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    // Versions 1 to 6 are accepted, including 1, 3 and 5, which are read but not written here.
    if (head.version < 1 || head.version > 6)
        return ENT_READ_DECLINED;
    // A block without a length gives -1, which switches off the checks against the end and the
    // skip at the bottom.
    const long end = head.length > 0 ? FIO_BlockEnd(stream, head) : -1;
    const int result = ReadFields(stream, mode, head.version, end);
    if (result != ENT_READ_OK)
        return Decline(stream);
    // Passes over bytes in the block that ReadFields did not take, so the next record starts at
    // the right place.
    if (head.length > 0 && !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
        return ENT_READ_FAILED;
    return ENT_READ_OK;
}

namespace {

// The undo history keeps a copy of the record behind a pointer in its block.
template <class T>
void RestoreCopy(EntData* entity, void* block, int32_t size) {
    if (!entity || !block || size != static_cast<int32_t>(sizeof(T*)))
        return;
    T* copy = nullptr;
    std::memcpy(&copy, block, sizeof copy);
    auto* target = dynamic_cast<T*>(entity);
    // The cast alone is not enough: a model entity is also a kelRenderProps, so the types are
    // compared to keep one kind's copy from going into the other.
    if (copy && target && entity->Type() == copy->Type()) {
        target->CopyFrom(*copy);
        target->SetName(copy->Name());
    }
}

template <class T>
void ReleaseCopy(void* block) {
    T* copy = nullptr;
    std::memcpy(&copy, block, sizeof copy);
    delete copy;
}

// The block gets only the pointer; the copy belongs to whoever holds the block until ReleaseCopy
// deletes it. A failed allocation returns false and leaves the block untouched.
template <class T>
bool CaptureCopy(EntData* entity, std::vector<unsigned char>* out) {
    auto* source = dynamic_cast<T*>(entity);
    if (!source || !out)
        return false;
    T* copy = new (std::nothrow) T(*source);
    if (!copy)
        return false;
    // The name goes with the data: renaming a material is undone with it.
    copy->SetName(source->Name());
    out->resize(sizeof copy);
    std::memcpy(out->data(), &copy, sizeof copy);
    return true;
}

// The copying is passed to undo_SaveEntityAction as a function, so no copy is made unless it calls
// that function.
template <class T>
int16_t SaveCopy(T* entity, int action, int32_t value) {
    return undo_SaveEntityAction(entity, action, value, kSource, [&]() -> int16_t {
        if (!undo_IsOpen())
            return 0;
        std::vector<unsigned char> block;
        if (!CaptureCopy<T>(entity, &block))
            return 0;
        UndoMiscCallbacks callbacks;
        callbacks.restore = RestoreCopy<T>;
        callbacks.release = ReleaseCopy<T>;
        callbacks.capture = CaptureCopy<T>;
        const int16_t saved =
            undo_SaveMiscData(entity, block.data(), static_cast<int32_t>(block.size()), callbacks);
        // A copy the history did not take has no other owner, so it is freed here.
        if (!saved)
            ReleaseCopy<T>(block.data());
        return saved;
    });
}

}  // namespace

int16_t kelRenderProps::Undo(int action, int32_t value) {
    // T is deduced from the type of this. That is why the model class has an Undo of its own:
    // through this one its copy would hold only the base part.
    return SaveCopy(this, action, value);
}

// The matrix is not used, as the settings copied here have no position to transform.
EntData* kelRenderProps::Clone(const Matrix3D& /*matrix*/) const {
    auto* copy = new (std::nothrow) kelRenderProps(*this);
    if (copy) {
        // The flags come over first and are then corrected: the kind is set again, and the new
        // entity does not start out selected.
        FlagData::Duplicate(&copy->Flags(), &Flags());
        copy->SetType(ENT_RENDER_PROPS);
        copy->SetSubType(0);
        copy->Flags().selected = 0;
    }
    return copy;
}

// Gives the text in the buffer if there is one, cut to size - 1 characters and terminated: size 8
// keeps 7. Otherwise the result points to a static string that the next call overwrites.
const char* kelRenderProps::DefaultName(char* buffer, int size, int withId) {
    static std::string shared;
    std::string name = IString_Text(RENDPROPS_STR_NAME);
    if (name.size() > kNameMax)
        name.resize(kNameMax);
    if (withId) {
        // The suffix is the material's name, or the entity's id when there is no material. It is
        // added whole or not at all: 70 characters and a suffix of 8 fit the limit of 78, a suffix
        // of 9 is left off.
        const std::string suffix = "_" + (material_ ? std::string(material_->GetName())
                                                    : std::to_string(static_cast<long>(GetId())));
        if (name.size() + suffix.size() <= kNameMax)
            name += suffix;
    }
    shared = name;
    if (buffer && size > 0) {
        const std::size_t n = std::min(shared.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, shared.data(), n);
        buffer[n] = 0;
        return buffer;
    }
    return shared.c_str();
}

// ---- kelModelRenderProps --------------------------------------------------------------------

kelModelRenderProps::kelModelRenderProps() : kelRenderProps(nullptr, -1) {
    // The base constructor has already set the plain kind, so both values have to be replaced
    // here. Subtype 1 is what rend_GetModelRenderProps searches for.
    SetType(ENT_MODEL_RENDER_PROPS);
    SetSubType(1);
}

kelModelRenderProps::kelModelRenderProps(const kelModelRenderProps& other) : kelModelRenderProps() {
    CopyFrom(other);
}

// The resets fix the order of release, whatever the order of declaration. Forgetting the entity
// keeps the cache from handing out a deleted object.
kelModelRenderProps::~kelModelRenderProps() {
    foreground_.reset();
    background_.reset();
    envMap_.reset();
    environment_.reset();
    sunSky_.reset();
    aux_.reset();
    wireframe_.reset();
    sunLight_.reset();
    rendprops_Forget(this);
}

namespace {

template <class T>
void CopyMember(std::unique_ptr<T>& mine, const std::unique_ptr<T>& theirs) {
    // An existing member is assigned in place and keeps its address; a member the other side lacks
    // is deleted, and one missing here is newly copied.
    if (mine && theirs)
        *mine = *theirs;
    else if (mine)
        mine.reset();
    else if (theirs)
        mine.reset(new (std::nothrow) T(*theirs));
}

// The owned member takes the given object (null empties it); giving it the
// object it already owns keeps it.
template <class T>
void Adopt(std::unique_ptr<T>& member, T* value) {
    // Without this test, resetting to the owned object would delete it and keep a dangling
    // pointer.
    if (member.get() != value)
        member.reset(value);
}

// The owned member, made from the arguments when there is none yet.
template <class T, class... Args>
T* OwnedOrNew(std::unique_ptr<T>& member, Args&&... args) {
    // The result can still be null if memory runs out. The arguments count only when the object is
    // made and are ignored for an existing one.
    if (!member)
        member.reset(new (std::nothrow) T(std::forward<Args>(args)...));
    return member.get();
}

}  // namespace

kelModelRenderProps& kelModelRenderProps::CopyFrom(const kelModelRenderProps& other) {
    if (this == &other)
        return *this;
    // The common part goes first, with the material and flags; the call is qualified because this
    // class has a CopyFrom of its own.
    kelRenderProps::CopyFrom(other);
    CopyMember(foreground_, other.foreground_);
    CopyMember(background_, other.background_);
    // The undo copy keeps every setting; the sun light is rebuilt from the sun.
    CopyMember(envMap_, other.envMap_);
    CopyMember(environment_, other.environment_);
    CopyMember(sunSky_, other.sunSky_);
    CopyMember(wireframe_, other.wireframe_);
    return *this;
}

void kelModelRenderProps::SetForeground(kelShaderForeground* shader) {
    Adopt(foreground_, shader);
}

kelShaderForeground* kelModelRenderProps::GetForeground(bool create) {
    // Without create the result is null when there is no foreground, and nothing is added to the
    // record.
    return create ? OwnedOrNew(foreground_, "none") : foreground_.get();
}

void kelModelRenderProps::SetBackground(kelShaderBackground* shader) {
    Adopt(background_, shader);
}

kelShaderBackground* kelModelRenderProps::GetBackground(bool create) {
    // Set on every call with create, even if a background is already there.
    if (create)
        defaultBackground_ = 1;
    if (background_ || !create)
        return background_.get();
    // The colour preferences: a gradient when its two colours differ, else
    // the plain background colour. (The background picture needs the
    // picture's name, which the preferences' port does not give yet.)
    PrefsPort& prefs = prefs_Port();
    Color8 top, bottom;
    prefs.GetBackgroundColors(&top, &bottom);
    // Equal top and bottom colours would make a gradient with no change in it, so the plain shader
    // is used, with the colour from GetBackgroundColor.
    if (!(top == bottom)) {
        background_.reset(new (std::nothrow) kelShaderBackground("graduated"));
        if (background_) {
            background_->SetArgColor("top colour", top);
            background_->SetArgColor("bottom colour", bottom);
        }
        return background_.get();
    }
    background_.reset(new (std::nothrow) kelShaderBackground("plain"));
    if (background_)
        background_->SetArgColor("colour", prefs.GetBackgroundColor());
    return background_.get();
}

void kelModelRenderProps::SetEnvironmentMap(RenderEngineRecord* record) {
    Adopt(envMap_, record);
}

RenderEngineRecord* kelModelRenderProps::GetEnvironmentMap() {
    // Asking is enough to create the record, and WriteData then writes it as present.
    // GetEnvironment, GetBackgroundRecord and GetForegroundRecord work the same way.
    return OwnedOrNew(envMap_);
}

void kelModelRenderProps::SetEnvironment(kelShaderRefl* shader) {
    Adopt(environment_, shader);
}

kelShaderRefl* kelModelRenderProps::GetEnvironment() {
    return OwnedOrNew(environment_, "environment");
}

void kelModelRenderProps::SetBackgroundRecord(SunSkyRecord* record) {
    Adopt(sunSky_, record);
}

SunSkyRecord* kelModelRenderProps::GetBackgroundRecord() {
    return OwnedOrNew(sunSky_);
}

void kelModelRenderProps::SetForegroundRecord(WireframeRenderRecord* record) {
    Adopt(wireframe_, record);
}

WireframeRenderRecord* kelModelRenderProps::GetForegroundRecord() {
    return OwnedOrNew(wireframe_);
}

void kelModelRenderProps::SetSunLight(kelShaderLight* shader) {
    Adopt(sunLight_, shader);
}

void kelModelRenderProps::SetAuxBlock(std::vector<uint8_t>* block) {
    Adopt(aux_, block);
}

// The list is destroyed first and the global reference then set to null, so that it does not keep
// pointing at the destroyed list. Without a list the result is 0.
int32_t kelModelRenderProps::ClearToneList() {
    LiShaderReference list = LiToneListGet();
    if (!list)
        return 0;
    LiShaderReferenceDestroy(list, 1);
    return LiToneListSet(nullptr);
}

int kelModelRenderProps::WriteData(FILE* stream, signed char mode, int generation) {
    if (!stream)
        return 0;
    const long start = FIO_BeginBlock(stream, mode);
    const int result = WriteFields(stream, mode, generation);
    if (result == 101) {
        // The second section has its own version: 3 from generation 9 on, else 1. Version 1 ends
        // after background and foreground; 3 goes on with the environment pair, then the sky and
        // wireframe records.
        const int16_t m = generation >= 9 ? 3 : 1;
        FIO_WriteShort(stream, mode, m);
        RenderRecordPort& port = rendprops_RecordPort();
        // A presence word of 0 or 1 stands before each member of this section. It must be written
        // for a missing member too, or the reader would take the next member's bytes for it.
        FIO_WriteHex(stream, mode, background_ ? 1 : 0);
        if (background_)
            background_->Write(stream, mode);
        FIO_WriteHex(stream, mode, foreground_ ? 1 : 0);
        if (foreground_)
            foreground_->Write(stream, mode);
        if (m > 1) {
            FIO_WriteHex(stream, mode, envMap_ ? 1 : 0);
            if (envMap_)
                port.WriteRecord(REND_RECORD_ENVIRONMENT_MAP, stream, mode, *envMap_);
            FIO_WriteHex(stream, mode, environment_ ? 1 : 0);
            if (environment_)
                environment_->Write(stream, mode);
        }
        if (m > 2) {
            FIO_WriteHex(stream, mode, sunSky_ ? 1 : 0);
            if (sunSky_)
                sunSky_->Write(stream, mode);
            FIO_WriteHex(stream, mode, wireframe_ ? 1 : 0);
            if (wireframe_)
                wireframe_->Write(stream, mode);
        }
    }
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : result;
}

namespace {

template <class T>
bool ReadShaderMember(FILE* stream, signed char mode, std::unique_ptr<T>& member) {
    // A presence word of 0 is a success: nothing follows, and a member that already exists is left
    // as it is.
    if (FIO_ReadHex(stream, mode) == 0)
        return true;
    if (!member)
        member.reset(new (std::nothrow) T());
    if (!member)
        return false;
    member->Read(stream, mode);
    return !FIO_Failed(stream);
}

bool ReadRecordMember(FILE* stream, signed char mode, int kind, long end,
                      std::unique_ptr<RenderEngineRecord>& member) {
    if (FIO_ReadHex(stream, mode) == 0)
        return true;
    if (!member)
        member.reset(new (std::nothrow) RenderEngineRecord());
    // The end goes along so that the port can refuse a count larger than the rest of the block.
    return member && rendprops_RecordPort().ReadRecord(kind, stream, mode, end, member.get());
}

// The sun-and-sky and wireframe records: a presence word, then the record,
// whose on switch the port hears.
template <class Record, class Reader>
bool ReadTypedMember(FILE* stream, signed char mode, int kind, std::unique_ptr<Record>& member, Reader read) {
    if (FIO_ReadHex(stream, mode) == 0)
        return true;
    if (!member)
        member.reset(new (std::nothrow) Record());
    if (!member || !read(*member))
        return false;
    // The port is told only after a record was read in full; an absent or damaged one brings no
    // call.
    rendprops_RecordPort().RecordRead(kind, member->IsOn());
    return true;
}

}  // namespace

// Reads the common part, then the section's version and its members in the order WriteData uses.
// Damage at any point declines the whole record.
int kelModelRenderProps::ReadData(FILE* stream, signed char mode) {
    if (!stream || mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    if (head.version < 1 || head.version > 6)
        return ENT_READ_DECLINED;
    const long end = head.length > 0 ? FIO_BlockEnd(stream, head) : -1;
    if (ReadFields(stream, mode, head.version, end) != ENT_READ_OK)
        return Decline(stream);
    if (head.length > 0 && head.length <= 18)
        FIO_ReadBlockLength(stream, mode);
    const int16_t m = FIO_ReadShort(stream, mode);
    // The chain stops at the first failure, because the position of the following members is
    // unknown from there on.
    bool ok = !FIO_Failed(stream) && ReadShaderMember(stream, mode, background_) &&
              ReadShaderMember(stream, mode, foreground_);
    // Version 2 of the section has the environment pair but no sky or wireframe. It is accepted
    // here although WriteData does not produce it.
    if (ok && m > 1)
        ok = ReadRecordMember(stream, mode, REND_RECORD_ENVIRONMENT_MAP, end, envMap_) &&
             ReadShaderMember(stream, mode, environment_);
    if (ok && m > 2)
        ok = ReadTypedMember(stream, mode, REND_RECORD_SUN_SKY, sunSky_,
                             [&](SunSkyRecord& r) { return r.Read(stream, mode, end); }) &&
             ReadTypedMember(stream, mode, REND_RECORD_WIREFRAME, wireframe_, [&](WireframeRenderRecord& r) {
                 return r.Read(stream, mode, DOC_IsRelease805File(), end);
             });
    if (!ok || FIO_Failed(stream) || (end >= 0 && std::ftell(stream) > end)) {
        LogError("The model's render properties are damaged; the record is kept as it was");
        return Decline(stream);
    }
    if (head.length > 0 && !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
        return ENT_READ_FAILED;
    return ENT_READ_OK;
}

int16_t kelModelRenderProps::Undo(int action, int32_t value) {
    return SaveCopy(this, action, value);
}

// ---- Registration ----------------------------------------------------------------------------

void rendprops_Register() {
    // The factory makes an empty entity, which its ReadData then fills.
    DOC_RegisterEntityKind(ENT_RENDER_PROPS, {[](int) { return std::make_unique<kelRenderProps>(); }, {}});
    DOC_RegisterEntityKind(ENT_MODEL_RENDER_PROPS,
                           {[](int) { return std::make_unique<kelModelRenderProps>(); }, {}});
}

void rendprops_Unregister() {
    // An empty entry takes the place of each factory, in the reverse of the order of registration.
    DOC_RegisterEntityKind(ENT_MODEL_RENDER_PROPS, {});
    DOC_RegisterEntityKind(ENT_RENDER_PROPS, {});
}

namespace {

// The settings entity last found, for the model list it was found in.
kelModelRenderProps* g_cachedModel = nullptr;
// Kept beside the entity because ModelList can change; an entity found in one list must not be
// returned for another.
EntListClass* g_cachedList = nullptr;

}  // namespace

void rendprops_Forget(const kelModelRenderProps* model) {
    // Null drops the cache in any case. A given model drops it only if it is the cached one, so
    // deleting an undo copy does not disturb the cached entity.
    if (!model || model == g_cachedModel) {
        g_cachedModel = nullptr;
        g_cachedList = nullptr;
    }
}

// Returns the first live model entity in the list, which keeps ownership. Without create, null
// means that there is none; with create, it means that there is no list or that the append failed.
kelModelRenderProps* rend_GetModelRenderProps(bool create) {
    if (!ModelList)
        return nullptr;
    // The cached entity counts only for the same list and while it is not marked deleted. A
    // deleted one can remain as an object, so its state is asked again on each call.
    if (g_cachedModel && g_cachedList == ModelList && g_cachedModel->Flags().DeleteState() == 0)
        return g_cachedModel;
    rendprops_Forget(nullptr);
    for (EntListElement* e = ModelList->GetHead(); e; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity && entity->Type() == ENT_MODEL_RENDER_PROPS && entity->IsSubType() == 1 &&
            entity->Flags().DeleteState() == 0)
            if (auto* model = dynamic_cast<kelModelRenderProps*>(entity)) {
                g_cachedModel = model;
                g_cachedList = ModelList;
                return model;
            }
    }
    if (!create)
        return nullptr;
    auto model = std::make_unique<kelModelRenderProps>();
    // If the append fails, the unique_ptr deletes the new entity on return. Ownership is released
    // only at the end, once the list has it.
    if (!ModelList->Append(model.get()))
        return nullptr;
    g_cachedModel = model.get();
    g_cachedList = ModelList;
    return model.release();
}

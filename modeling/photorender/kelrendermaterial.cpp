// Render materials (see kelrendermaterial.h): construction, shaders, the
// material file and the entity-colour pass-through.
#include "modeling/photorender/kelrendermaterial.h"

#include <cstring>
#include <new>
#include <set>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/math/pt3d.h"
#include "modeling/ports/message_port.h"

namespace {

// Holds a render material as up to five owned shader wrappers beside one kit material, and moves
// it between memory and material files. Init creates the kit material, reads the file through
// ReadSpecFile and fills empty slots with defaults. The shader setters meet in Exchange, which
// binds a shader to the kit material before its slot takes ownership; texture space is the
// exception and is held without being bound. A null kit_ marks an unusable material, and binding,
// decals, entity colour and writing all refuse it. Decals are bound over the material's own
// shaders without replacing them in their slots, so they can be taken off again.
constexpr const char* kSource = "photorender/kelrendermaterial";

TextureCheckPort g_defaultTextureCheck;
// Borrowed, not owned: an installed port must outlive its use here, and setting null brings the
// built-in default port back.
TextureCheckPort* g_textureCheck = nullptr;
MaterialEntityApplier g_applier = nullptr;

void LogError(const std::string& text) {
    LOGGER_Error(text.c_str(), kSource, 0);
}

// The slots' names in messages, by class 1 to 5.
const char* ShortName(ShaderClassId id) {
    static const char* const names[] = {"", "Color", "Refl", "Trans", "Displ", "TxSpace"};
    // The range check keeps an unexpected class id from reading past the table; it gives an empty
    // name instead.
    return id >= 1 && id <= 5 ? names[id] : "";
}

}  // namespace

TextureCheckPort& rendmat_TextureCheckPort() {
    return g_textureCheck ? *g_textureCheck : g_defaultTextureCheck;
}

void rendmat_SetTextureCheckPort(TextureCheckPort* port) {
    g_textureCheck = port;
}

void kelMaterialSpec_SetEntityApplier(MaterialEntityApplier applier) {
    g_applier = applier;
}

// ---- kelMaterialSpec ------------------------------------------------------------

kelMaterialSpec::kelMaterialSpec(const char* path) : kelRenderSpec(RENDMAT_FOLDER, path, "Material") {}

kelMaterialSpec::~kelMaterialSpec() = default;

int kelMaterialSpec::ApplyToEntity(EntData* entity) {
    // Answers 0 without doing anything while no applier is installed or when the entity is null.
    return g_applier && entity ? g_applier(*this, entity) : 0;
}

int kelMaterialSpec::LoadInto(kelRenderMaterial& material) {
    // A spec without a file path leaves the target material untouched. The 1 below reports that
    // Init was run; whether the file could be used shows in the target's kit material.
    if (!GetFilePath()[0])
        return 0;
    material.Init(GetFilePath());
    return 1;
}

// ---- kelRenderMaterialDB -----------------------------------------------------------

kelRenderMaterialDB::kelRenderMaterialDB(int load) : kelRenderSpecDB(RENDMAT_FOLDER, "Materials", 3, 0) {
    if (load)
        Load(0, RENDMAT_FOLDER);
}

kelRenderMaterialDB::~kelRenderMaterialDB() {
    RemoveAll();
}

kelRenderSpec* kelRenderMaterialDB::NewSpec(const char* path) {
    // Answers null instead of throwing when memory runs out.
    return new (std::nothrow) kelMaterialSpec(path);
}

// ---- kelRenderMaterial: lifetime ---------------------------------------------------

kelRenderMaterial::kelRenderMaterial(const char* path) : kelMaterialSpec(nullptr) {
    Init(path);
}

kelRenderMaterial::kelRenderMaterial(const kelRenderSpec& spec) : kelMaterialSpec(nullptr) {
    // Takes just the path from the spec and reads the file afresh, so shaders held by the spec's
    // own object are not copied.
    Init(spec.GetFilePath());
}

kelRenderMaterial::kelRenderMaterial(const kelRenderMaterial& other) : kelMaterialSpec(other) {
    // The base copy brings only the spec data. Release puts the slots and edit descriptions into
    // their empty state, and the assignment then creates a kit material of this object's own
    // instead of sharing the other's handle.
    Release();
    *this = other;
}

kelRenderMaterial::~kelRenderMaterial() {
    Release();
}

// Rebuilds the material from scratch, and the path has three cases. Null gives a kit material
// without shaders, "" gives the default shaders, and a file name is read first, with the defaults
// then filling the bound slots that the file left empty. After a failed read the kit material is
// destroyed and kit_ is null, which WriteSpecFile relies on to keep the refused file as it is.
void kelRenderMaterial::Init(const char* path) {
    Release();
    kit_ = LiMaterialCreate();
    if (!kit_) {
        LogError("kelRenderMaterialInit.LiMaterialCreate() failed");
        return;
    }
    if (path && *path && !ReadSpecFile(path)) {
        LogError("kelRenderMaterialInit.ReadSpecFile() failed");
        LiMaterialDestroy(kit_);
        kit_ = nullptr;
        return;
    }
    if (path)
        SetDefaultShaders();
}

// Drops the wrappers first and then the kit material they were bound to. kit_ becomes null, so a
// second call, such as the destructor's after a failed Init, does not destroy the handle twice.
void kelRenderMaterial::Release() {
    refl_.reset();
    trans_.reset();
    displ_.reset();
    color_.reset();
    txSpace_.reset();
    if (kit_)
        LiMaterialDestroy(kit_);
    kit_ = nullptr;
    for (EditArgDesc& d : edit_)
        d.Zero();
}

// Fills empty slots only, so shaders read from a file are kept; texture space has no default and
// may stay empty. A setter takes ownership only when it succeeds, which is why each failure branch
// deletes the wrapper. That branch also covers a failed allocation, since deleting null does
// nothing.
void kelRenderMaterial::SetDefaultShaders() {
    const Pt3D white(1.0, 1.0, 1.0);
    if (!refl_) {
        auto* s = new (std::nothrow) kelShaderRefl("mirror");
        if (s && SetShaderRefl(s)) {
            s->SetArgFloat("ambient factor", 1.0f);
            s->SetArgFloat("diffuse factor", 1.0f);
            s->SetArgFloat("specular factor", 1.0f);
            s->SetArgFloat("mirror factor", 0.0f);
            s->SetArgFloat("roughness", 0.0f);
        } else {
            delete s;
        }
    }
    if (!trans_) {
        auto* s = new (std::nothrow) kelShaderTrans("plain");
        if (s && SetShaderTrans(s))
            s->SetArgColorRGB("colour", white);
        else
            delete s;
    }
    if (!displ_) {
        auto* s = new (std::nothrow) kelShaderDispl("rough");
        if (s && SetShaderDispl(s))
            s->SetArgFloat("amplitude", 0.0f);
        else
            delete s;
    }
    if (!color_) {
        auto* s = new (std::nothrow) kelShaderColor("plain");
        if (s && SetShaderColor(s))
            s->SetArgColorRGB("colour", white);
        else
            delete s;
    }
}

kelRenderMaterial& kelRenderMaterial::operator=(const kelRenderMaterial& other) {
    if (this == &other)
        return *this;
    CopyFrom(other);
    for (int i = 0; i < REND_EDIT_COUNT; ++i)
        edit_[i] = other.edit_[i];
    whole_ = other.whole_;
    faces_ = other.faces_;
    if (kit_)
        LiMaterialDestroy(kit_);
    // A fresh kit material has none of the shaders bound to the old one, so CopySlots must bind
    // the copies again. If creation fails the slots are emptied, so no wrappers remain without a
    // kit material to bind them to.
    kit_ = LiMaterialCreate();
    if (!kit_) {
        LogError("kelRenderMaterial.operator=.LiMaterialCreate() failed");
        refl_.reset();
        trans_.reset();
        displ_.reset();
        color_.reset();
        txSpace_.reset();
        return *this;
    }
    CopySlots(other);
    return *this;
}

// Unlike the assignment operator, this keeps the present kit material, so its handle does not
// change, and it leaves whole_ and faces_ alone. Without a kit material the spec data and edit
// descriptions are still copied, but the shaders are not.
void kelRenderMaterial::AssignShaders(const kelRenderMaterial& other) {
    if (this == &other)
        return;
    CopyFrom(other);
    for (int i = 0; i < REND_EDIT_COUNT; ++i)
        edit_[i] = other.edit_[i];
    if (kit_)
        CopySlots(other);
}

namespace {

// One slot of the copy: assign in place, delete, or copy-construct.
template <class T>
void CopySlot(std::unique_ptr<T>& mine, const std::unique_ptr<T>& theirs) {
    // When both sides are filled the wrapper object itself stays and only its contents change, so
    // a pointer to it remains valid. If the allocation in the last case fails, the slot stays
    // empty.
    if (mine && theirs)
        *mine = *theirs;
    else if (mine)
        mine.reset();
    else if (theirs)
        mine.reset(new (std::nothrow) T(*theirs));
}

}  // namespace

// Copies all slots first and binds afterwards, because the kit material has to be given the shader
// a wrapper holds after the copy, not the one it held before. Texture space is copied but not
// bound, as in SetShaderTxSpace.
void kelRenderMaterial::CopySlots(const kelRenderMaterial& other) {
    CopySlot(refl_, other.refl_);
    CopySlot(trans_, other.trans_);
    CopySlot(displ_, other.displ_);
    CopySlot(color_, other.color_);
    CopySlot(txSpace_, other.txSpace_);
    if (refl_)
        _SetShader(2, refl_.get());
    if (trans_)
        _SetShader(3, trans_.get());
    if (displ_)
        _SetShader(4, displ_.get());
    if (color_)
        _SetShader(1, color_.get());
}

// ---- Shaders ---------------------------------------------------------------------

int kelRenderMaterial::_SetShader(ShaderClassId id, kelShader* shader) {
    // Each test guards the ones after it: the shader is asked for its class only when it is not
    // null, and the kit is called only with a material and a shader handle. The first fault is the
    // one logged. The kit call reports success as 0, the reverse of the 1 answered here.
    const char* fault = nullptr;
    if (!kit_)
        fault = "_SetShader(_Material == NIL)";
    else if (!shader)
        fault = "_SetShader(pShader == NIL)";
    else if (!shader->IsClassId(id))
        fault = "_SetShader.IsClassId() failed";
    else if (!shader->GetShPtr())
        fault = "_SetShader.GetShPtr() failed";
    else if (LiMaterialSetShader(kit_, shader->GetShPtr()) != 0)
        fault = "_SetShader.LiMaterialSetShader() failed";
    if (fault) {
        LogError(fault);
        return 0;
    }
    return 1;
}

template <class T>
int kelRenderMaterial::Exchange(std::unique_ptr<T>& slot, T* shader, kelShader** old, bool bind) {
    // Binding comes before any change to the slot, so a refused shader leaves the held one in
    // place and still belongs to the caller. On success the slot owns the new shader, and the
    // previous one goes to the caller through old or is deleted when old is null.
    if (bind && !_SetShader(T::kClassId, shader))
        return 0;
    // Setting the held shader again rebinds it and stops here. Going on, previous and shader would
    // be the same object, and the delete below would free what the slot had just taken. Nothing is
    // written to old in this case.
    if (slot.get() == shader)
        return 1;
    T* previous = slot.release();
    slot.reset(shader);
    if (old)
        *old = previous;
    else
        delete previous;
    return 1;
}

int kelRenderMaterial::SetShaderRefl(kelShaderRefl* shader, kelShader** old) {
    return Exchange(refl_, shader, old, true);
}

int kelRenderMaterial::SetShaderColor(kelShaderColor* shader, kelShader** old) {
    return Exchange(color_, shader, old, true);
}

int kelRenderMaterial::SetShaderTrans(kelShaderTrans* shader, kelShader** old) {
    return Exchange(trans_, shader, old, true);
}

int kelRenderMaterial::SetShaderDispl(kelShaderDispl* shader, kelShader** old) {
    return Exchange(displ_, shader, old, true);
}

int kelRenderMaterial::SetShaderTxSpace(kelShaderTxSpace* shader, kelShader** old) {
    // With binding off, none of the checks in _SetShader run: this setter works without a kit
    // material, and a null shader empties the slot, whereas the other four setters refuse null.
    return Exchange(txSpace_, shader, old, false);
}

// The wrappers of the five classes are made by NewShader or the class's own
// constructor, so a wrapper's class tells its type; a wrapper without a kit
// shader has no class and is refused.
int kelRenderMaterial::SetShaderOfClass(kelShader* shader, kelShader** old) {
    // CreateAndSetShader passes on whatever NewShader answered, so null has to be refused here
    // before the class is asked for.
    if (!shader)
        return 0;
    switch (shader->GetClassId()) {
        case 1:
            return SetShaderColor(static_cast<kelShaderColor*>(shader), old);
        case 2:
            return SetShaderRefl(static_cast<kelShaderRefl*>(shader), old);
        case 3:
            return SetShaderTrans(static_cast<kelShaderTrans*>(shader), old);
        case 4:
            return SetShaderDispl(static_cast<kelShaderDispl*>(shader), old);
        case 5:
            return SetShaderTxSpace(static_cast<kelShaderTxSpace*>(shader), old);
        default:
            return 0;
    }
}

// The pointer is borrowed; the slot keeps ownership. Null means either an empty slot or an id
// outside 1 to 5.
kelShader* kelRenderMaterial::GetShaderOfClass(ShaderClassId id) const {
    switch (id) {
        case 1:
            return color_.get();
        case 2:
            return refl_.get();
        case 3:
            return trans_.get();
        case 4:
            return displ_.get();
        case 5:
            return txSpace_.get();
        default:
            return nullptr;
    }
}

// The caller owns the result until a setter accepts it. Null comes back for a null type, an
// unknown class or a failed allocation.
kelShader* kelRenderMaterial::NewShader(ShaderClassId id, const char* type) {
    if (!type)
        return nullptr;
    switch (id) {
        case 1:
            return new (std::nothrow) kelShaderColor(type);
        case 2:
            return new (std::nothrow) kelShaderRefl(type);
        case 3:
            return new (std::nothrow) kelShaderTrans(type);
        case 4:
            return new (std::nothrow) kelShaderDispl(type);
        case 5:
            return new (std::nothrow) kelShaderTxSpace(type);
        default:
            return nullptr;
    }
}

namespace {

// Deletes a wrapper that NewShader made for the class.
void DeleteShader(ShaderClassId id, kelShader* shader) {
    // Deletes through the concrete type, so this switch must list the same classes as NewShader.
    // For an id without a case NewShader made nothing, so there is nothing to free.
    switch (id) {
        case 1:
            delete static_cast<kelShaderColor*>(shader);
            break;
        case 2:
            delete static_cast<kelShaderRefl*>(shader);
            break;
        case 3:
            delete static_cast<kelShaderTrans*>(shader);
            break;
        case 4:
            delete static_cast<kelShaderDispl*>(shader);
            break;
        case 5:
            delete static_cast<kelShaderTxSpace*>(shader);
            break;
        default:
            break;
    }
}

}  // namespace

// The type matters only when the slot is empty: a held shader is answered as it is, even if its
// type differs. The flag created is written only on the creating path and never set to false, so
// the caller has to initialise it.
kelShader* kelRenderMaterial::GetOrCreateShader(ShaderClassId id, const char* type, bool* created) {
    if (kelShader* held = GetShaderOfClass(id))
        return held;
    kelShader* made = NewShader(id, type);
    if (!made)
        return nullptr;
    if (created)
        *created = true;
    if (!SetShaderOfClass(made)) {
        DeleteShader(id, made);
        return nullptr;
    }
    return made;
}

// Makes a new shader even when the slot is filled, in contrast to GetOrCreateShader. If it cannot
// be installed, the held shader stays and the new wrapper is deleted under the id it was made
// with.
int kelRenderMaterial::CreateAndSetShader(ShaderClassId id, const char* type, kelShader** old) {
    kelShader* made = NewShader(id, type);
    const int done = SetShaderOfClass(made, old);
    if (!done)
        DeleteShader(id, made);
    return done;
}

LiShader kelRenderMaterial::GetReflShPtr() const {
    return refl_ ? refl_->GetShPtr() : nullptr;
}
LiShader kelRenderMaterial::GetColorShPtr() const {
    return color_ ? color_->GetShPtr() : nullptr;
}
LiShader kelRenderMaterial::GetTransShPtr() const {
    return trans_ ? trans_->GetShPtr() : nullptr;
}
LiShader kelRenderMaterial::GetDisplShPtr() const {
    return displ_ ? displ_->GetShPtr() : nullptr;
}
LiShader kelRenderMaterial::GetTxSpaceShPtr() const {
    return txSpace_ ? txSpace_->GetShPtr() : nullptr;
}

// ---- Decal layers ------------------------------------------------------------------

namespace {

// Gives the parent's sub-shader argument a kit shader that another wrapper
// holds: the parent takes a reference of its own, the holder keeps its own.
void SetArgView(kelShader& parent, const char* name, LiShader shader) {
    kelShader view;
    view.SetShPtr(shader, true);
    parent.SetArgShader(name, view);
}

LiShader HandleOf(const kelShader* shader) {
    // Lets an empty slot be passed along as a null handle, so the callers in ApplyDecal need no
    // test of their own.
    return shader ? shader->GetShPtr() : nullptr;
}

}  // namespace

// Null takes all decals off by binding the material's own colour and reflectance again. Otherwise
// the decal is put over what is bound now: its colour in every case, its reflectance only when it
// brings a material of its own. Repeated calls stack, each decal lying over the ones before.
int kelRenderMaterial::ApplyDecal(kelDecalLayer* decal) {
    if (!decal) {
        // Both shaders are bound again before the layers are freed, so that the kit material has
        // been given the material's own reflectance by the time the layer wrappers go. The two
        // results are stored first and combined at the end, so a failing colour does not keep the
        // reflectance from being restored.
        const int colour = _SetShader(1, color_.get());
        const int reflectance = _SetShader(2, refl_.get());
        if (savedBase_) {
            decalLayers_.clear();
            savedBase_.reset();
        }
        return colour && reflectance ? 1 : 0;
    }
    if (!kit_)
        return 0;
    LiShader colour = LiMaterialGetShader(kit_, 0x50001);
    if (!colour)
        return 0;
    // The decals paint over what the material shows now: its own colour, or
    // the decal applied before.
    kelShaderColor base;
    base.SetShPtr(colour, true);
    decal->SetBaseColor(base);
    kelShaderColor& outer = decal->OuterDecal();
    kelShaderColor& inner = decal->InnerDecal();
    // The decal's colour is bound directly, not through SetShaderColor, so color_ still holds the
    // material's own colour for the null call to restore.
    int result = _SetShader(1, &outer);
    const kelRenderMaterial* own = decal->DecalMaterial();
    if (!own)
        return result;
    // The first decal with a material starts from a copy of refl_, so layering does not touch the
    // slot itself; without a reflectance it starts from an empty wrapper. Later decals find
    // savedBase_ set and build on the layer it refers to.
    if (!savedBase_) {
        savedBase_ = refl_ ? std::make_unique<kelShaderRefl>(*refl_) : std::make_unique<kelShaderRefl>();
    }
    kelShader space, crop, mask;
    // The colour decals already carry the texture space, the crop and the mask. Using the same
    // sub-shaders for the reflectance makes it cover the same area as the colour.
    outer.GetArgShader("decal texture space", space);
    outer.GetArgShader("decal transparency", crop);
    inner.GetArgShader("decal transparency", mask);

    auto layer = std::make_unique<kelShaderRefl>("decal");
    auto inside = std::make_unique<kelShaderRefl>("decal");
    if (!layer->GetShPtr() || !inside->GetShPtr())
        return 0;
    layer->SetArgShader("selector", crop);
    layer->SetArgShader("decal texture space", space);
    SetArgView(*layer, "base transparency", HandleOf(trans_.get()));
    layer->SetArgShader("decal transparency", mask);
    // The layer takes the saved base's reference over; the saved base then
    // views this layer, which the next decal is layered over.
    layer->SetArgShader("base reflectance", *savedBase_);

    // The two decal shaders are nested: layer has the crop as its selector, and inside, which
    // becomes the decal reflectance of layer, has the mask. The reflectance of the decal's
    // material is therefore set on inside alone.
    inside->SetArgShader("selector", mask);
    SetArgView(*inside, "decal reflectance", HandleOf(own->refl_.get()));

    layer->SetArgShader("decal reflectance", *inside);
    SetArgView(*layer, "base displacement", HandleOf(displ_.get()));
    SetArgView(*layer, "decal displacement", HandleOf(own->displ_.get()));
    SetArgView(*layer, "base colour", outer.GetShPtr());
    SetArgView(*layer, "decal colour", inner.GetShPtr());

    // With two decals in turn, the first call leaves savedBase_ referring to the first layer, and
    // the second call sets that layer as the base reflectance of its own. _SetShader again
    // bypasses the slot, so refl_ stays the material's own.
    savedBase_->SetShPtr(layer->GetShPtr(), false);
    result = result && _SetShader(2, layer.get()) ? 1 : 0;
    // The wrappers are kept because savedBase_ refers to the layer's shader without a reference of
    // its own. They collect here, two per decal, until the null call clears them.
    decalLayers_.push_back(std::move(inside));
    decalLayers_.push_back(std::move(layer));
    return result;
}

// ---- Entity colour -------------------------------------------------------------------

int kelRenderMaterial::GetUseEntityColor() const {
    return kit_ && color_ && color_->UseEntityColor() ? 1 : 0;
}

int kelRenderMaterial::SetUseEntityColor(int flag) {
    if (!kit_ || !color_)
        return 0;
    // The flag is reduced to 1 or 0 before it is narrowed to 16 bits; cast directly, a flag of
    // 65536 would turn into 0 and switch the option off.
    return color_->UseEntityColor(static_cast<int16_t>(flag ? 1 : 0)) ? 1 : 0;
}

int kelRenderMaterial::SetEntityColor(const Color8& color, bool force) {
    return kit_ && color_ && color_->SetEntityColor(color, force) ? 1 : 0;
}

int kelRenderMaterial::SetEntityColor(const Pt3D& rgb, bool force) {
    return kit_ && color_ && color_->SetEntityColor(rgb, force) ? 1 : 0;
}

// ---- The material file -----------------------------------------------------------------

namespace {

// Indexed by the same number as edit_, for reading and writing alike. Reordering the names would
// attach the stored values to other edit descriptions.
const char* const kEditSections[REND_EDIT_COUNT] = {"EditReflectivity", "EditTransparency", "EditRoughness",
                                                    "EditScale", "EditTextureFile"};

// Reads one shader section into a new wrapper and installs it; true when installed.
template <class T, class Install>
bool ReadSlot(IniFile& ini, const char* label, const char* defaultType, const char* path, Install install) {
    const char* section = T::ClassName();
    const char* shortName = ShortName(T::kClassId);
    // The wrapper belongs to this function until install accepts it, so each earlier exit deletes
    // it. A section that fails leaves its slot as it was, and Init later gives an empty bound slot
    // its default.
    auto* shader = new (std::nothrow) T();
    if (!shader) {
        LogError(std::string("new kelShader") + shortName + " (" + label + ") failed");
        return false;
    }
    char type[64] = "";
    // An absent type falls back to defaultType. With "" that ends quietly below, since a material
    // need not have every shader; with "plain", as for the colour, a shader is created anyway.
    ini.GetString(section, "Type", defaultType, type, sizeof type);
    if (!type[0]) {
        delete shader;
        return false;
    }
    // The arguments belong to a shader type, so the shader has to be created before they are
    // loaded into it.
    if (!shader->Create(type)) {
        delete shader;
        LogError(std::string(shortName) + ".Create (" + label + ") failed");
        return false;
    }
    IniFile args(path, false);
    if (!shader->LoadShaderArgsIni(args, section)) {
        delete shader;
        LogError(std::string(shortName) + ".LoadShaderArgsIni (" + label + ") failed");
        return false;
    }
    // For the bound classes _SetShader has already logged the exact fault; this message adds which
    // material it happened in.
    if (!install(shader)) {
        delete shader;
        LogError(std::string("SetShader") + shortName + " (" + label + ") failed");
        return false;
    }
    return true;
}

}  // namespace

namespace {

// A material file that cannot be read is named to the user, once in a run
// however often the library reads it (its previews, its items applied), and
// left as it is: the material is not used and never written back in its place.
int RefuseFile(const std::string& file) {
    static std::set<std::string> told;
    // The insertion tests and records in one step: second is true only for a name not yet in the
    // set. Names are compared as text, so one file spelled in two ways is reported twice. The 0
    // answered lets callers return this call directly.
    if (told.insert(file).second) {
        const std::string text = IString_Text(RENDMAT_STR_DAMAGED_FILE) + " " + file;
        message_Port().MessageBox(1, text, IString_Text(RENDMAT_STR_DAMAGED_TITLE));
    }
    return 0;
}

}  // namespace

int kelRenderMaterial::ReadSpecFile(const char* path) {
    if (!path || !*path)
        return 0;
    const std::string file = path;  // path may be the item's own stored path
    IniFile ini(file, false);
    // A file that is not INI text is no material, whatever parts of it scan.
    if (!ini.IsIntact() || !kelRenderSpec::ReadSpecFile(file.c_str()))
        return RefuseFile(file);
    char label[160] = "";
    GetLabel(1, label, sizeof label, ".");
    const char* own = GetFilePath();
    bool installed = false;
    // The compound assignment evaluates its right side each time, so all sections are read
    // whatever came before. A short-circuiting || would skip the remaining shaders once one was
    // installed.
    installed |=
        ReadSlot<kelShaderRefl>(ini, label, "", own, [&](kelShaderRefl* s) { return SetShaderRefl(s); });
    installed |=
        ReadSlot<kelShaderTrans>(ini, label, "", own, [&](kelShaderTrans* s) { return SetShaderTrans(s); });
    installed |=
        ReadSlot<kelShaderDispl>(ini, label, "", own, [&](kelShaderDispl* s) { return SetShaderDispl(s); });
    installed |= ReadSlot<kelShaderColor>(ini, label, "plain", own,
                                          [&](kelShaderColor* s) { return SetShaderColor(s); });
    // Texture space does not count towards installed: a file with only this section readable is
    // still refused.
    ReadSlot<kelShaderTxSpace>(ini, label, "", own, [&](kelShaderTxSpace* s) { return SetShaderTxSpace(s); });
    // No shader read (the colour's is always tried): every shader section is
    // damaged. Read into the defaults, the file would be written back as
    // another material; it is refused instead.
    if (!installed)
        return RefuseFile(file);
    // Read only once the file is accepted, so a refused file does not change the edit
    // descriptions.
    for (int i = 0; i < REND_EDIT_COUNT; ++i)
        ReadEditDesc(ini, kEditSections[i], edit_[i]);
    return 1;
}

int kelRenderMaterial::WriteSpecFile(const char* path, const char* category, const char* name) {
    // A material whose file was refused holds no shaders of its own: written,
    // it would replace the file with another material.
    if (!kit_) {
        LogError("WriteSpecFile: the material holds no kit material and is not written");
        return 0;
    }
    // A null or empty path writes to the material's own file.
    const std::string target = path && *path ? path : GetFilePath();
    // The base part goes first, and if it fails the write ends before any shader section is saved.
    const int result = kelRenderSpec::WriteSpecFile(target.c_str(), category, name);
    if (!result)
        return 0;
    IniFile ini(target, true);
    // This array and the two of section names run in parallel: index 1 is color_, "Color" and
    // "PreviewColor". The order is not that of the class ids, where colour is 1 and reflectance 2,
    // so a change to one array has to be made in all three.
    kelShader* const order[] = {refl_.get(), color_.get(), trans_.get(), displ_.get(), txSpace_.get()};
    const char* const classSections[] = {"Reflectance", "Color", "Transparency", "Displacement",
                                         "TextureSpace"};
    const char* const previewSections[] = {"PreviewReflectance", "PreviewColor", "PreviewTransparency",
                                           "PreviewDisplacement", "PreviewTextureSpace"};
    // The colour writes through its own class: whether the material takes the
    // entity's colour is kept with it.
    const auto save = [this](kelShader* shader, IniFile& file, const char* section) {
        if (shader == color_.get())
            color_->SaveShaderArgsIni(file, section);
        else
            shader->SaveShaderArgsIni(file, section);
    };
    for (int i = 0; i < 5; ++i)
        if (order[i])
            save(order[i], ini, classSections[i]);
    // The preview entries are rebuilt for the current category on each write. They go out before
    // the shaders are saved into the preview sections, so where both write the same entry the
    // material's own value stands.
    preview_.Clear();
    FillPreviewDefaults(preview_, GetCategory());
    std::string section, entry, value;
    for (int32_t i = 0; preview_.Get(i, &section, &entry, &value); ++i)
        ini.WriteString(section.c_str(), entry.c_str(), value.c_str());
    for (int i = 0; i < 5; ++i)
        if (order[i])
            save(order[i], ini, previewSections[i]);
    for (int i = 0; i < REND_EDIT_COUNT; ++i)
        WriteEditDesc(ini, kEditSections[i], edit_[i]);
    return result;
}

void kelRenderMaterial::Dump(const char* message) const {
    // The message is optional and comes first as a heading; empty slots are skipped.
    if (message)
        LogError(message);
    kelShader* const order[] = {refl_.get(), trans_.get(), displ_.get(), color_.get(), txSpace_.get()};
    for (kelShader* s : order)
        if (s)
            s->Dump(nullptr);
}

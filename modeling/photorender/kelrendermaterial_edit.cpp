// Render materials (see kelrendermaterial.h): the five simple-edit
// properties, the document record and the preview defaults.
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/base/txt.h"
#include "modeling/math/pt3d.h"
#include "modeling/photorender/kelrendermaterial.h"

namespace {

constexpr const char* kSource = "photorender/kelrendermaterial";
// A face list longer than this is no list a solid could have.
constexpr int32_t kMaxFaces = 1 << 24;

void LogError(const std::string& text) {
    LOGGER_Error(text.c_str(), kSource, 0);
}

// The fixed parts of the five descriptions.
struct EditFixed {
    // The kit class whose slot serves the property when its description names none: as the slots
    // reset in Install show, 1 is colour, 2 reflectance, 3 transparency and 4 displacement.
    ShaderClassId defaultClass;
    uint32_t labelId;
    const char* prototype;
    const char* argument;
    // The value GetNumber answers when the material holds no shader of the class. It is 1.0 for
    // the scale, so that a missing texture space reads as unscaled, and 0.0 for the others.
    double absent;
};
// Indexed directly by RendEditWhich, as edit_ is, so the rows must stay in the order of that enum;
// a moved row would pair a property with the shader class and argument of another.
const EditFixed kFixed[REND_EDIT_COUNT] = {
    {2, RENDMAT_STR_REFLECTIVITY, "mirror", "mirror factor", 0.0},
    {3, RENDMAT_STR_TRANSPARENCY, "plain", "colour", 0.0},
    {4, RENDMAT_STR_ROUGHNESS, "rough", "amplitude", 0.0},
    {5, RENDMAT_STR_SCALE, "auto axis", "scale", 1.0},
    {1, RENDMAT_STR_TEXTURE_FILE, "wrapped image", "file name", 0.0},
};

// A zeroed description has class 0 and a disabled one read from a record has -1. Both fail here,
// and the getters then turn to the default class of the property.
bool ValidClass(int32_t id) {
    return id >= 1 && id <= 5;
}

// Cuts the text to size - 1 characters and always terminates it; a 32-byte field keeps 31. A null
// text gives an empty string. The size must be at least 1, since size - 1 is unsigned and would
// wrap, and the texts must not overlap.
void CopyText(char* dest, std::size_t size, const char* text) {
    std::strncpy(dest, text ? text : "", size - 1);
    dest[size - 1] = 0;
}

// The mean of two arguments when both can be read.
bool Mean(const kelShader& s, const char* a, const char* b, double* out) {
    // Some shaders split one property over two arguments. With 2.0 around the axis and 4.0 along
    // it, the scale shown is 3.0. Nothing is written to the output unless both arguments were
    // read.
    double x = 0, y = 0;
    if (!s.GetArgDouble(a, &x) || !s.GetArgDouble(b, &y))
        return false;
    *out = (x + y) / 2;
    return true;
}

}  // namespace

// ---- Edit descriptions in the file -----------------------------------------------------

int kelRenderMaterial::ReadEditDesc(IniFile& ini, const char* section, EditArgDesc& record) {
    // Starting from an empty record keeps values of an earlier read out of every early return
    // below. A section without an "Enable" entry counts as enabled, which is why WriteEditDesc
    // writes that entry only to switch a property off.
    record.Zero();
    record.Enable = ini.GetBool(section, "Enable", true) ? 1 : 0;
    if (!record.Enable)
        return 0;
    char text[64] = "";
    // The limit is the size of the record's field, not of the larger local buffer, so the text
    // still fits the field once its leading blanks are trimmed.
    ini.GetString(section, "ArgName", "", text, sizeof record.ArgName);
    CopyText(record.ArgName, sizeof record.ArgName, TXT_TrimLeft(text));
    ini.GetString(section, "Label", "", record.Label, sizeof record.Label);
    if (!record.ArgName[0])
        return 0;
    char classText[64] = "";
    ini.GetString(section, "ArgShClass", "", classText, sizeof classText);
    const char* trimmed = TXT_TrimLeft(classText);
    // The class is optional: without it the argument name stands alone, the class stays 0 and the
    // getters look the name up on the shader of the property's default class.
    if (*trimmed) {
        ini.GetString(section, "ArgShType", "", record.ArgShType, sizeof record.ArgShType);
        // A class name that gives no id from 1 to 5 empties the whole record. This also disables
        // the property, because Zero sets Enable back to 0, while the answer is still 1.
        record.ArgShClass = kelShader::ClassIdFromName(trimmed);
        if (!ValidClass(record.ArgShClass))
            record.Zero();
    }
    return 1;
}

int kelRenderMaterial::WriteEditDesc(IniFile& ini, const char* section, const EditArgDesc& record) {
    // The old section goes first, so that entries of the previous description, such as a class or
    // an "Enable" set to false, cannot survive beside the new ones.
    ini.DeleteSection(section);
    if (!record.Enable) {
        ini.WriteBool(section, "Enable", false);
        return 1;
    }
    if (record.ArgName[0]) {
        ini.WriteString(section, "ArgName", record.ArgName);
        if (ValidClass(record.ArgShClass)) {
            ini.WriteString(section, "ArgShClass", kelShader::ClassIdToName(record.ArgShClass));
            ini.WriteString(section, "ArgShType", record.ArgShType);
            ini.WriteString(section, "Label", record.Label);
        }
    }
    return 1;
}

// ---- Getters ---------------------------------------------------------------------------

int kelRenderMaterial::GetNumber(int which, double* value) const {
    // Answers 0 with the value untouched when the property is disabled or the pointer is null, 1
    // with the absent value when there is no shader to ask, and 0 with the absent value when the
    // shader has none of the arguments tried.
    const EditArgDesc& d = edit_[which];
    if (!d.Enable || !value)
        return 0;
    const EditFixed& f = kFixed[which];
    const bool named = d.ArgName[0] != 0;
    // The class of the description counts only together with an argument name; otherwise the
    // shader of the default class is asked. The same rule stands in GetTextureFile.
    const kelShader* s = GetShaderOfClass(named && ValidClass(d.ArgShClass) ? d.ArgShClass : f.defaultClass);
    *value = f.absent;
    if (!s)
        return 1;
    double v = 0;
    // The named argument has priority. An unlabelled transparency is stored as its complement: an
    // argument of 0.25 is answered as 0.75, matching the 1 - value that SetNumber stores. With a
    // label the number passes unchanged both ways.
    if (named && s->GetArgDouble(d.ArgName, &v)) {
        if (which == REND_EDIT_TRANSPARENCY && !d.Label[0])
            v = 1 - v;
        *value = v;
        return 1;
    }
    // Reached when no argument is named or the shader does not have it. The usual argument of the
    // property is then tried on the same shader.
    bool done = false;
    switch (which) {
        case REND_EDIT_TRANSPARENCY: {
            Pt3D rgb;
            if ((done = s->GetArgColorRGB("colour", &rgb))) {
                // A labelled transparency reads the grey as its setter writes it.
                const double grey = (rgb.x + rgb.y + rgb.z) / 3;
                // A colour of 0.2, 0.3, 0.4 has the grey 0.3, so an unlabelled transparency
                // answers 0.7 and a labelled one 0.3.
                v = d.Label[0] ? grey : 1 - grey;
            }
            break;
        }
        case REND_EDIT_ROUGHNESS:
            // The single argument is tried before the pair, and the first one that can be read
            // ends the search, so a shader with "amplitude" never reaches the mean.
            done = s->GetArgDouble(f.argument, &v) || Mean(*s, "casting amplitude", "dented amplitude", &v);
            break;
        case REND_EDIT_SCALE:
            // Three forms are tried in turn: one common scale, then the pair around and along an
            // axis, then the pair of latitude and longitude.
            done = s->GetArgDouble(f.argument, &v) || Mean(*s, "scale around axis", "scale along axis", &v) ||
                   Mean(*s, "latitude scale", "longitude scale", &v);
            break;
        default:
            done = s->GetArgDouble(f.argument, &v);
            break;
    }
    if (done)
        *value = v;
    return done ? 1 : 0;
}

int kelRenderMaterial::GetReflectivity(double* value) const {
    return GetNumber(REND_EDIT_REFLECTIVITY, value);
}
int kelRenderMaterial::GetTransparency(double* value) const {
    return GetNumber(REND_EDIT_TRANSPARENCY, value);
}
int kelRenderMaterial::GetRoughness(double* value) const {
    return GetNumber(REND_EDIT_ROUGHNESS, value);
}
int kelRenderMaterial::GetScale(double* value) const {
    return GetNumber(REND_EDIT_SCALE, value);
}

int kelRenderMaterial::GetTextureFile(char* buffer, std::size_t size) const {
    if (!buffer || size == 0)
        return 0;
    // A disabled property answers 0 and leaves the buffer as it was. Past the checks the buffer is
    // always a terminated string, and a material without the shader answers 1 with an empty name.
    const EditArgDesc& d = edit_[REND_EDIT_TEXTURE];
    if (!d.Enable)
        return 0;
    const bool named = d.ArgName[0] != 0;
    const kelShader* s = GetShaderOfClass(named && ValidClass(d.ArgShClass) ? d.ArgShClass : 1);
    buffer[0] = 0;
    if (!s)
        return 1;
    // The whole path is read before its folder is cut off, so that a long
    // folder never leaves a cut name.
    char path[1024] = "";
    // The argument of the description comes first; the usual "file name" is read only when that
    // one is missing or cannot be read.
    const bool done = (named && s->GetArgString(d.ArgName, path, sizeof path)) ||
                      s->GetArgString(kFixed[REND_EDIT_TEXTURE].argument, path, sizeof path);
    // Both separators may occur in one path, so the later of the two marks the end of the folder:
    // "maps\wood/oak.tga" gives "oak.tga". A path with neither is copied whole.
    const char* cut = std::strrchr(path, '\\');
    const char* slash = std::strrchr(path, '/');
    if (slash && (!cut || slash > cut))
        cut = slash;
    CopyText(buffer, size, cut ? cut + 1 : path);
    return done ? 1 : 0;
}

std::string kelRenderMaterial::Label(int which) const {
    // A label carried by the description wins over the default text. For transparency the label
    // has a second effect: its presence also turns off the complement in GetNumber and SetNumber.
    if (edit_[which].Label[0])
        return edit_[which].Label;
    return IString_Text(kFixed[which].labelId);
}

// ---- Setters ---------------------------------------------------------------------------

int kelRenderMaterial::Install(int which, kelShader* shader, bool created) {
    // Binds the shader that a setter has just changed and hands back the result, which becomes the
    // setter's answer. A null shader, when none could be found or made, gives 0.
    const int answer = shader ? SetShaderOfClass(shader) : 0;
    // A shader made here that could not be bound is not kept.
    if (!answer && created && shader && GetShaderOfClass(kFixed[which].defaultClass) == shader) {
        switch (kFixed[which].defaultClass) {
            case 1:
                color_.reset();
                break;
            case 2:
                refl_.reset();
                break;
            case 3:
                trans_.reset();
                break;
            case 4:
                displ_.reset();
                break;
            // Class 5 needs no case, because setting a texture space always answers 1 and so does
            // not get here.
            default:
                break;
        }
    }
    return answer;
}

int kelRenderMaterial::SetNumber(int which, double value) {
    // Tries the argument named by the description first and, failing that, writes the usual
    // argument of the default shader, creating that shader when needed. The Enable flag is not
    // consulted, so a disabled property can still be set.
    EditArgDesc& d = edit_[which];
    const EditFixed& f = kFixed[which];
    // The complement needs a value from 0 to 1: 0.75 is stored as 0.25, and 1.4 is first limited
    // to 1 and stored as 0. The other properties, and a transparency with a label, are not limited
    // here.
    if (which == REND_EDIT_TRANSPARENCY && !d.Label[0]) {
        if (!(value >= 0))  // also not a number
            value = 0;
        else if (value > 1)
            value = 1;
        value = 1 - value;
    }
    bool created = false;
    // Only a description with a shader type can bring a new shader into being at this point;
    // without a type, just the shader already held for the class is used.
    kelShader* s = d.ArgShType[0] ? GetOrCreateShader(d.ArgShClass, d.ArgShType, &created)
                                  : GetShaderOfClass(d.ArgShClass);
    // The default class is worth a try only when there is an argument name to set on it.
    if (!s && d.ArgName[0])
        s = GetShaderOfClass(f.defaultClass);
    const bool done = s && d.ArgName[0] && s->SetArgDouble(d.ArgName, value);
    if (!done) {
        // The description is moved to the argument written below, so that the next GetReflectivity
        // reads back this value and not the argument that could not be set.
        if (which == REND_EDIT_REFLECTIVITY) {
            d.ArgShClass = 2;
            CopyText(d.ArgShType, sizeof d.ArgShType, "mirror");
            CopyText(d.ArgName, sizeof d.ArgName, "mirror factor");
        }
        s = GetOrCreateShader(f.defaultClass, f.prototype, &created);
        if (s) {
            switch (which) {
                case REND_EDIT_REFLECTIVITY:
                    // Setting the reflectivity this way also puts the other three factors at 1.0,
                    // whatever the shader held before, so that only the mirror factor carries the
                    // given value.
                    s->SetArgDouble("ambient factor", 1.0);
                    s->SetArgDouble("diffuse factor", 1.0);
                    s->SetArgDouble("specular factor", 1.0);
                    s->SetArgDouble("mirror factor", value);
                    break;
                case REND_EDIT_TRANSPARENCY:
                    // Three equal parts make a grey, whose mean GetNumber takes back: a
                    // transparency of 0.7 without a label arrives here as 0.3 and reads as 0.7
                    // again.
                    s->SetArgColorRGB("colour", Pt3D(value, value, value));
                    break;
                default:
                    s->SetArgDouble(f.argument, value);
                    break;
            }
        }
    }
    // The shader is bound again even when it was already in its slot, since only its wrapper has
    // been changed so far.
    return Install(which, s, created);
}

int kelRenderMaterial::SetReflectivity(double value) {
    return SetNumber(REND_EDIT_REFLECTIVITY, value);
}
int kelRenderMaterial::SetTransparency(double value) {
    return SetNumber(REND_EDIT_TRANSPARENCY, value);
}
int kelRenderMaterial::SetRoughness(double value) {
    return SetNumber(REND_EDIT_ROUGHNESS, value);
}
int kelRenderMaterial::SetScale(double value) {
    return SetNumber(REND_EDIT_SCALE, value);
}

int kelRenderMaterial::SetTextureFile(const char* name) {
    if (!name)
        name = "MasonryCobble.tga";
    std::string path;
    // A name with a folder is taken as it stands; only a bare name is looked up in the textures
    // folder.
    if (std::strchr(name, '\\') || std::strchr(name, '/')) {
        path = name;
    } else {
        kelFolder folder(RENDMAT_TEXTURE_FOLDER, "", "");
        if (!folder.Find(name, path)) {
            // The call goes on after a failed search: the empty path is written to the shader,
            // replacing the file it named before.
            LogError("kelRenderMaterial::folder.GetFullName(Txt, s)");
            path.clear();
        }
    }
    EditArgDesc& d = edit_[REND_EDIT_TEXTURE];
    bool created = false;
    kelShader* s = d.ArgShType[0] ? GetOrCreateShader(d.ArgShClass, d.ArgShType, &created)
                                  : GetShaderOfClass(d.ArgShClass);
    if (!s && d.ArgName[0])
        s = GetShaderOfClass(1);
    // The same two steps as in SetNumber: the argument of the description, then "file name" on a
    // "wrapped image" colour shader.
    const bool done = s && d.ArgName[0] && s->SetArgString(d.ArgName, path.c_str());
    if (!done) {
        s = GetOrCreateShader(1, kFixed[REND_EDIT_TEXTURE].prototype, &created);
        if (s)
            s->SetArgString(kFixed[REND_EDIT_TEXTURE].argument, path.c_str());
    }
    return Install(REND_EDIT_TEXTURE, s, created);
}

// ---- The document record -----------------------------------------------------------------

int kelRenderMaterial::Write(FILE* stream, signed char mode, int documentVersion) const {
    // Version 8 gives a record of version 2, version 9 one of version 5. The older form has no
    // place for the whole-entity flag and the faces, so saving to it drops them.
    const int16_t v = documentVersion > 8 ? 5 : 2;
    FIO_WriteShort(stream, mode, v);
    // Read takes the blocks in exactly this order and nothing in the record names their class, so
    // the two must change together.
    const kelShader* const held[] = {refl_.get(), color_.get(), trans_.get(), displ_.get(), txSpace_.get()};
    for (const kelShader* s : held) {
        // An empty slot leaves just the word 0, which lets Read step to the next block.
        FIO_WriteHex(stream, mode, s ? 1 : 0);
        // The array holds base pointers, so the comparison finds the slot again and its own Write
        // is called. The test of s matters: a null s equals an empty slot, and the call would then
        // go through a null pointer.
        if (s == refl_.get() && s)
            refl_->Write(stream, mode);
        else if (s == color_.get() && s)
            color_->Write(stream, mode);
        else if (s == trans_.get() && s)
            trans_->Write(stream, mode);
        else if (s == displ_.get() && s)
            displ_->Write(stream, mode);
        else if (s)
            txSpace_->Write(stream, mode);
    }
    for (const EditArgDesc& d : edit_) {
        FIO_WriteString(stream, mode, d.ArgName);
        FIO_WriteString(stream, mode, d.ArgShType);
        // The record has no field for Enable: class -1 stands for a disabled property, and the
        // class such a property had is not kept. An enabled one without a class is written as 0
        // and stays enabled.
        FIO_WriteLong(stream, mode, d.Enable ? d.ArgShClass : -1);
        FIO_WriteString(stream, mode, d.Label);
    }
    if (v >= 5) {
        FIO_WriteBool(stream, mode, whole_ != 0);
        FIO_WriteLong(stream, mode, static_cast<int32_t>(faces_.size()));
        for (int32_t id : faces_)
            FIO_WriteLong(stream, mode, id);
    }
    return FIO_Failed(stream) ? 0 : 101;
}

namespace {

// Reads one shader block behind its presence word into the slot.
template <class T>
bool ReadBlock(FILE* stream, signed char mode, std::unique_ptr<T>& slot) {
    // With a presence word of 0 the slot is left as it is, not emptied. A wrapper already in the
    // slot is reused and read over.
    if (FIO_ReadHex(stream, mode) == 0)
        return false;
    if (!slot)
        slot.reset(new (std::nothrow) T());
    if (!slot) {
        // Marking the stream makes the failure visible to the checks in Read, which sees only
        // false here, the same as for an absent block.
        FIO_MarkFailed(stream, FIO_ERR_MALFORMED, "no memory for a material's shader");
        return false;
    }
    slot->Read(stream, mode);
    return true;
}

}  // namespace

void kelRenderMaterial::ReadDescriptions(FILE* stream, signed char mode) {
    for (EditArgDesc& d : edit_) {
        FIO_ReadString(stream, mode, d.ArgName, sizeof d.ArgName);
        FIO_ReadString(stream, mode, d.ArgShType, sizeof d.ArgShType);
        // The class stands before the label in the record, so it is read in between. A disabled
        // property keeps -1 as its class, which ValidClass refuses.
        const int32_t cls = FIO_ReadLong(stream, mode);
        FIO_ReadString(stream, mode, d.Label, sizeof d.Label);
        d.ArgShClass = cls;
        d.Enable = cls != -1 ? 1 : 0;
    }
}

int kelRenderMaterial::Read(FILE* stream, signed char mode, long end) {
    // Fills this material in place, in the order in which Write lays the record out. An answer of
    // 0 undoes nothing: shaders and descriptions read up to then remain in the material.
    const int16_t v = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream))
        return 0;
    if (v < 1)
        return 100;
    // Reading fills only the wrapper, so each one is bound to the kit material afterwards. The
    // texture space below is left out because it is held without being bound.
    auto bound = [&](kelShader* s) {
        if (s)
            _SetShader(s->GetClassId(), s);
    };
    if (ReadBlock(stream, mode, refl_))
        bound(refl_.get());
    if (ReadBlock(stream, mode, color_))
        bound(color_.get());
    if (ReadBlock(stream, mode, trans_))
        bound(trans_.get());
    if (ReadBlock(stream, mode, displ_))
        bound(displ_.get());
    ReadBlock(stream, mode, txSpace_);
    // Only version 3 carries this extra reflectance block and flag. They must be consumed here, or
    // the descriptions after them would be read from the wrong place.
    if (v == 3) {
        ReadBlock(stream, mode, legacyRefl_);
        legacyFlag_ = FIO_ReadBool(stream, mode) ? 1 : 0;
    }
    if (FIO_Failed(stream))
        return 0;
    // This looks at the slots and not at the blocks just read, so a shader the material held
    // before the call also counts as present.
    const int result = refl_ || color_ || trans_ || displ_ || txSpace_ ? 101 : 102;
    // The writer always writes the descriptions, with or without shaders, so
    // they are read whenever the record has them: a record without shaders
    // stays in step.
    if (v >= 2)
        ReadDescriptions(stream, mode);
    if (v >= 5) {
        // The ids below are appended, so a second read on the same material adds to the faces of
        // the first; the log entry is the only sign of it.
        if (!faces_.empty())
            LogError("twice calling of kelRenderMaterial::Read");
        const bool whole = FIO_ReadBool(stream, mode);
        const int32_t n = FIO_ReadLong(stream, mode);
        // Every id takes a byte at least, so the count is bounded by what is left of the record.
        const long here = std::ftell(stream);
        // The test stands before the flag is stored and the list is grown, so a damaged count
        // changes neither. With the end at 1000 and the position at 900, a count of 101 is
        // refused. Without a known end, only the fixed maximum limits it.
        if (FIO_Failed(stream) || n < 0 || n > kMaxFaces || (end >= 0 && here >= 0 && n > end - here)) {
            LogError("A material record holds a face count it cannot hold: " + std::to_string(n));
            return 0;
        }
        whole_ = whole ? 1 : 0;
        faces_.reserve(faces_.size() + static_cast<std::size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            faces_.push_back(FIO_ReadLong(stream, mode));
    }
    if (FIO_Failed(stream))
        return 0;
    // Reading past the enclosing block means that the data came from whatever follows it, even
    // though the stream itself reported no error.
    if (end >= 0 && std::ftell(stream) > end) {
        LogError("A material record is shorter than its shader blocks");
        return 0;
    }
    char texture[1000] = "";
    // Done last, so that the user is asked only about a record that was read completely. The
    // port's answer does not change the result.
    if (GetTextureFile(texture, sizeof texture))
        rendmat_TextureCheckPort().CheckTextureFile(texture, RENDMAT_TEXTURE_FOLDER);
    return result;
}

// ---- Preview entries -----------------------------------------------------------------------

void CParametersSet::Clear() {
    // The three lists run in parallel, one index for each pair, so they are always emptied and
    // extended together.
    sections_.clear();
    entries_.clear();
    values_.clear();
}

int32_t CParametersSet::Find(const std::string& section, const std::string& entry, std::string* value) const {
    // Compares whole texts, upper and lower case apart, and gives the first match. The value is
    // left untouched when there is none.
    for (std::size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i] == section && entries_[i] == entry) {
            if (value)
                *value = values_[i];
            return static_cast<int32_t>(i);
        }
    return -1;
}

int32_t CParametersSet::Set(const std::string& section, const std::string& entry, const std::string& value,
                            bool replace) {
    // Looking the pair up first keeps each (section, entry) pair unique in the list and keeps the
    // pairs in the order of their first appearance.
    const int32_t i = Find(section, entry);
    if (i < 0) {
        sections_.push_back(section);
        entries_.push_back(entry);
        values_.push_back(value);
        return GetCount() - 1;
    }
    if (!replace)
        return -1;
    values_[static_cast<std::size_t>(i)] = value;
    return i;
}

// Each output may be null when it is not wanted; an index out of range writes none of them.
bool CParametersSet::Get(int32_t index, std::string* section, std::string* entry, std::string* value) const {
    if (index < 0 || index >= GetCount())
        return false;
    const auto i = static_cast<std::size_t>(index);
    if (section)
        *section = sections_[i];
    if (entry)
        *entry = entries_[i];
    if (value)
        *value = values_[i];
    return true;
}

namespace {

struct PreviewEntry {
    const char* section;
    const char* entry;
    const char* value;
    // Handed to Set as it is: false keeps a value already in the list, true overrides it.
    bool replace;
};
struct PreviewRow {
    // The first three letters of a category in upper case, the form in which FillPreviewDefaults
    // builds its key.
    const char* key;
    std::vector<PreviewEntry> entries;
};

// A row with only a section name. Set tells such entries apart by their section, so several can
// stand in one list.
#define REND_EMPTY_ENTRY(section) \
    { section, "", "", false }
// Four entries for one ambient light: the name is first an entry in "PreviewLights" and then the
// section with the light's own values. For "Prev01" and "1.0" this gives the section "Prev01" with
// type ambient, intensity 1.0 and a white colour.
#define REND_AMBIENT(name, intensity)                                                    \
    {"PreviewLights", name, "Preview Light 1", false}, {name, "Type", "ambient", false}, \
        {name, "intensity", intensity, false}, {                                         \
        name, "colour", "1.0,1.0,1.0", false                                             \
    }

// Only the camera entries of GLA and MET replace. The general camera is set before the row is
// applied, so without the flag their lower eye point of 10.0,10.0,2.9 would be ignored.
const PreviewRow kRows[] = {
    {"FLO", {REND_AMBIENT("Prev01", "1.0"), {"PreviewTextureSpace", "scale", "", false}}},
    {"GLA",
     {{"Preview", "CameraEyePt", "10.0,10.0,2.9", true},
      {"Preview", "CameraRefPt", "0.0,0.0,0.43", true},
      {"Preview", "CameraUpPt", "", true},
      {"Preview", "DoubleSided", "TRUE", false},
      {"Preview", "ShowFloor", "TRUE", false},
      {"Preview", "FloorTSMFile", "PatternsGrid.tsm", false},
      {"Preview", "RenderRaytrace", "TRUE", false},
      {"Preview", "RenderFeatFollow", "TRUE", false},
      {"FloorColor", "grid colour", "0,0,0", false},
      {"FloorColor", "scale", "0.6", false},
      {"FloorColor", "grid size", "0.15", false},
      {"PreviewReflectance", "ambient factor", "", false},
      {"PreviewReflectance", "diffuse factor", "", false},
      {"PreviewReflectance", "specular factor", "", false},
      {"PreviewReflectance", "mirror factor", "", false},
      {"PreviewReflectance", "roughness", "", false},
      {"PreviewColor", "colour", "", false}}},
    {"MAS",
     {{"Preview", "RenderRaytrace", "TRUE", false},
      {"Preview", "RenderFeatFollow", "TRUE", false},
      {"PreviewLights", "Prev01", "Preview Light 1", false},
      {"PreviewLights", "Prev02", "Preview Light 2", false},
      {"Prev01", "Type", "ambient", false},
      {"Prev01", "intensity", "0.5", false},
      {"Prev01", "colour", "1.0,1.0,1.0", false},
      {"Prev02", "Type", "distant", false},
      {"Prev02", "intensity", "0.6", false},
      {"Prev02", "colour", "1.0,1.0,1.0", false},
      {"Prev02", "location", "9.0,4.5,9.0", false},
      {"Prev02", "to", "0.5,0.5,0.0", false},
      {"Prev02", "shadows", "TRUE", false}}},
    {"MET",
     {{"Preview", "CameraEyePt", "10.0,10.0,2.9", true},
      {"Preview", "CameraRefPt", "0.0,0.0,0.43", true},
      {"Preview", "CameraUpPt", "", true},
      {"Preview", "ShowFloor", "TRUE", false},
      {"Preview", "FloorTSMFile", "PatternsGrid.tsm", false},
      {"Preview", "RenderRaytrace", "TRUE", false},
      {"Preview", "RenderFeatFollow", "TRUE", false},
      {"FloorColor", "grid colour", "0,0,0", false},
      {"FloorColor", "scale", "0.7", false},
      {"FloorColor", "background colour", "128,128,128", false},
      {"FloorColor", "grid size", "0.2", false},
      {"PreviewReflectance", "mirror factor", "0.8", false},
      {"PreviewReflectance", "roughness", "0.01", false},
      {"PreviewBackground", "Type", "graduated", false},
      {"PreviewBackground", "bottom colour", "222,222,222", false},
      {"PreviewBackground", "top colour", "222/1.5,222/1.5,222/1.5", false},
      {"PreviewLights", "Prev01", "Preview Light 1", false},
      {"PreviewLights", "Prev02", "Preview Light 2", false},
      {"Prev01", "Type", "ambient", false},
      {"Prev01", "intensity", "0.3", false},
      {"Prev01", "colour", "1.0,1.0,1.0", false},
      {"Prev02", "Type", "distant", false},
      {"Prev02", "intensity", "1.7", false},
      {"Prev02", "colour", "1.0,1.0,1.0", false},
      {"Prev02", "location", "0.0,4.5,9.0", false},
      {"Prev02", "to", "0.0,0.0,0.43", false},
      {"Prev02", "shadows", "TRUE", false}}},
    {"MIS", {{"Preview", "RenderRaytrace", "TRUE", false}}},
    {"NAT",
     {REND_EMPTY_ENTRY("PreviewReflectance"), REND_EMPTY_ENTRY("PreviewColor"),
      REND_EMPTY_ENTRY("PreviewTransparency"), REND_EMPTY_ENTRY("PreviewDisplacement"),
      REND_EMPTY_ENTRY("PreviewTextureSpace")}},
    {"PAT",
     {REND_EMPTY_ENTRY("Preview"), REND_EMPTY_ENTRY("PreviewReflectance"), REND_EMPTY_ENTRY("PreviewColor"),
      REND_EMPTY_ENTRY("PreviewTransparency"), REND_EMPTY_ENTRY("PreviewDisplacement"),
      REND_EMPTY_ENTRY("PreviewTextureSpace")}},
    {"PLA",
     {{"Preview", "ShowFloor", "TRUE", false},
      {"Preview", "FloorTSMFile", "PatternsGrid.tsm", false},
      {"Preview", "RenderRaytrace", "TRUE", false},
      {"PreviewDisplacement", "amplitude", "0.1", false},
      {"PreviewDisplacement", "scale", "4.0", false},
      {"FloorColor", "grid colour", "0,0,255", false},
      {"FloorColor", "scale", "0.7", false},
      {"FloorColor", "grid size", "0.1", false}}},
    {"ROO",
     {{"Preview", "RenderRaytrace", "TRUE", false},
      {"Preview", "RenderFeatFollow", "TRUE", false},
      REND_EMPTY_ENTRY("PreviewReflectance"),
      REND_EMPTY_ENTRY("PreviewColor"),
      REND_EMPTY_ENTRY("PreviewTransparency"),
      REND_EMPTY_ENTRY("PreviewDisplacement"),
      REND_EMPTY_ENTRY("PreviewTextureSpace")}},
    {"STO",
     {{"PreviewLights", "Amb01", "Ambient Light 1", false},
      {"Amb01", "Type", "ambient", false},
      {"Amb01", "intensity", "1.0", false},
      {"Amb01", "colour", "1.0,1.0,1.0", false},
      {"PreviewTextureSpace", "scale", "1.5", false}}},
    {"TIL", {REND_AMBIENT("Prev01", "1.0")}},
    {"WAL", {REND_AMBIENT("Prev01", "1.0"), {"PreviewTextureSpace", "scale", "2.0", false}}},
    {"WOO", {REND_AMBIENT("Prev01", "1.0")}},
    {"WOV", {REND_AMBIENT("Prev01", "1.0")}},
};

#undef REND_EMPTY_ENTRY
#undef REND_AMBIENT

}  // namespace

// The shape must be set in the settings before the call, as it decides the camera. These five
// entries override what the list holds, while most of the category's entries only fill gaps.
void kelRenderMaterial::FillPreviewDefaults(CPreviewSectionInfo& settings, const char* category) {
    const std::string shape = settings.GetShape();
    settings.Set("Preview", "Shape", shape, true);
    // The shape is compared with the text of the string table, so the flat camera is chosen only
    // when the shape was named with that same text.
    const bool flat = shape == IString_Text(RENDMAT_STR_FLAT_SHAPE);
    settings.Set("Preview", "CameraEyePt", flat ? "0.5,0.5,4.0" : "10.0,10.0,7.0", true);
    settings.Set("Preview", "CameraRefPt", flat ? "0.5,0.5,0.0" : "0.0,0.0,0.15", true);
    settings.Set("Preview", "CameraUpPt", flat ? "0.0,0.0,1.0" : "0.0,0.0,10.0", true);
    settings.Set("Preview", "CameraFOV", flat ? "1.0" : "", true);
    if (!category || std::strlen(category) < 3)
        return;  // two letters make no key: the third is the terminator
    // "Wood" becomes "WOO" and picks that row. The zeroed fourth character ends the key for
    // strcmp, and the cast to unsigned char is needed because toupper is undefined for negative
    // values. A key without a row leaves only the general entries.
    char key[4] = {};
    for (int i = 0; i < 3; ++i)
        key[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(category[i])));
    for (const PreviewRow& row : kRows) {
        if (std::strcmp(row.key, key) != 0)
            continue;
        for (const PreviewEntry& e : row.entries)
            settings.Set(e.section, e.entry, e.value, e.replace);
        return;
    }
}

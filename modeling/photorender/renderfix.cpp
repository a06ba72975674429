// The shader settings of "RenderFix.ini" (see renderfix.h).
//
// The file is read line by line by its own forgiving reader rather than
// through IniFile: the settings reader stops at the first syntax fault and
// would silently drop every entry after it, where a fault in one entry of
// these settings must cost that entry alone.
#include "modeling/photorender/renderfix.h"

#include <charconv>
#include <fstream>
#include <utility>

#include "modeling/base/filemgr.h"
#include "modeling/base/ini_document.h"
#include "modeling/base/msglog.h"
#include "modeling/photorender/kelshader.h"
#include "platform/render/kit_shaders.h"

namespace {

// The index is the sub-type code. Slot 0 stays null because code 0 means "unknown", so both
// lookups below start at 1. The array's length follows ARG_SUBTYPE_LAST: raising that constant
// without adding a name here would leave a null slot inside the range the lookups accept.
constexpr const char* kSubTypeNames[ARG_SUBTYPE_LAST + 1] = {
    nullptr,     "ShColor",     "ShRefl",    "ShTrans",      "ShDispl", "ShTxSpace",
    "ShFG",      "ShBG",        "ShLight",   "StrImageFile", "StrEnum", "StrLightFile",
    "FloatNone", "FloatLength", "FloatArea", "FloatVolume",
};

std::string Fold(const char* text) {
    return Ini::Fold(text != nullptr ? text : "");
}

// Builds the key under which the hash indexes hold an entry. "Color", "plain" and "colour" give
// the folded form of "Color.plain.colour"; a null c gives the two-part form of the shader lists,
// "Color.plain". Load folds the whole key or section name at once, so the parts must be joined
// with the same dots and nothing else between them.
std::string Join(const char* a, const char* b, const char* c) {
    std::string key = Fold(a);
    key += '.';
    key += Fold(b);
    if (c != nullptr) {
        key += '.';
        key += Fold(c);
    }
    return key;
}

void Report(const std::string& text) {
    LOGGER_Warning(("RenderFix.ini: " + text).c_str(), __FILE__, __LINE__);
}

// "TRUE" or "FALSE" in any case; -1 for anything else.
int Boolean(const std::string& value) {
    if (Ini::EqualNoCase(value, "TRUE")) {
        return 1;
    }
    if (Ini::EqualNoCase(value, "FALSE")) {
        return 0;
    }
    return -1;
}

// Accepts a text only when all of it is a decimal number that fits 32 bits. "12" passes; "12a"
// stops before its end, "-1" has a sign from_chars does not take here, and an overflowing number
// sets an error. The value may already be written when the answer is false ("12a" leaves 12), so
// use it only after true.
bool ParseUnsigned(const std::string& text, uint32_t& value) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Whether the prototype segment names a prototype of the class, ignoring case.
bool KitHasPrototype(int32_t classId, const std::string& prototype) {
    uint32_t count = 0;
    const char* const* names = nullptr;
    // A kit failure and a missing name table both count as "no such prototype", which makes the
    // caller report the section and leave it out.
    if (LiShaderGetPrototypes(classId | KIT_CLASS_BASE, &count, &names) != LI_OK || names == nullptr) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (Ini::EqualNoCase(names[i], prototype)) {
            return true;
        }
    }
    return false;
}

// Why a dotted section name cannot describe a kit argument; empty when it can.
// Names that are not three dotted parts are left alone: a section may be the
// target of a "MapToSection" under any name.
std::string DottedFault(const std::string& name) {
    const std::size_t first = name.find('.');
    const std::size_t last = name.rfind('.');
    // Lets through only names with exactly two dots: no dot, a single dot (first equals last) or a
    // third dot between them all return "no fault". In "Color.plain.colour" the dots stand at 5
    // and 11, so the class is the first 5 characters and the prototype the 5 from position 6.
    if (first == std::string::npos || first == last || name.find('.', first + 1) != last) {
        return {};
    }
    const std::string cls = name.substr(0, first);
    const std::string prototype = name.substr(first + 1, last - first - 1);
    if (cls == "*") {
        // SectionFor never looks up a form such as "*.plain.colour", so a prototype under a
        // wildcard class could not be reached and is reported instead.
        return prototype == "*" ? std::string() : "names a prototype without a class";
    }
    const int32_t classId = kelShader::ClassIdFromName(cls.c_str());
    if (classId == 0 || kelShader::ClassIdToName(classId) == nullptr) {
        return "names an unknown shader class";
    }
    // The third part, the argument name, is not checked against the kit.
    if (prototype != "*" && !KitHasPrototype(classId, prototype)) {
        return "names an unknown prototype";
    }
    return {};
}

// At namespace scope, so that the lookups of every argument pay no guard.
std::shared_ptr<const RenderFixSettings> gCurrent;

std::shared_ptr<const RenderFixSettings>& Current() {
    return gCurrent;
}

}  // namespace

// Starts at 1 and is only ever incremented, so a cache that begins with generation 0 does not
// match on its first use.
uint64_t renderfix_detail::generation = 1;

int32_t renderfix_SubTypeFromName(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    for (int32_t code = 1; code <= ARG_SUBTYPE_LAST; ++code) {
        if (Ini::EqualNoCase(name, kSubTypeNames[code])) {
            return code;
        }
    }
    return 0;
}

const char* renderfix_SubTypeName(int32_t code) {
    return code >= 1 && code <= ARG_SUBTYPE_LAST ? kSubTypeNames[code] : nullptr;
}

// The result is never null. Faults inside the file are logged with their line number and cost only
// the entry, or the section, they stand in.
std::shared_ptr<const RenderFixSettings> RenderFixSettings::Load(const std::string& path) {
    auto settings = std::make_shared<RenderFixSettings>();
    settings->path_ = path;
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        Report("no file at " + FILE_ShownPath(path) + "; every shader is offered and no argument is hidden");
        return settings;
    }
    // Set as soon as the file opens, whatever it holds. The difference matters: a missing file
    // offers every prototype, while an empty one offers none, because no prototype is then listed
    // as included.
    settings->fromFile_ = true;

    // None holds before the first header and Skipped after a rejected one; entries met in either
    // state are dropped without a further message.
    enum class Kind { None, Included, ExcludedShaders, ExcludedAttrs, AttributeMap, Arg, Skipped };
    Kind kind = Kind::None;
    // Points into sections_ while an argument section is being read. An unordered_map does not
    // move its elements when it grows, so later insertions leave the pointer valid.
    ArgSection* section = nullptr;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string text = Ini::Trim(line);
        if (text.empty() || text[0] == ';') {
            continue;
        }
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        if (text[0] == '[') {
            // A lone "[" does not end in "]" and yields an empty name, as "[]" does. The test of
            // the last character also guarantees at least two characters, so size() - 2 cannot
            // wrap.
            const std::string name =
                text.back() == ']' ? Ini::Trim(text.substr(1, text.size() - 2)) : std::string();
            if (name.empty() || name.find_first_of("[]") != std::string::npos) {
                Report(where + "a malformed section header; its entries are ignored");
                // Without this state the entries under the bad header would be added to the
                // section before it.
                kind = Kind::Skipped;
                continue;
            }
            section = nullptr;
            if (Ini::EqualNoCase(name, "Included Shaders")) {
                kind = Kind::Included;
            } else if (Ini::EqualNoCase(name, "Excluded Shaders")) {
                kind = Kind::ExcludedShaders;
            } else if (Ini::EqualNoCase(name, "Excluded Attributes")) {
                kind = Kind::ExcludedAttrs;
            } else if (Ini::EqualNoCase(name, "AttributeMap")) {
                kind = Kind::AttributeMap;
            } else if (const std::string fault = DottedFault(name); !fault.empty()) {
                Report(where + "section [" + name + "] " + fault + "; it is ignored");
                kind = Kind::Skipped;
            } else {
                kind = Kind::Arg;
                // A section that appears twice is merged into one element, its later entries
                // replacing earlier ones of the same key; the name keeps the spelling of the first
                // header.
                section = &settings->sections_[Ini::Fold(name)];
                if (section->name.empty()) {
                    section->name = name;
                }
            }
            continue;
        }
        // Only the first equals sign separates, so "a=b=c" has the key "a" and the value "b=c". A
        // line with no equals sign gets an empty key and leaves the loop below, before equals + 1
        // is used.
        const std::size_t equals = text.find('=');
        const std::string key =
            equals == std::string::npos ? std::string() : Ini::Trim(text.substr(0, equals));
        if (key.empty()) {
            Report(where + "not an entry of the form key=value; it is ignored");
            continue;
        }
        const std::string value = Ini::Trim(text.substr(equals + 1));
        const std::string folded = Ini::Fold(key);
        switch (kind) {
            case Kind::Included:
            case Kind::ExcludedShaders:
            case Kind::ExcludedAttrs: {
                const int flag = Boolean(value);
                if (flag < 0) {
                    Report(where + "\"" + key + "\" is neither TRUE nor FALSE; it is ignored");
                    break;
                }
                auto& list = kind == Kind::Included          ? settings->included_
                             : kind == Kind::ExcludedShaders ? settings->excludedShaders_
                                                             : settings->excludedAttrs_;
                // A FALSE is stored rather than dropped, because in "Excluded Attributes" it must
                // be able to overrule a TRUE given for a wider name. The last of several equal
                // keys wins.
                list[folded] = flag == 1;
                break;
            }
            case Kind::AttributeMap:
                // An empty value adds no mapping and leaves an earlier one for the same key in
                // place. Longer names are cut to 63 bytes.
                if (!value.empty()) {
                    settings->attributeMap_[folded] = value.substr(0, 63);
                }
                break;
            case Kind::Arg: {
                if (Ini::EqualNoCase(key, "MapToSection")) {
                    // Unlike the attribute map, an empty value is stored here and so cancels an
                    // earlier "MapToSection" of the same section.
                    section->mapTo = value.substr(0, 127);
                } else if (Ini::EqualNoCase(key, "ArgSubType")) {
                    uint32_t code = 0;
                    // The value may be a name or a number: "ShTrans" and "3" both give code 3.
                    // "16" lies past the last code and is reported, while an empty value is passed
                    // over silently.
                    const int32_t byName = renderfix_SubTypeFromName(value.c_str());
                    if (byName != 0) {
                        section->subType = byName;
                    } else if (ParseUnsigned(value, code) && code >= 1 && code <= ARG_SUBTYPE_LAST) {
                        section->subType = static_cast<int32_t>(code);
                    } else if (!value.empty()) {
                        Report(where + "unknown sub-type \"" + value + "\" in [" + section->name +
                               "]; it is ignored");
                    }
                } else if (uint32_t number = 0; ParseUnsigned(key, number)) {
                    if (!value.empty()) {
                        section->labels[number] = value;
                    }
                }
                break;
            }
            case Kind::None:
            case Kind::Skipped:
                break;
        }
    }
    return settings;
}

int RenderFixSettings::Lookup(const std::unordered_map<std::string, bool>& list,
                              const std::string& foldedKey) {
    const auto found = list.find(foldedKey);
    return found == list.end() ? -1 : (found->second ? 1 : 0);
}

bool RenderFixSettings::IsPrototypeOffered(const char* className, const char* prototype) const {
    if (className == nullptr || prototype == nullptr) {
        return false;
    }
    if (!fromFile_) {
        return true;
    }
    const std::string key = Join(className, prototype, nullptr);
    // The exclusion wins over the inclusion, and a prototype found in neither list is not offered.
    return Lookup(included_, key) == 1 && Lookup(excludedShaders_, key) != 1;
}

bool RenderFixSettings::IsArgExcluded(const char* className, const char* prototype, const char* arg) const {
    if (className == nullptr || prototype == nullptr || arg == nullptr || excludedAttrs_.empty()) {
        return false;
    }
    // The first key with an entry decides, even when that entry is FALSE. With "*.*.colour" TRUE
    // and "Color.plain.colour" FALSE, the colour of Color.plain is shown and that of other
    // prototypes without an entry of their own is hidden.
    for (const std::string& key :
         {Join(className, prototype, arg), Join(className, "*", arg), Join("*", "*", arg)}) {
        const int flag = Lookup(excludedAttrs_, key);
        if (flag >= 0) {
            return flag == 1;
        }
    }
    return false;
}

const std::vector<char>& RenderFixSettings::ExcludedFlags(const char* className, const char* prototype,
                                                          const char* const* args, uint32_t count) const {
    // Answers repeated questions about one list without a hash lookup. Only the address and the
    // count are compared, never the names, so a given list must always come with the same class
    // and prototype.
    if (last_ != nullptr && last_->args == args && last_->count == count) {
        return last_->excluded;
    }
    Flags& flags = flags_[args];
    // A new element has a null list and so is filled here; a known list that comes with another
    // count is worked out again.
    if (flags.args != args || flags.count != count) {
        flags.args = args;
        flags.count = count;
        flags.excluded.assign(count, 0);
        for (uint32_t i = 0; i < count; ++i) {
            flags.excluded[i] = IsArgExcluded(className, prototype, args[i]) ? 1 : 0;
        }
    }
    // The pointer outlives later insertions, since the map keeps its elements where they are.
    last_ = &flags;
    return flags.excluded;
}

std::string RenderFixSettings::MappedArg(const char* className, const char* prototype,
                                         const char* arg) const {
    if (className == nullptr || prototype == nullptr || arg == nullptr) {
        return {};
    }
    // Only the exact three-part name is looked up; wildcard entries have no effect in this map.
    const auto found = attributeMap_.find(Join(className, prototype, arg));
    return found == attributeMap_.end() ? std::string() : found->second;
}

const RenderFixSettings::ArgSection* RenderFixSettings::FindSection(const std::string& foldedName) const {
    const auto found = sections_.find(foldedName);
    return found == sections_.end() ? nullptr : &found->second;
}

RenderFixSettings::Chosen RenderFixSettings::SectionFor(const char* className, const char* prototype,
                                                        const char* arg) const {
    Chosen chosen;
    if (arg == nullptr) {
        return chosen;
    }
    std::vector<std::string> candidates;  // folded, most specific first
    if (className != nullptr && prototype != nullptr) {
        candidates.push_back(Join(className, prototype, arg));
    }
    if (className != nullptr) {
        candidates.push_back(Join(className, "*", arg));
    }
    candidates.push_back(Join("*", "*", arg));
    for (const std::string& folded : candidates) {
        if (const ArgSection* section = FindSection(folded)) {
            chosen.name = section->name;
            chosen.section = section;
            break;
        }
    }
    if (chosen.section == nullptr) {
        // When nothing matches, the name still reads "*.*.*" even if the file has no such section;
        // a null section pointer is what tells the caller that there are no entries.
        chosen.section = FindSection("*.*.*");
        chosen.name = chosen.section != nullptr ? chosen.section->name : "*.*.*";
    }
    // The mapping is followed a single step: if A maps to B and B to C, the answer is B, so
    // sections that map to each other cannot loop. A target the file lacks gives its name as
    // written and a null section.
    if (chosen.section != nullptr && !chosen.section->mapTo.empty()) {
        chosen.name = chosen.section->mapTo;
        chosen.section = FindSection(Ini::Fold(chosen.name));
        if (chosen.section != nullptr) {
            chosen.name = chosen.section->name;
        }
    }
    return chosen;
}

const RenderFixSettings& renderfix_Settings() {
    std::shared_ptr<const RenderFixSettings>& current = Current();
    if (!current) {
        current = RenderFixSettings::Load(FILE_GetFilePath(FOLDERID_ENVIRON, 8));
        // Reading the file also counts as a change, so answers kept from before the load are told
        // apart.
        ++renderfix_detail::generation;
    }
    // The reference lasts only while these settings stay in force. renderfix_Forget and
    // renderfix_Use drop the program's hold on them, so ask again after either call rather than
    // keeping it.
    return *current;
}

void renderfix_Forget() {
    // Nothing is read here; the next renderfix_Settings call does that and raises the generation a
    // second time.
    Current().reset();
    ++renderfix_detail::generation;
}

void renderfix_Use(std::shared_ptr<const RenderFixSettings> settings) {
    // A null pointer has the effect of renderfix_Forget, because an empty pointer is what makes
    // renderfix_Settings load the file.
    Current() = std::move(settings);
    ++renderfix_detail::generation;
}

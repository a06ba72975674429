// The shader settings of "RenderFix.ini" (FileID 8), read once into an index.
//
// The file says which kit prototypes the render dialogs offer ("Included
// Shaders", "Excluded Shaders"), which shader arguments they hide ("Excluded
// Attributes"), which old argument names stand for new ones ("AttributeMap"),
// and, per argument, its sub-type, the labels of its values and a section it
// borrows them from ("MapToSection"). Its sections and keys are dotted names
// of class, prototype and argument ("Color.plain.colour", "Color.*.colour",
// "*.*.colour"); names compare without regard to case.
//
// The file is parsed once and every lookup hits a hash index, never the text:
// argument enumeration asks for every argument of every shader it lists.
// Reading is forgiving: a malformed line, a dotted section naming a class or
// prototype the kit does not have, or a sub-type the program does not know
// is reported with one log line and left out, and every other entry stays in
// force. A missing file gives the built-in defaults (every prototype offered,
// no argument hidden or mapped, no sub-types or labels) with one log line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class RenderFixSettings {
  public:
    // The per-argument description a section holds.
    struct ArgSection {
        std::string name;   // the section name as the file spells it
        std::string mapTo;  // "MapToSection", empty when none
        int32_t subType = 0;
        std::unordered_map<uint32_t, std::string> labels;  // value -> label
    };
    // The section chosen for an argument: its name and its entries (null when
    // the chosen name has no section in the file).
    struct Chosen {
        std::string name;
        const ArgSection* section = nullptr;
    };

    // Reads the file at path (see the file comment).
    static std::shared_ptr<const RenderFixSettings> Load(const std::string& path);

    // False when no file was read and the built-in defaults are in force.
    bool FromFile() const { return fromFile_; }
    // The file the settings were read from (also when it did not exist).
    const std::string& Path() const { return path_; }

    // Whether the prototype is offered: listed TRUE in "Included Shaders" and
    // not TRUE in "Excluded Shaders" (always, under the built-in defaults).
    bool IsPrototypeOffered(const char* className, const char* prototype) const;
    // Whether "Excluded Attributes" hides the argument, the most specific
    // boolean entry deciding; shown when any name is missing.
    bool IsArgExcluded(const char* className, const char* prototype, const char* arg) const;
    // The hidden flags of a prototype's argument list, one per argument. The
    // list is the kit's own, so its address names the prototype; the answer is
    // kept and valid as long as these settings.
    const std::vector<char>& ExcludedFlags(const char* className, const char* prototype,
                                           const char* const* args, uint32_t count) const;
    // The "AttributeMap" replacement of an argument name; empty when none.
    std::string MappedArg(const char* className, const char* prototype, const char* arg) const;
    // The section an argument's description is read from: the first present
    // of "class.prototype.arg", "class.*.arg" and "*.*.arg", else "*.*.*";
    // then its "MapToSection", followed once. A null class name skips the two
    // class forms.
    Chosen SectionFor(const char* className, const char* prototype, const char* arg) const;

  private:
    struct Flags {
        const char* const* args = nullptr;
        uint32_t count = 0;
        std::vector<char> excluded;
    };

    const ArgSection* FindSection(const std::string& foldedName) const;
    // The boolean of a list section's key: 1 TRUE, 0 FALSE, -1 missing or not a boolean.
    static int Lookup(const std::unordered_map<std::string, bool>& list, const std::string& foldedKey);

    bool fromFile_ = false;
    std::string path_;
    std::unordered_map<std::string, bool> included_;
    std::unordered_map<std::string, bool> excludedShaders_;
    std::unordered_map<std::string, bool> excludedAttrs_;
    std::unordered_map<std::string, std::string> attributeMap_;
    std::unordered_map<std::string, ArgSection> sections_;
    // Memo of ExcludedFlags by argument list; the last one answered first.
    mutable std::unordered_map<const void*, Flags> flags_;
    mutable const Flags* last_ = nullptr;
};

// The program's settings: "RenderFix.ini" as the known-files table finds it
// (FileID 8 in the Environ folder), read on first use.
const RenderFixSettings& renderfix_Settings();
// Forgets the settings read, so that the next use reads the file again.
void renderfix_Forget();
// Puts the given settings in force (null: forget), for tests.
void renderfix_Use(std::shared_ptr<const RenderFixSettings> settings);
// A number that changes whenever other settings come into force, so that an
// answer kept from earlier settings can be told apart. Inline: argument
// enumeration asks it on every argument.
namespace renderfix_detail {
extern uint64_t generation;
}
inline uint64_t renderfix_Generation() {
    return renderfix_detail::generation;
}

// The argument sub-types the settings name ("ArgSubType"): 1 "ShColor" to 8
// "ShLight" (the class of a sub-shader), 9 "StrImageFile", 10 "StrEnum", 11
// "StrLightFile", 12 "FloatNone", 13 "FloatLength", 14 "FloatArea", 15
// "FloatVolume".
inline constexpr int32_t ARG_SUBTYPE_LAST = 15;
// The code of a sub-type name, ignoring case; 0 when unknown.
int32_t renderfix_SubTypeFromName(const char* name);
// The name of a sub-type code; null when unknown.
const char* renderfix_SubTypeName(int32_t code);

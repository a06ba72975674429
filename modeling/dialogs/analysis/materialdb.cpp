// The material density database (see materialdb.h).
#include "modeling/dialogs/analysis/materialdb.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/analysis/analysis_texts.h"
#include "modeling/ui/msgbox/msgbox.h"

namespace {

// Loads material densities from an INI file, finds them by name or id, and adds or deletes them in
// the user's file. One section numbers the categories, each category's section numbers its
// materials, and a "<category>.<material>" section holds the density. The two numbers form the id
// that solids store, so an existing material must keep its numbers. Changes go to the file first,
// then to the caller's list; last, the process-wide copy is dropped, and the next material
// question for a solid reads it again.
constexpr const char* kCategories = "_Categories";
constexpr const char* kDensity = "Density";
// Limits category and material numbers alike, since each takes one byte of the 16-bit id.
constexpr int kMaxNumber = 255;
// Compared with keys read from the file, so the spelling must stay as it stands. An entry that no
// longer matched would be handled as a material.
constexpr const char* kMergeMark = "importded";

// The section of a material: "<category>.<material>", or empty when it would
// be longer than an INI section name may be here.
std::string MaterialSection(const std::string& category, const std::string& name) {
    std::string section = category + "." + name;
    // A category of 5 characters and a name of 249 make 255 with the dot and pass; one character
    // more gives the empty result.
    return section.size() < 256 ? section : std::string();
}

void Message(uint32_t textId) {
    msgbox_Show(1, IString_Text(textId).c_str(), IString_Text(kMaterialTextTitle).c_str());
}

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t";
    const std::size_t first = text.find_first_not_of(blanks);
    // Text of blanks only becomes empty, which ValidName then refuses.
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A name that can be a record's field, an INI key and part of a section name.
bool ValidName(const std::string& name, std::size_t size) {
    // The size is that of the record's buffer, so the name must be shorter to leave room for the
    // terminator. The dot separates category and material in section names, and the other
    // characters have a meaning in INI syntax; a leading bracket would also look like list text to
    // FindByName.
    return !name.empty() && name.size() < size && name.find_first_of(".[]=;\r\n") == std::string::npos;
}

// The number of an entry as the file gives it; false when it is missing or
// not a number.
bool ReadNumber(IniFile& ini, const char* section, const char* entry, int32_t* number) {
    bool converted = false;
    *number = ini.GetINT32(section, entry, 0, &converted);
    // The flag, not the value, tells a stored 0 from a missing entry; 0 is a valid category
    // number.
    return converted;
}

// The highest number in a section (0 for none) and whether `key` is one of its
// entries (without regard to case, as the INI layer finds entries).
int32_t HighestNumber(IniFile& ini, const char* section, const std::string& key, bool* found) {
    std::list<std::string> names;
    ini.GetEntryNames(section, names);
    // With no usable number the result is -1, so a caller's + 1 gives 0 to the first category; for
    // materials the caller raises that 0 to 1.
    int32_t highest = -1;
    *found = false;
    for (const std::string& n : names) {
        int32_t number = 0;
        // An entry without a number does not affect the maximum, but its name is still compared
        // below.
        if (ReadNumber(ini, section, n.c_str(), &number) && number > highest)
            highest = number;
        if (STR_EqualNoCase(n.c_str(), key.c_str(), -1))
            *found = true;
    }
    return highest;
}

std::string InstalledPath() {
    return _QueryAppFolderPath(FOLDERID_ENVIRON) + FILE_GetIniFileName(FILEID_MATERIALS);
}

std::string UserPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_MATERIALS);
}

std::unique_ptr<kelMaterialDB>& ProcessDatabase() {
    // Empty until the first question about a solid's material; returned by reference so callers
    // can fill or reset it.
    static std::unique_ptr<kelMaterialDB> db;
    return db;
}

}  // namespace

// ---- MaterialRecord ----

MaterialRecord::MaterialRecord(const char* category, const char* name, double density, int16_t id)
    : id_(id), density_(density) {
    STR_CopyN(category_, category != nullptr ? category : "", sizeof category_);
    STR_CopyN(name_, name != nullptr ? name : "", sizeof name_);
    // Built from the stored fields, so a name cut to its field's size reads the same in the list
    // text.
    std::snprintf(listText_, sizeof listText_, "[%s] %s", category_, name_);
}

namespace {
const char* CopyOut(const char* text, char* buffer, std::size_t length) {
    // Without a buffer the caller gets a pointer to the record's own text, which is valid only
    // while the record exists.
    if (buffer == nullptr || length == 0)
        return text;
    STR_CopyN(buffer, text, length);
    return buffer;
}
}  // namespace

const char* MaterialRecord::GetCategory(char* buffer, std::size_t length) const {
    return CopyOut(category_, buffer, length);
}

const char* MaterialRecord::GetName(bool withCategory, char* buffer, std::size_t length) const {
    return CopyOut(withCategory ? listText_ : name_, buffer, length);
}

// ---- kelMaterialDB ----

kelMaterialDB::kelMaterialDB() {
    Read(UserPath());
}

kelMaterialDB::kelMaterialDB(const std::string& path) {
    Read(path);
}

kelMaterialDB::~kelMaterialDB() {
    // The database owns its records and frees each one here; the list holds only pointers.
    for (int32_t i = GetCount() - 1; i >= 0; --i)
        delete GetAt(i);
}

std::unique_ptr<kelMaterialDB> kelMaterialDB::FromText(const std::string& text) {
    // The INI layer reads files: the text goes through a private file.
    static std::atomic<unsigned> counter{0};
    std::error_code error;
    // Process id and counter together keep the name distinct between processes and between calls
    // within one process.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path(error) /
        ("torvex-materials-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".ini");
    {
        // The enclosing block closes the stream, so the whole text has been written out before the
        // constructor below reads the file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    auto db = std::make_unique<kelMaterialDB>(path.string());
    // The file can go at once because the constructor has already read everything into records. A
    // failed removal is ignored and does not throw.
    std::filesystem::remove(path, error);
    return db;
}

void kelMaterialDB::Read(const std::string& path) {
    if (path.empty())
        return;
    IniFile ini(path, false);
    // Damage does not stop the reading: whatever can still be read is loaded. ReadCategory may set
    // the flag too, which is why the warning waits until after the loop.
    damaged_ = !ini.IsIntact();
    std::list<std::string> categories;
    ini.GetEntryNames(kCategories, categories);
    for (const std::string& category : categories)
        ReadCategory(ini, category.c_str());
    if (damaged_)
        LOGGER_Warning(("The materials file is damaged: " + path).c_str(), __FILE__, __LINE__);
}

void kelMaterialDB::ReadCategory(IniFile& ini, const char* category) {
    int32_t categoryNumber = 0;
    // A category without a readable number is passed over without marking the file as damaged.
    if (!ReadNumber(ini, kCategories, category, &categoryNumber))
        return;
    // A number beyond the id's category byte would give another category's ids.
    if (categoryNumber < 0 || categoryNumber > kMaxNumber) {
        // For example, 300 * 256 is 76800, which in 16 bits becomes 11264, the range of category
        // 44.
        damaged_ = true;
        return;
    }
    std::list<std::string> names;
    ini.GetEntryNames(category, names);
    for (const std::string& name : names) {
        // The mark of a section topped up from the installed copy is no material.
        if (STR_EqualNoCase(name.c_str(), kMergeMark, -1))
            continue;
        const std::string section = MaterialSection(category, name);
        // A name too long for a section has no density to look up; it is skipped and does not
        // count as damage.
        if (section.empty())
            continue;
        int32_t number = 0;
        // Material numbers start at 1, unlike category numbers. A bad entry marks the database as
        // damaged, but the remaining materials are still read.
        if (!ReadNumber(ini, category, name.c_str(), &number) || number < 1 || number > kMaxNumber) {
            damaged_ = true;
            continue;
        }
        // Category in the high byte, material in the low one: 3 and 7 give 775. From category 128
        // on the signed id is negative, as 200 and 1 give -14335, so ids are to be compared for
        // equality, not tested for sign.
        const auto id = static_cast<int16_t>(static_cast<uint16_t>(categoryNumber * 256 | number));
        // The first material read wins: a name belongs to one category only.
        if (FindByName(name.c_str()) != nullptr || FindById(id) != nullptr)
            continue;
        // Without a stored density the record is still added with 0.0, so its id can still be
        // turned into a name.
        const double density = ini.GetDFLOAT(section.c_str(), kDensity, 0.0);
        Add(new MaterialRecord(category, name.c_str(), density, id));
    }
}

bool kelMaterialDB::Add(MaterialRecord* record) {
    // On success the database takes ownership, so the record must come from new and must not be
    // deleted by the caller.
    return record != nullptr && kelPtrList<MaterialRecord>::Add(record);
}

bool kelMaterialDB::Delete(MaterialRecord* record) {
    // The record is freed only if it was in this list. After a true result every pointer to it,
    // and to its texts, is invalid.
    if (record == nullptr || !Remove(record))
        return false;
    delete record;
    return true;
}

MaterialRecord* kelMaterialDB::FindByName(const char* text, int32_t* index) const {
    if (text == nullptr)
        return nullptr;
    // Accepts list text as well as a bare name: "[Metals] Steel" is searched as "Steel". The
    // category is ignored, because a name belongs to one category only.
    if (text[0] == '[') {
        if (const char* end = std::strstr(text, "] "))
            text = end + 2;
    }
    for (int32_t i = GetCount() - 1; i >= 0; --i) {
        MaterialRecord* r = GetAt(i);
        if (STR_EqualNoCase(r->GetName(false), text, -1)) {
            // The index is written only on a hit; otherwise the caller's value stays as it was.
            if (index != nullptr)
                *index = i;
            return r;
        }
    }
    return nullptr;
}

MaterialRecord* kelMaterialDB::FindById(int16_t id, int32_t* index) const {
    for (int32_t i = GetCount() - 1; i >= 0; --i) {
        MaterialRecord* r = GetAt(i);
        if (r->GetId() == id) {
            if (index != nullptr)
                *index = i;
            return r;
        }
    }
    return nullptr;
}

MaterialRecord* kelMaterialDB::First(int32_t* cursor) {
    // A caller with its own cursor can walk the list without disturbing a walk that uses the
    // shared cursor_.
    int32_t& c = cursor != nullptr ? *cursor : cursor_;
    c = -1;
    return Next(&c);
}

MaterialRecord* kelMaterialDB::Next(int32_t* cursor) {
    int32_t& c = cursor != nullptr ? *cursor : cursor_;
    // The cursor moves even at the end. With 3 records the call after the last leaves it at 3 and
    // returns null, and Prev then returns the last record again.
    ++c;
    return c >= 0 && c < GetCount() ? GetAt(c) : nullptr;
}

MaterialRecord* kelMaterialDB::Prev(int32_t* cursor) {
    int32_t& c = cursor != nullptr ? *cursor : cursor_;
    // At the first record, or before it, the cursor stays where it is.
    if (c <= 0)
        return nullptr;
    --c;
    return c < GetCount() ? GetAt(c) : nullptr;
}

// ---- the bill of materials' question ----

void materialdb_SolidMaterial(EntData* entity, char* name, char* category) {
    // Both outputs are cleared before any check, so every early return, and an unknown id, leaves
    // empty strings. The buffers must hold MATERIAL_NAME_SIZE and MATERIAL_CATEGORY_SIZE
    // characters.
    if (name != nullptr)
        name[0] = '\0';
    if (category != nullptr)
        category[0] = '\0';
    if (entity == nullptr || entity->Flags().typeCode != ENT_SOLID)
        return;
    SolidClass* solid = solid_Of(entity);
    if (solid == nullptr)
        return;
    // The material is read from the root solid; the solid itself stands in when no root is found.
    const SolidClass* root = solid_Of(solid->RootSolid(false));
    if (root == nullptr)
        root = solid;
    std::unique_ptr<kelMaterialDB>& db = ProcessDatabase();
    // The user's file is read at the first question and kept, so asking for many solids does not
    // read it each time.
    if (db == nullptr)
        db = std::make_unique<kelMaterialDB>();
    if (const MaterialRecord* r = db->FindById(root->GetMaterialIndex())) {
        if (category != nullptr)
            r->GetCategory(category, MATERIAL_CATEGORY_SIZE);
        if (name != nullptr)
            r->GetName(false, name, MATERIAL_NAME_SIZE);
    }
}

void materialdb_Invalidate() {
    // Frees the records as well, so no pointer into the process-wide copy may be kept across this
    // call.
    ProcessDatabase().reset();
}

// ---- changing the file ----

bool materialdb_IsInstalled(const char* category, const char* name) {
    if (category == nullptr || name == nullptr)
        return false;
    const std::string path = FILE_FindNoCase(InstalledPath());
    // With no installed file nothing counts as shipped, and the callers go on with the change.
    if (path.empty())
        return false;
    IniFile installed(path, false);
    int32_t number = 0;
    return ReadNumber(installed, category, name, &number) && number != 0;
}

// Every check and question comes before the first write, so a refused or declined call leaves both
// the file and db as they were. A refusal has already shown its message.
MaterialAdd materialdb_AddMaterial(kelMaterialDB* db, const std::string& categoryText,
                                   const std::string& nameText, double density, MaterialRecord** created) {
    if (created != nullptr)
        *created = nullptr;
    const std::string category = Trimmed(categoryText);
    const std::string name = Trimmed(nameText);
    if (!ValidName(category, MATERIAL_CATEGORY_SIZE) || !ValidName(name, MATERIAL_NAME_SIZE)) {
        Message(kMaterialTextBadName);
        return MaterialAdd::refused;
    }
    // Written as a negated comparison so that NaN is refused too; isfinite then stops infinity.
    if (!(density > 0.0) || !std::isfinite(density)) {
        Message(kMaterialTextBadDensity);
        return MaterialAdd::refused;
    }
    IniFile ini(UserPath(), true);
    if (!ini.IsIntact()) {
        Message(kMaterialTextDamaged);
        return MaterialAdd::refused;
    }
    // A material that ships with the program keeps its density.
    if (materialdb_IsInstalled(category.c_str(), name.c_str())) {
        Message(kMaterialTextInstalled);
        return MaterialAdd::refused;
    }
    std::list<std::string> categories;
    ini.GetEntryNames(kCategories, categories);
    bool categoryFound = false;
    for (const std::string& c : categories) {
        if (STR_EqualNoCase(c.c_str(), category.c_str(), -1)) {
            // The material's own category is left out of the duplicate search: the same name there
            // means a replacement, which is asked about below.
            categoryFound = true;
            continue;
        }
        bool used = false;
        HighestNumber(ini, c.c_str(), name, &used);
        if (used) {
            Message(kMaterialTextDuplicate);
            return MaterialAdd::refused;
        }
    }
    const std::string section = MaterialSection(category, name);
    bool replacing = false;
    int32_t categoryNumber = 0;
    int32_t number = 1;
    if (!categoryFound) {
        bool unused = false;
        // The first category gets 0, and after a highest of 4 the next gets 5. The material number
        // stays 1, since a new category has no others.
        categoryNumber = HighestNumber(ini, kCategories, category, &unused) + 1;
        if (categoryNumber > kMaxNumber) {
            Message(kMaterialTextCategoriesFull);
            return MaterialAdd::refused;
        }
    } else {
        if (!ReadNumber(ini, kCategories, category.c_str(), &categoryNumber) || categoryNumber < 0 ||
            categoryNumber > kMaxNumber) {
            Message(kMaterialTextDamaged);
            return MaterialAdd::refused;
        }
        bool exists = false;
        // One above the highest, so gaps left by deleted materials below it are not filled: 1, 2
        // and 5 lead to 6.
        number = HighestNumber(ini, category.c_str(), name, &exists) + 1;
        if (number < 1)
            number = 1;
        if (exists) {
            if (!msgbox_Show(4, IString_Text(kMaterialTextReplace).c_str(),
                             IString_Text(kMaterialTextReplaceTitle).c_str()))
                return MaterialAdd::declined;
            // A replacement takes back the number already in the file, so solids that store the id
            // still refer to this material.
            replacing = true;
            if (!ReadNumber(ini, category.c_str(), name.c_str(), &number) || number < 1 ||
                number > kMaxNumber) {
                Message(kMaterialTextDamaged);
                return MaterialAdd::refused;
            }
        } else if (number > kMaxNumber) {
            Message(kMaterialTextCategoryFull);
            return MaterialAdd::refused;
        }
    }
    if (!replacing) {
        if (!categoryFound)
            ini.WriteINT32(kCategories, category.c_str(), categoryNumber);
        ini.WriteINT32(category.c_str(), name.c_str(), number);
    }
    // Written for new and replaced materials alike; for a replacement it is the only value that
    // changes in the file.
    ini.WriteDFLOAT(section.c_str(), kDensity, density);
    ini.SortSections(true);
    if (db != nullptr) {
        // The old record goes first, otherwise two records would share the name and id. Pointers
        // the caller held to it become invalid.
        if (replacing)
            db->Delete(db->FindByName(name.c_str()));
        auto* record =
            new MaterialRecord(category.c_str(), name.c_str(), density,
                               static_cast<int16_t>(static_cast<uint16_t>(categoryNumber * 256 | number)));
        db->Add(record);
        // The record belongs to db. Without a db none is made, and created stays null even though
        // the file was changed.
        if (created != nullptr)
            *created = record;
    }
    materialdb_Invalidate();
    return replacing ? MaterialAdd::replaced : MaterialAdd::added;
}

bool materialdb_DeleteMaterial(kelMaterialDB* db, const char* listText) {
    if (db == nullptr)
        return false;
    MaterialRecord* record = db->FindByName(listText);
    if (record == nullptr)
        return false;
    // The installed copy would bring a shipped material back at the next start.
    if (materialdb_IsInstalled(record->GetCategory(), record->GetName(false))) {
        Message(kMaterialTextInstalled);
        return false;
    }
    const std::string title = IString_Text(kMaterialTextDelete);
    const std::string question = title + " " + record->GetName(true) + "?";
    if (!msgbox_Show(4, question.c_str(), title.c_str()))
        return false;
    IniFile ini(UserPath(), true);
    if (!ini.IsIntact()) {
        Message(kMaterialTextDamaged);
        return false;
    }
    const std::string category = record->GetCategory();
    const std::string name = record->GetName(false);
    bool found = false;
    HighestNumber(ini, category.c_str(), name, &found);
    // When the file no longer has the entry it is left alone, and only the record in db is
    // removed.
    if (found) {
        // The other materials keep their numbers: solids hold the ids.
        ini.DeleteEntry(category.c_str(), name.c_str());
        std::list<std::string> left;
        ini.GetEntryNames(category.c_str(), left);
        // The merge mark is not a material, so a category holding nothing else counts as empty.
        left.remove_if([](const std::string& key) { return STR_EqualNoCase(key.c_str(), kMergeMark, -1); });
        if (left.empty()) {
            // With its last material gone, the category loses both its number and its section.
            ini.DeleteEntry(kCategories, category.c_str());
            ini.DeleteSection(category.c_str());
        }
        const std::string section = MaterialSection(category, name);
        if (!section.empty())
            ini.DeleteSection(section.c_str());
        ini.SortSections(true);
    }
    // Comes after the file work and frees the record, so record must not be used past this point.
    db->Delete(record);
    materialdb_Invalidate();
    return true;
}

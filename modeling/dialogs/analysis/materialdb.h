// The material density database: the materials of "Materials.ini" (file id 5
// in the Environ folder), read from the user's copy of the file.
//
// The file holds three kinds of section: "_Categories" with one entry
// category = number (0..255) per category; one section per category with one
// entry material = number (1..255) per material; and one section
// "<category>.<material>" per material whose "Density" is in pounds per cubic
// inch. A material's id is category number * 256 | material number; -1 is no
// material. Solids keep the id, so numbers are never changed once given: a
// deletion leaves a gap, and a new material or category takes the highest
// number in use plus one.
//
// Materials are added to and deleted from the user's copy; the installed copy
// of the program only protects the materials that ship with it. A material
// name is unique over all categories, and names are checked before they
// become section names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "modeling/base/kellist.h"

class EntData;
class IniFile;

inline constexpr short FILEID_MATERIALS = 5;
// The longest category and material names a record keeps.
inline constexpr std::size_t MATERIAL_CATEGORY_SIZE = 32;
inline constexpr std::size_t MATERIAL_NAME_SIZE = 64;

class MaterialRecord {
  public:
    // Null texts are stored empty; longer ones are cut to their fields.
    MaterialRecord(const char* category, const char* name, double density, int16_t id);

    // The text, copied into the buffer (cut, terminated) when one is given.
    const char* GetCategory(char* buffer = nullptr, std::size_t length = 0) const;
    // The name; with the category, in the list form "[category] name".
    const char* GetName(bool withCategory, char* buffer = nullptr, std::size_t length = 0) const;
    double GetDensity() const { return density_; }
    int16_t GetId() const { return id_; }

  private:
    int16_t id_;
    char category_[MATERIAL_CATEGORY_SIZE];
    char name_[MATERIAL_NAME_SIZE];
    char listText_[MATERIAL_CATEGORY_SIZE + MATERIAL_NAME_SIZE + 3];
    double density_;
};

// The materials in the order read or added. The database owns its records.
class kelMaterialDB : public kelPtrList<MaterialRecord> {
  public:
    // Reads the user's copy of the materials file.
    kelMaterialDB();
    // Reads the materials file at a path.
    explicit kelMaterialDB(const std::string& path);
    ~kelMaterialDB() override;
    kelMaterialDB(const kelMaterialDB&) = delete;
    kelMaterialDB& operator=(const kelMaterialDB&) = delete;

    // A database read from the text of a materials file (any bytes).
    static std::unique_ptr<kelMaterialDB> FromText(const std::string& text);

    // Reads the materials of one category listed in "_Categories".
    void ReadCategory(IniFile& ini, const char* category);
    // Appends a record the database then owns; false for none.
    bool Add(MaterialRecord* record);
    // Takes a record out of the list and deletes it; false when it is not there.
    bool Delete(MaterialRecord* record);
    // The last record whose name equals the text without regard to case; a
    // leading "[category] " is skipped (the category takes no part).
    MaterialRecord* FindByName(const char* text, int32_t* index = nullptr) const;
    // The last record with the id.
    MaterialRecord* FindById(int16_t id, int32_t* index = nullptr) const;
    // Iteration with the given cursor, or the database's own.
    MaterialRecord* First(int32_t* cursor = nullptr);
    MaterialRecord* Next(int32_t* cursor = nullptr);
    MaterialRecord* Prev(int32_t* cursor = nullptr);

    // Whether the file could not be read whole or held numbers out of range;
    // what could be read is listed all the same.
    bool Damaged() const { return damaged_; }

  private:
    void Read(const std::string& path);

    int32_t cursor_ = -1;
    bool damaged_ = false;
};

// The material of a solid, for the bill of materials: the name (a buffer of
// MATERIAL_NAME_SIZE bytes) and the category (MATERIAL_CATEGORY_SIZE bytes) of
// its root solid's material; both empty for another entity, a solid without a
// material or an id the file does not define. Read from a database kept for
// the process and read again after every change of the file.
void materialdb_SolidMaterial(EntData* entity, char* name, char* category);
// Drops the process's database so that the next question reads the file again.
void materialdb_Invalidate();

// The outcome of adding a material.
enum class MaterialAdd { added, replaced, refused, declined };

// Adds a material to the user's copy of the file and to the database (its new
// record in *created): the category is made when new. Blanks around the texts
// are dropped. Refused with a message: a name or category that is empty, too
// long or holds ". [ ] = ;" or a line break; a density not above 0; a name used
// in another category; a material of the installed copy; a full category or
// category list; a damaged file. A user material of the same name is replaced
// when the user agrees (declined otherwise).
MaterialAdd materialdb_AddMaterial(kelMaterialDB* db, const std::string& category, const std::string& name,
                                   double density, MaterialRecord** created = nullptr);
// Deletes the material of a list text from the user's copy and from the
// database, after the user agreed; the other materials keep their numbers.
// False when there is no such material, the user declines, the material ships
// with the program (with a message) or the file is damaged.
bool materialdb_DeleteMaterial(kelMaterialDB* db, const char* listText);
// Whether the installed copy defines the material (a non-zero number).
bool materialdb_IsInstalled(const char* category, const char* name);

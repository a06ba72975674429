// AttributeClass: the invisible entity (type 40) that carries a named set of
// typed fields for the entity it hangs off (LINK_ATT_BOM, the entity the
// parent): one line of a bill of materials. Subtype 0 is an attribute attached
// to an entity (and a template read from a ".bom" file), subtype 2 a
// bill-of-materials table record, whose last eight slots hold the table's
// settings.
//
// Numbers are kept in the document's base units (inches, square and cubic
// inches, density per cubic inch) and converted when shown.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"

// Field kinds, as the template keywords name them.
enum AttributeKind : int16_t {
    ATTR_NONE = 0,
    ATTR_PERIMETER = 1,
    ATTR_AREA = 2,
    ATTR_CGX = 3,
    ATTR_VOLUME = 4,
    ATTR_FLOAT = 5,
    ATTR_INTEGER = 6,
    ATTR_STRING = 7,
    ATTR_WEIGHT = 8,
    ATTR_DENSITY = 9,
    ATTR_SUM = 10,
    ATTR_QTY = 11,
    ATTR_INDEX = 12,
    ATTR_LAYER = 13,
    ATTR_CGY = 14,
    ATTR_CGZ = 15,
    ATTR_NAME = 16,
    ATTR_MATERIAL = 17,
};

inline constexpr int ATTR_TITLE_SIZE = 60;  // 59 characters and a terminator
inline constexpr int ATTR_TEXT_SIZE = 256;  // names and texts: 255 and a terminator
inline constexpr int ATTR_SLOTS = 20;       // the field storage of a new attribute
inline constexpr int ATTR_DEFAULT_LIMIT = 10;
// A stored field limit above this is no attribute record this program wrote.
inline constexpr int ATTR_MAX_LIMIT = 64;

inline constexpr uint8_t ATTR_SUBTYPE_ATTACHED = 0;
inline constexpr uint8_t ATTR_SUBTYPE_TABLE = 2;
// The trailing slots of a table record: the picked point (x, y, z), the row
// count, the corner, the text height, the first column's width and the row order.
inline constexpr int ATTR_TABLE_SLOTS = 8;

// String ids of the default names.
inline constexpr uint32_t ATTR_STR_UNTITLED = 3609;
inline constexpr uint32_t ATTR_STR_ATTRIBUTE = 4696;
inline constexpr uint32_t ATTR_STR_TABLE = 5222;

struct AttributeField {
    std::string name;
    int16_t kind = ATTR_STRING;
    double value = 0.0;
    std::string text;
};

class AttributeClass : public EntData {
  public:
    AttributeClass();
    ~AttributeClass() override;

    // ---- the set ----
    const std::string& Title() const { return title_; }
    // Cut to 59 characters.
    void SetTitle(const std::string& title);
    int32_t FieldLimit() const { return fieldLimit_; }
    int32_t FieldCount() const { return fieldCount_; }
    // Raises or lowers the count within the storage (new slots: empty
    // string fields); false when it does not fit.
    bool SetFieldCount(int32_t count);
    // Field i; i must lie inside the storage.
    AttributeField& Field(int i) { return fields_.at(static_cast<std::size_t>(i)); }
    const AttributeField& Field(int i) const { return fields_.at(static_cast<std::size_t>(i)); }
    int32_t Capacity() const { return static_cast<int32_t>(fields_.size()); }

    // Refuses (false) once fieldCount + 1 reaches the limit, so a template holds
    // at most limit - 1 fields; else the name (cut to 255) and kind go into the
    // next field, its value and text kept.
    bool AddField(const std::string& name, int16_t kind);
    // Title, count, limit and every field in use of the other (storage enlarged when needed).
    void AssignFrom(const AttributeClass& other);
    // Same count, titles equal ignoring case, same limit; per field names and
    // texts equal ignoring case, same kind, and equal values except for sum, qty and index.
    bool Equals(const AttributeClass& other) const;
    // Value of field i; with convert, in the current document's unit. 0 outside the count.
    double GetValue(int i, bool convert) const;
    // The text of field i for a table cell (row: the index number); false for
    // kinds outside 1..17 or an index outside the count.
    bool GetFieldText(int32_t row, int i, std::string* out) const;

    // ---- entity slots ----
    // 0, with the record not written, for a table record whose trailing slots
    // its reader would decline (attr_TableSlotsInRange).
    int WriteData(FILE* stream, signed char mode, int generation) override;
    // 100 in stream mode 4 or for a version other than 1. Counts and lengths
    // are checked: a limit or count outside the storage, a text length that
    // runs past the block, or a table record whose trailing slots are out of
    // range (attr_TableSlotsInRange), declines the record (it is stepped
    // over); texts longer than their fields are cut.
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    int Update() override;
    void Draw(int mode) override;
    bool HasExtents() const override { return false; }
    const char* DefaultName(char* buffer, int size, int withId) override;
    int RelinkDrawingViews(int recordUndo, int resetChildren) override;

    // The fields as a plain copy (undo snapshots).
    struct Snapshot {
        std::string title;
        int32_t fieldLimit = ATTR_DEFAULT_LIMIT;
        int32_t fieldCount = 0;
        std::vector<AttributeField> fields;
    };
    Snapshot TakeSnapshot() const;
    void RestoreSnapshot(const Snapshot& s);

  private:
    void EnsureCapacity(int32_t count);

    std::string title_;
    int32_t fieldLimit_ = ATTR_DEFAULT_LIMIT;
    int32_t fieldCount_ = 0;
    std::vector<AttributeField> fields_;
};

// A table record's Update rebuilds its table through this hook, which the
// bill-of-materials layer installs (it sits above the entities).
using AttributeTableRegenerator = void (*)(AttributeClass& record);
void attr_SetTableRegenerator(AttributeTableRegenerator regenerator);
AttributeTableRegenerator attr_TableRegenerator();

// The attribute, or null when the entity is none.
AttributeClass* attr_Of(EntData* entity);
// Whether a table record's trailing slots are values a table can be rebuilt
// from: each a number within the model's range, and the corner and the row
// order (taken as shorts) within a short's range. True for any other record.
bool attr_TableSlotsInRange(const AttributeClass& record);

// The kind a template keyword names, compared whole and ignoring case; 0 for any other word.
int16_t bom_KindFromName(const std::string& word);

// Why a template could not be read (CannotOpen, NoFields: no template), or
// what is damaged in one that was read (UnknownKind: a field's kind word
// names no kind; LongLine: a line was cut at 254 characters).
enum class BomTemplateError { None, CannotOpen, NoFields, UnknownKind, LongLine };

// A template from a ".bom" file: line 1 the title, then "name,kind" lines.
// Null when the file cannot be opened or no line is a field line; a damaged
// template is still read, its damage in *error.
std::unique_ptr<AttributeClass> bom_ReadTemplate(const std::string& path, BomTemplateError* error = nullptr);
// Every readable template of the "BOM/" data folder: the installation's, then
// the user's, whose files take the place of shipped ones of the same name; in
// file-name order.
std::vector<std::unique_ptr<AttributeClass>> bom_ListTemplates();
// The paths of those templates' files, in the same order.
std::vector<std::string> bom_TemplatePaths();
// The templates of one folder, in file-name order (names ending in ".bom", not starting with it).
std::vector<std::unique_ptr<AttributeClass>> bom_ListTemplatesIn(const std::string& folder);

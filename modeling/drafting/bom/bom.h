// Bills of materials over attribute sets (attribute.h): the derived values
// computed from the carrying entity, the collection of attributed entities
// and their records, grouping with quantities and sums, item numbering, the
// copying of attributes with duplicated entities, and the three outputs: a
// table of lines and texts kept up to date through a hidden table record, a
// tab-separated export and numbered balloons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/cad_entities/attributes/attribute.h"
#include "modeling/math/pt3d.h"

class EntData;

// Undo names (string ids): balloons, and a table rebuilt outside any command.
inline constexpr uint32_t BOM_UNDO_BALLOONS = 450;
inline constexpr uint32_t BOM_UNDO_TABLE_UPDATE = 6507;
// Messages: the export file cannot be written; a file is no template.
inline constexpr uint32_t BOM_STR_CANNOT_WRITE = 6505;
inline constexpr uint32_t BOM_STR_NO_TEMPLATE = 6506;

// The table settings the "BOM Settings" dialog asks for.
struct BomTableSettings {
    double textHeight = 0.25;
    int16_t corner =
        1;  // the corner at the picked point: 1 upper left, 2 upper right, 3 lower right, 4 lower left
    int16_t topDown = 1;  // 1 records run down from the header, 0 up from the bottom border
    int16_t second = 0;   // returned by the dialog, unused
};

// What the bill of materials asks of the dialogs above it. The defaults: the
// settings as offered, the export target through the file picker (type 43),
// no material.
class BomServices {
  public:
    virtual ~BomServices() = default;
    // The settings dialog; false on cancel.
    virtual bool AskTableSettings(BomTableSettings* settings);
    // The export's target file; false on cancel.
    virtual bool AskExportPath(std::string* path);
    // The material of a solid and its category name; false when it has none.
    virtual bool SolidMaterial(EntData& solid, std::string* material, std::string* category);
};
BomServices& bom_Services();
void bom_SetServices(BomServices* services);

// ---- gathering ----
void bom_ComputeValues(EntData* entity);
// The live, visible entities that carry an attribute of the title (solids by
// their root solid; a drawing view by the model entities it shows), each once.
void bom_CollectEntities(const std::string& title, std::vector<EntData*>* list, int viewFlag);
void bom_CollectRecords(const std::vector<EntData*>& entities, const std::string& title,
                        std::vector<AttributeClass*>* records);
void bom_GroupAndTotal(const std::vector<AttributeClass*>& records);
void bom_NumberItems(const std::vector<AttributeClass*>& records);
// The quantity and sums of one of the records as bom_GroupAndTotal gives them,
// the other records left as they are; nothing when it is not among them.
void bom_TotalRecord(const std::vector<AttributeClass*>& records, AttributeClass& record);
// The records whose duplicate mark is 0, in order.
std::vector<AttributeClass*> bom_DistinctRecords(const std::vector<AttributeClass*>& records);
// Collect, compute, gather records, group (and number when asked).
void bom_Gather(const std::string& title, int viewFlag, bool number, std::vector<EntData*>* entities,
                std::vector<AttributeClass*>* records);
// The live attribute sets of the entities: those hanging off each one and the attached
// attributes among them, each once, in order. Table records are none of them.
std::vector<AttributeClass*> bom_AttributesOf(const std::vector<EntData*>& entities);
// A copy of an entity takes clones of the source's attributes (not its table links).
void bom_CopyAttributes(EntData* source, EntData* copy);

// ---- the table ----
// Column widths (20 entries) from the records' longest texts; false, all 0, without a record.
bool bom_ColumnWidths(const std::vector<AttributeClass*>& records, double textHeight,
                      double widths[ATTR_SLOTS]);
// Builds a table for the template at P: the members into *out (not in the
// model; the caller adds and records them), the table record appended to the
// model. Gives the record, or null when nothing was built.
AttributeClass* bom_PlaceTable(const AttributeClass& templ, const Pt3D& picked, std::vector<EntData*>* out);
// The table command as the dialog runs it once the point is picked: the
// table built at P, its members added to the model, and the record with its
// members recorded in one undo command ("Table"), whose undo removes them all. Gives the record, or null when
// nothing was built (then model and history are unchanged).
AttributeClass* bom_TableCommand(const AttributeClass& templ, const Pt3D& picked);
// The record's Update: rebuilds the members from the current source values,
// the old ones deleted and the new ones added within one undo command.
void bom_RegenerateTable(AttributeClass& record);

// ---- export and balloons ----
// The export file for the template; false when nothing was written (cancel,
// nothing collected, or the file could not be written: then a message).
bool bom_ExportFile(const AttributeClass& templ);
// Writes the export to a path: false, with the file untouched, when it cannot be written.
bool bom_WriteFile(const std::string& path, const std::vector<AttributeClass*>& records,
                   const AttributeClass& templ);
// One balloon per collected entity, one undo command; the number placed.
int bom_PlaceBalloons(const AttributeClass& templ);
std::string bom_ItemNumberText(EntData* entity, const std::string& title);
Pt3D bom_BalloonAnchor(EntData* entity);

// Reads a template and shows a message when the file is no template or a
// damaged one (unknown kind words, over-long lines); null then.
std::unique_ptr<AttributeClass> bom_OpenTemplate(const std::string& path);

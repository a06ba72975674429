// The import database walker: turns a drawing database into program
// entities. Line types become dash patterns, the drawing's layers program
// layers, each block a hidden symbol before its members, and the entities of
// model space and every paper space go through the converter registered for
// their record class. Nothing goes into the model here: the walker hands its
// list to the import driver.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "modeling/cad_entities/entity/entlist.h"

namespace dwg {
struct Database;
struct Record;
}  // namespace dwg

class EntData;

// A converter: the program entity made for one drawing entity, or null. It
// may throw; the walker reports that entity and goes on.
using DxfConverter = std::function<EntData*(const dwg::Record& entity, EntListClass& made)>;

// The converters by record class ("LINE", or a subclass marker such as
// "AcDbCurve"). An entity takes the converter of its own class, else that of
// its nearest base: its subclass markers from the most derived on.
void dbdump_RegisterConverter(const std::string& recordClass, DxfConverter converter);
void dbdump_ClearConverters();
// Registers the line, arc, circle and point conversions.
void dbdump_RegisterDefaultConverters();
const DxfConverter* dbdump_FindConverter(const dwg::Record& entity);
// Run at the start of every walk, so that converters keeping state across
// the entities of one drawing start afresh; null for none.
void dbdump_SetWalkStartHook(std::function<void()> hook);

// The symbol of the block being converted; null outside the block pass.
EntData* dbdump_CurrentSymbol();

// Whether two lines have the same two end points, in either direction, within 1e-6.
bool dbdump_SameEndPoints(const EntData* a, const EntData* b);
// The first line of the list with the end points of the entity.
bool dbdump_FindMatchingLine(const EntData* entity, const EntListClass& list, EntData** line);
// Puts every dimension of the list onto the lines of the list that match its
// two dimension parents; the former parents, which belong to no list, go.
void dbdump_RelinkDimensions(EntListClass& list);

class DbDumper {
  public:
    DbDumper();
    ~DbDumper();
    DbDumper(const DbDumper&) = delete;
    DbDumper& operator=(const DbDumper&) = delete;

    // Walks the whole drawing and hands over the list of what was made (the
    // caller owns the list and its entities). The indent has no effect.
    std::unique_ptr<EntListClass> Dump(const dwg::Database& database, int indent, bool isDwg);

    void ImportLinetypes(const dwg::Database& database);
    void ImportLayers(const dwg::Database& database);
    void ImportBlocks(const dwg::Database& database, int indent);
    // Converts one entity, puts it on its layer, into the current symbol and the list.
    EntData* ConvertEntity(const dwg::Record& entity, int indent);

    bool createLayers = true;
    bool showAllLayers = true;

  private:
    void WriteUnconverted();

    std::unique_ptr<EntListClass> list_;
    // Record classes without a converter, with how many entities each.
    std::map<std::string, int> unconverted_;
};

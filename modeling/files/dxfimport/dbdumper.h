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
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/cad_entities/entity/entlist.h"

namespace dwg {
struct Database;
struct Record;
}  // namespace dwg

class EntData;
class kelProgressDlgC;

// The progress dialog's texts: the first line names the kind of drawing, the
// second the stage.
inline constexpr uint32_t DBDUMP_STR_READING_DXF = 8880;
inline constexpr uint32_t DBDUMP_STR_READING_DWG = 8881;
inline constexpr uint32_t DBDUMP_STR_LINETYPES = 8882;
inline constexpr uint32_t DBDUMP_STR_LAYERS = 8883;
inline constexpr uint32_t DBDUMP_STR_TABLES = 8884;
inline constexpr uint32_t DBDUMP_STR_ENTITIES = 8885;
// The import log's line of the empty blocks left out.
inline constexpr uint32_t DBDUMP_STR_EMPTY_BLOCKS = 9166;
// The import log's line of an entity made beyond the model's range.
inline constexpr uint32_t DBDUMP_STR_LEFT_OUT = 9151;
inline constexpr uint32_t DBDUMP_STR_BEYOND_RANGE = 9164;

// A converter: the program entity made for one drawing entity, or null. It
// may throw; the walker reports that entity and goes on.
using DxfConverter = std::function<EntData*(const dwg::Record& entity, EntListClass& made)>;

// The converters by record class ("LINE", or a subclass marker such as
// "AcDbCurve"). An entity takes the converter of its own class, else that of
// its nearest base: its subclass markers from the most derived on.
void dbdump_RegisterConverter(const std::string& recordClass, DxfConverter converter);
void dbdump_RemoveConverter(const std::string& recordClass);
void dbdump_ClearConverters();
// Registers the line, arc, circle and point conversions.
void dbdump_RegisterDefaultConverters();
const DxfConverter* dbdump_FindConverter(const dwg::Record& entity);
// Run at the start of every walk, so that converters keeping state across
// the entities of one drawing start afresh; null for none.
void dbdump_SetWalkStartHook(std::function<void()> hook);
// The hook set, so that a later one can run it before its own.
std::function<void()> dbdump_WalkStartHook();
// The drawing being walked; null outside a walk.
const dwg::Database* dbdump_CurrentDatabase();

// The symbol of the block being converted; null outside the block pass.
EntData* dbdump_CurrentSymbol();

// Whether two lines have the same two end points, in either direction, within 1e-6.
bool dbdump_SameEndPoints(const EntData* a, const EntData* b);
// The first line of the list with the end points of the entity.
bool dbdump_FindMatchingLine(const EntData* entity, const EntListClass& list, EntData** line);
// The walker's progress dialog while a walk runs (null otherwise, and when no
// window can be made).
kelProgressDlgC* dbdump_ProgressDialog();

// The drawing entities the last walk brought in (each made an entity), by
// record type; the walk's statistics.
const std::map<std::string, int>& dbdump_LastMade();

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
    // caller owns the list and its entities). The indent has no effect. The
    // walk shows its progress; when the user cancels it, the walk stops, the
    // layers are put back as they were and the list is null.
    std::unique_ptr<EntListClass> Dump(const dwg::Database& database, int indent, bool isDwg);
    bool Cancelled() const { return cancelled_; }
    // The blocks of the last walk that held nothing, left out with their inserts.
    int EmptyBlocks() const { return emptyBlocks_; }

    void ImportLinetypes(const dwg::Database& database);
    void ImportLayers(const dwg::Database& database);
    void ImportBlocks(const dwg::Database& database, int indent);
    // Converts one entity, puts it on its layer, into the current symbol and the list.
    EntData* ConvertEntity(const dwg::Record& entity, int indent);

    bool createLayers = true;
    bool showAllLayers = true;

  private:
    void WriteUnconverted();
    // Symbols without members go from the list, with their instances.
    void DropEmptySymbols();
    // Symbols of the blocks only dimensions' pictures insert (arrow heads),
    // which no entity that came in uses, go from the list with their members.
    void DropPictureSymbols(const std::vector<EntData*>& symbols);
    // The second bar at a fraction; serves paint and the dialog's input at
    // most once a tick and answers true once the user pressed Cancel.
    bool Step(double fraction);
    void Stage(uint32_t textId, const char* fallback, double firstBar);
    // What a layer was before this walk touched it, so a cancel can undo it.
    void KeepLayer(const std::string& name);
    void PutLayersBack();

    struct KeptLayer {
        std::string name;
        bool existed = false;
        bool visible = true;
        LineFont pen;
    };
    std::vector<KeptLayer> keptLayers_;
    bool cancelled_ = false;
    int64_t servedTick_ = -1;
    int unservedSteps_ = 0;

    std::unique_ptr<EntListClass> list_;
    // Record classes without a converter, with how many entities each.
    std::map<std::string, int> unconverted_;
    int emptyBlocks_ = 0;
};

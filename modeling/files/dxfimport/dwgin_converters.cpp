/*
 * Connects the drawing walker's record types to the converters that turn records into program
 * entities, and supplies the steps those converters share. Initialize registers one function per
 * record type; during a walk that function works out the record's class from its type and flags,
 * finds the converter row, rejects unusable numbers and then calls the converter. Colour, weight
 * and pattern are resolved from the entity's own groups first and from its layer where the entity
 * defers to it. The layer index and the set of noted line types are shared state of one walk, so
 * the walk start hook must clear them before the first record is converted.
 */
#include "modeling/files/dxfimport/dwgin_converters.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "modeling/acis/curves/curves.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/dxfimport/dbdumper.h"
#include "modeling/files/dxfimport/dwgin_annotation.h"
#include "platform/dwg/dxf_colors.h"
#include "platform/dwg/dxf_database.h"

namespace {

// One class's printed name and its parent in the class tree. Entity is its own parent, so a climb
// has to test for Entity or find a match to end.
struct ClassInfo {
    const char* name;
    DwgClass parent;
};

// Indexed by DwgClass.
constexpr ClassInfo kClasses[] = {
    {"OdDbEntity", DwgClass::Entity},
    {"OdDbCurve", DwgClass::Entity},
    {"OdDbDimension", DwgClass::Entity},
    {"OdDbLine", DwgClass::Curve},
    {"OdDbPoint", DwgClass::Entity},
    {"OdDbArc", DwgClass::Curve},
    {"OdDbCircle", DwgClass::Curve},
    {"OdDbEllipse", DwgClass::Curve},
    {"OdDbSpline", DwgClass::Curve},
    {"OdDbRay", DwgClass::Curve},
    {"OdDbXline", DwgClass::Curve},
    {"OdDb2dPolyline", DwgClass::Curve},
    {"OdDb3dPolyline", DwgClass::Curve},
    {"OdDbPolyline", DwgClass::Curve},
    {"OdDbFace", DwgClass::Entity},
    {"OdDbTrace", DwgClass::Entity},
    {"OdDbSolid", DwgClass::Entity},
    {"OdDbPolyFaceMesh", DwgClass::Entity},
    {"OdDbPolygonMesh", DwgClass::Entity},
    {"OdDbViewport", DwgClass::Entity},
    {"OdDbOle2Frame", DwgClass::Entity},
    {"OdDbRasterImage", DwgClass::Entity},
    {"OdDbWipeout", DwgClass::RasterImage},
    {"OdDbText", DwgClass::Entity},
    {"OdDbAttributeDefinition", DwgClass::Text},
    {"OdDbAttribute", DwgClass::Text},
    {"OdDbMText", DwgClass::Entity},
    {"OdDbArcAlignedText", DwgClass::Entity},
    {"OdDbShape", DwgClass::Entity},
    {"OdDbBlockReference", DwgClass::Entity},
    {"OdDbMInsertBlock", DwgClass::BlockReference},
    {"OdDbAlignedDimension", DwgClass::Dimension},
    {"OdDbRotatedDimension", DwgClass::Dimension},
    {"OdDb2LineAngularDimension", DwgClass::Dimension},
    {"OdDb3PointAngularDimension", DwgClass::Dimension},
    {"OdDbDiametricDimension", DwgClass::Dimension},
    {"OdDbRadialDimension", DwgClass::Dimension},
    {"OdDbRadialDimensionLarge", DwgClass::Dimension},
    {"OdDbOrdinateDimension", DwgClass::Dimension},
    {"OdDbArcDimension", DwgClass::Dimension},
    {"OdDbHatch", DwgClass::Entity},
    {"OdDbMline", DwgClass::Entity},
    {"OdDbTable", DwgClass::BlockReference},
    {"OdDbBody", DwgClass::Entity},
    {"OdDbRegion", DwgClass::Entity},
    {"OdDb3dSolid", DwgClass::Entity},
    {"OdDbLeader", DwgClass::Curve},
    {"OdDbFcf", DwgClass::Entity},
    {"OdDbProxyEntity", DwgClass::Entity},
};
// The check catches a row too many or too few, but not two rows in the wrong order; a new class
// goes at the same position here as in the DwgClass list.
static_assert(std::size(kClasses) == static_cast<std::size_t>(DwgClass::Count));

// The record types with a class of their own (polylines, dimensions and
// inserts are told apart by their flags in DWGIN_ClassOf).
const std::map<std::string, DwgClass>& TypeClasses() {
    // The classes given for POLYLINE, INSERT and DIMENSION double as the switch cases in
    // DWGIN_ClassOf; giving one of them another class here would bypass its flag test.
    static const std::map<std::string, DwgClass> types = {
        {"LINE", DwgClass::Line},
        {"3DLINE", DwgClass::Line},
        {"POINT", DwgClass::Point},
        {"ARC", DwgClass::Arc},
        {"CIRCLE", DwgClass::Circle},
        {"ELLIPSE", DwgClass::Ellipse},
        {"SPLINE", DwgClass::Spline},
        {"RAY", DwgClass::Ray},
        {"XLINE", DwgClass::Xline},
        {"POLYLINE", DwgClass::Polyline2d},
        {"LWPOLYLINE", DwgClass::Polyline},
        {"3DFACE", DwgClass::Face},
        {"TRACE", DwgClass::Trace},
        {"SOLID", DwgClass::Solid},
        {"VIEWPORT", DwgClass::Viewport},
        {"OLE2FRAME", DwgClass::Ole2Frame},
        {"IMAGE", DwgClass::RasterImage},
        {"WIPEOUT", DwgClass::Wipeout},
        {"TEXT", DwgClass::Text},
        {"ATTDEF", DwgClass::AttributeDefinition},
        {"ATTRIB", DwgClass::Attribute},
        {"MTEXT", DwgClass::MText},
        {"ARCALIGNEDTEXT", DwgClass::ArcAlignedText},
        {"SHAPE", DwgClass::Shape},
        {"INSERT", DwgClass::BlockReference},
        {"DIMENSION", DwgClass::RotatedDimension},
        {"ARC_DIMENSION", DwgClass::ArcDimension},
        {"LARGE_RADIAL_DIMENSION", DwgClass::RadialDimensionLarge},
        {"HATCH", DwgClass::Hatch},
        {"MLINE", DwgClass::Mline},
        {"ACAD_TABLE", DwgClass::Table},
        {"BODY", DwgClass::Body},
        {"REGION", DwgClass::Region},
        {"3DSOLID", DwgClass::Solid3d},
        {"LEADER", DwgClass::Leader},
        {"TOLERANCE", DwgClass::Fcf},
        {"ACAD_PROXY_ENTITY", DwgClass::ProxyEntity},
    };
    return types;
}

// The converter set's classes in row order: alphabetical by class name.
constexpr DwgClass kRowClasses[ConverterSet::kRows] = {
    DwgClass::TwoLineAngularDimension,
    DwgClass::Polyline2d,
    DwgClass::ThreePointAngularDimension,
    DwgClass::Polyline3d,
    DwgClass::Solid3d,
    DwgClass::AlignedDimension,
    DwgClass::Arc,
    DwgClass::ArcAlignedText,
    DwgClass::ArcDimension,
    DwgClass::BlockReference,
    DwgClass::Body,
    DwgClass::Circle,
    DwgClass::DiametricDimension,
    DwgClass::Ellipse,
    DwgClass::Entity,
    DwgClass::Face,
    DwgClass::Fcf,
    DwgClass::Hatch,
    DwgClass::Leader,
    DwgClass::Line,
    DwgClass::MInsertBlock,
    DwgClass::MText,
    DwgClass::Mline,
    DwgClass::Ole2Frame,
    DwgClass::OrdinateDimension,
    DwgClass::Point,
    DwgClass::PolyFaceMesh,
    DwgClass::PolygonMesh,
    DwgClass::Polyline,
    DwgClass::ProxyEntity,
    DwgClass::RadialDimension,
    DwgClass::RadialDimensionLarge,
    DwgClass::RasterImage,
    DwgClass::Ray,
    DwgClass::Region,
    DwgClass::RotatedDimension,
    DwgClass::Shape,
    DwgClass::Solid,
    DwgClass::Spline,
    DwgClass::Table,
    DwgClass::Text,
    DwgClass::Trace,
    DwgClass::Viewport,
    DwgClass::Wipeout,
    DwgClass::Xline,
};

// The line types of the walk already noted in the import log.
std::set<std::string> g_notedLinetypes;

// Codes 10 to 59 cover lengths, factors and angles as well as point coordinates, and 210 to 239
// the normal. Colour numbers (62), flags (70) and line weights (370) lie outside and are not
// checked.
bool IsCoordinateCode(int code) {
    return (code >= 10 && code <= 59) || (code >= 210 && code <= 239);
}

}  // namespace

// Gathers the blocks dimensions name as their pictures, then the blocks inserted from nowhere but
// those pictures, directly or through other such blocks. A block that nothing inserts gets no
// entry in the map and so never becomes picture-only.
DwgDimensionBlocks DWGIN_DimensionBlocks(const dwg::Database& database) {
    DwgDimensionBlocks found;
    auto noteDimensions = [&found](const std::vector<dwg::Record>& entities) {
        for (const dwg::Record& entity : entities)
            if (entity.type == "DIMENSION" || entity.type == "ARC_DIMENSION" ||
                entity.type == "LARGE_RADIAL_DIMENSION")
                if (const std::string name = entity.Text(2); !name.empty())
                    found.pictures.insert(name);
    };
    noteDimensions(database.entities);
    for (const dwg::Block& block : database.blocks)
        noteDimensions(block.entities);
    std::map<std::string, std::set<std::string>> insertedBy;  // block -> the blocks inserting it
    // An insert from a space adds this name to the block's inserters. As it is not the name of a
    // picture, one such insert is enough to keep the block out of the picture-only set.
    const std::string space = "*";                            // model or paper space
    auto noteInserts = [&insertedBy](const std::vector<dwg::Record>& entities, const std::string& by) {
        for (const dwg::Record& entity : entities)
            if (entity.type == "INSERT")
                insertedBy[entity.Text(2)].insert(by);
    };
    noteInserts(database.entities, space);
    for (const dwg::Block& block : database.blocks)
        noteInserts(block.entities, block.IsLayout() ? space : block.Name());
    // Repeats until a pass adds nothing, because a block can come before its inserter in name
    // order. If picture *D1 inserts ARROW and ARROW inserts A1, the first pass visits A1 too early
    // and adds only ARROW; the second adds A1. Two blocks that only insert each other are never
    // added, as each waits for the other.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, by] : insertedBy) {
            if (found.pictureOnly.count(name) != 0 || found.pictures.count(name) != 0)
                continue;
            const bool onlyPictures = std::all_of(by.begin(), by.end(), [&found](const std::string& b) {
                return found.pictures.count(b) != 0 || found.pictureOnly.count(b) != 0;
            });
            if (onlyPictures) {
                found.pictureOnly.insert(name);
                grew = true;
            }
        }
    }
    return found;
}

// Looks only at finite numbers in groups without text; a value that is not finite is left to
// HasBadNumber, which Dispatch asks first.
bool DWGIN_BeyondModelRange(const dwg::Record& entity) {
    // A polyline's bulge is no length: a huge one is a straight segment.
    const bool bulges = entity.type == "LWPOLYLINE" || entity.type == "VERTEX";
    return std::any_of(entity.groups.begin(), entity.groups.end(), [bulges](const dwg::Group& g) {
        return IsCoordinateCode(g.code) && !(bulges && g.code == 42) && g.text.empty() &&
               std::isfinite(g.number) && !ent_InModelRange(g.number);
    });
}

namespace {

bool HasBadNumber(const dwg::Record& entity) {
    return std::any_of(entity.groups.begin(), entity.groups.end(), [](const dwg::Group& g) {
        return IsCoordinateCode(g.code) && g.text.empty() && !std::isfinite(g.number);
    });
}

// The layer records of the drawing being walked by name, the first of a name
// kept: every entity asks for its layer, so the table is read once a walk.
struct LayerIndex {
    // The database the map was built from; FindLayer rebuilds the map when the current one has
    // another address. The map points at the layer records themselves, so it is good only while
    // they stay in place.
    const dwg::Database* database = nullptr;
    std::unordered_map<std::string, const dwg::Record*> byName;
};
LayerIndex g_layerIndex;

const dwg::Record* FindLayer(const std::string& name) {
    const dwg::Database* database = dbdump_CurrentDatabase();
    if (database == nullptr)
        return nullptr;
    if (g_layerIndex.database != database) {
        g_layerIndex.byName.clear();
        for (const dwg::Record& layer : database->Records("LAYER")) {
            const dwg::Group* group = layer.Find(2);
            // A layer record without a name group is entered under the empty name. Since emplace
            // does not overwrite, a later record of the same name changes nothing.
            g_layerIndex.byName.emplace(group != nullptr ? group->text : std::string(), &layer);
        }
        g_layerIndex.database = database;
    }
    const auto found = g_layerIndex.byName.find(name);
    return found != g_layerIndex.byName.end() ? found->second : nullptr;
}

// A true colour (group 420) wins over the colour number. It is packed as red, green, blue from the
// high byte down: 33023 is 0x0080FF, which gives red 0, green 128, blue 255.
Color8 ColorOf(const dwg::Record& record, int64_t number) {
    if (const dwg::Group* trueColor = record.Find(420)) {
        const auto rgb = static_cast<uint32_t>(trueColor->number);
        return Color8(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                      static_cast<uint8_t>(rgb));
    }
    const dwg::Rgb rgb = dwg::AciColor(static_cast<int>(number));
    return Color8(rgb.red, rgb.green, rgb.blue);
}

bool IsContinuous(const std::string& name) {
    return strcasecmp(name.c_str(), "CONTINUOUS") == 0;
}

// The pattern of a line-type name: 0 for continuous and unknown names.
uint8_t PatternOf(const std::string& name, bool* known) {
    *known = true;
    // An empty name counts as known, so the caller logs nothing for it.
    if (name.empty() || IsContinuous(name))
        return 0;
    // The name is cut to PATTERN_NAME_CHARS before the search, so two long names that agree up to
    // there get the same pattern.
    const int16_t index = pattern_FindExact(name.substr(0, PATTERN_NAME_CHARS).c_str());
    if (index > 0)
        return static_cast<uint8_t>(index);
    *known = false;
    return 0;
}

// Line-type names are compared regardless of letter case.
void NoteMissingLinetype(const std::string& name) {
    std::string key = name;
    // The character goes through unsigned char because toupper is undefined for negative values,
    // which letters outside ASCII can have where char is signed.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
    // The insert fails when the name was noted before in this walk, so "Dashed" and "DASHED" give
    // one log line between them, in the spelling met first.
    if (!g_notedLinetypes.insert(key).second)
        return;
    LOGGER_Write(DOC_Text(DWGIN_STR_LINETYPE_MISSING, "Line type not found, drawn continuous:") + " " + name +
                 "\n");
}

// The layer index must be dropped even though FindLayer compares databases: a new drawing can be
// loaded at the address of an earlier one, and the comparison would then accept pointers into
// records that are gone.
void StartWalk() {
    g_notedLinetypes.clear();
    g_layerIndex = LayerIndex();
    DWGIN_StartAnnotationWalk();
}

// A walker conversion: the converter of the record's class, after the
// record's numbers (and a classic polyline's vertices) were checked.
EntData* Dispatch(const ConverterSet& set, const dwg::Record& entity, EntListClass& made) {
    const ConverterRow& row = set.Find(DWGIN_ClassOf(entity));
    // A row may hold no converter; records of that class bring nothing and are not logged here.
    if (row.converter == nullptr)
        return nullptr;
    // A classic polyline keeps its points in the VERTEX records after it, so checking the head
    // alone would let bad coordinates through to the converter. One bad vertex leaves out the
    // whole polyline, and the log names the head.
    std::vector<const dwg::Record*> checked = {&entity};
    if (entity.type == "POLYLINE") {
        const std::vector<const dwg::Record*> vertices = DWGIN_Vertices(entity);
        checked.insert(checked.end(), vertices.begin(), vertices.end());
    }
    for (const dwg::Record* record : checked) {
        // Comes before the range test, which passes over numbers that are not finite.
        if (HasBadNumber(*record)) {
            DWGIN_Skip(entity, DWGIN_STR_BAD_NUMBER, "a coordinate is not a number");
            return nullptr;
        }
        if (DWGIN_BeyondModelRange(*record)) {
            DWGIN_Skip(entity, DWGIN_STR_BEYOND_RANGE, "a coordinate lies beyond the model's range");
            return nullptr;
        }
    }
    return row.converter->convert(entity, made);
}

// The vertices and the end of a classic polyline are read by its converter.
EntData* Consumed(const dwg::Record&, EntListClass&) {
    return nullptr;
}

}  // namespace

// The type alone decides for most records; a type not in the table becomes Entity.
DwgClass DWGIN_ClassOf(const dwg::Record& entity) {
    const auto& types = TypeClasses();
    const auto found = types.find(entity.type);
    if (found == types.end())
        return DwgClass::Entity;
    switch (found->second) {
        case DwgClass::Polyline2d: {
            // The flags are tested in a fixed order, so the first match decides when several are
            // set: 64 for a face mesh, 16 for a polygon mesh, 8 for a 3D polyline.
            const int64_t flags = entity.Int(70);
            if ((flags & 64) != 0)
                return DwgClass::PolyFaceMesh;
            if ((flags & 16) != 0)
                return DwgClass::PolygonMesh;
            if ((flags & 8) != 0)
                return DwgClass::Polyline3d;
            return DwgClass::Polyline2d;
        }
        case DwgClass::BlockReference:
            // Groups 70 and 71 are the column and row counts, 1 when absent. More than one of
            // either makes a multiple insert; a count of 0 is still a single one.
            return entity.Int(70, 1) > 1 || entity.Int(71, 1) > 1 ? DwgClass::MInsertBlock
                                                                  : DwgClass::BlockReference;
        case DwgClass::RotatedDimension: {
            // The low three bits of group 70 hold the kind and higher bits are separate flags. A
            // value of 162 is 128 + 32 + 2, so 162 & 7 = 2 selects the two-line angular dimension.
            // Masking also keeps the index within the eight entries.
            static constexpr DwgClass kKinds[] = {
                DwgClass::RotatedDimension,        DwgClass::AlignedDimension,
                DwgClass::TwoLineAngularDimension, DwgClass::DiametricDimension,
                DwgClass::RadialDimension,         DwgClass::ThreePointAngularDimension,
                DwgClass::OrdinateDimension,       DwgClass::Dimension};
            return kKinds[entity.Int(70) & 7];
        }
        default:
            return found->second;
    }
}

// A value outside the table, Count included, answers Entity instead of reading past the end, which
// also lets a climb from it finish.
DwgClass DWGIN_ParentOf(DwgClass cls) {
    return cls >= DwgClass::Count ? DwgClass::Entity : kClasses[static_cast<std::size_t>(cls)].parent;
}

const char* DWGIN_ClassName(DwgClass cls) {
    return cls >= DwgClass::Count ? "" : kClasses[static_cast<std::size_t>(cls)].name;
}

// The base conversion makes no entity; it serves the Entity row when no converter family claims
// that class.
EntData* OdDbEntity_Dumper::convert(const dwg::Record&, EntListClass&) const {
    return nullptr;
}

// Asks the curve, face and annotation families in turn and keeps the first answer. The Entity row
// can point at this object's own member, so a set has to stay where it was built; a copy's row
// would still point into the first one.
ConverterSet::ConverterSet() {
    for (std::size_t i = 0; i < kRows; ++i) {
        const DwgClass cls = kRowClasses[i];
        const OdDbEntity_Dumper* converter = DWGIN_CurveConverter(cls);
        if (converter == nullptr)
            converter = DWGIN_FaceConverter(cls);
        if (converter == nullptr)
            converter = DWGIN_AnnotationConverter(cls);
        if (converter == nullptr && cls == DwgClass::Entity)
            converter = &entity_;
        rows_[i] = ConverterRow{cls, converter};
    }
}

// Climbs from the class to its parents until one has a row: an attribute has none of its own and
// is answered by the Text row. The Entity row must exist, or the loop would not end. A row with a
// null converter still counts as found and stops the climb.
const ConverterRow& ConverterSet::Find(DwgClass cls) const {
    for (;;) {
        for (const ConverterRow& row : rows_)
            if (row.cls == cls)
                return row;
        cls = DWGIN_ParentOf(cls);
    }
}

ExProtocolExtension::~ExProtocolExtension() {
    Uninitialize();
}

// Does nothing when the set already exists. The set is built before any registration because the
// registered functions use it.
void ExProtocolExtension::Initialize() {
    if (set_ != nullptr)
        return;
    set_ = std::make_unique<ConverterSet>();
    // The registered functions hold this plain pointer, not ownership, so they must be removed
    // before the set is destroyed.
    const ConverterSet* set = set_.get();
    for (const auto& [type, cls] : TypeClasses()) {
        // A type whose flags choose its class is ours when every class it can
        // take is; only the polylines are such a type among ours.
        const ConverterRow& row = set->Find(type == "POLYLINE" ? DwgClass::Polyline2d : cls);
        // A type without a converter, or one that would only reach the Entity row, is not
        // registered.
        if (row.converter == nullptr || row.cls == DwgClass::Entity)
            continue;
        dbdump_RegisterConverter(type, [set](const dwg::Record& entity, EntListClass& made) {
            return Dispatch(*set, entity, made);
        });
        // Uninitialize removes exactly the types listed here, so every registration has to be
        // entered.
        types_.push_back(type);
    }
    for (const char* part : {"VERTEX", "SEQEND"}) {
        dbdump_RegisterConverter(part, Consumed);
        types_.emplace_back(part);
    }
    // The hook found here is kept and run before this one, so setting ours does not silence what
    // was installed earlier.
    std::function<void()> before = dbdump_WalkStartHook();
    dbdump_SetWalkStartHook([before] {
        if (before)
            before();
        StartWalk();
    });
}

// The converters go first and the set last; the other way round, a registered function could be
// left with a pointer to a destroyed set.
void ExProtocolExtension::Uninitialize() {
    if (set_ == nullptr)
        return;
    for (const std::string& type : types_)
        dbdump_RemoveConverter(type);
    types_.clear();
    set_.reset();
}

// ---- pens ----

double DWGIN_LineWeightToPen(int64_t lineWeight) {
    // By layer (-1) and by block (-2) are references, not weights. The caller resolves them first,
    // as PenWeightOf does; here they are logged and give 0.
    if (lineWeight == -1 || lineWeight == -2) {
        LOGGER_Error("Incorrect line weight value", __FILE__, __LINE__);
        return 0.0;
    }
    if (lineWeight < 0)
        return -0.01;
    // The weight is in hundredths of a millimetre and 2540 of those make an inch, so 25 (0.25 mm)
    // becomes about -0.0098. Pen weights from a drawing are stored negative; the other negative
    // values, such as -3 for the default, gave -0.01 above.
    return -(static_cast<double>(lineWeight) / 2540.0);
}

// Answers false and leaves the pen untouched when the record is not a layer or there is no pen.
bool DWGIN_LayerPen(const dwg::Record& layer, LineFont* pen) {
    if (layer.type != "LAYER" || pen == nullptr)
        return false;
    const int64_t weight = layer.Int(370, -3);
    // Every negative weight is caught before the call, since -1 or -2 would be logged there as an
    // error and give 0 instead of -0.01.
    pen->SetWeight(static_cast<float>(weight < 0 ? -0.01 : DWGIN_LineWeightToPen(weight)));
    bool known = true;
    pen->SetPattern(PatternOf(layer.Text(6), &known));
    // A layer that is switched off stores its colour number negative, so -3 has to be read as
    // colour 3. Without group 62 the number is 7.
    pen->SetColor(ColorOf(layer, std::abs(layer.Int(62, 7))));
    return true;
}

// When the layer is not in the drawing, or no drawing is being walked, the pen keeps the program's
// default values.
LineFont DWGIN_EntityLayerPen(const dwg::Record& entity) {
    LineFont pen;
    if (const dwg::Record* layer = FindLayer(entity.Layer()))
        DWGIN_LayerPen(*layer, &pen);
    return pen;
}

namespace {

// The pen of an entity's layer, looked up when first needed and then kept
// for the entity's other properties.
class LayerPenOf {
  public:
    // Keeps a reference, so the record must outlive this object.
    explicit LayerPenOf(const dwg::Record& entity) : entity_(entity) {}
    const LineFont& operator()() {
        if (!pen_)
            pen_ = DWGIN_EntityLayerPen(entity_);
        return *pen_;
    }

  private:
    const dwg::Record& entity_;
    std::optional<LineFont> pen_;
};

// Without group 370 the weight is the layer's, and by block (-2) takes the default pen's. Once
// these two are handled, DWGIN_LineWeightToPen can take the rest.
double PenWeightOf(const dwg::Record& entity, LayerPenOf& layerPen) {
    const int64_t weight = entity.Int(370, -1);
    if (weight == -1)
        return layerPen().GetWeight();
    if (weight == -2)
        return LineFont().GetWeight();
    return DWGIN_LineWeightToPen(weight);
}

Color8 ColorOf(const dwg::Record& entity, LayerPenOf& layerPen) {
    const int64_t number = entity.Int(62, 256);
    // Tested before the colour number, so a true colour holds even when group 62 is absent or says
    // by layer.
    if (entity.Find(420) != nullptr)
        return ColorOf(entity, number);
    // 256 means by layer, and a negative number is treated the same way. These are turned away
    // before the colour table is asked, as is 0, by block, which takes the default pen's colour.
    if (number == 256 || number < 0)
        return layerPen().GetColor();
    if (number == 0)
        return LineFont().GetColor();
    return ColorOf(entity, number);
}

uint8_t PatternOf(const dwg::Record& entity, LayerPenOf& layerPen) {
    const dwg::Group* group = entity.Find(6);
    // A missing group 6 means by layer. The pointer refers to the record's own text, so nothing is
    // copied until the pattern search.
    const char* name = group != nullptr ? group->text.c_str() : "BYLAYER";
    if (strcasecmp(name, "BYLAYER") == 0)
        return layerPen().GetPattern();
    if (strcasecmp(name, "BYBLOCK") == 0)
        return LineFont().GetPattern();
    bool known = true;
    const uint8_t pattern = PatternOf(name, &known);
    // The entity still gets pattern 0, continuous; the log line is the only trace of the missing
    // line type.
    if (!known)
        NoteMissingLinetype(name);
    return pattern;
}

}  // namespace

double DWGIN_EntityPenWeight(const dwg::Record& entity) {
    LayerPenOf layerPen(entity);
    return PenWeightOf(entity, layerPen);
}

Color8 DWGIN_EntityColor(const dwg::Record& entity) {
    LayerPenOf layerPen(entity);
    return ColorOf(entity, layerPen);
}

uint8_t DWGIN_EntityPattern(const dwg::Record& entity) {
    LayerPenOf layerPen(entity);
    return PatternOf(entity, layerPen);
}

void DWGIN_ApplyCommonProps(const dwg::Record& entity, EntListClass&, EntData* target) {
    if (target == nullptr)
        return;
    // One holder serves colour, weight and pattern, so the layer's pen is built at most once per
    // entity, and not at all when the entity states all three itself.
    LayerPenOf layerPen(entity);
    int32_t status = 0;
    entapi_SetColor(&status, target, ColorOf(entity, layerPen));
    target->Pen().SetWeight(static_cast<float>(PenWeightOf(entity, layerPen)));
    target->Pen().SetPattern(PatternOf(entity, layerPen));
    entapi_SetPatScaleD(&status, target, entity.Real(48, 1.0));
}

// Climbs the class tree to see whether the record is a curve and throws before the target is
// touched if it is not. A 3D polyline passes, but a POLYLINE record flagged as a mesh does not,
// because the mesh classes descend straight from Entity.
void DWGIN_ApplyCurveProps(const dwg::Record& entity, EntListClass& made, EntData* target) {
    DwgClass cls = DWGIN_ClassOf(entity);
    while (cls != DwgClass::Curve && cls != DwgClass::Entity)
        cls = DWGIN_ParentOf(cls);
    if (cls != DwgClass::Curve)
        throw std::invalid_argument("not a curve: " + entity.type);
    DWGIN_ApplyCommonProps(entity, made, target);
}

// ---- shared steps ----

Pt3D DWGIN_Point(const dwg::Record& entity, int xCode) {
    // A point's y and z codes lie 10 and 20 above its x code: x code 11 reads 11, 21 and 31.
    return Pt3D(entity.Real(xCode), entity.Real(xCode + 10), entity.Real(xCode + 20));
}

// Each x group starts a new point, and the y and z groups after it fill in that last point. Groups
// 10, 20, 10, 20 thus give two points with z 0; a y or z before the first x is dropped.
std::vector<Pt3D> DWGIN_PointList(const dwg::Record& entity, int xCode) {
    std::vector<Pt3D> points;
    for (const dwg::Group& g : entity.groups) {
        if (g.code == xCode)
            points.emplace_back(g.number, 0.0, 0.0);
        else if (!points.empty() && g.code == xCode + 10)
            points.back().y = g.number;
        else if (!points.empty() && g.code == xCode + 20)
            points.back().z = g.number;
    }
    return points;
}

std::vector<double> DWGIN_NumberList(const dwg::Record& entity, int code) {
    std::vector<double> values;
    for (const dwg::Group& g : entity.groups)
        if (g.code == code)
            values.push_back(g.number);
    return values;
}

// With no normal groups at all the normal is the z axis; when only some are present, a missing 230
// counts as 1.
Pt3D DWGIN_Normal(const dwg::Record& entity) {
    if (entity.Find(210) == nullptr && entity.Find(220) == nullptr && entity.Find(230) == nullptr)
        return Pt3D(0, 0, 1);
    return Pt3D(entity.Real(210), entity.Real(220), entity.Real(230, 1.0));
}

Pt3D DWGIN_ToWorld(const Pt3D& p, const Pt3D& normal) {
    Pt3D n = normal;
    // A normal of zero length has no direction, so the point is returned as it stands.
    if (!n.Normalize())
        return p;
    Pt3D ax, ay;
    GEI_ArbitraryAxes(n.x, n.y, n.z, &ax, &ay);
    // The point's coordinates are weights on the three axes. For the normal (0, 0, -1) the DXF
    // arbitrary axis rule gives the axes (-1, 0, 0) and (0, 1, 0), so (2, 3, 4) becomes (-2, 3,
    // -4).
    return Pt3D(p.x * ax.x + p.y * ay.x + p.z * n.x, p.x * ax.y + p.y * ay.y + p.z * n.y,
                p.x * ax.z + p.y * ay.z + p.z * n.z);
}

// Finds the list that holds the record by its address and answers the range after it. The record
// must therefore be the drawing's own and not a copy; for a copy, or with no current drawing, both
// pointers stay null.
void DWGIN_Following(const dwg::Record& entity, const dwg::Record** begin, const dwg::Record** end) {
    *begin = *end = nullptr;
    const dwg::Database* database = dbdump_CurrentDatabase();
    if (database == nullptr)
        return;
    // The record may lie in a different array from the one tested. The built-in < gives no
    // dependable order for such pointers, while std::less does.
    std::less<const dwg::Record*> before;
    auto within = [&](const std::vector<dwg::Record>& list) {
        if (list.empty() || before(&entity, list.data()) || !before(&entity, list.data() + list.size()))
            return false;
        *begin = &entity + 1;
        *end = list.data() + list.size();
        return true;
    };
    if (within(database->entities))
        return;
    for (const dwg::Block& block : database->blocks)
        if (within(block.entities))
            return;
}

// Stops at the first record that is not a VERTEX, normally the SEQEND, or at the end of the list.
// A head outside the current drawing gives no vertices.
std::vector<const dwg::Record*> DWGIN_Vertices(const dwg::Record& head) {
    const dwg::Record *begin = nullptr, *end = nullptr;
    DWGIN_Following(head, &begin, &end);
    std::vector<const dwg::Record*> vertices;
    for (const dwg::Record* r = begin; r != nullptr && r != end && r->type == "VERTEX"; ++r)
        vertices.push_back(r);
    return vertices;
}

// Writes one log line; with the wording passed in by Dispatch it reads like "Left out: ARC 2F, a
// coordinate is not a number". The handle and the bracketed detail are left out, with their
// spacing, when empty.
void DWGIN_Skip(const dwg::Record& entity, uint32_t whyId, const char* why, const std::string& detail) {
    const std::string handle = entity.Handle();
    LOGGER_Write(DOC_Text(DWGIN_STR_LEFT_OUT, "Left out:") + " " + entity.type +
                 (handle.empty() ? "" : " " + handle) + ", " + DOC_Text(whyId, why) +
                 (detail.empty() ? "" : " (" + detail + ")") + "\n");
}

// A null member is ignored, so a converter's result can be passed on unchecked. The layer is set
// before the member joins the list.
void DWGIN_AppendMember(const dwg::Record& entity, EntListClass& made, EntData* member) {
    if (member == nullptr)
        return;
    int32_t status = 0;
    entapi_SetLayerByName(&status, member, entity.Layer().c_str(), 1);
    made.Append(member);
}

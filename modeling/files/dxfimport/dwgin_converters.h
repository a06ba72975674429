// The import's converters from drawing entities to program entities. Every
// record of the drawing database has a class (its type, and for polylines,
// dimensions and inserts its flags), each class a parent up to the entity
// class, and the converter set one row per converted class. An entity takes
// the converter of its own class or of its nearest base that has a row; the
// entity row itself makes nothing. Every converter gives what it makes the
// entity's pen: colour, pen weight, line pattern and pattern scale.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/math/pt3d.h"

namespace dwg {
struct Database;
struct Record;
}  // namespace dwg

class EntData;
class EntListClass;

// The import log's texts.
inline constexpr uint32_t DWGIN_STR_LINETYPE_MISSING = 9150;
inline constexpr uint32_t DWGIN_STR_LEFT_OUT = 9151;
inline constexpr uint32_t DWGIN_STR_BAD_NUMBER = 9152;
inline constexpr uint32_t DWGIN_STR_FEW_POINTS = 9153;
inline constexpr uint32_t DWGIN_STR_WEIGHTS = 9154;
inline constexpr uint32_t DWGIN_STR_KNOTS = 9155;
inline constexpr uint32_t DWGIN_STR_NO_NURBS = 9156;
inline constexpr uint32_t DWGIN_STR_NO_FIT = 9157;
inline constexpr uint32_t DWGIN_STR_NO_DIRECTION = 9158;
inline constexpr uint32_t DWGIN_STR_SHORT_ARC = 9159;
inline constexpr uint32_t DWGIN_STR_NO_FACE = 9160;
inline constexpr uint32_t DWGIN_STR_FACE_INDEX = 9161;
inline constexpr uint32_t DWGIN_STR_MESH_VERTICES = 9162;
inline constexpr uint32_t DWGIN_STR_BEYOND_RANGE = 9164;
inline constexpr uint32_t DWGIN_STR_NO_RADIUS = 9173;

// The classes of the drawing database's entities.
enum class DwgClass : uint8_t {
    Entity,
    Curve,
    Dimension,
    Line,
    Point,
    Arc,
    Circle,
    Ellipse,
    Spline,
    Ray,
    Xline,
    Polyline2d,
    Polyline3d,
    Polyline,  // the light-weight polyline
    Face,
    Trace,
    Solid,
    PolyFaceMesh,
    PolygonMesh,
    Viewport,
    Ole2Frame,
    RasterImage,
    Wipeout,
    Text,
    AttributeDefinition,
    Attribute,
    MText,
    ArcAlignedText,
    Shape,
    BlockReference,
    MInsertBlock,
    AlignedDimension,
    RotatedDimension,
    TwoLineAngularDimension,
    ThreePointAngularDimension,
    DiametricDimension,
    RadialDimension,
    RadialDimensionLarge,
    OrdinateDimension,
    ArcDimension,
    Hatch,
    Mline,
    Table,
    Body,
    Region,
    Solid3d,
    Leader,
    Fcf,
    ProxyEntity,
    Count
};

// The class of a record; records of an unknown type are plain entities.
DwgClass DWGIN_ClassOf(const dwg::Record& entity);
// The parent class; the entity class is its own parent.
DwgClass DWGIN_ParentOf(DwgClass cls);
const char* DWGIN_ClassName(DwgClass cls);

// The converter base: makes nothing.
class OdDbEntity_Dumper {
  public:
    OdDbEntity_Dumper() = default;
    virtual ~OdDbEntity_Dumper() = default;
    OdDbEntity_Dumper(const OdDbEntity_Dumper&) = delete;
    OdDbEntity_Dumper& operator=(const OdDbEntity_Dumper&) = delete;

    // The program entity for one drawing entity, or null. A converter that
    // makes more than one entity (group members) appends the others to
    // `made` itself; the walker layers and appends the one returned.
    virtual EntData* convert(const dwg::Record& entity, EntListClass& made) const;
};

// The converters of the curve, point and polyline classes, and of the face,
// filled-area and mesh classes; null for any other class.
const OdDbEntity_Dumper* DWGIN_CurveConverter(DwgClass cls);
const OdDbEntity_Dumper* DWGIN_FaceConverter(DwgClass cls);

struct ConverterRow {
    DwgClass cls = DwgClass::Entity;
    // Null while another part of the import converts the class.
    const OdDbEntity_Dumper* converter = nullptr;
};

class ConverterSet {
  public:
    static constexpr std::size_t kRows = 45;

    ConverterSet();
    ConverterSet(const ConverterSet&) = delete;
    ConverterSet& operator=(const ConverterSet&) = delete;

    // The rows, alphabetical by class name.
    const std::array<ConverterRow, kRows>& Rows() const { return rows_; }
    // The row of the class, else of its nearest base with a row.
    const ConverterRow& Find(DwgClass cls) const;

  private:
    OdDbEntity_Dumper entity_;
    std::array<ConverterRow, kRows> rows_;
};

// Installs the converter set's converters into the import walker for every
// record type whose class has a converter here, in place of what was there.
class ExProtocolExtension {
  public:
    ExProtocolExtension() = default;
    ~ExProtocolExtension();
    ExProtocolExtension(const ExProtocolExtension&) = delete;
    ExProtocolExtension& operator=(const ExProtocolExtension&) = delete;

    // Does nothing while initialised.
    void Initialize();
    // Takes the converters out of the walker again.
    void Uninitialize();
    bool IsInitialized() const { return set_ != nullptr; }
    const ConverterSet* Set() const { return set_.get(); }
    // The record types whose conversion is ours.
    const std::vector<std::string>& Types() const { return types_; }

  private:
    std::unique_ptr<ConverterSet> set_;
    std::vector<std::string> types_;
};

// ---- pens ----

// The pen weight of a drawing line weight (hundredths of a millimetre): by
// layer (-1) and by block (-2) are 0 with an error report, the default (-3)
// -0.01, any other n the device width -n / 2540 inches.
double DWGIN_LineWeightToPen(int64_t lineWeight);
// A layer record's pen: its weight (default -0.01), line pattern (0 for a
// continuous or unknown line type) and colour (true colour, else the colour
// number). False for a record that is no layer.
bool DWGIN_LayerPen(const dwg::Record& layer, LineFont* pen);
// The pen of the entity's layer in the drawing being walked; the default pen
// when the drawing has no such layer.
LineFont DWGIN_EntityLayerPen(const dwg::Record& entity);
// The entity's pen weight: by layer its layer's, by block and at top level
// the default pen's, else DWGIN_LineWeightToPen.
double DWGIN_EntityPenWeight(const dwg::Record& entity);
// The entity's colour: true colour (420) first, by layer (256 or none) its
// layer's, by block (0) the default pen's, else the colour number's.
Color8 DWGIN_EntityColor(const dwg::Record& entity);
// The entity's line pattern: by layer its layer's, by block 0, continuous in
// any letter case 0, a name of the pattern table its pattern, any other name
// 0 with one line in the import log per name and drawing.
uint8_t DWGIN_EntityPattern(const dwg::Record& entity);
// Colour, pen weight, line pattern and pattern scale of the drawing entity on
// the program entity (a group passes its colour on to its members).
void DWGIN_ApplyCommonProps(const dwg::Record& entity, EntListClass& made, EntData* target);
// The same for the curve classes; throws std::invalid_argument for another class.
void DWGIN_ApplyCurveProps(const dwg::Record& entity, EntListClass& made, EntData* target);

// ---- shared steps ----

// Whether a coordinate, length or angle group of the record (codes 10 to 59
// and 210 to 239, a polyline's bulges aside) holds a finite number beyond the
// model's range, which the document reader would refuse: such an entity is
// never made.
bool DWGIN_BeyondModelRange(const dwg::Record& entity);
// The blocks of the drawing's dimension pictures (named by the dimensions'
// group 2), and the blocks that only those pictures insert (the arrow heads
// they draw with), directly or through one another.
struct DwgDimensionBlocks {
    std::set<std::string> pictures;
    std::set<std::string> pictureOnly;
};
DwgDimensionBlocks DWGIN_DimensionBlocks(const dwg::Database& database);
// A point of groups (x, x + 10, x + 20).
Pt3D DWGIN_Point(const dwg::Record& entity, int xCode);
// The groups of one code in file order as points (x, x + 10, x + 20), and as numbers.
std::vector<Pt3D> DWGIN_PointList(const dwg::Record& entity, int xCode);
std::vector<double> DWGIN_NumberList(const dwg::Record& entity, int code);
// The extrusion direction (210), (0, 0, 1) when absent.
Pt3D DWGIN_Normal(const dwg::Record& entity);
// A point of the plane of the normal (object coordinates) in world
// coordinates, by the arbitrary-axis rule.
Pt3D DWGIN_ToWorld(const Pt3D& p, const Pt3D& normal);
// The records after the entity in its list (model space or a block) up to
// the end of the list; none outside a walk.
void DWGIN_Following(const dwg::Record& entity, const dwg::Record** begin, const dwg::Record** end);
// The VERTEX records after a classic polyline's head, up to its SEQEND.
std::vector<const dwg::Record*> DWGIN_Vertices(const dwg::Record& head);
// The exact curve of NURBS control data (knots n + degree + 1, weights for a
// rational curve); null, with a line in the import log naming the entity,
// when the data do not agree or make no curve.
EntData* DWGIN_NurbsCurve(const dwg::Record& entity, int degree, bool rational,
                          const std::vector<Pt3D>& control, const std::vector<double>& knots,
                          const std::vector<double>& weights);
// The arc of a polyline bulge from p to q, both in the object coordinates of
// the normal, in world coordinates; null when its ends coincide.
EntData* DWGIN_BulgeArc(double bulge, const Pt3D& p, const Pt3D& q, const Pt3D& normal);
// Notes an entity or part of one left out in the import log, with a detail
// (such as a reader's message) after the reason when one is given.
void DWGIN_Skip(const dwg::Record& entity, uint32_t whyId, const char* why, const std::string& detail = {});
// Puts a member of a group made for the entity on its layer and into the list.
void DWGIN_AppendMember(const dwg::Record& entity, EntListClass& made, EntData* member);

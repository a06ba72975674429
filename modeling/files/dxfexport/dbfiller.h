// DbFiller: one DXF export's filler of the drawing database. It writes the
// registered application names, the text styles, a line type per dash
// pattern and a layer per used program layer, a block per hidden symbol
// definition (its name made fit for the drawing and unique there only), and
// then every entity of the export's scope through the converter of its type
// code (points, lines, circles and arcs, ellipses, conics, meshes, groups,
// hatches, drawing views, texts, splines, polygons, bodies, symbol instances
// and dimensions).
//
// The export never changes the document: every coordinate, radius and length
// is scaled by the unit scale as it is written (exactly once, members of
// groups and pieces of hatches and drawing views included), and what a
// converter sets on an entity for its export is put back afterwards.
//
// What no converter takes yet, and what cannot be written (coordinates that
// are not numbers, names too long for the drawing), is counted in `report`.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/math/pt3d.h"
#include "platform/dwg/dxf_writer.h"

class DimenClass;
class EntData;
class MeshClass;
struct FacetRec;
class kelProgressDlgC;

// Texts of the progress dialog and of the export's messages.
inline constexpr uint32_t DXFW_STR_WRITING_DWG = 9000;
inline constexpr uint32_t DXFW_STR_WRITING_DXF = 9001;
inline constexpr uint32_t DXFW_STR_LINETYPES = 9002;
inline constexpr uint32_t DXFW_STR_LAYERS = 9003;
inline constexpr uint32_t DXFW_STR_SYMBOLS = 9004;
inline constexpr uint32_t DXFW_STR_ENTITIES = 9005;
inline constexpr uint32_t DXFOUT_STR_BODIES_AS_FACES = 9070;
inline constexpr uint32_t DXFOUT_STR_BODIES_LEFT_OUT = 9071;
inline constexpr uint32_t DXFOUT_STR_TEXTS_CUT = 9072;
inline constexpr uint32_t DXFOUT_STR_NESTED = 9073;
inline constexpr uint32_t DXFOUT_STR_EMPTY_DIMENSIONS = 9074;
inline constexpr uint32_t DXFOUT_STR_WRITE_TITLE = 9075;
// How a body left out is named, and why it was.
inline constexpr uint32_t DXFOUT_STR_A_SOLID = 9167;
inline constexpr uint32_t DXFOUT_STR_A_SURFACE = 9168;
inline constexpr uint32_t DXFOUT_STR_NO_BODY = 9169;
inline constexpr uint32_t DXFOUT_STR_NO_FACETS = 9170;

// The most characters of a name in a drawing's tables.
inline constexpr size_t DXFW_NAME_MAX = 255;
// The most characters of a TEXT's string the drawing holds, codes included
// (a group's longest value from R13 on): every text of the program's own
// length fits, encoded, with room to spare.
inline constexpr size_t DXFOUT_TEXT_MAX = 2049;

// What one export left out.
struct DxfExportReport {
    std::map<int32_t, int> notWritten;    // by type code: kinds without a converter yet
    int notNumbers = 0;                   // entities holding coordinates that are not numbers
    int namesCut = 0;                     // layer names cut to DXFW_NAME_MAX characters
    int written = 0;                      // drawing entities written
    int bodiesAsFaces = 0;                // bodies the SAT text cannot hold, written as their facets
    int bodiesLost = 0;                   // bodies with neither SAT text nor facets
    std::vector<std::string> lostBodies;  // each such body named, with the reason
    int textsCut = 0;                     // texts cut to DXFOUT_TEXT_MAX characters
    int nestedSymbols = 0;                // instances inside their own definition, left out
    int emptyDimensions = 0;              // dimensions without display pieces, left out

    bool Empty() const {
        return notWritten.empty() && notNumbers == 0 && namesCut == 0 && bodiesAsFaces == 0 &&
               bodiesLost == 0 && textsCut == 0 && nestedSymbols == 0 && emptyDimensions == 0;
    }
};

class DbFiller {
  public:
    using Block = dwg::RecordSink;  // where converters put their drawing entities

    explicit DbFiller(dwg::Drawing& drawing);
    ~DbFiller();
    DbFiller(const DbFiller&) = delete;
    DbFiller& operator=(const DbFiller&) = delete;

    double exportScale = 1.0;  // model inches to the export's unit
    int dwgVersion = 27;       // the version code of the export (DXFW_GetDwgVersion)
    bool showProgress = true;  // the progress dialog of exportModel
    DxfExportReport report;

    // ---- set-up ----
    bool AddRegApp(const std::string& name);
    // The style's index among the drawing's text styles.
    size_t AddTextStyle(const std::string& name, double textSize, double widthFactor, double priorSize,
                        double oblique, const std::string& fontFile, bool shapeFile);
    size_t AddLinetype(const std::string& name, const std::string& comments);
    // One line type per dash pattern but "SOLID"; the drawing's line-type scale
    // is the unit scale, the dashes are written at scale 1.
    void ExportLinetypes();
    // `linetype` "SOLID" or one without a line type: CONTINUOUS.
    size_t AddLayer(const std::string& name, int color, const std::string& linetype, bool on);
    // One layer per program layer that a live shown entity lies on (or below),
    // its name made fit for the drawing and unique.
    void ExportLayers();

    // ---- the fill ----
    // The whole drawing of the scope (3: the selection; any other: the model)
    // into the drawing; dwgTarget chooses the progress dialog's first text.
    void exportModel(int16_t scope, bool dwgTarget);
    // The same in two steps, for a writer that takes the entities as they are
    // made: the tables and blocks into the drawing (the progress dialog
    // opens), then the entities into the block (and the dialog closes).
    void exportTables(bool dwgTarget);
    void exportEntities(int16_t scope, Block& block);
    bool isExported(EntData* entity, int16_t scope) const;
    void addSymbolBlocks();
    // Before the entities stream out: the symbol blocks' members and a block
    // and style for every dimension of the scope (groups' members included),
    // since the drawing holds its blocks before its entities.
    void exportBlocks(int16_t scope);

    // ---- entities ----
    // Converts one entity by its type code into `block`; null writes nothing.
    void addEntity(Block& block, EntData* entity);
    void ExportPoint(Block& block, EntData* entity);
    void ExportLine(Block& block, EntData* entity);
    void ExportCircle(Block& block, EntData* entity);
    void ExportEllipse(Block& block, EntData* entity);
    void ExportConic(Block& block, EntData* entity);
    void ExportMesh(Block& block, EntData* entity);
    void ExportGroup(Block& block, EntData* entity);
    bool ExportGroupMember(Block& block, EntData* entity);
    void ExportDrawingView(Block& block, EntData* entity);
    void ExportHatch(Block& block, EntData* entity);
    // The kinds of dxfout_*.cpp: texts, splines, kernel curves, bodies,
    // polygons, symbols and dimensions.
    // The thickness of the mesh extruded from the curve (its first child over
    // LINK_EXTRUDE_MESH) and that extrusion's unit direction; 0 without one.
    double DXFOUT_ExtrusionFromMesh(EntData* entity, Pt3D* direction) const;
    void addText(Block& block, EntData* entity);
    // A B-spline through points goes out with its fit data, other splines as
    // their control data; R12 takes a spline-fit POLYLINE.
    void addSpline(Block& block, EntData* entity);
    void addFitSpline(Block& block, EntData* entity);
    // The exact control data of the curve's kernel edge.
    void addModelerCurve(Block& block, EntData* entity);
    // A SPLINE's data: control data in full (knots n + degree + 1), and fit
    // points with unit end tangents (zero: none) when it has them.
    struct SplineData {
        int16_t degree = 3;
        bool rational = false;
        std::vector<Pt3D> controls;
        std::vector<double> weights;
        std::vector<double> knots;
        std::vector<Pt3D> fitPoints;
        Pt3D startTangent, endTangent;
    };
    // The control data of the entity's kernel edge; false without one.
    static bool SplineControlData(EntData* entity, SplineData* out);
    void DXFOUT_WriteSplineEntity(Block& block, EntData* entity, const SplineData& data);
    void DXFOUT_WriteSplinePolyline(Block& block, EntData* entity);
    void addPolygon(Block& block, EntData* entity);
    void addBody(Block& block, EntData* entity);
    // Polyface POLYLINEs of the mesh's facets with the entity's properties:
    // one, or as many as it takes to keep each within the 32767 vertices and
    // faces a polyface counts. False (nothing written) without facets.
    bool AddPolyfaceMesh(Block& block, EntData* entity, const MeshClass& mesh);
    void DXFOUT_WriteBlock(EntData* definition, size_t blockIndex);
    void DXFOUT_WriteInsert(Block& block, EntData* instance);
    // A dimension by its kind: a DIMENSION of its form, else its pieces.
    void addDimension(Block& block, EntData* entity);
    // A horizontal or vertical dimension as a rotated DIMENSION.
    void addRotatedDimension(Block& block, EntData* entity);
    // A dimension along its measured points as an aligned DIMENSION.
    void addAlignedDimension(Block& block, EntData* entity);
    // An angular dimension as a three-point angular DIMENSION: the vertex
    // where its lines meet, a point on each ray and the arc point; lines that
    // do not meet go out as the pieces.
    void add3PointAngularDimension(Block& block, EntData* entity);
    // A radius dimension as a radial DIMENSION.
    void addRadialDimension(Block& block, EntData* entity);
    // A diameter dimension as a diametric DIMENSION through both rim points.
    void addDiametricDimension(Block& block, EntData* entity);
    // An X or Y ordinate dimension as an ordinate DIMENSION; another kind is
    // logged as an error and written along the default axis, Y.
    void addOrdinateDimension(Block& block, EntData* entity);
    // The dimension's display pieces, each written as its own entity.
    void addDimensionPieces(Block& block, DimenClass* dim);
    // The points of a DIMENSION by group code; a flag says a group is written.
    struct DimensionPoints {
        Pt3D g10, g11, g13, g14, g15, g16;
        bool has11 = true, has13 = false, has15 = false, has16 = false;
    };
    // The dimension's block of its display pieces and its own style; false
    // (nothing added) for a kind without a DIMENSION form or without pieces.
    bool DXFOUT_AddDimensionBlock(EntData* entity);
    // The common groups of a drawing entity made from `entity`: layer, line
    // type, colour, line weight.
    dwg::Record DWGOUT_SetEntityProps(const std::string& type, const EntData* entity);

    // A 3D POLYLINE through the entity's display points.
    void dbfill_AddPolyline3d(Block& block, EntData* entity);
    // Appends the records (a drawing entity, or a polyline with its vertices)
    // unless one of them holds a number that is not finite; false then, and
    // the entity is counted.
    bool dbfill_AppendToBlock(Block& block, std::vector<dwg::Record>&& records);
    bool dbfill_AppendToBlock(Block& block, dwg::Record&& record);

  private:
    // The DIMENSION's common groups, its text and `points`, not yet appended.
    // The form is that of the dimension's kind, or of `formKind` when given.
    // The caller adds its form's closing groups.
    dwg::Record DimensionRecord(DimenClass& dim, const Pt3D& normal, const DimensionPoints& points,
                                uint8_t formKind = 0);
    static bool AllFinite(const dwg::Record& record);
    // One polyface of the faces, holding the mesh's vertices `used` (their
    // indices into `vertices`), which `local` numbers from 0 in that order.
    bool AddPolyface(Block& block, EntData* entity, const std::vector<DPt3D>& vertices,
                     const std::vector<int32_t>& used, const std::vector<int32_t>& local,
                     const std::vector<const FacetRec*>& faces);
    // A 3DFACE; a triangle repeats its first corner and hides that edge.
    void AddFace3d(Block& block, EntData* entity, const Pt3D (&corners)[4], bool triangle);
    void AddPolyline3d(Block& block, EntData* entity, const std::vector<Pt3D>& points);
    void AddScaledPoint(dwg::Record& record, int code, const Pt3D& p) const;
    // A rational quadratic B-spline: SPLINE from R13 on, a polyline of the
    // entity's display points in R12.
    void WriteQuadraticSpline(Block& block, EntData* entity, const std::vector<Pt3D>& controls,
                              const std::vector<double>& weights, const std::vector<double>& knots);
    std::string LayerName(int16_t layer) const;

    dwg::Drawing& drawing_;
    std::unique_ptr<kelProgressDlgC> progress_;
    std::map<int16_t, size_t> layerMap_;             // program layer -> drawing layer
    std::map<std::string, size_t> linetypeMap_;      // dash pattern name -> drawing line type
    std::set<const EntData*> openGroups_;            // groups being written (a cycle writes nothing twice)
    std::map<const EntData*, size_t> symbolBlocks_;  // symbol definition -> its block
    std::set<const EntData*> openSymbols_;           // definitions whose blocks are being filled
    std::map<const EntData*, std::string> dimensionBlocks_;  // dimension -> its block's name
    std::map<const EntData*, std::string> dimensionStyles_;  // dimension -> its style's name
    bool blocksOpen_ = false;                                // blocks may still be added
    bool layer0Taken_ = false;                               // a program layer is the drawing's "0"
    Color8 lastColor_{0, 0, 0};                              // the colour number of the last colour written
    int lastColorNumber_ = -1;
    float lastWeight_ = 0.0f;  // the line weight of the last pen weight written
    int lastLineWeight_ = 0;
};

// A mesh of the facets of a solid or kernel surface with its display
// attributes; null without facets.
std::unique_ptr<MeshClass> DWGOUT_MeshFromBody(EntData* entity);
// A TEXT's string as the drawing holds it, so that readers decode it back to
// the text: "%%u" first for style byte 4 (underlined), every percent sign
// beside another as "%%%", every byte above 127 as "%%" and its three digits.
// Backslashes and braces are characters of single-line text and stay.
std::string DWGOUT_EncodeText(uint8_t style, const std::string& text);
// One line of SAT text in the encoding the drawing's modeller entities hold.
std::string DXFOUT_EncodeSat(const std::string& line);
// A dimension's text for the drawing: "#" alone becomes empty (the measured
// value), else the first "#" becomes "<>".
std::string DWGOUT_MarkMeasurement(const std::string& text);
// The text without its diameter signs (byte 0xD8): the drawing draws its own.
std::string DWGOUT_RemoveDiameterSigns(const std::string& text);
// The style variables a dimension brings of its own: its text height (DIMTXT,
// at the export's scale) and a diameter's text placement (DIMTMOVE).
void DWGOUT_FinishDimension(const DimenClass& dim, double scale, bool r12, dwg::OutDimStyle* style);
// The colour number of a colour: the named colours 0-5, 7 and 8 by their
// numbers, else the first palette colour within 2 in each component, else 7.
int16_t DXFOUT_ColorToAci(const Color8& color);
// Colour number of a program layer's named colour: {2 1, 3 5, 4 3, 5 4, 7 6, 8 2}, else 7.
int16_t dbfill_ColorIndex(int code);
// Every character but letters, digits, '$', '-' and '_' becomes '_'.
void dbfill_SanitizeName(std::string& name);
// The colour number of a layer's pen colour: black and white 7, a palette
// colour (within 2 in each component) its number, else the nearest number.
int16_t dbfill_LayerPenColor(const Color8& color);
// The name of the dash pattern of the layer's pen; false when it has none.
bool dbfill_LayerPatternName(int16_t layer, std::string* name);
// The sum of the absolute values of the first `count` lengths.
double dbfill_PatternLength(int count, const double* lengths);
// The drawing's standard line weight (hundredths of a millimetre) nearest a
// pen weight: positive weights are points, negative ones inches.
int DWGOUT_LineWeight(double weight);

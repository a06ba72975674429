// DbFiller: one DXF export's filler of the drawing database. It writes the
// registered application names, the text styles, a line type per dash
// pattern and a layer per used program layer, an empty block per hidden
// symbol definition, and then every entity of the export's scope through the
// converters (points, lines, circles and arcs, ellipses, conics, meshes,
// groups, hatches and drawing views).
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

class EntData;
class kelProgressDlgC;

// Texts of the progress dialog and of the export's messages.
inline constexpr uint32_t DXFW_STR_WRITING_DWG = 9000;
inline constexpr uint32_t DXFW_STR_WRITING_DXF = 9001;
inline constexpr uint32_t DXFW_STR_LINETYPES = 9002;
inline constexpr uint32_t DXFW_STR_LAYERS = 9003;
inline constexpr uint32_t DXFW_STR_SYMBOLS = 9004;
inline constexpr uint32_t DXFW_STR_ENTITIES = 9005;

// The most characters of a name in a drawing's tables.
inline constexpr size_t DXFW_NAME_MAX = 255;

// What one export left out.
struct DxfExportReport {
    std::map<int32_t, int> notWritten;  // by type code: kinds without a converter yet
    int notNumbers = 0;                 // entities holding coordinates that are not numbers
    int namesCut = 0;                   // layer names cut to DXFW_NAME_MAX characters
    int written = 0;                    // drawing entities written

    bool Empty() const { return notWritten.empty() && notNumbers == 0 && namesCut == 0; }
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
    // The common groups of a drawing entity made from `entity`: layer, line
    // type, colour, line weight.
    dwg::Record SetCommonProperties(const std::string& type, const EntData* entity);

    // A 3D POLYLINE through the entity's display points.
    void dbfill_AddPolyline3d(Block& block, EntData* entity);
    // Appends the records (a drawing entity, or a polyline with its vertices)
    // unless one of them holds a number that is not finite; false then, and
    // the entity is counted.
    bool dbfill_AppendToBlock(Block& block, std::vector<dwg::Record>&& records);
    bool dbfill_AppendToBlock(Block& block, dwg::Record&& record);

  private:
    static bool AllFinite(const dwg::Record& record);
    void AddPolyline3d(Block& block, EntData* entity, const std::vector<Pt3D>& points);
    void AddScaledPoint(dwg::Record& record, int code, const Pt3D& p) const;
    // A rational quadratic B-spline: SPLINE from R13 on, a polyline of the
    // entity's display points in R12.
    void WriteQuadraticSpline(Block& block, EntData* entity, const std::vector<Pt3D>& controls,
                              const std::vector<double>& weights, const std::vector<double>& knots);
    std::string LayerName(int16_t layer) const;

    dwg::Drawing& drawing_;
    std::unique_ptr<kelProgressDlgC> progress_;
    std::map<int16_t, size_t> layerMap_;         // program layer -> drawing layer
    std::map<std::string, size_t> linetypeMap_;  // dash pattern name -> drawing line type
    std::set<const EntData*> openGroups_;        // groups being written (a cycle writes nothing twice)
    Color8 lastColor_{0, 0, 0};                  // the colour number of the last colour written
    int lastColorNumber_ = -1;
    float lastWeight_ = 0.0f;  // the line weight of the last pen weight written
    int lastLineWeight_ = 0;
};

// Colour number of a program layer's named colour: {2 1, 3 5, 4 3, 5 4, 7 6, 8 2}, else 7.
int16_t dbfill_ColorIndex(int code);
// Every character but letters, digits, '$', '-' and '_' becomes '_'; "0" becomes "0_".
void dbfill_SanitizeName(std::string& name);
// The name of the dash pattern of the layer's pen; false when it has none.
bool dbfill_LayerPatternName(int16_t layer, std::string* name);
// The sum of the absolute values of the first `count` lengths.
double dbfill_PatternLength(int count, const double* lengths);
// The drawing's standard line weight (hundredths of a millimetre) nearest a
// pen weight: positive weights are points, negative ones inches.
int DWGOUT_LineWeight(double weight);

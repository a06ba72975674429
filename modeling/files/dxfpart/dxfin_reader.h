// The DXF part reader: brings a 2D part drawing (DXF) into the current model.
// The drawing is read into the drawing database, then its tables, blocks and
// entities are walked in a fixed order of progress stages: layers and line
// types become program layers and patterns, blocks symbol definitions,
// INSERTs their instances, and curves, polylines and faces program entities
// in the drawing's colours, scaled to inches. Converted entities wait in a
// pending list and reach the model only when the whole drawing was read, so a
// failed or cancelled read leaves the model as it was. Entities that could
// not be converted are counted and listed in one message at the end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/base/filespecs.h"

class kelDXFFilterC;

// Progress texts: the dialog's first line, the open and load steps, and the
// second line of each stage in stage order.
inline constexpr uint32_t DXFIN_STR_READING = 8960;
inline constexpr uint32_t DXFIN_STR_OPENING = 8961;
inline constexpr uint32_t DXFIN_STR_LOADING = 8962;
inline constexpr uint32_t DXFIN_STR_CLASSES = 8963;
inline constexpr uint32_t DXFIN_STR_LAYERS = 8964;
inline constexpr uint32_t DXFIN_STR_LINETYPES = 8965;
inline constexpr uint32_t DXFIN_STR_STYLES = 8966;
inline constexpr uint32_t DXFIN_STR_DIMSTYLES = 8967;
inline constexpr uint32_t DXFIN_STR_VIEWPORTS = 8968;
inline constexpr uint32_t DXFIN_STR_VIEWS = 8969;
inline constexpr uint32_t DXFIN_STR_UCS = 8970;
inline constexpr uint32_t DXFIN_STR_APPIDS = 8971;
inline constexpr uint32_t DXFIN_STR_BLOCKS = 8972;
inline constexpr uint32_t DXFIN_STR_ENTITIES = 8973;
// Labels of the statistics lines, in the order they are listed, and its title.
inline constexpr uint32_t DXFIN_STR_SHAPES = 8974;
inline constexpr uint32_t DXFIN_STR_DIMENSIONS = 8975;
inline constexpr uint32_t DXFIN_STR_MLINES = 8976;
inline constexpr uint32_t DXFIN_STR_LEADERS = 8977;
inline constexpr uint32_t DXFIN_STR_MTEXTS = 8978;
inline constexpr uint32_t DXFIN_STR_VIEWPORT_ENTITIES = 8979;
inline constexpr uint32_t DXFIN_STR_TOLERANCES = 8980;
inline constexpr uint32_t DXFIN_STR_HATCHES = 8981;
inline constexpr uint32_t DXFIN_STR_IMAGES = 8982;
inline constexpr uint32_t DXFIN_STR_OTHER_CLASSES = 8983;
inline constexpr uint32_t DXFIN_STR_OLE_FRAMES = 8984;
inline constexpr uint32_t DXFIN_STR_OTHER_KINDS = 8985;
inline constexpr uint32_t DXFIN_STR_STATISTICS_TITLE = 8986;
// The reader's error messages: the title prefix, the error classes' texts,
// the title of a drawing that cannot be read and the damaged-drawing question.
inline constexpr uint32_t DXFIN_STR_ERROR = 8987;
inline constexpr uint32_t DXFIN_STR_ERROR_GO_ON = 8988;
inline constexpr uint32_t DXFIN_STR_ERROR_MEMORY = 8989;
inline constexpr uint32_t DXFIN_STR_ERROR_CLASS = 8990;
inline constexpr uint32_t DXFIN_STR_ERROR_CODE = 8991;
inline constexpr uint32_t DXFIN_STR_ERROR_VERSION = 8992;
inline constexpr uint32_t DXFIN_STR_ERROR_OTHER = 8993;
inline constexpr uint32_t DXFIN_STR_CANNOT_READ = 8994;
inline constexpr uint32_t DXFIN_STR_DAMAGED = 8995;
// Statistics lines of input that was refused or cut.
inline constexpr uint32_t DXFIN_STR_VERTICES_CUT = 8996;
inline constexpr uint32_t DXFIN_STR_SELF_INSERTS = 8997;
inline constexpr uint32_t DXFIN_STR_BAD_BULGES = 8998;
inline constexpr uint32_t DXFIN_STR_EMPTY_BLOCKS = 9163;
inline constexpr uint32_t DXFIN_STR_BEYOND_RANGE = 9165;
// Statistics lines of modeller bodies not converted, and the import log's
// reason for one.
inline constexpr uint32_t DXFIN_STR_SOLIDS = 9030;
inline constexpr uint32_t DXFIN_STR_REGIONS = 9031;
inline constexpr uint32_t DXFIN_STR_BODIES = 9032;
inline constexpr uint32_t DXFIN_STR_BODY_REFUSED = 9033;
inline constexpr uint32_t DXFIN_STR_BODY_NO_TEXT = 9358;

// Drawing entity kinds, numbered as the counters hold them.
enum DxfEntityKind : int {
    DXFK_LINE = 1,
    DXFK_POINT = 2,
    DXFK_CIRCLE = 3,
    DXFK_SHAPE = 4,
    DXFK_ELLIPSE = 5,
    DXFK_SPLINE = 6,
    DXFK_TEXT = 7,
    DXFK_ARC = 8,
    DXFK_TRACE = 9,
    DXFK_REGION = 10,
    DXFK_SOLID = 11,
    DXFK_BLOCK = 12,
    DXFK_ENDBLK = 13,
    DXFK_INSERT = 14,
    DXFK_ATTDEF = 15,
    DXFK_ATTRIB = 16,
    DXFK_SEQEND = 17,
    DXFK_POLYLINE = 19,
    DXFK_VERTEX = 20,
    DXFK_3DLINE = 21,
    DXFK_3DFACE = 22,
    DXFK_DIMENSION = 23,
    DXFK_VIEWPORT = 24,
    DXFK_3DSOLID = 25,
    DXFK_RAY = 26,
    DXFK_XLINE = 27,
    DXFK_MTEXT = 28,
    DXFK_LEADER = 29,
    DXFK_TOLERANCE = 30,
    DXFK_MLINE = 31,
    DXFK_BODY = 35,
    // The class-based kinds.
    DXFK_LWPOLYLINE = 36,
    DXFK_IMAGE = 37,
    DXFK_HATCH = 38,
    DXFK_OLE2FRAME = 39,
    DXFK_OTHER_CLASS = 40,
    DXFK_OTHER = 41,
    DXFK_COUNT = 42
};

// The kind of a drawing entity's record type; DXFK_OTHER_CLASS for the
// class-based types not listed, DXFK_OTHER for anything else.
int DXFIN_KindOf(const std::string& recordType);

// The counts of one reading: entities met per kind, and input refused or cut.
struct DxfReadCounters {
    std::array<int32_t, DXFK_COUNT> kinds{};
    int32_t verticesCut = 0;  // polylines claiming more vertices than they hold
    int32_t selfInserts = 0;  // INSERTs of a block that would contain itself
    int32_t badBulges = 0;    // bulges too large for an arc, made straight
    int32_t emptyBlocks = 0;  // blocks without entities, left out with their inserts
    int32_t beyondRange = 0;  // entities with a number beyond the model's range, left out

    int32_t& operator[](int kind) { return kinds[static_cast<size_t>(kind)]; }
    int32_t operator[](int kind) const { return kinds[static_cast<size_t>(kind)]; }
};

// The drawing colour index: 256 colours (0 black, 1 to 9 the standard
// colours, 10 to 249 24 hues in ten shades, 250 to 255 greys).
const std::array<Color8, 256>& AciPalette();
// The palette entry of a colour number (negative as its magnitude, above 255
// as 255); a colour equal to the window background becomes the foreground.
Color8 DXFIN_AciToRgb(int colorNumber);
// The program's named-colour index of a drawing layer colour (0 for none).
uint8_t DXFIN_MapLayerColor(int colorNumber);

// The statistics message for the counters; empty when everything converted.
std::string DXFIN_StatisticsText(const DxfReadCounters& counters);
// Shows the statistics message, when there is one.
void DXFIN_ShowStatistics(const DxfReadCounters& counters);

// What the user is shown for a reader error of a class (1 to 6, others), and
// whether the reading goes on (class 3 answered yes); `detail` is the
// reader's own message.
bool DXFIN_ToolkitError(int16_t errorClass, int16_t code, const std::string& detail);

// Reads the drawing into the model: 1 when it was read and its entities
// stand at the end of the model list in conversion order, 0 when not (the
// model then unchanged). `mode` is not used; without a filter the drawing is
// read with layers created, empty new layers removed, all layers shown and no
// unit scaling.
int16_t DXFIN_ReadFile(FileSpec file, int16_t mode, kelDXFFilterC* filter);

// A check run at every record: answering true abandons the reading as a
// cancelled progress dialog does (tests); the stage number 1 to 13 is given.
void DXFIN_SetCancelCheck(std::function<bool(int stage)> check);

// The counters of the last reading (tests and benchmarks).
const DxfReadCounters& DXFIN_LastCounters();

// The converters of this reader become the DXF import walker's default
// converters for the kinds it converts (they convert in drawing units; the
// import driver scales and appends).
void DXFIN_RegisterWalkerConverters();

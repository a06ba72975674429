// The state of one part reading, shared by the reading sequence and the
// entity conversions. The conversions also serve the import walker: then
// `forWalker` is set, nothing is scaled, layered, put in a block or appended
// to the pending list here (the walker does that), and the entity converted
// last is handed back through `made`.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/files/dxfpart/dxfin_reader.h"
#include "modeling/math/pt3d.h"

namespace dwg {
struct Database;
struct Record;
}  // namespace dwg

class DimenClass;
class EntData;
class EntListClass;
class EntListElement;
class kelList;
class MeshClass;

// The classic polyline between its POLYLINE and its SEQEND.
struct DxfPolylineState {
    bool open = false;
    int64_t flags = 0;
    int64_t smoothType = 0;
    int64_t meshM = 0, meshN = 0;
    double elevation = 0.0;
    bool firstVertex = true;
    Pt3D first, previous;
    double previousBulge = 0.0;
    int64_t lastVertexFlags = 0;
    bool listed = false;  // spline-fit, 3D, mesh and polyface polylines keep their vertices
    std::vector<Pt3D> vertices;
    float weight = 1.0f;
    MeshClass* faceMesh = nullptr;
    const dwg::Record* head = nullptr;
};

struct DxfReadContext {
    // Options.
    bool createLayers = true;
    bool keepEmptyLayers = false;
    bool displayAllLayers = true;
    double unitFactor = 1.0;
    int16_t unitCode = 1;  // the reading's unit code, the units of the dimensions it makes

    const dwg::Database* database = nullptr;
    bool forWalker = false;
    EntListClass* walkerList = nullptr;       // the walker's list of what it made
    EntListElement* walkerScanned = nullptr;  // how far its definitions were looked through

    std::string currentLayer;
    kelList* pending = nullptr;
    // Layers and line types of the drawing by name.
    std::map<std::string, const dwg::Record*> layers;
    std::map<std::string, const dwg::Record*> linetypes;
    // Dimension styles by name and by handle.
    std::map<std::string, const dwg::Record*> dimStyles;
    // Symbol definitions made, by the name they were given, and the name
    // given to each drawing block (the first of a name).
    std::unordered_map<std::string, EntData*> definitions;
    std::map<std::string, std::string> blockNames;
    // The blocks each block inserts, for refusing self-containing inserts.
    std::map<std::string, std::set<std::string>> blockInserts;
    EntData* currentDefinition = nullptr;
    std::string currentBlock;
    int blockCounter = 1;
    int previousKind = 0;
    DxfReadCounters counters;
    DxfPolylineState polyline;
    // The mesh the last 3DFACE went into, with its layer and colour.
    MeshClass* faceMesh = nullptr;
    std::string faceLayer;
    Color8 faceColor;
    // For one walker call: the entity handed back, and the others made, each
    // with whether it joins the current symbol itself.
    EntData* handed = nullptr;
    std::vector<std::pair<EntData*, bool>> extra;
};

// The context of the running reading; null outside one.
DxfReadContext* dxfin_Context();

// Converts one drawing entity of the current context.
void DXFIN_ConvertEntity(const dwg::Record& entity);
void DXFIN_FinishEntity(EntData* entity, const dwg::Record& source, bool standAlone, bool withExtrusion);
void DXFIN_AddToBlock(EntData* entity);
void DXFIN_ScaleToInches(EntData* entity);
// The polyline's last steps and the 3D-face mesh's end, at the end of a walk.
void DXFIN_FinishPendingShapes();
// Records the blocks each block inserts (before the content pass).
void DXFIN_NoteBlockInserts();

// Multi-line text as the text it shows (DWGIN_StripMTextFormat, the one
// decoder of both DXF readers); answers the style byte: 4 when an underline
// code was met, else 0.
uint8_t DXFIN_TranslateTextCodes(std::string& text);
void DXFIN_ConvertText(const dwg::Record& entity);
void DXFIN_ConvertAttDef(const dwg::Record& entity);
void DXFIN_ConvertAttrib(const dwg::Record& entity);
void DXFIN_ConvertMText(const dwg::Record& entity);

// A DIMENSION as one of the program's dimensions, in the style its style
// record and its own overrides give; counted as converted when made.
void DXFIN_ConvertDimension(const dwg::Record& entity);
// The style values of the style record (null: the drawing defaults), then the
// entity's "DSTYLE" overrides.
void DXFIN_ApplyDimStyle(DimenClass* dimension, const dwg::Record* style, const dwg::Record& entity);
// The drawing's dimension text: the part before "<>" the prefix text, the
// part after it the suffix text; the measured value stays the dimension's.
void DXFIN_SetDimensionText(DimenClass* dimension, const std::string& text);

// A REGION, 3DSOLID or BODY: the body of its SAT text as a solid, surface or
// curve; counted as converted when made, its reason logged when not.
void DXFIN_ConvertModelerBody(const dwg::Record& entity);

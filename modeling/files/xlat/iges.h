// IGES files through the kernel's IGES translator: the import with its
// options, levels, colours and healing, the entity read of trimmed-surface
// texts, and the export by category with flavours and units.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/cad_entities/entity/kernel_holder.h"
#include "platform/kernel/bodies/body.h"

class EntData;
class FileSpec;
class KernelWriteList;
class kelIGSFilterC;
class kelList;

inline constexpr uint32_t IGES_STR_READING = 9310;
inline constexpr uint32_t IGES_STR_TITLE = 9311;
inline constexpr uint32_t IGES_STR_UNREADABLE = 9312;
inline constexpr uint32_t IGES_STR_UNWRITABLE = 9313;
inline constexpr uint32_t IGES_STR_HEALING = 9314;
inline constexpr uint32_t IGES_STR_NOT_HEALED = 9315;
inline constexpr uint32_t IGES_STR_WRITING = 9316;
inline constexpr uint32_t IGES_STR_NOTHING = 9317;
inline constexpr uint32_t IGES_STR_OF_ENTITIES = 9318;
inline constexpr uint32_t IGES_STR_ENTITIES_SHAPED = 9319;
inline constexpr uint32_t IGES_STR_NOTHING_TO_WRITE = 9320;
inline constexpr uint32_t IGES_STR_RESULTS_TITLE = 9520;
inline constexpr uint32_t IGES_STR_RESULTS_ENTITIES = 9521;
inline constexpr uint32_t IGES_STR_RESULTS_BODIES = 9522;
inline constexpr uint32_t IGES_STR_RESULTS_FACES = 9523;
inline constexpr uint32_t IGES_STR_RESULTS_CURVES = 9524;
inline constexpr uint32_t IGES_STR_RESULTS_POINTS = 9525;
inline constexpr uint32_t IGES_STR_RESULTS_READ = 9526;
inline constexpr uint32_t IGES_STR_RESULTS_CONVERTED = 9527;

// 1 after an IGES import or entity read, 0 after an export.
extern int16_t IGES_LastWasImport;

// What the last IGES import or entity read found in its file and what it made
// of it, kind by kind: each row the count read and the count converted.
struct IgesResults {
    struct Row {
        int32_t read = 0;
        int32_t converted = 0;
    };
    static constexpr int kRows = 5;
    // The file's top-level entities against those the translator gave shapes
    // for; then the bodies (solids and shells), the faces (trimmed and
    // untrimmed surfaces), the curves and the points read, against those
    // brought into entities (a face healed into a solid counts as brought in).
    Row rows[kRows];
    Row& entities() { return rows[0]; }
    Row& bodies() { return rows[1]; }
    Row& faces() { return rows[2]; }
    Row& curves() { return rows[3]; }
    Row& points() { return rows[4]; }
};
const IgesResults& IGES_LastResults();
// A row's converted share in whole percent, truncated; 0 for a row of nothing
// read.
int32_t IGES_ResultPercent(const IgesResults::Row& row);

// The results window as the import reaches it. The default shows one message
// box with a line per row: its label, the counts and the share.
class IgesResultsPort {
  public:
    virtual ~IgesResultsPort() = default;
    virtual void Show(const IgesResults& results);
};
IgesResultsPort& iges_ResultsPort();
// Installs the window (null: the default).
void iges_SetResultsPort(IgesResultsPort* port);
bool iges_ResultsPortInstalled();
// Shows the last import's results through the port.
void IGES_ShowResults();

// Reads the file and appends its entities to the model list, each on the layer
// "IGES_<level>" of its level (made and shown) and in its colour. With the
// filter's AutoHeal (the default without a filter) each solid is healed on its
// own when it is not sound, and the shells and faces of each level are grouped
// by the edges they share: a group of more than one, or one that closes, is
// sewn and healed into a closed body; a group that does not close is brought in
// unhealed after one warning, a sheet that meets no other as it is. TrimCrvOpt
// 2 and 3 prefer the parameter-space or the model-space curves of trimmed faces.
// Items whose geometry is not finite or out of range are left out and named in
// one message. The view is fitted afterwards and the results shown. 1 when
// anything was brought in; 0 after one message naming the file (also when
// nothing in it could be translated), with nothing added.
int16_t IGES_Import(const FileSpec& spec, kelIGSFilterC* filter);

// Reads the file with fixed options (no healing, the file's curve preference)
// and adds its entities to `list`, which then owns them; nothing goes into the
// model. 1 when read; 0 after one message naming the file.
int16_t IGES_ReadEntities(const FileSpec& spec, kelList* list);

// The conversion rules of one kernel item each, into `list` or, without one,
// the model list: 1 when an entity was made.
int16_t IGES_ImportBody(const tvk::BodyPtr& body, int level, kelList* list);
int16_t IGES_ImportFace(const tvk::BodyPtr& sheet, int level, kelList* list);
int16_t IGES_ImportEdge(const tvk::BodyPtr& edge, int level, kelList* list);
int16_t IGES_ImportPoint(const tvk::BodyPtr& point, int level, kelList* list);
int16_t IGES_ImportVertex(const KernelObject& vertex, int level, kelList* list);
// Puts the entity on the layer of the level (made when missing, then shown);
// a level below 1 leaves the entity's layer.
void IGES_ApplyAttributes(EntData* entity, int level);

// Gives the kernel object the entity's colour.
void IGES_PutColour(EntData* entity, KernelObject* object);

// Whether the export takes the entity: a visible one; with mode 3 only when it
// is selected as well.
bool IGES_IsExported(const EntData* entity, int16_t mode);
// Adds the kernel objects of one entity to the list with its colour. Flavour 4
// (wireframe) writes solids and surfaces as their display curves and, with
// `silhouettes`, the current view's silhouettes; every other flavour writes them
// as bodies. Curves, polygon outlines, points and group members are written as
// for every flavour. The model does not change.
void IGES_CollectEntity(EntData* entity, KernelWriteList* list, int16_t silhouettes, int16_t flavour);
void IGES_CollectSolid(EntData* entity, KernelWriteList* list, int16_t silhouettes, int16_t flavour);
void IGES_CollectSurface(EntData* entity, KernelWriteList* list, int16_t silhouettes, int16_t flavour);
// A curve's kernel edge (its own object for a kernel curve).
void IGES_CollectCurve(EntData* entity, KernelWriteList* list);
// The live members of the group (nested groups too) by IGES_CollectEntity with
// the same flavour and silhouettes, whether or not they are visible or
// selected themselves.
void IGES_CollectGroup(EntData* entity, KernelWriteList* list, int16_t silhouettes, int16_t flavour);

// The translator's unit name of the filter's Units: "FT" 1, "MM" 2, "CM" 3,
// "M" 4, "INCH" for every other value.
const char* IGES_UnitName(int16_t units);

// Writes the entities IGES_IsExported takes for `mode` with the filter's
// flavour, units and solid and curve choices (the defaults without a filter),
// solids not built yet built first. The file is written beside the target and
// renamed over it only when whole. 1 when written; 0 after one message naming
// the file and why (also when nothing is to be written: no file is made), with
// any existing target untouched.
int16_t IGES_Export(const FileSpec& spec, int16_t mode, kelIGSFilterC* filter);

// The translator's start, stop and close: the translator sets itself up on
// each read and write, so these have nothing left to do.
void IGES_Start();
void IGES_Stop();
void IGES_Close();

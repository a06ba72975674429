// The sections of the native document that other subsystems own: the link
// records, the view list, the layer table, the PDF options, the render
// settings, the line patterns, the work plane, the window settings, the pen
// styles, the constraint systems, the equations and the kernel trailer of old
// generations. The document writer and reader fix their order and conditions;
// what each holds is its owner's, written and read through a handler that the
// owner installs here.
//
// The link section, the layer table and the work plane are served by the
// entity model's own code (link_io.h, layer_io.h, cp.h) by default. For the
// sections whose owners are not built yet a default stands in that writes the
// least that makes a document complete (a view list with one default view,
// empty tables) and reads exactly what it writes; a section it cannot read
// (content an owner's handler wrote) fails the read with a message rather
// than misreading what follows. An owner replaces the default with
// DOC_SetSectionHandler.
//
// While a document is read, ModelList holds only the entities of this read
// (a staging list) and CurrentLayerTable is the table the file's layers go
// into: the current one for a merge, a fresh one for an open. So a reader
// that walks "the entities after the last one before the read" walks the
// whole list. A merge's ids are moved past the open document's after every
// section has been read, when the entities join the document.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class EntData;
class EntListClass;
class LayerClass;

// What a section writer is given.
struct DocWriteContext {
    FILE* stream = nullptr;
    signed char mode = 0;
    int generation = 10;    // the save generation
    int masterVersion = 5;  // gates the trailing sections
    bool selectedOnly = false;
    EntListClass* model = nullptr;  // the list being saved
    LayerClass* layers = nullptr;
    // The entities whose records were written, in file order: exactly those
    // whose link records follow (the count of each travels in its header).
    std::vector<EntData*> written;
    // Filled by the layer handler's prepare step for old generations: the
    // layer number an entity's header carries in the file. The writer puts it
    // in place only while that one entity is written.
    std::function<int16_t(int16_t layer)> fileLayerOf;
};

// What a read gathers beyond success: facts the caller reports to the user.
struct DocReadReport {
    int32_t entitiesRead = 0;
    int32_t genericEntities = 0;     // records kept by length
    int32_t declinedEntities = 0;    // of these, records of a known kind that its reader declined
    int32_t unresolvedLinks = 0;     // link records whose target was not in the file
    int32_t viewMembersDropped = 0;  // drawing-view members without a link to their view, left out
    int32_t madePlain = 0;           // solids and surfaces made plain: their parent links were missing
    int32_t solidsWithoutBody = 0;   // plain solids kept without a kernel body
    std::vector<int32_t> solidIdsWithoutBody;
    bool kernelDataSkipped = false;     // an old kernel trailer was stepped over
    int32_t kernelBodiesUnmatched = 0;  // bodies of the kernel trailer whose entity is not in the file
    int32_t kernelBodiesMissing = 0;    // entities whose body the kernel trailer lacked
    // Solids and kernel surfaces of the read whose kernel data could not be read
    // (DOC_NoteKernelDataLost), in file order: kept without a body, to be made
    // again from their defining data or their parents.
    std::vector<EntData*> solidsLostKernelData;
};

// What a section reader is given.
struct DocReadContext {
    FILE* stream = nullptr;
    signed char mode = 0;
    int masterVersion = 5;
    double fileVersion = 8.41;
    int readKind = 101;    // 101 open, 102 merge
    std::string baseName;  // merge: the file's base name
    bool keepLayers = true;
    bool asciiKernel = false;             // the "Ascii ACIS Data" flag as read
    EntListClass* newEntities = nullptr;  // the entities of this read, in file order
    LayerClass* layers = nullptr;         // the table the file's layers go into
    DocReadReport* report = nullptr;
    std::string error;  // a reader's own message for the user, when it fails
};

enum DocSectionId : int {
    DOC_SECTION_LINKS = 0,
    DOC_SECTION_VIEWS,
    DOC_SECTION_LAYERS,
    DOC_SECTION_PDF_OPTIONS,
    DOC_SECTION_RENDER_SETTINGS,
    DOC_SECTION_LINE_PATTERNS,
    DOC_SECTION_WORK_PLANE,
    DOC_SECTION_WINDOW_SETTINGS,
    DOC_SECTION_PEN_STYLES,
    DOC_SECTION_CONSTRAINTS,
    DOC_SECTION_EQUATIONS,
    DOC_SECTION_KERNEL_TRAILER,
    DOC_SECTION_COUNT
};

struct DocSectionHandler {
    // Writes the section; false on failure.
    std::function<bool(DocWriteContext&)> write;
    // Reads the section; false fails the document read (context.error may say why).
    std::function<bool(DocReadContext&)> read;
    // Runs before any entity is written (the layer table of old generations
    // maps its ids here; the kernel data decides once which bodies the save
    // writes). Optional.
    std::function<bool(DocWriteContext&)> prepare;
    // Runs when the write ends, whether it succeeded or not: lets go of what
    // prepare kept. Optional.
    std::function<void(DocWriteContext&)> finish;
    // Whether the section is present at all (the pen-style list exists);
    // empty: always, within the master-version condition.
    std::function<bool()> present;
    // Links only: the number of link records the writer will write for an
    // entity; stored in its header's current-point field.
    std::function<int16_t(const EntData& entity, const DocWriteContext&)> linkCount;
    // After a read succeeded and its entities joined the document: apply what
    // the section read (the work plane becomes active). Optional.
    std::function<void(const DocReadContext&)> apply;
    // When the document's model is cleared (a new or closed document): let go
    // of what the section holds for the document. Optional.
    std::function<void()> clear;
};

// Installs a handler (empty members take the default's) and gives the previous one.
DocSectionHandler DOC_SetSectionHandler(DocSectionId id, const DocSectionHandler& handler);
// The installed handler, every member but `present` callable.
const DocSectionHandler& DOC_SectionHandler(DocSectionId id);
// Puts every default back (tests).
void DOC_ResetSectionHandlers();
// Runs every section's clear step (DOC_ClearModel calls it).
void DOC_ClearSections();
// The default handler of a section.
DocSectionHandler DOC_DefaultSectionHandler(DocSectionId id);

// The kernel trailer's markers.
inline constexpr int16_t DOC_KERNEL_TRAILER = 2000;
inline constexpr int16_t DOC_KERNEL_TRAILER_NONE = -2000;
// The largest view count a view list may give.
inline constexpr int16_t DOC_MAX_VIEWS = 10000;

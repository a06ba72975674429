// The native document from the stream header on: the eight opening sections,
// the entity records with their type codes and the end marker, the trailing
// sections in their fixed order, and the kernel trailer of old generations.
//
// DOC_WriteDocument writes the body of the current model into an open stream.
// DOC_ReadDocument reads a body into a staging model and only when all of it
// has been read hands the entities to the current document: an open replaces
// the document's model and layer table, a merge appends the new entities with
// ids renumbered past those already open. A read that fails leaves the current
// document exactly as it was.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "modeling/files/doc_sections.h"

class FileSpec;
class EntListClass;
struct DocModel;

// The end of the entity records.
inline constexpr int16_t DOC_END_OF_ENTITIES = -1;
// The newest document version this program reads (header value / 10).
inline constexpr double DOC_NEWEST_VERSION = 8.41;
// The oldest version a save generation writes (generation 3).
inline constexpr double DOC_OLDEST_VERSION = 3.07;
// The largest version the header's 8-byte version slot can show ("9999.99");
// versions between the newest and this one are documents of a newer program.
inline constexpr double DOC_LARGEST_HEADER_VERSION = 9999.99;

// The sections after the window settings (pen styles, constraint systems,
// equations) in a document of this generation or later: each is its tag (a
// Short) and a length-prefixed block with the owner's content; the end tag
// follows the last. Tags are negative, so a reader tells them from the
// untagged sections of older documents, which start with a block length or a
// count. A tag below the end tag and within the range names a section of a
// later build, which a reader steps over by its length.
inline constexpr int DOC_TAGGED_GENERATION = 10;
inline constexpr int16_t DOC_SECTIONS_END_TAG = -7700;
inline constexpr int16_t DOC_SectionTag(int sectionId) {
    return static_cast<int16_t>(DOC_SECTIONS_END_TAG - sectionId);
}
inline constexpr bool DOC_IsSectionTag(int16_t value) {
    return value <= DOC_SECTIONS_END_TAG && value > DOC_SECTIONS_END_TAG - 256;
}

// Read kinds.
inline constexpr int DOC_READ_OPEN = 101;
inline constexpr int DOC_READ_MERGE = 102;
inline constexpr int DOC_READ_OPEN_PATH = 103;

// The opening sections as read; a save writes the values of a new record
// (master version and the kernel-text flag follow the save generation).
struct DocHeaderRecord {
    uint8_t backgroundSet = 0;
    uint8_t red = 0, green = 0, blue = 0;
    uint8_t zoomExtents = 0;
    int16_t windowWidth = 0, windowHeight = 0;
    int16_t autoSpin = 0;
    int16_t asciiKernelData = 0;
    int16_t tutorialFile = 0;
    int16_t masterVersion = 0;
    int16_t future1 = 0, future2 = 0;
};

// The header version written for a save generation (84.1 for the current one).
double DOC_HeaderVersion(int generation);
// The master version of a save generation (5 for the current one).
int DOC_MasterVersion(int generation);
// Whether the last document read was of release 8.05 or 8.06 (the dimension
// and render readers consult it).
bool DOC_IsRelease805File();
// The file's base name: its name up to the first point.
std::string DOC_BaseName(const std::string& fileName);

// Writes the body of the current model (ModelList, CurrentLayerTable) into an
// open stream of the given encoding (1 text, 2 binary) for the current save
// generation. 1 on success, 0 on failure (last-error code -34). The caller
// closes the stream and checks that close: a document is complete only when
// its last bytes reached the file. A null stream writes nothing and gives 0.
short DOC_WriteDocument(const FileSpec& spec, bool selectedOnly, FILE* stream, signed char encoding);
// The entities the last DOC_WriteDocument left out because a value they keep is
// not a number within the model's range (EntData::ModelValuesInRange): the
// reader refuses a document holding such a record, so writing one would make a
// document that does not open. A drawing view left out takes the entities it
// owns with it (they are not named). In the order of the model; each write
// starts with none, and the call clears them.
std::vector<EntData*> DOC_TakeEntitiesLeftOut();
// The entity whose record the last failed DOC_WriteDocument could not write
// (null when the failure was not an entity's); the call clears it.
EntData* DOC_TakeEntityNotWritten();

// What DOC_ReadDocument is asked to do.
struct DocReadOptions {
    int readKind = DOC_READ_OPEN;
    bool keepLayers = true;
    DocReadReport* report = nullptr;  // optional: what the read found
};

// Reads the body from spec.stream (encoding 1 or 2; 4 is refused with string
// 5112) into the current document (DOC_CurrentDocument; an open with none
// bound fails). fileVersion is the header's version / 10. Always closes the
// stream. On failure the current document is untouched and a message is shown.
bool DOC_ReadDocument(const FileSpec& spec, signed char encoding, DocHeaderRecord* header, double fileVersion,
                      const DocReadOptions& options);

// Reads only the body into a staging model, without touching the current
// document: the building block of DOC_ReadDocument, and what the fuzz driver
// and tools that inspect a file use. The stream is left open. On failure
// context.error holds the reason.
bool DOC_ReadBody(FILE* stream, signed char mode, double fileVersion, DocHeaderRecord* header,
                  EntListClass& newEntities, DocReadContext& context);

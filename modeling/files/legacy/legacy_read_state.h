// The state of one legacy read, shared by the record handlers of the reader's
// files: what has been described so far, the style table, the innermost open
// group and the nesting depth of records within records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/files/legacy/legacy_reader.h"
#include "modeling/files/legacy/legacy_records.h"

// A style of the file's style table.
struct LegacyStyle {
    int16_t kind = 0;
    float height = 0.0f;
    uint8_t styleByte = 0;
    int16_t font = -1;  // the font found by name, -1 none
    int16_t align = 0;  // of a paragraph style
};

// Deeper nesting of records within records is refused record by record, so
// a damaged file cannot exhaust the stack.
inline constexpr int LEGACY_MAX_NESTING = 32;

// A paragraph of a text record: its style, its first run's and its text.
struct LegacyParagraph {
    bool hasStyle = false;
    LegacyStyle style;
    bool hasRuns = false;
    bool runStyled = false;  // the first run refers to a style
    LegacyStyle firstRun;
    std::string text;
};

// The fields of a text record (also the text object of a dimension).
struct LegacyTextFields {
    LegacyHeaderRec header;
    double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double width = 0.0;
    std::vector<LegacyParagraph> paragraphs;
};

struct ReadState {
    ReadState(const LegacyImportOptions& o, LegacyImport& r, std::vector<std::string>& l)
        : options(o), result(r), log(l) {}
    const LegacyImportOptions& options;
    LegacyImport& result;
    std::vector<std::string>& log;
    std::vector<int32_t> layerMap;  // layer-table index -> result layer (16 bits and more)
    int32_t levelIndex = 0;
    int32_t levelLayer = -1;
    bool nextLevelVisible = true;
    uint8_t arrowStyle = 0;
    float arrowSize = 1.0f;

    // Styles by index from 1 (entry 0 unused), and the style read last.
    std::vector<LegacyStyle> styles{LegacyStyle()};
    bool haveLastStyle = false;
    LegacyStyle lastStyle;
    // The entity index of the innermost open group or symbol, -1 none.
    int32_t openGroup = -1;
    int depth = 0;
};

// The common object header applied to a described entity, which then joins
// the description (in the innermost open group).
void Legacy_ApplyHeader(ReadState& state, LegacyEntity entity, const LegacyHeaderRec& header);
// The same for an entity already in the description (a group whose header
// follows its members).
void Legacy_ApplyHeaderAt(ReadState& state, size_t index, const LegacyHeaderRec& header);
// Drops the entities from index on (their layer counts with them).
void Legacy_DropFrom(ReadState& state, size_t index);
void Legacy_DispatchRecord(ReadState& state, int16_t classNumber, LegacyStream& stream);
// A record cut short or holding a count past its end is skipped by its
// length with the log line: the stream stays aligned and the file reads on.
void Legacy_SkipRecord(ReadState& state, LegacyStream& stream, const std::string& why);

// The records of legacy_annotation.cpp.
void LegacyRec_Style(ReadState& state, LegacyStream& stream);
void LegacyRec_Text(ReadState& state, LegacyStream& stream);
void LegacyRec_Group(ReadState& state, LegacyStream& stream);
void LegacyRec_Instance(ReadState& state, LegacyStream& stream);
void LegacyRec_Wall(ReadState& state, LegacyStream& stream);
void LegacyRec_Hatch(ReadState& state, LegacyStream& stream);
void LegacyRec_Light(ReadState& state, LegacyStream& stream);
// The spline record of legacy_splines.cpp, and its knot rules.
void LegacyRec_Spline(ReadState& state, LegacyStream& stream);
// Normalises the first m knots so that the m-th is 1 (at most four rounds).
void Legacy_NormaliseKnots(double* knots, int32_t m);
// The NURBS surface and volume records of legacy_surfaces.cpp.
void LegacyRec_NurbsSurface(ReadState& state, LegacyStream& stream);
void LegacyRec_Volume(ReadState& state, LegacyStream& stream);
// The text layout after its class's record header; false (the record
// skipped with a log line) when it does not fit.
bool Legacy_ReadTextFields(ReadState& state, LegacyStream& stream, LegacyTextFields* out);
// The dimension records of legacy_dimensions.cpp (classes 37 to 42).
void LegacyRec_Dimension(ReadState& state, LegacyStream& stream, int16_t classNumber);
// The sheets of the document body (legacy_sheets.cpp).
void Legacy_ReadSheets(ReadState& state, LegacyStream& stream);
// The extension codes, the symbol maker and the style reference.
void Legacy_RegisterAnnotation(ReadState& state, LegacyStream& stream);
// The style of a reference ("l") into *out; false for none.
bool Legacy_ReadStyleRef(ReadState& state, LegacyStream& stream, LegacyStyle* out);
// Reads count nested records with the depth raised by one; false when the
// count cannot fit the record or the nesting is too deep (logged as what).
bool Legacy_ReadMembers(ReadState& state, LegacyStream& stream, int32_t count, const char* what);

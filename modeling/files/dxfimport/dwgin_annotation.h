// The import's converters of annotation, blocks and bodies: single-line and
// multi-line text with the drawing's text codes rewritten, inserts as symbol
// instances with their attributes as texts, dimensions of every kind, tables,
// hatches and multi-lines taken apart into groups, modeller bodies read from
// their SAT text, and the classes that bring nothing (multiple inserts,
// proxies, leaders, feature control frames, arc-aligned text and shapes),
// each of those noted in the import log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"

#include "modeling/files/dxfimport/dwgin_converters.h"

// The import log's texts of this part of the import.
inline constexpr uint32_t DWGIN_STR_NO_BLOCK = 9350;
inline constexpr uint32_t DWGIN_STR_SELF_INSERT = 9351;
inline constexpr uint32_t DWGIN_STR_STRAY_ATTRIBUTE = 9352;
inline constexpr uint32_t DWGIN_STR_MULTIPLE_INSERT = 9353;
inline constexpr uint32_t DWGIN_STR_PROXY = 9354;
inline constexpr uint32_t DWGIN_STR_BAD_BOUNDARY = 9355;
inline constexpr uint32_t DWGIN_STR_PATTERN_CUT = 9356;
inline constexpr uint32_t DWGIN_STR_BAD_MLINE = 9357;
inline constexpr uint32_t DWGIN_STR_SLANTED = 9570;
inline constexpr uint32_t DWGIN_STR_NO_DRAWN_BLOCK = 9571;
inline constexpr uint32_t DWGIN_STR_LINES_DO_NOT_MEET = 9572;
inline constexpr uint32_t DWGIN_STR_NO_ARC = 9573;
inline constexpr uint32_t DWGIN_STR_BINARY_BODY = 9574;
inline constexpr uint32_t DWGIN_STR_BODY_REFUSED = 9575;
inline constexpr uint32_t DWGIN_STR_BLOCK_CYCLE = 9576;
inline constexpr uint32_t DWGIN_STR_BAD_PIECE = 9577;

class DimenClass;
namespace dwg {
struct Group;
}

// The converters of the text, insert and left-out classes; null for another class.
const OdDbEntity_Dumper* DWGIN_AnnotationConverter(DwgClass cls);
// The text and insert converters' parts.
const OdDbEntity_Dumper* DWGIN_TextConverter(DwgClass cls);
const OdDbEntity_Dumper* DWGIN_InsertConverter(DwgClass cls);
const OdDbEntity_Dumper* DWGIN_ExplodeConverter(DwgClass cls);
const OdDbEntity_Dumper* DWGIN_DimensionConverter(DwgClass cls);
const OdDbEntity_Dumper* DWGIN_BodyConverter(DwgClass cls);
// What an entity was taken apart into, with the entity's pen, in one
// group (null when empty); each also goes into the list.
EntData* DWGIN_GroupMembers(const dwg::Record& entity, EntListClass& made,
                            const std::vector<EntData*>& members);
// Whether an insert of this walk brought the attribute in.
bool DWGIN_AttributeTaken(const dwg::Record& attribute);
// Forgets what one walk's inserts noted (run at the start of every walk).
void DWGIN_StartAnnotationWalk();

// The %% codes of the drawing's texts, each replaced by its character: %%%
// a percent sign, %%d a degree sign, %%p plus-minus, %%c a diameter sign,
// %% and three digits of value 1 to 255 that character, %%u removed as an
// underline toggle. Any other %% stays as written. Answers 4 when an
// underline code was met, else 0.
uint8_t DWGIN_PercentCodes(std::string& text);
// The codes of single-line text (TEXT, ATTDEF, ATTRIB): the format defines
// only the percent codes there, so backslashes and braces stay characters.
// Answers the style byte, 0 or 4.
uint8_t DWGIN_TextControlCodes(std::string& text);
// Multi-line text (MTEXT, and dimension texts, which are multi-line text) as
// the text it shows: the percent codes; then its formatting codes with their
// values (\A \C \c \F \f \H \p \Q \T \W up to their ";", the toggles \L \l \O
// \o \K \k, the column break \N) go; a stacked fraction \S a^b; shows as
// "a/b"; \P and \X stay the line break "\P" the text entity breaks at; \~
// is a space, \U+ and four hexadecimal digits that character; grouping
// braces go at any depth, and \\, \{ and \} are the characters. A backslash
// before anything else is a character. Answers 4 when an underline (\L or
// %%u) was met, else 0.
uint8_t DWGIN_StripMTextFormat(std::string& text);
// Fills a made text entity from a TEXT, ATTDEF or ATTRIB record: its codes
// rewritten, at most 255 characters, style, height, angle, kind and pen.
void DWGIN_FillText(const dwg::Record& text, EntListClass& made, EntData* entity);
// One attribute as a text at its place, on the layer of the given name when
// the program has it, appended to the list; null when none could be made.
EntData* DWGIN_AttributeToText(EntListClass& made, const dwg::Record& attribute, int index,
                               const std::string& layer);

// ---- dimensions ----

// One of a dimension's own style values: the variable's group code and the
// group holding its value.
struct DwgDimOverride {
    int code = 0;
    const dwg::Group* value = nullptr;
};
// The dimension's overrides of its style: the "DSTYLE" list of its "ACAD"
// extended data, in file order; an unfinished pair is dropped.
std::vector<DwgDimOverride> DWGIN_DimensionOverrides(const dwg::Record& dimension);
// The text height (DIMTXT): the dimension's own override, else its style
// record's (3, by name in any letter case); 0 when neither gives a usable one.
double DWGIN_DimensionTextHeight(const dwg::Record& dimension);
// The four line points of an angular dimension, each leg from the vertex:
// for two lines (13, 14) and (15, 10) the two of their four rays round the
// arc point (16), as long as the line reaches; for three points the vertex
// (15) with each leg point; the first leg turning counter-clockwise about
// the normal into the second. False when the lines do not meet.
bool DWGIN_AngularPoints(const dwg::Record& dimension, Pt3D points[4]);
// Where an angular dimension's arc passes, as the drawing says (group 16 of
// two lines, 10 of three points; the text point without it): the dimension's
// fifth point, which tells the sector it measures to what draws and writes it.
Pt3D DWGIN_AngularArcPoint(const dwg::Record& dimension);
// The common dimension step: no arrow leader, the text broken into the
// dimension line, the drawing's text override as the dimension's text (its
// "<>" the measured value), the text height unscaled, the pen.
void DWGIN_ApplyDimensionProps(const dwg::Record& dimension, EntListClass& made, DimenClass* target);
// A radius dimension's prefix "R ", kind and points (centre, chord point,
// text point); nothing for a null dimension.
void DWGIN_RadialPoints(const dwg::Record& dimension, DimenClass* target);

// ---- blocks taken apart ----

// The entities of the named block (any letter case), each through its own
// converter, turned by `degrees` about z and moved to `at`, in one group on
// the owner's pen; each piece keeps its own pen and layer and also goes into
// the list. Null when the block is missing or empty; a block met again
// inside itself is noted and left out.
EntData* DWGIN_BlockToGroup(const dwg::Record& owner, const std::string& block, const Pt3D& at,
                            double degrees, EntListClass& made);

// ---- modeller bodies ----

// The SAT text of a REGION, 3DSOLID or BODY (groups 1 and 3), decoded where
// the drawing keeps it encoded; empty when the entity holds none (binary
// modeller data).
std::string DWGIN_SatText(const dwg::Record& body);
// Reads SAT text held in memory into one program entity: a closed body a
// solid, an open one a surface, one of edges a kernel curve. False with the
// reader's reason when it holds no such body.
bool DWGIN_ReadTempSat(const std::string& text, EntData** entity, std::string* reason);

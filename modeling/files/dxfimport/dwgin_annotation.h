// The import's converters of annotation and blocks: single-line and
// multi-line text with the drawing's text codes rewritten, inserts as symbol
// instances with their attributes as texts, and the classes that bring
// nothing (multiple inserts, proxies, leaders, feature control frames,
// arc-aligned text and shapes), each of those noted in the import log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// The converters of the text, insert and left-out classes; null for another class.
const OdDbEntity_Dumper* DWGIN_AnnotationConverter(DwgClass cls);
// The text and insert converters' parts.
const OdDbEntity_Dumper* DWGIN_TextConverter(DwgClass cls);
const OdDbEntity_Dumper* DWGIN_InsertConverter(DwgClass cls);
const OdDbEntity_Dumper* DWGIN_ExplodeConverter(DwgClass cls);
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
// The percent codes, then one brace at each end removed and the formatting
// codes \C and \L (the two characters), \F, \H and \f (up to their ";") and
// \U (the two characters, an underline) removed; a code in the last two
// characters or without its ";" stays. Answers the style byte, 0 or 4.
uint8_t DWGIN_TextControlCodes(std::string& text);
// Removes a leading format code of multi-line text (\A \C \H \Q \W \T \F \f
// \S up to the first ";"); one code at most.
void DWGIN_StripMTextFormat(std::string& text);
// Fills a made text entity from a TEXT, ATTDEF or ATTRIB record: its codes
// rewritten, at most 255 characters, style, height, angle, kind and pen.
void DWGIN_FillText(const dwg::Record& text, EntListClass& made, EntData* entity);
// One attribute as a text at its place, on the layer of the given name when
// the program has it, appended to the list; null when none could be made.
EntData* DWGIN_AttributeToText(EntListClass& made, const dwg::Record& attribute, int index,
                               const std::string& layer);

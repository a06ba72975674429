// STEP export: the program's solids, kernel surfaces, curves, polygon outlines,
// points and group members written as an AP203 file in inches through the
// kernel's STEP translator.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/io/io_step.h"

class EntData;
class FileSpec;
class KernelWriteList;
class kelSTEPFilterC;

inline constexpr uint32_t STEP_STR_COLLECTING = 9119;
inline constexpr uint32_t STEP_STR_WRITING = 9111;
inline constexpr uint32_t STEP_STR_UNWRITABLE = 9120;
inline constexpr uint32_t STEP_STR_NOTHING_TO_WRITE = 9320;
inline constexpr uint32_t STEP_STR_NOT_WRITTEN_OBJECTS = 9127;
inline constexpr uint32_t STEP_STR_PART_WRITTEN = 9128;

// Whether the export takes the entity: a visible one; with mode 3 only when it
// is selected as well.
bool XLAT_IsExported(const EntData* entity, int16_t mode);

// Adds the kernel objects of one entity to the list, each with the entity's
// colour: a copy of a solid's or a surface's body, a curve's edge, a polygon's
// closed outline as one edge per side, a point (subtype 0) as a kernel point,
// and the live members of a group (nested groups too). Other kinds add nothing.
// The model does not change.
void STEP_CollectEntity(EntData* entity, KernelWriteList* list);

// The header texts of a file written now to `fileName`: the user and company
// names of the preferences ("unknown author" and "unknown organization" without
// a preferences manager), the product and its build.
tvk::StepHeader STEP_MakeHeader(const std::string& fileName);

// Writes the entities XLAT_IsExported takes for `mode` (solids not built yet
// are built first). The file is written beside the target and renamed over it
// only when whole. Objects the translator could not write are named in one
// message. 1 when written; 0 after one message naming the file and why (also
// when there is nothing to write, or the translator wrote none of it), with
// any existing target untouched.
int16_t STEP_Export(const FileSpec& spec, int16_t mode, kelSTEPFilterC* filter);

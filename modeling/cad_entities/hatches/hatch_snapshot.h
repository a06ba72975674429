// The undo snapshot of a hatch definition: the definition's values written
// into a block of bytes that the undo history owns (no pointer in it), and
// read back when the command is undone or redone.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/cad_entities/hatches/hatch_def.h"

std::vector<unsigned char> hatch_WriteSnapshot(const HatchDef& def);
// False, with *def untouched, for a block that is not a whole snapshot.
bool hatch_ReadSnapshot(const unsigned char* block, int32_t size, HatchDef* def);

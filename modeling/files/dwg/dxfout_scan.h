// Which entities a drawing export takes, and whether its scope holds an
// entity that only a kernel body can carry (a solid, a kernel surface or a
// kernel curve): such a scope is better written as DXF than as an early DWG.
#pragma once

#include <cstdint>

class EntData;

// Bit of the scan flags: the scope holds a kernel body.
inline constexpr int16_t DXFOUT_HAS_BODIES = 1;

// 1 when the entity belongs to the scope (3: visible and selected; any other:
// live and not hidden; a live symbol definition belongs to every scope). An
// admitted solid, kernel surface or kernel curve, or an admitted group with
// one among its members, sets DXFOUT_HAS_BODIES in flags; no bit is cleared.
int16_t DXFOUT_IsExported(EntData* entity, int16_t scope, int16_t& flags);
// The flags of every entity of the model list.
int16_t DXFOUT_ScanForBodies(int16_t scope);

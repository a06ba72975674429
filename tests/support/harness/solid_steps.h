// Drawing-session steps that many suites take before their own: a block and
// a plain hole made with the Solids palette's tools as a user makes them.
#pragma once

#include "modeling/tools/holes/hole_state.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/solids/solid_input.h"
#include "modeling/tools/solids/solid_palette.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {

// A block of the tool's default size from the Solids palette's primitives,
// placed by one click at the origin; Escape leaves the tool.
inline DrawingSession& BlockAtOrigin(DrawingSession& s) {
    return s.Do([] { LastBlockSelect = 0; })
        .Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_PRIMITIVES)
        .Move({-40, -30, 0})
        .Palette(SOLPRIM_PALETTE_ID, SOLPRIM_BLOCK)
        .Click({0, 0, 0})
        .Wait(200)
        .Escape()
        .Wait(200);
}

// A plain hole through the solid under the origin, from the Solids palette's
// features with the hole tool's settings reset: the solid picked at the
// origin, the hole placed by a click there. The tool stays current.
inline DrawingSession& PlainHoleAtOrigin(DrawingSession& s) {
    return s
        .Do([] {
            soltool_SetHoleDefaults();
            LastHoleSelect = HOLE_KIND_PLAIN;
            gHoleThruType = 1;
            gHoleDirType = SOLDIR_CLOSEST;
            gHoleLocType = HOLE_AT_CLICK;
        })
        .Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_FEATURES)
        .Move({-40, -30, 0})
        .Palette(SOLFEAT_PALETTE_ID, SOLFEAT_HOLE)
        .Move({-40, -30, 0})
        .Click({0, 0, 0})
        .Wait(500)
        .Move({1, 0, 0})
        .Wait(300)
        .Click({0, 0, 0})
        .Wait(300);
}

}  // namespace torvex::test

// Wires the drawing tools (see program_drawtools.h).
#include "modeling/main/program_drawtools.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "modeling/acis/curves/extend.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/imprint.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/main/program_surfaces.h"
#include "modeling/tools/draw/circle_palette.h"
#include "modeling/tools/draw/circle_state.h"
#include "modeling/tools/draw/ellipse_tools.h"
#include "modeling/tools/draw/line_palette.h"
#include "modeling/tools/draw/line_state.h"
#include "modeling/tools/draw/line_tool.h"
#include "modeling/tools/points/point_tools.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/trim/trim_state.h"
#include "modeling/tools/trim/trim_tool.h"

namespace {

// Puts the line, circle, arc, ellipse and trim palettes behind their main tool buttons and lends
// the trim tools the modelling kernel. Small Run functions drop the tool argument so that each
// palette loop fits a tool entry. Installing resets a tool's state and registers its palette
// before the button gets its loop; removal goes backwards, clearing a button before its palette is
// unregistered. Trim requests about bodies pass through ProgramTrimBodies.
void RunLinePalette(int16_t) {
    line_PaletteLoop();
}

void RunCirclePalette(int16_t) {
    circle_PaletteLoop();
}

void RunArcPalette(int16_t) {
    arc_PaletteLoop();
}

void RunEllipsePalette(int16_t) {
    ellipse_PaletteLoop();
}

void RunTrimPalette(int16_t) {
    trim_PaletteLoop();
}

// The trim tools' kernel bodies: where a curve meets a solid or a surface and the
// split of a surface by curves are answered by the kernel, a surface piece under a
// pick by the surface's own pick.
class ProgramTrimBodies : public TrimBodyPort {
  public:
    bool PieceAtPick(EntData* piece, const Pt3D& pick) override {
        bool found = false;
        // The return value tells whether the surface pick could decide, and found tells what it
        // decided. Only an undecided pick goes to the base class, so a definite no is kept.
        return program_SurfacePieceAtPick(piece, pick, &found) ? found
                                                               : TrimBodyPort::PieceAtPick(piece, pick);
    }
    int IntersectCurveBody(EntData* curve, EntData* body, Pt3D* out, int capacity) override {
        int16_t count = 0;
        // Clamped before narrowing, so a capacity of 40000 becomes 32767 and -1 becomes 0 instead
        // of wrapping.
        const auto room = static_cast<int16_t>(std::clamp(capacity, 0, static_cast<int>(INT16_MAX)));
        // When the kernel call answers 0 the result is no points, whatever count holds.
        return GEI_CurveSurfacePoints(body, curve, room, out, &count) != 0 ? count : 0;
    }
    // One free surface per face of the imprinted body, not in the model: the trim
    // keeps some of them inside its command.
    bool SplitSurface(EntData* surface, const std::vector<EntData*>& curves,
                      std::vector<EntData*>* pieces) override {
        std::vector<tvk::BodyPtr> sheets;
        if (pieces == nullptr || GEI_SplitByTools(surface, curves, &sheets) == 0)
            return false;
        for (const tvk::BodyPtr& sheet : sheets) {
            // A piece that gets its body is handed over through the pieces list, and the caller
            // then owns it.
            auto* piece = new ASurfClass();
            piece->SetSubType(ASURF_FREE);
            // A sheet whose body cannot be placed is dropped and the others go on, so three sheets
            // can yield two pieces.
            if (GEI_ReplaceBody(piece, KernelObject::OfBody(sheet), false) == 0) {
                delete piece;
                continue;
            }
            piece->Update();
            pieces->push_back(piece);
        }
        // The list is appended to and never cleared, so it must come in empty for true to mean
        // that this split produced something.
        return !pieces->empty();
    }
};

ProgramTrimBodies g_trimBodies;

}  // namespace

void program_InstallDrawTools() {
    line_ResetState();
    line_ResetStamps();
    line_SetPointTool(point_PointTool);
    line_RegisterPalette();
    tool_SetEntry(TOOL_MAIN, LINE_PALETTE_ID, RunLinePalette);
    circle_ResetState();
    circle_RegisterPalettes();
    tool_SetEntry(TOOL_MAIN, CIRCLE_PALETTE_ID, RunCirclePalette);
    tool_SetEntry(TOOL_MAIN, ARC_PALETTE_ID, RunArcPalette);
    ellipse_ResetState();
    ellipse_RegisterPalette();
    tool_SetEntry(TOOL_MAIN, ELLIPSE_PALETTE_ID, RunEllipsePalette);
    trim_ResetState();
    trim_SetBodyPort(&g_trimBodies);
    trim_RegisterPalette();
    tool_SetEntry(TOOL_MAIN, TRIM_PALETTE_ID, RunTrimPalette);
}

void program_RemoveDrawTools() {
    tool_SetEntry(TOOL_MAIN, TRIM_PALETTE_ID, {});
    trim_UnregisterPalette();
    trim_SetBodyPort(nullptr);
    tool_SetEntry(TOOL_MAIN, ELLIPSE_PALETTE_ID, {});
    ellipse_UnregisterPalette();
    ellipse_ResetState();
    tool_SetEntry(TOOL_MAIN, ARC_PALETTE_ID, {});
    tool_SetEntry(TOOL_MAIN, CIRCLE_PALETTE_ID, {});
    circle_UnregisterPalettes();
    circle_ResetState();
    tool_SetEntry(TOOL_MAIN, LINE_PALETTE_ID, {});
    line_UnregisterPalette();
    line_SetPointTool(nullptr);
    line_ResetState();
}

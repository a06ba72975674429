// What the palette layer needs of subsystems built after it, and the
// builders through which the other subsystems make their palettes at start-up.
//
// PaletteServices is one installable interface whose defaults are harmless:
// no keyboard shortcut has a key and the skin has no element (palettes then
// draw their plain pictures). The keyboard shortcut sets and the skin
// settings install their answers when they land; tests install fakes.
//
// The palette builders of the tool families (the sub-palettes of the Tools
// bar, the Surfaces and Solids palettes, the "Show:", "Light:", "Symbols:"
// palettes, ...) register themselves in a table of start-up steps; the
// start-up build calls the registered ones in the table's order and the
// shut-down calls their release step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "modeling/cad_entities/entity/flagdata.h"

class PaletteServices {
  public:
    virtual ~PaletteServices() = default;

    // KEY_GetShortcutKey(menu id, option, item): the key of the catalogue
    // row as a signed 8-bit code (33..127 a character, -16..-2 F1..F15); 0
    // when the row has no key.
    virtual int8_t ShortcutKey(int16_t /*menuId*/, int16_t /*option*/, int16_t /*item*/) { return 0; }

    // ---- the skin of palette buttons ----
    // Whether the current skin has the element (0..4 buttons, 7 the list
    // background, 9 the palette background).
    virtual bool SkinHasElement(int /*element*/) { return false; }
    // The palette background of element 9; false without it.
    virtual bool SkinPaletteColor(Color8* /*color*/) { return false; }
    virtual bool SkinPictureReady(int /*picture*/, int /*element*/) { return false; }
    // state 1 normal, 2 pressed, 3 list; the size class of the palette.
    virtual bool SkinPreparePicture(int /*picture*/, int /*element*/, int /*state*/, int /*width*/,
                                    int /*height*/, int /*sizeClass*/) {
        return false;
    }
    // False when nothing was drawn.
    virtual bool SkinDrawPicture(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/, int /*picture*/,
                                 int /*element*/) {
        return false;
    }
};

// The installed services (a default instance when none is installed). The
// caller keeps ownership; null restores the default.
PaletteServices& palette_Services();
void palette_SetServices(PaletteServices* services);

// Start-up steps of the palette build that other subsystems fill, in the
// order the build runs them.
enum PaletteBuildStep : int {
    // The Tools bar's neighbours, built before the sub-palettes.
    PALETTE_STEP_SURFACES = 0,  // the "Surfaces:" palette (120)
    PALETTE_STEP_SOLIDS,        // the "Solids:" palette (130)
    PALETTE_STEP_PEN_DEFAULTS,  // the default pen and fill from the preferences
    // The sub-palettes, in their fixed order.
    PALETTE_STEP_SELECT_FLYOUT,  // "Select:" under Tools item 0
    PALETTE_STEP_LINE_FLYOUT,    // lines under item 1
    PALETTE_STEP_POINTS,         // the point palette
    PALETTE_STEP_CIRCLE_FLYOUT,  // "Circle:" under item 3
    PALETTE_STEP_ARC_FLYOUT,     // arcs under item 2
    PALETTE_STEP_ELLIPSE_FLYOUT,
    PALETTE_STEP_SPLINE_FLYOUT,
    PALETTE_STEP_CORNER_FLYOUT,
    PALETTE_STEP_OFFSET_FLYOUT,
    PALETTE_STEP_DRAWING_VIEWS,  // palette 150
    PALETTE_STEP_ASSEMBLY,       // palette 201
    PALETTE_STEP_TRIM_FLYOUT,
    PALETTE_STEP_XFORM_FLYOUT,
    PALETTE_STEP_TEXT_FLYOUT,   // released at shut-down (its table of entries)
    PALETTE_STEP_DIMEN_FLYOUT,  // released at shut-down (its dimension standards)
    PALETTE_STEP_POLYGON_FLYOUT,
    PALETTE_STEP_SYMBOLS,      // palette 140
    PALETTE_STEP_SHOW,         // palette 114
    PALETTE_STEP_LIGHT,        // palette 112, released at shut-down
    PALETTE_STEP_CONSTRAINTS,  // palette 206
    // After the kernel start: the view-tools palette 3 pixels below the Tools bar.
    PALETTE_STEP_VIEW_TOOLS,
    PALETTE_STEP_COUNT
};

struct PaletteBuilder {
    std::function<void()> build;
    std::function<void()> release;  // shut-down; may be empty
};

// Registers (an empty builder removes) the builder of a step.
void palette_SetBuilder(PaletteBuildStep step, PaletteBuilder builder);
// Runs the build, or the release, of a step when one is registered.
void palette_RunBuilder(PaletteBuildStep step);
void palette_RunRelease(PaletteBuildStep step);

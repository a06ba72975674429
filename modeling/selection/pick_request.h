// PickRequest: what a pick may take and how it behaves (the entity-type and
// named-colour filters, the behaviour switches, the sub-element flags and the
// counts), and SelectFilter, which edits the type filter. Every tool copies
// the selection mask that the selection set holds into a request of its own,
// narrows it and hands it to the pick; the entities' pick operations read it.
// Requests live in memory only; they are never written to a file.
#pragma once

#include <array>
#include <cstdint>

// Entries of the entity-type filter (type codes 0 to 40) and of the colour
// filter (named-colour indices 0 to 512).
inline constexpr int PICK_TYPE_ENTRIES = 41;
inline constexpr int PICK_COLOR_ENTRIES = 513;

// Bits of the sub-element flags.
inline constexpr uint32_t PICK_SUB_EDGES = 2;
inline constexpr uint32_t PICK_SUB_FACES = 4;
inline constexpr uint32_t PICK_SUB_BODY_PARTS = 16;  // edges and faces of solids and surfaces

// String id of the prompt's hint that Shift picks more.
inline constexpr uint32_t PICK_STR_SHIFT_HINT = 912;

struct PickRequest {
    // One byte per entity type code; non-zero allows the type. Entry 1 stands
    // for the curve group (see SelectFilter::Set).
    std::array<uint8_t, PICK_TYPE_ENTRIES> typeFilter;
    // One byte per named-colour index; read only from the selection mask.
    std::array<uint8_t, PICK_COLOR_ENTRIES> colorFilter;
    uint8_t reserved0 = 0;
    uint8_t includeUnshown = 0;  // entities whose shown byte is 0 qualify too
    uint8_t keepAndCollect = 0;  // picking a selected entity adds; hit tests collect every hit
    uint8_t reserved1 = 0;
    uint8_t clearAtEnd = 0;          // the selection is cleared when the pick loop ends
    uint8_t startFromSelection = 0;  // the pick loop starts from the entities already selected
    uint8_t includeLocked = 0;       // locked entities qualify too
    uint8_t reserved2 = 0;
    uint8_t selectionValue = 1;  // written into each picked entity's selected byte
    uint8_t subtypeFilter = 0;   // non-zero: only entities of this subtype (and an allowed type)
    uint32_t subElements = 32;   // PICK_SUB_* bits; 1, 8 and 32 are read by solids and surfaces
    uint8_t reserved3 = 0;
    int16_t minimumCount = 1;      // new records after which the pick loop ends
    int16_t maximumCount = 32000;  // upper bound the tool expects
    uint8_t pickVertices = 0;      // the pick operations test definition points
    uint8_t pickOutline = 1;       // the pick operations test their drawn outline
    uint8_t reserved4 = 0;
    uint8_t reserved5 = 0;
    uint8_t shiftHint = 1;        // with a maximum above 1: the Shift hint and handler
    uint8_t filterIndicator = 1;  // the filter cursor during the pick
    uint8_t nearestHit = 0;       // of several hits, the one nearest the viewer without asking
    uint8_t reserved6 = 1;
    uint8_t endWhenShiftUp = 0;  // the loop ends after a pick made without Shift
    uint8_t reserved7 = 0;
    uint8_t reserved8 = 1;
    uint8_t addSketches = 0;   // a picked curve also offers its sketch
    uint8_t boxTolerance = 0;  // the box test also takes an entity enclosing the shrunk pick box
    uint8_t cursorOption = 0;  // option 0 of the snap state while the loop runs
    uint8_t snapToEvery = 0;   // the snap state's class filter is 0 while the loop runs

    // The selection mask's start values: every type and colour allowed, the
    // switches at their defaults.
    PickRequest() {
        typeFilter.fill(1);
        colorFilter.fill(1);
    }

    // Whether every entry of the type filter allows its type.
    bool AllTypesAllowed() const;
};

// Modes of SelectFilter::Set.
inline constexpr int SELFILTER_CLEAR_ALL = 0;
inline constexpr int SELFILTER_SET = 1;
inline constexpr int SELFILTER_CLEAR = 2;
inline constexpr int SELFILTER_ONLY = 3;

struct SelectFilter {
    // Edits the type filter: mode 0 clears all entries, 1 sets entry index,
    // 2 clears it, 3 clears all and sets it; other modes do nothing. Index 1
    // (the curve group) also sets or clears the curve types 8 to 13, 16 and 17.
    // An index outside 0..40 changes nothing for the modes 1 to 3 (mode 3 still
    // clears all).
    static void Set(PickRequest& request, int index, int mode);
};

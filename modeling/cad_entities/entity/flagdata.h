// The common header of every entity (its colour and pen are the value types
// of modeling/appstate/pen.h): the FlagData record with type code, ids, layer, state bytes and flag word, the
// table of entity type codes, and the one global counter of entity ids.
//
// Accessor convention of the state queries: an argument of 255 asks for the
// stored value; any other value asks whether the stored value equals it.
// Setters store unconditionally. The file records ("RGB8", "tsLineFont",
// "FlagData") go through the typed field stream; the save generation selects the
// record versions written.
#pragma once

#include <cstdint>
#include <cstdio>

#include "modeling/appstate/pen.h"

// Type codes of the entity classes, as their constructors set them. No class has
// code 0 or 1; the entity lists refuse code 0.
enum EntTypeCode : int32_t {
    ENT_TYPE_NONE = 0,
    ENT_SURF = 2,
    ENT_MESH = 3,
    ENT_SOLID = 4,
    ENT_TEXT = 5,
    ENT_OLD_DIMENSION = 6,
    ENT_POLY = 7,
    ENT_POINT = 8,
    ENT_LINE = 9,
    ENT_CIRCLE = 10,
    ENT_CONIC = 11,
    ENT_SPLINE = 12,
    ENT_ELLIPSE = 13,
    ENT_MATERIAL = 14,
    ENT_ASURF = 15,
    ENT_ACURVE = 16,
    ENT_BSPL = 17,
    ENT_GENERIC = 18,
    ENT_SYMBOL = 21,
    ENT_GROUP = 22,
    ENT_VIEW = 23,
    ENT_CP = 24,
    ENT_LIGHT = 25,
    ENT_PICT = 26,
    ENT_HOTBUTTON = 28,
    ENT_SOUND = 29,
    ENT_AUXVIEW = 31,
    ENT_DIMENSION = 33,
    ENT_RENDER_PROPS = 34,
    ENT_MODEL_RENDER_PROPS = 35,
    ENT_RENDER_DECAL = 36,
    ENT_HATCH = 37,
    ENT_CALCULATION = 38,
    ENT_DCM = 39,
    ENT_ATTRIBUTE = 40,
};

// Flag-word bits with a meaning of their own; other bits are kept and stored unchanged.
inline constexpr uint32_t FLAG_PEN_UNSCALED = 0x80000000u;  // pen sizes not scaled by the drawing view
inline constexpr uint32_t FLAG_REGEN_GUARD = 0x10000000u;   // set while the entity regenerates

// Delete states.
inline constexpr uint8_t ENT_LIVE = 0;
inline constexpr uint8_t ENT_TEMPORARY = 1;  // purged by the model list
inline constexpr uint8_t ENT_DELETED = 2;    // deleted but kept for undo

// The query argument that asks for the stored value.
inline constexpr uint8_t ENT_QUERY_VALUE = 255;

// The one global counter of entity ids: 1 at program start; every new or
// duplicated header takes its value and increments it.
int32_t ent_GetNextEntityId();
void ent_SetNextEntityId(int32_t next);

// The common header embedded in every entity.
class FlagData {
  public:
    // Pen defaults; the rest zero until Init.
    FlagData();

    // Fills the defaults: display mode 2, shown 1, redraw mark 1, a new entity
    // id, the current layer, the application's default pen and display options.
    // A null record does nothing.
    static void Init(FlagData* record);
    // Copies src onto dst (pen included), gives the copy a new id and clears
    // its selected byte; while a symbol is edited the copy goes onto the symbol
    // construction layer. A null src initialises dst.
    static void Duplicate(FlagData* dst, const FlagData* src);
    // Sets the id counter back to 1 (the last drawing window has closed).
    static void ResetIdCounter();

    // ---- state queries (255 = value, else equality as 0/1) and setters ----
    uint8_t DeleteState(uint8_t v = ENT_QUERY_VALUE) const { return Query(deleteState, v); }
    uint8_t IsSelected(uint8_t v = ENT_QUERY_VALUE) const { return Query(selected, v); }
    uint8_t NeedsRegen(uint8_t v = ENT_QUERY_VALUE) const { return Query(needsRegen, v); }
    void SetDeleteState(uint8_t v) { deleteState = v; }
    void SetSelected(uint8_t v) { selected = v; }
    void SetNeedsRegen(uint8_t v) { needsRegen = v; }

    void SetBits(uint32_t mask) { flags |= mask; }
    void ClearBits(uint32_t mask) { flags &= ~mask; }
    // all != 0: every bit of mask set; else any bit.
    bool TestBits(uint32_t mask, int all) const { return all ? (flags & mask) == mask : (flags & mask) != 0; }

    // Record "FlagData": version 3 (generation 0-1), 4 (2-5) or 5. Read accepts
    // versions 1..5 and clears the selected byte. 0 for a missing stream or an
    // unaccepted version; 0 too when the stream has failed.
    int Write(FILE* stream, signed char mode, int generation) const;
    int Read(FILE* stream, signed char mode);

    bool operator==(const FlagData& o) const;

    // Fields, in record order.
    int32_t typeCode = 0;
    uint8_t subType = 0;
    uint8_t displayMode = 0;
    int8_t ownerSubType = 0;
    int32_t ownerViewId = 0;
    uint8_t needsRegen = 0;
    uint8_t auxIndex = 0;
    uint8_t hiddenState = 0;
    int32_t entityId = 0;
    int16_t currentPoint = 0;  // on file: the entity's link count
    int16_t layer = 0;
    uint8_t shown = 0;
    uint8_t deleteState = 0;
    uint8_t selected = 0;
    uint8_t redrawMark = 0;
    uint8_t spare = 0;
    LineFont pen;
    uint8_t displayOptions = 0;  // bit 0: def points shown; bits 1, 2: invalidate the whole view
    uint32_t flags = 0;
    // The 16-bit pick mark: a scratch word that tools and queries use as a mark (lines
    // of hidden-line pictures: 1 when a piece of a circle or ellipse joined them). Not
    // part of the record on file.
    int16_t pickMark = 0;
    // The pick lock: picking passes over the entity unless the request takes
    // locked entities (a tool keeps its own inputs out of its later picks). Not
    // part of the record on file.
    uint8_t pickLock = 0;

  private:
    // The fields after the version of a binary record, decoded from a few block reads.
    int ReadBinaryFields(FILE* stream, int version);
    static uint8_t Query(uint8_t stored, uint8_t v) {
        return v == ENT_QUERY_VALUE ? stored : static_cast<uint8_t>(stored == v ? 1 : 0);
    }
};

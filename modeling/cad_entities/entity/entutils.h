// Small services on entities shared by several subsystems: counting a list's
// entities by layer or state, the pen scale of drawing views, classification for
// the pen pages, a 2D point-in-triangle test, 16-bit bit helpers, the display
// blend record of solids and kernel surfaces, and the repair of far coordinates.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "modeling/cad_entities/entity/flagdata.h"

class EntData;
class EntListClass;

// Selectors of entlist_CountOnLayer.
inline constexpr int ENT_COUNT_ALL = -1;
inline constexpr int ENT_COUNT_SELECTED = -2;
inline constexpr int ENT_COUNT_LIVE_SHOWN = -3;   // live, hidden state 0
inline constexpr int ENT_COUNT_LIVE_HIDDEN = -4;  // live, hidden state nonzero

// The number of entities of list (the model list when null) that match the
// selector; a selector >= 0 counts live entities on that layer whose hidden
// state is 0 or 2.
int32_t entlist_CountOnLayer(int selector, const EntListClass* list);

// Whether the entity has a font, and its id.
bool ent_GetFontId(int32_t type, int subType, const EntData* entity, int16_t* id);
bool ent_EntityFontId(const EntData* entity, int16_t* id);

// The entity's pen weight, or the fallback without an entity.
float ent_GetPenWeight(const EntData* entity, float fallback);

// Marks the fonts in use in the font table: the default text and dimension
// fonts, then the font of every visible model entity that has one. Gives the
// number of entities whose font was found (0 without a model list).
int32_t font_MarkUsedFonts();

// Moves the visible render decals of a solid's feature chain onto target.
// True when any decal moved; nothing for a missing solid or target or when they
// are the same.
bool solid_CopyDecals(EntData* solid, EntData* target);

// 1 for no entity, no owner view, or flag bit 0x80000000; else the drawing view's scale.
double ent_GetLineWidthScale(const EntData* entity, const EntData* auxView);
// false when a <= 1e-6; factor b / a (b > 1e-6) or a; true when |factor - 1| > 1e-8.
bool ent_PenScaleFactor(double* factor, double a, double b);
// Rescales the pens of the visible model entities owned by drawing view viewId
// (flag bit 0x80000000 clear); gives the number updated.
int32_t auxview_ScaleEntityPens(int32_t viewId, double oldScale, double newScale);

// Reverses the lights linked to the entity (link kind 127); redraws when any was.
void ent_ReverseLinkedLights(EntData* entity);

// The curve category or a polygon.
bool ent_IsCurveOrPolygon(const EntData* entity);
// That, or text, dimensions (old and new), drawing views and hatches.
bool ent_HasLineAttributes(const EntData* entity);

// Strictly inside the triangle (a point on an edge's line, or a degenerate
// triangle, is not).
bool geom_PointInTriangle2D(const float p[2], const float a[2], const float b[2], const float c[2]);

// Bit helpers on 16-bit words.
bool bits_Test(uint16_t word, uint16_t mask, int all);
bool bits_TestBit(uint16_t word, int n);
uint16_t bits_SetBit(uint16_t word, int n, bool on);
uint16_t bits_ClearBit(uint16_t word, int n);

// The display blend record of solids and kernel surfaces.
class DisplayBlendRecord {
  public:
    DisplayBlendRecord() { Init(); }
    // Everything zero, percentages 100; buffers are not freed.
    void Init();
    void FreeBuffers();
    // Frees own buffers, copies the value, flags and percentages (not the buffers).
    void Copy(const DisplayBlendRecord& from);
    // Version 1, flags C, A, B, percentages C, A, B. Nothing for a null stream or mode 0.
    bool Write(FILE* stream, signed char mode) const;
    bool Read(FILE* stream, signed char mode);
    // False when the render mode blends and a resulting weight exceeds 0.99.
    bool IsDrawable(bool renderBlends) const;

    std::unique_ptr<unsigned char[]> buffers[3];
    int32_t value = 0;
    uint8_t flagA = 0, flagB = 0, flagC = 0;
    double percentA = 100, percentB = 100, percentC = 100;
};

// Whether a coordinate, radius or length (or each coordinate of a point) is a
// number within the model's range: the bound of platform/kernel/bodies/model_range.h,
// which the kernel's calls and its blocks keep to, for every record reader.
bool ent_InModelRange(double value);
bool ent_InModelRange(const Pt3D& p);

// Sets every def-point coordinate of one entity beyond +-1e12, and every NaN,
// to 0: the points are recorded for undo first (when a command is open) and the
// entity is updated afterwards. Gives the number of coordinates repaired (0:
// nothing recorded or changed). The model-wide repair (entlist_ClampFarPoints,
// with the model extents) runs this on each entity and reports the total.
int32_t ent_ClampFarPoints(EntData* entity);

// How every blend and chamfer kind makes its feature solid and how values
// typed into the edit bar change an existing one.
//
// Creation: the feature is linked to its source (LINK_SOLID_FILLET, state 4)
// and further inputs, the source erased, the feature appended and built.
// A feature that does not build leaves nothing behind: its links go, it
// leaves the model list and is destroyed, the source is drawn again and the
// history is as it was. A built one becomes one undo command (the sources
// hidden, the feature recorded as new), is drawn and attached to the edit bar.
//
// Re-application, as every typed change of a solid (typed_change.h): values
// that are those in force record nothing; others are one command that
// records the feature's parameters, writes the values into the feature and
// its records and rebuilds it and what depends on it; when the rebuild
// fails, the command is taken back, so feature, body, ids and both undo
// lists are as before. What is rewritten follows the feature's own subtype,
// mode and option.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"
#include "modeling/tools/solids/feature_step.h"

class BlendSolidClass;
class EntData;
class SolidClass;

struct BlendCreation {
    SolidClass* feature = nullptr;  // owned by the step from the call on
    EntData* source = nullptr;
    std::vector<SolFeatureInput> inputs;  // a second solid (state 1) or a curve (state 4)
    std::vector<EntData*> alsoHidden;     // further sources hidden with the feature's command
    uint32_t undoText = 0;
    bool copyDisplay = true;  // the source's display attributes copied before the build
    bool eraseSource = true;  // the source erased before the build (drawn again on failure)
    bool attachToBar = true;  // the kept feature attached to the edit bar
    bool linked = false;      // the caller linked the source and inputs already
};

// The creation sequence; the kept feature, or null (nothing left behind).
SolidClass* soltool_CreateBlendFeature(BlendCreation& creation);
// A half-made feature that never reached the model: links removed, destroyed,
// the source drawn again when it was erased.
void soltool_DiscardBlendFeature(SolidClass* feature, EntData* source, bool sourceErased);

// A new feature solid, or null after the out-of-memory report.
BlendSolidClass* soltool_NewBlendSolid();
SolidClass* soltool_NewPlainSolid();

// The feature the blend bar and the equal-distance chamfer bar change: the
// remembered edited feature while it is live, else the bar's own entity.
SolidClass* soltool_EditedOrAttached();
// The bar's entity while it is a live visible solid.
SolidClass* soltool_BarFeature();

// Re-applies the shared blend values to the feature (see the file comment);
// true when the feature holds them afterwards (rebuilt with them, or they
// were in force already), false when the kernel refused them or there is no
// feature. withSecond: the edge blend's second value too.
bool soltool_ReapplyBlend(SolidClass* feature, uint32_t undoText, bool withSecond = false);
// The same for a chamfer, by its subtype and option: the corner and
// fixed-width kinds take the first distance into their records too; the
// kind of distances at points takes nothing from one typed distance.
bool soltool_ReapplyChamfer(SolidClass* feature, uint32_t undoText);

// The Control-key hook that turns the attached blend or chamfer to its other
// side (value7) on the key's release, as one undo command; 1 when it did.
int16_t soltool_ToggleBlendSide(int16_t keyState);
// The Control-key hooks that open the Advanced Blend Options dialog (blend
// and chamfer form) on the key's release; 1.
int16_t soltool_BlendOptionsKey(int16_t keyState);
int16_t soltool_ChamferOptionsKey(int16_t keyState);
// Installs (null removes) the Control-key hook.
void soltool_SetControlHook(int16_t (*hook)(int16_t));
// Clears the application state's Control-and-Shift stamp.
void soltool_ClearControlShiftStamp();

// Edge questions on the feature's source.
int16_t soltool_EdgeFaces(EntData* solid, int32_t edgeId, int32_t* face1, int32_t* face2);
// The ids of the edges that meet at the vertex lying at `point` within
// 0.000001 in each coordinate; none when no vertex does.
std::vector<int32_t> soltool_VertexEdgeIds(EntData* solid, const Pt3D& point);
// Draws the tangent chain of the edge in the highlight colour.
void soltool_DrawEdgeChain(EntData* solid, int32_t edgeId);

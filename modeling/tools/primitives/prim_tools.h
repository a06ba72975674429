// The primitive solid tools: entries (run by the Primitives group loop
// while the tool is current), method runs and value handlers of the edit
// bar. Each tool offers three methods (centre, axis or radius, box), keeps
// its remembered sizes for the program run and its method in the "Last Tools
// Options" (toolopt.h).
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class SolidClass;

// What the prism and the pyramid tool each remember.
struct PrimPolySizes {
    double radius = 1.0, radius2 = 1.0, height = 1.0;
    int16_t sides = 6;
    bool firstUse = true;
};

// What the tools remember while the program runs.
struct PrimToolSizes {
    PrimPolySizes prism, pyramid;
    // Block: size X, size Y, height.
    double blockX = 1.0, blockY = 1.0, blockHeight = 1.0;
    // Cylinder: base radius, second radius, height.
    double cylinderRadius = 1.0, cylinderRadius2 = 1.0, cylinderHeight = 1.0;
    // Sphere: the diameter.
    double sphereDiameter = 1.0;
    // Cone: base radius, second radius, height.
    double coneRadius = 1.0, coneRadius2 = 1.0, coneHeight = 1.0;
    // Ellipsoid: the diameters along X, Y and N, a vector dX, dY, dZ, the
    // semi-axes along Y and N.
    double ellipsoid[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    bool blockFirstUse = true, cylinderFirstUse = true, sphereFirstUse = true, coneFirstUse = true;
    bool ellipsoidFirstUse = true;
    // Torus: the ring and tube radii.
    double torusRing = 0.5, torusTube = 0.125;
    bool torusFirstUse = true;
    // Slab: the thickness and the draft angle in degrees.
    double slabThickness = 1.0, slabDraft = 0.0;
    bool slabFirstUse = true;
};
PrimToolSizes& primtool_Sizes();
// The sizes and first-use flags back to a program start (tests, a new run).
void primtool_ResetSizes();

// ---- block ----
inline constexpr uint32_t BLOCK_TEXT_MESSAGE = 4652;
void blocktool_Run();
void blocktool_RunMethod(uint8_t method);
int16_t blocktool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                 int16_t flag);
int16_t blocktool_OnAxisValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus, int16_t flag);
int16_t blocktool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus, int16_t flag);
// A solid chosen for editing: a block (120-122) shows its sizes in the bar,
// and typed sizes change it as one command, which rebuilds what depends on
// a block inside a feature chain too; sizes in force record nothing, and
// sizes the kernel refuses leave the block, the remembered sizes and the bar
// at the sizes in force. Any other solid is no block.
void blocktool_EditSelected(SolidClass* solid);
void blocktool_ShowSelectedValues(const SolidClass& block);
int16_t blocktool_OnSelectedValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                   int16_t flag);
SolidClass* blocktool_SelectedBlock();
// The "AutoRegen" preference the block's edit asks (off without one).
using PrimAutoRegenSource = bool (*)();
void blocktool_SetAutoRegenSource(PrimAutoRegenSource source);

// ---- cylinder ----
inline constexpr uint32_t PRIM_TEXT_ZERO_X = 3356;
inline constexpr uint32_t PRIM_TEXT_ZERO_Y = 3357;
inline constexpr uint32_t PRIM_TEXT_ZERO_HEIGHT = 3358;
void cylindertool_Run();
void cylindertool_RunMethod(uint8_t method);
int16_t cylindertool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                    int16_t flag);
int16_t cylindertool_OnAxisValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                  int16_t flag);
int16_t cylindertool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                 int16_t flag);

// ---- sphere ----
inline constexpr uint32_t SPHERE_TEXT_MESSAGE = 5299;
inline constexpr uint32_t SPHERE_TEXT_TITLE = 752;
void spheretool_Run();
void spheretool_RunMethod(uint8_t method);
int16_t spheretool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                  int16_t flag);
int16_t spheretool_OnRadiusValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                  int16_t flag);
int16_t spheretool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus, int16_t flag);

// ---- cone ----
void conetool_Run();
void conetool_RunMethod(uint8_t method);
int16_t conetool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus, int16_t flag);
int16_t conetool_OnAxisValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus, int16_t flag);
int16_t conetool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus, int16_t flag);

// ---- ellipsoid ----
void ellipsoidtool_Run();
void ellipsoidtool_RunMethod(uint8_t method);
int16_t ellipsoidtool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                     int16_t flag);
int16_t ellipsoidtool_OnAxisValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                   int16_t flag);
int16_t ellipsoidtool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                  int16_t flag);

// ---- prism and pyramid ----
void prismtool_Run();
void prismtool_RunCenter();
void prismtool_RunAxis();
void prismtool_RunBox();
int16_t prismtool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                 int16_t flag);
int16_t prismtool_OnAxisValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus, int16_t flag);
int16_t prismtool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus, int16_t flag);
void pyramidtool_Run();
void pyramidtool_RunMethod(uint8_t method);
int16_t pyramidtool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                   int16_t flag);
int16_t pyramidtool_OnAxisValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                 int16_t flag);
int16_t pyramidtool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus, int16_t flag);

// ---- torus ----
void torustool_Run();
void torustool_RunMethod(uint8_t method);
int16_t torustool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                 int16_t flag);
// The vector fields (3..5) count as edited when the focus is on one of them.
int16_t torustool_OnRadiusValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                 int16_t flag);
int16_t torustool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus, int16_t flag);

// ---- slab ----
// The most outline points (the closing copy of the first comes on top).
inline constexpr int16_t SLAB_MAX_POINTS = 500;
// Outlines picked as polylines (3 to 500 points, Enter, a key or the right
// button ends one), closed and swept to the remembered thickness with the
// remembered draft angle; typed values change the slab just made.
void slabtool_Run();
int16_t slabtool_OnValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus, int16_t flag);
// The key handler of the tool's run: the outline ends as with Enter.
int16_t slabtool_OnKey(int32_t key);
// The outline of picked points: made planar (from the fourth point on onto the
// plane of the first three), each point equal to the one kept before it
// dropped, with room for the closing copy.
std::vector<Pt3D> slabtool_Outline(const Pt3D* points, int count);

// The tools that combine or derive surfaces from whole surfaces and solids: the
// "SurfUtls:" palette's 2DBoolean, Join and Silhouette Curve, and the
// "SurfFeature:" palette's Offset.
//
// 2DBoolean and Join make one new surface linked to the picked inputs, which
// are hidden in the same undo command; Silhouette makes plain curves; Offset
// makes one offset surface per picked face (linked to its source) and one
// moved copy per picked plane, and a distance typed afterwards moves every one
// of them to that distance from its source as one undo command. A pick of the
// wrong kind makes nothing and leaves the selection and the undo history as
// they were.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/editbar/editbar.h"
#include "modeling/tools/surfaces/surftools.h"

class ASurfClass;
class EntData;
struct PickRequest;
struct PickResult;

// Texts.
inline constexpr uint32_t SURFTOOL_TEXT_BOOL_FIRST = 1485;
inline constexpr uint32_t SURFTOOL_TEXT_BOOL_SECOND = 1488;
inline constexpr uint32_t SURFTOOL_TEXT_JOIN_PICK = 1496;
inline constexpr uint32_t SURFTOOL_TEXT_JOIN_FAILED = 1532;
inline constexpr uint32_t SURFTOOL_TEXT_JOIN_TITLE = 1533;
inline constexpr uint32_t SURFTOOL_TEXT_JOIN_CLOSED = 1534;
inline constexpr uint32_t SURFTOOL_TEXT_JOIN_CLOSED_TITLE = 1535;
inline constexpr uint32_t SURFTOOL_TEXT_JOIN_UNDO = 38;
inline constexpr uint32_t SURFTOOL_TEXT_SILHOUETTE_PICK = 4805;
inline constexpr uint32_t SURFTOOL_TEXT_SILHOUETTE_POINTS = 4806;
inline constexpr uint32_t SURFTOOL_TEXT_SILHOUETTE_UNDO = 4807;
inline constexpr uint32_t SURFTOOL_TEXT_OFFSET_PICK = 1473;
inline constexpr uint32_t SURFTOOL_TEXT_OFFSET_EDIT_UNDO = 1433;
inline constexpr uint32_t SURFTOOL_TEXT_OFFSET_REFUSED = 6459;
inline constexpr uint32_t SURFTOOL_TEXT_OFFSET_UNDO = 1551;
inline constexpr uint32_t SURFTOOL_TEXT_OFFSET_LABEL = 222;

// The look of a surface made from another: its pen, layer and display mode,
// and from a kernel surface also its state code, reversed flag and isoline
// counts.
void surftool_CopySurfaceLook(const EntData* from, ASurfClass* to);

// ---- 2DBoolean ----
// The operations of the bar's three buttons.
enum SurfBooleanOp : int16_t { SURF_BOOLEAN_UNION, SURF_BOOLEAN_SUBTRACT, SURF_BOOLEAN_INTERSECT };
void surftool_2DBoolean();
// The Boolean surface of the two (first minus second for the subtraction),
// linked to both, which are hidden, in one undo command named by the
// operation; null (nothing made or recorded) when it does not build.
ASurfClass* surftool_MakeBoolean(EntData* first, EntData* second, int16_t operation);

// ---- Join ----
// The join options the tool starts with every time.
struct JoinToolOptions {
    double tolerance = 0.1;
    double secondTolerance = 0.0;
    int16_t simplify = 0;
    int16_t makeTolerant = 1;
};
JoinToolOptions& surftool_JoinOptions();
void surftool_Join();
// The joined surface of the surfaces (at least two, in pick order) with the
// options: linked to and hiding them in one undo command; *closed tells
// whether its body is closed. Null when they do not stitch (explained with
// SURFTOOL_TEXT_JOIN_FAILED), nothing made or recorded.
ASurfClass* surftool_JoinSurfaces(const std::vector<EntData*>& surfaces, bool* closed);
// The Control-key handler: Control released opens the Stitching Options on
// the join options (once at a time). Always 1.
int16_t surftool_JoinControlKey(int16_t flag);

// ---- Silhouette Curve ----
void surftool_Silhouette();
// The silhouette curves of the entities seen from `eye` towards `target`,
// in one undo command; the number of curves made.
int32_t surftool_MakeSilhouettes(const std::vector<EntData*>& entities, const Pt3D& eye, const Pt3D& target);

// ---- Offset ----
void surftool_Offset();
// The offsets of the picks now in the selection (faces of kernel surfaces and
// solids, planes); the number of entities made, all in one undo command.
int32_t surftool_OffsetApply(const PickRequest& request);
// The offsets of the picks (entity and face ids each) as the apply makes them.
int32_t surftool_OffsetPicks(const std::vector<PickResult>& picks);
// The bar's callback: field 0 is the distance; with `live` 0 it also moves the
// entities made since the tool started or since the last applied edit to that
// distance from their sources, in one undo command. A distance the kernel
// refuses for any of them leaves all of them and the undo history as they
// were, and the distance as it was.
int16_t surftool_OffsetEdited(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
// The entities made since the tool started or since the last applied edit.
struct OffsetMade {
    EntData* entity;
    // A plane copy's distance from its source plane along its normal.
    double distance;
};
std::vector<OffsetMade>& surftool_OffsetList();

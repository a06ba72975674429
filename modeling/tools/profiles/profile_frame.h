// What the profile-solid tools share: the switch that runs a tool by its code,
// and the four profile steps every tool takes.
//
//   profile_Pick          the user picks the profile, or the entities already
//                         selected are taken (the first step), then
//   profile_FromSelection turns the selection into one profile entity: a
//                         text, a sketch, a hidden copy of a picked face
//                         (surface subtype 57, linked to its solid by
//                         LINK_COPY) or a hidden planar region bounded by the
//                         picked curves (surface subtype 36), refusing open,
//                         crossing and non-planar outlines with the program's
//                         messages;
//   profile_LinkSelection links each picked curve to the region it bounds
//                         (LINK_PROFILE), so that moving a curve rebuilds
//                         region and solid;
//   profile_Release       discards a profile entity the tool made when no
//                         solid came of it.
// A region or face copy lives in the model from the moment it is made; the
// tool records it in the solid's own undo command (profile_MadeByTool), so
// undoing the solid removes it too. An open outline's ends can be shown as
// red, selected point markers, in an undo command of their own.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
class SolidClass;
class kelList;
struct PickRequest;

// Tool codes of profiletool_Dispatch.
inline constexpr int16_t PROFTOOL_LATHE = 8;
inline constexpr int16_t PROFTOOL_EXTRUDE = 9;
inline constexpr int16_t PROFTOOL_SWEEP = 10;
inline constexpr int16_t PROFTOOL_PIPE = 11;
inline constexpr int16_t PROFTOOL_LOFT = 12;
inline constexpr int16_t PROFTOOL_RIB = 13;
inline constexpr int16_t PROFTOOL_LIP = 14;
inline constexpr int16_t PROFTOOL_SWEEP_2_RAIL = 15;
inline constexpr int16_t PROFTOOL_CUTOUT = 21;
inline constexpr int16_t PROFTOOL_ADD = 22;
inline constexpr int16_t PROFTOOL_THIN = 40;
inline constexpr int16_t PROFTOOL_THICKEN = 41;

// The leave-flag value by which a value handler hands the solid it made from
// typed values to the running method.
inline constexpr uint8_t PROFTOOL_LEAVE_NEW_SOLID = 66;

// Messages and questions.
inline constexpr uint32_t PROFILE_TEXT_CROSSING = 1018;
inline constexpr uint32_t PROFILE_TEXT_CROSSING_TITLE = 1019;
inline constexpr uint32_t PROFILE_TEXT_MARKERS_UNDO = 3367;
inline constexpr uint32_t PROFILE_TEXT_NOT_PLANAR = 5021;
inline constexpr uint32_t PROFILE_TEXT_NOT_PLANAR_TITLE = 5022;
inline constexpr uint32_t PROFILE_TEXT_NOT_TRUETYPE = 5023;
inline constexpr uint32_t PROFILE_TEXT_NOT_TRUETYPE_TITLE = 5024;
inline constexpr uint32_t PROFILE_TEXT_OPEN_QUESTION = 5282;
inline constexpr uint32_t PROFILE_TEXT_OPEN_TITLE = 5283;
inline constexpr uint32_t PROFILE_TEXT_OPEN_MESSAGE_1 = 5284;
inline constexpr uint32_t PROFILE_TEXT_OPEN_MESSAGE_2 = 5285;
inline constexpr uint32_t PROFILE_TEXT_OPEN_MESSAGE_3 = 5286;
inline constexpr uint32_t PROFILE_TEXT_BUILD_ANYWAY = 5717;

// The construction kind of a planar region that covers its chain directly.
inline constexpr int16_t PROFILE_REGION_KIND = 10;
// The subtype of a sketch solid.
inline constexpr uint8_t PROFILE_SKETCH_SUBTYPE = 237;

// Runs the tool of the code until the user leaves it; the solid being edited
// is forgotten first. A code without a tool waits for a click.
void profiletool_Dispatch(int16_t code);
// A tool of a code; the program registers those that live outside this library.
using ProfileToolEntry = void (*)();
void profiletool_SetTool(int16_t code, ProfileToolEntry entry);

// The solid being edited (an extrusion, add-on or cutout put back into the
// edit bar): the value handlers change it in place of the attached solid.
SolidClass* proftool_EditingSolid();
void proftool_SetEditingSolid(SolidClass* solid);

// 1 when the text is in a TrueType font (its outlines are closed and can be
// covered); else message 5023 and 0 (a stroke-font text is no profile).
int16_t profile_CheckTrueTypeText(EntData* text);

// The first and second steps: 1 with *profile (and *faceId, 0 for none) set;
// 0 when nothing usable was picked or the user left. `request` receives the
// pick request used.
int16_t profile_Pick(PickRequest* request, EntData** profile, int32_t* faceId, int16_t textAllowed,
                     int16_t askNonPlanar);
// Whether the entities already selected can serve as a profile: the last
// visible selected entity in model order is a curve, polygon, group or text.
int16_t profile_SelectionUsable();
// The second step on the selection (see the file comment). With `preselected`,
// a single open curve or an open outline only clears the selection; without
// it an open outline is reported (profile_ReportOpenChain).
int16_t profile_FromSelection(EntData** profile, int32_t* faceId, int16_t preselected, int16_t askNonPlanar);
// The hidden copy of one face of a solid or surface, linked to it by
// LINK_COPY and appended to the model; 0 (nothing left behind) when the face
// cannot be copied or faceId is 0.
int16_t profile_FaceSheet(EntData* solid, int32_t faceId, EntData** profile);
// Asks whether to show the open ends; on yes they become red, selected point
// markers in one undo command. 1 when the user declined, else 0.
int16_t profile_ReportOpenChain(kelList* curves);
// Message 1018 when two curves of the list touch or cross. Always 0.
int16_t profile_ReportIntersections(kelList* curves);
// Whether the curves lie in one plane; message 5021 when not and `show` is set.
int16_t profile_CheckCoplanar(kelList* curves, int16_t show);
// Whether the curves close; the open ends are reported when not.
bool profile_CheckClosed(kelList* curves);
// The third step: each selected entity other than the profile is linked to a
// region profile (LINK_PROFILE) and appended to `out`. Nothing for a sketch.
void profile_LinkSelection(EntData* profile, kelList* out);
// The fourth step: a region or face copy the tool made, from which no solid
// came (so no undo record holds it), loses its links and is destroyed; texts
// and sketches are the user's and stay.
void profile_Release(EntData* profile);
// Writes the pick-lock byte of every entity of the list.
void profile_SetPickLock(kelList* entities, uint8_t value);

// Whether open-end markers were shown since the last call: the tool then
// leaves them selected at the end of its pass.
bool profile_TakeMarkersShown();
// Whether the profile is a region or face copy a tool made (recorded with the solid).
bool profile_MadeByTool(const EntData* profile);
// A profile made by a tool, recorded as created in the open undo command.
void profile_RecordMade(EntData* profile);
// The unit normal of the profile's plane; false when it has none.
bool profile_PlaneNormal(EntData* profile, int32_t faceId, Pt3D* normal);

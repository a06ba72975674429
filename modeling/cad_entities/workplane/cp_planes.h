// The planes of a document: which plane is active, the stored planes of the
// model list (the world plane, the current plane and the user's named planes),
// their lookup, creation, naming and deletion, and the work-plane menu (menu
// 133) with its three lists of named planes (make active, edit, delete).
//
// Stored planes are identified by entity id: the list entries remember the id
// of the plane each one stands for, so an entry still finds its plane after a
// rename or when two names differ only in case. Names of stored planes are kept
// unique without regard to case. Deleted planes stay in the model list in
// delete state 2 for undo and are skipped by every lookup.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/cad_entities/workplane/cp.h"

// The work-plane menu and its three lists of named planes.
inline constexpr int16_t CP_MENU = 133;
inline constexpr int16_t CP_LIST_ACTIVATE = 12;
inline constexpr int16_t CP_LIST_EDIT = 13;
inline constexpr int16_t CP_LIST_DELETE = 14;
// Subtype argument of cp_FindPlane that matches any plane.
inline constexpr uint8_t CP_ANY_SUBTYPE = 255;

// Looks up a live stored plane: by entity id when id >= 1, else by name
// (without regard to case) when one is given, else by subtype; subtype 255
// matches any. With create set and nothing found, a new plane (subtype 10 for
// 255) named `name` or else cp_DefaultName is appended to the model list; a
// name another plane already holds is not created twice. Null when nothing is
// found or created, with no model list, or with no name, subtype 255 and id <= 0.
CPClass* cp_FindPlane(const char* name, uint8_t subType, int32_t id, bool create);
// The first of "<string 4666>01" .. "<string 4666>99" that no live plane holds; "" after 99.
std::string cp_DefaultName();
// The current plane (subtype 0) and the world plane (subtype 1); found by
// subtype, created (with their names, strings 4668 and 4667) on request.
CPClass* cp_GetCurrentPlane(bool create);
CPClass* cp_GetGlobalPlane(bool create);
// A named plane (subtype 10) by name.
CPClass* cp_FindNamedPlane(const char* name, bool create);
// Whether a live plane other than `except` holds the name (without regard to case).
bool cp_NameTaken(const char* name, const CPClass* except);

// Makes a plane active: its plane record, entity id and subtype are copied into
// the active plane, which keeps its showAxes. Null means the world plane (not
// created); nothing happens when there is none or no active plane exists.
void cp_SetActive(CPClass* plane, bool redraw);
// The current plane (created when missing) gets the axes and the cursor point
// as origin and is made active with redraw.
void cp_SetCurrentFromAxes(const Pt3D& x, const Pt3D& y, const Pt3D& normal);

// N = X x Y normalised; false (N untouched) when X and Y do not span a plane.
// The one check of every path that builds a frame from two axes.
bool cp_SpanAxes(const Pt3D& x, const Pt3D& y, Pt3D* normal);

// Enables and checks the entries of menu 133 for a plane (null: the active plane).
void cp_UpdateMenu(CPClass* plane);
// Rebuilds the three lists of named planes.
void cp_BuildPlaneMenus();
// The entity id of the plane behind list entry n (1-based); 0 when none.
int32_t cp_PlaneMenuEntryId(int16_t entry);
// Carries out entry n of list 12, 13 or 14. Always 1.
int16_t cp_PlaneMenuCommand(int16_t subMenu, int16_t entry);
// Runs the work-plane dialog over a frame. After OK the axes must span a plane:
// otherwise the message 859 is shown and the answer is 0 with nothing written
// back. On OK: name (bounded by size), origin and the orthonormalised axes are
// written back and the answer is nonzero.
int cp_EditPlaneDialog(char* name, int size, Pt3D* x, Pt3D* y, Pt3D* normal, Pt3D* origin, bool currentPlane,
                       bool edit);
// Hook of the pointer handling for clicks on the axes icon: never hit.
int cp_HitAxesIcon(int x, int y);

// The display curves a kernel body shows as its wireframe (its edges,
// isolines and silhouettes), owned by the entity of the body: taking them from
// the kernel's curve list, tessellating the new ones, and their hit tests by
// pick box and by window. Solids and kernel surfaces keep their wireframe so.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/cad_entities/curves/curve.h"

class kelList;
struct PickRequest;

using WireCurves = std::vector<std::unique_ptr<CurveClass>>;

// Moves the curves of a kernel-made list into the owned list (anything that is
// not a curve is deleted); the list is left empty.
void wire_TakeCurves(kelList& made, WireCurves* into);

// Tessellates every curve from `from` on that is not a line and has no display
// points yet, with the mode and size given.
void wire_TessellateNew(WireCurves& curves, size_t from, int mode, double size);

// Whether the curve crosses the pick box: a line by its def points
// (Selection::HitTestCurve), any other curve by its display points
// (Selection::HitTestPolyline). The hit is tested into a scratch result; with
// `at`, the point of the curve where the box met it (world coordinates) is
// given there.
bool wire_CurveHit(CurveClass& curve, PickRequest* request, void* box, Pt3D* at = nullptr);

// Whether a window takes the curve: with the box selection taking only what it
// encloses (the preference), every point of it lies inside; else it crosses it.
bool wire_CurveInWindow(CurveClass& curve, PickRequest* request, void* box);

// The faces a window takes: those among faceIds (in that order, at most
// `limit`) of which every edge curve naming the face as one of its two faces
// lies in the window (wire_CurveInWindow). `hits` receives each edge curve's
// hit byte. Nothing when no curve is in the window.
std::vector<int32_t> wire_FacesInWindow(const WireCurves& edges, PickRequest* request, void* box,
                                        const std::vector<int32_t>& faceIds, size_t limit,
                                        std::vector<uint8_t>* hits);

// The curve entities' kernel services answered by the kernel interface: the
// program installs this in place of the curves' stand-in (curve_SetKernel).
#pragma once

class CurveKernel;

// The one instance that forwards the curve entities' kernel questions to the
// GEI_* curve calls (curve_edges.h).
CurveKernel& acis_CurveKernel();

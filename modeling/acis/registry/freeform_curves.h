// The free-form curve kinds (splines, B-splines, kernel-backed curves) registered
// with the kernel interface and the curve entities: their edge builders
// (curves/freeform.h, curves/kernel_curves.h), the maker of program curves from
// B-spline edges, the entity maker of kernel-backed curves, and the free-form kernel
// services through which the curve entities reach the kernel.
//
// Those services answer every kernel question of the free-form curves, their
// kernel fields in entity records among them (documents/record_data.h), so this sits
// above every other part of the kernel interface.
#pragma once

class FreeformKernel;

// The free-form kernel services of the curves over the GEI_* calls.
FreeformKernel& acis_FreeformKernel();

// Registers the builders of types 12, 16 and 17, the maker of curves from
// B-spline edges, the entity maker of kernel-backed curves and the curves'
// free-form kernel services; and removes them.
void acis_RegisterFreeformCurves();
void acis_UnregisterFreeformCurves();

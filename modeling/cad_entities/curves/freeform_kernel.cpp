// The installed free-form kernel services and their defaults (see freeform_kernel.h).
#include "modeling/cad_entities/curves/freeform_kernel.h"

namespace {

FreeformKernel g_default;
FreeformKernel* g_kernel = nullptr;

}  // namespace

FreeformKernel& curve_FreeformKernel() {
    return g_kernel != nullptr ? *g_kernel : g_default;
}

void curve_SetFreeformKernel(FreeformKernel* kernel) {
    g_kernel = kernel;
}

FreeformKernelScope::FreeformKernelScope(FreeformKernel* kernel) : previous_(g_kernel) {
    g_kernel = kernel;
}

FreeformKernelScope::~FreeformKernelScope() {
    g_kernel = previous_;
}

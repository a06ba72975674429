// The installed free-form kernel services and their defaults (see freeform_kernel.h).
#include "modeling/cad_entities/curves/freeform_kernel.h"

#include "modeling/base/fio.h"

namespace {

FreeformKernel g_default;
FreeformKernel* g_kernel = nullptr;

}  // namespace

int16_t FreeformKernel::WriteKernelField(CurveClass&, FILE* stream, signed char mode) {
    FIO_WriteShort(stream, mode, 0);
    return 0;
}

int16_t FreeformKernel::RestoreEntityBodies(CurveClass&, FILE* stream, signed char mode, long) {
    // Without the kernel no block can be read: the stream fails, and the reader
    // steps over the record when it knows where it ends.
    (void)mode;
    FIO_MarkFailed(stream, FIO_ERR_MALFORMED, "kernel data cannot be read without the kernel");
    return 0;
}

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

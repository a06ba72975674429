// The installed curve interfaces and their defaults (see curve_services.h).
#include "modeling/cad_entities/curves/curve_services.h"

#include <algorithm>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/curve.h"

namespace {

CurveKernel g_defaultKernel;
CurveKernel* g_kernel = nullptr;
CurveServices g_defaultServices;
CurveServices* g_services = nullptr;

}  // namespace

// Both the kernel field and the prepared edge are cleared, so neither can outlive the other.
void CurveKernel::DropBody(CurveClass& curve) {
    curve.KernelField() = {};
    curve.SetPreparedEdge(nullptr);
}

int CurveServices::curve_Intersect(CurveClass& a, CurveClass& b, Pt3D* out, int capacity) {
    if (out == nullptr || capacity <= 0)
        return 0;
    // The kernel reads the limit from the count's size, whatever its sign, and 16 bits hold no
    // more than 32767: a capacity of 50 is passed as -50, one of 40000 as -32767.
    int16_t count = static_cast<int16_t>(-std::min(capacity, 32767));
    curve_Kernel().IntersectCurves(a, b, out, &count);
    return count;
}

std::string CurveServices::GetText(int textId) {
    // Ids of 0 or less are not looked up; the cast would turn a negative one into a huge id.
    const char* text = textId > 0 ? IString_GetString(static_cast<uint32_t>(textId)) : nullptr;
    return text != nullptr ? text : "";
}

CurveKernel& curve_Kernel() {
    return g_kernel != nullptr ? *g_kernel : g_defaultKernel;
}

void curve_SetKernel(CurveKernel* kernel) {
    g_kernel = kernel;
}

CurveServices& curve_Services() {
    return g_services != nullptr ? *g_services : g_defaultServices;
}

void curve_SetServices(CurveServices* services) {
    g_services = services;
}

// The previous pointer is saved before it is replaced, so scopes nest if they end in reverse
// order. A null kernel selects the default for the scope.
CurveKernelScope::CurveKernelScope(CurveKernel* kernel) : previous_(g_kernel) {
    g_kernel = kernel;
}

CurveKernelScope::~CurveKernelScope() {
    g_kernel = previous_;
}

CurveServicesScope::CurveServicesScope(CurveServices* services) : previous_(g_services) {
    g_services = services;
}

CurveServicesScope::~CurveServicesScope() {
    g_services = previous_;
}

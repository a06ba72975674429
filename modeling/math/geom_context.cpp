// The installed geometry context and its do-nothing default.
#include "modeling/math/geom_context.h"

namespace {

GeomContext& DefaultContext() {
    static GeomContext context;
    return context;
}

GeomContext* g_installed = nullptr;

}  // namespace

GeomContext& GEOM_Context() {
    return g_installed != nullptr ? *g_installed : DefaultContext();
}

GeomContext* GEOM_SetContext(GeomContext* ctx) {
    GeomContext* before = g_installed;
    g_installed = ctx;
    return before;
}

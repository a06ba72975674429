// The primitive tools' remembered sizes (see prim_tools.h).
#include "modeling/tools/primitives/prim_tools.h"

PrimToolSizes& primtool_Sizes() {
    static PrimToolSizes sizes;
    return sizes;
}

void primtool_ResetSizes() {
    primtool_Sizes() = PrimToolSizes();
}

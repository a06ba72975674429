// The application-wide last-error code (see lasterror.h).
#include "modeling/base/lasterror.h"

namespace {
int gLastError = SYS_ERR_NONE;
}  // namespace

int SYS_GetLastError() {
    return gLastError;
}

void SYS_SetLastError(int code) {
    gLastError = code;
}

// The application-wide last-error code.
//
// Operations that fail without a return channel of their own (a raw allocation,
// a file write) leave a code here for the caller to inspect. The code belongs to
// the application state object; until that object exists it lives on its own
// here, and the state object will forward to these two calls.
#pragma once

// A raw allocation could not be satisfied.
inline constexpr int SYS_ERR_OUT_OF_MEMORY = -100;
// A write to a file failed.
inline constexpr int SYS_ERR_WRITE = -34;
// No error recorded.
inline constexpr int SYS_ERR_NONE = 0;

int SYS_GetLastError();
void SYS_SetLastError(int code);

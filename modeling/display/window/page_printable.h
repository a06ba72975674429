// Where the page setups' printable page comes from once the print page layout
// installs its answer: page_PrintableSize and page_PrintableSizeFor ask the
// hook first, and ask the default printer directly only without one (or when
// it cannot answer).
#pragma once

#include <cstdint>

using PagePrintableSizeHook = bool (*)(int16_t landscape, double* width, double* height);
// Null removes the hook.
void page_SetPrintableSizeHook(PagePrintableSizeHook hook);

// The marker style dialog of the point tools: the dialog toolkit's point-style
// chooser. Kept apart from the point headers, whose style constants the
// chooser's header declares again under its own names.
#include "modeling/tools/points/point_style.h"

#include "modeling/ui/templates/templates.h"

bool point_ChooseStyle(int16_t* style) {
    return dlg_PointStyle(style) == 1;
}

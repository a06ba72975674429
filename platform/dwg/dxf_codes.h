// The value type of each DXF group code, as the DXF reference assigns them;
// the reader parses and the writer formats values by it.
#pragma once

namespace dwg {

enum class GroupKind { Text, Real, Int16, Int32, Int64, Bool, Binary };

GroupKind KindOf(int code);

}  // namespace dwg

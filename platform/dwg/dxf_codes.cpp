/*
 * Sorts a group code into its value type by testing number ranges one after another. The ranges do
 * not overlap, so their order does not affect the result.
 */
#include "platform/dwg/dxf_codes.h"

namespace dwg {

GroupKind KindOf(int code) {
    if (code >= 10 && code <= 59)
        return GroupKind::Real;
    if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
        (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070))
        return GroupKind::Int16;
    if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) || (code >= 440 && code <= 459) ||
        code == 1071)
        return GroupKind::Int32;
    if (code >= 160 && code <= 169)
        return GroupKind::Int64;
    if ((code >= 110 && code <= 149) || (code >= 210 && code <= 239) || (code >= 460 && code <= 469) ||
        (code >= 1010 && code <= 1059))
        return GroupKind::Real;
    if (code >= 290 && code <= 299)
        return GroupKind::Bool;
    if ((code >= 310 && code <= 319) || code == 1004)
        return GroupKind::Binary;
    // A code that no range above claims is text, negative codes included; 5 and 330, for example,
    // end up here.
    return GroupKind::Text;
}

}  // namespace dwg

// Kind names of entities from the language table.
#include "modeling/cad_entities/entity/enttypes.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/flagdata.h"

namespace {

// Builds the name shown for an entity in three stages: type and subtype select a language-table
// id, the id is looked up as text, and the text is copied into a buffer with an optional number
// behind it. kGenericText is the id given to a type code that the switch does not list. The
// display name prefers names the entity itself can supply and ends in a fixed placeholder. Both
// name builders return a pointer, and callers must read that, because it need not be the buffer
// they passed.
constexpr int32_t kGenericText = 3609;

}  // namespace

int32_t ent_TypeNameTextId(int32_t type, int subType) {
    switch (type) {
        case 1:
            return 3616;
        case ENT_SURF:
            return subType == 10 ? 3864 : (subType == 73 ? 4962 : 3611);
        case ENT_MESH:
            return 3622;
        case ENT_SOLID:
            return 3621;
        case ENT_TEXT:
            return 3624;
        case ENT_OLD_DIMENSION:
        case ENT_DIMENSION:
            return 3625;
        case ENT_POLY:
            return 3623;
        case ENT_POINT:
            // A subtype outside the four listed still gets a point name, 3643, and not the generic
            // text.
            switch (subType) {
                case 0:
                    return 3642;
                case 20:
                    return 3641;
                case 21:
                    return 3640;
                case 53:
                    return 5474;
                default:
                    return 3643;
            }
        case ENT_LINE:
            return subType == 3 ? 5699 : 3617;
        case ENT_CIRCLE:
            switch (subType) {
                case 4:
                case 5:
                case 6:
                case 8:
                case 9:
                case 10:
                    return 3638;
                default:
                    return 3639;
            }
        case ENT_CONIC:
            return 3618;
        case ENT_SPLINE:
            return 3619;
        case ENT_ELLIPSE:
            return 3620;
        case ENT_ASURF:
            return 3612;
        case ENT_ACURVE:
            return subType == 10 ? 3637 : (subType == 20 ? 2171 : 3636);
        case ENT_BSPL:
            // Text 2171 is shared with ENT_ACURVE subtype 20, so an id cannot be mapped back to
            // one type.
            return (subType == 2 || subType == 4) ? 399 : (subType == 3 ? 2171 : 3630);
        case ENT_GENERIC:
            return 3631;
        case ENT_SYMBOL:
            return 3613;
        case ENT_GROUP:
            return 3626;
        case ENT_VIEW:
            return 3627;
        case ENT_CP:
            return 3628;
        case ENT_LIGHT:
            return 3629;
        case ENT_PICT:
            return 3615;
        case ENT_SOUND:
            return 3614;
        case ENT_AUXVIEW:
            return 3610;
        case ENT_RENDER_PROPS:
            return 3633;
        case ENT_MODEL_RENDER_PROPS:
            return 3634;
        case ENT_RENDER_DECAL:
            return 3632;
        case ENT_HATCH:
            return 3635;
        case ENT_ATTRIBUTE:
            return 4696;
        default:
            return kGenericText;
    }
}

char* ent_GetTypeName(int32_t type, int subType, char* buffer, int size, int32_t id) {
    static char s_buffer[32];
    if (buffer == nullptr || size <= 0) {
        // The static buffer is shared by all calls without a buffer, so the next such call
        // overwrites the name returned here.
        buffer = s_buffer;
        size = static_cast<int>(sizeof(s_buffer));
    }
    const uint32_t textId = static_cast<uint32_t>(ent_TypeNameTextId(type, subType));
    const char* text = IString_GetString(textId);
    if (text == nullptr)
        text = "";
    const int length = static_cast<int>(std::strlen(text));
    // One byte is held back for the terminator: with size 4, "Line" is cut to "Lin".
    const int copied = std::min(length, size - 1);
    std::memcpy(buffer, text, static_cast<std::size_t>(copied));
    buffer[copied] = '\0';
    // Released only after the copy, since text is not read from here on.
    IString_ReleaseString(textId);

    // With "Line", size 32 and id 12, room is 32 - 4 - 3 = 25, so all of "_12" is added. A
    // positive room also means the text was not cut.
    const int room = size - length - 3;
    if (id > 0 && room > 0) {
        char suffix[16] = {'_'};
        // to_chars writes no terminator; the end passed leaves the last byte of suffix free for
        // it.
        const auto result = std::to_chars(suffix + 1, suffix + sizeof(suffix) - 1, id);
        *result.ptr = '\0';
        const int suffixLength = static_cast<int>(result.ptr - suffix);
        const int take = std::min(suffixLength, room);
        std::memcpy(buffer + copied, suffix, static_cast<std::size_t>(take));
        buffer[std::min(copied + take, size - 1)] = '\0';
    }
    return buffer;
}

const char* ent_GetDisplayName(EntData* entity, char* buffer, int size) {
    static const char kUnknown[] = "?????";
    // The caller's buffer is left untouched here; only the returned pointer holds the placeholder.
    if (entity == nullptr)
        return kUnknown;
    if (entity->Type() == ENT_SOLID && buffer != nullptr && size > 0 &&
        ent_Services().Solid_GetRootName(*entity, buffer, size) && buffer[0] != '\0')
        return buffer;
    const char* name = entity->GetName(buffer, size);
    if (name != nullptr && name[0] != '\0')
        return name;
    if (buffer != nullptr && size > 0) {
        std::strncpy(buffer, kUnknown, static_cast<std::size_t>(size - 1));
        buffer[size - 1] = '\0';
        return buffer;
    }
    return kUnknown;
}

// The importer functions of text entities, over the text maker (see entapi.h).
#include <cmath>
#include <cstring>
#include <string>

#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entapi/entapi_internal.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"

using namespace entapi_detail;

namespace {

// SetAngle chooses between the two subtypes by the size of the angle.
constexpr uint8_t kTextPlain = 1;
constexpr uint8_t kTextRotated = 2;
// Below this many degrees a text is not rotated.
constexpr double kRotatedAngle = 0.000036;

// Stands before the calls that dereference text, so it must be tested first in each && chain
// below.
bool IsText(const EntData* text) {
    return text != nullptr && text->Type() == ENT_TEXT;
}

// Shared by the float and double setters. The maker stores the angle as a float, and the subtype
// changes only after the maker has accepted it, so a refused angle leaves the entity as it was.
int32_t SetAngle(double degrees, EntData* text) {
    if (!IsText(text) || !entapi_Makers().SetTextAngle(*text, static_cast<float>(degrees)))
        return kFail;
    // The magnitude decides, so -30 is rotated just like 30, while 0.00001 counts as plain. The
    // test uses the double, before any rounding to float.
    text->SetSubType(std::fabs(degrees) >= kRotatedAngle ? kTextRotated : kTextPlain);
    return kOk;
}

}  // namespace

// Takes no string: the text, height, angle and style are set by the calls below on the entity
// given back.
int32_t entapi_CreateText(int32_t* status, const Pt3D* position, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (position == nullptr)
            return kFail;
        std::unique_ptr<EntData> text(entapi_Makers().MakeText(*position));
        if (text == nullptr)
            return kFail;
        return Give(std::move(text), out);
    });
}

int32_t ENT_SetText255(int32_t* status, const char* string, EntData* text) {
    return Run(status, [&] {
        if (string == nullptr || !IsText(text))
            return kFail;
        char* field = entapi_Makers().TextField(*text);
        if (field == nullptr)
            return kFail;
        // The field belongs to the entity and is written in place. A longer string is cut to the
        // field size.
        CopyText(field, ENTAPI_TEXT_FIELD, string);
        return kOk;
    });
}

// Copies the string out, cut to the caller's buffer. The buffer is emptied first, so it holds a
// valid empty string after a failure as well.
int32_t entapi_GetText(int32_t* status, char* buffer, int32_t length, EntData* text) {
    return Run(status, [&] {
        if (buffer == nullptr || length <= 0)
            return kFail;
        buffer[0] = '\0';
        // A null or non-text entity takes the same way out as a text without a field.
        const char* field = IsText(text) ? entapi_Makers().TextField(*text) : nullptr;
        if (field == nullptr)
            return kFail;
        // The field is terminated within its 255 bytes whatever a reader put there.
        const std::size_t stored = strnlen(field, ENTAPI_TEXT_FIELD);
        // The copy supplies a terminator in case strnlen stopped at the size limit without meeting
        // one. CopyText takes a terminated string.
        const std::string copy(field, stored);
        CopyText(buffer, length, copy.c_str());
        return kOk;
    });
}

int32_t entapi_SetTextPos(int32_t* status, const Pt3D* position, EntData* text) {
    return Run(status, [&] {
        if (position == nullptr || !IsText(text))
            return kFail;
        // SetPts on an entity without points would log an error and store nothing, so the first
        // point has to be assigned. Otherwise just point 0 changes and further points are kept.
        if (text->AllocatedPts() < 1)
            text->AssignPts(position, 1);
        else
            text->SetPts(0, position->x, position->y, position->z);
        // The extents and whatever depends on the text follow the new position only through
        // Update.
        text->Update();
        return kOk;
    });
}

// Answers the origin on failure, which is also a valid position, so the result has to be checked.
int32_t entapi_GetTextPos(int32_t* status, Pt3D* position, EntData* text) {
    return Run(status, [&] {
        if (position == nullptr)
            return kFail;
        *position = Pt3D(0, 0, 0);
        if (!IsText(text) || text->AllocatedPts() < 1)
            return kFail;
        *position = text->RefPts(0);
        return kOk;
    });
}

int32_t entapi_SetTextJustify(int32_t* status, uint8_t code, EntData* text) {
    return Run(status,
               [&] { return IsText(text) && entapi_Makers().SetTextJustify(*text, code) ? kOk : kFail; });
}

int32_t entapi_GetTextJustify(int32_t* status, uint8_t* code, EntData* text) {
    return Run(status, [&] {
        if (code == nullptr)
            return kFail;
        *code = 0;
        // The code was zeroed above because the maker is not reached at all when text is null or
        // of another type.
        return IsText(text) && entapi_Makers().GetTextJustify(*text, code) ? kOk : kFail;
    });
}

int32_t entapi_SetTextHeight(int32_t* status, float height, EntData* text) {
    return Run(status,
               [&] { return IsText(text) && entapi_Makers().SetTextHeight(*text, height) ? kOk : kFail; });
}

// The height is narrowed to float before it is stored, so a value read back may differ from the
// double given.
int32_t entapi_SetTextHeightD(int32_t* status, double height, EntData* text) {
    return entapi_SetTextHeight(status, static_cast<float>(height), text);
}

// The height comes back through the maker's GetTextFontScale, and is 0 when the entity is no text.
int32_t entapi_GetTextHeight(int32_t* status, float* height, EntData* text) {
    return Run(status, [&] {
        if (height == nullptr)
            return kFail;
        *height = 0.0f;
        return IsText(text) && entapi_Makers().GetTextFontScale(*text, height) ? kOk : kFail;
    });
}

// Widening the float for SetAngle and narrowing it again for the maker gives the same value, so
// nothing is lost on the way.
int32_t entapi_SetTextAngle(int32_t* status, float angle, EntData* text) {
    return Run(status, [&] { return SetAngle(angle, text); });
}

int32_t entapi_SetTextAngleD(int32_t* status, double angle, EntData* text) {
    return Run(status, [&] { return SetAngle(angle, text); });
}

int32_t entapi_GetTextAngle(int32_t* status, float* angle, EntData* text) {
    return Run(status, [&] {
        if (angle == nullptr)
            return kFail;
        *angle = 0.0f;
        return IsText(text) && entapi_Makers().GetTextAngle(*text, angle) ? kOk : kFail;
    });
}

int32_t entapi_SetTextStyle(int32_t* status, uint8_t style, EntData* text) {
    return Run(status,
               [&] { return IsText(text) && entapi_Makers().SetTextStyle(*text, style) ? kOk : kFail; });
}

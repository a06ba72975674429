// The information lines of the entity menus: the summary line of a list, and
// the name and measured sizes of one entity. Each line is an ordinary item
// numbered from the menu's running counter; lengths are shown in the
// document's unit with its decimals, angles in degrees, minutes and seconds
// without zero parts.
#include <cstdio>
#include <string>

#include "modeling/base/txt.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/enttypes.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/entmenu/entmenu_internal.h"
#include "modeling/ui/dialog/menu.h"

using namespace entmenu_detail;

namespace {

// Longest text a line may have, in chars. The formatting buffers are declared one larger to leave
// room for the terminating zero.
constexpr size_t kLineMax = 255;
// Larger than a line on purpose of comparison: names are compared at this size, and only the
// finished line is cut to kLineMax.
constexpr int kNameBuffer = 512;
constexpr uint32_t kTextEntities = 2334;
constexpr uint32_t kTextLength = 618;
constexpr uint32_t kTextRho = 254;
constexpr uint32_t kTextDiameter = 378;
constexpr uint32_t kTextCircumference = 2114;
constexpr uint32_t kTextXRadius = 2115;
constexpr uint32_t kTextYRadius = 2116;
constexpr uint32_t kTextStartAngle = 2117;
constexpr uint32_t kTextEndAngle = 2118;
constexpr uint32_t kTextRadius = 2119;
constexpr uint32_t kTextArcLength = 2120;
// Degrees, minutes and seconds, zero seconds and then zero minutes dropped.
constexpr int kAngleForm = 6;
// The unit's symbol after the value.
constexpr int16_t kUnitSymbol = 3;

// Appends one line under the number in *counter and moves the counter on, so the caller can go on
// numbering from it. The counter advances even when AddItem refuses the item, which leaves a gap
// but never gives a number twice. The menu and the counter must be valid here; the two entry
// functions check only the counter.
void AddLine(kelMenu* menu, int32_t* counter, std::string text) {
    if (text.size() > kLineMax)
        text.resize(kLineMax);
    AddItem(menu, ENTMENU_BASE_ENTITY, *counter, text);
    ++*counter;
}

// The decimals are read from the display preferences at each call, so a changed setting shows the
// next time a menu is built.
std::string LengthText(double value) {
    char buffer[kLineMax + 1] = {};
    UNIT_FormatLengthField(value, UNIT_DOCUMENT, kUnitSymbol, TXT_GetDisplayPrefs().DisplayDecimalDigits,
                           buffer, sizeof(buffer));
    return buffer;
}

// A null result becomes an empty text, since a std::string must not be built from a null pointer.
std::string AngleText(double degrees) {
    char buffer[kLineMax + 1] = {};
    const char* text = TXT_FormatAngleDMS(degrees, kAngleForm, buffer, sizeof(buffer));
    return text != nullptr ? std::string(text) : std::string();
}

void AddLength(kelMenu* menu, int32_t* counter, uint32_t label, double value) {
    AddLine(menu, counter, Text(label) + ": " + LengthText(value));
}

void AddAngle(kelMenu* menu, int32_t* counter, uint32_t label, double degrees) {
    AddLine(menu, counter, Text(label) + ": " + AngleText(degrees));
}

std::string KindName(const EntData& entity) {
    char buffer[kNameBuffer] = {};
    ent_GetTypeName(entity.Type(), entity.IsSubType(), buffer, sizeof(buffer), 0);
    return buffer;
}

// Uses the returned pointer, not the buffer, and copies the text before the local buffer goes out
// of scope.
std::string DefaultName(EntData& entity) {
    char buffer[kNameBuffer] = {};
    const char* name = entity.DefaultName(buffer, sizeof(buffer), 0);
    return name != nullptr ? std::string(name) : std::string();
}

}  // namespace

// Builds "count name text", using the name all entities share, else the kind they share, else
// neither. Two entities named P and Q, both of kind K, give "2 K" and the closing text. The first
// entity seeds both comparisons, so it must not be null; later null entries are skipped but still
// counted.
void entmenu_AddSummaryLine(const EntRefList& list, int32_t* counter, kelMenu* menu) {
    if (list.empty() || list.front() == nullptr || counter == nullptr)
        return;
    std::string kind = KindName(*list.front());
    std::string common = DefaultName(*list.front());
    // Once both texts are empty no later entity can bring one back, so the walk ends early.
    for (size_t i = 1; i < list.size() && (!kind.empty() || !common.empty()); ++i) {
        if (list[i] == nullptr)
            continue;
        // An entity without a name text never clears the common one.
        const std::string otherKind = KindName(*list[i]);
        const std::string otherName = DefaultName(*list[i]);
        if (!common.empty() && !otherName.empty() && common != otherName)
            common.clear();
        // Kind is tracked apart from the name, so that it is still at hand when the names turn out
        // to differ.
        if (!kind.empty() && !otherKind.empty() && kind != otherKind)
            kind.clear();
    }
    const std::string& shown = !common.empty() ? common : kind;
    std::string line = std::to_string(static_cast<long>(list.size()));
    if (!shown.empty())
        line += " " + shown;
    line += " " + Text(kTextEntities);
    AddLine(menu, counter, line);
}

// Adds the name line, then the sizes that suit the entity's type; a type without a case gets the
// name alone. For a full circle with the counter at 7, the name is 7, the diameter 8 and the
// circumference 9, and the counter ends at 10.
void entmenu_AddPropertyLines(EntData* entity, int32_t* counter, kelMenu* menu) {
    if (entity == nullptr || counter == nullptr)
        return;
    char name[kLineMax + 1] = {};
    const char* shown = ent_GetDisplayName(entity, name, sizeof(name));
    AddLine(menu, counter, shown != nullptr && shown[0] != '\0' ? std::string(shown) : std::string("?????"));
    // Null for an entity that is no curve; only the shared spline case below reads it.
    auto* curve = dynamic_cast<CurveClass*>(entity);
    switch (entity->Type()) {
        case ENT_LINE:
            // A line without points has no length to measure and keeps just its name.
            if (auto* line = dynamic_cast<LineClass*>(entity); line != nullptr && line->HasPoints())
                AddLength(menu, counter, kTextLength, line->TotalLength());
            break;
        case ENT_CIRCLE:
            if (auto* circle = dynamic_cast<CircleClass*>(entity); circle != nullptr) {
                // The comparison is exact: a sweep of 359.5 is listed as an arc, with radius, both
                // angles and arc length.
                if (circle->GetSweepAngle() == 360.0) {
                    AddLength(menu, counter, kTextDiameter, 2.0 * circle->GetRadius());
                    AddLength(menu, counter, kTextCircumference, circle->Length(0.0, 1.0));
                } else {
                    AddLength(menu, counter, kTextRadius, circle->GetRadius());
                    AddAngle(menu, counter, kTextStartAngle, circle->GetStartAngle());
                    AddAngle(menu, counter, kTextEndAngle, circle->GetEndAngle());
                    AddLength(menu, counter, kTextArcLength, circle->Length(0.0, 1.0));
                }
            }
            break;
        case ENT_CONIC:
            if (auto* conic = dynamic_cast<ConicClass*>(entity); conic != nullptr) {
                char rho[64] = {};
                // Rho is a plain ratio, so it bypasses the document's unit and decimals; 0.5 reads
                // "0.500000".
                std::snprintf(rho, sizeof(rho), "%f", conic->GetRho());
                AddLine(menu, counter, Text(kTextRho) + ": " + rho);
                AddLength(menu, counter, kTextLength, conic->Length(0.0, 1.0));
            }
            break;
        case ENT_SPLINE:
        case ENT_ACURVE:
        case ENT_BSPL:
            if (curve != nullptr)
                AddLength(menu, counter, kTextLength, curve->Length(0.0, 1.0));
            break;
        case ENT_ELLIPSE:
            if (auto* ellipse = dynamic_cast<EllipseClass*>(entity); ellipse != nullptr) {
                AddLength(menu, counter, kTextXRadius, ellipse->GetXRadius());
                AddLength(menu, counter, kTextYRadius, ellipse->GetYRadius());
                // Tests both end angles, not the sweep, so an ellipse running from 90 to 450 is
                // listed with its angles.
                if (ellipse->GetStartAngle() == 0.0 && ellipse->GetEndAngle() == 360.0) {
                    AddLength(menu, counter, kTextCircumference, ellipse->Length(0.0, 1.0));
                } else {
                    AddAngle(menu, counter, kTextStartAngle, ellipse->GetStartAngle());
                    AddAngle(menu, counter, kTextEndAngle, ellipse->GetEndAngle());
                    AddLength(menu, counter, kTextLength, ellipse->Length(0.0, 1.0));
                }
            }
            break;
        default:
            break;
    }
}

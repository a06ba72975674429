// The numeric fields' check shared by the view, rotation, duplicate and
// zebra dialogs: a field passes when its text evaluates to a finite number
// within its range. A dialog keeps OK disabled while one fails, and the
// status line says which rule the field breaks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>

class kelDialog;

struct FieldRule {
    int32_t id = 0;
    double min = -std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::max();
    // Strictly above min (a distance, a radius).
    bool aboveMin = false;
};

// The text of a field that does not read or lies outside its range.
inline constexpr uint32_t FIELDCHECK_STR_NOT_A_NUMBER = 11260;
inline constexpr uint32_t FIELDCHECK_STR_OUT_OF_RANGE = 11261;

// Whether the field's text reads as a finite number within the rule; the
// number into *value when given.
bool dlg_FieldPasses(kelDialog& dialog, const FieldRule& rule, double* value = nullptr);
// Whether every field passes; the first that fails is told on the status
// line (its text says whether it is not a number or out of range).
bool dlg_FieldsPass(kelDialog& dialog, std::initializer_list<FieldRule> rules);

// A count field read as the duplicate dialogs read it: the magnitude of the
// typed number with any fraction cut off. A text that is no number, or a
// count beyond 32 bits, leaves *count as it was, tells the status line and
// answers false.
bool dlg_ReadCount(kelDialog& dialog, int32_t id, uint32_t* count);
// Enables OK exactly when valid; when not, the status line says why: too
// many copies in all (tooManyText) or a field that does not read.
void dlg_ShowOkState(kelDialog& dialog, bool valid, bool tooMany, uint32_t tooManyText);

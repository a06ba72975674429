// CalculationClass: the calculation entity (type 38), a named expression that
// a parts catalogue deposits in a drawing and later changes. It keeps two
// texts, each of which may be absent: the name by which the catalogue finds it
// again and the expression; the catalogue's label is its entity name. Its only
// geometry is one def point at the origin, drawn as a point mark.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "modeling/cad_entities/entity/entdata.h"

// Names of the undo commands of the catalogue's two entry points.
inline constexpr uint32_t CALCULATION_TEXT_INSERT = 6154;
inline constexpr uint32_t CALCULATION_TEXT_CHANGE = 6155;

// The longest name or expression a record may carry; a longer stored length
// refuses the record rather than sizing a buffer by it.
inline constexpr int32_t CALCULATION_TEXT_LIMIT = 1 << 20;

class CalculationClass : public EntData {
  public:
    CalculationClass();
    // Filled: both texts copied, the label (when given) as the entity name,
    // one def point at the origin.
    CalculationClass(const char* name, const char* expression, const char* label);

    // Record version 1: the name and the expression, each as a long length
    // that counts the terminating zero (0 when the text is absent) and then
    // its bytes.
    int WriteData(FILE* stream, signed char mode, int generation) override;
    // 100 in stream mode 4 and for a version of 0 or less; 100 as well for a
    // stored length that does not fit in the record's block, the block then
    // stepped over; 102 when the stream failed; else 101 with the texts read
    // (a stored length of 0 leaves that text as it was). Versions above 1 are
    // read as version 1.
    int ReadData(FILE* stream, signed char mode) override;
    // UNDO_MISC_DATA keeps a copy of both texts (absent ones stay absent),
    // then the def points; the other types as every entity records them.
    int16_t Undo(int action, int32_t value) override;
    // A point mark at the first def point; nothing without one.
    void Draw(int mode) override;

    const std::optional<std::string>& Name() const { return name_; }
    const std::optional<std::string>& Expression() const { return expression_; }
    void SetTexts(std::optional<std::string> name, std::optional<std::string> expression) {
        name_ = std::move(name);
        expression_ = std::move(expression);
    }
    void SetExpression(std::optional<std::string> expression) { expression_ = std::move(expression); }

  private:
    std::optional<std::string> name_;
    std::optional<std::string> expression_;
};

CalculationClass* calculation_Of(EntData* entity);

// The live calculation of the model list whose name is `name`; null when none.
CalculationClass* calculation_FindByName(const char* name);

// The catalogue's insert: when all three texts are given, a new calculation
// appended to the model list, its creation one undo command of its own. Null
// when a text is missing, there is no model list or it cannot be made.
CalculationClass* calculation_Insert(const char* name, const char* expression, const char* label);

// The catalogue's change: the calculation of that name takes the expression
// and the label (as its entity name), in one undo command that brings back the
// old texts. 1 when done, else 0.
int calculation_Change(const char* name, const char* expression, const char* label);

// What the evaluator's files share inside the module: the evaluation context,
// the evaluation error, the re-entrant expression entry and unit conversion.
#pragma once

#include <deque>
#include <string>

// An evaluation error: an operand missing after an operator, a division by zero,
// a result that is not a finite number. It carries the text shown to the user and
// never leaves the evaluator: calc_Evaluate and the symbol loader catch it.
struct CalcError {
    std::string text;
};

// One evaluation: what it may use, and the texts it made. Conditionals replace
// the rest of the text by the chosen branch; those texts live here until the
// evaluation ends, because positions inside them are handed up through every level.
struct CalcContext {
    int unit = -1;              // the length unit of plain numbers; -1: the document's
    bool userSymbols = true;    // the user's parameters, macros and constants are seen
    bool drawingValues = true;  // the active drawing's named values are seen
    int depth = 0;              // nesting of levels, parentheses, signs and macros
    int expansions = 0;         // conditionals expanded so far
    std::deque<std::string> texts;
};

// The context of the evaluation under way. Each outermost entry makes one and
// installs it for its duration with a CalcContextScope; outside every evaluation
// a default context (the document's unit, everything seen) answers.
CalcContext& calc_CurrentContext();

class CalcContextScope {
  public:
    explicit CalcContextScope(CalcContext& ctx);
    ~CalcContextScope();
    CalcContextScope(const CalcContextScope&) = delete;
    CalcContextScope& operator=(const CalcContextScope&) = delete;

  private:
    CalcContext* m_previous;
};

struct CalcServices;
// The services installed with calc_SetServices.
const CalcServices& calc_GetServices();

// Evaluates the expression at text, from the lowest precedence level. With
// nested false the whole text must be used (after spaces); with nested true the
// expression may also end before a ")". *end receives the first position after
// the expression. Answers false when the text does not parse (no message);
// throws CalcError for an evaluation error.
bool calc_EvalExpression(const char* text, const char** end, double* value, bool nested = false);

// The document's length unit under the current context (1 in the neutral one).
int calc_DocumentUnit();
// Length conversions between a unit code and inches; codes that are no length
// unit leave the value as it is.
double calc_ToInches(double value, int unitCode);
double calc_FromInches(double inches, int unitCode);

// The expression evaluator: the one parser of typed numbers.
//
// Every number a user types and every number read from a settings file goes
// through here. Besides plain numbers it accepts arithmetic with a fixed
// precedence, comparisons and logic, the conditional if(c; a; b), named
// functions, the user's parameters, macros and constants, the named values of
// the active drawing, and lengths with unit suffixes or in feet-inch-fraction
// form, all converted into the document's length unit. A text that begins with
// "$" defines a symbol instead ("$w=2", "$area=$w*w", "$k=#5").
//
// Numbers are read in the C locale whatever the process locale is; a decimal
// comma is accepted ("1,5" is 1.5). A result that is not a finite number is a
// failure, never a value.
#pragma once

#include <cstdint>

// Evaluates text into *value (document units). The whole text must be used:
// anything left after the expression (even after a closing parenthesis) is a
// failure. *end receives the end of the evaluator's own copy of the text, valid
// until the next call. Answers 1 on success, 0 on failure. With showErrors an
// evaluation error (an operand missing after an operator, "Division by zero",
// a result that is not finite, ...) is shown through the showError service. A
// call with text, end and value all null writes the user symbols back to their
// settings file and answers 1 (the shutdown call).
int16_t calc_Evaluate(const char* text, const char** end, double* value, bool showErrors);

// The evaluation for numbers held in settings files: side-effect free and
// independent of the open document. It defines nothing (a text that begins with
// "$" fails), shows nothing, reads no file, sees only the built-in constants
// (pi, screenWd, screenHt) and no named values of the drawing, and converts unit
// suffixes into inches. It leaves calc_Evaluate's working copy alone. True when
// the whole text evaluated to a finite number, which is then in *value.
bool calc_EvaluateNeutral(const char* text, double* value);

// The error text of the last failed calc_Evaluate; empty when it failed without
// one or succeeded.
const char* calc_GetLastError();

// Services of later layers that the evaluator calls. Each member may be null;
// the defaults stand in until the layer that owns the service installs it.
struct CalcServices {
    // The document's length unit code (1 inch, 2 foot, 3 feet-inch, 4 mm, 5 cm,
    // 6 m, 8 yard, 9 dm, 10 point). Default: UNIT_GetDocumentUnit.
    int (*documentUnit)() = nullptr;
    // A named value of the active drawing, in inches; false when the drawing has
    // no value of that exact name (or no drawing is active).
    bool (*namedValue)(const char* name, double* inches) = nullptr;
    // Tells the equations window that the equation being evaluated uses name.
    void (*noteDependency)(const char* name) = nullptr;
    // Shows an evaluation error to the user (message text, window title).
    void (*showError)(const char* message, const char* title) = nullptr;
};
void calc_SetServices(const CalcServices& services);

// Seeds the generator behind RND() so that tests can repeat its numbers. Without
// a seed the first RND() of the process seeds it from the clock.
void calc_SeedRandom(uint32_t seed);

// The desktop work area's last pixel coordinates, published as the built-in
// constants screenWd and screenHt; the window layer calls it at start-up.
void calc_SetScreenSize(int32_t widthMinusOne, int32_t heightMinusOne);

// Symbols for other subsystems (they do nothing and answer 0 for a null or empty
// name). calc_LoadSymbols reads a definition file's parameter, macro and constant
// sections (null section names: "Params", "Macros", "Consts"; an empty one is
// skipped); answers 0 for a null file. Values set through these calls are plain
// numbers: the document unit never converts them.
int16_t calc_LoadSymbols(const char* file, const char* paramSection, const char* macroSection,
                         const char* constSection);
int16_t calc_AddConst(const char* name, double value);
int16_t calc_SetParam(const char* name, double value);
int16_t calc_SetMacro(const char* name, const char* text);

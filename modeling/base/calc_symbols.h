// The evaluator's named symbols: parameters (stored numbers), macros (stored
// formulas, evaluated at every use) and constants (numbers later definitions
// cannot change).
//
// One table of at most 200 entries serves the process. It starts with the
// built-in constants pi, screenWd and screenHt, is read from "UserMacros.ini" on
// the evaluator's first use and written back by the evaluator's shutdown call.
// Names ignore case and hold at most 32 characters; names that begin with "$"
// are transient and never saved.
//
// Units: a value carries the length unit it was given in. Values typed as "$"
// definitions are in the document's unit of that moment, values of
// "UserMacros.ini" are in inches, and values set through the program's own calls
// (and the built-in constants) are plain numbers. Reading converts a length into
// the current document unit and leaves a plain number as it is, so pi stays pi
// in a millimetre document and a length reads back exactly as it was typed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct CalcSymbol {
    std::string name;  // empty: the entry is free
    double value = 0.0;
    int16_t unit = 0;                       // 0 for a plain number, else the length unit code of value
    std::optional<std::string> expression;  // a macro's formula
    int16_t constant = 0;
    bool builtIn = false;  // one of the constants the table starts with
    bool busy = false;     // the macro is being evaluated (a cycle fails)

    bool IsFree() const { return name.empty(); }
    void Clear();
};

class CalcSymbolTable {
  public:
    static constexpr int kCapacity = 200;
    static constexpr size_t kMaxName = 32;

    CalcSymbolTable();

    // Stores a number. An existing symbol changes only with replace and when it is
    // no constant (a macro becomes a parameter); a new one takes the first free
    // entry. unit: 0 for a plain number, else the unit code of value.
    int16_t SetValue(const char* name, double value, bool replace, int16_t unit = 0);
    // Creates a constant; an existing symbol of that name stays as it is (0).
    int16_t AddConst(const char* name, double value, int16_t unit = 0);
    // Stores a macro's formula (a null text stores none).
    int16_t SetExpression(const char* name, const char* text, bool replace);
    // The symbol's value in the current document unit; a macro's formula is
    // evaluated. 0 when there is no such symbol or the formula does not evaluate;
    // a macro that uses itself throws the evaluation error "Recursive macro".
    int16_t GetValue(const char* name, double* value);
    // Stores a plain number whatever the symbol's kind; creates it when asked.
    int16_t SetNumber(const char* name, double value, bool create);
    int16_t Remove(const char* name);
    // The address of the symbol's stored value (created with 0 when missing), or
    // of a shared spare when the table is full.
    double* GetValueAddress(const char* name);

    // Reads a definition file's sections: macros first, then constants, then
    // parameters. A null or empty file is "UserMacros.ini" (whose values are
    // inches); null section names are "Params", "Macros", "Consts"; an empty
    // section name is skipped. Entries that do not evaluate are skipped.
    void Load(const char* file, const char* paramSection, const char* macroSection, const char* constSection);
    // Writes every symbol whose name does not begin with "$" to "UserMacros.ini".
    void Save();

    // Empties the table and adds the built-in constants again.
    void Reset();

    const CalcSymbol* Find(const char* name) const;
    int Used() const;

  private:
    CalcSymbol* FindMutable(const char* name);
    CalcSymbol* FreeEntry();

    std::array<CalcSymbol, kCapacity> m_symbols;
    double m_spare = 0.0;
};

// The process's table.
extern CalcSymbolTable gCalcSymbols;

// The path of the user's symbol file: the known file "UserMacros.ini" in the
// user's copy of the Environ folder (copied from the installation's on first use).
std::string calc_UserMacrosPath();
// Sets the screen constants (see calc_SetScreenSize).
void calc_SetScreenConstants(int32_t wd, int32_t ht);

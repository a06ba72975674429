// The evaluator's symbol table: lookup, definition and removal of parameters,
// macros and constants. Reading and writing the symbol file is in
// calc_symbols_file.cpp.
#include "modeling/base/calc_symbols.h"

#include <cstring>

#include "modeling/base/calc_internal.h"
#include "modeling/base/filemgr.h"

// Keeps named numbers, constants and macro formulas in a table of entries that the parser reads
// through GetValue when an operand is a name. Lookups, definitions and removals go through
// FindMutable, so they agree on case and on how long names are cut. A macro is stored as text and
// evaluated again at each read, which leads back into the parser and possibly into this table.
// Failure to find or store is reported as 0, while a macro that reaches itself throws CalcError.
CalcSymbolTable gCalcSymbols;

namespace {

// Folds only A to Z, so a match does not depend on the process locale: "ScreenWD" finds
// "screenWd".
bool EqualNoCase(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool Usable(const char* name) {
    return name && *name;
}

// Names keep at most 32 characters.
std::string StoredName(const char* name) {
    return std::string(name, strnlen(name, CalcSymbolTable::kMaxName));
}

// Clears a macro's busy mark however its evaluation ends.
class BusyMark {
  public:
    // The mark is cleared by the destructor, so a CalcError thrown inside the formula cannot leave
    // the macro refused as recursive in later evaluations.
    explicit BusyMark(CalcSymbol& s) : m_symbol(s) { m_symbol.busy = true; }
    ~BusyMark() { m_symbol.busy = false; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

  private:
    CalcSymbol& m_symbol;
};

}  // namespace

void CalcSymbol::Clear() {
    name.clear();
    value = 0.0;
    unit = 0;
    expression.reset();
    constant = 0;
    builtIn = false;
    busy = false;
}

CalcSymbolTable::CalcSymbolTable() {
    Reset();
}

void CalcSymbolTable::Reset() {
    for (CalcSymbol& s : m_symbols)
        s.Clear();
    AddConst("pi", 3.141592653589793);
    AddConst("screenWd", 0.0);
    AddConst("screenHt", 0.0);
    // The table was emptied above, so the entries in use here are exactly the constants just
    // added; symbols defined later stay unmarked.
    for (CalcSymbol& s : m_symbols) {
        if (!s.IsFree())
            s.builtIn = true;
    }
}

CalcSymbol* CalcSymbolTable::FindMutable(const char* name) {
    if (!Usable(name))
        return nullptr;
    // The searched name is cut like the stored one, so two names that share their first 32
    // characters are the same symbol.
    std::string stored = StoredName(name);
    for (CalcSymbol& s : m_symbols) {
        if (!s.IsFree() && EqualNoCase(s.name, stored.c_str()))
            return &s;
    }
    return nullptr;
}

const CalcSymbol* CalcSymbolTable::Find(const char* name) const {
    return const_cast<CalcSymbolTable*>(this)->FindMutable(name);
}

CalcSymbol* CalcSymbolTable::FreeEntry() {
    for (CalcSymbol& s : m_symbols) {
        if (s.IsFree())
            return &s;
    }
    return nullptr;
}

int CalcSymbolTable::Used() const {
    int n = 0;
    for (const CalcSymbol& s : m_symbols)
        n += s.IsFree() ? 0 : 1;
    return n;
}

int16_t CalcSymbolTable::SetValue(const char* name, double value, bool replace, int16_t unit) {
    if (!Usable(name))
        return 0;
    if (CalcSymbol* s = FindMutable(name)) {
        // A constant is refused even with replace set; SetNumber is the way to change its value.
        if (!replace || s->constant)
            return 0;
        s->value = value;
        s->unit = unit;
        // GetValue looks at the formula first, so a leftover one would hide the new number.
        s->expression.reset();
        return 1;
    }
    CalcSymbol* s = FreeEntry();
    if (!s)
        return 0;
    s->Clear();
    s->name = StoredName(name);
    s->value = value;
    s->unit = unit;
    return 1;
}

int16_t CalcSymbolTable::AddConst(const char* name, double value, int16_t unit) {
    if (!Usable(name) || FindMutable(name))
        return 0;
    if (!SetValue(name, value, false, unit))
        return 0;
    // The flag is set after the value is stored, and the lookup cannot fail because SetValue has
    // just filled the entry.
    FindMutable(name)->constant = 1;
    return 1;
}

int16_t CalcSymbolTable::SetExpression(const char* name, const char* text, bool replace) {
    if (!Usable(name))
        return 0;
    CalcSymbol* s = FindMutable(name);
    if (s) {
        if (!replace)
            return 0;
    } else {
        s = FreeEntry();
        if (!s)
            return 0;
        s->Clear();
        s->name = StoredName(name);
    }
    if (text) {
        s->expression = std::string(text);
    } else {
        // Without a formula the symbol reads as its stored number again, which is 0 for a new
        // entry.
        s->expression.reset();
    }
    return 1;
}

int16_t CalcSymbolTable::GetValue(const char* name, double* value) {
    CalcSymbol* s = FindMutable(name);
    if (!s || !value)
        return 0;
    CalcContext& ctx = calc_CurrentContext();
    // With user symbols switched off, only built-in ones are found; others count as unknown names.
    if (!ctx.userSymbols && !s->builtIn)
        return 0;
    // With a = b+1 and b = a, reading a marks it busy, evaluates b, meets a again and throws.
    if (s->expression) {
        // A macro's result is already in the document unit: its numbers were
        // typed in it and its symbols are converted as they are read.
        if (s->busy)
            throw CalcError{"Recursive macro: " + s->name};
        BusyMark mark(*s);
        // Nothing changes the formula while it is evaluated: definitions only
        // happen at the start of an evaluation, never inside one.
        const char* end = nullptr;
        double v = 0.0;
        if (!calc_EvalExpression(s->expression->c_str(), &end, &v))
            return 0;
        *value = v;
        return 1;
    }
    if (s->unit == 0) {
        *value = s->value;
    } else {
        // The number is converted by way of inches at each read, so it follows the document unit:
        // 2 stored in feet (code 2) reads as 24 in an inch document (code 1).
        int doc = calc_DocumentUnit();
        *value = s->unit == doc ? s->value : calc_FromInches(calc_ToInches(s->value, s->unit), doc);
    }
    return 1;
}

int16_t CalcSymbolTable::SetNumber(const char* name, double value, bool create) {
    if (!Usable(name))
        return 0;
    // Overwrites constants too, and leaves the constant and built-in marks as they were.
    if (CalcSymbol* s = FindMutable(name)) {
        s->value = value;
        s->unit = 0;
        s->expression.reset();
        return 1;
    }
    return create ? SetValue(name, value, false) : 0;
}

int16_t CalcSymbolTable::Remove(const char* name) {
    CalcSymbol* s = FindMutable(name);
    if (!s)
        return 0;
    s->Clear();
    return 1;
}

// Creates a missing name with value 0. An unusable name or a full table yields the shared spare
// number, so the result is never null, but what is written there belongs to no symbol. The address
// belongs to the entry, which may hold another symbol after Remove.
double* CalcSymbolTable::GetValueAddress(const char* name) {
    if (!Usable(name))
        return &m_spare;
    CalcSymbol* s = FindMutable(name);
    if (!s && SetValue(name, 0.0, false))
        s = FindMutable(name);
    return s ? &s->value : &m_spare;
}

void calc_SetScreenConstants(int32_t wd, int32_t ht) {
    // SetValue would refuse these names because they are constants.
    gCalcSymbols.SetNumber("screenWd", wd, true);
    gCalcSymbols.SetNumber("screenHt", ht, true);
}

std::string calc_UserMacrosPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_USERMACROS);
}

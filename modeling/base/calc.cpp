// The evaluator's entries: calc_Evaluate with its "$" definitions and shutdown
// call, the neutral evaluation for settings files, the installed services and
// the evaluation context.
#include "modeling/base/calc.h"

#include <cstring>
#include <exception>
#include <string>

#include "modeling/base/calc_internal.h"
#include "modeling/base/calc_symbols.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"

namespace {

// Typed numbers are short; a longer text is refused before it is parsed, which
// also bounds the copies that conditionals make.
constexpr size_t kMaxText = 32767;
// The string-table text of the error message box's title.
constexpr uint32_t kErrorTitleId = 5393;

CalcServices gServices;
CalcContext gDefaultContext;
CalcContext* gContext = &gDefaultContext;

std::string gWorking;    // calc_Evaluate's copy of the text of its last call
std::string gLastError;  // the error text of its last failed call
bool gSymbolsLoaded = false;

// The working form of a typed text: a decimal comma reads as a point.
void CommasToPoints(std::string* text) {
    for (char& c : *text) {
        if (c == ',')
            c = '.';
    }
}

const char* SkipWhite(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    return p;
}

void LoadSymbolsOnce() {
    if (gSymbolsLoaded)
        return;
    gSymbolsLoaded = true;
    gCalcSymbols.Load(nullptr, nullptr, nullptr, nullptr);
}

void ShowError(const std::string& text) {
    if (!gServices.showError)
        return;
    IStringTable* table = IString_GetTable();
    IString title;
    title.id = static_cast<int32_t>(kErrorTitleId);
    if (table)
        title.text = IString_GetString(kErrorTitleId);
    gServices.showError(text.c_str(), title.text ? title.text : "");
    IString_Release(&title);
}

// A "$name=..." definition at s (just after the "$").
int16_t Define(const char* s, double* value) {
    const char* eq = std::strchr(s, '=');
    if (!eq)
        return 0;
    std::string name(s, eq);
    if (name.empty() || name.size() > CalcSymbolTable::kMaxName) {
        gLastError = "Invalid symbol name";
        return 0;
    }
    const char* rhs = eq + 1;
    const char* end = nullptr;
    double v = 0.0;
    if (*rhs == '$') {  // a macro: stored as typed, then evaluated
        gCalcSymbols.SetExpression(name.c_str(), rhs + 1, true);
        if (!calc_EvalExpression(rhs + 1, &end, &v))
            return 0;
    } else if (*rhs == '#') {  // a constant
        if (!calc_EvalExpression(rhs + 1, &end, &v))
            return 0;
        gCalcSymbols.AddConst(name.c_str(), v, static_cast<int16_t>(calc_DocumentUnit()));
    } else {  // a parameter
        if (!calc_EvalExpression(rhs, &end, &v))
            return 0;
        gCalcSymbols.SetValue(name.c_str(), v, true, static_cast<int16_t>(calc_DocumentUnit()));
    }
    *value = v;
    return 1;
}

}  // namespace

CalcContext& calc_CurrentContext() {
    return *gContext;
}

CalcContextScope::CalcContextScope(CalcContext& ctx) : m_previous(gContext) {
    gContext = &ctx;
}
CalcContextScope::~CalcContextScope() {
    gContext = m_previous;
}

const CalcServices& calc_GetServices() {
    return gServices;
}
void calc_SetServices(const CalcServices& services) {
    gServices = services;
}

int calc_DocumentUnit() {
    int unit = gContext->unit;
    if (unit >= 0)
        return unit;
    return gServices.documentUnit ? gServices.documentUnit() : UNIT_GetDocumentUnit();
}

int16_t calc_Evaluate(const char* text, const char** end, double* value, bool showErrors) {
    if (!text && !end && !value) {  // the shutdown call
        // The table is read first when no evaluation did so, so that the file
        // is never replaced by a table that lacks what it held.
        LoadSymbolsOnce();
        gCalcSymbols.Save();
        return 1;
    }
    gLastError.clear();
    if (!text || !end || !value)
        return 0;
    LoadSymbolsOnce();
    if (std::strlen(text) > kMaxText) {
        gLastError = "Expression too long";
        if (showErrors)
            ShowError(gLastError);
        return 0;
    }
    try {
        // The text is parsed in a copy of this call's own, so that a service that
        // evaluates again while this evaluation runs cannot pull the text from
        // under it; the copy becomes the working copy once the call is done.
        std::string working = text;
        CommasToPoints(&working);
        const char* s = SkipWhite(working.c_str());
        double v = 0.0;
        int16_t ok = 0;
        {
            CalcContext ctx;
            CalcContextScope scope(ctx);
            if (*s == '$') {
                ok = Define(s + 1, &v);
            } else {
                const char* e = nullptr;
                ok = calc_EvalExpression(s, &e, &v) ? 1 : 0;
            }
        }
        gWorking = std::move(working);
        if (!ok)
            return 0;
        // The whole text is always used: the expression ends where the copy ends
        // (an end inside a conditional's branch would not outlive the call).
        *end = gWorking.c_str() + gWorking.size();
        *value = v;
        return 1;
    } catch (const CalcError& error) {
        gLastError = error.text;
        if (showErrors)
            ShowError(gLastError);
        return 0;
    } catch (const std::exception&) {  // running out of memory
        return 0;
    }
}

bool calc_EvaluateNeutral(const char* text, double* value) {
    if (!text || !value || std::strlen(text) > kMaxText)
        return false;
    try {
        std::string copy(text);
        CommasToPoints(&copy);
        const char* s = SkipWhite(copy.c_str());
        if (*s == '$')
            return false;
        CalcContext ctx;
        ctx.unit = 1;
        ctx.userSymbols = false;
        ctx.drawingValues = false;
        CalcContextScope scope(ctx);
        const char* e = nullptr;
        double v = 0.0;
        if (!calc_EvalExpression(s, &e, &v))
            return false;
        *value = v;
        return true;
    } catch (const CalcError&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

const char* calc_GetLastError() {
    return gLastError.c_str();
}

void calc_SetScreenSize(int32_t widthMinusOne, int32_t heightMinusOne) {
    calc_SetScreenConstants(widthMinusOne, heightMinusOne);
}

namespace {
bool Named(const char* name) {
    return name && *name;
}
}  // namespace

int16_t calc_LoadSymbols(const char* file, const char* paramSection, const char* macroSection,
                         const char* constSection) {
    if (!file)
        return 0;
    gCalcSymbols.Load(file, paramSection, macroSection, constSection);
    return 1;
}

int16_t calc_AddConst(const char* name, double value) {
    return Named(name) ? gCalcSymbols.AddConst(name, value) : 0;
}

int16_t calc_SetParam(const char* name, double value) {
    return Named(name) ? gCalcSymbols.SetValue(name, value, true) : 0;
}

int16_t calc_SetMacro(const char* name, const char* text) {
    return Named(name) ? gCalcSymbols.SetExpression(name, text, true) : 0;
}

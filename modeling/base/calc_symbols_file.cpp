// Reading the evaluator's symbols from a definition file and writing them back
// to the user's "UserMacros.ini".
#include <filesystem>
#include <list>
#include <string>
#include <system_error>

#include "modeling/base/calc_internal.h"
#include "modeling/base/calc_symbols.h"
#include "modeling/base/iniutils.h"

namespace {

const char* SectionOr(const char* given, const char* def) {
    return given ? given : def;
}

// Evaluates a file's text as written: plain numbers are inches, no document unit
// and no drawing are involved. False for a text that does not evaluate or ends
// in an evaluation error.
bool EvaluateStored(const std::string& text, double* value) {
    CalcContext ctx;
    ctx.unit = 1;
    ctx.drawingValues = false;
    CalcContextScope scope(ctx);
    try {
        std::string copy = text;
        for (char& c : copy) {
            if (c == ',')
                c = '.';
        }
        const char* end = nullptr;
        return calc_EvalExpression(copy.c_str(), &end, value);
    } catch (const CalcError&) {
        return false;
    }
}

}  // namespace

void CalcSymbolTable::Load(const char* file, const char* paramSection, const char* macroSection,
                           const char* constSection) {
    const bool userFile = !file || !*file;
    const std::string path = userFile ? calc_UserMacrosPath() : std::string(file);
    // Values of the user's file are lengths in inches; those of other definition
    // files (dialogs) are plain numbers.
    const int16_t unit = userFile ? 1 : 0;
    IniFile ini(path.c_str(), true);

    const char* macros = SectionOr(macroSection, "Macros");
    const char* consts = SectionOr(constSection, "Consts");
    const char* params = SectionOr(paramSection, "Params");
    std::list<std::string> names;
    if (*macros) {
        ini.GetEntryNames(macros, names);
        for (const std::string& name : names) {
            std::string text = ini.GetText(macros, name.c_str(), "");
            if (!text.empty())
                SetExpression(name.c_str(), text.c_str(), true);
        }
    }
    if (*consts) {
        ini.GetEntryNames(consts, names);
        for (const std::string& name : names) {
            std::string text = ini.GetText(consts, name.c_str(), "");
            double v = 0.0;
            if (!text.empty() && EvaluateStored(text, &v))
                AddConst(name.c_str(), v, unit);
        }
    }
    if (*params) {
        ini.GetEntryNames(params, names);
        for (const std::string& name : names) {
            std::string text = ini.GetText(params, name.c_str(), "");
            double v = 0.0;
            if (!text.empty() && EvaluateStored(text, &v))
                SetValue(name.c_str(), v, true, unit);
        }
    }
}

void CalcSymbolTable::Save() {
    const std::string path = calc_UserMacrosPath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    IniFile ini(path.c_str(), true);
    ini.DeleteSection("Macros");
    ini.DeleteSection("Consts");
    ini.DeleteSection("Params");
    for (const CalcSymbol& s : m_symbols) {
        if (s.IsFree() || s.name[0] == '$')
            continue;
        // Lengths are written in inches, the unit the file holds.
        double value = s.unit == 0 ? s.value : calc_ToInches(s.value, s.unit);
        if (s.constant) {
            ini.WriteDFLOAT("Consts", s.name.c_str(), value);
        } else if (s.expression) {
            ini.WriteString("Macros", s.name.c_str(), s.expression->c_str());
        } else {
            ini.WriteDFLOAT("Params", s.name.c_str(), value);
        }
    }
}

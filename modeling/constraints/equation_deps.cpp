// The equation dependency table (see equation_deps.h).
#include "modeling/constraints/equation_deps.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "modeling/base/calc.h"
#include "modeling/base/fio.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/constraints/dcm_equation.h"

namespace {

EquationDocumentKey g_key = nullptr;

std::map<const void*, EquationDeps>& Tables() {
    static auto* tables = new std::map<const void*, EquationDeps>;
    return *tables;
}

// The records that stand for each name in propagation: the equations of
// exactly that name, found in one pass over the list.
std::unordered_map<std::string, std::vector<DCMEquation*>> EquationsByName(EquationList& list) {
    std::unordered_map<std::string, std::vector<DCMEquation*>> out;
    for (size_t i = 0; i < list.Size(); ++i)
        if (DCMEquation* r = list.At(i); equations_IsEquation(*r))
            out[r->Name()].push_back(r);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- the table

void EquationDeps::BeginDefinition(const std::string& name) {
    pairs_.erase(name);
    current_ = name;
    recording_ = true;
}

void EquationDeps::RecordReference(const char* name) {
    if (recording_ && name != nullptr)
        AddPair(current_, name);
}

bool EquationDeps::AddPair(const std::string& name, const std::string& referenced) {
    auto [first, last] = pairs_.equal_range(name);
    for (auto it = first; it != last; ++it)
        if (it->second == referenced)
            return false;
    pairs_.emplace_hint(last, name, referenced);
    return true;
}

std::vector<std::string> EquationDeps::ReferencesOf(const std::string& name) const {
    std::vector<std::string> out;
    auto [first, last] = pairs_.equal_range(name);
    for (auto it = first; it != last; ++it)
        out.push_back(it->second);
    return out;
}

void EquationDeps::SetReferences(const std::string& name, const std::vector<std::string>& referenced) {
    pairs_.erase(name);
    for (const std::string& r : referenced)
        AddPair(name, r);
}

void EquationDeps::Rename(const std::string& from, const std::string& to) {
    if (from == to)
        return;
    Pairs renamed;
    for (const auto& [key, referenced] : pairs_)
        renamed.emplace(key == from ? to : key, referenced == from ? to : referenced);
    pairs_.clear();
    for (const auto& [key, referenced] : renamed)
        AddPair(key, referenced);
}

void equations_SetDocumentKey(EquationDocumentKey key) {
    g_key = key;
}

EquationDeps* equations_CurrentDeps() {
    const void* document = g_key != nullptr ? g_key() : nullptr;
    return document != nullptr ? &Tables()[document] : nullptr;
}

void equations_DropDeps(const void* document) {
    Tables().erase(document);
}

void equations_RecordReference(const char* name) {
    if (EquationDeps* deps = equations_CurrentDeps())
        deps->RecordReference(name);
}

bool equations_NamedValue(const char* name, double* inches) {
    EquationList* list = equation_CurrentList();
    if (list == nullptr || name == nullptr)
        return false;
    for (size_t i = 0; i < list->Size(); ++i) {
        const DCMEquation& r = *list->At(i);
        if (r.Name() != name)
            continue;
        double shown = r.subkind == DCM_SUB_DIAMETER ? 2 * r.value : r.value;
        // The evaluator converts inches into the document unit: an angle is
        // handed over so that it comes out as its degrees.
        if (r.subkind == DCM_SUB_ANGLE)
            shown = UNIT_FromDisplay(shown, UNIT_GetDocumentUnit());
        *inches = shown;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- cycles

namespace {

// The search on one path, extended and shortened in place: copying the path
// at every step would make a chain's search quadratic.
bool FindCycleOn(const EquationDeps& deps, const std::string& name, std::vector<std::string>& path,
                 std::string* out, std::set<std::string>* clear) {
    if (clear != nullptr && clear->count(name) != 0)
        return false;
    path.push_back(name);
    auto [first, last] = deps.All().equal_range(name);
    for (auto it = first; it != last; ++it) {
        const std::string& referenced = it->second;
        if (std::find(path.begin(), path.end(), referenced) != path.end()) {
            if (out != nullptr) {
                for (size_t i = 1; i < path.size(); ++i)
                    *out += path[i] + " , ";
                *out += referenced;
            }
            return true;
        }
        if (FindCycleOn(deps, referenced, path, out, clear))
            return true;
    }
    path.pop_back();
    // Nothing below the name closes a cycle, whatever path leads to it.
    if (clear != nullptr)
        clear->insert(name);
    return false;
}

}  // namespace

bool equations_FindCycle(const EquationDeps& deps, const std::string& name, std::vector<std::string> path,
                         std::string* out, std::set<std::string>* clear) {
    return FindCycleOn(deps, name, path, out, clear);
}

bool equations_IsEquation(const DCMEquation& record) {
    return record.subkind == DCM_SUB_WINDOW;
}

std::string equations_CycleMessage(const EquationDeps& deps, const EquationList& list) {
    // A name with no pairs cannot start a cycle; the rest are searched once
    // per distinct name, and what one search found clear is not searched
    // again, so a long chain or a lattice is not walked from every link.
    std::string message;
    std::set<std::string> searched;
    std::set<std::string> clear;
    const std::string word = IString_Text(EQDEPS_TEXT_CYCLE);
    for (size_t i = 0; i < list.Size(); ++i) {
        const DCMEquation& r = *list.At(i);
        if (!equations_IsEquation(r) || deps.All().count(r.Name()) == 0)
            continue;
        std::string cycle;
        if (!searched.insert(r.Name()).second || !equations_FindCycle(deps, r.Name(), {}, &cycle, &clear))
            continue;
        message += "\n" + r.Name() + " = " + r.Expression() + "\n" + word + " = ( " + cycle + " )\n";
    }
    return message;
}

// ---------------------------------------------------------------- values

bool equations_EvaluateFor(const DCMEquation& record, const std::string& text, double* value) {
    const char* end = nullptr;
    double shown = 0;
    if (calc_Evaluate(text.c_str(), &end, &shown, false) != 1 || !std::isfinite(shown))
        return false;
    double stored = shown;
    if (record.subkind != DCM_SUB_ANGLE)
        stored = UNIT_FromDisplay(shown, UNIT_GetDocumentUnit());
    if (record.subkind == DCM_SUB_DIAMETER)
        stored /= 2;
    *value = stored;
    return true;
}

int equations_PropagateChange(const EquationDeps& deps, EquationList& list, const std::string& name) {
    // The dependants reachable from the name, then each evaluated once its
    // own references among them are done (a topological order). The
    // original walk re-evaluated a name once per path to it, exponential on
    // lattices, and recursed without end on a cycle.
    std::unordered_map<std::string, std::vector<std::string>> users;
    for (const auto& [key, referenced] : deps.All())
        users[referenced].push_back(key);
    std::unordered_set<std::string> reached;
    std::deque<std::string> walk{name};
    while (!walk.empty()) {
        const std::string next = walk.front();
        walk.pop_front();
        for (const std::string& user : users[next])
            if (user != name && reached.insert(user).second)
                walk.push_back(user);
    }
    std::unordered_map<std::string, int> waiting;
    for (const std::string& user : reached)
        for (const std::string& r : deps.ReferencesOf(user))
            if (reached.count(r) != 0)
                ++waiting[user];
    std::deque<std::string> ready;
    for (const std::string& user : reached)
        if (waiting[user] == 0)
            ready.push_back(user);
    // Ties are taken in name order so that every run gives the same order.
    std::sort(ready.begin(), ready.end());
    int evaluated = 0;
    auto named = EquationsByName(list);
    while (!ready.empty()) {
        const std::string user = ready.front();
        ready.pop_front();
        for (DCMEquation* r : named[user]) {
            double value = 0;
            if (equations_EvaluateFor(*r, r->Expression(), &value))
                r->value = value;
            ++evaluated;
        }
        for (const std::string& next : users[user])
            if (reached.count(next) != 0 && --waiting[next] == 0)
                ready.push_back(next);
    }
    return evaluated;
}

EquationCommit equations_CommitExpression(EquationDeps& deps, EquationList& list, DCMEquation* record,
                                          const std::string& text, std::string* message) {
    const std::string oldExpression = record->Expression();
    const std::vector<std::string> oldReferences = deps.ReferencesOf(record->Name());
    const bool equation = equations_IsEquation(*record);
    if (equation)
        deps.BeginDefinition(record->Name());
    double value = 0;
    const bool evaluated = equations_EvaluateFor(*record, text, &value);
    deps.EndDefinition();
    const auto refuse = [&](EquationCommit why) {
        if (equation)
            deps.SetReferences(record->Name(), oldReferences);
        record->SetExpression(oldExpression);
        return why;
    };
    // A text that does not evaluate is refused whole: reading its leading
    // number ("3x" as 3) would store a value the expression does not give.
    if (!evaluated)
        return refuse(EquationCommit::Unreadable);
    record->SetExpression(text);
    if (equation) {
        const std::string cycle = equations_CycleMessage(deps, list);
        if (!cycle.empty()) {
            if (message != nullptr)
                *message = cycle;
            return refuse(EquationCommit::Cycle);
        }
    }
    record->value = value;
    record->Parse();
    // A dimension's variable is named by equations as much as an equation is.
    equations_PropagateChange(deps, list, record->Name());
    return EquationCommit::Taken;
}

bool equations_IsIdentifier(const std::string& text) {
    if (text.empty() || text.size() > 32)
        return false;
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    if (!letter(text[0]) && text[0] != '$')
        return false;
    return std::all_of(text.begin() + 1, text.end(),
                       [&](char c) { return letter(c) || std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// ---------------------------------------------------------------- documents

bool equations_Write(FILE* stream, signed char mode, const EquationDeps* deps) {
    const size_t count = deps != nullptr ? deps->All().size() : 0;
    if (count > EQDEPS_MAX_PAIRS)
        return false;
    FIO_WriteShort(stream, mode, EQDEPS_VERSION);
    FIO_WriteShort(stream, mode, static_cast<int16_t>(count));
    if (deps != nullptr)
        for (const auto& [key, referenced] : deps->All()) {
            FIO_WriteStdString(stream, mode, key);
            FIO_WriteStdString(stream, mode, referenced);
        }
    return !FIO_Failed(stream);
}

bool equations_Read(FILE* stream, signed char mode, EquationDeps* out, std::string* why) {
    const auto fail = [&](const char* reason) {
        out->Clear();
        if (why != nullptr)
            *why = reason;
        return false;
    };
    out->Clear();
    const int16_t version = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream))
        return fail("the equation dependencies end before their version");
    if (version < 1)
        return true;
    const int16_t count = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream) || count < 0)
        return fail("the equation dependencies have no valid count");
    for (int16_t i = 0; i < count; ++i) {
        const std::string key = FIO_ReadStdString(stream, mode);
        const std::string referenced = FIO_ReadStdString(stream, mode);
        if (FIO_Failed(stream))
            return fail("the equation dependencies run past the end of the document");
        out->AddPair(key, referenced);
    }
    return true;
}

// Equations in the solver's model (see dcm_equations.h).
#include "modeling/constraints/dcm_equations.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "modeling/base/units.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/constraints/dcm_nodes.h"
#include "modeling/constraints/dcm_system.h"
#include "modeling/constraints/solver_node.h"

namespace {

// What one model's equation pass made: the auxiliary records (application
// pointers of solver nodes, alive as long as the model), the driving
// dimension of each equation name, and the dimensions tied to a variable.
struct Pass {
    std::vector<std::unique_ptr<DCMEquation>> aux;
    // Filled for the whole sketch before the first equation is added, so an equation reached
    // through another one's terms still finds its dimension.
    std::unordered_map<const DCMEquation*, EntData*> dimensionOf;
    std::vector<std::pair<EntData*, DCMEquation*>> driven;  // dimension, its "dimVar"
    // A record can stand here twice: once when another equation's name brought it in, and again
    // when its own turn comes. Loops over the list must bear repeats.
    std::vector<DCMEquation*> inModel;                      // equations of the list in this model
    std::unordered_map<const DCMEquation*, DCMEquation*> dimVarOf;
    // Filled after a solve and emptied when the next pass starts, so dcm_DrivenByContradiction
    // answers for the last model only.
    std::unordered_set<const EntData*> contradicted;  // dimensions driven by contradicting equations
};
// There is one pass for the whole program, so the equations of only one model at a time are
// tracked; dcm_AddEquations starts it afresh.
Pass& Current() {
    static Pass pass;
    return pass;
}

// What the user was told, so that the many solves of a drag tell once: an
// unreadable expression by its text (told again when it changes), a
// contradiction until the equation holds again.
std::unordered_map<const DCMEquation*, std::string>& ToldUnreadable() {
    static std::unordered_map<const DCMEquation*, std::string> told;
    return told;
}
std::unordered_set<const DCMEquation*>& ToldContradicting() {
    static std::unordered_set<const DCMEquation*> told;
    return told;
}

void TellUnreadable(const DCMEquation* eq) {
    // emplace leaves an existing entry alone, so the comparison sees the text told last time. Once
    // "2*" has been told, solving again stays silent, but a change to "2*(" is told.
    auto [it, added] = ToldUnreadable().emplace(eq, eq->Expression());
    if (!added && it->second == eq->Expression())
        return;
    it->second = eq->Expression();
    equation_Tell(DCM_TEXT_UNREADABLE, eq->Name());
}

DcmSystem* Sys() {
    return dcm_GetSystem();
}

DimenClass* AsDimension(EntData* e) {
    return dynamic_cast<DimenClass*>(e);
}

bool IsDriving(EntData* e) {
    DimenClass* d = AsDimension(e);
    return d != nullptr && e->Flags().DeleteState() == 0 && (d->Style.DimFlags & DIMFLAG_TYPED_VALUE) != 0;
}

bool IsRadial(EntData* dimension) {
    DimenClass* d = AsDimension(dimension);
    if (d == nullptr)
        return false;
    const int kind = d->Kind();
    // The four kinds have consecutive character codes, 92 to 95: \, ], ^ and _.
    // dcm_AfterEquationSolve treats the upper two as diameters.
    return kind >= '\\' && kind <= '_';
}

std::string NameOf(EntData* e) {
    char buffer[DCM_NAME_FIELD + 1] = {};
    e->GetName(buffer, static_cast<int>(sizeof buffer));
    return buffer;
}

EntData* ConstraintOf(EntData* dimension) {
    EntData* c = nullptr;
    return link_FindChild(dimension->LinkHead(), LINK_CONSTRAINTS, 1, &c) ? c : nullptr;
}

double DrivingValue(EntData* dimension) {
    DimenClass* d = AsDimension(dimension);
    return d != nullptr ? d->GetDrivingValue(nullptr, true) : 0.0;
}

// The pass owns the record; the caller gets a plain pointer that holds until the next
// dcm_AddEquations. Each record has its own allocation, so it stays put while the vector grows, as
// the solver nodes that point to it need.
DCMEquation* MakeAux(const char* name, int16_t subkind, double value) {
    auto aux = std::make_unique<DCMEquation>(subkind);
    aux->SetName(name);
    aux->value = value;
    DCMEquation* raw = aux.get();
    Current().aux.push_back(std::move(aux));
    return raw;
}

// The dimension's variable: a "dimVar" record standing for its solver node.
void AddDimensionVariable(DCMEquation* eq, EntData* dimension) {
    // Done once per record and model. When the dimension has no constraint with solver nodes, the
    // equation gets no dimension variable, and OwnVariable can then make a free one.
    if (dimension == nullptr || eq->dimensionVariable)
        return;
    EntData* constraint = ConstraintOf(dimension);
    SolverNodeRec* rec = constraint != nullptr ? dcm_NodeRecOf(constraint) : nullptr;
    if (rec == nullptr)
        return;
    // The record is made before its node because add_v takes it as the application pointer.
    DCMEquation* dimVar = MakeAux("dimVar", DCM_SUB_DIMVAR, DrivingValue(dimension));
    // A radial dimension is tied through rnode, so its variable is a radius even for a diameter. A
    // radial one without that node, and every other kind, uses dnode.
    solver2d::v_node v;
    if (IsRadial(dimension) && rec->rnode)
        v = Sys()->add_v(dimVar, rec->rnode);
    else if (rec->dnode)
        v = Sys()->add_v(dimVar, rec->dnode);
    if (!v)
        return;
    // The handle and the dimVarOf entry are set together, so a set dimensionVariable means that
    // AddGeneral finds its dimVar record.
    dimVar->variable = v;
    eq->dimensionVariable = v;
    Current().driven.emplace_back(dimension, dimVar);
    Current().dimVarOf[eq] = dimVar;
}

// A variable of the equation's own: its dimension's, or a free one.
void OwnVariable(DCMEquation* eq) {
    // With a dimension the equation shares its variable, so solving the equation moves the
    // geometry. A free variable only carries the value to the equations that name it.
    if (eq->dimensionVariable)
        eq->variable = eq->dimensionVariable;
    else if (!eq->variable)
        eq->variable = Sys()->add_v(eq);
}

void AddConstant(DCMEquation* eq, EntData* dimension) {
    // A variable means the record is already in this model, perhaps because another equation named
    // it. ClearNodes at the start of a pass resets this test.
    if (eq->variable)
        return;
    AddDimensionVariable(eq, dimension);
    // For the expression 5 in an inch document the parser leaves constant = -5, so target is 5 and
    // the equation reads variable - 5 = 0.
    const double target = -eq->constant;  // the parsed constant holds the value negated
    DCMEquation* simple = MakeAux("equSimple", DCM_SUB_SIMPLE, -target);
    solver2d::e_node e = Sys()->add_e(simple, -target);
    simple->equationNode = e;
    OwnVariable(eq);
    if (e && eq->variable)
        Sys()->add_v_to_e(1.0, e, eq->variable);
    // The list's record shares the node of equSimple, so that its status can be asked after the
    // solve.
    eq->equationNode = e;
}

void AddLinear(int32_t owner, DCMEquation* eq, EntData* dimension) {
    if (eq->variable)
        return;
    AddDimensionVariable(eq, dimension);
    solver2d::e_node e = Sys()->add_e(eq, eq->constant);
    // Node and own variable are stored before any term is followed. With d1 = d2 and d2 = d1,
    // adding d1 asks for d2, which asks for d1 and gets its variable back instead of recursing
    // without end.
    eq->equationNode = e;
    OwnVariable(eq);
    if (!e || !eq->variable)
        return;
    // The parser has already moved the terms to the left with their signs turned: d2 = 2*d1 + 3
    // arrives as -2 for d1 and -3 as the constant, which gives d2 - 2*d1 - 3 = 0. The coefficients
    // therefore go in as they are.
    Sys()->add_v_to_e(1.0, e, eq->variable);
    for (DcmTerm& t : eq->terms) {
        if (t.kind != DCM_TOK_NAME)
            continue;
        DCMEquation* found = equation_FindByNameNoBlanks(t.name.c_str(), owner);
        if (found == nullptr || found == eq)
            continue;
        // Example for the doubling below: a constant diameter D of 4 has the variable 2. In d2 = D
        // the term arrives as -1 and becomes -2, so d2 - 2*2 = 0 gives d2 = 4.
        double c = t.coefficient;
        // A diameter's variable holds its radius.
        if (found->subkind == DCM_SUB_DIAMETER &&
            (found->Expression().empty() || found->kind == DCM_EQ_CONSTANT))
            c *= 2.0;
        if (solver2d::v_node v = dcm_EquationVariable(owner, found))
            Sys()->add_v_to_e(c, e, v);
    }
}

void AddGeneral(int32_t owner, DCMEquation* eq, EntData* dimension) {
    // A general equation without a dimension has a node but no variable, so both are tested.
    // Testing the variable alone would add the equation again each time it is named.
    if (eq->variable || eq->equationNode)
        return;
    AddDimensionVariable(eq, dimension);
    // No constant is passed: the solver gets the equation's value through dcm_EquationResidual,
    // and the variables attached below are those the residual depends on.
    solver2d::e_node e = Sys()->add_e(eq);
    eq->equationNode = e;
    if (!e)
        return;
    if (eq->dimensionVariable) {
        Sys()->add_v_to_e(Current().dimVarOf[eq], e, eq->dimensionVariable);
        eq->variable = eq->dimensionVariable;
    }
    const auto depend = [&](const std::string& name) {
        DCMEquation* found = equation_FindByNameNoBlanks(name.c_str(), owner);
        if (found == nullptr || found == eq)
            return;
        if (solver2d::v_node v = dcm_EquationVariable(owner, found))
            Sys()->add_v_to_e(found, e, v);
    };
    if (eq->kind == DCM_EQ_CONDITIONAL) {
        // Both branches count, whichever holds at the moment, because a solve can move the values
        // across the condition.
        for (const DCMEquation* part : {eq->left, eq->right, eq->thenBranch, eq->elseBranch})
            if (part != nullptr)
                for (const DcmTerm& t : part->terms)
                    if (t.kind == DCM_TOK_NAME)
                        depend(t.name);
        // A part that names an equation of the list depends on it directly.
        for (const DCMEquation* part : {eq->left, eq->right, eq->thenBranch, eq->elseBranch})
            if (part != nullptr && part != eq->ownParts[0].get() && part != eq->ownParts[1].get() &&
                part != eq->ownParts[2].get() && part != eq->ownParts[3].get())
                depend(part->Name());
        // The dimension's variable was assigned further up. Once it is cleared here, the record's
        // value comes from Evaluate after the solve, while dimensionVariable still ties the
        // equation to the dimension.
        if (eq->kind == DCM_EQ_CONDITIONAL)
            eq->variable = {};  // a conditional has no variable of its own
        return;
    }
    for (const DcmTerm& t : eq->terms)
        if (t.kind == DCM_TOK_NAME)
            depend(t.name);
}

}  // namespace

void dcm_AddEquation(int32_t owner, DCMEquation* eq, EntData* dimension, int mode) {
    if (eq == nullptr || Sys() == nullptr)
        return;
    if (eq->Expression().empty()) {
        // The dimension's own value is held.
        if (dimension != nullptr)
            eq->value = DrivingValue(dimension);
        const double shown =
            eq->subkind == DCM_SUB_ANGLE ? eq->value : UNIT_ToDisplay(eq->value, UNIT_GetDocumentUnit());
        // Only the kind is wanted from this reading. The text has six decimals, so the constant it
        // yields is rounded; it is replaced by the stored value, negated as the parser would do.
        eq->terms.clear();
        eq->kind = dcm_ParseExpression(owner, dcm_FormatValue(shown).c_str(), &eq->terms, &eq->constant);
        eq->constant = -eq->value;  // internal units, whatever the display unit
    } else {
        eq->Parse();
        // A plain number of a diameter equation states the diameter, while
        // its variable holds the radius (as its value does).
        if (eq->subkind == DCM_SUB_DIAMETER && eq->kind == DCM_EQ_CONSTANT)
            eq->constant *= 0.5;
        // Kept as typed and left out of the model; the user is told which.
        if (eq->kind == DCM_EQ_NONE)
            TellUnreadable(eq);
        else
            ToldUnreadable().erase(eq);
    }
    // The filter follows the parsing because the kind is known only then, so each of the two
    // passes parses the record anew.
    if (mode == DCM_ADD_CONSTANTS && eq->kind != DCM_EQ_CONSTANT)
        return;
    if (mode == DCM_ADD_OTHERS && eq->kind == DCM_EQ_CONSTANT)
        return;
    switch (eq->kind) {
        case DCM_EQ_CONSTANT:
            AddConstant(eq, dimension);
            break;
        case DCM_EQ_LINEAR:
            AddLinear(owner, eq, dimension);
            break;
        case DCM_EQ_GENERAL:
        case DCM_EQ_CONDITIONAL:
            AddGeneral(owner, eq, dimension);
            break;
        default:
            return;
    }
    // An unreadable equation has returned above, so the work after a solve passes it by and its
    // stored value stays.
    Current().inModel.push_back(eq);
}

solver2d::v_node dcm_EquationVariable(int32_t owner, DCMEquation* eq) {
    if (eq == nullptr)
        return {};
    // Neither handle set means the equation is not in this model yet. Its dimension must be passed
    // along now: afterwards the record counts as added and would keep a free variable.
    if (!eq->variable && !eq->equationNode) {
        auto it = Current().dimensionOf.find(eq);
        dcm_AddEquation(owner, eq, it == Current().dimensionOf.end() ? nullptr : it->second, DCM_ADD_ALL);
    }
    return eq->variable;
}

void dcm_AddEquations(EntData* sketch) {
    Pass& pass = Current();
    // Reset before the early return, so that without a list no record or contradiction of the last
    // model lingers.
    pass = Pass{};
    EquationList* list = equation_CurrentList();
    if (list == nullptr || sketch == nullptr || Sys() == nullptr)
        return;
    // The system is looked up at each call and not captured, so the reader does not hold on to a
    // model that is gone; without a system it gives NaN.
    equation_SetVariableReader([](solver2d::v_node v) {
        DcmSystem* s = dcm_GetSystem();
        return s != nullptr ? s->value(v) : std::numeric_limits<double>::quiet_NaN();
    });
    // This must come before any adding. Handles left from the last model would make records look
    // already added, and they would be missing from this one.
    for (size_t i = 0; i < list->Size(); ++i)
        list->At(i)->ClearNodes();
    EntUniqueList members, dimensions;
    sketch_CollectEntities(sketch, &members, true);
    sketch_CollectDimensions(sketch, members, &dimensions);
    const int32_t owner = sketch->GetId();
    std::vector<std::pair<DCMEquation*, EntData*>> bound;
    for (int32_t i = 0; i < dimensions.GetCount(); ++i) {
        EntData* d = dimensions.GetAt(i);
        if (!IsDriving(d))
            continue;
        DCMEquation* eq = equation_FindByName(NameOf(d).c_str(), owner);
        if (eq == nullptr)
            continue;
        pass.dimensionOf[eq] = d;
        bound.emplace_back(eq, d);
    }
    // An equation that another one names may be pulled in before its turn; its own turn then finds
    // the handles set and adds no second node.
    for (int mode : {DCM_ADD_CONSTANTS, DCM_ADD_OTHERS})
        for (auto& [eq, d] : bound)
            dcm_AddEquation(owner, eq, d, mode);
}

void dcm_AddDrivingDimensions(EntData* entity) {
    if (entity == nullptr)
        return;
    for (uint8_t type : {LINK_DIMENSION, LINK_DIM_TEXT})
        for (int n = 1;; ++n) {
            // Children are numbered from 1, and the first number without one ends the type.
            EntData* d = nullptr;
            if (!link_FindChild(entity->LinkHead(), type, n, &d))
                break;
            if (IsDriving(d))
                if (EntData* c = ConstraintOf(d))
                    dcm_AddConstraintNodes(c);
        }
}

void dcm_AfterEquationSolve(EntData*) {
    Pass& pass = Current();
    DcmSystem* sys = Sys();
    if (sys == nullptr)
        return;
    for (DCMEquation* eq : pass.inModel) {
        if (eq->variable) {
            const double v = sys->value(eq->variable);
            // A non-finite result is dropped, so the record keeps its last good value, from which
            // a free variable starts next time.
            if (std::isfinite(v))
                eq->value = v;
        } else if (eq->equationNode) {
            eq->value = eq->Evaluate(eq->owner);
        }
    }
    // Equations the solver left out as contradicting the others: the user
    // is told their names and the dimensions they drive show over-defined.
    for (DCMEquation* eq : pass.inModel) {
        const bool contradicts =
            eq->equationNode && sys->equation_status(eq->equationNode) == solver2d::d_status::inconsistent;
        if (!contradicts) {
            ToldContradicting().erase(eq);
            continue;
        }
        if (auto it = pass.dimensionOf.find(eq); it != pass.dimensionOf.end())
            pass.contradicted.insert(it->second);
        if (ToldContradicting().insert(eq).second)
            equation_Tell(DCM_TEXT_CONTRADICTS, eq->Name());
    }
    // Runs after the contradictions are gathered, because it must know which dimensions keep their
    // old text.
    for (auto& [dimension, dimVar] : pass.driven) {
        if (pass.contradicted.count(dimension) != 0)
            continue;  // its value is not a solved one
        const double v = sys->value(dimVar->variable);
        DimenClass* d = AsDimension(dimension);
        if (d == nullptr || !std::isfinite(v))
            continue;
        const bool angle = d->Kind() == DIM_KIND_ANGULAR;
        // A diameter's variable is its radius.
        const double shown = (d->Kind() == '^' || d->Kind() == '_') ? 2.0 * v : v;
        char text[64];
        dcm_FormatDimensionValue(shown, angle, text, sizeof text);
        // A text that comes out the same is not set again, as when a solve changes only digits
        // past the sixth decimal.
        if (d->GetText() != text)
            d->SetText(text);
    }
}

bool dcm_DrivenByContradiction(const EntData* dimension) {
    return Current().contradicted.count(dimension) != 0;
}

double dcm_VariableStartValue(void* variable) {
    // The pointer must be the DCMEquation that was given to the solver with the node; the cast
    // cannot check it.
    const auto* eq = static_cast<const DCMEquation*>(variable);
    return eq != nullptr ? eq->value : 0.0;
}

void dcm_SetSolvedVariable(double value, void* variable) {
    auto* eq = static_cast<DCMEquation*>(variable);
    if (eq != nullptr && std::isfinite(value))
        eq->value = value;
}

// Answers 0 with the residual in *out, or 1 with *out untouched when a pointer is null or the
// residual is not finite.
int dcm_EquationResidual(void* equation, double* out) {
    const auto* eq = static_cast<const DCMEquation*>(equation);
    if (eq == nullptr || out == nullptr)
        return 1;
    const double r = eq->Residual();
    if (!std::isfinite(r))
        return 1;
    *out = r;
    return 0;
}

void dcm_FormatDimensionValue(double value, bool angle, char* out, size_t size) {
    if (out == nullptr || size == 0)
        return;
    const double shown = angle ? value : UNIT_ToDisplay(value, UNIT_GetDocumentUnit());
    char buffer[64];
    // to_chars writes no terminator, so one byte is kept back for it. A number that needs more
    // than 63 characters gives an empty text.
    auto r = std::to_chars(buffer, buffer + sizeof buffer - 1, shown, std::chars_format::fixed, 6);
    if (r.ec != std::errc()) {
        out[0] = '\0';
        return;
    }
    char* end = r.ptr;
    // A finite number has six decimals here, so the loop stops at the point at the latest:
    // 10.000000 becomes "10." and then "10", keeping the zero of the ten, while 2.500000 becomes
    // "2.5".
    while (end > buffer && end[-1] == '0')
        --end;
    if (end > buffer && end[-1] == '.')
        --end;
    *end = '\0';
    // A tiny negative value such as -0.0000001 prints as -0.000000 and is cut to "-0"; the
    // dimension should show a plain zero.
    if (std::string(buffer) == "-0")
        std::strcpy(buffer, "0");
    std::snprintf(out, size, "%s", buffer);
}

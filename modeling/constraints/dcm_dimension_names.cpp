// Equations and the dimensions they are named after (see dcm_dimension_names.h).
#include "modeling/constraints/dcm_dimension_names.h"

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "modeling/base/units.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/undo/hook/undo.h"

namespace {

std::string NameOf(EntData* entity) {
    // Zeroed, so that an entity which writes no name gives an empty string.
    char buffer[DCM_NAME_FIELD + 1] = {};
    entity->GetName(buffer, static_cast<int>(sizeof buffer));
    return buffer;
}

DimenClass* AsDimension(EntData* entity) {
    return dynamic_cast<DimenClass*>(entity);
}

}  // namespace

// The number after the first character counts, whatever that character is, and the new name is one
// above the highest: D1, D7 and x12 give D13. Gaps are not filled, and a name such as Width reads
// as 0 and changes nothing.
void dcm_DefaultDimensionName(EntData* dimension) {
    if (dimension == nullptr)
        return;
    long highest = 0;
    char buffer[DCM_NAME_FIELD + 1];
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity == dimension || AsDimension(entity) == nullptr)
            continue;
        buffer[0] = '\0';
        entity->GetName(buffer, static_cast<int>(sizeof buffer));
        if (buffer[0] == '\0' || buffer[1] == '\0')
            continue;
        // strtol does not clear errno, so it is reset for each name. A number too large for a long
        // sets it and is ignored.
        errno = 0;
        const long n = std::strtol(buffer + 1, nullptr, 10);
        if (errno == 0 && n > highest)
            highest = n;
    }
    const std::string name = "D" + std::to_string(highest + 1);
    dimension->SetName(name.c_str());
}

// The equations are checked for a clash before anything changes, so a refused rename leaves every
// name as it was. Names compare without regard to case and over at most DCM_NAME_FIELD characters.
int16_t dcm_RenameDimension(EntData* dimension, const char* newName) {
    if (AsDimension(dimension) == nullptr || newName == nullptr)
        return 0;
    EquationList* list = equation_CurrentList();
    if (list != nullptr) {
        const std::string current = NameOf(dimension);
        // A name another equation carries would make both find one record:
        // the rename is refused and the user told.
        for (size_t i = 0; i < list->Size(); ++i) {
            const std::string& other = list->At(i)->Name();
            // The second test lets the dimension's own equation through: D1 may become d1, though
            // the two compare equal.
            if (strncasecmp(other.c_str(), newName, DCM_NAME_FIELD) == 0 &&
                strncasecmp(other.c_str(), current.c_str(), DCM_NAME_FIELD) != 0) {
                equation_Tell(DCM_TEXT_NAME_IN_USE, newName);
                return 0;
            }
        }
        for (size_t i = 0; i < list->Size(); ++i) {
            DCMEquation* eq = list->At(i);
            if (strncasecmp(eq->Name().c_str(), current.c_str(), DCM_NAME_FIELD) == 0) {
                eq->SetName(newName);
                // The name was changed on the equation itself, so the list has to be told. Only
                // the first match is renamed.
                list->Reindex();
                break;
            }
        }
    }
    dimension->SetName(newName);
    return 1;
}

RemovedEquation dcm_RemoveDimensionEquation(EntData* dimension) {
    RemovedEquation out;
    EquationList* list = equation_CurrentList();
    if (list == nullptr || AsDimension(dimension) == nullptr)
        return out;
    const std::string name = NameOf(dimension);
    // An empty name would match an equation that has no name either.
    if (name.empty())
        return out;
    for (size_t i = 0; i < list->Size(); ++i)
        if (strncasecmp(list->At(i)->Name().c_str(), name.c_str(), DCM_NAME_FIELD) == 0) {
            // Take removes the entry, so the loop ends here and i is not used again. The position
            // is kept so that dcm_RestoreDimensionEquation can insert at the same place.
            out.record = list->Take(list->At(i), &out.position);
            break;
        }
    return out;
}

bool dcm_RestoreDimensionEquation(RemovedEquation removed) {
    EquationList* list = equation_CurrentList();
    if (list == nullptr || !removed.record)
        return false;
    list->Insert(removed.position, std::move(removed.record));
    return true;
}

namespace {

// The equations named after a dimension, in list order.
std::vector<DCMEquation*> EquationsOf(EntData* dimension) {
    // The order matters: CaptureEquations and RestoreEquations pair equations by it, as the undo
    // block holds no names.
    std::vector<DCMEquation*> out;
    EquationList* list = equation_CurrentList();
    const std::string name = NameOf(dimension);
    if (list == nullptr || name.empty())
        return out;
    for (size_t i = 0; i < list->Size(); ++i)
        if (strncasecmp(list->At(i)->Name().c_str(), name.c_str(), DCM_NAME_FIELD) == 0)
            out.push_back(list->At(i));
    return out;
}

// The value, kind and expression of each equation of the dimension, as bytes
// of the undo block: per equation a double, a short, a length and the text.
bool CaptureEquations(EntData* dimension, std::vector<unsigned char>* out) {
    if (out == nullptr)
        return false;
    out->clear();
    // The fields are packed without padding: 8 bytes of value, 2 of kind, 4 of length, then the
    // text without a terminator. An equation with the text 12.5 takes 14 + 4 = 18 bytes.
    // RestoreEquations must read the same order and sizes.
    auto put = [out](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        out->insert(out->end(), b, b + n);
    };
    for (DCMEquation* eq : EquationsOf(dimension)) {
        const std::string& text = eq->Expression();
        const auto length = static_cast<uint32_t>(text.size());
        put(&eq->value, sizeof eq->value);
        put(&eq->kind, sizeof eq->kind);
        put(&length, sizeof length);
        put(text.data(), text.size());
    }
    return true;
}

void RestoreEquations(EntData* dimension, void* block, int32_t size) {
    const auto* b = static_cast<const unsigned char*>(block);
    size_t at = 0;
    const auto total = static_cast<size_t>(std::max<int32_t>(size, 0));
    for (DCMEquation* eq : EquationsOf(dimension)) {
        double value = 0;
        int16_t kind = 0;
        uint32_t length = 0;
        // at never passes total, so the unsigned difference cannot wrap. A block that ends early
        // stops the work, and the equations from there on keep what they have.
        if (b == nullptr || total - at < sizeof value + sizeof kind + sizeof length)
            return;
        // Copied out byte by byte because the packed fields need not be aligned for their types.
        std::memcpy(&value, b + at, sizeof value);
        std::memcpy(&kind, b + at + sizeof value, sizeof kind);
        std::memcpy(&length, b + at + sizeof value + sizeof kind, sizeof length);
        at += sizeof value + sizeof kind + sizeof length;
        if (total - at < length)
            return;
        // The expression goes in first, so that the captured value and kind stand at the end
        // whatever SetExpression does.
        eq->SetExpression(std::string(reinterpret_cast<const char*>(b + at), length));
        eq->value = value;
        eq->kind = kind;
        at += length;
    }
}

}  // namespace

// Answers 0 only when there is no equation list. An entity that is not a dimension, or has no
// typed value, is left alone and answers 1.
int16_t equation_UpdateFromDimension(EntData* dimension) {
    if (equation_CurrentList() == nullptr)
        return 0;
    DimenClass* dim = AsDimension(dimension);
    if (dim == nullptr || (dim->Style.DimFlags & DIMFLAG_TYPED_VALUE) == 0)
        return 1;
    // Recorded in the caller's open command, so that taking the typed text
    // back takes the equations' values back with it.
    std::vector<unsigned char> before;
    // This must come before the update below, which changes what is captured. An empty block means
    // no equation bears the dimension's name, so nothing is recorded.
    if (CaptureEquations(dim, &before) && !before.empty()) {
        UndoMiscCallbacks callbacks;
        callbacks.restore = &RestoreEquations;
        callbacks.capture = &CaptureEquations;
        undo_SaveMiscData(dim, before.data(), static_cast<int32_t>(before.size()), callbacks);
    }
    equation_UpdateFromText(NameOf(dimension).c_str(), dim->GetText().c_str());
    return 1;
}

void dcm_RewriteEquationUnits() {
    EquationList* list = equation_CurrentList();
    if (list == nullptr)
        return;
    const int16_t unit = UNIT_GetDocumentUnit();
    for (size_t i = 0; i < list->Size(); ++i) {
        DCMEquation* eq = list->At(i);
        // Only constants are rewritten: putting a number in place of a formula would lose the
        // formula. Equations with unit 0 or already in the document's unit are skipped too. The
        // stored value is only read here; it is the text that changes.
        if (eq->unit == 0 || eq->unit == unit || eq->kind != DCM_EQ_CONSTANT ||
            eq->subkind == DCM_SUB_ANGLE || eq->subkind == DCM_SUB_WINDOW || eq->Expression().empty())
            continue;
        eq->SetExpression(dcm_FormatValue(UNIT_ToDisplay(eq->value, unit)));
    }
}

void dcm_CollectSketches(std::vector<EntData*>* out) {
    if (out == nullptr)
        return;
    // Appends in model list order and does not clear out first.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity(); entity != nullptr && sketch_IsSketchSolid(entity))
            out->push_back(entity);
}

// Equations and the dimensions they are named after (see dcm_dimension_names.h).
#include "modeling/constraints/dcm_dimension_names.h"

#include <strings.h>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "modeling/base/units.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/constraints/dcm_equation.h"

namespace {

std::string NameOf(EntData* entity) {
    char buffer[DCM_NAME_FIELD + 1] = {};
    entity->GetName(buffer, static_cast<int>(sizeof buffer));
    return buffer;
}

DimenClass* AsDimension(EntData* entity) {
    return dynamic_cast<DimenClass*>(entity);
}

}  // namespace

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
        errno = 0;
        const long n = std::strtol(buffer + 1, nullptr, 10);
        if (errno == 0 && n > highest)
            highest = n;
    }
    const std::string name = "D" + std::to_string(highest + 1);
    dimension->SetName(name.c_str());
}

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
    if (name.empty())
        return out;
    for (size_t i = 0; i < list->Size(); ++i)
        if (strncasecmp(list->At(i)->Name().c_str(), name.c_str(), DCM_NAME_FIELD) == 0) {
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

int16_t equation_UpdateFromDimension(EntData* dimension) {
    if (equation_CurrentList() == nullptr)
        return 0;
    DimenClass* dim = AsDimension(dimension);
    if (dim == nullptr || (dim->Style.DimFlags & DIMFLAG_TYPED_VALUE) == 0)
        return 1;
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
        if (eq->unit == 0 || eq->unit == unit || eq->kind != DCM_EQ_CONSTANT ||
            eq->subkind == DCM_SUB_ANGLE || eq->subkind == DCM_SUB_WINDOW || eq->Expression().empty())
            continue;
        eq->SetExpression(dcm_FormatValue(UNIT_ToDisplay(eq->value, unit)));
    }
}

void dcm_CollectSketches(std::vector<EntData*>* out) {
    if (out == nullptr)
        return;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity(); entity != nullptr && sketch_IsSketchSolid(entity))
            out->push_back(entity);
}

// Wires the constraint entity, the sketch queries and the equations (see
// program_constraints.h).
#include "modeling/main/program_constraints.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/calculations/calculation.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/features/feature_services.h"
#include "modeling/constraints/dcm_dimension_names.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/constraints/dcm_driving.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/constraints/dcm_equations.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_sections.h"
#include "modeling/ports/status_port.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/ui/msgbox/msgbox.h"

namespace {

class ProgramDimConstraintPort : public DimConstraintPort {
  public:
    EntData* FindOwnerSolid(EntData* entity) override { return sketch_OwnerSolid(entity); }
    int16_t SetFromDimension(EntData* dimension) override { return equation_UpdateFromDimension(dimension); }
    void ReformatUnits() override { dcm_RewriteEquationUnits(); }
    void AddDimension(EntData* dimension, int16_t) override {
        sketch_AddDrivingDimension(dimension, nullptr);
    }
    int16_t ApplyTypedValue(EntData* dimension, std::string* why) override;
    int16_t ApplyCurveDiameter(EntData* curve, double diameter, std::string* why) override;
};

ProgramDimConstraintPort g_dimPort;
DocEntityKind g_docBefore;
DocEntityKind g_calculationDocBefore;
DocSectionHandler g_sectionBefore;
DcmBuildHooks g_hooksBefore;

// The open document's equations.
EquationList g_equations;

// What the last read of the equation section found, until the read's
// entities have joined the document: the records, and the entities of this
// read by their ids in the file (the owners a merge maps).
std::vector<std::unique_ptr<DCMEquation>> g_pending;
std::unordered_map<int32_t, EntData*> g_readEntities;

// The names of the constraints, for the user ("D1, Horizontal").
std::string NamesOf(const std::vector<EntData*>& constraints) {
    return sketch_NameConstraints(constraints, [](int32_t id) {
        return id > 0 ? IString_Text(static_cast<uint32_t>(id)) : std::string();
    });
}

// The text with its "%s" replaced by the names (or the names after it).
std::string WithNames(std::string text, const std::string& names) {
    const size_t at = text.find("%s");
    return at == std::string::npos ? text + " " + names : text.replace(at, 2, names);
}

// After a failed solve: keep the new dimension driving (yes), or let it
// become a reference dimension (no). The question names what it conflicts with.
bool AskKeepDriving(EntData*, const std::vector<EntData*>& contradicting) {
    std::string text = IString_Text(6150);
    if (const std::string names = NamesOf(contradicting); !names.empty())
        text = WithNames(IString_Text(6496), names) + "\n" + text;
    return msgbox_Show(2, text.c_str(), IString_Text(6151).c_str());
}

// A value that contradicts the sketch names the constraints it meets.
int16_t ProgramDimConstraintPort::ApplyTypedValue(EntData* dimension, std::string* why) {
    std::vector<EntData*> contradicting;
    const int16_t applied = sketch_ApplyTypedValue(dimension, &contradicting);
    if (applied == 0 && why != nullptr) {
        const std::string names = NamesOf(contradicting);
        *why = names.empty() ? std::string() : WithNames(IString_Text(6494), names);
    }
    return applied;
}

int16_t ProgramDimConstraintPort::ApplyCurveDiameter(EntData* curve, double diameter, std::string* why) {
    std::vector<EntData*> contradicting;
    const int16_t applied = sketch_ApplyCurveDiameter(curve, diameter, &contradicting);
    if (applied == 0 && why != nullptr) {
        const std::string names = NamesOf(contradicting);
        *why = names.empty() ? std::string() : WithNames(IString_Text(6494), names);
    }
    return applied;
}

void TellUndone() {
    msgbox_Show(1, IString_Text(6152).c_str(), IString_Text(6153).c_str());
}

// A constraint kept although it over-defines the sketch: said on the status line.
void TellOverDefined() {
    status_Port().ui_ShowStatus(1, 0, IString_Text(6402).c_str());
}

// An equation that does not read, contradicts the others or takes a name in use.
void TellAboutEquation(const std::string& text, const std::string& title) {
    msgbox_Show(1, text.c_str(), title.c_str());
}

std::unique_ptr<EntData> MakeConstraintForDocument(int) {
    return std::make_unique<DCMClass>();
}

bool WriteEquations(DocWriteContext& ctx) {
    return equation_WriteList(ctx.stream, ctx.mode);
}

bool ReadEquations(DocReadContext& ctx) {
    g_pending.clear();
    g_readEntities.clear();
    int refused = 0;
    if (!equation_ReadRecords(ctx.stream, ctx.mode, &g_pending, &refused)) {
        g_pending.clear();
        ctx.error = "Equations: the section is damaged.";
        return false;
    }
    // Each record is bounded by its block: a damaged one is left out, the
    // rest of the document opens, and the user is told how many went.
    if (refused > 0)
        equation_Tell(DCM_TEXT_RECORDS_LEFT_OUT, std::to_string(refused));
    // While a document is read its entities carry their ids in the file.
    if (ctx.newEntities != nullptr)
        for (EntListElement* e = ctx.newEntities->GetHead(); e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity())
                g_readEntities.emplace(entity->GetId(), entity);
    return true;
}

// After the read joined the document: an open replaces the equations, a merge
// adds its own with owners moved to the merged entities' current ids (0 for
// an owner the file did not hold).
void ApplyEquations(const DocReadContext& ctx) {
    const bool merge = ctx.readKind == 102;
    if (!merge)
        g_equations.Clear();
    std::vector<std::unique_ptr<DCMEquation>> records = std::move(g_pending);
    g_pending.clear();
    if (merge) {
        equation_ReadList(std::move(records), [](int32_t fileId) {
            auto it = g_readEntities.find(fileId);
            return it == g_readEntities.end() ? 0 : it->second->GetId();
        });
    } else {
        equation_ReadList(std::move(records), {});
    }
    g_readEntities.clear();
}

std::unique_ptr<EntData> MakeCalculationForDocument(int) {
    return std::make_unique<CalculationClass>();
}

}  // namespace

void program_InstallConstraints() {
    g_docBefore = DOC_RegisterEntityKind(ENT_DCM, {&MakeConstraintForDocument, {}});
    g_calculationDocBefore = DOC_RegisterEntityKind(ENT_CALCULATION, {&MakeCalculationForDocument, {}});
    dim_SetConstraintPort(&g_dimPort);
    equation_SetCurrentList(&g_equations);
    equation_SetMessenger(&TellAboutEquation);
    DocSectionHandler section;
    section.write = WriteEquations;
    section.read = ReadEquations;
    section.apply = ApplyEquations;
    // A new or closed document starts without the last one's equations.
    section.clear = [] {
        g_equations.Clear();
        g_pending.clear();
        g_readEntities.clear();
    };
    g_sectionBefore = DOC_SetSectionHandler(DOC_SECTION_CONSTRAINTS, section);
    // The driver's equation steps: driving dimensions of every entity, the
    // equations of the sketch, and the solved values afterwards.
    g_hooksBefore = dcm_BuildHooks();
    DcmBuildHooks hooks = g_hooksBefore;
    hooks.addDrivingDimensions = &dcm_AddDrivingDimensions;
    hooks.addEquations = &dcm_AddEquations;
    hooks.afterSolve = &dcm_AfterEquationSolve;
    dcm_SetBuildHooks(hooks);
    DcmDrivingServices driving;
    driving.activeSketch = &sketch_GetActive;
    driving.autoRegen = [] { return feat_Services().AutoRegen(); };
    driving.recordSketchForUndo = &sketch_RecordForUndo;
    driving.askKeepDriving = &AskKeepDriving;
    driving.tellUndone = &TellUndone;
    driving.tellOverDefined = &TellOverDefined;
    sketch_SetDrivingServices(driving);
}

void program_RemoveConstraints() {
    sketch_SetDrivingServices({});
    dcm_SetBuildHooks(g_hooksBefore);
    DOC_SetSectionHandler(DOC_SECTION_CONSTRAINTS, g_sectionBefore);
    g_pending.clear();
    g_readEntities.clear();
    equation_SetMessenger(nullptr);
    equation_SetCurrentList(nullptr);
    g_equations.Clear();
    dim_SetConstraintPort(nullptr);
    DOC_RegisterEntityKind(ENT_CALCULATION, g_calculationDocBefore);
    DOC_RegisterEntityKind(ENT_DCM, g_docBefore);
}

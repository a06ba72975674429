// Equations in the solver's model: each time a sketch is built into a model,
// the equations named after its driving dimensions become solver equations
// and variables (constants first, so that the equations that refer to them
// find their variables), and after a solve the equations keep their solved
// values and the dimensions show them.
//
// The kinds: a constant (2) holds its variable at the value; a linear
// equation (3) is own variable + sum of coefficient x variable + constant = 0;
// a general (4) and a conditional (5) equation are evaluated by the solver
// through the residual callback. A driving dimension's equation takes the
// dimension's value as its variable, so solving the equation drives the
// dimension; an empty expression holds the dimension at its value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/solver2d/node_handles.h"

class DCMEquation;
class EntData;

// Modes of dcm_AddEquation: every kind, constants only, all but constants.
inline constexpr int DCM_ADD_ALL = 0;
inline constexpr int DCM_ADD_CONSTANTS = 1;
inline constexpr int DCM_ADD_OTHERS = 3;

// The build hook: the equations of the sketch's driving dimensions.
void dcm_AddEquations(EntData* sketch);
// Adds one equation (dimension may be null) by mode.
void dcm_AddEquation(int32_t owner, DCMEquation* equation, EntData* dimension, int mode);
// The equation's variable, added on demand; null for a general equation
// without a dimension and for a conditional.
solver2d::v_node dcm_EquationVariable(int32_t owner, DCMEquation* equation);
// The build hook: the constraint objects of the entity's live driving dimensions.
void dcm_AddDrivingDimensions(EntData* entity);
// The after-solve hook: equations store their values, driven dimensions
// take their solved values as texts.
void dcm_AfterEquationSolve(EntData* sketch);

// Whether the last solve left out an equation that drives the dimension
// because it contradicts the others (the dimension is then over-defined).
bool dcm_DrivenByContradiction(const EntData* dimension);

// The solver's callbacks for variables and equations (the application
// pointers are equation records).
double dcm_VariableStartValue(void* variable);
void dcm_SetSolvedVariable(double value, void* variable);
int dcm_EquationResidual(void* equation, double* out);

// A solved length or angle as a dimension's typed text (display unit, C
// locale, at most six decimals, trailing zeros dropped).
void dcm_FormatDimensionValue(double value, bool angle, char* out, size_t size);

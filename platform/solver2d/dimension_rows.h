// The equations each dimension and equation node puts into the model: how a
// dimension type applies to its geometries (its family), where its branches
// and tracked parameters start, and its residual rows with their analytic
// Jacobian entries by slot.
#pragma once

#include <vector>

#include "platform/solver2d/solver_model.h"

namespace solver2d::detail {

// The most rows one dimension has.
inline constexpr int kMaxRows = 5;

struct jac_entry {
    int row;
    int slot;
    double v;
};
struct jac_sink {
    std::vector<jac_entry> entries;
    void add(int row, int slot, double v) { entries.push_back({row, slot, v}); }
};

// Chooses the dimension's family from its type and the shapes of its
// geometries (`user_g`, `nnodes`, `type` and `value` set), ordering them as
// the family names them; sets the row count and tracked parameter sides.
call_result choose_family(model_data& m, dim_rec& d);
// The number of rows of a family.
int family_rows(family f);
// Whether the family's residual uses the dimension's value.
bool family_valued(family f);
// Whether side 0 or 1 of the family meets a curve at a tracked parameter.
bool family_param_side(family f, int side);

// At each read of the model: the dimension's value and direction, its
// branches (which side, inner or outer contact) as the geometry lies, and its
// tracked parameters the first time. False when a callback answered a value
// that is not finite.
bool place_dimension(model_data& m, int dim, double scale);

// The residuals of the dimension's rows from the working slots, and with `jac`
// the Jacobian entries of every slot the rows depend on (also where the
// derivative happens to be zero, so the set of slots is fixed). False when a
// callback answered a value that is not finite.
bool eval_dimension(model_data& m, int dim, double* r, jac_sink* jac);
// Whether row k of the dimension measures an angle (no unit of length).
bool angle_row(const dim_rec& d, int k);

// The one row of an equation: linear, or from slot 50 with numerical
// derivatives.
bool eval_equation(model_data& m, int eq, double* r, jac_sink* jac);

// The slots a dimension's value depends on (its geometries, parameters and
// variable).
void dimension_slots(const model_data& m, const dim_rec& d, std::vector<int>& out);

}  // namespace solver2d::detail

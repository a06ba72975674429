// The structure of a 2D constraint model: its rows (one per residual of a
// dimension or equation), the free slots each row depends on, the independent
// blocks they form, and each block split into the clusters it is solved in.
//
// Fixed geometry and fixed parameters are constants: their slots are no
// columns, so two sketches tied only to fixed geometry are two blocks. Each
// block is split by its structure (the Dulmage-Mendelsohn decomposition of a
// maximum matching of rows to columns) into an over-determined part (more rows
// than the columns they reach), a well-determined part and an under-determined
// part; the well-determined part is split further into its strongly connected
// components, the rigid clusters, in block-triangular order: each cluster depends
// only on the columns of clusters before it. A block is solved over part
// first, then the rigid clusters in order, then the under part.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/solver2d/solver_model.h"

namespace solver2d::detail {

// One residual: row k of dimension `dim`, or the row of equation `eq`.
struct row_ref {
    int dim = -1;
    int eq = -1;
    int k = 0;
};

enum class part : uint8_t { over, well, under };

// The numerical state a cluster keeps between iterations and evaluations (the
// symbolic analysis of its sparse factorisation); cluster_solve.cpp owns it.
struct cluster_cache;
struct cluster_cache_deleter {
    void operator()(cluster_cache* c) const;
};

struct cluster {
    part kind = part::well;
    std::vector<int> rows;  // indices into structure::rows
    std::vector<int> cols;  // slots
    std::unique_ptr<cluster_cache, cluster_cache_deleter> cache;
};

struct block {
    std::vector<int> rows;
    std::vector<int> cols;
    std::vector<int> geos;  // every geometry whose slots are columns of this block
    std::vector<int> dims;  // dimensions with rows here
    std::vector<int> eqs;
    std::vector<int> vars;
    std::vector<cluster> clusters;  // in solving order
    cluster drag;                   // every active row and column at once, for drags
    bool drag_ready = false;
    bool has_exclusions = false;  // some of its dimensions were left out as inconsistent
};

struct structure {
    std::vector<row_ref> rows;
    // The free slots of row i: row_slots[row_start[i] .. row_start[i + 1]).
    std::vector<int> row_start;
    std::vector<int> row_slots;
    std::vector<int> slot_block;  // -1 for constant slots
    std::vector<part> slot_part;
    std::vector<part> row_part;
    std::vector<int> geo_block;      // -1 for geometry in no block
    std::vector<int> dim_first_row;  // -1 for dimensions not in the model
    std::vector<int> eq_row;
    std::vector<int> constant_rows;  // rows with no free slot
    std::vector<block> blocks;
};

// Whether a slot is a column (not a slot of fixed geometry or a fixed parameter).
bool slot_is_free(const model_data& m, int slot);
// Whether a dimension takes part (alive, its geometry alive, not left out).
bool dimension_active(const model_data& m, int dim);
bool equation_active(const model_data& m, int eq);

// Builds the rows, the blocks and their clusters from the working values (the
// row patterns come from one Jacobian evaluation). False when a callback
// answered a value that is not finite.
bool build_structure(model_data& m, structure& st);

// Splits block b into its clusters again from its rows that are still active
// (after dimensions were left out).
void decompose_block(model_data& m, structure& st, int b);

}  // namespace solver2d::detail

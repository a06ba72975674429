// Rows, blocks and the structural decomposition of each block into its over-,
// well- and under-determined parts and its rigid clusters.
#include "platform/solver2d/block_structure.h"

#include <algorithm>
#include <numeric>

#include "platform/solver2d/dimension_rows.h"

namespace solver2d::detail {

namespace {

// Climbs to the entry that is its own parent and points each visited entry at its grandparent on
// the way, so later lookups get shorter. The parent array changes even though this is a lookup.
int find_root(std::vector<int>& parent, int x) {
    while (parent[x] != x) {
        parent[x] = parent[parent[x]];
        x = parent[x];
    }
    return x;
}

void unite(std::vector<int>& parent, int a, int b) {
    a = find_root(parent, a);
    b = find_root(parent, b);
    if (a == b)
        return;
    // The smaller index is the root, so blocks come out in a fixed order.
    if (a < b)
        parent[b] = a;
    else
        parent[a] = b;
}

}  // namespace

// A slot owned by a geometry follows that geometry's flags alone; slot_fixed and slot_dead count
// only for slots without one.
bool slot_is_free(const model_data& m, int slot) {
    const int g = m.slot_geo[slot];
    if (g >= 0)
        return m.geos[g].alive && !m.geos[g].fixed;
    return !m.slot_fixed[slot] && !m.slot_dead[slot];
}

bool dimension_active(const model_data& m, int dim) {
    const dim_rec& d = m.dims[dim];
    return d.alive && !d.excluded;
}

bool equation_active(const model_data& m, int eq) {
    const eq_rec& e = m.eqs[eq];
    return e.alive && !e.excluded;
}

// Builds in a fixed order: rows, then the joining of slots, then block numbers, then the members
// of each block, and last the decomposition, which reads all of these. When an evaluation fails it
// returns false with st holding only some rows and no blocks.
bool build_structure(model_data& m, structure& st) {
    st = structure{};
    const int nslots = int(m.value.size());
    st.dim_first_row.assign(m.dims.size(), -1);
    st.eq_row.assign(m.eqs.size(), -1);
    // The leading 0 lets row i own row_slots from row_start[i] up to row_start[i + 1], the last
    // row included.
    st.row_start.push_back(0);
    jac_sink jac;
    double r[kMaxRows];
    std::vector<int> slots;
    // Appends the rows of one dimension or equation, each with its free slots only. A row whose
    // slots are all held is still added, with an empty range.
    const auto add_rows = [&](int dim, int eq, int nrows) {
        for (int k = 0; k < nrows; ++k) {
            slots.clear();
            for (const jac_entry& e : jac.entries)
                if (e.row == k && e.slot >= 0 && slot_is_free(m, e.slot))
                    slots.push_back(e.slot);
            // Sorted and made unique, so a row that names slot 7 twice has a single entry for it
            // in the matching.
            std::sort(slots.begin(), slots.end());
            slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
            st.rows.push_back({dim, eq, k});
            st.row_slots.insert(st.row_slots.end(), slots.begin(), slots.end());
            st.row_start.push_back(int(st.row_slots.size()));
        }
    };
    for (int i = 0; i < int(m.dims.size()); ++i) {
        if (!dimension_active(m, i))
            continue;
        // The sink is shared by all evaluations, and add_rows reads every entry in it, so it
        // starts empty for each one.
        jac.entries.clear();
        if (!eval_dimension(m, i, r, &jac))
            return false;
        st.dim_first_row[i] = int(st.rows.size());
        add_rows(i, -1, m.dims[i].nrows);
    }
    for (int i = 0; i < int(m.eqs.size()); ++i) {
        if (!equation_active(m, i))
            continue;
        jac.entries.clear();
        if (!eval_equation(m, i, r, &jac))
            return false;
        st.eq_row[i] = int(st.rows.size());
        add_rows(-1, i, 1);
    }

    // Blocks: slots joined by rows and by belonging to one geometry.
    std::vector<int> parent(nslots);
    std::iota(parent.begin(), parent.end(), 0);
    // A geometry's slots are joined even when no row touches them, so its first slot is enough to
    // find its block later.
    for (const geo_rec& g : m.geos)
        if (g.alive && !g.fixed)
            for (int i = 1; i < g.nslots; ++i)
                unite(parent, g.slot, g.slot + i);
    const int nrows = int(st.rows.size());
    // Joining every slot to the row's first one suffices: rows over slots {2, 5} and {5, 9} put 2,
    // 5 and 9 into one block.
    for (int i = 0; i < nrows; ++i)
        for (int j = st.row_start[i] + 1; j < st.row_start[i + 1]; ++j)
            unite(parent, st.row_slots[st.row_start[i]], st.row_slots[j]);
    st.slot_block.assign(nslots, -1);
    st.slot_part.assign(nslots, part::under);
    std::vector<int> root_block(nslots, -1);
    // Walking the slots upwards numbers the blocks by their lowest free slot and leaves each
    // block's cols in ascending order.
    for (int s = 0; s < nslots; ++s) {
        if (!slot_is_free(m, s))
            continue;
        const int root = find_root(parent, s);
        if (root_block[root] < 0) {
            root_block[root] = int(st.blocks.size());
            st.blocks.emplace_back();
        }
        st.slot_block[s] = root_block[root];
        st.blocks[root_block[root]].cols.push_back(s);
    }
    for (int i = 0; i < nrows; ++i) {
        // With no free slot the row belongs to no block; it is listed apart and its row_part stays
        // well.
        if (st.row_start[i] == st.row_start[i + 1]) {
            st.constant_rows.push_back(i);
            continue;
        }
        // Any slot of the row would give the same block, as they were all joined above.
        block& b = st.blocks[st.slot_block[st.row_slots[st.row_start[i]]]];
        b.rows.push_back(i);
        const row_ref& rr = st.rows[i];
        if (rr.dim >= 0) {
            // A dimension's rows are consecutive, so comparing with the last entry is enough to
            // avoid duplicates. If its rows fall into different blocks, it is listed in each.
            if (b.dims.empty() || b.dims.back() != rr.dim)
                b.dims.push_back(rr.dim);
        } else {
            b.eqs.push_back(rr.eq);
        }
    }
    st.geo_block.assign(m.geos.size(), -1);
    for (int g = 0; g < int(m.geos.size()); ++g) {
        const geo_rec& gr = m.geos[g];
        if (!gr.alive || gr.fixed || gr.nslots == 0)
            continue;
        st.geo_block[g] = st.slot_block[gr.slot];
        st.blocks[st.geo_block[g]].geos.push_back(g);
    }
    for (int v = 0; v < int(m.vars.size()); ++v) {
        if (!m.vars[v].alive)
            continue;
        // A variable whose slot is held has block -1 and is listed nowhere.
        const int b = st.slot_block[m.vars[v].slot];
        if (b >= 0)
            st.blocks[b].vars.push_back(v);
    }
    st.row_part.assign(nrows, part::well);
    for (int b = 0; b < int(st.blocks.size()); ++b)
        decompose_block(m, st, b);
    return true;
}

// Splits one block by a maximum matching of rows to columns (Dulmage-Mendelsohn). The clusters
// come out as over, well, under: over rows touch only over columns, and well rows touch no under
// columns, so each cluster needs only its own columns and those of earlier clusters. It may run
// again on the same block, since the old clusters are cleared first.
void decompose_block(model_data& m, structure& st, int bi) {
    block& b = st.blocks[bi];
    b.clusters.clear();
    b.drag_ready = false;
    // Active rows and local column numbers.
    std::vector<int> rows;
    for (int r : b.rows) {
        const row_ref& rr = st.rows[r];
        // Activity is tested again here, so a dimension excluded since build_structure drops out
        // without the rows being renumbered. Its row_part is left as it was.
        if (rr.dim >= 0 ? dimension_active(m, rr.dim) : equation_active(m, rr.eq))
            rows.push_back(r);
    }
    const int nr = int(rows.size());
    const int nc = int(b.cols.size());
    // Maps a slot to its column number in this block. It is kept per thread and holds -1
    // everywhere between calls; only this block's entries are set and then reset below, so the
    // cost follows the block and not the whole model.
    thread_local std::vector<int> local;
    if (local.size() < m.value.size())
        local.assign(m.value.size(), -1);
    for (int j = 0; j < nc; ++j)
        local[b.cols[j]] = j;
    // Row -> columns and column -> rows, local.
    std::vector<int> rs(nr + 1, 0), radj;
    for (int i = 0; i < nr; ++i) {
        for (int k = st.row_start[rows[i]]; k < st.row_start[rows[i] + 1]; ++k)
            radj.push_back(local[st.row_slots[k]]);
        rs[i + 1] = int(radj.size());
    }
    // Counts per column are summed into offsets: counts 2, 0, 1 give cs = 0, 2, 2, 3.
    std::vector<int> cs(nc + 1, 0), cadj(radj.size());
    for (int c : radj)
        ++cs[c + 1];
    for (int j = 0; j < nc; ++j)
        cs[j + 1] += cs[j];
    {
        // A moving copy of the offsets, so that cs itself stays intact for the searches below.
        std::vector<int> fill(cs.begin(), cs.end() - 1);
        for (int i = 0; i < nr; ++i)
            for (int k = rs[i]; k < rs[i + 1]; ++k)
                cadj[fill[radj[k]]++] = i;
    }
    for (int j = 0; j < nc; ++j)
        local[b.cols[j]] = -1;

    // A maximum matching: greedy, then augmenting paths by an explicit depth-first search.
    std::vector<int> row_match(nr, -1), col_match(nc, -1);
    // Each row takes its first unclaimed column; this cheap start leaves fewer rows for the path
    // search.
    for (int i = 0; i < nr; ++i)
        for (int k = rs[i]; k < rs[i + 1]; ++k)
            if (col_match[radj[k]] < 0) {
                col_match[radj[k]] = i;
                row_match[i] = radj[k];
                break;
            }
    // seen holds the start row that last visited a column. Each search has its own start, so
    // nothing needs clearing in between.
    std::vector<int> seen(nc, -1), stack_row, stack_pos, path_col;
    for (int start = 0; start < nr; ++start) {
        if (row_match[start] >= 0)
            continue;
        stack_row.assign(1, start);
        stack_pos.assign(1, rs[start]);
        path_col.clear();
        bool found = false;
        // stack_row holds the rows of the current path and stack_pos the next entry to try in
        // each. path_col[k] is the column leading from stack_row[k] to stack_row[k + 1].
        while (!stack_row.empty() && !found) {
            const int i = stack_row.back();
            int& pos = stack_pos.back();
            if (pos == rs[i + 1]) {
                stack_row.pop_back();
                stack_pos.pop_back();
                // The column that led to the exhausted row goes with it; the start row has none.
                if (!path_col.empty())
                    path_col.pop_back();
                continue;
            }
            // Advanced before the pushes below, because pos refers into stack_pos and a push may
            // move its storage.
            const int c = radj[pos++];
            if (seen[c] == start)
                continue;
            seen[c] = start;
            path_col.push_back(c);
            // An unmatched column ends the path, which now has as many columns as rows.
            if (col_match[c] < 0) {
                found = true;
                break;
            }
            stack_row.push_back(col_match[c]);
            stack_pos.push_back(rs[col_match[c]]);
        }
        if (!found)
            continue;
        // Flip the path: stack_row[k] takes path_col[k].
        for (size_t k = 0; k < path_col.size(); ++k) {
            // Say row 0 has columns 0 and 1 and holds 0, while row 1 has only column 0. The path
            // is rows 1, 0 with columns 0, 1; after the flip row 1 holds 0 and row 0 holds 1, one
            // match more.
            const int i = stack_row[k], c = path_col[k];
            row_match[i] = c;
            col_match[c] = i;
        }
    }

    // Over part: rows reached from unmatched rows by alternating paths.
    std::vector<uint8_t> row_in(nr, 0), col_in(nc, 0);  // 1 over, 2 under
    std::vector<int> queue;
    // Two rows on one column show the effect: one stays unmatched, reaches the column and through
    // it the other row, so both rows count as over and not just the leftover one.
    for (int i = 0; i < nr; ++i)
        if (row_match[i] < 0) {
            row_in[i] = 1;
            queue.push_back(i);
        }
    for (size_t q = 0; q < queue.size(); ++q) {
        const int i = queue[q];
        for (int k = rs[i]; k < rs[i + 1]; ++k) {
            const int c = radj[k];
            if (col_in[c] != 0)
                continue;
            col_in[c] = 1;
            const int r2 = col_match[c];
            if (r2 >= 0 && row_in[r2] == 0) {
                row_in[r2] = 1;
                queue.push_back(r2);
            }
        }
    }
    // Under part: columns reached from unmatched columns.
    queue.clear();
    // Unmatched columns are the freedom left over; the search runs the other way, from a column to
    // its rows and on to the columns matched to them.
    for (int j = 0; j < nc; ++j)
        if (col_match[j] < 0 && col_in[j] == 0) {
            col_in[j] = 2;
            queue.push_back(j);
        }
    for (size_t q = 0; q < queue.size(); ++q) {
        const int c = queue[q];
        for (int k = cs[c]; k < cs[c + 1]; ++k) {
            const int i = cadj[k];
            if (row_in[i] != 0)
                continue;
            row_in[i] = 2;
            const int c2 = row_match[i];
            if (c2 >= 0 && col_in[c2] == 0) {
                col_in[c2] = 2;
                queue.push_back(c2);
            }
        }
    }

    cluster over, under;
    over.kind = part::over;
    under.kind = part::under;
    for (int i = 0; i < nr; ++i) {
        if (row_in[i] == 1)
            over.rows.push_back(rows[i]);
        else if (row_in[i] == 2)
            under.rows.push_back(rows[i]);
    }
    for (int j = 0; j < nc; ++j) {
        st.slot_part[b.cols[j]] = col_in[j] == 1 ? part::over : col_in[j] == 2 ? part::under : part::well;
        if (col_in[j] == 1)
            over.cols.push_back(b.cols[j]);
        else if (col_in[j] == 2)
            under.cols.push_back(b.cols[j]);
    }
    // What neither search reached is well: its rows and columns are matched one to one, so that
    // part is square.
    for (int i = 0; i < nr; ++i)
        st.row_part[rows[i]] = row_in[i] == 1 ? part::over : row_in[i] == 2 ? part::under : part::well;
    if (!over.rows.empty())
        b.clusters.push_back(std::move(over));

    // Rigid clusters: the strongly connected components of the well part, column c
    // depending on the columns of the row matched to it. Tarjan's order gives
    // every component after the components it depends on.
    std::vector<int> index(nc, -1), low(nc, 0), comp_stack, call_col, call_pos;
    std::vector<uint8_t> on_stack(nc, 0);
    int counter = 0;
    for (int root = 0; root < nc; ++root) {
        // A column still at 0 here is matched, since the unmatched ones were marked under;
        // col_match can therefore be used as an index without a test.
        if (col_in[root] != 0 || index[root] >= 0)
            continue;
        call_col.assign(1, root);
        call_pos.assign(1, rs[col_match[root]]);
        index[root] = low[root] = counter++;
        comp_stack.push_back(root);
        on_stack[root] = 1;
        // The recursion is kept in call_col and call_pos, so a long chain of columns can't exhaust
        // the thread's stack.
        while (!call_col.empty()) {
            const int c = call_col.back();
            const int i = col_match[c];
            int& pos = call_pos.back();
            if (pos < rs[i + 1]) {
                const int c2 = radj[pos++];
                // Columns outside the well part take no part in the components.
                if (col_in[c2] != 0)
                    continue;
                if (index[c2] < 0) {
                    index[c2] = low[c2] = counter++;
                    comp_stack.push_back(c2);
                    on_stack[c2] = 1;
                    call_col.push_back(c2);
                    call_pos.push_back(rs[col_match[c2]]);
                } else if (on_stack[c2]) {
                    low[c] = std::min(low[c], index[c2]);
                }
                continue;
            }
            call_col.pop_back();
            call_pos.pop_back();
            // Returning from a column passes its low value to its caller, as the recursive form
            // would.
            if (!call_col.empty())
                low[call_col.back()] = std::min(low[call_col.back()], low[c]);
            // Column c is the first visited of its component, which is everything above it on
            // comp_stack. Rows {0} and {0, 1} give two clusters, column 0 before column 1; rows
            // {0, 1} and {0, 1} give one cluster of two.
            if (low[c] == index[c]) {
                cluster cl;
                cl.kind = part::well;
                int x;
                do {
                    x = comp_stack.back();
                    comp_stack.pop_back();
                    on_stack[x] = 0;
                    cl.cols.push_back(b.cols[x]);
                    cl.rows.push_back(rows[col_match[x]]);
                } while (x != c);
                // Sorting makes the order independent of the search, but cols[k] and rows[k] are
                // then no longer matched pairs.
                std::sort(cl.cols.begin(), cl.cols.end());
                std::sort(cl.rows.begin(), cl.rows.end());
                b.clusters.push_back(std::move(cl));
            }
        }
    }
    // Tested by columns, because a free slot that no row touches gives an under cluster without
    // rows.
    if (!under.cols.empty())
        b.clusters.push_back(std::move(under));
}

}  // namespace solver2d::detail

// Full evaluation, dragging and undo: reading the model through the callbacks,
// solving its blocks cluster by cluster, leaving out dimensions that cannot
// hold, setting the statuses, and writing back only what converged.
#include "platform/solver2d/evaluation.h"

#include <algorithm>
#include <cmath>

#include "platform/solver2d/block_structure.h"
#include "platform/solver2d/cluster_solve.h"
#include "platform/solver2d/dimension_rows.h"
#include "platform/solver2d/geometry_views.h"

namespace solver2d::detail {

namespace {

// Marks the model busy (changes refused) for the length of an evaluation.
class busy_guard {
  public:
    // The flag goes up before the first callback is made. Since the destructor takes it down, the
    // early returns of the functions below need no cleanup for it.
    explicit busy_guard(model_data& m) : m_(m) { m_.busy = true; }
    // Clears the iterating flag as well, so that a return in the middle of a solve cannot leave it
    // set.
    ~busy_guard() {
        m_.busy = false;
        m_.iterating = false;
    }
    // A copy would drop the flags on its own destruction while the evaluation was still running.
    busy_guard(const busy_guard&) = delete;
    busy_guard& operator=(const busy_guard&) = delete;

  private:
    model_data& m_;
};

// A fresh mark for the scratch marks by geometry.
int next_stamp(model_data& m) {
    if (m.geo_stamp.size() < m.geos.size())
        m.geo_stamp.resize(m.geos.size(), 0);
    // Raising the counter outdates all earlier marks at once, so no clearing pass is needed. Work
    // under one stamp has to be finished before the next is asked for, since both write to
    // geo_stamp.
    return ++m.stamp;
}

// Reads one geometry and those it stands on, once per mark.
bool read_once(model_data& m, int geo, int stamp) {
    // Kept between calls to reuse its memory, and cleared first so that owners from the previous
    // call are not read again.
    thread_local std::vector<int> owners;
    owners.clear();
    geometry_owners(m, geo, owners);
    for (int g : owners) {
        if (m.geo_stamp[g] == stamp)
            continue;
        // Marked before the read, so a geometry that several others stand on reaches the callbacks
        // once per stamp. A failed read ends the pass, so its mark does no harm.
        m.geo_stamp[g] = stamp;
        if (m.geos[g].alive && !read_geometry(m, g))
            return false;
    }
    return true;
}

// Sets the committed and the working value together, so the solve starts where the caller has the
// variable. NaN and infinity are turned away before either is written.
bool read_variable(model_data& m, int v) {
    const double x = m.fn.variable_value(m.vars[v].app);
    if (!std::isfinite(x))
        return false;
    m.value[m.vars[v].slot] = m.work[m.vars[v].slot] = x;
    return true;
}

void grow(double& lo, double& hi, double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
}

// The size of the sketch: the extent of its points, centres and radii, at least 1.
double sketch_scale(const model_data& m) {
    // The extents start at 0, so the origin is part of the box: a lone point at (100, 0) gives a
    // scale of 100, not 1.
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0, r = 0;
    for (const geo_rec& g : m.geos) {
        if (!g.alive)
            continue;
        if (g.kind == geo_kind::point || g.kind == geo_kind::circle || g.kind == geo_kind::ellipse) {
            grow(xlo, xhi, m.value[g.slot]);
            grow(ylo, yhi, m.value[g.slot + 1]);
        } else if (g.kind == geo_kind::line || g.kind == geo_kind::parametric) {
            // These two kinds count by their reference point, because their slots hold an angle
            // and offset, or a displacement, measured from it rather than a position.
            grow(xlo, xhi, g.ref.x);
            grow(ylo, yhi, g.ref.y);
        }
        if (g.kind == geo_kind::circle)
            r = std::max(r, std::fabs(m.value[g.slot + 2]));
        if (g.kind == geo_kind::ellipse)
            r = std::max(r, std::fabs(m.value[g.slot + 3]));
    }
    // Radii count as diameters, so a circle of radius 50 at the origin gives 100. The floor of 1
    // keeps tolerances derived from the scale away from zero.
    return std::max({1.0, xhi - xlo, yhi - ylo, 2.0 * r});
}

// What an evaluation learnt about its rows and slots.
struct findings {
    // Indexed by row of the structure. Entries mean something just for the blocks solved in this
    // evaluation.
    std::vector<unsigned char> row_redundant;
    // Indexed by slot of the model, not by column of a block or cluster.
    std::vector<unsigned char> slot_free;
};

// With conflicts the working values are still usable, because the offending dimensions were left
// out. A bad value makes run_evaluate give up the whole evaluation.
enum class block_result { solved, conflicts, bad_value };

// Solves block b cluster by cluster; dimensions found inconsistent are left
// out and the block is decomposed and solved again without them.
block_result solve_block(model_data& m, structure& st, int bi, double scale, findings& fd) {
    block& b = st.blocks[bi];
    // The values on entry, so that each retry starts from the caller's position and not from where
    // a failed solve stopped.
    std::vector<double> start(b.cols.size());
    for (size_t j = 0; j < b.cols.size(); ++j)
        start[j] = m.work[b.cols[j]];
    bool any_conflict = false;
    // A pass that does not return leaves out at least one dimension or equation more. The limit
    // bounds the work on a block that keeps failing; after it the whole block is given up below.
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::vector<int> conflict_rows;
        // Findings of a failed pass do not carry over: a row that was redundant beside a
        // conflicting one may be needed once that one is out.
        for (int r : b.rows)
            fd.row_redundant[r] = 0;
        for (int s : b.cols)
            fd.slot_free[s] = 0;
        for (cluster& c : b.clusters) {
            solve_options opt;
            opt.kind = c.kind;
            opt.scale = scale;
            opt.analyse = true;
            const solve_outcome out = solve_cluster(m, st, c, opt);
            if (out.bad_value)
                return block_result::bad_value;
            // A group means two things. If the cluster converged, its rows depend on each other
            // but agree, so they are redundant. If not, they cannot hold together and are
            // candidates for exclusion.
            for (const std::vector<int>& group : out.groups)
                for (int i : group) {
                    if (out.converged)
                        fd.row_redundant[c.rows[i]] = 1;
                    else
                        conflict_rows.push_back(c.rows[i]);
                }
            // The solver failed without naming culprits, so all rows of the cluster take the
            // blame.
            if (!out.converged && out.groups.empty())
                conflict_rows.insert(conflict_rows.end(), c.rows.begin(), c.rows.end());
            for (size_t j = 0; j < out.col_free.size(); ++j)
                if (out.col_free[j])
                    fd.slot_free[c.cols[j]] = 1;
        }
        // Tests the flag from earlier passes too: a block that solves on the second pass, after
        // something was left out, still reports conflicts.
        if (conflict_rows.empty())
            return any_conflict ? block_result::conflicts : block_result::solved;
        any_conflict = true;
        for (int r : conflict_rows) {
            const row_ref& rr = st.rows[r];
            // One conflicting row takes out its whole dimension, so the other rows of a two-row
            // dimension go with it.
            if (rr.dim >= 0)
                m.dims[rr.dim].excluded = true;
            else
                m.eqs[rr.eq].excluded = true;
        }
        // run_evaluate looks for this flag to know which blocks to decompose again when the
        // exclusions are lifted.
        b.has_exclusions = true;
        for (size_t j = 0; j < b.cols.size(); ++j)
            m.work[b.cols[j]] = start[j];
        // With rows gone the block may fall into other clusters, so the old split cannot serve the
        // next attempt. This stands after the loop over b.clusters because it replaces what that
        // loop walks.
        decompose_block(m, st, bi);
    }
    // Still no solution: every dimension of the block is left out and nothing moves.
    for (int d : b.dims)
        m.dims[d].excluded = true;
    for (int e : b.eqs)
        m.eqs[e].excluded = true;
    for (size_t j = 0; j < b.cols.size(); ++j)
        m.work[b.cols[j]] = start[j];
    // Brings the clusters into line with the exclusions just made, as later evaluations reuse this
    // structure.
    decompose_block(m, st, bi);
    return block_result::conflicts;
}

// Orders the statuses for cases where several apply to one geometry: the higher rank wins. Not
// evaluated ranks 0, so any real status replaces it.
int status_rank(g_status s) {
    switch (s) {
        case g_status::inconsistent:
            return 5;
        case g_status::over_defined:
            return 4;
        case g_status::under_defined:
            return 3;
        case g_status::well_defined:
            return 2;
        case g_status::fixed:
            return 1;
        case g_status::not_evaluated:
            break;
    }
    return 0;
}

// Sets the statuses of the dimensions, equations and geometry of block b.
void set_block_statuses(model_data& m, const structure& st, const block& b, const findings& fd) {
    // The stamp marks geometry whose status comes from a dimension in this call. The last loop
    // leaves the marked ones alone.
    const int stamp = next_stamp(m);
    std::vector<int> owners;
    // Geometry touched by left-out (5) or redundant (3) dimensions.
    const auto touch = [&](int dim, g_status s) {
        const dim_rec& d = m.dims[dim];
        for (int k = 0; k < d.nnodes; ++k) {
            owners.clear();
            geometry_owners(m, d.g[k], owners);
            for (int g : owners) {
                geo_rec& gr = m.geos[g];
                // Fixed geometry keeps its status. Geometry without slots has none of its own;
                // geometry_status derives it from what it stands on.
                if (gr.fixed || gr.nslots == 0)
                    continue;
                // The first touch drops the status of the last evaluation. Otherwise an old
                // inconsistent (5) would outrank a new over-defined (4) and stay for good.
                if (m.geo_stamp[g] != stamp) {
                    m.geo_stamp[g] = stamp;
                    gr.status = g_status::not_evaluated;
                }
                if (status_rank(s) > status_rank(gr.status))
                    gr.status = s;
            }
        }
    };
    for (int di : b.dims) {
        dim_rec& d = m.dims[di];
        if (!d.alive)
            continue;
        // Handled before the findings are looked at, since those describe a solve in which this
        // dimension took no part.
        if (d.excluded) {
            d.status = d_status::inconsistent;
            touch(di, g_status::inconsistent);
            continue;
        }
        bool redundant = false, under = false;
        // The rows of a dimension lie next to each other, so the first index and the count reach
        // them all.
        const int first = st.dim_first_row[di];
        for (int k = 0; k < d.nrows; ++k) {
            redundant = redundant || fd.row_redundant[first + k];
            under = under || st.row_part[first + k] == part::under;
        }
        // One row is enough to decide, and redundancy comes first: with one redundant row and one
        // under-defined row the dimension is redundant.
        d.status = redundant ? d_status::redundant : under ? d_status::under_defined : d_status::satisfied;
        if (redundant)
            touch(di, g_status::over_defined);
    }
    for (int ei : b.eqs) {
        eq_rec& e = m.eqs[ei];
        if (e.excluded) {
            e.status = d_status::inconsistent;
            continue;
        }
        const int r = st.eq_row[ei];
        e.status = fd.row_redundant[r]             ? d_status::redundant
                   : st.row_part[r] == part::under ? d_status::under_defined
                                                   : d_status::satisfied;
    }
    for (int g : b.geos) {
        geo_rec& gr = m.geos[g];
        if (m.geo_stamp[g] == stamp)
            continue;  // set above from its dimensions
        bool free = false;
        // A slot is free if it lies in the under-defined part or if the solve found it could still
        // move. One free slot suffices: a point held in x but not in y is under-defined.
        for (int i = 0; i < gr.nslots; ++i)
            free = free || st.slot_part[gr.slot + i] == part::under || fd.slot_free[gr.slot + i];
        gr.status = free ? g_status::under_defined : g_status::well_defined;
    }
}

// x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5.
void rigid(double out[9], double angle, vec2 from, vec2 to) {
    // The shift is chosen so that `from` lands exactly on `to`. A quarter turn with both at (1, 0)
    // gives a shift of (1, -1), and (1, 0) maps to (0 + 1, 1 - 1), which is itself.
    const double c = std::cos(angle), s = std::sin(angle);
    out[0] = c;
    out[1] = -s;
    out[2] = to.x - (c * from.x - s * from.y);
    out[3] = s;
    out[4] = c;
    out[5] = to.y - (s * from.x + c * from.y);
    out[6] = 0;
    out[7] = 0;
    out[8] = 1;
}

vec2 apply(const double t[9], vec2 p) {
    return {t[0] * p.x + t[1] * p.y + t[2], t[3] * p.x + t[4] * p.y + t[5]};
}

// Valid for matrices made by rigid, where the transpose undoes the rotation; a scale would break
// it. The two arrays must differ, since out[1] is written before t[1] is read.
void inverse(const double t[9], double out[9]) {
    // The inverse of a rotation and translation: R^T, -R^T t.
    out[0] = t[0];
    out[1] = t[3];
    out[3] = t[1];
    out[4] = t[4];
    out[2] = -(t[0] * t[2] + t[3] * t[5]);
    out[5] = -(t[1] * t[2] + t[4] * t[5]);
    out[6] = 0;
    out[7] = 0;
    out[8] = 1;
}

// Tells the caller what moved in the geometry of `geos` and the parameters
// and variables of `dims` and `vars`, and commits the working values.
void write_back(model_data& m, const std::vector<int>& geos, const std::vector<int>& dims,
                const std::vector<int>& vars) {
    for (int gi : geos) {
        geo_rec& g = m.geos[gi];
        bool changed = false;
        // Exact comparison is right here: working values start as bit-for-bit copies, so a slot
        // the solve left alone compares equal and causes no callback.
        for (int i = 0; i < g.nslots; ++i)
            changed = changed || m.work[g.slot + i] != m.value[g.slot + i];
        if (!changed)
            continue;
        undo_move u;
        u.geo = gi;
        for (int i = 0; i < g.nslots; ++i) {
            u.before[i] = m.value[g.slot + i];
            u.after[i] = m.work[g.slot + i];
        }
        u.ref_before = g.ref;
        // Both pointers reach into the model's vectors, which must not be resized until this
        // geometry is done. The old values are compared down to the radius calls, so the commit
        // has to come after those.
        const double* w = &m.work[g.slot];
        const double* v = &m.value[g.slot];
        switch (g.kind) {
            case geo_kind::point:
                rigid(u.transform, 0.0, {v[0], v[1]}, {w[0], w[1]});
                u.moved = true;
                break;
            case geo_kind::line: {
                // Turn about the caller's point of the line, then move it across
                // onto the solved line.
                const vec2 b = g.ref + w[1] * perp(unit(w[0]));
                // With the angle unchanged and the offset going from 0 to 2, there is no turn and
                // the base point moves 2 across the line. The caller's point thus does not slide
                // along the line needlessly.
                rigid(u.transform, w[0] - v[0], g.ref, b);
                u.moved = w[0] != v[0] || b.x != g.ref.x || b.y != g.ref.y;
                g.ref = b;
                break;
            }
            case geo_kind::circle:
                rigid(u.transform, 0.0, {v[0], v[1]}, {w[0], w[1]});
                // A change of radius alone is not a move: no transform is sent, just the new
                // radius.
                u.moved = w[0] != v[0] || w[1] != v[1];
                break;
            case geo_kind::ellipse:
                rigid(u.transform, w[2] - v[2], {v[0], v[1]}, {w[0], w[1]});
                u.moved = w[0] != v[0] || w[1] != v[1] || w[2] != v[2];
                break;
            case geo_kind::parametric: {
                // The slots are a displacement and a turn relative to the reference point, so the
                // step is added to that point and the curve turns about it.
                const vec2 to = g.ref + vec2{w[0] - v[0], w[1] - v[1]};
                rigid(u.transform, w[2] - v[2], g.ref, to);
                u.moved = true;
                g.ref = to;
                break;
            }
            default:
                break;
        }
        u.ref_after = g.ref;
        if (u.moved)
            m.fn.transform(u.transform, g.app);
        // Radii reach the caller by their size (see circle_of).
        if (g.kind == geo_kind::circle && w[2] != v[2])
            m.fn.set_circle_radius(std::fabs(w[2]), g.app);
        if (g.kind == geo_kind::ellipse && w[3] != v[3])
            m.fn.set_major_radius(std::fabs(w[3]), g.app);
        if (g.kind == geo_kind::ellipse && w[4] != v[4])
            m.fn.set_minor_radius(std::fabs(w[4]), g.app);
        for (int i = 0; i < g.nslots; ++i)
            m.value[g.slot + i] = m.work[g.slot + i];
        // A parametric curve or a line counts its slots from g.ref, which has just moved. Going
        // back to zero keeps the step from being applied twice: after a solved shift of 5 the
        // reference has moved by 5 and the slot reads 0. A line keeps its angle, which is
        // absolute.
        if (g.kind == geo_kind::parametric) {
            // The caller's curve now stands where the solve put it.
            for (int i = 0; i < 3; ++i)
                m.value[g.slot + i] = m.work[g.slot + i] = 0.0;
        } else if (g.kind == geo_kind::line) {
            // The moved base point lies on the line.
            m.value[g.slot + 1] = m.work[g.slot + 1] = 0.0;
        }
        // Entries go in the order the callbacks were made, and run_undo walks them backwards.
        m.undo.moves.push_back(u);
    }
    for (int di : dims) {
        const dim_rec& d = m.dims[di];
        for (int side = 0; side < 2; ++side) {
            // A negative slot means that this side of the dimension has no help parameter.
            const int s = d.param_slot[side];
            if (s < 0 || m.work[s] == m.value[s])
                continue;
            // Recorded before the commit, while the old value is still there. Of the dimension and
            // variable indices one is -1, which tells run_undo which callback to use.
            m.undo.slots.push_back({s, m.value[s], m.work[s], di, side, -1});
            m.value[s] = m.work[s];
            m.fn.set_help_parameter(m.value[s], d.app, m.geos[d.g[side]].app);
        }
    }
    for (int vi : vars) {
        const int s = m.vars[vi].slot;
        if (m.work[s] == m.value[s])
            continue;
        m.undo.slots.push_back({s, m.value[s], m.work[s], -1, 0, vi});
        m.value[s] = m.work[s];
        m.fn.set_variable_value(m.value[s], m.vars[vi].app);
    }
}

// Counterpart of write_back: the solve is dropped without telling the caller anything.
void discard_work(model_data& m, const std::vector<int>& slots) {
    for (int s : slots)
        m.work[s] = m.value[s];
}

// Has to run before set_block_statuses, or undo would bring back the new statuses. It covers the
// whole model, not just the chosen blocks.
void save_statuses(model_data& m) {
    for (int g = 0; g < int(m.geos.size()); ++g)
        m.undo.geo_status.emplace_back(g, m.geos[g].status);
    for (int d = 0; d < int(m.dims.size()); ++d)
        m.undo.dim_status.emplace_back(d, m.dims[d].status);
    for (int e = 0; e < int(m.eqs.size()); ++e)
        m.undo.eq_status.emplace_back(e, m.eqs[e].status);
}

// The blocks holding a geometry (through the geometry it stands on).
void blocks_of(const model_data& m, const structure& st, int geo, std::vector<int>& out) {
    // The result may name a block twice, as when two owners share it, so the caller removes
    // duplicates. Geometry in no block adds nothing.
    std::vector<int> owners;
    geometry_owners(m, geo, owners);
    for (int g : owners)
        if (st.geo_block[g] >= 0)
            out.push_back(st.geo_block[g]);
}

}  // namespace

g_status geometry_status(const model_data& m, int geo) {
    const geo_rec& g = m.geos[geo];
    // Tested before the kind, so a fixed offset or spline is fixed whatever it stands on.
    if (g.fixed)
        return g_status::fixed;
    if (g.kind == geo_kind::offset)
        return geometry_status(m, g.base);
    if (g.kind == geo_kind::spline) {
        // Starts at the lowest real rank, so a spline is fixed just when its poles all are. One
        // well-defined (2) and one under-defined pole (3) give under-defined.
        g_status worst = g_status::fixed;
        for (int p : m.splines[g.spline].poles) {
            const g_status s = geometry_status(m, p);
            // Not evaluated has rank 0 but must still win: with one pole unknown nothing can be
            // said of the spline, so the search stops there.
            if (status_rank(s) > status_rank(worst) || s == g_status::not_evaluated)
                worst = s;
            if (s == g_status::not_evaluated)
                break;
        }
        return worst;
    }
    return g.status;
}

evaluation_type run_evaluate(model_data& m, const std::vector<int>& geos, bool move) {
    busy_guard guard(m);
    // The previous undo record goes at once, so it is lost even if this evaluation fails.
    m.undo.clear();
    // Read every geometry and variable as the caller has them now.
    const int stamp = next_stamp(m);
    for (int g = 0; g < int(m.geos.size()); ++g)
        if (m.geos[g].alive && !read_once(m, g, stamp))
            return evaluation_type::failed_bad_value;
    for (int v = 0; v < int(m.vars.size()); ++v)
        if (m.vars[v].alive && !read_variable(m, v))
            return evaluation_type::failed_bad_value;
    // Copies all slots, including those no read above touches, such as help parameters, which keep
    // their last committed value.
    for (size_t s = 0; s < m.value.size(); ++s)
        m.work[s] = m.value[s];
    // Needs the values just read, and has to come before dimensions are placed, as they take the
    // scale.
    m.scale = sketch_scale(m);
    // Dimensions left out by the last evaluation are tried again.
    bool had_exclusions = false;
    for (dim_rec& d : m.dims) {
        had_exclusions = had_exclusions || d.excluded;
        d.excluded = false;
    }
    for (eq_rec& e : m.eqs) {
        had_exclusions = had_exclusions || e.excluded;
        e.excluded = false;
    }
    for (int d = 0; d < int(m.dims.size()); ++d)
        if (m.dims[d].alive && !place_dimension(m, d, m.scale))
            return evaluation_type::failed_bad_value;
    // The structure outlives the evaluation and is built just when absent. After a failed build it
    // is dropped, so the next call starts afresh instead of using half of one.
    if (!m.blocks) {
        m.blocks = std::make_unique<structure>();
        if (!build_structure(m, *m.blocks)) {
            m.blocks.reset();
            return evaluation_type::failed_bad_value;
        }
    } else if (had_exclusions) {
        // An existing structure still has its clusters split without the excluded rows. Lifting
        // the exclusions makes that split stale, but just in the blocks that had any.
        for (int b = 0; b < int(m.blocks->blocks.size()); ++b)
            if (m.blocks->blocks[b].has_exclusions) {
                m.blocks->blocks[b].has_exclusions = false;
                decompose_block(m, *m.blocks, b);
            }
    }
    structure& st = *m.blocks;

    std::vector<int> chosen;
    // An empty list stands for the whole model. A list whose geometry lies in no block chooses
    // nothing, and the call then returns solved.
    if (geos.empty()) {
        chosen.resize(st.blocks.size());
        for (int b = 0; b < int(st.blocks.size()); ++b)
            chosen[b] = b;
    } else {
        for (int g : geos)
            blocks_of(m, st, g, chosen);
        // Two listed geometries may share a block, which should be solved and written once.
        std::sort(chosen.begin(), chosen.end());
        chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    }

    findings fd;
    fd.row_redundant.assign(st.rows.size(), 0);
    fd.slot_free.assign(m.value.size(), 0);
    std::vector<unsigned char> block_ok(st.blocks.size(), 0);
    bool conflicts = false;
    m.iterating = true;
    for (int b : chosen) {
        const block_result r = solve_block(m, st, b, m.scale, fd);
        // One bad value cancels the blocks already solved too. Nothing has been written to the
        // caller yet, so resetting the working values is enough.
        if (r == block_result::bad_value) {
            m.iterating = false;
            for (size_t s = 0; s < m.value.size(); ++s)
                m.work[s] = m.value[s];
            return evaluation_type::failed_bad_value;
        }
        conflicts = conflicts || r == block_result::conflicts;
        block_ok[b] = 1;
    }
    m.iterating = false;

    if (move)
        save_statuses(m);
    for (int b : chosen)
        set_block_statuses(m, st, st.blocks[b], fd);
    // Rows between constants only: they hold or they do not.
    if (geos.empty()) {
        // These rows belong to no block, so neither the solve nor set_block_statuses has seen
        // them.
        for (int r : st.constant_rows) {
            double res = 0.0;
            const std::vector<int> one{r};
            // A residual that cannot be computed counts as not holding. One within tolerance makes
            // the row redundant, since nothing in it can move.
            const bool ok = max_residual(m, st, one, m.scale, res);
            const d_status s =
                ok && res <= solved_tolerance(m.scale) ? d_status::redundant : d_status::inconsistent;
            const row_ref& rr = st.rows[r];
            // The first row sets the status and later ones can just worsen it: if row 0 fails and
            // row 1 holds, the dimension stays inconsistent.
            if (rr.dim >= 0)
                m.dims[rr.dim].status = rr.k == 0 || s == d_status::inconsistent ? s : m.dims[rr.dim].status;
            else
                m.eqs[rr.eq].status = s;
            conflicts = conflicts || s == d_status::inconsistent;
        }
        // Fixed geometry, and geometry with no freedom at all.
        for (geo_rec& g : m.geos)
            if (g.alive && g.fixed)
                g.status = g_status::fixed;
    }

    // Writing waits until all chosen blocks are solved, so a late failure cannot leave the
    // caller's model half moved.
    for (int b : chosen) {
        const block& bl = st.blocks[b];
        if (move)
            write_back(m, bl.geos, bl.dims, bl.vars);
        else
            discard_work(m, bl.cols);
    }
    if (!move)
        m.undo.clear();
    return conflicts ? evaluation_type::solved_with_conflicts : evaluation_type::solved;
}

evaluation_type run_drag(model_data& m, const std::vector<drag_target>& targets, dragging_result& result) {
    busy_guard guard(m);
    m.undo.clear();
    // A fixed dragged node holds: refused before anything is asked or moved.
    std::vector<std::pair<int, const drag_target*>> movable;
    // Each target is resolved to the geometry that holds the slots, so dragging an offset drags
    // what it stands on. The stored pointers refer to `targets`, which has to outlive them.
    for (const drag_target& t : targets) {
        std::vector<int> owners;
        geometry_owners(m, t.geo, owners);
        bool any = false;
        for (int g : owners) {
            const geo_rec& gr = m.geos[g];
            if (gr.nslots == 0)
                continue;
            // One fixed owner refuses the whole drag, other targets included.
            if (gr.fixed) {
                result = dragging_result::held;
                return evaluation_type::failed_refused;
            }
            movable.emplace_back(g, &t);
            any = true;
        }
        // Nothing with slots stands behind this target, so there is nothing to move.
        if (!any) {
            result = dragging_result::held;
            return evaluation_type::failed_refused;
        }
    }
    if (!m.blocks) {
        // No structure yet: read the whole model once to build it.
        const int stamp = next_stamp(m);
        for (int g = 0; g < int(m.geos.size()); ++g)
            if (m.geos[g].alive && !read_once(m, g, stamp)) {
                result = dragging_result::unsolvable;
                return evaluation_type::failed_bad_value;
            }
        for (int v = 0; v < int(m.vars.size()); ++v)
            if (m.vars[v].alive && !read_variable(m, v)) {
                result = dragging_result::unsolvable;
                return evaluation_type::failed_bad_value;
            }
        // The order is that of run_evaluate: values, then scale, then placed dimensions, then the
        // structure.
        for (size_t s = 0; s < m.value.size(); ++s)
            m.work[s] = m.value[s];
        m.scale = sketch_scale(m);
        for (int d = 0; d < int(m.dims.size()); ++d)
            if (m.dims[d].alive && !place_dimension(m, d, m.scale)) {
                result = dragging_result::unsolvable;
                return evaluation_type::failed_bad_value;
            }
        m.blocks = std::make_unique<structure>();
        if (!build_structure(m, *m.blocks)) {
            m.blocks.reset();
            result = dragging_result::unsolvable;
            return evaluation_type::failed_bad_value;
        }
    }
    structure& st = *m.blocks;
    std::vector<int> chosen;
    for (const auto& mv : movable)
        if (st.geo_block[mv.first] >= 0)
            chosen.push_back(st.geo_block[mv.first]);
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());

    // Read only the dragged blocks: their geometry, the fixed geometry their
    // dimensions use, their variables and dimensions.
    const int stamp = next_stamp(m);
    // Uses the scale of the last full read, because computing it anew would mean reading the whole
    // model on each drag step.
    const double scale = m.scale > 0.0 ? m.scale : 1.0;
    for (int b : chosen) {
        const block& bl = st.blocks[b];
        // Once this turns false the && chains stop further reads in this block, and the test below
        // handles the failure in one place.
        bool ok = true;
        for (int g : bl.geos)
            ok = ok && read_once(m, g, stamp);
        // Nodes already read with the block's own geometry carry the stamp and are skipped, so
        // this adds just what lies outside it.
        for (int d : bl.dims)
            for (int k = 0; ok && k < m.dims[d].nnodes; ++k)
                ok = read_once(m, m.dims[d].g[k], stamp);
        for (int v : bl.vars)
            ok = ok && read_variable(m, v);
        // Stands between reading and placing, so that the working values match the fresh ones
        // before the solve.
        for (int s : bl.cols)
            m.work[s] = m.value[s];
        for (int d : bl.dims)
            ok = ok && (!m.dims[d].alive || place_dimension(m, d, scale));
        if (!ok) {
            for (int c : chosen)
                discard_work(m, st.blocks[c].cols);
            result = dragging_result::unsolvable;
            return evaluation_type::failed_bad_value;
        }
    }

    m.iterating = true;
    for (int b : chosen) {
        block& bl = st.blocks[b];
        // A drag treats the whole block as one under-defined cluster instead of its solved
        // clusters. It is kept with its cache, so repeated drag steps skip this setup while
        // drag_ready stays set.
        if (!bl.drag_ready) {
            bl.drag.kind = part::under;
            bl.drag.rows.clear();
            for (int r : bl.rows) {
                const row_ref& rr = st.rows[r];
                // Inactive dimensions and equations, such as excluded ones, must not hold the drag
                // back.
                if (rr.dim >= 0 ? dimension_active(m, rr.dim) : equation_active(m, rr.eq))
                    bl.drag.rows.push_back(r);
            }
            bl.drag.cols = bl.cols;
            bl.drag.cache.reset();
            bl.drag_ready = true;
        }
        // Targets: the dragged geometry's slots under its transform, the rest where it is.
        std::vector<double> target(bl.cols.size()), weight(bl.cols.size(), 1.0);
        std::vector<int> dragged_cols;
        for (size_t j = 0; j < bl.cols.size(); ++j)
            target[j] = m.work[bl.cols[j]];
        // Binary search, so the block's columns must be in ascending order and the slot must be
        // among them. The block test in the loop below ensures the latter.
        const auto col_of = [&](int slot) {
            return int(std::lower_bound(bl.cols.begin(), bl.cols.end(), slot) - bl.cols.begin());
        };
        for (const auto& mv : movable) {
            if (st.geo_block[mv.first] != b)
                continue;
            const geo_rec& g = m.geos[mv.first];
            const double* t = mv.second->m;
            // Recovers the turn from the matrix, whose m0 is the cosine and m3 the sine: 0 and 1
            // give a quarter turn.
            const double turn = std::atan2(t[3], t[0]);
            double v[5];
            for (int i = 0; i < g.nslots; ++i)
                v[i] = m.work[g.slot + i];
            switch (g.kind) {
                case geo_kind::point:
                case geo_kind::circle: {
                    const vec2 p = apply(t, {v[0], v[1]});
                    v[0] = p.x;
                    v[1] = p.y;
                    break;
                }
                case geo_kind::line: {
                    // g.ref does not move until write_back, so the new offset is measured from the
                    // old reference along the new normal. From offset 0, a shift of 2 across the
                    // line gives a size of 2, while a shift along the line gives 0 and counts as
                    // no movement.
                    const vec2 base = g.ref + v[1] * perp(unit(v[0]));
                    v[0] += turn;
                    v[1] = dot(perp(unit(v[0])), apply(t, base) - g.ref);
                    break;
                }
                case geo_kind::ellipse: {
                    const vec2 p = apply(t, {v[0], v[1]});
                    v[0] = p.x;
                    v[1] = p.y;
                    v[2] += turn;
                    break;
                }
                case geo_kind::parametric: {
                    const vec2 p = apply(t, g.ref);
                    // The slots are relative to g.ref, so the target is the shift of that point
                    // and the turn itself, not a position.
                    v[0] = p.x - g.ref.x;
                    v[1] = p.y - g.ref.y;
                    v[2] = turn;
                    break;
                }
                default:
                    break;
            }
            for (int i = 0; i < g.nslots; ++i) {
                const int j = col_of(g.slot + i);
                target[j] = v[i];
                // Against a weight of 1 elsewhere, this makes the rest of the block give way to
                // the dragged geometry. It covers radii as well, whose target is their present
                // size, so dragging a circle tends to move it rather than resize it.
                weight[j] = 1e6;
                dragged_cols.push_back(j);
            }
        }
        solve_options opt;
        opt.kind = part::under;
        opt.least_change = true;
        opt.target = target.data();
        opt.weight = weight.data();
        opt.scale = scale;
        const solve_outcome out = solve_cluster(m, st, bl.drag, opt);
        // A failure in one block cancels the drag in all of them, since nothing has been written
        // back yet.
        if (out.bad_value || !out.converged) {
            m.iterating = false;
            for (int c : chosen)
                discard_work(m, st.blocks[c].cols);
            result = out.bad_value ? dragging_result::invalid : dragging_result::unsolvable;
            return out.bad_value ? evaluation_type::failed_bad_value : evaluation_type::failed_refused;
        }
        double moved = 0.0;
        // Measures how far the dragged slots really went, not how far they were asked to go.
        // Geometry held by its dimensions can converge without moving, and changes elsewhere do
        // not count.
        for (int j : dragged_cols)
            moved = std::max(moved, std::fabs(m.work[bl.cols[j]] - m.value[bl.cols[j]]));
        // The limit grows with the sketch: at a scale of 100 it is 1e-10. A block below it refuses
        // the whole drag.
        if (moved <= 1e-12 * scale) {
            m.iterating = false;
            for (int c : chosen)
                discard_work(m, st.blocks[c].cols);
            result = dragging_result::held;
            return evaluation_type::failed_refused;
        }
    }
    m.iterating = false;
    // A drag leaves the statuses as they were, so undo has none to put back.
    for (int b : chosen) {
        const block& bl = st.blocks[b];
        write_back(m, bl.geos, bl.dims, bl.vars);
    }
    result = dragging_result::dragged;
    return evaluation_type::solved;
}

int run_undo(model_data& m, bool statuses) {
    busy_guard guard(m);
    int count = 0;
    // Runs backwards so that changes are taken back in the reverse order of write_back. Each entry
    // counts once in the result, however many callbacks it makes.
    for (auto it = m.undo.moves.rbegin(); it != m.undo.moves.rend(); ++it) {
        geo_rec& g = m.geos[it->geo];
        if (it->moved) {
            double back[9];
            inverse(it->transform, back);
            m.fn.transform(back, g.app);
        }
        if (g.kind == geo_kind::circle && it->before[2] != it->after[2])
            m.fn.set_circle_radius(it->before[2], g.app);
        if (g.kind == geo_kind::ellipse && it->before[3] != it->after[3])
            m.fn.set_major_radius(it->before[3], g.app);
        if (g.kind == geo_kind::ellipse && it->before[4] != it->after[4])
            m.fn.set_minor_radius(it->before[4], g.app);
        // A parametric curve goes back to zero because its slots count from the reference point
        // restored next. A line's old offset is likewise valid just together with its old
        // reference, so both must be put back.
        for (int i = 0; i < g.nslots; ++i)
            m.value[g.slot + i] = m.work[g.slot + i] = g.kind == geo_kind::parametric ? 0.0 : it->before[i];
        g.ref = it->ref_before;
        ++count;
    }
    for (auto it = m.undo.slots.rbegin(); it != m.undo.slots.rend(); ++it) {
        m.value[it->slot] = m.work[it->slot] = it->before;
        // A variable index of 0 or more marks a variable; otherwise the dimension and its side
        // name the help parameter.
        if (it->var >= 0) {
            m.fn.set_variable_value(it->before, m.vars[it->var].app);
        } else if (it->dim >= 0) {
            const dim_rec& d = m.dims[it->dim];
            m.fn.set_help_parameter(it->before, d.app, m.geos[d.g[it->side]].app);
        }
        ++count;
    }
    // After a drag these lists are empty, so asking for statuses then changes none.
    if (statuses) {
        for (const auto& [g, s] : m.undo.geo_status)
            m.geos[g].status = s;
        for (const auto& [d, s] : m.undo.dim_status)
            m.dims[d].status = s;
        for (const auto& [e, s] : m.undo.eq_status)
            m.eqs[e].status = s;
    }
    // Undo goes back one step: a second call finds nothing and returns 0.
    m.undo.clear();
    return count;
}

}  // namespace solver2d::detail

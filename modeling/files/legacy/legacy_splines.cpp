// The legacy spline record: its knots normalised to end at 1, the fixed knot
// vectors of quadratic arcs, and the curve each kind of spline becomes (a
// line, a B-spline through or of its points, the conic a rational cubic
// traces, or a rational kernel curve).
#include <cmath>

#include "modeling/files/legacy/legacy_read_state.h"

namespace {

// Checked before the sizes are computed, so the point and knot totals stay small enough for
// int32_t and size_t.
inline constexpr int32_t kMaxControlPoints = 100000;
// The kernel's B-splines stop at degree 25.
inline constexpr int16_t kMaxOrder = 26;

bool Ok(const LegacyStream& stream) {
    return !stream.failed && !stream.in.overrun;
}

// The knot vectors of quadratic arcs of 3, 5 and 7 control points.
constexpr double kThree[] = {0, 0, 0, 1, 1, 1};
// Each of these vectors has n + 3 values for n control points, here 8 for 5. The doubled inner
// knot is where two arcs meet on a control point.
constexpr double kFive[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
constexpr double kSeven[] = {0, 0, 0, 1.0 / 3.0, 1.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1, 1, 1};

// Bit 0 of flags marks a rational spline, which brings weights; bit 1 marks knots stored as
// breakpoints. The weights vector stays empty without bit 0, so test that bit before indexing it.
struct SplineBody {
    int16_t order = 4;
    int16_t value = 3;
    int32_t count = 0;
    int32_t capacity = 5;
    int16_t lastKnot = 0;
    int16_t flags = 1;
    int32_t second = 0;
    std::vector<double> x, y, z, weights, knots;
};

// One spline body: false with the reason when it cannot be read whole.
bool ReadBody(LegacyStream& stream, SplineBody& b, std::string* why) {
    // The fixed fields are checked first, since count and order decide how many reals follow.
    LegacyStream_Fields(stream, "ssi iss l",
                        {b.order, b.value, b.count, b.capacity, b.lastKnot, b.flags, b.second});
    if (!Ok(stream)) {
        *why = "a spline record shorter than its fields was skipped";
        return false;
    }
    if (b.count < 0 || b.count > kMaxControlPoints) {
        *why = "count is invalid";
        return false;
    }
    if (b.order < 1 || b.order > kMaxOrder) {
        *why = "a spline of order " + std::to_string(b.order) + " was skipped";
        return false;
    }
    const bool rational = (b.flags & 1) != 0;
    const size_t n = static_cast<size_t>(b.count);
    // A B-spline has as many knots as points plus order: 4 points of order 4 need 8.
    const size_t knots = n + static_cast<size_t>(b.order);
    // Every real takes at least one byte.
    if (n * (rational ? 4 : 3) + knots > stream.in.Remaining()) {
        *why = "the points of a spline pass the end of its record";
        return false;
    }
    // Space is taken only after the count has been measured against the bytes left in the record.
    b.x.assign(n, 0.0);
    b.y.assign(n, 0.0);
    b.z.assign(n, 0.0);
    b.knots.assign(knots, 0.0);
    const int32_t count = b.count;
    // Coordinates are stored by axis, all x, then all y, then all z, followed by the weights if
    // there are any and then the knots.
    LegacyStream_Fields(stream, "*d", {LegacyField::Count(count), LegacyField(b.x.data(), count)});
    LegacyStream_Fields(stream, "*d", {LegacyField::Count(count), LegacyField(b.y.data(), count)});
    LegacyStream_Fields(stream, "*d", {LegacyField::Count(count), LegacyField(b.z.data(), count)});
    if (rational) {
        b.weights.assign(n, 1.0);
        LegacyStream_Fields(stream, "*d", {LegacyField::Count(count), LegacyField(b.weights.data(), count)});
    }
    const int32_t knotCount = static_cast<int32_t>(knots);
    LegacyStream_Fields(stream, "*d",
                        {LegacyField::Count(knotCount), LegacyField(b.knots.data(), knotCount)});
    if (!Ok(stream)) {
        *why = "a spline record shorter than its points was skipped";
        return false;
    }
    return true;
}

// Equal neighbours are allowed, but the whole range must not be empty. The negated comparison also
// rejects NaN, and since the values do not fall, finite ends mean finite knots between them.
bool Rising(const std::vector<double>& knots) {
    for (size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1]))
            return false;
    return !knots.empty() && knots.back() > knots.front() && std::isfinite(knots.front()) &&
           std::isfinite(knots.back());
}

}  // namespace

// Scales the first m knots in place so that the last becomes 1; the first is not moved to 0. For
// {0, 2, 4} the step is -0.75 and the result is {0, 0.5, 1}.
void Legacy_NormaliseKnots(double* knots, int32_t m) {
    if (m <= 0)
        return;
    // Rounding can leave the last knot slightly off 1, so the scaling is repeated, at most four
    // times, until it is exact.
    for (int round = 0; round < 4; ++round) {
        double last = knots[m - 1];
        if (last == 1.0)
            return;
        if (last > 100.0) {
            const double scale = 1.0 / last;
            for (int32_t i = 0; i < m; ++i)
                knots[i] *= scale;
            last = knots[m - 1];
        }
        // A last knot close to zero cannot be divided by; the knots are left as they are.
        if (std::fabs(last) < 1e-6)
            return;
        const double step = (1.0 - last) / last;
        for (int32_t i = 0; i < m; ++i)
            knots[i] += knots[i] * step;
    }
}

void LegacyRec_Spline(ReadState& state, LegacyStream& stream) {
    LegacyHeaderRec header;
    // The header is read first and kept until the end, where Legacy_ApplyHeader puts it together
    // with the finished entity.
    if (!LegacyRec_HeaderFields(stream, header)) {
        Legacy_SkipRecord(state, stream, "a spline record shorter than its header was skipped");
        return;
    }
    SplineBody b;
    std::string why;
    if (!ReadBody(stream, b, &why)) {
        Legacy_SkipRecord(state, stream, why);
        return;
    }
    // A second spline that may follow is not converted: the record's length
    // steps over it.
    const int32_t n = b.count;
    const int32_t k = b.order;
    const bool breakpoints = (b.flags & 2) != 0;
    const bool rational = (b.flags & 1) != 0;
    // With breakpoints only the first lastKnot + 1 values are scaled, and the minimum keeps a
    // damaged lastKnot inside the vector: 4 points of order 4 never give more than 8. A negative
    // result makes the scaling return at once.
    const int32_t m = breakpoints ? std::min<int32_t>(b.lastKnot + 1, n + k) : n + k;
    Legacy_NormaliseKnots(b.knots.data(), m);
    // The order test also keeps the copy in bounds: it writes n + 3 values, and the vector holds n
    // + k with k at least 3.
    if (k > 2 && (n == 3 || n == 5 || n == 7)) {
        const double* fixed = n == 3 ? kThree : n == 5 ? kFive : kSeven;
        std::copy(fixed, fixed + n + 3, b.knots.begin());
    }
    if (!Rising(b.knots)) {
        Legacy_SkipRecord(state, stream, "a spline whose knots do not rise was skipped");
        return;
    }
    LegacyEntity e;
    e.shape = LegacyShape::Spline;
    e.order = b.order;
    for (int32_t i = 0; i < n; ++i) {
        Pt3D p(b.x[i], b.y[i], b.z[i]);
        // Points of a rational spline are stored multiplied by their weight, so (4, 6, 0) with
        // weight 2 becomes (2, 3, 0). A weight near zero would blow the point up, so that point is
        // left undivided.
        if (rational && std::fabs(b.weights[i]) > 1e-6)
            p = p * (1.0 / b.weights[i]);
        e.controlPoints.push_back(p);
    }
    if (breakpoints) {
        // Breakpoint splines are converted only when rational, and then for order 3, order 4, or a
        // line of two points. Others leave a log line and no entity.
        if (!rational || !(k == 3 || k == 4 || (k == 2 && n == 2))) {
            state.log.push_back("a spline of order " + std::to_string(k) +
                                " with breakpoint knots was not converted");
            return;
        }
        // Subtype 1 is also given below to three-point splines, so the conic flag is what tells
        // the two apart.
        e.subtype = k == 3 ? 20 : k == 4 ? 1 : 0;
        e.conic = k == 4;
    } else {
        if (rational || n < 2 || (n == 2 && k != 2))
            return;  // makes nothing
        // Two points are a line, three take subtype 1, and four or more take subtype 3.
        e.subtype = n == 2 ? 0 : n == 3 ? 1 : 3;
    }
    e.weights = rational ? b.weights : std::vector<double>();
    e.knots = b.knots;
    // The entity is moved away here, so nothing may use e after this call.
    Legacy_ApplyHeader(state, std::move(e), header);
}

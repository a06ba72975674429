// Point sequences: duplicates, simplification, reversal, chaining, nearest point.
#include "modeling/math/ptseq.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "modeling/base/mem.h"
#include "modeling/math/geom_context.h"
#include "modeling/math/lines.h"

namespace {

// The largest distance at which two segment ends are joined.
constexpr double kJoinGap = 0.005;
// The distance below which a pick is taken to be at an end of the polyline.
constexpr double kAtEnd = 0.0001;

Pt3D Widen(const DPt3D& f) {
    return Pt3D(f.x, f.y, f.z);
}

// Whether q lies within tol of some segment of the reference polyline.
bool OnPolyline(const Pt3D& q, const std::vector<Pt3D>& ref, double tol) {
    // Writing j + 1 < size, not j < size - 1, keeps an empty ref from wrapping the unsigned size.
    // A single point has no segments, so the answer is then false.
    for (std::size_t j = 0; j + 1 < ref.size(); ++j) {
        Pt3D foot;
        const double t = Pt3D_ProjectOnSegment(q, ref[j], ref[j + 1], &foot);
        // Only a foot between the segment's ends counts; one on its extension is rejected however
        // near q is to it.
        if (t >= 0.0 && t <= 1.0 && Pt3D_Distance(q, foot) <= tol)
            return true;
    }
    return false;
}

// Both chaining functions call this for the pieces they place, so drawing is a side effect of
// chaining.
void DrawPiece(const Pt3D& a, const Pt3D& b) {
    const Pt3D piece[2] = {a, b};
    GEOM_Context().draw_PolyLine3D(piece, 2, 2);
}

}  // namespace

bool Pt3D_RemoveDuplicates(Pt3D* points, int count, int* newCount) {
    if (points == nullptr || newCount == nullptr || count < 1)
        return false;
    int kept = 1;
    for (int i = 1; i < count; ++i) {
        // The comparison is with the last kept point, not the last one read, so tiny steps cannot
        // add up unnoticed. For x = 0, 0.6e-6, 1.2e-6 the second goes, but the third is 1.2e-6
        // from the first and stays. Since kept never exceeds i, the write never overruns unread
        // points.
        if (points[i] != points[kept - 1])
            points[kept++] = points[i];
    }
    *newCount = kept;
    return true;
}

bool GEOM_SimplifyPolyline(double tolerance, Pt3D* points, int count, int* newCount) {
    if (points == nullptr || newCount == nullptr || count < 0)
        return false;
    std::vector<Pt3D> ref;
    try {
        // The tolerance is measured against this untouched copy. Measured against the shrinking
        // array, small deviations could add up from one removal to the next.
        ref.assign(points, points + count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    int n = count;
    bool removed = true;
    // A removal gives the remaining points new neighbours, so passes repeat until one removes
    // nothing. Each removal shortens the array, which guarantees an end.
    while (removed && n > 1) {
        removed = false;
        int i = 1;
        while (i < n - 1) {
            // Equal neighbours mean the line goes out to point i and straight back. Their midpoint
            // is the neighbour itself, which would pass the test below and lose the spike, so the
            // point is kept.
            if (points[i - 1] == points[i + 1]) {
                ++i;
                continue;
            }
            Pt3D m;
            Pt3D_Lerp(0.5, points[i - 1], points[i + 1], &m);
            if (OnPolyline(m, ref, tolerance)) {
                // The ranges overlap, hence memmove. i stays put because the next point has moved
                // into its place: x = 0, 1, 2, 3 on a straight line becomes 0, 2, 3 and then 0, 3,
                // both at i = 1.
                std::memmove(points + i, points + i + 1, sizeof(Pt3D) * static_cast<std::size_t>(n - i - 1));
                --n;
                removed = true;
            } else {
                ++i;
            }
        }
    }
    *newCount = n;
    return true;
}

void Pt3D_Reverse(Pt3D* points, int count) {
    if (points == nullptr || count < 2)
        return;
    std::reverse(points, points + count);
}

bool GEOM_ChainSegmentPairs(Pt3D* segments, int count) {
    if (segments == nullptr)
        return false;
    for (int i = 0; i + 4 < count; i += 2) {
        // The pair at i is already placed and turned, so its second point is the open end from
        // which the nearest remaining end is sought.
        const Pt3D ref = segments[i + 1];
        double best = 1e12;
        int bestPair = -1;
        bool farEnd = false;
        for (int j = i + 2; j < count - 1; j += 2) {
            const double d0 = Pt3D_Distance(ref, segments[j]);
            if (d0 < best) {
                best = d0;
                bestPair = j;
                farEnd = false;
            }
            const double d1 = Pt3D_Distance(ref, segments[j + 1]);
            // The strict test leaves a tie with the earlier pair and, within a pair, with its
            // first end.
            if (d1 < best) {
                best = d1;
                bestPair = j;
                farEnd = true;
            }
        }
        if (bestPair >= 0) {
            Pt3D a = segments[bestPair];
            Pt3D b = segments[bestPair + 1];
            if (farEnd)
                std::swap(a, b);
            // The displaced pair moves into the slot of the chosen one, so none is lost. The
            // copies a and b are needed because these writes overwrite the chosen pair, also when
            // it already stands at i + 2 and is only turned.
            segments[bestPair] = segments[i + 2];
            segments[bestPair + 1] = segments[i + 3];
            segments[i + 2] = a;
            segments[i + 3] = b;
        }
        DrawPiece(segments[i + 2], segments[i + 3]);
    }
    return true;
}

bool GEOM_ChainSegments(const Pt3D* segments, int count, Pt3D** out, int* outCount) {
    if (out == nullptr || outCount == nullptr)
        return false;
    *out = nullptr;
    *outCount = 0;
    if (segments == nullptr || count < 2)
        return false;
    // Each joined segment adds one point to the first two, so a chain has at most count / 2 + 1
    // points and count is always enough room.
    auto* result = static_cast<Pt3D*>(MEM_Alloc(sizeof(Pt3D) * static_cast<std::size_t>(count)));
    if (result == nullptr)
        return false;
    std::vector<char> used;
    try {
        used.assign(static_cast<std::size_t>(count / 2), 0);
    } catch (const std::bad_alloc&) {
        MEM_Free(result);
        return false;
    }
    result[0] = segments[0];
    result[1] = segments[1];
    int n = 2;
    used[0] = 1;

    // One growth step from the result's last point; false when no pair is near.
    auto grow = [&]() {
        double best = 20000.0;
        int bestPair = -1;
        bool nearFirst = false;
        for (int j = 2; j + 1 < count; j += 2) {
            if (used[static_cast<std::size_t>(j / 2)] != 0)
                continue;
            const double d0 = Pt3D_Distance(result[n - 1], segments[j]);
            if (d0 < best) {
                best = d0;
                bestPair = j;
                nearFirst = true;
            }
            const double d1 = Pt3D_Distance(result[n - 1], segments[j + 1]);
            if (d1 < best) {
                best = d1;
                bestPair = j;
                nearFirst = false;
            }
        }
        // The nearest free end decides alone: when it is beyond kJoinGap, so are all the others.
        if (bestPair < 0 || best > kJoinGap || n >= count)
            return false;
        used[static_cast<std::size_t>(bestPair / 2)] = 1;
        // Only the far end is added; the near end is merged into the existing last point. With the
        // chain ending at x = 1, a segment from 1.003 to 2 adds just 2, and the gap of 0.003
        // disappears.
        result[n++] = nearFirst ? segments[bestPair + 1] : segments[bestPair];
        GEOM_Context().win2d_SetPaletteColor(2);
        DrawPiece(result[n - 2], result[n - 1]);
        return true;
    };

    // Growth happens only at the last point, so the first round extends one end, the reversal
    // brings the other end to the back, and the second round extends that. The second reversal
    // restores the order of the first round.
    for (int round = 0; round < 2; ++round) {
        bool grew = grow();
        // Nothing joins the second end of the first segment, so the first end is tried at once.
        if (!grew && round == 0 && n == 2) {
            std::swap(result[0], result[1]);
            grew = grow();
        }
        while (grew)
            grew = grow();
        // A closed chain has no open end left to grow from. The test on n keeps a lone segment
        // with coinciding ends from counting as closed.
        if (n > 2 && result[0] == result[n - 1])
            break;
        Pt3D_Reverse(result, n);
    }
    *out = result;
    *outCount = n;
    return true;
}

bool GEOM_NearestOnPolyline(const DPt3D* points, int count, Pt3D p, Pt3D* foot, Pt3D* direction,
                            double* parameter) {
    if (points == nullptr || count < 1 || foot == nullptr || direction == nullptr || parameter == nullptr)
        return false;
    if (count == 1) {
        *foot = Widen(points[0]);
        direction->Zero();
        *parameter = 0.0;
        return true;
    }
    const Pt3D q0 = Widen(points[0]);
    const Pt3D qn = Widen(points[count - 1]);
    const double d0 = Pt3D_Distance(p, q0);
    const double dn = Pt3D_Distance(p, qn);

    double best = 0.0;
    int bestSeg = -1;
    Pt3D bestFoot;
    double lastT = 0.0;
    for (int k = 0; k + 1 < count; ++k) {
        const Pt3D a = Widen(points[k]);
        const Pt3D b = Widen(points[k + 1]);
        Pt3D f;
        const double t = Pt3D_ProjectOnSegment(p, a, b, &f);
        // The foot is clamped to the segment for the comparison of distances, while t keeps its
        // raw value.
        if (t < 0.0)
            f = a;
        else if (t > 1.0)
            f = b;
        const double d = Pt3D_Distance(p, f);
        if (bestSeg < 0 || d < best) {
            best = d;
            bestSeg = k;
            bestFoot = f;
        }
        lastT = t;
    }

    // The projection is repeated without clamping, so the foot may lie on the extension. The
    // parameter is then the t of that one segment: with points at x = 0, 10, 14 and p at 16, it is
    // (16 - 10) / 4 = 1.5.
    auto onEndLine = [&](int k) {
        const Pt3D a = Widen(points[k]);
        const Pt3D b = Widen(points[k + 1]);
        *parameter = Pt3D_ProjectOnSegment(p, a, b, foot);
        Pt3D d = b - a;
        d.Normalize();
        *direction = d;
    };
    // When the best distance matches the distance to the end point, the nearest place is
    // practically that end, and p may lie beyond it.
    if (bestSeg == 0 && std::fabs(best - d0) < kAtEnd) {
        onEndLine(0);
        return true;
    }
    if (bestSeg == count - 2 && std::fabs(best - dn) < kAtEnd) {
        onEndLine(count - 2);
        return true;
    }

    double total = 0.0;
    double before = 0.0;
    for (int k = 0; k + 1 < count; ++k) {
        const double len = Pt3D_Distance(Widen(points[k]), Widen(points[k + 1]));
        // Lengths before the best segment are summed apart from the total. With segments of 3 and
        // 1 and a foot 0.5 into the second, the parameter is (3 + 0.5) / 4 = 0.875.
        if (k < bestSeg)
            before += len;
        total += len;
    }
    const Pt3D qk = Widen(points[bestSeg]);
    *foot = bestFoot;
    *parameter = total > kAtEnd ? (before + Pt3D_Distance(bestFoot, qk)) / total : lastT;
    Pt3D d = bestFoot - qk;
    d.Normalize();
    *direction = d;
    return true;
}

namespace {

bool WithinEach(const Pt3D& a, const Pt3D& b, double tolerance) {
    // The comparison is inclusive, so a tolerance of 0 asks for exactly equal coordinates, which
    // the end of GEOM_ThinPointRun uses.
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

// Whether p lies within the tolerance of the segment from a to b.
bool OnSegment(const Pt3D& p, const Pt3D& a, const Pt3D& b, double tolerance) {
    const Pt3D ab = b - a;
    const double length2 = ab * ab;
    // Coinciding ends give no direction to project on, and the division below would be by zero.
    if (length2 <= 0)
        return Pt3D_Distance(p, a) <= tolerance;
    const double t = ((p - a) * ab) / length2;
    if (t < 0 || t > 1)
        return false;
    return Pt3D_Distance(a + ab * t, p) <= tolerance;
}

}  // namespace

bool GEOM_ThinPointRun(double tolerance, Pt3D* points, int count, int* newCount) {
    if (points == nullptr || newCount == nullptr || count < 1)
        return false;
    int kept = 1;
    for (int i = 1; i < count; ++i) {
        if (WithinEach(points[i], points[kept - 1], tolerance))
            continue;
        // A kept interior point on the way from the one before it to this one goes.
        if (kept >= 2 && OnSegment(points[kept - 1], points[kept - 2], points[i], tolerance))
            --kept;
        // When the point before was dropped, this overwrites it: with tolerance 0.1, x = 0, 0.05,
        // 1, 2 ends as 0, 2. As kept never exceeds i here, the last input point is still intact
        // for the check after the loop.
        points[kept++] = points[i];
    }
    // The last input point stays the last point.
    if (count > 1 && !WithinEach(points[kept - 1], points[count - 1], 0))
        points[kept - 1] = points[count - 1];
    *newCount = kept;
    return true;
}

// The dash lists and dash phase of hatch line families (see hatch_def.h).
#include "modeling/cad_entities/hatches/hatch_def.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "modeling/base/calc.h"

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The most patterns per stretch that the first room of a line's dashes is made for.
constexpr double kExpectedPatterns = 4096;

// Appends end points through a pointer into room made beforehand: a vector
// growing by push_back per dash costs more than working out the dash. When
// the room runs out it is doubled; Finish cuts the vector to what was written.
class DashWriter {
  public:
    DashWriter(std::vector<Pt3D>* out, std::size_t room) : out_(out), start_(out->size()) {
        out_->resize(start_ + std::max<std::size_t>(room, 2));
        Reset(start_);
    }
    void Pair(const Pt3D& p, const Pt3D& q) {
        if (end_ - next_ < 2)
            Grow();
        next_[0] = p;
        next_[1] = q;
        next_ += 2;
    }
    // The vector's size once cut to the points written.
    std::size_t Finish() {
        out_->resize(static_cast<std::size_t>(next_ - out_->data()));
        return out_->size();
    }

  private:
    // As much room again as this call has written (the vector itself grows
    // geometrically), not as much as the vector holds: that would clear half
    // the vector on every line whose first room fell short.
    void Grow() {
        const std::size_t used = static_cast<std::size_t>(next_ - out_->data());
        out_->resize(out_->size() + std::max<std::size_t>(used - start_, 64));
        Reset(used);
    }
    void Reset(std::size_t used) {
        next_ = out_->data() + used;
        end_ = out_->data() + out_->size();
    }
    std::vector<Pt3D>* out_;
    std::size_t start_;
    Pt3D* next_ = nullptr;
    Pt3D* end_ = nullptr;
};

}  // namespace

bool HLayer::AppendDash(double value) {
    if (!(value > HATCH_MIN_DASH))
        return false;
    const int used = DashCount();
    if (used >= HATCH_DASHES)
        return false;
    dashes[used] = value;
    return true;
}

bool HLayer::SetDashSpec(const char* text) {
    std::string spec = text != nullptr ? text : "SOLID";
    if (spec.size() > 255)
        spec.resize(255);
    dashes.fill(0);
    bool result = false;
    std::size_t start = 0;
    bool any = false;
    while (start <= spec.size()) {
        std::size_t end = spec.find(',', start);
        if (end == std::string::npos)
            end = spec.size();
        const std::string piece(Trimmed(std::string_view(spec).substr(start, end - start)));
        start = end + 1;
        if (piece.empty()) {
            if (end == spec.size())
                break;
            continue;
        }
        any = true;
        double value = 0;
        if (calc_EvaluateNeutral(piece.c_str(), &value)) {
            result = AppendDash(value);
        } else if (strcasecmp(piece.c_str(), "SOLID") == 0) {
            result = AppendDash(1.0);
        } else if (strcasecmp(piece.c_str(), "DASHED") == 0) {
            const bool first = AppendDash(0.5);
            result = AppendDash(0.5) && first;
        } else {
            return false;
        }
        if (end == spec.size())
            break;
    }
    return any && result;
}

int HLayer::DashCount() const {
    int n = 0;
    while (n < HATCH_DASHES && dashes[n] > HATCH_MIN_DASH)
        ++n;
    return n;
}

double HLayer::PatternLength() const {
    double sum = 0;
    for (double d : dashes)
        sum += d;
    return sum;
}

bool HLayer::IsUsable() const {
    const double values[] = {OrigXOffset, OrigYOffset, LayerRotation, LayerHeight, LineSpacing};
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    for (double d : dashes)
        if (!std::isfinite(d) || d < 0)
            return false;
    if (!(LayerHeight > 0) || LineCnt < 1)
        return false;
    return IsSolid() || (DashCount() > 0 && PatternLength() > HATCH_MIN_DASH);
}

bool HLayer::DashStart(double a, double* next, int* entry, double s, double P) const {
    *next = a + 1.0;
    *entry = 0;
    s = std::fabs(s);
    if (!(s > 1e-6))
        s = 1.0;
    if (P < HATCH_MIN_DASH)
        P = PatternLength() * s;
    if (!(P > HATCH_MIN_DASH))
        return true;
    const double ph = a >= 0 ? a - std::floor(a / P) * P : P + a + std::floor(-a / P) * P;
    double sum = 0;
    int i = 0;
    for (; i < HATCH_DASHES && dashes[i] > 0; ++i) {
        sum += s * dashes[i];
        if (ph < sum) {
            *next = a + (sum - ph);
            *entry = i;
            return i % 2 == 0;
        }
    }
    *entry = i;
    return true;
}

bool HLayer::ApplyDashes(const Pt3D& origin, double s, const Pt3D* x, int count,
                         std::vector<Pt3D>* out) const {
    if (count < 2)
        return false;
    const std::size_t start = out->size();
    if (IsSolid()) {
        out->insert(out->end(), x, x + (count / 2) * 2);
        return out->size() > start;
    }
    const int n = DashCount();
    if (n == 0)
        return false;
    const double P = PatternLength() * s;
    Pt3D d = x[count - 1] - x[0];
    if (!d.Normalize())
        return false;
    // The foot of the plane origin on the line, moved by the phase offset.
    const Pt3D A = x[0] + d * ((origin - x[0]) * d) + d * (OrigXOffset * s);
    // A stretch of length L covers at most L / P + 2 patterns of at most
    // (n + 1) / 2 dashes each, which is the room made at first.
    std::size_t expected = 0;
    for (int i = 0; i + 1 < count; i += 2) {
        const double patterns = P > 0 ? ((x[i + 1] - x[i]) * d) / P : 0;
        expected +=
            2 * (patterns > 0 && patterns < kExpectedPatterns
                     ? (static_cast<std::size_t>(patterns) + 2) * static_cast<std::size_t>((n + 1) / 2)
                     : 1);
    }
    DashWriter w(out, expected);
    for (int i = 0; i + 1 < count; i += 2) {
        double a = (x[i] - A) * d;
        const double b = (x[i + 1] - A) * d;
        // A pattern far shorter than the stretch would cut it into millions
        // of dashes: the stretch is drawn solid instead.
        if (!(P > 0) || (b - a) / P > HATCH_MAX_LINES_PER_FAMILY) {
            w.Pair(x[i], x[i + 1]);
            continue;
        }
        double next = 0;
        int entry = 0;
        bool on = DashStart(a, &next, &entry, s, P);
        // Every step moves by at least the shortest dash, so a stretch takes
        // a bounded number of steps.
        while (a < b) {
            if (on)
                w.Pair(A + d * a, A + d * std::min(next, b));
            if (next >= b)
                break;
            // The phase may start past the used entries; the wrap then is the remainder.
            entry = entry + 1 < n ? entry + 1 : (entry + 1) % n;
            on = !on;
            a = next;
            next = a + s * dashes[entry];
        }
    }
    return w.Finish() > start;
}

bool HLayer::operator==(const HLayer& o) const {
    return dashes == o.dashes && OrigXOffset == o.OrigXOffset && OrigYOffset == o.OrigYOffset &&
           LayerRotation == o.LayerRotation && LayerHeight == o.LayerHeight && LineCnt == o.LineCnt &&
           LineSpacing == o.LineSpacing;
}

bool HatchDef::operator==(const HatchDef& o) const {
    return name == o.name && origin == o.origin && normal == o.normal && xAxis == o.xAxis &&
           yAxis == o.yAxis && scale == o.scale && rotation == o.rotation && layers == o.layers;
}

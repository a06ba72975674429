// What the journal suites read from a harness run: the lines of a snapshot
// as six numbers each and their comparison without regard to order, the
// solids each snapshot reported, and where the drawing's clicks land from the
// two reference lines (journal_steps.h).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_solids.h"

namespace torvex::test {

// A line by its two points: x y z of the start, x y z of the end.
using Line = std::array<double, 6>;

// A line of the report's values (missing values 0).
inline Line LineOf(const std::vector<double>& values) {
    Line l{};
    for (size_t i = 0; i < 6 && i < values.size(); ++i)
        l[i] = values[i];
    return l;
}

inline std::vector<Line> LinesOf(const HarnessSnapshot& s) {
    std::vector<Line> out;
    for (const auto& values : s.lines)
        out.push_back(LineOf(values));
    return out;
}

// Lines in an order that rounding noise cannot change (lines sharing an end
// point differ only in the last digits of its coordinates).
inline void SortLines(std::vector<Line>* lines) {
    auto key = [](const Line& l) {
        std::array<long long, 6> k{};
        for (int i = 0; i < 6; ++i)
            k[i] = std::llround(l[i] * 1e6);
        return k;
    };
    std::sort(lines->begin(), lines->end(), [&](const Line& a, const Line& b) { return key(a) < key(b); });
}

// The same lines within 1e-9, in any order.
inline void ExpectSameLines(std::vector<Line> got, std::vector<Line> want) {
    ASSERT_EQ(got.size(), want.size());
    SortLines(&got);
    SortLines(&want);
    for (size_t i = 0; i < got.size(); ++i)
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(got[i][k], want[i][k], 1e-9) << "line " << i << " value " << k;
}

// The same box (min x y z, max x y z) within 1e-6.
inline void ExpectBox(const std::array<double, 6>& got, const std::array<double, 6>& want) {
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6) << "value " << i;
}

// The solids of each snapshot as the report lists them (shown ones only):
// subtype, box, volume.
struct ReportedSolid {
    int subType = 0;
    std::array<double, 6> box{};
    double volume = -1;
};

inline std::vector<std::vector<ReportedSolid>> SolidsBySnapshot(const HarnessResult& r) {
    std::vector<std::vector<ReportedSolid>> out;
    for (const std::string& line : r.report) {
        const std::string keyword = line.substr(0, line.find(' '));
        if (keyword == HARNESS_REPORT_SAVE || keyword == HARNESS_REPORT_END) {
            out.emplace_back();
        } else if (keyword == HARNESS_REPORT_SOLID && !out.empty()) {
            std::istringstream in(line.substr(keyword.size() + 1));
            ReportedSolid s;
            in >> s.subType;
            for (double& v : s.box)
                in >> v;
            in >> s.volume;
            out.back().push_back(s);
        }
    }
    return out;
}

// The pixel of a world point of the plane z = 0, from the three clicks of the
// reference lines: (100, 100) gave a0, (300, 200) a1 and (100, 300) b0.
struct PixelMap {
    std::array<double, 2> a0{}, a1{}, b0{};
    void operator()(double x, double y, int32_t* px, int32_t* py) const {
        *px = static_cast<int32_t>(std::lround(100 + (x - a0[0]) * 200 / (a1[0] - a0[0])));
        *py = static_cast<int32_t>(std::lround(100 + (y - a0[1]) * 200 / (b0[1] - a0[1])));
    }
};

// The map of the run that drew the two reference lines, from its last
// snapshot; an empty map when that does not hold the two lines.
inline PixelMap PixelMapOf(const HarnessResult& r) {
    PixelMap map;
    if (r.snapshots.empty())
        return map;
    const HarnessSnapshot last = r.Last();
    if (last.lines.size() != 2 || last.lines[0].size() < 6 || last.lines[1].size() < 6)
        return map;
    const std::vector<double> a = last.lines[0];
    const std::vector<double> b = last.lines[1];
    map.a0 = {a[0], a[1]};
    map.a1 = {a[3], a[4]};
    map.b0 = {b[0], b[1]};
    return map;
}

}  // namespace torvex::test

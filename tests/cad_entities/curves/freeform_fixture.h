// A fixture for the free-form curves on the kernel: the analytic curves' fixture
// with the builders of splines, B-splines and kernel-backed curves installed,
// and helpers that measure shapes and round-trip records.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/curves/spline_fit.h"
#include "tests/cad_entities/curves/analytic_kernel.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

class FreeformFixture : public AnalyticKernelFixture {
  protected:
    void SetUp() override {
        AnalyticKernelFixture::SetUp();
        acis_RegisterFreeformCurves();
    }
    void TearDown() override {
        acis_UnregisterFreeformCurves();
        AnalyticKernelFixture::TearDown();
    }

    // Writes with `write` and a sentinel, reads back with `read`; the sentinel
    // must follow what `read` consumed.
    void RoundTrip(signed char mode, const std::function<void(FILE*)>& write,
                   const std::function<void(FILE*)>& read) {
        const std::string path = dir_.file("record.bin");
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        ASSERT_NE(out, nullptr);
        write(out);
        FIO_WriteLong(out, mode, 0x5EED);
        ASSERT_TRUE(FIO_Close(out, mode));
        FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
        ASSERT_NE(in, nullptr);
        read(in);
        EXPECT_EQ(FIO_ReadLong(in, mode), 0x5EED);
        EXPECT_FALSE(FIO_Failed(in));
        FIO_Close(in, mode);
    }

    TempDir dir_;
};

// The distance from p to the nearest point of the spline's Bezier segments.
inline double DistanceToSpline(const SplineClass& spline, const Pt3D& p) {
    double best = 1e300;
    for (int32_t s = 0; s + 1 < spline.PointCount(); ++s) {
        Pt3D b[4];
        spline.SegmentControls(s, b);
        best = std::min(best, spline_SegmentDistance(b, p, nullptr));
    }
    return best;
}

// The largest distance of 200 samples of `piece` from the curve `whole`.
inline double Deviation(const SplineClass& piece, const SplineClass& whole) {
    double worst = 0.0;
    for (int i = 0; i < 200; ++i) {
        Pt3D p;
        piece.PointAt(i / 199.0, &p, nullptr);
        worst = std::max(worst, DistanceToSpline(whole, p));
    }
    return worst;
}

}  // namespace torvex::test

// A fixture for curves that reach the kernel: the recording entity services of
// the curve tests, with the kernel interface's curve services and the edge
// builders of circles, conics and ellipses installed for the test.
#pragma once

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "tests/cad_entities/curves/curve_expect.h"
#include "tests/cad_entities/curves/curve_fakes.h"

namespace torvex::test {

class AnalyticKernelFixture : public CurveFixture {
  protected:
    void SetUp() override {
        CurveFixture::SetUp();
        acis_RegisterAnalyticCurves();
    }
    void TearDown() override {
        acis_UnregisterAnalyticCurves();
        CurveFixture::TearDown();
    }

  private:
    CurveKernelScope kernel_{&acis_CurveKernel()};
};

}  // namespace torvex::test

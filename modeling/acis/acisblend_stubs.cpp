// Stand-ins for the varying blends (acisblend_builders.h) until they are built: each fails
// with a message saying which blend is missing, so a feature that needs one keeps its body
// and the user learns why.
#include "modeling/acis/acisblend_builders.h"

#include "modeling/acis/acisgei_report.h"

namespace {

tvk::Outcome Unavailable(const char* what) {
    return tvk::Outcome::failure(tvk::Code::failed, std::string(what) + " cannot be made yet");
}

}  // namespace

tvk::Outcome GEI_BlendFixedWidth(EntData*, tvk::BodyPtr*, int16_t) {
    return Unavailable("Fixed-width blends");
}

tvk::Outcome GEI_BlendElliptical(EntData*, tvk::BodyPtr*) {
    return Unavailable("Elliptical blends");
}

tvk::Outcome GEI_FixedWidthOnChain(tvk::BodyPtr*, const EdgeSet&, double, int16_t) {
    return Unavailable("Fixed-width blends");
}

tvk::Outcome GEI_BlendTwoEnds(EntData*, tvk::BodyPtr*) {
    return Unavailable("Variable-radius blends");
}

tvk::Outcome GEI_BlendPointRadii(EntData*, tvk::BodyPtr*, double) {
    return Unavailable("Blends with radius points");
}

tvk::Outcome GEI_BlendToHoldline(EntData*, EntData*, EntData*, tvk::BodyPtr*, int16_t) {
    return Unavailable("Blends to a holdline");
}

int16_t GEI_BuildFaceBlend(EntData* feature) {
    GEI_ReportError(Unavailable("Face blends"), feature, nullptr);
    return 0;
}

// The kernel error report as the user sees it: the program's words for the
// failure's error number (never the kernel's own text, which goes to the log),
// the entity and its failing feature on a line of their own, in the program's
// message box, the entity hidden and kernel updates off while it is up,
// everything restored afterwards, and no report at all when reports are off, one is
// already up, or (for the box only) the program runs quietly.
#include "modeling/acis/session/report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/session.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"
#include "tests/base/language_file.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class KernelReport : public ::testing::Test {
  protected:
    void SetUp() override {
        // A language table with the report's caption and the word before the feature.
        const std::string win = dir_.file("share") + "/Strings/win/";
        std::filesystem::create_directories(win);
        std::vector<std::string> texts(5000);
        texts[0] = "Torvex";
        texts[4999] = "Failed in feature";
        WriteFileBytes(win + "Strings_English USA.lng", NumberedLanguageFile(texts));
        ASSERT_EQ(IString_Init(), 1);
        ASSERT_TRUE(app_.Ok());

        solid_.SetName("Housing");
        feature_.SetName("Boss");
        GEI_ReplaceBody(&solid_, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body), false);
        edgeId_ = solid_.object.body->edgeId(0);
        services_.featureOfEdge[edgeId_] = &feature_;
    }
    void TearDown() override {
        IString_Term();
        GEI_SetErrorReporting(1);
    }

    // A blend the kernel could not make, the error number of its reason with it.
    tvk::Outcome EdgeFailure(tvk::Id edge) const {
        tvk::Outcome o = tvk::Outcome::failure(tvk::Code::failed, tvk::Fault::blendTooLarge,
                                               "fillet: the edges cannot be rounded with that radius");
        o.culpritKind = tvk::TopoKind::edge;
        o.culpritId = edge;
        return o;
    }

    TempDir dir_;
    FolderRoots roots_{dir_.path().string()};
    AppSettingsScope app_;
    RecordingAcisServices services_;
    AcisServicesScope scope_{&services_};
    FakeBodyEntity solid_{ENT_SOLID}, feature_{ENT_SOLID};
    tvk::Id edgeId_ = tvk::kNoId;
};

TEST_F(KernelReport, MessageNamesTheEntityAndTheFailingFeature) {
    struct Case {
        const char* name;
        tvk::Outcome outcome;
        EntData* entity;
        const char* text;
        std::string shown;
    };
    tvk::Outcome faceFailure = EdgeFailure(tvk::kNoId);
    faceFailure.culpritKind = tvk::TopoKind::face;
    // The first edge of face 0 is the failing edge.
    faceFailure.culpritId = solid_.object.body->faceId(0);
    services_.featureOfEdge[solid_.object.body->edgeId(solid_.object.body->faceEdges(0).front())] = &feature_;
    // The program's words for the error number (the test's table has none of its
    // own, so the English text), then the entity and the feature on their line.
    const std::string tooLarge = "The edges cannot be blended with that radius: try a smaller radius.";
    const std::string failed =
        "The modelling kernel could not complete the operation. Try other values, or undo the last change.";
    const Case cases[] = {
        {"a feature's edge failed", EdgeFailure(edgeId_), &solid_, nullptr,
         tooLarge + "\nHousing: Failed in feature Boss"},
        {"a feature's face failed", faceFailure, &solid_, nullptr,
         tooLarge + "\nHousing: Failed in feature Boss"},
        {"the caller's text", EdgeFailure(edgeId_), &solid_, "No room",
         "No room\nHousing: Failed in feature Boss"},
        {"no feature owns the edge", EdgeFailure(9999), &solid_, nullptr, tooLarge + "\nHousing"},
        {"the culprit is not an entity of the solid", tvk::Outcome::failure(tvk::Code::failed, "Bad"),
         &solid_, nullptr, failed + "\nHousing"},
        {"no entity", EdgeFailure(edgeId_), nullptr, nullptr, tooLarge},
        {"the program's own words", GEI_Refusal(tvk::Code::failed, "The blend has no edges"), &solid_,
         nullptr, "The blend has no edges\nHousing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services_.boxes.clear();
        GEI_ReportError(c.outcome, c.entity, c.text);
        ASSERT_EQ(services_.boxes.size(), 1u);
        EXPECT_EQ(services_.boxes[0].kind, 3);
        EXPECT_EQ(services_.boxes[0].text, c.shown);
        EXPECT_EQ(services_.boxes[0].title, "Torvex");
    }
    // The solid itself owning the edge is no other feature.
    services_.featureOfEdge[edgeId_] = &solid_;
    services_.boxes.clear();
    GEI_ReportError(EdgeFailure(edgeId_), &solid_, nullptr);
    EXPECT_EQ(services_.boxes.at(0).text, tooLarge + "\nHousing");
}

TEST_F(KernelReport, StateWhileShownAndRestoredAfter) {
    solid_.Flags().hiddenState = 2;
    for (uint8_t update : {1, 0}) {
        SCOPED_TRACE(int(update));
        globals->KernelUpdateEnabled = update;
        services_.boxes.clear();
        int nested = 0;
        services_.whileShown = [&] {
            EXPECT_EQ(solid_.Flags().hiddenState, 1);
            EXPECT_EQ(globals->KernelUpdateEnabled, 0);
            EXPECT_EQ(acis_KernelState().reporting, 1);
            // A kernel error raised while the box is up is not reported again.
            if (nested++ == 0)
                GEI_ReportError(EdgeFailure(edgeId_), &feature_, nullptr);
        };
        GEI_ReportError(EdgeFailure(edgeId_), &solid_, nullptr);
        EXPECT_EQ(services_.boxes.size(), 1u);
        EXPECT_EQ(solid_.Flags().hiddenState, 2);
        EXPECT_EQ(globals->KernelUpdateEnabled, update);  // its earlier value, not 1
        EXPECT_EQ(acis_KernelState().reporting, 0);
    }
}

TEST_F(KernelReport, SilentWhenSwitchedOffOrQuiet) {
    EXPECT_EQ(GEI_SetErrorReporting(0), 0);
    GEI_ReportError(EdgeFailure(edgeId_), &solid_, nullptr);
    EXPECT_EQ(GEI_SetErrorReporting(1), 1);
    globals->ReportKernelErrors = 0;
    GEI_ReportError(EdgeFailure(edgeId_), &solid_, nullptr);
    globals->ReportKernelErrors = 1;
    EXPECT_TRUE(services_.boxes.empty());

    // Quietly: no box, the same bookkeeping.
    globals->Quiet = 1;
    GEI_ReportError(EdgeFailure(edgeId_), &solid_, nullptr);
    EXPECT_TRUE(services_.boxes.empty());
    EXPECT_EQ(globals->KernelUpdateEnabled, 1);
    EXPECT_EQ(solid_.Flags().hiddenState, 0);
    EXPECT_EQ(acis_KernelState().reporting, 0);
    globals->Quiet = 0;
    GEI_ReportError(EdgeFailure(edgeId_), &solid_, nullptr);
    EXPECT_EQ(services_.boxes.size(), 1u);
}

}  // namespace
}  // namespace torvex::test

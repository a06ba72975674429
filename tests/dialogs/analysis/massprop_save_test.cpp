// Saving the mass properties report through the save request, with the real
// file-dialog helper answering by script: the chosen file gets the report, a
// cancelled request writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "modeling/dialogs/analysis/massprop_report.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "pickerapp/picker_protocol.h"
#include "tests/dialogs/analysis/massprop_fixture.h"
#include "tests/filedialogs/filedlg_fixture.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

class MassPropSave : public MassPropFixture {
  protected:
    void SetUp() override {
        QtApp();
        MassPropFixture::SetUp();
        win_SetFilePickerPath(FilpickPath());
    }
    void TearDown() override {
        win_SetFilePickerPath("");
        MassPropFixture::TearDown();
    }
    PrivateRuntime runtime_;
    ScopedEnv env_;
};

TEST_F(MassPropSave, TheChosenFileGetsTheReportACancelWritesNothing) {
    kelMassProp3DDlgC report({AddBlock({0, 0, 0}, 1, 1, 1, "Cube")});
    report.Row(0)->SetDensity(0.1);
    const std::string chosen = dir.file("cube.log");
    env_.Set(kPickerAnswerVariable, chosen);
    ASSERT_TRUE(report.SaveReport());
    const std::string written = ReadFileBytes(chosen);
    EXPECT_NE(written.find("Mass properties of Cube\n"), std::string::npos);
    EXPECT_NE(written.find("Mass:     0.10000 lb\n"), std::string::npos);

    std::filesystem::remove(chosen);
    env_.Set(kPickerAnswerVariable, "");
    EXPECT_FALSE(report.SaveReport());
    EXPECT_FALSE(std::filesystem::exists(chosen));
}

}  // namespace
}  // namespace torvex::test

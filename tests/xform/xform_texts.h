// The transform fixture with the program's English texts loaded (the
// repository's master file, compiled as the program compiles it) and the
// status line and message boxes recorded.
#pragma once

#include <memory>
#include <string>

#include "modeling/base/istring.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"
#include "tests/xform/xform_fixture.h"

namespace torvex::test {

class XFormTextsFixture : public XFormFixture {
  protected:
    void SetUp() override {
        XFormFixture::SetUp();
        roots_ = std::make_unique<FolderRoots>(texts_.path().string());
        WriteProgramTexts(texts_.file("share"), TORVEX_SOURCE_DATA_DIR);
        ASSERT_EQ(IString_Init(), 1);
    }
    void TearDown() override {
        IString_Term();
        roots_.reset();
        XFormFixture::TearDown();
    }
    static std::string Text(uint32_t id) { return IString_Text(id); }

    UserRecorder user;

  private:
    TempDir texts_;
    std::unique_ptr<FolderRoots> roots_;
};

}  // namespace torvex::test

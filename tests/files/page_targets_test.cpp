// The Illustrator and CGM writers against targets that cannot take a file (a
// folder that does not exist, a target that is a folder): answer 0, one
// message naming the file, nothing left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/ai/ai_export.h"
#include "modeling/files/cgm/cgm_export.h"
#include "modeling/files/doc_services.h"
#include "tests/display/fixed_view.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Exports a one-line model through both writers to two targets each, with the message box service
// replaced by a lambda that collects the texts. The view, the services and ModelList are global
// state that the export reads, so they are set up before the first write. The services and the
// list are put back at the end, while the objects they refer to still exist.
TEST(PageTargets, AnUnwritableTargetIsToldOnceAndLeavesNoFile) {
    AppSettingsScope app;
    FixedView view = FixedView::Plan(0, 0, 100, 100, 200, 200);
    DrawViewScope scope(&view);
    std::vector<std::string> messages;
    DocServices services = DOC_Services();
    services.messageBox = [&](const std::string& text, const std::string&) { messages.push_back(text); };
    const DocServices previous = DOC_SetServices(services);
    // The list owns its entities, so the line made with new below is freed with it.
    EntListClass model(EntListOwnership::Owning);
    EntListClass* const keptModel = ModelList;
    ModelList = &model;
    const Pt3D a(10, 10, 0), b(60, 30, 0);
    auto* line = new LineClass(&a, &b);
    line->Flags().shown = 1;
    model.Append(line);

    struct Writer {
        const char* name;
        std::function<int16_t(const FileSpec&)> write;
    };
    // Lambdas bring both exports to one signature, so the same checks run for each.
    const Writer writers[] = {
        {"page.ai", [](const FileSpec& f) { return AI_ExportFile(f, 2); }},
        {"page.cgm", [](const FileSpec& f) { return CGM_ExportFile(f, 2); }},
    };
    TempDir dir;
    for (const Writer& w : writers) {
        // A folder takes the very name that the file would have, for example "taken-page.ai".
        const std::string taken = dir.file(std::string("taken-") + w.name);
        std::filesystem::create_directory(taken);
        for (const std::string& path : {dir.file(std::string("missing/") + w.name), taken}) {
            // Cleared for each target, so the count of one below belongs to this write alone.
            messages.clear();
            EXPECT_EQ(w.write(FileSpec(path.c_str())), 0) << path;
            ASSERT_EQ(messages.size(), 1u) << path;
            EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
            EXPECT_NE(messages[0].find("cannot be written"), std::string::npos) << messages[0];
            // The failed export must not remove or replace the folder that was in its way.
            EXPECT_TRUE(std::filesystem::is_directory(taken));
        }
    }
    // Nothing but the two folders is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("")), {}), 2);
    // Restored before model goes out of scope, or ModelList would point to a destroyed list.
    ModelList = keptModel;
    DOC_SetServices(previous);
}

}  // namespace
}  // namespace torvex::test

// The document a journal run saved, read back in the test's own process
// under the program's wiring, and what the journal suites take from its
// entities: a line's two points, a solid's box.
//
// Unlike ForEachSavedEntity (solid_scene.h), which reads inside a running
// session, this sets up the application state and the program's services
// for the read, and hands over every live entity (history holders too).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "modeling/acis/queries/measure.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/main/program_services.h"
#include "modeling/math/pt3d.h"
#include "tests/support/harness/journal_results.h"

namespace torvex::test {

// Reads the native document at the path into a document of its own, with an
// application state of its own and the program's services installed, and
// hands each live entity to visit in model order; afterwards no document is
// bound and the services are removed. False when the file could not be read.
inline bool ForEachEntityReadBack(const std::string& path, const std::function<void(EntData*)>& visit) {
    AppSettingsScope app;
    EXPECT_TRUE(app.Ok());
    program_InstallServices();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    const bool read = DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity(); entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE)
            visit(entity);
    DOC_BindDocument(nullptr);
    program_RemoveServices();
    return read;
}

// The two points of a line entity.
inline Line LineOf(const EntData& line) {
    Line l{};
    for (int i = 0; i < 2; ++i) {
        const Pt3D p = line.RefPts(i);
        l[3 * i] = p.x;
        l[3 * i + 1] = p.y;
        l[3 * i + 2] = p.z;
    }
    return l;
}

// The box of the solid's body: min x y z, max x y z.
inline std::array<double, 6> BodyBox(EntData* solid) {
    Pt3D min(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
        max(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    GEI_GetBodyExtents(solid, 0, &min, &max);
    return {min.x, min.y, min.z, max.x, max.y, max.z};
}

}  // namespace torvex::test

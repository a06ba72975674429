// A journal's saved document opened again in a document of its own, as a user
// reopens it: the Save As wrote it in the compact form (the "CompactFile" filing
// preference, on in the program), and the Regenerate command's rebuild runs over
// every holder of one kind, marked together with its results, each rebuilt after
// its parents. What comes back is counted so that a journal can say how many
// holders and results it expects, and every result must pass the kernel's check.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"

namespace torvex::test {

struct HolderReopened {
    size_t holders = 0;                // holders of the kind read back
    size_t hidden = 0;                 // of them hidden
    bool regenerated = false;          // the rebuild reported no failure
    std::vector<size_t> results;       // each holder's results after the rebuild
    std::vector<std::string> invalid;  // results that fail the kernel's check, and why
    std::vector<double> areas;         // the surfaces among the results, in order
    std::vector<double> heights;       // the points among the results, their z
};

// Why a holder's result fails the kernel's check (empty when it passes): a
// surface's body, a curve's edge; a point has nothing to check but its place,
// nor a mesh's section line (a run of segments through the cut facets, which no
// kernel edge holds) but its points.
inline std::string HolderResultFault(EntData* result) {
    const std::string what = "type " + std::to_string(result->Type()) + ": ";
    if (result->Type() == ENT_ASURF)
        return GEI_IsBodyValid(result) == 1 ? "" : what + "invalid body";
    if (result->Type() == ENT_POINT)
        return result->NumDefPts() == 1 ? "" : what + "no place";
    if (!GEI_GetCurveEdge(result))
        return result->Type() == ENT_LINE && result->NumDefPts() >= 2 ? "" : what + "no edge";
    std::string message;
    return GEI_CheckEdge(result, &message) == 1 ? "" : what + message;
}

inline std::vector<EntData*> HolderResults(EntData* holder, uint8_t link) {
    std::vector<EntData*> out;
    EntData* e = nullptr;
    for (int n = 1; link_FindChild(holder->LinkHead(), link, n, &e) && e != nullptr; ++n)
        out.push_back(e);
    return out;
}

inline HolderReopened ReopenCompactAndRebuild(const std::string& path, uint8_t holderKind, uint8_t link) {
    HolderReopened r;
    EXPECT_TRUE(acis_Services().CompactFile()) << "the document was not saved in the compact form";
    DocModel* previous = DOC_CurrentDocument();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    const bool read = DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1;
    EXPECT_TRUE(read) << path;
    if (read) {
        std::vector<EntData*> holders;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity();
                entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE &&
                entity->Type() == ENT_ASURF && entity->IsSubType() == holderKind)
                holders.push_back(entity);
        for (EntData* holder : holders) {
            r.hidden += holder->Flags().hiddenState != 0 ? 1 : 0;
            link_Propagate(1, holder);
        }
        r.regenerated = link_RegenerateDirty(1);
        r.holders = holders.size();
        for (EntData* holder : holders) {
            const std::vector<EntData*> results = HolderResults(holder, link);
            r.results.push_back(results.size());
            for (EntData* result : results) {
                if (std::string fault = HolderResultFault(result); !fault.empty())
                    r.invalid.push_back(fault);
                if (result->Type() == ENT_ASURF) {
                    double area = -1;
                    GEI_BodyArea(result, &area);
                    r.areas.push_back(area);
                } else if (result->Type() == ENT_POINT) {
                    r.heights.push_back(result->RefPts(0).z);
                }
            }
        }
    }
    DOC_BindDocument(previous);
    return r;
}

}  // namespace torvex::test

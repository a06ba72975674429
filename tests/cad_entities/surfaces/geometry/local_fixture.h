// What the grid, round-trip and rebuild tests share: a model list, the kernel's
// curve services and builders, message and status spies, and patches made from
// control nets.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

// One object serves both ports and records what it receives. The destructor sets the ports to null
// instead of restoring earlier ones, so two of these must not overlap: the first to go would
// disconnect the other.
struct LocalMessages : MessagePort, StatusPort {
    LocalMessages() {
        message_SetPort(this);
        status_SetPort(this);
    }
    ~LocalMessages() override {
        message_SetPort(nullptr);
        status_SetPort(nullptr);
    }
    // Answers 1 at once, so code that raises a box carries on without a user, and the text is kept
    // as "title: text".
    int MessageBox(int, const std::string& text, const std::string& title) override {
        boxes.push_back(title + ": " + text);
        return 1;
    }
    // An entry reads "kind/level text", for example "4/0 " followed by the message. A null text is
    // stored as an empty one, since appending a null pointer to a string is not allowed.
    void ui_ShowStatus(int16_t kind, int16_t level, const char* text) override {
        status.push_back(std::to_string(kind) + "/" + std::to_string(level) + " " + (text ? text : ""));
    }
    std::vector<std::string> boxes;
    std::vector<std::string> status;
};

struct LocalBodiesAsBuilt : LinkServices {
    bool HasKernelBody(const EntData& entity) override { return static_cast<bool>(GEI_GetBody(&entity)); }
};

// Member order matters: folders_ is built from the path of roots_, so roots_ must be declared
// before it. Members are destroyed in reverse after TearDown, which means messages_ goes first and
// the curve kernel is still in place while TearDown runs.
class LocalModel : public ::testing::Test {
  protected:
    void SetUp() override {
        link_SetServices(&links_);
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
        surfgeom_InstallBuilders();
        // The global list pointer is saved and aimed at the fixture's own list, so entities added
        // by a test do not reach the list that was current before.
        saved_ = ModelList;
        ModelList = &model_;
    }
    void TearDown() override {
        // The list is emptied first, while the builders, curve types and link services are still
        // installed. The rest is then undone in the reverse order of SetUp.
        model_.Clear(0);
        ModelList = saved_;
        surfgeom_RemoveBuilders();
        acis_UnregisterFreeformCurves();
        acis_UnregisterAnalyticCurves();
        link_SetServices(nullptr);
    }
    int32_t ModelCount() const {
        int32_t n = 0;
        // Counts by walking the current global list, so an empty list, with a null head, gives 0.
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            ++n;
        return n;
    }
    TempDir roots_;
    FolderRoots folders_{roots_.path().string()};
    LocalBodiesAsBuilt links_;
    CurveKernelScope kernel_{&acis_CurveKernel()};
    EntListClass model_;
    EntListClass* saved_ = nullptr;
    LocalMessages messages_;
};

// A clamped patch of nu x nv control points of degrees pu x pv spanning
// [0, sx] x [0, sy], its heights given by `height` at the points' (x, y).
template <typename Height>
std::unique_ptr<ASurfClass> LocalPatch(int pu, int pv, int nu, int nv, double sx, double sy, Height height) {
    // Makes n + p + 1 knots: p + 1 zeros, n - p - 1 evenly spaced inner knots and p + 1 ones. For
    // p = 3, n = 5 that is 0 0 0 0 0.5 1 1 1 1. With n = p + 1 there are no inner knots.
    auto clamped = [](int p, int n) {
        std::vector<double> k(static_cast<size_t>(p) + 1, 0.0);
        for (int i = 1; i < n - p; ++i)
            k.push_back(static_cast<double>(i) / (n - p));
        k.insert(k.end(), static_cast<size_t>(p) + 1, 1.0);
        return k;
    };
    std::vector<double> ku = clamped(pu, nu), kv = clamped(pv, nv);
    std::vector<Pt3D> points;
    std::vector<double> w;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            // Dividing by nu - 1 and nv - 1 puts the last points exactly on sx and sy, and needs
            // at least two points each way. Point (i, j) lands at index i * nv + j.
            const double x = sx * i / (nu - 1), y = sy * j / (nv - 1);
            points.emplace_back(x, y, height(x, y));
            w.push_back(1.0);
        }
    auto s = std::make_unique<ASurfClass>();
    s->SetSubType(ASURF_FREE);
    const int16_t made = GEI_MakeSplineFaceFromArrays(pu, 0, nu, static_cast<int32_t>(ku.size()), ku.data(),
                                                      pv, 0, nv, static_cast<int32_t>(kv.size()), kv.data(),
                                                      points.data(), w.data(), s.get(), 0);
    // A failed build gives the caller null, and the unfinished surface is freed with s. Callers
    // must test the pointer before use.
    return made ? std::move(s) : nullptr;
}

}  // namespace torvex::test

// Booleans over OpenCASCADE's general fuse algorithm, with the history kept.
#include "platform/kernel/booleans.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>

#include <memory>
#include <sstream>

#include "platform/kernel/history_occt.h"
#include "platform/kernel/ops_occt.h"

namespace tvk {
namespace {

// Runs one Boolean of a blank against its tools and returns the new body with a history that
// traces its faces and edges to the inputs. The inputs are checked and collected in order, the
// algorithm for the kind is built under the interrupt hook, and its result is optionally
// simplified. The history is then drawn from the algorithm's records and used to carry ids and
// attributes over to the result. A failure at any step leaves an outcome without body or history.
const char* nameOf(BooleanKind kind) {
    switch (kind) {
        case BooleanKind::unite:
            return "unite";
        case BooleanKind::subtract:
            return "subtract";
        case BooleanKind::intersect:
            return "intersect";
        case BooleanKind::split:
            return "split";
    }
    return "boolean";
}

// Lets the interrupt hook stop a long Boolean.
class HookProgress : public Message_ProgressIndicator {
  public:
    Standard_Boolean UserBreak() override { return interruptRequested(); }
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {}
};

// Returned as the common base class because the splitter is not a BRepAlgoAPI_BooleanOperation,
// although the other three are.
std::unique_ptr<BRepAlgoAPI_BuilderAlgo> makeAlgo(BooleanKind kind) {
    switch (kind) {
        case BooleanKind::unite:
            return std::make_unique<BRepAlgoAPI_Fuse>();
        case BooleanKind::subtract:
            return std::make_unique<BRepAlgoAPI_Cut>();
        case BooleanKind::intersect:
            return std::make_unique<BRepAlgoAPI_Common>();
        case BooleanKind::split:
            return std::make_unique<BRepAlgoAPI_Splitter>();
    }
    return nullptr;
}

}  // namespace

OpResult booleanOp(BooleanKind kind, const Body& blank, const std::vector<const Body*>& tools,
                   const BooleanOptions& options) {
    const std::string what = nameOf(kind);
    OpResult result;
    Outcome o = guarded(what, [&]() -> Outcome {
        if (tools.empty())
            return Outcome::failure(Code::invalidArgument, what + ": no tool body given");
        if (shapeOf(blank).IsNull())
            return Outcome::failure(Code::invalidArgument, what + ": the blank body is empty");
        // The blank goes first and the tools follow in their given order, since the history
        // numbers its inputs by place in this list.
        std::vector<const Body*> inputs{&blank};
        TopTools_ListOfShape args, toolShapes;
        args.Append(shapeOf(blank));
        for (size_t i = 0; i < tools.size(); ++i) {
            if (!tools[i] || shapeOf(*tools[i]).IsNull()) {
                Outcome bad = Outcome::failure(Code::invalidArgument, what + ": a tool body is empty");
                bad.culpritKind = TopoKind::body;
                // Counted as the history counts its inputs, with the blank as 0: an empty tools[1]
                // is reported as 2.
                bad.culpritIndex = static_cast<int>(i + 1);
                return bad;
            }
            inputs.push_back(tools[i]);
            toolShapes.Append(shapeOf(*tools[i]));
        }

        std::unique_ptr<BRepAlgoAPI_BuilderAlgo> algo = makeAlgo(kind);
        // The order of the result's faces must not depend on thread timing, and the
        // inputs must stay as they are.
        algo->SetRunParallel(Standard_False);
        algo->SetNonDestructive(Standard_True);
        algo->SetToFillHistory(Standard_True);
        algo->SetArguments(args);
        // The two branches of the class tree each declare their own SetTools, so the tools have to
        // be handed over through the matching type.
        if (auto* b = dynamic_cast<BRepAlgoAPI_BooleanOperation*>(algo.get()))
            b->SetTools(toolShapes);
        else if (auto* s = dynamic_cast<BRepAlgoAPI_Splitter*>(algo.get()))
            s->SetTools(toolShapes);

        Handle(HookProgress) progress = new HookProgress;
        algo->Build(progress->Start());
        // Asked before the error check, so that a stopped build is reported as interrupted and not
        // as failed.
        if (interruptRequested())
            return Outcome::failure(Code::interrupted, what + ": interrupted");
        if (algo->HasErrors() || !algo->IsDone()) {
            std::ostringstream text;
            algo->DumpErrors(text);
            std::string detail = text.str();
            while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' '))
                detail.pop_back();
            return Outcome::failure(
                Code::failed, what + ": the operation failed" + (detail.empty() ? "" : " (" + detail + ")"));
        }
        // Must precede Shape() and History() below: merging replaces the result's shape and adds
        // its own changes to the history, so anything read earlier would describe the unmerged
        // faces.
        if (options.mergeFaces)
            algo->SimplifyResult();

        auto topology = makeTopology(algo->Shape());
        const Handle(BRepTools_History) hist = algo->History();
        // Static because the lambda below returns a reference to it. Without a kernel history,
        // every input shape counts as neither modified nor deleted.
        static const TopTools_ListOfShape none;
        auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
            return hist.IsNull() ? none : hist->Modified(s);
        };
        auto deleted = [&](const TopoDS_Shape& s) { return !hist.IsNull() && hist->IsRemoved(s); };
        result.history = buildHistory(inputs, *topology, modified, deleted);
        // Needs the finished history, which tells from which input each face and edge takes its id
        // and attributes.
        result.body = carryOver(inputs, topology, result.history);
        return Outcome::success();
    });
    // The lambda writes straight into result, so a failure after the history was stored could
    // leave part of it behind; both are cleared.
    if (!o.ok()) {
        result.body.reset();
        result.history = {};
    }
    result.outcome = o;
    return result;
}

}  // namespace tvk

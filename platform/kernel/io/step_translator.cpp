// STEP files through OpenCASCADE's STEP translator and its colour layer (see
// io_step.h), in the exchange module.
#include "platform/kernel/io/io_step.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_CheckIterator.hxx>
#include <Interface_CheckTool.hxx>
#include <Interface_HArray1OfHAsciiString.hxx>
#include <Interface_HGraph.hxx>
#include <Interface_InterfaceModel.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <Precision.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>
#include <StepShape_ShapeRepresentation.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TransferBRep.hxx>
#include <TransferBRep_ShapeMapper.hxx>
#include <Transfer_Binder.hxx>
#include <Transfer_FinderProcess.hxx>
#include <Transfer_SimpleBinderOfTransient.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFPrs.hxx>
#include <XCAFPrs_IndexedDataMapOfShapeStyle.hxx>
#include <XCAFPrs_Style.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_TransferWriter.hxx>
#include <XSControl_WorkSession.hxx>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/geometry_range.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/io/translator_lock.h"
#include "platform/kernel/io/xcaf_items.h"

namespace tvk {
namespace {

// The settings every read and write depends on, set each time. The translator's
// settings exist only once its controller was started: before that a setting is
// silently not made, so the first read of a process would not scale to inches.
void setCommonSettings() {
    STEPCAFControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
}

// An entity of the file as its data section names it: "#30 MANIFOLD_SOLID_BREP"
// (the type from the translator's class name, StepShape_ManifoldSolidBrep).
std::string entityName(const Handle(Interface_InterfaceModel) & model,
                       const Handle(Standard_Transient) & entity) {
    std::string name;
    if (!model.IsNull()) {
        const Handle(TCollection_HAsciiString) label = model->StringLabel(entity);
        if (!label.IsNull())
            name = label->ToCString();
    }
    if (entity.IsNull())
        return name;
    const std::string type = entity->DynamicType()->Name();
    const size_t underscore = type.find('_');
    std::string upper;
    for (size_t i = underscore == std::string::npos ? 0 : underscore + 1; i < type.size(); ++i) {
        const auto c = static_cast<unsigned char>(type[i]);
        if (std::isupper(c) && !upper.empty())
            upper += '_';
        upper += static_cast<char>(std::toupper(c));
    }
    return name.empty() ? upper : name + " " + upper;
}

// Whether the writer made a representation of the shape that holds items: a
// shape it made nothing of has no result, and one whose faces all dropped out
// has a representation without items.
bool wroteShape(const Handle(Transfer_FinderProcess) & finder, const TopoDS_Shape& shape) {
    if (finder.IsNull())
        return true;
    const Handle(TransferBRep_ShapeMapper) mapper = TransferBRep::ShapeMapper(finder, shape);
    const Handle(Transfer_Binder) binder = finder->Find(mapper);
    if (binder.IsNull())
        return true;  // written inside another shape's representation
    if (!binder->HasResult())
        return false;
    const Handle(Transfer_SimpleBinderOfTransient) simple =
        Handle(Transfer_SimpleBinderOfTransient)::DownCast(binder);
    const Handle(StepShape_ShapeRepresentation) representation =
        simple.IsNull() ? nullptr : Handle(StepShape_ShapeRepresentation)::DownCast(simple->Result());
    if (representation.IsNull())
        return true;
    return !representation->Items().IsNull() && representation->NbItems() > 0;
}

// An instance name given a second time in a file's data sections: the name
// and the line of its second definition.
struct RepeatedName {
    unsigned long long name = 0;
    long line = 0;
};

// A STEP file names each instance once ("#12 = ..."). OpenCASCADE's reader
// takes a file that repeats a name and resolves its references in a second
// pass whose tables it does not fill to their end: a reference that resolves
// nowhere then walks what earlier work left in memory and may never return
// (a second import of the same damaged file in one session hangs). The file's
// text is scanned first, outside its strings and comments, for a name
// followed by "=", and a name seen twice refuses the file.
std::optional<RepeatedName> repeatedInstanceName(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Names are mostly small and dense: a bit per name up to a bound, a set
    // above it.
    constexpr unsigned long long kDenseNames = 1ULL << 28;
    std::vector<bool> dense;
    std::unordered_set<unsigned long long> sparse;
    const auto seen = [&](unsigned long long name) {
        if (name < kDenseNames) {
            if (name >= dense.size())
                dense.resize(std::max<size_t>(static_cast<size_t>(name) + 1, dense.size() * 2));
            const bool was = dense[static_cast<size_t>(name)];
            dense[static_cast<size_t>(name)] = true;
            return was;
        }
        return !sparse.insert(name).second;
    };
    enum class State { text, slash, comment, commentStar, string, stringQuote, hash, afterName };
    State state = State::text;
    unsigned long long name = 0;
    bool nameTooLong = false;
    long line = 1;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::streamsize n = in.gcount();
        for (std::streamsize i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '\n')
                ++line;
            bool again = true;
            while (again) {
                again = false;
                switch (state) {
                    case State::text:
                        if (c == '\'')
                            state = State::string;
                        else if (c == '/')
                            state = State::slash;
                        else if (c == '#') {
                            state = State::hash;
                            name = 0;
                            nameTooLong = false;
                        }
                        break;
                    case State::slash:
                        state = c == '*' ? State::comment : State::text;
                        again = c != '*';
                        break;
                    case State::comment:
                        if (c == '*')
                            state = State::commentStar;
                        break;
                    case State::commentStar:
                        state = c == '/' ? State::text : c == '*' ? State::commentStar : State::comment;
                        break;
                    case State::string:
                        if (c == '\'')
                            state = State::stringQuote;
                        break;
                    case State::stringQuote:
                        // Two quotes stand for one inside the string.
                        state = c == '\'' ? State::string : State::text;
                        again = c != '\'';
                        break;
                    case State::hash:
                        if (c >= '0' && c <= '9') {
                            if (name > (~0ULL - 9) / 10)
                                nameTooLong = true;
                            else
                                name = name * 10 + static_cast<unsigned long long>(c - '0');
                        } else {
                            state = State::afterName;
                            again = true;
                        }
                        break;
                    case State::afterName:
                        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                            break;
                        state = State::text;
                        if (c == '=' && !nameTooLong && seen(name))
                            return RepeatedName{name, line};
                        again = c != '=';
                        break;
                }
            }
        }
    }
    return std::nullopt;
}

// The messages of the file's load and of the check of its entities, printed to the
// default messenger as the reader's own PrintCheckLoad prints them, but checked
// against the session's graph rather than a copy of it.
void printLoadChecks(STEPControl_Reader& reader) {
    const Handle(XSControl_WorkSession)& session = reader.WS();
    const Handle(Interface_HGraph) graph = session->HGraph();
    if (graph.IsNull()) {
        reader.PrintCheckLoad(Standard_False, IFSelect_ItemsByEntity);
        return;
    }
    Interface_CheckTool tool(graph);
    Interface_CheckIterator checks = tool.CompleteCheckList();
    checks.SetName("Model Complete Check List");
    Message_Messenger::StreamBuffer out = Message::SendInfo();
    session->PrintCheckList(out, checks, Standard_False, IFSelect_ItemsByEntity);
}

}  // namespace

Outcome readStep(const std::string& path, const StepReadOptions& options, StepReadResult& result) {
    result = StepReadResult{};
    std::lock_guard<std::mutex> hold(translatorLock());
    LogCapture log;
    const Outcome outcome = guarded("STEP read", [&]() -> Outcome {
        if (const std::optional<RepeatedName> repeated = repeatedInstanceName(path))
            return Outcome::failure(Code::badData, "STEP read: the file is damaged: the instance #" +
                                                       std::to_string(repeated->name) +
                                                       " is named a second time at line " +
                                                       std::to_string(repeated->line));
        setCommonSettings();
        Interface_Static::SetIVal("read.step.product.mode", 1);
        Interface_Static::SetIVal("read.step.assembly.level", 1);
        // The precision the healing of the transfer works to is the file's length
        // uncertainty. A file that names none, or whose uncertainty cannot be read,
        // is healed at the kernel's own resolution: the translator's default of
        // 1e-4 model units would merge and move the edges of small details (a
        // part of a few millimetres loses a percent of its volume) and leave
        // tolerances that later round trips keep shrinking.
        Interface_Static::SetIVal("read.precision.mode", 0);
        Interface_Static::SetRVal("read.precision.val", Precision::Confusion());
        XcafDocument document;
        STEPCAFControl_Reader reader;
        reader.SetColorMode(options.colours ? Standard_True : Standard_False);
        reader.SetNameMode(Standard_False);
        reader.SetLayerMode(Standard_False);
        reader.SetPropsMode(Standard_False);
        reader.SetGDTMode(Standard_False);
        reader.SetMatMode(Standard_False);
        reader.SetViewMode(Standard_False);
        const IFSelect_ReturnStatus status = reader.ReadFile(path.c_str());
        // Void: a well-formed file without entities.
        if (status == IFSelect_RetVoid && readableFile(path))
            return Outcome::success();
        if (status != IFSelect_RetDone)
            return Outcome::failure(Code::badData, "STEP read: the file cannot be read as STEP");
        STEPControl_Reader& plain = reader.ChangeReader();
        TColStd_SequenceOfAsciiString lengths, angles, solidAngles;
        plain.FileUnits(lengths, angles, solidAngles);
        if (!lengths.IsEmpty())
            result.fileUnit = lengths.First().ToCString();
        printLoadChecks(plain);
        if (plain.NbRootsForTransfer() == 0)
            return Outcome::success();
        result.roots = plain.NbRootsForTransfer();
        if (!reader.Transfer(document.doc()))
            return Outcome::failure(Code::badData, "STEP read: the file's shapes cannot be translated");
        plain.PrintCheckTransfer(Standard_False, IFSelect_ItemsByEntity);
        // Which of the file's top-level entities gave a shape: one whose solid is
        // damaged gives none, or an empty one.
        const Handle(XSControl_TransferReader) transfers = plain.WS()->TransferReader();
        for (int i = 1; i <= result.roots; ++i) {
            const Handle(Standard_Transient) root = plain.RootForTransfer(i);
            // The shape bound to the root by the transfer. (The transfer
            // reader's own ShapeResult would encode the regularity of its
            // edges again, which the transfer has done.)
            const TopoDS_Shape made = TransferBRep::ShapeResult(transfers->TransientProcess(), root);
            if (!made.IsNull() && TopoDS_Iterator(made).More()) {
                ++result.translatedRoots;
                continue;
            }
            if (!made.IsNull() && made.ShapeType() == TopAbs_VERTEX) {
                ++result.translatedRoots;
                continue;
            }
            result.untranslated.push_back(entityName(plain.WS()->Model(), root));
        }
        const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document.doc()->Main());
        TDF_LabelSequence roots;
        shapes->GetFreeShapes(roots);
        int counted = 0;
        for (const TDF_Label& root : roots) {
            XCAFPrs_IndexedDataMapOfShapeStyle styles;
            if (options.colours)
                XCAFPrs::CollectStyleSettings(root, TopLoc_Location(), styles);
            ItemWalk walk(styles, result.items, result.refused, counted);
            walk.visit(XCAFDoc_ShapeTool::GetShape(root), std::nullopt);
        }
        return Outcome::success();
    });
    result.log = log.text();
    if (!outcome.ok()) {
        result.items.clear();
        result.refused.clear();
    }
    return outcome;
}

Outcome readStep(const uint8_t* data, size_t size, const StepReadOptions& options, StepReadResult& result) {
    result = StepReadResult{};
    return readThroughTemporaryFile("STEP read", "tvk-step-", data, size,
                                    [&](const std::string& path) { return readStep(path, options, result); });
}

Outcome writeStep(const std::string& path, const std::vector<const Body*>& bodies, const StepHeader& header,
                  std::vector<size_t>* unwritten) {
    if (unwritten != nullptr)
        unwritten->clear();
    std::lock_guard<std::mutex> hold(translatorLock());
    return guarded("STEP write", [&]() -> Outcome {
        setCommonSettings();
        Interface_Static::SetCVal("write.step.schema", "AP203");
        Interface_Static::SetCVal("write.step.unit", "INCH");
        Interface_Static::SetIVal("write.step.assembly", 0);
        // A body of geometry out of range has nothing the translator can write
        // (a face without bounds, a point at infinity): it is left out.
        std::vector<const Body*> writable;
        std::vector<size_t> positions;
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (bodies[i] == nullptr || bodies[i]->kind() == BodyKind::empty)
                continue;
            if (checkGeometryRange(*bodies[i]).ok()) {
                writable.push_back(bodies[i]);
                positions.push_back(i);
            } else if (unwritten != nullptr) {
                unwritten->push_back(i);
            }
        }
        XcafDocument document;
        const int added = document.addBodies(writable);
        STEPCAFControl_Writer writer;
        writer.SetColorMode(Standard_True);
        writer.SetNameMode(Standard_False);
        writer.SetLayerMode(Standard_False);
        writer.SetPropsMode(Standard_False);
        if (added > 0 && !writer.Transfer(document.doc(), STEPControl_AsIs))
            return Outcome::failure(Code::failed, "STEP write: the bodies cannot be translated");
        if (unwritten != nullptr && added > 0) {
            // A body the translator made no entity of, or an empty one (a face
            // of no area drops out of its shell), is named.
            const Handle(Transfer_FinderProcess) finder =
                writer.ChangeWriter().WS()->TransferWriter()->FinderProcess();
            for (size_t k = 0; k < writable.size(); ++k) {
                if (!wroteShape(finder, shapeOf(*writable[k])))
                    unwritten->push_back(positions[k]);
            }
            std::sort(unwritten->begin(), unwritten->end());
        }
        // Nothing transferred: a model of its own, written with its header only.
        const Handle(StepData_StepModel) model = writer.ChangeWriter().Model(added == 0);
        APIHeaderSection_MakeHeader made(model);
        auto text = [](const std::string& value) { return new TCollection_HAsciiString(value.c_str()); };
        made.SetName(text(header.fileName));
        made.SetAuthorValue(1, text(header.author));
        made.SetOrganizationValue(1, text(header.organization));
        made.SetPreprocessorVersion(text(header.preprocessorVersion));
        made.SetOriginatingSystem(text(header.originatingSystem));
        made.SetAuthorisation(text(header.authorization));
        if (!header.description.empty()) {
            Handle(Interface_HArray1OfHAsciiString) lines =
                new Interface_HArray1OfHAsciiString(1, static_cast<int>(header.description.size()));
            for (size_t i = 0; i < header.description.size(); ++i)
                lines->SetValue(static_cast<int>(i) + 1, text(header.description[i]));
            made.SetDescription(lines);
        }
        made.SetImplementationLevel(text(header.implementationLevel));
        if (added == 0) {
            // The translator writes no model without entities; its header and an
            // empty data section are written straight through the file writer.
            made.Apply(model);
            StepData_StepWriter fileWriter(model);
            fileWriter.SendModel(Handle(StepData_Protocol)::DownCast(model->Protocol()));
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            if (!out || !fileWriter.Print(out) || !out.flush())
                return Outcome::failure(Code::failed, "STEP write: the file cannot be written");
            return Outcome::success();
        }
        if (writer.Write(path.c_str()) != IFSelect_RetDone)
            return Outcome::failure(Code::failed, "STEP write: the file cannot be written");
        return Outcome::success();
    });
}

}  // namespace tvk

// The frame of the conversion commands (see changetype_commands.h).
#include "modeling/dialogs/modeling/changetype/changetype_commands.h"

#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/display/window/window_table.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr uint32_t kTextQuestionTitle = 2938;
constexpr uint32_t kTextQuestionLinked = 2940;
constexpr uint32_t kTextQuestionLost = 2941;
constexpr uint32_t kTextQuestionGoOn = 2942;
constexpr uint32_t kTextNotConverted = 10040;  // "Not converted: %s"
constexpr uint32_t kTextReuseMeshParams = 2937;
constexpr uint8_t kAnyLink = 255;

using C = ChangeTypeCommand;

struct CommandRow {
    ChangeTypeCommand command;
    uint32_t undoName;
    bool asksAboutLinks;
};

// The two replacing commands do not ask about links because ReplaceSource passes the links on to
// the new curve; the others remove them along with the source. A command without a row here is not
// run at all.
const CommandRow kCommands[] = {
    {C::ToLines, 2927, true},        {C::ExplodeDimensions, 2927, true}, {C::ReplaceCurves, 2928, false},
    {C::ToCurves, 2929, true},       {C::ToHandleSplines, 2930, false},  {C::ToSurfaces, 2931, true},
    {C::ToMeshes, 2932, true},       {C::ToSolids, 2933, true},          {C::ToPolygons, 2934, true},
    {C::ExplodeSymbols, 2935, true},
};

// Looks in both directions, as a parent or a child link is equally lost with the entity. The
// entity found is not needed, only whether there is one.
bool HasLinks(EntData* entity) {
    EntData* other = nullptr;
    return link_FindParent(entity->LinkHead(), kAnyLink, 1, &other) ||
           link_FindChild(entity->LinkHead(), kAnyLink, 1, &other);
}

// Records the deletion; outside a command the state is set all the same.
void MarkDeleted(EntData* entity) {
    if (entity->Undo(UNDO_FLAG, UNDO_FLAG_DELETE) == 0)
        entity->Flags().SetDeleteState(ENT_DELETED);
    // A deleted entity must not stay selected, or commands that go by the selected flag could
    // still pick it up.
    entity->Flags().selected = 0;
}

// The replace style: the new curve takes the source's place, links included.
void ReplaceSource(EntData* source, EntData* made) {
    MarkDeleted(source);
    undo_SaveReplace(source, made);
    // Links move to the new entity here, which is why this path has no link_RemoveAll as
    // ChangeType_DisposeSource does.
    link_ReplaceEntity(source, made);
    source->DrawAs(0);
}

// A text with the entity's name in place of its "%s".
std::string Named(EntData* entity, uint32_t textId, const char* fallback) {
    char name[64] = {};
    entity->DefaultName(name, static_cast<int>(sizeof name), 1);
    std::string text = IString_Text(textId, fallback);
    // The name is put in by a plain text replacement, not by a format call, so a percent sign in
    // the name or the text does no harm. Only the first "%s" is replaced, and a text without one
    // is used as it stands.
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

void ReportFailure(EntData* entity) {
    status_Port().ui_ShowStatus(4, 0, Named(entity, kTextNotConverted, "Not converted: %s").c_str());
}

// Without the globals the program counts as not quiet, so messages do appear.
bool Quiet() {
    return globals != nullptr && globals->Quiet != 0;
}

// The per-entity routine of an add-then-dispose command.
int16_t ConvertOne(ChangeTypeCommand command, int16_t mode, EntData* entity, int16_t deleteSources) {
    // Returns nonzero for success, upon which the caller disposes of the source. The mode matters
    // only to ToLines; meshing alone is told whether the sources will go.
    switch (command) {
        case C::ToLines:
            return ChangeType_EntityToLines(entity, mode);
        case C::ExplodeDimensions:
            return ChangeType_DimensionToPieces(entity);
        case C::ToPolygons:
            return ChangeType_TextToPolygons(entity);
        case C::ExplodeSymbols:
            return ChangeType_SymbolToPieces(entity);
        case C::ToCurves:
            return ChangeType_EntityToCurves(entity);
        case C::ToSurfaces:
            return ChangeType_EntityToSurfaces(entity);
        case C::ToMeshes:
            return ChangeType_EntityToMesh(entity, deleteSources);
        case C::ToSolids:
            return ChangeType_EntityToSolids(entity);
        default:
            return 0;  // the replace commands run their own routine
    }
}

}  // namespace

bool ChangeType_ConfirmLinks(const std::vector<EntData*>& list, int16_t deleteSources) {
    // Sources that stay keep their links, so there is nothing to ask.
    if (deleteSources == 0)
        return true;
    bool linked = false;
    for (EntData* e : list)
        if (e != nullptr && HasLinks(e)) {
            // One linked entity is enough, as the question is asked once for the whole list.
            linked = true;
            break;
        }
    if (!linked)
        return true;
    // Nobody can be asked in quiet mode, so the answer is no and ChangeType_RunCommand stops
    // before changing anything.
    if (Quiet())
        return false;
    const std::string question = IString_Text(kTextQuestionLinked) + "\n" + IString_Text(kTextQuestionLost) +
                                 "\n\n" + IString_Text(kTextQuestionGoOn);
    const bool goOn = msgbox_Show(2, question.c_str(), IString_Text(kTextQuestionTitle).c_str());
    // The question box took the focus: drawing goes back to the current drawing window.
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
    return goOn;
}

void ChangeType_DisposeSource(EntData* entity, int16_t deleteSources) {
    if (deleteSources == 0 || entity == nullptr)
        return;
    // Links are taken off while the entity is still live, before it is marked deleted.
    if (HasLinks(entity))
        link_RemoveAll(entity, 1, 0);
    entity->DrawAs(0);
    MarkDeleted(entity);
}

void ChangeType_AdoptResult(const EntData* source, EntData* made) {
    EntData::CopyAttributes(source, made);
    ChangeType_PlaceResult(source, made, true, true);
}

// Needs both the option and a layer table; if either is missing the result stays on the source's
// layer.
int16_t ChangeType_ResultLayer(const EntData* source) {
    if (ChangeType_UseCurrentLayer != 0 && CurrentLayerTable != nullptr)
        return CurrentLayerTable->GetCurrentIndex();
    return source->GetLayer();
}

void ChangeType_PlaceResult(const EntData* source, EntData* made, bool select, bool draw) {
    // Layer and selection are set before drawing, so the entity appears with its final look.
    made->Flags().layer = ChangeType_ResultLayer(source);
    made->Flags().selected = select ? 1 : 0;
    if (draw)
        made->DrawAs(1);
    if (ModelList != nullptr)
        ModelList->Append(made);
    // This record lets undo take the new entity out of the model again. It follows the setup
    // above, so the entity is complete when it is recorded.
    made->Undo(UNDO_REMOVE, 0);
}

void ChangeType_ReportRefusal(EntData* entity, uint32_t textId, const char* fallback) {
    if (entity == nullptr || Quiet())
        return;
    msgbox_Show(1, Named(entity, textId, fallback).c_str(), IString_Text(kTextQuestionTitle).c_str());
}

// Runs one command over the whole list as one undo step. The outcome keeps ran false if the list
// is empty, the command has no row or the user declines; otherwise converted and failed add up to
// the length of the list.
ChangeTypeOutcome ChangeType_RunCommand(ChangeTypeCommand command, int16_t mode,
                                        const std::vector<EntData*>& list, int16_t deleteSources) {
    ChangeTypeOutcome out;
    const CommandRow* row = nullptr;
    for (const CommandRow& r : kCommands)
        if (r.command == command)
            row = &r;
    if (list.empty() || row == nullptr)
        return out;
    // Asked before the undo list is opened, so a refusal leaves no empty step in the history.
    if (row->asksAboutLinks && !ChangeType_ConfirmLinks(list, deleteSources))
        return out;
    out.ran = true;
    UndoList* history = undo_GetCurrent();
    // Everything recorded from here to CloseList belongs to one named step. Leaving the loop early
    // would skip that call and keep the list open.
    if (history != nullptr)
        history->InitList(IString_Text(row->undoName).c_str(), 1);
    EntData* firstFailed = nullptr;
    // Meshing asks once, after the first conversion, whether the rest reuse
    // the parameters.
    ChangeType_ReuseMeshParams = 0;
    // True means the question is settled, so commands other than meshing, and a single mesh, never
    // bring it up. With three entities it comes after the first success: if the first one fails,
    // it waits for the second.
    bool askedReuse = command != C::ToMeshes || list.size() < 2;
    for (EntData* entity : list) {
        int16_t done = 0;
        if (command == C::ReplaceCurves) {
            // This routine handles its source itself, so no disposal follows here.
            done = ChangeType_ReplaceCurve(entity, deleteSources, mode);
        } else if (command == C::ToHandleSplines) {
            EntData* made = ChangeType_CurveToHandleSpline(entity);
            done = made != nullptr ? 1 : 0;
            if (made != nullptr && deleteSources != 0)
                ReplaceSource(entity, made);
        } else {
            done = ConvertOne(command, mode, entity, deleteSources);
            // Only a converted entity is disposed of; after a failure the source stays in the
            // model as it was.
            if (done != 0)
                ChangeType_DisposeSource(entity, deleteSources);
            if (done != 0 && !askedReuse) {
                askedReuse = true;
                // Quiet mode skips the box and counts as no, so the parameters are not reused.
                const bool reuse = !Quiet() && msgbox_Show(2, IString_Text(kTextReuseMeshParams).c_str(),
                                                           IString_Text(kTextQuestionTitle).c_str());
                ChangeType_ReuseMeshParams = reuse ? 1 : 0;
                if (globals != nullptr)
                    win_ActivateWindow(globals->CurDrawWindow, 0);
            }
        }
        if (done != 0) {
            ++out.converted;
        } else {
            ++out.failed;
            // Only the first failure is kept, so a long list ends in one status message, not one
            // for each entity.
            if (firstFailed == nullptr)
                firstFailed = entity;
        }
    }
    // The step is closed before the failure is reported, so the message is not part of it.
    if (history != nullptr)
        history->CloseList();
    if (firstFailed != nullptr)
        ReportFailure(firstFailed);
    return out;
}

int16_t ChangeType_ReplaceCurve(EntData* entity, int16_t deleteSources, int16_t mode) {
    EntData* made = ChangeType_MakeSplineCurve(entity, mode);
    // Nothing has been changed by this point, so a failure needs no clean-up.
    if (made == nullptr)
        return 0;
    EntData::CopyAttributes(entity, made);
    // Overrides the layer only when the option is on and a layer table exists; otherwise whatever
    // the attribute copy gave is left.
    if (ChangeType_UseCurrentLayer != 0 && CurrentLayerTable != nullptr)
        made->Flags().layer = CurrentLayerTable->GetCurrentIndex();
    if (ModelList != nullptr)
        ModelList->Append(made);
    // One added-record, whichever way the source went: undo removes it once.
    made->Undo(UNDO_REMOVE, deleteSources != 0 ? 19 : 0);
    // Comes after the new curve is in the model list and recorded, so the source is replaced by an
    // entity the model already holds.
    if (deleteSources != 0)
        ReplaceSource(entity, made);
    // The selection follows the replacement: a curve that takes its source's place becomes
    // selected, while one made beside a source that stays does not.
    made->Flags().selected = deleteSources != 0 ? 1 : 0;
    made->DrawAs(1);
    return 1;
}

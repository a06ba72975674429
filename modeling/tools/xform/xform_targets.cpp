// Transform targets, prompts, face identifiers and the copy toggle (see xform_targets.h).
#include "modeling/tools/xform/xform_targets.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/xform/xform_marks.h"
#include "modeling/xform/xform_services.h"
#include "modeling/xform/xform_state.h"

namespace {

// The status kinds: the prompt, a transient message, the prompt again.
constexpr int16_t kPrompt = 1;
constexpr int16_t kTransient = 4;
constexpr int16_t kPromptAgain = 5;
// The Control-key hook's answer after a new press.
constexpr int16_t kPressTaken = 2;

// The two words, looked up once and kept for the rest of the run.
const std::string& Word(bool faces) {
    static const std::string objects = IString_Text(XFORM_TEXT_OBJECTS_WORD);
    static const std::string facesWord = IString_Text(XFORM_TEXT_FACES_WORD);
    return faces ? facesWord : objects;
}

// Only the first token is replaced: in "Pick [OpItemType] now" it is found at 5 and its 12
// characters give way to the word.
std::string WithWord(const std::string& prompt, bool faces) {
    const std::size_t at = prompt.find(XFORM_ITEM_TOKEN);
    if (at == std::string::npos)
        return prompt;
    std::string out = prompt;
    out.replace(at, std::char_traits<char>::length(XFORM_ITEM_TOKEN), Word(faces));
    return out;
}

std::string& RememberedPrompt() {
    static std::string prompt;
    return prompt;
}

}  // namespace

// The list is a snapshot of entity pointers. Callers collect again after an undo and right before
// an operation, since either the selection or the model may have changed since the last time.
void xform_CollectTargets() {
    gXForm.targets.RemoveAll();
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || !entity->IsVisible())
            continue;
        // Point marks alone are enough, so an entity with marked points is a target even when it
        // is not selected as a whole.
        if (entity->Flags().IsSelected() != 0 || xform_HasPointMarks(entity))
            gXForm.targets.Add(entity);
    }
}

void xform_ShowPrompt(const std::string& prompt) {
    // The Control-key hook reads this text later, so a tool prompt shown past this function would
    // be replaced by an older one when the key goes up.
    RememberedPrompt() = prompt;
    status_Port().ui_ShowStatus(kPrompt, 0, prompt.c_str());
}

const std::string& xform_CurrentPrompt() {
    return RememberedPrompt();
}

void xform_ShowTargetPrompt() {
    xform_ShowPrompt(gXForm.facesMode != 0 ? gXForm.facePrompt : gXForm.objectPrompt);
}

void xform_SetOperationPrompts(const std::string& prompt) {
    // The token itself starts with "[", so it has to be replaced before the prompt is shown;
    // otherwise the Control-key hook would cut the text at the token instead of at the hint.
    gXForm.objectPrompt = WithWord(prompt, false);
    gXForm.facePrompt = WithWord(prompt, true);
}

bool xform_PickTargets(const std::string& prompt) {
    xform_ResetFaceState();
    xform_SetOperationPrompts(prompt);
    xform_ShowTargetPrompt();
    if (gSelect == nullptr)
        return false;
    // Both requests start as copies of the selection's mask, so the changes below hold for this
    // pick only.
    PickRequest objects = gSelect->SelectionMask;
    objects.pickVertices = 1;
    PickRequest faces = gSelect->SelectionMask;
    faces.pickVertices = 1;
    faces.subElements = PICK_SUB_FACES;
    faces.minimumCount = 1;
    SelectFilter::Set(faces, ENT_SOLID, SELFILTER_ONLY);
    // The mode is read once, so the request that is run and the handling of its result agree even
    // if the mode changes during the pick.
    const bool facesMode = gXForm.facesMode != 0;
    if (!pick_PickEntities(*gSelect, facesMode ? faces : objects, true))
        return false;
    gXForm.facesActive = facesMode;
    if (facesMode) {
        gXForm.faceOwner = gSelect->Record(0).entity;
        if (!xform_CollectFaceIds())
            return false;
    }
    return true;
}

bool xform_SelectionIsOneSolid() {
    if (gSelect == nullptr || gSelect->Count() == 0)
        return false;
    EntData* first = gSelect->Record(0).entity;
    if (first == nullptr)
        return false;
    if (first->Type() != ENT_SOLID) {
        message_Port().MessageBox(1, XFORM_NOT_SOLID_TEXT, XFORM_NOT_SOLID_TITLE);
        return false;
    }
    // The records must all name the same entity object. A second solid makes the answer false
    // without a message; the message is only for a first entity of another type.
    for (const PickResult& record : gSelect->SelList())
        if (record.entity != first)
            return false;
    return true;
}

bool xform_CollectFaceIds() {
    if (!xform_SelectionIsOneSolid()) {
        if (gSelect != nullptr)
            gSelect->DeselectAll(true);
        return false;
    }
    const std::vector<PickResult>& records = gSelect->SelList();
    // The check above has refused an empty selection, so there is a first record here.
    const PickResult& first = records.front();
    gXForm.firstFaceId = first.ids.empty() ? 0 : first.ids.front();
    // Faces handed over this way take precedence and replace the list as a whole, whereas the
    // picked ids below are appended to it. The one-solid check applies to both.
    if (gSelect->deFeatureFacesInUse != 0) {
        // A feature without faces leaves nothing to transform: the tool ends
        // with a message instead of building a feature of no faces.
        if (gSelect->DEFeatureFaces.empty()) {
            LOGGER_Error("if(gSelect->DEFeatureFaces.empty())", __FILE__, __LINE__);
            message_Port().MessageBox(1, IString_Text(XFORM_TEXT_NO_FEATURE_FACES), "");
            return false;
        }
        gXForm.faceIds = gSelect->DEFeatureFaces;
        return true;
    }
    // A single record gives all its ids, several records give their first one each: one record
    // with 4, 7, 9 yields 4, 7, 9, while records with (4, 7), (9) and none yield 4, 9.
    if (records.size() == 1) {
        gXForm.faceIds.insert(gXForm.faceIds.end(), first.ids.begin(), first.ids.end());
    } else {
        for (const PickResult& record : records)
            if (!record.ids.empty())
                gXForm.faceIds.push_back(record.ids.front());
    }
    return true;
}

// Without a selection object this also goes to the pick, which shows the prompt and then returns
// false. In objects mode a selection is accepted as it is and no targets are collected here; the
// tool does that itself.
bool xform_PrepareTargets(const std::string& prompt) {
    if (gSelect == nullptr || gSelect->CountSelected(true) == 0)
        return xform_PickTargets(prompt);
    if (gXForm.facesMode != 0) {
        gXForm.facesActive = true;
        // The count asked here is a different one from the test above and may be 0, in which case
        // the owner is null and the face collection returns false.
        EntData* picked = gSelect->Count() > 0 ? gSelect->Record(0).entity : nullptr;
        gXForm.faceOwner =
            picked != nullptr ? link_Services().Solid_FindFeatureOwner(picked, false, true) : nullptr;
        return xform_CollectFaceIds();
    }
    return true;
}

// A blank before the bracket stays: "Pick a point [hint]" becomes "Pick a point ".
std::string xform_PromptWithoutHint(const std::string& prompt) {
    const std::size_t at = prompt.find('[');
    return at == std::string::npos ? prompt : prompt.substr(0, at);
}

// The stored state tells a new press from a held key. Starting from -1, a state of 5 sets the
// toggle and answers 2, a second call with 5 answers 0 and leaves the toggle set, and -1 clears
// both, so the next 5 is a new press.
int16_t xform_ControlKeyHook(int16_t /*flag*/) {
    const int32_t state = globals != nullptr ? globals->KeyState(KEY_CONTROL_STATE) : 0;
    if (state == -1) {
        gXForm.copyToggle = 0;
        status_Port().ui_ShowStatus(kPromptAgain, 0, RememberedPrompt().c_str());
        gXForm.controlState = -1;
        return 0;
    }
    // Up (0) without a press seen, or the press already taken.
    if (state == 0 || state == gXForm.controlState)
        return 0;
    gXForm.controlState = state;
    gXForm.copyToggle = 1;
    // The shortened text is not remembered, so the full prompt with its hint can come back when
    // the key goes up.
    status_Port().ui_ShowStatus(kTransient, 0, xform_PromptWithoutHint(RememberedPrompt()).c_str());
    return kPressTaken;
}

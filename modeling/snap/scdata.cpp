// The cursor and snap state: construction, options, filters, remembered
// points and the reset modes (see scdata.h). Tracking is in snap_track.cpp,
// the feedback drawing in snap_feedback.cpp.
#include "modeling/snap/scdata.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_services.h"
#include "modeling/math/lines.h"
#include "modeling/snap/snap_candidates.h"
#include "modeling/snap/snap_feedback.h"
#include "modeling/snap/snap_options.h"
#include "modeling/snap/snap_track_state.h"

// Holds what snapping remembers between cursor events: the filters, the hit radius and angles,
// tracked points and what was last drawn. snap_CreateState makes the single object behind this
// pointer, and snap_DeleteState removes it together with the state kept outside it. Filters exist
// twice: the user's set is the lasting choice, and the effective set is a working copy that
// negative indexes change until SaveState writes the user's set over it. Reset erases the drawn
// feedback and then forgets it, to a degree that depends on its mode.
SCData* gSCData = nullptr;

namespace {

using FilterSet = std::array<int16_t, SNAP_FILTER_COUNT>;

// The saved filter sets of PushSnapFilters, outside the object.
std::vector<FilterSet>& FilterStack() {
    // Created on first use and longer-lived than any SCData, so snap_DeleteState has to empty it
    // by hand.
    static std::vector<FilterSet> stack;
    return stack;
}

std::function<void()>& DialogRefresh() {
    static std::function<void()> refresh;
    return refresh;
}

// Calling an empty std::function throws, so nothing happens until a refresh function has been set.
void RefreshDialog() {
    if (DialogRefresh())
        DialogRefresh()();
}

// The last cursor position Track computed for.
int16_t gLastX = -1;
// -1 in both coordinates stands for no position.
int16_t gLastY = -1;

// Reduces any non-zero value to 1, so stored entries can be compared directly: setting 5 where 1
// is stored is no change.
uint8_t Flag(int16_t value) {
    return value != 0 ? 1 : 0;
}

}  // namespace

int16_t snap_LastTrackedX() {
    return gLastX;
}

int16_t snap_LastTrackedY() {
    return gLastY;
}

void snap_SetLastTracked(int16_t x, int16_t y) {
    gLastX = x;
    gLastY = y;
}

// All filters start on except 5 and 21. Default options are applied here so that the object is
// usable at once; snap_CreateState then puts the current ones over them.
SCData::SCData() : pickHitBuffer(static_cast<std::size_t>(SNAP_PICK_HIT_CAPACITY), -1) {
    userFilters.fill(1);
    userFilters[5] = 0;
    userFilters[21] = 0;
    effectiveFilters = userFilters;
    ApplyOptions(SnapOptions());
    drawnSnap = snap;
    faceHit = snap;
}

SCData::~SCData() = default;

void SCData::ApplyOptions(const SnapOptions& options) {
    hitRadius = options.hitRadius;
    percentPoint = options.percentPoint;
    // Clamping keeps the count within the angle array, for instance -3 becomes 0. The angles
    // themselves are copied in full whatever the count.
    alignAngleCount = std::clamp<int16_t>(options.alignAngleCount, 0, SNAP_ANGLE_SLOTS);
    alignAngles = options.alignAngles;
    creationAngleCount = std::clamp<int16_t>(options.creationAngleCount, 0, SNAP_ANGLE_SLOTS);
    creationAngles = options.creationAngles;
}

void SCData::SetOption(int16_t which, int16_t value) {
    if (which != 0) {
        optionEnabled = Flag(value);
        RefreshDialog();
    } else {
        optionActive = Flag(value);
    }
}

Pt3D& SCData::GetCursorPoint(Pt3D& out) const {
    out = snap.point;
    return out;
}

// Fills two axes in the face's plane and the normal as the third. When the snap is not on a face
// it returns 0 and leaves frame untouched.
int16_t SCData::GetSnapPlaneFrame(Pt3D frame[3]) const {
    if (snap.kind != SNAP_ON_FACE)
        return 0;
    Pt3D_MakeFrameAxes(snap.normal, &frame[0], &frame[1]);
    frame[2] = snap.normal;
    return 1;
}

void SCData::SetReferencePoint(const Pt3D& point, int16_t on) {
    referencePoint = point;
    referenceSet = on;
}

// Milder than Reset: it draws nothing and leaves the acquired points, the guides and the last
// tracked position alone.
void SCData::ClearSnapState() {
    trackedCount = 0;
    pickHitCount = 0;
    pickHitWords = {0, 0};
    snapEntity = snapEntity2 = snapCurve = snapCurve2 = nullptr;
    snap.screenX = snap.screenY = -1;
    drawnSnap.screenX = drawnSnap.screenY = -1;
    lineCount = 0;
}

// The sign of the index picks the set: -7 changes only the effective entry 7, while 7 changes the
// user's entry and then overwrites the whole effective set, dropping temporary changes even if the
// value was the same. Filter 0 has no negative form, so it is reachable only in the user's set. A
// bad index returns 0, the same as a filter that was off.
int16_t SCData::SetSnapFilter(int16_t index, int16_t value, int16_t notify) {
    if (!IsFilterIndex(std::abs(index)))
        return 0;
    if (index < 0) {
        uint8_t& entry = effectiveFilters[static_cast<std::size_t>(-index)];
        const int16_t previous = entry;
        entry = Flag(value);
        return previous;
    }
    uint8_t& entry = userFilters[static_cast<std::size_t>(index)];
    const int16_t previous = entry;
    if (entry != Flag(value)) {
        entry = Flag(value);
        if (notify != 0)
            RefreshDialog();
    }
    SaveState();
    return previous;
}

int16_t SCData::GetSnapFilter(int16_t index) const {
    if (!IsFilterIndex(std::abs(index)))
        return 0;
    return index >= 0 ? userFilters[static_cast<std::size_t>(index)]
                      : effectiveFilters[static_cast<std::size_t>(-index)];
}

void SCData::SelectOnlySnapFilter(int16_t index, int16_t notify) {
    if (index < 0) {
        // Zero cannot be negated, so a special value asks for filter 0 alone in the effective set.
        const int entry = index == SNAP_FILTER_ONLY_ZERO ? 0 : -index;
        if (!IsFilterIndex(entry))
            return;
        effectiveFilters.fill(0);
        effectiveFilters[static_cast<std::size_t>(entry)] = 1;
        return;
    }
    if (!IsFilterIndex(index))
        return;
    userFilters.fill(0);
    userFilters[static_cast<std::size_t>(index)] = 1;
    if (notify != 0)
        RefreshDialog();
    SaveState();
}

void SCData::ToggleSnapFilter(int16_t index) {
    if (!IsFilterIndex(index))
        return;
    uint8_t& entry = userFilters[static_cast<std::size_t>(index)];
    entry = entry != 0 ? 0 : 1;
    RefreshDialog();
    SaveState();
}

// Copies from the user's set to the effective one, not the other way round.
void SCData::SaveState() {
    effectiveFilters = userFilters;
}

void SCData::PushSnapFilters() {
    FilterSet set{};
    // Non-negative indexes read the user's set, so temporary changes in the effective set are not
    // saved.
    for (int16_t i = 0; i < SNAP_FILTER_COUNT; ++i)
        set[static_cast<std::size_t>(i)] = GetSnapFilter(i);
    FilterStack().push_back(set);
}

void SCData::PopSnapFilters() {
    if (FilterStack().empty())
        return;
    // Copied before pop_back, which destroys the stored entry. Restoring through SetSnapFilter
    // refreshes the dialog for each entry that changes and brings the effective set into line.
    const FilterSet set = FilterStack().back();
    FilterStack().pop_back();
    for (int16_t i = 0; i < SNAP_FILTER_COUNT; ++i)
        SetSnapFilter(i, set[static_cast<std::size_t>(i)], 1);
}

int16_t SCData::ProjectToPlaneOption(int16_t value) {
    // -1 only asks for the present value, so it cannot be stored as one.
    if (value != -1) {
        projectToPlane = value;
        RefreshDialog();
    }
    return projectToPlane;
}

int16_t SCData::WorkPlaneFilterOption(int16_t value) {
    if (value != -1) {
        workPlaneFilter = value;
        RefreshDialog();
    }
    return workPlaneFilter;
}

void SCData::SetTrackedPoints(const Pt3D* points, int32_t count) {
    // With tracking off the points already held stay as they are, even when an empty list is
    // passed.
    if (trackingOn == 0)
        return;
    if (points == nullptr || count <= 0) {
        trackedCount = 0;
        return;
    }
    // Keeps the newest points when there are too many: if there were 4 slots, 6 points would give
    // first = 2 and points 2 to 5 would be kept.
    const int32_t first = std::max<int32_t>(0, count - SNAP_TRACKED_SLOTS);
    trackedCount = count - first;
    std::copy(points + first, points + count, trackedPoints.begin());
}

int16_t SCData::InAperture(int16_t x, int16_t y, const Pt3D& point) const {
    if (gCurView == nullptr)
        return 0;
    int16_t px = 0, py = 0;
    gCurView->PointToScreen(point, &px, &py);
    // The aperture is a square and its edge does not count: with a radius of 5, a point 4 pixels
    // away on both axes is inside and one 5 pixels away on either is not.
    return std::abs(px - x) < hitRadius && std::abs(py - y) < hitRadius ? 1 : 0;
}

void SCData::ForgetCursorPosition() {
    gLastX = -1;
    gLastY = -1;
}

// Mode 11 only erases the feedback, and mode 10 redraws it and keeps what was remembered. Mode 2
// clears the state without drawing, and any other mode erases first and then clears.
void SCData::Reset(int16_t mode) {
    if (mode == 11) {
        EraseOrDrawFeedback(0);
        return;
    }
    ForgetCursorPosition();
    if (mode == 10) {
        // A repaint wiped the feedback from the window's image: it is drawn
        // again. An overlay kept it: what it shows is brought up to date.
        if (snap_FeedbackPersists()) {
            EraseOrDrawFeedback(0);
            EraseOrDrawFeedback(1);
        } else {
            EraseOrDrawFeedback(10);
            DrawAcquiredMarkers();
        }
        return;
    }
    if (mode != 2) {
        // Has to come before the clearing below, while the state still describes what is on the
        // screen.
        EraseOrDrawFeedback(0);
        DrawAcquiredMarkers();
    }
    snap.onFace = 0;
    drawnSnap.onFace = 0;
    recentCount = 0;
    lineCount = 0;
    lineCrossing = 0;
    crossingHintShown = 0;
    drawnSnap.screenX = -1;
    snap.screenX = -1;
    trackedCount = 0;
    drawnLineCount = 0;
    guideCount = 0;
    acquiredCount = 0;
}

SCData* snap_CreateState() {
    // An existing object is returned as it is, without loading the options again.
    if (gSCData == nullptr) {
        gSCData = new SCData();
        gSCData->ApplyOptions(snap_CurrentOptions());
    }
    return gSCData;
}

void snap_DeleteState() {
    snap_Candidates().Clear();
    delete gSCData;
    gSCData = nullptr;
    // Without this, sets saved under the old object could be popped into the next one.
    FilterStack().clear();
    gLastX = gLastY = -1;
}

void snap_SetFilterDialogRefresh(std::function<void()> refresh) {
    // An empty function turns refreshing off. The setting outlives snap_DeleteState, which does
    // not clear it.
    DialogRefresh() = std::move(refresh);
}

// SCData: the cursor and snap state of the whole program (the "Drafting
// Assistant" of the settings).
//
// One object, reached through gSCData, turns each raw cursor position of a
// point input into the point tools receive, remembers which entity and which
// kind of snap produced it, holds the snap filters that decide which kinds may
// be found, and keeps the points later positions refer to (recent, acquired
// and tracked points, the guide of the last segment, the reference point of
// tangents and perpendiculars). It also keeps a copy of the feedback now on
// screen (drawnSnap and the drawn lines), because feedback is drawn with a
// self-erasing pen and is erased by drawing exactly the same thing again.
//
// The fields are public: the point input, the pick loop, the creation tools,
// the snap filter dialog and the preferences read and write them directly, as
// the field comments say.
//
// Filters. userFilters are the user's choice (the dialog and the commands
// change them through indices 0..21); effectiveFilters are what snapping
// reads. A tool narrows the effective filters for one input through negative
// indices and calls SaveState when the input is over, which copies the user's
// choice back; any change of a user filter does the same. A tool that must
// change user filters for a while brackets its work with PushSnapFilters and
// PopSnapFilters.
//
// Everything runs on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "modeling/math/pt3d.h"
#include "modeling/snap/snap_cache.h"
#include "modeling/snap/snap_kinds.h"

class EntData;
struct SnapOptions;

// The record of one snap.
struct SnapInfo {
    double u = 0.0;  // surface parameters of a face hit
    double v = 0.0;
    Pt3D point;            // the cursor point in world coordinates, snapped or raw
    Pt3D normal;           // the surface normal at a face hit
    int16_t screenX = -1;  // pixel of point in the current view; -1: no hint shown
    int16_t screenY = -1;
    int16_t cursorX = 0;  // the raw cursor position that produced the record
    int16_t cursorY = 0;
    SnapKind kind = SNAP_NONE;
    int32_t faceId = 0;  // the face hit (face snaps only)
    int16_t onFace = 0;  // the face pass won: the hint adds the on-face text
};

class SCData {
  public:
    // The construction values: every filter 1 but 5 and 21, alignment angles
    // 0 and 90, creation angles 45 and -45, both options on, aperture 12,
    // tracking on, markers and recent points on, nothing remembered.
    SCData();
    virtual ~SCData();
    SCData(const SCData&) = delete;
    SCData& operator=(const SCData&) = delete;

    // The "Drafting Assistant" settings: aperture, division fraction and the
    // two angle lists.
    void ApplyOptions(const SnapOptions& options);

    // ---- options: 0 the input's own switch, anything else the user's ----
    // which != 0 sets optionEnabled and refreshes the filter dialog; 0 sets optionActive.
    void SetOption(int16_t which, int16_t value);
    void ClearOption(int16_t which) { SetOption(which, 0); }
    void ToggleOption(int16_t which) { SetOption(which, GetOption(which) == 0 ? 1 : 0); }
    int16_t GetOption(int16_t which) const { return which != 0 ? optionEnabled : optionActive; }
    // Snapping runs only while both options are set.
    bool SnappingOn() const { return optionActive != 0 && optionEnabled != 0; }

    // ---- the current snap ----
    // Copies snap.point into out and returns it.
    Pt3D& GetCursorPoint(Pt3D& out) const;
    SnapKind GetSnapKind() const { return snap.kind; }
    EntData* GetSnapEntity() const { return snapEntity; }
    EntData* GetSnapCurve() const { return snapCurve; }
    // With a face snap: two unit axes perpendicular to the face normal, then
    // the normal; 1. Otherwise 0 and nothing written.
    int16_t GetSnapPlaneFrame(Pt3D frame[3]) const;
    void SetReferencePoint(const Pt3D& point, int16_t on);
    // Forgets tracked points, hits, entities, the hint positions and the
    // lines found; erases nothing on screen.
    void ClearSnapState();

    // ---- filters ----
    static bool IsFilterIndex(int i) { return i >= 0 && i < SNAP_FILTER_COUNT; }
    // index < 0: entry -index of effectiveFilters (nothing else); index >= 0:
    // entry index of userFilters, the dialog refreshed when notify is set and
    // the value changed, then SaveState. Answers the entry's previous value; 0
    // and nothing changed when |index| is no filter index.
    int16_t SetSnapFilter(int16_t index, int16_t value, int16_t notify);
    // userFilters[index] for index >= 0, effectiveFilters[-index] below; 0 outside.
    int16_t GetSnapFilter(int16_t index) const;
    // index < 0 leaves only effective entry -index set (-100 stands for 0);
    // index >= 0 leaves only user entry index set, refreshes and saves.
    void SelectOnlySnapFilter(int16_t index, int16_t notify);
    // Inverts a user filter, refreshes the dialog, saves.
    void ToggleSnapFilter(int16_t index);
    // effectiveFilters := userFilters.
    void SaveState();
    // The 22 user filters onto the filter stack; the top set applied back
    // through SetSnapFilter (with notify), nothing on an empty stack.
    void PushSnapFilters();
    void PopSnapFilters();
    // value -1 queries; any other stores it and refreshes the dialog. The stored value.
    int16_t ProjectToPlaneOption(int16_t value);
    int16_t WorkPlaneFilterOption(int16_t value);

    // ---- points ----
    // While trackingOn: keeps the last 15 of count points (null and 0 empty
    // the list); otherwise the old list stays.
    void SetTrackedPoints(const Pt3D* points, int32_t count);
    // 1 when the point's pixel in the current view is less than hitRadius
    // from (x, y) both ways.
    int16_t InAperture(int16_t x, int16_t y, const Pt3D& point) const;
    // The next Track computes again even at an unchanged position.
    void ForgetCursorPosition();

    // ---- tracking (snap_track.cpp, snap_face.cpp) and feedback ----
    // The cursor at the pixel (*x, *y) of the current view becomes the cursor
    // point: the pointer carried onto the active work plane, then, while both
    // options are on, snapped by the passes in turn (stored snap points,
    // curves, origins and tracked points, intersections, alignment lines, the
    // grid, faces), with the feedback erased and drawn again. Nothing happens
    // without a model list, nor, with flag 0 and the key "~", at the position
    // computed last; a negative *x forces a new evaluation (and is made
    // positive in the caller's variable). A set flag lowers the starting best
    // distance. The saved application-state byte is restored on every way out.
    void Track(int16_t* x, int16_t* y, int16_t flag, uint8_t key);
    void Track(int16_t x, int16_t y, int16_t flag, uint8_t key) { Track(&x, &y, flag, key); }
    // The passes of one Track, each against `trackBest` and `foundKinds`;
    // Track runs them in order, tests call them alone. Each answers what it
    // found (0 for nothing).
    int16_t PointSnapPass(int16_t x, int16_t y);
    int16_t CurveSnapPass(int16_t x, int16_t y);
    // The curve test of one entity (curves, and the curves of a solid or a
    // kernel surface).
    int16_t CurveSnap(int16_t x, int16_t y, EntData* entity);
    // The polygon test of one entity through its pick operation.
    int16_t PickCurveSnap(int16_t x, int16_t y, EntData* entity);
    int16_t OriginAndTrackedSnap(int16_t x, int16_t y);
    int16_t IntersectionSnap(int16_t x, int16_t y);
    // The grid point of the pixel, within the circle of hitRadius; `found` is
    // what the earlier passes found.
    int16_t GridSnap(int16_t found, int16_t x, int16_t y);
    // The faces of solids and kernel surfaces under the cursor: 1 when the
    // face point became the snap.
    int16_t FaceSnapPass(int16_t x, int16_t y);
    int16_t FacePlaneSnap(int16_t x, int16_t y, EntData* entity);
    // Whether the work-plane filter lets the entity through (always while it is off).
    bool PassesWorkPlaneFilter(const EntData& entity) const;
    // Adds a centre to the acquired points and draws its marker (the oldest of
    // ten dropped and erased first); 0 for a point already held.
    int16_t AcquirePoint(const Pt3D& point);

    // ---- alignment lines (snap_align.cpp) ----
    // Alignment of the cursor with recent and tracked points, the work plane's
    // normal and the guide: 18 when a line snapped it, 1 when a held X, Y or Z
    // key constrained it to an axis, 0 otherwise.
    int16_t AlignmentSnap(int16_t x, int16_t y, int32_t best);
    // Adds a line unless one held has exactly the same angle value (0); at
    // most nine count.
    int16_t AddAlignmentLine(const Pt3D& base, const Pt3D& point, SnapKind kind, double angle);
    // The guide of the last segment: its end point, tangent and normal.
    void SetGuide(const Pt3D& point, const Pt3D& tangent, const Pt3D& normal);
    // The guide from the current snap (a curve's tangent and plane, a face's
    // normal); 1 when it was set.
    int16_t SetGuideFromSnap();
    // 11 erases the feedback; 10 draws it (and the acquired markers) again
    // after a repaint wiped it; 2 forgets lines, recent, tracked and acquired
    // points and the guide without erasing; any other mode erases, then forgets.
    void Reset(int16_t mode);
    // Mode 0 erases what is on screen; any other mode draws the current
    // feedback and records it as drawn.
    void EraseOrDrawFeedback(int16_t mode);
    // The hint of a kind at a point of the current drawing window (no angle,
    // no on-face text); drawing it again at the same place erases it.
    void DrawHintAt(const Pt3D& point, SnapKind kind);
    // The dotted line through a and b (world points) in the current view,
    // lengthened across the whole view with extend set; nothing when the two
    // are less than 1e-6 apart in the view plane.
    void DrawAlignmentLine(const Pt3D& a, const Pt3D& b, int16_t extend, int16_t penMode);

    // ---- the entities' snap point caches (snap_cache.cpp) ----
    // With fresh set: replaces the entity's cache with an empty one and gives
    // it (null when it cannot be allocated; the entity is then left without
    // one). With fresh 0: the entity's cache, built first when it has none.
    static SnapCacheBlock* GetSnapCache(EntData* entity, int16_t fresh);
    // With points: appends a group of kind with the count points (*count) and
    // gives null. Without points: the first point of the first group of kind
    // and its point count in *count, or null (count unchanged) when there is no
    // such group. A null cache gives null in both modes.
    static const Pt3D* SnapPointGroup(SnapCacheBlock* cache, SnapKind kind, const Pt3D* points,
                                      int32_t* count);
    // Rebuilds the entity's cache by the rules of its type, with this state's
    // division percent (none without a state).
    static void RebuildSnapCache(EntData* entity);
    // Frees the entity's cache (none is allowed).
    static void FreeSnapCache(EntData* entity);
    // RebuildSnapCache for every live, free-standing entity of the model list.
    static void RebuildAllSnapCaches();
    // The points of every group of the kinds in the entity's cache (built on
    // demand), in the cache's order; none without a cache. A damaged group
    // header ends the walk.
    static std::vector<Pt3D> CachePoints(EntData* entity, std::initializer_list<SnapKind> kinds);
    // Adds every end point and key point of the entity's cache (built on
    // demand) to the recent points.
    void AddEntityPointsToRecent(EntData* entity);
    // Appends a point to the recent points unless recording is off or an equal
    // point (1e-6 in every coordinate) is held; the oldest of ten goes first.
    void AddRecentPoint(const Pt3D& point);

    // ---- fields, in the state's order ----
    std::array<uint8_t, SNAP_FILTER_COUNT> userFilters{};
    std::array<uint8_t, SNAP_FILTER_COUNT> effectiveFilters{};
    // Alignment settings and the lines found for the current position.
    int16_t alignAngleCount = 0;
    int16_t creationAngleCount = 0;
    int16_t guideCount = 0;
    std::array<double, SNAP_ANGLE_SLOTS> creationAngles{};
    std::array<double, SNAP_ANGLE_SLOTS> alignAngles{};
    Pt3D guideBase;
    Pt3D guideTangentPoint;
    Pt3D guideNormalPoint;
    int16_t lineCount = 0;
    std::array<Pt3D, SNAP_LINE_SLOTS> lineBase{};
    std::array<Pt3D, SNAP_LINE_SLOTS> linePoint{};
    std::array<double, SNAP_LINE_SLOTS> lineAngle{};
    std::array<SnapKind, SNAP_LINE_SLOTS> lineKind{};
    int16_t lineCrossing = 0;
    // The alignment lines on screen.
    int16_t drawnLineCount = 0;
    std::array<Pt3D, SNAP_LINE_SLOTS> drawnLineBase{};
    std::array<Pt3D, SNAP_LINE_SLOTS> drawnLinePoint{};
    std::array<SnapKind, SNAP_LINE_SLOTS> drawnLineKind{};
    std::array<double, SNAP_LINE_SLOTS> drawnLineAngle{};
    int16_t crossingHintShown = 0;
    int16_t recentCount = 0;
    std::array<Pt3D, SNAP_RECENT_SLOTS> recentPoints{};
    int16_t acquiredCount = 0;
    std::array<Pt3D, SNAP_ACQUIRED_SLOTS> acquiredPoints{};
    int16_t optionActive = 1;
    int16_t optionEnabled = 1;
    SnapInfo snap;
    SnapInfo drawnSnap;
    SnapInfo faceHit;
    double percentPoint = 0.0;
    int32_t trackedCount = 0;
    std::array<Pt3D, SNAP_TRACKED_SLOTS> trackedPoints{};
    EntData* snapEntity = nullptr;   // not owned
    EntData* snapEntity2 = nullptr;  // not owned
    EntData* snapCurve = nullptr;    // not owned
    EntData* snapCurve2 = nullptr;   // not owned
    // The hit record a polygon's pick fills when the curve pass tests it: a
    // count, the buffer (entries -1 at construction; the hit point goes after
    // the first four), ten points and two words cleared before each use.
    int32_t pickHitCount = 0;
    std::vector<int32_t> pickHitBuffer;
    std::array<Pt3D, 10> pickHitPoints{};
    std::array<int32_t, 2> pickHitWords{};
    int32_t pickHitCapacity = SNAP_PICK_HIT_CAPACITY;
    // 0 every entity, 1 neither selected nor with marked points, 2 selected only.
    uint8_t classFilter = 0;
    // The aperture in pixels (also the pick aperture).
    uint8_t hitRadius = 12;
    int16_t trackingOn = 1;
    int16_t referenceSet = 0;
    Pt3D referencePoint;
    // Snapped points projected onto the active work plane.
    int16_t projectToPlane = 0;
    // Only entities in the active work plane (and every solid and surface).
    int16_t workPlaneFilter = 0;
    // Markers at snap points; tools switch it off while they draw their own feedback.
    int16_t drawMarkers = 1;
    // Snapped points join recentPoints.
    int16_t recordRecent = 1;

    // ---- the working values of one Track ----
    // The smallest squared pixel distance accepted so far.
    int32_t trackBest = SNAP_BEST_START;
    // Entry k is k once a pass accepted a point of kind k.
    std::array<int16_t, SNAP_FOUND_SLOTS> foundKinds{};

  private:
    // Whether the entity passes the tests every pass applies before its own
    // (class filter, flags, layer, selection mask, drawing view, screen box,
    // the groups above it); `curvePass` reads the class filter as the curve
    // and face passes do.
    bool Qualifies(EntData& entity, int16_t x, int16_t y, bool curvePass) const;
    // The snap point test of one entity against its cache; the kind or 0.
    SnapKind NearestCachedPoint(int16_t x, int16_t y, EntData& entity);
    // The point pass's test of one entity, its solid's and surface's members included.
    int16_t PointSnapEntity(int16_t x, int16_t y, EntData& entity);
    // A point on a curve classified as perpendicular, tangent or on-curve
    // into snap.point; the kind or 0.
    SnapKind ClassifyCurvePoint(int16_t x, int16_t y, EntData& curve, const Pt3D& point);
    // The centre of the curve under the cursor joins the acquired points.
    void AcquireCentre();
    // Draws (or, drawn again, erases) the cross marker of one acquired point.
    void DrawAcquiredMarker(const Pt3D& point);
    // The raw cursor point of the Track running now (curves are measured from it).
    Pt3D trackPoint_;
    // Whether the face pass running now has a face in faceHit.
    bool faceFound_ = false;
    // The temporary line that alignment lines are intersected with curves as.
    std::unique_ptr<EntData> tempLine_;
    // Draws (or, drawn again, erases) the cross marker of every acquired point.
    void DrawAcquiredMarkers();
};

// The one state object (null before snap_CreateState and after snap_DeleteState).
extern SCData* gSCData;
// Makes the state with the current options (snap_options.h) unless it exists; answers it.
SCData* snap_CreateState();
void snap_DeleteState();

// The snap filter dialog's refresh (DraftAsstFilters_Refresh), which the
// dialog installs while it is open; an empty function removes it.
void snap_SetFilterDialogRefresh(std::function<void()> refresh);

// Test doubles for the kernel interface: entities of the classes that keep a kernel
// object (solid 4, surface 15, kernel curve 16, generic 18 with its kind byte, line
// 9), each counting the facet clearings and keeping edge records, and services that
// record the message boxes shown and answer the feature lookup from a table.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/acis/session/services.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/bodies/body_ids.h"

namespace torvex::test {

// Lets a test drive code that works on kernel entities and session services, then read back what
// was asked of them. An entity answers the holder interface from public fields that the test sets
// beforehand, and keeps counts of the notifications it gets. While a FakeMakersScope lives, the
// session's makers create these entities. RecordingAcisServices takes over the message port in its
// own constructor, while AcisServicesScope installs it as the services. The scope and the services
// both put back what they replaced when destroyed.
class FakeBodyEntity : public EntData, public KernelBodyHolder {
  public:
    explicit FakeBodyEntity(int32_t type, int32_t kind = 0) : kind_(kind) { SetType(type); }

    KernelObject& KernelField() override { return object; }
    int32_t KernelKind() const override { return kind_; }
    void ClearFacets() override {
        ++facetClearings;
        faces.reset();
    }
    // Without create, an entity that has no list yet answers null. The entity keeps ownership, so
    // a returned pointer dangles after ClearFacets.
    FaceListClass* FacetList(bool create) override {
        if (!faces && create)
            faces = std::make_unique<FaceListClass>();
        return faces.get();
    }
    void DropFacetDisplayData() override { ++displayDrops; }
    bool FacetsReversed() const override { return reversed; }
    bool ForcesFineFacets() const override { return forcesFine; }
    void FacetingFailed() override { ++failures; }
    bool FacetsStale() const override { return stale; }
    void RefreshFacets() override {
        ++refreshes;
        // The callback runs while stale still holds its old value, and whatever it writes to stale
        // is overwritten with false just after.
        if (refresh)
            refresh(*this);
        stale = false;
    }
    uint8_t SilhouetteSetting() const override { return silhouette; }
    void IsolineCounts(int16_t* u, int16_t* v) const override {
        *u = isoU;
        *v = isoV;
    }
    std::vector<float>* DisplayPolylines() override { return keepsPolylines ? &polylines : nullptr; }
    int32_t EdgeRecordCount() const override { return static_cast<int32_t>(edgeRecords.size()); }
    void SetEdgeRecordIds(int32_t record, tvk::Id edge, tvk::Id face1, tvk::Id face2) override {
        // Records are never added here, so a test sizes edgeRecords first. With two records, 0 and
        // 1 are accepted and 2 makes at() throw std::out_of_range.
        edgeRecords.at(record) = {edge, face1, face2};
    }
    int Update() override {
        ++updates;
        return 1;
    }

    KernelObject object;
    int facetClearings = 0;
    std::unique_ptr<FaceListClass> faces;
    int displayDrops = 0;
    bool reversed = false;
    bool forcesFine = false;
    int failures = 0;
    bool stale = false;
    int refreshes = 0;
    std::function<void(FakeBodyEntity&)> refresh;
    uint8_t silhouette = 0;
    int16_t isoU = 0, isoV = 0;
    bool keepsPolylines = true;
    std::vector<float> polylines;
    int updates = 0;
    std::vector<tvk::EdgeRecordIds> edgeRecords;

  private:
    int32_t kind_;
};

// The caller receives a bare heap pointer and has to see to its deletion.
inline FakeBodyEntity* NewFakeSolid() {
    return new FakeBodyEntity(ENT_SOLID);
}
inline FakeBodyEntity* NewFakeSurface() {
    return new FakeBodyEntity(ENT_ASURF);
}
inline FakeBodyEntity* NewFakeCurve() {
    return new FakeBodyEntity(ENT_ACURVE);
}

// Registers the fake classes as the makers of new entities for one scope.
class FakeMakersScope {
  public:
    FakeMakersScope() {
        // Each call hands back the maker it replaces, and the slot order here must match the one
        // in the destructor.
        previous_[0] =
            acis_SetEntityMaker(AcisEntityKind::solid, [] { return static_cast<EntData*>(NewFakeSolid()); });
        previous_[1] = acis_SetEntityMaker(AcisEntityKind::surface,
                                           [] { return static_cast<EntData*>(NewFakeSurface()); });
        previous_[2] = acis_SetEntityMaker(AcisEntityKind::kernelCurve,
                                           [] { return static_cast<EntData*>(NewFakeCurve()); });
    }
    // Nested scopes must end in reverse order, or an outer scope's makers would be put back too
    // early.
    ~FakeMakersScope() {
        acis_SetEntityMaker(AcisEntityKind::solid, previous_[0]);
        acis_SetEntityMaker(AcisEntityKind::surface, previous_[1]);
        acis_SetEntityMaker(AcisEntityKind::kernelCurve, previous_[2]);
    }

  private:
    AcisEntityMaker previous_[3] = {};
};

class RecordingAcisServices : public AcisServices, public MessagePort {
  public:
    // The old port is read before this object replaces it. With no port installed null is kept,
    // and the destructor hands that null back.
    RecordingAcisServices() : previousMessages_(message_PortInstalled() ? &message_Port() : nullptr) {
        message_SetPort(this);
    }
    ~RecordingAcisServices() override { message_SetPort(previousMessages_); }
    MessagePort* previousMessages_;
    struct Box {
        int kind;
        std::string text, title;
    };
    std::vector<Box> boxes;
    // Called while a box is up (a second kernel error, say).
    std::function<void()> whileShown;
    // Feature solids by the edge id they own.
    std::map<tvk::Id, EntData*> featureOfEdge;
    // Addresses only, for comparing with a body the test still holds; they keep no body alive.
    std::vector<const tvk::Body*> facetsDeleted;

    int MessageBox(int kind, const std::string& text, const std::string& title) override {
        // The box is stored before the callback runs, so a second box raised from whileShown lands
        // after this one. That inner call runs whileShown again, so the callback must stop itself
        // from recursing without end.
        boxes.push_back({kind, text, title});
        if (whileShown)
            whileShown();
        return 1;
    }
    EntData* Solid_FindFeatureLink(EntData* /*solid*/, tvk::Id edgeId) override {
        // The solid is ignored and only the edge id decides. Using find keeps a miss from adding
        // an empty entry to the table.
        auto it = featureOfEdge.find(edgeId);
        return it != featureOfEdge.end() ? it->second : nullptr;
    }
    void DeleteBodyFacets(const tvk::Body& body) override { facetsDeleted.push_back(&body); }
};

}  // namespace torvex::test

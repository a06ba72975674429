// What linked instances and the transforms ask of the entities that carry a
// kernel body (solids, type 4, and kernel surfaces, type 15) and of groups
// (type 22), beyond EntData: two narrow interfaces that those classes answer
// beside EntData, found with dynamic_cast. An entity that does not answer them
// is treated as the defaults say (no feature history, no render properties,
// no members), which is also what tests rely on with fakes that carry tvk
// bodies.
#pragma once

#include <cstdint>
#include <vector>

class EntData;

// A solid or kernel surface as instances and transforms see it.
class InstanceCarrier {
  public:
    virtual ~InstanceCarrier() = default;

    // The origin code of an instance: set by inst_MakeTransformed and
    // inst_MakeForGroup to the code their caller gives (0 when none); the
    // default name of an instance reads it.
    int16_t instanceCode = 0;

    // SolidClass::IsPrimitive: a solid built from its own sizes alone (a
    // block, a sphere), which a move changes in place.
    virtual bool IsPrimitive() const { return false; }
    // Solid_GetRootSolid: the solid that carries the render properties and
    // decals of this solid's feature history (the solid itself for a sketch
    // solid or a history holder, else the hidden history holder of its feature
    // owner); with create a missing holder is made, hidden, in the model list.
    // Null when there is none.
    virtual EntData* RootSolid(bool /*create*/) { return nullptr; }
    // Ent_CopyAttributes: display and feature attributes and render
    // properties copied onto another entity. The default copies the display
    // attributes (EntData::CopyAttributes).
    virtual void CopyAttributesTo(EntData& to) const;
    // Solid_PassRenderProps: the render properties (bit 8 of the mask) and
    // decals passed to an entity made from this one (mask 15: everything).
    virtual void PassRenderProps(EntData& /*result*/, int /*mask*/) {}
    // ASurfClass::SyncControlPoints: a surface with control data copies its
    // def points into its control points and rebuilds; others do nothing.
    virtual void SyncControlPoints() {}
};

// A group as the transforms see it.
class InstanceGroup {
  public:
    virtual ~InstanceGroup() = default;
    // group_CollectMembers: the members, in the group's order.
    virtual std::vector<EntData*> Members() const = 0;
};

// The interfaces of an entity, null when it does not answer them.
InstanceCarrier* inst_Carrier(EntData* entity);
const InstanceCarrier* inst_Carrier(const EntData* entity);
InstanceGroup* inst_Group(EntData* entity);

// What the dimensions ask of the constraints and equations subsystem: a
// dimension whose typed value drives an equation variable hands its value on,
// the equations follow a change of the document's unit, a new dimension joins
// the active sketch, and the sketch solid that owns an entity. That subsystem
// answers once it exists; the defaults bind nothing (no equation list, no
// sketch), so dimensions work alone. Whether sketch mode is on is the link
// services' answer (LinkServices::SketchIsActive).
#pragma once

#include <cstdint>
#include <string>

class EntData;

class DimConstraintPort {
  public:
    virtual ~DimConstraintPort() = default;
    // equations_SetFromDimension: writes the dimension's typed value into the
    // equation variables named after it; 1, or 0 when no equation list exists.
    virtual int16_t SetFromDimension(EntData* /*dimension*/) { return 0; }
    // equations_ReformatUnits: the equation entries shown again in the document's unit.
    virtual void ReformatUnits() {}
    // sketch_AddDimension: hands a new dimension to the sketch constraints.
    virtual void AddDimension(EntData* /*dimension*/, int16_t /*flag*/) {}
    // sketch_FindOwnerSolid: the sketch solid that owns the entity, or null.
    virtual EntData* FindOwnerSolid(EntData* /*entity*/) { return nullptr; }
    // The typed value of a driving dimension of a
    // sketch solves the sketch (its members recorded in the open command). 1
    // when the geometry took the value; 0 with what the user is told in *why
    // (empty for the usual message).
    virtual int16_t ApplyTypedValue(EntData* /*dimension*/, std::string* /*why*/) { return 1; }
    // A new diameter for a sketch circle or arc (Edit Object): when a driving
    // dimension holds its size, the dimension takes the value as if typed and
    // the sketch is solved (its members recorded in the open command): 1 when
    // the geometry took it, 0 with what the user is told in *why (empty for
    // the usual message). -1 when no driving dimension holds the curve's size.
    virtual int16_t ApplyCurveDiameter(EntData* /*curve*/, double /*diameter*/, std::string* /*why*/) {
        return -1;
    }
};

// The installed port (a default instance when none is installed); the caller
// keeps ownership; null restores the default.
DimConstraintPort& dim_ConstraintPort();
void dim_SetConstraintPort(DimConstraintPort* port);

int16_t equations_SetFromDimension(EntData* dimension);
void equations_ReformatUnits();
void sketch_AddDimension(EntData* dimension, int16_t flag);
EntData* sketch_FindOwnerSolid(EntData* entity);
bool sketch_IsActive();

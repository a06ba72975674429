// The narrow interfaces of instance carriers and groups (see instance_entity.h).
#include "modeling/xform/instances/instance_entity.h"

#include "modeling/cad_entities/entity/entdata.h"

// Moves between an entity and its carrier or group interface by dynamic_cast, which needs an
// object that derives from both, and supplies the default attribute copy by casting the carrier
// back to EntData.
void InstanceCarrier::CopyAttributesTo(EntData& to) const {
    EntData::CopyAttributes(dynamic_cast<const EntData*>(this), &to);
}

InstanceCarrier* inst_Carrier(EntData* entity) {
    return dynamic_cast<InstanceCarrier*>(entity);
}

const InstanceCarrier* inst_Carrier(const EntData* entity) {
    return dynamic_cast<const InstanceCarrier*>(entity);
}

InstanceGroup* inst_Group(EntData* entity) {
    return dynamic_cast<InstanceGroup*>(entity);
}

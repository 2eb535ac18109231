#include "vehicle/VehicleTypes.h"

#include "platform/core/TypeRegistry.h"
#include "vehicle/SmoothFollow.h"

namespace sc {

void registerVehicleTypes(TypeRegistry& types) {
    types.type<SmoothFollow>("SmoothFollow")
        .field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("heightDamping", &SmoothFollow::heightDamping)
        .field("rotationDamping", &SmoothFollow::rotationDamping)
        .field("X", &SmoothFollow::X);
}

} // namespace sc

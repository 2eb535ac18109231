#include "platform/kit/VehicleViewConfig.h"

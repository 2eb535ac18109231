#include "platform/VehicleViewConfig.h"

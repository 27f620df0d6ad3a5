/*
 * Registers the type by name, with no extra fields or methods.
 */
#include "screens/force_raycaster.h"

namespace Orvek {

static const Platform::ComponentRegistrar<ForceRaycaster> kForceRaycasterType("ForceRaycaster");

}  // namespace Orvek

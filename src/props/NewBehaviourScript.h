#pragma once
#include "props/Anim.h"

namespace sc {

// The same button-played animation under the name older scenes use.
class NewBehaviourScript : public Anim {};

} // namespace sc

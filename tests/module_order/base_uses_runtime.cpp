// base is the bottom of the order: the runtime is out of its sight.
#include "base/Geometry.h"
#include "runtime/SceneRunner.h"

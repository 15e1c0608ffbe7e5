// The stage (scene, action, runtime) stands on render and base: this builds.
#include "base/Geometry.h"
#include "render/Texture.h"
#include "runtime/SceneRunner.h"
#include "scene/Node.h"

// render sits below the scene.
#include "render/Texture.h"
#include "scene/Node.h"

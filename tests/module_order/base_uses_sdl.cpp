// SDL is the backends' alone.
#include "base/Geometry.h"
#include <SDL.h>

#pragma once
#include <SDL.h>

namespace spoke {

class Texture;

// Turned (and mirrored, tinted, faded or stretched) sprites drawn straight into an RGBA surface,
// without SDL: SDL's software geometry costs several times the pixels it writes, its rotated
// copy allocates surfaces for every sprite of every frame, and its tinted, faded or stretched
// copies need a texture of their own for each way. A quad is drawn this way when it is a parallelogram of one
// colour (corners TL, TR, BL, BR in pixels, y down) whose texture coordinates are one too; it
// samples the nearest texel at each pixel's centre and blends as SDL's blended copy does.
bool isTurnedBlittable(const SDL_Vertex (&corners)[4]);
// Draws it, clipped to the surface; the texels read stay within the quad's own rectangle of the
// texture, so a sprite never picks up its neighbour on the sheet.
void blitTurned(SDL_Surface& target, const Texture& texture, const SDL_Vertex (&corners)[4]);

} // namespace spoke

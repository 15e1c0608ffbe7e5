#pragma once
#include <SDL.h>

namespace spoke {

class Texture;

// Blended sprites drawn straight into the off-screen RGBA surface by our own code rather than
// SDL's: SDL's software geometry (turned and mirrored sprites) costs several times the pixels it
// writes, its rotated copy allocates surfaces for every sprite of every frame, and its copies
// need an SDL texture of the whole sheet, and one more for each way a sheet is tinted, faded or
// stretched. A quad is drawn this way when it is a parallelogram of one colour (corners TL, TR,
// BL, BR in pixels, y down) whose texture coordinates are one too; it samples the nearest texel
// at each pixel's centre and blends as SDL's blended copy does.
bool isBlittable(const SDL_Vertex (&corners)[4]);
// Draws it, clipped to the surface; the texels read stay within the quad's own rectangle of the
// texture, so a sprite never picks up its neighbour on the sheet.
void blitQuad(SDL_Surface& target, const Texture& texture, const SDL_Vertex (&corners)[4]);

} // namespace spoke

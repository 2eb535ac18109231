#pragma once
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/core/Resources.h"

namespace sc {

// The game's pictures, made in code from small recipes so that it looks finished without outside
// art (its sounds are made the same way: ProceduralSounds). A recipe is the JSON object of a
// Texture, either from textures.json or one of the built-ins below.
//
// Texture recipes: {"kind": K, ...} with K one of
//   solid {color} | checker {color, color2, cells} | gradient {color, color2, horizontal}
//   noise {color, color2, cells, seed} | circle {color, softness 0..1} | ring {color, thickness}
//   roundedRect {color, radius, border, borderColor, shade} | arrow {color, direction}
//   star {color} | road {color, color2} | icon {} | asphalt {color} | grass {color, color2}
//   | concrete {color, cells} | brick {color, color2, cells} | windows {color, color2, cells}
//   | kerb {color, color2, cells} | crossing {color, color2, cells} | bark {color}
//   | leaves {color, color2} | pad {shape, color} (a HUD picture; shapes in padShapes())
// Colours are written as in scene files; sizes come from the texture's width and height. Any
// recipe may carry "tiles" (a number or [u, v]: how often a mesh repeats it) and "slice" (a
// corner in texture pixels that the UI keeps unstretched, as the rounded rectangles have), and
// "world" (metres a repeat: the mesh is textured by where it is in the world, on the face's
// own plane, instead of by its texture coordinates).
//
// Built-in HUD pictures are named "icon" + the shape with a capital: iconGas, iconPause, ...
class ProceduralAssets {
public:
    // The built-in names, made when the game's own files do not define them.
    static const std::vector<std::string>& builtinTextures();
    // The shapes a "pad" recipe draws.
    static const std::vector<std::string>& padShapes();

    // Adds every built-in texture that `resources` does not have yet.
    static void addBuiltins(Resources& resources);

    // The texture's pixels. A recipe that cannot be used gives a magenta checker and sets
    // `problem` to what is wrong with it (naming the texture and the key).
    static Image makeTexture(const Texture& texture, std::string* problem = nullptr);
};

} // namespace sc

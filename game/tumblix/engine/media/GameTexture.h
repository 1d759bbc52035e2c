#pragma once
// The game's one way to the current database's textures: its texture
// manager, null without a database, and a texture of it by name, null
// without a database; a name the texture file lacks gives the texture
// manager's placeholder.

#include "xstring/Symbol.h"

class Texture;
class TextureManager;

TextureManager *gameTextures();
Texture *gameTexture(Symbol name);

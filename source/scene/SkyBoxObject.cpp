/*
 * Holds a sky box's six face textures. read looks up each face named in a "skyBox" dictionary
 * through the texture manager of the world's database, or of the current database when the world
 * has none. write stores each face back by its texture's name. render puts the object's transform
 * on the canvas and then draws the faces.
 */
#include "scene/SkyBoxObject.h"

#include "error/Report.h"
#include "file/Database.h"
#include "game/ObjectWorld.h"
#include "quip/Dictionary.h"
#include "quip/KeyWarnings.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"

namespace {

struct Keys {
  Symbol skyBox = Symbol::intern(L"skyBox");
  // The order must match the SkyBoxFaces indices, because the same f picks both the key and the
  // face passed to setFace.
  Symbol faces[video::SkyBoxFaces::FACE_COUNT] = {
      Symbol::intern(L"left"), Symbol::intern(L"right"), Symbol::intern(L"front"),
      Symbol::intern(L"back"), Symbol::intern(L"top"),   Symbol::intern(L"bottom")};
};

const Keys &keys() {
  static const Keys k;
  return k;
}

} // namespace

SkyBoxObject::SkyBoxObject(game::ObjectWorld *world) : game::Object3D(world) {}

void SkyBoxObject::read(const quip::Dictionary &d) {
  game::Object3D::read(d);
  const Keys &k = keys();
  const quip::Owner owner = lazyOwner(L"Sky box");
  const quip::Token *box = quip::typedKey(d, k.skyBox, quip::TYPE_DICTIONARY, owner);
  if (!box)
    return;
  // With no database anywhere, textures stays null and each named face gets a warning instead.
  Database *database = world() ? world()->database() : nullptr;
  if (!database)
    database = Database::current();
  TextureManager *textures = database ? TextureManager::of(*database) : nullptr;
  for (unsigned f = 0; f < video::SkyBoxFaces::FACE_COUNT; ++f) {
    const quip::Token *value =
        quip::typedKey(box->dictionary(), k.faces[f], quip::TYPE_SYMBOL, owner);
    // A face whose key is absent keeps the texture it already had.
    if (!value)
      continue;
    // The warning is given once per face that is named, so six names give six warnings.
    if (!textures) {
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               owner.text() + L": no textures to take " +
                                   quip::shownName(value->symbol().text()) + L" from");
      continue;
    }
    m_faces.setFace(f, textures->getTexture(value->symbol()));
  }
}

void SkyBoxObject::write(quip::Dictionary &d) const {
  game::Object3D::write(d);
  const Keys &k = keys();
  quip::Dictionary box;
  for (unsigned f = 0; f < video::SkyBoxFaces::FACE_COUNT; ++f)
    if (Texture *texture = m_faces.face(f))
      box.set(k.faces[f], quip::Token(texture->name(), false));
  // Unlike the light's colours, "skyBox" is always written, as an empty dictionary when no face
  // has a texture.
  d.set(k.skyBox, quip::Token(box));
}

Symbol SkyBoxObject::className() const { return SYM(L"skyBox"); }

void SkyBoxObject::render(video::Canvas &canvas) {
  // The base render comes first, so the faces are drawn in the object's frame.
  game::Object3D::render(canvas);
  m_faces.draw(canvas);
}

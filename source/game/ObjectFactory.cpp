/*
 * Makes world objects from dictionaries by their "class" symbol. One instance, made on first use,
 * holds an entry for each fixed class name, and each entry's maker is null until setMaker fills
 * it. create finds the maker and opens reading scopes that name the world's file and the object.
 * The maker then builds the object, and the object's own read fills it. A missing or non-symbol
 * "class", or a class with no maker, yields null.
 */
#include "game/ObjectFactory.h"

#include "game/Object3D.h"
#include "quip/Dictionary.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

namespace game {

namespace {

// destroyInstance deletes and clears it, and a later instance() makes a fresh one with no makers
// set.
ObjectFactory *g_instance = nullptr;

// The classes in the order they are tried.
const wchar_t *const g_classNames[ObjectFactory::KindCount] = {L"light",
                                                               L"freeCameraController",
                                                               L"trackingCameraController",
                                                               L"heliCameraController",
                                                               L"skyBox",
                                                               L"grid",
                                                               L"terrain",
                                                               L"actor",
                                                               L"tree",
                                                               L"obstacle",
                                                               L"water",
                                                               L"fog",
                                                               L"clipPlane",
                                                               L"path"};

} // namespace

ObjectFactory *ObjectFactory::instance() {
  if (!g_instance)
    g_instance = new ObjectFactory;
  return g_instance;
}

void ObjectFactory::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

ObjectFactory::ObjectFactory() {
  // Every kind starts with no maker, so create returns null for it until setMaker is called.
  for (uint32_t i = 0; i < KindCount; ++i)
    m_kinds[i] = {Symbol::intern(g_classNames[i]), nullptr};
}

Object3D *ObjectFactory::create(ObjectWorld *world, const quip::Dictionary &definition) {
  const quip::Token *type = definition.lookup(SYM(L"class"));
  if (!type || !type->isSymbol())
    return nullptr;
  Maker make = maker(type->symbol());
  if (!make)
    return nullptr;
  // What the object's keys, and the shared readers of its parts (billboards,
  // render passes), warn about is said under the world's file and the
  // object: the file opened here when no reading of it is open already.
  const String file = quip::ReadContext::owner().isEmpty() ? Object3D::fileOf(world) : String();
  quip::ReadContext inFile(file);
  const quip::Token *name = definition.lookup(SYM(L"name"));
  // A class tree with the name oak gives the label "tree oak"; without a symbol name the label is
  // just "tree".
  const String label = String(type->symbol().text()) +
                       (name && name->isSymbol() ? String(L" ") + name->symbol().text() : String());
  quip::ReadContext named(label);
  // The maker only constructs the object. read runs after it, inside both scopes, so its warnings
  // name the file and the label.
  Object3D *object = make(world, definition);
  if (object)
    object->read(definition);
  return object;
}

// Returns false for a name outside the fixed list, so no new class can be added this way.
bool ObjectFactory::setMaker(Symbol className, Maker maker) {
  for (Kind &kind : m_kinds)
    if (kind.className == className) {
      kind.maker = maker;
      return true;
    }
  return false;
}

ObjectFactory::Maker ObjectFactory::maker(Symbol className) const {
  for (const Kind &kind : m_kinds)
    if (kind.className == className)
      return kind.maker;
  return nullptr;
}

} // namespace game

#pragma once
// The level's objects: one owned list per kind, each in insertion order.
// Only this class changes the lists: objects come in through add (or a
// file's reader through fill), leave through take, remove, update (the dead)
// and clear, and everyone else sees a kind's list read-only. The kinds are fixed here; a kind is
// named by its class (objects().add(coin), objects().all<Coin>()).

#include "math/Vector2i.h"
#include "tumblix/engine/objects/CellLookup.h"
#include "tumblix/engine/objects/ObjectList.h"

#include <cstdint>
#include <tuple>

class BlockLightning;
class Chomp;
class ChunkExplosion;
class ChunkNormal;
class Coin;
class Door;
class Explosion;
class Fire;
class FloorArea;
class Gate;
class GroupScoreDrop;
class Lava;
class MoneyBug;
class Neutron;
class ScoreDrop;
class Secret;
class Switch;
class TarBall;
class Tube;
class Worm;

class LevelObjects {
public:
  LevelObjects() = default;
  LevelObjects(const LevelObjects &) = delete;
  LevelObjects &operator=(const LevelObjects &) = delete;
  // Deletes every object, as clear does.
  ~LevelObjects();

  // Takes the object to the end of its kind's list; returns it.
  template <typename T> T *add(T *object) {
    list<T>().append(object);
    return object;
  }
  // Hands the kind's list to a reader that makes and appends objects as it
  // reads them (a level file's section); the reader's result.
  template <typename T, typename Reader> bool fill(Reader &&reader) { return reader(list<T>()); }
  // Every object of the kind, in order.
  template <typename T> const ObjectList<T> &all() const {
    return std::get<ObjectList<T>>(m_lists);
  }

  // The first object of the kind in the cell, left in the list; null when
  // none is there.
  template <typename T> T *find(const math::Vector2i &cell) const {
    return celllookup::find(all<T>(), cell);
  }
  template <typename T> bool has(const math::Vector2i &cell) const {
    return celllookup::has(all<T>(), cell);
  }
  // The first object of the kind in the cell, out of the list and not
  // deleted; null when none is there.
  template <typename T> T *take(const math::Vector2i &cell) {
    return celllookup::take(list<T>(), cell);
  }
  // Deletes the kind's object at the index; those after it move down.
  template <typename T> void remove(uint32_t i) { delete list<T>().removeAt(i); }

  // Each object of the kind updated in order; the dead are removed and
  // deleted, and one added during the pass is updated in it.
  template <typename T> void update(float dt) { list<T>().update(dt); }
  // Each object of the kind back to how a new ball finds it.
  template <typename T> void resetAll() { list<T>().resetAll(); }

  // Deletes every object of the kind.
  template <typename T> void clear() { list<T>().deleteAll(); }
  // Deletes every object: first those that leave the simulation as they go
  // (debris, hazards, tubes, floor areas, doors and switches), while the
  // simulation is still whole, then the others.
  void clear();

  // One list per kind: every kind the level holds, for whoever must see
  // them all (a check that a saved game can hold each).
  using Lists =
      std::tuple<ObjectList<ChunkNormal>, ObjectList<ChunkExplosion>, ObjectList<Chomp>,
                 ObjectList<Fire>, ObjectList<MoneyBug>, ObjectList<TarBall>, ObjectList<Worm>,
                 ObjectList<Tube>, ObjectList<FloorArea>, ObjectList<Door>, ObjectList<Switch>,
                 ObjectList<Secret>, ObjectList<Gate>, ObjectList<Lava>, ObjectList<BlockLightning>,
                 ObjectList<Explosion>, ObjectList<Coin>, ObjectList<Neutron>,
                 ObjectList<GroupScoreDrop>, ObjectList<ScoreDrop>>;

private:
  template <typename T> ObjectList<T> &list() { return std::get<ObjectList<T>>(m_lists); }

  Lists m_lists;
};

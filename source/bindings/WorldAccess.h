#pragma once
// How the builtins reach worlds, which live a layer above them: the world
// library implements this and installs it with the world manager's maker
// (installSceneObjects). A program without it has no worlds, and the world
// builtins fail with "no worlds in this program".

class CorvaneDatabase;
class String;
class Symbol;
namespace quip {
class Dictionary;
}

namespace bindings {

class WorldAccess {
public:
  virtual ~WorldAccess() = default;
  // The database's world manager makes the world of that name current,
  // loading it on first use; a name it does not list leaves none current.
  virtual void selectWorld(CorvaneDatabase &database, Symbol name) = 0;
  // The named object of the database's current world reads the dictionary;
  // false, with the reason, when there is no current world or no such object.
  virtual bool readObject(CorvaneDatabase &database, Symbol name,
                          const quip::Dictionary &dictionary, String &failure) = 0;
  // The same object writes itself into the dictionary.
  virtual bool writeObject(CorvaneDatabase &database, Symbol name, quip::Dictionary &dictionary,
                           String &failure) = 0;
};

// Null uninstalls it.
void setWorldAccess(WorldAccess *access);
WorldAccess *worldAccess();

} // namespace bindings

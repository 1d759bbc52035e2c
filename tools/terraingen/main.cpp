// terraingen: writes the data files of the data tree's terrains through the
// terrain's own writer: the demo world's island.
//
//   terraingen DATA

#include "IslandMaker.h"

#include "error/Log.h"
#include "file/Database.h"
#include "terrain/Grid.h"
#include "world/World.h"

#include <cstdio>

int main(int argc, char **argv) {
  // A normal run prints its result alone; what goes wrong is still said.
  setProgressLogged(false);
  if (argc != 2) {
    std::fprintf(stderr, "usage: terraingen DATA\n");
    return 2;
  }
  Database database(Symbol::intern(L"data"), String::fromUtf8(argv[1]));
  World world(&database, Symbol::intern(L"demo"), String(L"worlds/demo"));
  bool written = false;
  {
    terrain::Grid island(&world);
    island.setName(Symbol::intern(L"island"));
    terraingen::makeIsland(island, terraingen::IslandSettings());
    written = island.writeDataFile();
    std::printf("%ls: %u x %u vertices, %u layers\n", island.dataFilePath().c_str(), island.rows(),
                island.columns(), island.layerCount());
    island.setName(Symbol());
  }
  return written ? 0 : 1;
}

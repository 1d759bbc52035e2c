#pragma once
// A texture of the current database that only counts how often it is given
// back (and, when asked, made resident): what the game's tests watch when
// levels and screens unload and touch pictures.

#include "file/Database.h"
#include "texture/Texture.h"

namespace gametest {

class CountedTexture : public Texture {
public:
  CountedTexture(const wchar_t *name, int &unloads)
      : Texture(Database::current()), m_unloads(unloads) {
    setName(Symbol::intern(name));
  }
  CountedTexture(const wchar_t *name, int &unloads, int &loads) : CountedTexture(name, unloads) {
    m_loads = &loads;
  }
  uint32_t kind() const override { return SIMPLE; }
  TextureSimple *currentFrame() override { return nullptr; }
  void load() override {
    if (m_loads)
      ++*m_loads;
  }
  void unload() override { ++m_unloads; }
  void reload() override {}

private:
  int &m_unloads;
  int *m_loads = nullptr;
};

} // namespace gametest

/*
 * Keeps the screen's layers in order and owns them: destroying the manager deletes each layer.
 * There is one manager, made by the first instance() call and removed by destroyInstance(). Events
 * go from the last layer to the first and stop at the first layer that takes them, while update
 * and render go from first to last. createRenderGroups() gives each layer a group bearing its name
 * and also registers that group in the render group table.
 */
#include "video/LayerManager.h"

#include "assert/Assert.h"
#include "video/Layer.h"
#include "video/RenderGroup.h"

namespace video {

namespace {
LayerManager *theManager = nullptr;
}

LayerManager &LayerManager::instance() {
  if (!theManager)
    theManager = new LayerManager;
  return *theManager;
}

// Afterwards exists() is false and the next instance() makes a fresh manager with no layers.
void LayerManager::destroyInstance() {
  delete theManager;
  theManager = nullptr;
}

bool LayerManager::exists() { return theManager != nullptr; }

LayerManager::~LayerManager() {
  for (uint32_t i = 0; i < m_layers.size(); ++i)
    delete m_layers[i];
}

void LayerManager::addLayer(Layer *layer) { m_layers.push(layer); }

void LayerManager::insertLayerAt(Layer *layer, unsigned int index) {
  // Any index past the end simply appends.
  if (index >= m_layers.size()) {
    m_layers.push(layer);
    return;
  }
  // The push grows the array, and the loop shifts the tail up one slot: [A, B, C] with D at 1
  // becomes [A, B, C, C], then [A, B, B, C], and finally [A, D, B, C].
  m_layers.push(layer);
  for (uint32_t i = m_layers.size() - 1; i > index; --i)
    m_layers[i] = m_layers[i - 1];
  m_layers[index] = layer;
}

// The layer is placed after the first layer with that name; when no name matches it is not added,
// and the caller keeps ownership.
bool LayerManager::insertLayerAfter(Layer *layer, Symbol name) {
  for (uint32_t i = 0; i < m_layers.size(); ++i) {
    if (m_layers[i]->name() == name) {
      insertLayerAt(layer, i + 1);
      return true;
    }
  }
  return false;
}

// An unknown name gives 0, the same index as the first layer.
unsigned int LayerManager::getLayerIndex(Symbol name) const {
  for (uint32_t i = 0; i < m_layers.size(); ++i)
    if (m_layers[i]->name() == name)
      return i;
  return 0;
}

// An unknown name therefore returns the first layer; the assertion fires only when there are no
// layers at all.
Layer &LayerManager::getLayer(Symbol name) const { return getLayerAt(getLayerIndex(name)); }

Layer &LayerManager::getLayerAt(unsigned int index) const {
  CORVANE_ASSERT_MSG(index < m_layers.size(), L"no layer at that index");
  return *m_layers[index];
}

bool LayerManager::handleEvent(const framework::InputEvent &event) {
  // i-- > 0 counts from size - 1 down to 0 without unsigned wrap-around, and runs not at all when
  // there are no layers.
  for (uint32_t i = m_layers.size(); i-- > 0;)
    if (m_layers[i]->handleEvent(event))
      return true;
  return false;
}

void LayerManager::update(float dt) {
  for (uint32_t i = 0; i < m_layers.size(); ++i)
    m_layers[i]->update(dt);
}

void LayerManager::render(Canvas &canvas) {
  for (uint32_t i = 0; i < m_layers.size(); ++i)
    m_layers[i]->render(canvas);
}

void LayerManager::applyPendingMoves() {
  for (uint32_t i = 0; i < m_layers.size(); ++i)
    m_layers[i]->applyPendingMoves();
}

// Each call adds one more group to every layer; the layer owns it, while the table holds the same
// pointer.
void LayerManager::createRenderGroups() {
  for (uint32_t i = 0; i < m_layers.size(); ++i) {
    RenderGroup *group = new RenderGroup(m_layers[i]->name());
    m_layers[i]->addRenderGroup(group);
    RenderGroupTable::instance().add(group);
  }
}

} // namespace video

/*
 * Shows a particle drop that it owns. The drop is made on load from a named definition in the
 * current database, advances with each update and renders at the widget's origin.
 */
#include "gui/DropWidget.h"

#include "file/Database.h"
#include "gui/DictionaryRead.h"
#include "particle/Drop.h"
#include "particle/DropDefinition.h"
#include "particle/DropFactory.h"
#include "quip/ReadContext.h"

namespace GUI {

DropWidget::~DropWidget() { delete m_drop; }

void DropWidget::setDrop(Drop *drop) {
  // Setting the same drop again must not delete it.
  if (drop == m_drop)
    return;
  delete m_drop;
  m_drop = drop;
}

void DropWidget::update(float dt) {
  Widget::update(dt);
  if (m_drop)
    m_drop->update(dt);
}

void DropWidget::draw(video::Canvas &canvas) {
  if (m_drop)
    m_drop->render(canvas);
}

void DropWidget::load(const quip::Dictionary &d) {
  Widget::load(d);
  Symbol name;
  // With no name or an empty name, any drop the widget already has is kept.
  if (!readSymbol(d, SYM(L"drop"), name) || name.isEmpty())
    return;
  Database *database = Database::current();
  DropFactory *factory = database ? DropFactory::of(*database) : nullptr;
  DropDefinition *definition = factory ? factory->find(name) : nullptr;
  if (!definition) {
    warnValue(SYM(L"drop"), L"names no drop: " + quip::shownName(name.text()));
    return;
  }
  // Made at the widget's local origin. It replaces the previous drop, which is deleted.
  setDrop(definition->instantiate(math::Vector2(0.0f, 0.0f)));
}

} // namespace GUI

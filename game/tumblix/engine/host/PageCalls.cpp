/*
 * Each call looks the page up by name in the page factory; when no page has that name, the call
 * does nothing and pageShown answers false.
 */
#include "tumblix/engine/host/PageCalls.h"

#include "gui/Page.h"
#include "gui/PageFactory.h"

GUI::Page *findPage(Symbol name) { return GUI::PageFactory::page(name); }

void enterPage(Symbol name) {
  if (GUI::Page *page = findPage(name))
    page->enter();
}

void exitPage(Symbol name) {
  if (GUI::Page *page = findPage(name))
    page->exit();
}

bool pageShown(Symbol name) {
  const GUI::Page *page = findPage(name);
  // Only the ENTER and ACTIVE states count as shown; every other state counts as hidden.
  return page && (page->state() == GUI::Page::ENTER || page->state() == GUI::Page::ACTIVE);
}

void raisePage(Symbol name) {
  if (GUI::Page *page = findPage(name))
    page->attachToLayerNow();
}

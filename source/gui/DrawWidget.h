#pragma once
// Draws by running its script code, to its end, every time it is drawn.

#include "gui/Widget.h"
#include "quip/Array.h"

namespace GUI {

class DrawWidget : public Widget {
public:
  DrawWidget() : m_onDraw(0) {}

  void load(const quip::Dictionary &dictionary) override;
  void draw(video::Canvas &canvas) override;

  void setOnDraw(const quip::Array &code) { m_onDraw = code; }

  // The name its script runs under, which its errors show: the widget's
  // name and "onDraw".
  Symbol scriptName() const;

private:
  quip::Array m_onDraw;
  // Made when the name is first needed, then kept: a frame makes no name.
  mutable Symbol m_scriptName;
  mutable Symbol m_namedFor;
  // The same name as a reading scope, after the scopes it was loaded in
  // (the page file, the widget), so that what the drawing builtins say of
  // the values they are given names the file and the widget.
  mutable String m_scope;
  String m_loadedFrom;
};

} // namespace GUI

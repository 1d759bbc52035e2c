/*
 * Reads and writes one decoration's placement settings and its billboard as a quip dictionary, and
 * hands the decoration to the canvas when its grid draws. The decoration owns its billboard
 * pointer: read and setBillboard replace it, and the destructor deletes it. read judges the cutoff
 * radius and step as a pair before storing either. draw fills the inherited record's grid, index
 * and quad just before the canvas call, so that call reads the object's current state.
 */
#include "terrain/Decoration.h"

#include "billboard/Billboard3D.h"
#include "error/Report.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"
#include "terrain/Grid.h"
#include "texture/Texture.h"
#include "video/Canvas.h"
#include "video/CanvasDecoration.h"

namespace terrain {

namespace {

// Symbols for the dictionary keys, interned once, when keys() first builds its function-local
// static.
struct Keys {
  Symbol billboard = Symbol::intern(L"billboard");
  Symbol cutoffRadius = Symbol::intern(L"cutoffRadius");
  Symbol step = Symbol::intern(L"step");
  Symbol noiseScale = Symbol::intern(L"noiseScale");
  Symbol fixedHeight = Symbol::intern(L"fixedHeight");
  Symbol hasFixedHeight = Symbol::intern(L"hasFixedHeight");
  Symbol takeGroundColor = Symbol::intern(L"takeGroundColor");
};

const Keys &keys() {
  static const Keys k;
  return k;
}

} // namespace

Decoration::~Decoration() { delete m_billboard; }

void Decoration::read(Database *database, const quip::Dictionary &d, const String &owner,
                      const String &label) {
  const Keys &k = keys();
  // Without a token the current billboard stays.
  const quip::Token *token = quip::typedKey(d, k.billboard, quip::TYPE_DICTIONARY, owner);
  if (token) {
    Billboard3D *billboard = new Billboard3D;
    // The billboard names itself under the reading scopes (the world's
    // file and the terrain) with its place here.
    billboard->read(database, token->dictionary(), label + L" billboard");
    // Its pixels are what the placement's ground colour multiplies.
    if (billboard->texture())
      billboard->texture()->load();
    setBillboard(billboard);
  }
  // Read into locals so the pair is judged together. A missing key leaves its local at the current
  // value, so a new radius on its own is still checked against the kept step.
  float radius = cutoffRadius, spacing = step;
  quip::readNumberKey(d, k.cutoffRadius, radius, owner);
  quip::readNumberKey(d, k.step, spacing, owner);
  if (video::decorationSteps(radius, spacing) <= video::MaxDecorationSteps) {
    cutoffRadius = radius;
    step = spacing;
  } else {
    // Neither value is stored; the warning names both the refused pair and the kept pair.
    framework::reportWarning(
        __FILE__, __LINE__, __func__,
        owner + String::format(L": a \"cutoffRadius\" of %g with a \"step\" of %g places more "
                               L"than %u candidates along each axis; kept %g and %g",
                               double(radius), double(spacing), unsigned(video::MaxDecorationSteps),
                               double(cutoffRadius), double(step)));
  }
  quip::readNumberKey(d, k.noiseScale, noiseScale, owner);
  quip::readNumberKey(d, k.fixedHeight, fixedHeight, owner);
  quip::readTruthKey(d, k.hasFixedHeight, hasFixedHeight, owner);
  quip::readTruthKey(d, k.takeGroundColor, takeGroundColor, owner);
}

void Decoration::write(quip::Dictionary &d) const {
  const Keys &k = keys();
  if (m_billboard) {
    quip::Dictionary billboard;
    m_billboard->write(billboard);
    d.set(k.billboard, quip::Token(billboard));
  }
  d.set(k.cutoffRadius, quip::Token(cutoffRadius));
  d.set(k.step, quip::Token(step));
  d.set(k.noiseScale, quip::Token(noiseScale));
  // A zero fixed height is not written, and the flag below is written only when true; reading the
  // result leaves absent fields untouched.
  if (fixedHeight != 0.0f)
    d.set(k.fixedHeight, quip::Token(fixedHeight));
  if (hasFixedHeight)
    d.set(k.hasFixedHeight, quip::boolToken(true));
  d.set(k.takeGroundColor, quip::boolToken(takeGroundColor));
}

// Without this guard, passing in the billboard already held would delete it and keep a dangling
// pointer.
void Decoration::setBillboard(Billboard3D *billboard) {
  if (billboard == m_billboard)
    return;
  delete m_billboard;
  m_billboard = billboard;
}

void Decoration::draw(video::Canvas &canvas, int index) {
  // The cells' mask has a bit for the first eight decorations only: a later
  // one can stand nowhere, and its candidates need not be visited.
  if (!m_billboard || index < 0 || index > 7)
    return;
  // terrain, index and quad belong to the record the canvas reads, so they are set on every draw,
  // before the call.
  terrain = grid;
  this->index = index;
  m_billboard->describe3D(quad);
  canvas.drawTerrainDecoration(*this);
}

} // namespace terrain

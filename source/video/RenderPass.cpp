/*
 * Reads, writes, copies and compares a render pass: texture, blend, colour, lighting, depth and
 * alpha settings, and an optional texture animation. The text form reads from a dictionary,
 * warning about unknown keywords, and writes only values that differ from what an absent key
 * means. The binary form writes every field in a fixed order and reads them back into locals,
 * changing nothing when the stream overruns. The pass owns its animation definition: copies
 * duplicate it and the destructor releases it, both through the texture-animation access, and
 * setTime evaluates it into the animation state.
 */
#include "video/RenderPass.h"

#include "file/BinaryPrimitives.h"
#include "file/TextBinary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "video/ColorValues.h"
#include "video/TextureAccess.h"
#include "video/TextureAnimationAccess.h"

namespace video {

namespace {

struct Keys {
  Symbol texture = Symbol::intern(L"texture");
  Symbol blend = Symbol::intern(L"blend");
  Symbol blendBehavior = Symbol::intern(L"blendBehavior");
  Symbol textureStyle = Symbol::intern(L"textureStyle");
  Symbol color = Symbol::intern(L"color");
  Symbol lit = Symbol::intern(L"lit");
  Symbol cull = Symbol::intern(L"cull");
  Symbol depthTest = Symbol::intern(L"depthTest");
  Symbol depthWrite = Symbol::intern(L"depthWrite");
  Symbol depthFunction = Symbol::intern(L"depthFunction");
  Symbol alphaTest = Symbol::intern(L"alphaTest");
  Symbol alphaFunction = Symbol::intern(L"alphaFunction");
  Symbol alphaReference = Symbol::intern(L"alphaReference");
  Symbol textureAnimation = Symbol::intern(L"textureAnimation");
};

// The keys are interned once, at the first call, and shared by read and write.
const Keys &keys() {
  static const Keys k;
  return k;
}

// A keyword of one of the render-state tables: a word outside its table is
// said and leaves the field as it was (the value indexes the GL tables).
template <typename Known>
void readKeyword(const quip::Dictionary &d, Symbol key, const quip::Owner &owner,
                 const wchar_t *what, Known known) {
  // An absent or wrongly typed key leaves the field alone. Only a symbol that the callback rejects
  // brings a warning.
  if (const quip::Token *token = quip::typedKey(d, key, quip::TYPE_SYMBOL, owner))
    if (!known(token->symbol()))
      quip::warnKey(owner, key, String(L"is not ") + what + L": " + token->toReportString());
}

void readCompare(const quip::Dictionary &d, Symbol key, int &out, const quip::Owner &owner) {
  readKeyword(d, key, owner, L"a comparison", [&out](Symbol word) {
    // A value at or past COMPARE_COUNT is no comparison, so out keeps its old value.
    const int function = compareFromSymbol(word);
    if (function >= COMPARE_COUNT)
      return false;
    out = function;
    return true;
  });
}

// For example, a stored 99 becomes the fallback rather than an index past the comparison tables.
int validCompare(uint32_t value, int fallback) {
  return value < COMPARE_COUNT ? int(value) : fallback;
}

animation::AnimationDefinition *copyOf(const animation::AnimationDefinition *animation) {
  TextureAnimationAccess *access = TextureAnimationAccess::instance();
  // With no access, the copy carries no animation.
  return animation && access ? access->copy(*animation) : nullptr;
}

void destroy(animation::AnimationDefinition *animation) {
  if (!animation)
    return;
  if (TextureAnimationAccess *access = TextureAnimationAccess::instance())
    access->destroy(animation);
}

} // namespace

// Duplicates the animation definition, so that each pass releases only its own.
RenderPass::RenderPass(const RenderPass &other)
    : time(other.time), texture(other.texture), blend(other.blend),
      blendBehavior(other.blendBehavior), textureStyle(other.textureStyle), color(other.color),
      lit(other.lit), cull(other.cull), depthTest(other.depthTest), depthWrite(other.depthWrite),
      depthFunction(other.depthFunction), alphaTest(other.alphaTest),
      alphaFunction(other.alphaFunction), alphaReference(other.alphaReference),
      animationState(other.animationState), m_textureAnimation(copyOf(other.m_textureAnimation)) {}

RenderPass &RenderPass::operator=(const RenderPass &other) {
  if (this == &other)
    return *this;
  // The other's definition is duplicated before this one's is released. animationState is copied
  // as it stands, not evaluated again.
  animation::AnimationDefinition *copy = copyOf(other.m_textureAnimation);
  destroy(m_textureAnimation);
  time = other.time;
  texture = other.texture;
  blend = other.blend;
  blendBehavior = other.blendBehavior;
  textureStyle = other.textureStyle;
  color = other.color;
  lit = other.lit;
  cull = other.cull;
  depthTest = other.depthTest;
  depthWrite = other.depthWrite;
  depthFunction = other.depthFunction;
  alphaTest = other.alphaTest;
  alphaFunction = other.alphaFunction;
  alphaReference = other.alphaReference;
  animationState = other.animationState;
  m_textureAnimation = copy;
  return *this;
}

RenderPass::~RenderPass() { destroy(m_textureAnimation); }

// Assigns a fresh pass, so any animation is released through operator=.
void RenderPass::setDefaults() { *this = RenderPass(); }

void RenderPass::setTime(double seconds) {
  time = seconds;
  // Both a definition and the access are needed: otherwise only the time changes.
  if (m_textureAnimation)
    if (TextureAnimationAccess *access = TextureAnimationAccess::instance())
      access->evaluate(*m_textureAnimation, animationState, time);
}

void RenderPass::setTextureAnimation(animation::AnimationDefinition *animation) {
  // Storing the same pointer again must not release it, or the pass would keep a released
  // definition.
  if (animation == m_textureAnimation)
    return;
  destroy(m_textureAnimation);
  m_textureAnimation = animation;
}

void RenderPass::setTextureByName(const Database &database, Symbol name) {
  // An empty name clears the texture instead of looking it up.
  texture = name.isEmpty() ? nullptr : findTexture(database, name);
}

bool RenderPass::drawsOpaque() const {
  // For example, a colour alpha of 0.9, or any blend but normal, is not opaque whatever the
  // texture.
  if (color.a < 1.0f || blend != BLEND_NORMAL)
    return false;
  return textureIsOpaque(texture);
}

bool RenderPass::needsBlending() const {
  // The default decides by opacity and "enable" always blends. Every other value, including one
  // outside the table, never blends.
  switch (blendBehavior) {
  case ENABLE_DEFAULT:
    return !drawsOpaque();
  case ENABLE_ENABLE:
    return true;
  default:
    return false;
  }
}

bool RenderPass::operator==(const RenderPass &o) const {
  // Animated passes must also share their animation state. The definitions themselves and time are
  // not compared.
  if ((m_textureAnimation != nullptr) != (o.m_textureAnimation != nullptr))
    return false;
  if (m_textureAnimation && animationState != o.animationState)
    return false;
  return texture == o.texture && blend == o.blend && blendBehavior == o.blendBehavior &&
         textureStyle == o.textureStyle && color == o.color && lit == o.lit && cull == o.cull &&
         depthTest == o.depthTest && depthWrite == o.depthWrite &&
         depthFunction == o.depthFunction && alphaTest == o.alphaTest &&
         alphaFunction == o.alphaFunction && alphaReference == o.alphaReference;
}

String readerOf(const String &owner, const wchar_t *kind) {
  // An explicit owner text wins. Otherwise the read scopes lead: scopes "Level" and kind "render
  // pass" give "Level: render pass".
  if (!owner.isEmpty())
    return owner;
  String scopes = quip::ReadContext::owner();
  return scopes.isEmpty() ? String(kind) : scopes + L": " + kind;
}

namespace {

String readerText(const void *owner, const wchar_t *kind) {
  return readerOf(static_cast<const quip::Owner *>(owner)->text(), kind);
}

} // namespace

quip::Owner lazyReaderOf(const quip::Owner &owner, const wchar_t *kind, const wchar_t *suffix) {
  // readerText builds the text only when it is called, so passes read without warnings never build
  // it.
  return quip::Owner(&readerText, &owner, kind, suffix);
}

void RenderPass::read(const Database &database, const quip::Dictionary &d,
                      const quip::Owner &owner) {
  const Keys &k = keys();
  const quip::Owner who = lazyReaderOf(owner, L"render pass");
  if (const quip::Token *token = quip::typedKey(d, k.texture, quip::TYPE_SYMBOL, who))
    setTextureByName(database, token->symbol());
  readKeyword(d, k.blend, who, L"a blend mode", [this](Symbol word) {
    // A word outside the table is said and kept: it draws as normal.
    blend = blendFromSymbol(word);
    return blend < BLEND_COUNT;
  });
  readKeyword(d, k.blendBehavior, who, L"a blend behaviour", [this](Symbol word) {
    // A word outside the table is said and kept: it behaves as "disable".
    blendBehavior = enableFromSymbol(word);
    return blendBehavior < ENABLE_COUNT;
  });
  readKeyword(d, k.textureStyle, who, L"a texture style", [this](Symbol word) {
    const uint32_t style = textureStyleFromSymbol(word);
    // A word counts only if the style it yields maps back to that same word.
    if (textureStyleSymbol(style) != word)
      return false;
    textureStyle = style;
    return true;
  });
  quip::readShaped(d, k.color, color, who, L"four numbers");
  quip::readTruthKey(d, k.lit, lit, who);
  quip::readTruthKey(d, k.cull, cull, who);
  quip::readTruthKey(d, k.depthTest, depthTest, who);
  quip::readTruthKey(d, k.depthWrite, depthWrite, who);
  readCompare(d, k.depthFunction, depthFunction, who);
  quip::readTruthKey(d, k.alphaTest, alphaTest, who);
  readCompare(d, k.alphaFunction, alphaFunction, who);
  quip::readNumberKey(d, k.alphaReference, alphaReference, who);
  // Without the access, an animation key is skipped with no warning.
  if (const quip::Token *token =
          quip::typedKey(d, k.textureAnimation, quip::TYPE_DICTIONARY, who)) {
    if (TextureAnimationAccess *access = TextureAnimationAccess::instance()) {
      setTextureAnimation(access->load(token->dictionary()));
      // Evaluates the new definition at the pass's current time, so animationState matches it at
      // once.
      setTime(time);
    }
  }
}

void RenderPass::write(quip::Dictionary &d) const {
  const Keys &k = keys();
  // A texture whose name is empty writes no key, so it reads back as no texture.
  if (texture) {
    Symbol name = textureName(texture);
    if (!name.isEmpty())
      d.set(k.texture, quip::Token(name, false));
  }
  // A blend mode outside the table draws as normal, so it writes nothing.
  if (blend != BLEND_NORMAL && !blendSymbol(blend).isEmpty())
    d.set(k.blend, quip::Token(blendSymbol(blend), true));
  // An enable mode outside the table behaves as "disable".
  if (blendBehavior != ENABLE_DEFAULT) {
    // An out-of-table value writes "disable", which is how it behaves.
    Symbol keyword = enableSymbol(blendBehavior);
    d.set(k.blendBehavior,
          quip::Token(keyword.isEmpty() ? enableSymbol(ENABLE_DISABLE) : keyword, true));
  }
  if (textureStyle != textureStyle::NORMAL) {
    Symbol keyword = textureStyleSymbol(textureStyle);
    if (!keyword.isEmpty())
      d.set(k.textureStyle, quip::Token(keyword, true));
  }
  // Only values that differ from what a missing key implies are written. Lit, cull and the depth
  // flags are written only when false, alpha test only when true.
  if (!(color == math::Color(1.0f, 1.0f, 1.0f, 1.0f)))
    d.set(k.color, colorToken(color));
  if (!lit)
    d.set(k.lit, quip::toToken(false));
  if (!cull)
    d.set(k.cull, quip::toToken(false));
  if (!depthTest)
    d.set(k.depthTest, quip::toToken(false));
  if (!depthWrite)
    d.set(k.depthWrite, quip::toToken(false));
  // A comparison outside the table writes nothing, so it reads back as the default.
  if (depthFunction != COMPARE_LESS_OR_EQUAL && depthFunction < COMPARE_COUNT)
    d.set(k.depthFunction, quip::Token(compareSymbol(depthFunction), false));
  if (alphaTest)
    d.set(k.alphaTest, quip::toToken(true));
  if (alphaFunction != COMPARE_ALWAYS && alphaFunction < COMPARE_COUNT)
    d.set(k.alphaFunction, quip::Token(compareSymbol(alphaFunction), false));
  if (alphaReference != 0.0f)
    d.set(k.alphaReference, quip::Token(alphaReference));
  if (m_textureAnimation) {
    if (TextureAnimationAccess *access = TextureAnimationAccess::instance()) {
      quip::Dictionary animation;
      access->save(*m_textureAnimation, animation);
      // An animation that saves an empty dictionary writes no key.
      if (!animation.isEmpty())
        d.set(k.textureAnimation, quip::Token(animation));
    }
  }
}

bool RenderPass::readBinary(const Database &database, file::ByteProducer &in) {
  // Every field goes to a local first, so a short record leaves the pass as it was.
  float readTime = 0.0f;
  Symbol name;
  uint32_t readBlend = 0, behavior = 0, style = 0, depthFn = 0, alphaFn = 0;
  float r = 0, g = 0, b = 0, a = 0, reference = 0;
  bool readLit = false, readCull = false, readDepthTest = false, readDepthWrite = false;
  bool readAlphaTest = false, hasAnimation = false;
  file::read(readTime, in);
  file::read(name, in);
  file::read(readBlend, in);
  file::read(behavior, in);
  file::read(style, in);
  file::read(r, in);
  file::read(g, in);
  file::read(b, in);
  file::read(a, in);
  file::read(readLit, in);
  file::read(readCull, in);
  file::read(readDepthTest, in);
  file::read(readDepthWrite, in);
  file::read(depthFn, in);
  file::read(readAlphaTest, in);
  file::read(alphaFn, in);
  file::read(reference, in);
  file::read(hasAnimation, in);
  // Overrun is checked once, after all fixed-size fields.
  if (in.overrun())
    return false;
  animation::AnimationDefinition *animation = nullptr;
  if (hasAnimation) {
    TextureAnimationAccess *access = TextureAnimationAccess::instance();
    animation = access ? access->read(in) : nullptr;
    // A missing access, a failed read or a short stream releases any partial definition and fails
    // with the pass unchanged.
    if (!animation || in.overrun()) {
      destroy(animation);
      return false;
    }
  }
  setTextureByName(database, name);
  blend = int(readBlend);
  blendBehavior = int(behavior);
  textureStyle = style;
  color = math::Color(r, g, b, a);
  lit = readLit;
  cull = readCull;
  depthTest = readDepthTest;
  depthWrite = readDepthWrite;
  // Comparisons outside the table fall back to their defaults. Blend, behaviour and style are
  // stored as read.
  depthFunction = validCompare(depthFn, COMPARE_LESS_OR_EQUAL);
  alphaTest = readAlphaTest;
  alphaFunction = validCompare(alphaFn, COMPARE_ALWAYS);
  alphaReference = reference;
  setTextureAnimation(animation);
  // With no animation, the state is cleared rather than kept from before.
  if (!animation)
    animationState.reset();
  // Evaluates any loaded animation at the stored time.
  setTime(readTime);
  return true;
}

void RenderPass::writeBinary(file::ByteReceiver &out) const {
  // Its f32, as the record has always held it: passes are written by the
  // tools, before any play.
  file::write(float(time), out);
  // The field order here must match readBinary exactly.
  file::write(textureName(texture), out);
  file::write(uint32_t(blend), out);
  file::write(uint32_t(blendBehavior), out);
  file::write(textureStyle, out);
  file::write(color.r, out);
  file::write(color.g, out);
  file::write(color.b, out);
  file::write(color.a, out);
  file::write(lit, out);
  file::write(cull, out);
  file::write(depthTest, out);
  file::write(depthWrite, out);
  file::write(uint32_t(depthFunction), out);
  file::write(alphaTest, out);
  file::write(uint32_t(alphaFunction), out);
  file::write(alphaReference, out);
  TextureAnimationAccess *access = TextureAnimationAccess::instance();
  // Without the access the flag is written false, so the record carries no animation and reads
  // back without one.
  bool hasAnimation = m_textureAnimation && access;
  file::write(hasAnimation, out);
  if (hasAnimation)
    access->write(*m_textureAnimation, out);
}

} // namespace video

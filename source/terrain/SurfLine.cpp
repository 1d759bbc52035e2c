/*
 * Reads and writes surf lines and their loops as quip dictionaries. SurfLine::read takes an
 * optional "renderPass" dictionary and a "loop" array, reading each dictionary element as a
 * SurfLoop. SurfLoop::read takes its "inner" and "outer" point arrays through readPoints and then
 * recomputes the segment lengths. Writing goes the other way: empty point lists and an empty pass
 * write no key. addLoop builds a loop from points given in code rather than read.
 */
#include "terrain/SurfLine.h"

#include "error/Report.h"
#include "file/Database.h"
#include "math/SplinePoints.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"

namespace terrain {

namespace {

// Interned once, on the first call of keys(), through the function-local static below.
struct Keys {
  Symbol renderPass = Symbol::intern(L"renderPass");
  Symbol loop = Symbol::intern(L"loop");
  Symbol inner = Symbol::intern(L"inner");
  Symbol outer = Symbol::intern(L"outer");
};

const Keys &keys() {
  static const Keys k;
  return k;
}

// A list of points: an array of three-number arrays. A value of another
// type, or an element that is no point of finite numbers, is said and
// leaves the list as it was.
void readPoints(const quip::Dictionary &d, Symbol key, container::Vector<math::Vector3> &out,
                const String &owner) {
  // Null when the key is absent or holds another type; either way the list is left untouched.
  const quip::Token *token = quip::typedKey(d, key, quip::TYPE_ARRAY, owner);
  if (!token)
    return;
  const quip::Array &list = token->array();
  // Points collect in a separate vector, so a bad element at any index leaves the caller's list
  // exactly as it was.
  container::Vector<math::Vector3> read;
  read.reserve(list.count());
  for (uint32_t i = 0; i < list.count(); ++i) {
    math::Vector3 point;
    if (!point.fromToken(list[i]) || !math::finitePoint(point)) {
      quip::warnKey(owner, key,
                    String::format(L"element %u is not a point of three finite numbers: ", i) +
                        list[i].toReportString());
      return;
    }
    read.push(point);
  }
  math::warnLongPoints(owner, key, list, 3);
  // Replaces the list only once every element has passed; an empty array gives an empty list.
  out = std::move(read);
}

void writePoints(quip::Dictionary &d, Symbol key, const container::Vector<math::Vector3> &points) {
  // No key for an empty list, so reading it back keeps whatever list the reader held before
  // instead of clearing it.
  if (points.isEmpty())
    return;
  quip::Array list(points.size());
  for (uint32_t i = 0; i < points.size(); ++i)
    list.set(quip::toToken(points[i]), i);
  d.set(key, quip::Token(list, false));
}

} // namespace

void SurfLoop::read(const quip::Dictionary &d, const String &owner) {
  readPoints(d, keys().inner, inner, owner);
  readPoints(d, keys().outer, outer, owner);
  // Runs even when neither key was present, so the lengths always match the current inner list.
  computeSegmentLengths();
}

void SurfLoop::write(quip::Dictionary &d) const {
  writePoints(d, keys().inner, inner);
  writePoints(d, keys().outer, outer);
}

void SurfLoop::computeSegmentLengths() {
  segmentLengths.clear();
  uint32_t n = inner.size();
  // The modulo closes the loop: with three points the lengths are 0 to 1, 1 to 2 and 2 back to 0.
  // One point gives one length of 0; no points give none. The outer points play no part.
  for (uint32_t i = 0; i < n; ++i)
    segmentLengths.push((inner[(i + 1) % n] - inner[i]).length());
}

void SurfLine::read(const Database *database, const quip::Dictionary &d, const String &owner) {
  const Keys &k = keys();
  const quip::Token *token = quip::typedKey(d, k.renderPass, quip::TYPE_DICTIONARY, owner);
  // Without a database a present "renderPass" is skipped and the pass keeps its state.
  if (token && database)
    renderPass.read(*database, token->dictionary(), owner + L" render pass");
  token = quip::typedKey(d, k.loop, quip::TYPE_ARRAY, owner);
  if (token) {
    // Loops are cleared only when "loop" is an array; a missing or mistyped key keeps the old
    // loops.
    loops.clear();
    const quip::Array &list = token->array();
    for (uint32_t i = 0; i < list.count(); ++i) {
      if (!list[i].isDictionary()) {
        framework::reportWarning(__FILE__, __LINE__, __func__,
                                 owner + String::format(L": loop %u is not a dictionary: ", i) +
                                     list[i].toReportString() + L" (an element of \"loop\")");
        // A skipped element leaves no gap, so the index in the warning labels is the element's
        // place in the array, not its place in the loops.
        continue;
      }
      // A fresh loop, so an element without "inner" or "outer" gives an empty list there.
      SurfLoop loop;
      loop.read(list[i].dictionary(), owner + String::format(L": loop %u", i));
      loops.push(loop);
    }
  }
}

void SurfLine::write(quip::Dictionary &d) const {
  const Keys &k = keys();
  quip::Dictionary pass;
  renderPass.write(pass);
  if (!pass.isEmpty())
    d.set(k.renderPass, quip::Token(pass));
  // No "loop" key when there are no loops, so reading back keeps the reader's existing loops.
  if (loops.isEmpty())
    return;
  quip::Array list(loops.size());
  for (uint32_t i = 0; i < loops.size(); ++i) {
    quip::Dictionary loop;
    writePoints(loop, k.inner, loops[i].inner);
    writePoints(loop, k.outer, loops[i].outer);
    list.set(quip::Token(loop), i);
  }
  d.set(k.loop, quip::Token(list, false));
}

void SurfLine::addLoop(const container::Vector<math::Vector3> &inner,
                       const container::Vector<math::Vector3> &outer) {
  SurfLoop loop;
  loop.inner = inner;
  loop.outer = outer;
  // Lengths are computed here, as read() does, so loops added in code and loops read from data
  // look alike.
  loop.computeSegmentLengths();
  loops.push(loop);
}

} // namespace terrain

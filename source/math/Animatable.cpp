/*
 * Reads named animation channels from a "channels" dictionary and hands each one to setChannel.
 * The base class keeps none of them.
 */
#include "math/Animatable.h"
#include "math/Channel.h"
#include "math/KeyRead.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

namespace math {

// A missing "channels" key counts as success. A value that is not a dictionary gives false, and a
// bad entry gives false while the other entries still load.
bool Animatable::load(const quip::Dictionary &dict) {
  const Symbol channelsKey = SYM(L"channels");
  if (!dict.lookup(channelsKey))
    return true;
  const quip::Dictionary *named = dictionaryKey(dict, channelsKey);
  if (!named)
    return false;
  quip::Array keys = named->keys();
  bool ok = true;
  for (unsigned i = 0; i < keys.count(); ++i) {
    Symbol key = keys[i].symbol();
    const quip::Dictionary *entry = dictionaryKey(*named, key);
    if (!entry) {
      ok = false;
      continue;
    }
    const String label = String(L"channel ") + key.text();
    // Scopes read warnings to this channel, e.g. "channel alpha", for this iteration only.
    quip::ReadContext channelScope(label);
    Channel *channel = new Channel;
    if (!channel->load(*entry))
      ok = false;
    // The channel is handed over even when its load failed. The base getChannel returns null, so
    // without an override every entry is reported as unknown.
    setChannel(key, channel);
    // A name the object has no channel of: the channel was not kept.
    if (!getChannel(key)) {
      warnRead(L"no such channel; not read");
      ok = false;
    }
  }
  return ok;
}

Channel *Animatable::getChannel(Symbol) const { return nullptr; }

// Takes ownership and deletes the channel at once.
void Animatable::setChannel(Symbol, Channel *channel) { delete channel; }

} // namespace math

#pragma once
// A handle on a shared, reference-counted table from Symbol to token. The
// table grows on its number of occupied buckets (11 buckets, threshold 5, then
// doubled); a frozen table refuses new keys but still replaces values.
//
// A dictionary built with its few keys known (a record) keeps them in its
// body, in the order they came, with no bucket table: it behaves as the
// 11-bucket table it stands for (the same keys in the same order, the same
// growth), and becomes that table, in place, when a key comes that the table
// would grow for, or that finds no room, or when it goes onto a dictionary
// stack (whose bindings are held by their places, which must not move).

#include "container/Hash.h"
#include "quip/BodyRelease.h"
#include "quip/Limits.h"
#include "xstring/Symbol.h"

#include <cstdint>

namespace quip {

class Token;
class Array;
enum Type : uint8_t;

struct DictionaryEntry;

// Counts the changes to where names are bound: a key added to or removed from
// a dictionary that is on some interpreter's dictionary stack, a handle moved
// to another body, a dictionary pushed or popped. A cached name resolution
// holds while it is unchanged. Dictionaries used as data (records, tables)
// are on no dictionary stack: their keys come and go without forgetting
// every interpreter's cached names.
extern uint64_t g_bindingEpoch;
inline void bindingsChanged() { ++g_bindingEpoch; }

// The bucket table of a dictionary that has one.
struct DictionaryTable {
  DictionaryEntry **buckets;
  uint32_t bucketCount;
  uint32_t usedBuckets;
  uint32_t threshold;
  // The bytes of the body's own block, as counted (see bodyBytes).
  uint32_t bodyBytes;
  // bucketCount's reciprocal for a division-free modulo (see bucketOf).
  uint64_t reciprocal;
  // What the last keyed access learnt: the entry it found, or the key it
  // found absent (its identity). A script's accesses to one key come in runs
  // ("hasKey", then "lookup", then "insert"): the later ones walk no chain.
  DictionaryEntry *recent;
  const void *absent;

  static uint64_t reciprocalOf(uint32_t divisor) { return UINT64_MAX / divisor + 1; }
  // hash % bucketCount, exactly, by multiplication: name look-up is the
  // interpreter's hottest path.
  uint32_t bucketOf(uint32_t hash) const {
    uint64_t low = reciprocal * hash;
    return uint32_t((static_cast<unsigned __int128>(low) * bucketCount) >> 64);
  }
};

// A key and its value held in the body of a dictionary of a few keys.
struct SmallEntry;

// The body: this head, then either the table (room 0) or room places for
// entries, the first entries of them in use, oldest first.
struct DictionaryBody {
  // The holders less one, armed or not (quip/BodyRelease.h).
  uint32_t references;
  // How many dictionary-stack handles hold this body; only a change to such
  // a body can change what a name resolves to.
  uint32_t scopes;
  // Keys held; at kMaxDictionaryKeys no new key is taken.
  uint32_t entries;
  // How deeply the ")" builder nested containers below this body, with
  // kListedBody while listed for the next collection of dropped rings.
  uint16_t builtDepth;
  uint8_t frozen;
  // Places for entries in the body; 0 when it holds a table.
  uint8_t room;

  DictionaryTable *table() { return reinterpret_cast<DictionaryTable *>(this + 1); }
  const DictionaryTable *table() const {
    return reinterpret_cast<const DictionaryTable *>(this + 1);
  }
  SmallEntry *places() { return reinterpret_cast<SmallEntry *>(this + 1); }
  const SmallEntry *places() const { return reinterpret_cast<const SmallEntry *>(this + 1); }
};
static_assert(sizeof(DictionaryBody) == 16);

// A body an armed count's letting go left held (quip/HeldValues.h).
void listLetGo(DictionaryBody *body);

// The warning for a key whose value is of another type than its reader
// expects: "<file>: <object>: <key>: <value>.\nValue <value> is type
// '<type>', should be type '<expected>'.", the file and object from the
// reading scopes open (quip/ReadContext.h).
void reportWrongType(Symbol key, const Token &value, Type expected);
// The warning for a truth value that is a symbol but neither "true" nor
// "false" (read as true, as every token but "false" is).
void reportNotTruth(Symbol key, const Token &value);

class Dictionary {
public:
  Dictionary();
  // An empty dictionary with room in its body for the given number of keys
  // (at most kMostKeysInBody; more makes a table at once).
  struct Room {
    uint32_t keys;
  };
  explicit Dictionary(Room room);
  static constexpr uint32_t kMostKeysInBody = 8;
  Dictionary(const Dictionary &other) : m_body(other.m_body) { ++m_body->references; }
  // A moved-from handle may only be assigned to or destroyed.
  Dictionary(Dictionary &&other) noexcept : m_body(other.m_body) { other.m_body = nullptr; }
  ~Dictionary() {
    if (m_body)
      letGo(m_body);
  }
  // Lets go of the body when another handle holds it too (true), which frees
  // nothing: the handle is then dropped without its destructor (its token
  // emptied). False, nothing done, when this is the last handle.
  bool leaveShared() {
    // An armed count is negative: its letting go takes the whole path.
    if (int32_t(m_body->references) < 1)
      return false;
    --m_body->references;
    return true;
  }
  Dictionary &operator=(const Dictionary &other);
  Dictionary &operator=(Dictionary &&other) noexcept;

  // The stored value, or null.
  inline Token *lookup(Symbol key) const;
  // The same for a script's keyed access, remembering what it learns for
  // the next access to the same key (the name look-up keeps to lookup).
  inline Token *find(Symbol key) const;
  // find() for a reader that remembers where a body of few keys held the
  // key (place), looked at first, and learns it anew when it moved: a key
  // found at its place is the key's entry, whatever came or went since.
  inline Token *findNear(Symbol key, uint32_t &place) const;
  // The value when it is of the expected type. A value of another type is
  // not returned: it is reported (reportWrongType) and counts as absent, so
  // that no reader takes a number's bits for a name or a list.
  Token *lookupTyped(Symbol key, Type expected) const;
  // False only when the key is absent from a frozen or a full body. An
  // array or a dictionary stored is listed for the next collection of
  // dropped rings (quip/HeldValues.h): it may close one.
  bool set(Symbol key, const Token &value);
  // set() into a body no value holds (one on the dictionary stack alone,
  // which no script can hold, or one its maker is filling): it closes no
  // ring, and nothing is listed.
  bool setUnlisted(Symbol key, Token &&value);
  // A builder's new record: a body with Room for count keys, given its
  // depth as by setBuiltDepthOfNew(), then setUnlisted() of count pairs of a
  // name and a value, the last pair first, count at most kMostFewPairs: so
  // few keys always have a place, and the table they stand for never grows.
  // A key given again takes the value of the pair stored last; what it held
  // goes back to the pair's value. movedAll tells that no key came twice:
  // every value was moved out, its slot left empty.
  struct FewPairs {
    Token *pairs;
    uint32_t count;
    uint16_t depth;
  };
  Dictionary(FewPairs few, bool &movedAll);
  static constexpr uint32_t kMostFewPairs = 5;
  static_assert(kMostFewPairs <= kMostKeysInBody);
  // The same, taking the value over (a string's text is not copied).
  bool set(Symbol key, Token &&value);
  // set() for a body on one interpreter's dictionary stack alone, whose
  // bindings that interpreter follows itself: no epoch moves. The stored
  // value's place, or null when the key was refused; added tells a new key.
  // Nothing is listed, as by setUnlisted().
  Token *setFollowed(Symbol key, Token &&value, bool &added);
  bool remove(Symbol key);
  bool isEmpty() const { return m_body->entries == 0; }
  // Every key as an executable symbol, in bucket order (newest first in a bucket).
  Array keys() const;
  // Stores every entry of the other, or, when its new keys would overfill
  // this one, none of them (false).
  bool merge(const Dictionary &other);
  // Lets go of the body (other handles keep it) and takes a new empty one.
  void clear();
  void freeze() { m_body->frozen = 1; }
  bool isFrozen() const { return m_body->frozen != 0; }
  // Refuses new keys for want of room (a frozen body refuses them anyway).
  bool isFull() const { return !m_body->frozen && m_body->entries >= kMaxDictionaryKeys; }
  // Marks the body as held (or no longer held) by a dictionary stack; the
  // handle doing so must not be moved to another body meanwhile.
  void enterScope() {
    if (m_body->room)
      makeTable(false);
    ++m_body->scopes;
  }
  void leaveScope() { --m_body->scopes; }

  uint32_t bucketCount() const {
    return m_body->room ? kFirstBuckets : m_body->table()->bucketCount;
  }
  uint32_t usedBuckets() const;
  uint32_t growThreshold() const {
    return m_body->room ? kFirstThreshold : m_body->table()->threshold;
  }
  // Whether the keys are held in the body, with no table.
  bool keepsKeysInBody() const { return m_body->room != 0; }
  uint32_t count() const { return m_body->entries; }
  bool sameBody(const Dictionary &other) const { return m_body == other.m_body; }
  const DictionaryBody *body() const { return m_body; }
  uint16_t builtDepth() const { return m_body->builtDepth & ~kBodyFlags; }
  // The depth of a builder's new body, plain (kPlainBody) when it nests
  // nothing.
  void setBuiltDepthOfNew(uint16_t depth) { m_body->builtDepth = depth ? depth : kPlainBody; }
  // Where value is stored into this body by a way that does not list it
  // itself: lists it (listStored, quip/Token.h).
  inline void noteStored(const Token &value);
  uint32_t references() const { return holdersOf(m_body->references); }
  // As Array::letGo().
  [[gnu::always_inline]] static void letGo(DictionaryBody *body) {
    if (__builtin_expect(int32_t(--body->references) < 0, 0))
      destroy(body);
  }

  // Visits every entry in key order: f(Symbol, Token&).
  template <typename F> void forEach(F &&f) const { forEachIn(m_body, f); }
  // The same for a body reached without a handle.
  template <typename F> static void forEachIn(DictionaryBody *body, F &&f);
  // Whether test(const Token&) holds for any value, tried in no set order
  // (a check that reports nothing is spared the ordering).
  template <typename F> bool anyValue(F &&test) const;

private:
  static constexpr uint32_t kFirstBuckets = 11;
  static constexpr uint32_t kFirstThreshold = kMostFewPairs;
  inline DictionaryEntry *findEntry(Symbol key) const;
  inline SmallEntry *findPlace(Symbol key) const;
  // The bucket a key falls in while the dictionary stands for its first table.
  static uint32_t firstBucketOf(Symbol key) { return container::hash(key) % kFirstBuckets; }
  // Of keys held in the body, the first table's buckets they fall in, a bit each.
  uint32_t firstBucketsUsed() const;
  // Turns keys held in the body into the table they stand for; charged
  // against the budget (which may throw, the body as it was) or only counted.
  void makeTable(bool charged);
  // The stored value's place, or null when the key was refused.
  template <typename Value>
  Token *store(Symbol key, Value &&value, bool followed = false, bool *added = nullptr,
               bool listed = true);
  // Whether a new key can join those held in the body.
  bool roomFor(Symbol key) const;
  // A new key's entry in the table.
  template <typename Value> Token *addToTable(Symbol key, Value &&value);
  // As Array::destroy().
  static void destroy(DictionaryBody *body);
  friend class HeldValues;
  void grow();

  DictionaryBody *m_body;
};

} // namespace quip

#include "quip/Token.h"

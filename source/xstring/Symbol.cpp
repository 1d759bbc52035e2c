#include "xstring/Symbol.h"

#include <algorithm>
#include <cwchar>
#include <mutex>
#include <random>

namespace {

// The table doubles as it fills (one text per bucket on average), and the
// hash is keyed by a seed drawn once per process: texts chosen to land in one
// chain cannot be known in advance, so interning stays fast for any input.
// Callers never see the bucket order (they sort). It starts small: a tool
// running one script interns a few hundred names, and a table of zeroed
// buckets is resident memory from the start.
constexpr uint32_t kFirstBuckets = 1024;

struct Node {
  wchar_t *text;
  uint64_t hash;
  Node *next;
};

// Texts and their nodes are carved from blocks made with the table, so that
// a name seen for the first time in the middle of play (a sound, a state)
// does not reach the heap: an idle frame stays free of allocations. A text
// too long for a block's share gets a block of its own.
constexpr size_t kBlockBytes = 256 * 1024;

struct alignas(Node) Block {
  Block *previous;
  size_t used;
  size_t size;
  // The carved bytes follow the header.
  unsigned char *bytes() { return reinterpret_cast<unsigned char *>(this + 1); }
};

Block *g_block = nullptr;

Block *newBlock(size_t bytes, Block *previous) {
  void *memory = ::operator new(sizeof(Block) + bytes);
  Block *block = static_cast<Block *>(memory);
  block->previous = previous;
  block->used = 0;
  block->size = bytes;
  return block;
}

// Room for a node followed by its text of n characters and the terminator.
Node *carveNode(size_t n) {
  const size_t need =
      (sizeof(Node) + (n + 1) * sizeof(wchar_t) + alignof(Node) - 1) & ~(alignof(Node) - 1);
  if (need > kBlockBytes / 4) {
    // Kept behind the current block so that it stays the one carved from.
    Block *own = newBlock(need, g_block->previous);
    g_block->previous = own;
    own->used = need;
    return reinterpret_cast<Node *>(own->bytes());
  }
  if (g_block->used + need > g_block->size)
    g_block = newBlock(kBlockBytes, g_block);
  Node *node = reinterpret_cast<Node *>(g_block->bytes() + g_block->used);
  g_block->used += need;
  return node;
}

// The score-request threads intern a few names of their own, so the table is
// guarded; the lock is only taken on interning, never on comparing.
std::mutex &tableMutex() {
  static std::mutex *m = new std::mutex;
  return *m;
}

Node **g_buckets = nullptr;
uint32_t g_bucketCount = 0;
uint32_t g_count = 0;
uint64_t g_characters = 0;
uint64_t g_seed = 0;

// Two characters a step: keys made by scripts ("session-1234") are hashed at
// every look-up, and the multiply chain is the cost.
uint64_t internHash(const wchar_t *text, size_t &length) {
  uint64_t h = g_seed;
  const wchar_t *c = text;
  for (; c[0]; c += 2) {
    uint64_t pair = uint32_t(c[0]);
    if (c[1])
      pair |= uint64_t(uint32_t(c[1])) << 32;
    h = (h ^ pair) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 32;
    if (!c[1]) {
      ++c;
      break;
    }
  }
  length = size_t(c - text);
  h ^= length;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return h;
}

void createTable() {
  std::random_device device;
  g_seed = (uint64_t(device()) << 32 | device()) | 1;
  g_bucketCount = kFirstBuckets;
  g_buckets = new Node *[g_bucketCount]();
  g_count = 0;
  g_characters = 0;
  g_block = newBlock(kBlockBytes, nullptr);
}

void growTable() {
  uint32_t count = 2 * g_bucketCount;
  Node **buckets = new Node *[count]();
  for (uint32_t b = 0; b < g_bucketCount; ++b) {
    Node *node = g_buckets[b];
    while (node) {
      Node *next = node->next;
      Node *&head = buckets[node->hash & (count - 1)];
      node->next = head;
      head = node;
      node = next;
    }
  }
  delete[] g_buckets;
  g_buckets = buckets;
  g_bucketCount = count;
}

// The interned copy of the text, or null when it is new and bounded is set
// while the table is full.
const wchar_t *internText(const wchar_t *text, bool bounded) {
  if (!text)
    text = L"";
  std::lock_guard<std::mutex> lock(tableMutex());
  if (!g_buckets)
    createTable();
  size_t n = 0;
  uint64_t h = internHash(text, n);
  for (Node *node = g_buckets[h & (g_bucketCount - 1)]; node; node = node->next)
    if (node->hash == h && std::wcscmp(node->text, text) == 0)
      return node->text;
  if (bounded && (g_count >= Symbol::kMostNames || g_characters + n > Symbol::kMostCharacters))
    return nullptr;
  if (g_count >= g_bucketCount)
    growTable();
  Node *node = carveNode(n);
  wchar_t *copy = reinterpret_cast<wchar_t *>(node + 1);
  std::wmemcpy(copy, text, n + 1);
  Node *&head = g_buckets[h & (g_bucketCount - 1)];
  *node = Node{copy, h, head};
  head = node;
  ++g_count;
  g_characters += n;
  return copy;
}

} // namespace

Symbol Symbol::intern(const wchar_t *text) { return Symbol(internText(text, false)); }

bool Symbol::tryIntern(const wchar_t *text, Symbol &out) {
  const wchar_t *interned = internText(text, true);
  if (!interned)
    return false;
  out = Symbol(interned);
  return true;
}

bool Symbol::find(const wchar_t *text, Symbol &out) {
  if (!text)
    text = L"";
  std::lock_guard<std::mutex> lock(tableMutex());
  if (!g_buckets)
    return false;
  size_t n = 0;
  uint64_t h = internHash(text, n);
  for (Node *node = g_buckets[h & (g_bucketCount - 1)]; node; node = node->next) {
    if (node->hash == h && std::wcscmp(node->text, text) == 0) {
      out = Symbol(node->text);
      return true;
    }
  }
  return false;
}

Symbol Symbol::emptySymbol() {
  static const Symbol empty = intern(L"");
  return empty;
}

void Symbol::releaseTable() {
  std::lock_guard<std::mutex> lock(tableMutex());
  if (!g_buckets)
    return;
  while (g_block) {
    Block *previous = g_block->previous;
    ::operator delete(g_block);
    g_block = previous;
  }
  delete[] g_buckets;
  g_buckets = nullptr;
  g_bucketCount = 0;
  g_count = 0;
  g_characters = 0;
}

void filterSymbols(container::Vector<Symbol> &symbols, const String &filter) {
  container::Vector<String> words;
  filter.lowerCased().split(String(L" ,"), words);
  if (words.isEmpty())
    return;
  for (uint32_t i = 0; i < symbols.size();) {
    String text = symbols[i].toString().lowerCased();
    bool keep = true;
    for (const String &word : words) {
      if (text.find(word) < 0) {
        keep = false;
        break;
      }
    }
    if (keep) {
      ++i;
    } else {
      symbols.removeSwap(i);
    }
  }
}

void sortSymbols(container::Vector<Symbol> &symbols) {
  // Stable, so equal texts keep their order as an exchange sort leaves them.
  std::stable_sort(symbols.data(), symbols.data() + symbols.size(),
                   [](Symbol a, Symbol b) { return std::wcscmp(a.text(), b.text()) < 0; });
}

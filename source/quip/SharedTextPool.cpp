#include "quip/Token.h"
#include "quip/ValueMemory.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUIP_PLAIN_TEXTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIP_PLAIN_TEXTS 1
#endif
#endif

namespace quip {

namespace {
int64_t blockBytes(uint32_t capacity) { return int64_t(capacity) * int64_t(sizeof(wchar_t)); }

// A text counts itself and its block from when it is made to when it is
// freed; one kept in the store for reuse stays counted, so a short string
// made and dropped at every step costs no count either.
SharedText *newText() {
  return makeCharged(sizeof(SharedText), [] { return new SharedText{String(), 1}; });
}

SharedText *newUnchargedText() {
  countValueBytes(sizeof(SharedText));
  return new SharedText{String(), 1};
}

void deleteText(SharedText *text) {
  refundValueBytes(int64_t(sizeof(SharedText)) + blockBytes(text->charged));
  delete text;
}
} // namespace

void chargeTextCapacity(SharedText *text) {
  const uint32_t capacity = text->text.capacity();
  const int64_t change = blockBytes(capacity) - blockBytes(text->charged);
  if (change > 0)
    chargeValueBytes(change);
  else
    refundValueBytes(-change);
  text->charged = capacity;
}

void countTextCapacity(SharedText *text) {
  const uint32_t capacity = text->text.capacity();
  countValueBytes(blockBytes(capacity) - blockBytes(text->charged));
  text->charged = capacity;
}

void chargeNewText(SharedText *text) {
  try {
    chargeTextCapacity(text);
  } catch (...) {
    giveSharedText(text);
    throw;
  }
}

#ifdef QUIP_PLAIN_TEXTS

// Under the address sanitizer every text is an allocation of its own, so
// that a use after the last reference is still caught.
SharedText *takeSharedText() { return newText(); }
SharedText *takeSharedTextUncharged() { return newUnchargedText(); }
void giveSharedText(SharedText *text) { deleteText(text); }
int64_t keptTextBytes() { return 0; }

#else

namespace {

// Enough for the pieces of a long split; a text block is kept only while it
// is short, so the store never holds more than a few hundred KiB.
constexpr uint32_t kKeptTexts = 1024;
constexpr uint32_t kKeptCapacity = 64;

struct KeptTexts {
  SharedText *texts[kKeptTexts];
  uint32_t count = 0;

  ~KeptTexts();
};

thread_local KeptTexts t_kept;
// Set once the thread's store is gone (tokens may still be let go while the
// program's statics are destroyed): texts are then freed at once.
thread_local bool t_keptClosed = false;

KeptTexts::~KeptTexts() {
  t_keptClosed = true;
  while (count)
    deleteText(texts[--count]);
}

// A kept text with one reference, or null when none is kept.
SharedText *takeKept() {
  if (t_keptClosed || !t_kept.count)
    return nullptr;
  SharedText *text = t_kept.texts[--t_kept.count];
  text->references = 1;
  return text;
}

} // namespace

SharedText *takeSharedText() {
  SharedText *text = takeKept();
  return text ? text : newText();
}

SharedText *takeSharedTextUncharged() {
  SharedText *text = takeKept();
  return text ? text : newUnchargedText();
}

void giveSharedText(SharedText *text) {
  if (!t_keptClosed) {
    KeptTexts &kept = t_kept;
    if (kept.count < kKeptTexts) {
      if (text->text.capacity() > kKeptCapacity) {
        text->text = String();
        chargeTextCapacity(text);
      } else {
        text->text.resize(0);
      }
      kept.texts[kept.count++] = text;
      return;
    }
  }
  deleteText(text);
}

int64_t keptTextBytes() {
  if (t_keptClosed)
    return 0;
  int64_t bytes = 0;
  for (uint32_t i = 0; i < t_kept.count; ++i)
    bytes += int64_t(sizeof(SharedText)) + blockBytes(t_kept.texts[i]->charged);
  return bytes;
}

#endif

} // namespace quip

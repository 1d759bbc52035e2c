#include "quip/Token.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUIP_PLAIN_TEXTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIP_PLAIN_TEXTS 1
#endif
#endif

namespace quip {

#ifdef QUIP_PLAIN_TEXTS

// Under the address sanitizer every text is an allocation of its own, so
// that a use after the last reference is still caught.
SharedText *takeSharedText() { return new SharedText{String(), 1}; }
void giveSharedText(SharedText *text) { delete text; }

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
    delete texts[--count];
}

} // namespace

SharedText *takeSharedText() {
  if (!t_keptClosed) {
    KeptTexts &kept = t_kept;
    if (kept.count) {
      SharedText *text = kept.texts[--kept.count];
      text->references = 1;
      return text;
    }
  }
  return new SharedText{String(), 1};
}

void giveSharedText(SharedText *text) {
  if (!t_keptClosed) {
    KeptTexts &kept = t_kept;
    if (kept.count < kKeptTexts) {
      if (text->text.capacity() > kKeptCapacity)
        text->text = String();
      else
        text->text.resize(0);
      kept.texts[kept.count++] = text;
      return;
    }
  }
  delete text;
}

#endif

} // namespace quip

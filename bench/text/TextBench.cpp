// Text: glyphs drawn through Font::drawString into the canvas's quad batch
// (the batch handed to a canvas that draws nothing, so the figure is the
// CPU's share), and a 2 KB rich-text mark-up parsed and laid out.

#include "support/AllocationCount.h"
#include "support/NullCanvas.h"

#include "billboard/Billboard2D.h"
#include "file/Database.h"
#include "framework/CorvaneDatabase.h"
#include "framework/Framework.h"
#include "surface/PixelBuffer.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "text/RichText.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/QuadBatch.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Hands every full batch to nothing.
class BatchCanvas : public testing_support::NullCanvas {
public:
  // Each quad is four vertices in the batch, so a batch of 224 vertices adds 56.
  long quads = 0;
  void drawQuadBatch(video::QuadBatch &batch) override { quads += batch.vertexCount() / 4; }
  // Skips NullCanvas's flush and runs video::Canvas's own.
  void flush() override { video::Canvas::flush(); }
};

TextureSimple *whiteTexture() {
  auto *pixels = new PixelBuffer;
  pixels->create(64, 64, PixelBuffer::RGBA8888);
  pixels->fill(255, 255, 255, 255);
  return new TextureSimple(nullptr, Symbol::intern(L"benchGlyphs"), pixels);
}

// Every printable character a box 8 wide and 12 high.
Font *printableFont(Texture *texture) {
  auto *font = new Font;
  font->setName(Symbol::intern(L"font"));
  font->setSpacing(1.0f);
  font->setMetrics(3.0f, 12.0f, 9.0f, 4.5f);
  // Codes 33 through 126 are printable ASCII without the space, so the font has 94 glyphs and the
  // space none.
  for (unsigned c = 33; c < 127; ++c) {
    auto *glyph = new Billboard2D;
    glyph->setTexture(texture);
    glyph->centered = false;
    glyph->size = math::Vector2(8.0f, 12.0f);
    glyph->storedOrigin = math::Vector2(0.0f, 3.0f);
    // 8/64 = 0.125 and 12/64 = 0.1875, so every glyph maps the texture's top-left 8 by 12 pixels;
    // corner 0 keeps its default.
    glyph->texCoords[1] = math::Vector2(0.0f, 0.1875f);
    glyph->texCoords[2] = math::Vector2(0.125f, 0.1875f);
    glyph->texCoords[3] = math::Vector2(0.125f, 0.0f);
    font->setGlyph(c, glyph);
  }
  return font;
}

void BM_DrawStringGlyphs(benchmark::State &state) {
  std::unique_ptr<TextureSimple> texture(whiteTexture());
  std::unique_ptr<Font> font(printableFont(texture.get()));
  BatchCanvas canvas;
  const String line(L"The quick brown fox jumps over the lazy dog; 0123456789!");
  // Only characters other than the space are counted: the line's 56 characters hold 9 spaces, so
  // glyphs is 47.
  uint32_t glyphs = 0;
  for (uint32_t i = 0; i < line.length(); ++i)
    glyphs += line[i] != L' ';
  Font::DrawSettings settings;
  settings.snapToPixel = true;
  // One untimed draw and flush first, so the growth the first use makes is kept out of the
  // allocation count.
  font->drawString(canvas, line, math::Vector2(10.0f, 20.0f), settings);
  canvas.flush();
  // Allocations are counted only across the timed loop.
  allocationCount = 0;
  allocationCounting = true;
  for (auto _ : state) {
    font->drawString(canvas, line, math::Vector2(10.0f, 20.0f), settings);
    canvas.flush();
  }
  allocationCounting = false;
  // Items are glyphs: 1,000 iterations report 47,000.
  state.SetItemsProcessed(int64_t(state.iterations()) * glyphs);
  state.counters["allocs_per_string"] =
      benchmark::Counter(double(allocationCount) / double(state.iterations()));
  // Keeps the quad count live so the drawing is not optimised away.
  benchmark::DoNotOptimize(canvas.quads);
}
BENCHMARK(BM_DrawStringGlyphs);

struct BenchApplication : Framework {
  String applicationName() override { return String(L"TextBench"); }
};

// About 2 KB of mark-up: words, blanks, colours, underlines, formats and
// line breaks.
String markup() {
  const wchar_t *paragraph =
      L"The <color {[1 0.5 0 1]}>quick</color> brown fox <underline>jumps</underline> over "
      L"the <format {(scale: [1.5 1.5])}>lazy</format> dog, twice.<br/>";
  String text;
  // The paragraph is repeated until the text holds at least 2048 characters, so the text runs
  // slightly past that length.
  while (text.length() < 2048)
    text += paragraph;
  return text;
}

void BM_RichTextParseAndLayout2K(benchmark::State &state) {
  // The framework instance, the database's texture and the font are set up before any RichText
  // exists.
  auto *application = new BenchApplication;
  Framework::setInstance(application);
  TextureSimple *texture = whiteTexture();
  CorvaneDatabase *database = corvaneDatabase();
  database->textureManager().addTexture(texture);
  database->fontFactory().insert(printableFont(texture));
  {
    const String text = markup();
    text::RichText rich;
    rich.setWidth(300.0f);
    for (auto _ : state) {
      // Each pass sets the whole text again, then lays it out at the 300 width.
      rich.setText(text);
      benchmark::DoNotOptimize(rich.layout().lines.size());
    }
    // The length is in characters of the wide string, which is reported as bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.length());
    // The line count of the last layout.
    state.counters["lines"] = double(rich.layout().lines.size());
  }
  // Teardown runs after every RichText is gone: the framework instance, then the database
  // registry.
  Framework::destroyInstance();
  Database::releaseRegistry();
}
BENCHMARK(BM_RichTextParseAndLayout2K);

} // namespace

#include "Previews.h"

#include "FontRaster.h"
#include "LevelWriter.h"
#include "ListedImages.h"
#include "PreviewPainter.h"
#include "TexturePacker.h"

#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/hazards/Chomp.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/hazards/MoneyBug.h"
#include "tumblix/engine/hazards/Worm.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/objects/BlockColors.h"

#include <algorithm>
#include <cmath>
#include <list>

namespace levelwriter {

namespace {

constexpr int32_t detail = int32_t(previewDetail);
constexpr int32_t side = 512 * detail, cellWidth = 64 * detail, cellHeight = 96 * detail;
constexpr int32_t band = int32_t(previewNumberBand) * detail, margin = 3 * detail;
// A cell of the level spans this many pixels of the 320-pixel-wide window
// (the camera's height and field of view), which the floors' and lava's
// pictures are tiled at, one of their pixels to a window pixel.
constexpr float windowPixelsPerCell = 24.0f;
constexpr float unitsPerCell = Level::cellSize;
// Half the white wall strip, in cells: it runs 0.75 units to each side.
constexpr float wallHalf = 0.75f / unitsPerCell;
// The least height of a bonus block's number in the font, in picture
// pixels (ten window pixels on the loading page): smaller, its strokes
// would blur away.
constexpr float bonusNumberLeast = 2.0f * float(detail);

// A "2" of whole pixels for the bonus blocks of levels drawn too small for
// the font: five by seven, or four by six where the block is smaller still.
struct PixelDigit {
  int width, height;
  const char *rows[7];
};
constexpr PixelDigit pixelTwos[] = {
    {5, 7, {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {4, 6, {".##.", "#..#", "...#", "..#.", ".#..", "####"}},
};

const math::PackedColor ground(24, 12, 30, 255), wall(255, 255, 255, 255),
    lavaRim(255, 80, 10, 200), doorBeam(255, 60, 60, 255), gateBeam(255, 70, 50, 150),
    numberFill(255, 255, 255, 255), numberRim(20, 8, 24, 255);

Symbol symbolOf(const std::string &name) {
  return Symbol::intern(String::fromUtf8(name.c_str()).c_str());
}

std::string narrow(const String &text) {
  std::string out;
  for (uint32_t i = 0; i < text.length(); ++i)
    out += text[i] < 128 ? char(text[i]) : '?';
  return out;
}

// A picture and its halvings down to a pixel: a picture drawn much smaller
// than its size is drawn from the halving nearest above that size.
using Halvings = std::vector<PixelBuffer>;

const PixelBuffer &forSize(const Halvings &halvings, float pixelsAcross) {
  size_t level = 0;
  while (level + 1 < halvings.size() && float(halvings[level + 1].width()) >= 2.0f * pixelsAcross)
    ++level;
  return halvings[level];
}

// The data tree's pictures, made once, and the reasons of those missing.
class Looks {
public:
  Looks(texpack::ListedImages &listed, std::vector<std::string> &errors)
      : m_listed(listed), m_errors(errors) {}
  const Halvings *operator()(Symbol name) {
    for (const auto &[made, halvings] : m_made)
      if (made == name)
        return &halvings;
    String reason;
    const PixelBuffer *picture = m_listed.image(name, reason);
    if (!picture) {
      if (std::find(m_missing.begin(), m_missing.end(), name) == m_missing.end()) {
        m_missing.push_back(name);
        m_errors.push_back("the level previews need a picture: " + narrow(reason));
      }
      return nullptr;
    }
    m_made.emplace_back(name, Halvings(1));
    Halvings &halvings = m_made.back().second;
    halvings[0].copy(*picture);
    while (halvings.back().width() > 1 && halvings.back().height() > 1) {
      PixelBuffer half;
      halve(halvings.back(), half);
      halvings.push_back(std::move(half));
    }
    return &halvings;
  }
  const Halvings *operator()(const wchar_t *name) { return (*this)(Symbol::intern(name)); }

private:
  texpack::ListedImages &m_listed;
  std::vector<std::string> &m_errors;
  std::vector<Symbol> m_missing;
  std::list<std::pair<Symbol, Halvings>> m_made;
};

// The whole level with its walls below the number band of the cell whose
// top left pixel is given.
PreviewFrame previewFrameAt(const LevelPlan &plan, int32_t left, int32_t top) {
  const CellRect all = plan.bounds();
  const float columns = float(all.columns()) + 2.0f * wallHalf;
  const float rows = float(all.rows()) + 2.0f * wallHalf;
  const float areaWidth = float(cellWidth - 2 * margin);
  const float areaHeight = float(cellHeight - band - margin);
  PreviewFrame frame;
  frame.cell = std::min(areaWidth / columns, areaHeight / rows);
  frame.x0 = float(left + margin) + 0.5f * (areaWidth - frame.cell * columns) +
             wallHalf * frame.cell - float(all.left) * frame.cell;
  frame.y0 = float(top + band) + 0.5f * (areaHeight - frame.cell * rows) + wallHalf * frame.cell +
             (float(all.top) + 1.0f) * frame.cell;
  return frame;
}

// The number the game writes on a bonus block before its colour is
// charged: a "2" in the game's font, filled with the block's colour at half
// strength, cropped to the glyph; made once per colour.
class BonusNumbers {
public:
  BonusNumbers(const std::string &fontPath, std::vector<std::string> &errors)
      : m_fontPath(String::fromUtf8(fontPath.c_str())), m_errors(errors) {}
  const Halvings *operator()(unsigned colour) {
    if (colour >= COLOR_COUNT || m_failed)
      return nullptr;
    Halvings &halvings = m_made[colour];
    if (!halvings.empty())
      return &halvings;
    fontmake::TextPicture text;
    text.text = String(L"2");
    text.pixelHeight = 32.0f * float(detail);
    text.fill = ink(colour);
    PixelBuffer picture;
    String reason;
    math::Rectangle glyph;
    if (!fontmake::rasterizeText(m_fontPath, text, picture, reason) ||
        !picture.opaqueBounds(glyph)) {
      m_failed = true;
      m_errors.push_back("the level previews' bonus numbers: " + narrow(reason));
      return nullptr;
    }
    halvings.resize(1);
    halvings[0].create(uint32_t(glyph.width), uint32_t(glyph.height), picture.format());
    picture.copyRect(math::Vector2i(int(glyph.x), int(glyph.y)), math::Vector2i(0, 0),
                     math::Vector2i(int(glyph.width), int(glyph.height)), halvings[0]);
    while (halvings.back().width() > 1 && halvings.back().height() > 1) {
      PixelBuffer half;
      halve(halvings.back(), half);
      halvings.push_back(std::move(half));
    }
    return &halvings;
  }
  static math::PackedColor ink(unsigned colour) {
    const math::Color tint = colorValue(colour);
    return math::PackedColor(math::Color(0.5f * tint.r, 0.5f * tint.g, 0.5f * tint.b, 1.0f));
  }

private:
  String m_fontPath;
  std::vector<std::string> &m_errors;
  Halvings m_made[COLOR_COUNT];
  bool m_failed = false;
};

// One level drawn into its cell of a picture: cell coordinates (columns
// right, rows up, a cell's corner at whole numbers) to picture pixels.
class LevelDrawing {
public:
  LevelDrawing(PixelBuffer &out, const LevelPlan &plan, Looks &looks, BonusNumbers &numbers,
               int32_t left, int32_t top)
      : m_out(out), m_plan(plan), m_looks(looks),
        m_numbers(numbers), m_clip{left, top, left + cellWidth, top + cellHeight} {
    m_frame = previewFrameAt(plan, left, top);
    m_cell = m_frame.cell;
    m_texel = m_cell / windowPixelsPerCell;
  }

  void draw() {
    ground();
    floors();
    lava();
    tubes();
    walls();
    coins();
    blocks();
    creatures();
    doorsAndGates();
    secrets();
    ball();
  }

private:
  float px(float column) const { return m_frame.x(column); }
  float py(float row) const { return m_frame.y(row); }
  float columnAt(float x) const { return (x - m_frame.x0) / m_cell; }
  float rowAt(float y) const { return (m_frame.y0 - y) / m_cell; }
  bool inCells(const CellRect &r, float x, float y) const {
    const int32_t c = int32_t(std::floor(columnAt(x))), w = int32_t(std::floor(rowAt(y)));
    return r.contains(c, w);
  }

  // A picture centred on a cell's centre (or a point in cells), sizes in
  // cells.
  void sprite(const Halvings *halvings, float column, float row, float width, float height,
              float angle = 0.0f, float repeat = 1.0f) {
    if (!halvings)
      return;
    const PixelBuffer &picture = forSize(*halvings, width * m_cell);
    Placement at;
    at.x = px(column);
    at.y = py(row);
    at.width = width * m_cell;
    at.height = height * m_cell;
    at.angle = angle;
    at.repeat = repeat;
    drawPicture(m_out, m_clip, picture, at);
  }
  void onCell(const Halvings *picture, int32_t column, int32_t row, float size) {
    sprite(picture, float(column) + 0.5f, float(row) + 0.5f, size, size);
  }
  // A strip of the colour from one cell's centre to another's.
  void beam(std::pair<int32_t, int32_t> a, std::pair<int32_t, int32_t> b, float width,
            math::PackedColor colour) {
    const float x0 = px(float(a.first) + 0.5f), y0 = py(float(a.second) + 0.5f);
    const float x1 = px(float(b.first) + 0.5f), y1 = py(float(b.second) + 0.5f);
    const float half = 0.5f * width * m_cell;
    fillRectangle(m_out, m_clip, std::min(x0, x1) - half, std::min(y0, y1) - half,
                  std::max(x0, x1) + half, std::max(y0, y1) + half, colour);
  }
  // The tiling's corner at the level's origin, as the game's floors are.
  void tiled(const Halvings *halvings, float texel, const std::function<bool(float, float)> &in) {
    if (!halvings)
      return;
    // A halving's pixel as near a picture pixel as it comes from below.
    size_t level = 0;
    while (level + 1 < halvings->size() && texel * 2.0f <= 1.0f) {
      ++level;
      texel *= 2.0f;
    }
    drawTiled(m_out, m_clip, (*halvings)[level], px(0.0f), py(0.0f), texel, in);
  }
  // The white strip along a rectangle's outline.
  void outline(const CellRect &r) {
    const float x0 = px(float(r.left)), x1 = px(float(r.right) + 1.0f);
    const float y0 = py(float(r.top) + 1.0f), y1 = py(float(r.bottom));
    const float h = wallHalf * m_cell;
    fillRectangle(m_out, m_clip, x0 - h, y0 - h, x1 + h, y0 + h, wall);
    fillRectangle(m_out, m_clip, x0 - h, y1 - h, x1 + h, y1 + h, wall);
    fillRectangle(m_out, m_clip, x0 - h, y0 + h, x0 + h, y1 - h, wall);
    fillRectangle(m_out, m_clip, x1 - h, y0 + h, x1 + h, y1 - h, wall);
  }

  void ground() {
    fillRectangle(m_out, m_clip, float(m_clip.x0), float(m_clip.y0), float(m_clip.x1),
                  float(m_clip.y1), ::levelwriter::ground);
    tiled(m_looks(symbolOf(m_plan.background)), m_texel, [](float, float) { return true; });
  }
  void floors() {
    tiled(m_looks(symbolOf(m_plan.interior)), m_texel, [this](float x, float y) {
      return m_plan.roomAt(int32_t(std::floor(columnAt(x))), int32_t(std::floor(rowAt(y)))) >= 0;
    });
  }
  // The molten picture under the crust, both tiled twice as fine as the
  // floor, and the glowing rim.
  void lava() {
    for (const CellRect &pool : m_plan.lavas) {
      auto in = [this, &pool](float x, float y) { return inCells(pool, x, y); };
      tiled(m_looks(L"lavaLower"), 0.5f * m_texel, in);
      tiled(m_looks(L"lavaUpper"), 0.5f * m_texel, in);
      const float x0 = px(float(pool.left)), x1 = px(float(pool.right) + 1.0f);
      const float y0 = py(float(pool.top) + 1.0f), y1 = py(float(pool.bottom));
      const float h = std::max(0.06f * m_cell, 1.0f);
      fillRectangle(m_out, m_clip, x0, y0, x1, y0 + h, lavaRim);
      fillRectangle(m_out, m_clip, x0, y1 - h, x1, y1, lavaRim);
      fillRectangle(m_out, m_clip, x0, y0 + h, x0 + h, y1 - h, lavaRim);
      fillRectangle(m_out, m_clip, x1 - h, y0 + h, x1, y1 - h, lavaRim);
    }
  }
  // The pipe from its mouth to its exit, and their boards.
  void tubes() {
    const Halvings *pipe = m_looks(L"tube");
    for (const auto &path : m_plan.tubes) {
      if (path.size() < 4)
        continue;
      for (size_t i = 1; i + 2 < path.size(); ++i) {
        const float ax = float(path[i].first) + 0.5f, ay = float(path[i].second) + 0.5f;
        const float bx = float(path[i + 1].first) + 0.5f, by = float(path[i + 1].second) + 0.5f;
        const float length = std::hypot(bx - ax, by - ay);
        // Along the picture's height; rows run down, so the row step turns
        // the other way.
        sprite(pipe, 0.5f * (ax + bx), 0.5f * (ay + by), 0.6f, length + 0.6f,
               std::atan2(bx - ax, by - ay), 1.0f);
      }
      const auto &mouth = path[1], &exit = path[path.size() - 2];
      onCell(m_looks(L"tubeEntrance"), mouth.first, mouth.second, 1.1f);
      onCell(m_looks(L"tubeExit"), exit.first, exit.second, 1.1f);
    }
  }
  void walls() {
    for (const Room &room : m_plan.rooms) {
      outline(room.area);
      for (const CellRect &island : room.islands)
        outline(island);
    }
  }
  void coins() {
    const Halvings *coin = m_looks(L"coin");
    for (const auto &[column, row] : m_plan.coins)
      onCell(coin, column, row, 0.8f);
  }
  // Each block's picture over its square grown by a tenth, as the game
  // lays it; a bonus block's over its four cells, with its number.
  void blocks() {
    for (const PlacedBlock &block : m_plan.blocks) {
      const bool bonus = block.kind == Block::BONUS;
      const float edge = (bonus ? 2.0f : 1.0f) * 1.1f;
      const float offset = bonus ? 1.0f : 0.5f;
      sprite(m_looks(Block::textureName(block.kind, block.colour)), float(block.column) + offset,
             float(block.row) + offset, edge, edge);
      if (bonus)
        bonusNumber(block);
    }
  }
  // Where the game writes it: right of and above the block's middle, 0.63
  // of a cell high. In a level drawn so small that the font's digit would
  // be under bonusNumberLeast pixels high, a digit of whole pixels in the
  // block's middle, so that it still reads.
  void bonusNumber(const PlacedBlock &block) {
    const float middleX = px(float(block.column) + 1.0f), middleY = py(float(block.row) + 1.0f);
    if (0.63f * m_cell < bonusNumberLeast) {
      if (block.colour >= COLOR_COUNT)
        return;
      // Within the block's coloured middle, 1.58 cells across.
      const PixelDigit &two = 1.5f * m_cell >= 7.0f ? pixelTwos[0] : pixelTwos[1];
      const math::PackedColor ink = BonusNumbers::ink(block.colour);
      const float left = std::round(middleX - 0.5f * float(two.width));
      const float top = std::round(middleY - 0.5f * float(two.height));
      for (int y = 0; y < two.height; ++y)
        for (int x = 0; x < two.width; ++x)
          if (two.rows[y][x] == '#')
            fillRectangle(m_out, m_clip, left + float(x), top + float(y), left + float(x + 1),
                          top + float(y + 1), ink);
      return;
    }
    const Halvings *digit = m_numbers(block.colour);
    if (!digit)
      return;
    const float aspect = float((*digit)[0].width()) / float((*digit)[0].height());
    sprite(digit, float(block.column) + 1.47f, float(block.row) + 1.29f, 0.63f * aspect, 0.63f);
  }
  void creatures() {
    const Halvings *chomp = m_looks(L"chompIdle");
    for (const auto &[column, row] : m_plan.chomps)
      onCell(chomp, column, row, 2.0f * Chomp::radius / unitsPerCell * 32.0f / 30.0f);
    const Halvings *shell = m_looks(L"moneyBugShell");
    for (const PlannedBug &bug : m_plan.moneyBugs)
      if (!bug.path.empty())
        onCell(shell, bug.path[0].first, bug.path[0].second,
               2.0f * MoneyBug::bodyRadius / unitsPerCell * 32.0f / 31.0f);
    worms();
    const Halvings *tar = m_looks(L"tarBlob");
    for (const PlacedTar &ball : m_plan.tarBalls)
      onCell(tar, ball.column, ball.row, 1.0f);
    // A fire's spokes at their starting angle round the hub.
    const Halvings *spoke = m_looks(L"spikeSpoke");
    const Halvings *hub = m_looks(L"spikeCenter");
    constexpr float spokeWidth = 8.0f, hubWidth = 4.0f, pi = 3.14159265f;
    for (const PlannedFire &fire : m_plan.fires) {
      const float cx = float(fire.column) + 0.5f, cy = float(fire.row) + 0.5f;
      const float length = fire.length / unitsPerCell;
      for (uint32_t i = 0; i < fire.spokes; ++i) {
        const float angle = (fire.phase + float(i) * 360.0f / float(fire.spokes)) * pi / 180.0f;
        // Clockwise from up; the picture's rows run down.
        sprite(spoke, cx + 0.5f * length * std::sin(angle), cy + 0.5f * length * std::cos(angle),
               spokeWidth / unitsPerCell, length, angle, fire.length / spokeWidth);
      }
      sprite(hub, cx, cy, hubWidth / unitsPerCell, hubWidth / unitsPerCell);
    }
  }
  // Each worm at its full reach, as the game places it: its neck's
  // segments out from the hole, the head beyond them; the game's sprite
  // size over a cell's window pixels for a segment. Which segment breaks is
  // drawn anew each play, so all are shown shelled.
  void worms() {
    constexpr float toUnits = 0.125f, pi = 3.14159265f;
    constexpr float firstSegment = 10.0f * toUnits, segmentStep = 26.0f * toUnits,
                    firstHead = 30.0f * toUnits;
    const float segmentSize = 32.0f / windowPixelsPerCell;
    const Halvings *body = m_looks(L"wormBodyUnbreakable");
    const Halvings *head = m_looks(L"wormHead");
    for (const PlacedWorm &worm : m_plan.worms) {
      const float radians = worm.angle * pi / 180.0f;
      // Clockwise from up, in cells; rows run up as the level's y does.
      const float dx = std::sin(radians) / unitsPerCell, dy = std::cos(radians) / unitsPerCell;
      const float cx = float(worm.column) + 0.5f, cy = float(worm.row) + 0.5f;
      for (uint32_t i = 0; i < worm.segments; ++i) {
        const float out = firstSegment + segmentStep * float(i);
        sprite(body, cx + out * dx, cy + out * dy, segmentSize, segmentSize);
      }
      const float out = firstHead + segmentStep * float(worm.segments);
      sprite(head, cx + out * dx, cy + out * dy, 1.6f, 1.6f, radians);
    }
  }
  void doorsAndGates() {
    for (const LevelPlan::Door &door : m_plan.doors)
      if (door.closed)
        beam({door.fromColumn, door.fromRow}, {door.toColumn, door.toRow}, 0.25f, doorBeam);
    const Halvings *button = m_looks(L"switchOff2");
    for (const auto &[column, row] : m_plan.switches)
      onCell(button, column, row, 0.8f);
    const Halvings *post = m_looks(L"gate");
    for (const LevelPlan::Gate &gate : m_plan.gates) {
      beam({gate.fromColumn, gate.fromRow}, {gate.toColumn, gate.toRow}, 0.3f, gateBeam);
      onCell(post, gate.fromColumn, gate.fromRow, 0.6f);
      onCell(post, gate.toColumn, gate.toRow, 0.6f);
    }
  }
  // A secret area stays hidden under the background.
  void secrets() {
    for (const CellRect &secret : m_plan.secrets)
      tiled(m_looks(symbolOf(m_plan.background)), m_texel,
            [this, &secret](float x, float y) { return inCells(secret, x, y); });
  }
  // The ball's look is three times the ball.
  void ball() {
    onCell(m_looks(L"ballNormal"), m_plan.ballColumn, m_plan.ballRow,
           3.0f * 2.0f * Level::ballRadius / unitsPerCell);
  }

  PixelBuffer &m_out;
  const LevelPlan &m_plan;
  Looks &m_looks;
  BonusNumbers &m_numbers;
  Clip m_clip;
  PreviewFrame m_frame;
  float m_cell = 1.0f, m_texel = 1.0f;
};

// The level's number in the game's font, white in a dark rim, in the band
// at the top of its cell.
bool drawNumber(PixelBuffer &out, const std::string &fontPath, uint32_t level, int32_t left,
                int32_t top, std::vector<std::string> &errors) {
  fontmake::TextPicture text;
  text.text = String::toString(unsigned(level + 1));
  text.pixelHeight = 17.0f * float(detail);
  text.rim = detail;
  text.fill = numberFill;
  text.rimColor = numberRim;
  PixelBuffer picture;
  String reason;
  if (!fontmake::rasterizeText(String::fromUtf8(fontPath.c_str()), text, picture, reason)) {
    errors.push_back("the level previews' numbers: " + narrow(reason));
    return false;
  }
  const Clip clip{left, top, left + cellWidth, top + cellHeight};
  drawCentred(out, clip, picture, float(left) + 0.5f * float(cellWidth),
              float(top) + 0.5f * float(band) + float(detail));
  return true;
}

} // namespace

PreviewFrame previewFrame(const LevelPlan &plan, uint32_t level) {
  return previewFrameAt(plan, int32_t(level % 8) * cellWidth,
                        int32_t((level % 40) / 8) * cellHeight);
}

bool drawPreviews(const std::string &dataRoot, const std::string &fontPath,
                  const std::vector<LevelPlan> &plans, PixelBuffer pictures[2],
                  std::vector<std::string> &errors) {
  for (int i = 0; i < 2; ++i) {
    // Opaque throughout, so that they are stored without alpha.
    pictures[i].create(side, side, PixelBuffer::RGBA8888);
    pictures[i].fill(ground.r, ground.g, ground.b, ground.a);
  }
  texpack::ListedImages listed;
  String reason;
  if (!listed.read(String::fromUtf8((dataRoot + "/textures.!").c_str()), reason)) {
    errors.push_back("the level previews: " + narrow(reason));
    return false;
  }
  Looks looks(listed, errors);
  BonusNumbers numbers(fontPath, errors);
  const size_t before = errors.size();
  const uint32_t count = uint32_t(std::min<size_t>(plans.size(), 80));
  for (uint32_t level = 0; level < count; ++level) {
    const int32_t left = int32_t(level % 8) * cellWidth;
    const int32_t top = int32_t((level % 40) / 8) * cellHeight;
    PixelBuffer &picture = pictures[level / 40];
    LevelDrawing(picture, plans[level], looks, numbers, left, top).draw();
    if (!drawNumber(picture, fontPath, level, left, top, errors))
      return false;
  }
  return errors.size() == before;
}

bool writePreviews(const std::string &dataRoot, const std::string &fontPath,
                   std::vector<std::string> &errors) {
  std::vector<LevelPlan> plans;
  if (!planLevels(dataRoot, plans, errors))
    return false;
  PixelBuffer pictures[2];
  if (!drawPreviews(dataRoot, fontPath, plans, pictures, errors))
    return false;
  texpack::MadeTexture made[2];
  container::Vector<const texpack::MadeTexture *> list;
  for (int i = 0; i < 2; ++i) {
    made[i].name = String(i == 0 ? L"levelPreviews0" : L"levelPreviews1");
    made[i].pixels.copy(pictures[i]);
    made[i].listedSize = uint32_t(side / detail);
    made[i].mipmap = true;
    list.push(&made[i]);
  }
  const String root = String::fromUtf8(dataRoot.c_str());
  if (!texpack::addToTextureFile(texpack::textureFileUnder(root), list)) {
    errors.push_back("the level previews were not added to the texture file");
    return false;
  }
  return true;
}

} // namespace levelwriter

#pragma once
// What the pages and the level draw, drawn once ahead under the loading
// picture. A software renderer compiles each new way of drawing (a kind of
// texture, a blending, a depth or alpha test, a layout of vertices) the
// first time it is asked for it, on the thread that draws: met first in
// play, each would hold its frame up. So a tiny quad of every kind of
// texture the texture file holds is drawn every way the game draws
// pictures, and the globe once; nothing of it shows, as the loading picture
// is drawn over it.

namespace video {
class Canvas;
}

namespace GUI {

void warmUpDrawing(video::Canvas &canvas);

} // namespace GUI

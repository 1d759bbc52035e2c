/*
 * Ends the run once the framework, keeping frame statistics, has counted m_frames frames, first
 * saving the last frame as a PNG when a path was given; until then the base host decides.
 */
#include "app/FrameLimit.h"

#include "error/Log.h"
#include "framework/Framework.h"
#include "video/Canvas.h"
#include "video/FrameShot.h"

bool FrameLimit::active(Framework &framework) {
  if (framework.frameStatistics() && framework.frameCount() >= m_frames) {
    framework.setQuit(true);
    if (!m_shot.empty()) {
      video::Canvas *canvas = video::Canvas::instance();
      const String path = String::fromUtf8(m_shot.c_str());
      if (canvas && video::writeFramePng(*canvas, path))
        logLine(String(L"Shot: ") + path);
      // Cleared so the picture is written once.
      m_shot.clear();
    }
    return false;
  }
  return LoopHost::active(framework);
}

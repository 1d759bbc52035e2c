/*
 * One file-local flag, false until set, holds the geometry-debug switch for every level.
 */
#include "tumblix/engine/level/PlayView.h"

namespace {

bool s_geometryDebug = false;

} // namespace

void PlayView::setGeometryDebug(bool on) { s_geometryDebug = on; }

bool PlayView::geometryDebug() { return s_geometryDebug; }

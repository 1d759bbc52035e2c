#pragma once
// Teaches the engine its scene objects: the object factory's maker of each
// kind, the asset database's maker of the world manager, and the finder
// through which the GUI's scene widgets reach the current world. Programs
// that show worlds call it once, before they make the framework.

void installSceneObjects();

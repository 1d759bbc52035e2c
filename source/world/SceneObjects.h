#pragma once
// Teaches the engine its scene objects: the object factory's maker of each
// kind, the asset database's maker of the world manager, the finder through
// which the GUI's scene widgets reach the current world, and the builtins'
// way to select worlds and reach their objects. Programs that show worlds
// call it once, before they make the framework.

void installSceneObjects();

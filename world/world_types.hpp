#pragma once
// Registers the behaviours of the world (obstacles, level features, grass, small effects) and the unlock
// screen and popup.
void RegisterWorldTypes();

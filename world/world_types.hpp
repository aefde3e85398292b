#pragma once
// Registers the behaviours of the world: obstacles, level features, grass and small effects.
void RegisterWorldTypes();

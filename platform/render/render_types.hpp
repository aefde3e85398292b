#pragma once
// Registers the renderer's and the audio layer's behaviours with the type registry, so content can name
// them (cameras, the light, mesh, sprite, line, trail, particle and text renderers, audio sources).
namespace engine {

void RegisterRenderTypes();

}  // namespace engine

#pragma once
// Offscreen pictures: draws the engine's current state (every screen camera, then the interface pass of
// the last frame) into a PNG without a window, through a surfaceless EGL context.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Engine;

// Renders `engine` as it stands now at width × height and writes `path`. Uses the current render module's
// shader globals and interface pass when it belongs to `engine`. False with `error` set on any failure
// (no GL, bad size, unwritable file).
bool RenderScreenshot(Engine& engine, int width, int height, const std::string& path,
                      std::string* error = nullptr);

// The same picture as RGBA pixels, bottom row first (for tests).
bool RenderPixels(Engine& engine, int width, int height, std::vector<uint8_t>& rgba,
                  std::string* error = nullptr);

// Writes RGBA pixels (bottom row first) as a PNG; false with `error` naming the file on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace engine

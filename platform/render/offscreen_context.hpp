#pragma once
// An OpenGL ES 3 context with no window, made current on this thread while alive: EGL on Mesa's
// surfaceless platform (llvmpipe renders without a GPU or a display). Draw into an OffscreenTarget.
// The context that was current before is made current again when this one is destroyed.
#include <memory>
#include <string>

namespace engine {

class OffscreenContext {
public:
    // The context, or nullptr with `error` saying which step failed.
    static std::unique_ptr<OffscreenContext> Create(std::string& error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // "OpenGL ES 3.2 Mesa ... | llvmpipe ...".
    std::string Description() const;

private:
    struct Key {};

public:
    explicit OffscreenContext(Key) {}

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    // Whatever EGL context was current before, given back when this one goes (a window's, say).
    void* previousDisplay_ = nullptr;
    void* previousContext_ = nullptr;
    void* previousDraw_ = nullptr;
    void* previousRead_ = nullptr;
};

}  // namespace engine

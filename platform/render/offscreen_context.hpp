#pragma once
// An OpenGL ES 3 context with no window, made current on this thread while alive: EGL on Mesa's
// surfaceless platform (llvmpipe renders without a GPU or a display). Draw into an OffscreenTarget.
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
};

}  // namespace engine

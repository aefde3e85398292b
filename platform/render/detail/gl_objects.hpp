/*
 * Ties the lifetime of a GL object to a C++ value. The Make functions generate a name and hand it
 * to a Handle, whose destructor passes it to the matching delete function. A GL context that owns
 * the object must be current whenever a non-empty handle is made, reset or destroyed.
 */
#pragma once
// Owning wrappers of GL object names: each deletes its object when it goes, and moves but never copies.
#include <utility>

#include "platform/render/detail/gl.hpp"

namespace engine::gl {

// The delete function is part of the type, so a buffer handle cannot be moved into a texture
// handle.
template <void (*Delete)(GLuint)>
class Handle {
public:
    Handle() = default;
    explicit Handle(GLuint id) : id_(id) {}
    ~Handle() { reset(); }
    // Zeroing the source leaves one owner, so the name is deleted once.
    Handle(Handle&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    Handle& operator=(Handle&& o) noexcept {
        // Without this check a self-move would delete the object it should keep.
        if (this != &o) {
            reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    GLuint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        // Zero means no object, so empty and moved-from handles make no GL call.
        if (id_) Delete(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

inline void DeleteBuffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
inline void DeleteTexture(GLuint id) {
    glDeleteTextures(1, &id);
}
inline void DeleteVertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
inline void DeleteFramebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}
inline void DeleteRenderbuffer(GLuint id) {
    glDeleteRenderbuffers(1, &id);
}
inline void DeleteProgram(GLuint id) {
    glDeleteProgram(id);
}
inline void DeleteShader(GLuint id) {
    glDeleteShader(id);
}

using Buffer = Handle<DeleteBuffer>;
using TextureName = Handle<DeleteTexture>;
using VertexArray = Handle<DeleteVertexArray>;
using Framebuffer = Handle<DeleteFramebuffer>;
using Renderbuffer = Handle<DeleteRenderbuffer>;
using Program = Handle<DeleteProgram>;
using Shader = Handle<DeleteShader>;

inline Buffer MakeBuffer() {
    // Stays 0 if generation fails, which yields an empty handle.
    GLuint id = 0;
    glGenBuffers(1, &id);
    return Buffer(id);
}
inline TextureName MakeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return TextureName(id);
}
inline VertexArray MakeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return VertexArray(id);
}
inline Framebuffer MakeFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return Framebuffer(id);
}
inline Renderbuffer MakeRenderbuffer() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return Renderbuffer(id);
}

}  // namespace engine::gl

/*
 * Opens a surfaceless EGL display, creates a GLES 3.0 context on it and makes that current,
 * remembering whatever was current before. Create reports the first failing step through its error
 * string. Once the object exists, its destructor undoes a partial setup as well as a complete one.
 * Since EGL's current context belongs to a thread, create and destroy the object on the same
 * thread.
 */
#include "platform/render/offscreen_context.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

#include "platform/render/detail/gl.hpp"

namespace engine {

namespace {
std::string EglError(const char* step) {
    char code[16];
    // eglGetError also resets the stored code, so this has to run right after the failing call and
    // only once.
    std::snprintf(code, sizeof code, "0x%04X", unsigned(eglGetError()));
    return std::string("offscreen GL: ") + step + " failed (EGL error " + code + ")";
}
}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error) {
    // An extension entry point has to be looked up at run time.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "offscreen GL: EGL has no eglGetPlatformDisplayEXT (is libegl-mesa0 installed?)";
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = EglError("opening the surfaceless display");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = EglError("eglInitialize");
        return nullptr;
    }
    auto ctx = std::make_unique<OffscreenContext>(Key{});
    ctx->display_ = display;
    // Saved before eglBindAPI, because eglGetCurrentContext answers for the API bound at that
    // moment. From here each failing return runs the destructor, which puts this state back; the
    // error text is already built by then.
    ctx->previousDisplay_ = eglGetCurrentDisplay();
    ctx->previousContext_ = eglGetCurrentContext();
    ctx->previousDraw_ = eglGetCurrentSurface(EGL_DRAW);
    ctx->previousRead_ = eglGetCurrentSurface(EGL_READ);
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = EglError("eglBindAPI(GLES)");
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        error = EglError("creating a GLES 3.0 context");
        return nullptr;
    }
    ctx->context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = EglError("eglMakeCurrent");
        return nullptr;
    }
    return ctx;
}

OffscreenContext::~OffscreenContext() {
    if (!display_) return;
    // Released first, since EGL defers destroying a context for as long as it is current. context_
    // is still null if creation failed.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    if (previousContext_ != EGL_NO_CONTEXT && previousDisplay_ != EGL_NO_DISPLAY)
        eglMakeCurrent(previousDisplay_, previousDraw_, previousRead_, previousContext_);
    // The display stays initialised: EGL displays are shared per process and terminating one would pull it
    // from under any other context on it.
}

std::string OffscreenContext::Description() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null when no context is current, which would be undefined behaviour for
    // std::string; a question mark stands in.
    return std::string(version ? version : "?") + " | " + (renderer ? renderer : "?");
}

}  // namespace engine

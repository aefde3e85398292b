/*
 * Draws finished DrawLists and interface batches with OpenGL ES. Programs, meshes and textures are
 * cached in Impl: a program is linked when a shader is first needed in some variant, and a mesh or
 * texture is uploaded again when its version changes. Draw uploads the list's instance and dynamic
 * data once, then walks the steps, choosing a variant for each and changing state only where
 * program or material differ. DrawUi does the same for the interface and can call back out to draw
 * previews between batches. All of it needs a current GL context, and each pass sets the state it
 * relies on.
 */
#include "platform/render/gl_renderer.hpp"

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/core/log.hpp"
#include "platform/render/detail/gl.hpp"
#include "platform/render/detail/gl_objects.hpp"
#include "platform/render/detail/shader_sources.hpp"
#include "platform/render/shader_info.hpp"

namespace engine {

namespace {

// A failed compile throws with the shader's name, its stage and the driver's log, cut to fit the
// buffer.
gl::Shader Compile(GLenum kind, const std::string& source, std::string_view what) {
    gl::Shader s(glCreateShader(kind));
    const char* text = source.c_str();
    glShaderSource(s.get(), 1, &text, nullptr);
    glCompileShader(s.get());
    GLint ok = 0;
    glGetShaderiv(s.get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s.get(), sizeof log, nullptr, log);
        throw std::runtime_error("shader '" + std::string(what) + "' (" +
                                 (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log);
    }
    return s;
}

// Both stages are compiled before the program is made, so a syntax error is reported as a compile
// failure and not as a link failure. GL keeps attached shaders for as long as the program needs
// them, so the two local handles may end here.
gl::Program Link(const gl::ShaderSource& src, std::string_view what) {
    gl::Shader vs = Compile(GL_VERTEX_SHADER, src.vertex, what);
    gl::Shader fs = Compile(GL_FRAGMENT_SHADER, src.fragment, what);
    gl::Program p(glCreateProgram());
    glAttachShader(p.get(), vs.get());
    glAttachShader(p.get(), fs.get());
    glLinkProgram(p.get());
    GLint ok = 0;
    glGetProgramiv(p.get(), GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.get(), sizeof log, nullptr, log);
        throw std::runtime_error("shader '" + std::string(what) + "' does not link: " + log);
    }
    return p;
}

// A material property the program reads, with what it is when neither the material nor a global sets it.
struct Slot {
    // The uniform's name is also the key looked up in the material and in the globals.
    std::string name;
    GLint location;
    GLenum type;
    ShaderGlobals::Value fallback;
};

// Colours default to opaque white, which changes nothing when multiplied in, and plain floats to
// 0. _Color2 is the exception: white with alpha 0.
ShaderGlobals::Value DefaultFor(std::string_view name, GLenum type) {
    if (name == "_Color2") return {1, 1, 1, 0};
    if (type == GL_FLOAT_VEC4 || type == GL_FLOAT_VEC3) return {1, 1, 1, 1};
    return {0, 0, 0, 0};
}

struct ProgramEntry {
    gl::Program program;
    // Set by ProgramFor, to ErrorShader() when the name is unknown, so Draw can read it without a
    // check.
    const ShaderInfo* info = nullptr;
    std::vector<Slot> slots;
    // -1 is GL's answer for a uniform the linked program does not have, as happens when a variant
    // leaves a step out.
    GLint viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, eye = -1, bones = -1, mainTex = -1;
    uint64_t frameStamp = 0;  // built-ins are set once per Draw call
};

struct GpuMesh {
    // The cache is keyed by address and does not keep the mesh alive; this tells whether the mesh
    // behind that address is still the one that was uploaded.
    std::weak_ptr<Mesh> owner;
    // A fresh entry holds the largest uint32_t, so a mesh with any other version is uploaded on
    // first use.
    uint32_t version = ~0u;
    bool valid = false;
    bool faceted = false, flatColours = false;  // see gl::ShaderVariant
    gl::Buffer vbo, ibo, skin;
    gl::VertexArray vao;
};

struct GpuTexture {
    std::weak_ptr<Texture> owner;
    uint32_t version = ~0u;
    gl::TextureName name;
};

// Records the Vertex layout into the bound vertex array, reading from the bound array buffer. Both
// must be bound before the call.
void SetupVertexAttributes() {
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(gl::kAttrPosition);
    glVertexAttribPointer(gl::kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(gl::kAttrNormal);
    glVertexAttribPointer(gl::kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(gl::kAttrUv);
    glVertexAttribPointer(gl::kAttrUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(gl::kAttrColor);
    glVertexAttribPointer(gl::kAttrColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
}

}  // namespace

struct GlRenderer::Impl {
    // std::less<> allows lookup by string_view without building a string. Map nodes do not move,
    // so references returned by ProgramFor stay good while further programs are added.
    std::map<std::string, ProgramEntry, std::less<>> programs[gl::kShaderVariants];  // by variant
    // Holds shader names, so an unknown shader is logged once and not again for each variant.
    std::set<std::string, std::less<>> reportedShaders;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    // One white pixel, bound when a draw or interface batch has no texture, so that the
    // multiplication leaves the colour as it is.
    gl::TextureName white;
    gl::Buffer instanceVbo, valuesVbo, dynamicVbo, dynamicIbo, uiVbo, uiIbo;
    gl::VertexArray dynamicVao, uiVao;
    gl::Program uiProgram;
    GLint uiScreen = -1, uiTexture = -1;
    uint64_t frameStamp = 0;
    // In target coordinates, with origin already added; Clear uses it as its scissor box.
    int viewport[4] = {0, 0, 1, 1};
    int origin[2] = {0, 0};  // the game screen's corner inside the target
    std::set<const Mesh*> reportedMeshes;

    // Reduces the variant to what the shader can use before looking it up, so requests that differ
    // only in unused parts share a program. An unlit, textured, faceted request with rim has index
    // 2 + 4 + 8 = 14 and becomes index 4. These rules have to agree with the ones in
    // BuildShaderSource.
    ProgramEntry& ProgramFor(std::string_view shader, gl::ShaderVariant variant) {
        const ShaderInfo* info = FindShader(shader);
        // Only the lit shader has a light to work out, and the rim light needs it at each pixel.
        if (!info || !info->lit) variant.rim = variant.faceted = false;
        if (variant.rim) variant.faceted = false;
        auto& table = programs[variant.Index()];
        if (auto it = table.find(shader); it != table.end()) return it->second;
        if (!info && reportedShaders.insert(std::string(shader)).second)
            Log::Error("material shader '" + std::string(shader) +
                       "' is not a known shader; drawn in magenta");
        ProgramEntry e;
        e.info = info ? info : &ErrorShader();
        e.program = Link(gl::BuildShaderSource(shader, variant), shader);
        GLuint p = e.program.get();
        e.viewProj = glGetUniformLocation(p, "u_ViewProj");
        e.lightDir = glGetUniformLocation(p, "u_LightDir");
        e.lightColor = glGetUniformLocation(p, "u_LightColor");
        e.ambient = glGetUniformLocation(p, "u_Ambient");
        e.eye = glGetUniformLocation(p, "u_Eye");
        e.bones = glGetUniformLocation(p, "u_Bones");
        e.mainTex = glGetUniformLocation(p, "_MainTex");
        GLint count = 0;
        glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
        // Finds the material properties by asking the linked program, so a new one in the shader
        // text needs no code here as long as its type is handled below.
        for (GLint i = 0; i < count; ++i) {
            char name[128] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(p, GLuint(i), sizeof name, nullptr, &size, &type, name);
            // A leading underscore marks a material property. The u_ uniforms are set by Draw, and
            // the main texture goes through mainTex.
            if (name[0] != '_' || type == GL_SAMPLER_2D) continue;
            if (type != GL_FLOAT && type != GL_FLOAT_VEC4 && type != GL_FLOAT_VEC3) continue;
            e.slots.push_back({name, glGetUniformLocation(p, name), type, DefaultFor(name, type)});
        }
        return table.emplace(std::string(shader), std::move(e)).first->second;
    }

    // Returns the texture's GL name, uploading first if needed. An upload leaves the texture bound
    // to the active unit, so callers bind the returned name themselves afterwards.
    GLuint TextureFor(const std::shared_ptr<Texture>* ref) {
        if (!ref || !*ref) return white.get();
        const Texture* t = ref->get();
        GpuTexture& g = textures[t];
        // True for a new entry as well as for one whose texture has died, because an empty
        // weak_ptr counts as expired.
        if (g.owner.expired()) {
            g = GpuTexture{};
            g.owner = *ref;
        }
        // Filter and wrap are set only here, so they reach GL together with a new version of the
        // pixels.
        if (g.version != t->Version()) {
            if (!g.name) g.name = gl::MakeTexture();
            glBindTexture(GL_TEXTURE_2D, g.name.get());
            GLint filter = t->filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
            GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            // Pixel rows lie end to end, with no padding between them.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Without pixels, a null pointer makes GL set aside storage of the right size and
            // leave its contents undefined.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t->Pixels().empty() ? nullptr : t->Pixels().data());
            g.version = t->Version();
        }
        return g.name.get();
    }

    // Returns the uploaded mesh, or nullptr when validation failed, in which case Draw skips the
    // step.
    GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh) {
        const Mesh* m = mesh.get();
        GpuMesh& g = meshes[m];
        // A cache entry whose mesh is gone belongs to an older mesh at the same address: start again.
        if (g.owner.expired()) {
            g = GpuMesh{};
            g.owner = mesh;
        }
        if (g.version != m->Version()) {
            // Recorded before validation, so a broken mesh is checked once per version; later
            // calls go straight to the valid test at the end.
            g.version = m->Version();
            std::string problem = m->Validate();
            g.valid = problem.empty();
            if (!g.valid) {
                if (reportedMeshes.insert(m).second) Log::Error("cannot draw " + problem);
                return nullptr;
            }
            // Both start true and a single triangle with differing corners clears them for good,
            // since the variant holds for the whole mesh. The scan runs only on upload, not on
            // each draw.
            g.faceted = g.flatColours = true;
            for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
                const Vertex &a = m->vertices[m->indices[i]], &b = m->vertices[m->indices[i + 1]],
                             &c = m->vertices[m->indices[i + 2]];
                g.faceted = g.faceted && a.normal == b.normal && a.normal == c.normal;
                g.flatColours = g.flatColours && a.color == b.color && a.color == c.color;
            }
            if (!g.vao) {
                g.vao = gl::MakeVertexArray();
                g.vbo = gl::MakeBuffer();
                g.ibo = gl::MakeBuffer();
            }
            // The vertex array has to be bound first: it remembers the element buffer and the
            // attribute pointers set from here on, and Draw later binds only the vertex array.
            glBindVertexArray(g.vao.get());
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo.get());
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m->vertices.size() * sizeof(Vertex)), m->vertices.data(),
                         GL_STATIC_DRAW);
            SetupVertexAttributes();
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo.get());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->indices.size() * sizeof(uint32_t)),
                         m->indices.data(), GL_STATIC_DRAW);
            if (m->IsSkinned()) {
                if (!g.skin) g.skin = gl::MakeBuffer();
                glBindBuffer(GL_ARRAY_BUFFER, g.skin.get());
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m->skin.size() * sizeof(BoneWeights)),
                             m->skin.data(), GL_STATIC_DRAW);
                glEnableVertexAttribArray(gl::kAttrBoneIndex);
                // GL_FALSE keeps the bytes unnormalized: bone 7 reaches the shader as 7.0, which
                // it turns back into an array index.
                glVertexAttribPointer(gl::kAttrBoneIndex, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(BoneWeights),
                                      reinterpret_cast<const void*>(offsetof(BoneWeights, bone)));
                glEnableVertexAttribArray(gl::kAttrBoneWeight);
                glVertexAttribPointer(gl::kAttrBoneWeight, 4, GL_FLOAT, GL_FALSE, sizeof(BoneWeights),
                                      reinterpret_cast<const void*>(offsetof(BoneWeights, weight)));
            }
            // Unbound so that a later element buffer binding cannot change this mesh's vertex
            // array.
            glBindVertexArray(0);
        }
        return g.valid ? &g : nullptr;
    }

    // Sets blending, depth writing and culling in full, whatever the previous program left behind.
    void ApplyState(const ShaderInfo& s) {
        if (s.blend == BlendMode::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target's coverage adds up: 0.5 drawn over 0.5
            // gives 0.5 + 0.5 * 0.5 = 0.75. With the colour factors it would fall to 0.5. Any mode
            // other than Opaque and Alpha is drawn additively.
            if (s.blend == BlendMode::Alpha)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        }
        glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
        if (s.cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
    }

    // For each property the material's own value wins, then the global one, then the fallback.
    // Every slot is written each time, because a uniform keeps its value in the program and would
    // otherwise carry over from the previous material. The program must already be in use.
    void ApplyMaterial(ProgramEntry& p, const Material& m, const ShaderGlobals& globals,
                       const std::shared_ptr<Texture>* textureOverride) {
        for (const Slot& s : p.slots) {
            ShaderGlobals::Value v = s.fallback;
            if (s.type == GL_FLOAT) {
                if (auto it = m.floats.find(s.name); it != m.floats.end())
                    v[0] = it->second;
                else if (const auto* g = globals.Find(s.name))
                    v = *g;
                glUniform1f(s.location, v[0]);
            } else {
                if (auto it = m.colors.find(s.name); it != m.colors.end())
                    v = {it->second.r, it->second.g, it->second.b, it->second.a};
                else if (const auto* g = globals.Find(s.name))
                    v = *g;
                if (s.type == GL_FLOAT_VEC4)
                    glUniform4f(s.location, v[0], v[1], v[2], v[3]);
                else
                    glUniform3f(s.location, v[0], v[1], v[2]);
            }
        }
        // Variants without a texture have no _MainTex, and the binding is skipped. An override
        // replaces the material's texture even if it points to an empty shared_ptr, which then
        // draws white.
        if (p.mainTex >= 0) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureFor(textureOverride ? textureOverride : &m.mainTexture));
            glUniform1i(p.mainTex, 0);
        }
    }
};

// Creates everything that does not depend on a mesh or material, and throws if the interface
// shader fails to compile or link.
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.white = gl::MakeTexture();
    glBindTexture(GL_TEXTURE_2D, s.white.get());
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // GL's default minifying filter expects mipmaps; without this setting the one-level texture
    // would be incomplete and would not read as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    s.instanceVbo = gl::MakeBuffer();
    s.valuesVbo = gl::MakeBuffer();
    s.dynamicVbo = gl::MakeBuffer();
    s.dynamicIbo = gl::MakeBuffer();
    s.dynamicVao = gl::MakeVertexArray();
    // Pointers and the element buffer are recorded once here. Draw later replaces only the
    // contents of the two buffers, so the recorded layout stays valid.
    glBindVertexArray(s.dynamicVao.get());
    glBindBuffer(GL_ARRAY_BUFFER, s.dynamicVbo.get());
    SetupVertexAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.dynamicIbo.get());
    glBindVertexArray(0);

    s.uiProgram = Link(gl::UiShaderSource(), "UI");
    s.uiScreen = glGetUniformLocation(s.uiProgram.get(), "u_ScreenSize");
    s.uiTexture = glGetUniformLocation(s.uiProgram.get(), "u_Texture");
    s.uiVbo = gl::MakeBuffer();
    s.uiIbo = gl::MakeBuffer();
    s.uiVao = gl::MakeVertexArray();
    glBindVertexArray(s.uiVao.get());
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo.get());
    const auto stride = GLsizei(sizeof(UiVertex));
    // Slots 0, 1 and 2 are the locations written in the interface vertex shader.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIbo.get());
    glBindVertexArray(0);

    // Clockwise triangles face the viewer in this left-handed world.
    glFrontFace(GL_CW);
    // Only says which side is dropped; whether culling is on is decided per shader in ApplyState.
    glCullFace(GL_BACK);
}

// Defaulted here, where Impl is a complete type, as unique_ptr needs to delete it.
GlRenderer::~GlRenderer() = default;

// Takes coordinates relative to the game screen: with an origin of (100, 0), x = 20 becomes 120 in
// the target. Callers must not add the origin themselves.
void GlRenderer::SetViewport(int x, int y, int width, int height) {
    x += impl_->origin[0];
    y += impl_->origin[1];
    impl_->viewport[0] = x;
    impl_->viewport[1] = y;
    impl_->viewport[2] = width;
    impl_->viewport[3] = height;
    glViewport(x, y, width, height);
}

// Takes effect with the next SetViewport; a viewport that is already set does not move.
void GlRenderer::SetOrigin(int x, int y) {
    impl_->origin[0] = x;
    impl_->origin[1] = y;
}

// Clears the whole target, including what lies outside the game screen, and ignores the origin. It
// changes GL's viewport but not the remembered one, so call SetViewport before drawing.
void GlRenderer::ClearTarget(int width, int height) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Clear(CameraClear flags, Color color) {
    if (flags == CameraClear::Nothing) return;
    const int* v = impl_->viewport;
    // glClear ignores the viewport, so the scissor box is what limits it to this camera's part of
    // the target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(v[0], v[1], v[2], v[3]);
    // A depth clear has no effect while depth writing is off.
    glDepthMask(GL_TRUE);
    // Any flag other than Nothing clears depth; only Color clears the picture too.
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (flags == CameraClear::Color) {
        glClearColor(color.r, color.g, color.b, color.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

// Draws a list after its Finish, in step order. Steps whose mesh is invalid or whose submesh is
// empty are skipped and not counted in the stats.
void GlRenderer::Draw(const DrawList& list, const Mat4& viewProjection, Vec3 eye, const LightSetup& light,
                      const ShaderGlobals& globals) {
    Impl& s = *impl_;
    // Makes the stamp in every program entry out of date, so each program gets this call's camera
    // and light on its first use.
    ++s.frameStamp;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    auto instances = list.Instances();
    auto values = list.InstanceValuesOf();
    if (!instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo.get());
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size_bytes()), instances.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, s.valuesVbo.get());
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(values.size_bytes()), values.data(), GL_STREAM_DRAW);
    }
    auto dynVerts = list.DynamicVertices();
    auto dynIdx = list.DynamicIndices();
    if (!dynIdx.empty()) {
        // The element buffer belongs to the bound vertex array, so this has to be bound for the
        // index upload to reach dynamicIbo.
        glBindVertexArray(s.dynamicVao.get());
        glBindBuffer(GL_ARRAY_BUFFER, s.dynamicVbo.get());
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(dynVerts.size_bytes()), dynVerts.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(dynIdx.size_bytes()), dynIdx.data(), GL_STREAM_DRAW);
    }

    Vec3 ld = light.direction.Normalized();
    GLuint current = 0;
    const Material* currentMaterial = nullptr;
    // Makes a program and material current with as few GL calls as possible. A program change
    // forgets the material, because uniforms belong to the program and the new one may hold other
    // values.
    auto use = [&](ProgramEntry& p, const Material& m, const std::shared_ptr<Texture>* texture) {
        if (p.program.get() != current) {
            glUseProgram(p.program.get());
            current = p.program.get();
            currentMaterial = nullptr;
            s.ApplyState(*p.info);
        }
        if (p.frameStamp != s.frameStamp) {
            p.frameStamp = s.frameStamp;
            glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProjection.Data());
            if (p.lightDir >= 0) glUniform3f(p.lightDir, ld.x, ld.y, ld.z);
            if (p.lightColor >= 0)
                glUniform4f(p.lightColor, light.color.r, light.color.g, light.color.b, 1.0f);
            if (p.ambient >= 0)
                glUniform4f(p.ambient, light.ambient.r, light.ambient.g, light.ambient.b, 1.0f);
            if (p.eye >= 0) glUniform3f(p.eye, eye.x, eye.y, eye.z);
        }
        // A draw with its own texture is applied every time and leaves no material remembered, so
        // the next draw binds its texture again.
        if (&m != currentMaterial || texture) {
            s.ApplyMaterial(p, m, globals, texture);
            currentMaterial = texture ? nullptr : &m;
        }
    };

    for (const DrawStep& step : list.Steps()) {
        if (!step.dynamic) {
            const MeshDraw& d = list.Meshes()[step.index];
            GpuMesh* g = s.MeshFor(*d.mesh);
            if (!g) continue;
            SubMesh sub = (*d.mesh)->GetSubMesh(d.subMesh);
            if (sub.indexCount == 0) continue;
            gl::ShaderVariant variant;
            // Needs both a palette from the draw and bone weights in the mesh; with only one of
            // them the mesh is drawn unskinned.
            variant.skinned = d.bones != nullptr && g->skin;
            variant.textured = d.material->mainTexture != nullptr;
            // Bones can turn the corners of one triangle differently, so equal normals in the mesh
            // do not mean equal light after skinning.
            variant.faceted = g->faceted && !variant.skinned;
            variant.flatColours = g->flatColours;
            variant.rim = false;
            // One program draws the whole batch, so a single instance with a rim turns the step on
            // for all; the others add nothing, their power being 0.
            for (const InstanceValues& v : values.subspan(d.firstInstance, d.instanceCount))
                variant.rim = variant.rim || v.rim.a != 0.0f;
            ProgramEntry& p = s.ProgramFor(d.material->shader, variant);
            use(p, *d.material, nullptr);
            if (variant.skinned && p.bones >= 0)
                glUniformMatrix4fv(p.bones, GLsizei(d.boneCount), GL_FALSE, d.bones[0].Data());
            glBindVertexArray(g->vao.get());
            glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo.get());
            // A mat4 attribute fills four slots, one column of 16 bytes each. The batch's start
            // goes into the pointer because the draw call takes no first instance: with 64-byte
            // matrices, firstInstance 10 and column 2 give 640 + 32 = 672.
            for (unsigned c = 0; c < 4; ++c) {
                GLuint slot = gl::kAttrModel + c;
                glEnableVertexAttribArray(slot);
                glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                      reinterpret_cast<const void*>(d.firstInstance * sizeof(Mat4) + c * 16));
                // Moves on once per instance and not once per vertex.
                glVertexAttribDivisor(slot, 1);
            }
            glBindBuffer(GL_ARRAY_BUFFER, s.valuesVbo.get());
            // Reads InstanceValues as three Colors in a row: tint, overlay, rim. A change to that
            // struct's layout has to be followed here and in the vertex shader.
            for (unsigned c = 0; c < 3; ++c) {
                GLuint slot = gl::kAttrValues + c;
                glEnableVertexAttribArray(slot);
                glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceValues),
                                      reinterpret_cast<const void*>(d.firstInstance * sizeof(InstanceValues) +
                                                                    c * sizeof(Color)));
                glVertexAttribDivisor(slot, 1);
            }
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sub.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<const void*>(sub.firstIndex * sizeof(uint32_t)),
                                    GLsizei(d.instanceCount));
            ++stats_.drawCalls;
            stats_.instances += d.instanceCount;
            // 36 indices and 50 instances count as 12 * 50 = 600 triangles.
            stats_.triangles += sub.indexCount / 3 * d.instanceCount;
        } else {
            const DynamicDraw& d = list.Dynamics()[step.index];
            // The material's colours, the same for every vertex.
            const InstanceValues v = ResolveInstanceValues(*d.material, &globals);
            gl::ShaderVariant variant;
            variant.textured = (d.texture && *d.texture) || d.material->mainTexture != nullptr;
            variant.rim = v.rim.a != 0.0f;
            ProgramEntry& p = s.ProgramFor(d.material->shader, variant);
            use(p, *d.material, d.texture);
            glBindVertexArray(s.dynamicVao.get());
            // Already in world space: the model matrix is the identity, given as constant attributes.
            for (unsigned c = 0; c < 4; ++c)
                glVertexAttrib4f(gl::kAttrModel + c, c == 0 ? 1.f : 0.f, c == 1 ? 1.f : 0.f,
                                 c == 2 ? 1.f : 0.f, c == 3 ? 1.f : 0.f);
            // These slots are not enabled as arrays in dynamicVao, so GL reads the constant given
            // here. Such constants are context state and not part of the vertex array, so they are
            // set again for each draw.
            for (unsigned c = 0; c < 3; ++c) {
                const Color& k = c == 0 ? v.color : c == 1 ? v.overlay : v.rim;
                glVertexAttrib4f(gl::kAttrValues + c, k.r, k.g, k.b, k.a);
            }
            glDrawElements(GL_TRIANGLES, GLsizei(d.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(d.firstIndex * sizeof(uint32_t)));
            ++stats_.drawCalls;
            stats_.triangles += d.indexCount / 3;
        }
    }
    glBindVertexArray(0);
    // Depth writing is left on, as ClearTarget's depth clear depends on it and does not set it
    // itself.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the interface batches in order over the finished picture. A preview batch hands control to
// drawPreview with the viewport set to its rectangle, and the interface state is set up again
// afterwards.
void GlRenderer::DrawUi(const UiMesher& ui, int width, int height,
                        const std::function<void(Camera&, const UiRect&)>& drawPreview) {
    Impl& s = *impl_;
    if (ui.Batches().empty()) return;
    // All batches share one upload and pick their part by firstIndex. The vertex array is bound
    // first so that the indices land in uiIbo.
    auto upload = [&]() {
        glBindVertexArray(s.uiVao.get());
        glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo.get());
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ui.Vertices().size() * sizeof(UiVertex)),
                     ui.Vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ui.Indices().size() * sizeof(uint32_t)),
                     ui.Indices().data(), GL_STREAM_DRAW);
    };
    const int ox = s.origin[0], oy = s.origin[1];
    // Sets every piece of state the interface needs, because it runs again after each preview,
    // which may have changed program, blending, depth and viewport.
    auto begin = [&]() {
        glViewport(ox, oy, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(s.uiProgram.get());
        glUniform2f(s.uiScreen, float(width), float(height));
        glUniform1i(s.uiTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(s.uiVao.get());
    };
    upload();
    begin();
    for (const UiBatch& b : ui.Batches()) {
        if (b.preview) {
            const UiRect& r = b.previewRect;
            int x = int(r.x), y = int(r.y), w = int(r.width), h = int(r.height);
            // SetViewport adds the origin itself, whereas glScissor below needs it added by hand.
            SetViewport(x, y, w, h);
            glEnable(GL_SCISSOR_TEST);
            glScissor(x + ox, y + oy, w, h);
            // begin() turned depth writing off, and the clear needs it on. Only the preview's
            // rectangle loses its depth, and its colours stay, so the preview is drawn over the
            // interface already there.
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
            if (drawPreview) drawPreview(*b.preview, r);
            begin();
            continue;
        }
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // The corner is cut down to whole pixels and the size is rounded: a width of 99.6
            // becomes 100.
            glScissor(int(b.clip.x) + ox, int(b.clip.y) + oy, int(b.clip.width + 0.5f),
                      int(b.clip.height + 0.5f));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, s.TextureFor(b.texture));
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(b.firstIndex * sizeof(uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += b.indexCount / 3;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    // Gives the whole game screen back as viewport, since a preview may have left a smaller one.
    SetViewport(0, 0, width, height);
}

// Reads from the bound framebuffer's lower left corner, bottom row first, four bytes per pixel:
// 640 by 480 gives 1,228,800 bytes. The origin is not added. A pack alignment of 1 keeps the rows
// free of padding, which the buffer size relies on.
void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    rgba.resize(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

struct OffscreenTarget::Impl {
    gl::Framebuffer fbo;
    gl::Renderbuffer color, depth;
};

// Builds a framebuffer with colour and depth of the same size and leaves it bound, so drawing goes
// there until another is bound.
OffscreenTarget::OffscreenTarget(int width, int height)
    : impl_(std::make_unique<Impl>()), width_(width), height_(height) {
    impl_->fbo = gl::MakeFramebuffer();
    impl_->color = gl::MakeRenderbuffer();
    impl_->depth = gl::MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, impl_->color.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, impl_->depth.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, impl_->color.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, impl_->depth.get());
    // Sizes or formats the driver cannot handle show up here, and the constructor throws before
    // the target can be used.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("offscreen target " + std::to_string(width) + "x" + std::to_string(height) +
                                 " is incomplete (status 0x" + std::to_string(status) + ")");
}

OffscreenTarget::~OffscreenTarget() = default;

// Switches only the framebuffer; the viewport stays as it was and has to be set for this target's
// size.
void OffscreenTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo.get());
}

}  // namespace engine

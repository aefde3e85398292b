#include "platform/render/primitives.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Adds a quad from its corners given clockwise as seen from the side it faces.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, normal, {0, 1}});
    m.vertices.push_back({b, normal, {1, 1}});
    m.vertices.push_back({c, normal, {1, 0}});
    m.vertices.push_back({d, normal, {0, 0}});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// One face of a box: `up` is the face's up direction as seen by a viewer looking at it from outside.
void AddBoxFace(Mesh& m, Vec3 normal, Vec3 up, Vec3 half) {
    Vec3 right = Vec3::Cross(normal, up);
    Vec3 c = Vec3::Scale(normal, half);
    Vec3 r = Vec3::Scale(right, half), u = Vec3::Scale(up, half);
    AddQuad(m, c - r + u, c + r + u, c + r - u, c - r - u, normal);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    OrientTrianglesToNormals(*m);
    m->MarkChanged();
    return m;
}

// A surface of revolution about y: `profile(i)` gives (radius, height, normal in the xy plane) for ring i.
template <class Profile>
void AddLathe(Mesh& m, int segments, int rings, Profile profile) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    // A ring of no radius (a pole) meets the next in one triangle per segment, not two: the second
    // would have no area, and a software renderer would still carry it through its vertex stage.
    constexpr int kMaxRings = 64;
    bool pole[kMaxRings + 1] = {};
    for (int i = 0; i <= rings; ++i) {
        auto [radius, y, n2] = profile(i);
        if (i <= kMaxRings) pole[i] = std::abs(radius) < 1e-6f;
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * float(s) / float(segments);
            float ca = std::cos(a), sa = std::sin(a);
            Vec3 pos{radius * ca, y, radius * sa};
            Vec3 normal = Vec3{n2.x * ca, n2.y, n2.x * sa}.Normalized();
            m.vertices.push_back({pos, normal, {float(s) / float(segments), float(i) / float(rings)}});
        }
    }
    auto row = static_cast<uint32_t>(segments + 1);
    for (int i = 0; i < rings; ++i)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = base + uint32_t(i) * row + uint32_t(s), b = a + 1, c = a + row, d = c + 1;
            const bool low = i <= kMaxRings && pole[i], high = i + 1 <= kMaxRings && pole[i + 1];
            if (!low)
                for (uint32_t k : {a, c, b}) m.indices.push_back(k);
            if (!high)
                for (uint32_t k : {b, c, d}) m.indices.push_back(k);
        }
}

void AddDisc(Mesh& m, int segments, float radius, float y, Vec3 normal) {
    auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * float(s) / float(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                              normal,
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (int s = 0; s < segments; ++s)
        for (uint32_t k : {centre, centre + 1 + uint32_t(s), centre + 2 + uint32_t(s)})
            m.indices.push_back(k);
}

struct Ring {
    float radius, y;
    Vec2 normal;
};

}  // namespace

void OrientTrianglesToNormals(Mesh& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
        Vec3 face = Vec3::Cross(b.position - a.position, c.position - a.position);
        if (Vec3::Dot(face, a.normal + b.normal + c.normal) < 0.0f)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

std::shared_ptr<Mesh> MakeCube() {
    auto m = std::make_shared<Mesh>();
    Vec3 half{0.5f, 0.5f, 0.5f};
    AddBoxFace(*m, Vec3::Back(), Vec3::Up(), half);
    AddBoxFace(*m, Vec3::Forward(), Vec3::Up(), half);
    AddBoxFace(*m, Vec3::Left(), Vec3::Up(), half);
    AddBoxFace(*m, Vec3::Right(), Vec3::Up(), half);
    AddBoxFace(*m, Vec3::Up(), Vec3::Forward(), half);
    AddBoxFace(*m, Vec3::Down(), Vec3::Back(), half);
    return Finish(m, "Cube");
}

std::shared_ptr<Mesh> MakeSphere(int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    AddLathe(*m, segments, rings, [&](int i) {
        float phi = kPi * float(i) / float(rings) - kPi * 0.5f;
        Vec2 n{std::cos(phi), std::sin(phi)};
        return Ring{0.5f * n.x, 0.5f * n.y, n};
    });
    return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> MakeSmallSphere() {
    auto m = MakeSphere(10, 6);
    m->name = "SmallSphere";
    return m;
}

std::shared_ptr<Mesh> MakeCapsule(int segments, int ringsPerCap) {
    auto m = std::make_shared<Mesh>();
    const float r = 0.5f, halfBody = 0.5f;
    int rings = ringsPerCap * 2 + 1;
    AddLathe(*m, segments, rings, [&](int i) {
        // Rings 0..ringsPerCap are the lower cap, the rest the upper one; the body spans the gap between.
        bool upper = i > ringsPerCap;
        int k = upper ? i - 1 : i;
        float phi = kPi * float(k) / float(ringsPerCap * 2) - kPi * 0.5f;
        Vec2 n{std::cos(phi), std::sin(phi)};
        return Ring{r * n.x, r * n.y + (upper ? halfBody : -halfBody), n};
    });
    return Finish(m, "Capsule");
}

std::shared_ptr<Mesh> MakeCylinder(int segments) {
    auto m = std::make_shared<Mesh>();
    AddLathe(*m, segments, 1, [](int i) { return Ring{0.5f, i == 0 ? -1.0f : 1.0f, {1, 0}}; });
    AddDisc(*m, segments, 0.5f, 1.0f, Vec3::Up());
    AddDisc(*m, segments, 0.5f, -1.0f, Vec3::Down());
    return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> MakePlane() {
    auto m = std::make_shared<Mesh>();
    AddBoxFace(*m, Vec3::Up(), Vec3::Forward(), {5.0f, 0.0f, 5.0f});
    return Finish(m, "Plane");
}

std::shared_ptr<Mesh> MakeQuad() {
    auto m = std::make_shared<Mesh>();
    AddBoxFace(*m, Vec3::Back(), Vec3::Up(), {0.5f, 0.5f, 0.0f});
    return Finish(m, "Quad");
}

std::shared_ptr<Mesh> MakePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return MakeCube();
        case PrimitiveType::Sphere:
            return MakeSphere();
        case PrimitiveType::Capsule:
            return MakeCapsule();
        case PrimitiveType::Cylinder:
            return MakeCylinder();
        case PrimitiveType::Plane:
            return MakePlane();
        case PrimitiveType::Quad:
            return MakeQuad();
        case PrimitiveType::SmallSphere:
            return MakeSmallSphere();
    }
    return MakeCube();
}

namespace {

// Segments around at each detail; the profile's rings follow, so the arcs keep the same step both ways.
constexpr std::array<int, kShapeDetails> kSegments{24, 16, 12, 8, 6};
// How far (in pixels) a coarse outline may fall inside the true one: a chord of a circle r pixels in
// radius split into n segments dips r (1 - cos(pi / n)) below the arc.
constexpr float kOutlinePixels = 0.4f;

}  // namespace

std::shared_ptr<Mesh> MakeCoarsePrimitive(PrimitiveType type, int detail) {
    if (detail < 1 || detail >= kShapeDetails) return nullptr;
    const int n = kSegments[size_t(detail)];
    switch (type) {
        case PrimitiveType::SmallSphere:
            // Its own build (10 around) is already about as coarse as detail 2.
            if (detail < 3) return nullptr;
            [[fallthrough]];
        case PrimitiveType::Sphere:
            return MakeSphere(n, std::max(3, n / 2));
        case PrimitiveType::Capsule:
            return MakeCapsule(n, std::max(2, n / 4));
        case PrimitiveType::Cylinder:
            return MakeCylinder(n);
        case PrimitiveType::Cube:
        case PrimitiveType::Plane:
        case PrimitiveType::Quad:
            return nullptr;
    }
    return nullptr;
}

int ShapeDetailForRadius(float radiusPixels) {
    static const std::array<float, kShapeDetails> largest = [] {
        std::array<float, kShapeDetails> r{};
        for (size_t d = 0; d < r.size(); ++d)
            r[d] = kOutlinePixels / (1.0f - std::cos(kPi / float(kSegments[d])));
        return r;
    }();
    for (int d = kShapeDetails - 1; d > 0; --d)
        if (radiusPixels <= largest[size_t(d)]) return d;
    return 0;
}

}  // namespace engine

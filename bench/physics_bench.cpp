// The standard test arena on our physics world and on bare Bullet, side by side: one step with 60
// bullets in flight (ours on their swept path, bare Bullet with its continuous collision), and 1,000 ray
// casts. Run with --benchmark_format=json.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/physics_world.hpp"

using namespace engine;

namespace {

// The bullet figures are shared by both scenes. In the bare scene, which steps by 0.02 s, a bullet
// covers 150 * 0.02 = 3 units per step, far more than its 0.2 diameter or a 0.3 wall, so collision
// tests at the end points alone would let it pass through.
constexpr int kBullets = 60;
constexpr float kBulletSpeed = 150.0f;
constexpr float kBulletRadius = 0.1f;
constexpr float kBulletMass = 0.05f;
constexpr int kBulletLayer = 8;
// Both scene constructors run these steps before the timed loop starts. In the bare scene they
// come to 150 * 0.02 = 3 simulated seconds.
constexpr int kWarmupSteps = 150;

// Deterministic numbers, the same for both worlds.
class Lcg {
public:
    explicit Lcg(unsigned seed) : state_(seed) {}
    float Next() {
        // Relies on unsigned overflow wrapping. The low bits of such a generator repeat quickly,
        // so the shift drops eight of them and keeps the upper 24, which a float holds exactly.
        // Dividing by 2^24 gives a value from 0 up to but not including 1.
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    unsigned state_;
};

// Sizes are full extents, not half extents; the bare scene halves them for Bullet.
struct Box {
    Vec3 center, size;
};

// The arena: a 40 x 40 floor, 20 walls, 30 crates, 11 characters.
struct Arena {
    // One unit thick and centred at -0.5, so the top face lies at y = 0 and the heights below are
    // measured from there.
    Box floor{{0, -0.5f, 0}, {40, 1, 40}};
    std::vector<Box> walls;
    std::vector<Vec3> crates;
    std::vector<Vec3> characters;

    Arena() {
        for (int side = 0; side < 4; ++side)
            for (int k = 0; k < 4; ++k) {
                // Four 10-unit segments per side, centred at -15, -5, 5 and 15, cover -20 to 20
                // without a gap. Sides 0 and 1 run along x, sides 2 and 3 along z.
                float along = -15 + k * 10.0f;
                if (side < 2)
                    walls.push_back({{along, 1.5f, side == 0 ? -20.0f : 20.0f}, {10, 3, 0.5f}});
                else
                    walls.push_back({{side == 2 ? -20.0f : 20.0f, 1.5f, along}, {0.5f, 3, 10}});
            }
        // Four short inner walls in alternating directions bring the 16 boundary segments to 20
        // walls.
        walls.push_back({{-6, 1.5f, -6}, {2, 3, 0.3f}});
        walls.push_back({{6, 1.5f, -6}, {0.3f, 3, 2}});
        walls.push_back({{-6, 1.5f, 6}, {0.3f, 3, 2}});
        walls.push_back({{6, 1.5f, 6}, {2, 3, 0.3f}});
        // Three rows of ten: i % 10 picks the column and the integer division i / 10 the row.
        // Crate 23 is in column 3, row 2, at x = -14.5 + 9.6 = -4.9 and z = -3 + 6 = 3.
        for (int i = 0; i < 30; ++i)
            crates.push_back({-14.5f + (i % 10) * 3.2f, 0.5f, -3.0f + (i / 10) * 3.0f});
        // Evenly spaced on a circle of radius 12. The centre height of 1 stands a 2-unit capsule
        // on the floor.
        for (int i = 0; i < 11; ++i) {
            float a = i * 2 * kPi / 11;
            characters.push_back({12 * std::cos(a), 1, 12 * std::sin(a)});
        }
    }
};

// Where each bullet starts and flies, drawn once per respawn from the same sequence in both worlds.
struct Shot {
    Vec3 from, velocity;
};

// Takes three numbers from rng per shot. The target is the shooter's index plus 1 to 10, modulo
// 11, so it can't be the shooter and the direction is never zero. With a = 9 and a second draw of
// 0.35, b = (9 + 1 + 3) % 11 = 2. The 0.8 offset exceeds the capsule radius plus the bullet
// radius, 0.5 + 0.1, so the bullet doesn't start in contact with its shooter.
Shot NextShot(const Arena& arena, Lcg& rng) {
    int a = static_cast<int>(rng.Next() * 11) % 11;
    int b = (a + 1 + static_cast<int>(rng.Next() * 10) % 10) % 11;
    Vec3 from = arena.characters[a], to = arena.characters[b];
    to.y += rng.Range(-0.5f, 0.5f);
    Vec3 dir = (to - from).Normalized();
    // Start at the barrel, in front of the shooter's capsule.
    return {from + dir * 0.8f, dir * kBulletSpeed};
}

// A drop from 150 to below 100 means the bullet has struck something. The other tests catch
// bullets beyond the boundary walls at 20, under the floor, or in flight for more than 40 steps.
bool Spent(Vec3 p, Vec3 v, int age) {
    return v.Length() < 100 || std::fabs(p.x) > 22 || std::fabs(p.z) > 22 || p.y < -1 || age > 40;
}

// ---- ours --------------------------------------------------------------------------------------------

struct OursScene {
    PhysicsWorld world;
    std::vector<BodyId> bullets;
    std::vector<int> ages;
    // The same seed as in BareScene, so both worlds draw the same series of shots.
    Lcg rng{7};
    Arena arena;

    explicit OursScene(bool withBullets) {
        // Bullets don't collide with each other, matching the group mask in BareScene.
        world.SetLayerCollision(kBulletLayer, kBulletLayer, false);
        auto box = [&](const Box& b) {
            ColliderDesc d = ColliderDesc::Box(b.size);
            d.pose.position = b.center;
            world.CreateCollider(d);
        };
        box(arena.floor);
        for (const Box& w : arena.walls) box(w);
        for (Vec3 c : arena.crates) {
            BodyDesc d;
            d.pose.position = c;
            world.CreateCollider(ColliderDesc::Box({1, 1, 1}), world.CreateBody(d));
        }
        for (Vec3 c : arena.characters) {
            BodyDesc d;
            d.pose.position = c;
            d.kinematic = true;
            world.CreateCollider(ColliderDesc::Capsule(0.5f, 2), world.CreateBody(d));
        }
        // Without bullets the two vectors stay empty and Step() just advances the world, which is
        // what the ray benchmarks need.
        for (int i = 0; withBullets && i < kBullets; ++i) {
            BodyDesc d;
            d.mass = kBulletMass;
            d.useGravity = false;
            d.sweptPath = true;
            BodyId b = world.CreateBody(d);
            ColliderDesc c = ColliderDesc::Sphere(kBulletRadius);
            c.layer = kBulletLayer;
            world.CreateCollider(c, b);
            bullets.push_back(b);
            ages.push_back(0);
            // Respawn() indexes both vectors, so the new entries must be in place first.
            Respawn(i);
        }
        for (int i = 0; i < kWarmupSteps; ++i) Step();
    }

    // Reuses the body instead of creating a new one, so the number of bodies stays constant while
    // timing. Spin and age are cleared as well, or they would carry over from the last flight.
    void Respawn(int i) {
        Shot s = NextShot(arena, rng);
        world.SetPose(bullets[i], {s.from, {}});
        world.SetVelocity(bullets[i], s.velocity);
        world.SetAngularVelocity(bullets[i], {});
        world.SetSweptPath(bullets[i], true);
        ages[i] = 0;
    }

    // Spent bullets are replaced before the world advances, so each step starts with the full set
    // in flight. The age goes up before the test, so a new shot is first judged at age 1 and
    // replaced at 41 at the latest.
    void Step() {
        for (std::size_t i = 0; i < bullets.size(); ++i)
            if (Spent(world.GetPose(bullets[i]).position, world.Velocity(bullets[i]), ++ages[i]))
                Respawn(static_cast<int>(i));
        world.Step();
        benchmark::DoNotOptimize(world.Contacts().size());
    }
};

// ---- bare Bullet -------------------------------------------------------------------------------------

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Member order matters: the world is built from the four objects above it, and destruction runs in
// reverse, so bodies go before the shapes they point to. Both go before the world, which is why
// the destructor detaches the bodies first.
struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> bullets;
    std::vector<int> ages;
    Lcg rng{7};
    Arena arena;

    static constexpr int kBulletGroup = 2;

    // Keeps ownership of shape and body in the two vectors. The returned pointer stays valid as
    // they grow, because only the unique_ptrs move. Bullet treats zero mass as immovable, so
    // inertia stays zero then.
    btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, float mass, Vec3 at, int group = 1,
                     int mask = -1) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        // The pose must be set before the body is added, since Bullet computes its broadphase
        // bounds on adding.
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(at)));
        world.addRigidBody(body.get(), group, mask);
        shapes.push_back(std::move(shape));
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    explicit BareScene(bool withBullets) {
        // Bullet hands the world's gravity to dynamic bodies as they are added, so it is set
        // before the crates exist.
        world.setGravity(btVector3(0, -9.81f, 0));
        auto box = [&](const Box& b) { Add(std::make_unique<btBoxShape>(Bt(b.size * 0.5f)), 0, b.center); };
        box(arena.floor);
        for (const Box& w : arena.walls) box(w);
        for (Vec3 c : arena.crates) Add(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)), 1, c);
        for (Vec3 c : arena.characters) {
            // Bullet's capsule height leaves out the caps: 1 + 2 * 0.5 = 2, the height given to
            // our capsule.
            btRigidBody* b = Add(std::make_unique<btCapsuleShape>(0.5f, 1.0f), 0, c);
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setActivationState(DISABLE_DEACTIVATION);
        }
        for (int i = 0; withBullets && i < kBullets; ++i) {
            // The mask has each bit set but the bullets' own, so they meet walls, crates and
            // characters but not one another.
            btRigidBody* b = Add(std::make_unique<btSphereShape>(kBulletRadius), kBulletMass, {},
                                 kBulletGroup, -1 ^ kBulletGroup);
            // Adding the body gave it the world's gravity, so that is zeroed here; the flag keeps
            // the world from applying it again.
            b->setGravity(btVector3(0, 0, 0));
            b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            // Bullet sweeps a body once its motion in a step exceeds this threshold; 3 units
            // against 0.1 does so at full speed.
            b->setCcdMotionThreshold(kBulletRadius);
            b->setCcdSweptSphereRadius(kBulletRadius);
            bullets.push_back(b);
            ages.push_back(0);
            Respawn(i);
        }
        for (int i = 0; i < kWarmupSteps; ++i) Step();
    }

    void Respawn(int i) {
        Shot s = NextShot(arena, rng);
        btRigidBody* b = bullets[i];
        b->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), Bt(s.from)));
        b->setLinearVelocity(Bt(s.velocity));
        b->setAngularVelocity(btVector3(0, 0, 0));
        // Wakes the body, since Bullet doesn't move a sleeping one even after its velocity is set.
        b->activate(true);
        ages[i] = 0;
    }

    void Step() {
        for (std::size_t i = 0; i < bullets.size(); ++i)
            if (Spent(FromBt(bullets[i]->getWorldTransform().getOrigin()),
                      FromBt(bullets[i]->getLinearVelocity()), ++ages[i]))
                Respawn(static_cast<int>(i));
        // With zero substeps Bullet takes exactly one step of the given length instead of
        // accumulating time, so one call is one step of work.
        world.stepSimulation(0.02f, 0, 0.02f);
    }

    ~BareScene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

// ---- benchmarks --------------------------------------------------------------------------------------

void BM_PhysicsStep_Ours(benchmark::State& state) {
    OursScene scene(true);
    for (auto _ : state) scene.Step();
}

void BM_PhysicsStep_Bare(benchmark::State& state) {
    auto scene = std::make_unique<BareScene>(true);
    for (auto _ : state) scene->Step();
}

struct Ray {
    Vec3 origin, dir;
};

// The fixed seed gives both benchmarks the same rays. Braced initialisers are evaluated left to
// right, so the order of the draws is fixed too.
std::vector<Ray> Rays() {
    Lcg rng(11);
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i) {
        float a = rng.Range(0, 2 * kPi);
        rays.push_back({{rng.Range(-18, 18), rng.Range(0.2f, 2.5f), rng.Range(-18, 18)},
                        {std::cos(a), rng.Range(-0.2f, 0.1f), std::sin(a)}});
        // Unit length makes r.dir * 10 in the bare benchmark a ray of 10 units, the distance
        // passed to CastRay in ours.
        rays.back().dir = rays.back().dir.Normalized();
    }
    return rays;
}

void BM_RayCast1000_Ours(benchmark::State& state) {
    // The world isn't stepped inside the timed loop, so each pass casts against the same settled
    // scene.
    OursScene scene(false);
    const std::vector<Ray> rays = Rays();
    int hits = 0;
    for (auto _ : state)
        for (const Ray& r : rays) hits += scene.world.CastRay(r.origin, r.dir, 10).has_value();
    benchmark::DoNotOptimize(hits);
}

void BM_RayCast1000_Bare(benchmark::State& state) {
    auto scene = std::make_unique<BareScene>(false);
    const std::vector<Ray> rays = Rays();
    int hits = 0;
    for (auto _ : state)
        for (const Ray& r : rays) {
            btVector3 from = Bt(r.origin), to = Bt(r.origin + r.dir * 10);
            // A fresh callback for each ray, because it keeps the closest hit found so far and an
            // old one would hide farther hits.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            scene->world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
    benchmark::DoNotOptimize(hits);
}

}  // namespace

BENCHMARK(BM_PhysicsStep_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_Bare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RayCast1000_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RayCast1000_Bare)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

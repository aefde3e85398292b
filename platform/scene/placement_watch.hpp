#pragma once
// Follows which layer chosen objects are on and, for those it knows by a number (a cookie), where they
// are placed, for one system that keeps something of its own in step with them (the physics keeps each
// body where its object is, each collider on its object's layer). A followed object that changes layer,
// or one with a cookie that moves, is listed once until the system clears the lists, so that the system
// visits what changed instead of asking every object it follows whether it did.
//
// A move of an object above one with a cookie changes that one's world placement too, but is not
// listed object by object: it raises SceneObject::FollowedAncestorMoves(), and a system that sees that
// count go up asks every object it follows, as it would without a watch.
#include <cstdint>
#include <vector>

namespace engine {

class SceneObject;

class PlacementWatch {
public:
    static constexpr uint32_t kNoCookie = ~0u;

    PlacementWatch() = default;
    PlacementWatch(const PlacementWatch&) = delete;
    PlacementWatch& operator=(const PlacementWatch&) = delete;
    ~PlacementWatch();

    // Follows o, once more if this watch already does (each Follow wants its Unfollow), and gives it the
    // number the system finds it by unless cookie is kNoCookie (which leaves the one it has). False when
    // another watch follows o (the system then has to ask o itself).
    bool Follow(SceneObject& o, uint32_t cookie = kNoCookie);
    void SetCookie(SceneObject& o, uint32_t cookie);  // kNoCookie: its moves are listed no more
    static uint32_t CookieOf(const SceneObject& o);
    // Takes back one Follow; the last takes o off the lists. Objects being destroyed leave on their way
    // out, so the lists never hold a dead one; a watch going away lets go of whatever it still follows.
    void Unfollow(SceneObject& o);
    size_t FollowedCount() const { return followed_.size(); }

    // Moves made while muted are not listed (the system placing the objects itself).
    void SetMuted(bool muted) { muted_ = muted; }

    // The followed objects with a cookie that moved, and those whose layer changed, since the lists
    // were last cleared; each once.
    const std::vector<SceneObject*>& Moved() const { return moved_; }
    const std::vector<SceneObject*>& Relayered() const { return relayered_; }
    void ClearLists();

private:
    friend class SceneObject;
    static constexpr uint32_t kNotListed = ~0u;
    void NoteMoved(SceneObject& o);
    void NoteRelayered(SceneObject& o);
    void Drop(SceneObject& o);

    std::vector<SceneObject*> moved_;
    std::vector<SceneObject*> relayered_;
    std::vector<SceneObject*> followed_;
    bool muted_ = false;
};

}  // namespace engine

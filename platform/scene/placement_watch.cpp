/*
 * Keeps three unordered lists of objects and stores each object's position in them on the object
 * itself, so joining, leaving and testing for membership need no search. Follow and Unfollow count
 * references, and the last Unfollow takes the object off all three lists. Between calls to
 * ClearLists, moves and layer changes add an object at most once.
 */
#include "platform/scene/placement_watch.hpp"

#include "platform/scene/scene_object.hpp"

namespace engine {

namespace {
// Takes o off a list it is on at *index, moving the last entry into its place.
void TakeOff(std::vector<SceneObject*>& list, uint32_t SceneObject::*index, SceneObject& o,
             uint32_t notListed) {
    const uint32_t at = o.*index;
    if (at == notListed) return;
    SceneObject* last = list.back();
    list[at] = last;
    last->*index = at;
    list.pop_back();
    // Must come last: when o is itself the last entry, the line that updates last has just written
    // at into o.
    o.*index = notListed;
}
}  // namespace

PlacementWatch::~PlacementWatch() {
    for (SceneObject* o : followed_) {
        o->watch_ = nullptr;
        o->watchRefs_ = 0;
        o->watchListed_ = o->watchRelayered_ = kNotListed;
        o->watchCookie_ = kNoCookie;
    }
}

bool PlacementWatch::Follow(SceneObject& o, uint32_t cookie) {
    if (o.watch_ && o.watch_ != this) return false;
    if (o.watch_ == this) {
        ++o.watchRefs_;
    } else {
        o.watch_ = this;
        o.watchRefs_ = 1;
        // The cookie is left alone here; Drop and the destructor reset it on letting go.
        o.watchListed_ = o.watchRelayered_ = kNotListed;
        o.watchIndex_ = static_cast<uint32_t>(followed_.size());
        followed_.push_back(&o);
    }
    if (cookie != kNoCookie) SetCookie(o, cookie);
    return true;
}

void PlacementWatch::SetCookie(SceneObject& o, uint32_t cookie) {
    if (o.watch_ != this || cookie == o.watchCookie_) return;
    o.watchCookie_ = cookie;
    // Losing the cookie also discards a move already listed, but layer changes are still reported.
    if (cookie == kNoCookie)
        TakeOff(moved_, &SceneObject::watchListed_, o, kNotListed);
    else
        o.MarkAncestorsAboveFollowed();  // their moves move it
}

uint32_t PlacementWatch::CookieOf(const SceneObject& o) {
    return o.watchCookie_;
}

void PlacementWatch::Unfollow(SceneObject& o) {
    if (o.watch_ != this) return;
    // After two Follows, the first Unfollow leaves a count of 1 and the cookie in place; the
    // second drops o.
    if (--o.watchRefs_ == 0) Drop(o);
}

void PlacementWatch::Drop(SceneObject& o) {
    TakeOff(moved_, &SceneObject::watchListed_, o, kNotListed);
    TakeOff(relayered_, &SceneObject::watchRelayered_, o, kNotListed);
    SceneObject* last = followed_.back();
    followed_[o.watchIndex_] = last;
    last->watchIndex_ = o.watchIndex_;
    followed_.pop_back();
    o.watch_ = nullptr;
    o.watchRefs_ = 0;
    o.watchCookie_ = kNoCookie;
}

void PlacementWatch::ClearLists() {
    // Indices are reset before the lists empty; a stale one would block later listing and send
    // TakeOff past the end.
    for (SceneObject* o : moved_) o->watchListed_ = kNotListed;
    for (SceneObject* o : relayered_) o->watchRelayered_ = kNotListed;
    moved_.clear();
    relayered_.clear();
}

void PlacementWatch::NoteMoved(SceneObject& o) {
    // A muted move is lost, not postponed. Layer changes ignore both muting and the cookie.
    if (muted_ || o.watchCookie_ == kNoCookie || o.watchListed_ != kNotListed) return;
    o.watchListed_ = static_cast<uint32_t>(moved_.size());
    moved_.push_back(&o);
}

void PlacementWatch::NoteRelayered(SceneObject& o) {
    if (o.watchRelayered_ != kNotListed) return;
    o.watchRelayered_ = static_cast<uint32_t>(relayered_.size());
    relayered_.push_back(&o);
}

}  // namespace engine

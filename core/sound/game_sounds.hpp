#pragma once
// The game's sounds beyond the guns: a tap for every button, a chime for what the user picks up, a thud
// when the user is hit, a sting for each of the user's kills, a jingle for a win or a loss, and a quiet
// music loop while a match is played. It sits in the boot scene and picks up each level's game mode as
// the level appears; what it hears of the user it reads from the user's own character.
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/scene/behaviour.hpp"

class BaseGameMode;
class Gun;
class Player;

class GameSounds : public engine::Behaviour {
    ARENA_BEHAVIOUR(GameSounds, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<GameSounds>& t);

    engine::Ref<engine::AudioSource> Effects;  // one-shots
    engine::Ref<engine::AudioSource> Music;    // the match loop (its own clip, looping)
    engine::AssetRef<engine::AudioClip> TapSound;
    engine::AssetRef<engine::AudioClip> PickupSound;
    engine::AssetRef<engine::AudioClip> UserHitSound;
    engine::AssetRef<engine::AudioClip> KillSound;
    engine::AssetRef<engine::AudioClip> WinSound;
    engine::AssetRef<engine::AudioClip> LossSound;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Follow(BaseGameMode& mode);
    void Play(const engine::AssetRef<engine::AudioClip>& clip, float volume = 1.0f);
    void OnTap();
    void OnBegin();
    void OnRevive();
    void OnGameOver(Player* leader, bool win);
    void OnUserKill(Player* killer, Gun* gun, Player* victim);
    void SetMusic(bool on);

    engine::Ref<BaseGameMode> mode_;
    engine::Ref<Player> user_;
    float lastHealth_ = 0.0f;
    int lastMoney_ = 0;
};

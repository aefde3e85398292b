/*
 * Turns game events and changes in the user's state into sounds. Taps, kills, begin, revive and
 * game over arrive through subscriptions, while hits and pickups are found in OnFrame by comparing
 * health and money with the values of the frame before. OnFrame also finds the current game mode
 * and its user, so nothing has to register a level here.
 */
#include "core/sound/game_sounds.hpp"

#include "combat/player.hpp"
#include "core/base_game_mode.hpp"
#include "platform/scene/engine.hpp"
#include "platform/ui/pointer_router.hpp"

void GameSounds::Reflect(engine::TypeBuilder<GameSounds>& t) {
    t.Field("Effects", &GameSounds::Effects)
        .Field("Music", &GameSounds::Music)
        .Field("TapSound", &GameSounds::TapSound)
        .Field("PickupSound", &GameSounds::PickupSound)
        .Field("UserHitSound", &GameSounds::UserHitSound)
        .Field("KillSound", &GameSounds::KillSound)
        .Field("WinSound", &GameSounds::WinSound)
        .Field("LossSound", &GameSounds::LossSound);
}

void GameSounds::OnFirstFrame() {
    if (auto* events = engine::Engine::Current().FindModule<engine::PointerRouter>())
        events->OnButtonPressed.Subscribe(this, &GameSounds::OnTap);
}

void GameSounds::OnFrame() {
    BaseGameMode* mode = mode_.Get();
    // Follow stores the mode, so its events are subscribed once per mode and this search rests
    // until the reference is empty again.
    if (!mode) {
        mode = engine::FindFirst<BaseGameMode>();
        if (!mode) return;
        Follow(*mode);
    }
    if (!user_ && mode->UserPlayer) {
        user_ = mode->UserPlayer;
        user_->OnMakeKill.Subscribe(this, &GameSounds::OnUserKill);
        // Starting from the user's real values keeps the first comparison silent; against a stored
        // 0, any starting money would sound like a pickup.
        lastHealth_ = user_->CurrentHealth;
        lastMoney_ = user_->Money;
    }
    Player* user = user_.Get();
    if (!user) return;
    // Health falls only by a hit; money and health rise by what the user picks up.
    if (user->CurrentHealth < lastHealth_ && !user->IsDead) Play(UserHitSound, 0.8f);
    // Health going from 40 to 65 chimes, but a rise from 0 does not, since that is a return from
    // death. Money and health rising in one frame give a single chime.
    if (user->Money > lastMoney_ || (user->CurrentHealth > lastHealth_ && lastHealth_ > 0.0f))
        Play(PickupSound);
    lastHealth_ = user->CurrentHealth;
    lastMoney_ = user->Money;
}

void GameSounds::Follow(BaseGameMode& mode) {
    mode_ = &mode;
    // Cleared so that OnFrame picks up the new mode's user and subscribes to that character's
    // kills.
    user_ = nullptr;
    mode.OnGameBegin.Subscribe(this, &GameSounds::OnBegin);
    mode.OnGameRevive.Subscribe(this, &GameSounds::OnRevive);
    mode.OnGameOver.Subscribe(this, &GameSounds::OnGameOver);
    SetMusic(false);
}

void GameSounds::Play(const engine::AssetRef<engine::AudioClip>& clip, float volume) {
    if (engine::AudioSource* effects = Effects.Get(); effects && clip) effects->PlayOnce(clip, volume);
}

void GameSounds::OnTap() {
    Play(TapSound, 0.6f);
}

void GameSounds::OnBegin() {
    SetMusic(true);
}

void GameSounds::OnRevive() {
    SetMusic(true);
}

void GameSounds::OnGameOver(Player* /*leader*/, bool win) {
    SetMusic(false);
    Play(win ? WinSound : LossSound);
}

void GameSounds::OnUserKill(Player* /*killer*/, Gun* /*gun*/, Player* /*victim*/) {
    Play(KillSound);
}

void GameSounds::SetMusic(bool on) {
    engine::AudioSource* music = Music.Get();
    if (!music) return;
    // A loop that is already playing is left alone and does not start over.
    if (on && !music->IsPlaying()) music->Play();
    if (!on) music->Stop();
}

/*
 * Drives the texts and the coin effect of an in-game panel. StartLevel puts the lines into their
 * opening state, and FinishLevel sets a flag that makes SetScore keep the score line hidden.
 * SetScore enlarges that line when the score changes and OnFrame shrinks it back, the object's
 * scale being the only thing the two share. SetCoinMultiplier copies coins from a template and
 * hands each to the tween manager, which moves it and then has it destroyed.
 */
#include "ui/hud/in_game_ui.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/scene/engine.hpp"
#include "platform/scene/time.hpp"
#include "platform/text/number_text.hpp"
#include "platform/text/time_span_text.hpp"
#include "platform/tween/tween_animation.hpp"
#include "platform/tween/tween_manager.hpp"
#include "util/vector3_ex.hpp"

void InGameUI::Reflect(engine::TypeBuilder<InGameUI>& t) {
    t.Field("showScore", &InGameUI::showScore)
        .Field("showTime", &InGameUI::showTime)
        .Field("scoreText", &InGameUI::scoreText)
        .Field("timeText", &InGameUI::timeText)
        .Field("multiplierText", &InGameUI::multiplierText)
        .Field("coinSource", &InGameUI::coinSource)
        .Field("coinTarget", &InGameUI::coinTarget)
        .Field("coinPrefab", &InGameUI::coinPrefab)
        .Operation("StartLevel", &InGameUI::StartLevel)
        .Operation("FinishLevel", &InGameUI::FinishLevel)
        .Operation("SetCoinMultiplier", &InGameUI::SetCoinMultiplier);
}

void InGameUI::StartLevel() {
    scoreText->Obj().SetActive(false);
    timeText->Obj().SetActive(showTime);
    multiplierText->Obj().SetActive(false);
    coinSource->Obj().SetActive(false);
}

void InGameUI::FinishLevel() {
    isGameOver = true;
    scoreText->Obj().SetActive(false);
}

void InGameUI::SetTime(float time) {
    // As a time span: whole seconds rounded half away from zero, then the span's millisecond part.
    const std::int64_t ticks = engine::text::TimeSpanFromSeconds(time);
    const std::int64_t ticksPerMilli = engine::text::kTicksPerSecond / 1000;
    const long long whole = std::llround(static_cast<double>(ticks) / engine::text::kTicksPerSecond);
    const long long millis = std::llabs((ticks / ticksPerMilli) % 1000);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%03lld", whole, millis);
    timeText->SetText(buffer);
}

// Takes the score of one frame and adds it to the running total shown, so a second call in the
// same frame would count twice.
void InGameUI::SetScore(float score) {
    if (!showScore) return;
    if (isGameOver) {
        scoreText->Obj().SetActive(false);
        return;
    }
    if (score > 0.0f) hideScoreTimeLeft = 1.0f;
    scoreText->Obj().SetActive(hideScoreTimeLeft > 0.0f && score > 0.0f);
    if (engine::Time::TimeScale() > 0.0f) totalScore += score;
    scoreText->SetText(engine::text::SingleText(totalScore));
    // Compared with the previous call's score, not the total, so a steady score lets OnFrame
    // settle the text back to normal size.
    if (lastScore != score) scoreText->Obj().SetLocalScale({1.5f, 1.5f, 1.5f});
    hideScoreTimeLeft -= engine::Time::FrameStep();
    lastScore = score;
}

void InGameUI::SetCoinMultiplier(int mult) {
    if (mult < 2) return;
    multiplierText->Obj().SetActive(true);
    coinSource->Obj().SetActive(true);
    multiplierText->SetText("x" + engine::text::DecimalText(mult));

    std::vector<engine::TweenAnimation*> animations;
    coinSource->Obj().GetBehaviours(animations);
    for (engine::TweenAnimation* a : animations) a->Play();

    engine::TweenManager& tweens = engine::TweenManager::Get();
    engine::SceneObject& source = coinSource->Obj();
    const engine::Vec3 target = coinTarget->Obj().Position();
    // Five coins per multiplier step, started a tenth of a second apart: a multiplier of 3 makes
    // 15 coins, the last leaving after 1.4 s and arriving at 1.7 s.
    for (int i = 0; i < 5 * mult; ++i) {
        engine::RectTransform* coin = engine::MakeCopy(coinPrefab, &source);
        engine::SceneObject& o = coin->Obj();
        o.SetPosition(source.Position());
        engine::Ref<engine::SceneObject> ref = &o;
        // The coin may be gone before its flight ends, so the callback holds a reference it can
        // test instead of a bare pointer.
        tweens.Move(o, target, 0.3f).SetDelay(static_cast<float>(i) * 0.1f).OnComplete([ref] {
            if (ref) engine::Destroy(ref.Get());
        });
    }
}

void InGameUI::OnFrame() {
    if (!scoreText) return;
    engine::SceneObject& o = scoreText->Obj();
    o.SetLocalScale(
        Vector3Ex::SmoothStep(o.LocalScale(), engine::Vec3::One(), engine::Time::FrameStep() * 10.0f));
}

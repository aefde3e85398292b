#pragma once
// A score, time and coin-multiplier panel for layouts that want one: the score line pops on a change and
// hides a second after the score stops, the multiplier sends a stream of coins to the counter.
#include "platform/reflect/field_type.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

class InGameUI : public engine::Behaviour {
    ARENA_BEHAVIOUR(InGameUI, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<InGameUI>& t);

    bool showScore = false;
    bool showTime = false;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> multiplierText;
    engine::Ref<engine::RectTransform> coinSource;
    engine::Ref<engine::RectTransform> coinTarget;
    engine::TemplateRef<engine::RectTransform> coinPrefab;

    void StartLevel();
    void FinishLevel();
    // "{seconds:00}:{milliseconds:000}".
    void SetTime(float time);
    // Meant to be called every frame with that frame's score.
    void SetScore(float score);
    void SetCoinMultiplier(int mult);

    void OnFrame() override;

    float TotalScore() const { return totalScore; }

private:
    bool isGameOver = false;
    float hideScoreTimeLeft = 0.0f;
    float lastScore = 0.0f;
    float totalScore = 0.0f;
};

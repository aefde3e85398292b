#pragma once
// The flow's record: one JSON object per line for each moment of the session flow (scenes loaded and
// unloaded, screens shown and hidden, the match begun and over, buttons, ads, money, purchases, pickups,
// saves, analytics), each stamped with the frame number and the game time. The headless run writes it
// with --events; tests read it to follow a session. The names are documented in docs/flow-events.md.
//
// It is an engine module, so game code reaches the one of the running engine without a global:
//   if (FlowRecord* record = FlowRecord::Find()) record->Note("money_set").Int("old", a).Int("new", b);
// Nothing is written when no record was made. Lines carry no paths and no wall-clock readings, so a
// run with the same seed writes the same lines.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/engine.hpp"

class FlowRecord final : public engine::EngineModule {
public:
    // Receives each finished line, without its line break.
    using Sink = std::function<void(std::string_view line)>;

    // Adds itself to `engine`, which must outlive it.
    FlowRecord(engine::Engine& engine, Sink sink);
    ~FlowRecord() override;
    FlowRecord(const FlowRecord&) = delete;
    FlowRecord& operator=(const FlowRecord&) = delete;

    // The record of the current engine, or null.
    static FlowRecord* Find();

    // One line under construction; it is written when the builder goes out of scope.
    class Line {
    public:
        Line(Line&& other) noexcept;
        Line(const Line&) = delete;
        Line& operator=(const Line&) = delete;
        ~Line();
        Line& Int(std::string_view key, std::int64_t value);
        Line& Bool(std::string_view key, bool value);
        Line& Float(std::string_view key, double value);
        Line& Str(std::string_view key, std::string_view value);
        // Writes an explicit JSON null.
        Line& Null(std::string_view key);

    private:
        friend class FlowRecord;
        explicit Line(FlowRecord* owner) : owner_(owner) {}
        void Key(std::string_view key);
        FlowRecord* owner_;
    };

    // Starts the line of moment `event`.
    Line Note(std::string_view event);
    // Notes the moment on the current engine's record, if there is one; a builder that writes nowhere
    // otherwise.
    static Line NoteIfRecording(std::string_view event);

    std::uint64_t LinesWritten() const { return lines_; }

    void OnSceneLoaded(engine::Scene& scene) override;
    void OnSceneUnloaded(int buildIndex) override;

private:
    void Finish();

    engine::Engine& engine_;
    Sink sink_;
    std::string line_;
    std::uint64_t lines_ = 0;
};

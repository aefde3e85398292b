/*
 * Builds each JSON line in the record's one buffer, line_: Note opens the object, the Line it
 * returns appends members, and that Line's destructor has Finish close the object and pass it to
 * the sink. Because the buffer is shared, one Line must be gone before the next Note, which clears
 * it.
 */
#include "core/flow_record.hpp"

#include <cstdio>

#include "core/level_loader.hpp"
#include "platform/json/json_string.hpp"

namespace {

// Fixed decimals: the same game time always prints the same way, on every machine.
void AppendNumber(std::string& out, double value) {
    // 1.5 prints as 1.5000 and 2/3 as 0.6667.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.4f", value);
    out += buf;
}

}  // namespace

FlowRecord::FlowRecord(engine::Engine& engine, Sink sink) : engine_(engine), sink_(std::move(sink)) {
    // The engine now knows this object by address, so it is neither copied nor moved and the
    // destructor takes it out again.
    engine_.AddModule(this);
}

FlowRecord::~FlowRecord() {
    engine_.RemoveModule(this);
}

FlowRecord* FlowRecord::Find() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    return engine::Engine::Current().FindModule<FlowRecord>();
}

FlowRecord::Line FlowRecord::Note(std::string_view event) {
    const engine::TimeState& t = engine_.TimeData();
    // Leaves the object open, as in {"frame":120,"time":2.0000,"event":"money_set", for the Line
    // to extend.
    line_.clear();
    line_ += "{\"frame\":";
    line_ += std::to_string(t.frameCount);
    line_ += ",\"time\":";
    AppendNumber(line_, t.gameTime);
    line_ += ",\"event\":";
    engine::AppendJsonString(line_, event);
    return Line(this);
}

FlowRecord::Line FlowRecord::NoteIfRecording(std::string_view event) {
    FlowRecord* record = Find();
    return record ? record->Note(event) : Line(nullptr);
}

void FlowRecord::Finish() {
    line_ += '}';
    ++lines_;
    // The view points into line_, so a sink that keeps the text must copy it before the next Note.
    if (sink_) sink_(line_);
}

void FlowRecord::OnSceneLoaded(engine::Scene& scene) {
    // Held in a variable, so the line is written on return, after the level is added.
    Line line = Note("scene_loaded");
    line.Int("build_index", scene.BuildIndex()).Str("scene", scene.Name());
    bool boot = scene.Path().find(LevelLoader::bootScenePrefix) != std::string::npos;
    if (boot) {
        line.Null("level");
    } else if (LevelLoader* loader = engine_.FindFirst<LevelLoader>()) {
        line.Int("level", loader->loadedLevel);
    } else {
        line.Null("level");
    }
}

void FlowRecord::OnSceneUnloaded(int buildIndex) {
    Line line = Note("scene_unloaded");
    line.Int("build_index", buildIndex);
}

// --- Line ---

FlowRecord::Line::Line(Line&& other) noexcept : owner_(other.owner_) {
    // Emptying the source leaves one owner, so Finish runs once per line.
    other.owner_ = nullptr;
}

FlowRecord::Line::~Line() {
    if (owner_) owner_->Finish();
}

// Needs an owner, which the callers check. The comma is unconditional because Note has already
// written members.
void FlowRecord::Line::Key(std::string_view key) {
    owner_->line_ += ',';
    engine::AppendJsonString(owner_->line_, key);
    owner_->line_ += ':';
}

FlowRecord::Line& FlowRecord::Line::Int(std::string_view key, std::int64_t value) {
    if (!owner_) return *this;
    Key(key);
    owner_->line_ += std::to_string(value);
    return *this;
}

FlowRecord::Line& FlowRecord::Line::Bool(std::string_view key, bool value) {
    if (!owner_) return *this;
    Key(key);
    owner_->line_ += value ? "true" : "false";
    return *this;
}

FlowRecord::Line& FlowRecord::Line::Float(std::string_view key, double value) {
    if (!owner_) return *this;
    Key(key);
    AppendNumber(owner_->line_, value);
    return *this;
}

FlowRecord::Line& FlowRecord::Line::Str(std::string_view key, std::string_view value) {
    if (!owner_) return *this;
    Key(key);
    engine::AppendJsonString(owner_->line_, value);
    return *this;
}

FlowRecord::Line& FlowRecord::Line::Null(std::string_view key) {
    if (!owner_) return *this;
    Key(key);
    owner_->line_ += "null";
    return *this;
}

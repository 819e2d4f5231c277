// The event trace: one JSON line per event, with `frame`, `t` (frame / 60)
// and `ev`. Tests, benchmarks and bug reports read it; keep its shape stable.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sp {

/// One trace event under construction: `TraceEvent("sound").Str("object", n).Int("nr", 2)`.
class TraceEvent {
  public:
    explicit TraceEvent(std::string ev) : ev_(std::move(ev)) {}
    TraceEvent& Str(const std::string& key, const std::string& value);
    TraceEvent& Int(const std::string& key, int64_t value);
    TraceEvent& Num(const std::string& key, double value);
    TraceEvent& Bool(const std::string& key, bool value);
    TraceEvent& Null(const std::string& key);
    /// Raw JSON text for a value (already serialized).
    TraceEvent& Raw(const std::string& key, const std::string& json);
    const std::string& ev() const { return ev_; }
    /// The whole line for a frame, without the newline.
    std::string Line(int64_t frame) const;

  private:
    std::string ev_;
    std::string body_; // ,"key":value pairs
};

/// Serializes a number the same way on every platform.
std::string JsonNumber(double v);
std::string JsonString(const std::string& s);

class Trace {
  public:
    using Sink = std::function<void(const std::string& line)>;
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    bool enabled() const { return bool(sink_) || !listeners_.empty(); }
    void Emit(int64_t frame, const TraceEvent& e);
    /// In-process listeners see every event (tests, autoplay).
    using Listener = std::function<void(int64_t frame, const TraceEvent& e, const std::string& line)>;
    void AddListener(Listener l) { listeners_.push_back(std::move(l)); }

  private:
    Sink sink_;
    std::vector<Listener> listeners_;
};

} // namespace sp

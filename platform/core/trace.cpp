/*
 * Builds each trace line by appending text: the typed setters turn their value into JSON text and
 * pass it to Raw, which collects the pairs that Line puts after the fixed fields. Emit renders the
 * line once and hands the same text to the listeners in the order they were added, then to the
 * sink.
 */
#include "platform/core/trace.h"

#include <nlohmann/json.hpp>

namespace sp {

std::string JsonNumber(double v) {
    return nlohmann::json(v).dump();
}
std::string JsonString(const std::string& s) {
    // Bytes that are not valid UTF-8 become the replacement character; the library's default
    // handler would throw here.
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TraceEvent& TraceEvent::Str(const std::string& key, const std::string& value) {
    return Raw(key, JsonString(value));
}
TraceEvent& TraceEvent::Int(const std::string& key, int64_t value) {
    return Raw(key, std::to_string(value));
}
TraceEvent& TraceEvent::Num(const std::string& key, double value) {
    return Raw(key, JsonNumber(value));
}
TraceEvent& TraceEvent::Bool(const std::string& key, bool value) {
    return Raw(key, value ? "true" : "false");
}
TraceEvent& TraceEvent::Null(const std::string& key) {
    return Raw(key, "null");
}
TraceEvent& TraceEvent::Raw(const std::string& key, const std::string& json) {
    // The comma can lead because body_ is placed after "ev" in the line.
    body_ += ',';
    body_ += JsonString(key);
    body_ += ':';
    body_ += json;
    return *this;
}

std::string TraceEvent::Line(int64_t frame) const {
    std::string s = "{\"frame\":" + std::to_string(frame) + ",\"t\":" + JsonNumber(double(frame) / 60.0) +
                    ",\"ev\":" + JsonString(ev_) + body_ + "}";
    return s;
}

void Trace::Emit(int64_t frame, const TraceEvent& e) {
    if (!enabled()) return;
    std::string line = e.Line(frame);
    for (auto& l : listeners_)
        l(frame, e, line);
    if (sink_) sink_(line);
}

} // namespace sp

// An event without arguments that components raise and others may listen to.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace game {

class GameEvent {
  public:
    using Handler = std::function<void()>;
    /// Adds a handler; returns its id for Remove.
    int Add(Handler h) {
        handlers_.push_back({++lastId_, std::move(h)});
        return lastId_;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    void Raise() const {
        auto copy = handlers_;
        for (auto& [id, h] : copy)
            h();
    }

  private:
    int lastId_ = 0;
    std::vector<std::pair<int, Handler>> handlers_;
};

} // namespace game

#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace ui {

// The life of a plain C++ object (a window's own class, say) as a token that toolkit callbacks can
// be tied to: hold a Lifetime as a member and pass it where an owner is asked for; once the object
// is destroyed those callbacks are dropped unsent. A copy is a new life, not a share of the old
// one.
class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    // Keeps its own life: there is nothing to copy, so assigning to itself is no different.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment,cert-oop54-cpp)
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() = default;

    std::weak_ptr<void> token() const { return token_; }
    operator std::weak_ptr<void>() const { return token_; }  // NOLINT(google-explicit-constructor)

    // Wraps a callback so that it does nothing once this life has ended.
    template <class F>
    auto Guard(F callback) const {
        return [ life = token(), callback = std::move(callback) ](
            auto&&... args) mutable requires std::is_invocable_v<F&, decltype(args)...> {
            if (!life.expired())
                callback(std::forward<decltype(args)>(args)...);
        };
    }

  private:
    std::shared_ptr<char> token_;
};

}  // namespace ui

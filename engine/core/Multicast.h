#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace rg {

/// A multicast callback. Subscribers are (object, operation) pairs: a pair subscribed twice is
/// called twice, and a removal takes its newest occurrence (absent pairs are ignored). A call
/// walks the list as it stood when the call began.
template <typename... Args>
class Multicast {
  public:
    /// Subscribe `method` of `object`.
    template <typename C>
    void Add(C* object, void (C::*method)(Args...)) {
        entries_.push_back({object, KeyOf(method), false,
                            [object, method](Args... a) { (object->*method)(a...); }});
    }
    /// Subscribe a callable under an explicit (owner, id) key, for listeners that are lambdas.
    void Add(const void* owner, int id, std::function<void(Args...)> fn) {
        Key k{};
        std::memcpy(k.data(), &id, sizeof id);
        entries_.push_back({owner, k, true, std::move(fn)});
    }
    /// Remove the newest occurrence of (object, method).
    template <typename C>
    void Remove(C* object, void (C::*method)(Args...)) {
        RemoveKey(object, KeyOf(method), false);
    }
    /// Remove the newest occurrence of (owner, id).
    void Remove(const void* owner, int id) {
        Key k{};
        std::memcpy(k.data(), &id, sizeof id);
        RemoveKey(owner, k, true);
    }
    /// Remove every subscription of `owner`.
    void RemoveAll(const void* owner) {
        std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
    }
    /// Remove every subscription.
    void Clear() { entries_.clear(); }
    /// Return the number of subscriptions.
    size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    /// Call every subscriber, in subscription order, over the list as it stood at the call.
    void operator()(Args... args) const {
        if (entries_.empty()) {
            return;
        }
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            e.fn(args...);
        }
    }

  private:
    // Member function pointers compare only within one type, so the key keeps their bytes.
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        const void* owner;
        Key key;
        bool byId;  // an (owner, id) key: never equal to a method's bytes
        std::function<void(Args...)> fn;
    };
    template <typename M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member pointer larger than expected");
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    void RemoveKey(const void* owner, const Key& key, bool byId) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->owner == owner && it->byId == byId && it->key == key) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }
    std::vector<Entry> entries_;
};

}  // namespace rg

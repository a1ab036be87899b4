/*
 * Checks the event type's rules for subscribers: they are called in the order added, duplicates
 * are allowed, and a removal matches owner and operation together. Listener logs its calls and can
 * change the event from inside a call, which shows that a running call keeps to the list it
 * started with.
 */
#include "engine/core/Multicast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rg {
namespace {

using Log = std::vector<std::string>;

// Listens by (object, operation) pairs, as guns on the frame event do.
struct Listener {
    // The initialisers read the parameters, which hide the members of the same names.
    Listener(Log& log, std::string name) : log(&log), name(std::move(name)) {}
    virtual ~Listener() = default;
    void Tick() { log->push_back(name + ".Tick"); }
    void Other() { log->push_back(name + ".Other"); }
    virtual void Virtual() { log->push_back(name + ".Virtual"); }
    Log* log;
    std::string name;
    Multicast<>* event = nullptr;
    Listener* peer = nullptr;
    // Meant to run as a subscriber, so that the event changes during its own call; event and peer
    // must be set first.
    void AddPeer() {
        log->push_back(name + ".AddPeer");
        event->Add(peer, &Listener::Tick);
    }
    void RemovePeer() {
        log->push_back(name + ".RemovePeer");
        event->Remove(peer, &Listener::Tick);
    }
};

TEST(Multicast, PairsAreCalledInOrderAndTwiceWhenAddedTwice) {
    Log log;
    Listener a(log, "a"), b(log, "b");
    Multicast<> event;
    event();  // no subscribers: nothing happens
    event.Add(&a, &Listener::Tick);
    event.Add(&b, &Listener::Tick);
    event.Add(&a, &Listener::Tick);
    event.Add(&a, &Listener::Other);
    event();
    EXPECT_EQ(log, (Log{"a.Tick", "b.Tick", "a.Tick", "a.Other"}));
}

TEST(Multicast, RemovalTakesTheNewestOccurrenceAndIgnoresAbsentPairs) {
    Log log;
    Listener a(log, "a"), b(log, "b");
    Multicast<> event;
    event.Add(&a, &Listener::Tick);
    event.Add(&b, &Listener::Tick);
    event.Add(&a, &Listener::Tick);
    event.Remove(&a, &Listener::Other);  // same object, other operation: absent
    event.Remove(&b, &Listener::Other);
    event.Remove(&a, &Listener::Tick);
    event();
    // The later of a's two Tick entries went. Removing the earlier one would leave b.Tick before
    // a.Tick.
    EXPECT_EQ(log, (Log{"a.Tick", "b.Tick"}));
    // Remove-then-add keeps a listener subscribed exactly once, however often it is repeated.
    for (int i = 0; i < 3; ++i) {
        event.Remove(&b, &Listener::Tick);
        event.Add(&b, &Listener::Tick);
    }
    EXPECT_EQ(event.count(), 2u);
}

TEST(Multicast, ChangesDuringACallTakeEffectFromTheNextCall) {
    Log log;
    Listener adder(log, "adder"), remover(log, "remover"), x(log, "x"), y(log, "y");
    Multicast<> event;
    adder.event = remover.event = &event;
    adder.peer = &x;
    remover.peer = &y;
    event.Add(&adder, &Listener::AddPeer);
    event.Add(&remover, &Listener::RemovePeer);
    event.Add(&y, &Listener::Tick);
    event();
    EXPECT_EQ(log, (Log{"adder.AddPeer", "remover.RemovePeer", "y.Tick"}))
        << "x added and y removed during the call: the call goes on over the old list";
    log.clear();
    event.Remove(&adder, &Listener::AddPeer);
    event.Remove(&remover, &Listener::RemovePeer);
    event();
    // Both delayed changes show now: x is in, y is out, and the two listeners that made the
    // changes were just removed.
    EXPECT_EQ(log, (Log{"x.Tick"}));
}

TEST(Multicast, KeyedCallablesAndMethodsNeverMatchEachOther) {
    // A lambda's (owner, id) key must not collide with an (owner, method) pair of the same owner,
    // whatever bytes the method pointer happens to hold.
    Log log;
    Listener a(log, "a");
    Multicast<> event;
    event.Add(&a, &Listener::Virtual);
    for (int id = 0; id < 256; ++id) {
        // Some ABIs store a pointer to a virtual method as a small table offset, a value that a
        // plain integer id could equal. Trying 256 ids covers such small values, and the
        // subscription must survive them all.
        event.Remove(&a, id);
    }
    event.Add(&a, 1, [&] { log.push_back("lambda"); });
    event.Remove(&a, &Listener::Tick);
    event();
    EXPECT_EQ(log, (Log{"a.Virtual", "lambda"}));
    event.Remove(&a, 1);
    // The lambda is already gone, so this has to remove the method entry by its owner alone.
    event.RemoveAll(&a);
    EXPECT_TRUE(event.empty());
}

TEST(Multicast, ArgumentsReachEverySubscriber) {
    std::vector<int> seen;
    Multicast<int> onKill;
    // The owner is just an address used as a key; the two ids keep the lambdas of one owner apart.
    onKill.Add(&seen, 1, [&](int n) { seen.push_back(n); });
    onKill.Add(&seen, 2, [&](int n) { seen.push_back(n * 10); });
    onKill(3);
    EXPECT_EQ(seen, (std::vector<int>{3, 30}));
}

}  // namespace
}  // namespace rg

/*
 * Checks a value holder that reports changes to its subscribers: a callback gets the current value
 * as it subscribes, then each changed value in subscription order. The tests record the calls in a
 * local vector or counter and compare the whole record, so a missing, extra or reordered call
 * fails. Later tests alter the subscriber list, or destroy the observable itself, from inside a
 * notification. The recording locals are captured by reference and declared ahead of the
 * subscriptions, so they outlive them.
 */
#include "engine/core/Observable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rg {
namespace {

TEST(Observable, SubscribingDeliversTheCurrentValueAtOnce) {
    Observable<int> coins(250);
    std::vector<int> seen;
    Subscription sub = coins.Subscribe([&](const int& v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{250}));
    EXPECT_EQ(coins.subscriberCount(), 1u);
}

TEST(Observable, OnlyChangesNotifyInSubscriptionOrder) {
    Observable<std::string> value("a");
    std::vector<std::string> seen;
    Subscription first = value.Subscribe([&](const std::string& v) { seen.push_back("1:" + v); });
    Subscription second = value.Subscribe([&](const std::string& v) { seen.push_back("2:" + v); });
    // Drops the first-value calls "1:a" and "2:a" made while subscribing, so that only Set is
    // measured.
    seen.clear();
    value.Set("a");  // equal: nobody hears it
    EXPECT_TRUE(seen.empty());
    value.Set("b");
    value.Set("b");
    value.Set("c");
    EXPECT_EQ(seen, (std::vector<std::string>{"1:b", "2:b", "1:c", "2:c"}));
    EXPECT_EQ(value.value(), "c");
}

TEST(Observable, SubscribersChangingTheListDuringANotification) {
    // The list is copied when a write begins: a subscriber disposed during it is still called
    // this time, one added during it hears from the next write on (after its own first value).
    Observable<int> value(0);
    std::vector<std::string> seen;
    Subscription late;
    Subscription victim;
    Subscription remover = value.Subscribe([&](const int& v) {
        seen.push_back("remover " + std::to_string(v));
        // The first-value call arrives with 0, while victim is still an empty handle, so this
        // branch waits for Set(1).
        if (v == 1) {
            victim.Dispose();
            // The new subscriber's first-value call happens inside Subscribe, which is why "late
            // 1" lands between "remover 1" and "victim 1".
            late =
                value.Subscribe([&](const int& w) { seen.push_back("late " + std::to_string(w)); });
        }
    });
    victim = value.Subscribe([&](const int& v) { seen.push_back("victim " + std::to_string(v)); });
    seen.clear();
    value.Set(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"remover 1", "late 1", "victim 1"}));
    seen.clear();
    value.Set(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"remover 2", "late 2"}));
}

TEST(Observable, DisposeIsIdempotentAndOutlivesTheValue) {
    std::vector<int> seen;
    Subscription sub;
    {
        auto value = std::make_unique<Observable<int>>(1);
        sub = value->Subscribe([&](const int& v) { seen.push_back(v); });
        sub.Dispose();
        sub.Dispose();
        value->Set(2);
        EXPECT_EQ(value->subscriberCount(), 0u);
        // Left subscribed when the block ends, so the handle outlasts the observable. Its
        // first-value call supplies the 2 in the record; Set(2) above reached nobody.
        sub = value->Subscribe([&](const int& v) { seen.push_back(v); });
    }
    sub.Dispose();  // the observable is gone
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(Observable, ASubscriberMayDestroyTheValueItListensTo) {
    auto value = std::make_unique<Observable<int>>(0);
    int calls = 0;
    Subscription a = value->Subscribe([&](const int& v) {
        ++calls;
        if (v == 1) {
            value.reset();
        }
    });
    Subscription b = value->Subscribe([&](const int&) { ++calls; });
    calls = 0;
    value->Set(1);
    // One call from a, which destroys the observable, and one from b afterwards: the notification
    // under way still finishes.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(value, nullptr);
}

}  // namespace
}  // namespace rg

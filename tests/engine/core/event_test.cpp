/*
 * Exercises an event that carries one int: which listeners a firing reaches when the list changes
 * under it, what removal by object and method or by id takes away, and how firings nest. Each test
 * has its own event and a vector that its listeners append to, and compares that vector with the
 * expected calls.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ih {
namespace {

struct Listener {
    std::string name;
    std::vector<std::string>* calls;
    Event<int>* event = nullptr;
    Listener* victim = nullptr;
    void OnFire(int v) {
        calls->push_back(name + ":" + std::to_string(v));
        if (victim) event->Remove<&Listener::OnFire>(victim);
    }
};

TEST(EventTest, FiringCallsExactlyTheListenersSubscribedWhenItBegan) {
    Event<int> e;
    std::vector<std::string> calls;
    Listener a{"a", &calls}, b{"b", &calls}, c{"c", &calls};
    a.event = &e;
    a.victim = &b; // a unsubscribes b during the firing
    e.Add<&Listener::OnFire>(&a);
    e.Add<&Listener::OnFire>(&b);
    e.Add([&](int v) {
        calls.push_back("late-adder");
        e.Add<&Listener::OnFire>(&c);
    });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "late-adder"}));
    calls.clear();
    a.victim = nullptr;
    e.Invoke(2);
    // The lambda subscribes c once more during this firing, yet c:2 appears once: the second
    // subscription came after it began.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "late-adder", "c:2"}));
}

TEST(EventTest, RemoveTakesOneSubscriptionOfThatObjectAndMethod) {
    Event<int> e;
    std::vector<std::string> calls;
    Listener a{"a", &calls};
    e.Add<&Listener::OnFire>(&a);
    e.Add<&Listener::OnFire>(&a);
    e.Remove<&Listener::OnFire>(&a);
    e.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:7"}));
    uint64_t id = e.Add([&](int) { calls.push_back("lambda"); });
    e.Remove(id);
    // Takes a's last subscription, so firing 8 reaches nobody and the one entry left is a:7.
    e.Remove<&Listener::OnFire>(&a);
    e.Invoke(8);
    EXPECT_EQ(calls.size(), 1u);
}

TEST(EventTest, NestedFiringOfTheSameEventKeepsTheOuterSnapshot) {
    Event<int> e;
    std::vector<int> seen;
    e.Add([&](int v) {
        seen.push_back(v);
        if (v < 3) e.Invoke(v + 1);
    });
    e.Add([&](int v) { seen.push_back(100 + v); });
    e.Invoke(1);
    // The inner firings finish before the outer one reaches its second listener, hence 103 before
    // 102 before 101.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 103, 102, 101}));
}

} // namespace
} // namespace ih

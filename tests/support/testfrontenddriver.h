// Drives the input method inside an fcitx5 instance through fcitx5's test
// front end, from a thread other than fcitx5's: keys go into one input
// context, and what the panel shows is read back, each step run on fcitx5's
// thread and waited for.
#pragma once

#include <algorithm>
#include <chrono>
#include <fcitx-config/rawconfig.h>
#include <fcitx-utils/eventdispatcher.h>
#include <fcitx-utils/key.h>
#include <fcitx/addonmanager.h>
#include <fcitx/inputcontextmanager.h>
#include <fcitx/inputmethodgroup.h>
#include <fcitx/inputmethodmanager.h>
#include <fcitx/inputpanel.h>
#include <fcitx/instance.h>
#include <functional>
#include <future>
#include <string>
#include <testfrontend_public.h>
#include <thread>
#include <utility>
#include <vector>

class TestFrontendDriver {
public:
    TestFrontendDriver(fcitx::Instance* instance, fcitx::EventDispatcher* dispatcher)
        : instance_(instance), dispatcher_(dispatcher) {}

    // Runs f on fcitx5's thread and waits for it.
    template <typename F> auto onLoop(F f) {
        std::promise<decltype(f())> done;
        auto future = done.get_future();
        dispatcher_->schedule([&] {
            if constexpr (std::is_void_v<decltype(f())>) {
                f();
                done.set_value();
            } else {
                done.set_value(f());
            }
        });
        return future.get();
    }

    void type(const std::string& keys) {
        onLoop([&] {
            for (char c : keys)
                frontend()->call<fcitx::ITestFrontend::keyEvent>(
                    uuid_, fcitx::Key(std::string(1, c)), false);
        });
    }
    void key(const std::string& name) {
        onLoop([&] {
            frontend()->call<fcitx::ITestFrontend::keyEvent>(uuid_, fcitx::Key(name), false);
        });
    }
    void expectCommit(const std::string& text) {
        onLoop([&] { frontend()->call<fcitx::ITestFrontend::pushCommitExpectation>(text); });
    }
    std::string preedit() {
        return onLoop([&] {
            auto* ic = instance_->inputContextManager().findByUUID(uuid_);
            return ic->inputPanel().clientPreedit().toString() +
                   ic->inputPanel().preedit().toString();
        });
    }
    // The candidates the panel shows now.
    std::vector<std::string> candidates() {
        return onLoop([&] {
            std::vector<std::string> shown;
            auto* ic = instance_->inputContextManager().findByUUID(uuid_);
            if (const auto list = ic->inputPanel().candidateList()) {
                for (int i = 0; i < list->size(); ++i)
                    shown.push_back(list->candidate(i).text().toString());
            }
            return shown;
        });
    }
    // What typing keys offers first (empty when nothing); the reading is dropped again.
    std::string firstFor(const std::string& keys) {
        type(keys);
        const std::vector<std::string> shown = candidates();
        key("Escape");
        return shown.empty() ? std::string() : shown.front();
    }
    bool offers(const std::string& keys, const std::string& character) {
        type(keys);
        const std::vector<std::string> shown = candidates();
        key("Escape");
        return std::find(shown.begin(), shown.end(), character) != shown.end();
    }
    void setOption(const std::string& name, const std::string& value) {
        onLoop([&] {
            fcitx::RawConfig raw;
            raw.setValueByPath(name, value);
            instance_->addonManager().addon("pelinart")->setConfig(raw);
        });
    }

    // Makes an input context with this input method active; false when it is not.
    bool start() {
        return onLoop([&] { return activate(); });
    }
    // The same with options set and keys typed at once, in one turn of
    // fcitx5's loop: nothing the input method's threads hand back comes in
    // between (its data has not come yet). expected: what is to be committed,
    // in order.
    bool startTyping(const std::vector<std::pair<std::string, std::string>>& options,
                     const std::vector<std::string>& expected,
                     const std::vector<std::string>& keys) {
        return onLoop([&] {
            for (const std::string& text : expected)
                frontend()->call<fcitx::ITestFrontend::pushCommitExpectation>(text);
            const bool active = activate();
            for (const auto& [name, value] : options) {
                fcitx::RawConfig raw;
                raw.setValueByPath(name, value);
                instance_->addonManager().addon("pelinart")->setConfig(raw);
            }
            for (const std::string& key : keys)
                frontend()->call<fcitx::ITestFrontend::keyEvent>(uuid_, fcitx::Key(key), false);
            return active;
        });
    }

    // The data is read on a thread of the input method's own: until it has
    // come, a reading finds nothing. A hang fails by the test's time limit.
    void waitForData() {
        for (;;) {
            type("nam");
            // Characters offered (before, nothing is found, in either mode).
            const bool found = !candidates().empty();
            key("Escape");
            if (found)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    bool activate() {
        auto group = instance_->inputMethodManager().currentGroup();
        group.inputMethodList().clear();
        group.inputMethodList().push_back(fcitx::InputMethodGroupItem("keyboard-us"));
        group.inputMethodList().push_back(fcitx::InputMethodGroupItem("pelinart"));
        group.setDefaultInputMethod("");
        instance_->inputMethodManager().setGroup(group);
        uuid_ = frontend()->call<fcitx::ITestFrontend::createInputContext>("testapp");
        frontend()->call<fcitx::ITestFrontend::keyEvent>(uuid_, fcitx::Key("Control+space"), false);
        return instance_->inputMethod(instance_->inputContextManager().findByUUID(uuid_)) ==
               "pelinart";
    }

    fcitx::AddonInstance* frontend() { return instance_->addonManager().addon("testfrontend"); }

    fcitx::Instance* instance_;
    fcitx::EventDispatcher* dispatcher_;
    fcitx::ICUUID uuid_{};
};

// Runs fcitx5 with its test front end and test input method and this input
// method alone, and serve(instance, dispatcher) on a thread of its own until
// it returns; fcitx5 then ends.
inline void
runTestFrontend(const char* name,
                const std::function<void(fcitx::Instance*, fcitx::EventDispatcher*)>& serve) {
    std::string arg0 = name;
    char arg1[] = "--disable=all";
    char arg2[] = "--enable=testim,testfrontend,testui,pelinart";
    char* args[] = {arg0.data(), arg1, arg2};
    fcitx::Instance instance(3, args);
    instance.addonManager().registerDefaultLoader(nullptr);
    fcitx::EventDispatcher dispatcher;
    dispatcher.attach(&instance.eventLoop());
    std::thread thread([&] {
        serve(&instance, &dispatcher);
        dispatcher.schedule([&instance] { instance.exit(); });
    });
    instance.exec();
    thread.join();
}

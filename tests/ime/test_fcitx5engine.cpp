// The input method inside fcitx5, with fcitx5's test front end: keys go into
// an input context and each committed string is checked against the queue of
// expected ones (a wrong commit stops the test). Uses the data file the build
// makes from the bundled dictionary.
#include "lookup/compiledindex.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcitx-config/rawconfig.h>
#include <fcitx-utils/eventdispatcher.h>
#include <fcitx-utils/key.h>
#include <fcitx-utils/log.h>
#include <fcitx-utils/testing.h>
#include <fcitx/addonmanager.h>
#include <fcitx/inputcontextmanager.h>
#include <fcitx/inputmethodgroup.h>
#include <fcitx/inputmethodmanager.h>
#include <fcitx/inputpanel.h>
#include <fcitx/instance.h>
#include <fstream>
#include <future>
#include <iostream>
#include <sstream>
#include <sys/stat.h>
#include <testfrontend_public.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> failures{0};

void check(bool condition, const std::string& what) {
    if (condition) {
        std::cout << "PASS   " << what << "\n";
    } else {
        std::cout << "FAIL!  " << what << "\n";
        ++failures;
    }
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

struct Expected {
    std::vector<std::string> nam; // the characters of "nam", in the data's order
};

class Driver {
public:
    Driver(fcitx::Instance* instance, fcitx::EventDispatcher* dispatcher)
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
    void setOption(const std::string& name, const std::string& value) {
        onLoop([&] {
            fcitx::RawConfig raw;
            raw.setValueByPath(name, value);
            instance_->addonManager().addon("pelinart")->setConfig(raw);
        });
    }

    void start() {
        onLoop([&] {
            auto group = instance_->inputMethodManager().currentGroup();
            group.inputMethodList().clear();
            group.inputMethodList().push_back(fcitx::InputMethodGroupItem("keyboard-us"));
            group.inputMethodList().push_back(fcitx::InputMethodGroupItem("pelinart"));
            group.setDefaultInputMethod("");
            instance_->inputMethodManager().setGroup(group);
            uuid_ = frontend()->call<fcitx::ITestFrontend::createInputContext>("testapp");
            frontend()->call<fcitx::ITestFrontend::keyEvent>(uuid_, fcitx::Key("Control+space"),
                                                             false);
            return instance_->inputMethod(instance_->inputContextManager().findByUUID(uuid_));
        }) == "pelinart"
            ? check(true, "pelinart is the active input method")
            : check(false, "pelinart is the active input method");
    }

private:
    fcitx::AddonInstance* frontend() { return instance_->addonManager().addon("testfrontend"); }

    fcitx::Instance* instance_;
    fcitx::EventDispatcher* dispatcher_;
    fcitx::ICUUID uuid_{};
};

void scenario(fcitx::Instance* instance, fcitx::EventDispatcher* dispatcher, const Expected& data,
              const std::string& choicesFile) {
    Driver driver(instance, dispatcher);
    driver.start();
    // The data is read on a thread of the input method's own: until it has
    // come, a reading finds nothing. A hang fails by the test's time limit.
    for (;;) {
        driver.type("nam");
        const bool found = driver.preedit() == "nam";
        driver.key("Escape");
        if (found)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    check(true, "the data was read off fcitx5's thread");

    // "nam" then 1: the first character.
    driver.expectCommit(data.nam.at(0));
    driver.type("nam");
    check(driver.preedit() == "nam", "preedit shows the reading");
    driver.type("1");
    check(driver.preedit().empty(), "the pick ends the reading");

    // Telex composition, and Enter commits the letters.
    driver.type("ngwowif");
    check(driver.preedit() == "người", "ngwowif shows người");
    driver.expectCommit("người");
    driver.key("Return");

    // A reading that finds nothing says so; Space commits nothing.
    driver.type("qqq");
    const std::string nothing = driver.preedit();
    check(nothing.rfind("qqq (", 0) == 0, "nothing found is said: " + nothing);
    driver.key("space");
    check(driver.preedit() == nothing, "space commits nothing when nothing is found");
    driver.key("Escape");
    check(driver.preedit().empty(), "escape drops the reading");

    // Learning: the third character picked comes first next time, and is saved.
    driver.expectCommit(data.nam.at(2));
    driver.type("nam3");
    driver.expectCommit(data.nam.at(2));
    driver.type("nam");
    driver.key("space");
    std::this_thread::sleep_for(std::chrono::milliseconds(3500)); // the save is 2 s behind
    check(readFile(choicesFile) == "nam\t" + data.nam.at(2) + "\n",
          "the pick is saved: " + readFile(choicesFile));
    struct stat info {};
    check(::stat(choicesFile.c_str(), &info) == 0 && (info.st_mode & 0777) == 0600,
          "the saved picks are for their owner only");

    // Learning off: the data's order, and nothing more stored.
    driver.setOption("LearnChoices", "False");
    driver.expectCommit(data.nam.at(0));
    driver.type("nam");
    driver.key("space");
    driver.expectCommit(data.nam.at(1));
    driver.type("nam2");

    // Forgetting: learning on again, the old pick is gone, and so is the file.
    driver.setOption("LearnChoices", "True");
    driver.setOption("ForgetChoices", "True");
    driver.expectCommit(data.nam.at(0));
    driver.type("nam");
    driver.key("space");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    check(::access(choicesFile.c_str(), F_OK) != 0, "forgetting removes the saved picks");

    // Ctrl passes through untouched, the reading stays.
    driver.type("nam");
    driver.key("Control+c");
    check(driver.preedit() == "nam", "ctrl keys pass, the reading stays");
    driver.expectCommit(data.nam.at(0) + ",");
    driver.type(",");

    driver.onLoop([instance] { instance->exit(); });
}

// With a damaged data file in the first data folder: fcitx5 starts, keys are
// answered at once (nothing is found: the letters stay and Enter commits
// them) and nothing hangs; a hang fails by the test's time limit.
void damagedScenario(fcitx::Instance* instance, fcitx::EventDispatcher* dispatcher) {
    Driver driver(instance, dispatcher);
    driver.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the loading thread is done
    driver.type("nam");
    const std::string shown = driver.preedit();
    check(shown.rfind("nam (", 0) == 0, "nothing is found, and said: " + shown);
    driver.expectCommit("nam");
    driver.key("Return");
    driver.onLoop([instance] { instance->exit(); });
}

// Puts what `kind` names in place of the data file; false when it cannot.
bool makeDamaged(const std::string& kind, const std::string& path, const std::string& good) {
    if (kind == "fifo")
        return ::mkfifo(path.c_str(), 0600) == 0;
    if (kind == "device")
        return ::symlink("/dev/zero", path.c_str()) == 0;
    if (kind == "truncated") {
        const std::string bytes = readFile(good);
        std::ofstream out(path, std::ios::binary);
        out << bytes.substr(0, bytes.size() / 2);
        return bool(out);
    }
    return false;
}

} // namespace

// No argument: the scenario over the built data. "fifo", "device" or
// "truncated": that in place of the data file.
int main(int argc, char** argv) {
    const std::string damaged = argc > 1 ? argv[1] : "";
    const std::string build = PELINART_BUILD_DIR;
    char dataHome[] = "/tmp/pelinart-ime-test.XXXXXX";
    if (!::mkdtemp(dataHome))
        return 1;
    const std::string choicesFile = std::string(dataHome) + "/pelinart/ime-choices.txt";
    ::setenv("XDG_DATA_HOME", dataHome, 1);
    std::string dataDirs = build + "/share";
    if (!damaged.empty()) {
        const std::string share = std::string(dataHome) + "/share";
        ::mkdir(share.c_str(), 0700);
        ::mkdir((share + "/pelinart").c_str(), 0700);
        if (!makeDamaged(damaged, share + "/pelinart/pelinart-ime.dat",
                         build + "/share/pelinart/pelinart-ime.dat")) {
            std::cerr << "cannot put a " << damaged << " in place of the data\n";
            return 1;
        }
        dataDirs = share + ":" + dataDirs;
    }
    ::setenv("XDG_DATA_DIRS", dataDirs.c_str(), 1);
    ::setenv("LANGUAGE", "en", 1);
    fcitx::setupTestingEnvironment(build, {"lib/fcitx5"}, {"share/fcitx5"});

    Expected expected;
    std::string error;
    const auto data =
        lookup::CompiledIndex::readFile(build + "/share/pelinart/pelinart-ime.dat", &error);
    if (!data || !data->reading("nam")) {
        std::cerr << error << "\n";
        return 1;
    }
    const lookup::CompiledIndex::Lists nam = *data->reading("nam");
    for (std::uint32_t n : nam.ranked)
        expected.nam.emplace_back(data->entry(n).han);

    fcitx::Log::setLogRule("default=3,pelinart=5");
    char arg0[] = "test_fcitx5engine";
    char arg1[] = "--disable=all";
    char arg2[] = "--enable=testim,testfrontend,testui,pelinart";
    char* fcitxArgs[] = {arg0, arg1, arg2};
    fcitx::Instance instance(3, fcitxArgs);
    instance.addonManager().registerDefaultLoader(nullptr);
    fcitx::EventDispatcher dispatcher;
    dispatcher.attach(&instance.eventLoop());
    std::thread thread = damaged.empty() ? std::thread(scenario, &instance, &dispatcher,
                                                       std::cref(expected), choicesFile)
                                         : std::thread(damagedScenario, &instance, &dispatcher);
    instance.exec();
    thread.join();
    std::system(("rm -rf " + std::string(dataHome)).c_str());
    std::cout << (failures ? "FAILED\n" : "all passed\n");
    return failures ? 1 : 0;
}

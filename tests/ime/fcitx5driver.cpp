// The input method inside a real fcitx5 instance (with fcitx5's test front
// end), driven line by line from standard input, so that a test of the whole
// program can type in it from another process. Each command answers one line:
//   start                 the input method active, its data read: "ok"
//   candidates KEYS       what typing KEYS offers, apart by spaces (the reading then dropped)
//   wait KEYS CHARACTER   "yes" once typing KEYS offers CHARACTER (within 20 s), else "no"
//   gone KEYS CHARACTER   "yes" once it no longer does, else "no"
//   first KEYS CHARACTER  "yes" once typing KEYS offers CHARACTER first, else "no"
//   pick KEYS SLOT        types KEYS and picks slot SLOT (1-9): the character committed
//   option NAME VALUE     sets one of the input method's options: "ok"
//   line KEYS TEXT        "yes" once typing KEYS as whole phrases ('_' for Space)
//                         shows TEXT (within 20 s), else "no"
//   showline KEYS         what typing KEYS as whole phrases shows now (then dropped)
//   sendline KEYS         types KEYS as whole phrases and commits the line: the line
//   quit
// The environment says where the data and the shared folder are
// (XDG_DATA_DIRS, XDG_DATA_HOME); fcitx5's addons come from the build.
#include "tests/support/testfrontenddriver.h"

#include <fcitx-utils/log.h>
#include <fcitx-utils/testing.h>
#include <iostream>
#include <sstream>

namespace {

// Keys with '_' for Space typed as whole phrases; the line shown.
std::string typeLine(TestFrontendDriver& driver, const std::string& keys) {
    driver.setOption("ConvertPhrases", "True");
    std::size_t from = 0;
    for (std::size_t space; (space = keys.find('_', from)) != std::string::npos; from = space + 1) {
        driver.type(keys.substr(from, space - from));
        driver.key("space");
    }
    driver.type(keys.substr(from));
    return driver.preedit();
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : " ") + item;
    return out;
}

enum class Wanted { Offered, Gone, First };

bool waitUntil(TestFrontendDriver& driver, const std::string& keys, const std::string& character,
               Wanted wanted) {
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        const bool done = wanted == Wanted::First
                              ? driver.firstFor(keys) == character
                              : driver.offers(keys, character) == (wanted == Wanted::Offered);
        if (done)
            return true;
        if (std::chrono::steady_clock::now() > cap)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void serve(fcitx::Instance* instance, fcitx::EventDispatcher* dispatcher) {
    TestFrontendDriver driver(instance, dispatcher);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, keys, argument;
        words >> command >> keys >> argument;
        if (command == "start") {
            const bool active = driver.start();
            // A syllable at a time: Space commits the first character.
            if (active)
                driver.setOption("ConvertPhrases", "False");
            if (active)
                driver.waitForData();
            std::cout << (active ? "ok" : "not active") << std::endl;
        } else if (command == "candidates") {
            driver.type(keys);
            std::cout << joined(driver.candidates()) << std::endl;
            driver.key("Escape");
        } else if (command == "wait" || command == "gone" || command == "first") {
            const Wanted wanted = command == "wait"   ? Wanted::Offered
                                  : command == "gone" ? Wanted::Gone
                                                      : Wanted::First;
            std::cout << (waitUntil(driver, keys, argument, wanted) ? "yes" : "no") << std::endl;
        } else if (command == "pick") {
            driver.type(keys);
            const std::vector<std::string> shown = driver.candidates();
            const std::size_t slot = argument.empty() ? 0 : std::size_t(argument[0] - '1');
            if (slot >= shown.size()) {
                driver.key("Escape");
                std::cout << std::endl;
                continue;
            }
            driver.expectCommit(shown[slot]);
            driver.type(argument.substr(0, 1));
            std::cout << shown[slot] << std::endl;
        } else if (command == "line") {
            const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            bool shown = false;
            while (!shown && std::chrono::steady_clock::now() < cap) {
                shown = typeLine(driver, keys) == argument;
                driver.key("Escape");
                if (!shown)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            driver.setOption("ConvertPhrases", "False");
            std::cout << (shown ? "yes" : "no") << std::endl;
        } else if (command == "showline") {
            const std::string shown = typeLine(driver, keys);
            driver.key("Escape");
            driver.setOption("ConvertPhrases", "False");
            std::cout << shown << std::endl;
        } else if (command == "sendline") {
            const std::string converted = typeLine(driver, keys);
            driver.expectCommit(converted);
            driver.key("Return");
            driver.setOption("ConvertPhrases", "False");
            std::cout << converted << std::endl;
        } else if (command == "option") {
            driver.setOption(keys, argument);
            std::cout << "ok" << std::endl;
        } else if (command == "quit") {
            break;
        } else {
            std::cout << "unknown command" << std::endl;
        }
    }
}

} // namespace

int main() {
    fcitx::setupTestingEnvironment(PELINART_BUILD_DIR, {"lib/fcitx5"}, {"share/fcitx5"});
    fcitx::Log::setLogRule("default=3,pelinart=5");
    runTestFrontend("pelinart_test_fcitx5driver", serve);
    return 0;
}

// How long from the program's file renamed into the shared folder until the
// input method offers the entry it adds: fcitx5 with its test front end, a
// reading that finds nothing being typed, then program-share.txt written as
// the program writes it; the time until the open reading shows the new
// character. Prints each run and the median (fcitx5's test panel prints on
// standard error). Run on demand:
//   bench_programshare [RUNS] 2>/dev/null
#include "lookup/compiledindex.h"
#include "lookup/sharedfolder.h"
#include "lookup/sharedlayer.h"
#include "tests/support/testfrontenddriver.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdlib>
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
#include <future>
#include <iostream>
#include <testfrontend_public.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void measure(fcitx::Instance* instance, fcitx::EventDispatcher* dispatcher,
             const lookup::SharedFolder& folder, const std::string& token, int runs) {
    TestFrontendDriver bench(instance, dispatcher);
    if (!bench.start()) {
        std::cerr << "the input method is not active\n";
        return;
    }
    bench.waitForData();
    // Readings that Telex leaves as typed, and characters no reading has here.
    const std::string lastLetters = "bcghklmnpt";
    std::vector<double> took;
    lookup::SharedLayer layer;
    layer.indexToken = token;
    for (int run = 0; run < runs; ++run) {
        const std::string reading = "zzq" + std::string(1, lastLetters[run % lastLetters.size()]) +
                                    std::string(std::size_t(run / lastLetters.size()), 'b');
        const char32_t code = U'\U00030000' + char32_t(run);
        const std::string han = QString::fromUcs4(&code, 1).toStdString();
        bench.type(reading);
        layer.entries.push_back({reading, han});
        std::string error;
        if (!folder.write(lookup::SharedFolder::programFile, layer.serialize(), &error)) {
            std::cerr << error << "\n";
            break;
        }
        const auto started = Clock::now(); // renamed in
        const auto cap = started + std::chrono::seconds(30);
        const auto first = [&] {
            const std::vector<std::string> shown = bench.candidates();
            return shown.empty() ? std::string() : shown.front();
        };
        while (first() != han && Clock::now() < cap)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        bench.key("Escape");
        if (Clock::now() >= cap) {
            std::cout << "run " << run << ": the entry never came\n";
            break;
        }
        took.push_back(ms);
        std::cout << "run " << run + 1 << ": " << ms << " ms\n";
    }
    if (!took.empty()) {
        std::sort(took.begin(), took.end());
        std::cout << "median of " << took.size() << ": " << took[took.size() / 2]
                  << " ms from program-share.txt renamed in to the entry offered\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const std::string build = PELINART_BUILD_DIR;
    char dataHome[] = "/tmp/pelinart-ime-bench.XXXXXX";
    if (!::mkdtemp(dataHome))
        return 1;
    ::setenv("XDG_DATA_HOME", dataHome, 1);
    ::setenv("XDG_DATA_DIRS", (build + "/share").c_str(), 1);
    fcitx::setupTestingEnvironment(build, {"lib/fcitx5"}, {"share/fcitx5"});
    std::string error;
    const auto data =
        lookup::CompiledIndex::readFile(build + "/share/pelinart/pelinart-ime.dat", &error);
    if (!data) {
        std::cerr << error << "\n";
        return 1;
    }
    const lookup::SharedFolder folder(std::string(dataHome) + "/pelinart");

    fcitx::Log::setLogRule("default=2");
    runTestFrontend("bench_programshare",
                    [&](fcitx::Instance* instance, fcitx::EventDispatcher* dispatcher) {
                        measure(instance, dispatcher, folder, data->stamp().token, runs);
                    });
    std::system(("rm -rf " + std::string(dataHome)).c_str());
    return 0;
}

// The input method inside fcitx5, with fcitx5's test front end: keys go into
// an input context and each committed string is checked against the queue of
// expected ones (a wrong commit stops the test). Uses the data file the build
// makes from the bundled dictionary, and plays the program's side of the
// shared folder by writing its file as the program does.
#include "lookup/compiledindex.h"
#include "lookup/sharedfolder.h"
#include "lookup/sharedlayer.h"
#include "tests/support/testfrontenddriver.h"

#include <algorithm>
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
#include <functional>
#include <future>
#include <iostream>
#include <mutex>
#include <optional>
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

bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// Waits until condition holds, checking it again and again; false when it
// still does not after a cap far beyond any healthy wait.
bool waitFor(const std::function<bool()>& condition) {
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > cap)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct Expected {
    std::string token;              // the data's build token
    std::vector<std::string> nam;   // the characters of "nam", in the data's order
    std::vector<std::string> nguoi; // those of "người"
};

// The shared folder as the test sees it: the program's file written as the
// program writes it (beside it, then renamed over it), the input method's
// files read back.
class Folder {
public:
    explicit Folder(std::string path) : folder_(std::move(path)) {}

    bool writeProgram(const lookup::SharedLayer& layer) const {
        std::string error;
        const bool ok = folder_.write(lookup::SharedFolder::programFile, layer.serialize(), &error);
        if (!ok)
            std::cout << error << "\n";
        return ok;
    }
    std::optional<lookup::SharedLayer> read(const char* name) const {
        const std::string path = folder_.file(name);
        if (!exists(path))
            return std::nullopt;
        return lookup::SharedLayer::parse(readFile(path));
    }
    std::string path(const char* name) const { return folder_.file(name); }
    const std::string& dir() const { return folder_.path(); }

private:
    lookup::SharedFolder folder_;
};

lookup::SharedPick findPick(const lookup::SharedLayer& layer, const std::string& reading,
                            const std::string& han) {
    for (const lookup::SharedPick& p : layer.picks) {
        if (p.reading == reading && p.han == han)
            return p;
    }
    return {};
}

// The program's file as the program writes it: the data's token, the user's
// own entries and deleted pairs, picks, a generation.
lookup::SharedLayer programLayer(const Expected& data, std::uint64_t generation,
                                 std::vector<lookup::SharedPair> entries,
                                 std::vector<lookup::SharedPair> deleted = {},
                                 std::vector<lookup::SharedPick> picks = {}) {
    lookup::SharedLayer layer;
    layer.generation = generation;
    layer.indexToken = data.token;
    layer.entries = std::move(entries);
    layer.deleted = std::move(deleted);
    layer.picks = std::move(picks);
    return layer;
}

// Started with a program's file holding one entry of the user's ("zzqa").
void scenario(fcitx::Instance* instance, fcitx::EventDispatcher* dispatcher, const Expected& data,
              const Folder& folder) {
    const std::string shared = folder.path(lookup::SharedFolder::imeSharedFile);
    const std::string own = folder.path(lookup::SharedFolder::imePrivateFile);
    TestFrontendDriver driver(instance, dispatcher);
    check(driver.start(), "pelinart is the active input method");
    driver.waitForData();
    check(true, "the data was read off fcitx5's thread");
    // Whole phrases unless turned off: Space separates the syllables.
    driver.type("nam");
    driver.key("space");
    check(!driver.preedit().empty(), "whole phrases by default: Space keeps the line");
    driver.key("Escape");
    check(driver.preedit().empty(), "Escape drops the line");
    // A syllable at a time from here on, to the part on whole phrases.
    driver.setOption("ConvertPhrases", "False");

    // The program's entry, there before fcitx5 started.
    driver.expectCommit("𠀋");
    driver.type("zzqa");
    check(driver.candidates() == std::vector<std::string>{"𠀋"},
          "the user's entry from the program is offered");
    driver.key("space");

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

    // The program writes a new entry and deletes a bundled one while a
    // reading that finds nothing yet is being typed: it finds it once the
    // folder's watch saw the file renamed in.
    driver.type("zzqb");
    check(driver.candidates().empty(), "zzqb finds nothing yet");
    check(folder.writeProgram(
              programLayer(data, 0, {{"zzqa", "𠀋"}, {"zzqb", "𠀌"}}, {{"nam", data.nam.at(0)}})),
          "the program's file is replaced");
    check(waitFor([&] { return driver.candidates() == std::vector<std::string>{"𠀌"}; }),
          "the reading being typed finds the entry written meanwhile");
    driver.key("Escape");
    const std::string firstNam = driver.firstFor("nam");
    check(firstNam == data.nam.at(1) && !driver.offers("nam", data.nam.at(0)),
          "the bundled pair the user deleted is not offered: " + firstNam);

    // Entries written for other data are left out, and so is the deletion.
    lookup::SharedLayer other = programLayer(data, 0, {{"zzqa", "𠀋"}}, {{"nam", data.nam.at(0)}});
    other.indexToken = "another-build";
    check(folder.writeProgram(other), "the program's file is replaced for other data");
    driver.type("zzqa");
    check(waitFor([&] { return driver.preedit().rfind("zzqa (", 0) == 0; }),
          "an entry for other data is not found");
    driver.key("Escape");
    check(driver.firstFor("nam") == data.nam.at(0), "a deletion for other data is left out");

    // A pick: first next time, and saved where the program reads it, with
    // its count and when, after a little while.
    const std::int64_t before = secondsNow();
    driver.expectCommit(data.nam.at(2));
    driver.type("nam3");
    check(driver.firstFor("nam") == data.nam.at(2), "the character picked comes first");
    check(waitFor([&] {
              const auto saved = folder.read(lookup::SharedFolder::imeSharedFile);
              return saved && findPick(*saved, "nam", data.nam.at(2)).count == 1;
          }),
          "the pick is saved for the program");
    const lookup::SharedPick saved =
        findPick(*folder.read(lookup::SharedFolder::imeSharedFile), "nam", data.nam.at(2));
    // A second later at most: picked in the same second as the first "nam",
    // it is still the later one.
    check(saved.last >= before && saved.last <= secondsNow() + 1,
          "the pick is saved with when it was made");
    check(!exists(own), "and not under the name the program never reads");
    check(folder.read(lookup::SharedFolder::imeSharedFile)->entries.empty(),
          "the input method writes no entry");
    struct stat info {};
    check(::stat(shared.c_str(), &info) == 0 && (info.st_mode & 0777) == 0600,
          "the saved picks are for their owner only");
    driver.expectCommit(data.nam.at(2));
    driver.type("nam");
    driver.key("space");
    check(waitFor([&] {
              const auto again = folder.read(lookup::SharedFolder::imeSharedFile);
              return again && findPick(*again, "nam", data.nam.at(2)).count == 2;
          }),
          "a second pick counts twice");

    // Sharing off: the picks move to the name the program never reads, and
    // the program's picks no longer count here; its entries still do.
    driver.setOption("ShareWithProgram", "False");
    check(waitFor([&] {
              const auto kept = folder.read(lookup::SharedFolder::imePrivateFile);
              return kept && findPick(*kept, "nam", data.nam.at(2)).count == 2 && !exists(shared);
          }),
          "sharing off: the picks are kept to the input method, the shared file is gone");
    const std::string lifted = data.nguoi.at(3);
    check(folder.writeProgram(
              programLayer(data, 0, {{"zzqc", "𠀍"}}, {}, {{"người", lifted, 3, secondsNow()}})),
          "the program shares a pick");
    check(waitFor([&] { return driver.offers("zzqc", "𠀍"); }), "the program's entry is read");
    check(driver.firstFor("ngwowif") == data.nguoi.at(0),
          "sharing off: the program's picks do not count");

    // Sharing on again: back under the shared name; the program's picks of
    // the same generation count with the input method's own.
    driver.setOption("ShareWithProgram", "True");
    check(waitFor([&] {
              const auto back = folder.read(lookup::SharedFolder::imeSharedFile);
              return back && findPick(*back, "nam", data.nam.at(2)).count == 2 && !exists(own);
          }),
          "sharing on: the picks are shared again, the private file is gone");
    check(driver.firstFor("ngwowif") == lifted, "the program's pick comes first");
    check(driver.firstFor("nam") == data.nam.at(2), "and the input method's own stays first");

    // A newer generation in the program's file: it took the input method's
    // picks in, which are dropped here.
    lookup::SharedLayer forgetting = programLayer(data, 1, {});
    forgetting.forgot = 1;
    check(folder.writeProgram(forgetting), "the program starts a new generation");
    check(waitFor([&] {
              const auto after = folder.read(lookup::SharedFolder::imeSharedFile);
              return after && after->generation == 1 && after->picks.empty();
          }),
          "the input method follows the newer generation and drops its own picks");
    check(driver.firstFor("nam") == data.nam.at(0), "the dropped pick no longer comes first");
    check(driver.firstFor("ngwowif") == data.nguoi.at(0), "nor the program's older one");

    // Learning off: the data's order, and nothing more stored.
    check(
        folder.writeProgram(programLayer(data, 1, {{"zzqc", "𠀍"}}, {}, {{"người", lifted, 3, 0}})),
        "the program shares a pick of the new generation");
    check(waitFor([&] { return driver.firstFor("ngwowif") == lifted; }),
          "the program's pick of the same generation comes first");
    driver.setOption("LearnChoices", "False");
    driver.expectCommit(data.nam.at(0));
    driver.type("nam");
    driver.key("space");
    driver.expectCommit(data.nam.at(1));
    driver.type("nam2");
    check(driver.firstFor("ngwowif") == data.nguoi.at(0), "learning off: no pick counts");

    // Forgetting: a generation newer than both sides', saved at once, and the
    // program's picks of the one before no longer count.
    driver.setOption("LearnChoices", "True");
    driver.expectCommit(data.nam.at(2));
    driver.type("nam3");
    driver.setOption("ForgetChoices", "True");
    check(waitFor([&] {
              const auto forgot = folder.read(lookup::SharedFolder::imeSharedFile);
              return forgot && forgot->generation == 2 && forgot->picks.empty();
          }),
          "forgetting saves no pick, under a newer generation");
    check(driver.firstFor("nam") == data.nam.at(0), "forgotten: the data's order");
    check(driver.firstFor("ngwowif") == data.nguoi.at(0),
          "forgotten: the program's picks of before do not count");

    // The program's file gone: its entries go with it.
    check(driver.offers("zzqc", "𠀍"), "the program's entry is there");
    check(::unlink(folder.path(lookup::SharedFolder::programFile).c_str()) == 0,
          "the program's file is deleted");
    check(waitFor([&] { return !driver.offers("zzqc", "𠀍"); }),
          "its entries go when it is deleted");

    // The shared folder deleted, then made again by the program: the watch
    // comes back with it.
    check(std::system(("rm -rf '" + folder.dir() + "'").c_str()) == 0 && !exists(folder.dir()),
          "the shared folder is deleted");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    check(folder.writeProgram(programLayer(data, 2, {{"zzqd", "𠀎"}})),
          "the program writes into the folder made again");
    check(waitFor([&] { return driver.offers("zzqd", "𠀎"); }),
          "the watch came back with the folder: the program's entry is typed");
    check(folder.writeProgram(programLayer(data, 2, {{"zzqe", "𠀏"}})), "the program writes again");
    check(waitFor([&] { return driver.offers("zzqe", "𠀏"); }), "and is seen again");

    // Ctrl passes through untouched, the reading stays.
    driver.type("nam");
    driver.key("Control+c");
    check(driver.preedit() == "nam", "ctrl keys pass, the reading stays");
    driver.expectCommit(data.nam.at(0) + ",");
    driver.type(",");
    // A mark on its own goes to the program as typed.
    driver.type(".");
    check(driver.preedit().empty(), "a mark alone is no reading");

    // Full-width marks when turned on: after the characters, and on their
    // own; off again, the marks as typed.
    driver.setOption("FullWidthMarks", "True");
    driver.expectCommit(data.nam.at(0) + "，");
    driver.type("nam,");
    driver.expectCommit("。");
    driver.type(".");
    driver.expectCommit("？");
    driver.type("?");
    driver.setOption("ConvertPhrases", "True");
    driver.expectCommit(data.nam.at(0) + "：");
    driver.type("nam:");
    driver.setOption("ConvertPhrases", "False");
    driver.setOption("FullWidthMarks", "False");
    driver.expectCommit(data.nam.at(0) + ";");
    driver.type("nam;");

    // Whole phrases: Space separates the syllables and the line converts as
    // a whole, weighed by the counted lines; a digit fixes the focused
    // syllable and the rest is decoded again; Enter commits the line.
    driver.setOption("ConvertPhrases", "True");
    for (const char* syllable : {"gias", "trij", "gia"}) {
        driver.type(syllable);
        driver.key("space");
    }
    driver.type("ddinhf");
    check(driver.preedit() == "價值家庭", "the line converts as a whole: " + driver.preedit());
    check(!driver.candidates().empty() && driver.candidates().front() == "庭",
          "the candidates are the last syllable's");
    driver.key("Left");
    check(!driver.candidates().empty() && driver.candidates().front() == "家",
          "Left moves the focus to the syllable before, its candidates follow");
    driver.type("2");
    check(driver.preedit() == "價值加亭",
          "a digit fixes the focused syllable, the next one follows: " + driver.preedit());
    driver.expectCommit("價值加亭");
    driver.key("Return");
    check(driver.preedit().empty(), "Enter commits the line in one piece");
    driver.type("coong");
    driver.key("space");
    driver.type("ty");
    driver.expectCommit("công ty");
    driver.key("Shift+Return");
    driver.setOption("ConvertPhrases", "False");
    driver.expectCommit(data.nam.at(0));
    driver.type("nam");
    driver.key("space");
    check(driver.preedit().empty(), "whole phrases off: Space commits the first again");
}

// Started with an earlier version's file: the character last picked for the
// toneless text typed. It still comes first, and is carried into the file
// the program reads, under its reading.
void earlierScenario(fcitx::Instance* instance, fcitx::EventDispatcher* dispatcher,
                     const Expected& data, const Folder& folder) {
    TestFrontendDriver driver(instance, dispatcher);
    check(driver.start(), "pelinart is the active input method");
    driver.setOption("ConvertPhrases", "False");
    driver.waitForData();
    check(true, "the data was read off fcitx5's thread");
    const std::string picked = data.nguoi.back();
    check(driver.firstFor("ngwowif") == picked, "the earlier version's pick comes first");
    check(waitFor([&] {
              const auto moved = folder.read(lookup::SharedFolder::imeSharedFile);
              return moved && findPick(*moved, "người", picked).count == 1 &&
                     !exists(folder.path(lookup::SharedFolder::imePrivateFile));
          }),
          "the earlier version's pick is carried into the shared file, under its reading");
}

// What the input method commits, as fcitx5 hands it to the front end.
class Commits {
public:
    explicit Commits(fcitx::Instance* instance) {
        watch_ = instance->watchEvent(
            fcitx::EventType::InputContextCommitString, fcitx::EventWatcherPhase::PreInputMethod,
            [this](fcitx::Event& event) {
                std::lock_guard lock(mutex_);
                seen_.push_back(static_cast<fcitx::CommitStringEvent&>(event).text());
            });
    }
    std::vector<std::string> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> seen_;
    std::unique_ptr<fcitx::HandlerTableEntry<fcitx::EventHandler>> watch_;
};

std::vector<std::string> keysOf(const std::string& letters) {
    std::vector<std::string> keys;
    for (char c : letters)
        keys.emplace_back(1, c);
    return keys;
}

// Keys typed at once as fcitx5 starts, before the data has been read: kept,
// and played once it has come; nothing is lost.
void earlyScenario(fcitx::Instance* instance, fcitx::EventDispatcher* dispatcher,
                   const Expected& data) {
    TestFrontendDriver driver(instance, dispatcher);
    auto commits = driver.onLoop([&] { return std::make_shared<Commits>(instance); });
    std::vector<std::string> keys = keysOf("nam1ngwowif");
    keys.emplace_back("space");
    const std::vector<std::string> expected{data.nam.at(0), data.nguoi.at(0)};
    check(driver.startTyping({{"ConvertPhrases", "False"}}, expected, keys),
          "pelinart is the active input method, keys typed at once");
    check(waitFor([&] { return commits->seen().size() >= 2; }),
          "the keys typed before the data came are played once it has");
    check(commits->seen() == expected, "and commit what they commit with the data");
    check(driver.preedit().empty(), "nothing is left waiting");
    driver.waitForData();
    driver.onLoop([&] { commits.reset(); });
}

// With a damaged data file in the first data folder: fcitx5 starts, keys are
// answered at once (nothing is found: the letters stay and Enter commits
// them) and nothing hangs; a hang fails by the test's time limit. Keys typed
// before the data turned out unreadable are committed as typed.
void damagedScenario(fcitx::Instance* instance, fcitx::EventDispatcher* dispatcher) {
    TestFrontendDriver driver(instance, dispatcher);
    auto commits = driver.onLoop([&] { return std::make_shared<Commits>(instance); });
    check(driver.startTyping({{"ConvertPhrases", "False"}}, {"nam"}, keysOf("nam")),
          "pelinart is the active input method, keys typed at once");
    check(waitFor([&] { return commits->seen() == std::vector<std::string>{"nam"}; }),
          "the letters typed before the data turned out unreadable are committed");
    driver.onLoop([&] { commits.reset(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the loading thread is done
    driver.type("nam");
    const std::string shown = driver.preedit();
    check(shown.rfind("nam (", 0) == 0, "nothing is found, and said: " + shown);
    driver.expectCommit("nam");
    driver.key("Return");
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

// No argument: the scenario over the built data. "earlier": started with an
// earlier version's picks. "early": keys typed before the data is read. "fifo", "device" or
// "truncated": that in place of the data file.
int main(int argc, char** argv) {
    const std::string run = argc > 1 ? argv[1] : "";
    const bool damaged = !run.empty() && run != "earlier" && run != "early";
    const std::string build = PELINART_BUILD_DIR;
    char dataHome[] = "/tmp/pelinart-ime-test.XXXXXX";
    if (!::mkdtemp(dataHome))
        return 1;
    ::setenv("XDG_DATA_HOME", dataHome, 1);
    const Folder folder(std::string(dataHome) + "/pelinart");
    std::string dataDirs = build + "/share";
    if (damaged) {
        const std::string share = std::string(dataHome) + "/share";
        ::mkdir(share.c_str(), 0700);
        ::mkdir((share + "/pelinart").c_str(), 0700);
        if (!makeDamaged(run, share + "/pelinart/pelinart-ime.dat",
                         build + "/share/pelinart/pelinart-ime.dat")) {
            std::cerr << "cannot put a " << run << " in place of the data\n";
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
    if (!data || !data->reading("nam") || !data->reading("người") || data->stamp().token.empty()) {
        std::cerr << "the data has no nam, người or token: " << error << "\n";
        return 1;
    }
    expected.token = data->stamp().token;
    const lookup::CompiledIndex::Lists nam = *data->reading("nam");
    for (std::uint32_t n : nam.ranked)
        expected.nam.emplace_back(data->entry(n).han);
    const lookup::CompiledIndex::Lists nguoi = *data->reading("người");
    for (std::uint32_t n : nguoi.ranked)
        expected.nguoi.emplace_back(data->entry(n).han);
    if (expected.nam.size() < 3 || expected.nguoi.size() < 4) {
        std::cerr << "the data has too few characters for nam or người\n";
        return 1;
    }

    if (run.empty() && !folder.writeProgram(programLayer(expected, 0, {{"zzqa", "𠀋"}})))
        return 1;
    if (run == "earlier") {
        std::string problem;
        if (!lookup::SharedFolder::writeAtomically(
                folder.path(lookup::SharedFolder::imePrivateFile),
                "nguoi\t" + expected.nguoi.back() + "\n", &problem)) {
            std::cerr << problem << "\n";
            return 1;
        }
    }

    fcitx::Log::setLogRule("default=3,pelinart=5");
    runTestFrontend("test_fcitx5engine",
                    [&](fcitx::Instance* instance, fcitx::EventDispatcher* dispatcher) {
                        if (damaged)
                            damagedScenario(instance, dispatcher);
                        else if (run.empty())
                            scenario(instance, dispatcher, expected, folder);
                        else if (run == "early")
                            earlyScenario(instance, dispatcher, expected);
                        else
                            earlierScenario(instance, dispatcher, expected, folder);
                    });
    std::system(("rm -rf " + std::string(dataHome)).c_str());
    std::cout << (failures ? "FAILED\n" : "all passed\n");
    return failures ? 1 : 0;
}

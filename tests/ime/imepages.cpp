// Prints what the input method offers for each line of keys on standard
// input, typed into a fresh input session over the given data file: one
// line per page, "page N: C C C…", then an empty line. A line of keys that
// finds nothing prints only the empty line. For the test that compares every
// front end of the look-up (tests/shell/test_frontends.cpp).
#include "ime/inputsession.h"
#include "lookup/lookupengine.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pelinart_test_imepages DATA-FILE < keys\n";
        return 2;
    }
    std::string error;
    lookup::LookupEngine engine(lookup::CompiledIndex::readFile(argv[1], &error));
    if (!engine.index()) {
        std::cerr << error << "\n";
        return 2;
    }
    std::string keys;
    while (std::getline(std::cin, keys)) {
        ime::InputSession session(&engine);
        for (const char32_t c : QString::fromStdString(keys).toUcs4())
            session.press(ime::KeyPress::of(c));
        for (int page = 0; page < session.pageCount(); ++page) {
            std::cout << "page " << page + 1 << ":";
            for (std::string_view c : session.pageCandidates())
                std::cout << " " << c;
            std::cout << "\n";
            session.nextPage();
        }
        std::cout << "\n" << std::flush;
    }
    return 0;
}

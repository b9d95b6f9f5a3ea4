// Where the input method finds its data: the compiled look-up index of the
// bundled dictionary, without meanings (pelinart-dict ime-data writes it),
// and the counted lines that convert whole phrases (pelinart-context.tsv,
// installed with the program), under the XDG data folders.
#pragma once

#include <string>
#include <vector>

namespace ime {

class ImeDataPath {
public:
    static constexpr char fileName[] = "pelinart-ime.dat";
    // The first pelinart/<name> under the XDG data folders ($XDG_DATA_DIRS,
    // or /usr/local/share:/usr/share), then under fallbackDataDir (the
    // prefix's share folder); empty when there is none.
    static std::string find(const std::string& fallbackDataDir, const char* name = fileName);
    // The same search, over the given folders.
    static std::string findIn(const std::vector<std::string>& dataDirs,
                              const char* name = fileName);
};

} // namespace ime

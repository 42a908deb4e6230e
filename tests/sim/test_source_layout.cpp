// The folders follow the layers: a file includes only headers of its own
// folder and of the folders below it (engine, world, the single-player modes,
// then the two-player modes and the editor, and the program's wiring on top).
// The link of each layer library checks the code; this checks the headers,
// which a link never sees.
#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

struct FolderRule {
    const char* folder;
    std::set<std::string> mayInclude;
};

const FolderRule Rules[] = {
    {"engine", {"engine"}},
    {"world", {"engine", "world"}},
    {"singleplayer", {"engine", "world", "singleplayer"}},
    {"twoplayer", {"engine", "world", "singleplayer", "twoplayer"}},
    {"editor", {"engine", "world", "singleplayer", "editor"}},
    {"program", {"engine", "world", "singleplayer", "twoplayer", "editor", "program"}},
};

std::vector<std::string> sourcesOf(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        const size_t dot = n.rfind('.');
        if (dot == std::string::npos) continue;
        const std::string ext = n.substr(dot);
        if (ext == ".cpp" || ext == ".h") names.push_back(folder + "/" + n);
    }
    closedir(d);
    return names;
}

TEST(SourceLayout, EveryFolderIncludesOnlyItsOwnAndTheLayersBelow) {
    const std::string root = VANTREL_SOURCE_DIR;
    for (const FolderRule& rule : Rules) {
        const std::vector<std::string> files = sourcesOf(root + "/" + rule.folder);
        EXPECT_FALSE(files.empty()) << rule.folder;
        for (const std::string& file : files) {
            std::ifstream in(file);
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                const std::string start = "#include \"";
                if (line.compare(0, start.size(), start) != 0) continue;
                const size_t slash = line.find('/', start.size());
                if (slash == std::string::npos) continue;
                const std::string folder = line.substr(start.size(), slash - start.size());
                EXPECT_TRUE(rule.mayInclude.count(folder))
                    << file.substr(root.size() + 1) << ":" << number << " includes " << line.substr(start.size() - 1);
            }
        }
    }
}

}  // namespace

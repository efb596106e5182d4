// Checks every #include under src/ and app/ against the allowed-dependency table (cmake/layers.txt).
// Prints file:line and the rule broken for each include that breaks one; exits 1 if any does.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Folders are compared whole, so allowing src/a does not allow src/a/b; headers are compared as
// prefixes, so one entry can cover a whole library folder.
struct Rule {
    std::vector<std::string> folders;  // repository paths
    std::vector<std::string> headers;  // third-party and system header prefixes, without the '<'
};

// Fills `rules` from lines of the form 'folder: allowed...', where an indented line adds to the
// folder above it. Returns false at the first malformed line, after printing it.
bool readRules(const fs::path& file, std::map<std::string, Rule>& rules) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << file.string() << ": cannot be read\n";
        return false;
    }
    std::string line, current;
    for (int n = 1; std::getline(in, line); ++n) {
        // Comments go first, so a line holding only a comment counts as blank and does not end the
        // rule being continued.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const bool continued = line[0] == ' ' || line[0] == '\t';
        if (!continued) {
            const auto colon = line.find(':');
            if (colon == std::string::npos) {
                std::cerr << file.string() << ":" << n << ": a rule is 'folder: allowed...'\n";
                return false;
            }
            current = line.substr(0, colon);
            // Creates the entry even when nothing follows the colon; such a folder may use only
            // itself and the standard headers.
            rules[current];
            line = line.substr(colon + 1);
        } else if (current.empty()) {
            std::cerr << file.string() << ":" << n << ": an indented line continues a rule; there is none\n";
            return false;
        }
        std::istringstream words(line);
        for (std::string w; words >> w;) {
            // From 'src/a: src/b <lib/>', src/b goes to the folders and lib/ to the headers.
            if (w[0] == '<') {
                if (w.back() == '>') w.pop_back();
                rules[current].headers.push_back(w.substr(1));
            } else rules[current].folders.push_back(w);
        }
    }
    return true;
}

// The rule of the nearest folder at or above `dir`, or null.
const Rule* ruleFor(const std::map<std::string, Rule>& rules, std::string dir, std::string& ruleFolder) {
    // For src/a/b this tries src/a/b, src/a and then src. The nearest rule wins outright; rules
    // further up are not merged into it.
    for (;;) {
        if (auto it = rules.find(dir); it != rules.end()) {
            ruleFolder = dir;
            return &it->second;
        }
        const auto slash = dir.rfind('/');
        if (slash == std::string::npos) return nullptr;
        dir.resize(slash);
    }
}

// System headers such as <unistd.h> fail this test, so a rule has to list them.
bool standardHeader(const std::string& name) {
    // <vector>, <cmath>: no extension, no folder.
    return name.find('.') == std::string::npos && name.find('/') == std::string::npos;
}

// Compares the paths as text without touching the disk, so both must be in the same form; forward
// slashes match the table's spelling.
std::string repoPath(const fs::path& p, const fs::path& root) { return p.lexically_relative(root).generic_string(); }

}  // namespace

// Loads the table, gathers the sources, then resolves each include to a folder and looks that
// folder up in the rule of the including file. Exit status 2 means wrong arguments or an unusable
// table, which keeps it apart from the 1 for broken rules.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: include_rules SOURCE_ROOT RULES_FILE\n";
        return 2;
    }
    // Made canonical because included headers are too, further down; otherwise their relative
    // paths would not match the table.
    const fs::path root = fs::weakly_canonical(argv[1]);
    std::map<std::string, Rule> rules;
    if (!readRules(argv[2], rules)) return 2;

    // Where a quoted include is looked for after the including file's own folder: the include
    // paths the targets give their users.
    const std::vector<fs::path> includeRoots = {root / "src", root / "app", root / "app/lib"};
    // Group 1 is the opening bracket or quote, which picks the kind of check; group 2 is the name.
    const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");

    std::vector<fs::path> files;
    for (const char* top : {"src", "app"})
        if (fs::is_directory(root / top))
            for (const auto& e : fs::recursive_directory_iterator(root / top))
                if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
                    files.push_back(e.path());
    // Directory iteration has no set order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());

    int broken = 0;
    for (const fs::path& file : files) {
        const std::string dir = repoPath(file.parent_path(), root);
        std::string ruleFolder;
        const Rule* rule = ruleFor(rules, dir, ruleFolder);
        std::ifstream in(file);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, includeLine)) continue;
            const std::string name = m[2];
            const std::string where = repoPath(file, root) + ":" + std::to_string(n) + ": ";
            if (!rule) {
                std::cerr << where << "no rule in the table covers folder " << dir << "\n";
                ++broken;
                // One report is enough for an uncovered folder's file, as its other includes would
                // fail alike.
                break;
            }
            if (m[1] == "<") {
                if (standardHeader(name)) continue;
                // rfind with position 0 matches only at the start of the name, so it is a prefix
                // test.
                const bool ok = std::any_of(rule->headers.begin(), rule->headers.end(),
                                            [&](const std::string& h) { return name.rfind(h, 0) == 0; });
                if (!ok) {
                    std::cerr << where << "<" << name << "> is a third-party header; " << ruleFolder
                              << " may not include it\n";
                    ++broken;
                }
                continue;
            }
            fs::path found;
            // The including file's folder comes first, then the roots in order; the first match is
            // kept.
            if (fs::exists(file.parent_path() / name)) found = file.parent_path() / name;
            for (const auto& r : includeRoots)
                if (found.empty() && fs::exists(r / name)) found = r / name;
            if (found.empty()) {
                std::cerr << where << "\"" << name << "\" is not a header of this tree\n";
                ++broken;
                continue;
            }
            // Resolves any '..' first: "../b/X.h" included from src/a counts as src/b.
            const std::string target = repoPath(fs::weakly_canonical(found).parent_path(), root);
            // A folder may include its own headers without listing itself.
            if (target == dir) continue;
            if (std::find(rule->folders.begin(), rule->folders.end(), target) == rule->folders.end()) {
                std::cerr << where << "\"" << name << "\" is in " << target << "; " << ruleFolder
                          << " may not depend on it\n";
                ++broken;
            }
        }
    }
    if (broken) std::cerr << broken << " include(s) break the rules of " << argv[2] << "\n";
    return broken ? 1 : 0;
}

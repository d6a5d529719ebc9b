// The entry of a program of screen tests: runs the test named by the first argument.
#include "support/qt_test_main.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, QtTestPrograms::Runner> &tests()
{
    static std::map<std::string, QtTestPrograms::Runner> registered;
    return registered;
}

std::string testName(const char *sourceFile)
{
    std::string name(sourceFile);
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

}  // namespace

bool QtTestPrograms::add(const char *sourceFile, Runner run)
{
    if (!tests().emplace(testName(sourceFile), run).second) {
        // Two test files of one name in one program: ctest could reach only one of them.
        std::fprintf(stderr, "Two screen tests are named after %s\n", sourceFile);
        std::abort();
    }
    return true;
}

int main(int argc, char **argv)
{
    const auto found = argc >= 2 ? tests().find(argv[1]) : tests().end();
    if (found == tests().end()) {
        std::fprintf(stderr, "Usage: %s TEST [QtTest options]\nTests:\n", argv[0]);
        for (const auto &entry : tests())
            std::fprintf(stderr, "  %s\n", entry.first.c_str());
        return 2;
    }
    // The test sees the program's name followed by the options meant for it.
    std::vector<char *> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return found->second(argc - 1, arguments.data());
}

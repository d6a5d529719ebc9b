// The entry of a program of screen tests: runs the test named by the first argument.
#include "support/qt_test_main.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QMetaMethod>
#include <QObject>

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

// This process's part of the test as (k, n), k from 1; (1, 1) when the test runs whole.
std::pair<int, int> shard()
{
    const QByteArray value = qgetenv("LEDRA_TEST_SHARD");
    const QList<QByteArray> parts = value.split('/');
    bool partOk = false;
    bool countOk = false;
    const int part = parts.size() == 2 ? parts[0].toInt(&partOk) : 0;
    const int count = parts.size() == 2 ? parts[1].toInt(&countOk) : 0;
    if (value.isEmpty())
        return {1, 1};
    if (!partOk || !countOk || count < 1 || part < 1 || part > count) {
        std::fprintf(stderr, "LEDRA_TEST_SHARD must read k/n with 1 <= k <= n, not %s\n", value.constData());
        std::abort();
    }
    return {part, count};
}

// The functions QtTest runs of `test`, in its order: private slots without arguments, but
// the data functions and the set-up and clean-up ones.
QByteArrayList testFunctions(const QObject *test)
{
    static const QByteArrayList special{"initTestCase", "initTestCase_data", "cleanupTestCase", "init", "cleanup"};
    QByteArrayList names;
    const QMetaObject *meta = test->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private
            || method.parameterCount() != 0 || method.returnMetaType() != QMetaType::fromType<void>())
            continue;
        const QByteArray name = method.name();
        if (!name.endsWith("_data") && !special.contains(name))
            names.append(name);
    }
    return names;
}

}  // namespace

bool QtTestPrograms::rowInShard(int index)
{
    const auto [part, count] = shard();
    return index % count == part - 1;
}

int QtTestPrograms::exec(QObject *test, int argc, char **argv)
{
    const auto [part, count] = shard();
    const int byRows = test->metaObject()->indexOfClassInfo("ShardBy");
    if (count == 1 || argc > 1 || (byRows >= 0 && QByteArray(test->metaObject()->classInfo(byRows).value()) == "rows"))
        return QTest::qExec(test, argc, argv);
    QByteArrayList chosen;
    const QByteArrayList functions = testFunctions(test);
    for (int i = part - 1; i < functions.size(); i += count)
        chosen.append(functions[i]);
    if (chosen.isEmpty()) {
        std::printf("Part %d of %d of %s holds no test function.\n", part, count, argv[0]);
        return 0;
    }
    std::vector<char *> arguments{argv[0]};
    for (QByteArray &name : chosen)
        arguments.push_back(name.data());
    arguments.push_back(nullptr);
    return QTest::qExec(test, int(arguments.size()) - 1, arguments.data());
}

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

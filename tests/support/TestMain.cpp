#include <QApplication>
#include <QByteArrayList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// VELMORA_TEST_SHARD="i/n", set by CTest for a program it runs as n shards
// (velmora_test's SHARDS), runs the i-th of n shares of the program's tests:
// its test suites in turn, each whole and in its own order, so that a
// suite's tests still share what its fixture set up; only the suites named
// in VELMORA_TEST_SPLIT (comma-separated) are shared out test by test.
// A filter given to the program still applies within the share. The
// variables are taken out of the environment: a test that starts this
// program again (as a session of its own) chooses that process's tests.
void keepOwnShare()
{
    const QByteArray shard = qgetenv("VELMORA_TEST_SHARD");
    const QByteArrayList split = qgetenv("VELMORA_TEST_SPLIT").split(',');
    qunsetenv("VELMORA_TEST_SHARD");
    qunsetenv("VELMORA_TEST_SPLIT");
    const qsizetype slash = shard.indexOf('/');
    if (slash < 0)
        return;
    const int index = shard.left(slash).toInt();
    const int count = shard.mid(slash + 1).toInt();
    if (count < 2)
        return;
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    std::string others;
    int position = 0;
    auto leaveOut = [&](const std::string &pattern) {
        if (position++ % count == index)
            return;
        others += others.empty() ? "" : ":";
        others += pattern;
    };
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite &suite = *unit.GetTestSuite(s);
        const std::string name = suite.name();
        if (!split.contains(QByteArray::fromStdString(name))) {
            leaveOut(name + ".*");
            continue;
        }
        for (int t = 0; t < suite.total_test_count(); ++t)
            leaveOut(name + "." + suite.GetTestInfo(t)->name());
    }
    if (others.empty())
        return;
    std::string filter = GTEST_FLAG_GET(filter);
    filter += filter.find('-') == std::string::npos ? "-" : ":";
    GTEST_FLAG_SET(filter, filter + others);
}

} // namespace

// Every test program runs with a QApplication on the offscreen platform, so
// that forms and reports can be driven without a display. Temporary files
// the program writes (exported workbooks opened "in the desktop's program")
// go to a folder of this run, removed when it ends.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    if (scratch.isValid())
        qputenv("TMPDIR", scratch.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    keepOwnShare();
    return RUN_ALL_TESTS();
}

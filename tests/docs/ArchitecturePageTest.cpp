// docs/architecture.md shows code only as quotes of files that are built and
// run: every ```cpp block starts with a line "// <path>" naming a file of the
// source tree, and its other lines stand in that file, in that order, as one
// run of lines. An example that changes in its file thus fails here until
// the page follows it.

#include "support/TestDatabase.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList linesOf(const QString &relative)
{
    QFile file(testsupport::sourcePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

struct Block {
    int line = 0;       // where it starts on the page
    QStringList lines;  // without the fences
};

std::vector<Block> cppBlocks(const QStringList &page)
{
    std::vector<Block> blocks;
    for (int i = 0; i < page.size(); ++i) {
        if (page[i].trimmed() != u"```cpp")
            continue;
        Block b;
        b.line = i + 1;
        for (++i; i < page.size() && page[i].trimmed() != u"```"; ++i)
            b.lines << page[i];
        blocks.push_back(b);
    }
    return blocks;
}

bool containsRun(const QStringList &file, const QStringList &run)
{
    for (qsizetype start = 0; start + run.size() <= file.size(); ++start) {
        qsizetype k = 0;
        while (k < run.size() && file[start + k] == run[k])
            ++k;
        if (k == run.size())
            return true;
    }
    return false;
}

TEST(ArchitecturePage, EveryCodeBlockQuotesAFileThatIsBuilt)
{
    const QStringList page = linesOf(u"docs/architecture.md"_s);
    ASSERT_FALSE(page.isEmpty());
    const std::vector<Block> blocks = cppBlocks(page);
    ASSERT_FALSE(blocks.empty());
    for (const Block &b : blocks) {
        SCOPED_TRACE("the block at line " + std::to_string(b.line));
        ASSERT_FALSE(b.lines.isEmpty());
        ASSERT_TRUE(b.lines.first().startsWith(u"// "_s)) << "no file named: " << b.lines.first().toStdString();
        const QString path = b.lines.first().mid(3).trimmed();
        const QStringList file = linesOf(path);
        ASSERT_FALSE(file.isEmpty()) << "no file " << path.toStdString();
        EXPECT_TRUE(containsRun(file, b.lines.mid(1))) << "the page's lines differ from " << path.toStdString();
    }
}

} // namespace

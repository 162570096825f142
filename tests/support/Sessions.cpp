/*
 * Runs one test in several processes of this same program and gathers what they report over
 * standard output. The parent passes an index and key-value pairs as command-line arguments, which
 * a child reads back at its start. A child prints one marked line for each save; the parent waits
 * for the children in turn and sorts those lines into saved numbers and failures.
 */
#include "support/Sessions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

const QString kIndex = u"--saving-session"_s;
const QString kValue = u"--saving-value"_s;
const QString kSaved = u"session saved "_s;
const QString kFailed = u"session failed "_s;

void tell(const QString &line)
{
    // simplified() folds line breaks into spaces, because the parent reads one report per line.
    // The flush gets the line out even if this process is killed later.
    std::printf("%s\n", line.simplified().toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

std::optional<Session> thisSession()
{
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(kIndex);
    // Without the marker, or with no index after it, this is an ordinary run.
    if (at < 0 || at + 1 >= args.size())
        return std::nullopt;
    Session s;
    s.index = args[at + 1].toInt();
    // Each value takes three arguments: "--saving-value kind sale" gives values["kind"] = "sale".
    for (qsizetype i = 0; i + 2 < args.size(); ++i)
        if (args[i] == kValue)
            s.values.insert(args[i + 1], args[i + 2]);
    return s;
}

void tellSaved(const QString &number)
{
    tell(kSaved + number);
}

void tellFailed(const QString &message)
{
    tell(kFailed + message);
}

SessionsTold runSessions(const QString &test, const QMap<QString, QString> &values, int count, int timeoutSeconds)
{
    QStringList arguments{u"--gtest_filter="_s + test};
    for (auto v = values.begin(); v != values.end(); ++v)
        arguments << kValue << v.key() << v.value();
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int k = 0; k < count; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        // The index goes last, after the filter and the values; starting does not wait, so the
        // sessions overlap.
        p->start(QCoreApplication::applicationFilePath(), arguments + QStringList{kIndex, QString::number(k)});
        processes.push_back(std::move(p));
    }
    SessionsTold told;
    const QDeadlineTimer deadline{std::chrono::seconds(timeoutSeconds)};
    for (size_t k = 0; k < processes.size(); ++k) {
        QProcess &p = *processes[k];
        // One deadline covers all sessions together. Once it has passed, each remaining one still
        // gets 1 ms, enough to notice that it has already ended.
        const bool finished = p.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1)));
        if (!finished) {
            p.kill();
            p.waitForFinished();
        }
        // Read also after a kill, so saves reported before the time ran out still count.
        for (const QByteArray &raw : p.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(kSaved))
                told.saved << line.mid(kSaved.size());
            else if (line.startsWith(kFailed))
                told.failed << line.mid(kFailed.size());
        }
        if (!finished)
            told.failed << u"session %1 did not end in time"_s.arg(k);
        else if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            told.failed << u"session %1 failed (exit code %2)"_s.arg(k).arg(p.exitCode());
    }
    return told;
}

void expectEachSavedOnce(const SessionsTold &told, int count, const QString &shape)
{
    EXPECT_EQ(told.failed.size(), 0) << told.failed.join(u"\n"_s).toStdString();
    EXPECT_EQ(told.saved.size(), count);
    // The set folds duplicates: 8 numbers with one repeated leave 7, and the sizes differ.
    EXPECT_EQ(QSet<QString>(told.saved.begin(), told.saved.end()).size(), told.saved.size())
        << told.saved.join(u" "_s).toStdString();
    const QRegularExpression pattern(shape);
    for (const QString &number : told.saved)
        EXPECT_TRUE(pattern.match(number).hasMatch()) << number.toStdString();
}

} // namespace testsupport

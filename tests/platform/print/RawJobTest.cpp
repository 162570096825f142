/*
 * Checks that print jobs hand their bytes on unchanged, that a printer setting is sorted into
 * device, file or queue, and that printers which cannot be reached fail with a useful message. The
 * first tests write to real files in a temporary folder and read them back. The later ones put a
 * JobCapture in place, which takes the jobs instead of the printer for as long as it lives. A job
 * goes through begin, write and then end or abort, and isOpen() must be false after an end or a
 * failed begin.
 */
#include "platform/print/Capture.h"
#include "platform/print/RawJob.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace print;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing file fails the comparisons here,
    // which all expect some bytes.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Holds zero, the line ends and the other control bytes too, so a text-mode translation or a stop
// at the first zero byte would show.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

TEST(RawPrinter, BytesReachAFilePrinterUnchanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("receipt.prn"));
    const QByteArray header = "\x1b@\x1b!\x08TOKO\r\n";

    Job job(path);
    job.begin(QStringLiteral("Nota 0001"));
    job.write(header);
    job.write(everyByte());
    job.writeText(u"Caf\u00e9 \u20ac1\r\n");
    job.end();
    EXPECT_FALSE(job.isOpen());
    // writeText encodes as Windows-1252: é becomes E9 and the euro sign 80. The literal is split
    // after \x80 because the digit 1 would otherwise be read as part of the hex escape.
    EXPECT_EQ(readAll(path), header + everyByte() + QByteArray("Caf\xe9 \x80" "1\r\n"));

    // The next job replaces the file's content.
    printRaw(path, QStringLiteral("Nota 0002"), "\x0c");
    EXPECT_EQ(readAll(path), QByteArray("\x0c"));
}

TEST(RawPrinter, RelativeFilePathWithDotSlash)
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    printRaw(QStringLiteral("./out.txt"), QStringLiteral("x"), "abc\r\n");
    // The current directory belongs to the whole process, so it is put back before the check. The
    // file is then looked up by its full path.
    QDir::setCurrent(old);
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("out.txt"))), QByteArray("abc\r\n"));
}

TEST(RawPrinter, UnreachablePrintersFailWithTheirName)
{
    QTemporaryDir dir;
    struct Case {
        QString printer;
        const char *messagePart;
    };
    const Case cases[] = {
        {dir.filePath(QStringLiteral("no/such/folder/out.prn")), "Cannot open the printer"},
        {QStringLiteral("/dev/velmora-no-such-port"), "Cannot open the printer"},
        {QStringLiteral("Velmora_No_Such_Queue"), "not a print queue"},
        {QStringLiteral(""), "No printer"},
    };
    for (const Case &c : cases) {
        Job job(c.printer);
        try {
            job.begin(QStringLiteral("Nota"));
            ADD_FAILURE() << c.printer.toStdString() << ": no error";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.messagePart))) << e.what();
            // A text contains the empty string, so for the case without a printer name only the
            // message part above tells anything.
            EXPECT_TRUE(e.message().contains(c.printer)) << e.what();
        }
        EXPECT_FALSE(job.isOpen());
    }
    // Opening a device must not create it: a mistyped port would otherwise become an ordinary file
    // that takes the jobs.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/dev/velmora-no-such-port")));
}

TEST(RawPrinter, PortNamesMapToDevices)
{
    struct Case {
        const char *setting;
        Target expected;
    };
    // Port numbers count from 1 and devices from 0, so LPT2 is /dev/lp1. Case, a closing colon and
    // blanks around the name do not matter. lpt0 and lpt10 are not taken as ports and stay queue
    // names, and a path outside /dev is a file.
    const Case cases[] = {
        {"lpt1", {Target::Device, QStringLiteral("/dev/lp0")}},
        {"LPT2", {Target::Device, QStringLiteral("/dev/lp1")}},
        {"Lpt3:", {Target::Device, QStringLiteral("/dev/lp2")}},
        {"prn", {Target::Device, QStringLiteral("/dev/lp0")}},
        {" PRN ", {Target::Device, QStringLiteral("/dev/lp0")}},
        {"com1", {Target::Device, QStringLiteral("/dev/ttyS0")}},
        {"/dev/usb/lp0", {Target::Device, QStringLiteral("/dev/usb/lp0")}},
        {"/tmp/receipt.prn", {Target::File, QStringLiteral("/tmp/receipt.prn")}},
        {"./receipt.prn", {Target::File, QStringLiteral("./receipt.prn")}},
        {"EPSON_LX-300", {Target::Queue, QStringLiteral("EPSON_LX-300")}},
        {"lpt10", {Target::Queue, QStringLiteral("lpt10")}},
        {"lpt0", {Target::Queue, QStringLiteral("lpt0")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(classifyPrinter(QString::fromUtf8(c.setting)), c.expected) << c.setting;
}

TEST(JobCaptureSeam, CapturesEachJobsBytesAndOutcome)
{
    JobCapture capture;
    printRaw(QStringLiteral("lpt1"), QStringLiteral("Nota 1"), everyByte());
    {
        Job open(QStringLiteral("KASIR"));
        open.begin(QStringLiteral("Nota 2"));
        open.writeText(u"Total\r\n");
        open.abort();
    }
    {
        // This job is neither ended nor aborted. Leaving the block destroys it while it is open,
        // which must count as aborted, with the bytes written so far kept.
        Job dropped(QStringLiteral("KASIR"));
        dropped.begin(QStringLiteral("Nota 3"));
        dropped.write("half");
    }

    const QList<CapturedJob> jobs = capture.jobs();
    ASSERT_EQ(jobs.size(), 3);
    EXPECT_EQ(jobs[0].printer, QStringLiteral("lpt1"));
    EXPECT_EQ(jobs[0].documentName, QStringLiteral("Nota 1"));
    EXPECT_EQ(jobs[0].bytes, everyByte());
    EXPECT_EQ(jobs[0].state, CapturedJob::Finished);
    EXPECT_EQ(jobs[1].bytes, QByteArray("Total\r\n"));
    EXPECT_EQ(jobs[1].state, CapturedJob::Aborted);
    EXPECT_EQ(jobs[2].bytes, QByteArray("half"));
    EXPECT_EQ(jobs[2].state, CapturedJob::Aborted);
    // Two jobs came later, but both were aborted; lastBytes() gives the last job that finished,
    // here the first one.
    EXPECT_EQ(capture.lastBytes(), everyByte());

    capture.clear();
    EXPECT_TRUE(capture.jobs().isEmpty());
}

TEST(JobCaptureSeam, RefusedPrinterFailsAtBegin)
{
    JobCapture capture;
    capture.refusePrinter(QStringLiteral("KASIR"), QStringLiteral("The printer \"KASIR\" is offline"));
    Job job(QStringLiteral("KASIR"));
    EXPECT_THROW(job.begin(QStringLiteral("Nota")), Error);
    EXPECT_FALSE(job.isOpen());
    // After the failed begin the job is not open, so writing to it is an error too.
    EXPECT_THROW(job.write("x"), Error);
}

TEST(JobCaptureSeam, EndingRestoresRealPrinters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("after.prn"));
    {
        JobCapture outer;
        {
            JobCapture inner;
            printRaw(path, QStringLiteral("inner"), "1");
            EXPECT_EQ(inner.jobs().size(), 1);
        }
        // Captures nest: with inner gone, outer receives the jobs again, and the path still must
        // not appear on disk. Only when both are gone does printing reach the file.
        printRaw(path, QStringLiteral("outer"), "2");
        EXPECT_EQ(outer.lastBytes(), QByteArray("2"));
        EXPECT_FALSE(QFile::exists(path));
    }
    printRaw(path, QStringLiteral("real"), "3");
    EXPECT_EQ(readAll(path), QByteArray("3"));
}

} // namespace

/*
 * Checks how a version text is split and compared, and what the update check does with each kind
 * of server reply. Every case of the second test runs a TUpdateThread against a loopback HTTP
 * server and a temporary folder of its own, waits for its checked signal, then compares the
 * messages shown, the calls of closeForUpdate, the request received and the content of ver.txt.
 * The recorded messages are shared by the cases, so they are cleared before each one.
 */
#include "app/UpdateThread.h"

#include "support/FormTest.h"
#include "support/LoopbackHttp.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using testsupport::LoopbackHttp;
using testsupport::ShownMessage;

namespace {

TEST(VersionCompare, ComparesPartByPart)
{
    struct Case {
        const char *a;
        const char *b;
        int order;
    };
    // Parts compare as numbers from the left, and a missing part counts as 0: 1.3 equals 1.3.0,
    // while 1.39 beats 1.3.59 because 39 is more than 3.
    const Case cases[] = {
        {"v 1.3.59", "1.4.0", -1}, // glued digits would make it 140 against 1359
        {"v 1.3.59", "v 1.3.60", -1},
        {"v 1.3.59", "1.39", -1},
        {"v 1.3.59", "2", -1},
        {"v 1.3.59", "1.3.59", 0},
        {"v 1.3.59", " v 1.3.59\r\n", 0},
        {"1.3", "1.3.0", 0},
        {"v 1.3.59", "1.3.9", 1},
        {"v 1.3.59", "1.3", 1},
        {"v 1.3.59", "1.2.999", 1},
    };
    for (const Case &c : cases) {
        const QList<int> a = app::versionParts(QString::fromUtf8(c.a));
        const QList<int> b = app::versionParts(QString::fromUtf8(c.b));
        // An empty list stands for unreadable text, so two texts that both failed to parse must
        // not get as far as comparing equal.
        ASSERT_FALSE(a.isEmpty() || b.isEmpty()) << c.a << " / " << c.b;
        EXPECT_EQ(app::compareVersions(a, b), c.order) << c.a << " / " << c.b;
    }
    // One bad part rejects the whole text; 99999999999 fails because it does not fit an int.
    for (const char *text : {"", "v ", "<html>Not Found</html>", "1..3", "1.3.x", "1.-3", "1.3.59 beta", "99999999999"})
        EXPECT_TRUE(app::versionParts(QString::fromUtf8(text)).isEmpty()) << text;
}

class UpdateThreadTest : public testsupport::FormTest {};

TEST_F(UpdateThreadTest, TellsTheUserWhatTheUpdateServerPublishes)
{
    const QString newer = u"Peringatan, aplikasi belum update!\nVersi terbaru : 1.4.0\n\n"
                          "Supaya update, mohon tutup dulu programnya, terus buka lagi ya."_s;
    const ShownMessage failed{ui::MessageKind::Warning, u"Peringatan"_s, u"Gagal cek update!"_s};
    // The reply is shown trimmed but otherwise as sent: "v 1.3.59\n" loses its line end, and a
    // reply without the "v" is shown without it.
    auto updated = [](const char *reply) {
        return ShownMessage{ui::MessageKind::Information, u"Information"_s,
                            u"Ada pembaharuan aplikasi! versi sekarang : "_s + QString::fromUtf8(reply)};
    };
    struct Case {
        const char *name;
        std::function<void(LoopbackHttp &)> serve; // empty: nothing listens
        std::optional<QByteArray> verBefore;       // ver.txt before the check
        QList<ShownMessage> said;
        bool closes;
        std::optional<QByteArray> verAfter;
    };
    // ver.txt is written just when the published version equals the running one, and it gets the
    // running version's text: the reply "1.3.59" still leaves "v 1.3.59\n". The notice appears
    // when the file was missing or held another version; a file already holding this one, even
    // with "\r\n", keeps it quiet.
    const Case cases[] = {
        {"newer", [](LoopbackHttp &s) { s.answer(200, "1.4.0\r\n"); }, std::nullopt,
         {{ui::MessageKind::Information, u"Information"_s, newer}}, true, std::nullopt},
        {"older", [](LoopbackHttp &s) { s.answer(200, "v 1.3.9"); }, std::nullopt, {}, false, std::nullopt},
        {"equal, first start of this version", [](LoopbackHttp &s) { s.answer(200, "v 1.3.59\n"); }, std::nullopt,
         {updated("v 1.3.59")}, false, QByteArray("v 1.3.59\n")},
        {"equal, after an older version", [](LoopbackHttp &s) { s.answer(200, "1.3.59"); },
         QByteArray("v 1.3.58\n"), {updated("1.3.59")}, false, QByteArray("v 1.3.59\n")},
        {"equal, seen before", [](LoopbackHttp &s) { s.answer(200, "v 1.3.59"); }, QByteArray("v 1.3.59\r\n"), {},
         false, QByteArray("v 1.3.59\n")},
        {"unreachable", {}, std::nullopt, {failed}, false, std::nullopt},
        {"empty reply", [](LoopbackHttp &s) { s.answer(200, " \r\n"); }, std::nullopt, {failed}, false, std::nullopt},
        {"not found", [](LoopbackHttp &s) { s.answer(404, "1.4.0"); }, std::nullopt, {failed}, false, std::nullopt},
        {"not HTTP", [](LoopbackHttp &s) { s.answerRaw("garbage\r\n\r\n"); }, std::nullopt, {failed}, false,
         std::nullopt},
        {"garbage text", [](LoopbackHttp &s) { s.answer(200, "<html><body>Maintenance</body></html>"); },
         std::nullopt, {}, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearMessages();
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString verFile = folder.path() + u"/ver.txt"_s;
        if (c.verBefore) {
            QFile f(verFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.verBefore);
        }
        LoopbackHttp server;
        if (c.serve)
            c.serve(server);
        // A trailing "/" of the setting is not doubled in the path.
        const QString url = c.serve ? server.url() + u"/"_s : LoopbackHttp::refusingUrl();

        app::TUpdateThread check(u"v 1.3.59"_s, url, folder.path());
        int closed = 0;
        check.closeForUpdate = [&] {
            ++closed;
            EXPECT_EQ(messages().size(), 1); // the program ends after its message, not before
        };
        // The spy is connected before start(), so a check that ends quickly cannot emit its signal
        // unseen.
        QSignalSpy done(&check, &app::TUpdateThread::checked);
        check.start();
        ASSERT_TRUE(done.wait(20000));

        EXPECT_EQ(messages(), c.said);
        EXPECT_EQ(closed, c.closes ? 1 : 0);
        if (c.serve) {
            // The client may send again on a connection closed without an answer.
        QStringList requests = server.requests();
        requests.removeDuplicates();
        EXPECT_EQ(requests, QStringList{u"GET /korvath/ver.txt HTTP/1.1"_s});
        }
        QFile f(verFile);
        // Both directions count: a file that appears in a case expecting none fails as much as a
        // missing one.
        EXPECT_EQ(f.exists(), c.verAfter.has_value());
        if (c.verAfter && f.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(f.readAll(), *c.verAfter);
        }
    }
}

} // namespace

// A document is one definition: its rows are written through its tables'
// descriptions and its header entries are bound to their fields, so that a
// column added to a description is saved and shown everywhere. These rules
// read the sources and name each place that writes a row or a header by hand.

#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"

#include "support/TestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct Source {
    QString path; // relative to src/
    QString text;
};

std::vector<Source> sources(const QStringList &patterns = {u"*.cpp"_s, u"*.h"_s})
{
    const QString root = testsupport::sourcePath(u"src"_s);
    std::vector<Source> out;
    QDirIterator it(root, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            out.push_back({QDir(root).relativeFilePath(path), QString::fromUtf8(file.readAll())});
    }
    return out;
}

int lineOf(const QString &text, qsizetype at)
{
    return int(QStringView(text).left(at).count(u'\n')) + 1;
}

// A statement's text as the server gets it: the pieces of a literal written
// over several source lines ("INSERT INTO t (a, "\n u"b) ...") joined.
QString joinedLiterals(const QString &text)
{
    static const QRegularExpression seam(uR"re("(_s)?\s*\n\s*u?")re"_s);
    QString joined = text;
    return joined.replace(seam, QString());
}

// The assignments of an UPDATE's SET list: its commas outside parentheses.
int assignments(const QString &setList)
{
    int depth = 0, count = 1;
    for (QChar c : setList) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth == 0)
            ++count;
    }
    return count;
}

// The statements of `text` that insert into a table of `described` (its
// name and the columns an update writes), or update half its columns or
// more: "INSERT" or "UPDATE" and the table. An update of a few columns (a
// state, a total the lines give) is no whole row.
QStringList wholeRowWrites(const QString &text, const QHash<QString, int> &described)
{
    static const QRegularExpression write(
        uR"re(\b(INSERT\s+(?:IGNORE\s+)?INTO|REPLACE\s+INTO|UPDATE)\s+(?:`?[%\w]+`?\.)?`?(\w+)`?(?:\s+(?!SET\b)\w+)?(\s+SET\s+(.*?)(?:\bWHERE\b|"|;))?)re"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QStringList found;
    const QString flat = joinedLiterals(text);
    for (auto it = write.globalMatch(flat); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString table = m.captured(2).toLower();
        if (!described.contains(table))
            continue;
        const bool update = m.captured(1).startsWith(u"UPDATE"_s, Qt::CaseInsensitive);
        if (update && (m.captured(3).isEmpty() || 2 * assignments(m.captured(4)) < described.value(table)))
            continue;
        found << u"%1 %2"_s.arg(update ? u"UPDATE"_s : u"INSERT"_s, table);
    }
    return found;
}

// Files whose rows still go out as statement texts of their own; each one
// leaves this list when its document is written through its descriptions.
const QStringList kWrittenByHand{};

TEST(DocumentRules, DescribedTablesAreWrittenThroughTheirDescriptions)
{
    QHash<QString, int> described;
    for (db::TableDescription d : db::registeredTables()) {
        const db::Table &t = d();
        described[t.name().toLower()] = int(std::count_if(t.columns().begin(), t.columns().end(),
                                                           [](const db::Column &c) { return c.written(); }));
    }
    ASSERT_TRUE(described.contains(u"tr_jual_m"_s));

    QStringList wrong, stillListed;
    for (const Source &s : sources()) {
        if (s.path.startsWith(u"platform/db/"_s))
            continue;
        const QStringList writes = wholeRowWrites(s.text, described);
        if (kWrittenByHand.contains(s.path))
            stillListed << (writes.isEmpty() ? s.path + u" (listed, but writes through descriptions now)"_s : QString());
        else
            for (const QString &w : writes)
                wrong << s.path + u": "_s + w;
    }
    EXPECT_EQ(wrong, QStringList());
    stillListed.removeAll(QString());
    EXPECT_EQ(stillListed, QStringList());

    // The rule sees the statements it is there for, and lets a mark of a
    // few columns and a table of no description pass.
    described[u"tr_contoh"_s] = 4;
    const QStringList caught = wholeRowWrites(
        u"q.exec(u\"INSERT INTO tr_contoh (NoJual, KodeCust) \"\n"
        u"       u\"VALUES (:n, :c)\"_s);\n"
        u"q.exec(u\"UPDATE tr_contoh SET KodeCust = :c, \"\n     u\"Nilai = IFNULL(:v, 0) WHERE NoJual = :n\"_s);\n"
        u"q.exec(u\"UPDATE tr_contoh m SET m.Cetak = m.Cetak + 1 WHERE NoJual = :n\"_s);\n"
        u"q.exec(u\"INSERT INTO tmp_kerja (a, b) VALUES (1, 2)\"_s);\n"_s,
        described);
    EXPECT_EQ(caught, QStringList({u"INSERT tr_contoh"_s, u"UPDATE tr_contoh"_s}));
}

// The document forms (the classes on app::DocumentForm) and the sources
// that define their members.
QStringList documentFormFiles(const std::vector<Source> &all)
{
    static const QRegularExpression base(uR"(class (\w+) (?:final )?: public (?:app::)?DocumentForm\b)"_s);
    QStringList classes;
    for (const Source &s : all)
        for (auto it = base.globalMatch(s.text); it.hasNext();)
            classes << it.next().captured(1);
    QStringList files;
    for (const Source &s : all) {
        if (!s.path.endsWith(u".cpp"_s))
            continue;
        for (const QString &c : classes)
            if (s.text.contains(QRegularExpression(u"\\b%1::"_s.arg(c)))) {
                files << s.path;
                break;
            }
    }
    return files;
}

// A widget's value copied into a member of a struct, or a member shown in a
// widget: the copies a header entry bound to its field replaces.
const QRegularExpression kWidgetCopy(
    uR"re(^\s*[A-Za-z_]\w*(\.|->)[A-Za-z_]\w* = [A-Za-z_]\w*->(text|currentText|date|value|isChecked|dateTime|currentData|currentIndex|toPlainText)\(\))re"
    uR"re(|[A-Za-z_]\w*->(setText|setDate|setValue|setChecked|setCurrentText|setPlainText|setCurrentIndex|setDateTime)\([A-Za-z_]\w*(\.|->)[A-Za-z_]\w*\))re"_s,
    QRegularExpression::MultilineOption);

// Document forms whose header still goes to and from its struct entry by
// entry; each one leaves this list when its entries are bound to fields.
const QStringList kCopiedByHand{};

TEST(DocumentRules, DocumentFormsCopyNoWidgetIntoTheirStructs)
{
    const std::vector<Source> all = sources();
    const QStringList files = documentFormFiles(all);
    ASSERT_TRUE(files.contains(u"wholesale/TransJualGrosir.cpp"_s));
    QStringList wrong, stillListed;
    for (const Source &s : all) {
        if (!files.contains(s.path))
            continue;
        if (kCopiedByHand.contains(s.path)) {
            if (!kWidgetCopy.match(s.text).hasMatch())
                stillListed << s.path + u" (listed, but binds its entries now)"_s;
            continue;
        }
        for (auto it = kWidgetCopy.globalMatch(s.text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            wrong << u"%1:%2: %3"_s.arg(s.path).arg(lineOf(s.text, m.capturedStart())).arg(m.captured().trimmed());
        }
    }
    EXPECT_EQ(wrong, QStringList());
    EXPECT_EQ(stillListed, QStringList());

    for (const QString &line : {u"    h.Keterangan = dbKet->text();"_s, u"    dbTgl->setDate(h.TglJual);"_s,
                                u"    m_header.KodeGd = cbGudang->currentText();"_s})
        EXPECT_TRUE(kWidgetCopy.match(line).hasMatch()) << line.toStdString();
    for (const QString &line : {u"    lblNama->setText(q.field(u\"Nama\"_s).asString());"_s,
                                u"    const QString code = dbKode->text();"_s})
        EXPECT_FALSE(kWidgetCopy.match(line).hasMatch()) << line.toStdString();
}

} // namespace

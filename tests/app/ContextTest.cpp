#include "app/Context.h"

#include "app/Dmodul.h"
#include "platform/ui/Clock.h"

#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Points the main fields at a set of this test's own, and back.
class ContextTest : public ::testing::Test {
protected:
    ContextTest() : m_previous(app::FUtama) { app::FUtama = &fields; }
    ~ContextTest() override
    {
        app::FUtama = m_previous;
        ui::Clock::reset();
    }
    app::MainFields fields;

private:
    app::MainFields *m_previous;
};

TEST_F(ContextTest, TheWorkDateIsTheChosenOneElseTodayByTheClock)
{
    ui::Clock::setToday(QDate(2024, 2, 29));
    EXPECT_EQ(app::workDate(), QDate(2024, 2, 29));
    fields.TglKerja = QDate(2023, 12, 31);
    EXPECT_EQ(app::workDate(), QDate(2023, 12, 31));
    app::FUtama = nullptr;
    EXPECT_EQ(app::workDate(), QDate(2024, 2, 29));
}

TEST_F(ContextTest, TheFoldersFallBackToTheExecutablesAndTheCurrentOne)
{
    EXPECT_EQ(app::programFolder(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(app::runFolder(), QDir::currentPath());
    fields.programFolder = u"/opt/velmora"_s;
    fields.PathAplikasi = u"/home/kasir"_s;
    EXPECT_EQ(app::programFolder(), u"/opt/velmora"_s);
    EXPECT_EQ(app::runFolder(), u"/home/kasir"_s);
}

TEST_F(ContextTest, EditModeIsTheStatusEdit)
{
    EXPECT_FALSE(app::isEditMode());
    for (const QString &status : {u"Buat"_s, u"edit"_s, u"Edit "_s}) {
        fields.StatusForm = status;
        EXPECT_FALSE(app::isEditMode()) << status.toStdString();
    }
    fields.StatusForm = u"Edit"_s;
    EXPECT_TRUE(app::isEditMode());
}

TEST_F(ContextTest, NoDataModuleIsNoSuperUser)
{
    app::TDmodul *previous = app::Dmodul;
    app::Dmodul = nullptr;
    EXPECT_FALSE(app::isSuperUser());
    app::Dmodul = previous;
}

// The lines of the sources under src/ (but `exempt`) that match `pattern`,
// as "file:line: text".
QStringList sourceLinesMatching(const QRegularExpression &pattern, const QStringList &exempt)
{
    const QString root = testsupport::sourcePath(u"src"_s);
    QStringList found;
    QDirIterator it(root, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (std::any_of(exempt.begin(), exempt.end(), [&](const QString &e) { return relative.startsWith(e); }))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int number = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++number;
            if (pattern.match(line).hasMatch())
                found << u"%1:%2: %3"_s.arg(relative).arg(number).arg(line.trimmed());
        }
    }
    return found;
}

// The settings table is read and written through app::SetupTable only.
TEST(SourceRules, OnlyTheSettingsAccessorReadsTheSettingsTable)
{
    const QRegularExpression statement(uR"(\b(from|join|into|update)\s+`?tm_setupall\b)"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    EXPECT_EQ(sourceLinesMatching(statement, {u"app/SetupTable."_s}), QStringList());
}

// Outside src/app and the program, the main window's fields are read through
// app::mainFields() and the context accessors, never through the pointer.
TEST(SourceRules, NoAreaReadsTheMainWindowsFieldsDirectly)
{
    const QRegularExpression pointer(u"\\bFUtama\\b"_s);
    EXPECT_EQ(sourceLinesMatching(pointer, {u"app/"_s, u"main/"_s}), QStringList());
}

// The layers of src/, lowest first: a folder includes its own files and
// those of the layers below it, never those of a layer above; the areas
// share a layer and include none of each other's files. The program wires
// them all.
TEST(SourceRules, IncludesPointDownTheLayers)
{
    const QList<QStringList> layers{
        {u"platform"_s},
        {u"app"_s},
        {u"output"_s},
        {u"masterdata"_s},
        {u"ledger"_s},
        {u"trade"_s},
        {u"admin"_s, u"pos"_s, u"wholesale"_s, u"purchasing"_s, u"inventory"_s, u"statements"_s, u"kits"_s,
         u"production"_s, u"interbranch"_s, u"assets"_s},
        {u"main"_s},
    };
    auto layerOf = [&](const QString &folder) {
        for (qsizetype i = 0; i < layers.size(); ++i)
            if (layers[i].contains(folder))
                return i;
        return qsizetype(-1);
    };
    const QRegularExpression include(u"^\\s*#\\s*include\\s*\"(\\w+)/"_s);
    QStringList wrong;
    for (const QString &hit : sourceLinesMatching(include, {})) {
        const QString from = hit.section(u'/', 0, 0);
        const QString text = hit.section(u": "_s, 1);
        const QString to = include.match(text).captured(1);
        const qsizetype a = layerOf(from), b = layerOf(to);
        if (a < 0 || b < 0)
            wrong << hit + u" (a folder of no layer)"_s;
        else if (b > a || (a == b && from != to && layers[a].size() > 1))
            wrong << hit;
    }
    EXPECT_EQ(wrong, QStringList());
}

// A settings switch is read through app::isOn (exactly "Y"), or app::isOnAnyCase
// for the three keys read in any case; a value compared, trimmed or folded by
// hand would let one form take "y" as on while another takes it as off.
TEST(SourceRules, SwitchesAreReadThroughTheSettingsReader)
{
    const QString switches = u"Proxy|DevMode|koneksiinternet|Pajak|PeringatanStock|LapStockMinim|autojurnal|"
                             u"DiskonPersen|HiddenGdMbarang|HiddenPersenMbarang|StrukSwalayan|RawPrinter|"
                             u"StrukCetakDiskon|ClosingModeCetak|HiddenHrgBeli|ShowJenisPenjualan|"
                             u"AutojurnalSwalayan|JualStockMinus|InvoiceBesar|ModeBarcode|RubahHargaRetail"_s;
    const QString yes = uR"((u|QLatin1String\(|QStringLiteral\()?"Y")"_s;
    const QRegularExpression byHand(u"\\b(%1)\\b\\s*(==|!=)\\s*%2"
                                    u"|\\b(%1)\\b\\s*\\.\\s*(compare|toUpper|toLower|trimmed|simplified|startsWith)\\b"
                                    u"|%2\\S*\\s*(==|!=)\\s*[\\w.>()-]*\\b(%1)\\b"_s.arg(switches, yes),
                                    QRegularExpression::CaseInsensitiveOption);
    EXPECT_EQ(sourceLinesMatching(byHand, {}), QStringList());
    // The rule sees the hand comparisons it is there for.
    for (const QString &line : {u"s.on = mainFields().autojurnal.trimmed().compare(u\"Y\"_s, Qt::CaseInsensitive) == 0;"_s,
                                u"m_on = mainFields().DiskonPersen.toUpper() == u\"Y\";"_s,
                                u"if (FUtama->LapStockMinim == u\"Y\")"_s, u"if (invoiceBesar != QLatin1String(\"Y\"))"_s})
        EXPECT_TRUE(byHand.match(line).hasMatch()) << line.toStdString();
    for (const QString &line : {u"m_on = app::isOn(mainFields().DiskonPersen);"_s,
                                u"if (app::isOnAnyCase(mainFields().ModeBarcode) && code.size() > 12)"_s,
                                u"c.path = rawPrinter == u\"N\" ? Raw : Port;"_s})
        EXPECT_FALSE(byHand.match(line).hasMatch()) << line.toStdString();
}

} // namespace

// Every layout the program carries prints its texts inside their boxes: each
// static text, and each formatted value at the widest it is expected to be
// (a date of the longest month name at its format, an amount of
// 999.999.999,99 and its negative), measured at the element's font, fits
// its box, and no two of them in one band run into each other.

#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/report/Layout.h"
#include "platform/report/LayoutFile.h"

#include <QDate>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Room left between two texts side by side, in millimetres: less reads as
// one word.
constexpr double kGap = 0.5;
// Rounding of the measure.
constexpr double kSlack = 0.05;

bool isNumberFormat(const QString &format)
{
    return format.contains(u'#') || format.contains(u'0');
}

// The widest text the element is expected to print; empty where its width
// is not known before the data (a plain field, an expression of texts).
// The statements print amounts their build formatted already ("-  ",
// "(32.500.000,00)"): fields and values named as amounts.
bool isAmountText(const report::Element &e)
{
    static const QRegularExpression amount(u"^:?(a|b)?(jumlah\\d?|tot_jumlah|total[ap]|vshu|vpajak|vtotal)$"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    return e.format.isEmpty() && (e.kind == report::ElementKind::Field || e.kind == report::ElementKind::Expression)
           && amount.match(e.source.trimmed()).hasMatch();
}

QString widestValue(const report::Element &e)
{
    if (e.kind == report::ElementKind::Text)
        return e.text;
    if (isAmountText(e))
        return u"(999.999.999,99)"_s;
    if (e.format.isEmpty() || (e.kind != report::ElementKind::Field && e.kind != report::ElementKind::Expression
                               && e.kind != report::ElementKind::Sum))
        return {};
    QStringList candidates;
    if (isNumberFormat(e.format)) {
        const double most = e.format.contains(u'%') ? 999.99 : 999999999.99;
        candidates << report::formatValue(QVariant(most), e.format) << report::formatValue(QVariant(-most), e.format);
    } else {
        for (int month = 1; month <= 12; ++month)
            candidates << report::formatValue(QDateTime(QDate(2026, month, 28), QTime(23, 58, 58)), e.format);
    }
    QString widest;
    double width = -1;
    for (const QString &c : candidates)
        if (const double w = report::Engine::textWidth(e.font, c); w > width) {
            width = w;
            widest = c;
        }
    return widest;
}

struct Ink {
    QString what;
    double left, right, top, bottom;
    QRectF box;
};

QString describe(const report::Element &e, const QString &text)
{
    return (e.name.isEmpty() ? QString() : e.name + u' ') + u'"' + text + u'"';
}

// The faults of one band: texts wider than their boxes, texts that meet.
void checkBand(const QString &where, const report::Band &band, QStringList &faults)
{
    std::vector<Ink> inks;
    for (const report::Element &e : band.elements) {
        if (!e.visible)
            continue;
        const QString text = widestValue(e);
        if (text.trimmed().isEmpty())
            continue;
        const QRectF box = e.rect;
        if (e.wordWrap) {
            // A wrapped text fits when its longest word does.
            for (const QString &word : text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts))
                if (report::Engine::textWidth(e.font, word) > box.width() + kSlack)
                    faults << u"%1: %2 does not fit its %3 mm"_s.arg(where, describe(e, word)).arg(box.width());
            continue;
        }
        const double width = report::Engine::textWidth(e.font, text);
        if (width > box.width() + kSlack)
            faults << u"%1: %2 needs %3 mm, its box is %4 mm"_s.arg(where, describe(e, text))
                          .arg(width, 0, 'f', 1)
                          .arg(box.width(), 0, 'f', 1);
        double left = box.left();
        if (e.align == report::Align::Right)
            left = box.right() - width;
        else if (e.align == report::Align::Center)
            left = box.center().x() - width / 2;
        inks.push_back({describe(e, text), left, left + width, box.top(), box.bottom(), box});
    }
    for (size_t i = 0; i < inks.size(); ++i)
        for (size_t j = i + 1; j < inks.size(); ++j) {
            const Ink &a = inks[i];
            const Ink &b = inks[j];
            // Two values in one box are alternatives: one prints where the
            // other is empty (a total row's bold figures over a line's).
            if (a.box == b.box)
                continue;
            const bool sameLine = std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > 1.0;
            if (sameLine && std::min(a.right, b.right) + kGap > std::max(a.left, b.left) + kSlack)
                faults << u"%1: %2 runs into %3"_s.arg(where, a.what, b.what);
        }
}

QStringList faultsOf(const report::Layout &layout)
{
    QStringList faults;
    const QString name = layout.name;
    checkBand(name + u" title"_s, layout.title, faults);
    checkBand(name + u" pageHeader"_s, layout.pageHeader, faults);
    for (const report::Group &g : layout.groups) {
        checkBand(name + u" groupHeader "_s + g.name, g.header, faults);
        checkBand(name + u" groupFooter "_s + g.name, g.footer, faults);
    }
    checkBand(name + u" detail"_s, layout.detail, faults);
    for (const report::SubReport &s : layout.subReports) {
        checkBand(name + u" subHeader "_s + s.pipeline, s.header, faults);
        checkBand(name + u" subDetail "_s + s.pipeline, s.detail, faults);
        checkBand(name + u" subFooter "_s + s.pipeline, s.footer, faults);
    }
    checkBand(name + u" summary"_s, layout.summary, faults);
    checkBand(name + u" pageFooter"_s, layout.pageFooter, faults);
    return faults;
}

// The built-in layouts of every area, as the source tree holds them
// (src/<area>/layouts/<name>.rtm, compiled into the program's resources).
QStringList layoutFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(VELMORA_SOURCE_ROOT "/src"), {u"*.rtm"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.contains(u"/layouts/"_s))
            files << file;
    }
    files.sort();
    return files;
}

TEST(LayoutFit, EveryTextOfEveryLayoutFitsItsBox)
{
    const QStringList files = layoutFiles();
    QStringList names;
    for (const QString &f : files)
        names << QFileInfo(f).completeBaseName();
    for (const char *some : {"LapJurnal", "LapNeraca", "LapBayarJualPembayaran", "LapKartuStock", "Barcode"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(some))) << some;
    QStringList faults;
    for (const QString &file : files) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << file.toStdString();
        const report::Layout layout =
            report::parseLayout(QString::fromUtf8(f.readAll()), QFileInfo(file).fileName(), QFileInfo(file).path());
        faults << faultsOf(layout);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

// The measure itself: a text that fits, one cut by a millimetre, an amount
// whose negative is the widest, and two texts that meet.
TEST(LayoutFit, TheMeasureFlagsWhatRunsOverAndWhatMeets)
{
    const auto layoutOf = [](const QString &detail) {
        return report::parseLayout(u"report Uji\nband detail height=5\n"_s + detail, u"Uji"_s);
    };
    EXPECT_TRUE(faultsOf(layoutOf(u"text rect=0,0,40,5 text=\"Pembayaran dengan\"\n"_s)).isEmpty());
    EXPECT_EQ(faultsOf(layoutOf(u"text rect=0,0,22,5 text=\"Pembayaran dengan\"\n"_s)).size(), 1);
    const QStringList amount = faultsOf(layoutOf(u"field name=J rect=0,0,24,5 source=j format=\"#,##0.00;(#,##0.00)\" align=right\n"_s));
    ASSERT_EQ(amount.size(), 1);
    EXPECT_TRUE(amount.first().contains(u"(999.999.999,99)"_s)) << amount.first().toStdString();
    const QStringList meet = faultsOf(layoutOf(u"field name=T rect=0,0,22,5 source=t format=\"dd mmmm yyyy\"\n"
                                               "text rect=22,0,20,5 text=Trans\n"_s));
    ASSERT_FALSE(meet.isEmpty());
    EXPECT_TRUE(meet.join(u'\n').contains(u"runs into"_s)) << meet.join(u'\n').toStdString();
}

} // namespace

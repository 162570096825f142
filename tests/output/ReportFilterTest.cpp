/*
 * Tests the declarative description of report filters, from which a form gets its widgets, its
 * values and its SQL. A description is a chain of filters tied to members of a form and of a plain
 * value struct: build(), or create() followed by place(), makes the widgets, read() turns them
 * into values, and conditions() and lineConditions() turn the values into SQL with bound
 * parameters. The first tests check the SQL without any window. The others open small forms and
 * type, click and move the focus as a user would, and compare what is read or shown.
 */
#include "output/ReportFilter.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "support/MasterFormTest.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The values of a report with one filter of every kind.
struct SampleFilter {
    // A null date, an empty string or an empty optional stands for "not given" and adds no
    // condition.
    QDate tgl1, tgl2;
    QString nomor1, nomor2;
    QString brg1, brg2;
    QString kode1, kode2;
    QString nama;
    std::optional<double> nilai1, nilai2;
    QString cust;
    QString kasir;
    QString nota1, nota2;
    QString kota;
    QString ppn;
    QDate jatuhTempo;
    // The middle state means "either", so it has to be the default; both other states add a
    // clause.
    Qt::CheckState batal = Qt::PartiallyChecked;
    bool sisa = false;
    bool filterDetail = false;
    int umur = 0;
};

class SampleFilterReport;

// Declared ahead because the form's constructor and openResults() use the description, while its
// definition needs the complete class for the member pointers.
const output::ReportFilter<SampleFilterReport, SampleFilter> &sampleFilters();

class SampleFilterReport : public output::ReportForm {
public:
    // The query takes its connection from app::Dmodul, which therefore has to be set before the
    // form is made.
    explicit SampleFilterReport(QWidget *parent = nullptr)
        : ReportForm(parent, u"FSampleFilter"_s, u"Contoh Filter"_s, output::PeriodRule::Open), Q(app::Dmodul->dbMydac)
    {
        grid = ui::make<ui::DbGrid>(this, u"grid"_s);
        grid->setDataset(&Q);
        grid->setColumns({{u"NoJualR"_s, u"No"_s, 10}, {u"NamaCust"_s, u"Nama"_s, 20}});
        // Has to exist before build(), because the description puts this button into the row of
        // dbKota through the member pointer.
        btnExtra = ui::button(this, u"Extra"_s, u"btnExtra"_s, [] {});
        ui::FieldGrid filters;
        // Until this call the entry members are uninitialised pointers; build() makes the widgets,
        // stores them in the members and adds their rows to `filters`.
        sampleFilters().build(*this, filters);
        auto *box = new QVBoxLayout;
        box->addLayout(filters.layout());
        finishLayout(box, {grid});
    }
    // The query is a member and dies before the child widgets, which the QWidget base deletes
    // later; without this the grid would still refer to a destroyed dataset.
    ~SampleFilterReport() override { grid->setDataset(nullptr); }

    void openResults() override
    {
        // Widgets become values, and values become conditions. Each condition begins with " and ",
        // hence the "WHERE TRUE" in front, which also keeps the statement valid when nothing is
        // given.
        output::ReportConditions c = sampleFilters().conditions(sampleFilters().read(*this));
        c.sql = u"SELECT NoJualR, NamaCust FROM tr_jualr_m m WHERE TRUE"_s + c.sql + u" ORDER BY NoJualR"_s;
        // The SQL and the values to bind travel together in `c`, so the typed text never becomes
        // part of the statement.
        c.reopen(Q);
    }
    void closeResults() override { Q.close(); }
    void fillReportData(int, report::Data &) const override {}

    QLineEdit *dbNomor1, *dbNomor2, *dbBrg1, *dbBrg2, *dbKode1, *dbKode2, *dbNama, *dbNilai1, *dbNilai2, *edSearch, *dbUmur;
    QComboBox *dbCust, *dbKota, *dbExtra;
    ui::LookupCombo *dbKasir;
    QComboBox *dbNota1, *dbNota2;
    QRadioButton *rbPPN, *rbNonPPN, *rbSemua;
    ui::DateEdit *dbJatuhTempo;
    QCheckBox *DBBatal, *cbSisa, *dbFilter;
    QPushButton *btnExtra;
    ui::DbGrid *grid;
    db::Query Q;
};

// Gives the one description shared by all forms of this class. It holds pointers to members rather
// than to widgets, so it depends on no particular form.
const output::ReportFilter<SampleFilterReport, SampleFilter> &sampleFilters()
{
    using W = SampleFilterReport;
    using F = SampleFilter;
    // A call such as where(), like(), sameRow() or with() refines the filter written just before
    // it, so moving a line changes which filter it belongs to. The second argument of where()
    // names the parameter: "Nomor" gives :Nomor1 and :Nomor2 for a range, "Cust" gives :Cust for a
    // single value. Filters without a column, such as the amounts and dbKota, are read but add no
    // SQL. onLines() keeps its condition for the detail lines, and %1 is replaced by the alias
    // used there.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tgl1, &F::tgl2)
            .where(u"m.TglJual"_s)
            .range(u"Nomor"_s, u"dbNomor"_s, 12, &W::dbNomor1, &W::dbNomor2, &F::nomor1, &F::nomor2)
            .where(u"m.NoJualR"_s, u"Nomor"_s)
            .pick([](QWidget *) { return u"A2"_s; })
            .range(u"Kode Barang"_s, u"dbBrg"_s, 20, &W::dbBrg1, &W::dbBrg2, &F::brg1, &F::brg2)
            .onLines(u"%1.KodeBrg"_s, u"Brg"_s)
            .range(u"Kode"_s, u"dbKode"_s, 8, &W::dbKode1, &W::dbKode2, &F::kode1, &F::kode2)
            .where(u"m.Kode"_s, u"Kode"_s)
            .exact(true)
            .text(u"Nama"_s, u"dbNama"_s, 20, &W::dbNama, &F::nama)
            .where(u"m.NamaCust"_s, u"Nama"_s)
            .like()
            .amounts(u"Nilai"_s, u"dbNilai"_s, 14, &W::dbNilai1, &W::dbNilai2, &F::nilai1, &F::nilai2)
            .custom(QString(), u"dbExtra"_s, &W::dbExtra)
            .placedLater()
            .choice(u"Customer"_s, u"dbCust"_s, &W::dbCust, &F::cust, {QString(), u"Agus"_s, u"Budi"_s})
            .where(u"m.NamaCust"_s, u"Cust"_s)
            .lookup(u"Kasir"_s, u"dbKasir"_s, &W::dbKasir, &F::kasir, 12)
            .where(u"m.Kasir"_s, u"Kasir"_s)
            .choices(u"Nota"_s, u"dbNota"_s, &W::dbNota1, &W::dbNota2, &F::nota1, &F::nota2)
            .where(u"m.NoJualR"_s, u"Nota"_s)
            .choice(u"Kota"_s, u"dbKota"_s, &W::dbKota, &F::kota, {QString(), u"Kudus"_s})
            .sameRow()
            .trimmed()
            .with(&W::btnExtra)
            .options(QString(), &F::ppn,
                     {{&W::rbPPN, u"rbPPN"_s, u"PPN"_s, u"Ya"_s},
                      {&W::rbNonPPN, u"rbNonPPN"_s, u"Non PPN"_s, u"Tidak"_s},
                      {&W::rbSemua, u"rbSemua"_s, u"Semua"_s, QString()}},
                     2)
            .where(u"m.IsTransPPN"_s, u"PPN"_s)
            .date(u"Jatuh Tempo"_s, u"dbJatuhTempo"_s, &W::dbJatuhTempo, &F::jatuhTempo)
            .where(u"m.TglJT"_s, u"TglJT"_s)
            .triState(u"Batal"_s, u"DBBatal"_s, &W::DBBatal, &F::batal, Qt::PartiallyChecked)
            .clauses(u"m.TglBatal IS NOT NULL"_s, u"m.TglBatal IS NULL"_s)
            .check(u"Sisa"_s, u"cbSisa"_s, &W::cbSisa, &F::sisa)
            .sameRow()
            .clauses(u"m.Sisa <> 0"_s, QString())
            .check(u"Filter (Detail)"_s, u"dbFilter"_s, &W::dbFilter, &F::filterDetail)
            .sameRow()
            .entry(u"Search"_s, u"edSearch"_s, 0, &W::edSearch)
            .place(u"Lain"_s)
            .with(&W::dbExtra)
            .number(u"Umur"_s, u"dbUmur"_s, 4, &W::dbUmur, &F::umur);
    return d;
}

TEST(ReportFilter, EachKindGivesItsBoundCondition)
{
    const auto &d = sampleFilters();
    // The two members with defaults describe the detail lines; cases that leave them out expect no
    // line condition at all.
    struct Case {
        const char *what;
        std::function<void(SampleFilter &)> set;
        QString sql;
        QVariantMap values;
        QString lines = {};
        QVariantMap lineValues = {};
    };
    // The period is half open: an end of 31 March becomes "< 1 April", so times during the last
    // day still count. A normal range treats its first end alone as a pattern, trimmed from " A% "
    // to "A%", while an exact one compares with "=" or "<=". The quote in "x'y" arrives unchanged
    // in the bound value.
    const Case cases[] = {
        {"nothing given: no condition", [](SampleFilter &) {}, QString(), {}},
        {"the period", [](SampleFilter &f) { f.tgl1 = QDate(2024, 3, 1); f.tgl2 = QDate(2024, 3, 31); },
         u" and m.TglJual >= :TglAwal and m.TglJual < :TglAkhirEnd"_s,
         {{u"TglAwal"_s, QDate(2024, 3, 1)}, {u"TglAkhirEnd"_s, QDate(2024, 4, 1)}}},
        {"a range, the first alone a pattern", [](SampleFilter &f) { f.nomor1 = u" A% "_s; },
         u" and m.NoJualR like :Nomor1"_s, {{u"Nomor1"_s, u"A%"_s}}},
        {"a range, both ends", [](SampleFilter &f) { f.nomor1 = u"A1"_s; f.nomor2 = u"x'y"_s; },
         u" and m.NoJualR between :Nomor1 and :Nomor2"_s, {{u"Nomor1"_s, u"A1"_s}, {u"Nomor2"_s, u"x'y"_s}}},
        {"an exact range, the second alone up to", [](SampleFilter &f) { f.kode2 = u"K9"_s; },
         u" and m.Kode <= :Kode2"_s, {{u"Kode2"_s, u"K9"_s}}},
        {"an exact range, the first alone equal", [](SampleFilter &f) { f.kode1 = u"K1"_s; },
         u" and m.Kode = :Kode1"_s, {{u"Kode1"_s, u"K1"_s}}},
        {"a text with like, as typed", [](SampleFilter &f) { f.nama = u"%gus"_s; },
         u" and m.NamaCust like :Nama"_s, {{u"Nama"_s, u"%gus"_s}}},
        {"a choice, equal", [](SampleFilter &f) { f.cust = u"Agus"_s; },
         u" and m.NamaCust = :Cust"_s, {{u"Cust"_s, u"Agus"_s}}},
        {"a lookup, its key equal", [](SampleFilter &f) { f.kasir = u"K01"_s; },
         u" and m.Kasir = :Kasir"_s, {{u"Kasir"_s, u"K01"_s}}},
        {"two choices, both ends", [](SampleFilter &f) { f.nota1 = u"A1"_s; f.nota2 = u"A3"_s; },
         u" and m.NoJualR between :Nota1 and :Nota2"_s, {{u"Nota1"_s, u"A1"_s}, {u"Nota2"_s, u"A3"_s}}},
        {"a blank choice without a column: nothing", [](SampleFilter &f) { f.kota = u" "_s; }, QString(), {}},
        {"an option", [](SampleFilter &f) { f.ppn = u"Tidak"_s; },
         u" and m.IsTransPPN = :PPN"_s, {{u"PPN"_s, u"Tidak"_s}}},
        {"a date", [](SampleFilter &f) { f.jatuhTempo = QDate(2024, 5, 1); },
         u" and m.TglJT = :TglJT"_s, {{u"TglJT"_s, QDate(2024, 5, 1)}}},
        {"a tri-state box checked", [](SampleFilter &f) { f.batal = Qt::Checked; },
         u" and m.TglBatal IS NOT NULL"_s, {}},
        {"a tri-state box unchecked", [](SampleFilter &f) { f.batal = Qt::Unchecked; },
         u" and m.TglBatal IS NULL"_s, {}},
        {"a check box with a clause", [](SampleFilter &f) { f.sisa = true; }, u" and m.Sisa <> 0"_s, {}},
        {"a range of the lines, with the statement's alias",
         [](SampleFilter &f) { f.brg1 = u"B1"_s; f.brg2 = u"B2"_s; },
         QString(), {}, u" and d.KodeBrg between :Brg1 and :Brg2"_s, {{u"Brg1"_s, u"B1"_s}, {u"Brg2"_s, u"B2"_s}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh value struct per case, so that only the field changed by set() can add a
        // condition.
        SampleFilter f;
        c.set(f);
        const output::ReportConditions master = d.conditions(f);
        EXPECT_EQ(master.sql, c.sql);
        EXPECT_EQ(master.values, c.values);
        // The line conditions come separately, for a statement that reads the details under the
        // alias "d"; %1.KodeBrg becomes d.KodeBrg. The master conditions must not contain them.
        const output::ReportConditions lines = d.lineConditions(f, {u"d"_s});
        EXPECT_EQ(lines.sql, c.lines);
        EXPECT_EQ(lines.values, c.lineValues);
        EXPECT_EQ(d.anyLineFilter(f), !c.lines.isEmpty());
    }
    // For a range that is not exact the second end alone gives no SQL, yet the filter still counts
    // as filled in. So a true anyLineFilter() does not promise a non-empty condition.
    SampleFilter secondAlone;
    secondAlone.brg2 = u"B2"_s;
    EXPECT_TRUE(d.lineConditions(secondAlone, {u"d"_s}).sql.isEmpty());
    EXPECT_TRUE(d.anyLineFilter(secondAlone));
}

class ReportFilterFormTest : public testsupport::MasterFormTest {
protected:
    ReportFilterFormTest() : MasterFormTest(u"repfilter"_s) {}

    // Three known sales, one per day from 1 to 3 March. The detail rows are deleted before the
    // master rows and none are added, since the form queries only the master table.
    void prepareBranch() override
    {
        branch->exec(u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m;"
                     "INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, NamaCust, Nilai) VALUES"
                     " ('JR', 'A1', '2024-03-01', 'Cici', 300), ('JR', 'A2', '2024-03-02', 'Agus', 100),"
                     " ('JR', 'A3', '2024-03-03', 'Budi', 200)"_s);
    }

    // Walks the form's query to its end and collects the numbers. The order is that of the ORDER
    // BY in openResults(), so the lists can be compared directly.
    static QStringList shown(SampleFilterReport &form)
    {
        QStringList out;
        for (form.Q.first(); !form.Q.eof(); form.Q.next())
            out << form.Q.field(u"NoJualR"_s).asString();
        return out;
    }
};

TEST_F(ReportFilterFormTest, TheDescriptionBuildsTheWidgetsAndReadsThem)
{
    auto &form = open<SampleFilterReport>();
    // The members are the widgets, named and placed in the order written.
    EXPECT_EQ(form.dbNomor1->objectName(), u"dbNomor1"_s);
    // A range takes one base name and numbers its two entries, so "dbNomor" becomes dbNomor1 and
    // dbNomor2.
    EXPECT_EQ(form.dbNomor2->objectName(), u"dbNomor2"_s);
    EXPECT_EQ(form.dbKota->objectName(), u"dbKota"_s);
    // The last argument of options() is the index, counted from 0, of the button checked at first:
    // 2 is rbSemua, whose value is empty and so adds no condition.
    EXPECT_TRUE(form.rbSemua->isChecked());
    EXPECT_EQ(form.DBBatal->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(form.DBBatal->text(), u"Batal"_s);
    EXPECT_TRUE(form.findChild<QPushButton *>(u"dbNomor1Btn"_s));
    // Only a filter with a pick list gets the button, named after its first entry; the "Kode"
    // range has none.
    EXPECT_FALSE(form.findChild<QPushButton *>(u"dbKode1Btn"_s));
    // Made in the order written (the order Enter goes), placed where a later
    // row takes it; the pick buttons are made after the entries.
    EXPECT_EQ(form.dbExtra->objectName(), u"dbExtra"_s);
    EXPECT_EQ(form.dbNama->nextInFocusChain(), form.dbNilai1);
    EXPECT_EQ(form.dbNilai2->nextInFocusChain(), form.dbExtra);
    EXPECT_EQ(form.dbNomor1->nextInFocusChain(), form.dbNomor2);
    EXPECT_EQ(form.dbExtra->parentWidget(), form.dbNama->parentWidget());
    // The boxes and the extra button share their rows.
    EXPECT_EQ(form.btnExtra->parentWidget(), form.dbKota->parentWidget());
    EXPECT_EQ(form.cbSisa->parentWidget(), form.DBBatal->parentWidget());
    EXPECT_EQ(form.dbNota2->objectName(), u"dbNota2"_s);
    EXPECT_EQ(form.dbNota1->parentWidget(), form.dbNota2->parentWidget());

    // Nothing given: every row.
    form.dtAwal->setValue(QDate());
    // Both dates are emptied so that the period adds no condition; PeriodRule::Open is the rule
    // the form was made with.
    form.dtAkhir->setValue(QDate());
    form.btnDisplayClick();
    EXPECT_EQ(shown(form), (QStringList{u"A1"_s, u"A2"_s, u"A3"_s}));

    // The entries as typed, the values as read.
    type(u"dbNomor1"_s, u"A1"_s);
    type(u"dbNomor2"_s, u"A2"_s);
    // Index 0 is the empty choice, so 1 is "Kudus".
    form.dbKota->setCurrentIndex(1);
    form.rbNonPPN->setChecked(true);
    form.cbSisa->setChecked(true);
    form.DBBatal->setCheckState(Qt::Unchecked);
    // The point groups the thousands and the comma marks the decimals, so this reads as 1234.5.
    type(u"dbNilai1"_s, u"1.234,50"_s);
    type(u"dbNilai2"_s, u"banyak"_s);
    type(u"dbUmur"_s, u"30"_s);
    // Two choices give their texts, typed or chosen.
    form.dbNota1->setEditText(u"A1"_s);
    // The description gives these two boxes no items, so the test adds its own; the leading empty
    // one is what "not given" looks like.
    form.dbNota2->addItems({QString(), u"A3"_s});
    form.dbNota2->setCurrentIndex(1);
    // The result is a copy of what the widgets hold now. Later changes to the form do not alter
    // `f`.
    const SampleFilter f = sampleFilters().read(form);
    EXPECT_EQ(f.nota1, u"A1"_s);
    EXPECT_EQ(f.nota2, u"A3"_s);
    // Emptied again because the Nota boxes filter the same column as dbNomor and would narrow the
    // displays below.
    form.dbNota1->setEditText(QString());
    form.dbNota2->setCurrentIndex(0);
    EXPECT_EQ(f.nilai1, 1234.5); // as shown; an amount range is the statement's to read
    EXPECT_EQ(f.nilai2, std::nullopt); // not a number: none
    EXPECT_EQ(f.nomor1, u"A1"_s);
    EXPECT_EQ(f.nomor2, u"A2"_s);
    EXPECT_EQ(f.kota, u"Kudus"_s);
    EXPECT_EQ(f.ppn, u"Tidak"_s);
    EXPECT_TRUE(f.sisa);
    EXPECT_FALSE(f.filterDetail);
    EXPECT_EQ(f.batal, Qt::Unchecked);
    EXPECT_EQ(f.umur, 30);
    type(u"dbUmur"_s, u"3x"_s);
    // A whole number has no separate "not given": unreadable text and a typed 0 both read as 0.
    EXPECT_EQ(sampleFilters().read(form).umur, 0) << "not a whole number: none";

    // Hostile text stays a value.
    form.cbSisa->setChecked(false);
    // These lines take back the option and box filters set above, so that the number entry alone
    // decides what is shown.
    form.rbSemua->setChecked(true);
    form.DBBatal->setCheckState(Qt::PartiallyChecked);
    type(u"dbNomor1"_s, u"' OR '1'='1"_s);
    // With the second end empty, the first alone is compared with "like".
    form.dbNomor2->clear();
    form.btnDisplayClick();
    // As a bound value the text is just a pattern that matches no number; inside the SQL it would
    // have let all three rows through.
    EXPECT_EQ(shown(form), QStringList());

    // The pick list: F1 in the entry and its button fill it.
    form.dbNomor1->clear();
    focus(u"dbNomor1"_s);
    press(Qt::Key_F1);
    // The pick function of the description returns "A2", which replaces the content of the entry.
    EXPECT_EQ(form.dbNomor1->text(), u"A2"_s);
    form.btnDisplayClick();
    EXPECT_EQ(shown(form), QStringList{u"A2"_s});
    form.dbNomor2->setText(u"A3"_s);
    form.dbNomor1->clear();
    // The button fills only the first end. The second keeps "A3", so the range A2 to A3 shows two
    // of the three rows.
    click(u"dbNomor1Btn"_s);
    EXPECT_EQ(form.dbNomor1->text(), u"A2"_s);
    form.btnDisplayClick();
    EXPECT_EQ(shown(form), (QStringList{u"A2"_s, u"A3"_s}));
}

// A report whose period comes after another filter.
struct LaterPeriodFilter {
    // Serves both small reports below. The one with the early period leaves the two dates unused,
    // as its description has no period().
    QString kode, nama;
    QDate tgl1, tgl2;
};

class LaterPeriodReport;
const output::ReportFilter<LaterPeriodReport, LaterPeriodFilter> &laterPeriodFilters();

class LaterPeriodReport : public output::ReportForm {
public:
    // dtAwal and dtAkhir belong to the base class; period() in the description decides where they
    // stand among the filters.
    explicit LaterPeriodReport(QWidget *parent = nullptr)
        : ReportForm(parent, u"FLaterPeriod"_s, u"Periode Kemudian"_s, output::PeriodRule::Open)
    {
        ui::FieldGrid filters;
        laterPeriodFilters().build(*this, filters);
        auto *box = new QVBoxLayout;
        box->addLayout(filters.layout());
        finishLayout(box, {});
    }
    void openResults() override {}
    void closeResults() override {}
    void fillReportData(int, report::Data &) const override {}

    QLineEdit *dbKode, *dbNama;
};

const output::ReportFilter<LaterPeriodReport, LaterPeriodFilter> &laterPeriodFilters()
{
    using W = LaterPeriodReport;
    using F = LaterPeriodFilter;
    // The period stands between two texts on purpose, so that a wrong place in the Enter order
    // shows.
    static const output::ReportFilter<W, F> d = output::ReportFilter<W, F>()
                                                    .text(u"Kode"_s, u"dbKode"_s, 10, &W::dbKode, &F::kode)
                                                    .period(&F::tgl1, &F::tgl2)
                                                    .text(u"Nama"_s, u"dbNama"_s, 20, &W::dbNama, &F::nama);
    return d;
}

TEST_F(ReportFilterFormTest, EnterTakesThePeriodInItsTurn)
{
    open<LaterPeriodReport>();
    focus(u"dbKode"_s);
    QStringList walked{focusedName()};
    // Three presses from dbKode give four names, ending at the filter after the period.
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Return);
        walked << focusedName();
    }
    EXPECT_EQ(walked.join(u' '), u"dbKode dtAwal dtAkhir dbNama"_s);
}

// A report whose filters come after the period of the base, above the bar
// and a grid, with "Design" made before them, as the statements and ledgers
// stand.
class EarlyPeriodReport;
const output::ReportFilter<EarlyPeriodReport, LaterPeriodFilter> &earlyPeriodFilters();

class EarlyPeriodReport : public output::ReportForm {
public:
    explicit EarlyPeriodReport(QWidget *parent = nullptr)
        : ReportForm(parent, u"FEarlyPeriod"_s, u"Periode Dahulu"_s, output::PeriodRule::Open)
    {
        // Qt's default focus order follows creation, so a grid and a button made this early would
        // come before the filters unless the form orders them anew. That is what the test below
        // watches.
        auto *grid = ui::make<ui::DbGrid>(this, u"grid"_s);
        addDesignButton(u"Design"_s, u"btnDesign"_s, 0);
        ui::FieldGrid filters;
        // The form places the period row itself, because its description does not mention the
        // period.
        filters.row(u"Tanggal"_s, {dtAwal, lblSd, dtAkhir});
        earlyPeriodFilters().build(*this, filters);
        auto *box = new QVBoxLayout;
        box->addLayout(filters.layout());
        addPrintButton(u"F8 - &Cetak"_s, u"btnCetak"_s, 0);
        finishLayout(box, {grid});
    }
    void openResults() override {}
    void closeResults() override {}
    void fillReportData(int, report::Data &) const override {}

    QLineEdit *dbKode, *dbNama;
};

const output::ReportFilter<EarlyPeriodReport, LaterPeriodFilter> &earlyPeriodFilters()
{
    using W = EarlyPeriodReport;
    using F = LaterPeriodFilter;
    // Without period() the description makes no row for the dates and leaves them to the form.
    static const output::ReportFilter<W, F> d = output::ReportFilter<W, F>()
                                                    .text(u"Kode"_s, u"dbKode"_s, 10, &W::dbKode, &F::kode)
                                                    .text(u"Nama"_s, u"dbNama"_s, 20, &W::dbNama, &F::nama);
    return d;
}

TEST_F(ReportFilterFormTest, EnterGoesThroughTheFiltersBelowThePeriodBeforeTheButtons)
{
    // Has to be set before the form is opened, because the constructor adds the button.
    dm().SuperUser = u"Y"_s; // who sees "Design"
    open<EarlyPeriodReport>();
    focus(u"dtAwal"_s);
    QStringList walked{focusedName()};
    // Four presses lead from the first date past both filters to btnDisplay; neither "Design" nor
    // the grid may come in between, although both were made earlier.
    for (int i = 0; i < 4; ++i) {
        press(Qt::Key_Return);
        walked << focusedName();
    }
    EXPECT_EQ(walked.join(u' '), u"dtAwal dtAkhir dbKode dbNama btnDisplay"_s);
    // Tab goes on past the bar's buttons into the grid.
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Tab);
        walked << focusedName();
    }
    // The list goes on growing, so this comparison repeats the five stops of Enter before the
    // three of Tab.
    EXPECT_EQ(walked.join(u' '), u"dtAwal dtAkhir dbKode dbNama btnDisplay btnCetak btnClose grid"_s);
}

// A form of two sides without the period boxes: each side builds its own
// description; the values are a comparison of numbers, one of dates, an
// enum of radio buttons, a period chosen by radio buttons with date boxes
// and a number that must be given.
enum class Side { Customer, Supplier };
enum class Sign { Any, Positive };
enum class Span { Today, Month, Dates };

// What a SidedForm reads, for both sides; a field whose filter is absent or hidden keeps an empty
// value.
struct SidedFilter {
    QString kode, jenis, bukti, gudang, sales;
    output::Comparison umur{u">="_s, 14, 14};
    output::Comparison target;
    Sign sign = Sign::Any;
    Span span = Span::Today;
    QDate spanFrom, spanTo;
    int hari = 0;
};

class SidedForm : public ui::MdiForm {
public:
    // open() is called without arguments for the form, so the side is handed over through this
    // static, which must be set before the form is opened.
    static Side nextSide;

    // The description is made per form and kept as a member, because it differs by side; the other
    // forms here share a static one.
    explicit SidedForm(QWidget *parent = nullptr) : ui::MdiForm(parent), m_side(nextSide), m_filters(describe(m_side))
    {
        setObjectName(u"FSided"_s);
        // The two halves of build() are called separately, so that lists can be filled and widgets
        // hidden after they exist and before they are placed.
        m_filters.create(*this);
        dbJenis->addItems({u"CASH"_s, u"BG"_s});
        dbGudang->setVisible(m_side == Side::Customer);
        cbSales->fill({{u"S1"_s, u"Sinta"_s}, {u"S2"_s, u"Sari"_s}}, true);
        cbSales->setVisible(m_side == Side::Customer);
        auto *box = new QVBoxLayout(this);
        ui::FieldGrid rows;
        m_filters.place(*this, rows);
        box->addLayout(rows.layout());
    }

    SidedFilter filter() const { return m_filters.read(*this); }
    // Not a plain query: when the required number is missing it also shows the message and moves
    // the focus to the entry.
    bool refused() const { return m_filters.refused(*this); }
    // Called through the member pointer given to pickBy(), by the "..." button as well as by F1.
    QString choosePartner() { return m_side == Side::Customer ? u"C-01"_s : u"S-01"_s; }

    // The null defaults matter: dbBukti is not made for a customer, and the test tells this by the
    // pointer.
    QLineEdit *dbKode = nullptr, *dbBukti = nullptr, *dbUmur1 = nullptr, *dbUmur2 = nullptr, *dbHari = nullptr;
    QComboBox *dbJenis = nullptr, *dbGudang = nullptr, *dbTipe = nullptr, *cbTarget = nullptr;
    ui::LookupCombo *cbSales = nullptr;
    ui::DateEdit *dtTarget1 = nullptr, *dtTarget2 = nullptr;
    QRadioButton *rbAny = nullptr, *rbPositive = nullptr;
    QRadioButton *rbToday = nullptr, *rbMonth = nullptr, *rbDates = nullptr;
    ui::DateEdit *dtMonth = nullptr, *dtFrom = nullptr, *dtTo = nullptr;

private:
    // Static because it runs while the members are still being initialised; it may depend on the
    // side passed in but not on the form.
    static output::ReportFilter<SidedForm, SidedFilter> describe(Side side)
    {
        using W = SidedForm;
        using F = SidedFilter;
        const bool customer = side == Side::Customer;
        output::ReportFilter<W, F> d;
        // The calls change `d` itself, which allows the chain to be interrupted by the condition
        // below.
        d.text(customer ? u"Customer"_s : u"Supplier"_s, customer ? u"dbKodeCust"_s : u"dbKodeSupp"_s, 10, &W::dbKode,
               &F::kode)
            .capitals()
            .pickBy(&W::choosePartner)
            .choice(u"Jenis"_s, u"dbJenis"_s, &W::dbJenis, &F::jenis);
        // Applies to the filter added last, dbJenis, so it has to stand before the next text() is
        // added.
        if (!customer)
            d.editable();
        // Two ways to drop a filter: onlyIf() does not make the widget at all, whereas whenShown()
        // makes it but reads it as empty while it is hidden. captionFollows() hides the caption
        // along with it. In the period choice, "Hari Ini" has no date box, "Bulan :" has one with
        // its own format, and "Tgl" has two.
        d.text(QString(), u"dbBukti"_s, 10, &W::dbBukti, &F::bukti)
            .sameRow()
            .onlyIf(!customer)
            .choice(u"Gudang"_s, u"dbGudang"_s, &W::dbGudang, &F::gudang, {u"GD"_s})
            .sameRow()
            .whenShown()
            .captionFollows()
            .lookup(u"Sales"_s, u"cbSales"_s, &W::cbSales, &F::sales)
            .whenShown()
            .compare(u"Umur"_s, u"dbTipe"_s, &W::dbTipe, u"dbUmur1"_s, &W::dbUmur1, u"dbUmur2"_s, &W::dbUmur2, 6,
                     &F::umur)
            .compare(u"Target"_s, u"cbTarget"_s, &W::cbTarget, u"dtTarget1"_s, &W::dtTarget1, u"dtTarget2"_s,
                     &W::dtTarget2, &F::target)
            .clearable()
            .options(u"Saldo"_s, &F::sign,
                     std::vector<output::ReportFilter<W, F>::OptionOf<Sign>>{
                         {&W::rbAny, u"rbAny"_s, u"Semua"_s, Sign::Any},
                         {&W::rbPositive, u"rbPositive"_s, u"> 0"_s, Sign::Positive}},
                     0)
            .periodChoice(u"Periode"_s, &F::span, &F::spanFrom, &F::spanTo,
                          std::vector<output::ReportFilter<W, F>::PeriodOf<Span>>{
                              {&W::rbToday, u"rbToday"_s, u"Hari Ini"_s, Span::Today},
                              {&W::rbMonth, u"rbMonth"_s, u"Bulan :"_s, Span::Month, &W::dtMonth, u"dtMonth"_s,
                               nullptr, {}, u"MMMM, yyyy"_s},
                              {&W::rbDates, u"rbDates"_s, u"Tgl"_s, Span::Dates, &W::dtFrom, u"dtFrom"_s, &W::dtTo,
                               u"dtTo"_s}},
                          0)
            .number(u"Hari"_s, u"dbHari"_s, 4, &W::dbHari, &F::hari)
            .required(u"Hari harus diisi angka ..!"_s);
        return d;
    }

    // Must stay declared before m_filters: members are initialised in the order of declaration,
    // and describe() needs the side.
    Side m_side;
    output::ReportFilter<SidedForm, SidedFilter> m_filters;
};

// Keeps its value from one test to the next, so a test that opens the form sets it first.
Side SidedForm::nextSide = Side::Customer;

TEST_F(ReportFilterFormTest, EachSideBuildsItsOwnFilters)
{
    struct Case {
        Side side;
        const char *code, *chosen;
        bool bukti, gudang, editable;
    };
    // The two sides are opposites: the customer has the Gudang filter and a fixed list, the
    // supplier has dbBukti and a list that accepts typing.
    for (const Case &c : {Case{Side::Customer, "dbKodeCust", "C-01", false, true, false},
                          Case{Side::Supplier, "dbKodeSupp", "S-01", true, false, true}}) {
        SCOPED_TRACE(c.code);
        SidedForm::nextSide = c.side;
        auto &form = open<SidedForm>();
        EXPECT_EQ(form.dbKode->objectName(), QString::fromLatin1(c.code));
        EXPECT_EQ(form.dbBukti != nullptr, c.bukti) << "a filter of one side only";
        EXPECT_EQ(form.dbJenis->isEditable(), c.editable);
        // The side's own pick list, on "..." and F1.
        click(QString::fromLatin1(c.code) + u"Btn"_s);
        // The pick button is named after its entry with "Btn" added, and the entry's own name
        // depends on the side.
        EXPECT_EQ(form.dbKode->text(), QString::fromLatin1(c.chosen));
        form.dbKode->clear();
        focus(QString::fromLatin1(c.code));
        press(Qt::Key_F1);
        EXPECT_EQ(form.dbKode->text(), QString::fromLatin1(c.chosen));
        // A code typed in capitals.
        form.dbKode->clear();
        type(QString::fromLatin1(c.code), u"ab"_s);
        EXPECT_EQ(form.filter().kode, u"AB"_s);
        // A hidden filter's caption hides with it and it reads as empty.
        auto *caption = [&]() -> QLabel * {
            // The form keeps no member for a caption, so it is looked up by its text among the
            // child labels.
            for (QLabel *l : form.findChildren<QLabel *>())
                if (l->text() == u"Gudang")
                    return l;
            return nullptr;
        }();
        ASSERT_TRUE(caption);
        // isVisibleTo() asks whether the label would show together with the form, so it reports
        // the label's own hiding.
        EXPECT_EQ(caption->isVisibleTo(&form), c.gudang);
        // "GD" is the only item and therefore current on both sides; for the supplier the hidden
        // box must read as empty all the same.
        EXPECT_EQ(form.filter().gudang, c.gudang ? u"GD"_s : QString());
        // A lookup gives the key chosen, none for its empty item, and
        // nothing while it is hidden.
        EXPECT_EQ(form.filter().sales, QString());
        form.cbSales->setCurrentIndex(form.cbSales->findText(u"Sari"_s));
        // The key and not the shown name is read: "Sari" gives S2. For the supplier the choice is
        // made but not reported, since the box is hidden.
        EXPECT_EQ(form.filter().sales, c.gudang ? u"S2"_s : QString());
        form.cbSales->setCurrentKey(QVariant());
        EXPECT_EQ(form.filter().sales, QString());
        if (c.editable) {
            form.dbJenis->setEditText(u"TRF"_s);
            EXPECT_EQ(form.filter().jenis, u"TRF"_s) << "typed";
        }
        // Both sides use the object name FSided, so the first form is closed before the next one
        // opens.
        form.closeForm();
    }
}

TEST_F(ReportFilterFormTest, ComparisonsOptionsAndARequiredNumber)
{
    SidedForm::nextSide = Side::Customer;
    auto &form = open<SidedForm>();
    // An operator shows what it compares: "Antara" two values with "dan",
    // another one value, a cleared one none.
    struct Case {
        QComboBox *op;
        QString text;
        bool first, second;
    };
    // The order matters: each operator box ends on "Antara", and the reading further down relies
    // on both values being in use.
    const Case cases[] = {
        {form.dbTipe, u">="_s, true, false},
        {form.dbTipe, u"Antara"_s, true, true},
        {form.cbTarget, QString(), false, false},
        {form.cbTarget, u"<"_s, true, false},
        {form.cbTarget, u"Antara"_s, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        c.op->setCurrentText(c.text);
        // The two entries have different types, and the conditional needs a common one; casting
        // one side to QWidget is enough.
        QWidget *first = c.op == form.dbTipe ? static_cast<QWidget *>(form.dbUmur1) : form.dtTarget1;
        QWidget *second = c.op == form.dbTipe ? static_cast<QWidget *>(form.dbUmur2) : form.dtTarget2;
        EXPECT_EQ(first->isVisibleTo(&form), c.first);
        EXPECT_EQ(second->isVisibleTo(&form), c.second);
    }
    type(u"dbUmur1"_s, u"30"_s);
    type(u"dbUmur2"_s, u"60"_s);
    // Only the first date is given, so the second must be read as an invalid value and not as some
    // default date.
    form.dtTarget1->setValue(QDate(2024, 5, 1));
    form.rbPositive->setChecked(true);
    type(u"dbHari"_s, u"7"_s);
    const SidedFilter f = form.filter();
    EXPECT_EQ(f.umur.op, u"Antara"_s);
    EXPECT_EQ(f.umur.first, QVariant(30));
    EXPECT_EQ(f.umur.second, QVariant(60));
    EXPECT_EQ(f.target.op, u"Antara"_s);
    EXPECT_EQ(f.target.first, QVariant(QDate(2024, 5, 1)));
    EXPECT_FALSE(f.target.second.isValid()) << "an empty date is none";
    EXPECT_EQ(f.sign, Sign::Positive);
    EXPECT_EQ(f.hari, 7);
    EXPECT_FALSE(form.refused());

    // A number that must be given: refused with its message, the focus on it.
    for (const QString &bad : {QString(), u"7x"_s}) {
        form.dbHari->setText(bad);
        // The focus is put elsewhere first, so that finding it on dbHari afterwards proves that
        // refused() moved it.
        form.dbKode->setFocus();
        EXPECT_TRUE(form.refused());
        EXPECT_EQ(messageTexts().last(), u"Hari harus diisi angka ..!"_s);
        EXPECT_EQ(focusedName(), u"dbHari"_s);
    }
}

TEST_F(ReportFilterFormTest, APeriodChoiceEnablesItsOwnBoxesAndGivesTheirDates)
{
    SidedForm::nextSide = Side::Customer;
    auto &form = open<SidedForm>();
    EXPECT_TRUE(form.rbToday->isChecked());
    EXPECT_TRUE(form.rbAny->isChecked()) << "each filter's buttons choose among themselves";
    EXPECT_EQ(form.dtMonth->displayFormat(), u"MMMM, yyyy"_s);
    // Today is chosen, so these boxes are still disabled; setting them now shows later that only
    // the boxes of the chosen button are read.
    form.dtMonth->setValue(QDate(2024, 3, 1));
    form.dtFrom->setValue(QDate(2024, 5, 1));
    form.dtTo->setValue(QDate(2024, 5, 31));
    struct Case {
        QString button;
        Span span;
        bool month, dates;
        QDate from, to;
    };
    // rbToday comes last, when the boxes are filled and another button was chosen before, so its
    // empty dates cannot be mere initial values.
    const Case cases[] = {
        {u"rbMonth"_s, Span::Month, true, false, QDate(2024, 3, 1), {}},
        {u"rbDates"_s, Span::Dates, false, true, QDate(2024, 5, 1), QDate(2024, 5, 31)},
        {u"rbToday"_s, Span::Today, false, false, {}, {}},   // a button without boxes gives no dates
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        click(c.button);
        EXPECT_EQ(form.dtMonth->isEnabled(), c.month);
        EXPECT_EQ(form.dtFrom->isEnabled(), c.dates);
        EXPECT_EQ(form.dtTo->isEnabled(), c.dates);
        const SidedFilter f = form.filter();
        EXPECT_EQ(f.span, c.span);
        EXPECT_EQ(f.spanFrom, c.from);
        EXPECT_EQ(f.spanTo, c.to);
        EXPECT_TRUE(form.rbAny->isChecked());
    }
    // The same independence in the other direction: choosing a sign must not release the button of
    // the period.
    click(u"rbPositive"_s);
    EXPECT_TRUE(form.rbToday->isChecked());
    EXPECT_EQ(form.filter().sign, Sign::Positive);
}

// A form of a grouped number ("1.000" is one thousand) and a row of boxes
// whose values are an array.
struct GroupedFilter {
    QString kode;
    qint64 batas = 0;
    // The position ties together the caption, name, widget and first state listed in the
    // description.
    std::array<bool, 3> jenis{};
};

class GroupedForm;
const output::ReportFilter<GroupedForm, GroupedFilter> &groupedFilters();

class GroupedForm : public ui::MdiForm {
public:
    explicit GroupedForm(QWidget *parent = nullptr) : ui::MdiForm(parent)
    {
        setObjectName(u"FGrouped"_s);
        auto *box = new QVBoxLayout(this);
        ui::FieldGrid rows;
        // Makes the widgets and fills both plain pointers and the array of boxes; until then
        // dbKode and dbBatas are uninitialised.
        groupedFilters().build(*this, rows);
        box->addLayout(rows.layout());
    }
    GroupedFilter filter() const { return groupedFilters().read(*this); }

    // dbKode also gives the test a place to move the focus to, which makes dbBatas rewrite its
    // text.
    QLineEdit *dbKode, *dbBatas;
    std::array<QCheckBox *, 3> cbJenis{};
};

const output::ReportFilter<GroupedForm, GroupedFilter> &groupedFilters()
{
    using W = GroupedForm;
    using F = GroupedFilter;
    // In checks() the arrays run in parallel: index 1 is the caption "Jual", the name cbJual, the
    // widget cbJenis[1], the value jenis[1] and the first state false.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .text(u"Kode"_s, u"dbKode"_s, 10, &W::dbKode, &F::kode)
            .grouped(u"Batas >="_s, u"dbBatas"_s, 12, &W::dbBatas, &F::batas)
            .checks(std::array<QString, 3>{u"Beli"_s, u"Jual"_s, u"Retur"_s},
                    std::array<QString, 3>{u"cbBeli"_s, u"cbJual"_s, u"cbRetur"_s}, &W::cbJenis, &F::jenis,
                    std::array<bool, 3>{true, false, true});
    return d;
}

TEST_F(ReportFilterFormTest, AGroupedNumberReadsThePointAsThousandsAndBoxesGiveTheirArray)
{
    auto &form = open<GroupedForm>();
    // The untouched entry shows "0"; one that the user emptied stays empty, though both read as 0.
    EXPECT_EQ(form.dbBatas->text(), u"0"_s);
    EXPECT_EQ(form.filter().batas, 0);

    // What is typed, what it reads as and what it shows once left.
    struct Case {
        QString typed;
        qint64 value;
        QString shown;
    };
    // The rows are run in sequence: "banyak" expects 2.500.000 only because the row before it left
    // that number in the entry.
    const Case cases[] = {
        {u"1.000"_s, 1000, u"1.000"_s},        // the thousands point, not a decimal one
        {u"1000"_s, 1000, u"1.000"_s},
        {u"2.500.000"_s, 2500000, u"2.500.000"_s},
        {u"banyak"_s, 2500000, u"2.500.000"_s}, // not a number: the one shown before
        {QString(), 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        type(u"dbBatas"_s, c.typed);
        // An empty text has no keys to send, so Backspace does the emptying; a single press
        // suffices only when the whole content is selected.
        if (c.typed.isEmpty())
            press(Qt::Key_Backspace);
        // Leaving the entry is what groups the digits or puts the former number back, so this has
        // to come before the checks.
        focus(u"dbKode"_s);
        EXPECT_EQ(form.dbBatas->text(), c.shown);
        EXPECT_EQ(form.filter().batas, c.value);
    }
    // Typed and read before it is left.
    type(u"dbBatas"_s, u"1.001"_s);
    // Reading does not wait for the entry to be left; the point already counts as a thousands
    // separator.
    EXPECT_EQ(form.filter().batas, 1001);
    // While it has the focus it shows the plain number.
    focus(u"dbKode"_s);
    focus(u"dbBatas"_s);
    EXPECT_EQ(form.dbBatas->text(), u"1001"_s);

    // The boxes: named, in their first states, read into the array.
    EXPECT_EQ(form.cbJenis[1]->objectName(), u"cbJual"_s);
    EXPECT_EQ(form.cbJenis[2]->text(), u"Retur"_s);
    EXPECT_EQ(form.filter().jenis, (std::array<bool, 3>{true, false, true}));
    // Changing two boxes in opposite directions shows that each one reaches its own place in the
    // array.
    form.cbJenis[0]->setChecked(false);
    form.cbJenis[1]->setChecked(true);
    EXPECT_EQ(form.filter().jenis, (std::array<bool, 3>{false, true, true}));
}

} // namespace

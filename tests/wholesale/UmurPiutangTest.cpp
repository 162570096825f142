// The receivables ageing: each open invoice at the cut-off in the one age
// column its days select (term and same-day invoices, the bounds on both
// sides), the documents that count as of the cut-off, the bound filters,
// and the form with its card on a double click.

#include "wholesale/UmurPiutang.h"
#include "wholesale/KartuPiutang.h"
#include "trade/UmurPiutangData.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/ui/Edits.h"

#include "support/MasterFormTest.h"
#include "support/Rows.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wholesale;

namespace {

const QDate kCutOff{2026, 3, 31};

class UmurPiutangTest : public testsupport::MasterFormTest {
protected:
    UmurPiutangTest() : MasterFormTest(u"wumur"_s) {}

    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tr_scrbayarjual; DELETE FROM tr_bayarjual_m; DELETE FROM tr_retjual_m; DELETE FROM tr_jual_m;"
            "DELETE FROM tm_customer; DELETE FROM tm_sales;"
            "DELETE FROM `%1`.tm_cabang WHERE DatabaseName = DATABASE();"
            "INSERT INTO tm_sales (KodeSales, NamaSales, aktif) VALUES ('S1', 'Slamet', 'Y'), ('S2', 'Dodi', 'Y');"
            "INSERT INTO tm_customer (KodeCust, NamaCust, SistemPembayaran, KodeSales) VALUES"
            " ('C1', 'Toko Satu', 'Tunai Cash', 'S2'), ('C2', 'Toko Dua', 'BG', 'S1');"_s
                .arg(testsupport::sharedDatabase()));
        // name, days before the cut-off, days to the due date (-1: none), value
        struct Invoice {
            const char *no;
            int age;
            int term;
            int nilai;
        };
        const Invoice invoices[] = {
            {"T14", 14, 30, 100}, {"T15", 15, 30, 100}, {"T21", 21, 30, 100}, {"T22", 22, 30, 100},
            {"T29", 29, 30, 100}, {"T30", 30, 30, 100}, {"T37", 37, 30, 100}, {"T38", 38, 30, 100},
            {"T45", 45, 30, 100}, {"T46", 46, 30, 100}, {"S00", 0, 0, 100},  {"S01", 1, 0, 100},
            {"N10", 10, -1, 100}, {"FUT", -5, 30, 100}, {"HALF", 3, 30, 100}, {"RET", 20, 30, 100},
        };
        for (const Invoice &i : invoices) {
            const QDate day = kCutOff.addDays(-i.age);
            const QString due = i.term < 0 ? u"NULL"_s : u"'%1'"_s.arg(day.addDays(i.term).toString(Qt::ISODate));
            branch->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, KodeSales, Nilai, Divisi,"
                         " DivisiJual) VALUES ('JT', '%1', '%2 08:00', %3, 'C1', 'S1', %4, 'Galvalum', 'D1')"_s
                             .arg(QString::fromLatin1(i.no), day.toString(Qt::ISODate), due)
                             .arg(i.nilai));
        }
        branch->exec(
            // Customer 2's invoice sold by S2, paid at the sale but for 40.
            u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, KodeSales, Nilai, BayarTunai, Divisi,"
            " DivisiJual) VALUES ('JT', 'C2A', '2026-03-01', '2026-03-31', 'C2', 'S2', 100, 60, 'Non Galvalum', 'D2');"
            // HALF is paid but for 0.5; T14 half paid after the cut-off.
            "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('P1', '2026-03-30', 'C1'),"
            " ('P2', '2026-04-01', 'C1');"
            "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai) VALUES"
            " ('P1', 1, 'JT', 'HALF', 99.5), ('P2', 1, 'JT', 'T14', 50);"
            // RET: one return counts, one is after the cut-off, one cancelled;
            // FUT, sold after the cut-off, was returned before it.
            "INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, TglBatal, KodeCust, Nilai, TransJual, NoJual) VALUES"
            " ('RJ', 'R1', '2026-03-25', NULL, 'C1', 10, 'JT', 'RET'), ('RJ', 'R2', '2026-04-02', NULL, 'C1', 20, 'JT', 'RET'),"
            " ('RJ', 'R3', '2026-03-25', '2026-03-26', 'C1', 30, 'JT', 'RET'), ('RJ', 'R4', '2026-03-30', NULL, 'C1', 40, 'JT', 'FUT')"_s);
    }

    // What `row` makes of each row the statement lists (rows it leaves
    // empty dropped), sorted.
    QStringList listed(const AgeingFilter &f, const std::function<QString(db::Query &)> &row)
    {
        const output::ReportConditions s = ageingStatement(f);
        db::Query q(*branch, s.sql);
        s.bindTo(q);
        q.open();
        ageRows(q, f.cutOff);
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            if (const QString text = row(q); !text.isEmpty())
                out << text;
        out.sort();
        return out;
    }

    // "invoice:column:balance" of each listed row.
    QStringList aged(const AgeingFilter &f)
    {
        static const QStringList columns{u"0 - 14 Hari"_s, u"15 - 21 Hari"_s, u"22 - 29 Hari"_s,
                                         u"30 - 37 Hari"_s, u"38 - 45 Hari"_s, u"> 45 Hari"_s};
        return listed(f, [](db::Query &q) {
            QStringList in;
            for (const QString &c : columns)
                if (!q.field(c).isNull())
                    in << c;
            return q.field(u"nojual"_s).asString() + u':' + in.join(u',') + u':'
                + QString::number(q.field(u"nilaipiutang"_s).asFloat()) + u':' + q.field(u"OD"_s).asString();
        });
    }
};

TEST_F(UmurPiutangTest, EachOpenInvoiceLandsInTheColumnOfItsAge)
{
    AgeingFilter f;
    f.cutOff = kCutOff;
    f.kodeCust = u"C1"_s;
    EXPECT_EQ(aged(f), (QStringList{
                           u"FUT:0 - 14 Hari:-40:-50"_s, // returned before the cut-off, sold after it
                           u"N10::100:-35"_s,            // no due date: no column
                           u"RET:15 - 21 Hari:90:-25"_s, // only the return dated by the cut-off, not cancelled
                           u"S00:0 - 14 Hari:100:-45"_s,
                           u"S01:> 45 Hari:100:-44"_s,
                           u"T14:0 - 14 Hari:100:-31"_s, // its payment is after the cut-off
                           u"T15:15 - 21 Hari:100:-30"_s,
                           u"T21:15 - 21 Hari:100:-24"_s,
                           u"T22:22 - 29 Hari:100:-23"_s,
                           u"T29:22 - 29 Hari:100:-16"_s,
                           u"T30:30 - 37 Hari:100:-15"_s,
                           u"T37:30 - 37 Hari:100:-8"_s,
                           u"T38:38 - 45 Hari:100:-7"_s,
                           u"T45:38 - 45 Hari:100:0"_s,
                           u"T46:> 45 Hari:100:1"_s,
                       }));
    // The payment counts once the cut-off reaches it.
    f.cutOff = QDate(2026, 4, 1);
    EXPECT_TRUE(aged(f).contains(u"T14:15 - 21 Hari:50:-30"_s));
}

// A sale date with a zero month or day has no age: the invoice is listed
// with its balance and in no column, whether or not it fell due that day.
TEST_F(UmurPiutangTest, ASaleDateWithoutAnAgeIsInNoColumn)
{
    branch->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, Nilai) VALUES"
                 " ('JT', 'Z0', '0000-00-00', '0000-00-00', 'C2', 100), ('JT', 'Z1', '0000-00-00', '2026-03-01', 'C2', 100),"
                 " ('JT', 'Z2', '2026-03-00 08:00', '2026-04-15', 'C2', 100), ('JT', 'Z3', '2026-00-15', '2026-01-15', 'C2', 100),"
                 " ('JT', 'Z4', '2026-03-00', '2026-03-00', 'C2', 100)"_s);
    AgeingFilter f;
    f.cutOff = kCutOff;
    f.kodeCust = u"C2"_s;
    // C2A, sold a month before the cut-off, is the dated invoice beside them.
    EXPECT_EQ(aged(f), (QStringList{u"C2A:30 - 37 Hari:40:-15"_s, u"Z0::100:"_s, u"Z1::100:"_s, u"Z2::100:"_s,
                                    u"Z3::100:"_s, u"Z4::100:"_s}));
}

TEST_F(UmurPiutangTest, EachCustomersRowsAddUpToItsBalance)
{
    // C4 pays part of C3's invoice X1; X1 carries the empty cancellation date
    // the sales forms store; X2 is cancelled, so the ageing leaves it out where
    // the balance still counts it; a return of X1 at a rate of 2.
    branch->exec(
        u"INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C3', 'Toko Tiga'), ('C4', 'Toko Empat');"
        "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, TglBatal, KodeCust, Nilai, ExRate, Divisi) VALUES"
        " ('JT', 'X1', '2026-03-01', '2026-03-31', '1899-12-30', 'C3', 500, 1, 'Galvalum'),"
        " ('JT', 'X2', '2026-03-02', '2026-04-01', '2026-03-05', 'C3', 200, 0, 'Non Galvalum');"
        "INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, TglBatal, KodeCust, Nilai, ExRate, TransJual, NoJual)"
        " VALUES ('RJ', 'R9', '2026-03-10', '1899-12-30', 'C3', 25, 2, 'JT', 'X1');"
        "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('P9', '2026-03-20', 'C4');"
        "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai) VALUES ('P9', 1, 'JT', 'X1', 100)"_s);
    AgeingFilter f;
    f.cutOff = kCutOff;
    const output::ReportConditions s = ageingStatement(f);
    db::Query q(*branch, s.sql);
    s.bindTo(q);
    q.open();
    std::map<QString, double> ageing;
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        const QString customer = q.field(u"kodecust"_s).asString();
        ageing[customer] += q.field(u"nilaipiutang"_s).asFloat();
        if (customer == u"C3" || customer == u"C4")
            rows << customer + u':' + q.field(u"nojual"_s).asString() + u':'
                    + QString::number(q.field(u"nilaipiutang"_s).asFloat());
    }
    rows.sort();
    EXPECT_EQ(rows, (QStringList{u"C3:X1:450"_s, u"C4:X1:-100"_s}));
    branch->exec(u"CALL mtr_HitungPiutang(NULL, '2026-03-31', NULL, NULL)"_s);
    for (const auto &[customer, cancelled] : {std::pair{u"C3"_s, 200.0}, std::pair{u"C4"_s, 0.0}})
        EXPECT_DOUBLE_EQ(ageing[customer] + cancelled,
                         testsupport::scalar(*branch, u"SELECT Piutang FROM tmp_piutang WHERE KodeCust = :K"_s,
                                             {{u"K"_s, customer}})
                             .toDouble())
            << customer.toStdString();
}

// Returns and settlements count for the invoice they name, with or without
// its code; what names no standing invoice of its own customer (a cancelled
// one, another customer's, none at all) is a row of its own, dated as the
// invoice it names. One row per invoice, whatever mix of lines settled it.
TEST_F(UmurPiutangTest, ReturnsAndSettlementsCountForTheInvoiceTheyName)
{
    branch->exec(
        u"INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C5', 'Toko Lima'), ('C6', 'Toko Enam');"
        "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, TglBatal, KodeCust, Nilai) VALUES"
        " ('JT', 'U1', '2026-03-01', '2026-03-31', NULL, 'C5', 100), ('JT', 'U2', '2026-03-01', '2026-03-31', NULL, 'C5', 100),"
        " ('JT', 'U3', '2026-03-02', '2026-04-01', '2026-03-10', 'C5', 100), ('JT', 'U4', '2026-03-01', '2026-03-31', NULL, 'C5', 100),"
        " ('JT', 'U5', '2026-03-01', '2026-03-31', NULL, 'C5', 100), ('JK', 'U5', '2026-03-03', '2026-03-31', NULL, 'C5', 100);"
        "INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, KodeCust, Nilai, TransJual, NoJual)"
        " VALUES ('RJ', 'R5', '2026-03-10', 'C5', 15, NULL, 'U4');"
        "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('P5', '2026-03-20', 'C5'), ('P6', '2026-03-20', 'C6');"
        "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai) VALUES"
        " ('P5', 1, '', 'U1', 30), ('P5', 2, 'JT', 'U2', 20), ('P5', 3, NULL, 'U2', 10), ('P5', 4, 'JT', 'U3', 25),"
        " ('P5', 5, NULL, 'U5', 5), ('P5', 6, 'JK', 'U5', 10), ('P5', 7, 'JT', 'NONE', 40), ('P6', 1, '', 'U1', 12),"
        " ('P6', 2, 'JT', 'U2', 7)"_s);
    AgeingFilter f;
    f.cutOff = kCutOff;
    const QStringList rows = listed(f, [](db::Query &q) {
        const QString customer = q.field(u"kodecust"_s).asString();
        if (customer != u"C5" && customer != u"C6")
            return QString();
        return customer + u':' + q.field(u"transjual"_s).asString() + u':' + q.field(u"nojual"_s).asString() + u':'
            + QString::number(q.field(u"nilaipiutang"_s).asFloat()) + u':'
            + q.field(u"tgljual"_s).asDate().toString(Qt::ISODate);
    });
    EXPECT_EQ(rows, (QStringList{
                        u"C5:JK:U5:85:2026-03-03"_s,   // its own line and the one without code
                        u"C5:JT:NONE:-40:"_s,          // no such invoice
                        u"C5:JT:U1:70:2026-03-01"_s,   // a line without code
                        u"C5:JT:U2:70:2026-03-01"_s,   // lines with and without code: one row
                        u"C5:JT:U3:-25:2026-03-02"_s,  // the invoice was cancelled
                        u"C5:JT:U4:85:2026-03-01"_s,   // a return without code
                        u"C5:JT:U5:95:2026-03-01"_s,   // the line without code counts for both codes
                        u"C6:JT:U1:-12:2026-03-01"_s,  // another customer's invoice
                        u"C6:JT:U2:-7:2026-03-01"_s,   // the same, named with its code
                    }));
}

// What settled each invoice, kept on the invoice or not counted yet, gives
// the rows that counting every return and settlement up to the cut-off
// gives, at cut-offs before, between and after the documents: returns and
// payments dated or cancelled after the cut-off, invoices sold after it or
// cancelled by it, lines without code or of another customer, of an
// invoice that does not exist, of a number two invoices share.
TEST_F(UmurPiutangTest, TheKeptSettlementGivesTheRowsOfEveryReturnAndSettlement)
{
    branch->exec(
        u"INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C5', 'Toko Lima'), ('C6', 'Toko Enam');"
        "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, TglBatal, KodeCust, Nilai, ExRate) VALUES"
        " ('JT', 'U1', '2026-03-01', '2026-03-31', NULL, 'C5', 100, 1), ('JT', 'U2', '2026-03-01', '2026-03-31', NULL, 'C5', 100, 2),"
        " ('JT', 'U3', '2026-03-02', '2026-04-01', '2026-03-10', 'C5', 100, 1), ('JT', 'U5', '2026-03-01', '2026-03-31', NULL, 'C5', 100, 1),"
        " ('JK', 'U5', '2026-03-03', '2026-03-31', NULL, 'C5', 100, 1), ('JT', 'U6', '2026-04-04', '2026-05-01', NULL, 'C5', 100, 1);"
        "INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, TglBatal, KodeCust, Nilai, ExRate, TransJual, NoJual) VALUES"
        " ('RJ', 'R5', '2026-03-10', NULL, 'C5', 15, 2, NULL, 'U1'), ('RJ', 'R6', '2026-03-12', '2026-04-03', 'C5', 8, 1, 'JT', 'U2'),"
        " ('RJ', 'R7', NULL, NULL, 'C5', 9, 1, 'JT', 'U2'), ('RJ', 'R8', '2026-03-15', NULL, 'C6', 4, 1, 'JT', 'U6');"
        "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, TglBatal, KodeCust) VALUES ('P5', '2026-03-20', NULL, 'C5'),"
        " ('P6', '2026-03-20', NULL, 'C6'), ('P7', '2026-03-21', '2026-04-02', 'C5'), ('P8', '2026-04-03', NULL, 'C5'),"
        " ('P9', '2026-03-05', '1899-12-30', 'C5');"
        "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai, ExRate) VALUES"
        " ('P5', 1, '', 'U1', 30, 1), ('P5', 2, 'JT', 'U2', 20, 0), ('P5', 3, NULL, 'U2', 10, 1), ('P5', 4, 'JT', 'U3', 25, 1),"
        " ('P5', 5, NULL, 'U5', 5, 1), ('P5', 6, 'JK', 'U5', 10, 1), ('P5', 7, 'JT', 'NONE', 40, 1), ('P6', 1, '', 'U1', 12, 1),"
        " ('P6', 2, 'JT', 'U2', 7, 1), ('P7', 1, 'JT', 'U1', 11, 3), ('P8', 1, 'JT', 'U2', 6, 1), ('P8', 2, 'JT', 'U6', 13, 1),"
        " ('P9', 1, 'JT', 'U5', 3, 1), ('P5', 8, 'JX', 'U1', 2, 1)"_s);
    const auto rows = [&](const trade::AgeingSide &side, const QDate &cutOff) {
        db::Query q(*branch, trade::openAmountsSql(side, {u"p.Partner, p.Trans, p.NoDok, ROUND(p.Nilai, 4) AS Nilai,"
                                                          u" p.TglJual, p.Sales"_s, {}, {}}));
        q.bind(u"Batas"_s, cutOff.addDays(1));
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString() + u':' + q.field(1).asString() + u':' + q.field(2).asString() + u':'
                    + q.field(3).asString() + u':' + q.field(4).asDate().toString(Qt::ISODate) + u':'
                    + q.field(5).asString();
        out.sort();
        return out;
    };
    trade::AgeingSide everyRow = trade::customerAgeing();
    everyRow.keptSettled.clear();
    const QDate cutOffs[] = {{2026, 2, 1},  {2026, 3, 1},  {2026, 3, 10}, {2026, 3, 20}, {2026, 3, 31},
                             {2026, 4, 1},  {2026, 4, 2},  {2026, 4, 3},  {2026, 4, 4},  {2026, 12, 31}};
    for (const char *state : {"not counted yet", "kept"}) {
        if (QByteArray(state) == "kept")
            branch->exec(u"CALL mtr_HitungDilunasi(NULL)"_s);
        EXPECT_EQ(testsupport::scalar(*branch, u"SELECT COUNT(*) FROM tr_jual_m WHERE Dilunasi IS NOT NULL"_s) == u"0",
                  QByteArray(state) != "kept");
        for (const QDate &cutOff : cutOffs) {
            const QStringList expected = rows(everyRow, cutOff);
            EXPECT_EQ(rows(trade::customerAgeing(), cutOff), expected) << state << " " << qPrintable(cutOff.toString(Qt::ISODate));
        }
    }
}

// The list comes by customer name as the server compares names (case
// aside), customers of one name together by due date (none first), then by
// number as the server compares numbers (case aside), whatever the
// customers' codes.
TEST_F(UmurPiutangTest, TheFormListsByNameThenDueDate)
{
    branch->exec(
        u"INSERT INTO tm_customer (KodeCust, NamaCust, SistemPembayaran) VALUES ('CA', 'Zeta', 'Giro'),"
        " ('CB', 'alfa', 'Giro'), ('CC', 'Beta', 'Giro'), ('CD', 'Beta', 'Giro');"
        "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, Nilai) VALUES"
        " ('JT', 'Z1', '2026-03-01', '2026-03-02', 'CA', 100), ('JT', 'A1', '2026-03-01', '2026-03-25', 'CB', 100),"
        " ('JT', 'B3', '2026-03-01', '2026-03-20', 'CC', 100), ('JT', 'B1', '2026-03-01', '2026-03-05', 'CC', 100),"
        " ('JT', 'B2', '2026-03-01', '2026-03-10', 'CD', 100), ('JT', 'B0', '2026-03-01', '2026-03-20', 'CD', 100),"
        " ('JT', 'b25', '2026-03-01', '2026-03-20', 'CD', 100), ('JT', 'B9', '2026-03-01', NULL, 'CC', 100)"_s);
    fields().TglKerja = kCutOff;
    auto &form = open<TFUmurPiutang>();
    form.dbSistemBayar->setText(u"giro"_s);
    press(Qt::Key_F3);
    EXPECT_EQ(testsupport::columnOf(form.QAging, u"nojual"_s), (QStringList{u"A1"_s, u"B9"_s, u"B1"_s, u"B2"_s, u"B0"_s, u"b25"_s, u"B3"_s, u"Z1"_s}));
}

TEST_F(UmurPiutangTest, FiltersAreBoundValues)
{
    struct Case {
        const char *name;
        std::function<void(AgeingFilter &)> set;
        QStringList invoices;
    };
    const Case cases[] = {
        // The salesman of the invoice, not the customer's; paid at the sale but for 40.
        {"salesman", [](AgeingFilter &f) { f.kodeSales = u"S2"_s; }, {u"C2A:30 - 37 Hari:40:-15"_s}},
        {"product division", [](AgeingFilter &f) { f.divisi = u"Non Galvalum"_s; }, {u"C2A:30 - 37 Hari:40:-15"_s}},
        {"division of sale", [](AgeingFilter &f) { f.divisiJual = u"D2"_s; }, {u"C2A:30 - 37 Hari:40:-15"_s}},
        {"payment system contains", [](AgeingFilter &f) { f.sistemBayar = u"bg"_s; },
         {u"C2A:30 - 37 Hari:40:-15"_s}},
        {"quote in the payment system", [](AgeingFilter &f) { f.sistemBayar = u"x' OR '1'='1"_s; }, {}},
        {"quote in the customer", [](AgeingFilter &f) { f.kodeCust = u"C2' OR '1'='1"_s; }, {}},
    };
    for (const Case &c : cases) {
        AgeingFilter f;
        f.cutOff = kCutOff;
        c.set(f);
        EXPECT_EQ(aged(f), c.invoices) << c.name;
    }
}

TEST_F(UmurPiutangTest, TheFormListsAndOpensTheCardOfARow)
{
    fields().TglKerja = kCutOff;
    auto &form = open<TFUmurPiutang>();
    EXPECT_EQ(form.dbTglCutOff->value(), kCutOff);
    // No cut-off: nothing, and no message.
    form.dbTglCutOff->clear();
    press(Qt::Key_F3);
    EXPECT_FALSE(form.QAging.isActive() && form.QAging.recordCount() > 0);
    EXPECT_TRUE(messageTexts().isEmpty());

    form.dbTglCutOff->setValue(kCutOff);
    form.dbCustomer1->setText(u"C2"_s);
    press(Qt::Key_F3);
    ASSERT_EQ(form.QAging.recordCount(), 1);
    QString shown;
    answerDialog([&shown](QDialog &d) {
        auto &card = dynamic_cast<TFPrintKartuPiutang &>(d);
        shown = card.dbKodeCust->text() + u'|' + QString::number(card.dmdData.recordCount());
        return int(QDialog::Rejected);
    });
    emit form.Grid->chosen(0);
    EXPECT_EQ(shown, u"C2|1"_s);
}

// "Batal" while the ageing is read ends the reading and keeps the rows shown
// before, without a message; the next display reads as before.
TEST_F(UmurPiutangTest, AStoppedDisplayKeepsTheRowsShownBefore)
{
    fields().TglKerja = kCutOff;
    auto &form = open<TFUmurPiutang>();
    form.dbCustomer1->setText(u"C2"_s);
    press(Qt::Key_F3);
    ASSERT_EQ(form.QAging.recordCount(), 1);

    form.dbCustomer1->clear();
    // Another session holds the invoices: the reading waits until stopped.
    EXPECT_TRUE(stopWhileLocked(form, u"tr_jual_m"_s, [this] { press(Qt::Key_F3); }));
    ASSERT_EQ(form.QAging.recordCount(), 1);
    EXPECT_EQ(form.QAging.field(u"kodecust"_s).asString(), u"C2"_s);
    EXPECT_TRUE(form.isDisplayed());
    EXPECT_TRUE(messageTexts().isEmpty());

    press(Qt::Key_F3);
    EXPECT_EQ(form.QAging.recordCount(), 16);
}

TEST_F(UmurPiutangTest, BothPrintsShowTheCutOffAndTheAgeColumns)
{
    report::OutputRecorder recorder;
    fields().TglKerja = kCutOff;
    auto &form = open<TFUmurPiutang>();
    form.dbCustomer1->setText(u"C1"_s);
    form.dbSistemBayar->setText(u"tunai"_s);
    press(Qt::Key_F3);
    ASSERT_EQ(form.QAging.recordCount(), 15);
    const auto texts = [](const report::Document &doc, report::BandKind kind, const QString &element) {
        QStringList out;
        for (const report::Page &page : doc.pages)
            for (const report::PlacedBand *band : page.bandsOf(kind))
                out << band->text(element);
        return out;
    };
    form.printReport(0);
    form.printReport(1);
    ASSERT_EQ(recorder.jobs().size(), 2u);
    for (const report::OutputJob &job : recorder.jobs())
        EXPECT_EQ(texts(job.document, report::BandKind::Title, u"PerTgl"_s), QStringList{u"Per Tgl : 31 Mar 2026"_s});
    const report::Document &ageing = recorder.jobs().front().document;
    EXPECT_EQ(texts(ageing, report::BandKind::Summary, u"T15"_s), QStringList{u"290"_s});
    EXPECT_EQ(texts(ageing, report::BandKind::Summary, u"T45"_s), QStringList{u"200"_s});
    EXPECT_EQ(texts(recorder.jobs().back().document, report::BandKind::Detail, u"OD"_s).size(), 15);
}

TEST_F(UmurPiutangTest, NoTwoBoxesOfEitherPrintTouch)
{
    // The widest values the columns hold: an 11-character number, the
    // longest names, amounts near a billion.
    branch->exec(u"INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C900000009', 'PT Sumber Makmur Sejahtera Abadi Jaya Sentosa Raya');"
                 "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, Sales, Nilai, Divisi, DivisiJual) VALUES"
                 " ('JT', 'DEMOJT01810', '2026-03-11', '2026-04-10', 'C900000009', 'Bambang Wicaksono Hadiningrat Surya Kencana Putra',"
                 " 987654321, 'Galvalum', 'Non Galvalum Lapis Warna Pasir'),"
                 " ('JT', 'JT260300181', '2026-01-20', '2026-02-19', 'C900000009', 'Dodi', 987654321, 'Galvalum', 'D1')"_s);
    report::OutputRecorder recorder;
    fields().TglKerja = kCutOff;
    auto &form = open<TFUmurPiutang>();
    press(Qt::Key_F3);
    form.printReport(0);
    form.printReport(1);
    ASSERT_EQ(recorder.jobs().size(), 2u);

    // The ink of a text: its width on one line (a wrapped text within its
    // box), placed by its alignment; in millimetres.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(23622); // 600 dpi
    device.setDotsPerMeterY(23622);
    const auto ink = [&](const report::PlacedItem &item) {
        const QFontMetricsF metrics(report::toQFont(item.font), &device);
        double width = metrics.horizontalAdvance(item.text) / 600.0 * 25.4;
        if (item.wordWrap)
            width = std::min(width, item.rect.width());
        const double free = item.rect.width() - width;
        const double left = item.rect.left()
            + (item.align == report::Align::Right ? free : item.align == report::Align::Center ? free / 2 : 0);
        return std::pair{left, left + width};
    };
    for (const report::OutputJob &job : recorder.jobs()) {
        QStringList numbers;
        for (const report::Page &page : job.document.pages) {
            for (const report::PlacedBand &band : page.bands) {
                if (band.kind == report::BandKind::Detail)
                    numbers << band.text(u"NoJual"_s);
                std::vector<const report::PlacedItem *> texts;
                for (const report::PlacedItem &item : band.items)
                    if (item.kind != report::ElementKind::Line && item.kind != report::ElementKind::Box
                        && item.kind != report::ElementKind::Image && !item.text.isEmpty())
                        texts.push_back(&item);
                for (const report::PlacedItem *a : texts) {
                    for (const report::PlacedItem *b : texts) {
                        const bool sameLine = a != b && a->rect.top() < b->rect.bottom() && b->rect.top() < a->rect.bottom();
                        if (!sameLine || a->rect.left() > b->rect.left())
                            continue;
                        const double gap = ink(*b).first - ink(*a).second;
                        EXPECT_GE(gap, 1.0) << "\"" << a->text.toStdString() << "\" and \"" << b->text.toStdString()
                                            << "\" in a band of " << job.document.pages.size() << " pages";
                    }
                    if (!a->wordWrap)
                        continue;
                    for (const QString &word : a->text.split(u' ', Qt::SkipEmptyParts)) {
                        EXPECT_LE(QFontMetricsF(report::toQFont(a->font), &device).horizontalAdvance(word) / 600.0 * 25.4,
                                  a->rect.width()) << word.toStdString();
                    }
                }
            }
        }
        EXPECT_TRUE(numbers.contains(u"DEMOJT01810"_s) && numbers.contains(u"JT260300181"_s)) << numbers.join(u' ').toStdString();
    }
}

} // namespace

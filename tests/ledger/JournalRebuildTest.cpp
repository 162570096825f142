// The automatic journal rebuild: the retail day's rows as a table of sums;
// a month of documents whose journals were written as their saves write
// them, rebuilt through the form, gives the same journals back (no
// duplicates, balanced, the cash desk's sale left to its own journal, the
// missing ones written, an all-zero day's journal removed); posted journals
// among the rows stop the run before it writes; bad input is refused.

#include "ledger/JournalRebuild.h"

#include "JournalFixture.h"

#include "ledger/JournalWriter.h"
#include "ledger/RetailDayJournal.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/GridFilter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>

#include <tuple>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledger;
using testsupport::rp;

namespace {

TEST(RetailDayRows, ZeroAmountsDropTheirRowsAndNegativeOnesChangeSides)
{
    const RetailDayAccounts a{u"HPP"_s, u"KAS"_s, u"DISK"_s, u"PERS"_s, u"JUAL"_s};
    const struct {
        const char *name;
        RetailDaySums sums;
        const char *rows; // "account D|K amount" in row order
    } cases[] = {
        {"all five", {rp("60"), rp("100"), rp("10")}, "HPP D 60; KAS D 90; DISK D 10; PERS K 60; JUAL K 100"},
        {"no discount: four rows", {rp("60"), rp("100"), rp("0")}, "HPP D 60; KAS D 100; PERS K 60; JUAL K 100"},
        {"no cost: three rows", {rp("0"), rp("100"), rp("10")}, "KAS D 90; DISK D 10; JUAL K 100"},
        {"a negative cost changes sides", {rp("-60"), rp("100"), rp("0")}, "HPP K 60; KAS D 100; PERS D 60; JUAL K 100"},
        {"cash below 0 is credited", {rp("0"), rp("10"), rp("30")}, "KAS K 20; DISK D 30; JUAL K 10"},
        {"an all-zero day keeps no rows", {rp("0"), rp("0"), rp("0")}, ""},
    };
    for (const auto &c : cases) {
        QStringList rows;
        db::Currency debit, credit;
        for (const JournalWriter::Line &l : retailDayLines(c.sums, a)) {
            const bool isDebit = l.debit != db::Currency();
            rows << l.account + (isDebit ? u" D "_s : u" K "_s)
                        + QString::number((isDebit ? l.debit : l.credit).toDouble());
            debit = debit + l.debit;
            credit = credit + l.credit;
        }
        EXPECT_EQ(rows.join(u"; "_s), QString::fromUtf8(c.rows)) << c.name;
        EXPECT_EQ(debit, credit) << c.name;
    }
}

class JournalRebuildTest : public ledgertest::JournalTest {
protected:
    JournalRebuildTest() : JournalTest(u"lrebuild"_s) {}

    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting;"
            u" DELETE FROM tr_scrbayarbeli; DELETE FROM tr_bayarbeli_d; DELETE FROM tr_bayarbeli_m; DELETE FROM tr_beli_d;"
            u" DELETE FROM tr_beli_m; DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m;"
            u" DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'Trans Jual Retail', 'Trans Beli',"
            u" 'Trans Bayar Beli', 'Divisi', 'Default List Order');"
            u" DELETE FROM mperkiraan; DELETE FROM mKonfigurasi; DELETE FROM tm_supplier;"
            u" INSERT INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 6);"
            u" INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
            u" (2024,'111001','Kas','True',2,'D',''), (2024,'113001','Persediaan','True',2,'D',''),"
            u" (2024,'211','Hutang Dagang','False',1,'K',''), (2024,'211001','Hutang Dagang Pt satu','True',2,'K','S1'),"
            u" (2024,'411001','Penjualan','True',2,'K',''), (2024,'411002','Diskon','True',2,'D',''),"
            u" (2024,'511001','Hpp','True',2,'D','');"
            u" INSERT INTO tm_supplier (KodeSupp, NamaSupp) VALUES ('S1','PT SATU'), ('S2','CV DUA');"
            u" INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
            u" ('AutoJurnal','Kas','111001'), ('AutoJurnal','Hpp','511001'), ('AutoJurnal','PendapatanDiskon','411002'),"
            u" ('AutoJurnal','PersediaanBarang','113001'), ('AutoJurnal','PendapatanPenjualan','411001'),"
            u" ('AutoJurnal','MasterSupplier','211'), ('Trans Jual Retail','TrJualR1','JR'),"
            u" ('Trans Beli','TrBeli1','BT'), ('Trans Bayar Beli','TrBayarBeli1','YB');"
            // The checkout's sales of 10 May by "kasir"; a cash desk sale of
            // that day with its own journal; a sale of 11 May by "kasir2".
            u" INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, kasir, Nilai) VALUES"
            u" ('JR','S1','2024-05-10','kasir',0), ('JR','S2','2024-05-10','kasir',0),"
            u" ('JR','K1','2024-05-10','kasir',0), ('JR','S3','2024-05-11','kasir2',0);"
            u" INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg) VALUES ('X','BARANG X');"
            u" INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, Harga, Disc, Jml, HargaAvg) VALUES"
            u" ('JR','S1',1,'X',1000,100,2,600), ('JR','S2',1,'X',500,0,1,300), ('JR','K1',1,'X',7000,0,1,5000),"
            u" ('JR','S3',1,'X',800,0,1,400);"
            // Two purchases and a payment of both.
            u" INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp,NamaSupp,NoSJ,Nilai) VALUES"
            u" ('BT','B1','2024-05-12','S1','PT SATU','SJ-1',1000), ('BT','B2','2024-05-13','S2','CV DUA','SJ-2',500);"
            u" INSERT INTO tr_bayarbeli_m (NoBayarB,TglBayarB,KodeSupp) VALUES ('P1','2024-05-20','S1');"
            u" INSERT INTO tr_scrbayarbeli (NoBayarB,ItemSBayarB,TransBeli,NoBeli,Nilai) VALUES"
            u" ('P1',1,'BT','B1',600), ('P1',2,'BT','B1',400);"
            u" INSERT INTO tr_bayarbeli_d (NoBayarB,ItemDBayarB,KodeByr,Bank,Nilai) VALUES ('P1',1,'TUNAI','',1000)"_s);
    }

    void SetUp() override
    {
        JournalTest::SetUp();
        // The journals the documents wrote when they were saved: the
        // checkout's day journals, the cash desk sale's own, the purchases'
        // and the payment's by the database's routines.
        db::Transaction tx(conn());
        const JournalWriter writer(conn());
        const RebuildSettings s = readRebuildSettings(conn());
        for (const auto &[day, cashier, sums] :
             {std::tuple{QDate(2024, 5, 10), u"kasir"_s, RetailDaySums{rp("1500"), rp("2500"), rp("200")}},
              std::tuple{QDate(2024, 5, 11), u"kasir2"_s, RetailDaySums{rp("400"), rp("800"), rp("0")}}}) {
            const QString text = retailDayDescription(day, cashier);
            writer.write(JournalWriter::Action::Insert, {u"JR"_s, cashier, day, text, cashier, true, text, {}},
                         retailDayLines(sums, s.accounts));
        }
        writer.write(JournalWriter::Action::Insert, {u"JR"_s, u"K1"_s, {2024, 5, 10}, u"Penjualan Retail"_s, u"kasir"_s, false, {}, {}},
                     {{u"111001"_s, rp("7000"), {}, u"Kas"_s}, {u"411001"_s, {}, rp("7000"), u"PendapatanPenjualan"_s}});
        conn().exec(u"CALL SimpanJurnal_Pembelian('B1'); CALL SimpanJurnal_Pembelian('B2'); CALL SimpanJurnal_BayarBeli('P1')"_s);
        tx.commit();
    }

    // Every automatic journal: "code/reference date number: rows" in order.
    QString books()
    {
        QStringList texts;
        for (const testsupport::Journal &j : testsupport::journals(*branch, u"m.Jns_jurnal = 'JK'"_s))
            texts << value(u"SELECT Sandi_Trans_Id FROM tjurnal_m WHERE No_bukti = :n"_s, {{u"n"_s, j.number}}) + u'/'
                         + j.reference + u' ' + j.date + u' ' + j.number + u": "_s + j.postings()
                         + (j.balanced ? QString() : u" TIDAK BALANCE"_s);
        texts.sort();
        return texts.join(u"\n"_s);
    }

    // The rebuild of May 2024 from the form: the kind, Display, F9, Yes.
    void rebuild(TFUpdateAutoJurnal &form, QRadioButton *kind, bool answer = true)
    {
        form.dbTanggal->setValue({2024, 5, 1});
        form.dbTanggal1->setValue({2024, 5, 31});
        kind->setChecked(true);
        click(u"btnDisplay"_s);
        if (answer)
            answerYes();
        press(Qt::Key_F9);
    }
};

TEST_F(JournalRebuildTest, AMonthRebuiltGivesBackTheJournalsItsDocumentsWrote)
{
    const QString written = books();
    ASSERT_TRUE(written.contains(u"JR/kasir 2024-05-10"_s)) << written.toStdString();
    auto &form = open<TFUpdateAutoJurnal>();

    // Rebuilt as they are: nothing changes, nothing is doubled.
    for (QRadioButton *kind : {form.rbJual, form.rbBeli, form.rbBayarBeli})
        rebuild(form, kind);
    EXPECT_EQ(books(), written);

    // The list showed the day and cashier sums without the cash desk sale.
    form.rbJual->setChecked(true);
    click(u"btnDisplay"_s);
    ASSERT_EQ(form.QJual.recordCount(), 2);
    EXPECT_EQ(form.QJual.cell(0, form.QJual.fieldIndex(u"JUAL"_s)).toString().toDouble(), 2500.0);

    // "Filter" narrows the list on screen to the rows meeting its condition.
    answerDialog([](QDialog &dialog) {
        auto &filter = static_cast<ui::GridFilterDialog &>(dialog);
        filter.fieldBox(0)->setCurrentText(u"JUAL"_s);
        filter.opBox(0)->setCurrentText(u"<>"_s);
        filter.valueBox(0)->setText(u"2.500"_s);
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->text() == u"OK"_s)
                b->click();
        return dialog.result();
    });
    click(u"btnFilter"_s);
    EXPECT_TRUE(form.GJual->view()->isRowHidden(0));
    int other = 0;
    for (int r = 0; r < form.QJual.recordCount(); ++r)
        other += form.QJual.cell(r, form.QJual.fieldIndex(u"JUAL"_s)).toString().toDouble() != 2500.0 ? 1 : 0;
    EXPECT_EQ(form.GJual->shownRowCount(), other);
    EXPECT_EQ(form.QJual.recordCount(), 2); // the list itself keeps its rows

    // Journals lost or out of date come back as the documents wrote them;
    // a day whose sale no longer counts loses its journal.
    branch->exec(u"DELETE FROM tjurnal_d WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Nobukti_Rtl IN ('kasir', 'B2'));"
                 u" DELETE FROM tjurnal_m WHERE Nobukti_Rtl IN ('kasir', 'B2');"
                 u" UPDATE tjurnal_d SET Debet = Debet * 2 WHERE Row_id = 1 AND No_bukti IN"
                 u" (SELECT No_bukti FROM tjurnal_m WHERE Nobukti_Rtl = 'P1');"
                 u" UPDATE tr_jualr_d SET Jml = 0 WHERE NoJualR = 'S3'"_s);
    for (QRadioButton *kind : {form.rbJual, form.rbBeli, form.rbBayarBeli})
        rebuild(form, kind);
    EXPECT_EQ(messageTexts().filter(u"..!"_s), QStringList());
    QStringList expected = written.split(u'\n');
    expected.removeIf([](const QString &j) { return j.startsWith(u"JR/kasir2 "_s); });
    QStringList now = books().split(u'\n');
    // Written again under new numbers; the rest keep theirs.
    const auto withoutNumber = [](QStringList list) {
        for (QString &j : list)
            j.remove(QRegularExpression(u" \\S+:"_s));
        return list;
    };
    EXPECT_EQ(withoutNumber(now), withoutNumber(expected));
    EXPECT_TRUE(now.contains(expected.filter(u"YB/P1 "_s).value(0))) << "the payment keeps its number";
}

// Every automatic journal as stored (all but the time of the last edit),
// its lines, and the chart: what a rebuild leaves.
QStringList storedBooks(db::Connection &c)
{
    QStringList out;
    for (const QString &sql :
         {u"SELECT Tanggal, No_bukti, Keterangan, Sandi_Trans_Id, Status_Val, Nobukti_Rtl, Pst, Tgl_validasi, User,"
          u" Penerima, JenisBukti FROM tjurnal_m WHERE Jns_jurnal = 'JK' ORDER BY No_bukti, Tgl_validasi"_s,
          u"SELECT Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi FROM tjurnal_d"
          u" WHERE Jns_jurnal = 'JK' ORDER BY No_bukti, Tanggal, Row_id"_s,
          u"SELECT Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode FROM mperkiraan"
          u" ORDER BY Tahun, Kode_perk"_s}) {
        db::Query q(c, sql);
        q.open();
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < q.fieldCount(); ++f)
                cells << (q.cell(r, f).isNull() ? u"NULL"_s : q.cell(r, f).toString());
            out << cells.join(u'|');
        }
    }
    return out;
}

// A month holding every case the rebuild meets, rebuilt through the form,
// leaves the rows that the single-document writers leave from the same
// start: the day journals of the program's writer, SimpanJurnal_Pembelian
// and SimpanJurnal_BayarBeli called document by document. New journals
// drawn numbers, a supplier without an account got one, rows of one account
// and side were summed, a found journal kept its number, validated state
// and divisions and followed its document to another day, a cancelled
// purchase and an all-zero day lost their journals.
TEST_F(JournalRebuildTest, TheMonthRebuiltAtOnceLeavesTheRowsOfTheSingleDocumentWriters)
{
    branch->exec(
        u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
        u" (2024,'111002','Bank','True',2,'D',''), (2024,'411003','Pembulatan','True',2,'K','');"
        u" INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal','Pembulatan','411003'),"
        u" ('AkunKodeBayar','GIRO','111002');"
        u" INSERT INTO tm_supplier (KodeSupp, NamaSupp) VALUES ('S3','toko TIGA');"
        // A purchase partly paid in cash from a supplier without an account;
        // one cancelled after its journal was written; one of 0; one below 0.
        u" INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp,NamaSupp,NoSJ,Nilai,BayarTunai) VALUES"
        u" ('BT','B3','2024-05-14 09:30:00','S3','toko TIGA','SJ-3',750,250), ('BT','B4','2024-05-14','S1','PT SATU','SJ-4',300,0),"
        u" ('BT','B5','2024-05-15','S2','CV DUA','SJ-5',0,0), ('BT','B6','2024-05-15','S1','PT SATU',NULL,-200,0);"
        u" CALL SimpanJurnal_Pembelian('B4'); UPDATE tr_beli_m SET TglBatal = '2024-05-16' WHERE NoBeli = 'B4';"
        // A payment of two purchases by three means, two of them to the cash
        // account, paying 50 more than it settles.
        u" INSERT INTO tr_bayarbeli_m (NoBayarB,TglBayarB,KodeSupp) VALUES ('P2','2024-05-21','S3');"
        u" INSERT INTO tr_scrbayarbeli (NoBayarB,ItemSBayarB,TransBeli,NoBeli,Nilai) VALUES"
        u" ('P2',1,'BT','B3',300), ('P2',2,'BT','B2',100);"
        u" INSERT INTO tr_bayarbeli_d (NoBayarB,ItemDBayarB,KodeByr,Bank,Nilai) VALUES"
        u" ('P2',1,'TUNAI','',300), ('P2',2,'GIRO','',100), ('P2',3,'TRF','111001',50);"
        // The first payment's journal validated, its rows with a division;
        // the cashier's day journal with a row more than its day has and a
        // division on its first; a new cashier's day.
        u" UPDATE tjurnal_m SET Status_Val = '1', Tanggal = Tgl_validasi WHERE Nobukti_Rtl = 'P1';"
        u" UPDATE tjurnal_d SET Divisi = 'TOKO' WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Nobukti_Rtl = 'P1');"
        u" INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)"
        u" SELECT 2024, Tgl_validasi, No_bukti, 6, '111001', 5, 5, NULL, 'JK' FROM tjurnal_m WHERE Nobukti_Rtl = 'kasir';"
        u" UPDATE tjurnal_d SET Divisi = 'GUDANG' WHERE Row_id = 1"
        u" AND No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Nobukti_Rtl = 'kasir');"
        u" INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, kasir, Nilai) VALUES ('JR','S4','2024-05-12','kasir3',0);"
        u" INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, Harga, Disc, Jml, HargaAvg) VALUES"
        u" ('JR','S4',1,'X',900,50,2,500);"
        u" UPDATE tr_jualr_d SET Jml = 0 WHERE NoJualR = 'S3';"
        // A purchase moved to another day after its journal was written.
        u" UPDATE tr_beli_m SET TglBeli = '2024-05-13 08:00:00' WHERE NoBeli = 'B1';"
        u" CREATE TABLE nomor_awal AS SELECT * FROM tb_nomor"_s);

    // The single-document writers over the rows the form lists, in a
    // transaction rolled back; the counters of the numbers put back.
    const RebuildSettings settings = readRebuildSettings(conn());
    const RebuildFilter may{{2024, 5, 1}, {2024, 5, 31}, {}};
    QStringList single;
    {
        db::Transaction tx(conn());
        for (const RebuildKind kind : {RebuildKind::Retail, RebuildKind::Purchase, RebuildKind::Payment}) {
            db::Query list(conn(), rebuildSourceSql(kind));
            bindRebuildSource(list, kind, may);
            list.open();
            QString last;
            for (const RebuildRow &r : rebuildRows(list)) {
                if (kind == RebuildKind::Retail) {
                    const auto lines = retailDayLines({r.beli, r.jual, r.diskon}, settings.accounts);
                    const QString text = retailDayDescription(r.date, r.partner);
                    JournalWriter(conn()).write(
                        lines.empty() ? JournalWriter::Action::DeleteMaster : JournalWriter::Action::Insert,
                        {settings.retailCode, r.partner, r.date, text, r.partner, true, text, {}}, lines);
                } else if (r.number != last) {
                    conn().exec(u"CALL %1(%2)"_s.arg(kind == RebuildKind::Purchase ? u"SimpanJurnal_Pembelian"_s
                                                                                : u"SimpanJurnal_BayarBeli"_s,
                                                      conn().quote(r.number)));
                }
                last = r.number;
            }
        }
        single = storedBooks(conn());
    }
    // A draw that rolled back keeps its place in the running count, so the
    // count is emptied too: it goes on from the numbers the saves recorded.
    branch->exec(u"DELETE FROM tb_nomor; INSERT INTO tb_nomor SELECT * FROM nomor_awal; DELETE FROM tb_nomor_jalan"_s);
    ASSERT_TRUE(single.filter(u"BT-B3"_s).size() == 1 && single.filter(u"|S3"_s).size() == 1) << single.join(u'\n').toStdString();

    auto &form = open<TFUpdateAutoJurnal>();
    for (QRadioButton *kind : {form.rbJual, form.rbBeli, form.rbBayarBeli})
        rebuild(form, kind);
    EXPECT_EQ(messageTexts().filter(u"..!"_s), QStringList());
    const QStringList atOnce = storedBooks(conn());
    EXPECT_EQ(atOnce, single);
    for (qsizetype i = 0; i < std::min(atOnce.size(), single.size()); ++i)
        if (atOnce[i] != single[i]) {
            ADD_FAILURE() << "first difference: " << atOnce[i].toStdString() << " against " << single[i].toStdString();
            break;
        }
}

// An account a kind's journals need and the settings or the chart lack
// stops the run with the same refusal as a single document's journal, and
// nothing is written.
TEST_F(JournalRebuildTest, AnAccountMissingStopsTheRunAsItStopsASingleJournal)
{
    struct Case {
        const char *setting;
        QRadioButton *TFUpdateAutoJurnal::*kind;
    };
    for (const Case c : {Case{"Kas", &TFUpdateAutoJurnal::rbJual}, Case{"PersediaanBarang", &TFUpdateAutoJurnal::rbBeli},
                         Case{"MasterSupplier", &TFUpdateAutoJurnal::rbBayarBeli}}) {
        SCOPED_TRACE(c.setting);
        const QString setting = QString::fromLatin1(c.setting);
        branch->exec(u"UPDATE tm_setupall SET NilaiChar = '999999' WHERE Groups = 'AutoJurnal' AND SubGroups = %1;"
                     u" DELETE FROM tjurnal_d WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Nobukti_Rtl"
                     u" IN ('kasir', 'B2'));"
                     u" DELETE FROM tjurnal_m WHERE Nobukti_Rtl IN ('kasir', 'B2')"_s.arg(branch->quote(setting)));
        const QString before = books();
        auto &form = open<TFUpdateAutoJurnal>();
        clearMessages();
        rebuild(form, form.*c.kind);
        EXPECT_EQ(messageTexts(), (QStringList{u"Yakin Insert atau Update Jurnal ..?"_s,
                                               u"Akun AutoJurnal '%1' belum diisi / tidak ada di perkiraan tahun 2024"_s.arg(
                                                   setting)}));
        EXPECT_EQ(books(), before);
        form.closeForm();
        branch->exec(u"UPDATE tm_setupall SET NilaiChar = %1 WHERE Groups = 'AutoJurnal' AND SubGroups = %2"_s.arg(
            branch->quote(setting == u"Kas"_s ? u"111001"_s : setting == u"PersediaanBarang"_s ? u"113001"_s : u"211"_s),
            branch->quote(setting)));
    }
}

// A run whose rows reach into a closed posting period is refused with the
// period's message and writes nothing.
TEST_F(JournalRebuildTest, ARunIntoAClosedPeriodIsRefusedAndWritesNothing)
{
    branch->exec(u"DELETE FROM tjurnal_d WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Nobukti_Rtl = 'B2');"
                 u" DELETE FROM tjurnal_m WHERE Nobukti_Rtl = 'B2';"
                 u" INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2024-05-12', 'Ya')"_s);
    const QString before = books();
    auto &form = open<TFUpdateAutoJurnal>();
    rebuild(form, form.rbBeli);
    EXPECT_EQ(messageTexts(), (QStringList{u"Yakin Insert atau Update Jurnal ..?"_s,
                                           u"Tanggal 12-05-2024 berada dalam periode yang sudah diposting (s/d 12-05-2024)."
                                           u" Transaksi tidak dapat disimpan atau dihapus."_s}));
    EXPECT_EQ(books(), before);
    // Once the period is open again, the run goes through.
    branch->exec(u"DELETE FROM tm_posting"_s);
    clearMessages();
    rebuild(form, form.rbBeli);
    EXPECT_TRUE(books().contains(u"BT/B2 2024-05-13"_s)) << books().toStdString();
}

TEST_F(JournalRebuildTest, PostedJournalsAmongTheRowsStopTheRunBeforeItWrites)
{
    branch->exec(u"UPDATE tjurnal_m SET Pst = 1 WHERE Nobukti_Rtl = 'B1';"
                 u" DELETE FROM tjurnal_d WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Nobukti_Rtl = 'B2');"
                 u" DELETE FROM tjurnal_m WHERE Nobukti_Rtl = 'B2'"_s);
    const QString before = books();
    auto &form = open<TFUpdateAutoJurnal>();
    rebuild(form, form.rbBeli);
    EXPECT_EQ(messageTexts(),
              (QStringList{u"Yakin Insert atau Update Jurnal ..?"_s,
                           u"No Pembelian : BT-B1, di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"_s}));
    EXPECT_EQ(books(), before);
}

// The day journals and the payments are checked as the purchases are: the
// posted one is named and nothing is written.
TEST_F(JournalRebuildTest, APostedDayJournalOrPaymentStopsItsKindsRun)
{
    struct Case {
        const char *name;
        QString posted; // the journal marked posted: its Nobukti_Rtl and Tgl_validasi
        QDate date;
        QRadioButton *TFUpdateAutoJurnal::*kind;
        QString named;
    };
    const Case cases[] = {
        {"the day of a cashier", u"kasir"_s, {2024, 5, 10}, &TFUpdateAutoJurnal::rbJual,
         retailDayDescription({2024, 5, 10}, u"kasir"_s)},
        {"a payment", u"P1"_s, {2024, 5, 20}, &TFUpdateAutoJurnal::rbBayarBeli, u"No Pembayaran Pembelian : YB-P1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        branch->exec(u"UPDATE tjurnal_m SET Pst = 0; UPDATE tjurnal_m SET Pst = 1 WHERE Nobukti_Rtl = %1"
                     u" AND Tgl_validasi = '%2'"_s.arg(branch->quote(c.posted), c.date.toString(u"yyyy-MM-dd"_s)));
        const QString before = books();
        auto &form = open<TFUpdateAutoJurnal>();
        clearMessages();
        rebuild(form, form.*c.kind);
        EXPECT_EQ(messageTexts(), (QStringList{u"Yakin Insert atau Update Jurnal ..?"_s,
                                               c.named + u", di Jurnal Sudah Diposting, Data Tidak Dapat Di Update"
                                                         u" atau Delete ..!"_s}));
        EXPECT_EQ(books(), before);
        form.closeForm();
    }
}

TEST_F(JournalRebuildTest, ARunWaitsForAnotherRunOnTheBranchAndWritesNothingWhileItHolds)
{
    branch->exec(u"DELETE FROM tjurnal_d WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Nobukti_Rtl = 'B2');"
                 u" DELETE FROM tjurnal_m WHERE Nobukti_Rtl = 'B2'"_s);
    const QString before = books();
    const std::vector<RebuildRow> rows{{QDate(2024, 5, 13), u"S2"_s, u"B2"_s, u"SJ-2"_s, rp("500"), {}, {}}};
    const auto yes = [](const QString &) { return true; };
    const RebuildSettings settings = readRebuildSettings(conn());
    // Another PC's run of the same rows, caught just before its commit: a
    // run started meanwhile waits for it, then refuses, writing nothing.
    db::Connection other(branch->params());
    other.connect();
    QString refused = u"<not run>"_s, meanwhile;
    other.setBeforeCommitHook([&] {
        refused = testsupport::refusal([&] { rebuildJournals(conn(), RebuildKind::Purchase, rows, settings, yes, 1); });
        meanwhile = books();
    });
    EXPECT_EQ(rebuildJournals(other, RebuildKind::Purchase, rows, settings, yes, 1).outcome,
              app::DocumentSaveResult::Saved);
    other.setBeforeCommitHook({});
    EXPECT_EQ(refused, u"Update Auto Jurnal Sedang Dijalankan di Komputer Lain, Coba Lagi Nanti ..!"_s);
    EXPECT_EQ(meanwhile, before);
    const QString written = books();
    EXPECT_TRUE(written.contains(u"BT/B2 2024-05-13"_s)) << written.toStdString();
    // Once it has ended, the run goes through and writes the same journal.
    EXPECT_EQ(rebuildJournals(conn(), RebuildKind::Purchase, rows, settings, yes, 1).outcome,
              app::DocumentSaveResult::Saved);
    EXPECT_EQ(books(), written);
}

TEST_F(JournalRebuildTest, BadInputIsRefusedOrChangesNothing)
{
    const QString before = books();
    auto &form = open<TFUpdateAutoJurnal>();
    // F9 before any display.
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Tidak Ada Data Yang Di Update, Tekan Display Dahulu ..!"_s});
    // A reversed range.
    clearMessages();
    form.dbTanggal->setValue({2024, 5, 31});
    form.dbTanggal1->setValue({2024, 5, 1});
    click(u"btnDisplay"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Tanggal Awal Lebih Besar dari s/d Tanggal ..!"_s});
    // A kind with no rows in the range.
    clearMessages();
    form.dbTanggal->setValue({2024, 6, 1});
    form.dbTanggal1->setValue({2024, 6, 30});
    form.rbBayarBeli->setChecked(true);
    click(u"btnDisplay"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Tidak Ada Data Yang Di Update, Tekan Display Dahulu ..!"_s});
    EXPECT_EQ(books(), before);
}

} // namespace

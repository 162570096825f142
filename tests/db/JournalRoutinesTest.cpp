// The automatic journals the database writes for its documents, against the
// real server: every kind saved, changed (with a new date), and deleted,
// with exactly one balanced journal while the document exists and its rows
// as the kind books them; posted journals refusing, unbalanced rows
// refused, the switch, the account refusal, divisions, and bad input.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include "support/Journal.h"
#include "support/TestDatabase.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using db::Connection;
using testsupport::scalar;

namespace {

// One branch database serves the whole suite: SetUpTestSuite fills it once, and each test opens
// its own connection to it and adds documents under numbers that no other test here uses.
// Committed rows stay for the tests that follow, so settings a later test relies on have to be put
// back, by a rollback or a delete. The helpers turn a document's journal into one line of text, so
// a test compares header, rows and the absence of a second journal in a single step.
class JournalRoutinesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // params() reads this name, so the branch must exist and be stored before the connection
        // below is opened.
        database = testsupport::createBranchDatabase(u"journals"_s);
        Connection c(params());
        // The account codes here have six digits, three and three: master 112000 has the prefix
        // 112 and the running part 000. That is why a new customer's account is later expected as
        // 112002 and the two-desks test looks for codes starting with 112.
        c.exec(u"INSERT INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 3)"_s);
        // The chart is kept per year, so the accounts have to exist in both years the documents
        // fall in. 2026 is left without a chart on purpose:
        // MissingAccountsStopTheSaveWithTheSettingNamed uses it as the year where no account can
        // be found.
        for (int year : {2024, 2025}) {
            // arg() replaces every %1 in the text, so one call puts the year into all the rows.
            // The two partner masters, 112000 and 211000, are the rows with Sub_perk 'False';
            // accounts of single partners are added beneath them.
            c.exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
                   " (%1,'111001','Kas','True',1,'D',''), (%1,'111002','Bank','True',1,'D',''),"
                   " (%1,'112000','Piutang Dagang','False',1,'D',''), (%1,'113001','Persediaan','True',1,'D',''),"
                   " (%1,'113002','Persediaan Gudang 2','True',1,'D',''), (%1,'211000','Hutang Dagang','False',2,'K',''),"
                   " (%1,'212001','PPN Keluaran','True',2,'K',''), (%1,'411001','Penjualan','True',4,'K',''),"
                   " (%1,'411002','Diskon Penjualan','True',4,'D',''), (%1,'411003','Retur Penjualan','True',4,'D',''),"
                   " (%1,'421001','Pendapatan Lain','True',4,'K',''), (%1,'511001','Hpp','True',5,'D',''),"
                   " (%1,'611001','Beban Bahan','True',6,'D',''), (%1,'611002','Selisih Stock','True',6,'D','')"_s
                       .arg(year));
        }
        // the partners of the kinds' fixtures already have their accounts (2024 only)
        c.exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
               " (2024,'112001','Piutang Dagang Toko maju','True',2,'D','C1'),"
               " (2024,'211001','Hutang Dagang Pt sumber','True',2,'K','S1')"_s);
        // C1 already has account 112001 for 2024, while C9 has none in any year; the partner test
        // needs both states. Giving C9 an account here would take away its case of a newly created
        // one.
        c.exec(u"INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C1','TOKO MAJU'), ('C9','toko baru')"_s);
        c.exec(u"INSERT INTO tm_supplier (KodeSupp, NamaSupp) VALUES ('S1','PT SUMBER')"_s);
        // The AutoJurnal rows say which account each part of a journal is booked on. Only GD2 has
        // a stock account of its own, 113002; goods in GD have no AkunGudang row and are expected
        // on PersediaanBarang, 113001. There is no 'Aktif' row, and the journals are expected to
        // be written without one. 'Trans Bayar Jual' supplies YJ, the code under which customer
        // payments are looked up.
        c.exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
               " ('AutoJurnal','Kas','111001'), ('AutoJurnal','Hpp','511001'), ('AutoJurnal','PendapatanDiskon','411002'),"
               " ('AutoJurnal','PersediaanBarang','113001'), ('AutoJurnal','PendapatanPenjualan','411001'),"
               " ('AutoJurnal','PendapatanLain','421001'), ('AutoJurnal','MasterSupplier','211000'),"
               " ('AutoJurnal','MasterCustomer','112000'), ('AutoJurnal','PPNKeluaran','212001'),"
               " ('AutoJurnal','ReturPenjualan','411003'), ('AkunGudang','GD2','113002'),"
               " ('Divisi','BANGUNAN',''), ('Trans Bayar Jual','1','YJ')"_s);
        // Ties division BANGUNAN to warehouse GD2. Together with the warehouse name inserted next,
        // this lets the division test pass 'Gudang Dua' and expect BANGUNAN.
        c.exec(u"UPDATE tm_setupall SET KetNilai = 'GD2' WHERE Groups = 'Divisi' AND SubGroups = 'BANGUNAN'"_s);
        // tm_gudang lies in the shared database and not in the branch, so the insert has to name
        // that database.
        c.exec(u"INSERT INTO %1.tm_gudang (Cabang, KodeGD, NamaGD) VALUES ('PUSAT','GD2','Gudang Dua')"_s.arg(
            testsupport::sharedDatabase()));
        c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg) VALUES ('BRG1','Barang','PCS',25)"_s);
    }

    static db::ConnectionParams params() { return testsupport::paramsFor(database); }

    // The document's journals: "<No_bukti> <Tgl_validasi> <Tanggal> <Status_Val>: <rows>" per header, rows
    // "<Kode_perk> D|K <amount>" in Row_id order, headers joined by " | "; empty when none.
    static QString journal(Connection &c, const QString &code, const QString &number)
    {
        // The filter has no date in it. If a document moved to another day and its old journal
        // stayed behind, both would be found and the text would hold two headers joined by " | ",
        // so comparing with a single header also proves that there is just one journal.
        QStringList texts;
        for (const testsupport::Journal &j : testsupport::journals(
                 c, u"m.Jns_jurnal = 'JK' AND m.Sandi_Trans_Id = :k AND m.Nobukti_Rtl = :n"_s, {{u"k"_s, code}, {u"n"_s, number}}))
            texts << j.number + u' ' + j.date + u' ' + j.entered + u' ' + j.status + u": "_s + j.postings();
        return texts.join(u" | "_s);
    }

    // Journals whose lines do not balance, or whose rows do not number 1..n.
    static QString unbalanced(Connection &c)
    {
        // Looks through the whole of tjurnal_d, so it also covers journals left by earlier tests.
        // Rows numbered 1, 2, 4 are caught because the highest number, 4, differs from the count,
        // 3. GROUP_CONCAT gives NULL when no group is left, and IFNULL turns that into the empty
        // text the tests compare with.
        return scalar(c, u"SELECT IFNULL(GROUP_CONCAT(No_bukti), '') FROM (SELECT No_bukti FROM tjurnal_d"
                         " GROUP BY Jns_jurnal, No_bukti, Tanggal"
                         " HAVING SUM(Debet) <> SUM(Kredit) OR MAX(Row_id) <> COUNT(*) OR MIN(Row_id) <> 1) x"_s);
    }

    // Runs a script of one or more statements and returns the error text, or an empty string when
    // it went through. The server stops at the first failing statement, so a COMMIT at the end of
    // the script is not reached after an error. On success nothing is ended here: a script without
    // its own COMMIT leaves its transaction open.
    static QString failure(Connection &c, const QString &sql)
    {
        try {
            c.exec(sql);
        } catch (const db::Error &e) {
            if (c.inTransaction())
                c.rollback();
            // The scripts start their transaction inside their own SQL text, so a plain ROLLBACK
            // is sent whatever inTransaction() answered; with no transaction open it does nothing.
            // Without it the checks that follow on this connection would still see the rows of the
            // refused save.
            c.exec(u"ROLLBACK"_s);
            return e.message();
        }
        return QString();
    }

    static inline QString database;
};

// sql holds statements separated by semicolons. In a save step the last one has to be the CALL of
// the journal routine, with no semicolon after it and none inside it, because the test cuts off
// the text behind the last semicolon to run the routine once more.
struct Step {
    const char *sql;
    const char *rows;   // the journal's rows after the step; "" = no journal
    const char *date;   // its Tgl_validasi, nullptr when no journal
};

// One document kind with the three stages it is taken through. The stages build on each other:
// change updates the rows that save inserted, and del removes them under the date that change gave
// the document.
struct Kind {
    const char *name;
    // Used twice: as the journal's Sandi_Trans_Id when it is looked up, and as the first part of
    // the expected journal number.
    const char *code;
    const char *number;
    // For the wholesale invoice, sales are 2 x 100 + 50 = 250, discounts 10 + 5% of 200 = 20, the
    // addition 20 and the tax 25, which make up the total of 275. Cash 100 and card 50 leave 125
    // on the customer's account. Cost is 2 x 60 + 30 = 150. Both sides add up to 445.
    Step save;
    // In the wholesale invoice the first line goes from 2 to 3 units: sales 350, discounts 10 + 15
    // = 25, cost 180 + 30 = 210, tax 34.5 and a total of 379.5. The payments stay at 150, so the
    // customer's row becomes 229.5.
    Step change;        // new date and amounts
    // Ends with the CALL that removes the journal, again without a semicolon after it, since that
    // last statement is run a second time on its own. Where the routine takes a date, it is the
    // one from the change step.
    const char *del;    // the document's delete with its journal routine
};

// One table for every document kind the database journals. The change step
// always moves the document to another date: its journal follows with the
// same number.
const Kind kKinds[] = {
    {"wholesale invoice", "JT", "J0001",
     {"INSERT INTO tr_jual_m (TransJual,NoJual,TglJual,KodeCust,NamaCust,DiscRp,Tambahan,Nilai,BayarTunai,BayarCard,BankPerkiraan)"
      " VALUES ('JT','J0001','2024-03-05 10:00:00','C1','TOKO MAJU',10,20,275,100,50,'111002');"
      "INSERT INTO tr_jual_d (TransJual,NoJual,ItemJual,KodeBrg,KodeGd,Jml,Konv,Harga,Disc,HargaAvg) VALUES"
      " ('JT','J0001',1,'BRG1','GD',2,1,100,5,60), ('JT','J0001',2,'BRG1','GD',1,1,50,0,30);"
      "CALL SimpanJurnal_JualGrosir('J0001')",
      "112001 D 125; 111001 D 100; 111002 D 50; 411002 D 20; 511001 D 150; 411001 K 250; 421001 K 20; 212001 K 25; "
      "113001 K 150",
      "2024-03-05"},
     {"UPDATE tr_jual_m SET TglJual = '2024-03-06', Nilai = 379.5 WHERE NoJual = 'J0001';"
      "UPDATE tr_jual_d SET Jml = 3 WHERE NoJual = 'J0001' AND ItemJual = 1;"
      "CALL SimpanJurnal_JualGrosir('J0001')",
      "112001 D 229.5; 111001 D 100; 111002 D 50; 411002 D 25; 511001 D 210; 411001 K 350; 421001 K 20; "
      "212001 K 34.5; 113001 K 210",
      "2024-03-06"},
     "DELETE FROM tr_jual_d WHERE NoJual = 'J0001'; DELETE FROM tr_jual_m WHERE NoJual = 'J0001';"
     "CALL DeleteJurnal_JualGrosir('J0001','2024-03-06')"},
    {"purchase", "BT", "B0001",
     {"INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp,NamaSupp,NoSJ,Nilai,BayarTunai)"
      " VALUES ('BT','B0001','2024-03-05','S1','PT SUMBER','SJ-9',1100,100);"
      "CALL SimpanJurnal_Pembelian('B0001')",
      "113001 D 1100; 211001 K 1000; 111001 K 100", "2024-03-05"},
     {"UPDATE tr_beli_m SET TglBeli = '2024-04-01', Nilai = 2200, BayarTunai = 0 WHERE NoBeli = 'B0001';"
      "CALL SimpanJurnal_Pembelian('B0001')",
      "113001 D 2200; 211001 K 2200", "2024-04-01"},
     "DELETE FROM tr_beli_m WHERE NoBeli = 'B0001'; CALL DeleteJurnal_Pembelian('B0001','2024-04-01')"},
    {"sales return", "RJ", "R0001",
     {"INSERT INTO tr_retjual_m (TransRetJ,NoRetJ,TglRetJ,KodeCust,NoJual,DiscRp,Tambahan,Nilai)"
      " VALUES ('RJ','R0001','2024-03-07','C1','J0001',0,0,104.5);"
      "INSERT INTO tr_retjual_d (TransRetJ,NoRetJ,ItemRetJ,KodeBrg,KodeGd,Jml,Konv,Harga,Disc,HargaAVG)"
      " VALUES ('RJ','R0001',1,'BRG1','GD',1,1,100,5,60);"
      "CALL SimpanJurnal_ReturGrosir('R0001')",
      "411003 D 95; 212001 D 9.5; 112001 K 104.5; 113001 D 60; 511001 K 60", "2024-03-07"},
     // two units of a box of 2: DPP counts the factor, the cost does not
     {"UPDATE tr_retjual_m SET TglRetJ = '2024-03-08', Nilai = 418 WHERE NoRetJ = 'R0001';"
      "UPDATE tr_retjual_d SET Jml = 2, Konv = 2, HargaAVG = 120 WHERE NoRetJ = 'R0001';"
      "CALL SimpanJurnal_ReturGrosir('R0001')",
      "411003 D 380; 212001 D 38; 112001 K 418; 113001 D 240; 511001 K 240", "2024-03-08"},
     "DELETE FROM tr_retjual_d WHERE NoRetJ = 'R0001'; DELETE FROM tr_retjual_m WHERE NoRetJ = 'R0001';"
     "CALL DeleteJurnal_ReturGrosir('R0001')"},
    {"purchase return", "RB", "RB001",
     {"INSERT INTO tr_retbeli_m (TransRetB,NoRetB,TglRetB,KodeSupp,NoBeli,Nilai)"
      " VALUES ('RB','RB001','2024-03-08','S1','B0001',300);"
      "CALL SimpanJurnal_ReturBeli('RB001')",
      "211001 D 300; 113001 K 300", "2024-03-08"},
     {"UPDATE tr_retbeli_m SET TglRetB = '2024-03-09', Nilai = 330 WHERE NoRetB = 'RB001';"
      "CALL SimpanJurnal_ReturBeli('RB001')",
      "211001 D 330; 113001 K 330", "2024-03-09"},
     "DELETE FROM tr_retbeli_m WHERE NoRetB = 'RB001'; CALL DeleteJurnal_ReturBeli('RB001')"},
    // the means exceed the allocations by 0.5: the difference is the rounding row
    {"customer payment", "YJ", "P0001",
     {"INSERT INTO tr_bayarjual_m (NoBayarJ,TglBayarJ,KodeCust) VALUES ('P0001','2024-03-09','C1');"
      "INSERT INTO tr_bayarjual_d (NoBayarJ,ItemDBayarJ,KodeByr,Bank,Nilai) VALUES"
      " ('P0001',1,'TUNAI','',100.5), ('P0001',2,'TRF','111002',200);"
      "INSERT INTO tr_scrbayarjual (NoBayarJ,ItemSBayarJ,TransJual,NoJual,Nilai) VALUES ('P0001',1,'JT','J0001',300);"
      "CALL SimpanJurnal_BayarJual('P0001')",
      "111001 D 100.5; 111002 D 200; 112001 K 300; 421001 K 0.5", "2024-03-09"},
     {"UPDATE tr_bayarjual_m SET TglBayarJ = '2024-03-10' WHERE NoBayarJ = 'P0001';"
      "DELETE FROM tr_bayarjual_d WHERE NoBayarJ = 'P0001' AND ItemDBayarJ = 1;"
      "UPDATE tr_scrbayarjual SET Nilai = 200 WHERE NoBayarJ = 'P0001';"
      "CALL SimpanJurnal_BayarJual('P0001')",
      "111002 D 200; 112001 K 200", "2024-03-10"},
     "DELETE FROM tr_bayarjual_d WHERE NoBayarJ = 'P0001'; DELETE FROM tr_scrbayarjual WHERE NoBayarJ = 'P0001';"
     "DELETE FROM tr_bayarjual_m WHERE NoBayarJ = 'P0001'; CALL DeleteJurnal_BayarJual('P0001')"},
    {"stock correction", "KR", "K0001",
     {"INSERT INTO tr_koreksistc_m (NoKoreksi,TglKoreksi,KodePerk,JenisKoreksi,Keterangan)"
      " VALUES ('K0001','2024-03-10','611002','Tambah','opname');"
      "INSERT INTO tr_koreksistc_d (NoKoreksi,ItemDet,KodeBrg,SelisihLebih,SelisihKurang,Harga,KodeGd)"
      " VALUES ('K0001',1,'BRG1',2,0,50,'GD');"
      "CALL SimpanJurnal_Koreksi('K0001','611002','Tambah')",
      "113001 D 100; 611002 K 100", "2024-03-10"},
     {"UPDATE tr_koreksistc_m SET TglKoreksi = '2024-03-11', JenisKoreksi = 'Kurang' WHERE NoKoreksi = 'K0001';"
      "UPDATE tr_koreksistc_d SET SelisihLebih = 0, SelisihKurang = 3 WHERE NoKoreksi = 'K0001';"
      "CALL SimpanJurnal_Koreksi('K0001','611002','Kurang')",
      "611002 D 150; 113001 K 150", "2024-03-11"},
     "DELETE FROM tr_koreksistc_d WHERE NoKoreksi = 'K0001'; DELETE FROM tr_koreksistc_m WHERE NoKoreksi = 'K0001';"
     "CALL DeleteJurnal_Koreksi('K0001')"},
    {"warehouse transfer", "MG", "M0001",
     {"INSERT INTO tr_pindahgd_m (NoPindahGd,TglPindahGd,KodeGDAsal,KodeGDTujuan) VALUES ('M0001','2024-03-11','GD','GD2');"
      "INSERT INTO tr_pindahgd_d (NoPindahGd,ItemDet,KodeBrg,KodeGdAsal,KodeGdTujuan,Jumlah,Konv,HargaAVG,HargaJual,TotalAVG,TotalJual)"
      " VALUES ('M0001',1,'BRG1','GD','GD2',4,1,25,30,100,120);"
      "CALL SimpanJurnal_MutasiGD('M0001')",
      "113002 D 120; 113001 K 100; 421001 K 20", "2024-03-11"},
     {"UPDATE tr_pindahgd_m SET TglPindahGd = '2024-03-12' WHERE NoPindahGd = 'M0001';"
      "UPDATE tr_pindahgd_d SET HargaJual = 25, TotalJual = 100 WHERE NoPindahGd = 'M0001';"
      "CALL SimpanJurnal_MutasiGD('M0001')",
      "113002 D 100; 113001 K 100", "2024-03-12"},
     "DELETE FROM tr_pindahgd_d WHERE NoPindahGd = 'M0001'; DELETE FROM tr_pindahgd_m WHERE NoPindahGd = 'M0001';"
     "CALL DeleteJurnal_MutasiGD('M0001','2024-03-12')"},
    {"production result", "HP", "PR001",
     {"INSERT INTO tr_hasilproduksi_m (TransProd,NoProduksi,TglProduksi,KodeProduk,NamaProduk,Nilai,JmlProduksi,KodeGD)"
      " VALUES ('HP','PR001','2024-03-12','BRG1','Roti',300,10,'GD2');"
      "INSERT INTO tr_hasilproduksi_d (TransProd,NoProduksi,ItemBrg,KodeBrg,KodeGd,Jml,Konv,Harga,Total)"
      " VALUES ('HP','PR001',1,'BRG1','GD',8,1,25,200), ('HP','PR001',2,'BRG1','GD',4,1,25,100);"
      "CALL SimpanJurnal_Produksi('PR001')",
      "113002 D 300; 113001 K 300", "2024-03-12"},
     {"UPDATE tr_hasilproduksi_m SET TglProduksi = '2024-03-13', Nilai = 330 WHERE NoProduksi = 'PR001';"
      "UPDATE tr_hasilproduksi_d SET Total = 230 WHERE NoProduksi = 'PR001' AND ItemBrg = 1;"
      "CALL SimpanJurnal_Produksi('PR001')",
      "113002 D 330; 113001 K 330", "2024-03-13"},
     "DELETE FROM tr_hasilproduksi_d WHERE NoProduksi = 'PR001'; DELETE FROM tr_hasilproduksi_m WHERE NoProduksi = 'PR001';"
     "CALL DeleteJurnal_Produksi('PR001','2024-03-13')"},
    {"raw-material issue", "BB", "BB001",
     {"INSERT INTO tr_bbKeluar_m (Transbb,Nobb,Tglbb,KodeBeban) VALUES ('BB','BB001','2024-03-13','611001');"
      "INSERT INTO tr_bbKeluar_d (Transbb,Nobb,Itembb,KodeBrg,KodeGd,Jml,Konv,HargaAvg)"
      " VALUES ('BB','BB001',1,'BRG1','GD',2,1,25), ('BB','BB001',2,'BRG1','GD2',1,1,40);"
      "CALL SimpanJurnal_BahanKeluar('BB001','')",
      "611001 D 90; 113001 K 50; 113002 K 40", "2024-03-13"},
     // the account passed wins over the header's
     {"UPDATE tr_bbKeluar_m SET Tglbb = '2024-03-14' WHERE Nobb = 'BB001';"
      "CALL SimpanJurnal_BahanKeluar('BB001','611002')",
      "611002 D 90; 113001 K 50; 113002 K 40", "2024-03-14"},
     "DELETE FROM tr_bbKeluar_d WHERE Nobb = 'BB001'; DELETE FROM tr_bbKeluar_m WHERE Nobb = 'BB001';"
     "CALL HapusJurnal_BahanKeluar('BB001')"},
};

// Takes each kind through save, repeated save, validation, change of date and amounts, delete and
// repeated delete, reading the journal back after each run of a routine except the last, where
// only the absence of an error is checked.
TEST_F(JournalRoutinesTest, EveryKindKeepsOneBalancedJournalFromSaveToDelete)
{
    Connection c(params());
    // A kind's document is gone before the next kind starts. The sales return and the customer
    // payment therefore name invoice J0001 after it was deleted, and the purchase return names
    // B0001 in the same way: their journals have to come out right without the document they refer
    // to.
    for (const Kind &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const QString code = QString::fromLatin1(kind.code);
        const QString number = QString::fromLatin1(kind.number);

        c.exec(u"START TRANSACTION; "_s + QString::fromLatin1(kind.save.sql) + u"; COMMIT"_s);
        const QString first = journal(c, code, number);
        const QString no = first.section(u' ', 0, 0);
        // A new journal carries the document's date as Tgl_validasi, an empty Tanggal and status
        // 0. The number is taken from the text itself, so this line checks the rest and the next
        // one checks the number.
        EXPECT_EQ(first, u"%1 %2 0000-00-00 0: %3"_s.arg(no, QString::fromLatin1(kind.save.date),
                                                         QString::fromLatin1(kind.save.rows)));
        // The number is the code, the date as ddMMyy and a counter: JT050324001 for the invoice of
        // 2024-03-05. The counter is 001 because no other test saves a document of the same code
        // on that day; a new fixture sharing code and date would shift it.
        EXPECT_EQ(no, code + QDate::fromString(QString::fromLatin1(kind.save.date), Qt::ISODate).toString(u"ddMMyy"_s)
                          + u"001"_s);

        // saved again unchanged: the same journal
        c.exec(u"START TRANSACTION; "_s + QString::fromLatin1(kind.save.sql).section(u';', -1) + u"; COMMIT"_s);
        // Only the CALL was run again, as the inserts would fail or double the document. The
        // routine has to replace the rows it wrote before: appending them would change the text,
        // and so would a second header.
        EXPECT_EQ(journal(c, code, number), first);

        // validated, then changed with a new date: same number, still validated, moved to the new date
        c.exec(u"UPDATE tjurnal_m SET Tanggal = Tgl_validasi, Status_Val = '1' WHERE No_bukti = '%1'"_s.arg(no));
        // The journal was marked as validated on its old date just before, so this change has to
        // carry over both the status and the Tanggal set there.
        c.exec(u"START TRANSACTION; "_s + QString::fromLatin1(kind.change.sql) + u"; COMMIT"_s);
        const QString date = QString::fromLatin1(kind.change.date);
        // The new date is expected twice, as Tgl_validasi and as Tanggal, while the number keeps
        // the day it was first given: JT050324001 stays, though the journal is now dated
        // 2024-03-06.
        EXPECT_EQ(journal(c, code, number),
                  u"%1 %2 %2 1: %3"_s.arg(no, date, QString::fromLatin1(kind.change.rows)));
        EXPECT_EQ(unbalanced(c), QString());
        // the months kept of the validated journal, taken out of its old
        // month and into the new one, are its lines
        EXPECT_EQ(testsupport::consistencyBreaks(c).filter(u"JurnalBulan|"_s), QStringList()) << "changed";
        // The comparison above would also pass if no monthly figures were kept at all. This makes
        // sure the new month really has some; the purchase, which moves from March to April, also
        // tests a change of month.
        EXPECT_NE(scalar(c, u"SELECT COUNT(*) FROM tjurnal_bulan WHERE Tahun = YEAR('%1') AND Bulan = MONTH('%1')"
                            u" AND Debet <> 0"_s.arg(date)),
                  u"0"_s);

        c.exec(u"START TRANSACTION; "_s + QString::fromLatin1(kind.del) + u"; COMMIT"_s);
        EXPECT_EQ(journal(c, code, number), QString()) << "deleted";
        // The deleted journal had been validated, so its amounts have to leave the monthly figures
        // together with its lines.
        EXPECT_EQ(testsupport::consistencyBreaks(c).filter(u"JurnalBulan|"_s), QStringList()) << "deleted";
        // a second delete finds nothing and does nothing
        EXPECT_EQ(failure(c, QString::fromLatin1(kind.del).section(u';', -1)), QString());
    }
}

// An invoice of one line (2 x 100 at cost 60), cash, with a journal.
QString invoice(const QString &number, const QString &date, const QString &cust = u"C1"_s, const QString &total = u"200"_s)
{
    // No payment columns are filled, so the whole total falls on the customer's account: 200 there
    // against sales of 200, and cost 2 x 60 = 120 against stock. The default total equals 2 x 100,
    // which leaves no tax. The text ends without a semicolon, so callers put one before the next
    // statement.
    return u"INSERT INTO tr_jual_m (TransJual,NoJual,TglJual,KodeCust,NamaCust,Nilai) VALUES ('JT','%1','%2','%3','TOKO BARU',%4);"
           "INSERT INTO tr_jual_d (TransJual,NoJual,ItemJual,KodeBrg,KodeGd,Jml,Konv,Harga,Disc,HargaAvg)"
           " VALUES ('JT','%1',1,'BRG1','GD',2,1,100,0,60)"_s.arg(number, date, cust, total);
}

// Each attempt changes or deletes the document first and calls the routine afterwards, as a save
// does. The refusal therefore comes when the document's rows are already altered, and they must
// return to their old state too.
TEST_F(JournalRoutinesTest, PostedJournalRefusesEveryChangeAndTheWholeSaveRollsBack)
{
    Connection c(params());
    c.exec(u"START TRANSACTION; "_s + invoice(u"J0100"_s, u"2024-05-02"_s) + u"; CALL SimpanJurnal_JualGrosir('J0100'); COMMIT"_s);
    c.exec(u"START TRANSACTION; INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp,NamaSupp,Nilai)"
           " VALUES ('BT','B0100','2024-05-02','S1','PT SUMBER',500); CALL SimpanJurnal_Pembelian('B0100'); COMMIT"_s);
    // Sets the posted mark directly in the journal header. It comes after both journals are
    // committed, since the routines would have refused to write them otherwise.
    c.exec(u"UPDATE tjurnal_m SET Pst = 1 WHERE Nobukti_Rtl IN ('J0100','B0100')"_s);
    const QString invoiceJournal = journal(c, u"JT"_s, u"J0100"_s);
    const QString purchaseJournal = journal(c, u"BT"_s, u"B0100"_s);
    // Guards the comparisons below: had no journal been written, they would compare empty with
    // empty and pass.
    ASSERT_NE(invoiceJournal, QString());

    const QString inv = u"No Penjualan Grosir : JT-J0100, di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"_s;
    const QString pur = u"No Pembelian : BT-B0100, di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"_s;
    const struct {
        const char *sql;
        // A reference to inv or pur above, so both have to be declared before the table and live
        // as long as it does.
        const QString &message;
    } cases[] = {
        {"UPDATE tr_jual_m SET Nilai = 999 WHERE NoJual = 'J0100'; CALL SimpanJurnal_JualGrosir('J0100')", inv},
        {"UPDATE tr_jual_m SET Nilai = 999 WHERE NoJual = 'J0100'; CALL SimpanJurnal_JualGrosir_Divisi('J0100','BANGUNAN')", inv},
        {"UPDATE tr_jual_m SET TglBatal = '2024-05-03' WHERE NoJual = 'J0100'; CALL SimpanJurnal_JualGrosir('J0100')", inv},
        {"DELETE FROM tr_jual_d WHERE NoJual = 'J0100'; DELETE FROM tr_jual_m WHERE NoJual = 'J0100';"
         " CALL DeleteJurnal_JualGrosir('J0100','2024-05-02')", inv},
        {"UPDATE tr_beli_m SET Nilai = 999 WHERE NoBeli = 'B0100'; CALL SimpanJurnal_Pembelian('B0100')", pur},
        {"DELETE FROM tr_beli_m WHERE NoBeli = 'B0100'; CALL DeleteJurnal_Pembelian('B0100','2024-05-02')", pur},
    };
    for (const auto &k : cases) {
        // The script has no COMMIT because it is expected to fail, and failure() then rolls it
        // back. If a routine let the change through, the transaction would stay open and the
        // checks below, on the same connection, would see the altered rows.
        EXPECT_EQ(failure(c, u"START TRANSACTION; "_s + QString::fromLatin1(k.sql)), k.message) << k.sql;
        // CONCAT makes the text on the server, with the column's four decimals, hence 200.0000.
        // The purchase below is read as a plain value and arrives as 500. The dash stands for an
        // empty TglBatal, so the attempted cancellation has to be undone as well.
        EXPECT_EQ(scalar(c, u"SELECT CONCAT(Nilai, ' ', IFNULL(TglBatal, '-')) FROM tr_jual_m WHERE NoJual = 'J0100'"_s),
                  u"200.0000 -"_s) << k.sql;
        EXPECT_EQ(scalar(c, u"SELECT Nilai FROM tr_beli_m WHERE NoBeli = 'B0100'"_s), u"500"_s) << k.sql;
        EXPECT_EQ(journal(c, u"JT"_s, u"J0100"_s), invoiceJournal) << k.sql;
        EXPECT_EQ(journal(c, u"BT"_s, u"B0100"_s), purchaseJournal) << k.sql;
    }
}

TEST_F(JournalRoutinesTest, RowsAreCollectedByTheRulesAndAnUnbalancedSetIsRefused)
{
    Connection c(params());
    // 0 dropped, a negative amount on the other side, same account and side summed, first appearance first
    c.exec(u"START TRANSACTION; CALL jrn_Mulai(); CALL jrn_Baris('111001','D',60); CALL jrn_Baris('421001','K',0);"
           " CALL jrn_Baris('411001','D',-100); CALL jrn_Baris('111001','D',40);"
           " CALL jrn_Selesai('ZZ','X0001','2024-05-03','uji',NULL,'Uji'); COMMIT"_s);
    const QString stored = journal(c, u"ZZ"_s, u"X0001"_s);
    // 60 + 40 are summed to 100 on 111001, the zero on 421001 is gone, and -100 debit on 411001
    // became 100 credit. The 001 holds only while this is the first ZZ journal of 2024-05-03 in
    // the database; the two tests below use the same code and date and have to run later.
    EXPECT_EQ(stored, u"ZZ030524001 2024-05-03 0000-00-00 0: 111001 D 100; 411001 K 100"_s);

    // unbalanced by a cent, over an existing journal: refused, the journal as it was
    EXPECT_EQ(failure(c, u"START TRANSACTION; CALL jrn_Mulai(); CALL jrn_Baris('111001','D',100);"
                         " CALL jrn_Baris('411001','K',99.99); CALL jrn_Selesai('ZZ','X0001','2024-05-03','uji',NULL,'Uji')"_s),
              u"Jurnal ZZ030524001 tidak balance"_s);
    // The refused set was meant for the same document, so this shows that the rows stored earlier
    // came through the attempt unharmed.
    EXPECT_EQ(journal(c, u"ZZ"_s, u"X0001"_s), stored);
    // a new one names the document
    EXPECT_EQ(failure(c, u"START TRANSACTION; CALL jrn_Mulai(); CALL jrn_Baris('111001','D',100);"
                         " CALL jrn_Selesai('ZZ','X0002','2024-05-03','uji',NULL,'Uji')"_s),
              u"Jurnal ZZ-X0002 tidak balance"_s);
    EXPECT_EQ(journal(c, u"ZZ"_s, u"X0002"_s), QString());
}

// A PC's session writes journal after journal all day, each emptying the
// row set first. The set is a heap table, which frees the deleted rows at
// once; an InnoDB temporary table keeps them (purge never visits temporary
// tables), so every later journal of the session read through all of them.
TEST_F(JournalRoutinesTest, TheRowSetOfASessionFreesItsRowsForTheNextJournal)
{
    Connection c(params());
    // The same document is written three times in one session. Had rows of the earlier rounds
    // remained in the set, 111001 would come to 10 + 20 + 30 = 60 in the last journal and not 30.
    for (const char *amount : {"10", "20", "30"})
        c.exec(u"START TRANSACTION; CALL jrn_Mulai(); CALL jrn_Baris('111001','D',%1); CALL jrn_Baris('411001','K',%1);"
               " CALL jrn_Selesai('ZZ','X0100','2024-05-03','uji',NULL,'Uji'); COMMIT"_s.arg(QLatin1StringView(amount)));
    // Only the end of the text is compared, because the counter in the number depends on the other
    // ZZ journals of that day.
    EXPECT_TRUE(journal(c, u"ZZ"_s, u"X0100"_s).endsWith(u": 111001 D 30; 411001 K 30"_s))
        << journal(c, u"ZZ"_s, u"X0100"_s).toStdString();
    // A temporary table can be seen only by the session that created it, so this has to run on the
    // connection that wrote the journals. The second column of the answer holds the CREATE
    // statement, where the engine is named.
    db::Query q(c, u"SHOW CREATE TABLE tmp_jrn_baris"_s);
    q.open();
    EXPECT_TRUE(q.field(1).asString().contains(u"ENGINE=MEMORY"_s)) << q.field(1).asString().toStdString();
}

// Every journal written asks several times whether its document has one
// already: the look-up builds no temporary table on the server, whether the
// journal is there or not.
TEST_F(JournalRoutinesTest, LookingUpADocumentsJournalBuildsNoTemporaryTable)
{
    Connection c(params());
    c.exec(u"START TRANSACTION; CALL jrn_Mulai(); CALL jrn_Baris('111001','D',5); CALL jrn_Baris('411001','K',5);"
           " CALL jrn_Selesai('ZZ','X0200','2024-05-03','uji',NULL,'Uji'); COMMIT"_s);
    // The counter belongs to the session and goes up with each temporary table the server builds
    // for it. Reading it through information_schema may build some too, which has to be
    // subtracted.
    const auto created = [&] {
        return scalar(c, u"SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS"
                         " WHERE VARIABLE_NAME = 'CREATED_TMP_TABLES'"_s)
            .toLongLong();
    };
    // The two variables are set from left to right, so first is read before the second call. With
    // nothing run in between, the difference is what one reading adds.
    const qint64 first = created(), reading = created() - first; // what reading the figure itself builds
    const qint64 before = created();
    // Asks once for a document with a journal and once for one without. DO evaluates the calls
    // without returning rows, so no result set adds to the count.
    c.exec(u"DO jrn_Ada('ZZ','X0200'), jrn_Ada('ZZ','X0201')"_s);
    // If one reading adds 1, the difference must be 1 here as well; a single temporary table built
    // by the look-ups would make it 2.
    EXPECT_EQ(created() - before, reading);
}

TEST_F(JournalRoutinesTest, SwitchedOffTheRoutinesWriteAndRemoveNothing)
{
    Connection c(params());
    c.exec(u"START TRANSACTION; "_s + invoice(u"J0110"_s, u"2024-05-04"_s) + u"; CALL SimpanJurnal_JualGrosir('J0110'); COMMIT"_s);
    const QString kept = journal(c, u"JT"_s, u"J0110"_s);
    // Committed at once, so it applies to the script below. J0110 got its journal before this,
    // which gives the update and the delete something they must leave alone.
    c.exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal','Aktif','N')"_s);
    c.exec(u"START TRANSACTION; "_s + invoice(u"J0111"_s, u"2024-05-04"_s) + u"; CALL SimpanJurnal_JualGrosir('J0111');"
           " UPDATE tr_jual_m SET Nilai = 300 WHERE NoJual = 'J0110'; CALL SimpanJurnal_JualGrosir_Divisi('J0110','X');"
           " CALL DeleteJurnal_JualGrosir('J0110','2024-05-04'); COMMIT"_s);
    // The later tests share this database and expect journals to be written, so the switch must
    // not stay behind.
    c.exec(u"DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal' AND SubGroups = 'Aktif'"_s);
    EXPECT_EQ(journal(c, u"JT"_s, u"J0111"_s), QString());
    // The invoice now says 300, but its journal still shows 200 and was not deleted either:
    // switched off, the routines neither refresh nor remove.
    EXPECT_EQ(journal(c, u"JT"_s, u"J0110"_s), kept);
}

TEST_F(JournalRoutinesTest, MissingAccountsStopTheSaveWithTheSettingNamed)
{
    Connection c(params());
    const struct {
        // A statement that spoils one setting, or DO 0 where the settings stay intact and the year
        // alone causes the refusal.
        const char *before; // changes the settings inside the transaction
        const char *date;
        const char *message;
    } cases[] = {
        {"DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal' AND SubGroups = 'Hpp'", "2024-05-05",
         "Akun AutoJurnal 'Hpp' belum diisi / tidak ada di perkiraan tahun 2024"},
        {"UPDATE tm_setupall SET NilaiChar = '' WHERE Groups = 'AutoJurnal' AND SubGroups = 'PendapatanPenjualan'",
         "2024-05-05", "Akun AutoJurnal 'PendapatanPenjualan' belum diisi / tidak ada di perkiraan tahun 2024"},
        {"UPDATE tm_setupall SET NilaiChar = '999999' WHERE Groups = 'AutoJurnal' AND SubGroups = 'MasterCustomer'",
         "2024-05-05", "Akun AutoJurnal 'MasterCustomer' belum diisi / tidak ada di perkiraan tahun 2024"},
        // a year without a chart
        {"DO 0", "2026-01-02", "Akun AutoJurnal 'MasterCustomer' belum diisi / tidak ada di perkiraan tahun 2026"},
    };
    for (const auto &k : cases) {
        // The setting is changed inside the transaction that fails, so the rollback in failure()
        // restores it together with removing the invoice. That is why the cases can use J0120
        // again and again, each starting from intact settings.
        EXPECT_EQ(failure(c, u"START TRANSACTION; %1; "_s.arg(QString::fromLatin1(k.before))
                                 + invoice(u"J0120"_s, QString::fromLatin1(k.date))
                                 + u"; CALL SimpanJurnal_JualGrosir('J0120')"_s),
                  QString::fromLatin1(k.message));
        EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tr_jual_m WHERE NoJual = 'J0120'"_s), u"0"_s) << k.message;
        EXPECT_EQ(journal(c, u"JT"_s, u"J0120"_s), QString()) << k.message;
    }
    // an added setting left out falls back: no "ReturPenjualan" books on "PendapatanPenjualan"
    c.exec(u"START TRANSACTION; DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal' AND SubGroups = 'ReturPenjualan';"
           " INSERT INTO tr_retjual_m (TransRetJ,NoRetJ,TglRetJ,KodeCust,Nilai) VALUES ('RJ','R0120','2024-05-05','C1',100);"
           " INSERT INTO tr_retjual_d (TransRetJ,NoRetJ,ItemRetJ,KodeBrg,Jml,Konv,Harga,HargaAVG) VALUES ('RJ','R0120',1,'BRG1',1,1,100,0);"
           " CALL SimpanJurnal_ReturGrosir('R0120')"_s);
    // Read inside the open transaction, on the connection that deleted the setting. The return is
    // booked on 411001, where the setting would have given 411003. Its cost is 0 and its total
    // equals its price, so no stock, cost or tax rows appear.
    EXPECT_EQ(journal(c, u"RJ"_s, u"R0120"_s).section(u": "_s, 1), u"411001 D 100; 112001 K 100"_s);
    // Brings the ReturPenjualan setting back and drops return R0120; nothing of this case is
    // committed.
    c.exec(u"ROLLBACK"_s);
}

TEST_F(JournalRoutinesTest, PartnerAccountsAreFoundCopiedOrCreated)
{
    Connection c(params());
    c.exec(u"START TRANSACTION; "_s + invoice(u"J0130"_s, u"2024-05-06"_s, u"C9"_s)
           + u"; CALL SimpanJurnal_JualGrosir('J0130');"_s + invoice(u"J0131"_s, u"2025-01-06"_s)
           + u"; CALL SimpanJurnal_JualGrosir('J0131');"
             " INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp,Nilai) VALUES ('BT','B0130','2024-05-06','',70);"
             " CALL SimpanJurnal_Pembelian('B0130'); COMMIT"_s);
    // a new customer: the next number under the master's prefix, named after the customer
    EXPECT_EQ(journal(c, u"JT"_s, u"J0130"_s).section(u": "_s, 1).section(u';', 0, 0), u"112002 D 200"_s);
    // The name is the master account's, followed by the customer's with only its first letter in
    // upper case. The code 112002 follows from 112001 being taken by C1, so tests that add
    // customers have to run after this one.
    EXPECT_EQ(scalar(c, u"SELECT CONCAT_WS('|', Tahun, Nama_perk, Sub_perk, Neraca, DK, Master_kode) FROM mperkiraan"
                        " WHERE Kode_perk = '112002'"_s),
              u"2024|Piutang Dagang Toko baru|True|2|D|C9"_s);
    // a customer of an earlier year: the account carried into the document's year
    EXPECT_EQ(journal(c, u"JT"_s, u"J0131"_s).section(u": "_s, 1).section(u';', 0, 0), u"112001 D 200"_s);
    // The fixture has 112001 for 2024 only, so 2025 can only come from saving J0131. The code
    // stays the same in both years.
    EXPECT_EQ(scalar(c, u"SELECT GROUP_CONCAT(Tahun ORDER BY Tahun) FROM mperkiraan WHERE Kode_perk = '112001'"_s),
              u"2024,2025"_s);
    // no supplier: the master account
    EXPECT_EQ(journal(c, u"BT"_s, u"B0130"_s).section(u": "_s, 1), u"113001 D 70; 211000 K 70"_s);
}

// Two desks saving the first documents of two new customers at once: the
// second does not wait for the first desk's new account, nor take its number.
TEST_F(JournalRoutinesTest, NewPartnersOfTwoDesksGetAccountsOfTheirOwn)
{
    Connection first(params());
    Connection second(params());
    // Both sessions are driven from one thread, and the first commits only after the second has
    // asked. If the second had to wait for a lock, only the timeout could end it, so it is cut to
    // one second.
    second.exec(u"SET SESSION innodb_lock_wait_timeout = 1"_s);
    first.exec(u"START TRANSACTION"_s);
    // The new account is left uncommitted, which is the state the second desk has to cope with.
    const QString mine = scalar(first, u"SELECT jrn_AkunPartner('MasterCustomer', 'C21', 'toko satu', 2024)"_s);
    second.exec(u"START TRANSACTION"_s);
    QString theirs;
    try {
        theirs = scalar(second, u"SELECT jrn_AkunPartner('MasterCustomer', 'C22', 'toko dua', 2024)"_s);
        second.exec(u"COMMIT"_s);
    } catch (const db::Error &e) {
        second.exec(u"ROLLBACK"_s);
        // Keeps the error text in place of the account, so the check below fails and prints the
        // reason, such as a lock timeout.
        theirs = e.message();
    }
    first.exec(u"COMMIT"_s);
    EXPECT_TRUE(mine.startsWith(u"112"_s)) << mine.toStdString();
    EXPECT_TRUE(theirs.startsWith(u"112"_s)) << theirs.toStdString();
    EXPECT_NE(mine, theirs);
    // Each code has to belong to its own customer. It is read after both commits, so neither
    // account is hidden from the first session.
    EXPECT_EQ(scalar(first, u"SELECT GROUP_CONCAT(Master_kode ORDER BY Master_kode) FROM mperkiraan"
                            " WHERE Kode_perk IN (%1, %2)"_s.arg(first.quote(mine), first.quote(theirs))),
              u"C21,C22"_s);
}

TEST_F(JournalRoutinesTest, DivisionsAreJournalDivisionsAndThePlainRoutineKeepsThem)
{
    Connection c(params());
    c.exec(u"INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp,NamaSupp,Nilai) VALUES ('BT','B0140','2024-05-07','S1','PT',80)"_s);
    // DISTINCT gives a single name only if all the rows of the journal carry the same division.
    // GROUP_CONCAT leaves out NULLs, so they are replaced by a visible mark; otherwise rows
    // without a division would go unnoticed next to rows with one.
    auto divisions = [&c] {
        return scalar(c, u"SELECT GROUP_CONCAT(DISTINCT IFNULL(d.Divisi, '<null>')) FROM tjurnal_d d JOIN tjurnal_m m"
                         " ON m.Jns_jurnal = d.Jns_jurnal AND m.No_bukti = d.No_bukti AND m.Tgl_validasi = d.Tanggal"
                         " WHERE m.Nobukti_Rtl = 'B0140'"_s);
    };
    // The order matters, since each call rewrites the journal left by the one before. The third
    // case expects BANGUNAN only because the second has just stored it, while the same call in the
    // first case finds no journal and gives no division.
    const struct {
        const char *call;
        const char *division;
    } cases[] = {
        {"CALL SimpanJurnal_Pembelian('B0140')", "<null>"},
        {"CALL SimpanJurnal_Pembelian_Divisi('B0140','Gudang Dua')", "BANGUNAN"}, // a warehouse name
        {"CALL SimpanJurnal_Pembelian('B0140')", "BANGUNAN"},                      // kept by the line-delete path
        {"CALL SimpanJurnal_Pembelian_Divisi('B0140','Lain')", "Lain"},            // neither: as given
        {"CALL SimpanJurnal_Pembelian_Divisi('B0140','BANGUNAN')", "BANGUNAN"},    // a division
    };
    for (const auto &k : cases) {
        c.exec(QString::fromLatin1(k.call));
        EXPECT_EQ(divisions(), QString::fromLatin1(k.division)) << k.call;
    }
}

TEST_F(JournalRoutinesTest, TheUserIsTheSessionsUserNameElseTheDatabaseAccount)
{
    Connection c(params());
    c.exec(u"INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp,Nilai) VALUES ('BT','B0150','2024-05-08','S1',10)"_s);
    c.exec(u"SET @UserName = 'budi'; CALL SimpanJurnal_Pembelian('B0150')"_s);
    EXPECT_EQ(scalar(c, u"SELECT `User` FROM tjurnal_m WHERE Nobukti_Rtl = 'B0150'"_s), u"budi"_s);
    c.exec(u"SET @UserName = NULL; CALL SimpanJurnal_Pembelian('B0150')"_s);
    // With the variable empty the routine has to put in the account the session logged in with,
    // given here without a host part.
    EXPECT_EQ(scalar(c, u"SELECT `User` FROM tjurnal_m WHERE Nobukti_Rtl = 'B0150'"_s), params().user);

    // the program's connection sets it after login, and again after the session was lost
    c.setSessionVariable(u"UserName"_s, u"siti"_s);
    {
        // The session is killed from a second connection, so c knows nothing of it until it next
        // talks to the server. A session variable dies with its session.
        Connection admin(params());
        admin.exec(u"KILL %1"_s.arg(c.threadId()));
    }
    // Has to bring the connection back and set UserName again. If it only reconnected, the journal
    // below would carry the database account and not siti.
    c.ping();
    c.exec(u"CALL SimpanJurnal_Pembelian('B0150')"_s);
    EXPECT_EQ(scalar(c, u"SELECT `User` FROM tjurnal_m WHERE Nobukti_Rtl = 'B0150'"_s), u"siti"_s);
}

TEST_F(JournalRoutinesTest, BadInputStopsClearlyOrDoesWhatTheDocumentSays)
{
    Connection c(params());
    // Closes the time up to the end of 2023. The row stays in the database, but the other
    // documents of these tests are dated 2024 or later, so they lie outside the closed period.
    c.exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2023-12-31', 'Ya')"_s);
    const struct {
        const char *sql;
        const char *error;   // "" = no error
        const char *code;
        const char *number;
        const char *rows;    // the document's journal rows afterwards; "" = none
    } cases[] = {
        {"CALL SimpanJurnal_JualGrosir('NOPE')", "No Penjualan Grosir : NOPE tidak ada ..!", "JT", "NOPE", ""},
        {"CALL SimpanJurnal_Pembelian_Divisi('NOPE','X')", "No Pembelian : NOPE tidak ada ..!", "BT", "NOPE", ""},
        {"CALL SimpanJurnal_Koreksi('NOPE','611002','Tambah')", "No Koreksi Stock : NOPE tidak ada ..!", "KR", "NOPE", ""},
        {"CALL DeleteJurnal_JualGrosir('NOPE','2024-05-09')", "", "JT", "NOPE", ""},
        // nothing to book
        {"INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp,Nilai) VALUES ('BT','B0160','2024-05-09','S1',0);"
         " CALL SimpanJurnal_Pembelian('B0160')", "", "BT", "B0160", ""},
        // a negative value books the other way round
        {"INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp,Nilai) VALUES ('BT','B0161','2024-05-09','S1',-100);"
         " CALL SimpanJurnal_Pembelian('B0161')", "", "BT", "B0161", "113001 K 100; 211001 D 100"},
        // a closed period: the script's check stops it before the journal
        {"INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp,Nilai) VALUES ('BT','B0162','2023-12-20','S1',50);"
         " CALL CekTglPosting('2023-12-20'); CALL SimpanJurnal_Pembelian('B0162')",
         "Tanggal 20-12-2023 berada dalam periode yang sudah diposting (s/d 31-12-2023). Transaksi tidak dapat disimpan atau dihapus.",
         "BT", "B0162", ""},
        // a document without a date
        {"INSERT INTO tr_beli_m (TransBeli,NoBeli,KodeSupp,Nilai) VALUES ('BT','B0163','S1',50);"
         " CALL SimpanJurnal_Pembelian('B0163')", "No Pembelian : BT-B0163 tidak mempunyai tanggal ..!", "BT", "B0163", ""},
    };
    for (const auto &k : cases) {
        // The scripts end with COMMIT, so those without an error really store their document. In
        // the others the server stops before the COMMIT, and failure() rolls back what had been
        // inserted.
        const QString error = failure(c, u"START TRANSACTION; "_s + QString::fromLatin1(k.sql) + u"; COMMIT"_s);
        EXPECT_EQ(error, QString::fromLatin1(k.error)) << k.sql;
        // Only the rows are compared, without number and date. B0160 with value 0 gives neither an
        // error nor a journal, and -100 on B0161 turns the usual debit on stock into a credit of
        // 100.
        EXPECT_EQ(journal(c, QString::fromLatin1(k.code), QString::fromLatin1(k.number)).section(u": "_s, 1),
                  QString::fromLatin1(k.rows)) << k.sql;
    }
    // The two purchases were inserted before the statement that failed, so finding none shows that
    // the rollback covered the document and not just its journal.
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tr_beli_m WHERE NoBeli IN ('B0162','B0163')"_s), u"0"_s);
    EXPECT_EQ(unbalanced(c), QString());
}

// Supplier and toll payments read the payment tables of the purchasing
// schema; until a branch has them the case waits.
TEST_F(JournalRoutinesTest, SupplierAndTollPaymentsBookTheirMeansAndAllocations)
{
    Connection c(params());
    // All six tables have to be there, because the script below fills both kinds of payment; with
    // any of them absent the test is skipped and not failed.
    if (scalar(c, u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"
                  " AND TABLE_NAME IN ('tr_bayarbeli_m','tr_bayarbeli_d','tr_scrbayarbeli','tr_bayarbelimaklon_m',"
                  " 'tr_bayarbelimaklon_d','tr_scrbayarbelimaklon')"_s)
        != u"6"_s)
        GTEST_SKIP() << "the payment tables are not loaded";
    // Supplies YB, the code the supplier payment's journal is numbered with and looked up by.
    c.exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Trans Bayar Beli','1','YB')"_s);
    c.exec(u"START TRANSACTION;"
           " INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp,NoSJ,Nilai) VALUES ('BT','B0170','2024-05-10','S1','SJ-1',100),"
           "  ('BT','B0171','2024-05-10','S1','SJ-2',50);"
           " INSERT INTO tr_bayarbeli_m (NoBayarB,TglBayarB,KodeSupp) VALUES ('PB001','2024-05-11','S1');"
           " INSERT INTO tr_scrbayarbeli (NoBayarB,ItemSBayarB,TransBeli,NoBeli,Nilai) VALUES ('PB001',1,'BT','B0170',100), ('PB001',2,'BT','B0171',50);"
           " INSERT INTO tr_bayarbeli_d (NoBayarB,ItemDBayarB,KodeByr,Bank,Nilai) VALUES ('PB001',1,'TUNAI','',100), ('PB001',2,'TRF','111002',49.5);"
           " CALL SimpanJurnal_BayarBeli('PB001');"
           " INSERT INTO tr_bayarbelimaklon_m (NoBayarB,TglBayarB,KodeSupp) VALUES ('PM001','2024-05-12','S1');"
           " INSERT INTO tr_scrbayarbelimaklon (NoBayarB,ItemSBayarB,NoBeliMaklon,Nilai) VALUES ('PM001',1,'BM1',80);"
           " INSERT INTO tr_bayarbelimaklon_d (NoBayarB,ItemDBayarB,KodeByr,Bank,Nilai) VALUES ('PM001',1,'TUNAI','',80);"
           " CALL SimpanJurnal_BayarBeliMaklon('PM001'); COMMIT"_s);
    // The allocations 100 + 50 = 150 are taken off the supplier's account, while the means come to
    // 100 + 49.5 = 149.5. The missing 0.5 goes to 421001 as a credit, which makes both sides 150.
    EXPECT_EQ(journal(c, u"YB"_s, u"PB001"_s), u"YB110524001 2024-05-11 0000-00-00 0: 211001 D 150; 111001 K 100; 111002 K 49.5; 421001 K 0.5"_s);
    // The description lists the delivery note numbers of both purchases paid, which are found
    // through the allocation rows, not in the payment itself.
    EXPECT_EQ(scalar(c, u"SELECT Keterangan FROM tjurnal_m WHERE Nobukti_Rtl = 'PB001'"_s),
              u"Pembayaran Pembelian No: YB-PB001, No. Nota: SJ-1, SJ-2"_s);
    // no "HutangMaklon" account: the supplier master account
    EXPECT_EQ(journal(c, u"YM"_s, u"PM001"_s), u"YM120524001 2024-05-12 0000-00-00 0: 211000 D 80; 111001 K 80"_s);
    // The supplier payment loses its header before its journal is removed, while the toll payment
    // is still there when its routine is called: removing a journal must work in both states.
    c.exec(u"START TRANSACTION; DELETE FROM tr_bayarbeli_m WHERE NoBayarB = 'PB001'; CALL DeleteJurnal_BayarBeli('PB001');"
           " CALL DeleteJurnal_BayarBeliMaklon('PM001'); COMMIT"_s);
    EXPECT_EQ(journal(c, u"YB"_s, u"PB001"_s), QString());
    EXPECT_EQ(journal(c, u"YM"_s, u"PM001"_s), QString());
    EXPECT_EQ(unbalanced(c), QString());
}

} // namespace

// Office inventory against the real server: what the database keeps of the
// receipt and issue documents (the lines' quantities, the FIFO remainders,
// the header's total and entry time, the status history), and the journals
// the validation makes and removes through functions.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include "support/EventBeside.h"
#include "support/Journal.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using db::Connection;
using testsupport::scalar;

namespace {

class OfficeInventoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = testsupport::createBranchDatabase(u"officeinv"_s);
        Connection c(params());
        c.exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
               " (2024,'111001','Kas','True',1,'D',''), (2024,'113001','Persediaan','True',1,'D',''),"
               " (2024,'114001','Persediaan Sparepart','True',1,'D',''), (2024,'611001','Beban Rusak','True',6,'D',''),"
               " (2024,'611005','Beban Sparepart','True',6,'D','')"_s);
        c.exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
               " ('AutoJurnal','Kas','111001'), ('AutoJurnal','PersediaanBarang','113001'),"
               " ('AutoJurnal','BebanBarangRusak','611001'), ('AutoJurnal','PersediaanSparepart','114001'),"
               " ('AutoJurnal','BebanSparepart','611005')"_s);
    }

    static db::ConnectionParams params() { return testsupport::paramsFor(database); }

    static QString failure(Connection &c, const QString &sql)
    {
        try {
            c.exec(sql);
        } catch (const db::Error &e) {
            c.exec(u"ROLLBACK"_s);
            return e.message();
        }
        return QString();
    }

    // "<No_bukti> <Tgl_validasi>: <account> D|K <amount>; ..." of the document's journal; empty when none.
    static QString journal(Connection &c, const QString &code, const QString &number)
    {
        QStringList texts;
        for (const testsupport::Journal &j : testsupport::journals(
                 c, u"m.Jns_jurnal = 'JK' AND m.Sandi_Trans_Id = :k AND m.Nobukti_Rtl = :n"_s, {{u"k"_s, code}, {u"n"_s, number}}))
            texts << j.number + u' ' + j.date + u": "_s + j.postings();
        return texts.join(u" | "_s);
    }

    // "<type> <number>/<line> D <debet> K <kredit> S <change> F <fifo>" of an item's lines.
    static QString lines(Connection &c, const QString &item)
    {
        return scalar(c, u"SELECT IFNULL(GROUP_CONCAT(CONCAT_WS(' ', TipeTransaksi, CONCAT(NoTransaksi, '/', NoItem),"
                         " 'D', Debet, 'K', Kredit, 'S', PerubahanStock, 'F', SisaFifo)"
                         " ORDER BY TipeTransaksi DESC, NoTransaksi, NoItem SEPARATOR '; '), '')"
                         " FROM tr_inventaris_d WHERE KodeBrg = :b"_s,
                      {{u"b"_s, item}});
    }

    static inline QString database;
};

// The lines' own columns, the header's total, and a header delete taking
// its own lines along; the FIFO remainders after the recount the program
// (or the event) runs.
TEST_F(OfficeInventoryTest, LinesHeadersAndFifoRemainders)
{
    Connection c(params());
    c.exec(u"INSERT INTO tr_inventaris_m (NoTransaksi, Tipe, TglTransaksi, TipeBarang) VALUES"
           " ('IM24000001','Masuk','2024-04-01','SPAREPART'), ('IM24000002','Masuk','2024-04-02','SPAREPART'),"
           " ('IK24000001','Keluar','2024-04-03','SPAREPART')"_s);
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tr_inventaris_m WHERE TglEntry IS NULL"_s), u"0"_s);
    const struct {
        const char *sql;
        const char *lines; // of item SP-1, after the recount
        const char *totals; // header totals IM1 IM2 IK1
    } steps[] = {
        {"INSERT INTO tr_inventaris_d (TipeTransaksi, NoTransaksi, NoItem, KodeBrg, Jml, Harga, Total) VALUES"
         " ('Masuk','IM24000001',1,'SP-1',2,100,200), ('Masuk','IM24000002',1,'SP-1',5,120,600)",
         "Masuk IM24000001/1 D 2 K 0 S 2 F 2; Masuk IM24000002/1 D 5 K 0 S 5 F 5", "200 600 0"},
        // an issue of 3 takes the oldest receipt's 2 and one of the next
        {"INSERT INTO tr_inventaris_d (TipeTransaksi, NoTransaksi, NoItem, KodeBrg, Jml, Harga, Total) VALUES"
         " ('Keluar','IK24000001',1,'SP-1',3,100,300)",
         "Masuk IM24000001/1 D 2 K 0 S 2 F 0; Masuk IM24000002/1 D 5 K 0 S 5 F 4; Keluar IK24000001/1 D 0 K 3 S -3 F 0",
         "200 600 300"},
        {"UPDATE tr_inventaris_d SET Jml = 1, Total = 100 WHERE NoTransaksi = 'IK24000001'",
         "Masuk IM24000001/1 D 2 K 0 S 2 F 1; Masuk IM24000002/1 D 5 K 0 S 5 F 5; Keluar IK24000001/1 D 0 K 1 S -1 F 0",
         "200 600 100"},
        // an issue of another vehicle only takes receipts of that vehicle (or sharing a document or code)
        {"INSERT INTO tr_inventaris_d (TipeTransaksi, NoTransaksi, NoItem, KodeBrg, Jml, Harga, Total, KodeKendaraan,"
         " NomorSurat, KodeInventaris) VALUES ('Keluar','IK24000001',2,'SP-1',4,120,480,'B1','S9','K9')",
         "Masuk IM24000001/1 D 2 K 0 S 2 F 1; Masuk IM24000002/1 D 5 K 0 S 5 F 5; Keluar IK24000001/1 D 0 K 1 S -1 F 0;"
         " Keluar IK24000001/2 D 0 K 4 S -4 F 0",
         "200 600 580"},
        {"UPDATE tr_inventaris_d SET KodeKendaraan = 'B1' WHERE NoTransaksi = 'IM24000002'",
         "Masuk IM24000001/1 D 2 K 0 S 2 F 1; Masuk IM24000002/1 D 5 K 0 S 5 F 1; Keluar IK24000001/1 D 0 K 1 S -1 F 0;"
         " Keluar IK24000001/2 D 0 K 4 S -4 F 0",
         "200 600 580"},
        // the header delete of the form: its lines of the same kind go too
        {"DELETE FROM tr_inventaris_m WHERE NoTransaksi = 'IK24000001' AND Tipe = 'Keluar'",
         "Masuk IM24000001/1 D 2 K 0 S 2 F 2; Masuk IM24000002/1 D 5 K 0 S 5 F 5", "200 600 -"},
        {"DELETE FROM tr_inventaris_d WHERE NoTransaksi = 'IM24000002'", "Masuk IM24000001/1 D 2 K 0 S 2 F 2", "200 0 -"},
    };
    for (const auto &s : steps) {
        c.exec(QString::fromLatin1(s.sql));
        // the event may have recounted already: the outcome is the same
        c.exec(u"CALL HitungFifoKotor()"_s);
        EXPECT_EQ(lines(c, u"SP-1"_s), QString::fromLatin1(s.lines)) << s.sql;
        EXPECT_EQ(scalar(c, u"SELECT CONCAT_WS(' ', (SELECT IFNULL(MAX(Total), '-') FROM tr_inventaris_m WHERE NoTransaksi = 'IM24000001'),"
                            " (SELECT IFNULL(MAX(Total), '-') FROM tr_inventaris_m WHERE NoTransaksi = 'IM24000002'),"
                            " (SELECT IFNULL(MAX(Total), '-') FROM tr_inventaris_m WHERE NoTransaksi = 'IK24000001'))"_s),
                  QString::fromLatin1(s.totals))
            << s.sql;
    }
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tb_fifo_kotor"_s), u"0"_s);

    // a change of place or holder is kept in the history; other changes are not
    c.exec(u"UPDATE tr_inventaris_d SET Lokasi = 'GUDANG 2', PemegangInventaris = 'BUDI' WHERE NoTransaksi = 'IM24000001';"
           " UPDATE tr_inventaris_d SET Keterangan = 'catatan' WHERE NoTransaksi = 'IM24000001'"_s);
    EXPECT_EQ(scalar(c, u"SELECT GROUP_CONCAT(CONCAT_WS(' ', TglTransaksi, KodeBrg, Lokasi, PemegangInventaris)) FROM tr_statusinventaris"_s),
              u"2024-04-01 SP-1 GUDANG 2 BUDI"_s);
}

// The recount event runs every few seconds beside the clerks' saves. Its body
// run over and over on another session while documents are written and
// recounted on this one: no statement of either meets the other in a
// deadlock or a half-done recount, and the remainders come out right. A
// flag held by an open save is passed over, not waited for, and the other
// items are recounted meanwhile.
TEST_F(OfficeInventoryTest, TheRecountEventGivesWayToSavesAndOtherRecounts)
{
    Connection c(params());
    {
        testsupport::EventBeside event(params(), u"ev_HitungFifoInventaris"_s);
        QString error;
        QStringList wrong;
        try {
            for (int round = 0; round < 25; ++round) {
                const QString item = u"SR-%1"_s.arg(round);
                const QString in1 = u"IM249%1"_s.arg(2 * round, 5, 10, QChar(u'0'));
                const QString in2 = u"IM249%1"_s.arg(2 * round + 1, 5, 10, QChar(u'0'));
                const QString out = u"IK249%1"_s.arg(round, 5, 10, QChar(u'0'));
                c.exec(u"INSERT INTO tr_inventaris_m (NoTransaksi, Tipe, TglTransaksi, TipeBarang) VALUES"
                       " ('%1','Masuk','2024-06-01','SPAREPART'), ('%2','Masuk','2024-06-02','SPAREPART'),"
                       " ('%3','Keluar','2024-06-03','SPAREPART');"
                       " INSERT INTO tr_inventaris_d (TipeTransaksi, NoTransaksi, NoItem, KodeBrg, Jml, Harga, Total) VALUES"
                       " ('Masuk','%1',1,'%4',2,100,200), ('Masuk','%2',1,'%4',5,120,600);"
                       " CALL HitungFifoKotor();"
                       " INSERT INTO tr_inventaris_d (TipeTransaksi, NoTransaksi, NoItem, KodeBrg, Jml, Harga, Total) VALUES"
                       " ('Keluar','%3',1,'%4',3,100,300);"
                       " CALL HitungFifoKotor();"
                       " UPDATE tr_inventaris_d SET Jml = 4, Total = 400 WHERE NoTransaksi = '%3';"
                       " CALL HitungFifoKotor();"_s.arg(in1, in2, out, item));
                const QString expected = u"Masuk %1/1 D 2 K 0 S 2 F 0; Masuk %2/1 D 5 K 0 S 5 F 3; Keluar %3/1 D 0 K 4 S -4 F 0"_s
                                             .arg(in1, in2, out);
                if (const QString got = lines(c, item); got != expected)
                    wrong << got;
                c.exec(u"DELETE FROM tr_inventaris_m WHERE NoTransaksi = '%1' AND Tipe = 'Keluar'; CALL HitungFifoKotor()"_s.arg(out));
                if (const QString got = lines(c, item); !got.endsWith(u"%1/1 D 5 K 0 S 5 F 5"_s.arg(in2)))
                    wrong << got;
            }
        } catch (const db::Error &e) {
            error = e.message();
        }
        event.stop();
        EXPECT_EQ(error, QString());
        EXPECT_EQ(event.error(), QString());
        EXPECT_EQ(wrong, QStringList());
        EXPECT_GT(event.runs(), 0);
    }

    // An item flagged by a save still open, another flagged and committed:
    // the event recounts the second and leaves the first to its next run.
    c.exec(u"INSERT INTO tr_inventaris_m (NoTransaksi, Tipe, TglTransaksi, TipeBarang) VALUES"
           " ('IM24950001','Masuk','2024-07-01','SPAREPART'), ('IK24950001','Keluar','2024-07-02','SPAREPART');"
           " INSERT INTO tr_inventaris_d (TipeTransaksi, NoTransaksi, NoItem, KodeBrg, Jml, Harga, Total) VALUES"
           " ('Masuk','IM24950001',1,'SW-1',3,10,30), ('Masuk','IM24950001',2,'SW-2',3,10,30),"
           " ('Keluar','IK24950001',1,'SW-1',1,10,10)"_s);
    Connection save(params());
    save.exec(u"START TRANSACTION;"
              " INSERT INTO tr_inventaris_d (TipeTransaksi, NoTransaksi, NoItem, KodeBrg, Jml, Harga, Total) VALUES"
              " ('Keluar','IK24950001',2,'SW-2',2,10,20)"_s);
    // were the event to wait for the save's rows, it would give up after this
    Connection event(params());
    const QString block = testsupport::eventBlock(event, u"ev_HitungFifoInventaris"_s);
    event.exec(u"SET SESSION innodb_lock_wait_timeout = 2"_s);
    event.exec(block);
    EXPECT_EQ(lines(c, u"SW-1"_s), u"Masuk IM24950001/1 D 3 K 0 S 3 F 2; Keluar IK24950001/1 D 0 K 1 S -1 F 0"_s);
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tb_fifo_kotor"_s), u"0"_s);
    save.exec(u"COMMIT"_s);
    EXPECT_EQ(scalar(c, u"SELECT GROUP_CONCAT(KodeBrg) FROM tb_fifo_kotor"_s), u"SW-2"_s);
    event.exec(block);
    EXPECT_EQ(lines(c, u"SW-2"_s), u"Masuk IM24950001/2 D 3 K 0 S 3 F 1; Keluar IK24950001/2 D 0 K 2 S -2 F 0"_s);
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tb_fifo_kotor"_s), u"0"_s);
}

TEST_F(OfficeInventoryTest, TheValidationMakesAndRemovesTheJournals)
{
    Connection c(params());
    c.exec(u"INSERT INTO tr_inventaris_m (NoTransaksi, Tipe, TglTransaksi, TipeBarang) VALUES"
           " ('IM24000101','Masuk','2024-05-01','SPAREPART'), ('IK24000101','Keluar','2024-05-03','SPAREPART');"
           " INSERT INTO tr_inventaris_d (TipeTransaksi, NoTransaksi, NoItem, KodeBrg, Jml, Harga, Total) VALUES"
           " ('Masuk','IM24000101',1,'SP-2',4,50,200), ('Masuk','IM24000101',2,'SP-3',1,25.5,25.5),"
           " ('Keluar','IK24000101',1,'SP-2',3,50,150)"_s);
    const struct {
        const char *sql;
        const char *receipt;
        const char *issue;
    } steps[] = {
        {"SELECT SimpanJurnal_InventarisMasuk('IM24000101') Hasil FROM DUAL",
         "IMIM24000101 2024-05-01: 114001 D 225.5; 111001 K 225.5", ""},
        {"SELECT SimpanJurnal_InventarisKeluar('IK24000101') Hasil FROM DUAL",
         "IMIM24000101 2024-05-01: 114001 D 225.5; 111001 K 225.5", "IKIK24000101 2024-05-03: 611005 D 150; 114001 K 150"},
        // made again after a change: the same journal, new amounts and date
        {"UPDATE tr_inventaris_m SET TglTransaksi = '2024-05-02' WHERE NoTransaksi = 'IM24000101';"
         " UPDATE tr_inventaris_d SET Jml = 2, Total = 100 WHERE NoTransaksi = 'IM24000101' AND NoItem = 1;"
         " SELECT SimpanJurnal_InventarisMasuk('IM24000101') Hasil FROM DUAL",
         "IMIM24000101 2024-05-02: 114001 D 125.5; 111001 K 125.5", "IKIK24000101 2024-05-03: 611005 D 150; 114001 K 150"},
        {"SELECT DeleteJurnal_InventarisKeluar('IK24000101') Hasil FROM DUAL",
         "IMIM24000101 2024-05-02: 114001 D 125.5; 111001 K 125.5", ""},
        // removed twice: nothing to do
        {"SELECT DeleteJurnal_InventarisKeluar('IK24000101') Hasil FROM DUAL",
         "IMIM24000101 2024-05-02: 114001 D 125.5; 111001 K 125.5", ""},
    };
    for (const auto &s : steps) {
        EXPECT_EQ(scalar(c, QString::fromLatin1(s.sql)), u"1"_s) << s.sql;
        EXPECT_EQ(journal(c, u"IM"_s, u"IM24000101"_s), QString::fromLatin1(s.receipt)) << s.sql;
        EXPECT_EQ(journal(c, u"IK"_s, u"IK24000101"_s), QString::fromLatin1(s.issue)) << s.sql;
    }

    // refusals leave the journal as it was
    c.exec(u"UPDATE tjurnal_m SET Pst = 1 WHERE Sandi_Trans_Id = 'IM' AND Nobukti_Rtl = 'IM24000101'"_s);
    const QString posted =
        u"No Inventaris Masuk : IM-IM24000101, di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"_s;
    const struct {
        const char *sql;
        QString message;
    } cases[] = {
        {"SELECT SimpanJurnal_InventarisMasuk('IM24000101') Hasil FROM DUAL", posted},
        {"SELECT DeleteJurnal_InventarisMasuk('IM24000101') Hasil FROM DUAL", posted},
        {"SELECT SimpanJurnal_InventarisKeluar('IM24000101') Hasil FROM DUAL", u"No Inventaris Keluar : IM24000101 tidak ada ..!"_s},
    };
    for (const auto &k : cases) {
        EXPECT_EQ(failure(c, QString::fromLatin1(k.sql)), k.message) << k.sql;
        EXPECT_EQ(journal(c, u"IM"_s, u"IM24000101"_s), u"IMIM24000101 2024-05-02: 114001 D 125.5; 111001 K 125.5"_s);
        EXPECT_EQ(journal(c, u"IK"_s, u"IM24000101"_s), QString());
    }

    // switched off: nothing made; a setting left out falls back
    c.exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal','Aktif','N')"_s);
    EXPECT_EQ(scalar(c, u"SELECT SimpanJurnal_InventarisKeluar('IK24000101') Hasil FROM DUAL"_s), u"1"_s);
    EXPECT_EQ(journal(c, u"IK"_s, u"IK24000101"_s), QString());
    c.exec(u"DELETE FROM tm_setupall WHERE SubGroups IN ('Aktif', 'BebanSparepart')"_s);
    EXPECT_EQ(scalar(c, u"SELECT SimpanJurnal_InventarisKeluar('IK24000101') Hasil FROM DUAL"_s), u"1"_s);
    EXPECT_EQ(journal(c, u"IK"_s, u"IK24000101"_s), u"IKIK24000101 2024-05-03: 611001 D 150; 114001 K 150"_s);
}

} // namespace

// Toll manufacturing on the test server: the dispatch to the unit "DSV", the
// unit's side (its receipt of a dispatch and its own dispatch of finished
// goods back), the branch's receipt of those goods and the payment of the
// receipts; stock, journals, open amounts and the refusals of each.

#include "interbranch/BeliMaklon.h"
#include "interbranch/JualMaklon.h"
#include "interbranch/LapMaklon.h"
#include "interbranch/ListMaklon.h"
#include "interbranch/MaklonStore.h"
#include "interbranch/MaklonUnit.h"
#include "interbranch/MutasiCabangStore.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "interbranch/TransBayarBeliMaklon.h"
#include "masterdata/ListBarang.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"

#include "FormSteps.h"

#include "support/Journal.h"
#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace interbranch;
using interbranchtest::setCell;
using testsupport::scalar;

namespace {

// The branch the tests act as. prepareBranch() spells the same name out in its SQL, so the two
// must be changed together.
const QString kCabang = u"MKL-A"_s;

// The tests write amounts as plain numbers and turn them into db::Currency here, so that checks
// such as a difference of 0.01 compare currencies and not doubles.
db::Currency rp(double v)
{
    return db::Currency::fromDouble(v);
}

// The fixture sets up one branch with opening stock in the warehouse GD and the accounts the
// journals post to. Its helpers follow the goods: sendTwo() dispatches raw items, unitSendsBack()
// makes the unit's return, receive() turns that into a receipt, payment() and pay() settle it.
// Each step hands on a document number, which the next one uses to read the stored document. The
// helpers check with EXPECT, so a failed step is reported and the test still runs on.
class MaklonTest : public testsupport::MasterFormTest {
protected:
    MaklonTest() : MasterFormTest(u"mkl"_s) {}

    // GD starts with 100 kg of MK-R at 10,000 and 50 kg of MK-S at 4,000, the figures the stock
    // checks count from. The cloth MK-F has no opening stock and the price 0, so whatever stock
    // and cost the tests read for it comes from the unit's goods.
    void prepareBranch() override
    {
        // The dispatch, receipt and branch tables lie in the shared database, so the rows cleared
        // there are limited to those that name this branch.
        const QString s = testsupport::sharedDatabase();
        // In both pairs the lines go before their headers: the join finds a line's branch through
        // its header, and with the header gone the line would stay behind.
        branch->exec(u"DELETE d FROM `%1`.tr_jualmaklon_d d JOIN `%1`.tr_jualmaklon_m m ON m.NoJualMaklon = d.NoJualMaklon"
                     u" WHERE 'MKL-A' IN (m.CabangAsal, m.CabangTujuan);"
                     u"DELETE FROM `%1`.tr_jualmaklon_m WHERE 'MKL-A' IN (CabangAsal, CabangTujuan);"
                     u"DELETE d FROM `%1`.tr_belimaklon_d d JOIN `%1`.tr_belimaklon_m m ON m.NoBeliMaklon = d.NoBeliMaklon"
                     u" WHERE m.CabangTujuan = 'MKL-A';"
                     u"DELETE FROM `%1`.tr_belimaklon_m WHERE CabangTujuan = 'MKL-A';"
                     u"DELETE FROM `%1`.tm_cabang WHERE Cabang = 'MKL-A';"
                     u"INSERT INTO `%1`.tm_cabang (Cabang, Urut, Produksi, Aktif, DatabaseName, Alamat, Kota) VALUES"
                     u" ('MKL-A', 1, 'Tidak', 'Ya', DATABASE(), 'Jl. Tenun 3', 'Pekalongan');"
                     u"DELETE FROM tm_posting; DELETE FROM tr_scrbayarbelimaklon; DELETE FROM tr_bayarbelimaklon_d;"
                     u"DELETE FROM tr_bayarbelimaklon_m; DELETE FROM tb_nilai_belimaklon;"
                     u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m;"
                     u"DELETE FROM tr_kartustock_new WHERE KodeBrg IN ('MK-R','MK-S','MK-F','MKL-001','MKL-101');"
                     u"DELETE FROM tm_stockbrg WHERE KodeBrg IN ('MK-R','MK-S','MK-F','MKL-001','MKL-101');"
                     u"DELETE FROM mperkiraan WHERE Kode_perk IN ('113001','113003','213001','211000','111001');"
                     u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
                     u" (2025,'113001','Persediaan','True',1,'D',''), (2025,'113003','Persediaan Maklon','True',1,'D',''),"
                     u" (2025,'211000','Hutang Dagang','False',2,'K',''), (2025,'213001','Hutang Maklon','True',2,'K',''),"
                     u" (2025,'111001','Kas Besar','True',1,'D','');"
                     u"DELETE FROM tm_setupall WHERE Groups = 'AkunKodeBayar';"
                     u"DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal' AND SubGroups IN ('PersediaanBarang',"
                     u" 'PersediaanMaklon', 'HutangMaklon', 'MasterSupplier', 'Aktif');"
                     u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
                     u" ('AutoJurnal','PersediaanBarang','113001'), ('AutoJurnal','PersediaanMaklon','113003'),"
                     u" ('AutoJurnal','HutangMaklon','213001'), ('AutoJurnal','MasterSupplier','211000');"
                     u"DELETE FROM tb_saldoawal WHERE KodeBrg IN ('MK-R','MK-S','MK-F','MKL-001','MKL-101');"
                     u"DELETE FROM tm_barang WHERE KodeBrg IN ('MK-R','MK-S','MK-F','MKL-001','MKL-101');"
                     u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg, Aktif, KodeGol) VALUES"
                     u" ('MK-R', 'Benang', 'KG', 10000, 'Y', 'G1'), ('MK-S', 'Pewarna', 'KG', 4000, 'Y', 'G1'),"
                     u" ('MK-F', 'Kain', 'M', 0, 'Y', 'G2'),"
                     // The demo's items, which the README's examples name.
                     u" ('MKL-001', 'BENANG KATUN', 'KG', 45000, 'Y', 'MKL'), ('MKL-101', 'KAIN KATUN WARNA', 'M', 0, 'Y', 'MKL');"
                     u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
                     u" ('MK-R', 'Benang', 'GD', 'KG', 1, 100, 10000), ('MK-S', 'Pewarna', 'GD', 'KG', 1, 50, 4000),"
                     u" ('MKL-001', 'BENANG KATUN', 'GD', 'KG', 1, 200, 45000)"_s.arg(s));
    }

    // Gives the forms the same user, branch and warehouse that the direct store calls get from
    // env() and kCabang, so documents made either way agree.
    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().UserId = u"ADMIN"_s;
        fields().NamaCabang = kCabang;
        fields().KodeGD = u"GD"_s;
        // The clock is fixed to the day dispatch() uses, so dates taken from it do not depend on
        // when the tests run.
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    db::Connection &conn() { return dm().dbMydac; }
    // What the store functions are told about the session. The user given here is the one a saved
    // dispatch carries as its sender, UserIDPengirim.
    static app::ScriptEnvironment env()
    {
        app::ScriptEnvironment e;
        e.UserId = u"ADMIN"_s;
        e.IPAddress = u"127.0.0.1"_s;
        e.KodeGD = u"GD"_s;
        return e;
    }
    // Puts the shared database's name in for %1. The text has to hold %1, since arg() warns about
    // a text without a place for its argument.
    QString q(const QString &sql) { return scalar(conn(), sql.arg(testsupport::sharedDatabase())); }
    // The quantity is read as text with its four decimals, "80.0000", so it is compared exactly
    // and without rounding through a double.
    QString stock(const QString &item)
    {
        return scalar(conn(), u"SELECT CAST(StockAkhir AS CHAR) FROM tm_stockbrg WHERE KodeBrg = :b AND KodeGd = 'GD'"_s,
                      {{u"b"_s, item}});
    }
    // Finds journals by the document's code (JM, BM or YM) and number and joins several with " |
    // ". No journal gives an empty string, which is how the tests see that a delete took the
    // journal along.
    QString journal(const QString &code, const QString &number)
    {
        QStringList texts;
        for (const testsupport::Journal &j : testsupport::journals(
                 conn(), u"m.Sandi_Trans_Id = :k AND m.Nobukti_Rtl = :n"_s, {{u"k"_s, code}, {u"n"_s, number}}))
            texts << j.postings();
        return texts.join(u" | "_s);
    }

    // The name is set to the code, which is why refusals of these lines read "MK-R : MK-R". Price
    // and cost are the same amount, so a dispatch has one value whichever of them is summed.
    static JualMaklonLine line(const QString &code, double jml, double harga)
    {
        JualMaklonLine l;
        l.KodeBrg = code;
        l.NamaBrg = code;
        l.Jml = jml;
        l.Harga = l.HargaAvg = rp(harga);
        l.Satuan = u"KG"_s;
        return l;
    }
    // Number, UID and entry time are left empty here; a save of a new dispatch fills in the stored
    // ones.
    static JualMaklon dispatch(std::vector<JualMaklonLine> lines, const QString &remark = {})
    {
        JualMaklon d;
        d.TglJualMaklon = QDate(2025, 3, 14);
        d.Keterangan = remark;
        d.NoPol = u"G 1234 KL"_s;
        d.lines = std::move(lines);
        return d;
    }
    // Takes the dispatch by reference because the save writes the number it drew back into it;
    // sendTwo() reads it from there.
    app::DocumentSaveResult save(JualMaklon &d, bool edit = false)
    {
        return saveJualMaklon(conn(), d, kCabang, edit, env());
    }
    // A dispatch of 20 kg yarn and 5 kg dye.
    QString sendTwo()
    {
        // 20 x 10,000 + 5 x 4,000 = 220,000, the value seen later in the header and the journal.
        // Afterwards GD holds 80 kg of MK-R and 45 kg of MK-S.
        JualMaklon d = dispatch({line(u"MK-R"_s, 20, 10000), line(u"MK-S"_s, 5, 4000)});
        const auto r = save(d);
        EXPECT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
        return d.NoJualMaklon;
    }
    // The unit's cloth made of it back to this branch under order `po`: `jml` metres at 1500 a metre.
    QString unitSendsBack(const QString &po, double jml = 100)
    {
        MaklonUnit unit(conn());
        // For each metre 2,200 is the cost of the material and 1,500 the processing price, so the
        // usual 100 m carry 220,000 of material and 150,000 to pay. `po` need not be the number of
        // a dispatch: several tests pass a made-up order such as "PO-7".
        return unit.sendBack(kCabang, po, QDate(2025, 3, 15),
                             {{u"MK-R"_s, u"Benang"_s, u"MK-F"_s, u"Kain"_s, rp(2200), rp(1500), jml, u"M"_s}});
    }
    // A `jml` of 0 keeps the quantity of the unit's dispatch. A value above 0 replaces that of the
    // first line, which gives a partial receipt.
    QString receive(const QString &unitDispatch, double jml = 0)
    {
        std::optional<BeliMaklon> r = receiptFromDispatch(conn(), unitDispatch, kCabang);
        EXPECT_TRUE(r.has_value());
        r->TglBeliMaklon = QDate(2025, 3, 16);
        if (jml > 0)
            r->lines.at(0).Jml = jml;
        const auto saved = saveBeliMaklon(conn(), *r, false, env());
        EXPECT_EQ(saved.outcome, app::DocumentSaveResult::Saved) << saved.message.toStdString();
        return r->NoBeliMaklon;
    }
    // A new payment in its form, paying by cash, with `receipt` picked with F3.
    TFTransBayarBeliMaklon &payingForm(const QString &receipt)
    {
        // Leaves TUNAI as the single payment code, so the means row the form adds by itself can
        // have no other code. It has to be in place before the form is opened.
        conn().exec(u"DELETE FROM tm_setupall WHERE Groups = 'Kode Bayar Beli';"
                    u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar, Visible)"
                    u" VALUES ('Kode Bayar Beli', '1', 'TUNAI', 'Y')"_s);
        // The mode and the working date are handed to the form through these fields and so are set
        // before open(). The date comes back as the receipt's TglLunas.
        fields().StatusForm = u"Buat"_s;
        fields().TglKerja = QDate(2025, 3, 20);
        auto &form = open<TFTransBayarBeliMaklon>();
        EXPECT_TRUE(form.rbDivisi->isChecked());
        form.GridScrBayarBeli->setFocus();
        // Prepares the choice in the receipt list that F3 opens on the focused grid; the order of
        // these three lines matters.
        choose<TfListBeliMaklon>(u"NoBeliMaklon"_s, receipt);
        press(Qt::Key_F3);
        return form;
    }
    // Builds a valid payment by division with one note and one means of the same amount; the
    // refusal tests start from it and bend one thing. The open amount is read at this moment, so a
    // payment has to be built after the earlier ones of its receipt are saved, or it carries an
    // outdated balance.
    BayarBeliMaklon payment(const QString &receipt, double amount)
    {
        BayarBeliMaklon p;
        p.TglBayarB = QDate(2025, 3, 20);
        p.Divisi = kCabang;
        p.notes.push_back({0, receipt, rp(amount), sisaBeliMaklon(conn(), receipt), std::nullopt});
        p.means.push_back({0, u"TUNAI"_s, rp(amount), {}, u"111001"_s, {}, false});
        return p;
    }
    void pickItem(const QString &code)
    {
        // The handler acts as the user does: it finds the row and double-clicks it, and returns
        // the result the list itself has set. The F4 below needs the focus in the grid that takes
        // the item.
        answerDialog([code](QDialog &d) {
            auto &list = dynamic_cast<masterdata::TFlistBarang &>(d);
            EXPECT_TRUE(list.shownRows().locate(u"KodeBrg"_s, code));
            list.GridlistDblClick();
            return d.result();
        });
        press(Qt::Key_F4);
    }
    // Chooses `number` in the document list the next step opens.
    template <class List>
    void choose(const QString &field, const QString &number)
    {
        // This only prepares the answer, so the step that opens the list has to come next. Field
        // and number are captured by value because the handler runs after this method has
        // returned.
        answerDialog([field, number](QDialog &d) {
            auto &list = dynamic_cast<List &>(d);
            EXPECT_TRUE(list.shownRows().locate(field, number)) << number.toStdString();
            list.GridlistDblClick();
            return d.result();
        });
    }
    // The numbers a document list shows.
    template <class List>
    QStringList listed(const QString &field)
    {
        QStringList numbers;
        // Capturing by reference is enough here, since the list is shown and closed before this
        // method returns. Rejected closes it without a choice.
        answerDialog([&](QDialog &d) {
            db::Dataset &rows = dynamic_cast<List &>(d).shownRows();
            for (int r = 0; r < rows.recordCount(); ++r)
                numbers << rows.cell(r, rows.fieldIndex(field)).toString();
            return int(QDialog::Rejected);
        });
        List list(nullptr);
        list.showModal();
        return numbers;
    }
    // What a document list shows of `number`: its `columns`, then each of
    // its lines' `lineColumns` ("20 | MK-R -30 | MK-S "), numbers as the
    // server gives them less their trailing zeros.
    template <class List>
    QString shownOf(const QString &keyField, const QString &number, const QStringList &columns,
                    const QStringList &lineColumns)
    {
        // Cuts trailing zeros behind a decimal point: "20.0000" becomes "20" and "1.0500" becomes
        // "1.05". The test for the point keeps whole numbers intact, as the pattern alone would
        // turn "220000" into "22".
        const auto text = [](db::Field f) {
            QString t = f.asString();
            if (t.contains(u'.'))
                t.remove(QRegularExpression(u"\\.?0+$"_s));
            return t;
        };
        QStringList parts;
        answerDialog([&](QDialog &d) {
            auto &list = dynamic_cast<List &>(d);
            db::Dataset &rows = list.shownRows();
            // A number the list does not hold leaves `parts` empty, so the result is an empty
            // string. When it is found, the list stands on its row, and the lines read below from
            // QDetil are those of this document.
            if (!rows.locate(keyField, number))
                return int(QDialog::Rejected);
            QStringList own;
            for (const QString &c : columns)
                own << text(rows.field(c));
            parts << own.join(u' ');
            // moveTo() gives false past the last line, which ends the loop; a document without
            // lines yields its header part alone.
            for (int r = 0; list.QDetil.moveTo(r); ++r) {
                QStringList line;
                for (const QString &c : lineColumns)
                    line << text(list.QDetil.field(c));
                parts << line.join(u' ');
            }
            return int(QDialog::Rejected);
        });
        List list(nullptr);
        list.showModal();
        return parts.join(u" | "_s);
    }
    QStringList shownTexts() const { return interbranchtest::textsOf(messages()); }
    app::DocumentSaveResult pay(BayarBeliMaklon &p, bool edit = false)
    {
        // Each call starts with a fresh DrawnNumber, so separate attempts made through pay() share
        // no number. The test of a number kept across attempts therefore calls the save itself.
        app::DrawnNumber drawn;
        return saveBayarBeliMaklon(conn(), p, edit, u"YM"_s, drawn, env(), {});
    }
};

// --- the dispatch ---------------------------------------------------------------------

// The script of a new dispatch in its order, every typed value escaped
// (a quote and "%9" in the remark stay text).
TEST_F(MaklonTest, TheDispatchScriptKeepsItsOrderAndEscapesWhatWasTyped)
{
    // The remark holds a quote and the marks %9 and %1. If the statement were filled in with arg()
    // after the remark was put in, these marks would be replaced and the text would come out
    // changed.
    JualMaklon d = dispatch({line(u"MK-R"_s, 2, 10000)}, u"O'Neil 50%9 %1"_s);
    // The script is only built here and not run, so the number and UID a save would provide are
    // set by hand.
    d.NoJualMaklon = u"JM250000001"_s;
    d.UID = u"u-1"_s;
    const QStringList s = jualMaklonScript(conn(), d, kCabang, env()).lines();
    QStringList heads;
    // Two words of each statement are enough to fix the order while leaving the rest of its text
    // free to change.
    for (const QString &statement : s)
        heads << statement.section(u' ', 0, 1);
    // The order matters: the transaction opens first, the stored row is locked and its state read
    // before the refusals, and the posting check runs for the stored date and for the new one. The
    // old rows are deleted before the new ones go in. The stock check stands last, when the new
    // lines are written, and an error there can still undo the whole transaction.
    EXPECT_EQ(heads, (QStringList{u"START TRANSACTION;"_s, u"SET @maklon_diterima"_s, u"SELECT Diterima"_s,
                                  u"CALL ShowError('NoJualMaklon"_s, u"CALL CekTglPosting(IFNULL((SELECT"_s,
                                  u"CALL CekTglPosting('2025-03-14');"_s, u"DELETE FROM"_s, u"DELETE FROM"_s,
                                  u"INSERT INTO"_s, u"INSERT INTO"_s, u"UPDATE `"_s + testsupport::sharedDatabase()
                                  + u"`.tr_jualmaklon_d"_s, u"UPDATE `"_s + testsupport::sharedDatabase()
                                  + u"`.tr_jualmaklon_m"_s, u"CALL SimpanJurnal_JualMaklon('JM250000001');"_s,
                                  u"CALL ShowError('Stock"_s}));
    // The lock keeps the unit from marking the dispatch as received between this reading and the
    // end of the save.
    EXPECT_TRUE(s.at(2).endsWith(u"FOR UPDATE;"_s)) << s.at(2).toStdString();
    // Statement 8 is the first INSERT, the one that carries the remark.
    EXPECT_TRUE(s.at(8).contains(u"'O\\'Neil 50%9 %1'"_s)) << s.at(8).toStdString();
}

// A dispatch takes its goods out of GD and journals them; saved again it
// keeps number, UID and entry time and renumbers its lines; a line delete
// and the delete take stock and journal along.
TEST_F(MaklonTest, ADispatchMovesStockAndJournalFromSaveToDelete)
{
    const QString no = sendTwo();
    EXPECT_EQ(no.size(), 11);
    // 100 - 20 = 80 of the yarn and 50 - 5 = 45 of the dye.
    EXPECT_EQ(stock(u"MK-R"_s), u"80.0000"_s);
    EXPECT_EQ(stock(u"MK-S"_s), u"45.0000"_s);
    // The goods stay the branch's property: their 220,000 moves from the stock account to the
    // account for stock at the unit.
    EXPECT_EQ(journal(u"JM"_s, no), u"113003 D 220000; 113001 K 220000"_s);
    // Address and city were not given in the dispatch; they are those of the branch's tm_cabang
    // row.
    EXPECT_EQ(q(u"SELECT CONCAT(CabangTujuan, '/', Alamat, '/', Kota, '/', UserIDPengirim, '/', Nilai)"
                u" FROM `%1`.tr_jualmaklon_m WHERE NoJualMaklon = '"_s + no + u"'"_s),
              u"DSV/Jl. Tenun 3/Pekalongan/ADMIN/220000.0000"_s);

    std::optional<JualMaklon> stored = loadJualMaklon(conn(), no, kCabang);
    ASSERT_TRUE(stored);
    // Kept aside now because `stored` is read anew after the second save.
    const QString uid = stored->UID, entered = stored->TglEntry.toString(Qt::ISODate);
    // Dropping the first line and adding 10 kg of yarn at the end moves the dye from item 2 to
    // item 1. The yarn's stock must come to 100 - 10 = 90, which shows that the 20 kg of the first
    // save were given back.
    stored->lines.erase(stored->lines.begin());
    stored->lines.push_back(line(u"MK-R"_s, 10, 10000));
    ASSERT_EQ(save(*stored, true).outcome, app::DocumentSaveResult::Saved);
    stored = loadJualMaklon(conn(), no, kCabang);
    EXPECT_EQ(stored->UID, uid);
    EXPECT_EQ(stored->TglEntry.toString(Qt::ISODate), entered);
    ASSERT_EQ(stored->lines.size(), 2u);
    EXPECT_EQ(stored->lines[0].ItemJualMaklon, 1);
    EXPECT_EQ(stored->lines[1].KodeBrg, u"MK-R"_s);
    EXPECT_EQ(stock(u"MK-R"_s), u"90.0000"_s);

    // Item 2 is the yarn. What is left is 5 kg of dye at 4,000, hence the journal of 20,000.
    EXPECT_EQ(deleteJualMaklonLine(conn(), no, 2, env()).outcome, app::DocumentDeleteResult::Deleted);
    EXPECT_EQ(stock(u"MK-R"_s), u"100.0000"_s);
    EXPECT_EQ(journal(u"JM"_s, no), u"113003 D 20000; 113001 K 20000"_s);
    EXPECT_EQ(deleteJualMaklon(conn(), no, env()).outcome, app::DocumentDeleteResult::Deleted);
    EXPECT_EQ(stock(u"MK-S"_s), u"50.0000"_s);
    EXPECT_EQ(journal(u"JM"_s, no), QString());
    EXPECT_FALSE(loadJualMaklon(conn(), no, kCabang));
}

// Refused before the script or by the database, nothing half-saved.
TEST_F(MaklonTest, ADispatchIsRefusedAsTheTableSays)
{
    // Two dispatches are prepared: one received by the unit and so closed to changes, the other
    // moved to a different branch. Together they leave 60 kg of MK-R in GD.
    const QString received = sendTwo();
    MaklonUnit(conn()).receive(received);
    const QString other = sendTwo();
    conn().exec(u"UPDATE `%1`.tr_jualmaklon_m SET CabangAsal = 'MKL-Z' WHERE NoJualMaklon = '%2'"_s.arg(
        testsupport::sharedDatabase(), other));
    struct Case {
        const char *what;
        // The attempts are stored as functions so that each runs inside the loop below, next to
        // its name and its expected message.
        std::function<app::DocumentSaveResult()> attempt;
        QString message;
    };
    // The inner function holds its own copies of the lines and the date, since it is called after
    // saveOf() has returned.
    const auto saveOf = [this](std::vector<JualMaklonLine> lines, QDate date = QDate(2025, 3, 14)) {
        return [this, lines, date] {
            JualMaklon d = dispatch(lines);
            d.TglJualMaklon = date;
            return save(d);
        };
    };
    // Messages without "Proses simpan error" come from the checks ahead of the script, those with
    // it from the database. The stock case asks for 61 of the 60 kg left and puts a line that
    // would fit before it, so a half-done save would leave a trace.
    const std::vector<Case> cases{
        {"no lines", saveOf({}), u"Rincian barang harus diisi!"_s},
        {"no date", saveOf({line(u"MK-R"_s, 1, 1)}, QDate()), u"Tgl Jual harus diisi!"_s},
        {"an item twice", saveOf({line(u"MK-R"_s, 1, 1), line(u"MK-S"_s, 1, 1), line(u"MK-R"_s, 3, 1)}),
         u"Kode Barang MK-R : MK-R sudah diinput!"_s},
        {"no quantity", saveOf({line(u"MK-R"_s, 0, 1)}), u"Jumlah MK-R : MK-R harus lebih dari 0 ..!"_s},
        {"a price below 0", saveOf({line(u"MK-R"_s, 1, -1)}), u"Harga MK-R : MK-R tidak boleh minus ..!"_s},
        {"more than the warehouse holds", saveOf({line(u"MK-S"_s, 1, 1), line(u"MK-R"_s, 61, 1)}),
         u"Proses simpan error\nStock Kode Barang : MK-R, Di Gudang : GD, Tidak Mencukupi ..!"_s},
        {"received by the unit",
         [&] {
             std::optional<JualMaklon> d = loadJualMaklon(conn(), received, kCabang);
             return save(*d, true);
         },
         u"Proses simpan error\nNoJualMaklon : "_s + received + u" sudah diterima oleh DSV dan tidak dapat diubah."_s},
    };
    for (const Case &c : cases) {
        const auto r = c.attempt();
        EXPECT_NE(r.outcome, app::DocumentSaveResult::Saved) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
    }
    // 100 - 2 x 20 = 60: none of the refused attempts took anything.
    EXPECT_EQ(stock(u"MK-R"_s), u"60.0000"_s); // the two dispatches only
    const auto gone = deleteJualMaklon(conn(), received, env());
    EXPECT_EQ(gone.outcome, app::DocumentDeleteResult::Refused);
    EXPECT_EQ(gone.message, u"Error saat hapus barang : \nNoJualMaklon : "_s + received
                                + u" sudah diterima oleh DSV dan tidak dapat dihapus."_s);
    // Deleting a single line is refused like deleting the whole dispatch, for it would change what
    // the unit has received.
    EXPECT_EQ(deleteJualMaklonLine(conn(), received, 1, env()).outcome, app::DocumentDeleteResult::Refused);
    EXPECT_TRUE(loadJualMaklon(conn(), received, kCabang));
    EXPECT_FALSE(loadJualMaklon(conn(), other, kCabang)) << "another branch's dispatch";

    // A branch that allows negative stock sends what it has not.
    JualMaklon minus = dispatch({line(u"MK-R"_s, 61, 1)});
    // The last argument allows negative stock. The same 61 kg that were refused above now go out
    // and leave 60 - 61 = -1.
    const auto sent = saveJualMaklon(conn(), minus, kCabang, false, env(), true);
    EXPECT_EQ(sent.outcome, app::DocumentSaveResult::Saved) << sent.message.toStdString();
    EXPECT_EQ(stock(u"MK-R"_s), u"-1.0000"_s);
}

// The unit's command line: a waiting dispatch is listed; a wrong command
// line or a raw item the dispatch does not hold changes nothing; the yarn
// sent back as cloth is received and the receipt takes the cloth at the
// yarn's cost per metre.
TEST_F(MaklonTest, TheUnitsCommandLineReceivesADispatchAndSendsItsGoodsBack)
{
    const QString no = sendTwo(); // 20 kg yarn at 10,000, 5 kg dye at 4,000
    // Runs the command with its output going to `said` and gives back its exit code. The text is
    // cleared first, so each check sees the words of its own run.
    const auto run = [this](const QStringList &args, QString &said) {
        said.clear();
        QTextStream out(&said);
        return runMaklonUnit(conn(), args, out);
    };
    QString said;
    EXPECT_EQ(run({u"list"_s}, said), 0);
    EXPECT_TRUE(said.contains(u"%1  2025-03-14  MKL-A  2 lines  220.000,00"_s.arg(no))) << said.toStdString();
    struct Case {
        QStringList args;
        int exitCode;
        QString says;
    };
    // Exit code 1 means the command was understood but could not be carried out, 2 that it was
    // malformed and the usage is shown. So the quantity 0 gives 1, while "seratus", which is no
    // number, gives 2.
    const std::vector<Case> cases{
        {{u"receive"_s, u"JM-X'1"_s}, 1, u"JM-X'1 is not waiting for the unit"_s},
        {{u"send-back"_s, no, u"MK-X=MK-F,100,1500"_s}, 1, u"dispatch %1 holds no item MK-X"_s.arg(no)},
        {{u"send-back"_s, no, u"MK-R=MK-F,0,1500"_s}, 1, u"MK-F: a quantity above 0"_s},
        {{u"send-back"_s, no, u"MK-R=MK-F,seratus,1500"_s}, 2, u"usage:"_s},
        {{u"send-back"_s, u"JM999"_s, u"MK-R=MK-F,1,1"_s}, 1, u"no dispatch JM999 to DSV"_s},
        {{u"kirim"_s}, 2, u"usage:"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(run(c.args, said), c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(said.startsWith(c.says)) << said.toStdString();
    }
    // The failed commands include four send-backs, yet the dispatch still waits: it is not marked
    // as received before its return is accepted.
    EXPECT_EQ(q(u"SELECT Diterima FROM `%1`.tr_jualmaklon_m WHERE NoJualMaklon = '"_s + no + u"'"_s), u"Tidak"_s);

    // The number is given with "JM-" in front, and the return is stored under the number without
    // it. The dispatch was still waiting, so send-back receives it as well, which the next check
    // shows.
    EXPECT_EQ(run({u"send-back"_s, u"JM-"_s + no, u"MK-R=MK-F,100,1500,M,Kain"_s, u"--date"_s, u"2025-03-15"_s}, said), 0)
        << said.toStdString();
    EXPECT_EQ(q(u"SELECT Diterima FROM `%1`.tr_jualmaklon_m WHERE NoJualMaklon = '"_s + no + u"'"_s), u"Ya"_s);
    const QString back = q(u"SELECT NoJualMaklon FROM `%1`.tr_jualmaklon_m WHERE CabangAsal = 'DSV' AND NoPOMaklon = '"_s
                           + no + u"'"_s);
    EXPECT_TRUE(said.contains(u"sent back as "_s + back)) << said.toStdString();
    EXPECT_EQ(run({u"list"_s}, said), 0);
    EXPECT_FALSE(said.contains(no));
    // The receipt's cost counts the raw item named in the command and nothing else: 20 x 10,000 /
    // 100 m = 2,000 a metre. The 5 kg of dye are not in it.
    std::optional<BeliMaklon> r = receiptFromDispatch(conn(), back, kCabang);
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->lines.size(), 1u);
    EXPECT_EQ(r->lines[0].KodeBrg, u"MK-F"_s);
    EXPECT_EQ(r->lines[0].NamaBrg, u"Kain"_s);
    EXPECT_EQ(r->lines[0].KodeBrgMentah, u"MK-R"_s);
    EXPECT_EQ(r->lines[0].Jml, 100);
    EXPECT_EQ(r->lines[0].Satuan, u"M"_s);
    EXPECT_EQ(r->lines[0].HargaAvg, rp(2000)); // 20 kg at 10,000 over 100 m
    EXPECT_EQ(r->lines[0].HargaJual, rp(1500));
}

// A closed posting period refuses the save and the delete of each toll
// document with the database's message.
// The README's commands of the unit, run as written: each dispatch under
// the number the unit's list shows, the finished item's name and unit from
// the branch's item master.
TEST_F(MaklonTest, TheReadmesUnitCommandsWorkAsWritten)
{
    QFile readme(testsupport::sourcePath(u"README.md"_s));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    // simplified() turns line breaks into single spaces, so a command the README wraps over two
    // lines is still found whole.
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    QStringList commands;
    static const QRegularExpression command(u"`scripts/maklon-unit ([^`]+)`"_s);
    for (auto found = command.globalMatch(text); found.hasNext();)
        commands << found.next().captured(1);
    // The steps below rely on these three commands in this order: the list first, then two that
    // take a number. A command added to the README in this form needs a step here too.
    ASSERT_EQ(commands.size(), 3) << commands.join(u" | "_s).toStdString();

    QStringList numbers;
    // One dispatch for each of the two commands that take a number.
    for (int i = 0; i < 2; ++i) {
        JualMaklon d = dispatch({line(u"MKL-001"_s, 10, 45000)});
        ASSERT_EQ(save(d).outcome, app::DocumentSaveResult::Saved);
        numbers << d.NoJualMaklon;
    }
    QString said;
    QTextStream out(&said);
    ASSERT_EQ(commands[0], u"list"_s);
    ASSERT_EQ(runMaklonUnit(conn(), {u"list"_s}, out), 0);
    // What the list shows is what the user types.
    QStringList shown;
    // The first word of a list line is the number, taken as a user would copy it.
    for (const QString &l : said.split(u'\n', Qt::SkipEmptyParts))
        shown << l.section(u' ', 0, 0);
    EXPECT_TRUE(shown.contains(numbers[0])) << said.toStdString();
    EXPECT_TRUE(shown.contains(numbers[1])) << said.toStdString();
    for (int i = 1; i < 3; ++i) {
        said.clear();
        // Command 1 works on numbers[0] and command 2 on numbers[1], so the second finds a
        // dispatch the first has not touched.
        const QStringList args = QString(commands[i]).replace(u"<number>"_s, numbers[i - 1]).split(u' ');
        EXPECT_EQ(runMaklonUnit(conn(), args, out), 0) << commands[i].toStdString() << ": " << said.toStdString();
        EXPECT_TRUE(said.startsWith(numbers[i - 1] + u" received"_s)) << said.toStdString();
    }
    // Both read "Ya", although one command only receives and the other sends back: the latter
    // marks its dispatch as received too.
    EXPECT_EQ(q(u"SELECT GROUP_CONCAT(Diterima ORDER BY NoJualMaklon) FROM `%1`.tr_jualmaklon_m WHERE NoJualMaklon IN ('"_s
                + numbers.join(u"','"_s) + u"')"_s),
              u"Ya,Ya"_s);
    // Adding 0e0 makes the decimals floating-point, so they read 100 and 1500 without trailing
    // zeros. The cloth's name and unit are those of the item master.
    EXPECT_EQ(q(u"SELECT CONCAT(d.KodeBrg, '|', d.KodeBrgJadi, '|', d.NamaBrgJadi, '|', d.Satuan, '|', 0e0 + d.Jml, '|',"
                u" 0e0 + d.HargaJual) FROM `%1`.tr_jualmaklon_d d JOIN `%1`.tr_jualmaklon_m m ON m.UID = d.UID"
                u" WHERE m.CabangAsal = 'DSV' AND m.NoPOMaklon = '"_s + numbers[1] + u"'"_s),
              u"MKL-001|MKL-101|KAIN KATUN WARNA|M|100|1500"_s);
}

// Makes a dispatch, a receipt and a payment in March, closes the books to the end of March and
// tries to change each of them.
TEST_F(MaklonTest, AClosedPeriodRefusesEachDocumentsSaveAndDelete)
{
    const QString no = sendTwo();
    const QString receipt = receive(unitSendsBack(u"PO-1"_s));
    BayarBeliMaklon p = payment(receipt, 30000);
    ASSERT_EQ(pay(p).outcome, app::DocumentSaveResult::Saved);
    // The period is closed once the documents exist; done earlier, their own saves would have been
    // refused.
    conn().exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-31', 'Ya')"_s);

    std::optional<JualMaklon> d = loadJualMaklon(conn(), no, kCabang);
    // The new date lies after the closed period and would be accepted by itself. The refusal
    // therefore comes from the stored date in March, which keeps a document from being moved out
    // of a closed period. The receipt and the payment below are moved in the same way.
    d->TglJualMaklon = QDate(2025, 4, 2);
    std::optional<BeliMaklon> b = loadBeliMaklon(conn(), receipt);
    b->TglBeliMaklon = QDate(2025, 4, 2);
    BayarBeliMaklon moved = *loadBayarBeliMaklon(conn(), p.NoBayarB);
    moved.TglBayarB = QDate(2025, 4, 2);
    const std::vector<std::pair<const char *, QString>> refusals{
        {"dispatch save", save(*d, true).message},
        {"dispatch delete", deleteJualMaklon(conn(), no, env()).message},
        {"receipt save", saveBeliMaklon(conn(), *b, true, env()).message},
        {"payment save", pay(moved, true).message},
        {"payment delete", deleteBayarBeliMaklon(conn(), p.NoBayarB, u"YM"_s, env(), {}).message},
    };
    for (const auto &[what, message] : refusals)
        EXPECT_TRUE(message.contains(u"periode yang sudah diposting (s/d 31-03-2025)"_s)) << what << ": "
                                                                                        << message.toStdString();
    conn().exec(u"DELETE FROM tm_posting"_s);
    // Neither the refused save nor the refused delete moved stock: 100 - 20 = 80 still holds, and
    // the date is the old one.
    EXPECT_EQ(stock(u"MK-R"_s), u"80.0000"_s);
    EXPECT_EQ(q(u"SELECT CAST(TglJualMaklon AS CHAR) FROM `%1`.tr_jualmaklon_m WHERE NoJualMaklon = '"_s + no + u"'"_s),
              u"2025-03-14"_s);
}

// --- the receipt ----------------------------------------------------------------------

// The unit's goods come in at material cost plus processing price; the
// dispatch leaves the open list; a second receipt of it, more than is open
// and the delete of a paid receipt are refused; the delete opens it again.
TEST_F(MaklonTest, AReceiptTakesTheUnitsGoodsInOnceAndNoMore)
{
    const QString back = unitSendsBack(u"PO-7"_s);
    std::optional<BeliMaklon> over = receiptFromDispatch(conn(), back, kCabang);
    ASSERT_TRUE(over);
    ASSERT_EQ(over->lines.size(), 1u);
    EXPECT_DOUBLE_EQ(over->lines[0].Sisa, 100);
    over->TglBeliMaklon = QDate(2025, 3, 16);
    // The smallest step over the 100 m open, to show that the limit is exact.
    over->lines[0].Jml = 100.0001;
    EXPECT_EQ(saveBeliMaklon(conn(), *over, false, env()).message, u"Jumlah input melebihi sisa PO!"_s);

    // The dispatch can still be received, because the refused save above stored nothing.
    const QString receipt = receive(back);
    EXPECT_EQ(stock(u"MK-F"_s), u"100.0000"_s);
    // 100 m at 1,500 are the 150,000 owed to the unit, and 100 m at 2,200 the 220,000 of material.
    EXPECT_EQ(q(u"SELECT CONCAT(Nilai, '/', NilaiAVG, '/', SudahTerimaCabang, '/', TransUIDBeli IS NOT NULL)"
                u" FROM `%1`.tr_belimaklon_m WHERE NoBeliMaklon = '"_s + receipt + u"'"_s),
              u"150000.0000/220000.0000/Ya/1"_s);
    // The cloth enters stock at 220,000 + 150,000 = 370,000. The material leaves the account for
    // stock at the unit, and the processing price becomes a debt.
    EXPECT_EQ(journal(u"BM"_s, receipt), u"113001 D 370000; 113003 K 220000; 213001 K 150000"_s);
    EXPECT_EQ(openQuantity(conn(), u"PO-7"_s, u"MK-F"_s, {}), 0);

    std::optional<BeliMaklon> second = receiptFromDispatch(conn(), back, kCabang);
    second->TglBeliMaklon = QDate(2025, 3, 16);
    // The line is added by hand: a single metre is already too much when 0 m are open.
    second->lines.push_back({0, u"MK-F"_s, u"Kain"_s, {}, {}, {}, {}, rp(1500), 1, u"M"_s, 0, false});
    EXPECT_EQ(saveBeliMaklon(conn(), *second, false, env()).message, u"Jumlah input melebihi sisa PO!"_s);
    // The same dispatch named again, within what is open: the database refuses it.
    const QString more = unitSendsBack(u"PO-7"_s, 10);
    // The new dispatch opens another 10 m of the order, so the quantity check lets this receipt
    // pass. Naming the dispatch received before then leaves the refusal to the database.
    second = receiptFromDispatch(conn(), more, kCabang);
    second->TglBeliMaklon = QDate(2025, 3, 16);
    second->NoJualMaklonTerima = back;
    EXPECT_EQ(saveBeliMaklon(conn(), *second, false, env()).message,
              u"Proses simpan error\nKiriman DSV "_s + back + u" sudah diterima di nota beli maklon lain ..!"_s);

    // A part payment of 1,000 is enough to block the delete of the receipt.
    BayarBeliMaklon p = payment(receipt, 1000);
    ASSERT_EQ(pay(p).outcome, app::DocumentSaveResult::Saved);
    const auto paid = deleteBeliMaklon(conn(), receipt, env());
    EXPECT_EQ(paid.message, u"Error saat hapus barang : \nTerima Maklon "_s + receipt
                                + u" sudah dibayar, tidak dapat dihapus ..!"_s);
    // The payment has to go first; after that the same delete of the receipt succeeds.
    ASSERT_EQ(deleteBayarBeliMaklon(conn(), p.NoBayarB, u"YM"_s, env(), {}).outcome, app::DocumentDeleteResult::Deleted);
    ASSERT_EQ(deleteBeliMaklon(conn(), receipt, env()).outcome, app::DocumentDeleteResult::Deleted);
    EXPECT_EQ(stock(u"MK-F"_s), u"0.0000"_s);
    EXPECT_EQ(journal(u"BM"_s, receipt), QString());
    // The 100 m of the deleted receipt are open again, together with the 10 m of the second
    // dispatch.
    EXPECT_DOUBLE_EQ(openQuantity(conn(), u"PO-7"_s, u"MK-F"_s, {}), 110);
}

// --- the payment ----------------------------------------------------------------------

// The arithmetic of the rows: the open amount, the automatic means row and
// the difference to the cent.
TEST(MaklonPayment, RowsAreCheckedAndBalancedToTheCent)
{
    // An empty refusal means the row is accepted. The limit is the open amount plus what this row
    // had already stored: with 100 open and 50 saved, 150 still passes, while without a saved
    // amount 100.01 is too much.
    const struct {
        const char *what;
        double nilai, sisa;
        std::optional<double> saved;
        QString refusal;
    } notes[] = {
        {"within", 100, 100, {}, {}},
        {"above", 100.01, 100, {}, u"Nilai pembayaran tidak boleh lebih dari sisa pembelian (100,00)"_s},
        {"above, its stored amount counted", 150, 100, 50, {}},
        {"zero", 0, 100, {}, u"Nilai pembayaran nota BM-X harus lebih dari 0 ..!"_s},
    };
    for (const auto &c : notes) {
        BayarNota n{1, u"X"_s, rp(c.nilai), rp(c.sisa), c.saved ? std::optional(rp(*c.saved)) : std::nullopt};
        EXPECT_EQ(checkNota(n), c.refusal) << c.what;
    }
    BayarBeliMaklon p;
    p.notes.push_back({1, u"X"_s, rp(100), rp(100), std::nullopt});
    // Proposes a means row for the part of the note not yet covered. Once the row is added nothing
    // is left to cover, and the second call gives none.
    const std::optional<BayarCara> auto1 = automaticMeans(p, p.notes[0], u"TUNAI"_s);
    ASSERT_TRUE(auto1);
    EXPECT_EQ(auto1->Nilai, rp(100));
    p.means.push_back(*auto1);
    EXPECT_FALSE(automaticMeans(p, p.notes[0], u"TUNAI"_s));
    // 100 - 99.99 leaves a difference of 0.01, which must show up and not be rounded away.
    p.means[0].Nilai = rp(99.99);
    EXPECT_EQ(p.selisih(), rp(0.01));
}

// A payment by division settles the receipt (Sisa, TglLunas) and journals
// it; the refusals of its table; its delete gives the receipt back to the
// other payments.
TEST_F(MaklonTest, APaymentSettlesItsReceiptsAndItsDeleteGivesThemBack)
{
    // The two receipts are worth 100 x 1,500 = 150,000 and 10 x 1,500 = 15,000. The first is paid
    // down step by step; the second serves the refusals and must stay untouched.
    const QString receipt = receive(unitSendsBack(u"PO-9"_s));
    const QString other = receive(unitSendsBack(u"PO-10"_s, 10));
    BayarBeliMaklon first = payment(receipt, 100000);
    ASSERT_EQ(pay(first).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(journal(u"YM"_s, first.NoBayarB), u"213001 D 100000; 111001 K 100000"_s);
    // 150,000 - 100,000 - 49,999 leaves 1. The receipt gets its TglLunas all the same, as so small
    // a rest counts as settled.
    BayarBeliMaklon rest = payment(receipt, 49999);
    ASSERT_EQ(pay(rest).outcome, app::DocumentSaveResult::Saved);
    // Reads the receipt anew at each call as "open amount/date settled", with "-" for no date.
    const auto state = [&] {
        return q(u"SELECT CONCAT(Sisa, '/', IFNULL(TglLunas, '-')) FROM `%1`.tr_belimaklon_m WHERE NoBeliMaklon = '"_s
                 + receipt + u"'"_s);
    };
    EXPECT_EQ(state(), u"1.0000/2025-03-20"_s);

    // `change` spoils one thing in an otherwise valid payment of 1 on the second receipt.
    struct Case {
        const char *what;
        std::function<void(BayarBeliMaklon &)> change;
        QString message;
    };
    // Each case keeps the rest in order so that its own rule is the one that refuses. The receipt
    // named twice gets a means of 2 to stay balanced, and 15,002.01 on 15,000 open would leave
    // -2.01, just past the limit of -2. Without means the note is 0.001: above 0, yet less than a
    // cent apart from nothing.
    const std::vector<Case> cases{
        {"a cent apart", [](BayarBeliMaklon &p) { p.means[0].Nilai = p.means[0].Nilai - rp(0.01); },
         u"Jumlah Nota Pembelian Dengan Pembayaran Harus Sama ..!"_s},
        {"the same receipt twice", [&](BayarBeliMaklon &p) { p.notes.push_back(p.notes[0]); p.means[0].Nilai = rp(2); },
         u"Nomor Beli Maklon : "_s + other + u" sudah ada!\rProses simpan gagal!. \r"
                                               u"Tidak boleh input nota dobel dalam 1 pembayaran"_s},
        {"another division", [](BayarBeliMaklon &p) { p.Divisi = u"MKL-Z"_s; },
         u"ERROR! Proses simpan gagal!. Supplier yg diatas tidak sama dgn Supplier yg ada di nota pembelian* ..!"_s},
        {"a supplier the receipt has not", [](BayarBeliMaklon &p) { p.bySupplier = true; p.KodeSupp = u"S1"_s; },
         u"ERROR! Proses simpan gagal!. Supplier yg diatas tidak sama dgn Supplier yg ada di nota pembelian* ..!"_s},
        {"below -2 at the database",
         [](BayarBeliMaklon &p) { p.notes[0].Nilai = p.means[0].Nilai = rp(15002.01); },
         u"Pembayaran tidak boleh lebih besar dari nilai nota"_s},
        {"no means", [](BayarBeliMaklon &p) { p.notes[0].Nilai = rp(0.001); p.means.clear(); },
         u"Rincian Pembayaran Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s},
    };
    for (const Case &c : cases) {
        // Built anew for each case, so one case's change does not reach the next.
        BayarBeliMaklon p = payment(other, 1);
        c.change(p);
        const auto r = pay(p);
        EXPECT_NE(r.outcome, app::DocumentSaveResult::Saved) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
    }
    EXPECT_EQ(q(u"SELECT CAST(Sisa AS CHAR) FROM `%1`.tr_belimaklon_m WHERE NoBeliMaklon = '"_s + other + u"'"_s),
              u"15000.0000"_s);

    // Paid down to -1 counts as settled; the delete of the last payment
    // leaves the first one's date.
    BayarBeliMaklon last = payment(receipt, 2);
    // The 1 still open less the 2 paid here gives -1, and the later date replaces that of the
    // former payment.
    last.TglBayarB = QDate(2025, 3, 25);
    ASSERT_EQ(pay(last).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(state(), u"-1.0000/2025-03-25"_s);
    ASSERT_EQ(deleteBayarBeliMaklon(conn(), last.NoBayarB, u"YM"_s, env(), {}).outcome,
              app::DocumentDeleteResult::Deleted);
    // The date goes back to 20 March, that of the payments that remain, and the open amount to 1.
    EXPECT_EQ(state(), u"1.0000/2025-03-20"_s);
    ASSERT_EQ(deleteBayarBeliMaklon(conn(), rest.NoBayarB, u"YM"_s, env(), {}).outcome,
              app::DocumentDeleteResult::Deleted);
    // With the first payment alone, 150,000 - 100,000 = 50,000 is open, too much to count as
    // settled, so the date is empty again.
    EXPECT_EQ(state(), u"50000.0000/-"_s);
    EXPECT_EQ(journal(u"YM"_s, rest.NoBayarB), QString());

    // A posted journal refuses the delete and the save.
    conn().exec(u"UPDATE tjurnal_m SET Pst = '1' WHERE Sandi_Trans_Id = 'YM' AND Nobukti_Rtl = '%1'"_s.arg(first.NoBayarB));
    EXPECT_EQ(deleteBayarBeliMaklon(conn(), first.NoBayarB, u"YM"_s, env(), {}).outcome,
              app::DocumentDeleteResult::Refused);
    // Just the remark differs, no amount, and a payment whose journal is posted still cannot be
    // saved.
    BayarBeliMaklon again = *loadBayarBeliMaklon(conn(), first.NoBayarB);
    again.Keterangan = u"diubah"_s;
    EXPECT_EQ(pay(again, true).outcome, app::DocumentSaveResult::Refused);
}

// Each means credits the cash or bank account chosen in its Bank column,
// ahead of the payment code's own account; a means without one takes the
// code's account.
TEST_F(MaklonTest, APaymentCreditsTheAccountOfTheMeansChosen)
{
    // The payment code TUNAI gets an account of its own, 11101, different from the 111001 that
    // payment() sets in its means row, so the journal tells which of the two was used.
    conn().exec(u"DELETE FROM mperkiraan WHERE Kode_perk = '11101';"
                u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
                u" (2025, '11101', 'Kas', 'True', 1, 'D', '');"
                u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AkunKodeBayar', 'TUNAI', '11101')"_s);
    const QString receipt = receive(unitSendsBack(u"PO-12"_s));
    BayarBeliMaklon p = payment(receipt, 100000);
    // The 100,000 is split: 60,000 keeps its chosen account 111001, and the 40,000 added next has
    // none and falls back to 11101.
    p.means[0].Nilai = rp(60000);
    p.means.push_back({0, u"TUNAI"_s, rp(40000), {}, {}, {}, false});
    ASSERT_EQ(pay(p).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(journal(u"YM"_s, p.NoBayarB), u"213001 D 100000; 111001 K 60000; 11101 K 40000"_s);
}

// A new payment's number stays with it across failed attempts.
TEST_F(MaklonTest, ANewPaymentKeepsItsNumberAcrossFailedAttempts)
{
    const QString receipt = receive(unitSendsBack(u"PO-11"_s));
    BayarBeliMaklon p = payment(receipt, 1000);
    // Both attempts share this object, as the payment form would across two tries; it carries the
    // number from the refused save to the next one.
    app::DrawnNumber drawn;
    conn().exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-31', 'Ya')"_s);
    EXPECT_EQ(saveBayarBeliMaklon(conn(), p, false, u"YM"_s, drawn, env(), {}).outcome,
              app::DocumentSaveResult::Refused);
    // The number was drawn before the database refused the closed period, and the refusal leaves
    // it here.
    const QString first = drawn.number();
    EXPECT_FALSE(first.isEmpty());
    conn().exec(u"DELETE FROM tm_posting"_s);
    ASSERT_EQ(saveBayarBeliMaklon(conn(), p, false, u"YM"_s, drawn, env(), {}).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(p.NoBayarB, first);
    // A successful save empties it, so the next new payment draws a number of its own.
    EXPECT_TRUE(drawn.number().isEmpty());
}

// --- the forms ------------------------------------------------------------------------

// The dispatch form: an item twice is refused with the entries kept; the
// second line changed, the save prints the delivery note and starts afresh.
TEST_F(MaklonTest, TheDispatchFormSavesRefusesADuplicateAndPrintsTheNote)
{
    fields().StatusForm = u"Buat"_s;
    auto &form = open<TfJualMaklon>();
    EXPECT_FALSE(form.dbNoJual->isVisible());
    EXPECT_FALSE(form.btnNoJual->isVisible()); // the whole number row is mode Edit's
    form.gridDetail->setFocus();
    // Picking an item adds a line to the grid that has the focus, here the first of two with the
    // same item.
    pickItem(u"MK-R"_s);
    ASSERT_TRUE(setCell(form.gridDetail, u"Jml"_s, u"20"_s));
    pickItem(u"MK-R"_s);
    press(Qt::Key_F9);
    EXPECT_TRUE(shownTexts().contains(u"Kode Barang MK-R : Benang sudah diinput!"_s)) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(form.dmdDetil.recordCount(), 2);
    // recNo() counts from 0, so the form stands on the second line, where the duplicate can be
    // corrected in place.
    EXPECT_EQ(form.dmdDetil.recNo(), 1); // the refused line
    // A new code on the refused line brings in that item's name. The quantity stays the 1 it was
    // picked with, which is why the dye's stock ends at 50 - 1 = 49.
    ASSERT_TRUE(setCell(form.gridDetail, u"KodeBrg"_s, u"MK-S"_s));
    EXPECT_EQ(form.dmdDetil.field(u"NamaBrg"_s).asString(), u"Pewarna"_s);
    // The recorder collects print jobs from here on, so it has to exist before the F9 whose
    // question leads to the delivery note.
    report::OutputRecorder recorder;
    answerYes(); // "Cetak Surat Jalan?"
    press(Qt::Key_F9);
    // prepareBranch() cleared the branch's dispatches, so the highest number is that of the one
    // just saved.
    const QString no = q(u"SELECT MAX(NoJualMaklon) FROM `%1`.tr_jualmaklon_m WHERE CabangAsal = 'MKL-A'"_s);
    EXPECT_TRUE(shownTexts().contains(u"Proses simpan berhasil : "_s + no + u"\rCetak Surat Jalan?"_s))
        << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(stock(u"MK-R"_s), u"80.0000"_s);
    EXPECT_EQ(stock(u"MK-S"_s), u"49.0000"_s);
    ASSERT_EQ(recorder.jobs().size(), 1u);
    EXPECT_EQ(recorder.jobs().front().document.pages.front().rows().size(), 2u);
    EXPECT_EQ(form.dmdDetil.recordCount(), 0); // an empty dispatch follows
    EXPECT_EQ(listed<TfListJualMaklon>(u"NoJualMaklon"_s), QStringList{no});

    // The right mouse button on "F8 - &Cetak" opens the note's designer, not a print.
    QString designed;
    answerDialog([&](QDialog &d) {
        designed = d.windowTitle();
        return int(QDialog::Rejected);
    });
    // The handler above notes the title of the dialog this click opens and closes it. The job
    // count below stays at 1, as nothing more was printed.
    QTest::mouseClick(form.btnCetak, Qt::RightButton);
    EXPECT_EQ(designed, u"Design Report - LapSuratJalanMaklon"_s);
    EXPECT_EQ(recorder.jobs().size(), 1u);
}

// The receipt form takes the unit's dispatch from the open list, refuses a
// quantity over what is open, saves, and the dispatch leaves the list.
TEST_F(MaklonTest, TheReceiptFormTakesAnOpenDispatchAndItLeavesTheList)
{
    const QString back = unitSendsBack(u"PO-21"_s, 40);
    fields().StatusForm = u"Buat"_s;
    auto &form = open<TfBeliMaklon>();
    // The choice is prepared first, because the call below opens the list and returns once it is
    // closed.
    choose<TfListJualMaklonBeli>(u"NoJualMaklon"_s, back);
    form.dbNoPOCustomDlg();
    ASSERT_EQ(form.dmdDetil.recordCount(), 1);
    EXPECT_EQ(form.dbNoPO->text(), u"PO-21"_s);
    // 41 m are one more than the dispatch holds. The cell refuses them at once, before any save,
    // and setCell() gives false.
    EXPECT_FALSE(setCell(form.gridDetail, u"Jml"_s, u"41"_s));
    EXPECT_TRUE(shownTexts().contains(u"Jumlah input melebihi sisa PO!"_s)) << shownTexts().join(u'|').toStdString();
    ASSERT_TRUE(setCell(form.gridDetail, u"Jml"_s, u"30"_s));
    press(Qt::Key_F9);
    const QString no = q(u"SELECT MAX(NoBeliMaklon) FROM `%1`.tr_belimaklon_m WHERE CabangTujuan = 'MKL-A'"_s);
    EXPECT_TRUE(shownTexts().contains(u"Proses simpan berhasil : "_s + no + u"!"_s)) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(stock(u"MK-F"_s), u"30.0000"_s);
    EXPECT_EQ(form.dmdDetil.recordCount(), 0);
    // 30 of the 40 m were received, yet the dispatch is gone from the list: it is listed by
    // whether it was received, not by what is still open of its order.
    EXPECT_EQ(listed<TfListJualMaklonBeli>(u"NoJualMaklon"_s), QStringList{});
    EXPECT_EQ(listed<TfListBeliMaklon>(u"NoBeliMaklon"_s), QStringList{no});
}

// What the lists show still open: a dispatch's lines less what the unit
// sent back under its number (empty where it sent none of an item); the
// unit's dispatch not yet received with its order's balance (all the unit
// sent under the order less all this branch received of it) and its lines
// less what was received of their finished item.
TEST_F(MaklonTest, TheListsShowWhatIsStillOpen)
{
    const QString no = sendTwo(); // 20 kg yarn, 5 kg dye
    const QString first = unitSendsBack(no, 40);
    // Of the first 40 m sent back 30 are received; another 10 m follow and stay unreceived. The
    // figures below come from these three.
    receive(first, 30);
    const QString second = unitSendsBack(no, 10);
    // The yarn shows 20 - (40 + 10) = -30, as the metres sent back are taken straight from the
    // kilograms sent out. Nothing came back for the dye, so its rest is empty and not 0.
    EXPECT_EQ(shownOf<TfListJualMaklon>(u"NoJualMaklon"_s, no, {u"Nilai"_s}, {u"KodeBrg"_s, u"Jml"_s, u"Sisa"_s}),
              u"220000 | MK-R 20 -30 | MK-S 5 "_s);
    // The order's balance is 40 + 10 sent less 30 received = 20. The line shows its own 10 less
    // the 30 received of the same cloth = -20.
    EXPECT_EQ(shownOf<TfListJualMaklonBeli>(u"NoJualMaklon"_s, second, {u"NoPOMaklon"_s, u"SisaPO"_s},
                                            {u"KodeBrgJadi"_s, u"Jml"_s, u"Sisa"_s}),
              no + u" 20 | MK-F 10 -20"_s);
    EXPECT_EQ(listed<TfListJualMaklonBeli>(u"NoJualMaklon"_s), QStringList{second});
}

// The payment form: a receipt picked with F3 takes its open amount, the
// automatic means row balances it, an amount above the open one is refused;
// the save settles the receipt.
TEST_F(MaklonTest, ThePaymentFormSettlesAReceiptPickedFromTheList)
{
    const QString receipt = receive(unitSendsBack(u"PO-22"_s, 10));
    auto &form = payingForm(receipt);
    EXPECT_EQ(form.dbDivisi->currentText(), kCabang);
    ASSERT_EQ(form.dmdScr.field(u"NoBeliMaklon"_s).asString(), receipt) << shownTexts().join(u'|').toStdString();
    // Typed as the user writes amounts, with a point for thousands and a comma for decimals: one
    // cent above the 15,000 open.
    EXPECT_FALSE(setCell(form.GridScrBayarBeli, u"Nilai"_s, u"15.000,01"_s));
    EXPECT_TRUE(shownTexts().contains(u"Nilai pembayaran tidak boleh lebih dari sisa pembelian (15.000,00)"_s))
        << shownTexts().join(u'|').toStdString();
    ASSERT_TRUE(setCell(form.GridScrBayarBeli, u"Nilai"_s, u"15000"_s));
    // Lets the form finish its follow-up to the edit, the automatic means row, before the rows are
    // counted.
    settle();
    ASSERT_EQ(form.dmdDetil.recordCount(), 1);
    EXPECT_EQ(form.payment().selisih(), db::Currency());
    // The amount changed and changed back: the automatic means row follows
    // it, no second row is added.
    for (const QString &amount : {u"10000"_s, u"15000"_s}) {
        // Going down to 10,000 and up again to 15,000 must change the one means row both times;
        // had the form added a row for the difference, the count would be 2.
        ASSERT_TRUE(setCell(form.GridScrBayarBeli, u"Nilai"_s, amount));
        settle();
        ASSERT_EQ(form.dmdDetil.recordCount(), 1) << amount.toStdString();
        EXPECT_EQ(form.dmdDetil.cell(0, form.dmdDetil.fieldIndex(u"Nilai"_s)).value<db::Currency>(),
                  db::Currency::parseDisplay(amount).value());
        EXPECT_EQ(form.payment().selisih(), db::Currency());
    }
    answerYes(); // "Simpan Data Baru..?"
    form.btnSimpanClick();
    EXPECT_EQ(q(u"SELECT CONCAT(Sisa, '/', IFNULL(TglLunas, '-')) FROM `%1`.tr_belimaklon_m WHERE NoBeliMaklon = '"_s
                + receipt + u"'"_s),
              u"0.0000/2025-03-20"_s);
    // Ready for the next payment: the receipt stays with nothing left to pay.
    EXPECT_EQ(form.dmdScr.recordCount(), 1);
    EXPECT_EQ(form.dmdDetil.recordCount(), 0);
}

// A row of a payment not saved yet goes once its question is answered yes:
// the means row with "K. Bayar", the receipt's row with "Nota".
TEST_F(MaklonTest, APaymentsRowsGoOnceAsked)
{
    auto &form = payingForm(receive(unitSendsBack(u"PO-23"_s, 10)));
    ASSERT_TRUE(setCell(form.GridScrBayarBeli, u"Nilai"_s, u"15000"_s));
    settle();
    ASSERT_EQ(form.dmdDetil.recordCount(), 1);

    // With no as the answer the row stays, which the later yes needs, since the same button is
    // pressed a second time.
    answerNo();
    click(u"XPButton1"_s);
    EXPECT_EQ(form.dmdDetil.recordCount(), 1);
    answerYes();
    click(u"XPButton1"_s);
    EXPECT_EQ(form.dmdDetil.recordCount(), 0);
    EXPECT_EQ(form.dmdScr.recordCount(), 1);
    answerYes();
    click(u"btnHapus"_s);
    EXPECT_EQ(form.dmdScr.recordCount(), 0);
    // One question for each press: two for the means row and one for the receipt's. The first two
    // are alike because the no left the row unchanged.
    const QStringList asked = messageTexts(ui::MessageKind::Confirmation);
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0], u"Hapus Detil Pembayaran Maklon TUNAI sebesar 15.000,00?"_s);
    EXPECT_EQ(asked[1], asked[0]);
    EXPECT_TRUE(asked[2].startsWith(u"Hapus Detil Nota Pembayaran untuk nota "_s)) << asked[2].toStdString();
    EXPECT_TRUE(asked[2].endsWith(u" sebesar 15.000,00?"_s)) << asked[2].toStdString();
}

// A payment by the supplier the unit's receipt names, opened again in mode
// Edit: the payer's radio, the supplier's code, name and city come back
// with it, and a save of it keeps it the supplier's.
TEST_F(MaklonTest, APaymentBySupplierOpensAgainWithItsSupplier)
{
    const QString receipt = receive(unitSendsBack(u"PO-31"_s, 10));
    conn().exec(u"INSERT INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota, Aktif)"
                u" VALUES ('SDSV', 'DSV Maklon', 'Jl. Pabrik 9', 'Pekalongan', 'Y')"_s);
    // The unit's system names its supplier on the receipt.
    conn().exec(u"UPDATE `%1`.tr_belimaklon_m SET KodeSupp = 'SDSV' WHERE NoBeliMaklon = '%2'"_s.arg(
        testsupport::sharedDatabase(), receipt));
    BayarBeliMaklon p = payment(receipt, 15000);
    // payment() has filled in the division as well. Paid by supplier, the stored header keeps the
    // supplier and no division, which the last check reads as "-".
    p.bySupplier = true;
    p.KodeSupp = u"SDSV"_s;
    const app::DocumentSaveResult saved = pay(p);
    ASSERT_EQ(saved.outcome, app::DocumentSaveResult::Saved) << saved.message.toStdString();

    fields().StatusForm = u"Edit"_s;
    auto &form = open<TFTransBayarBeliMaklon>();
    // In mode Edit the number is typed and confirmed with Enter, which asks the prepared question
    // and then loads the payment.
    focus(u"dbNoBayarB"_s);
    typeKeys(p.NoBayarB);
    answerYes(); // "Edit No Pembayaran ...?"
    press(Qt::Key_Return);
    EXPECT_TRUE(form.rbSupplier->isChecked());
    EXPECT_EQ(QStringList({form.dbKodeSupp->text(), form.dbNamaSupp->text(), form.dbKota->text()}).join(u'|'),
              u"SDSV|DSV Maklon|Pekalongan"_s);
    focus(u"dbKeterangan"_s);
    typeKeys(u"lunas"_s);
    answerYes(); // "Simpan ...?"
    press(Qt::Key_F9);
    // Read after the second save: the payment is still the supplier's, and the division was not
    // filled in from the session's branch.
    EXPECT_EQ(scalar(conn(), u"SELECT CONCAT_WS('|', KodeSupp, IFNULL(Divisi, '-'), Keterangan) FROM tr_bayarbelimaklon_m"
                             u" WHERE NoBayarB = :No"_s,
                     {{u"No"_s, p.NoBayarB}}),
              u"SDSV|-|lunas"_s);
}

// The keys the payment form's hints show: F4 drops down the payment codes of
// the current means row, F5 the currencies.
TEST_F(MaklonTest, ThePaymentFormsF4AndF5DropDownCodesAndCurrencies)
{
    conn().exec(u"DELETE FROM tm_setupall WHERE Groups IN ('Kode Bayar Beli', 'Valas');"
                u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar, NilaiNum, KetNilai, Visible) VALUES"
                u" ('Kode Bayar Beli', '1', 'TUNAI', 0, '', 'Y'), ('Valas', '01', 'IDR', 1, 'Rupiah', 'Y')"_s);
    fields().StatusForm = u"Buat"_s;
    auto &form = open<TFTransBayarBeliMaklon>();
    form.GridDetil->setFocus();
    press(Qt::Key_F4);
    QTableView *view = form.GridDetil->view();
    EXPECT_EQ(view->currentIndex().column(), form.GridDetil->model()->columnOf(u"KodeByr"_s));
    // The codes drop down in a combo box placed on the current cell; the pointer is null if F4 did
    // not open one.
    auto *codes = qobject_cast<QComboBox *>(view->indexWidget(view->currentIndex()));
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->itemText(codes->findText(u"TUNAI"_s)), u"TUNAI"_s);
    // An open popup takes the keyboard, so it is closed and the focus given back to the grid
    // before F5 is pressed.
    codes->hidePopup();
    form.GridDetil->setFocus();
    press(Qt::Key_F5);
    auto *currencies = form.findChild<QMenu *>(u"valasList"_s);
    ASSERT_NE(currencies, nullptr);
    EXPECT_TRUE(currencies->isVisible());
    ASSERT_FALSE(currencies->actions().isEmpty());
    EXPECT_TRUE(currencies->actions().front()->text().startsWith(u"IDR"_s));
    currencies->hide();
}

// The payment list reads its first 200 payments of the period until a title
// is clicked, which reads them all in the clicked order.
TEST_F(MaklonTest, ThePaymentListShowsTwoHundredUntilATitleIsClicked)
{
    fields().TglKerja = QDate(2025, 3, 20);
    // seq_1_to_201 is a table of MariaDB's sequence engine that yields the numbers 1 to 201, one
    // payment more than the list reads at first.
    conn().exec(u"INSERT INTO tr_bayarbelimaklon_m (NoBayarB, TglBayarB, KodeSupp, Divisi)"
                u" SELECT CONCAT('YM', LPAD(seq, 6, '0')), '2025-03-10', 'S1', '' FROM seq_1_to_201"_s);
    // Both counts are taken inside the handler, while the list is still open, and checked after it
    // has closed.
    int first = 0, afterClick = 0;
    answerDialog([&](QDialog &d) {
        auto &list = dynamic_cast<TFlistBayarBMaklon &>(d);
        first = list.shownRows().recordCount();
        QTableView *view = list.Gridlist->view();
        // Emitting the header's signal stands for a click on the second title. The list has read
        // its rows again when the call returns, so they can be counted on the next line.
        emit view->horizontalHeader()->sectionClicked(1);
        afterClick = list.shownRows().recordCount();
        return int(QDialog::Rejected);
    });
    TFlistBayarBMaklon list(nullptr);
    list.showModal();
    EXPECT_EQ(first, 200);
    EXPECT_EQ(afterClick, 201);
}

// The dispatch report lists a document once whatever number of its lines
// pass the item and group filters.
TEST_F(MaklonTest, TheDispatchReportListsEachDispatchOnceByGroupAndItem)
{
    const QString no = sendTwo();
    const QDate day(2025, 3, 14);
    struct Case {
        const char *what;
        MaklonReportFilter filter;
        QStringList numbers;
    };
    // Both lines belong to group G1, so a plain join with the lines would give the dispatch twice.
    // The number with a quote in it must find nothing and not break the statement.
    const std::vector<Case> cases{
        {"the day", {day, day, {}, {}, {}, {}}, {no}},
        {"a group of both lines", {day, day, u"G1"_s, {}, {}, {}}, {no}},
        {"a group of none", {day, day, u"G2"_s, {}, {}, {}}, {}},
        {"an item", {day, day, {}, u"MK-S"_s, {}, {}}, {no}},
        {"another number", {day, day, {}, {}, u"X'1"_s, {}}, {}},
        {"a period before", {day.addDays(-2), day.addDays(-1), {}, {}, {}, {}}, {}},
    };
    for (const Case &c : cases) {
        db::Query query(conn());
        maklonReportStatement(MaklonReportKind::Jual, c.filter, kCabang).reopen(query);
        QStringList numbers;
        for (query.first(); !query.eof(); query.next())
            numbers << query.field(u"NoJualMaklon"_s).asString();
        EXPECT_EQ(numbers, c.numbers) << c.what;
    }
    // The form takes its period from the working date, so F3 finds the dispatch without a date
    // being typed.
    fields().TglKerja = day;
    auto &form = open<TfLapJualMaklon>();
    EXPECT_FALSE(form.cbGudang->isVisible());
    press(Qt::Key_F3);
    // One dispatch in the master and its two lines in the detail, as in the statement checked
    // above.
    ASSERT_EQ(form.QMaster.recordCount(), 1);
    EXPECT_EQ(form.QDetail.recordCount(), 2);
    // Collects the printed report instead of sending it to a printer; it is set up before the
    // print for that reason.
    report::OutputRecorder recorder;
    form.printReport(1);
    ASSERT_EQ(recorder.jobs().size(), 1u);
}

} // namespace

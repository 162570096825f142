// The company row: its save creates or rewrites row 1 with an audit row, and
// the main window's company address and town follow it at once, its name and
// telephone at the next start.

#include "admin/Konfigurasi.h"
#include "admin/KonfigurasiProduk.h"
#include "admin/MasterFaktur.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include "support/MasterFormTest.h"

#include <QLineEdit>
#include <QPointer>

using admin::TFKonfigurasi;

namespace {

class KonfigurasiTest : public testsupport::MasterFormTest {
protected:
    KonfigurasiTest() : MasterFormTest(QStringLiteral("konfig")) {}

    void prepareBranch() override
    {
        // The last four columns are not typed into by the save test. Their values differ from one
        // another, so a save that overwrote one of them would show.
        branch->exec(QStringLiteral(
            "DELETE FROM mKonfigurasi; DELETE FROM userlog; "
            "INSERT INTO mKonfigurasi (idKonfigurasi, AlamatKantor, KotaTdTgn, Telepon, NmNeraca, JbtNeraca, "
            "PanjangKodePerk, PanjangSubKodePerk, PanjangTPKodePerk, tahuntrs, D1Bank1, SaldoAwalKasir) "
            "VALUES (1, 'Jl. Lama 1', 'Kudus', '0291-1', 'PT LAMA', 'Direktur', 3, 5, 7, 2024, 'BCA', 150000)"));
    }

    // GROUP_CONCAT gives NULL when there are no rows, and IFNULL turns that into an empty string.
    // Several rows are joined with commas, so comparing with a single text also proves that only
    // one audit row was written.
    QString auditRows() { return value(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(log ORDER BY log), '') FROM userlog")); }
};

// A save rewrites row 1, or creates it on a branch without one; either way
// the audit row is written, the form closes, and of the main window's
// company fields the address and town follow at once.
TEST_F(KonfigurasiTest, SavesRowOneAndTheMainWindowFollowsItsAddressAndTown)
{
    struct Case {
        const char *what;
        bool rowStored;
        const char *message;
        const char *keptByOthers; // PanjangTPKodePerk|tahuntrs|D1Bank1|SaldoAwalKasir afterwards
    };
    // With no row before, the expected "0.0000" is SaldoAwalKasir alone: the other three columns
    // are NULL in the new row, and CONCAT_WS leaves them out together with their separators. The
    // stored row comes first, because the second case deletes it.
    const Case cases[] = {
        {"the stored row", true, "Proses Update Sudah Selesai", "7|2024|BCA|150000.0000"},
        {"no row yet", false, "Proses Simpan Sudah Selesai", "0.0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.rowStored)
            branch->exec(QStringLiteral("DELETE FROM mKonfigurasi"));
        // Clears the audit row of the previous round, so each round counts only its own.
        branch->exec(QStringLiteral("DELETE FROM userlog"));
        dm().LoadCompanyRow(); // as at start-up
        // A copy taken before the save, to show later that name and telephone did not move with
        // it.
        const app::MainFields before = fields();

        QPointer<TFKonfigurasi> form(&open<TFKonfigurasi>());
        // Without a stored row the form opens with empty fields instead of failing.
        EXPECT_EQ(form->dbNmNeraca->text(), c.rowStored ? QStringLiteral("PT LAMA") : QString());
        type(QStringLiteral("dbAlamatKantor"), QStringLiteral("Jl. Baru 2"));
        type(QStringLiteral("dbKotaTdTgn"), QStringLiteral("Demak"));
        type(QStringLiteral("dbTelepon"), QStringLiteral("0291-2"));
        type(QStringLiteral("dbNmNeraca"), QStringLiteral("PT BARU"));
        type(QStringLiteral("dbPanjangKodePerk"), QStringLiteral("3"));
        type(QStringLiteral("dbPanjangSubKodePerk"), QStringLiteral("6"));
        type(QStringLiteral("dbPerkiraanTaksiranPajak"), QStringLiteral("21103"));
        press(Qt::Key_F9);
        settle();

        // The message tells a rewrite from a creation, though the audit text below is the same for
        // both.
        EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(form.isNull() || form->isClosed());
        // A created row must also get idKonfigurasi 1, the number of the row that a later save
        // rewrites.
        EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', idKonfigurasi, AlamatKantor, KotaTdTgn, Telepon, NmNeraca, "
                                       "PanjangKodePerk, PanjangSubKodePerk, PerkiraanTaksiranPajak) FROM mKonfigurasi")),
                  "1|Jl. Baru 2|Demak|0291-2|PT BARU|3|6|21103");
        EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', PanjangTPKodePerk, tahuntrs, D1Bank1, SaldoAwalKasir) "
                                       "FROM mKonfigurasi")),
                  QString::fromUtf8(c.keptByOthers));
        EXPECT_EQ(auditRows(), "Update konfigurasi");

        EXPECT_EQ(fields().AlamatPerusahaan, "Jl. Baru 2");
        EXPECT_EQ(fields().KotaPerusahaan, "Demak");
        // The new name and telephone are already in the table here, but the main window still
        // holds the old ones until the company row is loaded again.
        EXPECT_EQ(fields().NamaPerusahaan, before.NamaPerusahaan);
        EXPECT_EQ(fields().TeleponPerusahaan, before.TeleponPerusahaan);
        dm().LoadCompanyRow(); // the next start
        EXPECT_EQ(fields().NamaPerusahaan, "PT BARU");
        EXPECT_EQ(fields().TeleponPerusahaan, "0291-2");
        clearMessages();
    }
}

TEST_F(KonfigurasiTest, AnEmptyCodeLengthKeepsTheFormOpenAndStoresNothing)
{
    dm().LoadCompanyRow();
    // Each length is emptied on its own while the other keeps its stored value, 3 or 5, so one
    // missing length is enough to refuse the save.
    for (const char *length : {"dbPanjangKodePerk", "dbPanjangSubKodePerk"}) {
        SCOPED_TRACE(length);
        QPointer<TFKonfigurasi> form(&open<TFKonfigurasi>());
        type(QStringLiteral("dbAlamatKantor"), QStringLiteral("Jl. Baru 2"));
        type(QString::fromLatin1(length), QString()); // selects what it holds
        // Typing an empty text only leaves the old one selected; this key removes it.
        press(Qt::Key_Delete);
        press(Qt::Key_F9);
        settle();
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Panjang Perkiraan Serta Sub Perkiraan harus Di isi")});
        // Stops the test here if the form has gone, because it is used again below to close it.
        ASSERT_FALSE(form.isNull() || form->isClosed());
        // The new address was typed before the save was refused, so neither the table nor the main
        // window may show it.
        EXPECT_EQ(value(QStringLiteral("SELECT AlamatKantor FROM mKonfigurasi")), "Jl. Lama 1");
        EXPECT_EQ(auditRows(), "");
        EXPECT_EQ(fields().AlamatPerusahaan, "Jl. Lama 1");
        form->closeForm();
        settle();
        // Both rounds expect the same message, so the first one has to be cleared away.
        clearMessages();
    }
}

TEST_F(KonfigurasiTest, DeletingTheRowAsksAndWritesTheAuditRow)
{
    TFKonfigurasi &form = open<TFKonfigurasi>();
    // Set before the click, as the delete asks its question straight away.
    answerYes();
    click(QStringLiteral("btnHapus"));
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Data Akan Di Hapus ?"), QStringLiteral("Data Sudah Terhapus")}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM mKonfigurasi")), "0");
    EXPECT_EQ(auditRows(), "Hapus konfigurasi");
    // The form is emptied after the delete, its row number included, so it no longer shows the
    // deleted row.
    EXPECT_EQ(form.dbNmNeraca->text(), QString());
    EXPECT_EQ(form.edIdKonfigurasi->text(), QString());
}

// The descriptions the company forms write through hold what the tables
// hold: every column in its order and size, the key and the server's numbering.
TEST_F(KonfigurasiTest, TheTableDescriptionsMatchTheSchema)
{
    for (const db::Table *table : {&admin::Konfigurasi(), &admin::Produk(), &admin::Faktur()})
        testsupport::expectDescriptionMatchesSchema(*branch, *table);
}

} // namespace

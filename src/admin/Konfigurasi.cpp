/*
 * Describes the company settings table and runs the form that edits its one row. The constructor
 * binds edits to the fields of dmdData and leaves an appended, empty record; FormShow loads row 1
 * over it if there is one. Saving moves the edits into the record, stamps the fixed key and then
 * updates or inserts, while deleting leaves the form open on an empty record. The hidden branch
 * picker stands outside the bound rows: its own handler writes to dmdData, so loading and emptying
 * set its key with signals blocked.
 */
#include "admin/Konfigurasi.h"

#include "app/Dmodul.h"
#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace admin {

namespace {

// The one company row every reader asks for.
constexpr int kRowId = 1;

using db::Column;
using db::FieldType;

// None of the columns declared through this helper has an entry on the form, so a record holds for
// them just what was loaded. The size counts for strings; the Integer and Currency columns leave
// it at 0.
Column kept(const QString &name, FieldType type, int size = 0)
{
    return {name, type, size, Column::ReadOnly};
}

} // namespace

const db::Table &Konfigurasi()
{
    // Built on the first call by the lambda, which is run on the spot, and then kept for the life
    // of the program, so callers may hold the reference.
    static const db::Table t(u"mKonfigurasi"_s, [] {
        std::vector<Column> columns{
            {u"idKonfigurasi"_s, FieldType::Integer, 0, Column::Key},
            {u"AlamatKantor"_s, FieldType::String, 90},
            {u"KotaTdTgn"_s, FieldType::String, 50},
            {u"Telepon"_s, FieldType::String, 50},
            {u"NmNeraca"_s, FieldType::String, 30},
            {u"JbtNeraca"_s, FieldType::String, 20},
            {u"NmRugiLaba"_s, FieldType::String, 30},
            {u"JbtRugiLaba"_s, FieldType::String, 30},
            {u"NmJurnal"_s, FieldType::String, 30},
            {u"JbtJurnal"_s, FieldType::String, 30},
            {u"NmBukuBesar"_s, FieldType::String, 30},
            {u"JbtBukuBesar"_s, FieldType::String, 30},
            {u"PanjangKodePerk"_s, FieldType::Integer},
            {u"PanjangSubKodePerk"_s, FieldType::Integer},
            kept(u"PanjangTPKodePerk"_s, FieldType::Integer),
            {u"PerkiraanSHUThnLalu"_s, FieldType::String, 10},
            {u"PerkiraanSHUThnBerjalan"_s, FieldType::String, 10},
            {u"PerkiraanTaksiranPajak"_s, FieldType::String, 10},
            {u"Cabang"_s, FieldType::String, 2},
            {u"Nama_cabang"_s, FieldType::String, 30},
            // the cashier closing's and the year-end's
            kept(u"NoClose"_s, FieldType::String, 11),
            kept(u"SaldoAwalKasir"_s, FieldType::Currency),
            kept(u"UangMasukKasir"_s, FieldType::Currency),
            kept(u"SaldoAwalTransKasir"_s, FieldType::Currency),
            kept(u"tahuntrs"_s, FieldType::Integer),
        };
        // the banks printed on the invoices, kept outside the program
        for (const char *division : {"D1", "D2"}) {
            // Yields D1Bank1 to D1Bank3, then D1NoRek1 to D1NoRek3, then the same six for D2:
            // twelve columns.
            const QString d = QString::fromLatin1(division);
            for (const QString &n : {u"1"_s, u"2"_s, u"3"_s})
                columns.push_back(kept(d + u"Bank"_s + n, FieldType::String, 50));
            for (const QString &n : {u"1"_s, u"2"_s, u"3"_s})
                columns.push_back(kept(d + u"NoRek"_s + n, FieldType::String, 50));
        }
        // A second pass, so that these eight follow all twelve numbered ones: D1BankTransfer,
        // D1NoRekTransfer, D1BankGiro, D1NoRekGiro, then the same for D2.
        for (const char *division : {"D1", "D2"}) {
            const QString d = QString::fromLatin1(division);
            for (const QString &kind : {u"Transfer"_s, u"Giro"_s}) {
                columns.push_back(kept(d + u"Bank"_s + kind, FieldType::String, 50));
                columns.push_back(kept(d + u"NoRek"_s + kind, FieldType::String, 50));
            }
        }
        return columns;
    }());
    return t;
}
VELMORA_TABLE(Konfigurasi);

TFKonfigurasi::TFKonfigurasi(QWidget *parent)
    : app::RecordForm(parent, Konfigurasi(), u"FKonfigurasi"_s, u"Setting Konfigurasi"_s)
{
    ui::FieldGrid alamat, tandaTangan, perkiraan;
    ui::FieldRows rows = recordRows(alamat);
    // The object name is the field name behind "db", so AlamatKantor is edited in dbAlamatKantor.
    // A width does double duty: giving one, as the two code lengths do with 4, also makes the
    // entry a whole number, and leaving it out makes it text.
    const auto entry = [&rows](const QString &caption, const QString &field, int width = 0) {
        return rows.add<QLineEdit>(caption, u"db"_s + field,
                                   {.field = field, .format = width ? ui::Format::Whole : ui::Format::Text,
                                    .width = width});
    };
    dbAlamatKantor = entry(u"Alamat Kantor"_s, u"AlamatKantor"_s);
    dbKotaTdTgn = entry(u"Kota"_s, u"KotaTdTgn"_s);
    dbTelepon = entry(u"Telp."_s, u"Telepon"_s);
    // The lambda holds rows by reference, so after this call the same lambda adds to the next
    // group. An entry's group therefore depends on which side of the into() calls it stands.
    rows.into(tandaTangan);
    dbJbtNeraca = entry(u"Jabatan Neraca"_s, u"JbtNeraca"_s);
    dbNmNeraca = entry(u"Nama Neraca"_s, u"NmNeraca"_s);
    dbJbtRugiLaba = entry(u"Jabatan Rugi Laba"_s, u"JbtRugiLaba"_s);
    dbNmRugiLaba = entry(u"Nama Rugi Laba"_s, u"NmRugiLaba"_s);
    dbJbtJurnal = entry(u"Jabatan Jurnal"_s, u"JbtJurnal"_s);
    dbNmJurnal = entry(u"Nama  Jurnal"_s, u"NmJurnal"_s);
    dbJbtBukuBesar = entry(u"Jabatan Buku Besar"_s, u"JbtBukuBesar"_s);
    dbNmBukuBesar = entry(u"Nama  Buku Besar"_s, u"NmBukuBesar"_s);
    rows.into(perkiraan);
    dbPanjangKodePerk = entry(u"Panjang Perkiraan"_s, u"PanjangKodePerk"_s, 4);
    dbPanjangSubKodePerk = entry(u"Panjang Sub Perkiraan"_s, u"PanjangSubKodePerk"_s, 4);
    dbPerkiraanSHUThnLalu = entry(u"Perkiraan Laba Rugi Tahun Lalu"_s, u"PerkiraanSHUThnLalu"_s);
    dbPerkiraanSHUThnBerjalan = entry(u"Perkiraan Laba Rugi Tahun Berjalan"_s, u"PerkiraanSHUThnBerjalan"_s);
    dbPerkiraanTaksiranPajak = entry(u"Perkiraan Taksiran Pajak"_s, u"PerkiraanTaksiranPajak"_s);

    // Not a bound row: FormShow fills it by hand, emptyRecord clears it, and btnHapusClick takes
    // the key to delete from its text.
    edIdKonfigurasi = ui::make<QLineEdit>(this, u"edIdKonfigurasi"_s);
    edIdKonfigurasi->hide();
    cbCabang = ui::make<ui::LookupCombo>(this, u"cbCabang"_s);
    cbCabang->hide();
    lblCabang = ui::make<QLabel>(this, u"lblCabang"_s);
    lblCabang->setText(u"Cabang"_s);
    lblCabang->hide();
    ui::onChanged(cbCabang, &ui::LookupCombo::currentKeyChanged, [this] {
        // A change that arrives while the binder is showing the record is not the user's choice
        // and must not be written back.
        if (m_binder.isShowing())
            return;
        const QVariant key = cbCabang->currentKey();
        dmdData.field(u"Cabang"_s).setValue(key);
        // Code and name are stored side by side in the row, so they change together; a null key
        // clears the name too instead of storing whatever text the picker shows.
        dmdData.field(u"Nama_cabang"_s).setValue(key.isNull() ? QVariant() : QVariant(cbCabang->currentText()));
    });

    layOutRecord({ui::group(this, u"Setting Alamat Kantor"_s, alamat.layout()),
                  ui::group(this, u"Setting Tanda Tangan"_s, tandaTangan.layout()),
                  ui::group(this, u"Setting Perkiraan"_s, perkiraan.layout())});
    // Gives the edits a record to write into even when FormShow finds no row to load.
    dmdData.append();
}

void TFKonfigurasi::FormShow()
{
    ui::runGuarded([this] {
        db::Connection &c = app::Dmodul->dbMydac;
        // The branches are listed before the row is loaded, so that setCurrentKey below has
        // entries to match.
        cbCabang->fill(c, u"select * from tm_cabang"_s, u"cabang_id"_s, {u"nama_cabang"_s}, true);
        // If row 1 does not exist, the id edit and the picker stay as they are, and a later save
        // inserts the row.
        if (Konfigurasi().load(c, {kRowId}, dmdData)) {
            edIdKonfigurasi->setText(dmdData.field(u"idKonfigurasi"_s).asString());
            // Without the blocker, selecting the loaded branch would run the change handler and
            // replace the stored Nama_cabang with the picker's text.
            const QSignalBlocker quiet(cbCabang);
            cbCabang->setCurrentKey(dmdData.field(u"Cabang"_s).value());
        }
    });
    dbAlamatKantor->setFocus();
}

// The id edit and the picker are cleared by hand because they are not bound rows; the blocker
// keeps the picker's handler from writing into the record just emptied.
void TFKonfigurasi::emptyRecord()
{
    clearRecord();
    edIdKonfigurasi->clear();
    const QSignalBlocker quiet(cbCabang);
    cbCabang->setCurrentKey({});
}

void TFKonfigurasi::btnSimpanClick()
{
    // Has to come before the check, which looks at the record and not at the edits. Only null is
    // refused, so a length of 0 passes.
    m_binder.commitAll();
    if (dmdData.field(u"PanjangKodePerk"_s).isNull() || dmdData.field(u"PanjangSubKodePerk"_s).isNull()) {
        ui::Dialogs::information(u"Panjang Perkiraan Serta Sub Perkiraan harus Di isi"_s);
        return;
    }
    db::Connection &c = app::Dmodul->dbMydac;
    // An appended record has no key yet; a loaded one already has this value, so setting it does
    // no harm there.
    dmdData.field(u"idKonfigurasi"_s).setValue(QVariant(kRowId));
    // Declared outside the block because the closing message needs it after the transaction has
    // ended.
    bool updated = false;
    {
        // The row and its audit row are stored together or not at all.
        db::Transaction tx(c);
        updated = Konfigurasi().exists(c, {kRowId});
        if (updated)
            Konfigurasi().update(c, dmdData);
        else
            Konfigurasi().insert(c, dmdData);
        app::WriteUserLog(u"Update konfigurasi"_s);
        tx.commit();
    }
    ui::Dialogs::information(updated ? u"Proses Update Sudah Selesai"_s : u"Proses Simpan Sudah Selesai"_s);
    // Comes after the commit, so that the company row is read again with the values just stored.
    app::Dmodul->LoadCompanyRow(app::TDmodul::CompanyFields::AddressAndTown);
    closeForm();
}

void TFKonfigurasi::btnHapusClick()
{
    if (!ui::Dialogs::confirm(u"Data Akan Di Hapus ?"_s))
        return;
    db::Connection &c = app::Dmodul->dbMydac;
    {
        db::Transaction tx(c);
        // The key is that of the row FormShow loaded, taken from the hidden edit and not from
        // kRowId.
        Konfigurasi().remove(c, {edIdKonfigurasi->text()});
        app::WriteUserLog(u"Hapus konfigurasi"_s);
        tx.commit();
    }
    ui::Dialogs::information(u"Data Sudah Terhapus"_s);
    // The form stays open, and a save from here finds no row 1 and inserts a new one.
    emptyRecord();
}

} // namespace admin

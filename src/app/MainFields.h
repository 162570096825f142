#pragma once

// The public fields of the main window that every form reads: the settings
// of configuration.ini, the work date, the company data, the branch and the
// form modes. TFUtama carries them; tests can fill one without a window.

#include <QDate>
#include <QString>

namespace app {

struct MainFields {
    // configuration.ini, section KONFIGURASI (Port lives in the data module).
    QString Proxy;
    QString DevMode;
    QString host;
    QString database;
    QString KodeGD;
    QString koneksiinternet;
    QString LapBeliExportField;
    QString Pajak;
    QString AdmPeny;
    QString PeringatanStock;
    QString LapStockMinim;
    QString NilaiPeny;
    QString HargaPeny;
    QString printer;
    QString autojurnal;
    QString ModeCetakInvoice;
    QString ModeBarcode;
    QString DiskonPersen;
    QString HiddenGdMbarang;
    QString HiddenPersenMbarang;
    QString StrukSwalayan;
    QString RubahHargaRetail;
    QString RawPrinter;
    QString StrukCetakDiskon;
    QString ClosingModeCetak;
    QString HiddenHrgBeli;
    QString ShowJenisPenjualan;
    QString AutojurnalSwalayan;
    QString JualStockMinus;
    QString InvoiceBesar;

    // Start-up and session.
    QString PathAplikasi;   // the current folder at start-up, without a trailing "/"
    // The folder of the program file, without a trailing "/": the pictures
    // of the branding and the layouts that come with the program are loaded
    // from here. The main window sets it to the executable's folder; tests
    // point it elsewhere. Empty: the executable's folder.
    QString programFolder;
    QString ModeLog;        // "Ya" when started with "-log"
    QDate TglKerja;         // the work date chosen at login
    bool LoginSukses = false;
    QString Area;
    QString GroupArea;

    // The polls that a login switches on by the user's level; the main
    // window's timers follow these switches.
    bool ApprovalPollOn = false;
    bool TransferPollOn = false;

    // Company row and branch.
    QString NamaPerusahaan;
    QString AlamatPerusahaan;
    QString KotaPerusahaan;
    QString TeleponPerusahaan;
    int PanjangKodePerk = 0;
    int PanjangSubKodePerk = 0;
    QString ProdukTabungan;
    QString NamaCabang;
    QString NamaCabangPendek;
    // The branch as the sales forms name it in mixed case ("Drevanholt",
    // "Q7V Larvoseta", "QDZ"): the branding's branch name, which is spelled
    // so (its short caption is upper case, or shorter: "DREVANHOLT", "Q7V");
    // the short caption where no branch name is set.
    const QString &branchCaption() const { return NamaCabang.isEmpty() ? NamaCabangPendek : NamaCabang; }

    // Form modes, set by a menu item right before it opens its form.
    QString StatusForm;
    QString NoMutasiCabang;
    QString StatusMutasiKirim;
    QString StatusMutasiTerima;
    QString StatusMutasiGudang;
    QString StatusKoreksi;
    QString StatusProduksi;
    QString StatusBahanBaku;
    QString StatusPO;
    QString StatusInventaris;
    QString JenisInventaris;
    QString JenisLapInventaris;
};

// A settings switch is on only when its value is exactly "Y"; "y", " Y" and
// "Ya" are off.
inline bool isOn(const QString &value)
{
    return value == QLatin1String("Y");
}

// The few switches read in any case (ModeCetakInvoice, ModeBarcode,
// RubahHargaRetail): "Y" or "y".
inline bool isOnAnyCase(const QString &value)
{
    return value.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

} // namespace app

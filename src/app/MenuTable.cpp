/*
 * Holds the whole menu as constant data and answers questions about it by name. Small constexpr
 * helpers build one Item per menu entry, with chained calls adding what differs from the plain
 * case; a second pair of tables lays out the launcher bar and points back to the entries by name.
 * Parents, launcher targets and mode fields are linked through text, so a name must be spelled the
 * same, letter case included, wherever it appears. Name lookups go through a hash filled on first
 * use, and the caption paths climb from entry to parent through it. The tables themselves never
 * change at run time, so pointers and spans into them stay valid.
 */
#include "app/MenuTable.h"

#include "app/MainFields.h"

#include <QHash>

namespace app::menu {

namespace {

// Makes a submenu without a parent. The unset parent is what ends the climb in captionPath, so an
// entry made here is the first part of the path of everything below it.
constexpr Item top(const char *name, const char *caption)
{
    // Designated initializers must follow the order in which Item declares its members, here and
    // in the helpers below: name, parent, caption, kind, then form or handler. They also require
    // Item to stay an aggregate, so giving it a constructor would stop these helpers from
    // compiling.
    return Item{.name = name, .caption = caption, .kind = Kind::Submenu};
}
// Makes a submenu below another entry. The parent is given by component name, not by caption:
// "Akuntansi2" hangs under "Laporan1", while "Akuntansi1" is a different, top-level entry with the
// same caption.
constexpr Item sub(const char *name, const char *parent, const char *caption)
{
    // The parent name is stored as text and resolved when a path is built, so the compiler cannot
    // catch a misspelled one; captionPath would then simply stop at this entry.
    return Item{.name = name, .parent = parent, .caption = caption, .kind = Kind::Submenu};
}
// Separators have no right, so they stay hidden once the menu is locked.
constexpr Item sep(const char *name, const char *parent)
{
    // The rule is set here so that no separator in the table has to repeat it. Separators still
    // need distinct names (N1 to N12), because byName() keeps one entry per name; their shared
    // caption "-" cannot tell them apart.
    return Item{.name = name, .parent = parent, .caption = "-", .kind = Kind::Separator}.shownBy(Rule::Hidden);
}
// Makes an entry that names the class of the form it opens. Several entries may name the same
// class and differ only in their modes: "pembelianbuat1" and "pembelianedit1" both name
// TFTransBeli, with StatusForm set to "Buat" or "Edit". A form class therefore does not identify
// one entry.
constexpr Item child(const char *name, const char *parent, const char *caption, const char *form)
{
    // The class name is stored with its leading T, as in "TFTransBeli"; formComponentName()
    // derives the component name from it. Chained calls on the result can add to it more than
    // once: the TfInventaris entries chain two modes, JenisInventaris and StatusInventaris.
    return Item{.name = name, .parent = parent, .caption = caption, .kind = Kind::Child, .form = form};
}
// Makes an entry with a form class too, but of the modal kind. Only the kind separates it from
// child(), so switching an entry between the two helpers changes how it is opened while its name,
// and with it its default right, stays the same.
constexpr Item modal(const char *name, const char *parent, const char *caption, const char *form)
{
    // Everything beyond the common fields, such as titles or the owner setting, is left at Item's
    // defaults and added by the chained calls in the table.
    return Item{.name = name, .parent = parent, .caption = caption, .kind = Kind::Modal, .form = form};
}
// Makes an entry that runs a handler instead of opening a form. The last argument is the key under
// which MainMenu::setHandler files the function, not a function itself, so both spellings must
// agree exactly. In this table each key is the entry's own name followed by "Click", for example
// "RepairDatabase1" and "RepairDatabase1Click".
constexpr Item direct(const char *name, const char *parent, const char *caption, const char *handler)
{
    // The form stays unset here and the handler stays unset in child() and modal(), so an entry
    // carries one or the other. A null parent is allowed: "Keluar1" uses it to sit at the top
    // level as a plain action instead of a submenu.
    return Item{.name = name, .parent = parent, .caption = caption, .kind = Kind::Direct, .handler = handler};
}
// Makes an entry that has a place, a caption and a right but no action, such as "Perlengkapan1".
// Its name still takes part in lookups and still yields a right through rightName(), so it must be
// as unique as the others.
constexpr Item nothing(const char *name, const char *parent, const char *caption)
{
    // Neither form nor handler is set, and those are the two things an entry's enabling depends
    // on. To give the entry an action, build it with child(), modal() or direct() instead and keep
    // its name, so that its right does not change.
    return Item{.name = name, .parent = parent, .caption = caption, .kind = Kind::Nothing};
}

// The mode field shared by many of the Buat and Edit entries, named once so that the rows below
// cannot differ in spelling. The text must equal the "StatusForm" key in modeField(), which finds
// the field by comparing strings; changing one without the other would make that lookup return
// null.
constexpr const char *kStatusForm = "StatusForm";

// clang-format off
constexpr Item kItems[] = {
    top("File1", "File"),
    direct("LogIn1", "File1", "Log In", "LogIn1Click").key("Ctrl+L"),
    direct("LogOut1", "File1", "Log Out", "LogOut1Click").key("Ctrl+Q"),
    sep("N1", "File1"),
    sub("OneTimePassword1", "File1", "One Time Password"),
    direct("OTPJual1", "OneTimePassword1", "Jual", "OTPJual1Click"),
    direct("OTPBeli1", "OneTimePassword1", "Beli", "OTPBeli1Click"),
    child("RubahPassword1", "File1", "Rubah Password", "TFRubahPassword"),
    modal("PasswordApproval1", "File1", "Password Approval", "TFPasswordApproval").withoutOwner(),
    sep("N2", "File1"),
    child("SettingUser1", "File1", "Setting User", "TFUser").shownBy(Rule::SuperUserLevel01),
    child("SettingLevelUser1", "File1", "Setting Level User", "TFLevelUser").shownBy(Rule::SuperUserLevel01),
    child("KonfigurasiProduk1", "File1", "Konfigurasi Produk", "TFKonfigurasiProduk"),
    child("Konfigurasi1", "File1", "Konfigurasi", "TFKonfigurasi"),
    child("Setup1", "File1", "Setup", "TFSetupAll"),
    sep("N3", "File1"),
    direct("ExportHargaLockBarang1", "File1", "Export Harga Lock Barang", "ExportHargaLockBarang1Click"),
    direct("ImportHargaLockBarang1", "File1", "Import Harga Lock Barang", "ImportHargaLockBarang1Click"),
    direct("ImportTargetSPV1", "File1", "Import Target SPV", "ImportTargetSPV1Click"),
    direct("ImportRKSdanSistemBayar1", "File1", "Import RKS dan Sistem Bayar", "ImportRKSdanSistemBayar1Click").right("importrks1"),
    sep("N4", "File1"),
    child("FormatRugiLaba1", "File1", "Format Laporan Rugi Laba", "TFFormatRugiLaba"),
    direct("OutLook1", "File1", "Menu", "OutLook1Click").checked(),

    top("Master1", "Master"),
    child("Perkiraan1", "Master1", "Perkiraan", "TFPerkiraan").branded(),
    child("PerkiraanKonsolidasi1", "Master1", "Perkiraan Konsolidasi", "TfMasterPerkiraanKonsolidasi"),
    child("Supplier1", "Master1", "Supplier", "TFMasterSupplier").branded(),
    child("Customer1", "Master1", "Customer", "TFMasterCustomer").branded(),
    child("Barang1", "Master1", "Barang", "TFMasterBarang").branded(),
    child("KelompokBarang1", "Master1", "Kelompok Barang", "TfMasterKelompokBrg"),
    modal("MasterKendaraan1", "Master1", "Kendaraan", "TfMasterKendaraan").withoutOwner(),
    modal("MasterInventaris1", "Master1", "Inventaris", "TfMasterInventaris").withoutOwner(),
    child("groupbarang1", "Master1", "Group Barang", "TFMasterGolongan").branded(),
    child("Gudang1", "Master1", "Gudang", "TFMasterGudang"),
    child("Sales1", "Master1", "Sales", "TFMasterSales").branded(),
    sep("N5", "Master1"),
    child("PersedianAwal1", "Master1", "Persedian Awal", "TFPersediaanAwal"),
    child("OpnameAwal1", "Master1", "Opname Awal", "TFOpnameAwal"),
    nothing("BarangSwalayan1", "Master1", "Barang Swalayan"),
    child("NomerFaktur1", "Master1", "Nomor Faktur", "TFMasterFaktur").shownBy(Rule::UserNamePajak),

    top("Pembelian1", "Pembelian"),
    sub("PurchaseOrder1", "Pembelian1", "Purchase Order"),
    child("PurchaseOrderBuat1", "PurchaseOrder1", "Buat", "TFTransPurchaseOrder").mode("StatusPO", "Buat").brandedKeepsImage1(),
    child("PurchaseOrderEdit1", "PurchaseOrder1", "Edit", "TFTransPurchaseOrder").mode("StatusPO", "Edit").brandedKeepsImage1(),
    sub("Pembelian2", "Pembelian1", "Pembelian"),
    child("pembelianbuat1", "Pembelian2", "Pembuatan", "TFTransBeli").mode(kStatusForm, "Buat").branded(),
    child("pembelianedit1", "Pembelian2", "Edit", "TFTransBeli").mode(kStatusForm, "Edit").branded(),
    sub("ReturBeli1", "Pembelian1", "Retur Beli"),
    child("ReturBeliBuat1", "ReturBeli1", "Pembuatan", "TFTransReturBeli").mode(kStatusForm, "Buat").branded(),
    child("ReturBeliEdit1", "ReturBeli1", "Edit", "TFTransReturBeli").mode(kStatusForm, "Edit").branded(),
    sub("BeliMaklon1", "Pembelian1", "Terima Maklon"),
    child("BeliMaklonBuat1", "BeliMaklon1", "Buat", "TfBeliMaklon").mode(kStatusForm, "Buat"),
    child("BeliMaklonEdit1", "BeliMaklon1", "Edit", "TfBeliMaklon").mode(kStatusForm, "Edit"),

    top("Produksi1", "Produksi"),
    child("MasterProduksi1", "Produksi1", "Master Produksi", "TFMasterProduksi").branded(),
    sub("TransaksiProduksi1", "Produksi1", "Transaksi Produksi"),
    child("ProduksiBuat1", "TransaksiProduksi1", "Pembuatan", "TFHasilProduksi").mode("StatusProduksi", "BuatProduksi").branded(),
    child("ProduksiEdit1", "TransaksiProduksi1", "Edit", "TFHasilProduksi").mode("StatusProduksi", "EditProduksi").branded(),
    // Its name in lower case is the right of LaporanPengeluaranBarang1, which must not show it.
    sub("PengeluaranBarang1", "Produksi1", "Pengeluaran Barang").shownBy(Rule::Hidden),
    child("PengeluaranBarangBuat1", "PengeluaranBarang1", "Pembuatan", "TFBahanBakuKeluar").mode("StatusBahanBaku", "BuatBB").shownBy(Rule::Hidden),
    child("PengeluaranBarangEdit1", "PengeluaranBarang1", "Edit", "TFBahanBakuKeluar").mode("StatusBahanBaku", "EditBB").shownBy(Rule::Hidden),

    top("Penjualan1", "Penjualan"),
    sub("PenjualanRetailSwalayan1", "Penjualan1", "Penjualan Retail Swalayan"),
    child("PenjualanRetailSwalayanBuat1", "PenjualanRetailSwalayan1", "Pembuatan", "TFTransJualRtlSwalayan").mode(kStatusForm, "Buat"),
    child("PenjualanRetailSwalayanEdit1", "PenjualanRetailSwalayan1", "Edit", "TFTransJualRtlSwalayan").mode(kStatusForm, "Edit"),
    sub("PenjualanRetail1", "Penjualan1", "Penjualan Retail"),
    child("PenjualanRetailBuat1", "PenjualanRetail1", "Pembuatan", "TFTransJualRetail").mode(kStatusForm, "Buat"),
    child("PenjualanRetailEdit1", "PenjualanRetail1", "Edit", "TFTransJualRetail").mode(kStatusForm, "Edit"),
    sub("ReturJualRetail1", "Penjualan1", "Retur Jual Retail"),
    child("ReturJualRetailBuat1", "ReturJualRetail1", "Pembuatan", "TFTransReturJualR").mode(kStatusForm, "Buat"),
    child("ReturJualRetailEdit1", "ReturJualRetail1", "Edit", "TFTransReturJualR").mode(kStatusForm, "Edit"),
    sep("N6", "Penjualan1"),
    sub("SalesOrderGrosir1", "Penjualan1", "Sales Order Grosir"),
    child("SalesOrderGrosirBuat1", "SalesOrderGrosir1", "Pembuatan", "TFTransSalesOrder").mode(kStatusForm, "Buat").branded(),
    child("SalesOrderGrosirEdit1", "SalesOrderGrosir1", "Edit", "TFTransSalesOrder").mode(kStatusForm, "Edit").branded(),
    sub("PenjualanGrosir1", "Penjualan1", "Penjualan Grosir"),
    child("PenjualanGrosirBuat1", "PenjualanGrosir1", "Pembuatan", "TFTransJualGrosir").mode(kStatusForm, "Buat").brandedKeepsImage1(),
    child("PenjualanGrosirEdit1", "PenjualanGrosir1", "Edit", "TFTransJualGrosir").mode(kStatusForm, "Edit").brandedKeepsImage1(),
    sub("ReturJualGrosir1", "Penjualan1", "Retur Jual Grosir"),
    child("ReturJualGrosirBuat1", "ReturJualGrosir1", "Pembuatan", "TFTransReturJual").mode(kStatusForm, "Buat").branded(),
    child("ReturJualGrosirEdit1", "ReturJualGrosir1", "Edit", "TFTransReturJual").mode(kStatusForm, "Edit").branded(),
    sep("N7", "Penjualan1"),
    sub("SalesOrderRakitan1", "Penjualan1", "Sales Order Rakitan"),
    child("SalesOrderRakitanBuat1", "SalesOrderRakitan1", "Pembuatan", "TFTransSalesOrderRakitan").mode(kStatusForm, "Buat"),
    child("SalesOrderRakitanEdit1", "SalesOrderRakitan1", "Edit", "TFTransSalesOrderRakitan").mode(kStatusForm, "Edit"),
    sub("PenjualanRakitan1", "Penjualan1", "Penjualan Rakitan"),
    child("PenjualanRakitanMaster1", "PenjualanRakitan1", "Master", "TFMasterRakitan"),
    child("PenjualanRakitanBuat1", "PenjualanRakitan1", "Pembuatan", "TFTransJualRakitan").mode(kStatusForm, "Buat"),
    child("PenjualanRakitanEdit1", "PenjualanRakitan1", "Edit", "TFTransJualRakitan").mode(kStatusForm, "Edit"),
    sub("ReturJualRakitan1", "Penjualan1", "Retur Jual Rakitan"),
    child("ReturJualRakitanBuat1", "ReturJualRakitan1", "Pembuatan", "TFTransReturJualRakitan").mode(kStatusForm, "Buat"),
    child("ReturJualRakitanEdit1", "ReturJualRakitan1", "Edit", "TFTransReturJualRakitan").mode(kStatusForm, "Edit"),
    sub("JualMaklon1", "Penjualan1", "Kirim Maklon"),
    child("JualMaklonBuat1", "JualMaklon1", "Buat", "TfJualMaklon").mode(kStatusForm, "Buat"),
    child("JualMaklonEdit1", "JualMaklon1", "Edit", "TfJualMaklon").mode(kStatusForm, "Edit"),

    top("Pembayaran1", "Pembayaran"),
    sub("pembelianbayar1", "Pembayaran1", "Pembayaran Pembelian"),
    child("pembelianbayarbuat1", "pembelianbayar1", "Pembuatan", "TFTransBayarBeliNew").mode(kStatusForm, "Buat").branded(),
    child("pembelianbayaredit1", "pembelianbayar1", "Edit", "TFTransBayarBeliNew").mode(kStatusForm, "Edit").branded(),
    sub("PenjualanGrosirBayar1", "Pembayaran1", "Pembayaran Jual Grosir"),
    child("PenjualanGrosirBayarBuat1", "PenjualanGrosirBayar1", "Pembuatan", "TFTransBayarJualNew").mode(kStatusForm, "Buat").branded(),
    child("PenjualanGrosirBayarEdit1", "PenjualanGrosirBayar1", "Edit", "TFTransBayarJualNew").mode(kStatusForm, "Edit").branded(),
    sub("PenjualanRakitanBayar1", "Pembayaran1", "Pembayaran Jual Rakitan"),
    child("PenjualanRakitanBayarBuat1", "PenjualanRakitanBayar1", "Pembuatan", "TFTransBayarJualRakitan").mode(kStatusForm, "Buat"),
    child("PenjualanRakitanBayarEdit1", "PenjualanRakitanBayar1", "Edit", "TFTransBayarJualRakitan").mode(kStatusForm, "Edit"),
    sub("BayarMaklon1", "Pembayaran1", "Pembayaran Maklon"),
    child("BayarMaklonBuat1", "BayarMaklon1", "Buat", "TFTransBayarBeliMaklon").mode(kStatusForm, "Buat").branded(),
    child("BayarMaklonEdit1", "BayarMaklon1", "Edit", "TFTransBayarBeliMaklon").mode(kStatusForm, "Edit").branded(),

    top("LainLain1", "Lain-Lain"),
    sub("MutasiGudang1", "LainLain1", "Mutasi Gudang"),
    child("MutasiGudangBuat1", "MutasiGudang1", "Pembuatan", "TFPindahGudang2").mode("StatusMutasiGudang", "Buat").brandedKeepsImage1(),
    child("MutasiGudangEdit1", "MutasiGudang1", "Edit", "TFPindahGudang2").mode("StatusMutasiGudang", "Edit").brandedKeepsImage1(),
    sub("BarangRusak1", "LainLain1", "Barang Rusak"),
    child("BarangRusakBuat1", "BarangRusak1", "Pembuatan", "TFBarangRusak").mode(kStatusForm, "Buat"),
    child("BarangRusakEdit1", "BarangRusak1", "Edit", "TFBarangRusak").mode(kStatusForm, "Edit"),
    child("CetakBarcode1", "LainLain1", "Cetak Barcode", "TFBarcode").shownBy(Rule::EveryLogin),
    nothing("ProsesPenyesuaian1", "LainLain1", "Proses Penyesuaian").shownBy(Rule::Hidden),
    child("Log1", "LainLain1", "Log", "TFListLog"),
    sub("KoreksiStock1", "LainLain1", "Koreksi Stock"),
    child("KoreksiStockBuat1", "KoreksiStock1", "Buat", "TFKoreksiStock").mode("StatusKoreksi", "BuatKoreksiStock").brandedKeepsImage1(),
    child("KoreksiStockEdit1", "KoreksiStock1", "Edit", "TFKoreksiStock").mode("StatusKoreksi", "EditKoreksiStock").brandedKeepsImage1(),
    child("RKSSales1", "LainLain1", "RKS Sales", "TfRKS"),
    sep("N8", "LainLain1"),
    sub("InventarisMasuk1", "LainLain1", "Inventaris Masuk"),
    child("InventarisMasukBuat1", "InventarisMasuk1", "Buat", "TfInventaris").mode("JenisInventaris", "Masuk").mode("StatusInventaris", "Buat"),
    child("InventarisMasukEdit1", "InventarisMasuk1", "Edit", "TfInventaris").mode("JenisInventaris", "Masuk").mode("StatusInventaris", "Edit"),
    sub("InventarisKeluar1", "LainLain1", "Inventaris Keluar"),
    child("InventarisKeluarBuat1", "InventarisKeluar1", "Buat", "TfInventaris").mode("JenisInventaris", "Keluar").mode("StatusInventaris", "Buat"),
    child("InventarisKeluarEdit1", "InventarisKeluar1", "Edit", "TfInventaris").mode("JenisInventaris", "Keluar").mode("StatusInventaris", "Edit"),
    modal("PerubahanInventaris1", "LainLain1", "Perubahan Inventaris", "TfPerubahanStatusInventaris").withoutOwner(),
    sub("Aset1", "LainLain1", "Aset"),
    child("Kendaraan1", "Aset1", "Kendaraan", "TfAsetKendaraan"),
    child("Umum1", "Aset1", "Umum", "TfAsetUmum"),
    child("Dokumen1", "Aset1", "Dokumen", "TfAsetDokumen"),
    nothing("Perlengkapan1", "Aset1", "Perlengkapan"),
    sep("N9", "LainLain1"),
    sub("MutasiCabangKirim1", "LainLain1", "Kirim Mutasi Cabang"),
    child("MutasiCabangKirimBuat1", "MutasiCabangKirim1", "Buat", "TfMutasiCabangKirim").mode("StatusMutasiKirim", "Buat"),
    child("MutasiCabangKirimEdit1", "MutasiCabangKirim1", "Edit", "TfMutasiCabangKirim").mode("StatusMutasiKirim", "Edit"),
    child("MutasiCabangTerima1", "LainLain1", "Terima Mutasi Cabang", "TfMutasiCabangTerima").mode("StatusMutasiTerima", "Edit"),
    // the stock queue's rows this branch set aside: for those who receive the transfers
    child("AntrianStockTertunda1", "LainLain1", "Antrian Stock Tertunda", "TfAntrianStockTertunda").right("mutasicabangterima1"),

    top("Akuntansi1", "Akuntansi"),
    child("JurnalUmum1", "Akuntansi1", "Jurnal Umum", "TFJurnalUmumEdit").branded(),
    child("BKM1", "Akuntansi1", "Bukti Kas Masuk", "TFJurnalBKM"),
    child("BKK1", "Akuntansi1", "Bukti Kas Keluar", "TFJurnalBKK"),
    child("BBM1", "Akuntansi1", "Bukti Bank Masuk", "TFJurnalBBM"),
    child("BBK1", "Akuntansi1", "Bukti Bank Keluar", "TFJurnalBBK"),

    top("Laporan1", "Laporan"),
    sub("Akuntansi2", "Laporan1", "Akuntansi"),
    modal("Perkiraan2", "Akuntansi2", "Perkiraan", "TFPrintPerkiraan").titled("Cetak Perkiraan"),
    modal("LaporanJurnal1", "Akuntansi2", "Jurnal", "TFPrintJurnal").titled("Cetak Jurnal"),
    child("BukuBesarPembantu1", "Akuntansi2", "Buku Besar Pembantu", "TFPrintBukuBesarFilter").branded(),
    modal("BukuBesar1", "Akuntansi2", "Buku Besar", "TFPrintRekapBukuBesar").titled("Cetak Buku Besar"),
    modal("Neraca1", "Akuntansi2", "Neraca", "TFPrintNeraca").titled("Cetak Neraca"),
    modal("NeracaKonsolidasi1", "Akuntansi2", "Neraca Konsolidasi", "TFPrintNeracaKonsolidasi").titled("Cetak Neraca"),
    modal("RugiLaba1", "Akuntansi2", "Rugi Laba", "TFPrintRugiLaba").titled("Cetak Rugi Laba ", "Cetak Rugi Laba"),
    modal("RincianNeraca1", "Akuntansi2", "Rincian Neraca", "TFPrintRincianNeraca").titled("Cetak Rincian Neraca"),
    modal("RincianRugiLaba1", "Akuntansi2", "Rincian Rugi Laba", "TFPrintRinRugiLaba").titled("Cetak Rincian Rugi Laba ", "Cetak Rincian Rugi Laba"),
    modal("RugiLabaKonsolidasi1", "Akuntansi2", "Rugi Laba Konsolidasi", "TFPrintRinRugiLabaKonsolidasi").titled("Cetak Rincian Rugi Laba ", "Cetak Rincian Rugi Laba"),
    modal("RugiLabaPeriode1", "Akuntansi2", "Rugi Laba Periode", "TFPrintRinRugiLabaBulanan").titled("Cetak Rincian Rugi Laba Periode ", "Cetak Rincian Rugi Laba Periode"),
    modal("RugiLabaPeriodeKonsolidasi1", "Akuntansi2", "Rugi Laba Periode Konsolidasi", "TFPrintRinRugiLabaBulananKonsolidasi").titled("Cetak Rincian Rugi Laba Periode Konsolidasi ", "Cetak Rincian Rugi Laba Periode Konsolidasi"),
    modal("NeracaKomperatif1", "Akuntansi2", "Neraca Komperatif", "TFLapNeracaKomp").titled("Neraca Komperatif"),
    modal("BebanKomperatif1", "Akuntansi2", "Beban Komperatif", "TFLapBebanKomp").titled("Beban Komperatif"),
    child("LapCustomer1", "Laporan1", "Customer", "TFPrintCustomer").branded(),
    child("RKS1", "Laporan1", "RKS", "TfLapRKS"),
    child("LapSupplier1", "Laporan1", "Supplier", "TFPrintSupplier").branded(),
    child("LapMutasiGudang1", "Laporan1", "Mutasi Gudang", "TFBrowseMutasiGD").branded(),
    sep("N10", "Laporan1"),
    sub("Barang2", "Laporan1", "Barang"),
    modal("LapPosisiStock1", "Barang2", "Posisi Stock", "TFPrintPosisiStock").brandedAsReport().hidingHargaAvg().titled("Laporan Posisi Stock"),
    modal("LapKartuStock1", "Barang2", "Kartu Stock", "TFPrintKartuStock").brandedAsReport().titled("Laporan Kartu Stock"),
    modal("KartuStockBaru1", "Barang2", "Kartu Stock Baru", "TFPrintKartuStockBaru").titled("Laporan Kartu Stock Baru").shownBy(Rule::Hidden),
    modal("KartuStockHargaAVG1", "Barang2", "Kartu Stock HargaAVG", "TFPrintKartuStockHargaAVG").brandedAsReport().titled("Laporan Kartu Stock HargaAVG"),
    child("StockMinim1", "Barang2", "Stock Minim", "TfLapStockMinim").brandedKeepsImage1(),
    child("UmurBarang1", "Barang2", "Umur Barang", "TfLapUmurBarang").brandedKeepsImage1().right("lapumurbarang1"),
    modal("KartuSO1", "Barang2", "Kartu SO", "TFPrintKartuSO").brandedAsReport(),
    child("LapKoreksiStock1", "Barang2", "Koreksi Stock", "TfLapKoreksi"),
    sub("Inventaris1", "Laporan1", "Inventaris"),
    child("PosisiStock1", "Inventaris1", "Posisi Stock", "TfPrintPosisiStockInventaris"),
    modal("KartuStock1", "Inventaris1", "KartuStock", "TfPrintKartuStockInventaris").withoutOwner(),
    child("LaporanInventaris1", "Inventaris1", "Laporan Inventaris Kantor", "TfLapAsetUmum"),
    child("LaporanDokumenSurat1", "Inventaris1", "Laporan Dokumen/Surat", "TfLapAsetDokumen").right("laporandokumen1"),
    child("LaporanKendaraan1", "Inventaris1", "Laporan Kendaraan", "TfLapAsetKendaraan"),
    child("LaporanSparepart1", "Inventaris1", "Laporan Sparepart", "TfLapInventaris").mode("JenisLapInventaris", "Sparepart"),
    child("LaporanPerubahanStatusInventaris1", "Inventaris1", "Laporan Perubahan Status", "TfLapPerubahanInventaris").right("lapperubahanstatusinventaris1"),
    child("LaporanInventarisMasuk1", "Inventaris1", "Laporan Inventaris Masuk", "TfLapInventarisMasuk").right("lapinventarismasuk1"),
    child("LaporanPengeluaranBarang1", "Inventaris1", "Laporan Inventaris Keluar", "TfLapInventarisKeluar").right("pengeluaranbarang1"),
    child("ValidasiJurnalInventaris1", "Inventaris1", "Validasi Jurnal Inventaris", "TfValidasiInventaris").right("validasiinventaris1"),
    sub("Hutang1", "Laporan1", "Hutang"),
    modal("LapPosisiHutang1", "Hutang1", "Posisi Hutang", "TFPrintPosisiHutang").titled("Laporan Posisi Hutang"),
    modal("LapKartuHutang1", "Hutang1", "Kartu Hutang", "TFPrintKartuHutang").brandedAsReport().titled("Laporan Kartu Hutang"),
    child("LapUmurHutang1", "Hutang1", "UmurHutang", "TFUmurHutang").brandedKeepsImage1(),
    child("LapPosisiHutangPeriode", "Hutang1", "Posisi Hutang Periode", "TfPrintPosisiHutangPeriode").branded().right("lapposisihutangperiode1"),
    sub("Piutang1", "Laporan1", "Piutang"),
    modal("LapPosisiPiutang1", "Piutang1", "Posisi Piutang", "TFPrintPosisiPiutang").titled("Laporan Posisi Piutang"),
    modal("LapKartuPiutang1", "Piutang1", "Kartu Piutang", "TFPrintKartuPiutang").titled("Laporan Kartu Piutang"),
    child("LapUmurPiutang1", "Piutang1", "UmurPiutang", "TFUmurPiutang").brandedKeepsImage1(),
    child("LapPosisiPiutangPeriode", "Piutang1", "Posisi Piutang Periode", "TFPrintPosisiPiutangPeriode").branded().right("lapposisipiutangperiode1"),
    child("EvaluasiPiutang1", "Piutang1", "Evaluasi Piutang", "TfLapEvaluasiPiutang"),
    child("RangkumanEvaluasiPiutang1", "Piutang1", "Rangkuman Evaluasi Piutang", "TfLapRangkumanEvaluasiPiutang"),
    sub("LapPembelian1", "Laporan1", "Pembelian"),
    child("PurchaseOrder2", "LapPembelian1", "Purchase Order Per Barang", "TfLapPO"),
    child("PurchaseOrderPerNota1", "LapPembelian1", "Purchase Order Per Nota", "TfLapPONota").right("purchaseorder2"),
    child("LapPembelianBeli1", "LapPembelian1", "Pembelian", "TFBrowsePembelian").brandedKeepsImage1(),
    child("LapPembelianRetur1", "LapPembelian1", "Retur", "TFLapReturBeli").brandedKeepsImage1(),
    child("LapPembelianBayar1", "LapPembelian1", "Pembayaran", "TFBrowsePembayaranPembelian").brandedKeepsImage1(),
    child("LebihBayarPembelian1", "LapPembelian1", "Lebih Bayar Pembelian", "TFLapLebihBayarBeli").brandedKeepsImage1().right("lappembelianbayar1"),
    child("RekonsiliasiMutasi1", "LapPembelian1", "Rekonsiliasi Mutasi", "TfLapRekonsiliasiMutasi").right("lappembelianbayar1"),
    sub("LapProduksi1", "Laporan1", "Produksi"),
    child("LaporanHasilProduksi1", "LapProduksi1", "Laporan Hasil Produksi", "TFbrowseProduksi").brandedKeepsImage1(),
    child("LaporanBahanBakuProduksi1", "LapProduksi1", "Laporan Bahan Baku Produksi", "TFTotJumlah").brandedKeepsImage1().shownBy(Rule::Hidden),
    sub("LapPenjualanRetail1", "Laporan1", "Penjualan Retail"),
    child("LapPenjualanRetailJual1", "LapPenjualanRetail1", "Penjualan", "TFBrowseRetail"),
    child("LapPenjualanRetailRetur1", "LapPenjualanRetail1", "Retur Jual", "TFLapReturRetail"),
    sub("LapPenjualanGrosir1", "Laporan1", "Penjualan Grosir"),
    child("LapPenjualanGrosirSO1", "LapPenjualanGrosir1", "Sales Order", "TFLapSO").brandedKeepsImage1(),
    child("LapPenjualanGrosirJual1", "LapPenjualanGrosir1", "Penjualan", "TFBrowsePenjualan").brandedKeepsImage1(),
    child("LapPenjualanGrosirRetur1", "LapPenjualanGrosir1", "Retur Jual", "TFLapReturJual").brandedKeepsImage1(),
    child("LapPenjualanGrosirBayar1", "LapPenjualanGrosir1", "Pembayaran", "TFBrowseBayarJual").brandedKeepsImage1(),
    child("LebihBayarPenjualan1", "LapPenjualanGrosir1", "Lebih Bayar Penjualan", "TFLapLebihBayarJual").brandedKeepsImage1().right("lappenjualangrosirbayar1"),
    modal("EvaluasiProdukFokus1", "LapPenjualanGrosir1", "Evaluasi Produk Fokus", "TfLapProdukFokus").withoutOwner(),
    sub("LapPenjualanRakitan1", "Laporan1", "Penjualan Rakitan"),
    nothing("LapPenjualanRakitanSO1", "LapPenjualanRakitan1", "Sales Order"),
    child("LapPenjualanRakitanJual1", "LapPenjualanRakitan1", "Penjualan", "TFBrowsePenjualanRakitan"),
    child("LapPenjualanRakitanRetur1", "LapPenjualanRakitan1", "Retur Jual", "TFBrowseReturJualRakitan"),
    child("LapPenjualanRakitanBayar1", "LapPenjualanRakitan1", "Pembayaran", "TFBrowseBayarJualRakitan"),
    sep("N11", "Laporan1"),
    child("Approval1", "Laporan1", "Approval", "TfLapApproval").right("lapapproval1"),
    child("ApprovalPiutang1", "Laporan1", "Approval Piutang", "TfLapApprovalPiutang").right("lapapprovalpiutang1"),
    sub("LapMaklon1", "Laporan1", "Maklon"),
    child("LapBeliMaklon1", "LapMaklon1", "Lap Beli Maklon", "TfLapBeliMaklon"),
    child("LapJualMaklon1", "LapMaklon1", "Lap Jual Maklon", "TfLapJualMaklon"),
    sub("LapAnalisaPenjualan1", "Laporan1", "Analisa Penjualan"),
    child("LapAnalisaPenjualanRugiLaba1", "LapAnalisaPenjualan1", "Rugi Laba Detail", "TFAnalisaRugiLabaRetail").brandedKeepsImage1(),
    child("LapAnalisaRLSummary1", "LapAnalisaPenjualan1", "Rugi Laba Summary", "TFAnalisaRLSummary").brandedKeepsImage1(),
    child("RugiLabaProduksi1", "LapAnalisaPenjualan1", "Rugi Laba Produksi", "TFAnalisaRugiLabaProduksi").brandedKeepsImage1(),
    child("LapAnalisaPenjualanJual1", "LapAnalisaPenjualan1", "Mutasi Stock Barang", "TFAnalisaMutasi").brandedKeepsImage1(),
    sub("MutasiCabang1", "Laporan1", "Mutasi Cabang"),
    child("KirimMutasiCabang1", "MutasiCabang1", "Kirim Mutasi Cabang", "TFKirimMutasiCabang").brandedKeepsImage1(),
    child("LapMutasiCabang1", "MutasiCabang1", "Mutasi Cabang Lama", "TFLapMutasiCabang1").brandedKeepsImage1(),
    child("LaporanMutasiCabang1", "MutasiCabang1", "Laporan Mutasi Cabang", "TFLapMutasiCabangBaru1").brandedKeepsImage1(),

    top("Proses1", "Proses"),
    child("PostingHarian2", "Proses1", "Posting Harian", "TFProsesPosting"),
    child("PostingHarian1", "Proses1", "Posting Semua Transaksi", "TFPostingTrans").branded(),
    modal("AkhirTahun1", "Proses1", "Akhir Tahun", "TFProsesAkhirtahun").titled("Proses Akhir Tahun"),
    child("UpdateAutoJurnal1", "Proses1", "Update Auto Jurnal", "TFUpdateAutoJurnal"),
    child("ValidasiJurnal1", "Proses1", "Validasi Jurnal", "TFValidasiJurnal").branded(),
    child("KoreksiValidasiJurnal1", "Proses1", "Koreksi Validasi Jurnal", "TFKoreksiValidasiJurnal").branded(),
    sep("N12", "Proses1"),
    nothing("PemindahBukuan1", "Proses1", "Pemindah Bukuan Simpanan Berjangka").shownBy(Rule::Hidden),
    modal("Penyesuaian1", "Proses1", "Penyesuaian", "TFPenyesuaian").titled("Proses Penyesuaian").shownBy(Rule::RightExceptAdmPeny).notBuilt(),
    child("ProsesPindahTransaksi1", "Proses1", "Proses Pindah Transaksi", "TfPindahTransaksi").shownBy(Rule::RightPindahTransaksi),
    child("ProsesPajak1", "Proses1", "Proses Pajak", "TfProsesPajak").shownBy(Rule::UserIdAdmin),

    top("Utility1", "Utility"),
    direct("RepairDatabase1", "Utility1", "Repair Database", "RepairDatabase1Click"),
    modal("BackUp1", "Utility1", "Back Up", "TFBackUP").titled("Backup Database", "Backup database"),
    modal("Restore1", "Utility1", "Restore", "TFRestore").titled("Restore Database", "Restore database"),

    direct("Keluar1", nullptr, "Keluar", "Keluar1Click"),
};

// The position in this array is the header's number, from 0 for "&File" to 6 for "Keluar". The
// first value of each row in kButtons and the header arguments of MainMenu count the same way, so
// inserting or moving a header means renumbering the buttons, and also the headers 2 and 3 that
// LockMenu() hides. The ampersand is Qt's mark for a keyboard mnemonic.
constexpr LauncherHeader kHeaders[] = {
    {"&File"}, {"&Master"}, {"Transaksi"}, {"&Laporan"}, {"&Proses"}, {"&Utility"}, {"Keluar"},
};

// Each row gives the header number, the button's own caption and the component name of the menu
// entry behind it. Captions may differ from the menu's: "Posting All Trans" stands for
// "PostingHarian1", whose menu caption is "Posting Semua Transaksi". The rows of one header stand
// together, and their order gives the index within it, so the two blank rows take up indexes 1 and
// 2 of header 2. Those rows have a null name, which must be tested before it is looked up.
// Shortcuts in captions are plain text and have to follow the key() calls above.
constexpr LauncherButton kButtons[] = {
    {0, "Log In    (Ctrl+L)", "LogIn1"},
    {0, "Log Out  (Ctrl+Q)", "LogOut1"},
    {0, "Rubah Password", "RubahPassword1"},
    {0, "Setting User", "SettingUser1"},
    {0, "Setting Level User", "SettingLevelUser1"},
    {0, "Konfigurasi Produk", "KonfigurasiProduk1"},
    {0, "Konfigurasi", "Konfigurasi1"},
    {0, "Setup", "Setup1"},
    {0, "Format Lap Rugi Laba", "FormatRugiLaba1"},

    {1, "Perkiraan", "Perkiraan1"},
    {1, "Supplier", "Supplier1"},
    {1, "Customer", "Customer1"},
    {1, "Barang", "Barang1"},
    {1, "Group Barang", "groupbarang1"},
    {1, "Gudang", "Gudang1"},
    {1, "Sales", "Sales1"},
    {1, "Persediaan Awal", "PersedianAwal1"},

    {2, "Jurnal Umum", "JurnalUmum1"},
    {2, "", nullptr, false},
    {2, "", nullptr, false},

    {3, "Perkiraan", "Perkiraan2"},
    {3, "Jurnal", "LaporanJurnal1"},
    {3, "Buku Besar Pembantu", "BukuBesarPembantu1"},
    {3, "Buku Besar", "BukuBesar1"},
    {3, "Neraca", "Neraca1"},
    {3, "Rincian Neraca", "RincianNeraca1"},
    {3, "Rugi Laba", "RugiLaba1"},
    {3, "Rincian Rugi Laba", "RincianRugiLaba1"},

    {4, "Posting All Trans", "PostingHarian1"},
    {4, "Akhir Tahun", "AkhirTahun1"},
    {4, "Update Auto Jurnal", "UpdateAutoJurnal1", false},
    {4, "Validasi Jurnal", "ValidasiJurnal1"},
    {4, "Koreksi Validasi Jurnal", "KoreksiValidasiJurnal1"},

    {5, "Repair Database", "RepairDatabase1"},
    {5, "Back Up", "BackUp1"},
    {5, "Restore", "Restore1"},

    {6, "Keluar", "Keluar1"},
};
// clang-format on

const QHash<QString, const Item *> &byName()
{
    // A static local is initialized once, on the first call, even when several threads arrive
    // together. Building it here rather than at namespace scope also means that code running
    // during static initialization elsewhere can already look up entries.
    static const QHash<QString, const Item *> map = [] {
        // The keys are QStrings because callers look up by QString; the values are only pointers,
        // so the items are not copied and findItem() hands out the very entries that items()
        // lists.
        QHash<QString, const Item *> m;
        // The loop variable must be a reference: its address is stored, and with a copy each
        // pointer would refer to a temporary that is gone after the iteration. Should two entries
        // share a name, insert() replaces the first one, and only the later entry could be found.
        for (const Item &item : kItems)
            m.insert(QString::fromLatin1(item.name), &item);
        return m;
    }();
    // Returned by const reference to avoid copying and to keep callers from adding entries. The
    // map lives until static destruction, so the reference may be held as long as the program runs
    // normally.
    return map;
}

} // namespace

// Gives the entries in table order, in which a parent comes before its children: "Pembelian1",
// then "PurchaseOrder1", then "PurchaseOrderBuat1". A single pass can therefore create each
// submenu before the entries it holds. Keep that order when adding rows.
std::span<const Item> items()
{
    // The span takes its length from the array, so new rows need no count to be updated. It owns
    // nothing; it views constant data that lasts as long as the program.
    return kItems;
}

// Gives the headers so that the index in the span equals the header number used in the button
// rows.
std::span<const LauncherHeader> launcherHeaders()
{
    return kHeaders;
}

// Gives the buttons of all headers as one flat list. To get a button's index within its header,
// count the rows with the same header number before it: "Akhir Tahun" is index 1 of header 4,
// although many rows precede it in the list.
std::span<const LauncherButton> launcherButtons()
{
    return kButtons;
}

// Finds an entry by its component name, or returns null when there is none. The comparison is
// case-sensitive, and the table mixes styles: "groupbarang1" and "pembelianbuat1" are found only
// in lower case, "Barang1" only with its capital. The pointer belongs to the table and must not be
// deleted.
const Item *findItem(const QString &name)
{
    // value() with a default leaves the map untouched for an unknown name and returns the null
    // that captionPath() relies on to stop.
    return byName().value(name, nullptr);
}

// Names the right that belongs to an entry: the override when one is set, otherwise the component
// name in lower case. "LapKartuStock1" gives "lapkartustock1", while "ImportRKSdanSistemBayar1"
// gives "importrks1". The result is not unique: "LapPembelianBayar1", "LebihBayarPembelian1" and
// "RekonsiliasiMutasi1" all give "lappembelianbayar1", so one right can stand for several entries.
// Renaming an entry without an override also renames its right.
QString rightName(const Item &item)
{
    // The override is returned as written, without lower-casing, so it has to be entered in lower
    // case in the table to match the form of the derived names. Only a null pointer means that
    // there is no override; an empty text would count as one.
    if (item.rightOverride)
        return QString::fromLatin1(item.rightOverride);
    return QString::fromLatin1(item.name).toLower();
}

// Joins the captions from the top-level menu down to the entry. With ">" as separator,
// "PurchaseOrderBuat1" starts as "Buat", becomes "Purchase Order>Buat" and ends as
// "Pembelian>Purchase Order>Buat". An entry without a parent gives just its caption, as "Keluar"
// does. Captions repeat across the menu, so the path is what tells one "Edit" from another.
QString captionPath(const Item &item, const QString &separator)
{
    // Starts with the entry's own caption because the walk goes upwards; each ancestor is then put
    // in front.
    QString path = QString::fromLatin1(item.caption);
    // Both the start and the step test the parent for null before looking it up, since
    // fromLatin1(nullptr) would only give an empty name to search for. The walk also ends when a
    // parent name is not in the table. It relies on the parents forming no circle, because nothing
    // else would stop it; in this table it takes at most two steps.
    for (const Item *up = item.parent ? findItem(QString::fromLatin1(item.parent)) : nullptr; up;
         up = up->parent ? findItem(QString::fromLatin1(up->parent)) : nullptr)
        path = QString::fromLatin1(up->caption) + separator + path;
    return path;
}

// Gives the caption path in a form that fits the description column. The path with the default
// separator is preferred; only when that is too long is it rebuilt with the one-character ">" and,
// if still needed, cut.
QString catalogueDescription(const Item &item)
{
    // One constant serves both the length test and the cut, so a change of the column's width has
    // to be followed here only. QString counts UTF-16 units, which equal characters for the plain
    // ASCII captions in the table.
    constexpr int kWidth = 50; // tmenu.keterangan
    const QString path = captionPath(item);
    // A path of exactly 50 characters is kept as it is. The captions above
    // "RugiLabaPeriodeKonsolidasi1" and its own total 7 + 9 + 29 = 45 characters, so two
    // separators of three characters would make 51 and lead to the short form of 47. left()
    // returns shorter text whole and otherwise drops the end, which is where the entry's own
    // caption stands.
    return path.size() <= kWidth ? path : captionPath(item, QStringLiteral(">")).left(kWidth);
}

// Turns a form's class name into its component name by dropping one leading T: "TFTransBeli"
// becomes "FTransBeli" and "TfRKS" becomes "fRKS".
QString formComponentName(const QString &formClass)
{
    // Only the first character is examined and removed, so later ones stay: "TFTotJumlah" becomes
    // "FTotJumlah". The test is for a capital T; other names, the empty one included, come back
    // unchanged.
    return formClass.startsWith(u'T') ? formClass.mid(1) : formClass;
}

// Finds the member of MainFields that a mode() call in the table names, so that the caller can
// write the mode's text into it. The pointer leads into the object passed in and is valid only as
// long as that object lives.
QString *modeField(MainFields &fields, const QString &name)
{
    // Pairs a field's name with a pointer to member rather than an address, so the table can be
    // built once without any MainFields object and then be applied to whichever one is passed.
    struct Field {
        const char *name;
        QString MainFields::*member;
    };
    // Each field name used by a mode() call in kItems has a row here. An entry that sets a new
    // field needs a row as well, or the lookup for it returns null. The type QString MainFields::*
    // lets the compiler check the member, but not that the text beside it matches.
    static const Field kFields[] = {
        {"StatusForm", &MainFields::StatusForm},
        {"StatusMutasiKirim", &MainFields::StatusMutasiKirim},
        {"StatusMutasiTerima", &MainFields::StatusMutasiTerima},
        {"StatusMutasiGudang", &MainFields::StatusMutasiGudang},
        {"StatusKoreksi", &MainFields::StatusKoreksi},
        {"StatusProduksi", &MainFields::StatusProduksi},
        {"StatusBahanBaku", &MainFields::StatusBahanBaku},
        {"StatusPO", &MainFields::StatusPO},
        {"StatusInventaris", &MainFields::StatusInventaris},
        {"JenisInventaris", &MainFields::JenisInventaris},
        {"JenisLapInventaris", &MainFields::JenisLapInventaris},
    };
    // A plain search is enough for this handful of rows. The comparison is exact and
    // case-sensitive, and the view wraps the literal without building a QString for each row.
    for (const Field &f : kFields)
        if (name == QLatin1StringView(f.name))
            return &(fields.*f.member);
    // Null tells the caller that the name is unknown; it has to be checked before anything is
    // written through the result.
    return nullptr;
}

} // namespace app::menu

#include "interbranch/ListMaklon.h"

#include "interbranch/MaklonStore.h"
#include "interbranch/MutasiCabangStore.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

using C = ui::Column;
const QString kMoney = u"#,##0.00"_s;
const QString kDate = u"dd/mm/yyyy"_s;

// A list's statement reads only the columns it shows and returns, which the
// shared database's list keys hold beside the branch and date it filters on:
// a list opened on a cold buffer pool reads a few key pages, not a page for
// nearly every document. Its rows are sorted with their columns (the
// server's default limit would sort row references instead, because of the
// long Keterangan, and read each row again from the table afterwards).
masterdata::DocumentListDescription tollList(QString objectName, QString caption, QString filterTitle,
                                            QString statement, QString dateColumn, QString keyField,
                                            std::vector<ui::Column> columns, QString detailStatement,
                                            std::vector<ui::Column> detailColumns)
{
    masterdata::DocumentListDescription d;
    d.objectName = std::move(objectName);
    d.caption = std::move(caption);
    d.filterTitle = std::move(filterTitle);
    d.statement = u"SET STATEMENT max_length_for_sort_data = 4096 FOR "_s + statement;
    d.dateColumn = std::move(dateColumn);
    d.keyField = std::move(keyField);
    d.columns = std::move(columns);
    d.detailStatement = std::move(detailStatement);
    d.detailKeys = {u"UID"_s};
    d.detailColumns = std::move(detailColumns);
    d.results = {d.keyField, u"UID"_s};
    d.defaultPeriod = masterdata::DocumentPeriod::Bulan;
    d.search = masterdata::DocumentSearch::Contains;
    d.lineChoice = false;
    d.filterButton = false;
    return d;
}

// What the unit sent back under a dispatch's number counts against its
// lines, summed once per item for the whole dispatch.
masterdata::DocumentListDescription jualMaklonList()
{
    masterdata::DocumentListDescription d = tollList(
        u"fListJualMaklon"_s, u"List Jual Maklon"_s, u"FILTER TGL. JUAL"_s,
        u"SELECT a.NoJualMaklon, a.TglJualMaklon, a.CabangAsal, a.CabangTujuan, a.Nilai, a.Keterangan,"
        u" a.UserIDPengirim, a.UID FROM "_s + shared(u"tr_jualmaklon_m"_s) + u" a"_s, u"a.TglJualMaklon"_s, u"NoJualMaklon"_s,
        {C(u"TglJualMaklon"_s, u"TglJualMaklon"_s, 11, kDate), C(u"NoJualMaklon"_s, u"NoJualMaklon"_s, 12),
         C(u"CabangAsal"_s, u"Cabang Asal"_s, 14), C(u"CabangTujuan"_s, u"Cabang Tujuan"_s, 14),
         C(u"Nilai"_s, u"Nilai"_s, 14, kMoney), C(u"Keterangan"_s, u"Keterangan"_s, 25),
         C(u"UserIDPengirim"_s, u"UserID"_s, 10)},
        u"SELECT d.*, d.Jml - x.Jml AS Sisa FROM "_s + shared(u"tr_jualmaklon_d"_s) + u" d LEFT JOIN (SELECT KodeBrg,"
            u" SUM(Jml) AS Jml FROM "_s + shared(u"tr_jualmaklon_d"_s)
            + u" WHERE NoPOMaklon = :NoJualMaklon GROUP BY KodeBrg) x ON x.KodeBrg = d.KodeBrg"
              u" WHERE d.UID = :UID ORDER BY d.ItemJualMaklon"_s,
        {C(u"ItemJualMaklon"_s, u"No Urut"_s, 4), C(u"KodeBrg"_s, u"Kode Brg"_s, 12),
         C(u"NamaBrg"_s, u"Nama Brg"_s, 28), C(u"Harga"_s, u"Harga"_s, 12, kMoney),
         C(u"Sisa"_s, u"Sisa"_s, 8, kMoney), C(u"Jml"_s, u"Jml"_s, 8, kMoney), C(u"Satuan"_s, u"Satuan"_s, 6),
         C(u"Total"_s, u"Total"_s, 14, kMoney)});
    d.detailKeys = {u"UID"_s, u"NoJualMaklon"_s};
    d.conditions = {u"a.CabangAsal = :Cabang"_s, u"a.KodeGD = :GD"_s};
    return d;
}

masterdata::DocumentListDescription beliMaklonList()
{
    masterdata::DocumentListDescription d = tollList(
        u"fListBeliMaklon"_s, u"List Beli Maklon"_s, u"FILTER TGL. BELI"_s,
        u"SELECT a.NoBeliMaklon, a.TglBeliMaklon, a.CabangAsal, a.CabangTujuan, a.Nilai, a.Keterangan, a.UID FROM "_s
            + shared(u"tr_belimaklon_m"_s) + u" a"_s, u"a.TglBeliMaklon"_s, u"NoBeliMaklon"_s,
        {C(u"TglBeliMaklon"_s, u"TglBeliMaklon"_s, 11, kDate), C(u"NoBeliMaklon"_s, u"NoBeliMaklon"_s, 12),
         C(u"CabangAsal"_s, u"Cabang Asal"_s, 14), C(u"CabangTujuan"_s, u"Cabang Tujuan"_s, 14),
         C(u"Nilai"_s, u"Nilai"_s, 14, kMoney), C(u"Keterangan"_s, u"Keterangan"_s, 25)},
        u"SELECT d.* FROM "_s + shared(u"tr_belimaklon_d"_s) + u" d WHERE d.UID = :UID ORDER BY d.ItemBeliMaklon"_s,
        {C(u"ItemBeliMaklon"_s, u"No Urut"_s, 4), C(u"KodeBrg"_s, u"Kode Brg"_s, 12),
         C(u"NamaBrg"_s, u"Nama Brg"_s, 28), C(u"HargaJual"_s, u"Harga"_s, 12, kMoney),
         C(u"Jml"_s, u"Jml"_s, 8, kMoney), C(u"Satuan"_s, u"Satuan"_s, 6), C(u"Total"_s, u"Total"_s, 14, kMoney)});
    d.conditions = {u"a.CabangAsal = 'DSV'"_s, u"a.CabangTujuan = :Cabang"_s, u"a.KodeGD = :GD"_s};
    return d;
}

// A dispatch of the unit with its order's balance: what the unit sent back
// under the order minus what this branch's receipts took of it. A dispatch
// stays listed until a receipt naming it is stored as received (the join on
// the receipt's NoJualMaklonTerima, by the key that also holds whether it was
// received: the unique key alone would read each receipt's row); its lines less what the receipts
// took of their order's finished item, summed once per order and item.
masterdata::DocumentListDescription jualMaklonBeliList()
{
    const QString jm = shared(u"tr_jualmaklon_m"_s), jd = shared(u"tr_jualmaklon_d"_s);
    const QString bm = shared(u"tr_belimaklon_m"_s), bd = shared(u"tr_belimaklon_d"_s);
    masterdata::DocumentListDescription d = tollList(
        u"fListJualMaklonBeli"_s, u"List Jual Maklon"_s, u"FILTER TGL. JUAL"_s,
        u"SELECT a.NoJualMaklon, a.TglJualMaklon, a.NoPOMaklon, a.CabangAsal, a.CabangTujuan, a.Nilai, a.Keterangan,"
        u" a.UserIDPengirim, a.UID, IFNULL((SELECT SUM(d.Jml) FROM "_s + jd + u" d JOIN "_s + jm
            + u" m ON m.NoJualMaklon = d.NoJualMaklon WHERE m.CabangAsal = 'DSV' AND d.NoPOMaklon = a.NoPOMaklon), 0)"
              u" - IFNULL((SELECT SUM(d.Jml) FROM "_s
            + bd + u" d JOIN "_s + bm
            + u" m ON m.NoBeliMaklon = d.NoBeliMaklon WHERE m.CabangAsal = 'DSV' AND d.NoPOMaklon = a.NoPOMaklon), 0)"
              u" AS SisaPO FROM "_s
            + jm + u" a LEFT JOIN "_s + bm + u" r FORCE INDEX (ix_tr_belimaklon_m_terima_ya) ON r.NoJualMaklonTerima = a.NoJualMaklon AND r.SudahTerimaCabang = 'Ya'"_s,
        u"a.TglJualMaklon"_s, u"NoJualMaklon"_s,
        {C(u"TglJualMaklon"_s, u"TglJualMaklon"_s, 11, kDate), C(u"NoPOMaklon"_s, u"NoPOMaklon"_s, 12),
         C(u"NoJualMaklon"_s, u"NoJualMaklon"_s, 12), C(u"CabangAsal"_s, u"Cabang Asal"_s, 10),
         C(u"CabangTujuan"_s, u"Cabang Tujuan"_s, 14), C(u"Nilai"_s, u"Nilai"_s, 14, kMoney),
         C(u"Keterangan"_s, u"Keterangan"_s, 20), C(u"UserIDPengirim"_s, u"UserID"_s, 10),
         C(u"SisaPO"_s, u"SisaPO"_s, 10, kMoney)},
        u"SELECT d.*, d.Jml - IFNULL(x.Jml, 0) AS Sisa FROM "_s + jd + u" d LEFT JOIN (SELECT x.NoPOMaklon, x.KodeBrg,"
            u" SUM(x.Jml) AS Jml FROM "_s + bd + u" x JOIN "_s + bm
            + u" y ON y.NoBeliMaklon = x.NoBeliMaklon WHERE y.CabangAsal = 'DSV' AND x.NoPOMaklon IN (SELECT NoPOMaklon"
              u" FROM "_s + jd + u" WHERE UID = :UID) GROUP BY x.NoPOMaklon, x.KodeBrg) x"
              u" ON x.NoPOMaklon = d.NoPOMaklon AND x.KodeBrg = d.KodeBrgJadi"
              u" WHERE d.UID = :UID ORDER BY d.ItemJualMaklon"_s,
        {C(u"ItemJualMaklon"_s, u"No Urut"_s, 4), C(u"KodeBrg"_s, u"Kode Brg"_s, 12),
         C(u"NamaBrg"_s, u"Nama Brg"_s, 22), C(u"Harga"_s, u"HargaAvg"_s, 12, kMoney),
         C(u"HargaJual"_s, u"HargaJual"_s, 12, kMoney), C(u"Jml"_s, u"Jml"_s, 8, kMoney),
         C(u"Satuan"_s, u"Satuan"_s, 6), C(u"Total"_s, u"Total"_s, 14, kMoney),
         C(u"KodeBrgJadi"_s, u"KodeBrgJadi"_s, 12), C(u"NamaBrgJadi"_s, u"NamaBrgJadi"_s, 22)});
    // Listed until a receipt naming it is stored as received (the statement's join).
    d.conditions = {u"a.CabangAsal = 'DSV'"_s, u"a.CabangTujuan = :Cabang"_s, u"r.NoBeliMaklon IS NULL"_s};
    return d;
}

masterdata::DocumentListDescription bayarList()
{
    masterdata::DocumentListDescription d;
    d.objectName = u"FlistBayarBMaklon"_s;
    d.caption = u"List Pembayaran Pembelian"_s;
    d.filterTitle = u"FILTER TGL. BAYAR"_s;
    d.statement = u"SELECT a.*, b.NamaSupp, b.Alamat, b.Kota FROM tr_bayarbelimaklon_m a"
                  u" LEFT JOIN tm_supplier b ON b.KodeSupp = a.KodeSupp"_s;
    d.dateColumn = u"a.TglBayarB"_s;
    d.keyField = u"NoBayarB"_s;
    d.columns = {C(u"NoBayarB"_s, u"No Bayar J"_s, 12), C(u"TglBayarB"_s, u"Tgl Bayar J"_s, 11, kDate),
                 C(u"KodeSupp"_s, u"Kode Supp"_s, 10), C(u"NamaSupp"_s, u"Nama Supplier"_s, 22),
                 C(u"Divisi"_s, u"Divisi"_s, 14), C(u"Alamat"_s, u"Alamat"_s, 20).grouped(u"Customer"_s),
                 C(u"Kota"_s, u"Kota"_s, 12).grouped(u"Customer"_s), C(u"Keterangan"_s, u"Keterangan"_s, 20),
                 C(u"TglBatal"_s, u"Tgl Batal"_s, 11, kDate)};
    d.detailStatement = u"SELECT * FROM tr_bayarbelimaklon_d WHERE NoBayarB = :NoBayarB ORDER BY ItemDBayarB"_s;
    d.detailKeys = {u"NoBayarB"_s};
    d.detailColumns = {C(u"ItemDBayarB"_s, u"No"_s, 4), C(u"KodeByr"_s, u"Kode Byr"_s, 8),
                       C(u"Nilai"_s, u"Nilai"_s, 14, u"#,##0"_s), C(u"NoBG"_s, u"No BG"_s, 12).grouped(u"BG"_s),
                       C(u"Bank"_s, u"Bank"_s, 10).grouped(u"BG"_s), C(u"TglJT"_s, u"Tgl JT"_s, 11, kDate).grouped(u"BG"_s),
                       C(u"KodeRek"_s, u"Kode Rek"_s, 10), C(u"Valas"_s, u"Valas"_s, 6).grouped(u"Mata Uang"_s),
                       C(u"ExRate"_s, u"ExRate"_s, 8).grouped(u"Mata Uang"_s)};
    d.results = {u"NoBayarB"_s};
    d.defaultPeriod = masterdata::DocumentPeriod::Bulan;
    d.search = masterdata::DocumentSearch::Contains;
    d.rowLimit = 200;
    d.titleClickDropsLimit = true;
    d.lineChoice = false;
    return d;
}

} // namespace

TollDocumentList::TollDocumentList(QWidget *parent, masterdata::DocumentListDescription description)
    : DocumentList(parent, std::move(description))
{
    bindChosen(Pilih);
    bindValue(u"Cabang"_s, [] { return tollBranch(); });
    bindValue(u"GD"_s, [] { return app::mainFields().KodeGD; });
}

TfListJualMaklon::TfListJualMaklon(QWidget *parent) : TollDocumentList(parent, jualMaklonList())
{
    bindResults({&NoJualMaklon, &UID});
}

TfListBeliMaklon::TfListBeliMaklon(QWidget *parent) : TollDocumentList(parent, beliMaklonList())
{
    bindResults({&NoBeliMaklon, &UID});
}

TfListJualMaklonBeli::TfListJualMaklonBeli(QWidget *parent) : TollDocumentList(parent, jualMaklonBeliList())
{
    bindResults({&NoJualMaklon, &UID});
}

TFlistBayarBMaklon::TFlistBayarBMaklon(QWidget *parent) : DocumentList(parent, bayarList())
{
    bindResults({&NoBayarB});
}

} // namespace interbranch

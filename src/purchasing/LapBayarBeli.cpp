/*
 * Sets up the purchase side of a payment report whose workings are in trade::PaymentReportForm.
 * supplierPaymentReport tells that base form which tables, columns and captions to use; the
 * constructor then adds the columns of the three grids and the rules that colour rows. The
 * colouring compares each row with what the filter boxes hold, through two functions without
 * widgets. The choose functions open a modal list and return the number or code picked there.
 */
#include "purchasing/LapBayarBeli.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "masterdata/ListSupplier.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"
#include "purchasing/ListBayarB.h"
#include "purchasing/ListPembelian.h"
#include "platform/db/Connection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace purchasing {

// One object for the whole program, so the reference stays valid for every form. Designated
// initializers must keep the order in which the struct declares its members, so a new entry goes
// in at its declared place.
const trade::PaymentReportSide &supplierPaymentReport()
{
    static const trade::PaymentReportSide s{
        .objectName = u"FBrowsePembayaranPembelian"_s,
        .caption = u"Browse Pembayaran Pembelian"_s,
        .header = u"tr_bayarbeli_m"_s,
        .number = u"NoBayarB"_s,
        .date = u"TglBayarB"_s,
        .partner = u"KodeSupp"_s,
        .partnerTable = u"tm_supplier"_s,
        .partnerName = u"NamaSupp"_s,
        .partnerMutasi = u"SupplierMutasi"_s,
        .settled = u"tr_scrbayarbeli"_s,
        .settledItem = u"ItemSBayarB"_s,
        .docCode = u"TransBeli"_s,
        .docNumber = u"NoBeli"_s,
        .docTable = u"tr_beli_m"_s,
        .docDate = u"TglBeli"_s,
        .docLines = u"tr_beli_d"_s,
        .docLineItem = u"ItemBeli"_s,
        .means = u"tr_bayarbeli_d"_s,
        .meansItem = u"ItemDBayarB"_s,
        .trans = u"BT"_s,
        .partnerField = u"dbSupplier"_s,
        .partnerCaption = u"Supplier"_s,
        .documentField = u"dbNobeli"_s,
        .documentCaption = u"Nomor Beli"_s,
        .templateId = 827,
        .templateSubgroup = u"LapBayarBeliBayar"_s,
        .layout = u"LapPembayaranPembelianBayar"_s,
        .kindGroup = {},
        .invoiceFacts = false,
        .proofNumber = true,
        .settledFollowsMeans = true,
        .meansAtRate = true,
    };
    return s;
}

namespace {

// Ignores case and outer blanks: " bt " equals "BT". Two empty texts are equal too, which is why
// the callers rule out empty filters first.
bool same(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// A column the dataset lacks reads as empty text, which matches no filter, since empty filters are
// refused before comparing.
QString text(const db::Dataset &data, int row, const QString &field)
{
    const int column = data.fieldIndex(field);
    return column < 0 ? QString() : data.cell(row, column).toString();
}

// White while selected, so that the text stays readable on the selection's background. An unmarked
// row keeps the default style.
ui::RowStyle blueWhen(bool marked)
{
    ui::RowStyle style;
    if (marked) {
        style.foreground = Qt::blue;
        style.selectedForeground = Qt::white;
    }
    return style;
}

} // namespace

// Both boxes must be filled: with "BT" and no number nothing is marked, rather than every line of
// that transaction.
bool settledLineMarked(const QString &trans, const QString &noBeli, const QString &lineTrans,
                       const QString &lineNoBeli)
{
    if (trans.trimmed().isEmpty() || noBeli.trimmed().isEmpty())
        return false;
    return same(lineTrans, trans) && same(lineNoBeli, noBeli);
}

// A giro row carries its number in NoBG, so it is compared there: kind "BG" with proof "A12" marks
// a BG row whose NoBG is "a12". With either box empty nothing is marked.
bool meansRowMarked(const QString &kind, const QString &proof, const QString &rowKind, const QString &rowNoBukti,
                    const QString &rowNoBG)
{
    if (kind.trimmed().isEmpty() || proof.trimmed().isEmpty())
        return false;
    return (same(rowKind, kind) && same(rowNoBukti, proof)) || (same(rowKind, u"BG"_s) && same(rowNoBG, proof));
}

TFBrowsePembayaranPembelian::TFBrowsePembayaranPembelian(QWidget *parent)
    : trade::PaymentReportForm(supplierPaymentReport(), parent)
{
    // The by-invoice layout has its row, though the form offers no such report.
    if (app::Dmodul)
        app::SetupTable(app::Dmodul->dbMydac)
            .registerTemplate(826, u"LapBayarBeliNota"_s, u"LapPembayaranPembelianNota.rtm"_s);
    dbMutasi->setCurrentText(u"Tidak"_s);
    ui::fitWidth(dbJenis, 12);
    // Qt sends this signal for a right click only while the button's context menu policy is
    // Qt::CustomContextMenu; with another policy the question would not appear.
    connect(btnBayar, &QWidget::customContextMenuRequested, this, ui::guarded([this] { btnBayarMouseUp(); }));
    connect(dbJenis, &QComboBox::currentTextChanged, this, [this](const QString &t) { dbJenisChange(t); });

    dbgMaster->setColumns({
        {u"NoBayarB"_s, u"No Bayar"_s, 13},
        {u"TglBayarB"_s, u"Tgl Bayar"_s, 12, u"dd/mm/yyyy"_s},
        ui::Column(u"KodeSupp"_s, u"Kode"_s, 10).grouped(u"Supplier"_s),
        ui::Column(u"NamaSupp"_s, u"Nama"_s, 30).grouped(u"Supplier"_s),
        {u"Keterangan"_s, u"Keterangan"_s, 30},
    });
    dbgScrBayar->setColumns({
        {u"ItemSBayarB"_s, u"Item"_s, 4},
        ui::Column(u"TransBeli"_s, u"Trans"_s, 4).grouped(u"Pembelian"_s),
        ui::Column(u"NoBeli"_s, u"No"_s, 13).grouped(u"Pembelian"_s),
        {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0.00"_s},
        {u"Valas"_s, u"Mata Uang"_s, 10},
        {u"ExRate"_s, u"Ex Rate"_s, 8, u"#,##0.00"_s},
    });
    dbgDetail->setColumns({
        {u"ItemDBayarB"_s, u"Item"_s, 4},
        {u"KodeByr"_s, u"Kode Bayar"_s, 11},
        {u"NilaiRp"_s, u"NilaiRp"_s, 14, u"#,##0.00"_s},
        {u"NoBG"_s, u"No BG"_s, 12},
        {u"Bank"_s, u"Bank"_s, 12},
        {u"Trans"_s, u"Trans"_s, 4},
        {u"NoBukti"_s, u"No Bukti"_s, 11},
        {u"TglJT"_s, u"Tgl JT"_s, 12, u"dd/mm/yyyy"_s},
        {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0.00"_s},
        {u"Valas"_s, u"Valas"_s, 6},
        {u"ExRate"_s, u"Ex Rate"_s, 8, u"#,##0.00"_s},
        {u"TglLunas"_s, u"Tgl Lunas"_s, 10, u"dd/mm/yyyy"_s},
    });
    // The boxes are read each time a row's style is asked for, not when the report is displayed,
    // so the marks follow the current text once the rows are drawn again.
    dbgScrBayar->setRowStyle([this](const db::Dataset &data, int row) {
        return blueWhen(settledLineMarked(dbTrans2->text(), dbDocument->text(), text(data, row, u"TransBeli"_s),
                                          text(data, row, u"NoBeli"_s)));
    });
    dbgDetail->setRowStyle([this](const db::Dataset &data, int row) {
        return blueWhen(meansRowMarked(dbJenis->currentText(), dbNoBukti->text(), text(data, row, u"KodeByr"_s),
                                       text(data, row, u"NoBukti"_s), text(data, row, u"NoBG"_s)));
    });
}

TFBrowsePembayaranPembelian::~TFBrowsePembayaranPembelian() = default;

// Cash, transfers and roundings carry no proof number.
void TFBrowsePembayaranPembelian::dbJenisChange(const QString &text)
{
    // Compared exactly, case included, unlike the row marks. With the proof number emptied,
    // meansRowMarked refuses, so no means row stays blue for these kinds.
    if (text == u"Cash" || text == u"Transfer" || text == u"Pembulatan")
        dbNoBukti->clear();
}

void TFBrowsePembayaranPembelian::btnBayarMouseUp()
{
    // The export works on a displayed report, so before that a right click does nothing and asks
    // nothing.
    if (!isDisplayed())
        return;
    exportPaymentsWith(ui::Dialogs::confirm(u"Cetak Rincian Nota?"_s));
}

QString TFBrowsePembayaranPembelian::choosePartner()
{
    masterdata::TFlistSupplier list(this);
    // Emptied before the list is shown, so that no earlier code can be returned as a choice; the
    // two functions below do the same.
    list.KodeSupp.clear();
    list.showModal();
    return list.KodeSupp;
}

QString TFBrowsePembayaranPembelian::choosePayment()
{
    TFlistBayarB list(this);
    list.NoBayarBTerpilih.clear();
    list.showModal();
    return list.NoBayarBTerpilih;
}

QString TFBrowsePembayaranPembelian::chooseDocument()
{
    TFlistPembelian list(this);
    list.NoBeliTerpilih.clear();
    // Limits the list to purchases of the transaction code in the box beside the number. The
    // condition is joined into the list's SQL as text, so the typed code has to pass through
    // quote; `a` must remain the alias of the purchases there.
    list.KondisiTambahan = u"a.transbeli = "_s + app::Dmodul->dbMydac.quote(dbTrans2->text());
    list.showModal();
    return list.NoBeliTerpilih;
}

} // namespace purchasing

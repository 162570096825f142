/*
 * Lists approval requests by filters the user sets, on a grid or in a workbook. One filter
 * description, approvalFilters, creates the controls, places them, reads them into an
 * ApprovalReportFilter and turns that into bound conditions. privilegeColumns does the same for
 * the privileges, whose boxes, grid columns and conditions all follow its order.
 * approvalReportStatement adds the conditions the description leaves out and wraps the SELECT
 * around them; openResults runs it into QLap, from which the export is made.
 */
#include "admin/LapApproval.h"

#include "app/Dmodul.h"
#include "output/ReportFilter.h"
#include "output/ZoralExport.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace admin {

// The position is the link between the parts: box i, privileges[i] of the filter and entry i here
// mean the same privilege. The first text is the column's name in tr_approval and goes into the
// SQL as it stands. The SELECT list in approvalReportStatement names these columns by hand and has
// to be kept in step.
const std::array<PrivilegeColumn, 8> &privilegeColumns()
{
    static const std::array<PrivilegeColumn, 8> columns{{
        {"HapusSatuNota", "Hapus 1 Nota", "HapusSatuNota"},
        {"HapusBrg", "Hapus Barang", "HapusBrg"},
        {"UbahTanggalTransaksi", "Ubah Tanggal Transaksi", "Ubah Tgl Trans"},
        {"UbahTanggalJT", "Ubah Tanggal Jatuh Tempo", "Ubah Tgl JT"},
        {"UbahKodeBrg", "Ubah / Ganti Kode Barang", "Ubah KodeBrg"},
        {"UbahJmlBrg", "Ubah Jumlah Barang", "Ubah Jml Brg"},
        {"UbahHargaBrg", "Ubah Harga Barang", "Ubah Harga Brg"},
        {"UbahKodeSales", "Ubah Kode Sales", "UbahKodeSales"},
    }};
    return columns;
}


namespace {

// A lookup over the codes of a statement, the empty entry (no filter) first.
void fillCodes(QComboBox *combo, const QString &sql)
{
    db::Query q(app::Dmodul->dbMydac, sql);
    q.open();
    // Drops the earlier choice as well, so showing the form again resets these filters to the
    // empty entry.
    combo->clear();
    combo->addItem(QString());
    for (q.first(); !q.eof(); q.next()) {
        combo->addItem(q.field(0).asString());
        // The user lists select one column and get no tooltip; the customer list selects two, and
        // the name in the second becomes the tooltip of the entry just added.
        if (q.fieldCount() > 1)
            combo->setItemData(combo->count() - 1, q.field(1).asString(), Qt::ToolTipRole);
    }
}

// A text of each privilege, in the order of the "Mode Edit" boxes.
template <class Text>
std::array<QString, 8> privilegeTexts(Text text)
{
    std::array<QString, 8> out;
    // Filled by index, so that captions and object names line up with the boxes they belong to.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = text(privilegeColumns()[i]);
    return out;
}

// The filters of the report; the period asks for a request raised or
// decided in it (the statement's own), the kind is the lookup's key.
const output::ReportFilter<TfLapApproval, ApprovalReportFilter> &approvalFilters()
{
    using W = TfLapApproval;
    using F = ApprovalReportFilter;
    // Built once and shared by all instances of the form, which works because it holds pointers to
    // members and not controls. where() pairs a column with the name its value is bound under; the
    // period, the kind and the ticks have none and get their conditions in
    // approvalReportStatement.
    static const output::ReportFilter<W, F> d = output::ReportFilter<W, F>()
                                                    .period(&F::tglStart, &F::tglEnd)
                                                    .lookup(u"Tipe"_s, u"cbTipe"_s, &W::cbTipe, &F::tipe, 20)
                                                    .choice(u"Pemohon"_s, u"cbKasir"_s, &W::cbKasir, &F::kasir)
                                                    .wide(20)
                                                    .where(u"UserIDKasir"_s, u"Kasir"_s)
                                                    .choice(u"Admin"_s, u"cbAdmin"_s, &W::cbAdmin, &F::admin)
                                                    .wide(20)
                                                    .where(u"UserIDAdmin"_s, u"Admin"_s)
                                                    .choice(u"Customer"_s, u"cbCustomer"_s, &W::cbCustomer,
                                                            &F::kodeCust)
                                                    .wide(20)
                                                    .where(u"KodeCust"_s, u"KodeCust"_s)
                                                    .checks(privilegeTexts([](const PrivilegeColumn &p) {
                                                                return QString::fromUtf8(p.caption);
                                                            }),
                                                            privilegeTexts([](const PrivilegeColumn &p) {
                                                                // The box for HapusBrg is thus named cbHapusBrg.
                                                                return u"cb"_s + QString::fromLatin1(p.column);
                                                            }),
                                                            &W::cbPrivileges, &F::privileges, {})
                                                    .titled(u"Mode Edit"_s)
                                                    .inColumns(4);
    return d;
}

} // namespace

output::ReportConditions approvalReportStatement(const ApprovalReportFilter &f)
{
    // From here until the SELECT is put around it, c.sql holds nothing but conditions.
    output::ReportConditions c = approvalFilters().conditions(f);
    c.equalIfGiven(u"JenisTrans"_s, u"Tipe"_s, f.tipe);
    // A request raised on the 3rd and decided on the 12th is found by a period from the 10th to
    // the 15th, through its second date. A missing date is bound as null, and BETWEEN with a null
    // bound is never true, so the report is then empty.
    c.add(u"(TglNaik BETWEEN :TglStart AND :TglEnd OR TglTurun BETWEEN :TglStart AND :TglEnd)"_s,
          {{u"TglStart"_s, f.tglStart.isValid() ? QVariant(f.tglStart) : QVariant()},
           {u"TglEnd"_s, f.tglEnd.isValid() ? QVariant(f.tglEnd) : QVariant()}});
    // The ticks narrow each other: with HapusBrg and UbahHargaBrg ticked, a request must have 'Ya'
    // in both. A box left unticked adds no condition, so it does not ask for requests without that
    // privilege.
    for (size_t i = 0; i < f.privileges.size(); ++i) {
        // Column names of our own list, never the user's text.
        if (f.privileges[i])
            c.add(QString::fromLatin1(privilegeColumns()[i].column) + u" = 'Ya'"_s);
    }
    // WHERE TRUE gives the conditions something to follow even when no filter is set. In the WHERE
    // part JenisTrans is the stored code, such as 'PL', and not the text the CASE returns under
    // the same name; a code the CASE does not know shows as blank. UID settles the order of
    // requests with the same TglNaik.
    c.sql = u"SELECT KodeCust, NamaCust, KeteranganApprove, "
            u"CASE JenisTrans WHEN 'BE' THEN 'Edit Pembelian' WHEN 'JE' THEN 'Edit Penjualan' "
            u"WHEN 'PL' THEN 'Plafon' WHEN 'JT' THEN 'JatuhTempo' ELSE '' END AS JenisTrans, "
            u"TglNaik, TglTurun, NoTransaksi, UserIDKasir AS Pemohon, UserIDAdmin AS Pengapprove, ApprovalStatus, "
            u"HapusSatuNota, HapusBrg, UbahTanggalTransaksi, UbahTanggalJT, UbahKodeBrg, UbahJmlBrg, UbahHargaBrg, "
            u"UbahKodeSales "
            u"FROM tr_approval WHERE TRUE"_s
        + c.sql + u" ORDER BY TglNaik, UID"_s;
    return c;
}

TfLapApproval::TfLapApproval(QWidget *parent)
    : ApprovalReportForm(parent, u"fLapApproval"_s, u"Laporan Approval"_s)
{
    // Has to come first: it makes the controls behind cbTipe and the other filter members, which
    // are used from the next statement on.
    approvalFilters().create(*this);
    // The keys are the codes stored in JenisTrans, the same four that the CASE of the statement
    // translates.
    cbTipe->fill({{u"PL"_s, u"Plafon"_s}, {u"JT"_s, u"Jatuh Tempo"_s}, {u"JE"_s, u"Edit Penjualan"_s},
                  {u"BE"_s, u"Edit Pembelian"_s}},
                 true);

    // The field names are the column names and aliases of the SELECT in approvalReportStatement;
    // renaming one there means renaming it here.
    std::vector<ui::Column> columns{{u"KodeCust"_s, u"KodeCust"_s, 10},
                                    {u"NamaCust"_s, u"NamaCust"_s, 25},
                                    {u"JenisTrans"_s, u"JenisTrans"_s, 14},
                                    {u"TglNaik"_s, u"TglNaik"_s, 17, u"dd/mm/yyyy hh:nn"_s},
                                    {u"TglTurun"_s, u"TglTurun"_s, 17, u"dd/mm/yyyy hh:nn"_s},
                                    {u"NoTransaksi"_s, u"NoTransaksi"_s, 12},
                                    {u"Pemohon"_s, u"Pemohon"_s, 10},
                                    {u"Pengapprove"_s, u"Pengapprove"_s, 10},
                                    {u"ApprovalStatus"_s, u"ApprovalStatus"_s, 10},
                                    {u"KeteranganApprove"_s, u"KeteranganApprove"_s, 30}};
    // The common title over the privileges is the first line of theirs.
    for (const PrivilegeColumn &p : privilegeColumns())
        columns.push_back(ui::Column(QString::fromLatin1(p.column), u"Jenis Approval / "_s + QString::fromLatin1(p.title), 8)
                              .checkBox());
    Grid = makeGrid(u"Grid"_s, std::move(columns));

    btnPrint = addButton(u"F8 - Print"_s, u"btnPrint"_s, [this] { btnPrintClick(); });

    ui::FieldGrid filters;
    // The controls exist since create(); this only arranges them.
    approvalFilters().place(*this, filters);
    finishLayout(filters.layout(), {Grid});
}

void TfLapApproval::FormShow()
{
    ui::runGuarded([this] { fillLookups(); });
}

// Read anew on each show, so users and customers added meanwhile can be chosen. The kinds are not
// here because their list is fixed in the constructor.
void TfLapApproval::fillLookups()
{
    fillCodes(cbKasir, u"SELECT UserID FROM tuser ORDER BY UserID"_s);
    fillCodes(cbAdmin, u"SELECT UserID FROM tuser ORDER BY UserID"_s);
    fillCodes(cbCustomer, u"SELECT KodeCust, NamaCust FROM tm_customer ORDER BY KodeCust"_s);
}

ApprovalReportFilter TfLapApproval::filter() const
{
    return approvalFilters().read(*this);
}

void TfLapApproval::openResults()
{
    // If the statement fails, the query is closed so that rows of earlier filters do not stay on
    // display under the new ones; the error still goes to the caller.
    try {
        approvalReportStatement(filter()).reopen(QLap);
    } catch (...) {
        QLap.close();
        throw;
    }
}

void TfLapApproval::btnPrintClick()
{
    // Displays first, so that the workbook matches the filters as they are now and not an earlier
    // display.
    btnDisplayClick();
    auto exporter = output::TZoralExport::Create(QLap);
    exporter->AutoFitColumns = true;
    exporter->FreezeHeader = true;
    exporter->Execute();
}

} // namespace admin

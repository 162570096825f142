/*
 * Describes each code list as a MasterListKind and drives the print dialogs from that description.
 * The constructors lay out the fields, keys and buttons; the first show fills the code range from
 * the database; each print or design run then reads the fields afresh, builds the statement, opens
 * it and hands the rows with a layout to the preview or the editor. The base class holds the frame
 * and calls FormShow and pickCode, which the derived dialog supplies. Codes typed by the user are
 * bound as parameters, but table and column names are pasted into the SQL text, so they must stay
 * constants of the program.
 */
#include "masterdata/PrintMaster.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "masterdata/ListCustomer.h"
#include "masterdata/ListGolongan.h"
#include "masterdata/ListGudang.h"
#include "masterdata/ListSales.h"
#include "masterdata/ListSupplier.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace masterdata {

using namespace Qt::StringLiterals;

// --- the lists -----------------------------------------------------------

MasterListKind golonganList()
{
    // The values fill MasterListKind by position and must keep the order of its fields. The two
    // false values are orderOptional and designable.
    return {QStringLiteral("FPrintMasterGolongan"),
            QStringLiteral("Cetak Master Group Barang"),
            QStringLiteral("Kode Group"),
            QStringLiteral("select kodegol,namagol,keterangan,aktif from tm_golongan"),
            QStringLiteral("tm_golongan"),
            QStringLiteral("kodegol"),
            QStringLiteral("namagol"),
            {{QStringLiteral("Kode Group"), QStringLiteral("kodegol")},
             {QStringLiteral("Nama Group"), QStringLiteral("namagol")},
             {QStringLiteral("Keterangan"), QStringLiteral("keterangan")}},
            false,
            false,
            ui::pickFrom<TFlistGolongan>(&TFlistGolongan::KodeGol)};
}

MasterListKind gudangList()
{
    // The object name also names the layout: its first letter is cut off, so FPrintMasterGudang
    // prints with PrintMasterGudang.
    return {QStringLiteral("FPrintMasterGudang"),
            QStringLiteral("Cetak Master Gudang"),
            QStringLiteral("Kode Gudang"),
            QStringLiteral("select kodegd,namagd,keterangan,aktif from tm_gudang"),
            QStringLiteral("tm_gudang"),
            QStringLiteral("kodegd"),
            QStringLiteral("namagd"),
            {{QStringLiteral("Kode Gudang"), QStringLiteral("kodegd")},
             {QStringLiteral("Nama Gudang"), QStringLiteral("namagd")},
             {QStringLiteral("Keterangan"), QStringLiteral("keterangan")}},
            false,
            false,
            ui::pickFrom<TFlistGudang>(&TFlistGudang::KodeGd)};
}

MasterListKind salesList()
{
    // The first sort column must repeat codeColumn letter for letter. masterListSql compares the
    // two as case-sensitive text, and a difference would put the code into the order twice.
    return {QStringLiteral("FPrintMasterSales"),
            QStringLiteral("Cetak Master Sales Counter"),
            QStringLiteral("Kode Sales"),
            QStringLiteral("select kodeSales,namaSales,keterangan,aktif from tm_Sales"),
            QStringLiteral("tm_sales"),
            QStringLiteral("kodeSales"),
            QStringLiteral("namaSales"),
            {{QStringLiteral("Kode Sales"), QStringLiteral("kodeSales")},
             {QStringLiteral("Nama Sales"), QStringLiteral("namaSales")},
             {QStringLiteral("Keterangan"), QStringLiteral("keterangan")}},
            false,
            false,
            ui::pickFrom<TFlistSales>(&TFlistSales::KodeSales)};
}

namespace {

MasterListKind partnerList(QString objectName, QString caption, QString codeLabel, QString select, QString table,
                           QString codeColumn, QString nameColumn, QString nameLabel,
                           std::function<QString(QWidget *)> pick)
{
    // codeLabel, codeColumn and nameColumn are copied, not moved, because the sort choices further
    // down the same braces use them again.
    MasterListKind kind{std::move(objectName), std::move(caption), codeLabel, std::move(select), std::move(table),
                        codeColumn, nameColumn,
                        {{codeLabel, codeColumn},
                         {std::move(nameLabel), nameColumn},
                         {u"Alamat"_s, u"alamat"_s},
                         {u"Kota"_s, u"kota"_s}}};
    // The braces above end with the sort choices, so the last three fields still hold their
    // defaults and are set by name.
    kind.orderOptional = true;
    kind.designable = true;
    kind.pick = std::move(pick);
    return kind;
}

} // namespace

MasterListKind customerList()
{
    // masterListSql appends its where clause directly to this text, so a select must end after the
    // table name, with no condition or order of its own.
    return partnerList(u"FPrintMasterCustomer"_s, u"Cetak Master Customer"_s, u"Kode Customer"_s,
                       u"select kodeCust,namaCust,alamat,kota,telp,fax,email,webpage,aktif,Custtype "
                       u"from tm_customer"_s,
                       u"tm_customer"_s, u"kodeCust"_s, u"namaCust"_s, u"Nama Customer"_s,
                       ui::pickFrom<TFlistCustomer>(&TFlistCustomer::KodeCust));
}

MasterListKind supplierList()
{
    // The code column given here serves three places: the opening range, the where clause and the
    // first sort choice.
    return partnerList(u"FPrintMasterSupplier"_s, u"Cetak Master Supplier"_s, u"Kode Supplier"_s,
                       u"select kodesupp,namasupp,alamat,kota,telp,fax,email,webpage,aktif,supptype "
                       u"from tm_supplier"_s,
                       u"tm_supplier"_s, u"kodesupp"_s, u"namasupp"_s, u"Nama Supplier"_s,
                       ui::pickFrom<TFlistSupplier>(&TFlistSupplier::KodeSupp));
}

// For the item groups and sort 1 the select is followed by "where kodegol >= :awal and kodegol <=
// :akhir order by namagol, kodegol".
QString masterListSql(const MasterListKind &kind, int sort)
{
    // A combo box without a selection gives -1, which must count as no choice. The size is cast to
    // int so that the comparison stays signed.
    const bool chosen = sort >= 0 && sort < int(kind.sorts.size());
    QString sql = kind.select + QStringLiteral(" where ") + kind.codeColumn + QStringLiteral(" >= :awal and ")
                  + kind.codeColumn + QStringLiteral(" <= :akhir");
    if (!chosen && kind.orderOptional)
        return sql;
    // front() needs at least one sort choice in the list. Index 7 on the warehouse list ends up
    // here and orders by kodegd.
    const SortChoice &choice = chosen ? kind.sorts[size_t(sort)] : kind.sorts.front();
    sql += QStringLiteral(" order by ") + choice.column;
    // Names and remarks repeat; the code keeps the printed order the same
    // from one print to the next.
    if (choice.column != kind.codeColumn)
        sql += QStringLiteral(", ") + kind.codeColumn;
    return sql;
}

// --- layouts -------------------------------------------------------------------

report::Layout masterListLayout(const MasterListKind &kind)
{
    // FPrintMasterSales becomes PrintMasterSales. The layout file is named by the same cut, so
    // both have to change together.
    return report::builtinLayout(kind.objectName.mid(1));
}

void setCompanyHeader(report::Data &data)
{
    const app::MainFields &main = app::mainFields();
    data.setParameter(QStringLiteral("NamaPerusahaan"), main.NamaPerusahaan);
    data.setParameter(QStringLiteral("AlamatPerusahaan"), main.AlamatPerusahaan);
    data.setParameter(QStringLiteral("KotaPerusahaan"), main.KotaPerusahaan);
    data.setPrintTime(ui::Clock::now());
}

// SQL cannot bind identifiers, so both names go into the text: tm_gudang and kodegd give "select
// min(kodegd), max(kodegd) from tm_gudang".
CodeRange codeRange(db::Connection &connection, const QString &table, const QString &column)
{
    // The lowest and highest code rather than the first and last row as the
    // server happens to return them, so that the range starts by covering
    // every row whatever order the table is read in.
    db::Query q(connection, QStringLiteral("select min(%1), max(%1) from %2").arg(column, table));
    q.open();
    // An aggregate without grouping returns one row even for an empty table, with both values
    // null, so there is no test for a missing row.
    return {q.field(0).asString(), q.field(1).asString()};
}

// --- the frame -----------------------------------------------------------------

TFPrintMasterBase::TFPrintMasterBase(const QString &objectName, const QString &caption, QWidget *parent)
    : output::TFMasterPrint(parent)
{
    setObjectName(objectName);
    // The prints pass this window title on to the preview as well.
    setWindowTitle(caption);
    lblForm->setText(caption);

    // Giving body() as the parent installs the grid there. addRow fetches it back from body(), so
    // this has to come before the first addRow.
    auto *grid = new QGridLayout(body());
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setColumnStretch(2, 1);

    lblKodeAwal = new QLabel(body());
    lblKodeAwal->setObjectName(QStringLiteral("lblKodeAwal"));
    dbKodeAwal = new QLineEdit(body());
    dbKodeAwal->setObjectName(QStringLiteral("dbKodeAwal"));
    lblKodeAkhir = new QLabel(body());
    lblKodeAkhir->setObjectName(QStringLiteral("lblKodeAkhir"));
    dbKodeAkhir = new QLineEdit(body());
    dbKodeAkhir->setObjectName(QStringLiteral("dbKodeAkhir"));
    // The box is created here but gets its place in setSortChoices, which lets a derived dialog
    // put its own rows above it.
    cbUrut = new QComboBox(body());
    cbUrut->setObjectName(QStringLiteral("cbUrut"));
    // These two take grid rows 0 and 1; rows added by a derived constructor start at 2.
    addRow(lblKodeAwal, dbKodeAwal);
    addRow(lblKodeAkhir, dbKodeAkhir);

    // The lambdas run on a key press, after construction, so the pure virtual pickCode behind them
    // reaches the derived class.
    keys().bind(Qt::Key_F1, [this] { pickStart(); });
    keys().bind(Qt::Key_F2, [this] { pickEnd(); });
}

TFPrintMasterBase::~TFPrintMasterBase() = default;

void TFPrintMasterBase::addRow(QLabel *label, QWidget *field, QWidget *beside)
{
    // The cast relies on the grid the constructor installed; body() must not be given another kind
    // of layout.
    auto *grid = static_cast<QGridLayout *>(body()->layout());
    const int row = m_rows++;
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    if (beside)
        grid->addWidget(beside, row, 2);
    label->setBuddy(field);
}

// Item positions in the box equal positions in `sorts`, and the statement builders look the column
// up by that index. Sorting the box or adding a placeholder would print in the wrong order. Call
// it once per dialog, as each call adds a row.
void TFPrintMasterBase::setSortChoices(const std::vector<SortChoice> &sorts)
{
    for (const SortChoice &s : sorts)
        cbUrut->addItem(s.caption);
    cbUrut->setCurrentIndex(sorts.empty() ? -1 : 0);
    auto *label = new QLabel(QStringLiteral("Urut Berdasarkan"), body());
    label->setObjectName(QStringLiteral("lblUrut"));
    addRow(label, cbUrut);
}

void TFPrintMasterBase::setFieldOrder(const std::vector<QWidget *> &widgets)
{
    ui::FieldRows rows(this);
    for (QWidget *w : widgets)
        rows.follow(w);
}

void TFPrintMasterBase::pickStart()
{
    pickInto(dbKodeAwal);
}

void TFPrintMasterBase::pickEnd()
{
    pickInto(dbKodeAkhir);
}

void TFPrintMasterBase::pickInto(QLineEdit *field)
{
    const QString code = pickCode();
    // Closing the list without a choice keeps the text that was there.
    if (!code.isEmpty())
        field->setText(code);
    field->setFocus();
}

db::Connection &TFPrintMasterBase::connection()
{
    // Throwing here lets the callers use the reference without a test of their own.
    if (!app::Dmodul)
        throw db::Error(db::Error::NotConnected, QStringLiteral("No connection to the branch database"));
    return app::Dmodul->dbMydac;
}

void TFPrintMasterBase::showEvent(QShowEvent *event)
{
    output::TFMasterPrint::showEvent(event);
    // Qt sends further show events, for example after the dialog was hidden. Without this flag
    // they would run FormShow again and overwrite a range the user has typed.
    if (m_shown)
        return;
    // Set before FormShow runs, so a FormShow that fails is not repeated at the next show event.
    m_shown = true;
    dbKodeAwal->setFocus();
    // Not a handler the guard already runs: a database error while the
    // dialog opens is shown and the dialog stays open.
    ui::runGuarded([this] { FormShow(); });
}

// --- the code lists ------------------------------------------------------------

TFPrintMasterList::TFPrintMasterList(MasterListKind kind, QWidget *parent)
    : TFPrintMasterBase(kind.objectName, kind.caption, parent), m_kind(std::move(kind))
{
    // The base class is initialised before m_kind, so it read the name and caption before the
    // move. From here on use m_kind, as `kind` has been emptied.
    lblKodeAwal->setText(m_kind.codeLabel);
    lblKodeAkhir->setText(QStringLiteral("s/d  ") + m_kind.codeLabel);
    setSortChoices(m_kind.sorts);
    // Has to follow setSortChoices, which has just selected the first entry.
    if (m_kind.orderOptional)
        cbUrut->setCurrentIndex(-1);
    if (m_kind.designable) {
        btnDesign = ui::button(FlatPanel1, u"Design"_s, u"btnDesign"_s, [this] { btnDesignClick(); });
        // The button stands first in the row, yet comes last in the field order below.
        static_cast<QHBoxLayout *>(FlatPanel1->layout())->insertWidget(0, btnDesign);
        setFieldOrder({dbKodeAwal, dbKodeAkhir, cbUrut, btnCetak, btnKeluar, btnDesign});
    } else {
        setFieldOrder({dbKodeAwal, dbKodeAkhir, cbUrut, btnCetak, btnKeluar});
    }
    ui::onClicked(btnCetak, [this] { btnCetakClick(); });
}

TFPrintMasterList::~TFPrintMasterList() = default;

void TFPrintMasterList::FormShow()
{
    // The fields are filled after the query has succeeded; an error leaves both as they were.
    const CodeRange range = codeRange(connection(), m_kind.table, m_kind.codeColumn);
    dbKodeAwal->setText(range.first);
    dbKodeAkhir->setText(range.last);
}

QString TFPrintMasterList::pickCode()
{
    // An empty std::function would throw when called, so every list description has to set `pick`.
    return m_kind.pick(this);
}

void TFPrintMasterList::openRows(db::Query &query, report::Data &reportData)
{
    // The sort index is -1 when nothing is selected, which masterListSql settles by orderOptional.
    query.setSql(masterListSql(m_kind, cbUrut->currentIndex()));
    query.bind(u"awal"_s, dbKodeAwal->text());
    // An emptied end field does not mean "no limit": it is bound as empty text, and no code with
    // characters in it is below that.
    query.bind(u"akhir"_s, dbKodeAkhir->text());
    query.open();
    // The callers own both the query and the report data and keep them until the preview or the
    // editor has returned.
    reportData.setPipeline(u"main"_s, query);
    setCompanyHeader(reportData);
}

QString TFPrintMasterList::layoutFolder() const
{
    const QString base = app::runFolder();
    return QDir(base).filePath(u"Report"_s);
}

QString TFPrintMasterList::layoutPath() const
{
    // The editor is given this path, while the print passes the same folder and name to
    // loadLayout. Both must be derived alike, or a saved design would not be printed.
    return report::layoutFilePath(layoutFolder(), m_kind.objectName.mid(1));
}

void TFPrintMasterList::btnCetakClick()
{
    db::Query q(connection());
    report::Data reportData;
    openRows(q, reportData);
    // Just a designable list looks for a layout file; for the others a file in the Report folder
    // has no effect.
    const report::Layout layout = m_kind.designable
                                      ? report::loadLayout(masterListLayout(m_kind), layoutFolder(),
                                                           m_kind.objectName.mid(1))
                                      : masterListLayout(m_kind);
    report::Output::preview(layout, reportData, windowTitle());
}

void TFPrintMasterList::btnDesignClick()
{
    db::Query q(connection());
    report::Data reportData;
    openRows(q, reportData);
    // Declared last and so destroyed first, while the query and the report data it was given still
    // exist.
    report::LayoutEditor editor(masterListLayout(m_kind), reportData, layoutPath(), this);
    editor.setWindowTitle(u"Design Report - "_s + m_kind.objectName.mid(1));
    ui::Dialogs::exec(editor);
}

} // namespace masterdata

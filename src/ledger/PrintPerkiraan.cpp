/*
 * Builds the chart-of-accounts printout of one year and the small window that starts it. One table
 * of columns drives headings, data fields and the ruled lines, so the parts of the layout stay
 * aligned. The window takes the year from its date field and binds it into the same SQL for both
 * outputs: a left click fills a report object and previews it, a right button release runs the
 * window's own query and hands it to the workbook exporter.
 */
#include "ledger/PrintPerkiraan.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "output/ZoralExport.h"
#include "platform/report/Layout.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>

using namespace Qt::StringLiterals;

namespace ledger {

QString chartPrintSql()
{
    // A Sub_perk of NULL counts as different from 'False', so such a row gets the " - " prefix
    // too. The ifnull around the name is needed there because concat with a NULL gives NULL and
    // would lose the prefix.
    return u"select kode_perk,"
           u" if(ifnull(Sub_perk, '') <> 'False', concat(' - ', ifnull(nama_perk, '')), nama_perk) as nama_perk,"
           u" saldo_awal from mperkiraan where Tahun = :tahun order by Tahun, Kode_perk"_s;
}

// --- the layout ---------------------------------------------------------------

namespace {

// The columns between x and x + width, in millimetres across the A4 page.
struct PrintColumn {
    QString title;
    QString field;
    double x;
    double width;
    report::Align align;
    QString format;
};

// Each x is the sum of the widths before it: 0, then 35, then 35 + 105 = 140. The right edge is
// 140 + 44.6 = 184.6, the length horizontalLine() draws, so a changed width must be carried into
// both.
const PrintColumn kColumns[] = {
    {u"KODE PERKIRAAN"_s, u"kode_perk"_s, 0, 35, report::Align::Left, {}},
    {u"NAMA PERKIRAAN"_s, u"nama_perk"_s, 35, 105, report::Align::Left, {}},
    {u"SALDO AWAL"_s, u"saldo_awal"_s, 140, 44.6, report::Align::Right, u"#,##0.00;(#,##0.00)"_s},
};

report::Element verticalLine(const QString &name, double x, double height)
{
    report::Element line;
    line.kind = report::ElementKind::Line;
    line.name = name;
    line.rect = QRectF(x, 0, 0, height);
    return line;
}

report::Element horizontalLine(const QString &name, double y)
{
    report::Element line;
    line.kind = report::ElementKind::Line;
    line.name = name;
    line.rect = QRectF(0, y, 184.6, 0);
    return line;
}

// Vertical lines at both edges and between the columns.
void addColumnLines(report::Band &band, const QString &prefix)
{
    int n = 0;
    for (const PrintColumn &c : kColumns)
        band.elements.push_back(verticalLine(prefix + QString::number(++n), c.x, band.height));
    const PrintColumn &last = kColumns[std::size(kColumns) - 1];
    band.elements.push_back(verticalLine(prefix + QString::number(++n), last.x + last.width, band.height));
}

} // namespace

TFQrPerkiraan::TFQrPerkiraan() : output::TFQrMasterPrint()
{
    buildBands();
}

TFQrPerkiraan::TFQrPerkiraan(db::Connection &connection) : output::TFQrMasterPrint(connection)
{
    buildBands();
}

TFQrPerkiraan::~TFQrPerkiraan() = default;

// Both constructors end here, so the layout is the same with or without a given connection. It
// changes what the base class has already set up, and adds to its bands.
void TFQrPerkiraan::buildBands()
{
    reportName = u"QRepPerkiraan"_s;
    removeElement(u"lblPeriode"_s);
    QRChildBand1 = {};

    // The heights must be set before addColumnLines() runs, because it takes the length of the
    // vertical lines from the band.
    ColumnHederBand.height = 6;
    DetailBand.height = 5;
    for (const PrintColumn &c : kColumns) {
        report::Element title;
        title.name = u"lbl"_s + c.field;
        title.text = c.title;
        // Texts keep 1 mm clear of the lines on both sides: the first column, 35 wide from 0, gets
        // a box from 1 to 34.
        title.rect = QRectF(c.x + 1, 1, c.width - 2, 4);
        title.align = report::Align::Center;
        title.font.bold = true;
        ColumnHederBand.elements.push_back(title);

        report::Element value;
        value.kind = report::ElementKind::Field;
        value.name = u"qr"_s + c.field;
        value.source = c.field;
        value.format = c.format;
        value.align = c.align;
        value.rect = QRectF(c.x + 1, 0.5, c.width - 2, 4);
        DetailBand.elements.push_back(value);
    }
    ColumnHederBand.elements.push_back(horizontalLine(u"QRShapeAtas"_s, 0));
    // Drawn at the band's height, 6, which is where the first detail row begins.
    ColumnHederBand.elements.push_back(horizontalLine(u"QRShapeBawah"_s, ColumnHederBand.height));
    addColumnLines(ColumnHederBand, u"QRShapeJudul"_s);
    addColumnLines(DetailBand, u"QRShapeDetail"_s);
    // The table is closed under its last row.
    SummaryBand.height = 1;
    SummaryBand.elements.push_back(horizontalLine(u"QRShapeTutup"_s, 0));
}

// --- the window ---------------------------------------------------------------

TFPrintPerkiraan::TFPrintPerkiraan(QWidget *parent) : output::TFMasterPrint(parent), QCetak(app::Dmodul->dbMydac)
{
    setObjectName(u"FPrintPerkiraan"_s);
    setWindowTitle(u"Cetak Perkiraan"_s);
    lblForm->setText(u"Cetak Perkiraan"_s);

    auto *grid = new QGridLayout(body());
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setColumnStretch(2, 1);
    auto *label = new QLabel(u"Tahun"_s, body());
    dbTanggal = new QDateEdit(body());
    dbTanggal->setObjectName(u"dbTanggal"_s);
    // Just the year shows, and year() reads nothing else, so the day and month behind it have no
    // effect.
    dbTanggal->setDisplayFormat(u"yyyy"_s);
    dbTanggal->setCalendarPopup(true);
    label->setBuddy(dbTanggal);
    grid->addWidget(label, 0, 0);
    grid->addWidget(dbTanggal, 0, 1);
    ui::FieldRows(this).follow({dbTanggal, btnCetak, btnKeluar});

    ui::onClicked(btnCetak, [this] { btnCetakClick(); });
    connect(this, &output::TFMasterPrint::btnCetakRightReleased, this, ui::guarded([this] { btnCetakMouseUp(); }));
}

TFPrintPerkiraan::~TFPrintPerkiraan() = default;

void TFPrintPerkiraan::showEvent(QShowEvent *event)
{
    output::TFMasterPrint::showEvent(event);
    // A window can be shown again after being hidden; FormShow() runs the first time only, so a
    // year chosen since then is kept.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFPrintPerkiraan::FormShow()
{
    dbTanggal->setDate(app::workDate());
    dbTanggal->setFocus();
}

int TFPrintPerkiraan::year() const
{
    return dbTanggal->date().year();
}

void TFPrintPerkiraan::btnCetakClick()
{
    btnCetak->setEnabled(false);
    // Enabled again however the print ends.
    const auto enable = qScopeGuard([this] { btnCetak->setEnabled(true); });
    // The report and its query live for this call only. The year is bound and the query opened
    // before the preview asks for rows.
    TFQrPerkiraan report;
    report.lblJudul = u"MASTER PERKIRAAN"_s;
    report.QryMasterPrint.setSql(chartPrintSql());
    report.QryMasterPrint.bind(u"tahun"_s, year());
    report.QryMasterPrint.open();
    report.preview();
}

void TFPrintPerkiraan::btnCetakMouseUp()
{
    // QCetak belongs to the window and may still be open from an earlier export, so it is closed
    // before it gets its statement and year again.
    QCetak.close();
    QCetak.setSql(chartPrintSql());
    QCetak.bind(u"tahun"_s, year());
    QCetak.open();
    auto exporter = output::TZoralExport::Create(QCetak);
    exporter->AutoFitColumns = true;
    exporter->Execute();
}

} // namespace ledger

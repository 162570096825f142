#include "output/QrMasterPrint.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Error.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"

#include <algorithm>

namespace output {

namespace {

constexpr double kMargin = 12.7;
// A4 less the margins.
constexpr double kWidth = 210 - 2 * kMargin;

const QString kLabels[] = {
    QStringLiteral("lblGroupPT"),   QStringLiteral("lblNamaPT"),        QStringLiteral("lblAlamat"),
    QStringLiteral("lblJudul"),     QStringLiteral("lblPeriode"),       QStringLiteral("lblKota_tdtgn"),
    QStringLiteral("lblJabatan_tdtgn"), QStringLiteral("lblNama_tdtgn"),
};

report::Element label(const QString &name, double x, double y, double w, double h, double size,
                      report::Align align = report::Align::Left, bool bold = false)
{
    report::Element e;
    e.kind = report::ElementKind::Expression;
    e.name = name;
    e.source = QLatin1Char(':') + name;
    e.rect = QRectF(x, y, w, h);
    e.font.pointSize = size;
    e.font.bold = bold;
    e.align = align;
    return e;
}

report::Element systemData(const char *name, const char *source, double x, double w, report::Align align)
{
    report::Element e;
    e.kind = report::ElementKind::Expression;
    e.name = QString::fromLatin1(name);
    e.source = QString::fromLatin1(source);
    e.rect = QRectF(x, 1, w, 4);
    e.font.pointSize = 7;
    e.align = align;
    return e;
}

// `band` with the elements of `below` under it.
report::Band stacked(const report::Band &band, const report::Band &below)
{
    report::Band out = band;
    for (report::Element e : below.elements) {
        e.rect.translate(0, band.height);
        out.elements.push_back(std::move(e));
    }
    out.height = band.height + below.height;
    return out;
}

} // namespace

TFQrMasterPrint::TFQrMasterPrint()
    : TFQrMasterPrint([]() -> db::Connection & {
          if (!app::Dmodul)
              throw db::Error(db::Error::NotConnected, QStringLiteral("No connection to the branch database"));
          return app::Dmodul->dbMydac;
      }())
{
}

TFQrMasterPrint::TFQrMasterPrint(db::Connection &connection) : QryMasterPrint(connection)
{
    page = report::PageSetup::a4();
    page.margins = QMarginsF(kMargin, kMargin, kMargin, kMargin);
    buildBands();
}

TFQrMasterPrint::~TFQrMasterPrint() = default;

void TFQrMasterPrint::buildBands()
{
    using report::Align;
    PageHeaderBand.height = 15;
    PageHeaderBand.elements = {
        label(QStringLiteral("lblGroupPT"), 0, 0, kWidth, 5.5, 10, Align::Left, true),
        label(QStringLiteral("lblNamaPT"), 0, 5.5, kWidth, 4.5, 8),
        label(QStringLiteral("lblAlamat"), 0, 10, kWidth, 4.5, 8),
    };
    TitleBand.height = 14;
    TitleBand.elements = {
        label(QStringLiteral("lblJudul"), 0, 1, kWidth, 7, 12, Align::Center, true),
        label(QStringLiteral("lblPeriode"), 0, 8, kWidth, 5, 9, Align::Center),
    };
    // The signature block stands under the right-hand third of the page.
    constexpr double signLeft = kWidth * 2 / 3;
    constexpr double signWidth = kWidth / 3;
    QRChildBand1.height = 32;
    QRChildBand1.elements = {
        label(QStringLiteral("lblKota_tdtgn"), signLeft, 4, signWidth, 5, 9, Align::Center),
        label(QStringLiteral("lblJabatan_tdtgn"), signLeft, 9, signWidth, 5, 9, Align::Center),
        label(QStringLiteral("lblNama_tdtgn"), signLeft, 26, signWidth, 5, 9, Align::Center),
    };
    PageFooterBand.height = 6;
    PageFooterBand.elements = {
        systemData("QRSysData1", "format(now(), 'dd/mm/yyyy hh:nn:ss')", 0, kWidth / 2, Align::Left),
        systemData("QRSysData2", "page()", kWidth / 2, kWidth / 2, Align::Right),
    };
}

void TFQrMasterPrint::removeElement(const QString &name)
{
    for (report::Band *band : {&PageHeaderBand, &TitleBand, &ColumnHederBand, &DetailBand, &SummaryBand,
                               &QRChildBand1, &PageFooterBand}) {
        std::erase_if(band->elements, [&name](const report::Element &e) {
            return e.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    }
}

void TFQrMasterPrint::QRepMasterPrintBeforePrint()
{
    if (KeepHeader || !app::FUtama)
        return;
    lblGroupPT = app::FUtama->NamaPerusahaan;
    lblNamaPT = app::FUtama->AlamatPerusahaan;
    lblAlamat = app::FUtama->TeleponPerusahaan;
}

report::Layout TFQrMasterPrint::layout(bool withoutRows) const
{
    report::Layout out;
    out.name = reportName;
    out.page = page;
    out.pageHeader = PageHeaderBand;
    out.detail = DetailBand;
    out.pageFooter = PageFooterBand;
    out.summary = QRChildBand1.isPresent() ? stacked(SummaryBand, QRChildBand1) : SummaryBand;
    if (withoutRows) {
        out.title = stacked(TitleBand, ColumnHederBand);
    } else {
        out.title = TitleBand;
        // A group whose key never changes opens at the first row, after
        // the title, and repeats its header on every continued page: the
        // column header of the statements.
        if (ColumnHederBand.isPresent()) {
            report::Group columns;
            columns.name = QStringLiteral("ColumnHederBand");
            columns.key = QStringLiteral("1");
            columns.header = ColumnHederBand;
            columns.repeatHeader = true;
            out.groups.push_back(std::move(columns));
        }
    }
    out.groups.insert(out.groups.end(), groups.begin(), groups.end());
    return out;
}

report::Data TFQrMasterPrint::data() const
{
    report::Data data;
    data.setPipeline(QStringLiteral("main"), QryMasterPrint);
    const QString *values[] = {&lblGroupPT, &lblNamaPT, &lblAlamat, &lblJudul, &lblPeriode,
                               &lblKota_tdtgn, &lblJabatan_tdtgn, &lblNama_tdtgn};
    for (size_t i = 0; i < std::size(kLabels); ++i)
        data.setParameter(kLabels[i], *values[i]);
    for (const auto &[name, value] : parameters)
        data.setParameter(name, value);
    data.setPrintTime(ui::Clock::now());
    return data;
}

void TFQrMasterPrint::prepare()
{
    QRepMasterPrintBeforePrint();
    if (!QryMasterPrint.isActive())
        QryMasterPrint.open();
}

void TFQrMasterPrint::preview()
{
    prepare();
    report::Output::preview(layout(QryMasterPrint.isEmpty()), data(), reportName);
}

void TFQrMasterPrint::print(const QString &printerName)
{
    prepare();
    report::Output::print(layout(QryMasterPrint.isEmpty()), data(), printerName);
}

void TFQrMasterPrint::exportPdf(const QString &path)
{
    prepare();
    report::Output::exportPdf(layout(QryMasterPrint.isEmpty()), data(), path);
}

} // namespace output

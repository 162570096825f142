/*
 * Assembles a printed statement from bands, label texts and a query, and sends it to the preview,
 * a printer or a PDF file. The constructor takes the shared bands from a built-in layout, and a
 * descendant then changes them in place. Each output call runs prepare() and builds a new layout
 * and data set from the members; the query must be open by then, since an empty one changes where
 * the column titles go.
 */
#include "output/QrMasterPrint.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Error.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"

#include <algorithm>

namespace output {

namespace {

using namespace Qt::StringLiterals;

// data() pairs these names with its value pointers by position, so both lists must keep the same
// order and length.
const QString kLabels[] = {
    u"lblGroupPT"_s, u"lblNamaPT"_s,     u"lblAlamat"_s,        u"lblJudul"_s,
    u"lblPeriode"_s, u"lblKota_tdtgn"_s, u"lblJabatan_tdtgn"_s, u"lblNama_tdtgn"_s,
};

// `band` with the elements of `below` under it.
report::Band stacked(const report::Band &band, const report::Band &below)
{
    report::Band out = band;
    for (report::Element e : below.elements) {
        // Positions are relative to the element's own band: with heights 10 and 6, an element at 2
        // in the lower band lands at 12, and the result is 16 high.
        e.rect.translate(0, band.height);
        out.elements.push_back(std::move(e));
    }
    out.height = band.height + below.height;
    return out;
}

} // namespace

// The lambda runs before the delegated constructor, so a missing data module throws before any
// member is built.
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
    buildBands();
}

TFQrMasterPrint::~TFQrMasterPrint() = default;

void TFQrMasterPrint::buildBands()
{
    // The built-in layout holds the bands every statement shares; its
    // summary is the signature block.
    const report::Layout base = report::builtinLayout(u"QRepMasterPrint"_s);
    reportName = base.name;
    page = base.page;
    PageHeaderBand = base.pageHeader;
    TitleBand = base.title;
    QRChildBand1 = base.summary;
    PageFooterBand = base.pageFooter;
}

// Each match goes, not just the first, and case does not count. Bands inside `groups` are not
// searched, and a band keeps its height.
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
    if (KeepHeader)
        return;
    // The label names do not match their contents: the first gets the company name, the second the
    // address, the third the telephone.
    lblGroupPT = app::mainFields().NamaPerusahaan;
    lblNamaPT = app::mainFields().AlamatPerusahaan;
    lblAlamat = app::mainFields().TeleponPerusahaan;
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
        // A group opens at a row, so without rows its header would not print; the column titles
        // join the title band instead.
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

// The handler runs on each output call, before the query opens. A query already open keeps its
// rows, so close it first when a new text should run.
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

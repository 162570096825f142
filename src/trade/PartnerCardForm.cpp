/*
 * Runs one partner's card: display, sorting, printing and export all work on the rows in dmdData.
 * The derived form calls makePartnerWidgets() before finishForm(), which binds keys to the code
 * entry kept there. openResults() builds the heading and has the derived fill() read the rows; a
 * title click calls fill() again with another order. The side is held by reference, so it must
 * outlive the form.
 */
#include "trade/PartnerCardForm.h"

#include "app/Dmodul.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace trade {

PartnerCardForm::PartnerCardForm(const PartnerCardSide &side, QWidget *parent)
    : output::ReportDialog(parent, side.objectName, side.caption, output::PeriodRule::Open), m_side(side)
{
    withoutPeriod();
}

PartnerCardForm::~PartnerCardForm()
{
    // The grid is a child widget that Qt deletes after dmdData is gone, so it lets go of the rows
    // here. It is still null when finishForm() never ran.
    if (Grid)
        Grid->setDataset(nullptr);
}

void PartnerCardForm::makePartnerWidgets(QLineEdit *code, QPushButton *&pick, QLabel *&name)
{
    code->setMaxLength(10);
    m_partner.make(this, m_side.pick, code, pick, name, [this] { codeEntered(); });
}

void PartnerCardForm::finishForm(const std::function<void(ui::FieldGrid &)> &placeFilters)
{
    btnKeluar = keluarButtons();
    // F8 prints what the card holds (its callers fill it before showing
    // it); a right click exports it.
    KeepHeader = true;
    Report print = m_side.print;
    print.withoutDisplay = true;
    print.exporter = [this] { exportCard(); };
    const int report = addReport(print);
    btnCetak = addPrintButton(u"F8 - &Cetak"_s, u"btnCetak"_s, report);
    addDesignButton(u"1"_s, u"btnDesign1"_s, report);

    Grid = ui::make<ui::DbGrid>(this, u"Grid"_s);
    Grid->setDataset(&dmdData);
    Grid->setColumns(m_side.columns);
    Grid->setSortHandler([this](const QString &field) { ui::runGuarded([this, field] { sortBy(field); }); });
    Grid->setTitleSorting(true);

    ui::FieldGrid filters;
    placeFilters(filters);
    finishLayout(filters.layout(), {Grid});
    keys().bind(Qt::Key_F1, [this] { m_partner.pick(); }, m_partner.code);
    keys().onEnter(m_partner.code, [this] { codeEntered(); });
    m_partner.code->setFocus(Qt::OtherFocusReason); // the hidden period boxes and the buttons come first
}

void PartnerCardForm::showFilledFor(const QString &code, const QString &name)
{
    // The code goes in before the display, which reads the card's code from the filters. An empty
    // name leaves the label as it is.
    m_partner.code->setText(code);
    if (!name.isEmpty())
        m_partner.name->setText(name);
    btnDisplayClick();
    m_partner.code->setEnabled(false);
    showModal();
}

void PartnerCardForm::openResults()
{
    const QString code = cardCode();
    if (code.isEmpty()) {
        ui::Dialogs::warning(m_side.missingCode);
        m_partner.code->setFocus(Qt::OtherFocusReason);
        refuseResults();
        return;
    }
    db::Query name(app::Dmodul->dbMydac,
                   u"SELECT %1 FROM %2 WHERE %3 = :Kode"_s.arg(m_side.nameField, m_side.table, m_side.codeField));
    name.bind(u"Kode"_s, code);
    name.open();
    m_header = code + u" - "_s + name.field(m_side.nameField).asString();
    fill({});
    // The rows have just been filled in the card's own order, so an earlier title click no longer
    // counts.
    m_sort = {u"NoBukti"_s};
    filled(code);
}

void PartnerCardForm::sortBy(const QString &field)
{
    // Without a code there is no card to read again, and a title outside the side's sortable
    // columns does nothing.
    if (cardCode().isEmpty() || !m_side.sortable.contains(field, Qt::CaseInsensitive))
        return;
    // The click changes the sort state first, since orderBy() is taken from it for the new fill.
    m_sort.click(field);
    fill(m_sort.orderBy());
    m_sort.show(*Grid);
}

void PartnerCardForm::btnCetakClick()
{
    printReport(0);
}

void PartnerCardForm::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, dmdData);
    data.setParameter(m_side.headerParameter, m_header);
}

QString PartnerCardForm::periodText(const QDate &, const QDate &) const
{
    return u"--"_s;
}

void PartnerCardForm::exportCard()
{
    auto exporter = output::TZoralExport::CreateMemData(dmdData);
    exporter->Execute();
}

} // namespace trade

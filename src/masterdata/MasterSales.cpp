#include "masterdata/MasterSales.h"

#include "app/Dmodul.h"
#include "masterdata/ListSales.h"
#include "masterdata/PrintMaster.h"
#include "output/ZoralExport.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace masterdata {

namespace {

const QString kArea = QStringLiteral("Area");

KodeMember sales()
{
    KodeMember m;
    m.objectName = QStringLiteral("FMasterSales");
    m.caption = QStringLiteral("Master Sales");
    m.table = QStringLiteral("tm_sales");
    m.keyColumn = QStringLiteral("KodeSales");
    m.nameColumn = QStringLiteral("NamaSales");
    m.maskSubgroup = QStringLiteral("Kodesales");
    m.codeNoun = QStringLiteral("Kode Sales");
    m.gridSql = QStringLiteral("select kodesales,namasales,keterangan,area,aktif from tm_sales "
                               "where (area=:area or :area=\"\")");
    m.gridColumns = {{QStringLiteral("kodesales"), QStringLiteral("Kode"), 10},
                     {QStringLiteral("namasales"), QStringLiteral("Nama"), 40},
                     {QStringLiteral("area"), QStringLiteral("Area"), 10},
                     {QStringLiteral("keterangan"), QStringLiteral("Keterangan"), 50},
                     {QStringLiteral("aktif"), QStringLiteral("Aktif"), 6}};
    m.loadSql = QStringLiteral("Select * from tm_sales where (area=:area or :area=\"\") and kodesales=:kode");
    m.editQuestion = [](const QString &code) { return QStringLiteral("Edit Sales ") + code + QStringLiteral("..?"); };
    m.deleteQuestion = [](const QString &quoted) {
        return QStringLiteral("Yakin Hapus Sales ") + quoted + QStringLiteral("..?");
    };
    return m;
}

// Reads its rows the first time it drops down.
class AreaCombo : public ui::LookupCombo {
public:
    using ui::LookupCombo::LookupCombo;
    std::function<void()> beforePopup;

    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        ui::LookupCombo::showPopup();
    }
};

QString userArea()
{
    return app::FUtama ? app::FUtama->Area : QString();
}

} // namespace

TFMasterSales::TFMasterSales(QWidget *parent) : TFMasterKode(sales(), parent)
{
    dmdData.addField(kArea, db::FieldType::String);

    auto *combo = new AreaCombo(this);
    combo->beforePopup = [this] { fillAreas(); };
    cbArea = combo;
    cbArea->setObjectName(QStringLiteral("cbArea"));
    fieldLayout()->addWidget(new QLabel(QStringLiteral("Area"), this), 3, 0);
    fieldLayout()->addWidget(cbArea, 3, 1);
    setTabOrder(dbKeterangan, cbArea);
    setTabOrder(cbArea, cbAktif);
    btnCetak->installEventFilter(this);
}

TFMasterSales::~TFMasterSales() = default;

void TFMasterSales::bindFilter(db::Query &query)
{
    query.bind(QStringLiteral("area"), userArea());
}

void TFMasterSales::fillAreas()
{
    if (m_areasRead)
        return;
    try {
        db::Query q(connection(), QStringLiteral("select nilaichar as area from tm_setupall where groups=\"Area\" "
                                                 "AND (nilaichar=:area or :area='')"));
        bindFilter(q);
        q.open();
        const QVariant kept = cbArea->currentKey();
        cbArea->fill(q, QStringLiteral("area"), {QStringLiteral("area")}, true);
        cbArea->setCurrentKey(kept);
        m_areasRead = true;
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
    }
}

std::vector<TFMasterKode::Extra> TFMasterSales::extraColumns(bool forInsert) const
{
    const QString area = db::values::toString(dmdData.currentValue(dmdData.fieldIndex(kArea)));
    // An insert leaves an empty area NULL, an update writes the empty text:
    // stored rows and the reports reading them know both.
    return {{QStringLiteral("area"), area.isEmpty() && forInsert ? QVariant() : QVariant(area)}};
}

void TFMasterSales::extraToRecord()
{
    dmdData.field(kArea).setValue(cbArea->currentKey().toString());
}

void TFMasterSales::extraFromRecord()
{
    const QString area = dmdData.isEmpty() ? QString() : dmdData.field(kArea).asString();
    if (area.isEmpty()) {
        cbArea->setCurrentKey(QVariant());
        return;
    }
    fillAreas();
    // A stored area that is no longer a settings row is kept, not blanked
    // by the next save.
    if (!cbArea->setCurrentKey(area)) {
        cbArea->addItem(area, area);
        cbArea->setCurrentKey(area);
    }
}

QString TFMasterSales::pickCode()
{
    TFlistSales list(this);
    list.showModal();
    return list.KodeSales;
}

void TFMasterSales::openPrint()
{
    TFPrintMasterSales dialog(this);
    dialog.showModal();
}

bool TFMasterSales::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == btnCetak && event->type() == QEvent::MouseButtonRelease && btnCetak->isEnabled()
        && btnCetak->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
        btnCetakMouseUp();
    return TFMasterKode::eventFilter(watched, event);
}

void TFMasterSales::btnCetakMouseUp()
{
    try {
        db::Query q(connection(), QStringLiteral("SELECT KodeSales, NamaSales, Area, Keterangan, Aktif FROM tm_sales"));
        q.open();
        auto exporter = output::TZoralExport::Create(q);
        exporter->AutoFitColumns = true;
        exporter->FreezeHeader = true;
        exporter->Execute();
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
    } catch (const std::exception &e) {
        ui::Dialogs::error(QString::fromUtf8(e.what()));
    }
}

} // namespace masterdata

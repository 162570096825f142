/*
 * Prints the opening stock rows of a range of item codes and lets a super user edit the layout
 * they are printed with. Showing the form settles the layout's folder and name and fills in the
 * first and last item code as the range. Both buttons then run the same statement through
 * `withItems`, which hands the open rows either to the preview or to the layout editor. Both also
 * use the folder and name held since the form was shown, so `FormShow` has to come first.
 */
#include "inventory/PrintPersediaanAwal.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "app/Utama.h"
#include "masterdata/ListBarang.h"
#include "masterdata/PrintMasterBarang.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

constexpr int kTemplateId = 888;
const QString kSubgroup = u"PersediaanAwal"_s;

} // namespace

QString persediaanAwalSql(int sort)
{
    // A column name cannot be a bound value, so the order is picked from this fixed list. Choice 1
    // gives "NamaBrg, KodeBrg", with the code breaking ties between equal names; an index outside
    // the list, such as -1 for no selection, falls back to the code.
    static const QStringList order = {u"KodeBrg"_s, u"NamaBrg, KodeBrg"_s, u"KodeGol, KodeBrg"_s};
    // A Konv of null or zero counts as 1, so it does not wipe out the value: SaldoAwal 5, Konv 0
    // and HargaAvg 200 give 5 x 1 x 200 = 1000. A null quantity or price gives 0.
    return u"SELECT a.*, IFNULL(a.SaldoAwal, 0) * IFNULL(NULLIF(a.Konv, 0), 1) * IFNULL(a.HargaAvg, 0) AS TotHarga "
           "FROM tb_saldoawal a WHERE a.KodeBrg BETWEEN :awal AND :akhir ORDER BY "_s
        + order.value(sort, order.first());
}

TFPrintPersediaanAwal::TFPrintPersediaanAwal(QWidget *parent)
    : TFPrintMasterBase(u"FPrintPersediaanAwal"_s, u"Print Persediaan Awal"_s, parent)
{
    lblKodeAwal->setText(u"Kode Barang"_s);
    lblKodeAkhir->setText(u"s/d  Kode Barang"_s);
    // The print passes the index of the choice to `persediaanAwalSql`, so these entries must stay
    // in the sequence of its order list.
    setSortChoices({{u"Kode Barang"_s, u"KodeBrg"_s}, {u"Nama Barang"_s, u"NamaBrg"_s},
                    {u"Kode Group Barang"_s, u"KodeGol"_s}});
    btnDesign = ui::button(FlatPanel1, u"Design"_s, u"btnDesign"_s, [this] { btnDesignClick(); });
    static_cast<QHBoxLayout *>(FlatPanel1->layout())->insertWidget(0, btnDesign);
    btnDesign->setVisible(app::isSuperUser());
    setFieldOrder({dbKodeAwal, dbKodeAkhir, cbUrut, btnCetak, btnKeluar, btnDesign});
    ui::onClicked(btnCetak, [this] { btnCetakClick(); });
}

TFPrintPersediaanAwal::~TFPrintPersediaanAwal() = default;

void TFPrintPersediaanAwal::FormShow()
{
    ui::runGuarded([this] {
        db::Connection &c = connection();
        masterdata::registerTemplate(c, kTemplateId, kSubgroup, {u"Report"_s, u"PersediaanAwal.rtm"_s});
        const masterdata::TemplateRow row = masterdata::readTemplate(c, kSubgroup);
        QString name = row.file.isEmpty() ? u"PersediaanAwal"_s : row.file;
        // The name is held without its extension: "PersediaanAwal.rtm" becomes "PersediaanAwal".
        if (name.endsWith(u".rtm"_s, Qt::CaseInsensitive))
            name.chop(4);
        const QString base = app::runFolder();
        // `filePath` joins a relative folder to the run folder and returns an absolute one
        // unchanged. The two members are set only after the template calls have returned, so an
        // exception there leaves them as they were.
        m_folder = QDir(base).filePath(row.folder.isEmpty() ? u"Report"_s : row.folder);
        m_name = name;
    });
    ui::runGuarded([this] {
        const masterdata::CodeRange range = masterdata::codeRange(connection(), u"tm_barang"_s, u"KodeBrg"_s);
        dbKodeAwal->setText(range.first);
        dbKodeAkhir->setText(range.last);
    });
}

QString TFPrintPersediaanAwal::pickCode()
{
    masterdata::TFlistBarang list(this);
    list.showModal();
    return list.KodeBrg;
}

namespace {

// The items of the code range in the chosen order, with the company's
// heading, handed to `use` while the rows are open.
template <class Use>
void withItems(db::Connection &c, const QString &sql, const QString &awal, const QString &akhir, Use use)
{
    // The query lives only as long as this call, so `use` must be done with the data when it
    // returns.
    db::Query q(c, sql);
    q.bind(u"awal"_s, awal);
    q.bind(u"akhir"_s, akhir);
    q.open();
    report::Data data;
    data.setPipeline(u"main"_s, q);
    masterdata::setCompanyHeader(data);
    use(data);
}

} // namespace

void TFPrintPersediaanAwal::btnCetakClick()
{
    withItems(connection(), persediaanAwalSql(cbUrut->currentIndex()), dbKodeAwal->text(), dbKodeAkhir->text(),
              [this](report::Data &data) {
                  // A missing layout file: the built-in layout.
                  const report::Layout layout
                      = report::loadLayout(report::builtinLayout(u"PersediaanAwal"_s), m_folder, m_name);
                  report::Output::preview(layout, data, windowTitle());
              });
}

void TFPrintPersediaanAwal::btnDesignClick()
{
    withItems(connection(), persediaanAwalSql(cbUrut->currentIndex()), dbKodeAwal->text(), dbKodeAkhir->text(),
              [this](report::Data &data) {
                  report::LayoutEditor editor(report::builtinLayout(u"PersediaanAwal"_s), data,
                                              report::layoutFilePath(m_folder, m_name), this);
                  editor.setWindowTitle(u"Design Report - "_s + m_name);
                  ui::Dialogs::exec(editor);
              });
}

} // namespace inventory

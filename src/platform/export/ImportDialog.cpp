/*
 * Runs an import from the choice of the file to the closing message. The plan m_plan holds the
 * mapping, and the combos mirror it: loadSheet() matches titles, buildMapping() copies the plan
 * into the combos, mappingChanged() copies the user's choice back, and both end in
 * refreshPreview(). start() converts the whole sheet through the same plan and hands the rows to a
 * BatchImporter. Events are processed while the batches run, so m_running and m_cancelRequested
 * carry a cancel from reject() to the importer.
 */
#include "platform/export/ImportDialog.h"

#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/export/Error.h"
#include "platform/export/FileFilter.h"
#include "platform/export/SourceFile.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/xlsx/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dataexport {

std::optional<ImportResult> runImport(db::Connection &connection, const ImportSettings &settings, QWidget *parent)
{
    const QString path = ui::Dialogs::openFileName(QStringLiteral("Import Excel"), {}, importFileFilter());
    if (path.isEmpty())
        return std::nullopt;
    // A file that cannot be read or a table that cannot be described is
    // shown; the caller only learns that nothing was imported.
    std::optional<ImportResult> result;
    ui::runGuarded([&] {
        // Declared before the dialog, which keeps a reference to it, so that it is destroyed after
        // the dialog.
        SourceFile file(path);
        ImportDialog dialog(connection, settings, file, parent);
        dialog.showModal();
        // A dialog closed without Start leaves the result empty; a run that failed or was
        // cancelled still returns its result.
        if (dialog.started())
            result = dialog.result();
    });
    return result;
}

// The settings parameter is moved from here, so the plan is built from m_settings, which has to
// stay declared before m_plan in the class.
ImportDialog::ImportDialog(db::Connection &connection, ImportSettings settings, const SourceFile &file,
                           QWidget *parent)
    : ui::ModalForm(parent),
      m_connection(connection),
      m_settings(std::move(settings)),
      m_file(file),
      m_plan(describeTable(connection, m_settings.table, m_settings.columns)),
      m_preview(std::make_unique<db::MemTable>())
{
    setWindowTitle(QStringLiteral("Import Excel - %1").arg(m_settings.table));
    m_plan.dateSystem = file.dateSystem();
    m_plan.required = m_settings.required;

    auto *layout = new QVBoxLayout(this);
    lblFile = new QLabel(QDir::toNativeSeparators(file.path()), this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    layout->addWidget(lblFile);

    auto *top = new QFormLayout;
    cbSheet = new QComboBox(this);
    cbSheet->setObjectName(QStringLiteral("cbSheet"));
    cbSheet->addItems(file.sheetNames());
    top->addRow(QStringLiteral("&Sheet"), cbSheet);
    chkTitles = new QCheckBox(QStringLiteral("&First row holds the column titles"), this);
    chkTitles->setObjectName(QStringLiteral("chkTitles"));
    chkTitles->setChecked(m_plan.firstRowTitles);
    top->addRow(QString(), chkTitles);
    layout->addLayout(top);

    auto *mappingBox = new QWidget;
    mappingLayout = new QFormLayout(mappingBox);
    for (const TargetColumn &target : m_plan.targets()) {
        auto *combo = new QComboBox(mappingBox);
        combo->setObjectName(QStringLiteral("map_") + target.name);
        mappingLayout->addRow(target.name, combo);
        mapCombos.push_back(combo);
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { mappingChanged(); });
    }
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(mappingBox);
    scroll->setWidgetResizable(true);
    layout->addWidget(new QLabel(QStringLiteral("Column in the table  \u2190  column in the file"), this));
    layout->addWidget(scroll, 1);

    layout->addWidget(new QLabel(QStringLiteral("Preview"), this));
    gridPreview = new ui::DbGrid(this);
    gridPreview->setObjectName(QStringLiteral("gridPreview"));
    layout->addWidget(gridPreview, 2);
    lblProblem = new QLabel(this);
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    lblProblem->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(lblProblem);

    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setValue(0);
    layout->addWidget(progress);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnStart = new QPushButton(QStringLiteral("F9 - &Start"), this);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnCancel = new QPushButton(QStringLiteral("F10 - &Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnStart);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    keys().bindButtons();
    ui::onClicked(btnStart, [this] { start(); });
    ui::onClicked(btnCancel, [this] { reject(); });
    // Connected after the combo got its items, so filling it loads nothing; the first sheet is
    // loaded explicitly at the end of the constructor.
    connect(cbSheet, &QComboBox::currentIndexChanged, this,
            [this](int index) { ui::runGuarded([this, index] { loadSheet(index); }); });
    connect(chkTitles, &QCheckBox::toggled, this, [this](bool on) {
        ui::runGuarded([this, on] {
            // The titles decide both the names of the file columns and the automatic match, so
            // both are redone and choices made by hand are lost.
            m_plan.firstRowTitles = on;
            m_plan.matchByTitle(m_sheet);
            buildMapping();
        });
    });

    resize(640, 640);
    loadSheet(0);
}

ImportDialog::~ImportDialog()
{
    // The grid is a child widget and is destroyed after the members, so it must let go of
    // m_preview before that table is freed.
    gridPreview->setDataset(nullptr);
}

void ImportDialog::reject()
{
    // Closing mid-import must not leave the batches running behind a gone window.
    if (m_running) {
        // Only the request is noted; the dialog stays open until the importer returns and start()
        // closes it.
        m_cancelRequested = true;
        return;
    }
    ui::ModalForm::reject();
}

void ImportDialog::loadSheet(int index)
{
    // A combo without a current entry reports -1, which gives an empty sheet.
    m_sheet = index >= 0 ? m_file.sheet(index) : xlsx::SheetData{};
    m_plan.matchByTitle(m_sheet);
    buildMapping();
}

void ImportDialog::buildMapping()
{
    // Clearing and filling a combo emits currentIndexChanged. Without this flag mappingChanged()
    // would write the half-filled combos into the plan and erase the matches about to be shown.
    m_filling = true;
    const QStringList sources = m_plan.sourceColumns(m_sheet);
    for (size_t t = 0; t < mapCombos.size(); ++t) {
        QComboBox *combo = mapCombos[t];
        combo->clear();
        combo->addItem(QStringLiteral("(none)"));
        combo->addItems(sources);
        // Entry 0 is "(none)", so file column 2 is entry 3 and an unmapped column (-1) is entry 0.
        // Combo t belongs to target t throughout.
        combo->setCurrentIndex(m_plan.sourceOf(m_plan.targets()[t].name) + 1);
    }
    m_filling = false;
    refreshPreview();
}

void ImportDialog::mappingChanged()
{
    if (m_filling)
        return;
    // The reverse of buildMapping(): entry 3 maps file column 2, and entry 0 gives -1, which
    // unmaps the target.
    for (size_t t = 0; t < mapCombos.size(); ++t)
        m_plan.map(m_plan.targets()[t].name, mapCombos[t]->currentIndex() - 1);
    refreshPreview();
}

void ImportDialog::refreshPreview()
{
    // The grid is detached first because the next line destroys the table it shows.
    gridPreview->setDataset(nullptr);
    m_preview = std::make_unique<db::MemTable>();
    const QStringList columns = m_plan.insertColumns();
    for (const TargetColumn &target : m_plan.targets())
        if (columns.contains(target.name))
            m_preview->addField(target.name, target.type);
    QString problem;
    if (!columns.isEmpty()) {
        // A negative limit means "no limit" to readRows(), so a negative previewRows is raised to
        // 0. The fields were added in target order, the order of row.values, so index i fits both.
        for (const ImportRow &row : m_plan.readRows(m_sheet, std::max(0, m_settings.previewRows))) {
            m_preview->append();
            for (int i = 0; i < row.values.size(); ++i)
                m_preview->field(i).setValue(row.values[i]);
            m_preview->post();
            if (problem.isEmpty() && !row.problem.isEmpty())
                problem = QStringLiteral("Row %1: %2").arg(row.fileRow).arg(row.problem);
        }
        m_preview->first();
    }
    gridPreview->setDataset(m_preview.get());
    lblProblem->setText(columns.isEmpty() ? QStringLiteral("No column of the file is chosen.") : problem);
}

void ImportDialog::start()
{
    if (m_running)
        return;
    if (m_plan.insertColumns().isEmpty()) {
        ui::Dialogs::warning(QStringLiteral("Choose the file column of at least one table column."));
        return;
    }
    // Read without a limit, so the whole sheet is converted before the first batch. Rows with a
    // problem are included and reach the importer with it.
    const std::vector<ImportRow> rows = m_plan.readRows(m_sheet);
    if (rows.empty()) {
        ui::Dialogs::warning(QStringLiteral("Lembar \"%1\" tidak berisi baris data untuk diimpor ..!")
                                 .arg(cbSheet->currentText()));
        return;
    }
    BatchImporter importer(m_connection, m_settings.table, m_plan.insertColumns());
    importer.batchSize = m_settings.batchSize;
    importer.errorLogFolder = m_settings.errorLogFolder;
    // Reads the member at each call, so a cancel noted during processEvents() is seen by the
    // running import.
    importer.cancelRequested = [this] { return m_cancelRequested; };
    importer.progress = [this](int done, int total) {
        // A maximum of 0 would turn the bar into a busy indicator.
        progress->setMaximum(std::max(total, 1));
        progress->setValue(done);
        // Lets the Cancel button be clicked while the batches run.
        QCoreApplication::processEvents();
    };

    // The rows are already read: a change of sheet, titles or mapping now would show something
    // other than what is being stored.
    for (QWidget *w : {static_cast<QWidget *>(cbSheet), static_cast<QWidget *>(chkTitles),
                       static_cast<QWidget *>(btnStart)})
        w->setEnabled(false);
    for (QComboBox *combo : mapCombos)
        combo->setEnabled(false);
    m_running = true;
    m_cancelRequested = false;
    try {
        m_result = importer.run(rows);
    } catch (const db::Error &e) {
        // Turned into a failed result so that the state below is still updated and the user gets
        // the closing message.
        m_result = ImportResult{ImportResult::Outcome::Failed, 0, 0, e.message()};
    }
    m_running = false;
    m_started = true;

    if (m_result.succeeded()) {
        ui::Dialogs::information(
            QStringLiteral("Rows imported into %1: %2.").arg(m_settings.table).arg(m_result.rowsStored));
    } else {
        // A failedRow of 0 points to no row, so the message stands alone.
        const QString what = m_result.failedRow > 0 ? m_result.describe() : m_result.message;
        ui::Dialogs::error(QStringLiteral("%1\nRows stored before it: %2.").arg(what).arg(m_result.rowsStored));
    }
    // Closes the dialog after a failed or cancelled run too; another attempt starts with a new
    // dialog.
    accept();
}

} // namespace dataexport

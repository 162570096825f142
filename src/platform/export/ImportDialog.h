#pragma once

#include "platform/export/BatchImporter.h"
#include "platform/export/ImportPlan.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace db {
class Connection;
class MemTable;
}
namespace ui {
class DbGrid;
}

namespace dataexport {

class SourceFile;

// What a master form hands to its import button.
struct ImportSettings {
    QString table;
    QStringList columns;         // the columns offered; empty: all of the table's
    QStringList required;        // columns every row must fill (the code): see ImportPlan::required
    int batchSize = 10;
    QString errorLogFolder;      // where "error.log" grows; empty: no log
    int previewRows = 20;
};

// The whole of an import button: the file dialog (a cancel ends it quietly),
// the import dialog over the chosen file, the batches, and the closing
// message. Gives the result when the import ran, nothing when it did not.
//
//   dataexport::ImportSettings s;
//   s.table = "tm_barang";
//   s.columns = {"KodeBrg", "NamaBrg", ...};
//   s.batchSize = 10;
//   s.errorLogFolder = QDir::currentPath();
//   dataexport::runImport(connection, s, this);
std::optional<ImportResult> runImport(db::Connection &connection, const ImportSettings &settings,
                                      QWidget *parent = nullptr);

// The choices of an import over one file: the sheet, whether its first row
// holds titles, which file column feeds each offered column (matched by title
// at the start), a preview of the first rows as they will be written, and
// Start, which runs the batches and closes the dialog.
//
// Widgets by name: cbSheet, chkTitles, one combo "map_<column>" per offered
// column (entry 0 is "(none)", then the file's columns), gridPreview,
// lblProblem, progress, btnStart ("F9 - &Start"), btnCancel ("F10 - &Cancel",
// which stops a running import before its next row).
class ImportDialog : public ui::ModalForm {
    Q_OBJECT
public:
    // Reads the offered columns from the server (a db::Error when it refuses).
    ImportDialog(db::Connection &connection, ImportSettings settings, const SourceFile &file,
                 QWidget *parent = nullptr);
    ~ImportDialog() override;

    const ImportPlan &plan() const { return m_plan; }
    bool started() const { return m_started; }
    const ImportResult &result() const { return m_result; }

    // The preview rows as the grid shows them.
    db::MemTable &preview() { return *m_preview; }

    void reject() override;

private:
    void loadSheet(int index);
    void buildMapping();
    void mappingChanged();
    void refreshPreview();
    void start();

    db::Connection &m_connection;
    ImportSettings m_settings;
    const SourceFile &m_file;
    ImportPlan m_plan;
    xlsx::SheetData m_sheet;
    std::unique_ptr<db::MemTable> m_preview;
    bool m_started = false;
    bool m_running = false;
    bool m_cancelRequested = false;
    bool m_filling = false;
    ImportResult m_result;

    QLabel *lblFile;
    QComboBox *cbSheet;
    QCheckBox *chkTitles;
    QFormLayout *mappingLayout;
    std::vector<QComboBox *> mapCombos;
    ui::DbGrid *gridPreview;
    QLabel *lblProblem;
    QProgressBar *progress;
    QPushButton *btnStart;
    QPushButton *btnCancel;
};

} // namespace dataexport

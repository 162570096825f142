#pragma once

#include "platform/db/Dataset.h"

#include <QAbstractTableModel>
#include <QColor>

#include <QStringList>

#include <functional>
#include <vector>

namespace ui {

// Colours of one row, chosen by a form's rule. An invalid colour keeps the
// grid's own.
struct RowStyle {
    QColor background;
    QColor foreground;
    QColor selectedForeground; // text colour while the row is highlighted
    bool bold = false;
};
using RowStyleRule = std::function<RowStyle(const db::Dataset &dataset, int row)>;

// One column of a data-aware grid, declared by the form as data:
//   {"HargaRetail", "RETAIL", 12, "#,##0"}
//   ui::Column("Jml", "JUMLAH", 8, "#,##0.00").editable()
//   ui::Column("Aktif", "AKTIF", 5).checkBox()
// A title of two lines is written "Stock+ / Jml PO", "Saldo~Awal" or
// "Kode|Customer" (the three ways the layouts write a break). The format is the
// display format of the original forms: "#,##0", "#,##0.00", "0.00" for
// numbers ("." between thousands and "," before decimals), "dd/mm/yyyy" or
// "dd/mm/yyyy hh:nn" for dates. A tick column shows "Y"/"N", "Ya"/"Tidak" or
// 1/0 fields as a check box.
struct Column {
    Column() = default;
    Column(QString field, QString title, int width = 0, QString format = {})
        : field(std::move(field)), title(std::move(title)), width(width), format(std::move(format))
    {
    }
    Column &editable(bool on = true) { canEdit = on; return *this; }
    // Editable on the rows the rule allows (the row's number in the
    // dataset; -1 for a record being inserted, whose values are the
    // dataset's current ones), read-only on the others.
    Column &editableWhen(std::function<bool(int row)> rule)
    {
        canEdit = true;
        editableRow = std::move(rule);
        return *this;
    }
    Column &checkBox(bool on = true) { tick = on; return *this; }
    Column &aligned(Qt::Alignment a) { alignment = a; return *this; }
    // Adjacent columns of one group share a caption drawn above their titles.
    Column &grouped(QString caption) { group = std::move(caption); return *this; }
    // An editable cell edited by a drop-down of these texts (read when the
    // cell is opened, for its row): only a listed text can be chosen.
    Column &choices(std::function<QStringList()> list) { choiceList = std::move(list); return *this; }
    // A drop-down of rows (read when the cell is opened, for its row): each
    // shows its caption and writes its value. Narrowing lets the user type:
    // the list offered narrows to the captions containing the text (any
    // case); the cell takes the row whose caption or value is the text, an
    // empty text empties the cell, and any other text changes nothing.
    struct Choice {
        QString value;
        QString caption;
    };
    Column &choiceRows(std::function<std::vector<Choice>()> rows, bool narrowing = false)
    {
        choiceRowList = std::move(rows);
        narrowChoices = narrowing;
        return *this;
    }
    // A text cell whose typed text the rule accepts is taken as soon as the
    // key is released, without Enter, and the grid moves on to the next
    // column (a scanned barcode completes its line); a refused text stays
    // in its cell for correction.
    Column &takenWhen(std::function<bool(const QString &text)> rule)
    {
        takeRule = std::move(rule);
        return *this;
    }
    // Colours of this column's cells by a rule of their row; what the rule
    // leaves invalid keeps the row's style.
    Column &styled(RowStyleRule rule)
    {
        cellStyle = std::move(rule);
        return *this;
    }

    QString field;
    QString title;
    int width = 0;            // in average characters; 0 sizes by the title
    QString format;
    bool canEdit = false;
    std::function<bool(int row)> editableRow; // none: every row
    bool tick = false;
    Qt::Alignment alignment = {}; // none: numbers right, the rest left
    QString group;                // caption over this column and its like neighbours
    std::function<QStringList()> choiceList;
    std::function<std::vector<Choice>()> choiceRowList;
    bool narrowChoices = false;
    std::function<bool(const QString &)> takeRule;
    RowStyleRule cellStyle;
};

// The lines of a column title, its breaks written " / ", "~" or "|".
QStringList titleLines(const QString &title);


// A colour written the way the original forms wrote theirs, $BBGGRR with
// blue in the high byte: colorFromBgr(0xDDFFDD) is a pale green, and
// colorFromBgr(0xB3FFFF) a pale yellow (red FF, green FF, blue B3).
QColor colorFromBgr(quint32 bgr);

// A value as a grid shows it with a column's display format.
QString formatValue(const QVariant &value, db::FieldType type, const QString &format);

// A column's display format read once, for the many cells shown with it:
// text() gives what formatValue() gives. Amounts and plain dates are put
// together digit by digit; the rarer formats take the general way.
class CellFormat {
public:
    CellFormat() = default;
    CellFormat(db::FieldType type, const QString &format);

    QString text(const QVariant &value) const;

private:
    enum class Kind { Plain, Number, Date };
    // A run of date letters shown as digits, or a character as it stands.
    struct DatePart {
        char16_t letter = 0; // 'd', 'M', 'y'; 0 for `literal`
        int count = 0;
        QChar literal;
    };
    QString number(const QVariant &value) const;
    QString date(const QVariant &value) const;
    QString digitDate(const QDate &date, const std::vector<DatePart> &parts) const;

    Kind m_kind = Kind::Plain;
    db::FieldType m_type = db::FieldType::String;
    QString m_format;
    // Number: text around the digits, decimals shown, thousands separated.
    QString m_prefix;
    QString m_suffix;
    int m_decimals = 0;
    bool m_thousands = false;
    // Date: the format in Qt's letters; its parts when every run is digits
    // (empty: the locale writes it), and whether it holds a time.
    QString m_qtFormat;
    std::vector<DatePart> m_parts;
    bool m_dateOnly = false;
};

// A table model over any dataset, query or memory table. It reads cells on
// demand and never copies the rows; it follows the dataset's inserts,
// removals, changes and resets. The dataset must outlive the model, or be
// taken away with setDataset(nullptr) first.
//
// A record being inserted shows as a row of its own where it will stand
// (pendingRow()), its cells read from the record being edited, before it is
// posted; the dataset's rows from there on show one row further down.
//
// Editable columns write through the dataset's current record (move, edit,
// set, post), which only memory tables allow; a query is read-only. A cell
// of the row being inserted is written into that record and not posted: the
// row is posted when it is left (ui::DbGrid), or by the form.
class DatasetModel : public QAbstractTableModel, private db::DatasetObserver {
    Q_OBJECT
public:
    enum Role {
        // The stored value of the cell, unformatted.
        ValueRole = Qt::UserRole + 1,
        // RowStyle::selectedForeground of the cell's row.
        SelectedForegroundRole,
    };

    explicit DatasetModel(QObject *parent = nullptr);
    ~DatasetModel() override;

    void setDataset(db::Dataset *dataset);
    db::Dataset *dataset() const { return m_dataset; }

    // No columns: every field of the dataset, titled by its name.
    void setColumns(std::vector<Column> columns);
    const std::vector<Column> &columns() const { return m_columns; }
    // The declared or implied column at `column`.
    Column column(int column) const;
    // The dataset field of a column, -1 when the dataset lacks it.
    int fieldOf(int column) const;
    // The text a cell shows (Qt::DisplayRole), without the model's indexes
    // and variants: a grid sizing its columns reads many.
    QString text(int row, int column) const;
    // The row of the record being inserted; -1 when none is.
    int pendingRow() const { return m_pending; }
    // The dataset's row shown at a row of the model (-1 for the pending
    // row), and the model's row of a dataset's row.
    int datasetRow(int row) const;
    int modelRow(int datasetRow) const;
    // The row of the dataset's current record: the pending row while there is one.
    int currentRow() const;
    // True while the views hear that the record being inserted was posted
    // where it stood: its row's dataChanged is no edit of the row.
    bool postingNewRow() const { return m_postingNew; }
    // Whether a rule may colour or embolden the column's cells.
    bool hasStyle(int column) const;
    // The column showing `field` (ignoring case), -1 when none does.
    int columnOf(const QString &field) const;

    void setRowStyle(RowStyleRule rule);
    const RowStyleRule &rowStyle() const { return m_rowStyle; }
    RowStyle rowStyleAt(int row) const;
    // The row's style with the column's own rule laid over it.
    RowStyle cellStyleAt(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The dataset's current record moved (or was reset) to the model's
    // `row` (the pending row when a record is being inserted).
    void currentRecordChanged(int row);
    // A write refused by the dataset (a memory table's beforePost, a bad value).
    void writeFailed(const QString &message);

private:
    void datasetReset() override;
    void datasetDestroyed() override;
    void rowInserted(int row) override;
    void rowRemoved(int row) override;
    void rowChanged(int row) override;
    void currentRowChanged(int row) override;
    void fieldChanged(int column) override;
    void insertStarted(int row) override;
    void insertCancelled(int row) override;

    // A cell's value: the stored row's, or the pending record's.
    QVariant valueAt(int row, int field) const;

    void resolveFields();
    bool isWritable(int column) const;
    // The cell may be written: its column is, and its row too by the
    // column's editableWhen rule.
    bool isWritable(const QModelIndex &index) const;
    bool isNumeric(int column) const;

    db::Dataset *m_dataset = nullptr;
    int m_rowCount = 0; // as the views last heard it, the pending row included
    int m_pending = -1; // the row of the record being inserted
    bool m_postingNew = false;
    // The dataset has taken rows away and the views are being told: a cell
    // editor they close meanwhile belongs to a row that is gone.
    bool m_removing = false;
    std::vector<Column> m_columns;
    std::vector<int> m_fields; // dataset field of each shown column
    std::vector<CellFormat> m_formats; // of each shown column
    RowStyleRule m_rowStyle;
};

} // namespace ui

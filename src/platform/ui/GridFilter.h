#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

#include <vector>

class QComboBox;
class QLineEdit;

namespace ui {

class DbGrid;

// One condition of a grid's on-screen filter: the rows whose cell of `field`
// meets it stay shown. Numbers and dates compare as such when the typed value
// reads as one ("1.500,50", "1500.5", "31/12/2026"); anything else compares
// as text, ignoring case.
struct GridCondition {
    enum Op { Contains, Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual };
    QString field;
    Op op = Contains;
    QString value;
};

// The captions of the operators, in the order of Op.
const QStringList &gridConditionOps();
// Whether a cell with the stored `value`, shown as `shown`, meets `condition`.
bool meetsCondition(const GridCondition &condition, const QVariant &value, const QString &shown);

// The filter dialog of a grid: up to three conditions, all of which a row
// must meet, over the grid's columns. "OK" filters the rows on screen (the
// dataset keeps them all: prints and exports see every row), "Hapus Filter"
// shows every row again, "Batal" leaves the grid as it was.
class GridFilterDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kConditions = 3;

    explicit GridFilterDialog(DbGrid *grid, QWidget *parent = nullptr);

    QComboBox *fieldBox(int i) const { return m_fields[size_t(i)]; }
    QComboBox *opBox(int i) const { return m_ops[size_t(i)]; }
    QLineEdit *valueBox(int i) const { return m_values[size_t(i)]; }

    // Opens the dialog over the grid and applies what the user chose.
    static void run(DbGrid *grid, QWidget *parent = nullptr);

private:
    std::vector<GridCondition> conditions() const;

    DbGrid *m_grid;
    std::vector<QComboBox *> m_fields;
    std::vector<QComboBox *> m_ops;
    std::vector<QLineEdit *> m_values;
};

} // namespace ui

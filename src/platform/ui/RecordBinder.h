#pragma once

// Binds the entries of a form to the fields of its working record:
//
//   binder.bind(dbNamaBrg, "NamaBrg");
//   binder.bind(dbHargaRetail, "HargaRetail", ui::Format::Money, [this] { hargaRetailExit(); });
//   binder.bind(dbSatuan, "Satuan");            // a combo
//   binder.bind(dbDivisi, "Divisi", ui::ComboValue::Listed);  // one of its items only
//   binder.bind(cbAktif, "Aktif");              // "Y" / "N"
//   binder.bind(rbTempo, "JenisTransaksi", "Tempo");  // one of a group of radios
//   binder.bind(lblNamaCust, "NamaCust");       // a label only shows its field
//   binder.limitTo(Barang);                     // entries hold what the columns hold
//
// A line edit shows its field in its display format, and the plain value
// while it has the focus; leaving it writes the text back (an amount that
// does not read as a number is refused and the field keeps its value) and
// then runs its leave hook. An entry given a refusal hook lets anything be
// typed and hands what does not read to the hook (the form's own message)
// instead of showing the field again in silence. Combos, checks and date edits write on change.
// Every change of a field, by a binding or by code, is shown at once.

#include "platform/db/Dataset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace db {
class Table;
}

namespace ui {

class DateEdit;
class LookupCombo;

enum class Format {
    Text,
    Whole,          // 1234
    WholeGrouped,   // 1.234 (plain while editing)
    Money,          // 1.234 (the amount with its decimals while editing)
    TwoDecimals,    // 1.234,50
    Percent,        // 12,50%
    Quantity,       // 1.234,5 (up to four decimals)
    Factor,         // a unit factor: the plain number, four decimals at most
    Date,           // dd/MM/yyyy
};

// The text of a value in a format; `editing` gives the plain form typed back.
QString displayText(const QVariant &value, Format format, bool editing = false);
// A typed text read in a format: null for a blank entry, nothing when it is
// not a number (or not a date).
std::optional<QVariant> parseEntry(const QString &text, Format format);

// What a combo shows of a field that holds its text.
enum class ComboValue {
    Text,    // a non-editable combo that lacks the value shows it as an extra item
    Listed,  // only its items: a value none of them shows leaves it without a choice
};

class RecordBinder : public QObject, private db::DatasetObserver {
    Q_OBJECT
public:
    RecordBinder(db::Dataset &record, QObject *parent);
    ~RecordBinder() override;

    db::Dataset &record() const { return *m_record; }

    QLineEdit *bind(QLineEdit *edit, const QString &field, Format format = Format::Text,
                    std::function<void()> onLeave = {}, std::function<void(const QString &)> onRefused = {});
    // A combo writes its text; a non-editable combo that lacks the value
    // shows it as an extra item, or no choice when its items are `Listed`
    // (a list read from the database: what it holds stays as it is). Of
    // items that show one text, the chosen one stays chosen.
    QComboBox *bind(QComboBox *combo, const QString &field, ComboValue value = ComboValue::Text);
    // A lookup writes the key of its chosen item (null for the empty item).
    LookupCombo *bind(LookupCombo *combo, const QString &field);
    // A check writes `on` or `off`.
    QCheckBox *bind(QCheckBox *check, const QString &field, const QVariant &on = QStringLiteral("Y"),
                    const QVariant &off = QStringLiteral("N"));
    DateEdit *bind(DateEdit *edit, const QString &field);
    // A radio button of a group that chooses the field's value: checked, it
    // writes `value`; it shows checked while the field holds `value` (a
    // field no button of the group holds leaves them all unchecked).
    QRadioButton *bind(QRadioButton *radio, const QString &field, const QVariant &value);
    // A spin box writes its whole number; a null field shows its minimum.
    QSpinBox *bind(QSpinBox *spin, const QString &field);
    // A label shows the field in its format as it changes (a name looked up
    // beside its code, a figure of the lines); it never writes, and it is no
    // entry of the field (widgetFor).
    QLabel *bind(QLabel *label, const QString &field, Format format = Format::Text);

    // Runs `hook` when the focus leaves `edit` for another widget of the
    // form, for an entry that is not bound to a field (a code whose leaving
    // loads the record).
    void onLeave(QLineEdit *edit, std::function<void()> hook);

    // Text entries take no more characters than their columns hold; more,
    // typed or pasted, is refused with a message (ui::limitLength).
    void limitTo(const db::Table &table);
    // The same for the one entry `widget` (bound already).
    void limitTo(const db::Table &table, const QWidget *widget);

    // Shows every field (after a load) or one.
    void showAll();
    void showField(const QString &field);
    // Writes what the line edits hold into the record (before a save, when
    // a function key saved without leaving the field); false when an entry
    // held what does not read in its format (refused, its field unchanged).
    bool commitAll();
    // True while the binder writes widgets, so that change signals that this
    // causes are not taken for a user's change.
    bool isShowing() const { return m_showing; }
    // Runs `change` (refilling a combo's items) without the change signals
    // it causes writing the record.
    void withoutWriting(const std::function<void()> &change);

    // The widget bound to a field, or null.
    QWidget *widgetFor(const QString &field) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        enum Kind { Line, Combo, Lookup, Check, Radio, Date, Spin, Leave, Label } kind = Line;
        Format format = Format::Text;
        std::function<void()> onLeave;
        QVariant on, off;
        std::function<void(const QString &)> onRefused = {};
        bool listed = false; // a combo of its items only (ComboValue::Listed)
    };

    void datasetReset() override { showAll(); }
    void currentRowChanged(int) override { showAll(); }
    void rowChanged(int) override { showAll(); }
    void fieldChanged(int column) override;
    // A record begun, posted, cancelled or removed: the labels show it (the
    // entries are shown as they always were).
    void rowInserted(int) override { showLabels(); }
    void rowRemoved(int) override { showLabels(); }
    void insertStarted(int) override { showLabels(); }
    void insertCancelled(int) override { showLabels(); }
    void showLabels();
    void datasetDestroyed() override { m_record = nullptr; }

    bool editable() const;
    void limit(const Binding &b, const db::Table &table);
    void show(const Binding &b);
    bool commit(const Binding &b);
    void write(const QString &field, const QVariant &value);
    const Binding *bindingOf(const QObject *widget) const;

    db::Dataset *m_record;
    std::vector<Binding> m_bindings;
    bool m_showing = false;
};

} // namespace ui

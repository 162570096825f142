#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QVariant>

#include <utility>
#include <vector>

namespace db {
class Connection;
class Dataset;
}

namespace ui {

class PictureMask;

// A line edit for codes and names: an optional picture mask (see
// PictureMask) and an optional "entered in upper case" switch. Literals of
// the mask are filled in as the user types up to them.
class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget *parent = nullptr);
    ~MaskEdit() override;

    // An empty or unreadable mask means no mask.
    void setPictureMask(const QString &mask);
    QString pictureMask() const;
    void setUpperCaseInput(bool on);
    bool upperCaseInput() const { return m_upperCase; }
    // True when the text satisfies the mask (always without one).
    bool isComplete() const;

private:
    void textWasEdited(const QString &text);

    PictureMask *m_mask;
    bool m_upperCase = false;
    qsizetype m_lastLength = 0;
};

// A date edit showing "dd/MM/yyyy" with a calendar popup, that can also hold
// no date: the forms store "no date", which shows blank.
//
// A date is typed whole, wherever the cursor stands and whatever part is
// selected: the first digit starts a new entry that shows as it is typed.
// Eight digits ("01122026") or a day, month and four-digit year with
// separators ("1/12/2026", "01-12-2026") are taken at once; a shorter entry
// ("01-12-26", "011226", "0112" or "15": what is left out comes from the
// date shown, or today) when the user leaves the box, presses Enter or a key
// of the form. An entry that is not a date is refused with a message and
// stays in the box for correction.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // An invalid date when the edit is blank.
    QDate value() const;
    // An invalid (null) date, or the program's "no date", blanks the edit.
    void setValue(const QDate &date);
    bool isEmpty() const;
    // Blanks the edit.
    void clear() override;

    // The value held for "no date", shown blank.
    static QDate emptyDate();

    // True while the user is typing a date that is not yet taken.
    bool isTyping() const { return m_typing; }
    // Takes the date being typed (true; also when none is being typed). An
    // entry that is not a date is refused: with `tell` the user is told,
    // and the entry stays for correction.
    bool takeTyped(bool tell = true);
    // The date a typed entry means, the parts left out taken from `shown`;
    // invalid when it means none. An empty entry means no date (a null date
    // with `blank` set).
    static QDate readTyped(const QString &typed, const QDate &shown, bool *blank = nullptr);
    // The message refusing a typed entry that is not a date.
    QString refusal() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    bool typesWholeDates() const;
    void stopTyping();
    void showHeldDate();

    bool m_typing = false;
};

// The caption an entry's FieldGrid row gave it, without the mark of a
// required entry; empty without one.
QString entryCaption(const QWidget *entry);

// A check box with a third, unknown state, over the flag fields of the
// tables: "Y"/"N" (or 1/0) checked/unchecked, null the third state.
class TriStateCheck : public QCheckBox {
    Q_OBJECT
public:
    enum class Values { YesNo, OneZero };

    explicit TriStateCheck(QWidget *parent = nullptr);
    explicit TriStateCheck(const QString &text, QWidget *parent = nullptr);

    void setValues(Values values) { m_values = values; }
    Values values() const { return m_values; }
    // "Y"/"N" or 1/0 by values(); null when unknown.
    QVariant value() const;
    // "Y", "T", "true" or a non-zero number check the box; "N", "F", "false"
    // and 0 clear it; null (or anything else) makes it unknown.
    void setValue(const QVariant &value);

private:
    Values m_values = Values::YesNo;
};

// A combo box listing the rows of a query: each item shows the display
// fields of a row and stands for its key. With allowEmpty the first item is
// blank and stands for no key.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget *parent = nullptr);

    // Reads the rows of an open dataset (the combo keeps copies of the keys
    // and texts, not the dataset). Display fields are joined by separator().
    void fill(db::Dataset &rows, const QString &keyField, const QStringList &displayFields, bool allowEmpty = false);
    // Runs `sql` on the connection and fills from its rows; throws db::Error.
    void fill(db::Connection &connection, const QString &sql, const QString &keyField,
              const QStringList &displayFields, bool allowEmpty = false);
    // Fixed choices: a key and its caption each.
    void fill(const std::vector<std::pair<QVariant, QString>> &choices, bool allowEmpty = false);
    void setSeparator(const QString &separator) { m_separator = separator; }
    QString separator() const { return m_separator; }

    // Null when nothing (or the empty item) is chosen.
    QVariant currentKey() const;
    // False (and no item chosen) when no item has the key; a null key chooses
    // the empty item.
    bool setCurrentKey(const QVariant &key);

signals:
    void currentKeyChanged(const QVariant &key);

private:
    QString m_separator = QStringLiteral(" - ");
    bool m_allowEmpty = false;
};

// An editable combo over a list of codes with their names (the accounts of a
// chart): the entry is a MaskEdit, the list shows each row's code and name,
// the combo holds the code as typed or chosen. closedUp() tells that its list
// closed, after a choice or without one, with the code it holds then.
class CodeCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CodeCombo(QWidget *parent = nullptr);

    MaskEdit *edit() const { return m_edit; }
    // The rows of an open dataset, the code and name of each; the typed
    // text stays.
    void fill(db::Dataset &rows, const QString &codeField, const QString &nameField);
    QString code() const { return currentText(); }
    void setCode(const QString &code);

    void showPopup() override;
    void hidePopup() override;

signals:
    void closedUp();

private:
    MaskEdit *m_edit;
    bool m_listOpen = false;
};

// Text typed or pasted into the entry turns to capitals as it comes (codes,
// document numbers); the entry counts as modified, the cursor stays.
void typeInCapitals(QLineEdit *edit);

// Limits an entry to `size` characters, the width of its column. Typing or
// pasting beyond is refused, never cut: the entry keeps what it held and
// says "<caption> Terlalu Panjang, Maksimal <size> Karakter ..!" (the
// caption its FieldGrid row gave it, "Isian" without one). Text set by code
// is not checked.
void limitLength(QLineEdit *edit, int size);
// The most characters the entry takes: its limitLength() size, else its
// maximum length.
int lengthLimit(const QLineEdit *edit);

} // namespace ui
